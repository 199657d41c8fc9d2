#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "services/data/help_store.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace kavon {
class connection;
}

namespace kavon::help {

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
