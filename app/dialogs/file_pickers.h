#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "services/ui/activation_dialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

namespace kavon {

// What the pickers remember between openings for the whole run, so that the
// next picker opens where the user left the previous one.
struct picker_memory {
    QString chosen_file_path;   // the last file chosen with OK ("" for OK without a file)
    QString file_pattern;       // the file list's pattern when a file picker last closed
    QString last_drive;         // the volume a file picker showed last
    QString last_folder_path;   // the folder shown last; the folder picker's result
};
picker_memory& picker_state();

// The three file pickers differ only in their pattern lists.
enum class file_picker_kind {
    images,   // `find_file`
    text,     // `find_file_txt`
    xml,      // `find_file_xml`
};
QStringList picker_patterns(file_picker_kind kind);
// The pattern a picker opens with: the remembered one, else its default;
// the XML picker always "*.XML".
QString picker_start_pattern(file_picker_kind kind, const QString& file_pattern);
// Folder + '/' (unless it already ends in '/') + file name.
QString join_folder_and_file(const QString& folder, const QString& name);
// The folder picker's answer: the root as "/", any other folder without a
// trailing '/'.
QString folder_picker_result(const QString& folder);
// Volumes offered in the drive list, and the one a path lies on.
QStringList available_drives();
QString drive_of(const QString& path);

// Shared part of the pickers: drive list `Drive1`, folder list `Dir1` (a
// double-click opens a folder; ".." goes up) and the buttons `ok` and
// `ansaraf`.
class picker_base : public activation_dialog {
    Q_OBJECT
public:
    QString current_folder() const { return folder_; }
    QString current_drive() const;
    void open_folder(const QString& folder);
    // A drive change: the folder list moves to the drive; an unreadable
    // drive gives the drive notice and leaves the folder list where it was.
    void choose_drive(const QString& drive);
    QStringList listed_folders() const;

protected:
    explicit picker_base(QWidget* parent);
    // The frame `SSFrame1` holding the drive list, the folder's path and
    // the folder list; the caller lays them out.
    QWidget* build_drive_and_folder_lists();
    // `ok` and `ansaraf` centred under the lists; `ansaraf` cancels.
    // Returns `ok`.
    QPushButton* add_ok_and_cancel(QVBoxLayout* layout);
    virtual void folder_opened() {}
    void activation_steps() override;

    QComboBox* drive_list_ = nullptr;
    QListWidget* folder_list_ = nullptr;
    QLabel* folder_label_ = nullptr;
    QString folder_;
};

// `find_file`, `find_file_txt`, `find_file_xml`.
class file_picker : public picker_base {
    Q_OBJECT
public:
    explicit file_picker(file_picker_kind kind, QWidget* parent = nullptr);
    file_picker_kind kind() const { return kind_; }
    QString pattern() const { return pattern_; }
    void set_pattern(const QString& pattern);
    QStringList listed_files() const;
    void select_file(const QString& name);
    QStringList pattern_choices() const;
    QString pattern_text() const;
    void ok();   // sets the chosen path ("" without a selected file) and closes
    bool confirmed() const { return confirmed_; }

protected:
    void folder_opened() override;
    void activation_steps() override;
    void done(int result) override;

private:
    void refresh_files();
    file_picker_kind kind_;
    QListWidget* file_list_ = nullptr;
    QComboBox* pattern_box_ = nullptr;
    QString pattern_;
    bool confirmed_ = false;
};

// `find_dir`.
class folder_picker : public picker_base {
    Q_OBJECT
public:
    explicit folder_picker(QWidget* parent = nullptr);
    void ok();   // remembers the folder as the result and closes
};

// A file picker, run modally: nullopt when cancelled (the remembered choice
// stays as it was), "" for OK without a file, else the chosen file's path.
std::optional<QString> find_file(file_picker_kind kind = file_picker_kind::images, QWidget* parent = nullptr);
// The folder picker: nullopt when cancelled, else the chosen folder.
std::optional<QString> find_dir(QWidget* parent = nullptr);

} // namespace kavon
