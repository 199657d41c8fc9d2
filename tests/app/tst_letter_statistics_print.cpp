// The letter statistics pressed from the print button: each screen prints
// its own layout over the rows it counted, titled from its key, with its
// layout file written when missing; an empty grid prints nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include "app/printing/print_command.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "secretariat/reports/letter_statistics.h"
#include "secretariat/reports/statistics_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "tests/support/every_print_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/print_desk.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::printing;
using kavon::secretariat::reports::statistics_screen;

class tst_letter_statistics_print : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    QTemporaryDir dir_;
    test::print_desk desk_;

    login_state& state() { return current_login(); }

    // The statistic counted over every date, in front, and the print pressed.
    report_preview* press(const QString& form, bool counted, QStringList* shown)
    {
        const secretariat::reports::statistic_decl* decl = secretariat::reports::find_statistic(form);
        if (!decl)
            return nullptr;
        auto* screen = new statistics_screen(*decl, state());
        screen->from_date()->set_date_text(QStringLiteral("    /  /  "));
        screen->to_date()->set_date_text(QStringLiteral("    /  /  "));
        if (counted && !screen->calculate())
            return nullptr;
        return desk_.press(screen, shown);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("tittle_report"), QStringLiteral("printer_driver"),
                                     QStringLiteral("kavon_sanad"), QStringLiteral("center"), QStringLiteral("projeh"),
                                     QStringLiteral("Kavon_setup")});
        for (int i = 1; i <= 6; ++i)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, final, mozoh, "
                                       "aghdam, center, projeh, morsal) VALUES (1, ?, ?, '1403/02/01', 1, ?, 'مدير', "
                                       "'C1', 'P1', 'پست')"),
                        {i % 3 + 1, i, QStringLiteral("موضوع %1").arg(i % 2)});
        conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مركز تهران', 1)"));
        conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P1', 'پروژه سد', 1)"));
        state().shared_connection = conn_;
        state().current_company = 1;
        state().print_layout_folder = dir_.path();
        state().current_fiscal_year = QStringLiteral("1403");
        save_report_titles(*conn_, 1, title_catalogue());
        desk_.open();
    }

    void cleanupTestCase() { desk_.close(); }

    void init() { desk_.area()->closeAllSubWindows(); }

    // Each statistic prints its own layout, titled from its key, its rows
    // those of the grid; a layout file that is missing (or was deleted) is
    // written from the design, one found under another letter case is read.
    void each_statistic_prints_its_layout_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::newRow("subject") << "kavon_amar_mozoh" << "kavon_amar_mozoh_rep" << "گزارش آمار موضوع نامه";
        QTest::newRow("actioner") << "kavon_amar_aghdam" << "kavon_amar_aghdam_rep" << "گزارش آمار اقدام كننده";
        QTest::newRow("centres") << "kavon_amar_center" << "kavon_amar_center_rep" << "گزارش آمار مراكز";
        QTest::newRow("projects") << "kavon_amar_projeh" << "kavon_amar_projeh_rep" << "گزارش آمار پروژه ها";
        QTest::newRow("kinds") << "kavon_amar_morsal" << "kavon_amar_morsal_rep" << "گزارش آمار نوع / طبقه";
    }
    void each_statistic_prints_its_layout()
    {
        QFETCH(QString, screen);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QStringList shown;
        report_preview* preview = press(screen, true, &shown);
        QCOMPARE(shown, QStringList{layout});
        QVERIFY(preview);
        QCOMPARE(preview->form().title(), title);
        QCOMPARE(preview->form().origin(), layout_origin::written);
        const QString file = QDir(dir_.path()).filePath(layout + QStringLiteral(".rpx"));
        QVERIFY(QFile::exists(file));
        QVERIFY(preview->document()->page_count() >= 1);
        // Deleted, the file is written again at the next print.
        desk_.area()->closeAllSubWindows();
        QVERIFY(QFile::remove(file));
        preview = press(screen, true, &shown);
        QVERIFY(preview);
        QCOMPARE(preview->form().origin(), layout_origin::written);
        QVERIFY(QFile::exists(file));
        // Under another letter case, the user's file is the one read.
        desk_.area()->closeAllSubWindows();
        const QString upper = QDir(dir_.path()).filePath(layout.toUpper() + QStringLiteral(".RPX"));
        QVERIFY(QFile::rename(file, upper));
        preview = press(screen, true, &shown);
        QVERIFY(preview);
        QCOMPARE(preview->form().origin(), layout_origin::file);
        QVERIFY(QFile::remove(upper));
    }

    // Nothing counted: the print shows nothing.
    void an_empty_grid_prints_nothing()
    {
        QStringList shown;
        QVERIFY(!press(QStringLiteral("kavon_amar_mozoh"), false, &shown));
        QVERIFY(shown.isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_letter_statistics_print)
#include "tst_letter_statistics_print.moc"
