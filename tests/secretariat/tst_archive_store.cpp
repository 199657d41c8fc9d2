// The archive documents on the engine under test: numbered within their
// kind of the letter table beside letters and drafted letters, saved in
// place beside the columns the secretariat edition keeps, the checks and
// the date order with their texts, the void mark with its log row (also
// on a final document), and the delete of one of five moving every later
// document down with its lines, cartable rows, files, voices, notes and
// pages of both editions.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/settings/automation_settings.h"
#include "tests/secretariat/sender_store_fixture.h"
#include "tests/support/second_station.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// The blanks at both ends belong to the stored text: the tests append the number straight to it
// and compare the whole log column, so the row for document 3 must end in a blank and "3". Saving,
// updating and deleting share this prefix.
const QString saved_log = QStringLiteral(" بايگاني و آرشيو به شماره سند ");
// The void mark and its removal are logged under this separate text; mixing it up with the one
// above would make the counts of log rows come out as 0.
const QString void_log = QStringLiteral(" اتوماسيون اداري بايگاني و آرشيو به شماره سريال ");

} // namespace

// Each test seeds rows with plain SQL, runs one operation through a sender_store of the archive
// kind, and reads the tables back with plain SQL, so the store is not checked by its own reading.
// All of them share the one connection in conn_.
class tst_archive_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The first value of the result as it comes from the connection; count() turns it into a
    // number, where an invalid or null variant also becomes 0.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }

    // A document as the form would hand it over, without a daftar_num. The recipient is padded
    // with blanks on purpose: numbered_within_the_kind finds the row by the bare word, so the
    // leading blank has to be gone after the save.
    static sender_document typed(const QString& date, const QString& subject = QStringLiteral("موضوع"))
    {
        sender_document d;
        d.fields.set(QStringLiteral("daftar_date"), date);
        d.fields.set(QStringLiteral("mozoh"), subject);
        d.fields.set(QStringLiteral("name_gir"), QStringLiteral(" عنوان "));
        d.fields.set(QStringLiteral("olaviat"), QStringLiteral("گروه"));
        d.fields.set(QStringLiteral("attach"), QStringLiteral("ملاحظه"));
        return d;
    }

    // The null second argument of save() is what makes the document a new one; tests of an
    // existing document pass the one they loaded instead.
    store::save_outcome save_new(const QString& date = QStringLiteral("1403/02/01"))
    {
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        return s.save(typed(date), nullptr);
    }

    // A document of the letter table of kind `kind` written straight in.
    void put_sanad(int kind, qint64 number, const QString& mark, const QString& date = QStringLiteral("1403/01/01"),
                   int final = 0)
    {
        // Going past the store means no numbering, no checks and no log row, so a test can set up
        // states such as a final document or dates out of order. The mark lands in attach, which
        // stays with the row when its number changes.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, attach, "
                                   "final, batel) VALUES (1, ?, ?, ?, 'موضوع', ?, ?, 0)"),
                    {kind, number, date, mark, final});
    }

    // An UPDATE touches nothing when company 1 has no setup row, so the settings are loaded before
    // it and not after.
    void set_control_date(bool on)
    {
        automation_settings_store(*conn_, 1).load();
        conn_->exec(QStringLiteral("UPDATE Kavon_setup SET control_date = ? WHERE company = 1"), {on ? 1 : 0});
    }

    // The line belongs to the archive kind, no = 4. Without an answer pasokh is bound from a null
    // string, which is the unanswered line: it lets a save pass but still refuses a delete.
    void put_line(qint64 number, int radif, const QString& mark, const QString& answer = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, "
                                   "status) VALUES (?, 1, ?, 4, ?, ?, 'مهدي', 'ارجاع شده')"),
                    {number, radif, mark, answer});
    }

    // Five archive documents, each with a file, a cartable row, a voice,
    // a note and a page of both editions, 4 and 5 with a referral line;
    // letters and drafted letters of the same numbers.
    void put_five()
    {
        // The mark a-n is written into a text column of every dependent row, so after a
        // renumbering it still tells which document the row first belonged to: a row numbered 3
        // and marked a-4 has moved down by one.
        for (qint64 n = 1; n <= 5; ++n) {
            const QString mark = QStringLiteral("a-%1").arg(n);
            put_sanad(4, n, mark);
            put_sanad(1, n, QStringLiteral("l-%1").arg(n));
            put_sanad(5, n, QStringLiteral("d-%1").arg(n));
            // Document 3 gets no line because any line refuses the delete; 4 and 5 get one so that
            // the move of the lines can be seen.
            if (n > 3)
                put_line(n, 0, mark);
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                       "VALUES (1, 4, ?, 0, ?, '')"),
                        {n, mark});
            // The cartable keeps the kind as text, '4', where the other tables take the number 4.
            // The serial is set here as well and gives every_row() a fixed order.
            conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) "
                                       "VALUES (?, ?, 0, 1, '4', ?)"),
                        {n, n, mark});
            // no = 1 is the document's own voice or note; a voice under another number there
            // belongs to a recipient.
            for (const char* media : {"Data_wav", "Data_sign"})
                conn_->exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, attach) "
                                           "VALUES (1, 4, ?, 1, 0, ?, ?)")
                                .arg(QLatin1String(media)),
                            {n, QByteArray("x"), mark});
            // Pages carry a code of their own in no_sanad instead of the kind 4: 55 is the one the
            // archive store reads and writes, 23 the secretariat edition's. The mark goes into
            // person here.
            for (int code : {55, 23})
                conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) "
                                           "VALUES (1, ?, ?, 1, ?)"),
                            {code, n, mark});
        }
    }

    // Every row the delete of an archive document reaches, as text.
    QStringList every_row()
    {
        // Two of these lists compare equal only when no row was added, lost, renumbered or changed
        // in the columns read, which is how the failing delete is checked. The log table is among
        // them, so a stray log row shows too.
        QStringList out;
        for (const char* sql :
             {"SELECT no_sanad, daftar_num, attach FROM kavon_sanad ORDER BY no_sanad, daftar_num",
              "SELECT no, daftar_num, mahal FROM kavon_auto_arja ORDER BY no, daftar_num",
              "SELECT no, sanad, mozoh FROM Kavon_inbox ORDER BY serial",
              "SELECT no_sanad, sanad, attach FROM data_public ORDER BY no_sanad, sanad",
              "SELECT no_sanad, sanad, no, attach FROM Data_wav ORDER BY no_sanad, sanad, no",
              "SELECT no_sanad, sanad, no, attach FROM Data_sign ORDER BY no_sanad, sanad, no",
              "SELECT no_sanad, sanad, person FROM pictures ORDER BY no_sanad, sanad",
              "SELECT amal, attach FROM kavon_carbar_control ORDER BY amal, attach"}) {
            for (const QVariantList& r : conn_->rows(QString::fromLatin1(sql))) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << v.toString().trimmed();
                // The query goes in front of the cells, so equal cells from two tables, such as
                // Data_wav and Data_sign, stay apart and a failed comparison names its table.
                out << QString::fromLatin1(sql) + u':' + cells.join(u'|');
            }
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class; the database and its tables are then shared by all tests,
        // and only the rows are cleared between them.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    // QtTest calls this before every test function and before each of its data rows, so numbering
    // starts at 1 again and the counts of log rows can be exact.
    void init() { test::clear_sender_tables(*conn_); }

    // Letters and drafted letters hold their own numbers; a number typed
    // into a new document is replaced.
    void numbered_within_the_kind_data()
    {
        QTest::addColumn<int>("archived");
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("number");
        QTest::newRow("first beside letters") << 0 << qint64(0) << qint64(1);
        QTest::newRow("typed number replaced") << 0 << qint64(40) << qint64(1);
        QTest::newRow("after two") << 2 << qint64(1) << qint64(3);
    }
    void numbered_within_the_kind()
    {
        // The fetched variable typed hides the member function of that name from here on, which is
        // why the call below is written this->typed.
        QFETCH(int, archived);
        QFETCH(qint64, typed);
        QFETCH(qint64, number);
        // Four kinds with the numbers 1 to 7 give 28 rows. A numbering that looked at the whole
        // table would answer 8, while the archive kind alone gives 1, or 3 after two documents.
        for (int kind : {1, 2, 3, 5})
            for (qint64 n = 1; n <= 7; ++n)
                put_sanad(kind, n, QStringLiteral("نامه"));
        for (qint64 n = 1; n <= archived; ++n)
            put_sanad(4, n, QStringLiteral("سند"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        sender_document shown = this->typed(QStringLiteral("1403/02/01"));
        shown.fields.set(QStringLiteral("daftar_num"), typed);
        const store::save_outcome out = s.save(shown, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), number);
        // Looks for the number, the recipient and the group in one row, so it also shows that the
        // typed fields went into the row that got the new number.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = ? "
                                      "AND name_gir = 'عنوان' AND olaviat = 'گروه'"),
                       {number}),
                 1);
        // Still the 4 x 7 rows written above: the save added nothing to the other kinds and took
        // nothing from them.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad <> 4")), 28);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج' AND attach = ?"),
                       {saved_log + QString::number(number)}),
                 1);
    }

    // The voice and note made before the save go with the row, replacing
    // the document's own earlier ones and no recipient's.
    void waiting_voice_and_note_go_with_the_save()
    {
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        waiting_media media;
        media.voice = QByteArray("wav-1");
        media.note = QByteArray("bmp-1");
        QVERIFY(s.save(typed(QStringLiteral("1403/02/01")), nullptr, media).ok());
        // A voice under no = 2, written after the first save, so that the second save has a
        // recipient's row it must leave alone.
        conn_->exec(QStringLiteral("INSERT INTO Data_wav (company, no_sanad, sanad, no, radif, data) "
                                   "VALUES (1, 4, 1, 2, 0, ?)"),
                    {QByteArray("answer")});
        const sender_document loaded = *s.find(1);
        media.voice = QByteArray("wav-2");
        // The second save brings a voice but no note. An empty waiting note means nothing was
        // made, not that the stored one should go, so bmp-1 is expected to remain below.
        media.note.clear();
        QVERIFY(s.save(loaded, &loaded, media).ok());
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_wav WHERE no_sanad = 4 AND sanad = 1 AND no = 1")).toByteArray(),
                 QByteArray("wav-2"));
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_wav WHERE no_sanad = 4 AND sanad = 1 AND no = 2")).toByteArray(),
                 QByteArray("answer"));
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_sign WHERE no_sanad = 4 AND sanad = 1 AND no = 1")).toByteArray(),
                 QByteArray("bmp-1"));
    }

    void saved_in_place_beside_the_secretariat_columns()
    {
        QVERIFY(save_new().ok());
        // These three columns are filled behind the store's back, before the document is loaded. A
        // save that rewrote the row from the archive form's fields alone would lose them.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET nameh_num = 'ن-12', faras = 'دبير', final_final = 1 "
                                   "WHERE no_sanad = 4 AND daftar_num = 1"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        const sender_document loaded = *s.find(1);
        // The changes go into a copy, because save() takes both the document as shown and the
        // document as it was loaded.
        sender_document shown = loaded;
        shown.fields.set(QStringLiteral("mozoh"), QStringLiteral("  ديگر  "));
        shown.fields.set(QStringLiteral("tabag"), QStringLiteral("طبقه"));
        shown.fields.set(QStringLiteral("baygan_place"), QStringLiteral("قفسه"));
        shown.fields.set(QStringLiteral("baygan_date"), QStringLiteral("1403/03/03"));
        const store::save_outcome out = s.save(shown, &loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), 1);
        const auto rows = conn_->rows(QStringLiteral("SELECT mozoh, tabag, baygan_place, baygan_date, nameh_num, faras, "
                                                     "final_final FROM kavon_sanad WHERE no_sanad = 4"));
        // Exactly one row means that the save updated document 1 and did not add a second one.
        QCOMPARE(int(rows.size()), 1);
        // Compared without trimmed(), unlike the columns below: the blanks typed around the
        // subject must have been removed by the save itself.
        QCOMPARE(rows[0][0].toString(), QStringLiteral("ديگر"));
        QCOMPARE(rows[0][1].toString().trimmed(), QStringLiteral("طبقه"));
        QCOMPARE(rows[0][2].toString().trimmed(), QStringLiteral("قفسه"));
        QCOMPARE(rows[0][3].toString(), QStringLiteral("1403/03/03"));
        QCOMPARE(rows[0][4].toString().trimmed(), QStringLiteral("ن-12"));
        QCOMPARE(rows[0][5].toString().trimmed(), QStringLiteral("دبير"));
        QCOMPARE(rows[0][6].toInt(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'بروزآوري' AND attach = ?"),
                       {saved_log + QStringLiteral("1")}),
                 1);
    }

    void checks_in_their_order_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");   // the box the refusal leads to; empty: not looked at
        const QString blank = empty_date_text;
        // Each row drops the fault reported by the row before it. The first has all four: final,
        // no date, no subject and an answered line, and final wins. Without it the date is told,
        // then the subject, then the answer, and with an unanswered line nothing is left to
        // refuse.
        QTest::newRow("final first") << blank << QString() << QStringLiteral("پاسخ") << 1 << sender_texts::final_save
                                 << QString();
        QTest::newRow("no date") << blank << QString() << QStringLiteral("پاسخ") << 0 << sender_texts::no_date
                                 << sender_boxes::drafted_date;
        QTest::newRow("no subject") << "1403/01/01" << QString() << QStringLiteral("پاسخ") << 0 << sender_texts::no_subject
                                 << QString();
        QTest::newRow("answered line") << "1403/01/01" << "موضوع" << QStringLiteral("پاسخ") << 0
                                       << sender_texts::answered_save << QString();
        QTest::newRow("unanswered line passes") << "1403/01/01" << "موضوع" << QString() << 0 << QString() << QString();
    }
    void checks_in_their_order()
    {
        QFETCH(QString, date);
        QFETCH(QString, subject);
        QFETCH(QString, answer);
        QFETCH(int, final);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        put_sanad(4, 1, QStringLiteral("سند"), QStringLiteral("1403/01/01"), final);
        put_line(1, 0, QStringLiteral("گيرنده"), answer);
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        const sender_document loaded = *s.find(1);
        // The number comes from the loaded document, since typed() sets none. An empty expected
        // message stands for a save that passes.
        const store::save_outcome out = s.save(typed(date, subject), &loaded);
        QCOMPARE(out.message, message);
        if (!focus.isEmpty())
            QCOMPARE(out.focus, focus);
    }

    void date_order_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<qint64>("number");   // 0: a new document
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Documents 1 (1403/01/10), 2 (1403/01/20), 3 (1403/01/30).
        QTest::newRow("empty register, any date") << 0 << qint64(0) << "1390/01/01" << QString();
        // Equal dates are allowed on both paths: a new document may share the last one's day, and
        // document 2 may take the day of document 3, as the last row shows.
        QTest::newRow("new on the last's day") << 3 << qint64(0) << "1403/01/30" << QString();
        QTest::newRow("new a day earlier") << 3 << qint64(0) << "1403/01/29" << sender_texts::archive_before_last;
        // An existing document is held between its neighbours and not against the last one: number
        // 2 may lie from 1403/01/10 to 1403/01/30, so 01/05 and 02/05 each fail on one side.
        QTest::newRow("before the previous") << 3 << qint64(2) << "1403/01/05" << sender_texts::archive_earlier_date;
        QTest::newRow("after the next") << 3 << qint64(2) << "1403/02/05" << sender_texts::archive_later_date;
        QTest::newRow("equal to a neighbour") << 3 << qint64(2) << "1403/01/30" << QString();
    }
    void date_order()
    {
        QFETCH(int, documents);
        QFETCH(qint64, number);
        QFETCH(QString, date);
        QFETCH(QString, message);
        set_control_date(true);
        const char* dates[] = {"1403/01/10", "1403/01/20", "1403/01/30"};
        for (int n = 1; n <= documents; ++n)
            put_sanad(4, n, QString(), QString::fromLatin1(dates[n - 1]));
        // Letters and drafted letters of later dates never count.
        put_sanad(1, 9, QString(), QStringLiteral("1404/12/29"));
        // If these rows counted, every new document dated in 1403 would be refused, among them the
        // one on 1403/01/30 that has to pass.
        put_sanad(5, 9, QString(), QStringLiteral("1404/12/29"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        // Number 0 leaves the optional empty, which becomes the null pointer of a new document
        // below; any other number is loaded and saved as an existing one.
        const std::optional<sender_document> loaded = number ? s.find(number) : std::nullopt;
        const store::save_outcome out = s.save(typed(date), loaded ? &*loaded : nullptr);
        QCOMPARE(out.message, message);
        if (!message.isEmpty())
            QCOMPARE(out.focus, sender_boxes::drafted_date);
    }

    void both_neighbours_wrong_tell_the_previous()
    {
        // The dates run backwards, so the date of document 2, 1403/03/01, is earlier than that of
        // 1 and later than that of 3. The save sends the same date again: an unchanged date is
        // checked too, and only the first fault is told.
        set_control_date(true);
        put_sanad(4, 1, QString(), QStringLiteral("1403/05/01"));
        put_sanad(4, 2, QString(), QStringLiteral("1403/03/01"));
        put_sanad(4, 3, QString(), QStringLiteral("1403/01/01"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        const sender_document loaded = *s.find(2);
        QCOMPARE(s.save(typed(QStringLiteral("1403/03/01")), &loaded).message, sender_texts::archive_earlier_date);
    }

    void the_void_mark_is_written_with_its_log_row_also_when_final()
    {
        put_sanad(4, 1, QStringLiteral("سند"), QStringLiteral("1403/01/01"), 1);
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        // The document is loaded afresh for every call, so the second call starts from the mark
        // the first one has written.
        QVERIFY(s.set_void(*s.find(1), true).ok());
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_sanad WHERE no_sanad = 4")), 1);
        QVERIFY(s.set_void(*s.find(1), false).ok());
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_sanad WHERE no_sanad = 4")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'باطل نمودن' AND attach = ?"),
                       {void_log + QStringLiteral("1")}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'عدم باطل' AND attach = ?"),
                       {void_log + QStringLiteral("1")}),
                 1);
        // A login holding every right but update. The refusal must come back as a message, with
        // the mark and the log both left as they were.
        sender_store reader(test::sender_login(*conn_, QStringLiteral("مهدي"), 1,
                                               [](const QString& right) { return right != letters::letter_rights::update; }),
                            sender_kind::archive);
        const store::save_outcome out = reader.set_void(*reader.find(1), true);
        QCOMPARE(out.message, sender_texts::no_right);
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_sanad WHERE no_sanad = 4")), 0);
        // The two rows are the mark and its removal from above; the refused call has added none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 2);
    }

    void delete_refusals_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line") << true << 0 << sender_texts::referred_remove;
        QTest::newRow("final") << false << 1 << sender_texts::final_save;
        // With both faults present the line is told, not the final state, which fixes the order of
        // the two checks.
        QTest::newRow("a line before final") << true << 1 << sender_texts::referred_remove;
    }
    void delete_refusals()
    {
        QFETCH(bool, line);
        QFETCH(int, final);
        QFETCH(QString, message);
        put_sanad(4, 1, QStringLiteral("سند"), QStringLiteral("1403/01/01"), final);
        if (line)
            put_line(1, 0, QStringLiteral("گيرنده"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        // The answer to the question is given in advance, so what comes back is the refusal itself
        // and not the request to confirm.
        QCOMPARE(s.remove(*s.find(1), {sender_answers::remove}).message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4")), 1);
    }

    void delete_three_of_five_moves_the_later_down()
    {
        put_five();
        // A text copy of the letters and drafted letters, taken before and after the delete. They
        // carry the same numbers 1 to 5, so a shift that forgot the kind would change it.
        const auto others = [this] {
            QStringList out;
            for (const QVariantList& r : conn_->rows(QStringLiteral(
                     "SELECT no_sanad, daftar_num, attach FROM kavon_sanad WHERE no_sanad <> 4 ORDER BY no_sanad, daftar_num")))
                out << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString();
            return out;
        };
        const QStringList letters_before = others();
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        // Without the answer the store only asks. Document 3 must still be there afterwards, as
        // the next line loads it again.
        QCOMPARE(int(s.remove(*s.find(3)).what), int(store::save_outcome::kind::confirm));
        const store::save_outcome out = s.remove(*s.find(3), {sender_answers::remove});
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4")), 4);
        // Pairs of the new number and the old one: after 3 is gone, 4 becomes 3 and 5 becomes 4.
        // Each dependent row found under the new number must still carry the mark of the old.
        for (const auto& [number, was] : {std::pair{3, 4}, std::pair{4, 5}}) {
            const QString m = QStringLiteral("a-%1").arg(was);
            QCOMPARE(value(QStringLiteral("SELECT attach FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = ?"), {number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT mahal FROM kavon_auto_arja WHERE no = 4 AND daftar_num = ?"), {number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT attach FROM data_public WHERE no_sanad = 4 AND sanad = ?"), {number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT mozoh FROM Kavon_inbox WHERE no = '4' AND sanad = ?"), {number}).toString(),
                     m);
            for (const char* media : {"Data_wav", "Data_sign"})
                QCOMPARE(value(QStringLiteral("SELECT attach FROM %1 WHERE no_sanad = 4 AND sanad = ?").arg(QLatin1String(media)),
                               {number})
                             .toString(),
                         m);
            for (int code : {55, 23})
                QCOMPARE(value(QStringLiteral("SELECT person FROM pictures WHERE no_sanad = ? AND sanad = ?"), {code, number})
                             .toString(),
                         m);
        }
        // The deleted document's own rows must be gone, not just renumbered; one left behind would
        // sit under number 3 beside the rows of the former 4.
        for (const char* t : {"data_public", "Data_wav", "Data_sign"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE attach = 'a-3'").arg(QLatin1String(t))), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE person = 'a-3'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE mozoh = 'a-3'")), 0);
        QCOMPARE(others(), letters_before);
        // The log names the number that was deleted, although another document now carries it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'حذف' AND attach = ?"),
                       {saved_log + QStringLiteral("3")}),
                 1);
    }

    // A failure in the last of the dependent stores, after the document,
    // its lines, cartable rows, pages, files and voices moved: nothing of
    // the delete stays, its log row neither.
    void a_delete_failing_midway_changes_nothing()
    {
        put_five();
        // A parked (negative) note row of the kind makes the note store
        // refuse to shift.
        conn_->exec(QStringLiteral("INSERT INTO Data_sign (company, no_sanad, sanad, no, radif, attach) "
                                   "VALUES (1, 4, -4, 2, 0, 'parked')"));
        // Taken after the parked row is in, so that row is part of both lists and must survive as
        // well.
        const QStringList before = every_row();
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        QVERIFY_THROWS_EXCEPTION(db_error, s.remove(*s.find(2), {sender_answers::remove}));
        // Depth 0 shows that the failed delete closed its transaction; left open, later work on
        // this connection would run inside it.
        QCOMPARE(conn_->transaction_depth(), 0);
        QCOMPARE(every_row(), before);
    }

    // The void mark and its log row are one write: a log row that cannot be
    // written (a user name longer than the log's column) leaves the mark.
    void the_void_mark_goes_with_its_log_row()
    {
        put_sanad(4, 1, QStringLiteral("سند"));
        sender_store s(test::sender_login(*conn_, QString(60, u'ن')), sender_kind::archive);
        // Either form of failure will do, an outcome that is not ok or a db_error, because the
        // test is about what stays in the tables.
        bool refused = false;
        try {
            refused = !s.set_void(*s.find(1), true).ok();
        } catch (const db_error&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(conn_->transaction_depth(), 0);
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_sanad WHERE no_sanad = 4")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // Two stations saving a new document at once: the second waits for the
    // first's numbering and takes the next number.
    void two_stations_saving_at_once_get_two_numbers()
    {
        // A letter numbered 5 stands by, so the numbers 1 and 2 also show that both stations count
        // only within the archive kind.
        put_sanad(1, 5, QStringLiteral("نامه"));
        const connection_params params = conn_->params();
        // The outer transaction keeps the first save uncommitted after save_new() returns, so the
        // second station starts while number 1 is still pending.
        transaction held(*conn_);
        QCOMPARE(save_new().key.toLongLong(), 1);
        QString failure;
        qint64 theirs = 0;
        // The lambda runs on the other thread with a connection of its own and writes into failure
        // and theirs by reference, so neither may be read before the thread has ended.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn) {
            sender_store s(test::sender_login(conn, QStringLiteral("زهرا")), sender_kind::archive);
            theirs = s.save(typed(QStringLiteral("1403/02/01")), nullptr).key.toLongLong();
        });
        // The commit has to come before the wait: the second station waits for this transaction,
        // and waiting for the thread first would leave both stuck.
        held.commit();
        other->wait();
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(theirs, 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4")), 2);
    }

    // Files and pages of its own kinds: the secretariat edition's pages of
    // the same document stay apart. An answered line or a final document
    // refuses every change of them.
    void files_and_pages_of_its_own()
    {
        put_sanad(4, 1, QStringLiteral("سند"));
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        s.files(1).put(0, QStringLiteral("/tmp/a.pdf"), QStringLiteral("قرارداد"), QByteArray("pdf"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = 4 AND sanad = 1")), 1);
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif) VALUES (1, 23, 1, 1)"));
        // The page just written under code 23 does not count here, and the page added next is
        // stored under 55.
        QCOMPARE(s.pages(1).count(), 0);
        QCOMPARE(s.pages(1).add(QByteArray("img")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE no_sanad = 55 AND sanad = 1")), 1);
        // An empty text means that changes are allowed.
        QCOMPARE(s.change_refusal(1), QString());
        put_line(1, 0, QStringLiteral("گيرنده"), QStringLiteral("پاسخ"));
        QCOMPARE(s.change_refusal(1), sender_texts::answered_save);
        // The same answered line gives another text when the second argument is true: the refusal
        // then speaks of removing instead of saving.
        QCOMPARE(s.change_refusal(1, true), sender_texts::answered_remove);
        // The line goes first, so that the final mark is the only reason left for the last
        // refusal.
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_arja"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad = 4"));
        QCOMPARE(s.change_refusal(1), sender_texts::final_save);
    }

    void the_final_button_opens_its_member()
    {
        // The member is looked up by name and may come back null, so it is verified before the
        // texts are read through the pointer.
        const finalise_member* m = finalise_member_named(QStringLiteral("kavon_auto_baygan_final"));
        QVERIFY(m);
        QCOMPARE(m->caption, QStringLiteral("فرم قطعي نمودن بايگاني و آرشيو & اتوماسيون اداري"));
        QCOMPARE(m->last_label, QStringLiteral("تاريخ آخرين سند قطعي شده"));
        // As with the prefixes at the top, the blanks at both ends are part of the expected text.
        QCOMPARE(m->log_prefix, QStringLiteral(" اسناد بايگاني و آرشيو از تاريخ "));
    }
};

// The class is declared in a source file, so the moc output has to be included here, after the
// declaration it refers to.
KAVON_DB_TEST_MAIN(tst_archive_store)
#include "tst_archive_store.moc"
