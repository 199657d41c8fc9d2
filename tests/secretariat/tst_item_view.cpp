// The base of the item views on the engine under test: quick answers, the
// window's behaviour (Esc, closing, activation), grid layout files, the
// document's own voice and note, and a refusal of the service shown.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "kit/widgets/sign_pad.h"
#include "documents/item_views/answer_media.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/escape.h"
#include "services/ui/grid_layout.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// These phrases are what ticking a box writes into the answer, and quick_answers compares them
// character for character. Both are spelled with the Arabic yeh, so the same words typed with a
// Persian yeh would be different strings.
const QString bayan_phrase = QStringLiteral("بيان شد");
const QString roat_phrase = QStringLiteral("رويت شد");

// initTestCase calls register_item_views() before a test reaches this lookup, whose result is
// dereferenced unchecked. The reference is to the shared declaration, so a test that needs a
// variant copies it and changes the copy.
const item_view_decl& incoming() { return *item_view_decl_of(QStringLiteral("kavon_auto_sanad_nameh_in")); }

// A view with one quick-answer box captioned "رويت شد", as a pay slip has.
item_view_decl one_box()
{
    item_view_decl d = incoming();
    d.form = QStringLiteral("one_box");
    // Without roat the view has no second box and roat_box() returns null, which quick_answers
    // checks for the one-box rows.
    d.has_roat = false;
    d.records = false;
    // The single box is still the bayan box and merely carries the other phrase. Ticking it
    // therefore writes "رويت شد" while bayan_box() is the one that reads checked.
    d.bayan_caption = roat_phrase;
    d.rerefer = false;
    d.histories.clear();
    return d;
}

} // namespace

class tst_item_view : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Messages the views show are collected in `shown`. Tests compare the whole list, so an extra
    // message fails them as surely as a missing one.
    test::dialogue_recorder dialogue_;

    std::unique_ptr<item_view> open(const item_view_decl& d, int tab = 0)
    {
        return std::make_unique<item_view>(d, *conn_, test::viewer_actor(), test::captured(40, 7, 0, tab));
    }

