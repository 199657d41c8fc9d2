// Enlarging a form and its controls by the user's zoom, from their designed values.
#include "services/ui/show_form.h"
#include "services/ui/centred_delegate.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <typeinfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <optional>
#include <vector>

#include "services/login_state.h"
#include "services/ui/form_geometry.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/zoom_rules.h"

namespace kavon {

using form_geometry::designed_form_size;
using form_geometry::designed_size_property;
using form_geometry::set_form_size;

namespace {

// Each control's designed values are recorded on the control itself the first time they are
// needed, and later passes start from them instead of the current values. With a factor of 1.5 a
// control 100 wide becomes 150, and a second pass gives 150 again, not 225.
constexpr char designed_geometry_property[] = "kavon_designed_geometry";
constexpr char designed_min_property[] = "kavon_designed_min";
constexpr char designed_max_property[] = "kavon_designed_max";
constexpr char designed_font_property[] = "kavon_designed_font";
constexpr char designed_header_font_property[] = "kavon_designed_header_font";

// Holds the number of rows asked for through keep_rows_in_view. On a grid without the property it
// reads as 0, which leaves the grid's height alone.
constexpr char rows_in_view_property[] = "kavon_rows_in_view";

// The height of a grid's header and `rows` rows, with its frame and the
// horizontal scroll bar a wide grid brings.
void set_rows_height(QTableView* grid, int rows)
{
    // The minimum height counts as well as the hint, because show_two_header_lines makes room for
    // the second line by raising that minimum.
    QHeaderView* header = grid->horizontalHeader();
    const int header_height = std::max(header->sizeHint().height(), header->minimumHeight());
    // With a header of 24, five rows of 20, a scroll bar of 16 and a frame of 1, the minimum
    // becomes 24 + 100 + 16 + 2 = 142. It is a lower limit: a layout may still make the grid
    // taller.
    grid->setMinimumHeight(header_height + rows * grid->verticalHeader()->defaultSectionSize()
                           + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid)
                           + 2 * grid->frameWidth());
}

// Widgets in nested layouts all have the same parent widget, so the search has to go down through
// the inner layouts. An item that is a spacer has neither widget nor layout and is passed over.
bool layout_contains(QLayout* layout, QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (QLayout* inner = item->layout(); inner && layout_contains(inner, widget))
            return true;
    }
    return false;
}

// A control placed by coordinates (no layout manages it) is moved and sized
// by the zoom; one inside a layout keeps the layout's placement and only has
// its minimum and maximum sizes scaled.
bool placed_by_layout(QWidget* widget)
{
    // Having a parent with a layout is not enough. A control that was put on such a parent by
    // hand, without being added to the layout, still counts as placed by coordinates.
    QWidget* parent = widget->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    return layout && layout_contains(layout, widget);
}

// The first call for a widget records its current font, so it has to come before that widget's
// font is changed. The header of a grid uses its own property name, passed in `property`.
QFont designed_font(QWidget* widget, const char* property = designed_font_property)
{
    const QVariant recorded = widget->property(property);
    if (recorded.isValid())
        return recorded.value<QFont>();
    widget->setProperty(property, widget->font());
    return widget->font();
}

void set_font_size(QWidget* widget, double size, std::optional<bool> bold = std::nullopt)
{
    QFont font = designed_font(widget);
    // A font given in pixels has a point size of -1 and is left alone, as is a size of zero or
    // less from the rules.
    if (font.pointSizeF() <= 0 || size <= 0)
        return;
    font.setPointSizeF(size);
    // Without `bold` the designed weight stays. Because the font starts from the designed one, a
    // weight set by an earlier pass does not linger.
    if (bold)
        font.setBold(*bold);
    widget->setFont(font);
}

