#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kavon {

// The rules of form enlargement that need no widget: factors, scaled
// geometry, dialog placement and grid layout file names. Every scaled value
// is computed from the designed value, so applying a rule again gives the
// same result instead of growing the form a second time.
namespace zoom {

// The five zoom settings; anything else is treated as 0.
bool is_valid(int zoom_percent);

// (100 + zoom) / 100 for positions, widths and most sizes.
double factor(int zoom_percent);
// Form heights: 1.11 at 12, (zoom + 98) / 100 at 25, 50 and 75.
double form_height_factor(int zoom_percent);
// Button heights: as the form height, but 1.12 at 12.
double button_height_factor(int zoom_percent);

int scaled(double designed, double factor);
QRect scaled_rect(const QRect& designed, int zoom_percent);
QSize scaled_form_size(const QSize& designed, int zoom_percent);
QRect scaled_button_rect(const QRect& designed, int zoom_percent);

// Where a dialog of designed size `form` goes on `screen` so that it stays
// centred after the enlargement: left = (screen − form) / 2 − form × zoom /
// 200; top = (screen height − form height) × top_share.
QPoint dialog_position(const QRect& screen, const QSize& form, int zoom_percent, double top_share);

// Font sizes of the enlargement, from the designed size in points.
double general_font_size(double designed, int zoom_percent, bool is_check_or_option);
double tree_font_size(double designed, int zoom_percent);
double button_font_size(double designed, int zoom_percent);
struct label_font { double size; bool bold; };
label_font label_font_for(double designed, bool designed_bold, int zoom_percent, bool window_coloured);

// Grids: header and body font sizes, the smallest row height (pixels), the
// extra width of the last column (pixels) and the odd-row colour by name.
struct grid_fonts { double header; bool header_bold; double body; int min_row_height; };
grid_fonts grid_fonts_for(int zoom_percent);
double last_column_extra(int zoom_percent, int column_count);
QColor grid_odd_row_colour(const QString& grid_name, int column_count);

// The width change of column 0 that fits the columns to the grid
// (all in pixels); 0 when nothing changes.
int fit_first_column_change(int grid_width, int columns_total, bool record_selectors);

} // namespace zoom

// Grid layout files: the form's name, then the grid's number less one
// (nothing for the first grid), then ".grd". A name shorter than ten
// characters gives its last character's value, a longer one its last two
// characters' value; a value with no leading digit counts as 0.
QString grid_layout_suffix(const QString& grid_name);
QString grid_layout_file_name(const QString& form_name, const QString& grid_name);
// Full path in `folder`; the form name is made a safe file-name component.
QString grid_layout_file(const QString& folder, const QString& form_name, const QString& grid_name);

} // namespace kavon
