/*
 * Reads the compiled-in declaration of grantable rights and answers lookups on it. get() parses
 * the text once into menu grids and report grids, and the counts and searches walk those vectors.
 * A grid line opens a grid, and the right lines after it fill that grid until the next grid line.
 * The first bad line ends parsing with an exception carrying its number. read_access_resource also
 * serves the other tables of the access library.
 */
#include "access/rights_catalogue.h"
#include "access/access_resources.h"
#include "database/data_lines.h"

#include <QFile>
#include <QSet>
#include <stdexcept>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void kavon_init_access_rights_resource()
{
    Q_INIT_RESOURCE(access_rights);
}

namespace kavon {

QString read_access_resource(const QString& name)
{
    static const bool once = (kavon_init_access_rights_resource(), true);
    (void)once;
    QFile file(QStringLiteral(":/kavon/access/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing compiled-in resource " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

namespace {

[[noreturn]] void bad_line(int number, const QString& why)
{
    throw std::runtime_error(QStringLiteral("rights catalogue line %1: %2").arg(number).arg(why).toStdString());
}

} // namespace

rights_catalogue rights_catalogue::parse(const QString& text)
{
    rights_catalogue result;
    // Points into a vector of result. A push_back may move that vector's grids, but each one is
    // followed by a fresh assignment, so no stale pointer is used.
    right_grid* current = nullptr;
    for_each_data_line(text, [&](int n, const QStringList& f) {
        const QString& type = f[0];
        if (type == QLatin1String("menu_grid") || type == QLatin1String("report_grid")) {
            // The fifth field is the key prefix in a menu grid and the module word in a report
            // grid.
            if (f.size() != 5)
                bad_line(n, QStringLiteral("a grid line has five fields"));
            bool ok = false;
            right_grid grid;
            grid.tab = f[1].toInt(&ok);
            if (!ok)
                bad_line(n, QStringLiteral("tab is not a number"));
            grid.name = f[2];
            grid.tab_caption = f[3];
            if (type == QLatin1String("menu_grid")) {
                grid.kind = right_grid_kind::menu;
                grid.key_prefix = f[4];
                result.menu_.push_back(grid);
                current = &result.menu_.back();
            } else {
                grid.kind = right_grid_kind::report;
                // Added before the test for "-", so a tab without a grid still has its caption; a
                // right line straight after such a tab is an error.
                result.report_tabs_ << grid.tab_caption;
                if (grid.name == QLatin1String("-")) {
                    current = nullptr;   // a tab without a grid
                    return;
                }
                grid.module_word = f[4];
                result.report_.push_back(grid);
                current = &result.report_.back();
            }
        } else if (type == QLatin1String("right")) {
            if (!current)
                bad_line(n, QStringLiteral("a right outside a grid"));
            if (f.size() != 3)
                bad_line(n, QStringLiteral("a right line has three fields"));
            // A lone "-" means no key. In a menu grid it then fails the prefix test, unless that
            // grid's prefix is empty.
            right_row row{f[1], f[2] == QLatin1String("-") ? QString() : f[2]};
            if (current->kind == right_grid_kind::menu) {
                if (!row.key.startsWith(current->key_prefix))
                    bad_line(n, QStringLiteral("key outside its grid's prefix"));
            } else if (!row.key.isEmpty()) {
                bad_line(n, QStringLiteral("report rights have no key"));
            }
            current->rows.push_back(row);
        } else {
            bad_line(n, QStringLiteral("unknown line type"));
        }
    });
    return result;
}

const rights_catalogue& rights_catalogue::get()
{
    static const rights_catalogue catalogue = parse(read_access_resource(QStringLiteral("catalogue.tsv")));
    return catalogue;
}

int rights_catalogue::menu_row_count() const
{
    int n = 0;
    for (const auto& g : menu_)
        n += int(g.rows.size());
    return n;
}

int rights_catalogue::report_row_count() const
{
    int n = 0;
    for (const auto& g : report_)
        n += int(g.rows.size());
    return n;
}

const right_grid* rights_catalogue::menu_grid(const QString& name) const
{
    for (const auto& g : menu_)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

const right_grid* rights_catalogue::report_grid_for_word(const QString& module_word) const
{
    for (const auto& g : report_)
        if (g.module_word == module_word)
            return &g;
    return nullptr;
}

QStringList rights_catalogue::menu_keys() const
{
    QStringList keys;
    QSet<QString> seen;
    // A key that stands in several grids is listed once, at its first place.
    for (const auto& g : menu_)
        for (const auto& r : g.rows)
            if (!seen.contains(r.key)) {
                seen.insert(r.key);
                keys << r.key;
            }
    return keys;
}

QString without_kaf(const QString& text)
{
    // Trimmed last, so a blank laid bare by a removed letter goes too: kaf, blank, "abc" gives
    // "abc".
    QString out = text;
    out.remove(QChar(0x0643));   // Arabic kaf
    out.remove(QChar(0x06A9));   // Persian keheh
    return out.trimmed();
}

bool same_caption(const QString& a, const QString& b)
{
    return without_kaf(a) == without_kaf(b);
}

} // namespace kavon
