// Another module finishes the screens a registered factory makes.
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "kit/opener.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_opener_finish : public QObject {
    Q_OBJECT

private slots:
    // Each screen the factory makes gets the finishing step, in the order
    // the steps were added; a name without a factory takes none; the
    // factory registered anew starts without them.
    void finishing_steps_run_on_each_screen()
    {
        form_registry& r = form_registry::instance();
        r.add(QStringLiteral("finished_probe"), [](const form_args&) { return new QWidget; });
        QStringList steps;
        QVERIFY(r.add_finish(QStringLiteral("FINISHED_probe"), [&steps](QWidget* w) {
            steps << QStringLiteral("one");
            new QPushButton(QStringLiteral("x"), w);
        }));
        QVERIFY(r.add_finish(QStringLiteral("finished_probe"), [&steps](QWidget*) { steps << QStringLiteral("two"); }));
        QVERIFY(!r.add_finish(QStringLiteral("no_such_screen"), [](QWidget*) {}));
        QVERIFY(!r.contains(QStringLiteral("no_such_screen")));

        for (int i = 1; i <= 2; ++i) {
            std::unique_ptr<QWidget> made(r.create(QStringLiteral("finished_probe")));
            QVERIFY(made);
            QCOMPARE(made->findChildren<QPushButton*>().size(), 1);
        }
        QCOMPARE(steps, (QStringList{"one", "two", "one", "two"}));

        r.add(QStringLiteral("finished_probe"), [](const form_args&) { return new QWidget; });
        std::unique_ptr<QWidget> plain(r.create(QStringLiteral("finished_probe")));
        QVERIFY(plain->findChildren<QPushButton*>().isEmpty());
        r.remove(QStringLiteral("finished_probe"));
    }
};

KAVON_TEST_MAIN(tst_opener_finish)
#include "tst_opener_finish.moc"
