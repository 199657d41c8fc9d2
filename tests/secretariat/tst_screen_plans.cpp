// The list screens over registration dates and the secretariat's letter
// screens on 200,000 letters, 200,000 referral lines and 200,000 contracts:
// opening a screen, and listing on a list screen, send a handful of
// statements, and none of them reads a large table from end to end; the
// statements that open a screen sort nothing in a work area. (Finalised
// letters are found by walking the kind's index, the final flag being no
// index key; a listing by registration dates may sort the letters it found
// by their number.)
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/list/range_list_screen.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/exceptions/exception_lists.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/reports/letter_statistics.h"
#include "secretariat/secretariat_forms.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/statement_plans.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

constexpr int rows = 200000;

const QStringList large{QStringLiteral("kavon_sanad"), QStringLiteral("kavon_arja"), QStringLiteral("gharar_sanad")};

// `count` rows of `table`, row i (from 1) of `values` over `columns`,
// written by the engine itself in one statement.
void fill(connection& conn, const QString& table, const QString& columns, const QString& values, int count)
{
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < %3) SELECT %4 FROM n")
                  .arg(table, columns, QString::number(count), values));
}

} // namespace

class tst_screen_plans : public QObject {
    Q_OBJECT

    test::dialogue_recorder dialogues_;
    std::shared_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables + test::letter_screen_tables
                                        + QStringList{QStringLiteral("printer_driver"), QStringLiteral("tittle_report")});
        {
            transaction tx(*conn_);
            // The three kinds in turn, a tenth of each kind finalised (its
            // first numbers), registered over nine months.
            fill(*conn_, QStringLiteral("kavon_sanad"),
                 QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, mozoh, faras, gir, "
                                "name_gir, vahead_gir, center, projeh, morsal, final, final_final, batel, baygan, view_sanad"),
                 QStringLiteral("1, (i - 1) % 3 + 1, (i + 2) / 3, '1403/0' || ((i - 1) / 22223 + 1) || '/15', "
                                "'ن/' || i, '1403/01/01', 'موضوع ' || (i % 500), 'P' || (i % 100), 'P' || (i % 100), "
                                "'گيرنده', 'دبيرخانه', 'C' || (i % 20), 'R' || (i % 10), 'پست', "
                                "CASE WHEN i <= %1 THEN 1 ELSE 0 END, 0, 0, 0, i % 2")
                     .arg(rows / 10),
                 rows);
            fill(*conn_, QStringLiteral("kavon_arja"),
                 QStringLiteral("company, daftar_num, radif, mahal, aghdam, arja_date, inbox"),
                 QStringLiteral("1, (i + 2) / 3, (i - 1) % 3 + 1, 'محل ' || (i % 50), 'جهت اقدام', "
                                "CASE WHEN i % 2 = 0 THEN '1403/01/20' ELSE '' END, 0"),
                 rows);
            fill(*conn_, QStringLiteral("center"), QStringLiteral("company, center_code, center_name"),
                 QStringLiteral("1, 'C' || (i - 1), 'مركز ' || i"), 20);
            fill(*conn_, QStringLiteral("projeh"), QStringLiteral("company, projeh_code, projeh_name"),
                 QStringLiteral("1, 'R' || (i - 1), 'پروژه ' || i"), 10);
            fill(*conn_, QStringLiteral("gharar_sanad"), QStringLiteral("company, serial, number, final, mozoh"),
                 QStringLiteral("1, i, 'ق/' || i, CASE WHEN i % 1000 = 0 THEN '1' ELSE '0' END, 'قرارداد'"), rows);
            tx.commit();
        }
        conn_->sql().refresh_statistics(*conn_);
        register_secretariat_forms();
        dialogues_.start();
    }

    void cleanupTestCase()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.flags.right_kavon_updateable = true;
        for (const QString& held : {letters::letter_rights::update, letters::letter_rights::secretariat_update})
            r.held.insert(held.toUpper());
        current_rights().set(r);
        dialogues_.clear();
    }

    // Every list screen over registration dates: opening it (its boxes
    // filled with what it opens with), then "محاسبه" with those and the
    // first rows shown.
    void a_list_screen_sends_few_statements_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("opening");   // the most statements that open it
        QTest::addColumn<int>("listing");   // and that list and show the first rows
        // What a listing may read whole: a statistic counts every letter
        // registered between its dates (at first the whole year).
        QTest::addColumn<QStringList>("whole");
        // The register rows it opens with (a tenth of each kind final, its
        // first numbers; the rest open): none without row boxes.
        QTest::addColumn<QString>("rows_opened");
        // Whether the list's count and its next pages are held to the same
        // plans (those read as the grid asks for them).
        QTest::addColumn<bool>("paged");
        // A receipt list opens with its settings, the least bounds of its
        // kind's finalised letters (its nearest letters at each end) and
        // its empty list; the later letters being open here, the greatest
        // bounds take a pass over the kind, read beside the window and put
        // in their boxes after. It lists the first page's numbers, walking
        // the register, then that page with its names.
        std::vector<const receipt_list_decl*> receipts = receipt_lists();
        receipts.push_back(&secretariat_incoming_receipts());
        receipts.push_back(&secretariat_outgoing_receipts());
        for (const receipt_list_decl* d : receipts)
            QTest::newRow(qPrintable(d->form_name)) << d->form_name << 3 << 3 << QStringList() << "1 .. 6667" << true;
        for (const exception_list_decl* d : exception_lists())
            QTest::newRow(qPrintable(d->form_name))
                << d->form_name << 9 << 2 << QStringList()
                << (d->row_range && !d->dates_over_every_letter ? "1 .. 6667" : "") << false;
        for (const reports::statistic_decl& d : reports::letter_statistics())
            QTest::newRow(qPrintable(d.form_name))
                << d.form_name << 3 << 2 << QStringList{QStringLiteral("kavon_sanad")} << "" << false;
    }

    void a_list_screen_sends_few_statements()
    {
        QFETCH(QString, form);
        QFETCH(int, opening);
        QFETCH(int, listing);
        QFETCH(QStringList, whole);
        QFETCH(QString, rows_opened);
        QFETCH(bool, paged);
        test::sent_statements sent(*conn_);
        const qint64 before = conn_->statement_count();
        std::unique_ptr<kit::range_list_screen> screen = test::created_form<kit::range_list_screen>(form);
        QVERIFY(screen);
        const int opened = int(conn_->statement_count() - before);
        QVERIFY2(opened <= opening, qPrintable(sent.listing()));
        if (!rows_opened.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(screen->from_row()->text() + QStringLiteral(" .. ") + screen->to_row()->text(),
                                      rows_opened, 60000);
        QStringList faults = sent.plan_faults(large);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));

        test::sent_statements listed(*conn_);
        const qint64 from = conn_->statement_count();
        QVERIFY(screen->calculate());
        QAbstractItemModel* model = screen->grid()->model();
        QVERIFY(model->rowCount() > 0);
        QVERIFY(model->index(0, 0).data().isValid());
        const int sent_listing = int(conn_->statement_count() - from);
        QVERIFY2(sent_listing <= listing, qPrintable(listed.listing()));
        faults = listed.plan_faults(large, !paged, whole);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));
        // The count the row boxes show after the first rows, and the next
        // pages as the grid is walked down: one statement each, none of
        // them reading a large table whole.
        if (paged) {
            auto* rows = qobject_cast<store::query_model*>(screen->grid()->source());
            QVERIFY(rows && !rows->total_known());
            test::sent_statements counted(*conn_);
            const qint64 at = conn_->statement_count();
            QVERIFY(rows->total_rows() > rows->rowCount());
            QCOMPARE(int(conn_->statement_count() - at), 1);
            const int first = rows->rowCount();
            rows->fetchMore();
            QVERIFY(rows->rowCount() > first);
            QVERIFY(rows->index(rows->rowCount() - 1, 0).data().isValid());
            faults = counted.plan_faults(large, true, whole);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));
        }
        QVERIFY(dialogues_.shown.isEmpty());
    }

    // The secretariat's three letter screens, made and shown at the newest
    // letter as the menu opens them.
    void a_letter_screen_opens_with_few_statements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("most");
        QTest::newRow("incoming") << 1 << 19;
        QTest::newRow("outgoing") << 2 << 19;
        QTest::newRow("internal") << 3 << 19;
    }

    void a_letter_screen_opens_with_few_statements()
    {
        QFETCH(int, kind);
        QFETCH(int, most);
        login_state state = test::admin_session(conn_, 7, 1);
        state.today_persian = QStringLiteral("1404/01/10");
        current_login() = state;
        const auto open = [&] {
            letter_form form(letter_variant_of(kind, letters::letter_edition::secretariat), state);
            form.resize(1400, 900);
            form.show();
            QApplication::processEvents();
            QCOMPARE(form.shown().number, qint64((rows + 3 - kind) / 3));
        };
        // The first opening reads what the session keeps for every screen.
        open();
        test::sent_statements sent(*conn_);
        const qint64 before = conn_->statement_count();
        open();
        const int opened = int(conn_->statement_count() - before);
        QVERIFY2(opened <= most, qPrintable(sent.listing()));
        const QStringList faults = sent.plan_faults(large);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));
    }
};

KAVON_DB_TEST_MAIN(tst_screen_plans)
#include "tst_screen_plans.moc"
