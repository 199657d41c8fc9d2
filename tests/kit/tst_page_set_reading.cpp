// The page set read only, as the views of a referred item show it, on the
// engine under test: next and previous over the pages that exist, the
// indicator, fit, the copy out as a bitmap and the print of the shown page.
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "kit/attach/image_copy.h"
#include "kit/attach/image_print.h"
#include "kit/attach/page_set_panel.h"
#include "services/files/file_dialogs.h"
#include "services/reports/tiff_file.h"
#include "tests/support/gui_test.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::page_set_panel;

namespace {

// The raw INSERT in put_pages names the same owner column by column: company 1, sanad 9, no_sanad
// 21. So the second field here is no_sanad and the third sanad; change one place and the empty
// page no longer belongs to the pages beside it.
const store::attachment_owner owner{1, 21, 9, {}};

// A colour per page number, so that one pixel tells which page is on show. The hue moves 67
// degrees a page: page 1 has 67, page 2 has 134, page 5 has 335, and page 6 wraps from 402 to 42.
QColor colour_of(int page) { return QColor::fromHsv((page * 67) % 360, 255, 200); }

// PNG loses nothing, so colour and size come back as they went in. The default of 60 by 80 is the
// size fit_follows_the_viewer expects of its second page.
QByteArray png_of(const QColor& colour, QSize size = {60, 80})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each channel may be off by up to 11: 200 against 211 passes, 200 against 212 does not. The slack
// is far smaller than the distance between the page colours used here.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

} // namespace

