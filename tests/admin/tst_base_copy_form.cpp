#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "access/user_rights.h"
#include "admin/base_copy_form.h"
#include "admin/base_group_picker.h"
#include "database/connection.h"
#include "tests/support/admin_session.h"
#include "services/ui/message_forms.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_base_copy_form : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    login_state session()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        s.server_name = QStringLiteral("local");
        return s;
    }

    // Another server of the embedded store is another data folder: its
    // year 1405 with company 7 and the company and centre tables.
    static connection_params other_server_year(const QTemporaryDir& other)
    {
        connection_params p;
        p.engine = engine_kind::sqlite;
        p.database = other.filePath(QStringLiteral("account1405.sqlite"));
        auto target = connection::open(p);
        test::create_tables(*target, {"company", "center"});
        target->exec(QStringLiteral("insert into company (serial, name) values (7, 'مقصد')"));
        return p;
    }

    // The server copy's screen aimed at that year, its companies listed.
    static void aim_at(admin::base_copy_form& form, const QTemporaryDir& other)
    {
        form.server_box()->setCurrentText(other.path());
        form.year_line()->setText(QStringLiteral("1405"));
        form.list_companies();
    }

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {"company", "carbar_control", "center", "center_collection"});
        conn_->exec(QStringLiteral("insert into company (serial, name) values (1, 'اول'), (2, 'دوم')"));
        for (int i = 1; i <= 4; ++i)
            conn_->exec(QStringLiteral("insert into center (center_code, center_name, company) values (?, ?, 1)"),
                        {QString::number(i), QStringLiteral("مرکز")});
        dialogues_.start();
        rights_result rights;
        rights.held << QStringLiteral("MENU_AMKAN_NEW_YEAR");
        current_rights().set(rights);
    }
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Taking every group twice leaves each once, in the screen's order; a
    // declined delete keeps the rows.
    void picker()
    {
        admin::base_group_picker p(copy_kind::company);
        p.select_all();
        p.select_all();
        QCOMPARE(p.row_count(), 52);
        QCOMPARE(p.keys().first(), QStringLiteral("hasab_hasab"));
        QCOMPARE(p.keys().last(), QStringLiteral("base"));
        p.grid()->selectRow(0);
        answer_ = 0;
        QVERIFY(!p.delete_selected());
        QCOMPARE(p.row_count(), 52);
        answer_ = 1;
        QVERIFY(p.delete_selected());
        QCOMPARE(p.row_count(), 51);
        admin::base_group_picker one(copy_kind::server);
        one.choose(0, QStringLiteral("center"));
        QCOMPARE(one.keys(), QStringList{"center"});
    }

    // The company copy: its checks in order, the questions, then the copy
    // and its log row.
    void company_copy_from_the_screen()
    {
        login_state s = session();
        admin::base_copy_form form(copy_kind::company, s);
        QCOMPARE(form.company_box()->count(), 2);

        form.confirm();
        QCOMPARE(shown_, QStringList{" شركت مورد نظر وارد نشده است "});
        shown_.clear();
        form.company_box()->setCurrentIndex(0);   // the current company
        form.confirm();
        QCOMPARE(shown_, QStringList{" شركت مورد نظر نميتواند شركت جاري باشد "});
        shown_.clear();
        form.company_box()->setCurrentIndex(1);
        form.confirm();   // no group chosen: after the first question
        QCOMPARE(shown_, (QStringList{admin::copy_questions::first, copy_texts::nothing_chosen}));

        shown_.clear();
        form.picker()->choose(0, QStringLiteral("center"));
        form.picker()->choose(1, QStringLiteral("center_collection"));
        form.confirm();
        QCOMPARE(shown_.last(), copy_texts::done);
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from center where company = 2")).toInt(), 4);
        QCOMPARE(conn_->scalar(QStringLiteral("select attach from carbar_control")).toString(),
                 QStringLiteral(" انتقال اطلاعات پايه كد شركت و سال فعال از 1 - 1404 به شركت دوم"));
    }

    // The year copy refuses an empty year, the current year and a year the
    // server does not hold, in that order.
    void year_checks()
    {
        login_state s = session();
        admin::base_copy_form form(copy_kind::year, s);
        form.year_box()->setEditable(true);
        for (const auto& [year, text] : std::vector<std::pair<QString, QString>>{
                 {QString(), " سال مورد نظر وارد نشده است "},
                 {"1404", " سال مورد نظر نميتواند سال جاري باشد "},
                 {"1399", " سال مورد نظر وجود ندارد "}}) {
            shown_.clear();
            form.year_box()->setCurrentText(year);
            form.confirm();
            QCOMPARE(shown_, QStringList{text});
        }
    }

    // Another server of the embedded store is another data folder: its
    // company is checked there and the rows land there, re-stamped.
    void server_copy_into_a_folder()
    {
        QTemporaryDir other;
        const connection_params p = other_server_year(other);
        login_state s = session();
        admin::base_copy_form form(copy_kind::server, s);
        aim_at(form, other);
        QCOMPARE(form.company_box()->count(), 1);
        form.company_box()->setCurrentIndex(0);
        form.picker()->choose(0, QStringLiteral("center"));
        form.confirm();
        QCOMPARE(shown_.last(), copy_texts::done);
        auto target = connection::open(p);
        QCOMPARE(target->scalar(QStringLiteral("select count(*) from center where company = 7")).toInt(), 4);
        QVERIFY(conn_->scalar(QStringLiteral("select attach from carbar_control")).toString().contains(other.path()));

        // The server logged in to and a year the folder lacks are refused.
        shown_.clear();
        form.server_box()->setCurrentText(QStringLiteral("local"));
        form.confirm();
        QCOMPARE(shown_, QStringList{" سرور مورد نظر نميتواند سرور جاري باشد "});
        shown_.clear();
        form.server_box()->setCurrentText(other.path());
        form.year_line()->setText(QStringLiteral("1406"));
        form.confirm();
        QCOMPARE(shown_, QStringList{" سال مورد نظر وجود ندارد "});
    }

    // A group the copy cannot take is listed in the real message box once the
    // copy has ended, over the progress window or, where the copy ended
    // before that showed, over the screen; the other group is copied.
    void failure_list_after_the_copy()
    {
        QTemporaryDir other;
        const connection_params p = other_server_year(other);
        login_state s = session();
        admin::base_copy_form form(copy_kind::server, s);
        aim_at(form, other);
        form.company_box()->setCurrentIndex(0);
        form.picker()->choose(0, QStringLiteral("center"));
        form.picker()->choose(1, QStringLiteral("hasab_hasab"));   // not in this year
        dialogues_.stop();
        QStringList seen;
        QWidget* owner = nullptr;
        // Yes to both questions, then the list is read and closed.
        std::function<void()> answer_next = [&] {
            test::when_modal([&](QWidget* box) {
                auto* message = qobject_cast<msg_form*>(box);
                seen << (message ? message->label_text() : box->objectName());
                if (box->objectName() == QLatin1String("msg_box_big")) {
                    owner = box->parentWidget();
                    box->close();
                    return;
                }
                if (message && message->confirm_button())
                    message->confirm_button()->click();
                else
                    box->close();
                answer_next();
            });
        };
        answer_next();
        form.confirm();
        QCOMPARE(seen.size(), 3);
        QVERIFY2(seen.last().contains(copy_texts::some_failed.trimmed()), qPrintable(seen.last()));
        QVERIFY(seen.last().contains(find_base_group("hasab_hasab")->caption(copy_kind::server).trimmed()));
        QVERIFY(owner == &form || (owner && owner->objectName() == QLatin1String("long_task_window")));
        QCOMPARE(connection::open(p)->scalar(QStringLiteral("select count(*) from center where company = 7")).toInt(), 4);
    }

    // Without the right nothing runs.
    void right_checked()
    {
        current_rights().clear();
        login_state s = session();
        admin::base_copy_form form(copy_kind::company, s);
        form.company_box()->setCurrentIndex(1);
        form.picker()->choose(0, QStringLiteral("center"));
        form.confirm();
        QVERIFY(shown_.isEmpty());
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from center where company = 2")).toInt(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_base_copy_form)
#include "tst_base_copy_form.moc"
