#include "secretariat/workflow/sender_print.h"

#include "secretariat/letters_ui/letter_print.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"

static void init_sender_sheets()
{
    Q_INIT_RESOURCE(sender_sheets);
}

namespace kavon::secretariat {

namespace {

// A line's value under a column of the sheet's table.
QVariant line_value(const stored_line& l, const QString& column)
{
    const std::pair<const char*, const QString*> values[] = {
        {"faras", &l.line.sender},      {"arja_date", &l.line.date}, {"olaviat", &l.line.priority},
        {"mahal", &l.line.recipient},   {"aghdam", &l.line.action},  {"pasokh", &l.answer},
        {"return_date", &l.return_date}, {"status", &l.status},      {"person_pasokh", &l.answered_by},
    };
    for (const auto& [name, value] : values)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value->trimmed();
    return QString();
}

} // namespace

QString sender_sheet_name(sender_kind kind)
{
    return kind == sender_kind::drafted ? QString() : sender_traits_of(kind).form_name + QStringLiteral("_REP");
}

report_layout sender_layout(sender_kind kind)
{
    init_sender_sheets();
    // The request's sheet; the notice's changes it.
    report_layout l = built_in_layout(QStringLiteral(":/kavon/workflow/sender_request.rpx"));
    if (kind == sender_kind::notice)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/workflow/sender_notice.rpx")));
    l.name = sender_sheet_name(kind);
    return l;
}

std::unique_ptr<print_form> sender_print_form(const sender_printable& screen, const report_context& context)
{
    const sender_print_values v = screen.print_values();
    if (v.kind == sender_kind::drafted || v.kind == sender_kind::archive)
        return nullptr;
    const bool request = v.kind == sender_kind::request;
    document_sheet sheet;
    sheet.name = sender_sheet_name(v.kind);
    sheet.layout = [kind = v.kind] { return sender_layout(kind); };
    // The title reads so whatever a layout file says.
    sheet.fields = {
        {QStringLiteral("Label11"), request ? QStringLiteral(" مديريت گردش کار ") : QStringLiteral(" مديريت اطلاع رساني ")},
        {QStringLiteral("mserial"), v.serial},
        {QStringLiteral("mdate"), v.date},
        {QStringLiteral("mmozoh"), v.subject},
        {QStringLiteral("mactive_user_name"), v.active_user},
        {QStringLiteral("mattach"), v.text},
    };
    if (request)
        sheet.fields.push_back({QStringLiteral("mpasokh"), v.answer});
    // The lines of the stored document as the screen loaded them.
    if (v.number != 0)
        sheet.lines = [lines = v.lines](const QStringList& columns) {
            std::vector<QVariantList> out;
            for (const stored_line& l : lines) {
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
    return show_document_sheet(sender_print_form(screen, context));
}

} // namespace kavon::secretariat
