/*
 * Turns the values a screen hands over into the printed sheet of a request, a notice or an archive
 * document. sender_print_form reads those values once and fills a document_sheet with a name, the
 * header texts, a function that yields the layout and, for a stored document, a function that
 * yields the referral rows. Both functions hold copies of what they need, so they do not lean on
 * the call's local variables. The layouts are Qt resources, registered just before they are read,
 * and values meet them by control and column name.
 */
#include "secretariat/workflow/sender_print.h"

#include "secretariat/letters_ui/letter_print.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"

// Kept outside the namespaces below because Q_INIT_RESOURCE cannot be used inside one.
static void init_sender_sheets()
{
    Q_INIT_RESOURCE(sender_sheets);
}

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// A line's value under a column of the sheet's table.
QVariant line_value(const stored_line& l, const QString& column)
{
    // Pointers into the line, so building the table copies no text; they hold only while l lives,
    // which covers this call.
    const std::pair<const char*, const QString*> values[] = {
        {"faras", &l.line.sender},      {"arja_date", &l.line.date}, {"olaviat", &l.line.priority},
        {"mahal", &l.line.recipient},   {"aghdam", &l.line.action},  {"pasokh", &l.answer},
        {"return_date", &l.return_date}, {"status", &l.status},      {"person_pasokh", &l.answered_by},
    };
    // Case does not matter: a layout column written "PASOKH" still finds the answer.
    for (const auto& [name, value] : values)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value->trimmed();
    // An unknown column gives an empty cell rather than a missing one, so the later cells of the
    // row keep their places.
    return QString();
}

// The kinds with a sheet.
bool has_sheet(sender_kind kind)
{
    return kind == sender_kind::request || kind == sender_kind::notice || kind == sender_kind::archive;
}

// The header texts of the kind's sheet, by the layout's controls; the title
// reads as the kind's whatever a layout file says.
std::vector<sheet_field> header_fields(const sender_print_values& v)
{
    const auto field = [](const char* control, const QString& text) {
        return sheet_field{QLatin1String(control), text};
    };
    // Archive returns here: it has its own labels and carries neither the active user nor an
    // answer.
    if (v.kind == sender_kind::archive)
        return {field("Label11", QStringLiteral(" بايگاني و آرشيو ")),
                field("mserial", v.serial),
                field("mdate", v.date),
                field("mmozoh", v.subject),
                field("mtabag", v.class_text),
                field("molaviat", v.group),
                field("mbaygan_date", v.archive_date),
                field("mbaygan_place", v.archive_place),
                field("mattach", v.text)};
    const bool request = v.kind == sender_kind::request;
    const QString title = request ? QStringLiteral(" مديريت گردش کار ") : QStringLiteral(" مديريت اطلاع رساني ");
    std::vector<sheet_field> out = {field("Label11", title),
                                    field("mserial", v.serial),
                                    field("mdate", v.date),
                                    field("mmozoh", v.subject),
                                    field("mactive_user_name", v.active_user),
                                    field("mattach", v.text)};
    // The answer box goes last and for a request alone, so a request has seven fields and a notice
    // six.
    if (request)
        out.push_back(field("mpasokh", v.answer));
    return out;
}

} // namespace

QString sender_sheet_name(sender_kind kind)
{
    return has_sheet(kind) ? sender_traits_of(kind).form_name + QStringLiteral("_REP") : QString();
}

report_layout sender_layout(sender_kind kind)
{
    init_sender_sheets();
    // The request's sheet; the notice's and the archive's change it.
    report_layout l = built_in_layout(QStringLiteral(":/kavon/workflow/sender_request.rpx"));
    // The notice and archive files are laid over the request's layout, so a change to the
    // request's sheet can show in all three.
    if (kind == sender_kind::notice)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/workflow/sender_notice.rpx")));
    else if (kind == sender_kind::archive)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/workflow/sender_archive.rpx")));
    // Set after the overlay, so the kind's name wins over a name from either file. A kind without
    // a sheet gets the request's layout under an empty name.
    l.name = sender_sheet_name(kind);
    return l;
}

std::unique_ptr<print_form> sender_print_form(const sender_printable& screen, const report_context& context)
{
    const sender_print_values v = screen.print_values();
    if (!has_sheet(v.kind))
        return nullptr;
    document_sheet sheet;
    sheet.name = sender_sheet_name(v.kind);
    // Takes the kind by value; the layout is read when the function is called, not here.
    sheet.layout = [kind = v.kind] { return sender_layout(kind); };
    sheet.fields = header_fields(v);
    if (v.kind == sender_kind::archive)
        sheet.tag = QStringLiteral(" گزارش چاپي بايگاني و آرشيو ") + QStringLiteral(" & اتوماسيون اداري ");
    // The lines of the stored document as the screen loaded them.
    if (v.number != 0)
        sheet.lines = [lines = v.lines](const QStringList& columns) {
            std::vector<QVariantList> out;
            for (const stored_line& l : lines) {
                // Cells follow the order of the columns asked for: "mahal", "status" gives the
                // recipient, then the status.
                QVariantList row;
                for (const QString& column : columns)
                    row << line_value(l, column);
                out.push_back(std::move(row));
            }
            return out;
        };
    return document_sheet_form(sheet, context);
}

QWidget* show_sender_print(const sender_printable& screen, const report_context& context)
{
    // For a kind without a sheet the form passed on here is null.
    return show_document_sheet(sender_print_form(screen, context));
}

} // namespace kavon::secretariat
