// The voice plugin: the recorder and the player, loaded by the program when
// a screen first records or plays a voice (kit/media/voice.cpp).
#include <QObject>

#include "kit/media/plugin/voice_recorder.h"

namespace kavon::kit {

class voice_plugin : public QObject, public recorder_media {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAVON_VOICE_MEDIA_IID)
    Q_INTERFACES(kavon::kit::voice_media)
};

} // namespace kavon::kit

#include "voice_plugin.moc"
