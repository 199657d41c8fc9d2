/*
 * Checks which print forms choose_print_forms picks for a screen, without building any real
 * window. A short text is parsed by make into a fake_screen, the function under test reads that
 * screen through the screen_state interface, and callbacks in dispatch_dialogs give canned answers
 * in place of dialogs. Most cases are data rows, while loops run through the box combinations of
 * the item list and the person cards. The person card cases also compare the chosen form with the
 * person list definitions and with the print form registry.
 */
#include <QHash>
#include <QtTest>

#include "parties/person_lists.h"
#include "app/printing/print_command.h"
#include "app/printing/print_dispatch.h"
#include "services/reports/print_registry.h"
#include "tests/support/every_print_form.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;
using namespace kavon::printing;

namespace {

// A screen made of plain values, built from a short description.
class fake_screen : public screen_state {
public:
    QString screen_name;
    QHash<QString, int> rows;
    QString focus;
    int open_tab = 0;
    QHash<QString, int> boxes;
    QHash<QString, QString> combos;

    QString name() const override { return screen_name; }
    // The lookup upper-cases the grid name, so keys put into rows must be upper case already, as
    // make does. A grid that was never described has 0 rows.
    int grid_rows(const QString& grid) const override { return rows.value(grid.toUpper()); }
    QString focused_control() const override { return focus; }
    int tab() const override { return open_tab; }
    // Unlike grids, boxes and combos are matched by exact case, so a box must be spelled as the
    // dispatcher asks for it (BARCODE but price). A box that is absent reads 0, meaning unticked.
    int box_value(const QString& box) const override { return boxes.value(box); }
    QString combo_text(const QString& combo) const override { return combos.value(combo); }
};

// "rows=SSDBGrid1,SSDBGrid2;focus=SSDBGrid1;tab=3;boxes=code1,code8;combo=NO_PRINT:نوع اول"
fake_screen make(const QString& name, const QString& state)
{
    fake_screen s;
    s.screen_name = name;
    // Empty parts are skipped, so an empty state gives a screen with no rows, no focus, tab 0 and
    // nothing ticked. A key that matches none of the branches below is dropped silently, so a
    // misspelt one shows up only as a wrong choice.
    for (const QString& part : state.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        // Every listed grid gets 3 rows and every listed box the value 1. Tab text that is not a
        // number becomes 0, the same as no tab at all. A combo part holds one combo, split at its
        // first colon.
        if (key == QLatin1String("rows"))
            for (const QString& g : value.split(QLatin1Char(',')))
                s.rows.insert(g.toUpper(), 3);
        else if (key == QLatin1String("focus"))
            s.focus = value;
        else if (key == QLatin1String("tab"))
            s.open_tab = value.toInt();
        else if (key == QLatin1String("boxes"))
            for (const QString& b : value.split(QLatin1Char(',')))
                s.boxes.insert(b, 1);
        else if (key == QLatin1String("combo"))
            s.combos.insert(value.section(QLatin1Char(':'), 0, 0), value.section(QLatin1Char(':'), 1));
    }
    return s;
}

} // namespace

// QTest pairs slots by name: choice_data fills the rows and choice runs once for each of them.
// Renaming one slot of such a pair without the other leaves the test without its data.
class tst_print_dispatch : public QObject {
    Q_OBJECT
private slots:
    void table_holds_every_screen_and_form()
    {
        const print_dispatch_table& t = print_dispatch_table::instance();
        // Both totals are pinned, so adding or removing a screen or a form in the table means
        // changing these numbers too.
        QCOMPARE(t.screens().size(), 97);
        QCOMPARE(t.print_forms().size(), 271);
        // Every print form's name ends in REP in some case.
        for (const QString& f : t.print_forms())
            QVERIFY2(f.endsWith(QLatin1String("REP"), Qt::CaseInsensitive), qPrintable(f));
    }

