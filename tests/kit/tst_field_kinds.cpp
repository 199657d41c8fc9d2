// The field kinds big screens declare: the account box naming its code,
// the drop-down of stored values, the one list box that refills as it
// opens and checks what is typed, and the grid of a record's child lines.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/record_screen.h"
#include "kit/widgets/boxes.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/kit/memory_register.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::field_decl;
using kit::field_kind;
using kit::field_row;

namespace {

const QString invalid = QStringLiteral("مقدار وارد شده معتبر نمي باشد");

QString u(const char* s) { return QString::fromUtf8(s); }

// Warehouses with their phone lines, as a record screen declares them.
std::shared_ptr<store::register_decl> warehouses()
{
    auto d = std::make_shared<store::register_decl>();
    d->table = QStringLiteral("stock_stock");
    d->key_columns = {QStringLiteral("serial")};
    d->columns = {QStringLiteral("serial"), QStringLiteral("name")};
    store::child_decl phones;
    phones.name = QStringLiteral("phones");
    phones.table = QStringLiteral("file_person_tel");
    phones.link = {QStringLiteral("serial")};
    phones.columns = {QStringLiteral("radif"), QStringLiteral("mahal"), QStringLiteral("tel")};
    phones.order = QStringLiteral("radif");
    phones.number_lines = true;
    d->children = {phones};
    d->log_save = QStringLiteral(" انبار ");
    return d;
}

record::record_screen_declaration warehouse_screen()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("stock_stock");
    d.caption = QStringLiteral("انبار");
    d.reg = warehouses();
    d.key_box = QStringLiteral("Mserial");
    d.fields = {
        kit::field(QStringLiteral("Mserial"), QStringLiteral("كد"), QStringLiteral("serial"), 4).must(u("كد را وارد كنيد")),
        kit::field(QStringLiteral("Mname"), QStringLiteral("نام"), QStringLiteral("name"), 30).list_at(1),
        kit::lines_field(QStringLiteral("phones_grid"), QStringLiteral("تلفن ها"), QStringLiteral("phones"),
                         {{QStringLiteral("mahal"), QStringLiteral("محل"), 20},
                          {QStringLiteral("tel"), QStringLiteral("تلفن"), 20}}),
    };
    return d;
}

} // namespace

