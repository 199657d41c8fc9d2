#include "kit/finalise/period_finalise.h"

#include <map>
#include <optional>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/period_run.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"

namespace kavon::kit {

namespace {

const QString not_a_code = QStringLiteral(" كد وارد شده صحيح نيست ");

bool is_whole_number(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

finalise_member unfinalise_member_of(const finalise_member& finalise, const QString& form_name,
                                     const QString& caption)
{
    finalise_member m = finalise;
    m.form_name = form_name;
    m.caption = caption;
    m.help_caption.clear();
    m.help_key.clear();
    return m;
}

period_finalise::period_finalise(const finalise_member& member, const store::login& who, period_action action)
    : member_(member), who_(who), action_(action)
{
}

QString period_finalise::empty_value() const
{
    return member_.range == finalise_range_kind::date ? empty_date_text : QString();
}

QVariant period_finalise::bound(const QString& value) const
{
    if (member_.range == finalise_range_kind::code)
        return value.trimmed().toLongLong();
    if (member_.range == finalise_range_kind::text)
        return value.trimmed();
    return value;
}

finalise_range period_finalise::proposal() const
{
    const table_def& table = schema::year().table(member_.table);
    QStringList where;
    QVariantList params;
    const auto add = [&](const QString& name, const QVariant& value) {
        const column_def* c = table.column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("period_finalise"),
                           QStringLiteral("no declared column %1.%2").arg(table.name, name));
        where << c->name + QStringLiteral(" = ?");
        params << value;
    };
    if (!member_.company_column.isEmpty())
        add(member_.company_column, who_.company);
    for (const auto& [column, value] : member_.kind)
        add(column, value);
    const QString range = table.column(member_.range_column) ? table.column(member_.range_column)->name : QString();
    if (range.isEmpty())
        throw db_error(-43, QStringLiteral("period_finalise"),
                       QStringLiteral("no declared column %1.%2").arg(table.name, member_.range_column));
    const auto name_of = [&](const QString& name) {
        const column_def* c = table.column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("period_finalise"),
                           QStringLiteral("no declared column %1.%2").arg(table.name, name));
        return c->name;
    };
    const QString final_column = name_of(member_.final_column);
    // An index that holds the kind's records in the order of `of`: its key
    // begins with the equalities' columns (any order) and `of` follows.
    const auto ordered_by = [&](const QString& of) {
        QStringList scope;
        if (!member_.company_column.isEmpty())
            scope << name_of(member_.company_column).toLower();
        for (const auto& [column, value] : member_.kind)
            scope << name_of(column).toLower();
        for (const index_def& i : table.indexes) {
            if (i.contains || i.columns.size() <= scope.size())
                continue;
            QStringList lead;
            for (qsizetype k = 0; k < scope.size(); ++k)
                lead << i.columns.at(k).toLower();
            if (i.columns.at(scope.size()).toLower() != of.toLower())
                continue;
            bool same = true;
            for (const QString& c : scope)
                same = same && lead.contains(c);
            if (same)
                return true;
        }
        return false;
    };
    // The highest (MAX) or lowest (MIN) `of` among the kind's records whose
    // `flag` holds `value`. A flag is no index key (a period run rewrites
    // every record in place), so the planner can only guess how far an
    // ordered walk must go before it meets the flag: over a kind where none
    // holds it, a walk in index order through every record costs seconds.
    // The records that hold a flag (final, final for good) change only by
    // the runs, and each run marks their span as it leaves it: those marks
    // answer, a few look-ups through the indexes, wherever they still stand.
    // Otherwise (the open records, a year no run has marked) the walk is
    // bounded: the nearest records of the kind's end answer when one of
    // them holds the value (the usual case), and a plain pass over the kind
    // answers otherwise.
    constexpr int window = 256;
    number_scope scope_values;
    if (!member_.company_column.isEmpty())
        scope_values.emplace_back(member_.company_column, who_.company);
    scope_values.insert(scope_values.end(), member_.kind.begin(), member_.kind.end());
    std::map<QString, std::optional<store::kept_span>> marks;
    for (const auto& [flag, span] : std::exchange(standing_, {}))
        marks.emplace(flag, span);
    const auto marked = [&](const QString& flag, const QVariant& flag_value) -> const std::optional<store::kept_span>& {
        const auto at = marks.find(flag);
        if (at != marks.end())
            return at->second;
        const bool ultimate = !member_.ultimate_column.isEmpty() && name_of(member_.ultimate_column) == flag;
        return marks[flag] = store::kept_span_of(who_.db(), table.name, scope_values, flag, flag_value, range,
                                                 ultimate ? member_.ultimate_number : QString());
    };
    const auto read_over = [&](const char* what, const QString& of, const QString& flag, int value) {
        const QVariant flag_value = member_.text_flag ? QVariant(QString::number(value)) : QVariant(value);
        const bool highest = qstrcmp(what, "MAX") == 0;
        if (value == 1) {
            if (const std::optional<store::kept_span>& span = marked(flag, flag_value)) {
                if (of == range)
                    return highest ? span->high : span->low;
                if (highest && !member_.ultimate_number.isEmpty() && of == name_of(member_.ultimate_number)
                    && flag == name_of(member_.ultimate_column))
                    return span->last_number;
            }
        }
        const QString scope = where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND "));
        const auto answer = [](const QVariant& v) {
            return !v.isValid() || v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
        };
        if (ordered_by(of)) {
            QVariantList wp;
            wp << flag_value;
            wp += params;
            const std::vector<QVariantList> near = who_.db().rows(
                QStringLiteral("SELECT %1(CASE WHEN w.flag = ? THEN w.v END), COUNT(*) FROM "
                               "(SELECT %2 AS v, %3 AS flag FROM %4 WHERE %5 AND %2 IS NOT NULL ORDER BY %2 %6 LIMIT %7) w")
                    .arg(QLatin1String(what), of, flag, table.name, scope,
                         highest ? QStringLiteral("DESC") : QStringLiteral("ASC"))
                    .arg(window),
                wp);
            if (!near.empty()) {
                if (const std::optional<QString> found = answer(near.front().at(0)))
                    return found;
                // The window held the whole kind.
                if (near.front().at(1).toInt() < window)
                    return std::optional<QString>();
            }
        }
        QVariantList ap;
        ap << flag_value;
        ap += params;
        return answer(who_.db().scalar(QStringLiteral("SELECT %1(CASE WHEN %2 = ? THEN %3 END) FROM %4 WHERE %5")
                                           .arg(QLatin1String(what), flag, of, table.name, scope),
                                       ap));
    };
    const auto read = [&](const char* what, int final) { return read_over(what, range, final_column, final); };
    const QString none = empty_value();
    finalise_range r;
    if (action_ == period_action::final_finalise) {
        // From the last record final for good (the first final one before
        // any is) to the last final one; the highest number of the records
        // final for good is shown.
        const QString ultimate = name_of(member_.ultimate_column);
        const std::optional<QString> last_ultimate = read_over("MAX", range, ultimate, 1);
        // Where no record with a range value is final for good, only those
        // without one (found through the range's index) may hold a number.
        const auto highest_number = [&] {
            const QString number = name_of(member_.ultimate_number);
            if (last_ultimate || marked(ultimate, member_.text_flag ? QVariant(QStringLiteral("1")) : QVariant(1)))
                return read_over("MAX", number, ultimate, 1).value_or(QString());
            QVariantList p = params;
            p << (member_.text_flag ? QVariant(QStringLiteral("1")) : QVariant(1));
            const QStringList conditions = QStringList(where) << range + QStringLiteral(" IS NULL")
                                                              << ultimate + QStringLiteral(" = ?");
            const QVariant v = who_.db().scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3")
                                                    .arg(number, table.name, conditions.join(QStringLiteral(" AND "))),
                                                p);
            return !v.isValid() || v.isNull() ? QString() : v.toString();
        };
        r.last_final = member_.ultimate_number.isEmpty() ? last_ultimate.value_or(none) : highest_number();
        if (last_ultimate) {
            r.from = *last_ultimate;
            r.to = read("MAX", 1).value_or(*last_ultimate);
        } else {
            r.from = read("MIN", 1).value_or(none);
            r.to = read("MAX", 1).value_or(none);
        }
        return r;
    }
    const std::optional<QString> last = read("MAX", 1);
    r.last_final = last.value_or(none);
    if (member_.proposal == finalise_proposal::whole_span) {
        // The lowest or highest value of every record of the kind.
        const auto end = [&](bool highest) {
            const QString scope = where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND "));
            const std::vector<QVariantList> rows = who_.db().rows(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 IS NOT NULL ORDER BY %1 %4 LIMIT 1")
                    .arg(range, table.name, scope, highest ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                params);
            return rows.empty() ? none : rows.front().at(0).toString();
        };
        if (action_ == period_action::unfinalise) {
            r.from = end(false);
            r.to = last ? *last : end(true);
        } else {
            r.from = last ? *last : end(false);
            r.to = end(true);
        }
        return r;
    }
    if (action_ == period_action::unfinalise) {
        // The run of final records, else the span of the open ones.
        if (last) {
            r.from = read("MIN", 1).value_or(*last);
            r.to = *last;
        } else {
            r.from = read("MIN", 0).value_or(none);
            r.to = read("MAX", 0).value_or(none);
        }
        return r;
    }
    if (member_.proposal == finalise_proposal::open_span_else_last) {
        r.from = read("MIN", 0).value_or(r.last_final);
        r.to = read("MAX", 0).value_or(r.last_final);
        return r;
    }
    if (member_.proposal == finalise_proposal::open_span || !last) {
        r.from = read("MIN", 0).value_or(none);
        r.to = read("MAX", 0).value_or(none);
        return r;
    }
    r.from = *last;
    r.to = read("MAX", 0).value_or(r.from);
    return r;
}

QString period_finalise::refusal(const QString& from, const QString& to) const
{
    const QString& right = has_right_                              ? right_
                           : action_ == period_action::finalise ? member_.right
                                                                : member_.unfinalise_right;
    if (action_ == period_action::final_finalise && member_.ultimate_set.empty())
        return finalise_texts::no_right;
    if (!right.isEmpty() && !who_.allowed(right))
        return finalise_texts::no_right;
    if (member_.range == finalise_range_kind::code) {
        for (const QString& code : {from, to})
            if (!is_whole_number(code))
                return not_a_code;
        return bound(from).toLongLong() > bound(to).toLongLong() ? finalise_texts::range_reversed : QString();
    }
    if (member_.range == finalise_range_kind::text)
        return from.trimmed().toUtf8() > to.trimmed().toUtf8() ? finalise_texts::code_range_reversed : QString();
    for (const QString& date : {from, to})
        if (const QString problem = date_text_problem(date); !problem.isEmpty())
            return problem;
    if (from > to)
        return finalise_texts::range_reversed;
    return {};
}

store::period_run period_finalise::marking_run() const
{
    store::period_run run;
    run.table = member_.table;
    run.company_column = member_.company_column;
    run.kind = member_.kind;
    run.range_column = member_.range_column;
    run.lock_number = member_.lock_number;
    // The span of the final records (and of those final for good) as the
    // run leaves it, for the next proposal.
    const QVariant holds = member_.text_flag ? QVariant(QStringLiteral("1")) : QVariant(1);
    run.marked.push_back({member_.final_column, holds, {}});
    if (!member_.ultimate_column.isEmpty())
        run.marked.push_back({member_.ultimate_column, holds, member_.ultimate_number});
    return run;
}

bool period_finalise::spans_stand() const
{
    const store::period_run run = marking_run();
    number_scope scope;
    if (!member_.company_column.isEmpty())
        scope.emplace_back(member_.company_column, who_.company);
    scope.insert(scope.end(), member_.kind.begin(), member_.kind.end());
    // Only final-finalising reads the records final for good.
    const table_def& table = schema::year().table(member_.table);
    standing_.clear();
    for (const store::period_run::marked_flag& m : run.marked) {
        if (m.flag != member_.final_column && action_ != period_action::final_finalise)
            continue;
        const std::optional<store::kept_span> span =
            store::kept_span_of(who_.db(), member_.table, scope, m.flag, m.holds, member_.range_column, m.number);
        // A year that keeps no spans has none to mark.
        if (!span)
            return !store::keeps_spans(who_.db());
        if (const column_def* c = table.column(m.flag))
            standing_.emplace(c->name, *span);
    }
    return true;
}

void period_finalise::keep_spans_on(connection& conn) const
{
    store::login on = who_;
    on.conn = &conn;
    store::mark_kept_spans(on, marking_run());
}

store::save_outcome period_finalise::run(const QString& from, const QString& to)
{
    return run_on(who_.db(), from, to);
}

store::save_outcome period_finalise::run_on(connection& conn, const QString& from, const QString& to)
{
    if (const QString why = refusal(from, to); !why.isEmpty())
        return store::save_outcome::refused(why);
    const bool finalising = action_ == period_action::finalise;
    const bool ultimate = action_ == period_action::final_finalise;
    store::period_run run = marking_run();
    run.only = finalising ? number_scope{} : ultimate ? member_.ultimate_only : member_.unfinalise_only;
    run.from = bound(from);
    run.to = bound(to);
    run.set = finalising ? member_.set : ultimate ? member_.ultimate_set : member_.unfinalise_set;
    if (finalising && !member_.user_column.isEmpty())
        run.set.emplace_back(member_.user_column, who_.actor.name.isNull() ? QStringLiteral("") : who_.actor.name);
    if (member_.text_flag) {
        // A text flag takes the texts of the rules' numbers.
        const QString flag = member_.final_column.toLower();
        for (number_scope* values : {&run.set, &run.only})
            for (auto& [column, value] : *values)
                if (column.toLower() == flag && value.typeId() != QMetaType::QString)
                    value = QString::number(value.toLongLong());
    }
    if (member_.history_kind != 0 && !ultimate) {
        run.history.table = document_history_table(member_.history_kind);
        run.history.key = member_.history_key;
        run.history.kind = member_.history_kind;
        run.history.action = finalising ? history_action::finalise : history_action::unfinalise;
        run.history.number = member_.history_number;
        // The history names the records whose flag changes: only those are
        // updated.
        const int was = finalising ? 0 : 1;
        run.only.emplace_back(member_.final_column,
                              member_.text_flag ? QVariant(QString::number(was)) : QVariant(was));
    }
    run.owned_sums = member_.owned_sums;
    run.log.module = member_.log_module;
    run.log.table = member_.log_table.isEmpty() ? QStringLiteral("carbar_control") : member_.log_table;
    run.log.amal = finalising ? finalise_texts::amal : ultimate ? finalise_texts::ultimate_amal : finalise_texts::reopen_amal;
    run.log.text = (finalising ? member_.log_prefix : ultimate ? member_.ultimate_log_prefix : member_.unfinalise_log_prefix)
                 + from + (member_.range_between.isEmpty() ? finalise_texts::range_between : member_.range_between) + to;
    store::login on = who_;
    on.conn = &conn;
    return store::save_outcome::done(store::run_period(on, run));
}

} // namespace kavon::kit
