/*
 * Checks the record-screen declarations of five folders against the tables declared for the year
 * database. Hand-written factories yield the declarations, the data function flattens them into
 * one list, and each test row carries an index into it. The fault finder returns one text per
 * mismatch, so an empty list means that the screen fits its table. A second test breaks a small
 * sound declaration in one place at a time and expects the finder to name that fault.
 */
#include <QtTest>
#include <algorithm>
#include <functional>

#include "admin/carbar_form.h"
#include "admin/company_collection_form.h"
#include "admin/company_form.h"
#include "centres/centre_form.h"
#include "centres/centre_kind.h"
#include "centres/collection_form.h"
#include "database/schema.h"
#include "items/item_form.h"
#include "items/warehouse_form.h"
#include "kit/record/record_screen.h"
#include "parties/person_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/posts/posts_form.h"
#include "tests/support/test_main.h"

using namespace kavon;
using record::record_screen_declaration;

namespace {

// Every declared record screen, a list per folder.
struct folder_screens {
    const char* folder;
    // A function rather than a ready list, so the declarations are made only when the test rows
    // are built.
    std::function<QList<record_screen_declaration>()> screens;
};

// The list is kept by hand: a screen that isn't entered here is not checked. A form whose
// declaration takes a kind needs one entry per kind.
const QList<folder_screens>& every_folder()
{
    static const QList<folder_screens> folders{
        {"admin",
         [] {
             return QList<record_screen_declaration>{admin::company_form::declaration(),
                                                     admin::company_collection_form::declaration(),
                                                     admin::carbar_form::declaration()};
         }},
        {"centres",
         [] {
             return QList<record_screen_declaration>{
                 centres::centre_form::declaration(centres::centre()),
                 centres::centre_form::declaration(centres::project()),
                 centres::collection_form::declaration(centres::centre()),
                 centres::collection_form::declaration(centres::project())};
         }},
        {"parties",
         [] {
             return QList<record_screen_declaration>{parties::person_form::declaration(parties::person_kind::natural),
                                                     parties::person_form::declaration(parties::person_kind::legal)};
         }},
        {"items",
         [] {
             return QList<record_screen_declaration>{items::warehouse_form::declaration(),
                                                     items::item_form::declaration()};
         }},
        {"secretariat",
         [] {
             QList<record_screen_declaration> out{secretariat::posts_form::declaration()};
             // Kinds 1, 2 and 3 give one letter screen each, so with the posts screen this folder
             // yields four declarations.
             for (int kind = 1; kind <= 3; ++kind)
                 out << secretariat::letter_declaration(secretariat::letter_variant_of(kind));
             return out;
         }},
    };
    return folders;
}

// One stored column against the field standing for it: it exists, a text
// column holds the field's longest entry, a number box has a whole-number
// column.
void check_column(const table_def& table, const QString& column, const QString& box, int longest,
                  kit::field_kind kind, QStringList& out)
{
    // A date box always takes "yyyy/mm/dd".
    if (kind == kit::field_kind::date)
        longest = 10;
    const column_def* c = table.column(column);
    if (!c) {
        // The checks below read the column's type, so a missing column is reported alone and ends
        // the check.
        out << QStringLiteral("%1: no column %2 in %3").arg(box, column, table.name);
        return;
    }
    // A length of 0 is a fault too: a field on a text column of limited width must state how long
    // its entry can be. For a width of 50, lengths 30 and 50 pass while 0 and 500 are reported. A
    // column without a positive width is not measured.
    if (c->type.is_text() && c->type.width > 0 && !(longest > 0 && longest <= c->type.width))
        out << QStringLiteral("%1: %2 characters for %3").arg(box).arg(longest).arg(c->type.to_string());
    // A numeric column counts as whole only with scale 0, so scale 2 fails; money passes whatever
    // its scale.
    const bool whole = c->type.is_integer() || c->type.kind == column_type::base::money
                       || (c->type.kind == column_type::base::numeric && c->type.scale == 0);
    // Check boxes and options are held to the same rule as numbers and amounts. Grid columns
    // arrive here as kind line, so for them only existence and length are checked.
    if ((kind == kit::field_kind::number || kind == kit::field_kind::amount || kind == kit::field_kind::check
         || kind == kit::field_kind::option)
        && !whole)
        out << box + QStringLiteral(" needs a whole-number column");
}

// What is wrong with a declaration against the year database's
// declarations: its table and key exist, each field's column exists and
// holds its longest entry, each grid column of a child-lines field exists
// in the child's table; the register's owned columns are among the fields.
QStringList faults(const record_screen_declaration& d)
{
    QStringList out;
    // The declaration's own table and key win; the register fills in only what is left empty. Of a
    // key with several columns just the first is checked, and value(0) gives an empty string
    // instead of failing when the register lists none.
    const QString table_name = d.table.isEmpty() && d.reg ? d.reg->table : d.table;
    const QString key = d.key_column.isEmpty() && d.reg ? d.reg->key_columns.value(0) : d.key_column;
    const table_def* table = schema::year().find(table_name);
    if (!table)
        return {QStringLiteral("no table ") + table_name};
    if (!table->column(key))
        out << QStringLiteral("no key column ") + key;
    QStringList shown;
    for (const kit::field_decl& f : d.fields) {
        // A field without a column is passed over, and therefore cannot account for an owned
        // column further down.
        if (f.column.isEmpty())
            continue;
        shown << f.column;
        if (f.kind != kit::field_kind::lines) {
            // A drop-down of stored values stores its longest item value.
            int longest = f.longest;
            // The stored value is measured, not the label beside it. Values "1" and "12" with a
            // declared length of 0 give 2; a declared length of 30 would stay 30.
            for (const auto& item : f.items)
                longest = std::max(longest, int(item.first.toString().size()));
            check_column(*table, f.column, f.box, longest, f.kind, out);
            continue;
        }
        const store::child_decl* child = nullptr;
        for (const store::child_decl& c : d.reg ? d.reg->children : std::vector<store::child_decl>{})
            if (c.travel_name() == f.column)
                child = &c;
        const table_def* lines = child ? schema::year().find(child->table) : nullptr;
        if (!lines) {
            out << QStringLiteral("%1: no child table travels as %2").arg(f.box, f.column);
            continue;
        }
        for (const kit::line_grid::column& g : f.grid)
            if (!g.looked_up)   // shown only, never stored
                check_column(*lines, g.field, f.box + u'.' + g.field, g.longest, kit::field_kind::line, out);
    }
    if (d.reg) {
        const store::register_decl& r = *d.reg;
        // Columns collected here may go without a field: key, company, number and scope columns,
        // and those the declaration names as filled by its hooks.
        QStringList set_by_store = r.key_columns;
        set_by_store << r.company_column << r.number.column;
        for (const auto& s : r.scope)
            set_by_store << s.first;
        set_by_store << d.hook_columns;
        // An empty owned list means that all the register's columns are owned. With columns
        // serial, name and attach, key serial and a field on name, only attach is reported.
        for (const QString& c : r.owned.isEmpty() ? r.columns : r.owned)
            if (!shown.contains(c) && !set_by_store.contains(c))
                out << QStringLiteral("owned column %1 is no field's").arg(c);
    }
    return out;
}

} // namespace

