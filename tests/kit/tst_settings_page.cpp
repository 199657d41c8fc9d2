// The settings page kit: declared fields over one settings row (filled when
// the page opens, the owned columns saved with the log row, one validation
// pass that may refuse), and the same kit as a tool dialog without a table.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QPushButton>
#include <QtTest>

#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

const QString too_early = QStringLiteral(" شماره اول بايد از 10 بزرگتر باشد ");

// A button that opens the screen `form`.
page_action door_to(const QString& button, const QString& form)
{
    page_action door;
    door.button = button;
    door.caption = QStringLiteral("در");
    door.form = form;
    return door;
}

settings_page_decl automation_page()
{
    settings_page_decl d;
    d.form_name = QStringLiteral("probe_setup");
    d.caption = QStringLiteral("تنظيمات");
    field_decl arja = field(QStringLiteral("delete_arja"), QStringLiteral("حذف"), QStringLiteral("delete_arja"), 0,
                            field_kind::check);
    arja.owned = false;
    d.fields = {field(QStringLiteral("CONTROL_DATE"), QStringLiteral("كنترل تاريخ"), QStringLiteral("control_date"), 0,
                      field_kind::check),
                field(QStringLiteral("first_in"), QStringLiteral("اولين"), QStringLiteral("first_in"), 18,
                      field_kind::number),
                field(QStringLiteral("mTABLO"), QStringLiteral("تابلو"), QStringLiteral("tablo"), 100), arja};
    store::settings_decl row;
    row.table = QStringLiteral("Kavon_setup");
    row.columns = {QStringLiteral("control_date"), QStringLiteral("first_in"), QStringLiteral("tablo"),
                   QStringLiteral("delete_arja")};
    row.log = {QStringLiteral("kavon_carbar_control"), QStringLiteral(" تنظيمات ")};
    d.row = row;
    d.check = [](settings_page&, field_row& values) -> std::optional<store::save_outcome> {
        if (values.value(QStringLiteral("first_in")).toLongLong() < 10)
            return store::save_outcome::refused(too_early, QStringLiteral("first_in"));
        return std::nullopt;
    };
    return d;
}

} // namespace

