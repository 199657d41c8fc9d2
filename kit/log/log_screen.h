#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "kit/grid/data_grid.h"

class QComboBox;
class QPushButton;

namespace kavon {
class connection;
class persian_date_edit;
struct login_state;
namespace store {
class query_model;
struct login;
}
}

namespace kavon::kit {

class log_filter_bar;

// Which rows of an activity log to list: the days between two Persian dates
// "yyyy/mm/dd", both included (an empty date leaves that end open), and one
// user's rows, or every user's.
struct log_filter {
    QString from;
    QString to;
    std::optional<int> serial;
};

namespace log_texts {
inline const QString purge_question = QStringLiteral(" اسناد بطور كامل حذف ميگردند ..... ادامه");
inline const QString purged = QStringLiteral(" اسناد حذف شدند ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
} // namespace log_texts

// What the button "حذف اطلاعات" does: it is not there, it is there and
// deletes nothing, or it deletes the company's rows of the chosen days
// (every user's) after a question, in one transaction with its own log row.
enum class log_purge { none, inert, range };

// One column of a log screen's grid.
struct log_column {
    QString field;
    QString caption;
    int twips = 0;          // 0: the grid's own width
    bool hidden = false;
};

// An activity log screen as a declaration: the log table and how its rows
// are confined and shown. The screen lists the rows of a range of days and
// of one user (or every user of the current company), oldest first, and
// never changes a row.
struct log_screen_decl {
    QString form_name;                  // object name; names the grid's layout file
    QString caption;
    QString table;                      // the log table
    std::vector<log_column> columns;    // the grid's columns, in order
    // After the stamp, what orders rows of one moment, so that pages meet.
    QStringList tie_order;
    QString stamp_column = QStringLiteral("datetime");   // "yyyy/mm/dd  hh:mm:ss "
    QString user_column = QStringLiteral("serial");
    // Only the current company's rows (`company`); off: every company's.
    bool company_confined = false;
    log_purge purge = log_purge::none;
    // A range purge's log row: `purge_text`, the first date, " تا ", the
    // last date; `purge_right` is checked when it runs (empty: none). A
    // blank first date purges from the oldest row, a blank last date
    // purges nothing (the row is written all the same).
    QString purge_text;
    QString purge_right;
    // The purge's row written to the system log as well, in its transaction.
    bool purge_in_system_log = false;
    int width = 860, height = 480;

    QStringList fields() const;
};

// The rows of the log under the filter, oldest first, as a query that a
// screen reads a page at a time. The date range is asked as the stamp from
// the first day up to (not including) the day after the last, which an
// index on the stamp serves; every value is bound.
store::declared_query log_query(connection& conn, const log_screen_decl& decl, const log_filter& filter,
                                short company);

// A range purge of the log: the login's company's rows of the days from
// `from` to `to` (dates as their boxes show them, "    /  /  " when
// blank), every user's, deleted and the purge's row written, in one
// transaction under the log's lock. Throws db_error, keeping nothing.
void purge_log(const store::login& who, const log_screen_decl& decl, const QString& from, const QString& to);

// The log screen of a declaration: the filter bar (`mdate1`, "تا"
// `SSCommand1`, `mdate2`, `list_carbar`), "محاسبه" `m_calc` and the grid
// `SSDBGrid1`. Nothing is listed until the first calculation.
class log_screen : public QWidget {
    Q_OBJECT
public:
    log_screen(log_screen_decl decl, login_state& state, QWidget* parent = nullptr);

    const log_screen_decl& declaration() const { return decl_; }
    persian_date_edit* from_box() const;
    persian_date_edit* to_box() const;
    QComboBox* user_list() const;
    data_grid* grid() const { return SSDBGrid1; }
    // The listed rows (null before the first calculation).
    store::query_model* rows() const { return model_; }

    // "محاسبه": lists the rows; false when a date is refused (shown) or the
    // rows could not be read (reported).
    bool calculate();
    // The button beside the dates: the first date into the second.
    void copy_date();
    // "حذف اطلاعات" of a range purge: after the question, the current
    // company's rows of the chosen days go, every user's, and the purge's
    // own log row is written, in one transaction; then the rows are listed
    // again. False when nothing was deleted.
    bool purge();

signals:
    void list_position_changed(int row, int count);

private:
    log_screen_decl decl_;
    login_state& state_;
    log_filter_bar* bar_ = nullptr;   // mdate1, mdate2, list_carbar
    QPushButton* SSCommand1 = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* mm_delete = nullptr;
    data_grid* SSDBGrid1 = nullptr;
    store::query_model* model_ = nullptr;   // made by the first calculation
};

} // namespace kavon::kit
