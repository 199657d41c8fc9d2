/*
 * Drives the report windows without a user: the print preview, the layout designer, the save and
 * load dialogs, the page view and the chart dialog. Most tests build a small model with rows(),
 * bind it to the layout from form_def() and look at the resulting document or at widgets found by
 * their object names. Printing is steered through two static hooks on report_preview, which a test
 * sets and then empties again. Layouts, PDFs and saved reports go to a temporary folder of the
 * test's own.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QPrinter>
#include <QtTest>

#include "services/reports/designer_report.h"
#include "services/reports/layout_file.h"
#include "services/reports/namodar.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "database/work_progress.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/reports/saved_report.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// The header text under column_name_role is what ties the column to the field "name" in
// form_def(); the two must stay the same. Texts count from 1, so model row 0 holds number 1.
std::unique_ptr<QStandardItemModel> rows(int count)
{
    auto m = std::make_unique<QStandardItemModel>(count, 1);
    m->setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), column_name_role);
    for (int r = 0; r < count; ++r)
        m->setData(m->index(r, 0), QStringLiteral("رديف %1").arg(r + 1));
    return m;
}

// The name serves three times in the tests: as the preview's object name, as the stem of the
// designer's file title and as the default in the save dialog. The layout is a function, so it is
// built when called and not when the definition is made.
print_form_def form_def()
{
    print_form_def def;
    def.name = QStringLiteral("list_names_rep");
    def.layout = [] {
        register_outline decl;
        decl.title = QStringLiteral("فهرست نامها");
        decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 3000}};
        return register_layout(QStringLiteral("list_names_rep"), decl);
    };
    return def;
}

// Matches the whole text and gives null when no item has it. The pointer leads into the page's own
// items, so it is good only as long as that page; callers use it within the same expression.
const page_item* find_text(const rendered_page& page, const QString& text)
{
    for (const auto& it : page.items)
        if (it.text == text)
            return &it;
    return nullptr;
}

} // namespace

class tst_report_windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void preview_is_a_report_window();
    void print_runs_beside_the_window_data();
    void print_runs_beside_the_window();
    void print_button_prints_the_pages_asked_data();
    void print_button_prints_the_pages_asked();
    void designer_drag_moves_and_preview_rereads();
    void save_report_name_data();
    void save_report_name();
    void load_report_opens_one_viewer();
    void a_page_opens_whole();
    void namodar_offers_captions_and_takes_choices();
    void namodar_refuses_bad_row_count();
    void namodar_help_lines_drawn_whole_data();
    void namodar_help_lines_drawn_whole();

private:
    test::dialogue_recorder dialogues_;
    // Another name for the recorder's list, bound at construction, so it has to be declared after
    // dialogues_.
    QStringList& messages_ = dialogues_.shown;
};

void tst_report_windows::initTestCase()
{
    // Started once for the whole run, so the list keeps growing from test to test; a test that
    // counts messages clears it first.
    dialogues_.start();
}

void tst_report_windows::preview_is_a_report_window()
{
    QTemporaryDir dir;
    report_context ctx;
    ctx.layout_folder = dir.path();
    ctx.fiscal_year = QStringLiteral("1403");
    auto model = rows(60);
    report_preview* preview = show_print_form(form_def(), ctx, *model, {});
    QVERIFY(preview->objectName().endsWith(QLatin1String("REP"), Qt::CaseInsensitive));
    QCOMPARE(preview->objectName(), QStringLiteral("list_names_rep"));
    QCOMPARE(preview->windowTitle(), QStringLiteral("فهرست نامها"));
    // With a single page the first would also be the last, and the click on the last-page button
    // would prove nothing.
    QVERIFY(preview->document()->page_count() >= 2);
    QCOMPARE(preview->view()->current_page(), 0);
    preview->findChild<QPushButton*>(QStringLiteral("m_last"))->click();
    QCOMPARE(preview->view()->current_page(), preview->document()->page_count() - 1);
    // A change on the screen after the print does not reach the preview.
    model->setData(model->index(0, 0), QStringLiteral("تغيير"));
    QVERIFY(find_text(preview->document()->page(0), QStringLiteral("رديف 1")));
    QPointer<report_preview> guard(preview);
    preview->close();
    // The window is deleted through the event loop and not within close(), so the check has to let
    // events run until the guarded pointer turns null.
    QTRY_VERIFY(guard.isNull());
}

// The preview's print through the long-work runner: drawn from a document
// of the print's own, each page handed on; stopped before its first page,
// nothing goes to the printer.
void tst_report_windows::print_runs_beside_the_window_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("to its end") << false;
    QTest::newRow("stopped before the first page") << true;
}

void tst_report_windows::print_runs_beside_the_window()
{
    QFETCH(bool, stopped);
    QTemporaryDir dir;
    report_context ctx;
    ctx.layout_folder = dir.path();
    auto model = rows(60);
    report_preview* preview = show_print_form(form_def(), ctx, *model, {});
    // Stays -1 when the work does not reach its end, which cannot be mistaken for a count of
    // pages.
    qint64 units = -1;
    // The runner is static and so serves every preview, and it captures this function's locals by
    // reference: it must not stay set once they are gone. Its answer tells whether the work ran to
    // its end.
    report_preview::set_long_work_runner(
        [&](QWidget*, const QString&, const std::function<void(work_progress&)>& work) {
            work_progress progress;
            // Asked before the work begins, so the first look at the progress throws work_stopped;
            // the runner turns that into false, which print_report passes on.
            if (stopped)
                progress.ask_stop();
            try {
                work(progress);
            } catch (const work_stopped&) {
                return false;
            }
            units = progress.now().units;
            return true;
        });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    QCOMPARE(preview->print_report(printer), !stopped);
    report_preview::set_long_work_runner({});
    // The PDF comes into being when painting starts, so a missing file shows that the stopped
    // print did not get as far as the printer.
    QCOMPARE(QFile::exists(printer.outputFileName()), !stopped);
    // One unit of progress a page.
    if (!stopped)
        QCOMPARE(units, qint64(preview->document()->page_count()));
    QPointer<report_preview> guard(preview);
    preview->close();
    QTRY_VERIFY(guard.isNull());
}

// The preview's print button: the printer comes from the printer run the
// program sets, and the pages printed are those of the printer's page
// ranges (all where it has none); a printer not chosen prints nothing.
void tst_report_windows::print_button_prints_the_pages_asked_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    // 0 to 0 is how QPrinter says that no range is set. The -1 stands for the whole document and
    // is replaced in the test once the page count is known.
    QTest::newRow("every page") << true << 0 << 0 << -1;
    QTest::newRow("pages 2 to 3") << true << 2 << 3 << 2;
    QTest::newRow("no printer chosen") << false << 0 << 0 << 0;
}

void tst_report_windows::print_button_prints_the_pages_asked()
{
    QFETCH(bool, chosen);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    QTemporaryDir dir;
    report_context ctx;
    ctx.layout_folder = dir.path();
    auto model = rows(60);
    report_preview* preview = show_print_form(form_def(), ctx, *model, {});
    // The row for pages 2 to 3 expects two pages, which needs a document of at least three.
    QVERIFY(preview->document()->page_count() >= 3);
    if (pages < 0)
        pages = preview->document()->page_count();
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // Stands in for the print dialog: calling print with a device prints, returning without the
    // call is the user cancelling. The click below runs it to its end before the hook is emptied.
    report_preview::set_printer_run(
        [&](QWidget* owner, const std::function<void(QPagedPaintDevice&)>& print) {
            QCOMPARE(owner, preview);
            if (!chosen)
                return;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setFromTo(from, to);
            print(printer);
        });
    auto* button = preview->findChild<QPushButton*>(QStringLiteral("print"));
    QVERIFY(button);
    button->click();
    report_preview::set_printer_run({});
    QFile printed(pdf);
    QCOMPARE(printed.exists(), chosen);
    if (chosen) {
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // Counts the page objects in the PDF's source. The lookahead leaves out the /Pages node
        // above them, which would add one to the count: two printed pages give two matches.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        QCOMPARE(int(QString::fromLatin1(printed.readAll()).count(page)), pages);
    }
    QPointer<report_preview> guard(preview);
    preview->close();
    QTRY_VERIFY(guard.isNull());
}

void tst_report_windows::designer_drag_moves_and_preview_rereads()
{
    QTemporaryDir dir;
    report_context ctx;
    ctx.layout_folder = dir.path();
    auto model = rows(3);
    report_preview* preview = show_print_form(form_def(), ctx, *model, {});
    // Taken before the designer changes the layout, in the same units as the controls, twips.
    const QPoint before = find_text(preview->document()->page(0), QStringLiteral("فهرست نامها"))->rect.topLeft();

    designer_report designer(dir.path(), preview->objectName());
    QVERIFY(designer.is_open());
    QCOMPARE(designer.windowTitle(), QStringLiteral("list_names_rep.rpx"));
    designer.show();
    auto* canvas = designer.canvas();
    const report_control* title = designer.editor().layout().control(QStringLiteral("Label11"));
    const int s = designer_canvas::twips_per_px;
    // The layout measures in twips and the canvas in pixels, hence the division. A control's top
    // counts from its band, so the band's own top is added; 300 and 150 twips more put the press
    // inside the control and not on its edge.
    const QPoint at((title->left + 300) / s, (designer.editor().band_top(0) + title->top + 150) / s);
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QCOMPARE(designer.editor().current()->name, QStringLiteral("Label11"));
    // Built by hand so that it carries the left button as held down, which makes the move a drag.
    // sendEvent delivers it at once, so the canvas has handled it before the release follows.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(40, 20)), canvas->mapToGlobal(QPointF(at + QPoint(40, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(40, 20));
    QVERIFY(designer.save());

    // The open preview read the file again.
    const QPoint after = find_text(preview->document()->page(0), QStringLiteral("فهرست نامها"))->rect.topLeft();
    // 40 by 20 pixels of drag come out as exactly that many times s twips: the move is neither
    // rounded nor snapped to a grid. The test itself asks for no refresh; the save alone brings
    // the preview up to date.
    QCOMPARE(after, before + QPoint(40 * s, 20 * s));
    preview->close();
}

void tst_report_windows::save_report_name_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed and confirmed") << " گزارش من " << true << "گزارش من";
    // Three rules: blanks around the name are dropped, a name of blanks alone falls back to the
    // report's own, and after a cancel the typed text does not count.
    QTest::newRow("cleared and confirmed") << "  " << true << "list_names_rep";
    QTest::newRow("cancelled") << "ديگر" << false << "list_names_rep";
}

void tst_report_windows::save_report_name()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, expected);
    save_report_dialog d(QStringLiteral("list_names_rep"));
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("list_names_rep"));
    d.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(typed);
    // The dialog is not run; setting its result by hand is enough for chosen_name to tell a
    // confirmed name from a cancelled one.
    d.setResult(confirmed ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(d.chosen_name(), expected);
}

void tst_report_windows::load_report_opens_one_viewer()
{
    QTemporaryDir dir;
    auto model = rows(30);
    report_context ctx;
    print_form form(form_def(), ctx);
    // The rows have to be bound before run() builds the document from them.
    form.bind_rows(*model);
    const auto doc = form.run();
    QVERIFY(save_report_document(*doc, saved_report_path(dir.path(), QStringLiteral("نامها"))));
    QVERIFY(save_report_document(*doc, saved_report_path(dir.path(), QStringLiteral("second"))));
    // A file of another kind in the same folder, which the list has to pass over: the count below
    // stays at 2.
    QFile other(dir.filePath(QStringLiteral("list.htm")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // Made after the files are written, so that they are there when the list is filled.
    load_report_form list(dir.path());
    QCOMPARE(list.list()->count(), 2);
    list.open_selected();   // nothing chosen: nothing happens
    QVERIFY(!viewer_form::instance());
    list.list()->setCurrentRow(1);
    list.open_selected();
    viewer_form* viewer = viewer_form::instance();
    QVERIFY(viewer);
    QCOMPARE(viewer->view()->source()->page_count(), doc->page_count());
    list.list()->setCurrentRow(0);
    list.open_selected();
    // The second report opens in the window already there: the same pointer, not a second viewer.
    QCOMPARE(viewer_form::instance(), viewer);
    viewer->close();
}

// A page opens fitted to its window, whole, and follows the window's size;
// a fixed size is still offered.
void tst_report_windows::a_page_opens_whole()
{
    auto model = rows(80);
    report_context ctx;
    print_form form(form_def(), ctx);
    form.bind_rows(*model);
    const auto doc = form.run();
    report_page_view view;
    view.resize(600, 450);
    view.show();
    // The room for the page is known only once the window has its real size on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.set_source(doc);
    QCOMPARE(view.zoom(), int(report_page_view::whole_page));
    // Whole means inside the room both ways and within 12 pixels of it in at least one. In a room
    // of 600 by 450 a page of 318 by 445 passes, since 445 is not below 438, while one of 300 by
    // 430 is too small.
    auto fits = [&view] {
        const QSize image = view.image_size();
        const QSize room = view.room();
        return image.width() <= room.width() && image.height() <= room.height() &&
               (image.width() >= room.width() - 12 || image.height() >= room.height() - 12);
    };
    QVERIFY2(fits(), qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(view.image_size().width())
                                   .arg(view.image_size().height()).arg(view.room().width()).arg(view.room().height())));
    const QSize small = view.image_size();
    view.resize(900, 800);
    // The new fit may come with a later event, so the growth is waited for before the fit is
    // checked.
    QTRY_VERIFY(view.image_size().height() > small.height());
    QVERIFY(fits());
    // 200% is larger than the window.
    auto* zoom = view.findChild<QComboBox*>(QStringLiteral("zoom"));
    // Looked up by its value, so the place of 200 in the list may change.
    zoom->setCurrentIndex(zoom->findData(200));
    QVERIFY(view.image_size().height() > view.room().height());
}

void tst_report_windows::namodar_offers_captions_and_takes_choices()
{
    // Four of the 101 places are filled and two are offered: the blank caption at 3 is passed
    // over, and so is the one at 51, which lies too far along.
    QStringList captions(101);
    captions[0] = QStringLiteral("نام");
    captions[2] = QStringLiteral("مبلغ");
    captions[3] = QStringLiteral("  ");
    captions[51] = QStringLiteral("ستون دور");
    namodar d(captions, QStringLiteral("فهرست"));
    QCOMPARE(d.rows()->count(), 2);
    QCOMPARE(d.cols()->count(), 2);
    QCOMPARE(d.row_count_box()->text(), QStringLiteral("10"));
    QCOMPARE(d.title_box()->text(), QStringLiteral("فهرست"));
    d.rows()->setCurrentIndex(0);
    // A place in the box is not a column number: the empty caption at 1 is left out, so entry 1
    // stands for column 2, as value_column shows below.
    d.cols()->setCurrentIndex(1);
    d.title_box()->setText(QStringLiteral("نمودار فروش"));
    // Reads the boxes into choices(), so it has to come before them.
    QVERIFY(d.take_chart_choices());
    QCOMPARE(d.choices().row_count, 10);
    QCOMPARE(d.choices().category_column, 0);
    QCOMPARE(d.choices().value_column, 2);
    QCOMPARE(d.choices().value_caption, QStringLiteral("مبلغ"));
    QCOMPARE(d.choices().title, QStringLiteral("نمودار فروش"));
    QVERIFY(namodar(QStringList{QString(), QStringLiteral(" ")}, QString()).rows()->count() == 0);
}

void tst_report_windows::namodar_refuses_bad_row_count()
{
    namodar d(QStringList{QStringLiteral("نام")}, QString());
    messages_.clear();
    // Two numbers outside the range taken, a text and a fraction; each is refused with one
    // message, which makes the four counted below.
    for (const char* bad : {"0", "40000", "abc", "2.5"}) {
        d.row_count_box()->setText(QString::fromLatin1(bad));
        QVERIFY(!d.take_chart_choices());
    }
    QCOMPARE(messages_.size(), 4);
}

// The chart dialog's help text as the dialog draws it, at the size it
// opens at and wider: its five lines, each on its own line with the empty
// lines between them, and no ink touching or crossing an edge of the label
// (the first letter of a right-to-left line stands at its right edge, the
// last at its left: neither is clipped).
void tst_report_windows::namodar_help_lines_drawn_whole_data()
{
    QTest::addColumn<QSize>("size");   // empty: as it opens
    QTest::addColumn<bool>("scaled");
    QTest::newRow("as it opens") << QSize() << false;
    QTest::newRow("wide") << QSize(900, 500) << false;
    // Left out when a scale is already set: this row hands the test on to a scaled run, which must
    // not start another in its turn.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        QTest::newRow("at a 1.5 scale") << QSize() << true;
}

void tst_report_windows::namodar_help_lines_drawn_whole()
{
    QFETCH(QSize, size);
    QFETCH(bool, scaled);
    if (scaled) {
        QString said;
        QVERIFY2(test::passes_scaled(QStringLiteral("tst_report_windows"), QStringLiteral("namodar_help_lines_drawn_whole"),
                                     QStringLiteral("1.5"), said),
                 qPrintable(said));
        // The scaled run has done the checking; this process opens no dialog for the row.
        return;
    }
    const QStringList lines{QStringLiteral("براي رسم نمودار حتما بايد دو مشخه سطر و ستون مشخص گردد"),
                            QStringLiteral("در ذيل امكان انتخاب سطر و ستون نمودار وجود دارد"),
                            QStringLiteral("امكان تغيير عنوان پيش فرض نمودار وجود دارد"),
                            QStringLiteral("اولين 10 رديف گزارش براي رسم نمودار انتخاب ميگردد امكان تغيير"),
                            QStringLiteral("تعداد آن نيز وجود دارد")};
    namodar d(QStringList{QStringLiteral("نام")}, QString());
    // The default QSize is invalid, which leaves the dialog at the size it opens at.
    if (size.isValid())
        d.resize(size);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* help = d.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(help);
    // An empty line, then the lines, the third and the fourth after an
    // empty line each.
    QString shown = help->text();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Nine parts: five lines and four empty ones, the last of them from the line break that ends
    // the text.
    QCOMPARE(shown.split(u'\n'), (QStringList{QString(), lines[0], lines[1], QString(), lines[2], QString(), lines[3],
                                               lines[4], QString()}));
    const test::drawn_ink ink = test::ink_of(help);
    QVERIFY2(ink.edges.isEmpty(), qPrintable(ink.edges.join(u',')));
    // A label with nothing drawn would also touch no edge, so there must be some ink for the check
    // above to mean anything.
    QVERIFY(!ink.lines.empty());
}

KAVON_TEST_MAIN(tst_report_windows)
#include "tst_report_windows.moc"
