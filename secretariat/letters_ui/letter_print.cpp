/*
 * Turns the letter on a screen into a printable sheet and opens it in a preview window.
 * letter_print_form reads the header texts from the form's boxes and sets up a query for the
 * stored lines, packing both with a layout function into a document_sheet. document_sheet_form
 * then builds the print_form from that: it sets the header texts, asks the layout which columns
 * its detail row binds, and fetches the lines for exactly those columns. The query runs inside
 * that call, so the letter form has to stay alive until the sheet is built.
 */
#include "secretariat/letters_ui/letter_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"

// Kept outside the namespace because Q_INIT_RESOURCE declares the resource's init function at the
// point of use, and within kavon it would name a function that does not exist.
static void init_letter_sheets()
{
    Q_INIT_RESOURCE(letter_sheets);
}

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The columns of the lines table, as its detail row binds them.
QStringList line_fields(const report_layout& sheet)
{
    // Keeps the order of the controls, and that order fixes the order of the cells in each row.
    // Controls with fields "radif", "" and "mahal" give {"radif", "mahal"}. The layout must have a
    // detail band.
    QStringList out;
    for (const report_control& c : sheet.band(band_kind::detail)->controls)
        if (!c.data_field.isEmpty())
            out << c.data_field;
    return out;
}

} // namespace

report_layout letter_layout(const letter_variant& v)
{
    // Must come before the first ":/kavon/letters/" path is loaded.
    init_letter_sheets();
    // The incoming sheet; the outgoing and internal sheets change it.
    report_layout l = built_in_layout(QStringLiteral(":/kavon/letters/letter.rpx"));
    if (v.kind == 2)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/letters/letter_outgoing.rpx")));
    else if (v.kind == 3)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/letters/letter_internal.rpx")));
    // Set after the overlay, so the name follows the register whichever sheet was laid on top,
    // such as "kavon_auto_nameh_out_REP".
    l.name = v.form_name + QStringLiteral("_REP");
    return l;
}

std::unique_ptr<print_form> document_sheet_form(const document_sheet& sheet, const report_context& context)
{
    print_form_def def;
    def.name = sheet.name;
    def.layout = sheet.layout;
    def.tag = sheet.tag;
    auto form = std::make_unique<print_form>(def, context);
    for (const sheet_field& f : sheet.fields)
        form->set_text(f.control, f.text);
    // The table binds the columns of the built-in detail row.
    const QStringList columns = line_fields(sheet.layout());
    // Cells lie row after row in one flat list: two lines of three columns make six cells.
    // value(i) gives an empty variant where a line is too short, so each row keeps its full width
    // and later rows do not shift.
    std::vector<QVariant> cells;
    if (sheet.lines)
        for (const QVariantList& line : sheet.lines(columns))
            for (int i = 0; i < columns.size(); ++i)
                cells.push_back(line.value(i));
    form->bind_rows(std::make_shared<const report_rows>(columns, std::move(cells)));
    return form;
}

QWidget* show_document_sheet(std::unique_ptr<print_form> sheet)
{
    return show_preview(std::move(sheet));
}

std::unique_ptr<print_form> letter_print_form(letter_form& form, const report_context& context)
{
    // With no letter shown the sheet prints the boxes as they stand and no
    // lines, as the workflow screens print theirs.
    const letter_variant& v = form.variant();
    document_sheet sheet;
    sheet.name = v.form_name + QStringLiteral("_REP");
    sheet.layout = [&v] { return letter_layout(v); };
    // The header block prints what the screen shows.
    for (const kit::field_decl& d : form.fields()->decls()) {
        // A declared field without a widget on this screen prints nothing.
        QWidget* box = form.fields()->box(d.box);
        if (!box)
            continue;
        QString text;
        if (auto* check = qobject_cast<QCheckBox*>(box))
            text = check->isChecked() ? QStringLiteral("بله") : QStringLiteral("خير");
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            text = combo->currentText().trimmed();
        else if (auto* line = qobject_cast<QLineEdit*>(box))
            text = line->text().trimmed();
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(box))
            text = notes->toPlainText();
        // Dates print as the box shows them: a date never entered as the
        // empty mask.
        if (d.kind == kit::field_kind::date) {
            const QString date = kit::declared_fields::value_of(d, box).toString();
            text = is_blank_date(date) ? empty_date_text : date;
        }
        sheet.fields.push_back({d.box, text});
    }
    // The referral lines (outgoing letters: the copies) as stored.
    const document_kind* kind = document_kinds::registry().find(v.document_kind);
    // An unknown document kind, or one without such lines, leaves sheet.lines unset and the table
    // is bound with no rows.
    const referral_lines* lines = kind ? kind->lines_named(v.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja"))
                                       : nullptr;
    if (lines && !form.shown().empty())
        sheet.lines = [&form, lines](const QStringList& columns) {
            store::declared_query query(kit::session_connection(form.session()), lines->table);
            // Selecting in the order of the columns asked for keeps each value under its own
            // control.
            query.select(columns)
                .equal(QStringLiteral("company"), form.session().current_company)
                .equal(QStringLiteral("daftar_num"), form.shown().number);
            // The code narrows the rows further where the kind declares one; without it, company
            // and register number alone select them.
            if (lines->code)
                query.equal(QStringLiteral("no"), *lines->code);
            query.order_by(QStringLiteral("radif"));
            const routines::record_set rows = query.rows();
            std::vector<QVariantList> out;
            for (const QVariantList& r : rows.rows()) {
                QVariantList line;
                for (const QVariant& value : r)
                    line << QVariant(value.toString().trimmed());
                out.push_back(std::move(line));
            }
            return out;
        };
    return document_sheet_form(sheet, context);
}

QWidget* show_letter_print(letter_form& form, const report_context& context)
{
    return show_document_sheet(letter_print_form(form, context));
}

} // namespace kavon::secretariat