// Position and size from the designed values; `height_factor` differs for
// buttons and `width_only` leaves the height to the control (lists, combos).
void place(QWidget* widget, int zoom_percent, double height_factor, bool width_only = false)
{
    const double f = zoom::factor(zoom_percent);
    if (placed_by_layout(widget)) {
        QVariant min = widget->property(designed_min_property);
        QVariant max = widget->property(designed_max_property);
        // Minimum and maximum are recorded together, so a recorded minimum means the maximum is
        // there too.
        if (!min.isValid()) {
            min = widget->minimumSize();
            max = widget->maximumSize();
            widget->setProperty(designed_min_property, min);
            widget->setProperty(designed_max_property, max);
        }
        const QSize designed_min = min.toSize();
        const QSize designed_max = max.toSize();
        auto grow = [](int value, double factor) {
            // A minimum of 0 means no minimum and QWIDGETSIZE_MAX means no maximum. Scaling the
            // latter would go past Qt's largest size, so both stay as they are. A designed minimum
            // of 0 by 30 with both factors at 1.5 becomes 0 by 45.
            return value <= 0 || value >= QWIDGETSIZE_MAX ? value : zoom::scaled(value, factor);
        };
        widget->setMinimumSize(grow(designed_min.width(), f),
                               width_only ? designed_min.height() : grow(designed_min.height(), height_factor));
        widget->setMaximumSize(grow(designed_max.width(), f),
                               width_only ? designed_max.height() : grow(designed_max.height(), height_factor));
        return;
    }
    // For a control placed by coordinates, position and size grow together, so neighbours keep
    // their arrangement. Designed at 10, 20 with size 100 by 30, a factor of 1.5 and a height
    // factor of 1.2 give 15, 30 and 150 by 36.
    QVariant recorded = widget->property(designed_geometry_property);
    if (!recorded.isValid()) {
        recorded = widget->geometry();
        widget->setProperty(designed_geometry_property, recorded);
    }
    const QRect designed = recorded.toRect();
    widget->setGeometry(zoom::scaled(designed.x(), f), zoom::scaled(designed.y(), f),
                        zoom::scaled(designed.width(), f),
                        width_only ? designed.height() : zoom::scaled(designed.height(), height_factor));
}

// Columns bound to these fields are centred and a date column is at least
// as wide as a date.
const QSet<QString>& centred_fields()
{
    // The names are in lower case because column_field lowers what it returns; a name with a
    // capital here would match nothing.
    static const QSet<QString> fields{"center", "center_code", "projeh", "projeh_code", "serial",
                                      "date", "vahead", "unit", "tolid", "factor", "dollar",
                                      "person", "no_dollar"};
    return fields;
}

// The field a column is bound to: the query's field name, or the name a
// filled model gives its header under Qt::UserRole.
QString column_field(const QAbstractItemModel* shown, int column)
{
    const QAbstractItemModel* model = shown;
    // Sorting and filtering proxies are peeled off to reach the query underneath. The column
    // number is used there unchanged, which relies on the proxies keeping the query's column
    // order.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    if (const auto* query = qobject_cast<const QSqlQueryModel*>(model))
        return query->record().fieldName(column).toLower();
    // The header is asked of the model the view shows, not of the innermost source. Without a
    // model the name is empty and matches none of the centred fields.
    return shown ? shown->headerData(column, Qt::Horizontal, Qt::UserRole).toString().toLower() : QString();
}

QString column_field(const QTableView* grid, int column)
{
    return column_field(grid->model(), column);
}

void centre_column(QTableView* view, int column)
{
    // Only a delegate that adds nothing gives way to the centring one: the
    // plain one, or one of a read-only view that only draws. A delegate of
    // an editable view (a line grid's masked dates, lists and number keys)
    // keeps its editors; its metaObject cannot tell it apart when it
    // declares no Q_OBJECT of its own.
    const QAbstractItemDelegate* delegate = view->itemDelegate();
    // typeid compares the exact class, so a subclass of QStyledItemDelegate does not count as
    // plain, even one that declares no Q_OBJECT.
    const bool plain = delegate && typeid(*delegate) == typeid(QStyledItemDelegate);
    const bool drawing_only = delegate && delegate->metaObject() == &QStyledItemDelegate::staticMetaObject
                              && view->editTriggers() == QAbstractItemView::NoEditTriggers;
    // A column that already has a delegate of its own keeps it. This also stops a repeated pass
    // from creating another centring delegate for the same column.
    if ((plain || drawing_only) && !view->itemDelegateForColumn(column))
        view->setItemDelegateForColumn(column, new centred_delegate(view));
}

