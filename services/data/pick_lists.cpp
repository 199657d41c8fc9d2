#include "services/data/pick_lists.h"

#include <QElapsedTimer>

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "database/same_text.h"
#include "database/schema.h"
#include "database/sqlite_extras.h"
#include "services/data/text_helpers.h"

namespace kavon {

namespace {

const QString stamp_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime parse_stamp(const QVariant& value) { return routines::parse_status_stamp(value); }

// One spelling of a change time on both engines (one returns a timestamp,
// the other the stored text).
QString stamp_text(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QDateTime moment = parse_stamp(value);
    if (!moment.isValid())
        return value.toString();
    const int ms = moment.time().msec();
    return moment.toString(ms ? stamp_format + QStringLiteral(".zzz") : stamp_format);
}

struct list_info {
    lookup_list list;
    const char* table_name;
    const char* setup_table;   // the module setting that limits the list to active rows
};

const list_info lists[lookup_list_count] = {
    {lookup_list::hasab_moein, "hasab_moein", nullptr},
    {lookup_list::hasab_taf, "hasab_taf", nullptr},
    {lookup_list::center, "center", "center_setup"},
    {lookup_list::projeh, "projeh", "projeh_setup"},
    {lookup_list::file_person, "file_person", "file_setup"},
    {lookup_list::stock, "stock", nullptr},
    {lookup_list::part, "stock_part", nullptr},
    {lookup_list::mozoh, "list_desc_2", nullptr},
};

// What a list reads from its register: the select list over the table's
// own columns (the name under `name_alias`), the register's own conditions,
// the code column and the columns the name is made of.
struct list_shape {
    const char* table;
    QString select;
    QString where;         // more conditions, each starting with " AND "
    const char* code;      // the code column (as stored and as read)
    const char* name_alias;
    QStringList name_columns;
    bool code_shown;       // the list's pick boxes show codes
    bool kept_whole;       // a short list: read whole

