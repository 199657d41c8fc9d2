// A page or file written for a numbered document while another station's
// delete renumbers the documents: station A shows document 5; the other
// station deletes document 3, so A's document becomes 4 and its neighbour
// takes 5; A then adds, replaces or deletes a page, stores or removes a
// file. The write waits for the delete, finds another document at its
// number and is refused with "changed meanwhile": nothing lands on the
// neighbour and A's document keeps what it had. Without the delete the same
// write lands on A's document, so the refusal is the race's alone. Every
// kind that keeps pages or files goes through the path its screen takes.
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/store/attachment_store.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/whole_file.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/misc_docs/misc_docs_register.h"
#include "secretariat/workflow/fax_files_rows.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/secretariat/letter_sec_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using secretariat::sender_kind;
using secretariat::letters::letter_edition;
using secretariat::letters::letter_kind;

namespace {

// Describes each kind of document by a race_kind, a set of functions that put a document, find the
// owners of its pages and files, and prepare a write. For each row the test puts six documents,
// notes what 5 and 6 hold, and prepares the write while 5 is still station A's. The write then
// runs on a second connection in its own thread, started while the main connection has a
// transaction open, with or without a delete in it. After the commit the stores are read again and
// compared with the notes. The operation names below serve both as row labels and as the values
// the writes branch on.
const QString page_add = QStringLiteral("page add");
const QString page_replace = QStringLiteral("page replace");
const QString page_delete = QStringLiteral("page delete");
const QString file_store_op = QStringLiteral("file store");
const QString file_remove = QStringLiteral("file remove");
const QStringList page_ops{page_add, page_replace, page_delete};
// The operations run for every kind; page_ops are added only for kinds that keep pages.
const QStringList file_ops{file_store_op, file_remove};

// Differs from the "page of N" bytes each document starts with, so a replaced page shows up when
// the holdings are compared.
QByteArray new_bytes() { return QByteArrayLiteral("written by station A"); }

// A's write at a station: the refusal it returned (empty: written).
using station_write = std::function<QString(connection& station)>;

// One kind of numbered document: how a document is put, where its pages
// and files are read, and A's write of document `number` as loaded now.
struct race_kind {
    // Points at a definition that must outlive this struct; the delete in the test uses it to know
    // which documents to renumber.
    const documents::document_kind* kind = nullptr;
    std::function<void(connection&, qint64 number)> put;
    // An empty result means that the kind keeps no pages, and callers then skip that part.
    std::function<std::optional<store::attachment_owner>(connection&, qint64 number)> pages;
    std::function<std::optional<store::attachment_owner>(connection&, qint64 number)> files;
    // Must be called before the delete, since it reads the document as it stands. The write it
    // returns carries that reading and takes its connection as an argument, because it runs at the
    // other station.
    std::function<station_write(connection&, qint64 number, const QString& op, const QString& file)> loaded_write;
};

const documents::document_kind& registry_kind(const char* name)
{
    // Returned by reference because race_kind keeps the address of the result.
    return documents::document_kinds::registry().kind(QLatin1String(name));
}

// A page or file change through the attachment stores, as the page panel
// and the file grid send it, with the screen's own check inside.
QString store_write(connection& station, const std::optional<store::attachment_owner>& pages,
                    const std::function<store::file_store(connection&)>& files, const QString& op, const QString& file,
                    const std::function<QString(connection&)>& check)
{
    const store::page_check page_check = [check](connection& c) { return check(c); };
    // The page operations dereference the owner without testing it, so they may be asked only of a
    // kind that has pages.
    if (op == page_add)
        return store::page_store(station, *pages).add(new_bytes(), page_check);
    // Page 1 is the one page put_documents gave the document.
    if (op == page_replace)
        return store::page_store(station, *pages).replace(1, new_bytes(), page_check);
    if (op == page_delete)
        return store::page_store(station, *pages).remove(1, page_check);
    // A file check takes no connection, unlike a page check, so the station is captured by
    // reference. That holds because the check is used before this function returns.
    const store::write_check file_check = [check, &station] { return check(station); };
    store::file_store stored = files(station);
    if (op == file_store_op) {
        QByteArray bytes;
        // The limit is 1,048,576 bytes, far above the ten bytes of the test's file. The
        // "unreadable" answer matches neither expected result, so a failed read fails the row
        // whether raced or alone.
        if (!read_bounded_file(file, 1 << 20, bytes))
            return QStringLiteral("unreadable");
        return stored.put(0, file, QStringLiteral("شرح"), bytes, file_check);
    }
    return stored.remove(0, file_check);
}

race_kind letter_of(letter_edition edition)
{
    race_kind k;
    k.kind = &registry_kind("letter_in");
    // Both editions start from the same stored letter; they differ only in the store that reads
    // and writes it.
    k.put = [](connection& conn, qint64 n) { test::put_letter(conn, 1, n); };
    k.pages = [edition](connection& conn, qint64 n) {
        return std::optional(test::edition_store(conn, edition, letter_kind::incoming)->pages(n).owner());
    };
    k.files = [edition](connection& conn, qint64 n) {
        return std::optional(test::edition_store(conn, edition, letter_kind::incoming)->files(n).owner());
    };
    // The edition is captured by value, as these functions are called long after letter_of has
    // returned.
    k.loaded_write = [edition](connection& conn, qint64 n, const QString& op, const QString& file) -> station_write {
        // The lambda has to return a write, so a missing letter ends the program; QVERIFY contains
        // a plain return and would not compile here.
        const auto shown = test::edition_store(conn, edition, letter_kind::incoming)->find(n);
        if (!shown)
            qFatal("letter %lld is missing", n);
        const secretariat::letters::loaded_letter loaded =
            test::edition_store(conn, edition, letter_kind::incoming)->loaded(*shown);
        return [edition, loaded, op, file](connection& station) {
            // Only the loaded letter comes from the first connection; the store is built anew over
            // the station's own.
            const auto st = test::edition_store(station, edition, letter_kind::incoming);
            // The letter store has its own calls for each change, so this kind does not pass
            // through store_write. The flag given to save_page is true for an added page and false
            // for a replaced one.
            store::save_outcome out;
            if (op == page_add || op == page_replace)
                out = st->save_page(loaded, new_bytes(), op == page_add, 1);
            else if (op == page_delete)
                out = st->delete_page(loaded, 1);
            else if (op == file_store_op)
                out = st->save_file(loaded, 0, file, QStringLiteral("شرح"));
            else
                out = st->delete_file(loaded, 0);
            return out.ok() ? QString() : out.message;
        };
    };
    return k;
}

// A register's record as its screen loads it.
store::loaded_document loaded_of(connection& conn, const std::shared_ptr<const store::register_decl>& reg, qint64 n)
{
    const std::optional<store::declared_record> record = store::register_store(*reg, test::store_login(conn)).load(n);
    if (!record)
        qFatal("document %lld is missing", n);
    // The record is copied into shared, constant storage, so the write can be copied and run in
    // another thread while reading the same unchanged record.
    return {reg, std::make_shared<const store::declared_record>(*record)};
}

race_kind contract()
{
    race_kind k;
    k.kind = &registry_kind("contract");
    k.put = [](connection& conn, qint64 n) {
        // The number also goes into the text fields, which makes the records differ: document 5
        // gets number C-5 and date 1403/01/05. The zero padding keeps the day at two digits.
        conn.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, person, mozoh, company) "
                                 "VALUES (?, ?, ?, 0, '', ?, 1)"),
                  {n, QStringLiteral("C-%1").arg(n), QStringLiteral("1403/01/%1").arg(n, 2, 10, QLatin1Char('0')),
                   QStringLiteral("قرارداد %1").arg(n)});
    };
    k.pages = [](connection&, qint64 n) { return std::optional(contracts::contract_pages(1, n, 0)); };
    k.files = [](connection&, qint64 n) { return std::optional(contracts::contract_files(1, n)); };
    k.loaded_write = [](connection& conn, qint64 n, const QString& op, const QString& file) -> station_write {
        const store::loaded_document loaded = loaded_of(conn, contracts::contract_register(), n);
        return [loaded, n, op, file](connection& station) {
            // The owner is addressed by the number as it was when loaded. Beside a delete, 5 has
            // become the neighbour's number, while the document set on the next line is still A's
            // record.
            store::attachment_owner pages = contracts::contract_pages(1, n, 0);
            pages.document = loaded;
            store::attachment_owner files = contracts::contract_files(1, n);
            files.document = loaded;
            // Only adding a page is checked as a new page; replacing or deleting one, and both
            // file operations, are checked as a change.
            const auto what = op == page_add ? contracts::contract_change::new_page : contracts::contract_change::change;
            return store_write(
                station, pages, [files](connection& c) { return store::file_store(c, files); }, op, file,
                [n, what](connection& c) { return contracts::contract_change_refusal(test::store_login(c), n, true, what); });
        };
    };
    return k;
}

