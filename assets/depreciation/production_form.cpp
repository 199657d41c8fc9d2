/*
 * Declares and runs the screen for an asset's monthly production. The number comes from the
 * numbered record form, and this class adds the label, two texts read from the asset's card,
 * twelve month boxes and the notes. Its event filter turns the alignment of the typed boxes and
 * then passes the event on, which is what lets the base look up the card when the label is left.
 */
#include "assets/depreciation/production_form.h"

#include <QEvent>
#include <QLineEdit>

#include "assets/asset_card.h"
#include "assets/depreciation/depreciation_run.h"
#include "assets/depreciation/production_records.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

using kit::field_kind;

record::record_screen_declaration production_form::declaration()
{
    record::record_screen_declaration d =
        numbered_declaration(QStringLiteral("amval_machine"), QString::fromUtf8("ثبت توليدات & اموال"),
                             production_register(), QString::fromUtf8("شماره"));
    d.delete_question = production_texts::delete_question;
    d.fields.insert(d.fields.end(),
                    {kit::field(QStringLiteral("label"), QString::fromUtf8("كد اموال"), QStringLiteral("label"), 20),
                     kit::shown_field(QStringLiteral("label_name"), QString::fromUtf8("نام اموال")),
                     kit::shown_field(QStringLiteral("ravash"), QString::fromUtf8("روش محاسبه استهلاك"))});
    // Box and column share the name, month1 to month12, while month_names() counts from 0: m = 1
    // takes its entry 0.
    for (int m = 1; m <= 12; ++m)
        d.fields.push_back(kit::field(QStringLiteral("month%1").arg(m), month_names().value(m - 1),
                                      QStringLiteral("month%1").arg(m), 9, field_kind::number));
    d.fields.push_back(kit::field(QStringLiteral("mattach"), QString::fromUtf8("توضيحات"), QStringLiteral("attach"), 500,
                                  field_kind::notes));
    return d;
}

production_form::production_form(login_state& state, kit::screen_access access, QWidget* parent)
    : numbered_record_form(declaration(), state, QStringLiteral("label"), access, parent)
{
    // The label and the month boxes stand to the left while typed in and
    // to the right otherwise.
    QStringList typed{QStringLiteral("label")};
    for (int m = 1; m <= 12; ++m)
        typed << QStringLiteral("month%1").arg(m);
    for (const QString& name : typed)
        if (auto* box = fields()->box_as<QLineEdit>(name)) {
            // AlignAbsolute keeps right as right; without it Qt mirrors left and right in a
            // right-to-left layout.
            box->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
            // The base already watches the label box. Installing the same filter again does not
            // make it run twice.
            box->installEventFilter(this);
            aligned_.insert(box);
        }
    resize(760, 520);
}

bool production_form::eventFilter(QObject* watched, QEvent* event)
{
    // Membership in aligned_ is tested before the cast; the set holds line edits alone, so the
    // cast fits.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && aligned_.contains(watched))
        static_cast<QLineEdit*>(watched)->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                                                       | (event->type() == QEvent::FocusIn ? Qt::AlignLeft : Qt::AlignRight));
    return numbered_record_form::eventFilter(watched, event);
}

void production_form::show_card(const QString& label)
{
    // An unknown label gives empty texts, which clear what an earlier card left in the boxes.
    const card_name_method card = card_of(kit::session_connection(state_), state_.current_company, label);
    if (auto* name = fields()->box_as<QLineEdit>(QStringLiteral("label_name")))
        name->setText(card.name);
    if (auto* ravash = fields()->box_as<QLineEdit>(QStringLiteral("ravash")))
        ravash->setText(card.ravash);
}

void production_form::after_show(const kit::field_row& row)
{
    // The base goes first and shows the card. The zeros emptied below are put back by the record
    // check when the record is saved.
    numbered_record_form::after_show(row);
    // A month that produced nothing shows an empty box.
    for (int m = 1; m <= 12; ++m)
        if (auto* box = fields()->box_as<QLineEdit>(QStringLiteral("month%1").arg(m)); box && box->text().trimmed() == u'0')
            box->clear();
}

} // namespace kavon::assets
