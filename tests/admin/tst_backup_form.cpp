#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <functional>

#include "access/user_rights.h"
#include "admin/backup_form.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_backup_form : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;
    QTemporaryDir folder_;

    // Opens the form at `zoom` as the user opens it and hands each visible
    // note (a word-wrapped label with a text) to `check`, which adds what
    // it finds wrong to `cut`; the number of notes seen.
    int each_note(int zoom, QStringList& cut, const std::function<void(QLabel*, QStringList&)>& check)
    {
        const auto restore = qScopeGuard([&] { current_login().zoom_percent = 0; });
        current_login().zoom_percent = zoom;
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        auto* form = new admin::backup_form(s);
        int notes = 0;
        test::when_modal([&](QWidget* shown) {
            QCoreApplication::processEvents();
            for (QLabel* label : shown->findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->wordWrap() || label->text().trimmed().isEmpty())
                    continue;
                ++notes;
                check(label, cut);
            }
            close_form(shown);
        });
        show_form(form);
        delete form;
        return notes;
    }

public:
    // Without a window system the form gets one screen of a laptop's size.
    static void initMain()
    {
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
            return;
        const QString file = QDir::temp().filePath(QStringLiteral("laptop-screen.json"));
        QFile config(file);
        if (config.open(QIODevice::WriteOnly))
            config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    }

