#include "sending/recipient_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace kavon::sending {

namespace {

std::vector<kit::line_grid::column> columns_of(const sending_kind_decl& kind)
{
    std::vector<kit::line_grid::column> out;
    auto add = [&out](const QString& field, const QString& caption, int longest, bool read_only = false) {
        kit::line_grid::column c;
        c.field = field;
        c.caption = caption;
        c.longest = longest;
        c.read_only = read_only;
        out.push_back(c);
    };
    if (kind.has_text)
        add(QStringLiteral("subject"), QStringLiteral("متن ارسالي"), list_value_width);
    add(kind.file_address, kind.address_caption, list_value_width);
    add(QStringLiteral("person_name"), QStringLiteral("نام"), list_value_width);
    add(QStringLiteral("radif"), QStringLiteral("رديف"), 0, true);
    return out;
}

} // namespace

recipient_grid::recipient_grid(const sending_kind_decl& kind, QWidget* parent)
    : kit::line_grid(QStringLiteral("SSDBGrid1"), columns_of(kind), parent), kind_(kind)
{
    report_position(true);
    // Designed widths; a layout file the user saved overrides them.
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, c == column_of(QStringLiteral("radif")) ? 60 : c == address_column() ? 180 : 320);
}

void recipient_grid::append(const std::vector<recipient>& rows)
{
    std::vector<QStringList> lines = this->lines();
    lines.reserve(lines.size() + rows.size());
    for (const recipient& r : rows) {
        QStringList line;
        if (kind_.has_text)
            line << r.text;
        line << r.address << r.name << (r.radif > 0 ? QString::number(r.radif) : QString());
        lines.push_back(line);
    }
    set_lines(lines);
    if (rowCount() > 0)
        setCurrentCell(0, currentColumn() < 0 ? 0 : currentColumn());
}

std::vector<recipient> recipient_grid::recipients() const
{
    std::vector<recipient> out;
    const int text = text_column(), address = address_column(), name = name_column();
    const int radif = column_of(QStringLiteral("radif"));
    for (const QStringList& line : lines()) {
        recipient r;
        r.address = line.value(address).trimmed();
        r.name = line.value(name).trimmed();
        if (text >= 0)
            r.text = line.value(text).trimmed();
        r.radif = line.value(radif).toInt();
        if (!r.address.isEmpty() || !r.name.isEmpty())
            out.push_back(std::move(r));
    }
    return out;
}

void recipient_grid::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on as Tab does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, event->modifiers() & ~Qt::KeypadModifier);
        kit::line_grid::keyPressEvent(&tab);
        return;
    }
    kit::line_grid::keyPressEvent(event);
}

} // namespace kavon::sending
