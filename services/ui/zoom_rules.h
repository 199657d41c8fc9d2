#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

// The rules of form enlargement that need no widget: factors, scaled
// geometry, dialog placement and grid layout file names. Every scaled value
// is computed from the designed value, so applying a rule again gives the
// same result instead of growing the form a second time.
namespace zoom {

// The five zoom settings; anything else is treated as 0.
bool is_valid(int zoom_percent);

// The next smaller of the zoom settings above 0 (12 stays 12): what a form
// too large for its room at the user's zoom is shown at instead.
int smaller_zoom(int zoom_percent);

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

// 3-D buttons. A button keeps a style code and a bevel width (0 draws it
// flat); some names and captions get their own colours.
struct button_look {
    int style = 2;
    int bevel_width = 2;
    QColor background;    // invalid: left as it is
    QColor text;          // invalid: left as it is
    bool transparent = false;
    int extra_height = 0; // pixels
};
// `width` and `height` are the enlarged size in pixels.
button_look button_look_for(const QString& name, const QString& caption, int designed_style,
                            int designed_bevel, int zoom_percent, int width, int height);

// Tab controls: the tab strip's height grows by a quarter at 50 and a third
// at 75; the font is 8 and 9 there. The first strip of a form and its second
// have their own backgrounds (invalid for any other).
double tab_height_factor(int zoom_percent);
double tab_font_size(double designed, int zoom_percent);
QColor tab_background(const QString& tab_name);

// A form's first grid shows two header lines, except on the letter
// registers, which lay their headers out themselves.
bool wants_two_header_lines(const QString& form_name, const QString& grid_name);

// Multi-column combos and grid drop-downs: fonts and row height, and what
// their names ask of their columns.
struct list_fonts { double header; bool header_bold; double body; int row_height; };
list_fonts combo_fonts_for(int zoom_percent, bool data_bound);
list_fonts drop_down_fonts_for(int zoom_percent);
// Column widths: × f for a drop-down, × (zoom + 75) / 100 for a data-bound
// combo, except at 25 where its columns keep their width.
double combo_column_factor(int zoom_percent);

// What a combo's or drop-down's name asks of one column.
struct column_rule {
    int column = 0;
    bool centred = false;
    bool fill = false;        // as wide as the combo itself
    int width = 0;            // pixels, 0: unchanged
    bool filter_hint = false; // " ( f9 key for Filtering ) " before the caption
};
// A column the list takes from the rows at a place of its own.
struct added_column {
    int at = 0;
    QString field;
    QString caption;
    int width = 0;            // pixels
};
struct list_rules {
    std::vector<column_rule> columns;
    std::vector<added_column> added;
    bool text_centred = false;
    QString header_caption;   // one header line over column 0
};
// `fields` are the list's column fields in order; `hidden` says which are
// not shown.
list_rules combo_rules_for(const QString& name, const QStringList& fields, const QList<bool>& hidden,
                           const QStringList& captions);
list_rules drop_down_rules_for(const QString& name, const QStringList& fields, const QList<bool>& hidden);
QString with_filter_hint(const QString& caption);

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
