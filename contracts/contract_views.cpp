/*
 * Reads the rows behind a contract's read-only views and turns them into cells ready to show. A
 * captions function and its rows function are tied only by position, so a column added, dropped or
 * moved in one must change in the other. One-table reads go through the declared query and joins
 * through SQL with bound values, each limited to the company. The contract list works differently:
 * it reshapes a page already read and looks up only the parties' names. Nothing is kept between
 * calls.
 */
#include "contracts/contract_views.h"
#include "contracts/field_names.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "services/data/text_helpers.h"
#include "services/reports/number_format.h"

#include <map>

namespace kavon::contracts {

namespace {
// The history filters `no_sanad` by the first number and the referrals filter `no` by the second,
// so rows of another kind with the same serial stay out.
const int history_kind = 28;
const int referral_kind = 30;
} // namespace

QStringList history_captions()
{
    return {QStringLiteral("نام کاربر"), QStringLiteral("نوع عمل"), QStringLiteral("تاريخ / زمان")};
}

std::vector<QStringList> history_rows(connection& conn, short company, qint64 serial)
{
    // The order of the select fixes the indexes 0 to 2 read below. The time is both sort key and
    // last cell.
    store::declared_query q(conn, latin_name("gharar_sanad_save"));
    q.select({latin_name("carbar"), latin_name("amal"), latin_name("datetime")})
        .equal(latin_name("company"), company)
        .equal(latin_name("no_sanad"), history_kind)
        .equal(latin_name("sanad"), serial)
        .order_by(latin_name("datetime"));
    const routines::record_set found = q.rows();
    std::vector<QStringList> out;
    for (const QVariantList& r : found.rows())
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed()});
    return out;
}

QStringList referral_captions()
{
    // Eight captions stand over seven selected columns, because the last column, `ok`, is spread
    // over the two tick cells.
    return {QStringLiteral("فرستنده"),    QStringLiteral("تاريخ ارسال"), QStringLiteral("گيرنده"),
            QStringLiteral("پاسخ گيرنده"), QStringLiteral("تاريخ پاسخ"),  QStringLiteral("نام پاسخ دهنده"),
            QStringLiteral("تاييد"),       QStringLiteral("عدم تاييد")};
}

std::vector<QStringList> referral_rows(connection& conn, short company, qint64 serial)
{
    store::declared_query q(conn, latin_name("kavon_auto_arja"));
    q.select({latin_name("faras"), latin_name("zaman_arja"), latin_name("mahal"), latin_name("pasokh"), latin_name("zaman_pasokh"), latin_name("person_pasokh"), latin_name("ok")})
        .equal(latin_name("company"), company)
        .equal(latin_name("no"), referral_kind)
        .equal(latin_name("daftar_num"), serial)
        .order_by(latin_name("zaman_arja"));
    const routines::record_set found = q.rows();
    std::vector<QStringList> out;
    for (const QVariantList& r : found.rows()) {
        const QString answer = r.value(3).toString().trimmed();
        // A null or non-numeric `ok` converts to 0 and counts as not approved. With an answer
        // given, 1 yields the cells "1" and "", while 0 or null yields "" and "1"; with a blank
        // answer even 1 leaves both clear.
        const bool approved = r.value(6).toInt() == 1;
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                       answer, r.value(4).toString().trimmed(), r.value(5).toString().trimmed(),
                       !answer.isEmpty() && approved ? latin_name("1") : QString(),
                       !answer.isEmpty() && !approved ? latin_name("1") : QString()});
    }
    return out;
}

namespace {
// Makes one cell for each column, with null as an empty text, so a cell's index is the column's
// place in the SELECT. Callers rely on this when they replace a single cell.
QStringList texts_of(const QVariantList& row)
{
    QStringList out;
    for (const QVariant& v : row)
        out << v.toString().trimmed();
    return out;
}
} // namespace

// Sixteen captions in the order of the SELECT in guarantees(). The bank comes twice there: its
// name at index 6 and its code at index 13.
QStringList guarantee_captions()
{
    // The bank's code has no caption of its own: it is named as the bank.
    return {QStringLiteral("مبلغ پرداخت"), QStringLiteral("مبلغ دريافت"), QStringLiteral("پروژه"),
            QStringLiteral("مركز"),       QStringLiteral("بابت"),       QStringLiteral("شخص"),
            QStringLiteral("حساب"),       QStringLiteral("سريال"),      QStringLiteral("نوع"),
            QStringLiteral("تاريخ"),      QStringLiteral("سند"),        QStringLiteral("تشخيص حساب"),
            QStringLiteral("سند حسابداري"), QStringLiteral("كد بانك"),   QStringLiteral("قرارداد"),
            QStringLiteral("تاريخ سررسيد")};
}