    // The name as an expression over the table's columns.
    QString name_expression() const
    {
        if (name_columns.size() == 1)
            return name_columns.first();
        QStringList parts;
        for (const QString& c : name_columns)
            parts << QStringLiteral("coalesce(trim(%1), '')").arg(c);
        return QStringLiteral("trim(%1)").arg(parts.join(QStringLiteral(" || ' ' || ")));
    }
};

list_shape shape_of(lookup_list list)
{
    const QString balance = QStringLiteral("coalesce(debit, 0) - coalesce(credit, 0)");
    switch (list) {
    // The accounts carry only what their pick boxes show.
    case lookup_list::hasab_moein:
        return {"hasab_hasab", QStringLiteral("number, name, taf_ok, %1 AS mandeh").arg(balance),
                QStringLiteral(" AND level_hasab = 4"), "number", "name", {QStringLiteral("name")}, true, false};
    case lookup_list::hasab_taf:
        return {"hasab_hasab",
                QStringLiteral("number, name, person, %1 AS mandeh, %1 AS mandeh_end, 0 AS mandeh_first, "
                               "coalesce((SELECT max(f.char_name) FROM file_person f "
                               "WHERE f.company = hasab_hasab.company AND f.serial = hasab_hasab.person), '') AS char_name")
                    .arg(balance),
                QStringLiteral(" AND level_hasab = 5"), "number", "name", {QStringLiteral("name")}, true, false};
    case lookup_list::center:
        return {"center", QStringLiteral("center_name, center_code"), {}, "center_code", "center_name",
                {QStringLiteral("center_name")}, true, false};
    case lookup_list::projeh:
        return {"projeh", QStringLiteral("projeh_name, projeh_code"), {}, "projeh_code", "projeh_name",
                {QStringLiteral("projeh_name")}, true, false};
    case lookup_list::file_person:
        // Family, name and title each trimmed, one blank between them, the
        // whole trimmed again.
        return {"file_person",
                QStringLiteral("serial, trim(coalesce(trim(family), '') || ' ' || coalesce(trim(name), '') || ' ' || "
                               "coalesce(trim(laghab), '')) AS name, no_person, char_name"),
                {}, "serial", "name", {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")}, false,
                false};
    case lookup_list::stock:
        return {"stock_stock", QStringLiteral("name, serial"), {}, "serial", "name", {QStringLiteral("name")}, true, true};
    case lookup_list::part:
        return {"stock_part",
                QStringLiteral("price, name, number, unit, tabag, band, active_product, active_stock, active_amval, "
                               "active_mavad, active_kharid, active_sale, active, quantity, f_quantity, last_kharid, "
                               "max_kharid, last_sale, max_sale, khadamat"),
                {}, "number", "name", {QStringLiteral("name")}, true, false};
    case lookup_list::mozoh:
        return {"list_desc", QStringLiteral("explain"), QStringLiteral(" AND code = 2"), "explain", "explain",
                {QStringLiteral("explain")}, false, true};
    }
    return {};
}

QString from_where(const list_shape& shape, const QString& table_spelling, bool active_only)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3company = ?%4")
        .arg(shape.select, table_spelling, active_only ? QStringLiteral("active = 1 AND ") : QString(), shape.where);
}

QString list_sql(const dialect& sql, lookup_list list, bool active_only)
{
    const list_shape shape = shape_of(list);
    return QStringLiteral("SELECT * FROM (%1) x ORDER BY %2")
        .arg(from_where(shape, QLatin1String(shape.table), active_only),
             sql.persian_order(QStringLiteral("x.") + QLatin1String(shape.name_alias)));
}

// The letters the folded comparison takes as one (see same_text_key): in a
// like pattern each stands for any one letter, and the rows found are
// compared folded.
QString folded_pattern(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        switch (c.unicode()) {
        case 0x0643: case 0x06A9:           // kaf
        case 0x064A: case 0x0649: case 0x06CC:   // yeh
            c = u'_';
            break;
        default:
            break;
        }
    return out;
}

// Every spelling of `text` the folded comparison takes as the same (the
// Arabic and Persian kaf and yeh, the letter case of the whole), at most
// `most`; none when there are more.
QStringList folded_forms(const QString& text, int most = 64)
{
    QStringList forms{QString()};
    for (const QChar c : text) {
        QString options(c);
        switch (c.unicode()) {
        case 0x0643: case 0x06A9:
            options = QStringLiteral("\u0643\u06A9");
            break;
        case 0x064A: case 0x0649: case 0x06CC:
            options = QStringLiteral("\u064A\u0649\u06CC");
            break;
        default:
            break;
        }
        if (forms.size() * options.size() > most)
            return {};
        QStringList next;
        for (const QString& f : forms)
            for (const QChar o : options)
                next << f + o;
        forms = std::move(next);
    }
    for (const QString& other : {text.toLower(), text.toUpper()})
        if (!forms.contains(other))
            forms << other;
    return forms;
}

void in_persian_order(lookup_rows& rows, int name_at)
{
    if (name_at < 0)
        return;
    const QCollator order = persian_collator();
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        return order.compare(a.value(name_at).toString(), b.value(name_at).toString()) < 0;
    });
}

// Conditions on one list's register, bound values beside them; a condition
// on a column of a contains-search index is written in the form the index
// serves.
struct conditions {
    const table_def* table = nullptr;
    const dialect& sql;
    QStringList terms;
    QVariantList values;
    bool lead = false;
    int most = 0;   // the candidates an index may stop at (0: all)

    // The name holds `word` (no blanks in it): one of the columns the name
    // is made of holds it. Only the word that finds the fewest rows (the
    // longest) is sought through the indexes; the others test its rows.
    void name_holds(const list_shape& shape, const QString& word, bool indexed)
    {
        std::vector<dialect::indexed_column> columns;
        for (const QString& column : shape.name_columns) {
            dialect::indexed_column c{nullptr, column};
            if (table && indexed)
                for (const index_def& i : table->indexes)
                    if (i.contains && i.columns.contains(column, Qt::CaseInsensitive))
                        c.index = &i;
            columns.push_back(c);
        }
        terms << sql.indexed_like_any_sql(table ? table->name : QString(), columns, u'%' + word + u'%', values, lead, most);
    }
    // `column` is one of `forms` (through its index), or, when the forms
    // are too many, matches `pattern` (kaf and yeh as wildcards).
    void one_of(const QString& column, const QStringList& forms, const QString& pattern)
    {
        if (forms.isEmpty()) {
            terms << sql.like_sql(column);
            values << pattern;
            return;
        }
        QStringList marks;
        for (const QString& f : forms) {
            marks << QStringLiteral("?");
            values << f;
        }
        terms << QStringLiteral("%1 IN (%2)").arg(column, marks.join(u','));
    }
    // Each of `words` held by the name, `words[lead]` sought through the
    // indexes.
    void name_holds_all(const list_shape& shape, const QStringList& words, qsizetype lead)
    {
        for (qsizetype i = 0; i < words.size(); ++i)
            name_holds(shape, words[i], i == lead);
    }
};

