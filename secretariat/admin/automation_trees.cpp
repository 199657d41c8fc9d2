#include "secretariat/admin/automation_trees.h"

#include "masterdata/lists/launcher_tree.h"

namespace kavon::secretariat {

namespace {

using masterdata::launcher_declaration;
using masterdata::launcher_leaf;
using masterdata::launcher_root;

struct node {
    const char* text;
    const char* form;
    const char* right;   // base data: the leaf's right key
};

// The base-data tree's leaves in their order, each with its right.
const node base_leaves[] = {
    {"واحد سازماني فرستنده گيرنده داخلي", "list_vahead", "menu_kavon_auto1"},
    {"واحد سازماني فرستنده گيرنده خارجي", "list_vahead_out", "menu_kavon_auto16"},
    {"ليست موضوعات", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"ليست اقدام كننده ها", "list_aghdam", "menu_kavon_auto3"},
    {"تعريف فرم مرسله نامه", "list_morsal", "menu_kavon_auto4"},
    {"تعريف نوع نامه", "list_nameh", "menu_kavon_auto5"},
    {"تعريف طبقه بندي نامه", "list_tabag_kavon", "menu_kavon_auto6"},
    {"تعريف الويت نامه", "list_olaviat", "menu_kavon_auto7"},
    {"متن اقدام", "kavon_auto_aghdam", "menu_kavon_auto8"},
    {"توضيحات ضمائم", "list_desc_zamaem", "menu_kavon_auto9"},
    {"تعريف محلهاي بايگاني", "list_baygan_place", "menu_kavon_auto10"},
    {"طبقه بندي اسناد بايگاني", "list_tabag_kavon_sanad", "menu_kavon_auto11"},
    {"گروه بندي اسناد بايگاني", "list_group_kavon_sanad", "menu_kavon_auto12"},
    {"طرف مكاتبات تجاري", "kavon_auto_file_person", "menu_kavon_auto13"},
    {"طرف مكاتبات داخلي", "kavon_auto_person_internal", "menu_kavon_auto14"},
    {"تعريف پرونده هاي كاري", "kavon_auto_file", "menu_kavon_auto15"},
};

struct report_root {
    const char* text;
    std::vector<node> reports;
};

// The report tree: its roots and their reports, each named as its report
// right and its chosen-report row name it.
const report_root report_roots[] = {
    {"دفاتر",
     {
         {"دفتر نامه هاي وارده", "kavon_auto_book_in", nullptr},
         {"دفتر نامه هاي صادره", "kavon_auto_book_out", nullptr},
         {"دفتر نامه هاي داخلي", "kavon_auto_book_internal", nullptr},
         {"دفتر بايگاني و آرشيو", "kavon_auto_book_baygan", nullptr},
         {"دفتر مديريت گردش کار", "kavon_auto_book_car", nullptr},
         {"دفتر مديريت فکس", "kavon_auto_book_fax", nullptr},
         {"دفتر مديريت ايميل", "kavon_auto_book_email", nullptr},
         {"دفتر مديريت اطلاع رساني", "kavon_auto_book_payam", nullptr},
     }},
    {"كاردكس",
     {
         {"كاردكس اشخاص", "kavon_auto_cardex_file", nullptr},
         {"كاردكس موضوع", "kavon_auto_cardex_mozoh", nullptr},
         {"كاردكس واحد اداري", "kavon_auto_cardex_vahead", nullptr},
         {"كاردكس محلهاي ارجاع", "kavon_auto_cardex_arja", nullptr},
         {"كاردكس محلهاي رونوشت", "kavon_auto_cardex_copy", nullptr},
         {"كاردكس پروژه", "kavon_auto_cardex_projeh", nullptr},
         {"كاردكس مركز", "kavon_auto_cardex_center", nullptr},
         {"كاردكس قراردادها", "kavon_auto_cardex_gharar", nullptr},
         {"كاردكس پرونده هاي كاري", "kavon_auto_cardex_parvandeh", nullptr},
     }},
    {"رسيد",
     {
         {"گزارش رسيد نامه هاي وارده", "kavon_auto_rasead_in", nullptr},
         {"گزارش رسيد نامه هاي صادره", "kavon_auto_rasead_out", nullptr},
     }},
    {"آمار",
     {
         {"آمار موضوع نامه", "kavon_amar_mozoh", nullptr},
         {"آمار اقدام كننده", "kavon_amar_aghdam", nullptr},
         {"آمار مراكز", "kavon_amar_center", nullptr},
         {"آمار پروژه ها", "kavon_amar_projeh", nullptr},
         {"آمار نوع/طبقه", "kavon_amar_morsal", nullptr},
     }},
};

} // namespace

void declare_automation_trees()
{
    launcher_declaration base;
    base.form = QStringLiteral("kavon_auto_base");
    base.caption = QStringLiteral("اطلاعات پايه اتوماسيون اداري");
    base.may_open = masterdata::held_keys_rule();
    base.refusal_as_notice = true;
    launcher_root lists{QStringLiteral("اطلاعات پايه"), {}};
    for (const node& n : base_leaves)
        lists.leaves.push_back({QString::fromUtf8(n.text), QString::fromLatin1(n.form), {QString::fromLatin1(n.right)}});
    base.roots.push_back(std::move(lists));
    masterdata::add_launcher(std::move(base));

    launcher_declaration reports;
    reports.form = QStringLiteral("kavon_auto_report");
    reports.caption = QStringLiteral("ليست گزارشات اتوماسيون اداري");
    reports.may_open = masterdata::report_right_rule(QStringLiteral("auto"));
    reports.refusal_as_notice = true;
    reports.expanded = false;
    reports.row_height = 20;
    reports.software = QStringLiteral("AUTO");
    for (const report_root& r : report_roots) {
        launcher_root root{QString::fromUtf8(r.text), {}};
        for (const node& n : r.reports)
            root.leaves.push_back({QString::fromUtf8(n.text), QString::fromLatin1(n.form), {}});
        reports.roots.push_back(std::move(root));
    }
    masterdata::add_launcher(std::move(reports));
}

} // namespace kavon::secretariat
