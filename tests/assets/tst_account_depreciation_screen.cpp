// The depreciation by account and its voucher builder as a person uses
// them: the month list, the computation with its sums, the cards of the
// current account as their tab is entered, the voucher button under its
// right; the builder's lines built, their dimensions cleared, the voucher
// posted and the builder closed.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "assets/asset_setup.h"
#include "assets/asset_sums.h"
#include "assets/depreciation/account_depreciation_screen.h"
#include "assets/depreciation/voucher_form.h"
#include "assets/depreciation/voucher_posting.h"
#include "database/connection.h"
#include "database/store/kept_sums.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

// Each case starts from the two cards of init(), 300 in centre 1 and 200 in centre 2, both booked
// on asset account 1101001 in month seven, so 500 is the figure nearly every check comes back to.
// A case picks the month in a screen, computes it, and passes the screen's handoff to a
// voucher_form, which turns it into ledger lines. Month index 6 has to be chosen before computing,
// since the list opens on the first month and the rows are dated in the seventh.
class tst_account_depreciation_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // The session handed to the screens and builders; session() keeps it equal to the global
    // current_login(), so a case that alters one after init() has to alter the other too.
    login_state state_;
    // Stands in for the message forms while started: answers holds the replies to give, 1 for yes
    // and 0 for no, and shown collects the texts. It runs from init() to cleanup(), except where a
    // case stops it to meet the real form.
    test::dialogue_recorder dialogues_;

    QString one(const QString& sql) { return conn_->scalar(sql).toString(); }
    // Replaces the whole session, so it must run before a screen is constructed from state_. The
    // menu right is granted either way; the flag adds only the right to issue the voucher.
    void session(bool voucher_right)
    {
        QStringList rights{QStringLiteral("MENU_AMVAL_CART")};
        if (voucher_right)
            rights << QStringLiteral("right_amval_sodor_sanad");
        state_ = test::granted_session(conn_, rights);
        // The year has to match the 1403 in the dates card() writes, or the chosen month would
        // find no rows.
        state_.current_fiscal_year = QStringLiteral("1403");
        current_login() = state_;
    }
    // Writes one finalised card with a single depreciation row. The row's date is the last day of
    // month seven, because a month's depreciation is looked up by its closing day; an amount dated
    // earlier in the month would not be counted.
    void card(const char* label, const char* center, qint64 amount)
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QLatin1String(label)},
                       {QStringLiteral("label_name"), u("ميز ") + QLatin1String(label)}, {QStringLiteral("final"), QStringLiteral("1")},
                       {QStringLiteral("moein"), QStringLiteral("1101001")}});
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QLatin1String(label)},
                       {QStringLiteral("date"), QStringLiteral("1403/07/30")}, {QStringLiteral("asset"), amount},
                       {QStringLiteral("moein"), QStringLiteral("1101001")}, {QStringLiteral("center"), QLatin1String(center)},
                       {QStringLiteral("projeh"), QString()}});
        // Written here directly: the sums the runs keep are read again.
        read_booked_sums_again(*conn_, 1);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_asset", "amval_asset_sums", "amval_asset_line_sums", "amval_setup", "amval_moein", "amval_carbar_control",
                                 "hasab_setup", "hasab_hasab", "hasab_sanad", "hasab_sanad_radif", "hasab_sanad_save",
                                 "center", "projeh", "list_desc", "list_group", "carbar_control", "tables_status"});
    }

    // QtTest runs this before each case, so rows posted, deleted or changed by one case never
    // reach the next.
    void init()
    {
        fixture_.wipe();
        session(true);
        dialogues_.start();
        // Links the two sides of the voucher: number is the asset account the cards are booked on,
        // moein the expense account that takes the debit.
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("1101001")},
                       {QStringLiteral("name"), u("اثاثيه")}, {QStringLiteral("moein"), QStringLiteral("8101001")}});
        card("1", "1", 300);
        card("2", "2", 200);
        test::ledger_rows::setup(*conn_, 1, {{QStringLiteral("col_width"), 3}, {QStringLiteral("first_sanad"), 1}});
        for (const char* general : {"110", "810"})
            test::ledger_rows::account(*conn_, 1, 3, QLatin1String(general), QString(), QString(), u("كل"));
        // With a column width of 3, general 110 and code 1001 make up account 1101001. This
        // account refuses a centre while the expense account below requires one, which is why the
        // debits split by centre and the credit does not.
        test::ledger_rows::account(*conn_, 1, 4, QStringLiteral("110"), QStringLiteral("1001"), QString(), u("انباشته"),
                                   {{QStringLiteral("center"), u("نباشد")}, {QStringLiteral("taf_ok"), 2}});
        test::ledger_rows::account(*conn_, 1, 4, QStringLiteral("810"), QStringLiteral("1001"), QString(), u("هزينه"),
                                   {{QStringLiteral("center"), u("باشد")}, {QStringLiteral("taf_ok"), 2}});
        for (const char* code : {"1", "2"})
            test::put_row(*conn_, QStringLiteral("center"), {{QStringLiteral("company"), 1}, {QStringLiteral("center_code"), QLatin1String(code)},
                                                             {QStringLiteral("center_name"), u("مركز ") + QLatin1String(code)}});
    }

    // QtTest calls this after a failed case as well, so a recorder left running by an early return
    // is still stopped.
    void cleanup() { dialogues_.stop(); }

    void accounts_cards_and_voucher()
    {
        account_depreciation_screen screen(state_);
        screen.show();
        QCOMPARE(screen.windowTitle(), u("گزارش استهلاك انباشته در معين داراييها & اموال "));
        QCOMPARE(screen.month_list()->count(), 12);
        QCOMPARE(screen.month_list()->currentText(), u("فروردين"));
        QCOMPARE(screen.tabs()->tabText(0), u("گزارش كلي "));
        QCOMPARE(screen.tabs()->tabText(1), u("ريز اموال "));
        // Before a computation the voucher button opens nothing.
        QVERIFY(!screen.open_voucher());
        // The list counts from 0, so index 6 is the seventh month, Mehr.
        screen.month_list()->setCurrentIndex(6);
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        kit::data_grid* accounts = screen.sheet_grid(QStringLiteral("SSDBGrid1"));
        // Both cards share account 1101001, so they fold into one row of 300 + 200 = 500.
        QCOMPARE(accounts->row_count(), 1);
        QCOMPARE(accounts->model()->index(0, 2).data().toString(), u("اثاثيه"));
        QCOMPARE(screen.sum_label(QStringLiteral("sum_asset_month"))->text(), QStringLiteral("500"));
        // The year's sum equals the month's because neither card has a row in an earlier month.
        QCOMPARE(screen.sum_label(QStringLiteral("sum_asset_col"))->text(), QStringLiteral("500"));
        // Entering the tab is what fills the card list for the current account, so the switch must
        // come before the grid is read.
        screen.tabs()->setCurrentIndex(1);
        kit::data_grid* cards = screen.sheet_grid(QStringLiteral("SSDBGrid2"));
        QCOMPARE(cards->row_count(), 2);
        QCOMPARE(cards->model()->index(1, 3).data().toString(), QStringLiteral("2"));
        QCOMPARE(cards->model()->index(1, 1).data().toString(), QStringLiteral("200"));

        // The builder is given the handoff directly, without going through the voucher button; it
        // works from the computed result and the month named in it.
        voucher_form builder(state_, screen.handoff());
        builder.show();
        QCOMPARE(builder.windowTitle(), u("توليد سند حسابداري & اموال"));
        QCOMPARE(builder.year_to_date()->text(), u("صدور سند حسابداري از ابتداي سال تا ماه مهر"));
        builder.build();
        // Two centres, one asset account: two debits and one credit.
        QCOMPARE(builder.grid()->lines().size(), size_t(3));
        // The debits are 300 for centre 1 and 200 for centre 2, balanced by a single credit of 500
        // on the last line, index 2.
        QCOMPARE(builder.sum_debit()->text(), QStringLiteral("500"));
        QCOMPARE(builder.grid()->cell(0, voucher_cell::desc), u(" استهلاك اموال براي ماه مهر"));
        // A centre typed on the credit line is cleared as its account forbids.
        builder.grid()->set_cell(2, voucher_cell::center, QStringLiteral("1"));
        dialogues_.answers = {1};
        builder.clear_dimensions_asked();
        QCOMPARE(builder.grid()->cell(2, voucher_cell::center), QString());
        QCOMPARE(dialogues_.shown.last(), u(" حذف انجام گرديد "));
        dialogues_.answers = {1};
        QVERIFY(builder.post());
        QCOMPARE(dialogues_.shown.last(), posting_texts::posted_notice(1, 1));
        // Counts the stored voucher rows, one for each line of the grid, so clearing the centre
        // has removed a dimension and not a line.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif")), QStringLiteral("3"));
        QVERIFY(!builder.isVisible());
    }

    void voucher_button_under_its_right()
    {
        // Replaces the session init() made, before the screen reads its rights.
        session(false);
        account_depreciation_screen screen(state_);
        QVERIFY(!screen.findChild<QPushButton*>(QStringLiteral("hasab_sanad"))->isEnabled());
        screen.month_list()->setCurrentIndex(6);
        // Computing first rules out the other ground for refusal, a screen with no computation
        // yet; what then stops open_voucher() is the missing right, even when it is called past
        // the disabled button.
        screen.calculate();
        QVERIFY(!screen.open_voucher());
    }

    void a_declined_posting_writes_nothing()
    {
        account_depreciation_screen screen(state_);
        screen.month_list()->setCurrentIndex(6);
        screen.calculate();
        voucher_form builder(state_, screen.handoff());
        builder.show();
        builder.build();
        dialogues_.answers = {0};
        QVERIFY(!builder.post());
        // The question being the last text shown means that no posted notice followed it.
        QCOMPARE(dialogues_.shown.last(), posting_texts::question);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad")), QStringLiteral("0"));
        // The built lines outlive the refusal, so the person can still correct them and post
        // again.
        QCOMPARE(builder.sum_debit()->text(), QStringLiteral("500"));
        QVERIFY(builder.isVisible());
    }

    // The voucher is built from the computation the accounts show: a row
    // booked after "محاسبه" reaches it only once the month is computed again.
    // A row removed and a row changed outside the program: the screen shows
    // the sums kept before them until the depreciation rebuild counts the
    // sums again, then what the rows hold.
    void the_rebuild_mends_what_the_screen_shows()
    {
        // Plain SQL leaves the kept sums untouched: they still say 500 while the rows now hold
        // 250.
        conn_->exec(QStringLiteral("DELETE FROM amval_asset WHERE company = 1 AND label = '2'"));
        conn_->exec(QStringLiteral("UPDATE amval_asset SET asset = 250 WHERE company = 1 AND label = '1'"));
        // Opens a new screen for each reading, so the second result cannot come from figures the
        // first one had computed.
        const auto shown = [&] {
            account_depreciation_screen screen(state_);
            screen.show();
            screen.month_list()->setCurrentIndex(6);
            screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
            return screen.sum_label(QStringLiteral("sum_asset_month"))->text() + u'|'
                   + screen.sum_label(QStringLiteral("sum_asset_col"))->text();
        };
        QCOMPARE(shown(), QStringLiteral("500|500"));
        rebuild_book_values(test::store_login(*conn_, 1));
        // The expected figure is taken from the rows themselves, then pinned to 250 so that an
        // empty table could not pass.
        const QString rows = one(QStringLiteral("SELECT SUM(asset) FROM amval_asset WHERE company = 1"));
        QCOMPARE(rows, QStringLiteral("250"));
        QCOMPARE(shown(), rows + u'|' + rows);
    }

    // The handoff belongs to the last computation. Card 3 adds 700 and card() also renews the kept
    // sums, yet the total stays 500 until calculate() runs again and gives 500 + 700 = 1200.
    void voucher_lines_of_the_computation()
    {
        account_depreciation_screen screen(state_);
        screen.month_list()->setCurrentIndex(6);
        QVERIFY(screen.calculate());
        card("3", "1", 700);
        const auto month_total = [](const voucher_handoff& h) {
            qint64 sum = 0;
            for (const depreciation_line& l : h.month_lines)
                sum += l.asset_month;
            return sum;
        };
        QCOMPARE(month_total(screen.handoff()), qint64(500));
        QVERIFY(screen.calculate());
        QCOMPARE(month_total(screen.handoff()), qint64(1200));
    }

    // A blocked account typed into a line's account cell is refused as the
    // cell is left (Tab), in the real message form: closed, the editor is
    // still open with the focus and the code, the line keeps its account;
    // an open account then leaves the cell (Enter).
    void a_blocked_account_keeps_the_cell()
    {
        // General 110 with code 2001 gives 1102001, the code typed further down; active 0 is what
        // blocks it.
        test::ledger_rows::account(*conn_, 1, 4, QStringLiteral("110"), QStringLiteral("2001"), QString(), u("مسدود"),
                                   {{QStringLiteral("active"), 0}, {QStringLiteral("taf_ok"), 2}});
        account_depreciation_screen screen(state_);
        screen.month_list()->setCurrentIndex(6);
        QVERIFY(screen.calculate());
        voucher_form builder(state_, screen.handoff());
        builder.show();
        // Keyboard focus is part of what is checked, so the window must really be on screen before
        // a cell is edited.
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        builder.build();
        kit::line_grid* grid = builder.grid();
        const QString before = grid->cell(0, voucher_cell::account);
        QVERIFY(!before.isEmpty());
        // From here the real message form has to appear, because its effect on the focus is the
        // point of the case; leave_refused() returns the texts that were shown.
        dialogues_.stop();
        grid->setCurrentCell(0, voucher_cell::account);
        grid->edit(grid->model()->index(0, voucher_cell::account));
        // Item views parent their cell editors to the viewport. The guarded pointer turns null
        // once the grid destroys the editor, which is how the case tells an open cell from a
        // closed one.
        QPointer<QComboBox> editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->setEditText(QStringLiteral("1102001"));
        QCOMPARE(test::leave_refused(editor), QStringList{u("حساب مسدود ميباشد .. امكان ثبت وجود ندارد")});
        QVERIFY(editor);
        // Asks the window for its focus widget, which stays known even when another window is the
        // active one.
        QCOMPARE(builder.focusWidget(), editor.data());
        QCOMPARE(editor->currentText(), QStringLiteral("1102001"));
        QCOMPARE(grid->cell(0, voucher_cell::account), before);

        // Takes whichever of the two accounts the cell does not hold, so the final comparison can
        // only pass if the cell really changed.
        const QString open_account = before == QStringLiteral("1101001") ? QStringLiteral("8101001") : QStringLiteral("1101001");
        conn_->exec(QStringLiteral("UPDATE hasab_hasab SET active = 1 WHERE number = ?"), {open_account});
        editor->setEditText(open_account);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view deletes a closed editor later, from the event loop, so this waits instead of
        // checking at once.
        QTRY_VERIFY(!editor);
        QCOMPARE(grid->cell(0, voucher_cell::account), open_account);
    }

    // Each grid's layout file is written from the built-in layout when it
    // is missing and read back when it is there.
    void layout_files_read_or_written()
    {
        QTemporaryDir folder;
        // The folder is set in both copies of the session, the global one and the one passed to
        // the screens.
        current_login().grid_layout_folder = folder.path();
        state_.grid_layout_folder = folder.path();
        const QString accounts_file = folder.filePath(QStringLiteral("amval_asset_moein.grd"));
        {
            // Constructing the screen is enough to write its two files; it is never shown here.
            account_depreciation_screen screen(state_);
            QVERIFY(QFile::exists(accounts_file));
            QVERIFY(QFile::exists(folder.filePath(QStringLiteral("amval_asset_moein1.grd"))));
            voucher_form builder(state_, screen.handoff());
            QVERIFY(QFile::exists(folder.filePath(QStringLiteral("amval_sanad_generate.grd"))));
        }
        QFile file(accounts_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::optional<grid_layout_data> layout = grid_layout_from_bytes(file.readAll());
        file.close();
        QVERIFY(layout && layout->columns.size() == 4);
        // The width is changed only in the file, so finding 321 in a new screen proves that the
        // file was read and not the built-in layout.
        layout->columns[2].width = 321;
        QVERIFY(save_grid_layout_file(*layout, accounts_file));
        account_depreciation_screen screen(state_);
        // The third entry of the layout need not be the third section of the header; its logical
        // index names the section to measure.
        QCOMPARE(screen.sheet_grid(QStringLiteral("SSDBGrid1"))->horizontalHeader()->sectionSize(layout->columns[2].logical), 321);
        // The temporary folder is removed when the case ends, so the global session must not go on
        // naming it.
        current_login().grid_layout_folder.clear();
    }
};

KAVON_DB_TEST_MAIN(tst_account_depreciation_screen)
#include "tst_account_depreciation_screen.moc"
