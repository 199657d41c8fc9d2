#pragma once
#include <QStringList>

namespace kavon::test {

// The person register's tables, the lists its boxes read and the places
// that quote a person: what a party screen needs to open, save and search.
inline const QStringList person_screen_tables{
    "file_person", "file_person_tel", "file_person_member", "file_shakhes", "file_person_part", "file_sanad_save",
    "file_setup", "file_collection", "pictures", "data_public", "carbar_control", "tables_status", "stock_part",
    "list_group", "sale_porsant_matrix", "sale_masir", "sale_book", "sale_porsant", "sale_takhfif", "sale_price",
    "hasab_hasab", "nagad_sanad", "stock_book", "stock_to_stock", "stock_movagat", "kavon_sanad", "monshi_rozaneh",
    "kharid_request_person", "sale_visitor", "sale_request", "sale_pas_barg", "sale_pas_doreh", "sale_pas_request",
    "sale_agent", "kavon_person", "gharar_sanad", "tolid_program", "stock_request_person"};

} // namespace kavon::test