// Two header lines: captions wrap and the header is tall enough for both.
void show_two_header_lines(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    // The wrap flag is added to the alignment in force, so captions stay on the side they were on.
    header->setDefaultAlignment(header->defaultAlignment() | Qt::Alignment(Qt::TextWordWrap));
    // A line spacing of 15 gives 2 * 15 + 8 = 38. The minimum is only raised, so a header already
    // set taller keeps its height.
    const int two_lines = 2 * header->fontMetrics().lineSpacing() + 8;
    if (header->minimumHeight() < two_lines)
        header->setMinimumHeight(two_lines);
}

// Applies the numbered rules to one grid. Their order matters: fonts and row height come before
// the height for rows in view, and a new grid's columns are widened last. Fitting the columns to
// the grid's width waits for resize_form_by_zoom, when the layout has settled.
void apply_grid_rules(QTableView* grid, int zoom_percent, const QString& form_name)
{
    QAbstractItemModel* model = grid->model();
    // A grid without a model counts as having no columns, so the centring and widening steps pass
    // it by while colours, placing and fonts still apply.
    const int columns = model ? model->columnCount() : 0;

    // 1, 3, 4: colours; even rows white, odd rows by the grid's name.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    const QColor odd = zoom::grid_odd_row_colour(grid->objectName(), columns);
    // An invalid colour means there is no odd-row rule for this grid, and its present row
    // colouring is left as it is.
    if (odd.isValid()) {
        palette.setColor(QPalette::AlternateBase, odd);
        grid->setAlternatingRowColors(true);
    }
    grid->setPalette(palette);
    QPalette header_palette = grid->horizontalHeader()->palette();
    header_palette.setColor(QPalette::Button, colours::label_background());
    header_palette.setColor(QPalette::ButtonText, Qt::black);
    grid->horizontalHeader()->setPalette(header_palette);

    // 2: a form's first grid shows two header lines.
    if (zoom::wants_two_header_lines(form_name, grid->objectName()))
        show_two_header_lines(grid);

    // 5: well-known columns centred, date columns at least 800 twips wide.
    for (int column = 0; column < columns; ++column) {
        const QString field = column_field(grid, column);
        if (!centred_fields().contains(field))
            continue;
        centre_column(grid, column);
        // This is a lower limit, and a wider date column is not narrowed. On a grid met for the
        // first time, step 8 then widens the column further along with the others.
        if (field == QLatin1String("date") && grid->columnWidth(column) < twips(800))
            grid->setColumnWidth(column, twips(800));
    }

    // 6: position and size.
    place(grid, zoom_percent, zoom::factor(zoom_percent));

    // 7: fonts and the smallest row height.
    const zoom::grid_fonts fonts = zoom::grid_fonts_for(zoom_percent);
    set_font_size(grid, fonts.body);
    QHeaderView* header = grid->horizontalHeader();
    // Recorded under its own property and set on the header directly, because header and body take
    // different sizes and the header may also turn bold.
    QFont header_font = designed_font(header, designed_header_font_property);
    if (header_font.pointSizeF() > 0) {
        header_font.setPointSizeF(fonts.header);
        header_font.setBold(fonts.header_bold);
        header->setFont(header_font);
    }
    // Rows are raised to the least height but not lowered: with a least height of 24, rows of 20
    // become 24 and rows of 30 stay. It has to happen before the height for rows in view is worked
    // out, which multiplies this row height.
    if (grid->verticalHeader()->defaultSectionSize() < fonts.min_row_height)
        grid->verticalHeader()->setDefaultSectionSize(fonts.min_row_height);
    // A grid that keeps rows in view: as many of the rows as they are now.
    if (const int rows = rows_kept_in_view(grid); rows > 0)
        set_rows_height(grid, rows);

    // 8: a grid met for the first time gets its columns widened, the last
    // one a little more. A laid-out grid keeps its columns as they are.
    if (!is_grid_laid_out(grid) && columns > 0) {
        const double f = zoom::factor(zoom_percent);
        int last_visible = -1;
        // Columns are walked in the order shown, since they can have been moved. The last visible
        // one is thus the one at the end on screen, whatever its place in the model. Hidden
        // columns are left out: shown widths of 50 and 100 with a factor of 1.5 become 75 and 150,
        // and the 150 then gets the extra.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            header->resizeSection(logical, zoom::scaled(header->sectionSize(logical), f));
            last_visible = logical;
        }
        if (last_visible >= 0) {
            const double extra = zoom::last_column_extra(zoom_percent, columns);
            // A factor of 1.0 enlarges nothing here; the call turns the sum with its fractional
            // extra into a whole width.
            header->resizeSection(last_visible, zoom::scaled(header->sectionSize(last_visible) + extra, 1.0));
        }
    }
}

