#include "secretariat/cartable/cartable_views.h"

#include "documents/cartable/cartable_opener.h"

namespace kavon::secretariat {

void register_cartable_views()
{
    static const struct {
        int code;
        const char* form;
        const char* status;
    } views[] = {
        {1, "kavon_auto_sanad_nameh_in", ""},
        {2, "kavon_auto_sanad_nameh_out", ""},
        {3, "kavon_auto_sanad_nameh_int_arja", "1"},   // an internal letter referred
        {3, "kavon_auto_sanad_nameh_int_copy", "2"},   // a copy of one
        {4, "kavon_auto_sanad_baygan", ""},
        {5, "kavon_auto_sanad_car", ""},
        {6, "kavon_auto_sanad_fax", ""},
        {10, "kavon_auto_sanad_email", ""},
        {11, "kavon_auto_sanad_fish", ""},
        {12, "kavon_auto_sanad_nameh", ""},
    };
    for (const auto& v : views)
        documents::add_cartable_view(v.code, QString::fromLatin1(v.form), QString::fromLatin1(v.status));
    documents::set_message_view(cartable_views::message_view);
}

} // namespace kavon::secretariat
