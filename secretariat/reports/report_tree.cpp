#include "secretariat/reports/report_tree.h"

#include "masterdata/lists/launcher_tree.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/report_launcher_form.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat::reports {

namespace {

struct report_node {
    const char* text;
    const char* form;
};

struct report_group {
    const char* text;
    std::initializer_list<report_node> reports;
};

// The secretariat's reports in their groups, each named as its report right
// and its chosen-report row name it.
const report_group report_groups[] = {
    {"دفاتر",
     {
         {"دفتر نامه هاي وارده", "kavon_book_in"},
         {"دفتر نامه هاي صادره", "kavon_book_out"},
         {"دفتر نامه هاي داخلي", "kavon_book_internal"},
         {"نامه هاي رويت شده / نشده", "kavon_nameh_view"},
     }},
    {"كاردكس",
     {
         {"كاردكس اشخاص", "kavon_cardex_file"},
         {"كاردكس موضوع", "kavon_cardex_mozoh"},
         {"كاردكس واحد اداري", "kavon_cardex_vahead"},
         {"كاردكس محلهاي ارجاع", "kavon_cardex_arja"},
         {"كاردكس محلهاي رونوشت", "kavon_cardex_copy"},
         {"كاردكس پروژه", "kavon_cardex_projeh"},
         {"كاردكس مركز", "kavon_cardex_center"},
         {"كاردكس قراردادها", "kavon_cardex_gharar"},
         {"كاردكس پرونده هاي كاري", "kavon_cardex_parvandeh"},
     }},
    {"رسيد",
     {
         {"گزارش رسيد نامه هاي وارده", "kavon_rasead_in"},
         {"گزارش رسيد ارجاع نامه هاي وارده", "kavon_rasead_arja"},
         {"گزارش رسيد نامه هاي صادره", "kavon_rasead_out"},
     }},
    {"ليست",
     {
         {"ليست نامه هاي بايگاني نشده", "kavon_baygan"},
         {"ليست نامه هايي كه تاريخ برگشت ارجاع ندارند", "kavon_arja_date"},
     }},
    {"آمار",
     {
         {"آمار موضوع نامه", "kavon_amar_mozoh"},
         {"آمار اقدام كننده", "kavon_amar_aghdam"},
         {"آمار مراكز", "kavon_amar_center"},
         {"آمار پروژه ها", "kavon_amar_projeh"},
         {"آمار نوع/طبقه", "kavon_amar_morsal"},
     }},
};

} // namespace

QString report_tree_form() { return QStringLiteral("kavon_report"); }

void declare_report_tree()
{
    masterdata::launcher_declaration tree;
    tree.form = report_tree_form();
    tree.caption = QStringLiteral("ليست گزارشات کاونخانه و پيگيري مكاتبات");
    tree.may_open = masterdata::report_right_rule(QStringLiteral("kavon"));
    tree.refusal = masterdata::opener_refusal();
    tree.refusal_as_notice = true;
    tree.expanded = false;
    tree.row_height = 20;
    tree.software = QStringLiteral("KAVON");
    for (const report_group& g : report_groups) {
        masterdata::launcher_root root{QString::fromUtf8(g.text), {}};
        for (const report_node& n : g.reports)
            root.leaves.push_back({QString::fromUtf8(n.text), QString::fromLatin1(n.form), {}});
        tree.roots.push_back(std::move(root));
    }
    masterdata::add_launcher(std::move(tree));
}

void register_report_tree()
{
    declare_report_tree();
    form_registry::instance().add(report_tree_form(), [](const form_args&) -> QWidget* {
        return new masterdata::report_launcher_form(*masterdata::find_launcher(report_tree_form()), current_login());
    });
}

} // namespace kavon::secretariat::reports
