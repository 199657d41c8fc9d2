/*
 * Parses the declarations of the year database into tables, columns and indexes, and answers
 * look-ups by name without regard to case. schema::year() loads the text from a Qt resource and
 * parses it on first use; later calls share that one constant instance. In the text, column, index
 * and fillfactor lines belong to the latest table line above them, so their order matters. A
 * malformed line throws with its line number, and no partly filled schema is returned.
 */
#include "database/schema.h"

#include <QVariant>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

#include "database/data_lines.h"
#include "database/year_declarations.h"

// Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace;
// inside kavon it would name a function that does not exist there.
static void init_schema_resource() { Q_INIT_RESOURCE(schema); }

namespace kavon {

// Reads a declared type such as "numeric(12,2)" into kind, width 12 and scale 2. Several spellings
// share one kind, such as decimal and numeric. On failure a partly filled type still comes back,
// so the caller has to look at *ok.
column_type column_type::parse(const QString& text, bool* ok)
{
    // The width is matched as a word, not as digits, so that "max" fits the same group.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([a-z]+)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    column_type t;
    const auto m = re.match(text);
    bool good = m.hasMatch();
    if (good) {
        const QString name = m.captured(1).toLower();
        const QString arg = m.captured(2).toLower();
        const bool is_max = arg == QLatin1String("max");
        const int width = is_max ? 0 : arg.toInt();
        t.width = width;
        t.scale = m.captured(3).toInt();
        if (name == QLatin1String("bit")) t.kind = base::bit;
        else if (name == QLatin1String("tinyint")) t.kind = base::tinyint;
        else if (name == QLatin1String("smallint")) t.kind = base::smallint;
        else if (name == QLatin1String("int") || name == QLatin1String("integer")) t.kind = base::int_;
        else if (name == QLatin1String("bigint")) t.kind = base::bigint;
        else if (name == QLatin1String("numeric") || name == QLatin1String("decimal")) {
            t.kind = base::numeric;
            // A numeric without a width gets 18 digits, and its scale is 0 unless given.
            if (t.width == 0) t.width = 18;
        }
        else if (name == QLatin1String("money")) { t.kind = base::money; t.width = 19; t.scale = 4; }
        else if (name == QLatin1String("real")) t.kind = base::real;
        else if (name == QLatin1String("float")) t.kind = base::float_;
        else if (name == QLatin1String("char") || name == QLatin1String("nchar")) { t.kind = base::char_; if (!arg.size()) t.width = 1; }
        else if (name == QLatin1String("varchar")) t.kind = is_max ? base::text : base::varchar;
        else if (name == QLatin1String("nvarchar")) t.kind = is_max ? base::text : base::nvarchar;
        else if (name == QLatin1String("text") || name == QLatin1String("ntext")) t.kind = base::text;
        else if (name == QLatin1String("image") || name == QLatin1String("varbinary")) t.kind = base::image;
        else if (name == QLatin1String("datetime") || name == QLatin1String("smalldatetime")) t.kind = base::datetime;
        else good = false;
        // "max" is accepted just for the kinds stored without a width: varchar(max) has become
        // text by now and passes, while int(max) is refused.
        if (is_max && t.kind != base::text && t.kind != base::image)
            good = false;
        // A varchar needs an explicit width; a bare char already got 1 above, but char(0) fails
        // here.
        if ((t.kind == base::varchar || t.kind == base::nvarchar || t.kind == base::char_) && t.width <= 0)
            good = false;
    }
    if (ok)
        *ok = good;
    return t;
}

// Gives one spelling per kind, which parse() reads back to the same kind: decimal(12,2) comes out
// as numeric(12,2), and ntext as varchar(max).
QString column_type::to_string() const
{
    switch (kind) {
    case base::bit: return QStringLiteral("bit");
    case base::tinyint: return QStringLiteral("tinyint");
    case base::smallint: return QStringLiteral("smallint");
    case base::int_: return QStringLiteral("int");
    case base::bigint: return QStringLiteral("bigint");
    case base::numeric: return QStringLiteral("numeric(%1,%2)").arg(width).arg(scale);
    case base::money: return QStringLiteral("money");
    case base::real: return QStringLiteral("real");
    case base::float_: return QStringLiteral("float");
    case base::char_: return QStringLiteral("char(%1)").arg(width);
    case base::varchar: return QStringLiteral("varchar(%1)").arg(width);
    case base::nvarchar: return QStringLiteral("nvarchar(%1)").arg(width);
    case base::text: return QStringLiteral("varchar(max)");
    case base::image: return QStringLiteral("image");
    case base::datetime: return QStringLiteral("datetime");
    }
    return {};
}

// Turns the SQL text of a default into a value: 'it''s' becomes the text it's, 0 a whole number,
// 1.5 a double. Anything else, such as a function call, comes back as its SQL text, so a caller
// cannot tell it from a quoted string by type.
QVariant default_value(const column_def& c)
{
    if (!c.has_default)
        return {};
    const QString sql = c.default_sql.trimmed();
    if (sql.size() >= 2 && sql.startsWith(u'\'') && sql.endsWith(u'\''))
        return sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    const qint64 whole = sql.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = sql.toDouble(&ok);
    return ok ? QVariant(real) : QVariant(sql);
}

// The pointer leads into the columns vector and holds just as long as no column is added and the
// table stays in place.
const column_def* table_def::column(const QString& name) const
{
    const int i = column_index(name);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

int table_def::column_index(const QString& name) const
{
    // Asked for every value a save checks and writes: the lengths sort out
    // nearly every other column before the slower comparison that ignores
    // case (which keeps the length of the names, all of them ASCII).
    const qsizetype length = name.size();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.size() == length && columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Lower-case names in declared order; a name in `except` that the table lacks is ignored, unlike
// in column_names_of.
QStringList table_def::column_names(const QStringList& except) const
{
    QStringList out;
    for (const column_def& c : columns)
        if (!except.contains(c.name, Qt::CaseInsensitive))
            out << c.name.toLower();
    return out;
}

QStringList table_def::column_names_of(const QStringList& wanted) const
{
    // Every wanted name is checked first, because the loop below would silently drop an unknown
    // one.
    for (const QString& w : wanted)
        if (column_index(w) < 0)
            throw std::logic_error(QStringLiteral("%1 declares no column %2").arg(name, w).toStdString());
    // Walking the declared columns gives declared order and drops repeats: for columns a, b the
    // request {b, A, a} yields {a, b}.
    QStringList out;
    for (const column_def& c : columns)
        if (wanted.contains(c.name, Qt::CaseInsensitive))
            out << c.name.toLower();
    return out;
}

schema schema::parse(const QString& text)
{
    schema out;
    QHash<QString, size_t>& seen = out.by_name_;
    auto fail = [](int line, const QString& why) {
        throw std::runtime_error(QStringLiteral("schema line %1: %2").arg(line).arg(why).toStdString());
    };
    for_each_data_line(text, [&](int n, const QStringList& f) {
        const QString& kind = f.at(0);
        if (kind == QLatin1String("table")) {
            if (f.size() < 2 || f.at(1).isEmpty())
                fail(n, QStringLiteral("table without a name"));
            const QString key = f.at(1).toLower();
            if (seen.contains(key))
                fail(n, QStringLiteral("table %1 declared twice").arg(f.at(1)));
            // Taken before the push, the size is the position the new table will get, 0 for the
            // first. Positions stay right when the vector grows or the schema is moved, where
            // pointers would not.
            seen.insert(key, out.tables_.size());
            table_def t;
            t.name = f.at(1);
            out.tables_.push_back(std::move(t));
        } else if (kind == QLatin1String("column")) {
            if (out.tables_.empty() || f.size() < 5)
                fail(n, QStringLiteral("malformed column"));
            column_def c;
            c.name = f.at(1);
            bool ok = false;
            c.type = column_type::parse(f.at(2), &ok);
            if (!ok)
                fail(n, QStringLiteral("unknown type %1").arg(f.at(2)));
            // "-" stands for no default, so a default of an empty string has to be written as
            // quoted SQL.
            c.has_default = f.at(3) != QLatin1String("-");
            if (c.has_default)
                c.default_sql = f.at(3);
            c.not_null = f.at(4) == QLatin1String("yes");
            // An optional sixth field marks a text column as "date" or "period"; a period column
            // carries both flags.
            if (f.size() > 5) {
                const bool period = f.at(5) == QLatin1String("period");
                if ((!period && f.at(5) != QLatin1String("date")) || !c.type.is_text())
                    fail(n, QStringLiteral("unknown kind %1 of column %2").arg(f.at(5), c.name));
                c.date = true;
                c.period_key = period;
            }
            table_def& t = out.tables_.back();
            if (t.column_index(c.name) >= 0)
                fail(n, QStringLiteral("column %1 declared twice").arg(c.name));
            t.columns.push_back(std::move(c));
        } else if (kind == QLatin1String("index")) {
            if (out.tables_.empty() || f.size() < 3)
                fail(n, QStringLiteral("malformed index"));
            // The third field lists the key columns, so "company, serial" gives two trimmed names;
            // an optional fourth names the index kind.
            index_def i;
            i.name = f.at(1);
            i.columns = f.at(2).split(u',', Qt::SkipEmptyParts);
            for (QString& c : i.columns)
                c = c.trimmed();
            i.unique = f.size() > 3 && f.at(3) == QLatin1String("unique");
            i.contains = f.size() > 3 && f.at(3) == QLatin1String("contains");
            if (f.size() > 3 && f.at(3) == QLatin1String("filled")) {
                // Only the rows whose last column holds something besides
                // its default: the few cards of a vehicle or a lender.
                const column_def* last = i.columns.isEmpty() ? nullptr : out.tables_.back().column(i.columns.last());
                // The column is looked up among those read so far, so it has to be declared above
                // its index. With a last column x of default 0, the condition becomes "x <> 0".
                if (!last || !last->has_default)
                    fail(n, QStringLiteral("index %1 is filled on a column without a default").arg(i.name));
                i.only_where = QStringLiteral("%1 <> %2").arg(last->name, last->default_sql);
            } else if (f.size() > 3 && f.at(3) == QLatin1String("where")) {
                // Only the rows the condition names, written as both engines
                // read it; a query reads them through the index by naming them.
                if (f.size() < 5 || f.at(4).trimmed().isEmpty())
                    fail(n, QStringLiteral("index %1 is partial without a condition").arg(i.name));
                i.only_where = f.at(4).trimmed();
            } else if (f.size() > 3 && f.at(3) == QLatin1String("rewritten")) {
                if (i.columns.size() < 2)
                    fail(n, QStringLiteral("index %1 holds nothing but its rewritten flag").arg(i.name));
                // The last listed column leaves the key and is kept apart as the flag; the size
                // check ensures that at least one key column remains.
                i.rewritten = i.columns.takeLast();
            } else if (f.size() > 3 && !i.unique && !i.contains) {
                fail(n, QStringLiteral("unknown index kind %1").arg(f.at(3)));
            }
            out.tables_.back().indexes.push_back(std::move(i));
        } else if (kind == QLatin1String("fillfactor")) {
            bool ok = false;
            // A missing percentage leaves ok false and is refused together with text that is no
            // number.
            const int percent = f.size() > 1 ? f.at(1).toInt(&ok) : 0;
            if (out.tables_.empty() || !ok || percent < 10 || percent > 100)
                fail(n, QStringLiteral("malformed fillfactor"));
            out.tables_.back().fill_factor = percent;
        } else {
            fail(n, QStringLiteral("unknown item %1").arg(kind));
        }
    });
    return out;
}

QString year_declaration_text(const QString& name, const char* missing)
{
    // Registers the compiled-in resource before the open below, which a resource linked from a
    // static library needs to be found.
    init_schema_resource();
    QFile file(QStringLiteral(":/kavon/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(missing);
    return QString::fromUtf8(file.readAll());
}

const schema& schema::year()
{
    // A function-local static is initialized once, even with several threads calling. If parsing
    // throws, it stays uninitialized and the next call tries again.
    static const schema instance =
        parse(year_declaration_text(QStringLiteral("year.tables"), "the year-database declarations are missing"));
    return instance;
}

const table_def* schema::find(const QString& table) const
{
    // Keys were stored in lower case by parse(), so the name is lowered here too. An unknown table
    // gives null, while table() throws for it.
    const auto it = by_name_.constFind(table.toLower());
    return it == by_name_.cend() ? nullptr : &tables_[*it];
}

const table_def& schema::table(const QString& name) const
{
    const table_def* t = find(name);
    if (!t)
        throw std::runtime_error(QStringLiteral("no declared table %1").arg(name).toStdString());
    return *t;
}

} // namespace kavon
