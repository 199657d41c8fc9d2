// The system's scanner through SANE's front end, with a stand-in program of
// the same name first on the path: a device that offers colour is scanned
// in colour, one that does not in its own mode; the scan runs while the
// window goes on answering, under a progress notice whose cancel stops it
// and says nothing more.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <thread>

#include "services/scan/scanner.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// Logs its arguments, answers "--all-options" with a mode line of the
// modes in KAVON_FAKE_SCAN_MODES, and otherwise writes one 2x2 page: red,
// green, blue and white in colour, grey levels otherwise. With
// KAVON_FAKE_SCAN_HOLD set it waits on its input before the page; with
// KAVON_FAKE_SCAN_GATE naming a pipe, on a line written into the pipe.
const char* const fake_scanimage = R"(#!/bin/sh
set -e
echo "$*" >> "$KAVON_FAKE_SCAN_LOG"
if [ "$1" = "--all-options" ]; then
  echo "All options specific to device 'test:0':"
  echo "  Scan Mode:"
  echo "    --mode $KAVON_FAKE_SCAN_MODES [Gray]"
  echo "        Selects the scan mode."
  exit 0
fi
if [ -n "$KAVON_FAKE_SCAN_HOLD" ]; then read line; fi
if [ -n "$KAVON_FAKE_SCAN_GATE" ]; then read line < "$KAVON_FAKE_SCAN_GATE"; fi
case "$*" in
  *"--mode Color"*) printf 'P6\n2 2\n255\n\377\000\000\000\377\000\000\000\377\377\377\377' ;;
  *) printf 'P5\n2 2\n255\n\100\200\300\377' ;;
esac
)";

} // namespace

class tst_scan_sane : public QObject {
    Q_OBJECT

    QTemporaryDir bin_;
    QByteArray path_;

    QString log_path() const { return bin_.filePath(QStringLiteral("calls.log")); }
    QStringList calls() const
    {
        QFile f(log_path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bin_.isValid());
        const QString program = bin_.filePath(QStringLiteral("scanimage"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fake_scanimage);
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + path_);
        qputenv("KAVON_FAKE_SCAN_LOG", QFile::encodeName(log_path()));
        set_scanner({});
    }
    void cleanupTestCase() { qputenv("PATH", path_); }
    void init()
    {
        QFile::remove(log_path());
        qunsetenv("KAVON_FAKE_SCAN_HOLD");
        qunsetenv("KAVON_FAKE_SCAN_GATE");
    }

    void colour_when_the_device_offers_it_data()
    {
        QTest::addColumn<QByteArray>("modes");
        QTest::addColumn<bool>("colour");
        QTest::newRow("lineart, grey and colour") << QByteArray("Lineart|Gray|Color") << true;
        QTest::newRow("colour first") << QByteArray("Color|Gray") << true;
        QTest::newRow("grey only") << QByteArray("Lineart|Gray") << false;
        QTest::newRow("a colour-like name is not colour") << QByteArray("Gray|Color48") << false;
    }
    void colour_when_the_device_offers_it()
    {
        QFETCH(QByteArray, modes);
        QFETCH(bool, colour);
        qputenv("KAVON_FAKE_SCAN_MODES", modes);
        scanner& device = current_scanner();
        QVERIFY(device.available());
        // The notice is up while the program runs, and the window answers:
        // the page comes only once the notice has been seen.
        const QByteArray gate = QFile::encodeName(bin_.filePath(QStringLiteral("gate")));
        QFile::remove(QFile::decodeName(gate));
        QCOMPARE(mkfifo(gate.constData(), 0600), 0);
        qputenv("KAVON_FAKE_SCAN_GATE", gate);
        QString notice;
        // The pipe opens once the program reads it: the line goes from a
        // thread of its own, so the window goes on answering meanwhile.
        std::thread opener;
        test::when_modal([&notice, &opener, gate](QWidget* modal) {
            if (auto* progress = qobject_cast<QProgressDialog*>(modal))
                notice = progress->labelText();
            opener = std::thread([gate] {
                QFile open_gate(QFile::decodeName(gate));
                if (open_gate.open(QIODevice::WriteOnly))
                    open_gate.write("go\n");
            });
        });
        const std::optional<QImage> page = device.scan();
        if (opener.joinable())
            opener.join();
        QVERIFY(page);
        QVERIFY(!device.cancelled());
        QCOMPARE(notice, scan_texts::in_progress);
        QCOMPARE(calls(), (QStringList{QStringLiteral("--all-options"),
                                       colour ? QStringLiteral("--format=pnm --mode Color") : QStringLiteral("--format=pnm")}));
        QCOMPARE(page->size(), QSize(2, 2));
        QCOMPARE(page->isGrayscale(), !colour);
        if (colour) {
            QCOMPARE(page->pixelColor(0, 0), QColor(255, 0, 0));
            QCOMPARE(page->pixelColor(1, 0), QColor(0, 255, 0));
        }
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A scan that hangs is stopped by the notice's cancel: no page, told as
    // cancelled, the notice gone.
    void cancel_stops_a_scan_in_progress()
    {
        qputenv("KAVON_FAKE_SCAN_MODES", "Gray|Color");
        qputenv("KAVON_FAKE_SCAN_HOLD", "1");
        bool pressed = false;
        QString caption;
        // Pressed once the page itself is being scanned.
        std::function<void(QWidget*)> cancel_when_scanning = [&](QWidget* modal) {
            if (calls().size() < 2) {
                test::when_modal(cancel_when_scanning);
                return;
            }
            auto* progress = qobject_cast<QProgressDialog*>(modal);
            auto* button = progress ? progress->findChild<QPushButton*>() : nullptr;
            if (!button)
                return;
            caption = button->text();
            pressed = true;
            button->click();
        };
        test::when_modal(cancel_when_scanning);
        scanner& device = current_scanner();
        const std::optional<QImage> page = device.scan();
        QVERIFY(pressed);
        QVERIFY(!page);
        QVERIFY(device.cancelled());
        QCOMPARE(caption, scan_texts::cancel);
        QCOMPARE(calls().size(), 2);
        QVERIFY(!QApplication::activeModalWidget());
        // The next scan starts afresh.
        qunsetenv("KAVON_FAKE_SCAN_HOLD");
        QVERIFY(device.scan());
        QVERIFY(!device.cancelled());
    }

    // A program that fails gives no page and is no cancel.
    void a_failing_program_gives_no_page()
    {
        qputenv("KAVON_FAKE_SCAN_MODES", "Gray");
        QFile::remove(log_path());
        // The log cannot be written: the program stops with an error.
        qputenv("KAVON_FAKE_SCAN_LOG", QFile::encodeName(bin_.filePath(QStringLiteral("missing/calls.log"))));
        scanner& device = current_scanner();
        const std::optional<QImage> page = device.scan();
        qputenv("KAVON_FAKE_SCAN_LOG", QFile::encodeName(log_path()));
        QVERIFY(!device.cancelled());
        QVERIFY(!page);
    }
};

KAVON_TEST_MAIN(tst_scan_sane)
#include "tst_scan_sane.moc"
