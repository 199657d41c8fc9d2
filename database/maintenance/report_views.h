#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

class connection;

namespace maintenance {

// One read-only view for outside reporting tools: every column of one
// table of the year database.
struct report_view {
    const char* name;
    const char* table;
    bool checked;   // ends with the check option where the engine has it
    bool distinct;  // earlier years joined without repeating equal rows
};

// The 21 views in the order they are built: fourteen with the check option,
// then seven plain ones.
const std::vector<report_view>& report_view_list();

namespace report_view_texts {
inline const QString built = QStringLiteral(" فايلهاي View ساخته شدند ");
QString role_connected(const QString& role);
inline const QString bad_role = QStringLiteral(" نام کاربر گزارش نامعتبر است ");
inline const QString no_password =
    QStringLiteral(" رمز عبور کاربر گزارش در تنظيمات نصب مشخص نشده است ");
inline const QString earlier_years_on = QStringLiteral(" گزينه دولمار الکترونيک فعال شده است") + QStringLiteral("\r\n");
QString earlier_views_missing(const QString& year);
inline const QString earlier_years_unreadable = QStringLiteral(
    " خواندن سالهاي مالي قبل از اين بانک اطلاعاتي ممکن نيست؛ فايلهاي View فقط اطلاعات سال جاري را دارند ");
} // namespace report_view_texts

struct report_views_outcome {
    bool ok = false;
    QString message;     // the refusal, or the notice when built
    QStringList notes;   // shown before the notice: the option on, earlier years left out
    QStringList views;   // the views created
    QStringList earlier_years;   // the earlier years the views read
};

// Drops and re-creates the views in the current year database and, where
// the engine has roles, lets the reading role `role` (a plain identifier;
// created once with `password`, an existing role keeping its own) read
// those views and nothing else. Refused, changing nothing, while the role
// is connected. A table the year lacks is left without its view.
//
// With `earlier_years` (the option marker file) each view of the first
// fourteen also reads the same view of the two years before `year` where
// those year databases exist; their rows follow the current year's, by
// column name (a column an earlier year lacks is empty there). An earlier
// year without its own views refuses the whole run, changing nothing.
// Where the engine cannot read another database (SQLite; PostgreSQL
// without its foreign-data wrapper, or a server that refuses the link) the
// views keep to the current year and a note says so.
report_views_outcome create_report_views(connection& conn, const QString& role, const QString& password,
                                         const QString& year = {}, bool earlier_years = false);

} // namespace maintenance
} // namespace kavon
