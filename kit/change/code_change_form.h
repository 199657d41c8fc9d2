#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "database/work_progress.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::kit {

class table_combo;

// One record the change may pick: its code, the name the list shows, and
// what the register says of it besides (a person's kind, its names).
struct code_change_entry {
    QString code;
    QString name;
    QVariant data{};
};

// What a change came to: done, or refused with its text (empty: stopped at
// a question, nothing to show) and the box the focus goes to (by name).
struct code_change_outcome {
    bool done = false;
    QString message;
    QString focus;
};

// The boxes as the person left them when the change was asked for.
struct code_change_request {
    QString old_code;     // empty: no record chosen
    QString chosen_name;  // the list's name of the chosen record
    QVariant data;        // the chosen entry's data
    QString new_code;
    QString new_name;
    QString new_family;   // empty while the family box is hidden
    bool with_final = false;
};

// A register's code and name change, declared: one modal screen that gives
// a record a new code in every place that keeps it, or a new name. The
// change itself runs as long work (progress, stop, nothing half-done) on a
// connection of its own. The screen stays open after a change.
struct code_change_declaration {
    QString form_name;
    QString caption;
    QString code_mode_name, code_mode_text;
    QString name_mode_name, name_mode_text;
    QString list_name, list_caption;
    // The headings of the list's two columns, the code's and the name's
    // (empty: the names alone); the closed list shows the name.
    QStringList list_headings{};
    QString old_code_name;
    QString new_code_name;
    // The box "with final documents" (empty: the screen has none).
    QString with_final_text{};
    int list_width = 220;
    int name_width = 30;
    // The register's records matching `text` (all of them when `exact` is
    // false and the text empty), read when the list opens and after a change.
    std::function<std::vector<code_change_entry>(connection&, login_state&, const QString& text, bool exact)> entries;
    // The new code's box as it reads when the focus leaves it, `width` the
    // box's limit (empty: as typed).
    std::function<QString(const QString& typed, int width)> normalise_code{};
    // The longest new code, read when the screen opens (no record chosen)
    // and when one is chosen (0: no limit).
    std::function<int(connection&, login_state&, const code_change_entry* chosen)> code_width{};
    // A family box beside the name: shown for the records `has_family`
    // says; the name and family boxes start empty for each record chosen.
    QString family_caption{};
    std::function<bool(const code_change_entry&)> has_family{};
    std::function<int(const code_change_entry&)> chosen_name_width{};
    // The right a change needs where it runs (empty: none beyond opening).
    QString right_form{};
    // The change: its checks in their order, then `go_on` (null: go on),
    // then the write on `conn`, its rewrite a step of `progress`.
    std::function<code_change_outcome(connection&, login_state&, const code_change_request&, bool code_mode,
                                      const std::function<bool()>& go_on, work_progress& progress)>
        change;
    // What is asked once the checks pass (final documents, the question);
    // false ends the change with nothing written.
    std::function<bool(QWidget* owner, connection&, login_state&, const code_change_request&)> confirm;
    QString done_text;
};

class code_change_form : public QDialog {
    Q_OBJECT
public:
    code_change_form(const code_change_declaration& declaration, login_state& state, QWidget* parent = nullptr);

    QCheckBox* with_final() const { return with_final_; }
    QCheckBox* code_mode() const { return code_mode_; }
    QCheckBox* name_mode() const { return name_mode_; }
    QComboBox* old_list() const;
    QLineEdit* old_code() const { return old_code_; }
    QLineEdit* new_code() const { return new_code_; }
    QLineEdit* new_name() const { return new_name_; }
    QLineEdit* new_family() const { return new_family_; }

    // Picks the record `code` in the list, as choosing it does; false when
    // the list has no such record.
    bool choose(const QString& code);
    // "Command1": the checks, the question, then the change. True when the
    // change was made.
    bool run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void fill_with(const QString& text, bool exact);
    void chose(int index);
    void follow(const QString& code);
    QWidget* box_named(const QString& name) const;

    const code_change_declaration& decl_;
    login_state& state_;
    std::vector<code_change_entry> entries_;
    std::optional<code_change_entry> chosen_;
    int width_ = 0;
    QCheckBox* with_final_ = nullptr;
    QCheckBox* code_mode_ = nullptr;
    QCheckBox* name_mode_ = nullptr;
    table_combo* list_ = nullptr;
    QLineEdit* old_code_ = nullptr;
    QLineEdit* new_code_ = nullptr;
    QLineEdit* new_name_ = nullptr;
    QLineEdit* new_family_ = nullptr;
    QLabel* family_label_ = nullptr;
};

} // namespace kavon::kit
