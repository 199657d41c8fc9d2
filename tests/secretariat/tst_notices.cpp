// Notices to the places of a letter's lines on the engine under test: the
// places read from the lines, the users found for them within the company,
// the notices sent only to users with a computer name, a second client
// showing its own text when the notice names its host and its user takes
// messages, the letter screens' button and dialog, and the places entered
// on the posts screen.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/dialect_extra_notice.h"
#include "kit/widgets/boxes.h"
#include "kit/opener.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_form_notice.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "secretariat/notices/letter_notices.h"
#include "secretariat/notices/notice_form.h"
#include "documents/posts/post_store.h"
#include "secretariat/posts/posts_form.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/secretariat_forms.h"
#include "documents/widgets/choice_grid.h"
#include "services/notice/notice_service.h"
#include "services/ui/escape.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using namespace kavon::secretariat::notices;

namespace {

const QString finance = QStringLiteral("مالي");
const QString office = QStringLiteral("اداري");
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");
const QString ali_pc = QStringLiteral("PC-ALI");

// Lines as "place|action" texts.
std::vector<place_line> lines_of(const QStringList& texts)
{
    std::vector<place_line> out;
    for (const QString& t : texts)
        out.push_back({t.section(QLatin1Char('|'), 0, 0), t.section(QLatin1Char('|'), 1, 1)});
    return out;
}

// Recipients as "computer/user/kind" texts.
QStringList texts_of(const std::vector<recipient>& rows)
{
    QStringList out;
    for (const recipient& r : rows)
        out << QStringLiteral("%1/%2/%3").arg(r.computer, r.user, kind_text(r.kind));
    return out;
}

void grant_secretariat()
{
    rights_result r;
    r.flags.right_kavon_updateable = true;
    r.held.insert(QStringLiteral("MENU_KAVON_UPDATEABLE"));
    current_rights().set(r);
}

} // namespace

