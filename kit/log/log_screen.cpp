/*
 * Builds the listing of a log table and its purge from a declaration, so the same screen code
 * serves differing logs. calculate() turns the filter bar's dates and user into a query through
 * log_query() and gives it to one model, made on the first run and handed a new query on later
 * ones. purge() asks first, deletes through purge_log(), then runs calculate() again so the grid
 * shows what is left. The listing is confined to a company when the declaration says so, the
 * delete in every case.
 */
#include "kit/log/log_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "access/user_rights.h"
#include "database/store/logged_write.h"
#include "database/store/query_model.h"
#include "kit/session.h"
#include "kit/widgets/log_filter_bar.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

// Keeps the order of `columns`, so result column 2 of the query is columns[2]. calculate() relies
// on this when it sets captions, widths and hidden columns by index.
QStringList log_screen_decl::fields() const
{
    QStringList out;
    for (const log_column& c : columns)
        out << c.field;
    return out;
}

store::declared_query log_query(connection& conn, const log_screen_decl& decl, const log_filter& filter, short company)
{
    store::declared_query query(conn, decl.table);
    query.select(decl.fields());
    // With the flag off, `company` goes unused and the table needs no such column to be listed; a
    // range purge needs it all the same.
    if (decl.company_confined)
        query.equal(QStringLiteral("company"), company);
    keep_days(query, decl.stamp_column, filter.from, filter.to);
    // The optional is tested, not its number: a serial of 0 still filters, and only an unset one
    // lists every user.
    if (filter.serial)
        query.equal(decl.user_column, *filter.serial);
    query.order_by(decl.stamp_column);
    for (const QString& column : decl.tie_order)
        query.order_by(column);
    return query;
}

namespace {

// Deletes the company's rows of the days `from` .. `to`, every user's: an
// empty first date reaches back to the oldest row, an empty last date
// deletes nothing.
void delete_days(connection& conn, const log_screen_decl& decl, const QString& from, const QString& to, short company)
{
    if (to.isEmpty())
        return;
    // Table and column names cannot be bound in SQL, so they go into the text; values go in as
    // marks. `params` must be filled in the order of the marks: company, first day, day after the
    // last.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(decl.table);
    QVariantList params{company};
    if (!from.isEmpty()) {
        sql += QStringLiteral(" AND %1 >= ?").arg(decl.stamp_column);
        params << from;
    }
    // A stamp carries a time after its date, so "1403/01/05  10:00:00 " sorts after "1403/01/05"
    // and `<= to` would leave the last day's rows behind. Asking for less than "1403/01/06" takes
    // them in.
    const QString after = persian_day_after(to);
    // Without a following day there is no upper bound, and the delete is given up rather than run
    // open-ended.
    if (after.isEmpty())
        return;
    sql += QStringLiteral(" AND %1 < ?").arg(decl.stamp_column);
    params << after;
    conn.exec(sql, params);
}

// A date box's text as a bound: empty for the blank mask.
QString bound_of(const QString& shown) { return is_empty_date_text(shown) || shown.trimmed().isEmpty() ? QString() : shown; }

} // namespace

void purge_log(const store::login& who, const log_screen_decl& decl, const QString& from, const QString& to)
{
    store::write_log row;
    row.amal = QStringLiteral("حذف");
    row.text = decl.purge_text + from + QStringLiteral(" تا ") + to;
    row.table = decl.table;
    row.system_log_too = decl.purge_in_system_log;
    // The delete uses the connection passed to it, not one of its own; that is what puts it in the
    // same transaction as the log row.
    store::logged_write(who, decl.table,
                        [&](connection& conn) { delete_days(conn, decl, bound_of(from), bound_of(to), who.company); }, row);
}

log_screen::log_screen(log_screen_decl decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(std::move(decl)), state_(state)
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    set_child_form(this);
    // Enlarged past the main area, it shrinks into it and its grid scrolls.
    mark_fits_area(this);

    auto* outer = new QVBoxLayout(this);
    SSCommand1 = new QPushButton(QStringLiteral("تا"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setFixedWidth(40);
    bar_ = new log_filter_bar(state_, SSCommand1, this);
    m_calc = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc->setObjectName(QStringLiteral("m_calc"));
    bar_->row()->addWidget(m_calc);
    // An inert purge gets its button too; the click reaches purge(), which returns at once.
    if (decl_.purge != log_purge::none) {
        mm_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
        mm_delete->setObjectName(QStringLiteral("mm_delete"));
        bar_->row()->addWidget(mm_delete);
        connect(mm_delete, &QPushButton::clicked, this, [this] { purge(); });
    }
    outer->addWidget(bar_);

    SSDBGrid1 = new data_grid(QStringLiteral("SSDBGrid1"), this);
    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(SSDBGrid1, 1);
    // The grid counts rows from 0 and the signal from 1: row 0 of 25 goes out as 1 of 25.
    connect(SSDBGrid1, &data_grid::position_changed, this,
            [this](int row, int count) { emit list_position_changed(row + 1, count); });

    if (!load_saved_grid_layout(SSDBGrid1)) {
        const QString path = grid_layout_path(SSDBGrid1);
        if (!path.isEmpty())
            save_grid_layout(SSDBGrid1, path);
    }
    connect(SSCommand1, &QPushButton::clicked, this, &log_screen::copy_date);
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    resize(decl_.width, decl_.height);
}

persian_date_edit* log_screen::from_box() const { return bar_->from_box(); }
persian_date_edit* log_screen::to_box() const { return bar_->to_box(); }
QComboBox* log_screen::user_list() const { return bar_->user_list(); }

void log_screen::copy_date()
{
    bar_->to_box()->set_date_text(bar_->from_box()->date_text());
}

bool log_screen::purge()
{
    // The purge kind is tested first, so an inert button does not even have its dates checked.
    if (decl_.purge != log_purge::range || !bar_->check_dates())
        return false;
    if (!decl_.purge_right.isEmpty() && !has_right(decl_.purge_right)) {
        msg_box(log_texts::no_right);
        return false;
    }
    if (msg_yesno(log_texts::purge_question) == 0)
        return false;
    try {
        purge_log(store_login(state_), decl_, bar_->from_box()->date_text(), bar_->to_box()->date_text());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // The rows are already gone here, so a listing that fails is reported by calculate() but does
    // not turn the result into false.
    calculate();
    show_notice(log_texts::purged);
    return true;
}

bool log_screen::calculate()
{
    if (!bar_->check_dates())
        return false;
    busy_guard busy;
    const log_filter filter{bar_->from(), bar_->to(), bar_->user_serial()};
    try {
        store::declared_query query = log_query(session_connection(state_), decl_, filter, state_.current_company);
        if (!model_) {
            model_ = new store::query_model(query, this);
            model_->set_trimmed(true);
            QStringList captions;
            for (const log_column& c : decl_.columns)
                captions << c.caption;
            model_->set_headers(captions);
            SSDBGrid1->set_source(model_);
            // Widths and hiding come after set_source(), since the header has no sections to size
            // before it has a model.
            for (int c = 0; c < int(decl_.columns.size()); ++c) {
                if (decl_.columns[size_t(c)].twips > 0)
                    SSDBGrid1->setColumnWidth(c, twips(decl_.columns[size_t(c)].twips));
                SSDBGrid1->setColumnHidden(c, decl_.columns[size_t(c)].hidden);
            }
        } else {
            model_->set_query(query);
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Runs after the declared widths are set, so a saved layout wins over them.
    load_saved_grid_layout(SSDBGrid1);
    return true;
}

} // namespace kavon::kit
