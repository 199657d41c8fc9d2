#include "services/ui/error_report.h"

#include "database/amount_range.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/store/store_texts.h"
#include "database/store/typed_value.h"
#include "database/whole_file.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"

namespace kavon {

QString error_message_text(long number, const QString& source, const QString& description)
{
    return QStringLiteral(" اشكالي بوجود آمده است لطفا دوباره سعي نماييد در صورت بروز مجدد اشكال فوق با شركت نرم افزاري تيروان تماس بگيريد  شماره خطا ") + QString::number(number) + QLatin1Char('\n') + source
        + QLatin1Char('\n') + description;
}

QByteArray error_file_bytes(long number, const QString& source, const QString& description)
{
    const QString text = QString::number(number) + QLatin1String("\r\n") + source + QLatin1String("\r\n")
        + description + QLatin1String("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

bool write_error_file(const QString& path, long number, const QString& source, const QString& description,
                      QString* error)
{
    // The error's text may name the data root's files and the server: the
    // owner's alone, like everything else in the data root.
    return write_whole_file(path, error_file_bytes(number, source, description), error, whole_file::access::owner_only);
}

void report_error(long number, const QString& source, const QString& description)
{
    end_busy();
    if (!data_root::path().isEmpty())
        write_error_file(data_root::file(QStringLiteral("Error.txt")), number, source, description);
    msg_box(error_message_text(number, source, description));
}

QString connection_lost_message()
{
    return QStringLiteral(" ارتباط با سرور قطع شد. كار آخر انجام نشد؛ با كار بعدي دوباره به سرور وصل مي شويد ");
}

void report_error(const db_error& error)
{
    if (error.number() == connection_lost_error) {
        // Said plainly, without the apology and the error number; the
        // engine's reason still goes to the error file.
        end_busy();
        if (!data_root::path().isEmpty())
            write_error_file(data_root::file(QStringLiteral("Error.txt")), error.number(), error.source(),
                             error.description());
        msg_box(connection_lost_message());
        return;
    }
    if (error.number() == disk_full_error) {
        // Nothing was stored; the statement goes to the error file (when
        // there is still room for it).
        end_busy();
        if (!data_root::path().isEmpty())
            write_error_file(data_root::file(QStringLiteral("Error.txt")), error.number(), error.source(),
                             error.description());
        msg_box(disk_full_text);
        return;
    }
    if (error.number() == lock_wait_error
        || (error.number() == deadlock_error && error.description() == store::texts::busy_meanwhile)) {
        // Another station's work held the data: nothing was kept, and the
        // user may try again; no apology, no number.
        end_busy();
        msg_box(store::texts::busy_meanwhile);
        return;
    }
    if (error.number() == amount_range_error) {
        // A figure past the range of an amount: said plainly, nothing was
        // computed wrong.
        end_busy();
        msg_box(error.description());
        return;
    }
    if (error.number() == refused_value_error) {
        // A value the store would not send to the engine: the user's own
        // input, said as the invalid-value text; nothing went wrong.
        end_busy();
        msg_box(current_login().invalid_value_message);
        return;
    }
    report_error(error.number(), error.source(), error.description());
}

namespace {
void report_db_failure(const db_error& error)
{
    report_error(error);
}
}

void install_error_reporter()
{
    set_error_reporter(&report_db_failure);
}

} // namespace kavon
