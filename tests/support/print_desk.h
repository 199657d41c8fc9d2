#pragma once
// For the tests of the print button (they link the shell): a main window
// whose document area hosts the child forms, every print form registered,
// the dialogue recorded, and a press of the print button on a screen.
#include <QDebug>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <memory>

#include "app/printing/print_command.h"
#include "database/connection.h"
#include "kit/grid/screen_view.h"
#include "services/login_state.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/every_print_form.h"
#include "tests/support/gui_test.h"

namespace kavon::test {

// Not copied: its window and recorder are its own.
class print_desk {
public:
    ~print_desk() { close(); }

    // The main window shown with its area (1200 x 800) as the form host,
    // every print form registered, the dialogue recorded from now on.
    void open()
    {
        main_ = std::make_unique<QMainWindow>();
        area_ = make_form_host(*main_, QSize(1200, 800));
        register_every_print_form();
        dialogues.start();
    }

    // The dialogue given back, the child forms closed, the window gone and
    // the login's connection let go.
    void close()
    {
        if (!main_)
            return;
        dialogues.stop();
        area_->closeAllSubWindows();
        main_.reset();
        area_ = nullptr;
        set_form_host(nullptr);
        current_login().shared_connection.reset();
    }

    QMdiArea* area() const { return area_; }

    // The report window in front, or null.
    report_preview* front_preview() const { return qobject_cast<report_preview*>(kit::active_screen(area_)); }

    // `screen` shown as a child form and the print button pressed on it:
    // the report window in front, or null when nothing was shown. The
    // forms shown go to `shown`; forms that could not be built are warned
    // of.
    report_preview* press(QWidget* screen, QStringList* shown = nullptr)
    {
        set_child_form(screen);
        show_form(screen);
        const printing::press_result r = printing::print_active_form(screen, current_login(), {});
        if (shown)
            *shown = r.shown;
        if (!r.not_built.isEmpty())
            qWarning() << "not built:" << r.not_built;
        return r.shown.isEmpty() ? nullptr : front_preview();
    }

    dialogue_recorder dialogues;

private:
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;
};

// The login of the layout tests on `conn`: company 1, the layouts written
// into `layout_folder`, a company header line, fiscal year 1403 and the
// whole title catalogue stored.
inline void set_layout_login(const std::shared_ptr<connection>& conn, const QString& layout_folder)
{
    login_state& state = current_login();
    state.shared_connection = conn;
    state.current_company = 1;
    state.print_layout_folder = layout_folder;
    state.company_header_1 = QStringLiteral("شركت نمونه");
    state.current_fiscal_year = QStringLiteral("1403");
    save_report_titles(*conn, 1, title_catalogue());
}

} // namespace kavon::test
