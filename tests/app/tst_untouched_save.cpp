// Every record screen the program registers keeps what it shows: each
// column a declared box stands for holds the widest value its type takes
// (every digit of a whole number, a text as wide as its column), the screen
// opens the record, it is saved untouched, and the row reads back as it was
// read before. The screens are found among the registered forms, the boxes
// and values from their declarations and the year database's; a few
// records that cannot stand alone in an empty year are named with why. The
// faults first met are held at their screens as well: a contract's amount,
// a person's credit limit, a letter whose party no longer stands.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <limits>
#include <memory>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/subsystem_forms.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/record/record_machine.h"
#include "kit/record/record_screen.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::field_kind;

namespace {

// A text of `width` digits: every box kind takes digits, and no trimming
// or spelling rule changes them.
QString digits(int width)
{
    QString out;
    for (int i = 0; i < width; ++i)
        out += QChar(u'1' + i % 9);
    return out;
}

// The widest value a column holds.
QVariant widest_of(const column_def& c)
{
    using base = column_type::base;
    if (c.date)
        return QStringLiteral("1403/12/29");
    switch (c.type.kind) {
    case base::bit: return 1;
    case base::tinyint: return 255;
    case base::smallint: return qint64(std::numeric_limits<qint16>::max());
    case base::int_: return qint64(std::numeric_limits<qint32>::max());
    case base::bigint: return qint64(std::numeric_limits<qint64>::max());
    case base::money: return QStringLiteral("922337203685477");
    case base::numeric: {
        const int whole = std::max(c.type.width - c.type.scale, 1);
        return c.type.scale > 0 ? QString(whole, u'9') + u'.' + QString(c.type.scale, u'9') : QString(whole, u'9');
    }
    case base::real:
    case base::float_: return 1.5;
    case base::datetime: return QStringLiteral("2026-03-20 12:00:00");
    case base::image: return QByteArray("1");
    default: return digits(c.type.width > 0 ? c.type.width : 2000);
    }
}

// The widest value the box of `f` takes for its column `c`: a box of a few
// stored values (a tick, an option, a fixed drop-down) takes its widest.
QVariant widest_for(const kit::field_decl& f, const column_def& c, QWidget* box)
{
    switch (f.kind) {
    case field_kind::date: return QStringLiteral("1403/12/29");
    case field_kind::check: return 1;
    case field_kind::option: return std::max(int(f.choices.size()) - 1, 0);
    case field_kind::checks: return int(f.choices.size());
    case field_kind::combo: {
        auto* combo = qobject_cast<QComboBox*>(box);
        if (!combo || combo->isEditable())
            break;
        QVariant wide;
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant v = combo->itemData(i).isValid() ? combo->itemData(i) : QVariant(combo->itemText(i));
            if (v.toString().size() > wide.toString().size())
                wide = v;
        }
        return wide;
    }
    default: break;
    }
    return widest_of(c);
}

// A value a column must hold that no box stands for.
QVariant filler_of(const column_def& c)
{
    if (c.date)
        return QStringLiteral("1403/01/01");
    if (c.type.is_text())
        return QString();
    return 0;
}

// A letter register's screen (incoming, outgoing, internal).
bool is_letter(const QString& form)
{
    return form.contains(QLatin1String("nameh_"));
}

