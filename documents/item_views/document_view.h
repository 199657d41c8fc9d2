#pragma once
// The window of a read-only view of a referred document: the view's own
// part (header, lines, totals) on its first tab over the tabs of the change
// history, the referral history and the answer; the pages on a tab of
// their own, read when it first shows. Thin: what it decides is its
// rules' (document_view_rules.h). A family of views derives from it to
// give its own part, its own rules and what it does once a document shows.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "documents/cartable/captured_item.h"
#include "documents/item_views/document_view_rules.h"
#include "kit/opener.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace kavon::kit {
class page_set_panel;
class shown_view;
}

namespace kavon::documents {

class referral_lines_grid;

class document_view : public QWidget, public keyed_screen {
    Q_OBJECT
public:
    ~document_view() override;

    document_view_rules& rules() { return *rules_; }
    const shown_document& document() const { return rules_->document(); }

    // "ذخيره و خروج": asks, refuses or answers; true when the answer was stored (the view then closes).
    bool store_answer();
    // Follows a link from the shown document; true when its target opened.
    bool follow_link(const QString& button);
    // Follows a link the view keeps itself (a button of a grid row) from `row`.
    bool follow(const view_link& link, const kit::field_row& row);

    // An open view asked for another document shows it, unless its answer
    // box holds text.
    bool show_opened_key(const QVariant& key) override;
    bool show_opened(const QVariantMap& args) override;

    QTabWidget* tabs() const { return tabs_; }          // "ورود اطلاعات", "تصوير "
    QTabWidget* inner_tabs() const { return inner_; }   // the view's own tabs, then history, referrals, answer
    QPlainTextEdit* answer_box() const { return answer_; }
    QCheckBox* ok_box() const { return ok_; }
    QCheckBox* not_ok_box() const { return not_ok_; }
    QPushButton* save_button() const { return save_; }
    kit::page_set_panel* pages() const { return decl_.pictures ? page_tabs_.front().panel : nullptr; }
    // The further page tabs' panels, in the declaration's order.
    kit::page_set_panel* page_tab(int index) const;
    QTableWidget* history() const { return history_; }
    referral_lines_grid* referrals() const { return referrals_; }
    QPushButton* link_button(const QString& name) const;
    // A flag's box (the view places it; unplaced boxes go below its part).
    QCheckBox* flag_box(const QString& name) const;
    // The window was activated or shown once: the flags correct from then on.
    bool activated() const { return activated_; }

    // The view's lines grid, whose columns follow the first layout file.
    void set_lines_grid(QTableView* grid) { set_layout_grid(0, grid); }
    // The grid whose columns follow the declaration's layout file `file`.
    void set_layout_grid(int file, QTableView* grid);
    // The lines as the view shows them, which a request approver's answer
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
    // Makes the rules of `decl` (a family's own rules class; none: the
    // common rules).
    using rules_maker = std::function<std::unique_ptr<document_view_rules>(
        const document_view_decl& decl, connection& conn, referral_actor actor, bool may_view_documents)>;
    // The window is built and the document read by `start`, once the
    // derived view is made: its part and hooks are asked for then.
    document_view(const document_view_decl& decl, connection& conn, referral_actor actor, bool may_view_documents,
                  const QString& layout_folder, QWidget* parent, const rules_maker& make_rules = {});
    void start(const std::optional<captured_item>& item, qint64 key);

    // The view's own part on the first tab (none: nothing), with its share
    // of the tab's room.
    virtual QWidget* own_part() { return nullptr; }
    virtual int own_part_share() const { return 3; }
    // What the view does once its document is read, before the histories.
    virtual void document_shown() {}
    // What the view restyles on every activation of its window.
    virtual void activated_again() {}
    // The lines as the view shows them, which the approval writes; false:
    // none of its own (the rows set by set_shown_lines, else the document's).
    virtual bool lines_shown(std::vector<kit::field_row>& lines) { return (void)lines, false; }

    bool event(QEvent* event) override;

private:
    void build();
    void load(const std::optional<captured_item>& item, qint64 key);
    void fill_histories();
    void choose(QCheckBox* box, bool ticked);
    void correct_flag(const view_flag& flag, QCheckBox* box);

    document_view_decl decl_;
    connection* conn_ = nullptr;
    std::unique_ptr<document_view_rules> rules_;
    QString layout_folder_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QVBoxLayout* own_ = nullptr;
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
    referral_lines_grid* referrals_ = nullptr;
    kit::shown_view* loose_ = nullptr;   // the links and flags, declared
    bool activated_ = false;
    std::vector<QTableView*> layout_grids_;   // by layout file
    int current_line_ = -1;
    const std::vector<kit::field_row>* shown_lines_ = nullptr;
    QString open_message_;
    bool layouts_applied_ = false;
};

} // namespace kavon::documents
