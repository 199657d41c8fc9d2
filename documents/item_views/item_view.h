#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include <optional>

#include "documents/cartable/captured_item.h"
#include "documents/referral/referral_service.h"
#include "kit/fields/field_decl.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kavon {
class connection;
struct login_state;
} // namespace kavon

namespace kavon::kit {
class declared_fields;
class page_set_panel;
class file_grid;
} // namespace kavon::kit

namespace kavon::documents {

class item_view;
class referral_lines_grid;
class answer_media;

// One history grid of a view: the stored lines of one line table.
struct item_history {
    QString line_table;        // "arja" or "copy" of the kind
    QString sent_caption;      // caption of the sent column: "تاريخ ارجاع" / "تاريخ ارسال"
    bool dates_only = false;   // sent and answer dates rather than date and time
    QString withheld;          // the notice standing in for the grid when the post may not see it
    QString layout_file;       // the grid's layout file
    QString caption{};         // the tab's caption; empty: "سوابق ارجاع"
    QString note_caption = QStringLiteral("يادداشت پاسخ");   // caption of the note column
};

// A link of a view: a button that opens another document by its key, the
// value of `key_column` in the shown row, through the opener under the
// screen `form` shows that document's kind in. Disabled while the row holds
// no key (blank or 0).
struct item_link {
    QString button;            // object name of the button
    QString caption;
    QString form;              // the screen of the linked document's kind
    QString key_column;
};

// What one item view is: everything that sets the views of the cartable's
// kinds apart, declared once per view. The base does the common opening,
// paging, files, history, quick answers, voice and note and the answer.
struct item_view_decl {
    QString form;              // registered name, e.g. "kavon_auto_sanad_nameh_in"
    QString caption;           // window caption
    QString kind;              // document kind in the registry
    QString line_table;        // the line table that brought the item ("arja" / "copy"); empty: no
                               // lines and no seen row (the pay slip)
    QString right_column;      // flag of the post (kavon_adari) that shows the history; empty: always shown
    std::vector<item_history> histories;
    // Re-referral: the grid of new lines with the kind's recipients; the
    // post kind text a recipient must take ("" with `rerefer`: every
    // active post).
    bool rerefer = false;
    QString receivable;
    QString rerefer_layout;       // layout file of the re-referral grid
    bool rerefer_layout_read = true;   // false: the file is written when missing, never read
    bool pages = true;            // scanned pages of the document
    bool files = true;            // attached files of the document (data_public under the kind's code)
    QString files_caption = QStringLiteral("فايلهاي ضميمه");   // the files' tab
    bool has_roat = true;         // the two quick answers; false: one box (pay slip)
    QString bayan_caption = QStringLiteral("بيان شد");
    bool own_media = true;        // "پخش صدا" / "نمايش يادداشت" of the document's own voice and note
    bool records = true;          // "ذخيره صوت" / "ثبت يادداشت": a voice and a note with the answer
    bool activation_look = true;  // the pale green ground and black re-referral lines on activation;
                                  // false: activation changes nothing (pay slip)

    // The document's own fields, read only, on the view's first tab: two to
    // a row under their captions, the check boxes below them (kit::shown_field,
    // kit::shown_check; a computed text, a format ...).
    std::vector<kit::field_decl> fields;
    // Line grids of the document below the fields (kit::lines_field), each
    // filled from the list of lines the row holds under its column.
    std::vector<kit::field_decl> lines;
    // Buttons below the lines that open other documents by a key of the row.
    std::vector<item_link> links;
    // The row the fields, lines and links show, read once the item is known
    // (after the seen row); nullopt: the document is gone and they stay
    // empty. None: the kind's document row under the item's number, its
    // columns the fields' and the links'.
    std::function<std::optional<kit::field_row>(item_view& view)> row;
    // Widgets of the view's own below the fields on the first tab (a panel
    // of files, a button of the body); none: nothing more.
    std::function<void(item_view& view, QVBoxLayout* area)> parts;
    // Runs once the fields are filled, before the history (the parts' own loading).
    std::function<void(item_view& view)> load;
    // A refusal of the view's own, asked after the common ones and before
    // the answer is sent; empty: none.
    std::function<QString(item_view& view)> refuse;
    bool refuse_before_lines = false;   // true: asked after the void check, before the lines' recipients
    // Adds the view's own parts to the answer (files, per-file answers,
    // checks under the lock).
    std::function<void(item_view& view, answer_request& request)> prepare;
    // Replaces the common answer (the pay slip's confirmation); true when it
    // was stored and the view closes.
    std::function<bool(item_view& view)> answer_instead;
};

// The modal view of one referred item over the cartable, opened with the
// captured item. Opening writes the seen row, locks the answer on the
// answered and sent lists, shows the first page, the files and the history;
// "ذخيره و خروج" answers through the referral service in one transaction
// and closes; closing without an answer discards the pending voice and note.
class item_view : public QDialog {
    Q_OBJECT
public:
    item_view(const item_view_decl& decl, login_state& state, const captured_item& item, QWidget* parent = nullptr);
    // For tests: a connection and actor of their own.
    item_view(const item_view_decl& decl, connection& conn, referral_actor actor, const captured_item& item,
              QWidget* parent = nullptr);
    ~item_view() override;

