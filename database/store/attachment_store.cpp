/*
 * Reads and writes the pages (`pictures`) and files (`data_public`) attached to an owner, each a
 * row numbered by radif within that owner. The helpers at the top turn an owner into a WHERE
 * clause, its matching values and a lock key, which both stores share. A checked write goes
 * through written_unless: in one transaction it confirms that the loaded document still stands,
 * takes the locks, asks the caller's check, then writes and commits. A refusal comes back as text,
 * empty meaning done, and its kind is kept in refusal_. page_cursor walks the pages through two
 * functions and holds one image at a time.
 */
#include "database/store/attachment_store.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"

namespace kavon::store {

namespace {

const QString pictures = QStringLiteral("pictures");
const QString data_public = QStringLiteral("data_public");

// The values for the placeholders of owner_where_of, in the same order: company, kind, key, then
// the user if there is one. The two functions must change together, or a value binds to the wrong
// column.
QVariantList owner_params(const attachment_owner& o)
{
    QVariantList p;
    if (o.keyed_by_code())
        p = {o.company, o.kind, o.code};
    else
        p = {o.company, o.kind, o.number};
    // Trimmed here, in lock_key and in insert alike, so a user name with stray blanks still finds
    // its own rows and the same lock.
    if (o.keyed_by_user())
        p << o.user.trimmed();
    return p;
}

// The column naming the owner: its number, or its code for owners keyed by
// a text code (items).
QString key_column(const attachment_owner& o)
{
    return o.keyed_by_code() ? QStringLiteral("number") : QStringLiteral("sanad");
}

// Callers append their own conditions after this text, so their extra values follow owner_params,
// while values of a SET go before them.
QString owner_where_of(const attachment_owner& o)
{
    QString where = QStringLiteral("company = ? AND no_sanad = ? AND %1 = ?").arg(key_column(o));
    if (o.keyed_by_user())
        where += QStringLiteral(" AND carbar = ?");
    return where;
}

// The table is part of the key, so the pages and the files of one owner lock separately. Company
// 1, kind 5, number 42 in `pictures` gives "pictures:1:5:42"; an owner keyed by user adds a colon
// and the user.
QString lock_key(const QString& table, const attachment_owner& o)
{
    QString key = QStringLiteral("%1:%2:%3:%4")
                      .arg(table)
                      .arg(o.company)
                      .arg(o.kind)
                      .arg(o.keyed_by_code() ? o.code : QString::number(o.number));
    if (o.keyed_by_user())
        key += u':' + o.user.trimmed();
    return key;
}

// Deletes the owner's row `radif` of the table.
void delete_row(connection& conn, const QString& table, const attachment_owner& o, int radif)
{
    QVariantList p = owner_params(o);
    p << radif;
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 AND radif = ?").arg(table, owner_where_of(o)), p);
}

// Moves the rows above `radif` down by one after that row was deleted: of 1, 2, 3, 4 without 2,
// the rows 3 and 4 become 2 and 3. Run before the delete, it would bring row 3 onto a number still
// in use.
void close_gap(connection& conn, const QString& table, const attachment_owner& o, int radif)
{
    const QString owner_where = owner_where_of(o);
    QVariantList p = owner_params(o);
    p << radif;
    conn.exec(QStringLiteral("UPDATE %1 SET radif = radif - 1 WHERE %2 AND radif > ?").arg(table, owner_where), p);
}

// The rows of a companion table that belong to the owner: company, the
// companion's kind code and the owner's number, in that order.
QString companion_where(const file_companion& c)
{
    return QStringLiteral("company = ? AND %1 = ? AND %2 = ?").arg(c.kind_column, c.number_column);
}

// `write` in one transaction, once `refusal` (run inside it, under the
// document's lock) found nothing to refuse; a refusal writes nothing and is
// returned.
template <class Refusal, class Write> QString written_unless(connection& conn, const Refusal& refusal, const Write& write)
{
    transaction tx(conn);
    // Returning here leaves the transaction uncommitted, and an exception from `write` likewise
    // never reaches the commit.
    if (const QString why = refusal(); !why.isEmpty())
        return why;
    write();
    tx.commit();
    return {};
}

} // namespace

QString loaded_document_refusal(connection& conn, const attachment_owner& owner, write_refusal* why)
{
    // Reset first, so the caller's variable does not keep the reason of an earlier write.
    if (why)
        *why = write_refusal::none;
    // An owner without a loaded document has nothing to compare and is not refused here.
    if (!owner.document.set())
        return {};
    login who;
    who.conn = &conn;
    who.company = owner.company;
    // The row as loaded tells the document apart; its lines may have
    // changed meanwhile (an answer on a referral line) without another
    // document standing at the number, and the owner's own check says what
    // they forbid.
    register_store documents(*owner.document.reg, who);
    const save_outcome held = documents.rows().hold(owner.document.record->row, {}, {});
    if (held.ok())
        return {};
    // A refusal that carries a message is passed on in its own words. Any other failure, a refusal
    // without a message included, is reported as the document having changed meanwhile.
    const bool own_words = held.what == save_outcome::kind::refused && !held.message.isEmpty();
    if (why)
        *why = own_words ? write_refusal::refused : write_refusal::changed_meanwhile;
    return own_words ? held.message : texts::changed_meanwhile;
}

namespace {

// The owner's attachments moved onto the owner whose `key` (stored in
// `column`) is `to`; what that owner held is dropped first.
template <class Key>
void move_onto(connection& conn, const QString& table, const attachment_owner& from, Key attachment_owner::*key,
               const Key& to, const char* column)
{
    // Without this test, moving an owner onto its own key would delete its rows as those of the
    // target.
    if (from.*key == to)
        return;
    attachment_owner target = from;
    target.*key = to;
    remove_attachments(conn, table, target);
    // The new key is bound first because SET stands before WHERE in the statement.
    QVariantList p{to};
    p += owner_params(from);
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, QLatin1String(column), owner_where_of(from)), p);
}

} // namespace

