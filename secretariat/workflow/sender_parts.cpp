#include "secretariat/workflow/sender_parts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "database/db_error.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

bool sender_part_may_change(sender_host& host, bool removing, const QString& answered)
{
    const qint64 number = host.shown_number();
    QString refusal;
    if (number <= 0 || host.adding()) {
        refusal = sender_part_texts::not_saved;
    } else {
        try {
            refusal = sender_part_refusal(host, number, removing);
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
    }
    if (refusal.isEmpty())
        return true;
    if (!answered.isEmpty() && refusal == sender_texts::answered_save)
        refusal = answered;
    sender_part_refused(host, refusal);
    return false;
}

QString sender_part_refusal(sender_host& host, qint64 number, bool removing)
{
    if (QString refusal = host.documents().change_refusal(number, removing); !refusal.isEmpty()) {
        // A request's and an archive document's files and pages tell an answered line before the final flag.
        const bool is_final = refusal == sender_texts::final_save || refusal == sender_texts::final_remove;
        if (is_final && (host.kind() == sender_kind::request || host.kind() == sender_kind::archive) && host.documents().has_answered_line(number))
            return removing ? sender_texts::answered_remove : sender_texts::answered_save;
        return refusal;
    }
    return host.documents().find(number) ? QString() : sender_texts::changed_meanwhile;
}

void sender_part_refused(sender_host& host, const QString& refusal)
{
    if (refusal.isEmpty())
        return;
    show_message(refusal);
    if (refusal == sender_texts::changed_meanwhile)
        host.reload_shown();
}

QPushButton* add_part_button(QWidget* owner, QBoxLayout* row, const char* name, const QString& caption,
                             std::function<void()> action)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, owner, std::move(action));
    row->addWidget(b);
    return b;
}

} // namespace kavon::secretariat
