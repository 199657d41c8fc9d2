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
} // namespace report_view_texts

struct report_views_outcome {
    bool ok = false;
    QString message;     // the refusal, or the notice when built
    QStringList views;   // the views created
};

// Drops and re-creates the views in the current year database and, where
// the engine has roles, lets the reading role `role` (a plain identifier;
// created once with `password`, an existing role keeping its own) read
// those views and nothing else. Refused, changing nothing, while the role
// is connected. A table the year lacks is left without its view.
report_views_outcome create_report_views(connection& conn, const QString& role, const QString& password);

} // namespace maintenance
} // namespace kavon
