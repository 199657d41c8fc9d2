// The personal cartable screen as a user works it, offscreen on the engine
// under test: its opening, the refresh of tabs 0 and 3, the filters of the
// answered and sent lists, opening and withdrawing items.
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_positions.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "documents/cartable/answered_items.h"
#include "documents/cartable/cartable_list_model.h"
#include "secretariat/cartable/cartable_views.h"
#include "secretariat/cartable/payam_form.h"
#include "secretariat/secretariat_forms.h"
#include "services/ui/escape.h"
#include "services/ui/messages.h"
#include "services/data/persian_date_edit.h"
#include "tests/documents/cartable_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");
const QString quoted = QStringLiteral("o'hara");
const QString today = QStringLiteral("1404/01/10");
const QString late = QStringLiteral("1404/12/29");

// Catches what the screen says in the main window's status bar.
class status_catcher : public QObject {
public:
    QStringList said;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StatusTip)
            said << static_cast<QStatusTipEvent*>(event)->tip();
        return QObject::eventFilter(watched, event);
    }
};

QList<qint64> serials(const cartable_list_model* m)
{
    QList<qint64> out;
    for (const cartable_row& r : m->rows())
        out << r.serial;
    return out;
}

QList<qint64> serials(store::query_model* m)
{
    m->fetch_all();
    QList<qint64> out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, m->column_of(QStringLiteral("serial"))).toLongLong();
    return out;
}

} // namespace

class tst_cartable_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void item(qint64 serial, const QString& no, const QString& to, const QString& from, const QString& date = today,
              const QString& pasokh = {})
    {
        test::add_item(*conn_, test::item_of(serial, no, to, from, date, pasokh));
    }

