/*
 * Holds the program's base lists as fixed tables and answers questions about them: which list a
 * screen name or a store and code stand for, from where a list is opened and under which right,
 * and which standard entries belong to it. Callers get pointers and spans into these tables, not
 * copies. base_lists::use and the pick boxes come in by store and code, while declare_base_trees
 * walks the openers to build its leaves. The functions at the end return the fixed texts shown
 * around these lists. Nothing here changes at run time, so calls may come in any order.
 */
#include "masterdata/lists/list_definitions.h"

namespace kavon::masterdata {

namespace {

// The values are positional: a row must follow the field order of list_definition, and a field put
// in the middle shifts each value behind it, also in the definition that base_lists::use builds by
// hand. Store and code together identify a list, since codes repeat between stores: code 2 is
// list_group_center in list_group and list_mozoh_nameh in list_desc. Some values go together.
// Duplicate rules that involve a code stand on rows with a second heading, and the four zero_fill
// rows (15, 16, 37, 38) also load by radif, take radif from code_column and name a field such as
// "tabag".
const list_definition definitions[] = {
    {"list_tabag_center", list_store::list_group, 1, "تعريف طبقات مراكز", window_kind::child,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_group_center", list_store::list_group, 2, "تعريف گروه مراكز", window_kind::child,
     "گروه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_tabag_projeh", list_store::list_group, 3, "تعريف طبقات پروژه ها", window_kind::child,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position_plus_one, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_group_projeh", list_store::list_group, 4, "تعريف گروه هاي پروژه ها ", window_kind::child,
     "گروه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_onvan_file", list_store::list_group, 5, "تعريف عنوانهاي شغلي", window_kind::child,
     "عنوان", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_tabag_file", list_store::list_group, 6, "تعريف طبقات", window_kind::child,
     "طبقه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::one, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_faliat_file", list_store::list_group, 7, "تعريف نوع فعاليت", window_kind::child,
     "فعاليت", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_artabat_file", list_store::list_group, 8, "تعريف نوع ارتباط", window_kind::child,
     "ارتباط", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_city_file", list_store::list_group, 9, "تعريف شهر ها", window_kind::child,
     "شهر", "کد شهر", false, false, 3200, 1800, 100,
     load_order::number_then_explain, radif_policy::position, duplicate_rule::name_then_code, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_ostan_file", list_store::list_group, 10, "تعريف استانها ", window_kind::child,
     "استان", "کد استان", false, false, 3200, 1800, 100,
     load_order::number_then_explain, radif_policy::position, duplicate_rule::name_then_code, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_bakhsh_file", list_store::list_group, 11, "تعريف نوع بخش بندي", window_kind::child,
     "بخش", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_mahal_file", list_store::list_group, 12, "تعريف مكانهاي مختلف در سازمان", window_kind::child,
     "مكان", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_samat_file", list_store::list_group, 13, "تعريف سمت كاركنان", window_kind::child,
     "سمت", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_shogl_file", list_store::list_group, 14, "تعريف انواع شغل ", window_kind::child,
     "شغل", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_tabag_part", list_store::list_group, 15, "تعريف طبقات كالاها", window_kind::child,
     "نام طبقه", "كد", false, true, 2600, 1400, 20,
     load_order::radif, radif_policy::code_column, duplicate_rule::code_then_name, save_notice::none, placement::top, list_extra::zero_fill, "tabag", false, false},
    {"list_group_part", list_store::list_group, 16, "تعريف گروه كالاها", window_kind::child,
     "نام گروه", "كد", false, true, 2600, 1400, 20,
     load_order::radif, radif_policy::code_column, duplicate_rule::code_then_name, save_notice::none, placement::top, list_extra::zero_fill, "band", false, false},
    {"list_station_sale", list_store::list_group, 17, "تعريف ايستگاه كاري ", window_kind::child,
     "ايستگاه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_country", list_store::list_group, 18, "تعريف كشورهاي سازنده", window_kind::child,
     "كشور", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_unit_part", list_store::list_group, 19, "تعريف واحد كالا / سامانه موديان", window_kind::child,
     "نام واحد", "کد واحد کالا / سامانه موديان", false, false, 3200, 1800, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names_then_codes, save_notice::none, placement::top, list_extra::standard_units, nullptr, false, false},
    {"list_dollar", list_store::list_group, 20, "انواع ارز خارجي", window_kind::child,
     "نام ارز", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_hasab_collection", list_store::list_group, 21, "تعريف گروه بندي مجموع حساب", window_kind::dialog,
     "گروه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_stock_request", list_store::list_group, 22, "تعريف واحد درخواست كننده كالا", window_kind::child,
     "نام واحد", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, false, false},
    {"list_morsal", list_store::list_group, 23, "انواع مرسله نامه", window_kind::child,
     "نوع مرسله", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, false, false},
    {"list_nameh", list_store::list_group, 24, "انواع نوع نامه", window_kind::child,
     "نوع نامه", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, false, false},
    {"list_tabag_kavon", list_store::list_group, 25, "تعريف طبقه بندي نامه", window_kind::child,
     "طبقه بندي", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_olaviat", list_store::list_group, 26, "تعريف انواع الويت", window_kind::child,
     "نوع الويت", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, false, false},
    {"list_vahead", list_store::list_group, 27, "تعريف واحد سازماني / رسته & پرسنلي و حقوق", window_kind::child,
     "نام", "كد واحد", false, false, 3200, 1800, 100,
     load_order::number_then_explain, radif_policy::position, duplicate_rule::name_then_code, save_notice::none, placement::top, list_extra::standard_units, nullptr, false, false},
    {"list_moavan", list_store::list_group, 28, "تعريف معاونت", window_kind::child,
     "معاونت", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_adareh", list_store::list_group, 29, "تعريف اداره", window_kind::child,
     "اداره", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::after_close, placement::top, list_extra::none, nullptr, false, false},
    {"list_shoab", list_store::list_group, 30, "تعريف شعب", window_kind::child,
     "شعب", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_building", list_store::list_group, 31, "تعريف ساختمان", window_kind::child,
     "ساختمان", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_room", list_store::list_group, 32, "تعريف اتاق", window_kind::child,
     "اتاق", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_amval_situation", list_store::list_group, 33, "تعريف وضعيت اموال", window_kind::dialog,
     "وضعيت اموال", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_amval_shakhas", list_store::list_group, 34, "تعريف مشخصه هاي اموال", window_kind::child,
     "مشخصه اموال", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_tabag_kavon_sanad", list_store::list_group, 35, "تعريف طبقه بندي اسناد متفرقه", window_kind::child,
     "طبقه بندي", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_group_kavon_sanad", list_store::list_group, 36, "تعريف گروه بندي اسناد متفرقه", window_kind::child,
     "گروه بندي", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_group1_part", list_store::list_group, 37, "تعريف گروه  فرعي 1 كالاها", window_kind::child,
     "نام گروه", "كد", false, true, 2600, 1400, 20,
     load_order::radif, radif_policy::code_column, duplicate_rule::code_then_name, save_notice::none, placement::top, list_extra::zero_fill, "band1", false, false},
    {"list_group2_part", list_store::list_group, 38, "تعريف گروه  فرعي 2 كالاها", window_kind::child,
     "نام گروه", "كد", false, true, 2600, 1400, 20,
     load_order::radif, radif_policy::code_column, duplicate_rule::code_then_name, save_notice::none, placement::top, list_extra::zero_fill, "band2", false, false},
    {"list_lavazam", list_store::list_group, 63, "تعريف لوازم", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::contract_drop_downs, nullptr, false, false},
    {"list_write", list_store::list_group, 64, "تعريف حق امتياز رايت", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::contract_drop_downs, nullptr, false, false},
    {"list_film", list_store::list_group, 65, "تعريف انواع فيلم", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_sharakat", list_store::list_group, 66, "تعريف انواع شراكت", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::contract_drop_downs, nullptr, false, false},
    {"list_ghanar", list_store::list_group, 67, "تعريف قالب ساختار", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_no_pardakhat", list_store::list_group, 68, "انواع پرداخت", window_kind::dialog,
     "نوع", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::half, list_extra::contract_drop_downs, nullptr, false, false},
    {"list_result_monshi", list_store::list_group, 71, "تعريف موضوعات & منشي", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 20,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_shakhes_file", list_store::list_group, 72, "تعريف انواع شاخص اشخاص ", window_kind::child,
     "شاخص", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_bakhsh_film", list_store::list_group, 73, "تعريف بخش بندي", window_kind::dialog,
     "بخش", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_mahal_film", list_store::list_group, 74, "تعريف محلهاي فروش", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_mahdod_film", list_store::list_group, 75, "تعريف محدوده هاي پخش", window_kind::dialog,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::third, list_extra::none, nullptr, false, false},
    {"list_amval_person", list_store::list_group, 76, "تعريف پرسنل", window_kind::child,
     "پرسنل", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::personnel_transfer, nullptr, false, false},
    {"list_mantageh_file", list_store::list_group, 104, "تعريف مناطق شهري ", window_kind::child,
     "منطقه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_nahiyeh_file", list_store::list_group, 105, "تعريف ناحيه هاي شهري ", window_kind::child,
     "ناحيه", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_gharar_kasr", list_store::list_group, 107, "تعريف کسور  قانوني قراردادها", window_kind::child,
     "نام", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::zero, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_vahead_out", list_store::list_group, 108, "تعريف واحد سازماني شرکتهاي خارجي & پرسنلي و حقوق", window_kind::child,
     "نام", "كد واحد", true, false, 3200, 0, 100,
     load_order::number_then_explain, radif_policy::zero, duplicate_rule::name_then_code, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_unit_part2", list_store::list_group, 114, "تعريف واحد كالا / سامانه تجارت", window_kind::child,
     "نام واحد", "کد واحد کالا / سامانه تجارت", false, false, 3200, 1800, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names_then_codes, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_mozoh_nameh", list_store::list_desc, 2, "ليست موضوع نامه", window_kind::child,
     "موضوع نامه", nullptr, false, false, 2700, 0, 40,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, false, false},
    {"list_arja_nameh", list_store::list_desc, 3, "ليست محلهاي ارجاع نامه ", window_kind::child,
     "محل ارجاع", nullptr, false, false, 2700, 0, 40,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, true, false},
    {"list_copy_nameh", list_store::list_desc, 4, "ليست محلهاي رونوشت نامه ", window_kind::child,
     "محل رونوشت", nullptr, false, false, 2700, 0, 40,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, true, false},
    {"list_aghdam_nameh", list_store::list_desc, 5, "ليست اقدامات مربوط به نامه", window_kind::child,
     "اقدام", nullptr, false, false, 2700, 0, 50,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::none, nullptr, true, false},
    {"list_mozoh_gharar", list_store::list_desc, 6, "ليست موضوع قرارداد", window_kind::dialog,
     "موضوع قرارداد", nullptr, false, false, 2700, 0, 40,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::half, list_extra::none, nullptr, false, false},
    {"list_baygan_place", list_store::list_desc, 8, "ليست محلهاي بايگاني", window_kind::child,
     "محل بايگاني", nullptr, false, false, 2700, 0, 30,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_desc_zamaem", list_store::list_desc, 9, "ليست توضيحات", window_kind::child,
     "توضيحات", nullptr, false, false, 2700, 0, 100,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::none, placement::top, list_extra::none, nullptr, false, false},
    {"list_aghdam", list_store::list_desc, 10, "ليست اقدام کننده ها", window_kind::child,
     "اقدام کننده ها", nullptr, false, false, 2700, 0, 40,
     load_order::explain, radif_policy::position, duplicate_rule::names, save_notice::after_commit, placement::top, list_extra::personnel_drop_down, nullptr, false, false},
    {"list_in_out", list_store::stock_in_out, 1, "تعريف ماهيت اسناد", window_kind::child,
     "ماهيت", nullptr, false, false, 2700, 0, 30,
     load_order::code_then_name, radif_policy::none, duplicate_rule::none, save_notice::none, placement::top, list_extra::none, nullptr, false, true},
};

// Each row gives the opening screen, the place on it, the list's form and the right's key. For
// file_base and amval_base the place is the leaf's text as the tree shows it; for stock_part and
// its like it is a control's name. The leaf texts do more than show: find_leaf compares them
// exactly with a trimmed text, so outer blanks would keep a leaf from being found, and the rule of
// file_base looks for a stored right whose caption ends in the text. Changing "تعريف بخش" there
// means that the right "اطلاعات پايه - تعريف بخش" no longer matches.
const list_opener openers[] = {
    {"file_base", "تعريف عنوانهاي شغلي", "list_onvan_file", "menu_file1"},
    {"file_base", "تعريف سمت کارکنان", "list_samat_file", "menu_file2"},
    {"file_base", "تعريف مکانهاي سازمان", "list_mahal_file", "menu_file3"},
    {"file_base", "تعريف طبقه بندي", "list_tabag_file", "menu_file4"},
    {"file_base", "تعريف نوع فعاليت", "list_faliat_file", "menu_file5"},
    {"file_base", "تعريف بخش", "list_bakhsh_file", "menu_file6"},
    {"file_base", "تعريف نوع ارتباط", "list_artabat_file", "menu_file7"},
    {"file_base", "تعريف استانها", "list_ostan_file", "menu_file8"},
    {"file_base", "تعريف شهرها", "list_city_file", "menu_file9"},
    {"file_base", "تعريف مناطق شهري", "list_mantageh_file", "menu_file10"},
    {"file_base", "تعريف ناحيه هاي شهري", "list_nahiyeh_file", "menu_file11"},
    {"file_base", "شاخص اشخاص", "list_shakhes_file", "menu_file12"},
    {"file_base", "تعريف شغلهاي کاري", "list_shogl_file", "menu_file13"},
    {"amval_base", "تعريف واحد کالا", "list_unit_part", "menu_amval9"},
    {"amval_base", "تعريف طبقه بندي کالا", "list_tabag_part", "menu_amval10"},
    {"amval_base", "تعريف گروه بندي کالا", "list_group_part", "menu_amval11"},
    {"amval_base", "تعريف معاونت", "list_moavan", "menu_amval1"},
    {"amval_base", "تعريف اداره كل", "list_adareh", "menu_amval2"},
    {"amval_base", "تعريف شعبه", "list_shoab", "menu_amval3"},
    {"amval_base", "تعريف ساختمان", "list_building", "menu_amval4"},
    {"amval_base", "تعريف اتاق", "list_room", "menu_amval5"},
    {"amval_base", "تعريف شاخص اموال", "list_amval_shakhas", "menu_amval6"},
    {"amval_base", "تعريف پرسنل", "list_amval_person", "menu_amval7"},
    {"stock_part", "SSCommand1", "list_unit_part", "menu_stock17"},
    {"stock_part", "SSCommand15", "list_unit_part2", "menu_stock17"},
    {"stock_part", "SSCommand2", "list_tabag_part", "menu_stock12"},
    {"stock_part", "SSCommand3", "list_group_part", "menu_stock13"},
    {"stock_part", "SSCommand4", "list_group1_part", "menu_stock14"},
    {"stock_part", "SSCommand11", "list_group2_part", "menu_stock15"},
    {"stock_part", "SSCommand12", "list_country", "menu_stock16"},
    {"kavon_auto_nameh_in", "SSCommand2", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_nameh_out", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_nameh_internal", "SSCommand1", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_nameh", "SSCommand4", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_car", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_payam", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_baygan", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_fax", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"kavon_auto_email", "SSCommand3", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"payam", "SSCommand", "list_mozoh_nameh", "menu_kavon_auto2"},
    {"main_kavon", "menu_kavon_arja", "list_arja_nameh", "menu_kavon_arja"},
    {"main_kavon", "menu_kavon_copy", "list_copy_nameh", "menu_kavon_copy"},
    {"main_kavon", "menu_kavon_aghdam", "list_aghdam_nameh", "menu_kavon_aghdam"},
    // The incoming-call day book opens its subject list without a right.
    {"monshi_rozaneh_in", "SSCommand1", "list_result_monshi", nullptr},
};

// The standard entries of list 19, each a unit's name with its code. Codes are text of three to
// five digits, and short ones are the beginnings of longer ones: "161", "1610" and "16100" are
// three different units. They must therefore be compared whole, not by prefix. Each name and each
// code occurs once, which an added row has to keep, because the list's own duplicate rule is
// names_then_codes. The rows follow neither name nor code order, so a search can't rely on
// sorting.
const standard_entry goods_units[] = {
    {"لنگه", "1611"},
    {"عدل", "1612"},
    {"جعبه", "1613"},
    {"توپ", "1618"},
    {"ست", "1619"},
    {"دست", "1620"},
    {"کارتن", "1624"},
    {"عدد", "1627"},
    {"بسته", "1628"},
    {"پاکت", "1629"},
    {"دستگاه", "1631"},
    {"تخته", "1640"},
    {"رول", "1641"},
    {"طاقه", "1642"},
    {"جفت", "1643"},
    {"متر مربع", "1645"},
    {"پالت", "1649"},
    {"دوجين", "1661"},
    {"حلقه رينگ", "1668"},
    {"ليتر", "1637"},
    {"کپسول", "1683"},
    {"تن", "169"},
    {"حلقه", "1630"},
    {"قالب", "163"},
    {"شانه", "1660"},
    {"مترمکعب", "1647"},
    {"کيلوگرم", "164"},
    {"بطري", "1638"},
    {"برگ", "161"},
    {"سطل", "1625"},
    {"ورق", "1654"},
    {"شاخه", "1646"},
    {"قوطي", "1644"},
    {"جلد", "1617"},
    {"تيوب", "162"},
    {"متر", "165"},
    {"کلاف", "1610"},
    {"کيسه", "1615"},
    {"بشکه", "1639"},
    {"گالن", "1614"},
    {"فاقد بسته بندي", "1687"},
    {"صفحه", "166"},
    {"مخزن", "1666"},
    {"تانکر", "1626"},
    {"سبد", "1684"},
    {"فوت مربع", "1679"},
    {"حلب", "168"},
    {"گرم", "1622"},
    {"نخ", "1616"},
    {"ميلي ليتر", "16100"},
    {"ميلي متر", "16101"},
    {"ميلي گرم", "16102"},
    {"ساعت", "16103"},
    {"روز", "16104"},
    {"کيلو وات ساعت", "1669"},
    {"نفر", "1676"},
    {"ثانيه", "16110"},
    {"دقيقه", "16111"},
    {"ماه", "16112"},
    {"سال", "16113"},
};

// The standard entries of list 27, with codes running from "01" to "19" without a gap. The leading
// zero is part of the code: turned into a number and back, "07" would become "7" and no longer
// equal the entry here. With two digits throughout, text order and number order agree, so "09"
// comes before "10" either way. The user is told by vahead_note to leave these texts as they are.
const standard_entry organisational_units[] = {
    {"آموزش و فرهنگي", "01"},
    {"اداري و مالي", "02"},
    {"اعضاي هييت علمي دانشگاه ها", "03"},
    {"امور اجتماعي", "04"},
    {"انبارداري", "05"},
    {"بازاريابي و فروش", "06"},
    {"بهداشت و درمان", "07"},
    {"تحقيقات", "08"},
    {"ترابري", "09"},
    {"توليدي", "10"},
    {"حراست و نگهباني", "11"},
    {"خدمات", "12"},
    {"ساير", "13"},
    {"فناوري اطلاعات", "14"},
    {"فني و مهندسي", "15"},
    {"قضات", "16"},
    {"کارگري", "17"},
    {"کشاورزي و محيط زيست", "18"},
    {"کنترل ليفي", "19"},
};

} // namespace

// Gives the store's name as text. base_lists::use joins it with the list's code to name the change
// time it watches, so list_group with code 9 and list_desc with code 9 are watched apart. A name
// altered here would make the reader look at another change time than before.
QString list_definition::store_name() const
{
    // There is no default branch, so that a compiler that checks enum switches can point out a
    // store added without a name.
    switch (store) {
    case list_store::list_group:
        return QStringLiteral("list_group");
    case list_store::list_desc:
        return QStringLiteral("list_desc");
    case list_store::stock_in_out:
        return QStringLiteral("stock_in_out");
    // A list kept outside these stores has no name to give. It leaves the switch and ends at the
    // empty string below, so a caller that builds a name from the result has to deal with such a
    // list first. No row of the table above uses this value.
    case list_store::outside:
        break;
    }
    return {};
}

// The span covers the static table itself. It costs nothing to take, and pointers to its rows may
// be kept for the whole run of the program.
std::span<const list_definition> list_definitions() { return definitions; }

// Finds a list by its screen's name, whatever the case: "LIST_CITY_FILE" gives the row of code 9.
// Blanks are not trimmed, and an empty or unknown name gives null, which the caller must test
// before use. The result points into the table and is not to be deleted.
const list_definition* find_list(const QString& form)
{
    // The names are read as Latin-1, so a form name in the table must stay plain ASCII; the
    // Persian captions are UTF-8 and would not survive this conversion.
    for (const list_definition& d : definitions)
        if (form.compare(QLatin1String(d.form), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Finds the list that has a screen for this store and code. Null is an ordinary answer here, not
// an error: it means that no screen edits the list. base_lists::use then builds a plain definition
// of its own, and base_list_field_with_editor goes on with an empty form name.
const list_definition* find_list(list_store store, int code)
{
    // Both parts must match. By code alone, a request for code 1 of stock_in_out would stop at
    // list_tabag_center, which has code 1 in list_group and stands earlier. A second row with the
    // same pair would stay hidden behind the first.
    for (const list_definition& d : definitions)
        if (d.store == store && d.code == code)
            return &d;
    return nullptr;
}

// The order of the rows matters to declare_base_trees, which appends leaves as it meets them.
// file_base has no order of its own, so its leaves stand as listed here, from "تعريف عنوانهاي
// شغلي" to "تعريف شغلهاي کاري". The leaves of amval_base are sorted afterwards by that tree's own
// order, and one missing from that order goes behind the named ones.
std::span<const list_opener> list_openers() { return openers; }

// Collects each place from which a list's screen is opened, in table order. One list can have
// several places with different rights: list_unit_part is reached from amval_base under
// menu_amval9 and from stock_part under menu_stock17. A caller that asks for a right must
// therefore pick the row of the actual opener and not just the first. The result is empty for a
// list without an opener, such as list_dollar.
std::vector<const list_opener*> openers_of(const QString& form)
{
    std::vector<const list_opener*> out;
    // The case is ignored here as in find_list, so a name that finds its definition also finds its
    // openers.
    for (const list_opener& o : openers)
        if (form.compare(QLatin1String(o.form), Qt::CaseInsensitive) == 0)
            out.push_back(&o);
    return out;
}

// Tells the user that the right to this form is missing and points to the user definition form.
// open_leaf falls back to it when a tree's declaration has no refusal of its own, so a change of
// the wording shows in each such tree, as a notice or in the message form, whichever the tree asks
// for.
QString opener_refusal()
{
    return QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
}

// A shorter refusal that says just that access is missing, without sending the user to another
// form.
QString cartable_opener_refusal() { return QStringLiteral(" دسترسي نداريد "); }

// Gives the ready-made entries that belong to a list, or an empty span where there are none, so
// callers can loop over the result without a test. The span refers to the static tables above and
// stays valid after the definition passed in is gone. A further list marked standard_units also
// needs a branch here; the mark alone gives it no entries.
std::span<const standard_entry> standard_table(const list_definition& list)
{
    // The store is tested along with the mark because the codes below are those of list_group;
    // code 19 of another store would be a different list. The mark matters too: list_unit_part2
    // (114) also holds goods units, but carries list_extra::none and gets nothing.
    if (list.extra != list_extra::standard_units || list.store != list_store::list_group)
        return {};
    // Code 19 is list_unit_part, whose second column takes the code of each pair.
    if (list.code == 19)
        return goods_units;
    // Code 27 is list_vahead. The similar list_vahead_out (108) is not marked and does not come
    // this far.
    if (list.code == 27)
        return organisational_units;
    // Reached by a marked list_group list with a code other than 19 or 27; no row of the table is
    // such a list now.
    return {};
}

// The blanks around this text and the ones below are part of the string, so code that compares a
// shown message with it has to keep them or trim both sides.
QString saved_notice() { return QStringLiteral(" ذخيره شد "); }
// A bare "are you sure, continue" that does not name the action, so the place that asks it must
// make clear what is about to happen.
QString zero_fill_question() { return QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "); }
// Asks whether the list's earlier entries are to be cleared. This is a different question from the
// confirmation below: it settles what becomes of the old rows, not whether the transfer runs.
QString transfer_clear_question() { return QStringLiteral(" آيا اطلاعات قبلي ليست پاک گردد ؟ "); }
// Asks for consent to bringing the personnel list over from the personnel software.
QString transfer_confirm_question()
{
    // The first part has the same wording as zero_fill_question but is written out again, so a
    // change to one does not reach the other. The empty line sets the question apart from the line
    // that names the transfer.
    return QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ") + QStringLiteral("\n\n")
        + QStringLiteral(" انتقال ليست پرسنل از نرم افزار پرسنلي ");
}
// Asks the user to work with the red button and not to add or change any text, because the list is
// a standard of the finance ministry. It matches the entries of organisational_units, whose names
// and codes are fixed as pairs.
QString vahead_note()
{
    return QStringLiteral("لطفا از کليد قرمز استفاده کنيد و متني را اضافه و يا تغيير ندهيد اين ليست استاندارد وزارت دارايي ميباشد");
}

} // namespace kavon::masterdata
