#pragma once
#include <QString>
#include <QStringView>

namespace kavon {

// The empty date as every date column stores it and every masked date box
// shows it: the mask of "yyyy/mm/dd" with no digit typed. Files and peers
// read these bytes; they never change.
inline const QString empty_date_text = QStringLiteral("    /  /  ");

// A date text with no digit typed: empty, blanks, the mask or an older,
// narrower form of it (its blanks trimmed, "/  /").
inline bool is_blank_date(QStringView text)
{
    for (const QChar ch : text)
        if (ch != u'/' && !ch.isSpace())
            return false;
    return true;
}

} // namespace kavon
