#include "database/store/final_use.h"

#include <QStringList>
#include <vector>

#include "database/connection.h"

namespace kavon::store {

namespace {

// One place of the check: the rows of `table` holding the code count when
// their document (the row itself, or its header in `header` joined on
// `keys`) has `flag` 1. The text follows the document's kind where `kinds`
// gives texts (a kind without one gets `other`), then the shown column.
struct final_place {
    const char* table;
    const char* header = nullptr;
    QStringList keys;
    const char* flag = "final";
    bool kind_of_header = false;     // the kind is the header's, not the row's
    std::vector<QString> kinds;      // texts of kinds 1, 2 ...; empty: one text
    QString text;                    // the text without kinds, or of other kinds
    const char* shown = nullptr;     // column shown after the text (of the header when joined)
};

const QString final_word = QStringLiteral(" داراي گردش بوده و قطعي شده است ");

std::vector<final_place> places(bool centre)
{
    const QString w = centre ? QStringLiteral(" كد مركز") : QStringLiteral(" كد پروژه");
    const auto t = [&w](const QString& where, const QString& tail) { return w + where + final_word + tail; };
    const QString doc = QStringLiteral("... سند شماره ");
    const QString nagad = QStringLiteral(" در اسناد نقدينگي .. ");
    std::vector<final_place> p;
    p.push_back({"hasab_sanad_radif", "hasab_sanad", {QStringLiteral("serial")}, "final", false, {},
                 t(QStringLiteral(" در حسابداري مالي"), QStringLiteral(".... سند شماره ")), "serial"});
    p.push_back({"nagad_sanad", nullptr, {}, "final", false,
                 {t(nagad + QStringLiteral("دريافت نقدي "), doc), t(nagad + QStringLiteral("پرداخت نقدي "), doc),
                  t(nagad + QStringLiteral("دريافت چک "), doc), t(nagad + QStringLiteral("پرداخت چک"), doc),
                  t(nagad + QStringLiteral("دريافت تسهيلات اقساطي"), doc),
                  t(nagad + QStringLiteral("پرداخت تسهيلات اقساطي"), doc),
                  t(nagad + QStringLiteral("دريافت اسناد بهادار"), doc),
                  t(nagad + QStringLiteral("واگذاري اسناد بهادار"), doc)},
                 t(QStringLiteral(" در اسناد نقدينگي"), doc), "serial"});
    p.push_back({"bojeh_takhsis", nullptr, {}, "final", false, {}, t(QStringLiteral(" در تخصيصات بودجه"), QString())});
    p.push_back({"stock_book_radif", "stock_book", {QStringLiteral("serial")}, "final", true,
                 {t(QStringLiteral(" در اسناد وارده انبار"), doc), t(QStringLiteral(" در اسناد صادره انبار"), doc)},
                 t(QStringLiteral(" در اسناد انبار"), doc), "serial"});
    if (centre)
        p.push_back({"stock_movagat_radif", "stock_movagat", {QStringLiteral("serial")}, "final", true,
                     {t(QStringLiteral(" در اسناد رسيد موقت انبار"), doc)}, t(QStringLiteral(" در اسناد رسيد موقت انبار"), doc),
                     "serial"});
    p.push_back({"stock_request_radif", "stock_request", {QStringLiteral("serial")}, "tayid", false, {},
                 w + QStringLiteral(" در اسناد درخواست کالا در انبار داراي گردش بوده و تاييد شده است ") + doc, "serial"});
    p.push_back({"sale_request_radif", "sale_request", {QStringLiteral("serial")}, "final", false, {},
                 w + QStringLiteral(" در اسناد درخواست خريد در فروش داراي گردش بوده و تاييد شده است ") + doc, "serial"});
    const QString returned_sale = t(QStringLiteral(" در اسناد برگشتي فاكتور فروش"), QStringLiteral("... سريال شماره "));
    const QString returned_buy = t(QStringLiteral(" در اسناد برگشتي فاكتور خريد"), QStringLiteral("... سريال شماره "));
    p.push_back({"sale_book_radif", "sale_book", {QStringLiteral("serial"), QStringLiteral("no_sanad")}, "final", false,
                 {t(QStringLiteral(" در اسناد فروش"), QStringLiteral("... سريال فروش شماره ")),
                  t(QStringLiteral(" در اسناد خريد"), QStringLiteral("... سريال خريد شماره ")),
                  t(QStringLiteral(" در اسناد پيش فاكتور  فروش"), QStringLiteral("... سريال پيش فاكتور شماره ")),
                  t(QStringLiteral(" در اسناد پيش فاكتور خريد"), QStringLiteral("... سريال پيش فاكتور شماره ")),
                  returned_sale, returned_buy, returned_sale, returned_buy},
                 t(QStringLiteral(" در اسناد فروش و خريد"), QStringLiteral("... سريال شماره ")), "serial"});
    if (centre)
        p.push_back({"sale_book", nullptr, {}, "final", false, {},
                     t(QStringLiteral(" در اسناد فروش"), QStringLiteral("... سريال فروش شماره ")), "serial"});
    const QString row_no = QStringLiteral("... رديف دفتر شماره ");
    p.push_back({"kavon_sanad", nullptr, {}, "final", false,
                 {t(QStringLiteral(" در اسناد کاونخانه .. نامه هاي وارده"), row_no),
                  t(QStringLiteral(" در اسناد کاونخانه .. نامه هاي صادره "), row_no),
                  t(QStringLiteral(" در اسناد کاونخانه .. نامه هاي داخلي "), row_no)},
                 t(QStringLiteral(" در اسناد کاونخانه"), row_no), "daftar_num"});
    p.push_back({"gharar_sanad", nullptr, {}, "final", false, {},
                 t(QStringLiteral(" در اسناد قراردادها"), QStringLiteral("... شماره قرارداد ")), "number"});
    p.push_back({"amval_sanad", nullptr, {}, "final", false, {},
                 t(QStringLiteral(" در اسناد اموال"), QStringLiteral("... شماره اموال ")), "label"});
    p.push_back({"bojeh_stock", nullptr, {}, "final", false,
                 {t(QStringLiteral(" در اسناد پيش بيني مصرف"), QString()), t(QStringLiteral(" در اسناد پيش بيني خريد"), QString()),
                  t(QStringLiteral(" در اسناد پيش بيني فروش"), QString())},
                 t(QStringLiteral(" در اسناد پيش بيني بودجه"), QString())});
    p.push_back({"tolid_generate", nullptr, {}, "final", false, {},
                 t(QStringLiteral(" در اسناد اعلام توليد در سيستم توليد"), QString())});
    p.push_back({"person_person", nullptr, {}, "final", false, {},
                 t(QStringLiteral(" در اطلاعات پرسنلي"), QStringLiteral("... كد پرسنلي ")), "person"});
    return p;
}

// A finality flag is kept as a number in some tables and as a character in
// others: compared as text it means the same on both engines.
QString is_one(const QString& column)
{
    return QStringLiteral("trim(CAST(%1 AS varchar(20))) = '1'").arg(column);
}

} // namespace

std::optional<QString> final_use(connection& conn, const QString& column, int company, const QString& code)
{
    const QString value = code.trimmed();
    const bool centre = column == QLatin1String("center");
    for (const final_place& p : places(centre)) {
        const QString doc = p.header ? QStringLiteral("h") : QStringLiteral("l");
        QString from = QStringLiteral("%1 l").arg(QLatin1String(p.table));
        if (p.header) {
            from += QStringLiteral(" JOIN %1 h ON h.company = l.company").arg(QLatin1String(p.header));
            for (const QString& k : p.keys)
                from += QStringLiteral(" AND h.%1 = l.%1").arg(k);
        }
        const QString shown = p.shown ? doc + QLatin1Char('.') + QLatin1String(p.shown) : QStringLiteral("NULL");
        const QString kind_column = p.kinds.empty() ? QStringLiteral("0")
                                                    : (p.kind_of_header ? QStringLiteral("h") : QStringLiteral("l"))
                                                          + QStringLiteral(".no_sanad");
        const auto rows = conn.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE l.%4 = ? AND l.company = ? AND %5%6 LIMIT 1")
                                        .arg(shown, kind_column, from, column,
                                             is_one(doc + QLatin1Char('.') + QLatin1String(p.flag)),
                                             p.shown ? QStringLiteral(" ORDER BY ") + shown : QString()),
                                    {value, company});
        if (rows.empty())
            continue;
        QString text = p.text;
        const qint64 k = rows.front().at(1).toLongLong();
        if (!p.kinds.empty() && k >= 1 && k <= qint64(p.kinds.size()))
            text = p.kinds[size_t(k - 1)];
        return text + (p.shown ? rows.front().at(0).toString().trimmed() : QString());
    }
    return std::nullopt;
}

} // namespace kavon::store
