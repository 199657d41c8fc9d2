#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace kavon {
class connection;
struct server_entry;
}

namespace kavon::help {

// One help topic: the form name it belongs to ("main" for the general
// help), its title, its text, its order within its group and its group.
struct help_topic {
    QString name;
    QString caption;
    QString attach;
    int radif = 0;
    int no = 0;
    bool operator==(const help_topic&) const = default;
};

extern const QString not_installed;   // " راهنماي سيستم نصب نشده است "

// The group a topic is filed under, from its form name (in upper case) and
// its title; a title ending in "امكانات" or "توليد" wins over the name.
int help_group(const QString& name, const QString& caption);

// The help database of a server: `help_account` beside the year databases
// (on `local` the file "help_account.sqlite" in the data root). Null when it
// is not installed.
std::unique_ptr<connection> open_help_database(const server_entry& server, int timeout_seconds = 0);

// Whether the help form edits ("help_system.txt" in the data root).
bool help_edit_mode();

// The topics of the help database; every value is bound.
class help_store {
public:
    explicit help_store(connection& conn);
    std::optional<help_topic> topic(const QString& name) const;
    // Titles and names in help order (group, then order within it).
    std::vector<help_topic> topics() const;
    // Replaces the topic of that name in one transaction; the group is
    // derived from the name and title. Throws db_error and leaves the old
    // row when the topic cannot be stored.
    void save(const help_topic& topic);
    // The topics to print: the one shown, or those of the ticked groups in
    // help order (none ticked: none).
    std::vector<help_topic> print_rows(bool only_shown, const QString& shown_name, const QList<int>& groups) const;

private:
    connection& conn_;
};

// The help form: the topic asked for, every other topic from the list, the
// printout; with the marker file it edits the texts.
class help_form : public QDialog {
    Q_OBJECT
public:
    help_form(std::shared_ptr<connection> help_db, const QString& caption, const QString& name, QWidget* parent = nullptr);
    void show_topic(const QString& name);
    bool save_topic();
    QLineEdit* caption_box() const { return caption1_; }
    QPlainTextEdit* text_box() const { return attach_; }
    QComboBox* list() const { return help_list_; }
    QString shown_name() const;

private:
    void fill(const std::optional<help_topic>& t, const QString& fallback_name, const QString& fallback_caption);
    std::shared_ptr<connection> db_;
    QString asked_caption_;
    QLineEdit* caption1_ = nullptr;
    QPlainTextEdit* attach_ = nullptr;
    QComboBox* help_list_ = nullptr;
    QLineEdit* name1_ = nullptr;
    QLineEdit* radif_ = nullptr;
    QPushButton* printer_ = nullptr;
};

// The print selection: the sixteen group boxes and "only the shown topic".
class help_print_dialog : public QDialog {
    Q_OBJECT
public:
    help_print_dialog(std::shared_ptr<connection> help_db, QString shown_name, QWidget* parent = nullptr);
    QList<int> ticked_groups() const;
    QCheckBox* box(const QString& name) const;
    // The rows of the current choice, shown as the help report.
    QWidget* print();

private:
    std::shared_ptr<connection> db_;
    QString shown_;
    QCheckBox* one_select_ = nullptr;
    std::vector<std::pair<QCheckBox*, int>> groups_;
};

// The help report of some topics: title above text, page number below.
QWidget* show_help_report(const std::vector<help_topic>& rows);

// The release-notes sheet of the toolbar.
class help_release_notes : public QWidget {
    Q_OBJECT
public:
    explicit help_release_notes(QWidget* parent = nullptr);
};

void register_help_forms();

} // namespace kavon::help