race_kind misc_doc()
{
    race_kind k;
    k.kind = &secretariat::misc_doc_kind();
    k.put = [](connection& conn, qint64 n) {
        // The document number is daftar_num here. The archive kind below uses the same table and
        // the same no_sanad, so the two differ in the code path they test, not in the row they
        // store.
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, final, "
                                 "batel) VALUES (1, 4, ?, '1403/01/10', ?, 'گيرنده', 0, 0)"),
                  {n, QStringLiteral("سند %1").arg(n)});
    };
    k.pages = [](connection&, qint64 n) { return std::optional(secretariat::misc_doc_pages(1, n)); };
    k.files = [](connection&, qint64 n) { return std::optional(secretariat::misc_doc_files(1, n)); };
    k.loaded_write = [](connection& conn, qint64 n, const QString& op, const QString& file) -> station_write {
        const store::loaded_document loaded = loaded_of(conn, secretariat::misc_docs_register(), n);
        return [loaded, n, op, file](connection& station) {
            store::attachment_owner pages = secretariat::misc_doc_pages(1, n);
            pages.document = loaded;
            store::attachment_owner files = secretariat::misc_doc_files(1, n);
            files.document = loaded;
            // The refusal check is the same for every operation, unlike the contract's, which sets
            // page adding apart.
            return store_write(
                station, pages, [files](connection& c) { return store::file_store(c, files); }, op, file,
                [n](connection& c) { return secretariat::misc_doc_change_refusal(test::store_login(c), n, true); });
        };
    };
    return k;
}

