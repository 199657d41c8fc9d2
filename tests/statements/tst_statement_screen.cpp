// The statement screens on the engine under test: only the tab in front is
// computed, an empty subject is refused, the code switch comes back after
// two clicks, the merged list follows the person and dates, and each tab
// prints its rows under the inputs it was computed with.
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "database/connection.h"
#include <QTemporaryDir>

#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/reports/print_registry.h"
#include "services/ui/form_host.h"
#include "statements/statement_declarations.h"
#include "statements/statement_merged.h"
#include "statements/statement_prints.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_text.h"
#include "tests/support/test_database.h"
#include "tests/statements/statement_tables.h"

using namespace kavon;
using namespace kavon::statements;

class tst_statement_screen : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    static void pick(statement_screen& s, const QString& code)
    {
        auto* combo = s.panel()->box_as<QComboBox>(s.statement().subject_box);
        QVERIFY(combo);
        // The list offers every row again once the box is cleared.
        combo->setEditText(QString());
        combo->showPopup();
        combo->hidePopup();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == code) {
                combo->setCurrentIndex(i);
                return;
            }
        QFAIL("no such subject");
    }
    static void dates(statement_screen& s, const QString& from, const QString& to)
    {
        s.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
        s.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
    }
    static int rows_of(statement_screen& s, int tab)
    {
        QAbstractItemModel* m = s.tab_rows(tab);
        return m ? m->rowCount() : 0;
    }