// The change times read in the open scopes of this thread.
struct change_times {
    int depth = 0;
    std::map<std::pair<const connection*, int>, QHash<QString, QString>> read;
    // The names asked for on this thread, first asked first; a few dozen
    // at most (the lists a session's screens use).
    QStringList asked;
    // Times read with a record, for the next outermost scope opened soon
    // after (change_time_columns).
    std::map<std::pair<const connection*, int>, QHash<QString, QString>> primed;
    QElapsedTimer primed_at;
};
// How long times read with a record may answer the scope that shows it.
constexpr qint64 primed_for_ms = 1000;
thread_local change_times times_read;
constexpr qsizetype most_names_asked = 64;

} // namespace

void update_tables_status(connection& conn, const QString& table_name, int company)
{
    bool known = false;
    const routines::status_table table = routines::parse_status_table(table_name, &known);
    if (!known)
        throw db_error(-1, QStringLiteral("update_tables_status"),
                       QStringLiteral("no shared list is named \"%1\"").arg(table_name));
    routines::update_tables_status(conn, table, company);
    // A scope open around the change reads the new time afresh.
    times_read.read.clear();
    times_read.primed.clear();
}

change_time_scope::change_time_scope()
{
    if (times_read.depth++ == 0 && !times_read.primed.empty()) {
        if (times_read.primed_at.isValid() && times_read.primed_at.elapsed() <= primed_for_ms)
            times_read.read = std::move(times_read.primed);
        times_read.primed.clear();
    }
}

change_time_columns::change_time_columns(connection& conn, int company) : conn_(&conn), company_(company)
{
    // Where a statement costs no trip the times are read as they are asked.
    if (conn.sql().statements_travel())
        names_ = times_read.asked;
}

QString change_time_columns::sql(QVariantList& params) const
{
    QStringList items;
    for (const QString& n : names_) {
        // A table with two rows of a company gives the time of one of them.
        items << QStringLiteral("(SELECT MAX(date_time) FROM tables_status WHERE company = ? AND table_name = ?)");
        params << company_ << n;
    }
    return items.join(QStringLiteral(", "));
}

void change_time_columns::take(const QVariantList& values) const
{
    if (values.size() != names_.size())
        return;
    QHash<QString, QString> times;
    for (qsizetype i = 0; i < names_.size(); ++i)
        times.insert(names_.at(i), stamp_text(values.at(i)));
    times_read.primed.clear();
    times_read.primed[{conn_, company_}] = std::move(times);
    times_read.primed_at.start();
}

change_time_scope::~change_time_scope()
{
    if (--times_read.depth == 0)
        times_read.read.clear();
}

QString table_change_time(connection& conn, const QString& table_name, int company)
{
    bool known = false;
    const routines::status_table table = routines::parse_status_table(table_name, &known);
    const QString name = known ? routines::status_table_name(table) : table_name.trimmed();
    if (!times_read.asked.contains(name) && times_read.asked.size() < most_names_asked)
        times_read.asked << name;
    if (times_read.depth == 0)
        return stamp_text(conn.scalar(
            QStringLiteral("SELECT date_time FROM tables_status WHERE company = ? AND table_name = ?"), {company, name}));
    QHash<QString, QString>& times = times_read.read[{&conn, company}];
    if (const auto kept = times.constFind(name); kept != times.constEnd())
        return *kept;
    QStringList wanted{name};
    for (const QString& n : std::as_const(times_read.asked))
        if (n != name && !times.contains(n))
            wanted << n;
    QVariantList params{company};
    QStringList marks;
    for (const QString& n : wanted) {
        marks << QStringLiteral("?");
        params << n;
    }
    const std::vector<QVariantList> rows = conn.rows(
        QStringLiteral("SELECT table_name, date_time FROM tables_status WHERE company = ? AND table_name IN (%1)")
            .arg(marks.join(u',')),
        params);
    // Kept once read whole (a read that failed keeps nothing); a table with
    // two rows of a company gives the time of one of them, as the single
    // read does.
    for (const QString& n : wanted)
        times.insert(n, QString());
    QSet<QString> taken;
    for (const QVariantList& r : rows) {
        const QString n = r.value(0).toString();
        if (times.contains(n) && !taken.contains(n)) {
            taken.insert(n);
            times.insert(n, stamp_text(r.value(1)));
        }
    }
    return times.value(name);
}