namespace {
// A person's name as the lists show it: family, name and title joined by
// blanks.
const QString person_name_sql = QStringLiteral(
    "TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' || TRIM(COALESCE(p.laghab, ''))");

// Collapses the double blanks that an empty part leaves in the SQL join: family "A", no name and
// title "B" arrive as "A  B" and become "A B". When no person matches, only blanks arrive and the
// result is empty.
QString joined_name(const QVariant& value)
{
    return value.toString().simplified();
}
} // namespace

contract_guarantees guarantees(connection& conn, short company, const QString& number)
{
    contract_guarantees out;
    // A blank number returns no rows and zero totals without a query; it could otherwise match
    // treasury rows whose own contract number is blank.
    if (number.trimmed().isEmpty())
        return out;
    // The left joins keep a row whose person or bank is not found, so its amounts still enter the
    // totals.
    const auto rows = conn.rows(
        QStringLiteral("SELECT t.money_pay, t.money_res, t.projeh, t.center, t.babat, ") + person_name_sql
            + QStringLiteral(", b.bank, t.number_check, t.no_sanad, t.date, t.serial, t.hasab_finding, t.hasab, t.bank, "
                             "t.gharar, t.resead_date "
                             "FROM nagad_sanad t "
                             "LEFT JOIN file_person p ON p.company = t.company AND p.serial = t.person "
                             "LEFT JOIN nagad_bank b ON b.company = t.company AND b.serial = t.bank "
                             "WHERE t.company = ? AND t.gharar = ? AND t.batel = 0 AND t.final = '1' "
                             "AND t.no_sanad IN (7, 8) ORDER BY t.serial"),
        {company, number.trimmed()});
    for (const QVariantList& r : rows) {
        // The totals are added from the raw values of the same rows that are listed, so the list
        // and its sums agree; a null amount adds 0.
        out.paid += r.value(0).toLongLong();
        out.received += r.value(1).toLongLong();
        QStringList cells = texts_of(r);
        // Index 5 is the joined name. texts_of() trims only the ends, so the blanks inside it are
        // cleaned here from the raw value.
        cells[5] = joined_name(r.value(5));
        out.rows.push_back(cells);
    }
    return out;
}

// Twelve captions in the order of the SELECT in statement_rows(), with the person's code at index
// 8 and the name at 9.
QStringList statement_captions()
{
    return {QStringLiteral("سريال"),      QStringLiteral("تاريخ"), QStringLiteral("تاريخ شروع"), QStringLiteral("تاريخ پايان"),
            QStringLiteral("شماره وضعيت"), QStringLiteral("مبلغ"),  QStringLiteral("مرکز"),      QStringLiteral("پروژه"),
            QStringLiteral("پيمانکار"),    QStringLiteral("نام پيمانکار"), QStringLiteral("قرارداد"),
            QStringLiteral("ملاحظات")};
}

std::vector<QStringList> statement_rows(connection& conn, short company, const QString& number)
{
    // As with the guarantees, a blank number must not match statements that quote no contract.
    if (number.trimmed().isEmpty())
        return {};
    // DISTINCT compares whole rows, so every selected column decides what counts as a repeat. The
    // sort column `r.serial` has to stay in the list, as DISTINCT queries commonly demand.
    const auto rows = conn.rows(
        QStringLiteral("SELECT DISTINCT r.serial, r.date, r.date_begin, r.date_end, r.number, r.money, r.center, "
                       "r.projeh, r.person, ") + person_name_sql
            + QStringLiteral(" AS person_name, r.gharar, r.attach FROM nagad_ruved r "
                             "LEFT JOIN file_person p ON p.company = r.company AND p.serial = r.person "
                             "WHERE r.company = ? AND r.gharar = ? AND r.batel = 0 AND r.final = 1 ORDER BY r.serial"),
        {company, number.trimmed()});
    std::vector<QStringList> out;
    for (const QVariantList& r : rows) {
        QStringList cells = texts_of(r);
        cells[9] = joined_name(r.value(9));
        out.push_back(cells);
    }
    return out;
}

QStringList statement_line_captions()
{
    return {QStringLiteral("نام"), QStringLiteral("هزينه"), QStringLiteral("کسور قانوني"), QStringLiteral("مانده"),
            QStringLiteral("توضيحات")};
}

std::vector<QStringList> statement_lines(connection& conn, short company, qint64 statement)
{
    // `radif` only sets the order and is not selected, so the five cells match the five captions.
    // A serial without lines gives an empty list.
    store::declared_query q(conn, latin_name("nagad_ruved_radif"));
    q.select({latin_name("name"), latin_name("debit"), latin_name("credit"), latin_name("mandeh"), latin_name("attach")})
        .equal(latin_name("company"), company)
        .equal(latin_name("serial"), statement)
        .order_by(latin_name("radif"));
    const routines::record_set found = q.rows();
    std::vector<QStringList> out;
    for (const QVariantList& r : found.rows())
        out.push_back(texts_of(r));
    return out;
}

