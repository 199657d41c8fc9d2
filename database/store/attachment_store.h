#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/declared_store.h"

namespace kavon {
class connection;
}

namespace kavon::store {

struct register_decl;
struct declared_record;

// A numbered document as its screen loaded it: the register that writes it
// and the record loaded. A change of the document's pages, files, voice or
// note compares its row inside the change's transaction, under the
// register's locks, as a save of the register compares it (its lines are
// left to the owner's own check): when the document at the number is gone
// or is another one (a delete or a move renumbered the documents
// meanwhile), the change is refused with texts::changed_meanwhile and
// nothing is written.
struct loaded_document {
    std::shared_ptr<const register_decl> reg{};
    std::shared_ptr<const declared_record> record{};
    bool set() const { return reg && record; }
};

// The rows one document (or person) owns in a shared attachment store: the
// store's table, the company, the kind code (`no_sanad`) and the document's
// number (`sanad`). Page sets live in `pictures`, attached files in
// `data_public`; which kind code a document kind owns is declared in the
// document-kind registry.
// An owner named by a text code instead (items, kind 40 in `pictures`) sets
// `code`: its rows are then keyed by the `number` column.
// A user's own rows (personal files, kind 99 in `data_public` with number 0)
// set `user`: they are further keyed by the `carbar` column, which holds the
// user's trimmed name. Only `data_public` has that column.
struct attachment_owner {
    short company = 0;
    int kind = 0;
    qint64 number = 0;
    QString code{};
    QString user{};
    // The numbering scopes of the owning document (the company included):
    // a change of its pages or files takes them first, in the order every
    // write against the document takes them.
    std::vector<scope_lock> scope_locks{};
    // The numbered document owning the rows, as its screen loaded it; every
    // change of the rows is checked against it first. Unset: no document is
    // compared (a person, an item, a user's own files, an upgrade's move).
    loaded_document document{};
    bool keyed_by_code() const { return !code.isEmpty(); }
    bool keyed_by_user() const { return !user.trimmed().isEmpty(); }
    // Whether the owner names rows at all (a new document, number 0 and no
    // code or user, owns none yet).
    bool named() const { return number != 0 || keyed_by_code() || keyed_by_user(); }
};

// What came of a change of an owner's rows: written, refused because
// another document (or none) now stands at the loaded document's number
// (texts::changed_meanwhile), or refused for another reason (the register's
// own refusal, the caller's check). A screen branches on it, never on the
// refusal's words.
enum class write_refusal { none, changed_meanwhile, refused };

// Inside a change's transaction, before anything is written: why the
// owner's rows may not change because its document is no longer the one
// loaded (texts::changed_meanwhile, or the register's own refusal); empty
// when it still is, or when the owner carries no loaded document. Takes the
// document register's locks, which the change keeps until it ends. `why`
// (when given) receives what the refusal was.
QString loaded_document_refusal(connection& conn, const attachment_owner& owner, write_refusal* why = nullptr);

// Moves every row of `from` to the number `to` (rows already under `to`
// are removed first, so a number never inherits another owner's rows) and
// removes an owner's rows. Inside the caller's transaction.
void move_attachments(connection& conn, const QString& table, const attachment_owner& from, qint64 to);
void move_attachments(connection& conn, const QString& table, const attachment_owner& from, const QString& to);
void remove_attachments(connection& conn, const QString& table, const attachment_owner& owner);

// A check a page change runs inside its transaction once the owner is
// locked, on the store's connection (the document still there and not
// final ...); a non-empty text refuses the change and nothing is written.
using page_check = std::function<QString(connection&)>;

// The pages of one owner in `pictures`, numbered 1 to n without gaps. Each
// change is one transaction; a new page takes the largest number plus one
// under a lock on the owner.
class page_store {
public:
    page_store(connection& conn, attachment_owner owner) : conn_(conn), owner_(owner) {}

    int count() const;
    // The page numbers that exist, ascending.
    QVector<int> pages() const;
    // The bytes of one page; nullopt when there is no such row.
    std::optional<QByteArray> page(int radif) const;

    // Stores the image as a new last page; its number.
    int add(const QByteArray& image);
    // Writes over page `radif`; when it does not exist the image becomes a
    // new page 1 (an owner without pages) or a new last page. Its number.
    int replace(int radif, const QByteArray& image);
    // Deletes page `radif` and moves every later page one number down.
    void remove(int radif);
    // The same three changes, each refused (the text returned, nothing
    // written) when `check` refuses inside the transaction; empty: done, and
    // `page` (when given) holds the number of the page stored. An unset
    // check refuses nothing.
    QString add(const QByteArray& image, const page_check& check, int* page = nullptr);
    QString replace(int radif, const QByteArray& image, const page_check& check, int* page = nullptr);
    QString remove(int radif, const page_check& check);
    // Writes page `radif` whether or not it exists (signature samples);
    // an empty image removes it. Inside the caller's transaction or its own.
    void put(int radif, const QByteArray& image);

