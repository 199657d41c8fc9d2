/*
 * Loads and saves the entries of one day for four screens that share the table monshi_rozaneh and
 * are told apart by no_sanad. load keeps the rows as read in stored, beside the lines made from
 * them for the grid. save turns the grid back into rows and replaces the whole day, provided the
 * table still holds what stored says. It therefore needs the day_entries that load returned, and
 * renews stored after a success so that the day can be saved again.
 */
#include "desk/day_book.h"

#include <QHash>
#include <algorithm>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/replace_rows.h"
#include "database/system_log.h"
#include "services/data/persian_date.h"

namespace kavon::desk {

namespace {

const QString day_table = QStringLiteral("monshi_rozaneh");

// The columns a day's row is read and written in: what the screen owns.
const QStringList& day_columns()
{
    // The order is relied on by position: load reads the person's code at index 5, and save lists
    // its values in this same order. A column added or moved here has to be followed in both.
    static const QStringList columns{QStringLiteral("person_name"), QStringLiteral("time"),   QStringLiteral("result"),
                                     QStringLiteral("projeh"),      QStringLiteral("attach"), QStringLiteral("person"),
                                     QStringLiteral("center"),      QStringLiteral("date_next")};
    return columns;
}

// Rows compared whatever order the engine returned them in.
std::vector<QStringList> comparable(const std::vector<QVariantList>& rows)
{
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows) {
        QStringList texts;
        // Values are compared as text because stored holds plain strings after a save, while a
        // fresh read holds the types the database returns.
        for (const QVariant& v : r)
            texts << v.toString();
        out.push_back(texts);
    }
    // Rows are read ordered by time alone, so two entries at 10:00 may come back in either order;
    // sorting whole rows makes both orders equal.
    std::sort(out.begin(), out.end());
    return out;
}

bool is_day(const QString& date)
{
    return date.size() == 10 && !is_empty_date_text(date) && date_text_problem(date).isEmpty();
}

} // namespace

const std::vector<day_book_kind>& day_book_kinds()
{
    // The list is not altered once built, so pointers from day_book_kind_of and the reference in
    // day_book_store stay valid. The number of a kind is written to no_sanad, and changing it
    // would part a screen from its stored days.
    static const std::vector<day_book_kind> kinds = {
        {QStringLiteral("monshi_rozaneh_in"), 1, QStringLiteral("فرم تماسهاي تلفني به شركت & منشي"),
         QStringLiteral("اشخاص حقيقي و حقوقي"), QStringLiteral(" منشي - تماسهاي تلفني به شركت در تاريخ "),
         QStringLiteral("monshi_rozaneh_in1.grd"), true, true},
        {QStringLiteral("monshi_rozaneh_out"), 2, QStringLiteral("فرم تماسهاي تلفني از شركت & منشي"),
         QStringLiteral("اشخاص حقيقي و حقوقي"), QStringLiteral(" منشي - تماسهاي تلفني از شركت در تاريخ "),
         QStringLiteral("monshi_rozaneh_out1.grd"), false, false},
        {QStringLiteral("monshi_gharar"), 3, QStringLiteral("فرم قرارهاي ملاقات & منشي"), QStringLiteral("شخص"),
         QStringLiteral(" منشي - قرار ملاقها در تاريخ "), QStringLiteral("monshi_gharar1.grd"), false, true},
        {QStringLiteral("monshi_hozor"), 4, QStringLiteral("فرم مراجعات حضوري & منشي"),
         QStringLiteral("اشخاص حقيقي و حقوقي"), QStringLiteral(" منشي - مراجعات حضوري در تاريخ "),
         QStringLiteral("monshi_hozor1.grd"), false, true},
    };
    return kinds;
}

const day_book_kind* day_book_kind_of(const QString& form)
{
    for (const day_book_kind& k : day_book_kinds())
        if (k.form == form)
            return &k;
    // A form name that matches none exactly, letter case included, gives null, which the caller
    // has to test for.
    return nullptr;
}

