#pragma once
// The ways a register's code changes at another station, for the races of
// the writers that name such a code: the register's own save after its use
// check (recoded), the code-change tool (changed), the register's delete
// (deleted); and the tables every use check and code change of a domain
// reads, for a fixture that creates them.
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "tests/support/store_login.h"

namespace kavon::test {

// The loaded record `from` saved under `to` in `column`, a used one kept as
// it is (the in-use question agreed): the refusal, empty when saved.
inline QString recode_record(connection& conn, const std::shared_ptr<const store::register_decl>& decl,
                             const QString& from, const QString& column, const QString& to)
{
    store::register_store s(*decl, store_login(conn));
    const std::optional<store::declared_record> loaded = s.load(from);
    if (!loaded)
        return QStringLiteral("no record ") + from;
    store::declared_record r = *loaded;
    r.row.set(column, to);
    const store::save_outcome out = s.save(r, &*loaded, {store::register_store::in_use_answer});
    return out.ok() ? QString() : out.message;
}

// The record `code` deleted as its screen deletes it: a used one stays,
// with the use's message.
inline QString delete_record(connection& conn, const std::shared_ptr<const store::register_decl>& decl,
                             const QString& code)
{
    store::register_store s(*decl, store_login(conn));
    const std::optional<store::declared_record> loaded = s.load(code);
    if (!loaded)
        return QStringLiteral("no record ") + code;
    const store::save_outcome out = s.remove(*loaded, {store::register_store::in_use_answer});
    return out.ok() ? QString() : out.message;
}

struct code_change {
    const char* name;
    std::function<QString(connection&)> change;
};

// The three ways centre (or project) 011 of company 1 changes: saved as
// 033, changed to 033 by the tool, deleted.
inline std::vector<code_change> centre_changes(const centres::centre_kind& kind)
{
    const auto decl = centres::centre_register(kind);
    const QString column = &kind == &centres::centre() ? QStringLiteral("center_code") : QStringLiteral("projeh_code");
    return {{"recoded", [decl, column](connection& c) { return recode_record(c, decl, "011", column, "033"); }},
            {"changed",
             [&kind](connection& c) {
                 return centres::change_code(c, kind, 1, "011", "033", {7, QStringLiteral("tester"), 1}).message;
             }},
            {"deleted", [decl](connection& c) { return delete_record(c, decl, "011"); }}};
}

// The next year's `change`, on `there`, holds its transaction while `carry`
// starts on a thread of its own (a carry opens connections of its own, so
// when it waits is not seen: it is given a moment); then it is committed
// and the carry awaited. What the carry threw ends up in `failure`; false
// when it did not end within a minute.
inline bool while_change_holds(connection& there, const std::function<QString(connection&)>& change,
                               const std::function<void()>& carry, QString& failure)
{
    transaction tx(there);
    change(there);
    QThread* other = QThread::create([&] {
        try {
            carry();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    });
    other->start();
    QThread::msleep(100);
    tx.commit();
    const bool ended = other->wait(60000);
    if (ended)
        delete other;
    return ended;
}

// The company's only centre there: 011.
inline void only_centre_011(connection& there)
{
    there.exec(QStringLiteral("DELETE FROM center"));
    there.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('011', 'مركز', 1)"));
}

// The tables the places and rewrites of `domains` read, `more` first.
inline QStringList usage_tables(std::initializer_list<const char*> domains, QStringList more = {})
{
    for (const char* domain : domains) {
        const store::usage_registry& d = store::usage_registry::domain(QString::fromLatin1(domain));
        for (const store::usage_place& p : d.places())
            for (const QString& t : {p.table, p.detail_table})
                if (!t.isEmpty() && !more.contains(t, Qt::CaseInsensitive))
                    more << t;
        for (const store::rewrite_place& p : d.rewrites())
            if (!more.contains(p.table, Qt::CaseInsensitive))
                more << p.table;
        if (!d.owner_table().isEmpty() && !more.contains(d.owner_table(), Qt::CaseInsensitive))
            more << d.owner_table();
    }
    return more;
}

} // namespace kavon::test
