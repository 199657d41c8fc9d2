#include "secretariat/admin/receipt_list_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

QLineEdit* row_box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(5);
    box->setFixedWidth(70);
    return box;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

receipt_list_form::receipt_list_form(const receipt_list_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    set_child_form(this);

    mdate1 = new persian_date_edit(this);
    mdate1->setObjectName(QStringLiteral("mdate1"));
    mdate2 = new persian_date_edit(this);
    mdate2->setObjectName(QStringLiteral("mdate2"));
    const message_hook show = [](const QString& text) { show_message(text); };
    mdate1->set_message_hook(show);
    mdate2->set_message_hook(show);
    mdaftar_num1 = row_box("mdaftar_num1", this);
    mdaftar_num2 = row_box("mdaftar_num2", this);
    auto* SSCommand1 = button("SSCommand1", QStringLiteral("تا"), this);
    auto* SSCommand15 = button("SSCommand15", QStringLiteral("تا"), this);
    m_calc = button("m_calc", QStringLiteral("محاسبه"), this);
    sanad = button("sanad", QStringLiteral("سند"), this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("از تاريخ ثبت"), this));
    row->addWidget(mdate1);
    row->addWidget(SSCommand1);
    row->addWidget(mdate2);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("از رديف دفتر"), this));
    row->addWidget(mdaftar_num1);
    row->addWidget(SSCommand15);
    row->addWidget(mdaftar_num2);
    row->addSpacing(12);
    row->addWidget(m_calc);
    row->addWidget(sanad);
    row->addStretch(1);

    SSDBGrid1 = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(row);
    outer->addWidget(SSDBGrid1, 1);

    connect(SSCommand1, &QPushButton::clicked, this, [this] { mdate2->set_date_text(mdate1->date_text()); });
    connect(SSCommand15, &QPushButton::clicked, this, [this] { mdaftar_num2->setText(mdaftar_num1->text()); });
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(sanad, &QPushButton::clicked, this, [this] { open_letter(); });

    mdate1->set_date_text(letters::blank_date);
    mdate2->set_date_text(letters::blank_date);
    try {
        letters_ = std::make_unique<letters::letter_store>(kit::store_login(state_), decl_.kind, letters::store_use::reading,
                                                            decl_.edition);
        const receipt_bounds first = receipt_defaults(*letters_);
        mdate1->set_date_text(first.from_date);
        mdate2->set_date_text(first.to_date);
        mdaftar_num1->setText(first.from_row);
        mdaftar_num2->setText(first.to_row);

        // The list holds the register rows found and reads the letters'
        // columns a page at a time through the letter query.
        store::declared_query numbers(kit::session_connection(state_), QStringLiteral("kavon_sanad"));
        numbers.select({QStringLiteral("daftar_num")})
            .equal(QStringLiteral("company"), state_.current_company)
            .equal(QStringLiteral("no_sanad"), letters_->codes().code);
        model_ = new store::query_model(numbers, this);
        model_->set_keys({});
        model_->set_page_size(200);
        model_->set_trimmed(true);
        model_->show_query_columns(false);
        QStringList captions;
        for (const receipt_column& c : decl_.columns)
            captions << c.caption;
        model_->set_headers(captions);
        letters::letter_store* reader = letters_.get();
        const receipt_list_decl* d = &decl_;
        model_->set_computed_columns(decl_.fields(), [reader, d](const routines::record_set& page) {
            std::vector<qint64> keys;
            for (int r = 0; r < page.size(); ++r)
                keys.push_back(page.value(r, QStringLiteral("daftar_num")).toLongLong());
            return receipt_rows(*reader, *d, keys);
        });
        SSDBGrid1->set_source(model_);
        for (int c = 0; c < int(decl_.columns.size()); ++c) {
            SSDBGrid1->setColumnWidth(c, twips(decl_.columns[size_t(c)].twips));
            SSDBGrid1->setColumnHidden(c, decl_.columns[size_t(c)].hidden);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (!load_saved_grid_layout(SSDBGrid1)) {
        const QString path = grid_layout_path(SSDBGrid1);
        if (!path.isEmpty())
            save_grid_layout(SSDBGrid1, path);
    }
    resize(1100, 480);
}

receipt_list_form::~receipt_list_form() = default;

bool receipt_list_form::calculate()
{
    if (!letters_ || !model_)
        return false;
    for (persian_date_edit* box : {mdate1, mdate2})
        if (!box->validate()) {
            box->setFocus();
            return false;
        }
    qint64 bounds[2] = {0, 0};
    QLineEdit* boxes[2] = {mdaftar_num1, mdaftar_num2};
    for (int i = 0; i < 2; ++i) {
        if (boxes[i]->text().trimmed().isEmpty())
            boxes[i]->setText(QStringLiteral("0"));
        const std::optional<qint64> bound = row_bound(boxes[i]->text());
        if (!bound) {
            msg_box(state_.invalid_value_message);
            boxes[i]->setFocus();
            return false;
        }
        bounds[i] = *bound;
    }
    busy_guard busy;
    const QString from = mdate1->is_empty_date() ? QString() : mdate1->date_text();
    const QString to = mdate2->is_empty_date() ? QString() : mdate2->date_text();
    try {
        std::vector<QVariant> keys;
        for (qint64 n : letters_->search_numbers(receipt_search(from, to, bounds[0], bounds[1])))
            keys.emplace_back(n);
        model_->set_keys(keys);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (decl_.layout_each_listing)
        load_saved_grid_layout(SSDBGrid1);
    return true;
}

bool receipt_list_form::open_letter()
{
    if (!model_ || model_->rowCount() == 0 || !has_right(decl_.register_right))
        return false;
    const int view_row = std::max(SSDBGrid1->current_row(), 0);
    const QVariant number = model_->key(SSDBGrid1->source_row(view_row));
    if (!number.isValid())
        return false;
    return open_form(decl_.register_form, {{QStringLiteral("key"), number}});
}

std::vector<std::pair<QString, QString>> receipt_list_form::header_texts() const
{
    return {{QStringLiteral("mdate1"), mdate1->date_text()},
            {QStringLiteral("mdate2"), mdate2->date_text()},
            {QStringLiteral("mdaftar_num1"), mdaftar_num1->text()},
            {QStringLiteral("mdaftar_num2"), mdaftar_num2->text()}};
}

void register_receipt_list_forms()
{
    for (const receipt_list_decl* d : receipt_lists())
        form_registry::instance().add(d->form_name, [d](const form_args&) -> QWidget* {
            auto* screen = new receipt_list_form(*d, current_login());
            kit::mark_child_screen(screen);
            return screen;
        });
}

} // namespace kavon::secretariat
