#include "kit/person_card.h"

#include "access/user_rights.h"
#include "kit/opener.h"

namespace kavon::kit {

bool open_person_card(bool natural, const QString& code)
{
    if (!has_right(natural ? QStringLiteral("menu_file_real") : QStringLiteral("menu_file_unreal")))
        return false;
    return open_form(natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal"), {{QStringLiteral("key"), code}});
}

} // namespace kavon::kit
