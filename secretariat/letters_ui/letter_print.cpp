#include "secretariat/letters_ui/letter_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "database/store/declared_query.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "secretariat/kinds/document_kinds.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

static void init_letter_sheets()
{
    Q_INIT_RESOURCE(letter_sheets);
}

namespace kavon::secretariat {

namespace {

// The columns of the lines table, as its detail row binds them.
QStringList line_fields(const report_layout& sheet)
{
    QStringList out;
    for (const report_control& c : sheet.band(band_kind::detail)->controls)
        if (!c.data_field.isEmpty())
            out << c.data_field;
    return out;
}

} // namespace

report_layout letter_layout(const letter_variant& v)
{
    init_letter_sheets();
    // The incoming sheet; the outgoing and internal sheets change it.
    report_layout l = built_in_layout(QStringLiteral(":/kavon/letters/letter.rpx"));
    if (v.kind == 2)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/letters/letter_outgoing.rpx")));
    else if (v.kind == 3)
        l = overlaid_layout(std::move(l), built_in_layout(QStringLiteral(":/kavon/letters/letter_internal.rpx")));
    l.name = v.form_name + QStringLiteral("_REP");
    return l;
}

std::unique_ptr<print_form> letter_print_form(letter_form& form, const report_context& context)
{
    if (form.shown().empty())
        return nullptr;
    const letter_variant& v = form.variant();
    print_form_def def;
    def.name = v.form_name + QStringLiteral("_REP");
    def.layout = [&v] { return letter_layout(v); };
    auto sheet = std::make_unique<print_form>(def, context);
    // The header block prints what the screen shows.
    for (const kit::field_decl& d : form.fields()->decls()) {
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
            text = QString(date).remove(QLatin1Char('/')).trimmed().isEmpty() ? letters::blank_date : date;
        }
        sheet->set_text(d.box, text);
    }
    // The referral lines (outgoing letters: the copies) as stored.
    const document_kind* kind = document_kinds::registry().find(v.document_kind);
    const referral_lines* lines = kind ? kind->lines_named(v.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja"))
                                       : nullptr;
    std::vector<QVariant> cells;
    const QStringList columns = line_fields(letter_layout(v));
    if (lines) {
        store::declared_query query(kit::session_connection(form.session()), lines->table);
        query.select(columns)
            .equal(QStringLiteral("company"), form.session().current_company)
            .equal(QStringLiteral("daftar_num"), form.shown().number);
        if (lines->code)
            query.equal(QStringLiteral("no"), *lines->code);
        query.order_by(QStringLiteral("radif"));
        const routines::record_set rows = query.rows();
        for (const QVariantList& r : rows.rows())
            for (const QVariant& value : r)
                cells.push_back(QVariant(value.toString().trimmed()));
    }
    sheet->bind_rows(std::make_shared<const report_rows>(columns, std::move(cells)));
    return sheet;
}

QWidget* show_letter_print(letter_form& form, const report_context& context)
{
    std::unique_ptr<print_form> sheet = letter_print_form(form, context);
    if (!sheet)
        return nullptr;
    auto* preview = new report_preview(std::move(sheet));
    show_form(preview);
    return preview;
}

} // namespace kavon::secretariat
