/*
 * Gives the screens of numbered asset records their common behaviour on top of the general record
 * screen. A subclass builds its declaration on numbered_declaration(), names its label box and
 * supplies show_card(), which runs when a record is shown and when the label box loses focus. The
 * number box gets its text from clear_fields() and prepare_new().
 */
#include "assets/depreciation/numbered_record_form.h"

#include <QEvent>
#include <QLineEdit>

#include "assets/asset_card.h"
#include "assets/depreciation/numbered_records.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

numbered_record_form::numbered_record_form(record::record_screen_declaration decl, login_state& state,
                                           QString label_box, kit::screen_access access, QWidget* parent)
    : record_screen(decl, access, parent), state_(state), table_(decl.table), label_box_(std::move(label_box))
{
    set_child_form(this);
    set_login(state);
    // The boxes the screen fills (the number and what the card says) are
    // read, never typed: Tab passes them by.
    for (const kit::field_decl& d : decl.fields)
        if (!d.owned || d.kind == kit::field_kind::code)
            if (auto* box = fields()->box_as<QLineEdit>(d.box)) {
                // Applies to fields that are not owned and to code fields, such as the number box.
                // A click can still give them the focus, so their text can be selected and copied.
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::ClickFocus);
            }
    if (auto* label = fields()->box_as<QLineEdit>(label_box_))
        label->installEventFilter(this);
}

record::record_screen_declaration numbered_record_form::numbered_declaration(
    const QString& table, const QString& caption, std::shared_ptr<const store::register_decl> reg,
    const QString& number_caption)
{
    record::record_screen_declaration d;
    d.form_name = table;
    d.caption = caption;
    d.reg = std::move(reg);
    d.table = table;
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = asset_rights::update;
    d.delete_right_key = asset_rights::remove;
    // The number is the only field set here; subclasses append theirs behind it.
    d.fields = {kit::field(d.key_box, number_caption, d.key_column, 9, kit::field_kind::code)};
    return d;
}

void numbered_record_form::after_show(const kit::field_row& row)
{
    show_card(row.value(QStringLiteral("label")).toString());
}

void numbered_record_form::clear_fields()
{
    record_screen::clear_fields();
    // The zero is set after the base has cleared the boxes, which would otherwise empty this one
    // again.
    if (auto* serial = fields()->box_as<QLineEdit>(QStringLiteral("mserial")))
        serial->setText(QStringLiteral("0"));
}

void numbered_record_form::prepare_new()
{
    record_screen::prepare_new();
    if (auto* serial = fields()->box_as<QLineEdit>(QStringLiteral("mserial")))
        serial->setText(QString::number(next_record_serial(kit::session_connection(state_), table_, state_.current_company)));
}

bool numbered_record_form::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled label box is skipped, so no card is looked up for it. The event is passed on in
    // either case, so the box handles its focus as usual.
    if (event->type() == QEvent::FocusOut)
        if (auto* label = fields()->box_as<QLineEdit>(label_box_); watched == label && label->isEnabled())
            show_card(label->text());
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::assets
