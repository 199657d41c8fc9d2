// The request, notice and drafted-letter screens as a user works them, on
// the engine under test: what a screen opens at and may reach, new, save
// and cancel, the void box, referring lines, the recipient picker, the
// search and list tabs, the subject lists and the menu items.
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/media/plugin/voice_recorder.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/list_definitions.h"
#include "secretariat/letters/letter_store.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/secretariat_forms.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/sender_parts.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/form_host.h"
#include "services/ui/grid_layout.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using record::record_button;
using record::record_state;

Q_DECLARE_METATYPE(kavon::secretariat::sender_kind)

namespace {

const QStringList tables = {
    QStringLiteral("Kavon_setup"),      QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_inbox"),
    QStringLiteral("list_group"),       QStringLiteral("list_desc"),            QStringLiteral("kavon_sanad"),
    QStringLiteral("kavon_auto_car"),   QStringLiteral("kavon_auto_payam"),     QStringLiteral("kavon_auto_arja"),
    QStringLiteral("kavon_person"),     QStringLiteral("tables_status"),        QStringLiteral("pictures"),
    QStringLiteral("data_public"),      QStringLiteral("Data_wav"),             QStringLiteral("Data_sign")};

const QString me = QStringLiteral("مهدي");
const QString other = QStringLiteral("رضا");
const QString sara = QStringLiteral("سارا");
const QString ali = QStringLiteral("علي");
const QString hamid = QStringLiteral("حميد");
const QString sent = QStringLiteral("ارجاع شده");

const sender_kind request = sender_kind::request;
const sender_kind notice = sender_kind::notice;
const sender_kind drafted = sender_kind::drafted;

} // namespace

