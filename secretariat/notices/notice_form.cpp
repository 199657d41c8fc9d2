/*
 * Shows the users to be notified about a letter in a read-only grid and sends the notices when
 * `ok` is clicked. The constructor runs recipients_of once and puts the result into rows_, the
 * model behind the grid. send() does not go back to the letter's lines: it rebuilds the recipients
 * from the model's cells through listed() and hands them to send_notices. The headers, the cells
 * and the reads in listed() must therefore keep the same column order.
 */
#include "secretariat/notices/notice_form.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>

#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "kit/child_screen.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::secretariat::notices {

namespace {

// The kind column exists only in dialogs that show it, so it has to stay last; the first two
// positions hold in each dialog.
enum column { computer_column, user_column, kind_column };

QPushButton* picture_button(QWidget* parent, const QString& name, QStyle::StandardPixmap picture, const QString& tip)
{
    auto* b = kit::named_button(parent, name, QString());
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    // In a QDialog an auto-default button takes Enter as a click, while this form uses Enter as
    // Tab.
    b->setAutoDefault(false);
    return b;
}

} // namespace

notice_form::notice_form(login_state& state, const notice_dialog& dialog, const std::vector<place_line>& referral_lines,
                         const std::vector<place_line>& copy_lines, QWidget* parent)
    : QWidget(parent), state_(state), dialog_(dialog)
{
    setObjectName(dialog.form_name);
    setWindowTitle(notice_dialog_texts::caption);
    setLayoutDirection(Qt::RightToLeft);
    // Closing deletes the form, so it must be created with `new`, and a pointer to it is no longer
    // good after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    QStringList headers{notice_dialog_texts::computer, notice_dialog_texts::user};
    if (dialog.kind_column)
        headers << notice_dialog_texts::kind;
    rows_ = new QStandardItemModel(0, int(headers.size()), this);
    rows_->setHorizontalHeaderLabels(headers);
    // The query ends before the first row is appended, so a database error there is reported and
    // the dialog opens with an empty list.
    try {
        for (const recipient& r :
             recipients_of(kit::session_connection(state_), state_.current_company, dialog, referral_lines, copy_lines)) {
            QList<QStandardItem*> cells{new QStandardItem(r.computer), new QStandardItem(r.user)};
            if (dialog.kind_column)
                cells << new QStandardItem(kind_text(r.kind));
            for (QStandardItem* c : cells)
                c->setEditable(false);
            rows_->appendRow(cells);
        }
    } catch (const db_error& e) {
        report_error(e);
    }

    auto* outer = new QVBoxLayout(this);
    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->set_source(rows_);
    outer->addWidget(grid_, 1);
    auto* label = new QLabel(notice_dialog_texts::no_computer_label, this);
    label->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(label);
    auto* buttons = new QHBoxLayout;
    ok_ = picture_button(this, QStringLiteral("ok"), QStyle::SP_DialogOkButton, notice_dialog_texts::send_tip);
    anseraf_ = picture_button(this, QStringLiteral("anseraf"), QStyle::SP_DialogCancelButton, notice_dialog_texts::close_tip);
    connect(ok_, &QPushButton::clicked, this, [this] { send(); });
    connect(anseraf_, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    outer->addLayout(buttons);
    resize(420, 300);
    kit::install_enter_as_tab(this);
    // The list takes its layout file's layout; without one it writes its own.
    if (const QString layout = grid_->layout_path(); !layout.isEmpty()) {
        if (QFile::exists(layout))
            grid_->restore_layout();
        else
            grid_->save_layout();
    }
}

std::vector<recipient> notice_form::listed() const
{
    std::vector<recipient> out;
    for (int r = 0; r < rows_->rowCount(); ++r) {
        recipient row;
        row.computer = rows_->item(r, computer_column)->text();
        row.user = rows_->item(r, user_column)->text();
        // Without a kind column the model does not hold the kind, so it follows from the dialog:
        // the incoming one reads referrals only, the outgoing one copies only. The internal one
        // mixes both and needs the cell's text.
        row.kind = dialog_.kind_column ? kind_of_text(rows_->item(r, kind_column)->text())
                   : dialog_.referrals ? place_kind::referral
                                       : place_kind::copy;
        out.push_back(row);
    }
    return out;
}

int notice_form::send()
{
    int sent = 0;
    try {
        sent = send_notices(kit::session_connection(state_), state_.current_company, listed());
    } catch (const db_error& e) {
        report_error(e);
        // -1 keeps a failure apart from 0, which means that no row had a computer name. Notices
        // sent before the failing row are not called back.
        return -1;
    }
    show_notice_text(sent > 0 ? notice_dialog_texts::sent : notice_dialog_texts::none_sent);
    return sent;
}

} // namespace kavon::secretariat::notices
