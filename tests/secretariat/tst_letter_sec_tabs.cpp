// The lower tabs of the letter screens in both editions, on the engine under
// test: each screen's tab captions in order, the page each grid and field
// stands on (or the entry tab itself), the page shown at opening; and the
// secretariat's lines and remarks where they stand are shown and saved.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "documents/referral/referral_lines_grid.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_edition;

Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace {

// The parts looked for, in the order of the `where` column.
const QStringList parts{QStringLiteral("lines"),    QStringLiteral("copies"),       QStringLiteral("mattach"),
                        QStringLiteral("mataf_num"), QStringLiteral("mgharar"),     QStringLiteral("mperson_save"),
                        QStringLiteral("mperson_ok"), QStringLiteral("mbaygan"),    QStringLiteral("SSDBGrid10")};

} // namespace

class tst_letter_sec_tabs : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    std::unique_ptr<letter_form> open(int kind, letter_edition edition)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(kind, edition), state_);
        form->machine();   // the opening load
        return form;
    }

    // The widget standing for a part: the referral (outgoing: copy) lines,
    // the internal screen's copy lines, or a box by its name.
    static QWidget* part_widget(letter_form& form, const QString& part)
    {
        if (part == QLatin1String("lines"))
            return form.line_grid() ? static_cast<QWidget*>(form.line_grid())
                                    : form.findChild<kit::line_grid*>(QStringLiteral("SSDBGrid1"));
        if (part == QLatin1String("copies"))
            return form.copy_grid() ? static_cast<QWidget*>(form.copy_grid())
                                    : form.findChild<kit::line_grid*>(QStringLiteral("SSDBGrid3"));
        return form.findChild<QWidget*>(part);
    }

    // Where a widget stands: the lower tab (from 1) holding it, 0 for the
    // entry tab outside the lower tabs, -1 when the screen has none.
    static int page_of(letter_form& form, QWidget* w)
    {
        if (!w)
            return -1;
        QTabWidget* inner = form.inner_pages();
        for (int i = 0; i < inner->count(); ++i)
            if (inner->widget(i)->isAncestorOf(w))
                return i + 1;
        return form.tabs()->widget(form.entry_tab())->isAncestorOf(w) ? 0 : -2;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.today_persian = QStringLiteral("1403/02/01");
        rights_result r;
        r.flags.right_kavon_updateable = true;
        r.held.insert(QStringLiteral("MENU_KAVON_UPDATEABLE"));
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Each screen's lower tabs in order, the page each part stands on
    // (0: the entry tab itself, -1: none), and the page shown at opening.
    void lower_tabs_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("where");
        QTest::addColumn<int>("start");
        const letter_edition automation = letter_edition::automation, plain = letter_edition::secretariat;
        //                                            lines copies mattach ataf gharar saved approved archive files
        QTest::newRow("automation incoming")
            << automation << 1
            << QStringList{"ارجاع نامه", "اطلاعات تكميلي ", " توضيحات", "فايلهاي ضمائم"}
            << QList<int>{1, -1, 3, 2, 2, 2, 2, 2, 4} << 3;
        QTest::newRow("automation outgoing")
            << automation << 2
            << QStringList{"رونوشت نامه", "اطلاعات تكميلي", "توضيحات", "فايلهاي ضمائم"}
            << QList<int>{1, -1, 3, 2, 2, 2, 2, 2, 4} << 0;
        QTest::newRow("automation internal")
            << automation << 3
            << QStringList{"ارجاع نامه", "رونوشت نامه", "اطلاعات تكميلي", "توضيحات", "فايلهاي ضمائم"}
            << QList<int>{1, 2, 4, 3, 3, 3, 3, 0, 5} << 1;
        QTest::newRow("secretariat incoming: remarks on the entry tab")
            << plain << 1
            << QStringList{"ارجاع نامه", "اطلاعات تكميلي ", "اطلاعات ثبت ", "ضمائم"}
            << QList<int>{1, -1, 0, 2, 2, 3, 3, 0, 4} << 0;
        QTest::newRow("secretariat outgoing: copy lines on the entry tab")
            << plain << 2
            << QStringList{"توضيحات ", "اطلاعات تكميلي", "اطلاعات ثبت ", "ضمائم"}
            << QList<int>{0, -1, 1, 2, 2, 3, 3, 0, 4} << 0;
        QTest::newRow("secretariat internal: copies beside the registration")
            << plain << 3
            << QStringList{"توضيحات ", "اطلاعات تكميلي", "اطلاعات ثبت  / رونوشت نامه", "ارجاعات نامه", "ضمائم"}
            << QList<int>{4, 3, 1, 2, 2, 3, 3, 0, 5} << 0;
    }

    void lower_tabs()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, kind);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, where);
        QFETCH(int, start);
        auto form = open(kind, edition);
        QTabWidget* inner = form->inner_pages();
        QCOMPARE(inner->objectName(), QStringLiteral("SSTab2"));
        QStringList shown;
        for (int i = 0; i < inner->count(); ++i)
            shown << inner->tabText(i);
        QCOMPARE(shown, captions);
        QList<int> found;
        for (const QString& part : parts)
            found << page_of(*form, part_widget(*form, part));
        QCOMPARE(found, where);
        QCOMPARE(inner->currentIndex(), start);
    }

    // The incoming secretariat screen captions its remarks on the entry tab;
    // on their own page they need no caption.
    void remarks_caption_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("secretariat incoming") << letter_edition::secretariat << 1 << "ملاحظات";
        QTest::newRow("secretariat outgoing") << letter_edition::secretariat << 2 << "";
        QTest::newRow("automation incoming") << letter_edition::automation << 1 << "";
    }

    void remarks_caption()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        auto form = open(kind, edition);
        auto* label = form->findChild<QLabel*>(QStringLiteral("caption_mattach"));
        QCOMPARE(label ? label->text() : QString(), caption);
    }

    // The secretariat's lines and remarks, wherever they stand, show the
    // stored letter and are saved with it.
    void lines_shown_and_saved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::newRow("incoming referral lines") << 1 << "SSDBGrid1" << "kavon_arja";
        QTest::newRow("outgoing copy lines on the entry tab") << 2 << "SSDBGrid1" << "kavon_copy";
        QTest::newRow("internal copy lines") << 3 << "SSDBGrid3" << "kavon_copy_int";
        QTest::newRow("internal referral lines") << 3 << "SSDBGrid1" << "kavon_arja_int";
    }

    void lines_shown_and_saved()
    {
        QFETCH(int, kind);
        QFETCH(QString, grid);
        QFETCH(QString, table);
        test::put_letter(*conn_, kind, 1);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET attach = ? WHERE daftar_num = 1"), {QStringLiteral("قبلي")});
        conn_->exec(QStringLiteral("INSERT INTO %1 (company, daftar_num, radif, mahal) VALUES (1, 1, 1, ?)").arg(table),
                    {QStringLiteral("دفتر")});
        auto form = open(kind, letter_edition::secretariat);
        QCOMPARE(form->shown().number, qint64(1));
        auto* lines = form->findChild<kit::line_grid*>(grid);
        QVERIFY(lines);
        const int place = lines->column_of(QStringLiteral("mahal"));
        QVERIFY(place >= 0);
        QCOMPARE(lines->lines().size(), size_t(1));
        QCOMPARE(lines->lines().front().value(place), QStringLiteral("دفتر"));
        auto* remarks = form->findChild<QPlainTextEdit*>(QStringLiteral("mattach"));
        QVERIFY(remarks);
        QCOMPARE(remarks->toPlainText(), QStringLiteral("قبلي"));

        lines->set_cell(1, place, QStringLiteral("بايگاني"));
        remarks->setPlainText(QStringLiteral("تازه"));
        QVERIFY(form->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_sanad WHERE daftar_num = 1")).toString(),
                 QStringLiteral("تازه"));
        QStringList stored;
        for (const auto& row : conn_->rows(QStringLiteral("SELECT mahal FROM %1 WHERE daftar_num = 1 ORDER BY radif").arg(table)))
            stored << row.at(0).toString().trimmed();
        QCOMPARE(stored, (QStringList{QStringLiteral("دفتر"), QStringLiteral("بايگاني")}));
    }

    // The secretariat's entry tab is walked by Tab field by field in each
    // screen's own order, the command buttons and the finalise button
    // after the fields, the boxes named last after them; the approver's
    // caption keeps its closing blank.
    void tab_order_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("order");
        const QStringList commands{"m_update", "m_append", "m_cancel", "m_delete", "m_last",
                                   "m_next",   "m_pre",    "m_first",  "final"};
        QTest::newRow("incoming") << 1
                                  << QStringList{"mdaftar_num", "mdaftar_date", "mnameh_num", "mnameh_date", "faras_list",
                                                 "mpeavast",    "gir_list",     "mvahead_gir", "mmozoh",     "maghdam",
                                                 "mmorsal",     "mnameh",       "mtabag",      "molaviat",   "center_list",
                                                 "projeh_list", "mbaygan",      "mbaygan_date", "mbaygan_place", "mattach",
                                                 "SSTab2",      "SSDBGrid1",    "mataf_num",   "mataf_date", "mpayro_num",
                                                 "mpayro_date", "mparvandeh",   "mperson_save", "mperson_ok"}
                                         + commands + QStringList{"mgharar"};
        QTest::newRow("outgoing") << 2
                                  << QStringList{"mdaftar_num", "mdaftar_date", "mnameh_num",  "mnameh_date",  "gir_list",
                                                 "mpeavast",    "faras_list",   "mvahead_faras", "mmozoh",     "maghdam",
                                                 "mmorsal",     "mnameh",       "mtabag",      "molaviat",     "center_list",
                                                 "projeh_list", "SSDBGrid1",    "mbaygan",     "mbaygan_date", "mbaygan_place",
                                                 "SSTab2",      "mattach",      "mataf_num",   "mataf_date",   "mpayro_num",
                                                 "mpayro_date", "mperson_save", "mperson_ok"}
                                         + commands + QStringList{"mparvandeh", "mgharar"};
        QTest::newRow("internal") << 3
                                  << QStringList{"mdaftar_num", "mdaftar_date", "mnameh_num", "mnameh_date", "mpeavast",
                                                 "mvahead_faras", "faras_list", "mvahead_gir", "gir_list",   "mmozoh",
                                                 "mmorsal",     "mnameh",       "mtabag",     "molaviat",    "mbaygan",
                                                 "mbaygan_date", "SSTab2",      "mattach",    "mataf_num",   "mataf_date",
                                                 "mpayro_num",  "mpayro_date"}
                                         + commands
                                         + QStringList{"mparvandeh", "mgharar", "mbaygan_place", "mperson_save", "mperson_ok"};
    }

    void tab_order()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, order);
        test::put_letter(*conn_, kind, 1);
        auto form = open(kind, letter_edition::secretariat);
        // Every box of the order stands on the screen and takes the focus by
        // Tab (through its proxy where it has one).
        for (const QString& name : order) {
            QWidget* w = form->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QWidget* taker = w;
            while (taker->focusProxy())
                taker = taker->focusProxy();
            QVERIFY2(taker->focusPolicy() & Qt::TabFocus, qPrintable(name));
        }
        // The focus chain from the register number, once round.
        QWidget* start = form->findChild<QWidget*>(QStringLiteral("mdaftar_num"));
        QStringList walked;
        QWidget* w = start;
        do {
            // A widget counts for the box it is part of (a drop-down's line,
            // a grid's viewport), not for the lower tabs it stands on.
            for (QWidget* named = w; named && named != form.get(); named = named->parentWidget()) {
                if (order.contains(named->objectName())) {
                    if (!walked.contains(named->objectName()))
                        walked << named->objectName();
                    break;
                }
                if (qobject_cast<QStackedWidget*>(named->parentWidget()))
                    break;
            }
            w = w->nextInFocusChain();
        } while (w && w != start);
        QCOMPARE(walked, order);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("caption_mperson_ok"))->text(), QStringLiteral("تاييد كننده "));
    }

    // The secretariat's base-list boxes take an entry picked from the list
    // or the letter's own value: an entry typed by hand, or a picked one
    // changed, is refused with the invalid-value message; a blank passes;
    // the stored value passes although the list no longer holds it. The
    // automation's boxes still take any entry of their list.
    void base_list_boxes_take_an_entry_picked_from_the_list_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::newRow("secretariat") << letter_edition::secretariat;
        QTest::newRow("automation") << letter_edition::automation;
    }
    void base_list_boxes_take_an_entry_picked_from_the_list()
    {
        QFETCH(letter_edition, edition);
        const bool secretariat = edition == letter_edition::secretariat;
        for (const char* subject : {"خريد", "فروش"})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"),
                        {QString::fromUtf8(subject)});
        test::put_letter(*conn_, 1, 1);   // its subject "موضوع 1" is no entry of the list
        auto form = open(1, edition);
        auto* box = form->findChild<kit::pick_box*>(QStringLiteral("mmozoh"));
        QVERIFY(box);
        QCOMPARE(box->code(), QStringLiteral("موضوع 1"));
        current_login().invalid_value_message = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
        const QString invalid = current_login().invalid_value_message;
        dialogues_.clear();
        // The letter's own value, untouched.
        QCOMPARE(box->check_value(), secretariat);
        dialogues_.clear();
        // An entry of the list typed by hand.
        box->lineEdit()->setText(QStringLiteral("فروش"));
        emit box->lineEdit()->textEdited(box->lineEdit()->text());
        QCOMPARE(box->check_value(), !secretariat);
        QCOMPARE(dialogues_.shown, secretariat ? QStringList{naming_box(invalid, QStringLiteral("موضوع"))} : QStringList{});
        dialogues_.clear();
        // Picked from the list: taken.
        box->showPopup();
        const int row = box->findText(QStringLiteral("فروش"));
        QVERIFY(row >= 0);
        box->setCurrentIndex(row);
        emit box->activated(row);
        box->hidePopup();
        QVERIFY(box->check_value());
        QVERIFY(dialogues_.shown.isEmpty());
        // The picked entry with blanks around it is the same entry.
        box->lineEdit()->setText(QStringLiteral(" فروش  "));
        emit box->lineEdit()->textEdited(box->lineEdit()->text());
        QVERIFY(box->check_value());
        // Picked, then changed by one letter.
        box->lineEdit()->setText(QStringLiteral("فروشي"));
        emit box->lineEdit()->textEdited(box->lineEdit()->text());
        QVERIFY(!box->check_value());
        dialogues_.clear();
        // Cleared.
        box->lineEdit()->clear();
        emit box->lineEdit()->textEdited(QString());
        QVERIFY(box->check_value());
        QVERIFY(dialogues_.shown.isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_tabs)
#include "tst_letter_sec_tabs.moc"
