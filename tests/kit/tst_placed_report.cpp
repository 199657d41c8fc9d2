// A report screen whose pages place their parts: the strip's panels and
// note beside each other above the sheets, fixed rows, captions that follow
// the strip's list and check box, a typed name refused as the focus leaves
// its list, and sheets toggled by a double-click by their rules.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include "kit/grid/data_grid.h"
#include "kit/report/placed_report.h"
#include "kit/report/record_rows.h"
#include "services/login_state.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using kit::enlarging;
using kit::sheet_place;

// The macro has to stand at global scope, outside the namespaces, hence the full name; it lets the
// enum travel through a test data column.
Q_DECLARE_METATYPE(kavon::kit::enlarging)

namespace {

// All three sheets lie on the first page: the frame takes the whole room below the strip, and left
// and right share that same room side by side. The frame's place is what an enlarging sheet grows
// to.
kit::report_decl placed_sheets()
{
    kit::report_decl d;
    d.form_name = QStringLiteral("test_placed");
    d.filter_row = false;
    d.run_at_opening = false;
    d.pages = {{QString(), QStringLiteral("يكم"), -1, true}, {QString(), QStringLiteral("دوم"), -1, true}};
    const std::vector<kit::report_column> names = {{QStringLiteral("name"), QStringLiteral("نام")},
                                                   {QStringLiteral("made"), QStringLiteral("مقدار")}};
    d.sheets = {{QStringLiteral("frame"), 0, QString(), {}},
                {QStringLiteral("left"), 0, QStringLiteral("چپ"), names},
                {QStringLiteral("right"), 0, QStringLiteral("راست"), names}};
    d.sheets[0].place = kit::pane_cell::room();
    // A cell one row high comes out a gap shorter than the room (424 against 430 in the pane cell
    // tests). The by_height rule relies on the difference to tell the sheet's own place from the
    // frame's.
    d.sheets[1].place = kit::pane_cell::at(0, 2, 0, 1);
    d.sheets[2].place = kit::pane_cell::at(1, 2, 0, 1);
    return d;
}

kit::placed_report_decl placing()
{
    kit::placed_report_decl p;
    // The width asked for is 300, but the panel takes no more than a quarter of the page, which is
    // the smaller in a window 900 wide.
    p.panels = {{QStringLiteral("choices"), 0,
                 kit::cells_part({kit::choice_part(QStringLiteral("product"), {QStringLiteral("الف"), QStringLiteral("ب")}).at(0, 0),
                                  kit::check_part(QStringLiteral("today"), QStringLiteral("امروز")).user_typed().at(1, 0)}),
                 300, 4}};
    // The shadow's offset counts x from the right edge, so -7 puts it 7 to the right of the note
    // on the page.
    p.note = kit::strip_note{QStringLiteral("note"), QStringLiteral("shadow"), 0, Qt::white, 200, {-7, 5}};
    p.texts = {{1, QStringLiteral("help"), QStringLiteral("راهنما")}};
    p.min_strip = 120;
    p.frame_sheet = QStringLiteral("frame");
    p.enlarged = {{QStringLiteral("left"), enlarging::by_height}};
    p.fixed_rows = {{QStringLiteral("right"), [](const login_state&) {
                         return kit::labelled_rows({QStringLiteral("يك"), QStringLiteral("دو")}, {0});
                     }}};
    // Both captions write to the same sheet, so the control used last decides its text. The list's
    // function uses the entry and ignores the tick; the check box's does the reverse.
    p.captions = {{QStringLiteral("product"), QStringLiteral("left"),
                   [](const QString& text, bool) { return QStringLiteral("محصول ") + text; }, true, true},
                  {QStringLiteral("today"), QStringLiteral("left"),
                   [](const QString&, bool ticked) { return ticked ? QStringLiteral("امروز") : QStringLiteral("همه"); }}};
    p.named_lists = {QStringLiteral("product")};
    return p;
}

class placed_screen : public kit::placed_report_screen {
public:
    placed_screen(const kit::report_decl& d, const kit::placed_report_decl& p, login_state& state)
        : placed_report_screen(d, p, state)
    {
        // The size is set before the pages are laid out and the window is shown only after open(),
        // so a test that waits for exposure finds a finished screen.
        resize(900, 600);
        lay_out_pages();
        open();
        show();
    }
};

} // namespace

// The screens share one login state and refer to it rather than copy it: a message set after a
// screen is built is the one it shows on refusing a name.
class tst_placed_report : public QObject {
    Q_OBJECT