void pick_list_stamp::take(connection& conn, int company)
{
    seen_ = table_change_time(conn, table_name_, company);
}

bool pick_list_stamp::changed_since_seen(connection& conn, int company) const
{
    return table_change_time(conn, table_name_, company) != seen_;
}

bool pick_list_stamp::refresh(connection& conn, int company)
{
    const QString now = table_change_time(conn, table_name_, company);
    if (now == seen_)
        return false;
    seen_ = now;
    return true;
}

int lookup_rows::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant lookup_rows::value(size_t row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row >= rows.size())
        return {};
    return rows[row].value(c);
}

lookup_lists::lookup_lists()
{
    for (const list_info& info : lists)
        entries_.push_back({pick_list_stamp(QString::fromLatin1(info.table_name)), {}, false, false, {}});
}

QString lookup_lists::table_name(lookup_list list)
{
    return QString::fromLatin1(lists[size_t(list)].table_name);
}

void lookup_lists::load_lookup_lists(connection&, int company)
{
    company_ = company;
    for (entry& e : entries_) {
        e.data.reset();
        e.pages.clear();
        e.started = false;
        e.active_only = false;
        e.stamp.forget();
    }
}

const lookup_rows& lookup_lists::rows(lookup_list list) const
{
    static const lookup_rows none;
    const auto& data = entries_[size_t(list)].data;
    return data ? *data : none;
}

bool lookup_lists::start(connection& conn, lookup_list list)
{
    entry& e = entries_[size_t(list)];
    bool changed = false;
    if (!e.started) {
        const list_info& info = lists[size_t(list)];
        if (info.setup_table) {
            // A company without a settings row lists inactive rows too.
            const QVariant active = conn.scalar(
                QStringLiteral("SELECT active FROM %1 WHERE company = ?").arg(QLatin1String(info.setup_table)), {company_});
            e.active_only = active.isValid() && active.toInt() == 1;
        }
        // The time is taken before the read: a change saved meanwhile shows
        // at the next use.
        e.stamp.take(conn, company_);
        e.started = true;
        changed = true;
    } else {
        changed = e.stamp.refresh(conn, company_);
    }
    if (changed) {
        e.data.reset();
        e.pages.clear();
    }
    return changed;
}

std::shared_ptr<const lookup_rows> lookup_lists::snapshot(connection& conn, lookup_list list)
{
    entry& e = entries_[size_t(list)];
    start(conn, list);
    if (!e.data)
        read(conn, list);
    return e.data;
}

bool lookup_lists::kept_whole(lookup_list list) { return shape_of(list).kept_whole; }
QString lookup_lists::code_column(lookup_list list) { return QLatin1String(shape_of(list).code); }
QString lookup_lists::name_column(lookup_list list) { return QLatin1String(shape_of(list).name_alias); }

QStringList lookup_lists::headings(lookup_list list)
{
    const auto two = [](const char* code, const char* name) {
        return QStringList{QString::fromUtf8(code), QString::fromUtf8(name)};
    };
    switch (list) {
    case lookup_list::hasab_moein:
        return two("معين", "نام حساب");
    case lookup_list::hasab_taf:
        return two("تفصيلي", "نام حساب");
    case lookup_list::center:
        return two("مركز", "نام");
    case lookup_list::projeh:
        return two("پروژه", "نام");
    case lookup_list::stock:
        return two("انبار", "نام");
    default:
        return {};
    }
}

std::shared_ptr<const lookup_rows> lookup_lists::page(connection& conn, lookup_list list, const QString& typed, int limit)
{
    return kept_matches(conn, list, typed, limit, false);
}

