// The caller-identification device's calls enter the year only through the
// administrator's tool: a good file stored whole, a refused line named by
// its number with nothing stored, on the engine under test.
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "database/data_root.h"
#include "tests/support/admin_tool.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Runs the administrator's import tool against the year opened for the test, then counts the
// telephone rows over the test's own connection. The one test imports twenty good calls first and
// a file with a bad second line after it. That order matters: the refusal is checked against rows
// already stored, so the count must still be 20.
class tst_caller_import_tool : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    QTemporaryDir dir_;

    test::admin_run import(const QByteArray& csv)
    {
        // Both imports write the same file name, so the old text must go: the second has two lines
        // against the first's twenty.
        const QString path = dir_.filePath(QStringLiteral("calls.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(csv);
        // Closed before the run, so the buffered text is on disk when the tool opens the path.
        f.close();
        return test::run_admin_tool(data_root::path(),
                                    {QStringLiteral("caller-id"), QStringLiteral("import"), test::test_server_text(),
                                     years_.current_year, path},
                                    {}, 120000);
    }
    int calls() { return years_.current->scalar(QStringLiteral("SELECT COUNT(*) FROM telephone")).toInt(); }

private slots:
    void initTestCase() { years_.open_current({QStringLiteral("telephone")}); }

    void good_then_refused()
    {
        // For i = 3 the line has 1404/05/13, 10:13, number 02113, length 21 and "note it's 3"; i =
        // 13 gives 021113, so 02113 belongs to one call.
        QByteArray twenty;
        for (int i = 0; i < 20; ++i)
            twenty += QStringLiteral("L1,1404/05/%1,10:%2,0211%3,IN,%4,note it's %5,1\n")
                          .arg(10 + i % 9)
                          .arg(10 + i, 2)
                          .arg(i)
                          .arg(i * 7)
                          .arg(i)
                          .toUtf8();
        const test::admin_run good = import(twenty);
        QVERIFY2(good.code == 0, qPrintable(good.out + good.err));
        QCOMPARE(good.out, QStringLiteral("imported: 20 calls\n"));
        QCOMPARE(calls(), 20);
        QCOMPARE(years_.current->scalar(QStringLiteral("SELECT attach FROM telephone WHERE tel = '02113'")).toString(),
                 QStringLiteral("note it's 3"));

        const test::admin_run bad = import("L1,1404/05/10,10:00,1,IN,1,,1\nL1,1404/05/10,10:00,1,X,1,,1\n");
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.startsWith(QStringLiteral("line 2: direction")), qPrintable(bad.err));
        QCOMPARE(calls(), 20);
    }
};

KAVON_DB_TEST_MAIN(tst_caller_import_tool)
#include "tst_caller_import_tool.moc"
