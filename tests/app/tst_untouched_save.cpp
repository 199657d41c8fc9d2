// Every record screen the program registers keeps what it shows: each
// column a declared box stands for, and each column of a line in its line
// grids and side tables, holds the widest value its type takes at either
// end of its range (every digit of a whole number, every whole and
// fraction digit of a decimal, its most negative, a text as wide as its
// column), the screen opens the record, it is saved untouched, and the
// rows read back as they were read before. The screens are found among the
// registered forms, the boxes, grids and side tables from their
// declarations and the year database's; a few records that cannot stand
// alone in an empty year are named with why. The faults first met are held
// at their screens as well: a contract's amount, a person's credit limit at
// either end, a letter whose party no longer stands, a film supplement's
// decimals, an item's tax rate and standard price; and a figure typed that
// its box cannot hold is refused naming the box.
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>
#include <limits>
#include <memory>

#include "access/right_keys.h"
#include "access/rights_catalogue.h"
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
#include "kit/view/number_cells.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/app/every_screen.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::field_kind;

namespace {

// A text of `width` digits: every box kind takes digits, and no trimming
// or spelling rule changes them.
QString untouched_digits(int width)
{
    QString out;
    for (int i = 0; i < width; ++i)
        out += QChar(u'1' + i % 9);
    return out;
}

// Which end of its column's range a value stands at: the largest, or the
// smallest (the most negative a number takes; a text is as wide at both).
enum class untouched_end { high, low };

// The widest value a column holds at `end`: every digit of a whole number,
// every whole and fraction digit of a decimal.
QVariant untouched_widest_of(const column_def& c, untouched_end end = untouched_end::high)
{
    using base = column_type::base;
    const bool low = end == untouched_end::low;
    if (c.date || c.period_key)
        return QStringLiteral("1403/12/29");
    switch (c.type.kind) {
    case base::bit: return low ? 0 : 1;
    case base::tinyint: return low ? 0 : 255;
    case base::smallint: return qint64(low ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint16>::max());
    case base::int_: return qint64(low ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max());
    case base::bigint: return qint64(low ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    case base::money: return low ? QStringLiteral("-922337203685477") : QStringLiteral("922337203685477");
    case base::numeric: {
        // A decimal is read as a real of fifteen digits on both engines
        // (SQLite also keeps it so): a wider one is taken with every
        // fraction digit and as many whole ones as fit.
        const int held = std::min(c.type.width, 15);
        const int whole = std::max(held - c.type.scale, 1);
        const QString nines = c.type.scale > 0 ? QString(whole, u'9') + u'.' + QString(c.type.scale, u'9')
                                               : QString(whole, u'9');
        return low ? u'-' + nines : nines;
    }
    case base::real:
    case base::float_: return low ? -1.5 : 1.5;
    case base::datetime: return QStringLiteral("2026-03-20 12:00:00");
    case base::image: return QByteArray("1");
    default: return untouched_digits(c.type.width > 0 ? c.type.width : 2000);
    }
}

// The widest value the box of `f` takes for its column `c`: a box of a few
// stored values (a tick, an option, a fixed drop-down) takes its widest.
QVariant untouched_widest_for(const kit::field_decl& f, const column_def& c, QWidget* box, untouched_end end)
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
    return untouched_widest_of(c, end);
}

// A value a column must hold that no box stands for.
QVariant untouched_filler_of(const column_def& c)
{
    if (c.date || c.period_key)
        return QStringLiteral("1403/01/01");
    if (c.type.is_text())
        return QString();
    return 0;
}

// A letter register's screen (incoming, outgoing, internal).
bool untouched_is_letter(const QString& form)
{
    return form.contains(QLatin1String("nameh_"));
}

// What a register's own rules ask of a record beyond the widths of its
// columns, by screen: its kind of letter, a code as wide as the company's
// setting, a title or factor within the register's bound, a method of its
// list, no ledger account (one needs a chart to stand in).
QMap<QString, QVariant> untouched_register_asks(const QString& form)
{
    const QString f = form.toLower();
    QMap<QString, QVariant> out;
    if (untouched_is_letter(f))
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
    if (f == QLatin1String("file_real") || f == QLatin1String("file_unreal"))
        out.insert(QStringLiteral("serial"), QStringLiteral("00001"));
    if (f == QLatin1String("file_real"))
        out.insert(QStringLiteral("laghab"), untouched_digits(10));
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
    // A user holds a right of the catalogue, one row each.
    if (f == QLatin1String("carbar"))
        for (const right_grid& g : rights_catalogue::get().menu_grids())
            for (const right_row& r : g.rows)
                if (!out.contains(QStringLiteral("menu_ability")) && !r.caption.trimmed().isEmpty() && !r.key.trimmed().isEmpty()) {
                    out.insert(QStringLiteral("name_ability"), r.caption.trimmed());
                    out.insert(QStringLiteral("menu_ability"), r.key.trimmed());
                }
    // An asset card names an asset account and an item of its lists.
    // Its useful life goes into its value rows' whole-number column.
    if (f == QLatin1String("amval_cart")) {
        out.insert(QStringLiteral("moein"), QStringLiteral("1"));
        out.insert(QStringLiteral("part"), QStringLiteral("1"));
        out.insert(QStringLiteral("mofid"), qint64(std::numeric_limits<qint32>::max()));
    }
    return out;
}

// The columns a register's save writes by its own rule whatever was shown:
// a letter's saver is the user saving it and its approver none, an
// outgoing letter's number follows its register number.
QStringList untouched_written_by_rule(const QString& form)
{
    const QString f = form.toLower();
    QStringList out;
    if (untouched_is_letter(f))
        out << QStringLiteral("person_save") << QStringLiteral("person_ok");
    if (untouched_is_letter(f) && f.endsWith(QLatin1String("_out")))
        out << QStringLiteral("nameh_num");
    // A request's answer box shows the answer of its current referral line;
    // an item's hidden second name is emptied by every save.
    if (f == QLatin1String("kavon_auto_car"))
        out << QStringLiteral("pasokh");
    if (f == QLatin1String("stock_part"))
        out << QStringLiteral("name1");
    return out;
}

// The line columns ("table.column") a register's save writes by its own
// rule whatever was shown.
QStringList untouched_lines_written_by_rule(const QString& form)
{
    // A staff line keeps no phone of its own.
    const QString f = form.toLower();
    if (f == QLatin1String("file_unreal"))
        return {QStringLiteral("file_person_member.tel")};
    // An asset card's value rows take the card's account, method, life and
    // rate (compared on the card).
    if (f == QLatin1String("amval_cart"))
        return {QStringLiteral("amval_asset.moein"), QStringLiteral("amval_asset.ravash"), QStringLiteral("amval_asset.mofid"),
                QStringLiteral("amval_asset.zarib")};
    return {};
}

// What a register's rules ask of a line beyond its columns' widths
// ("table.column" -> value), by screen and end.
QMap<QString, QVariant> untouched_line_asks(const QString& form, untouched_end end)
{
    const QString f = form.toLower();
    QMap<QString, QVariant> out;
    // A person's phones and staff keep their places in the grid from 0.
    if (f == QLatin1String("file_real") || f == QLatin1String("file_unreal")) {
        out.insert(QStringLiteral("file_person_tel.radif"), 0);
        out.insert(QStringLiteral("file_person_member.radif"), 0);
    }
    // An asset card's value rows keep their places in the grid from 0; a
    // value added below 0 to a cost at its low end would leave the
    // depreciation at its low end beyond the cost.
    if (f == QLatin1String("amval_cart")) {
        out.insert(QStringLiteral("amval_asset.radif"), 0);
        if (end == untouched_end::low)
            out.insert(QStringLiteral("amval_asset.add_asset"), 0);
    }
    return out;
}

// The rows of other registers a record refers to, by screen: a collection's
// member, an asset card's account and item, a production record's asset card (found
// by its plate, depreciated by production).
std::vector<std::pair<QString, QMap<QString, QVariant>>> untouched_referred_rows(const QString& form)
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
    // A contract's goods line names an item of the company.
    if (f == QLatin1String("gharar_sanad"))
        return {{QStringLiteral("stock_part"), {{QStringLiteral("number"), untouched_digits(20)}, {QStringLiteral("name"), QStringLiteral("1")}}}};
    if (f == QLatin1String("amval_cart"))
        return {{QStringLiteral("amval_moein"), {{QStringLiteral("number"), QStringLiteral("1")},
                                                 {QStringLiteral("name"), QStringLiteral("1")}}},
                {QStringLiteral("stock_part"), {{QStringLiteral("number"), QStringLiteral("1")},
                                                {QStringLiteral("name"), QStringLiteral("1")},
                                                {QStringLiteral("active"), 1},
                                                {QStringLiteral("active_amval"), 1}}},
                // The places its placement line names, the card standing
                // where the last one puts it.
                {QStringLiteral("center"), {{QStringLiteral("center_code"), untouched_digits(5)}, {QStringLiteral("center_name"), QStringLiteral("1")}}},
                {QStringLiteral("projeh"), {{QStringLiteral("projeh_code"), untouched_digits(5)}, {QStringLiteral("projeh_name"), QStringLiteral("1")}}},
                {QStringLiteral("stock_stock"), {{QStringLiteral("serial"), untouched_digits(5)}, {QStringLiteral("name"), QStringLiteral("1")}}}};
    if (f == QLatin1String("amval_machine"))
        return {{QStringLiteral("amval_sanad"),
                 {{QStringLiteral("label"), untouched_digits(20)},
                  {QStringLiteral("label_name"), QStringLiteral("1")},
                  {QStringLiteral("ravash"), QStringLiteral("توليد")}}}};
    return {};
}