    void choice_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("forms");
        // The forms come before label and answer in the parameters so that those two can default
        // to a cancelled label dialog and a "no". The stream below must still follow the order of
        // the addColumn calls.
        auto row = [](const char* tag, const char* screen, const char* state, QStringList forms, int label = 0,
                      bool answer = false) {
            QTest::newRow(tag) << QString::fromUtf8(screen) << QString::fromUtf8(state) << label << answer << forms;
        };
        row("plain with rows", "projeh", "rows=SSDBGrid1", {"projeh_REP"});
        row("plain empty grid", "projeh", "", {});
        // The screen name is matched in any case, but the form comes back in the table's own
        // spelling.
        row("name in another case", "PROJEH", "rows=SSDBGrid1", {"projeh_REP"});
        row("screen not listed", "company", "rows=SSDBGrid1", {});
        row("document screen without test", "kavon_auto_nameh_in", "", {"kavon_auto_nameh_in_REP"});
        row("focused grid picks", "gharar_sale_person", "rows=SSDBGrid4;focus=SSDBGrid4",
            {"gharar_SALE_PERSON4_rep"});
        // Rows in another grid do not help: SSDBGrid1 is filled, but the focused SSDBGrid4 is
        // empty, so nothing prints.
        row("focused grid without rows", "gharar_sale_person", "rows=SSDBGrid1;focus=SSDBGrid4", {});
        row("focus on another control", "gharar_sale_person", "rows=SSDBGrid1;focus=Text1", {});
        row("asset summary", "amval_asset_center", "rows=SSDBGrid1,SSDBGrid2;focus=SSDBGrid1",
            {"amval_ASSET_CENTER_REP"});
        row("asset detail from a filter box", "amval_asset_center", "rows=SSDBGrid2;focus=Text3",
            {"amval_ASSET_CENTER_RIZ_REP"});
        // The grid number is one above the tab number in these rows: tab 9 goes with SSDBGrid10
        // and tab 10 with SSDBGrid11.
        row("tab picks grid", "file_amal", "rows=SSDBGrid10;tab=9", {"file_amal_nameh_out_rep"});
        row("tab without form", "center_amal", "rows=SSDBGrid10;tab=9", {});
        row("tab 10 of centre", "center_amal", "rows=SSDBGrid11;tab=10", {"center_amal_amval_REP"});
        row("film book tab 2 untested", "gharar_film_book", "tab=2", {"gharar_film_book1_rep"});
        row("film book first ticked decides", "gharar_film_book", "rows=SSDBGrid1;tab=1;boxes=projeh2,mot",
            {"gharar_film_book_control3_rep"});
        row("film book none ticked", "gharar_film_book", "rows=SSDBGrid1;tab=1", {"gharar_film_book_rep"});
        row("film book project list yes", "gharar_film_book", "rows=SSDBGrid1;tab=1;boxes=list_projeh",
            {"gharar_film_book_projeh_rep"}, 0, true);
        row("film book project list no", "gharar_film_book", "rows=SSDBGrid1;tab=1;boxes=list_projeh", {}, 0,
            false);
        row("film book tab 1 without rows", "gharar_film_book", "tab=1", {});
        row("option ticked, plain form", "kavon_cardex_mozoh", "rows=SSDBGrid1;boxes=only_input",
            {"kavon_cardex_mozoh_rep"});
        row("option ticked, digit form", "kavon_cardex_projeh", "rows=SSDBGrid1;boxes=only_input",
            {"kavon_cardex_projeh1_rep"});
        row("option unticked", "kavon_cardex_projeh", "rows=SSDBGrid1", {"kavon_cardex_projeh_rep"});
        // The book prints only with exactly one layout box ticked; two boxes or none give an empty
        // choice, as the next two rows show.
        row("book one layout box", "kavon_book_out", "rows=SSDBGrid1;boxes=code3", {"kavon_book_OUT2_rep"});
        row("book two layout boxes", "kavon_book_out", "rows=SSDBGrid1;boxes=code1,code2", {});
        row("book no layout box", "kavon_book_out", "rows=SSDBGrid1", {});
        // The boxes are listed out of order on purpose: the result must follow the dispatcher's
        // order, not the order of ticking. The label style matters for code8, where style 2 gives
        // amval_book8_rep, style 1 gives amval_book81_rep and 0, a cancelled dialog, gives no
        // form.
        row("asset book in box order", "amval_book", "rows=SSDBGrid1;boxes=vijeh,code8,code1",
            {"amval_book1_rep", "amval_book8_rep", "amval_book12_rep"}, 2);
        row("asset book label cancelled", "amval_book", "rows=SSDBGrid1;boxes=code8", {}, 0);
        row("asset book label 1", "amval_book", "rows=SSDBGrid1;boxes=code8", {"amval_book81_rep"}, 1);
        row("items no box", "stock_part", "rows=SSDBGrid3", {"STOCK_PART1_REP"});
        row("items every box", "stock_part", "rows=SSDBGrid3;boxes=tadorok,latin,BARCODE,price,tabag",
            {"STOCK_PART2_REP"});
        row("items without rows", "stock_part", "boxes=tadorok", {});
        row("person label and phone", "FILE_real", "rows=SSDBGrid3;boxes=label,tel",
            {"file_real_label_REP", "file_real_tel_REP"});
        row("legal person no box", "FILE_unreal", "rows=SSDBGrid3", {"file_unreal1_REP"});
        row("person two columns", "FILE_real", "rows=SSDBGrid3;boxes=memail,tabag", {"file_real10_REP"});
        row("festival first kind", "kavon_velmora", "rows=SSDBGrid2;combo=NO_PRINT:نوع اول",
            {"kavon_AUTO_VELMORA1_rep"});
        // The combo's text decides here: the grid has rows, yet a text other than the one in the
        // row above selects no form.
        row("festival other text", "kavon_velmora", "rows=SSDBGrid2;combo=NO_PRINT:ديگر", {});
        row("listed without a form", "stock_stock", "rows=SSDBGrid1", {});
    }

    void choice()
    {
        QFETCH(QString, screen);
        QFETCH(QString, state);
        QFETCH(int, label);
        QFETCH(bool, answer);
        QFETCH(QStringList, forms);
        const fake_screen s = make(screen, state);
        int label_asked = 0, questions = 0;
        QString asked;
        // The comment callback stays at its default, although the person card rows reach the point
        // where it would be used, so choose_print_forms has to cope with that.
        dispatch_dialogs d;
        d.label_style = [&] { ++label_asked; return label; };
        d.ask = [&](const QString& q) { ++questions; asked = q; return answer; };
        // This comparison is sensitive to both order and case, so the expected names must repeat
        // the exact mixed spelling, such as _REP or _rep.
        QCOMPARE(choose_print_forms(s, d), forms);
        // A row may need no dialog at all, so the counters set only an upper limit: the user must
        // not be asked the same thing twice in one press.
        QVERIFY(label_asked <= 1);
        QVERIFY(questions <= 1);
        QVERIFY(asked.isEmpty() || asked == long_list_question);
    }

    // Each of the 32 column-box combinations of the item list picks exactly
    // one form, and no two combinations pick the same one.
    void items_every_combination_one_form()
    {
        const QStringList names{"tadorok", "latin", "BARCODE", "price", "tabag"};
        QSet<QString> seen;
        for (int mask = 0; mask < 32; ++mask) {
            // A new screen for each mask keeps ticks from carrying over. Bit b stands for
            // names[b], so mask 5 ticks tadorok and BARCODE.
            fake_screen s = make(QStringLiteral("stock_part"), QStringLiteral("rows=SSDBGrid3"));
            for (int b = 0; b < 5; ++b)
                if (mask & (1 << b))
                    s.boxes.insert(names[b], 1);
            const QStringList forms = choose_print_forms(s, {});
            // This check must come before first(), which needs a non-empty list; a failed QCOMPARE
            // leaves the function.
            QCOMPARE(forms.size(), 1);
            seen.insert(forms.first());
        }
        QCOMPARE(seen.size(), 32);
    }

    // The four column boxes choose their list by the cards' own numbering,
    // not by the boxes read as a binary number: memail, post, city, tabag.
    void person_list_numbers_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("number");
        // The index reads the boxes as bits with memail 8, post 4, city 2 and tabag 1. For example
        // memail with tabag is index 9, which holds list number 10, and no box is index 0, list 1.
        const int numbers[16] = {1, 6, 5, 12, 4, 11, 9, 15, 3, 10, 8, 16, 7, 14, 13, 2};
        const char* four[] = {"memail", "post", "city", "tabag"};
        for (int mask = 0; mask < 16; ++mask) {
            QStringList ticked;
            for (int b = 0; b < 4; ++b)
                if (mask & (8 >> b))
                    ticked << QLatin1String(four[b]);
            QTest::newRow(qPrintable(ticked.isEmpty() ? QStringLiteral("none") : ticked.join(u'+')))
                << ticked.join(u',') << numbers[mask];
        }
    }

    void person_list_numbers()
    {
        QFETCH(QString, boxes);
        QFETCH(int, number);
        for (const char* screen : {"FILE_real", "FILE_unreal"}) {
            const bool natural = QLatin1String(screen) == QLatin1String("FILE_real");
            // With no box ticked the whole boxes part is left out, because splitting an empty
            // value would add a box with an empty name.
            const QString state = QStringLiteral("rows=SSDBGrid3") + (boxes.isEmpty() ? QString() : QStringLiteral(";boxes=") + boxes);
            QCOMPARE(choose_print_forms(make(QString::fromLatin1(screen), state), {}),
                     QStringList{person_list_form_name(natural, number)});
        }
    }

    // The comment dialog opens before the forms are chosen, and only when the
    // list grid holds rows.
    void comment_dialog_first()
    {
        QStringList order;
        dispatch_dialogs d;
        d.comment = [&](const QString& dialog) { order << dialog; };
        fake_screen s = make(QStringLiteral("FILE_unreal"), QStringLiteral("rows=SSDBGrid3"));
        // The callback appends the dialog's name while the call runs, and the returned forms are
        // appended after it, so both land in one list that can be compared at once.
        order << choose_print_forms(s, d);
        QCOMPARE(order, (QStringList{"file_unreal_comment", "file_unreal1_REP"}));
        order.clear();
        // Only the rows are removed from the same screen, so an order list that stays empty shows
        // that the rows alone decide whether the dialog opens.
        s.rows.clear();
        choose_print_forms(s, d);
        QVERIFY(order.isEmpty());
    }

    // Every choice of the four column boxes on either person card prints
    // exactly one list, and that list prints the groups of the ticked boxes;
    // the three sheet boxes print their sheets instead, in their order.
    // Every form the cards can print exists.
    void person_cards_print_what_their_boxes_say_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("ticked");
        const QStringList four{QStringLiteral("memail"), QStringLiteral("post"), QStringLiteral("city"), QStringLiteral("tabag")};
        for (const char* screen : {"FILE_real", "FILE_unreal"})
            for (int mask = 0; mask < 16; ++mask) {
                QStringList ticked;
                // The ticked names keep the order of four, and the test later compares them in
                // order with person_list_boxes, so reordering four would break that comparison.
                for (int b = 0; b < 4; ++b)
                    if (mask & (1 << b))
                        ticked << four[b];
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(screen), ticked.join(u'+'))))
                    << QString::fromLatin1(screen) << ticked;
            }
    }

    void person_cards_print_what_their_boxes_say()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, ticked);
        const bool natural = screen == QLatin1String("FILE_real");
        // The registry must be filled before the contains checks below, which ask it for every
        // form chosen.
        test::register_every_print_form();
        const QString state = QStringLiteral("rows=SSDBGrid3") +
                              (ticked.isEmpty() ? QString() : QStringLiteral(";boxes=") + ticked.join(u','));
        const QStringList forms = choose_print_forms(make(screen, state), {});
        QCOMPARE(forms.size(), 1);
        // The pointer is used after the loop ends, so person_lists must hand out a list that
        // outlives the loop, not a temporary one.
        const person_list* chosen = nullptr;
        for (const person_list& l : person_lists(natural))
            if (person_list_form_name(natural, l.number).compare(forms[0], Qt::CaseInsensitive) == 0)
                chosen = &l;
        QVERIFY2(chosen, qPrintable(forms[0]));
        QCOMPARE(person_list_boxes(*chosen), ticked);
        QVERIFY(print_form_registry::instance().contains(forms[0]));

        // With the sheet boxes ticked the list gives way to the sheets.
        const QStringList sheets = choose_print_forms(
            make(screen, state + (ticked.isEmpty() ? QStringLiteral(";boxes=") : QStringLiteral(",")) +
                             QStringLiteral("desc,label,tel")),
            {});
        // The boxes were ticked as desc, label, tel, but the sheets are expected as labels,
        // phones, description. Any column boxes stay ticked as well, so exactly three results also
        // shows that the list itself is no longer printed.
        const QStringList expected{person_sheet_form_name(natural, person_sheet::labels),
                                   person_sheet_form_name(natural, person_sheet::phones),
                                   person_sheet_form_name(natural, person_sheet::description)};
        QCOMPARE(sheets.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Both sides are upper-cased because only the name matters here, not its spelling in
            // capitals.
            QCOMPARE(sheets[i].toUpper(), expected[i].toUpper());
            QVERIFY(print_form_registry::instance().contains(sheets[i]));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that the meta-object code is missing at link time.
KAVON_GUILESS_TEST_MAIN(tst_print_dispatch)
#include "tst_print_dispatch.moc"