// Fit to the grid's width: column 0 takes up the room the columns leave.
void fit_grid_columns(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    if (header->count() == 0)
        return;
    // Adds up what the visible columns take, so that the first one can absorb the difference from
    // the grid's width. It needs the grid's final width and final column widths, which is why it
    // runs after the controls are placed and the layout is activated.
    int total = 0;
    for (int logical = 0; logical < header->count(); ++logical)
        if (!header->isSectionHidden(logical))
            total += header->sectionSize(logical);
    // The column adjusted is the first in the order shown, which need not be column 0 of the
    // model.
    const int first = header->logicalIndex(0);
    const int change = zoom::fit_first_column_change(grid->width(), total, !grid->verticalHeader()->isHidden());
    // A negative change shrinks the column, but not below the header's least section size: 60 with
    // a change of -40 and a least size of 30 ends at 30, not 20. If the first column is hidden,
    // nothing is resized.
    if (change != 0 && !header->isSectionHidden(first))
        header->resizeSection(first, std::max(header->minimumSectionSize(), header->sectionSize(first) + change));
}

constexpr char designed_columns_property[] = "kavon_designed_columns";
// Set by mark_drop_down and read by apply_rules, which otherwise treats a table view as a grid.
constexpr char drop_down_property[] = "kavon_drop_down";
constexpr char zoom_container_property[] = "kavon_zoom_container";


// Column widths as designed, recorded the first time.
QList<int> designed_column_widths(QTableView* view)
{
    // Widths are kept by model column, so moving columns on screen does not mix them up. Callers
    // scale this list rather than the current widths, which keeps repeated zooms from adding up.
    const QVariant recorded = view->property(designed_columns_property);
    if (recorded.isValid())
        return recorded.value<QList<int>>();
    QList<int> widths;
    for (int c = 0; c < view->horizontalHeader()->count(); ++c)
        widths << view->columnWidth(c);
    view->setProperty(designed_columns_property, QVariant::fromValue(widths));
    return widths;
}

void set_list_fonts(QTableView* view, const zoom::list_fonts& fonts)
{
    QHeaderView* header = view->horizontalHeader();
    QFont header_font = designed_font(header, designed_header_font_property);
    // A size of 0 from the rules means that the font stays as it is, for the header here and for
    // the body below.
    if (fonts.header > 0 && header_font.pointSizeF() > 0) {
        header_font.setPointSizeF(fonts.header);
        header_font.setBold(fonts.header_bold);
        header->setFont(header_font);
    }
    if (fonts.body > 0)
        set_font_size(view, fonts.body);
    // The least row height is lowered first, because Qt holds the default section size within that
    // limit. With a least height of 30 and rows of 22, the 22 would otherwise not take effect. A
    // limit already lower than the rows is kept.
    view->verticalHeader()->setMinimumSectionSize(std::min(view->verticalHeader()->minimumSectionSize(), fonts.row_height));
    view->verticalHeader()->setDefaultSectionSize(fonts.row_height);
}

