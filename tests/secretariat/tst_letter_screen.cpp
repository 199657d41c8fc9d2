// The three letter screens as a user works them, on the engine under test:
// opening at a key or at the newest letter, new and cancel, rights, the
// referral of lines and the pick lists.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QCompleter>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "kit/record/record_prompts.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/secretariat_forms.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_print.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/data/pick_lists.h"
#include "services/reports/print_form.h"
#include "services/scan/scanner.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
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
using namespace kavon::documents;
using record::record_button;
using record::record_state;

namespace {

const QStringList tables = test::letter_tables + test::letter_screen_tables;

const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");

} // namespace

class tst_letter_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    void add_letter(int kind, int number, const QString& subject = QString(), int company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, "
                                   "company, no_sanad, faras, gir) VALUES (?, '1403/01/10', ?, '1403/01/09', ?, ?, ?, '0', '0')"),
                    {number, QStringLiteral("A/%1").arg(number), subject, company, kind});
    }

    void add_post(const QString& name, const QString& kind_text = QString())
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0)"),
                    {name});
        if (!kind_text.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, name, sanad) VALUES (1, ?, ?)"),
                        {name, kind_text});
    }

    void grant(bool update, bool remove)
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = update;
        r.flags.right_kavon_auto_deleteable = remove;
        if (update)
            r.held.insert(letters::letter_rights::update.toUpper());
        if (remove)
            r.held.insert(letters::letter_rights::remove.toUpper());
        current_rights().set(r);
    }

    std::unique_ptr<letter_form> open(int kind, const QVariant& key = {})
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(kind), state_);
        form->set_opening_key(key);
        form->machine();   // the opening load
        return form;
    }

    // A stored incoming letter shown on its screen, with posts for ali
    // and sara to refer it to.
    std::unique_ptr<letter_form> shown_letter_for_two_posts()
    {
        add_post(ali);
        add_post(sara);
        add_letter(1, 12, QStringLiteral("قرارداد"));
        auto form = open(1);
        form->show();
        return form;
    }

    // The open child screen of that name in the document area.
    static letter_form* child(QMdiArea* area, const QString& name)
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return qobject_cast<letter_form*>(sub->widget());
        return nullptr;
    }

    // A file of `name` holding `bytes` in the folder; empty when it could
    // not be written.
    static QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

    static QString text(letter_form& f, const char* box)
    {
        QWidget* w = f.field(QLatin1String(box));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* pick = qobject_cast<kit::pick_box*>(w))
            return pick->code();
        return w ? w->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        grant(true, true);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The letter a screen opens on: the key handed by the opener when that
    // letter is stored, else the newest letter of the screen's own kind.
    void opening_letter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("shown");
        QTest::newRow("menu: the newest") << 1 << QVariant() << 9;
        QTest::newRow("a stored key") << 1 << QVariant(5) << 5;
        QTest::newRow("a key deleted meanwhile") << 1 << QVariant(57) << 9;
        QTest::newRow("a key of another kind") << 2 << QVariant(9) << 20;
        QTest::newRow("internal, nothing of it stored") << 3 << QVariant(5) << 0;
    }

    void opening_letter()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, key);
        QFETCH(int, shown);
        for (int n : {3, 5, 9})
            add_letter(1, n);
        add_letter(2, 20);
        add_letter(1, 30, QString(), 2);   // another company's
        auto form = open(kind, key);
        QCOMPARE(form->shown().number, qint64(shown));
        if (shown == 0) {
            QCOMPARE(form->machine().state(), record_state::empty);
            QVERIFY(form->button(record_button::append)->isEnabled());
            QVERIFY(!form->button(record_button::next)->isEnabled());
        } else {
            QCOMPARE(text(*form, "mdaftar_num"), QString::number(shown));
            QVERIFY(!form->button(record_button::cancel)->isEnabled());
        }
        // The settings row is made once, with the table's defaults.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        open(kind, key);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
    }

    // The opener hands its key to a new screen and to one already open.
    void opener_key_reaches_the_screen()
    {
        for (int n : {3, 5, 9})
            add_letter(1, n);
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        const QString name = QStringLiteral("kavon_auto_nameh_in");
        QVERIFY(open_form(name, {{QStringLiteral("key"), 5}}));
        letter_form* form = child(area, name);
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(5));
        QVERIFY(open_form(name, {{QStringLiteral("key"), 3}}));
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(form->shown().number, qint64(3));
        // Typed input keeps the screen where it is.
        form->append();
        QVERIFY(open_form(name, {{QStringLiteral("key"), 9}}));
        QVERIFY(form->machine().adding());
        // Closed and opened from the menu: the last key again.
        form->cancel();
        area->closeAllSubWindows();
        QApplication::processEvents();
        QVERIFY(open_form(name));
        QCOMPARE(child(area, name)->shown().number, qint64(9));
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
        forget_form_keys();
    }

    // The store's question is asked by the screen, which saves again with
    // the answer; a refusal is shown and nothing is written.
    void save_asks_then_refuses()
    {
        add_letter(3, 4, QStringLiteral("خريد"));
        add_letter(3, 7, QStringLiteral("فروش"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET name_faras = ?, name_gir = ?"), {ali, sara});
        auto form = open(3, 4);
        QCOMPARE(form->shown().number, qint64(4));
        auto* number = form->field_as<QLineEdit>(QStringLiteral("mnameh_num"));
        number->setText(QStringLiteral("A/7"));
        const QString question = letters::letter_texts::nameh_num_used_head + QStringLiteral("7")
                                 + letters::letter_texts::nameh_num_used_tail;
        answer_ = 0;
        QVERIFY(!form->save());
        QCOMPARE(shown_.last(), question);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE nameh_num = 'A/7'")), 1);
        answer_ = 1;
        shown_.clear();
        QVERIFY(form->save());
        QCOMPARE(shown_.count(question), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE nameh_num = 'A/7'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ?"),
                       {QStringLiteral("بروزآوري")}),
                 1);
        form->field_as<QLineEdit>(QStringLiteral("mnameh_num"))->setText(QStringLiteral("  "));
        QVERIFY(!form->save());
        QCOMPARE(shown_.last(), letters::letter_texts::no_nameh_num);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE nameh_num = 'A/7'")), 2);
    }

    void new_and_cancel()
    {
        add_letter(1, 4, QStringLiteral("خريد"));
        add_letter(1, 7, QStringLiteral("فروش"));
        auto form = open(1);
        QCOMPARE(form->shown().number, qint64(7));
        form->append();
        QVERIFY(form->machine().adding());
        QCOMPARE(text(*form, "mdaftar_num"), QString());
        QCOMPARE(text(*form, "mmozoh"), QString());
        QCOMPARE(text(*form, "mnameh_num"), QString());
        // The registration date stays as the letter before showed it.
        QCOMPARE(text(*form, "mdaftar_date"), QStringLiteral("1403/01/10"));
        QVERIFY(form->button(record_button::update)->isEnabled());
        QVERIFY(form->button(record_button::cancel)->isEnabled());
        for (record_button b : {record_button::first, record_button::previous, record_button::next, record_button::last,
                                record_button::append, record_button::remove})
            QVERIFY(!form->button(b)->isEnabled());
        // An activation does not bring Delete back while the letter is typed.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
        QVERIFY(!form->button(record_button::remove)->isEnabled());
        QVERIFY(!form->refer_button()->isEnabled());
        QCOMPARE(form->line_grid()->grid()->row_total(), 0);

        // Cancel shows the letter of before; deleted meanwhile, the newest.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE daftar_num = 7"));
        form->cancel();
        QCOMPARE(form->shown().number, qint64(4));
        QCOMPARE(text(*form, "mmozoh"), QStringLiteral("خريد"));
        QVERIFY(!form->button(record_button::cancel)->isEnabled());
        QVERIFY(form->button(record_button::remove)->isEnabled());

        // Cancel on a screen that was empty leaves it empty.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        auto empty = open(3);
        empty->append();
        empty->cancel();
        QCOMPARE(empty->machine().state(), record_state::empty);
        QVERIFY(empty->button(record_button::append)->isEnabled());
        QVERIFY(!empty->button(record_button::update)->isEnabled());
    }

    // The outgoing screen with the keep setting clears only the numbers and
    // the void mark.
    void new_outgoing_keeps_fields_by_setting()
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_clear_screen) VALUES (1, 1)"));
        add_letter(2, 4, QStringLiteral("خريد"));
        auto form = open(2);
        form->append();
        QCOMPARE(text(*form, "mmozoh"), QStringLiteral("خريد"));
        QCOMPARE(text(*form, "mdaftar_num"), QString());
        QCOMPARE(text(*form, "mnameh_num"), QString());
    }

    void rights_on_the_buttons_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("remove");
        QTest::newRow("both") << true << true;
        QTest::newRow("update only") << true << false;
        QTest::newRow("delete only") << false << true;
        QTest::newRow("none") << false << false;
    }

    void rights_on_the_buttons()
    {
        QFETCH(bool, update);
        QFETCH(bool, remove);
        add_letter(1, 1);
        grant(update, remove);
        auto form = open(1);
        QCOMPARE(form->button(record_button::append)->isEnabled(), update);
        QCOMPARE(form->button(record_button::update)->isEnabled(), update);
        QCOMPARE(form->button(record_button::remove)->isEnabled(), remove);
        QVERIFY(!form->button(record_button::cancel)->isEnabled());
        // Emptied, New still needs the right.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        auto empty = open(1);
        QCOMPARE(empty->button(record_button::append)->isEnabled(), update);
    }

    // Three lines sent together: three referral rows numbered 0, 1, 2 and
    // three cartable items; a recipient the kind may not reach is refused
    // aloud and left out.
    void refer_three_lines()
    {
        add_post(ali);
        add_post(sara);
        add_post(reza);
        add_post(QStringLiteral("مينا"), QStringLiteral("نامه صادره"));   // not for incoming letters
        add_letter(1, 12, QStringLiteral("قرارداد"));
        auto form = open(1);
        form->line_grid()->add_recipients({ali, QStringLiteral("مينا"), sara, reza});
        QCOMPARE(form->line_grid()->grid()->row_total(), 3);
        // The one left out is named, never dropped without a word.
        QCOMPARE(shown_.size(), 1);
        QVERIFY(shown_.first().startsWith(QStringLiteral("مينا")));
        shown_.clear();
        QVERIFY(form->refer());
        QCOMPARE(shown_.first(), letter_texts::refer_first_line + QStringLiteral("\r\r") + letter_texts::refer_question_tail);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE daftar_num = 12 AND company = 1")), 3);
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM kavon_arja WHERE daftar_num = 12")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE sanad = 12 AND no = '1'")), 3);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM Kavon_inbox WHERE girandeh = ?"), {sara}).toString(),
                 QStringLiteral("قرارداد"));
        QCOMPARE(shown_.last(), letter_texts::referred);
        // The grid shows the sent lines again; a second press sends nothing new.
        QCOMPARE(form->line_grid()->grid()->row_total(), 3);
        QVERIFY(form->line_grid()->stored_at(2));
        form->refer();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 3);
    }

    // The referral grid offers the posts as stored when a cell opens (a
    // post made while the screen is open is taken), and lines typed and not
    // referred stay in the grid, unsent, through a save of the letter; the
    // refer button then sends them.
    void typed_lines_through_a_save()
    {
        add_post(ali);
        add_letter(1, 12, QStringLiteral("قرارداد"));
        auto form = open(1);
        referral_lines_grid* lines = form->line_grid();
        add_post(sara);   // after the screen opened
        QVERIFY(lines->grid()->enter_text(0, referral_lines_grid::recipient, sara));
        QVERIFY(lines->grid()->enter_text(1, referral_lines_grid::recipient, ali));
        form->field_as<QLineEdit>(QStringLiteral("mpeavast"))->setText(QStringLiteral("2"));
        shown_.clear();
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT peavast FROM kavon_sanad WHERE daftar_num = 12")).toString().trimmed(),
                 QStringLiteral("2"));
        QCOMPARE(lines->grid()->texts(referral_lines_grid::recipient), (QStringList{sara, ali}));
        QVERIFY(!lines->stored_at(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
        QVERIFY(form->refer());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE daftar_num = 12")), 2);
        QVERIFY(lines->stored_at(1));
    }

    // Closing a stored letter asks only about what is unsaved, in words
    // that say what: fields typed, lines of the referral grid not referred
    // (a save keeps them apart, so they are asked about after it too), or
    // both; a letter saved with nothing left apart closes unasked. Declined
    // (the real question closed as the user closes it on one row), the
    // screen stays.
    void closing_asks_about_what_is_unsaved_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("real");
        const QString fields = record::texts::drop_input_question;
        const QString lines = documents::referral_texts::lines_not_referred_question;
        QTest::newRow("fields typed") << true << false << false << fields << true;
        QTest::newRow("a line not referred, after a save") << false << true << true << lines << true;
        QTest::newRow("a line not referred, after two saves") << true << true << true << lines << false;
        QTest::newRow("fields and a line typed") << true << true << false << record::texts::two_part(fields, lines)
                                                 << false;
        QTest::newRow("saved, nothing left apart") << true << false << true << QString() << false;
    }
    void closing_asks_about_what_is_unsaved()
    {
        QFETCH(bool, typed);
        QFETCH(bool, line);
        QFETCH(bool, saved);
        QFETCH(QString, asked);
        QFETCH(bool, real);
        auto form = shown_letter_for_two_posts();
        if (line)
            QVERIFY(form->line_grid()->grid()->enter_text(0, referral_lines_grid::recipient, sara));
        if (typed)
            QTest::keyClicks(form->field_as<QLineEdit>(QStringLiteral("mpeavast")), QStringLiteral("2"));
        if (saved) {
            QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
            // A second save with the line still apart asks nothing more.
            if (typed && line)
                QVERIFY(form->save());
        }
        shown_.clear();
        answer_ = 0;
        QStringList said;
        if (real) {
            dialogues_.stop();
            test::close_message(said);
        }
        const bool closed = form->close();
        if (real)
            dialogues_.start();
        else
            said = shown_.filter(QStringLiteral("آيا"));
        QCOMPARE(said, asked.isEmpty() ? QStringList() : QStringList{real ? asked.trimmed() : asked});
        QCOMPARE(closed, asked.isEmpty());
        // Confirmed, the screen closes and drops what was apart.
        if (!closed) {
            answer_ = 1;
            QVERIFY(form->close());
        }
    }

    // A cell of the referral grid still being typed into when the letter is
    // saved or referred goes with the others, through the grid holding its
    // editor: the console says nothing about an editor of another view.
    void open_cell_kept_at_save_and_refer_data()
    {
        QTest::addColumn<bool>("refer");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        for (const bool refer : {false, true}) {
            const QByteArray how = refer ? "refer, " : "save, ";
            QTest::newRow(how + "first line, action") << refer << 0 << int(referral_lines_grid::action);
            QTest::newRow(how + "second line, action") << refer << 1 << int(referral_lines_grid::action);
            QTest::newRow(how + "second line, recipient") << refer << 1 << int(referral_lines_grid::recipient);
        }
    }
    void open_cell_kept_at_save_and_refer()
    {
        QFETCH(bool, refer);
        QFETCH(int, row);
        QFETCH(int, column);
        auto form = shown_letter_for_two_posts();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        choice_grid* grid = form->line_grid()->grid();
        QVERIFY(grid->enter_text(0, referral_lines_grid::recipient, ali));
        if (row > 0 && column != referral_lines_grid::recipient)
            QVERIFY(grid->enter_text(row, referral_lines_grid::recipient, sara));
        const QString typed = column == referral_lines_grid::recipient ? sara : QStringLiteral("پيگيري شود");
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(cell));
        QVERIFY(box);
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        test::type_text(box->lineEdit(), typed);
        shown_.clear();
        const test::console_watch console;
        // The buttons as the user presses them.
        if (refer)
            QVERIFY2(form->refer(), qPrintable(shown_.join(u'|')));
        else
            QTest::mouseClick(form->button(record_button::update), Qt::LeftButton);
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
        QCOMPARE(grid->rows().at(size_t(row)).at(column), typed);
        if (refer) {
            const QString stored = column == referral_lines_grid::recipient ? QStringLiteral("mahal") : QStringLiteral("aghdam");
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM kavon_arja WHERE radif = ?").arg(stored), {row}).toString(),
                     typed);
        } else {
            QCOMPARE(shown_.value(0), record::texts::saved);
        }
    }

    // A recipient picked from the drop-down's list and left with Enter, then
    // an action typed into the second line and left with Enter: each value
    // goes into its cell and Enter moves on, with nothing said on the
    // console about an editor of another view; the letter then saves or
    // refers both lines.
    void picked_and_entered_cells_data()
    {
        QTest::addColumn<bool>("refer");
        QTest::newRow("saved") << false;
        QTest::newRow("referred") << true;
    }
    void picked_and_entered_cells()
    {
        QFETCH(bool, refer);
        auto form = shown_letter_for_two_posts();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        choice_grid* grid = form->line_grid()->grid();
        const test::console_watch console;
        // The first line's recipient, picked.
        const QModelIndex first = grid->model()->index(0, referral_lines_grid::recipient);
        grid->setCurrentIndex(first);
        grid->edit(first);
        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(first));
        QVERIFY(box);
        box->setFocus();
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        const int at = box->findText(ali);
        QVERIFY(at >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(at, 0)).center());
        QTRY_VERIFY(!list->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
        // What the key set going runs before anything is looked at.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!grid->indexWidget(first));
        QTRY_COMPARE(grid->currentIndex(), grid->model()->index(0, referral_lines_grid::recipient + 1));
        QCOMPARE(grid->rows().at(0).at(referral_lines_grid::recipient), ali);
        // The second line's action, typed.
        QVERIFY(grid->enter_text(1, referral_lines_grid::recipient, sara));
        const QModelIndex action = grid->model()->index(1, referral_lines_grid::action);
        grid->setCurrentIndex(action);
        grid->edit(action);
        box = qobject_cast<QComboBox*>(grid->indexWidget(action));
        QVERIFY(box);
        box->setFocus();
        box->lineEdit()->selectAll();
        test::type_text(box->lineEdit(), QStringLiteral("پيگيري شود"));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTRY_VERIFY(!grid->indexWidget(action));
        QCOMPARE(grid->rows().at(1).at(referral_lines_grid::action), QStringLiteral("پيگيري شود"));
        shown_.clear();
        if (refer)
            QVERIFY2(form->refer(), qPrintable(shown_.join(u'|')));
        else
            QTest::mouseClick(form->button(record_button::update), Qt::LeftButton);
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
        if (refer) {
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT mahal FROM kavon_arja WHERE radif = 0")).toString(), ali);
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT aghdam FROM kavon_arja WHERE radif = 1")).toString(),
                     QStringLiteral("پيگيري شود"));
        } else {
            QCOMPARE(shown_.value(0), record::texts::saved);
            QCOMPARE(grid->rows().size(), size_t(2));
        }
    }

    // Another station deleted an earlier letter, or changed or deleted the
    // shown one, after the screen showed it: the refer is refused with the
    // save's stale text, nothing is sent, and the screen shows again what
    // the number holds now.
    void refer_a_letter_changed_meanwhile_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("shown_after");   // letter number on the screen after; empty: not checked
        QTest::newRow("an earlier letter deleted")
            << QStringList{QStringLiteral("DELETE FROM kavon_sanad WHERE daftar_num = 1"),
                           QStringLiteral("UPDATE kavon_sanad SET daftar_num = daftar_num - 1")}
            << QStringLiteral("A/3");
        QTest::newRow("the shown letter changed")
            << QStringList{QStringLiteral("UPDATE kavon_sanad SET mozoh = 'ديگر' WHERE daftar_num = 2")} << QStringLiteral("A/2");
        QTest::newRow("the shown letter deleted")
            << QStringList{QStringLiteral("DELETE FROM kavon_sanad WHERE daftar_num = 2")} << QString();
    }
    void refer_a_letter_changed_meanwhile()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, shown_after);
        add_post(ali);
        for (int n = 1; n <= 3; ++n)
            add_letter(1, n, QStringLiteral("موضوع"));
        auto form = open(1, QVariant(2));
        QCOMPARE(text(*form, "mnameh_num"), QStringLiteral("A/2"));
        form->line_grid()->add_recipients({ali});
        for (const QString& sql : change)
            conn_->exec(sql);
        QVERIFY(!form->refer());
        QCOMPARE(shown_.last(), letters::letter_texts::changed_meanwhile);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
        if (!shown_after.isEmpty())
            QCOMPARE(text(*form, "mnameh_num"), shown_after);
    }

    void refer_refusals()
    {
        add_post(ali);
        add_letter(1, 3);
        auto form = open(1);
        // Asked and answered no: nothing is written.
        form->line_grid()->add_recipients({ali});
        answer_ = 0;
        QVERIFY(!form->refer());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
        // A line without its recipient stops every line.
        answer_ = 1;
        form->line_grid()->grid()->append_row({QString(), QStringLiteral("جهت اقدام"), QString()});
        QVERIFY(!form->refer());
        QCOMPARE(shown_.last(), letter_texts::recipient_blank);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
        // A void letter is not referred.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET batel = 1"));
        auto void_form = open(1);
        void_form->line_grid()->add_recipients({ali});
        QVERIFY(!void_form->refer());
        QCOMPARE(shown_.last(), referral_texts::void_refer);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
    }

    // The outside party comes from the correspondents when the company has
    // any, else from the shared party list; F9 filters one box's view only.
    void outside_party_list_source()
    {
        for (const auto& [serial, family] : {std::pair{"101", "احمدي"}, std::pair{"102", "كريمي"}, std::pair{"103", "اكبري"}})
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                       "VALUES (?, '1403/01/01', ?, '', '', 1, 1)"),
                        {QLatin1String(serial), QString::fromUtf8(family)});
        auto shared = open(1);
        auto* box = shared->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        QVERIFY(!shared->pick_lists().outside().has_correspondents());
        shared->pick_lists().fill(box);
        QCOMPARE(box->count(), 3);
        auto other = open(1);
        auto* other_box = other->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        other->pick_lists().fill(other_box);
        box->setEditText(QStringLiteral("كريم"));
        QTest::keyClick(box, Qt::Key_F9);
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QStringLiteral("كريمي"));
        // The other screen's box and the session's list are whole.
        other->pick_lists().fill(other_box);
        QCOMPARE(other_box->count(), 3);
        QCOMPARE(state_.lookup->page(*conn_, lookup_list::file_person, QString())->rows.size(), size_t(3));
        // Closing the list shows it whole again.
        box->hidePopup();
        QCoreApplication::processEvents();
        shared->pick_lists().fill(box);
        QCOMPARE(box->count(), 3);

        // A party added on another station shows at the next opening.
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                   "VALUES ('104', '1403/01/01', 'نوري', '', '', 1, 1)"));
        update_tables_status(*conn_, QStringLiteral("file_person"), 1);
        shared->pick_lists().fill(box);
        QCOMPARE(box->count(), 4);

        // With correspondents, only they are offered.
        conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('102', 1, 1, '')"));
        auto correspondents = open(1);
        auto* c_box = correspondents->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        QVERIFY(correspondents->pick_lists().outside().has_correspondents());
        correspondents->pick_lists().fill(c_box);
        QCOMPARE(c_box->count(), 1);
        QCOMPARE(c_box->itemText(0), QStringLiteral("كريمي"));
    }

    // The reference number leads to the other register's screen, the
    // follow-up number to a letter of this one; the party card goes through
    // the opener by the party's kind.
    void letter_links()
    {
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        add_letter(1, 4);
        add_letter(1, 6);
        add_letter(2, 8);
        add_letter(2, 9);
        QVERIFY(open_form(QStringLiteral("kavon_auto_nameh_in"), {{QStringLiteral("key"), 6}}));
        auto* in = child(area, QStringLiteral("kavon_auto_nameh_in"));
        QVERIFY(in);
        QCOMPARE(in->shown().number, qint64(6));
        in->field_as<QLineEdit>(QStringLiteral("mataf_num"))->setText(QStringLiteral(" A/8 "));
        QVERIFY(in->follow_reference());
        auto* out = child(area, QStringLiteral("kavon_auto_nameh_out"));
        QVERIFY(out);
        QCOMPARE(out->shown().number, qint64(8));
        // The open outgoing screen is moved to the letter asked for.
        in->field_as<QLineEdit>(QStringLiteral("mataf_num"))->setText(QStringLiteral("A/9"));
        QVERIFY(in->follow_reference());
        QCOMPARE(out->shown().number, qint64(9));

        in->field_as<QLineEdit>(QStringLiteral("mpayro_num"))->setText(QStringLiteral("A/4"));
        QVERIFY(in->follow_up());
        QCOMPARE(in->shown().number, qint64(4));
        // Its own letter number, or a number no letter has: nothing moves.
        in->field_as<QLineEdit>(QStringLiteral("mpayro_num"))->setText(QStringLiteral("A/4"));
        QVERIFY(!in->follow_up());
        in->field_as<QLineEdit>(QStringLiteral("mpayro_num"))->setText(QStringLiteral("A/99"));
        QVERIFY(!in->follow_up());
        QCOMPARE(shown_.last(), QStringLiteral(" اين شماره نامه وارده در کاونخانه وجود ندارد "));
        QCOMPARE(in->shown().number, qint64(4));

        // The party's kind picks the card; unregistered, nothing opens.
        form_args handed;
        QString opened;
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().add(QLatin1String(card), [&, card](const form_args& args) -> QWidget* {
                opened = QLatin1String(card);
                handed = args;
                return nullptr;
            });
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                   "VALUES ('77', '1403/01/01', 'نوري', '', '', 1, 2)"));
        update_tables_status(*conn_, QStringLiteral("file_person"), 1);
        auto* party = in->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        in->pick_lists().fill(party);
        party->set_code(QStringLiteral("نوري"));
        in->open_party_card();
        QCOMPARE(opened, QStringLiteral("FILE_unreal"));
        QCOMPARE(handed.value(QStringLiteral("key")).toString(), QStringLiteral("77"));
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().remove(QLatin1String(card));
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
        forget_form_keys();
    }

    // The sheet prints the screen's header texts and the letter's lines.
    void print_sheet()
    {
        add_post(ali);
        add_post(sara);
        add_post(reza);
        add_letter(1, 12, QStringLiteral("قرارداد"));
        auto form = open(1);
        form->line_grid()->add_recipients({ali, sara, reza});
        QVERIFY(form->refer());
        report_context context;
        context.company = 1;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.fiscal_year = QStringLiteral("1403");
        context.show_print_time = false;
        std::unique_ptr<print_form> sheet = letter_print_form(*form, context);
        QVERIFY(sheet);
        const std::shared_ptr<report_document> pages = sheet->run();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString txt = dir.filePath(QStringLiteral("letter.txt"));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& part : {QStringLiteral("شركت نمونه"), QStringLiteral("نامه وارده"), QStringLiteral("قرارداد"),
                                    QStringLiteral("A/12"), QStringLiteral("1403/01/10")})
            QVERIFY2(text.contains(part), qPrintable(part));
        // One line per referral, each with its recipient.
        int lines = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("ارسال جهت اطلاع")))
                ++lines;
        QCOMPARE(lines, 3);
        for (const QString& name : {ali, sara, reza})
            QVERIFY(text.contains(name));
    }

    // Pages come from the scanner, are stored through the save button and
    // paged "n از m"; a deleted page closes the gap.
    void pages_from_the_scanner()
    {
        add_letter(1, 3);
        add_letter(2, 3);
        auto form = open(1);
        letter_pages* pages = form->pages();
        set_scanner(std::make_shared<fake_scanner>(false));
        pages->scan();
        QCOMPARE(shown_.last(), QStringLiteral(" اسكنر قابل دسترس نميباشد "));
        set_scanner(std::make_shared<fake_scanner>());
        pages->open();
        QCOMPARE(pages->status(), QString());
        QVERIFY(!pages->save());   // nothing in the viewer: nothing asked
        for (int n = 1; n <= 3; ++n) {
            pages->scan();
            QVERIFY(pages->save());
            QCOMPARE(pages->status(), QStringLiteral("%1 از %1").arg(n));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE sanad = 3 AND no_sanad = 21")), 3);
        pages->previous();
        QCOMPARE(pages->status(), QStringLiteral("2 از 3"));
        // Over the shown page: the first question answered no.
        pages->scan();
        dialogues_.answers = {0};
        QVERIFY(pages->save());
        dialogues_.start();
        QCOMPARE(pages->status(), QStringLiteral("2 از 3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures")), 3);
        QVERIFY(pages->remove());
        QCOMPARE(pages->status(), QStringLiteral("2 از 2"));
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM pictures WHERE sanad = 3 AND no_sanad = 21")), 2);
        // The other register's letter of the same number has none.
        auto out = open(2);
        out->pages()->open();
        QCOMPARE(out->pages()->page_count(), 0);
        set_scanner(nullptr);
    }

    // The files page holds the shown letter's attached files: stored,
    // copied out under their own name, refused without the update right,
    // none for another register's letter of the same number.
    void files_of_the_shown_letter()
    {
        add_letter(1, 4);
        add_letter(2, 4);
        QTemporaryDir dir;
        const QString path = write_file(dir, QStringLiteral("نامه.txt"), "letter body");
        QVERIFY(!path.isEmpty());
        auto form = open(1);
        auto* files = form->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
        QVERIFY(files);
        files->set_row_path(0, path);
        files->set_row_desc(0, QStringLiteral("متن"));
        QVERIFY(files->store_row(0));
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM data_public WHERE company = 1 AND no_sanad = 1 AND sanad = 4");
        QCOMPARE(count(stored), 1);
        QDir(dir.path()).mkdir(QStringLiteral("out"));
        const QString copy = files->copy_row_to(0, dir.filePath(QStringLiteral("out")));
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("نامه.txt"));

        // Without the update right nothing is stored.
        grant(false, false);
        auto again = open(1);
        auto* held = again->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
        held->set_row_path(1, path);
        QVERIFY(!held->store_row(1));
        QCOMPARE(count(stored), 1);
        QVERIFY(!shown_.isEmpty());

        auto out = open(2);
        auto* other = out->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
        QCOMPARE(other->row_path(0), QString());
    }

    // Next and previous walk the kind's letters of the company, over gaps
    // and past a letter another station deleted, and stay at either end;
    // each shows the letter's own row.
    void steps_walk_the_kinds_register()
    {
        add_letter(1, 2, QStringLiteral("دوم"));
        add_letter(1, 5, QStringLiteral("پنجم"));
        add_letter(1, 8, QStringLiteral("هشتم"));
        add_letter(2, 6, QStringLiteral("صادره"));
        add_letter(1, 7, QStringLiteral("شرکت ديگر"), 2);
        auto form = open(1);
        QCOMPARE(form->shown().number, qint64(8));
        const auto subject = [&] { return form->shown().stored.text(QStringLiteral("mozoh")).trimmed(); };
        const std::pair<record::step, qint64> walk[] = {
            {record::step::previous, 5}, {record::step::previous, 2}, {record::step::previous, 2},
            {record::step::next, 5},     {record::step::next, 8},     {record::step::next, 8}};
        for (const auto& [where, number] : walk) {
            form->go(where);
            QCOMPARE(form->shown().number, number);
        }
        QCOMPARE(subject(), QStringLiteral("هشتم"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 AND daftar_num = 5"));
        form->go(record::step::previous);
        QCOMPARE(form->shown().number, qint64(2));
        QCOMPARE(subject(), QStringLiteral("دوم"));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(8));
    }

    // The search tab finds through the store; the steps walk the result
    // and the list shows it.
    void search_walks_its_result()
    {
        add_letter(1, 2, QStringLiteral("خريد كالا"));
        add_letter(1, 5, QStringLiteral("فروش"));
        add_letter(1, 8, QStringLiteral("خريد خدمات"));
        add_letter(2, 9, QStringLiteral("خريد"));
        auto form = open(1);
        QVERIFY(form->search_panel());
        auto* number = form->search_panel()->box_as<QLineEdit>(QStringLiteral("mnameh_num1"));
        QVERIFY(number);
        number->setText(QStringLiteral("A/"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET nameh_num = 'X/5' WHERE daftar_num = 5"));
        QVERIFY(form->search());
        QCOMPARE(form->shown().number, qint64(2));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(8));   // 5 is not in the result
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(8));
        form->tabs()->setCurrentIndex(form->list_tab());
        QCOMPARE(form->list_grid()->model()->rowCount(), 2);
        // Nothing found: said, and the result stays.
        number->setText(QStringLiteral("Z/"));
        QVERIFY(!form->search());
        QCOMPARE(shown_.last(), record::texts::nothing_found);
        QCOMPARE(form->shown().number, qint64(8));
    }

    // The subject filter offers the subject list: a typed word narrows it
    // to the subjects holding the word, and the one picked finds the letter.
    void search_subject_from_the_list()
    {
        for (const QString& subject : {QStringLiteral("درخواست همکاری فنی"), QStringLiteral("قرارداد پشتیبانی")})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"),
                        {subject});
        add_letter(1, 3, QStringLiteral("درخواست همکاری فنی"));
        add_letter(1, 6, QStringLiteral("قرارداد پشتیبانی"));
        auto form = open(1);
        auto* subject = form->search_panel()->box_as<QComboBox>(QStringLiteral("mmozoh1"));
        QVERIFY(subject && subject->completer());
        QFocusEvent entered(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(subject, &entered);
        QCompleter* list = subject->completer();
        list->setCompletionPrefix(QStringLiteral("همکاری"));
        QCOMPARE(list->completionCount(), 1);
        subject->setEditText(list->currentCompletion());
        QVERIFY(form->search());
        QCOMPARE(form->shown().number, qint64(3));
    }

    // A sender typed into the incoming letter's party box, not picked from
    // its list, is stored as the party it names, in either spelling of kaf
    // and yeh; a name no party has is refused at the save with the
    // invalid-value text and the focus on the box, nothing stored; over the
    // whole party register as over the company's correspondents.
    void typed_sender_data()
    {
        QTest::addColumn<bool>("correspondents");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: refused
        for (const bool c : {false, true}) {
            const char* mode = c ? "correspondents: " : "every party: ";
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("as listed")))
                << c << QStringLiteral("كريمي رضا") << QStringLiteral("102");
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("other kaf and yeh")))
                << c << QStringLiteral("کریمی رضا") << QStringLiteral("102");
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("blanks around")))
                << c << QStringLiteral(" كريمي رضا ") << QStringLiteral("102");
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("no such party")))
                << c << QStringLiteral("شركت نو") << QString();
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("a part of a name")))
                << c << QStringLiteral("رضا") << QString();
            QTest::newRow(qPrintable(QString::fromLatin1(mode) + QStringLiteral("blank"))) << c << QString()
                                                                                           << QStringLiteral("0");
        }
    }
    void typed_sender()
    {
        QFETCH(bool, correspondents);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        for (const auto& [serial, family] : {std::pair{"101", "احمدي"}, std::pair{"102", "كريمي"}})
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                       "VALUES (?, '1403/01/01', ?, 'رضا', '', 1, 1)"),
                        {QLatin1String(serial), QString::fromUtf8(family)});
        if (correspondents)
            for (const char* serial : {"101", "102"})
                conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) "
                                           "VALUES (?, 1, 1, '')"),
                            {QLatin1String(serial)});
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, 'خريد', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, 1)"));
        auto form = open(1);
        form->resize(1366, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->append();
        form->field_as<QLineEdit>(QStringLiteral("mnameh_num"))->setText(QStringLiteral("N/1"));
        kit::declared_fields* fields = form->fields();
        for (const char* date : {"mdaftar_date", "mnameh_date"})
            kit::declared_fields::set_value(*fields->decl(QLatin1String(date)), fields->box(QLatin1String(date)),
                                            QStringLiteral("1403/01/20"));
        form->field_as<kit::pick_box>(QStringLiteral("mmozoh"))->set_code(QStringLiteral("خريد"));
        auto* box = form->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        box->setFocus();
        test::type_text(box->lineEdit(), typed);
        QCOMPARE(box->currentText(), typed);
        // Saved with the focus still in the box, as the toolbar's save does.
        shown_.clear();
        const bool saved = form->save();
        QVERIFY2(saved == !stored.isEmpty(), qPrintable(shown_.join(u'|')));
        if (stored.isEmpty()) {
            QVERIFY2(shown_.contains(QStringLiteral("نامعتبر")), qPrintable(shown_.join(u'|')));
            QVERIFY(box->hasFocus());
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 0);
            return;
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT faras FROM kavon_sanad WHERE no_sanad = 1")).toString().trimmed(),
                 stored);
    }

    // Two parties of one name are told apart by their serial: a letter
    // shown with the second keeps it when saved again, the second picked
    // from the list is stored as the second, and the search and the card go
    // by the serial too.
    void parties_by_serial()
    {
        for (const char* serial : {"101", "102"})
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                       "VALUES (?, '1403/01/01', 'احمدي', 'علي', '', 1, ?)"),
                        {QLatin1String(serial), QLatin1String(serial) == QLatin1String("101") ? 1 : 2});
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, 'خريد', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, 1)"));
        add_letter(1, 4, QStringLiteral("خريد"));
        add_letter(1, 5, QStringLiteral("خريد"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '102', name_gir = ? WHERE daftar_num = 4"), {ali});
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '101', name_gir = ? WHERE daftar_num = 5"), {ali});
        const QString party = QStringLiteral("SELECT faras FROM kavon_sanad WHERE no_sanad = 1 AND daftar_num = ?");
        auto form = open(1, 4);
        auto* box = form->field_as<kit::pick_box>(QStringLiteral("faras_list"));
        QCOMPARE(box->code(), QStringLiteral("احمدي علي"));
        form->field_as<QLineEdit>(QStringLiteral("mpeavast"))->setText(QStringLiteral("2"));
        QVERIFY(form->save());
        QCOMPARE(conn_->scalar(party, {4}).toString().trimmed(), QStringLiteral("102"));

        // A new letter with the second party picked from the list.
        form->append();
        form->field_as<QLineEdit>(QStringLiteral("mnameh_num"))->setText(QStringLiteral("N/1"));
        kit::declared_fields* fields = form->fields();
        kit::declared_fields::set_value(*fields->decl(QStringLiteral("mnameh_date")), fields->box(QStringLiteral("mnameh_date")),
                                        QStringLiteral("1403/01/20"));
        form->field_as<kit::pick_box>(QStringLiteral("mmozoh"))->set_code(QStringLiteral("خريد"));
        form->pick_lists().fill(box);
        QCOMPARE(box->count(), 2);
        box->setCurrentIndex(1);
        emit box->activated(1);
        QVERIFY(form->save());
        QCOMPARE(form->shown().number, qint64(6));
        QCOMPARE(conn_->scalar(party, {6}).toString().trimmed(), QStringLiteral("102"));

        // The search finds the second party's letters only.
        auto* filter = qobject_cast<kit::pick_box*>(form->search_box(QStringLiteral("faras_list1")));
        QVERIFY(filter);
        filter->before_popup();
        QCOMPARE(filter->count(), 2);
        filter->setCurrentIndex(1);
        emit filter->activated(1);
        QVERIFY(form->search());
        QCOMPARE(form->shown().number, qint64(4));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(6));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(6));

        // The card opens at the second party, a legal person.
        QString opened, key;
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().add(QLatin1String(card), [&, card](const form_args& args) -> QWidget* {
                opened = QLatin1String(card);
                key = args.value(QStringLiteral("key")).toString();
                return nullptr;
            });
        form->open_party_card();
        for (const char* card : {"FILE_real", "FILE_unreal"})
            form_registry::instance().remove(QLatin1String(card));
        QCOMPARE(opened, QStringLiteral("FILE_unreal"));
        QCOMPARE(key, QStringLiteral("102"));
    }

    // The find boxes behind the register number and the letter number.
    void find_by_numbers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("letter_number");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("notice");
        const QString no_row = letters::letter_texts::no_such_number;
        const QString no_letter = letters::letter_texts::no_such_letter_number;
        QTest::newRow("register number") << 1 << false << "5" << 5 << "";
        QTest::newRow("register number, with blanks") << 2 << false << " 3 " << 3 << "";
        QTest::newRow("register number of no letter") << 1 << false << "8" << 9 << no_row;
        QTest::newRow("register number of another kind") << 3 << false << "40" << 9 << no_row;
        QTest::newRow("register number shown") << 1 << false << "9" << 9 << "";
        QTest::newRow("blank register number") << 1 << false << "  " << 9 << "";
        QTest::newRow("letter number") << 1 << true << "A/3" << 3 << "";
        QTest::newRow("letter number, trimmed") << 3 << true << " A/5 " << 5 << "";
        QTest::newRow("letter number of no letter") << 2 << true << "A/77" << 9 << no_letter;
        QTest::newRow("letter number of another kind") << 1 << true << "A/40" << 9 << no_letter;
        QTest::newRow("blank letter number") << 1 << true << "" << 9 << "";
    }

    void find_by_numbers()
    {
        QFETCH(int, kind);
        QFETCH(bool, letter_number);
        QFETCH(QString, typed);
        QFETCH(int, shown);
        QFETCH(QString, notice);
        for (int n : {3, 5, 9})
            add_letter(kind, n);
        add_letter(kind == 1 ? 2 : 1, 40);
        auto form = open(kind);
        QCOMPARE(form->shown().number, qint64(9));
        // A double-click opens the find box; leaving it finds.
        QWidget* field = form->field(letter_number ? QStringLiteral("mnameh_num") : QStringLiteral("mdaftar_num"));
        QTest::mouseDClick(field, Qt::LeftButton);
        QLineEdit* find = form->find_box(letter_number);
        QVERIFY(find && !find->isHidden());
        QCOMPARE(find->objectName(), letter_number ? QStringLiteral("find_nameh") : QStringLiteral("find_num"));
        find->setText(typed);
        emit find->editingFinished();
        QVERIFY(find->isHidden());
        QCOMPARE(form->shown().number, qint64(shown));
        QCOMPARE(shown_.isEmpty() ? QString() : shown_.last(), notice);
        // Not while a new letter is typed.
        form->append();
        QVERIFY(!form->open_find(letter_number));
    }

    // The search reset empties the panel, the screen's own filters, the
    // result list and the group boxes; the letter shown stays.
    void search_reset()
    {
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, company, no_person) "
                                   "VALUES ('101', '1403/01/01', 'احمدي', '', '', 1, 1)"));
        add_letter(1, 2, QStringLiteral("خريد"));
        add_letter(1, 5, QStringLiteral("فروش"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '101'"));
        auto form = open(1);
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mnameh_num1"))->setText(QStringLiteral("A/2"));
        auto* party = qobject_cast<kit::pick_box*>(form->search_box(QStringLiteral("faras_list1")));
        party->before_popup();
        party->setCurrentIndex(0);
        emit party->activated(0);
        auto* unanswered = qobject_cast<QCheckBox*>(form->search_box(QStringLiteral("mun_pasokh1")));
        QVERIFY(form->search());
        QCOMPARE(form->shown().number, qint64(2));
        unanswered->setChecked(true);
        form->column_group_box(2)->setChecked(true);
        auto* reset = form->findChild<QPushButton*>(QStringLiteral("m_undo"));
        QVERIFY(reset);
        reset->click();
        QCOMPARE(form->search_panel()->box_as<QLineEdit>(QStringLiteral("mnameh_num1"))->text(), QString());
        QCOMPARE(party->code(), QString());
        QVERIFY(!unanswered->isChecked());
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!form->column_group_box(n)->isChecked());
        QCOMPARE(form->list_grid()->model()->rowCount(), 0);
        QCOMPARE(form->shown().number, qint64(2));
        // The steps walk the whole register again; a search with nothing
        // typed lists every letter.
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(5));
        QVERIFY(form->search());
        form->tabs()->setCurrentIndex(form->list_tab());
        QCOMPARE(form->list_grid()->model()->rowCount(), 2);
    }

    // The line filters of the search read the posts as their list opens: a
    // post added after the screen opened is offered, one the kind may not
    // reach is not, and a typed name not offered is refused on leaving.
    void line_filters_read_posts_afresh()
    {
        add_letter(1, 2);
        add_post(ali);
        auto form = open(1);
        add_post(sara);
        add_post(reza, QStringLiteral("نامه صادره"));
        auto* box = qobject_cast<kit::pick_box*>(form->search_box(QStringLiteral("mgir_arja")));
        QVERIFY(box);
        box->before_popup();
        QStringList offered;
        for (const kit::pick_box::choice& c : box->choices())
            offered << c.code;
        QCOMPARE(offered, (QStringList{sara, ali}));
        box->setEditText(reza);
        QVERIFY(!box->check_value());
        QCOMPARE(shown_.last(), QStringLiteral("نامعتبر"));
    }

    // Delete asks with the renumbering warning; answered no, nothing goes.
    void delete_warns_of_renumbering()
    {
        for (int n : {3, 5, 6})
            add_letter(1, n);
        auto form = open(1, 5);
        answer_ = 0;
        form->remove();
        QCOMPARE(shown_.last(), letters::letter_texts::delete_warning + QStringLiteral("\r\r")
                                    + letters::letter_texts::delete_tail);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 3);
        answer_ = 1;
        form->remove();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 2);
        // The next letter took the number and is shown.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE daftar_num = 6")), 0);
        QCOMPARE(form->shown().number, qint64(5));
        QCOMPARE(text(*form, "mnameh_num"), QStringLiteral("A/6"));
    }

    // The void and archive boxes of a new letter go with its save; on a
    // stored letter they are written at once, the outgoing screen alone
    // saying so for the archive.
    void marks_of_new_and_stored_letters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("notice");
        QTest::newRow("incoming") << 1 << false;
        QTest::newRow("outgoing") << 2 << true;
        QTest::newRow("internal") << 3 << false;
    }

    void marks_of_new_and_stored_letters()
    {
        QFETCH(int, kind);
        QFETCH(bool, notice);
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, 'خريد', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (8, 'قفسه', 1, 0)"));
        for (const QString& person : {ali, sara})
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('0', 1, 2, ?)"),
                        {person});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, 1)"));
        add_letter(kind, 4, QStringLiteral("خريد"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET name_faras = ?, name_gir = ?"), {ali, sara});
        auto form = open(kind);
        form->append();
        auto* void_box = form->field_as<QCheckBox>(QStringLiteral("mbatel"));
        auto* archive = form->field_as<QCheckBox>(QStringLiteral("mbaygan"));
        QVERIFY(void_box->isEnabled() && archive->isEnabled());
        form->field_as<QLineEdit>(QStringLiteral("mnameh_num"))->setText(QStringLiteral("N/1"));
        kit::declared_fields* fields = form->fields();
        kit::declared_fields::set_value(*fields->decl(QStringLiteral("mnameh_date")), fields->box(QStringLiteral("mnameh_date")),
                                        QStringLiteral("1403/01/20"));
        form->field_as<kit::pick_box>(QStringLiteral("mmozoh"))->set_code(QStringLiteral("خريد"));
        if (kind == 3) {
            form->field_as<kit::pick_box>(QStringLiteral("faras_list"))->set_code(ali);
            form->field_as<kit::pick_box>(QStringLiteral("gir_list"))->set_code(sara);
        }
        void_box->click();
        archive->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        // Archived without date and place: the save says what is missing.
        QVERIFY(!form->save());
        QCOMPARE(shown_.last(), kind == 2 ? letters::letter_texts::archive_incomplete_out
                                          : letters::letter_texts::archive_incomplete);
        archive->click();
        QVERIFY(form->save());
        QCOMPARE(form->shown().number, qint64(5));
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_sanad WHERE daftar_num = 5")), 1);
        QCOMPARE(count(QStringLiteral("SELECT baygan FROM kavon_sanad WHERE daftar_num = 5")), 0);

        // Stored: the box writes at once.
        shown_.clear();
        kit::declared_fields::set_value(*fields->decl(QStringLiteral("mbaygan_date")), fields->box(QStringLiteral("mbaygan_date")),
                                        QStringLiteral("1403/02/01"));
        form->field_as<kit::pick_box>(QStringLiteral("mbaygan_place"))->set_code(QStringLiteral("قفسه"));
        archive->click();
        QCOMPARE(count(QStringLiteral("SELECT baygan FROM kavon_sanad WHERE daftar_num = 5")), 1);
        QCOMPARE(shown_.contains(letters::letter_texts::archived_notice), notice);
    }

    // Files are stored through the letter's rules: a description is asked
    // for, the list holds the stored files and one blank row, descriptions
    // come from their list, and a delete refusal speaks of deleting.
    void files_through_the_letter()
    {
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (9, 'متن نامه', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (9, 'پيوست', 1, 1)"));
        add_post(ali);
        add_letter(1, 4);
        QTemporaryDir dir;
        const QString path = write_file(dir, QStringLiteral("a.txt"), "body");
        QVERIFY(!path.isEmpty());
        auto form = open(1);
        auto* files = form->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
        QCOMPARE(files->rowCount(), 1);
        files->set_row_path(0, path);
        QVERIFY(!files->store_row(0));
        QCOMPARE(shown_.last(), letters::letter_texts::file_no_description);
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = 1 AND sanad = 4");
        QCOMPARE(count(stored), 0);
        files->set_row_desc(0, QStringLiteral("  "));
        QVERIFY(!files->store_row(0));
        QCOMPARE(shown_.last(), letters::letter_texts::file_no_description);
        files->set_row_desc(0, QStringLiteral("متن نامه"));
        QVERIFY(files->store_row(0));
        QCOMPARE(count(stored), 1);
        QCOMPARE(files->rowCount(), 2);
        QCOMPARE(files->row_path(0), path);
        // Stored again on its row: replaced, no row added.
        QVERIFY(files->store_row(0));
        QCOMPARE(count(stored), 1);
        QCOMPARE(files->rowCount(), 2);
        // The description editor offers list 9 in text order.
        QWidget* editor = files->itemDelegateForColumn(kit::file_grid::desc)
                              ->createEditor(files->viewport(), {}, files->model()->index(1, kit::file_grid::desc));
        auto* choices = qobject_cast<QComboBox*>(editor);
        QVERIFY(choices);
        QCOMPARE(choices->count(), 2);
        QCOMPARE(choices->itemText(0), QStringLiteral("پيوست"));
        delete editor;
        // Referred and answered: deleting is refused as a delete.
        form->line_grid()->add_recipients({ali});
        QVERIFY(form->refer());
        conn_->exec(QStringLiteral("UPDATE kavon_arja SET pasokh = 'ok'"));
        QVERIFY(!files->delete_row(0));
        QCOMPARE(shown_.last(), letters::letter_texts::referral_answered_delete);
        QCOMPARE(count(stored), 1);
    }

    // The sheet prints the archive box as "بله" or "خير" and a date never
    // entered as the empty mask.
    void print_marks_and_blank_dates_data()
    {
        QTest::addColumn<int>("archived");
        QTest::addColumn<QString>("mark");
        QTest::newRow("archived") << 1 << QStringLiteral("بله");
        QTest::newRow("not archived") << 0 << QStringLiteral("خير");
    }

    void print_marks_and_blank_dates()
    {
        QFETCH(int, archived);
        QFETCH(QString, mark);
        add_letter(1, 12, QStringLiteral("قرارداد"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET baygan = ?, ataf_date = ?"), {archived, empty_date_text});
        auto form = open(1);
        report_context context;
        context.company = 1;
        context.show_print_time = false;
        std::unique_ptr<print_form> sheet = letter_print_form(*form, context);
        QVERIFY(sheet);
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("letter.txt"));
        QVERIFY(export_text(*sheet->run(), txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(mark));
        QVERIFY(!text.contains(QStringLiteral("بلي")));
        QVERIFY(text.contains(QStringLiteral("/  /")));
    }

    // Each screen declares its own header: the sides, units and groups.
    void three_variants_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<int>("inner_pages");
        QTest::addColumn<int>("start_page");
        QTest::newRow("incoming") << 1 << "faras_list" << true << 4 << 3;
        QTest::newRow("outgoing") << 2 << "gir_list" << true << 4 << 0;
        QTest::newRow("internal") << 3 << "" << false << 5 << 1;
    }

    void three_variants()
    {
        QFETCH(int, kind);
        QFETCH(QString, outside);
        QFETCH(bool, centre);
        QFETCH(int, inner_pages);
        QFETCH(int, start_page);
        auto form = open(kind);
        QCOMPARE(form->windowTitle(), letter_variant_of(kind).caption);
        QCOMPARE(form->variant().outside_box, outside);
        QCOMPARE(form->field(QStringLiteral("center_list")) != nullptr, centre);
        QCOMPARE(form->field(QStringLiteral("mbaygan")) != nullptr, true);
        QCOMPARE(form->inner_pages()->count(), inner_pages);
        QCOMPARE(form->inner_pages()->currentIndex(), start_page);
        QCOMPARE(form->copy_grid() != nullptr, kind == 3);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_screen)
#include "tst_letter_screen.moc"
