#include "services/data/document_history.h"

#include "database/connection.h"
#include "database/store/logged_write.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"

namespace kavon {

namespace {

// Which family's history each document kind is kept in.
struct history_kind {
    int kind;
    const char* table;
};

const history_kind history_kinds[] = {
    {1, "hasab_sanad_save"},
    {2, "nagad_sanad_save"},  {3, "nagad_sanad_save"},  {4, "nagad_sanad_save"},  {5, "nagad_sanad_save"},
    {29, "nagad_sanad_save"},
    {6, "stock_sanad_save"},  {7, "stock_sanad_save"},  {8, "stock_sanad_save"},  {9, "stock_sanad_save"},
    {10, "stock_sanad_save"},
    {11, "anbar_sanad_save"}, {12, "anbar_sanad_save"},
    {13, "file_sanad_save"},  {14, "file_sanad_save"},
    {15, "kharid_sanad_save"}, {16, "kharid_sanad_save"}, {17, "kharid_sanad_save"}, {18, "kharid_sanad_save"},
    {19, "kharid_sanad_save"},
    {20, "forosh_sanad_save"}, {21, "forosh_sanad_save"}, {22, "forosh_sanad_save"}, {23, "forosh_sanad_save"},
    {24, "pas_sanad_save"},   {25, "pas_sanad_save"},   {26, "pas_sanad_save"},
    {27, "amval_sanad_save"},
    {28, "gharar_sanad_save"},
};

// The documents a bulk entry (document number 0) covers.
QString bulk_source(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("FROM hasab_sanad WHERE company = ?");
    case 6:
        return QStringLiteral("FROM stock_book WHERE final_acc = 0 AND final_final = 0 AND no_sanad = 1 AND company = ?");
    case 7:
        return QStringLiteral("FROM stock_book WHERE final_acc = 0 AND final_final = 0 AND no_sanad = 2 AND company = ?");
    default:
        return {};
    }
}

} // namespace

QString document_history_table(int kind)
{
    for (const history_kind& entry : history_kinds)
        if (entry.kind == kind)
            return QString::fromLatin1(entry.table);
    return {};
}

void log_document_action(connection& conn, const login_state& state, qint64 document_number, int kind,
                         const QString& action_word)
{
    store::login who{.conn = &conn, .company = state.current_company};
    who.actor.name = state.current_user_name;
    log_document_action(who, document_number, kind, action_word);
}

void log_document_action(const store::login& by, qint64 document_number, int kind, const QString& action_word)
{
    const QString table = document_history_table(kind);
    if (table.isEmpty())
        return;
    const QString bulk = document_number == 0 ? bulk_source(kind) : QString();
    if (document_number == 0 && bulk.isEmpty())
        return;

    const int company = by.company;
    const QString user = by.actor.name;
    const store::login who{.conn = by.conn, .company = by.company};
    // The stamp is read inside the rows' own transaction.
    store::logged_write(who, QString(), [&](connection& c) {
        const QString stamp = server_date_time(c).trimmed();
        const QString word = action_word.trimmed();
        if (document_number != 0) {
            c.exec(QStringLiteral("INSERT INTO %1 (sanad, no_sanad, carbar, amal, datetime, company) "
                                  "VALUES (?, ?, ?, ?, ?, ?)").arg(table),
                   {document_number, kind, user, word, stamp, company});
        } else {
            // The constants are cast so both engines know their types inside
            // the select list; text is cast without a length, which would cut
            // an over-long word instead of refusing it.
            c.exec(QStringLiteral("INSERT INTO %1 (sanad, no_sanad, carbar, amal, datetime, company) "
                                  "SELECT serial, CAST(? AS INTEGER), CAST(? AS VARCHAR), CAST(? AS VARCHAR), "
                                  "CAST(? AS VARCHAR), CAST(? AS INTEGER) %2").arg(table, bulk),
                   {kind, user, word, stamp, company, company});
        }
    });
}

void move_document_history(connection& conn, short company, int kind, qint64 from, qint64 to)
{
    const QString table = document_history_table(kind);
    if (table.isEmpty() || from == to)
        return;
    conn.exec(QStringLiteral("UPDATE %1 SET sanad = ? WHERE company = ? AND no_sanad = ? AND sanad = ?").arg(table),
              {to, company, kind, from});
}

void remove_document_history(connection& conn, short company, int kind, qint64 document_number)
{
    const QString table = document_history_table(kind);
    if (table.isEmpty())
        return;
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ?").arg(table),
              {company, kind, document_number});
}

} // namespace kavon
