// The asset card's save refused by the store's code check: the card's item
// was picked on the screen, then another station renamed or deleted that
// item. The real message names the item box, the focus goes there, and the
// screen's labels (the item's name beside its box among them) stand as the
// user saw them before the save.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <map>

#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/assets/typed_card.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
// The file's prefix keeps it apart from the other sources of its unity group.
QString acr_u(const char* text) { return QString::fromUtf8(text); }
}

class tst_asset_card_code_refused : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;

    void item(const char* number, const char* name)
    {
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(number)},
                       {QStringLiteral("name"), acr_u(name)},
                       {QStringLiteral("active"), 1},
                       {QStringLiteral("active_amval"), 1}});
    }

    static std::map<QLabel*, QString> label_texts(QWidget& form)
    {
        std::map<QLabel*, QString> out;
        for (QLabel* label : form.findChildren<QLabel*>())
            out[label] = label->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::asset_card_tables());
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        state_.invalid_value_message = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
        current_login() = state_;
    }

    void refused_code_names_its_box_and_keeps_the_labels_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("clicked");
        for (const bool clicked : {false, true}) {
            const char* how = clicked ? ", the save button clicked" : ", saved";
            QTest::addRow("the item renamed%s", how)
                << "UPDATE stock_part SET number = '9' WHERE company = 1 AND number = '2'" << clicked;
            QTest::addRow("the item deleted%s", how) << "DELETE FROM stock_part WHERE company = 1 AND number = '2'" << clicked;
        }
    }
    void refused_code_names_its_box_and_keeps_the_labels()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, clicked);
        // A card every rule meets, stored as its screen stores it, and a
        // second item to pick.
        test::put_card_codes(*conn_);
        item("2", "صندلي گردان");
        // The card's account, as its account box lists it.
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), acr_u("اثاثه")}});
        const store::save_outcome put =
            store::register_store(*asset_card_register(), test::store_login(*conn_)).save(test::typed_card("100"), nullptr);
        QVERIFY2(put.ok(), qPrintable(put.message));
        asset_card_form form(state_);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* pick = form.field_as<kit::pick_box>(QStringLiteral("part_list"));
        QVERIFY(pick);
        pick->showPopup();
        pick->hidePopup();
        pick->setCurrentIndex(pick->findText(acr_u("صندلي گردان")));
        emit pick->activated(pick->currentIndex());
        QCOMPARE(pick->code(), QStringLiteral("2"));
        QCOMPARE(pick->currentText(), acr_u("صندلي گردان"));
        const std::map<QLabel*, QString> before = label_texts(form);

        // Another station changes the item meanwhile.
        QString failure;
        QThread* other = test::start_second_station(conn_->params(), failure,
                                                    [meanwhile](connection& c) { c.exec(meanwhile); });
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The real message, closed as the user closes it.
        QStringList said;
        test::close_message(said);
        if (clicked) {
            // From the item box to the save button, as the user goes.
            pick->setFocus();
            QTest::mouseClick(form.button(record::record_button::update), Qt::LeftButton);
            QTRY_COMPARE(said.size(), 1);
        } else {
            QVERIFY(!form.save());
        }
        QCOMPARE(said, QStringList{naming_box(current_login().invalid_value_message, acr_u("نام كالا")).trimmed()});
        QVERIFY(form.focusWidget() == pick || (pick->lineEdit() && form.focusWidget() == pick->lineEdit()));
        QCOMPARE(label_texts(form), before);
        QCOMPARE(conn_->scalar("SELECT part FROM amval_sanad WHERE company = 1 AND label = '100'").toString().trimmed(),
                 QStringLiteral("12"));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_card_code_refused)
#include "tst_asset_card_code_refused.moc"
