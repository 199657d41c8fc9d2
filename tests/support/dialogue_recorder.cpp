/*
 * Records dialogues through the program's dialogue hook and answers them from a script. The hook
 * holds `this`, so the destructor calls stop(), which does nothing if no recording is running.
 */
#include "tests/support/dialogue_recorder.h"

namespace kavon::test {

dialogue_recorder::~dialogue_recorder() { stop(); }

void dialogue_recorder::start()
{
    clear();
    answers.clear();
    answer = 1;
    recording_ = true;
    set_dialogue_hook([this](message_kind kind, const QString& text) { return take(kind, text); });
}

void dialogue_recorder::stop()
{
    if (!recording_)
        return;
    recording_ = false;
    set_dialogue_hook({});
}

void dialogue_recorder::clear()
{
    shown.clear();
    said.clear();
}

short dialogue_recorder::take(message_kind kind, const QString& text)
{
    if (kept_kinds.isEmpty() || kept_kinds.contains(kind)) {
        shown << text;
        said.append({int(kind), text});
    }
    // Only the yes/no kinds use up a scripted answer; other messages get `answer` and leave the
    // script in step, even when their kind isn't kept.
    const bool question = kind == message_kind::yesno || kind == message_kind::yesno_big;
    if (question && !answers.isEmpty())
        return answers.takeFirst();
    return answer;
}

} // namespace kavon::test