// What a register's own rules ask of a record beyond the widths of its
// columns, by screen: its kind of letter, a code as wide as the company's
// setting, a title or factor within the register's bound, a method of its
// list, no ledger account (one needs a chart to stand in).
QMap<QString, QVariant> register_asks(const QString& form)
{
    const QString f = form.toLower();
    QMap<QString, QVariant> out;
    if (is_letter(f))
        out.insert(QStringLiteral("no_sanad"), f.endsWith(QLatin1String("_in"))    ? 1
                                               : f.endsWith(QLatin1String("_out")) ? 2
                                                                                   : 3);
    // A sender's own register lists only what the user sent; the archive
    // and the drafted letters are kinds of letter rows.
    for (const char* own : {"kavon_auto_car", "kavon_auto_payam"})
        if (f == QLatin1String(own))
            out.insert(QStringLiteral("faras"), current_login().current_user_name);
    if (f == QLatin1String("kavon_auto_baygan"))
        out.insert(QStringLiteral("no_sanad"), 4);
    if (f == QLatin1String("kavon_auto_nameh"))
        out.insert(QStringLiteral("no_sanad"), 5);
    // An item's value-added percent is shown as a whole percent, its
    // standard price figured as a double (fifteen digits hold exactly).
    if (f == QLatin1String("stock_part")) {
        out.insert(QStringLiteral("arzesh_number"), 99);
        out.insert(QStringLiteral("standard"), QStringLiteral("999999999999.99"));
    }
    if (f == QLatin1String("file_real") || f == QLatin1String("file_unreal"))
        out.insert(QStringLiteral("serial"), QStringLiteral("00001"));
    if (f == QLatin1String("file_real"))
        out.insert(QStringLiteral("laghab"), digits(10));
    if (f == QLatin1String("stock_part")) {
        out.insert(QStringLiteral("zarib1"), QStringLiteral("99999.99"));
        out.insert(QStringLiteral("zarib2"), QStringLiteral("99999.99"));
    }
    if (f == QLatin1String("stock_stock")) {
        out.insert(QStringLiteral("calculate"), QStringLiteral("FIFO"));
        out.insert(QStringLiteral("calculate_sec"), QString());
    }
    // A collection is stored with its members, one row each.
    if (f.endsWith(QLatin1String("_collection")))
        for (const char* member : {"person", "gharar", "center", "projeh"})
            out.insert(QLatin1String(member), QStringLiteral("1"));
    if (f == QLatin1String("center") || f == QLatin1String("projeh"))
        for (const char* ledger : {"moein1", "moein2"})
            out.insert(QLatin1String(ledger), QString());
    // An asset card names an asset account and an item of its lists.
    if (f == QLatin1String("amval_cart")) {
        out.insert(QStringLiteral("moein"), QStringLiteral("1"));
        out.insert(QStringLiteral("part"), QStringLiteral("1"));
    }
    return out;
}

// The columns a register's save writes by its own rule whatever was shown:
// a letter's saver is the user saving it and its approver none, an
// outgoing letter's number follows its register number.
QStringList written_by_rule(const QString& form)
{
    const QString f = form.toLower();
    QStringList out;
    if (is_letter(f))
        out << QStringLiteral("person_save") << QStringLiteral("person_ok");
    if (is_letter(f) && f.endsWith(QLatin1String("_out")))
        out << QStringLiteral("nameh_num");
    // A request's answer box shows the answer of its current referral line;
    // an item's hidden second name is emptied by every save.
    if (f == QLatin1String("kavon_auto_car"))
        out << QStringLiteral("pasokh");
    if (f == QLatin1String("stock_part"))
        out << QStringLiteral("name1");
    return out;
}

