/*
 * Lets the user browse mounted volumes and folders to pick either a file or a folder. The shared
 * base builds the drive and folder lists, and opening a folder refills them and ends in a hook
 * where the file picker relists its files. A process-wide memory holds the last drive, folder,
 * pattern and chosen path; it both seeds the next picker and carries the answer back. A picker
 * first opens a start folder, then runs its activation steps to return to the remembered place.
 * The two functions at the end show a picker and turn its state into an optional path, empty when
 * the user cancelled.
 */
#include "app/dialogs/file_pickers.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "services/data_root.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon {

// The static is created on the first call and lives until the program ends, so what one picker
// leaves here is what the next one reads, whichever kind each is. Callers get a reference and
// write through it.
picker_memory& picker_state()
{
    static picker_memory memory;
    return memory;
}

QStringList picker_patterns(file_picker_kind kind)
{
    switch (kind) {
    case file_picker_kind::images:
        return {"*.AWD", "*.BMP", "*.DCX", "*.JPG", "*.PCX", "*.TIFF", "*.XIF", "*.GIF", "*.WIFF"};
    case file_picker_kind::text:
        return {"*.TXT", "*.XLS", "*.XLSX"};
    case file_picker_kind::xml:
        return {"*.XML"};
    }
    return {};
}

// XML ignores the remembered pattern. For the other kinds a remembered one wins, whichever kind
// left it: after "*.GIF" a text picker also starts at "*.GIF". With nothing remembered, images
// start at "*.BMP" and text at "*.TXT".
QString picker_start_pattern(file_picker_kind kind, const QString& file_pattern)
{
    if (kind == file_picker_kind::xml)
        return QStringLiteral("*.XML");
    if (!file_pattern.isEmpty())
        return file_pattern;
    return kind == file_picker_kind::images ? QStringLiteral("*.BMP") : QStringLiteral("*.TXT");
}

QString join_folder_and_file(const QString& folder, const QString& name)
{
    // The root already ends in a slash: "/" and "a.txt" give "/a.txt", while "/home" and "a.txt"
    // give "/home/a.txt".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString folder_picker_result(const QString& folder)
{
    return QDir::cleanPath(folder);   // "/" stays "/", "/a/b/" becomes "/a/b"
}

// A drive here is the mount point of the volume that holds the path. With a volume mounted at
// /mnt/data, "/mnt/data/x" gives "/mnt/data". A path whose volume can't be determined counts as
// lying on "/".
QString drive_of(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? QDir::cleanPath(storage.rootPath()) : QStringLiteral("/");
}

QStringList available_drives()
{
    QStringList drives{QStringLiteral("/")};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(storage.rootPath());
        // Some mount points are single files rather than folders, and one root can be mounted more
        // than once; neither may give an extra entry.
        if (storage.isValid() && storage.isReady() && QFileInfo(root).isDir() && !drives.contains(root))
            drives << root;
    }
    // Sorting starts at the second entry so that "/" stays first.
    std::sort(drives.begin() + 1, drives.end());
    return drives;
}

namespace {

// The data root is preferred when it is set and exists; otherwise the process's working folder
// serves.
QString start_folder()
{
    const QString root = data_root::path();
    if (!root.isEmpty() && QFileInfo(root).isDir())
        return QDir::cleanPath(root);
    return QDir::cleanPath(QDir::currentPath());
}

QPushButton* picture_button(QWidget* parent, const char* name, QStyle::StandardPixmap which, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(which));
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(72, 34);
    button->setToolTip(tip);
    return button;
}

// Folder items keep their full path under this role, because the visible text is just a name, or
// ".." for the parent.
constexpr int path_role = Qt::UserRole;

} // namespace

// --- shared lists ------------------------------------------------------

picker_base::picker_base(QWidget* parent)
    : activation_dialog(parent)
{
    apply_form_look(this);
    current_login().dialog_answer = 0;
}

