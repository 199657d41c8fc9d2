/*
 * Stores named collections as plain member rows, each repeating the serial, name and remarks of
 * its collection. Writes go through a declared_store built by collection_store: it handles the
 * head values, while the save_steps callbacks check and write the member lines. Creating and
 * updating first refuse a collection of which no line would be stored, because a collection exists
 * only through its rows. read and list turn the rows back into collections, and owner_condition
 * narrows statements to one company where the declaration asks for it.
 */
#include "database/store/member_collections.h"

#include <QSet>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_store.h"
#include "database/same_text.h"

namespace kavon::store {

namespace {

const QString serial_column = QStringLiteral("serial");

declared_row head_of(const member_collection& c)
{
    return {{serial_column, c.serial}, {QStringLiteral("name"), c.name}, {QStringLiteral("attach"), c.attach}};
}

// The store numbers, locks, compares and logs the collection through the
// name and remarks its rows repeat.
declared_store collection_store(connection& conn, const collection_decl& decl, int company,
                                const companies::log_actor& actor)
{
    declared_store::scope owner;
    if (decl.of_company)
        owner = {{QStringLiteral("company"), company}};
    declared_store s(conn, decl.table, {serial_column}, owner);
    // Only the head columns are declared here, so the store cannot notice a changed member code;
    // update compares the codes itself in its check step. An empty delete_log_text falls back to
    // log_text.
    s.set_columns({serial_column, QStringLiteral("name"), QStringLiteral("attach")})
        .set_identity({QStringLiteral("name")})
        .set_log(actor, decl.log_text, decl.delete_log_text.isEmpty() ? decl.log_text : decl.delete_log_text);
    if (decl.log_module)
        s.set_log_module(*decl.log_module);
    return s;
}

} // namespace

QString collection_name_missing() { return QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "); }

QString collection_name_taken()
{
    return QStringLiteral(" نام مجموعه قبلا ثبت شده است ") + QStringLiteral("\r\r")
           + QStringLiteral("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد");
}

QString collection_delete_rows_question()
{
    return QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
}

member_collections::member_collections(connection& conn, collection_decl decl, int company)
    : conn_(conn), decl_(std::move(decl)), company_(company)
{
    // The schema's column type decides whether member codes are handled as numbers or as text,
    // which member_value relies on for both checking and writing.
    if (const table_def* t = schema::year().find(decl_.table))
        if (const column_def* c = t->column(decl_.member_column))
            number_members_ = c->type.is_integer();
}

// Appends the company to `params` as it returns the text, so call it before adding later values
// and place its text before their placeholders. For a delete this gives "company = ? AND serial =
// ?" with the company first, then the serial. Without company ownership both the text and the
// parameters stay untouched.
QString member_collections::owner_condition(QVariantList& params, const QString& prefix) const
{
    if (!decl_.of_company)
        return {};
    params << company_;
    return prefix + QStringLiteral("company = ? AND ");
}

// A code that does not parse as a whole number becomes a null value, which stored_lines takes as a
// line to skip. In a number column "007" becomes 7 and "12a" becomes null; in a text column both
// stay as typed, trimmed.
QVariant member_collections::member_value(const QString& code) const
{
    const QString typed = trim_blanks(code);
    if (!number_members_)
        return typed;
    bool ok = false;
    const qint64 n = typed.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Gives the indexes of the lines that would be written rather than the lines themselves, since
// insert_lines derives each row's position from its index. The refusal checks and the insert both
// use it, so they agree on what counts as a line.
std::vector<size_t> member_collections::stored_lines(const member_collection& c, bool named_only) const
{
    // Unset means no register check at all; set but empty means the register holds no codes, and
    // then no line passes.
    std::optional<QSet<QString>> registered;
    if (decl_.registered_only) {
        QVariantList params;
        const QString owner = owner_condition(params);
        registered.emplace();
        for (const QVariantList& r : conn_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3%1 IS NOT NULL")
                                                    .arg(decl_.register_code, decl_.register_table, owner),
                                                params))
            registered->insert(r.at(0).toString().trimmed());
    }
    std::vector<size_t> out;
    for (size_t line = 0; line < c.lines.size(); ++line) {
        const collection_member& m = c.lines[line];
        const QVariant code = member_value(m.code);
        if (code.isNull() || code.toString().isEmpty() || (named_only && trim_blanks(m.name).isEmpty()))
            continue;
        // The lookup uses the converted value's text, so "007" typed for a number column is sought
        // as "7".
        if (registered && !registered->contains(code.toString()))
            continue;
        out.push_back(line);
    }
    return out;
}

std::vector<collection_entry> member_collections::list() const
{
    std::vector<collection_entry> out;
    // DISTINCT folds the member rows into one entry per collection, as each row repeats the serial
    // and name.
    for (const QVariantList& r :
         conn_.rows(QStringLiteral("SELECT DISTINCT serial, name FROM %1%2 ORDER BY serial, name")
                        .arg(decl_.table, decl_.of_company ? QStringLiteral(" WHERE company = ?") : QString()),
                    decl_.of_company ? QVariantList{company_} : QVariantList{}))
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed()});
    return out;
}