// `from` must be keyed by its number, since `sanad` is the column rewritten. No transaction is
// opened here, so dropping the target's rows and moving these are one unit only inside the
// caller's.
void move_attachments(connection& conn, const QString& table, const attachment_owner& from, qint64 to)
{
    move_onto(conn, table, from, &attachment_owner::number, to, "sanad");
}

void move_attachments(connection& conn, const QString& table, const attachment_owner& from, const QString& to)
{
    move_onto(conn, table, from, &attachment_owner::code, to, "number");
}

// Takes no lock and asks no check itself; replace_all calls it after both.
void remove_attachments(connection& conn, const QString& table, const attachment_owner& owner)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, owner_where_of(owner)), owner_params(owner));
}

// --- page_store ------------------------------------------------------------

void page_store::lock()
{
    // The owner's wider scopes come first, then its own key, in the same order as
    // file_store::lock.
    lock_scopes(conn_, owner_.scope_locks);
    conn_.sql().lock_scope(conn_, lock_key(pictures, owner_));
}

int page_store::count() const
{
    return conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE %1").arg(owner_where_of(owner_)), owner_params(owner_))
        .toInt();
}

QVector<int> page_store::pages() const
{
    QVector<int> out;
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT radif FROM pictures WHERE %1 ORDER BY radif").arg(owner_where_of(owner_)),
                             owner_params(owner_));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// nullopt means that no such page exists; a row with an empty picture gives an empty array.
std::optional<QByteArray> page_store::page(int radif) const
{
    QVariantList p = owner_params(owner_);
    p << radif;
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT picture FROM pictures WHERE %1 AND radif = ?").arg(owner_where_of(owner_)), p);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toByteArray();
}

QString page_store::checked(const page_check& check)
{
    // The document is tested first: if it no longer stands, the locks are not taken and the
    // caller's check is not asked. This call also sets refusal_, which the lines below set anew
    // once it passes.
    if (const QString refusal = loaded_document_refusal(conn_, owner_, &refusal_); !refusal.isEmpty())
        return refusal;
    lock();
    const QString refusal = check ? check(conn_) : QString();
    refusal_ = refusal.isEmpty() ? write_refusal::none : write_refusal::refused;
    return refusal;
}

// Must run after lock(), or two stations could read the same highest number and both use it. With
// no pages MAX is NULL, which converts to 0, so the first page gets 1; after pages 1, 2 and 5 the
// next is 6.
int page_store::add_locked(const QByteArray& image)
{
    const int radif = conn_.scalar(QStringLiteral("SELECT MAX(radif) FROM pictures WHERE %1").arg(owner_where_of(owner_)),
                                   owner_params(owner_))
                          .toInt()
                      + 1;
    QVariantList p = owner_params(owner_);
    p << radif << image;
    conn_.exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, %1, radif, picture) VALUES (?, ?, ?, ?, ?)").arg(key_column(owner_)),
               p);
    return radif;
}

