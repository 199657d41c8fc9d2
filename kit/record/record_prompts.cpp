/*
 * Passes messages, questions and notices on to the program's dialogue; a question counts as agreed
 * only when msg_yesno() returns 1.
 */
#include "kit/record/record_prompts.h"

#include "services/ui/messages.h"

namespace kavon::record {

void show_message(const QString& text) { msg_box(text); }
bool ask_question(const QString& text) { return msg_yesno(text) == 1; }

bool ask_question(const QString& text, const QString& notice)
{
    if (!notice.isEmpty())
        show_message(notice);
    return ask_question(text);
}
void show_notice_text(const QString& text) { show_notice(text); }

} // namespace kavon::record