    const item_view_decl& decl() const { return decl_; }
    const document_kind& kind() const;
    const captured_item& item() const { return item_; }
    connection& conn() const { return *conn_; }
    const referral_actor& actor() const { return actor_; }

    // Closing discards the pending voice and note.
    void reject() override;

    // "ذخيره و خروج": asks, refuses or answers; true when the answer was stored (the view then closes).
    bool store_answer();

    QPlainTextEdit* answer_box() const { return answer_; }
    QCheckBox* bayan_box() const { return bayan_; }
    QCheckBox* roat_box() const { return roat_; }
    QPushButton* update_button() const { return update_; }
    QPushButton* record_button() const { return record_; }
    kit::page_set_panel* pages() const { return pages_; }
    kit::file_grid* files() const { return files_; }
    referral_lines_grid* rerefer_grid() const { return rerefer_; }
    // The history grids in declaration order (null where withheld is shown instead).
    QWidget* history(int index) const;
    bool history_shown(int index) const;
    answer_media& media() const { return *media_; }
    QTabWidget* tabs() const { return tabs_; }

    // The declared fields: a read-only box named `name` (null when not declared).
    QLineEdit* field(const QString& name) const;
    // A read-only check box of the document (void, archived), named `name`.
    QCheckBox* check(const QString& name) const;
    // A declared line grid, by its box name.
    QWidget* lines(const QString& name) const;
    // A declared link's button, by its object name.
    QPushButton* link(const QString& name) const;
    // Opens the document a link names, by the key the row holds; false when
    // the row holds none or no screen opens.
    bool open_link(const QString& name);
    // The row shown (empty before it is read or when the document is gone).
    const kit::field_row& shown_row() const { return row_; }

    // The notice standing in for history grid `index` ("Text2", ...), null
    // where the grid is shown.
    QWidget* withheld_notice(int index) const;
    QPushButton* note_button() const { return signature_; }      // "ثبت يادداشت"
    QPushButton* play_button() const { return play_; }           // "پخش صدا" (own voice)
    QPushButton* note_view_button() const { return note_view_; } // "نمايش يادداشت" (own note)
    // The document's own voice and note (`no` 1, `radif` 0), as bytes.
    QByteArray own_voice() const;
    QByteArray own_note() const;
    void play_own_voice();
    void show_own_note();

    // Grid layouts from `folder`: a grid whose file is there takes its
    // columns from it; one whose file is missing writes it.
    void apply_layouts(const QString& folder);

    // Texts of the view.
    static const QString answer_question;   // "آيا شما مطمئن هستيد ؟ "
    static const QString no_own_voice;
    static const QString no_own_note;

protected:
    void keyPressEvent(QKeyEvent* event) override;   // Esc does not close an item view
    bool event(QEvent* event) override;              // the activation colour

private:
    void build();
    void build_fields(QVBoxLayout* area);
    void fill_fields();
    void open_item();
    void quick_answer(QCheckBox* box, bool ticked);
    QString line_refusal() const;

    item_view_decl decl_;
    connection* conn_ = nullptr;
    referral_actor actor_;
    captured_item item_;
    std::unique_ptr<answer_media> media_;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* answer_ = nullptr;
    QCheckBox* bayan_ = nullptr;
    QCheckBox* roat_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* record_ = nullptr;
    kit::page_set_panel* pages_ = nullptr;
    kit::file_grid* files_ = nullptr;
    referral_lines_grid* rerefer_ = nullptr;
    std::vector<QWidget*> histories_;
    std::vector<bool> history_shown_;
    kit::declared_fields* fields_ = nullptr;
    std::vector<std::pair<QString, QPushButton*>> links_;
    kit::field_row row_;
    std::vector<QWidget*> withheld_;
    QPushButton* signature_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* note_view_ = nullptr;
};

// The declared views, by form name. Each owner of a kind adds its views
// (the automation from its forms' registration); a view added is also
// registered with the opener under its form name, opened modal with the
// captured item on the current login. Adding a form name again replaces
// its declaration.
void add_item_views(std::vector<item_view_decl> decls);
// The view declared under `form`, or null.
const item_view_decl* item_view_decl_of(const QString& form);
// The form names of every declared view, in the order first declared.
QStringList item_view_forms();

} // namespace kavon::documents
