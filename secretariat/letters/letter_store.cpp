/*
 * Ties each letter kind and edition to its fixed codes, rights and ordered save checks, and reads
 * letters of one kind for one company. The lookups go through read_one, which runs the select
 * built by letter_select and turns the first row into a letter with letter_from; find and
 * find_beyond then add the plain lines through with_lines. loaded takes a snapshot of a shown
 * letter, and record_of turns that snapshot into the record form the register store works with.
 * The select list, letter_columns and letter_from share one column order, so a change to one of
 * them must be made in all three.
 */
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"

#include "database/connection.h"
#include "database/schema.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters/letter_rows.h"
#include "services/data/text_helpers.h"

namespace kavon::secretariat::letters {

using namespace kavon::documents;

namespace {

// The order follows the values of letter_kind, because codes_of indexes with the value minus one:
// outgoing is 2, so it is found at index 1.
const register_codes registers[3] = {
    {letter_kind::incoming, 1, 21, QStringLiteral("letter_in"), {QStringLiteral("kavon_arja")}},
    {letter_kind::outgoing, 2, 22, QStringLiteral("letter_out"), {QStringLiteral("kavon_copy")}},
    {letter_kind::internal, 3, 24, QStringLiteral("letter_int"),
     {QStringLiteral("kavon_copy_int"), QStringLiteral("kavon_arja_int")}},
};

using check = letter_check;

// The automation's checks: its texts differ a little on the outgoing
// register; only the outgoing and internal registers ask about a letter
// number already used; the internal copy grid is checked line by line.
std::vector<save_check> automation_checks(letter_kind kind)
{
    namespace t = letter_texts;
    // When both flags are false the kind is internal, which is what the last branch of the nested
    // choices below relies on.
    const bool out = kind == letter_kind::outgoing, in = kind == letter_kind::incoming;
    std::vector<save_check> c{
        {check::finalised, out ? t::final_save_out : t::final_save, {}},
        {check::register_date, out ? t::no_daftar_date_out : in ? t::no_daftar_date_in : t::no_daftar_date_int, {}},
        {check::letter_date, out ? t::no_nameh_date_out : t::no_nameh_date, {}},
        {check::letter_number, out ? t::no_nameh_num_out : t::no_nameh_num, {}},
    };
    // Inserted at this point so that the two party checks run after the letter number and before
    // the subject.
    if (kind == letter_kind::internal)
        c.insert(c.end(), {{check::sender_side, t::no_sender, {}}, {check::recipient_side, t::no_recipient, {}}});
    c.insert(c.end(), {{check::subject, out ? t::no_subject_out : t::no_subject, {}},
                       {check::contract, t::no_contract, {}},
                       {check::archive, out ? t::archive_incomplete_out : t::archive_incomplete, {}}});
    if (!in)
        c.push_back({check::letter_number_used, t::nameh_num_used_head, t::nameh_num_used_tail});
    c.insert(c.end(), {{check::number_emptied, t::no_daftar_num, {}},
                       {check::between_final, t::between_final, {}},
                       {check::number_taken, t::daftar_num_taken_head, t::daftar_num_taken_tail},
                       {check::renumber_with_lines, t::referred_renumber, {}}});
    if (kind == letter_kind::internal)
        c.push_back({check::copy_lines, {}, {}});
    // date_order, like copy_lines above, is listed without a text of its own; its entry only fixes
    // that the check runs and at which place.
    c.insert(c.end(), {{check::mode, t::no_mode, {}}, {check::date_order, {}, {}}});
    // The incoming list ends up with 13 checks, the outgoing with 14 and the internal with 17.
    return c;
}

// The plain secretariat's checks: its own wording per register; every
// register asks about a letter number already used and refuses a typed
// register number its kind holds; the incoming register checks its
// referral lines.
std::vector<save_check> secretariat_checks(letter_kind kind)
{
    namespace t = letter_texts;
    const bool out = kind == letter_kind::outgoing, in = kind == letter_kind::incoming;
    const bool internal = kind == letter_kind::internal;
    std::vector<save_check> c{
        {check::finalised, t::final_save_out, {}},
        {check::register_date,
         internal ? QStringLiteral(" تاريخ ثبت وارد نشده است .... ثبت امكان پذير نيست ") : t::no_daftar_date_out, {}},
        {check::letter_date,
         out  ? t::no_nameh_date_out
         : in ? QStringLiteral(" تاريخ نامه وارد نشده است ....  ثبت امكان پذير نيست")
              : QStringLiteral(" تاريخ نامه وارد نشده است .... ثبت امكان پذير نيست"),
         {}},
        {check::letter_number,
         out  ? t::no_nameh_num_out
         : in ? QStringLiteral(" شماره نامه وارد نشده است ....  ثبت امكان پذير نيست")
              : QStringLiteral(" شماره نامه وارد نشده است .... ثبت امكان پذير نيست"),
         {}},
    };
    if (internal)
        c.insert(c.end(),
                 {{check::sender_side, QStringLiteral(" فرستنده و يا واحد فرستنده بايد مشخص گردد .... ثبت امكان پذير نيست"), {}},
                  {check::recipient_side, QStringLiteral("ثبت امكان پذير نيست  .... گيرنده و يا واحد گيرنده بايد مشخص گردد "), {}}});
    // Unlike the automation's list, this one has no entry for the subject, the archive, an emptied
    // number or a number below a finalised letter.
    c.insert(c.end(), {{check::contract, t::no_contract, {}},
                       {check::letter_number_used, t::nameh_num_used_head, t::nameh_num_used_tail}});
    if (in)
        c.push_back({check::referral_place, QStringLiteral(" تاريخ  ارجاع وارد شده ولي محل ارجاع مشخص نشده است  . "), {}});
    // number_taken has an empty tail here, while the automation's entry gives both a head and a
    // tail.
    c.insert(c.end(), {{check::number_taken, t::out_number_taken, {}},
                       {check::renumber_with_lines, t::referred_renumber, {}},
                       {check::mode, t::no_mode, {}},
                       {check::date_order, {}, {}}});
    // The outgoing list ends up with 10 checks, the incoming with 11 and the internal with 12.
    return c;
}

edition_codes automation_edition(letter_kind kind, const char* screen, const QString& audit)
{
    // The values are matched to the members of edition_codes by position, so a member added or
    // moved there must be added or moved here too. The one audit text serves both saves and
    // deletes. The closing flags mean that the settings boxes may open the number, the void mark
    // is written and the lines are not plain.
    return {letter_edition::automation, kind, QLatin1String(screen), audit, audit, letter_rights::update,
            letter_rights::remove, false, automation_checks(kind), true, false};
}

// The secretariat's internal register logs its saves without the leading
// blank its deletes carry.
edition_codes secretariat_edition(letter_kind kind, const char* screen, const QString& audit_save,
                                  const QString& audit_remove)
{
    // One right covers both saving and deleting. The flags are the reverse of the automation's:
    // the number is typed by mode only, there is no void mark, and the lines go with the save.
    return {letter_edition::secretariat, kind, QLatin1String(screen), audit_save, audit_remove,
            letter_rights::secretariat_update, letter_rights::secretariat_update, true, secretariat_checks(kind), false,
            true};
}

using edition_table = edition_codes[2][3];

const edition_table& editions()
{
    // Built on the first call and kept for the life of the program, so the references handed out
    // by edition_of stay valid. The outer index is the edition (0 automation, 1 secretariat), the
    // inner one the kind's value minus one.
    static const edition_table all = {
    {automation_edition(letter_kind::incoming, "kavon_auto_nameh_in",
                        QStringLiteral(" اتوماسيون اداري نامه وارده به شماره دفتر ")),
     automation_edition(letter_kind::outgoing, "kavon_auto_nameh_out",
                        QStringLiteral(" اتوماسيون اداري نامه صادره به شماره دفتر ")),
     automation_edition(letter_kind::internal, "kavon_auto_nameh_internal",
                        QStringLiteral(" اتوماسيون اداري نامه داخلي به شماره دفتر "))},
    {secretariat_edition(letter_kind::incoming, "kavon_nameh_in", QStringLiteral(" کاونخانه نامه وارده به شماره دفتر "),
                         QStringLiteral(" کاونخانه نامه وارده به شماره دفتر ")),
     secretariat_edition(letter_kind::outgoing, "kavon_nameh_out", QStringLiteral(" کاونخانه نامه صادره به شماره دفتر "),
                         QStringLiteral(" کاونخانه نامه صادره به شماره دفتر ")),
     secretariat_edition(letter_kind::internal, "kavon_nameh_internal",
                         QStringLiteral("کاونخانه نامه داخلي به شماره دفتر "),
                         QStringLiteral(" کاونخانه نامه داخلي به شماره دفتر "))},
    };
    return all;
}

} // namespace

const register_codes& codes_of(letter_kind kind)
{
    // The kind must be one of the three enumerators; a number cast from elsewhere is not range
    // checked before it is used as an index.
    return registers[int(kind) - 1];
}

const edition_codes& edition_of(letter_edition edition, letter_kind kind)
{
    return editions()[edition == letter_edition::secretariat ? 1 : 0][int(kind) - 1];
}

register_settings load_register_settings(connection& conn, short company)
{
    return automation_settings_store(conn, company).load();
}

std::vector<int> numbering_scope(int mode, letter_kind kind)
{
    // Under mode 2 an outgoing letter (2) gets {1, 2} and so shares its sequence with the incoming
    // ones, while an internal letter gets {3}. Under mode 5 the same outgoing letter gets {2}
    // alone.
    const int k = int(kind);
    switch (mode) {
    case 1:
    case 5: return {k};
    case 2: return k == 3 ? std::vector<int>{3} : std::vector<int>{1, 2};
    case 3:
    case 4: return {1, 2, 3};
    default: return {};
    }
}

bool number_typed(const register_settings& settings, letter_kind kind, letter_edition edition)
{
    // The mode is tested before the edition and the settings boxes, so it can open the number but
    // not close it. Under mode 4 an outgoing number is typed in both editions, while an incoming
    // one goes on to the tests below.
    if (settings.check_no_daftar == 5 || (settings.check_no_daftar == 4 && kind == letter_kind::outgoing))
        return true;
    if (edition_of(edition, kind).typed_by_mode_only)
        return false;
    // Reached only by an edition that also honours the per-kind boxes; in the table above that is
    // the automation.
    switch (kind) {
    case letter_kind::incoming: return settings.in_nameh_in;
    case letter_kind::outgoing: return settings.in_nameh_out;
    case letter_kind::internal: return settings.in_nameh_int;
    }
    return false;
}

qint64 letter::number() const
{
    // Blank text and text that is not a whole number both give 0, the value that
    // loaded_letter::empty takes as no letter shown.
    return fields.text(QStringLiteral("daftar_num")).trimmed().toLongLong();
}

QString letter::sender_shown(letter_kind kind) const
{
    // An incoming sender is an outside party, so the name computed by the join is used even when
    // it is empty.
    if (kind == letter_kind::incoming)
        return text(QStringLiteral("faras_name"));
    // For the other kinds a blank code means that the name was stored with the letter itself; with
    // a code present the computed name is shown.
    return text(QStringLiteral("faras")).trimmed().isEmpty() ? text(QStringLiteral("name_faras")).trimmed()
                                                               : text(QStringLiteral("faras_name"));
}

QString letter::recipient_shown(letter_kind kind) const
{
    // Mirrors sender_shown: here the outgoing recipient is the outside party, and the other kinds
    // choose by whether `gir` is blank.
    if (kind == letter_kind::outgoing)
        return text(QStringLiteral("gir_name"));
    return text(QStringLiteral("gir")).trimmed().isEmpty() ? text(QStringLiteral("name_gir")).trimmed()
                                                             : text(QStringLiteral("gir_name"));
}

// Members are initialised in the order the class declares them, so declare() runs when the login,
// connection, kind, edition and settings are already set. Keep decl_ last if members are added. A
// store opened for reading uses peek() in place of the load that may create the settings row.
letter_store::letter_store(const store::login& who, letter_kind kind, store_use use, letter_edition edition)
    : who_(who), conn_(who.db()), kind_(kind), edition_(edition),
      settings_(use == store_use::reading ? automation_settings_store(conn_, who.company).peek()
                                          : load_register_settings(conn_, who.company)),
      decl_(declare())
{
}

const register_codes& letter_store::codes() const { return codes_of(kind_); }

// --- reading -------------------------------------------------------------

namespace detail {

// Every declared column of the letter table, then the party columns the
// rows carry computed: the outside parties' names and person kinds.
QString letter_select()
{
    // The text is put together once, on the first call, from the schema's column list, and reused
    // afterwards. LEFT JOIN keeps a letter whose sender or recipient code matches no person; its
    // party columns then come back as NULL.
    static const QString sql = [] {
        QStringList columns;
        for (const column_def& c : schema::year().table(QStringLiteral("kavon_sanad")).columns)
            columns << QStringLiteral("s.") + c.name;
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
            + QStringLiteral(", pf.family, pf.name, pf.laghab, pf.no_person, pg.family, pg.name, pg.laghab, pg.no_person,"
                             " pg.address"
                             " FROM kavon_sanad s"
                             " LEFT JOIN file_person pf ON pf.company = s.company AND pf.serial = s.faras"
                             " LEFT JOIN file_person pg ON pg.company = s.company AND pg.serial = s.gir");
    }();
    return sql;
}

// read_one uses this count to find where the riding columns start. With 40 declared columns the
// parties take positions 40 to 48 and the riding ones begin at 49.
int letter_columns()
{
    // The declared columns, then the nine of the parties.
    return int(schema::year().table(QStringLiteral("kavon_sanad")).columns.size()) + 9;
}

letter letter_from(const QVariantList& values)
{
    const auto& columns = schema::year().table(QStringLiteral("kavon_sanad")).columns;
    letter out;
    const int n = int(columns.size());
    // Values are matched to columns by position alone, which works because letter_select lists the
    // columns from the same schema table in the same order.
    for (int i = 0; i < n; ++i) {
        const QVariant& v = values.at(i);
        // NULL is stored as an empty text, so that later tests for a blank field need not tell
        // NULL from blank.
        out.fields.set(columns[size_t(i)].name, v.isNull() ? QVariant(QString()) : v);
    }
    // Offsets from n follow the join columns in letter_select: n to n + 3 belong to the sender, n
    // + 4 to n + 8 to the recipient, whose address comes last.
    out.fields.set(QStringLiteral("faras_name"), person_title(values.at(n), values.at(n + 1), values.at(n + 2)));
    out.fields.set(QStringLiteral("no_faras"), values.at(n + 3).isNull() ? QString() : values.at(n + 3).toString());
    out.fields.set(QStringLiteral("gir_name"), person_title(values.at(n + 4), values.at(n + 5), values.at(n + 6)));
    out.fields.set(QStringLiteral("no_gir"), values.at(n + 7).isNull() ? QString() : values.at(n + 7).toString());
    out.fields.set(QStringLiteral("gir_address"), values.at(n + 8).isNull() ? QString() : values.at(n + 8).toString());
    return out;
}

} // namespace detail

using detail::letter_from;
using detail::letter_select;

std::optional<letter> letter_store::read_one(const QString& condition, const QVariantList& params,
                                              const QString& order, store::riding_columns* also) const
{
    // Placeholders are filled in the order they stand in the statement: first the riding items in
    // the select list, then company and register code, then the caller's condition. Appending the
    // values in another order would bind them to the wrong marks.
    QVariantList all;
    QString sql = letter_select();
    if (also && !also->items.trimmed().isEmpty()) {
        // The other reader's items end the select list, before the FROM.
        static const QString from = QStringLiteral(" FROM kavon_sanad s");
        sql.insert(sql.indexOf(from), QStringLiteral(", ") + also->items);
        all += also->values;
    }
    all << who_.company << codes().code;
    all += params;
    sql += QStringLiteral(" WHERE s.company = ? AND s.no_sanad = ?");
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    // With LIMIT 1 the order decides which letter is returned when several meet the condition.
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
    const auto rows = conn_.rows(sql, all);
    if (rows.empty())
        return std::nullopt;
    // Whatever follows the letter's own columns belongs to the other reader. When no row is found,
    // `also->read` is left as it was.
    if (also)
        also->read = rows.front().mid(detail::letter_columns());
    return letter_from(rows.front());
}

std::optional<letter> letter_store::find(qint64 number) const
{
    return with_lines(read_one(QStringLiteral("s.daftar_num = ?"), {number}, QStringLiteral("s.daftar_num")));
}

std::optional<letter> letter_store::find_beyond(qint64 number, bool forward, store::riding_columns* also) const
{
    // The direction sets both the comparison and the order. With letters 3, 5 and 7, going back
    // from 7 must sort descending to reach 5; an ascending order would return 3.
    return with_lines(read_one(forward ? QStringLiteral("s.daftar_num > ?") : QStringLiteral("s.daftar_num < ?"), {number},
                               forward ? QStringLiteral("s.daftar_num") : QStringLiteral("s.daftar_num DESC"), also));
}

std::optional<letter> letter_store::with_lines(std::optional<letter> out) const
{
    // Plain lines travel with the letter.
    if (out && !decl_->children.empty())
        if (const auto record = store::register_store(*decl_, who_).load(out->number()))
            out->lines = record->lines;
    return out;
}

store::declared_record letter_store::record_of(const loaded_letter& loaded) const
{
    store::declared_record record;
    record.row = loaded.stored;
    // Set from the snapshot's number, replacing the form in which the column was read.
    record.row.set(QStringLiteral("daftar_num"), loaded.number);
    for (const store::child_decl& c : decl_->children)
        record.lines.insert(c.travel_name(), loaded.lines.value(c.travel_name()));
    return record;
}

QList<int> letter_store::carrying_lines(qint64 number, const QString& table) const
{
    QList<int> out;
    // A table name cannot be bound as a value and is placed in the statement's text, so only the
    // line tables of this kind get that far; another name gives an empty list.
    if (!codes().line_tables.contains(table, Qt::CaseInsensitive))
        return out;
    // COALESCE makes NULL count like 0 or blank, so a line is listed only when at least one of the
    // three columns really holds something.
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT radif FROM %1 WHERE company = ? AND daftar_num = ? AND (COALESCE(inbox, 0) <> 0"
                            " OR COALESCE(TRIM(pasokh), '') <> '' OR COALESCE(TRIM(status), '') <> '') ORDER BY radif")
                 .arg(table),
             {who_.company, number}))
        out << r.value(0).toInt();
    return out;
}

