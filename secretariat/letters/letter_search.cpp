// The letter search: the filter panel's declaration, the result list's
// columns and the search over the register.
#include "secretariat/letters/letter_store.h"

#include <QHash>
#include <QSqlQuery>
#include <limits>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/like_pattern.h"
#include "database/store/typed_value.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "secretariat/letters/letter_rows.h"
#include "services/login_state.h"

namespace kavon::secretariat::letters {

using detail::letter_from;
using detail::letter_select;

namespace {

using fk = kit::filter_decl::kind;

// The columns a filter may name: the letter table's own, as the schema
// declares them (the panel's conditions reach SQL only through this list).
bool searchable_column(const QString& column)
{
    return schema::year().table(QStringLiteral("kavon_sanad")).column(column) != nullptr;
}

// A line table a filter may look into: one of the letter kinds' line
// tables holding the letter's number and the column tested.
bool searchable_lines(const kit::search_condition& c)
{
    // The name must be one of the listed line tables before the schema is asked for it. All three
    // kinds are gone through, since the condition itself does not say which kind's panel declared
    // it.
    bool listed = false;
    for (letter_kind k : {letter_kind::incoming, letter_kind::outgoing, letter_kind::internal})
        listed = listed || codes_of(k).line_tables.contains(c.line_table, Qt::CaseInsensitive);
    if (!listed)
        return false;
    const table_def& lines = schema::year().table(c.line_table);
    // The key column must exist because it joins the line to the letter. The blank-tested column
    // is optional, so an empty name passes, while a name that is given must be a column of the
    // same table.
    if (!lines.column(c.line_key) || (!c.line_blank.isEmpty() && !lines.column(c.line_blank)))
        return false;
    // The subquery built for a line condition ties line and letter by `company` and the key
    // column, nothing else. A filter asking for another shared column is therefore refused here
    // instead of being run with that column left out.
    for (const QString& shared : c.line_shared)
        if (shared.compare(QLatin1String("company"), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The own persons' names for the session's company (none when the read
// fails: its reason is said).
QStringList session_own_persons()
{
    // Only a database error is turned into an empty list, so the pick list then simply offers no
    // names. Any other exception passes through to the caller.
    try {
        login_state& state = current_login();
        return letter_store::own_person_names(kit::session_connection(state), state.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return {};
}

// The bound columns of the result list.
QStringList result_names(letter_kind kind, letter_edition edition)
{
    // Hidden columns are included, so their values are already in the result when a group box
    // shows them. The order is that of `result_columns`, and the names are the `column` parts,
    // which `result_set` looks up among a letter's fields.
    QStringList names;
    for (const result_column& c : letter_store::result_columns(kind, edition))
        names << c.column;
    return names;
}

} // namespace

// Takes the connection and company as arguments, so it can be called without a store, as the
// filter panel's callback does. Names come back trimmed and ordered by the stored name; blank ones
// are left out and equal ones are all kept.
QStringList letter_store::own_person_names(connection& conn, int company)
{
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("kavon_person"))
                                          .select({QStringLiteral("person_name")})
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("no_person"), 2)
                                          .order_by(QStringLiteral("person_name"))
                                          .rows();
    QStringList out;
    for (const QVariantList& r : rows.rows())
        if (const QString name = r.value(0).toString().trimmed(); !name.isEmpty())
            out << name;
    return out;
}

// Declares the panel's filters for one kind and edition. Each names its box or boxes and a column
// of the letter table, and that column name must be one the schema holds, as `search_condition`
// refuses others. The order of the pushes is the order of the returned list, and the secretariat
// leaves early, before the final and void pairs.
std::vector<kit::filter_decl> letter_store::search_filters(letter_kind kind, letter_edition edition)
{
    const bool in = kind == letter_kind::incoming;
    const bool out = kind == letter_kind::outgoing;
    const bool internal = kind == letter_kind::internal;
    // The plain secretariat searches a subset: its unit boxes follow the
    // kind, its two archive boxes each add their condition, its dates of
    // reference and follow-up are date boxes, its register bounds take
    // digits only; it has no file number, final or void boxes.
    const bool sec = edition == letter_edition::secretariat;
    // The two editions' screens name the same button differently, so each range filter gives both
    // names and this picks one: the register date range gets `ta_daftar_date` in the automation
    // and `SSCommand14` in the secretariat.
    const auto button = [sec](const char* automation, const char* secretariat) {
        return sec ? secretariat : automation;
    };
    kit::filter_decl number = kit::range_filter("mdaftar_num1", "mdaftar_num2", button("ta_daftar_num", "SSCommand15"),
                                                QStringLiteral("رديف دفتر"), "daftar_num");
    number.zero_open = number.digits_only = sec;
    std::vector<kit::filter_decl> f{
        number,
        kit::date_range_filter("mdaftar_date1", "mdaftar_date2", button("ta_daftar_date", "SSCommand14"),
                               QStringLiteral("از تاريخ ثبت"), "daftar_date"),
        kit::contains_filter("mnameh_num1", QStringLiteral("شماره نامه"), "nameh_num"),
        kit::date_range_filter("mnameh_date1", "mnameh_date2", button("ta_nameh_date", "SSCommand10"),
                               QStringLiteral("از تاريخ نامه"), "nameh_date"),
        kit::equal_filter("mpeavast1", QStringLiteral("پيوست"), "peavast"),
    };
    // The own persons' lists offer the company's own persons and compare
    // the stored names; the outside party is a filter the screen fills (its
    // code).
    const auto own = [](const char* box, const QString& caption, const char* column) {
        // The function itself is stored, not its result, so declaring the filters reads nothing
        // from the database. The names belong to the company the session has when the list is
        // read, not when it was declared.
        kit::filter_decl d = kit::listed_filter(QLatin1String(box), caption, QLatin1String(column));
        d.read_choices = session_own_persons;
        return d;
    };
    // The own side depends on the kind: the recipient for incoming letters, the sender for
    // outgoing ones, both for internal ones. The box left over for the outside party,
    // `faras_list1` or `gir_list1`, is declared by `screen_filters`, so each of the two names is
    // declared once per kind.
    if (in)
        f.push_back(own("gir_list1", QStringLiteral("گيرنده"), "name_gir"));
    if (!in)
        f.push_back(own("faras_list1", QStringLiteral(" نام فرستنده"), "name_faras"));
    if (internal)
        f.push_back(own("gir_list1", QStringLiteral(" نام گيرنده"), "name_gir"));
    // The units, subject and classifications are pick lists of the base
    // lists the letter's own fields offer, read as each drops down: a typed
    // text none of them holds is refused as the box is left. The units of
    // the outside side are the outside organisations' in the automation,
    // the company's own everywhere else.
    using masterdata::list_store;
    const auto listed = [](const char* box, const QString& caption, const char* column, list_store store, int code) {
        kit::filter_decl d = kit::base_list_filter(QLatin1String(box), caption, QLatin1String(column),
                                                   masterdata::base_list_rows(store, code), QString());
        d.listed_only = true;
        return d;
    };
    const int outside_units = 108, own_units = 27;
    // The automation offers both unit boxes for every kind. The secretariat offers the recipient's
    // unit for incoming letters, the sender's for outgoing ones and both for internal ones. List
    // 108 is used just for the automation's outside side: an outgoing letter's recipient unit
    // reads 108 and its sender unit 27, an incoming letter's the reverse.
    if (!sec || !out)
        f.push_back(listed("mvahead_gir1", QStringLiteral("واحد گيرنده"), "vahead_gir", list_store::list_group,
                           !sec && out ? outside_units : own_units));
    if (!sec || !in)
        f.push_back(listed("mvahead_faras1", QStringLiteral("واحد فرستنده"), "vahead_faras", list_store::list_group,
                           !sec && in ? outside_units : own_units));
    f.push_back(listed("mmozoh1", QStringLiteral("موضوع"), "mozoh", list_store::list_desc, 2));
    f.push_back(listed("mmorsal1", QStringLiteral("فرم مرسله"), "morsal", list_store::list_group, 23));
    f.push_back(listed("mnameh1", QStringLiteral("نوع"), "nameh", list_store::list_group, 24));
    f.push_back(listed("mtabag1", QStringLiteral("طبقه بندي "), "tabag", list_store::list_group, 25));
    f.push_back(listed("molaviat1", QStringLiteral("الويت"), "olaviat", list_store::list_group, 26));
    // In the automation these two boxes are plain equality boxes sharing one short caption; in the
    // secretariat each has its own caption and is marked as a date. Both test for equality, not
    // for a range.
    const auto one_date = [sec](const char* box, const QString& caption, const char* column) {
        kit::filter_decl d = kit::equal_filter(box, sec ? caption : QStringLiteral("تاريخ "), column);
        d.date = sec;
        return d;
    };
    f.push_back(kit::equal_filter("mataf_num1", QStringLiteral("شماره عطف"), "ataf_num"));
    f.push_back(one_date("mataf_date1", QStringLiteral("تاريخ عطف"), "ataf_date"));
    f.push_back(kit::equal_filter("mpayro_num1", QStringLiteral("شماره پيرو"), "payro_num"));
    f.push_back(one_date("mpayro_date1", QStringLiteral("تاريخ پيرو"), "payro_date"));
    f.push_back(kit::date_range_filter("mbaygan_date1", "mbaygan_date2", button("ta_baygan_date", "SSCommand11"),
                                       QStringLiteral("از تاريخ بايگاني"), "baygan_date"));
    f.push_back(kit::equal_filter("mbaygan_place1", QStringLiteral("محل بايگاني"), "baygan_place"));
    if (!sec)
        f.push_back(kit::equal_filter("mparvandeh1", QStringLiteral("شماره پرونده"), "parvandeh"));
    f.push_back(kit::contains_filter("mattach1", QStringLiteral("ملاحظات"), "attach"));
    // The secretariat's two archive boxes are independent: each tick adds its own condition on
    // `baygan`, and one letter cannot meet both. The return here is what keeps the final and void
    // pairs out of this edition.
    if (sec) {
        kit::filter_decl archived = kit::pair_filter("only_baygan", QStringLiteral("فقط بايگاني شده"),
                                                     "not_only_baygan", QStringLiteral("فقط بايگاني نشده"), "baygan");
        archived.pairing = kit::filter_decl::pair_kind::independent;   // both ticked: nothing
        f.push_back(archived);
        return f;
    }
    f.push_back(kit::pair_filter("only_baygan", QStringLiteral("بايگاني شده"), "not_only_baygan",
                                 QStringLiteral("بايگاني نشده"), "baygan"));
    f.push_back(kit::pair_filter("mfinal1", QStringLiteral("قظعي شده"), "mun_final1", QStringLiteral("قطعي نشده"),
                                 "final"));
    f.push_back(kit::pair_filter("mbatel1", QStringLiteral("باطل شده"), "mun_batel1", QStringLiteral("باطل نشده"),
                                 "batel"));
    return f;
}

// Names the filters the screen fills itself, which reach the search as the separate code fields of
// `letter_search` and not as panel conditions. An internal letter has no outside party, centre or
// project, so its list is empty in the secretariat and holds just the unanswered box in the
// automation.
std::vector<screen_filter> letter_store::screen_filters(letter_kind kind, letter_edition edition)
{
    const bool sec = edition == letter_edition::secretariat;
    std::vector<screen_filter> out;
    if (kind == letter_kind::incoming)
        out.push_back({QStringLiteral("faras_list1"), QStringLiteral("فرستنده")});
    if (kind == letter_kind::outgoing)
        out.push_back({QStringLiteral("gir_list1"), sec ? QStringLiteral("گيرنده") : QStringLiteral("نام گيرنده")});
    if (kind != letter_kind::internal) {
        out.push_back({QStringLiteral("center_list1"), QStringLiteral("مركز")});
        out.push_back({QStringLiteral("projeh_list1"), QStringLiteral("پروژه")});
    }
    // The secretariat's lines are plain: no line or answer filters.
    if (sec)
        return out;
    if (kind != letter_kind::internal) {
        out.push_back({QStringLiteral("mgir_arja"), QStringLiteral("گيرنده ارجاع")});
        out.push_back({QStringLiteral("mfaras_arja"), QStringLiteral("فرستنده ارجاع")});
    }
    out.push_back({QStringLiteral("mun_pasokh1"), QStringLiteral("پاسخ داده نشده")});
    return out;
}

// Describes the result list: each column's screen name, the field it shows, caption, width in
// twips (1440 to the inch), whether it starts hidden, and the number of the box that shows or
// hides it. Vector order is column order. The screen name and the field may differ, so
// `column_group_change` answers with screen names while `result_names` takes fields.
std::vector<result_column> letter_store::result_columns(letter_kind kind, letter_edition edition)
{
    const auto c = [](const char* name, const char* column, const QString& caption, int twips, int group) {
        return result_column{QString::fromLatin1(name), QString::fromLatin1(column), caption, twips, false, group};
    };
    if (edition == letter_edition::secretariat) {
        // The register's numbers and dates first; the parties and units in
        // the kind's order; then the columns hidden at first.
        const QString to = QStringLiteral("گيرنده"), from = QStringLiteral("فرستنده");
        const QString to_unit = QStringLiteral("واحد گيرنده"), from_unit = QStringLiteral("واحد فرستنده");
        std::vector<result_column> out{
            c("daftar_num", "daftar_num", QStringLiteral("رديف دفتر"), 1085, 0),
            c("nameh_num", "nameh_num", QStringLiteral("شماره نامه"), 1773, 0),
            c("nameh_date", "nameh_date", QStringLiteral("تاريخ نامه"), 1773, 0),
            c("peavast", "peavast", QStringLiteral("پيوست"), 2117, 1),
        };
        // The outside party's name is read from `faras_name` or `gir_name`, an own person's from
        // `name_faras` or `name_gir`. That is why the same screen column `gir` shows `name_gir`
        // for an incoming letter and `gir_name` for an outgoing one.
        switch (kind) {
        case letter_kind::incoming:
            out.push_back(c("faras", "faras_name", from, 2646, 1));
            out.push_back(c("gir", "name_gir", to, 2646, 1));
            out.push_back(c("vahead_gir", "vahead_gir", to_unit, 2117, 1));
            break;
        case letter_kind::outgoing:
            out.push_back(c("gir", "gir_name", to, 2646, 1));
            out.push_back(c("faras", "name_faras", from, 2646, 1));
            out.push_back(c("vahead_gir", "vahead_faras", from_unit, 2117, 1));
            break;
        case letter_kind::internal:
            out.push_back(c("vahead_faras", "vahead_faras", from_unit, 2117, 1));
            out.push_back(c("faras", "name_faras", from, 2117, 1));
            out.push_back(c("vahead_gir", "vahead_gir", to_unit, 2117, 1));
            out.push_back(c("gir", "name_gir", to, 2117, 1));
            break;
        }
        out.push_back(c("mozoh", "mozoh", QStringLiteral("موضوع نامه"), 3200, 1));
        // Remembered before the hidden columns are added, because the number of visible ones
        // depends on the kind: 4 + 3 + 1 = 8 for incoming and outgoing letters, 4 + 4 + 1 = 9 for
        // internal ones. Everything from this index on starts hidden.
        const size_t first_hidden = out.size();
        for (const result_column& h :
             {c("payro_num", "payro_num", QStringLiteral("شماره پيرو"), 1773, 0),
              c("payro_date", "payro_date", QStringLiteral("تاريخ پيرو"), 1773, 0),
              c("ataf_num", "ataf_num", QStringLiteral("شماره عطف"), 1773, 0),
              c("ataf_date", "ataf_date", QStringLiteral("تاريخ عطف"), 1773, 0),
              c("olaviat", "olaviat", QStringLiteral("الويت"), 1773, 2), c("tabag", "tabag", QStringLiteral("طبقه"), 1773, 2),
              c("nameh", "nameh", QStringLiteral("نوع"), 1773, 2), c("morsal", "morsal", QStringLiteral("مرسله"), 1773, 2),
              c("baygan_date", "baygan_date", QStringLiteral("تاريخ بايگاني"), 1773, 3),
              c("baygan_place", "baygan_place", QStringLiteral("محل بايگاني"), 2646, 3),
              c("attach", "attach", QStringLiteral("توضيحات"), 3200, 3)})
            out.push_back(h);
        for (size_t i = first_hidden; i < out.size(); ++i)
            out[i].hidden = true;
        return out;
    }
    // These eleven columns must stay at the front and stay eleven: the loop at the end of the
    // method hides them by position, not by name.
    std::vector<result_column> out{
        c("attach", "attach", QStringLiteral("توضيحات"), 3200, 3),
        c("baygan_place", "baygan_place", QStringLiteral("محل بايگاني"), 3200, 3),
        c("baygan_date", "baygan_date", QStringLiteral("تاريخ بايگاني"), 3200, 3),
        c("morsal", "morsal", QStringLiteral("مرسله"), 3200, 2),
        c("nameh", "nameh", QStringLiteral("نوع"), 3200, 2),
        c("tabag", "tabag", QStringLiteral("طبقه"), 3200, 2),
        c("olaviat", "olaviat", QStringLiteral("الويت"), 3200, 2),
        c("ataf_date", "ataf_date", QStringLiteral("تاريخ عطف"), 3200, 0),
        c("ataf_num", "ataf_num", QStringLiteral("شماره عطف"), 3200, 0),
        c("payro_date", "payro_date", QStringLiteral("تاريخ پيرو"), 3200, 0),
        c("payro_num", "payro_num", QStringLiteral("شماره پيرو"), 3200, 0),
    };
    const QString subject = QStringLiteral("موضوع نامه");
    const QString to_unit = QStringLiteral("واحد گيرنده"), from_unit = QStringLiteral("واحد فرستنده");
    const QString to = QStringLiteral("گيرنده"), from = QStringLiteral("فرستنده"), enclosure = QStringLiteral("پيوست");
    switch (kind) {
    case letter_kind::incoming:
        out.push_back(c("mozoh", "mozoh", subject, 3200, 1));
        out.push_back(c("vahead_gir", "vahead_gir", to_unit, 2117, 1));
        out.push_back(c("gir", "name_gir", to, 2646, 1));
        out.push_back(c("vahead_faras", "vahead_faras", from_unit, 2117, 0));
        out.push_back(c("faras", "faras_name", from, 2646, 1));
        out.push_back(c("peavast", "peavast", enclosure, 2646, 1));
        break;
    case letter_kind::outgoing:
        out.push_back(c("mozoh", "mozoh", subject, 3200, 1));
        out.push_back(c("vahead_faras", "vahead_faras", from_unit, 2117, 0));
        out.push_back(c("faras", "name_faras", from, 2646, 1));
        out.push_back(c("vahead_gir", "vahead_gir", to_unit, 2117, 1));
        out.push_back(c("gir", "gir_name", to, 2646, 1));
        out.push_back(c("peavast", "peavast", enclosure, 2646, 1));
        break;
    case letter_kind::internal:
        out.push_back(c("mozoh", "mozoh", subject, 2646, 1));
        out.push_back(c("gir", "name_gir", to, 2117, 1));
        out.push_back(c("vahead_gir", "vahead_gir", to_unit, 2117, 1));
        out.push_back(c("faras", "name_faras", from, 2117, 1));
        out.push_back(c("vahead_faras", "vahead_faras", from_unit, 2117, 0));
        out.push_back(c("peavast", "peavast", enclosure, 2117, 1));
        break;
    }
    out.push_back(c("nameh_date", "nameh_date", QStringLiteral("تاريخ نامه"), 1773, 0));
    out.push_back(c("daftar_date", "daftar_date", QStringLiteral("تاريخ ثبت"), 1773, 0));
    out.push_back(c("nameh_num", "nameh_num", QStringLiteral("شماره نامه"), 1773, 0));
    out.push_back(c("daftar_num", "daftar_num", QStringLiteral("رديف دفتر"), 1085, 0));
    // The bound matches the eleven entries the vector was built with. A column added to or taken
    // from that first list needs this number changed too, or a wrong column starts hidden or
    // visible.
    for (size_t i = 0; i < 11; ++i)
        out[i].hidden = true;
    return out;
}

// Turns a tick on a group box into a list of changes for the screen to apply; nothing is stored
// here. The columns are found through the same `group` numbers that `result_columns` gives, so a
// column moved to another group follows its new box without a change here.
std::vector<column_change> letter_store::column_group_change(letter_kind kind, int box, bool ticked,
                                                             letter_edition edition)
{
    std::vector<column_change> out;
    for (const result_column& c : result_columns(kind, edition))
        if (c.group == box)
            out.push_back({c.name, ticked});
    // The secretariat's boxes only show and hide their groups.
    if (edition == letter_edition::secretariat)
        return out;
    // Showing the archive group also sets sizes: the archive date is narrowed to 1200 and centred
    // and the remarks widened to 5800, in place of the 3200 both are declared with. The archive
    // place is shown without a new width, and unticking the box sends visibility alone.
    if (box == 3 && ticked)
        for (column_change& c : out) {
            if (c.name == QLatin1String("baygan_date")) {
                c.twips = 1200;
                c.centred = true;
            } else if (c.name == QLatin1String("attach")) {
                c.twips = 5800;
            }
        }
    if (box == 1 && kind == letter_kind::internal)
        out.push_back({QStringLiteral("vahead_faras"), true});
    return out;
}

// Accepts ASCII digits after trimming, so "12" and " 12 " pass while "-3", "1.5" and Persian
// digits do not. Empty or blank text passes as well, since it stands for a bound left open.
bool letter_store::number_bound_valid(const QString& text)
{
    const QString t = text.trimmed();
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// Builds the WHERE clause, with the letter table under the alias `s`, and the values for its `?`
// marks in the same order. What `all` held before is replaced, so a caller with values of its own
// must keep them in another list or add them afterwards.
QString letter_store::search_condition(const letter_search& filter, QVariantList& all) const
{
    const short company = who_.company;
    QStringList where;
    QVariantList params;
    // Condition and values are added together so that the marks in the text and the entries in the
    // list stay in step. A condition without a mark passes an empty list.
    const auto add = [&](const QString& condition, const QVariantList& values) {
        where << condition;
        params += values;
    };
    for (const kit::search_condition& c : filter.conditions) {
        // A column or table name cannot be a bound value and has to be joined into the statement's
        // text, so a name the schema does not confirm stops the whole search with an error.
        // Skipping the condition would list more letters than were asked for.
        if (!searchable_column(c.column)
            || (c.what == kit::search_condition::kind::lines && !searchable_lines(c)))
            throw db_error(-44, QStringLiteral("letter search"), QStringLiteral("no filter on %1").arg(c.column));
        const QString column = QStringLiteral("s.") + c.column;
        const bool number = c.column == QStringLiteral("daftar_num");
        // The pointer can be dereferenced because `searchable_column` has just found the same
        // column in the same table.
        const column_def& declared = *schema::year().table(QStringLiteral("kavon_sanad")).column(c.column);
        // Decides how an equality value is bound: as a number for an integer column, as trimmed
        // text for the rest.
        const bool integer = declared.type.is_integer();
        // A text no letter could hold never reaches the statement.
        for (const QVariant* v : {&c.value, &c.to})
            if (v->typeId() == QMetaType::QString)
                store::check_searched_text(QStringLiteral("kavon_sanad"), declared, v->toString().trimmed());
        switch (c.what) {
        case kit::search_condition::kind::equal:
            add(column + QStringLiteral(" = ?"),
                {integer ? QVariant(c.value.toLongLong()) : QVariant(c.value.toString().trimmed())});
            break;
        case kit::search_condition::kind::contains: {
            const QString text = c.value.toString().trimmed();
            // A box holding nothing but spaces adds no condition, so it does not narrow the
            // search.
            if (text.isEmpty())
                break;
            // The secretariat's contains boxes take `%` and `_` as the
            // characters themselves.
            if (edition_ == letter_edition::secretariat
                && (text.contains(u'%') || text.contains(u'_') || text.contains(u'\\'))) {
                add(conn_.sql().plain_like_sql(column), {QVariant(store::plain_contains_pattern(text))});
                break;
            }
            // A column of a contains-search index is looked up through it.
            const table_def& letters = schema::year().table(QStringLiteral("kavon_sanad"));
            // Looks for an index declared for contains searches that covers this column. Without
            // one the plain LIKE is used; with one the dialect writes the condition and fills in
            // the values itself, because their number is its own affair.
            const auto index = std::find_if(letters.indexes.begin(), letters.indexes.end(), [&](const index_def& i) {
                return i.contains && i.columns.contains(c.column, Qt::CaseInsensitive);
            });
            if (index == letters.indexes.end()) {
                add(conn_.sql().like_sql(column), {QVariant(u'%' + text + u'%')});
            } else {
                QVariantList values;
                bool lead = false;
                const QString condition = conn_.sql().indexed_like_sql(letters.name, *index, column,
                                                                       u'%' + text + u'%', values, lead);
                add(condition, values);
            }
            break;
        }
        case kit::search_condition::kind::lines: {
            // The letter has a line of the table (of the company), its
            // tested column blank when one is named.
            // Looked for letter by letter through the line's key, so that a
            // list read a page at a time stops at its page.
            QString condition = QStringLiteral("EXISTS (SELECT 1 FROM %3 u WHERE u.company = s.company AND u.%2 = %1")
                                    .arg(column, c.line_key, c.line_table);
            if (!c.line_blank.isEmpty())
                condition += QStringLiteral(" AND (u.%1 IS NULL OR TRIM(u.%1) = '')").arg(c.line_blank);
            add(condition + u')', {});
            break;
        }
        // Either end may be missing, and each one present adds its own comparison, so both bounds
        // belong to the range. For the register number, 100 and 0 give just `s.daftar_num >= ?`
        // with 100. When the search follows the register, another column's range goes through
        // `row_tested_sql`, while the register number keeps its plain column.
        case kit::search_condition::kind::range: {
            // A register-number bound of 0 is no bound.
            const QString ranged = filter.along_register && !number ? conn_.sql().row_tested_sql(column) : column;
            if (c.value.isValid() && !(number && c.value.toLongLong() == 0))
                add(ranged + QStringLiteral(" >= ?"), {number ? QVariant(c.value.toLongLong()) : c.value});
            if (c.to.isValid() && !(number && c.to.toLongLong() == 0))
                add(ranged + QStringLiteral(" <= ?"), {number ? QVariant(c.to.toLongLong()) : c.to});
            break;
        }
        case kit::search_condition::kind::begins_with:
        case kit::search_condition::kind::blank:
        case kit::search_condition::kind::compare:
        case kit::search_condition::kind::custom:
            break; // no letter search panel declares these
        }
    }
    const bool internal = kind_ == letter_kind::internal;
    // The party, centre, project and referral fields are read for incoming and outgoing letters
    // alone; on an internal letter's search they are ignored even when filled. The party code is
    // tested against the outside side: `faras` for incoming, `gir` for outgoing.
    if (!internal) {
        if (!filter.party_code.trimmed().isEmpty())
            add(kind_ == letter_kind::incoming ? QStringLiteral("s.faras = ?") : QStringLiteral("s.gir = ?"),
                {filter.party_code.trimmed()});
        if (!filter.center_code.trimmed().isEmpty())
            add(QStringLiteral("s.center = ?"), {filter.center_code.trimmed()});
        if (!filter.projeh_code.trimmed().isEmpty())
            add(QStringLiteral("s.projeh = ?"), {filter.projeh_code.trimmed()});
        // The referral filters look into the first of the kind's line tables, so that list must
        // not be empty and its order matters. Recipient and sender are two separate subqueries: a
        // letter whose one line has the recipient and another line the sender meets both.
        const QString lines = codes().line_tables.front();
        if (!filter.line_recipient.trimmed().isEmpty())
            add(QStringLiteral("s.daftar_num IN (SELECT daftar_num FROM %1 WHERE company = ? AND mahal = ?)").arg(lines),
                {company, filter.line_recipient.trimmed()});
        if (!filter.line_sender.trimmed().isEmpty())
            add(QStringLiteral("s.daftar_num IN (SELECT daftar_num FROM %1 WHERE company = ? AND faras = ?)").arg(lines),
                {company, filter.line_sender.trimmed()});
    }
    // What is tested is whether a file number was given, not its value, so a file number of 0
    // still filters.
    if (filter.work_file)
        add(conn_.sql().whole_number_sql(QStringLiteral("s.parvandeh")) + QStringLiteral(" = ?"), {*filter.work_file});
    if (filter.unanswered) {
        // A letter counts as unanswered when at least one line in any of the kind's line tables is
        // open. The alternatives are put in brackets because the other conditions are joined with
        // AND, which binds tighter than OR.
        QStringList any;
        for (const QString& t : codes().line_tables) {
            // Looked for letter by letter: a list read a page at a time
            // stops at its page instead of gathering every open line first.
            any << QStringLiteral("EXISTS (SELECT 1 FROM %1 u WHERE u.company = s.company AND u.daftar_num = s.daftar_num "
                                  "AND u.pasokh = '')")
                       .arg(t);
        }
        where << QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }

    // Company and kind go first because their two marks open the clause, ahead of the marks the
    // filters added. They are there even when no filter is set, so an empty search lists the
    // register of this company and kind and nothing beyond it.
    all = {company, codes().code};
    all += params;
    QString sql = QStringLiteral(" WHERE s.company = ? AND s.no_sanad = ?");
    for (const QString& w : where)
        sql += QStringLiteral(" AND ") + w;
    return sql;
}

// The meeting point of the full search and the reading by numbers. Each row is read as a whole
// letter by `letter_from` and then cut down to the wanted names, so `names` must use the field
// names `letter_from` fills. Rows come by register number whatever order the caller had in mind.
routines::record_set letter_store::result_set(const QString& condition, const QVariantList& params,
                                              const QStringList& names) const
{
    std::vector<QVariantList> rows;
    for (const QVariantList& values : conn_.rows(letter_select() + condition + QStringLiteral(" ORDER BY s.daftar_num"), params)) {
        const letter l = letter_from(values);
        QVariantList row;
        row.reserve(names.size());
        for (const QString& n : names)
            row << l.fields.value(n);
        rows.push_back(std::move(row));
    }
    return routines::record_set(names, std::move(rows));
}

// Reads every matching letter at once. For a list read page by page, `search_numbers` gives the
// page's numbers and `result_rows` then reads those letters.
routines::record_set letter_store::search(const letter_search& filter) const
{
    QVariantList params;
    const QString condition = search_condition(filter, params);
    return result_set(condition, params, result_names(kind_, edition_));
}

// Gives the matching register numbers in rising order. A negative `count` means no limit: -1 with
// offset 0 adds no LIMIT at all, -1 with offset 50 skips fifty and reads the rest, and 0 gives
// nothing.
std::vector<qint64> letter_store::search_numbers(const letter_search& filter, qint64 offset, qint64 count) const
{
    QVariantList params;
    const QString condition = search_condition(filter, params);
    // A range of dates (or other values than the register number) picks
    // letters that lie together along the register, often at its far end.
    const bool ranged = std::any_of(filter.conditions.begin(), filter.conditions.end(), [](const kit::search_condition& c) {
        // A range counts only when at least one bound is set. A range on the register number is
        // left out, since it already follows the order the numbers are sorted in.
        return c.what == kit::search_condition::kind::range && c.column.compare(QLatin1String("daftar_num"), Qt::CaseInsensitive) != 0
               && (c.value.isValid() || c.to.isValid());
    });
    const QString key = QStringLiteral("s.daftar_num");
    QString sql = QStringLiteral("SELECT s.daftar_num FROM ") + letter_table(filter) + condition + QStringLiteral(" ORDER BY ")
                  + (ranged && filter.index.isEmpty() && !filter.along_register ? conn_.sql().narrowed_key_order_sql(key)
                                                                                 : key);
    // OFFSET is written together with a LIMIT, so an offset without a count takes the largest
    // 64-bit number as its limit. A negative offset is raised to 0. Both values go in last,
    // because their marks close the statement.
    if (count >= 0 || offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        params << (count >= 0 ? count : std::numeric_limits<qint64>::max()) << std::max<qint64>(offset, 0);
    }
    std::vector<qint64> out;
    QSqlQuery q = conn_.exec(sql, params);
    while (q.next())
        out.push_back(q.value(0).toLongLong());
    return out;
}

// Hands out the statement and its values without running it. It uses the same condition and table
// as `search_numbers`, so the count and the pages cover the same letters as long as the filter is
// the same.
QString letter_store::search_count_sql(const letter_search& filter, QVariantList& params) const
{
    const QString condition = search_condition(filter, params);
    return QStringLiteral("SELECT COUNT(*) FROM ") + letter_table(filter) + condition;
}

qint64 letter_store::search_count(const letter_search& filter) const
{
    QVariantList params;
    const QString sql = search_count_sql(filter, params);
    return conn_.scalar(sql, params).toLongLong();
}

QString letter_store::letter_table(const letter_search& filter) const
{
    // An index named in the filter wins over `along_register`; with neither, the database chooses
    // its own way.
    const QString index = !filter.index.isEmpty() ? filter.index
                          : filter.along_register ? QStringLiteral("company_kind_number")
                                                  : QString();
    if (index.isEmpty())
        return QStringLiteral("kavon_sanad s");
    const table_def& letters = schema::year().table(QStringLiteral("kavon_sanad"));
    // The index name is joined into the statement's text, so it must be one the schema declares
    // for this table; otherwise the search ends with an error. The comparison ignores case.
    if (std::none_of(letters.indexes.begin(), letters.indexes.end(),
                     [&](const index_def& i) { return i.name.compare(index, Qt::CaseInsensitive) == 0; }))
        throw db_error(-44, QStringLiteral("letter search"), QStringLiteral("no index %1").arg(index));
    return conn_.sql().through_index_sql(letters.name, QStringLiteral("s"), index);
}

// Does for the line table, under the alias `a`, what `letter_table` does for the letters, with the
// index taken from the match and checked against that line table's own indexes.
QString letter_store::line_table(const table_def& lines, const line_match& match) const
{
    if (match.index.isEmpty())
        return lines.name + QStringLiteral(" a");
    if (std::none_of(lines.indexes.begin(), lines.indexes.end(),
                     [&](const index_def& i) { return i.name.compare(match.index, Qt::CaseInsensitive) == 0; }))
        throw db_error(-44, QStringLiteral("letter search"), QStringLiteral("no index %1").arg(match.index));
    return conn_.sql().through_index_sql(lines.name, QStringLiteral("a"), match.index);
}

// Builds everything after the select list, so the count and the page of numbers share one text.
// The values are appended to `params` in the order of the marks: the lines' company, the line
// columns' values, then the letter's own condition.
QString letter_store::line_search_sql(const letter_search& filter, const line_match& match, QVariantList& params) const
{
    // The table and its columns reach the statement only as the schema
    // declares them.
    const register_codes& own = codes();
    if (!own.line_tables.contains(match.table, Qt::CaseInsensitive))
        throw db_error(-44, QStringLiteral("letter search"), QStringLiteral("no lines in %1").arg(match.table));
    const table_def& lines = schema::year().table(match.table);
    QString where = QStringLiteral(" WHERE a.company = ?");
    params << who_.company;
    // The column is checked before the value, so an undeclared column is an error even with an
    // empty value. A blank value then adds no condition.
    for (const auto& [column, value] : match.equal) {
        if (!lines.column(column))
            throw db_error(-44, QStringLiteral("letter search"), QStringLiteral("no filter on %1").arg(column));
        if (value.trimmed().isEmpty())
            continue;
        where += QStringLiteral(" AND a.%1 = ?").arg(column);
        params << value.trimmed();
    }
    // The lines are walked (through the lines' index: the place's lines,
    // in their order) and each one's letter looked up by its number, so
    // that the first lines found are the first listed.
    QVariantList letter_params;
    // Gathered in a list of its own because `search_condition` replaces the list it is given;
    // passing `params` would lose the line values already in it.
    const QString condition = search_condition(filter, letter_params);
    params += letter_params;
    // The letter condition begins with its own WHERE, so the two joining tests can follow it with
    // AND. All five pieces go in through one `arg` call, which does not look for place markers
    // inside the text it has just inserted.
    return QStringLiteral(" FROM %1%2 AND EXISTS (SELECT 1 FROM %3%4 AND s.company = a.company AND s.daftar_num = a.daftar_num%5)")
        .arg(line_table(lines, match), where, letter_table(filter), condition, conn_.sql().kept_per_row_sql());
}

// Gives one number per matching line, not per letter: a letter with three matching lines appears
// three times in a row. `letter_rows_in_order` can turn such a list into rows without losing the
// repeats.
std::vector<qint64> letter_store::search_line_numbers(const letter_search& filter, const line_match& match,
                                                      qint64 offset, qint64 count) const
{
    QVariantList params;
    // Through the place's index the lines come in this order already: the
    // first batch is read without sorting all the place's lines.
    QString sql = QStringLiteral("SELECT a.daftar_num") + line_search_sql(filter, match, params)
                  + QStringLiteral(" ORDER BY a.daftar_num, a.radif");
    if (count >= 0 || offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        params << (count >= 0 ? count : std::numeric_limits<qint64>::max()) << std::max<qint64>(offset, 0);
    }
    std::vector<qint64> out;
    QSqlQuery q = conn_.exec(sql, params);
    while (q.next())
        out.push_back(q.value(0).toLongLong());
    return out;
}

QString letter_store::search_line_count_sql(const letter_search& filter, const line_match& match,
                                            QVariantList& params) const
{
    return QStringLiteral("SELECT COUNT(*)") + line_search_sql(filter, match, params);
}

// Counts lines, matching the entries `search_line_numbers` gives; a letter with three matching
// lines adds 3.
qint64 letter_store::search_line_count(const letter_search& filter, const line_match& match) const
{
    QVariantList params;
    const QString sql = search_line_count_sql(filter, match, params);
    return conn_.scalar(sql, params).toLongLong();
}

// Rows come back by register number and once per letter, even when `numbers` is in another order
// or repeats one.
routines::record_set letter_store::result_rows(const std::vector<qint64>& numbers) const
{
    return letter_rows(numbers, result_names(kind_, edition_));
}

// Gives exactly one entry per number asked for, in the same order. For 7, 3, 7 the read returns
// the rows 3 and 7, and the result is the row of 7, of 3 and of 7 again. A number without a letter
// gets an empty list, so positions still match and a caller must check for it.
std::vector<QVariantList> letter_store::letter_rows_in_order(const std::vector<qint64>& numbers,
                                                             const QStringList& columns) const
{
    QStringList read_columns = columns;
    // The register number is needed to match rows to numbers, so it is read even when not asked
    // for. The output goes by `columns`, so the added one does not show up in it.
    if (!read_columns.contains(QStringLiteral("daftar_num"), Qt::CaseInsensitive))
        read_columns << QStringLiteral("daftar_num");
    const routines::record_set read = letter_rows(numbers, read_columns);
    QHash<qint64, int> at;
    for (int r = 0; r < read.size(); ++r)
        at.insert(read.value(r, QStringLiteral("daftar_num")).toLongLong(), r);
    std::vector<QVariantList> out;
    out.reserve(numbers.size());
    for (qint64 n : numbers) {
        QVariantList values;
        if (const auto row = at.constFind(n); row != at.constEnd())
            for (const QString& c : columns)
                values << read.value(*row, c);
        out.push_back(std::move(values));
    }
    return out;
}

routines::record_set letter_store::letter_rows(const std::vector<qint64>& numbers, const QStringList& columns) const
{
    // An empty list would make `IN ()`, which standard SQL does not allow. The condition that is
    // never true gives a result without rows that still has its column names.
    if (numbers.empty())
        return result_set(QStringLiteral(" WHERE 1 = 0"), {}, columns);
    // Company and kind are tested along with the numbers, so a letter of another company or kind
    // with the same register number is not returned. Their two values come before the numbers, as
    // their marks do.
    QVariantList params{who_.company, codes().code};
    QStringList marks;
    for (qint64 n : numbers) {
        params << n;
        marks << QStringLiteral("?");
    }
    return result_set(QStringLiteral(" WHERE s.company = ? AND s.no_sanad = ? AND s.daftar_num IN (")
                          + marks.join(u',') + u')',
                      params, columns);
}

} // namespace kavon::secretariat::letters
