#include "contracts/contract_carry.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <set>

#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/db_error.h"
#include "database/dialect_extra_maintenance.h"
#include "database/next_number.h"
#include "database/other_year_write.h"
#include "database/schema.h"
#include "database/store/logged_write.h"
#include "database/store/period_run.h"
#include "database/store/stored_codes.h"
#include "database/store/typed_value.h"
#include "database/year_store.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::contracts {

namespace {

const QString contract_table = QStringLiteral("gharar_sanad");
const QString serial = QStringLiteral("serial");
// The source of a step's refusal for codes the next year does not hold.
const QString codes_source = QStringLiteral("contract carry codes");
constexpr size_t batch = 20;   // rows of one table an insert

// One table of the carried set: the rows of a contract are those of its
// company and serial (in `key`), and of one of `kinds` in `kind_column`
// when it names one.
struct carried_table {
    QString table;
    QString key;
    QString kind_column;
    QList<int> kinds;
};

const std::vector<carried_table>& carried_set()
{
    static const std::vector<carried_table> set{
        {contract_table, serial, {}, {}},
        {QStringLiteral("gharar_sanad_part"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_money"), serial, {}, {}},
        {QStringLiteral("pictures"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {28, 29, 30}},
        {QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {15}},
        {QStringLiteral("gharar_sanad_aghsat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_lavazam"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_mot"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_sharakat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_write"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_zamanat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_pardakhat"), serial, {}, {}},
    };
    return set;
}

QStringList carried_table_names()
{
    QStringList names;
    for (const carried_table& t : carried_set())
        names << t.table;
    return names;
}

// The statements of one carried table: its declared columns, named the
// same in both years (the next one is brought to the current layout).
struct table_copy {
    const carried_table* of = nullptr;
    QStringList columns;
    int key_at = -1;
    QString select;   // the rows of several contracts: their serials' marks follow, then ")"
    QString insert;   // up to `batch` rows a statement: the rows' marks follow "VALUES "
    QString marks;    // one row's "(?, ?, ...)"
    bool binary = false;   // holds files or pages: written as bytes
};

// The condition on the table's kinds (" AND <alias><kind column> IN (...)"),
// empty where it names none.
QString of_kinds(const carried_table& t, const QString& alias)
{
    if (t.kind_column.isEmpty())
        return {};
    QStringList kinds;
    for (int k : t.kinds)
        kinds << QString::number(k);
    return QStringLiteral(" AND %1%2 IN (%3)").arg(alias, t.kind_column, kinds.join(u','));
}

QString marks_of(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Finds the contracts of the situation among `numbers`: each one's serial,
// for each carried table after the contract's own how many rows it has
// there (a table none of a step's contracts has rows in is not read), then
// its own row.
QString probe_sql(const std::vector<table_copy>& tables, qsizetype numbers)
{
    QString sql = QStringLiteral("SELECT g.serial");
    for (size_t i = 1; i < tables.size(); ++i) {
        const carried_table& t = *tables[i].of;
        const QString where = QStringLiteral("x.company = g.company AND x.%1 = g.serial").arg(t.key) + of_kinds(t, QStringLiteral("x."));
        sql += QStringLiteral(", (SELECT COUNT(*) FROM %1 x WHERE %2)").arg(schema::year().table(t.table).name, where);
    }
    for (const QString& column : tables.front().columns)
        sql += QStringLiteral(", g.") + column;
    return sql + QStringLiteral(" FROM gharar_sanad g WHERE g.company = ? AND g.situation = ? AND g.number IN (%1)")
                     .arg(marks_of(numbers));
}

std::vector<table_copy> copies()
{
    std::vector<table_copy> out;
    for (const carried_table& t : carried_set()) {
        const table_def& def = schema::year().table(t.table);
        table_copy c;
        c.of = &t;
        for (const column_def& col : def.columns)
            if (col.name.compare(QLatin1String("ROWGUID"), Qt::CaseInsensitive) != 0)
                c.columns << col.name;
        c.key_at = int(c.columns.indexOf(def.column(t.key)->name));
        for (const column_def& col : def.columns)
            c.binary = c.binary || col.type.kind == column_type::base::image;
        const QString where = QStringLiteral("company = ?") + of_kinds(t, QString()) + QStringLiteral(" AND %1 IN (").arg(t.key);
        c.select = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.columns.join(QStringLiteral(", ")), def.name, where);
        c.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(def.name, c.columns.join(QStringLiteral(", ")));
        c.marks = u'(' + marks_of(c.columns.size()) + u')';
        out.push_back(std::move(c));
    }
    return out;
}

store::write_log log_row(const QString& amal, const QString& text)
{
    return {amal, text, companies::module_log::gharar};
}

} // namespace

QString contract_carry_texts::no_year(const QString& year) { return year_head + year + year_tail; }

const store::settings_decl& contract_setup_page_row()
{
    static const store::settings_decl decl = [] {
        store::settings_decl d;
        d.table = QStringLiteral("gharar_setup");
        d.columns = {QStringLiteral("company"), QStringLiteral("control_date")};
        d.owned = {QStringLiteral("control_date")};
        d.log.module = companies::module_log::gharar;
        d.log.table = QStringLiteral("gharar_carbar_control");
        d.log.text = contract_carry_texts::settings_log_text;
        return d;
    }();
    return decl;
}

namespace {

// What became of a contract of a step.
enum class fate { gone, skipped, carried };

struct carry_run {
    const store::login& who;
    QString situation;
    other_year_writer& next;
    const std::vector<table_copy>& tables;
    const std::function<void(const QString&)>& each;
};

// Writes `rows` (each with the contract serial here at `key_at`) of one
// table there under the serials they take, `batch` rows a statement.
void insert_rows(connection& there, const table_copy& t, std::vector<QVariantList>& rows,
                 const QHash<qint64, qint64>& serial_there)
{
    for (size_t at = 0; at < rows.size(); at += batch) {
        QVariantList values;
        QStringList marks;
        for (size_t k = at; k < std::min(rows.size(), at + batch); ++k) {
            rows[k][t.key_at] = serial_there.value(rows[k].at(t.key_at).toLongLong());
            values += rows[k];
            marks << t.marks;
        }
        const QString sql = t.insert + marks.join(QStringLiteral(", "));
        if (t.binary)
            there.exec_binary(sql, values);
        else
            there.exec(sql, values);
    }
}

// One step: the contracts of `numbers` (in their order) read here under
// the contract lock, so a save, a delete (which moves the later serials
// down) or a finalising at another station is seen whole or not at all,
// each found again by its number; then written there in one transaction.
std::vector<fate> carry_step(const carry_run& run, const QStringList& numbers)
{
    connection& here = run.who.db();
    const number_scope company{{QStringLiteral("company"), run.who.company}};
    const std::vector<table_copy>& tables = run.tables;
    std::vector<fate> fates(size_t(numbers.size()), fate::gone);
    store::under_scopes(here, {{contract_table, serial, company}}, [&](connection&) {
        QVariantList params{run.who.company, run.situation};
        for (const QString& n : numbers)
            params << n;
        // Each contract found, by its number: the probe's row.
        const int number_at =
            int(tables.size())
            + int(tables.front().columns.indexOf(schema::year().table(contract_table).column(QStringLiteral("number"))->name));
        QHash<QString, QVariantList> found;
        for (QVariantList& r : here.rows(probe_sql(tables, numbers.size()), params))
            found.insert(r.at(number_at).toString(), std::move(r));
        if (found.isEmpty())
            return;
        run.next.write_numbered(contract_table, serial, company, [&](connection& there, qint64 next) {
            // The locks of the code changes there of every code the rows may
            // name, before any is written.
            std::set<QString> taken;
            for (const table_copy& t : tables)
                if (t.of->kind_column.isEmpty())
                    store::row_codes(t.of->table, t.columns).lock_columns(there, taken);
            QVariantList asked{run.who.company};
            for (const QString& n : found.keys())
                asked << n;
            QSet<QString> there_already;
            for (const QVariantList& r : there.rows(QStringLiteral("SELECT number FROM gharar_sanad WHERE company = ? "
                                                                   "AND number IN (%1)")
                                                        .arg(marks_of(found.size())),
                                                    asked))
                there_already.insert(r.at(0).toString());
            // The carried ones in their order, numbered on from `next`.
            std::vector<const QVariantList*> carried;
            QHash<qint64, qint64> serial_there;
            for (qsizetype i = 0; i < numbers.size(); ++i) {
                const auto it = found.constFind(numbers.at(i));
                if (it == found.constEnd())
                    continue;
                if (there_already.contains(numbers.at(i))) {
                    fates[size_t(i)] = fate::skipped;
                    continue;
                }
                fates[size_t(i)] = fate::carried;
                serial_there.insert(it->at(0).toLongLong(), next + qint64(carried.size()));
                carried.push_back(&*it);
            }
            if (carried.empty())
                return;
            std::vector<QVariantList> heads;
            for (const QVariantList* c : carried)
                heads.push_back(c->mid(qsizetype(tables.size())));
            insert_rows(there, tables.front(), heads, serial_there);
            // The contracts come there final as they are here: the finalise
            // dialog's spans there are marked anew from them.
            store::forget_kept_spans(there, contract_table, run.who.company);
            for (size_t i = 1; i < tables.size(); ++i) {
                const table_copy& t = tables[i];
                // The contracts with rows here, read a few together: all of
                // them at once, or, for pages and files, as many as make a
                // statement's rows (a contract with more alone).
                std::vector<std::vector<qint64>> reads(1);
                int rows_read = 0;
                for (const QVariantList* c : carried) {
                    const int count = c->at(int(i)).toInt();
                    if (count == 0)
                        continue;
                    if (t.binary && !reads.back().empty() && rows_read + count > int(batch)) {
                        reads.emplace_back();
                        rows_read = 0;
                    }
                    reads.back().push_back(c->at(0).toLongLong());
                    rows_read += count;
                }
                for (const std::vector<qint64>& serials : reads) {
                    if (serials.empty())
                        continue;
                    QVariantList keys{run.who.company};
                    for (qint64 k : serials)
                        keys << k;
                    std::vector<QVariantList> rows =
                        here.rows(t.select + marks_of(qsizetype(serials.size())) + u')', keys);
                    // In the contracts' order, as each was carried alone.
                    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& x, const QVariantList& y) {
                        return serial_there.value(x.at(t.key_at).toLongLong()) < serial_there.value(y.at(t.key_at).toLongLong());
                    });
                    insert_rows(there, t, rows, serial_there);
                }
            }
            // Under those locks: a code of another register the rows name
            // that the next year does not hold stops the step.
            QVariantList carried_keys{run.who.company};
            for (const qint64 k : serial_there)
                carried_keys << k;
            std::vector<store::written_code> missing;
            for (const table_copy& t : tables) {
                // A page's or a file's owner column holds the contract's
                // own key, no code of another register.
                if (!t.of->kind_column.isEmpty())
                    continue;
                const QString where = QStringLiteral("company = ?") + of_kinds(*t.of, QString())
                                    + QStringLiteral(" AND %1 IN (%2)").arg(t.of->key, marks_of(carried_keys.size() - 1));
                std::vector<store::written_code> m =
                    store::missing_in_rows(there, run.who.company, t.of->table, where, carried_keys);
                missing.insert(missing.end(), m.begin(), m.end());
            }
            if (!missing.empty())
                throw db_error(refused_value_error, codes_source, store::named_codes(missing));
            if (run.each)
                for (size_t i = 0; i < fates.size(); ++i)
                    if (fates[i] == fate::carried)
                        run.each(numbers.at(qsizetype(i)));
        });
    });
    return fates;
}

QString count_line(const QString& label, int count) { return label + u' ' + QString::number(count); }

// The carry itself, chunk by chunk, with its notice.
carry_result carry_all(const store::login& who, const QString& situation, const QString& next_year,
                       const std::function<void(const QString& number)>& each, int chunk, work_progress& progress)
{
    carry_result r;
    const QString wanted = situation.trimmed();
    connection& here = who.db();
    const auto refuse = [&r](carry_outcome why, const QString& notice) {
        r.outcome = why;
        r.refused = true;
        r.notice = notice;
        return r;
    };
    if (wanted.isEmpty())
        return refuse(carry_outcome::no_situation, contract_carry_texts::no_situation);
    if (!year_store::other_year_exists(here, next_year))
        return refuse(carry_outcome::no_year, contract_carry_texts::no_year(next_year));
    chunk = std::max(1, chunk);
    const QString first_sql = QStringLiteral("SELECT serial, number FROM gharar_sanad WHERE company = ? AND situation = ? "
                                             "AND serial > ? ORDER BY serial LIMIT %1")
                                  .arg(chunk);
    std::vector<QVariantList> page = here.rows(first_sql, {who.company, wanted, 0});
    if (page.empty())
        return refuse(carry_outcome::none_of_situation,
                      contract_carry_texts::none_head + wanted + contract_carry_texts::none_tail);
    const std::vector<table_copy> tables = copies();
    try {
        other_year_writer next(here, next_year);
        const carry_run run{who, wanted, next, tables, each};
        const auto tell = [&r](const QString& number, fate f) {
            if (f == fate::skipped) {
                r.skipped << number.trimmed();
            } else if (f == fate::carried) {
                ++r.carried;
                r.last_carried = number.trimmed();
            }
        };
        const auto stop = [&r](const db_error& e) {
            r.stopped = true;
            r.failure = e.source() + QStringLiteral(": ") + e.description();
            if (e.number() == refused_value_error && e.source() == codes_source)
                r.missing_codes = e.description();
        };
        progress.begin_step(contract_carry_texts::carried_count);
        bool halted = false;
        while (!page.empty() && !r.stopped) {
            progress.set_done(r.carried + r.skipped.size());
            if ((halted = progress.stop_asked()))
                break;
            QStringList numbers;
            for (const QVariantList& contract : page)
                numbers << contract.at(1).toString();
            try {
                const std::vector<fate> fates = carry_step(run, numbers);
                for (qsizetype i = 0; i < numbers.size(); ++i)
                    tell(numbers.at(i), fates[size_t(i)]);
            } catch (const db_error& e) {
                // A step cut by a stop rolled back whole: the run halts.
                if ((halted = progress.stop_asked()))
                    break;
                // Again a contract at a time: those before the failing one
                // are carried, the run stops at it.
                if (numbers.size() == 1)
                    stop(e);
                for (qsizetype i = 0; i < numbers.size() && !r.stopped; ++i) {
                    try {
                        tell(numbers.at(i), carry_step(run, {numbers.at(i)}).front());
                    } catch (const db_error& again) {
                        stop(again);
                    }
                }
            }
            if (!r.stopped)
                page = here.rows(first_sql, {who.company, wanted, page.back().at(0)});
        }
        if (r.carried > 0)
            refresh_stale_statistics(next.conn(), carried_table_names());
        if (halted) {
            r.outcome = carry_outcome::halted;
            r.notice = contract_carry_texts::halted;
        }
    } catch (const db_error& e) {
        // The next year could not be opened or brought to the layout.
        r.stopped = true;
        r.outcome = carry_outcome::stopped;
        r.failure = QStringLiteral("opening: ") + e.source() + QStringLiteral(": ") + e.description();
    }
    const QString counts = QStringLiteral("\r\r") + count_line(contract_carry_texts::carried_count, r.carried) + u'\r'
                         + count_line(contract_carry_texts::skipped_count, int(r.skipped.size()));
    if (r.outcome == carry_outcome::halted && !r.stopped) {
        r.notice += counts;
    } else if (r.stopped) {
        r.outcome = carry_outcome::stopped;
        r.notice = contract_carry_texts::stopped + QStringLiteral("\r\r")
                 + (r.missing_codes.isEmpty() ? QString()
                                               : contract_carry_texts::codes_head + next_year
                                                     + contract_carry_texts::codes_tail + QStringLiteral("\r\r")
                                                     + r.missing_codes + QStringLiteral("\r\r"))
                 + (r.last_carried.isEmpty() ? contract_carry_texts::none_carried
                                              : contract_carry_texts::last_carried + r.last_carried);
    } else if (r.carried == 0) {
        r.outcome = carry_outcome::nothing_carried;
        r.notice = contract_carry_texts::none_carried + counts;
    } else {
        r.outcome = carry_outcome::carried;
        // Everything carried: the notice alone; some in the next year
        // already: how many of each.
        r.notice = contract_carry_texts::carried + (r.skipped.isEmpty() ? QString() : counts);
    }
    return r;
}

} // namespace

carry_result carry_contracts(const store::login& who, const QString& situation, const QString& next_year,
                             const std::function<void(const QString& number)>& each, int chunk,
                             work_progress& progress)
{
    // A run that carried a contract is logged here, whatever stopped it.
    return store::logged_after<carry_result>(
        who, [&] { return carry_all(who, situation, next_year, each, chunk, progress); },
        [](const carry_result& r) {
            return r.carried > 0 ? std::optional<store::write_log>(
                                       log_row(contract_carry_texts::log_amal, contract_carry_texts::log_text))
                                 : std::nullopt;
        });
}

wipe_result wipe_next_year(const store::login& who, const QString& next_year)
{
    connection& here = who.db();
    if (!year_store::other_year_exists(here, next_year))
        return {false, contract_carry_texts::no_year(next_year)};
    const std::vector<numbered_rows> sets =
        documents::document_kinds::registry().dependent_rows(contract_kind(), who.company);
    const auto wipe = [&] {
        write_other_year(here, next_year, [&](connection& there) {
            lock_number_scope(there, contract_table, serial, {{QStringLiteral("company"), who.company}});
            // One delete per table, of every set it holds (the pages of the
            // three series at once): the rows left are set aside once.
            struct table_rows {
                QStringList either;
                QVariantList params;
                bool every = false;
            };
            std::vector<std::pair<QString, table_rows>> tables;
            for (const numbered_rows& set : sets) {
                auto at = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == set.table; });
                if (at == tables.end())
                    at = tables.insert(tables.end(), {set.table, table_rows{}});
                QStringList where;
                for (const auto& [column, value] : set.filter) {
                    where << column + QStringLiteral(" = ?");
                    at->second.params << value;
                }
                at->second.every = at->second.every || where.isEmpty();
                at->second.either << u'(' + where.join(QStringLiteral(" AND ")) + u')';
            }
            for (const auto& [table, rows] : tables)
                there.sql().delete_rows(there, table, rows.every ? QString() : rows.either.join(QStringLiteral(" OR ")),
                                        rows.every ? QVariantList{} : rows.params);
        });
        return wipe_result{true, contract_carry_texts::wiped};
    };
    return store::logged_after<wipe_result>(who, wipe,
                                            log_row(contract_carry_texts::wipe_amal, contract_carry_texts::wipe_log_text));
}

} // namespace kavon::contracts
