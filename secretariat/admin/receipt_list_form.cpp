/*
 * Drives the receipt-list screens: it fills the date and row boxes from the finalised letters,
 * lists the matching register rows page by page, and opens a letter in its register screen. The
 * constructor sets up the letter store, then the opening bounds, then the model that each later
 * listing gives a new key stream. Two reads feed the grid: the stream yields register numbers, and
 * a computed-column callback turns a page of them into the shown columns. Where the greatest
 * bounds are costly to find, a background read supplies them later, and `opened_` carries both
 * states.
 */
#include "secretariat/admin/receipt_list_form.h"

#include <QLineEdit>
#include <QPointer>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

// The boxes of a receipt list: the dates and the register rows.
kit::range_list_decl boxes_of(const receipt_list_decl& decl)
{
    kit::range_list_decl d;
    d.form_name = decl.form_name;
    d.caption = decl.caption;
    d.row_length = 5;
    d.row_width = 70;
    d.open_button = true;
    return d;
}

} // namespace

receipt_list_form::receipt_list_form(const receipt_list_decl& decl, login_state& state, QWidget* parent)
    : range_list_screen(boxes_of(decl), state, parent), decl_(decl)
{
    // A database error in here is reported and the form is still finished, so `model_` can stay
    // null; `open_letter` tests for that.
    try {
        letters_ = std::make_unique<letters::letter_store>(kit::store_login(state_), decl_.kind, letters::store_use::reading,
                                                            decl_.edition);
        receipt_opening opening = receipt_opening_bounds(*letters_);
        opened_ = opening.bounds;
        const receipt_bounds& first = opened_;
        from_date()->set_date_text(first.from_date);
        to_date()->set_date_text(first.to_date);
        from_row()->setText(first.from_row);
        to_row()->setText(first.to_row);
        // What the user types from here on is told apart from these.
        for (QLineEdit* box : {static_cast<QLineEdit*>(from_date()), static_cast<QLineEdit*>(to_date()), from_row(), to_row()})
            if (box)
                box->setModified(false);
        // Started only after the boxes are filled and their modified marks cleared, because the
        // answer uses those marks to spare what the user typed.
        if (opening.far)
            read_far_bounds(std::move(*opening.far));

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
        // The callback keeps plain pointers, so the store and the declaration must stay in place
        // for as long as the model may ask for a page.
        letters::letter_store* reader = letters_.get();
        const receipt_list_decl* d = &decl_;
        // Values come back in the order of `decl_.columns`, which is also the order of `fields()`.
        // In the outgoing list the column `address` is thus filled from `gir_address`.
        model_->set_computed_columns(decl_.fields(), [reader, d](const routines::record_set& page) {
            std::vector<qint64> keys;
            for (int r = 0; r < page.size(); ++r)
                keys.push_back(page.value(r, QStringLiteral("daftar_num")).toLongLong());
            return receipt_rows(*reader, *d, keys);
        });
        grid()->set_source(model_);
        // One index serves captions, fields and widths. The declarations are already reversed, so
        // in the incoming list column 0 is `daftar_num` (1296 twips) and column 5 the hidden
        // `vahead_faras`.
        for (int c = 0; c < int(decl_.columns.size()); ++c) {
            grid()->setColumnWidth(c, twips(decl_.columns[size_t(c)].twips));
            grid()->setColumnHidden(c, decl_.columns[size_t(c)].hidden);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    finish();
}

receipt_list_form::~receipt_list_form()
{
    // Set only while the background read is pending, since its callback clears it.
    if (far_)
        far_->cancel();
}

void receipt_list_form::read_far_bounds(store::value_statement statement)
{
    // The greatest row and date fill their boxes once read, unless the user
    // typed in them meanwhile; a listing before then is bounded by the
    // least ones only, which is the same list.
    QPointer<receipt_list_form> self(this);
    // The read is given the session connection's parameters, not the connection itself.
    far_ = store::background_value::start(
        kit::session_connection(state_).params(), std::move(statement),
        [self](const std::optional<QVariant>& row, const std::optional<db_error>&) {
            if (!self)
                return;
            // Cleared before the row is looked at, so a failed read ends here too: the boxes keep
            // their texts and `far_pending` stays set.
            self->far_.reset();
            if (!row)
                return;
            // From here on `receipt_dates_hold` compares a typed last date with the real greatest
            // one, instead of accepting only a blank.
            take_far_bounds(self->opened_, row->toList());
            // A listing meanwhile writes 0 (no bound) in a blank row box.
            const auto unbounded = [](const QString& text) { return text.isEmpty() || text == QStringLiteral("0"); };
            // With a greatest row of 4200, an untouched "0" becomes "4200", while a 0 the user
            // typed is kept.
            if (self->to_row() && !self->to_row()->isModified() && unbounded(self->to_row()->text()))
                self->to_row()->setText(self->opened_.to_row);
            if (!self->to_date()->isModified() && is_blank_date(self->to_date()->date_text()))
                self->to_date()->set_date_text(self->opened_.to_date);
        });
}

bool receipt_list_form::list(const kit::range_list_bounds& bounds)
{
    busy_guard busy;
    try {
        // The first page's numbers are read at once, the later ones as the
        // grid is scrolled to them; the grid counts the rows after showing
        // the first ones.
        const letters::letter_search search =
            receipt_search(bounds.from_date, bounds.to_date, bounds.from_row, bounds.to_row,
                           receipt_dates_hold(opened_, bounds.from_date, bounds.to_date));
        const letters::letter_store* reader = letters_.get();
        store::key_stream stream;
        // `search` is captured by value, so pages fetched on later scrolling keep this listing's
        // bounds even if the boxes are edited meanwhile.
        stream.read = [reader, search](qint64 offset, qint64 count) {
            const std::vector<qint64> numbers = reader->search_numbers(search, offset, count);
            return std::vector<QVariant>(numbers.begin(), numbers.end());
        };
        stream.count = [reader, search] { return reader->search_count(search); };
        // Built from the same `search` as the pages, so that the total and the rows agree.
        stream.counted.sql = reader->search_count_sql(search, stream.counted.params);
        model_->set_key_stream(std::move(stream));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (decl_.layout_each_listing)
        load_saved_grid_layout(grid());
    return true;
}

bool receipt_list_form::open_letter()
{
    if (!model_ || model_->rowCount() == 0 || !has_right(decl_.register_right))
        return false;
    // With no current row (a negative index) the first row is taken; the row count was checked
    // above.
    const int view_row = std::max(grid()->current_row(), 0);
    // Keys go by the model's rows, so the grid's row is translated first.
    const QVariant number = model_->key(grid()->source_row(view_row));
    if (!number.isValid())
        return false;
    return open_form(decl_.register_form, {{QStringLiteral("key"), number}});
}

std::vector<std::pair<QString, QString>> receipt_list_form::header_texts() const
{
    return {{QStringLiteral("mdate1"), from_date()->date_text()},
            {QStringLiteral("mdate2"), to_date()->date_text()},
            {QStringLiteral("mdaftar_num1"), from_row()->text()},
            {QStringLiteral("mdaftar_num2"), to_row()->text()}};
}

void register_receipt_list_forms()
{
    // `std::cref` passes the declaration without copying it; the declarations are function statics
    // and outlive the screens' registration.
    for (const receipt_list_decl* d : receipt_lists())
        kit::add_child_screen<receipt_list_form>(d->form_name, std::cref(*d));
}

} // namespace kavon::secretariat
