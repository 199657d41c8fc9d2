#include "secretariat/cartable/messages/messager_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

// A button known by its picture, its meaning in the tool tip; `caption`
// empty for a picture alone.
QPushButton* picture_button(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const QString& tip,
                            const QString& caption)
{
    auto* b = kit::named_button(parent, QString::fromLatin1(name), caption);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    return b;
}

} // namespace

messager_form::messager_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    QVBoxLayout* outer = kit::begin_child_screen(this, QStringLiteral("messager"), message_texts::caption);
    auto* form = new QGridLayout;
    outer->addLayout(form);

    mactive_user_name_ = kit::text_box(this, QStringLiteral("mactive_user_name"), 50);
    mactive_user_name_->setReadOnly(true);
    mactive_user_name_->setText(state_.current_user_name);
    form->addWidget(kit::caption_label(this, message_texts::active_user), 0, 0);
    form->addWidget(mactive_user_name_, 0, 1);

    mmessage_ = kit::note_box(this, QStringLiteral("mmessage"), message_longest);
    form->addWidget(kit::caption_label(this, message_texts::message), 1, 0, Qt::AlignTop);
    form->addWidget(mmessage_, 1, 1);

    // The recipients come only from the users' list: a typed name that is
    // not there is refused.
    kit::line_grid::pick_list users;
    users.captions = {message_texts::user_name, message_texts::computer_name};
    users.rows = [this] {
        std::vector<QStringList> rows;
        try {
            for (const message_user& u :
                 message_users(kit::session_connection(state_), state_.current_company))
                rows.push_back({u.name, u.computer});
        } catch (const db_error& e) {
            report_error(e);
        }
        return rows;
    };
    kit::line_grid::column name;
    name.field = QStringLiteral("user_name");
    name.caption = message_texts::recipients;
    name.longest = 50;
    name.list = users;
    grid_ = new kit::line_grid(QStringLiteral("SSDBGrid1"), {name}, this);
    form->addWidget(grid_, 2, 1);
    auto* all = kit::named_button(this, QStringLiteral("SSDBCommand1"), message_texts::all_users);
    connect(all, &QPushButton::clicked, this, &messager_form::fill_all_users);
    form->addWidget(all, 2, 0, Qt::AlignTop);

    mpath_ = kit::text_box(this, QStringLiteral("mpath"), 250);
    auto* browse = picture_button(this, "SSCommand7", QStyle::SP_DirOpenIcon, message_texts::choose_file, {});
    connect(browse, &QPushButton::clicked, this, &messager_form::choose_file);
    auto* path_row = new QHBoxLayout;
    path_row->addWidget(mpath_, 1);
    path_row->addWidget(browse);
    form->addWidget(kit::caption_label(this, message_texts::file), 3, 0);
    form->addLayout(path_row, 3, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = picture_button(this, "ok", QStyle::SP_DialogOkButton, message_texts::send, message_texts::send);
    auto* anseraf = picture_button(this, "anseraf", QStyle::SP_DialogCancelButton, message_texts::close, message_texts::close);
    connect(ok, &QPushButton::clicked, this, [this] { send(); });
    connect(anseraf, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    outer->addLayout(buttons);
    setAttribute(Qt::WA_DeleteOnClose);
}

QWidget* messager_form::open(login_state& state)
{
    if (!has_right(message_right)) {
        msg_box(message_texts::no_access);
        return nullptr;
    }
    return new messager_form(state);
}

message_input messager_form::input() const
{
    message_input in;
    in.text = mmessage_->toPlainText();
    for (const QStringList& line : grid_->lines())
        in.recipients << (line.isEmpty() ? QString() : line.front());
    in.path = mpath_->text();
    return in;
}

void messager_form::fill_all_users()
{
    try {
        const QStringList names =
            every_message_user(kit::session_connection(state_), state_.current_company);
        if (names.isEmpty())
            return;
        std::vector<QStringList> lines;
        for (const QString& n : names)
            lines.push_back({n});
        grid_->set_lines(lines);
    } catch (const db_error& e) {
        report_error(e);
    }
}

void messager_form::choose_file()
{
    const QString chosen =
        file_dialog(this, true, message_texts::choose_file, file_memory().last_attach_folder,
                    add_file_filter({}, QStringLiteral("All files (*.*)"), QStringLiteral("*.*")), 1, QStringLiteral(".txt"));
    if (chosen.isEmpty())
        return;
    mpath_->setText(fix_yeh_in_file_name(fix_yeh_in_path(chosen)));
    file_memory().last_attach_folder = folder_part(chosen);
}

void messager_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At the top of the work area, centred, drawn left by the zoom: once, as
    // the form opens; restored from the task bar it stays where it was left.
    QWidget* frame = parentWidget();
    if (placed_ || !frame || !frame->parentWidget())
        return;
    placed_ = true;
    const int width = frame->width();
    const int x = (frame->parentWidget()->width() - width) / 2 - width / 2 * state_.zoom_percent / 100;
    frame->move(std::max(0, x), 0);
}

bool messager_form::send()
{
    message_outcome out;
    try {
        out = send_message(kit::store_login(state_), input());
    } catch (const db_error& e) {
        report_error(e);
        return false;
    }
    if (!out.done) {
        msg_box(out.refusal, this);
        if (QWidget* w = out.focus.isEmpty() ? nullptr : findChild<QWidget*>(out.focus))
            w->setFocus();
        return false;
    }
    show_notice(message_texts::sent);
    return true;
}

} // namespace kavon::secretariat
