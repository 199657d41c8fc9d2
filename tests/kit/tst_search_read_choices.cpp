// A choice filter whose entries are read as its list drops down: the list
// shows what the source holds now, a typed text is checked against it
// afresh, and the chosen text becomes the column's condition.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "kit/search/search_panel.h"
#include "services/ui/messages.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

// Checks a drop-down whose entries come from a callback instead of a fixed list. make() declares
// the filter with read_choices returning source_, so a test changes what the panel reads by
// changing that member after the panel is built. init() runs before each test, resets both lists
// and installs a hook that gathers the message texts in shown_. The panel belongs to the test's
// parent widget, which deletes it.
class tst_search_read_choices : public QObject {
    Q_OBJECT

    QStringList shown_;
    QStringList source_;

    search_panel* make(QWidget& parent)
    {
        filter_decl f{filter_decl::kind::choice, QStringLiteral("mtabag1"), QStringLiteral("طبقه بندي"),
                      QStringLiteral("tabag")};
        f.typed = true;
        f.not_listed = QStringLiteral("نامعتبر");
        // Captures this and not a copy of the list, so each call returns source_ as it stands
        // then.
        f.read_choices = [this] { return source_; };
        return new search_panel({f}, &parent);
    }

    static QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

private slots:
    void init()
    {
        shown_.clear();
        source_ = {QStringLiteral("الف")};
        set_dialogue_hook([this](message_kind, const QString& text) -> short {
            shown_ << text;
            return 1;
        });
    }

    void the_list_is_read_as_it_drops_down()
    {
        QWidget parent;
        search_panel* panel = make(parent);
        parent.show();
        auto* combo = panel->box_as<QComboBox>(QStringLiteral("mtabag1"));
        QVERIFY(combo);
        combo->setEditText(QStringLiteral("ب"));
        // Added after the text was typed: showPopup() has to read the source again to list it, and
        // the refill must keep the typed text.
        source_ << QStringLiteral("ب");
        combo->showPopup();
        // Three entries from two source texts: the blank one in front comes from the panel.
        QCOMPARE(items(combo), (QStringList{QString(), QStringLiteral("الف"), QStringLiteral("ب")}));
        QCOMPARE(combo->currentText(), QStringLiteral("ب"));
        combo->hidePopup();
        QVERIFY(panel->check_listed(QStringLiteral("mtabag1")));
        const std::vector<search_condition> c = panel->conditions();
        QCOMPARE(int(c.size()), 1);
        QCOMPARE(c.front().column, QStringLiteral("tabag"));
        QCOMPARE(c.front().value.toString(), QStringLiteral("ب"));
    }

    void a_text_the_source_no_longer_holds_is_refused()
    {
        QWidget parent;
        search_panel* panel = make(parent);
        auto* combo = panel->box_as<QComboBox>(QStringLiteral("mtabag1"));
        combo->setEditText(QStringLiteral("الف"));
        QVERIFY(panel->check_listed(QStringLiteral("mtabag1")));
        source_.clear();
        // No popup was opened after the source was emptied, so the check itself has to read it.
        // The same text passed just before.
        QVERIFY(!panel->check_listed(QStringLiteral("mtabag1")));
        QCOMPARE(shown_, QStringList{QStringLiteral("نامعتبر")});
    }
};

KAVON_TEST_MAIN(tst_search_read_choices)
#include "tst_search_read_choices.moc"