class tst_sender_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // A stored document of the kind: a request or notice sent by `sender`,
    // a drafted letter (no author).
    void add(sender_kind kind, qint64 number, const QString& sender = me, short company = 1,
             const QString& subject = QStringLiteral("خريد"))
    {
        if (uses_letter_table(kind)) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, mozoh, attach, "
                                       "final, batel) VALUES (?, ?, ?, '1403/01/10', ?, 'ملاحظه', 0, 0)"),
                        {number, kind == drafted ? 5 : 4, company, subject});
            return;
        }
        conn_->exec(QStringLiteral("INSERT INTO %1 (serial, company, date, mozoh, attach, faras, final, batel) "
                                   "VALUES (?, ?, '1403/01/10', ?, 'متن', ?, 0, 0)")
                        .arg(sender_traits_of(kind).table),
                    {number, company, subject, sender});
    }

    // A stored referral line of the document.
    void add_line(sender_kind kind, qint64 number, int radif, const QString& to, const QString& answer = {})
    {
        const int code = kind == request ? 5 : kind == notice ? 7 : 11;
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, "
                                   "pasokh, status, person_pasokh) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, '')"),
                    {number, radif, code, 100 + radif, to, me, answer, sent});
    }

    void add_post(const QString& name, const QString& kind_text = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0)"),
                    {name});
        if (!kind_text.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, name, sanad) VALUES (1, ?, ?)"),
                        {name, kind_text});
    }

    void add_subject(const QString& text)
    {
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"), {text});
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

    std::unique_ptr<sender_form> open(sender_kind kind, const QVariant& key = {})
    {
        auto form = std::make_unique<sender_form>(kind, state_);
        form->set_opening_key(key);
        form->machine();   // the opening load
        return form;
    }

    static void activate(QWidget& form)
    {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &e);
    }

    static QString text(const sender_form& f, const QString& box)
    {
        QWidget* w = f.field(box);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* pick = qobject_cast<kit::pick_box*>(w))
            return pick->code();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return plain->toPlainText();
        return w ? w->property("text").toString() : QString();
    }

    static void set_text(sender_form& f, const QString& box, const QString& value)
    {
        const kit::field_decl* d = f.fields()->decl(box);
        QVERIFY(d);
        kit::declared_fields::set_value(*d, f.field(box), value);
    }

    // Types a new line for `to` into the grid.
    static void type_line(sender_form& f, const QString& to)
    {
        choice_grid* grid = f.line_grid()->grid();
        const int row = grid->row_total();
        QVERIFY(grid->enter_text(row, referral_lines_grid::recipient, to));
    }

    static QString number_box(sender_kind kind) { return sender_variant_of(kind).number_box; }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = me;
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login() = state_;
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        grant(true, true);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // --------------------------------------------------------- opening

    // A request or notice opens at the opener's key only when the user sent
    // it, else at his newest one; a drafted letter at any letter of the
    // company. Another company's documents are never reached.
    void opening_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("shown");
        QTest::newRow("request, menu: own newest") << request << QVariant() << 5;
        QTest::newRow("request, own key") << request << QVariant(3) << 3;
        QTest::newRow("request, another's key") << request << QVariant(9) << 5;
        QTest::newRow("request, another company's") << request << QVariant(12) << 5;
        QTest::newRow("notice, own key") << notice << QVariant(3) << 3;
        QTest::newRow("notice, another's key") << notice << QVariant(9) << 5;
        QTest::newRow("drafted, any author's key") << drafted << QVariant(9) << 9;
        QTest::newRow("drafted, menu: newest") << drafted << QVariant() << 9;
    }

    void opening()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QVariant, key);
        QFETCH(int, shown);
        for (const sender_kind k : {request, notice, drafted}) {
            add(k, 3);
            add(k, 5);
            add(k, 9, other);
            add(k, 12, me, 2);
        }
        auto form = open(kind, key);
        QCOMPARE(form->shown().number, qint64(shown));
        QCOMPARE(form->machine().state(), record_state::showing);
        QCOMPARE(text(*form, number_box(kind)), QString::number(shown));
        QCOMPARE(form->objectName(), sender_traits_of(kind).form_name);
    }

    // A user who sent nothing opens an empty screen with only "new", though
    // others sent requests; without the update right not even that.
    void opening_empty_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("may_change");
        QTest::newRow("request") << request << true;
        QTest::newRow("notice") << notice << true;
        QTest::newRow("request, no update right") << request << false;
        QTest::newRow("drafted, none stored") << drafted << true;
    }

    void opening_empty()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, may_change);
        if (kind != drafted)
            add(kind, 4, other);
        grant(may_change, true);
        auto form = open(kind, 4);
        activate(*form);
        QCOMPARE(form->machine().state(), record_state::empty);
        QCOMPARE(form->shown().number, qint64(0));
        QCOMPARE(text(*form, number_box(kind)), kind == drafted ? QStringLiteral("0") : QString());
        // The company's settings row is made once, with its defaults.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        open(kind);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(form->button(record_button::append)->isEnabled(), may_change);
        for (const record_button b : {record_button::first, record_button::next, record_button::update,
                                      record_button::remove, record_button::cancel})
            QVERIFY(!form->button(b)->isEnabled());
        // The other tabs open only while a stored document is shown.
        form->tabs()->setCurrentIndex(form->search_tab());
        QCOMPARE(form->tabs()->currentIndex(), form->entry_tab());
    }

    // Jumping and stepping reach only what the screen's scope holds; a
    // number outside it is said and the shown document stays.
    void moving_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("request, jump to own") << request << "jump 3" << 3 << false;
        QTest::newRow("request, jump to another's") << request << "jump 9" << 5 << true;
        QTest::newRow("request, jump to nothing") << request << "jump 40" << 5 << true;
        QTest::newRow("notice, jump to another's") << notice << "jump 9" << 5 << true;
        QTest::newRow("drafted, jump to any") << drafted << "jump 9" << 9 << false;
        QTest::newRow("request, next passes another's") << request << "next" << 5 << false;
        QTest::newRow("request, first") << request << "first" << 3 << false;
        QTest::newRow("request, last") << request << "last" << 5 << false;
        QTest::newRow("notice, next passes another's") << notice << "next" << 5 << false;
        QTest::newRow("drafted, next") << drafted << "next" << 9 << false;
    }

    void moving()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, move);
        QFETCH(int, shown);
        QFETCH(bool, refused);
        for (const sender_kind k : {request, notice, drafted}) {
            add(k, 3);
            add(k, 5);
            add(k, 9, other);
            add(k, 12, me, 2);
        }
        auto form = open(kind, 5);
        QCOMPARE(form->shown().number, qint64(5));
        if (move.startsWith(QLatin1String("jump"))) {
            // A double-click on the number opens the find box; leaving it jumps.
            QTest::mouseDClick(form->field(number_box(kind)), Qt::LeftButton);
            QVERIFY(!form->find_box()->isHidden());
            form->find_box()->setText(move.mid(5));
            emit form->find_box()->editingFinished();
            QVERIFY(form->find_box()->isHidden());
        } else if (move == QLatin1String("next")) {
            form->go(record::step::next);
        } else if (move == QLatin1String("first")) {
            form->go(record::step::first);
        } else {
            form->go(record::step::last);
        }
        QCOMPARE(form->shown().number, qint64(shown));
        QCOMPARE(shown_.contains(sender_texts::no_such_number), refused);
    }

    // Stepping from a document deleted meanwhile: the nearest beyond it, or
    // at the end the user's own highest (next) or lowest (previous); in list
    // mode the steps stop at the list's ends and never reach a document
    // outside the list, even one whose number lies between two rows.
    void stepping_at_the_ends_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("shown");
        QTest::newRow("request, next from the deleted last") << request << false << 7 << true << "next" << 5;
        QTest::newRow("notice, previous from the deleted first") << notice << false << 3 << true << "previous" << 5;
        QTest::newRow("request, previous from a deleted middle") << request << false << 5 << true << "previous" << 3;
        QTest::newRow("notice, next on the last") << notice << false << 7 << false << "next" << 7;
        QTest::newRow("request, list: next passes the unlisted") << request << true << 3 << false << "next" << 7;
        QTest::newRow("notice, list: next on the last row") << notice << true << 7 << false << "next" << 7;
        QTest::newRow("request, list: previous on the first row") << request << true << 3 << false << "previous" << 3;
    }

    void stepping_at_the_ends()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, listed);
        QFETCH(int, from);
        QFETCH(bool, deleted);
        QFETCH(QString, move);
        QFETCH(int, shown);
        for (int n : {3, 5, 7})
            add(kind, n, me, 1, n == 5 ? QStringLiteral("فروش") : QStringLiteral("خريد"));
        add(kind, 4, other);
        add(kind, 9, other);
        add_subject(QStringLiteral("خريد"));
        add_subject(QStringLiteral("فروش"));
        auto form = open(kind, from);
        activate(*form);
        QCOMPARE(form->shown().number, qint64(from));
        if (listed) {
            form->tabs()->setCurrentIndex(form->search_tab());
            auto* subject = form->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"));
            QVERIFY(subject);
            subject->setText(QStringLiteral("خريد"));
            QVERIFY(form->search());
            QCOMPARE(form->list_grid()->model()->rowCount(), 2);
            form->tabs()->setCurrentIndex(form->entry_tab());
        }
        if (deleted)
            conn_->exec(QStringLiteral("DELETE FROM %1 WHERE company = 1 AND serial = ?").arg(sender_traits_of(kind).table),
                        {from});
        form->go(move == QLatin1String("next") ? record::step::next : record::step::previous);
        QCOMPARE(form->shown().number, qint64(shown));
    }

    // The find box does nothing for a blank text or the number shown, and
    // does not open while a new document is typed.
    void find_box_idle()
    {
        add(request, 3);
        add(request, 5);
        auto form = open(request, 5);
        QVERIFY(!form->find_by_number(QString()));
        QVERIFY(!form->find_by_number(QStringLiteral("5")));
        QVERIFY(shown_.isEmpty());
        form->append();
        QVERIFY(!form->open_find());
    }

    // ------------------------------------------------- new, save, cancel

    // New keeps the date and subject shown before and empties the rest;
    // the save numbers the document after the company's largest, whoever
    // sent it; cancel shows the stored one again.
    void new_save_cancel_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::newRow("request") << request;
        QTest::newRow("notice") << notice;
        QTest::newRow("drafted") << drafted;
    }

    void new_save_cancel()
    {
        QFETCH(sender_kind, kind);
        add_subject(QStringLiteral("خريد"));
        add(kind, 3);
        add(kind, 9, other);
        const sender_variant& v = sender_variant_of(kind);
        auto form = open(kind, 3);
        QCOMPARE(form->shown().number, qint64(3));
        form->append();
        QVERIFY(form->machine().adding());
        QCOMPARE(text(*form, v.date_box), QStringLiteral("1403/01/10"));
        QCOMPARE(text(*form, QStringLiteral("mmozoh")), QStringLiteral("خريد"));
        QCOMPARE(text(*form, QStringLiteral("mattach")), QString());
        QVERIFY(!form->refer_button()->isEnabled());
        QVERIFY(!form->line_grid()->picker_button()->isEnabled());
        form->cancel();
        QCOMPARE(form->shown().number, qint64(3));

        form->append();
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("متن تازه"));
        QVERIFY2(form->save(), qPrintable(shown_.join(QLatin1Char('|'))));
        QCOMPARE(form->shown().number, qint64(10));
        QCOMPARE(form->machine().state(), record_state::showing);
        QCOMPARE(text(*form, v.number_box), QStringLiteral("10"));
        const sender_traits& traits = sender_traits_of(kind);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM %1 WHERE company = 1 AND %2 = 10")
                                   .arg(traits.table, traits.number_column))
                     .toString()
                     .trimmed(),
                 QStringLiteral("متن تازه"));
        if (traits.private_to_sender)
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT faras FROM %1 WHERE company = 1 AND serial = 10").arg(traits.table))
                         .toString()
                         .trimmed(),
                     me);
        QVERIFY(form->refer_button()->isEnabled());
    }

    // A voice recorded for a new document waits for its save and is stored
    // with it; a save refused keeps it waiting for the next try.
    void waiting_voice_goes_with_the_save_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("request") << request << 5;
        QTest::newRow("notice") << notice << 8;
        QTest::newRow("drafted") << drafted << 11;
    }

    void waiting_voice_goes_with_the_save()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, code);
        add_subject(QStringLiteral("خريد"));
        add(kind, 3);
        QByteArray samples(4000, '\x20');
        kit::set_voice_input([samples]() -> std::unique_ptr<QIODevice> {
            auto device = std::make_unique<QBuffer>();
            device->setData(samples);
            return device;
        });
        auto form = open(kind, 3);
        form->append();
        test::when_modal([](QWidget* modal) {
            for (const char* step : {"record", "wait", "stopp", "save"})
                if (QLatin1String(step) == QLatin1String("wait"))
                    QTRY_VERIFY(!static_cast<kit::voice_recorder*>(modal)->samples().isEmpty());
                else
                    test::click(modal, step);
        });
        QVERIFY(form->media()->record());
        kit::set_voice_input({});
        QVERIFY(!form->media()->waiting().voice.isEmpty());
        // Refused (no text): nothing stored, the voice still waits.
        set_text(*form, QStringLiteral("mattach"), QString());
        if (kind != drafted) {
            QVERIFY(!form->save());
            QVERIFY(!form->media()->waiting().voice.isEmpty());
            set_text(*form, QStringLiteral("mattach"), QStringLiteral("متن"));
        }
        QVERIFY2(form->save(), qPrintable(shown_.join(QLatin1Char('|'))));
        QVERIFY(form->media()->waiting().empty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav WHERE company = 1 AND no_sanad = ? AND sanad = ? "
                                      "AND no = 1 AND radif = 0"),
                       {code, form->shown().number}),
                 1);
    }

    // --------------------------------------------------------- void box

    // The void box of a stored document writes, with its log row in the
    // kind's words, each time the focus leaves it (also unchanged), and only
    // after the screen was activated; a click alone, a window switch or a
    // menu writes nothing; a new document's goes with its save.
    void void_box_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("request") << request << QStringLiteral(" اتوماسيون اداري مديريت گردش کار به شماره سريال ");
        QTest::newRow("notice") << notice << QStringLiteral(" اتوماسيون اداري مديريت اطلاع رساني به شماره سريال ");
        QTest::newRow("drafted") << drafted << QStringLiteral(" اتوماسيون اداري تحرير نامه به شماره سريال ");
        QTest::newRow("archive") << sender_kind::archive
                                 << QStringLiteral(" اتوماسيون اداري بايگاني و آرشيو به شماره سريال ");
    }

    void void_box()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, words);
        add(kind, 4);
        const sender_traits& traits = sender_traits_of(kind);
        const QString batel = QStringLiteral("SELECT batel FROM %1 WHERE company = 1 AND %2 = 4%3")
                                  .arg(traits.table, traits.number_column,
                                       uses_letter_table(kind) ? QStringLiteral(" AND no_sanad = %1")
                                                                     .arg(kind == drafted ? 5 : 4)
                                                               : QString());
        // The log rows as a sorted list: rows of one second share their time.
        const auto log = [this] {
            QStringList out;
            for (const auto& r : conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")))
                out << r.at(0).toString() + u'|' + r.at(1).toString();
            out.sort();
            return out;
        };
        const auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        const auto leave = [](QWidget* box, Qt::FocusReason why = Qt::TabFocusReason) {
            QFocusEvent out(QEvent::FocusOut, why);
            QApplication::sendEvent(box, &out);
        };
        auto form = open(kind, 4);
        auto* box = form->field_as<QCheckBox>(QStringLiteral("mbatel"));
        QVERIFY(box);
        const QStringList before = log();
        // Before the first activation nothing is written.
        box->click();
        leave(box);
        QCOMPARE(count(batel), 0);
        QCOMPARE(log(), before);
        box->setChecked(false);
        activate(*form);
        box->click();
        QCOMPARE(count(batel), 0);
        QCOMPARE(log(), before);
        leave(box, Qt::ActiveWindowFocusReason);
        leave(box, Qt::PopupFocusReason);
        QCOMPARE(count(batel), 0);
        leave(box);
        QCOMPARE(count(batel), 1);
        const QString ticked = QStringLiteral("باطل نمودن|") + words + QStringLiteral("4");
        QCOMPARE(log(), sorted(before + QStringList{ticked}));
        QVERIFY(!form->has_unsaved_input());
        // Left again unchanged: written again, logged again.
        leave(box);
        QCOMPARE(count(batel), 1);
        QCOMPARE(log(), sorted(before + QStringList{ticked, ticked}));
        // Ticked and unticked twice before leaving: one row, by the state
        // at that moment.
        box->click();
        box->click();
        box->click();
        leave(box, Qt::MouseFocusReason);
        QCOMPARE(count(batel), 0);
        QCOMPARE(log(), sorted(before + QStringList{ticked, ticked, QStringLiteral("عدم باطل|") + words + QStringLiteral("4")}));
    }

    // A void box left when the write is refused (the right taken away
    // meanwhile) goes back to the value stored, and nothing is logged.
    void void_box_refused_puts_back_the_stored_value()
    {
        add(request, 4);
        auto form = open(request, 4);
        activate(*form);
        auto* box = form->field_as<QCheckBox>(QStringLiteral("mbatel"));
        QVERIFY(box->isEnabled());
        const int logs = count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control"));
        box->click();
        QVERIFY(box->isChecked());
        current_rights().clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QVERIFY(!box->isChecked());
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_auto_car WHERE company = 1 AND serial = 4")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), logs);
    }

    // A page stored through the screen after it wrote the request's void
    // mark carries the request as the screen holds it then: the mark is no
    // change of the request, and the page is stored, not refused as changed
    // meanwhile.
    void page_after_the_void_mark()
    {
        add(request, 4);
        auto form = open(request, 4);
        form->show();
        activate(*form);
        auto* tab = form->findChild<sender_pages_tab*>();
        QVERIFY(tab);
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
            if (tabs->indexOf(tab) >= 0)
                tabs->setCurrentWidget(tab);
        QTRY_COMPARE(tab->loaded_number(), qint64(4));   // the pages read first
        auto* box = form->field_as<QCheckBox>(QStringLiteral("mbatel"));
        box->click();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QCOMPARE(count(QStringLiteral("SELECT batel FROM kavon_auto_car WHERE company = 1 AND serial = 4")), 1);
        QImage page(40, 30, QImage::Format_RGB32);
        page.fill(Qt::white);
        tab->panel()->panel()->viewer()->set_image(page);
        dialogues_.answer = 1;   // as a new page
        QVERIFY(tab->panel()->save_page());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = 1 AND sanad = 4")), 1);
    }

    // ----------------------------------------------------------- referral

    // The refer button sends only the new lines, numbered after the largest
    // stored line (a withdrawn line leaves its number unused), each with its
    // cartable row and its log row in the kind's words.
    void refer_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("inbox_code");
        QTest::addColumn<QString>("words");
        QTest::newRow("request") << request << 5 << QStringLiteral(" مديريت گردش كار به شماره سند ");
        QTest::newRow("notice") << notice << 7 << QStringLiteral(" مديريت اطلاع رساني به شماره سند ");
        QTest::newRow("drafted") << drafted << 12 << QStringLiteral(" مديريت تحرير نامه به شماره سند ");
    }

    void refer()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, inbox_code);
        QFETCH(QString, words);
        const document_kind& k = sender_document_kind(kind);
        for (const QString& post : {sara, ali})
            add_post(post);
        add(kind, 6);
        if (kind == drafted)
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, path, attach, data) "
                                       "VALUES (1, 11, 6, 0, 'a.ole', '', ?)"),
                        {QByteArray("body")});
        // Lines 0 and 2 stand; line 1 was withdrawn.
        add_line(kind, 6, 0, sara);
        add_line(kind, 6, 2, ali);
        auto form = open(kind, 6);
        QCOMPARE(form->line_grid()->grid()->row_total(), 2);
        type_line(*form, sara);
        QVERIFY(form->refer());
        QVERIFY(shown_.contains(sender_screen_texts::referred));
        const int code = kind == request ? 5 : kind == notice ? 7 : 11;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE company = 1 AND no = ? AND daftar_num = 6"),
                       {code}),
                 3);
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM kavon_auto_arja WHERE company = 1 AND no = ? AND daftar_num = 6"),
                       {code}),
                 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1 AND no = ? AND sanad = 6"),
                       {QString::number(inbox_code)}),
                 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE company = 1")).toString(),
                 words + QStringLiteral("6") + QStringLiteral(" ارجاع به ") + sara);
        QCOMPARE(k.refer_prefix, words);
        // The screen shows the lines again, every one sent.
        QCOMPARE(form->line_grid()->grid()->row_total(), 3);
        QVERIFY(form->line_grid()->stored_at(2));
        // Pressed again with nothing new: nothing written, the notice said.
        shown_.clear();
        QVERIFY(form->refer());
        QVERIFY(shown_.contains(sender_screen_texts::referred));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 3);
    }

    // The refusals in their order; nothing is written by any of them.
    void refer_refused_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<bool>("body");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("message");
        const QString no_body = sender_screen_texts::no_body + QStringLiteral("\r\r") + sender_screen_texts::no_body_tail;
        QTest::newRow("void with lines") << request << true << true << sara << sender_screen_texts::void_refer;
        QTest::newRow("drafted: void before the body") << drafted << true << false << sara << sender_screen_texts::void_refer;
        QTest::newRow("drafted without body") << drafted << false << false << sara << no_body;
        QTest::newRow("drafted: body before the recipient") << drafted << false << false << QString() << no_body;
        QTest::newRow("blank recipient") << notice << false << true << QString() << sender_screen_texts::recipient_blank;
        QTest::newRow("recipient outside the rule") << request << false << true << hamid << QString();
    }

    void refer_refused()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, voided);
        QFETCH(bool, body);
        QFETCH(QString, recipient);
        QFETCH(QString, message);
        add_post(sara);
        // Hamid's post takes only drafted letters.
        add_post(hamid, QStringLiteral("مديريت تحرير نامه"));
        add(kind, 6);
        if (body)
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, path, attach, data) "
                                       "VALUES (1, 11, 6, 0, 'a.ole', '', ?)"),
                        {QByteArray("body")});
        auto form = open(kind, 6);
        activate(*form);
        if (voided)
            form->field_as<QCheckBox>(QStringLiteral("mbatel"))->click();
        choice_grid* grid = form->line_grid()->grid();
        if (recipient.isEmpty()) {
            QVERIFY(grid->enter_text(0, referral_lines_grid::action, QStringLiteral("اقدام")));
        } else if (recipient == hamid) {
            // The grid refuses a post the kind may not go to.
            QVERIFY(!grid->enter_text(0, referral_lines_grid::recipient, hamid));
            QCOMPARE(grid->row_total(), 0);
            QVERIFY(!form->refer());
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
            return;
        } else {
            type_line(*form, recipient);
        }
        shown_.clear();
        QVERIFY(!form->refer());
        QCOMPARE(shown_.value(0), message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
    }

    // A refer that fails midway (the log cannot be written) leaves no line
    // and no cartable row behind.
    void refer_failing_midway()
    {
        add_post(sara);
        add_post(ali);
        add(request, 6);
        auto form = open(request, 6);
        type_line(*form, sara);
        type_line(*form, ali);
        conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
        const bool done = form->refer();
        test::tables_fixture again;
        again.create(*conn_, {QStringLiteral("kavon_carbar_control")});
        QVERIFY(!done);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
    }

    // A line typed and not sent keeps the document from being deleted, as
    // a sent one does; the question is not asked.
    void delete_with_a_new_line_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::newRow("request") << request;
        QTest::newRow("notice") << notice;
        QTest::newRow("drafted") << drafted;
    }

    void delete_with_a_new_line()
    {
        QFETCH(sender_kind, kind);
        add_post(sara);
        add(kind, 4);
        auto form = open(kind, 4);
        type_line(*form, sara);
        form->remove();
        QCOMPARE(shown_, QStringList{sender_texts::referred_remove});
        QCOMPARE(form->shown().number, qint64(4));
        const sender_traits& traits = sender_traits_of(kind);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(traits.table)), 1);
    }

    // The delete asks the store's question once; the later numbers move
    // down and the document that took the number is shown.
    void delete_through_the_screen_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<short>("answer");
        QTest::newRow("request") << request << short(1);
        QTest::newRow("notice") << notice << short(1);
        QTest::newRow("drafted") << drafted << short(1);
        QTest::newRow("request, not agreed") << request << short(0);
    }

    void delete_through_the_screen()
    {
        QFETCH(sender_kind, kind);
        QFETCH(short, answer);
        add(kind, 4);
        add(kind, 5, me, 1, QStringLiteral("فروش"));
        add(kind, 6);
        dialogues_.answer = answer;
        auto form = open(kind, 5);
        form->remove();
        QCOMPARE(shown_.count(sender_texts::delete_question), 1);
        const sender_traits& traits = sender_traits_of(kind);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(traits.table)), answer ? 2 : 3);
        QCOMPARE(form->shown().number, qint64(5));
        QCOMPARE(text(*form, QStringLiteral("mmozoh")), answer ? QStringLiteral("خريد") : QStringLiteral("فروش"));
    }

    // A refer is refused when the document is no longer the one shown
    // (changed or deleted by another user meanwhile): nothing is written and
    // the screen shows what is stored now.
    void refer_refused_when_stale_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("request changed") << request << false;
        QTest::newRow("notice deleted") << notice << true;
        QTest::newRow("drafted changed") << drafted << false;
    }

    void refer_refused_when_stale()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, deleted);
        add_post(sara);
        add(kind, 4);
        add(kind, 6);
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, path, attach, data) "
                                   "VALUES (1, 11, 6, 0, 'a.ole', '', ?)"),
                    {QByteArray("body")});
        auto form = open(kind, 6);
        type_line(*form, sara);
        const sender_traits& traits = sender_traits_of(kind);
        if (deleted)
            conn_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 6").arg(traits.table, traits.number_column));
        else
            conn_->exec(QStringLiteral("UPDATE %1 SET attach = 'ديگري' WHERE %2 = 6").arg(traits.table, traits.number_column));
        QVERIFY(!form->refer());
        QVERIFY(!shown_.isEmpty());
        QVERIFY(!shown_.contains(sender_screen_texts::referred));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
        QCOMPARE(form->shown().number, qint64(deleted ? 4 : 6));
        QCOMPARE(text(*form, QStringLiteral("mattach")), deleted ? text(*form, QStringLiteral("mattach")) : QStringLiteral("ديگري"));
        QCOMPARE(form->line_grid()->grid()->row_total(), 0);
    }

    // A recipient typed into the referral grid's cell while its editor is
    // still open is the cell's before a save, a referral or a close: a new
    // document keeps its line through the first save and the refer button
    // then sends it; a post made after the screen opened is offered as the
    // cell opens.
    void open_cell_editor_is_taken_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::newRow("request") << request;
        QTest::newRow("notice") << notice;
    }
    void open_cell_editor_is_taken()
    {
        QFETCH(sender_kind, kind);
        add_subject(QStringLiteral("خريد"));
        add(kind, 3);
        auto form = open(kind, 3);
        form->resize(1366, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        activate(*form);
        add_post(sara);
        add_post(ali);
        form->append();
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("متن تازه"));
        choice_grid* grid = form->line_grid()->grid();
        const auto type_in_editor = [&](int row, const QString& to) {
            const QModelIndex cell = grid->model()->index(row, referral_lines_grid::recipient);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto* editor = qobject_cast<QComboBox*>(grid->indexWidget(cell));
            QVERIFY(editor);
            QVERIFY(editor->findText(to) >= 0);
            editor->setEditText(to);
        };
        type_in_editor(0, sara);
        QVERIFY2(form->save(), qPrintable(shown_.join(QLatin1Char('|'))));
        QCOMPARE(form->shown().number, qint64(4));
        QCOMPARE(grid->row_total(), 1);
        QCOMPARE(grid->rows().front().value(referral_lines_grid::recipient), sara);
        QVERIFY(!form->line_grid()->stored_at(0));
        QVERIFY(form->refer());
        const int code = kind == request ? 5 : 7;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE company = 1 AND no = ? AND daftar_num = 4 "
                                      "AND mahal = ?"),
                       {code, sara}),
                 1);

        // A second recipient in an open editor is typed input: the close asks.
        type_in_editor(1, ali);
        dialogues_.answer = 0;
        shown_.clear();
        QVERIFY(!form->close());
        QVERIFY(!shown_.isEmpty());
        QCOMPARE(grid->texts(referral_lines_grid::recipient).value(1), ali);
        dialogues_.answer = 1;
    }

    // While a new document is typed the refer button and the picker do
    // nothing.
    void refer_while_new()
    {
        add_post(sara);
        add(request, 6);
        auto form = open(request, 6);
        form->append();
        QVERIFY(!form->refer());
        QVERIFY(shown_.isEmpty());
    }

    // A sent line stays in the grid; a new one can be removed. The answer
    // box follows the current line.
    void sent_line_stays()
    {
        add_post(sara);
        add_post(ali);
        add(request, 6);
        add_line(request, 6, 0, sara, QStringLiteral("انجام شد"));
        add_line(request, 6, 1, ali, QStringLiteral("ديده شد"));
        auto form = open(request, 6);
        choice_grid* grid = form->line_grid()->grid();
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), QStringLiteral("انجام شد"));
        grid->setCurrentCell(1, referral_lines_grid::recipient);
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), QStringLiteral("ديده شد"));
        grid->remove_current_row();
        QCOMPARE(grid->row_total(), 2);
        type_line(*form, sara);
        grid->setCurrentCell(2, referral_lines_grid::recipient);
        grid->remove_current_row();
        QCOMPARE(grid->row_total(), 2);
    }

    // The answer box: a request shown shows its first line's answer, a
    // drafted letter none (nor the letter's shown before) until a line is
    // chosen; moving between lines shows each line's answer on both.
    void answer_box_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("first_on_show");
        QTest::newRow("request") << request << true;
        QTest::newRow("drafted letter") << drafted << false;
    }

    void answer_box()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, first_on_show);
        const QString fifth = QStringLiteral("پاسخ پنجم");
        const QString done = QStringLiteral("انجام شد");
        const QString seen = QStringLiteral("ديده شد");
        add_post(sara);
        add_post(ali);
        add(kind, 5);
        add_line(kind, 5, 0, sara, fifth);
        add(kind, 6);
        add_line(kind, 6, 0, sara, done);
        add_line(kind, 6, 1, ali, seen);
        auto form = open(kind, 6);
        choice_grid* grid = form->line_grid()->grid();
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), first_on_show ? done : QString());
        grid->setCurrentCell(1, referral_lines_grid::recipient);
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), seen);
        grid->setCurrentCell(0, referral_lines_grid::recipient);
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), done);
        form->go(record::step::previous);
        QCOMPARE(form->shown().number, qint64(5));
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), first_on_show ? fifth : QString());
        grid->setCurrentCell(0, referral_lines_grid::action);
        QCOMPARE(text(*form, QStringLiteral("mpasokh")), fifth);
        // Nothing typed: the answer shown is not an edit of the document.
        QVERIFY(!form->fields()->changed());
    }

    // A sent line's answer buttons with nothing stored (or a row without
    // bytes) say so in the sender screens' words; the notice's lines have
    // no answer buttons to press.
    void answer_buttons_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("empty_row");
        QTest::addColumn<QString>("said");
        QTest::newRow("request, no note") << request << "Data_sign" << false << QStringLiteral(" يادداشت ذخيره نشده است ");
        QTest::newRow("request, empty note") << request << "Data_sign" << true << QStringLiteral(" يادداشت ذخيره نشده است ");
        QTest::newRow("request, empty voice") << request << "Data_wav" << true << QStringLiteral(" صدايي ذخيره نشده است ");
        QTest::newRow("drafted, no note") << drafted << "Data_sign" << false << QStringLiteral(" يادداشت ذخيره نشده است ");
        QTest::newRow("notice") << notice << "Data_sign" << false << QString();
    }

    void answer_buttons()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, store);
        QFETCH(bool, empty_row);
        QFETCH(QString, said);
        add_post(sara);
        add(kind, 6);
        add_line(kind, 6, 0, sara, QStringLiteral("انجام شد"));
        const int code = kind == request ? 5 : kind == notice ? 8 : 11;
        if (empty_row)
            conn_->exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data) VALUES (1, ?, 6, 2, 0, ?)")
                            .arg(store),
                        {code, QByteArray("")});
        auto form = open(kind, 6);
        referral_lines_grid* lines = form->line_grid();
        const int column = store == QLatin1String("Data_wav") ? referral_lines_grid::voice : referral_lines_grid::note;
        if (said.isEmpty()) {
            QVERIFY(lines->grid()->isColumnHidden(referral_lines_grid::voice));
            QVERIFY(lines->grid()->isColumnHidden(referral_lines_grid::note));
            return;
        }
        QVERIFY(!lines->grid()->isColumnHidden(column));
        shown_.clear();
        (column == referral_lines_grid::voice ? lines->voice_button(0) : lines->note_button(0))->click();
        QCOMPARE(shown_, QStringList{said});
    }

    // The recipient picker adds a line per picked name the kind may go to,
    // with the action "ارسال جهت اطلاع"; other names are passed by quietly.
    void recipient_picker_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("request") << request << QStringList{sara, ali} << QStringList{sara, ali};
        QTest::newRow("request: drafted-only post passed by") << request << QStringList{hamid, sara} << QStringList{sara};
        QTest::newRow("drafted takes its post") << drafted << QStringList{hamid} << QStringList{hamid};
        QTest::newRow("notice: twice picked, twice added") << notice << QStringList{ali, ali} << QStringList{ali, ali};
        QTest::newRow("nothing picked") << notice << QStringList{} << QStringList{};
    }

    void recipient_picker()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, added);
        add_post(sara);
        add_post(ali);
        add_post(hamid, QStringLiteral("مديريت تحرير نامه"));
        add(kind, 6);
        auto form = open(kind, 6);
        form->line_grid()->set_picker([picked] { return picked; });
        QCOMPARE(form->line_grid()->picker_button()->text(), sender_screen_texts::recipients_button);
        form->line_grid()->picker_button()->click();
        choice_grid* grid = form->line_grid()->grid();
        QCOMPARE(grid->texts(referral_lines_grid::recipient), added);
        for (const QStringList& row : grid->rows())
            QCOMPARE(row.value(referral_lines_grid::action), QStringLiteral("ارسال جهت اطلاع"));
        QVERIFY(shown_.isEmpty());
    }

    // ------------------------------------------------------------ search

    // The search tab lists what the store finds for the screen (the user's
    // own requests and notices, every drafted letter); the steps walk the
    // list; a listed document deleted since is said and nothing new shown.
    void search_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<QString>("empty_number_reads");
        QTest::newRow("request") << request << QList<int>{3, 5, 7} << QString();
        QTest::newRow("notice") << notice << QList<int>{3, 5, 7} << QString();
        QTest::newRow("drafted") << drafted << QList<int>{3, 5, 7, 9} << QStringLiteral("0");
    }

    void search()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QList<int>, found);
        QFETCH(QString, empty_number_reads);
        for (int n : {3, 5, 7})
            add(kind, n);
        add(kind, 9, other);
        add(kind, 12, me, 2);
        auto form = open(kind, 5);
        activate(*form);
        QVERIFY(form->search_panel());
        QVERIFY(form->search_tab() < form->list_tab());
        QCOMPARE(form->tabs()->tabText(form->search_tab()), QStringLiteral(" جستجو "));
        QCOMPARE(form->tabs()->tabText(form->list_tab()), QStringLiteral("ليست اطلاعات "));
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), int(found.size()));
        // The number range left empty: as it reads after the search, and
        // searching again with it bounds nothing.
        const QString number = kind == drafted ? QStringLiteral("mdaftar_num") : QStringLiteral("mserial");
        for (const QString& end : {QStringLiteral("1"), QStringLiteral("2")})
            QCOMPARE(qobject_cast<QLineEdit*>(form->search_box(number + end))->text(), empty_number_reads);
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), int(found.size()));
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(found.first()));
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(found.last()));

        // The last row chosen on the list, then deleted meanwhile.
        form->go(record::step::first);
        form->tabs()->setCurrentIndex(form->list_tab());
        form->list_grid()->setCurrentIndex(form->list_grid()->model()->index(int(found.size()) - 1, 1));
        const sender_traits& traits = sender_traits_of(kind);
        conn_->exec(QStringLiteral("DELETE FROM %1 WHERE company = 1 AND %2 = ?").arg(traits.table, traits.number_column),
                    {found.last()});
        shown_.clear();
        form->tabs()->setCurrentIndex(form->entry_tab());
        QCOMPARE(form->shown().number, qint64(found.first()));
        QVERIFY(shown_.contains(sender_texts::no_such_number));

        // The reset empties the list: the steps walk every document again.
        form->reset_search();
        QCOMPARE(form->list_grid()->model()->rowCount(), 0);
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(kind == drafted ? 7 : 5));
    }

    // The list of a search reads its rows within the user's own requests
    // or notices, as the search found them: once another user's delete at
    // his station renumbered the register, a listed number that now holds
    // his private text lists blank, never that text.
    void list_keeps_the_senders_scope_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::newRow("request") << request;
        QTest::newRow("notice") << notice;
    }
    void list_keeps_the_senders_scope()
    {
        QFETCH(sender_kind, kind);
        const sender_traits& traits = sender_traits_of(kind);
        add(kind, 3);
        add(kind, 4, other);
        add(kind, 5);
        add(kind, 6, other);
        const QString secret = QStringLiteral("متن خصوصي رضا");
        conn_->exec(QStringLiteral("UPDATE %1 SET attach = ? WHERE faras = ?").arg(traits.table), {secret, other});
        auto form = open(kind, 5);
        activate(*form);
        QVERIFY(form->search());
        QAbstractItemModel* list = form->list_grid()->model();
        QCOMPARE(list->rowCount(), 2);

        // The other user deletes his document 4 at his own station.
        QString failure;
        QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
            store::login who = test::store_login(conn2);
            who.actor = {8, other, 1};
            sender_store theirs(who, kind);
            const std::optional<sender_document> loaded = theirs.find(4);
            if (!loaded)
                throw std::runtime_error("document 4 not found");
            const store::save_outcome out = theirs.remove(*loaded, {sender_answers::remove});
            if (!out.ok())
                throw std::runtime_error(out.message.toStdString());
        });
        QVERIFY(station->wait(60000));
        delete station;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = 1 AND %2 = 5 AND faras = ?")
                           .arg(traits.table, traits.number_column),
                       {other}),
                 1);

        // The listed 3 is still the user's; the listed 5 is no longer his.
        QCOMPARE(list->rowCount(), 2);
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                QVERIFY2(!list->index(r, c).data().toString().contains(secret), qPrintable(QString::number(r)));
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("متن"));
        QCOMPARE(list->index(1, 1).data().toString(), QString());
    }

    // What is typed in the search tab's boxes reaches the store: the list
    // holds what it found, the first of it shown.
    void search_terms_through_the_tab_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("request, subject") << request << "mmozoh1" << "فروش" << QList<int>{5};
        QTest::newRow("notice, line recipient") << notice << "mgir_arja" << sara << QList<int>{3, 7};
        QTest::newRow("drafted: any author's, line sender") << drafted << "mfaras_arja" << me << QList<int>{3, 7, 9};
        QTest::newRow("request, quote in the subject") << request << "mmozoh1" << "it's" << QList<int>{};
    }

    void search_terms_through_the_tab()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QList<int>, found);
        add_post(sara);
        add(kind, 3);
        add(kind, 5, me, 1, QStringLiteral("فروش"));
        add(kind, 7);
        add(kind, 9, other, 1, QStringLiteral("فروش"));
        add_line(kind, 3, 0, sara);
        add_line(kind, 7, 0, sara);
        add_line(kind, 9, 0, sara);
        auto form = open(kind, 3);
        auto* typed = form->search_panel()->box_as<QLineEdit>(box);
        QVERIFY(typed);
        typed->setText(value);
        QCOMPARE(form->search(), !found.isEmpty());
        if (found.isEmpty()) {
            QCOMPARE(form->shown().number, qint64(3));
            return;
        }
        QCOMPARE(form->list_grid()->model()->rowCount(), int(found.size()));
        QCOMPARE(form->shown().number, qint64(found.first()));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(found.value(1, found.first())));
        // The search's text boxes offer their lists.
        QVERIFY(typed->completer());
    }

    // The list tab's current row follows the document shown; a row chosen
    // there is shown on returning to the entry tab, and returning without
    // choosing shows nothing new.
    void list_follows_the_shown_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("chosen_row");
        QTest::newRow("request, two steps on, the first row chosen") << request << 2 << 0;
        QTest::newRow("notice, one step on, the last row chosen") << notice << 1 << 2;
        QTest::newRow("request, nothing chosen") << request << 1 << -1;
    }

    void list_follows_the_shown()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, steps);
        QFETCH(int, chosen_row);
        const QList<int> numbers{3, 5, 7};
        for (int n : numbers)
            add(kind, n);
        add(kind, 4, other);
        auto form = open(kind, 3);
        activate(*form);
        QVERIFY(form->search());
        form->go(record::step::first);
        for (int i = 0; i < steps; ++i)
            form->go(record::step::next);
        const qint64 shown = form->shown().number;
        QCOMPARE(shown, qint64(numbers.value(steps)));
        form->tabs()->setCurrentIndex(form->list_tab());
        QAbstractItemModel* list = form->list_grid()->model();
        QCOMPARE(list->index(form->list_grid()->currentIndex().row(), 0).data().toLongLong(), shown);
        if (chosen_row >= 0)
            form->list_grid()->setCurrentIndex(list->index(chosen_row, 1));
        form->tabs()->setCurrentIndex(form->entry_tab());
        QCOMPARE(form->shown().number, chosen_row >= 0 ? qint64(numbers.value(chosen_row)) : shown);
    }

    // The search tab's companions: "تا" copies the lower bound into the
    // upper as it stands, an empty one too; ticking one box of a pair
    // unticks the other; the clear button empties every box, dates to the
    // empty mask, and unticks every box.
    void search_tab_companions_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("value");
        QTest::newRow("request, number") << request << "SSCommand15" << "mserial1" << "mserial2" << "12";
        QTest::newRow("request, empty number empties") << request << "SSCommand15" << "mserial1" << "mserial2" << "";
        QTest::newRow("notice, date") << notice << "SSCommand2" << "mdate1" << "mdate2" << "1403/02/01";
        QTest::newRow("drafted, number") << drafted << "SSCommand15" << "mdaftar_num1" << "mdaftar_num2" << "7";
        QTest::newRow("drafted, archive date") << drafted << "SSCommand1" << "mbaygan_date1" << "mbaygan_date2"
                                               << "1403/03/05";
    }

    void search_tab_companions()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, button);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, value);
        add(kind, 3);
        auto form = open(kind, 3);
        form->tabs()->setCurrentIndex(form->search_tab());
        kit::search_panel* panel = form->search_panel();
        QVERIFY(panel);
        auto* low = panel->box_as<QLineEdit>(from);
        auto* high = panel->box_as<QLineEdit>(to);
        QVERIFY(low && high);
        auto* low_date = qobject_cast<persian_date_edit*>(low);
        auto* high_date = qobject_cast<persian_date_edit*>(high);
        const auto text_of = [](QLineEdit* box) {
            auto* date = qobject_cast<persian_date_edit*>(box);
            return date ? date->date_text() : box->text();
        };
        if (high_date)
            high_date->set_date_text(QStringLiteral("1403/12/29"));
        else
            high->setText(QStringLiteral("40"));
        if (low_date)
            low_date->set_date_text(value);
        else
            low->setText(value);
        auto* copy = panel->findChild<QPushButton*>(button);
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("تا"));
        copy->click();
        QCOMPARE(text_of(high), text_of(low));

        auto* final_box = panel->box_as<QCheckBox>(QStringLiteral("mfinal1"));
        auto* not_final = panel->box_as<QCheckBox>(QStringLiteral("mun_final1"));
        auto* unanswered = panel->box_as<QCheckBox>(QStringLiteral("mun_pasokh1"));
        QVERIFY(final_box && not_final && unanswered);
        final_box->click();
        not_final->click();
        QVERIFY(!final_box->isChecked());
        unanswered->click();
        panel->box_as<QLineEdit>(QStringLiteral("mattach1"))->setText(QStringLiteral("متن"));

        auto* undo = panel->parentWidget()->findChild<QPushButton*>(QStringLiteral("m_undo"));
        QVERIFY(undo);
        undo->click();
        for (QLineEdit* box : {low, high, panel->box_as<QLineEdit>(QStringLiteral("mattach1"))}) {
            auto* date = qobject_cast<persian_date_edit*>(box);
            QCOMPARE(date ? date->date_text() : box->text(), date ? empty_date_text : QString());
        }
        for (QCheckBox* box : {final_box, not_final, unanswered})
            QVERIFY(!box->isChecked());
    }

    // A search box of a listed value, left holding a text that is not one
    // of its entries, says so; a blank or a whole entry passes.
    void search_box_takes_its_entries_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("recipient, whole name") << "mgir_arja" << sara << false;
        QTest::newRow("recipient, blanks around") << "mgir_arja" << QStringLiteral(" سارا ") << false;
        QTest::newRow("recipient, first letters") << "mgir_arja" << QStringLiteral("سا") << true;
        QTest::newRow("sender, blank") << "mfaras_arja" << QStringLiteral("  ") << false;
        QTest::newRow("subject, listed") << "mmozoh1" << QStringLiteral("خريد") << false;
        QTest::newRow("subject, not listed") << "mmozoh1" << QStringLiteral("خر") << true;
    }

    void search_box_takes_its_entries()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        add_post(sara);
        add_subject(QStringLiteral("خريد"));
        add(request, 3);
        auto form = open(request, 3);
        auto* edit = form->search_panel()->box_as<QLineEdit>(box);
        QVERIFY(edit);
        edit->setText(typed);
        emit edit->editingFinished();
        QCOMPARE(shown_, refused ? QStringList{QStringLiteral("نامعتبر")} : QStringList{});
    }

    // ------------------------------------------------------ subject lists

    // F9 narrows one subject box's list to the subjects holding the typed
    // text; no other box of this or another screen is narrowed, and closing
    // the list shows it whole again.
    void subject_filter_stays_in_its_box()
    {
        for (const char* s : {"خريد كالا", "فروش", "خريد خدمات", "تعمير"})
            add_subject(QString::fromUtf8(s));
        add(request, 3);
        add(notice, 3);
        auto first = open(request, 3);
        auto second = open(notice, 3);
        auto* box = first->field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        auto* other_box = second->field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        QCOMPARE(int(box->choices().size()), 4);
        box->setEditText(QStringLiteral("خريد"));
        QTest::keyClick(box, Qt::Key_F9);
        QCOMPARE(int(box->choices().size()), 2);
        QCOMPARE(box->currentText(), QStringLiteral("خريد"));
        other_box->before_popup();
        QCOMPARE(int(other_box->choices().size()), 4);
        // The same screen's search box keeps the whole list.
        first->tabs()->setCurrentIndex(first->search_tab());
        QVERIFY(first->search_panel());
        if (auto* search = first->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"))) {
            QVERIFY(search->completer());
            QCOMPARE(search->completer()->model()->rowCount(), 4);
        }
        box->after_popup();
        QCOMPARE(int(box->choices().size()), 4);
    }

    // The entry tab's subject takes an entry of the list, a blank, or the
    // shown document's own subject while it is left unchanged, even after
    // that subject left the list.
    void subject_box_takes_its_entries_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("request, stored subject no longer listed") << request << false << QString() << false;
        QTest::newRow("notice, listed") << notice << true << QStringLiteral("خريد") << false;
        QTest::newRow("request, blank") << request << true << QString() << false;
        QTest::newRow("notice, not listed") << notice << true << QStringLiteral("خر") << true;
        QTest::newRow("request, stored subject edited") << request << true << QStringLiteral("قديم") << true;
    }

    void subject_box_takes_its_entries()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        add_subject(QStringLiteral("خريد"));
        add(kind, 3, me, 1, QStringLiteral("قديمي"));
        auto form = open(kind, 3);
        activate(*form);
        auto* box = form->field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        QVERIFY(box);
        QCOMPARE(box->currentText(), QStringLiteral("قديمي"));
        if (typed) {
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
            box->lineEdit()->setText(text);
            emit box->lineEdit()->textEdited(text);
        }
        QCOMPARE(box->check_value(), !refused);
        QCOMPARE(shown_, refused ? QStringList{QStringLiteral("نامعتبر موضوع ")} : QStringList{});
    }

    // F9 in the search tab's subject box lists the subjects holding the
    // trimmed text anywhere (all of them for a blank box); the entry tab's
    // subject keeps its whole list, and closing the list shows it whole.
    void search_subject_filter_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{QStringLiteral("تعمير"), QStringLiteral("خريد خدمات"), QStringLiteral("خريد كالا"),
                              QStringLiteral("فروش")};
        QTest::newRow("request, first word") << request << QStringLiteral("خريد")
                                             << QStringList{QStringLiteral("خريد خدمات"), QStringLiteral("خريد كالا")};
        QTest::newRow("notice, middle of a word, blanks around")
            << notice << QStringLiteral(" دما ") << QStringList{QStringLiteral("خريد خدمات")};
        QTest::newRow("request, blank") << request << QStringLiteral("  ") << all;
        // No list opens: the box completes from the whole list.
        QTest::newRow("notice, nothing holds it") << notice << QStringLiteral("انبار") << all;
    }

    void search_subject_filter()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        for (const char* s : {"خريد كالا", "فروش", "خريد خدمات", "تعمير"})
            add_subject(QString::fromUtf8(s));
        add(kind, 3);
        auto form = open(kind, 3);
        form->show();
        form->tabs()->setCurrentIndex(form->search_tab());
        auto* box = form->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"));
        QVERIFY(box && box->completer());
        const auto entries = [box] {
            QStringList names;
            QAbstractItemModel* m = box->completer()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                names << m->index(r, 0).data().toString();
            names.sort();
            return names;
        };
        QCOMPARE(entries().size(), 4);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_F9);
        QCOMPARE(entries(), listed);
        QCOMPARE(box->text(), typed);
        QCOMPARE(int(form->field_as<kit::pick_box>(QStringLiteral("mmozoh"))->choices().size()), 4);
        box->completer()->popup()->hide();
        QCOMPARE(entries().size(), 4);
    }

    // The drafted letter's class and archive place take their lists; the
    // archive place typed after New must be picked again: its box forgot
    // the letter shown before.
    void drafted_lists()
    {
        conn_->exec(QStringLiteral("INSERT INTO list_group (company, code, explain) VALUES (1, 35, 'محرمانه'), "
                                   "(1, 35, 'عادي'), (1, 22, 'ديگر')"));
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (8, 'قفسه يك', 1, 0), "
                                   "(8, 'قفسه دو', 1, 0)"));
        add(drafted, 4);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET baygan_place = 'قفسه قديم', tabag = 'محرمانه'"));
        auto form = open(drafted, 4);
        auto* tabag = form->field_as<kit::pick_box>(QStringLiteral("mtabag"));
        auto* place = form->field_as<kit::pick_box>(QStringLiteral("mbaygan_place"));
        QCOMPARE(int(tabag->choices().size()), 2);
        QCOMPARE(int(place->choices().size()), 2);
        QCOMPARE(place->code(), QStringLiteral("قفسه قديم"));
        QVERIFY(place->value_valid());
        form->append();
        QCOMPARE(place->code(), QString());
        place->setEditText(QStringLiteral("قفسه قديم"));
        QVERIFY(!place->value_valid());
        place->setEditText(QStringLiteral("قفسه دو"));
        QVERIFY(place->value_valid());
    }

    // ----------------------------------------------- rights and the frame

    void rights_on_activation_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("remove");
        QTest::newRow("both") << true << true;
        QTest::newRow("update only") << true << false;
        QTest::newRow("delete only") << false << true;
        QTest::newRow("none") << false << false;
    }

    void rights_on_activation()
    {
        QFETCH(bool, update);
        QFETCH(bool, remove);
        add(request, 3);
        auto form = open(request, 3);
        grant(update, remove);
        activate(*form);
        QCOMPARE(form->button(record_button::append)->isEnabled(), update);
        QCOMPARE(form->button(record_button::update)->isEnabled(), update);
        QCOMPARE(form->button(record_button::remove)->isEnabled(), remove);
        QCOMPARE(form->field(QStringLiteral("mbatel"))->isEnabled(), update);
        QCOMPARE(form->active_user_box()->text(), me);
        QVERIFY(form->active_user_box()->styleSheet().contains(QLatin1String("red")));
    }

    // The frame of each screen: captions of its tabs, buttons and boxes.
    void captions_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("refer");
        QTest::addColumn<QString>("text_caption");
        QTest::addColumn<QStringList>("own_tabs");
        QTest::addColumn<bool>("active_user");
        QTest::newRow("request") << request << "ارجاع کار" << "درخواست"
                                 << QStringList{QStringLiteral("فايلهاي ضمائم"), QStringLiteral("تصوير ")} << true;
        QTest::newRow("notice") << notice << "ارجاع پيام" << "متن پيام" << QStringList{} << true;
        QTest::newRow("drafted") << drafted << "ارجاع سند" << "ملاحظات" << QStringList{QStringLiteral("متن نامه")} << false;
    }

    void captions()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, refer);
        QFETCH(QString, text_caption);
        QFETCH(QStringList, own_tabs);
        QFETCH(bool, active_user);
        auto form = open(kind);
        QCOMPARE(form->windowTitle().isEmpty() ? sender_traits_of(kind).caption : form->windowTitle(),
                 sender_traits_of(kind).caption);
        QCOMPARE(form->refer_button()->text(), refer);
        QCOMPARE(form->final_button()->text(), QStringLiteral("قطعي نمودن"));
        QCOMPARE(form->fields()->decl(QStringLiteral("mattach"))->caption, text_caption);
        QCOMPARE(form->tabs()->tabText(form->entry_tab()), QStringLiteral("ورود اطلاعات "));
        QStringList tabs;
        for (int i = 0; i < form->tabs()->count(); ++i)
            if (i != form->entry_tab() && i != form->search_tab() && i != form->list_tab())
                tabs << form->tabs()->tabText(i);
        QCOMPARE(tabs, own_tabs);
        QCOMPARE(form->active_user_box() != nullptr, active_user);
        QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("m_exit"))->text(), QStringLiteral("خروج"));
        QCOMPARE(form->fields()->decl(QStringLiteral("mpasokh")) != nullptr, kind != notice);
        for (const char* b : {"record", "play", "signature", "L_carbar"})
            QVERIFY2(form->findChild<QPushButton*>(QLatin1String(b)), b);
        QVERIFY(form->findChild<QPushButton*>(sender_variant_of(kind).subject_editor));
        // Esc leaves the screen open.
        form->show();
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
    }

    // The menu items' screens are registered: each opens its sender screen.
    // The opener's key of another user's request or notice opens the
    // user's own newest instead; a drafted letter opens at any key.
    void menu_items_open_the_screens_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shown");
        QTest::newRow("kavon_auto_car") << request << 3 << 3;
        QTest::newRow("kavon_auto_payam") << notice << 3 << 3;
        QTest::newRow("kavon_auto_nameh") << drafted << 3 << 3;
        QTest::newRow("kavon_auto_car, another's key") << request << 9 << 5;
        QTest::newRow("kavon_auto_payam, another's key") << notice << 9 << 5;
        QTest::newRow("kavon_auto_nameh, another's key") << drafted << 9 << 9;
    }

    void menu_items_open_the_screens()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, key);
        QFETCH(int, shown);
        add(kind, 3);
        add(kind, 5);
        add(kind, 9, other);
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        const QString name = sender_traits_of(kind).form_name;
        QVERIFY(open_form(name, {{QStringLiteral("key"), key}}));
        sender_form* form = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                form = qobject_cast<sender_form*>(sub->widget());
        QVERIFY(form);
        QCOMPARE(form->kind(), kind);
        QCOMPARE(form->shown().number, qint64(shown));
        QVERIFY(dynamic_cast<sender_printable*>(form));
        // "خروج" closes the window the screen stands in, leaving no empty
        // frame, also when what was typed is dropped on the question.
        form->append();
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("متن تازه"));
        dialogues_.answer = 1;
        form->findChild<QPushButton*>(QStringLiteral("m_exit"))->click();
        QApplication::processEvents();
        bool left = false;
        for (QMdiSubWindow* sub : area->subWindowList())
            left = left || sub->isVisible();
        QVERIFY(!left);
        area->closeAllSubWindows();
        QApplication::processEvents();
        // From the menu again: the key the screen was last opened with.
        QVERIFY(open_form(name));
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                QCOMPARE(qobject_cast<sender_form*>(sub->widget())->shown().number, qint64(shown));
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
        forget_form_keys();
    }

    // The subject list editor opens from the screen's own button for a
    // user holding its right; others are told they may not.
    void subject_editor_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("right");
        QTest::newRow("request, with the right") << request << true;
        QTest::newRow("notice, with the right") << notice << true;
        QTest::newRow("drafted, with the right") << drafted << true;
        QTest::newRow("request, without") << request << false;
        QTest::newRow("drafted, without") << drafted << false;
    }

    void subject_editor()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, right);
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        if (right)
            r.held.insert(QStringLiteral("MENU_KAVON_AUTO2"));
        current_rights().set(r);
        int opened = 0;
        form_registry::instance().add(QStringLiteral("list_mozoh_nameh"), [&opened](const form_args&) {
            ++opened;
            return static_cast<QWidget*>(nullptr);
        });
        auto form = open(kind);
        auto* button = form->findChild<QPushButton*>(sender_variant_of(kind).subject_editor);
        QVERIFY(button);
        button->click();
        QCOMPARE(opened, right ? 1 : 0);
        QCOMPARE(shown_, right ? QStringList{} : QStringList{masterdata::opener_refusal()});
        form_registry::instance().remove(QStringLiteral("list_mozoh_nameh"));
    }

    // The finalise button opens its kind's dialog by name and shows the
    // shown document's final flag; with no dialog registered, nothing opens.
    void finalise_button_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("final");
        QTest::newRow("request, final") << request << 1;
        QTest::newRow("notice, not final") << notice << 0;
        QTest::newRow("drafted, final") << drafted << 1;
    }

    void finalise_button()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, final);
        add(kind, 4);
        const sender_traits& traits = sender_traits_of(kind);
        conn_->exec(QStringLiteral("UPDATE %1 SET final = ?").arg(traits.table), {final});
        const QString dialog = traits.form_name + QStringLiteral("_final");
        QStringList opened;
        form_registry::instance().add(dialog, [&opened, dialog](const form_args&) {
            opened << dialog;
            return static_cast<QWidget*>(nullptr);
        });
        auto form = open(kind, 4);
        QCOMPARE(form->final_button()->isChecked(), final == 1);
        QCOMPARE(form->shown_final(), final == 1);
        form->final_button()->click();
        QCOMPARE(opened, QStringList{dialog});
        QCOMPARE(form->final_button()->isChecked(), final == 1);
        form_registry::instance().remove(dialog);
        QVERIFY(!form->open_finalise());
        form->append();
        QVERIFY(!form->final_button()->isChecked());
    }

    // The referral lines take the user's layout file, written from the
    // design layout when he has none.
    void line_grid_layout_file()
    {
        QTemporaryDir layouts;
        QVERIFY(layouts.isValid());
        current_login().grid_layout_folder = layouts.path();
        state_.grid_layout_folder = layouts.path();
        QString path;
        {
            auto form = open(request);
            path = grid_layout_path(form->line_grid()->grid());
            QVERIFY(!path.isEmpty());
            QVERIFY(QFile::exists(path));
            QVERIFY(!form->line_grid()->grid()->isColumnHidden(referral_lines_grid::sender));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::optional<grid_layout_data> layout = grid_layout_from_bytes(file.readAll());
        file.close();
        QVERIFY(layout);
        for (grid_column_layout& c : layout->columns)
            if (c.logical == referral_lines_grid::sender)
                c.hidden = true;
        QVERIFY(save_grid_layout_file(*layout, path));
        auto again = open(notice);
        auto third = open(request);
        QVERIFY(third->line_grid()->grid()->isColumnHidden(referral_lines_grid::sender));
        QVERIFY(!again->line_grid()->grid()->isColumnHidden(referral_lines_grid::sender));
        current_login().grid_layout_folder.clear();
    }

    // Each grid of a screen keeps its layout in the file its form and grid
    // name give: the lines without a number, the list and file grids with
    // one less than their grid's.
    void grid_layout_file_names_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("request") << request
                                 << QStringList{QStringLiteral("kavon_auto_car.grd"), QStringLiteral("kavon_auto_car1.grd"),
                                                QStringLiteral("kavon_auto_car10.grd"), QStringLiteral("kavon_auto_car9.grd")};
        QTest::newRow("notice") << notice
                                << QStringList{QStringLiteral("kavon_auto_payam.grd"), QStringLiteral("kavon_auto_payam1.grd")};
    }

    void grid_layout_file_names()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QStringList, files);
        QTemporaryDir layouts;
        QVERIFY(layouts.isValid());
        current_login().grid_layout_folder = layouts.path();
        state_.grid_layout_folder = layouts.path();
        add(kind, 3);
        {
            auto form = open(kind, 3);
            for (int i = 0; i < form->tabs()->count(); ++i)
                form->tabs()->setCurrentIndex(i);
        }
        QStringList written = QDir(layouts.path()).entryList({QStringLiteral("*.grd")}, QDir::Files, QDir::Name);
        QCOMPARE(written, files);
        current_login().grid_layout_folder.clear();
        state_.grid_layout_folder.clear();
    }

    // The print values: the header as the boxes show it, unsaved edits
    // included, and the stored lines; nothing stored, the header alone.
    void print_values()
    {
        add_post(sara);
        add(request, 6);
        add_line(request, 6, 0, sara, QStringLiteral("پاسخ"));
        add_line(request, 6, 1, sara);
        auto form = open(request, 6);
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("ويرايش نشده"));
        const sender_print_values v = form->print_values();
        QCOMPARE(v.number, qint64(6));
        QCOMPARE(v.serial, QStringLiteral("6"));
        QCOMPARE(v.text, QStringLiteral("ويرايش نشده"));
        QCOMPARE(v.answer, QStringLiteral("پاسخ"));
        QCOMPARE(v.active_user, me);
        QCOMPARE(int(v.lines.size()), 2);
        form->append();
        QCOMPARE(form->print_values().number, qint64(0));
        QVERIFY(form->print_values().lines.empty());
    }
};

KAVON_DB_TEST_MAIN(tst_sender_form)
#include "tst_sender_form.moc"
