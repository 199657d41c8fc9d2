#include "documents/item_views/answer_media.h"

#include "kit/widgets/sign_pad.h"

namespace kavon::documents {

namespace {
voice_recorder& installed_recorder()
{
    static voice_recorder recorder;
    return recorder;
}
} // namespace

void set_voice_recorder(voice_recorder recorder) { installed_recorder() = std::move(recorder); }

bool has_voice_recorder() { return bool(installed_recorder()); }

bool answer_media::record(QWidget* owner)
{
    if (!installed_recorder())
        return false;
    take(installed_recorder()(voice_, owner));
    return true;
}

void answer_media::draw_note(QWidget* owner)
{
    take(kit::edit_note(note_, owner));
}

void answer_media::take(const recording& result)
{
    switch (result.how) {
    case recording::end::saved: voice_ = result.wav; break;
    case recording::end::cancelled: voice_.clear(); break;
    case recording::end::closed: break;
    }
}

void answer_media::take(const kit::note_result& result)
{
    if (result.saved)
        note_ = result.note;
}

void answer_media::discard()
{
    voice_.clear();
    note_.clear();
}

} // namespace kavon::documents
