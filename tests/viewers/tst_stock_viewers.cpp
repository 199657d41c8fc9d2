// The stock family's viewers over the frame: the receipt and issue read
// with their lines, names and serial entries; their settings row made once
// and deciding captions and columns; the display's captions and totals;
// the seen row and the answer per viewer, byte for byte; the three links
// of each; the goods request approved with its typed quantities inside
// the answer, also against another station; and the production card.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "database/db_error.h"
#include "database/store/settings_row.h"
#include "services/ui/grid_layout.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/stock/stock_records.h"
#include "viewers/stock/stock_rules.h"
#include "viewers/stock/stock_viewers.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::stock;
using test::row_values;

namespace {

const QString receipt_text = QStringLiteral("رسيد انبار");

// Any kind other than the receipt's gives the issue viewer, so callers pass only receipt_kind or
// issue_kind.
viewer_descriptor viewer_of_kind(int no_sanad)
{
    return no_sanad == receipt_kind ? receipt_viewer() : issue_viewer();
}

// The cartable numbers its items differently from the stock documents: a receipt is referred as
// kind 18, an issue as 19. Mixing the two numberings gives an item the viewer does not take for
// its own.
int referral_kind(int no_sanad) { return no_sanad == receipt_kind ? 18 : 19; }

// Gives the first line of receipt 125 as loaded, so that a test can format the same data as
// another family would. It needs seed_receipt() first, as front() requires at least one line.
kit::field_row receipt_doc_line(connection& conn)
{
    return stock_document(conn, 1, receipt_kind, 125).lines.front();
}

} // namespace

// Tests work at three levels: stock_document() and the small formatting functions are called
// directly, viewer_rules is driven without a window for answers, links and races, and open()
// builds the whole window where captions, cells or keys matter. All of them write their rows
// through the fixture's helpers and check the tables afterwards. Nothing is seeded in init(), so a
// test sees only the documents it made itself. Receipts and issues often share a number on
// purpose, because the number alone does not identify a document.
class tst_stock_viewers : public QObject {
    Q_OBJECT

    test::viewer_ground g_;
    test::dialogue_recorder dialogue_;
    viewer_descriptor receipt_ = receipt_viewer();
    viewer_descriptor issue_ = issue_viewer();
    viewer_descriptor request_ = request_viewer();
    viewer_descriptor card_ = card_viewer();

    // The last argument is the folder the window takes its grid layout files from; only the test
    // of the column switches passes one. An empty item stands for an opening by a link.
    std::unique_ptr<viewer_window> open(const viewer_descriptor& d, const std::optional<documents::captured_item>& item,
                                        qint64 key, bool right = true, const QString& layouts = {})
    {
        return std::make_unique<viewer_window>(d, *g_.conn, test::viewer_actor(), right, item, key, layouts);
    }

