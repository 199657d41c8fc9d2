#pragma once
#include <QWidget>

namespace kavon::kit {

// A text seen as its Code 39 barcode: bars framed by the start and stop
// characters, drawn left to right across the view with a quiet margin on
// each side, and the text in plain letters under them. Nothing is drawn for
// a blank text or one holding a character Code 39 has no bars for.
class barcode_view : public QWidget {
    Q_OBJECT
public:
    explicit barcode_view(QWidget* parent = nullptr);

    void set_text(const QString& text);
    QString text() const { return text_; }
    // The text has bars.
    bool drawable() const { return !elements_.empty(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::vector<int> elements_;
};

} // namespace kavon::kit