std::optional<letter> letter_store::find_by_letter_number(const QString& nameh_num) const
{
    const QString typed = nameh_num.trimmed();
    // A blank number returns nothing, rather than finding a letter whose number is stored blank.
    if (typed.isEmpty())
        return std::nullopt;
    // If several letters carry the number, the one with the lowest register number is returned.
    // Its plain lines are not read here, unlike in find.
    return read_one(QStringLiteral("s.nameh_num = ?"), {typed}, QStringLiteral("s.daftar_num"));
}

loaded_letter letter_store::loaded(const letter& shown) const
{
    loaded_letter out;
    out.number = shown.number();
    out.daftar_date = shown.text(QStringLiteral("daftar_date"));
    out.nameh_num = shown.text(QStringLiteral("nameh_num"));
    out.nameh_date = shown.text(QStringLiteral("nameh_date"));
    out.final_flag = shown.text(QStringLiteral("final")).trimmed();
    // A blank mark becomes "0", the same text final_flag gives for a missing or NULL value, so the
    // two can be compared.
    if (out.final_flag.isEmpty())
        out.final_flag = QStringLiteral("0");
    // A copy, so later typing in the shown letter does not change it. It also carries the computed
    // party columns that letter_from added.
    out.stored = shown.fields;
    out.lines = shown.lines;
    return out;
}

