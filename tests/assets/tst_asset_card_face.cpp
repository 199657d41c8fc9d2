// The asset card as a person sees it: the finalise button tells a finalised
// card from one that is not, the list tab stands on the result's row nearest
// the card on show when the card is not in the result, the boxes and frames
// carry their captions and unit words, the bars follow the label as it is
// typed, the item and the asset account show by their names (an item no
// longer offered for assets still naming its card) and take a name or a
// code of their lists, the drop-downs head their columns as the lists name
// them, and the result list's column groups stand above it and give their
// columns their widths.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

QString shown(const asset_card_form& f) { return f.field_as<QLineEdit>(QStringLiteral("label"))->text(); }

int tab_captioned(QTabWidget* tabs, const QString& caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            return i;
    return -1;
}

QStringList headings(const QAbstractItemModel* model)
{
    QStringList out;
    for (int c = 0; model && c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class tst_asset_card_face : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void card(const QString& label, std::vector<std::pair<QString, QVariant>> more = {})
    {
        more.insert(more.begin(), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), label}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"), more);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_situation", "amval_shakhas", "amval_asset", "amval_asset_sums",
                                 "amval_asset_line_sums", "amval_sanad_save", "amval_carbar_control", "amval_setup",
                                 "amval_machine", "amval_tamir", "amval_moein", "stock_part", "list_group", "tables_status",
                                 "carbar_control", "center", "projeh", "stock_stock", "hasab_hasab", "file_person",
                                 "center_setup", "projeh_setup", "stock_setup"});
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    // The button's icon and tip follow the card on show: the card the
    // screen opens at, the next one shown, and a new card.
    void final_button_follows_the_card_data()
    {
        QTest::addColumn<QString>("opened");   // the final flag of the card opened at (label 2)
        QTest::addColumn<QString>("then");     // and of the card shown next (label 1)
        QTest::newRow("finalised, then not") << QStringLiteral("1") << QStringLiteral("0");
        QTest::newRow("not, then finalised") << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("both finalised") << QStringLiteral("1") << QStringLiteral("1");
    }
    void final_button_follows_the_card()
    {
        QFETCH(QString, opened);
        QFETCH(QString, then);
        card(QStringLiteral("1"), {{QStringLiteral("final"), then}});
        card(QStringLiteral("2"), {{QStringLiteral("final"), opened}});
        asset_card_form form(state_);
        form.show();
        auto* button = form.findChild<QPushButton*>(QStringLiteral("final"));
        QVERIFY(button);
        // One face for each state.
        const auto face = [button] { return button->icon().cacheKey(); };
        const auto tip = [](const QString& flag) { return flag == QLatin1String("1") ? u("قطعي شده") : u("قطعي نشده"); };
        QCOMPARE(shown(form), QStringLiteral("2"));
        QCOMPARE(button->toolTip(), tip(opened));
        const qint64 opened_face = face();
        QVERIFY(!button->icon().isNull());
        form.go(record::step::previous);
        QCOMPARE(shown(form), QStringLiteral("1"));
        QCOMPARE(button->toolTip(), tip(then));
        QCOMPARE(face() == opened_face, opened == then);
        // A new card is not finalised, whatever stood before it.
        form.append();
        QCOMPARE(button->toolTip(), tip(QStringLiteral("0")));
    }

    // The list tab opened while the card on show is not in the result: the
    // result's last row when the list's current row lies before the card,
    // else its first; back on the card, that row's card is on show.
    void list_tab_stands_on_the_result_data()
    {
        QTest::addColumn<QString>("on_show");
        QTest::addColumn<QString>("stands_on");
        // The result of labels 2 to 4: 2, 3, 4 (the cards 1 and 5 outside).
        QTest::newRow("in the result") << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("beyond the result: its last row") << QStringLiteral("5") << QStringLiteral("4");
        QTest::newRow("before the result: its first row") << QStringLiteral("1") << QStringLiteral("2");
    }
    void list_tab_stands_on_the_result()
    {
        QFETCH(QString, on_show);
        QFETCH(QString, stands_on);
        for (const char* l : {"1", "2", "3", "4", "5"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.show();
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel1"))->setText(QStringLiteral("2"));
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel2"))->setText(QStringLiteral("4"));
        QVERIFY(form.search());
        QVERIFY(form.show_key(on_show));
        const int list = tab_captioned(form.tabs(), u("ليست اطلاعات "));
        QVERIFY(list > 0);
        form.tabs()->setCurrentIndex(list);
        QTableView* grid = form.list_grid();
        QVERIFY(grid->currentIndex().isValid());
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 0).data().toString().trimmed(), stands_on);
        form.tabs()->setCurrentIndex(0);
        QCOMPARE(shown(form), stands_on);
    }

    // The boxes' captions, the frames' titles and the unit words beside
    // the life and the production ceiling.
    void captions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* box, const char* caption) {
            QTest::newRow(box) << QString::fromLatin1(box) << u(caption);
        };
        row("label", "پلاك");
        row("label_name", "نام");
        row("BARCODE", "بارکد");
        row("part_list", "نام كالا");
        row("serial", "شماره سريال");
        row("date", "بهره برداري");
        row("zarib", "ضريب * 10");
        row("moein_asset_list", "حساب معين");
        row("taf_asset_list", "حساب تفصيلي");
        row("asghat_attach", "ملاحظات");
        row("sale_attach", "ملاحظات");
        row("sale_price", "قيمت فروش");
        row("sale_sanad", "فاكتور فروش");
        row("kharid_sanad", "سريال فاكتور خريد");
        row("rasead_sanad", " سريال رسيد انبار");
        row("kharid_date", "تاريخ");
        row("rasead_date", "تاريخ");
        row("account_date", "تاريخ");
        row("amani_person", "شخص گيرنده");
        row("amani_date", "تاريخ واگذاري");
        row("car", "وسايل نقليه");
        row("car_number", "شماره شهرباني");
        row("car_rang", "رنگ");
        row("mafgod_date", "تاريخ مفقود");
    }
    void captions()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        asset_card_form form(state_);
        form.show();
        if (auto* check = form.field_as<QCheckBox>(box)) {
            QCOMPARE(check->text(), caption);
            return;
        }
        QLabel* label = form.fields()->caption(box);
        QVERIFY2(label, qPrintable(box));
        QCOMPARE(label->text(), caption);
    }

    void frames_and_units()
    {
        asset_card_form form(state_);
        form.show();
        QStringList titles;
        for (const QGroupBox* g : form.findChildren<QGroupBox*>())
            titles << g->title();
        for (const char* title : {" فروش اموال  ", " اسقاط اموال  ", "خريد اموال", " اماني داده شده", " مفقود شده"})
            QVERIFY2(titles.contains(u(title)), title);
        for (const auto& [box, word] : {std::pair{"mofid", "سال"}, std::pair{"tolid", "عدد"}}) {
            auto* unit = form.findChild<QLabel*>(QString::fromLatin1(box) + QStringLiteral("_unit"));
            QVERIFY2(unit, box);
            QCOMPARE(unit->text(), u(word));
            // Beside its box, in one row.
            QWidget* b = form.field(QString::fromLatin1(box));
            QCOMPARE(unit->parentWidget(), b->parentWidget());
            const QPoint at = b->mapTo(&form, QPoint(0, b->height() / 2));
            const QRect span(unit->mapTo(&form, QPoint(0, 0)), unit->size());
            QVERIFY(at.y() >= span.top() && at.y() <= span.bottom());
        }
    }

    // The bars repeat the label, trimmed, with every key typed.
    void bars_follow_the_typed_label_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bars");
        QTest::newRow("digits") << QStringLiteral("501") << QStringLiteral("501");
        QTest::newRow("blanks around") << QStringLiteral(" 72 ") << QStringLiteral("72");
        QTest::newRow("erased") << QString() << QString();
    }
    void bars_follow_the_typed_label()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bars);
        card(QStringLiteral("12"));
        asset_card_form form(state_);
        form.show();
        form.append();
        auto* label = form.field_as<QLineEdit>(QStringLiteral("label"));
        QCOMPARE(form.barcode()->text(), QStringLiteral("13"));
        label->selectAll();
        QTest::keyClick(label, Qt::Key_Backspace);
        QCOMPARE(form.barcode()->text(), QString());
        QTest::keyClicks(label, typed);
        QCOMPARE(form.barcode()->text(), bars);
    }

    // A stored card's item and asset account show by their names, the codes
    // beside them: the item whatever it stands as now, an account the
    // company has. An item the item master no longer holds shows its code
    // as stored, and an untouched save keeps it (the next test); an account
    // the company lacks leaves the box blank and the card holds no code
    // (the save asks for an account).
    void stored_names_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");   // the box's text
        QTest::addColumn<QString>("code");   // its value, and the label beside it
        QTest::newRow("item offered for assets") << "part_list" << "1" << u("ميز فلزي") << "1";
        QTest::newRow("item not for assets") << "part_list" << "2" << u("صندلي") << "2";
        QTest::newRow("item inactive") << "part_list" << "3" << u("كمد") << "3";
        QTest::newRow("no such item") << "part_list" << "9" << "9" << "9";
        QTest::newRow("account") << "moein_list" << "11" << u("اثاثه") << "11";
        QTest::newRow("no such account") << "moein_list" << "77" << QString() << QString();
    }
    void stored_names()
    {
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(QString, code);
        const auto item = [&](const char* number, const char* item_name, int active, int amval) {
            test::put_row(*conn_, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(number)},
                           {QStringLiteral("name"), u(item_name)}, {QStringLiteral("active"), active},
                           {QStringLiteral("active_amval"), amval}});
        };
        item("1", "ميز فلزي", 1, 1);
        item("2", "صندلي", 1, 0);
        item("3", "كمد", 0, 1);
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        card(QStringLiteral("1"), {{box == QLatin1String("part_list") ? QStringLiteral("part") : QStringLiteral("moein"), stored}});
        asset_card_form form(state_);
        form.show();
        auto* pick = form.field_as<kit::pick_box>(box);
        QVERIFY(pick && pick->name_label());
        QCOMPARE(pick->currentText(), name);
        QCOMPARE(pick->code(), code);
        QCOMPARE(pick->name_label()->text(), code);
    }

    // A card whose item is gone from the item master, saved untouched:
    // the person did not touch the item, so the stored code goes back as
    // it stands and nothing is said.
    void gone_item_kept_on_save()
    {
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        card(QStringLiteral("1"), {{QStringLiteral("part"), QStringLiteral("9")}, {QStringLiteral("moein"), QStringLiteral("11")},
                                   {QStringLiteral("label_name"), u("ميز")}, {QStringLiteral("unit"), u("عدد")}, {QStringLiteral("tamam"), 1000},
                                   {QStringLiteral("date"), QStringLiteral("1402/01/15")}, {QStringLiteral("ravash"), u("مستقيم")},
                                   {QStringLiteral("mofid"), 5}, {QStringLiteral("final"), QStringLiteral("0")}});
        asset_card_form form(state_);
        form.show();
        auto* pick = form.field_as<kit::pick_box>(QStringLiteral("part_list"));
        QVERIFY(pick);
        QCOMPARE(pick->code(), QStringLiteral("9"));
        QVERIFY2(form.save(), qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(dialogues_.shown.size(), 1);   // the save's notice alone
        QVERIFY(!dialogues_.shown.front().contains(state_.invalid_value_message.trimmed()));
        QCOMPARE(conn_->scalar("SELECT part FROM amval_sanad WHERE company = 1 AND label = '1'").toString().trimmed(),
                 QStringLiteral("9"));
    }

    // Choosing an item fills the empty class and unit with the item's: they
    // are the boxes' chosen values and the save keeps them, whether lists 15
    // and 19 hold them or not. A class typed by hand that list 15 lacks is
    // still refused on the save, naming its box (the real message form,
    // closed as the user closes it).
    void class_and_unit_from_the_item_kept_data()
    {
        QTest::addColumn<QString>("tabag");   // the item's class
        QTest::addColumn<QString>("unit");    // the item's unit
        QTest::addColumn<QString>("typed");   // typed into the class box afterwards; empty: nothing
        QTest::addColumn<QString>("refused"); // the caption the save names; empty: saved
        QTest::newRow("both listed") << u("اداري") << u("عدد") << QString() << QString();
        QTest::newRow("class not listed") << u("انباري") << u("عدد") << QString() << QString();
        QTest::newRow("unit not listed") << u("اداري") << u("دستگاه") << QString() << QString();
        QTest::newRow("neither listed") << u("انباري") << u("دستگاه") << QString() << QString();
        QTest::newRow("class typed by hand, not listed") << u("اداري") << u("عدد") << u("كارگاهي") << u("طبقه");
    }
    void class_and_unit_from_the_item_kept()
    {
        QFETCH(QString, tabag);
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("1")},
                       {QStringLiteral("name"), u("ميز")}, {QStringLiteral("unit"), unit}, {QStringLiteral("tabag"), tabag},
                       {QStringLiteral("active"), 1}, {QStringLiteral("active_amval"), 1}});
        for (const auto& [code, text] : {std::pair{15, u("اداري")}, std::pair{19, u("عدد")}})
            test::put_row(*conn_, QStringLiteral("list_group"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("code"), code}, {QStringLiteral("radif"), QStringLiteral("1")},
                           {QStringLiteral("number"), QStringLiteral("1")}, {QStringLiteral("explain"), text}});
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        card(QStringLiteral("1"), {{QStringLiteral("moein"), QStringLiteral("11")}, {QStringLiteral("label_name"), u("ميز")},
                                   {QStringLiteral("tamam"), 1000}, {QStringLiteral("date"), QStringLiteral("1402/01/15")},
                                   {QStringLiteral("ravash"), u("مستقيم")}, {QStringLiteral("mofid"), 5},
                                   {QStringLiteral("final"), QStringLiteral("0")}});
        asset_card_form form(state_);
        form.show();
        auto* item = form.field_as<kit::pick_box>(QStringLiteral("part_list"));
        auto* klass = form.field_as<kit::pick_box>(QStringLiteral("tabag"));
        auto* units = form.field_as<kit::pick_box>(QStringLiteral("unit"));
        QVERIFY(item && klass && units);
        QCOMPARE(klass->currentText(), QString());
        item->showPopup();
        item->hidePopup();
        item->setCurrentIndex(item->findText(u("ميز")));
        emit item->activated(item->currentIndex());
        QCOMPARE(klass->currentText(), tabag);
        QCOMPARE(units->currentText(), unit);
        if (!typed.isEmpty()) {
            klass->setFocus();
            klass->lineEdit()->selectAll();
            test::type_text(klass->lineEdit(), typed);
        }
        QStringList said;
        if (!refused.isEmpty()) {
            dialogues_.stop();
            test::close_message(said);
        }
        const bool saved = form.save();
        if (!refused.isEmpty())
            dialogues_.start();
        QCOMPARE(saved, refused.isEmpty());
        if (saved) {
            QCOMPARE(dialogues_.shown.size(), 1);   // the save's notice alone
            QVERIFY(!dialogues_.shown.front().contains(state_.invalid_value_message.trimmed()));
            const auto stored = [&](const char* column) {
                return conn_->scalar(QStringLiteral("SELECT %1 FROM amval_sanad WHERE company = 1 AND label = '1'")
                                         .arg(QLatin1String(column)))
                    .toString()
                    .trimmed();
            };
            QCOMPARE(stored("tabag"), tabag);
            QCOMPARE(stored("unit"), unit);
            QCOMPARE(stored("part"), QStringLiteral("1"));
        } else {
            QCOMPARE(said, QStringList{naming_box(state_.invalid_value_message, refused).trimmed()});
        }
    }

    // Typed into the item or the asset account box and left: a name or a
    // code standing in the list is taken and the box shows the entry's name,
    // the code beside it; any other text is refused with the invalid-value
    // message naming the box (the real message form, closed as the user
    // closes it) and the focus stays; an emptied box holds no code. The save
    // stores the code taken; an emptied account is refused for want of one.
    void typed_name_or_code_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // once left; refused: as typed
        QTest::addColumn<QString>("code");    // empty: none (refused or emptied)
        QTest::addColumn<QString>("caption"); // the box named by its refusal; empty: taken
        QTest::addColumn<QString>("stored");  // after the save; "-": the save refused
        const QString item = u("نام كالا"), account = u("معين اموال");
        QTest::newRow("item by its name") << "part_list" << u("صندلي") << u("صندلي") << "2" << QString() << "2";
        QTest::newRow("item by its code") << "part_list" << "2" << u("صندلي") << "2" << QString() << "2";
        QTest::newRow("item by its name, the other yeh") << "part_list" << u("صندل") + QChar(0x06CC) << u("صندلي") << "2" << QString() << "2";
        QTest::newRow("item by a name no item has") << "part_list" << u("كتاب") << u("كتاب") << "" << item << "1";
        QTest::newRow("item not offered for assets, by its code") << "part_list" << "3" << "3" << "" << item << "1";
        QTest::newRow("item emptied") << "part_list" << "" << "" << "" << QString() << "";
        QTest::newRow("account by its name") << "moein_list" << u("وسايط نقليه") << u("وسايط نقليه") << "12" << QString() << "12";
        QTest::newRow("account by its code") << "moein_list" << "12" << u("وسايط نقليه") << "12" << QString() << "12";
        QTest::newRow("account by another code") << "moein_list" << "13" << "13" << "" << account << "11";
        QTest::newRow("account emptied") << "moein_list" << "" << "" << "" << QString() << "-";
    }
    void typed_name_or_code()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, stored);
        const auto item = [&](const char* number, const char* name, int active) {
            test::put_row(*conn_, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(number)},
                           {QStringLiteral("name"), u(name)}, {QStringLiteral("active"), active},
                           {QStringLiteral("active_amval"), 1}});
        };
        item("1", "ميز فلزي", 1);
        item("2", "صندلي", 1);
        item("3", "كمد", 0);
        for (const auto& [number, name] : {std::pair{"11", "اثاثه"}, std::pair{"12", "وسايط نقليه"}})
            test::put_row(*conn_, QStringLiteral("amval_moein"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(number)},
                           {QStringLiteral("name"), u(name)}});
        card(QStringLiteral("1"), {{QStringLiteral("part"), QStringLiteral("1")}, {QStringLiteral("moein"), QStringLiteral("11")},
                                   {QStringLiteral("label_name"), u("ميز")}, {QStringLiteral("unit"), u("عدد")},
                                   {QStringLiteral("tamam"), 1000}, {QStringLiteral("date"), QStringLiteral("1402/01/15")},
                                   {QStringLiteral("ravash"), u("مستقيم")}, {QStringLiteral("mofid"), 5},
                                   {QStringLiteral("final"), QStringLiteral("0")}});
        asset_card_form form(state_);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* pick = form.field_as<kit::pick_box>(box);
        QVERIFY(pick);
        pick->setFocus();
        QTRY_VERIFY(pick->hasFocus());
        pick->lineEdit()->selectAll();
        QTest::keyClick(pick->lineEdit(), Qt::Key_Backspace);
        test::type_text(pick->lineEdit(), typed);
        if (caption.isEmpty()) {
            QTest::keyClick(pick, Qt::Key_Tab);
            QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join(u'|')));
            QVERIFY(!pick->hasFocus());
        } else {
            dialogues_.stop();
            const QStringList said = test::leave_refused(pick);
            dialogues_.start();
            QCOMPARE(said, QStringList{naming_box(state_.invalid_value_message, caption).trimmed()});
            QCOMPARE(form.focusWidget(), pick);
        }
        QCOMPARE(pick->currentText(), shown);
        QCOMPARE(pick->code(), code);
        if (caption.isEmpty())
            QCOMPARE(pick->name_label()->text(), code);
        // Mended by hand where it was refused: the stored value again.
        if (!caption.isEmpty())
            pick->set_code(box == QLatin1String("part_list") ? QStringLiteral("1") : QStringLiteral("11"));
        const bool saved = form.save();
        QCOMPARE(saved, stored != QLatin1String("-"));
        const QString column = box == QLatin1String("part_list") ? QStringLiteral("part") : QStringLiteral("moein");
        if (saved)
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM amval_sanad WHERE label = '1'").arg(column)).toString().trimmed(),
                     stored);
        else
            QCOMPARE(dialogues_.shown.value(0), asset_texts::refusal(u(" معين اموال مشخص نشده است ")));
    }

    // The drop-downs head their columns as their lists name them; the item
    // picker gives the unit, class and group a column each.
    void drop_down_headings()
    {
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("1")},
                       {QStringLiteral("name"), u("ميز")}, {QStringLiteral("unit"), u("عدد")},
                       {QStringLiteral("tabag"), u("اداري")}, {QStringLiteral("band"), u("مبلمان")},
                       {QStringLiteral("active"), 1}, {QStringLiteral("active_amval"), 1}});
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        asset_card_form form(state_);
        form.show();
        auto* account = form.field_as<QComboBox>(QStringLiteral("moein_list"));
        QCOMPARE(headings(account->model()), (QStringList{u("معين"), u("نام حساب")}));
        auto* item = form.field_as<QComboBox>(QStringLiteral("part_list"));
        item->showPopup();
        item->hidePopup();
        QCOMPARE(headings(item->model()), (QStringList{u("كد كالا"), u("نام كالا"), u("واحد"), u("طبقه"), u("گروه")}));
        QCOMPARE(item->model()->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < item->model()->columnCount(); ++c)
            cells << item->model()->index(0, c).data().toString();
        QCOMPARE(cells, (QStringList{QStringLiteral("1"), u("ميز"), u("عدد"), u("اداري"), u("مبلمان")}));
        const std::pair<const char*, QStringList> criteria[] = {{"moein_list1", {u("معين"), u("نام حساب")}},
                                                                {"center_list1", {u("مركز"), u("نام")}},
                                                                {"projeh_list1", {u("پروژه"), u("نام")}},
                                                                {"stock_list1", {u("انبار"), u("نام")}}};
        for (const auto& [box, want] : criteria) {
            auto* combo = form.search_panel()->box_as<QComboBox>(QString::fromLatin1(box));
            QVERIFY2(combo, box);
            QCOMPARE(headings(combo->model()), want);
        }
        const std::pair<const char*, QStringList> placed[] = {{"stock", {u("انبار"), u("نام")}},
                                                              {"center", {u("مركز"), u("نام")}},
                                                              {"projeh", {u("پروژه"), u("نام")}}};
        for (const auto& [column, want] : placed) {
            const auto& c = form.placements()->columns().at(size_t(form.placements()->column_of(QString::fromLatin1(column))));
            QVERIFY2(c.list, column);
            QCOMPARE(c.list->captions, want);
        }
    }

    // At the screen's usual size: the search buttons in sight on the
    // search tab, and the value rows' date in sight while a row's remarks
    // are typed at length.
    void in_sight_at_1366_by_768()
    {
        card(QStringLiteral("1"));
        asset_card_form form(state_);
        form.resize(1366, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.tabs()->setCurrentIndex(tab_captioned(form.tabs(), u(" جستجو ")));
        QWidget* page = form.tabs()->currentWidget();
        for (const char* name : {"m_search", "m_undo"}) {
            auto* b = form.findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(b && b->isVisible(), name);
            QVERIFY2(page->rect().contains(QRect(b->mapTo(page, QPoint(0, 0)), b->size())), name);
        }
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("m_search"))->text(), u("محاسبه"));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("m_undo"))->text(), u("پاك كن"));

        form.tabs()->setCurrentIndex(0);
        kit::line_grid* grid = form.values();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int date = grid->column_of(QStringLiteral("date"));
        const int remarks = grid->column_of(QStringLiteral("attach"));
        grid->setFocus();
        grid->setCurrentCell(0, remarks);
        grid->edit(grid->model()->index(0, remarks));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && grid->isAncestorOf(editor));
        QTest::keyClicks(editor, QString(150, QLatin1Char('x')));
        QCoreApplication::processEvents();
        const QRect seen = grid->viewport()->rect();
        const QRect date_cell = grid->visualRect(grid->model()->index(0, date));
        QVERIFY(seen.contains(date_cell));
    }

    // Each group's columns take their widths; the groups stand above the
    // result list.
    void column_group_widths_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("twips");
        QTest::newRow("basic: serial") << 1 << QStringLiteral("serial") << 1200;
        QTest::newRow("basic: full cost") << 1 << QStringLiteral("tamam") << 1200;
        QTest::newRow("placement: room") << 3 << QStringLiteral("room") << 1200;
        QTest::newRow("scrapping: date") << 5 << QStringLiteral("asghat_date") << 1000;
        QTest::newRow("scrapping: document") << 5 << QStringLiteral("asghat_sanad") << 800;
        QTest::newRow("sale: unit") << 6 << QStringLiteral("unit") << 1200;
        QTest::newRow("sale: date") << 6 << QStringLiteral("sale_date") << 1000;
        QTest::newRow("sale: invoice") << 6 << QStringLiteral("sale_sanad") << 800;
        QTest::newRow("vehicle: colour") << 7 << QStringLiteral("car_rang") << 1200;
    }
    void column_group_widths()
    {
        QFETCH(int, group);
        QFETCH(QString, column);
        QFETCH(int, twips);
        card(QStringLiteral("1"));
        asset_card_form form(state_);
        form.resize(1366, 768);
        form.show();
        QVERIFY(form.search());
        form.tabs()->setCurrentIndex(tab_captioned(form.tabs(), u("ليست اطلاعات ")));
        QTableView* grid = form.list_grid();
        const int at = int(form.declaration().list_columns.indexOf(column));
        QVERIFY(at >= 0);
        grid->setColumnWidth(at, 7);
        form.column_group(group)->setChecked(true);
        QVERIFY(!grid->isColumnHidden(at));
        QCOMPARE(grid->columnWidth(at), (twips + 7) / 15);
        QVERIFY(form.column_group(group)->mapTo(&form, QPoint(0, form.column_group(group)->height()))
                    .y() <= grid->mapTo(&form, QPoint(0, 0)).y());
    }
};

KAVON_DB_TEST_MAIN(tst_asset_card_face)
#include "tst_asset_card_face.moc"
