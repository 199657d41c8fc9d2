#include "secretariat/finalise/period_finalise.h"

namespace kavon::secretariat {

namespace {

const QString update_right = QStringLiteral("right_kavon_auto_updateable");

finalise_member letters(int kind, const char* form_name, const char* caption, const char* log_prefix,
                        const char* help_caption, const char* help_key)
{
    finalise_member m;
    m.form_name = QString::fromUtf8(form_name);
    m.caption = QString::fromUtf8(caption);
    m.table = QStringLiteral("kavon_sanad");
    m.range_column = QStringLiteral("daftar_date");
    m.kind = {{QStringLiteral("no_sanad"), kind}};
    m.right = update_right;
    m.user_column = QStringLiteral("person_ok");
    // A save of the kind reads `final` under its numbering lock.
    m.lock_number = QStringLiteral("daftar_num");
    m.log_table = QStringLiteral("kavon_carbar_control");
    m.log_prefix = QString::fromUtf8(log_prefix);
    m.last_label = QStringLiteral("تاريخ آخرين نامه قطعي شده");
    m.help_caption = QString::fromUtf8(help_caption);
    m.help_key = QString::fromUtf8(help_key);
    return m;
}

} // namespace

const std::vector<finalise_member>& finalise_members()
{
    static const std::vector<finalise_member> members{
        letters(1, "kavon_auto_nameh_in_final", "فرم قطعي نمودن نامه هاي وارده & اتوماسيون اداري",
                " اسناد اتوماسيون اداري نامه هاي وارده از تاريخ ", "فرم قطعي نمودن نامه هاي وارده & کاونخانه",
                "kavon_nameh_in_final"),
        letters(2, "kavon_auto_nameh_out_final", "فرم قطعي نمودن نامه هاي صادره & اتوماسيون اداري",
                " اسناد کاونخانه نامه هاي صادره از تاريخ ", "فرم قطعي نمودن نامه هاي صادره & کاونخانه",
                "kavon_nameh_out_final"),
        letters(3, "kavon_auto_nameh_int_final", "فرم قطعي نمودن نامه هاي داخلي & اتوماسيون اداري",
                " اسناد اتوماسيون اداري نامه هاي داخلي از تاريخ ", "فرم قطعي نمودن نامه هاي داخلي & کاونخانه",
                "kavon_nameh_int_final"),
    };
    return members;
}

const finalise_member* finalise_member_named(const QString& form_name)
{
    for (const finalise_member& m : finalise_members())
        if (m.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const finalise_member* finalise_member_of_kind(int kind)
{
    for (const finalise_member& m : finalise_members())
        if (m.kind.front().second.toInt() == kind)
            return &m;
    return nullptr;
}

} // namespace kavon::secretariat
