#include "secretariat/admin/unfinal_form.h"

#include "kit/finalise/unfinalise_screen.h"
#include "secretariat/finalise/period_finalise.h"

namespace kavon::secretariat {

const kit::unfinalise_screen_decl& unfinal_screen()
{
    static const kit::unfinalise_screen_decl decl{
        QStringLiteral("kavon_auto_unfinal"),
        QStringLiteral("فرم غير قطعي نمودن & اتوماسيون اداري "),
        QStringLiteral("تاريخ آخرين نامه قطعي شده"),
        QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي نهايي نشده اند غير قطعي ميگردند "),
        unfinalise_members(),
    };
    return decl;
}

QWidget* open_unfinal_screen(login_state& state)
{
    return new kit::unfinalise_screen(unfinal_screen(), state);
}

} // namespace kavon::secretariat