class tst_notices : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void add_user(short company, int serial, const QString& name, const QString& computer, const QString& referral,
                  const QString& copy)
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, login_name) VALUES (?, ?, ?, ?)"),
                    {company, serial, name, computer});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_radif (company, serial, no, name_arja, name_copy) "
                                   "VALUES (?, ?, 1, ?, ?)"),
                    {company, serial, referral, copy});
    }

    void add_login_user(int serial, short message)
    {
        conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, "
                                   "name_ability, menu_ability, layout_report, layout_print, backup_place, export_place, "
                                   "computer_name, attach, message) VALUES (?, 0, 1, ?, 'h', 0, 0, 'c', 'k', '', '', '', "
                                   "'', '', '', ?)"),
                    {serial, QStringLiteral("u%1").arg(serial), message});
    }

    // Ali answers for finance (referral) and office (copy), Sara, without a
    // computer name, for finance (referral) and the empty copy place; Reza
    // of company 2 for finance and office.
    void add_users()
    {
        add_user(1, 1, ali, QStringLiteral(" PC-ALI "), finance, office);
        add_user(1, 2, sara, QStringLiteral("   "), finance, QString());
        add_user(2, 1, reza, QStringLiteral("PC-REZA"), finance, office);
    }

    static letter_form* child(QMdiArea* area, const QString& name)
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return qobject_cast<letter_form*>(sub->widget());
        return nullptr;
    }

    // Types a line into the screen's referral lines (the outgoing screen's
    // copies) or with `copies` into the internal screen's copy lines.
    static void type_line(letter_form* screen, bool copies, const QString& place, const QString& action = {})
    {
        if (referral_lines_grid* grid = copies ? screen->copy_grid() : screen->line_grid()) {
            QStringList cells;
            for (int c = 0; c < referral_lines_grid::column_count; ++c)
                cells << QString();
            cells[referral_lines_grid::recipient] = place;
            cells[referral_lines_grid::action] = action;
            grid->grid()->append_row(cells);
            return;
        }
        auto* grid = qobject_cast<kit::line_grid*>(notice_lines_table(*screen, copies));
        QVERIFY(grid);
        std::vector<QStringList> lines = grid->lines();
        QStringList cells;
        for (size_t c = 0; c < grid->columns().size(); ++c)
            cells << QString();
        cells[grid->column_of(QStringLiteral("mahal"))] = place;
        if (const int a = grid->column_of(QStringLiteral("aghdam")); a >= 0)
            cells[a] = action;
        lines.push_back(cells);
        grid->set_lines(lines);
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList tables = test::letter_tables + test::letter_screen_tables
                             + QStringList{QStringLiteral("Kavon_adari_radif"), QStringLiteral("carbar"),
                                           QStringLiteral("Kavon_auto_chart")};
        tables.removeDuplicates();
        fixture_.create(*conn_, tables);
        register_secretariat_forms();
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login() = state_;
        dialogues_.kept_kinds.clear();
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        forget_form_keys();
    }

    // The places of the lines: each once, trimmed; a referral line acted on
    // and a line without a place give none; copy lines have no action.
    void places_of_lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("a place twice once") << QStringList{"مالي|", " مالي |"} << false << QStringList{finance};
        QTest::newRow("acted on passed by, the same place still taken")
            << QStringList{"مالي|پيگيري شد", "اداري|", "مالي|  "} << false << QStringList{office, finance};
        QTest::newRow("acted on only") << QStringList{"مالي|پيگيري شد"} << false << QStringList{};
        QTest::newRow("empty places passed by") << QStringList{"|", "   |", "اداري|"} << true << QStringList{office};
    }

    void places_of_lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, copies);
        QFETCH(QStringList, places);
        QCOMPARE(places_of(lines_of(lines), copies ? place_kind::copy : place_kind::referral), places);
    }

    // Each dialog's list: its users of the company by name, a user once per
    // kind, the internal letter's copies first.
    void recipients_of_each_dialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("referrals");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("listed");
        const QString ali_referred = QStringLiteral("PC-ALI/علي/ارجاع");
        const QString sara_referred = QStringLiteral("/سارا/ارجاع");
        const QString ali_copied = QStringLiteral("PC-ALI/علي/رونوشت");
        QTest::newRow("incoming, one place on two lines")
            << 1 << QStringList{"مالي|", "مالي|"} << QStringList{} << QStringList{sara_referred, ali_referred};
        QTest::newRow("incoming, the line acted on gives no one") << 1 << QStringList{"مالي|پيگيري"} << QStringList{}
                                                                  << QStringList{};
        QTest::newRow("incoming, no lines") << 1 << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("outgoing, copy place") << 2 << QStringList{} << QStringList{"اداري|"} << QStringList{ali_copied};
        QTest::newRow("outgoing, an empty place matches no empty copy place")
            << 2 << QStringList{} << QStringList{"|"} << QStringList{};
        QTest::newRow("internal, one user twice, copy first")
            << 3 << QStringList{"مالي|"} << QStringList{"اداري|"} << QStringList{ali_copied, sara_referred, ali_referred};
        QTest::newRow("internal, a place of another company's user only")
            << 3 << QStringList{"فني|"} << QStringList{} << QStringList{};
    }

    void recipients_of_each_dialog()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, referrals);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, listed);
        add_users();
        add_user(2, 2, QStringLiteral("نادر"), QStringLiteral("PC-N"), QStringLiteral("فني"), QString());
        const notice_dialog* dialog = notice_dialog_of_kind(kind);
        QVERIFY(dialog);
        QCOMPARE(texts_of(recipients_of(*conn_, 1, *dialog, lines_of(referrals), lines_of(copies))), listed);
    }

    // Two users on one computer stand as two rows, and that computer gets
    // two notices.
    void one_computer_two_users()
    {
        add_user(1, 1, ali, ali_pc, finance, QString());
        add_user(1, 2, QStringLiteral("مينا"), QStringLiteral("pc-ali"), finance, QString());
        const std::vector<recipient> rows = recipients_of(*conn_, 1, *notice_dialog_of_kind(1), lines_of({"مالي|"}), {});
        QCOMPARE(texts_of(rows), (QStringList{"PC-ALI/علي/ارجاع", "pc-ali/مينا/ارجاع"}));
        add_login_user(9, 1);
        dialogues_.kept_kinds = {message_kind::notice};
        notice::notice_receiver station(*conn_, 1, 9, ali_pc);
        QCOMPARE(send_notices(*conn_, 1, rows), 2);
        QTRY_COMPARE_WITH_TIMEOUT(dialogues_.shown, (QStringList{notice::notice_texts::referral, notice::notice_texts::referral}),
                                  5000);
    }

    // A second client (its own connection) shows its own text for a notice
    // naming its host (letter case and blanks aside), of its company, while
    // its user takes messages; nothing otherwise. Rows without a computer
    // name are not sent.
    void second_client_receives_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<short>("company");
        QTest::addColumn<short>("message");
        QTest::addColumn<QStringList>("shown");
        const QStringList both{notice::notice_texts::referral, notice::notice_texts::copy};
        QTest::newRow("its host, messages taken") << "pc-ali" << short(1) << short(1) << both;
        QTest::newRow("messages refused") << "pc-ali" << short(1) << short(0) << QStringList{};
        QTest::newRow("another host") << "pc-sara" << short(1) << short(1) << QStringList{};
        QTest::newRow("another company") << "pc-ali" << short(2) << short(1) << QStringList{};
    }

    void second_client_receives()
    {
        QFETCH(QString, host);
        QFETCH(short, company);
        QFETCH(short, message);
        QFETCH(QStringList, shown);
        add_login_user(9, message);
        std::unique_ptr<connection> second = connection::open(conn_->params());
        notice::notice_receiver receiver(*second, company, 9, host);
        QVERIFY(receiver.listening());
        // The station shows its notices as the program's one-line notice.
        dialogues_.kept_kinds = {message_kind::notice};
        const std::vector<recipient> rows{{QStringLiteral(" PC-ALI "), ali, place_kind::referral},
                                          {QStringLiteral("  "), sara, place_kind::referral},
                                          {ali_pc, ali, place_kind::copy}};
        // What came over the wire, heard beside the receiver on its link.
        QObject ear;
        QStringList heard;
        QVERIFY(listen_notifications(*second, notice::notice_channel, &ear,
                                     [&heard](const QString& payload) { heard << payload; }));
        QCOMPARE(send_notices(*conn_, 1, rows), 2);
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 5000);
        QApplication::processEvents();
        QCOMPARE(dialogues_.shown, shown);
    }

    // The program's receiver listens on a link of its own; a link cut from
    // the server is found at the next check and listening starts again on a
    // new one.
    void station_listens_again_after_its_link_is_cut()
    {
        add_login_user(9, 1);
        dialogues_.kept_kinds = {message_kind::notice};
        notice::station_receiver station;
        station.start(conn_->params(), 1, 9, QStringLiteral("pc-ali"));
        QVERIFY(station.receiver());
        QVERIFY(station.link() != conn_.get());
        if (conn_->engine() == engine_kind::postgres) {
            const qint64 pid = station.link()->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            QVERIFY(conn_->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
            QTRY_COMPARE_WITH_TIMEOUT(
                conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 0,
                10000);
        }
        station.check();
        QVERIFY(station.receiver());
        notice::send_notice(*conn_, 1, ali_pc, notice::notice_kind::referral);
        QTRY_COMPARE_WITH_TIMEOUT(dialogues_.shown, QStringList{notice::notice_texts::referral}, 5000);
        station.stop();
        QVERIFY(!station.receiver());
    }

    // A payload that is not a notice, or of a kind this station does not
    // know, shows nothing.
    void foreign_payloads_show_nothing()
    {
        add_login_user(9, 1);
        notice::notice_receiver receiver(*conn_, 1, 9, ali_pc);
        QStringList seen;
        receiver.show = [&seen](const QString& text) { seen << text; };
        for (const QString& payload : {QStringLiteral("1\t9\tPC-ALI"), QStringLiteral("x\t1\tPC-ALI"),
                                       QStringLiteral("1 PC-ALI"), QStringLiteral("1\t1\t")})
            receiver.receive(payload);
        QVERIFY(seen.isEmpty());
        receiver.receive(notice::encode({1, QStringLiteral("pc-ali"), 2}));
        QCOMPARE(seen, QStringList{notice::notice_texts::copy});
    }

    // Each secretariat letter screen carries its notice button; its dialog
    // lists the users of the lines typed and not saved, in the dialog's
    // columns; `ok` says a notice went out only when one did.
    void letter_screen_button_and_dialog_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("received");
        const QString& referred = notice::notice_texts::referral;
        const QString& copied = notice::notice_texts::copy;
        QTest::newRow("incoming") << "kavon_nameh_in" << "پيغام به محلهاي رونوشت و ارجاع" << "kavon_message_arja" << 2
                                  << QStringList{"/سارا/ارجاع", "PC-ALI/علي/ارجاع"} << QStringList{referred};
        QTest::newRow("outgoing") << "kavon_nameh_out" << "پيغام به محلهاي رونوشت" << "kavon_message_copy" << 2
                                  << QStringList{"PC-ALI/علي/رونوشت"} << QStringList{copied};
        QTest::newRow("internal") << "kavon_nameh_internal" << "پيغام به محلهاي رونوشت و ارجاع"
                                  << "kavon_message_arja_copy" << 3
                                  << QStringList{"PC-ALI/علي/رونوشت", "/سارا/ارجاع", "PC-ALI/علي/ارجاع"}
                                  << QStringList{copied, referred};
    }

    void letter_screen_button_and_dialog()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, dialog);
        QFETCH(int, columns);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, received);
        add_users();
        grant_secretariat();
        // Ali's station, its user taking messages.
        add_login_user(9, 1);
        notice::notice_receiver ali_station(*conn_, 1, 9, QStringLiteral("pc-ali"));
        QStringList texts;
        ali_station.show = [&texts](const QString& text) { texts << text; };
        QTemporaryDir layouts;
        current_login().grid_layout_folder = layouts.path();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        QVERIFY(open_form(form));
        letter_form* screen = child(area, form);
        QVERIFY(screen);
        auto* button = screen->findChild<QPushButton*>(QStringLiteral("message_carbar"));
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        screen->append();
        // The outgoing screen's one grid holds copies; the internal one's
        // second grid its copies.
        const bool outgoing = screen->variant().kind == 2;
        type_line(screen, false, outgoing ? office : finance);
        type_line(screen, false, outgoing ? QString() : finance, outgoing ? QString() : QStringLiteral("  "));
        if (screen->variant().kind == 3)
            type_line(screen, true, office);
        QTableWidget* lines = notice_lines_table(*screen, false);
        QVERIFY(lines);
        lines->setCurrentCell(1, 1);

        QStringList seen;
        int columns_seen = 0;
        QString name_seen;
        test::when_modal([&](QWidget* w) {
            auto* notices = qobject_cast<notice_form*>(w);
            if (!notices)
                return;
            name_seen = notices->objectName();
            columns_seen = notices->grid()->model()->columnCount();
            seen = texts_of(notices->listed());
            notices->send();
            notices->close();
        });
        button->click();
        QCOMPARE(name_seen, dialog);
        QCOMPARE(columns_seen, columns);
        QCOMPARE(seen, listed);
        QCOMPARE(lines->currentRow(), 0);
        // The list's built-in layout is written to its layout file.
        QVERIFY(QFile::exists(layouts.filePath(dialog + QStringLiteral(".grd"))));
        QCOMPARE(dialogues_.shown.last(), notice_dialog_texts::sent);
        QTRY_COMPARE_WITH_TIMEOUT(texts, received, 5000);
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
    }

    // A list where no one has a computer name sends nothing and says so
    // (not that a notice went out); the automation's screens have no button.
    void nothing_sent_is_not_called_sent()
    {
        add_user(1, 2, sara, QString(), finance, QString());
        notice_form form(state_, *notice_dialog_of_kind(1), lines_of({"مالي|"}), {});
        QCOMPARE(int(form.listed().size()), 1);
        QCOMPARE(form.send(), 0);
        QCOMPARE(dialogues_.shown, QStringList{notice_dialog_texts::none_sent});

        test::grant_letter_rights();
        std::unique_ptr<QWidget> automation(form_registry::instance().create(QStringLiteral("kavon_auto_nameh_in")));
        QVERIFY(automation);
        QVERIFY(!automation->findChild<QPushButton*>(QStringLiteral("message_carbar")));
    }

    // Esc closes the dialog the button opened, and the letter screen stays.
    void escape_closes_the_dialog()
    {
        grant_secretariat();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        QVERIFY(open_form(QStringLiteral("kavon_nameh_in")));
        letter_form* screen = child(area, QStringLiteral("kavon_nameh_in"));
        QVERIFY(screen);
        QPointer<QWidget> opened;
        bool was_notices = false;
        test::when_modal([&opened, &was_notices](QWidget* w) {
            opened = w;
            was_notices = qobject_cast<notice_form*>(w) != nullptr;
            close_form_on_escape(Qt::Key_Escape);
        });
        // Returns only once the modal dialog has closed.
        QVERIFY(open_notices(*screen));
        QVERIFY(was_notices);
        QApplication::processEvents();
        QVERIFY(opened.isNull());   // closing released it
        QVERIFY(child(area, QStringLiteral("kavon_nameh_in")));
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
    }

    // The posts screen saves the places typed on its third page with the
    // post, and shows them again.
    void posts_screen_saves_places()
    {
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_SETUP"));
        current_rights().set(r);
        add_login_user(1, 1);
        posts_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.append();
        form.field_as<kit::pick_box>(QStringLiteral("mname"))->set_code(ali);
        QVERIFY(form.place_list()->enter_text(0, 0, finance));
        QVERIFY(form.place_list()->enter_text(1, 1, office));
        QVERIFY(form.place_list()->enter_text(2, 0, QStringLiteral("فني")));
        QVERIFY(form.place_list()->enter_text(2, 1, finance));
        QVERIFY(form.save());
        QStringList stored;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT no, name_arja, name_copy FROM Kavon_adari_radif "
                                                                "WHERE company = 1 AND serial = 1 ORDER BY no")))
            stored << QStringLiteral("%1 %2/%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        QCOMPARE(stored, (QStringList{"1 مالي/", "2 /اداري", "3 فني/مالي"}));
        // A new post starts without them; the stored post shows them again.
        form.append();
        QCOMPARE(form.place_list()->row_total(), 0);
        form.cancel();
        QVERIFY(form.show_key(1));
        QCOMPARE(form.place_list()->texts(1), (QStringList{QString(), office, finance}));
    }
};

KAVON_DB_TEST_MAIN(tst_notices)
#include "tst_notices.moc"
