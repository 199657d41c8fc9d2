#include "app/login/server_file.h"

#include <QFile>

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
        if (!entry.trimmed().isEmpty())
            out << entry.trimmed();
        if (rest.isEmpty() && semi < 0)
            break;
    }
    return out;
}

int server_file::timeout_seconds() const
{
    bool ok = false;
    const int seconds = timeout_text.trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

server_file parse_server_file(const QString& text)
{
    server_file f;
    f.present = true;
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse_server_file(QString::fromUtf8(file.readAll()));
}

} // namespace kavon
