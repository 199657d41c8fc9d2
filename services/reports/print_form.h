#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "services/reports/page_settings.h"
#include "services/reports/report_layout.h"

class QAbstractItemModel;

namespace kavon {

class connection;
class report_document;
class report_rows;
struct login_state;

// What a print needs of the session, taken when the print button is pressed.
struct report_context {
    connection* conn = nullptr;    // null: no `printer_driver` rows, the defaults apply
    short company = 1;
    QString layout_folder;         // `print_layout_folder`; empty: no layout file
    QString header_1, header_2, header_3;
    QString logo_path;
    QString fiscal_year;
    QString print_time_text;       // the server time taken by the print button
    bool show_print_time = true;
    // Report key -> title; report_title() when not set.
    std::function<QString(const QString&)> title_lookup;

    static report_context from_login(const login_state& login, const QString& print_time_text);
};

// One print form as a declaration: its name (which names its layout file,
// its page settings row and its preview window), its built-in layout and
// the few ways it departs from the common pattern.
struct print_form_def {
    QString name;                           // "file_real1_REP"
    std::function<report_layout()> layout;  // the built-in layout
    QString title_key;                      // managed title ("gharar_book"); empty keeps the layout's
    bool restyle = true;                    // false: the form skips prepare_report's restyling
    QString tag;                            // the preview window's caption; empty: the title's text
    // The layout file's name without ".rpx" when it differs from the form's
    // name in more than letter case (empty: the form's name).
    QString layout_file{};
    // The rest of the standard set-up, kept by every form but the few that
    // skip it:
    bool reads_omit_date_time = true;   // false: the print time shows whenever the session shows it
    bool fiscal_year_first = false;     // `daftar` "1403سال مالي " instead of " سال مالي 1403"
    bool zoomed = true;                 // false: the preview keeps its designed size whatever the zoom
    bool centred = false;               // the preview opens centred across the area, not at its left edge
};

// A form that skips the standard set-up: its layout keeps its own fonts,
// sizes and page footer, the print time ignores `print_omit_date_time`,
// the fiscal year comes before "سال مالي " and the preview is not enlarged
// by the zoom.
void skip_standard_setup(print_form_def& def);

enum class layout_origin { file, written, built_in };

// Restyles a report as every print form is restyled before it prints
// (fonts of the old machines, minimum row heights, centred codes and dates,
// a footer with the page number alone).
void restyle_report(const QString& report_name, report_layout& layout);

// The page settings of a report: its own row, else the company's 'main'
// row, else the defaults. A null connection gives the defaults.
settings_lookup page_settings_for(connection* conn, short company, const QString& report_name);

// Restyles the layout and reads its page settings.
settings_lookup prepare_report(const QString& report_name, report_layout& layout, connection* conn,
                               short company);

// A print form while it lives: created (layout file loaded or written,
// restyled, page settings read, header filled), given the screen's texts
// and rows, then run into pages as often as needed.
class print_form {
public:
    print_form(print_form_def def, report_context context);
    ~print_form();

    const QString& name() const { return def_.name; }
    const print_form_def& definition() const { return def_; }
    const report_context& context() const { return context_; }

    layout_origin origin() const { return origin_; }
    const QString& layout_path() const { return layout_path_; }
    const QString& layout_error() const { return layout_error_; }   // a layout file that could not be read
    const report_layout& layout() const { return layout_; }
    const print_settings& settings() const { return settings_.settings; }
    settings_source settings_origin() const { return settings_.source; }
    QString title() const;   // the title label's text

    // A text of the calling screen (a filter value, a comment) into a field.
    void set_text(const QString& control, const QString& text);
    // A copy of the screen's rows, in its order and filter.
    void bind_rows(QAbstractItemModel& model, int role = Qt::DisplayRole);
    void bind_rows(std::shared_ptr<const report_rows> rows);
    // The report on its pages.
    std::shared_ptr<report_document> run() const;
    // Reads the layout file again (after the designer saved it) and keeps
    // the texts given so far.
    void reload_layout();

private:
    void initialize();
    print_form_def def_;
    report_context context_;
    report_layout layout_;
    layout_origin origin_ = layout_origin::built_in;
    QString layout_path_;
    QString layout_error_;
    settings_lookup settings_;
    std::vector<std::pair<QString, QString>> texts_;
    std::shared_ptr<const report_rows> rows_;
};

} // namespace kavon
