/*
 * Records a take of sound into memory, plays it back and hands it over as WAV bytes. record()
 * picks the source, pull() gathers its bytes in pcm_, stop() ends the take and brings it to
 * voice_format(), and save() puts a WAV header before it. enter() sets the state and the buttons
 * that go with it, and the actions that depend on the state check it again themselves. end_take()
 * and end_playback() release the devices and may be called repeatedly, so the ways of closing can
 * overlap. recorder_media runs the dialog, and plays finished WAV bytes without it.
 */
#include "kit/media/plugin/voice_recorder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>
#include <soxr.h>

#include <cmath>

#include "kit/plugins.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

const QString voice_recorder::caption = QStringLiteral("فرم ذخيره صدا");
const QString& voice_recorder::open_failed = voice_unavailable;
const QString voice_recorder::start_failed = QStringLiteral(" Starting recording failed! one ");
const QString voice_recorder::format_failed = QStringLiteral(" Settings for recording not consistent two ");
const QString voice_recorder::record_failed =
    QStringLiteral(" Recording not possible, please restart your computer... ");
const QString voice_recorder::stop_failed = QStringLiteral(" Stopping recording failed! ");
const QString voice_recorder::time_failed = QStringLiteral(" Setting format in milliseconds failed! ");
const QString& voice_recorder::play_failed = voice_play_failed;
const QString voice_recorder::save_failed = QStringLiteral(" امكان ذخيره وجود ندارد ... مشكلي وجود دارد ");
const QString voice_recorder::close_failed = QStringLiteral(" Closing MCI failed! ");

