#include "secretariat/letters_ui/letter_form_notice.h"

#include <QBoxLayout>
#include <QPushButton>

#include "kit/opener.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/notices/notice_form.h"
#include "secretariat/referral/referral_lines_grid.h"
#include "secretariat/widgets/choice_grid.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

std::vector<notices::place_line> notice_lines(referral_lines_grid* grid)
{
    std::vector<notices::place_line> out;
    if (!grid)
        return out;
    for (const QStringList& row : grid->grid()->rows())
        out.push_back({row.value(referral_lines_grid::recipient), row.value(referral_lines_grid::action)});
    if (grid->grid()->rowCount() > 0)
        grid->grid()->setCurrentCell(0, grid->grid()->currentColumn() < 0 ? 0 : grid->grid()->currentColumn());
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
    if (auto* bar = qobject_cast<QBoxLayout*>(form.final_button()->parentWidget()->layout()))
        bar->insertWidget(bar->indexOf(form.final_button()), button);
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
    const std::vector<notices::place_line> first = notice_lines(form.line_grid());
    const std::vector<notices::place_line> copies = lines_are_copies ? first : notice_lines(form.copy_grid());
    show_form(new notices::notice_form(form.session(), *dialog, lines_are_copies ? std::vector<notices::place_line>{} : first,
                                       copies),
              1);
    return true;
}

void add_letter_notice_buttons()
{
    for (const notices::notice_dialog& d : notices::notice_dialogs())
        form_registry::instance().add_finish(d.letter_form, [](QWidget* screen) {
            if (auto* form = qobject_cast<letter_form*>(screen))
                add_notice_button(*form);
        });
}

} // namespace kavon::secretariat
