#include "assets/asset_carry.h"

#include "assets/asset_sums.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/other_year_write.h"
#include "database/schema.h"
#include "database/store/logged_write.h"
#include "database/store/period_run.h"
#include "database/store/stored_codes.h"
#include "database/year_store.h"

namespace kavon::assets {

namespace {

using namer = std::function<QString(const QString&)>;

const QString cards_table = QStringLiteral("amval_sanad");
// What a carry writes in the next year.
const QStringList carried_tables = {cards_table, QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
                                    QStringLiteral("amval_asset")};

// The cards a variant carries, and those its gate asks for, as conditions
// over the cards' columns (alias `c.`).
QString chosen_cards(carry_variant v)
{
    return v == carry_variant::unsold ? QStringLiteral("c.sale = 0") : QStringLiteral("c.sale = 0 AND c.asghat = 0");
}

QString gate(carry_variant v)
{
    switch (v) {
    case carry_variant::held: return QStringLiteral("c.sale = 0 AND c.asghat = 0");
    case carry_variant::unsold: return QStringLiteral("c.sale = 0");
    case carry_variant::added_value: return QStringLiteral("c.mafgod = 0 AND c.asghat = 0 AND c.sale = 0");
    }
    return {};
}

// A table's declared columns, as both years hold them once the next one is
// brought to the current layout.
QStringList columns_of(const QString& table)
{
    return schema::year().table(table).column_names({QStringLiteral("rowguid")});
}

// The first day of the next year: its added value opens the year on Y/01/01
// whatever month the settings name as the year's first.
QString carry_date(const QString& next_year) { return next_year + QStringLiteral("/01/01"); }

// The added value a card carries: the sum of its accounts' sums above 0.
QString carried_sum(const namer& name)
{
    return QStringLiteral("COALESCE((SELECT SUM(g.s) FROM (SELECT SUM(COALESCE(r.add_asset, 0)) AS s FROM %1 r "
                          "WHERE r.company = c.company AND r.label = c.label GROUP BY r.moein "
                          "HAVING SUM(COALESCE(r.add_asset, 0)) > 0) g), 0)")
        .arg(name(QStringLiteral("amval_asset")));
}

// A carry refused for codes the next year does not hold.
struct codes_refusal {
    QString notice;
};

struct carry_run {
    const store::login& who;
    carry_variant variant;
    QString date;
    connection& here;
    connection& there;
    const attached_source& attached;
    work_progress& progress;
    asset_carry_result& out;

    QVariant company() const { return int(who.company); }

    // The rows of `table` that belong to the chosen cards here, copied
    // there whole.
    qint64 copy_children(const QString& table)
    {
        const QStringList columns = columns_of(table);
        return copy_rows(here, there, attached, table, columns, {company(), company()}, [&](const namer& name) {
            return QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND label IN (SELECT c.label FROM %3 c "
                                  "WHERE c.company = ? AND %4)")
                .arg(columns.join(QStringLiteral(", ")), name(table), name(cards_table), chosen_cards(variant));
        });
    }

    // The locks of the code changes there of every code the carried rows
    // may name, before any row is written.
    void lock_codes()
    {
        std::set<QString> taken;
        for (const QString& table : carried_tables) {
            store::row_codes named(table, columns_of(table));
            named.leave_out(cards_table);
            named.lock_columns(there, taken);
        }
    }

    // Under those locks, once the rows are written: the codes they name
    // that the next year does not hold refuse the carry.
    void check_codes(const QString& next_year)
    {
        std::vector<store::written_code> missing;
        for (const QString& table : carried_tables) {
            std::vector<store::written_code> m = store::missing_in_rows(
                there, who.company, table, QStringLiteral("company = ?"), {company()}, cards_table);
            missing.insert(missing.end(), m.begin(), m.end());
        }
        if (!missing.empty())
            throw codes_refusal{asset_carry_texts::codes_head + next_year + asset_carry_texts::codes_tail
                                + QStringLiteral("\r\r") + store::named_codes(missing)};
    }

