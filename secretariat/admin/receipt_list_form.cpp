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
#include "secretariat/admin/date_range_list.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

receipt_list_form::receipt_list_form(const receipt_list_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    set_child_form(this);

    auto* row = new QHBoxLayout;
    const date_range_boxes dates = add_date_range(this, row);
    mdate1 = dates.from;
    mdate2 = dates.to;
    const row_range_boxes rows = add_row_range(this, row, 5, 70);
    mdaftar_num1 = rows.from;
    mdaftar_num2 = rows.to;
    m_calc = named_button("m_calc", QStringLiteral("محاسبه"), this);
    sanad = named_button("sanad", QStringLiteral("سند"), this);
    row->addWidget(m_calc);
    row->addWidget(sanad);
    row->addStretch(1);
    SSDBGrid1 = add_list_grid(this, row);

    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(sanad, &QPushButton::clicked, this, [this] { open_letter(); });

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
    restore_grid_layout(SSDBGrid1);
    resize(1100, 480);
}

receipt_list_form::~receipt_list_form() = default;

bool receipt_list_form::calculate()
{
    if (!letters_ || !model_)
        return false;
    if (!dates_accepted({mdate1, mdate2}))
        return false;
    const auto bounds = read_row_range({mdaftar_num1, mdaftar_num2}, state_);
    if (!bounds)
        return false;
    busy_guard busy;
    const QString from = date_bound(mdate1);
    const QString to = date_bound(mdate2);
    try {
        std::vector<QVariant> keys;
        for (qint64 n : letters_->search_numbers(receipt_search(from, to, bounds->first, bounds->second)))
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