    const attachment_owner& owner() const { return owner_; }
    // The document as its screen holds it now (a mark written since the
    // pages were read): the next changes compare it.
    void carry(loaded_document document) { owner_.document = std::move(document); }
    // What came of the last checked change (add, replace or remove with a
    // check).
    write_refusal last_refusal() const { return refusal_; }

private:
    void lock();
    QString checked(const page_check& check);
    int add_locked(const QByteArray& image);
    connection& conn_;
    attachment_owner owner_;
    write_refusal refusal_ = write_refusal::none;
};

// Where a page list read afresh starts.
enum class page_start {
    first,      // the first page that exists
    page_one,   // page 1 only: without a page 1 (or with an empty one) none is
                // shown, and next goes to the first page that exists
};

// Walks an owner's pages holding at most the shown page's bytes; next and
// previous step over the pages that exist, so a gap never hides a page.
// The pages may also come from elsewhere (held in memory): a list of the
// page numbers and a reader of one page.
class page_cursor {
public:
    using page_list = std::function<QVector<int>()>;
    using page_reader = std::function<std::optional<QByteArray>(int radif)>;

    explicit page_cursor(page_store& store);
    page_cursor(page_list list, page_reader read);

    // Reads the page list and shows where `start` says (none when there is
    // no page).
    void reload(page_start start = page_start::first);
    // From none shown (pages there), next shows the first page.
    bool next();
    bool previous();
    // Shows page `radif` (after a save); false when it does not exist.
    bool go_to(int radif);

    // The number of the page shown; 0 when none is shown.
    int current() const { return current_ >= 0 ? pages_.value(current_) : 0; }
    int count() const { return int(pages_.size()); }
    const QByteArray& image() const { return image_; }
    // "1 از 2" (the place among the pages that exist); empty when none is
    // shown.
    QString position_text() const;
    // Pages whose bytes are held now (0 or 1).
    int held_pages() const { return image_.isEmpty() ? 0 : 1; }

private:
    void show(int index);
    page_list list_;
    page_reader read_;
    QVector<int> pages_;
    int current_ = -1;
    QByteArray image_;
};

// One attached file of an owner in `data_public`.
struct attached_file {
    int radif = 0;
    QString path;      // where the file was when it was attached
    QString attach;    // its description
    bool has_data = false;   // a content is stored (a file of no bytes too)
};

// A file to store, its bytes already read.
struct file_entry {
    int radif = 0;
    QString path;
    QString attach;
    QByteArray data;
};

// Rows of another table that name an owner's files by their numbers (the
// per-file rows of referral lines): they stay with their file whenever the
// files are renumbered, and go when their file is removed. Keyed by the
// owner's company and number, the companion's own kind code and `radif`.
struct file_companion {
    QString table;
    QString number_column;   // the owner's number
    QString kind_column;     // the companion's kind code column
    QVariant kind;           // its kind code
};

// A check a write runs inside its transaction once the owner is locked (the
// document still changeable: not final, no answered line ...); a non-empty
// text refuses the write and nothing is written.
using write_check = std::function<QString()>;

// The files of one owner in `data_public`, one per grid row (`radif` the
// row from 0).
class file_store {
public:
    file_store(connection& conn, attachment_owner owner) : conn_(conn), owner_(owner) {}

    // The owner's files in `radif` order; with `renumber`, stored numbers
    // with gaps are first closed up to 0, 1, 2 ... (one transaction, the
    // companions' rows moved with their files).
    std::vector<attached_file> files(bool renumber = false);
    // The stored bytes of row `radif`; nullopt when the row is missing, a
    // null array when it holds no content, an empty (not null) one for a
    // file of no bytes.
    std::optional<QByteArray> data(int radif) const;
    std::optional<attached_file> file(int radif) const;

    // Stores (or replaces) the file of row `radif`, one transaction.
    void put(int radif, const QString& path, const QString& attach, const QByteArray& data);
    // Deletes row `radif` and moves every later row one number down, in one
    // transaction; the companions' rows of the file go and the later ones
    // move down with their files.
    void remove(int radif);
    // Replaces the owner's whole list by `entries` in one transaction: either
    // every entry is stored or the old list stays as it was. The bytes are
    // read by the caller before, so no file is read while the lock is held.
    void replace_all(const std::vector<file_entry>& entries);
    // The same three writes, each refused (the text returned, nothing
    // written) when `check` refuses inside the transaction; empty: written.
    QString put(int radif, const QString& path, const QString& attach, const QByteArray& data, const write_check& check);
    QString remove(int radif, const write_check& check);
    QString replace_all(const std::vector<file_entry>& entries, const write_check& check);
    // Empties the stored bytes of row `radif` (no content stored any more);
    // the row, its number and its description stay (and so do the
    // companions' rows). Refused as above; a missing row is left missing.
    QString clear_data(int radif, const write_check& check);

    // Rows of another table that move with the files (none by default).
    // Only owners keyed by their number have companions.
    void add_companion(file_companion companion) { companions_.push_back(std::move(companion)); }
    const std::vector<file_companion>& companions() const { return companions_; }

    const attachment_owner& owner() const { return owner_; }
    // As page_store::carry.
    void carry(loaded_document document) { owner_.document = std::move(document); }
    // What came of the last checked write (as page_store::last_refusal).
    write_refusal last_refusal() const { return refusal_; }

private:
    void lock();
    // The owner locked and its document compared, then `check`: a refusal.
    QString checked(const write_check& check);
    void insert(const file_entry& entry);
    // Moves the companions' rows of file `from` to number `to`.
    void move_companions(int from, int to);
    connection& conn_;
    attachment_owner owner_;
    std::vector<file_companion> companions_;
    write_refusal refusal_ = write_refusal::none;
};

} // namespace kavon::store
