/*
 * Decides whether a part of a sender screen may change the shown document, and tells the user when
 * it may not. The check itself only reads and returns a refusal, so it can also run inside a
 * write's transaction; messages and reloading are left to the functions around it.
 */
#include "secretariat/workflow/sender_parts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "database/db_error.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

bool sender_part_may_change(sender_host& host, bool removing, const QString& answered)
{
    const qint64 number = host.shown_number();
    sender_refusal refusal;
    if (number <= 0 || host.adding()) {
        refusal = {sender_refusal_code::not_saved, sender_part_texts::not_saved};
    } else {
        try {
            refusal = sender_part_check(host, number, removing);
        } catch (const db_error& e) {
            // A failed read counts as not allowed.
            report_db_error(e);
            return false;
        }
    }
    if (!refusal.refused())
        return true;
    // Only the wording is replaced; the code stays answered, and removals keep the store's text.
    if (!answered.isEmpty() && !removing && refusal.code == sender_refusal_code::answered)
        refusal.text = answered;
    sender_part_refused(host, refusal);
    return false;
}

sender_refusal sender_part_check(sender_host& host, qint64 number, bool removing)
{
    if (sender_refusal refusal = host.documents().change_check(number, removing); refusal.refused()) {
        // A request's and an archive document's files and pages tell an answered line before the final flag.
        if (refusal.code == sender_refusal_code::final_document
            && (host.kind() == sender_kind::request || host.kind() == sender_kind::archive)
            && host.documents().has_answered_line(number))
            return {sender_refusal_code::answered, removing ? sender_texts::answered_remove : sender_texts::answered_save};
        return refusal;
    }
    // The change check may pass for a number that no longer finds a document, so gone is reported
    // only after it.
    if (host.documents().find(number))
        return {};
    return {sender_refusal_code::gone, sender_texts::changed_meanwhile};
}

void sender_part_refused(sender_host& host, const sender_refusal& refusal)
{
    if (!refusal.refused())
        return;
    show_message(refusal.text);
    // The reload follows the message, and other refusals leave the screen as it stands.
    if (refusal.code == sender_refusal_code::gone)
        host.reload_shown();
}

QPushButton* add_part_button(QWidget* owner, QBoxLayout* row, const char* name, const QString& caption,
                             std::function<void()> action)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // With owner as context, the action is disconnected once owner is destroyed.
    QObject::connect(b, &QPushButton::clicked, owner, std::move(action));
    row->addWidget(b);
    return b;
}

} // namespace kavon::secretariat
