#pragma once
#include <QImage>
#include <QScrollArea>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace kavon::kit {

// What choosing a file that is no picture (a damaged TIFF) says.
inline const QString unreadable_picture = QStringLiteral(" تصوير قابل خواندن نيست ");
// What a picture too large to be shown says (a TIFF whose pages together
// hold more than the viewer decodes).
inline const QString picture_too_large = QStringLiteral(" تصوير بزرگتر از حدي است كه نمايش داده شود ");

// A picture held as bytes: any format the program reads, a TIFF's first
// page (the others not decoded); null when the bytes are no picture or too
// large, with the reason (one of the texts above) in `refusal`.
QImage picture_of(const QByteArray& bytes, QString* refusal = nullptr);
// The same from a file the user chose (read whole, at most a scan's size);
// null when it cannot be read or is no picture.
QImage picture_file(const QString& path, QString* refusal = nullptr);

// A viewer of one image: shown at its own size first, "fit" fits it into
// the viewer; empty until an image is set.
class image_view : public QScrollArea {
    Q_OBJECT
public:
    explicit image_view(const QString& name, QWidget* parent = nullptr);

    void set_image(const QImage& image);
    // Shows stored bytes (any image format, a TIFF's first page); false
    // (viewer cleared) when they are no image.
    bool set_bytes(const QByteArray& bytes);
    const QImage& image() const { return image_; }
    bool has_image() const { return !image_.isNull(); }
    void clear_image();
    // Fits the shown image into the viewer (nothing without an image); it
    // stays fitted when the viewer is resized, until the next image.
    void fit();
    // A viewer asks for a modest size whatever the image: a page at its
    // own size scrolls inside it.
    QSize sizeHint() const override { return {420, 300}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QLabel* label_ = nullptr;
    QImage image_;
    bool fitted_ = false;
    bool as_bits_ = false;   // a black-and-white page shown from its bits
};

// The names of an image panel's buttons: scan, choose a file, fit, clear,
// print (suffix "" -> mscanner, mfind ...; "2" -> mscanner2 ...).
struct image_panel_names {
    QString viewer = QStringLiteral("ImgEdit1");
    QString suffix;
};

// An image viewer with the buttons every picture of a document has:
// "اسكنر" scans into it, "انتخاب" loads an image file, "بزرگ نمايي" fits,
// "پاك كن" clears, the print button prints after a question. What is shown
// is stored only by its owner (a save of the document, a page button).
class image_panel : public QWidget {
    Q_OBJECT
public:
    explicit image_panel(image_panel_names names, QWidget* parent = nullptr);

    image_view* viewer() const { return view_; }
    QPushButton* button(const QString& base) const;   // "mscanner", "mfind" ...
    // The row of buttons, for owners that add their own.
    QHBoxLayout* buttons_row() const { return row_; }

    void scan();
    void choose_file();
    void print();
    // What a scan that fails on a scanner there says; no_scanner unless set
    // (scan_failed names the device and its connections).
    void set_scan_failed_notice(const QString& text) { scan_failed_notice_ = text; }

    static const QString no_scanner;
    static const QString scan_failed;
    static const QString print_failed;

signals:
    // The shown image changed through a button (scan, file, clear).
    void image_changed();

private:
    image_panel_names names_;
    image_view* view_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QString scan_failed_notice_ = no_scanner;
};

} // namespace kavon::kit
