#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTabWidget>
#include <QtTest>

#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"
#include "tests/kit/memory_register.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// A register with the company screen's captions, whose first letters reach
// furthest to the right, and a search tab.
class caption_screen : public test::record_screen {
public:
    test::memory_rules data;

    caption_screen() : record_screen(declare()) { data.rows[1] = test::named(QStringLiteral("الف")); }

    static test::record_screen_declaration declare()
    {
        test::record_screen_declaration d = test::name_screen::declare();
        d.form_name = QStringLiteral("caption_screen");
        d.fields[0].caption = QStringLiteral("كد شركت");
        d.fields[1].caption = QStringLiteral("نام شركت");
        d.fields.push_back(kit::field(QStringLiteral("mdescription1"), QStringLiteral("شرح 1"),
                                      QStringLiteral("description1"), 50));
        d.fields.push_back(kit::field(QStringLiteral("marm"), QStringLiteral("نام و محل فايل آرم شركت"),
                                      QStringLiteral("arm"), 50));
        kit::filter_decl by_name{kit::filter_decl::kind::contains, QStringLiteral("sname"),
                                 QStringLiteral("نام شركت"), QStringLiteral("name")};
        kit::filter_decl by_code{kit::filter_decl::kind::range, QStringLiteral("sfrom"), QStringLiteral("كد شركت"),
                                 QStringLiteral("serial"), true, QStringLiteral("sto"), QStringLiteral("scopy")};
        kit::filter_decl by_flag{kit::filter_decl::kind::check_pair, QStringLiteral("sflag"), QStringLiteral("فعال"),
                                 QStringLiteral("flag")};
        by_flag.second_box = QStringLiteral("sunflag");
        by_flag.second_caption = QStringLiteral("غير فعال");
        by_flag.first_value = 1;
        by_flag.second_value = 0;
        d.search_filters = {by_name, by_code, by_flag};
        return d;
    }

protected:
    test::record_rules& rules() override { return data; }
};

// True when a pixel column of the image holds nothing but `background`.
bool column_is_blank(const QImage& image, int x, QRgb background)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background)
            return false;
    return true;
}

// The caption screen shown as a child of `main` at zoom step `zoom`, in an
// area with room for it at every step (a screen too large for its area
// opens at a smaller one).
caption_screen* shown_screen(QMainWindow& main, int zoom)
{
    current_login().zoom_percent = short(zoom);
    test::make_form_host(main, QSize(1920, 1200));
    auto* screen = new caption_screen;
    set_child_form(screen);
    show_form(screen);
    return screen;
}

} // namespace

// Screens as the zoom leaves them: no caption loses a letter.
class tst_zoomed_screens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apply_application_look(); }
    void cleanup()
    {
        current_login().zoom_percent = 0;
        set_form_host(nullptr);
    }

    void captions_keep_their_letters_data()
    {
        QTest::addColumn<int>("zoom");
        for (int z : {0, 12, 25, 50, 75})
            QTest::newRow(qPrintable(QStringLiteral("zoom %1").arg(z))) << z;
    }

    // The box of every caption holds its text: as wide as the text's advance
    // and with no ink on its outer pixel columns (a Persian first letter
    // reaches past its advance and was cut at the box's right edge).
    void captions_keep_their_letters()
    {
        QFETCH(int, zoom);
        QMainWindow main;
        caption_screen* screen = shown_screen(main, zoom);
        auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QVERIFY(tabs);

        int seen = 0;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (QLabel* label : tabs->widget(tab)->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                ++seen;
                const QString what = QStringLiteral("%1 at zoom %2").arg(label->text()).arg(zoom);
                const QFontMetrics metrics(label->font());
                QVERIFY2(label->contentsRect().width() >= metrics.horizontalAdvance(label->text()), qPrintable(what));
                QVERIFY2(label->width() >= metrics.boundingRect(label->text()).width(), qPrintable(what));
                const QImage image = label->grab().toImage();
                const QRgb background = image.pixel(0, 0);
                QVERIFY2(column_is_blank(image, 0, background), qPrintable(what + QStringLiteral(": left edge")));
                QVERIFY2(column_is_blank(image, image.width() - 1, background),
                         qPrintable(what + QStringLiteral(": right edge")));
            }
        }
        QCOMPARE(seen, 6);
    }

    void search_panel_grows_like_the_entry_tab_data() { captions_keep_their_letters_data(); }

    // The search panel's captions, boxes, check boxes and buttons take the
    // fonts the zoom gives the same controls on the entry tab and below the
    // panel, and each still shows its whole text.
    void search_panel_grows_like_the_entry_tab()
    {
        QFETCH(int, zoom);
        QMainWindow main;
        caption_screen* screen = shown_screen(main, zoom);
        kit::search_panel* panel = screen->search_panel();
        QVERIFY(panel);
        screen->tabs()->setCurrentWidget(panel->parentWidget());
        QCoreApplication::processEvents();

        auto* entry = screen->tabs()->widget(0);
        const auto point_size = [](const QWidget* w) { return w ? w->font().pointSizeF() : -1.0; };
        const auto* entry_label = entry->findChild<QLabel*>();
        const auto* entry_box = entry->findChild<QLineEdit*>(QStringLiteral("mname"));
        const auto* entry_check = screen->findChild<QCheckBox*>(QStringLiteral("mflag"));
        const auto* search_button = panel->parentWidget()->findChild<QPushButton*>(QStringLiteral("m_search"));
        QVERIFY(entry_label && entry_box && entry_check && search_button);

        const auto* caption = panel->findChild<QLabel*>();
        QVERIFY(caption);
        QCOMPARE(point_size(caption), point_size(entry_label));
        for (const char* name : {"sname", "sfrom", "sto"})
            QCOMPARE(point_size(panel->box(QLatin1String(name))), point_size(entry_box));
        for (const char* name : {"sflag", "sunflag"}) {
            auto* check = panel->box_as<QCheckBox>(QLatin1String(name));
            QVERIFY(check);
            QCOMPARE(point_size(check), point_size(entry_check));
            QVERIFY2(check->width() >= check->sizeHint().width(), name);
        }
        auto* copy = panel->box_as<QPushButton>(QStringLiteral("scopy"));
        QVERIFY(copy);
        QCOMPARE(point_size(copy), point_size(search_button));
        QVERIFY(copy->width() >= copy->sizeHint().width());
        if (zoom == 75)
            QVERIFY(caption->font().bold());   // the zoom's captions are bold at 75
    }
};

KAVON_TEST_MAIN(tst_zoomed_screens)
#include "tst_zoomed_screens.moc"
