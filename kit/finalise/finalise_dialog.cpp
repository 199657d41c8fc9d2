#include "kit/finalise/finalise_dialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "database/db_error.h"
#include "kit/finalise/period_finalise.h"
#include "kit/opener.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

finalise_dialog::finalise_dialog(const finalise_member& member, login_state& state, QWidget* parent)
    : QDialog(parent), member_(member), state_(state)
{
    setObjectName(member.form_name);
    setWindowTitle(member.caption);
    setLayoutDirection(Qt::RightToLeft);
    apply_form_look(this);
    set_background(this, Qt::white);

    last_ = new QLineEdit(this);
    last_->setObjectName(QStringLiteral("Text1"));
    last_->setReadOnly(true);
    last_->setFocusPolicy(Qt::NoFocus);
    // The start of the range is the proposed one: it takes no focus and no
    // key; so is the end when the member fixes it.
    from_ = range_box("text2");
    from_->setReadOnly(true);
    from_->setFocusPolicy(Qt::NoFocus);
    to_ = range_box("text3");
    if (member.fixed_end) {
        to_->setReadOnly(true);
        to_->setFocusPolicy(Qt::NoFocus);
    }
    auto* lock = new QLabel(this);
    lock->setObjectName(QStringLiteral("image_lock"));
    lock->setPixmap(QIcon::fromTheme(QStringLiteral("object-locked"), style()->standardIcon(QStyle::SP_DialogNoButton))
                        .pixmap(16, 16));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(member.last_label, this), 0, 0);
    grid->addWidget(last_, 0, 1);
    grid->addWidget(new QLabel(finalise_texts::from_label, this), 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(lock, 1, 2);
    grid->addWidget(new QLabel(finalise_texts::to_label, this), 2, 0);
    grid->addWidget(to_, 2, 1);
    grid->addWidget(new QLabel(finalise_texts::to_tail, this), 2, 2);

    const auto add = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = add("ok", finalise_texts::ok_button);
    QPushButton* cancel = add("ansaraf", finalise_texts::cancel_button);
    QPushButton* help = add("help", finalise_texts::help_button);
    connect(ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        open_form(QStringLiteral("help_system"), {{QStringLiteral("help_form_caption"), member_.help_caption},
                                                  {QStringLiteral("help_form_name"), member_.help_key}});
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(help);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);

    adjustSize();
    place_dialog(this, 1.0 / 3.0);
    propose();
}

QLineEdit* finalise_dialog::range_box(const char* name)
{
    QLineEdit* box = nullptr;
    if (member_.range == finalise_range_kind::date) {
        box = new persian_date_edit(this);
    } else {
        box = new QLineEdit(this);
        attach_number_filter(box);
    }
    box->setObjectName(QLatin1String(name));
    return box;
}

persian_date_edit* finalise_dialog::from() const { return qobject_cast<persian_date_edit*>(from_); }
persian_date_edit* finalise_dialog::to() const { return qobject_cast<persian_date_edit*>(to_); }

QString finalise_dialog::value_of(QLineEdit* box)
{
    if (auto* date = qobject_cast<persian_date_edit*>(box))
        return date->date_text();
    return box->text().trimmed();
}

QPushButton* finalise_dialog::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void finalise_dialog::propose()
{
    try {
        const finalise_range r = period_finalise(member_, store_login(state_)).proposal();
        last_->setText(r.last_final);
        for (auto [box, value] : {std::pair{from_, r.from}, std::pair{to_, r.to}}) {
            if (auto* date = qobject_cast<persian_date_edit*>(box))
                date->set_date_text(value);
            else
                box->setText(value);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool finalise_dialog::finalise()
{
    if (to() && !to()->validate())
        return false;
    try {
        period_finalise rules(member_, store_login(state_));
        const QString from = value_of(from_), to = value_of(to_);
        if (const QString why = rules.refusal(from, to); !why.isEmpty()) {
            record::show_message(why);
            return false;
        }
        if (!record::ask_question(finalise_texts::question))
            return false;
        const store::save_outcome outcome = rules.finalise(from, to);
        if (!outcome.ok()) {
            record::show_message(outcome.message);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    record::show_notice_text(finalise_texts::done);
    accept();
    return true;
}

} // namespace kavon::kit
