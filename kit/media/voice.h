#pragma once
// Recording and playing a voice, for the screens that keep one. The
// recorder and the player are Qt Multimedia's and live in the voice plugin
// (kit/media/plugin), loaded when a screen first records or plays; the
// program starts without the sound libraries.
#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <functional>

class QObject;
class QWidget;

namespace kavon::kit {

// How the recorder closed: "ذخيره و خروج" with the take, "خروج", or any
// other way (the close box, Esc).
struct voice_take {
    enum class end { saved, cancelled, closed };
    end how = end::closed;
    QByteArray wav;
};

// What the voice plugin does.
class voice_media {
public:
    virtual ~voice_media() = default;
    // Shows the recorder modally over `owner`; how it closed and the take.
    virtual voice_take record(QWidget* owner) = 0;
    // Plays WAV bytes on the default audio output without waiting for the
    // end; false when they are no WAV sound or there is no output.
    virtual bool play(const QByteArray& wav, QObject* owner) = 0;
};

// The recorder's notice when a sound does not play.
extern const QString voice_play_failed;
// The notice when the sound libraries cannot be loaded.
extern const QString voice_unavailable;

// The voice recorder over `owner` (kit/media/plugin/voice_recorder.h):
// records one take and hands it over as a WAV file. Without the plugin:
// the unavailable notice, closed without a voice.
voice_take record_voice(QWidget* owner = nullptr);

// Plays a stored voice (WAV bytes) on the default audio output, from the
// bytes themselves: no file is written and nothing waits for the end. False
// when the bytes are no WAV sound, there is no output to play on or the
// plugin cannot be loaded.
bool play_wav_bytes(const QByteArray& wav, QObject* owner);

// Where play_wav_bytes sends a sound, replaceable in tests: gets the WAV
// bytes and answers whether they play. Unset: the default audio output.
using wav_player = std::function<bool(const QByteArray& wav)>;
void set_wav_player(wav_player player);

// The recorder linked into this process (a test that links the plugin's
// code), used instead of loading the plugin.
void set_linked_voice_media(voice_media* media);

} // namespace kavon::kit

#define KAVON_VOICE_MEDIA_IID "kavon.kit.voice_media/1"
Q_DECLARE_INTERFACE(kavon::kit::voice_media, KAVON_VOICE_MEDIA_IID)
