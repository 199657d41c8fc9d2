/*
 * Declares three period windows and opens each on the same screen class, `kit::unfinalise_screen`.
 * The declarations carry the texts, the member kinds and, for the final-finalise window, a
 * different action. Each is a function-local static, so it is built on first use and the returned
 * reference stays valid afterwards.
 */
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

// Shares its date caption and note with the automation's window but lists
// `secretariat_period_members()`.
const kit::unfinalise_screen_decl& secretariat_unfinal_screen()
{
    static const kit::unfinalise_screen_decl decl{
        QStringLiteral("kavon_unfinal"),
        QStringLiteral("فرم غير قطعي نمودن & کاونخانه "),
        QStringLiteral("تاريخ آخرين نامه قطعي شده"),
        QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي نهايي نشده اند غير قطعي ميگردند "),
        secretariat_period_members(),
    };
    return decl;
}

QWidget* open_secretariat_unfinal_screen(login_state& state)
{
    return new kit::unfinalise_screen(secretariat_unfinal_screen(), state);
}

const kit::unfinalise_screen_decl& final_final_screen()
{
    // The action given after the members turns the same screen from un-finalising to finalising
    // for good, and the last text warns that this cannot be undone. The other two declarations
    // stop at the members and keep the defaults for the rest.
    static const kit::unfinalise_screen_decl decl{
        QStringLiteral("kavon_final_final"),
        QStringLiteral("فرم قطعي نهايي نمودن & کاونخانه "),
        QStringLiteral("شماره رديف آخرين نامه قطعي نهايي شده"),
        QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي شده اند قطعي نهايي ميگردند "),
        secretariat_period_members(),
        kit::period_action::final_finalise,
        QStringLiteral("توجه داشته باشيد بعد از قطعي نهايي شدن امكان تغيير و حذف سند وجود نداشته و همچنين امكان غير "
                       "قطعي نمودن آن نيز وجود ندارد  "),
    };
    return decl;
}

QWidget* open_final_final_screen(login_state& state, const QString& opener_right)
{
    auto* screen = new kit::unfinalise_screen(final_final_screen(), state);
    // The right depends on which settings screen opened the window, so it is set on each new
    // screen and not in the shared declaration.
    screen->require_right(opener_right.isEmpty() ? secretariat_setup_right : opener_right);
    return screen;
}

} // namespace kavon::secretariat
