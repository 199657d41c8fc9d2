#pragma once
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "database/store/attachment_store.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace kavon {
class connection;
}

namespace kavon::kit {

// The page tab of a document or register: one stored page at a time from
// the shared page store, with previous and next over the pages that exist,
// a file or the scanner bringing a new image into the viewer, storing it as
// a new page or in place of the shown one, deleting the shown page,
// clearing, fitting and printing the viewer. Only the store buttons write;
// an image in the viewer stays unsaved until then.
class page_set_view : public QWidget {
    Q_OBJECT
public:
    explicit page_set_view(QWidget* parent = nullptr);
    ~page_set_view() override;

    // The pages of `owner` (nothing: no owner, every button idle). Shows
    // the first page, or an empty viewer.
    void set_owner(connection* conn, std::optional<store::attachment_owner> owner);
    const std::optional<store::attachment_owner>& owner() const { return owner_; }
    // Reads the pages again and shows the first.
    void reload();

    // The button actions, reachable from tests.
    void next();
    void previous();
    void choose_file();
    void scan();
    void clear_viewer();
    void toggle_fit();
    // Asks whether the viewer's image is a new page; no: it replaces the
    // shown page (or, with the viewer empty, deletes it).
    void store_image();
    void delete_page();
    void print_image();

    // The image on show (stored or not) and the stored page it stands on
    // (0: none).
    const QImage& image() const { return image_; }
    int current_page() const;
    int page_count() const;
    // Puts an image into the viewer as a file or the scanner would.
    void put_image(const QImage& image);

    // Writes `image` as page `replace` (0: a new last page); one
    // transaction. Returns the page's number.
    int write_page(const QImage& image, int replace);
    void remove_page(int radif);

private:
    void show_stored();
    void show_image(const QImage& image);
    void refresh();

    connection* conn_ = nullptr;
    std::optional<store::attachment_owner> owner_;
    std::unique_ptr<store::page_store> store_;
    std::unique_ptr<store::page_cursor> cursor_;
    QImage image_;
    bool fit_ = false;
    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QLabel* position_ = nullptr;
};

} // namespace kavon::kit
