/*
 * Runs the screen that fills a grid with the letters an exception list declares and opens the
 * current one in its register. The constructor turns the declaration into boxes, opens the letter
 * stores, sets the opening bounds and gives the grid a model that starts without rows. Each
 * listing turns the boxes into a filter, hands the model a new query and remembers the kind, seen
 * state and texts it used. Column visibility, page reading, opening and printing follow that
 * remembered state, not the boxes, which may have changed since.
 */
#include "secretariat/exceptions/exception_list_form.h"

#include <QCheckBox>
#include <QLineEdit>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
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

// The tick pair, one box always ticked.
kit::filter_decl tick_pair(const char* first, const QString& caption, const char* second,
                           const QString& second_caption)
{
    kit::filter_decl f = kit::pair_filter(QLatin1String(first), caption, QLatin1String(second), second_caption, {});
    f.pairing = kit::filter_decl::pair_kind::opposite;
    return f;
}

// The boxes of an exception list: the dates, the register rows, the kind
// pair and the seen pair as declared.
kit::range_list_decl boxes_of(const exception_list_decl& decl)
{
    kit::range_list_decl d;
    d.form_name = decl.form_name;
    d.caption = decl.caption;
    if (decl.row_range) {
        d.row_length = 9;
        d.row_width = 80;
    }
    // The names given here are the ones input_box() and seen_box() look up, so they must stay
    // equal. A pair the declaration lacks adds no boxes.
    if (decl.kind_pair)
        d.pairs.push_back(tick_pair("only_input", decl.input_caption, "only_output", decl.output_caption));
    if (decl.seen_pair)
        d.pairs.push_back(tick_pair("view1", QStringLiteral("رويت شده"), "view2", QStringLiteral("رويت نشده")));
    d.open_button = true;
    return d;
}

