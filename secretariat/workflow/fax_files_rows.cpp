#include "secretariat/workflow/fax_files_rows.h"

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {
const QString per_file_table = QStringLiteral("kavon_auto_arja_radif");
}

fax_file_rows::fax_file_rows(connection& conn, short company, const document_kind& kind, qint64 number)
    : conn_(conn), company_(company), kind_(kind), number_(number)
{
}

store::attachment_owner fax_file_rows::owner() const
{
    store::attachment_owner owner{company_, kind_.code_in(QStringLiteral("data_public")).toInt(), number_};
    owner.document = document_;
    return owner;
}

store::file_companion fax_file_rows::per_file_rows() const
{
    return {per_file_table, QStringLiteral("daftar_num"), QStringLiteral("no"),
            kind_.code_in(QStringLiteral("referral_files")).toInt()};
}

store::file_store fax_file_rows::files() const
{
    store::file_store out(conn_, owner());
    out.add_companion(per_file_rows());
    return out;
}

int fax_file_rows::stored_files() const
{
    return conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                        {company_, owner().kind, number_})
        .toInt();
}

int fax_file_rows::stored_lines() const
{
    if (kind_.lines.empty())
        return 0;
    const referral_lines& lines = kind_.lines.front();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = ? AND daftar_num = ?").arg(lines.table);
    QVariantList p{company_, number_};
    if (lines.code) {
        sql += QStringLiteral(" AND no = ?");
        p << *lines.code;
    }
    return conn_.scalar(sql, p).toInt();
}

std::map<int, int> fax_file_rows::carried(qint64 inbox) const
{
    std::map<int, int> out;
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT radif, COUNT(*) FROM kavon_auto_arja_radif WHERE company = ? AND no = ? "
                                            "AND daftar_num = ? AND inbox = ? GROUP BY radif"),
                             {company_, per_file_rows().kind, number_, inbox});
    while (q.next())
        out[q.value(0).toInt()] = q.value(1).toInt();
    return out;
}

QString fax_file_rows::answer(qint64 inbox, int radif) const
{
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT pasokh FROM kavon_auto_arja_radif WHERE company = ? AND no = ? "
                                            "AND daftar_num = ? AND inbox = ? AND radif = ? ORDER BY pasokh"),
                             {company_, per_file_rows().kind, number_, inbox, radif});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace kavon::secretariat
