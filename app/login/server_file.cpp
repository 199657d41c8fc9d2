/*
 * Turns the text of a small settings file into a server_file: read_server_file loads the head,
 * parse_server_file cuts it into lines, and split_five breaks the first two into entries. The
 * time-out stays text until timeout_seconds is called. A file that cannot be opened gives a
 * default server_file, with present false.
 */
#include "app/login/server_file.h"

#include <QFile>

#include "database/connection.h"
#include "database/whole_file.h"

namespace kavon {

QStringList split_five(const QString& line)
{
    QStringList out;
    QString rest = line;
    for (int i = 0; i < 5; ++i) {
        QString entry;
        const int semi = rest.indexOf(u';');
        if (i == 4 || semi < 0) {
            entry = rest;
            rest.clear();
        } else {
            entry = rest.left(semi);
            rest = rest.mid(semi + 1);
        }
        // A blank entry is dropped but still uses up one of the five turns: "a;;b" gives a and b
        // after three.
        if (!entry.trimmed().isEmpty())
            out << entry.trimmed();
        if (rest.isEmpty() && semi < 0)
            break;
    }
    return out;
}

int server_file::timeout_seconds() const
{
    const QString text = timeout_text.trimmed();
    if (text.isEmpty())
        return 0;
    qint64 seconds = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;   // not a number (a sign included): the defaults
        // Growth stops once the bound is passed, so a long run of digits cannot overflow, while
        // later characters are still checked.
        if (seconds <= max_timeout_seconds)
            seconds = seconds * 10 + (c.unicode() - u'0');
    }
    // 0 asks to wait without limit; every wait is bounded.
    if (seconds == 0 || seconds > max_timeout_seconds)
        return max_timeout_seconds;
    return int(seconds);
}

server_file parse_server_file(const QString& text)
{
    server_file f;
    f.present = true;
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // Padding lets the fixed indexes 0 to 2 work on a shorter text.
    while (lines.size() < 3)
        lines << QString();
    f.servers = split_five(lines.at(0));
    for (const QString& y : split_five(lines.at(1)))
        if (y.size() == 4)
            f.years << y;
    f.year_list_line = lines.at(1);
    f.timeout_text = lines.at(2);
    return f;
}

server_file read_server_file(const QString& path)
{
    QFile file;
    if (!open_outside_file(file, path))
        return {};
    // Only three short lines are read: the head of the file is enough.
    QByteArray head = file.read(max_server_file_bytes);
    // When more of the file remains, the cut may fall inside a line, so the unfinished tail is
    // dropped.
    const int last_line = head.lastIndexOf('\n');
    if (file.bytesAvailable() > 0 && last_line >= 0)
        head.truncate(last_line);
    return parse_server_file(QString::fromUtf8(head));
}

} // namespace kavon