int page_store::add(const QByteArray& image)
{
    // Stays 0 when the write is refused, which no added page can be confused with, since their
    // numbers start at 1.
    int page = 0;
    add(image, {}, &page);
    return page;
}

QString page_store::add(const QByteArray& image, const page_check& check, int* page)
{
    int radif = 0;
    const QString refusal = written_unless(conn_, [&] { return checked(check); }, [&] { radif = add_locked(image); });
    // `page` is written on success alone, and may be null when the number is not wanted.
    if (refusal.isEmpty() && page)
        *page = radif;
    return refusal;
}

int page_store::replace(int radif, const QByteArray& image)
{
    int page = 0;
    replace(radif, image, {}, &page);
    return page;
}

// Overwrites page `radif` in place, or appends the image when there is no such page: with pages 1
// and 2, replacing 7 stores page 3. That is why the number really used is handed back in `page`.
QString page_store::replace(int radif, const QByteArray& image, const page_check& check, int* page)
{
    int stored = 0;
    const QString refusal = written_unless(conn_, [&] { return checked(check); }, [&] {
        QVariantList p{image};
        p += owner_params(owner_);
        p << radif;
        const int changed =
            conn_.exec(QStringLiteral("UPDATE pictures SET picture = ? WHERE %1 AND radif = ?").arg(owner_where_of(owner_)), p)
                .numRowsAffected();
        stored = changed > 0 ? radif : add_locked(image);
    });
    if (refusal.isEmpty() && page)
        *page = stored;
    return refusal;
}

// Drops the refusal text; a caller that must know whether the page went uses the overload with a
// check.
void page_store::remove(int radif) { remove(radif, {}); }

QString page_store::remove(int radif, const page_check& check)
{
    return written_unless(conn_, [&] { return checked(check); }, [&] {
        delete_row(conn_, pictures, owner_, radif);
        close_gap(conn_, pictures, owner_, radif);
    });
}

// Stores the image at exactly the number given, replacing what was there. An empty image just
// deletes the row, and unlike remove() the pages above keep their numbers. A document that no
// longer stands ends the call without a word and without a write.
void page_store::put(int radif, const QByteArray& image)
{
    transaction tx(conn_);
    if (!loaded_document_refusal(conn_, owner_).isEmpty())
        return;
    QVariantList p = owner_params(owner_);
    p << radif;
    conn_.exec(QStringLiteral("DELETE FROM pictures WHERE %1 AND radif = ?").arg(owner_where_of(owner_)), p);
    if (!image.isEmpty()) {
        // The list already holds the owner's values and radif in the order of the INSERT's
        // columns, so the image is all it lacks.
        p << image;
        conn_.exec(
            QStringLiteral("INSERT INTO pictures (company, no_sanad, %1, radif, picture) VALUES (?, ?, ?, ?, ?)").arg(key_column(owner_)), p);
    }
    tx.commit();
}

// --- page_cursor -----------------------------------------------------------

page_cursor::page_cursor(page_store& store)
    : page_cursor([&store] { return store.pages(); }, [&store](int radif) { return store.page(radif); })
{
}

// The constructor above keeps a reference to its page_store in both functions, so that store must
// outlive the cursor.
page_cursor::page_cursor(page_list list, page_reader read) : list_(std::move(list)), read_(std::move(read)) {}

// `index` is a position in pages_, not a radif. Out of range it leaves no current page (-1) and an
// empty image; a page deleted since the list was read also gives an empty image, but stays
// current.
void page_cursor::show(int index)
{
    image_.clear();   // the page shown before is let go before the next is read
    current_ = index;
    if (index < 0 || index >= pages_.size()) {
        current_ = -1;
        return;
    }
    image_ = read_(pages_[index]).value_or(QByteArray());
}

void page_cursor::reload(page_start start)
{
    pages_ = list_();
    if (start == page_start::page_one) {
        // Shows page number 1 or nothing: a list starting at 2 shows no page, and an empty list
        // yields 0 here, with the same result. A page 1 without content is then unset as well.
        show(pages_.value(0) == 1 ? 0 : -1);
        if (image_.isEmpty())
            show(-1);
        return;
    }
    show(pages_.isEmpty() ? -1 : 0);
}

bool page_cursor::next()
{
    if (current_ + 1 >= pages_.size())
        return false;
    // From the state without a page (-1) this goes to the first one.
    show(current_ + 1);
    return true;
}

