// The analyses of contracts by goods item and by subject over two fiscal
// years on the engine under test, and the comparison of subjects: the
// items and subjects listed, the final contracts of the current one in the
// current year or over every year by date, their totals, and the prints.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "contracts/reports/contract_analysis_reports.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const QString building = QStringLiteral("ساختمان");
const QString plant = QStringLiteral("تاسيسات");

void item(connection& c, const QString& number, const QString& name, const QString& tabag, const QString& band)
{
    test::put_row(c, QStringLiteral("stock_part"),
                  {{"number", number}, {"name", name}, {"unit", QStringLiteral("عدد")}, {"tabag", tabag}, {"band", band},
                   {"company", 1}});
}

void line(connection& c, int serial, const QString& part, qint64 fee)
{
    test::put_row(c, QStringLiteral("gharar_sanad_part"),
                  {{"serial", serial}, {"part", part}, {"quantity", 1}, {"fee", fee}, {"amount", fee}, {"company", 1}});
}

void contract(connection& c, int serial, const QString& number, const QString& kind, qint64 money, const QString& date,
              const QString& subject, const test::row_values& more = {})
{
    test::row_values values{{"mozoh", subject}};
    values.insert(values.end(), more.begin(), more.end());
    test::contract_row(c, serial, number, kind, QStringLiteral("10"), money, date, values);
}

} // namespace

class tst_contract_analysis_reports : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;
    test::report_drills opened_;

    std::unique_ptr<kit::report_screen> open(kit::report_decl& decl) { return years_.report(decl); }

    static QStringList column(kit::data_grid* grid, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < grid->row_count(); ++r)
            out << test::grid_text(grid, r, field);
        return out;
    }

    static void go_to(kit::data_grid* grid, const QString& field, const QString& text)
    {
        for (int r = 0; r < grid->row_count(); ++r)
            if (test::grid_text(grid, r, field) == text) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no row ") + text));
    }

    // A box set as the user would: a date, a tick clicked, a list entry.
    static void set_box(kit::report_screen& screen, const QString& box, const QString& value)
    {
        QWidget* w = screen.panel()->box(box);
        if (auto* date = qobject_cast<persian_date_edit*>(w))
            date->set_date_text(value);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            check->click();
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            combo->setCurrentIndex(combo->findText(value));
        else if (combo)
            combo->setEditText(value);
        else
            QFAIL(qPrintable(QStringLiteral("no box ") + box));
    }

    static void period(kit::report_screen& screen)
    {
        set_box(screen, QStringLiteral("mdate1"), QStringLiteral("1402/02/01"));
        set_box(screen, QStringLiteral("mdate2"), QStringLiteral("1403/12/29"));
    }

    static QString print_text(kit::report_screen& screen, const kit::report_print& print, const QString& file)
    {
        report_context context;
        std::unique_ptr<QWidget> shown(kit::show_report_print(screen, context, print));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        if (!preview)
            return QStringLiteral("<no print>");
        QTemporaryDir dir;
        return plain(test::pdf_text(*preview->document(), dir.filePath(file)));
    }

    // A Persian text as a reader compares it: the letters' shaped forms as
    // their letters, the two forms of yeh and of kaf as one.
    static QString plain(const QString& text)
    {
        return text.normalized(QString::NormalizationForm_KC)
            .replace(QChar(0x06CC), QChar(0x064A))
            .replace(QChar(0x06A9), QChar(0x0643));
    }

    static bool printed(const QString& text, const QString& part) { return text.contains(plain(part)); }

