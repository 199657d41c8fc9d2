#pragma once
#include <QString>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/save_outcome.h"
#include "database/store/settings_row.h"
#include "kit/fields/field_decl.h"
#include "kit/session.h"

class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::kit {

class declared_fields;
class settings_page;

// The argument a door of a settings page hands the screen it opens: the
// page's own right.
inline const QString opener_right_arg = QStringLiteral("opener_right");

// A button of a settings page besides save and close: a door to another
// screen or a tool's run.
struct page_action {
    QString button;           // object name
    QString caption;
    QString group;            // the group box it stands in (empty: the button row)
    std::function<void(settings_page& page)> run;
    // A door: the screen the button opens; the button stays shut while no
    // such screen is registered.
    QString form{};
    int tab = 0;              // the page of a group made for buttons only
};

// A settings page or a tool dialog declared once: its fields (option groups
// included) over one settings row, or over no table at all (a tool dialog:
// the fields, one layout, one validation pass). The page reads the row when
// it opens and fills the boxes; `ok` reads the boxes, runs the validation,
// and saves the owned columns through the settings row (one transaction
// with its log row), or hands the values to the tool's `run`.
struct settings_page_decl {
    QString form_name;        // object name, also the opener's
    QString caption;
    std::vector<field_decl> fields;
    // The settings row the fields stand for; none: a tool dialog.
    std::optional<store::settings_decl> row;
    // The one validation pass, on the values read from the boxes (may
    // adjust them, as a page's rule on leaving a box would): a refusal
    // with the box to focus stops the save; nullopt lets it go on.
    std::function<std::optional<store::save_outcome>(settings_page& page, field_row& values)> check;
    // A tool dialog's work with the checked values (a page with a row
    // saves instead); a refusal is shown and keeps the dialog open.
    std::function<store::save_outcome(settings_page& page, const field_row& values)> run;
    std::vector<page_action> actions;
    // The captions of the pages when the fields stand on several (a
    // field's `tab` is its page); empty: one page.
    QStringList tabs;
    // The right a save needs, checked where the save runs; the save button
    // is shut without it (empty: open).
    QString right;
    QString ok_caption = QStringLiteral("ذخيره");
    QString cancel_caption = QStringLiteral("انصراف");
    QString ok_button = QStringLiteral("ok");
    QString cancel_button = QStringLiteral("anseraf");
    // The notice after a save or a run (empty: none).
    QString done_notice = QStringLiteral(" ذخيره شد ");
    bool close_when_done = false;
    // The page stands inside a dialog (settings_dialog): done and cancel
    // are the dialog's accept and reject.
    bool in_dialog = false;
    // A standing note above the fields: its label's object name and text
    // (empty: none).
    QString note_name{};
    QString note{};
    // Esc closes the dialog holding the page; false: a dialog with no key
    // handling of its own stays open.
    bool escape_closes = true;
    // The dialog holding the page opens centred across the screen, this
    // share of the height it leaves free above it (0: at the top); none:
    // where a dialog opens, over its owner.
    std::optional<double> dialog_top_share{};
};

class settings_page : public QWidget {
    Q_OBJECT
public:
    settings_page(settings_page_decl decl, login_state& state, screen_access access = {}, QWidget* parent = nullptr);
    ~settings_page() override;

    declared_fields* fields() const { return fields_.get(); }
    QWidget* box(const QString& name) const;
    template <typename T>
    T* box_as(const QString& name) const { return qobject_cast<T*>(box(name)); }
    QPushButton* button(const QString& name) const;
    login_state& state() const { return state_; }
    const settings_page_decl& decl() const { return decl_; }

    // Reads the row (made with its defaults when missing) into the boxes.
    void load();
    // `ok`: the boxes' values, the validation, then the save or the run.
    // True when done; a refusal is shown and focuses its box.
    bool save();
    // The session may save (the declared right).
    bool may_save() const;
    // The values as loaded (the stored row; empty for a tool dialog).
    const field_row& loaded() const { return loaded_; }

signals:
    // A save or run went through (a page inside a dialog closes it).
    void done();
    void cancelled();

private:
    void refuse(const store::save_outcome& outcome);

    settings_page_decl decl_;
    login_state& state_;
    screen_access access_;
    std::unique_ptr<declared_fields> fields_;
    field_row loaded_;
};

// A tool dialog: a settings page in a modal dialog that the cancel button
// rejects and a done save or run accepts when the page closes when done.
class settings_dialog : public QDialog {
    Q_OBJECT
public:
    settings_dialog(settings_page_decl decl, login_state& state, screen_access access = {}, QWidget* parent = nullptr);

    settings_page* page() const { return page_; }

private:
    settings_page* page_ = nullptr;
};

} // namespace kavon::kit
