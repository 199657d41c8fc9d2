#pragma once
// A request sheet as typed, for the request tests: one that passes every
// check of its kind, from which each test changes what it tries.
#include "secretariat/cartable/requests/personal_requests.h"

namespace kavon::test {

inline documents::referral_line line_to(const QString& name, const QString& action = {}, const QString& priority = {})
{
    documents::referral_line l;
    l.recipient = name;
    l.action = action;
    l.priority = priority;
    return l;
}

// Sent by "مهدي" (personnel code 120, "مهدي رضايي") to "علي".
inline secretariat::request_form valid_request(secretariat::request_kind kind)
{
    using secretariat::request_kind;
    secretariat::request_form f;
    f.subject = QStringLiteral("  درخواست شخصي ");
    f.lines = {line_to(QStringLiteral("علي"))};
    f.user_name = QStringLiteral("مهدي");
    f.person = QStringLiteral("120");
    f.person_name = QStringLiteral("مهدي رضايي");
    f.description = QStringLiteral(" شرح ");
    switch (kind) {
    case request_kind::leave: f.kind_text = QStringLiteral("استحقاقي"); break;
    case request_kind::mission: f.kind_text = QStringLiteral("شهرستان"); break;
    case request_kind::advance: f.kind_text = QStringLiteral("عيدي"); break;
    case request_kind::loan: f.kind_text = QStringLiteral("ضروري"); break;
    default: break;
    }
    f.days = QStringLiteral("2");
    f.date1 = QStringLiteral("1403/05/01");
    f.date2 = QStringLiteral("1403/05/02");
    f.amount = QStringLiteral("1,500,000");
    f.instalments = QStringLiteral("12");
    f.general_text = QStringLiteral("متن درخواست");
    return f;
}

} // namespace kavon::test