namespace {
// Shared by the previews and the contract list, so amounts look alike in them: 1250000 shows as
// 1,250,000.
const QString amount_format = QStringLiteral("###,###");
// A quantity: thousands separated, up to two decimals, nothing for 0.
QString quantity_text(const QVariant& value)
{
    const QString shown = format_value(value, QStringLiteral("###,###.##"));
    // For 0 the optional digits can all drop out and leave a lone decimal point, which is turned
    // into an empty cell.
    return shown == QLatin1String(".") ? QString() : shown;
}
} // namespace

QStringList goods_preview_captions()
{
    return {QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("تعداد"),
            QStringLiteral("في"),      QStringLiteral("مبلغ"),     QStringLiteral("توضيحات")};
}

std::vector<QStringList> goods_preview(connection& conn, short company, qint64 serial)
{
    // The join matches the company as well as the item code; by code alone, the same code in two
    // companies would repeat a line.
    const auto rows = conn.rows(QStringLiteral("SELECT l.part, p.name, l.quantity, l.fee, l.amount, l.explain "
                                               "FROM gharar_sanad_part l INNER JOIN stock_part p "
                                               "ON p.company = l.company AND p.number = l.part "
                                               "WHERE l.company = ? AND l.serial = ?"),
                                {company, serial});
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows)
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), quantity_text(r.value(2)),
                       format_value(r.value(3), amount_format), format_value(r.value(4), amount_format),
                       r.value(5).toString().trimmed()});
    return out;
}

QStringList schedule_preview_captions() { return {QStringLiteral("تاريخ"), QStringLiteral("مبلغ")}; }

std::vector<QStringList> schedule_preview(connection& conn, short company, qint64 serial)
{
    // The date is shown as stored, trimmed, and only the amount is formatted.
    store::declared_query q(conn, latin_name("gharar_sanad_money"));
    q.select({latin_name("date"), latin_name("money")}).equal(latin_name("company"), company).equal(latin_name("serial"), serial);
    std::vector<QStringList> out;
    const routines::record_set found = q.rows();
    for (const QVariantList& r : found.rows())
        out.push_back({r.value(0).toString().trimmed(), format_value(r.value(1), amount_format)});
    return out;
}

std::vector<QVariantList> contract_list_cells(connection& conn, short company, const routines::record_set& page)
{
    // A negative index means the page lacks the column. The name lookup is then skipped, and the
    // cell loop, which counts from 0, never meets that index.
    const int person = page.column(latin_name("person"));
    const int money = page.column(latin_name("money"));
    // The page's parties, read at once.
    std::map<QString, QString> names;
    if (person >= 0) {
        QVariantList codes;
        for (const QVariantList& r : page.rows())
            if (const QString code = r.value(person).toString().trimmed(); !code.isEmpty() && !names.count(code)) {
                // The empty entry marks the code as seen and is also what a code without a person
                // will show. Parties 12, 12 and 15 put only 12 and 15 in the list, read by one
                // query.
                names.emplace(code, QString());
                codes << code;
            }
        // A page whose party codes are all blank needs no query.
        if (!codes.isEmpty()) {
            store::declared_query q(conn, latin_name("file_person"));
            q.select({latin_name("serial"), latin_name("family"), latin_name("name"), latin_name("laghab")}).equal(latin_name("company"), company).in_list(latin_name("serial"), codes);
            const routines::record_set found = q.rows();
            // The key is trimmed just as when the codes were gathered; otherwise the name would
            // land under another key and the cell would stay empty.
            for (const QVariantList& r : found.rows())
                names[r.value(0).toString().trimmed()] = person_title(r.value(1), r.value(2), r.value(3));
        }
    }
    std::vector<QVariantList> out;
    out.reserve(page.rows().size());
    for (const QVariantList& r : page.rows()) {
        QVariantList cells;
        cells.reserve(r.size());
        for (int c = 0; c < r.size(); ++c) {
            const QVariant& v = r.at(c);
            // A blank code was never gathered, so the map supplies an empty name for it. Values
            // that are neither party, amount nor text keep their own type, and each row keeps its
            // column count and order.
            if (c == person)
                cells << names[v.toString().trimmed()];
            else if (c == money)
                cells << format_value(v, amount_format);
            else if (v.typeId() == QMetaType::QString)
                cells << v.toString().trimmed();
            else
                cells << v;
        }
        out.push_back(std::move(cells));
    }
    return out;
}

QString party_kind(connection& conn, short company, const QString& person)
{
    if (person.trimmed().isEmpty())
        return {};
    store::declared_query q(conn, latin_name("file_person"));
    q.select({latin_name("no_person")}).equal(latin_name("company"), company).equal(latin_name("serial"), person.trimmed());
    const routines::record_set found = q.rows();
    // An unknown person and a null kind both come back empty, so the caller cannot tell them
    // apart. The first row is touched only after the check that there is one.
    return found.rows().empty() ? QString() : found.rows().front().value(0).toString().trimmed();
}

} // namespace kavon::contracts