private slots:
    void initTestCase()
    {
        years_.open(test::contract_report_tables({QStringLiteral("list_desc"), QStringLiteral("list_group"),
                                                  QStringLiteral("tables_status")}));
        connection& older = *years_.older;
        connection& c = *years_.current;
        for (connection* y : {&older, &c}) {
            test::party_rows::person(*y, 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}});
            item(*y, QStringLiteral("P1"), QStringLiteral("پيچ"), QStringLiteral("T1"), QStringLiteral("B1"));
            item(*y, QStringLiteral("P2"), QStringLiteral("مهره"), QStringLiteral("T2"), QStringLiteral("B2"));
            item(*y, QStringLiteral("P3"), QStringLiteral("واشر"), QStringLiteral("T1"), QStringLiteral("B2"));
            item(*y, QStringLiteral("P4"), QStringLiteral("فنر"), QStringLiteral("T1"), QStringLiteral("B1"));
        }
        for (const auto& [code, radif, text] : {std::tuple{15, "1", "T1"}, {15, "2", "T2"}, {16, "1", "B1"}, {16, "2", "B2"}})
            test::put_row(c, QStringLiteral("list_group"),
                          {{"radif", radif}, {"explain", text}, {"code", code}, {"company", 1}, {"number", radif}});
        for (const QString& subject : {building, plant, QStringLiteral("بدون قرارداد")})
            test::put_row(c, QStringLiteral("list_desc"), {{"code", 6}, {"explain", subject}, {"company", 1}, {"radif", 0}});

        // This year: C-1 carries P1 on two lines; C-2 is a finished
        // purchase; C-3 is not final (P3 only there); C-4 of the kind
        // "متفرقه" has no goods; C-5 has no subject; C-0 was carried over
        // from the older year, where it stands too.
        contract(c, 1, QStringLiteral("C-1"), QStringLiteral("فروش"), 1000000, QStringLiteral("1403/02/01"), building);
        contract(c, 2, QStringLiteral("C-2"), QStringLiteral("خريد"), 500000, QStringLiteral("1403/01/15"), plant,
                 {{"situation", QStringLiteral("پايان يافته")}});
        contract(c, 3, QStringLiteral("C-3"), QStringLiteral("فروش"), 9, QStringLiteral("1403/03/01"), building, {{"final", "0"}});
        contract(c, 4, QStringLiteral("C-4"), QStringLiteral("متفرقه"), 70, QStringLiteral("1403/03/05"), building);
        // C-5's party is not registered.
        test::contract_row(c, 5, QStringLiteral("C-5"), QStringLiteral("فروش"), QStringLiteral("77"), 40,
                           QStringLiteral("1403/04/01"), {{"mozoh", QString()}});
        contract(c, 6, QStringLiteral("C-0"), QStringLiteral("فروش"), 800000, QStringLiteral("1402/11/01"), building);
        contract(c, 7, QStringLiteral("C-7"), QStringLiteral("خريد"), 11, QStringLiteral("1403/05/01"), QStringLiteral("قديمي"));
        line(c, 1, QStringLiteral("P1"), 300);
        line(c, 1, QStringLiteral("P1"), 200);
        line(c, 1, QStringLiteral("P2"), 50);
        line(c, 2, QStringLiteral("P1"), 100);
        line(c, 3, QStringLiteral("P3"), 7);
        line(c, 3, QStringLiteral("P1"), 9);
        line(c, 5, QStringLiteral("P2"), 5);
        line(c, 6, QStringLiteral("P1"), 400);
        // The older year: C-0 itself, O-2 in the period, O-3 before it.
        contract(older, 1, QStringLiteral("C-0"), QStringLiteral("فروش"), 800000, QStringLiteral("1402/11/01"), building);
        contract(older, 2, QStringLiteral("O-2"), QStringLiteral("فروش"), 3000, QStringLiteral("1402/05/01"), building);
        contract(older, 3, QStringLiteral("O-3"), QStringLiteral("فروش"), 5, QStringLiteral("1402/01/01"), building);
        line(older, 1, QStringLiteral("P1"), 400);
        line(older, 2, QStringLiteral("P1"), 1000);
        line(older, 3, QStringLiteral("P1"), 8);
    }

    void init() { session_.start(years_.current); }

    void cleanup() { session_.stop(); }

    // The items of this year's contract lines, final or not, narrowed by
    // class and group; an item on no line is not listed. The opening ticks
    // "فقط سال جاري" alone.
    void items_listed_data()
    {
        QTest::addColumn<QString>("tabag");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("every item on a line") << QString() << QString() << QStringList{"P1", "P2", "P3"};
        QTest::newRow("class") << "T1" << QString() << QStringList{"P1", "P3"};
        QTest::newRow("group") << QString() << "B2" << QStringList{"P2", "P3"};
        QTest::newRow("class and group") << "T1" << "B1" << QStringList{"P1"};
    }

    void items_listed()
    {
        QFETCH(QString, tabag);
        QFETCH(QString, band);
        QFETCH(QStringList, items);
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        QVERIFY(screen->panel()->box_as<QCheckBox>(QStringLiteral("only_year"))->isChecked());
        QVERIFY(!screen->panel()->box_as<QCheckBox>(QStringLiteral("last_year"))->isChecked());
        set_box(*screen, QStringLiteral("mtabag"), tabag);
        set_box(*screen, QStringLiteral("mgroup"), band);
        QVERIFY(screen->calculate());
        QCOMPARE(column(screen->grid(), QStringLiteral("number")), items);
        QVERIFY2(session_.dialogues.shown.isEmpty(), qPrintable(session_.dialogues.shown.join('\n')));
    }

    // A class typed that is not in the list is refused and nothing runs.
    void unlisted_class_refused()
    {
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        set_box(*screen, QStringLiteral("mtabag"), QStringLiteral("T9"));
        QVERIFY(!screen->calculate());
        QCOMPARE(session_.dialogues.shown.size(), 1);
        QCOMPARE(column(screen->grid(), QStringLiteral("number")), (QStringList{"P1", "P2", "P3"}));
    }

    // An item's final contracts in the period, from this year or from
    // every year by date (the carried contract twice), with the total of
    // the lines' prices; an item of non-final contracts only, none and 0.
    void item_analysis_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("all_years");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("fees");
        QTest::addColumn<QString>("sum");
        QTest::newRow("this year, two lines of one contract")
            << "P1" << false << QString() << QString() << QStringList{"C-1", "C-1", "C-2", "C-0"}
            << QStringList{"200", "300", "100", "400"} << "1,000";
        QTest::newRow("every year by date") << "P1" << true << QString() << QString()
                                            << QStringList{"O-2", "C-0", "C-0", "C-2", "C-1", "C-1"}
                                            << QStringList{"1,000", "400", "400", "100", "200", "300"} << "2,400";
        QTest::newRow("a kind") << "P1" << false << QStringLiteral("خريد") << QString() << QStringList{"C-2"}
                                << QStringList{"100"} << "100";
        QTest::newRow("a situation") << "P1" << true << QString() << QStringLiteral("پايان يافته") << QStringList{"C-2"}
                                     << QStringList{"100"} << "100";
        QTest::newRow("only in a contract not final") << "P3" << true << QString() << QString() << QStringList{}
                                                      << QStringList{} << "0";
    }

    void item_analysis()
    {
        QFETCH(QString, part);
        QFETCH(bool, all_years);
        QFETCH(QString, kind);
        QFETCH(QString, situation);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, fees);
        QFETCH(QString, sum);
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        if (all_years)
            set_box(*screen, QStringLiteral("last_year"), {});
        QCOMPARE(screen->panel()->box_as<QCheckBox>(QStringLiteral("only_year"))->isChecked(), !all_years);
        set_box(*screen, QStringLiteral("mNO"), kind);
        set_box(*screen, QStringLiteral("msituation"), situation);
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("number"), part);
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column(contracts, QStringLiteral("number")), numbers);
        QCOMPARE(column(contracts, QStringLiteral("fee")), fees);
        QCOMPARE(screen->total_text(QStringLiteral("sum_fee")), sum);
    }

    // Each line names its contract's party; a contract whose party is not
    // registered is still listed, its party blank.
    void item_analysis_names_the_party()
    {
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("number"), QStringLiteral("P2"));
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column(contracts, QStringLiteral("number")), (QStringList{"C-1", "C-5"}));
        QCOMPARE(column(contracts, QStringLiteral("person_name")), (QStringList{QStringLiteral("احمدي علي"), QString()}));
    }

    // A listed year that cannot be read, whether read beside the others or
    // last, is named and left out; the other years' contracts still come,
    // by date.
    void item_analysis_skips_an_unread_year_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("read beside the others") << 0;
        QTest::newRow("read last") << 2;
    }

    void item_analysis_skips_an_unread_year()
    {
        QFETCH(int, at);
        const QString bare = test::private_year(years_.server, true);
        QStringList listed = years_.years();
        listed.insert(at, bare);
        kit::report_decl decl = contracts::goods_analysis_report();
        decl.year_list = [listed](login_state&) { return listed; };
        kit::report_screen screen(decl, current_login());
        period(screen);
        set_box(screen, QStringLiteral("last_year"), {});
        QVERIFY(screen.calculate());
        go_to(screen.grid(), QStringLiteral("number"), QStringLiteral("P1"));
        QCOMPARE(column(screen.detail_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("number")),
                 (QStringList{"O-2", "C-0", "C-0", "C-2", "C-1", "C-1"}));
        QCOMPARE(screen.years().failed(), QStringList{bare});
        QVERIFY(screen.partial());
    }

    // Contracts of one year and date come by serial, however the year's
    // contracts are read (on a server, spans of its serials at once); a
    // contract's lines by price.
    void same_date_by_serial_data()
    {
        QTest::addColumn<bool>("all_years");
        QTest::newRow("this year") << false;
        QTest::newRow("every year") << true;
    }

    void same_date_by_serial()
    {
        QFETCH(bool, all_years);
        connection& c = *years_.current;
        const auto removed = qScopeGuard([&] {
            c.exec(QStringLiteral("DELETE FROM gharar_sanad_part WHERE company = 1 AND part = 'P4'"));
            c.exec(QStringLiteral("DELETE FROM gharar_sanad WHERE company = 1 AND serial IN (21, 22, 24)"));
        });
        // Stored out of their order.
        contract(c, 24, QStringLiteral("D-24"), QStringLiteral("فروش"), 1, QStringLiteral("1403/06/01"), building);
        contract(c, 22, QStringLiteral("D-22"), QStringLiteral("فروش"), 1, QStringLiteral("1403/06/01"), building);
        contract(c, 21, QStringLiteral("D-21"), QStringLiteral("فروش"), 1, QStringLiteral("1403/06/01"), building);
        line(c, 24, QStringLiteral("P4"), 3);
        line(c, 22, QStringLiteral("P4"), 2);
        line(c, 21, QStringLiteral("P4"), 9);
        line(c, 21, QStringLiteral("P4"), 1);
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        if (all_years)
            set_box(*screen, QStringLiteral("last_year"), {});
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("number"), QStringLiteral("P4"));
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column(contracts, QStringLiteral("number")), (QStringList{"D-21", "D-21", "D-22", "D-24"}));
        QCOMPARE(column(contracts, QStringLiteral("fee")), (QStringList{"1", "9", "2", "3"}));
    }

    // A listed year whose database goes once the screen has opened it: the
    // parts read beside it cannot reach it and the part read in its place
    // fails, so the year is named and left out, and the other years'
    // contracts still come.
    void item_analysis_skips_a_year_gone()
    {
        const QString gone = test::private_year(years_.server, true);
        QStringList listed = years_.years();
        listed.prepend(gone);
        kit::report_decl decl = contracts::goods_analysis_report();
        decl.year_list = [listed](login_state&) { return listed; };
        kit::report_screen screen(decl, current_login());
        period(screen);
        set_box(screen, QStringLiteral("last_year"), {});
        QVERIFY(screen.years().at(gone));
        year_store::drop(years_.server, gone);
        QVERIFY(screen.calculate());
        go_to(screen.grid(), QStringLiteral("number"), QStringLiteral("P1"));
        QCOMPARE(column(screen.detail_grid(QStringLiteral("SSDBGrid2")), QStringLiteral("number")),
                 (QStringList{"O-2", "C-0", "C-0", "C-2", "C-1", "C-1"}));
        QCOMPARE(screen.years().failed(), QStringList{gone});
    }

    // The boxes as they stand when the item changes, not as the last run
    // left them.
    void item_change_reads_the_boxes()
    {
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        QVERIFY(screen->calculate());
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(contracts->row_count(), 4);
        set_box(*screen, QStringLiteral("mNO"), QStringLiteral("خريد"));
        QCOMPARE(contracts->row_count(), 4);   // nothing until the next analysis
        go_to(screen->grid(), QStringLiteral("number"), QStringLiteral("P2"));
        QCOMPARE(contracts->row_count(), 0);
        set_box(*screen, QStringLiteral("only_year"), {});   // every year now
        QVERIFY(screen->panel()->box_as<QCheckBox>(QStringLiteral("last_year"))->isChecked());
        go_to(screen->grid(), QStringLiteral("number"), QStringLiteral("P1"));
        QCOMPARE(column(contracts, QStringLiteral("number")), QStringList{"C-2"});
    }

    // "سند قرارداد" opens the current contract of the list when it is of
    // this year; another year's serial names another contract here.
    void contract_button_data()
    {
        QTest::addColumn<bool>("all_years");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("opened");
        QTest::newRow("this year") << false << 0 << QVariant(1);
        QTest::newRow("every year, an older year's row") << true << 0 << QVariant();
        QTest::newRow("every year, the older copy of a carried one") << true << 1 << QVariant();
        QTest::newRow("every year, this year's copy") << true << 2 << QVariant(6);
    }

    void contract_button()
    {
        QFETCH(bool, all_years);
        QFETCH(int, row);
        QFETCH(QVariant, opened);
        opened_.record();
        rights_result rights;
        rights.held.insert(QStringLiteral("MENU_GHARAR_SANAD"));
        current_rights().set(rights);
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        if (all_years)
            set_box(*screen, QStringLiteral("last_year"), {});
        QVERIFY(screen->calculate());
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        contracts->setCurrentIndex(contracts->model()->index(row, 0));
        screen->open_row_form();
        QCOMPARE(opened_.contract.isValid() ? QVariant(opened_.contract.toInt()) : QVariant(), opened);
    }

    // The print heads the page with the item and totals the contract
    // amounts in both modes; it is offered while the item list has rows,
    // even for an item without contracts.
    void item_print_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("all_years");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("this year") << "P1" << false
                                   << QStringList{"P1", QStringLiteral("پيچ"), "1,000,000", "800,000", "3,300,000", "1402/02/01"};
        QTest::newRow("every year") << "P1" << true << QStringList{"P1", "3,000", "800,000", "4,103,000", "1403/12/29"};
        QTest::newRow("an item without contracts") << "P3" << true << QStringList{"P3", QStringLiteral("واشر")};
    }

    void item_print()
    {
        QFETCH(QString, part);
        QFETCH(bool, all_years);
        QFETCH(QStringList, texts);
        kit::report_decl decl = contracts::goods_analysis_report();
        auto screen = open(decl);
        period(*screen);
        if (all_years)
            set_box(*screen, QStringLiteral("last_year"), {});
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("number"), part);
        const QString text = print_text(*screen, decl.prints[0], QStringLiteral("goods.pdf"));
        for (const QString& t : texts)
            QVERIFY2(printed(text, t), qPrintable(t + QStringLiteral(" in: ") + text));
    }

    // A subject's final contracts of any kind ("متفرقه" among them), this
    // year or every year by date, with the total of their amounts.
    void subject_analysis_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("all_years");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("sum");
        QTest::newRow("this year") << building << false << QString() << QStringList{"C-1", "C-4", "C-0"} << "1,800,070";
        QTest::newRow("every year by date") << building << true << QString()
                                            << QStringList{"O-2", "C-0", "C-0", "C-1", "C-4"} << "2,603,070";
        QTest::newRow("the kind متفرقه") << building << false << QStringLiteral("متفرقه") << QStringList{"C-4"} << "70";
        QTest::newRow("a subject without contracts") << QStringLiteral("بدون قرارداد") << true << QString() << QStringList{}
                                                     << "0";
    }

    void subject_analysis()
    {
        QFETCH(QString, subject);
        QFETCH(bool, all_years);
        QFETCH(QString, kind);
        QFETCH(QStringList, numbers);
        QFETCH(QString, sum);
        kit::report_decl decl = contracts::subject_analysis_report();
        auto screen = open(decl);
        QCOMPARE(column(screen->grid(), QStringLiteral("explain")).size(), 3);
        period(*screen);
        if (all_years)
            set_box(*screen, QStringLiteral("last_year"), {});
        set_box(*screen, QStringLiteral("mNO"), kind);
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("explain"), subject);
        kit::data_grid* contracts = screen->detail_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(column(contracts, QStringLiteral("number")), numbers);
        QCOMPARE(screen->total_text(QStringLiteral("sum_fee")), sum);
    }

    void subject_print()
    {
        kit::report_decl decl = contracts::subject_analysis_report();
        auto screen = open(decl);
        period(*screen);
        set_box(*screen, QStringLiteral("last_year"), {});
        QVERIFY(screen->calculate());
        go_to(screen->grid(), QStringLiteral("explain"), building);
        const QString text = print_text(*screen, decl.prints[0], QStringLiteral("subject.pdf"));
        for (const QString& t : {building, QStringLiteral("O-2"), QStringLiteral("2,603,070")})
            QVERIFY2(printed(text, t), qPrintable(t + QStringLiteral(" in: ") + text));
    }

    // Per subject the contracts of the period of any kind, situation or
    // final state, counted and summed; the empty subject left out, one no
    // longer in the list kept; nothing until "محاسبه".
    void comparison_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("the whole year") << "1402/01/01" << "1403/12/29"
                                        << QStringList{QStringLiteral("تاسيسات 1 500,000"), QStringLiteral("ساختمان 4 1,800,079"),
                                                       QStringLiteral("قديمي 1 11")};
        QTest::newRow("bounds included") << "1403/01/15" << "1403/03/01"
                                         << QStringList{QStringLiteral("تاسيسات 1 500,000"), QStringLiteral("ساختمان 2 1,000,009")};
        QTest::newRow("no subject in the period") << "1403/04/01" << "1403/04/01" << QStringList{};
        QTest::newRow("the subjects before the last out of the period")
            << "1403/05/01" << "1403/05/01" << QStringList{QStringLiteral("قديمي 1 11")};
    }

    void comparison()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        kit::report_decl decl = contracts::subject_comparison_report();
        auto screen = open(decl);
        QVERIFY(!screen->rows() || screen->grid()->row_count() == 0);
        set_box(*screen, QStringLiteral("mdate1"), from);
        set_box(*screen, QStringLiteral("mdate2"), to);
        QVERIFY(screen->calculate());
        QStringList shown;
        for (int r = 0; r < screen->grid()->row_count(); ++r)
            shown << test::grid_text(screen->grid(), r, QStringLiteral("mozoh")) + QLatin1Char(' ')
                         + test::grid_text(screen->grid(), r, QStringLiteral("quantity")) + QLatin1Char(' ')
                         + test::grid_text(screen->grid(), r, QStringLiteral("money"));
        QCOMPARE(shown, rows);
    }

    // The comparison's print totals the amounts, never the counts.
    void comparison_print()
    {
        kit::report_decl decl = contracts::subject_comparison_report();
        auto screen = open(decl);
        report_context context;
        QVERIFY(!kit::show_report_print(*screen, context, decl.prints[0]));   // nothing run yet
        set_box(*screen, QStringLiteral("mdate1"), QStringLiteral("1402/01/01"));
        QVERIFY(screen->calculate());
        const QString text = print_text(*screen, decl.prints[0], QStringLiteral("comparison.pdf"));
        for (const QString& t : {QStringLiteral("1,800,079"), QStringLiteral("2,300,090"), QStringLiteral("1402/01/01")})
            QVERIFY2(printed(text, t), qPrintable(t + QStringLiteral(" in: ") + text));
        for (const register_column& c : kit::report_print_columns(decl.prints[0].columns))
            QCOMPARE(c.total, c.field == QLatin1String("money"));
    }
};

KAVON_DB_TEST_MAIN(tst_contract_analysis_reports)
#include "tst_contract_analysis_reports.moc"