class tst_field_kinds : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    QStringList& shown_ = talk_.shown;
    short& answer_ = talk_.answer;
    std::vector<QStringList> list_;   // what a list box offers now

    // One declared field on a page of its own.
    struct one_field {
        QWidget page;
        kit::declared_fields fields;
        explicit one_field(field_decl d) : fields({std::move(d)}) { fields.build(&page, 0); }
        kit::pick_box* pick() { return fields.box_as<kit::pick_box>(fields.decls().front().box); }
    };

    field_decl list_box()
    {
        return kit::list_field(QStringLiteral("mgroup"), QStringLiteral("گروه"), QStringLiteral("group_name"), 30,
                               [this] { return list_; });
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("hasab_hasab"), QStringLiteral("tables_status"),
                                     QStringLiteral("stock_stock"), QStringLiteral("file_person_tel"),
                                     QStringLiteral("carbar_control")});
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = invalid;
    }

    void init() { talk_.start(); }
    void cleanup() { talk_.stop(); }

    // The account box: the code typed or picked from the session's shared
    // list as it stands when it drops down, its name beside it.
    void account_box_names_its_code()
    {
        for (const char* t : {"hasab_hasab", "tables_status"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const auto add = [this](const QString& number, const QString& name) {
            conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (company, number, name, level_hasab, taf_ok) "
                                       "VALUES (1, ?, ?, 4, 1)"),
                        {number, name});
            update_tables_status(*conn_, QStringLiteral("hasab_moein"), 1);
        };
        add(QStringLiteral("1101"), u("صندوق"));
        field_decl d = kit::account_field(QStringLiteral("mmoein"), QStringLiteral("معين"), QStringLiteral("moein"), 10,
                                          lookup_list::hasab_moein,
                                          {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("taf_ok")})
                           .with_headings({QStringLiteral("معين"), QStringLiteral("نام حساب"), u("تفصيلي پذير")});
        d.more = [](const QStringList& row) { return row.value(2) == QLatin1String("1") ? u("بله") : u("خير"); };
        one_field f(std::move(d));
        auto* name = f.page.findChild<QLabel*>(QStringLiteral("mmoein_name"));
        QVERIFY(name);
        f.fields.show_row({{QStringLiteral("moein"), QStringLiteral("1101")}});
        QCOMPARE(name->text(), u("صندوق"));
        QCOMPARE(f.pick()->choices().front().more, u("بله"));
        QCOMPARE(f.fields.read_row().value(QStringLiteral("moein")).toString(), QStringLiteral("1101"));

        // Another station adds an account: the list offers it when it opens.
        add(QStringLiteral("1102"), u("بانك"));
        f.pick()->showPopup();
        f.pick()->hidePopup();
        QCOMPARE(int(f.pick()->choices().size()), 2);
        f.pick()->set_code(QStringLiteral("1102"));
        QCOMPARE(name->text(), u("بانك"));

        // A code the list does not hold is refused, with the login's text.
        f.pick()->lineEdit()->selectAll();
        test::type_text(f.pick()->lineEdit(), QStringLiteral("9999"));
        QVERIFY(!f.pick()->check_value());
        QCOMPARE(shown_, QStringList{naming_box(invalid, u("معين"))});
        const std::optional<kit::field_refusal> refused = f.fields.refused();
        QVERIFY(refused);
        QCOMPARE(refused->box, QStringLiteral("mmoein"));
        QCOMPARE(refused->message, naming_box(invalid, u("معين")));
        QVERIFY(name->text().isEmpty());
    }

    // An account box over a long register never reads it whole: a stored
    // code shows its name through one read, a typed code is taken or
    // refused as the whole list would, and a stored code gone from the
    // register stays as it is, nameless.
    void account_box_reads_no_whole_list()
    {
        for (const char* t : {"hasab_hasab", "tables_status"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const auto& [number, name] : {std::pair{"1101", "صندوق"}, std::pair{"1102", "بانك"}})
            conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (company, number, name, level_hasab, taf_ok) VALUES (1, ?, ?, 4, 1)"),
                        {QLatin1String(number), u(name)});
        update_tables_status(*conn_, QStringLiteral("hasab_moein"), 1);
        one_field f(kit::account_field(QStringLiteral("mmoein"), QStringLiteral("معين"), QStringLiteral("moein"), 10,
                                       lookup_list::hasab_moein));
        auto* name = f.page.findChild<QLabel*>(QStringLiteral("mmoein_name"));
        QVERIFY(name);
        f.fields.show_row({{QStringLiteral("moein"), QStringLiteral("1101")}});
        QCOMPARE(name->text(), u("صندوق"));
        QVERIFY(current_login().lookup);
        QVERIFY(!current_login().lookup->loaded(lookup_list::hasab_moein));

        struct typed { const char* text; bool taken; };
        for (const typed& t : {typed{"1102", true}, typed{"110", false}, typed{"بانک", false}, typed{"", true}}) {
            f.pick()->lineEdit()->clear();
            test::type_text(f.pick()->lineEdit(), u(t.text));
            QCOMPARE(f.pick()->check_value(), t.taken);
        }
        QVERIFY(!current_login().lookup->loaded(lookup_list::hasab_moein));

        conn_->exec(QStringLiteral("DELETE FROM hasab_hasab WHERE number = '1101'"));
        update_tables_status(*conn_, QStringLiteral("hasab_moein"), 1);
        f.fields.show_row({{QStringLiteral("moein"), QStringLiteral("1101")}});
        QVERIFY(name->text().isEmpty());
        QVERIFY(f.pick()->check_value());
        QCOMPARE(f.fields.read_row().value(QStringLiteral("moein")).toString(), QStringLiteral("1101"));
    }

    // The drop-down of stored values: shows the text, stores the code; a
    // stored code no item carries is kept as it is.
    void choice_box_stores_the_code_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("an item's code") << QVariant(2) << u("برآوردي") << QVariant(2);
        QTest::newRow("the first item") << QVariant(1) << u("واقعي") << QVariant(1);
        QTest::newRow("none stored") << QVariant() << QString() << QVariant();
        QTest::newRow("a code gone from the items") << QVariant(9) << QStringLiteral("9") << QVariant(9);
    }

    void choice_box_stores_the_code()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(QVariant, read);
        one_field f(kit::choice_field(QStringLiteral("mcalculate"), QStringLiteral("روش"), QStringLiteral("calculate"),
                                      {{1, u("واقعي")}, {2, u("برآوردي")}}));
        f.fields.show_row({{QStringLiteral("calculate"), stored}});
        auto* combo = f.fields.box_as<QComboBox>(QStringLiteral("mcalculate"));
        QCOMPARE(combo->currentText(), text);
        const QVariant back = f.fields.read_row().value(QStringLiteral("calculate"));
        QCOMPARE(back.isNull(), read.isNull());
        if (!read.isNull())
            QCOMPARE(back.toInt(), read.toInt());
        QVERIFY(!f.fields.changed());

        // Choosing another item stores its code and marks the fields changed.
        combo->setCurrentIndex(combo->findText(u("برآوردي")));
        QCOMPARE(f.fields.read_row().value(QStringLiteral("calculate")).toInt(), 2);
        QCOMPARE(f.fields.changed(), combo->currentText() != text);
    }

    // The one list box against what the four former pick lists of a base
    // list did. `former` says what that screen offered or refused; the row
    // says what the one box does. Steps: "untouched" saves the record as
    // shown, "typed" types the text anew, "picked" chooses it from the list
    // as it opens.
    void one_list_box_for_every_pick_list_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("offered");   // the list when the box is used
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("saved");
        const QStringList both{u("اداري"), u("مالي")};
        const QStringList left{u("اداري")};   // "مالي" has left the list
        // Centre classes and groups took a name the list held, typed or
        // picked, and refused any other; a stored name the list lost was
        // refused at the save.
        QTest::newRow("centre: a typed name of the list") << QString() << both << "typed" << u("مالي") << true << u("مالي");
        QTest::newRow("centre: a typed name not in it") << QString() << both << "typed" << u("فني") << false << u("فني");
        QTest::newRow("centre: a stored name the list lost, untouched (was refused)")
            << u("مالي") << left << "untouched" << QString() << true << u("مالي");
        QTest::newRow("centre: blank") << u("مالي") << both << "typed" << QString() << true << QString();
        // Item classes took only a picked row: a name of the list typed by
        // hand was refused; an empty list kept offering what it showed.
        QTest::newRow("item: a picked name") << QString() << both << "picked" << u("اداري") << true << u("اداري");
        QTest::newRow("item: a typed name of the list (was refused)")
            << QString() << both << "typed" << u("اداري") << true << u("اداري");
        QTest::newRow("item: a name typed with the other yeh takes the list's")
            << QString() << both << "typed" << u("مالی") << true << u("مالي");
        QTest::newRow("item: the list emptied offers nothing (kept the old rows)")
            << QString() << QStringList{} << "typed" << u("اداري") << false << u("اداري");
        // Persons refilled the list before checking and took a name it held;
        // a stored name the list lost was refused when the box was left.
        QTest::newRow("person: a name added since the box opened")
            << QString() << both << "typed" << u("مالي") << true << u("مالي");
        QTest::newRow("person: a stored name the list lost, typed anew")
            << u("مالي") << left << "typed" << u("مالي") << false << u("مالي");
        QTest::newRow("person: a stored name the list lost, untouched (was refused)")
            << u("مالي") << left << "untouched" << QString() << true << u("مالي");
        // Warehouse accounts kept the stored value and took a picked one,
        // but refused a code of the list typed by hand.
        QTest::newRow("warehouse: the stored value kept") << u("اداري") << both << "untouched" << QString() << true
                                                         << u("اداري");
        QTest::newRow("warehouse: a typed value of the list (was refused)")
            << u("اداري") << both << "typed" << u("مالي") << true << u("مالي");
        QTest::newRow("warehouse: a typed value not in it") << u("اداري") << both << "typed" << u("انبار") << false
                                                           << u("انبار");
    }

    void one_list_box_for_every_pick_list()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, offered);
        QFETCH(QString, step);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, saved);
        // The record was shown while the list held both names.
        list_ = {{u("اداري"), QStringLiteral("1")}, {u("مالي"), QStringLiteral("2")}};
        one_field f(list_box());
        f.fields.show_row({{QStringLiteral("group_name"), stored}});
        QCOMPARE(f.pick()->code(), stored);
        list_.clear();
        for (int i = 0; i < offered.size(); ++i)
            list_.push_back({offered[i], QString::number(i + 1)});
        if (step == QLatin1String("typed")) {
            f.pick()->lineEdit()->selectAll();
            f.pick()->lineEdit()->del();
            test::type_text(f.pick()->lineEdit(), text);
        } else if (step == QLatin1String("picked")) {
            f.pick()->showPopup();
            const int at = f.pick()->findText(text);
            QVERIFY(at >= 0);
            f.pick()->setCurrentIndex(at);
            emit f.pick()->activated(at);
            f.pick()->hidePopup();
        }
        // The save's check and the check on leaving the box agree.
        const std::optional<kit::field_refusal> refused = f.fields.refused();
        QCOMPARE(!refused, accepted);
        if (refused)
            QCOMPARE(refused->message, naming_box(invalid, u("گروه")));
        QCOMPARE(f.pick()->check_value(), accepted);
        QCOMPARE(shown_.isEmpty(), accepted);
        QCOMPARE(f.fields.read_row().value(QStringLiteral("group_name")).toString(), saved);
        QCOMPARE(f.fields.changed(), step != QLatin1String("untouched"));
    }

    // What the record showed stands as the program gave it: a run's
    // month-end key (Esfand 30 in every year) in a date box or a grid's
    // date cell. The same day typed over it is checked against the
    // calendar, the box and the cell alike.
    void shown_month_end_keys_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("typed_refusal");
        QTest::newRow("1403, leap") << "1403" << QString();
        QTest::newRow("1405, common") << "1405" << date_messages::day_range;
    }
    void shown_month_end_keys()
    {
        QFETCH(QString, year);
        QFETCH(QString, typed_refusal);
        kit::line_grid::column day{QStringLiteral("date"), u("تاريخ"), 10};
        day.date = true;
        QWidget page;
        kit::declared_fields fields({kit::date_field(QStringLiteral("mdate"), u("تاريخ"), QStringLiteral("date")),
                                     kit::lines_field(QStringLiteral("values_grid"), QString(), QStringLiteral("values"), {day})});
        fields.build(&page, 0);
        const QString key = year + QStringLiteral("/12/30");
        const QVariantMap shown{{QStringLiteral("date"), key},
                                {QStringLiteral("values"), QVariantList{QVariantMap{{QStringLiteral("date"), key}}}}};
        fields.show_row(shown);
        QVERIFY(!fields.refused());
        const auto refusal = [&fields] {
            const std::optional<kit::field_refusal> r = fields.refused();
            return r ? r->message : QString();
        };
        auto* box = fields.box_as<persian_date_edit>(QStringLiteral("mdate"));
        box->clear();
        box->setCursorPosition(0);
        QTest::keyClicks(box, year + QStringLiteral("1230"));
        QCOMPARE(box->date_text(), key);
        QCOMPARE(refusal(), typed_refusal);
        fields.show_row(shown);
        auto* grid = fields.box_as<kit::line_grid>(QStringLiteral("values_grid"));
        QVERIFY(grid->as_given(0, 0));
        // Typed over, whatever was typed last.
        grid->item(0, 0)->setText(year + QStringLiteral("/12/29"));
        grid->item(0, 0)->setText(key);
        QVERIFY(!grid->as_given(0, 0));
        QCOMPARE(refusal(), typed_refusal);
    }

    // The list is read each time it opens, and not before.
    void list_box_refills_as_it_opens()
    {
        int reads = 0;
        list_ = {{u("اداري"), QStringLiteral("1")}};
        field_decl d = list_box();
        d.rows = [this, &reads] {
            ++reads;
            return list_;
        };
        one_field f(std::move(d));
        QCOMPARE(reads, 0);
        f.pick()->showPopup();
        f.pick()->hidePopup();
        QCOMPARE(f.pick()->count(), 1);
        list_.push_back({u("مالي"), QStringLiteral("2")});
        f.pick()->showPopup();
        f.pick()->hidePopup();
        QCOMPARE(reads, 2);
        QCOMPARE(f.pick()->count(), 2);
        QCOMPARE(f.pick()->itemText(1), u("مالي"));
    }

    // A grid column looked up from another column's list: shown beside the
    // stored code (blank for a code the list lacks), filled by a choice,
    // and never read back into the line.
    void lines_show_a_looked_up_column()
    {
        list_ = {{QStringLiteral("101"), u("پيچ")}, {QStringLiteral("102"), u("مهره")}};
        using column = kit::line_grid::column;
        const auto rows = [this] { return list_; };
        const QStringList captions{u("كد"), u("نام")};
        one_field f(kit::lines_field(
            QStringLiteral("goods_grid"), QString(), QStringLiteral("goods"),
            {column{QStringLiteral("part"), captions[0], 20, {}, false, kit::line_grid::pick_list{captions, 0, rows, {{1, 1}}}},
             column{QStringLiteral("part_name"), captions[1], 40, {}, false,
                    kit::line_grid::pick_list{captions, 1, rows, {{0, 0}}}, true},
             column{QStringLiteral("fee"), u("في"), 12}}));
        auto* grid = f.fields.box_as<kit::line_grid>(QStringLiteral("goods_grid"));
        const QVariantList stored{QVariantMap{{QStringLiteral("part"), QStringLiteral("102")}, {QStringLiteral("fee"), 5}},
                                  QVariantMap{{QStringLiteral("part"), QStringLiteral("999")}, {QStringLiteral("fee"), 6}}};
        f.fields.show_row({{QStringLiteral("goods"), stored}});
        QCOMPARE(grid->cell(0, 1), u("مهره"));
        QCOMPARE(grid->cell(1, 1), QString());
        QVERIFY(!f.fields.changed());
        QVERIFY(grid->enter_text(1, 1, u("پيچ")));
        QCOMPARE(grid->cell(1, 0), QStringLiteral("101"));
        const QVariantList back = f.fields.read_row().value(QStringLiteral("goods")).toList();
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1].toMap(), (QVariantMap{{QStringLiteral("part"), QStringLiteral("101")}, {QStringLiteral("fee"), QStringLiteral("6")}}));
    }

    // A record screen over a register with child lines: the lines fill the
    // grid, are typed there and travel with the record to the store.
    void lines_travel_with_the_record()
    {
        for (const char* t : {"stock_stock", "file_person_tel", "carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        record::record_screen screen(warehouse_screen(), kit::screen_access{true});
        screen.show();
        auto* grid = screen.field_as<kit::line_grid>(QStringLiteral("phones_grid"));
        QVERIFY(grid);
        screen.append();
        screen.field_as<QLineEdit>(QStringLiteral("Mserial"))->setText(QStringLiteral("01"));
        screen.field_as<QLineEdit>(QStringLiteral("Mname"))->setText(u("مركزي"));
        grid->item(0, 0)->setText(u("دفتر"));
        grid->item(0, 1)->setText(QStringLiteral("111"));
        grid->item(1, 1)->setText(QStringLiteral("222"));
        QVERIFY(screen.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 1 AND serial = '01'"))
                     .toInt(),
                 2);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tel FROM file_person_tel WHERE radif = 2")).toString().trimmed(),
                 QStringLiteral("222"));

        // Shown again: the grid holds the stored lines; changing a cell is
        // unsaved input, and the save replaces the lines.
        record::record_screen again(warehouse_screen(), kit::screen_access{true});
        again.show();
        auto* shown = again.field_as<kit::line_grid>(QStringLiteral("phones_grid"));
        QCOMPARE(int(shown->lines().size()), 2);
        QCOMPARE(shown->cell(0, 0), u("دفتر"));
        QCOMPARE(shown->cell(1, 1), QStringLiteral("222"));
        QVERIFY(!again.has_unsaved_input());
        shown->item(1, 1)->setText(QStringLiteral("333"));
        QVERIFY(again.has_unsaved_input());
        QVERIFY(again.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tel FROM file_person_tel WHERE radif = 2")).toString().trimmed(),
                 QStringLiteral("333"));
        QVERIFY(!again.has_unsaved_input());
    }
};

KAVON_DB_TEST_MAIN(tst_field_kinds)
#include "tst_field_kinds.moc"
