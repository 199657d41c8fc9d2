#pragma once
// What the tests of the two contract screens set up alike: the tables a
// contract screen works on, the session holding both contract rights, a
// box filled as typing and picking would, and the head of a new contract.
#include <QStringList>
#include <QTest>
#include <QVariant>

#include "access/user_rights.h"
#include "contracts/contract_register.h"
#include "database/store/usage_registry.h"
#include "documents/kinds/document_kinds.h"
#include "kit/fields/declared_fields.h"
#include "services/login_state.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"

namespace kavon::test {

// The contract's own tables, `more`, every table hanging on a contract
// and every place that quotes one.
inline QStringList contract_screen_tables(const QStringList& more)
{
    QStringList tables = contract_own_tables + more;
    for (const auto& h : contracts::contract_kind().hanging)
        if (!tables.contains(h.table))
            tables << h.table;
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("contract")).places())
        if (!tables.contains(p.table))
            tables << p.table;
    return tables;
}

// The session of company 1 on `conn`, with the update and delete rights of
// contracts.
inline login_state contract_screen_session(const std::shared_ptr<connection>& conn)
{
    login_state state = admin_session(conn, 1, 1);
    current_login() = state;
    rights_result r;
    r.held.insert(contracts::contract_rights::update.toUpper());
    r.held.insert(contracts::contract_rights::remove.toUpper());
    current_rights().set(r);
    return state;
}

// Puts a value into a declared box of `form` as typing and picking would.
template <class Form>
void put_box(Form& form, const QString& box, const QVariant& value)
{
    for (const kit::field_decl& d : form.declaration().fields)
        if (d.box == box) {
            kit::declared_fields::set_value(d, form.field(box), value);
            return;
        }
    QFAIL(qPrintable(box));
}

// A new contract `number` of party 11 with its three dates.
template <class Form>
void type_contract_head(Form& form, const QString& number)
{
    form.append();
    put_box(form, QStringLiteral("mnumber"), number);
    put_box(form, QStringLiteral("MDATE"), QStringLiteral("1403/02/01"));
    put_box(form, QStringLiteral("mdate_begin"), QStringLiteral("1403/02/02"));
    put_box(form, QStringLiteral("mdate_end"), QStringLiteral("1403/12/01"));
    put_box(form, QStringLiteral("person_list"), QStringLiteral("11"));
}

} // namespace kavon::test
