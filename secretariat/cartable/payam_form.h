#pragma once
#include <QWidget>

#include "documents/cartable/captured_item.h"
#include "documents/cartable/cartable_lists.h"

class QIdentityProxyModel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kavon {
struct login_state;
namespace store {
class query_model;
}
namespace kit {
class data_grid;
class search_panel;
}
}

namespace kavon::documents {
class cartable_list_model;
struct cartable_opening;
} // namespace kavon::documents

namespace kavon::secretariat {

// The personal cartable `payam`: the user's received items, his answered
// and sent items on demand, the items of the post he stands in for, and the
// pages of his requests, phone book, notebook, personal files and settings.
// Lists are read when it opens and again only on the user's asking.
class payam_form : public QWidget {
    Q_OBJECT
public:
    explicit payam_form(login_state& state, QWidget* parent = nullptr);

    // Texts of the screen.
    static QString caption_of(const QString& user);
    static QStringList tab_names();

    QTabWidget* tabs() const { return tabs_; }
    kit::data_grid* grid(documents::cartable_list list) const;
    documents::cartable_list_model* received_model() const { return received_; }
    documents::cartable_list_model* substitute_model() const { return substitute_; }
    store::query_model* history_model(bool sent) const { return sent ? sent_ : answered_; }
    kit::search_panel* history_panel(bool sent) const { return sent ? sent_panel_ : answered_panel_; }
    QPlainTextEdit* notice_board() const { return tablo_; }
    // The post the user stands in for ("" when none).
    const QString& substitute_post() const { return post_; }

    // Fills the received list again (a double click on the tab strip with
    // tab 0 in front).
    void refresh_received();
    // Looks the post stood in for up again and, when there is one, fills the
    // substitute list with its items (tab 3 in front).
    void refresh_substitute();
    // The double click on the tab strip: refreshes tab 0 or tab 3.
    void refresh_front_tab();
    // The answered (`sent` false) or sent list by its filter.
    void fill_history(bool sent);
    // Opens the current row of a list: the row button of the received and
    // the substitute lists, "سند" of the answered and the sent lists.
    void open_current(documents::cartable_list list);
    // Withdraws the current item of the sent list.
    void withdraw_current();
    // The current row of a list as a view takes it (tab -1 when none).
    documents::captured_item current_item(documents::cartable_list list) const;

private:
    QWidget* build_history_tab(bool sent, const QStringList& posts);
    void build_item_tab(documents::cartable_list list);
    void fill_list(documents::cartable_list list);
    void carry_out(documents::cartable_list list, const documents::cartable_opening& opening);
    void say_in_status(const QString& text);
    void tab_chosen(int index);

    login_state& state_;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* tablo_ = nullptr;
    kit::data_grid* received_grid_ = nullptr;
    kit::data_grid* substitute_grid_ = nullptr;
    kit::data_grid* answered_grid_ = nullptr;
    kit::data_grid* sent_grid_ = nullptr;
    documents::cartable_list_model* received_ = nullptr;
    documents::cartable_list_model* substitute_ = nullptr;
    store::query_model* answered_ = nullptr;
    store::query_model* sent_ = nullptr;
    kit::search_panel* answered_panel_ = nullptr;
    kit::search_panel* sent_panel_ = nullptr;
    QWidget* notebook_ = nullptr;   // the notebook's page (tab 6)
    QString post_;
};

} // namespace kavon::secretariat
