/*
 * Links the secretariat's letter screens to their notice dialogs. At start-up a finishing step is
 * registered for each dialog's letter form, and when such a screen is built that step adds the
 * button. A click reads the places and actions from the screen's lines at that moment and opens
 * the dialog matching the screen's kind. The kind also decides whether those lines are handed over
 * as main lines, as copies, or as both.
 */
#include "secretariat/letters_ui/letter_form_notice.h"

#include <QBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/notices/notice_form.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The places and actions of a screen's lines: the screen hands them over
// where it keeps plain lines, else they are read from its referral grids.
template <typename Form>
std::vector<notices::place_line> places_on(const Form& form, bool copies)
{
    std::vector<notices::place_line> out;
    // Decided at compile time: a form type offering line_places is asked directly, and the other
    // branch is not compiled for it. With neither lines nor a grid the result is empty.
    if constexpr (requires { form.line_places(copies); }) {
        for (const auto& line : form.line_places(copies))
            out.push_back({line.place, line.action});
    } else if (const referral_lines_grid* grid = copies ? form.copy_grid() : form.line_grid()) {
        for (const QStringList& row : grid->grid()->rows())
            out.push_back({row.value(referral_lines_grid::recipient), row.value(referral_lines_grid::action)});
    }
    return out;
}

} // namespace

QTableWidget* notice_lines_table(letter_form& form, bool copies)
{
    // The referral grid comes first; otherwise the plain grid is found by its object name,
    // SSDBGrid3 for copies and SSDBGrid1 for the main lines.
    if (referral_lines_grid* grid = copies ? form.copy_grid() : form.line_grid())
        return grid->grid();
    return form.findChild<kit::line_grid*>(copies ? QStringLiteral("SSDBGrid3") : QStringLiteral("SSDBGrid1"));
}

std::vector<notices::place_line> notice_lines(letter_form& form, bool copies)
{
    std::vector<notices::place_line> out = places_on(form, copies);
    // currentColumn is -1 when no cell is current, so it is raised to 0 to give a valid cell; an
    // empty table is left alone.
    if (QTableWidget* table = notice_lines_table(form, copies); table && table->rowCount() > 0)
        table->setCurrentCell(0, std::max(table->currentColumn(), 0));
    return out;
}

QPushButton* add_notice_button(letter_form& form)
{
    const notices::notice_dialog* dialog = notices::notice_dialog_of_kind(form.variant().kind);
    if (!dialog || form.variant().edition != letters::letter_edition::secretariat || !form.final_button())
        return nullptr;
    auto* button = new QPushButton(dialog->button_caption, form.final_button()->parentWidget());
    button->setObjectName(QStringLiteral("message_carbar"));
    button->setAutoDefault(false);
    // Inserting at the final button's index puts the new one just before it: if that was 2, the
    // new button takes 2 and the final one moves to 3.
    if (auto* bar = qobject_cast<QBoxLayout*>(form.final_button()->parentWidget()->layout()))
        bar->insertWidget(bar->indexOf(form.final_button()), button);
    // The form is also the connection's context, so the captured reference is not used after the
    // form is destroyed.
    QObject::connect(button, &QPushButton::clicked, &form, [&form] { open_notices(form); });
    return button;
}

bool open_notices(letter_form& form)
{
    const notices::notice_dialog* dialog = notices::notice_dialog_of_kind(form.variant().kind);
    if (!dialog)
        return false;
    // The outgoing screen's one grid holds its copy lines.
    const bool lines_are_copies = form.variant().kind == 2;
    const std::vector<notices::place_line> first = notice_lines(form, false);
    // Kind 2 passes its single list as copies and an empty main list, kind 3 passes both lists,
    // and any other kind passes main lines with no copies.
    const std::vector<notices::place_line> copies =
        lines_are_copies ? first : form.variant().kind == 3 ? notice_lines(form, true) : std::vector<notices::place_line>{};
    show_form(new notices::notice_form(form.session(), *dialog, lines_are_copies ? std::vector<notices::place_line>{} : first,
                                       copies),
              1);
    return true;
}

void add_letter_notice_buttons()
{
    for (const notices::notice_dialog& d : notices::notice_dialogs())
        form_registry::instance().add_finish(d.letter_form, [](QWidget* screen) {
            // The finishing step receives a plain widget, so one that is no letter_form is passed
            // over.
            if (auto* form = qobject_cast<letter_form*>(screen))
                add_notice_button(*form);
        });
}

} // namespace kavon::secretariat
