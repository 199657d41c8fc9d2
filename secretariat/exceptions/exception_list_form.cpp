#include "secretariat/exceptions/exception_list_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/admin/date_range_list.h"
#include "secretariat/admin/receipt_list_form.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

using letters::letter_kind;

namespace {

QCheckBox* box(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The grid's widths, in the order of the list's fields.
int width_of(const QString& field)
{
    if (field == QLatin1String("daftar_num"))
        return 1296;
    if (field == QLatin1String("nameh_date"))
        return 1773;
    if (field == QLatin1String("nameh_num"))
        return 2302;
    return 3175;
}

} // namespace

QString seen_line(bool seen)
{
    return seen ? QStringLiteral("فقط نامه هاي رويت شده") : QStringLiteral("فقط نامه هاي رويت نشده");
}

exception_list_form::exception_list_form(const exception_list_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    set_child_form(this);

    auto* row = new QHBoxLayout;
    const date_range_boxes dates = add_date_range(this, row);
    mdate1 = dates.from;
    mdate2 = dates.to;
    if (decl_.row_range) {
        const row_range_boxes rows = add_row_range(this, row, 9, 80);
        mdaftar_num1 = rows.from;
        mdaftar_num2 = rows.to;
    }
    if (decl_.kind_pair) {
        only_input = box("only_input", decl_.input_caption, this);
        only_output = box("only_output", decl_.output_caption, this);
        row->addWidget(only_input);
        row->addWidget(only_output);
        row->addSpacing(12);
        only_input->setChecked(true);
        connect(only_input, &QCheckBox::clicked, this, [this] { pair_clicked(only_input, only_output); });
        connect(only_output, &QCheckBox::clicked, this, [this] { pair_clicked(only_output, only_input); });
    }
    if (decl_.seen_pair) {
        view1 = box("view1", QStringLiteral("رويت شده"), this);
        view2 = box("view2", QStringLiteral("رويت نشده"), this);
        row->addWidget(view1);
        row->addWidget(view2);
        row->addSpacing(12);
        view1->setChecked(true);
        connect(view1, &QCheckBox::clicked, this, [this] { pair_clicked(view1, view2); });
        connect(view2, &QCheckBox::clicked, this, [this] { pair_clicked(view2, view1); });
    }
    m_calc = named_button("m_calc", QStringLiteral("محاسبه"), this);
    sanad = named_button("sanad", QStringLiteral("سند"), this);
    row->addWidget(m_calc);
    row->addWidget(sanad);
    row->addStretch(1);
    SSDBGrid1 = add_list_grid(this, row);

    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(sanad, &QPushButton::clicked, this, [this] { open_letter(); });

    try {
        const store::login who = kit::store_login(state_);
        const auto edition = letters::letter_edition::secretariat;
        incoming_ = std::make_unique<letters::letter_store>(who, letter_kind::incoming, letters::store_use::reading,
                                                            edition);
        if (decl_.kind_pair)
            outgoing_ = std::make_unique<letters::letter_store>(who, letter_kind::outgoing,
                                                                letters::store_use::reading, edition);
        const receipt_bounds first = exception_defaults(who, decl_);
        mdate1->set_date_text(first.from_date);
        mdate2->set_date_text(first.to_date);
        if (decl_.row_range) {
            mdaftar_num1->setText(first.from_row);
            mdaftar_num2->setText(first.to_row);
        }

        // Nothing is listed before "محاسبه".
        store::declared_query none = exception_query(who, decl_, {});
        none.in_list(QStringLiteral("daftar_num"), {});
        model_ = new store::query_model(none, this);
        model_->set_page_size(200);
        model_->set_trimmed(true);
        model_->show_query_columns(false);
        model_->set_headers(exception_captions(decl_));
        model_->set_computed_columns(exception_fields(decl_), [this](const routines::record_set& page) {
            const letters::letter_store* letters =
                listed_kind_ == letter_kind::outgoing && outgoing_ ? outgoing_.get() : incoming_.get();
            return exception_page(*letters, decl_, page);
        });
        SSDBGrid1->set_source(model_);
        const QStringList fields = exception_fields(decl_);
        for (int c = 0; c < fields.size(); ++c)
            SSDBGrid1->setColumnWidth(c, twips(width_of(fields.at(c))));
        arrange_columns();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    restore_grid_layout(SSDBGrid1);
    resize(1100, 480);
}

exception_list_form::~exception_list_form() = default;

void exception_list_form::pair_clicked(QCheckBox* clicked, QCheckBox* other)
{
    // The two boxes of a pair always hold opposite states.
    other->setChecked(!clicked->isChecked());
}

letter_kind exception_list_form::chosen_kind() const
{
    return !only_input || only_input->isChecked() ? letter_kind::incoming : letter_kind::outgoing;
}

void exception_list_form::arrange_columns()
{
    const QStringList fields = exception_fields(decl_);
    for (int c = 0; c < fields.size(); ++c)
        SSDBGrid1->setColumnHidden(c, !exception_column_shown(decl_, fields.at(c), listed_kind_));
}

bool exception_list_form::calculate()
{
    if (!incoming_ || !model_)
        return false;
    if (!dates_accepted({mdate1, mdate2}))
        return false;
    exception_filter filter;
    if (decl_.row_range) {
        const auto bounds = read_row_range({mdaftar_num1, mdaftar_num2}, state_);
        if (!bounds)
            return false;
        filter.from_row = bounds->first;
        filter.to_row = bounds->second;
    }
    filter.from_date = date_bound(mdate1);
    filter.to_date = date_bound(mdate2);
    filter.kind = chosen_kind();
    filter.seen = !view1 || view1->isChecked();

    busy_guard busy;
    try {
        const store::declared_query query = exception_query(kit::store_login(state_), decl_, filter);
        listed_kind_ = filter.kind;
        listed_seen_ = filter.seen;
        model_->set_query(query);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    listed_texts_ = {{QStringLiteral("mdate1"), mdate1->date_text()}, {QStringLiteral("mdate2"), mdate2->date_text()}};
    if (decl_.row_range) {
        listed_texts_.insert(QStringLiteral("mdaftar_num1"), mdaftar_num1->text());
        listed_texts_.insert(QStringLiteral("mdaftar_num2"), mdaftar_num2->text());
    }
    if (decl_.seen_pair)
        listed_texts_.insert(QStringLiteral("view"), seen_line(listed_seen_));
    // The print's header shows what the rows were listed with.
    setProperty("print_header", listed_texts_);
    if (decl_.layout_each_listing)
        load_saved_grid_layout(SSDBGrid1);
    arrange_columns();
    return true;
}

bool exception_list_form::open_letter()
{
    if (!model_ || model_->rowCount() == 0)
        return false;
    const bool incoming = listed_kind_ == letter_kind::incoming;
    if (!has_right(incoming ? QStringLiteral("menu_kavon_nameh_in") : QStringLiteral("menu_kavon_nameh_out")))
        return false;
    const int view_row = std::max(SSDBGrid1->current_row(), 0);
    const int source = SSDBGrid1->source_row(view_row);
    const QVariant number = model_->value(source, model_->column_of(QStringLiteral("daftar_num")));
    if (source < 0 || !number.isValid() || number.toString().isEmpty())
        return false;
    return open_form(incoming ? QStringLiteral("kavon_nameh_in") : QStringLiteral("kavon_nameh_out"),
                     {{QStringLiteral("key"), number.toLongLong()}});
}

void register_exception_list_forms()
{
    for (const exception_list_decl* d : exception_lists())
        form_registry::instance().add(d->form_name, [d](const form_args&) -> QWidget* {
            auto* screen = new exception_list_form(*d, current_login());
            kit::mark_child_screen(screen);
            return screen;
        });
    for (const receipt_list_decl* d : {&secretariat_incoming_receipts(), &secretariat_outgoing_receipts()})
        form_registry::instance().add(d->form_name, [d](const form_args&) -> QWidget* {
            auto* screen = new receipt_list_form(*d, current_login());
            kit::mark_child_screen(screen);
            return screen;
        });
}

} // namespace kavon::secretariat
