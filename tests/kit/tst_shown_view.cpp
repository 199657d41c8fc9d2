// A read-only view declared as parts: the cells its grid columns show, the
// boxes it fills from a row, the widgets its owner places, hidden parts and
// tabs in their order.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "kit/view/shown_view.h"
#include "kit/view/typed_cells.h"
#include "services/ui/beep.h"
#include "services/ui/key_filters.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

// Builds views from declared parts and examines the Qt widgets that come out. The usual path is to
// declare the parts, call build or build_tabs, hand over a row or a list of rows, then fetch the
// widgets by name and compare what they show. Slots ending in _data supply the cases for the slot
// of the same name. The class has no fields, so each slot starts from a view of its own; the slot
// that counts beeps sets a hook outside the view and takes it off at its end. The slots about
// focus and editors have to show the view first.
class tst_shown_view : public QObject {
    Q_OBJECT

private slots:
    void cell_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<bool>("blank_at_zero");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as stored") << QVariant(QStringLiteral(" P1 ")) << QString() << false << false << QStringLiteral(" P1 ");
        QTest::newRow("trimmed") << QVariant(QStringLiteral(" P1 ")) << QString() << true << false << QStringLiteral("P1");
        QTest::newRow("grouped") << QVariant(QStringLiteral("1500")) << QStringLiteral("###,###") << true << false
                                 << QStringLiteral("1,500");
        // A value that already carries its separator must be read as 1500, not cut at the comma,
        // so formatting it again changes nothing.
        QTest::newRow("grouped already") << QVariant(QStringLiteral("1,500")) << QStringLiteral("###,###") << true << false
                                         << QStringLiteral("1,500");
        // The places after the point are filled as far as there are digits: 2.5 stays 2.5 and is
        // not padded to 2.50.
        QTest::newRow("decimals kept") << QVariant(QStringLiteral("2.5")) << QStringLiteral("###,###.##") << true << false
                                       << QStringLiteral("2.5");
        // Empty text stays empty under a number format and does not turn into 0.
        QTest::newRow("empty under a format") << QVariant(QString()) << QStringLiteral("###,###") << true << false << QString();
        QTest::newRow("zero blank") << QVariant(0) << QStringLiteral("###,###") << true << true << QString();
        // The test for zero goes by the number and not by the text, so "0.00" is blanked as 0 is.
        QTest::newRow("zero with decimals blank") << QVariant(QStringLiteral("0.00")) << QString() << true << true << QString();
        QTest::newRow("zero kept") << QVariant(0) << QString() << true << false << QStringLiteral("0");
        // Text with no number in it counts as zero, so a lone dash is blanked in such a column.
        QTest::newRow("text without a number blank") << QVariant(QStringLiteral("-")) << QString() << true << true << QString();
        // The number at the start decides: "12a" counts as 12, which is not zero, so the whole
        // text stays.
        QTest::newRow("number before text kept") << QVariant(QStringLiteral("12a")) << QString() << true << true
                                                 << QStringLiteral("12a");
    }
    void cell()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(bool, trimmed);
        QFETCH(bool, blank_at_zero);
        // The values go in by position: name, caption, format, trimmed, blank_at_zero. A member
        // put in between would shift the flags in this line.
        shown_column c{QStringLiteral("v"), QStringLiteral("V"), format, trimmed, blank_at_zero};
        QTEST(shown_cell(c, {{QStringLiteral("v"), value}}), "shown");
    }

    // Boxes show their columns in their formats or a text of the whole row;
    // a box of no column keeps its text; the owner's widgets stand where
    // declared, a place left empty takes no room, a hidden box is made and
    // never shown.
    void boxes_from_a_row()
    {
        // The window is declared before the view it is parent to, so the view is destroyed first
        // and leaves it. The other way round the window would delete a view that lives on the
        // stack.
        QWidget window;
        auto* owned = new QPushButton(QStringLiteral("..."));
        owned->setObjectName(QStringLiteral("link"));
        shown_view view(QStringLiteral("view"), &window);
        // The owner answers by part name with its widget, or with null when it has none. Of the
        // three placed parts below only `link` gets a widget this way.
        view.placed = [owned](const QString& name) -> QWidget* { return name == QLatin1String("link") ? owned : nullptr; };
        field_decl amount = shown_field(QStringLiteral("mamount"), QStringLiteral("مبلغ"), QStringLiteral("amount"));
        amount.format = [](const QVariant& v) { return QStringLiteral("#") + v.toString(); };
        // A computed box gets the whole row and so can join two columns: family and first become
        // one text with a space between.
        field_decl name = shown_field(QStringLiteral("mname"), QStringLiteral("نام")).computed([](const field_row& r) {
            return r.value(QStringLiteral("family")).toString() + u' ' + r.value(QStringLiteral("first")).toString();
        });
        shown_part gone = placed_part(QStringLiteral("nothing"));
        shown_part ticked = placed_part(QStringLiteral("mtick"));
        // When the owner answers null for this part the view makes a check box itself. The part
        // `nothing` lacks this flag and so leaves no widget behind.
        ticked.or_check = true;
        // The cells part places its children by hand: at(1, 2) is row 1, column 2, and at(1, 3, 2)
        // is row 1, column 3, two columns wide.
        view.build(column_part({boxes_part(2, {amount, name, shown_field(QStringLiteral("mfree"), QStringLiteral("آزاد"))},
                                           {placed_part(QStringLiteral("link")), gone, ticked}),
                                box_part(shown_field(QStringLiteral("mcode"), QString(), QStringLiteral("code"))).kept_hidden(),
                                cells_part({label_part(QStringLiteral("caption"), QStringLiteral("عنوان")).at(1, 2),
                                            box_part(shown_field(QStringLiteral("mcell"), QString())).at(1, 3, 2)})}));
        // The names come in the order declared, with the hidden box among them. Placed widgets are
        // not boxes and are not listed.
        QCOMPARE(view.box_names(), QStringList({QStringLiteral("mamount"), QStringLiteral("mname"), QStringLiteral("mfree"),
                                                QStringLiteral("mcode"), QStringLiteral("mcell")}));
        // This box has no column, so the row shown next must leave the typed text alone.
        view.box(QStringLiteral("mfree"))->setText(QStringLiteral("typed"));
        view.show_row({{QStringLiteral("amount"), 12}, {QStringLiteral("family"), QStringLiteral("رضايي")},
                       {QStringLiteral("first"), QStringLiteral("حسن")}, {QStringLiteral("code"), QStringLiteral("C7")}});
        QCOMPARE(view.box(QStringLiteral("mamount"))->text(), QStringLiteral("#12"));
        QCOMPARE(view.box(QStringLiteral("mname"))->text(), QStringLiteral("رضايي حسن"));
        QCOMPARE(view.box(QStringLiteral("mfree"))->text(), QStringLiteral("typed"));
        QCOMPARE(view.box(QStringLiteral("mcode"))->text(), QStringLiteral("C7"));
        QVERIFY(view.box(QStringLiteral("mamount"))->isReadOnly());
        // A widget counts as visible in Qt only when its parents are shown too. Without this the
        // hidden box would pass the next check for the wrong reason, and the owner's button would
        // fail its own.
        window.show();
        QVERIFY(!view.box(QStringLiteral("mcode"))->isVisible());
        QVERIFY(owned->isVisible());
        // The button was made without a parent. Standing inside the view it now has one, which
        // deletes it along with the rest.
        QVERIFY(owned->parentWidget() && view.isAncestorOf(owned));
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("nothing")));
        QCheckBox* tick = view.check(QStringLiteral("mtick"));
        // The box shows a state and lets mouse clicks pass through, so the user cannot tick it.
        QVERIFY(tick && tick->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A cell stands where declared, over the columns it spans.
        QLineEdit* cell = view.box(QStringLiteral("mcell"));
        // The place of a cell is known to the layout of its parent and not to the cell, so it is
        // read back from there.
        auto* grid = qobject_cast<QGridLayout*>(cell->parentWidget()->layout());
        QVERIFY(grid);
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(grid->indexOf(cell), &row, &col, &rows, &cols);
        QCOMPARE(QList<int>({row, col, cols}), QList<int>({1, 3, 2}));
        view.clear();
        // The box has a format that puts # before the value. Clearing must leave it really empty,
        // without that sign.
        QVERIFY(view.box(QStringLiteral("mamount"))->text().isEmpty());
    }

    // Check boxes, marks and notes of a column follow the row shown (a
    // check ticked only at 1, a mark pressed at anything but 0 or nothing,
    // notes in their format); those of none are left to the owner; clearing
    // empties them all.
    void checks_and_notes_from_a_row_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("1") << QVariant(1) << true << true;
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true << true;
        // Stored flags may come as text with blanks round them, so " 1 " has to count as 1.
        QTest::newRow("text 1 with blanks") << QVariant(QStringLiteral(" 1 ")) << true << true;
        QTest::newRow("0") << QVariant(0) << false << false;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0 ")) << false << false;
        // The value that tells the two rules apart: 2 is not 1, so the check stays unticked, but
        // it is not 0 either, so the mark is pressed.
        QTest::newRow("2") << QVariant(2) << false << true;
        // An invalid variant stands for a row without the column at all; the slot below then
        // inserts nothing.
        QTest::newRow("missing") << QVariant() << false << false;
    }

    void checks_and_notes_from_a_row()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, ticked);
        QFETCH(bool, pressed);
        shown_view view(QStringLiteral("view"));
        // The check and the mark read the same column, so one value in the row drives both and
        // their different rules can be compared.
        view.build(column_part({check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")),
                                mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن"), QStringLiteral("batel")),
                                check_part(QStringLiteral("mown"), QStringLiteral("خود")),
                                notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), trimmed_text),
                                notes_part(QStringLiteral("mfree"))}));
        // Set before the row is shown, as are the free notes below. These parts have no column, so
        // both must come through show_row unchanged.
        view.check(QStringLiteral("mown"))->setChecked(true);
        view.notes(QStringLiteral("mfree"))->setPlainText(QStringLiteral("typed"));
        field_row row{{QStringLiteral("attach"), QStringLiteral(" يادداشت ")}};
        if (flag.isValid())
            row.insert(QStringLiteral("batel"), flag);
        view.show_row(row);
        QCOMPARE(view.check(QStringLiteral("mbatel"))->isChecked(), ticked);
        QPushButton* mark = view.button(QStringLiteral("final"));
        // A mark is a button that stays down. It has to be checkable to show the pressed state,
        // and it takes no clicks because the row decides that state.
        QVERIFY(mark->isCheckable() && mark->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(mark->isChecked(), pressed);
        QVERIFY(view.check(QStringLiteral("mown"))->isChecked());
        QCOMPARE(view.notes(QStringLiteral("mattach"))->toPlainText(), QStringLiteral("يادداشت"));
        QCOMPARE(view.notes(QStringLiteral("mfree"))->toPlainText(), QStringLiteral("typed"));
        view.clear();
        QVERIFY(!view.check(QStringLiteral("mbatel"))->isChecked());
        QVERIFY(!mark->isChecked());
        QVERIFY(view.notes(QStringLiteral("mattach"))->toPlainText().isEmpty());
    }

    // A document's current line shown beside its header: a box whose
    // column the line holds shows it (empty where it is null); the others,
    // the header's boxes, check boxes and notes, keep what they show.
    void boxes_held_by_a_line_data()
    {
        QTest::addColumn<QVariant>("kharid");   // invalid: the line lacks the column
        QTest::addColumn<QString>("shown");
        QTest::newRow("held") << QVariant(QStringLiteral(" 44 ")) << QStringLiteral("44");
        // A variant made from a type alone is valid but null. It passes the isValid test below, so
        // the line holds the column with nothing in it, and the box must be emptied.
        QTest::newRow("held null") << QVariant(QMetaType::fromType<QString>()) << QString();
        // The line lacks the column here, so the box must keep the text it had.
        QTest::newRow("not held") << QVariant() << QStringLiteral("earlier");
    }

    void boxes_held_by_a_line()
    {
        QFETCH(QVariant, kharid);
        QFETCH(QString, shown);
        shown_view view(QStringLiteral("view"));
        field_decl source = shown_field(QStringLiteral("mkharid"), QString(), QStringLiteral("kharid"));
        source.format = trimmed_text;
        view.build(column_part({box_part(shown_field(QStringLiteral("mserial"), QString(), QStringLiteral("serial"))),
                                box_part(source), check_part(QStringLiteral("mgreen"), QString(), QStringLiteral("green")),
                                notes_part(QStringLiteral("mattach"), QStringLiteral("attach"))}));
        view.show_row({{QStringLiteral("serial"), 70}, {QStringLiteral("green"), 1},
                       {QStringLiteral("attach"), QStringLiteral("يادداشت")}});
        // Put in after show_row, so that it stands for what the box showed just before the line
        // arrived.
        view.box(QStringLiteral("mkharid"))->setText(QStringLiteral("earlier"));
        // The line has none of the header's columns. Anything that changed in the serial, the
        // check or the notes would mean the line was treated as a full row.
        field_row line{{QStringLiteral("radif"), 1}};
        if (kharid.isValid())
            line.insert(QStringLiteral("kharid"), kharid);
        // Where show_row shows a document, show_held takes just the boxes whose column is present
        // in the line.
        view.show_held(line);
        QCOMPARE(view.box(QStringLiteral("mkharid"))->text(), shown);
        QCOMPARE(view.box(QStringLiteral("mserial"))->text(), QStringLiteral("70"));
        QVERIFY(view.check(QStringLiteral("mgreen"))->isChecked());
        QCOMPARE(view.notes(QStringLiteral("mattach"))->toPlainText(), QStringLiteral("يادداشت"));
    }

    // A grid alone on a tab is the tab's page, under the tab's caption
    // only; notes and check boxes the user types and ticks take the typing.
    void a_grid_tab_and_typed_parts()
    {
        QTabWidget tabs;
        shown_view view(QStringLiteral("view"));
        // No place is given for the tabs, and the tab widget is empty, so the grid's tab gets
        // index 0. The notes part is limited to 12 characters.
        view.build_tabs({grid_part({QStringLiteral("history"), {shown_text(QStringLiteral("n"), QStringLiteral("N"))}})
                             .titled(QStringLiteral("ثبت ")),
                         column_part({notes_part(QStringLiteral("answer")).user_typed(12),
                                      check_part(QStringLiteral("ok"), QStringLiteral("تاييد")).user_typed()})
                             .titled(QStringLiteral("تاييد سند"))},
                        &tabs);
        // The grid itself has to be the page, with no widget wrapped round it. The cast is there
        // because QCOMPARE wants both sides of the same type.
        QCOMPARE(tabs.widget(0), static_cast<QWidget*>(view.grid(QStringLiteral("history"))));
        QCOMPARE(tabs.tabText(0), QStringLiteral("ثبت "));
        QVERIFY(!view.notes(QStringLiteral("answer"))->isReadOnly());
        view.notes(QStringLiteral("answer"))->setPlainText(QStringLiteral("123456789012345"));
        // Of the 15 characters put in, the first 12 stay and the last three are dropped. The limit
        // holds for text set from code, as here, as well.
        QCOMPARE(view.notes(QStringLiteral("answer"))->toPlainText(), QStringLiteral("123456789012"));
        QVERIFY(!view.check(QStringLiteral("ok"))->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Taking mouse clicks is not enough for a box the user ticks: with a focus policy of
        // NoFocus it could not be reached from the keyboard.
        QVERIFY(view.check(QStringLiteral("ok"))->focusPolicy() != Qt::NoFocus);
    }

    // A button column puts a button of its text in each row; pressing one
    // says its grid and row.
    void a_button_in_each_row()
    {
        shown_view view(QStringLiteral("view"));
        // The column has a name and no caption. Setting its button text is what turns its cells
        // into buttons.
        shown_column open{QStringLiteral("sanad_click"), QString()};
        open.button = QStringLiteral("...");
        view.build(column_part({grid_part({QStringLiteral("states"), {shown_text(QStringLiteral("n"), QStringLiteral("N")), open}})}));
        QStringList pressed;
        connect(&view, &shown_view::cell_pressed, &view,
                [&pressed](const QString& grid, int row) { pressed << grid + u':' + QString::number(row); });
        view.show_rows(QStringLiteral("states"), {{{QStringLiteral("n"), 1}}, {{QStringLiteral("n"), 2}}});
        // Buttons are cell widgets and not items, so they are fetched with cellWidget. Row 1,
        // column 1 is the second row's button, as both counts start at 0.
        auto* second = qobject_cast<QPushButton*>(view.grid(QStringLiteral("states"))->cellWidget(1, 1));
        QVERIFY(second);
        // The button takes the name of its column, so the buttons of several rows share one name
        // and are told apart by row.
        QCOMPARE(second->objectName(), QStringLiteral("sanad_click"));
        QCOMPARE(second->text(), QStringLiteral("..."));
        second->click();
        // The signal carries the grid's name and the row counted from 0, so the second row is
        // reported as 1.
        QCOMPARE(pressed, QStringList{QStringLiteral("states:1")});
    }

    // A grid that takes some of a list shows those in their order, each
    // button saying its row among them; a list it takes none of empties it.
    void a_grid_shows_the_rows_it_takes()
    {
        shown_view view(QStringLiteral("view"));
        shown_column open{QStringLiteral("open"), QString()};
        open.button = QStringLiteral("...");
        shown_grid sales{QStringLiteral("sales"), {shown_text(QStringLiteral("n"), QStringLiteral("N")), open}};
        // Decides row by row what the grid accepts. The second grid below has no such function and
        // therefore shows the whole list.
        sales.takes = [](const field_row& row) { return row.value(QStringLiteral("side")) == QLatin1String("s"); };
        view.build(column_part({grid_part(sales), grid_part({QStringLiteral("all"), {shown_text(QStringLiteral("n"), QStringLiteral("N"))}})}));
        QStringList pressed;
        connect(&view, &shown_view::cell_pressed, &view,
                [&pressed](const QString& grid, int row) { pressed << grid + u':' + QString::number(row); });
        const auto row = [](const char* n, const char* side) {
            return field_row{{QStringLiteral("n"), QString::fromLatin1(n)}, {QStringLiteral("side"), QString::fromLatin1(side)}};
        };
        // Of these four rows the sales grid takes the second and the fourth, which become its rows
        // 0 and 1.
        const std::vector<field_row> links{row("1", "p"), row("2", "s"), row("3", "p"), row("4", "s")};
        view.show_rows(QStringLiteral("sales"), links);
        view.show_rows(QStringLiteral("all"), links);
        QTableWidget* g = view.grid(QStringLiteral("sales"));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("4"));
        QCOMPARE(view.grid(QStringLiteral("all"))->rowCount(), 4);
        // The button pressed belongs to the row with n = 4, which is at index 3 in the list but at
        // row 1 in the grid. The signal says 1, so a listener must look it up among the rows
        // taken, not in the full list.
        qobject_cast<QPushButton*>(g->cellWidget(1, 1))->click();
        QCOMPARE(pressed, QStringList{QStringLiteral("sales:1")});
        // The new list has a single row, of the other side. The two rows shown before must go, not
        // stay behind.
        view.show_rows(QStringLiteral("sales"), {row("5", "p")});
        QCOMPARE(g->rowCount(), 0);
    }

    // A view with no document shows its empty texts over emptied boxes and
    // closes what its empty state names, every box or check but those kept
    // open; a document shown fills the boxes again and opens them.
    void empty_state_data()
    {
        QTest::addColumn<bool>("boxes_closed");
        QTest::addColumn<bool>("checks_closed");
        QTest::addColumn<QStringList>("kept_open");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<QStringList>("closed_while_empty");   // of mserial, mname, mbatel, final, lines
        // With both flags off, just the names listed are closed, whichever kind of part they are:
        // a box, a button and a grid.
        QTest::newRow("named") << false << false << QStringList() << QStringList{"mserial", "final", "lines"}
                               << QStringList{"mserial", "final", "lines"};
        // The flags close the boxes and the checks, less the box kept open. The button and the
        // grid are neither, so they stay open too.
        QTest::newRow("every box and check but the number") << true << true << QStringList{"mserial"} << QStringList()
                                                             << QStringList{"mname", "mbatel"};
        QTest::newRow("nothing") << false << false << QStringList() << QStringList() << QStringList();
    }

    void empty_state()
    {
        QFETCH(bool, boxes_closed);
        QFETCH(bool, checks_closed);
        QFETCH(QStringList, kept_open);
        QFETCH(QStringList, closed);
        QFETCH(QStringList, closed_while_empty);
        shown_view view(QStringLiteral("view"));
        view.build(column_part({box_part(shown_field(QStringLiteral("mserial"), {}, QStringLiteral("serial"))),
                                box_part(shown_field(QStringLiteral("mname"), {}, QStringLiteral("name"))),
                                check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")),
                                button_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن")),
                                grid_part({QStringLiteral("lines"), {shown_text(QStringLiteral("n"), QStringLiteral("N"))}})}));
        // Filled by position: the texts shown while empty, by box name, then the flag for boxes,
        // the flag for checks, the names kept open and the names closed.
        view.empty = {{{QStringLiteral("mserial"), QStringLiteral("0")}}, boxes_closed, checks_closed, kept_open, closed};
        const field_row row{{QStringLiteral("serial"), 7}, {QStringLiteral("name"), QStringLiteral("نام")}, {QStringLiteral("batel"), 1}};
        // Finds a part by name whatever its kind, asking for a box, a check and a button in turn
        // and taking the grid last.
        const auto widget = [&view](const QString& name) -> QWidget* {
            if (QWidget* b = view.box(name))
                return b;
            if (QWidget* c = view.check(name))
                return c;
            if (QWidget* b = view.button(name))
                return b;
            return view.grid(name);
        };
        // The document is shown first so that the boxes hold something. On a fresh view the
        // emptying checked below would prove nothing.
        view.show_found(true, row);
        // The same row is passed with false. Its values must be ignored: the serial shows the
        // declared 0 and not the row's 7.
        view.show_found(false, row);
        QCOMPARE(view.box(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        QVERIFY(view.box(QStringLiteral("mname"))->text().isEmpty());
        QVERIFY(!view.check(QStringLiteral("mbatel"))->isChecked());
        for (const QString& name : {QStringLiteral("mserial"), QStringLiteral("mname"), QStringLiteral("mbatel"),
                                    QStringLiteral("final"), QStringLiteral("lines")})
            QCOMPARE(widget(name)->isEnabled(), !closed_while_empty.contains(name));
        // Finding a document again must undo both halves of the empty state, the texts and the
        // closed parts, whichever case is run.
        view.show_found(true, row);
        QCOMPARE(view.box(QStringLiteral("mserial"))->text(), QStringLiteral("7"));
        QCOMPARE(view.box(QStringLiteral("mname"))->text(), QStringLiteral("نام"));
        QVERIFY(view.check(QStringLiteral("mbatel"))->isChecked());
        for (const QString& name : {QStringLiteral("mserial"), QStringLiteral("mname"), QStringLiteral("mbatel"),
                                    QStringLiteral("final"), QStringLiteral("lines")})
            QVERIFY(widget(name)->isEnabled());
    }

    // Tabs stand from the place asked, in their order; a grid's rows show
    // their cells, a tick as a check mark, only a listed column typed into.
    void tabs_and_grids()
    {
        QTabWidget tabs;
        // A tab the view did not make, there to show where the new ones go.
        tabs.addTab(new QWidget, QStringLiteral("frame"));
        shown_view view(QStringLiteral("view"));
        shown_column state{QStringLiteral("state"), QStringLiteral("وضعيت")};
        // A column with a list of values is the one whose cells may be edited in this grid; the
        // plain and the tick columns stay closed.
        state.values = {QStringLiteral("a"), QStringLiteral("b")};
        shown_column out{QStringLiteral("out"), QStringLiteral("شهرستان")};
        out.tick = true;
        // The 0 at the end asks for the first place. The two new tabs go in from there in their
        // declared order and push the existing one to index 2.
        view.build_tabs({grid_part({QStringLiteral("lines"), {shown_text(QStringLiteral("n"), QStringLiteral("N"), true), state, out}})
                             .titled(QStringLiteral("one")),
                         column_part({notes_part(QStringLiteral("mattach"))}).titled(QStringLiteral("two"))},
                        &tabs, 0);
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(QStringList({tabs.tabText(0), tabs.tabText(1), tabs.tabText(2)}),
                 QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("frame")}));
        QVERIFY(view.notes(QStringLiteral("mattach"))->isReadOnly());
        // The second row lacks n and state. It must still become a row of its own, with its tick
        // read from 0.
        view.show_rows(QStringLiteral("lines"), {{{QStringLiteral("n"), QStringLiteral(" 7 ")}, {QStringLiteral("state"), QStringLiteral("a")},
                                                  {QStringLiteral("out"), 1}},
                                                 {{QStringLiteral("out"), 0}}});
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("7"));
        QVERIFY(!(g->item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(g->item(0, 1)->flags() & Qt::ItemIsEditable);
        // The value 1 gives a checked item and 0 an unchecked one; the state sits on the item, so
        // no widget is needed in the cell.
        QCOMPARE(g->item(0, 2)->checkState(), Qt::Checked);
        QCOMPARE(g->item(1, 2)->checkState(), Qt::Unchecked);
        // The editable flag on a cell is not enough. The grid must also have a way to start
        // editing, here the double click.
        QVERIFY(g->editTriggers() & QAbstractItemView::DoubleClicked);
    }

    // The switch decides whether the center column is seen and the name decides the heading of the
    // dish column; the two are independent but are checked together in each case.
    void columns_under_settings_data()
    {
        QTest::addColumn<QVariant>("center");
        QTest::addColumn<QString>("dish_name");
        QTest::addColumn<bool>("center_shown");
        QTest::addColumn<QString>("dish_caption");
        // 2 is enough to switch the column on, since the rule is "not 0" and not "equals 1". The
        // caption loses the blanks round it.
        QTest::newRow("switch on, a caption") << QVariant(2) << QStringLiteral(" رنگ ") << true << QStringLiteral("رنگ");
        // A caption made of blanks counts as none, so the declared one stays.
        QTest::newRow("switch off, blank caption") << QVariant(0) << QStringLiteral("  ") << false << QStringLiteral("ظرف");
        // A switch with no value hides its column just as 0 does.
        QTest::newRow("no switch value") << QVariant() << QString() << false << QStringLiteral("ظرف");
    }

    // Under a settings row a column of a switch shows where the switch is
    // not 0, a working column never (not even before the first row), one
    // without a switch always; a caption of the row stands in for the
    // declared one unless blank.
    void columns_under_settings()
    {
        QFETCH(QVariant, center);
        QFETCH(QString, dish_name);
        QFETCH(bool, center_shown);
        QFETCH(QString, dish_caption);
        shown_column part = shown_text(QStringLiteral("part"), QStringLiteral("كد"));
        shown_column centre = shown_text(QStringLiteral("center"), QStringLiteral("مركز"));
        centre.shown_by = QStringLiteral("center");
        shown_column dish = shown_text(QStringLiteral("dish"), QStringLiteral("ظرف"));
        dish.caption_by = QStringLiteral("dish_name");
        shown_column work = shown_text(QStringLiteral("part_first"), QString());
        work.out_of_sight = true;
        shown_view view(QStringLiteral("view"));
        view.build(grid_part({QStringLiteral("lines"), {part, centre, dish, work}}));
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        // Looked at before the settings are shown or a row is filled: the working column must be
        // hidden from the moment the grid is built.
        QVERIFY(g->isColumnHidden(3));
        const field_row settings{{QStringLiteral("center"), center}, {QStringLiteral("dish_name"), dish_name}};
        // The settings are read through a function from column name to value, so the view does not
        // need to know where they are kept.
        view.show_settings(QStringLiteral("lines"), [&settings](const QString& c) { return settings.value(c); });
        // The first and third columns have no switch and stay in sight, the second follows the
        // case, and the working column is still hidden after the settings are applied.
        QCOMPARE(QList<bool>({g->isColumnHidden(0), g->isColumnHidden(1), g->isColumnHidden(2), g->isColumnHidden(3)}),
                 QList<bool>({false, !center_shown, false, true}));
        QCOMPARE(g->horizontalHeaderItem(2)->text(), dish_caption);
        // This column has a switch but no caption_by, so its heading keeps the declared text in
        // all three cases.
        QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("مركز"));
    }

    // The switches and the captions may come from rows of their own, and a
    // field the document hides stays hidden whatever its switch says.
    void columns_under_separate_switch_and_caption_rows()
    {
        shown_column centre = shown_text(QStringLiteral("center"), QStringLiteral("مركز"));
        centre.shown_by = QStringLiteral("center");
        shown_column dish = shown_text(QStringLiteral("dish"), QStringLiteral("ظرف"));
        dish.caption_by = QStringLiteral("dish_name");
        dish.shown_by = QStringLiteral("dish");
        shown_view view(QStringLiteral("view"));
        view.build(grid_part({QStringLiteral("lines"), {shown_text(QStringLiteral("part"), QStringLiteral("كد")), centre, dish}}));
        // The switch row carries a dish_name as well, with a different text from the caption row.
        // If captions were read from the wrong row, the heading check below would show it.
        const field_row switches{{QStringLiteral("center"), 1}, {QStringLiteral("dish"), 1}, {QStringLiteral("dish_name"), QStringLiteral("رنگ")}};
        const field_row captions{{QStringLiteral("dish_name"), QStringLiteral("جعبه")}};
        // The last list names fields the document hides. center is in it although its switch is 1,
        // so the list has to win over the switch.
        view.show_settings(
            QStringLiteral("lines"), [&switches](const QString& c) { return switches.value(c); },
            [&captions](const QString& c) { return captions.value(c); }, {QStringLiteral("center")});
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        QCOMPARE(QList<bool>({g->isColumnHidden(0), g->isColumnHidden(1), g->isColumnHidden(2)}), QList<bool>({false, true, false}));
        QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("جعبه"));
    }

    // A grid that takes typing starts an edit on any key and says each cell
    // the user changes, never one changed while the owner fills it.
    void typed_cells_are_said_but_not_those_filled()
    {
        shown_view view(QStringLiteral("view"));
        view.build(grid_part({QStringLiteral("lines"), {shown_text(QStringLiteral("q"), QStringLiteral("Q")),
                                                         shown_text(QStringLiteral("n"), QStringLiteral("N"))}}));
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        // The owner raises this flag round its own filling. It is handed over by address, so
        // changes made after take_typing still count.
        bool filling = false;
        QStringList said;
        take_typing(g, &filling, [&said](int row, int column, const QString& text) {
            said << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text);
        });
        // Without this trigger the user would first have to open the editor before typing a value.
        QVERIFY(g->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed));
        filling = true;
        view.show_rows(QStringLiteral("lines"), {{{QStringLiteral("q"), 1}, {QStringLiteral("n"), QStringLiteral("a")}}});
        // Setting an item's text from code raises the same change signal in Qt as an edit does, so
        // the flag is what keeps this change quiet.
        g->item(0, 0)->setText(QStringLiteral("2"));
        filling = false;
        // With the flag down the same kind of change is said, as row, column and new text:
        // "0,1:b".
        g->item(0, 1)->setText(QStringLiteral("b"));
        // The whole list is compared, so an extra report from the filling would fail here just as
        // a missing one would.
        QCOMPARE(said, QStringList({QStringLiteral("0,1:b")}));
    }

    // Leaving a grid for a widget outside it is said; the focus going to
    // the grid's own cell editor is not.
    void leaving_a_grid_is_said_not_entering_its_editor()
    {
        shown_view view(QStringLiteral("view"));
        view.build(column_part({grid_part({QStringLiteral("lines"), {shown_text(QStringLiteral("q"), QStringLiteral("Q"))}}),
                                box_part(shown_field(QStringLiteral("mbox"), QString()))}));
        view.show_rows(QStringLiteral("lines"), {{{QStringLiteral("q"), 1}}});
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        // The cells of a shown column are not editable by default, and Qt opens no editor on an
        // item without this flag.
        g->item(0, 0)->setFlags(g->item(0, 0)->flags() | Qt::ItemIsEditable);
        int left = 0;
        on_focus_leaving(g, [&left] { ++left; });
        view.show();
        // Keyboard focus works only in an active window, so the steps below have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        g->setFocus();
        g->setCurrentCell(0, 0);
        g->editItem(g->item(0, 0));
        // Makes sure the editor really has the focus, as a child of the grid. If it had not
        // opened, the count of 0 below would prove nothing.
        QVERIFY(g->isAncestorOf(QApplication::focusWidget()));
        g->setFocus();   // the editor closed, the grid has the focus back
        // The focus has moved from the grid to its editor and back by now, and neither move counts
        // as leaving.
        QCOMPARE(left, 0);
        // The box is outside the grid, so this move is the one that must be said, once.
        view.box(QStringLiteral("mbox"))->setFocus();
        QCOMPARE(left, 1);
    }

    // A column may show another field than its name, through a text made
    // from the value; the fields a declaration shows are its boxes', marks'
    // and notes' columns, its grids' apart, each once.
    void shown_fields_and_sources()
    {
        shown_column request = shown_text(QStringLiteral("request"), QString());
        // The column is called request but reads request_number. Its name identifies the column,
        // and this names the field its value comes from.
        request.from = QStringLiteral("request_number");
        request.how = [](const QVariant& v) { return v.toInt() == 0 ? QString() : v.toString(); };
        // The row also has a field with the column's own name and another value, 99, so reading
        // the wrong one would show at once.
        const field_row row{{QStringLiteral("request_number"), 12}, {QStringLiteral("request"), 99}};
        QCOMPARE(shown_cell(request, row), QStringLiteral("12"));
        // The text function sees the value and turns 0 into an empty text, although blank_at_zero
        // is not set here.
        QCOMPARE(shown_cell(request, {{QStringLiteral("request_number"), 0}}), QString());
        const shown_grid lines{QStringLiteral("lines"), {shown_text(QStringLiteral("part"), QString()), request,
                                                         shown_text(QStringLiteral("part_first"), QString())}};
        // The list gives the field read and not the column's name: request_number takes the place
        // of request. Whoever uses the list to fetch the fields then gets what the cells need.
        QCOMPARE(shown_fields(lines), QStringList({QStringLiteral("part"), QStringLiteral("request_number"),
                                                   QStringLiteral("part_first")}));
        // Two boxes share the serial column, while the label and the last check have no column.
        // The parts are nested in cells and rows, so the search has to go down through them.
        const shown_part top = column_part(
            {cells_part({captioned_part(shown_field(QStringLiteral("mserial"), QString(), QStringLiteral("serial"))),
                         box_part(shown_field(QStringLiteral("mserial2"), QString(), QStringLiteral("serial")))}),
             row_part({check_part(QStringLiteral("mbatel"), QString(), QStringLiteral("batel")),
                       mark_part(QStringLiteral("final"), QString(), QStringLiteral("final")), label_part({}, QStringLiteral("x")),
                       check_part(QStringLiteral("free"), QString())}),
             grid_part(lines), notes_part(QStringLiteral("mattach"), QStringLiteral("attach"))});
        // serial appears once despite its two boxes, the parts without a column add nothing, and
        // the grid's fields are left out. The order is that of the declaration.
        QCOMPARE(shown_fields(top), QStringList({QStringLiteral("serial"), QStringLiteral("batel"), QStringLiteral("final"),
                                                 QStringLiteral("attach")}));
    }

    void typed_cells_take_their_filter_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "42" << "42" << 0;
        // The a is refused with one beep, and the typing goes on: the 2 after it still arrives,
        // giving 42.
        QTest::newRow("a letter refused") << "4a2" << "42" << 1;
        QTest::newRow("letters only") << "ab" << "" << 2;
    }

    // A typed cell's editor is readied by its column's filter: a key the
    // filter refuses beeps and changes nothing; a column without one keeps
    // the grid's own editor.
    void typed_cells_take_their_filter()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(int, beeps);
        int beeped = 0;
        // Replaces the sound with a counter, so that refusals can be counted.
        set_beep_hook([&beeped] { ++beeped; });
        shown_view view(QStringLiteral("view"));
        shown_column digits = shown_text(QStringLiteral("q"), QStringLiteral("Q"));
        digits.typed = true;
        // Receives the line edit of the cell once it is made. The function inside answers true for
        // a key that may pass, here 0 to 9.
        digits.editor_filter = [](QLineEdit* editor) {
            attach_key_filter(editor, [](char16_t key) { return key >= u'0' && key <= u'9'; });
        };
        shown_column plain = shown_text(QStringLiteral("n"), QStringLiteral("N"));
        plain.typed = true;
        view.build(grid_part({QStringLiteral("lines"), {digits, plain}}));
        view.show_rows(QStringLiteral("lines"), {{{QStringLiteral("q"), QString()}, {QStringLiteral("n"), QString()}}});
        QTableWidget* g = view.grid(QStringLiteral("lines"));
        QVERIFY(g->itemDelegateForColumn(0) != g->itemDelegateForColumn(1));
        // Qt gives null for a column that has no delegate of its own, which means the plain column
        // is still edited through the grid's general one.
        QCOMPARE(g->itemDelegateForColumn(1), nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Opens the grid to editing by whatever way Qt knows; the filter is what is looked at
        // here, not how the editor gets opened.
        g->setEditTriggers(QAbstractItemView::AllEditTriggers);
        g->setCurrentCell(0, 0);
        g->editItem(g->item(0, 0));
        // The open editor has the focus, which is the simplest way to reach it. The cast gives
        // null if something else has it, so it is checked before keys are sent.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The keys go in one at a time as key events, because setting the text directly would pass
        // the filter by.
        QTest::keyClicks(editor, keys);
        QCOMPARE(editor->text(), typed);
        QCOMPARE(beeped, beeps);
        // The hook refers to the local counter, so it is taken off before the counter goes out of
        // scope; a later beep would otherwise write to a variable that is gone.
        set_beep_hook({});
    }
};

KAVON_TEST_MAIN(tst_shown_view)
#include "tst_shown_view.moc"
