/*
 * Checks how the main window's background is chosen, drawn and kept up to date. The plain checks
 * call background_mode_for and render_background directly; the others run set_up_background on a
 * real QMdiArea and test database, then look at the returned object's canvas or, when it returns
 * null, at the area's own brush. The picture source and data root are set through free functions
 * and outlive a test, so init puts them back before each one. A test that needs a user calls
 * add_user first, then sets its picture source, then starts the background.
 */
#include <QBuffer>
#include <QFile>
#include <QMdiArea>
#include <QtTest>

#include "access/user_repository.h"
#include "app/mainwindow/background.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// PNG is lossless, so the tests can compare decoded pixels with the exact colour passed in.
QByteArray png_of(const QColor& colour, const QSize& size = QSize(8, 6))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// The colour at the centre of what the area paints.
QColor centre_of(mdi_background* bg)
{
    const QImage& c = bg->canvas();
    return c.pixelColor(c.width() / 2, c.height() / 2);
}

} // namespace

// QtTest runs the private slots as tests, with init and cleanup around each run, including each
// data row. add_user stays outside the slots so that it is not run as a test.
class tst_mainwindow_background : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    std::unique_ptr<QMdiArea> area_;

    // Call it once per test: the tests then look the user up as serial 1, which the first user
    // saved in a fresh database gets.
    void add_user(int background, int background_set, short company = 1)
    {
        user_repository users(*conn_);
        user_record u;
        u.name = QStringLiteral("u%1").arg(background);
        u.company = company;
        u.settings.background = background;
        u.settings.background_set = background_set;
        u.menu_rights.push_back({QStringLiteral("x"), QStringLiteral("menu_kavon")});
        // Must come before the insert below, which reads u.serial for the login row.
        users.save(u, QStringLiteral("12345"));
        // A login row: the rotation keeps its count on the user's log rows.
        conn_->exec(QStringLiteral("INSERT INTO carbar_control (datetime, name, company, attach, amal, serial) "
                                   "VALUES ('1403/01/01  10:00:00 ', ?, ?, '', 'ورود', ?)"),
                    {u.name, company, u.serial});
    }

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("carbar"), QStringLiteral("carbar_report"),
                                     QStringLiteral("carbar_control")});
        area_ = std::make_unique<QMdiArea>();
        area_->resize(400, 300);
        set_background_picture_source({});
        data_root::set(test::temp_data_root());
        // The product picture test writes this file, yet begins by expecting it to be absent.
        QFile::remove(data_root::file(QStringLiteral("vexil.bmp")));
    }
    void cleanup()
    {
        area_.reset();
        conn_.reset();
    }

    void setting_maps_to_mode_data()
    {
        QTest::addColumn<int>("setting");   // -1: the user has no row
        QTest::addColumn<int>("mode");
        QTest::newRow("no row") << -1 << int(background_mode::default_picture);
        QTest::newRow("never chosen") << 0 << int(background_mode::rotating_picture);
        QTest::newRow("1 picture removed") << 1 << int(background_mode::plain);
        QTest::newRow("2 product picture") << 2 << int(background_mode::product_picture);
        QTest::newRow("3 stays fixed") << 3 << int(background_mode::fixed_picture);
        QTest::newRow("other") << 7 << int(background_mode::rotating_picture);
    }

    void setting_maps_to_mode()
    {
        QFETCH(int, setting);
        QFETCH(int, mode);
        // Zero must stay a real value: it means rotating pictures, while a missing row means the
        // default picture.
        const std::optional<int> s = setting < 0 ? std::nullopt : std::optional<int>(setting);
        QCOMPARE(int(background_mode_for(s)), mode);
    }

    void painting_places_the_picture()
    {
        QImage pic(10, 10, QImage::Format_RGB32);
        pic.fill(Qt::red);
        const QColor under(Qt::blue);
        // The 10 x 10 picture lands at x 10 to 19 and y 5 to 14, so (15, 10) is inside it and (2,
        // 2) shows the colour beneath.
        QImage centred = render_background(QSize(30, 20), 0, under, under, pic, picture_position::centred);
        QCOMPARE(centred.pixelColor(15, 10), QColor(Qt::red));
        QCOMPARE(centred.pixelColor(2, 2), under);
        QImage tiled = render_background(QSize(30, 20), 0, under, under, pic, picture_position::tiled);
        QCOMPARE(tiled.pixelColor(29, 19), QColor(Qt::red));
        // The corner lies outside the centred picture's place, so red there shows that the picture
        // was scaled.
        QImage stretched = render_background(QSize(30, 20), 0, under, under, pic, picture_position::stretched);
        QCOMPARE(stretched.pixelColor(0, 0), QColor(Qt::red));
        QImage none = render_background(QSize(30, 20), 0, under, under, pic, picture_position::none);
        QCOMPARE(none.pixelColor(15, 10), under);
        // A picture larger than the area is centred and cut.
        QImage big(100, 100, QImage::Format_RGB32);
        big.fill(Qt::green);
        // The offset is negative, (30 - 100) / 2 = -35 and (20 - 100) / 2 = -40, so the area's
        // corner shows picture pixel (35, 40).
        QCOMPARE(render_background(QSize(30, 20), 0, under, under, big, picture_position::centred).pixelColor(0, 0),
                 QColor(Qt::green));
    }

    void gradient_runs_in_64_bands()
    {
        // At 64 rows high each band is exactly one row, so y is the band number.
        const QImage g = render_background(QSize(10, 64), 1, QColor(200, 100, 0), QColor(0, 100, 200), QImage(),
                                           picture_position::none);
        QCOMPARE(g.pixelColor(5, 0), QColor(200, 100, 0));
        QCOMPARE(g.pixelColor(5, 1), QColor(197, 100, 3));   // steps 200/64 = 3, -200/64 = -3
        // The whole-number step drops the remainder, so the last band is (11, 100, 189) and stops
        // short of the end colour (0, 100, 200).
        QCOMPARE(g.pixelColor(5, 63), QColor(200 - 63 * 3, 100, 63 * 3));
    }

    void no_row_gives_the_built_in_picture()
    {
        // No user has been added, so serial 99 finds no row.
        auto bg = set_up_background(area_.get(), *conn_, 1, 99);
        QVERIFY(bg);
        QCOMPARE(bg->graphic(), default_background_picture());
        QCOMPARE(bg->graphic_position(), picture_position::centred);
    }

    void removed_picture_leaves_the_plain_colour()
    {
        add_user(1, 0);
        // Null means that there is no picture to keep painting; the colour is then set on the area
        // itself.
        QVERIFY(!set_up_background(area_.get(), *conn_, 1, 1));
        QCOMPARE(area_->background().color(), plain_background_colour());
    }

    void product_picture_is_read_from_memory()
    {
        add_user(2, 0);
        // Without the file: the plain colour.
        QVERIFY(!set_up_background(area_.get(), *conn_, 1, 1));
        QFile f(data_root::file(QStringLiteral("vexil.bmp")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(QColor(10, 200, 30));
        img.save(&f, "BMP");
        f.close();
        // Listed after the bitmap is written, so that only files made by set_up_background could
        // change the list.
        const QStringList before = QDir(QDir::currentPath()).entryList(QDir::Files);
        auto bg = set_up_background(area_.get(), *conn_, 1, 1);
        QVERIFY(bg);
        QCOMPARE(centre_of(bg.get()), QColor(10, 200, 30));
        QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files), before);   // nothing written beside us
    }

    void rotating_pictures_move_on_at_each_start()
    {
        add_user(0, 0);
        const QList<QColor> colours{QColor(255, 0, 0), QColor(0, 0, 255)};
        // Pictures are numbered from 1, hence n - 1 for the list index.
        set_background_picture_source({[] { return 2; },
                                       [colours](int n) { return png_of(colours.value(n - 1)); }});
        QList<QColor> seen;
        for (int start = 0; start < 3; ++start) {
            // A new area stands for each program start; only the database carries the count over.
            // Declared before bg, it is also destroyed after it.
            QMdiArea area;
            area.resize(100, 80);
            auto bg = set_up_background(&area, *conn_, 1, 1);
            QVERIFY(bg);
            seen << centre_of(bg.get());
        }
        QCOMPARE(seen, (QList<QColor>{colours[0], colours[1], colours[0]}));
        // Two pictures over three starts count 1, 2 and back to 1.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT background FROM carbar_control WHERE serial = 1")).toInt(), 1);

        // An empty picture table: the plain colour, nothing counted.
        set_background_picture_source({[] { return 0; }, [](int) { return QByteArray(); }});
        QVERIFY(!set_up_background(area_.get(), *conn_, 1, 1));
    }

    void fixed_picture_stays()
    {
        // Setting 3 takes its picture number from background_set, here 2; any other number would
        // paint black.
        add_user(3, 2);
        set_background_picture_source({[] { return 3; },
                                       [](int n) { return png_of(n == 2 ? QColor(0, 255, 0) : QColor(0, 0, 0)); }});
        for (int start = 0; start < 2; ++start) {
            auto bg = set_up_background(area_.get(), *conn_, 1, 1);
            QVERIFY(bg);
            QCOMPARE(centre_of(bg.get()), QColor(0, 255, 0));
        }
        // A fixed picture leaves the rotation count alone. toInt gives 0 for NULL as well, so an
        // untouched row passes either way.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT background FROM carbar_control WHERE serial = 1")).toInt(), 0);
    }

    void resizing_repaints()
    {
        auto bg = set_up_background(area_.get(), *conn_, 1, 99);
        QVERIFY(bg);
        // A hidden widget gets its resize event only when shown, so the area must be visible for
        // the resize to reach the background.
        area_->show();
        area_->resize(500, 420);
        QCoreApplication::processEvents();
        // The canvas follows the viewport, which can be smaller than the area because of its
        // frame.
        QCOMPARE(bg->canvas().size(), area_->viewport()->size());
    }
};

KAVON_DB_TEST_MAIN(tst_mainwindow_background)
#include "tst_mainwindow_background.moc"