// Creates the widgets without laying them out; each derived constructor arranges them in the
// returned frame. It must run before open_folder or choose_drive, which use these lists unchecked.
QWidget* picker_base::build_drive_and_folder_lists()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    drive_list_ = new QComboBox(frame);
    drive_list_->setObjectName(QStringLiteral("Drive1"));
    drive_list_->addItems(available_drives());
    folder_label_ = new QLabel(frame);
    folder_label_->setObjectName(QStringLiteral("folder_path"));
    // Keeps a folder name that contains markup characters from being rendered as rich text.
    folder_label_->setTextFormat(Qt::PlainText);
    folder_label_->setLayoutDirection(Qt::LeftToRight);
    folder_list_ = new QListWidget(frame);
    folder_list_->setObjectName(QStringLiteral("Dir1"));
    folder_list_->setLayoutDirection(Qt::LeftToRight);
    // The activated signal comes from a user's choice, not from setCurrentIndex, so open_folder
    // can adjust the box without calling choose_drive again.
    connect(drive_list_, &QComboBox::activated, this,
            [this](int index) { choose_drive(drive_list_->itemText(index)); });
    // Only a double-click (or Enter) opens a folder; a single click highlights it.
    connect(folder_list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open_folder(item->data(path_role).toString()); });
    return frame;
}

// Cancel is wired here, but OK is returned unconnected so that each picker can attach its own
// ok().
QPushButton* picker_base::add_ok_and_cancel(QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok_button = picture_button(this, "ok", QStyle::SP_DialogOkButton, QStringLiteral("تاييد / قبول"));
    QPushButton* cancel = picture_button(this, "ansaraf", QStyle::SP_DialogCancelButton, QStringLiteral("انصراف / خروج"));
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return ok_button;
}

QString picker_base::current_drive() const
{
    return drive_list_->currentText();
}

void picker_base::open_folder(const QString& folder)
{
    const QDir dir(folder);
    // A missing or unreadable folder changes nothing: the current folder, label and lists stay as
    // they were.
    if (!dir.exists() || !dir.isReadable())
        return;
    folder_ = QDir::cleanPath(dir.absolutePath());
    folder_label_->setText(folder_);
    folder_list_->clear();
    // The root has no parent entry. Elsewhere ".." leads one level up, from "/a/b" to "/a".
    if (folder_ != QLatin1String("/")) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), folder_list_);
        up->setData(path_role, QFileInfo(folder_).path());
        up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    }
    // Hidden folders are left out, since QDir::Hidden isn't requested; refresh_files does ask for
    // hidden files.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        auto* item = new QListWidgetItem(entry.fileName(), folder_list_);
        item->setData(path_role, entry.absoluteFilePath());
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    }
    const QString drive = drive_of(folder_);
    int index = drive_list_->findText(drive);
    // A folder may lie on a volume that was mounted after the list was filled or was skipped by
    // available_drives, so its drive is added on demand.
    if (index < 0) {
        drive_list_->addItem(drive);
        index = drive_list_->count() - 1;
    }
    drive_list_->setCurrentIndex(index);
    // Comes last, so the hook sees the new folder_ and finished lists.
    folder_opened();
}

void picker_base::choose_drive(const QString& drive)
{
    int index = drive_list_->findText(drive);
    if (index >= 0)
        drive_list_->setCurrentIndex(index);
    const QDir root(drive);
    if (!root.exists() || !root.isReadable()) {
        show_notice(QStringLiteral(" درايو قابل دسترس نيست "));
        return;
    }
    // The drive's current folder: the process's own when it lies there.
    const QString current = QDir::cleanPath(QDir::currentPath());
    // With the process in /mnt/data/x on a volume mounted at /mnt/data, choosing /mnt/data opens
    // /mnt/data/x, while choosing "/" opens "/" itself.
    open_folder(drive_of(current) == QDir::cleanPath(drive) ? current : drive);
}

// Includes the ".." entry whenever the open folder isn't the root.
QStringList picker_base::listed_folders() const
{
    QStringList names;
    for (int i = 0; i < folder_list_->count(); ++i)
        names << folder_list_->item(i)->text();
    return names;
}

