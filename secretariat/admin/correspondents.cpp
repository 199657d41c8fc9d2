#include "secretariat/admin/correspondents.h"

#include <QSqlQuery>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/replace_rows.h"
#include "database/store/typed_value.h"
#include "kit/opener.h"
#include "kit/person_card.h"
#include "kit/session.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_source.h"
#include "services/data/pick_lists.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"

namespace kavon::secretariat {

using masterdata::list_entry;
using masterdata::list_source;

namespace {

constexpr int business = 1;
constexpr int internal = 2;

// A party's full name: family, name and title, each trimmed, joined by
// single blanks (an empty part leaves no blank).
QString full_name_sql(const QString& f)
{
    return QStringLiteral("TRIM(COALESCE(TRIM(%1.family), '') "
                          "|| CASE WHEN TRIM(COALESCE(%1.name, '')) = '' THEN '' ELSE ' ' || TRIM(%1.name) END "
                          "|| CASE WHEN TRIM(COALESCE(%1.laghab, '')) = '' THEN '' ELSE ' ' || TRIM(%1.laghab) END)")
        .arg(f);
}

list_entry party_of(const lookup_rows& rows, size_t r)
{
    return {trim_blanks(rows.value(r, QStringLiteral("name")).toString()),
            trim_blanks(rows.value(r, QStringLiteral("serial")).toString()),
            trim_blanks(rows.value(r, QStringLiteral("no_person")).toString())};
}

// The party of a code in the session's shared list.
std::optional<list_entry> party_by_code(connection& conn, login_state& state, const QString& code)
{
    const QString wanted = trim_blanks(code);
    if (wanted.isEmpty())
        return std::nullopt;
    const auto rows = kit::session_lookup(conn, state).exact(conn, lookup_list::file_person, wanted);
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (trim_blanks(rows->value(r, QStringLiteral("serial")).toString()) == wanted)
            return party_of(*rows, r);
    return std::nullopt;
}

// The letters' internal parties held by code become names: the code's
// party's full name (empty for a code no party has) and an empty code.
// A code "0" is no party.
void convert_letter_parties(connection& conn, int company)
{
    const struct {
        int kind;
        const char* code;
        const char* name;
    } parties[] = {{1, "gir", "name_gir"}, {2, "faras", "name_faras"}, {3, "gir", "name_gir"}, {3, "faras", "name_faras"}};
    for (const auto& p : parties)
        conn.exec(QStringLiteral("UPDATE kavon_sanad SET %2 = COALESCE((SELECT %3 FROM file_person f WHERE f.company = "
                                 "kavon_sanad.company AND f.serial = TRIM(kavon_sanad.%1)), ''), %1 = '' "
                                 "WHERE company = ? AND no_sanad = ? AND TRIM(%1) <> '' AND TRIM(%1) <> '0'")
                      .arg(QLatin1String(p.code), QLatin1String(p.name), full_name_sql(QStringLiteral("f"))),
                  {company, p.kind});
}

// One save of a list: its rows replaced and `also` done in one
// transaction, under the list's lock, with the action-log row.
void save_list(login_state& state, connection& conn, int company, int kind,
               const std::vector<std::pair<QString, QString>>& rows, const QString& log_text,
               const std::function<void(connection&)>& also = {})
{
    store::login who = kit::store_login(state);
    who.conn = &conn;
    who.company = short(company);
    store::row_set set;
    set.table = QStringLiteral("kavon_person");
    set.scope = {{QStringLiteral("no_person"), kind}};
    set.columns = {QStringLiteral("person"), QStringLiteral("person_name")};
    set.lock = QStringLiteral("kavon_person_%1_%2").arg(kind).arg(company);
    set.log = store::write_log{companies::log_words::update, log_text, companies::module_log::automation, {}};
    set.also = also;
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const auto& [code, name] : rows)
        values.push_back({code, name});
    // A party whose code changed since it was picked: nothing is kept, and
    // the user is told of the value.
    if (const store::save_outcome out = store::replace_rows(who, set, values); !out.ok())
        throw db_error(refused_value_error, QStringLiteral("kavon_person"), out.column + u':' + out.value);
}

list_source business_source(login_state& state)
{
    list_source s;
    s.read = [](connection& conn, int company) {
        std::vector<list_entry> out;
        QSqlQuery q = conn.exec(QStringLiteral("SELECT %1, p.person, f.no_person FROM kavon_person p JOIN file_person f "
                                               "ON f.company = p.company AND f.serial = p.person "
                                               "WHERE p.company = ? AND p.no_person = ?")
                                    .arg(full_name_sql(QStringLiteral("f"))),
                                {company, business});
        while (q.next())
            out.push_back({trim_blanks(q.value(0).toString()), trim_blanks(q.value(1).toString()),
                           trim_blanks(q.value(2).toString())});
        return out;
    };
    s.replace = [&state](connection& conn, int company, const std::vector<list_entry>& rows) {
        // Only parties the register still holds are kept.
        std::vector<std::pair<QString, QString>> kept;
        for (const list_entry& row : rows)
            if (!trim_blanks(row.name).isEmpty())
                if (const std::optional<list_entry> party = party_by_code(conn, state, row.code))
                    kept.push_back({party->code, QString()});
        save_list(state, conn, company, business, kept, correspondent_texts::business_log);
    };
    s.offered = [&state](connection& conn, int, const QString& typed) {
        std::vector<list_entry> out;
        const auto rows = kit::session_lookup(conn, state).page(conn, lookup_list::file_person, trim_blanks(typed));
        for (size_t r = 0; r < rows->rows.size(); ++r)
            out.push_back(party_of(*rows, r));
        return out;
    };
    s.find = [&state](connection& conn, int, const QString& name) -> std::optional<list_entry> {
        const QString wanted = trim_blanks(name);
        const auto rows = kit::session_lookup(conn, state).exact(conn, lookup_list::file_person, wanted);
        for (size_t r = 0; r < rows->rows.size(); ++r)
            if (trim_blanks(rows->value(r, QStringLiteral("name")).toString()) == wanted)
                return party_of(*rows, r);
        return std::nullopt;
    };
    s.offered_captions = {QStringLiteral("نام شخص"), QStringLiteral("كد شخص"), QStringLiteral("نوع شخص")};
    s.card = [](const list_entry& row) { kit::open_person_card(row.kind == QLatin1String("1"), row.code.trimmed()); };
    return s;
}

list_source internal_source(login_state& state)
{
    list_source s;
    s.read = [](connection& conn, int company) {
        std::vector<list_entry> out;
        // A row still holding a party code shows the party's full name.
        QSqlQuery q = conn.exec(QStringLiteral("SELECT p.person, p.person_name, (SELECT %1 FROM file_person f WHERE "
                                               "f.company = p.company AND f.serial = TRIM(p.person)) "
                                               "FROM kavon_person p WHERE p.company = ? AND p.no_person = ?")
                                    .arg(full_name_sql(QStringLiteral("f"))),
                                {company, internal});
        while (q.next()) {
            const bool coded = !trim_blanks(q.value(0).toString()).isEmpty();
            out.push_back({trim_blanks(q.value(coded ? 2 : 1).toString()), {}, {}});
        }
        return out;
    };
    s.replace = [&state](connection& conn, int company, const std::vector<list_entry>& rows) {
        std::vector<std::pair<QString, QString>> names;
        for (const list_entry& row : rows)
            if (const QString name = trim_blanks(row.name); !name.isEmpty())
                names.push_back({QString(QLatin1String("")), name});
        save_list(state, conn, company, internal, names, correspondent_texts::internal_log,
                  [company](connection& c) { convert_letter_parties(c, company); });
    };
    return s;
}

// The secretariat's edition of a list: its own name and caption, a name
// may stand twice, and a party's kind is kept out of sight.
masterdata::list_definition secretariat_edition(masterdata::list_definition d, const char* form, const char* caption)
{
    d.form = form;
    d.caption = caption;
    d.duplicates = masterdata::duplicate_rule::kept;
    d.kind_hidden = true;
    return d;
}

} // namespace

