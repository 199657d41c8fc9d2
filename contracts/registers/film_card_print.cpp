// The films register's print: a card of labelled values per film of the
// search result, in the result grid's sort and filter.
#include "contracts/registers/film_registers.h"

#include <QStandardItemModel>
#include <QTableView>

#include "database/store/declared_query.h"
#include "services/reports/report_rows.h"

#include "kit/grid/grid_print.h"
#include "kit/grid/listed_rows.h"
#include <memory>
#include "kit/grid/screen_view.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::contracts {

namespace {

// Prints one card of labelled values for each film the films grid lists. A single table of
// captions and fields drives both the layout, which places a label and a value per entry, and the
// read, which fetches exactly those columns for the listed serials. The form name ties the pieces
// together: the layout, the print registry and the view print are all keyed by it. A print request
// takes the grid's model, reads the full rows, binds them to a form and hands the form to the
// preview; a null at an early step means no preview opens.
const QString card_form = QStringLiteral("gharar_film_film_rep");

struct card_item {
    const char* caption;
    const char* field;
};

// The order here is the order on the card. The 28 short values come first and fill fourteen lines
// in pairs; the cast and the summary follow, each on a line of its own. An entry added here is
// both printed and read, so its field has to be a column of gharar_film_film.
const card_item card_items[] = {
    {"كد سريال", "serial"},          {"نام فيلم", "film_name"},         {"نام تهيه كننده", "tahiyeh"},
    {"نام تهيه كننده 2", "tahiyeh2"}, {"نام تهيه كننده 3", "tahiyeh3"}, {"نام كارگردان", "cargardan"},
    {"سال توليد", "year_tolid"},      {"زمان", "time"},                  {"قطع", "no_film"},
    {"قالب فيلم", "ghalab"},          {"نويسنده", "writer"},             {"فيلمبردار", "filmbardar"},
    {"انيماتور", "animator"},         {"تدوين", "tadvin"},               {"موسيقي", "sound"},
    {"صدا بردار", "sada"},            {"صداگذار", "sada_ghozar"},        {"دستيار فيمبردار", "d_filmbardar"},
    {"مدير توليد", "tolid"},          {"عكاس", "photo"},                 {"منشي صحنه", "sahneh"},
    {"دستيار كارگردان", "d_cargardan"}, {"مجري طرح", "tarh"},            {"دستيار صدابردار", "d_sada"},
    {"نور پرداز", "noor"},            {"مدير تداركات", "tadarok"},       {"نويسنده گفتار", "writer_sound"},
    {"گوينده گفتار متن", "speaker_sound"}, {"بازيگران", "actor"},        {"خلاصه فيلم", "summery"},
};

// The card: two labelled values a line, right to left; the cast and the
// summary across the width.
report_layout card_layout()
{
    register_outline outline;
    outline.title = QStringLiteral("گزارش اطلاعات فيلمها");
    outline.row_number_width = 0;
    outline.page_totals = false;
    outline.report_totals = false;
    outline.print_width = 10800;
    report_layout l = register_layout(card_form, outline);
    report_band* detail = l.band(band_kind::detail);
    // The card replaces whatever controls the common register layout put in the detail band.
    detail->controls.clear();
    detail->can_grow = true;
    constexpr int line = 330, label_width = 1700, value_width = 3500, right = 10700;
    int top = 60, column = 0, n = 0;
    for (const card_item& item : card_items) {
        // The two wide fields are recognised by name, so renaming either in the table turns it
        // into a half-width value.
        const bool wide = QLatin1String(item.field) == QLatin1String("actor") || QLatin1String(item.field) == QLatin1String("summery");
        // A wide value needs a whole line, so a line with only its right half filled is closed
        // first. Without this, an odd number of short values would put the wide one over the left
        // half's place.
        if (wide && column == 1) {
            column = 0;
            top += line;
        }
        // Positions run from the right edge. The right column's label starts at 10700 - 1700 =
        // 9000 and its value at 9000 - 3500 - 50 = 5450; the left column's label starts at 9000 -
        // 5300 = 3700 and its value at 150.
        const int label_left = right - label_width - column * (label_width + value_width + 100);
        // A wide value is 2 * 3500 + 1700 + 100 = 8800 across, so it starts at 9000 - 8800 - 50 =
        // 150, flush with the left column's values.
        const int width = wide ? 2 * value_width + label_width + 100 : value_width;
        report_control label = placed_text(control_kind::label, QStringLiteral("Label%1").arg(++n),
                                           QString::fromUtf8(item.caption), label_left, top, label_width, line - 30);
        report_control value = placed_text(control_kind::field, QLatin1String(item.field), {},
                                           label_left - width - 50, top, width, line - 30);
        value.data_field = QLatin1String(item.field);
        value.fit_width = true;   // a longer value prints smaller, whole
        detail->controls.push_back(label);
        detail->controls.push_back(value);
        if (wide || column == 1) {
            column = 0;
            top += line;
        } else {
            column = 1;
        }
    }
    // A rule under each card.
    report_control rule;
    rule.kind = control_kind::line;
    rule.name = QStringLiteral("Line1");
    rule.left = 100;
    rule.top = top + 60;
    rule.width = right - 100;
    rule.height = 0;
    detail->controls.push_back(rule);
    // Height follows the last line used, so the band fits however many entries the table has: now
    // the lines end at 60 + 16 * 330 = 5340, the rule lies at 5400 and the band is 5460 high.
    detail->height = top + 120;
    return l;
}

} // namespace

print_form_def film_card_print_def()
{
    print_form_def def;
    def.name = card_form;
    def.layout = card_layout;
    return def;
}

std::unique_ptr<print_form> film_card_print_form(QAbstractItemModel& listed, const report_context& context)
{
    // The rows are read afresh from the database, so there is no form without a connection; the
    // caller gets null and shows nothing.
    if (!context.conn)
        return nullptr;
    // The films the grid lists, in its order (every row fetched), with every
    // column.
    QStringList fields;
    for (const card_item& item : card_items)
        fields << QLatin1String(item.field);
    std::unique_ptr<QStandardItemModel> cards =
        kit::listed_serial_rows(listed, *context.conn, context.company, QStringLiteral("gharar_film_film"), fields);
    if (!cards)
        return nullptr;
    auto form = std::make_unique<print_form>(film_card_print_def(), context);
    form->bind_rows(*cards);
    return form;
}

void register_film_register_prints()
{
    print_form_registry::instance().add_declared(card_form, film_card_print_def);
    kit::add_view_print(card_form, [](const kit::screen_view& screen, const report_context& context) -> QWidget* {
        QTableView* grid = screen.table(QStringLiteral("SSDBGrid2"));
        // A screen without this grid, or a grid not yet given a model, has no films to print.
        if (!grid || !grid->model())
            return nullptr;
        std::unique_ptr<print_form> form = film_card_print_form(*grid->model(), context);
        return form ? show_preview(std::move(form)) : nullptr;
    });
}

} // namespace kavon::contracts
