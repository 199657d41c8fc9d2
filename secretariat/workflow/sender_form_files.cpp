// The fax and e-mail registers' part of the sender screen: the files tab
// with the answer about the current file, the button ticking the current
// line's files, and the refer button's file checks with the lines carrying
// the ticked files.
#include "secretariat/workflow/sender_form.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "database/db_error.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/fax_files_tab.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

void sender_form::build_register_files()
{
    // The files, then the answer of the current line about the current file.
    auto* page = new QWidget;
    page->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(page);
    fax_files_ = new fax_files_tab(*this, page);
    column->addWidget(fax_files_, 1);
    auto* answer_row = new QHBoxLayout;
    answer_row->addWidget(new QLabel(sender_screen_texts::file_answer, page));
    file_answer_ = new QPlainTextEdit(page);
    file_answer_->setObjectName(QStringLiteral("mpasokh"));
    file_answer_->setReadOnly(true);
    file_answer_->setMaximumHeight(file_answer_->fontMetrics().lineSpacing() * 3 + 12);
    answer_row->addWidget(file_answer_, 1);
    column->addLayout(answer_row);
    add_tab(page, variant_.files_caption);
    connect(fax_files_, &fax_files_tab::current_file_changed, this, [this](int radif) { show_file_answer(radif); });
    // The files are kept once a line has been referred; lines only typed
    // into the grid do not keep them (the tab reads the stored lines).
    // Another line chosen: its answer about the file in hand.
    connect(lines_->grid(), &QTableWidget::currentCellChanged, this, [this] { show_file_answer(current_file_); });
}

namespace {

qint64 line_inbox(const referral_lines_grid& lines)
{
    const stored_line* line = lines.stored_at(lines.grid()->currentRow());
    return line ? line->inbox : 0;
}

} // namespace

void sender_form::show_line_files()
{
    if (!fax_files_ || adding())
        return;
    fax_files_->show_line_files(line_inbox(*lines_));
}

void sender_form::show_file_answer(int radif)
{
    current_file_ = radif;
    if (!file_answer_)
        return;
    const QString answer = shown_number() > 0 && fax_files_ ? fax_files_->file_answer(line_inbox(*lines_), radif) : QString();
    file_answer_->setPlainText(answer.trimmed());
}

bool sender_form::files_ready(std::vector<int>& files)
{
    QString refusal;
    try {
        refusal = fax_files_->referral_refusal();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!refusal.isEmpty()) {
        record::show_message(refusal);
        return false;
    }
    files = fax_files_->ticked_files();
    return true;
}

QString sender_form::send_lines(const std::vector<int>& files)
{
    refer_stale_ = false;
    std::vector<referral_line> lines = lines_->new_lines();
    if (lines.empty())
        return {};
    // The stored lines go along so that the new ones are numbered after
    // them and they are never sent again.
    std::vector<referral_line> all;
    for (int r = 0; const stored_line* s = lines_->stored_at(r); ++r)
        all.push_back(s->line);
    for (referral_line& l : lines) {
        l.files = files;
        all.push_back(l);
    }
    connection& conn = kit::session_connection(state_);
    const referral_actor actor{state_.current_company, state_.current_user_serial, state_.current_user_name,
                               state_.today_persian};
    refer_request request{&sender_document_kind(variant_.kind), QString(), shown_.number, subject(), all};
    request.document_register = documents().declaration_ptr();
    request.loaded_document = documents().loaded_record(shown_);
    referral_outcome out;
    try {
        out = referral_service(conn, actor).refer(request);
    } catch (const db_error& e) {
        report_db_error(e);
        return QString::fromUtf8(e.what());
    }
    if (!out.done) {
        refer_stale_ = out.stale;
        return out.refusal;
    }
    return {};
}

} // namespace kavon::secretariat
