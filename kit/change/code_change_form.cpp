#include "kit/change/code_change_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/widgets/table_combo.h"
#include "kit/work/long_task.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

namespace kavon::kit {

namespace {

QPushButton* button(QWidget* owner, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* warning(QWidget* owner, const char* name, const QString& text, const char* colour)
{
    auto* label = new QLabel(text, owner);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setMargin(6);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
    return label;
}

} // namespace

code_change_form::code_change_form(const code_change_declaration& declaration, login_state& state, QWidget* parent)
    : QDialog(parent), decl_(declaration), state_(state)
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    code_mode_ = new QCheckBox(decl_.code_mode_text, this);
    code_mode_->setObjectName(decl_.code_mode_name);
    code_mode_->setChecked(true);
    name_mode_ = new QCheckBox(decl_.name_mode_text, this);
    name_mode_->setObjectName(decl_.name_mode_name);
    // The two modes exclude each other.
    connect(code_mode_, &QCheckBox::clicked, this, [this](bool on) { name_mode_->setChecked(!on); });
    connect(name_mode_, &QCheckBox::clicked, this, [this](bool on) { code_mode_->setChecked(!on); });
    if (!decl_.with_final_text.isEmpty()) {
        with_final_ = new QCheckBox(decl_.with_final_text, this);
        with_final_->setObjectName(QStringLiteral("with_final"));
    }