private slots:
    void initTestCase()
    {
        years_.open_current(test::statement_tables({QStringLiteral("printer_driver"), QStringLiteral("center_setup"),
                                                    QStringLiteral("projeh_setup"), QStringLiteral("file_person_tel"),
                                                    QStringLiteral("file_setup")}));
        connection& c = *years_.current;
        using namespace test;
        put_row(c, QStringLiteral("center"), {{"center_code", "C1"}, {"center_name", QStringLiteral("مركز يك")}, {"company", 1}});
        put_row(c, QStringLiteral("center"), {{"center_code", "C2"}, {"center_name", QStringLiteral("مركز دو")}, {"company", 1}});
        party_rows::person(c, 1, "A1", QStringLiteral("احمدي"), {{"no_person", 1}});
        party_rows::person(c, 1, "B2", QStringLiteral("بهرامي"), {{"no_person", 2}});
        ledger_rows::account(c, 1, 5, "", "", "D1", QStringLiteral("تفصيلي"), {{"person", "A1"}});
        // 12 vouchers of the centre, one line each; 13 is even-numbered's
        // neighbour.
        for (int v = 12; v <= 13; ++v) {
            ledger_rows::voucher(c, 1, v, v, {{"final", "1"}, {"date", QStringLiteral("1403/02/%1").arg(v)}});
            ledger_rows::line(c, 1, v, 1, {{"center", "C1"}, {"debit", 100 * v}, {"number5", "D1"}});
        }
        treasury_rows::document(c, 1, 2, 1, {{"date", "1403/03/01"}, {"final", "1"}, {"center", "C1"}, {"person", "A1"},
                                             {"money_pay", 50}, {"radif", 1}});
        // 70 lines of centre C2 on one voucher: a print of several pages.
        ledger_rows::voucher(c, 1, 40, 40, {{"final", "1"}, {"date", "1403/02/12"}});
        for (int l = 1; l <= 70; ++l)
            ledger_rows::line(c, 1, 40, l, {{"center", "C2"}, {"debit", 1000 + l}, {"explain", QStringLiteral("رديف %1").arg(l)}});
        put_row(c, QStringLiteral("person_person"), {{"person", "1"}, {"name", QStringLiteral("علي")}, {"center", "C1"}, {"company", 1}});
        // A project with a receipt and a payment, a stock receipt and an
        // outgoing letter: the tabs whose previews open centred or not.
        put_row(c, QStringLiteral("projeh"), {{"projeh_code", "P1"}, {"projeh_name", QStringLiteral("پروژه يك")}, {"company", 1}});
        treasury_rows::document(c, 1, 1, 7, {{"date", "1403/03/02"}, {"final", "1"}, {"projeh", "P1"}, {"person", "A1"},
                                             {"money_res", 70}, {"radif", 1}});
        treasury_rows::document(c, 1, 2, 8, {{"date", "1403/03/02"}, {"final", "1"}, {"projeh", "P1"}, {"person", "A1"},
                                             {"money_pay", 80}, {"radif", 1}});
        stock_rows::document(c, 1, 1, 9, {{"date", "1403/04/01"}, {"final_acc", 1}, {"final", 1}, {"person", "A1"}});
        stock_rows::line(c, 1, 1, 9, 1, "12A", 3, {{"projeh", "P1"}, {"fee", 100000}, {"amount", 30}});
        put_row(c, QStringLiteral("kavon_sanad"), {{"daftar_num", 5}, {"daftar_date", "1403/06/10"}, {"no_sanad", 2}, {"final", 1},
                                                   {"projeh", "P1"}, {"company", 1}, {"faras", "A1"}, {"gir", "B2"}});
        for (const auto& [kind, time] : {std::pair{1, "10:30"}, std::pair{2, "11:00"}})
            put_row(c, QStringLiteral("monshi_rozaneh"), {{"date", "1403/07/01"}, {"time", time}, {"company", 1}, {"person", "A1"},
                                                          {"no_sanad", kind}, {"attach", QStringLiteral("پيگيري")}});
    }
    void init() { session_.start(years_.current); }
    void cleanup() { session_.stop(); }

    void opening_and_refusals()
    {
        statement_screen s(centre_statement(), current_login());
        // The centres drop down with the code beside the name, under the
        // list's own headings.
        QAbstractItemModel* centres = s.panel()->box_as<QComboBox>(s.statement().subject_box)->model();
        QCOMPARE(centres->columnCount(), 2);
        QCOMPARE(centres->headerData(0, Qt::Horizontal).toString(), QStringLiteral("مركز"));
        QCOMPARE(centres->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
        // The period of the vouchers.
        QCOMPARE(s.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1403/02/12"));
        QCOMPARE(s.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/02/13"));
        QCOMPARE(s.tabs()->count(), 11);
        QCOMPARE(s.total_label(QStringLiteral("sum_debit")), QStringLiteral("0"));
        QCOMPARE(s.total_label(QStringLiteral("sum_kharid_amval")), QString());
        // No subject: the message, nothing computed.
        QVERIFY(!s.compute_tab(0));
        QCOMPARE(session_.dialogues.shown, QStringList{QStringLiteral(" مركز مشخص نشده است .... ")});
        QCOMPARE(rows_of(s, 0), 0);
    }

    // Only the tab in front changes; its totals follow its rows.
    void only_the_tab_in_front()
    {
        statement_screen s(centre_statement(), current_login());
        pick(s, QStringLiteral("C1"));
        dates(s, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        QVERIFY(s.compute_tab(0));
        QCOMPARE(rows_of(s, 0), 2);
        QCOMPARE(s.total_label(QStringLiteral("sum_debit")), QStringLiteral("2,500"));
        QCOMPARE(rows_of(s, 2), 0);
        QVERIFY(s.compute_tab(2));
        QCOMPARE(rows_of(s, 2), 1);
        QCOMPARE(s.total_label(QStringLiteral("sum_sum_pay")), QStringLiteral("50"));
        // Tab 0 keeps its rows and totals.
        QCOMPARE(rows_of(s, 0), 2);
        QCOMPARE(s.total_label(QStringLiteral("sum_debit")), QStringLiteral("2,500"));
        // An empty tab's totals read "0".
        QVERIFY(s.compute_tab(3));
        QCOMPARE(s.total_label(QStringLiteral("sum_i_amount")), QStringLiteral("0"));
        // Even document numbers are shaded, odd ones are not.
        kit::data_grid* g = s.sheet_grid(QStringLiteral("SSDBGrid1"));
        QVERIFY(g->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!g->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    }

    // The project's twin: its subject box, and the personnel and asset
    // grids swapped.
    void project_twin()
    {
        statement_screen s(project_statement(), current_login());
        QVERIFY(s.panel()->box(QStringLiteral("projeh_list")));
        QAbstractItemModel* projects = s.panel()->box_as<QComboBox>(QStringLiteral("projeh_list"))->model();
        QCOMPARE(projects->headerData(0, Qt::Horizontal).toString(), QStringLiteral("پروژه"));
        QCOMPARE(projects->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
        QCOMPARE(s.statement().tabs[9].grid, QStringLiteral("SSDBGrid11"));
        QCOMPARE(s.statement().tabs[10].grid, QStringLiteral("SSDBGrid10"));
        QVERIFY(!s.sheet_grid(QStringLiteral("SSDBGrid11"))->reports_position());
        QVERIFY(s.sheet_grid(QStringLiteral("SSDBGrid10"))->reports_position());
        QVERIFY(!s.compute_tab(10));
        QCOMPARE(session_.dialogues.shown, QStringList{QStringLiteral(" پروژه مشخص نشده است .... ")});
    }

    // The code button shows the codes of the account and the detail
    // account in their places, then their names: a centre's grid opens on
    // the names and comes back to them after two clicks; a person's opens
    // on the account's code and name.
    void codes_switch_twice_data()
    {
        QTest::addColumn<bool>("person");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("opening");
        QTest::newRow("centre") << false << QStringLiteral("SSDBGrid1") << QStringList{"hasab_name", "taf_name"};
        QTest::newRow("person") << true << QStringLiteral("SSDBGrid2") << QStringList{"hasab", "hasab_name"};
    }

    void codes_switch_twice()
    {
        QFETCH(bool, person);
        QFETCH(QString, grid);
        QFETCH(QStringList, opening);
        statement_screen s(person ? person_statement() : centre_statement(), current_login());
        kit::data_grid* g = s.sheet_grid(grid);
        const auto shown = [g] {
            QStringList out;
            for (const char* f : {"hasab", "hasab_name", "number5", "taf_name"})
                if (!g->isColumnHidden(g->column_of_field(QString::fromLatin1(f))))
                    out << QString::fromLatin1(f);
            return out;
        };
        QStringList first = shown();
        first.sort();
        opening.sort();
        QCOMPARE(first, opening);
        auto* button = s.findChild<QPushButton*>(QStringLiteral("SSCommand2"));
        QCOMPARE(button->text(), QStringLiteral("كد حساب"));
        s.switch_codes();
        QCOMPARE(shown(), (QStringList{"hasab", "number5"}));
        QCOMPARE(button->text(), QStringLiteral("نام حساب"));
        s.switch_codes();
        QCOMPARE(shown(), (QStringList{"hasab_name", "taf_name"}));
        QCOMPARE(button->text(), QStringLiteral("كد حساب"));
    }

    // The merged list: a tab computed again replaces its lines, another
    // person or other dates start it afresh.
    void merged_list()
    {
        statement_screen s(person_statement(), current_login());
        // No card before a person is picked.
        QVERIFY(!s.open_card());
        QVERIFY(s.picked_person_kind().isEmpty());
        pick(s, QStringLiteral("A1"));
        dates(s, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        QVERIFY(!s.compute_tab(0));   // the merged tab computes nothing
        QVERIFY(s.compute_tab(11));
        QVERIFY(s.compute_tab(1));
        QCOMPARE(s.merged()->size(), size_t(4));
        QVERIFY(s.compute_tab(11));
        QCOMPARE(s.merged()->size(), size_t(4));
        const std::vector<QVariantList> rows = s.merged()->rows();
        // Calculation order: the ledger, then the calls computed again.
        QCOMPARE(rows.back().value(1).toString(), QStringLiteral("تماسهاي تلفني"));
        QCOMPARE(rows.back().value(0).toString(), QStringLiteral(" ساعت 11 نوع تلفن از شركت توضيح پيگيري"));
        QCOMPARE(rows.front().value(0).toString().left(8), QStringLiteral(" سند 12 "));
        // Amounts in plain digits, a round hundred thousand too.
        QVERIFY(s.compute_tab(4));
        QVERIFY2(s.merged()->rows().back().value(0).toString().contains(QStringLiteral(" في 100000 ")),
                 qPrintable(s.merged()->rows().back().value(0).toString()));
        dates(s, QStringLiteral("1403/07/01"), QStringLiteral("1403/07/01"));
        QVERIFY(s.compute_tab(11));
        QCOMPARE(s.merged()->size(), size_t(2));
        pick(s, QStringLiteral("B2"));
        QVERIFY(s.compute_tab(11));
        QCOMPARE(s.merged()->size(), size_t(0));
        // The merged tab shows the list when entered; its print is headed
        // by the person and dates of its lines.
        s.tabs()->setCurrentIndex(0);
        QCOMPARE(rows_of(s, 0), 0);
        QCOMPARE(s.result(0).subject_name.trimmed(), QStringLiteral("بهرامي"));
        QCOMPARE(s.result(0).used.from, QStringLiteral("1403/07/01"));
    }

    // The header shows the inputs the rows were computed with, not the
    // boxes as edited since; rows print numbered in the grid's order.
    void print_header_and_rows()
    {
        statement_screen s(centre_statement(), current_login());
        pick(s, QStringLiteral("C1"));
        dates(s, QStringLiteral("1403/01/01"), QStringLiteral("1403/06/31"));
        QVERIFY(s.compute_tab(0));
        dates(s, QStringLiteral("1403/05/05"), QStringLiteral("1403/05/06"));
        const tab_result& r = s.result(0);
        QCOMPARE(r.used.from, QStringLiteral("1403/01/01"));
        QCOMPARE(r.subject_name, QStringLiteral("مركز يك"));
        // The print button finds the tab's grid by its name: no other grid
        // of the screen bears it.
        int named = 0;
        for (QTableView* t : s.findChildren<QTableView*>())
            named += t->objectName().compare(QStringLiteral("SSDBGrid1"), Qt::CaseInsensitive) == 0;
        QCOMPARE(named, 1);
        QCOMPARE(s.current_row_of(QStringLiteral("SSDBGrid1")).value(QStringLiteral("serial")).toLongLong(), qint64(12));
        report_context context;
        QWidget* preview = s.print_tab(0, context);
        QVERIFY(preview);
        delete preview;
        // The personnel tab prints nothing, an empty tab neither.
        QVERIFY(s.compute_tab(9));
        QCOMPARE(rows_of(s, 9), 1);
        QVERIFY(!s.print_tab(9, context));
        QVERIFY(!s.print_tab(5, context));
    }

    // A print of several pages ends with the tab's totals in its last
    // "جمع گزارش"; a filtered grid prints its rows alone, numbered from 1.
    void long_and_filtered_prints()
    {
        statement_screen s(centre_statement(), current_login());
        pick(s, QStringLiteral("C2"));
        QVERIFY(s.compute_tab(0));
        const QString total = s.total_label(QStringLiteral("sum_debit"));
        QCOMPARE(total, QStringLiteral("72,485"));
        report_context context;
        QTemporaryDir dir;
        {
            std::unique_ptr<QWidget> shown(s.print_tab(0, context));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            QVERIFY(preview);
            const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("long.pdf")));
            const QStringList pages = text.split(QChar(u'\f'), Qt::SkipEmptyParts);
            QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
            QVERIFY2(pages.last().contains(total), qPrintable(pages.last()));
            QVERIFY(!pages.first().contains(total));
        }
        // Only line 70 left by the filter: one row, numbered 1.
        kit::data_grid* g = s.sheet_grid(QStringLiteral("SSDBGrid1"));
        g->proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
            return m.index(row, m.columnCount() - 1).data(Qt::EditRole).toLongLong() == 0
                   && m.index(row, m.columnCount() - 2).data(Qt::EditRole).toLongLong() == 1070;
        });
        QCOMPARE(g->row_count(), 1);
        std::unique_ptr<QWidget> shown(s.print_tab(0, context));
        auto* preview = qobject_cast<report_preview*>(shown.get());
        QVERIFY(preview);
        const QString text = test::pdf_text(*preview->document(), dir.filePath(QStringLiteral("one.pdf")));
        QVERIFY2(text.contains(QStringLiteral("1,070")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("1,069")));
        QCOMPARE(preview->document()->page_count(), 1);
    }

    // The project's payments, stock receipts and outgoing letters open
    // their previews centred across the main window's area, the other
    // tabs' previews do not; each is reached by its name, as the print
    // button reaches it for the tab in front.
    void centred_project_previews_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("centred");
        QTest::newRow("payments") << 2 << QStringLiteral("projeh_amal_PAR_REP") << true;
        QTest::newRow("stock receipts") << 3 << QStringLiteral("projeh_amal_RES_REP") << true;
        QTest::newRow("outgoing letters") << 8 << QStringLiteral("projeh_amal_nameh_out_rep") << true;
        QTest::newRow("receipts") << 1 << QStringLiteral("PROJEH_amal_DAR_REP") << false;
    }

    void centred_project_previews()
    {
        QFETCH(int, tab);
        QFETCH(QString, form);
        QFETCH(bool, centred);
        static const bool registered = [] {
            register_statement(project_statement());
            return true;
        }();
        QVERIFY(registered);
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1300, 800));
        statement_screen s(project_statement(), current_login());
        pick(s, QStringLiteral("P1"));
        dates(s, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        QVERIFY(s.compute_tab(tab));
        QCOMPARE(rows_of(s, tab), 1);
        QCOMPARE(s.statement().tabs[size_t(tab)].print_form, form);
        report_context context;
        QWidget* shown = print_form_registry::instance().show(form, &s, context);
        auto* preview = qobject_cast<report_preview*>(shown);
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), form);
        QCOMPARE(preview->form().definition().centred, centred);
        auto* sub = qobject_cast<QMdiSubWindow*>(preview->parentWidget());
        QVERIFY(sub);
        const int middle = (area->viewport()->width() - sub->width()) / 2;
        if (centred) {
            QVERIFY2(std::abs(sub->x() - middle) <= 1, qPrintable(QString::number(sub->x())));
            QCOMPARE(sub->y(), 0);
        } else {
            QVERIFY(std::abs(sub->x() - middle) > 1);
        }
        QCOMPARE(preview->document()->page_count(), 1);
        delete sub;
        set_form_host(nullptr);
    }

    // Every one of the 36 forms renders its rows on pages.
    void every_layout_renders()
    {
        QCOMPARE(int(statement_layouts().size()), 36);
        QSet<QString> names;
        for (const statement_layout& l : statement_layouts()) {
            names.insert(l.form.toLower());
            print_form_def def;
            def.name = l.form;
            def.layout = [&l] { return register_layout(l.form, l.outline); };
            print_form form(def, report_context{});
            QStringList columns;
            std::vector<QVariant> values;
            for (const register_column& c : l.outline.columns) {
                columns << c.field;
                values.push_back(c.format.isEmpty() ? QVariant(QStringLiteral("x")) : QVariant(1500));
            }
            form.bind_rows(std::make_shared<const report_rows>(columns, values));
            QVERIFY2(form.run()->page_count() >= 1, qPrintable(l.form));
        }
        QCOMPARE(names.size(), 36);
    }
};

KAVON_DB_TEST_MAIN(tst_statement_screen)
#include "tst_statement_screen.moc"
