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

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

std::vector<kit::filter_decl> contract_criteria()
{
    // Ranges compare as their texts (numbers and dates), the amount pair
    // takes an empty or 0 bound as open.
    using fk = kit::filter_decl::kind;
    const auto party = [](const char* box, const char* caption, const char* column, lookup_list list) {
        kit::filter_decl f = kit::equal_filter(l(box), u(caption), l(column));
        f.what = fk::party;
        f.read_parties = [list](const QString& typed) {
            login_state& state = current_login();
            connection& conn = kit::session_connection(state);
            const auto rows = kit::session_lookup(conn, state).page(conn, list, typed);
            const QString code = lookup_lists::code_column(list), name = lookup_lists::name_column(list);
            std::vector<kit::filter_decl::named_code> out;
            for (size_t r = 0; r < rows->rows.size(); ++r)
                out.push_back({rows->value(r, code).toString().trimmed(), rows->value(r, name).toString().trimmed()});
            return out;
        };
        return f;
    };
    const auto choice = [](const char* box, const char* caption, const char* column, QStringList texts) {
        kit::filter_decl f = kit::equal_filter(l(box), u(caption), l(column));
        f.what = fk::choice;
        f.choices = std::move(texts);
        return f;
    };
    kit::filter_decl numbers = kit::range_filter(l("mnumber1"), l("mnumber2"), l("SSCommand15"), u("از شماره قرارداد"),
                                                 l("number"));
    numbers.number = false;
    kit::filter_decl amounts =
        kit::range_filter(l("mmoney1"), l("mmoney2"), l("SSCommand6"), u("از مبلغ قرارداد"), l("money")).zero_is_open();
    return {
        numbers,
        kit::date_range_filter(l("mdate1"), l("mdate2"), l("SSCommand2"), u(" از تاريخ قرارداد"), l("date")),
        kit::date_range_filter(l("mdate_begin1"), l("mdate_begin2"), l("SSCommand1"), u(" از تاريخ شروع"),
                               l("date_begin")),
        kit::date_range_filter(l("mdate_end1"), l("mdate_end2"), l("SSCommand5"), u(" از تاريخ خاتمه"), l("date_end")),
        amounts,
        kit::base_list_filter(l("mmozoh1"), u("موضوع"), l("mozoh"),
                              masterdata::base_list_rows(masterdata::list_store::list_desc, 6), QString()),
        party("person_list1", "طرف قرارداد", "person", lookup_list::file_person),
        choice("mno1", "نوع قرارداد", "no", contract_kinds()),
        choice("msituation1", "وضعيت", "situation", contract_situations()),
        party("center_list1", "مركز", "center", lookup_list::center),
        party("projeh_list1", "پروژه", "projeh", lookup_list::projeh),
        kit::equal_filter(l("mtakhir1"), u("جريمه تاخير"), l("takhir")),
        kit::contains_filter(l("mattach1"), u("ملاحظات"), l("attach")),
        kit::equal_filter(l("mnumber_main1"), u("قراداد اصلي"), l("number_main")),
        kit::equal_filter(l("mpayman1"), u("پيمان"), l("payman")),
    };
}

} // namespace kavon::contracts
