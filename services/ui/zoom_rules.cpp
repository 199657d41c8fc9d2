#include "services/ui/zoom_rules.h"

#include <QDir>
#include <cmath>

#include "services/files/safe_name.h"
#include "services/ui/look.h"

namespace kavon {
namespace zoom {

bool is_valid(int zoom_percent)
{
    return zoom_percent == 0 || zoom_percent == 12 || zoom_percent == 25
        || zoom_percent == 50 || zoom_percent == 75;
}

double factor(int zoom_percent)
{
    return is_valid(zoom_percent) ? (100.0 + zoom_percent) / 100.0 : 1.0;
}

double form_height_factor(int zoom_percent)
{
    if (!is_valid(zoom_percent) || zoom_percent == 0)
        return 1.0;
    if (zoom_percent == 12)
        return 1.11;
    return (zoom_percent + 98.0) / 100.0;
}

double button_height_factor(int zoom_percent)
{
    if (zoom_percent == 12)
        return 1.12;
    return form_height_factor(zoom_percent);
}

int scaled(double designed, double factor)
{
    return static_cast<int>(std::lround(designed * factor));
}

QRect scaled_rect(const QRect& designed, int zoom_percent)
{
    const double f = factor(zoom_percent);
    return QRect(scaled(designed.x(), f), scaled(designed.y(), f),
                 scaled(designed.width(), f), scaled(designed.height(), f));
}

QSize scaled_form_size(const QSize& designed, int zoom_percent)
{
    return QSize(scaled(designed.width(), factor(zoom_percent)),
                 scaled(designed.height(), form_height_factor(zoom_percent)));
}

QRect scaled_button_rect(const QRect& designed, int zoom_percent)
{
    const double f = factor(zoom_percent);
    return QRect(scaled(designed.x(), f), scaled(designed.y(), f),
                 scaled(designed.width(), f),
                 scaled(designed.height(), button_height_factor(zoom_percent)));
}

QPoint dialog_position(const QRect& screen, const QSize& form, int zoom_percent, double top_share)
{
    const int zoom = is_valid(zoom_percent) ? zoom_percent : 0;
    const double left = (screen.width() - form.width()) / 2.0 - form.width() * zoom / 200.0;
    const double top = (screen.height() - form.height()) * top_share;
    return QPoint(screen.x() + static_cast<int>(std::lround(left)),
                  screen.y() + static_cast<int>(std::lround(std::max(0.0, top))));
}

double general_font_size(double designed, int zoom_percent, bool is_check_or_option)
{
    if (zoom_percent == 50)
        return is_check_or_option ? 8 : designed + 1;
    if (zoom_percent == 75)
        return is_check_or_option ? 9 : designed + 1;
    return designed;
}

double tree_font_size(double designed, int zoom_percent)
{
    return zoom_percent == 75 ? designed + 1 : designed;
}

double button_font_size(double designed, int zoom_percent)
{
    return (zoom_percent == 50 || zoom_percent == 75) ? designed + 1 : designed;
}

label_font label_font_for(double designed, bool designed_bold, int zoom_percent, bool window_coloured)
{
    if (window_coloured) {
        if (zoom_percent == 50)
            return {designed + 1, designed_bold};
        if (zoom_percent == 75)
            return {designed + 1, true};
        return {designed, designed_bold};
    }
    switch (zoom_percent) {
    case 25: return {9, false};
    case 50: return {designed + 1, false};
    case 75: return {designed + 1, true};
    default: return {designed, designed_bold};
    }
}

grid_fonts grid_fonts_for(int zoom_percent)
{
    switch (zoom_percent) {
    case 12: return {8, false, 8, twips(330)};
    case 25: return {9, false, 8, twips(360)};
    case 50: return {8, false, 8, twips(400)};
    case 75: return {8, true, 8, twips(400)};
    default: return {0, false, 0, 0};
    }
}

double last_column_extra(int zoom_percent, int column_count)
{
    const bool one = column_count == 1;
    switch (zoom_percent) {
    case 12: return twips_f(50);
    case 25: return twips_f(one ? 80 : 100);
    case 50: return twips_f(one ? 150 : 180);
    case 75: return twips_f(one ? 200 : 280);
    default: return 0;
    }
}

QColor grid_odd_row_colour(const QString& grid_name, int column_count)
{
    if (column_count < 3)
        return QColor(220, 255, 217);
    const QString name = grid_name.toUpper();
    static const struct { const char* names[6]; QColor colour; } table[] = {
        {{"SSDBGRID1", "SSDBGRID5", "SSDBGRID9", "SSDBGRID10", "SSDBGRID11", "SSDBGRID15"}, QColor(240, 240, 224)},
        {{"SSDBGRID2", "SSDBGRID6", "SSDBGRID12"}, QColor(255, 240, 240)},
        {{"SSDBGRID3", "SSDBGRID7", "SSDBGRID13"}, QColor(227, 255, 254)},
        {{"SSDBGRID4", "SSDBGRID14"}, QColor(255, 254, 217)},
        {{"SSDBGRID8"}, QColor(220, 255, 217)},
    };
    for (const auto& row : table)
        for (const char* candidate : row.names)
            if (candidate && name == QLatin1String(candidate))
                return row.colour;
    return QColor();   // invalid: keep the grid's own alternate colour
}

int fit_first_column_change(int grid_width, int columns_total, bool record_selectors)
{
    if (record_selectors) {
        const int room = grid_width - twips(600);
        return columns_total < room ? room - columns_total : 0;
    }
    const double room = grid_width - twips_f(300);
    if (columns_total - twips_f(50) < room)
        return static_cast<int>(std::lround(room - columns_total + twips_f(10)));
    return 0;
}

} // namespace zoom

namespace {
// The numeric value of a text read from the left as far as it is digits.
int leading_number(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
}

QString grid_layout_suffix(const QString& grid_name)
{
    const QString tail = grid_name.size() < 10 ? grid_name.right(1) : grid_name.right(2);
    const int number = leading_number(tail) - 1;
    return number == 0 ? QString() : QString::number(number);
}

QString grid_layout_file_name(const QString& form_name, const QString& grid_name)
{
    return safe_file_name_component(form_name) + grid_layout_suffix(grid_name) + QStringLiteral(".grd");
}

QString grid_layout_file(const QString& folder, const QString& form_name, const QString& grid_name)
{
    return QDir(folder).filePath(grid_layout_file_name(form_name, grid_name));
}

} // namespace kavon
