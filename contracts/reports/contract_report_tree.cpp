/*
 * Turns a table of contract reports, arranged in groups of caption and report name, into the
 * declaration of a launcher screen and hands it to the masterdata module for registration. The
 * names in the table are plain strings, so a report opens from the tree only under the exact name
 * it is declared by, for example "gharar_sale_situation". The table is read only while the
 * declaration is being built.
 */
#include "contracts/reports/contract_report_tree.h"

#include "masterdata/lists/report_launcher_form.h"

namespace kavon::contracts {

namespace {

// The contract reports in their groups, each named as its report right and
// its chosen-report row name it. The film reports' screens come with the
// film contracts.
const masterdata::report_group report_groups[] = {
    {"دفاتر",
     {
         {"دفتر قراردادها", "gharar_book"},
         {"تحليلي قراردادها بتفكيك كالا", "gharar_part_tahlil"},
         {"تحليلي قراردادها بتفكيك موضوع", "gharar_mozoh_tahlil"},
         {"دريافت و پرداخت احتمالي در يك دوره", "gharar_pay_res"},
     }},
    {"مقايسه",
     {
         {"مقايسه دريافت و پرداخت احتمالي در ماههاي سال", "gharar_scale_final"},
         {"مقايسه قراردادها بر اساس موضوع", "gharar_scale_mozoh"},
     }},
    {"قراردادهاي خريد",
     {
         {"وضعيت قراردادهاي خريد", "gharar_kharid_situation"},
         {"تفصيلي فروشندگان", "gharar_kharid_person"},
         {"وضعيت مالي قراردادهاي خريد", "gharar_kharid_money"},
     }},
    {"قراردادهاي فروش",
     {
         {"وضعيت قراردادهاي فروش", "gharar_sale_situation"},
         {"تفصيلي خريداران", "gharar_sale_person"},
         {"وضعيت مالي قراردادهاي فروش", "gharar_sale_money"},
         {"سود و زيان حاصل از قراردادهاي فروش", "gharar_sale_sood"},
         {"ريز خريد براي قراردادهاي فروش", "gharar_sale_kharid"},
     }},
    {"قراردادهاي ساخت و توليد", {{"وضعيت قراردادهاي ساخت و توليد", "gharar_tolid_situation"}}},
    {"قراردادهاي خريد خدمات", {{"وضعيت قراردادهاي خريد خدمات", "gharar_kharid_warrenty"}}},
    {"قراردادهاي فروش خدمات", {{"وضعيت قراردادهاي فروش خدمات", "gharar_sale_warrenty"}}},
    {"قراردادهاي تهيه فيلم",
     {
         {"دفتر قراردادهاي فيلم", "gharar_film_book"},
         {"تحليلي قراردادهاي فيلم بتفكيك موضوع", "gharar_film_tahlil"},
         {"گزارش قراردادهاي فيلم بتفكيك ساختار", "gharar_film_saztar"},
         {"گزارش مالي قراردادها", "gharar_film_mali"},
         {"گزارش مغايرت مالي", "gharar_film_mogayer"},
     }},
};

} // namespace

// The form name has this one source, so the declaration and code asking for the tree by name
// cannot drift apart.
QString contract_report_tree_form() { return QStringLiteral("gharar_report"); }

masterdata::launcher_declaration contract_report_tree()
{
    // The braces fill the fields by position: form, caption, module word, software name. The last
    // two differ only in case, so swapping them would still compile.
    return masterdata::report_tree({contract_report_tree_form(), QStringLiteral("ليست گزارشات قراردادها"),
                                    QStringLiteral("gharar"), QStringLiteral("GHARAR")},
                                   report_groups);
}

void register_contract_report_tree()
{
    // The declaration is built afresh for this call; nothing here keeps a copy of it.
    masterdata::register_report_tree(contract_report_tree());
}

} // namespace kavon::contracts
