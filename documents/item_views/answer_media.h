#pragma once
#include <QByteArray>
#include <functional>

class QWidget;

namespace kavon::kit {
struct note_result;
}

namespace kavon::documents {

// What the voice recorder hands back when it closes: a new recording, a
// cancel, or a close by any other way.
struct recording {
    enum class end { saved, cancelled, closed };
    end how = end::closed;
    QByteArray wav;   // the new recording, when saved
};

// The voice recorder `wav`, opened on the pending recording. Its own module
// installs it; until one is installed there is nothing to record with.
using voice_recorder = std::function<recording(const QByteArray& pending, QWidget* owner)>;
void set_voice_recorder(voice_recorder recorder);
bool has_voice_recorder();

// The voice and the note an answer carries while its item view is open:
// held as bytes until the answer stores them, gone when the view closes
// without an answer.
class answer_media {
public:
    // "ذخيره صوت": a saved recording replaces the pending one, a cancelled
    // recorder drops it, a recorder closed otherwise keeps it. False when
    // no recorder is installed.
    bool record(QWidget* owner = nullptr);
    // "ثبت يادداشت": the note pad opens on the pending note; a save
    // replaces it, a cancel keeps it.
    void draw_note(QWidget* owner = nullptr);

    void take(const recording& result);
    void take(const kit::note_result& result);

    const QByteArray& voice() const { return voice_; }
    const QByteArray& note() const { return note_; }
    // Closing the view unanswered.
    void discard();

private:
    QByteArray voice_;
    QByteArray note_;
};

} // namespace kavon::documents
