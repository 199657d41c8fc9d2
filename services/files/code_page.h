#pragma once
#include <QByteArray>
#include <QString>

namespace kavon {

// Text for files that outside programs read in the system's code page
// (Windows-1256): characters the code page lacks become "?".
QByteArray to_cp1256(const QString& text);
QString from_cp1256(const QByteArray& bytes);

} // namespace kavon
