/*
 * Runs one set of checks against a company activity log: the query, the screen and the print form.
 * seed() fills a database once with six rows around the day 1403/05/31, and the expected lists in
 * the checks are spelled out against those rows. start() signs in and registers the forms before
 * each check, and stop() takes the granted rights back after it. The seeded rows are shared by the
 * checks, so a check that adds rows has to remove them again.
 */
#include "tests/support/company_log_checks.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <tuple>

#include "access/user_rights.h"
#include "kit/log/log_screen.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/query_model.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_registry.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

namespace kavon::test {

namespace {

// One seeded row. The stamp is the text stored in the datetime column: date, two spaces, time and
// a closing space. Its text order is its time order.
struct company_log_entry {
    const char* stamp;
    int serial;
    const char* name;
    short company;
    const char* amal;
};

// The action word names the row: "<company><letter>"; user 9 is no longer
// a user.
const company_log_entry company_log_entries[] = {
    {"1403/05/30  23:59:59 ", 1, "علي", 1, "1a"},
    {"1403/05/31  00:00:00 ", 2, "سارا", 1, "1b"},
    {"1403/05/31  08:15:00 ", 9, "رفته", 1, "1c"},
    {"1403/05/31  09:00:00 ", 1, "علي", 2, "2d"},
    {"1403/05/31  23:59:59 ", 1, "علي", 1, "1e"},
    {"1403/06/01  00:00:01 ", 1, "علي", 1, "1f"},
};

// Fetches every row first, so that rowCount() covers the whole result and not just what has been
// loaded so far. The words are trimmed, so padding from a fixed width column doesn't upset the
// comparison.
QStringList listed_amals(store::query_model& rows)
{
    rows.fetch_all();
    const int column = rows.column_of(QStringLiteral("amal"));
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, column).toString().trimmed();
    return out;
}

} // namespace

// Counts the whole table, with no filter on company or day, so right after seed() it gives 6.
int company_log_checks::log_rows()
{
    return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(case_.table)).toInt();
}

// The stamps sit on the edges of a day: 1a is one second before 1403/05/31 begins, 1b on its first
// second, 1e on its last and 1f one second into the next day. Row 2d falls inside the day but
// belongs to company 2.
void company_log_checks::seed()
{
    // The connection becomes shared here because the login of each check is given it as well.
    conn_ = std::shared_ptr<connection>(test::fresh_database().release());
    fixture_.create(*conn_, {case_.table, QStringLiteral("carbar")});
    for (const company_log_entry& e : company_log_entries)
        conn_->exec(QStringLiteral("INSERT INTO %1 (datetime, serial, name, amal, attach, company) "
                                   "VALUES (?, ?, ?, ?, ?, ?)").arg(case_.table),
                    {QString::fromLatin1(e.stamp), e.serial, QString::fromUtf8(e.name), QString::fromLatin1(e.amal),
                     case_.attach, e.company});
    // Users 1 and 2 belong to company 1 and user 3 to company 2. Serial 9 gets no row here, though
    // the log has an entry by it.
    for (const auto& [serial, name, company] :
         {std::tuple{1, QStringLiteral("علي"), 1}, std::tuple{2, QStringLiteral("سارا"), 1},
          std::tuple{3, QStringLiteral("بيروني"), 2}})
        conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, name_ability, "
                                   "menu_ability, layout_report, layout_print, backup_place, export_place, computer_name, "
                                   "attach) VALUES (?, 0, ?, ?, 'h', 0, 0, 'c', 'k', '', '', '', '', '', '')"),
                    {serial, company, name});
}

// The whole login is replaced first and the date set after it; the other way round the fixed date
// would be lost. With today held at 1403/05/31, the screen opens on the seeded day whatever the
// real date is.
void company_log_checks::start()
{
    current_login() = test::admin_session(conn_, 1, 1);
    current_login().today_persian = QStringLiteral("1403/05/31");
    dialogues_.start();
    case_.register_forms();
}

// Rights live in a global, so one granted by a check would still be held in the next. The refusal
// check needs to begin without any.
void company_log_checks::stop()
{
    dialogues_.stop();
    current_rights().clear();
}

void company_log_checks::listing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("serial");
    QTest::addColumn<QStringList>("expected");
    // Serial 0 stands for every user. Of the six rows, 1a and 1f fall outside the day and 2d is
    // another company's, which leaves 1b, 1c and 1e.
    QTest::newRow("one day whole, every user, a deleted one too") << "1403/05/31" << "1403/05/31" << 0
                                                                  << QStringList{"1b", "1c", "1e"};
    QTest::newRow("one user") << "1403/05/30" << "1403/06/01" << 1 << QStringList{"1a", "1e", "1f"};
    // A reversed range gives an empty list, not an error and not the two dates swapped.
    QTest::newRow("first date after the last") << "1403/06/01" << "1403/05/31" << 0 << QStringList{};
}

void company_log_checks::listing()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, serial);
    QFETCH(QStringList, expected);
    // The 0 of the data row becomes an empty optional here, since the filter has no user number
    // that means everyone.
    const kit::log_filter filter{from, to, serial ? std::optional<int>(serial) : std::nullopt};
    store::query_model rows(kit::log_query(*conn_, case_.decl(), filter, 1));
    QCOMPARE(listed_amals(rows), expected);
}