bool page_cursor::previous()
{
    // Covers both the first page and the state without one.
    if (current_ <= 0)
        return false;
    show(current_ - 1);
    return true;
}

bool page_cursor::go_to(int radif)
{
    pages_ = list_();
    const int index = int(pages_.indexOf(radif));
    if (index < 0) {
        // The page is gone, so the nearest position is kept: at index 2 of pages 1, 2, 3, once
        // page 3 is deleted, min(1, 2) shows index 1, page 2. The result is still false.
        show(pages_.isEmpty() ? -1 : std::min(int(pages_.size()) - 1, std::max(0, current_)));
        return false;
    }
    show(index);
    return true;
}

QString page_cursor::position_text() const
{
    if (pages_.isEmpty() || current_ < 0)
        return QString();
    // Counts positions, not radif: on the second of pages 2 and 5 it reads 2 of 2.
    return QStringLiteral("%1 از %2").arg(current_ + 1).arg(pages_.size());
}

// --- file_store ------------------------------------------------------------

namespace {
// 1 when a row holds a content (of any length, none included), 0 when its
// content is missing.
const QString stored_mark = QStringLiteral("CASE WHEN data IS NULL THEN 0 ELSE 1 END");
} // namespace

// Without `renumber`, or when the numbers have no gaps, this is a plain read with no transaction
// or lock. Otherwise the files are renumbered from 0 and returned with their new numbers.
std::vector<attached_file> file_store::files(bool renumber)
{
    const auto read = [this] {
        std::vector<attached_file> out;
        QSqlQuery q = conn_.exec(QStringLiteral("SELECT radif, path, attach, %2 FROM data_public WHERE %1 "
                                                "ORDER BY radif")
                                     .arg(owner_where_of(owner_), stored_mark),
                                 owner_params(owner_));
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1});
        return out;
    };
    // Files are counted from 0, unlike added pages: 0, 1, 2 is without gaps, while 0, 2, 5 is not.
    const auto gaps = [](const std::vector<attached_file>& files) {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].radif != int(i))
                return true;
        return false;
    };
    std::vector<attached_file> out = read();
    if (!renumber || !gaps(out))
        return out;
    transaction tx(conn_);
    // Another document at the number now: its files are not this one's to
    // renumber.
    if (!loaded_document_refusal(conn_, owner_).isEmpty())
        return out;
    lock();
    // Read again under the lock: another station may have closed the gaps
    // or changed the files meanwhile.
    out = read();
    // Ascending, each file moves down onto a number no other file holds.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].radif == int(i))
            continue;
        // For 0, 2, 5 the first file is skipped, 2 becomes 1, and then 5 becomes 2, which the step
        // before has freed.
        QVariantList p{int(i)};
        p += owner_params(owner_);
        p << out[i].radif;
        conn_.exec(QStringLiteral("UPDATE data_public SET radif = ? WHERE %1 AND radif = ?").arg(owner_where_of(owner_)), p);
        // Companion rows point at a file by its radif, so they must move in the same transaction
        // or they would describe another file.
        move_companions(out[i].radif, int(i));
        out[i].radif = int(i);
    }
    tx.commit();
    return out;
}

// Three answers must be told apart: nullopt for no such file, a null array for a row whose content
// is missing, and an empty but not null array for a file of no bytes.
std::optional<QByteArray> file_store::data(int radif) const
{
    QVariantList p = owner_params(owner_);
    p << radif;
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT data, %2 FROM data_public WHERE %1 AND radif = ?")
                                 .arg(owner_where_of(owner_), stored_mark),
                             p);
    if (!q.next())
        return std::nullopt;
    // A file of no bytes is an empty array, not a null one.
    if (q.value(1).toInt() != 1)
        return QByteArray();
    const QByteArray bytes = q.value(0).toByteArray();
    return bytes.isEmpty() ? QByteArray("", 0) : bytes;
}

std::optional<attached_file> file_store::file(int radif) const
{
    QVariantList p = owner_params(owner_);
    p << radif;
    QSqlQuery q = conn_.exec(
        QStringLiteral("SELECT radif, path, attach, %2 FROM data_public WHERE %1 AND radif = ?")
            .arg(owner_where_of(owner_), stored_mark),
        p);
    if (!q.next())
        return std::nullopt;
    return attached_file{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1};
}