race_kind sender(sender_kind which)
{
    race_kind k;
    k.kind = &secretariat::sender_document_kind(which);
    k.put = [which](connection& conn, qint64 n) {
        const QString subject = QStringLiteral("موضوع %1").arg(n);
        // Requests and archive documents need columns of their own; the remaining kinds share one
        // column list, and only the table name is taken from their traits.
        if (which == sender_kind::request)
            conn.exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, faras, final, date, mozoh) "
                                     "VALUES (?, 1, 'tester', 0, '1403/01/10', ?)"),
                      {n, subject});
        else if (which == sender_kind::archive)
            conn.exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                     "final, batel) VALUES (1, 4, ?, '1403/01/10', ?, 'سند', 0, 0)"),
                      {n, subject});
        else
            conn.exec(QStringLiteral("INSERT INTO %1 (serial, company, final, date, mozoh) VALUES (?, 1, 0, '1403/01/10', ?)")
                          .arg(secretariat::sender_traits_of(which).table),
                      {n, subject});
    };
    // Worked out once and copied into the functions below. A register kind has no page owner and
    // reaches its files through fax_file_rows, while the others use sender_store for both.
    const bool registers = secretariat::is_register_kind(which);
    k.pages = [which, registers](connection& conn, qint64 n) -> std::optional<store::attachment_owner> {
        if (registers)
            return std::nullopt;
        return secretariat::sender_store(test::store_login(conn), which).pages(n).owner();
    };
    k.files = [which, registers](connection& conn, qint64 n) -> std::optional<store::attachment_owner> {
        if (registers)
            return secretariat::fax_file_rows(conn, 1, secretariat::sender_document_kind(which), n).owner();
        return secretariat::sender_store(test::store_login(conn), which).files(n).owner();
    };
    k.loaded_write = [which, registers](connection& conn, qint64 n, const QString& op,
                                        const QString& file) -> station_write {
        const secretariat::sender_store documents(test::store_login(conn), which);
        const std::optional<secretariat::sender_document> shown = documents.find(n);
        if (!shown)
            qFatal("document %lld is missing", n);
        // Taken on the first connection before any delete, so it keeps the document as station A
        // sees it.
        const store::loaded_document loaded = documents.loaded_document(*shown);
        return [which, registers, loaded, n, op, file](connection& station) {
            secretariat::sender_store st(test::store_login(station), which);
            // Stays empty for a register kind, which must therefore be given file operations only.
            std::optional<store::attachment_owner> pages;
            if (!registers) {
                pages = st.pages(n).owner();
                pages->document = loaded;
            }
            // Capturing by reference is enough, since store_write calls this before the
            // surrounding locals go away.
            const auto files = [&](connection& c) {
                if (registers) {
                    secretariat::fax_file_rows rows(c, 1, secretariat::sender_document_kind(which), n);
                    // The register rows receive the loaded record through carry before their file
                    // store is requested; the other kinds set it on the owner instead.
                    rows.carry(loaded);
                    return rows.files();
                }
                store::attachment_owner owner = st.files(n).owner();
                owner.document = loaded;
                return store::file_store(c, owner);
            };
            // The second argument is true only for the two deleting operations. The connection
            // passed in is ignored because st already works on the station's.
            return store_write(station, pages, files, op, file, [&st, n, op](connection&) {
                return st.change_refusal(n, op == page_delete || op == file_remove);
            });
        };
    };
    return k;
}

