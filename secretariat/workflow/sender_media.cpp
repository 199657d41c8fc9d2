// The document's own voice and note on the sender screens.
#include <QPushButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/media/voice.h"
#include "kit/widgets/sign_pad.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

sender_media::sender_media(sender_host& host, QPushButton* record_button, QPushButton* play_button, QPushButton* note_button,
                           QObject* parent)
    : QObject(parent), host_(host)
{
    if (record_button)
        connect(record_button, &QPushButton::clicked, this, [this] { record(); });
    if (play_button)
        connect(play_button, &QPushButton::clicked, this, [this] { play(); });
    if (note_button)
        connect(note_button, &QPushButton::clicked, this, [this] { note(); });
}

sender_media::~sender_media() = default;

void sender_media::show_document(qint64 number)
{
    number_ = number > 0 ? number : 0;
    waiting_ = {};
}

QByteArray sender_media::stored(const QString& store_name) const
{
    if (number_ <= 0)
        return {};
    const document_kind& kind = host_.documents().document();
    const kind_store* s = document_kinds::registry().store(store_name);
    const QString code = kind.code_in(store_name);
    if (!s || code.isEmpty())
        return {};
    const store::login& who = host_.documents().who();
    // The document's own row: `no` 1, row 0 (answers to lines are `no` 2).
    return who.db()
        .scalar(QStringLiteral("SELECT data FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND no = 1 AND radif = 0")
                    .arg(s->table),
                {who.company, code.toInt(), number_})
        .toByteArray();
}

bool sender_media::record()
{
    // A new document's voice waits for its first save; a stored one's only
    // while the document may change.
    if (number_ > 0 && !host_.adding() && !sender_part_may_change(host_))
        return false;
    const kit::voice_take take = kit::record_voice(host_.host_widget());
    switch (take.how) {
    case kit::voice_take::end::saved: waiting_.voice = take.wav; return true;
    case kit::voice_take::end::cancelled: waiting_.voice.clear(); return false;
    case kit::voice_take::end::closed: return false;
    }
    return false;
}

bool sender_media::play()
{
    // The stored recording alone: one waiting for the save is not played.
    QByteArray voice;
    try {
        voice = stored(QStringLiteral("Data_wav"));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (voice.isEmpty()) {
        show_notice_text(sender_part_texts::no_voice);
        return false;
    }
    if (!kit::play_wav_bytes(voice, this)) {
        show_notice_text(kit::voice_play_failed);
        return false;
    }
    return true;
}

bool sender_media::note()
{
    QByteArray shown = waiting_.note;
    QString refusal;
    try {
        if (shown.isEmpty())
            shown = stored(QStringLiteral("Data_sign"));
        refusal = number_ > 0 && !host_.adding() ? host_.documents().change_refusal(number_) : QString();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // A document that may not change shows its note without the pad.
    if (!refusal.isEmpty()) {
        kit::show_note(shown, host_.host_widget());
        return false;
    }
    const kit::note_result drawn = kit::edit_note(shown, host_.host_widget());
    if (!drawn.saved)
        return false;
    waiting_.note = drawn.note;
    return true;
}

} // namespace kavon::secretariat
