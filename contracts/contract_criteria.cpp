/*
 * Builds the list of search conditions for contracts, each tying one or two search boxes to a
 * column of the contract's record. Two small helpers cover the repeated shapes: a pick from a
 * shared lookup list and a choice among fixed texts. The list is returned by value, so
 * contract_form::declaration() can insert three conditions of its own into its copy, which it does
 * by position.
 */
#include "contracts/contract_form.h"
#include "contracts/field_names.h"

#include "contracts/contract_register.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_form.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::contracts {

std::vector<kit::filter_decl> contract_criteria()
{
    // Ranges compare as their texts (numbers and dates), the amount pair
    // takes an empty or 0 bound as open.
    using fk = kit::filter_decl::kind;
    const auto party = [](const char* box, const char* caption, const char* column, lookup_list list) {
        return kit::shared_list_filter(latin_name(box), persian_text(caption), latin_name(column), list);
    };
    // Starts as an equality test on the column and changes only the kind and the offered texts, so
    // the user picks one of the given texts instead of typing.
    const auto choice = [](const char* box, const char* caption, const char* column, QStringList texts) {
        kit::filter_decl f = kit::equal_filter(latin_name(box), persian_text(caption), latin_name(column));
        f.what = fk::choice;
        f.choices = std::move(texts);
        return f;
    };
    kit::filter_decl numbers = kit::range_filter(latin_name("mnumber1"), latin_name("mnumber2"), latin_name("SSCommand15"), persian_text("از شماره قرارداد"),
                                                 latin_name("number"));
    // With number off the bounds compare as texts, where "100" comes before "20".
    numbers.number = false;
    kit::filter_decl amounts =
        kit::range_filter(latin_name("mmoney1"), latin_name("mmoney2"), latin_name("SSCommand6"), persian_text("از مبلغ قرارداد"), latin_name("money")).zero_is_open();
    // The order matters to contract_form::declaration(), which inserts at fixed positions: counted
    // from 0, attach is 12, number_main 13 and payman 14. A condition added or removed before
    // payman shifts these, and the positions there must then change too.
    return {
        numbers,
        kit::date_range_filter(latin_name("mdate1"), latin_name("mdate2"), latin_name("SSCommand2"), persian_text(" از تاريخ قرارداد"), latin_name("date")),
        kit::date_range_filter(latin_name("mdate_begin1"), latin_name("mdate_begin2"), latin_name("SSCommand1"), persian_text(" از تاريخ شروع"),
                               latin_name("date_begin")),
        kit::date_range_filter(latin_name("mdate_end1"), latin_name("mdate_end2"), latin_name("SSCommand5"), persian_text(" از تاريخ خاتمه"), latin_name("date_end")),
        amounts,
        kit::base_list_filter(latin_name("mmozoh1"), persian_text("موضوع"), latin_name("mozoh"),
                              masterdata::base_list_rows(masterdata::list_store::list_desc, 6), QString()),
        party("person_list1", "طرف قرارداد", "person", lookup_list::file_person),
        choice("mno1", "نوع قرارداد", "no", contract_kinds()),
        choice("msituation1", "وضعيت", "situation", contract_situations()),
        party("center_list1", "مركز", "center", lookup_list::center),
        party("projeh_list1", "پروژه", "projeh", lookup_list::projeh),
        kit::equal_filter(latin_name("mtakhir1"), persian_text("جريمه تاخير"), latin_name("takhir")),
        kit::contains_filter(latin_name("mattach1"), persian_text("ملاحظات"), latin_name("attach")),
        kit::equal_filter(latin_name("mnumber_main1"), persian_text("قراداد اصلي"), latin_name("number_main")),
        kit::equal_filter(latin_name("mpayman1"), persian_text("پيمان"), latin_name("payman")),
    };
}

} // namespace kavon::contracts
