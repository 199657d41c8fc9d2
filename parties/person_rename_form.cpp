/*
 * Lets the user pick a person from an editable list and give that person either a new code or a
 * new name. A pick travels through the list's activated signal to chose, which keeps the person's
 * code in old_code_ and the listed name in chosen_name_. run hands these two with the typed values
 * to change_person_code or change_person_name, which do the checks and the write, and then shows a
 * refusal and focuses the box it names. refill rereads the list but leaves the remembered person
 * alone, so it can run at any moment between a pick and a change.
 */
#include "parties/person_rename_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "parties/party_settings.h"
#include "parties/person_renaming.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"

namespace kavon::parties {

person_rename_form::person_rename_form(login_state& state, QWidget* parent) : QDialog(parent), state_(state)
{
    // The help button passes this object name on as help_form_name, so a change here also changes
    // what the help form is asked for.
    setObjectName(QStringLiteral("file_unreal_rename_code"));
    setWindowTitle(QStringLiteral("تغيير كد و نام اشخاص & اشخاص تجاري"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    try {
        // When the settings cannot be read, width_ keeps its 5 from the class and the form still
        // opens. It only limits and pads the box here: change_person_code reads the company's
        // width again before it writes.
        width_ = read_party_settings(kit::session_connection(state_), state_.current_company).serial_width;
    } catch (const db_error& e) {
        report_db_error(e);
    }

    code_mode_ = new QCheckBox(QStringLiteral("كد شخص"), this);
    code_mode_->setObjectName(QStringLiteral("code_file"));
    code_mode_->setChecked(true);
    name_mode_ = new QCheckBox(QStringLiteral("نام شخص"), this);
    name_mode_->setObjectName(QStringLiteral("name_file"));
    // The two modes exclude each other.
    connect(code_mode_, &QCheckBox::clicked, this, [this](bool on) { name_mode_->setChecked(!on); });
    // QCheckBox::clicked comes from a click and not from setChecked, so the two handlers do not
    // set each other off. Clicking the box that is already ticked unticks it and ticks the other
    // one, which leaves exactly one on; run can therefore look at code_mode_ alone.
    connect(name_mode_, &QCheckBox::clicked, this, [this](bool on) { code_mode_->setChecked(!on); });

    list_ = new refilling_combo(this);
    list_->setObjectName(QStringLiteral("file_list"));
    list_->setEditable(true);
    list_->setInsertPolicy(QComboBox::NoInsert);
    list_->setMinimumWidth(260);
    list_->before_popup = [this] { refill(); };
    list_->installEventFilter(this);
    old_code_ = new QLineEdit(this);
    old_code_->setObjectName(QStringLiteral("file_old"));
    old_code_->setReadOnly(true);
    new_code_ = new QLineEdit(this);
    new_code_->setObjectName(QStringLiteral("mfile"));
    new_code_->setMaxLength(width_);
    attach_number_filter(new_code_);
    new_code_->installEventFilter(this);
    new_name_ = new QLineEdit(this);
    new_name_->setObjectName(QStringLiteral("mname"));
    new_name_->setMaxLength(40);
    new_family_ = new QLineEdit(this);
    new_family_->setObjectName(QStringLiteral("mfamily"));
    new_family_->setMaxLength(100);
    // activated is sent for a user's pick, not for setCurrentIndex. With currentIndexChanged, each
    // refill would run chose and wipe the new code and names already typed.
    connect(list_, qOverload<int>(&QComboBox::activated), this, [this](int index) { chose(index); });

    auto* modes = new QHBoxLayout;
    modes->addWidget(code_mode_);
    modes->addWidget(name_mode_);
    modes->addStretch(1);
    auto* form = new QGridLayout;
    const auto row = [this, form](int at, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        form->addWidget(label, at, 0);
        form->addWidget(box, at, 1);
        return label;
    };
    row(0, QStringLiteral("نام شخص قديمي"), list_);
    row(1, QStringLiteral("كد قديمي"), old_code_);
    row(2, QStringLiteral("كد جديد"), new_code_);
    row(3, QStringLiteral("نام جديد"), new_name_);
    family_label_ = row(4, QStringLiteral("فاميلي جديد"), new_family_);
    auto* warning = new QLabel(QStringLiteral("توجه داشته باشيد ") + QLatin1Char('\n')
                                   + QStringLiteral("قبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"),
                               this);
    warning->setObjectName(QStringLiteral("label_mess"));
    warning->setMargin(6);
    warning->setStyleSheet(QStringLiteral("background-color: rgb(255, 224, 192);"));
    auto* backup = new QLabel(QStringLiteral("تغييرات غير قابل بازگشت (حتي توسط كارشناسان اين شركت) ميباشد قبل از هر كاري فايل پشتيبان تهيه نماييد"),
                              this);
    backup->setObjectName(QStringLiteral("Label6"));
    backup->setWordWrap(true);
    backup->setMargin(6);
    backup->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // No button is an auto default, so Enter pressed in one of the edit boxes does not start the
    // change or close the dialog.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    auto* close = new QPushButton(QStringLiteral("خروج"), this);
    close->setObjectName(QStringLiteral("Command2"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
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
    // Qt makes the first item added to an empty combo the current one; -1 opens the form with
    // nobody picked, and old_code_ is still empty.
    list_->setCurrentIndex(-1);
}

void person_rename_form::refill()
{
    // The persons of the company as the shared person list names them.
    const QString typed = list_->currentText();
    // Clearing also empties the edit text, which is why typed is taken before it and put back at
    // the end.
    list_->clear();
    try {
        for (const QVariantList& r : kit::session_connection(state_).rows(
                 QStringLiteral("SELECT serial, family, name, laghab, no_person FROM file_person WHERE company = ? ORDER BY serial"),
                 {state_.current_company})) {
            // The shown name is family, name and laghab, with blank parts left out so that no
            // double spaces appear: "A", "" and "B" give "A B". The item's data holds the trimmed
            // code and the kind, the two values chose needs.
            QStringList parts;
            for (int i = 1; i <= 3; ++i)
                if (const QString p = r.at(i).toString().trimmed(); !p.isEmpty())
                    parts << p;
            list_->addItem(parts.join(QLatin1Char(' ')), QVariantList{r.at(0).toString().trimmed(), r.at(4).toInt()});
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // The order matters: setCurrentIndex replaces the edit text, and with -1 (the typed text is
    // not in the list) it empties it. setEditText afterwards brings back exactly what the user had
    // typed.
    list_->setCurrentIndex(list_->findText(typed));
    list_->setEditText(typed);
}

void person_rename_form::chose(int index)
{
    // An index without an item, such as -1, gives an empty list here, and the earlier pick stays.
    const QVariantList data = list_->itemData(index).toList();
    if (data.size() < 2)
        return;
    new_code_->clear();
    new_name_->clear();
    new_family_->clear();
    old_code_->setText(data.at(0).toString());
    chosen_name_ = list_->itemText(index);
    // Kind 1 is a natural person, with a first name of up to 20 characters and a family box. Any
    // other kind is handled as a legal person, with one name of up to 40 and the family box
    // hidden; run then passes an empty family.
    const bool natural = data.at(1).toInt() == 1;
    new_family_->setVisible(natural);
    family_label_->setVisible(natural);
    new_name_->setMaxLength(natural ? 20 : 40);
    new_family_->setMaxLength(40);
}

bool person_rename_form::choose(const QString& code)
{
    refill();
    // The comparison is exact on the stored code, so "12" does not find the person "00012".
    for (int i = 0; i < list_->count(); ++i)
        if (list_->itemData(i).toList().value(0).toString() == code) {
            list_->setCurrentIndex(i);
            // setCurrentIndex does not send activated, so it is sent by hand; without it chose
            // would not run and old_code_ would keep the previous person.
            emit list_->activated(i);
            return true;
        }
    return false;
}

QWidget* person_rename_form::box_named(const QString& name) const
{
    if (name == QLatin1String("file_list"))
        return list_;
    if (name == QLatin1String("mname"))
        return new_name_;
    // The renaming functions use "mfile" for the new code box; any other unlisted name ends there
    // too, so the result is never null.
    return new_code_;
}

bool person_rename_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == list_) {
            const QString text = list_->currentText().trimmed();
            // The text must still be the name last picked. An empty list may be left, and run then
            // treats it as no person chosen.
            if (!text.isEmpty() && text != chosen_name_.trimmed()) {
                msg_box(state_.invalid_value_message, this);
                list_->setFocus();
            }
        } else if (watched == new_code_) {
            // Shows the code as it will be stored: with width 5, "12" becomes "00012" on leaving
            // the box. A text that gives no code stays as typed, and the change refuses it later.
            const QString code = typed_person_code(new_code_->text(), width_);
            if (!code.isEmpty())
                new_code_->setText(code);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool person_rename_form::run()
{
    if (!may_open_form(QStringLiteral("file_setup")))
        return false;
    // Emptying the list's text does not clear old_code_, so the text is looked at too: a blank one
    // sends an empty code, which comes back as a refusal with the focus on the list.
    connection& conn = kit::session_connection(state_);
    // A name typed into the list that was not chosen from it stands for no person.
    const QString old = list_->currentText().trimmed().isEmpty() ? QString() : old_code_->text();
    const auto go_on = [this] { return msg_yesno(renaming_texts::question, this) == 1; };
    renaming_result r;
    try {
        r = code_mode_->isChecked()
                ? change_person_code(conn, state_.current_company, old, new_code_->text(), kit::actor_of(state_), go_on)
                : change_person_name(conn, state_.current_company, old, chosen_name_, new_name_->text(),
                                     new_family_->isHidden() ? QString() : new_family_->text(),
                                     kit::actor_of(state_), go_on);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // An empty message means the user answered no to the question, so nothing is shown.
    if (!r.done) {
        if (!r.message.isEmpty()) {
            msg_box(r.message, this);
            if (!r.focus.isEmpty())
                box_named(r.focus)->setFocus();
        }
        return false;
    }
    refill();
    show_notice(renaming_texts::done);
    return true;
}

} // namespace kavon::parties
