/*
 * Builds a printable report from a form's declaration and the session's data. Construction picks
 * the layout, restyles it, reads the page settings and fills the header; the screen's texts and
 * rows are added afterwards, and run() combines layout, rows and page geometry into a document.
 * Reloading repeats the whole set-up from a fresh layout and then puts the remembered texts back,
 * while the bound rows stay untouched. Trouble with the layout file or the settings table does not
 * stop a print: the built-in layout or the default settings take over.
 */
#include "services/reports/print_form.h"

#include "database/connection.h"
#include "services/login_state.h"
#include "services/reports/layout_file.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_title.h"
#include "database/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

namespace kavon {

namespace {

// The comparison is exact, letter case included. A control in any other font counts as
// deliberately styled and keeps its font.
bool is_old_system_font(const report_control& c)
{
    const QString& f = c.font.family;
    return f == QLatin1String("Arial") || f == QLatin1String("MS Dialog") || f == QLatin1String("MS Sans Serif");
}

bool has_font(const report_control& c) { return c.is_text() || c.kind == control_kind::barcode; }

bool starts_with_h(const QString& name) { return name.startsWith(QLatin1Char('H'), Qt::CaseInsensitive); }

} // namespace

report_context report_context::from_login(const login_state& login, const QString& print_time_text)
{
    report_context c;
    // A borrowed pointer: the context does not keep the connection alive, so the session must
    // outlast the form's use of it.
    c.conn = login.shared_connection.get();
    c.company = login.current_company;
    c.layout_folder = login.print_layout_folder;
    c.header_1 = login.company_header_1;
    c.header_2 = login.company_header_2;
    c.header_3 = login.company_header_3;
    c.logo_path = login.company_logo_path;
    c.fiscal_year = login.current_fiscal_year;
    c.print_time_text = print_time_text;
    c.show_print_time = login.show_print_time;
    return c;
}

// Works in place and is meant to run once per layout: a second pass would add another 200 twips to
// the footer of a report whose name starts with H.
void restyle_report(const QString& report_name, report_layout& layout)
{
    static const QStringList centred_fields = {
        QStringLiteral("UNIT"), QStringLiteral("DATE"), QStringLiteral("SERIAL"), QStringLiteral("FACTOR"),
        QStringLiteral("CENTER"), QStringLiteral("PROJEH"), QStringLiteral("CENTER_CODE"),
        QStringLiteral("PROJEH_CODE")};
    const bool tall = starts_with_h(report_name);

    if (auto* detail = layout.band(band_kind::detail)) {
        detail->keep_together = true;
        detail->can_grow = true;
        detail->can_shrink = true;
        const auto* radif = detail->control(QStringLiteral("radif"));
        // Taken before the loop, which may raise `radif` itself, so that every control is judged
        // by the designed height. Without a `radif` it is 0 and the minimum of 400 applies.
        const int h = radif ? radif->height : 0;
        for (auto& c : detail->controls) {
            if (has_font(c)) {
                // This skips the height and centring steps as well, not just the font. Controls
                // that carry no font, such as images, do go on to the height step.
                if (!is_old_system_font(c))
                    continue;
                c.font.family = QStringLiteral("selkaSELKA");
                c.font.bold = true;
                c.font.size = c.format.isEmpty() ? 8 : 9;
            }
            // A line's height is its slope: raising it would tilt it.
            if (c.kind != control_kind::line) {
                // With a `radif` of 300, a control of 250 grows to 400, and to 500 in a report
                // whose name starts with H. With a `radif` of 600 the first minimum is off, but
                // the second still holds.
                if (h < 600 && c.height < 400)
                    c.height = 400;
                if (tall && c.height < 500)
                    c.height = 500;
            }
            if (c.is_text()
                && (c.name.compare(QLatin1String("RADIF"), Qt::CaseInsensitive) == 0
                    || c.name.compare(QLatin1String("UNIT"), Qt::CaseInsensitive) == 0
                    || centred_fields.contains(c.data_field.toUpper())))
                c.align = text_align::center;
        }
    }
    if (auto* header = layout.band(band_kind::page_header)) {
        for (auto& c : header->controls) {
            if (has_font(c) && is_old_system_font(c)) {
                c.font.family = QStringLiteral("selka");
                c.font.bold = true;
                if (c.font.size < 8)
                    c.font.size = 8;
            }
            if (c.name == QLatin1String("daftar") || c.name == QLatin1String("date_time"))
                c.align = text_align::center;
        }
    }
    if (auto* footer = layout.band(band_kind::page_footer)) {
        if (tall)
            footer->height += 200;
        for (auto& c : footer->controls) {
            if (has_font(c) && is_old_system_font(c)) {
                c.font.family = QStringLiteral("selka");
                c.font.bold = true;
                c.font.size = 8;
            }
            if (c.name == QLatin1String("from") || c.name == QLatin1String("pagenum2"))
                c.visible = false;
        }
    }
}

// Overwrites just these four flags, so a form must set any different value for them after this
// call.
void skip_standard_setup(print_form_def& def)
{
    def.restyle = false;
    def.reads_omit_date_time = false;
    def.fiscal_year_first = true;
    def.zoomed = false;
}

settings_lookup page_settings_for(connection* conn, short company, const QString& report_name)
{
    if (!conn)
        return {};
    // A database error is reported to the user and the print goes on with the defaults, which are
    // A4 landscape.
    try {
        return printer_driver_store(*conn).settings_for(company, report_name);
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
}

settings_lookup prepare_report(const QString& report_name, report_layout& layout, connection* conn,
                               short company)
{
    restyle_report(report_name, layout);
    return page_settings_for(conn, company, report_name);
}

print_form::print_form(print_form_def def, report_context context)
    : def_(std::move(def)), context_(std::move(context))
{
    // Needs def_ and context_ in place, which the initialiser list has seen to.
    initialize();
}

print_form::~print_form() = default;

void print_form::initialize()
{
    // The layout: a file that exists wins over the built-in layout, which is
    // written there the first time so that the designer can edit it.
    const report_layout built_in = def_.layout ? def_.layout() : report_layout{};
    // Everything the previous run left is reset first, so a reload cannot show an old path, error
    // or origin.
    layout_ = built_in;
    origin_ = layout_origin::built_in;
    layout_error_.clear();
    layout_path_.clear();
    if (!context_.layout_folder.trimmed().isEmpty())
        layout_path_ = layout_file_path(context_.layout_folder, def_.layout_file.isEmpty() ? def_.name : def_.layout_file);
    if (!layout_path_.isEmpty()) {
        if (QFileInfo::exists(layout_path_)) {
            report_layout from_file;
            // Read into a separate layout, so a file that fails halfway leaves the built-in one
            // intact and the origin at `built_in`.
            if (read_layout_file(layout_path_, from_file, &layout_error_)) {
                layout_ = std::move(from_file);
                origin_ = layout_origin::file;
            }
            // An unreadable file is kept for the user to mend or delete;
            // this print uses the built-in layout.
        } else if (write_layout_file(layout_path_, built_in, &layout_error_)) {
            // The file receives the layout as declared, before restyling, so reading it on a later
            // print restyles it once and not twice.
            origin_ = layout_origin::written;
        }
    }
    if (layout_.name.isEmpty())
        layout_.name = def_.name;

    // Restyle and page settings. A form that skips the restyling still reads
    // its own settings, never those the last report left behind.
    settings_ = def_.restyle ? prepare_report(def_.name, layout_, context_.conn, context_.company)
                             : page_settings_for(context_.conn, context_.company, def_.name);
    // A layout drawn wider than an upright page would lose its right-hand
    // part off the paper. Unless the report has settings of its own, such a
    // page is turned: the company's general upright page is meant for the
    // narrow reports.
    print_settings& page = settings_.settings;
    // On upright A4 with margins of 150 the content is 11906 - 300 = 11606 twips wide, so a layout
    // of 12000 is turned. Paper 256 is left out because its orientation is ignored. The change
    // stays in this form's copy and is not saved.
    if (settings_.source != settings_source::own && page.portrait() && page.paper_size != custom_paper
        && layout_.print_width > page_geometry_for(page).content().width())
        page.orientation = 2;

    // Header.
    auto set = [this](const char* control, const QString& text) {
        if (auto* c = layout_.control(QLatin1String(control)))
            c->text = text;
    };
    set("company_name1", context_.header_1);
    set("company_name2", context_.header_2);
    set("company_name3", context_.header_3);
    // The session's switch has the last word: when it is off the time is blank whatever the form
    // or its settings say.
    const bool omit = (def_.reads_omit_date_time && settings_.settings.omit_date_time != 0) || !context_.show_print_time;
    set("date_time", omit ? QString() : context_.print_time_text);
    if (auto* logo = layout_.control(QStringLiteral("Image1"))) {
        QFile f;
        QByteArray bytes;
        // At most 16 MiB is read, and the bytes must decode as an image before they are used.
        // Otherwise the control is hidden.
        if (!context_.logo_path.isEmpty() && open_outside_file(f, context_.logo_path))
            bytes = f.read(16 * 1024 * 1024);
        if (!bytes.isEmpty() && !QImage::fromData(bytes).isNull())
            logo->image = bytes;
        else
            logo->visible = false;
    }
    set("daftar", def_.fiscal_year_first ? context_.fiscal_year + QStringLiteral("سال مالي ")
                                         : QStringLiteral(" سال مالي ") + context_.fiscal_year);
    // Without a key the layout's own Label11 text stays.
    if (!def_.title_key.isEmpty()) {
        const QString title = context_.title_lookup ? context_.title_lookup(def_.title_key)
                                                    : report_title(context_.conn, context_.company, def_.title_key);
        set("Label11", QStringLiteral(" گزارش ") + title);
    }
    // Every detail row shows its number.
    if (auto* detail = layout_.band(band_kind::detail))
        if (auto* radif = detail->control(QStringLiteral("radif")))
            if (radif->computed == computed_value::none && radif->data_field.isEmpty())
                radif->computed = computed_value::row_number;
    // Last on purpose: a text given by the screen wins over the header values set above, even for
    // the same control.
    for (const auto& [control, text] : texts_)
        if (auto* c = layout_.control(control))
            c->text = text;
}

// Trimmed because the managed title is built with a leading blank; empty when the layout has no
// Label11.
QString print_form::title() const
{
    const auto* c = layout_.control(QStringLiteral("Label11"));
    return c ? c->text.trimmed() : QString();
}

// The text is remembered even if the current layout lacks the control, since a reloaded layout may
// have it. Names match without regard to case, so a second text for "Comment" under "comment"
// replaces the first.
void print_form::set_text(const QString& control, const QString& text)
{
    for (auto& t : texts_)
        if (t.first.compare(control, Qt::CaseInsensitive) == 0) {
            t.second = text;
            if (auto* c = layout_.control(control))
                c->text = text;
            return;
        }
    texts_.emplace_back(control, text);
    if (auto* c = layout_.control(control))
        c->text = text;
}

// Takes a snapshot, so later changes in the model do not reach the print. A new call replaces the
// rows bound before.
void print_form::bind_rows(QAbstractItemModel& model, int role)
{
    rows_ = std::make_shared<const report_rows>(report_rows::snapshot(model, role));
}

void print_form::bind_rows(std::shared_ptr<const report_rows> rows)
{
    rows_ = std::move(rows);
}

// The geometry is computed on each call from the settings held, including a turn made by
// initialize(). Without bound rows the document receives a null pointer.
std::shared_ptr<report_document> print_form::run() const
{
    return std::make_shared<report_document>(layout_, rows_, page_geometry_for(settings_.settings));
}

// Page settings, title and logo are read again too, not just the layout file.
void print_form::reload_layout()
{
    initialize();
}

} // namespace kavon
