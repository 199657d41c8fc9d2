// The production records screen as a person uses it: an empty company
// opens cleared, New shows the next number, leaving the label shows the
// card's name and method, a stored record shows them too and its empty
// months as empty boxes, the steps stop at the ends, a delete shows the
// record that followed.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "access/user_rights.h"
#include "assets/depreciation/production_form.h"
#include "assets/depreciation/production_records.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

class tst_production_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    static QLineEdit* box(production_form& f, const char* name) { return f.fields()->box_as<QLineEdit>(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_machine", "amval_carbar_control", "carbar_control", "tables_status"});
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        dialogues_.start();
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("10")},
                       {QStringLiteral("label_name"), u("دستگاه پرس")}, {QStringLiteral("ravash"), u("توليد")}});
    }

    void cleanup() { dialogues_.stop(); }

    void enter_step_delete()
    {
        production_form form(state_);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(box(form, "mserial")->text().trimmed(), QStringLiteral("0"));
        for (int i = 1; i <= 3; ++i) {
            form.append();
            QCOMPARE(box(form, "mserial")->text(), QString::number(i));
            box(form, "label")->setFocus();
            box(form, "label")->setText(QStringLiteral("10"));
            box(form, "month7")->setFocus();   // leaves the label
            QCOMPARE(box(form, "label_name")->text(), u("دستگاه پرس"));
            QCOMPARE(box(form, "ravash")->text(), u("توليد"));
            box(form, "month7")->setText(QString::number(i * 100));
            QVERIFY(form.save());
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT month1 FROM amval_machine WHERE serial = 3")).toLongLong(), 0);
        QCOMPARE(box(form, "month1")->text(), QString());
        QCOMPARE(box(form, "month7")->text(), QStringLiteral("300"));
        form.go(record::step::next);
        QCOMPARE(box(form, "mserial")->text(), QStringLiteral("3"));
        form.go(record::step::first);
        form.go(record::step::previous);
        QCOMPARE(box(form, "mserial")->text(), QStringLiteral("1"));
        QCOMPARE(box(form, "label_name")->text(), u("دستگاه پرس"));
        form.go(record::step::next);
        form.remove();
        QCOMPARE(box(form, "mserial")->text(), QStringLiteral("2"));
        QCOMPARE(box(form, "month7")->text(), QStringLiteral("300"));
    }

    // Tab goes from the label to the first month, past the boxes the card
    // fills; the label and a month stand left while typed in, right
    // otherwise.
    void typing_order_and_alignment()
    {
        production_form form(state_);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.append();
        QLineEdit* label = box(form, "label");
        label->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), label);
        const auto side = [](QLineEdit* b) { return b->alignment() & (Qt::AlignLeft | Qt::AlignRight); };
        QCOMPARE(side(label), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(side(box(form, "month1")), Qt::Alignment(Qt::AlignRight));
        QTest::keyClick(label, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(form, "month1"));
        QCOMPARE(side(label), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(side(box(form, "month1")), Qt::Alignment(Qt::AlignLeft));
        QVERIFY(box(form, "label_name")->isReadOnly());
    }
};

KAVON_DB_TEST_MAIN(tst_production_form)
#include "tst_production_form.moc"
