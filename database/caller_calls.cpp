#include "database/caller_calls.h"

#include <QCalendar>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "database/connection.h"
#include "database/db_error.h"

namespace kavon {

namespace {

// The fields of one CSV line; false when a quote is left open.
bool split_csv(const QString& line, QStringList& fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return !quoted;
}

bool has_control(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

bool persian_day(const QString& date)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(date);
    return m.hasMatch() && QCalendar(QCalendar::System::Jalali).isDateValid(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool clock_time(const QString& time)
{
    static const QRegularExpression form(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    return form.match(time).hasMatch();
}

// Why the fields of a line cannot be stored; empty when they can.
QString refusal(const QStringList& f)
{
    if (f.size() != 8)
        return QStringLiteral("%1 fields, 8 expected").arg(f.size());
    for (const QString& v : f)
        if (has_control(v))
            return QStringLiteral("a control character");
    const auto wider = [](const QString& v, int width) { return v.size() > width; };
    if (wider(f[0], 20))
        return QStringLiteral("line longer than 20 characters");
    if (!persian_day(f[1]))
        return QStringLiteral("date is no day yyyy/mm/dd: ") + f[1];
    if (!clock_time(f[2]))
        return QStringLiteral("time is not hh:mm or hh:mm:ss: ") + f[2];
    static const QRegularExpression number(QStringLiteral("^[0-9+#*() -]*$"));
    if (wider(f[3], 20))
        return QStringLiteral("number longer than 20 characters");
    if (!number.match(f[3]).hasMatch())
        return QStringLiteral("number holds other characters than digits: ") + f[3];
    if (f[4] != QLatin1String("IN") && f[4] != QLatin1String("OUT"))
        return QStringLiteral("direction is neither IN nor OUT: ") + f[4];
    bool ok = false;
    const qint64 seconds = f[5].toLongLong(&ok);
    if (!ok || seconds < 0)
        return QStringLiteral("length is no whole number of seconds: ") + f[5];
    if (wider(f[6], 100))
        return QStringLiteral("note longer than 100 characters");
    const int company = f[7].toInt(&ok);
    if (!ok || company < 1 || company > 255)
        return QStringLiteral("company is no number from 1 to 255: ") + f[7];
    return {};
}

} // namespace

caller_import_outcome import_caller_calls(connection& conn, QIODevice& csv)
{
    caller_import_outcome out;
    std::vector<QVariantList> rows;
    int number = 0;
    while (!csv.atEnd()) {
        QString line = QString::fromUtf8(csv.readLine());
        ++number;
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (number == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList f;
        QString why = split_csv(line, f) ? refusal(f) : QStringLiteral("a quote left open");
        if (!why.isEmpty()) {
            out.line = number;
            out.error = why;
            return out;
        }
        const qint64 seconds = f[5].toLongLong();
        rows.push_back({f[0], f[1], f[2], f[3], f[4], QString(), seconds, seconds / 60, seconds % 60, f[6], f[7].toInt()});
    }
    transaction tx(conn);
    statement insert = conn.prepare(
        QStringLiteral("INSERT INTO telephone (khat, date, time, tel, situation, person, delay, delay_minute, delay_second, "
                       "attach, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariantList& r : rows)
        insert.exec(r);
    tx.commit();
    out.ok = true;
    out.rows = int(rows.size());
    return out;
}

} // namespace kavon