void picker_base::activation_steps()
{
    // Back to the remembered drive and folder; ones that are gone are
    // skipped without a word.
    const picker_memory& memory = picker_state();
    if (!memory.last_drive.isEmpty() && drive_list_->findText(memory.last_drive) >= 0
        && memory.last_drive != current_drive())
        choose_drive(memory.last_drive);
    // The folder follows the drive because open_folder sets the drive box again from the folder's
    // own volume; a remembered folder therefore wins over the remembered drive.
    if (!memory.last_folder_path.isEmpty() && QFileInfo(memory.last_folder_path).isDir())
        open_folder(memory.last_folder_path);
}

// --- file pickers ------------------------------------------------------

file_picker::file_picker(file_picker_kind kind, QWidget* parent)
    : picker_base(parent), kind_(kind)
{
    switch (kind) {
    case file_picker_kind::images: setObjectName(QStringLiteral("find_file")); break;
    case file_picker_kind::text: setObjectName(QStringLiteral("find_file_txt")); break;
    case file_picker_kind::xml: setObjectName(QStringLiteral("find_file_xml")); break;
    }
    setWindowTitle(QStringLiteral("انتخاب فايل"));

    auto* layout = new QVBoxLayout(this);
    QWidget* frame = build_drive_and_folder_lists();
    file_list_ = new QListWidget(frame);
    file_list_->setObjectName(QStringLiteral("File1"));
    file_list_->setLayoutDirection(Qt::LeftToRight);
    pattern_box_ = new QComboBox(frame);
    pattern_box_->setObjectName(QStringLiteral("Combo1"));
    pattern_box_->setEditable(true);
    // Typed patterns aren't added to the drop-down, which keeps the kind's own choices.
    pattern_box_->setInsertPolicy(QComboBox::NoInsert);

    auto* grid = new QHBoxLayout(frame);
    auto* folders = new QVBoxLayout;
    folders->addWidget(drive_list_);
    folders->addWidget(folder_label_);
    folders->addWidget(folder_list_, 1);
    auto* files = new QVBoxLayout;
    files->addWidget(pattern_box_);
    files->addWidget(file_list_, 1);
    grid->addLayout(folders, 1);
    grid->addLayout(files, 1);
    layout->addWidget(frame, 1);
    connect(add_ok_and_cancel(layout), &QPushButton::clicked, this, &file_picker::ok);

    // Typing or choosing a pattern takes effect at once.
    connect(pattern_box_, &QComboBox::editTextChanged, this, &file_picker::set_pattern);
    connect(file_list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        file_list_->setCurrentItem(item);
        // For images a double-click confirms at once; for text and XML it just selects the file,
        // and OK is still needed.
        if (kind_ == file_picker_kind::images)
            ok();
    });

    // Opening the start folder first gives the picker a valid folder even when nothing is
    // remembered or the remembered place is gone. Both list widgets must exist by now.
    open_folder(start_folder());
    activation_steps();
    resize(twips(8400), twips(5400));
    place_dialog(this, 1.0 / 3.0);
}

void file_picker::set_pattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh_files();
}

void file_picker::refresh_files()
{
    // A folder may be opened before the file list is built, and there is then nothing to fill.
    if (!file_list_)
        return;
    file_list_->clear();
    if (folder_.isEmpty())
        return;
    // Semicolons and white space both separate patterns: "*.JPG; *.GIF" becomes two filters.
    // Matching ignores case, as QDir does by default, so "*.BMP" also finds photo.bmp.
    QStringList filters = pattern_.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (QString& filter : filters)
        if (filter == QLatin1String("*.*"))
            filter = QStringLiteral("*");
    QDir dir(folder_);
    dir.setNameFilters(filters.isEmpty() ? QStringList{QStringLiteral("*")} : filters);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    file_list_->addItems(without_engine_files(folder_, dir.entryList()));
}

QStringList file_picker::listed_files() const
{
    QStringList names;
    for (int i = 0; i < file_list_->count(); ++i)
        names << file_list_->item(i)->text();
    return names;
}