// Even rows white, odd rows the dialogs' green, black text, no dividers.
void set_list_colours(QTableView* view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, colours::label_background());
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
    view->setAlternatingRowColors(true);
    view->setShowGrid(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// What a list's name asks of its columns. `full_width` is the width a
// column as wide as the combo takes.
void apply_list_rules(QTableView* view, const zoom::list_rules& rules, int full_width)
{
    // Added columns are brought into view first, then the captions and column rules are applied.
    // Both go by the position on screen, so they have to see the columns in their final order.
    QAbstractItemModel* model = view->model();
    QHeaderView* header = view->horizontalHeader();
    if (!model)
        return;
    for (const zoom::added_column& added : rules.added) {
        int logical = -1;
        // The search runs to the end, so if two columns carry the same field name the last one is
        // used.
        for (int c = 0; c < model->columnCount(); ++c)
            if (column_field(model, c) == added.field)
                logical = c;
        if (logical < 0)
            continue;   // the rows carry no such column: nothing to show
        // `at` is a position on screen and is held within the header: 5 in a list of four columns
        // becomes 3. Only the display order changes, and `logical` still names the same model
        // column below.
        header->moveSection(header->visualIndex(logical), std::min(added.at, header->count() - 1));
        view->setColumnHidden(logical, false);
        model->setHeaderData(logical, Qt::Horizontal, added.caption);
        // A column that was hidden when the designed widths were recorded reads as 0 there, so its
        // width has to come from the rule.
        view->setColumnWidth(logical, added.width);
        centre_column(view, logical);
    }
    if (!rules.header_caption.isEmpty() && header->count() > 0) {
        // The caption is written into the model, so another view showing the same model gets it as
        // well.
        model->setHeaderData(header->logicalIndex(0), Qt::Horizontal, rules.header_caption);
        header->show();
    }
    for (const zoom::column_rule& rule : rules.columns) {
        // A rule for a position the list does not have is skipped, so a list with fewer columns
        // takes just the rules that fit.
        if (rule.column >= header->count())
            continue;
        const int logical = header->logicalIndex(rule.column);
        if (rule.centred)
            centre_column(view, logical);
        if (rule.width > 0)
            view->setColumnWidth(logical, rule.width);
        // Filling comes after the fixed width and wins when a rule has both: a width of 60 with a
        // full width of 240 ends at 240.
        if (rule.fill)
            view->setColumnWidth(logical, full_width);
        if (rule.filter_hint)
            model->setHeaderData(logical, Qt::Horizontal,
                                 zoom::with_filter_hint(model->headerData(logical, Qt::Horizontal).toString()));
    }
}

// What the name rules need to know about a list. The three lists run in parallel, entry for entry,
// by model column.
struct list_columns {
    QStringList fields;
    QList<bool> hidden;
    QStringList captions;
};

list_columns columns_of(QTableView* view)
{
    list_columns out;
    const QAbstractItemModel* model = view->model();
    // A view without a model gives three empty lists.
    const int count = model ? model->columnCount() : 0;
    for (int c = 0; c < count; ++c) {
        out.fields << column_field(model, c);
        out.hidden << view->isColumnHidden(c);
        out.captions << model->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// A combo whose list is a table of columns is a data-bound combo.
void apply_combo_rules(QComboBox* combo, int zoom_percent)
{
    auto* view = qobject_cast<QTableView*>(combo->view());
    // An ordinary combo has a plain list view here. It is widened but keeps its own height, and
    // the font, colour and column rules below do not apply.
    if (!view) {
        place(combo, zoom_percent, zoom::factor(zoom_percent), true);
        return;
    }
    place(combo, zoom_percent, zoom::factor(zoom_percent));
    set_list_fonts(view, zoom::combo_fonts_for(zoom_percent, true));
    const QList<int> widths = designed_column_widths(view);
    const double f = zoom::combo_column_factor(zoom_percent);
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, zoom::scaled(widths[c], f));
    set_list_colours(view);
    combo->setMaxVisibleItems(15);
    // Taken before apply_list_rules shows hidden columns or changes captions, so the rules are
    // chosen from the list as it stands at this point.
    const list_columns columns = columns_of(view);
    const zoom::list_rules rules = zoom::combo_rules_for(combo->objectName(), columns.fields, columns.hidden,
                                                         columns.captions);
    // In a layout, placing the combo raises its minimum width while its actual width waits for the
    // layout to run, so the larger of the two is used. A new minimum of 180 over a present width
    // of 150 gives 180.
    const int full = combo->minimumWidth() > 0 ? std::max(combo->minimumWidth(), combo->width()) : combo->width();
    apply_list_rules(view, rules, full);
    // A combo that is not editable has no line edit, and its text alignment is left alone.
    if (rules.text_centred && combo->lineEdit())
        combo->lineEdit()->setAlignment(Qt::AlignCenter);
}

// Follows the steps of a data-bound combo, with the drop-down's own fonts and rules. Here the
// columns grow by the same factor as the list, and a filling column takes the list's width.
void apply_drop_down_rules(QTableView* list, int zoom_percent)
{
    place(list, zoom_percent, zoom::factor(zoom_percent));
    set_list_fonts(list, zoom::drop_down_fonts_for(zoom_percent));
    const QList<int> widths = designed_column_widths(list);
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, zoom::scaled(widths[c], zoom::factor(zoom_percent)));
    set_list_colours(list);
    const list_columns columns = columns_of(list);
    apply_list_rules(list, zoom::drop_down_rules_for(list->objectName(), columns.fields, columns.hidden),
                     list->width());
}

// The first two names hold the values in force, which apply_button_rules overwrites; the two
// designed ones keep the values the button started with.
constexpr char button_style_property[] = "button_style";
constexpr char bevel_width_property[] = "bevel_width";
constexpr char designed_style_property[] = "kavon_designed_button_style";
constexpr char designed_bevel_property[] = "kavon_designed_bevel_width";

int designed_int(QWidget* widget, const char* property, const char* designed, int fallback)
{
    QVariant recorded = widget->property(designed);
    // The fallback is recorded too. Otherwise the next pass would find the value written by this
    // one and take it for the designed value.
    if (!recorded.isValid()) {
        const QVariant own = widget->property(property);
        recorded = own.isValid() ? own.toInt() : fallback;
        widget->setProperty(designed, recorded);
    }
    return recorded.toInt();
}

void apply_button_rules(QAbstractButton* button, int zoom_percent)
{
    // Size and font are set before the look is chosen, because the look depends on the button's
    // size and the size hint depends on the font.
    place(button, zoom_percent, zoom::button_height_factor(zoom_percent));
    set_font_size(button, zoom::button_font_size(designed_font(button).pointSizeF(), zoom_percent));
    const int style = designed_int(button, button_style_property, designed_style_property, 0);
    const int bevel = designed_int(button, bevel_width_property, designed_bevel_property, 2);
    // A button in a layout still has its old size until the layout runs, so its size is estimated
    // from its minimum and its hint: 80 by 24 and 95 by 22 give 95 by 24.
    const QSize size = placed_by_layout(button) ? button->minimumSize().expandedTo(button->sizeHint())
                                                : button->size();
    const zoom::button_look look = zoom::button_look_for(button->objectName(), button->text(), style, bevel,
                                                          zoom_percent, size.width(), size.height());
    button->setProperty(button_style_property, look.style);
    button->setProperty(bevel_width_property, look.bevel_width);
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setFlat(look.bevel_width == 0 || look.transparent);
    else if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setAutoRaise(look.bevel_width == 0 || look.transparent);
    if (look.background.isValid()) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, look.background);
        palette.setColor(QPalette::Window, look.background);
        button->setPalette(palette);
        button->setAutoFillBackground(!look.transparent);
    }
    if (look.text.isValid()) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, look.text);
        button->setPalette(palette);
    }
    // The extra does not build up over passes. In a layout it is added to the size hint; otherwise
    // it is added to the height just worked out from the designed one. A designed 30 with a factor
    // of 1.2 and an extra of 4 gives 40 each time.
    if (look.extra_height > 0) {
        if (placed_by_layout(button))
            button->setMinimumHeight(button->minimumSizeHint().height() + look.extra_height);
        else
            button->resize(button->width(), button->height() + look.extra_height);
    }
}

