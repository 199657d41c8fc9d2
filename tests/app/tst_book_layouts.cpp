// The print layouts of the automation's letter books and cardex reports,
// pressed from the print button in front of a screen that carries the
// controls the print reads: the letter grid SSDBGrid1 (a plain model named
// by the database columns, behind a sort and filter), the group boxes or
// the incoming box, the remark box, the date boxes, the key list and the
// action combo.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/printing/print_command.h"
#include "database/connection.h"
#include "kit/grid/screen_view.h"
#include "secretariat/book_print/book_print.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "tests/support/every_print_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/print_desk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"

using namespace kavon;
using test::pdf_text;
using namespace kavon::printing;

namespace {

// Every column a book or cardex grid holds, by its database name.
const QStringList letter_columns = {
    QStringLiteral("daftar_num"), QStringLiteral("nameh_num"),   QStringLiteral("nameh_date"),
    QStringLiteral("peavast"),    QStringLiteral("faras_name"),  QStringLiteral("name_faras"),
    QStringLiteral("gir_name"),   QStringLiteral("name_gir"),    QStringLiteral("vahead_gir"),
    QStringLiteral("vahead_faras"), QStringLiteral("mozoh"),     QStringLiteral("olaviat"),
    QStringLiteral("tabag"),      QStringLiteral("nameh"),       QStringLiteral("morsal"),
    QStringLiteral("baygan_date"), QStringLiteral("baygan_place"), QStringLiteral("attach")};

// Builds the letters in a fixed pattern so that a test can tell a row from its number: row 0 holds
// 101, N-101 and 1403/02/01, row 39 holds 140, N-140 and 1403/02/12. The model belongs to
// `parent`, and a count of 0 gives the column headings without any letter, which is the empty grid
// of the "no rows" cases.
QStandardItemModel* letters_model(int count, QObject* parent)
{
    auto* m = new QStandardItemModel(count, int(letter_columns.size()), parent);
    for (int c = 0; c < letter_columns.size(); ++c) {
        // The two header calls write different roles. The database name goes under
        // column_name_role and the visible caption under the default role, so the caption does not
        // overwrite the name.
        m->setHeaderData(c, Qt::Horizontal, letter_columns[c], column_name_role);
        m->setHeaderData(c, Qt::Horizontal, QStringLiteral("ستون %1").arg(c + 1));
    }
    for (int r = 0; r < count; ++r) {
        const int n = 101 + r;
        // The filler is the first four letters of the column name and the row's number, for
        // example mozo-101. Columns that start alike get the same text (both vahead columns hold
        // vahe-101), so the filler tells rows apart but not always columns. The first three
        // columns are overwritten just below.
        for (int c = 0; c < letter_columns.size(); ++c)
            m->setData(m->index(r, c), QStringLiteral("%1-%2").arg(letter_columns[c].left(4)).arg(n));
        // Stored as an int, not as text, so that a sort on column 0 compares numbers.
        m->setData(m->index(r, 0), n);
        m->setData(m->index(r, 1), QStringLiteral("N-%1").arg(n));
        // The day runs from 01 to 28 and starts over, which keeps it a valid day for any count:
        // row 0 gives 01, row 27 gives 28, row 28 gives 01 again. The padding to two digits keeps
        // the date at its fixed width.
        m->setData(m->index(r, 2), QStringLiteral("1403/02/%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
    }
    return m;
}

// A screen as the books and cardex reports build theirs, by control names.
struct fake_screen {
    // The parent of the controls and models below, directly or through the layout. Deleting it
    // frees them together, so a test deletes only this pointer and must not touch the others
    // afterwards.
    QWidget* widget = nullptr;
    // The letters in their source order. Tests sort and filter `shown` instead, which leaves this
    // model as it was built.
    QStandardItemModel* rows = nullptr;
    QSortFilterProxyModel* shown = nullptr;
    QTableView* grid = nullptr;
    // The rows of the key list. They are reachable here so that a test can take the column names
    // away before it prints.
    QStandardItemModel* keys = nullptr;
    QTableView* key_list = nullptr;

    // Gives each screen the same set of controls, whatever its name. The object name is therefore
    // what tells a letter book from a cardex report, and it must match the screen name the print
    // rows are kept under.
    fake_screen(const QString& name, int count)
    {
        widget = new QWidget;
        widget->setObjectName(name);
        // Differs from the titles the tests expect, so a preview that took its title from the
        // window would not pass.
        widget->setWindowTitle(QStringLiteral("دفتر & اتوماسيون اداري"));
        auto* layout = new QVBoxLayout(widget);
        rows = letters_model(count, widget);
        shown = new QSortFilterProxyModel(widget);
        shown->setSourceModel(rows);
        grid = new QTableView(widget);
        grid->setObjectName(QStringLiteral("SSDBGrid1"));
        grid->setModel(shown);
        layout->addWidget(grid);
        // Plain check boxes do not exclude one another, so a test can tick two at once. A book
        // screen also carries only_input and a cardex screen also carries the code boxes; they
        // stay unticked unless a test ticks them.
        for (const char* box : {"code1", "code2", "code3", "only_input"}) {
            auto* b = new QCheckBox(widget);
            b->setObjectName(QLatin1String(box));
            layout->addWidget(b);
        }
        auto* comment = new QLineEdit(widget);
        comment->setObjectName(QStringLiteral("comment"));
        comment->hide();
        auto* from = new persian_date_edit(widget);
        from->setObjectName(QStringLiteral("mdate1"));
        from->set_date_text(QStringLiteral("1403/01/01"));
        // Gets no date, unlike mdate1. Its text is then the bare mask, which the header test
        // expects unchanged, blanks and slashes included.
        auto* to = new persian_date_edit(widget);
        to->setObjectName(QStringLiteral("mdate2"));
        layout->addWidget(from);
        layout->addWidget(to);
        auto* action = new QComboBox(widget);
        action->setObjectName(QStringLiteral("list_aghdam"));
        // The combo has no items. Being editable lets it hold the text set next, which would
        // otherwise have to be one of its entries.
        action->setEditable(true);
        action->setEditText(QStringLiteral("جهت اقدام"));
        layout->addWidget(action);
        // The key list: name, date, code; its columns named as the cached
        // lists and queries name them.
        keys = new QStandardItemModel(2, 3, widget);
        // The order matters as well as the names: when the names are taken away, the name has to
        // be found in column 0 and the code in column 2.
        const QStringList key_names = {QStringLiteral("projeh_name"), QStringLiteral("date"), QStringLiteral("projeh_code")};
        for (int c = 0; c < 3; ++c)
            keys->setHeaderData(c, Qt::Horizontal, key_names[c], column_name_role);
        // The blanks around the name and the code are deliberate. The header must show them
        // trimmed, and " 012 " must come out as 012, with its leading zero, so the code has to be
        // handled as text.
        const QStringList first = {QStringLiteral(" پروژه سد "), QStringLiteral("1403/01/05"), QStringLiteral(" 012 ")};
        const QStringList second = {QStringLiteral("پروژه پل"), QStringLiteral("1403/01/06"), QStringLiteral("7")};
        for (int c = 0; c < 3; ++c) {
            keys->setData(keys->index(0, c), first[c]);
            keys->setData(keys->index(1, c), second[c]);
        }
        key_list = new QTableView(widget);
        key_list->setObjectName(QStringLiteral("SSDBGrid2"));
        key_list->setModel(keys);
        layout->addWidget(key_list);
    }

    // Sets the box of that name and leaves the others as they are, so changing a choice means
    // clearing the old box too. A name that matches no box changes nothing and raises no error.
    void tick(const QString& box, bool on)
    {
        for (auto* b : widget->findChildren<QCheckBox*>())
            if (b->objectName() == box)
                b->setChecked(on);
    }
};


} // namespace

// Most tests here follow one path: build a fake_screen, set its boxes, grid or key row, press
// print through the desk, and examine the preview that comes back. The database connection, the
// layout directory and the desk are set up once and shared, so titles saved or layout files
// written by one test are still there for the next. A test that depends on either has to set up or
// put back that state itself.
class tst_book_layouts : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    // Receives the layout files that printing writes and the ones a test puts there as a user's.
    // It lasts for the whole run, so whether a layout file already exists depends on what was
    // printed before.
    QTemporaryDir dir_;
    test::print_desk desk_;

private slots:
    void initTestCase()
    {
        // Checked first because the login below is given this path. A failure here makes Qt Test
        // skip the test functions.
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("tittle_report"), QStringLiteral("printer_driver")});
        // Needs the connection and the directory, so it comes after both, and before the desk
        // opens.
        test::set_layout_login(conn_, dir_.path());
        desk_.open();
    }

    void cleanupTestCase() { desk_.close(); }

    // Qt Test calls this before each data row as well as before each plain test, so previews left
    // open by the previous case do not pile up in the desk's area.
    void init() { desk_.area()->closeAllSubWindows(); }

    // The boxes choose the layout as the dispatch rows say; a choice of
    // none (or of two) prints nothing, as does an empty grid.
    void per_group_the_right_form_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("rows");
        // An empty form name marks a case where the print must be refused; the title is then not
        // looked at.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        const QString in_title = QStringLiteral("گزارش دفتر نامه هاي وارده");
        QTest::newRow("in basic") << "kavon_auto_book_in" << QStringList{"code1"} << 3 << "kavon_AUTO_book_in_rep" << in_title;
        QTest::newRow("in classification") << "kavon_auto_book_in" << QStringList{"code2"} << 3 << "kavon_AUTO_book_in1_rep" << in_title;
        QTest::newRow("in archive") << "kavon_auto_book_in" << QStringList{"code3"} << 3 << "kavon_AUTO_book_in2_rep" << in_title;
        QTest::newRow("in none ticked") << "kavon_auto_book_in" << QStringList{} << 3 << "" << "";
        QTest::newRow("in two ticked") << "kavon_auto_book_in" << QStringList{"code1", "code3"} << 3 << "" << "";
        // A valid choice of layout over an empty grid, so the missing rows are the only reason
        // left to refuse.
        QTest::newRow("in no rows") << "kavon_auto_book_in" << QStringList{"code1"} << 0 << "" << "";
        const QString out_title = QStringLiteral("گزارش دفتر نامه هاي صادره");
        // The mixed capitals of the form names matter: the test compares this text with the
        // recorded name exactly. OUT_rep and out1_rep are to be kept as they are spelled.
        QTest::newRow("out basic") << "kavon_auto_book_out" << QStringList{"code1"} << 2 << "kavon_AUTO_book_OUT_rep" << out_title;
        QTest::newRow("out classification") << "kavon_auto_book_out" << QStringList{"code2"} << 2 << "kavon_AUTO_book_out1_rep" << out_title;
        QTest::newRow("out archive") << "kavon_auto_book_out" << QStringList{"code3"} << 2 << "kavon_AUTO_book_OUT2_rep" << out_title;
        const QString internal_title = QStringLiteral("گزارش دفتر نامه هاي داخلي");
        QTest::newRow("internal basic") << "kavon_auto_book_internal" << QStringList{"code1"} << 2 << "kavon_AUTO_book_internal_rep" << internal_title;
        QTest::newRow("internal classification") << "kavon_auto_book_internal" << QStringList{"code2"} << 2 << "kavon_AUTO_book_internal1_rep" << internal_title;
        QTest::newRow("internal archive") << "kavon_auto_book_internal" << QStringList{"code3"} << 2 << "kavon_AUTO_book_INTERNAL2_rep" << internal_title;
        QTest::newRow("internal none") << "kavon_auto_book_internal" << QStringList{} << 2 << "" << "";
        // The cardex reports: the incoming box chooses the layout marked for
        // incoming letters.
        QTest::newRow("file incoming") << "kavon_auto_cardex_file" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_file1_rep" << "گزارش كاردكس اشخاص";
        QTest::newRow("file outgoing") << "kavon_auto_cardex_file" << QStringList{} << 2 << "kavon_AUTO_cardex_file_rep" << "گزارش كاردكس اشخاص";
        // The digit in a form name does not tell the direction. Here the incoming layout is the
        // one without the 1, while for the file cardex just above it is the one with it. Go by the
        // row's tag when adding a case.
        QTest::newRow("mozoh incoming") << "kavon_auto_cardex_mozoh" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_mozoh_rep" << "گزارش كاردكس موضوع";
        QTest::newRow("mozoh outgoing") << "kavon_auto_cardex_mozoh" << QStringList{} << 2 << "kavon_AUTO_cardex_mozoh1_rep" << "گزارش كاردكس موضوع";
        QTest::newRow("vahead incoming") << "kavon_auto_cardex_vahead" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_vahead_rep" << "گزارش كاردكس واحد اداري";
        QTest::newRow("vahead outgoing") << "kavon_auto_cardex_vahead" << QStringList{} << 2 << "kavon_AUTO_cardex_vahead1_rep" << "گزارش كاردكس واحد اداري";
        QTest::newRow("arja") << "kavon_auto_cardex_arja" << QStringList{} << 2 << "kavon_AUTO_cardex_arja_rep" << "گزارش كاردكس محلهاي ارجاع";
        QTest::newRow("copy") << "kavon_auto_cardex_copy" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_copy_rep" << "گزارش كاردكس محلهاي رونوشت";
        QTest::newRow("copy no rows") << "kavon_auto_cardex_copy" << QStringList{} << 0 << "" << "";
        QTest::newRow("projeh incoming") << "kavon_auto_cardex_projeh" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_projeh1_rep" << "گزارش كاردكس پروژه";
        QTest::newRow("projeh outgoing") << "kavon_auto_cardex_projeh" << QStringList{} << 2 << "kavon_AUTO_cardex_projeh_rep" << "گزارش كاردكس پروژه";
        QTest::newRow("center incoming") << "kavon_auto_cardex_center" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_center1_rep" << "گزارش كاردكس مركز";
        QTest::newRow("center outgoing") << "kavon_auto_cardex_center" << QStringList{} << 2 << "kavon_AUTO_cardex_center_rep" << "گزارش كاردكس مركز";
        QTest::newRow("gharar incoming") << "kavon_auto_cardex_gharar" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_gharar1_rep" << "گزارش كاردكس قراردادها";
        QTest::newRow("gharar outgoing") << "kavon_auto_cardex_gharar" << QStringList{} << 2 << "kavon_AUTO_cardex_gharar_rep" << "گزارش كاردكس قراردادها";
        // The dossier cardex prints its incoming layout in the incoming state
        // as the others do (its dispatch rows had the two the wrong way round).
        QTest::newRow("parvandeh incoming") << "kavon_auto_cardex_parvandeh" << QStringList{"only_input"} << 2 << "kavon_AUTO_cardex_parvandeh1_rep" << "گزارش كاردكس پرونده هاي كاري";
        QTest::newRow("parvandeh outgoing") << "kavon_auto_cardex_parvandeh" << QStringList{} << 2 << "kavon_AUTO_cardex_parvandeh_rep" << "گزارش كاردكس پرونده هاي كاري";
    }

    void per_group_the_right_form()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, ticked);
        QFETCH(int, rows);
        QFETCH(QString, form);
        QFETCH(QString, title);
        fake_screen s(screen, rows);
        // Ticking comes before the press, because the boxes are read when the print is made.
        for (const QString& box : ticked)
            s.tick(box, true);
        // Collects the names of the forms the press brings up. Comparing the whole list later also
        // catches a second form opened beside the right one.
        QStringList shown;
        report_preview* preview = desk_.press(s.widget, &shown);
        // A refused print must leave both signs: no form recorded and no preview returned. The
        // screen is deleted here because this branch leaves early.
        if (form.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QVERIFY(!preview);
            delete s.widget;
            return;
        }
        QCOMPARE(shown, QStringList{form});
        QVERIFY(preview);
        // Compared in lower case, unlike the recorded name above, so here the preview's own
        // spelling may differ in capitals.
        QCOMPARE(preview->form().name().toLower(), form.toLower());
        QCOMPARE(preview->form().title(), title);
        // The printing cases have only two or three letters, which must fit on one page.
        QCOMPARE(preview->document()->page_count(), 1);
        // The layout file of the form is written under its own name.
        QVERIFY(QFileInfo(preview->form().layout_path()).fileName().compare(form + QStringLiteral(".rpx"),
                                                                            Qt::CaseInsensitive) == 0);
        delete s.widget;
    }

    // A user's title for the book's key titles its three layouts at once.
    void user_title_titles_the_three_layouts()
    {
        // Works on a local list: the user's title is set on the matching row, and the whole list
        // is saved, the unchanged rows with it.
        std::vector<report_title_row> titles = title_catalogue();
        for (report_title_row& row : titles)
            if (row.key.compare(QLatin1String("kavon_auto_book_in"), Qt::CaseInsensitive) == 0)
                row.user_title = QStringLiteral("دفتر وارده شعبه");
        // Saved before the first press, so that the prints below find the new title.
        save_report_titles(*conn_, 1, titles);
        fake_screen s(QStringLiteral("kavon_auto_book_in"), 2);
        QStringList seen;
        for (const QString& box : {QStringLiteral("code1"), QStringLiteral("code2"), QStringLiteral("code3")}) {
            // The three boxes are cleared before one is ticked. Without this the second pass would
            // have code1 and code2 ticked together, and two ticked boxes print nothing.
            s.tick(QStringLiteral("code1"), false);
            s.tick(QStringLiteral("code2"), false);
            s.tick(QStringLiteral("code3"), false);
            s.tick(box, true);
            report_preview* preview = desk_.press(s.widget);
            QVERIFY(preview);
            seen << preview->form().name();
            // The user's text is not the whole title: the print puts the word گزارش in front of
            // it, as the built-in titles have it.
            QCOMPARE(preview->form().title(), QStringLiteral("گزارش دفتر وارده شعبه"));
        }
        QCOMPARE(seen.size(), 3);
        // Three different names prove that three layouts were titled, not one layout three times.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), 3);
        // The database outlives this test, so the unedited catalogue is saved over the changed
        // one.
        save_report_titles(*conn_, 1, title_catalogue());
        delete s.widget;
    }

    // The preview prints the grid's rows in its sort and filter, numbered
    // from 1; the header carries the company and the fiscal year.
    void pdf_in_the_grid_order()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
        // Forty letters, N-101 to N-140, enough for the filter to drop several and for the order
        // to show.
        fake_screen s(QStringLiteral("kavon_auto_book_in"), 40);
        s.tick(QStringLiteral("code1"), true);
        // Newest first, and without the letters whose number ends in 5.
        s.shown->setFilterKeyColumn(1);
        // Applied to column 1, the letter number. It drops N-105, N-115, N-125 and N-135, which
        // leaves the 36 letters counted below.
        s.shown->setFilterRegularExpression(QStringLiteral("[^5]$"));
        s.shown->sort(0, Qt::DescendingOrder);
        // Read from the proxy, since that is what the grid shows: it begins with N-140 and ends
        // with N-101. The source model would give the opposite order and the four dropped letters.
        QStringList expected;
        for (int r = 0; r < s.shown->rowCount(); ++r)
            expected << s.shown->index(r, 1).data().toString();
        QCOMPARE(expected.size(), 36);
        report_preview* preview = desk_.press(s.widget);
        QVERIFY(preview);
        const QString text = pdf_text(*preview->document(), QDir(dir_.path()).filePath(QStringLiteral("book.pdf")));
        QVERIFY(text.contains(QStringLiteral("1403")));
        int found = 0;
        // A line of the page counts as a letter's row only if one of its words is a whole letter
        // number such as N-140. Headings, captions and other lines have none and are passed over.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            const qsizetype letter = words.indexOf(QRegularExpression(QStringLiteral("^N-\\d+$")));
            if (letter < 0)
                continue;
            // Guards the lookup below: a letter line too many fails here, with its text shown,
            // instead of reading past the end of `expected`.
            QVERIFY2(found < expected.size(), qPrintable(line));
            // The position is checked, not just the presence. The first letter line must be N-140
            // with row number 1, and the sixth N-134 with row number 6, because N-135 is filtered
            // out and leaves no gap in the numbering.
            QCOMPARE(words[letter], expected[found]);
            // The row number stands at the right of the row.
            QCOMPARE(words.last(), QString::number(found + 1));
            ++found;
        }
        // The loop alone would pass if letters were missing at the end, or if no line matched;
        // this count rules that out.
        QCOMPARE(found, expected.size());
        QVERIFY(!text.contains(QStringLiteral("N-105")));
    }

    // A user's layout file wins, found whatever the case of its name; once
    // deleted, the next print writes the built-in layout again.
    void user_layout_wins_and_deleted_one_is_rewritten()
    {
        // The spelling matters where file names are case-sensitive: the checks that `written`
        // exists hold there only if the print writes the file with these very capitals.
        const QString form = QStringLiteral("kavon_AUTO_book_OUT2_REP");
        const QString written = QDir(dir_.path()).filePath(form + QStringLiteral(".rpx"));
        // An earlier case may have printed this layout into the shared directory. The result is
        // ignored because there is nothing to remove when this test runs alone.
        QFile::remove(written);
        fake_screen s(QStringLiteral("kavon_auto_book_out"), 2);
        s.tick(QStringLiteral("code3"), true);
        report_preview* first = desk_.press(s.widget);
        QVERIFY(first);
        // With no file in the directory, the print must report that it wrote the built-in layout
        // itself.
        QCOMPARE(first->form().origin(), layout_origin::written);
        QVERIFY(QFile::exists(written));

        report_layout mine;
        // The user's layout starts from the file just written, so it is complete and differs in
        // one caption only.
        QVERIFY(read_layout_file(written, mine));
        mine.control(QStringLiteral("caption2"))->text = QStringLiteral("شماره ثبت");
        // The written file goes first, so that the one with other capitals is the only candidate.
        // If both stayed, the print could find the built-in one and the test would not show which
        // name was matched.
        QVERIFY(QFile::remove(written));
        const QString user_file = QDir(dir_.path()).filePath(QStringLiteral("KAVON_auto_BOOK_out2_rep.rpx"));
        QVERIFY(write_layout_file(user_file, mine));
        // The same screen is pressed again with nothing else changed, so the file on disk has to
        // be looked up at each print.
        report_preview* second = desk_.press(s.widget);
        QVERIFY(second);
        QCOMPARE(second->form().origin(), layout_origin::file);
        QCOMPARE(second->form().layout().control(QStringLiteral("caption2"))->text, QStringLiteral("شماره ثبت"));

        QVERIFY(QFile::remove(user_file));
        report_preview* third = desk_.press(s.widget);
        QVERIFY(third);
        QCOMPARE(third->form().origin(), layout_origin::written);
        // The built-in caption is back, which shows that the user's text was not kept from the
        // second print.
        QCOMPARE(third->form().layout().control(QStringLiteral("caption2"))->text, QStringLiteral("رديف دفتر"));
        QVERIFY(QFile::exists(written));
        delete s.widget;
    }

    // The cardex header carries the date boxes as typed (the empty mask
    // too) and the key of the key list's current row: its code and name,
    // trimmed, found by the key list's column names or places; the
    // referral layout the action combo's text.
    void cardex_header_carries_the_key_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("name_columns");
        QTest::addColumn<int>("key_row");
        // The first entry has a second use: its text is also searched for on the printed page. It
        // should be the key's code or name, not a date.
        QTest::addColumn<QStringList>("texts");   // field=text
        QTest::newRow("project, first key") << "kavon_auto_cardex_projeh" << true << 0
                                            << QStringList{"PROJEH_CODE=012", "PROJEH_NAME=پروژه سد",
                                                           "mdate1=1403/01/01", "mdate2=    /  /  "};
        QTest::newRow("project, second key") << "kavon_auto_cardex_projeh" << true << 1
                                             << QStringList{"PROJEH_CODE=7", "PROJEH_NAME=پروژه پل"};
        // With the column names gone, the second key row must still give 7 from column 2 as the
        // code and پروژه پل from column 0 as the name.
        QTest::newRow("dossier by places") << "kavon_auto_cardex_parvandeh" << false << 1
                                           << QStringList{"mPARVANDEH=7", "mPARVANDEH_person=پروژه پل"};
        QTest::newRow("contract by places") << "kavon_auto_cardex_gharar" << false << 0
                                            << QStringList{"mgharar=012", "mgharar_person=پروژه سد"};
        QTest::newRow("referral place") << "kavon_auto_cardex_arja" << false << 1
                                        << QStringList{"M_NAME=پروژه پل", "M_list_aghdam=جهت اقدام",
                                                       "mdate1=1403/01/01"};
        QTest::newRow("unit") << "kavon_auto_cardex_vahead" << false << 0 << QStringList{"explain=پروژه سد"};
        QTest::newRow("correspondent") << "kavon_auto_cardex_file" << false << 0 << QStringList{"M_NAME=پروژه سد"};
        // A screen that hands its header over: its texts win over its controls.
        QTest::newRow("handed over") << "kavon_auto_cardex_center" << true << 0
                                     << QStringList{"CENTER_NAME=مركز تهران", "mdate2=1403/12/29"};
    }

    void cardex_header_carries_the_key()
    {
        QFETCH(QString, screen);
        QFETCH(bool, name_columns);
        QFETCH(int, key_row);
        QFETCH(QStringList, texts);
        fake_screen s(screen, 3);
        // An invalid value takes the database name off each column of the key list, which leaves
        // only the places to go by.
        if (!name_columns)
            for (int c = 0; c < 3; ++c)
                s.keys->setHeaderData(c, Qt::Horizontal, QVariant(), column_name_role);
        // The handed-over names differ in capitals from the fields looked up below, so they must
        // match whatever the case. Both texts compete with a control: the current key is پروژه سد
        // and mdate2 is an empty mask, yet مركز تهران and 1403/12/29 must win.
        if (QTest::currentDataTag() == QByteArray("handed over"))
            s.widget->setProperty("print_header", QVariantMap{{QStringLiteral("center_name"), QStringLiteral("مركز تهران")},
                                                              {QStringLiteral("MDATE2"), QStringLiteral("1403/12/29")}});
        // Ticked in each case, so where a screen has two layouts it is the incoming one whose
        // header is checked.
        s.tick(QStringLiteral("only_input"), true);
        // Set before the press, since the header takes its key from the current row. The list
        // shows `keys` directly, with no proxy between, so an index of that model can be used as
        // it is.
        s.key_list->setCurrentIndex(s.keys->index(key_row, 0));
        report_preview* preview = desk_.press(s.widget);
        QVERIFY(preview);
        for (const QString& t : texts) {
            // Splits at the first equals sign: "mdate2=    /  /  " gives the field mdate2 and the
            // text with its blanks. The text part runs to the end of the entry and is not trimmed,
            // which the empty mask needs.
            const QString field = t.section(QLatin1Char('='), 0, 0);
            const report_control* c = preview->form().layout().control(field);
            QVERIFY2(c, qPrintable(field));
            QCOMPARE(c->text, t.section(QLatin1Char('='), 1));
        }
        // The page shows the key as it prints it.
        bool on_page = false;
        const QString key = texts.first().section(QLatin1Char('='), 1);
        // An item must equal the key in full. This goes beyond the layout check above, which would
        // pass even if the text never reached the page.
        for (const auto& item : preview->document()->page(0).items)
            on_page = on_page || item.text == key;
        QVERIFY2(on_page, qPrintable(key));
        delete s.widget;
    }

    // The places the tables give reach the layout: the row number and the
    // caption over each column stand where the column does.
    void places_of_the_tables()
    {
        // Takes the layout straight from the table, without a screen or a press. The numbers below
        // belong to the first entry, so putting another book in front of it would change what is
        // compared.
        const report_layout l = secretariat::book_print_layout(secretariat::automation_book_prints().front());
        const report_band* detail = l.band(band_kind::detail);
        const report_band* header = l.band(band_kind::page_header);
        QVERIFY(detail && header);
        // The columns run from right to left: the row number has the largest left edge, and mozoh
        // ends up near the left margin.
        QCOMPARE(detail->control(QStringLiteral("radif"))->left, 13893);
        QCOMPARE(detail->control(QStringLiteral("faras_name"))->left, 6715);
        QCOMPARE(detail->control(QStringLiteral("mozoh"))->left, 140);
        // Captions are numbered from 1 in the order of the detail controls, so controls[0] goes
        // with caption1. A column added to the table needs its caption at the same position in the
        // count.
        for (std::size_t i = 0; i < detail->controls.size(); ++i) {
            const report_control* caption = header->control(QStringLiteral("caption%1").arg(i + 1));
            QVERIFY(caption);
            QCOMPARE(caption->left, detail->controls[i].left);
            QCOMPARE(caption->width, detail->controls[i].width);
        }
        QCOMPARE(header->control(QStringLiteral("company_name1"))->left, 4215);
        QCOMPARE(header->control(QStringLiteral("Label11"))->left, 5415);
        QCOMPARE(header->control(QStringLiteral("TEXT1"))->width, 11745);
        QCOMPARE(l.band(band_kind::page_footer)->height, 480);
        // Every cardex layout is as wide as its columns, none overlapping.
        for (const auto& d : secretariat::automation_cardex_prints()) {
            const report_layout c = secretariat::book_print_layout(d);
            const auto& cells = c.band(band_kind::detail)->controls;
            // The cells are listed from right to left, so each one must end at or before the left
            // edge of the one listed before it. Touching is allowed: a cell at 1000 and 500 wide
            // passes beside one that starts at 1500, and fails if that one starts at 1499.
            for (std::size_t i = 1; i < cells.size(); ++i)
                QVERIFY2(cells[i].left + cells[i].width <= cells[i - 1].left, qPrintable(d.form));
            // Given that order, the last cell is the leftmost and the first the rightmost, so
            // these two edges are enough to keep the whole row within the print width.
            QVERIFY(cells.back().left >= 0);
            QVERIFY(cells.front().left + cells.front().width <= c.print_width);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_book_layouts)
#include "tst_book_layouts.moc"
