// The plain secretariat's search tab on the engine under test: its subset
// of the letter filters per kind, each filter typed into the panel and run
// through the store, apostrophes and percent signs searched as themselves,
// register bounds of digits only, and its result list's columns.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "access/user_rights.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/data/persian_date_edit.h"
#include "tests/secretariat/letter_edition_fixture.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"
#include "tests/support/search_refusal.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::secretariat::letters;

namespace {

const letter_edition automation = test::automation_edition;
const letter_edition sec = test::secretariat_edition;

// Every box of the panel and the screen's own filters.
QStringList boxes_of(letter_kind kind, letter_edition edition)
{
    QStringList names;
    // A filter can name up to three boxes: its own, the far end of a range, and a second one. A
    // range therefore adds two names to the list, and the counts in boxes_per_edition_data are
    // counts of boxes, not of filters.
    for (const kit::filter_decl& f : letter_store::search_filters(kind, edition))
        names << f.box << f.to_box << f.second_box;
    for (const screen_filter& f : letter_store::screen_filters(kind, edition))
        names << f.box;
    // A filter that leaves to_box or second_box empty still streams an empty string. Left in,
    // these would inflate the size and collapse into one entry in the set that looks for
    // duplicates.
    names.removeAll(QString());
    return names;
}

} // namespace

