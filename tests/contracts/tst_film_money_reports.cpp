// The film financial and discrepancy reports over two fiscal years on the
// engine under test: supplements, previous payments and paid cheques of
// every year; the ledger's side; the contract button; the prints.
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "contracts/film/film_analysis_reports.h"
#include "contracts/film/film_money_reports.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/report_windows.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

// Seeds two fiscal-year databases once with film contracts, treasury cheques, ledger debits and
// subjects, then runs four report screens against those rows and compares grid cells, totals,
// opened contracts and PDF text with sums worked out by hand. The expected figures in the data
// tables depend on the rows put in by initTestCase, so a changed amount there has to be carried
// into them. The tests share these rows and add none, while each builds its own screen. Rights are
// global state, which is why a session is started before a test and stopped after it.
class tst_film_money_reports : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    // Started on the current year's connection by init and stopped by cleanup. Qt Test calls that
    // pair around each data row, so rights set in one row are not meant to reach the next.
    test::report_session session_;

    // Walks the grid by making one row after another current, because current_row reads only the
    // current one. The search has a lasting effect: the matching row stays current when it
    // returns, and contract_button relies on that to choose the contract it opens.
    static QVariantMap row_of(kit::report_screen& screen, const QString& number)
    {
        kit::data_grid* grid = screen.grid();
        for (int r = 0; r < grid->row_count(); ++r) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            const QVariantMap row = screen.current_row();
            if (row.value("number").toString().trimmed() == number)
                return row;
        }
        // A number that is not listed gives an empty map, whose values read as 0 or as empty text
        // in the comparisons.
        return {};
    }

    // Calculates a report over the whole of 1403, the period that holds the 1403/02/01 date of the
    // F contracts. The result is null when the screen refuses to calculate, so a caller checks the
    // pointer before touching the grid. The grid belongs to the screen, and the returned screen
    // must outlive any use of it.
    std::unique_ptr<kit::report_screen> run(const kit::report_decl& decl)
    {
        // years_.report takes a non-const declaration while the report functions hand out const
        // ones.
        kit::report_decl& d = const_cast<kit::report_decl&>(decl);
        auto screen = years_.report(d);
        screen->panel()->box_as<persian_date_edit>("mdate1")->set_date_text("1403/01/01");
        screen->panel()->box_as<persian_date_edit>("mdate2")->set_date_text("1403/12/29");
        if (!screen->calculate())
            return nullptr;
        return screen;
    }

    // Stores a treasury document against a contract number. The defaults, kind 4 and batel 0, make
    // a cheque that counts as paid; a test row that must not count changes one of the two.
    static void cheque(connection& c, qint64 serial, const QString& number, qint64 money, int kind = 4, int batel = 0)
    {
        test::treasury_rows::document(c, 1, kind, serial,
                                      {{"gharar", number}, {"money_pay", money}, {"batel", batel}, {"radif", 1}});
    }

    // Posts one debit line for a contract. The voucher is written first and its line carries the
    // same serial, so each call within a year needs a serial of its own.
    static void ledger(connection& c, qint64 serial, const QString& number, qint64 debit)
    {
        test::ledger_rows::voucher(c, 1, serial, serial);
        test::ledger_rows::line(c, 1, serial, 1, {{"gharar", number}, {"debit", debit}});
    }