class tst_settings_page : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder talk_;
    QStringList& shown_ = talk_.shown;
    short& answer_ = talk_.answer;

    int count(const QString& sql) { return conn_->scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, {QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control")});
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM Kavon_setup"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_carbar_control"));
        state_ = test::admin_session(conn_, 7, 1);
        talk_.start();
    }

    void cleanup() { talk_.stop(); }

    // Opening makes the company's row and shows it; `ok` stores what the
    // boxes hold in the owned columns with one log row, and shows the row
    // again; a box shown only is never written.
    void a_page_loads_and_saves_its_row()
    {
        settings_page page(automation_page(), state_);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(page.box_as<QLineEdit>(QStringLiteral("first_in"))->text(), QStringLiteral("1"));
        QVERIFY(page.box_as<QCheckBox>(QStringLiteral("delete_arja"))->isChecked());

        page.box_as<QLineEdit>(QStringLiteral("first_in"))->setText(QStringLiteral("250"));
        page.box_as<QLineEdit>(QStringLiteral("mTABLO"))->setText(QStringLiteral("  جلسه  "));
        page.box_as<QCheckBox>(QStringLiteral("CONTROL_DATE"))->setChecked(true);
        page.box_as<QCheckBox>(QStringLiteral("delete_arja"))->setChecked(false);
        page.button(QStringLiteral("ok"))->click();
        QCOMPARE(shown_, QStringList{QStringLiteral(" ذخيره شد ")});
        QCOMPARE(count(QStringLiteral("SELECT first_in FROM Kavon_setup WHERE company = 1")), 250);
        QCOMPARE(count(QStringLiteral("SELECT control_date FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(count(QStringLiteral("SELECT delete_arja FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tablo FROM Kavon_setup")).toString(), QStringLiteral("جلسه"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE serial = 7")), 1);
        QVERIFY(page.box_as<QCheckBox>(QStringLiteral("delete_arja"))->isChecked());
    }

    // A door opens its screen handing it the page's own right, so that the
    // screen can ask for the right of whichever page opened it.
    void a_door_hands_its_page_right()
    {
        QVariantMap handed;
        form_registry::instance().add(QStringLiteral("probe_door"), [&handed](const form_args& args) -> QWidget* {
            handed = args;
            return nullptr;
        });
        settings_page_decl d = automation_page();
        d.right = QStringLiteral("menu_probe_setup");
        d.actions = {door_to(QStringLiteral("SSCommand6"), QStringLiteral("probe_door"))};
        settings_page page(d, state_);
        page.button(QStringLiteral("SSCommand6"))->click();
        QCOMPARE(handed.value(opener_right_arg).toString(), QStringLiteral("menu_probe_setup"));
    }

    // A page in a modal dialog gives way to a screen of the document area
    // its door opens (else the screen could not be reached until the
    // dialog closes); a door to another modal screen leaves it open.
    void a_door_to_a_child_screen_closes_the_dialog_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("child screen") << true;
        QTest::newRow("modal screen") << false;
    }
    void a_door_to_a_child_screen_closes_the_dialog()
    {
        QFETCH(bool, child);
        QMdiArea area;
        set_form_host(&area);
        form_registry::instance().add(QStringLiteral("probe_screen"), [child](const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("probe_screen"));
            if (child)
                set_child_form(w);
            else
                QTimer::singleShot(0, w, &QWidget::close);
            return w;
        });
        settings_page_decl d = automation_page();
        d.in_dialog = true;
        d.actions = {door_to(QStringLiteral("SSCommand4"), QStringLiteral("probe_screen"))};
        settings_page page(d, state_);
        QSignalSpy cancelled(&page, &settings_page::cancelled);
        page.button(QStringLiteral("SSCommand4"))->click();
        QCOMPARE(cancelled.count(), child ? 1 : 0);
        QCOMPARE(area.subWindowList().size(), child ? 1 : 0);
        qDeleteAll(area.subWindowList());
        set_form_host(nullptr);
    }

    // The validation pass refuses with its message and nothing is written.
    void a_refusal_writes_nothing()
    {
        settings_page page(automation_page(), state_);
        page.box_as<QLineEdit>(QStringLiteral("first_in"))->setText(QStringLiteral("5"));
        QVERIFY(!page.save());
        QCOMPARE(shown_, QStringList{too_early});
        QCOMPARE(count(QStringLiteral("SELECT first_in FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // Check boxes of one column: the stored place ticks its box (none for
    // a value out of range, or the last when one must stay ticked);
    // ticking one clears the others; unticking the last ticked one ticks
    // the next only when one must stay ticked.
    void check_boxes_of_one_column_data()
    {
        QTest::addColumn<bool>("one_ticked");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("after_unticking");
        QTest::newRow("second") << false << 2 << 2 << 0;
        QTest::newRow("none") << false << 0 << 0 << 0;
        QTest::newRow("out of range") << false << 5 << 0 << 0;
        QTest::newRow("one ticked: first") << true << 1 << 1 << 2;
        QTest::newRow("one ticked: out of range") << true << 7 << 3 << 2;
    }

    void check_boxes_of_one_column()
    {
        QFETCH(bool, one_ticked);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, after_unticking);
        field_decl d = field(QStringLiteral("mode"), {}, QStringLiteral("mode"), 0, field_kind::checks);
        d.choices = {QStringLiteral("يک"), QStringLiteral("دو"), QStringLiteral("سه")};
        d.one_ticked = one_ticked;
        declared_fields fields({d});
        QWidget page;
        fields.build(&page, 0);
        fields.show_row({{QStringLiteral("mode"), stored}});
        QCOMPARE(fields.read_row().value(QStringLiteral("mode")).toInt(), shown);
        const auto box = [&](int i) { return page.findChild<QCheckBox*>(QStringLiteral("mode%1").arg(i)); };
        box(2)->click();
        QVERIFY(!box(3)->isChecked());
        box(1)->click();
        QVERIFY(!box(2)->isChecked());
        QCOMPARE(fields.read_row().value(QStringLiteral("mode")).toInt(), 1);
        QVERIFY(fields.changed());
        box(1)->click();
        QCOMPARE(fields.read_row().value(QStringLiteral("mode")).toInt(), after_unticking);
    }

    // A tool dialog: no table; a required box left blank stops it before
    // the run; the run gets the checked values, and its refusal keeps the
    // dialog open with its message.
    void a_tool_dialog_runs_with_its_values()
    {
        settings_page_decl d;
        d.form_name = QStringLiteral("probe_tool");
        field_decl place = field(QStringLiteral("mplace"), QStringLiteral("محل"), QStringLiteral("place"), 50);
        place.required = true;
        place.required_message = QStringLiteral(" محل را وارد نماييد ");
        d.fields = {place, field(QStringLiteral("mall"), QStringLiteral("همه"), QStringLiteral("all"), 0, field_kind::check)};
        field_row got;
        int runs = 0;
        d.run = [&](settings_page&, const field_row& values) {
            ++runs;
            got = values;
            return values.value(QStringLiteral("place")).toString() == QLatin1String("x")
                       ? store::save_outcome::refused(QStringLiteral(" محل نادرست "))
                       : store::save_outcome::done();
        };
        d.done_notice = QStringLiteral(" انجام شد ");
        settings_page tool(d, state_);
        QVERIFY(!tool.save());
        QCOMPARE(runs, 0);
        QCOMPARE(shown_, QStringList{QStringLiteral(" محل را وارد نماييد ")});

        shown_.clear();
        tool.box_as<QLineEdit>(QStringLiteral("mplace"))->setText(QStringLiteral("x"));
        QVERIFY(!tool.save());
        QCOMPARE(shown_, QStringList{QStringLiteral(" محل نادرست ")});

        shown_.clear();
        tool.box_as<QLineEdit>(QStringLiteral("mplace"))->setText(QStringLiteral(" /tmp/b "));
        tool.box_as<QCheckBox>(QStringLiteral("mall"))->setChecked(true);
        QVERIFY(tool.save());
        QCOMPARE(runs, 2);
        QCOMPARE(got.value(QStringLiteral("place")).toString(), QStringLiteral("/tmp/b"));
        QCOMPARE(got.value(QStringLiteral("all")).toInt(), 1);
        QCOMPARE(shown_, QStringList{QStringLiteral(" انجام شد ")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_settings_page)
#include "tst_settings_page.moc"