// The grid's widths, in the order of the list's fields.
int width_of(const QString& field)
{
    // The numbers go through twips() before they reach setColumnWidth(). A field not named here
    // gets the last width.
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
    : range_list_screen(boxes_of(decl), state, parent), decl_(decl)
{
    // A database error in this block is reported and the screen is still built. If it comes before
    // model_ is set, ready() stays false.
    try {
        const store::login who = kit::store_login(state_);
        const auto edition = letters::letter_edition::secretariat;
        incoming_ = std::make_unique<letters::letter_store>(who, letter_kind::incoming, letters::store_use::reading,
                                                            edition);
        // Without the kind pair chosen_kind() can only answer incoming, so a second store would
        // have no use.
        if (decl_.kind_pair)
            outgoing_ = std::make_unique<letters::letter_store>(who, letter_kind::outgoing,
                                                                letters::store_use::reading, edition);
        const receipt_bounds first = exception_defaults(who, decl_);
        from_date()->set_date_text(first.from_date);
        to_date()->set_date_text(first.to_date);
        if (decl_.row_range) {
            from_row()->setText(first.from_row);
            to_row()->setText(first.to_row);
        }

        // Nothing is listed before "محاسبه".
        store::declared_query none = exception_query(who, decl_, {});
        none.in_list(QStringLiteral("daftar_num"), {});
        model_ = new store::query_model(none, this);
        model_->set_page_size(200);
        model_->set_trimmed(true);
        // With the query's own columns hidden, grid column c is field c of exception_fields(). The
        // width loop and arrange_columns() rely on that.
        model_->show_query_columns(false);
        model_->set_headers(exception_captions(decl_));
        // The callback reads listed_kind_ when a page is fetched, not when it is set up, so one
        // callback serves both kinds.
        model_->set_computed_columns(exception_fields(decl_), [this](const routines::record_set& page) {
            const letters::letter_store* letters =
                listed_kind_ == letter_kind::outgoing && outgoing_ ? outgoing_.get() : incoming_.get();
            return exception_page(*letters, decl_, page);
        });
        grid()->set_source(model_);
        const QStringList fields = exception_fields(decl_);
        QList<int> by_kind;
        for (int c = 0; c < fields.size(); ++c) {
            grid()->setColumnWidth(c, twips(width_of(fields.at(c))));
            by_kind << c;
        }
        // The kind listed shows and hides the columns, a layout file not.
        set_screen_shown_columns(grid(), by_kind);
        arrange_columns();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Runs after a caught error as well.
    finish();
}

exception_list_form::~exception_list_form() = default;

letter_kind exception_list_form::chosen_kind() const
{
    // The two boxes are opposites, so an unticked input box means outgoing.
    const QCheckBox* input = input_box();
    return !input || input->isChecked() ? letter_kind::incoming : letter_kind::outgoing;
}

void exception_list_form::arrange_columns()
{
    const QStringList fields = exception_fields(decl_);
    for (int c = 0; c < fields.size(); ++c)
        grid()->setColumnHidden(c, !exception_column_shown(decl_, fields.at(c), listed_kind_));
}

bool exception_list_form::list(const kit::range_list_bounds& bounds)
{
    exception_filter filter;
    // Without row boxes both bounds stay 0, which exception_query() takes as no bound.
    if (decl_.row_range) {
        filter.from_row = bounds.from_row;
        filter.to_row = bounds.to_row;
    }
    filter.from_date = bounds.from_date;
    filter.to_date = bounds.to_date;
    filter.kind = chosen_kind();
    // Without the seen pair this is true; the query uses it only for the seen list.
    filter.seen = !seen_box() || seen_box()->isChecked();

    busy_guard busy;
    try {
        // Built first, so an error here leaves the remembered kind and seen state untouched. Both
        // are then set before set_query(), because the page callback would otherwise look up the
        // new numbers in the other kind's store.
        const store::declared_query query = exception_query(kit::store_login(state_), decl_, filter);
        listed_kind_ = filter.kind;
        listed_seen_ = filter.seen;
        model_->set_query(query);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Reached only when the query was accepted. The texts are copied now, so later typing in the
    // boxes does not alter the print header.
    listed_texts_ = {{QStringLiteral("mdate1"), from_date()->date_text()},
                     {QStringLiteral("mdate2"), to_date()->date_text()}};
    if (decl_.row_range) {
        listed_texts_.insert(QStringLiteral("mdaftar_num1"), from_row()->text());
        listed_texts_.insert(QStringLiteral("mdaftar_num2"), to_row()->text());
    }
    if (decl_.seen_pair)
        listed_texts_.insert(QStringLiteral("view"), seen_line(listed_seen_));
    // The print's header shows what the rows were listed with.
    setProperty("print_header", listed_texts_);
    // The saved layout comes before arrange_columns(), so the listed kind has the last word on
    // which columns show.
    if (decl_.layout_each_listing)
        load_saved_grid_layout(grid());
    arrange_columns();
    return true;
}

bool exception_list_form::open_letter()
{
    if (!model_ || model_->rowCount() == 0)
        return false;
    // Both the menu right and the form opened follow the last listing, even if the other kind is
    // ticked by now.
    const bool incoming = listed_kind_ == letter_kind::incoming;
    if (!has_right(incoming ? QStringLiteral("menu_kavon_nameh_in") : QStringLiteral("menu_kavon_nameh_out")))
        return false;
    // With no current row, -1 becomes 0 and the first row is taken.
    const int view_row = std::max(grid()->current_row(), 0);
    const int source = grid()->source_row(view_row);
    const QVariant number = model_->value(source, model_->column_of(QStringLiteral("daftar_num")));
    if (source < 0 || !number.isValid() || number.toString().isEmpty())
        return false;
    return open_form(incoming ? QStringLiteral("kavon_nameh_in") : QStringLiteral("kavon_nameh_out"),
                     {{QStringLiteral("key"), number.toLongLong()}});
}

void register_exception_list_forms()
{
    // The forms keep their declaration by reference, hence std::cref; the declarations are
    // function statics and outlive them.
    for (const exception_list_decl* d : exception_lists())
        kit::add_child_screen<exception_list_form>(d->form_name, std::cref(*d));
    for (const receipt_list_decl* d : {&secretariat_incoming_receipts(), &secretariat_outgoing_receipts()})
        kit::add_child_screen<receipt_list_form>(d->form_name, std::cref(*d));
}

} // namespace kavon::secretariat
