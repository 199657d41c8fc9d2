#include "parties/parties_usage.h"

#include "database/store/usage_registry.h"

#include <array>
#include <utility>
#include <vector>

namespace kavon::parties {

void register_party_usage()
{
    store::usage_registry::contribute(
        QStringLiteral("company"),
        store::usage_at(55, QStringLiteral("file_person"), QStringLiteral("company"),
                        QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ")));
    // On both person screens: a collection names its code after the
    // message; a person's sales agent is a person, the last place of a
    // person's use, named by the person whose agent it is.
    const std::pair<int, std::array<const char*, 3>> person_places[] = {
        {125, {"file_collection", "person", " كد شخص در مجموع اشخاص داراي گردش ميباشد \r\r كد مجموعه "}},
        {215, {"file_person", "person_sale", " كد شخص در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد \r\r كد شخص "}},
    };
    for (const auto& [position, words] : person_places)
        for (const QString& domain : {QStringLiteral("person"), QStringLiteral("person_legal")})
            store::usage_registry::contribute(
                domain, store::usage_at(position, QString::fromLatin1(words[0]), QString::fromLatin1(words[1]),
                                        QString::fromUtf8(words[2]), QStringLiteral("company"), QStringLiteral("serial")));

    // A person's linked goods name an item: the last place of an item's
    // use, named by the person's code.
    store::usage_registry::contribute(
        QStringLiteral("item"),
        store::usage_at(460, QStringLiteral("file_person_part"), QStringLiteral("part"),
                        QStringLiteral(" كد كالا در كالاهاي مرتبط با اشخاص داراي گردش ميباشد \r\r كد شخص "),
                        QStringLiteral("company"), QStringLiteral("serial")));

    // Where a change of a person's code moves it, in this order: every
    // table of every module that keeps a person's code, then the person's
    // own lines. The history, pages and files follow the person's kind and
    // number (parties::change_person_code).
    const std::pair<const char*, std::vector<const char*>> moved[] = {
        {"sale_price", {"person", "person_sale"}},
        {"sale_takhfif", {"person", "person_sale"}},
        {"sale_porsant", {"person"}},
        {"sale_porsant2", {"person"}},
        {"sale_book", {"person_sale2", "person_sale3", "person_sale4", "person_sale5", "person_atabar",
                       "person_sale_atabar", "person", "person_sale"}},
        {"sale_masir", {"person_sale"}},
        {"sale_request", {"person", "person_sale"}},
        {"sale_pas_request", {"person", "person_ok"}},
        {"sale_pas_doreh", {"person"}},
        {"sale_pas_barg", {"person"}},
        {"sale_control_atabar", {"person", "person_sale"}},
        {"sale_control_bazar", {"person"}},
        {"sale_visitor", {"person"}},
        {"sale_agent", {"person"}},
        {"hasab_hasab", {"person"}},
        {"hasab_saham", {"person"}},
        {"telephone", {"person"}},
        {"nagad_sanad", {"person", "person_trans"}},
        {"nagad_sanad_radif", {"person"}},
        {"nagad_tankhah", {"person"}},
        {"nagad_ruved", {"person"}},
        {"kavon_sanad", {"faras", "gir"}},
        {"kavon_person", {"person"}},
        {"monshi_rozaneh", {"person"}},
        {"file_collection", {"person"}},
        {"file_person", {"serial", "person_sale"}},
        {"file_shakhes", {"person"}},
        {"stock_request_person", {"person"}},
        {"stock_request", {"person", "person_ok"}},
        {"stock_book", {"person"}},
        {"stock_movagat", {"person"}},
        {"stock_to_stock", {"person", "person_d"}},
        {"kharid_request_person", {"person"}},
        {"kharid_request", {"person", "person_ok"}},
        {"gharar_sanad", {"person"}},
        {"pictures", {"person"}},
        {"tolid_program", {"person"}},
        {"tolid_cloth_boresh_person", {"person"}},
        {"tolid_cloth_boreshcar", {"person"}},
        {"tolid_cloth_box", {"person"}},
        {"tolid_cloth_color", {"person"}},
        {"tolid_cloth_dokht", {"person"}},
        {"tolid_cloth_malzom", {"person"}},
        {"tolid_cloth_menus", {"person"}},
        {"tolid_cloth_nakh", {"person"}},
        {"tolid_cloth_oto", {"person"}},
        {"tolid_cloth_person", {"person"}},
        {"tolid_cloth_qc", {"person"}},
        {"tolid_cloth_tamir", {"person"}},
        {"tolid_cloth_wash", {"person"}},
        {"file_person_tel", {"serial"}},
        {"file_person_member", {"serial"}},
        {"file_person_part", {"serial"}},
    };
    int position = 0;
    for (const auto& [table, columns] : moved)
        for (const char* column : columns)
            store::usage_registry::contribute_rewrite(
                QStringLiteral("person"), {QString::fromLatin1(table), QString::fromLatin1(column), {}, {}, position += 10});
}

} // namespace kavon::parties