std::optional<member_collection> member_collections::read(int serial, bool with_names) const
{
    const QString same_owner = decl_.of_company ? QStringLiteral("r.company = c.company AND ") : QString();
    // A subquery instead of a join keeps lines whose code is not in the register, with a null
    // name, and max() yields a single name if a code is registered more than once.
    const QString name = with_names && !decl_.register_table.isEmpty()
                             ? QStringLiteral("(SELECT max(r.%1) FROM %2 r WHERE %5r.%3 = c.%4)")
                                   .arg(decl_.register_name, decl_.register_table, decl_.register_code,
                                        decl_.member_column, same_owner)
                             : QStringLiteral("NULL");
    // Without a kind column a literal 0 fills its place, so the result keeps the same five columns
    // for the loop below.
    const QString kind = decl_.kind_column.isEmpty() ? QStringLiteral("0") : QStringLiteral("c.") + decl_.kind_column;
    QVariantList params;
    const QString owner = owner_condition(params, QStringLiteral("c."));
    params << serial;
    const auto rows = conn_.rows(QStringLiteral("SELECT c.name, c.attach, c.%1, %2, %3 FROM %4 c WHERE %5"
                                                "c.serial = ? ORDER BY %6")
                                     .arg(decl_.member_column, name, kind, decl_.table, owner,
                                          decl_.lines_by_member ? QStringLiteral("c.%1, c.radif").arg(decl_.member_column)
                                                                : QStringLiteral("c.radif, c.%1").arg(decl_.member_column)),
                                 params);
    // No rows means no such collection; there is no separate head row that could exist without
    // members.
    if (rows.empty())
        return std::nullopt;
    member_collection c;
    c.serial = serial;
    // Any row would do for the head, since insert_lines writes the same name and remarks to each.
    c.name = rows.front().at(0).toString().trimmed();
    c.attach = rows.front().at(1).toString().trimmed();
    for (const QVariantList& r : rows)
        c.lines.push_back({r.at(2).toString().trimmed(), r.at(3).isNull() ? QString() : r.at(3).toString().trimmed(),
                           r.at(4).toInt()});
    return c;
}

std::optional<member_collection> member_collections::load(int serial) const { return read(serial, true); }

std::optional<save_outcome> member_collections::unwritable(const member_collection& c) const
{
    if (trim_blanks(c.name).isEmpty())
        return save_outcome::refused(collection_name_missing());
    // A grid of lines none of which is stored would leave the collection
    // gone after its save.
    if (!stored_lines(c, true).empty())
        return std::nullopt;
    return save_outcome::refused(decl_.no_lines);
}

// `except_serial` lets a collection keep its own name when it is updated; insert passes 0, having
// no serial yet. The comparison covers what list returns, so with company ownership the same name
// may be used by another company.
bool member_collections::name_taken(const QString& name, int except_serial) const
{
    if (!decl_.unique_names)
        return false;
    for (const collection_entry& e : list())
        if (e.serial != except_serial && same_text(e.name, name))
            return true;
    return false;
}

void member_collections::insert_lines(int serial, const member_collection& c, int first_position, bool named_only)
{
    QString columns = QStringLiteral("serial, radif, ") + decl_.member_column + QStringLiteral(", name, attach");
    QString marks = QStringLiteral("?, ?, ?, ?, ?");
    // The optional columns are added in the order company, then kind; the values below must be
    // appended in that same order.
    for (const QString& more : {decl_.of_company ? QStringLiteral("company") : QString(), decl_.kind_column})
        if (!more.isEmpty()) {
            columns += QStringLiteral(", ") + more;
            marks += QStringLiteral(", ?");
        }
    statement insert = conn_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(decl_.table, columns, marks));
    for (const size_t line : stored_lines(c, named_only)) {
        const collection_member& m = c.lines[line];
        // The position comes from the line's index in the grid, so skipped lines leave gaps: with
        // first_position 1 and three lines of which the second is blank, the rows get radif 1 and
        // 3.
        QVariantList values{serial, qint64(line) + first_position, member_value(m.code), trim_blanks(c.name),
                            trim_blanks(c.attach)};
        if (decl_.of_company)
            values << company_;
        if (!decl_.kind_column.isEmpty())
            values << m.kind;
        insert.exec(values);
    }
}

