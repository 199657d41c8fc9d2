/*
 * Turns the asset book's list into a sheet of labels, four to a printed row, and prints it in one
 * of four styles. `build_label_sheet` writes the labels into the line model `SSDBGrid2` of the
 * book screen, and `book_label_sheet` reads them back, so a print shows what that model holds at
 * that moment. `show_label_sheet` joins a layout to a row set built for the same style. The two
 * meet only by column name (`label1`, `label1_plain`, `label1_name` and so on), so a slot renamed
 * on one side must be renamed on the other.
 */
#include "assets/books/label_sheet.h"

#include <QHash>
#include <QStandardItemModel>

#include "database/store/declared_query.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/reports/code39.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/busy.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

// The line model that holds the sheet between ticking and printing; building and reading must use
// the same name.
const QString sheet_grid = QStringLiteral("SSDBGrid2");
const QString tahoma = QStringLiteral("Tahoma");
const QString barcode_font = QStringLiteral("IDAutomationHC39M Free Version");
// Labels asked for in one statement when the names are read.
constexpr int labels_per_statement = 500;

// Gives `label1` to `label4`. The layout's data fields and the columns of the print rows are both
// made from it, which keeps them matched.
QString slot(int n) { return QStringLiteral("label%1").arg(n); }

report_control text_field(const QString& name, int left, int top, int width, int height, const QString& font, double size)
{
    // The control is bound by its own name: `data_field` equals `name`, so the row set needs a
    // column so called.
    report_control c = placed_text(control_kind::field, name, QString(), left, top, width, height, text_align::center);
    c.data_field = name;
    c.font.family = font;
    c.font.size = size;
    return c;
}

report_control bars(const QString& name, int left, int top, int width, int height)
{
    report_control c = text_field(name, left, top, width, height, barcode_font, 8.5);
    // Only the kind and the control name change. The data field stays `label1`, while the control
    // becomes `label1_bars`.
    c.kind = control_kind::barcode;
    c.name = name + QStringLiteral("_bars");
    return c;
}

// The names of the company's cards of the labels, in one query per batch.
QHash<QString, QString> card_names(const store::login& who, const std::vector<label_row>& sheet)
{
    QStringList labels;
    for (const label_row& r : sheet)
        for (const QString& l : r)
            if (!l.isEmpty())
                labels << l;
    // Each label is asked for once, however often it stands on the sheet. Empty slots were skipped
    // above, so a sheet of empty slots runs no query at all.
    labels.removeDuplicates();
    QHash<QString, QString> out;
    for (qsizetype first = 0; first < labels.size(); first += labels_per_statement) {
        QVariantList part;
        for (qsizetype i = first; i < std::min(labels.size(), first + labels_per_statement); ++i)
            part << labels.at(i);
        store::declared_query q(who.db(), QStringLiteral("amval_sanad"));
        q.select({QStringLiteral("label"), QStringLiteral("label_name")})
            .equal(QStringLiteral("company"), who.company)
            .in_list(QStringLiteral("label"), part);
        // Keys are trimmed as the sheet's labels are, so that the lookup by label matches. If two
        // cards hold one label, the name read last stays.
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows())
            out.insert(r.value(0).toString().trimmed(), r.value(1).toString().trimmed());
    }
    return out;
}

} // namespace

std::vector<label_row> label_sheet_rows(const QStringList& labels)
{
    // Five labels give two rows, the second with one label and three empty slots; eight give
    // exactly two; none gives none. An empty label still takes up its slot.
    std::vector<label_row> out;
    out.reserve(size_t(labels.size() / 4 + 1));
    label_row row;
    int filled = 0;
    for (const QString& l : labels) {
        row[size_t(filled++)] = l.trimmed();
        if (filled == 4) {
            out.push_back(row);
            // Clearing the row keeps labels of the row just stored from reappearing in the padding
            // of a short last row.
            row = {};
            filled = 0;
        }
    }
    if (filled > 0)
        out.push_back(row);
    return out;
}

QString label_sheet_form(int style)
{
    // A number outside 1 to 4 gives an empty name, which `show_label_sheet` takes as the sign of
    // an unknown style.
    switch (style) {
    case 1: return QStringLiteral("amval_book81_rep");
    case 2: return QStringLiteral("amval_book8_rep");
    case 3: return QStringLiteral("amval_book82_rep");
    case 4: return QStringLiteral("amval_book83_rep");
    default: return {};
    }
}

