#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;

namespace kavon::kit {

class file_grid;

// A folder box ("FolderBrowser1") with "انتخاب" (`mfind_folder`) and
// "انتقال فايلهاي داخل فولدر به محتواي ضمائم " (`copy2`), above the list of
// the folder's files ("File1"): the files of a folder go into a file grid
// as rows not stored yet.
class folder_import : public QWidget {
    Q_OBJECT
public:
    // `question` is the question of `copy2` for the number of listed files;
    // `after_every_row`: the rows go after every row of the grid, the empty
    // ones too (else after the last row holding a path).
    folder_import(file_grid* grid, std::function<QString(int count)> question, bool after_every_row = false,
                  QWidget* parent = nullptr);

    QLineEdit* folder_box() const { return folder_; }
    QListWidget* folder_list() const { return listed_; }

    // "انتخاب": the folder dialog; the chosen folder, its letters yeh
    // normalised on disk, into the box and remembered.
    void choose_folder();
    // The box's text: the list shows the folder's files; a folder that
    // cannot be listed empties it and says folder_failed.
    void set_folder(const QString& folder);
    // `copy2`: nothing for a blank box; after the question, one row per
    // listed file (its name's letters yeh normalised on disk).
    bool import_folder();
    // What a folder that cannot be listed says; folder_failed unless set.
    void set_failed_notice(const QString& text) { failed_notice_ = text; }

    static const QString folder_failed;

private:
    file_grid* grid_;
    std::function<QString(int)> question_;
    bool after_every_row_;
    QString failed_notice_ = folder_failed;
    QLineEdit* folder_ = nullptr;
    QListWidget* listed_ = nullptr;
};

} // namespace kavon::kit