// Works as page_store::checked does, except that the check is given no connection.
QString file_store::checked(const write_check& check)
{
    if (const QString refusal = loaded_document_refusal(conn_, owner_, &refusal_); !refusal.isEmpty())
        return refusal;
    lock();
    const QString refusal = check ? check() : QString();
    refusal_ = refusal.isEmpty() ? write_refusal::none : write_refusal::refused;
    return refusal;
}

void file_store::lock()
{
    lock_scopes(conn_, owner_.scope_locks);
    conn_.sql().lock_scope(conn_, lock_key(data_public, owner_));
}

// Expects the number to be free: put and replace_all delete the old rows first. The values follow
// the column list, so attach goes before path, and the user comes last, after the data.
void file_store::insert(const file_entry& entry)
{
    QVariantList p = owner_params(owner_);
    QString user_column, user_mark;
    if (owner_.keyed_by_user()) {
        p.removeLast();   // the user goes into its own column below
        user_column = QStringLiteral(", carbar");
        user_mark = QStringLiteral(", ?");
    }
    // A file of no bytes is stored as no bytes, never as a missing content.
    p << entry.radif << entry.attach.trimmed() << entry.path.trimmed()
      << (entry.data.isEmpty() ? QByteArray("", 0) : entry.data);
    if (owner_.keyed_by_user())
        p << owner_.user.trimmed();
    conn_.exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data%1) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?%2)")
                          .arg(user_column, user_mark),
                      p);
}

void file_store::put(int radif, const QString& path, const QString& attach, const QByteArray& data)
{
    put(radif, path, attach, data, {});
}

QString file_store::put(int radif, const QString& path, const QString& attach, const QByteArray& data,
                        const write_check& check)
{
    // Deleting and inserting under the same number leaves the other files and the companion rows
    // where they are.
    return written_unless(conn_, [&] { return checked(check); }, [&] {
        delete_row(conn_, data_public, owner_, radif);
        insert({radif, path, attach, data});
    });
}

void file_store::remove(int radif) { remove(radif, {}); }

// Takes the file out, closes the gap and does the same in each companion table, so both keep
// matching numbers: removing 1 of 0, 1, 2 turns 2 into 1 everywhere.
QString file_store::remove(int radif, const write_check& check)
{
    return written_unless(conn_, [&] { return checked(check); }, [&] {
        delete_row(conn_, data_public, owner_, radif);
        close_gap(conn_, data_public, owner_, radif);
        // Companion tables are keyed by the owner's number, which an owner keyed by code does not
        // use.
        for (const file_companion& c : owner_.keyed_by_code() ? std::vector<file_companion>() : companions_) {
            const QString where = companion_where(c);
            // One list serves both statements, as each ends in a single radif placeholder.
            const QVariantList keys{owner_.company, c.kind, owner_.number, radif};
            conn_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 AND radif = ?").arg(c.table, where), keys);
            conn_.exec(QStringLiteral("UPDATE %1 SET radif = radif - 1 WHERE %2 AND radif > ?").arg(c.table, where), keys);
        }
    });
}

void file_store::replace_all(const std::vector<file_entry>& entries) { replace_all(entries, {}); }

QString file_store::replace_all(const std::vector<file_entry>& entries, const write_check& check)
{
    return written_unless(conn_, [&] { return checked(check); }, [&] {
        // The entries bring their own numbers, which are stored as given; an empty list leaves the
        // owner without files.
        remove_attachments(conn_, data_public, owner_);
        for (const file_entry& entry : entries)
            insert(entry);
    });
}

// Empties the content but keeps the row with its name and number, so files() still lists it,
// marked as having nothing stored. A number without a row changes nothing and is not a refusal.
QString file_store::clear_data(int radif, const write_check& check)
{
    return written_unless(conn_, [&] { return checked(check); }, [&] {
        // Nothing stored any more (a file of no bytes is an empty content).
        QVariantList p{QVariant()};
        p += owner_params(owner_);
        p << radif;
        conn_.exec_binary(QStringLiteral("UPDATE data_public SET data = ? WHERE %1 AND radif = ?").arg(owner_where_of(owner_)), p);
    });
}

// Called by files() for each file that moves, in the same ascending order, so the target number
// has been freed here too.
void file_store::move_companions(int from, int to)
{
    if (owner_.keyed_by_code())
        return;
    for (const file_companion& c : companions_)
        conn_.exec(QStringLiteral("UPDATE %1 SET radif = ? WHERE %2 AND radif = ?").arg(c.table, companion_where(c)),
                   {to, owner_.company, c.kind, owner_.number, from});
}

} // namespace kavon::store
