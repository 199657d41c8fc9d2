/*
 * Declares the tables, keys and columns by which a store writes a request's personnel record and
 * the general request's template, and reads the finalised contracts a request may name. The
 * declarations hold no rows: request_sender hands them to a store::register_store, which saves by
 * them. The personnel declaration takes its columns from personal_requests, so the two stay in
 * step when a field is added there. The contract list is put together from two queries, the second
 * one finding the parties' names.
 */
#include "secretariat/cartable/requests/request_registers.h"

#include <QHash>

#include "database/store/declared_query.h"

namespace kavon::secretariat {

std::shared_ptr<const store::register_decl> personnel_request_register(request_kind kind, const QString& person_code)
{
    const QString table = personal_requests::personnel_table(kind);
    // The null is what request_sender::build tests to leave the personnel record out of the send.
    if (table.isEmpty())
        return nullptr;
    auto d = std::make_shared<store::register_decl>();
    d->table = table;
    d->key_columns = {QStringLiteral("serial")};
    d->number = {QStringLiteral("serial")};
    // The row as typed (personal_requests::personnel_row) with the number of
    // its workflow request and the time it was sent.
    d->owned = personal_requests::personnel_row(kind, {}, {}).columns();
    d->owned << QStringLiteral("serial") << QStringLiteral("auto_arja") << QStringLiteral("time_request");
    d->columns = d->owned;
    d->untrimmed = {QStringLiteral("date1"), QStringLiteral("date2"), QStringLiteral("date"),
                    QStringLiteral("time_request")};
    d->log_save = personal_requests::personnel_log(kind);
    d->log_module = companies::module_log::personnel;
    // The code is trimmed and held by value, because the function lives on in the declaration
    // after `person_code` is gone. Code 120 with serial 7 gives 120, the words, two blanks and 7:
    // the words end with a blank and one more is added.
    d->log_detail = [code = person_code.trimmed()](const store::declared_row& row) {
        return code + QStringLiteral(" شماره سريال ") + u' ' + row.text(QStringLiteral("serial")).trimmed();
    };
    return d;
}

std::shared_ptr<const store::register_decl> request_template_register()
{
    // Built on the first call and shared by the later ones; it is const, so no caller can change
    // it for another.
    static const auto decl = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = QStringLiteral("kavon_adari");
        d->key_columns = {QStringLiteral("serial")};
        d->columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("nameh_form")};
        d->owned = {QStringLiteral("nameh_form")};
        return std::shared_ptr<const store::register_decl>(d);
    }();
    return decl;
}

std::vector<final_contract> final_contracts(connection& conn, short company, const QString& typed, int limit)
{
    auto query = store::declared_query(conn, QStringLiteral("gharar_sanad"))
                     .select({QStringLiteral("number"), QStringLiteral("mozoh"), QStringLiteral("person"), QStringLiteral("date")})
                     .equal(QStringLiteral("company"), company)
                     .equal(QStringLiteral("final"), QStringLiteral("1"))
                     .begins_with(QStringLiteral("number"), typed.trimmed())
                     .order_by(QStringLiteral("number"));
    if (limit > 0)
        query.limit(limit);
    const routines::record_set found = query.rows();
    QVariantList persons;
    for (const QVariantList& row : found.rows())
        if (const QString p = row.at(2).toString().trimmed(); !p.isEmpty())
            persons << p;
    QHash<QString, QString> names;
    // Without a single party code the second query is left out, so `in_list` is not given an empty
    // list.
    if (!persons.isEmpty()) {
        const routines::record_set people =
            store::declared_query(conn, QStringLiteral("file_person"))
                .select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")})
                .equal(QStringLiteral("company"), company)
                .in_list(QStringLiteral("serial"), persons)
                .rows();
        for (const QVariantList& p : people.rows())
            names.insert(p.at(0).toString().trimmed(), (p.at(1).toString().trimmed() + u' ' + p.at(2).toString().trimmed()
                                                         + u' ' + p.at(3).toString().trimmed())
                                                            .trimmed());
    }
    // The walk goes over the contracts, not the people, which keeps the order by number. A code
    // not found in `file_person` gives an empty party and the contract stays in the list.
    std::vector<final_contract> out;
    for (const QVariantList& row : found.rows())
        out.push_back({row.at(0).toString().trimmed(), row.at(1).toString().trimmed(),
                       names.value(row.at(2).toString().trimmed()), row.at(3).toString().trimmed()});
    return out;
}

} // namespace kavon::secretariat
