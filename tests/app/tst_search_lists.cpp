// Every pick list the program's search panels declare refuses, as the user
// leaves it, a text it does not take: the screens are the registered forms,
// the lists their panels' filters that take only a listed text (a choice
// taking its entries only, a party box taking the row chosen). The text is
// typed into the list's editor, the list is left with Tab and with a click
// on another box, the real message form is closed as the user closes it,
// its text names the box's caption and the focus stays in the box.
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/subsystem_forms.h"
#include "database/connection.h"
#include "database/schema.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/app/every_screen.h"
#include "tests/support/gui_test.h"
#include "tests/support/search_refusal.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// A filter whose box refuses a text it does not list as the box is left.
bool refuses_unlisted(const kit::filter_decl& f)
{
    using k = kit::filter_decl::kind;
    if (f.what == k::choice)
        return f.typed && (f.listed_only || !f.not_listed.isEmpty());
    return f.what == k::party && f.typed_contains.isEmpty();
}

// The panel's filter that makes the box `box`.
const kit::filter_decl* filter_named(const kit::search_panel& panel, const QString& box)
{
    for (const kit::filter_decl& f : panel.filters())
        if (f.box == box)
            return &f;
    return nullptr;
}

// Brings every page holding `w` to the front.
void bring_forward(QWidget* w)
{
    for (QWidget* p = w; p->parentWidget(); p = p->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!pages)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
            tabs->setCurrentIndex(tabs->indexOf(p));
        else
            pages->setCurrentWidget(p);
    }
}

// Another box to click on, shown and taking the focus by a click: a line
// edit of the panel, else the editor of another typed list of it, else a
// line edit elsewhere on the screen.
QLineEdit* other_box(const kit::search_panel& panel, const QComboBox* list)
{
    QLineEdit* other_list = nullptr;
    QList<QLineEdit*> lines = panel.findChildren<QLineEdit*>();
    for (QLineEdit* line : list->window()->findChildren<QLineEdit*>())
        if (!lines.contains(line))
            lines << line;
    for (QLineEdit* line : lines) {
        if (line->parentWidget() == list || !line->isVisible() || !line->isEnabled() || line->isReadOnly()
            || !(line->focusPolicy() & Qt::ClickFocus))
            continue;
        if (!qobject_cast<QComboBox*>(line->parentWidget()))
            return line;
        if (!other_list)
            other_list = line;
    }
    return other_list;
}

// ASCII, as QTest types it: no list of the program holds it.
const QString unlisted = QStringLiteral("zq7 x");

} // namespace

class tst_search_lists : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;

private slots:
    void initTestCase()
    {
        conn_ = test::open_every_screen(dialogues_);
        test::grant_every_right();
    }

    void cleanupTestCase() { dialogues_.stop(); }

    void init()
    {
        test::grant_every_right();
        dialogues_.start();
        dialogues_.answer = 0;
    }

    void unlisted_text_refused_as_left_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("by_click");
        QStringList names = form_registry::instance().names();
        names.sort(Qt::CaseInsensitive);
        int panels = 0, lists = 0;
        for (const QString& name : names) {
            std::unique_ptr<QWidget> w(form_registry::instance().create(name));
            if (!w)
                continue;
            for (const kit::search_panel* panel : w->findChildren<kit::search_panel*>()) {
                ++panels;
                for (const kit::filter_decl& f : panel->filters()) {
                    if (!refuses_unlisted(f))
                        continue;
                    ++lists;
                    for (const bool by_click : {false, true})
                        QTest::addRow("%s %s, %s", qPrintable(name), qPrintable(f.box), by_click ? "click" : "Tab")
                            << name << f.box << by_click;
                }
            }
        }
        qInfo("%d search panels, %d pick lists that take only a listed text", panels, lists);
        QVERIFY(lists > 20);
    }

    void unlisted_text_refused_as_left()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(bool, by_click);
        std::unique_ptr<QWidget> w(form_registry::instance().create(form));
        QVERIFY(w);
        QComboBox* list = nullptr;
        const kit::filter_decl* f = nullptr;
        const kit::search_panel* panel = nullptr;
        for (const kit::search_panel* p : w->findChildren<kit::search_panel*>())
            if (auto* b = p->box_as<QComboBox>(box); b && (f = filter_named(*p, box))) {
                list = b;
                panel = p;
                break;
            }
        QVERIFY2(list && list->lineEdit(), "a typed pick list");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        bring_forward(list);
        QCoreApplication::processEvents();
        QVERIFY2(list->isVisible() && list->isEnabled(), "the list in reach");
        QLineEdit* other = other_box(*panel, list);
        if (by_click && !other)
            QSKIP("the screen shows no other box to click on");
        dialogues_.clear();
        list->setFocus(Qt::MouseFocusReason);
        QVERIFY(list->hasFocus());
        QTest::keyClicks(list->lineEdit(), unlisted);
        QCOMPARE(list->currentText(), unlisted);

        dialogues_.stop();
        const QStringList said = by_click ? test::click_away_refused(other) : test::leave_refused(list);
        dialogues_.start();
        const QString& invalid = current_login().invalid_value_message;
        const QString expected = f->not_listed.isEmpty() || f->not_listed == invalid
                                     ? test::search_refusal(*panel, box, invalid)
                                     : f->not_listed;
        QCOMPARE(said, QStringList{expected.trimmed()});
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentText(), unlisted);
    }
};

KAVON_DB_TEST_MAIN(tst_search_lists)
#include "tst_search_lists.moc"
