// What the declared fields refuse at save: a required box left empty, a
// text a box may not hand on, an impossible date, a pick its list lacks, a
// grid cell of the same kinds.
#include "kit/fields/declared_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "database/empty_date.h"
#include "database/store/typed_value.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/shown_whole.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::kit {

const field_decl* declared_fields::missing_required() const
{
    for (size_t i = 0; i < decls_.size(); ++i) {
        const field_decl& d = decls_[i];
        if (!d.required || !boxes_[i])
            continue;
        const QVariant v = value_of(d, boxes_[i]);
        if (v.isNull() || v.toString().trimmed().isEmpty() || (d.kind == field_kind::date && is_blank_date(v.toString())))
            return &d;
    }
    return nullptr;
}

namespace {

// A text a box may not hand to the save as it stands: a control character
// (a box of several lines may hold line breaks and tabs) or more characters
// than the field takes.
bool unfit_text(const QString& text, int longest, bool lines = false)
{
    return store::holds_control_character(text, lines) || (longest > 0 && text.size() > longest);
}

// The typed text of a box that takes any text (empty for other boxes).
QString typed_text(const field_decl& d, QWidget* box)
{
    switch (d.kind) {
    case field_kind::line:
    case field_kind::number:
        return static_cast<QLineEdit*>(box)->text();
    case field_kind::notes:
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    case field_kind::pick:
    case field_kind::account:
    case field_kind::list:
    case field_kind::combo: {
        auto* combo = qobject_cast<QComboBox*>(box);
        return combo && combo->isEditable() ? combo->currentText() : QString();
    }
    default:
        return {};
    }
}

} // namespace

std::optional<field_refusal> declared_fields::refused()
{
    if (const field_decl* missing = missing_required())
        return field_refusal{missing->box, missing->required_message};
    const QString& invalid = current_login().invalid_value_message;
    for (size_t i = 0; i < decls_.size(); ++i) {
        const field_decl& d = decls_[i];
        QWidget* box = boxes_[i];
        // What the save does not write, or the user cannot mend, is not
        // checked.
        if (!box || !box->isEnabled() || d.column.isEmpty() || !d.owned)
            continue;
        // A stored text longer than the longest entry is shown whole and
        // goes back as it stands: the box's room is the longer of the two.
        const int longest = d.kind == field_kind::combo || d.by_name || d.longest <= 0
                                ? 0
                                : std::max(d.longest, typing_room(box));
        if (unfit_text(typed_text(d, box), longest, d.kind == field_kind::notes))
            return field_refusal{d.box, naming_box(invalid, d.caption)};
        switch (d.kind) {
        case field_kind::amount:
            // A figure the box cannot hold (beyond 64 bits, more decimals
            // than its column keeps) is refused, never saved as 0.
            if (!static_cast<amount_box*>(box)->exact_value())
                return field_refusal{d.box, naming_box(invalid, d.caption)};
            break;
        case field_kind::date:
            // The date service's own reason: a month or day the calendar
            // lacks, Esfand 30 of a common year typed (a run's month-end key
            // the screen showed stands).
            if (const QString problem = static_cast<persian_date_edit*>(box)->date_problem(); !problem.isEmpty())
                return field_refusal{d.box, problem};
            break;
        case field_kind::pick:
        case field_kind::account:
        case field_kind::list: {
            // As leaving the box checks it: a text its list (read afresh)
            // does not hold is refused, never saved. A plain pick box
            // answers for what was typed into it; a value the screen put
            // there (a record shown, a copy) stands as it came.
            auto* pick = static_cast<pick_box*>(box);
            if (d.kind == field_kind::pick && !pick->typed_anew())
                break;
            pick->refill();
            if (!pick->value_valid())
                return field_refusal{d.box, naming_box(invalid, d.caption)};
            break;
        }
        case field_kind::lines: {
            auto* grid = static_cast<line_grid*>(box);
            const std::vector<QStringList> lines = grid->lines();
            for (size_t r = 0; r < lines.size(); ++r)
                for (size_t c = 0; c < d.grid.size() && c < size_t(lines[r].size()); ++c) {
                    const line_grid::column& col = d.grid[c];
                    if (col.looked_up || col.read_only)
                        continue;
                    const QString& cell = lines[r][int(c)];
                    // A stored cell longer than the column's longest entry
                    // is shown whole and goes back as it stands.
                    const bool given = grid->as_given(int(r), int(c));
                    QString why;
                    if (unfit_text(cell, given ? 0 : col.longest))
                        why = naming_box(invalid, col.caption);
                    else if (col.date && !is_blank_date(cell))
                        why = given ? given_date_problem(cell) : date_text_problem(cell);
                    if (!why.isEmpty()) {
                        grid->setCurrentCell(int(r), int(c));
                        return field_refusal{d.box, why};
                    }
                }
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace kavon::kit