std::shared_ptr<const lookup_rows> lookup_lists::around(connection& conn, lookup_list list, const QString& typed,
                                                       int before, int limit)
{
    // The list whole, in its order, read once and again only when its
    // table changed (which lets the windows kept go too).
    const std::shared_ptr<const lookup_rows> whole = snapshot(conn, list);
    entry& e = entries_[size_t(list)];
    const QString text = fold_kaf_yeh(trim_blanks(typed));
    const QString key = QStringLiteral("@%1,%2~").arg(before).arg(limit) + text;
    if (auto kept = e.pages.find(key); kept != e.pages.end())
        return kept->second;
    const int name_at = whole->column(QLatin1String(shape_of(list).name_alias));
    qsizetype first = -1;
    if (!text.isEmpty() && name_at >= 0)
        for (size_t r = 0; r < whole->rows.size() && first < 0; ++r)
            if (fold_kaf_yeh(whole->rows[r].value(name_at).toString().trimmed()).startsWith(text, Qt::CaseInsensitive))
                first = qsizetype(r);
    const qsizetype from = first < 0 ? 0 : std::max<qsizetype>(0, first - before);
    const qsizetype to = std::min<qsizetype>(qsizetype(whole->rows.size()), (first < 0 ? 0 : first) + limit);
    auto out = std::make_shared<lookup_rows>();
    out->columns = whole->columns;
    out->rows.assign(whole->rows.begin() + from, whole->rows.begin() + std::max(from, to));
    if (e.pages.size() >= 256)
        e.pages.clear();
    e.pages.emplace(key, out);
    return out;
}

std::shared_ptr<const lookup_rows> lookup_lists::exact(connection& conn, lookup_list list, const QString& text)
{
    return kept_matches(conn, list, text, pick_page_rows, true);
}

std::shared_ptr<const lookup_rows> lookup_lists::kept_matches(connection& conn, lookup_list list, const QString& typed,
                                                              int limit, bool exact_only)
{
    entry& e = entries_[size_t(list)];
    start(conn, list);
    const QString text = trim_blanks(typed);
    const QString key = (exact_only ? QStringLiteral("=") : QString::number(limit) + u'~') + text;
    if (auto kept = e.pages.find(key); kept != e.pages.end())
        return kept->second;
    auto rows = read_matches(conn, list, text, limit, exact_only);
    // A box typed into for long leaves many pages: past a few hundred they
    // are all let go.
    if (e.pages.size() >= 256)
        e.pages.clear();
    e.pages.emplace(key, rows);
    return rows;
}

