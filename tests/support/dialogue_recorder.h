#pragma once
#include <QList>
#include <QPair>
#include <QStringList>

#include "services/ui/messages.h"

namespace kavon::test {

// Stands in for the user at the program's dialogue (set_dialogue_hook):
// while it records, every message, question and notice is kept instead of
// shown, and each question gets the next of `answers`, else `answer`.
class dialogue_recorder {
public:
    dialogue_recorder() = default;
    ~dialogue_recorder();
    dialogue_recorder(const dialogue_recorder&) = delete;
    dialogue_recorder& operator=(const dialogue_recorder&) = delete;

    // Starts recording afresh: nothing kept, no scripted answers, `answer`
    // back to 1.
    void start();
    // Gives the dialogue back to the forms.
    void stop();
    // Forgets what was shown; the answers stay.
    void clear();

    // The texts shown, in order.
    QStringList shown;
    // The same, each with its kind (message_kind as a number).
    QList<QPair<int, QString>> said;
    // Only these kinds are kept (empty: every kind); the others are still
    // answered.
    QList<message_kind> kept_kinds;
    // The answers the next questions get, first first; when none is left a
    // question gets `answer`.
    QList<short> answers;
    short answer = 1;

private:
    short take(message_kind kind, const QString& text);

    bool recording_ = false;
};

} // namespace kavon::test
