// The two editions of the letter registers on the engine under test: each
// screen opened by its name from the opener, with its caption, right, void
// mark and file rows; the store's right, log texts and typed-number rule
// per edition.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/opener.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters_ui/letter_form.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/secretariat_forms.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::secretariat::letters;
using record::record_button;

// Runs three data-driven tests, in which each row names an edition and carries the results
// expected of it. The connection and its tables are made once and shared, so init empties the
// tables before every row, and the numbers and counts checked later rely on that. Rights are
// process-wide state: the screen and store tests set them through grant before they open a form or
// build a store, and cleanup clears them again. The screen test goes through the form registry and
// a real document area, the store test works on letter_store directly, and the number rule is
// checked as a plain function of its settings.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)

namespace {

// Used both as the argument of grant and as a column type in the data tables, so one row can name
// the right that should work and the one that should not.
enum class held { automation, secretariat, none };

// Only the rights of one edition (or none).
void grant(held which)
{
    // Starts from an empty result, so none grants nothing and neither edition's branch can carry
    // over what an earlier call gave.
    rights_result r;
    if (which == held::automation) {
        // The automation has separate update and delete rights and gets both here. The secretariat
        // branch below sets the update right alone, and the tests still expect its holder to be
        // able to delete. Each right is set twice, as a flag and as a menu key, and the two must
        // agree.
        r.flags.right_kavon_auto_updateable = r.flags.right_kavon_auto_deleteable = true;
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_UPDATEABLE"));
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_DELETEABLE"));
    } else if (which == held::secretariat) {
        r.flags.right_kavon_updateable = true;
        r.held.insert(QStringLiteral("MENU_KAVON_UPDATEABLE"));
    }
    current_rights().set(r);
}

const letter_edition automation = letter_edition::automation;
// The longer name is needed: the using directives make the namespace kavon::secretariat visible,
// so a constant called plain secretariat would be ambiguous.
const letter_edition secretariat_edition = letter_edition::secretariat;

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must be
// done at global scope. Without it held could not be a QTest column or be fetched with QFETCH.
Q_DECLARE_METATYPE(held)

class tst_letter_editions : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Rebuilt by init for every row. Only the screen test reads it, by copying it into
    // current_login(); the store test makes its own login from the letter fixture.
    login_state state_;
    test::dialogue_recorder dialogues_;

    // The open child screen of that name in the document area.
    static letter_form* child(QMdiArea* area, const QString& name)
    {
        // Stops at the first widget with that name. If that widget is not a letter_form the cast
        // gives null, the same result as when no such window is open.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return qobject_cast<letter_form*>(sub->widget());
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // release() hands the fresh database over to the shared pointer, which owns it from here
        // on and is also given to the login state.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
        // Has to run before any open_form call, since the screens are looked up by the names
        // registered here.
        register_secretariat_forms();
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        // A fixed day in place of the real one, so a run does not depend on its date.
        state_.today_persian = QStringLiteral("1403/02/01");
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        forget_form_keys();
    }

