#include "tests/support/book_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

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
        // A row is picked from the list dropped down, as a user does (a
        // party list is read once its screen is up, or as it drops down).
        if (value.startsWith(QLatin1String("code:"))) {
            combo->showPopup();
            combo->hidePopup();
        }
        for (int i = 0; i < combo->count(); ++i)
            if (value.startsWith(QLatin1String("code:")) && combo->itemData(i).toString() == value.mid(5)) {
                combo->setCurrentIndex(i);
                return true;
            }
        if (!combo->isEditable()) {
            // A closed list: its entry of that text is picked.
            const int at = combo->findText(value);
            if (at < 0)
                return false;
            combo->setCurrentIndex(at);
            return true;
        }
        combo->setEditText(value);
        return true;
    }
    return false;
}

std::optional<bool> fill_fitting(kit::book_screen& screen, const QStringList& boxes)
{
    const kit::book_decl& decl = screen.declaration();
    bool any = boxes.isEmpty();
    for (int i = 0; i + 1 < boxes.size(); i += 2) {
        // The internal book names both sides by text; the others the
        // outside party by its code.
        const auto f = std::find_if(decl.filters.begin(), decl.filters.end(), [&](const kit::filter_decl& d) {
            return d.box == boxes[i] || d.to_box == boxes[i] || d.second_box == boxes[i];
        });
        if (f == decl.filters.end())
            continue;
        const bool party_value = boxes[i + 1].startsWith(QLatin1String("code:"));
        if ((f->what == kit::filter_decl::kind::party) != party_value && f->box == boxes[i])
            continue;
        if (!fill(screen, boxes[i], boxes[i + 1]))
            return std::nullopt;
        any = true;
    }
    return any;
}

} // namespace kavon::test