private slots:
    void initTestCase()
    {
        // Registration comes first because incoming() looks its declaration up by form name.
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::item_view_tables());
    }
    void init()
    {
        // Wiping before seeding is what lets tests expect exact counts, such as one row in
        // Kavon_inbox after a refused answer.
        fixture_.wipe();
        test::put_letter(*conn_, 1, 7);
        test::post_with_right(*conn_, test::viewer, 1);
        test::letter_line(*conn_, QStringLiteral("kavon_arja"), 7, 0, test::viewer, 40);
        test::item_for(*conn_, 40, QStringLiteral("1"), 7, 0);
        dialogue_.start();
    }
    void cleanup()
    {
        dialogue_.stop();
        // The recorder hook is global and outlives the test that set it. One test's hook captures
        // a local counter by reference, so it must be gone before the next test starts.
        set_voice_recorder({});
    }

    // Steps: "+b"/"-b" ticks/clears bayan, "+r"/"-r" roat.
    void quick_answers_data()
    {
        QTest::addColumn<bool>("two_boxes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("bayan");
        QTest::addColumn<bool>("roat");
        QTest::newRow("empty, tick roat") << true << QString() << QStringList{"+r"} << roat_phrase << false << true;
        // Ticking the second box takes over from the first: "رويت شد" gives way to "بيان شد" and
        // roat loses its tick, so the two are never ticked together here.
        QTest::newRow("roat, then bayan swaps") << true << QString() << QStringList{"+r", "+b"} << bayan_phrase << true << false;
        QTest::newRow("roat, bayan, clear bayan") << true << QString() << QStringList{"+r", "+b", "-b"} << QString() << false
                                                  << false;
        // A tick does not overwrite text already in the answer; the box is marked and "متن" stays.
        QTest::newRow("typed kept while ticked") << true << QStringLiteral("متن") << QStringList{"+r"} << QStringLiteral("متن")
                                                 << false << true;
        QTest::newRow("typed kept when cleared") << true << QStringLiteral("متن") << QStringList{"+r", "-r"}
                                                 << QStringLiteral("متن") << false << false;
        // What counts is the text, not who put it there. The phrase typed by hand equals the box's
        // own, so clearing the box empties the answer.
        QTest::newRow("phrase typed by hand, tick and clear") << true << roat_phrase << QStringList{"+r", "-r"} << QString()
                                                              << false << false;
        // Unlike the swap above, the bayan box was never ticked here, so its phrase is ordinary
        // typed text and survives the tick of roat.
        QTest::newRow("other phrase typed, tick roat") << true << bayan_phrase << QStringList{"+r"} << bayan_phrase << false
                                                       << true;
        // The comparison is exact, without trimming: one trailing blank makes it the user's own
        // text, which clearing the box leaves alone.
        QTest::newRow("phrase with a blank is not the phrase") << true << roat_phrase + QLatin1Char(' ')
                                                               << QStringList{"+r", "-r"} << roat_phrase + QLatin1Char(' ')
                                                               << false << false;
        QTest::newRow("one box: tick") << false << QString() << QStringList{"+b"} << roat_phrase << true << false;
        QTest::newRow("one box: tick and clear") << false << QString() << QStringList{"+b", "-b"} << QString() << false << false;
    }
    void quick_answers()
    {
        QFETCH(bool, two_boxes);
        QFETCH(QString, typed);
        QFETCH(QStringList, steps);
        QFETCH(QString, answer);
        QFETCH(bool, bayan);
        QFETCH(bool, roat);
        const item_view_decl d = two_boxes ? incoming() : one_box();
        auto view = open(d);
        QCOMPARE(view->roat_box() != nullptr, two_boxes);
        QVERIFY(!view->bayan_box()->isChecked());
        // The text goes in while both boxes are clear, so the steps that follow act on an answer
        // that is already there.
        view->answer_box()->setPlainText(typed);
        for (const QString& step : steps) {
            // The last letter picks the box and the first sign its state: "-b" clears bayan. The
            // one-box rows use b steps alone, since roat_box() is null for them.
            QCheckBox* box = step.endsWith(QLatin1Char('b')) ? view->bayan_box() : view->roat_box();
            box->setChecked(step.startsWith(QLatin1Char('+')));
        }
        QCOMPARE(view->answer_box()->toPlainText(), answer);
        QCOMPARE(view->bayan_box()->isChecked(), bayan);
        if (two_boxes)
            QCOMPARE(view->roat_box()->isChecked(), roat);
    }

    // Esc, which closes forms application-wide, leaves an item view open.
    void escape_leaves_the_view_open()
    {
        install_escape_closer();
        // A plain dialog is the control: it must close on Esc, otherwise the view staying open
        // would prove nothing about the closer.
        QDialog other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        // Activation arrives asynchronously from the window system, hence the polling check before
        // a key is sent.
        QTRY_VERIFY(QApplication::activeWindow() == &other);
        QTest::keyClick(&other, Qt::Key_Escape);
        QTRY_VERIFY(!other.isVisible());

        auto view = open(incoming());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == view.get());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // Esc is sent to the answer box as well, since a key pressed there reaches that widget
        // before the dialog.
        QTest::keyClick(view->answer_box(), Qt::Key_Escape);
        QVERIFY(view->isVisible());
        // Rejected is also a dialog's initial result, so this shows that the view was not
        // accepted; the visibility check above shows that it was not closed.
        QCOMPARE(view->result(), int(QDialog::Rejected));
        view->close();
        QVERIFY(!view->isVisible());
    }

    // Enter in a box of the view presses no button: it neither opens the
    // recorder nor the recipient picker, nor answers.
    void enter_presses_no_button_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("focus");
        QTest::newRow("incoming, a field") << QStringLiteral("kavon_auto_sanad_nameh_in") << QStringLiteral("mdaftar_num");
        QTest::newRow("incoming, a quick answer") << QStringLiteral("kavon_auto_sanad_nameh_in") << QStringLiteral("bayan");
        QTest::newRow("internal copy, a field") << QStringLiteral("kavon_auto_sanad_nameh_int_copy") << QStringLiteral("mmozoh");
    }
    void enter_presses_no_button()
    {
        QFETCH(QString, form);
        QFETCH(QString, focus);
        int recorded = 0;
        // The stub counts calls and returns an empty recording, so a wrongly pressed button shows
        // up as a number instead of opening a real recorder.
        set_voice_recorder([&recorded](const QByteArray&, QWidget*) {
            ++recorded;
            return recording{};
        });
        auto view = std::make_unique<item_view>(*item_view_decl_of(form), *conn_, test::viewer_actor(),
                                                test::captured(40, 7, 0, 0, {}, QStringLiteral("2")));
        int picked = 0;
        // A form may have no re-referral grid. There is then no picker to replace, and `picked`
        // simply stays 0.
        if (view->rerefer_grid())
            view->rerefer_grid()->set_picker([&picked] {
                ++picked;
                return QStringList{};
            });
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == view.get());
        // Fields are found by object name, so the names in the data rows must match those the view
        // gives its widgets.
        auto* target = view->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // Return is the main key and Enter the one on the keypad. QDialog lets either press a
        // default button, so both are tried.
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QCOMPARE(recorded, 0);
        QCOMPARE(picked, 0);
        // Storing an answer begins with a question to the user, so an empty list also shows that
        // no answer was attempted.
        QVERIFY(dialogue_.shown.isEmpty());
        QVERIFY(view->isVisible());
        view->close();
    }

    // Closing without an answer drops what was recorded and drawn; nothing
    // is stored.
    void closing_discards_the_pending_voice_and_note()
    {
        set_voice_recorder([](const QByteArray&, QWidget*) { return recording{recording::end::saved, "RIFF"}; });
        auto view = open(incoming());
        view->record_button()->click();
        // The note is handed straight to the view's media, as if the drawing pad had returned it,
        // so no pad window has to be driven.
        view->media().take(kit::note_result{true, "BM"});
        QCOMPARE(view->media().voice(), QByteArray("RIFF"));
        view->reject();
        QVERIFY(view->media().voice().isEmpty());
        QVERIFY(view->media().note().isEmpty());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Data_wav")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Data_sign")).toInt(), 0);
    }

    // The activation event is sent directly to a view that is never shown, so the colours and row
    // height do not depend on the window system granting focus.
    void activation_colours_the_view()
    {
        auto view = open(incoming());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(view.get(), &activate);
        QCOMPARE(view->palette().color(QPalette::Window), QColor(228, 238, 211));
        QCOMPARE(view->rerefer_grid()->grid()->verticalHeader()->defaultSectionSize(), 20);
        QCOMPARE(view->rerefer_grid()->grid()->palette().color(QPalette::Text), QColor(Qt::black));
        // The re-referral's columns: recipient, priority, action.
        QHeaderView* header = view->rerefer_grid()->grid()->horizontalHeader();
        // Visual positions are compared because columns can be moved: the order on screen may
        // differ from the order of the column constants.
        QVERIFY(header->visualIndex(referral_lines_grid::recipient) < header->visualIndex(referral_lines_grid::priority));
        QVERIFY(header->visualIndex(referral_lines_grid::priority) < header->visualIndex(referral_lines_grid::action));
    }

    // A missing layout file is written from the grid as it is; an existing
    // one gives the grid its columns.
    void grid_layout_files()
    {
        QTemporaryDir folder;
        // The history grid's file has the form name followed by 1, and the re-referral grid's has
        // the form name alone. The folder is new, so both start out missing.
        const QString history_file = folder.filePath(QStringLiteral("kavon_auto_sanad_nameh_in1.grd"));
        const QString lines_file = folder.filePath(QStringLiteral("kavon_auto_sanad_nameh_in.grd"));
        {
            auto view = open(incoming());
            view->apply_layouts(folder.path());
            QVERIFY(QFileInfo::exists(history_file));
            QVERIFY(QFileInfo::exists(lines_file));
            auto* grid = qobject_cast<referral_lines_grid*>(view->history(0))->grid();
            // The width is changed after the file was first written, so it has to be saved
            // explicitly. The first view is destroyed at the end of this block, which leaves the
            // file as the one place the second view can get 333 from.
            grid->setColumnWidth(referral_lines_grid::answer, 333);
            QVERIFY(save_grid_layout(grid, history_file));
        }
        auto view = open(incoming());
        view->apply_layouts(folder.path());
        QCOMPARE(qobject_cast<referral_lines_grid*>(view->history(0))->grid()->columnWidth(referral_lines_grid::answer), 333);
    }

    // The document's own voice and note are `no` 1 on line 0; a recipient's
    // (`no` 2) is not the document's.
    void own_voice_and_note()
    {
        item_view_decl d = incoming();
        d.own_media = true;
        // With just the recipient's voice stored, the document has none of its own. Each button
        // must then give its own message, in the order clicked.
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 1, 7, 2, 0, "RIFF-recipient");
        {
            auto view = open(d);
            QVERIFY(view->play_button() && view->note_view_button());
            view->play_button()->click();
            view->note_view_button()->click();
            QCOMPARE(dialogue_.shown, (QStringList{item_view::no_own_voice, item_view::no_own_note}));
        }
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 1, 7, 1, 0, "RIFF-own");
        test::line_media_row(*conn_, QStringLiteral("Data_sign"), 1, 7, 1, 0, "BM-own");
        auto view = open(d);
        QCOMPARE(view->own_voice(), QByteArray("RIFF-own"));
        QCOMPARE(view->own_note(), QByteArray("BM-own"));
        // The letter views have neither button.
        QVERIFY(!open(incoming())->play_button());
    }

    // What the service refuses is said and the view stays open with the
    // answer typed: here an item answered from another station meanwhile,
    // and an item sent to someone else.
    void service_refusal_keeps_the_view_open_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered meanwhile") << QStringLiteral("UPDATE Kavon_inbox SET pasokh = 'ديگري' WHERE serial = 40")
                                            << referral_texts::answered_no_answer;
        QTest::newRow("sent to another") << QStringLiteral("UPDATE Kavon_inbox SET girandeh = 'سارا' WHERE serial = 40")
                                         << referral_texts::not_recipient;
    }
    void service_refusal_keeps_the_view_open()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        auto view = open(incoming());
        // The row changes after the view was opened, so the view still holds the old state and the
        // refusal has to come from a fresh check when storing.
        conn_->exec(change);
        view->answer_box()->setPlainText(QStringLiteral("پاسخ"));
        QVERIFY(!view->store_answer());
        // The question is recorded too and comes first; the refusal follows once the user has
        // agreed.
        QCOMPARE(dialogue_.shown, (QStringList{item_view::answer_question, message}));
        QCOMPARE(view->result(), int(QDialog::Rejected));
        QCOMPARE(view->answer_box()->toPlainText(), QStringLiteral("پاسخ"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")).toInt(), 1);
    }

    // An answer the database refuses (longer than its columns) is rolled
    // back whole: the view stays open with its answer, lines, voice and note.
    void failed_answer_keeps_everything()
    {
        // The recipient gets a post with the right, so that the new line is acceptable and the
        // over-long answer is what makes storing fail.
        test::post_with_right(*conn_, QStringLiteral("سارا"), 1);
        set_voice_recorder([](const QByteArray&, QWidget*) { return recording{recording::end::saved, "RIFF"}; });
        auto view = open(incoming());
        const QString long_answer(600, QChar(0x0628));
        view->answer_box()->setPlainText(long_answer);
        QVERIFY(view->rerefer_grid()->grid()->enter_text(0, referral_lines_grid::recipient, QStringLiteral("سارا")));
        view->record_button()->click();
        // The warning is expected. QtTest also fails the test if it never appears, so this checks
        // that the database itself refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("database error.*")));
        QVERIFY(!view->store_answer());
        QCOMPARE(view->result(), int(QDialog::Rejected));
        QCOMPARE(view->answer_box()->toPlainText(), long_answer);
        QCOMPARE(int(view->rerefer_grid()->new_lines().size()), 1);
        QCOMPARE(view->media().voice(), QByteArray("RIFF"));
        // These four checks cover what a partial write could leave behind: the item for the new
        // recipient, the answer text, the new referral line and the voice. The counts of 1 are the
        // rows seeded in init().
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Data_wav")).toInt(), 0);
    }

    // From the answered and sent lists nothing is answered, whatever is typed.
    void no_answer_from_the_answered_list()
    {
        auto view = open(incoming(), 1);
        view->answer_box()->setPlainText(QStringLiteral("پاسخ"));
        QVERIFY(!view->store_answer());
        // No question was asked either: the view gives up before it reaches the dialogue, unlike a
        // refusal by the service.
        QVERIFY(dialogue_.shown.isEmpty());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")).toInt(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_item_view)
#include "tst_item_view.moc"
