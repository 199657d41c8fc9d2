/*
 * Holds the secretariat's report list, sorted into groups, and hands it to masterdata as a
 * launcher declaration. The groups and the form's name feed one builder, secretariat_report_tree,
 * and both public functions pass on what it returns, so the launcher and the registered tree
 * agree. A report is added by extending the table.
 */
#include "secretariat/reports/report_tree.h"

#include "masterdata/lists/report_launcher_form.h"

namespace kavon::secretariat::reports {

namespace {

// The secretariat's reports in their groups, each named as its report right
// and its chosen-report row name it.
const masterdata::report_group report_groups[] = {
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

// Kept outside the unnamed namespace so other code can ask for the form's name instead of
// repeating the text; the declaration below uses the same function.
QString report_tree_form() { return QStringLiteral("kavon_report"); }

namespace {

// The statistics group repeats the form names of letter_statistics(), and find_statistic looks
// them up by that text, so renaming one means changing both tables.
masterdata::launcher_declaration secretariat_report_tree()
{
    return masterdata::report_tree({report_tree_form(), QStringLiteral("ليست گزارشات کاونخانه و پيگيري مكاتبات"),
                                    QStringLiteral("kavon"), QStringLiteral("KAVON"), false},
                                   report_groups);
}

} // namespace

void declare_report_tree()
{
    masterdata::add_launcher(secretariat_report_tree());
}

// Builds its own declaration, so it doesn't depend on declare_report_tree having run first.
void register_report_tree()
{
    masterdata::register_report_tree(secretariat_report_tree());
}

} // namespace kavon::secretariat::reports
