#pragma once
#include <QString>
#include <utility>

// What the item screen's page files share: its name, its number boxes and
// its pick boxes.
namespace kavon::items::form_parts {

inline const QString form_name = QStringLiteral("stock_part");

// Number boxes and the columns they stand for.
inline constexpr std::pair<const char*, const char*> number_boxes[] = {
    {"mstandard", "standard"}, {"mprice", "price"},         {"mmin_inv", "min_inv"}, {"mmax_inv", "max_inv"},
    {"mlimit_inv", "limit_inv"}, {"morder_inv", "order_inv"}, {"mzarib1", "zarib1"}, {"mzarib2", "zarib2"},
    {"marzesh_number", "arzesh_number"}, {"mgardesh", "gardesh"}, {"mquantity", "quantity"},
    {"mf_quantity", "f_quantity"}, {"mmax_kharid", "max_kharid"}, {"mlast_kharid", "last_kharid"},
    {"mmax_sale", "max_sale"}, {"mlast_sale", "last_sale"}};

inline QString column_of_box(const QString& box)
{
    for (const auto& [b, c] : number_boxes)
        if (box == QLatin1String(b))
            return QString::fromLatin1(c);
    return {};
}

// The pick fields: combo, companion, list code, column, caption, editor
// button and its list screen.
struct pick_decl {
    const char* box;
    const char* companion;
    int list;
    const char* column;
    const char* caption;
    const char* button;
    const char* editor;
};
inline constexpr pick_decl pick_decls[] = {
    {"mtabag", "m_tabag", 15, "tabag", "طبقه اصلي", "SSCommand2", "list_tabag_part"},
    {"mband", "m_band", 16, "band", "گروه اصلي", "SSCommand3", "list_group_part"},
    {"mband1", "m_band1", 37, "band1", "گروه فرعي 1", "SSCommand4", "list_group1_part"},
    {"mband2", "m_band2", 38, "band2", "گروه فرعي 2", "SSCommand11", "list_group2_part"},
    {"mcountry", "m_country", 18, "country", "كشور سازنده", "SSCommand12", "list_country"},
    {"munit", "m_unit", 19, "unit", "واحد اصلي", "SSCommand1", "list_unit_part"},
    {"munit1", "m_unit1", 19, "unit1", "واحد فرعي 1", nullptr, nullptr},
    {"munit2", "m_unit2", 19, "unit2", "واحد فرعي 2", nullptr, nullptr},
};

} // namespace kavon::items::form_parts
