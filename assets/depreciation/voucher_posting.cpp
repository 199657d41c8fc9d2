/*
 * Checks the lines of a depreciation voucher against the chart of accounts and writes them into
 * the ledger as one numbered voucher. check_voucher runs failed_check over the lines in order,
 * with one chart_reader caching what the database answered, and then compares the totals.
 * post_voucher turns the lines into table rows with a serial of 0, locks the codes they name,
 * repeats the whole check, and then numbers the voucher, fills the serial into the rows and
 * inserts the header before the lines. A refusal comes back as a message in the result, before a
 * number is taken or a row inserted.
 */
#include "assets/depreciation/voucher_posting.h"

#include <QHash>
#include <optional>
#include <set>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "database/routines/ledger_vouchers.h"
#include "database/store/checked_insert.h"
#include "database/store/logged_write.h"
#include "database/store/stored_codes.h"
#include "database/store/store_texts.h"
#include "services/data/document_history.h"

namespace kavon::assets {

namespace posting_texts {

// Both numbers are qint64, so swapped arguments would compile and show the user the wrong voucher:
// the serial comes first, then the tracking number.
QString posted_notice(qint64 serial, qint64 paygir)
{
    return QString::fromUtf8(" سند شماره ") + QString::number(serial) + QString::fromUtf8(" با شماره پيگيري ")
           + QString::number(paygir) + QString::fromUtf8(" ايجاد گرديد ");
}

// A text's position is its check's number less one: failed_check returns 7 for a missing required
// centre and check_voucher reads index 6. A text added, dropped or moved here must move together
// with the return values there.
const std::vector<QString>& line_check_texts()
{
    // Built on the first call and kept, so the returned reference stays valid after the call.
    static const std::vector<QString> texts{
        QString::fromUtf8(" حساب مشخص نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" شرح سند مشخص نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" مقادير بدهکار و بستانكار مشخص نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" مقادير بدهکار و بستانكار  هر دو وارد شده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب کل تعريف نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين تعريف نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين مرکز پذير ميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين مرکز پذير نميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين پروژه پذير ميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين پروژه پذير نميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين قرارداد پذير ميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين قرارداد پذير نميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين تفصيلي پذير نميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب معين تفصيلي پذير ميباشد .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" حساب تفصيلي تعريف نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" مرکز تعريف نشده است .... انتقال اسناد امكان پذير نيست "),
        QString::fromUtf8(" پروپه تعريف نشده است .... انتقال اسناد امكان پذير نيست "),
    };
    return texts;
}

} // namespace posting_texts

namespace {

constexpr int ledger_history_kind = 1;

// The company number is part of the lock's name, so company 2 takes "hasab_sanad:2" and does not
// hold up company 3. The next serial is the stored maximum plus one; without a shared lock two
// postings of one company could pick the same number.
QString voucher_lock(short company) { return QStringLiteral("hasab_sanad:%1").arg(company); }

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What a subsidiary account asks of its lines.
struct account_terms {
    // The rules as trimmed text. A text that is neither of the two words failed_check compares
    // with leaves that dimension optional.
    QString center, projeh, gharar;
    // Empty when the column is null; that equals neither 0 nor 1, so a detail account is then
    // neither demanded nor refused.
    std::optional<int> taf_ok;
};

// The chart, the centres and the projects as the checks read them, each
// code read once.
class chart_reader {
public:
    // Keeps a reference to the connection, so a reader must not outlive it. The cached answers do
    // not see later changes of the chart, which is why each run of check_voucher makes its own
    // reader.
    chart_reader(connection& conn, short company) : conn_(conn), company_(company) {}

