#include "sending/sms_send.h"

#include <QDir>
#include <QStringEncoder>

#include "database/system_log.h"
#include "database/whole_file.h"
#include "kit/work/long_task.h"
#include "sending/sending_log.h"
#include "sending/sms_modem.h"
#include "services/data/text_helpers.h"

namespace kavon::sms {

const QStringList& method_texts()
{
    static const QStringList texts{QStringLiteral("Gsm روش اول"), QStringLiteral("Gsm روش دوم"),
                                   QStringLiteral("Gsm روش سوم"), QStringLiteral("اينترنت - Persian")};
    return texts;
}

method method_of(const QString& list_text)
{
    switch (method_texts().indexOf(list_text)) {
    case 0: return method::component;
    case 1: return method::modem;
    case 2: return method::outside_file;
    case 3: return method::web;
    default: return method::none;
    }
}

QString plain_number(const QString& typed)
{
    QString out;
    for (QChar c : typed.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            out += QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            out += QChar(u'0' + (u - 0x0660));
        else
            out += c;
    }
    return out;
}

bool valid_number(const QString& number)
{
    const QString digits = number.startsWith(QLatin1Char('+')) ? number.mid(1) : number;
    if (digits.isEmpty() || digits.size() > 20)
        return false;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString check_rows(const std::vector<row>& rows)
{
    if (rows.empty())
        return QStringLiteral(" ليست شماره موبايلها خالي ميباشد .... ارسال امكان پذير نيست ");
    for (size_t i = 0; i < rows.size(); ++i)
        if (!valid_number(plain_number(rows[i].mobile)))
            return QStringLiteral(" شماره موبايل رديف %1 صحيح نميباشد .... ارسال امكان پذير نيست ").arg(i + 1);
    return {};
}

QString log_text(const row& r)
{
    return QStringLiteral(" متن ارسالي : ") + r.text.trimmed() + QStringLiteral(" ارسال بشماره : ") +
           r.mobile.trimmed() + QStringLiteral(" به شرکت : ") + r.name.trimmed();
}

void write_sms_log(const store::login& who, const QString& stamp, const row& r)
{
    sending::write_send_log(who, QStringLiteral("SMS_carbar_control"), stamp,
                            {{QStringLiteral("ارسال SMS"), log_text(r)}});
}

QString outside_file_path(const QString& folder, int user_serial)
{
    return QDir(folder).filePath(QStringLiteral("%1_sms.CSV").arg(user_serial));
}

QByteArray outside_file_bytes(const std::vector<row>& rows)
{
    const auto quoted = [](const QString& s) {
        QString q = s;
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    };
    QString text = QStringLiteral("\"Name\",\"Mobile\"\r\n");
    for (const row& r : rows)
        text += quoted(r.name.trimmed()) + QLatin1Char(',') + quoted(QLatin1Char('\'') + r.mobile.trimmed()) +
                QStringLiteral(",\"\"\r\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16.encode(text);
}

QString send_stopped_text(int sent)
{
    if (sent == 0)
        return kit::long_task_texts::stopped;
    return QStringLiteral(" ارسال متوقف شد .... %1 پيام پيش از توقف ارسال و ثبت گرديد . پيام ارسال شده قابل برگشت نيست ")
        .arg(sent);
}

namespace {

send_outcome failed(send_outcome out, const QString& reason)
{
    out.failed = true;
    out.notice = send_failed_text;
    out.reason = reason;
    return out;
}

send_outcome send_outside_file(const std::vector<row>& rows, const send_setup& setup)
{
    send_outcome out;
    if (setup.file_transfer_folder.trimmed().isEmpty()) {
        out.refusal = QStringLiteral(
            " محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ");
        return out;
    }
    const QString path = outside_file_path(setup.file_transfer_folder.trimmed(), setup.user_serial);
    QString why;
    if (!write_whole_file(path, outside_file_bytes(rows), &why))
        return failed(out, why);
    out.notice = QStringLiteral(" فايل ") + path_in_text(path) + QStringLiteral(" براي ارسال از طريق برنامه خارجي مودم ايجاد گرديد ");
    return out;
}

} // namespace

send_outcome send_messages(method m, const std::vector<row>& given, const send_setup& setup, work_progress& progress)
{
    send_outcome out;
    out.refusal = check_rows(given);
    if (!out.refusal.isEmpty() || m == method::none)
        return out;
    std::vector<row> rows;
    for (const row& r : given)
        rows.push_back({r.text.trimmed(), plain_number(r.mobile), r.name.trimmed()});
    if (m == method::outside_file)
        return send_outside_file(rows, setup);

    QString stamp;
    try {
        stamp = companies::server_stamp(setup.who.db());
    } catch (const std::exception& e) {
        return failed(out, QString::fromUtf8(e.what()));
    }
    const auto log = [&](const row& r) -> bool {
        try {
            setup.log(setup.who, stamp, r);
            ++out.sent;
            return true;
        } catch (const std::exception& e) {
            out = failed(out, QString::fromUtf8(e.what()));
            return false;
        }
    };
    // Heard between two recipients only: a message handed on stays sent.
    const auto stop_now = [&] {
        if (!progress.stop_asked())
            return false;
        out.stopped = true;
        out.notice = send_stopped_text(out.sent);
        return true;
    };
    progress.begin_step(send_step_text, qint64(rows.size()));

    if (m == method::web) {
        web_client client(setup.panel);
        for (const row& r : rows) {
            if (stop_now())
                return out;
            const web_answer a = client.send(setup.panel_user.trimmed(), setup.panel_password.trimmed(), r.mobile, r.text);
            if (!a.sent)
                return failed(out, a.reason);
            if (!log(r))
                return out;
            progress.advance();
        }
        out.notice = send_done_text;
        return out;
    }

    if (!setup.device || !setup.device->is_open())
        return failed(out, QStringLiteral("the modem is not connected"));
    const modem::line_hold held(*setup.device);
    if (m == method::modem) {
        const int r = setup.device->pdu_mode();
        if (r <= 0)
            return failed(out, status_word(r));
    }
    for (const row& r : rows) {
        if (stop_now())
            return out;
        const int result = setup.device->send(r.mobile, r.text);
        if (result > 0) {
            if (!log(r))
                return out;
            progress.advance();
            continue;
        }
        if (m == method::modem || result == status::port_closed)
            return failed(out, status_word(result) + setup.device->last_answer().join(QLatin1Char(' ')));
        out.words << status_word(result);
        progress.advance();
    }
    if (m == method::modem)
        out.notice = send_done_text;
    return out;
}

} // namespace kavon::sms