    list_ = decl_.list_headings.size() == 2 ? new table_combo(decl_.list_headings, 1, this)
                                            : new table_combo({decl_.list_caption}, 0, this);
    list_->setObjectName(decl_.list_name);
    list_->setMinimumWidth(decl_.list_width);
    list_->before_popup = [this] { refill(); };
    list_->installEventFilter(this);
    old_code_ = new QLineEdit(this);
    old_code_->setObjectName(decl_.old_code_name);
    old_code_->setReadOnly(true);
    new_code_ = new QLineEdit(this);
    new_code_->setObjectName(decl_.new_code_name);
    attach_number_filter(new_code_);
    new_code_->installEventFilter(this);
    new_name_ = new QLineEdit(this);
    new_name_->setObjectName(QStringLiteral("mname"));
    new_name_->setMaxLength(decl_.name_width);
    new_family_ = new QLineEdit(this);
    new_family_->setObjectName(QStringLiteral("mfamily"));
    new_family_->setMaxLength(100);
    connect(list_, qOverload<int>(&QComboBox::activated), this, [this](int index) { chose(index); });
    if (decl_.code_width)
        try {
            width_ = decl_.code_width(session_connection(state_), state_, nullptr);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    if (width_ > 0)
        new_code_->setMaxLength(width_);

    auto* modes = new QHBoxLayout;
    modes->addWidget(code_mode_);
    modes->addWidget(name_mode_);
    if (with_final_)
        modes->addWidget(with_final_);
    modes->addStretch(1);
    auto* form = new QGridLayout;
    const auto row = [this, form](int at, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        form->addWidget(label, at, 0);
        form->addWidget(box, at, 1);
        return label;
    };
    row(0, decl_.list_caption, list_);
    row(1, QStringLiteral("كد قديمي"), old_code_);
    row(2, QStringLiteral("كد جديد"), new_code_);
    row(3, QStringLiteral("نام جديد"), new_name_);
    if (decl_.family_caption.isEmpty())
        new_family_->hide();
    else
        family_label_ = row(4, decl_.family_caption, new_family_);
    auto* ok = button(this, "Command1", QStringLiteral("تاييد"));
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    auto* close = button(this, "Command2", QStringLiteral("خروج"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The context help of this screen, through the help system.
    // The main window's help picture: the question mark (the style's own
    // help icon draws as a cross here, read as a close button).
    auto* help = button(this, "help", QStringLiteral("?"));
    help->setToolTip(QStringLiteral("راهنما"));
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
    outer->addWidget(warning(this, "label_mess",
                             QStringLiteral("توجه داشته باشيد ") + QLatin1Char('\n')
                                 + QStringLiteral("قبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"),
                             "rgb(255, 224, 192)"));
    outer->addWidget(warning(this, "Label6",
                             QStringLiteral("تغييرات غير قابل بازگشت (حتي توسط كارشناسان اين شركت) ميباشد قبل از هر كاري فايل پشتيبان تهيه نماييد"),
                             "rgb(255, 255, 192)"));
    outer->addLayout(buttons);
    refill();
    list_->setCurrentIndex(-1);
}

QComboBox* code_change_form::old_list() const { return list_; }

void code_change_form::refill()
{
    fill_with(list_->currentText(), false);
}

void code_change_form::fill_with(const QString& text, bool exact)
{
    const QString typed = list_->currentText();
    try {
        entries_ = decl_.entries(session_connection(state_), state_, text, exact);
    } catch (const db_error& e) {
        entries_.clear();
        report_db_error(e);
    }
    const bool with_code = decl_.list_headings.size() == 2;
    std::vector<QStringList> rows;
    rows.reserve(entries_.size());
    for (const code_change_entry& e : entries_)
        rows.push_back(with_code ? QStringList{e.code, e.name} : QStringList{e.name});
    list_->set_rows(rows);
    list_->setCurrentIndex(list_->findText(typed));
    list_->setEditText(typed);
}

void code_change_form::chose(int index)
{
    if (index < 0 || index >= int(entries_.size()))
        return;
    chosen_ = entries_[size_t(index)];
    old_code_->setText(chosen_->code);
    new_code_->clear();
    new_name_->clear();
    new_family_->clear();
    if (decl_.code_width)
        try {
            width_ = decl_.code_width(session_connection(state_), state_, &*chosen_);
            new_code_->setMaxLength(width_ > 0 ? width_ : 32767);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    if (family_label_) {
        const bool family = decl_.has_family && decl_.has_family(*chosen_);
        new_family_->setVisible(family);
        family_label_->setVisible(family);
    }
    if (decl_.chosen_name_width)
        new_name_->setMaxLength(decl_.chosen_name_width(*chosen_));
}

bool code_change_form::choose(const QString& code)
{
    fill_with(code, true);
    for (int i = 0; i < int(entries_.size()); ++i)
        if (entries_[size_t(i)].code == code) {
            list_->setCurrentIndex(i);
            emit list_->activated(i);
            return true;
        }
    return false;
}

QWidget* code_change_form::box_named(const QString& name) const
{
    if (name == decl_.list_name)
        return list_;
    if (name == QLatin1String("mname"))
        return new_name_;
    return new_code_;
}

bool code_change_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == list_) {
            const QString text = trim_blanks(list_->currentText());
            if (!text.isEmpty() && (!chosen_ || text != trim_blanks(chosen_->name))) {
                refuse_in_box(list_, state_.invalid_value_message, this);
            }
        } else if (watched == new_code_ && decl_.normalise_code) {
            const QString code = decl_.normalise_code(new_code_->text(), width_);
            if (!code.isEmpty())
                new_code_->setText(code);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool code_change_form::run()
{
    if (!decl_.right_form.isEmpty() && !may_open_form(decl_.right_form))
        return false;
    code_change_request request;
    // A name typed into the list that was not chosen from it stands for no record.
    if (chosen_ && !trim_blanks(list_->currentText()).isEmpty()) {
        request.old_code = chosen_->code;
        request.chosen_name = chosen_->name;
        request.data = chosen_->data;
    }
    request.new_code = new_code_->text();
    request.new_name = new_name_->text();
    request.new_family = new_family_->isHidden() ? QString() : new_family_->text();
    request.with_final = with_final_ && with_final_->isChecked();
    const bool code_mode = code_mode_->isChecked();
    const auto refused = [this](const code_change_outcome& r) {
        if (!r.message.isEmpty()) {
            msg_box(r.message, this);
            if (!r.focus.isEmpty())
                box_named(r.focus)->setFocus();
        }
        return false;
    };
    try {
        connection& conn = session_connection(state_);
        // The checks first, here, where their messages are shown; the
        // change runs them again under its lock.
        bool passed = false;
        const code_change_outcome checked = decl_.change(conn, state_, request, code_mode, [&passed] {
            passed = true;
            return false;
        }, unwatched_progress());
        if (!passed)
            return refused(checked);
        if (decl_.confirm && !decl_.confirm(this, conn, state_, request))
            return false;
        const std::optional<code_change_outcome> r = run_long_on<code_change_outcome>(
            this, windowTitle(), conn.params(), [&](connection& own, work_progress& progress) {
                return decl_.change(own, state_, request, code_mode, {}, progress);
            });
        if (!r)
            return false;
        if (!r->done)
            return refused(*r);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    refill();
    // The record stays chosen under its new code, so that a name change
    // after it finds the record.
    if (code_mode) {
        const QString moved = decl_.normalise_code ? decl_.normalise_code(request.new_code, width_) : QString();
        follow(moved.isEmpty() ? trim_blanks(request.new_code) : moved);
    }
    show_notice(decl_.done_text);
    return true;
}

void code_change_form::follow(const QString& code)
{
    fill_with(code, true);
    for (int i = 0; i < int(entries_.size()); ++i)
        if (entries_[size_t(i)].code == code) {
            chosen_ = entries_[size_t(i)];
            list_->setCurrentIndex(i);
            old_code_->setText(code);
            return;
        }
}

} // namespace kavon::kit