namespace {

// A static inside the function is built on first use, so set_voice_input() works even when called
// while other statics are being set up. One function serves every recorder of the process; an
// empty one means the machine's default input.
voice_input& installed_input()
{
    static voice_input input;
    return input;
}

std::optional<QAudioFormat>& installed_input_format()
{
    static std::optional<QAudioFormat> format;
    return format;
}

// One sample of `format` at `p` as a float from -1 to 1.
float sample_at(const char* p, QAudioFormat::SampleFormat format)
{
    // Unsigned 8-bit samples rest at 128: 0 gives -1, 128 gives 0, 255 gives about 0.992. The
    // signed formats divide by their largest negative value, so the top stays just under 1. Float
    // samples pass as they are, even beyond the range.
    switch (format) {
    case QAudioFormat::UInt8: return (float(quint8(*p)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: return float(qFromLittleEndian<qint16>(p)) / 32768.0f;
    // Divided as a double, because a float holds 24 significant bits and would round the sample
    // before the division.
    case QAudioFormat::Int32: return float(double(qFromLittleEndian<qint32>(p)) / 2147483648.0);
    case QAudioFormat::Float: return qFromLittleEndian<float>(p);
    default: return 0.0f;
    }
}

// WAV numbers are little-endian whatever the machine's own byte order, hence the conversion before
// the bytes are appended.
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The WAV format tag of a sample format: 1 whole numbers, 3 floating point.
quint16 format_tag(const QAudioFormat& format)
{
    return format.sampleFormat() == QAudioFormat::Float ? 3 : 1;
}

// The tag and the bit count must agree. Whole numbers of 24 bits, floats of 64 bits and tags other
// than 1 and 3 come out as Unknown, which makes read_wav() refuse the file.
QAudioFormat::SampleFormat sample_format(quint16 tag, quint16 bits)
{
    if (tag == 3)
        return bits == 32 ? QAudioFormat::Float : QAudioFormat::Unknown;
    if (tag != 1)
        return QAudioFormat::Unknown;
    switch (bits) {
    case 8: return QAudioFormat::UInt8;
    case 16: return QAudioFormat::Int16;
    case 32: return QAudioFormat::Int32;
    default: return QAudioFormat::Unknown;
    }
}

const QString pressed_look = QStringLiteral("background-color: rgb(255, 192, 192);");

} // namespace

QAudioFormat voice_format()
{
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

QByteArray wav_file(const QByteArray& pcm, const QAudioFormat& format)
{
    // An invalid format has 0 bytes a frame; the floor of 1 keeps the remainder below from
    // dividing by zero.
    const int frame = std::max(1, format.bytesPerFrame());
    // With 4-byte frames, 10 bytes of samples give a size of 8. The header and the final append
    // both use this size, so they agree.
    const quint32 size = quint32(pcm.size() - pcm.size() % frame);
    QByteArray out;
    out.reserve(int(44 + size));
    out.append("RIFF", 4);
    // The RIFF size counts what follows it: the 44 header bytes less the 8 of "RIFF" and the size
    // itself. For 8 bytes of samples it is 44.
    put32(out, 36 + size);
    out.append("WAVEfmt ", 8);
    // The length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(out, 16);
    put16(out, format_tag(format));
    put16(out, quint16(format.channelCount()));
    put32(out, quint32(format.sampleRate()));
    put32(out, quint32(format.sampleRate() * frame));
    put16(out, quint16(frame));
    put16(out, quint16(format.bytesPerSample() * 8));
    out.append("data", 4);
    put32(out, size);
    out.append(pcm.constData(), int(size));
    return out;
}

std::optional<wav_sound> read_wav(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    std::optional<QAudioFormat> format;
    // Walks the chunks after the 12-byte RIFF head: a 4-byte name, a 4-byte size, then the body.
    // Unknown chunks are stepped over, and each round moves on by at least 8 bytes, so an empty
    // chunk cannot stall the loop.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than are left refuses the whole file. The reads at fixed
        // offsets below depend on this check together with `size >= 16`, the last of them ending
        // at body + 16.
        if (body + size > wav.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            QAudioFormat f;
            f.setChannelCount(u16(body + 2));
            f.setSampleRate(int(u32(body + 4)));
            f.setSampleFormat(sample_format(u16(body), u16(body + 14)));
            // The file's own frame size must match the one worked out from channels and bits: 4
            // for two channels of 16 bits. Otherwise the samples would be split at the wrong
            // places.
            if (f.sampleFormat() == QAudioFormat::Unknown || f.channelCount() < 1 || u16(body + 12) != f.bytesPerFrame())
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            // The format has to come before the samples; the first data chunk ends the search
            // either way.
            if (!format)
                return std::nullopt;
            return wav_sound{*format, wav.mid(body, size)};
        }
        // Chunks start at even offsets, so a body of 5 bytes takes up 6.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

void set_voice_input(voice_input input) { installed_input() = std::move(input); }

// Read when a take starts, not when the input is opened, and only for a virtual input.
void set_voice_input_format(std::optional<QAudioFormat> format) { installed_input_format() = std::move(format); }

QByteArray to_voice_format(const QByteArray& pcm, const QAudioFormat& from)
{
    const QAudioFormat to = voice_format();
    if (from == to)
        return pcm;
    const int channels = from.channelCount(), bytes = from.bytesPerSample(), frame = from.bytesPerFrame();
    // Refuses what cannot be divided by or decoded below: the frame size and the rate are both
    // divisors.
    if (from.sampleFormat() == QAudioFormat::Unknown || channels < 1 || from.sampleRate() <= 0 || frame <= 0)
        return {};
    // The input's frames as two float channels, side by side.
    const qsizetype frames = pcm.size() / frame;
    std::vector<float> stereo(size_t(frames) * 2);
    for (qsizetype f = 0; f < frames; ++f) {
        const char* at = pcm.constData() + f * frame;
        stereo[size_t(f) * 2] = sample_at(at, from.sampleFormat());
        // A single channel is read twice. Channels past the second are skipped because `at` moves
        // by whole input frames.
        stereo[size_t(f) * 2 + 1] = sample_at(channels > 1 ? at + bytes : at, from.sampleFormat());
    }
    const double ratio = double(to.sampleRate()) / from.sampleRate();
    // Room in output frames, with 16 to spare for rounding: 1000 frames at 48000 become 918.75 at
    // 44100, so 919 + 16 = 935.
    const size_t room = size_t(std::ceil(double(frames) * ratio)) + 16;
    QByteArray out(qsizetype(room) * to.bytesPerFrame(), '\0');
    size_t used = 0, made = 0;
    // Undithered: a channel doubled stays the same on both sides.
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // soxr counts lengths in samples per channel, here frames, not in floats or bytes; `used` and
    // `made` come back in the same unit.
    const soxr_error_t failed = soxr_oneshot(from.sampleRate(), to.sampleRate(), 2, stereo.data(), size_t(frames), &used,
                                             out.data(), room, &made, &io, &quality, nullptr);
    // The empty result reaches save() as a take without sound.
    if (failed)
        return {};
    // Cuts the spare room off; left in, it would be heard as silence at the end.
    out.truncate(qsizetype(made) * to.bytesPerFrame());
    return out;
}

voice_recorder::voice_recorder(QWidget* parent) : QDialog(parent), format_(voice_format())
{
    setObjectName(QStringLiteral("wav"));
    setWindowTitle(caption);
    apply_form_look(this);

    auto* layout = new QVBoxLayout(this);
    status_ = new QLineEdit(this);
    status_->setObjectName(QStringLiteral("Text1"));
    status_->setReadOnly(true);
    status_->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(status_);

    auto* row = new QHBoxLayout;
    const auto add = [this, row](const char* name, const QString& text, void (voice_recorder::*action)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default otherwise, and Enter would press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
        return b;
    };
    record_ = add("record", QStringLiteral("Record"), &voice_recorder::record);
    stop_ = add("stopp", QStringLiteral("Stop"), &voice_recorder::stop);
    play_ = add("play", QStringLiteral("Play"), &voice_recorder::play);
    save_ = add("save", QStringLiteral("ذخيره و خروج"), &voice_recorder::save);
    cancel_ = add("cancel", QStringLiteral("خروج"), &voice_recorder::cancel);
    layout->addLayout(row);

    // The input is read as it fills; a device that never says it has more
    // (a virtual input) is read on a short beat as well.
    poll_ = new QTimer(this);
    poll_->setInterval(20);
    connect(poll_, &QTimer::timeout, this, &voice_recorder::pull);

    // Needs all five buttons and the status box, since enter() touches each of them.
    enter(state::ready);
    adjustSize();
    place_dialog(this, 0.2);
    // Opening starts with end_take(), which stops poll_, so the timer has to exist by now.
    open_input();
}

// Left to themselves, members go in reverse order of declaration, and playing_ would be gone
// before the sink_ that reads from it. Releasing them here keeps the right order.
voice_recorder::~voice_recorder()
{
    end_take();
    end_playback();
}

// The moves go one way: ready, recording, stopped, playing. Nothing leads back to ready or
// recording, so a new take can be started only while one is still running. Playing lasts after the
// sound has run out, and Play and the save button stay enabled in it.
void voice_recorder::enter(state s)
{
    state_ = s;
    record_->setEnabled(s == state::ready || s == state::recording);
    stop_->setEnabled(s == state::recording);
    play_->setEnabled(s == state::stopped || s == state::playing);
    save_->setEnabled(s == state::stopped || s == state::playing);
    cancel_->setEnabled(true);
    record_->setStyleSheet(s == state::recording ? pressed_look : QString());
    stop_->setStyleSheet(s == state::stopped ? pressed_look : QString());
    play_->setStyleSheet(s == state::playing ? pressed_look : QString());
    switch (s) {
    case state::ready: status_->clear(); break;
    case state::recording: status_->setText(QStringLiteral(" Recording ")); break;
    case state::stopped: status_->setText(QStringLiteral(" Stoping ")); break;
    case state::playing: status_->setText(QStringLiteral(" Playing ")); break;
    }
}

// A new empty recording on the input: the virtual input's next device, or
// the machine's default input. Without one, the notice.
bool voice_recorder::open_input()
{
    // Must come before the clear: end_take() still pulls the old take's last bytes into pcm_, and
    // they would otherwise begin the new one.
    end_take();
    pcm_.clear();
    if (installed_input()) {
        // The first call fetches the stored function, the second runs it. The device may come
        // already open; one that refuses to open counts as no input.
        injected_ = installed_input()();
        if (injected_ && !injected_->isOpen() && !injected_->open(QIODevice::ReadOnly))
            injected_.reset();
        opened_ = injected_ != nullptr;
    } else {
        device_ = QMediaDevices::defaultAudioInput();
        // Says only that a device exists. It is started in record(), which can still fail.
        opened_ = !device_.isNull();
    }
    if (!opened_)
        show_notice_text(open_failed);
    return opened_;
}

void voice_recorder::record()
{
    if (state_ != state::ready && state_ != state::recording)
        return;
    // Entered before anything can fail, so Stop can be pressed even when there is no input.
    enter(state::recording);
    // A take recorded before in this opening is dropped; the first take
    // uses the input opened with the recorder.
    if (taken_ || !opened_)
        open_input();
    // Stays set from here on, so each further record() opens the input anew, and that also empties
    // pcm_.
    taken_ = true;
    if (!opened_) {
        show_notice_text(start_failed);
        show_notice_text(format_failed);
        show_notice_text(record_failed);
        return;
    }
    if (injected_) {
        format_ = installed_input_format().value_or(voice_format());
        if (format_ != voice_format())
            show_notice_text(format_failed);
        reading_ = injected_.get();
    } else {
        // Set afresh for each take, since a take dropped while running may have left the device's
        // own format here.
        format_ = voice_format();
        // A device that refuses the take's format records in its own; the
        // take is converted when it stops.
        if (!device_.isFormatSupported(format_)) {
            show_notice_text(format_failed);
            format_ = device_.preferredFormat();
        }
        source_ = std::make_unique<QAudioSource>(device_, format_);
        reading_ = source_->start();
        // The state remains recording after a failed start; stop() then ends an empty take in the
        // usual way.
        if (!reading_ || source_->error() != QAudio::NoError) {
            source_.reset();
            reading_ = nullptr;
            show_notice_text(record_failed);
            return;
        }
    }
    connect(reading_, &QIODevice::readyRead, this, &voice_recorder::pull);
    poll_->start();
    // Bytes that were waiting before the signal was connected are taken at once, not at the next
    // beat.
    pull();
}

void voice_recorder::pull()
{
    if (reading_)
        pcm_.append(reading_->readAll());
}

// The order matters: the last bytes are read while the device still lives, then reading_ is
// cleared before its owner, source_ or injected_, is released. A second call finds reading_ null
// and does nothing more.
void voice_recorder::end_take()
{
    pull();
    poll_->stop();
    if (reading_)
        disconnect(reading_, nullptr, this, nullptr);
    reading_ = nullptr;
    if (source_) {
        source_->stop();
        source_.reset();
    }
    injected_.reset();
}

void voice_recorder::end_playback()
{
    // The sink goes first, because it reads from playing_ for as long as it runs.
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    playing_.reset();
}

void voice_recorder::stop()
{
    if (state_ != state::recording)
        return;
    // Brings in the last bytes in the input's format, so it has to come before the trimming and
    // the conversion.
    end_take();
    const int frame = std::max(1, format_.bytesPerFrame());
    // Drops a part frame at the end: with 4-byte frames, 4002 bytes become 4000.
    pcm_.chop(pcm_.size() % frame);
    if (format_ != voice_format()) {
        pcm_ = to_voice_format(pcm_, format_);
        // format_ must change together with pcm_, as play() and save() describe the samples by it.
        format_ = voice_format();
    }
    enter(state::stopped);
    if (!opened_)
        show_notice_text(stop_failed);
}

void voice_recorder::play()
{
    if (state_ != state::stopped && state_ != state::playing)
        return;
    // Pressing Play during playback starts again from the beginning of the take.
    end_playback();
    enter(state::playing);
    if (!opened_) {
        show_notice_text(time_failed);
        show_notice_text(play_failed);
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || pcm_.isEmpty()) {
        show_notice_text(play_failed);
        return;
    }
    playing_ = std::make_unique<QBuffer>();
    playing_->setData(pcm_);
    playing_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format_);
    sink_->start(playing_.get());
    if (sink_->error() != QAudio::NoError) {
        end_playback();
        show_notice_text(play_failed);
    }
}

void voice_recorder::save()
{
    if (state_ != state::stopped && state_ != state::playing)
        return;
    end_playback();
    if (pcm_.isEmpty())
        show_notice_text(save_failed);
    // A take without sound still closes the recorder; the pending voice
    // then goes, as a saved file that never came to be would.
    result_ = {voice_take::end::saved, pcm_.isEmpty() ? QByteArray() : wav_file(pcm_, format_)};
    // result_ is filled in before closing, since recorder_media::record() reads it once the dialog
    // is done.
    QDialog::accept();
}

void voice_recorder::cancel()
{
    end_take();
    end_playback();
    result_ = {voice_take::end::cancelled, {}};
    // Calls the base class on purpose: this class's own reject() would overwrite the result with
    // `closed`.
    QDialog::reject();
}

// Qt sends Esc and the close box here, so these give `closed` while the cancel button gives
// `cancelled`.
void voice_recorder::reject()
{
    end_take();
    end_playback();
    result_ = {voice_take::end::closed, {}};
    QDialog::reject();
}

// QDialog::accept() and QDialog::reject() both lead here. After cancel() or reject() the two
// releases find nothing left to do; after save() the first still lets go of an input that was
// opened.
void voice_recorder::done(int r)
{
    end_take();
    end_playback();
    if (!opened_)
        show_notice_text(close_failed);
    QDialog::done(r);
}

void voice_recorder::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Activation changes arrive on losing the focus as well; the background is set on gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        set_background(this, colours::dialog_background());
}

voice_take recorder_media::record(QWidget* owner)
{
    voice_recorder recorder(owner);
    show_form(&recorder);
    // The recorder dies with this function, so its result is returned as a copy.
    return recorder.result();
}

bool recorder_media::play(const QByteArray& wav, QObject* owner)
{
    const std::optional<wav_sound> sound = read_wav(wav);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!sound || sound->pcm.isEmpty() || device.isNull())
        return false;
    // The buffer belongs to `owner` and the sink to the buffer: deleting the owner ends the sound,
    // and deleting the buffer frees both.
    auto* buffer = new QBuffer(owner);
    buffer->setData(sound->pcm);
    buffer->open(QIODevice::ReadOnly);
    auto* sink = new QAudioSink(device, sound->format, buffer);
    // The sink and its samples go once the sound has run out or failed.
    QObject::connect(sink, &QAudioSink::stateChanged, buffer, [sink, buffer](QAudio::State state) {
        // Idle means the samples have run out. stop() may signal once more and bring the handler
        // back here; a repeated deleteLater() on one object does no harm. Deleting directly would
        // destroy the sink inside its own signal.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            sink->stop();
            buffer->deleteLater();
        }
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        buffer->deleteLater();
        return false;
    }
    // True means that the sound has started; it plays on after the return.
    return true;
}

// Linked into a test, this code stands in for the plugin.
KAVON_LINKED_PLUGIN_OBJECT(recorder_media, set_linked_voice_media)

} // namespace kavon::kit
