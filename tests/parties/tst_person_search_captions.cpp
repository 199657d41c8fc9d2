// The person screens' search panel names its phone and fax boxes as the
// person card names them: the caption drawn beside each box, on the
// natural and the legal person's screen.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QtTest>

#include "kit/search/search_panel.h"
#include "parties/person_form.h"
#include "services/login_state.h"
#include "tests/parties/person_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The caption of the form row that holds `box`.
QString caption_of(QWidget* panel, QWidget* box)
{
    // Forms are looked for at every depth below the panel, and the first labelled row found to
    // hold the box decides.
    for (QFormLayout* form : panel->findChildren<QFormLayout*>())
        for (int r = 0; r < form->rowCount(); ++r) {
            // itemAt gives null for a role with nothing in it, so a row lacking a caption or a
            // field is passed over.
            QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
            QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
            if (!field || !label || !label->widget())
                continue;
            // The box is either the row's field itself or sits at any depth inside a container
            // widget. A null box would match a row whose field is a layout, because widget() is
            // null there too.
            bool holds = field->widget() == box || (field->widget() && field->widget()->isAncestorOf(box));
            // A layout used as the field is searched one level deep; a box in a layout nested
            // inside it is not seen.
            if (QLayout* inner = field->layout())
                for (int i = 0; !holds && i < inner->count(); ++i)
                    holds = inner->itemAt(i)->widget() == box;
            if (holds)
                if (auto* text = qobject_cast<QLabel*>(label->widget()))
                    return text->text().trimmed();
        }
    // No expected caption equals this text, so a box without a labelled row fails the comparison
    // and shows why.
    return QStringLiteral("<none>");
}

} // namespace

class tst_person_search_captions : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::person_screen_tables);
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        current_login() = state_;
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void phone_and_fax_captions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        // Both screens must show the same three captions, which makes six rows: kind 1 is the
        // natural person's screen, kind 2 the legal one's.
        for (const int kind : {1, 2}) {
            const char* screen = kind == 1 ? "natural" : "legal";
            QTest::addRow("%s, direct fax", screen) << kind << "m_fax1" << u("فاكس مستقيم");
            QTest::addRow("%s, fax", screen) << kind << "m_fax2" << u("فاكس م");
            QTest::addRow("%s, mobile", screen) << kind << "m_mobile" << u("موبايل م");
        }
    }
    void phone_and_fax_captions()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        person_form f(person_kind(kind), state_);
        f.show();
        QWidget* b = f.search_panel()->box(box);
        // This has to come before caption_of, since a null box could match an unrelated row there
        // and yield its caption.
        QVERIFY2(b, qPrintable(box));
        QCOMPARE(caption_of(f.search_panel(), b), caption);
    }
};

KAVON_DB_TEST_MAIN(tst_person_search_captions)
#include "tst_person_search_captions.moc"
