// The referral-lines grid of the letter screens on the engine under test:
// every cell of a stored line as the line tables hold it, the recipient and
// action drop-downs, the voice and note cell buttons, and what a sent line
// no longer lets the user change.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

// The fixture creates these once and wipes them before each test: posts, both line tables, the
// voice and note stores, and the lists behind the drop-downs.
const QStringList tables = {
    QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_arja"),         QStringLiteral("kavon_copy"),
    QStringLiteral("kavon_sanad"), QStringLiteral("Data_wav"),           QStringLiteral("Data_sign"),
    QStringLiteral("list_desc"),   QStringLiteral("tables_status"),      QStringLiteral("kavon_carbar_control"),
    QStringLiteral("carbar")};

// The two posts init() adds before each test. سارا is the substitute of علي and has none herself,
// which the recipient drop-down test counts on.
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
// What a voice or note cell shows when bytes are stored; the cell stays empty otherwise.
const QString has = QStringLiteral("دارد");

// One stored line as its table row holds it.
struct line_row {
    // The tests fill these by position, so a field added or moved here shifts the meaning of each
    // braced line_row below. A field given as {} is a null string.
    QString faras, zaman_arja, olaviat, mahal, aghdam, pasokh, zaman_pasokh, status, person_pasokh, arja_date,
        return_date;
    qint64 inbox = 0;
};

} // namespace

// Lets QTest carry a line_row in a data column and QFETCH take it out. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(line_row)

class tst_referral_grid : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    // Started by init() and stopped by cleanup(). While it runs, messages are collected in shown,
    // so a test can read them.
    test::dialogue_recorder dialogues_;
    const referral_actor actor_{1, 5, QStringLiteral("مدير"), QStringLiteral("1403/05/10")};

    // Gives a reference into the registry, so no copy of a kind is made and the grids under test
    // use the registered one.
    static const document_kind& kind(const QString& name) { return document_kinds::registry().kind(name); }

    void add_post(const QString& name, const QString& substitute)
    {
        // The serial is worked out in the INSERT itself: one above the highest of company 1, or 1
        // when the table is empty. The substitute goes into person_add.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active, person_add) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0, ?)"),
                    {name, substitute});
    }

    // Lines are numbered from 0 by radif, and all of them belong to document 7 of company 1. The
    // values are bound in the order of the column list, which is not the order of line_row's
    // fields.
    void add_line(const QString& table, const line_row& l, int radif = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, "
                                   "company, faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, person_pasokh) "
                                   "VALUES (7, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    {radif, l.mahal, l.arja_date, l.return_date, l.aghdam, l.pasokh, l.faras, l.olaviat, l.inbox,
                     l.status, l.zaman_arja, l.zaman_pasokh, l.person_pasokh});
    }

    // A voice or note row of line 0 of document 7.
    void add_media(const QString& store, const document_kind& k, const QByteArray& bytes)
    {
        // no_sanad takes the code this kind has in this very store, so the code is asked for per
        // table. radif 0 ties the bytes to the first line.
        conn_->exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, path, attach) "
                                   "VALUES (1, ?, 7, 2, 0, ?, '', '')")
                        .arg(store),
                    {k.code_in(store).toInt(), bytes});
    }

    void add_action(int code, short company, const QString& text)
    {
        // The pair of code and company picks the list a text belongs to. The action drop-down
        // reads code 5 of the user's company.
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, ?, 0)"),
                    {code, text, company});
    }

