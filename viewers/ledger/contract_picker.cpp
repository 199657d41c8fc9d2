/*
 * Reads a company's final contracts once, joins them to their parties in memory and gives them to
 * the picking list as ready texts. final_contracts() does the reading, joining and ordering and
 * lets database errors through; contract_texts() catches them for the picker. The column order is
 * shared by picker_column, the declaration and the list of fields, so these three have to change
 * together.
 */
#include "viewers/ledger/contract_picker.h"

#include <QHash>
#include <algorithm>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/db_error.h"
#include "services/data/text_helpers.h"

namespace kavon::viewers::ledger {

const QString contract_picker::caption = QStringLiteral("ليست قراردادها ");
const QString contract_picker::picked_property = QStringLiteral("picked_contract_number");

std::vector<picked_contract> final_contracts(connection& conn, short company)
{
    // The register's parties by code, each read once, then the final
    // contracts of a registered party.
    QHash<QString, QString> parties;
    const routines::record_set people = store::declared_query(conn, QStringLiteral("file_person"))
                                            .select({QStringLiteral("serial"), QStringLiteral("family"),
                                                     QStringLiteral("name"), QStringLiteral("laghab")})
                                            .equal(QStringLiteral("company"), company)
                                            .unordered()
                                            .rows();
    // Keyed by the code as text. Should a code come twice, the later row replaces the earlier one.
    for (const QVariantList& p : people.rows())
        parties.insert(p.at(0).toString(), person_title(p.at(1), p.at(2), p.at(3)));
    const routines::record_set found = store::declared_query(conn, QStringLiteral("gharar_sanad"))
                                           .select({QStringLiteral("number"), QStringLiteral("date"),
                                                    QStringLiteral("person"), QStringLiteral("mozoh")})
                                           .equal(QStringLiteral("company"), company)
                                           .equal(QStringLiteral("final"), QStringLiteral("1"))
                                           .unordered()
                                           .rows();
    std::vector<picked_contract> out;
    out.reserve(found.rows().size());
    // A contract whose party code is not among those read is left out, not listed with an empty
    // name.
    for (const QVariantList& r : found.rows())
        if (const auto party = parties.constFind(r.at(2).toString()); party != parties.cend())
            out.push_back({r.at(0).toString().trimmed(), r.at(1).toString(), *party, r.at(3).toString().trimmed()});
    // Numbers are codes: ordered bytewise on both engines (each key made once).
    std::vector<std::pair<QByteArray, size_t>> keys;
    // The sort moves small pairs of key and index instead of whole contracts, and converts each
    // number to UTF-8 once rather than at every comparison. Bytewise, "10" comes before "9"; equal
    // numbers keep the order in which they were read.
    keys.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        keys.emplace_back(out[i].number.toUtf8(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<picked_contract> sorted;
    sorted.reserve(out.size());
    // Each index occurs in one key only, so no contract is moved from twice.
    for (const auto& k : keys)
        sorted.push_back(std::move(out[k.second]));
    return sorted;
}

namespace {

// The final contracts, each column's texts in one buffer: a filter tests
// every row at each keystroke and reads them there in place.
std::vector<kit::text_column> contract_texts(connection& conn, short company)
{
    std::vector<picked_contract> rows;
    try {
        // On a database error the report is made and `rows` stays empty, so the picker still
        // opens, with no contracts in it.
        rows = final_contracts(conn, company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Same order as the columns in picker_decl(): the texts carry no names, so swapping two fields
    // here would put them under each other's captions.
    return kit::picking_texts(rows, {&picked_contract::number, &picked_contract::date, &picked_contract::person_name,
                                     &picked_contract::mozoh});
}

kit::picking_list_decl picker_decl()
{
    kit::picking_list_decl d;
    d.form = QStringLiteral("hasab_gharar");
    d.caption = contract_picker::caption;
    d.columns = {{QStringLiteral("number"), QStringLiteral("شماره"), QStringLiteral("فيلتر شماره قرارداد")},
                 {QStringLiteral("date"), QStringLiteral("تاريخ"), QStringLiteral("فيلتر تاريخ قرارداد")},
                 {QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), QStringLiteral("فيلتر طرف قرارداد"), 200},
                 {QStringLiteral("mozoh"), QStringLiteral("موضوع"), QStringLiteral("فيلتر موضوع قرارداد")}};
    // An index into the columns above: pick_number is 0, the number column, whose text is the one
    // handed back.
    d.key_column = pick_number;
    d.key_box = QStringLiteral("mnumber");
    d.button = QStringLiteral("ansaraf");
    d.button_caption = QStringLiteral("انتقال");
    d.button_style = QStringLiteral("background-color: rgb(199, 223, 165);");
    d.property = contract_picker::picked_property;
    return d;
}

} // namespace

// The contracts are read while the base is being constructed. This class keeps no connection, so
// contracts made final later show only in a new picker.
contract_picker::contract_picker(connection& conn, short company, QWidget* parent)
    : picking_list(picker_decl(), contract_texts(conn, company), parent)
{
}

} // namespace kavon::viewers::ledger