    void register_part()
    {
        progress.begin_step(asset_carry_texts::step_cards);
        for (const QString& table : carried_tables)
            there.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {company()});
        // The cards come there final as they are here: the finalise
        // dialogs' spans there are marked anew from them.
        store::forget_kept_spans(there, cards_table, who.company);
        // The rows there begin anew without depreciation: so do its sums.
        for (const store::kept_sums* sums : {&booked_sums(), &line_sums()})
            store::clear_sums(there, *sums, QStringLiteral("company = ?"), {company()});
        // The year's depreciation opens the next one, what was bought this
        // year was bought before it, and the added value is what the next
        // year's rows will hold: written so as the cards are copied.
        const QStringList columns = columns_of(cards_table);
        QStringList select;
        for (const QString& c : columns)
            select << (c == QLatin1String("asset_first") ? QStringLiteral("c.asset_first + c.asset")
                       : c == QLatin1String("asset")     ? QStringLiteral("0")
                       : c == QLatin1String("kharid")    ? QStringLiteral("CASE WHEN c.kharid = 1 THEN 0 ELSE c.kharid END")
                       : c == QLatin1String("asset_add") ? QString()
                                                         : QStringLiteral("c.") + c);
        out.cards = copy_rows(here, there, attached, cards_table, columns, {company()}, [&](const namer& name) {
            QStringList list = select;
            list[columns.indexOf(QStringLiteral("asset_add"))] = carried_sum(name);
            return QStringLiteral("SELECT %1 FROM %2 c WHERE c.company = ? AND %3")
                .arg(list.join(QStringLiteral(", ")), name(cards_table), chosen_cards(variant));
        });
        progress.check_stop();
        progress.begin_step(asset_carry_texts::step_places);
        copy_children(QStringLiteral("amval_situation"));
        progress.check_stop();
        progress.begin_step(asset_carry_texts::step_attributes);
        copy_children(QStringLiteral("amval_shakhas"));
        progress.check_stop();
    }

    // One row per card and account whose added value here sums above 0,
    // for the cards there that take it; the added value alone then sums
    // each card's rows there again.
    void added_value_part()
    {
        progress.begin_step(asset_carry_texts::step_values);
        if (variant != carry_variant::added_value) {
            // Every card carried takes its own sums: streamed straight there
            // beside the cards, in the order of their labels.
            out.values = copy_rows(
                here, there, attached, QStringLiteral("amval_asset"),
                {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("moein"), QStringLiteral("add_asset"),
                 QStringLiteral("date"), QStringLiteral("attach")},
                {company(), date, asset_carry_texts::value_attach, company(), company()}, [&](const namer& name) {
                    return QStringLiteral("SELECT CAST(? AS INTEGER), label, moein, SUM(COALESCE(add_asset, 0)), "
                                          "CAST(? AS VARCHAR), CAST(? AS VARCHAR) FROM %1 WHERE company = ? AND "
                                          "label IN (SELECT c.label FROM %2 c WHERE c.company = ? AND %3) GROUP BY label, "
                                          "moein HAVING SUM(COALESCE(add_asset, 0)) > 0")
                        .arg(name(QStringLiteral("amval_asset")), name(cards_table), chosen_cards(variant));
                });
            progress.check_stop();
            return;
        }
        const table_def& values = schema::year().table(QStringLiteral("amval_asset"));
        const QString work = QStringLiteral("carried_values");
        there.exec(QStringLiteral("DROP TABLE IF EXISTS ") + work);
        there.exec(there.sql().create_temp_table_sql(
            work, {*values.column(QStringLiteral("label")), *values.column(QStringLiteral("moein")),
                   *values.column(QStringLiteral("add_asset"))}));
        const QStringList sums{QStringLiteral("label"), QStringLiteral("moein"), QStringLiteral("add_asset")};
        copy_rows(here, there, attached, work, sums, {company()}, [&](const namer& name) {
            return QStringLiteral("SELECT label, moein, SUM(COALESCE(add_asset, 0)) FROM %1 WHERE company = ? "
                                  "GROUP BY label, moein HAVING SUM(COALESCE(add_asset, 0)) > 0")
                .arg(name(QStringLiteral("amval_asset")));
        });
        progress.check_stop();
        // The cards there unsold and unscrapped take it.
        const QString takers = QStringLiteral(" AND c.sale = 0 AND c.asghat = 0");
        out.values = there
                         .exec(QStringLiteral("INSERT INTO amval_asset (company, label, moein, add_asset, date, attach) "
                                              "SELECT ?, v.label, v.moein, v.add_asset, ?, ? FROM %1 v WHERE v.label IN "
                                              "(SELECT c.label FROM amval_sanad c WHERE c.company = ?%2)")
                                   .arg(work, takers),
                               {company(), date, asset_carry_texts::value_attach, company()})
                         .numRowsAffected();
        there.exec(QStringLiteral("DROP TABLE ") + work);
        progress.check_stop();
        there.exec(QStringLiteral("UPDATE amval_sanad SET asset_add = COALESCE((SELECT SUM(r.add_asset) FROM amval_asset r "
                                  "WHERE r.company = amval_sanad.company AND r.label = amval_sanad.label), 0) "
                                  "WHERE company = ?"),
                   {company()});
    }
};

asset_carry_result refused(const QString& notice)
{
    asset_carry_result r;
    r.notice = notice;
    return r;
}

} // namespace