// Screens whose record cannot stand alone in an empty year, by why: the
// user screen opens on the session's own user, whose history makes its
// save ask whether to keep the stored name, and goes no further as the
// sweep answers.
QString untouched_left_out(const QString& form)
{
    static const QMap<QString, QString> reasons{
        {QStringLiteral("carbar"), QStringLiteral("opens on the session's own user, whose history makes the save ask to keep its name")},
    };
    return reasons.value(form.toLower());
}

QString untouched_as_text(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// A stored number as plain text, the zeros after its last decimal left out
// (an engine may give a decimal with its scale's zeros).
QString untouched_number(const QVariant& v) { return v.isNull() ? untouched_as_text(v) : kit::exact_text(v); }

// The grids a screen declares, by the name their lines travel under.
QMap<QString, const kit::field_decl*> untouched_grids(const record::record_screen_declaration& d)
{
    QMap<QString, const kit::field_decl*> out;
    for (const kit::field_decl& f : d.fields)
        if (f.kind == field_kind::lines && !f.column.isEmpty())
            out.insert(f.column.toLower(), &f);
    return out;
}

// The lines a register keeps in tables of their own (line grids and side
// tables): not those repeating the record in its own table.
std::vector<const store::child_decl*> untouched_children(const record::record_screen_declaration& d,
                                                         const QString& own_table)
{
    std::vector<const store::child_decl*> out;
    if (d.reg)
        for (const store::child_decl& c : d.reg->children)
            if (c.repeated.isEmpty() && c.table.compare(own_table, Qt::CaseInsensitive) != 0
                && schema::year().find(c.table))
                out.push_back(&c);
    return out;
}

// The columns of a line the sweep fills and compares: those the register
// owns beside the link to the record and the line's fixed equalities.
QStringList untouched_line_columns(const store::child_decl& c, const table_def& t)
{
    QStringList out;
    for (const QString& column : c.columns) {
        const bool fixed = c.link.contains(column, Qt::CaseInsensitive)
                           || std::any_of(c.scope.begin(), c.scope.end(), [&](const auto& s) {
                                  return s.first.compare(column, Qt::CaseInsensitive) == 0;
                              });
        if (!fixed && t.column(column) && column.compare(QStringLiteral("company"), Qt::CaseInsensitive) != 0)
            out << t.column(column)->name;
    }
    return out;
}

// The table a screen stands on.
QString untouched_table_of(const record::record_screen_declaration& d)
{
    return d.table.isEmpty() && d.reg ? d.reg->table : d.table;
}

} // namespace