const masterdata::list_definition& business_correspondents_list(letters::letter_edition edition)
{
    using namespace masterdata;
    static const list_definition automation = {
        "kavon_auto_file_person", list_store::outside, business, "ليست طرف مكاتبات تجاري & اتوماسيون اداري ",
        window_kind::child, "نام شخص", "سريال", false, false, 4000, 1300, 100,
        load_order::explain, radif_policy::none, duplicate_rule::same_text, save_notice::after_commit,
        placement::top, list_extra::none, nullptr, true, false, "نوع شخص", 900, true, true};
    static const list_definition secretariat =
        secretariat_edition(automation, "kavon_file_person", "ليست طرف مكاتبات تجاري & کاونخانه ");
    return edition == letters::letter_edition::secretariat ? secretariat : automation;
}

const masterdata::list_definition& internal_correspondents_list(letters::letter_edition edition)
{
    using namespace masterdata;
    static const list_definition automation = {
        "kavon_auto_person_internal", list_store::outside, internal, "ليست طرف مكاتبات داخلي & اتوماسيون اداري ",
        window_kind::child, "نام پرسنل", nullptr, false, false, 4000, 0, 100,
        load_order::explain, radif_policy::none, duplicate_rule::same_text, save_notice::after_commit,
        placement::top, list_extra::personnel_drop_down, nullptr, true, false, nullptr, 0, true, true};
    static const list_definition secretariat =
        secretariat_edition(automation, "kavon_person_internal", "ليست طرف مكاتبات داخلي & کاونخانه ");
    return edition == letters::letter_edition::secretariat ? secretariat : automation;
}

void register_correspondent_sources(login_state& state)
{
    for (const letters::letter_edition edition :
         {letters::letter_edition::automation, letters::letter_edition::secretariat}) {
        masterdata::set_list_source(QString::fromLatin1(business_correspondents_list(edition).form),
                                    business_source(state));
        masterdata::set_list_source(QString::fromLatin1(internal_correspondents_list(edition).form),
                                    internal_source(state));
    }
}

} // namespace kavon::secretariat
