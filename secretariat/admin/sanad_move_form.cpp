/*
 * Shows the dialog that takes a letter kind and two register numbers and runs the move on them.
 * The constructor builds the boxes and ties the `ok` button to `move()`, which asks for
 * confirmation, calls `move_letter` and reports the outcome. An event filter on the three entry
 * boxes limits the keys of the kind list and switches the alignment of the number boxes. The
 * checks on the numbers themselves are made in `move_letter`, not here.
 */
#include "secretariat/admin/sanad_move_form.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/admin/sanad_move.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

const QString ok_text = QStringLiteral("تاييد");
const QString cancel_text = QStringLiteral("انصراف");
const QString help_text = QStringLiteral("راهنماي نرم افزار");

} // namespace

sanad_move_form::sanad_move_form(login_state& state, QWidget* parent)
    : sanad_move_form(automation_move(), state, parent)
{
}

// The edition is kept by reference and read again at each move, so it must outlive the dialog. The
// static declarations of `automation_move()` and `secretariat_move()` do.
sanad_move_form::sanad_move_form(const move_declaration& edition, login_state& state, QWidget* parent)
    : QDialog(parent), edition_(edition), state_(state)
{
    setObjectName(edition.form);
    setWindowTitle(edition.caption);
    setLayoutDirection(Qt::RightToLeft);
    apply_form_look(this);
    set_background(this, Qt::white);

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("no_nameh"));
    // Items go in the order of `move_kinds()`, because `move()` passes the current index on as the
    // position in that vector. Sorting the list here would move letters of the wrong kind.
    for (const move_kind& k : move_kinds())
        kind_->addItem(k.text);
    kind_->setCurrentIndex(0);
    // The kind is chosen from the list; a typed key picks nothing.
    kind_->installEventFilter(this);
    from_ = number_box("Text1");
    to_ = number_box("Text2");

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image_move"));
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("view-sort"), style()->standardIcon(QStyle::SP_BrowserReload))
                           .pixmap(32, 32));
    auto* note = new QLabel(move_texts::note, this);
    note->setObjectName(QStringLiteral("Label5"));
    note->setAutoFillBackground(true);
    set_background(note, QColor(199, 223, 165));

    auto* grid = new QGridLayout;
    grid->addWidget(kind_, 0, 1);
    grid->addWidget(picture, 0, 2, 3, 1);
    grid->addWidget(new QLabel(move_texts::from_label, this), 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(new QLabel(move_texts::to_label, this), 2, 0);
    grid->addWidget(to_, 2, 1);
    grid->addWidget(new QLabel(move_texts::to_tail, this), 2, 2);

    const kit::dialog_buttons buttons =
        kit::ok_cancel_help(this, ok_text, cancel_text, help_text, edition.help_caption, move_texts::help_key);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { move(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(note);
    column->addLayout(buttons.row);

    keep_title_whole(this);
    adjustSize();
    place_dialog(this, 1.0 / 4.0);
}

// Makes one register number box, already tied to this dialog's event filter. `AlignAbsolute` is
// needed because the dialog runs right to left, where Qt would otherwise swap left and right.
QLineEdit* sanad_move_form::number_box(const char* name)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    attach_digits_filter(box);
    box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Left-aligned while typed into, right-aligned otherwise.
    box->installEventFilter(this);
    return box;
}

QPushButton* sanad_move_form::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

bool sanad_move_form::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before the list sees it, so letters and arrows cannot change
    // the kind. Tab and Backtab still move the focus, and Esc still reaches the dialog to close
    // it. Other events, the mouse among them, pass through.
    if (watched == kind_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
            return true;
    }
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            box->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        else if (event->type() == QEvent::FocusOut)
            box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    // The alignment change does not consume the focus event; it goes on so that the line edit
    // still handles it itself.
    return QDialog::eventFilter(watched, event);
}

// This name hides `QWidget::move` within the class, so code here that wants to position the window
// has to write `QWidget::move`. A declined question, a refusal and a database error all return
// false and leave the entries as typed.
bool sanad_move_form::move()
{
    if (!ask_question(move_texts::question))
        return false;
    try {
        const move_result r =
            move_letter(edition_, kit::store_login(state_), kind_->currentIndex(), from_->text(), to_->text());
        // A refusal about one number puts the cursor in that box. With `move_box::none`, as for a
        // missing right or a refusal by the numbering, the focus is not set.
        if (!r.done) {
            show_message(r.message);
            if (r.focus == move_box::from)
                from_->setFocus();
            else if (r.focus == move_box::to)
                to_->setFocus();
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(move_texts::done);
    return true;
}

} // namespace kavon::secretariat