class tst_untouched_save : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;

    static QWidget* made(const QString& form) { return form_registry::instance().create(form); }

    // A record screen opened on one stored record: the widest value in
    // every box's column (`given` instead where it names the column), the
    // key and the company, something in every column that needs it.
    // A line of a grid or side table stored with the record.
    struct seeded_lines {
        QString table;
        QStringList compared;
        std::vector<QVariantList> before;
    };
    struct seeded {
        std::unique_ptr<QWidget> widget;
        record::record_screen* screen = nullptr;
        QString table;
        QStringList compared;   // the boxes' columns
        std::vector<QVariantList> before;
        std::vector<seeded_lines> lines;
        QString fault;
    };

    // `given` names a column of the screen's table, or a line's column as
    // "table.column".
    seeded seed(const QString& form, const QMap<QString, QVariant>& given, untouched_end end = untouched_end::high)
    {
        seeded s;
        s.widget.reset(made(form));
        auto* screen = qobject_cast<record::record_screen*>(s.widget.get());
        if (!screen) {
            s.fault = form + QStringLiteral(" is no record screen");
            return s;
        }
        const record::record_screen_declaration& d = screen->declaration();
        test::grant_every_right({d.right_key, d.delete_right_key});
        const table_def* table = schema::year().find(untouched_table_of(d));
        if (!table) {
            s.fault = QStringLiteral("no table ") + untouched_table_of(d);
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
            row.insert(c->name, untouched_widest_for(f, *c, screen->field(f.box), end));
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
        // A record kept as its lines in its own table, each repeating the
        // record: its one line holds the widest of the grid's columns too.
        if (d.reg)
            for (const store::child_decl& c : d.reg->children)
                if (c.table.compare(table->name, Qt::CaseInsensitive) == 0)
                    for (const QString& column : untouched_line_columns(c, *table))
                        if (!row.contains(column) && !keys.contains(column, Qt::CaseInsensitive)
                            && !c.repeated.contains(column, Qt::CaseInsensitive)) {
                            row.insert(column, column.compare(c.order, Qt::CaseInsensitive) == 0
                                                   ? QVariant(c.order_by_position ? 0 : 1)
                                                   : untouched_widest_of(*table->column(column), end));
                            s.compared << column;
                        }
        QMap<QString, QVariant> asked = untouched_register_asks(form);
        for (auto it = given.begin(); it != given.end(); ++it)
            asked.insert(it.key(), it.value());
        for (auto it = asked.begin(); it != asked.end(); ++it) {
            if (it.key().contains(u'.') || !table->column(it.key()))
                continue;
            row.insert(it.key(), it.value());
            if (!s.compared.contains(it.key()))
                s.compared << it.key();
        }
        insert(*table, row);
        seed_lines(form, d, *table, row, given, end, s);
        for (const auto& [other, given_row] : untouched_referred_rows(form)) {
            const table_def* t = schema::year().find(other);
            QMap<QString, QVariant> r = given_row;
            if (t->column(QStringLiteral("company")))
                r.insert(QStringLiteral("company"), 1);
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(other));
            insert(*t, r);
        }
        for (const QString& c : untouched_written_by_rule(form))
            s.compared.removeAll(c);
        s.before = conn_->rows(read_sql(s));
        for (seeded_lines& l : s.lines)
            l.before = conn_->rows(QStringLiteral("SELECT %1 FROM %2").arg(l.compared.join(u','), l.table));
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

    // One line in each grid and side table of the record: the widest value
    // of each of its columns at `end` (a grid's cell as its column takes
    // it), linked to the record, its line number the first.
    void seed_lines(const QString& form, const record::record_screen_declaration& d, const table_def& own,
                    const QMap<QString, QVariant>& record, const QMap<QString, QVariant>& given, untouched_end end,
                    seeded& s)
    {
        const QStringList keys = d.reg ? d.reg->key_columns : QStringList{};
        const QStringList by_rule = untouched_lines_written_by_rule(form);
        for (const store::child_decl* c : untouched_children(d, own.name)) {
            const table_def* t = schema::year().find(c->table);
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t->name));
            const kit::field_decl* grid = untouched_grids(d).value(c->travel_name().toLower());
            QMap<QString, QVariant> line;
            for (int i = 0; i < c->link.size() && i < keys.size(); ++i)
                if (const column_def* l = t->column(c->link.at(i)))
                    line.insert(l->name, record.value(own.column(keys.at(i)) ? own.column(keys.at(i))->name : keys.at(i)));
            if (t->column(QStringLiteral("company")))
                line.insert(t->column(QStringLiteral("company"))->name, 1);
            for (const auto& [column, value] : c->scope)
                if (const column_def* sc = t->column(column))
                    line.insert(sc->name, value);
            seeded_lines seeded_line{t->name, {}, {}};
            for (const QString& column : untouched_line_columns(*c, *t)) {
                const column_def& cd = *t->column(column);
                QVariant v = untouched_widest_of(cd, end);
                if (grid)
                    for (const kit::line_grid::column& g : grid->grid)
                        if (g.field.compare(column, Qt::CaseInsensitive) == 0 && g.date)
                            v = QStringLiteral("1403/12/29");
                if (column.compare(c->order, Qt::CaseInsensitive) == 0 && !cd.type.is_text())
                    v = c->order_by_position ? 0 : 1;
                // A line kept for another part of the system is no line
                // of the record's.
                if (c->kept_if_set.contains(column, Qt::CaseInsensitive))
                    v = cd.type.is_text() ? QVariant(QString()) : QVariant(0);
                line.insert(cd.name, v);
                if (!by_rule.contains(t->name + u'.' + cd.name, Qt::CaseInsensitive))
                    seeded_line.compared << cd.name;
            }
            for (auto it = given.begin(); it != given.end(); ++it)
                if (it.key().section(u'.', 0, 0).compare(t->name, Qt::CaseInsensitive) == 0)
                    if (const column_def* gc = t->column(it.key().section(u'.', 1)))
                        line.insert(gc->name, it.value());
            const QMap<QString, QVariant> asks = untouched_line_asks(form, end);
            for (auto it = asks.begin(); it != asks.end(); ++it)
                if (it.key().section(u'.', 0, 0).compare(t->name, Qt::CaseInsensitive) == 0
                    && !given.contains(it.key()))
                    if (const column_def* gc = t->column(it.key().section(u'.', 1)))
                        line.insert(gc->name, it.value());
            insert(*t, line);
            if (!seeded_line.compared.isEmpty())
                s.lines.push_back(std::move(seeded_line));
        }
    }

    // Inserts `given`, something in every column that needs a value.
    void insert(const table_def& table, const QMap<QString, QVariant>& given)
    {
        QMap<QString, QVariant> row = given;
        for (const column_def& c : table.columns)
            if (!row.contains(c.name) && c.not_null && !c.has_default)
                row.insert(c.name, untouched_filler_of(c));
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
            if (untouched_as_text(s.before[0].value(i)) != untouched_as_text(after[0].value(i)))
                changed << QStringLiteral("%1: %2 -> %3").arg(s.compared[i], untouched_as_text(s.before[0].value(i)),
                                                               untouched_as_text(after[0].value(i)));
        for (const seeded_lines& l : s.lines) {
            const std::vector<QVariantList> lines_after =
                conn_->rows(QStringLiteral("SELECT %1 FROM %2").arg(l.compared.join(u','), l.table));
            if (lines_after.size() != l.before.size()) {
                changed << QStringLiteral("%1: %2 lines -> %3").arg(l.table).arg(l.before.size()).arg(lines_after.size());
                continue;
            }
            for (size_t r = 0; r < lines_after.size(); ++r)
                for (int i = 0; i < l.compared.size(); ++i)
                    if (untouched_as_text(l.before[r].value(i)) != untouched_as_text(lines_after[r].value(i)))
                        changed << QStringLiteral("%1.%2: %3 -> %4")
                                       .arg(l.table, l.compared[i], untouched_as_text(l.before[r].value(i)),
                                            untouched_as_text(lines_after[r].value(i)));
        }
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::open_every_screen(dialogues_);
    }

    void init() { dialogues_.clear(); }
    void cleanupTestCase() { dialogues_.stop(); }

    void untouched_save_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("end");
        QStringList names = form_registry::instance().names();
        names.sort(Qt::CaseInsensitive);
        int screens = 0, boxes = 0, grids = 0, sides = 0, line_columns = 0;
        QStringList unswept;
        for (const QString& name : names) {
            std::unique_ptr<QWidget> w(made(name));
            auto* screen = qobject_cast<record::record_screen*>(w.get());
            if (!screen)
                continue;
            ++screens;
            const record::record_screen_declaration& d = screen->declaration();
            for (const kit::field_decl& f : d.fields)
                boxes += f.column.isEmpty() || f.kind == field_kind::lines ? 0 : 1;
            const QMap<QString, const kit::field_decl*> shown = untouched_grids(d);
            for (const store::child_decl* c : untouched_children(d, untouched_table_of(d))) {
                ++(shown.contains(c->travel_name().toLower()) ? grids : sides);
                line_columns += int(untouched_line_columns(*c, *schema::year().find(c->table)).size());
            }
            // A record kept as its lines in its own table.
            if (d.reg)
                for (const store::child_decl& c : d.reg->children)
                    if (const table_def* own = schema::year().find(untouched_table_of(d));
                        own && c.table.compare(own->name, Qt::CaseInsensitive) == 0) {
                        ++grids;
                        line_columns += int(untouched_line_columns(c, *own).size() - c.repeated.size());
                    }
            // Grids whose lines another store than the screen's register
            // writes (a letter's referrals and copies) are not declared
            // with it, and not swept.
            for (auto it = shown.begin(); it != shown.end(); ++it)
                if (!d.reg || std::none_of(d.reg->children.begin(), d.reg->children.end(), [&](const store::child_decl& c) {
                        return c.travel_name().toLower() == it.key();
                    }))
                    unswept << name + u'.' + it.key();
            QTest::newRow(qPrintable(name + QStringLiteral(" high"))) << name << int(untouched_end::high);
            QTest::newRow(qPrintable(name + QStringLiteral(" low"))) << name << int(untouched_end::low);
        }
        qInfo("%d record screens, %d stored boxes, %d line grids and %d side tables of %d columns; not swept: %s",
              screens, boxes, grids, sides, line_columns, qPrintable(unswept.join(QStringLiteral(", "))));
        QVERIFY(screens > 20);
    }

    void untouched_save()
    {
        QFETCH(QString, form);
        QFETCH(int, end);
        if (const QString why = untouched_left_out(form); !why.isEmpty())
            QSKIP(qPrintable(why));
        seeded s = seed(form, {}, untouched_end(end));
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
        // A film contract's supplement keeps its decimals, an item its tax
        // rate's and standard price's, a credit limit its smallest figure.
        QTest::newRow("film supplement's amount") << "gharar_sanad_film" << "gharar_sanad_mot.money_mot1"
                                                  << QVariant("1234.56") << "mmoney_mot1" << "1,234.56";
        QTest::newRow("film supplement's contract amount") << "gharar_sanad_film" << "gharar_sanad_mot.center_money_mot1"
                                                           << QVariant("777.25") << "mcenter_money_mot1" << "777.25";
        QTest::newRow("item's tax rate") << "stock_part" << "arzesh_number" << QVariant("9.25") << "marzesh_number"
                                         << "9.25";
        QTest::newRow("item's standard price") << "stock_part" << "standard" << QVariant("1234.5678") << "mstandard"
                                               << "1,234.5678";
        QTest::newRow("smallest credit limit") << "FILE_real" << "atabar"
                                               << QVariant(std::numeric_limits<qint64>::min()) << "matabar"
                                               << "-9,223,372,036,854,775,808";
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
        if (!shown_in)
            shown_in = s.screen->findChild<QLineEdit*>(box);
        QVERIFY(shown_in);
        if (auto* line = qobject_cast<QLineEdit*>(shown_in))
            QCOMPARE(line->text(), shown);
        else if (auto* combo = qobject_cast<QComboBox*>(shown_in))
            QCOMPARE(combo->currentText(), shown);
        if (auto* schedule = form == QLatin1String("gharar_sanad")
                                 ? s.screen->field_as<kit::line_grid>(QStringLiteral("SSDBGrid2"))
                                 : nullptr) {
            // A line typed into the contract's schedule after the stored
            // one: the record is typed into, the amount is not.
            const int typed = int(schedule->lines().size());
            schedule->set_cell(typed, schedule->column_of(QStringLiteral("date")), QStringLiteral("1403/01/01"));
            schedule->set_cell(typed, schedule->column_of(QStringLiteral("money")), QStringLiteral("5"));
            schedule->set_changed(true);
            QVERIFY(s.screen->has_unsaved_input());
            std::erase_if(s.lines, [](const seeded_lines& l) { return l.table == QLatin1String("gharar_sanad_money"); });
        }
        save_untouched(s);
        if (QTest::currentTestFailed())
            return;
        const bool line = column.contains(u'.');
        const QVariant back = conn_->scalar(QStringLiteral("SELECT %1 FROM %2")
                                                .arg(column.section(u'.', -1), line ? column.section(u'.', 0, 0) : s.table));
        QCOMPARE(untouched_number(back), untouched_number(stored));
    }

    // A figure typed that its box cannot hold (more decimals than its
    // column keeps, more digits than 64 bits) is refused with the
    // invalid-value message naming the box, the real message shown and
    // closed; nothing is written.
    void typed_value_refused_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("supplement's third decimal") << "gharar_sanad_film" << "mmoney_mot1" << "1.234"
                                                    << QStringLiteral("مبلغ برآورد");
        QTest::newRow("standard price's seventh decimal") << "stock_part" << "mstandard" << "1.1234567"
                                                          << QStringLiteral("قيمت استاندارد");
        QTest::newRow("tax rate's hundreds") << "stock_part" << "marzesh_number" << "1000" << QStringLiteral("ارزش افزوده");
        QTest::newRow("credit limit past 64 bits") << "FILE_real" << "matabar" << "99999999999999999999"
                                                   << QStringLiteral("حد اعتبار");
    }

    void typed_value_refused()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        seeded s = seed(form, {});
        QVERIFY2(s.screen, qPrintable(s.fault));
        auto* line = s.screen->findChild<QLineEdit*>(box);
        QVERIFY(line);
        line->setText(typed);
        dialogues_.stop();
        QStringList said;
        test::close_message(said);
        const bool saved = s.screen->save();
        dialogues_.start();
        dialogues_.answer = 0;
        QVERIFY(!saved);
        QCOMPARE(said.size(), qsizetype(1));
        QVERIFY2(said.front().contains(caption), qPrintable(said.front()));
        QVERIFY2(said.front().contains(current_login().invalid_value_message.trimmed()), qPrintable(said.front()));
        QCOMPARE(conn_->rows(read_sql(s)), s.before);
        for (const seeded_lines& l : s.lines)
            QCOMPARE(conn_->rows(QStringLiteral("SELECT %1 FROM %2").arg(l.compared.join(u','), l.table)), l.before);
    }
};

KAVON_DB_TEST_MAIN(tst_untouched_save)
#include "tst_untouched_save.moc"