// The rows of other registers a record refers to, by screen: a collection's
// member, an asset card's account and item, a production record's asset card (found
// by its plate, depreciated by production).
std::vector<std::pair<QString, QMap<QString, QVariant>>> referred_rows(const QString& form)
{
    const QString f = form.toLower();
    // A collection's member, stored in its own register.
    const std::pair<QString, QMap<QString, QVariant>> person{
        QStringLiteral("file_person"),
        {{QStringLiteral("serial"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("1")},
         {QStringLiteral("no_person"), 1}}};
    if (f == QLatin1String("file_collection"))
        return {person};
    // A contract is listed once it is final, with its party.
    if (f == QLatin1String("gharar_collection"))
        return {person,
                {QStringLiteral("gharar_sanad"),
                 {{QStringLiteral("serial"), 1}, {QStringLiteral("number"), QStringLiteral("1")},
                  {QStringLiteral("final"), QStringLiteral("1")}, {QStringLiteral("person"), QStringLiteral("1")}}}};
    if (f == QLatin1String("center_collection"))
        return {{QStringLiteral("center"), {{QStringLiteral("center_code"), QStringLiteral("1")},
                                            {QStringLiteral("center_name"), QStringLiteral("1")}}}};
    if (f == QLatin1String("projeh_collection"))
        return {{QStringLiteral("projeh"), {{QStringLiteral("projeh_code"), QStringLiteral("1")},
                                            {QStringLiteral("projeh_name"), QStringLiteral("1")}}}};
    if (f == QLatin1String("amval_cart"))
        return {{QStringLiteral("amval_moein"), {{QStringLiteral("number"), QStringLiteral("1")},
                                                 {QStringLiteral("name"), QStringLiteral("1")}}},
                {QStringLiteral("stock_part"), {{QStringLiteral("number"), QStringLiteral("1")},
                                                {QStringLiteral("name"), QStringLiteral("1")},
                                                {QStringLiteral("active"), 1},
                                                {QStringLiteral("active_amval"), 1}}}};
    if (f == QLatin1String("amval_machine"))
        return {{QStringLiteral("amval_sanad"),
                 {{QStringLiteral("label"), digits(20)},
                  {QStringLiteral("label_name"), QStringLiteral("1")},
                  {QStringLiteral("ravash"), QStringLiteral("توليد")}}}};
    return {};
}

// Screens whose record cannot stand alone in an empty year or with the
// widest value of every column: a user is saved with the rights chosen; an
// asset card copies its rate into its value rows, whose column is narrower.
QString left_out(const QString& form)
{
    static const QMap<QString, QString> reasons{
        {QStringLiteral("amval_cart"), QStringLiteral("its rate goes into the value rows' narrower column")},
        {QStringLiteral("carbar"), QStringLiteral("needs the user's chosen rights")},
    };
    return reasons.value(form.toLower());
}

QString as_text(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// The table a screen stands on.
QString table_of(const record::record_screen_declaration& d)
{
    return d.table.isEmpty() && d.reg ? d.reg->table : d.table;
}

} // namespace

class tst_untouched_save : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;

    // Every rights key and flag held, with the screen's own keys.
    void grant_all(const record::record_screen_declaration& d)
    {
        rights_result granted;
        for (const QString& key : grantable_right_keys())
            granted.held.insert(key.toUpper());
        for (const QString& key : {d.right_key, d.delete_right_key})
            if (!key.isEmpty())
                granted.held.insert(key.toUpper());
        for (const QString& flag : right_flags::names())
            if (bool* on = granted.flags.find(flag))
                *on = true;
        current_rights().set(granted);
    }

    static QWidget* made(const QString& form) { return form_registry::instance().create(form); }

    // A record screen opened on one stored record: the widest value in
    // every box's column (`given` instead where it names the column), the
    // key and the company, something in every column that needs it.
    struct seeded {
        std::unique_ptr<QWidget> widget;
        record::record_screen* screen = nullptr;
        QString table;
        QStringList compared;   // the boxes' columns
        std::vector<QVariantList> before;
        QString fault;
    };

    seeded seed(const QString& form, const QMap<QString, QVariant>& given)
    {
        seeded s;
        s.widget.reset(made(form));
        auto* screen = qobject_cast<record::record_screen*>(s.widget.get());
        if (!screen) {
            s.fault = form + QStringLiteral(" is no record screen");
            return s;
        }
        const record::record_screen_declaration& d = screen->declaration();
        grant_all(d);
        const table_def* table = schema::year().find(table_of(d));
        if (!table) {
            s.fault = QStringLiteral("no table ") + table_of(d);
            return s;
        }
        s.table = table->name;
        conn_->exec(QStringLiteral("DELETE FROM %1").arg(table->name));
        if (d.reg)
            for (const store::child_decl& c : d.reg->children)
                conn_->exec(QStringLiteral("DELETE FROM %1").arg(c.table));
        QMap<QString, QVariant> row;
        const QStringList keys = d.reg ? d.reg->key_columns : QStringList{d.key_column};
        for (const kit::field_decl& f : d.fields) {
            const column_def* c = f.column.isEmpty() ? nullptr : table->column(f.column);
            if (!c || f.kind == field_kind::lines || f.kind == field_kind::code || keys.contains(f.column, Qt::CaseInsensitive))
                continue;
            row.insert(c->name, widest_for(f, *c, screen->field(f.box)));
            s.compared << c->name;
        }
        for (const QString& k : keys)
            if (const column_def* c = table->column(k))
                row.insert(c->name, c->type.is_text() ? QVariant(QStringLiteral("1")) : QVariant(1));
        if (d.reg) {
            if (!d.reg->company_column.isEmpty())
                row.insert(d.reg->company_column, 1);
            for (const auto& [column, value] : d.reg->scope)
                row.insert(column, value);
        } else if (table->column(QStringLiteral("company"))) {
            row.insert(QStringLiteral("company"), 1);
        }
        QMap<QString, QVariant> asked = register_asks(form);
        for (auto it = given.begin(); it != given.end(); ++it)
            asked.insert(it.key(), it.value());
        for (auto it = asked.begin(); it != asked.end(); ++it) {
            if (!table->column(it.key()))
                continue;
            row.insert(it.key(), it.value());
            if (!s.compared.contains(it.key()))
                s.compared << it.key();
        }
        insert(*table, row);
        for (const auto& [other, given_row] : referred_rows(form)) {
            const table_def* t = schema::year().find(other);
            QMap<QString, QVariant> r = given_row;
            if (t->column(QStringLiteral("company")))
                r.insert(QStringLiteral("company"), 1);
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(other));
            insert(*t, r);
        }
        for (const QString& c : written_by_rule(form))
            s.compared.removeAll(c);
        s.before = conn_->rows(read_sql(s));
        // Made again over the stored record (a screen reads its register as
        // it is made) and shown as a window of its own, modal screens too:
        // the opening load runs as it is first shown.
        s.widget.reset(made(form));
        screen = qobject_cast<record::record_screen*>(s.widget.get());
        screen->show();
        QCoreApplication::processEvents();
        if (!screen->machine().loaded_key().isValid()) {
            s.fault = QStringLiteral("nothing shown: ") + dialogues_.shown.join(u'|');
            return s;
        }
        s.screen = screen;
        return s;
    }

    // Inserts `given`, something in every column that needs a value.
    void insert(const table_def& table, const QMap<QString, QVariant>& given)
    {
        QMap<QString, QVariant> row = given;
        for (const column_def& c : table.columns)
            if (!row.contains(c.name) && c.not_null && !c.has_default)
                row.insert(c.name, filler_of(c));
        QStringList marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            marks << QStringLiteral("?");
            values << it.value();
        }
        conn_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table.name, QStringList(row.keys()).join(u','), marks.join(u',')),
                    values);
    }

    static QString read_sql(const seeded& s)
    {
        return QStringLiteral("SELECT %1 FROM %2").arg(s.compared.join(u','), s.table);
    }

    // Saves the record as shown and finds every box's column as it was.
    void save_untouched(seeded& s)
    {
        QCOMPARE(s.before.size(), size_t(1));
        dialogues_.clear();
        // A question the save asks (a register number quoted elsewhere) is
        // agreed to: the record is saved as shown.
        dialogues_.answer = 1;
        const bool saved = s.screen->save();
        dialogues_.answer = 0;
        QVERIFY2(saved, qPrintable(dialogues_.shown.join(u'|')));
        const std::vector<QVariantList> after = conn_->rows(read_sql(s));
        QCOMPARE(after.size(), size_t(1));
        QStringList changed;
        for (int i = 0; i < s.compared.size(); ++i)
            if (as_text(s.before[0].value(i)) != as_text(after[0].value(i)))
                changed << QStringLiteral("%1: %2 -> %3").arg(s.compared[i], as_text(s.before[0].value(i)),
                                                               as_text(after[0].value(i)));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList tables;
        for (const table_def& t : schema::year().tables())
            tables << t.name;
        test::create_tables(*conn_, tables);
        data_root::set(test::temp_data_root());
        current_login() = test::admin_session(conn_, 1, 1);
        current_login().grid_layout_folder = data_root::path();
        register_subsystem_forms();
        // Some screens ask or tell as they are made.
        dialogues_.start();
        dialogues_.answer = 0;
    }

    void init() { dialogues_.clear(); }
    void cleanupTestCase() { dialogues_.stop(); }

    void untouched_save_data()
    {
        QTest::addColumn<QString>("form");
        QStringList names = form_registry::instance().names();
        names.sort(Qt::CaseInsensitive);
        int screens = 0, boxes = 0;
        for (const QString& name : names) {
            std::unique_ptr<QWidget> w(made(name));
            auto* screen = qobject_cast<record::record_screen*>(w.get());
            if (!screen)
                continue;
            ++screens;
            for (const kit::field_decl& f : screen->declaration().fields)
                boxes += f.column.isEmpty() || f.kind == field_kind::lines ? 0 : 1;
            QTest::newRow(qPrintable(name)) << name;
        }
        qInfo("%d record screens, %d stored boxes", screens, boxes);
        QVERIFY(screens > 20);
    }

    void untouched_save()
    {
        QFETCH(QString, form);
        if (const QString why = left_out(form); !why.isEmpty())
            QSKIP(qPrintable(why));
        seeded s = seed(form, {});
        QVERIFY2(s.screen, qPrintable(s.fault));
        save_untouched(s);
    }

    // The faults found first, each at its screen: a contract's amount of
    // fifteen digits in its twelve-digit box (the schedule given a line
    // before the save), a person's credit limit of fifteen nines, a
    // letter whose outside party no longer stands (its code kept, its box
    // showing no name), the centre of a letter the same.
    void stored_value_kept_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::newRow("contract amount") << "gharar_sanad" << "money" << QVariant(qint64(123456789012345)) << "mmoney"
                                         << "123,456,789,012,345";
        QTest::newRow("credit limit") << "FILE_real" << "atabar" << QVariant(qint64(999999999999999)) << "matabar"
                                      << "999,999,999,999,999";
        QTest::newRow("legal credit limit") << "FILE_unreal" << "atabar" << QVariant(qint64(999999999999999))
                                            << "matabar" << "999,999,999,999,999";
        QTest::newRow("incoming letter's sender gone") << "kavon_auto_nameh_in" << "faras" << QVariant("77")
                                                       << "faras_list" << "";
        QTest::newRow("outgoing letter's recipient gone") << "kavon_auto_nameh_out" << "gir" << QVariant("77")
                                                          << "gir_list" << "";
        QTest::newRow("secretariat letter's sender gone") << "kavon_nameh_in" << "faras" << QVariant("77")
                                                          << "faras_list" << "";
        QTest::newRow("letter's centre gone") << "kavon_auto_nameh_in" << "center" << QVariant("99") << "center_list"
                                              << "";
    }

    void stored_value_kept()
    {
        QFETCH(QString, form);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        seeded s = seed(form, {{column, stored}});
        QVERIFY2(s.screen, qPrintable(s.fault));
        QWidget* shown_in = s.screen->field(box);
        QVERIFY(shown_in);
        if (auto* line = qobject_cast<QLineEdit*>(shown_in))
            QCOMPARE(line->text(), shown);
        else if (auto* combo = qobject_cast<QComboBox*>(shown_in))
            QCOMPARE(combo->currentText(), shown);
        if (auto* schedule = s.screen->field_as<kit::line_grid>(QStringLiteral("SSDBGrid2"));
            schedule && schedule->column_of(QStringLiteral("money")) >= 0) {
            // A line typed into the contract's schedule: the record is
            // typed into, the amount is not.
            schedule->set_cell(0, schedule->column_of(QStringLiteral("date")), QStringLiteral("1403/01/01"));
            schedule->set_cell(0, schedule->column_of(QStringLiteral("money")), QStringLiteral("5"));
            schedule->set_changed(true);
            QVERIFY(s.screen->has_unsaved_input());
        }
        save_untouched(s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(as_text(conn_->scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, s.table))), stored.toString());
    }
};

KAVON_DB_TEST_MAIN(tst_untouched_save)
#include "tst_untouched_save.moc"
