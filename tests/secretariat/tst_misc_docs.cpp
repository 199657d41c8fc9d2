// The miscellaneous documents' register on the engine under test: its own
// numbering beside the letters, a save that keeps what the archive register
// gave the row, the delete that moves every row of the archive kind with
// the later documents, the refusals of a final or referred document, and
// the log rows.
#include <QtTest>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "secretariat/misc_docs/misc_docs_register.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/secretariat/sender_store_fixture.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

// The documents under test are the rows of kavon_sanad with no_sanad 4; the other kinds share the
// table and must not be touched. Tests plant rows with SQL, act through a register_store, and read
// the tables back as joined text. A mark such as "a-4" stays with a row when its number changes,
// which lets a test follow it.
class tst_misc_docs : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Plants a row without going through the store. The title, the void mark 1, the final-final
    // flag 1 and the 7 differ from what a new document gets, so a save that reset them would show.
    void put_document(int kind, qint64 number, const QString& mark, int final = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, attach, "
                                   "name_gir, batel, final, final_final, sanad) "
                                   "VALUES (1, ?, ?, '1403/01/05', 'موضوع', ?, 'عنوان', 1, ?, 1, 7)"),
                    {kind, number, mark, final});
    }

    // Document `n` with a row in every store of the archive kind (a
    // referral line only when `referred`).
    void put_dependents(qint64 n, const QString& mark, bool referred)
    {
        // Kept optional because a referral line is what makes a delete refused.
        if (referred)
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, faras, status) "
                                       "VALUES (?, 1, 0, 4, ?, 'مهدي', 'ارجاع شده')"),
                        {n, mark});
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                   "VALUES (1, 4, ?, 0, ?, '')"),
                    {n, mark});
        // The kind is text in this table, '4', while the others take it as a number; the queries
        // below follow suit.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) "
                                   "VALUES (?, ?, 0, 1, '4', ?)"),
                    {n, n, mark});
        conn_->exec(QStringLiteral("INSERT INTO Data_wav (company, no_sanad, sanad, no, radif, data, attach) "
                                   "VALUES (1, 4, ?, 1, 0, ?, ?)"),
                    {n, QByteArray("x"), mark});
        // Two sets of pages share the table under different codes; 23 is the one misc_doc_pages()
        // uses.
        for (int code : {55, 23})
            conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, ?, ?, 1, ?)"),
                        {code, n, mark});
    }

    // The rows of one statement, each as its cells joined by '|'.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        return test::joined_rows(*conn_, sql, params);
    }

    // A store for this register with the test's login. With `right` false the login answers no to
    // every key, whichever one the register asks for.
    store::register_store documents(bool right = true)
    {
        store::login who = test::store_login(*conn_);
        if (!right)
            who.may = [](const QString&) { return false; };
        return store::register_store(*misc_docs_register(), who);
    }

    // The seven columns a user fills in. No number is set: the store gives one at the save.
    store::declared_record typed(const QString& subject)
    {
        store::declared_record r;
        r.row.set(QStringLiteral("daftar_date"), QStringLiteral("1403/02/01"));
        r.row.set(QStringLiteral("mozoh"), subject);
        r.row.set(QStringLiteral("tabag"), QStringLiteral("طبقه"));
        r.row.set(QStringLiteral("olaviat"), QStringLiteral("گروه"));
        r.row.set(QStringLiteral("baygan_date"), QStringLiteral("    /  /  "));
        r.row.set(QStringLiteral("baygan_place"), QStringLiteral("قفسه 2"));
        r.row.set(QStringLiteral("attach"), QStringLiteral("ملاحظه"));
        return r;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    // Empties the tables before each test and each data row, since numbering starts from what is
    // stored.
    void init() { test::clear_sender_tables(*conn_); }

    // The number is the largest of the kind plus one, 1 in an empty
    // register, whatever the letters and drafted letters hold; a blank
    // date is stored as the mask.
    void numbered_after_the_kind_data()
    {
        // `stored` is how many documents of kind 4 exist beforehand, numbered from 1; `number` is
        // what the next one must get.
        QTest::addColumn<int>("stored");
        QTest::addColumn<qint64>("number");
        QTest::newRow("empty register") << 0 << qint64(1);
        QTest::newRow("after 41") << 41 << qint64(42);
    }
    void numbered_after_the_kind()
    {
        QFETCH(int, stored);
        QFETCH(qint64, number);
        // The other kinds get the even numbers 2, 16, 30 and so on up to 100. Numbering across
        // kinds would therefore give 101, not 1 or 42.
        for (int kind : {1, 2, 3, 5})
            for (qint64 n = 1; n <= 50; n += 7)
                put_document(kind, n * 2, QStringLiteral("نامه"));
        for (qint64 n = 1; n <= stored; ++n)
            put_document(4, n, QStringLiteral("سند"));
        store::declared_record r = typed(QStringLiteral("اول"));
        r.row.set(QStringLiteral("daftar_date"), QString());
        // Null in place of a loaded record makes this a new document; the log row below confirms
        // it with the word for an insert.
        const store::save_outcome out = documents().save(r, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), number);
        // joined_rows() trims the cells, so the blank date appears as "/  /"; the next check reads
        // the column itself to see all ten characters.
        QCOMPARE(rows(QStringLiteral("SELECT mozoh, daftar_date, baygan_date, final, batel FROM kavon_sanad "
                                     "WHERE no_sanad = 4 AND daftar_num = ?"),
                      {number}),
                 QStringList{QStringLiteral("اول|/  /|/  /|0|0")});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT daftar_date FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = ?"),
                               {number})
                     .toString(),
                 QStringLiteral("    /  /  "));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")),
                 QStringList{QStringLiteral("درج|کاونخانه اسناد متفرقه به شماره سند ") + QString::number(number)});
    }

    // A save writes the seven columns in place: the archive's title, its
    // void mark, its final-final flag and the row's other columns stay.
    void save_keeps_the_archive_columns()
    {
        put_document(4, 1, QStringLiteral("قبلي"));
        store::register_store s = documents();
        const std::optional<store::declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        // A copy, because save() takes both the changed record and the one loaded.
        store::declared_record changed = *loaded;
        changed.row.set(QStringLiteral("mozoh"), QStringLiteral("موضوع تازه"));
        changed.row.set(QStringLiteral("attach"), QStringLiteral("ملاحظه تازه"));
        const store::save_outcome out = s.save(changed, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        // The first two cells are the new values; the other four are still those put_document()
        // planted.
        QCOMPARE(rows(QStringLiteral("SELECT mozoh, attach, name_gir, batel, final_final, sanad FROM kavon_sanad "
                                     "WHERE no_sanad = 4 AND daftar_num = 1")),
                 QStringList{QStringLiteral("موضوع تازه|ملاحظه تازه|عنوان|1|1|7")});
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")),
                 QStringList{QStringLiteral("بروزآوري|کاونخانه اسناد متفرقه به شماره سند 1")});
    }

    // Deleting 3 of 5 removes its rows and moves 4 and 5 down with their
    // pages of both editions, files, referral lines, cartable items and
    // voices; letters of the same numbers stay.
    void delete_moves_every_row_of_the_kind()
    {
        for (qint64 n = 1; n <= 5; ++n) {
            const QString mark = QStringLiteral("a-%1").arg(n);
            put_document(4, n, mark);
            put_document(1, n, QStringLiteral("l-%1").arg(n));
            // Only 4 and 5 have referral lines. One on 3 would have the delete refused before
            // anything moved.
            put_dependents(n, mark, n > 3);
        }
        store::register_store s = documents();
        const store::save_outcome out = s.remove(*s.load(3));
        QVERIFY2(out.ok(), qPrintable(out.message));
        // Number beside mark: 1 and 2 stay, 3 is gone, the old 4 is now 3 and the old 5 is now 4.
        // Every store below must show this same list.
        const QStringList moved{QStringLiteral("1|a-1"), QStringLiteral("2|a-2"), QStringLiteral("3|a-4"),
                                QStringLiteral("4|a-5")};
        QCOMPARE(rows(QStringLiteral("SELECT daftar_num, attach FROM kavon_sanad WHERE no_sanad = 4 ORDER BY daftar_num")),
                 moved);
        QCOMPARE(rows(QStringLiteral("SELECT daftar_num, attach FROM kavon_sanad WHERE no_sanad = 1 ORDER BY daftar_num"))
                     .size(),
                 5);
        for (int code : {55, 23})
            QCOMPARE(rows(QStringLiteral("SELECT sanad, person FROM pictures WHERE no_sanad = ? ORDER BY sanad"), {code}),
                     moved);
        QCOMPARE(rows(QStringLiteral("SELECT sanad, attach FROM data_public WHERE no_sanad = 4 ORDER BY sanad")), moved);
        QCOMPARE(rows(QStringLiteral("SELECT sanad, mozoh FROM Kavon_inbox WHERE no = '4' ORDER BY sanad")), moved);
        QCOMPARE(rows(QStringLiteral("SELECT sanad, attach FROM Data_wav WHERE no_sanad = 4 ORDER BY sanad")), moved);
        // Two lines were planted, on 4 and 5, and both follow their documents to 3 and 4.
        QCOMPARE(rows(QStringLiteral("SELECT daftar_num, mahal FROM kavon_auto_arja WHERE no = 4 ORDER BY daftar_num")),
                 (QStringList{QStringLiteral("3|a-4"), QStringLiteral("4|a-5")}));
        // One log row for the whole delete, naming the number removed; the renumbering of the
        // others adds none.
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")),
                 QStringList{QStringLiteral("حذف|کاونخانه اسناد متفرقه به شماره سند 3")});
        // Read without trimming, to check the space at the start of the stored text.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control")).toString(),
                 QStringLiteral(" کاونخانه اسناد متفرقه به شماره سند 3"));
    }

    // A final document (finalised after it was loaded too), a referred one
    // and a user without the right change nothing.
    void refusals_data()
    {
        // `cause` picks the setup in the test: a flag set from the start, a flag set after
        // loading, a referral line or a login without the right.
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("save final") << false << "final" << sender_texts::final_save;
        QTest::newRow("save finalised meanwhile") << false << "finalised" << sender_texts::final_save;
        QTest::newRow("save without the right") << false << "right" << sender_texts::no_right;
        QTest::newRow("delete final") << true << "final" << sender_texts::final_remove;
        QTest::newRow("delete finalised meanwhile") << true << "finalised" << sender_texts::final_remove;
        QTest::newRow("delete referred") << true << "referred" << sender_texts::referred_remove;
        QTest::newRow("delete without the right") << true << "right" << sender_texts::no_right;
    }
    void refusals()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, cause);
        QFETCH(QString, message);
        for (qint64 n = 1; n <= 2; ++n) {
            put_document(4, n, QStringLiteral("a-%1").arg(n), cause == QLatin1String("final") ? 1 : 0);
            put_dependents(n, QStringLiteral("a-%1").arg(n), cause == QLatin1String("referred"));
        }
        store::register_store s = documents(cause != QLatin1String("right"));
        const std::optional<store::declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        // Set after the load, so the record in hand still says the document is open. The refusal
        // has to come from reading the stored row again.
        if (cause == QLatin1String("finalised"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad = 4 AND daftar_num = 1"));
        // A picture of the documents and their pages before the attempt. Both statements are
        // ordered so that the lists can be compared as a whole.
        const QStringList before =
            rows(QStringLiteral("SELECT no_sanad, daftar_num, mozoh FROM kavon_sanad ORDER BY daftar_num"))
            + rows(QStringLiteral("SELECT no_sanad, sanad FROM pictures ORDER BY no_sanad, sanad"));
        store::declared_record changed = *loaded;
        // A save that went through would show this subject in the comparison.
        changed.row.set(QStringLiteral("mozoh"), QStringLiteral("تغيير"));
        const store::save_outcome out = deleting ? s.remove(*loaded) : s.save(changed, &*loaded);
        QVERIFY(!out.ok());
        QCOMPARE(out.message, message);
        QCOMPARE(rows(QStringLiteral("SELECT no_sanad, daftar_num, mozoh FROM kavon_sanad ORDER BY daftar_num"))
                     + rows(QStringLiteral("SELECT no_sanad, sanad FROM pictures ORDER BY no_sanad, sanad")),
                 before);
        // A refused attempt leaves no log row either.
        QVERIFY(rows(QStringLiteral("SELECT amal FROM kavon_carbar_control")).isEmpty());
        // This check takes no login, so it can report on the document's state but not on the
        // right: in the "right" case it finds nothing to object to.
        if (deleting)
            QCOMPARE(misc_doc_delete_refusal(*conn_, 1, 1), cause == QLatin1String("right") ? QString() : message);
    }

    // The pages and files may change only on a stored document that is
    // not final, for a user holding the right.
    void attachments_change_only_on_an_open_document()
    {
        // Document 1 is open and 2 is final; 3 and 0 are not stored, and both are answered as
        // changed meanwhile.
        put_document(4, 1, QStringLiteral("a"));
        put_document(4, 2, QStringLiteral("b"), 1);
        store::login who = test::store_login(*conn_);
        QCOMPARE(misc_doc_change_refusal(who, 1), QString());
        QCOMPARE(misc_doc_change_refusal(who, 2), sender_texts::final_save);
        QCOMPARE(misc_doc_change_refusal(who, 3), sender_texts::changed_meanwhile);
        QCOMPARE(misc_doc_change_refusal(who, 0), sender_texts::changed_meanwhile);
        // The same login with its rights taken away: document 1, allowed a moment ago, is now
        // refused.
        who.may = [](const QString&) { return false; };
        QCOMPARE(misc_doc_change_refusal(who, 1), sender_texts::no_right);
        // The codes match those planted by put_dependents(): pages under 23 in pictures, files
        // under 4 in data_public.
        QCOMPARE(misc_doc_pages(1, 5).kind, 23);
        QCOMPARE(misc_doc_files(1, 5).kind, 4);
    }
};

KAVON_DB_TEST_MAIN(tst_misc_docs)
#include "tst_misc_docs.moc"