// Every test starts from an empty pictures table and a fresh recording of the dialogues; the
// database itself is made once. The tests put pages in first and then give the panel its owner, or
// call reload when the rows come later.
class tst_page_set_reading : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Runs from init to cleanup. The tests set answer before the step that asks, and compare shown
    // with the complete list of texts, so an extra message fails them too.
    test::dialogue_recorder talk_;
    // Holds the printed PDF, its rendering and the slip file; Qt deletes the folder with the test
    // object.
    QTemporaryDir dir_;
    // The printer chooser reads this when a print starts, not when the chooser is installed, so
    // init can set it for each test.
    QString printed_;
    // What the chooser returns; false plays the cancelled printer dialog. init sets it back to
    // true, because the print test leaves it false.
    bool printer_chosen_ = true;

    // Pages stored under `owner`; `blank` a page whose picture is empty.
    void put_pages(const QList<int>& pages, int blank = 0)
    {
        // Pages count from 1, so the default blank of 0 matches none. The blank page's row is
        // inserted without naming the picture column, so the row exists and is counted while it
        // has no image.
        for (const int page : pages) {
            if (page == blank)
                conn_->exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif) VALUES (1, 9, 21, ?)"),
                            {page});
            else
                store::page_store(*conn_, owner).put(page, png_of(colour_of(page)));
        }
    }

    // Counts the whole table, whoever owns the rows; that equals the owner's pages only because
    // init empties the table.
    int page_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures")).toInt(); }

    // Gives null when no child has the name, which offers_no_change relies on for the delete
    // button. The other callers use the result at once, so their names must exist.
    static QPushButton* button(QWidget* w, const QString& name) { return w->findChild<QPushButton*>(name); }

    // A read-only panel on screen, 500 by 400, over owner's pages.
    std::unique_ptr<page_set_panel> shown_panel()
    {
        // make_unique cannot deduce a type from a braced list, so image_panel_names is spelled out
        // here, unlike where a panel is constructed directly.
        auto panel = std::make_unique<page_set_panel>(nullptr, kit::image_panel_names{QStringLiteral("ImgEdit1"), QString()},
                                                      kit::page_set_use::reading);
        // The fit tests compare the pixmap with the viewport, and a layout settles the viewport's
        // size only for a widget that is shown; hence the fixed size and the show.
        panel->resize(500, 400);
        panel->show();
        panel->set_owner(conn_.get(), owner);
        return panel;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("pictures")});
        // Stands in for the printer dialog, which would wait for a user: output goes to a PDF at
        // printed_. The lambda holds this test object, so cleanupTestCase must replace it before
        // the object goes.
        kit::set_printer_chooser([this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed_);
            return printer_chosen_;
        });
    }
    void cleanupTestCase() { kit::set_printer_chooser({}); }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM pictures"));
        talk_.start();
        printed_ = dir_.filePath(QStringLiteral("page.pdf"));
        // A PDF left by an earlier test would make the print test's check for the file pass
        // without any printing.
        QFile::remove(printed_);
        printer_chosen_ = true;
    }
    void cleanup() { talk_.stop(); }

    // After the opening and after each step ('n' next, 'p' previous): the
    // page shown and the indicator; a page with an empty picture shows an
    // empty viewer.
    void walks_the_pages_that_exist_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("blank");
        QTest::addColumn<QString>("steps");
        // One entry more than there are steps, since the opening is looked at first: "nnnppp"
        // gives seven. An entry is the page number, a bar and the indicator's text, with 0 for no
        // page.
        QTest::addColumn<QStringList>("seen");
        // The third n finds no page after 3 and the third p none before 1; both leave page and
        // indicator as they were.
        QTest::newRow("1 2 3") << QList<int>{1, 2, 3} << 0 << "nnnppp"
                               << QStringList{"1|1 از 3", "2|2 از 3", "3|3 از 3", "3|3 از 3", "2|2 از 3", "1|1 از 3", "1|1 از 3"};
        // No page 1: none shown at the opening; next shows the first page
        // that exists.
        QTest::newRow("2 3: no page 1") << QList<int>{2, 3} << 0 << "nnnpp"
                                        << QStringList{"0|", "2|1 از 2", "3|2 از 2", "3|2 از 2", "2|1 از 2", "2|1 از 2"};
        // The indicator gives the place among the existing pages, not the page number: page 5 is
        // the third of three.
        QTest::newRow("1 3 5: gaps") << QList<int>{1, 3, 5} << 0 << "nnnpp"
                                     << QStringList{"1|1 از 3", "3|2 از 3", "5|3 از 3", "5|3 از 3", "3|2 از 3", "1|1 از 3"};
        // With no pages at all a step either way keeps page 0 and an empty indicator.
        QTest::newRow("none") << QList<int>{} << 0 << "np" << QStringList{"0|", "0|", "0|"};
        // Page 2 has a row without a picture. It is stepped onto and counted like the others; only
        // the viewer stays empty.
        QTest::newRow("an empty picture") << QList<int>{1, 2, 3} << 2 << "nnpp"
                                          << QStringList{"1|1 از 3", "2|2 از 3", "3|3 از 3", "2|2 از 3", "1|1 از 3"};
        // An empty page 1 is not opened, so the walk begins at 0. The first n then lands on it as
        // 1 of 3, and a later p stops there and does not return to 0.
        QTest::newRow("page 1 empty") << QList<int>{1, 2, 3} << 1 << "nnpp"
                                      << QStringList{"0|", "1|1 از 3", "2|2 از 3", "1|1 از 3", "1|1 از 3"};
        // Opening looks for page 1 alone and shows none; next reaches page 5, which is first and
        // last at once, so both further steps stay on it.
        QTest::newRow("5 only") << QList<int>{5} << 0 << "nnp" << QStringList{"0|", "5|1 از 1", "5|1 از 1", "5|1 از 1"};
    }
    void walks_the_pages_that_exist()
    {
        QFETCH(QList<int>, pages);
        QFETCH(int, blank);
        QFETCH(QString, steps);
        QFETCH(QStringList, seen);
        put_pages(pages, blank);
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        QStringList got;
        // A failed check inside the lambda returns from the lambda only: the test is marked
        // failed, but the walk goes on and the lists are still compared.
        const auto look = [&] {
            got << QStringLiteral("%1|%2").arg(panel.current_page()).arg(panel.position_box()->text());
            const int page = panel.current_page();
            // Page 0 means nothing is shown. When blank is 0 the second condition holds for every
            // real page, so only the first one decides.
            const bool shown = page != 0 && page != blank;
            QCOMPARE(panel.panel()->viewer()->has_image(), shown);
            if (shown)
                QVERIFY(near(panel.panel()->viewer()->image().pixelColor(10, 10), colour_of(page)));
            QVERIFY(panel.held_pages() <= 1);   // with the one shown: two at most
        };
        look();
        // Goes through the buttons, so their connection to the panel is tested as well. Any letter
        // other than n counts as previous.
        for (const QChar step : steps) {
            step == QLatin1Char('n') ? button(&panel, "picture_next")->click() : button(&panel, "picture_pre")->click();
            look();
        }
        QCOMPARE(got, seen);
        // Stepping past either end is silent.
        QVERIFY(talk_.shown.isEmpty());
    }

    // Opened without a page 1 the position box keeps what it said, the
    // count counts every page, and the editing panel still starts on the
    // first page that exists.
    void opening_without_page_one()
    {
        put_pages({2, 3, 4});
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        QCOMPARE(panel.current_page(), 0);
        QCOMPARE(panel.page_count(), 3);
        // From page 0 next goes to page 2, the lowest that exists, which is the first of three.
        panel.next();
        QCOMPARE(panel.position_box()->text(), QStringLiteral("1 از 3"));
        // reload repeats the opening: page 0 again and an empty viewer, while the position box
        // keeps the text of the step before.
        panel.reload();
        QCOMPARE(panel.current_page(), 0);
        QCOMPARE(panel.position_box()->text(), QStringLiteral("1 از 3"));
        QVERIFY(!panel.panel()->viewer()->has_image());

        // Constructed without arguments the panel is the editing one, which opens on page 2 where
        // the reading one shows nothing.
        page_set_panel editing;
        editing.set_owner(conn_.get(), owner);
        QCOMPARE(editing.current_page(), 2);
        QCOMPARE(editing.position_box()->text(), QStringLiteral("1 از 3"));
    }

    // Read only: no scanning, choosing, clearing, storing or deleting.
    void offers_no_change()
    {
        put_pages({1, 2});
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        // The delete button is not created at all, whereas the scanner, find and clear buttons
        // exist and are hidden.
        QVERIFY(!button(&panel, "picture_delete"));
        // The save button keeps its object name when reading and changes its text and task to
        // copying the page out.
        QCOMPARE(button(&panel, "picture_save")->text(), QStringLiteral("كپي تصوير روي كامپيوتر"));
        // isHidden tells whether a widget was hidden on purpose. This panel is never shown, so
        // isVisible would be false for every button and prove nothing.
        for (const char* hidden : {"mscanner", "mfind", "mclear"})
            QVERIFY(button(&panel, hidden)->isHidden());
        for (const char* kept : {"mzoom", "mprint", "picture_next", "picture_pre"})
            QVERIFY(!button(&panel, kept)->isHidden());
        // Called directly, past the missing buttons, both still refuse, and without a message.
        QVERIFY(!panel.save_page());
        QVERIFY(!panel.delete_page());
        QCOMPARE(page_rows(), 2);
        QVERIFY(talk_.shown.isEmpty());

        // The editing panel keeps its buttons.
        page_set_panel editing;
        QCOMPARE(button(&editing, "picture_save")->text(), QStringLiteral("ذخيره تصوير"));
        QVERIFY(button(&editing, "picture_delete"));
    }

    void fit_shows_the_whole_page()
    {
        // Far larger than the 500 by 400 panel, so fitting has to shrink it.
        store::page_store(*conn_, owner).put(1, png_of(colour_of(1), {1600, 2400}));
        const std::unique_ptr<page_set_panel> shown = shown_panel();
        page_set_panel& panel = *shown;
        auto* view = panel.panel()->viewer();
        // The viewer is a scroll area whose widget is the label with the page; the label's pixmap
        // has the size at which the page is drawn.
        auto* label = qobject_cast<QLabel*>(view->widget());
        QCOMPARE(label->pixmap().size(), QSize(1600, 2400));   // its own size first
        button(&panel, "mzoom")->click();
        const QSize fitted = label->pixmap().size();
        QVERIFY(fitted.width() <= view->viewport()->width() && fitted.height() <= view->viewport()->height());
        // Touching one side exactly while passing neither means the page is as large as it can be.
        // In a viewport of 480 by 300 a 1600 by 2400 page would become 200 by 300, with the height
        // deciding.
        QVERIFY(fitted.height() == view->viewport()->height() || fitted.width() == view->viewport()->width());
    }

    // A fitted page follows the viewer's size; the next page shows at its
    // own size again.
    void fit_follows_the_viewer()
    {
        put_pages({1, 2});
        const std::unique_ptr<page_set_panel> shown = shown_panel();
        page_set_panel& panel = *shown;
        auto* view = panel.panel()->viewer();
        auto* label = qobject_cast<QLabel*>(view->widget());
        button(&panel, "mzoom")->click();
        const QSize small = label->pixmap().size();
        panel.resize(900, 800);
        // Lets pending layout and resize events reach the viewer before the label is measured.
        QCoreApplication::processEvents();
        const QSize large = label->pixmap().size();
        QVERIFY2(large.height() > small.height(), qPrintable(QStringLiteral("%1 -> %2").arg(small.height()).arg(large.height())));
        QVERIFY(large.width() <= view->viewport()->width() && large.height() <= view->viewport()->height());
        // The fit belongs to the page on show, not to the panel: stepping on drops it, and the
        // page appears at the size png_of gave it.
        button(&panel, "picture_next")->click();
        QCOMPARE(label->pixmap().size(), QSize(60, 80));
    }

    // A large black-and-white page (a scan coded for fax) shows black ink on
    // white paper whichever bit stands for black, at its own size and
    // fitted.
    void black_and_white_pages_show_as_ink_on_paper_data()
    {
        QTest::addColumn<bool>("black_is_one");
        QTest::newRow("black is one") << true;
        QTest::newRow("white is one") << false;
    }
    void black_and_white_pages_show_as_ink_on_paper()
    {
        QFETCH(bool, black_is_one);
        QImage page(1600, 1200, QImage::Format_Mono);
        // In a mono image a pixel is an index into this table. The two rows hold the same picture
        // with opposite bits, so code that took a bit for a fixed colour would show one of them
        // inverted.
        page.setColorTable(black_is_one ? QVector<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                        : QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        page.fill(black_is_one ? 0 : 1);   // white paper
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 1600; ++x)
                page.setPixel(x, y, black_is_one ? 1 : 0);   // the top half inked
        // The viewer alone, without panel or database, as only the painting matters here.
        kit::image_view view(QStringLiteral("ImgEdit1"));
        view.resize(500, 400);
        view.show();
        view.set_image(page);
        QCoreApplication::processEvents();
        // Grabs what the viewport paints rather than the pixmap, so scrolling and centring count
        // too. Grey runs from 0 for black to 255 for white; the limits of 60 and 200 leave room
        // for smoothing when the page is scaled.
        const auto shade = [&view](QPoint at) { return qGray(view.viewport()->grab().toImage().pixel(at)); };
        QVERIFY(shade({100, 100}) < 60);    // ink
        // The viewport is at most 400 high and the page 1200, so at the end of the scroll the top
        // visible row is 800 or later. The same point that lay on ink at row 100 is now below row
        // 600, on paper.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(shade({100, 100}) > 200);   // paper at the foot
        view.fit();
        QCoreApplication::processEvents();
        const QSize fitted = qobject_cast<QLabel*>(view.widget())->pixmap().size();
        QVERIFY(fitted.width() <= view.viewport()->width() && fitted.height() <= view.viewport()->height());
        // The fitted page is centred, so the blank margin above it comes first, then a quarter of
        // its height. In a viewport of 480 by 380 the page is 480 by 360: margin 10 plus 90 gives
        // row 100, in the ink. Half the height further, row 280 is in the paper.
        const QPoint top(view.viewport()->width() / 2, (view.viewport()->height() - fitted.height()) / 2 + fitted.height() / 4);
        QVERIFY(shade(top) < 60);
        QVERIFY(shade(top + QPoint(0, fitted.height() / 2)) > 200);
    }

    void copy_out_data()
    {
        QTest::addColumn<bool>("namesake");
        // 1 is yes and 0 is no to the overwrite question; without a namesake that question is not
        // asked and the value has no effect.
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("folder_exists");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << false << short(1) << true << true;
        QTest::newRow("namesake replaced") << true << short(1) << true << true;
        QTest::newRow("namesake kept") << true << short(0) << true << false;
        QTest::newRow("no such folder") << false << short(1) << false << false;
    }
    void copy_out()
    {
        QFETCH(bool, namesake);
        QFETCH(short, answer);
        QFETCH(bool, folder_exists);
        QFETCH(bool, written);
        put_pages({1, 2});
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        // Moves to page 2, so that a copy of the first page instead of the shown one would fail
        // the colour check.
        panel.next();
        QTemporaryDir target;
        // The missing folder is a name inside a temporary folder where nothing creates it, so it
        // cannot exist by chance.
        const QString folder = folder_exists ? target.path() : target.filePath(QStringLiteral("missing"));
        const QString file = QDir(folder).filePath(QStringLiteral("7.bmp"));
        // The block closes the file, and so flushes it, before the panel meets it.
        if (namesake) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        talk_.answer = answer;
        const QString path = panel.copy_page_to(folder, QStringLiteral("7.bmp"));
        QCOMPARE(!path.isEmpty(), written);
        // Built in the order the texts must appear, the question before the outcome. A namesake
        // that is kept gives the question alone: declining is not reported as a failure.
        QStringList said;
        if (namesake)
            said << kit::image_overwrite_question;
        if (written)
            said << kit::image_copied + path_in_text(file);
        if (!folder_exists)
            said << kit::image_copy_failed;
        QCOMPARE(talk_.shown, said);
        if (written) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A bitmap file starts with the letters BM, so this checks the format itself and not
            // just the extension.
            QVERIFY(f.read(2) == "BM");
            QVERIFY(near(QImage(file).pixelColor(5, 5), colour_of(2)));
        } else if (namesake) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // After a no the old file keeps its bytes; it is not emptied first.
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
    }

    // The name is a number below 1000 and ".bmp"; without a page, or
    // answered no, nothing goes further than the question.
    void copy_out_name_and_question()
    {
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        // Without a page the question is not even asked.
        QCOMPARE(panel.copy_shown_page(), QString());
        QVERIFY(talk_.shown.isEmpty());

        put_pages({1});
        // The row was added after the panel read its pages, so the panel must read them again to
        // show page 1.
        panel.reload();
        talk_.answer = 0;
        QCOMPARE(panel.copy_shown_page(), QString());
        QCOMPARE(talk_.shown, QStringList{kit::image_copy_question});

        QTemporaryDir target;
        // Without a file name the panel makes one itself. This call goes straight to the folder,
        // past the question that copy_shown_page asks.
        const QString path = panel.copy_page_to(target.path());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,3}\\.bmp$")).match(QFileInfo(path).fileName()).hasMatch());
    }

    // The button: the question, then the folder dialog; cancelled there
    // nothing is written and the last folder stays; a folder chosen is
    // remembered and gets the page.
    void copy_button_through_the_folder_dialog()
    {
        put_pages({1});
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("out")));
        // A known starting value, so that the check after the cancelled dialog can tell that it
        // was left alone.
        file_memory().last_browse_folder = root.path();

        // Must be arranged before the click, since the click returns only after the modal dialog
        // has been closed.
        test::when_modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        button(&panel, "picture_save")->click();
        QCOMPARE(talk_.shown, QStringList{kit::image_copy_question});
        QCOMPARE(file_memory().last_browse_folder, root.path());

        talk_.clear();
        const QString out = root.filePath(QStringLiteral("out"));
        // Captures out by reference, which holds because the dialog opens and closes inside
        // copy_shown_page below.
        test::when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            kavon::test::choose_in_dialog(dialog, out);
        });
        // Called directly this time, because the panel picks the file name and only the return
        // value tells it.
        const QString written = panel.copy_shown_page();
        QCOMPARE(QFileInfo(written).absolutePath(), out);
        QCOMPARE(talk_.shown, (QStringList{kit::image_copy_question, kit::image_copied + path_in_text(written)}));
        QCOMPARE(file_memory().last_browse_folder, out);
        QVERIFY(near(QImage(written).pixelColor(5, 5), colour_of(1)));
    }

    // The pay slip's copy: a TIFF of the image under a number and ".tif";
    // without an image only the failure is said.
    void copy_as_tiff()
    {
        QTemporaryDir target;
        QImage slip(90, 60, QImage::Format_RGB32);
        slip.fill(colour_of(4));
        const QString path = kit::copy_image_to(slip, target.path(), kit::image_copy_format::tiff);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,3}\\.tif$")).match(QFileInfo(path).fileName()).hasMatch());
        QCOMPARE(talk_.shown, QStringList{kit::image_copied + path_in_text(path)});
        const std::vector<QImage> pages = read_tiff_pages(path);
        QCOMPARE(pages.size(), size_t(1));
        // Compared exactly, not with near: this TIFF copy must not change the colour.
        QCOMPARE(pages.front().pixelColor(5, 5).rgb(), colour_of(4).rgb());

        talk_.clear();
        // A null image gives an empty path and the failure text, with no file name to report.
        QCOMPARE(kit::copy_image_to(QImage(), target.path(), kit::image_copy_format::tiff), QString());
        QCOMPARE(talk_.shown, QStringList{kit::image_copy_failed});
    }

    // Pages held in memory (a pay slip's image, stored by another program,
    // here as a TIFF): shown as page 1 without paging, copied out as a TIFF
    // readable back; nothing reaches the page table.
    void pages_held_in_memory()
    {
        const QString slip_file = dir_.filePath(QStringLiteral("slip.tif"));
        QImage slip(120, 90, QImage::Format_RGB32);
        slip.fill(colour_of(6));
        QVERIFY(write_tiff_image(slip, slip_file));
        QFile f(slip_file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        // Hides next, previous and the position box together; the copy button stays, as checked
        // below.
        panel.set_paging_shown(false);
        panel.set_copy_format(kit::image_copy_format::tiff);
        // The bytes go in as the file holds them, and the first of the list becomes page 1. The
        // panel never gets an owner here.
        panel.set_pages({f.readAll()});
        QCOMPARE(panel.current_page(), 1);
        QCOMPARE(panel.page_count(), 1);
        QVERIFY(near(panel.panel()->viewer()->image().pixelColor(10, 10), colour_of(6)));
        for (const char* hidden : {"picture_next", "picture_pre"})
            QVERIFY(button(&panel, hidden)->isHidden());
        QVERIFY(panel.position_box()->isHidden());
        QVERIFY(!button(&panel, "picture_save")->isHidden());

        QTemporaryDir target;
        const QString path = panel.copy_page_to(target.path());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,3}\\.tif$")).match(QFileInfo(path).fileName()).hasMatch());
        const std::vector<QImage> back = read_tiff_pages(path);
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back.front().size(), QSize(120, 90));
        QVERIFY(near(back.front().pixelColor(60, 45), colour_of(6)));
        // With pages from memory there is no row to change, so both refuse and the table stays
        // empty.
        QVERIFY(!panel.save_page());
        QVERIFY(!panel.delete_page());
        QCOMPARE(page_rows(), 0);

        // No slip: an empty viewer, nothing to copy.
        panel.set_pages({});
        QVERIFY(!panel.panel()->viewer()->has_image());
        QCOMPARE(panel.copy_page_to(target.path()), QString());
    }

    // The page shown is the page printed; a printer dialog cancelled says
    // nothing.
    void prints_the_shown_page()
    {
        // The PDF is checked by rendering it, so without this tool the test is skipped and does
        // not fail.
        const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (renderer.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        put_pages({1, 2, 3});
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
        panel.set_owner(conn_.get(), owner);
        // Goes to the last of three pages, so that a print of the first page would show the wrong
        // colour.
        panel.next();
        panel.next();
        QCOMPARE(panel.current_page(), 3);
        button(&panel, "mprint")->click();
        QCOMPARE(talk_.shown, QStringList{kit::image_print_question});
        QVERIFY(QFile::exists(printed_));
        QCOMPARE(panel.current_page(), 3);   // still on show
        QCOMPARE(panel.position_box()->text(), QStringLiteral("3 از 3"));
        // Given without a suffix because pdftoppm adds .png itself; with -singlefile it adds no
        // page number, so the name to open is known. 20 dots per inch are enough to read one
        // colour.
        const QString png = dir_.filePath(QStringLiteral("page"));
        QCOMPARE(QProcess::execute(renderer, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("20"),
                                              QStringLiteral("-singlefile"), printed_, png}),
                 0);
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // The middle of the sheet lies on the picture whatever the margins are.
        const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
        QVERIFY2(near(middle, colour_of(3)), qPrintable(middle.name()));

        talk_.clear();
        // The first print's file has to go, or the last check would find it although nothing was
        // printed.
        QFile::remove(printed_);
        printer_chosen_ = false;
        button(&panel, "mprint")->click();
        QCOMPARE(talk_.shown, QStringList{kit::image_print_question});
        QVERIFY(!QFile::exists(printed_));
    }
};

KAVON_DB_TEST_MAIN(tst_page_set_reading)
#include "tst_page_set_reading.moc"
