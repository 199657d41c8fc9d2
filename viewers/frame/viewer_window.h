#pragma once
// The window of a viewer: the viewer's own part (header, lines, totals) on
// its first tab over the tabs of the change history, the referral history
// and the answer; the pages on a tab of their own, read when it first
// shows. Thin: what it decides is the frame's rules'.
#include <QWidget>
#include <memory>
#include <optional>

#include "documents/cartable/captured_item.h"
#include "kit/opener.h"
#include "viewers/frame/viewer_rules.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace kavon {
struct login_state;
}

namespace kavon::kit {
class page_set_panel;
class shown_view;
}

namespace kavon::documents {
class referral_lines_grid;
}

namespace kavon::viewers {

class viewer_window : public QWidget, public keyed_screen {
    Q_OBJECT
public:
    // On the session: its connection, user, rights and layout folder.
    viewer_window(const viewer_descriptor& decl, login_state& state, const std::optional<documents::captured_item>& item,
                  qint64 key, QWidget* parent = nullptr);
    // For tests: a connection, actor and right of their own.
    viewer_window(const viewer_descriptor& decl, connection& conn, documents::referral_actor actor,
                  bool may_view_documents, const std::optional<documents::captured_item>& item, qint64 key,
                  const QString& layout_folder = {}, QWidget* parent = nullptr);
    ~viewer_window() override;

    viewer_rules& rules() { return *rules_; }
    const viewer_document& document() const { return rules_->document(); }
    // The viewer's own part (none: the viewer declares none).
    viewer_part* part() const { return part_; }

    // "ذخيره و خروج": asks, refuses or answers; true when the answer was stored (the viewer then closes).
    bool store_answer();
    // Follows a link from the shown document; true when its target opened.
    bool follow_link(const QString& button);
    // Follows a link the viewer keeps itself (a button of a grid row) from `row`.
    bool follow(const viewer_link& link, const kit::field_row& row);

    // An open viewer asked for another document shows it, unless its answer
    // box holds text.
    bool show_opened_key(const QVariant& key) override;
    bool show_opened(const QVariantMap& args) override;

    QTabWidget* tabs() const { return tabs_; }          // "ورود اطلاعات", "تصوير "
    QTabWidget* inner_tabs() const { return inner_; }   // the viewer's own tabs, then history, referrals, answer
    QPlainTextEdit* answer_box() const { return answer_; }
    QCheckBox* ok_box() const { return ok_; }
    QCheckBox* not_ok_box() const { return not_ok_; }
    QPushButton* save_button() const { return save_; }
    kit::page_set_panel* pages() const { return decl_.pictures ? page_tabs_.front().panel : nullptr; }
    // The further page tabs' panels, in the descriptor's order.
    kit::page_set_panel* page_tab(int index) const;
    QTableWidget* history() const { return history_; }
    documents::referral_lines_grid* referrals() const { return referrals_; }
    QPushButton* link_button(const QString& name) const;
    // A flag's box (the viewer places it; unplaced boxes go below its part).
    QCheckBox* flag_box(const QString& name) const;
    // The window was activated or shown once: the flags correct from then on.
    bool activated() const { return activated_; }

    // The viewer's lines grid, whose columns follow the first layout file.
    void set_lines_grid(QTableView* grid) { set_layout_grid(0, grid); }
    // The grid whose columns follow the declaration's layout file `file`.
    void set_layout_grid(int file, QTableView* grid);
    // The lines as the viewer shows them, which a request approver's answer
    // writes (none: the document's as read).
    void set_shown_lines(const std::vector<kit::field_row>* lines) { shown_lines_ = lines; }
    // The line a link reads besides the header (-1: the header alone).
    void set_current_line(int line) { current_line_ = line; }
    int current_line() const { return current_line_; }
    // The message the last opening said (the missing document).
    const QString& open_message() const { return open_message_; }

    static const QString entry_tab;    // "ورود اطلاعات"
    static const QString pages_tab;    // "تصوير "

protected:
    bool event(QEvent* event) override;

private:
    void build();
    void load(const std::optional<documents::captured_item>& item, qint64 key);
    void fill_histories();
    void choose(QCheckBox* box, bool ticked);
    void correct_flag(const viewer_flag& flag, QCheckBox* box);

    viewer_descriptor decl_;
    connection* conn_ = nullptr;
    std::unique_ptr<viewer_rules> rules_;
    QString layout_folder_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QVBoxLayout* own_ = nullptr;
    viewer_part* part_ = nullptr;
    QPlainTextEdit* answer_ = nullptr;
    QCheckBox* ok_ = nullptr;
    QCheckBox* not_ok_ = nullptr;
    QPushButton* save_ = nullptr;
    // The tabs of pages, the pictures tab first when there is one.
    struct more_pages {
        kit::page_set_panel* panel = nullptr;
        int tab = -1;
        qint64 loaded = -1;   // the serial whose pages were read last
        QString code;         // their page kind; empty: the kind's pictures
    };
    std::vector<more_pages> page_tabs_;
    kit::shown_view* frame_ = nullptr;   // the history and the answer, declared
    QTableWidget* history_ = nullptr;
    QWidget* referrals_page_ = nullptr;
    documents::referral_lines_grid* referrals_ = nullptr;
    kit::shown_view* loose_ = nullptr;   // the links and flags, declared
    bool activated_ = false;
    std::vector<QTableView*> layout_grids_;   // by layout file
    int current_line_ = -1;
    const std::vector<kit::field_row>* shown_lines_ = nullptr;
    QString open_message_;
    bool layouts_applied_ = false;
};

// Registers a viewer with the opener under its form name: a child window
// on the current login, opened at args["key"] for the captured item
// args["item"] (none: a link or the menu opened it). Adding a form again
// replaces its declaration.
void add_viewer(viewer_descriptor decl);
const viewer_descriptor* viewer_of(const QString& form);

} // namespace kavon::viewers