    login_state state;

private slots:
    // Each rule between the recorded place {300, 200} and the frame's {150, 500}.
    void enlarged_places_data()
    {
        QTest::addColumn<enlarging>("how");
        QTest::addColumn<int>("now_top");
        QTest::addColumn<int>("now_height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::newRow("unless at the frame's height: enlarged") << enlarging::unless_frame_height << 300 << 200 << 150 << 500;
        QTest::newRow("unless at the frame's height: back") << enlarging::unless_frame_height << 150 << 500 << 300 << 200;
        // Only the top decides here: at the recorded top, 300, the sheet goes to the frame's
        // place, and at 150 it goes back. The heights given are the other place's, which shows
        // that they are not looked at.
        QTest::newRow("by top: enlarged") << enlarging::by_top << 300 << 500 << 150 << 500;
        QTest::newRow("by top: back") << enlarging::by_top << 150 << 200 << 300 << 200;
        QTest::newRow("height only: taller") << enlarging::height_only << 320 << 200 << 320 << 500;
        QTest::newRow("height only: back") << enlarging::height_only << 320 << 500 << 320 << 200;
        // The height decides, so a top of 10 that matches neither place is still replaced by the
        // frame's 150.
        QTest::newRow("by height: enlarged") << enlarging::by_height << 10 << 200 << 150 << 500;
        QTest::newRow("by height: back") << enlarging::by_height << 150 << 500 << 300 << 200;
    }

    void enlarged_places()
    {
        QFETCH(enlarging, how);
        QFETCH(int, now_top);
        QFETCH(int, now_height);
        QFETCH(int, top);
        QFETCH(int, height);
        QCOMPARE(kit::enlarged_place(how, {now_top, now_height}, {300, 200}, {150, 500}), (sheet_place{top, height}));
    }

    void the_strip_stands_above_the_sheets()
    {
        const kit::report_decl d = placed_sheets();
        const kit::placed_report_decl p = placing();
        placed_screen screen(d, p, state);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::qWait(0);
        QWidget* page = screen.page(0);
        const QRect panel = screen.strip(QStringLiteral("choices"))->geometry();
        const QRect note = screen.strip_note()->geometry();
        QCOMPARE(panel.width(), std::min(300, page->width() / 4));
        QCOMPARE(panel.right(), page->width() - 1);   // from the right edge
        QVERIFY(!note.intersects(panel));
        QVERIFY(note.width() >= 200);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("shadow"))->geometry().topLeft(), note.topLeft() + QPoint(7, 5));
        QVERIFY(note.bottom() < screen.place_of(QStringLiteral("left")).top);
        QCOMPARE(screen.findChild<QWidget*>(QStringLiteral("help"))->geometry(), page->rect());   // the pages' room
        QAbstractItemModel* rows = screen.sheet_grid(QStringLiteral("right"))->model();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("دو"));
    }

    void captions_follow_the_strip()
    {
        const kit::report_decl d = placed_sheets();
        const kit::placed_report_decl p = placing();
        placed_screen screen(d, p, state);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QComboBox* product = screen.strip_choice(QStringLiteral("product"));
        QLabel* caption = screen.sheet_caption(QStringLiteral("left"));
        product->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // test sends it.
        emit product->activated(1);
        QCOMPARE(caption->text(), QStringLiteral("محصول ب"));
        screen.strip_check(QStringLiteral("today"))->click();
        QCOMPARE(caption->text(), QStringLiteral("امروز"));
        // Leaving the list with an entry named sets the caption again; a
        // typed name that is none of its entries is refused, the focus kept.
        state.invalid_value_message = QStringLiteral("نامعتبر");
        test::dialogue_recorder said;
        said.start();
        product->setFocus();
        QTRY_VERIFY(product->hasFocus());
        // The caption still shows the check box's text, so its return to the product's shows that
        // leaving the list is enough, with no new choice.
        screen.strip_check(QStringLiteral("today"))->setFocus();
        QTRY_COMPARE(caption->text(), QStringLiteral("محصول ب"));
        QVERIFY(said.shown.isEmpty());
        product->setFocus();
        QTRY_VERIFY(product->hasFocus());
        // Only the edit text changes and the current index stays on the second entry, so the
        // refusal has to go by what was typed.
        product->setEditText(QStringLiteral("ناشناس"));
        screen.strip_check(QStringLiteral("today"))->setFocus();
        // The message is expected by the time setFocus() returns; the focus may come back to the
        // list later, so that is waited for.
        QCOMPARE(said.shown, QStringList{QStringLiteral("نامعتبر")});
        QTRY_VERIFY(product->hasFocus());
        said.stop();
    }

    void a_double_click_toggles_an_enlarging_sheet()
    {
        const kit::report_decl d = placed_sheets();
        const kit::placed_report_decl p = placing();
        placed_screen screen(d, p, state);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.tabs()->setCurrentIndex(0);
        const sheet_place left = screen.place_of(QStringLiteral("left"));
        const sheet_place right = screen.place_of(QStringLiteral("right"));
        QWidget* viewport = screen.sheet_grid(QStringLiteral("left"))->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
        QCOMPARE(screen.place_of(QStringLiteral("left")), screen.recorded_place(QStringLiteral("frame")));
        // The sheet now has the frame's height, so by_height sends it back to its own place. The
        // viewport's centre is taken afresh, since the sheet has grown.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
        QCOMPARE(screen.place_of(QStringLiteral("left")), left);
        // A sheet without a rule stays where it is.
        screen.toggle_enlarged(QStringLiteral("right"));
        QCOMPARE(screen.place_of(QStringLiteral("right")), right);
    }
};

KAVON_TEST_MAIN(tst_placed_report)
#include "tst_placed_report.moc"