void apply_tab_rules(QTabWidget* tabs, int zoom_percent)
{
    place(tabs, zoom_percent, zoom::factor(zoom_percent));
    // Each zoom pass brings the first page to the front, whichever page was open.
    tabs->setCurrentIndex(0);
    QTabBar* bar = tabs->tabBar();
    QVariant designed_bar = bar->property(designed_size_property);
    // The bar's natural size is recorded before the font and the style sheet below change it, so
    // later passes still start from the designed height.
    if (!designed_bar.isValid()) {
        designed_bar = bar->sizeHint();
        bar->setProperty(designed_size_property, designed_bar);
    }
    set_font_size(tabs, zoom::tab_font_size(designed_font(tabs).pointSizeF(), zoom_percent));
    const double grow = zoom::tab_height_factor(zoom_percent);
    // The height goes through a style sheet aimed at the tabs themselves: a designed 24 with a
    // factor of 1.5 gives tabs 36 pixels high.
    if (grow > 1.0)
        bar->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }")
                               .arg(zoom::scaled(designed_bar.toSize().height(), grow)));
    const QColor background = zoom::tab_background(tabs->objectName());
    if (background.isValid())
        set_background(tabs, background);
}

bool is_check_or_option(QWidget* widget)
{
    return qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
}

void apply_label_rules(QLabel* label, int zoom_percent)
{
    const QFont font = designed_font(label);
    // True for a label that paints itself in the colour of an entry field. It is worked out before
    // the label's own background is set below, since it reads that background.
    const bool window_coloured = label->autoFillBackground()
        && label->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Base);
    if (font.pointSizeF() > 0 && zoom_percent != 12) {
        const zoom::label_font rule = zoom::label_font_for(font.pointSizeF(), font.bold(), zoom_percent, window_coloured);
        set_font_size(label, rule.size, rule.bold);
    }
    if (window_coloured)
        label->setAlignment(Qt::AlignCenter);
    set_text_colour(label, Qt::black);
    // The name test ignores case and matches anywhere in the name, so a label named "lblSum1"
    // keeps its background.
    if (!label->objectName().toUpper().contains(QLatin1String("SUM")))
        set_background(label, colours::label_background());
    // A caption the layout sizes to its text keeps its letters whole in the
    // new font; one placed by coordinates has grown with the form.
    if (placed_by_layout(label))
        keep_caption_whole(label);
}

