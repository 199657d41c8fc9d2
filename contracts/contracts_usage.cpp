#include "contracts/contracts_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::contracts {

namespace {

using store::usage_place;

const QString company = QStringLiteral("company");
const QString contracts_table = QStringLiteral("gharar_sanad");
const QString number = QStringLiteral("number");

// A contract quotes a centre or a project, followed by its number; after
// the secretariat's letters and the centres' collections.
void code_place(const QString& domain, const QString& column, const QString& word, int position)
{
    store::usage_registry::contribute(
        domain, store::usage_at(position, contracts_table, column,
                                word + QStringLiteral(" در اسناد قراردادها داراي گردش ميباشد ... شماره قرارداد "),
                                company, number));
}

// A letter's register row quoted by a contract, named by its number; the
// last place of each register.
void letter_place(const QString& domain, const QString& word)
{
    usage_place p = store::usage_at(
        75, contracts_table, QStringLiteral("kavon"),
        QStringLiteral(" شماره رديف انديکاتور در قراردادها داراي گردش ميباشد ... شماره قرارداد "), company, number);
    p.conditions = {{QStringLiteral("no_kavon"), word}};
    p.label = QStringLiteral("قرارداد");
    p.label_column = number;
    store::usage_registry::contribute(domain, p);
}

} // namespace

void register_contract_usage()
{
    // The activity log, after the personnel's, the last of the user's.
    store::usage_registry::contribute(
        QStringLiteral("user"), store::usage_at(105, QStringLiteral("gharar_carbar_control"), QStringLiteral("serial"),
                                                QStringLiteral(" كاربر در قراردادها داراي گردش ميباشد ")));
    code_place(QStringLiteral("centre"), QStringLiteral("center"), QStringLiteral(" كد مركز"), 205);
    code_place(QStringLiteral("project"), QStringLiteral("projeh"), QStringLiteral(" كد پروژه"), 215);
    // A change of code moves the contracts' centre and project, after the
    // letters'.
    store::usage_registry::contribute_rewrite(QStringLiteral("centre"), {contracts_table, QStringLiteral("center"), {}, {}, 212});
    store::usage_registry::contribute_rewrite(QStringLiteral("project"), {contracts_table, QStringLiteral("projeh"), {}, {}, 232});
    // The contract's party, after the secretariat's correspondents, on both
    // person screens.
    const usage_place party = store::usage_at(
        197, contracts_table, QStringLiteral("person"),
        QStringLiteral(" كد شخص در اسناد قراردادها  داراي گردش ميباشد ") + QStringLiteral("\r\r") +
            QStringLiteral(" شماره قرارداد "),
        company, number);
    for (const QString& domain : {QStringLiteral("person"), QStringLiteral("person_legal")})
        store::usage_registry::contribute(domain, party);
    // A contract's line quotes an item, named by its header's number; after
    // the budget forecasts, before the transfers between warehouses.
    usage_place line = store::usage_at(
        285, QStringLiteral("gharar_sanad_part"), QStringLiteral("part"),
        QStringLiteral(" كد كالا در اسناد قراردادها داراي گردش ميباشد ") + QStringLiteral("\r\r") +
            QStringLiteral(" شماره قرارداد "),
        company, number);
    line.detail_table = contracts_table;
    line.detail_keys = {QStringLiteral("serial")};
    store::usage_registry::contribute(QStringLiteral("item"), line);
    letter_place(QStringLiteral("letter_in"), QStringLiteral("وارده"));
    letter_place(QStringLiteral("letter_out"), QStringLiteral("صادره"));
    letter_place(QStringLiteral("letter_int"), QStringLiteral("داخلي"));
}

} // namespace kavon::contracts