report_layout label_sheet_layout(int style)
{
    report_layout layout;
    layout.name = label_sheet_form(style);
    layout.print_width = 11700;
    // The slots stand from the left margin, the first at the left edge.
    layout.right_to_left = false;
    report_band header = band_of(band_kind::page_header, QStringLiteral("PageHeader"), 45);
    report_band detail = band_of(band_kind::detail, QStringLiteral("Detail"));
    report_band footer = band_of(band_kind::page_footer, QStringLiteral("PageFooter"), 120);
    if (style == 4) {
        // The boxes stand 2835 apart. Each is 2649 wide, so the last ends at 8745 + 2649 = 11394,
        // inside the print width of 11700. The fields start 165 inside their box.
        detail.height = 1575;
        const int boxes[] = {240, 3075, 5910, 8745};
        for (int n = 1; n <= 4; ++n) {
            const int left = boxes[n - 1];
            report_control frame = placed_text(control_kind::box, QStringLiteral("Shape%1").arg(n), QString(), left, 270, 2649, 1194);
            detail.controls.push_back(frame);
            detail.controls.push_back(bars(slot(n), left + 165, 345, 2322, 670));
            // The plain text lies exactly over the bars. The print rows fill only one of the two
            // for a label, so they do not print on top of each other.
            detail.controls.push_back(text_field(slot(n) + QStringLiteral("_plain"), left + 165, 345, 2322, 670, tahoma, 8.5));
            detail.controls.push_back(text_field(slot(n) + QStringLiteral("_name"), left + 165, 930, 2322, 339, tahoma, 8.5));
        }
    } else {
        detail.height = 930;
        const int lefts[] = {270, 3105, 5940, 8775};
        for (int n = 1; n <= 4; ++n) {
            const int left = lefts[n - 1];
            if (style == 2) {
                detail.controls.push_back(bars(slot(n), left, 210, 2604, 621));
                detail.controls.push_back(text_field(slot(n) + QStringLiteral("_plain"), left, 210, 2604, 621, tahoma, 8.5));
            } else {
                detail.controls.push_back(text_field(slot(n), left, 210, 2604, 621, tahoma, style == 1 ? 12 : 8.5));
                // Style 3 puts the name on a second line after a carriage return, so its field has
                // to wrap; style 1 holds the label alone.
                detail.controls.back().word_wrap = style == 3;
            }
        }
    }
    layout.bands = {header, detail, footer};
    return layout;
}

print_form_def label_sheet_print(int style)
{
    print_form_def def;
    def.name = label_sheet_form(style);
    // The style is captured by value, because the layout is built when the definition is used,
    // after this call has returned.
    def.layout = [style] { return label_sheet_layout(style); };
    def.restyle = false;
    skip_standard_setup(def);
    // Ordered by style, so style 2 takes `captions[1]`. The range test below guards the index; a
    // style out of range falls back to the form name.
    static const char* const captions[] = {"ليبل اموال", "ليبل اموال با بارکد", "ليبل اموال با نام", "ليبل اموال با نام و بارکد"};
    def.tag = style >= 1 && style <= 4 ? QString::fromUtf8(captions[style - 1]) + QStringLiteral(" & اموال ") : def.name;
    return def;
}

std::shared_ptr<report_rows> label_sheet_print_rows(const store::login& who, const std::vector<label_row>& sheet, int style)
{
    // Only styles 3 and 4 show names, so the other two spare the query.
    const QHash<QString, QString> names = style >= 3 ? card_names(who, sheet) : QHash<QString, QString>{};
    // Twelve columns, three for each slot. The loop below pushes its values in this same order,
    // row after row; a value added or left out there would shift everything after it.
    QStringList columns;
    for (int n = 1; n <= 4; ++n)
        columns << slot(n) << slot(n) + QStringLiteral("_plain") << slot(n) + QStringLiteral("_name");
    const bool bars = style == 2 || style == 4;
    std::vector<QVariant> values;
    values.reserve(sheet.size() * size_t(columns.size()));
    for (const label_row& r : sheet)
        for (const QString& label : r) {
            const QString name = names.value(label);
            // The bars' slot holds the label between the start and stop
            // characters, an empty slot "**" (the start and stop bars
            // alone); a label the bars cannot encode prints as plain text.
            const QString framed = QLatin1Char('*') + label + QLatin1Char('*');
            // An empty result means that some character has no Code 39 pattern. In style 4 such a
            // label leaves the bars empty and goes to `_plain`, with the name still printed below;
            // a label `A12` that can be encoded gives `*A12*` and an empty `_plain`.
            const bool encodable = !code39_elements(framed).empty();
            QString text = label;
            if (bars)
                text = encodable ? framed : QString();
            else if (style == 3 && !name.isEmpty())
                text = label + QLatin1Char('\r') + name;
            values.push_back(text);
            values.push_back(bars && !encodable ? label : QString());
            values.push_back(style == 4 ? name : QString());
        }
    return std::make_shared<report_rows>(columns, std::move(values));
}

