#include "assets/books/asset_report_tree.h"

#include "masterdata/lists/report_launcher_form.h"

namespace kavon::assets {

namespace {

// The asset reports in their groups, each named as its report right and
// its chosen-report row name it. A report whose screen is not registered
// says so in the status bar when opened.
const masterdata::report_group report_groups[] = {
    {"دفاتر",
     {
         {"دفتر اموال", "amval_book"},
         {"دفتر استهلاك اموال", "amval_book_asset"},
         {"سابقه استقرار اموال", "amval_place_part"},
         {"گزارش تفصيلي معين اموال", "amval_moein_tafsili"},
     }},
    {"موجودي اموال",
     {
         {"محل استقرار", "amval_cardex_mahal"},
         {"مراكز", "amval_cardex_center"},
         {"پروژه ها", "amval_cardex_projeh"},
         {"انبارها", "amval_cardex_stock"},
     }},
    {"استهلاك اموال",
     {
         {"استهلاك انباشته در مراكز", "amval_asset_center"},
         {"استهلاك انباشته در پروژه ها", "amval_asset_projeh"},
         {"استهلاك انباشته در معين اموال", "amval_asset_moein"},
         {"استهلاك انباشته در انبارها", "amval_asset_stock"},
     }},
    {"سود و زيان",
     {
         {"سود و زيان حاصل از فروش اموال", "amval_sood_sale"},
         {"زيان حاصل از اسقاط اموال", "amval_sood_asghat"},
     }},
    {"اموال گرداني",
     {
         {"گزارش اموال گرداني", "amval_gardan_input_barcode"},
         {"گزارش مغايرت اموال گرداني", "amval_gardan_mogayar"},
     }},
};

} // namespace

QString asset_report_tree_form() { return QStringLiteral("amval_report"); }

masterdata::launcher_declaration asset_report_tree()
{
    return masterdata::report_tree({asset_report_tree_form(), QStringLiteral("ليست گزارشات اموال و دارايي ثابت"),
                                    QStringLiteral("amval"), QStringLiteral("AMVAL")},
                                   report_groups);
}

void register_asset_report_tree()
{
    masterdata::register_report_tree(asset_report_tree());
}

} // namespace kavon::assets
