#include "secretariat/admin/receipt_list.h"

#include <QHash>
#include <algorithm>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/empty_date.h"
#include "kit/search/search_panel.h"

namespace kavon::secretariat {

using letters::letter_kind;

QStringList receipt_list_decl::fields() const
{
    QStringList out;
    for (const receipt_column& c : columns)
        out << c.field;
    return out;
}

namespace {

// The lists below are written from the left edge, the register row last;
// a grid's columns stand from the right edge.
void from_the_right(std::vector<receipt_column>& columns)
{
    std::reverse(columns.begin(), columns.end());
}

} // namespace

const receipt_list_decl& incoming_receipts()
{
    static const receipt_list_decl decl = [] {
        receipt_list_decl d;
        d.form_name = QStringLiteral("kavon_auto_rasead_in");
        d.caption = QStringLiteral("گزارش ليست رسيد نامه هاي وارده & اتوماسيون اداري");
        d.kind = letter_kind::incoming;
        d.columns = {{QStringLiteral("vahead_gir"), {}, QStringLiteral("واحد گيرنده"), 3175},
                     {QStringLiteral("name_gir"), {}, QStringLiteral("گيرنده"), 3175},
                     {QStringLiteral("vahead_faras"), {}, QStringLiteral("واحد فرستنده"), 3200, true},
                     {QStringLiteral("faras_name"), {}, QStringLiteral("فرستنده"), 3201},
                     {QStringLiteral("peavast"), {}, QStringLiteral("پيوست"), 3175},
                     {QStringLiteral("nameh_date"), {}, QStringLiteral("تاريخ نامه"), 1773},
                     {QStringLiteral("nameh_num"), {}, QStringLiteral("شماره نامه"), 2302},
                     {QStringLiteral("daftar_num"), {}, QStringLiteral("رديف دفتر"), 1296}};
        from_the_right(d.columns);
        d.register_form = QStringLiteral("kavon_auto_nameh_in");
        d.register_right = QStringLiteral("menu_kavon_nameh_in");
        d.print_form = QStringLiteral("kavon_auto_rasead_in_rep");
        d.title_key = QStringLiteral("kavon_auto_rasead_in");
        return d;
    }();
    return decl;
}

const receipt_list_decl& outgoing_receipts()
{
    static const receipt_list_decl decl = [] {
        receipt_list_decl d;
        d.form_name = QStringLiteral("kavon_auto_rasead_out");
        d.caption = QStringLiteral("گزارش ليست رسيد نامه هاي صادره & اتوماسيون اداري");
        d.kind = letter_kind::outgoing;
        d.columns = {{QStringLiteral("address"), QStringLiteral("gir_address"), QStringLiteral("آدرس"), 5477},
                     {QStringLiteral("gir_name"), {}, QStringLiteral("گيرنده"), 3519},
                     {QStringLiteral("peavast"), {}, QStringLiteral("پيوست"), 3519},
                     {QStringLiteral("nameh_date"), {}, QStringLiteral("تاريخ نامه"), 1773},
                     {QStringLiteral("nameh_num"), {}, QStringLiteral("شماره نامه"), 2619},
                     {QStringLiteral("daftar_num"), {}, QStringLiteral("رديف"), 1138}};
        from_the_right(d.columns);
        d.register_form = QStringLiteral("kavon_auto_nameh_out");
        d.register_right = QStringLiteral("menu_kavon_nameh_out");
        d.print_form = QStringLiteral("kavon_auto_RASEAD_OUT_REP");
        d.title_key = QStringLiteral("kavon_auto_rasead_out");
        return d;
    }();
    return decl;
}

const std::vector<const receipt_list_decl*>& receipt_lists()
{
    static const std::vector<const receipt_list_decl*> all{&incoming_receipts(), &outgoing_receipts()};
    return all;
}

namespace {

// The letters nearest an end of the kind's register that are looked at for
// a bound before the whole kind is.
constexpr int near_letters = 256;

} // namespace

namespace {

// The bounds over the kind's finalised letters; `defer_far`: where only a
// pass over the kind would find the greatest ones and the list starts at
// the least date, leave the greatest ones to `far`.
receipt_opening bounds_of(const letters::letter_store& letters, bool defer_far)
{
    receipt_opening opening;
    receipt_bounds& out = opening.bounds;
    out = receipt_bounds{empty_date_text, empty_date_text, {}, {}};
    const store::login& who = letters.who();
    // The final flag is no index key (finalising rewrites the rows in place
    // and no index), so each bound is first looked for among the kind's
    // nearest letters at its end of the number or date index, which answer
    // when one of them is final (the usual case: a whole period is made
    // final); where one does not, the kind's letters are passed over once
    // for the four bounds.
    const QVariantList kind{who.company, letters.codes().code};
    // Each window is ordered by the kind, then its column, which only the
    // kind's index of the column gives (the kind bound as a range of one
    // value, so that the order keeps it): the engine walks that index
    // rather than the column's own through every other kind.
    const auto near = [](const char* bound, const char* of, const char* order) {
        return QStringLiteral("(SELECT %1(CASE WHEN w.final = 1 THEN w.v END) FROM (SELECT %2 AS v, final FROM kavon_sanad "
                              "WHERE company = ? AND no_sanad >= ? AND no_sanad <= ? ORDER BY no_sanad %3, %2 %3 LIMIT %4) w)")
            .arg(QLatin1String(bound), QLatin1String(of), QLatin1String(order))
            .arg(near_letters);
    };
    const QString ends = QStringLiteral("SELECT %1, %2, %3, %4, (SELECT COUNT(*) FROM (SELECT 1 FROM kavon_sanad WHERE "
                                        "company = ? AND no_sanad = ? LIMIT %5) k)")
                             .arg(near("MIN", "daftar_num", "ASC"), near("MAX", "daftar_num", "DESC"),
                                  near("MIN", "daftar_date", "ASC"), near("MAX", "daftar_date", "DESC"))
                             .arg(near_letters + 1);
    const QVariantList window{who.company, letters.codes().code, letters.codes().code};
    std::vector<QVariantList> found = who.db().rows(ends, window + window + window + window + kind);
    if (found.empty() || found.front().size() < 5)
        return opening;
    const auto known = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
    const QVariantList& first = found.front();
    const bool answered = known(first.at(0)) && known(first.at(1)) && known(first.at(2)) && known(first.at(3));
    const int rule = letters.settings().check_date_report;
    // One pass over the kind's finalised letters, for the bounds `figures`.
    const auto pass = [&](const QString& figures) {
        return QStringLiteral("SELECT %1 FROM (SELECT daftar_num AS v, daftar_date AS d FROM kavon_sanad "
                              "WHERE company = ? AND no_sanad = ? AND final = 1%2) w")
            .arg(figures, who.db().sql().kept_apart_sql());
    };
    if (!answered) {
        // The nearest letters held the whole kind: none of it is final.
        if (first.at(4).toInt() <= near_letters)
            return opening;
        if (defer_far && rule == 1 && known(first.at(0)) && known(first.at(2))) {
            out.from_row = QString::number(first.at(0).toLongLong());
            out.from_date = first.at(2).toString();
            out.first_date = out.from_date;
            out.far_pending = true;
            opening.far = store::value_statement{pass(QStringLiteral("MAX(v), MAX(d)")), kind, true};
            return opening;
        }
        found = who.db().rows(pass(QStringLiteral("MIN(v), MAX(v), MIN(d), MAX(d)")), kind);
        if (found.empty() || found.front().size() < 4 || !known(found.front().at(0)))
            return opening;
    }
    const QVariantList& r = found.front();
    out.from_row = QString::number(r.at(0).toLongLong());
    out.to_row = QString::number(r.at(1).toLongLong());
    out.from_date = rule == 1 ? r.at(2).toString() : r.at(3).toString();
    out.to_date = r.at(3).toString();
    out.first_date = r.at(2).toString();
    return opening;
}

} // namespace

receipt_bounds receipt_defaults(const letters::letter_store& letters)
{
    return bounds_of(letters, false).bounds;
}

receipt_opening receipt_opening_bounds(const letters::letter_store& letters)
{
    return bounds_of(letters, true);
}

void take_far_bounds(receipt_bounds& bounds, const QVariantList& row)
{
    bounds.far_pending = false;
    const auto known = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
    // The letters were un-finalised meanwhile: the least bounds stand alone.
    if (row.size() < 2 || !known(row.at(0)) || !known(row.at(1)))
        return;
    bounds.to_row = QString::number(row.at(0).toLongLong());
    bounds.to_date = row.at(1).toString();
}

bool receipt_dates_hold(const receipt_bounds& opened, const QString& from_date, const QString& to_date)
{
    const auto blank = [](const QString& date) { return is_blank_date(date); };
    // The greatest date not read yet: only a blank last date holds it.
    if (opened.far_pending)
        return !blank(opened.first_date) && (blank(from_date) || from_date <= opened.first_date) && blank(to_date);
    if (blank(opened.first_date) || blank(opened.to_date))
        return blank(from_date) && blank(to_date);
    return (blank(from_date) || from_date <= opened.first_date) && (blank(to_date) || to_date >= opened.to_date);
}

letters::letter_search receipt_search(const QString& from_date, const QString& to_date, qint64 from_row, qint64 to_row,
                                      bool along_register)
{
    using kind = kit::search_condition::kind;
    const auto date = [](const QString& text) {
        return is_blank_date(text) ? QVariant() : QVariant(text);
    };
    letters::letter_search out;
    out.conditions.push_back({kind::equal, QStringLiteral("final"), 1});
    out.conditions.push_back({kind::range, QStringLiteral("daftar_date"), date(from_date), date(to_date)});
    out.conditions.push_back({kind::range, QStringLiteral("daftar_num"), from_row, to_row});
    // The final flag is no index key: where the dates keep most letters,
    // the first page is found walking the kind's register from its first
    // bound and stops after its rows; narrower dates are looked up through
    // their index and their letters put in order.
    out.along_register = along_register;
    return out;
}

std::vector<QVariantList> receipt_rows(const letters::letter_store& letters, const receipt_list_decl& decl,
                                       const std::vector<qint64>& numbers)
{
    QStringList sources;
    for (const receipt_column& c : decl.columns)
        sources << (c.source.isEmpty() ? c.field : c.source);
    return letters.letter_rows_in_order(numbers, sources);
}

} // namespace kavon::secretariat