void build_label_sheet(kit::book_screen& screen, bool ticked)
{
    QStandardItemModel* sheet = screen.lines_model(sheet_grid);
    if (!sheet)
        return;
    if (!ticked) {
        sheet->setRowCount(0);
        return;
    }
    kit::data_grid* grid = screen.grid();
    // With nothing listed the sheet is left as it stands; only clearing the tick empties it.
    if (!screen.rows() || grid->row_count() == 0)
        return;
    busy_guard busy;
    // The labels in the grid's order: sorted or filtered by the user, the
    // keys of the rows shown, every row fetched; else every key listed,
    // read at once.
    QStringList labels;
    // `visible_rows` gives row numbers of the source, which `key` turns into labels. The other
    // branch takes the keys directly, as without sorting or filter the listed order is the shown
    // order.
    if (grid->proxy()->sorted_column() >= 0 || grid->proxy()->has_row_filter()) {
        const std::vector<int> shown = grid->proxy()->visible_rows();
        labels.reserve(qsizetype(shown.size()));
        for (const int r : shown)
            labels << screen.rows()->key(r).toString();
    } else {
        const std::vector<QVariant> keys = screen.listed_keys();
        labels.reserve(qsizetype(keys.size()));
        for (const QVariant& k : keys)
            labels << k.toString();
    }
    const std::vector<label_row> rows = label_sheet_rows(labels);
    // Going through zero rows drops the old items. Both row changes happen before signals are
    // blocked, so attached views learn the new row count.
    sheet->setRowCount(0);
    sheet->setRowCount(int(rows.size()));
    // The cells are filled unannounced and shown once, not cell by cell.
    sheet->blockSignals(true);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            sheet->setItem(r, c, new QStandardItem(rows[size_t(r)][size_t(c)]));
    // The one `dataChanged` below stands for all the cells set in silence. It is skipped for an
    // empty sheet, whose last row index would be -1.
    sheet->blockSignals(false);
    if (!rows.empty())
        emit sheet->dataChanged(sheet->index(0, 0), sheet->index(int(rows.size()) - 1, 3));
}

std::vector<label_row> book_label_sheet(const kit::book_screen& screen)
{
    std::vector<label_row> out;
    QStandardItemModel* sheet = screen.lines_model(sheet_grid);
    if (!sheet)
        return out;
    out.reserve(size_t(sheet->rowCount()));
    // A cell without an item reads as an empty slot, so the result always has four entries to a
    // row.
    for (int r = 0; r < sheet->rowCount(); ++r) {
        label_row row;
        for (int c = 0; c < 4; ++c)
            row[size_t(c)] = sheet->item(r, c) ? sheet->item(r, c)->text() : QString();
        out.push_back(row);
    }
    return out;
}

QWidget* show_label_sheet(const kit::book_screen& screen, int style, const report_context& context)
{
    const std::vector<label_row> sheet = book_label_sheet(screen);
    // Null for an unknown style, for an empty sheet, and also when the book's list is empty
    // although the sheet still holds labels.
    if (label_sheet_form(style).isEmpty() || sheet.empty() || screen.grid()->row_count() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(label_sheet_print(style), context);
    // The rows are bound before the form moves into the preview; after the move `form` is null.
    form->bind_rows(label_sheet_print_rows(kit::store_login(current_login()), sheet, style));
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

void register_label_sheets()
{
    // Each style is registered under its own form name. The handler captures `style` by value,
    // since the loop variable is gone when a print is asked for.
    for (int style = 1; style <= 4; ++style)
        print_form_registry::instance().add_for<const kit::book_screen>(
            label_sheet_form(style), [style](const kit::book_screen& screen, const report_context& context) {
                return show_label_sheet(screen, style, context);
            });
}

} // namespace kavon::assets
