#pragma once
// The tables a contract screen's benchmark makes.
#include <QStringList>

#include "contracts/contract_register.h"
#include "documents/kinds/document_kinds.h"
#include "tests/contracts/contract_tables.h"

namespace kavon::bench {

// The places that quote a contract on rows of their own; the invoice
// header, quoted through its lines, is only made.
inline QStringList contract_quoting_places()
{
    QStringList q = test::contract_quoting_tables;
    q.removeAll(QStringLiteral("sale_book"));
    return q;
}

// The contract register's tables, what its screens read beside them and
// `extra`, the tables hanging on a contract and the quoting places.
inline QStringList contract_screen_tables(const QStringList& extra = {})
{
    QStringList tables = test::contract_own_tables + test::contract_film_tables
        + QStringList{QStringLiteral("pictures"),     QStringLiteral("data_public"), QStringLiteral("kavon_auto_arja"),
                      QStringLiteral("Kavon_inbox"),  QStringLiteral("sale_book"),   QStringLiteral("file_person"),
                      QStringLiteral("center"),       QStringLiteral("projeh"),      QStringLiteral("list_group"),
                      QStringLiteral("list_desc"),    QStringLiteral("tables_status"), QStringLiteral("carbar_control"),
                      QStringLiteral("File_setup"),   QStringLiteral("center_setup"), QStringLiteral("projeh_setup")}
        + extra;
    for (const auto& h : contracts::contract_kind().hanging)
        if (!tables.contains(h.table, Qt::CaseInsensitive))
            tables << h.table;
    for (const QString& q : contract_quoting_places())
        if (!tables.contains(q, Qt::CaseInsensitive))
            tables << q;
    return tables;
}

} // namespace kavon::bench
