#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "database/store/register_store.h"
#include "secretariat/cartable/requests/personal_requests.h"

namespace kavon::secretariat {

// The personnel record a personal request writes (`person_mor_request`
// ...): numbered within the company, logged in the personnel log with the
// kind's opening, the user's personnel code `person_code`, " شماره سريال "
// and the number. Null for a kind without one.
std::shared_ptr<const store::register_decl> personnel_request_register(request_kind kind, const QString& person_code);

// The general request's template of the user's post (`kavon_adari`
// `nameh_form`): the one column this sheet writes there.
std::shared_ptr<const store::register_decl> request_template_register();

// A finalised contract a request may name: its number, subject, party (the
// person's family, name and title) and date, trimmed.
struct final_contract {
    QString number;
    QString subject;
    QString party;
    QString date;
};

// The company's finalised contracts by number, those whose number begins
// with `typed` (empty: all); at most `limit` of them (0: no limit).
std::vector<final_contract> final_contracts(connection& conn, short company, const QString& typed = {}, int limit = 0);

} // namespace kavon::secretariat
