#include "admin/company_collections.h"

#include <QSet>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/store/declared_store.h"

namespace kavon::companies {

namespace {

using store::declared_row;
using store::declared_store;
using store::save_outcome;

const QString serial_column = QStringLiteral("serial");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool same_name(const QString& a, const QString& b)
{
    return same_text(a, b);
}

bool has_storable_member(const company_collection& c)
{
    for (const collection_member& m : c.members)
        if (m.company != 0 && !m.name.trimmed().isEmpty())
            return true;
    return false;
}

// What keeps a collection from being written at all.
std::optional<collection_outcome> unwritable(const company_collection& c)
{
    if (c.name.trimmed().isEmpty())
        return collection_outcome::name_missing;
    if (!has_storable_member(c))
        return collection_outcome::no_member;
    return std::nullopt;
}

// One collection is several rows of one code, one per member line; the
// store reads and compares the texts every line repeats (the name telling
// one collection from another), and numbers, locks and logs the writes.
declared_store collection_store(connection& conn, const log_actor& actor)
{
    declared_store s(conn, QStringLiteral("company_collection"), {serial_column});
    s.set_columns({serial_column, QStringLiteral("name"), QStringLiteral("attach")})
        .set_identity({QStringLiteral("name")})
        .set_log(actor, collection_texts::save_log_text, collection_texts::delete_log_text);
    return s;
}

declared_row head_of(const company_collection& c)
{
    return {{serial_column, c.serial}, {QStringLiteral("name"), c.name}, {QStringLiteral("attach"), c.attach}};
}

collection_outcome outcome_of(const save_outcome& out)
{
    switch (out.what) {
    case save_outcome::kind::done: return collection_outcome::done;
    case save_outcome::kind::vanished: return collection_outcome::vanished;
    case save_outcome::kind::changed: return collection_outcome::changed;
    case save_outcome::kind::refused: break;
    }
    return collection_outcome::name_taken;
}

} // namespace

std::optional<company_collection> company_collections::read(int serial, bool with_names)
{
    const auto rows = conn_.rows(
        QStringLiteral("SELECT c.name, c.attach, c.company, %1 FROM company_collection c%2 WHERE c.serial = ? "
                       "ORDER BY c.radif, c.company")
            .arg(with_names ? QStringLiteral("s.name") : QStringLiteral("NULL"),
                 with_names ? QStringLiteral(" LEFT JOIN company s ON s.serial = c.company") : QString()),
        {serial});
    if (rows.empty())
        return std::nullopt;
    company_collection c;
    c.serial = serial;
    c.name = text(rows.front()[0]).trimmed();
    c.attach = text(rows.front()[1]).trimmed();
    for (const QVariantList& r : rows)
        c.members.push_back({short(r[2].toInt()), text(r[3]).trimmed()});
    return c;
}

std::optional<company_collection> company_collections::load(int serial)
{
    return read(serial, true);
}

std::optional<collection_outcome> company_collections::lock_loaded(const company_collection& loaded)
{
    // The store has compared the texts; the member codes, line by line,
    // are the rest of what was loaded.
    const std::optional<company_collection> stored = read(loaded.serial, false);
    if (!stored || stored->members.size() != loaded.members.size())
        return collection_outcome::changed;
    for (size_t i = 0; i < loaded.members.size(); ++i)
        if (stored->members[i].company != loaded.members[i].company)
            return collection_outcome::changed;
    return std::nullopt;
}

bool company_collections::name_taken(const QString& name, int except_serial)
{
    for (const QVariantList& r : conn_.rows(QStringLiteral("SELECT DISTINCT serial, name FROM company_collection")))
        if (r[0].toInt() != except_serial && same_name(text(r[1]), name))
            return true;
    return false;
}

void company_collections::insert_rows(int serial, const company_collection& collection)
{
    QSet<int> companies;
    for (const QVariantList& r : conn_.rows(QStringLiteral("SELECT serial FROM company")))
        companies.insert(r[0].toInt());
    statement insert = conn_.prepare(
        QStringLiteral("INSERT INTO company_collection (serial, radif, company, name, attach) VALUES (?, ?, ?, ?, ?)"));
    for (size_t line = 0; line < collection.members.size(); ++line) {
        const collection_member& m = collection.members[line];
        // A line without a code or a name is not stored; its position is
        // skipped, so the stored lines keep their places in the grid.
        if (m.company == 0 || m.name.trimmed().isEmpty() || !companies.contains(m.company))
            continue;
        insert.exec({serial, qint64(line), m.company, collection.name.trimmed(), collection.attach.trimmed()});
    }
}

collection_result company_collections::create(const company_collection& collection, const log_actor& actor)
{
    collection_result result;
    if (const auto why = unwritable(collection)) {
        result.outcome = *why;
        return result;
    }
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (name_taken(collection.name))
            return save_outcome::refused(collection_texts::name_taken_1);
        return std::nullopt;
    };
    // The member lines are the collection's rows, under the code the store
    // numbered.
    steps.write = [&](const declared_row& row) { insert_rows(row.value(serial_column).toInt(), collection); };
    declared_row head = head_of(collection);
    head.remove(serial_column);
    const save_outcome out = collection_store(conn_, actor).insert(head, {serial_column}, steps);
    result.outcome = outcome_of(out);
    if (out.ok())
        result.serial = out.key.toInt();
    return result;
}

collection_result company_collections::update(const company_collection& collection,
                                              const company_collection& loaded, const log_actor& actor)
{
    collection_result result;
    result.serial = loaded.serial;
    if (const auto why = unwritable(collection)) {
        result.outcome = *why;
        return result;
    }
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (const auto why = lock_loaded(loaded))
            return save_outcome::changed();
        if (name_taken(collection.name, loaded.serial))
            return save_outcome::refused(collection_texts::name_taken_1);
        return std::nullopt;
    };
    // The lines are rewritten whole: this screen owns every column of them.
    steps.write = [&](const declared_row&) {
        conn_.exec(QStringLiteral("DELETE FROM company_collection WHERE serial = ?"), {loaded.serial});
        insert_rows(loaded.serial, collection);
    };
    result.outcome = outcome_of(collection_store(conn_, actor).update(head_of(collection), head_of(loaded), steps));
    return result;
}

collection_result company_collections::remove(const company_collection& loaded, const log_actor& actor)
{
    collection_result result;
    result.serial = loaded.serial;
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (lock_loaded(loaded))
            return save_outcome::changed();
        return std::nullopt;
    };
    // Later codes move down by one, through negative numbers, so no code is
    // ever held twice midway.
    result.outcome = outcome_of(collection_store(conn_, actor).remove(head_of(loaded), true, steps));
    return result;
}

} // namespace kavon::companies
