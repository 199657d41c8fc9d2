#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;

namespace kavon {

struct login_state;
class key_panels;
class main_toolbar;
class menu_state;
class mdi_background;
class screen_openers;
class rights_result;
struct menu_markers;

// The program's one multiple-document window: the menu bar built from the
// menu table, the toolbar strip, the document area with its background.
// Its close box does nothing; the program ends through the Exit item only.
class main_kavon : public QMainWindow {
    Q_OBJECT
public:
    explicit main_kavon(login_state& state, QWidget* parent = nullptr);
    ~main_kavon() override;

    QMdiArea* mdi_area() const { return area_; }
    // The status bar's Caps, Num and Insert panels.
    key_panels* keys() const { return keys_; }
    // The status tip of a menu item whose screen is not built yet.
    static QString not_built_tip();
    main_toolbar* toolbar() const { return toolbar_; }
    const menu_state& menus() const { return *state_; }

    // The menu item, submenu title, module menu or command of that name
    // (compared without case); nullptr when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Start-up: the marker files' rules (Visible only).
    void apply_markers(const menu_markers& markers);
    // Login and every company or year change: the user's rights on menus and
    // toolbar. Flags and has_right() live with the session's rights.
    void apply_rights(const rights_result& rights);
    // The hidden service mode of the information screen.
    void enter_service_mode();
    // Re-reads which screens exist; call after registering screens.
    void refresh_menus();

    // " " + company + " - " + user, as every activation sets it.
    void set_caption(const QString& company_name, const QString& user_name);
    void set_active_year(const QString& year);
    void set_rec_count(const QString& text);
    void set_rec_no(const QString& text);
    void layout_toolbar_for_zoom(int zoom_percent);

    // Sets up the user's background once per run; later calls do nothing.
    void set_up_background();
    mdi_background* background() const { return background_.get(); }

    // Lets the window close (the Exit sequence, after its own confirmation
    // and log row) and closes it.
    void end_program();

signals:
    // The Exit item was chosen. With nothing connected the program quits.
    void exit_requested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // A disabled menu item gets no hover of its own: its status tip is shown
    // from here while the pointer is over it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A modal screen runs: the menus and the screens behind it are held.
    void hold_for_modal_screen(bool held);
    void build_menus();
    void sync_menus();
    void choose(const QString& item_name);

    login_state& login_;
    QMdiArea* area_ = nullptr;
    screen_openers* openers_ = nullptr;
    main_toolbar* toolbar_ = nullptr;
    key_panels* keys_ = nullptr;
    QAction* tip_shown_for_ = nullptr;
    std::unique_ptr<menu_state> state_;
    QHash<QString, QAction*> actions_;   // lower-case name
    QHash<QString, QMenu*> menus_;
    std::unique_ptr<mdi_background> background_;
    bool background_done_ = false;
    bool may_close_ = false;
    struct held_screen {
        QPointer<QMdiSubWindow> sub;
        QPointer<QWidget> focus;
    };
    QList<held_screen> held_screens_;
};

} // namespace kavon
