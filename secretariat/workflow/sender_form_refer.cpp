// The refer button of the sender screens: the checks in their order (void
// with lines, a drafted letter's body, the fax and e-mail files, an archive
// document's stored file, a recipient on every line), the question, and the
// new lines through the referral service.
#include "secretariat/workflow/sender_form.h"

#include <QCheckBox>

#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/open_editors.h"
#include "kit/record/record_prompts.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/sender_parts.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

using record::ask_question;
using record::show_message;
using record::show_notice_text;

QString sender_form::stored_file_refusal()
{
    return documents().files(shown_.number).files().empty()
        ? sender_screen_texts::no_file_stored + QStringLiteral("\r\r") + sender_screen_texts::no_body_tail
        : QString();
}

QString sender_form::archive_files_refusal()
{
    const QString unstored = stored_file_refusal();
    if (unstored.isEmpty())
        return {};
    // Nothing stored: was a file at least typed into the files tab?
    bool typed = false;
    if (kit::file_grid* grid = files_ ? files_->sent_grid() : nullptr)
        for (int r = 0; r < grid->rowCount() && !typed; ++r)
            typed = !grid->row_path(r).trimmed().isEmpty() || !grid->row_desc(r).trimmed().isEmpty();
    if (typed)
        return unstored;
    return sender_screen_texts::no_file_entered + QStringLiteral("\r\r") + sender_screen_texts::no_body_tail;
}

bool sender_form::refer()
{
    // A recipient still being typed into its cell goes with the others.
    kit::commit_open_editors(this);
    if (edit_machine().adding() || shown_.number <= 0)
        return false;
    const std::vector<QStringList> rows = lines_->grid()->rows();
    int lines = 0;
    for (const QStringList& r : rows)
        if (!r.join(QString()).trimmed().isEmpty())
            ++lines;
    if (auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbatel")); box && box->isChecked() && lines > 0) {
        show_message(sender_screen_texts::void_refer);
        return false;
    }
    // A drafted letter goes out only with its body stored.
    if (variant_.body_needed) {
        bool stored = false;
        try {
            stored = !documents().files(shown_.number).files().empty();
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
        if (!stored) {
            show_message(sender_screen_texts::no_body + QStringLiteral("\r\r") + sender_screen_texts::no_body_tail);
            return false;
        }
    }
    // A fax or e-mail goes out with its stored files, some ticked.
    std::vector<int> files;
    if (fax_files_ && !files_ready(files))
        return false;
    if (lines == 0)
        return false;
    // An archive document goes out once a file of it is stored.
    if (variant_.files_before_refer) {
        QString refusal;
        try {
            refusal = archive_files_refusal();
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
        if (!refusal.isEmpty()) {
            show_message(refusal);
            return false;
        }
    }
    // Every line names its recipient, a sent one too.
    for (int r = 0; r < int(rows.size()); ++r)
        if (!rows[size_t(r)].join(QString()).trimmed().isEmpty()
            && rows[size_t(r)].value(referral_lines_grid::recipient).trimmed().isEmpty()) {
            lines_->grid()->setCurrentCell(r, referral_lines_grid::recipient);
            show_message(sender_screen_texts::recipient_blank);
            return false;
        }
    QString question = sender_screen_texts::refer_first_line + QStringLiteral("\r\r");
    if (variant_.refer_counts_files)
        question += QString::number(files.size()) + sender_screen_texts::files_counted + QStringLiteral("\r\r");
    if (!ask_question(question + sender_screen_texts::refer_question_tail))
        return false;
    // The stored file is asked again under the document's locks: one
    // removed meanwhile stops the referral before anything is written.
    if (variant_.files_before_refer)
        lines_->set_send_check([this] { return stored_file_refusal(); });
    const QString refusal = fax_files_ ? send_lines(files) : lines_->send(subject());
    lines_->set_send_check({});
    if (!refusal.isEmpty()) {
        show_message(refusal);
        // Deleted or changed meanwhile: the screen shows what is stored now.
        if (fax_files_ ? refer_stale_ : lines_->last_send_stale())
            display(navigator().reshow(QVariant(shown_.number)));
        return false;
    }
    // The document again, its lines as stored (the typed ones are sent).
    lines_->load(shown_.number);
    reload_shown();
    show_notice_text(sender_screen_texts::referred);
    return true;
}

} // namespace kavon::secretariat