// State of one pass over a form, handed by reference through the whole descent. `grids` collects
// the grids in the order met, without drop-down lists, for the steps that must wait until all
// controls are placed. The pointers are borrowed from the form.
struct zoom_pass {
    int zoom_percent;
    QString form_name;
    std::vector<QTableView*> grids;
};

// Picks the rules for one control by its class, first match wins. The marked drop-down must come
// before the general grid, and the QFrame test must stay last, because table views, labels, scroll
// areas and text editors are all frames too. The control's children are left to descend.
void apply_rules(QWidget* widget, zoom_pass& pass)
{
    const int zoom_percent = pass.zoom_percent;
    const double f = zoom::factor(zoom_percent);

    if (auto* list = qobject_cast<QTableView*>(widget); list && list->property(drop_down_property).toBool()) {
        apply_drop_down_rules(list, zoom_percent);
    } else if (auto* grid = qobject_cast<QTableView*>(widget)) {
        apply_grid_rules(grid, zoom_percent, pass.form_name);
        pass.grids.push_back(grid);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        apply_tab_rules(tabs, zoom_percent);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        apply_combo_rules(combo, zoom_percent);
    } else if (qobject_cast<QListView*>(widget) && !qobject_cast<QTreeView*>(widget)) {
        place(widget, zoom_percent, f, true);   // drive, folder and file lists
    } else if (qobject_cast<QTreeView*>(widget)) {
        place(widget, zoom_percent, f);
        set_font_size(widget, zoom::tree_font_size(designed_font(widget).pointSizeF(), zoom_percent));
    } else if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
        apply_button_rules(static_cast<QAbstractButton*>(widget), zoom_percent);
    } else if (is_check_or_option(widget)) {
        place(widget, zoom_percent, f);
        set_font_size(widget, zoom::general_font_size(designed_font(widget).pointSizeF(), zoom_percent, true));
    } else if (qobject_cast<QScrollArea*>(widget)) {
        // Only holds: its contents take their own fonts (descend), which
        // a font given to the area would reach twice.
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        place(widget, zoom_percent, f);   // a picture is scaled once, like any control
        // A label showing a picture is only moved and sized; the font and colour rules are for
        // labels with text.
        if (label->pixmap().isNull())
            apply_label_rules(label, zoom_percent);
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
               || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
               || qobject_cast<QGroupBox*>(widget) || qobject_cast<QFrame*>(widget)) {
        place(widget, zoom_percent, f);
        set_font_size(widget, zoom::general_font_size(designed_font(widget).pointSizeF(), zoom_percent, false));
    }
}

