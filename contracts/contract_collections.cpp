#include "contracts/contract_collections.h"

#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_plan.h"
#include "database/schema.h"
#include "services/login_state.h"

namespace kavon::contracts {

namespace {

// A typed text shorter than this has no trigram for the contains-search
// index to look up.
constexpr qsizetype shortest_indexed_text = 3;
// How many of the numbers, in their order, a shorter text is looked for in.
constexpr int short_text_walk = 50000;

// The listed contracts: final, of the company, their party registered.
// The contracts lead the join (a cross join keeps its tables in the order
// written where a planner would rather start from the parties and sort),
// so a page is read along the numbers' index and ends with its last row.
const QString listed_from = QStringLiteral(
    "FROM gharar_sanad g CROSS JOIN file_person p "
    "WHERE p.company = g.company AND p.serial = g.person AND g.company = ? AND g.final = '1'");
const QString listed_columns = QStringLiteral("SELECT g.number, g.date, g.mozoh, p.family, p.name, p.laghab ");

QString party_of(const QVariantList& r, int first)
{
    return (r.at(first).toString().trimmed() + u' ' + r.at(first + 1).toString().trimmed() + u' '
            + r.at(first + 2).toString().trimmed())
        .trimmed();
}

store::collection_member listed_row(const QVariantList& r)
{
    store::collection_member m;
    m.code = r.at(0).toString().trimmed();
    m.name = party_of(r, 3);
    // The drop-down's columns: subject, party, date, number.
    m.listed = r.at(2).toString().trimmed() + QStringLiteral("  |  ") + m.name + QStringLiteral("  |  ")
             + r.at(1).toString() + QStringLiteral("  |  ") + m.code;
    return m;
}

QString escaped_like(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

store::collection_decl contract_collection_decl()
{
    store::collection_decl d;
    d.table = QStringLiteral("gharar_collection");
    d.member_column = QStringLiteral("gharar");
    d.pointer_table = QStringLiteral("hasab_hasab");
    d.pointer_column = QStringLiteral("gharar_collection");
    d.pointer_name_column = QStringLiteral("number");
    d.pointer_refusal = contract_collection_texts::in_account;
    d.log_text = contract_collection_texts::log_save;
    d.delete_log_text = contract_collection_texts::log_remove;
    d.no_lines = contract_collection_texts::no_lines;
    d.unique_names = false;
    d.lines_by_member = true;
    d.log_module = companies::module_log::gharar;
    return d;
}

std::vector<store::collection_member> listed_contracts_near(connection& conn, short company, const QString& typed,
                                                           int limit)
{
    QString from;
    const QString text = typed.trimmed();
    if (!text.isEmpty()) {
        // The first number holding the text, in the list's order: the
        // numbers' contains-search index proposes the contracts, the plain
        // condition (the text's wildcard characters standing for
        // themselves) decides.
        const table_def& contracts = schema::year().table(QStringLiteral("gharar_sanad"));
        const index_def* search = nullptr;
        for (const index_def& i : contracts.indexes)
            if (i.contains && i.columns.contains(QStringLiteral("number"), Qt::CaseInsensitive))
                search = &i;
        QVariantList params{company};
        bool lead = false;
        QString probe;
        if (text.toUcs4().size() < shortest_indexed_text && keeps_subquery_order(conn)) {
            // Too short for the contains-search index to narrow anything:
            // the company's first short_text_walk numbers are walked in
            // their order (its numbers' index), up to the first that holds
            // the text.
            probe = QStringLiteral("SELECT g.number FROM (SELECT number, person, company, final FROM %1 WHERE company = ? "
                                   "ORDER BY number LIMIT %2) g CROSS JOIN file_person p WHERE p.company = g.company "
                                   "AND p.serial = g.person AND g.final = '1' AND %3 ORDER BY g.number LIMIT 1")
                        .arg(contracts.name)
                        .arg(short_text_walk)
                        .arg(conn.sql().plain_like_sql(QStringLiteral("g.number")));
        } else if (text.toUcs4().size() < shortest_indexed_text) {
            // The same walk as a range of the numbers' index, bounded by
            // the short_text_walk-th number, where a planner would sort
            // what the walk above finds.
            const QString nth = QStringLiteral("coalesce((SELECT number FROM %1 WHERE company = ? ORDER BY number LIMIT 1 "
                                               "OFFSET %2), (SELECT max(number) FROM %1 WHERE company = ?))")
                                    .arg(contracts.name)
                                    .arg(short_text_walk - 1);
            probe = QStringLiteral("SELECT g.number FROM %1 g CROSS JOIN file_person p WHERE p.company = g.company "
                                   "AND p.serial = g.person AND g.company = ? AND g.final = '1' AND g.number <= %2 AND %3 "
                                   "ORDER BY g.number LIMIT 1")
                        .arg(contracts.name, nth, conn.sql().plain_like_sql(QStringLiteral("g.number")));
            params << company << company;
        } else {
            const QString proposed = search ? conn.sql().indexed_like_sql(contracts.name, *search, QStringLiteral("number"),
                                                                          u'%' + text + u'%', params, lead)
                                            : QStringLiteral("1 = 1");
            // The few contracts the index proposes, sorted.
            probe = QStringLiteral("SELECT g.number FROM (SELECT number, person, company FROM %1 WHERE company = ? "
                                   "AND final = '1' AND %2 AND %3) g CROSS JOIN file_person p WHERE p.company = g.company "
                                   "AND p.serial = g.person ORDER BY g.number LIMIT 1")
                        .arg(lead ? conn.sql().lead_table_sql(contracts.name) : contracts.name, proposed,
                             conn.sql().plain_like_sql(QStringLiteral("number")));
        }
        params << QStringLiteral("%") + escaped_like(text) + u'%';
        const QVariant first = conn.scalar(probe, params);
        if (first.isValid() && !first.isNull())
            from = first.toString();
    }
    QVariantList params{company};
    QString sql = listed_columns + listed_from;
    if (!from.isNull()) {
        sql += QStringLiteral(" AND g.number >= ?");
        params << from;
    }
    sql += QStringLiteral(" ORDER BY g.number LIMIT %1").arg(std::max(1, limit));
    std::vector<store::collection_member> out;
    for (const QVariantList& r : conn.rows(sql, params))
        out.push_back(listed_row(r));
    return out;
}

std::optional<store::collection_member> listed_contract(connection& conn, short company, const QString& number)
{
    const auto rows = conn.rows(listed_columns + listed_from + QStringLiteral(" AND g.number = ? ORDER BY g.serial LIMIT 1"),
                                {company, number.trimmed()});
    if (rows.empty())
        return std::nullopt;
    return listed_row(rows.front());
}

QString contract_party_name(connection& conn, short company, const QString& number)
{
    const auto rows = conn.rows(QStringLiteral("SELECT p.family, p.name, p.laghab FROM gharar_sanad g INNER JOIN "
                                               "file_person p ON p.company = g.company AND p.serial = g.person "
                                               "WHERE g.company = ? AND g.number = ? ORDER BY g.serial LIMIT 1"),
                                {company, number.trimmed()});
    return rows.empty() ? QString() : party_of(rows.front(), 0);
}

kit::collection_screen_decl contract_collection_screen()
{
    kit::collection_screen_decl d;
    d.screen = kit::collection_screen_declaration(contract_collection_texts::form, contract_collection_texts::caption,
                                                  contract_rights::update);
    d.screen.delete_right_key = contract_rights::remove;
    d.store = contract_collection_decl();
    d.code_heading = QStringLiteral("شماره قراداد");
    d.name_heading = QStringLiteral("طرف قرارداد");
    d.follow_typed = kit::collection_screen_decl::typed_match::contains;
    d.members = [](connection&, login_state&) { return std::vector<store::collection_member>{}; };
    d.listed_near = [](connection& conn, login_state& state, const QString& typed) {
        return listed_contracts_near(conn, state.current_company, typed);
    };
    d.listed_member = [](connection& conn, login_state& state, const QString& code) {
        return listed_contract(conn, state.current_company, code);
    };
    d.name_of = [](connection& conn, login_state& state, const QString& code) {
        return contract_party_name(conn, state.current_company, code);
    };
    return d;
}

} // namespace kavon::contracts
