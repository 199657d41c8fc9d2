// Saving a letter in both editions on the engine under test: the checks
// in each edition's order and wording, `final` read inside the save, the
// row updated in place keeping what the save does not own (the void mark,
// the voucher, the automation's answered lines with their voices and
// notes), plain lines numbered by their place in the grid, capped to their
// columns, empty dates stored as the blank mask, and a save after another
// station's delete.
#include <QtTest>

#include "database/connection.h"
#include "secretariat/letters/letter_texts.h"
#include "tests/secretariat/letter_sec_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;
using store::declared_row;

namespace {

const letter_edition automation = letter_edition::automation;
const letter_edition secretariat_edition = letter_edition::secretariat;

// A referral line as a grid hands it: "radif|date|place|return|action".
declared_row referral(const QString& cells)
{
    const QStringList c = cells.split(u'|');
    declared_row line;
    int i = 0;
    for (const char* column : {"radif", "arja_date", "mahal", "return_date", "aghdam"})
        line.set(QString::fromLatin1(column), c.value(i++));
    return line;
}

declared_row copy_line(const QString& place, const QString& radif = {})
{
    return {{QStringLiteral("radif"), radif}, {QStringLiteral("mahal"), place}};
}

} // namespace

class tst_letter_sec_save : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toString(); }
    // "radif:place" of a line table, by radif.
    QString lines_of(const QString& table, const QString& more = {})
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT radif, mahal%1 FROM %2 ORDER BY radif").arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more, table)))
        {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u':');
        }
        return out.join(u' ');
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
        test::grant_both_editions();
    }

    void cleanup() { current_rights().clear(); }

    // Each check of a new letter with each edition's text and focus; an
    // empty text: that edition saves the letter. The first failing check
    // speaks.
    void checks_in_order_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QStringList>("changes");   // column=value ...
        QTest::addColumn<QString>("secretariat");
        QTest::addColumn<QString>("automation");
        QTest::addColumn<QString>("focus");
        const auto in = letter_kind::incoming, out = letter_kind::outgoing, internal = letter_kind::internal;
        const QString none;
        const QString blank = empty_date_text;
        QTest::newRow("register date, incoming")
            << in << QStringList{"daftar_date=" + blank}
            << " تاريخ ثبت وارد نشده است ....  ثبت امكان پذير نيست" << letter_texts::no_daftar_date_in << "mdaftar_date";
        QTest::newRow("register date, internal")
            << internal << QStringList{"daftar_date="}
            << " تاريخ ثبت وارد نشده است .... ثبت امكان پذير نيست " << letter_texts::no_daftar_date_int << "mdaftar_date";
        QTest::newRow("letter date, incoming")
            << in << QStringList{"nameh_date=" + blank}
            << " تاريخ نامه وارد نشده است ....  ثبت امكان پذير نيست" << letter_texts::no_nameh_date << "mnameh_date";
        QTest::newRow("letter date, outgoing")
            << out << QStringList{"nameh_date="}
            << " تاريخ نامه وارد نشده است .... ثبت امكان پذير نيست " << letter_texts::no_nameh_date_out << "mnameh_date";
        QTest::newRow("letter date, internal")
            << internal << QStringList{"nameh_date="}
            << " تاريخ نامه وارد نشده است .... ثبت امكان پذير نيست" << letter_texts::no_nameh_date << "mnameh_date";
        QTest::newRow("letter number, incoming")
            << in << QStringList{"nameh_num= "}
            << " شماره نامه وارد نشده است ....  ثبت امكان پذير نيست" << letter_texts::no_nameh_num << "mnameh_num";
        QTest::newRow("letter number, internal")
            << internal << QStringList{"nameh_num="}
            << " شماره نامه وارد نشده است .... ثبت امكان پذير نيست" << letter_texts::no_nameh_num << "mnameh_num";
        QTest::newRow("sender of an internal letter")
            << internal << QStringList{"name_faras= "}
            << " فرستنده و يا واحد فرستنده بايد مشخص گردد .... ثبت امكان پذير نيست" << letter_texts::no_sender
            << "mvahead_faras";
        QTest::newRow("recipient of an internal letter")
            << internal << QStringList{"name_gir="}
            << "ثبت امكان پذير نيست  .... گيرنده و يا واحد گيرنده بايد مشخص گردد " << letter_texts::no_recipient
            << "mvahead_gir";
        QTest::newRow("a unit stands for a name") << internal << QStringList{"name_gir=", "vahead_gir=اداري"} << none
                                                  << none << "";
        QTest::newRow("contract not registered") << out << QStringList{"gharar=Q-9"} << letter_texts::no_contract
                                                 << letter_texts::no_contract << "mgharar";
        QTest::newRow("subject: the automation's only") << in << QStringList{"mozoh="} << none << letter_texts::no_subject
                                                        << "mmozoh";
        QTest::newRow("archive place: the automation's only")
            << out << QStringList{"baygan=1", "baygan_date=1403/02/02"} << none << letter_texts::archive_incomplete_out
            << "mbaygan_place";
        QTest::newRow("the register date speaks before the letter number")
            << in << QStringList{"nameh_num=", "daftar_date="}
            << " تاريخ ثبت وارد نشده است ....  ثبت امكان پذير نيست" << letter_texts::no_daftar_date_in << "mdaftar_date";
    }

    void checks_in_order()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QStringList, changes);
        QFETCH(QString, secretariat);
        QFETCH(QString, automation);
        QFETCH(QString, focus);
        for (const letter_edition edition : {secretariat_edition, ::automation}) {
            test::clear_letter_tables(*conn_);
            letter l = test::new_letter(kind);
            for (const QString& c : changes)
                l.set(c.section(u'=', 0, 0), c.section(u'=', 1));
            const auto store = test::edition_store(*conn_, edition, kind);
            const store::save_outcome saved = test::save_new_letter(*store, l);
            const QString message = edition == secretariat_edition ? secretariat : automation;
            const QString at = test::edition_name(edition);
            if (message.isEmpty()) {
                QVERIFY2(saved.ok(), qPrintable(at + saved.message));
                continue;
            }
            QVERIFY2(saved.what == store::save_outcome::kind::refused, qPrintable(at));
            QCOMPARE(saved.message, message);
            QCOMPARE(saved.focus, focus);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 0);
        }
    }

    // Every secretariat register asks before storing a letter number its
    // kind already holds; the automation's incoming register does not.
    void letter_number_used_asks()
    {
        for (const letter_edition edition : {secretariat_edition, automation}) {
            test::clear_letter_tables(*conn_);
            test::put_letter(*conn_, 1, 6, QStringLiteral("ن/12"));
            const auto store = test::edition_store(*conn_, edition, letter_kind::incoming);
            const store::save_outcome first = test::save_new_letter(*store, test::new_letter(letter_kind::incoming));
            if (edition == automation) {
                QVERIFY(first.ok());
                continue;
            }
            QCOMPARE(first.what, store::save_outcome::kind::confirm);
            QCOMPARE(first.message, letter_texts::nameh_num_used_head + "6" + letter_texts::nameh_num_used_tail);
            QCOMPARE(first.focus, QStringLiteral("mnameh_num"));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 1);
            QVERIFY(test::save_new_letter(*store, test::new_letter(letter_kind::incoming), {first.answer}).ok());
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE nameh_num = 'ن/12'")), 2);
        }
    }

    // An outgoing letter typed without a letter number takes its register
    // number as one, without asking about letters stored with a blank one.
    void blank_outgoing_letter_number()
    {
        for (const letter_edition edition : {secretariat_edition, automation}) {
            test::clear_letter_tables(*conn_);
            test::put_letter(*conn_, 2, 4);
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET nameh_num = ''"));
            letter l = test::new_letter(letter_kind::outgoing);
            l.set(QStringLiteral("nameh_num"), QString());
            const store::save_outcome saved =
                test::save_new_letter(*test::edition_store(*conn_, edition, letter_kind::outgoing), l);
            QVERIFY2(saved.ok(), qPrintable(test::edition_name(edition) + saved.message));
            QCOMPARE(text(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE daftar_num = 5")), QStringLiteral("5"));
        }
    }

    // The secretariat's incoming register refuses the first referral line
    // with a date and no place, naming it from 1; a place without a date
    // passes.
    void referral_line_without_place()
    {
        const auto store = test::edition_store(*conn_, secretariat_edition, letter_kind::incoming);
        letter l = test::new_letter(letter_kind::incoming);
        l.lines.insert(QStringLiteral("kavon_arja"), {referral(QStringLiteral("||الف||")), referral(QStringLiteral("||||")),
                                                      referral(QStringLiteral("|1403/02/03|||")),
                                                      referral(QStringLiteral("|1403/02/04|||"))});
        const store::save_outcome saved = test::save_new_letter(*store, l);
        QCOMPARE(saved.what, store::save_outcome::kind::refused);
        QCOMPARE(saved.message, QStringLiteral("خطا در خط 3\r تاريخ  ارجاع وارد شده ولي محل ارجاع مشخص نشده است  . "));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 0);
        l.lines[QStringLiteral("kavon_arja")].resize(2);
        QVERIFY(test::save_new_letter(*store, l).ok());
        QCOMPARE(lines_of(QStringLiteral("kavon_arja"), QStringLiteral("arja_date")),
                 QStringLiteral("0:الف:") + empty_date_text);
    }

    // A letter finalised by another station after it was shown is refused
    // by the save, which reads `final` under the lock.
    void finalised_meanwhile_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("secretariat incoming") << secretariat_edition << letter_kind::incoming << letter_texts::final_save_out;
        QTest::newRow("secretariat internal") << secretariat_edition << letter_kind::internal << letter_texts::final_save_out;
        QTest::newRow("automation incoming") << automation << letter_kind::incoming << letter_texts::final_save;
        QTest::newRow("automation outgoing") << automation << letter_kind::outgoing << letter_texts::final_save_out;
    }

    void finalised_meanwhile()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(QString, message);
        test::put_letter(*conn_, int(kind), 3);
        const auto store = test::edition_store(*conn_, edition, kind);
        letter shown = *store->find(3);
        const save_request r = test::shown_request(*store, shown);
        const auto other = connection::open(conn_->params());
        other->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        shown.set(QStringLiteral("mozoh"), QStringLiteral("تغيير"));
        const store::save_outcome saved = store->save(shown, r);
        QCOMPARE(saved.what, store::save_outcome::kind::refused);
        QCOMPARE(saved.message, message);
        QCOMPARE(text(QStringLiteral("SELECT mozoh FROM kavon_sanad")), QStringLiteral("موضوع 3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // A letter the automation referred (its line answered, with a cartable
    // item, a voice and a note), void and quoted by voucher 7, keeps all of
    // it through a secretariat save of its subject; a line added beside the
    // answered one takes the next number.
    void automation_data_survives()
    {
        test::put_letter(*conn_, 1, 4);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET batel = 1, sanad = 7, final_final = 0"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, company, radif, mahal, pasokh, inbox, status,"
                                   " faras) VALUES (4, 1, 0, 'مالي', 'انجام شد', 11, 'ارجاع شده', 'مهدي')"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh, pasokh)"
                                   " VALUES (11, 4, 0, 1, '1', 'مالي', 'انجام شد')"));
        for (const char* media : {"Data_wav", "Data_sign"})
            conn_->exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, no, radif, path) VALUES (1, 4, 1, 1, 0, 'x')")
                            .arg(QLatin1String(media)));
        const auto store = test::edition_store(*conn_, secretariat_edition, letter_kind::incoming);
        letter shown = *store->find(4);
        QCOMPARE(shown.lines.value(QStringLiteral("kavon_arja")).size(), size_t(1));
        QCOMPARE(store->carrying_lines(4, QStringLiteral("kavon_arja")), QList<int>{0});
        const save_request r = test::shown_request(*store, shown);
        shown.set(QStringLiteral("mozoh"), QStringLiteral("موضوع تازه"));
        // The answered line typed over on the screen, and a new one.
        std::vector<declared_row>& lines = shown.lines[QStringLiteral("kavon_arja")];
        lines[0].set(QStringLiteral("mahal"), QStringLiteral("ديگر"));
        lines.push_back(referral(QStringLiteral("|1403/02/05|اداري||بررسي")));
        const store::save_outcome saved = store->save(shown, r);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        const auto row = conn_->rows(QStringLiteral("SELECT batel, sanad, mozoh, final FROM kavon_sanad")).front();
        QCOMPARE(row.at(0).toInt(), 1);
        QCOMPARE(row.at(1).toInt(), 7);
        QCOMPARE(row.at(2).toString(), QStringLiteral("موضوع تازه"));
        QCOMPARE(lines_of(QStringLiteral("kavon_arja"), QStringLiteral("pasokh, inbox, status")),
                 QStringLiteral("0:مالي:انجام شد:11:ارجاع شده 1:اداري::0:"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 11 AND pasokh = 'انجام شد'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav WHERE sanad = 4 AND radif = 0")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_sign WHERE sanad = 4 AND radif = 0")), 1);
        QCOMPARE(text(QStringLiteral("SELECT amal FROM kavon_carbar_control")), QStringLiteral("بروزآوري"));
        // A letter with a line the automation sent keeps its number.
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
        const auto typed = test::edition_store(*conn_, secretariat_edition, letter_kind::incoming);
        letter again = *typed->find(4);
        const save_request r2 = test::shown_request(*typed, again);
        again.set(QStringLiteral("daftar_num"), QStringLiteral("9"));
        QCOMPARE(typed->save(again, r2).message, letter_texts::referred_renumber);
    }

    // Plain lines are numbered by their place in the grid, a skipped line
    // leaving a gap; a new letter's as well as a changed one's; the
    // internal letter's lines carry `no` 1.
    void plain_lines_by_position_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("referral_grid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("incoming referrals") << letter_kind::incoming << "kavon_arja" << true << "0:الف 2:ج 3:د";
        QTest::newRow("outgoing copies") << letter_kind::outgoing << "kavon_copy" << false << "0:الف 2:ج";
        QTest::newRow("internal referrals") << letter_kind::internal << "kavon_arja_int" << true << "0:الف 2:ج 3:د";
        QTest::newRow("internal copies") << letter_kind::internal << "kavon_copy_int" << false << "0:الف 2:ج";
    }

    void plain_lines_by_position()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, table);
        QFETCH(bool, referral_grid);
        QFETCH(QString, expected);
        const auto store = test::edition_store(*conn_, secretariat_edition, kind);
        letter l = test::new_letter(kind);
        std::vector<declared_row> typed;
        if (referral_grid)
            typed = {referral(QStringLiteral("||الف||")), referral(QStringLiteral("|||1403/02/09|پيگيري")),
                     referral(QStringLiteral("||ج||")), referral(QStringLiteral("|1403/02/02|د||"))};
        else
            typed = {copy_line(QStringLiteral("الف")), copy_line(QStringLiteral(" ")), copy_line(QStringLiteral("ج"))};
        l.lines.insert(table, typed);
        QVERIFY(test::save_new_letter(*store, l).ok());
        QCOMPARE(lines_of(table), expected);
        if (kind == letter_kind::internal)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE no <> 1").arg(table)), 0);
        // Shown again and saved with the second line removed: numbered anew.
        letter shown = *store->find(1);
        const save_request r = test::shown_request(*store, shown);
        std::vector<declared_row>& lines = shown.lines[table];
        QVERIFY(lines.size() >= 2);
        lines.erase(lines.begin());
        QVERIFY(store->save(shown, r).ok());
        QCOMPARE(lines_of(table), referral_grid ? QStringLiteral("0:ج 1:د") : QStringLiteral("0:ج"));
        // A renumbered letter (mode 5) takes its plain lines along.
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
        const auto typed_store = test::edition_store(*conn_, secretariat_edition, kind);
        letter again = *typed_store->find(1);
        const save_request r2 = test::shown_request(*typed_store, again);
        again.set(QStringLiteral("daftar_num"), QStringLiteral("8"));
        QVERIFY(typed_store->save(again, r2).ok());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE daftar_num = 8").arg(table)), referral_grid ? 2 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE daftar_num = 1").arg(table)), 0);
        // A delete compares the lines as shown with the stored ones: the
        // letter is not taken for one changed meanwhile.
        const store::save_outcome removed = typed_store->remove(typed_store->loaded(*typed_store->find(8)));
        QVERIFY(removed.what != store::save_outcome::kind::changed);
    }

    // Cells are cut to their columns (a place of 50 characters into
    // `mahal` 40) and an empty date cell is stored as the blank mask.
    void cells_capped_and_blank_dates()
    {
        const auto store = test::edition_store(*conn_, secretariat_edition, letter_kind::incoming);
        letter l = test::new_letter(letter_kind::incoming);
        l.lines.insert(QStringLiteral("kavon_arja"),
                       {referral(QStringLiteral("||") + QString(50, u'ض') + QStringLiteral("||") + QString(120, u'ق'))});
        QVERIFY(test::save_new_letter(*store, l).ok());
        const auto row = conn_->rows(QStringLiteral("SELECT mahal, arja_date, return_date, aghdam FROM kavon_arja")).front();
        QCOMPARE(row.at(0).toString(), QString(40, u'ض'));
        QCOMPARE(row.at(1).toString(), empty_date_text);
        QCOMPARE(row.at(2).toString(), empty_date_text);
        QCOMPARE(row.at(3).toString(), QString(100, u'ق'));
    }

    // A save after another station's delete moved the later letters down.
    // The shown letter moved: its number holds another letter, the save is
    // refused as a change made meanwhile (the screen shows the register
    // again). The shown number gone: the edition's question of storing it
    // as new. Nothing is written either way.
    void save_after_another_station_deleted_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<int>("shown_number");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        const int changed = int(store::save_outcome::kind::changed), vanished = int(store::save_outcome::kind::vanished);
        QTest::newRow("secretariat incoming, moved") << secretariat_edition << letter_kind::incoming << 2 << changed
                                                     << letter_texts::changed_meanwhile;
        QTest::newRow("secretariat outgoing, gone") << secretariat_edition << letter_kind::outgoing << 3 << vanished
                                                    << letter_texts::vanished_question_out;
        QTest::newRow("secretariat internal, gone") << secretariat_edition << letter_kind::internal << 3 << vanished
                                                    << letter_texts::vanished_question;
        QTest::newRow("automation internal, moved") << automation << letter_kind::internal << 2 << changed
                                                    << letter_texts::changed_meanwhile;
        QTest::newRow("automation incoming, gone") << automation << letter_kind::incoming << 3 << vanished
                                                   << letter_texts::vanished_question;
    }

    void save_after_another_station_deleted()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(int, shown_number);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        for (qint64 n = 1; n <= 3; ++n)
            test::put_letter(*conn_, int(kind), n);
        const auto mine = test::edition_store(*conn_, edition, kind);
        letter shown = *mine->find(shown_number);
        const save_request r = test::shown_request(*mine, shown);
        const auto theirs = test::edition_store(*conn_, edition, kind);
        QVERIFY(theirs->remove(theirs->loaded(*theirs->find(1))).ok());
        shown.set(QStringLiteral("mozoh"), QStringLiteral("تغيير"));
        const store::save_outcome refused = mine->save(shown, r);
        QCOMPARE(int(refused.what), outcome);
        QCOMPARE(refused.message, message);
        QCOMPARE(text(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE daftar_num = 2")), QStringLiteral("N-3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE mozoh = 'تغيير'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal <> 'حذف'")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_save)
#include "tst_letter_sec_save.moc"
