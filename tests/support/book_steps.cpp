#include "tests/support/book_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"

namespace kavon::test {

void go_to(kit::book_screen& screen, int row)
{
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(row, 0));
}

QList<qint64> listed(kit::book_screen& screen)
{
    QList<qint64> out;
    for (int r = 0; r < screen.rows()->rowCount(); ++r)
        out << screen.rows()->key(r).toLongLong();
    return out;
}

bool fill(kit::book_screen& screen, const QString& box, const QString& value)
{
    QWidget* w = screen.panel()->box(box);
    if (auto* date = qobject_cast<persian_date_edit*>(w)) {
        date->set_date_text(value);
        return true;
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(value == QLatin1String("1"));
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(w); line && !qobject_cast<QComboBox*>(w->parentWidget())) {
        line->setText(value);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            if (value.startsWith(QLatin1String("code:")) && combo->itemData(i).toString() == value.mid(5)) {
                combo->setCurrentIndex(i);
                return true;
            }
        combo->setEditText(value);
        return true;
    }
    return false;
}

} // namespace kavon::test
