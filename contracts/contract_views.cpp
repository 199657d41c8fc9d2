#include "contracts/contract_views.h"

#include "database/connection.h"
#include "database/store/declared_query.h"

namespace kavon::contracts {

namespace {
QString s(const char* text) { return QString::fromLatin1(text); }
const int history_kind = 28;
const int referral_kind = 30;
} // namespace

QStringList history_captions()
{
    return {QStringLiteral("نام کاربر"), QStringLiteral("نوع عمل"), QStringLiteral("تاريخ / زمان")};
}

std::vector<QStringList> history_rows(connection& conn, short company, qint64 serial)
{
    store::declared_query q(conn, s("gharar_sanad_save"));
    q.select({s("carbar"), s("amal"), s("datetime")})
        .equal(s("company"), company)
        .equal(s("no_sanad"), history_kind)
        .equal(s("sanad"), serial)
        .order_by(s("datetime"));
    const routines::record_set found = q.rows();
    std::vector<QStringList> out;
    for (const QVariantList& r : found.rows())
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed()});
    return out;
}

QStringList referral_captions()
{
    return {QStringLiteral("فرستنده"),    QStringLiteral("تاريخ ارسال"), QStringLiteral("گيرنده"),
            QStringLiteral("پاسخ گيرنده"), QStringLiteral("تاريخ پاسخ"),  QStringLiteral("نام پاسخ دهنده"),
            QStringLiteral("تاييد"),       QStringLiteral("عدم تاييد")};
}

std::vector<QStringList> referral_rows(connection& conn, short company, qint64 serial)
{
    store::declared_query q(conn, s("kavon_auto_arja"));
    q.select({s("faras"), s("zaman_arja"), s("mahal"), s("pasokh"), s("zaman_pasokh"), s("person_pasokh"), s("ok")})
        .equal(s("company"), company)
        .equal(s("no"), referral_kind)
        .equal(s("daftar_num"), serial)
        .order_by(s("zaman_arja"));
    const routines::record_set found = q.rows();
    std::vector<QStringList> out;
    for (const QVariantList& r : found.rows()) {
        const QString answer = r.value(3).toString().trimmed();
        const bool approved = r.value(6).toInt() == 1;
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                       answer, r.value(4).toString().trimmed(), r.value(5).toString().trimmed(),
                       !answer.isEmpty() && approved ? s("1") : QString(),
                       !answer.isEmpty() && !approved ? s("1") : QString()});
    }
    return out;
}

} // namespace kavon::contracts
