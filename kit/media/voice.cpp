#include "kit/media/voice.h"

#include "kit/plugins.h"
#include "services/ui/messages.h"

namespace kavon::kit {

const QString voice_play_failed = QStringLiteral(" Playing from indicated position failed! ");
const QString voice_unavailable = QStringLiteral(" Opening new wave failed! ");

namespace {

wav_player& installed_player()
{
    static wav_player player;
    return player;
}

voice_media* media()
{
    QString why;
    voice_media* found = plugin_interface<voice_media>(QStringLiteral("voice"), &why);
    if (!found)
        qWarning("voice plugin: %s", qPrintable(why));
    return found;
}

} // namespace

void set_linked_voice_media(voice_media* m) { linked_plugin_object<voice_media>() = m; }

void set_wav_player(wav_player player) { installed_player() = std::move(player); }

voice_take record_voice(QWidget* owner)
{
    voice_media* m = media();
    if (!m) {
        show_notice_text(voice_unavailable);
        return {};
    }
    return m->record(owner);
}

bool play_wav_bytes(const QByteArray& wav, QObject* owner)
{
    if (installed_player())
        return installed_player()(wav);
    voice_media* m = media();
    return m && m->play(wav, owner);
}

} // namespace kavon::kit