QString carry_question(carry_variant variant)
{
    return (variant == carry_variant::added_value ? asset_carry_texts::twice_warning : asset_carry_texts::replace_warning)
         + QStringLiteral("\r\r") + asset_carry_texts::sure;
}

asset_carry_result carry_assets(const store::login& who, carry_variant variant, const QString& next_year,
                                work_progress& progress)
{
    connection& here = who.db();
    if (!year_store::other_year_exists(here, next_year))
        return refused(asset_carry_texts::year_head + next_year + asset_carry_texts::year_tail);
    if (!here.scalar(QStringLiteral("SELECT 1 FROM amval_sanad c WHERE c.company = ? AND %1 LIMIT 1").arg(gate(variant)),
                     {int(who.company)})
             .isValid())
        return refused(asset_carry_texts::none);
    const QString date = carry_date(next_year);
    other_year_writer next(here, next_year);
    // A stop cuts the long statement running there.
    progress.cancel_with(next.conn().canceller());
    asset_carry_result out;
    const store::write_log log{asset_carry_texts::log_amal,
                               variant == carry_variant::added_value ? asset_carry_texts::log_added_value
                                                                     : asset_carry_texts::log_register,
                               companies::module_log::amval};
    const auto copy = [&](connection& source, const attached_source& attached) {
        next.write([&](connection& there) {
            carry_run run{who, variant, date, source, there, attached, progress, out};
            // The register's variants write the company's rows there anew,
            // codes and all; the added value alone names no code.
            const bool register_carried = variant != carry_variant::added_value;
            if (register_carried) {
                run.lock_codes();
                run.register_part();
            }
            run.added_value_part();
            if (register_carried)
                run.check_codes(next_year);
            // The last point a stop is heard: the next year's part is kept
            // next.
            progress.check_stop();
        });
    };
    // The next year's part is kept there; then the log row here.
    try {
    return store::logged_after<asset_carry_result>(
        who,
        [&] {
            // The cards here stay as they are read until the next year's
            // part is kept: where the next year reads this one attached, its
            // write holds this year's write lock too; else a read here under
            // the cards' lock spans it.
            const attached_source attached(next.conn(), here);
            try {
                if (attached.attached())
                    copy(here, attached);
                else
                    store::under_lock(here, store::table_lock(cards_table),
                                      [&](connection& source) { copy(source, attached); });
            } catch (const db_error&) {
                // A statement cut by a stop fails too: that is the stop.
                progress.check_stop();
                throw;
            }
            refresh_stale_statistics(next.conn(), carried_tables);
            out.done = true;
            out.notice = asset_carry_texts::carried;
            return out;
        },
        log);
    } catch (const codes_refusal& r) {
        return refused(r.notice);
    }
}

} // namespace kavon::assets
