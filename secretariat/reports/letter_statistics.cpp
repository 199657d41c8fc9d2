/*
 * Counts a company's finalised letters per subject, actioner, centre, project or kind over a span
 * of registration dates. find_statistic supplies the declaration and statistic_defaults the
 * opening dates that count_letters takes. count_letters asks for one grouped count, adds the
 * groups into rows held in a map by key, and sorts them in Persian order. Centres and projects
 * need a second query that turns codes into names. The declarations, labels and block columns are
 * static tables shared by all calls.
 */
#include "secretariat/reports/letter_statistics.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <map>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/sqlite_extras.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/settings/automation_settings.h"

namespace kavon::secretariat::reports {

namespace {

// Form, column and key names go through fromLatin1 and must stay plain ASCII; the captions are
// Persian and need fromUtf8. The print layout's name is derived: `kavon_amar_mozoh` gives
// `kavon_amar_mozoh_rep`.
statistic_decl make(const char* form, const char* caption, statistic_grouping grouping, const char* column,
                    const char* key, const char* key_caption, const char* print_caption)
{
    statistic_decl d;
    d.form_name = QString::fromLatin1(form);
    d.caption = QString::fromUtf8(caption);
    d.grouping = grouping;
    d.group_column = QString::fromLatin1(column);
    d.key_field = QString::fromLatin1(key);
    d.key_caption = QString::fromUtf8(key_caption);
    d.print_form = d.form_name + QStringLiteral("_rep");
    d.print_caption = QString::fromUtf8(print_caption);
    return d;
}

// The columns of the kinds statistic's blocks, in the labels' order.
const QStringList& kind_block_columns()
{
    // Paired by position with kind_block_labels(), so a column added, removed or moved here needs
    // the same change there; otherwise blocks get the wrong label or none is found.
    static const QStringList columns = {QStringLiteral("morsal"), QStringLiteral("nameh"), QStringLiteral("tabag"),
                                        QStringLiteral("olaviat")};
    return columns;
}

// A null QVariant leaves that end of the range open, so filling in only one of the two dates still
// gives a usable range.
QVariant date_bound(const QString& text)
{
    return is_blank_date(text) ? QVariant() : QVariant(text);
}

// The counts of one group added into a row.
void add_counts(statistic_row& row, const routines::record_set& counted, int r)
{
    // Adds instead of assigning because several groups can fall into one row. The names read here
    // must match the ones count_letters gives its counted cases and total.
    row.incoming += counted.value(r, QStringLiteral("in_nameh")).toLongLong();
    row.outgoing += counted.value(r, QStringLiteral("out_nameh")).toLongLong();
    row.internal += counted.value(r, QStringLiteral("int_nameh")).toLongLong();
    row.all += counted.value(r, QStringLiteral("sum_nameh")).toLongLong();
}

// Rows by key, in Persian order of the keys.
std::vector<statistic_row> in_order(const std::map<QString, statistic_row>& by_key)
{
    std::vector<statistic_row> out;
    out.reserve(by_key.size());
    for (const auto& [key, row] : by_key)
        out.push_back(row);
    const QCollator order = persian_collator();
    std::stable_sort(out.begin(), out.end(), [&order](const statistic_row& a, const statistic_row& b) {
        // Where the collator calls two different keys equal, plain string comparison decides,
        // which keeps their order the same from run to run.
        const int c = order.compare(a.key, b.key);
        return c != 0 ? c < 0 : a.key < b.key;
    });
    return out;
}

} // namespace

const std::vector<statistic_decl>& letter_statistics()
{
    using g = statistic_grouping;
    // `group_column` is read for column grouping only; the other groupings choose their columns
    // inside count_letters, so the kinds entry can leave it empty.
    static const std::vector<statistic_decl> all = {
        make("kavon_amar_mozoh", "گزارش آماري از موضوع نامه & اتوماسيون اداري", g::column, "mozoh", "mozoh",
             "موضوع نامه", "موضوع نامه"),
        make("kavon_amar_aghdam", "گزارش آماري از اقدام كننده ها  & اتوماسيون اداري", g::column, "aghdam", "aghdam",
             "اقدام كننده", "اقدام كننده ها"),
        make("kavon_amar_center", "گزارش آماري از مراكز & اتوماسيون اداري", g::centre, "center", "center_name",
             "نام مركز", "مراكز"),
        make("kavon_amar_projeh", "گزارش آماري از پروژه ها & اتوماسيون اداري", g::project, "projeh", "projeh_name",
             "نام پروژه", "پروژه ها"),
        make("kavon_amar_morsal", "گزارش آماري از نوع/طبقه بندي & اتوماسيون اداري", g::kinds, "", "mozoh",
             "نوع / طبقه", "نوع / طبقه"),
    };
    return all;
}

// The pointer leads into the static table, so it stays valid and must not be deleted. An unknown
// name gives null, which callers have to check.
const statistic_decl* find_statistic(const QString& form_name)
{
    for (const statistic_decl& d : letter_statistics())
        if (d.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const QStringList& kind_block_labels()
{
    static const QStringList labels = {QStringLiteral("مرسله - "), QStringLiteral("موضوع - "),
                                       QStringLiteral("طبقه - "), QStringLiteral("الويت - ")};
    return labels;
}

std::vector<statistic_row> count_letters(const store::login& who, const statistic_decl& decl, const QString& from,
                                         const QString& to)
{
    store::declared_query letters(who.db(), QStringLiteral("kavon_sanad"));
    letters.equal(QStringLiteral("final"), 1)
        .equal(QStringLiteral("company"), who.company)
        .range(QStringLiteral("daftar_date"), date_bound(from), date_bound(to));
    // Each case names a result column and the `no_sanad` value it counts. A group with letters of
    // kinds 1, 1, 2 and 4 gives 2 incoming, 1 outgoing, 0 internal and 4 in the total.
    const std::vector<store::counted_case> kinds = {
        {QStringLiteral("in_nameh"), 1}, {QStringLiteral("out_nameh"), 2}, {QStringLiteral("int_nameh"), 3}};
    const QString total = QStringLiteral("sum_nameh");

    if (decl.grouping == statistic_grouping::kinds) {
        // One pass over the letters by the four columns together; each block
        // then adds up its own column's values.
        const QStringList& columns = kind_block_columns();
        const routines::record_set counted = store::grouped_counts(letters, columns, QStringLiteral("no_sanad"), kinds, total);
        std::vector<statistic_row> out;
        for (int block = 0; block < columns.size(); ++block) {
            // A value recurs in many combined groups and is summed here. If A/X has 3 letters and
            // A/Y has 2, the first block shows A with 5 and the second X with 3 and Y with 2. A
            // letter can thus count once in every block, so totals must not be added across
            // blocks.
            std::map<QString, statistic_row> by_value;
            for (int r = 0; r < counted.size(); ++r) {
                const QString value = counted.value(r, columns.at(block)).toString();
                if (value.trimmed().isEmpty())
                    continue;
                statistic_row& row = by_value[value];
                row.key = value;
                add_counts(row, counted, r);
            }
            for (statistic_row& row : in_order(by_value)) {
                // The label goes on after sorting, so the order depends on the values alone.
                row.key = kind_block_labels().at(block) + row.key;
                out.push_back(row);
            }
        }
        return out;
    }

    const QString column = decl.grouping == statistic_grouping::column ? decl.group_column
                           : decl.grouping == statistic_grouping::centre ? QStringLiteral("center")
                                                                          : QStringLiteral("projeh");
    const routines::record_set counted = store::grouped_counts(letters, {column}, QStringLiteral("no_sanad"), kinds, total);
    std::map<QString, statistic_row> by_key;
    if (decl.grouping == statistic_grouping::column) {
        for (int r = 0; r < counted.size(); ++r) {
            const QString key = counted.value(r, column).toString();
            // A null and an empty value both read as the key "", so they share one row, which is
            // kept here, unlike in the kinds blocks.
            statistic_row& row = by_key[key];
            row.key = key;
            add_counts(row, counted, r);
        }
        return in_order(by_key);
    }

    // Centres and projects: each code's letters go to every centre of the
    // company holding that code, under its name; a code no centre holds
    // drops out, and centres of one name share a row.
    const bool centre = decl.grouping == statistic_grouping::centre;
    const QString table = centre ? QStringLiteral("center") : QStringLiteral("projeh");
    const QString code_column = centre ? QStringLiteral("center_code") : QStringLiteral("projeh_code");
    const QString name_column = centre ? QStringLiteral("center_name") : QStringLiteral("projeh_name");
    // Leads from a code's text to its row in `counted`. Only codes that occur on counted letters
    // are collected, so a centre or project without letters gets no row.
    QHash<QString, int> row_of_code;
    QVariantList codes;
    for (int r = 0; r < counted.size(); ++r) {
        const QString code = counted.value(r, column).toString();
        row_of_code.insert(code, r);
        codes << code;
    }
    // Without any group there is nothing to name, so the second query is skipped.
    if (codes.isEmpty())
        return {};
    store::declared_query names(who.db(), table);
    names.select({code_column, name_column})
        .equal(QStringLiteral("company"), who.company)
        .in_list(code_column, codes);
    const routines::record_set found = names.rows();
    for (int r = 0; r < found.size(); ++r) {
        const auto at = row_of_code.constFind(found.value(r, code_column).toString());
        if (at == row_of_code.constEnd())
            continue;
        const QString name = found.value(r, name_column).toString();
        // Say code 12 has 5 letters and belongs to centres A and B, and code 13 has 2 and belongs
        // to A as well: A shows 7 and B shows 5. The rows can therefore add up to more than the 7
        // letters there are.
        statistic_row& row = by_key[name];
        row.key = name;
        add_counts(row, counted, *at);
    }
    return in_order(by_key);
}

statistic_dates statistic_defaults(const store::login& who)
{
    statistic_dates out{empty_date_text, empty_date_text};
    const letters::registration_span dates = letters::registration_span_of(who);
    if (!dates.found)
        return out;
    const int rule =
        automation_settings_store(who.db(), who.company, settings_edition::secretariat).peek().check_date_report;
    // With any rule but 1 both ends are the same date, so the statistic opens on the latest
    // registration day alone.
    out.from = rule == 1 ? dates.earliest : dates.latest;
    out.to = dates.latest;
    return out;
}

} // namespace kavon::secretariat::reports
