#include "admin/company_collections.h"

#include <QSet>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/next_number.h"

namespace kavon::companies {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An empty text is stored as '', never as NULL.
QString not_null(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

bool same_name(const QString& a, const QString& b)
{
    return same_text(a, b);
}

// What identifies the stored state of a collection: its texts and member
// codes in line order (names of members are read from `company`).
bool same_stored(const company_collection& a, const company_collection& b)
{
    if (a.name.trimmed() != b.name.trimmed() || a.attach.trimmed() != b.attach.trimmed()
        || a.members.size() != b.members.size())
        return false;
    for (size_t i = 0; i < a.members.size(); ++i)
        if (a.members[i].company != b.members[i].company)
            return false;
    return true;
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

// A change refused inside its transaction: nothing was written, the lock
// is let go.
collection_result refused(transaction& tx, collection_result result, collection_outcome why)
{
    tx.commit();
    result.outcome = why;
    return result;
}

} // namespace

std::vector<collection_entry> company_collections::list()
{
    std::vector<collection_entry> out;
    for (const QVariantList& r :
         conn_.rows(QStringLiteral("SELECT DISTINCT serial, name FROM company_collection ORDER BY serial, name")))
        out.push_back({r[0].toInt(), text(r[1])});
    return out;
}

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
    next_number(conn_, QStringLiteral("company_collection"), QStringLiteral("serial"));
    const std::optional<company_collection> stored = read(loaded.serial, false);
    if (!stored || !same_name(stored->name, loaded.name))
        return collection_outcome::vanished;
    if (!same_stored(*stored, loaded))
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
        insert.exec({serial, qint64(line), m.company, collection.name.trimmed(), not_null(collection.attach.trimmed())});
    }
}

collection_result company_collections::create(const company_collection& collection, const log_actor& actor)
{
    collection_result result;
    if (const auto why = unwritable(collection)) {
        result.outcome = *why;
        return result;
    }
    transaction tx(conn_);
    const int serial = int(next_number(conn_, QStringLiteral("company_collection"), QStringLiteral("serial")));
    if (name_taken(collection.name))
        return refused(tx, result, collection_outcome::name_taken);
    insert_rows(serial, collection);
    write_log_row(conn_, actor, log_words::insert, collection_texts::save_log_text + QString::number(serial));
    tx.commit();
    result.serial = serial;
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
    transaction tx(conn_);
    if (const auto why = lock_loaded(loaded))
        return refused(tx, result, *why);
    if (name_taken(collection.name, loaded.serial))
        return refused(tx, result, collection_outcome::name_taken);
    conn_.exec(QStringLiteral("DELETE FROM company_collection WHERE serial = ?"), {loaded.serial});
    insert_rows(loaded.serial, collection);
    write_log_row(conn_, actor, log_words::update, collection_texts::save_log_text + QString::number(loaded.serial));
    tx.commit();
    return result;
}

collection_result company_collections::remove(const company_collection& loaded, const log_actor& actor)
{
    collection_result result;
    result.serial = loaded.serial;
    transaction tx(conn_);
    if (const auto why = lock_loaded(loaded))
        return refused(tx, result, *why);
    conn_.exec(QStringLiteral("DELETE FROM company_collection WHERE serial = ?"), {loaded.serial});
    // Later codes move down by one in two steps through negative numbers, so
    // no code is ever held twice midway.
    conn_.exec(QStringLiteral("UPDATE company_collection SET serial = -(serial - 1) WHERE serial > ?"), {loaded.serial});
    conn_.exec(QStringLiteral("UPDATE company_collection SET serial = -serial WHERE serial < 0"));
    write_log_row(conn_, actor, log_words::remove, collection_texts::delete_log_text + QString::number(loaded.serial));
    tx.commit();
    return result;
}

} // namespace kavon::companies