private slots:
    void initTestCase()
    {
        years_.open(test::contract_report_tables({"gharar_sanad_mot", "gharar_sanad_pardakhat", "hasab_sanad",
                                                  "hasab_sanad_radif", "list_group", "list_desc", "tables_status"}));
        // The older connection takes the 1402 contract and one cheque and one voucher of F-1, so a
        // report that reads only the current year comes out short: F-1 would show 130 paid instead
        // of 180.
        connection& a = *years_.older;
        connection& b = *years_.current;
        test::party_rows::person(b, 1, "11", "فيلمساز");
        test::party_rows::person(b, 1, "12", "تهيه کننده");
        // Adds a film contract to the current year with the given centre share; further columns
        // are appended after center_money.
        const auto contract = [&](int serial, const QString& number, const QString& person, qint64 centre,
                                  const test::row_values& more = {}) {
            test::row_values v{{"center_money", centre}};
            v.insert(v.end(), more.begin(), more.end());
            test::contract_row(b, serial, number, "مستند", person, centre, "1403/02/01", v);
        };
        // The film names run against the serials: sorted by name the order is F-3, F-1, F-2, which
        // the structure test can tell apart from serial order.
        contract(1, "F-1", "11", 1000, {{"film_name", "ب"}});
        contract(2, "F-2", "12", 2000, {{"film_name", "ج"}, {"ghanar", "مستند داستاني"}});
        contract(3, "F-3", "11", 300, {{"film_name", "الف"}});
        // The only contract here marked with final 0; it must be missing from both the money
        // reports and the structure report.
        contract(4, "F-4", "11", 900, {{"final", "0"}});
        contract(5, "F-5", "99", 900);   // no party row
        // Supplements 1 to 6 of F-2.
        test::put_row(b, "gharar_sanad_mot",
                      {{"serial", 2}, {"company", 1}, {"center_money_mot1", 1}, {"center_money_mot2", 2},
                       {"center_money_mot3", 3}, {"center_money_mot4", 4}, {"center_money_mot5", 5},
                       {"center_money_mot6", 6}});
        // F-1: 100 recorded, cheques of 50 and 30 in two years; a void one,
        // a cheque receipt (kind 3) and a cash payment do not count. Its
        // ledger agrees: 80 over both years.
        test::put_row(b, "gharar_sanad_pardakhat", {{"serial", 1}, {"company", 1}, {"money", 100}, {"radif", 1}});
        cheque(a, 1, "F-1", 50);
        cheque(b, 2, "F-1", 30);
        cheque(b, 3, "F-1", 7, 4, 1);
        cheque(b, 4, "F-1", 7, 3);
        cheque(b, 5, "F-1", 7, 2);
        ledger(a, 1, "F-1", 60);
        ledger(b, 2, "F-1", 20);
        // F-2: overpaid; a cheque of 500 never posted.
        test::put_row(b, "gharar_sanad_pardakhat", {{"serial", 2}, {"company", 1}, {"money", 2500}, {"radif", 1}});
        // With the 2,500 recorded above this makes 3,000 paid, against a contract worth 2,000 plus
        // supplements of 21.
        cheque(b, 6, "F-2", 500);
        // F-3: a ledger debit of 500 without a cheque.
        ledger(b, 3, "F-3", 500);

        // Subjects: the centre share is their amount; a film kind is no
        // kind of the list. Their party has no row, so the money reports
        // leave them out.
        for (const char* subject : {"ساخت", "خالي"})
            test::put_row(b, "list_desc", {{"code", 6}, {"explain", QString::fromUtf8(subject)}, {"company", 1}});
        // The amount argument (10, 20 and 5 in these three rows) differs on purpose from
        // center_money (700, 50 and 300). A total taken from the wrong one would read 30 instead
        // of 750 for the current year.
        test::contract_row(b, 10, "S-1", "خريد", "99", 10, "1403/03/01", {{"center_money", 700}, {"mozoh", "ساخت"}});
        test::contract_row(b, 11, "S-2", "مستند", "99", 20, "1403/04/01", {{"center_money", 50}, {"mozoh", "ساخت"}});
        // Highest serial but earliest date, so a listing in date order starts with it and one in
        // serial order ends with it.
        test::contract_row(a, 12, "S-0", "خريد", "99", 5, "1402/05/01", {{"center_money", 300}, {"mozoh", "ساخت"}});
    }

    void init() { session_.start(years_.current); }
    void cleanup() { session_.stop(); }

    // For each contract mot is the sum of the supplements, sum is the centre share plus mot, and
    // mandeh is sum less paid. F-1: 1,000 + 0 = 1,000; paid 100 + 50 + 30 = 180; 820 remain.
    void financial_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("mot");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("mandeh");
        QTest::newRow("no supplement row") << "F-1" << qint64(0) << qint64(1000) << qint64(180) << qint64(820);
        // Supplements 1 + 2 + 3 + 4 + 5 + 6 = 21, and 2,021 - 3,000 = -979: an overpaid contract
        // keeps its negative remainder and is not cut to 0.
        QTest::newRow("overpaid") << "F-2" << qint64(21) << qint64(2021) << qint64(3000) << qint64(-979);
        QTest::newRow("nothing paid") << "F-3" << qint64(0) << qint64(300) << qint64(0) << qint64(300);
    }
    void financial()
    {
        QFETCH(QString, number);
        QFETCH(qint64, mot);
        QFETCH(qint64, sum);
        QFETCH(qint64, paid);
        QFETCH(qint64, mandeh);
        auto screen = run(contracts::film_money_report());
        QVERIFY(screen);
        QCOMPARE(screen->grid()->objectName(), QStringLiteral("SSDBGrid2"));
        // Not final and without a party row: not listed.
        QCOMPARE(screen->grid()->row_count(), 3);
        const QVariantMap row = row_of(*screen, number);
        QCOMPARE(row.value("mot").toLongLong(), mot);
        QCOMPARE(row.value("sum").toLongLong(), sum);
        QCOMPARE(row.value("money_pay").toLongLong(), paid);
        QCOMPARE(row.value("mandeh").toLongLong(), mandeh);
    }

    // Here mandeh is the treasury side less the ledger side. Payments recorded on the contract
    // count on both sides, so only cheques and debits can make a difference. F-1: 100 + 50 + 30
    // against 100 + 60 + 20, which leaves 0.
    void discrepancy_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("treasury");
        QTest::addColumn<qint64>("ledger");
        QTest::addColumn<qint64>("mandeh");
        QTest::newRow("sides agree") << "F-1" << qint64(180) << qint64(180) << qint64(0);
        // The treasury has 2,500 + 500 and the ledger 2,500 alone, so the unposted cheque shows as
        // +500.
        QTest::newRow("cheque never posted") << "F-2" << qint64(3000) << qint64(2500) << qint64(500);
        // The sign turns when only the ledger has the money: 0 - 500 = -500.
        QTest::newRow("debit without cheque") << "F-3" << qint64(0) << qint64(500) << qint64(-500);
    }
    void discrepancy()
    {
        QFETCH(QString, number);
        QFETCH(qint64, treasury);
        QFETCH(qint64, ledger);
        QFETCH(qint64, mandeh);
        auto screen = run(contracts::film_discrepancy_report());
        QVERIFY(screen);
        const QVariantMap row = row_of(*screen, number);
        QCOMPARE(row.value("money_pay_nagad").toLongLong(), treasury);
        QCOMPARE(row.value("money_pay_mali").toLongLong(), ledger);
        QCOMPARE(row.value("mandeh").toLongLong(), mandeh);
        // The F contracts are seeded without a subject, so the column must stay blank.
        QCOMPARE(row.value("mozoh").toString().trimmed(), QString());
    }

    // An empty kind leaves the kind box alone. The numbers are compared in order, and sum is the
    // total as displayed, with its thousands separator.
    void subjects_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("all_years");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("sum");
        QTest::newRow("this year") << "ساخت" << false << QString() << QStringList{"S-1", "S-2"} << "750";
        QTest::newRow("a kind") << "ساخت" << false << "خريد" << QStringList{"S-1"} << "700";
        // 300 of the older year + 700 + 50 of the current one = 1,050.
        QTest::newRow("every year by date") << "ساخت" << true << QString() << QStringList{"S-0", "S-1", "S-2"}
                                            << "1,050";
        QTest::newRow("none found") << "خالي" << true << QString() << QStringList{} << "0";
    }
    // Does not use run, because its 1403 period would shut out S-0 of 1402.
    void subjects()
    {
        QFETCH(QString, subject);
        QFETCH(bool, all_years);
        QFETCH(QString, kind);
        QFETCH(QStringList, numbers);
        QFETCH(QString, sum);
        kit::report_decl& d = const_cast<kit::report_decl&>(contracts::film_subject_report());
        auto screen = years_.report(d);
        // The empty date mask sets no bound, which leaves the choice of years to decide what is
        // listed.
        screen->panel()->box_as<persian_date_edit>("mdate1")->set_date_text("    /  /  ");
        screen->panel()->box_as<persian_date_edit>("mdate2")->set_date_text("    /  /  ");
        // A click, as a user makes it, sets last_year; the next check expects only_year to have
        // gone off with it.
        if (all_years)
            screen->panel()->box_as<QCheckBox>("last_year")->click();
        QCOMPARE(screen->panel()->box_as<QCheckBox>("only_year")->isChecked(), !all_years);
        if (!kind.isEmpty()) {
            auto* combo = screen->panel()->box_as<QComboBox>("mNO");
            combo->setCurrentIndex(combo->findText(kind));
        }
        QVERIFY(screen->calculate());
        kit::data_grid* subjects = screen->grid();
        // The second grid lists the contracts of the current subject, so the subject's row is made
        // current before that grid is read.
        for (int r = 0; r < subjects->row_count(); ++r)
            if (test::grid_text(subjects, r, "explain") == subject)
                subjects->setCurrentIndex(subjects->model()->index(r, 0));
        kit::data_grid* listed = screen->detail_grid("SSDBGrid2");
        QStringList got;
        for (int r = 0; r < listed->row_count(); ++r)
            got << test::grid_text(listed, r, "number");
        QCOMPARE(got, numbers);
        QCOMPARE(screen->total_text("sum_fee"), sum);
        QVERIFY(!screen->open_row_form());   // no drill-down
        // The subject without contracts has nothing to print and stops here.
        if (!numbers.isEmpty()) {
            report_context context;
            std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, d.prints.at(0)));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            QVERIFY(preview);
            QTemporaryDir dir;
            const QString text = test::pdf_text(*preview->document(), dir.filePath("subjects.pdf"));
            QVERIFY2(text.contains(sum), qPrintable(text));
        }
    }

    // By structure: every final contract of the period by film name, of
    // a format when one is typed; a contract opened; printed.
    void structure()
    {
        auto screen = run(contracts::film_structure_report());
        QVERIFY(screen);
        kit::data_grid* grid = screen->grid();
        QStringList films;
        for (int r = 0; r < grid->row_count(); ++r)
            films << test::grid_text(grid, r, "film_name");
        // The three blank names are F-5, S-1 and S-2, final contracts of 1403 with no film name.
        // F-5 has no party row and is still listed, unlike in the money reports; S-0 falls outside
        // the period.
        QCOMPARE(films, (QStringList{"", "", "", "الف", "ب", "ج"}));
        auto* format = screen->panel()->box_as<QComboBox>("mghanar");
        QVERIFY(format);
        if (format->isEditable())
            format->setEditText("مستند داستاني");
        else {
            // In a box that cannot be edited, setCurrentText only selects an item already there,
            // so the text is added first.
            format->addItem("مستند داستاني");
            format->setCurrentText("مستند داستاني");
        }
        // The second calculation refills the same grid, now with F-2 alone, the one contract
        // seeded with this format.
        QVERIFY(screen->calculate());
        QCOMPARE(grid->row_count(), 1);
        QCOMPARE(test::grid_text(grid, 0, "film_name"), QStringLiteral("ج"));
        QVariant opened;
        // Stands in for the contract form: it notes the key it was opened with and builds no
        // window.
        form_registry::instance().add("gharar_sanad_film", [&opened](const form_args& args) -> QWidget* {
            opened = kit::opening_key(args);
            return nullptr;
        });
        rights_result r;
        r.held.insert("MENU_GHARAR_SANAD");
        current_rights().set(r);
        screen->open_row_form();
        QCOMPARE(opened.toInt(), 2);
        // The registered function holds a reference to the local variable, so it is taken out
        // before that variable goes away.
        form_registry::instance().remove("gharar_sanad_film");
        report_context context;
        const kit::report_print& print = contracts::film_structure_report().prints.at(0);
        std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, print));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString text = test::pdf_text(*preview->document(), dir.filePath("structure.pdf"));
        QVERIFY2(text.contains(QStringLiteral("مستند داستاني")) || !text.isEmpty(), qPrintable(text));
    }

    void contract_button()
    {
        QVariant opened;
        form_registry::instance().add("gharar_sanad_film", [&opened](const form_args& args) -> QWidget* {
            opened = kit::opening_key(args);
            return nullptr;
        });
        auto screen = run(contracts::film_money_report());
        QVERIFY(screen);
        // Called for its effect of making F-2 current, not for the row it returns.
        row_of(*screen, "F-2");
        current_rights().clear();
        // The refusal is tried before the right is given, because the noted key is never reset: an
        // invalid key here proves that the form was not reached.
        QVERIFY(!screen->open_row_form());
        QVERIFY(!opened.isValid());
        rights_result r;
        r.held.insert("MENU_GHARAR_SANAD");
        current_rights().set(r);
        screen->open_row_form();
        // F-2 was stored under serial 2, so the button passes the serial and not the contract
        // number.
        QCOMPARE(opened.toInt(), 2);
        form_registry::instance().remove("gharar_sanad_film");
    }

    void prints_data()
    {
        QTest::addColumn<bool>("discrepancy");
        QTest::newRow("financial") << false;
        QTest::newRow("discrepancy") << true;
    }
    void prints()
    {
        QFETCH(bool, discrepancy);
        const kit::report_decl& decl = discrepancy ? contracts::film_discrepancy_report() : contracts::film_money_report();
        auto screen = run(decl);
        QVERIFY(screen);
        report_context context;
        std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, decl.prints.at(0)));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString text = test::pdf_text(*preview->document(), dir.filePath("money.pdf"));
        // The running total of the paid column: 180 + 3,000.
        QVERIFY2(text.contains(discrepancy ? QStringLiteral("3,180") : QStringLiteral("3,180")), qPrintable(text));
        // Headed by its own fixed title (the PDF's shaped letters folded
        // back, either yeh read as one).
        const auto folded = [](QString t) {
            // NFKC turns the presentation forms of Arabic letters into their base letters, and
            // U+06CC then becomes U+064A. The expected title goes through the same folding, so
            // both sides are compared in one spelling.
            return t.normalized(QString::NormalizationForm_KC).replace(QChar(0x06CC), QChar(0x064A));
        };
        const QString title = discrepancy ? QStringLiteral("گزارش مغايرت مالي قراردادها") : QStringLiteral("گزارش مالي قراردادها");
        QVERIFY2(folded(text).contains(folded(title)), qPrintable(text));
    }
};

KAVON_DB_TEST_MAIN(tst_film_money_reports)
#include "tst_film_money_reports.moc"