// `checked` switches two rules together: the name must not be taken, and only lines with a member
// name are stored. create passes true, create_listed false.
save_outcome member_collections::insert(const member_collection& c, int first_position, bool checked,
                                        const companies::log_actor& actor)
{
    store::save_steps steps;
    if (checked)
        steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
            if (name_taken(c.name, 0))
                return save_outcome::refused(collection_name_taken());
            return std::nullopt;
        };
    // The new serial is known only from the row the store hands back, so the lines are written in
    // this step and not before.
    steps.write = [&](const declared_row& row) {
        insert_lines(row.value(serial_column).toInt(), c, first_position, checked);
    };
    declared_row head = head_of(c);
    // Whatever serial the caller's collection carries is dropped, leaving the numbering to the
    // store.
    head.remove(serial_column);
    return collection_store(conn_, decl_, company_, actor).insert(head, {serial_column}, steps);
}

save_outcome member_collections::create(const member_collection& typed, const companies::log_actor& actor)
{
    if (auto why = unwritable(typed))
        return *why;
    return insert(typed, 0, true, actor);
}

// Takes lines without member names and does not test the collection's name, neither for being
// empty nor for being taken. At least one line must still have a usable code.
save_outcome member_collections::create_listed(const member_collection& listed, int first_position,
                                               const companies::log_actor& actor)
{
    if (!stored_lines(listed, false).empty())
        return insert(listed, first_position, false, actor);
    return save_outcome::refused(decl_.no_lines);
}

save_outcome member_collections::update(const member_collection& typed, const member_collection& loaded,
                                        const companies::log_actor& actor)
{
    if (auto why = unwritable(typed))
        return *why;
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        // The store compared the texts; the codes line by line are the rest.
        const std::optional<member_collection> now = read(loaded.serial, false);
        // The sizes are compared first so that the loop can index both lists. Names are not read,
        // as only the codes are compared.
        if (!now || now->lines.size() != loaded.lines.size())
            return save_outcome::changed();
        // Codes are compared position by position, which works because read orders the lines the
        // same way each time. Loaded A, B against A, C now stored counts as changed, and so does
        // B, A.
        for (size_t i = 0; i < loaded.lines.size(); ++i)
            if (now->lines[i].code != loaded.lines[i].code)
                return save_outcome::changed();
        if (name_taken(typed.name, loaded.serial))
            return save_outcome::refused(collection_name_taken());
        return std::nullopt;
    };
    // The lines are rewritten whole: the screen owns every column of them.
    steps.write = [&](const declared_row&) {
        QVariantList params;
        const QString owner = owner_condition(params);
        params << loaded.serial;
        // The old rows must go before the new ones are inserted, since both carry the same serial
        // and the delete would otherwise take the new lines too.
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE %2serial = ?").arg(decl_.table, owner), params);
        insert_lines(loaded.serial, typed, 0, true);
    };
    // The typed name and remarks are saved under the loaded serial; a serial in the typed
    // collection is ignored.
    member_collection head = typed;
    head.serial = loaded.serial;
    return collection_store(conn_, decl_, company_, actor).update(head_of(head), head_of(loaded), steps);
}

// A declaration without a pointer table has nothing that could refer to a collection, so nothing
// is refused.
std::optional<QString> member_collections::delete_refusal(int serial) const
{
    if (decl_.pointer_table.isEmpty())
        return std::nullopt;
    QVariantList params;
    const QString owner = owner_condition(params);
    params << serial;
    // min() returns one row in any case: the name of one holder to show in the message, or null
    // when no row points to the serial.
    const QVariant holder = conn_.scalar(QStringLiteral("SELECT min(%1) FROM %2 WHERE %4%3 = ?")
                                             .arg(decl_.pointer_name_column, decl_.pointer_table, decl_.pointer_column,
                                                  owner),
                                         params);
    if (holder.isNull() || !holder.isValid())
        return std::nullopt;
    return decl_.pointer_refusal + holder.toString().trimmed() + QStringLiteral(" داراي گردش ميباشد ")
           + QStringLiteral("\r\r") + QStringLiteral(" حذف امكان پذير نيست ");
}

save_outcome member_collections::remove(const member_collection& loaded, const companies::log_actor& actor)
{
    store::save_steps steps;
    // The pointers are looked up inside the check step, so a caller need not have asked
    // delete_refusal beforehand.
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (const std::optional<QString> why = delete_refusal(loaded.serial))
            return save_outcome::refused(*why);
        return std::nullopt;
    };
    // The pointers follow their collections down by one; the collection
    // table itself is renumbered by the store, through negative numbers.
    if (!decl_.pointer_table.isEmpty())
        steps.after = [&](const declared_row&) {
            QVariantList params;
            const QString owner = owner_condition(params);
            params << loaded.serial;
            // After collection 3 is removed, a pointer to 5 becomes 4, while pointers to 1 and 2
            // stay. Without this shift the pointers would name the wrong collection once the
            // serials have moved down.
            conn_.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %3%2 > ?")
                           .arg(decl_.pointer_table, decl_.pointer_column, owner),
                       params);
        };
    return collection_store(conn_, decl_, company_, actor).remove(head_of(loaded), true, steps);
}

} // namespace kavon::store