private slots:
    void initTestCase()
    {
        // The automation tells the opener which view each of its kinds opens in.
        register_cartable_views();
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // The screen's pages find their tables; the cartable's are emptied between tests.
        QStringList others = test::year_tables();
        for (const QString& t : test::cartable_tables)
            others.removeAll(t);
        test::create_tables(*conn_, others);
        fixture_.create(*conn_, test::cartable_tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.current_user_name = mehdi;
        state_.today_persian = today;
        state_.invalid_value_message = QStringLiteral("مقدار نامعتبر");
        dialogues_.start();
        test::add_post(*conn_, 1, mehdi);
        test::add_post(*conn_, 2, ali, mehdi);
        test::add_post(*conn_, 3, quoted);
    }
    void cleanup() { dialogues_.stop(); }

    // The opening: caption, nine tabs named in their tool tips, the notice
    // board, the received list and the substitute list without pay slips.
    void opening()
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, tablo) VALUES (1, 'تابلو')"));
        item(1, QStringLiteral("30"), mehdi, ali, QStringLiteral("1404/01/09"));
        item(2, QStringLiteral("1"), mehdi, ali);
        item(3, QStringLiteral("11"), ali, mehdi);
        item(4, QStringLiteral("30"), ali, mehdi);
        payam_form form(state_);
        QCOMPARE(form.windowTitle(), QStringLiteral(" كارتابل شخصي  - مهدي &  اتوماسيون اداري "));
        QCOMPARE(form.tabs()->count(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(form.tabs()->tabToolTip(i), payam_form::tab_names()[i]);
            QVERIFY(form.tabs()->tabText(i).isEmpty());
        }
        form.tabs()->setCurrentIndex(3);
        QCOMPARE(form.tabs()->tabBar()->toolTip(), QStringLiteral(" شخص جايگزين"));
        QCOMPARE(form.notice_board()->toPlainText(), QStringLiteral("\n") + QStringLiteral("تابلو"));
        QCOMPARE(serials(form.received_model()), (QList<qint64>{1, 2}));
        const QAbstractItemModel* shown = form.grid(cartable_list::received)->model();
        QCOMPARE(shown->data(shown->index(0, cartable_list_model::no)).toString(), QStringLiteral("قراردادها"));
        QCOMPARE(form.substitute_post(), ali);
        QCOMPARE(serials(form.substitute_model()), QList<qint64>{4});
        const QAbstractItemModel* sub = form.grid(cartable_list::substitute)->model();
        QCOMPARE(sub->data(sub->index(0, cartable_list_model::no)).toString(), QStringLiteral("30"));
        QVERIFY(form.grid(cartable_list::received)->isColumnHidden(cartable_list_model::serial));
        QVERIFY(!form.grid(cartable_list::received)->isColumnHidden(cartable_list_model::run));
    }

    // Every list of the cartable fills its window from edge to edge, on a
    // narrow window and on a wide one; a long action text shows whole in
    // the received and substitute lists, wrapped in a taller row, while a
    // row of a short text keeps the usual height.
    void lists_fill_their_window_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow window") << 900;
        QTest::newRow("wide window") << 1360;
    }
    void lists_fill_their_window()
    {
        QFETCH(int, width);
        test::item_row long_action = test::item_of(1, QStringLiteral("0"), mehdi, ali, today);
        long_action.aghdam = QStringLiteral("نامه وارده به رديف دفتر 125 و شماره نامه 4/1234 مورخ 1403/05/10 از شركت نمونه"
                                            " در خصوص تمديد قرارداد پشتيباني سالانه دريافت شد و جهت بررسي و اقدام"
                                            " لازم ارجاع گرديد");
        test::add_item(*conn_, long_action);
        item(2, QStringLiteral("1"), mehdi, ali);
        item(3, QStringLiteral("1"), ali, mehdi);
        payam_form form(state_);
        form.resize(width, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const cartable_list list : {cartable_list::received, cartable_list::answered, cartable_list::sent,
                                         cartable_list::substitute}) {
            form.tabs()->setCurrentIndex(int(list));
            QCoreApplication::processEvents();
            kit::data_grid* grid = form.grid(list);
            int columns = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    columns += grid->columnWidth(c);
            QVERIFY2(columns >= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1 of %2").arg(columns).arg(grid->viewport()->width())));
        }
        form.tabs()->setCurrentIndex(int(cartable_list::received));
        QCoreApplication::processEvents();
        kit::data_grid* received = form.grid(cartable_list::received);
        QCOMPARE(received->model()->rowCount(), 2);
        const QModelIndex cell = received->model()->index(0, cartable_list_model::aghdam);
        const QRect needed = received->fontMetrics().boundingRect(
            QRect(0, 0, received->columnWidth(cartable_list_model::aghdam) - 8, 10000), Qt::TextWordWrap,
            cell.data().toString());
        QVERIFY2(received->rowHeight(0) >= needed.height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(received->rowHeight(0)).arg(needed.height())));
        QCOMPARE(received->rowHeight(1), received->verticalHeader()->defaultSectionSize());
    }

    // A double click on the tab strip re-reads tab 0 or tab 3 only; the
    // grid reports its row and count for the main window's boxes.
    void refresh_by_tab()
    {
        item(1, QStringLiteral("1"), mehdi, ali);
        payam_form form(state_);
        item(2, QStringLiteral("1"), mehdi, ali);
        item(3, QStringLiteral("11"), ali, mehdi);
        item(4, QStringLiteral("5"), ali, mehdi);
        for (int tab : {1, 2, 4, 8}) {
            form.tabs()->setCurrentIndex(tab);
            form.refresh_front_tab();
        }
        QCOMPARE(serials(form.received_model()), QList<qint64>{1});
        QVERIFY(form.substitute_model()->rows().empty());
        form.tabs()->setCurrentIndex(0);
        form.refresh_front_tab();
        QCOMPARE(serials(form.received_model()), (QList<qint64>{1, 2}));
        form.tabs()->setCurrentIndex(3);
        form.refresh_front_tab();
        QCOMPARE(serials(form.substitute_model()), QList<qint64>{4});

        QSignalSpy spy(&kit::grid_positions::instance(), &kit::grid_positions::changed);
        kit::data_grid* grid = form.grid(cartable_list::received);
        grid->setCurrentIndex(grid->model()->index(1, cartable_list_model::date));
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(1).toInt(), 1);
        QCOMPARE(spy.last().at(2).toInt(), 2);
    }

    void filters_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("counterpart");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::newRow("today") << false << today << today << QString() << QString() << QList<qint64>{12, 13};
        QTest::newRow("empty from") << false << QString() << today << QString() << QString() << QList<qint64>{11, 12, 13};
        QTest::newRow("empty to") << false << today << QString() << QString() << QString() << QList<qint64>{};
        QTest::newRow("both empty") << false << QString() << QString() << QString() << QString() << QList<qint64>{};
        QTest::newRow("open to a late date") << false << today << late << QString() << QString()
                                             << QList<qint64>{12, 13, 14};
        QTest::newRow("sender with an apostrophe") << false << QString() << late << quoted << QString()
                                                   << QList<qint64>{13};
        QTest::newRow("kind") << false << QString() << late << QString() << QStringLiteral("گردش كار")
                              << QList<qint64>{14};
        QTest::newRow("sent today") << true << today << today << QString() << QString() << QList<qint64>{21, 22};
        QTest::newRow("sent, empty to") << true << today << QString() << QString() << QString() << QList<qint64>{};
        QTest::newRow("recipient") << true << QString() << late << quoted << QString() << QList<qint64>{22};
        QTest::newRow("recipient, no post: refused, lists nothing") << true << QString() << QString() << QStringLiteral("x' OR 1=1")
                                                     << QString() << QList<qint64>{};
    }
    // The answered and sent lists by their filters: the dates compared as
    // text, an empty date being the empty date "    /  /  ", which sorts
    // before every date (an empty from-date admits every date, an empty
    // to-date none); names are bound values; a name of no post is refused.
    void filters()
    {
        QFETCH(bool, sent);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, counterpart);
        QFETCH(QString, kind);
        QFETCH(QList<qint64>, listed);
        item(11, QStringLiteral("1"), mehdi, ali, QStringLiteral("1404/01/01"), QStringLiteral("پاسخ"));
        item(12, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("رويت شد"));
        item(13, QStringLiteral("1"), mehdi, quoted, today, QStringLiteral("پاسخ"));
        item(14, QStringLiteral("5"), mehdi, ali, QStringLiteral("1404/02/01"), QStringLiteral("پاسخ"));
        item(15, QStringLiteral("1"), mehdi, ali, today);
        item(21, QStringLiteral("1"), ali, mehdi, today);
        item(22, QStringLiteral("1"), quoted, mehdi, today, QStringLiteral("پاسخ"));
        payam_form form(state_);
        kit::search_panel* panel = form.history_panel(sent);
        const QString a = sent ? QStringLiteral("mdate3") : QStringLiteral("mdate1");
        const QString b = sent ? QStringLiteral("mdate4") : QStringLiteral("mdate2");
        QCOMPARE(panel->box_as<persian_date_edit>(a)->date_text(), today);
        panel->box_as<persian_date_edit>(a)->set_date_text(from);
        panel->box_as<persian_date_edit>(b)->set_date_text(to);
        const QString who = sent ? QStringLiteral("list_carbar1") : QStringLiteral("list_carbar");
        panel->box_as<QComboBox>(who)->setEditText(counterpart);
        // Leaving the box checks the name.
        const bool refused = counterpart.startsWith(u'x');
        QCOMPARE(panel->check_listed(who), !refused);
        auto* kinds = panel->box_as<QComboBox>(sent ? QStringLiteral("no_payam1") : QStringLiteral("no_payam"));
        QVERIFY(!kinds->isEditable());
        kinds->setCurrentIndex(int(kinds->findText(kind)));
        form.fill_history(sent);
        QCOMPARE(serials(form.history_model(sent)), listed);
        QCOMPARE(dialogues_.shown, refused ? QStringList{QStringLiteral("مقدار نامعتبر")} : QStringList{});
    }

    // An undated item stands at the empty date: an empty to-date lists it
    // alone, an empty from-date lists it before the dated ones.
    void undated_items()
    {
        item(11, QStringLiteral("1"), mehdi, ali, QStringLiteral("    /  /  "), QStringLiteral("پاسخ"));
        item(12, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("پاسخ"));
        payam_form form(state_);
        kit::search_panel* panel = form.history_panel(false);
        panel->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QString());
        panel->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QString());
        form.fill_history(false);
        QCOMPARE(serials(form.history_model(false)), QList<qint64>{11});
        panel->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(today);
        form.fill_history(false);
        QCOMPARE(serials(form.history_model(false)), (QList<qint64>{11, 12}));
    }

    // Both lists carry the answer's voice column, "صوت پاسخ", after the
    // answer's time, hidden.
    void voice_column_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::newRow("answered") << false;
        QTest::newRow("sent") << true;
    }

    void voice_column()
    {
        QFETCH(bool, sent);
        item(12, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("پاسخ"));
        item(21, QStringLiteral("1"), ali, mehdi, today);
        payam_form form(state_);
        form.fill_history(sent);
        kit::data_grid* grid = form.grid(sent ? cartable_list::sent : cartable_list::answered);
        QHeaderView* header = grid->horizontalHeader();
        QStringList shown;
        for (int v = 0; v < header->count(); ++v)
            shown << grid->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
        QCOMPARE(shown.mid(0, 10), (QStringList{QStringLiteral("الويت"),
                                                sent ? QStringLiteral("نام گيرنده") : QStringLiteral("نام فرستنده"),
                                                QStringLiteral("موضوع"), QStringLiteral("اقدام"), QStringLiteral("نوع پيام"),
                                                QStringLiteral("تاريخ ارسال"), QStringLiteral("پاسخ"),
                                                QStringLiteral("تاريخ پاسخ"), QStringLiteral("صوت پاسخ"),
                                                sent ? QStringLiteral("نام پاسخ دهنده") : QStringLiteral("نام پاسح دهنده")}));
        QVERIFY(header->isSectionHidden(header->logicalIndex(8)));
        for (int v = 0; v < 10; ++v)
            QCOMPARE(header->isSectionHidden(header->logicalIndex(v)), v == 8);
        QCOMPARE(serials(form.history_model(sent)), QList<qint64>{sent ? 21 : 12});
    }

    // A fill reads its list once: a list that fits its page is one
    // statement, and what the shown grid does with the new rows (its
    // current row, its column widths, the count it reports) reads nothing
    // more on the screen's connection.
    void one_read_per_fill_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::newRow("answered") << false << QList<qint64>{12, 13};
        QTest::newRow("sent") << true << QList<qint64>{21, 22};
    }

    void one_read_per_fill()
    {
        QFETCH(bool, sent);
        QFETCH(QList<qint64>, listed);
        item(12, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("پاسخ"));
        item(13, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("پاسخ"));
        item(21, QStringLiteral("1"), ali, mehdi, today);
        item(22, QStringLiteral("1"), ali, mehdi, today);
        payam_form form(state_);
        form.resize(900, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.tabs()->setCurrentIndex(int(sent ? cartable_list::sent : cartable_list::answered));
        QCoreApplication::processEvents();
        for (int fill = 0; fill < 2; ++fill) {
            const qint64 before = conn_->statement_count();
            form.fill_history(sent);
            QCoreApplication::processEvents();
            QCOMPARE(conn_->statement_count() - before, qint64(1));
            QCOMPARE(serials(form.history_model(sent)), listed);
        }
    }

    // Once filled, a list's first row is its current item: "سند" and the
    // withdrawal act on it before the user clicks any row.
    void first_row_current_after_filling()
    {
        item(21, QStringLiteral("1"), ali, mehdi, today);
        item(22, QStringLiteral("1"), ali, mehdi, today);
        item(12, QStringLiteral("1"), mehdi, ali, today, QStringLiteral("پاسخ"));
        payam_form form(state_);
        form.fill_history(false);
        QCOMPARE(form.current_item(cartable_list::answered).serial, qint64(12));
        QCOMPARE(form.current_item(cartable_list::answered).tab, 1);
        form.fill_history(true);
        QCOMPARE(form.current_item(cartable_list::sent).serial, qint64(21));
        form.withdraw_current();
        QCOMPARE(dialogues_.shown.last(), QStringLiteral(" حذف شد "));
        QCOMPARE(serials(form.history_model(true)), QList<qint64>{22});
        QCOMPARE(form.current_item(cartable_list::sent).serial, qint64(22));
    }

    // A kind is picked from the drop-down list only: typing in the kind box
    // of either list changes nothing.
    void kind_boxes_discard_typing()
    {
        payam_form form(state_);
        for (bool sent : {false, true}) {
            auto* kinds = form.history_panel(sent)->box_as<QComboBox>(sent ? QStringLiteral("no_payam1")
                                                                              : QStringLiteral("no_payam"));
            for (const QChar c : QStringLiteral("پگ")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(kinds, &press);
            }
            QTest::keyClick(kinds, Qt::Key_N);
            QCOMPARE(kinds->currentIndex(), 0);
            QTest::keyClick(kinds, Qt::Key_Down);
            QCOMPARE(kinds->currentText(), QStringLiteral("نامه وارده"));
        }
    }

    // The row button opens the item's view with the captured row; once the
    // view closes an answer given there turns the row red. A view not built
    // yet is said in the status bar.
    void opening_an_item()
    {
        item(1, QStringLiteral("1"), mehdi, ali);
        item(2, QStringLiteral("2"), mehdi, ali);
        QList<qint64> opened;
        form_registry::instance().add(QStringLiteral("kavon_auto_sanad_nameh_in"), [&](const form_args& args) -> QWidget* {
            const auto it = args.value(captured_item_arg).value<captured_item>();
            opened << it.serial;
            conn_->exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = 'انجام شد' WHERE serial = ?"), {it.serial});
            return nullptr;
        });
        form_registry::instance().remove(QStringLiteral("kavon_auto_sanad_nameh_out"));
        payam_form form(state_);
        status_catcher status;
        form.installEventFilter(&status);
        kit::data_grid* grid = form.grid(cartable_list::received);
        const QAbstractItemModel* shown = grid->model();
        // A click off the row button opens nothing.
        grid->setCurrentIndex(shown->index(0, cartable_list_model::mozoh));
        emit grid->clicked(shown->index(0, cartable_list_model::mozoh));
        QVERIFY(opened.isEmpty());
        grid->setCurrentIndex(shown->index(0, cartable_list_model::run));
        emit grid->clicked(shown->index(0, cartable_list_model::run));
        QCOMPARE(opened, QList<qint64>{1});
        QCOMPARE(shown->data(shown->index(0, cartable_list_model::faras), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!shown->data(shown->index(1, cartable_list_model::faras), Qt::ForegroundRole).isValid());
        // An answered row's button does nothing more.
        emit grid->clicked(shown->index(0, cartable_list_model::run));
        QCOMPARE(opened, QList<qint64>{1});
        grid->setCurrentIndex(shown->index(1, cartable_list_model::run));
        emit grid->clicked(shown->index(1, cartable_list_model::run));
        QCOMPARE(status.said, QStringList{QStringLiteral("نمايش اين نوع سند هنوز آماده نيست")});
        form_registry::instance().remove(QStringLiteral("kavon_auto_sanad_nameh_in"));
    }

    // An item answered in a viewer open beside the cartable shows the answer
    // in its row at once, red, on the list it stands on; the other list and
    // the other rows stay as they are. A double click on the tab strip with
    // that tab in front reads the list again, without the item.
    void answered_beside_the_cartable_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<qint64>("stays");
        QTest::newRow("received") << int(cartable_list::received) << qint64(2) << qint64(1);
        QTest::newRow("substitute") << int(cartable_list::substitute) << qint64(4) << qint64(3);
    }

    void answered_beside_the_cartable()
    {
        QFETCH(int, tab);
        QFETCH(qint64, serial);
        QFETCH(qint64, stays);
        item(1, QStringLiteral("1"), mehdi, ali);
        item(2, QStringLiteral("13"), mehdi, ali);
        item(3, QStringLiteral("1"), ali, mehdi);
        item(4, QStringLiteral("13"), ali, mehdi);
        payam_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const bool received = tab == int(cartable_list::received);
        cartable_list_model* model = received ? form.received_model() : form.substitute_model();
        cartable_list_model* other = received ? form.substitute_model() : form.received_model();
        const QList<qint64> other_rows = serials(other);
        const QString approved = QStringLiteral("سند تاييد شد");
        conn_->exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = ? WHERE serial = ?"), {approved, serial});
        answered_items::instance().tell(serial, approved);

        QCOMPARE(serials(model), (QList<qint64>{stays, serial}));
        QCOMPARE(model->data(model->index(1, cartable_list_model::pasokh)).toString(), approved);
        QCOMPARE(model->data(model->index(1, cartable_list_model::faras), Qt::ForegroundRole).value<QColor>(),
                 QColor(255, 0, 0));
        QVERIFY(!model->data(model->index(0, cartable_list_model::faras), Qt::ForegroundRole).isValid());
        QCOMPARE(serials(other), other_rows);
        for (const cartable_row& r : other->rows())
            QVERIFY(!r.answered());

        form.tabs()->setCurrentIndex(tab);
        QTabBar* strip = form.tabs()->tabBar();
        QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center());
        QCOMPARE(serials(model), QList<qint64>{stays});
    }

    // Choosing the notebook's tab puts today's day current in its calendar
    // and gives the calendar the focus, also after the user moved off it.
    void notebook_tab_focuses_today()
    {
        payam_form form(state_);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (int round = 0; round < 2; ++round) {
            form.tabs()->setCurrentIndex(6);
            QCoreApplication::processEvents();
            auto* calendar = qobject_cast<QTableWidget*>(QApplication::focusWidget());
            QVERIFY2(calendar, QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
            QVERIFY(calendar->currentItem());
            QCOMPARE(calendar->currentItem()->text(), today.right(2));
            calendar->setCurrentCell(0, calendar->columnCount() - 1);
            form.tabs()->setCurrentIndex(0);
            QCoreApplication::processEvents();
        }
    }

    // The toolbar's button and the alert ask the opener for `payam`: it
    // opens as one child window, brought to the front when asked again.
    void opens_as_one_child_window()
    {
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        set_personal_cartable_opener([] { open_form(QStringLiteral("payam")); });
        QVERIFY(open_form(QStringLiteral("payam")));
        open_personal_cartable();
        QCOMPARE(area->subWindowList().size(), 1);
        auto* form = qobject_cast<payam_form*>(area->subWindowList().front()->widget());
        QVERIFY(form);
        set_personal_cartable_opener({});
        // Esc closes it.
        install_escape_closer();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        form->grid(cartable_list::received)->setFocus();
        QTest::keyClick(form->grid(cartable_list::received), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTRY_VERIFY(area->subWindowList().isEmpty() || !area->subWindowList().front()->isVisible());
    }

    // Withdrawing from the sent list: asked first; an answered row refused
    // as listed; a withdrawn item leaves the refilled list.
    void withdrawing()
    {
        item(21, QStringLiteral("1"), ali, mehdi, today);
        item(22, QStringLiteral("1"), ali, mehdi, today, QStringLiteral("پاسخ"));
        payam_form form(state_);
        form.fill_history(true);
        kit::data_grid* grid = form.grid(cartable_list::sent);
        QCOMPARE(serials(form.history_model(true)), (QList<qint64>{21, 22}));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        form.withdraw_current();
        QCOMPARE(dialogues_.shown.last(), QStringLiteral(" ارجاع داراي پاسخ ميباشد .... حذف امكان پذير نيست "));
        dialogues_.clear();
        dialogues_.answers = {0};
        grid->setCurrentIndex(grid->model()->index(0, 0));
        form.withdraw_current();
        QCOMPARE(serials(form.history_model(true)), (QList<qint64>{21, 22}));
        form.withdraw_current();
        QCOMPARE(dialogues_.shown.last(), QStringLiteral(" حذف شد "));
        QCOMPARE(serials(form.history_model(true)), QList<qint64>{22});
    }
};

KAVON_DB_TEST_MAIN(tst_cartable_screen)
#include "tst_cartable_screen.moc"
