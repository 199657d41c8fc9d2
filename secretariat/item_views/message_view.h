#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace kavon::secretariat {

// The message view `kavon_auto_sanad_payam`: the text of a message, a reply
// or a notice of the cartable, as the cartable composed it. It reads and
// writes nothing; Esc, "خروج / انصراف" or the close box close it. Modal: the
// cartable waits until it is closed.
class message_view : public QDialog {
    Q_OBJECT
public:
    // `text` as the cartable passes it; its lines end in CR.
    explicit message_view(const QString& text = {}, QWidget* parent = nullptr);

    void set_text(const QString& text);
    // The text exactly as it was given.
    const QString& text() const { return text_; }
    QLabel* label() const { return label_; }

    static const QString caption;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    QFrame* frame_ = nullptr;
    QLabel* label_ = nullptr;
};

// The text the label shows for a given text: a CR, a LF or a CR LF is one
// line break.
QString shown_message_text(const QString& text);

} // namespace kavon::secretariat