QString letter_store::final_flag(qint64 number) const
{
    const QVariant v = conn_.scalar(
        QStringLiteral("SELECT final FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
        {who_.company, codes().code, number});
    // Going through int gives the mark one plain form, and a letter that does not exist reads as
    // not final.
    return v.isValid() && !v.isNull() ? QString::number(v.toInt()) : QStringLiteral("0");
}

bool letter_store::may_update() const
{
    return who_.allowed(edition().update_right);
}

bool letter_store::may_delete() const
{
    // For the secretariat this is the same right as may_update tests, as its edition names one
    // right for both.
    return who_.allowed(edition().delete_right);
}

const document_kind& letter_store::document() const
{
    return document_kinds::registry().kind(codes().kind_name);
}

registration_span registration_span_of(const store::login& who, const QString& scope, const QVariantList& params)
{
    // The company comes first because its mark stands before those of `scope` in the statement.
    QVariantList values{who.company};
    values += params;
    const QString where = scope.isEmpty() ? QString() : QStringLiteral(" AND ") + scope;
    // One aggregate a statement: the engine finds a lone MIN or MAX by its index.
    const auto bound = [&](const char* of) {
        // Both texts are filled in by one arg call, so a percent sign followed by a digit inside
        // `scope` is not taken for a place to fill.
        return who.db().scalar(
            QStringLiteral("SELECT %1(daftar_date) FROM kavon_sanad WHERE company = ?%2").arg(QLatin1String(of), where),
            values);
    };
    registration_span out;
    const QVariant latest = bound("MAX");
    // MAX over no rows, or over only NULL dates, gives NULL. The span is then returned with found
    // false and the MIN statement is not run.
    if (!latest.isValid() || latest.isNull())
        return out;
    out.found = true;
    out.latest = latest.toString();
    out.earliest = bound("MIN").toString();
    return out;
}

QString every_letter_kind_sql(QVariantList& params)
{
    QStringList marks;
    // Each kind kept adds one mark and one value together, so the two stay in step. The values go
    // after those already in `params`, so the returned condition must stand after the marks they
    // belong to.
    for (const document_kind& k : document_kinds::registry().kinds())
        if (k.document_table == QLatin1String("kavon_sanad") && k.kind_value.isValid()) {
            marks << QStringLiteral("?");
            params << k.kind_value;
        }
    return QStringLiteral("no_sanad IN (%1)").arg(marks.join(u','));
}

} // namespace kavon::secretariat::letters
