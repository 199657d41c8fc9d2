// A day-book save the store refuses for a line's code that another station
// changed meanwhile: the real message names the column the person typed
// it in, and the refused line's cell is current with the grid holding the
// keys; nothing is written.
#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "desk/day_book_screen.h"
#include "kit/grid/line_grid.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::desk;

// Saves an open day-book screen after a second connection has renamed or deleted a person whose
// code one of its lines still holds. Each run puts the persons back, opens the screen on a day,
// fills two lines, lets the other station finish and then saves. The save must fail with one
// message naming the name column, make the offending line current and store neither line. The
// recorded dialogues are switched off around the save so that the real message form comes up.
class tst_day_book_refused_line : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

private slots:
    void initTestCase()
    {
        years_.open_current({QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"), QStringLiteral("carbar_control"),
                             QStringLiteral("projeh"), QStringLiteral("projeh_setup"), QStringLiteral("list_group"),
                             QStringLiteral("tables_status"), QStringLiteral("file_setup")});
    }
    void init()
    {
        // The run before renamed or deleted person 10, so both persons are put in anew.
        years_.current->exec(QStringLiteral("DELETE FROM file_person"));
        years_.current->exec(QStringLiteral("DELETE FROM monshi_rozaneh"));
        test::party_rows::person(*years_.current, 1, QStringLiteral("10"), QStringLiteral("كاظمي"), {{"name", QStringLiteral("علي")}, {"no_person", 1}});
        test::party_rows::person(*years_.current, 1, QStringLiteral("11"), QStringLiteral("نوري"), {{"no_person", 2}});
        session_.start(years_.current);
        rights_result granted;
        // Without this right the save would be refused for the right and not for the code.
        granted.flags.right_monshi_updateable = true;
        current_rights().set(granted);
    }
    void cleanup() { session_.stop(); }

    void refused_code_names_its_column_and_its_line_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("line");   // the line that names the person changed
        // These are positions in day_book_kinds(), not stored kind numbers. Either change leaves
        // company 1 without a person 10.
        for (const int kind : {0, 3}) {
            QTest::addRow("kind %d, the person renamed, second line", kind)
                << kind << "UPDATE file_person SET serial = '19' WHERE company = 1 AND serial = '10'" << 1;
            QTest::addRow("kind %d, the person deleted, first line", kind)
                << kind << "DELETE FROM file_person WHERE company = 1 AND serial = '10'" << 0;
        }
    }
    void refused_code_names_its_column_and_its_line()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        QFETCH(int, line);
        // Set before the screen is built: its first showing chooses today's day from them, and a
        // save without a day is refused for that instead.
        current_login().current_fiscal_year = QStringLiteral("1404");
        current_login().today_persian = QStringLiteral("1404/01/01");
        const day_book_kind& k = day_book_kinds().at(size_t(kind));
        auto s = std::make_unique<day_book_screen>(k, current_login());
        s->show();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        kit::line_grid* grid = s->grid();
        // The person picked on `line`, a guest without a code on the other.
        const QStringList picked{QStringLiteral("كاظمي علي"), QStringLiteral("10:00"), {}, {}, {}, QStringLiteral("10"), QStringLiteral("1")};
        const QStringList guest{QStringLiteral("مهمان"), QStringLiteral("11:00"), {}, {}, {}, {}, {}};
        grid->set_lines(line == 0 ? std::vector<QStringList>{picked, guest} : std::vector<QStringList>{guest, picked});
        grid->set_changed(true);
        grid->setCurrentCell(grid->rowCount() - 1, 0);

        // Another station changes the person meanwhile.
        QString failure;
        QThread* other = test::start_second_station(years_.current->params(), failure,
                                                    [meanwhile](connection& c) { c.exec(meanwhile); });
        // The change is finished before the save begins, so the screen holds a code that is
        // already gone.
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The real message, closed as the user closes it.
        session_.dialogues.stop();
        QStringList said;
        // Arranged before the save, because the message has to be closed while save is still
        // running.
        test::close_message(said);
        const bool saved = s->save();
        // Turned on again before the checks, since a failed check leaves the function at once.
        session_.dialogues.start();
        QVERIFY(!saved);
        QCOMPARE(said, QStringList{naming_box(current_login().invalid_value_message, k.name_caption).trimmed()});
        QCOMPARE(grid->currentRow(), line);
        // Column 0 is the name, where the person is picked; the code itself sits in column 5.
        QCOMPARE(grid->currentColumn(), 0);
        QTRY_VERIFY(grid->hasFocus());
        // The guest's line carries no code to refuse, yet it is not stored either.
        QCOMPARE(years_.current->scalar("SELECT COUNT(*) FROM monshi_rozaneh").toInt(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_day_book_refused_line)
#include "tst_day_book_refused_line.moc"
