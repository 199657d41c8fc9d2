// The letter screen's link buttons beside its fields: the party's card, the
// subject list, the referred and followed-up letters.
#include "secretariat/letters_ui/letter_form.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/list_form.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

// ---------------------------------------------------------------- links

namespace {

// The notice of a letter link that finds no letter of `kind`.
QString no_letter_notice(int kind)
{
    // The order follows the kind numbers, so kind 2 reads index 1. A kind outside 1 to 3 falls
    // back to the first word instead of reading past the array.
    static const QString names[] = {QStringLiteral("وارده"), QStringLiteral("صادره"), QStringLiteral("داخلي")};
    return QStringLiteral(" اين شماره نامه ") + names[kind >= 1 && kind <= 3 ? kind - 1 : 0]
           + QStringLiteral(" در کاونخانه وجود ندارد ");
}

} // namespace

// Returns the new button unconnected, or null when the screen has no such field. Callers therefore
// connect the click only inside their own null test, and a screen lacking a field simply goes
// without that link.
QPushButton* letter_form::add_link(const QString& box_name, const QString& name, const QString& tip)
{
    QWidget* box = fields()->box(box_name);
    if (!box)
        return nullptr;
    // The button stands beside its field, in the field's row.
    QWidget* holder = box->parentWidget();
    auto* form = qobject_cast<QFormLayout*>(holder->layout());
    // Stays -1 when the holder has no form layout or the box is not in it; the rearranging below
    // needs a real row.
    int row = -1;
    QFormLayout::ItemRole role;
    if (form)
        form->getWidgetPosition(box, &row, &role);
    auto* button = new QPushButton(holder);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // In a dialog an auto-default button could be pressed by Enter while the user is typing in a
    // field.
    button->setAutoDefault(false);
    // A click leaves the keyboard focus in the field being edited, and Tab passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    if (row >= 0) {
        auto* field = new QWidget(holder);
        auto* line = new QHBoxLayout(field);
        line->setContentsMargins(0, 0, 0, 0);
        // The box has to leave its cell before the wrapper goes in, because QFormLayout refuses a
        // widget for an occupied cell. The row's label is not touched, so it ends up beside the
        // wrapper holding box and button.
        form->removeWidget(box);
        box->setParent(field);
        line->addWidget(box, 1);
        line->addWidget(button);
        form->setWidget(row, QFormLayout::FieldRole, field);
    }
    return button;
}

// Button names are reused with different meanings: SSCommand2 is the party card for kind 2, the
// subject list for kind 1 outside the secretariat, and the archive places for the secretariat's
// kind 3. Within one screen they must stay distinct, since link_button finds a button by its name
// alone.
void letter_form::build_links()
{
    const int k = variant_.kind;
    if (k != 3) {
        const QString card = k == 1 ? QStringLiteral("SSCommand1") : QStringLiteral("SSCommand2");
        if (QPushButton* b = add_link(variant_.outside_box, card, QStringLiteral("مشخصات شخص")))
            connect(b, &QPushButton::clicked, this, [this] { open_party_card(); });
    }
    if (QPushButton* b = add_link(QStringLiteral("mmozoh"), subject_button(), QStringLiteral("ليست موضوعات")))
        connect(b, &QPushButton::clicked, this, [this] { open_subject_list(); });
    if (variant_.edition == letters::letter_edition::secretariat) {
        // The secretariat's reference and follow-up numbers lead nowhere; its
        // internal screen opens the archive places' list beside the place.
        if (k == 3)
            if (QPushButton* b = add_link(QStringLiteral("mbaygan_place"), QStringLiteral("SSCommand2"),
                                          QStringLiteral("ليست محلهاي بايگاني")))
                connect(b, &QPushButton::clicked, this, [this] {
                    // Passes the same button name that add_link was given above; the two literals
                    // have to change together.
                    masterdata::open_list_from(variant_.form_name, QStringLiteral("SSCommand2"),
                                               QStringLiteral("list_baygan_place"));
                });
        return;
    }
    const QString reference = k == 2 ? QStringLiteral("SSCommand5") : QStringLiteral("SSCommand13");
    if (QPushButton* b = add_link(QStringLiteral("mataf_num"), reference, QStringLiteral("شماره عطف")))
        connect(b, &QPushButton::clicked, this, [this] { follow_reference(); });
    if (QPushButton* b = add_link(QStringLiteral("mpayro_num"), QStringLiteral("SSCommand12"), QStringLiteral("شماره پيرو")))
        connect(b, &QPushButton::clicked, this, [this] { follow_up(); });
}

