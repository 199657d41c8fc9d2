// The sale status report over two fiscal years on the engine under test:
// the final sale contracts of the period with what was collected and
// performed on each in both years, the remainder red when negative, the
// treasury documents of the current contract, and the drill buttons under
// their rights.
#include <QHeaderView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/pdf_text.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

void invoice(connection& c, qint64 serial, int kind, const QString& person, const QString& number, qint64 amount,
             const test::row_values& more = {})
{
    test::contract_invoice(c, serial, kind, person, number, QStringLiteral("P1"), 1, amount, more);
}

} // namespace

class tst_contract_status_report : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;
    test::report_drills opened_;

    void grant(const QStringList& keys)
    {
        rights_result r;
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }

    std::unique_ptr<kit::report_screen> open(kit::report_decl& decl) { return years_.report(decl); }

    static QString shown(kit::data_grid* grid, int row, const QString& field) { return test::grid_text(grid, row, field); }

private slots:
    void initTestCase()
    {
        years_.open();
        connection& a = *years_.older;
        connection& b = *years_.current;
        test::party_rows::person(b, 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}, {"no_person", 1}});
        test::party_rows::person(b, 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{"no_person", 2}});
        test::contract_row(b, 1, QStringLiteral("C-1"), QStringLiteral("فروش"), QStringLiteral("10"), 1000000, QStringLiteral("1403/01/05"));
        test::contract_row(b, 2, QStringLiteral("C-2"), QStringLiteral("فروش"), QStringLiteral("11"), 100000, QStringLiteral("1403/02/01"));
        test::contract_row(b, 3, QStringLiteral("C-3"), QStringLiteral("خريد"), QStringLiteral("10"), 5, QStringLiteral("1403/02/02"));
        test::contract_row(b, 4, QStringLiteral("C-4"), QStringLiteral("فروش"), QStringLiteral("10"), 7, QStringLiteral("1403/03/01"),
                           {{"final", QStringLiteral("0")}});
        using test::treasury_rows::document;
        // The documents' account, in both years (a document is listed only with its account).
        test::treasury_rows::bank(a, 1, 1, QStringLiteral("ملت"));
        test::treasury_rows::bank(b, 1, 1, QStringLiteral("ملت"));
        // C-1: 400,000 collected in the older year, 700,000 in this one; a
        // void collected row and an uncollected cheque are listed, not summed.
        document(a, 1, 1, 1, {{"gharar", "C-1"}, {"person", "10"}, {"bank", 1}, {"money_res", 400000}, {"vosol", 1}, {"final", "1"}});
        document(b, 1, 3, 1, {{"gharar", "C-1"}, {"person", "10"}, {"bank", 1}, {"money_res", 700000}, {"vosol", 1}, {"final", "1"},
                              {"situation", 3}});
        document(b, 1, 1, 2, {{"gharar", "C-1"}, {"person", "10"}, {"bank", 1}, {"money_res", 9}, {"vosol", 1}, {"final", "1"}, {"batel", 1}});
        document(b, 1, 3, 3, {{"gharar", "C-1"}, {"person", "10"}, {"bank", 1}, {"money_res", 50000}, {"vosol", 0}, {"final", "1"},
                              {"situation", 2}});
        // Performed on C-1: 300,000 in the older year; another party's
        // invoice, a pass-through one, a void one and a purchase do not count.
        invoice(a, 1, 1, QStringLiteral("10"), QStringLiteral("C-1"), 300000);
        invoice(b, 2, 1, QStringLiteral("99"), QStringLiteral("C-1"), 1);
        invoice(b, 3, 1, QStringLiteral("10"), QStringLiteral("C-1"), 2, {{"by_pass", 1}});
        invoice(b, 4, 1, QStringLiteral("10"), QStringLiteral("C-1"), 4, {{"batel", 1}});
        invoice(b, 5, 2, QStringLiteral("10"), QStringLiteral("C-1"), 16);
        invoice(b, 7, 2, QStringLiteral("10"), QStringLiteral("C-3"), 8);
        // C-2 performed beyond its money: a negative remainder.
        invoice(b, 6, 1, QStringLiteral("11"), QStringLiteral("C-2"), 250000);
    }

    void init()
    {
        session_.start(years_.current);
        opened_.record();
    }

    void cleanup() { session_.stop(); }

    // The golden figures of the two sale contracts, summed over both years.
    void figures_over_two_years()
    {
        kit::report_decl decl = contracts::sale_status_report();
        auto screen = open(decl);
        QCOMPARE(screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1403/01/05"));
        QCOMPARE(screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/03/01"));
        kit::data_grid* grid = screen->grid();
        QCOMPARE(grid->row_count(), 2);
        QCOMPARE(shown(grid, 0, "number"), QStringLiteral("C-1"));
        QCOMPARE(shown(grid, 0, "person_name"), QStringLiteral("احمدي علي"));
        QCOMPARE(shown(grid, 0, "money_res"), QStringLiteral("1,100,000"));
        QCOMPARE(shown(grid, 0, "money_tahod"), QStringLiteral("300,000"));
        QCOMPARE(shown(grid, 0, "mandeh"), QStringLiteral("700,000"));
        QVERIFY(!grid->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        QCOMPARE(shown(grid, 1, "number"), QStringLiteral("C-2"));
        QCOMPARE(shown(grid, 1, "money_res"), QString());
        QCOMPARE(shown(grid, 1, "mandeh"), QStringLiteral("-150,000"));
        QCOMPARE(grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(!screen->partial());

        // The treasury documents of C-1 from both years, the void one left out.
        kit::data_grid* docs = screen->detail_grid(QStringLiteral("SSDBGrid5"));
        QCOMPARE(docs->row_count(), 3);
        QCOMPARE(shown(docs, 0, "year"), years_.older_year);
        QCOMPARE(shown(docs, 1, "money_res"), QStringLiteral("700,000"));
        QCOMPARE(shown(docs, 1, "situation"), QStringLiteral("وصول شده"));
        QCOMPARE(shown(docs, 2, "situation"), QStringLiteral("در جريان وصول"));

        // The next row's documents replace them.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(docs->row_count(), 0);
    }

    // A year whose database lacks the documents' tables is named once,
    // left out, and the run is partial; the other years still sum.
    void a_year_without_tables_is_reported_and_skipped()
    {
        const QString bare = test::private_year(years_.server, true);
        kit::report_decl decl = contracts::sale_status_report();
        decl.year_list = [this, bare](login_state&) { return QStringList{years_.older_year, bare, years_.current_year}; };
        kit::report_screen screen(decl, current_login());
        QVERIFY(screen.partial());
        QCOMPARE(screen.years().failed(), QStringList{bare});
        QCOMPARE(session_.dialogues.shown.size(), 1);
        QVERIFY(session_.dialogues.shown.first().contains(bare));
        QCOMPARE(shown(screen.grid(), 0, "money_res"), QStringLiteral("1,100,000"));

        // The totals, summed on workers of their own a contract at a time,
        // leave it out as well, and name it once.
        kit::data_grid* grid = screen.grid();
        qint64 listed = 0;
        for (int r = 0; r < grid->row_count(); ++r)
            listed += grid->model()->index(r, grid->column_of_field(QStringLiteral("money_res"))).data(Qt::EditRole).toLongLong();
        QVERIFY(grid->row_count() > 1);
        screen.years().start_run();
        const QVariantMap totals = kit::report_totals(screen.rows()->query(), 1, decl.figures, decl.derived,
                                                      {QStringLiteral("money_res")}, screen.years(), 1);
        QCOMPARE(totals.value(QStringLiteral("money_res")).toLongLong(), listed);
        QCOMPARE(screen.years().failed(), QStringList{bare});
    }

    // A click on the only row fills its details again.
    void one_row_click()
    {
        kit::report_decl decl = contracts::sale_status_report();
        auto screen = open(decl);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/01/05"));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->grid()->row_count(), 1);
        auto* docs = qobject_cast<kit::report_memory_rows*>(
            static_cast<kit::report_shown_rows*>(screen->detail_grid(QStringLiteral("SSDBGrid5"))->source())->sourceModel());
        QVERIFY(docs);
        docs->set_rows({});
        emit screen->grid()->clicked(screen->grid()->model()->index(0, 0));
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid5"))->row_count(), 3);
    }

    // A period finding nothing empties the grid and the details.
    void nothing_found()
    {
        kit::report_decl decl = contracts::sale_status_report();
        auto screen = open(decl);
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/12/29"));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->grid()->row_count(), 0);
        QCOMPARE(screen->detail_grid(QStringLiteral("SSDBGrid5"))->row_count(), 0);
    }

    // The contract and the party open only under their rights; a legal
    // party opens the legal-person screen.
    void drill_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("contract");
        QTest::addColumn<QString>("party_form");
        QTest::newRow("no right") << QStringList{} << 0 << QVariant() << QString();
        QTest::newRow("natural") << QStringList{"menu_gharar_sanad", "menu_file_real"} << 0 << QVariant(1) << "FILE_real";
        QTest::newRow("legal without its right") << QStringList{"menu_gharar_sanad", "menu_file_real"} << 1 << QVariant(2)
                                                 << QString();
        QTest::newRow("legal") << QStringList{"menu_file_unreal"} << 1 << QVariant() << "FILE_unreal";
    }

    void drill()
    {
        QFETCH(QStringList, rights);
        QFETCH(int, row);
        QFETCH(QVariant, contract);
        QFETCH(QString, party_form);
        grant(rights);
        kit::report_decl decl = contracts::sale_status_report();
        auto screen = open(decl);
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(row, 0));
        opened_.party_form.clear();
        screen->open_row_form();
        screen->open_party();
        QCOMPARE(opened_.contract.isValid() ? QVariant(opened_.contract.toInt()) : QVariant(), contract);
        QCOMPARE(opened_.party_form, party_form);
    }

    // The contract grid prints its rows with the remainder signed, the
    // period echoed and the running totals; the treasury grid echoes the
    // selected contract and prints the states' texts; an empty grid prints
    // nothing.
    void prints()
    {
        kit::report_decl decl = contracts::sale_status_report();
        auto screen = open(decl);
        QCOMPARE(decl.prints.size(), size_t(4));
        QCOMPARE(decl.prints[0].form, QStringLiteral("gharar_SALE_situation_rep"));
        report_context context;
        QTemporaryDir dir;
        std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, decl.prints[0]));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("main.pdf")));
        QVERIFY2(text.contains(QStringLiteral("1403/01/05")) && text.contains(QStringLiteral("1403/03/01")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("-150,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("550,000")), qPrintable(text));     // the remainders' total
        QVERIFY2(text.contains(QStringLiteral("1,100,000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1,100,000")), qPrintable(text));

        // The header echoes the contract by field after the columns moved.
        screen->grid()->horizontalHeader()->moveSection(1, 5);
        const kit::report_print_header echo = kit::report_print_header_of(*screen, decl.prints[1]);
        QCOMPARE(echo.first, QStringLiteral("C-1"));
        QCOMPARE(echo.second, QStringLiteral("احمدي علي"));
        shown.reset(kit::show_report_print(*screen, context, decl.prints[1]));
        preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("docs.pdf")));
        QVERIFY2(text.contains(QStringLiteral("C-1")) && text.contains(QStringLiteral("700,000")), qPrintable(text));

        screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 0));
        QVERIFY(!kit::show_report_print(*screen, context, decl.prints[1]));
    }

    // The purchase screen lists the purchase contract only.
    void purchase_screen()
    {
        kit::report_decl decl = contracts::purchase_status_report();
        auto screen = open(decl);
        QCOMPARE(screen->grid()->row_count(), 1);
        QCOMPARE(shown(screen->grid(), 0, "number"), QStringLiteral("C-3"));
        QCOMPARE(shown(screen->grid(), 0, "money_tahod"), QStringLiteral("8"));
    }
};

KAVON_DB_TEST_MAIN(tst_contract_status_report)
#include "tst_contract_status_report.moc"
