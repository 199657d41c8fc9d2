#pragma once
#include <QWidget>

#include "secretariat/cartable/cartable_pages.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavon::kit {
class file_grid;
}

namespace kavon::secretariat {

// Tab "اسناد شخصي" of the cartable: the user's private files over the kit's
// file grid (store, delete, copy out, open), with a full save of the whole
// list, a folder whose files are listed into the grid at once, and the
// description copied to every row.
class personal_files_page : public QWidget {
    Q_OBJECT
public:
    personal_files_page(const cartable_context& context, QWidget* parent = nullptr);

    kit::file_grid* grid() const { return grid_; }
    QLineEdit* folder_box() const { return folder_box_; }
    QListWidget* file_list() const { return file_list_; }

    // Reads the user's list again; the grid ends with one empty row.
    void reload();
    // "ذخيره": stores the whole list after the question, every file read
    // first, in one transaction; false when nothing was changed.
    bool save_all();
    // "انتقال فايلهاي داخل فولدر ...": lists every file of the folder as a
    // new row (stored later by a row's store or the full save).
    bool take_folder();
    // "كپي توضيحات": the current row's description into every row.
    bool copy_description();
    // "انتخاب": the folder dialog into the folder box.
    void choose_folder();

private:
    void folder_changed(const QString& text);
    // A row that holds no stored file: its folder is shown by the desktop.
    bool open_unstored(int row);

    cartable_context context_;
    QLineEdit* folder_box_ = nullptr;
    QListWidget* file_list_ = nullptr;
    QString listed_folder_;
    kit::file_grid* grid_ = nullptr;
};

} // namespace kavon::secretariat
