// The letter registers on the engine under test: the settings row, showing
// and moving, numbering per register mode, the checks before save, the save
// with its log row, concurrent saves, the delete with its renumbering and
// the void and archive marks.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/record/table_record_source.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

// The test tables hold letter_kind in QVariant columns, which needs the type known to Qt's
// meta-type system. The macro has to stand outside any namespace and before the first use of the
// type in a column.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)

class tst_letter_register : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Shared by the tests and not renewed in init(). It works in company 1, the company the
    // queries below look at, and its user and serial reappear in the letter and log rows.
    login_state session_ = test::letter_session();

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    // A NULL, an empty text and a missing row look alike here. marks() relies on that: a refused
    // mark writes no log row, and its expected action is empty.
    QString text(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toString(); }
    // The log rows of one action: "درج" for a letter stored as new.
    int logged(const QString& amal)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ?"), {amal});
    }
    store::save_outcome save_new(letter_kind kind, letter l)
    {
        // A new store for each call, so a test can change a setting between two saves and have the
        // second one follow it. The letter is taken by value, which leaves the caller's copy as it
        // was for another try.
        letter_store store(test::letter_login(*conn_, session_), kind);
        save_request r;
        r.kind = kind;
        r.adding = true;
        return store.save(l, r);
    }
    // The request of a save of the letter as shown.
    save_request stored_request(letter_store& store, const letter& shown)
    {
        save_request r;
        r.kind = store.kind();
        // Has to be taken before a test edits the letter: it records what was read from the table,
        // and the save compares it with the row to notice changes and deletions by others. Taken
        // later it would describe the edited screen.
        r.loaded = store.loaded(shown);
        return r;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::letter_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        test::grant_letter_rights();
    }

    void settings_row_created_once()
    {
        // The first load finds no row for company 3 and makes one with the defaults checked below.
        // The store built next loads the same settings again, and the count of 1 shows that it
        // reused the row.
        const register_settings first = load_register_settings(*conn_, 3);
        letter_store again(test::letter_login(*conn_, test::letter_session(3)), letter_kind::outgoing);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 3")), 1);
        QCOMPARE(first.check_no_daftar, 1);
        QCOMPARE(first.first_in, 1);
        QVERIFY(first.check_radif_nameh);
        QVERIFY(!number_typed(first, letter_kind::incoming));
        QCOMPARE(again.settings(), first);
    }

    void moving_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("expected");
        // A from of 0 means that nothing is shown yet, and an expected 0 that no letter is found.
        // The incoming register of company 1 holds 2, 5 and 9 in these rows.
        QTest::newRow("first") << "first" << qint64(0) << qint64(2);
        QTest::newRow("last") << "last" << qint64(0) << qint64(9);
        // Numbers 3 and 4 belong to outgoing letters, so the step goes from 2 straight to 5.
        QTest::newRow("next steps over the other kind's numbers") << "next" << qint64(2) << qint64(5);
        QTest::newRow("next on the last stays") << "next" << qint64(9) << qint64(9);
        QTest::newRow("next from above the register shows the last") << "next" << qint64(40) << qint64(9);
        QTest::newRow("previous") << "previous" << qint64(9) << qint64(5);
        QTest::newRow("previous on the first stays") << "previous" << qint64(2) << qint64(2);
        QTest::newRow("find") << "find" << qint64(5) << qint64(5);
        QTest::newRow("find a number of another kind") << "find" << qint64(3) << qint64(0);
        QTest::newRow("opening on a handed number") << "opening" << qint64(5) << qint64(5);
        // Number 4 exists, but as an outgoing letter. Opening then falls back to 9, while "find"
        // on such a number gives nothing.
        QTest::newRow("opening on a missing number falls back to the last") << "opening" << qint64(4) << qint64(9);
    }

    void moving()
    {
        QFETCH(QString, step);
        QFETCH(qint64, from);
        QFETCH(qint64, expected);
        for (qint64 n : {2, 5, 9})
            test::put_letter(*conn_, 1, n);
        // 20 lies above the incoming 9, so a "last" or "next" that ignored the kind would land on
        // it. The 1 and the 7 stored below do the same for the lower end and for the company.
        for (qint64 n : {3, 4, 20})
            test::put_letter(*conn_, 2, n);
        test::put_letter(*conn_, 4, 1);                                   // an archive document
        test::put_letter(*conn_, 1, 7, {}, QStringLiteral("1403/01/10"), 2);   // another company
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        // The screen walks the kind's numbers in the company and reads each
        // letter through the store.
        record::table_record_source keys(*conn_, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"),
                                         {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 1}});
        record::record_navigator walk(keys);
        const QVariant shown = from > 0 ? QVariant(from) : QVariant();
        // "find" passes its number to the store without asking the navigator, so whether the
        // letter exists is decided by store.find(). The others get their key from the navigator
        // first, and no key means no letter.
        const std::optional<QVariant> key = step == "first"      ? walk.go(record::step::first, shown)
                                            : step == "last"     ? walk.go(record::step::last, shown)
                                            : step == "next"     ? walk.go(record::step::next, shown)
                                            : step == "previous" ? walk.go(record::step::previous, shown)
                                            : step == "find"     ? std::optional<QVariant>(from)
                                                                 : walk.reshow(from);
        std::optional<letter> got = key ? store.find(key->toLongLong()) : std::nullopt;
        QCOMPARE(got ? got->number() : 0, expected);
        if (got)
            QCOMPARE(got->text(QStringLiteral("no_sanad")).toInt(), 1);
    }

    void empty_register_shows_nothing()
    {
        record::table_record_source keys(*conn_, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"),
                                         {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 3}});
        // reshow() falls back to the last number when the asked one is missing; with no letters of
        // kind 3 there is nothing to fall back to, and it too returns no key.
        record::record_navigator walk(keys);
        QVERIFY(!walk.go(record::step::first, {}));
        QVERIFY(!walk.go(record::step::next, QVariant(0)));
        QVERIFY(!walk.reshow(QVariant(3)));
    }

    void find_by_letter_number()
    {
        test::put_letter(*conn_, 2, 4, QStringLiteral("A/12"));
        test::put_letter(*conn_, 2, 6, QStringLiteral("A/12"));
        test::put_letter(*conn_, 2, 8, QStringLiteral("O'Brien"));
        letter_store store(test::letter_login(*conn_, session_), letter_kind::outgoing);
        // Letters 4 and 6 carry the same letter number, and the lower register number is returned.
        // Spaces around the typed text do not count.
        QCOMPARE(store.find_by_letter_number(QStringLiteral(" A/12 "))->number(), 4);
        // The apostrophe must reach the query as part of the value and not end a quoted text.
        QCOMPARE(store.find_by_letter_number(QStringLiteral("O'Brien"))->number(), 8);
        QVERIFY(!store.find_by_letter_number(QStringLiteral("A/1")));
        // The whole number has to match: neither the beginning "A/1" of "A/12" nor a wildcard
        // finds a letter.
        QVERIFY(!store.find_by_letter_number(QStringLiteral("%")));
    }

    void party_names()
    {
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                                   " VALUES ('00042', '1403/01/01', 'رضايي', 'علي', 'دكتر', 2, 1)"));
        test::put_letter(*conn_, 1, 1);
        test::put_letter(*conn_, 1, 2);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '00042', name_gir = 'سارا' WHERE daftar_num = 1"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '99999', name_faras = 'نام تايپ شده' WHERE daftar_num = 2"));
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        const letter one = *store.find(1);
        // The shown name is put together from the party's family name, name and title, in that
        // order with single spaces. The code 00042 in faras leads to that row.
        QCOMPARE(one.text(QStringLiteral("faras_name")), QStringLiteral("رضايي علي دكتر"));
        QCOMPARE(one.text(QStringLiteral("no_faras")), QStringLiteral("2"));
        QCOMPARE(one.sender_shown(letter_kind::incoming), QStringLiteral("رضايي علي دكتر"));
        // For an incoming letter the recipient is the name typed into name_gir, while the sender
        // above comes from the party file.
        QCOMPARE(one.recipient_shown(letter_kind::incoming), QStringLiteral("سارا"));
        // A sender code that names no party shows empty, whatever name is typed.
        QCOMPARE(store.find(2)->sender_shown(letter_kind::incoming), QString());
    }

    void numbering_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("existing");   // "<kind>:<number>" ...
        QTest::addColumn<qint64>("first");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("the first letter takes the first number itself") << 1 << "" << qint64(5) << letter_kind::incoming << qint64(5);
        // The first number counts only for an empty register: with letter 5 stored the next is 6,
        // although the setting says 100.
        QTest::newRow("then the largest plus one") << 1 << "1:5" << qint64(100) << letter_kind::incoming << qint64(6);
        QTest::newRow("mode 1 numbers each kind apart") << 1 << "1:7" << qint64(1) << letter_kind::outgoing << qint64(1);
        // Mode 2 runs incoming and outgoing letters in one sequence. The larger of 7 and 3 counts,
        // so the next outgoing letter is 8 and not 4; an internal letter in the next row still
        // starts at 1.
        QTest::newRow("mode 2 outgoing after incoming") << 2 << "1:7 2:3" << qint64(1) << letter_kind::outgoing << qint64(8);
        QTest::newRow("mode 2 internal apart") << 2 << "1:7 2:3" << qint64(1) << letter_kind::internal << qint64(1);
        QTest::newRow("mode 3 after incoming 7 outgoing is 8") << 3 << "1:7" << qint64(1) << letter_kind::outgoing << qint64(8);
        QTest::newRow("mode 3 internal joins") << 3 << "1:7 2:9" << qint64(1) << letter_kind::internal << qint64(10);
        QTest::newRow("mode 4 one sequence") << 4 << "1:7" << qint64(1) << letter_kind::internal << qint64(8);
        QTest::newRow("mode 5 kinds apart") << 5 << "1:7" << qint64(1) << letter_kind::outgoing << qint64(1);
        // Kinds 4 and 5 hold the large numbers 50 and 60, yet the sequence goes on from the
        // incoming 2 to 3.
        QTest::newRow("archive and drafts never count") << 3 << "4:50 5:60 1:2" << qint64(1) << letter_kind::incoming << qint64(3);
        QTest::newRow("another company never counts") << 1 << "c2:1:30" << qint64(1) << letter_kind::incoming << qint64(1);
    }

    void numbering()
    {
        QFETCH(int, mode);
        QFETCH(QString, existing);
        QFETCH(qint64, first);
        QFETCH(letter_kind, kind);
        QFETCH(qint64, expected);
        for (const QString& e : existing.split(u' ', Qt::SkipEmptyParts)) {
            // "c2:1:30" loses its first part, which gives company 2, and leaves kind 1 with number
            // 30. Without the prefix the letter goes to company 1.
            QStringList p = e.split(u':');
            short company = 1;
            if (p.front().startsWith(u'c'))
                company = short(p.takeFirst().mid(1).toInt());
            test::put_letter(*conn_, p[0].toInt(), p[1].toLongLong(), {}, QStringLiteral("1403/01/10"), company);
        }
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), mode);
        // The three first numbers get the same value, so a row need not say which of them its kind
        // reads.
        for (const char* c : {"first_in", "first_out", "first_int"})
            test::set_setting(*conn_, QString::fromLatin1(c), first);
        // The number proposed before the save has to be the one the save hands out, as nobody else
        // stores a letter in between. The count below then makes sure that exactly one row carries
        // it under this kind.
        QCOMPARE(letter_store(test::letter_login(*conn_, session_), kind).proposed_number(), expected);
        const store::save_outcome saved = save_new(kind, test::new_letter(kind));
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(saved.key.toLongLong(), expected);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 1 AND no_sanad = ? AND daftar_num = ?"),
                       {int(kind), expected}),
                 1);
    }

    void typed_numbers_in_the_free_modes()
    {
        // Mode 5 types every number; mode 4 the outgoing ones; an empty
        // field still gets the next number.
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 4);
        letter l = test::new_letter(letter_kind::outgoing);
        l.set(QStringLiteral("daftar_num"), QStringLiteral("40"));
        // In mode 4 the outgoing number is typed, so 40 is kept as it is. It also becomes the
        // largest number of the one sequence, from which the incoming letter goes on to 41 in
        // place of its typed 70.
        QCOMPARE(save_new(letter_kind::outgoing, l).key.toLongLong(), 40);
        letter typed_in = test::new_letter(letter_kind::incoming);
        typed_in.set(QStringLiteral("daftar_num"), QStringLiteral("70"));
        QCOMPARE(save_new(letter_kind::incoming, typed_in).key.toLongLong(), 41);   // read-only there
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
        typed_in.set(QStringLiteral("daftar_num"), QStringLiteral("70"));
        QCOMPARE(save_new(letter_kind::incoming, typed_in).key.toLongLong(), 70);
        // No number is set here, so the store gives one. Mode 5 counts the kinds apart, and the
        // first internal letter gets 1 in spite of the incoming 70.
        QCOMPARE(save_new(letter_kind::internal, test::new_letter(letter_kind::internal)).key.toLongLong(), 1);
    }

    void mode_zero_refuses_every_save()
    {
        test::put_letter(*conn_, 1, 1);
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 0);
        QCOMPARE(save_new(letter_kind::incoming, test::new_letter(letter_kind::incoming)).message, letter_texts::no_mode);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *store.find(1);
        // Mode 0 stops the save of a letter that is already stored as well, even though it would
        // need no new number. Neither refusal leaves a log row.
        QCOMPARE(store.save(shown, stored_request(store, shown)).message, letter_texts::no_mode);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    void field_checks_data()
    {
        // Each row spoils one column of an otherwise complete new letter, so the message can come
        // from that column alone. The focus is the name of the box the screen should go to, which
        // is not always "m" plus the column name, as the sender and recipient rows show.
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto in = letter_kind::incoming, out = letter_kind::outgoing, internal = letter_kind::internal;
        const QString none = empty_date_text;
        QTest::newRow("registration date in") << in << "daftar_date" << none << letter_texts::no_daftar_date_in << "mdaftar_date";
        QTest::newRow("registration date out") << out << "daftar_date" << none << letter_texts::no_daftar_date_out << "mdaftar_date";
        // An empty text has to be refused just like the blank date pattern of the other rows. In
        // the same way a value made of spaces counts as empty for the number, the sender and the
        // subject.
        QTest::newRow("registration date internal") << internal << "daftar_date" << "" << letter_texts::no_daftar_date_int << "mdaftar_date";
        QTest::newRow("letter date") << in << "nameh_date" << none << letter_texts::no_nameh_date << "mnameh_date";
        QTest::newRow("letter date out") << out << "nameh_date" << none << letter_texts::no_nameh_date_out << "mnameh_date";
        QTest::newRow("letter number blank") << in << "nameh_num" << "  " << letter_texts::no_nameh_num << "mnameh_num";
        QTest::newRow("sender of an internal letter") << internal << "name_faras" << " " << letter_texts::no_sender << "mvahead_faras";
        QTest::newRow("recipient of an internal letter") << internal << "name_gir" << "" << letter_texts::no_recipient << "mvahead_gir";
        QTest::newRow("subject") << in << "mozoh" << " " << letter_texts::no_subject << "mmozoh";
        QTest::newRow("subject out") << out << "mozoh" << "" << letter_texts::no_subject_out << "mmozoh";
        QTest::newRow("contract not registered") << in << "gharar" << "Q-9" << letter_texts::no_contract << "mgharar";
        QTest::newRow("archived without place") << in << "baygan" << "1" << letter_texts::archive_incomplete << "mbaygan_place";
        QTest::newRow("archived without place out") << out << "baygan" << "1" << letter_texts::archive_incomplete_out << "mbaygan_place";
    }

    void field_checks()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Q-1 is the one registered contract. The row with Q-9 is refused because it is missing
        // from this table, and the same letter passes once the number is changed to Q-1.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (number, company) VALUES ('Q-1', 1)"));
        letter l = test::new_letter(kind);
        l.set(column, value);
        // With the archive date given, the place is the one thing missing, which is why the focus
        // goes to the place box.
        if (column == QStringLiteral("baygan"))
            l.set(QStringLiteral("baygan_date"), QStringLiteral("1403/02/02"));
        const store::save_outcome saved = save_new(kind, l);
        QCOMPARE(saved.what, store::save_outcome::kind::refused);
        QCOMPARE(saved.message, message);
        QCOMPARE(saved.focus, focus);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 0);
        // With the field mended the same letter is stored.
        l.set(column, column == QStringLiteral("gharar") ? QStringLiteral("Q-1") : test::new_letter(letter_kind::internal).text(column));
        if (column == QStringLiteral("baygan"))
            l.set(QStringLiteral("baygan_place"), QStringLiteral("قفسه 2"));
        // Overwrites the value just copied from the internal sample letter, so the mending of a
        // date column does not depend on what the sample holds there.
        if (column.endsWith(QStringLiteral("date")))
            l.set(column, QStringLiteral("1403/02/01"));
        QVERIFY2(save_new(kind, l).ok(), qPrintable(column));
    }

    void outgoing_letter_number_from_register_number()
    {
        letter l = test::new_letter(letter_kind::outgoing);
        // Leaves the letter number empty on purpose. With outgoing letter 4 stored the new one
        // gets register number 5, and the store copies that 5 into the letter number.
        l.set(QStringLiteral("nameh_num"), QString());
        test::put_letter(*conn_, 2, 4);
        const store::save_outcome saved = save_new(letter_kind::outgoing, l);
        QVERIFY(saved.ok());
        QCOMPARE(text(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE daftar_num = 5 AND no_sanad = 2")), QStringLiteral("5"));
        // Without the setting an empty letter number is refused.
        test::set_setting(*conn_, QStringLiteral("check_radif_nameh"), 0);
        QCOMPARE(save_new(letter_kind::outgoing, l).message, letter_texts::no_nameh_num_out);
    }

    void letter_number_used_asks()
    {
        // The same letter number is used by internal letter 4 and incoming letter 6. The question
        // below names 4, so the search for a used number stays within the letter's own kind.
        test::put_letter(*conn_, 3, 4, QStringLiteral("ن/12"));
        test::put_letter(*conn_, 1, 6, QStringLiteral("ن/12"));
        // The incoming register never asks.
        QVERIFY(save_new(letter_kind::incoming, test::new_letter(letter_kind::incoming)).ok());
        letter_store store(test::letter_login(*conn_, session_), letter_kind::internal);
        letter l = test::new_letter(letter_kind::internal);
        save_request r;
        r.kind = letter_kind::internal;
        r.adding = true;
        store::save_outcome asked = store.save(l, r);
        // A question is not a refusal: nothing is written yet, and the outcome names the answer
        // that would let the save go on. Passing that answer in the third argument repeats the
        // save without asking again.
        QCOMPARE(asked.what, store::save_outcome::kind::confirm);
        QCOMPARE(asked.answer, letter_number_answer);
        QCOMPARE(asked.message, letter_texts::nameh_num_used_head + "4" + letter_texts::nameh_num_used_tail);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 3")), 1);
        QVERIFY(store.save(l, r, {asked.answer}).ok());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 3")), 2);
    }

    void typed_register_numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message names the letter that holds the number by its letter number; N-9 is what the
        // fixture gives letter 9 when no letter number is passed.
        QTest::newRow("taken by a letter of the kind")
            << "9" << letter_texts::daftar_num_taken_head + "N-9" + letter_texts::daftar_num_taken_tail;
        // Number 6 is free, but the next letter above it is 8, which is final. Number 4 two rows
        // down is accepted because the next one above it is the open letter 5, although 8 lies
        // higher still.
        QTest::newRow("below a finalised letter") << "6" << letter_texts::between_final;
        QTest::newRow("above every letter") << "12" << QString();
        QTest::newRow("free below a letter that is not final") << "4" << QString();
        // Mode 3 counts the kinds in one sequence when it hands out numbers, but a typed number
        // has to be free among letters of its own kind only, so the outgoing 3 is no obstacle.
        QTest::newRow("taken only by another kind") << "3" << QString();
    }

    void typed_register_numbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 3);
        // Lets the user type the incoming number. Without it a typed number is passed over in a
        // mode that numbers by itself, as the 70 that became 41 shows.
        test::set_setting(*conn_, QStringLiteral("in_nameh_in"), 1);
        test::put_letter(*conn_, 1, 5);
        // The last argument makes letter 8 final, the one finalised letter of this register.
        test::put_letter(*conn_, 1, 8, {}, QStringLiteral("1403/01/10"), 1, 1);
        test::put_letter(*conn_, 1, 9);
        test::put_letter(*conn_, 2, 3);
        letter l = test::new_letter(letter_kind::incoming);
        l.set(QStringLiteral("daftar_num"), typed);
        const store::save_outcome saved = save_new(letter_kind::incoming, l);
        QCOMPARE(saved.message, message);
        QCOMPARE(saved.ok(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(saved.focus, QStringLiteral("mdaftar_num"));
    }

    void stored_letter_number_checks_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lines");   // table of a stored line of the letter, or "grid"
        QTest::addColumn<QString>("message");
        // A new letter with an empty number gets the next one; a stored letter whose number was
        // wiped is refused instead.
        QTest::newRow("emptied") << letter_kind::incoming << "" << "" << letter_texts::no_daftar_num;
        // "grid" sets the number of referral lines in the request, with none in the table; the
        // next row stores one without telling the request. Either is enough to forbid a new
        // number.
        QTest::newRow("renumbered with a referral on screen") << letter_kind::incoming << "9" << "grid" << letter_texts::referred_renumber;
        QTest::newRow("renumbered with a stored referral") << letter_kind::incoming << "9" << "kavon_arja" << letter_texts::referred_renumber;
        QTest::newRow("internal with copy lines only") << letter_kind::internal << "9" << "kavon_copy_int" << letter_texts::referred_renumber;
        // "04" and 4 are the same number, so this is not a renumbering and the stored referral
        // does not matter.
        QTest::newRow("same number as digits") << letter_kind::incoming << "04" << "kavon_arja" << QString();
        // The letter becomes final after it was read. The request still describes an open letter,
        // so the refusal has to come from reading the row again at the time of the save.
        QTest::newRow("finalised meanwhile") << letter_kind::outgoing << "4" << "final" << letter_texts::final_save_out;
    }

    void stored_letter_number_checks()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        for (const char* c : {"in_nameh_in", "in_nameh_out", "in_nameh_int"})
            test::set_setting(*conn_, QString::fromLatin1(c), 1);
        test::put_letter(*conn_, int(kind), 4);
        letter_store store(test::letter_login(*conn_, session_), kind);
        letter shown = *store.find(4);
        save_request r = stored_request(store, shown);
        if (lines == QStringLiteral("grid"))
            r.referral_lines = 1;
        else if (lines == QStringLiteral("final"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        else if (!lines.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, company) VALUES (4, 0, 'x', 1)").arg(lines));
        // Set after the request was built, so the request still holds the stored 4 and the store
        // can tell that the number was changed.
        shown.set(QStringLiteral("daftar_num"), typed);
        const store::save_outcome saved = store.save(shown, r);
        QCOMPARE(saved.message, message);
        // Holds for the refused rows and for the accepted "04" alike: a letter with number 4 is
        // still there, and there is one of it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE daftar_num = 4")), 1);
    }

    void copy_line_checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        // The message counts lines from 1 and copy_line_of() from 0: the same second line is "2"
        // in the text and 1 in the result.
        const QString at2 = letter_texts::line_error + QStringLiteral("2\r");
        // This refusal carries no line number in its text, yet the outcome still points to the
        // line.
        QTest::newRow("an answered copy") << "answer" << letter_texts::copy_answered << 1;
        QTest::newRow("sent recipient changed") << "recipient" << at2 + letter_texts::copy_recipient_changed << 1;
        QTest::newRow("sent action changed") << "action" << at2 + letter_texts::copy_action_changed << 1;
        QTest::newRow("sent priority changed") << "priority" << at2 + letter_texts::copy_priority_changed << 1;
        QTest::newRow("unsent without recipient") << "new recipient" << at2 + letter_texts::copy_no_recipient << 1;
        QTest::newRow("unsent without action") << "new action" << at2 + letter_texts::copy_no_action << 1;
        QTest::newRow("every line sound") << "" << QString() << -1;
    }

    void copy_line_checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(int, line);
        // Recipient, action and priority are given twice with equal values. The rows alter one of
        // the two, and on a line with the sent status that difference is refused as a change.
        grid_line sent{QStringLiteral("علي"), QStringLiteral("اقدام"), QStringLiteral("عادي"),
                       QStringLiteral("علي"), QStringLiteral("اقدام"), QStringLiteral("عادي"), {}, letter_texts::sent_status};
        grid_line second = sent;
        if (field == QStringLiteral("answer"))
            second.answer = QStringLiteral("انجام شد");
        else if (field == QStringLiteral("recipient"))
            second.recipient = QStringLiteral("سارا");
        else if (field == QStringLiteral("action"))
            second.action = QStringLiteral("ديگر");
        else if (field == QStringLiteral("priority"))
            second.priority = QStringLiteral("فوري");
        else if (field.startsWith(QStringLiteral("new"))) {
            // Takes the sent status away as well. On a sent line the emptied field would be
            // reported as changed and not as missing.
            second.status.clear();
            (field.endsWith(QStringLiteral("recipient")) ? second.recipient : second.action).clear();
        }
        letter_store store(test::letter_login(*conn_, session_), letter_kind::internal);
        letter l = test::new_letter(letter_kind::internal);
        save_request r;
        r.kind = letter_kind::internal;
        r.adding = true;
        // The first line is sound in each row, so an index of 1 shows that the fault was placed on
        // the right line and not simply on the first.
        r.copy_lines = {sent, second};
        const store::save_outcome saved = store.save(l, r);
        QCOMPARE(saved.message, message);
        QCOMPARE(copy_line_of(saved), line);
    }

    void date_order_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("new before the last") << true << "1403/01/19" << letter_texts::date_before_last;
        // A new letter may share the date of the last one, 1403/01/20; one day earlier, as in the
        // row above, is refused.
        QTest::newRow("new on the last's date") << true << "1403/01/20" << QString();
        // Letter 2 stands between letters dated 1403/01/10 and 1403/01/20. A stored letter is
        // measured against these neighbours, so 01/09 is too early, 01/21 too late and 01/15 fits.
        QTest::newRow("stored before the previous") << false << "1403/01/09" << letter_texts::earlier_date_before;
        QTest::newRow("stored after the next") << false << "1403/01/21" << letter_texts::later_date_after;
        QTest::newRow("stored between") << false << "1403/01/15" << QString();
    }

    void date_order()
    {
        QFETCH(bool, adding);
        QFETCH(QString, date);
        QFETCH(QString, message);
        // Turns the order check on. Other tests store letters with dates in no particular order
        // without this setting.
        test::set_setting(*conn_, QStringLiteral("control_date"), 1);
        test::put_letter(*conn_, 1, 1, {}, QStringLiteral("1403/01/10"));
        test::put_letter(*conn_, 1, 2, {}, QStringLiteral("1403/01/12"));
        test::put_letter(*conn_, 1, 3, {}, QStringLiteral("1403/01/20"));
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter l = adding ? test::new_letter(letter_kind::incoming) : *store.find(2);
        // A new letter has no loaded state to compare with. A stored one takes it here, before its
        // date is changed below.
        save_request r = adding ? save_request{} : stored_request(store, l);
        r.adding = adding;
        l.set(QStringLiteral("daftar_date"), date);
        const store::save_outcome saved = store.save(l, r);
        QCOMPARE(saved.message, message);
    }

    void new_letter_row_and_log()
    {
        letter l = test::new_letter(letter_kind::incoming);
        // The spaces around the subject are there to be cut off; the row is checked for the bare
        // word.
        l.set(QStringLiteral("mozoh"), QStringLiteral("  درخواست  "));
        const store::save_outcome saved = save_new(letter_kind::incoming, l);
        QVERIFY(saved.ok());
        QCOMPARE(logged(QStringLiteral("درج")), 1);
        const auto row = conn_->rows(QStringLiteral("SELECT final, final_final, view_sanad, person_save, faras, gir, center, projeh,"
                                                    " mozoh, ataf_date, sanad FROM kavon_sanad WHERE daftar_num = 1"))
                             .front();
        QCOMPARE(row.at(0).toInt(), 0);
        QCOMPARE(row.at(1).toInt(), 0);
        QCOMPARE(row.at(2).toInt(), 0);
        QCOMPARE(row.at(3).toString(), QStringLiteral("مهدي"));
        // Columns left empty are not all stored alike for an incoming letter: the sender code, the
        // centre and the project become "0", the gir column stays empty, and an unused date gets
        // the blank pattern instead of NULL.
        QCOMPARE(row.at(4).toString(), QStringLiteral("0"));
        QCOMPARE(row.at(5).toString(), QString());
        QCOMPARE(row.at(6).toString(), QStringLiteral("0"));
        QCOMPARE(row.at(7).toString(), QStringLiteral("0"));
        QCOMPARE(row.at(8).toString(), QStringLiteral("درخواست"));
        QCOMPARE(row.at(9).toString(), empty_date_text);
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, company FROM kavon_carbar_control")).front();
        QCOMPARE(log.at(0).toString(), QStringLiteral("درج"));
        // The log text is the fixed wording for this kind of letter followed by the register
        // number, here 1.
        QCOMPARE(log.at(1).toString(), edition_of(letter_edition::automation, letter_kind::incoming).audit_save + "1");
        QCOMPARE(log.at(2).toInt(), 7);
    }

    void internal_letter_row()
    {
        letter l = test::new_letter(letter_kind::internal);
        // An internal letter has no use for a centre or an action. Both are filled in here to show
        // that the store drops them: the first five columns read below have to be empty, while the
        // typed sender name is kept.
        l.set(QStringLiteral("center"), QStringLiteral("12"));
        l.set(QStringLiteral("aghdam"), QStringLiteral("اقدام"));
        QVERIFY(save_new(letter_kind::internal, l).ok());
        const auto row = conn_->rows(QStringLiteral("SELECT center, projeh, faras, gir, aghdam, name_faras FROM kavon_sanad")).front();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(row.at(i).toString(), QString());
        QCOMPARE(row.at(5).toString(), QStringLiteral("علي"));
    }

    void stored_save_keeps_what_it_does_not_own()
    {
        test::put_letter(*conn_, 1, 3);
        // Gives values to four columns the letter screen does not edit. The save has to keep sanad
        // and final_final, but it resets view_sanad to 0 and empties person_ok, since the changed
        // letter is no longer the one that was seen and approved.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET sanad = 77, final_final = 1, view_sanad = 1, person_ok = 'رضا'"));
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *store.find(3);
        const save_request r = stored_request(store, shown);
        shown.set(QStringLiteral("mozoh"), QStringLiteral("موضوع تازه"));
        const store::save_outcome saved = store.save(shown, r);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(logged(QStringLiteral("بروزآوري")), 1);
        const auto row = conn_->rows(QStringLiteral("SELECT sanad, final_final, view_sanad, person_ok, mozoh, person_save FROM kavon_sanad")).front();
        QCOMPARE(row.at(0).toInt(), 77);
        QCOMPARE(row.at(1).toInt(), 1);
        QCOMPARE(row.at(2).toInt(), 0);
        QCOMPARE(row.at(3).toString(), QString());
        QCOMPARE(row.at(4).toString(), QStringLiteral("موضوع تازه"));
        QCOMPARE(row.at(5).toString(), QStringLiteral("مهدي"));
        QCOMPARE(text(QStringLiteral("SELECT amal FROM kavon_carbar_control")), QStringLiteral("بروزآوري"));
    }

    void renumbering_moves_pages_and_files()
    {
        // Lets the register number of a stored incoming letter be typed; without it the 10 below
        // would not count.
        test::set_setting(*conn_, QStringLiteral("in_nameh_in"), 1);
        test::put_letter(*conn_, 1, 3);
        test::put_letter(*conn_, 2, 3);
        // Pages are filed under the kind plus 20, so 21 and 22 belong to incoming and outgoing
        // letters, while data_public uses the kind itself. A renumbering has to follow both
        // schemes and leave the outgoing letter 3 with its page and file alone.
        for (int kind : {21, 22})
            conn_->exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif) VALUES (1, 3, ?, 1)"), {kind});
        for (int kind : {1, 2})
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (1, 3, ?, 0, 'f')"), {kind});
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *store.find(3);
        const save_request r = stored_request(store, shown);
        shown.set(QStringLiteral("daftar_num"), QStringLiteral("10"));
        QVERIFY(store.save(shown, r).ok());
        QVERIFY(!store.find(3));
        QVERIFY(store.find(10));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE no_sanad = 21 AND sanad = 10")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = 1 AND sanad = 10")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE no_sanad = 22 AND sanad = 3")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = 2 AND sanad = 3")), 1);
    }

    void save_after_another_station_deleted()
    {
        for (qint64 n = 1; n <= 3; ++n)
            test::put_letter(*conn_, 1, n);
        letter_store mine(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *mine.find(3);
        const save_request r = stored_request(mine, shown);
        // Another station deletes letter 1: letter 3 is now 2, number 3 holds none.
        letter_store theirs(test::letter_login(*conn_, session_), letter_kind::incoming);
        // The delete closes the gap, so letters 2 and 3 become 1 and 2. The first station still
        // believes that its letter has number 3.
        QVERIFY(theirs.remove(theirs.loaded(*theirs.find(1))).ok());
        shown.set(QStringLiteral("mozoh"), QStringLiteral("تغيير"));
        const store::save_outcome refused = mine.save(shown, r);
        // The store asks whether to store the screen as a new letter.
        QCOMPARE(refused.what, store::save_outcome::kind::vanished);
        QCOMPARE(refused.message, letter_texts::vanished_question);
        // The letter number N-3 shows that row 2 is the letter this station had open. It must not
        // be overwritten under its new number without asking, and the changed subject must be in
        // no row.
        QCOMPARE(text(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE daftar_num = 2")), QStringLiteral("N-3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE mozoh = 'تغيير'")), 0);
        // Confirmed: the screen is stored as a new letter with the next number.
        save_request confirmed = r;
        confirmed.adding = true;
        // The loaded state describes a row that is no longer found under its number, so it is
        // emptied along with the change to adding. Two letters are left, which makes 3 the next
        // number.
        confirmed.loaded = {};
        const store::save_outcome again = mine.save(shown, confirmed);
        QVERIFY(again.ok());
        QCOMPARE(logged(QStringLiteral("درج")), 1);
        QCOMPARE(again.key.toLongLong(), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 3);
    }

    void save_after_another_station_changed()
    {
        test::put_letter(*conn_, 2, 1);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::outgoing);
        letter shown = *store.find(1);
        const save_request r = stored_request(store, shown);
        // Changes the row after the request was built. The save finds a subject other than the one
        // it had loaded and stops, so the other station's text stays.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET mozoh = 'ديگري'"));
        const store::save_outcome saved = store.save(shown, r);
        QCOMPARE(saved.what, store::save_outcome::kind::changed);
        QCOMPARE(text(QStringLiteral("SELECT mozoh FROM kavon_sanad")), QStringLiteral("ديگري"));
        // A mark set meanwhile from the boxes is no change of the letter.
        letter again = *store.find(1);
        const save_request before_mark = stored_request(store, again);
        // Archive columns are left out of the comparison with the loaded state, so this update
        // does not block the save as the changed subject did above.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET baygan = 1, baygan_place = 'قفسه'"));
        const store::save_outcome marked = store.save(again, before_mark);
        QVERIFY(marked.ok());
    }

    void too_long_value_changes_nothing()
    {
        test::put_letter(*conn_, 1, 1);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *store.find(1);
        const save_request r = stored_request(store, shown);
        shown.set(QStringLiteral("attach"), QString(1001, u'x'));
        // The engine rejects the 1001 characters, and that arrives as an exception and not as an
        // outcome, so a caller has to catch it. The checks below make sure that neither a part of
        // the letter nor a log row stays behind.
        QVERIFY_THROWS_EXCEPTION(db_error, store.save(shown, r));
        QCOMPARE(text(QStringLiteral("SELECT attach FROM kavon_sanad")), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    void without_the_right_nothing_is_written()
    {
        test::grant_letter_rights(false, false);
        QCOMPARE(save_new(letter_kind::incoming, test::new_letter(letter_kind::incoming)).message, letter_texts::no_right);
        test::put_letter(*conn_, 1, 1);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        const loaded_letter shown = store.loaded(*store.find(1));
        QCOMPARE(store.remove(shown).message, letter_texts::no_right);
        QCOMPARE(store.set_void(shown, true).message, letter_texts::no_right);
        // One count covers the three refusals: a stored new letter would make it 2, and a delete
        // or a void would make it 0.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE batel = 0")), 1);
    }

    void two_stations_get_different_numbers()
    {
        const connection_params params = conn_->params();
        letter_store mine(test::letter_login(*conn_, session_), letter_kind::incoming);
        // Keeps the first save uncommitted while the second station starts its own. If both worked
        // out the next number from the committed rows alone, each would get 1.
        transaction held(*conn_);
        letter l = test::new_letter(letter_kind::incoming);
        save_request r;
        r.adding = true;
        QCOMPARE(mine.save(l, r).key.toLongLong(), 1);
        QString failure;
        qint64 theirs = 0;
        // The work runs on a connection of its own in another thread, as from a second computer.
        // Connection and login are made there, and an error comes back as text in failure, because
        // a failed check in that thread could not end this test.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn) {
            const login_state s = test::letter_session();
            letter_store store(test::letter_login(conn, s), letter_kind::incoming);
            letter t = test::new_letter(letter_kind::incoming);
            save_request tr;
            tr.adding = true;
            theirs = store.save(t, tr).key.toLongLong();
        });
        // Makes letter 1 visible to the other station, whose save can now count it and take 2.
        held.commit();
        // theirs and failure live on this stack and are written by the other thread, so they may
        // be read only after it has ended.
        other->wait();
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(theirs, 2);
    }

    void delete_five_of_nine()
    {
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 3);
        for (short company : {1, 2})
            for (qint64 n = 1; n <= 9; ++n)
                for (int kind : {1, 2}) {
                    test::put_letter(*conn_, kind, n, QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(n),
                                     QStringLiteral("1403/01/10"), company);
                    // Names company, kind and original number, for example "1/1/6", and goes into
                    // each row that belongs to the letter. After the renumbering it still tells
                    // which letter a row was made for.
                    const QString mark = QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(n);
                    const QVariantList k{company, n, kind, mark};
                    // Pages hold the kind plus 20, so the query adds it to the same parameter list
                    // that serves the other tables.
                    conn_->exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, number) VALUES (?, ?, ? + 20, 1, ?)"), k);
                    conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, 0, ?)"), k);
                    conn_->exec(QStringLiteral("INSERT INTO Data_wav (company, sanad, no_sanad, no, radif, attach) VALUES (?, ?, ?, 2, 0, ?)"), k);
                    conn_->exec(QStringLiteral("INSERT INTO Data_sign (company, sanad, no_sanad, no, radif, attach) VALUES (?, ?, ?, 2, 0, ?)"), k);
                    // The serial is worked out so that no two rows share one: company 1, kind 2,
                    // letter 5 gives 1000 + 200 + 5 = 1205. The kind is passed as text here, and
                    // again when the rows are read back.
                    conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, sanad, no, radif, mozoh) VALUES (?, ?, ?, ?, 0, ?)"),
                                {company * 1000 + kind * 100 + n, company, n, QString::number(kind), mark});
                    // Letter 5 gets no referral and no copy, since either would forbid its delete.
                    // The others have one, which the refusal for letter 4 below uses and which
                    // shows that these lines move along too.
                    if (n != 5)
                        conn_->exec(QStringLiteral("INSERT INTO %1 (company, daftar_num, radif, mahal) VALUES (?, ?, 0, ?)")
                                        .arg(kind == 1 ? QStringLiteral("kavon_arja") : QStringLiteral("kavon_copy")),
                                    {company, n, mark});
                }
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        // Asks for the reason without deleting. Both line counts from the screen are 0, so the
        // answer rests on the referral stored for letter 4.
        QCOMPARE(store.delete_refusal(store.loaded(*store.find(4)), 0, 0), letter_texts::referred_no_delete);
        const store::save_outcome done = store.remove(store.loaded(*store.find(5)));
        QVERIFY2(done.ok(), qPrintable(done.message));
        const QList<std::pair<QString, QString>> stores{
            {QStringLiteral("kavon_sanad"), QStringLiteral("SELECT daftar_num, nameh_num FROM kavon_sanad WHERE company = ? AND no_sanad = ?")},
            {QStringLiteral("pictures"), QStringLiteral("SELECT sanad, number FROM pictures WHERE company = ? AND no_sanad = ? + 20")},
            {QStringLiteral("data_public"), QStringLiteral("SELECT sanad, attach FROM data_public WHERE company = ? AND no_sanad = ?")},
            {QStringLiteral("Data_wav"), QStringLiteral("SELECT sanad, attach FROM Data_wav WHERE company = ? AND no_sanad = ?")},
            {QStringLiteral("Data_sign"), QStringLiteral("SELECT sanad, attach FROM Data_sign WHERE company = ? AND no_sanad = ?")},
            {QStringLiteral("Kavon_inbox"), QStringLiteral("SELECT sanad, mozoh FROM Kavon_inbox WHERE company = ? AND no = ?")},
        };
        for (const auto& [name, sql] : stores)
            for (short company : {1, 2})
                for (int kind : {1, 2}) {
                    QVariantList params{company, kind};
                    if (name == QStringLiteral("Kavon_inbox"))
                        params[1] = QString::number(kind);
                    // Only incoming letters of company 1 move up. Outgoing ones keep their numbers
                    // although mode 3 numbers both kinds in one sequence, and company 2 is not
                    // touched.
                    const bool moved = company == 1 && kind == 1;
                    const auto rows = conn_->rows(sql, params);
                    QCOMPARE(int(rows.size()), moved ? 8 : 9);
                    for (const QVariantList& row : rows) {
                        // The third part of the mark is the number before the delete. For a row
                        // marked "1/1/6" that is 6, and it now has to stand under 5; rows up to 4
                        // keep their number, and no row of letter 5 may be left.
                        const qint64 was = row.at(1).toString().section(u'/', 2).toLongLong();
                        QVERIFY2(!moved || was != 5, qPrintable(name));
                        QCOMPARE(row.at(0).toLongLong(), moved && was > 5 ? was - 1 : was);
                    }
                }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE company = 1 AND daftar_num = 5 AND mahal = '1/1/6'")), 1);
        // The copy of outgoing letter 6 stays at 6, while the referral of incoming letter 6 went
        // to 5.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_copy WHERE company = 1 AND daftar_num = 6 AND mahal = '1/2/6'")), 1);
        QCOMPARE(text(QStringLiteral("SELECT amal FROM kavon_carbar_control")), QStringLiteral("حذف"));
    }

    void delete_refusals_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("final") << letter_kind::incoming << "final" << letter_texts::final_no_delete;
        // The copy exists on the screen alone and is passed as a count. The next row has none on
        // the screen but one in the table, and both forbid the delete.
        QTest::newRow("outgoing with a copy on screen") << letter_kind::outgoing << "grid" << letter_texts::copied_no_delete_out;
        QTest::newRow("internal with copy lines only") << letter_kind::internal << "kavon_copy_int" << letter_texts::copied_no_delete_int;
        QTest::newRow("void letters go") << letter_kind::internal << "void" << QString();
        QTest::newRow("deleted meanwhile") << letter_kind::incoming << "gone" << QString();
        // The empty message here and in the row above is not compared: delete_refusals() checks
        // the kind of outcome for these two and leaves early.
        QTest::newRow("changed meanwhile") << letter_kind::outgoing << "changed" << QString();
    }

    void delete_refusals()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, state);
        QFETCH(QString, message);
        test::put_letter(*conn_, int(kind), 1);
        letter_store store(test::letter_login(*conn_, session_), kind);
        // Taken before the row is altered, so the store has to find out the new state by itself
        // when it deletes.
        const loaded_letter shown = store.loaded(*store.find(1));
        int grid = 0;
        if (state == QStringLiteral("final"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        else if (state == QStringLiteral("void"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET batel = 1"));
        else if (state == QStringLiteral("grid"))
            grid = 1;
        else if (state == QStringLiteral("gone"))
            conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        else if (state == QStringLiteral("changed"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET mozoh = 'ديگري'"));
        else
            conn_->exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, company) VALUES (1, 0, 'x', 1)").arg(state));
        const store::save_outcome out = store.remove(shown, 0, grid);
        if (state == QStringLiteral("gone")) {
            QCOMPARE(out.what, store::save_outcome::kind::vanished);
            return;
        }
        // The letter is shown again before it may go.
        if (state == QStringLiteral("changed")) {
            QCOMPARE(out.what, store::save_outcome::kind::changed);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 1);
            return;
        }
        QCOMPARE(out.message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), message.isEmpty() ? 0 : 1);
    }

    void marks_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("amal");
        QTest::addColumn<QString>("stored");   // batel / baygan|date|place after
        const auto in = letter_kind::incoming, out = letter_kind::outgoing;
        QTest::newRow("void") << in << "void" << true << "" << "" << "" << "باطل نمودن" << "1";
        QTest::newRow("void cleared") << in << "void" << false << "" << "" << "" << "عدم باطل" << "0";
        QTest::newRow("archive") << in << "archive" << true << "1403/03/01" << " قفسه 1 " << "" << "بايگاني نمودن" << "1|1403/03/01|قفسه 1";
        QTest::newRow("archive without date") << in << "archive" << true << empty_date_text << "قفسه 1" << letter_texts::archive_needs_place << "" << "0|    /  /  |";
        QTest::newRow("archive without place") << out << "archive" << true << "1403/03/01" << " " << letter_texts::archive_needs_place << "" << "0|    /  /  |";
        // A successful mark can carry a message too: outgoing letters get a notice. That is why
        // marks() tells success from refusal by the expected log action and not by an empty
        // message.
        QTest::newRow("outgoing archive notice") << out << "archive" << true << "1403/03/01" << "قفسه 1" << letter_texts::archived_notice << "بايگاني نمودن" << "1|1403/03/01|قفسه 1";
        // Taking the mark off does not clear the archive details. The date and place handed over
        // are stored next to the 0.
        QTest::newRow("unarchive keeps date and place") << out << "archive" << false << "1403/03/02" << "قفسه 2" << letter_texts::unarchived_notice << "عدم بايگاني" << "0|1403/03/02|قفسه 2";
        QTest::newRow("a final letter is still voided") << in << "final void" << true << "" << "" << "" << "باطل نمودن" << "1";
    }

    void marks()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, mark);
        QFETCH(bool, on);
        QFETCH(QString, date);
        QFETCH(QString, place);
        QFETCH(QString, message);
        QFETCH(QString, amal);
        QFETCH(QString, stored);
        test::put_letter(*conn_, int(kind), 2);
        if (mark.startsWith(QStringLiteral("final")))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        letter_store store(test::letter_login(*conn_, session_), kind);
        const loaded_letter shown = store.loaded(*store.find(2));
        // "final void" has to match both ways: its beginning makes the letter final above, its end
        // picks set_void() here.
        const store::save_outcome out = mark.endsWith(QStringLiteral("void")) ? store.set_void(shown, on)
                                                                              : store.set_archive(shown, on, date, place);
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok(), !amal.isEmpty());
        const QString after = mark.endsWith(QStringLiteral("void"))
            ? text(QStringLiteral("SELECT batel FROM kavon_sanad"))
            : [&] {
                  // Joins the three archive columns into one text such as "1|1403/03/01|" and the
                  // place, so a data row can state them together. An untouched letter reads 0, the
                  // blank date and nothing.
                  QStringList parts;
                  const auto rows = conn_->rows(QStringLiteral("SELECT baygan, baygan_date, baygan_place FROM kavon_sanad"));
                  for (const QVariant& v : rows.front())
                      parts << v.toString();
                  return parts.join(u'|');
              }();
        QCOMPARE(after, stored);
        QCOMPARE(text(QStringLiteral("SELECT amal FROM kavon_carbar_control")), amal);
    }

    void marks_act_on_the_shown_letter()
    {
        test::put_letter(*conn_, 1, 1);
        test::put_letter(*conn_, 1, 2);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        letter shown = *store.find(1);
        // Holds the letter as it was read. The mark goes by this and not by the number box, so
        // typing 2 there does not void letter 2.
        const loaded_letter loaded = store.loaded(shown);
        shown.set(QStringLiteral("daftar_num"), QStringLiteral("2"));   // typed into the box
        QVERIFY(store.set_void(loaded, true).ok());
        QCOMPARE(text(QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE batel = 1")), QStringLiteral("1"));
        // A letter deleted meanwhile gets no mark.
        QVERIFY(store.remove(store.loaded(*store.find(1))).ok());
        // After the delete, letter 2 has moved up to number 1, so a row with the old number does
        // exist. The answer is still "vanished": the loaded letter is recognised by more than its
        // number, and its neighbour gets no mark by mistake.
        QCOMPARE(store.set_void(loaded, false).what, store::save_outcome::kind::vanished);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_register)
#include "tst_letter_register.moc"