private slots:
    void initTestCase()
    {
        // release() hands the connection over, so the shared pointer becomes its one owner and it
        // is deleted once.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        // Goes first: the posts and document rows added below would be lost if the tables were
        // wiped after them.
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        // This word opens the refusal that a_refused_recipient_keeps_the_cell() expects, followed
        // by the column's caption: نامعتبر گيرنده.
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        dialogues_.start();
        add_post(ali, sara);
        add_post(sara, QString());
        // Document 7 is stored twice, told apart by no_sanad 1 and 2, as the tests use the same
        // number for an incoming and an outgoing letter.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, batel, mozoh) VALUES (7, 1, 1, 0, 'م')"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, batel, mozoh) VALUES (7, 2, 1, 0, 'م')"));
    }

    // QTest calls this after a failed test too, so the recorder does not stay on past the test
    // that started it.
    void cleanup() { dialogues_.stop(); }

    void stored_line_cells_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<line_row>("row");
        QTest::addColumn<QByteArray>("voice");
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("sent_caption");

        const QString sent = QStringLiteral("1403/05/10 09:30:00");
        // An empty date as the tables hold it: the slashes stay and spaces fill the digits, ten
        // characters like 1403/05/10. The grid shows it unchanged for a line not yet answered.
        const QString blank_date = QStringLiteral("    /  /  ");
        line_row referral{QStringLiteral("مدير"), sent, QStringLiteral("فوري"), ali, QStringLiteral("جهت اقدام"), {}, {},
                          QStringLiteral("ارجاع شده"), {}, QStringLiteral("1403/05/10"), blank_date, 41};
        // The 17 cells follow the column order. Recipient, action and priority come twice: at 3, 4
        // and 2 as shown, and again at 10, 11 and 12 in the hidden columns that keep the stored
        // values.
        QTest::newRow("referral line") << "letter_in" << "kavon_arja" << referral << QByteArray() << QByteArray()
                                       << QStringList{QStringLiteral("مدير"), sent, QStringLiteral("فوري"), ali,
                                                      QStringLiteral("جهت اقدام"), {}, {}, {}, QStringLiteral("ارجاع شده"),
                                                      QStringLiteral("41"), ali, QStringLiteral("جهت اقدام"),
                                                      QStringLiteral("فوري"), {}, QStringLiteral("1403/05/10"), blank_date, {}}
                                       << QStringLiteral("تاريخ ارجاع");

        line_row copy{QStringLiteral("دبير"), sent, QStringLiteral("عادي"), sara, QStringLiteral("ارسال جهت اطلاع"), {}, {},
                      QStringLiteral("ارسال شده"), {}, QStringLiteral("1403/05/10"), blank_date, 42};
        // An outgoing letter takes its lines from kavon_copy, an incoming one from kavon_arja. The
        // cells keep the same layout; the caption over the sent time differs.
        QTest::newRow("copy line") << "letter_out" << "kavon_copy" << copy << QByteArray() << QByteArray()
                                   << QStringList{QStringLiteral("دبير"), sent, QStringLiteral("عادي"), sara,
                                                  QStringLiteral("ارسال جهت اطلاع"), {}, {}, {}, QStringLiteral("ارسال شده"),
                                                  QStringLiteral("42"), sara, QStringLiteral("ارسال جهت اطلاع"),
                                                  QStringLiteral("عادي"), {}, QStringLiteral("1403/05/10"), blank_date, {}}
                                   << QStringLiteral("تاريخ ارسال");

        // Answered, with a voice and a note; an empty voice row is no voice.
        const QString answered = QStringLiteral("1403/05/12 14:05:00");
        line_row done = referral;
        // The spaces are there to be trimmed: the expected cell holds انجام شد without them.
        done.pasokh = QStringLiteral("  انجام شد  ");
        done.zaman_pasokh = answered;
        done.person_pasokh = ali;
        done.return_date = QStringLiteral("1403/05/12");
        QTest::newRow("answered line") << "letter_in" << "kavon_arja" << done << QByteArray("RIFF") << QByteArray("PNG")
                                       << QStringList{QStringLiteral("مدير"), sent, QStringLiteral("فوري"), ali,
                                                      QStringLiteral("جهت اقدام"), QStringLiteral("انجام شد"), answered, has,
                                                      QStringLiteral("ارجاع شده"), QStringLiteral("41"), ali,
                                                      QStringLiteral("جهت اقدام"), QStringLiteral("فوري"), ali,
                                                      QStringLiteral("1403/05/10"), QStringLiteral("1403/05/12"), has}
                                       << QStringLiteral("تاريخ ارجاع");
        // QByteArray("") is empty but not null, so a voice row is stored, with no bytes in it.
        // Cell 7 stays blank while the note in cell 16 still shows دارد.
        QTest::newRow("answered, empty voice") << "letter_in" << "kavon_arja" << done << QByteArray("") << QByteArray("PNG")
                                               << QStringList{QStringLiteral("مدير"), sent, QStringLiteral("فوري"), ali,
                                                              QStringLiteral("جهت اقدام"), QStringLiteral("انجام شد"), answered,
                                                              {}, QStringLiteral("ارجاع شده"), QStringLiteral("41"), ali,
                                                              QStringLiteral("جهت اقدام"), QStringLiteral("فوري"), ali,
                                                              QStringLiteral("1403/05/10"), QStringLiteral("1403/05/12"), has}
                                               << QStringLiteral("تاريخ ارجاع");
    }

    void stored_line_cells()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(line_row, row);
        QFETCH(QByteArray, voice);
        QFETCH(QByteArray, note);
        QFETCH(QStringList, cells);
        QFETCH(QString, sent_caption);
        // The fetched string named kind hides the method, so the call needs this->.
        const document_kind& k = this->kind(kind);
        add_line(table, row);
        // isNull(), not isEmpty(): a null array means no row at all, an empty one means a row
        // without bytes. With isEmpty() the empty voice case would store nothing and test
        // something else.
        if (!voice.isNull())
            add_media(QStringLiteral("Data_wav"), k, voice);
        if (!note.isNull())
            add_media(QStringLiteral("Data_sign"), k, note);

        referral_lines_grid lines(*conn_, actor_, k);
        lines.load(7);
        // The open line for new entries is not counted; one stored line gives a total of 1.
        QCOMPARE(lines.grid()->row_total(), 1);
        QCOMPARE(lines.grid()->rows()[0], cells);

        // Every column with its caption; the hidden ones are the bookkeeping.
        const QStringList captions{QStringLiteral("فرستنده"), sent_caption, QStringLiteral("الويت"),
                                   QStringLiteral("گيرنده"), QStringLiteral("اقدام"), QStringLiteral("پاسخ گيرنده"),
                                   QStringLiteral("تاريخ پاسخ"), QStringLiteral("صوت پاسخ"), QStringLiteral("وضعيت"),
                                   QStringLiteral("inbox"), QStringLiteral("arja_old"), QStringLiteral("aghdam_old"),
                                   QStringLiteral("olaviat_old"), QStringLiteral("نام پاسخ دهنده"),
                                   QStringLiteral("arja_date"), QStringLiteral("return_date"), QStringLiteral("يادداشت پاسخ")};
        QStringList shown_captions;
        QList<int> hidden;
        for (int c = 0; c < referral_lines_grid::column_count; ++c) {
            shown_captions << lines.grid()->horizontalHeaderItem(c)->text();
            if (lines.grid()->isColumnHidden(c))
                hidden << c;
        }
        QCOMPARE(shown_captions, captions);
        // Collected in column order, so the expected list has to go from left to right as well.
        QCOMPARE(hidden, (QList<int>{referral_lines_grid::inbox, referral_lines_grid::recipient_old,
                                      referral_lines_grid::action_old, referral_lines_grid::priority_old,
                                      referral_lines_grid::referral_date, referral_lines_grid::answer_date}));
        // The stored line carries its two cell buttons; a new line none.
        QVERIFY(lines.voice_button(0));
        // Row 0 is the stored line. Row 1, asked for next, is the open line for a new entry, which
        // has no answer to play or show.
        QVERIFY(lines.note_button(0));
        QVERIFY(!lines.voice_button(1));
    }

    // Pressing a cell button with nothing stored says so; a row without
    // bytes counts as nothing.
    void empty_voice_and_note_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("empty_row");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no voice row") << "Data_wav" << false << QStringLiteral(" صدايي ذخيره نشده است ");
        QTest::newRow("empty voice row") << "Data_wav" << true << QStringLiteral(" صدايي ذخيره نشده است ");
        QTest::newRow("no note row") << "Data_sign" << false << QStringLiteral(" فايل يادداشت ذخيره نشده است ");
        QTest::newRow("empty note row") << "Data_sign" << true << QStringLiteral(" فايل يادداشت ذخيره نشده است ");
    }

    void empty_voice_and_note()
    {
        QFETCH(QString, store);
        QFETCH(bool, empty_row);
        QFETCH(QString, notice);
        const document_kind& k = kind(QStringLiteral("letter_in"));
        // A line that was sent but not answered: the texts left as {} are null, and 3 is its inbox
        // number.
        add_line(QStringLiteral("kavon_arja"), {QStringLiteral("مدير"), {}, QStringLiteral("عادي"), ali, {}, {}, {},
                                                QStringLiteral("ارجاع شده"), {}, {}, {}, 3});
        // With empty_row false the store has no row for this line. Both ways must lead to the same
        // notice.
        if (empty_row)
            add_media(store, k, QByteArray(""));
        referral_lines_grid lines(*conn_, actor_, k);
        lines.load(7);
        QToolButton* button = store == QLatin1String("Data_wav") ? lines.voice_button(0) : lines.note_button(0);
        QVERIFY(button);
        button->click();
        // The whole list is compared, so exactly one message may have come up. It is read straight
        // after click() because the slot has run by the time click() returns.
        QCOMPARE(dialogues_.shown, QStringList{notice});
    }

    // The grid's shown columns end at its left edge, the last one ("نام
    // پاسخ دهنده" or a later one) whole: the answer column takes the room
    // the others leave. A grid too narrow for its columns scrolls to its
    // last column whole. Without the answer column (new lines only) the
    // last column stretches to the edge.
    void columns_end_at_the_edge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("new_only");
        QTest::newRow("just wide enough for its columns") << 1040 << true << false;
        QTest::newRow("a wide grid") << 1300 << true << false;
        QTest::newRow("narrower than its columns") << 700 << false << false;
        QTest::newRow("new lines only, without the answer") << 1040 << true << true;
    }
    void columns_end_at_the_edge()
    {
        QFETCH(int, width);
        QFETCH(bool, fits);
        QFETCH(bool, new_only);
        // In new_only mode the answer column is hidden, so another column has to take up the spare
        // width.
        referral_lines_grid lines(*conn_, actor_, kind(QStringLiteral("letter_in")), QString(), nullptr,
                                  new_only ? referral_lines_grid::mode::new_only : referral_lines_grid::mode::all);
        lines.load(7);
        lines.resize(width, 200);
        lines.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lines));
        // Column widths are settled while events are handled, so they are measured after the
        // window is exposed and its pending events have run.
        QCoreApplication::processEvents();
        QTableView* grid = lines.grid();
        QHeaderView* header = grid->horizontalHeader();
        if (!fits) {
            // Too narrow a grid starts at its first column; only at the far end of the scroll
            // range can the last column be whole.
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        int shown = 0;
        int last = -1;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)) {
                shown += header->sectionSize(c);
                // The last column is the one furthest along on screen, so visual positions are
                // compared; the logical number says nothing about that once sections are moved.
                if (last < 0 || header->visualIndex(c) > header->visualIndex(last))
                    last = c;
            }
        const int at = header->sectionViewportPosition(last);
        // The position is counted from the viewport's left edge and takes the scrolling into
        // account. In a viewport 700 wide, a column of 100 passes at 600 and fails at 601, where
        // its end is cut off.
        QVERIFY2(at >= 0 && at + header->sectionSize(last) <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 at %2 of %3")
                                .arg(grid->model()->headerData(last, Qt::Horizontal).toString())
                                .arg(at)
                                .arg(header->sectionSize(last))));
        if (fits) {
            // Equality rules out both a gap at the edge and a column running past it; the scroll
            // range of 0 confirms the second.
            QCOMPARE(shown, grid->viewport()->width());
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        }
        // A hidden section has size 0, so the check would fail without the answer column. Where it
        // is shown, taking the spare room must not squeeze it below the width its caption needs.
        if (!new_only)
            QVERIFY(header->sectionSize(referral_lines_grid::answer)
                    >= header->sectionSizeHint(referral_lines_grid::answer));
    }

    // The action drop-down offers the company's own action list in name
    // order; the recipient drop-down shows each post's substitute beside it.
    void drop_down_lists()
    {
        // Added against the name order, so the sorted answer cannot come from the order of entry.
        // The text of company 2 and the one under code 9 must both stay out.
        add_action(5, 1, QStringLiteral("جهت پيگيري"));
        add_action(5, 1, QStringLiteral("جهت اقدام"));
        add_action(5, 2, QStringLiteral("شرکت ديگر"));
        add_action(9, 1, QStringLiteral("توضيح"));
        referral_lines_grid lines(*conn_, actor_, kind(QStringLiteral("letter_in")));
        lines.load(7);
        QCOMPARE(lines.grid()->column_decl(referral_lines_grid::action).choices,
                 (QStringList{QStringLiteral("جهت اقدام"), QStringLiteral("جهت پيگيري")}));
        // Any text is taken as the action.
        QVERIFY(lines.grid()->enter_text(0, referral_lines_grid::action, QStringLiteral("متن آزاد")));

        // A list changed meanwhile shows at the next letter shown.
        add_action(5, 1, QStringLiteral("بايگاني شود"));
        // Records a change for the same table, code and company that add_action() just wrote to,
        // before the letter is loaded again.
        routines::update_base_list_status(*conn_, QStringLiteral("list_desc"), 5, 1);
        lines.load(7);
        QCOMPARE(lines.grid()->column_decl(referral_lines_grid::action).choices,
                 (QStringList{QStringLiteral("بايگاني شود"), QStringLiteral("جهت اقدام"), QStringLiteral("جهت پيگيري")}));

        const QModelIndex cell = lines.grid()->model()->index(0, referral_lines_grid::recipient);
        // The table widget's own openPersistentEditor takes an item and hides the one that takes
        // an index, so the call goes through the base class.
        static_cast<QAbstractItemView*>(lines.grid())->openPersistentEditor(cell);
        auto* box = qobject_cast<QComboBox*>(lines.grid()->indexWidget(cell));
        QVERIFY(box);
        const QAbstractItemModel* list = box->model();
        QCOMPARE(list->columnCount(), 2);
        QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), QStringLiteral("نام گيرنده"));
        QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), QStringLiteral("شخص جايگزين"));
        QCOMPARE(list->rowCount(), 2);
        // Checks the pairs without relying on the order of the posts: سارا must stand beside علي,
        // and nothing beside سارا.
        for (int r = 0; r < 2; ++r)
            QCOMPARE(list->index(r, 1).data().toString(), list->index(r, 0).data().toString() == ali ? sara : QString());
        // Unlike the action column, this one takes only names that posts hold.
        QVERIFY(!lines.grid()->enter_text(0, referral_lines_grid::recipient, QStringLiteral("ناشناس")));
    }

    // A recipient no post holds, typed and left with Tab, is refused in the
    // real message form; once it is closed the editor is still open with
    // the focus and the typed text, and the line is still empty. A held
    // name then leaves the cell.
    void a_refused_recipient_keeps_the_cell()
    {
        // The recorder would catch the message before a form opens, and this test needs the real
        // form to take the focus away. cleanup() stops it once more, after the test.
        dialogues_.stop();
        referral_lines_grid lines(*conn_, actor_, kind(QStringLiteral("letter_in")));
        lines.load(7);
        lines.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lines));
        choice_grid* grid = lines.grid();
        // The open line for a new entry is the last row. Nothing is stored here, so it is row 0.
        const int row = grid->rowCount() - 1;
        grid->setCurrentCell(row, referral_lines_grid::recipient);
        grid->edit(grid->model()->index(row, referral_lines_grid::recipient));
        // A QPointer turns null when its widget is deleted. That lets the test see whether the
        // editor outlived the refusal and whether it is gone after the accepted name.
        QPointer<QComboBox> box = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(box);
        // Leaving the cell starts from the editor's focus, so the test waits until it has it.
        QTRY_VERIFY(box->hasFocus());
        const QString stranger = QStringLiteral("ناشناس");
        box->setEditText(stranger);
        QCOMPARE(test::leave_refused(box), QStringList{QStringLiteral("نامعتبر گيرنده")});
        QVERIFY(box);
        // focusWidget() names the child that holds the window's focus even while the window is not
        // active, as may be the case just after the form closes. hasFocus() needs an active
        // window, hence the activation that follows.
        QCOMPARE(lines.focusWidget(), box.data());
        lines.activateWindow();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->currentText(), stranger);
        QCOMPARE(grid->currentColumn(), int(referral_lines_grid::recipient));
        // rows() leaves out the open line, so its size equals that line's index as long as the
        // refused name has not been taken into the grid.
        QVERIFY(grid->rows().size() == size_t(row));

        box->setEditText(ali);
        QTest::keyClick(box, Qt::Key_Tab);
        // The view does not delete a closed editor at once, so the test waits for the pointer to
        // turn null before it reads the cell.
        QTRY_VERIFY(!box);
        QCOMPARE(grid->model()->index(row, referral_lines_grid::recipient).data().toString(), ali);
    }

    // A sent line's priority stays as stored; a new line's is chosen.
    void priority_fixed_once_stored()
    {
        add_line(QStringLiteral("kavon_arja"), {QStringLiteral("مدير"), {}, QStringLiteral("عادي"), ali, {}, {}, {},
                                                QStringLiteral("ارجاع شده"), {}, {}, {}, 3});
        referral_lines_grid lines(*conn_, actor_, kind(QStringLiteral("letter_in")));
        lines.load(7);
        QVERIFY(!(lines.grid()->item(0, referral_lines_grid::priority)->flags() & Qt::ItemIsEditable));
        // Both ways in are closed: the cell is not editable by hand, and enter_text() refuses the
        // value and leaves the old one in place.
        QVERIFY(!lines.grid()->enter_text(0, referral_lines_grid::priority, referral_texts::urgent));
        QCOMPARE(lines.grid()->rows()[0].at(referral_lines_grid::priority), referral_texts::normal);
        // Row 1 is the open line below the stored one. It gets a recipient first and then takes
        // the priority that row 0 refused.
        QVERIFY(lines.grid()->enter_text(1, referral_lines_grid::recipient, sara));
        QVERIFY(lines.grid()->enter_text(1, referral_lines_grid::priority, referral_texts::urgent));
        // send() gives back the reason it failed; an empty text means the lines were sent.
        QVERIFY(lines.send(QStringLiteral("موضوع")).isEmpty());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT olaviat FROM kavon_arja WHERE radif = 0")).toString().trimmed(),
                 referral_texts::normal);
        // The new line was stored under radif 1, right after the existing 0, and the urgent
        // priority went to it alone.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT olaviat FROM kavon_arja WHERE radif = 1")).toString().trimmed(),
                 referral_texts::urgent);
        // The line is locked as soon as it is sent, without loading the letter again.
        QVERIFY(!(lines.grid()->item(1, referral_lines_grid::priority)->flags() & Qt::ItemIsEditable));
    }

    // The picker's names meet the posts as they are when it opens: a post
    // added after the letter was shown is taken, a name the rule does not
    // hold is refused aloud, never dropped without a word.
    void picked_recipients_meet_the_posts_of_now_data()
    {
        // Quiet changes only whether the user is told. In both rows the stranger stays out of the
        // lines and the known post gets in.
        QTest::addColumn<bool>("quiet");
        QTest::newRow("refused aloud") << false;
        QTest::newRow("passed by quietly") << true;
    }
    void picked_recipients_meet_the_posts_of_now()
    {
        QFETCH(bool, quiet);
        referral_lines_grid lines(*conn_, actor_, kind(QStringLiteral("letter_in")));
        lines.set_quiet_refusals(quiet);
        lines.load(7);
        const QString reza = QStringLiteral("رضا"), stranger = QStringLiteral("ناشناس");
        // Must come after load(7): the grid was filled when this post did not exist, so taking the
        // name proves that the posts are read again.
        add_post(reza, QString());
        // Stands in for the picker dialogue and returns one name a post holds and one it does not.
        // The button press below runs it.
        lines.set_picker([&] { return QStringList{reza, stranger}; });
        lines.picker_button()->click();
        QStringList recipients;
        for (const QStringList& row : lines.grid()->rows())
            recipients << row.at(referral_lines_grid::recipient);
        // The recipients found are printed on failure, which shows whether the name was missing or
        // the lines were empty.
        QVERIFY2(recipients.contains(reza), qPrintable(recipients.join(u',')));
        QVERIFY(!recipients.contains(stranger));
        if (quiet) {
            QVERIFY(dialogues_.shown.isEmpty());
            return;
        }
        // One message for the one refused name, and it must give both the name and the reason, so
        // the user knows which pick was left out.
        QCOMPARE(dialogues_.shown.size(), 1);
        QVERIFY(dialogues_.shown.first().contains(stranger));
        QVERIFY(dialogues_.shown.first().contains(referral_texts::recipient_invalid));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp file and
// not in a header.
KAVON_DB_TEST_MAIN(tst_referral_grid)
#include "tst_referral_grid.moc"
