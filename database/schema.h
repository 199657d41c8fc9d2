#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QVariant;

namespace kavon {

// A column type as the layouts write it (int, varchar(50), numeric(15,3),
// varchar(max), money, image, datetime ...), parsed once.
struct column_type {
    enum class base {
        bit, tinyint, smallint, int_, bigint, numeric, money, real, float_,
        char_, varchar, nvarchar, text, image, datetime
    };
    base kind = base::int_;
    int width = 0;   // char/varchar length, numeric precision; 0 = max/none
    int scale = 0;   // numeric scale

    static column_type parse(const QString& text, bool* ok = nullptr);
    QString to_string() const;   // back to the written form
    bool is_text() const { return kind == base::char_ || kind == base::varchar || kind == base::nvarchar || kind == base::text; }
    bool is_integer() const { return kind == base::bit || kind == base::tinyint || kind == base::smallint || kind == base::int_ || kind == base::bigint; }
    bool operator==(const column_type&) const = default;
};

struct column_def {
    QString name;
    column_type type;
    bool has_default = false;
    QString default_sql;   // an SQL literal: '' , 0, '    /  /  ', 1.5
    bool not_null = false;
    // A Persian date "yyyy/mm/dd" kept as text (the empty date the mask
    // "    /  /  "): a written value must be a day of the calendar.
    bool date = false;
    // A date column that also holds the month-end keys the period runs
    // write (declared `period`): such a key is the last day the runs give
    // its month, Esfand 30 in every year, whether or not that day exists.
    bool period_key = false;
};

// A column's declared default as a value: a quoted text, else a number;
// invalid when it declares none.
QVariant default_value(const column_def& c);

struct index_def {
    QString name;           // as the layout names it, unique per table only
    QStringList columns;
    bool unique = false;
    // A "contains-search" index: it serves `column LIKE '%text%'` on its
    // text columns, which a b-tree cannot (see dialect::contains_index_sql).
    bool contains = false;
    // The rows the index holds, where it holds only some: the condition
    // that its last column differs from the column's declared default
    // (declared `filled`), which no NULL meets either. A statement finds
    // its rows here only when it names this condition itself
    // (declared_query adds it where its conditions leave the default out);
    // empty: every row.
    QString only_where{};
    // A flag a period run rewrites over many rows at once, held as the
    // last key (declared `rewritten`: the last column listed) for the
    // statements that test it from the index alone, on an engine whose
    // update rewrites only the indexes holding a changed column (see
    // dialect::rewrites_every_index). Empty: none; not among `columns`.
    QString rewritten{};
};

struct table_def {
    QString name;
    std::vector<column_def> columns;
    std::vector<index_def> indexes;
    // How full (percent) the engine fills a page when rows are written, so
    // that an update finds room for a row's new version on its own page; 0:
    // the engine's default. Engines without the notion ignore it.
    int fill_factor = 0;

    const column_def* column(const QString& name) const;
    int column_index(const QString& name) const;   // -1 when absent
    // The names of its columns in declared order, in lower case (the keys a
    // row read whole is held under), but those of `except`.
    QStringList column_names(const QStringList& except = {}) const;
    // Those of its columns that `wanted` names (in any case), in declared
    // order and in lower case: a reader that uses a few of a wide table's
    // columns reads no others. A name the table does not declare is the
    // caller's fault and throws std::logic_error.
    QStringList column_names_of(const QStringList& wanted) const;
};

// The declared layout of a year database, read once from the compiled-in
// declaration file. Lookups ignore case, as the original server did.
class schema {
public:
    static const schema& year();
    // Parses declaration text (see database/schema/README); throws
    // std::runtime_error naming the line on a malformed declaration.
    static schema parse(const QString& text);

    const std::vector<table_def>& tables() const { return tables_; }
    const table_def* find(const QString& table) const;
    const table_def& table(const QString& name) const;   // throws when absent

private:
    std::vector<table_def> tables_;
    // Lower-case name -> position in tables_: lookups run on every save and
    // every record step, and a scan over some 340 tables each time is waste.
    QHash<QString, size_t> by_name_;
};

} // namespace kavon
