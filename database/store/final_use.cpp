/*
 * Finds the first place where a final document of a company already holds a given code, and
 * returns the Persian sentence that says so, or nullopt when no place does. One overload builds
 * the list of places for a centre or a project and hands it to the other, which takes any list.
 * That one asks the places in list order, first with short existence queries, then with one
 * ordered query that fetches the document's number and kind for the sentence. The database is only
 * read.
 */
#include "database/store/final_use.h"

#include <QStringList>
#include <vector>

#include "database/connection.h"
#include "database/dialect.h"

namespace kavon::store {

namespace {

// Carries its own space at both ends, because the sentences are joined from pieces with no
// separator.
const QString final_word = QStringLiteral(" داراي گردش بوده و قطعي شده است ");

// The places in the order they are asked. The first one that holds the code decides the sentence,
// so moving an entry can change what the user reads. A centre has two more places than a project:
// temporary stock receipts and the header of sale documents.
std::vector<final_place> centre_final_places(bool centre)
{
    const QString w = centre ? QStringLiteral(" كد مركز") : QStringLiteral(" كد پروژه");
    const auto t = [&w](const QString& where, const QString& tail) { return w + where + final_word + tail; };
    const QString doc = QStringLiteral("... سند شماره ");
    const QString nagad = QStringLiteral(" در اسناد نقدينگي .. ");
    std::vector<final_place> p;
    // Lines are matched to their header by company, which the query adds itself, and by the keys
    // listed here. Flag and shown number then come from the header.
    p.push_back({"hasab_sanad_radif", "hasab_sanad", {QStringLiteral("serial")}, "final", false, {},
                 t(QStringLiteral(" در حسابداري مالي"), QStringLiteral(".... سند شماره ")), "serial"});
    // No header: the table's own rows carry code, flag and number. The texts stand in the order of
    // no_sanad counted from 1, so inserting one in the middle shifts the wording of all that
    // follow.
    p.push_back({"nagad_sanad", nullptr, {}, "final", false,
                 {t(nagad + QStringLiteral("دريافت نقدي "), doc), t(nagad + QStringLiteral("پرداخت نقدي "), doc),
                  t(nagad + QStringLiteral("دريافت چک "), doc), t(nagad + QStringLiteral("پرداخت چک"), doc),
                  t(nagad + QStringLiteral("دريافت تسهيلات اقساطي"), doc),
                  t(nagad + QStringLiteral("پرداخت تسهيلات اقساطي"), doc),
                  t(nagad + QStringLiteral("دريافت اسناد بهادار"), doc),
                  t(nagad + QStringLiteral("واگذاري اسناد بهادار"), doc)},
                 t(QStringLiteral(" در اسناد نقدينگي"), doc), "serial"});
    // With no shown column the sentence ends without a document number.
    p.push_back({"bojeh_takhsis", nullptr, {}, "final", false, {}, t(QStringLiteral(" در تخصيصات بودجه"), QString())});
    // The true has no_sanad read from the header instead of the line.
    p.push_back({"stock_book_radif", "stock_book", {QStringLiteral("serial")}, "final", true,
                 {t(QStringLiteral(" در اسناد وارده انبار"), doc), t(QStringLiteral(" در اسناد صادره انبار"), doc)},
                 t(QStringLiteral(" در اسناد انبار"), doc), "serial"});
    if (centre)
        p.push_back({"stock_movagat_radif", "stock_movagat", {QStringLiteral("serial")}, "final", true,
                     {t(QStringLiteral(" در اسناد رسيد موقت انبار"), doc)}, t(QStringLiteral(" در اسناد رسيد موقت انبار"), doc),
                     "serial"});
    // Written out instead of built with t, since this sentence speaks of approval where t would
    // say final; the flag column differs too.
    p.push_back({"stock_request_radif", "stock_request", {QStringLiteral("serial")}, "tayid", false, {},
                 w + QStringLiteral(" در اسناد درخواست کالا در انبار داراي گردش بوده و تاييد شده است ") + doc, "serial"});
    p.push_back({"sale_request_radif", "sale_request", {QStringLiteral("serial")}, "final", false, {},
                 w + QStringLiteral(" در اسناد درخواست خريد در فروش داراي گردش بوده و تاييد شده است ") + doc, "serial"});
    const QString returned_sale = t(QStringLiteral(" در اسناد برگشتي فاكتور فروش"), QStringLiteral("... سريال شماره "));
    const QString returned_buy = t(QStringLiteral(" در اسناد برگشتي فاكتور خريد"), QStringLiteral("... سريال شماره "));
    // Joined on no_sanad as well as serial, so a line meets the header of its own kind. Kinds 5
    // and 7 share the sale return text, 6 and 8 the purchase return text.
    p.push_back({"sale_book_radif", "sale_book", {QStringLiteral("serial"), QStringLiteral("no_sanad")}, "final", false,
                 {t(QStringLiteral(" در اسناد فروش"), QStringLiteral("... سريال فروش شماره ")),
                  t(QStringLiteral(" در اسناد خريد"), QStringLiteral("... سريال خريد شماره ")),
                  t(QStringLiteral(" در اسناد پيش فاكتور  فروش"), QStringLiteral("... سريال پيش فاكتور شماره ")),
                  t(QStringLiteral(" در اسناد پيش فاكتور خريد"), QStringLiteral("... سريال پيش فاكتور شماره ")),
                  returned_sale, returned_buy, returned_sale, returned_buy},
                 t(QStringLiteral(" در اسناد فروش و خريد"), QStringLiteral("... سريال شماره ")), "serial"});
    // The sale document itself can name a centre apart from its lines. Asked after the lines, so a
    // hit there gives the text of the exact kind first.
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
    // A number 1 and a padded character '1 ' both match; a NULL flag compares as NULL and so does
    // not count as final.
    return QStringLiteral("trim(CAST(%1 AS varchar(20))) = '1'").arg(column);
}

} // namespace

std::optional<QString> final_use(connection& conn, const QString& column, int company, const QString& code)
{
    // The match is exact and case-sensitive: any column name but "center" gets the project wording
    // and the shorter list.
    return final_use(conn, centre_final_places(column == QLatin1String("center")), column, company, code);
}

// Table and column names, `column` included, are spliced into the SQL text, so they must be known
// identifiers; the code and the company are bound as values.
std::optional<QString> final_use(connection& conn, const std::vector<final_place>& places, const QString& column,
                                 int company, const QString& code)
{
    const QString value = code.trimmed();
    for (const final_place& p : places) {
        const QString doc = p.header ? QStringLiteral("h") : QStringLiteral("l");
        QString from = QStringLiteral("%1 l").arg(QLatin1String(p.table));
        // For stock_book this gives "h.company = l.company AND h.serial = l.serial". The same
        // condition serves the header join and the EXISTS over lines.
        const auto joined = [&p](const QString& other) {
            QString on = QStringLiteral("%1.company = l.company").arg(other);
            for (const QString& k : p.keys)
                on += QStringLiteral(" AND %1.%2 = l.%2").arg(other, k);
            return on;
        };
        if (p.header)
            from += QStringLiteral(" JOIN %1 h ON ").arg(QLatin1String(p.header)) + joined(QStringLiteral("h"));
        // NULL and 0 stand in for a missing number or kind, so the final SELECT has two columns
        // for any place.
        const QString shown = p.shown ? doc + QLatin1Char('.') + QLatin1String(p.shown) : QStringLiteral("NULL");
        const QString kind_column = p.kinds.empty() ? QStringLiteral("0")
                                                    : (p.kind_of_header ? QStringLiteral("h") : QStringLiteral("l"))
                                                          + QStringLiteral(".no_sanad");
        QStringList held;
        for (const QString& c : p.columns.isEmpty() ? QStringList{column} : p.columns)
            held << QStringLiteral("l.%1 = ?").arg(c);
        QString tail = QStringLiteral(" AND l.company = ? AND %1").arg(is_one(doc + QLatin1Char('.') + QLatin1String(p.flag)));
        if (p.lines)
            tail += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 r WHERE ").arg(QLatin1String(p.lines))
                    + joined(QStringLiteral("r")) + QLatin1Char(')');
        // Whether any document holds the code is asked column by column and
        // unordered first: each then walks its own column's index, where one
        // ordered look over all of them could walk the shown column's index
        // through every row; most codes asked about are in no final document.
        // Where the flag is no key of an index the code's rows are read:
        // asked for them all, apart from the flag's test, the server reads
        // them in the table's order with the next pages fetched ahead, and
        // still stops at the first that is final.
        QString carried = QStringLiteral("%1.%2 AS final_flag, l.company").arg(doc, QLatin1String(p.flag));
        // The outer query sees just what the inner one selects, again under the alias l, so the
        // keys must be carried out for the EXISTS to join on.
        for (const QString& k : p.keys)
            carried += QStringLiteral(", l.%1").arg(k);
        QString test = is_one(QStringLiteral("l.final_flag"));
        if (p.lines)
            test += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 r WHERE ").arg(QLatin1String(p.lines))
                    + joined(QStringLiteral("r")) + QLatin1Char(')');
        // The bound values follow the placeholders: the code in the column's condition, then the
        // company.
        const auto any = [&](const QString& columns, const QString& one, const QString& condition) {
            return !conn.rows(QStringLiteral("SELECT 1 FROM (SELECT %1 FROM %2 WHERE %3 AND l.company = ?%4) l WHERE %5 LIMIT 1")
                                  .arg(columns, from, one, conn.sql().kept_apart_sql(), condition),
                              {value, company})
                        .empty();
        };
        // A document that counts only with a line is looked for among the
        // code's final rows alone: first whether there is any, by the flag
        // alone, which an index over the code and the flag answers without
        // reading a row (the keys the lines are joined on would have every
        // row of the code read, one page each, however few are final).
        const QString flag_only = QStringLiteral("%1.%2 AS final_flag").arg(doc, QLatin1String(p.flag));
        const QString final_test = is_one(QStringLiteral("l.final_flag"));
        bool used = false;
        for (const QString& one : held)
            if ((!p.lines || any(flag_only, one, final_test)) && any(carried, one, test)) {
                used = true;
                break;
            }
        if (!used)
            continue;
        // One copy of the code per column, then the company: two columns bind code, code, company.
        QVariantList values(held.size(), value);
        values << company;
        // The parentheses keep the company and flag tests over all the columns; without them AND
        // would bind to the last one alone.
        const QString where = QStringLiteral("(%1)").arg(held.join(QStringLiteral(" OR "))) + tail;
        // Ordered by the shown column, so the lowest number is the one reported.
        const auto rows = conn.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4%5 LIMIT 1")
                                        .arg(shown, kind_column, from, where,
                                             p.shown ? QStringLiteral(" ORDER BY ") + shown : QString()),
                                    values);
        // Can still be empty if the document changed between the two queries; the search then
        // moves on.
        if (rows.empty())
            continue;
        QString text = p.text;
        const qint64 k = rows.front().at(1).toLongLong();
        // In nagad_sanad a no_sanad of 2 picks the second text, cash payment; 9, past its eight
        // texts, or NULL, read as 0, keeps the place's general text.
        if (!p.kinds.empty() && k >= 1 && k <= qint64(p.kinds.size()) && !p.kinds[size_t(k - 1)].isEmpty())
            text = p.kinds[size_t(k - 1)];
        return text + (p.shown ? rows.front().at(0).toString().trimmed() : QString());
    }
    return std::nullopt;
}

} // namespace kavon::store
