#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace kavon {

class connection;

// The page settings of one report, as the table `printer_driver` keeps them
// (all measures in twips).
struct print_settings {
    int orientation = 2;      // `printer_no_form`: 1 portrait, anything else landscape
    int paper_size = 9;       // `printer_no_paper`: Windows paper number, 256 user defined
    int top_margin = 150;
    int bottom_margin = 150;
    int left_margin = 150;
    int right_margin = 150;
    int paper_height = 1000;  // used with paper 256 only
    int paper_width = 1000;
    int omit_date_time = 0;   // `print_date_time`: non-zero leaves the print time off

    bool portrait() const { return orientation == 1; }
    bool operator==(const print_settings&) const = default;
};

constexpr int custom_paper = 256;
constexpr int max_margin = 999;
constexpr int max_setting = 32767;   // every box holds a 16-bit value

// The paper list of the page-settings screen: 42 rows, 1 to 41 then 256.
struct paper_entry {
    int number;
    QString name;
};
const std::vector<paper_entry>& paper_list();
QString paper_name(int number);   // empty when the number is not in the list

// A Windows paper number of the list as the size its name gives, in twips
// as the paper is defined (before any turn); A4 for a number not listed.
QSize paper_twips(int windows_number);
QPageSize page_size_for_paper(int windows_number);

// The page a report is laid out on.
struct page_geometry {
    int width = 0;    // twips, as the paper lies (landscape: the long side)
    int height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    QPageSize page_size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    QRect content() const { return QRect(left, top, width - left - right, height - top - bottom); }
    QPageLayout page_layout() const;   // no margins: the report draws its own
};

// Standard sizes turn with the orientation; a user-defined size (256) is
// taken as typed, width across and height down.
page_geometry page_geometry_for(const print_settings& settings);

// Why settings cannot be saved, as the message shown to the user; empty
// when they can.
QString page_settings_problem(const print_settings& settings);

enum class settings_source { own, main, defaults };

struct settings_lookup {
    print_settings settings;
    settings_source source = settings_source::defaults;
};

// The rows of `printer_driver` of one company. The general row of a company
// is named 'main'. Rows whose margins lie outside 0..999 are not used.
class printer_driver_store {
public:
    explicit printer_driver_store(connection& conn) : conn_(conn) {}

    static QString main_name() { return QStringLiteral("main"); }

    // The company's row for `report_name` (compared trimmed and without
    // regard to case), if it exists and is usable.
    std::optional<print_settings> find(short company, const QString& report_name);
    // The report's own row, else the company's 'main' row, else the defaults.
    settings_lookup settings_for(short company, const QString& report_name);
    // Replaces the company's row for the report (or 'main' when the name is
    // empty) in one transaction. Refused settings throw std::invalid_argument
    // carrying the message of page_settings_problem; database errors throw
    // db_error.
    void save(short company, const QString& report_name, const print_settings& settings);

private:
    connection& conn_;
};

} // namespace kavon
