/*
 * Holds the tick state of the rights grids in bool tables shaped like the catalogue, and converts
 * between them and a user's stored rights. The constructor sizes menu_ and report_ from the
 * catalogue, so one grid and row index addresses both a tick and its catalogue row. load replaces
 * all ticks from a stored user; the two ticked_ methods walk save_order to list the rights for a
 * save. The catalogue is held by reference and must outlive the object.
 */
#include "admin/rights_ticks.h"

#include <QStringList>
#include <algorithm>

namespace kavon::admin {

namespace {

// The order in which a save gathers the ticked rights: each module's menu
// grid, then its report grid (by module word; none for four modules).
struct save_module {
    // Compared with the catalogue grid's name; a menu grid that save_order does not name yields no
    // rights.
    const char* menu_grid;
    const char* module_word;
};

const save_module save_order[] = {
    {"SSDBGrid_hasab", "hasab"}, {"SSDBGrid_nagad", "nagad"},   {"SSDBGrid_ruved", nullptr},
    {"SSDBGrid_bojeh", "bojeh"}, {"SSDBGrid_stock", "stock"},   {"SSDBGrid_anbar", "anbar"},
    {"SSDBGrid_sale", "sale"},   {"SSDBGrid_kharid", "kharid"}, {"SSDBGrid_amval", "amval"},
    {"SSDBGrid_kavon", "kavon"}, {"SSDBGrid_auto", "auto"},     {"SSDBGrid_gharar", "gharar"},
    {"SSDBGrid_file", nullptr},  {"SSDBGrid_monshi", nullptr},  {"SSDBGrid_amkan", nullptr},
    {"SSDBGrid_person", "person"}, {"SSDBGrid_tolid", "tolid"},
};

const QStringList highlighted_grids{
    QStringLiteral("SSDBGrid_stock"), QStringLiteral("SSDBGrid_kharid"), QStringLiteral("SSDBGrid_sale"),
    QStringLiteral("SSDBGrid_tolid"), QStringLiteral("SSDBGrid_amval"), QStringLiteral("SSDBGrid_auto"),
    QStringLiteral("SSDBGrid_person"), QStringLiteral("SSDBGrid_file")};

} // namespace

rights_ticks::rights_ticks(const rights_catalogue& catalogue) : catalogue_(catalogue)
{
    for (const right_grid& g : catalogue_.menu_grids())
        menu_.emplace_back(g.rows.size(), false);
    for (const right_grid& g : catalogue_.report_grids())
        report_.emplace_back(g.rows.size(), false);
}

void rights_ticks::set_menu_grid(int grid, bool on)
{
    // An index outside the grids is ignored here, whereas the setters for a single tick index
    // without a check.
    if (grid >= 0 && grid < menu_grid_count())
        std::fill(menu_[size_t(grid)].begin(), menu_[size_t(grid)].end(), on);
}

void rights_ticks::set_report_grid(int grid, bool on)
{
    if (grid >= 0 && grid < report_grid_count())
        std::fill(report_[size_t(grid)].begin(), report_[size_t(grid)].end(), on);
}

void rights_ticks::set_all(bool on)
{
    for (int g = 0; g < menu_grid_count(); ++g)
        set_menu_grid(g, on);
    for (int g = 0; g < report_grid_count(); ++g)
        set_report_grid(g, on);
}

void rights_ticks::load(const user_record& user)
{
    // Clearing first makes the result depend on this user alone; ticks of a user loaded before do
    // not linger.
    set_all(false);
    const auto& menus = catalogue_.menu_grids();
    for (const user_menu_right& stored : user.menu_rights) {
        const QString key = stored.key.trimmed();
        for (size_t g = 0; g < menus.size(); ++g) {
            if (!key.startsWith(menus[g].key_prefix))
                continue;
            // The loops do not stop at a match: a key that fits several grids or several rows
            // ticks all of them.
            for (size_t r = 0; r < menus[g].rows.size(); ++r)
                if (menus[g].rows[r].key.trimmed() == key)
                    menu_[g][r] = true;
        }
    }
    const auto& reports = catalogue_.report_grids();
    for (const user_report_right& stored : user.report_rights) {
        const QString word = stored.module_word.trimmed();
        // Kafs are removed from the stored caption and from the row's caption alike, so captions
        // that differ only in their kafs still match.
        const QString caption = without_kaf(stored.caption).trimmed();
        for (size_t g = 0; g < reports.size(); ++g) {
            if (reports[g].module_word != word)
                continue;
            for (size_t r = 0; r < reports[g].rows.size(); ++r)
                if (without_kaf(reports[g].rows[r].caption.trimmed()) == caption)
                    report_[g][r] = true;
        }
    }
}

std::vector<user_menu_right> rights_ticks::ticked_menu_rights() const
{
    std::vector<user_menu_right> out;
    const auto& menus = catalogue_.menu_grids();
    // The outer loop runs over save_order, not the catalogue, so a ticked hasab row comes before a
    // ticked stock row whatever the order of the tabs.
    for (const save_module& m : save_order) {
        for (size_t g = 0; g < menus.size(); ++g) {
            if (menus[g].name != QLatin1String(m.menu_grid))
                continue;
            // set_all also ticks rows with a blank caption; the caption test keeps those from
            // becoming rights.
            for (size_t r = 0; r < menus[g].rows.size(); ++r)
                if (menu_[g][r] && !menus[g].rows[r].caption.trimmed().isEmpty())
                    out.push_back({menus[g].rows[r].caption.trimmed(), menus[g].rows[r].key.trimmed()});
        }
    }
    return out;
}

std::vector<user_report_right> rights_ticks::ticked_report_rights() const
{
    std::vector<user_report_right> out;
    const auto& reports = catalogue_.report_grids();
    for (const save_module& m : save_order) {
        if (!m.module_word)
            continue;
        for (size_t g = 0; g < reports.size(); ++g) {
            if (reports[g].module_word != QLatin1String(m.module_word))
                continue;
            // The right carries the catalogue's caption with its kafs in place, not the reduced
            // form that load compares.
            for (size_t r = 0; r < reports[g].rows.size(); ++r)
                if (report_[g][r] && !reports[g].rows[r].caption.trimmed().isEmpty())
                    out.push_back({reports[g].rows[r].caption.trimmed(), reports[g].module_word});
        }
    }
    return out;
}

bool rights_ticks::highlights(const right_grid& grid, const right_row& row)
{
    // 12 is the length of the phrase (7 letters, a blank, 4 letters), so this tests how the
    // caption begins; text after the phrase does not matter.
    return grid.kind == right_grid_kind::menu && highlighted_grids.contains(grid.name)
        && row.caption.trimmed().left(12) == QStringLiteral("اطلاعات پايه");
}

} // namespace kavon::admin