// Declared ahead because descend and visit_children call each other, which is how the pass reaches
// controls at any depth.
void visit_children(QWidget* container, zoom_pass& pass);

// Only plain containers are entered: the inner parts of composite controls
// (a grid's headers, a combo's editor, a tab bar) are the control's own.
void descend(QWidget* widget, zoom_pass& pass)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // Pages are reached by index because they belong to a stack inside the tab widget, not
        // directly to it. A page's children get the rules, while the page itself is left to the
        // tab widget to size.
        for (int i = 0; i < tabs->count(); ++i)
            visit_children(tabs->widget(i), pass);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        for (int i = 0; i < stack->count(); ++i)
            visit_children(stack->widget(i), pass);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget())
            visit_children(scroll->widget(), pass);
    } else if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QSplitter*>(widget)
               || widget->property(zoom_container_property).toBool()) {
        visit_children(widget, pass);
    } else {
        // The class must match exactly, so a custom widget that declares Q_OBJECT is not entered
        // unless mark_zoom_container was called on it. One derived directly from QWidget without
        // Q_OBJECT reports QWidget's own meta object and is entered.
        const QMetaObject* meta = widget->metaObject();
        if (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject)
            visit_children(widget, pass);
    }
}

void visit_children(QWidget* container, zoom_pass& pass)
{
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Layouts and other objects that are not widgets are passed over, and so are child windows
        // such as dialogs, which have a size of their own and are not part of this form's surface.
        if (!widget || widget->isWindow())
            continue;
        apply_rules(widget, pass);
        descend(widget, pass);
    }
}
} // namespace

void mark_drop_down(QTableView* list)
{
    // Takes effect at the next zoom pass, so a list has to be marked before its form is zoomed.
    list->setProperty(drop_down_property, true);
}

void keep_rows_in_view(QTableView* grid, int rows)
{
    // The height is set now and worked out again in each zoom pass, when rows and header may have
    // grown, so the same number of rows stays in view.
    grid->setProperty(rows_in_view_property, rows);
    set_rows_height(grid, rows);
}

int rows_kept_in_view(const QTableView* grid)
{
    return grid->property(rows_in_view_property).toInt();
}

void mark_zoom_container(QWidget* widget)
{
    // Lets descend enter a custom widget whose class alone would make it count as a composite
    // control.
    widget->setProperty(zoom_container_property, true);
}

void resize_form_by_zoom(QWidget* form)
{
    resize_form_by_zoom(form, current_login().zoom_percent);
}

void resize_form_by_zoom(QWidget* form, int zoom_percent)
{
    // A zoom of 0 or one outside the valid values leaves the form untouched, and no designed
    // values are recorded by this call.
    if (!zoom::is_valid(zoom_percent) || zoom_percent == 0)
        return;

    // 1. The form itself.
    set_form_size(form, zoom::scaled_form_size(designed_form_size(form), zoom_percent));
    set_background(form, colours::zoomed_form_background());

    // 2. Every control, from its designed values.
    zoom_pass pass{zoom_percent, form->objectName(), {}};
    // The form's name goes along in the pass because the rule for two header lines depends on it
    // as well as on the grid's name.
    visit_children(form, pass);
    // Applies the new minimum sizes at once instead of at the next turn of the event loop. Fitting
    // the columns right after reads each grid's width, which would otherwise still be the old one.
    if (QLayout* layout = form->layout())
        layout->activate();
    for (QTableView* grid : pass.grids)
        fit_grid_columns(grid);

    // Repaint.
    form->update();

    // 3. Grids met for the first time are marked and their layout written.
    const QString folder = current_login().grid_layout_folder;
    // Marking waits until here because step 8 of the grid rules widens only unmarked grids, and
    // because the saved layout should hold the widths after fitting. From the next pass on, a
    // marked grid is not widened again.
    for (QTableView* grid : pass.grids) {
        if (is_grid_laid_out(grid))
            continue;
        set_grid_laid_out(grid);
        // The file is named after folder, form and grid, so without a folder or a form name
        // nothing is written. The grid is marked all the same.
        if (!folder.isEmpty() && !form->objectName().isEmpty())
            save_grid_layout(grid, grid_layout_file(folder, form->objectName(), grid->objectName()));
    }
}

} // namespace kavon