// The order matters: the refusal is checked before the right is granted, and the exact list of
// dialogues shows that it was said once and nothing else was.
void company_log_checks::the_screen_opens_only_with_its_right()
{
    QVERIFY(!form_registry::instance().create(case_.table));
    QCOMPARE(dialogues_.shown, QStringList{masterdata::opener_refusal()});
    rights_result r;
    r.held.insert(case_.open_right.toUpper());
    current_rights().set(r);
    // The created widget is owned here, so it is freed even when one of the checks below returns
    // early.
    std::unique_ptr<QWidget> opened(form_registry::instance().create(case_.table));
    auto* screen = qobject_cast<kit::log_screen*>(opened.get());
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), case_.caption);
    QCOMPARE(screen->from_box()->date_text(), QStringLiteral("1403/05/31"));
    QCOMPARE(screen->to_box()->date_text(), QStringLiteral("1403/05/31"));
    QVERIFY(screen->calculate());
    QCOMPARE(listed_amals(*screen->rows()), (QStringList{"1b", "1c", "1e"}));
    auto* remove = screen->findChild<QPushButton*>(QStringLiteral("mm_delete"));
    QVERIFY(remove);
    // The button has to exist, and clicking it must leave all six rows in the table, those outside
    // the listed day included.
    remove->click();
    QCOMPARE(log_rows(), 6);
}

// The print form: nothing while the grid lists nothing; else the
// listed rows numbered from 1 under the title and the filter.
void company_log_checks::the_print_form_numbers_the_listed_rows()
{
    rights_result r;
    r.held.insert(case_.open_right.toUpper());
    current_rights().set(r);
    std::unique_ptr<QWidget> opened(form_registry::instance().create(case_.table));
    auto* screen = qobject_cast<kit::log_screen*>(opened.get());
    QVERIFY(screen);
    report_context context;
    // Nothing has been calculated yet, so the grid is empty and no form comes back.
    QVERIFY(!print_form_registry::instance().show(case_.print_name, screen, context));
    // No seeded row falls on this day. The calculation still succeeds, and it is the empty result
    // that keeps the form from being made.
    screen->from_box()->set_date_text(QStringLiteral("1403/06/05"));
    screen->to_box()->set_date_text(QStringLiteral("1403/06/05"));
    QVERIFY(screen->calculate());
    QVERIFY(!print_form_registry::instance().show(case_.print_name, screen, context));
    screen->from_box()->set_date_text(QStringLiteral("1403/05/31"));
    screen->to_box()->set_date_text(QStringLiteral("1403/05/31"));
    QVERIFY(screen->calculate());
    std::unique_ptr<QWidget> shown(print_form_registry::instance().show(case_.print_name, screen, context));
    auto* preview = qobject_cast<report_preview*>(shown.get());
    QVERIFY(preview);
    QTemporaryDir dir;
    const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("log.pdf")));
    QVERIFY2(text.contains(QStringLiteral("1403/05/31")), qPrintable(text));
    QStringList numbered;
    // Each listed row's line ends with its number (then the marks of
    // its direction).
    const QRegularExpression last_number(QStringLiteral("(\\d+)\\D*$"));
    // The lines are found by the times of 1b, 1c and 1e. Row 1a also has 23:59:59, but it is of
    // the day before and isn't listed. The pattern takes the last run of digits, so a line ending
    // in "08:15:00 ... 2" gives 2 and not part of the time.
    for (const QString& line : text.split(u'\n'))
        if (line.contains(QStringLiteral("00:00:00")) || line.contains(QStringLiteral("08:15:00"))
            || line.contains(QStringLiteral("23:59:59")))
            numbered << last_number.match(line).captured(1);
    QCOMPARE(numbered, (QStringList{"1", "2", "3"}));
}

// A signed 16-bit number ends at 32767, so row 32800 would come out as 32800 - 65536 = -32736 if
// the numbering went through one.
void company_log_checks::the_print_numbers_past_a_short_count()
{
    constexpr int many = 32800;
    {
        // The inner block ends the bulk insert and its transaction before the screen reads the
        // table. The inserter is finished before the commit, so rows it still holds go in with the
        // rest.
        transaction tx(*conn_);
        bulk_inserter rows(*conn_, case_.table,
                           {QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                            QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")});
        for (int i = 0; i < many; ++i)
            rows.add({QStringLiteral("1403/07/01  10:00:00 "), 1, QStringLiteral("علي"), QStringLiteral("n"), case_.attach, 1});
        rows.finish();
        tx.commit();
    }
    // A failed QVERIFY returns from the function at once, so the removal hangs on a guard. Left
    // behind, these rows would break the check that counts six. No seeded row has this date, so
    // only the added ones go.
    const auto remove = qScopeGuard([this] {
        conn_->exec(QStringLiteral("DELETE FROM %1 WHERE datetime LIKE '1403/07/01%'").arg(case_.table));
    });
    rights_result r;
    r.held.insert(case_.open_right.toUpper());
    current_rights().set(r);
    std::unique_ptr<QWidget> opened(form_registry::instance().create(case_.table));
    auto* screen = qobject_cast<kit::log_screen*>(opened.get());
    QVERIFY(screen);
    screen->from_box()->set_date_text(QStringLiteral("1403/07/01"));
    screen->to_box()->set_date_text(QStringLiteral("1403/07/01"));
    QVERIFY(screen->calculate());
    report_context context;
    std::unique_ptr<QWidget> shown(print_form_registry::instance().show(case_.print_name, screen, context));
    auto* preview = qobject_cast<report_preview*>(shown.get());
    QVERIFY(preview);
    const page_source& pages = *preview->document();
    QVERIFY(pages.page_count() > 1);
    QStringList numbers;
    // Only the last page is searched, as row 32800 is the last one. Keeping just the texts that
    // start with 32 makes the list printed on a failure short, and the whole number must be among
    // them.
    for (const page_item& item : pages.page(pages.page_count() - 1).items)
        if (item.type == page_item::kind::text && item.text.trimmed().startsWith(QStringLiteral("32")))
            numbers << item.text.trimmed();
    QVERIFY2(numbers.contains(QString::number(many)), qPrintable(numbers.join(u',')));
}

} // namespace kavon::test