    // Receipt 125: lines radif 5, 1, 2 stored out of order, entries for
    // ordinals 1-3 and one of another item; referred as cartable item 40.
    void seed_receipt()
    {
        // Items are made for P1 and P2 but not for P3, so the line with P3 is the one whose name
        // must come out empty.
        test::stock_rows::item(*g_.conn, 1, QStringLiteral("P1"), QStringLiteral("پيچ"));
        test::stock_rows::item(*g_.conn, 1, QStringLiteral("P2"), QStringLiteral("مهره"));
        test::stock_rows::warehouse(*g_.conn, 1, QStringLiteral("1"), QStringLiteral("انبار مركزي"));
        test::stock_rows::document(*g_.conn, 1, receipt_kind, 125,
                                   {{QStringLiteral("date"), QStringLiteral("1403/05/09")},
                                    {QStringLiteral("stock"), QStringLiteral("1")},
                                    {QStringLiteral("in_out"), QStringLiteral("  خريدهاي داخلي ")},
                                    {QStringLiteral("ataf"), 7},
                                    {QStringLiteral("tolid"), 30},
                                    {QStringLiteral("kharid_forosh"), 120},
                                    {QStringLiteral("final"), 1}});
        // Stored first although it has the highest number, and with quantity 0, so it tests the
        // ordering and the empty quantity cell together.
        test::stock_rows::line(*g_.conn, 1, receipt_kind, 125, 5, QStringLiteral("P3"), 0);
        // The code has a blank at its end here but none in the item list or in the entries; the
        // line must still find its name and its serials.
        test::stock_rows::line(*g_.conn, 1, receipt_kind, 125, 1, QStringLiteral("P1 "), 1234.5);
        test::stock_rows::line(*g_.conn, 1, receipt_kind, 125, 2, QStringLiteral("P2"), 10);
        // The second entry is stored before the first, so "A1;A2" can come only from sorting by
        // the entry's own number.
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 125, 1, QStringLiteral("P1"), 2, QStringLiteral("A2"));
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 125, 1, QStringLiteral("P1"), 1, QStringLiteral("A1"));
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 125, 2, QStringLiteral("P2"), 1, QStringLiteral("B1"));
        // This entry has the ordinal of the second line but another item, so it must not appear
        // beside B1.
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 125, 2, QStringLiteral("P9"), 1, QStringLiteral("X1"));
        // Entries go by the line's place among the sorted lines, not by its radif: the line
        // numbered 5 is the third, so its entry carries the 3.
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 125, 3, QStringLiteral("P3"), 1, QStringLiteral("C1"));
        test::referral_rows::refer(*g_.conn, 1, 18, 125, 40, test::sender, test::recipient);
    }

    // Counts the seen rows only. The answer writes to the same table under another amal, so a
    // plain count would mix the two.
    int seen_rows() const { return g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'رويت'")); }

private slots:
    // The ground is opened once for the whole class; only its rows are renewed between tests.
    void initTestCase() { g_.open(); }
    void init()
    {
        // Unlike the sales tests nothing is seeded here, since the tests need different documents
        // under the same numbers.
        g_.reset();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // The receipt's lines in line order; each takes the entries of its
    // ordinal and its own item; a line whose item is not in the list keeps
    // its place with an empty name.
    void receipt_lines_and_entries()
    {
        seed_receipt();
        const viewer_document doc = stock_document(*g_.conn, 1, receipt_kind, 125);
        QVERIFY(doc.found);
        QCOMPARE(doc.header.value(QStringLiteral("stock_name")).toString(), QStringLiteral("انبار مركزي"));
        QCOMPARE(int(doc.lines.size()), 3);
        // Number, name and entries of each line are joined into one text, so a single comparison
        // checks the order of the lines and what belongs to each.
        QStringList seen;
        for (const kit::field_row& l : doc.lines)
            seen << l.value(QStringLiteral("radif")).toString() + u'|' + l.value(QStringLiteral("part_name")).toString()
                        + u'|' + l.value(QStringLiteral("serial_in")).toString();
        QCOMPARE(seen, (QStringList{QStringLiteral("1|پيچ|A1;A2"), QStringLiteral("2|مهره|B1"), QStringLiteral("5||C1")}));
    }

    // Receipt 7 and issue 7 are two documents; another company's receipt
    // 7 is not seen; an item code with an apostrophe is a value like any.
    void documents_apart_data()
    {
        // The type has to be the same here, in the rows and in QFETCH, which is why the rows write
        // short(1) and not a plain 1.
        QTest::addColumn<short>("company");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("part");
        QTest::newRow("receipt 7") << short(1) << receipt_kind << QStringLiteral("R7");
        QTest::newRow("issue 7") << short(1) << issue_kind << QStringLiteral("I7");
        QTest::newRow("company 2") << short(2) << receipt_kind << QStringLiteral("C2");
        // An empty part stands for "no document expected", and the test ends after checking that
        // nothing was found.
        QTest::newRow("company 3 has none") << short(3) << receipt_kind << QString();
    }

    void documents_apart()
    {
        QFETCH(short, company);
        QFETCH(int, kind);
        QFETCH(QString, part);
        // Three documents share the number 7 and each has a line with its own part, so the part
        // read back tells which document was loaded.
        test::stock_rows::document(*g_.conn, 1, receipt_kind, 7);
        test::stock_rows::document(*g_.conn, 1, issue_kind, 7);
        test::stock_rows::document(*g_.conn, 2, receipt_kind, 7);
        test::stock_rows::line(*g_.conn, 1, receipt_kind, 7, 1, QStringLiteral("R7"), 1);
        test::stock_rows::line(*g_.conn, 1, issue_kind, 7, 1, QStringLiteral("I7"), 1);
        test::stock_rows::line(*g_.conn, 2, receipt_kind, 7, 1, QStringLiteral("C2"), 1);
        test::stock_rows::item(*g_.conn, 1, QStringLiteral("O'K"), QStringLiteral("كالا"));
        test::stock_rows::line(*g_.conn, 1, receipt_kind, 7, 2, QStringLiteral("O'K"), 1);
        // The apostrophe appears in the item code and in the serial. Both must come through
        // unchanged, and the code must still match its item and its entry.
        test::stock_rows::entry(*g_.conn, 1, receipt_kind, 7, 2, QStringLiteral("O'K"), 1, QStringLiteral("Q'1"));
        const viewer_document doc = stock_document(*g_.conn, company, kind, 7);
        QCOMPARE(doc.found, !part.isEmpty());
        if (part.isEmpty())
            return;
        // The part is compared without blanks at its ends, as the column may return padded codes.
        QCOMPARE(doc.lines.front().value(QStringLiteral("part")).toString().trimmed(), part);
        if (part == QLatin1String("R7")) {
            QCOMPARE(int(doc.lines.size()), 2);
            QCOMPARE(doc.lines[1].value(QStringLiteral("part_name")).toString(), QStringLiteral("كالا"));
            QCOMPARE(doc.lines[1].value(QStringLiteral("serial_in")).toString(), QStringLiteral("Q'1"));
        } else {
            QCOMPARE(int(doc.lines.size()), 1);
        }
    }

    // The change history shows the kind's own rows, by time; a goods
    // request's rows (9, 10) under the same serial never.
    void history_of_the_kind_only()
    {
        seed_receipt();
        // The later change is stored first, so the order found below comes from the time and not
        // from the order of storing.
        test::stock_rows::history(*g_.conn, 1, 6, 125, QStringLiteral("رضا"), QStringLiteral("اصلاح"), QStringLiteral("1403/05/09  10:00:00 "));
        test::stock_rows::history(*g_.conn, 1, 6, 125, QStringLiteral("رضا"), QStringLiteral("درج"), QStringLiteral("1403/05/09  09:00:00 "));
        // Kind 6 is the receipt's history and 7 the issue's, both under serial 125, so two of the
        // five stored rows are left for this viewer.
        test::stock_rows::history(*g_.conn, 1, 7, 125, QStringLiteral("x"), QStringLiteral("issue"), QStringLiteral("1"));
        test::stock_rows::history(*g_.conn, 1, 9, 125, QStringLiteral("x"), QStringLiteral("درج"), QStringLiteral("1"));
        test::stock_rows::history(*g_.conn, 1, 10, 125, QStringLiteral("x"), QStringLiteral("ثبت"), QStringLiteral("1"));
        auto w = open(receipt_, std::nullopt, 125);
        QTableWidget* h = w->history();
        QCOMPARE(h->rowCount(), 2);
        QCOMPARE(h->item(0, 1)->text(), QStringLiteral("درج"));
        QCOMPARE(h->item(1, 1)->text(), QStringLiteral("اصلاح"));
        QCOMPARE(w->inner_tabs()->tabText(1), QStringLiteral("اطلاعات ثبت"));
    }

    // No settings row: two stations opening at once leave one, with its
    // defaults: only the centre column shown, the marks "مدير مالي" and
    // "تيروان"; the issue viewer also makes the sales settings row.
    void settings_row_made_once()
    {
        seed_receipt();
        QString failure;
        {
            // The settings row is made inside an open transaction, so it is not committed yet when
            // the second station looks for it.
            transaction tx(*g_.conn);
            store::settings_decl d;
            d.table = QStringLiteral("stock_setup");
            store::settings_row(d, {g_.conn.get(), 1, 5, test::recipient}).load();
            // The issue viewer reads the same stock settings and also needs a sales settings row,
            // so this one opening competes for the first and makes the second.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(issue_, conn2, test::viewer_actor(), true);
                theirs.open(std::nullopt, 125);
            });
            // Committed before the wait, because the other station may be blocked until this
            // transaction ends.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        // The text is read only after the thread has ended, so the two threads never use it at the
        // same time.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_setup WHERE company = 1")), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM sale_setup WHERE company = 1")), 1);
        auto w = open(receipt_, std::nullopt, 125);
        document_panel* p = document_panel_of(*w);
        QStringList shown;
        // The grid's columns stand in the order of line_columns(), which lets a column's position
        // be turned back into its name.
        const QStringList columns = line_columns(receipt_family());
        for (int c = 0; c < columns.size(); ++c)
            if (!p->grid()->isColumnHidden(c))
                shown << columns[c];
        // The centre is the only column here that a switch governs; the other five show whatever
        // the settings say.
        QCOMPARE(shown, (QStringList{"part", "part_name", "center_name", "request", "quantity", "description"}));
        QCOMPARE(p->check(QStringLiteral("mcontrol_green"))->text(), QStringLiteral("مدير مالي"));
        QCOMPARE(p->check(QStringLiteral("mcontrol_red"))->text(), QStringLiteral("تيروان"));
        // Opening the receipt afterwards finds the row and adds none. The count is over all
        // companies, so a row made under a wrong company would show too.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_setup")), 1);
    }

    // The switches over a layout file that shows every column: any value
    // but 0 shows; `dish` alone governs both dish columns; the expiry
    // switch three columns; the captions come from the row.
    void switches_over_a_layout_file_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("shown");
        // Only dish_serial is set, and nothing appears: that switch has no effect by itself. The
        // next row sets dish alone and both columns come up, with 2 counting as on.
        QTest::newRow("dish 0, dish_serial 1") << "dish_serial" << 1 << QStringList{};
        QTest::newRow("dish 2") << "dish" << 2 << QStringList{"dish", "dish_serial"};
        QTest::newRow("expire_date") << "expire_date" << 1 << QStringList{"expire_date", "tolid_date", "lot_number"};
        QTest::newRow("kavon") << "kavon" << 1 << QStringList{"kavon", "no_kavon"};
        QTest::newRow("gharar 2") << "gharar" << 2 << QStringList{"gharar"};
        QTest::newRow("projeh") << "projeh" << 1 << QStringList{"projeh_name"};
    }

    void switches_over_a_layout_file()
    {
        QFETCH(QString, column);
        QFETCH(int, value);
        QFETCH(QStringList, shown);
        seed_receipt();
        // The centre is switched off because it is on by default and would otherwise turn up in
        // every expected list.
        test::stock_rows::setup(*g_.conn, 1, {{QStringLiteral("center"), 0}, {column, value},
                                              {QStringLiteral("dish_name"), QStringLiteral("رنگ")},
                                              {QStringLiteral("takmil3"), QStringLiteral("تاريخ حمل")}});
        QTemporaryDir folder;
        const QStringList columns = line_columns(issue_family());
        {
            // An empty grid with all columns visible is saved under the issue form's name. If the
            // file had the last word, every column would show, so what stays hidden is hidden by
            // the switches.
            QTableWidget all(0, int(columns.size()));
            save_grid_layout(&all, folder.filePath(QStringLiteral("stock_haval_view.grd")));
        }
        // The issue does not exist yet at this point; seed_receipt() made only the receipt of that
        // number. The document is added next and loaded into the open window, so the switches are
        // checked after a change of document and not only after the opening.
        auto w = open(issue_, std::nullopt, 125, true, folder.path());
        test::stock_rows::document(*g_.conn, 1, issue_kind, 125);
        w->show_opened_key(125);
        document_panel* p = document_panel_of(*w);
        QStringList switched;
        for (int c = 0; c < columns.size(); ++c)
            if (!p->grid()->isColumnHidden(c)
                && !QStringList{"part", "part_name", "request", "quantity", "description"}.contains(columns[c]))
                switched << columns[c];
        QCOMPARE(switched, shown);
        // The caption is set whether or not the column shows; in most rows of this test the dish
        // column is hidden.
        QCOMPARE(p->grid()->horizontalHeaderItem(int(columns.indexOf(QStringLiteral("dish"))))->text(), QStringLiteral("رنگ"));
        QCOMPARE(p->label(QStringLiteral("mtakmil3"))->text(), QStringLiteral("تاريخ حمل"));
        // The issue has one column more than the receipt, so a column number taken from one family
        // need not mean the same in the other.
        QCOMPARE(columns.size(), 25);
        QCOMPARE(line_columns(receipt_family()).size(), 24);
    }

    // Totals as "###,##0.0#"; no lines "0".
    void totals_data()
    {
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<QString>("total");
        // One decimal is always shown and a second only when needed: 1234.5 + 10 gives "1,244.5",
        // 12 gives "12.0" and 0.25 + 0.5 gives "0.75".
        QTest::newRow("1234.5 + 10") << QList<double>{1234.5, 10} << QStringLiteral("1,244.5");
        QTest::newRow("12") << QList<double>{12} << QStringLiteral("12.0");
        // With no lines at all the text is a bare "0" and not "0.0", so an empty document differs
        // from one whose lines add up to nothing.
        QTest::newRow("none") << QList<double>{} << QStringLiteral("0");
        QTest::newRow("0.25 + 0.5") << QList<double>{0.25, 0.5} << QStringLiteral("0.75");
    }

    void totals()
    {
        QFETCH(QList<double>, quantities);
        QFETCH(QString, total);
        std::vector<kit::field_row> lines;
        for (double q : quantities)
            lines.push_back({{QStringLiteral("quantity"), q}});
        QCOMPARE(quantity_total(lines), total);
    }

    // The person's and the trade document's captions by kind, nature
    // (blanks around it) and return mark.
    void captions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("in_out");
        QTest::addColumn<int>("returned");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("trade");
        // The person's caption depends on the nature, which must be recognised despite the blanks
        // around it; the trade caption depends on the kind and the return mark.
        QTest::newRow("receipt, purchase") << receipt_kind << " خريدهاي داخلي  " << 0 << "فروشنده" << "سريال خريد";
        // A return turns the direction round: goods received back belong to a sales return, goods
        // issued back to a purchase return. The last row uses 2 as the mark, so any of the tested
        // values other than 0 counts as a return.
        QTest::newRow("receipt, other, return") << receipt_kind << "انتقال" << 1 << "تحويل دهنده" << "مرجوعي فروش";
        QTest::newRow("issue, sale") << issue_kind << "  فروش " << 0 << "خريدار" << "سريال فروش";
        QTest::newRow("issue, other, return") << issue_kind << "مصرف" << 2 << "تحويل گيرنده" << "مرجوعي خريد";
    }

    void captions()
    {
        QFETCH(int, kind);
        QFETCH(QString, in_out);
        QFETCH(int, returned);
        QFETCH(QString, person);
        QFETCH(QString, trade);
        test::stock_rows::document(*g_.conn, 1, kind, 125, {{QStringLiteral("in_out"), in_out},
                                                            {QStringLiteral("no_kharid_forosh"), returned}});
        auto w = open(viewer_of_kind(kind), std::nullopt, 125);
        document_panel* p = document_panel_of(*w);
        QCOMPARE(p->label(QStringLiteral("Label_person"))->text(), person);
        QCOMPARE(p->label(QStringLiteral("Label_kharid_forosh"))->text(), trade);
        // The blanks around the nature are dropped for the display too.
        QCOMPARE(p->box(QStringLiteral("min_out"))->text(), in_out.trimmed());
    }

    // The display of receipt 125: the header's numbers, empty at 0, the
    // lines' cells, the total; a missing document says so with its key.
    void display_and_missing_document()
    {
        seed_receipt();
        auto w = open(receipt_, std::nullopt, 125);
        document_panel* p = document_panel_of(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral("اسناد وارده & انبارداري "));
        QCOMPARE(p->box(QStringLiteral("mserial"))->text(), QStringLiteral("125"));
        QCOMPARE(p->box(QStringLiteral("mataf"))->text(), QStringLiteral("7"));
        // The seed gives this number no value, so the box is empty, while the box before it shows
        // the 7 that was stored.
        QCOMPARE(p->box(QStringLiteral("mbarg"))->text(), QString());
        // The document stores the warehouse's code "1"; the box shows the name found for it.
        QCOMPARE(p->box(QStringLiteral("stock_list"))->text(), QStringLiteral("انبار مركزي"));
        QVERIFY(p->final_button()->isChecked());
        // The three quantities 1,234.5, 10 and 0 add up to 1,244.5; the line with 0 still counts
        // as a row.
        QCOMPARE(p->total()->text(), QStringLiteral("1,244.5"));
        QTableWidget* grid = p->grid();
        QCOMPARE(grid->rowCount(), 3);
        // Column 5 is the quantity. A 0 is left empty there but shown as "0" in column 17, so the
        // rule for empty cells differs from column to column.
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("1,234.5"));
        QCOMPARE(grid->item(2, 5)->text(), QString());      // quantity 0
        QCOMPARE(grid->item(2, 17)->text(), QStringLiteral("0"));
        QCOMPARE(grid->item(0, 19)->text(), QStringLiteral("A1;A2"));
        // The receipt shows a letter row of "0" empty; the issue as stored.
        QCOMPARE(grid->item(0, 12)->text(), QString());
        // The same line formatted for the issue keeps the "0" that the receipt leaves out, so the
        // difference lies in the family and not in the data.
        QCOMPARE(line_cells(issue_family(), receipt_doc_line(*g_.conn)).at(12), QStringLiteral("0"));
        QVERIFY(dialogue_.shown.isEmpty());

        // Receipt 125 exists, but the issue viewer must not find it; its message shows that the
        // kind is part of the search.
        auto missing = open(issue_, std::nullopt, 125);
        // The key as a number in a text: two blanks before 125.
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" شماره سند ") + QStringLiteral(" 125") + QStringLiteral(" وجود ندارد ")});
        document_panel* e = document_panel_of(*missing);
        // A missing document leaves "0" in the number box and in the total, and the boxes are
        // disabled.
        QCOMPARE(e->box(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        QCOMPARE(e->total()->text(), QStringLiteral("0"));
        QVERIFY(!e->box(QStringLiteral("mserial"))->isEnabled());
    }

    // Opening by the cartable list, per viewer: the seen row and the answer
    // only for an item of the viewer's kind naming the document shown.
    void opening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tab");        // -1: no item (a link)
        QTest::addColumn<int>("item_kind");
        QTest::addColumn<int>("seen");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("earlier");
        for (const int kind : {receipt_kind, issue_kind}) {
            const QByteArray v = kind == receipt_kind ? "receipt" : "issue";
            // The viewer's own item kind is used in three of the rows; the fourth takes the other
            // one, 19 for the receipt and 18 for the issue, with the same document number.
            const int own = referral_kind(kind);
            QTest::newRow(v + ", tab 0") << kind << 0 << own << 1 << true << QString();
            QTest::newRow(v + ", tab 1") << kind << 1 << own << 1 << false << QStringLiteral("قبلي");
            // The referral is stored in this case as well, but the viewer is given no item, so it
            // has nothing to log as seen and nothing to answer.
            QTest::newRow(v + ", a link") << kind << -1 << own << 0 << false << QString();
            QTest::newRow(v + ", the other kind's item") << kind << 0 << (own == 18 ? 19 : 18) << 0 << false << QString();
        }
    }

    void opening()
    {
        QFETCH(int, kind);
        QFETCH(int, tab);
        QFETCH(int, item_kind);
        QFETCH(int, seen);
        QFETCH(bool, answer);
        QFETCH(QString, earlier);
        test::stock_rows::document(*g_.conn, 1, kind, 125);
        test::referral_rows::refer(*g_.conn, 1, item_kind, 125, 40, test::sender, test::recipient);
        std::optional<documents::captured_item> item;
        // The earlier answer is in the item for list 0 too. It may appear only for list 1, where
        // the item is already answered.
        if (tab >= 0)
            item = test::captured(tab, 40, 125, item_kind, QStringLiteral("قبلي"));
        auto w = open(viewer_of_kind(kind), item, 125);
        QCOMPARE(seen_rows(), seen);
        QCOMPARE(w->save_button()->isEnabled(), answer);
        QCOMPARE(w->answer_box()->toPlainText(), earlier);
        // The text is compared only where a row is expected. It is exact: a blank in front and two
        // blanks before the number.
        if (seen)
            QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control")),
                     (kind == receipt_kind ? QStringLiteral(" رسيد انبار") : QStringLiteral(" حواله انبار"))
                         + QStringLiteral(" به شماره سريال  125 ارجاع شده از علي"));
    }

    // The answer per viewer: its rows byte for byte; blanks only and no
    // choice refused; a second answer refused; an injected failure rolls
    // everything back.
    void answer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("log");
        // The reply and the log differ in their blanks: the reply has one before the number and
        // one at the end, the log begins with one and has two before the number. The comparison is
        // exact, so these texts must not be tidied.
        QTest::newRow("receipt") << receipt_kind << "رسيد انبار به شماره سريال 125 پاسخ داده شد "
                                 << " رسيد انبار به شماره سريال  125 ارسال شده از علي";
        QTest::newRow("issue") << issue_kind << "حواله انبار به شماره سريال 125 پاسخ داده شد "
                               << " حواله انبار به شماره سريال  125 ارسال شده از علي";
    }

    void answer()
    {
        QFETCH(int, kind);
        QFETCH(QString, reply);
        QFETCH(QString, log);
        test::stock_rows::document(*g_.conn, 1, kind, 125);
        test::referral_rows::refer(*g_.conn, 1, referral_kind(kind), 125, 40, test::sender, test::recipient);
        const viewer_descriptor d = viewer_of_kind(kind);
        {
            // In the inner block one set of rules makes three attempts. The first two are refused
            // and write nothing, so the item is still open for the third.
            viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
            rules.open(test::captured(0, 40, 125, referral_kind(kind)), 125);
            // The missing choice is tested with a text present, and the blank text with a choice
            // made, so each message has only one possible cause.
            QCOMPARE(rules.answer(false, false, QStringLiteral("x")).message, viewer_texts::no_choice);
            QCOMPARE(rules.answer(true, false, QStringLiteral("   ")).message, viewer_texts::no_text);
            // The text has blanks around it, and the reply row below holds it without them.
            const answer_result out = rules.answer(true, false, QStringLiteral(" سند تاييد شد "));
            QVERIFY(out.written);
        }
        // The reply goes back as a new inbox row with no = '0', which sets it apart from the
        // referral itself.
        QCOMPARE(g_.text(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE no = '0'")), reply);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh2 FROM Kavon_inbox WHERE no = '0'")), QStringLiteral("سند تاييد شد"));
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'پاسخ'")), log);
        // The referral of item 40 is marked with 1 for an accepted answer.
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 40")), 1);
        // A second answer of the same item is refused and writes nothing.
        viewer_rules again(d, *g_.conn, test::viewer_actor(), true);
        // The item is presented as still unanswered, from list 0, so the refusal has to come from
        // what is stored and not from the list it was opened from.
        again.open(test::captured(0, 40, 125, referral_kind(kind)), 125);
        QVERIFY(!again.answer(false, true, QStringLiteral("دوباره")).written);
        // Still the one reply of the first answer; the refused one added none.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
    }

    // Three links × two viewers: 0 does nothing but the trade link's right
    // check; a missing target says so; without the right the rights
    // message; found, the target's viewer at its number; the return mark
    // picks the return's viewer.
    void links_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("returned");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("form");
        const QString missing = viewer_texts::link_missing;
        const QString no_right = viewer_texts::no_view_right;
        // Ties a button to the column it follows and to the number under which links() makes a
        // proper target.
        struct button {
            const char* name;
            const char* column;
            qint64 present;
        };
        for (const int kind : {receipt_kind, issue_kind}) {
            const bool receipt = kind == receipt_kind;
            const QByteArray v = receipt ? "receipt " : "issue ";
            for (const button& b : {button{"SSCommand1", "kharid_forosh", 120}, button{"SSCommand8", "ataf", 7},
                                    button{"SSCommand4", "tolid", 30}}) {
                const QString name = QString::fromLatin1(b.name);
                const QByteArray row = v + b.name;
                QString form;
                // The production card has a message of its own for a missing target; the other two
                // links share the general one.
                QString gone = missing;
                if (name == QLatin1String("SSCommand1"))
                    form = receipt ? QStringLiteral("kharid_sanad_view") : QStringLiteral("sale_sanad_view");
                else if (name == QLatin1String("SSCommand8"))
                    form = receipt ? QStringLiteral("stock_haval_view") : QStringLiteral("stock_resid_view");
                else {
                    form = QStringLiteral("tolid_generate_view");
                    gone = viewer_texts::card_missing;
                }
                const bool trade = name == QLatin1String("SSCommand1");
                QTest::newRow(row + ", 0") << kind << name << b.column << qint64(0) << 0 << true << QString() << QString();
                // With 0 and no right only the trade link speaks up. The other two stay silent, as
                // they stop at the 0.
                QTest::newRow(row + ", 0 without the right") << kind << name << b.column << qint64(0) << 0 << false
                                                             << (trade ? no_right : QString()) << QString();
                // Number 99 is not simply absent: links() stores documents of the wrong kind under
                // it, so a search by number alone would find something.
                QTest::newRow(row + ", missing") << kind << name << b.column << qint64(99) << 0 << true << gone << QString();
                QTest::newRow(row + ", no right") << kind << name << b.column << b.present << 0 << false << no_right << QString();
                QTest::newRow(row + ", ok") << kind << name << b.column << b.present << 0 << true << QString() << form;
                // Only the trade link looks at the return mark. With it a receipt leads to the
                // sales return and an issue to the purchase return, the crosswise pairing the
                // captions also show.
                if (trade)
                    QTest::newRow(row + ", return") << kind << name << b.column << b.present << 1 << true << QString()
                                                    << (receipt ? QStringLiteral("sale_return_view") : QStringLiteral("kharid_return_view"));
            }
        }
    }

    void links()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(qint64, number);
        QFETCH(int, returned);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(QString, form);
        const bool receipt = kind == receipt_kind;
        // The tested column is set by name and the other link columns are not given, so a link
        // that read the wrong column would not find the number.
        test::stock_rows::document(*g_.conn, 1, kind, 125, {{column, number}, {QStringLiteral("no_kharid_forosh"), returned}});
        // The linked stock document is of the opposite kind: a receipt's number 7 leads to an
        // issue, an issue's to a receipt.
        test::stock_rows::document(*g_.conn, 1, receipt ? issue_kind : receipt_kind, 7);
        test::stock_rows::card(*g_.conn, 1, 30);
        // The trade document's kind follows the direction and the return mark: for a receipt 2, or
        // 7 when returned; for an issue 1, or 8 when returned. It is stored as 120, the number the
        // trade rows link to.
        test::trade_rows::document(*g_.conn, 1, receipt ? (returned ? 7 : 2) : (returned ? 8 : 1), 120);
        // The other kind's document under the same numbers is not a target.
        test::trade_rows::document(*g_.conn, 1, receipt ? 1 : 2, 99);
        // A document of the viewer's own kind under 99. Since the link looks for the opposite
        // kind, this one must not be found.
        test::stock_rows::document(*g_.conn, 1, kind, 99);
        const viewer_descriptor d = viewer_of_kind(kind);
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), right);
        rules.open(std::nullopt, 125);
        // The test returns at the matching link, so the failure after the loop is reached only
        // when the descriptor lacks the button.
        for (const viewer_link& l : d.links)
            if (l.button == button) {
                const link_result out = rules.follow(l, rules.document().header);
                QCOMPARE(out.message, message);
                QCOMPARE(out.form, form);
                if (!form.isEmpty())
                    QCOMPARE(out.key, number);
                return;
            }
        QFAIL("no such link");
    }

    // A link reads the document as loaded, not what was typed into its box.
    void links_act_on_the_loaded_numbers()
    {
        test::stock_rows::document(*g_.conn, 1, receipt_kind, 125, {{QStringLiteral("ataf"), 7}});
        auto w = open(receipt_, std::nullopt, 125);
        // The box now says 8 while the loaded header still holds 7.
        document_panel_of(*w)->box(QStringLiteral("mataf"))->setText(QStringLiteral("8"));
        // The link is taken by its place in the list: the second one follows ataf, so changing the
        // order of the links would break this test.
        const viewer_link& l = receipt_.links[1];
        // First neither 7 nor 8 exists and the link reports a missing target. Once issue 7 is made
        // the same call finds it, which it could not do if it read the typed 8.
        QCOMPARE(w->rules().follow(l, w->document().header).message, viewer_texts::link_missing);
        test::stock_rows::document(*g_.conn, 1, issue_kind, 7);
        QCOMPARE(w->rules().follow(l, w->document().header).key, qint64(7));
    }

    // The receipt grid's scratch editing moves the total and stores nothing.
    void receipt_grid_scratch_edit()
    {
        seed_receipt();
        auto w = open(receipt_, std::nullopt, 125);
        document_panel* p = document_panel_of(*w);
        QTableWidget* grid = p->grid();
        // Row 1 is the line with quantity 10. Its cell is made the current one before the change,
        // as it would be when a user edits it.
        grid->setCurrentCell(1, 5);
        grid->item(1, 5)->setText(QStringLiteral("12.5"));
        // The total moves by the difference: 1,244.5 − 10 + 12.5 = 1,247.0. moved_total() is
        // checked below with the same three numbers.
        QCOMPARE(p->total()->text(), QStringLiteral("1,247.0"));
        QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("12.5"));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_book_radif WHERE i_quantity = 12.5")), 0);
        QCOMPARE(moved_total(QStringLiteral("1,244.5"), QStringLiteral("10"), QStringLiteral("12.5")), QStringLiteral("1,247.0"));
        // The temporary window lives until the end of this statement, which is long enough to ask
        // its grid. The issue grid opens no editor by any trigger.
        QCOMPARE(document_panel_of(*open(issue_, std::nullopt, 125))->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // The receipt grid's keys: Enter moves on as Tab; in the quantity
    // column a letter and Enter are refused, digits start an edit; the
    // issue grid takes no edit at all.
    void receipt_grid_keys()
    {
        seed_receipt();
        auto w = open(receipt_, std::nullopt, 125);
        QTableWidget* grid = document_panel_of(*w)->grid();
        // Key presses and focus need a window that is really on the screen, so the test waits for
        // it before sending any.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        // Enter moves from column 0 to column 1 in the same row instead of staying on the cell.
        QCOMPARE(grid->currentColumn(), 1);
        grid->setCurrentCell(0, 5);
        QTest::keyClick(grid, Qt::Key_A);
        // No editor opened with the letter.
        const auto editors = grid->viewport()->findChildren<QLineEdit*>();
        // Only visible editors count, because Qt may keep a closed one among the children until it
        // is deleted later.
        QVERIFY(std::none_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); }));
        QTest::keyClick(grid, Qt::Key_4);
        const auto typing = grid->viewport()->findChildren<QLineEdit*>();
        QVERIFY(std::any_of(typing.begin(), typing.end(), [](QLineEdit* e) { return e->isVisible(); }));
        // While a cell is edited the focus is in the editor and not in the grid, so Escape has to
        // be sent there. The typed 4 is dropped and the cell keeps 1,234.5.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("1,234.5"));
        // In the quantity column Enter neither moves on nor opens an editor: the column stays 5
        // and the grid keeps the focus.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentColumn(), 5);
        QCOMPARE(QApplication::focusWidget(), grid);
        // Deleting a line asks nothing and takes its quantity off the total.
        QTest::keyClick(grid, Qt::Key_Delete);
        // The deleted line is the first, with 1,234.5, so 1,244.5 falls to 10.0, while the three
        // stored lines stay as they were.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(document_panel_of(*w)->total()->text(), QStringLiteral("10.0"));
        QVERIFY(dialogue_.shown.isEmpty());
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_book_radif WHERE serial = 125")), 3);
    }

    // Approved quantities as typed.
    void typed_amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("grouped") << "1,000" << "1000.00";
        // Persian digits with their own decimal sign are read like Latin ones.
        QTest::newRow("Persian digits") << "۱۲٫۵" << "12.50";
        // As a double 1.255 lies slightly below the half, so rounding its binary value would give
        // 1.25. The expected 1.26 needs the rounding to follow the decimal digits.
        QTest::newRow("three decimals") << "1.255" << "1.26";
        // A blank and a text that is no number both count as 0, and no error is raised; in the
        // request an approved quantity left empty is therefore stored as 0.00.
        QTest::newRow("blank") << "" << "0.00";
        QTest::newRow("two points") << "1.2.3" << "0.00";
    }

    void typed_amounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(two_decimals(typed_amount(typed), rounding::half_away_from_zero), stored);
    }

    // Goods request 31 approved from its window: rows 1, 2, blank, 4 store
    // 1, 2 and 4 with their dish kept, the typed quantities rounded; the
    // header marked; history and both logs; rejected, the request as it was.
    void goods_request_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::newRow("approved") << true;
        QTest::newRow("rejected") << false;
    }

    void goods_request()
    {
        QFETCH(bool, approve);
        // Only P1 gets an item row; its name is the one checked in the grid.
        test::stock_rows::item(*g_.conn, 1, QStringLiteral("P1"), QStringLiteral("پيچ"));
        test::stock_rows::request(*g_.conn, 1, 31, {{QStringLiteral("name_person"), QStringLiteral("رضا")}});
        test::stock_rows::request_line(*g_.conn, 1, 31, 1, QStringLiteral("P1"), 5, 0, {{QStringLiteral("dish"), QStringLiteral("ظرف 1")}});
        test::stock_rows::request_line(*g_.conn, 1, 31, 2, QStringLiteral("P2"), 1234.5, 3, {{QStringLiteral("dish"), QStringLiteral("ظرف 2")}});
        // The part of this row is a blank. It is shown and its quantity counts in the total, but
        // an approval does not keep it.
        test::stock_rows::request_line(*g_.conn, 1, 31, 3, QStringLiteral(" "), 1, 0);
        test::stock_rows::request_line(*g_.conn, 1, 31, 4, QStringLiteral("P4"), 2, 0, {{QStringLiteral("dish"), QStringLiteral("ظرف 4")}});
        // A goods request is referred as kind 20; the item number 9 is what the window is opened
        // with below.
        test::referral_rows::refer(*g_.conn, 1, 20, 31, 9, test::sender, test::recipient);
        auto w = open(request_, test::captured(0, 9, 31, 20), 31);
        QCOMPARE(w->windowTitle(), QStringLiteral("تاييد درخواست كالا & انبارداري "));
        request_panel* p = request_panel_of(*w);
        QTableWidget* grid = p->grid();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("پيچ"));
        QCOMPARE(grid->item(0, 3)->text(), QString());
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("1,234.5"));
        // 5 + 1,234.5 + 1 + 2 = 1,242.5, the row without a part included. The approved total is
        // the 3 stored on the second line.
        QCOMPARE(p->total()->text(), QStringLiteral("1,242.5"));
        QCOMPARE(p->total_ok()->text(), QStringLiteral("3.0"));
        // The requested quantity is closed to typing; only the approved quantity in column 3 can
        // be changed.
        QVERIFY(!(grid->item(0, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(0, 3)->flags() & Qt::ItemIsEditable);
        // Unlike the receipt and the issue, the request viewer writes no seen row on opening.
        QCOMPARE(seen_rows(), 0);
        grid->item(0, 3)->setText(QStringLiteral("1,000"));
        grid->item(1, 3)->setText(QStringLiteral("1.255"));
        QCOMPARE(p->total_ok()->text(), QStringLiteral("3.0"));   // fixed at load
        (approve ? w->ok_box() : w->not_ok_box())->click();
        // The save button is checked after the choice has been clicked. No text is typed in this
        // first round and the answer is stored nevertheless, whereas the receipt and the issue
        // refuse a blank one.
        QVERIFY(w->save_button()->isEnabled());
        QCOMPARE(w->store_answer(), true);

        // The lines are read back from the table in line order, so the comparison does not depend
        // on the window that stored them.
        const auto rows = g_.conn->rows(QStringLiteral("SELECT radif, part, quantity_ok, dish FROM stock_request_radif "
                                                       "WHERE company = 1 AND serial = 31 ORDER BY radif"));
        QStringList stored;
        // The three texts go into one arg() call, which fills them in a single pass, so a percent
        // sign inside a dish name could not be taken for a place marker.
        for (const QVariantList& r : rows)
            stored << QStringLiteral("%1 %2 %3 %4").arg(r.at(0).toInt()).arg(r.at(1).toString().trimmed(),
                                                       QString::number(r.at(2).toDouble(), 'f', 2), r.at(3).toString());
        if (approve)
            QCOMPARE(stored, (QStringList{"1 P1 1000.00 ظرف 1", "2 P2 1.26 ظرف 2", "4 P4 0.00 ظرف 4"}));
        else
            QCOMPARE(stored, (QStringList{"1 P1 0.00 ظرف 1", "2 P2 3.00 ظرف 2", "3  0.00 ", "4 P4 0.00 ظرف 4"}));
        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM stock_request WHERE serial = 31")), approve ? 1 : 0);
        // The approver's name and date are filled only by an approval. Otherwise the name is empty
        // and the date keeps its blank form with the two slashes.
        QCOMPARE(g_.text(QStringLiteral("SELECT name_person_ok FROM stock_request WHERE serial = 31")).trimmed(),
                 approve ? test::recipient : QString());
        QCOMPARE(g_.text(QStringLiteral("SELECT tayid_date FROM stock_request WHERE serial = 31")),
                 approve ? QStringLiteral("1403/05/12") : QStringLiteral("    /  /  "));
        // The history row, the two logs and the reply are written for an approval and for a
        // rejection alike, as none of these checks depends on the choice.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_sanad_save WHERE sanad = 31 AND no_sanad = 10 AND amal = 'ثبت'")), 1);
        const QString log = QStringLiteral(" درخواست کالا به شماره سريال  31 ارسال شده از علي پاسخ داده شد ");
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM stock_carbar_control")), log);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'پاسخ'")), log);
        QCOMPARE(g_.text(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE no = '0'")),
                 QStringLiteral("درخواست کالا به شماره سريال 31 پاسخ داده شد "));

        // Only the approval goes on to a second round; after a rejection there are no approved
        // quantities to show again.
        if (approve) {
            // Reopened from another item, the approved quantities show; a
            // later approval overwrites them and the approval marks.
            test::referral_rows::refer(*g_.conn, 1, 20, 31, 11, QStringLiteral("رضا"), test::recipient);
            // Item 9 is already answered, so the second approval needs an item of its own, 11,
            // which names the same request.
            auto again = open(request_, test::captured(0, 11, 31, 20), 31);
            QTableWidget* shown = request_panel_of(*again)->grid();
            QCOMPARE(shown->item(0, 3)->text(), QStringLiteral("1,000"));
            // Three rows now, because the first approval removed the line without a part.
            QCOMPARE(shown->rowCount(), 3);
            shown->item(0, 3)->setText(QStringLiteral("۲"));
            again->ok_box()->click();
            again->answer_box()->setPlainText(QStringLiteral("بار دوم"));
            QVERIFY(again->store_answer());
            QCOMPARE(g_.text(QStringLiteral("SELECT attach_ok FROM stock_request WHERE serial = 31")), QStringLiteral("بار دوم"));
            QCOMPARE(g_.count(QStringLiteral("SELECT quantity_ok FROM stock_request_radif WHERE serial = 31 AND radif = 1")), 2);
            // The lines are replaced and not added to, so a repeated approval does not double
            // them.
            QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_request_radif WHERE serial = 31")), 3);
        }
    }

    // A failure inside the approval leaves the request as it was and no answer.
    void goods_request_failure()
    {
        test::stock_rows::request(*g_.conn, 1, 31);
        test::stock_rows::request_line(*g_.conn, 1, 31, 1, QStringLiteral("P1"), 5, 0);
        test::referral_rows::refer(*g_.conn, 1, 20, 31, 9, test::sender, test::recipient);
        viewer_descriptor d = request_viewer();
        // The approval step is swapped for one that throws. This is done on a local copy of the
        // descriptor, so request_ keeps its real step for the other tests.
        d.approve = [](connection&, const approval_context&) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
        rules.open(test::captured(0, 9, 31, 20), 31);
        std::vector<kit::field_row> lines = rules.document().lines;
        // The quantity is put in as text, the way it comes from a cell.
        lines.front().insert(QStringLiteral("quantity_ok"), QStringLiteral("4"));
        const answer_result out = rules.answer(true, false, QStringLiteral("تاييد"), &lines);
        // The database error comes back inside the result instead of leaving answer() as an
        // exception, so the caller has to look at failure and not only at written.
        QVERIFY(out.failure.has_value());
        QVERIFY(!out.written);
        // Request, lines, history, log and inbox are all checked, because the approval and the
        // answer must stand or fall together; a partial rollback would show in one of them.
        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM stock_request WHERE serial = 31")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT quantity_ok FROM stock_request_radif WHERE serial = 31")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_sanad_save")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_carbar_control")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 0);
    }

    // Approved meanwhile at another station: the second approval of the
    // same item waits, is refused and leaves the first one's lines; the
    // approval of another item of the same request overwrites.
    void goods_request_approved_meanwhile_data()
    {
        QTest::addColumn<bool>("same_item");
        QTest::newRow("the same item") << true;
        QTest::newRow("another recipient's item") << false;
    }

    void goods_request_approved_meanwhile()
    {
        QFETCH(bool, same_item);
        test::stock_rows::request(*g_.conn, 1, 31);
        test::stock_rows::request_line(*g_.conn, 1, 31, 1, QStringLiteral("P1"), 5, 0);
        // The request is referred twice, as items 9 and 12, so that the second station can answer
        // either the same item or another one naming the same request.
        test::referral_rows::refer(*g_.conn, 1, 20, 31, 9, test::sender, test::recipient);
        test::referral_rows::refer(*g_.conn, 1, 20, 31, 12, QStringLiteral("رضا"), test::recipient);
        // Copies the loaded lines and changes the first one's approved quantity, as typing into
        // the grid would; the loaded document itself stays as it was.
        const auto typed = [](const viewer_rules& r, const char* amount) {
            std::vector<kit::field_row> lines = r.document().lines;
            lines.front().insert(QStringLiteral("quantity_ok"), QString::fromLatin1(amount));
            return lines;
        };
        viewer_rules mine(request_, *g_.conn, test::viewer_actor(), true);
        mine.open(test::captured(0, 9, 31, 20), 31);
        answer_result first, second;
        QString failure;
        {
            transaction tx(*g_.conn);
            // The lines are passed on by pointer, so they are kept in a variable that outlives the
            // call.
            const auto lines = typed(mine, "1");
            first = mine.answer(true, false, QStringLiteral("اول"), &lines);
            // The second station starts while the first approval is uncommitted. With the same
            // item it must end refused; with item 12 it has an open item of its own and approves
            // after the first.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(request_, conn2, test::viewer_actor(), true);
                theirs.open(test::captured(0, same_item ? 9 : 12, 31, 20), 31);
                const auto lines2 = typed(theirs, "2");
                second = theirs.answer(true, false, QStringLiteral("دوم"), &lines2);
            });
            // The commit comes before the wait, since the second station can only go on once this
            // transaction has ended.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QCOMPARE(second.written, !same_item);
        // The first station typed 1 and the second 2, so the stored number tells whose approval
        // stands, and the text below must tell the same.
        QCOMPARE(g_.count(QStringLiteral("SELECT quantity_ok FROM stock_request_radif WHERE serial = 31")), same_item ? 1 : 2);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach_ok FROM stock_request WHERE serial = 31")),
                 same_item ? QStringLiteral("اول") : QStringLiteral("دوم"));
        // One history row for each approval that was stored; the refused one leaves none.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_sanad_save WHERE no_sanad = 10")), same_item ? 1 : 2);
    }

    // The production card by its serial (its `tolid` may differ); names
    // only where the code names one row; costs grouped, 0 empty; `choice`
    // ticks one box at 1 or 2; no card: the empty display, no message.
    void production_card_data()
    {
        QTest::addColumn<QString>("projeh");
        QTest::addColumn<qint64>("machine");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("project_name");
        QTest::addColumn<QString>("machine_name");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::newRow("named") << "P1" << qint64(3) << 1 << "پروژه يك" << "پرس" << true << false;
        // A project with the code "0" does exist, made further down with a name of its own. Its
        // name must not show, because "0" means that no project is chosen.
        QTest::newRow("projeh 0") << "0" << qint64(0) << 2 << "" << "" << false << true;
        // Machine 4 has no row, and a choice of 3 ticks neither box.
        QTest::newRow("projeh empty") << "" << qint64(4) << 3 << "" << "" << false << false;
        // Machine 5 has two rows with different names. The viewer shows none of them rather than
        // picking one.
        QTest::newRow("projeh blanks, two rows") << "   " << qint64(5) << 0 << "" << "" << false << false;
    }

    void production_card()
    {
        QFETCH(QString, projeh);
        QFETCH(qint64, machine);
        QFETCH(int, choice);
        QFETCH(QString, project_name);
        QFETCH(QString, machine_name);
        QFETCH(bool, first);
        QFETCH(bool, last);
        test::put_row(*g_.conn, QStringLiteral("projeh"), {{QStringLiteral("projeh_code"), QStringLiteral("P1")},
                                                         {QStringLiteral("projeh_name"), QStringLiteral("پروژه يك")},
                                                         {QStringLiteral("company"), 1}});
        test::put_row(*g_.conn, QStringLiteral("projeh"), {{QStringLiteral("projeh_code"), QStringLiteral("0")},
                                                         {QStringLiteral("projeh_name"), QStringLiteral("هيچ")},
                                                         {QStringLiteral("company"), 1}});
        test::stock_rows::machine(*g_.conn, 1, 3, QStringLiteral("پرس"));
        test::stock_rows::machine(*g_.conn, 1, 5, QStringLiteral("الف"));
        test::stock_rows::machine(*g_.conn, 1, 5, QStringLiteral("ب"));
        // Cards 30 and 31 carry each other's number in tolid. Opening 30 by that column would
        // bring up card 31, which the check of mserial would catch.
        test::stock_rows::card(*g_.conn, 1, 30, {{QStringLiteral("tolid"), 31}, {QStringLiteral("projeh"), projeh},
                                                 {QStringLiteral("machine"), machine}, {QStringLiteral("choice"), choice},
                                                 {QStringLiteral("tamam"), 1234.6}, {QStringLiteral("standard"), 0},
                                                 {QStringLiteral("final"), 1}});
        test::stock_rows::card(*g_.conn, 1, 31, {{QStringLiteral("tolid"), 30}});
        auto w = open(card_, std::nullopt, 30);
        card_panel* p = card_panel_of(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral("كارت توليد & توليد"));
        QCOMPARE(p->box(QStringLiteral("mserial"))->text(), QStringLiteral("30"));
        QCOMPARE(p->box(QStringLiteral("mtolid"))->text(), QStringLiteral("31"));
        // Costs are shown as whole numbers in groups, so 1234.6 becomes "1,235"; the 0 in standard
        // is left empty.
        QCOMPARE(p->box(QStringLiteral("mtamam"))->text(), QStringLiteral("1,235"));
        QCOMPARE(p->box(QStringLiteral("mstandard"))->text(), QString());
        QCOMPARE(p->box(QStringLiteral("projeh_list"))->text(), project_name);
        QCOMPARE(p->box(QStringLiteral("machine_list"))->text(), machine_name);
        QCOMPARE(p->check(QStringLiteral("Check1"))->isChecked(), first);
        QCOMPARE(p->check(QStringLiteral("Check2"))->isChecked(), last);
        QVERIFY(p->final_button()->isChecked());
        // This viewer takes no answer, so it has no save button and the pointer is null. Code
        // shared by the viewers has to allow for that.
        QVERIFY(!w->save_button());

        // With the key 0 the card viewer shows an empty form and disabled boxes without a message,
        // unlike the receipt and issue viewers, which report a missing document.
        auto none = open(card_, std::nullopt, 0);
        QCOMPARE(card_panel_of(*none)->box(QStringLiteral("MDATE"))->text(), QStringLiteral("    /  /  "));
        QVERIFY(!card_panel_of(*none)->box(QStringLiteral("mtolid"))->isEnabled());
        QVERIFY(dialogue_.shown.isEmpty());
    }
};

// The generated moc file follows the class because the Q_OBJECT type is defined in this source
// file and not in a header.
KAVON_DB_TEST_MAIN(tst_stock_viewers)
#include "tst_stock_viewers.moc"
