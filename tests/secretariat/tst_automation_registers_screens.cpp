// The automation's registers as screens on the engine under test: each
// opens from its form name as a book with its caption, tabs and result
// grid; its look-up boxes offer their lists and refuse a text not in them;
// a search lists the company's (or the user's own) documents; "سند" opens
// the entry screen at the row's number only under that screen's right.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/registers/register_books.h"
#include "secretariat/secretariat_forms.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/search_refusal.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using namespace kavon::secretariat::registers;

namespace {

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
const QString user = QStringLiteral("مدير");

} // namespace

class tst_automation_registers_screens : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    std::unique_ptr<kit::book_screen> open(const QString& form)
    {
        return test::created_form<kit::book_screen>(form);
    }

    // Documents 1 and 2 of the member in company 1 (the user's own), 3 of
    // another user; a line of 2 to the post "رضا"; the posts "رضا" (in use)
    // and "پرويز" (not in use).
    void seed(const register_member& m)
    {
        fixture_.wipe();
        const document_kind& doc = m.document();
        for (const auto& [number, sender] : {std::pair{1, user}, std::pair{2, user}, std::pair{3, QStringLiteral("زهرا")}}) {
            QString columns = QStringLiteral("company, %1, %2, mozoh, attach, final, batel").arg(doc.number_column, m.date_column);
            QVariantList values{1, number, QStringLiteral("1403/01/0%1").arg(number), QStringLiteral("موضوع"),
                                QStringLiteral("متن %1").arg(number), 0, 0};
            if (m.own_only) {
                columns += QStringLiteral(", faras");
                values << sender;
            }
            if (!doc.kind_column.isEmpty()) {
                columns += QStringLiteral(", ") + doc.kind_column;
                values << doc.kind_value;
            }
            conn_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?%3)")
                            .arg(doc.document_table, columns, QString(QStringLiteral(", ?")).repeated(values.size() - 7)),
                        values);
        }
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras) "
                                   "VALUES (2, 1, 1, ?, 'رضا', '', ?)"),
                    {m.code(QStringLiteral("referral")), user});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, 1, 'رضا', 0), "
                                   "(1, 2, 'پرويز', 1)"));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_payam"),
                                 QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_email"),
                                 QStringLiteral("kavon_sanad"), QStringLiteral("kavon_auto_arja"),
                                 QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("data_public"),
                                 QStringLiteral("Kavon_adari"), QStringLiteral("list_desc"),
                                 QStringLiteral("list_group"), QStringLiteral("tables_status")});
        register_secretariat_forms();
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = invalid;
        current_rights().clear();
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        set_form_gate({});
    }

    void every_register_data()
    {
        QTest::addColumn<QString>("form");
        for (const register_member& m : automation_registers())
            QTest::newRow(qPrintable(m.form)) << m.form;
    }

    // The screen as its form name opens it: a book with the member's
    // caption and tabs, its result grid SSDBGrid2 without group boxes, and
    // its "سند" button.
    void every_register_opens_as_a_book_data() { every_register_data(); }
    void every_register_opens_as_a_book()
    {
        QFETCH(QString, form);
        const register_member& m = *register_named(form);
        auto screen = open(form);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), m.caption);
        QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("فيلتر "));
        QCOMPARE(screen->tabs()->tabText(1), m.list_caption);
        QCOMPARE(screen->grid()->objectName(), QStringLiteral("SSDBGrid2"));
        QVERIFY(!screen->group_box(1));
        QVERIFY(!screen->lines_grid());
        auto* sanad = screen->findChild<QPushButton*>(QStringLiteral("sanad"));
        QVERIFY(sanad);
        QCOMPARE(sanad->text(), QStringLiteral("سند"));
        QCOMPARE(screen->grid()->model()->columnCount(), int(m.columns.size()));
    }

    // "پاك كن" after a search leaves the serial boxes empty, not 0, and
    // empties every text box but the referral book's answer text, which
    // keeps what was typed; the next search then lists everything.
    void clear_empties_the_boxes_data() { every_register_data(); }
    void clear_empties_the_boxes()
    {
        QFETCH(QString, form);
        const register_member& m = *register_named(form);
        seed(m);
        auto screen = open(form);
        QVERIFY(screen);
        const QString from = m.serial_boxes ? QStringLiteral("mserial1") : QStringLiteral("mdaftar_num1");
        const QString to = m.serial_boxes ? QStringLiteral("mserial2") : QStringLiteral("mdaftar_num2");
        auto* reply = screen->panel()->box_as<QLineEdit>(QStringLiteral("mpasokh1"));
        QVERIFY(screen->calculate());
        screen->panel()->box_as<QLineEdit>(from)->setText(QStringLiteral("2"));
        if (reply)
            reply->setText(QStringLiteral("پاسخ"));
        screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
        QCOMPARE(screen->panel()->box_as<QLineEdit>(from)->text(), QString());
        QCOMPARE(screen->panel()->box_as<QLineEdit>(to)->text(), QString());
        if (reply)
            QCOMPARE(reply->text(), m.reply_kept ? QStringLiteral("پاسخ") : QString());
        QCOMPARE(screen->rows()->rowCount(), 0);
    }

    // A search by a referral recipient picked from the posts in use lists
    // the documents referred to it; a post not in use is refused with the
    // invalid-value message and lists nothing; "سند" opens the entry
    // screen at the current row's number only with its menu right, the
    // opener's gate checking that screen too.
    void search_and_open_data() { every_register_data(); }
    void search_and_open()
    {
        QFETCH(QString, form);
        const register_member& m = *register_named(form);
        seed(m);
        QVariant asked;
        int made = 0;
        form_registry::instance().add(m.entry_screen, [&](const form_args& a) -> QWidget* {
            ++made;
            asked = a.value(QStringLiteral("key"));
            return nullptr;
        });
        auto screen = open(form);
        QVERIFY(screen);
        auto* recipient = screen->panel()->box_as<QComboBox>(QStringLiteral("mgir_arja"));
        QVERIFY(recipient);
        recipient->showPopup();
        QStringList offered;
        for (int i = 0; i < recipient->count(); ++i)
            offered << recipient->itemText(i);
        recipient->hidePopup();
        QCOMPARE(offered, (QStringList{QString(), QStringLiteral("رضا")}));

        recipient->setEditText(QStringLiteral("پرويز"));
        QVERIFY(!screen->calculate());
        QCOMPARE(shown_, QStringList{test::search_refusal(*screen->panel(), QStringLiteral("mgir_arja"), invalid)});
        QCOMPARE(screen->rows()->rowCount(), 0);

        recipient->setEditText(QStringLiteral("رضا"));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->rows()->rowCount(), 1);
        QCOMPARE(screen->rows()->key(0).toLongLong(), 2);

        // Without the entry screen's right nothing opens and nothing is said.
        shown_.clear();
        QVERIFY(!screen->open_current());
        QCOMPARE(made, 0);
        rights_result r;
        r.held.insert(m.entry_right.toUpper());
        current_rights().set(r);
        set_form_gate([&m](const QString& name) { return name != m.entry_screen; });
        QVERIFY(!screen->open_current());
        QCOMPARE(made, 0);
        set_form_gate({});
        screen->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(made, 1);
        QCOMPARE(asked.toLongLong(), 2);
        QVERIFY(shown_.isEmpty());

        // With every box emptied the company's documents are listed (the
        // user's own only, in the own books).
        screen->clear();
        QVERIFY(screen->calculate());
        QCOMPARE(screen->rows()->rowCount(), m.own_only ? 2 : 3);
        form_registry::instance().remove(m.entry_screen);
    }
};

KAVON_DB_TEST_MAIN(tst_automation_registers_screens)
#include "tst_automation_registers_screens.moc"
