#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kavon::store {
class page_store;
class page_cursor;
struct save_outcome;
}

namespace kavon::secretariat {

class letter_form;

// The scanned pages of the letter a screen shows: one page in the viewer
// at a time with "n از m", paging over the pages that exist; a scanned or
// chosen image is stored only by the save button, as a new last page or
// over the shown one, through the letter store (which checks the right,
// answered lines and the final mark).
// The plain secretariat's page has no delete button: its one save asks
// whether the image is a new page; "no" puts it over the shown page, or,
// with the viewer cleared, deletes the shown page and closes the gap. An
// image file is chosen into `file_path` and shown by `mview`.
class letter_pages : public QWidget {
    Q_OBJECT
public:
    explicit letter_pages(letter_form& form, QWidget* parent = nullptr);
    ~letter_pages() override;

    // Shows the first page of the shown letter when it is another letter
    // than the pages held (opening the page).
    void open();
    // Forgets the letter held (after it was saved, deleted or cleared).
    void forget();

    void scan();
    bool choose_file(const QString& path);
    // The secretariat's `mview`: shows the image file named in `file_path`;
    // " مسير و يا فايل قابل دسترس نميباشد " when there is none.
    bool view_file();
    // `mclear`: empties the viewer; the shown page stays the one acted on.
    void clear_viewer();
    QLineEdit* file_path() const { return file_path_; }
    bool save();
    bool remove();
    void next();
    void previous();
    // `mprint`: the image in the viewer, stored or not, on the printer the
    // user chooses, after a question; nothing without an image.
    bool print();

    int shown_page() const;
    int page_count() const;
    QString status() const;
    const QImage& image() const { return image_; }
    QPushButton* button(const QString& name) const;

protected:
    // Opening the page shows the shown letter's pages.
    void showEvent(QShowEvent* event) override;

private:
    void show_image(const QImage& image);
    void show_current();
    bool secretariat() const;
    // The secretariat's save: a new page, the shown page replaced, or the
    // shown page deleted.
    bool save_one_button();
    // Stores through the store and shows the page it names; false on a
    // refusal (said) or a failure.
    bool store_page(bool as_new);
    // Deletes the shown page through the store and steps the pages to the
    // page that took its number (or the new last page); false on a refusal
    // (said) or a failure.
    bool delete_shown();
    // Runs a page change of the store; false on a refusal (said) or a
    // failure (reported).
    bool applied(const std::function<store::save_outcome()>& change, store::save_outcome& outcome);

    letter_form& form_;
    qint64 loaded_ = 0;
    std::unique_ptr<store::page_store> store_;
    std::unique_ptr<store::page_cursor> cursor_;
    QImage image_;
    QScrollArea* area_ = nullptr;
    QLabel* view_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* file_path_ = nullptr;
};

} // namespace kavon::secretariat
