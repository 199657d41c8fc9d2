/*
 * Runs the code or name change of a centre or project from a modal dialog. Choosing an entry in
 * the list fills the read-only old code and remembers the chosen name; the focus-out handler
 * compares the list's text with that name. The confirm button calls run(), which passes the boxes'
 * contents to change_code() or change_name() and hands them a callback for the final documents
 * check and the question. A refusal comes back with the name of a box, and the focus goes there.
 */
#include "centres/code_change_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "centres/centre_kind.h"
#include "centres/code_tools.h"
#include "database/store/final_use.h"
#include "centres/shared_list.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"

namespace kavon::centres {

namespace {
bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }
}

// One layout serves both kinds; the kind decides the texts and the object names. The kind and the
// login state are held by reference and must outlive the dialog.
code_change_form::code_change_form(const centre_kind& kind, login_state& state, QWidget* parent)
    : QDialog(parent), kind_(kind), state_(state)
{
    const bool c = is_centre(kind);
    setObjectName(c ? QStringLiteral("center_rename_code") : QStringLiteral("projeh_rename_code"));
    setWindowTitle(c ? QStringLiteral("تغيير كد و نام مراكز & امكانات") : QStringLiteral("تغيير كد و نام پروژه ها & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    with_final_ = new QCheckBox(QStringLiteral("با اسناد قطعي"), this);
    with_final_->setObjectName(QStringLiteral("with_final"));
    code_mode_ = new QCheckBox(c ? QStringLiteral("كد مركز") : QStringLiteral("كد پروژه"), this);
    code_mode_->setObjectName(c ? QStringLiteral("code_center") : QStringLiteral("code_projeh"));
    // The screen starts in code mode with the name mode off. run() looks at this box alone to pick
    // the change, so the two boxes must stay opposite.
    code_mode_->setChecked(true);
    name_mode_ = new QCheckBox(c ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه"), this);
    name_mode_->setObjectName(c ? QStringLiteral("name_center") : QStringLiteral("name_projeh"));
    // The two modes exclude each other.
    connect(code_mode_, &QCheckBox::clicked, this, [this](bool on) { name_mode_->setChecked(!on); });
    // clicked() is sent for user clicks and not for setChecked(), so the two handlers don't call
    // each other. Clicking a ticked box unticks it and ticks the other, which leaves one mode
    // chosen.
    connect(name_mode_, &QCheckBox::clicked, this, [this](bool on) { code_mode_->setChecked(!on); });

    list_ = new refilling_combo(this);
    list_->setObjectName(c ? QStringLiteral("center_list") : QStringLiteral("projeh_list"));
    list_->setEditable(true);
    list_->setInsertPolicy(QComboBox::NoInsert);
    list_->setMinimumWidth(220);
    // The entries are fetched again each time the list opens, so that they match the text typed by
    // then.
    list_->before_popup = [this] { refill(); };
    list_->installEventFilter(this);
    old_code_ = new QLineEdit(this);
    old_code_->setObjectName(c ? QStringLiteral("center_old") : QStringLiteral("projeh_old"));
    old_code_->setReadOnly(true);
    new_code_ = new QLineEdit(this);
    new_code_->setObjectName(c ? QStringLiteral("mcenter") : QStringLiteral("mprojeh"));
    attach_number_filter(new_code_);
    new_code_->installEventFilter(this);
    new_name_ = new QLineEdit(this);
    new_name_->setObjectName(QStringLiteral("mname"));
    new_name_->setMaxLength(30);
    // activated() is sent when the user picks an entry, not when code moves the index. Refilling
    // the list therefore leaves the old code and the new values as they are.
    connect(list_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        old_code_->setText(list_->itemData(index).toString());
        // The focus-out check accepts this text as a real choice; without it, a picked name would
        // be reported as invalid.
        chosen_name_ = list_->itemText(index);
        new_name_->clear();
        new_code_->clear();
    });
    // The new code is at most as long as the old one.
    connect(old_code_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An old code "007" limits the new one to 3 characters. With no old code the limit returns
        // to 32767, the default of QLineEdit.
        const int width = text.trimmed().size();
        new_code_->setMaxLength(width > 0 ? width : 32767);
    });

    auto* modes = new QHBoxLayout;
    modes->addWidget(code_mode_);
    modes->addWidget(name_mode_);
    modes->addWidget(with_final_);
    modes->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(c ? QStringLiteral("نام مركز قديمي") : QStringLiteral("نام پروژه قديمي"), list_);
    form->addRow(QStringLiteral("كد قديمي"), old_code_);
    form->addRow(QStringLiteral("كد جديد"), new_code_);
    form->addRow(QStringLiteral("نام جديد"), new_name_);
    auto* warning = new QLabel(QStringLiteral("توجه داشته باشيد ") + QLatin1Char('\n')
                                   + QStringLiteral("قبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"),
                               this);
    warning->setObjectName(QStringLiteral("label_mess"));
    warning->setMargin(6);
    warning->setAutoFillBackground(true);
    warning->setStyleSheet(QStringLiteral("background-color: rgb(255, 224, 192);"));
    auto* backup = new QLabel(QStringLiteral("تغييرات غير قابل بازگشت (حتي توسط كارشناسان اين شركت) ميباشد قبل از هر كاري فايل پشتيبان تهيه نماييد"),
                              this);
    backup->setObjectName(QStringLiteral("Label6"));
    backup->setWordWrap(true);
    backup->setMargin(6);
    backup->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Without this, Enter pressed in a text box could press the button and start the change.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    auto* close = new QPushButton(QStringLiteral("خروج"), this);
    close->setObjectName(QStringLiteral("Command2"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The context help of this screen, through the help system.
    auto* help = new QPushButton(this);
    help->setObjectName(QStringLiteral("help"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    help->setToolTip(QStringLiteral("راهنما"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] {
        open_form(QStringLiteral("help_system"), {{QStringLiteral("help_form_caption"), windowTitle()},
                                                  {QStringLiteral("help_form_name"), objectName()}});
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(modes);
    outer->addLayout(form);
    outer->addWidget(warning);
    outer->addWidget(backup);
    outer->addLayout(buttons);
    refill();
    // The first item added to an empty combo box becomes current, so the selection is cleared to
    // open the screen with no entry chosen.
    list_->setCurrentIndex(-1);
}

// Defined here and not in the header, because turning the pointer into a QComboBox needs the full
// type of the list, which the header only declares.
QComboBox* code_change_form::old_list() const { return list_; }

void code_change_form::refill()
{
    fill_with(list_->currentText(), false);
}

// Replaces the entries of the list with one page of the register while keeping what the user
// typed. Each item shows the name and carries the code as its data, which is where the old code is
// taken from.
void code_change_form::fill_with(const QString& text, bool exact)
{
    // The register is read a page at a time: the entries matching what is
    // typed.
    const QString typed = list_->currentText();
    // Clearing and refilling change the edit text, which is why it was saved just before and is
    // put back at the end.
    list_->clear();
    try {
        for (const auto& [code, name] : shared_page(kit::session_connection(state_), state_, kind_, text, exact))
            list_->addItem(name, code);
    } catch (const db_error& e) {
        // A failed read is reported and leaves the list empty; the typed text is still restored
        // below.
        report_db_error(e);
    }
    // Typed text that equals no name gives index -1, which would blank the edit box, so the text
    // is set again afterwards.
    list_->setCurrentIndex(list_->findText(typed));
    list_->setEditText(typed);
}

bool code_change_form::choose(const QString& code)
{
    // The exact search is needed because the code may not be on the page now loaded.
    fill_with(code, true);
    const int at = list_->findData(code);
    if (at < 0)
        return false;
    list_->setCurrentIndex(at);
    // Setting the index doesn't send activated(), so it is sent by hand to fill the old code and
    // the chosen name as a user's pick does.
    emit list_->activated(at);
    return true;
}

// Turns the box name of a refusal into the widget. The tools use the centre names `center_list`
// and `mcenter` for projects too, so a search by object name would miss the project boxes. Other
// names lead to the new code box.
QWidget* code_change_form::box_named(const QString& name) const
{
    if (name == QLatin1String("center_list"))
        return list_;
    if (name == QLatin1String("mname"))
        return new_name_;
    return new_code_;
}

bool code_change_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == list_) {
            const QString text = list_->currentText();
            // An empty list is accepted here and refused later by the change itself. Other text
            // must equal the name last chosen, or the old code would belong to a different entry
            // than the one shown.
            if (!trim_blanks(text).isEmpty() && text != chosen_name_) {
                msg_box(state_.invalid_value_message,
                        this);
                list_->setFocus();
            }
        } else if (watched == new_code_) {
            // Leaving the box shows the code as it will be used: "7" becomes "007". An empty box
            // stays empty and doesn't become "000".
            const QString typed = trim_blanks(new_code_->text());
            if (!typed.isEmpty())
                new_code_->setText(zero_pad(typed, 3));
        }
    }
    // The event is passed on in every case, so the boxes still handle their own loss of focus.
    return QDialog::eventFilter(watched, event);
}

bool code_change_form::run()
{
    connection& conn = kit::session_connection(state_);
    // A name typed into the list that was not chosen from it stands for no centre.
    const QString old = trim_blanks(list_->currentText()).isEmpty() ? QString() : old_code_->text();
    // Called by the change after its input checks and before it writes. Bad input is therefore
    // reported first, and the user confirms only a change that can start.
    const auto go_on = [&] {
        if (!with_final_->isChecked())
            if (const std::optional<QString> use = store::final_use(conn, kind_.use_column, state_.current_company, old)) {
                msg_box(*use, this);
                return false;
            }
        return msg_yesno(change_question(), this) == 1;
    };
    tool_result r;
    try {
        r = code_mode_->isChecked()
                ? change_code(conn, kind_, state_.current_company, old, new_code_->text(), kit::actor_of(state_), go_on)
                : change_name(conn, kind_, state_.current_company, old, new_name_->text(), kit::actor_of(state_), go_on);
    } catch (const db_error& e) {
        // A database error is shown here and ends the run as not done; the dialog stays open with
        // its input.
        report_db_error(e);
        return false;
    }
    if (!r.done) {
        // An empty message means that `go_on` stopped the run: the user has already seen the final
        // documents message or declined the question, so nothing more is shown.
        if (!r.message.isEmpty()) {
            msg_box(r.message, this);
            if (!r.focus.isEmpty())
                box_named(r.focus)->setFocus();
        }
        return false;
    }
    show_notice(change_done());
    return true;
}

} // namespace kavon::centres