// The letters written in initTestCase are shared by the tests that follow, and many expected
// values are their register numbers. A letter added to that set can change the results of the
// filter, quick-find and screen tests alike. pick_lists inserts list rows of its own and deletes
// them at its end.
class tst_letter_sec_search : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state session_ = test::letter_session();
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Writes one letter and then sets further columns on it. `sets` is pasted into the UPDATE as
    // SQL text, so an apostrophe inside a value must be doubled there, as in O''Brien. A percent
    // sign survives because a single arg() call does not scan the text it has just put in.
    void letter_row(int kind, qint64 n, const QString& sets, short company = 1)
    {
        // The registration day is 10 + n padded to two digits, so letter 3 is registered on
        // 1403/01/13. The date filter rows rely on this link between number and day.
        test::put_letter(*conn_, kind, n, {}, QStringLiteral("1403/01/%1").arg(10 + n, 2, 10, QChar(u'0')), company);
        if (!sets.isEmpty())
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET %1 WHERE company = ? AND no_sanad = ? AND daftar_num = ?").arg(sets),
                        {company, kind, n});
    }

    // The register numbers the store finds for what the panel holds.
    QString found(letter_kind kind, const kit::search_panel& panel, const letter_search& screen = {})
    {
        // The caller's `screen` contributes only what the screen picks by code; any conditions in
        // it are overwritten by those read from the panel. The numbers are joined in the order the
        // store returns them, so the expected strings check the order too, and an empty string
        // means nothing was found.
        letter_search filter = screen;
        filter.conditions = panel.conditions();
        QStringList out;
        for (qint64 n : letter_store(test::letter_login(*conn_, session_), kind, store_use::register_screen, sec)
                            .search_numbers(filter))
            out << QString::number(n);
        return out.join(u' ');
    }

    // The secretariat's screen of the kind at its newest letter, with its
    // right, the dialogue recorded.
    std::unique_ptr<letter_form> open_screen(int kind)
    {
        // Rights and session are in place before the form is built, and the recorder is already
        // running, so a message given while the screen opens is caught as well. The machine() call
        // makes the form load its newest letter; callers stop the recorder themselves.
        test::grant_edition_rights(sec);
        state_ = test::admin_session(conn_, 7, 1);
        dialogues_.start();
        auto form = std::make_unique<letter_form>(letter_variant_of(kind, sec), state_);
        form->machine();
        return form;
    }

    // Types `text` into the box `name` of the panel as its kind of box takes it.
    static bool put(kit::search_panel& panel, const QString& name, const QString& text)
    {
        // Returns false for a box the panel does not have, so the caller can fail with the box's
        // name. A box that is neither a check box, a date box nor a combo box is taken to be a
        // QLineEdit.
        QWidget* w = panel.box(name);
        if (!w)
            return false;
        // A check box ignores `text` and is simply ticked, which is why the archive rows of
        // each_filter_data leave the typed text empty.
        if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(true);
        else if (auto* date = qobject_cast<persian_date_edit*>(w))
            date->set_date_text(text);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setEditText(text);
        else
            qobject_cast<QLineEdit*>(w)->setText(text);
        return true;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables + test::letter_screen_tables);
        // Incoming letters 1 to 5 (registered 1403/01/11 to 15).
        letter_row(1, 1, QStringLiteral(
            "nameh_num = '1234', nameh_date = '1403/01/05', peavast = 'دو برگ', name_gir = 'سارا', faras = '00042',"
            " vahead_gir = 'مالي', mozoh = 'درخواست', ataf_num = 'ع-1', ataf_date = '1403/01/03', payro_num = 'پ-1',"
            " payro_date = '1403/01/04', morsal = 'پست', nameh = 'اداري', tabag = 'محرمانه', olaviat = 'فوري',"
            " center = '12', projeh = '7', baygan = 1, baygan_date = '1403/02/05', baygan_place = 'قفسه',"
            " attach = 'تمديد قرارداد'"));
        // Letter 2 is a near miss for letter 1: its number also contains 12, and its reference
        // date is one day later, so a single date read as an open start would find both. Its
        // remark holds a real "50%", while letter 3 has 50 without the sign.
        letter_row(1, 2, QStringLiteral("nameh_num = 'A/12', mozoh = 'O''Brien', attach = 'تخفيف 50% نقدي',"
                                        " ataf_date = '1403/01/04'"));
        // The letter number 99 is not a register number, so typing 99 into the quick find must
        // fail even though this letter carries it.
        letter_row(1, 3, QStringLiteral("nameh_num = '99', mozoh = '100%', attach = 'تخفيف 50 درصد'"));
        // Letters 4 and 5 differ only in the middle character of number and remark: an underscore
        // in one, an x in the other. If the underscore acted as the LIKE wildcard for one
        // character, a search for a_b would return both.
        letter_row(1, 4, QStringLiteral("nameh_num = '5_1', attach = 'a_b'"));
        // The enclosure text begins with the whole of letter 1's, so the enclosure row can tell an
        // equality test from a contains test.
        letter_row(1, 5, QStringLiteral("nameh_num = '5x1', attach = 'axb', peavast = 'دو برگ اضافه'"));
        // Another company's and the other kinds' letters.
        letter_row(1, 6, QStringLiteral("nameh_num = '12'"), 2);
        letter_row(2, 7, QStringLiteral("nameh_num = '12', name_faras = 'علي', vahead_faras = 'فني'"));
        letter_row(2, 8, QStringLiteral("nameh_num = '120', vahead_gir = 'مالي'"));
        // The same name is recipient of letter 9 and sender of letter 10. A person filter that
        // reads the wrong side's column therefore returns the other letter instead of passing by
        // chance.
        letter_row(3, 9, QStringLiteral("name_faras = 'علي', name_gir = 'رضا', vahead_faras = 'فني', vahead_gir = 'اداري'"));
        letter_row(3, 10, QStringLiteral("name_faras = 'رضا', vahead_gir = 'مالي'"));
    }

    void init()
    {
        // Rights are held in a place shared by the whole process. They are granted anew before
        // each test and cleared in cleanup, so what open_screen grants does not carry over into
        // the next test.
        test::grant_letter_rights();
    }

    void cleanup()
    {
        current_rights().clear();
    }

    // Each edition's boxes: the secretariat drops the file number, final,
    // void, line and answer filters and shows the units its kind has.
    void boxes_per_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("automation incoming") << automation << 1 << 37 << "mvahead_faras1 mfinal1 mparvandeh1 mun_pasokh1" << "";
        QTest::newRow("automation internal") << automation << 3 << 33 << "mvahead_gir1 mbatel1" << "center_list1";
        QTest::newRow("secretariat incoming")
            << sec << 1 << 28 << "mvahead_gir1 faras_list1 gir_list1 center_list1 projeh_list1 only_baygan not_only_baygan"
            << "mvahead_faras1 mfinal1 mun_final1 mbatel1 mparvandeh1 mun_pasokh1 mgir_arja mfaras_arja";
        // Compared with incoming, the internal kind has no centre or project box but shows both
        // units instead of one, which agrees with 28 - 2 + 1 = 27.
        QTest::newRow("secretariat outgoing") << sec << 2 << 28 << "mvahead_faras1 gir_list1 faras_list1 center_list1"
                                              << "mvahead_gir1 mfinal1 mgir_arja";
        QTest::newRow("secretariat internal") << sec << 3 << 27 << "mvahead_gir1 mvahead_faras1 gir_list1 faras_list1"
                                              << "center_list1 projeh_list1 mun_pasokh1";
    }

    void boxes_per_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        const QStringList names = boxes_of(letter_kind(kind), edition);
        QCOMPARE(names.size(), count);
        // The count alone would still match if one box were missing and another listed twice;
        // comparing the size of the set rules that out.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), count);
        // Skipping empty parts lets a row leave `absent` empty, as the first automation row does,
        // without looking for a box with an empty name.
        for (const QString& b : present.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(names.contains(b), qPrintable(b));
        for (const QString& b : absent.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(!names.contains(b), qPrintable(b));
        // Every plain filter stands as a box on the panel.
        kit::search_panel panel(letter_store::search_filters(letter_kind(kind), edition));
        // Only the panel's own filters are walked here. The boxes from screen_filters belong to
        // the screen and are not expected on a bare panel.
        for (const kit::filter_decl& f : panel.filters())
            QVERIFY2(panel.box(f.box), qPrintable(f.box));
    }

    // The units, subject, classifications and own persons of both
    // editions' panels are pick lists: each offers the names of the list its
    // letter field offers (the outside side's units, in the automation, the
    // outside organisations'), as it drops down, and nothing of another
    // list; a text none of them holds is refused, naming the box, and one
    // it holds is taken.
    void pick_lists_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");   // list_group, list_desc or kavon_person
        QTest::addColumn<int>("code");
        // The row name joins edition, kind and box, so the rows made by the loops below stay
        // distinct and a failure names the exact case.
        const auto row = [](letter_edition e, int kind, const char* box, const char* table, int code) {
            QTest::addRow("%s %d %s", e == sec ? "secretariat" : "automation", kind, box)
                << e << kind << QString::fromLatin1(box) << QString::fromLatin1(table) << code;
        };
        for (const letter_edition e : {automation, sec})
            for (const int kind : {1, 2, 3}) {
                const bool in = kind == 1, out = kind == 2;
                // The secretariat's outgoing panel has no recipient unit box, so that combination
                // is left out. In the automation the recipient of an outgoing letter is the
                // outside side, hence code 108 instead of 27; the sender unit below mirrors this
                // for incoming letters.
                if (!(e == sec && out))
                    row(e, kind, "mvahead_gir1", "list_group", e == automation && out ? 108 : 27);
                if (!(e == sec && in))
                    row(e, kind, "mvahead_faras1", "list_group", e == automation && in ? 108 : 27);
                row(e, kind, "mmozoh1", "list_desc", 2);
                row(e, kind, "mmorsal1", "list_group", 23);
                row(e, kind, "mnameh1", "list_group", 24);
                row(e, kind, "mtabag1", "list_group", 25);
                row(e, kind, "molaviat1", "list_group", 26);
                // For an outgoing letter the recipient is the outside party, so gir_list1 is no
                // list of own persons there. The same holds for faras_list1 on an incoming letter.
                if (!out)
                    row(e, kind, "gir_list1", "kavon_person", 2);
                if (!in)
                    row(e, kind, "faras_list1", "kavon_person", 2);
            }
    }
    void pick_lists()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(int, code);
        const QString listed = QStringLiteral("فهرست شده");
        const QString elsewhere = QStringLiteral("فهرست ديگر");
        // Persons are told apart by their own columns rather than by a list code, so `code` plays
        // no part in this branch. The two rows differ in both person and no_person, and only the
        // first may be offered.
        if (table == QLatin1String("kavon_person")) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('', 1, 2, ?)"),
                        {listed});
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('P9', 1, 1, ?)"),
                        {elsewhere});
        } else {
            conn_->exec(QStringLiteral("INSERT INTO %1 (code, explain, company, radif) VALUES (?, ?, 1, 1)").arg(table),
                        {code, listed});
            // The stray entry goes into the same table under another code: under 108 when the
            // wanted list is 27, otherwise under 27. A box that reads the table without its code
            // would offer both names and fail the check for -1.
            conn_->exec(QStringLiteral("INSERT INTO %1 (code, explain, company, radif) VALUES (?, ?, 1, 2)").arg(table),
                        {code == 27 ? 108 : 27, elsewhere});
        }
        // The panel is handed no login, so the shared one is set before the panel is built. The
        // refusal text compared below is taken from it too.
        current_login() = test::admin_session(conn_, 7, 1);
        test::dialogue_recorder said;
        said.start();
        {
            kit::search_panel panel(letter_store::search_filters(letter_kind(kind), edition));
            auto* list = panel.box_as<QComboBox>(box);
            QVERIFY2(list && list->isEditable(), "a typed pick list");
            // The list is read as it drops down, so it has to be opened once before findText can
            // see its entries. Closing it straight away keeps no popup open during the checks.
            list->showPopup();
            list->hidePopup();
            // Greater than 0, not merely found: another entry must stand ahead of the listed name.
            QVERIFY(list->findText(listed) > 0);
            QCOMPARE(list->findText(elsewhere), -1);
            list->setEditText(elsewhere);
            QVERIFY(!panel.check_listed(box));
            QCOMPARE(said.shown, QStringList{test::search_refusal(panel, box, current_login().invalid_value_message)});
            list->setEditText(listed);
            QVERIFY(panel.check_listed(box));
            // The count is still 1, so the accepted text raised no message beyond the earlier
            // refusal.
            QCOMPARE(said.shown.size(), 1);
        }
        // The table is emptied because the next data row inserts its own pair with the same names,
        // and a leftover could then show up in the wrong list. The panel has already gone out of
        // scope by now.
        conn_->exec(table == QLatin1String("kavon_person") ? QStringLiteral("DELETE FROM kavon_person")
                                                           : QStringLiteral("DELETE FROM %1").arg(table));
    }

    // Each filter of the secretariat's panel, typed as a user types it.
    void each_filter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");     // "a+b": both boxes
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");      // the range's second box
        QTest::addColumn<QString>("expected");
        // With no condition at all, the store still keeps to kind and company: letter 6 is
        // incoming but belongs to company 2, and letters 7 to 10 are of other kinds.
        QTest::newRow("nothing typed: the kind in the company") << 1 << "" << "" << "" << "1 2 3 4 5";
        QTest::newRow("register bounds") << 1 << "mdaftar_num1" << "2" << "4" << "2 3 4";
        QTest::newRow("register from 0 is open") << 1 << "mdaftar_num1" << "0" << "2" << "1 2";
        QTest::newRow("register from alone") << 1 << "mdaftar_num1" << "3" << "" << "3 4 5";
        // Both ends are included: day 12 is letter 2 and day 13 is letter 3.
        QTest::newRow("registration dates") << 1 << "mdaftar_date1" << "1403/01/12" << "1403/01/13" << "2 3";
        // Matches 1234 and A/12. Letter 6 has the number 12 itself but is left out by its company,
        // and outgoing letter 7 by its kind.
        QTest::newRow("letter number contains") << 1 << "mnameh_num1" << "12" << "" << "1 2";
        QTest::newRow("letter dates") << 1 << "mnameh_date1" << "1403/01/01" << "1403/01/06" << "1";
        QTest::newRow("enclosure equals") << 1 << "mpeavast1" << "دو برگ" << "" << "1";
        QTest::newRow("own recipient") << 1 << "gir_list1" << "سارا" << "" << "1";
        QTest::newRow("recipient unit") << 1 << "mvahead_gir1" << "مالي" << "" << "1";
        QTest::newRow("subject") << 1 << "mmozoh1" << "درخواست" << "" << "1";
        QTest::newRow("subject with an apostrophe") << 1 << "mmozoh1" << "O'Brien" << "" << "2";
        QTest::newRow("subject with a percent sign") << 1 << "mmozoh1" << "100%" << "" << "3";
        // Empty is the telling result: as a wildcard the sign would match any subject, and as a
        // contains search it would find letter 3 with its "100%". The subject is thus compared
        // whole.
        QTest::newRow("a lone percent sign") << 1 << "mmozoh1" << "%" << "" << "";
        QTest::newRow("reference number") << 1 << "mataf_num1" << "ع-1" << "" << "1";
        // Letter 2 has the following day, 1403/01/04, so an open-ended reading would give "1 2".
        QTest::newRow("reference date, that day only") << 1 << "mataf_date1" << "1403/01/03" << "" << "1";
        QTest::newRow("follow-up number") << 1 << "mpayro_num1" << "پ-1" << "" << "1";
        QTest::newRow("follow-up date") << 1 << "mpayro_date1" << "1403/01/04" << "" << "1";
        QTest::newRow("dispatch form") << 1 << "mmorsal1" << "پست" << "" << "1";
        QTest::newRow("kind") << 1 << "mnameh1" << "اداري" << "" << "1";
        QTest::newRow("classification") << 1 << "mtabag1" << "محرمانه" << "" << "1";
        QTest::newRow("priority") << 1 << "molaviat1" << "فوري" << "" << "1";
        // A start date without an end is open upwards, unlike the reference date above: letter 1
        // was archived on 1403/02/05, after the date typed.
        QTest::newRow("archive date from alone") << 1 << "mbaygan_date1" << "1403/02/01" << "" << "1";
        QTest::newRow("archive place") << 1 << "mbaygan_place1" << "قفسه" << "" << "1";
        QTest::newRow("remarks contain") << 1 << "mattach1" << "تمديد" << "" << "1";
        QTest::newRow("remarks: a percent sign is itself") << 1 << "mattach1" << "50%" << "" << "2";
        QTest::newRow("remarks: an underscore is itself") << 1 << "mattach1" << "a_b" << "" << "4";
        QTest::newRow("letter number: an underscore is itself") << 1 << "mnameh_num1" << "5_" << "" << "4";
        QTest::newRow("archived only") << 1 << "only_baygan" << "" << "" << "1";
        QTest::newRow("not archived only") << 1 << "not_only_baygan" << "" << "" << "2 3 4 5";
        // The two conditions are joined by AND, and no letter is both archived and not archived.
        QTest::newRow("both archive boxes: nothing") << 1 << "only_baygan+not_only_baygan" << "" << "" << "";
        QTest::newRow("outgoing: own sender") << 2 << "faras_list1" << "علي" << "" << "7";
        QTest::newRow("outgoing: sender unit") << 2 << "mvahead_faras1" << "فني" << "" << "7";
        QTest::newRow("outgoing: letter number") << 2 << "mnameh_num1" << "12" << "" << "7 8";
        QTest::newRow("internal: own recipient") << 3 << "gir_list1" << "رضا" << "" << "9";
        QTest::newRow("internal: own sender") << 3 << "faras_list1" << "رضا" << "" << "10";
        QTest::newRow("internal: recipient unit") << 3 << "mvahead_gir1" << "مالي" << "" << "10";
        // The same text goes into both boxes. Letter 9 has it as sender unit but not as recipient
        // unit, so an OR between the conditions would wrongly return 9.
        QTest::newRow("internal: both units") << 3 << "mvahead_faras1+mvahead_gir1" << "فني" << "" << "";
    }

    void each_filter()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        kit::search_panel panel(letter_store::search_filters(letter_kind(kind), sec));
        // The empty box name of the first row yields no parts, so nothing is typed and the panel
        // stays blank.
        for (const QString& name : box.split(u'+', Qt::SkipEmptyParts))
            QVERIFY2(put(panel, name, typed), qPrintable(name));
        if (!to.isEmpty()) {
            // The far box of a range is looked up through the filter's declaration. A row with a
            // `to` value must therefore name a single box, since the whole `box` string is
            // compared and an "a+b" form would match no filter.
            const auto f = std::find_if(panel.filters().begin(), panel.filters().end(),
                                        [&](const kit::filter_decl& d) { return d.box == box; });
            QVERIFY(f != panel.filters().end());
            QVERIFY(put(panel, f->to_box, to));
        }
        QCOMPARE(found(letter_kind(kind), panel), expected);
    }

    // The outside party, centre and project the screen picks by code.
    void picked_codes_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outside sender") << "party" << "00042" << "1";
        QTest::newRow("centre") << "center" << "12" << "1";
        QTest::newRow("project") << "projeh" << "7" << "1";
        // The apostrophe must reach the query as part of the value: the search runs without an
        // error and finds nothing.
        QTest::newRow("a code with an apostrophe") << "party" << "0'42" << "";
    }

    void picked_codes()
    {
        QFETCH(QString, what);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        // The nested conditional below yields the member itself, not a copy, so the code is
        // assigned straight into it. Anything other than "party" or "center" goes to projeh_code.
        // The panel stays empty, so the code is the only thing that narrows the search.
        letter_search screen;
        (what == QStringLiteral("party") ? screen.party_code : what == QStringLiteral("center") ? screen.center_code
                                                                                               : screen.projeh_code) = code;
        kit::search_panel panel(letter_store::search_filters(letter_kind::incoming, sec));
        QCOMPARE(found(letter_kind::incoming, panel, screen), expected);
    }

    // A percent sign in a contains box: the automation's wildcard, the
    // secretariat's own character.
    void percent_per_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<QString>("expected");
        // As a wildcard, "50%" also matches letter 3, whose remark has 50 followed by a blank and
        // a word. Taken literally, it matches letter 2 alone.
        QTest::newRow("automation") << automation << "2 3";
        QTest::newRow("secretariat") << sec << "2";
    }

    void percent_per_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, expected);
        letter_search filter;
        // The condition is built by hand so that both editions get exactly the same one. The
        // difference in the result can then come only from the edition given to the store.
        filter.conditions.push_back({kit::search_condition::kind::contains, QStringLiteral("attach"), QStringLiteral("50%"), {}});
        QStringList out;
        for (qint64 n : letter_store(test::letter_login(*conn_, session_), letter_kind::incoming,
                                     store_use::register_screen, edition)
                            .search_numbers(filter))
            out << QString::number(n);
        QCOMPARE(out.join(u' '), expected);
    }

    // The register bounds take digits only: other keys are dropped.
    void register_bounds_take_digits_only_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "24" << "24";
        QTest::newRow("a letter between") << "2a4" << "24";
        // Separators are dropped as well, so 2,4.0 ends up as 240. The register number field on
        // the entry tab differs: its validator accepts commas and points.
        QTest::newRow("a comma and a point") << "2,4.0" << "240";
        QTest::newRow("a quote") << "2'" << "2";
        QTest::newRow("a minus sign") << "-3" << "3";
    }

    void register_bounds_take_digits_only()
    {
        QFETCH(QString, keys);
        QFETCH(QString, kept);
        kit::search_panel panel(letter_store::search_filters(letter_kind::incoming, sec));
        for (const char* name : {"mdaftar_num1", "mdaftar_num2"}) {
            auto* box = panel.box_as<QLineEdit>(QLatin1String(name));
            QVERIFY(box);
            // Real key events are sent because setText on a QLineEdit bypasses its validator and
            // would let the refused characters in.
            QTest::keyClicks(box, keys);
            QCOMPARE(box->text(), kept);
        }
    }

    // The result list: its columns in the kind's order, bound as the kind
    // says, the first group shown at first; the column-group boxes show
    // and hide their groups only.
    void result_columns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("bound");   // the person and unit columns' bound columns
        QTest::addColumn<QString>("first_group");
        QTest::newRow("incoming")
            << 1 << "daftar_num nameh_num nameh_date peavast faras gir vahead_gir mozoh"
            << "faras_name name_gir vahead_gir" << "peavast faras gir vahead_gir mozoh";
        // The outgoing list keeps the column name vahead_gir although it is bound to vahead_faras,
        // the sender's unit. Code that looks columns up by name must not infer the bound column
        // from it.
        QTest::newRow("outgoing")
            << 2 << "daftar_num nameh_num nameh_date peavast gir faras vahead_gir mozoh"
            << "gir_name name_faras vahead_faras" << "peavast gir faras vahead_gir mozoh";
        QTest::newRow("internal")
            << 3 << "daftar_num nameh_num nameh_date peavast vahead_faras faras vahead_gir gir mozoh"
            << "vahead_faras name_faras vahead_gir name_gir" << "peavast vahead_faras faras vahead_gir gir mozoh";
    }

    void result_columns()
    {
        QFETCH(int, kind);
        QFETCH(QString, names);
        QFETCH(QString, bound);
        QFETCH(QString, first_group);
        const std::vector<result_column> columns = letter_store::result_columns(letter_kind(kind), sec);
        QStringList shown, hidden, persons;
        for (const result_column& c : columns) {
            (c.hidden ? hidden : shown) << c.name;
            // Picks out the person and unit columns by name and collects what they are bound to,
            // in list order, so a swapped pair shows up as a different string.
            if (c.name == QLatin1String("faras") || c.name == QLatin1String("gir") || c.name.startsWith(QLatin1String("vahead")))
                persons << c.column;
        }
        QCOMPARE(shown.join(u' '), names);
        QCOMPARE(hidden.join(u' '), QStringLiteral("payro_num payro_date ataf_num ataf_date olaviat tabag nameh morsal "
                                                   "baygan_date baygan_place attach"));
        QCOMPARE(persons.join(u' '), bound);
        QStringList group;
        // Turning group 1 on must name exactly the columns that are visible at first after the
        // register number, letter number and letter date.
        for (const column_change& c : letter_store::column_group_change(letter_kind(kind), 1, true, sec)) {
            QVERIFY(c.shown && c.twips == 0 && !c.centred);
            group << c.name;
        }
        QCOMPARE(group.join(u' '), first_group);
        // Group 3 is the tail of the hidden columns, from the archive date to the remarks, and is
        // the same for the three kinds.
        QStringList third;
        for (const column_change& c : letter_store::column_group_change(letter_kind(kind), 3, false, sec)) {
            QVERIFY(!c.shown && c.twips == 0);
            third << c.name;
        }
        QCOMPARE(third.join(u' '), QStringLiteral("baygan_date baygan_place attach"));
        // The search hands back exactly these bound columns.
        const routines::record_set rows = letter_store(test::letter_login(*conn_, session_), letter_kind(kind),
                                                       store_use::register_screen, sec)
                                              .search({});
        // Hidden columns are fetched too, so result and column list stay the same length: 8 shown
        // and 11 hidden make 19 for incoming, 9 and 11 make 20 for internal.
        QCOMPARE(rows.columns().size(), qsizetype(columns.size()));
    }

    // The quick find by register number: the secretariat's incoming screen
    // looks nothing up for 0, its other screens say there is no such letter.
    void quick_find_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("said");
        QTest::addColumn<qint64>("shown");
        // The screen opens at the kind's newest letter: 5, 8 or 10. A find that is ignored or
        // fails must leave it there, which is why these numbers stand in the rows that find
        // nothing.
        QTest::newRow("incoming 0: nothing") << 1 << "0" << false << qint64(5);
        QTest::newRow("incoming, none such") << 1 << "99" << true << qint64(5);
        QTest::newRow("incoming 2") << 1 << "2" << false << qint64(2);
        QTest::newRow("outgoing 0: not found") << 2 << "0" << true << qint64(8);
        QTest::newRow("outgoing 7") << 2 << "7" << false << qint64(7);
        QTest::newRow("internal 0: not found") << 3 << "0" << true << qint64(10);
    }

    void quick_find()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, said);
        QFETCH(qint64, shown);
        std::unique_ptr<letter_form> screen = open_screen(kind);
        letter_form& form = *screen;
        form.find_by_number(typed);
        // The whole list of messages is compared, so a successful find must be silent and a failed
        // one must speak exactly once.
        QCOMPARE(dialogues_.shown, said ? QStringList({letters::letter_texts::no_such_number}) : QStringList());
        QCOMPARE(form.shown().number, shown);
        dialogues_.stop();
    }

    // The register number box takes digits, commas and points only; the
    // quick-find boxes open on a double click only while no new letter is
    // typed.
    void entry_field_checks()
    {
        std::unique_ptr<letter_form> screen = open_screen(1);
        letter_form& form = *screen;
        auto* number = qobject_cast<QLineEdit*>(form.field(QStringLiteral("mdaftar_num")));
        QVERIFY(number && number->validator());
        // validate() takes both the text and the cursor position by reference, so each needs a
        // variable of its own.
        int at = 0;
        for (const char* refused : {"1a", "-1", "1'"}) {
            QString text = QLatin1String(refused);
            QCOMPARE(number->validator()->validate(text, at), QValidator::Invalid);
        }
        QString fine = QStringLiteral("12,3.");
        // Intermediate is good enough here: a QLineEdit refuses a key only when its validator
        // answers Invalid, so "12,3." can be typed even if it is not yet a finished number.
        QVERIFY(number->validator()->validate(fine, at) != QValidator::Invalid);
        QVERIFY(form.open_find(false));
        QVERIFY(form.open_find(true));
        // Clicking the append button puts the form's machine into adding, the state in which both
        // quick-find boxes must refuse to open.
        form.button(record::record_button::append)->click();
        QVERIFY(form.machine().adding());
        QVERIFY(!form.open_find(false));
        QVERIFY(!form.open_find(true));
        dialogues_.stop();
    }

    // On the screen: a search with the register bounds empty shows 0 in
    // them and lists the kind's letters with the screen's columns.
    void screen_search()
    {
        std::unique_ptr<letter_form> form = open_screen(1);
        QVERIFY(form->search_panel());
        // Plain filters are looked up on the panel and the screen's own ones through search_box,
        // so a dropped box has to be checked for in the place where it would stand.
        QVERIFY(!form->search_panel()->box(QStringLiteral("mfinal1")));
        QVERIFY(!form->search_box(QStringLiteral("mun_pasokh1")));
        QVERIFY(form->search_box(QStringLiteral("center_list1")));
        QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("m_search"))->text(), QStringLiteral("محاسبه"));
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mnameh_num1"))->setText(QStringLiteral("12"));
        QVERIFY(form->search());
        // The 0 written into an empty bound must count as open at both ends. Read as a real upper
        // limit it would exclude every letter, yet two rows are expected below.
        QCOMPARE(form->search_panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->text(), QStringLiteral("0"));
        QCOMPARE(form->search_panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num2"))->text(), QStringLiteral("0"));
        form->tabs()->setCurrentIndex(form->list_tab());
        // Letters 1 and 2, whose numbers 1234 and A/12 contain the typed 12.
        QCOMPARE(form->list_grid()->model()->rowCount(), 2);
        // The model carries the hidden columns as well, so its width equals the full column list
        // and not just the columns in view.
        QCOMPARE(form->list_grid()->model()->columnCount(),
                 int(letter_store::result_columns(letter_kind::incoming, sec).size()));
        QCOMPARE(form->list_grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("رديف دفتر"));
        // The reset empties the panel and the list.
        form->reset_search();
        QCOMPARE(form->search_panel()->box_as<QLineEdit>(QStringLiteral("mnameh_num1"))->text(), QString());
        QCOMPARE(form->list_grid()->model()->rowCount(), 0);
        // The form is destroyed while the recorder is still running, so a message raised on
        // closing would be recorded rather than shown.
        form.reset();
        dialogues_.stop();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it; without that include the test would not link.
KAVON_DB_TEST_MAIN(tst_letter_sec_search)
#include "tst_letter_sec_search.moc"
