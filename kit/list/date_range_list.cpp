/*
 * Builds the filter row and grid of a date-range list screen, then turns what the boxes hold into
 * bounds. The add functions create widgets owned by the screen and append them to the row, so the
 * order of calls is the order shown. add_list_grid installs the screen's layout and puts the row
 * in it, so it runs once per screen. The reading functions report a refusal through their result,
 * and the caller must stop there.
 */
#include "kit/list/date_range_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"

namespace kavon::kit {

date_range_boxes add_date_range(QWidget* screen, QHBoxLayout* row)
{
    date_range_boxes dates;
    dates.from = new persian_date_edit(screen);
    dates.from->setObjectName(QStringLiteral("mdate1"));
    dates.to = new persian_date_edit(screen);
    dates.to->setObjectName(QStringLiteral("mdate2"));
    const message_hook show = [](const QString& text) { show_message(text); };
    dates.from->set_message_hook(show);
    dates.to->set_message_hook(show);
    auto* SSCommand1 = named_button(screen, QStringLiteral("SSCommand1"), QStringLiteral("تا"));

    row->addWidget(new QLabel(QStringLiteral("از تاريخ ثبت"), screen));
    row->addWidget(dates.from);
    row->addWidget(SSCommand1);
    row->addWidget(dates.to);
    row->addSpacing(12);

    // The click handler outlives this call, so it copies the two pointers instead of referring to
    // the local struct. With the screen as context, the connection ends when the screen is
    // destroyed.
    persian_date_edit* from = dates.from;
    persian_date_edit* to = dates.to;
    QObject::connect(SSCommand1, &QPushButton::clicked, screen, [from, to] { to->set_date_text(from->date_text()); });
    from->set_date_text(empty_date_text);
    to->set_date_text(empty_date_text);
    return dates;
}

row_range_boxes add_row_range(QWidget* screen, QHBoxLayout* row, int max_length, int width)
{
    row_range_boxes rows;
    const auto row_box = [&](const char* name) {
        auto* box = new QLineEdit(screen);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(max_length);
        box->setFixedWidth(width);
        return box;
    };
    rows.from = row_box("mdaftar_num1");
    rows.to = row_box("mdaftar_num2");
    auto* SSCommand15 = named_button(screen, QStringLiteral("SSCommand15"), QStringLiteral("تا"));

    row->addWidget(new QLabel(QStringLiteral("از رديف دفتر"), screen));
    row->addWidget(rows.from);
    row->addWidget(SSCommand15);
    row->addWidget(rows.to);
    row->addSpacing(12);

    QLineEdit* from = rows.from;
    QLineEdit* to = rows.to;
    QObject::connect(SSCommand15, &QPushButton::clicked, screen, [from, to] { to->setText(from->text()); });
    return rows;
}

kit::data_grid* add_list_grid(QWidget* screen, QHBoxLayout* row)
{
    auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), screen);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* outer = new QVBoxLayout(screen);
    outer->addLayout(row);
    // Stretch 1 gives the grid the spare height.
    outer->addWidget(grid, 1);
    return grid;
}

bool dates_accepted(const date_range_boxes& dates)
{
    // The second box is not validated once the first is refused, so the user deals with one
    // refusal at a time.
    for (persian_date_edit* box : {dates.from, dates.to})
        if (!box->validate()) {
            box->setFocus();
            return false;
        }
    return true;
}

QString date_bound(const persian_date_edit* box)
{
    // Asks the box rather than comparing its text, so callers need not know how a blank date is
    // written.
    return box->is_empty_date() ? QString() : box->date_text();
}

std::optional<qint64> row_bound(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Nine digits reach 999999999 at most, so the conversion below cannot overflow. Leading zeros
    // count: "0000000012" has ten characters and is refused.
    if (t.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so a sign, a decimal point or a Persian digit is refused: " 12 "
    // gives 12, "-12" gives nothing.
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    return t.toLongLong();
}

std::optional<std::pair<qint64, qint64>> read_row_range(const row_range_boxes& rows, const login_state& state)
{
    qint64 bounds[2] = {0, 0};
    QLineEdit* boxes[2] = {rows.from, rows.to};
    for (int i = 0; i < 2; ++i) {
        // Filled in before parsing, so the user sees the 0 that is used. The first box keeps its
        // "0" even when the second is then refused.
        if (boxes[i]->text().trimmed().isEmpty())
            boxes[i]->setText(QStringLiteral("0"));
        const std::optional<qint64> bound = row_bound(boxes[i]->text());
        if (!bound) {
            msg_box(state.invalid_value_message);
            boxes[i]->setFocus();
            return std::nullopt;
        }
        bounds[i] = *bound;
    }
    return std::pair{bounds[0], bounds[1]};
}

void restore_grid_layout(kit::data_grid* grid)
{
    // The grid's columns must be set before this runs, because a grid with no saved layout is
    // written out as it stands.
    if (load_saved_grid_layout(grid))
        return;
    const QString path = grid_layout_path(grid);
    if (!path.isEmpty())
        save_grid_layout(grid, path);
}

} // namespace kavon::kit