    bool has_account(int level, const QString& number)
    {
        // The level is part of the key, since the same number may be asked for on two levels:
        // "3|101" and "5|101" are separate answers.
        const QString key = QString::number(level) + u'|' + number;
        const auto at = accounts_.constFind(key);
        if (at != accounts_.constEnd())
            return *at;
        const bool found = !conn_.rows(QStringLiteral("SELECT 1 FROM hasab_hasab WHERE company = ? AND number = ?"
                                                      " AND level_hasab = ?"),
                                       {company_, number, level})
                                .empty();
        accounts_.insert(key, found);
        return found;
    }
    std::optional<account_terms> subsidiary(const QString& number)
    {
        const auto at = terms_.constFind(number);
        if (at != terms_.constEnd())
            return *at;
        // Stays empty when the number is no level 4 account, which differs from an account found
        // without rules: the first fails check 6, the second goes on to the later checks.
        std::optional<account_terms> t;
        const auto rows = conn_.rows(QStringLiteral("SELECT center, projeh, gharar, taf_ok FROM hasab_hasab"
                                                    " WHERE company = ? AND number = ? AND level_hasab = 4"),
                                     {company_, number});
        if (!rows.empty()) {
            const QVariantList& r = rows.front();
            t = account_terms{text_of(r[0]).trimmed(), text_of(r[1]).trimmed(), text_of(r[2]).trimmed(), std::nullopt};
            if (!r[3].isNull())
                t->taf_ok = r[3].toInt();
        }
        terms_.insert(number, t);
        return t;
    }
    bool has_code(const char* table, const char* column, const QString& code)
    {
        // The column is not part of the key. That holds while each table is asked through one
        // column, as the two calls in failed_check do; a second column for the same table would be
        // given the first one's answers.
        const QString key = QLatin1String(table) + u'|' + code;
        const auto at = codes_.constFind(key);
        if (at != codes_.constEnd())
            return *at;
        // Table and column names are put into the SQL text because a placeholder can stand only
        // for a value; the callers pass literals. The code itself is bound.
        const bool found =
            !conn_.rows(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND %2 = ?").arg(QLatin1String(table), QLatin1String(column)),
                        {company_, code})
                 .empty();
        codes_.insert(key, found);
        return found;
    }

private:
    connection& conn_;
    short company_;
    QHash<QString, bool> accounts_;
    QHash<QString, std::optional<account_terms>> terms_;
    QHash<QString, bool> codes_;
};

// The number of the first check a line fails (1..17), 0 when it passes.
int failed_check(chart_reader& chart, const voucher_line& l, int col_width)
{
    // The first word makes a dimension obligatory and the second rules it out. They are compared
    // whole, so the spelling here must match what the chart stores.
    const QString required = QString::fromUtf8("باشد");
    const QString forbids = QString::fromUtf8("نباشد");
    const QString account = l.value(voucher_cell::account).trimmed();
    const QString detail = l.value(voucher_cell::detail).trimmed();
    const QString center = l.value(voucher_cell::center).trimmed();
    const QString projeh = l.value(voucher_cell::projeh).trimmed();
    const QString gharar = l.value(voucher_cell::gharar).trimmed();
    const qint64 debit = cell_amount(l.value(voucher_cell::debit));
    const qint64 credit = cell_amount(l.value(voucher_cell::credit));
    // The first failure decides the message the user sees, so the order matters. The line's own
    // contents are tested before the first database read.
    if (account.isEmpty())
        return 1;
    if (l.value(voucher_cell::desc).trimmed().isEmpty())
        return 2;
    if (debit == 0 && credit == 0)
        return 3;
    if (debit > 0 && credit > 0)
        return 4;
    // A width other than 4 counts as 3: account "1010-05" is looked up as "1010" with width 4 and
    // as "101" with width 3. The upper level is tested first, so a missing general-ledger account
    // is named as such and not as a missing subsidiary one.
    if (!chart.has_account(3, account.left(col_width == 4 ? 4 : 3)))
        return 5;
    const std::optional<account_terms> t = chart.subsidiary(account);
    if (!t)
        return 6;
    // The array's order fixes the check numbers below: centre 7 and 8, project 9 and 10, contract
    // 11 and 12. For the project i is 1, so a required but empty one returns 7 + 2 * 1 = 9 and a
    // forbidden but given one 8 + 2 * 1 = 10.
    const std::pair<const QString*, const QString*> dimensions[] = {{&t->center, &center}, {&t->projeh, &projeh},
                                                                    {&t->gharar, &gharar}};
    for (int i = 0; i < 3; ++i) {
        const auto& [rule, given] = dimensions[i];
        if (*rule == required && given->isEmpty())
            return 7 + 2 * i;
        if (*rule == forbids && !given->isEmpty())
            return 8 + 2 * i;
    }
    // 0 refuses a detail account and 1 demands one.
    if (t->taf_ok == 0 && !detail.isEmpty())
        return 13;
    if (t->taf_ok == 1 && detail.isEmpty())
        return 14;
    if (!detail.isEmpty() && !chart.has_account(5, detail))
        return 15;
    // A code that is given must exist even where the account leaves the dimension optional; an
    // empty cell was already judged by the rules above.
    if (!center.isEmpty() && !chart.has_code("center", "center_code", center))
        return 16;
    if (!projeh.isEmpty() && !chart.has_code("projeh", "projeh_code", projeh))
        return 17;
    return 0;
}

// Matched by position with the single header row in post_voucher, so a column added here needs its
// value at the same place there.
const QStringList header_columns{
    QStringLiteral("serial"),     QStringLiteral("date"),        QStringLiteral("attach"),    QStringLiteral("station"),
    QStringLiteral("final"),      QStringLiteral("final_final"), QStringLiteral("no_sanad"),  QStringLiteral("company"),
    QStringLiteral("person_save"), QStringLiteral("person_ok"),  QStringLiteral("number_ataf"), QStringLiteral("date_ataf"),
    QStringLiteral("desc_ataf"),  QStringLiteral("paygir"),      QStringLiteral("radif_date")};

// Matched by position with the list line_values returns. The serial must stay first, because
// post_voucher fills it in afterwards through index 0.
const QStringList line_columns{
    QStringLiteral("serial"),   QStringLiteral("radif"),         QStringLiteral("number1"),  QStringLiteral("number2"),
    QStringLiteral("number3"),  QStringLiteral("number4"),       QStringLiteral("number5"),  QStringLiteral("number"),
    QStringLiteral("center"),   QStringLiteral("projeh"),        QStringLiteral("explain"),  QStringLiteral("debit"),
    QStringLiteral("credit"),   QStringLiteral("dollar"),        QStringLiteral("no_dollar"), QStringLiteral("company"),
    QStringLiteral("quantity"), QStringLiteral("quantity_change"), QStringLiteral("dollar_change"),
    QStringLiteral("kharid"),   QStringLiteral("sale"),          QStringLiteral("check_number"), QStringLiteral("gharar"),
    QStringLiteral("nagad"),    QStringLiteral("no_nagad"),      QStringLiteral("anbar"),    QStringLiteral("no_anbar")};

QVariantList line_values(const voucher_line& l, qint64 serial, int radif, short company)
{
    // QStringList::value gives an empty string past the end, so a line with too few cells yields
    // empty texts and zero amounts instead of an index failure.
    auto cell = [&l](int c) { return l.value(c).trimmed(); };
    // The detail account is stored twice, alone in number5 and joined to the account in number:
    // "101-05" with detail "77" gives "101-05/77", and without a detail just "101-05", with no
    // slash left over.
    const QString detail = cell(voucher_cell::detail);
    // Amounts pass through cell_amount, so "1,200" is stored as 1200 and an empty cell as 0; other
    // cells are stored as trimmed text. The quantity and anbar columns have no cell in the grid
    // and get 0.
    return {serial,
            radif,
            cell(voucher_cell::number1),
            cell(voucher_cell::number2),
            cell(voucher_cell::number3),
            cell(voucher_cell::number4),
            detail,
            detail.isEmpty() ? cell(voucher_cell::account) : cell(voucher_cell::account) + u'/' + detail,
            cell(voucher_cell::center),
            cell(voucher_cell::projeh),
            cell(voucher_cell::desc),
            cell_amount(cell(voucher_cell::debit)),
            cell_amount(cell(voucher_cell::credit)),
            cell_amount(cell(voucher_cell::dollar)),
            cell(voucher_cell::no_dollar),
            company,
            0,
            0,
            cell_amount(cell(voucher_cell::dollar_change)),
            cell_amount(cell(voucher_cell::kharid)),
            cell_amount(cell(voucher_cell::forosh)),
            cell(voucher_cell::check),
            cell(voucher_cell::gharar),
            cell_amount(cell(voucher_cell::nagad)),
            cell_amount(cell(voucher_cell::no_nagad)),
            0,
            0};
}

} // namespace

voucher_check check_voucher(connection& conn, short company, const std::vector<voucher_line>& lines, int col_width)
{
    voucher_check out;
    if (lines.empty()) {
        // The text alone marks a refusal, since passed() tests nothing else; line stays -1 because
        // there is no line to point at.
        out.text = posting_texts::nothing;
        return out;
    }
    chart_reader chart(conn, company);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (const int failed = failed_check(chart, lines[size_t(i)], col_width)) {
            out.line = i;
            out.text = posting_texts::line_check_texts().at(size_t(failed - 1));
            return out;
        }
        // Added after the line has passed, so when a later line fails the sums cover just the
        // lines before it.
        out.debit += cell_amount(lines[size_t(i)].value(voucher_cell::debit));
        out.credit += cell_amount(lines[size_t(i)].value(voucher_cell::credit));
    }
    // Debits of 500 against credits of 480 end here. No single line is at fault, so line stays -1
    // and both totals are left for the caller to read.
    if (out.debit != out.credit)
        out.text = posting_texts::unbalanced;
    return out;
}

// A refusal returns posted as false with the message, and the voucher keeps its zero defaults;
// callers must look at posted before using the serial.
posting_result post_voucher(const store::login& who, const std::vector<voucher_line>& lines, const ledger_setup& setup)
{
    const short company = who.company;
    return store::logged_write_if<posting_result>(
        who, voucher_lock(company),
        [&](connection& conn) {
            posting_result r;
            if (!who.allowed(posting_texts::right)) {
                r.message = store::texts::no_right;
                return r;
            }
            // The centres and projects the lines name are read by the checks
            // under the locks their code changes hold, as the lines are
            // written (store::insert_checked checks them once more).
            std::vector<QVariantList> rows;
            // The rows are built before the voucher has a number, with 0 in its place, because the
            // locks taken below are worked out from the codes in them. radif counts from 1 in the
            // order of the lines.
            rows.reserve(lines.size());
            for (int i = 0; i < int(lines.size()); ++i)
                rows.push_back(line_values(lines[size_t(i)], 0, i + 1, company));
            std::set<QString> taken;
            store::row_codes(QStringLiteral("hasab_sanad_radif"), line_columns).lock_columns(conn, taken);
            const voucher_check check = check_voucher(conn, company, lines, setup.col_width);
            // r.line is the zero-based index into the caller's lines, one less than the radif of
            // the same row.
            if (!check.passed()) {
                r.message = check.text;
                r.line = check.line;
                return r;
            }
            posted_voucher& v = r.voucher;
            const std::optional<routines::latest_voucher> latest = routines::hasab_max_min_date(conn, company);
            // With a latest serial of 57 the new voucher becomes 58 and takes over the date of the
            // latest one.
            v.serial = latest ? latest->max_serial + 1 : 1;
            v.date = latest ? latest->max_date : empty_date_text;
            // Reached when the company has no voucher yet, and also when its highest serial is 0.
            // With first_sanad 1001 the voucher becomes 1001 and has no date.
            if (v.serial == 1) {
                v.serial = setup.first_sanad;
                v.date = empty_date_text;
            }
            v.paygir = routines::next_voucher_tracking(conn, company);
            // Counted within the voucher's date, so it must follow the branch above that may still
            // change that date.
            v.radif_date = routines::next_voucher_of_date(conn, company, v.date);
            store::insert_checked(conn, QStringLiteral("hasab_sanad"), header_columns,
                                  {{v.serial, v.date, posting_texts::header_text, posting_texts::header_text, QStringLiteral("0"),
                                    0, 1, company, who.actor.name, QString(), 0, empty_date_text, QString(), v.paygir,
                                    v.radif_date}});
            // The same number the header was just written with; until here the rows carry 0.
            for (QVariantList& row : rows)
                row[0] = v.serial;
            store::insert_checked(conn, QStringLiteral("hasab_sanad_radif"), line_columns, rows);
            log_document_action(who, v.serial, ledger_history_kind, history_action::post);
            r.posted = true;
            return r;
        },
        [](const posting_result& r) -> std::optional<store::write_log> {
            // A refused posting changed nothing, so it gives no log row.
            if (!r.posted)
                return std::nullopt;
            return store::write_log{posting_texts::log_word, posting_texts::log_text + QString::number(r.voucher.serial),
                                    companies::module_log::amval};
        });
}

} // namespace kavon::assets
