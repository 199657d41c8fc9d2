#include "secretariat/item_views/message_view.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

const QString message_view::caption = QStringLiteral("متن پيام ارسالي");

QString shown_message_text(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

message_view::message_view(const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kavon_auto_sanad_payam"));
    setWindowTitle(caption);
    apply_form_look(this);

    auto* layout = new QVBoxLayout(this);
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Picture1"));
    frame_->setFrameShape(QFrame::Box);
    auto* frame_layout = new QHBoxLayout(frame_);
    // The picture of a letter beside the text: a button that does nothing.
    auto* letter = new QPushButton(frame_);
    letter->setObjectName(QStringLiteral("image_nameh"));
    letter->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    letter->setIconSize(QSize(32, 32));
    letter->setFlat(true);
    letter->setAutoDefault(false);
    frame_layout->addWidget(letter, 0, Qt::AlignTop);
    label_ = new QLabel(frame_);
    label_->setObjectName(QStringLiteral("label"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignTop | Qt::AlignLeading);   // the right edge in a right-to-left form
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setAutoFillBackground(true);
    label_->setMinimumSize(380, 170);
    label_->setMargin(6);
    frame_layout->addWidget(label_, 1);
    layout->addWidget(frame_, 1);

    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    auto* play = new QPushButton(QStringLiteral("پخش صدا"), this);
    play->setObjectName(QStringLiteral("play"));
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play->setAutoDefault(false);
    auto* leave = new QPushButton(QStringLiteral("خروج / انصراف"), this);
    leave->setObjectName(QStringLiteral("ansaraf"));
    leave->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    leave->setAutoDefault(false);
    row->addWidget(picture);
    row->addStretch(1);
    row->addWidget(play);
    row->addWidget(leave);
    layout->addLayout(row);

    connect(leave, &QPushButton::clicked, this, [this] {
        current_login().dialog_answer = 0;
        reject();
    });

    set_text(text);
    adjustSize();
    // Centred once the zoom has enlarged it; a quarter of the free height
    // above it.
    place_dialog(this, 0.25);
    current_login().dialog_answer = 0;
}

void message_view::set_text(const QString& text)
{
    text_ = text;
    label_->setText(shown_message_text(text));
}

void message_view::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        label_->setPalette(palette);
        frame_->setFrameShadow(QFrame::Sunken);
        frame_->setFrameShape(QFrame::Panel);
    }
}

} // namespace kavon::secretariat
