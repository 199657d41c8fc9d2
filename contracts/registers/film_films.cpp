// The films register: one row per film with its crew and cast.
#include "contracts/registers/film_register_parts.h"

namespace kavon::contracts::film_parts {

namespace {

struct film_column {
    const char* column;
    const char* caption;        // on the entry tab
    const char* search_caption; // on the search tab; null: not searched
    int longest;
};

// In the rows of the entry tab, right to left.
const film_column film_columns[] = {
    {"film_name", "نام فيلم", "نام فيلم", 100},
    {"tahiyeh", "نام تهيه كننده", "نام تهيه كننده", 100},
    {"cargardan", "نام كارگردان", "نام كارگردان", 100},
    {"year_tolid", "سال توليد", "سال توليد", 100},
    {"no_film", "قطع", "قطع فيلم", 100},
    {"tahiyeh2", "نام تهيه كننده 2", nullptr, 100},
    {"ghalab", "قالب فيلم", "قالب فيلم", 100},
    {"time", "زمان", "زمان", 100},
    {"tahiyeh3", "نام تهيه كننده 3", nullptr, 100},
    {"writer", "نويسنده", "نويسنده", 100},
    {"filmbardar", "فيلمبردار", "فيلمبردار", 100},
    {"animator", "انيماتور", "انيماتور", 100},
    {"tadvin", "تدوين", "تدوين", 100},
    {"sound", "موسيقي", "موسيقي", 100},
    {"sada", "صدابردار", "صدابردار", 100},
    {"sada_ghozar", "صداگذار", "صداگذار", 100},
    {"d_filmbardar", "دستيار فيلمبردار", "دستيار فيلمبردار", 100},
    {"tolid", "مدير توليد", "مدير توليد", 100},
    {"photo", "عكاس", "عكاس", 100},
    {"sahneh", "منشي صحنه", "منشي صحنه", 100},
    {"d_cargardan", "دستيار كارگردان", "دستيار كارگردان", 100},
    {"tarh", "مجري طرح", "مجري طرح", 100},
    {"d_sada", "دستيار صدا بردار", "دستيار صدا بردار", 100},
    {"noor", "نور پرداز", "نور پرداز", 100},
    {"tadarok", "مدير تداركات", "مدير تداركات", 100},
    {"writer_sound", "نويسنده گفتار متن", "نويسنده گفتار متن", 100},
    {"speaker_sound", "گوينده گفتار متن", "گوينده گفتار متن", 100},
    {"actor", "بازيگران", "بازيگران", 1000},
    {"summery", "خلاصه فيلم", nullptr, 1000},
};

QStringList film_column_names()
{
    QStringList out;
    for (const film_column& c : film_columns)
        out << QLatin1String(c.column);
    return out;
}

} // namespace

store::register_decl films_register()
{
    store::register_decl d = base_register(film_register::films, film_column_names());
    d.required = {{QStringLiteral("film_name"), film_register_texts::film_missing, QStringLiteral("mfilm_name")}};
    return d;
}

record::record_screen_declaration films_screen()
{
    record::record_screen_declaration d = base_screen(film_register::films);
    // Rows of three, right to left: three columns of boxes side by side.
    const QStringList columns{QStringLiteral("films_1"), QStringLiteral("films_2"), QStringLiteral("films_3")};
    d.fields.push_back(serial_box().in_group(columns[0]));
    int at = 1;
    for (const film_column& c : film_columns) {
        const QString column = QLatin1String(c.column);
        kit::field_decl f = text(column, QString::fromUtf8(c.caption), c.longest);
        if (column == QLatin1String("summery"))
            f.kind = kit::field_kind::notes;
        d.fields.push_back(f.in_group(columns[at++ % 3]));
    }
    d.list_headers = {QStringLiteral("نويسنده"), QStringLiteral("كارگردان"), QStringLiteral("تهيه كننده"),
                      QStringLiteral("نام فيلم"), QStringLiteral("سريال")};
    d.list_columns = {QStringLiteral("writer"), QStringLiteral("cargardan"), QStringLiteral("tahiyeh"),
                      QStringLiteral("film_name"), QStringLiteral("serial")};
    d.search_filters.push_back(serial_bounds());
    // The text boxes find the values that end with the text typed; the
    // producer's box looks at the first producer alone.
    for (const film_column& c : film_columns)
        if (c.search_caption)
            d.search_filters.push_back(ends_with(QStringLiteral("m") + QLatin1String(c.column) + QStringLiteral("1"),
                                                 QString::fromUtf8(c.search_caption), QLatin1String(c.column)));
    return d;
}

} // namespace kavon::contracts::film_parts
