#include "contracts/reports/contract_report_tree.h"

#include "kit/opener.h"
#include "masterdata/lists/launcher_tree.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/report_launcher_form.h"
#include "services/login_state.h"

namespace kavon::contracts {

namespace {

struct report_node {
    const char* text;
    const char* form;
};

struct report_group {
    const char* text;
    std::initializer_list<report_node> reports;
};

// The contract reports in their groups, each named as its report right and
// its chosen-report row name it. The film reports' screens come with the
// film contracts.
const report_group report_groups[] = {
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

QString contract_report_tree_form() { return QStringLiteral("gharar_report"); }

void declare_contract_report_tree()
{
    masterdata::launcher_declaration tree;
    tree.form = contract_report_tree_form();
    tree.caption = QStringLiteral("ليست گزارشات قراردادها");
    tree.may_open = masterdata::report_right_rule(QStringLiteral("gharar"));
    tree.refusal = masterdata::opener_refusal();
    tree.refusal_as_notice = true;
    tree.row_height = 20;
    tree.software = QStringLiteral("GHARAR");
    for (const report_group& g : report_groups) {
        masterdata::launcher_root root{QString::fromUtf8(g.text), {}};
        for (const report_node& n : g.reports)
            root.leaves.push_back({QString::fromUtf8(n.text), QString::fromLatin1(n.form), {}});
        tree.roots.push_back(std::move(root));
    }
    masterdata::add_launcher(std::move(tree));
}

void register_contract_report_tree()
{
    declare_contract_report_tree();
    form_registry::instance().add(contract_report_tree_form(), [](const form_args&) -> QWidget* {
        return new masterdata::report_launcher_form(*masterdata::find_launcher(contract_report_tree_form()),
                                                    current_login());
    });
}

} // namespace kavon::contracts
