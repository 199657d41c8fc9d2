#include "database/sqlite_extras.h"
#include "database/sqlite_calls.h"
#include "database/dialect_extra_rows.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QVariant>
#include <cstring>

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

// The Arabic kaf (U+0643) and yeh (U+064A, U+0649) as their Persian forms
// (U+06A9, U+06CC), as same_text_key takes them. Each of these letters is
// two bytes of UTF-8 in either form, so the text is mended in place; a text
// without them is given back as it came.
void fold_letters(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (lite::sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        lite::sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto* text = lite::sqlite3_value_text(argv[0]);
    const int length = lite::sqlite3_value_bytes(argv[0]);
    int first = -1;
    for (int i = 0; i + 1 < length; ++i)
        if (text[i] == 0xD9 && (text[i + 1] == 0x83 || text[i + 1] == 0x8A || text[i + 1] == 0x89)) {
            first = i;
            break;
        }
    if (first < 0) {
        lite::sqlite3_result_value(context, argv[0]);
        return;
    }
    auto* out = static_cast<unsigned char*>(lite::sqlite3_malloc(length + 1));
    if (!out) {
        lite::sqlite3_result_error_nomem(context);
        return;
    }
    memcpy(out, text, size_t(length) + 1);
    for (int i = first; i + 1 < length; ++i) {
        if (out[i] != 0xD9)
            continue;
        if (out[i + 1] == 0x83) {
            out[i] = 0xDA;
            out[i + 1] = 0xA9;
        } else if (out[i + 1] == 0x8A || out[i + 1] == 0x89) {
            out[i] = 0xDB;
            out[i + 1] = 0x8C;
        }
        ++i;
    }
    lite::sqlite3_result_text(context, reinterpret_cast<const char*>(out), length, lite::library().sqlite3_free);
}

// kavon_listed(lease, first, second): how often the program holds the
// pair (held_keys_lease); 0 for a lease that lends nothing. The keys are
// looked for once a statement.
struct asked_keys {
    qint64 id;
    const held_keys* keys;
};

void listed_count(sqlite3_context* context, int, sqlite3_value** argv)
{
    const qint64 id = lite::sqlite3_value_int64(argv[0]);
    auto* asked = static_cast<asked_keys*>(lite::sqlite3_get_auxdata(context, 0));
    if (!asked || asked->id != id) {
        asked = new asked_keys{id, leased_keys(id)};
        lite::sqlite3_set_auxdata(context, 0, asked, [](void* p) { delete static_cast<asked_keys*>(p); });
        // SQLite may have let it go at once.
        asked = static_cast<asked_keys*>(lite::sqlite3_get_auxdata(context, 0));
    }
    const held_keys* keys = asked ? asked->keys : leased_keys(id);
    if (!keys || lite::sqlite3_value_type(argv[1]) == SQLITE_NULL || lite::sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        lite::sqlite3_result_int(context, 0);
        return;
    }
    const auto* first = reinterpret_cast<const char*>(lite::sqlite3_value_text(argv[1]));
    const int first_length = lite::sqlite3_value_bytes(argv[1]);
    const auto* second = reinterpret_cast<const char*>(lite::sqlite3_value_text(argv[2]));
    const int second_length = lite::sqlite3_value_bytes(argv[2]);
    lite::sqlite3_result_int(context, keys->count(std::string_view(first, size_t(first_length)),
                                            std::string_view(second, size_t(second_length))));
}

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
    const int rc = lite::sqlite3_create_collation_v2(raw, "persian", SQLITE_UTF8, collator,
                                               persian_compare, destroy_collator);
    if (rc != SQLITE_OK) {
        delete collator;
        throw db_error(rc, QStringLiteral("connection"), QStringLiteral("cannot register the Persian collation"));
    }
    const int fold_rc = lite::sqlite3_create_function_v2(raw, "kavon_fold", 1,
                                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                   fold_letters, nullptr, nullptr, nullptr);
    if (fold_rc != SQLITE_OK)
        throw db_error(fold_rc, QStringLiteral("connection"), QStringLiteral("cannot register the letter folding"));
    const int listed_rc = lite::sqlite3_create_function_v2(raw, "kavon_listed", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                                     listed_count, nullptr, nullptr, nullptr);
    if (listed_rc != SQLITE_OK)
        throw db_error(listed_rc, QStringLiteral("connection"), QStringLiteral("cannot register the held keys"));
}

sqlite3* sqlite_handle(QSqlDatabase& db, const QString& what)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw db_error(-1, what, QStringLiteral("unexpected SQLite driver handle"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace kavon