// Null when build_links made no such button for this kind and edition.
QPushButton* letter_form::link_button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// The serial behind the party field is looked up among the outside parties, and the record found
// decides which card opens. With no record the legal person's card opens without a key.
bool letter_form::open_party_card()
{
    if (variant_.outside_box.isEmpty())
        return false;
    const QString serial = pick_lists().party_code(fields()->box_as<kit::pick_box>(variant_.outside_box));
    const std::optional<party_choice> party = pick_lists().outside().by_serial(serial);
    // A natural person's card for kind 1, a legal person's for any other.
    const bool natural = party && party->no_person.toInt() == 1;
    const QString card = natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal");
    form_args args;
    if (party)
        args.insert(QStringLiteral("key"), party->serial);
    return open_form(card, args);
}

// Serves both build_links, which names the button with it, and open_subject_list, which passes it
// on as the place the list is opened from. Outside the secretariat kind 2 gives SSCommand3, and
// any kind other than 1 or 2 gives SSCommand1.
QString letter_form::subject_button() const
{
    if (variant_.edition == letters::letter_edition::secretariat)
        return QStringLiteral("SSCommand4");
    return variant_.kind == 1   ? QStringLiteral("SSCommand2")
           : variant_.kind == 2 ? QStringLiteral("SSCommand3")
                                : QStringLiteral("SSCommand1");
}

bool letter_form::open_subject_list()
{
    return masterdata::open_list_from(variant_.form_name, subject_button(), QStringLiteral("list_mozoh_nameh"));
}

// Looks the letter up first and moves only when it exists. A database error is reported and a
// missing letter gets a notice; both return false and leave the current screen as it is.
bool letter_form::open_by_letter_number(int kind, const QString& letter_number)
{
    std::optional<letters::letter> found;
    try {
        // The screen's own store serves its own kind only. For another kind a temporary store is
        // built with the same login state and access.
        if (kind == variant_.kind)
            found = store().find_by_letter_number(letter_number);
        else
            found = letters::letter_store(kit::store_login(state_, access()), static_cast<letters::letter_kind>(kind))
                        .find_by_letter_number(letter_number);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!found) {
        show_notice(no_letter_notice(kind));
        return false;
    }
    // A letter of the same kind is shown in this very screen. The key is the found letter's
    // number(), not the letter number that was typed.
    if (kind == variant_.kind)
        return show_key(QVariant(found->number()));
    // The other register's screen, at that letter (an open one shows it
    // unless it holds typed input).
    return open_form(letter_variant_of(kind, variant_.edition).form_name, {{QStringLiteral("key"), QVariant(found->number())}});
}

// Returns false without a word for an empty field. Kind 1 looks in kind 2 and kind 2 in kind 1,
// while kind 3 stays within its own register.
bool letter_form::follow_reference()
{
    const QString number = fields()->box_as<QLineEdit>(QStringLiteral("mataf_num"))->text().trimmed();
    if (number.isEmpty())
        return false;
    if (variant_.kind == 3) {
        // Within one register the number could be the letter's own, which would lead back to the
        // letter already shown.
        if (number == fields()->box_as<QLineEdit>(QStringLiteral("mnameh_num"))->text().trimmed())
            return false;
        return open_by_letter_number(3, number);
    }
    // An incoming letter refers to an outgoing one, and the other way round.
    return open_by_letter_number(variant_.kind == 1 ? 2 : 1, number);
}

// A follow-up stays in the screen's own kind, so the letter's own number is ruled out here
// whatever the kind, along with an empty field.
bool letter_form::follow_up()
{
    const QString number = fields()->box_as<QLineEdit>(QStringLiteral("mpayro_num"))->text().trimmed();
    if (number.isEmpty() || number == fields()->box_as<QLineEdit>(QStringLiteral("mnameh_num"))->text().trimmed())
        return false;
    return open_by_letter_number(variant_.kind, number);
}

} // namespace kavon::secretariat