const std::map<QString, race_kind>& kinds()
{
    // Built at the first call and kept until the program ends, so the references taken from it
    // stay valid. The map sorts by name, which also fixes the order of the test rows.
    static const std::map<QString, race_kind> all{
        {QStringLiteral("letter (automation)"), letter_of(letter_edition::automation)},
        {QStringLiteral("letter (secretariat)"), letter_of(letter_edition::secretariat)},
        {QStringLiteral("miscellaneous document"), misc_doc()},
        {QStringLiteral("workflow request"), sender(sender_kind::request)},
        {QStringLiteral("archive document"), sender(sender_kind::archive)},
        {QStringLiteral("fax"), sender(sender_kind::fax)},
        {QStringLiteral("e-mail"), sender(sender_kind::email)},
        {QStringLiteral("contract"), contract()},
    };
    return all;
}

// What a document holds in the stores: its pages and its files, bytes
// included, in their order.
struct held {
    // Each entry pairs the page or file number with its bytes, so the same bytes under another
    // number count as a difference.
    QList<std::pair<int, QByteArray>> pages;
    QList<std::pair<int, QByteArray>> files;
    // Compares both lists in full; in C++20 the != used by the test follows from it.
    bool operator==(const held&) const = default;
};

} // namespace

// The connection held here plays the station that deletes; station A's write gets a second
// connection with the same parameters.
class tst_attachment_race : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    QTemporaryDir dir_;
    QString file_;

    // Reads whatever document stands at number n now, so after a renumbering the same n can give
    // another document's holdings. A kind without pages leaves that list empty, and missing bytes
    // are read as empty ones.
    held held_by(const race_kind& k, qint64 n)
    {
        held out;
        if (const auto owner = k.pages(*conn_, n)) {
            store::page_store pages(*conn_, *owner);
            for (int p : pages.pages())
                out.pages.push_back({p, pages.page(p).value_or(QByteArray())});
        }
        if (const auto owner = k.files(*conn_, n)) {
            store::file_store files(*conn_, *owner);
            for (const store::attached_file& f : files.files())
                out.files.push_back({f.radif, files.data(f.radif).value_or(QByteArray())});
        }
        return out;
    }

    // Documents 1 to 6 of the kind, each with page 1 and file 0 of its own.
    void put_documents(const race_kind& k)
    {
        // The rows share one database, so the documents of the previous row are cleared first. The
        // two setup tables are spared and keep the contents they had.
        for (const auto& t : schema::year().tables())
            if (t.name.compare(QLatin1String("Kavon_setup"), Qt::CaseInsensitive) != 0
                && t.name.compare(QLatin1String("gharar_setup"), Qt::CaseInsensitive) != 0)
                conn_->exec(QStringLiteral("DELETE FROM %1").arg(t.name));
        // The bytes name their document, such as "page of 5" and "file of 5", so a later
        // comparison can tell whose content it found. Six documents leave 5 a neighbour above it.
        for (qint64 n = 1; n <= 6; ++n) {
            k.put(*conn_, n);
            if (const auto owner = k.pages(*conn_, n))
                store::page_store(*conn_, *owner).add(QByteArrayLiteral("page of ") + QByteArray::number(n));
            // The bytes are passed in directly; no file is written at the path given here.
            if (const auto owner = k.files(*conn_, n))
                store::file_store(*conn_, *owner)
                    .put(0, QStringLiteral("/tmp/f%1.txt").arg(n), QStringLiteral("فايل"),
                         QByteArrayLiteral("file of ") + QByteArray::number(n));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // One file serves all rows. It is written once, and its path is handed to each write,
        // which reads it when it runs.
        file_ = dir_.filePath(QStringLiteral("new.txt"));
        QVERIFY(write_whole_file(file_, QByteArrayLiteral("a new file")));
        conn_ = test::fresh_database();
        // Every table of the year is needed, as put_documents deletes from nearly all of them by
        // walking the same schema.
        for (const auto& t : schema::year().tables())
            test::create_tables(*conn_, {t.name});
        test::grant_both_editions();
    }

    // Beside a delete the write waits for it, then finds the neighbour at
    // its number: refused, the neighbour and A's own document as they were.
    // Alone the same write lands on A's document and on no other.
    void write_of_a_shown_document_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("raced");
        for (const auto& [name, k] : kinds()) {
            // A kind has pages when its definition gives a code for "pictures". Such a kind gets
            // five operations and so ten rows, raced and alone; one with files only gets four.
            const bool pages = !k.kind->code_in(QStringLiteral("pictures")).isEmpty();
            for (const QString& op : (pages ? page_ops + file_ops : file_ops))
                for (const bool raced : {true, false})
                    QTest::newRow(qPrintable(name + QStringLiteral(": ") + op
                                             + (raced ? QStringLiteral(", beside a delete") : QStringLiteral(", alone"))))
                        << name << op << raced;
        }
    }
    void write_of_a_shown_document()
    {
        QFETCH(QString, kind);
        QFETCH(QString, op);
        QFETCH(bool, raced);
        const race_kind& k = kinds().at(kind);
        put_documents(k);
        // Both holdings are noted before anything moves: own is A's document at 5, neighbour the
        // one at 6.
        const held own = held_by(k, 5), neighbour = held_by(k, 6);
        // Has to come before the delete, otherwise the write would carry the neighbour's record
        // and there would be nothing to refuse.
        const station_write write = k.loaded_write(*conn_, 5, op, file_);

        // The refusal starts with a text that neither branch below expects, so a write that never
        // ran cannot pass as a success.
        QString failure, refusal = QStringLiteral("not run");
        {
            transaction tx(*conn_);
            if (raced) {
                // Removing 3 moves 4 to 3, 5 to 4 and 6 to 5. The change stays uncommitted until
                // the station has been started.
                const documents::numbering_outcome gone =
                    documents::document_numbering(*conn_).delete_document(*k.kind, 1, 3, {});
                QVERIFY2(gone.done, qPrintable(gone.refusal));
            }
            // The lambda and the station write into locals of this function, so those are read
            // only after the thread has ended.
            QThread* station = test::start_second_station(conn_->params(), failure,
                                                          [&](connection& c) { refusal = write(c); });
            // The commit must come before the wait: a write held up by this transaction could not
            // finish while this thread waited for it. The wait is limited to 60 seconds.
            tx.commit();
            QVERIFY(station->wait(60000));
            // Allowed only now that the thread has finished, since destroying a running QThread
            // ends the program.
            delete station;
        }
        // Checked first, so that an error at the station is reported as itself and not as a wrong
        // refusal.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (raced) {
            QCOMPARE(refusal, store::texts::changed_meanwhile);
            // Number 5 must hold exactly what 6 held before, "page of 6" and "file of 6" where the
            // kind keeps them, with nothing of A's write.
            QVERIFY(held_by(k, 5) == neighbour);   // the neighbour now at 5
            QVERIFY(held_by(k, 4) == own);         // A's document, now 4
        } else {
            QCOMPARE(refusal, QString());
            // A difference is enough here, as it covers adding, replacing and removing alike; the
            // next line shows that 6 was not touched.
            QVERIFY(held_by(k, 5) != own);
            QVERIFY(held_by(k, 6) == neighbour);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_attachment_race)
#include "tst_attachment_race.moc"
