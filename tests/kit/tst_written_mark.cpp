// A check box written at once: the write's outcome decides whether the box
// keeps its new state.
#include <QCheckBox>
#include <QtTest>

#include "database/db_error.h"
#include "kit/record/written_mark.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using store::save_outcome;

class tst_written_mark : public QObject {
    Q_OBJECT

    test::dialogue_recorder talk_;

private slots:
    void init() { talk_.start(); }
    void cleanup() { talk_.stop(); }

    void outcome_decides_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("said");
        QTest::newRow("done") << "done" << true << 0;
        QTest::newRow("refused, said") << "refused" << false << 1;
        QTest::newRow("refused silently") << "silent" << false << 0;
        // A fault goes to the error reporter (none installed here), not a message.
        QTest::newRow("database fault") << "fault" << false << 0;
    }

    void outcome_decides()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        QFETCH(int, said);
        QCheckBox box;
        int toggled = 0;
        connect(&box, &QCheckBox::toggled, this, [&toggled] { ++toggled; });
        box.setChecked(true);   // the user ticked it
        toggled = 0;
        const bool done = record::write_mark(&box, true, [&]() -> save_outcome {
            if (how == QLatin1String("fault"))
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("no table"));
            if (how == QLatin1String("refused"))
                return save_outcome::refused(QStringLiteral("ممنوع"));
            if (how == QLatin1String("silent"))
                return save_outcome::refused({});
            return save_outcome::done();
        });
        QCOMPARE(done, written);
        QCOMPARE(box.isChecked(), written);
        // Put back without a signal: nothing reacts to the undo.
        QCOMPARE(toggled, 0);
        QCOMPARE(int(talk_.shown.size()), said);
        if (how == QLatin1String("refused"))
            QCOMPARE(talk_.shown.value(0), QStringLiteral("ممنوع"));
    }
};

KAVON_TEST_MAIN(tst_written_mark)
#include "tst_written_mark.moc"
