#include "secretariat/finalise/period_finalise.h"

#include <QSqlQuery>

#include "database/connection.h"
#include "secretariat/kinds/document_kinds.h"
#include "secretariat/numbering/document_numbering.h"
#include "secretariat/log/action_log.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"

namespace kavon::secretariat {

namespace {

const QString blank_date = QStringLiteral("    /  /  ");

QString or_blank(const QVariant& v)
{
    return v.isNull() ? blank_date : v.toString();
}

} // namespace

const std::vector<finalise_member>& finalise_members()
{
    static const std::vector<finalise_member> members{
        {QStringLiteral("kavon_auto_nameh_in_final"), QStringLiteral("فرم قطعي نمودن نامه هاي وارده & اتوماسيون اداري"), 1,
         QStringLiteral("letter_in"), QStringLiteral("تاريخ آخرين نامه قطعي شده"),
         QStringLiteral(" اسناد اتوماسيون اداري نامه هاي وارده از تاريخ "),
         QStringLiteral("فرم قطعي نمودن نامه هاي وارده & کاونخانه"), QStringLiteral("kavon_nameh_in_final")},
        {QStringLiteral("kavon_auto_nameh_out_final"), QStringLiteral("فرم قطعي نمودن نامه هاي صادره & اتوماسيون اداري"), 2,
         QStringLiteral("letter_out"), QStringLiteral("تاريخ آخرين نامه قطعي شده"),
         QStringLiteral(" اسناد کاونخانه نامه هاي صادره از تاريخ "),
         QStringLiteral("فرم قطعي نمودن نامه هاي صادره & کاونخانه"), QStringLiteral("kavon_nameh_out_final")},
        {QStringLiteral("kavon_auto_nameh_int_final"), QStringLiteral("فرم قطعي نمودن نامه هاي داخلي & اتوماسيون اداري"), 3,
         QStringLiteral("letter_int"), QStringLiteral("تاريخ آخرين نامه قطعي شده"),
         QStringLiteral(" اسناد اتوماسيون اداري نامه هاي داخلي از تاريخ "),
         QStringLiteral("فرم قطعي نمودن نامه هاي داخلي & کاونخانه"), QStringLiteral("kavon_nameh_int_final")},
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
        if (m.kind == kind)
            return &m;
    return nullptr;
}

period_finalise::period_finalise(const store::login& who, const login_state& state, const finalise_member& member)
    : who_(who), conn_(who.db()), state_(state), member_(member)
{
}

finalise_range period_finalise::proposal() const
{
    const QString where = QStringLiteral(" FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND final = ?");
    const auto read = [&](const char* what, int final) {
        return conn_.scalar(QStringLiteral("SELECT %1(daftar_date)").arg(QLatin1String(what)) + where,
                            {state_.current_company, member_.kind, final});
    };
    finalise_range r;
    const QVariant last = read("MAX", 1);
    if (last.isNull()) {
        r.last_final = blank_date;
        r.from = or_blank(read("MIN", 0));
        r.to = or_blank(read("MAX", 0));
        return r;
    }
    r.last_final = r.from = last.toString();
    const QVariant open_end = read("MAX", 0);
    r.to = open_end.isNull() ? r.from : open_end.toString();
    return r;
}

QString period_finalise::refusal(const QString& from, const QString& to) const
{
    // The automation's update right.
    if (!who_.allowed(QStringLiteral("menu_kavon_auto_updateable")))
        return finalise_texts::no_right;
    for (const QString& date : {from, to})
        if (const QString problem = date_text_problem(date); !problem.isEmpty())
            return problem;
    if (from > to)
        return finalise_texts::range_reversed;
    return {};
}

store::save_outcome period_finalise::finalise(const QString& from, const QString& to)
{
    if (const QString why = refusal(from, to); !why.isEmpty())
        return store::save_outcome::refused(why);
    transaction tx(conn_);
    // A save of the kind reads `final` under this lock.
    document_numbering(conn_).lock_scope(document_kinds::registry().kind(member_.document_kind), state_.current_company);
    QSqlQuery update = conn_.exec(
        QStringLiteral("UPDATE kavon_sanad SET final = 1, person_ok = ? WHERE company = ? AND no_sanad = ?"
                       " AND daftar_date >= ? AND daftar_date <= ?"),
        {state_.current_user_name, state_.current_company, member_.kind, from, to});
    const int touched = update.numRowsAffected();
    write_action_log(conn_, state_.current_company, state_.current_user_serial, state_.current_user_name,
                     finalise_texts::amal, member_.log_prefix + from + finalise_texts::range_between + to);
    tx.commit();
    return store::save_outcome::done(touched);
}

} // namespace kavon::secretariat