// A name that isn't listed clears the current item, so a following ok() records an empty path.
void file_picker::select_file(const QString& name)
{
    const QList<QListWidgetItem*> found = file_list_->findItems(name, Qt::MatchExactly);
    file_list_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

QStringList file_picker::pattern_choices() const
{
    QStringList choices;
    for (int i = 0; i < pattern_box_->count(); ++i)
        choices << pattern_box_->itemText(i);
    return choices;
}

QString file_picker::pattern_text() const
{
    return pattern_box_->currentText();
}

void file_picker::folder_opened()
{
    refresh_files();
}

void file_picker::activation_steps()
{
    picker_base::activation_steps();
    if (!pattern_box_)
        return;
    // Clearing and refilling an editable box changes its text, and the first choice, such as
    // "*.AWD", would reach set_pattern on the way. Signals stay blocked, and the final pattern is
    // applied once by the direct call below.
    const QSignalBlocker block(pattern_box_);
    pattern_box_->clear();
    pattern_box_->addItems(picker_patterns(kind_));
    const QString start = picker_start_pattern(kind_, picker_state().file_pattern);
    pattern_box_->setEditText(start);
    set_pattern(start);
}

// An item can be current without being selected, and that counts as no choice. OK still confirms
// then, with an empty path, so find_file returns an empty string rather than no value.
void file_picker::ok()
{
    const QListWidgetItem* item = file_list_->currentItem();
    const QString name = item && item->isSelected() ? item->text().trimmed() : QString();
    picker_state().chosen_file_path = name.isEmpty() ? QString() : join_folder_and_file(folder_, name);
    confirmed_ = true;
    accept();
}

// Both accept() and reject() end here in QDialog, so a cancelled file picker also updates the
// memory. The folder picker writes to it in its ok() alone.
void file_picker::done(int result)
{
    // Every way of closing records where the user browsed.
    picker_memory& memory = picker_state();
    memory.last_drive = current_drive();
    memory.last_folder_path = folder_;
    memory.file_pattern = pattern_;
    QDialog::done(result);
}

// --- folder picker -----------------------------------------------------

folder_picker::folder_picker(QWidget* parent)
    : picker_base(parent)
{
    setObjectName(QStringLiteral("find_dir"));
    setWindowTitle(QStringLiteral("انتخاب مسير"));
    auto* layout = new QVBoxLayout(this);
    QWidget* frame = build_drive_and_folder_lists();
    auto* lists = new QVBoxLayout(frame);
    lists->addWidget(drive_list_);
    lists->addWidget(folder_label_);
    lists->addWidget(folder_list_, 1);
    layout->addWidget(frame, 1);
    connect(add_ok_and_cancel(layout), &QPushButton::clicked, this, &folder_picker::ok);

    open_folder(start_folder());
    activation_steps();
    resize(twips(5400), twips(5400));
    place_dialog(this, 1.0 / 3.0);
}

// The answer is the folder that was opened, not one merely highlighted in the list. It shares its
// field with the starting place, so the next picker of either sort opens there.
void folder_picker::ok()
{
    picker_state().last_folder_path = folder_picker_result(folder_);
    accept();
}

std::optional<QString> find_file(file_picker_kind kind, QWidget* parent)
{
    // If the dialog is destroyed while shown, for instance along with its parent, the QPointer
    // becomes null; the result then stays without a value and nothing is deleted twice.
    QPointer<file_picker> picker = new file_picker(kind, parent);
    show_form(picker);
    std::optional<QString> result;
    if (picker) {
        if (picker->confirmed())
            result = picker_state().chosen_file_path;
        delete picker;
    }
    return result;
}

std::optional<QString> find_dir(QWidget* parent)
{
    QPointer<folder_picker> picker = new folder_picker(parent);
    show_form(picker);
    std::optional<QString> result;
    if (picker) {
        // The acceptance check matters because last_folder_path may hold an earlier picker's
        // folder, which a cancelled dialog must not return.
        if (picker->result() == QDialog::Accepted)
            result = picker_state().last_folder_path;
        delete picker;
    }
    return result;
}

} // namespace kavon