std::shared_ptr<const lookup_rows> lookup_lists::read_matches(connection& conn, lookup_list list, const QString& text,
                                                              int limit, bool exact_only)
{
    const list_shape shape = shape_of(list);
    const table_def* table = schema::year().find(QLatin1String(shape.table));
    const bool active_only = entries_[size_t(list)].active_only;
    auto out = std::make_shared<lookup_rows>();
    QSet<QString> seen;
    int name_at = -1;
    int code_at = -1;

    // Runs one query under the list's own conditions and keeps the rows
    // not kept yet that `keep` takes.
    const auto run = [&](conditions& c, int most, const std::function<bool(const QVariantList&)>& keep) {
        if (int(out->rows.size()) >= limit)
            return;
        const QString spelling = c.lead ? conn.sql().lead_table_sql(QLatin1String(shape.table)) : QLatin1String(shape.table);
        QString statement = from_where(shape, spelling, active_only);
        for (const QString& term : c.terms)
            statement += QStringLiteral(" AND ") + term;
        statement += QStringLiteral(" LIMIT ") + QString::number(most);
        QVariantList values{company_};
        values << c.values;
        QSqlQuery q = conn.exec(statement, values);
        const QSqlRecord record = q.record();
        if (out->columns.isEmpty()) {
            for (int i = 0; i < record.count(); ++i)
                out->columns << record.fieldName(i);
            name_at = out->column(QLatin1String(shape.name_alias));
            code_at = out->column(QLatin1String(shape.code));
        }
        while (q.next() && int(out->rows.size()) < limit) {
            QVariantList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row << q.value(i);
            if (keep && !keep(row))
                continue;
            const QString id = row.value(code_at).toString() + QChar(0x1f) + row.value(name_at).toString();
            if (seen.contains(id))
                continue;
            seen.insert(id);
            out->rows.push_back(std::move(row));
        }
    };
    const auto fresh = [&] { return conditions{table, conn.sql(), {}, {}, false}; };

    if (text.isEmpty() && exact_only)
        return out;
    if (text.isEmpty()) {
        conditions none = fresh();
        run(none, limit, {});
        in_persian_order(*out, name_at);
        return out;
    }
    const column_def* code_def = table ? table->column(QLatin1String(shape.code)) : nullptr;
    const bool numeric_code = code_def && !code_def->type.is_text();
    const QString pattern = folded_pattern(text);
    const QStringList forms = folded_forms(text);
    const bool single_name = shape.name_columns.size() == 1;
    const auto same_code = [&](const QVariantList& row) { return same_text(row.value(code_at).toString(), text); };
    const auto same_name = [&](const QVariantList& row) { return same_text(row.value(name_at).toString(), text); };

    // The code, in each spelling the folded comparison takes as one,
    // through its index.
    if (!numeric_code) {
        conditions code = fresh();
        code.one_of(QLatin1String(shape.code), forms, pattern);
        run(code, limit, same_code);
    } else if (bool number = false; text.toLongLong(&number), number) {
        conditions code = fresh();
        code.terms << QLatin1String(shape.code) + QStringLiteral(" = ?");
        code.values << text.toLongLong();
        run(code, limit, {});
    }
    // The name the same way: a name of one column through its index; a
    // person's joined name through the family it begins with (or a blank
    // family).
    if (single_name) {
        conditions name = fresh();
        name.one_of(shape.name_columns.first(), forms, pattern);
        run(name, limit, same_name);
    } else {
        QStringList families;
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype n = 1; n <= words.size(); ++n)
            for (const QString& f : folded_forms(words.mid(0, n).join(u' ')))
                families << f;
        conditions name = fresh();
        const QString family = shape.name_columns.first();
        QStringList marks;
        for (qsizetype n = 0; n < families.size(); ++n)
            marks << QStringLiteral("?");
        marks << QStringLiteral("?");
        name.terms << QStringLiteral("%1 IN (%2)").arg(family, marks.join(u','));
        for (const QString& f : families)
            name.values << f;
        name.values << QString();   // a name without a family
        name.terms << conn.sql().like_sql(shape.name_expression());
        name.values << pattern;
        run(name, limit, same_name);
    }
    if (exact_only) {
        in_persian_order(*out, name_at);
        return out;
    }
    // Codes beginning with the text, where the box shows codes.
    if (shape.code_shown && !numeric_code) {
        conditions begins = fresh();
        begins.terms << conn.sql().begins_sql(QLatin1String(shape.code), text, begins.values);
        run(begins, limit, {});
    }
    // Names holding each word, as the F9 narrowing keeps them.
    {
        QStringList held;
        for (const QString& word : build_like_filter(QLatin1String(shape.name_alias), text).words)
            if (!word.isEmpty())
                held << word;
        // The word sought through the index is the longest first (it
        // usually finds the fewest rows). A page needs only its first rows:
        // a word many names hold gives up its candidates after a few pages'
        // worth, and when none of them held the other words the next word
        // leads ("family 77" typed where nearly every name holds "family").
        std::vector<qsizetype> leads(size_t(held.size()));
        std::iota(leads.begin(), leads.end(), 0);
        std::stable_sort(leads.begin(), leads.end(),
                         [&held](qsizetype a, qsizetype b) { return held[a].size() > held[b].size(); });
        const size_t before = out->rows.size();
        for (qsizetype lead : leads) {
            conditions words = fresh();
            words.most = limit * 20;
            words.name_holds_all(shape, held, lead);
            run(words, limit, {});
            if (out->rows.size() > before || int(out->rows.size()) >= limit)
                break;
        }
    }

    // The page alone in Persian order.
    in_persian_order(*out, name_at);
    return out;
}

void lookup_lists::read(connection& conn, lookup_list list)
{
    entry& e = entries_[size_t(list)];
    QSqlQuery q = conn.exec(list_sql(conn.sql(), list, e.active_only), {company_});
    auto data = std::make_shared<lookup_rows>();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        data->columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        data->rows.push_back(std::move(row));
    }
    e.data = std::move(data);
}

bool pick_list_view::refresh(connection& conn)
{
    std::shared_ptr<const lookup_rows> now = lists_.snapshot(conn, list_);
    if (now == rows_)
        return false;
    rows_ = std::move(now);
    apply();
    return true;
}

void pick_list_view::set_filter(const QString& column, const QString& phrase)
{
    filter_ = build_like_filter(column, phrase);
    filtered_ = true;
    apply();
}

void pick_list_view::clear_filter()
{
    filtered_ = false;
    apply();
}

void pick_list_view::apply()
{
    visible_.clear();
    if (!rows_)
        return;
    const int column = filtered_ ? rows_->column(filter_.column) : -1;
    for (size_t i = 0; i < rows_->rows.size(); ++i)
        if (!filtered_ || (column >= 0 && filter_.matches(rows_->rows[i].value(column))))
            visible_.push_back(i);
}

QVariant pick_list_view::value(size_t row, const QString& column) const
{
    if (!rows_ || row >= visible_.size())
        return {};
    return rows_->value(visible_[row], column);
}

} // namespace kavon
