#include "assets/asset_card.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/asset_sums.h"
#include "database/asset_types.h"
#include "database/connection.h"
#include "database/empty_date.h"
#include "database/schema.h"
#include "database/store/code_rewrite.h"
#include "database/store/declared_query.h"
#include "database/store/kept_sums.h"
#include "database/store/usage_registry.h"
#include "kit/finalise/period_finalise.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"

namespace kavon::assets {

using store::declared_query;
using store::declared_row;
using store::save_outcome;

namespace {

const QString label = QStringLiteral("label");
const QString company = QStringLiteral("company");
const QString cr2 = QStringLiteral("\r\r");
// The runs' rows the value-row grid showed, with their places in it:
// handed from the preparing to the writing under a name no line travels
// by, so the store writes none of them.
const QString shown_runs = QStringLiteral("amval_asset_shown_runs");

QString c(const char* name) { return QString::fromLatin1(name); }

// The amounts of the card: whole rials, a box's fraction rounded.
const char* const amount_columns[] = {"kharid_price", "tamam", "asset_first", "asset_before", "sale_price",
                                      "sale_money",   "asghat_price", "asghat_money", "tolid", "mofid", "zarib"};
// Of these, an empty box is itself a fault for some methods: kept empty for
// the rules, then stored 0.
const char* const checked_empty[] = {"tamam", "mofid", "zarib", "tolid"};
const char* const flag_columns[] = {"sale", "asghat", "kharid", "amani", "mafgod", "car"};
const char* const date_columns[] = {"date",        "sale_date",    "asghat_date", "kharid_date", "rasead_date",
                                    "account_date", "mafgod_date", "amani_date",  "stock_date"};
// The card's columns that come from its last placement, as the placement
// grid names them.
const std::pair<const char*, const char*> placement_columns[] = {
    {"stock", "stock"},   {"center", "center"}, {"projeh", "projeh"},     {"moavan", "moavan"}, {"adareh", "adareh"},
    {"shoab", "shoab"},   {"building", "building"}, {"room", "room"},     {"person", "person"}};

bool blank(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

bool blank_date(const QVariant& v) { return blank(v) || is_blank_date(v.toString()); }

qint64 whole(const QVariant& v)
{
    return v.toString().trimmed().isEmpty() ? 0 : v.toLongLong();
}

bool ticked(const declared_row& row, const char* column)
{
    const QString t = row.text(c(column)).trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// The stored sums of the card's value rows and its book value, written
// onto the card: what the runs wrote counts as much as what was typed.
void recompute_sums(store::register_store& rs, const QString& at)
{
    connection& conn = rs.conn();
    const short co = rs.who().company;
    const QVariantList sums = conn.rows(QStringLiteral("SELECT COALESCE(SUM(add_asset), 0), COALESCE(SUM(asset), 0) "
                                                       "FROM amval_asset WHERE company = ? AND label = ?"),
                                        {co, at})
                                  .front();
    const QVariantList card = conn.rows(QStringLiteral("SELECT tamam, asset_first, asset_before FROM amval_sanad "
                                                       "WHERE company = ? AND label = ?"),
                                        {co, at})
                                  .front();
    const qint64 added = sums.at(0).toLongLong();
    const qint64 depreciation = sums.at(1).toLongLong();
    const qint64 value = book_value(card.at(0).toLongLong(), added, depreciation, card.at(1).toLongLong(),
                                    card.at(2).toLongLong());
    conn.exec(QStringLiteral("UPDATE amval_sanad SET asset_add = ?, asset = ?, daftar = ? WHERE company = ? AND label = ?"),
              {added, depreciation, value, co, at});
}

// The runs' rows the card showed, each at its place in the value-row
// grid: inside the save's transaction, under the card's lock and its
// present label. A stored run row takes the place of the shown row it
// matches (date, amounts, remarks and places); one a run added while the
// card was open, never shown, keeps its own.
void place_run_rows(store::register_store& rs, const declared_row& row, const std::vector<declared_row>& runs)
{
    constexpr size_t per_statement = 100;
    connection& conn = rs.conn();
    const QVariantList card{rs.who().company, row.text(label).trimmed()};
    for (size_t at = 0; at < runs.size(); at += per_statement) {
        QString cases;
        QVariantList when;
        for (size_t i = at; i < std::min(runs.size(), at + per_statement); ++i) {
            const declared_row& l = runs[i];
            cases += QStringLiteral(" WHEN COALESCE(TRIM(date), '') = ? AND asset = ? AND add_asset = ? AND "
                                    "COALESCE(TRIM(attach), '') = ? AND COALESCE(TRIM(center), '') = ? AND "
                                    "COALESCE(TRIM(projeh), '') = ? AND COALESCE(TRIM(stock), '') = ? "
                                    "THEN CAST(? AS INTEGER)");
            when << l.text(c("date")) << l.value(c("asset")) << l.value(c("add_asset")) << l.text(c("attach"))
                 << l.text(c("center")) << l.text(c("projeh")) << l.text(c("stock")) << l.value(c("radif"));
        }
        const QString place = QStringLiteral("CASE") + cases + QStringLiteral(" ELSE radif END");
        // Only the rows whose place changes are written.
        conn.exec(QStringLiteral("UPDATE amval_asset SET radif = %1 WHERE company = ? AND label = ? AND asset <> 0 "
                                 "AND radif <> %1")
                      .arg(place),
                  when + card + when);
    }
}

// Every value row of the card, those the runs wrote among them, takes the
// card's present account, method, life and rate; their amounts, places and
// dates stay. Inside the save's transaction, under the card's lock, so a
// row a run adds while the card is open is rewritten too; a run's row that
// changes its account moves in the depreciation's sums by account.
void rewrite_value_rows(store::register_store& rs, const declared_row& row)
{
    connection& conn = rs.conn();
    const QString moein = row.text(c("moein")).trimmed(), ravash = row.text(c("ravash")).trimmed();
    const qlonglong mofid = whole(row.value(c("mofid"))), zarib = whole(row.value(c("zarib")));
    const QVariantList card{rs.who().company, row.text(label).trimmed()};
    const QString card_rows = QStringLiteral("company = ? AND label = ?");
    const bool moves =
        conn.scalar(QStringLiteral("SELECT 1 FROM amval_asset WHERE company = ? AND label = ? AND asset <> 0 "
                                   "AND COALESCE(moein, '') <> ? LIMIT 1"),
                    card + QVariantList{moein})
            .isValid();
    if (moves)
        store::add_rows_to_sums(conn, booked_sums(), card_rows, card, -1);
    // Only the rows that differ are written.
    conn.exec(QStringLiteral("UPDATE amval_asset SET moein = ?, ravash = ?, mofid = ?, zarib = ? "
                             "WHERE company = ? AND label = ? AND (COALESCE(moein, '') <> ? OR "
                             "COALESCE(ravash, '') <> ? OR COALESCE(mofid, 0) <> ? OR COALESCE(zarib, 0) <> ?)"),
              QVariantList{moein, ravash, mofid, zarib} + card + QVariantList{moein, ravash, mofid, zarib});
    if (moves)
        store::add_rows_to_sums(conn, booked_sums(), card_rows, card);
}

// The card as it is stored, from the card as typed.
void prepare(store::register_store&, store::declared_record& record, const store::declared_record*)
{
    declared_row& row = record.row;
    for (const char* a : amount_columns) {
        const std::optional<qint64> v = typed_amount(row.value(c(a)));
        bool keep_empty = false;
        for (const char* e : checked_empty)
            keep_empty = keep_empty || qstrcmp(a, e) == 0;
        row.set(c(a), v ? QVariant(qlonglong(*v)) : keep_empty ? QVariant(QString()) : QVariant(qlonglong(0)));
    }
    for (const char* f : flag_columns)
        row.set(c(f), ticked(row, f) ? 1 : 0);
    for (const char* d : date_columns)
        if (blank_date(row.value(c(d))))
            row.set(c(d), empty_date_text);
    // The card stands where its last placement puts it.
    const std::vector<declared_row>& places = record.lines[asset_lines::placements];
    const declared_row* last = places.empty() ? nullptr : &places.back();
    for (const auto& [card_column, line_column] : placement_columns)
        row.set(c(card_column), last ? last->text(c(line_column)).trimmed() : QString());
    row.set(c("stock_date"), last && !blank_date(last->value(c("date"))) ? last->text(c("date")) : empty_date_text);
    for (declared_row& l : record.lines[asset_lines::placements])
        if (blank_date(l.value(c("date"))))
            l.set(c("date"), QString());
    // The value rows: every row's added value counts in the checks; a row
    // the runs wrote is theirs and is left to them, only taking its place
    // in the grid; of the others those with a date and an amount are
    // stored at their place in the grid, with the card's account, method,
    // life and rate.
    std::vector<declared_row>& values = record.lines[asset_lines::values];
    qint64 added = 0, depreciation = 0;
    std::vector<declared_row> own, runs;
    for (size_t i = 0; i < values.size(); ++i) {
        declared_row l = values[i];
        const qint64 add = typed_amount(l.value(c("add_asset"))).value_or(0);
        const qint64 dep = typed_amount(l.value(c("asset"))).value_or(0);
        added += add;
        depreciation += dep;
        if (dep != 0) {
            declared_row shown;
            for (const char* col : {"date", "attach", "center", "projeh", "stock"})
                shown.set(c(col), l.text(c(col)).trimmed());
            shown.set(c("add_asset"), qlonglong(add));
            shown.set(c("asset"), qlonglong(dep));
            shown.set(c("radif"), qlonglong(i));
            runs.push_back(std::move(shown));
            continue;
        }
        if (blank_date(l.value(c("date"))) || (blank(l.value(c("add_asset"))) && blank(l.value(c("asset")))))
            continue;
        l.set(c("add_asset"), qlonglong(add));
        l.set(c("asset"), qlonglong(0));
        l.set(c("radif"), qlonglong(i));
        for (const char* from : {"moein", "ravash"})
            l.set(c(from), row.text(c(from)).trimmed());
        for (const char* from : {"mofid", "zarib"})
            l.set(c(from), qlonglong(whole(row.value(c(from)))));
        own.push_back(std::move(l));
    }
    values = std::move(own);
    record.lines[shown_runs] = std::move(runs);
    row.set(c("asset_add"), qlonglong(added));
    row.set(c("asset"), qlonglong(depreciation));
    row.set(c("daftar"), qlonglong(book_value(whole(row.value(c("tamam"))), added, depreciation,
                                              whole(row.value(c("asset_first"))), whole(row.value(c("asset_before"))))));
}

std::optional<card_refusal> refuse(const QString& reason, const char* focus)
{
    return card_refusal{asset_texts::refusal(reason), QString::fromLatin1(focus)};
}

// One rule of the card: fails when `fails` holds for the card.
struct card_rule {
    std::function<bool(const declared_row&, bool cost_checks)> fails;
    QString reason;
    const char* focus;
    bool tail_first = false;   // the tail before the reason (rule 2)
};

// A date box's text, the empty date as its mask (which sorts before every
// date).
QString date_of(const declared_row& row, const char* column)
{
    const QString t = row.text(c(column));
    return blank_date(t) ? empty_date_text : t;
}

bool given(const declared_row& row, const char* column) { return !is_blank_date(date_of(row, column)); }

bool before_service(const declared_row& row, const char* column)
{
    return given(row, column) && date_of(row, column) < date_of(row, "date");
}

const std::vector<card_rule>& card_rules()
{
    static const std::vector<card_rule> rules = [] {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        const auto empty = [](const char* column) {
            return [column](const declared_row& r, bool) { return r.text(c(column)).trimmed().isEmpty(); };
        };
        const auto flag_without_date = [](const char* flag, const char* date) {
            return [flag, date](const declared_row& r, bool) { return ticked(r, flag) && !given(r, date); };
        };
        const auto date_without_flag = [](const char* flag, const char* date) {
            return [flag, date](const declared_row& r, bool) { return !ticked(r, flag) && given(r, date); };
        };
        const auto early = [](const char* date) { return [date](const declared_row& r, bool) { return before_service(r, date); }; };
        const auto cost_below = [](const char* column) {
            return [column](const declared_row& r, bool cost_checks) {
                // Summed wide: two figures near the 64-bit ends do not wrap.
                return cost_checks
                       && __int128(whole(r.value(c("tamam")))) + whole(r.value(c("asset_add"))) < whole(r.value(c(column)));
            };
        };
        const auto method_without = [](const char* method, const char* column) {
            return [method, column](const declared_row& r, bool) {
                return r.text(c("ravash")).trimmed() == QString::fromUtf8(method) && r.text(c(column)).trimmed().isEmpty();
            };
        };
        return std::vector<card_rule>{
            {empty("label"), t(" پلاك دارايي وارد نشده است "), "label"},
            {flag_without_date("asghat", "asghat_date"), t(" تاريخ اسقاط وارد نشده است "), "asghat_date", true},
            {date_without_flag("asghat", "asghat_date"), t(" تاريخ اسقاط وارد شده ولي اسقاط شده انتخاب نشده است "), "asghat"},
            {flag_without_date("mafgod", "mafgod_date"), t(" تاريخ مفقود شده وارد نشده است "), "mafgod_date"},
            {date_without_flag("mafgod", "mafgod_date"), t(" تاريخ مفقود شده وارد شده ولي مفقود شده انتخاب نشده است "), "mafgod"},
            {flag_without_date("sale", "sale_date"), t(" تاريخ فروش وارد نشده است "), "sale_date"},
            {date_without_flag("sale", "sale_date"), t(" تاريخ فروش وارد شده ولي فروش رفته انتخاب نشده است "), "sale"},
            {flag_without_date("kharid", "kharid_date"), t(" تاريخ خريد وارد نشده است "), "kharid_date"},
            {[](const declared_row& r, bool) { return given(r, "kharid_date") && date_of(r, "kharid_date") > date_of(r, "date"); },
             t(" تاريخ خريد نميتواند از تاريخ بهره برداري بزرگتر باشد "), "kharid_date"},
            {early("sale_date"), t(" تاريخ فروش نميتواند از تاريخ بهره برداري كوچكتر باشد "), "sale_date"},
            {early("mafgod_date"), t(" تاريخ مفقودي نميتواند از تاريخ بهره برداري كوچكتر باشد "), "mafgod_date"},
            {early("asghat_date"), t(" تاريخ اسقاط نميتواند از تاريخ بهره برداري كوچكتر باشد "), "asghat_date"},
            {early("amani_date"), t(" تاريخ اماني نميتواند از تاريخ بهره برداري كوچكتر باشد "), "amani_date"},
            {empty("label_name"), t(" نام كالا وارد نشده است "), "label_name"},
            {empty("unit"), t(" واحد دارايي وارد نشده است "), "unit"},
            {empty("tamam"), t(" مبلغ قيمت تمام شده وارد نشده است "), "tamam"},
            {cost_below("asset_first"), t(" استهلاك انباشته ابتداي دوره بيش از قيمت تمام شده وارد شده است "), "masset_first"},
            {cost_below("asset_before"), t(" استهلاك انباشته قبل از استقرار بيش از قيمت تمام شده وارد شده است "), "masset_before"},
            {[](const declared_row& r, bool) { return whole(r.value(c("asghat_price"))) > whole(r.value(c("tamam"))); },
             t(" ارزش اسقاط بيش از قيمت تمام شده وارد شده است "), "asghat_price"},
            {[](const declared_row& r, bool) { return !given(r, "date"); }, t(" تاريخ بهره برداري وارد نشده است "), "date"},
            {method_without("مستقيم", "mofid"), t(" عمر مفيد مشخص نشده است "), "mofid"},
            {method_without("نزولي", "zarib"), t(" ضريب مشخص نشده است "), "zarib"},
            {method_without("توليد", "tolid"), t(" حد ميزان توليد مشخص نشده است "), "tolid"},
            {empty("moein"), t(" معين اموال مشخص نشده است "), "moein_list"},
        };
    }();
    return rules;
}

// Rules 25 to 28: the dates of the value rows and of the placements, each
// grid walked from its first row.
std::optional<card_refusal> line_refusal(const declared_row& row,
                                         const QMap<QString, std::vector<declared_row>>& lines)
{
    const QString service = date_of(row, "date");
    for (const declared_row& l : lines.value(asset_lines::values)) {
        if (blank_date(l.value(c("date"))))
            continue;
        const QString d = l.text(c("date"));
        if (d < service)
            return refuse(QString::fromUtf8(" تاريخ استهلاك و ارزش افزوده بيشتر از تاريخ بهره برداري مشخص شده است "),
                          "SSDBGrid3");
        // The runs' rows carry their month-end key (Esfand 30 in every
        // year); a day typed into the grid was checked as typed there.
        if (const QString problem = given_date_problem(d); !problem.isEmpty())
            return card_refusal{problem, QStringLiteral("SSDBGrid3")};
    }
    for (const declared_row& l : lines.value(asset_lines::placements)) {
        bool empty_line = true;
        for (const QString& col : l.columns())
            empty_line = empty_line && (col.compare(c("radif"), Qt::CaseInsensitive) == 0 || blank_date(l.value(col)));
        if (empty_line)
            continue;
        if (blank_date(l.value(c("date"))))
            return refuse(QString::fromUtf8(" تاريخ استقراربايد مشخص شده باشد "), "SSDBGrid4");
        if (const QString problem = date_text_problem(l.text(c("date"))); !problem.isEmpty())
            return card_refusal{problem + cr2 + asset_texts::refusal(QString::fromUtf8(" تاريخ صحيح وارد نشده است ")),
                                QStringLiteral("SSDBGrid4")};
    }
    return std::nullopt;
}

std::optional<card_refusal> row_refusal(const declared_row& row, bool cost_checks)
{
    for (const card_rule& r : card_rules())
        if (r.fails(row, cost_checks))
            return card_refusal{r.tail_first ? asset_texts::refused_tail + cr2 + r.reason : asset_texts::refusal(r.reason),
                                QString::fromLatin1(r.focus)};
    return std::nullopt;
}

bool label_taken(connection& conn, short co, const QString& typed)
{
    declared_query q(conn, c("amval_sanad"));
    q.equal(company, co).equal(label, typed.trimmed());
    return q.exists();
}

store::child_decl child(const QString& table, QStringList columns, const QString& order)
{
    store::child_decl d;
    d.table = table;
    d.link = {label};
    d.columns = std::move(columns);
    d.order = order;
    return d;
}

} // namespace

QString asset_texts::refusal(const QString& reason) { return reason + cr2 + refused_tail; }

QString asset_texts::delete_question() { return remove_question + cr2 + QStringLiteral(". ادامه"); }

QStringList depreciation_methods()
{
    return {QStringLiteral("مستقيم"), QStringLiteral("نزولي"), QStringLiteral("توليد")};
}

std::optional<qint64> typed_amount(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    QString digits;
    bool negative = false;
    for (const QChar ch : value.toString().trimmed()) {
        if (ch.isDigit())
            digits += QChar(u'0' + ch.digitValue());
        else if (ch == u'.' || ch == u'\u066B')
            digits += u'.';
        else if (ch == u'-' && digits.isEmpty())
            negative = true;
    }
    if (digits.isEmpty() || digits == QLatin1String("."))
        return std::nullopt;
    // Read exactly, never through a double: the widest amount the column
    // holds comes back digit for digit. A fraction rounds half away from zero.
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    if (fraction.contains(u'.'))
        return std::nullopt;
    // Read with its sign: the smallest amount has no positive twin.
    bool ok = true;
    qint64 r = whole.isEmpty() ? 0 : (negative ? u'-' + whole : whole).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (!fraction.isEmpty() && fraction.at(0) >= u'5') {
        if (r == (negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max()))
            return std::nullopt;
        r += negative ? -1 : 1;
    }
    return r;
}

std::optional<card_refusal> card_rule_refusal(const declared_row& row,
                                              const QMap<QString, std::vector<declared_row>>& lines,
                                              bool cost_checks)
{
    if (std::optional<card_refusal> r = row_refusal(row, cost_checks))
        return r;
    return line_refusal(row, lines);
}

bool cost_checks_on(connection& conn, short co)
{
    declared_query q(conn, c("amval_setup"));
    q.select({c("tamam")}).equal(company, co).limit(1);
    const QVariant v = q.scalar();
    return !v.isValid() || v.isNull() || v.toLongLong() == 0;
}

QString next_label(connection& conn, short co)
{
    // Only a label that begins with a digit has a number; the labels are
    // read in their stored order through the index.
    declared_query q(conn, c("amval_sanad"));
    q.select({label}).equal(company, co).range(label, QStringLiteral("0"), QVariant()).before(label, QStringLiteral(":"));
    qint64 largest = 0;
    const routines::record_set labels = q.rows();
    for (const QVariantList& r : labels.rows())
        largest = std::max(largest, label_number(r.value(0).toString()));
    return proposed_label(largest);
}

QString card_delete_refusal(connection& conn, short co, const QString& loaded_label)
{
    declared_query q(conn, c("amval_sanad"));
    q.select({c("final")}).equal(company, co).equal(label, loaded_label.trimmed()).limit(1);
    return q.scalar().toString().trimmed() == QLatin1String("1")
               ? asset_texts::final_document + cr2 + asset_texts::remove_refused
               : QString();
}

std::shared_ptr<const store::register_decl> asset_card_register()
{
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = c("amval_sanad");
        d->key_columns = {label};
        d->lock = QStringLiteral("store:amval_sanad");
        // Every column the card shows; the stocktake and approval columns,
        // the second rate and the lasting flag keep what they hold.
        for (const char* col :
             {"part",         "label",        "pelak",         "barcode",      "serial",       "model",        "moein",
              "kharid_price", "tamam",        "date",          "ravash",       "mofid",        "zarib",        "moavan",
              "adareh",       "shoab",        "building",      "room",         "center",       "projeh",       "attach",
              "sale",         "kharid",       "sale_price",    "sale_money",   "sale_date",    "sale_sanad",   "sale_attach",
              "asghat",       "tolid",        "asghat_price",  "asghat_money", "asghat_date",  "asghat_sanad", "asghat_attach",
              "kharid_sanad", "kharid_date",  "rasead_sanad",  "rasead_date",  "account_sanad", "account_date", "car",
              "car_number",   "car_motor",    "car_shasi",     "car_country",  "car_rang",     "final",        "stock",
              "daftar",       "asset",        "asset_add",     "asset_first",  "mafgod",       "mafgod_date",  "amani",
              "amani_date",   "amani_person", "moein_asset",   "taf_asset",    "person",       "stock_date",   "tabag",
              "band",         "unit",         "label_name",    "asset_before"})
            d->owned << c(col);
        // The flag is the finalising dialogs'; the sums and the book value
        // follow the runs' rows too: none of them is a change of the card.
        d->uncompared = {c("final"), c("daftar"), c("asset"), c("asset_add")};
        for (const char* col : date_columns)
            d->untrimmed << c(col);
        store::child_decl placements =
            child(asset_lines::placements,
                  {c("date"), c("person"), c("stock"), c("center"), c("projeh"), c("moavan"), c("adareh"), c("shoab"),
                   c("building"), c("room"), c("attach"), c("radif")},
                  c("radif"));
        placements.order_by_position = true;
        placements.needed = {c("date")};
        store::child_decl attributes = child(asset_lines::attributes, {c("shakhas"), c("attach"), c("radif")}, c("radif"));
        attributes.order_by_position = true;
        attributes.needed = {c("shakhas"), c("attach")};
        store::child_decl values = child(asset_lines::values,
                                         {c("date"), c("add_asset"), c("asset"), c("attach"), c("projeh"), c("center"),
                                          c("stock"), c("moein"), c("ravash"), c("mofid"), c("zarib"), c("radif")},
                                         c("date"));
        // The runs' rows: never written by the card, nor compared.
        values.kept_if_set = {c("asset")};
        values.kept_uncompared = true;
        d->children = {placements, attributes, values};
        store::usage_decl usage;
        usage.domain = QStringLiteral("asset_label");
        usage.column = label;
        d->usage = usage;
        d->log_module = companies::module_log::amval;
        d->log_save = asset_texts::log_text;
        d->log_remove = asset_texts::log_text;
        d->hooks.prepare = prepare;
        d->value_text = date_refusal_text(asset_texts::refusal);
        d->hooks.check = [](store::register_store& rs, const declared_row* stored, declared_row& row,
                            const store::answers&) -> std::optional<save_outcome> {
            if (!rs.who().allowed(asset_rights::update))
                return save_outcome::refused(kit::finalise_texts::no_right);
            const QString typed = row.text(label).trimmed();
            if ((!stored || typed != stored->text(label).trimmed()) && label_taken(rs.conn(), rs.who().company, typed))
                return save_outcome::refused(asset_texts::duplicate + cr2 + asset_texts::correct_it, label);
            if (stored && stored->text(c("final")).trimmed() == QLatin1String("1"))
                return save_outcome::refused(asset_texts::refusal(asset_texts::final_document));
            if (std::optional<card_refusal> r = row_refusal(row, cost_checks_on(rs.conn(), rs.who().company)))
                return save_outcome::refused(r->message, r->focus);
            // The flag stays the finalising dialogs' own: "0" on a new card.
            row.set(c("final"), stored ? stored->value(c("final")) : QVariant(QStringLiteral("0")));
            for (const char* e : checked_empty)
                if (row.text(c(e)).trimmed().isEmpty())
                    row.set(c(e), qlonglong(0));
            return std::nullopt;
        };
        d->hooks.check_lines = [](store::register_store&, const declared_row*, const declared_row& row,
                                  const QMap<QString, std::vector<declared_row>>& lines) -> std::optional<save_outcome> {
            if (std::optional<card_refusal> r = line_refusal(row, lines))
                return save_outcome::refused(r->message, r->focus);
            return std::nullopt;
        };
        // A new label takes every row of the old one along (the runs' value
        // rows, production records, repairs and the history).
        d->hooks.rekeyed = [](store::register_store& rs, const QVariant& old_key, const declared_row& row) {
            store::rewrite_uses(rs.conn(), store::usage_registry::domain(QStringLiteral("asset_label")), rs.who().company,
                                old_key.toString().trimmed(), row.text(label).trimmed());
        };
        d->hooks.lines_written = [](store::register_store& rs, const declared_row& row,
                                    const QMap<QString, std::vector<declared_row>>& lines) {
            place_run_rows(rs, row, lines.value(shown_runs));
        };
        d->hooks.after = [](store::register_store& rs, const declared_row& row, bool removed) {
            if (removed) {
                remove_document_history(rs.conn(), rs.who().company, asset_history_kind,
                                        label_number(row.text(label)));
                // A card open again may have gone with rows a run booked
                // (its depreciation not 0): the sums of the depreciation
                // are read again without them.
                if (row.value(c("asset")).toLongLong() != 0)
                    store::read_sums_again(rs.conn(), booked_sums(), rs.who().company);
            } else {
                rewrite_value_rows(rs, row);
                recompute_sums(rs, row.text(label).trimmed());
            }
        };
        d->hooks.after_save = [](store::register_store& rs, const declared_row& row, const declared_row* before) {
            log_document_action(rs.who(), label_number(row.text(label)), asset_history_kind,
                                before ? history_action::save : history_action::insert);
        };
        d->hooks.before_remove = [](store::register_store& rs, const declared_row& stored) -> std::optional<save_outcome> {
            if (!rs.who().allowed(asset_rights::remove))
                return save_outcome::refused(kit::finalise_texts::no_right);
            if (const QString refused = card_delete_refusal(rs.conn(), rs.who().company, stored.text(label));
                !refused.isEmpty())
                return save_outcome::refused(refused);
            return std::nullopt;
        };
        return d;
    }();
    return declared;
}

} // namespace kavon::assets