    // Each screen opens from its name at the newest letter of its kind, in
    // its edition's caption; its buttons follow that edition's right only;
    // the void mark and the file rows are the edition's.
    void screen_of_each_edition_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<held>("own_right");
        QTest::addColumn<held>("other_right");
        // Also stands for the edition in the checks on the refer and picker buttons, which are
        // expected exactly where the void mark is.
        QTest::addColumn<bool>("void_box");
        QTest::addColumn<int>("file_rows");
        // Row counts include blank rows. With one stored file the automation grid shows 2 rows and
        // the secretariat grid 20; once that file is deleted they show 1 and 10.
        QTest::addColumn<int>("rows_after_delete");
        QTest::newRow("automation incoming") << "kavon_auto_nameh_in" << 1 << "نامه هاي وارده &  اتوماسيون اداري"
                                             << held::automation << held::secretariat << true << 2 << 1;
        QTest::newRow("automation outgoing") << "kavon_auto_nameh_out" << 2 << "نامه هاي صادره & اتوماسيون اداري"
                                             << held::automation << held::secretariat << true << 2 << 1;
        QTest::newRow("automation internal") << "kavon_auto_nameh_internal" << 3 << "نامه هاي داخلي & اتوماسيون"
                                             << held::automation << held::secretariat << true << 2 << 1;
        QTest::newRow("secretariat incoming") << "kavon_nameh_in" << 1 << "فرم نامه هاي وارده & کاونخانه"
                                              << held::secretariat << held::automation << false << 20 << 10;
        QTest::newRow("secretariat outgoing") << "kavon_nameh_out" << 2 << "فرم نامه هاي صادره & کاونخانه"
                                              << held::secretariat << held::automation << false << 20 << 10;
        QTest::newRow("secretariat internal") << "kavon_nameh_internal" << 3 << "فرم نامه هاي داخلي & کاونخانه"
                                              << held::secretariat << held::automation << false << 20 << 10;
    }

    void screen_of_each_edition()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(held, own_right);
        QFETCH(held, other_right);
        QFETCH(bool, void_box);
        QFETCH(int, file_rows);
        QFETCH(int, rows_after_delete);
        // Two letters of the tested kind, so that opening on 6 shows the newest was picked and not
        // the first.
        for (qint64 n : {4, 6})
            test::put_letter(*conn_, kind, n);
        const store::attachment_owner owner{1, kind, 6, {}};
        // For kind 3 this stores letter 9 under kind 1. A screen that ignored the kind would open
        // on 9 and fail the check for 6 below.
        test::put_letter(*conn_, kind == 1 ? 2 : 1, 9);   // the other kind's newer letter
        current_login() = state_;
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        // The edition's own right comes first, then the other edition's, against the same letters.
        for (const held right : {own_right, other_right}) {
            grant(right);
            // The first pass deletes its file and the second does not, so clearing and storing
            // again gives each pass exactly one file.
            conn_->exec(QStringLiteral("DELETE FROM data_public"));
            store::file_store(*conn_, owner).put(0, QStringLiteral("a.txt"), QStringLiteral("متن"), QByteArray("x"));
            QVERIFY(open_form(form));
            letter_form* screen = child(area, form);
            QVERIFY(screen);
            QCOMPARE(screen->windowTitle(), caption);
            QCOMPARE(screen->shown().number, qint64(6));
            const bool may = right == own_right;
            QCOMPARE(screen->button(record_button::append)->isEnabled(), may);
            QCOMPARE(screen->button(record_button::update)->isEnabled(), may);
            QCOMPARE(screen->button(record_button::remove)->isEnabled(), may);
            // In the secretariat edition the box must not exist at all; a hidden one would fail
            // here.
            QCOMPARE(screen->field(QStringLiteral("mbatel")) != nullptr, void_box);
            // The automation refers lines to cartables; the secretariat's
            // lines are plain.
            QCOMPARE(screen->refer_button() && !screen->refer_button()->isHidden(), void_box);
            QCOMPARE(screen->line_grid() && !screen->line_grid()->picker_button()->isHidden(), void_box);
            auto* files = screen->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
            QVERIFY(files);
            QCOMPARE(files->rowCount(), file_rows);
            if (may) {
                // Its only file deleted: the edition's empty rows.
                dialogues_.answer = 1;
                // Row 0 holds the one stored file. The count after it shows the file has left the
                // table as well as the grid.
                QVERIFY(files->delete_row(0));
                QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public")).toInt(), 0);
                QCOMPARE(files->rowCount(), rows_after_delete);
            }
            // Both passes open a screen of the same name and child() returns the first match, so
            // this one must be gone before the next opens.
            area->closeAllSubWindows();
            QApplication::processEvents();
        }
        // The area goes away with main when the function returns, so the host pointer is cleared
        // before it can dangle.
        set_form_host(nullptr);
    }

    // The store saves and deletes under its edition's right only, and logs
    // each with its edition's text before the register number.
    void store_of_each_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<held>("right");
        QTest::addColumn<QString>("saved_text");
        QTest::addColumn<QString>("deleted_text");
        // Marks a refusal: store_of_each_edition takes an empty saved_text to mean that both save
        // and delete must fail.
        const QString none;
        // The texts end in 1 because the register was just emptied, so the first letter saved gets
        // number 1.
        QTest::newRow("automation incoming")
            << automation << letter_kind::incoming << held::automation
            << " اتوماسيون اداري نامه وارده به شماره دفتر 1" << " اتوماسيون اداري نامه وارده به شماره دفتر 1";
        QTest::newRow("automation internal")
            << automation << letter_kind::internal << held::automation
            << " اتوماسيون اداري نامه داخلي به شماره دفتر 1" << " اتوماسيون اداري نامه داخلي به شماره دفتر 1";
        QTest::newRow("automation, the secretariat's right") << automation << letter_kind::incoming
                                                             << held::secretariat << none << none;
        QTest::newRow("secretariat incoming")
            << secretariat_edition << letter_kind::incoming << held::secretariat
            << " کاونخانه نامه وارده به شماره دفتر 1" << " کاونخانه نامه وارده به شماره دفتر 1";
        QTest::newRow("secretariat outgoing")
            << secretariat_edition << letter_kind::outgoing << held::secretariat
            << " کاونخانه نامه صادره به شماره دفتر 1" << " کاونخانه نامه صادره به شماره دفتر 1";
        // The one row where the two texts differ, by the blank at the start; trimming either would
        // break the match.
        QTest::newRow("secretariat internal: the save's text has no leading blank")
            << secretariat_edition << letter_kind::internal << held::secretariat
            << "کاونخانه نامه داخلي به شماره دفتر 1" << " کاونخانه نامه داخلي به شماره دفتر 1";
        QTest::newRow("secretariat, the automation's rights") << secretariat_edition << letter_kind::outgoing
                                                              << held::automation << none << none;
    }

    void store_of_each_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(held, right);
        QFETCH(QString, saved_text);
        QFETCH(QString, deleted_text);
        grant(right);
        letter_store store(test::letter_login(*conn_, test::letter_session()), kind, store_use::register_screen,
                           edition);
        letter l = test::new_letter(kind);
        save_request r;
        r.kind = kind;
        r.adding = true;
        const store::save_outcome saved = store.save(l, r);
        // Finds the log row by its action word alone, which is enough because one test row saves
        // once and deletes once.
        const auto logged = [&](const QString& amal) {
            return conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = ?"), {amal}).toString();
        };
        if (saved_text.isEmpty()) {
            QVERIFY(!saved.ok());
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(), 0);
            // Deleting a stored letter is refused alike.
            test::put_letter(*conn_, int(kind), 1);
            // The letter was put straight into the table, past the store, so there is something to
            // delete. The count staying at 1 shows the refusal left it there.
            QVERIFY(!store.remove(store.loaded(*store.find(1))).ok());
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(), 1);
            return;
        }
        QVERIFY(saved.ok());
        QCOMPARE(logged(QStringLiteral("درج")), saved_text);
        // Finding the letter under 1 also confirms the number the save gave it; find must succeed
        // here, as its result is dereferenced.
        QVERIFY(store.remove(store.loaded(*store.find(1))).ok());
        QCOMPARE(logged(QStringLiteral("حذف")), deleted_text);
    }

    // The automation also opens the register number by its per-kind
    // settings boxes; the secretariat types it by the numbering mode alone.
    void typed_number_rule_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("box_ticked");
        QTest::addColumn<bool>("typed");
        QTest::newRow("automation, box ticked") << automation << letter_kind::incoming << 1 << true << true;
        // Same kind, mode and ticked box as the row above; only the edition differs, and the
        // answer turns from true to false.
        QTest::newRow("secretariat, box ticked") << secretariat_edition << letter_kind::incoming << 1 << true << false;
        QTest::newRow("secretariat mode 4 outgoing") << secretariat_edition << letter_kind::outgoing << 4 << false << true;
        // Paired with the row above: under mode 4 the secretariat types the number of an outgoing
        // letter but not of an incoming one.
        QTest::newRow("secretariat mode 4 incoming") << secretariat_edition << letter_kind::incoming << 4 << false << false;
        QTest::newRow("secretariat mode 5 internal") << secretariat_edition << letter_kind::internal << 5 << false << true;
    }

    void typed_number_rule()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(int, mode);
        QFETCH(bool, box_ticked);
        QFETCH(bool, typed);
        register_settings s;
        s.check_no_daftar = mode;
        // All three boxes get the same value, so the row need not say which box belongs to its
        // kind.
        s.in_nameh_in = s.in_nameh_out = s.in_nameh_int = box_ticked;
        QCOMPARE(number_typed(s, kind, edition), typed);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_editions)
#include "tst_letter_editions.moc"
