#include "database/sqlite_extras.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QVariant>
#include <sqlite3.h>

#include "database/db_error.h"

namespace kavon {

namespace {

// UTF-8 text of a compared value, decoded into a buffer on the stack (names
// are short; a longer text spills to the heap). UTF-8 never yields more
// UTF-16 units than it has bytes.
using utf16_buffer = QVarLengthArray<QChar, 256>;

QStringView decode(utf16_buffer& buffer, const void* data, int length)
{
    buffer.resize(length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(buffer.data(), QByteArrayView(static_cast<const char*>(data), length));
    return QStringView(buffer.data(), end - buffer.data());
}

int persian_compare(void* context, int len_a, const void* a, int len_b, const void* b)
{
    const auto* collator = static_cast<QCollator*>(context);
    utf16_buffer left_buffer;
    utf16_buffer right_buffer;
    return collator->compare(decode(left_buffer, a, len_a), decode(right_buffer, b, len_b));
}

void destroy_collator(void* context) { delete static_cast<QCollator*>(context); }

} // namespace

QCollator persian_collator()
{
    return QCollator(QLocale(QLocale::Persian, QLocale::Iran));
}

void install_sqlite_extras(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw db_error(-4, QStringLiteral("connection"), QStringLiteral("unexpected SQLite driver handle"));
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    auto* collator = new QCollator(persian_collator());
    const int rc = sqlite3_create_collation_v2(raw, "persian", SQLITE_UTF8, collator,
                                               persian_compare, destroy_collator);
    if (rc != SQLITE_OK) {
        delete collator;
        throw db_error(rc, QStringLiteral("connection"), QStringLiteral("cannot register the Persian collation"));
    }
}

} // namespace kavon
