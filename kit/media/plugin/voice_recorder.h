#pragma once
#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "kit/media/voice.h"

class QAudioSink;
class QAudioSource;
class QBuffer;
class QIODevice;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kavon::kit {

// The sound of a take: PCM, 16 bits a sample, 44100 samples a second, two
// channels (4 bytes a frame, 176400 bytes a second).
QAudioFormat voice_format();

// A WAV file (RIFF, PCM) holding `pcm` in `format`; a trailing part frame
// is dropped.
QByteArray wav_file(const QByteArray& pcm, const QAudioFormat& format = voice_format());

// The samples and format of a PCM WAV file; nullopt when the bytes are not
// one.
struct wav_sound {
    QAudioFormat format;
    QByteArray pcm;
};
std::optional<wav_sound> read_wav(const QByteArray& wav);

// Where a take's sound comes from. Unset: the system's default audio input.
// Set: each take reads the device the function gives, whose bytes are
// samples in voice_format() (a virtual input); a null device is a machine
// without an audio input.
using voice_input = std::function<std::unique_ptr<QIODevice>()>;
void set_voice_input(voice_input input);
// The format of the virtual input's samples (unset: voice_format()). An
// input in another format stands for a device that refuses the take's
// format: the recorder says so, records in the input's format and converts.
void set_voice_input_format(std::optional<QAudioFormat> format);

// PCM samples of `from` brought to voice_format(): the rate converted
// through libsoxr, one channel doubled or more than two cut to the first
// two. Empty when `from` is no PCM format.
QByteArray to_voice_format(const QByteArray& pcm, const QAudioFormat& from);

// The voice recorder `wav`: records one take, plays it back, and hands it
// over as the bytes of a WAV file. Nothing is written to disk.
// "Record" starts a take (again while recording: a new take, the earlier
// one dropped), "Stop" ends it, "Play" plays it, "ذخيره و خروج" saves and
// closes, "خروج" closes without a voice.
// The input is opened when the recorder opens and again for each take after
// the first.
// A step the input cannot do shows its notice and the step goes on: without
// an input every button still moves the recorder along, each saying what
// failed, and nothing closes it by itself.
class voice_recorder : public QDialog {
    Q_OBJECT
public:
    enum class state { ready, recording, stopped, playing };

    explicit voice_recorder(QWidget* parent = nullptr);
    ~voice_recorder() override;

    void record();
    void stop();
    void play();
    void save();
    void cancel();

    state current() const { return state_; }
    const voice_take& result() const { return result_; }
    // The samples of the take so far, in format(): the input's own while
    // recording, the take's once stopped.
    const QByteArray& samples() const { return pcm_; }
    const QAudioFormat& format() const { return format_; }
    QLineEdit* status_box() const { return status_; }

    static const QString caption;
    static const QString& open_failed;     // no audio input to open
    static const QString start_failed;     // nothing to record from
    static const QString format_failed;    // the input refuses the take's format
    static const QString record_failed;    // the input did not start
    static const QString stop_failed;
    static const QString time_failed;      // nothing to play back
    static const QString& play_failed;
    static const QString save_failed;      // a take without sound
    static const QString close_failed;     // closed without an open input

    // Closed by the close box or Esc: no voice handed back.
    void reject() override;
    // Every way of closing ends here; closing lets the input go.
    void done(int r) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool open_input();
    void pull();
    void end_take();
    void end_playback();
    void enter(state s);

    state state_ = state::ready;
    voice_take result_;
    QAudioFormat format_;
    QByteArray pcm_;
    bool opened_ = false;    // the last opening of the input found one
    bool taken_ = false;     // a take was started in this opening
    QAudioDevice device_;
    std::unique_ptr<QIODevice> injected_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* reading_ = nullptr;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> playing_;
    QTimer* poll_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* status_ = nullptr;
};

// The recorder and the player as the voice plugin hands them out
// (voice_plugin.cpp), or as a test linking this code registers them.
class recorder_media : public voice_media {
public:
    voice_take record(QWidget* owner) override;
    bool play(const QByteArray& wav, QObject* owner) override;
};

} // namespace kavon::kit