// Every declared record screen of every folder against the year database's
// declarations: its table and key exist, each field's column exists, and its
// longest entry fits the column.
class tst_declared_screens : public QObject {
    Q_OBJECT

private slots:
    // Only an index travels in the row. The declarations stay in the member list, which outlives
    // this function because the test runs on the same object.
    void fields_fit_their_columns_data()
    {
        QTest::addColumn<int>("screen");
        declarations_.clear();
        for (const folder_screens& f : every_folder())
            for (const record_screen_declaration& d : f.screens()) {
                // The size is read before the declaration is appended, so it is the index the
                // declaration is about to take: 0 for the first row.
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(f.folder), d.form_name)))
                    << int(declarations_.size());
                declarations_ << d;
            }
    }

    void fields_fit_their_columns()
    {
        QFETCH(int, screen);
        const QStringList found = faults(declarations_[screen]);
        // All faults are joined into one message, so a single failing row shows everything wrong
        // with its screen.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // The guard itself: each fault of a small declaration is found.
    void the_guard_finds_each_fault_data()
    {
        // The number selects the case of the switch in the test. The text is only the beginning of
        // the expected message, which lets the length rows leave out the column type that ends it.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("found");
        QTest::newRow("no such column") << 0 << QStringLiteral("mname: no column nam in stock_stock");
        QTest::newRow("too long for the column") << 1 << QStringLiteral("mname: 500 characters for");
        QTest::newRow("number box on a text column") << 2 << QStringLiteral("mname needs a whole-number column");
        QTest::newRow("a grid column the child table lacks") << 3 << QStringLiteral("phones.telephone: no column telephone");
        QTest::newRow("lines no child carries") << 4 << QStringLiteral("phones: no child table travels as calls");
        QTest::newRow("an owned column no field shows") << 5 << QStringLiteral("owned column attach is no field's");
        QTest::newRow("a stored value too long for the column") << 6 << QStringLiteral("mkind: 40 characters for");
    }

    void the_guard_finds_each_fault()
    {
        QFETCH(int, fault);
        QFETCH(QString, found);
        record_screen_declaration d;
        d.form_name = QStringLiteral("stock_stock");
        auto reg = std::make_shared<store::register_decl>();
        reg->table = QStringLiteral("stock_stock");
        reg->key_columns = {QStringLiteral("serial")};
        reg->columns = {QStringLiteral("serial"), QStringLiteral("name")};
        store::child_decl phones;
        phones.name = QStringLiteral("phones");
        phones.table = QStringLiteral("file_person_tel");
        phones.link = {QStringLiteral("serial")};
        phones.columns = {QStringLiteral("mahal"), QStringLiteral("tel")};
        reg->children = {phones};
        kit::field_decl name = kit::field(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("name"), 30);
        kit::field_decl lines = kit::lines_field(QStringLiteral("phones"), QStringLiteral("تلفن ها"), QStringLiteral("phones"),
                                                 {{QStringLiteral("tel"), QStringLiteral("تلفن"), 10}});
        d.reg = reg;
        d.fields = {name, lines};
        // Without this check a fault already present in the base could pass for the one put in
        // below.
        QCOMPARE(faults(d), QStringList());   // sound as it stands
        switch (fault) {
        case 0: name.column = QStringLiteral("nam"); break;
        case 1: name.longest = 500; break;
        case 2: name.kind = kit::field_kind::number; break;
        case 3: lines.grid.front().field = QStringLiteral("telephone"); break;
        case 4: lines.column = QStringLiteral("calls"); break;
        case 5: reg->columns << QStringLiteral("attach"); break;
        // Nothing to change yet: the extra field has to be appended after the field list is
        // rebuilt, or the rebuild would discard it.
        case 6: break;
        }
        d.reg = reg;
        // The list holds copies, so the altered fields must be put in again to take effect.
        d.fields = {name, lines};
        if (fault == 6)
            d.fields.push_back(kit::choice_field(QStringLiteral("mkind"), QStringLiteral("نوع"), QStringLiteral("name"),
                                                 {{QString(40, u'x'), QStringLiteral("بلند")}}));
        const QStringList faults_found = faults(d);
        // One change may cause several faults, so it is enough that one matches. Renaming the
        // column to "nam" in case 0 also leaves the owned column "name" without a field, which
        // adds a second message.
        QVERIFY2(std::any_of(faults_found.begin(), faults_found.end(),
                             [&found](const QString& f) { return f.startsWith(found); }),
                 qPrintable(faults_found.join(QStringLiteral("; "))));
    }

private:
    QList<record_screen_declaration> declarations_;
};

KAVON_GUILESS_TEST_MAIN(tst_declared_screens)
#include "tst_declared_screens.moc"