private slots:
    // The program's own look: its font and its right-to-left direction.
    void initTestCase() { apply_application_look(); }

    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("main_setup"), QStringLiteral("carbar_control"),
                                     QStringLiteral("hasab_sanad_save")});
        conn_->exec(QStringLiteral("insert into main_setup (clock_backup) values ('9')"));
        dialogues_.start();
        rights_result rights;
        rights.held << QStringLiteral("MENU_AMKAN_BACKUP");
        current_rights().set(rights);
    }
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Without the screen's right nothing is backed up or purged.
    void right_checked_where_it_runs()
    {
        current_rights().clear();
        login_state s = test::admin_session(conn_, 1, 1);
        admin::backup_form form(s);
        form.folder_box()->setText(folder_.path());
        form.name_box()->setText(QStringLiteral("no_right"));
        form.back_up();
        form.purge();
        QVERIFY(shown_.isEmpty());
        QVERIFY(!QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("no_right.bak"))));
    }

    // The form opens with the stored hour, the default name of the year and
    // the session's backup folder.
    void opening()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        s.backup_folder = folder_.path();
        admin::backup_form form(s);
        QCOMPARE(form.hour_box()->currentText(), QStringLiteral("9"));
        QCOMPARE(form.folder_box()->text(), folder_.path());
        // The year, then the server's Persian date in eight digits.
        QVERIFY(QRegularExpression(QStringLiteral("^Default_Backup_Vexil1404_1[34][0-9]{6}_[0-9]+_[0-9]+$"))
                    .match(form.name_box()->text())
                    .hasMatch());
        QVERIFY(form.compress_box()->isChecked());
    }

    // Confirming backs up into the chosen parts and says so; a missing name
    // is refused before any question; declining the question does nothing.
    void back_up_from_the_form()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        admin::backup_form form(s);
        form.folder_box()->setText(folder_.path());
        form.name_box()->setText(QStringLiteral(" "));
        form.back_up();
        QCOMPARE(shown_, QStringList{backup_texts::name_missing});

        form.name_box()->setText(QStringLiteral("from_form"));
        form.parts_box()->setCurrentText(QStringLiteral("2"));
        answer_ = 0;
        shown_.clear();
        form.back_up();
        QCOMPARE(shown_.size(), 1);   // the first question only
        QVERIFY(!QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_01.bak"))));

        answer_ = 1;
        shown_.clear();
        form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(shown_.last(), backup_texts::done);
        QVERIFY(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_01.bak"))));
        QVERIFY(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_02.bak"))));
    }

    // The purge's question names the current company and says that the
    // other companies keep their rows; answering no removes nothing, yes
    // empties the current company's logs only.
    void purge_asks_about_the_current_company()
    {
        test::create_tables(*conn_, {QStringLiteral("nagad_sanad_save"), QStringLiteral("stock_sanad_save"),
                                     QStringLiteral("anbar_sanad_save"), QStringLiteral("kharid_sanad_save"),
                                     QStringLiteral("forosh_sanad_save"), QStringLiteral("amval_sanad_save"),
                                     QStringLiteral("pas_sanad_save"), QStringLiteral("file_sanad_save")});
        conn_->exec(QStringLiteral("insert into hasab_sanad_save (sanad, no_sanad, company) values (1, 1, 1), (2, 1, 2)"));
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_company_name = QStringLiteral("شرکت نمونه");
        admin::backup_form form(s);
        answer_ = 0;
        form.purge();
        QCOMPARE(shown_.size(), 1);
        QVERIFY2(shown_.first().contains(QStringLiteral("فقط در شرکت جاري ( شرکت نمونه )")), qPrintable(shown_.first()));
        QVERIFY(shown_.first().contains(QStringLiteral("اطلاعات ساير شرکتها")));
        QVERIFY(!shown_.first().contains(QStringLiteral("کليه شرکتهاي")));
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from hasab_sanad_save")).toInt(), 2);
        answer_ = 1;
        form.purge();
        QCOMPARE(conn_->scalar(QStringLiteral("select company from hasab_sanad_save")).toInt(), 2);
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from hasab_sanad_save")).toInt(), 1);
    }

    // Shown as a person meets it on a 1366 x 768 laptop at a new user's
    // zoom, in the usual font and in a larger one, the form stands on the
    // screen and every note of it lies inside it with the room its wrapped
    // text needs: none is cut at its left edge or below.
    void notes_fit_the_form_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("usual font") << 0;
        QTest::newRow("larger font") << 13;
    }

    void notes_fit_the_form()
    {
        QFETCH(int, points);
        const QFont usual = QApplication::font();
        if (points > 0) {
            QFont larger = usual;
            larger.setPointSize(points);
            QApplication::setFont(larger);
        }
        const auto restore = qScopeGuard([&] {
            QApplication::setFont(usual);
            current_login().zoom_percent = 0;
        });
        current_login().zoom_percent = 25;   // a new user's zoom
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        auto* form = new admin::backup_form(s);
        QStringList cut;
        QSize screen;
        test::when_modal([&](QWidget* shown) {
            QCoreApplication::processEvents();
            screen = shown->screen()->size();
            if (!shown->screen()->geometry().contains(shown->geometry()))
                cut << QStringLiteral("the form off the screen");
            const QRect inside = shown->rect();
            for (QLabel* label : shown->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().trimmed().isEmpty())
                    continue;
                const QRect at(label->mapTo(shown, QPoint(0, 0)), label->size());
                const bool room = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                    : label->sizeHint().width() <= label->width();
                if (!inside.contains(at) || !room)
                    cut << label->text().trimmed().left(24);
            }
            close_form(shown);
        });
        show_form(form);
        delete form;
        QCOMPARE(screen, QSize(1366, 768));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // The form at each zoom, each note's text laid out as its label draws it (its
    // font, its wrap, the room inside its margins): no line is wider than
    // that room, so none is clipped at the label's left edge, and the lines
    // stand within the label's height.
    void note_lines_fit_their_labels_data()
    {
        QTest::addColumn<int>("zoom");
        for (const int zoom : {0, 12, 25, 50, 75})
            QTest::addRow("zoom %d", zoom) << zoom;
    }
    void note_lines_fit_their_labels()
    {
        QFETCH(int, zoom);
        QStringList cut;
        const int notes = each_note(zoom, cut, [](QLabel* label, QStringList& cut) {
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            QTextLayout layout(QString(label->text()).replace(u'\n', QChar::LineSeparator), label->font());
            QTextOption option(label->alignment());
            option.setWrapMode(QTextOption::WordWrap);
            option.setTextDirection(label->layoutDirection());
            layout.setTextOption(option);
            qreal height = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(room.width());
                height += line.height();
                if (line.naturalTextWidth() > room.width())
                    cut << label->text().mid(line.textStart(), line.textLength()).trimmed().left(24);
            }
            layout.endLayout();
            if (height > room.height() + 1)
                cut << QStringLiteral("below: ") + label->text().trimmed().left(24);
        });
        QCOMPARE(notes, 3);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // The pixels each note's real label draws, at each zoom and at a 1.5
    // screen scale (the same rows run again in a program of that scale): no
    // ink touches or crosses the label's edges (a line clipped at its left
    // edge would), and its lines of ink stand inside it.
    void note_pixels_inside_their_labels_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("scaled");
        for (const int zoom : {0, 25, 50, 75})
            QTest::addRow("zoom %d", zoom) << zoom << false;
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            QTest::newRow("scale 1.5") << 0 << true;
    }
    void note_pixels_inside_their_labels()
    {
        QFETCH(int, zoom);
        QFETCH(bool, scaled);
        if (scaled) {
            QString said;
            QVERIFY2(test::passes_scaled(QStringLiteral("tst_backup_form"), QStringLiteral("note_pixels_inside_their_labels"),
                                         QStringLiteral("1.5"), said),
                     qPrintable(said));
            return;
        }
        QStringList cut;
        const int notes = each_note(zoom, cut, [](QLabel* label, QStringList& cut) {
            const test::drawn_ink ink = test::ink_of(label);
            const QString name = label->text().trimmed().left(24);
            if (!ink.edges.isEmpty())
                cut << name + QStringLiteral(": ") + ink.edges.join(u',');
            if (ink.lines.empty())
                cut << name + QStringLiteral(": no ink");
        });
        QCOMPARE(notes, 3);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // Leaving the hour box stores the hour at once, for the running program
    // too; an empty hour is stored as 0.
    void hour_is_stored()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        admin::backup_form form(s);
        form.hour_box()->setCurrentText(QString());
        form.store_hour();
        QCOMPARE(backup_hour(*conn_), QStringLiteral("0"));
        QCOMPARE(s.backup_hour, QStringLiteral("0"));
        form.hour_box()->setCurrentText(QStringLiteral("7"));
        form.store_hour();
        QCOMPARE(backup_hour(*conn_), QStringLiteral("7"));
        QCOMPARE(s.backup_hour, QStringLiteral("7"));
    }
};

KAVON_DB_TEST_MAIN(tst_backup_form)
#include "tst_backup_form.moc"
