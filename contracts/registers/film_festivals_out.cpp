// Foreign festivals: one row per festival held abroad.
#include "contracts/registers/film_register_parts.h"

#include "database/empty_date.h"

namespace kavon::contracts::film_parts {

namespace {

// The columns no screen shows, written with their fixed values.
const std::pair<const char*, QVariant>& hidden_value(int i)
{
    // The table is built once, on the first call, and then shared. The types of the values matter:
    // the two money columns and radif hold 64-bit zeros, year holds the text "0", and the rest
    // hold empty texts. A column added here also needs hidden_count raised.
    static const std::pair<const char*, QVariant> values[] = {
        {"film", QString()},          {"gharar", QString()},     {"year", QStringLiteral("0")},
        {"hamayat_money", qint64(0)}, {"arsal_date", QString()}, {"arsal_copy", QString()},
        {"arsal_money", qint64(0)},   {"arsal_no", QString()},   {"radif", qint64(0)},
    };
    // The index is not checked, so callers must stay within 0 to hidden_count - 1, as the three
    // loops over it in this file do.
    return values[i];
}
// Must equal the number of rows in hidden_value(). A larger count reads past the table, and a
// smaller one leaves the last columns out of the register, the hook and the screen alike.
constexpr int hidden_count = 9;

} // namespace

// Declares the table side of the register: eleven columns that have boxes on the screen, plus the
// nine hidden ones, twenty in all. The serial is already in the list, so base_register() adds
// nothing to it.
store::register_decl festivals_out_register()
{
    QStringList columns{QStringLiteral("serial"),  QStringLiteral("jashn"),      QStringLiteral("country"),
                        QStringLiteral("city"),    QStringLiteral("date_begin"), QStringLiteral("date_end"),
                        QStringLiteral("no"),      QStringLiteral("mozoh"),      QStringLiteral("result"),
                        QStringLiteral("hamayat_no"), QStringLiteral("attach")};
    for (int i = 0; i < hidden_count; ++i)
        columns << QLatin1String(hidden_value(i).first);
    store::register_decl d = base_register(film_register::festivals_out, columns);
    // The third text is the name of the box the message belongs to. It has to match the name
    // text() makes for this column, "m" + "jashn".
    d.required = {{QStringLiteral("jashn"), film_register_texts::festival_missing, QStringLiteral("mjashn")}};
    // The hook overwrites the hidden columns whatever the record brought along, so a value that
    // reached the record another way does not survive it. It needs neither the store nor the other
    // record it is handed.
    d.hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
        for (int i = 0; i < hidden_count; ++i) {
            const auto& [column, value] = hidden_value(i);
            // arsal_date is the exception: it takes the empty date text and not the empty string
            // beside its name in the table, which here serves to list the column.
            record.row.set(QLatin1String(column),
                           QLatin1String(column) == QLatin1String("arsal_date") ? QVariant(empty_date_text) : value);
        }
    };
    return d;
}

// Declares the screen side. Each register column has either a box in the fields or a place in
// hook_columns, so a new column must be added to one of the two as well as to the register.
record::record_screen_declaration festivals_out_screen()
{
    record::record_screen_declaration d = base_screen(film_register::festivals_out);
    d.fields = {serial_box(),
                text(QStringLiteral("jashn"), QStringLiteral("نام جشنواره"), 30),
                date(QStringLiteral("date_begin"), QStringLiteral("تاريخ شروع")),
                date(QStringLiteral("date_end"), QStringLiteral("تاريخ پايان")),
                text(QStringLiteral("country"), QStringLiteral("كشور"), 30),
                text(QStringLiteral("no"), QStringLiteral("نوع جشنواره"), 30),
                text(QStringLiteral("city"), QStringLiteral("شهر"), 30),
                text(QStringLiteral("result"), QStringLiteral("نتيجه شركت"), 30),
                text(QStringLiteral("mozoh"), QStringLiteral("موضوع"), 30),
                text(QStringLiteral("hamayat_no"), QStringLiteral("نحوه حمايت"), 30),
                kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 100,
                           kit::field_kind::notes)};
    // These columns have no box; the register's prepare hook fills them. The names come from the
    // same table the hook loops over, which keeps the two in step.
    for (int i = 0; i < hidden_count; ++i)
        d.hook_columns << QLatin1String(hidden_value(i).first);
    d.list_headers = {QStringLiteral("سريال"), QStringLiteral("نام جشنواره"), QStringLiteral("تاريخ شروع"),
                      QStringLiteral("تاريخ خاتمه")};
    // Paired with the headers above by position, four of each. Moving or adding a column means
    // doing the same to its header.
    d.list_columns = {QStringLiteral("serial"), QStringLiteral("jashn"), QStringLiteral("date_begin"),
                      QStringLiteral("date_end")};
    // Every shown search box filters: texts that hold what is typed, the
    // two date ranges with their bounds included.
    d.search_filters = {
        serial_bounds(QStringLiteral("كد سريال از")),
        holds(QStringLiteral("mjashn1"), QStringLiteral("نام جشنواره"), QStringLiteral("jashn")),
        dates(QStringLiteral("mdate_begin1"), QStringLiteral("mdate_begin2"), QStringLiteral("SSCommand1"),
              QStringLiteral("تاريخ شروع از"), QStringLiteral("date_begin")),
        dates(QStringLiteral("mdate_end1"), QStringLiteral("mdate_end2"), QStringLiteral("SSCommand2"),
              QStringLiteral("تاريخ پايان از"), QStringLiteral("date_end")),
        holds(QStringLiteral("mcountry1"), QStringLiteral("كشور"), QStringLiteral("country")),
        holds(QStringLiteral("mcity1"), QStringLiteral("شهر"), QStringLiteral("city")),
        holds(QStringLiteral("mno1"), QStringLiteral("نوع جشنواره"), QStringLiteral("no")),
        holds(QStringLiteral("mresult1"), QStringLiteral("نتيجه شركت"), QStringLiteral("result")),
        holds(QStringLiteral("mmozoh1"), QStringLiteral("موضوع"), QStringLiteral("mozoh")),
        holds(QStringLiteral("mhamayat_no1"), QStringLiteral("نحوه حمايت"), QStringLiteral("hamayat_no")),
        holds(QStringLiteral("mattach1"), QStringLiteral("توضيحات"), QStringLiteral("attach")),
    };
    return d;
}

} // namespace kavon::contracts::film_parts