// The login is copied but the kind is held by reference, so it must outlive the store, as the
// entries of day_book_kinds do.
day_book_store::day_book_store(const store::login& who, const day_book_kind& kind) : who_(who), kind_(kind) {}

// load and the check in save both read through here, so the rows they compare have the same
// columns and conditions. The connection is a parameter so that the check can use the one it is
// handed.
std::vector<QVariantList> day_book_store::stored_rows(connection& conn, const QString& date) const
{
    store::declared_query q(conn, day_table);
    q.select(day_columns())
        .equal(QStringLiteral("company"), who_.company)
        .equal(QStringLiteral("no_sanad"), kind_.kind)
        .equal(QStringLiteral("date"), date)
        .order_by(QStringLiteral("time"));
    return q.rows().rows();
}

day_entries day_book_store::load(const QString& date) const
{
    day_entries day;
    day.date = date;
    day.stored = stored_rows(who_.db(), date);
    // Each person's code is gathered once, so a single query serves the whole day.
    QVariantList codes;
    for (const QVariantList& r : day.stored)
        if (const QString code = r.value(5).toString().trimmed(); !code.isEmpty() && !codes.contains(code))
            codes << code;
    struct person {
        QString name;
        QString kind;
    };
    QHash<QString, person> persons;
    if (!codes.isEmpty()) {
        store::declared_query q(who_.db(), QStringLiteral("file_person"));
        q.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
                  QStringLiteral("no_person")})
            .equal(QStringLiteral("company"), who_.company)
            .in_list(QStringLiteral("serial"), codes);
        const routines::record_set found = q.rows();
        // The parts are joined with fixed spaces: "A", "B" and an empty title give "A B " with a
        // space at the end, which save trims.
        for (const QVariantList& p : found.rows())
            persons.insert(p.value(0).toString().trimmed(),
                           {p.value(1).toString() + u' ' + p.value(2).toString() + u' ' + p.value(3).toString(),
                            p.value(4).toString()});
    }
    for (const QVariantList& r : day.stored) {
        day_line line{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                      r.value(4).toString(), r.value(5).toString(), {}};
        if (const QString code = line.code.trimmed(); !code.isEmpty()) {
            if (const auto p = persons.constFind(code); p != persons.constEnd()) {
                line.name = p->name;
                line.person_kind = p->kind;
            }
        }
        day.lines.push_back(line);
    }
    return day;
}

store::save_outcome day_book_store::save(day_entries& loaded, const std::vector<day_line>& grid)
{
    if (!who_.allowed(day_book_right))
        return store::save_outcome::refused(day_book_texts::no_right);
    if (!is_day(loaded.date))
        return store::save_outcome::refused(day_book_texts::pick_valid_date);
    std::vector<QVariantList> rows;
    for (const day_line& l : grid) {
        if (l.name.trimmed().isEmpty())
            continue;
        rows.push_back({l.name.trimmed(), l.time.trimmed(), l.subject.trimmed(), l.project.trimmed(),
                        l.description.trimmed(), l.code.trimmed(), QString(), empty_date_text});
    }
    store::row_set set;
    set.table = day_table;
    // Kind and date must match the conditions in stored_rows, or the check would look at other
    // rows than those replaced.
    set.scope = {{QStringLiteral("no_sanad"), kind_.kind}, {QStringLiteral("date"), loaded.date}};
    set.columns = day_columns();
    store::write_log log;
    log.amal = companies::log_words::update;
    log.text = kind_.log_text + loaded.date.trimmed();
    set.log = log;
    const std::vector<QStringList> as_loaded = comparable(loaded.stored);
    set.check = [&](connection& conn) -> std::optional<store::save_outcome> {
        // If three rows were loaded and another station has since added a fourth, the lists differ
        // and the save ends as changed.
        if (comparable(stored_rows(conn, loaded.date)) != as_loaded)
            return store::save_outcome::changed();
        return std::nullopt;
    };
    const store::save_outcome out = store::replace_rows(who_, set, rows);
    // Without this a second save would compare the table with the rows from before the first one
    // and report a change. After a failure the old rows stay.
    if (out.ok())
        loaded.stored = rows;
    return out;
}

} // namespace kavon::desk
