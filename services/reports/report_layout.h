#pragma once
#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

// Report layouts are measured in twips (1/1440 inch), like the page settings
// of `printer_driver`: positions, sizes, margins and paper sizes alike.
constexpr int twips_per_inch = 1440;
constexpr int twips_per_point = 20;

enum class control_kind { label, field, picture, line, box, barcode };

// Stored numbering: 0 left, 1 right, 2 centred. Always physical, also in
// right-to-left reports.
enum class text_align { left = 0, right = 1, center = 2 };

// Values a field computes instead of reading a column.
enum class computed_value { none, row_number, page_number, page_count };

// Totals of a bound numeric column: running (everything printed so far),
// page (the rows of this page), group (the rows of the enclosing group),
// report (all rows).
enum class summary_kind { none, running, page, group, report };

enum border_side { border_left = 1, border_top = 2, border_right = 4, border_bottom = 8,
                   border_all = 15 };

struct font_choice {
    QString family = QStringLiteral("MS Sans Serif");
    double size = 8;   // points
    bool bold = false;
    bool italic = false;
    bool operator==(const font_choice&) const = default;
};

struct report_control {
    control_kind kind = control_kind::label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;   // twips, from the band's top left
    QString text;         // label caption, or the text given to an unbound field
    QString data_field;   // bound column (fields, barcodes)
    QString format;       // number format such as "###,###"
    QString format_field; // a column holding each row's own format (blank there: `format`)
    QMap<QString, QString> texts;   // a stored code -> the text shown for it (trimmed codes)
    computed_value computed = computed_value::none;
    summary_kind summary = summary_kind::none;
    font_choice font;
    text_align align = text_align::left;
    int border = 0;       // border_side bits
    int line_width = 15;  // twips, for lines, boxes and borders
    bool visible = true;
    bool word_wrap = false;
    // A text printed smaller, down to six points, where it would run over
    // its width at its own size: a label once, a field for each text it
    // prints (a register's captions, figures, sums and footer labels).
    bool fit_width = false;
    // The declared type of the column a field shows ("bigint",
    // "varchar(20)"), which a register lays its column out to show whole;
    // empty: not declared.
    QString holds{};
    QColor fore = Qt::black;
    QColor back;          // invalid: transparent
    QByteArray image;     // picture: encoded image bytes (PNG, JPEG ...)

    bool is_text() const { return kind == control_kind::label || kind == control_kind::field; }
};

enum class band_kind { report_header, page_header, group_header, detail, group_footer,
                       page_footer, report_footer };

struct report_band {
    band_kind kind = band_kind::detail;
    QString name;          // PageHeader, Detail, PageFooter ...
    int height = 0;        // twips
    bool visible = true;
    QString group_field;   // group header and footer: the column whose change starts a group
    // Band options: keep_together never splits an instance over two pages
    // (always so in this engine), can_grow lets wrapped text raise the band,
    // can_shrink lowers the band to the bottom of its lowest visible control.
    bool keep_together = false;
    bool can_grow = false;
    bool can_shrink = false;
    std::vector<report_control> controls;

    report_control* control(const QString& name);   // case-insensitive
    const report_control* control(const QString& name) const;
};

// One report's layout: its bands in printing order (report header, page
// header, group headers outermost first, detail, group footers innermost
// first, page footer, report footer), each present at most once except groups.
struct report_layout {
    QString name;
    int print_width = 0;          // twips: the width the layout was drawn for
    bool right_to_left = true;    // paragraph direction of its texts
    std::vector<report_band> bands;

    report_band* band(band_kind kind);
    const report_band* band(band_kind kind) const;
    report_band* band(const QString& name);   // case-insensitive
    // The first control of that name in any band (case-insensitive).
    report_control* control(const QString& name);
    const report_control* control(const QString& name) const;
    // Bound and computed fields may refer to columns; these are the names used.
    QStringList bound_fields() const;
};

// A band of `kind` under its layout name, `height` twips high; the other
// settings are the band's defaults.
report_band band_of(band_kind kind, const QString& name, int height = 0);

// A label (with its text) or a field at its place in a band; the other
// settings are the control's defaults.
report_control placed_text(control_kind kind, const QString& name, const QString& text, int left, int top, int width,
                           int height, text_align align = text_align::right);

QString to_string(control_kind kind);
QString to_string(band_kind kind);
QString to_string(computed_value value);
QString to_string(summary_kind kind);
bool from_string(const QString& text, control_kind& out);
bool from_string(const QString& text, band_kind& out);
bool from_string(const QString& text, computed_value& out);
bool from_string(const QString& text, summary_kind& out);

} // namespace kavon
