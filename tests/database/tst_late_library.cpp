// A library loaded at its first use: its calls reach the library itself,
// and a library or call that is not there is told by name, by every call,
// without loading anything half.
#include <QtTest>
#include <mutex>
#include <zlib.h>

#include "database/db_error.h"
#include "database/late_library.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace present {
#define PRESENT_CALLS(X) X(zlibVersion) X(crc32)
KAVON_LATE_CALLS(PRESENT_CALLS)
KAVON_LATE_LIBRARY(PRESENT_CALLS, "libz.so.1")
} // namespace present

namespace absent {
#define ABSENT_CALLS(X) X(zlibVersion)
KAVON_LATE_CALLS(ABSENT_CALLS)
KAVON_LATE_LIBRARY(ABSENT_CALLS, "libkavon-no-such-library.so.9")
} // namespace absent

// A call the library does not have (an old zlib's, named anew here).
extern "C" const char* kavon_no_such_call();
namespace short_of_a_call {
#define SHORT_CALLS(X) X(zlibVersion) X(kavon_no_such_call)
KAVON_LATE_CALLS(SHORT_CALLS)
KAVON_LATE_LIBRARY(SHORT_CALLS, "libz.so.1")
} // namespace short_of_a_call

class tst_late_library : public QObject {
    Q_OBJECT

private slots:
    void calls_reach_the_library()
    {
        QVERIFY(present::missing().isEmpty());
        QCOMPARE(QByteArray(present::zlibVersion()), QByteArray(zlibVersion()));
        const QByteArray bytes("kavon");
        QCOMPARE(present::crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())),
                 crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    }

    void missing_library_or_call_is_named_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("named");
        QTest::newRow("library") << 0 << QStringLiteral("libkavon-no-such-library.so.9")
                                 << QStringLiteral("libkavon-no-such-library.so.9");
        QTest::newRow("call") << 1 << QStringLiteral("libz.so.1") << QStringLiteral("kavon_no_such_call");
    }
    void missing_library_or_call_is_named()
    {
        QFETCH(int, which);
        QFETCH(QString, source);
        QFETCH(QString, named);
        const auto missing = [&] { return which == 0 ? absent::missing() : short_of_a_call::missing(); };
        const auto call = [&] { (void)(which == 0 ? absent::zlibVersion() : short_of_a_call::zlibVersion()); };
        QVERIFY(missing().contains(named));
        // Every call refuses, not only the first: none reaches a half-filled table.
        for (int round = 0; round < 2; ++round) {
            try {
                call();
                QFAIL("a call went through");
            } catch (const db_error& e) {
                QCOMPARE(e.source(), source);
                QVERIFY2(e.description().contains(named), qPrintable(e.description()));
            }
        }
        QCOMPARE(missing(), missing());
    }
};

KAVON_GUILESS_TEST_MAIN(tst_late_library)
#include "tst_late_library.moc"
