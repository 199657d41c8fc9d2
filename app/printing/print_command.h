#pragma once
#include <QString>
#include <QStringList>

#include "app/printing/print_dispatch.h"

class QMdiArea;
class QWidget;

namespace kavon {
struct login_state;
class main_toolbar;
}
namespace kavon::kit {
class screen_view;
}

namespace kavon::printing {

// What the print button reads of a screen, over the screen interface.
class screen_view_state : public screen_state {
public:
    explicit screen_view_state(const kit::screen_view& view) : view_(view) {}
    QString name() const override;
    int grid_rows(const QString& grid) const override;
    QString focused_control() const override;
    int tab() const override;
    int box_value(const QString& box) const override;
    QString combo_text(const QString& combo) const override;

private:
    const kit::screen_view& view_;
};

// What one press did.
struct press_result {
    bool titles_opened = false;   // the company had no report titles
    QStringList shown;            // print forms shown, in order
    QStringList not_built;        // print forms chosen but not yet available
};

// The notice for a screen whose print form is not available yet.
extern const QString print_form_not_built;

// One press of the print button on `screen` (the main window's active
// child window, or nullptr): the titles check, the print time from the
// server, the dispatch table's choice, then each chosen print form.
press_result print_active_form(QWidget* screen, const login_state& state, const dispatch_dialogs& dialogs);

// The dialogs a press opens on the screen: the comment dialogs, the asset
// label style and the yes/no question.
dispatch_dialogs screen_dialogs(QWidget* screen);

// Registers the shell's own print screens (the report titles) and attaches
// the print button. The print forms of the subsystems' screens are
// registered by their folders (`print_form_registry`, services/reports).
void register_print_forms();
void install_print_command(main_toolbar& toolbar, QMdiArea* area, login_state& state);

} // namespace kavon::printing
