#include "app/kavon_app.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QScreen>
#include <memory>

#include "access/password_hash.h"
#include "access/user_rights.h"
#include "app/login/login_service.h"
#include "app/login/pass_word.h"
#include "app/login/server_file.h"
#include "database/data_root.h"
#include "app/gridtools/search_dialogs.h"
#include "kit/media/voice.h"
#include "services/ui/start_probe.h"
#include "kit/opener.h"
#include "kit/print/printer_choice.h"
#include "kit/work/long_task.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/menu_state.h"
#include "app/mainwindow/shell_forms.h"
#include "app/subsystem_forms.h"
#include "app/startup.h"
#include "app/timers/main_timers.h"
#include "database/connection.h"
#include "services/data/pick_lists.h"
#include "documents/item_views/answer_media.h"
#include "documents/kinds/document_kinds.h"
#include "services/login_state.h"
#include "services/notice/notice_service.h"
#include "services/reports/report_windows.h"
#include "services/ui/error_report.h"
#include "services/ui/escape.h"
#include "services/ui/whole_captions.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

#if __has_include("admin/admin_forms.h")
#include "admin/admin_forms.h"
#include "app/mainwindow/toolbar_commands.h"
#include "database/db_error.h"
#include "database/maintenance/encryption_status.h"
#define KAVON_HAS_ADMIN_FORMS 1
#endif

namespace kavon {

namespace {

void open_first_run(bool company_first)
{
#ifdef KAVON_HAS_ADMIN_FORMS
    open_first_run_forms(company_first);
#else
    Q_UNUSED(company_first)
    msg_box(QStringLiteral("بانک اطلاعاتي هنوز شرکت يا کاربري ندارد"));
#endif
}

} // namespace

int run_kavon()
{
    install_qt_translation();
    QApplication::setWindowIcon(program_icon());
    install_error_reporter();
    apply_application_look();
    install_escape_closer();
    install_whole_captions();
    login_state& state = current_login();
    prepare_before_login(state);

    // The document kinds' check, the screens' registrations and the main
    // window are made once the login window is on the screen, while the
    // user types, or at the latest when the login goes on to a first run or
    // to its rights.
    std::unique_ptr<main_kavon> shell;
    bool kinds_sound = true;
    const auto make_shell = [&] {
        if (shell || !kinds_sound)
            return;
        // The document kinds' codes are stored data: a build whose
        // declarations give one code to two kinds must not touch a database.
        try {
            documents::document_kinds::registry();
        } catch (const std::exception& e) {
            kinds_sound = false;
            msg_box(QString::fromUtf8(e.what()));
            return;
        }
        register_subsystem_forms();
#ifdef KAVON_HAS_ADMIN_FORMS
        // The server copy offers the servers of the server list.
        admin::set_server_list_source([] { return read_server_file(data_root::file(QStringLiteral("SERVER.txt"))).servers; });
#endif
        // The item views record an answer's voice with the kit's recorder.
        documents::set_voice_recorder([](const QByteArray&, QWidget* owner) {
            const kit::voice_take take = kit::record_voice(owner);
            using end = documents::recording::end;
            return documents::recording{take.how == kit::voice_take::end::saved       ? end::saved
                                          : take.how == kit::voice_take::end::cancelled ? end::cancelled
                                                                                        : end::closed,
                                          take.wav};
        });
        register_shell_forms(state);
        set_personal_cartable_opener([&state] {
            main_timers::open_cartable_for_post(state, [](const QString& form) { open_form(form); });
        });
        shell = std::make_unique<main_kavon>(state);
        shell->apply_markers({state.single_company_mode, state.cinema_marker, state.velmora_marker});
        shell->refresh_menus();
    };
    admin::set_service_mode_entry([&shell] {
        if (shell)
            shell->enter_service_mode();
    });
    set_certificate_report([&state, &shell] {
        try {
            msg_box(maintenance::encryption_report(maintenance::read_encryption_status(*state.shared_connection)),
                    shell.get());
        } catch (const db_error& e) {
            report_db_error(e);
        }
    });

    // The timers tick from now on, also while the login form is up; each
    // does nothing until a connection is open.
    main_timers timers(state);
    timers.show_automation_notice = [](const QString& text) { show_wait_auto(text); };
    timers.grid_tool_open = [] { return gridtools::search_dialog::any_open(); };
    timers.backup_right = [&shell] {
        QAction* item = shell ? shell->action(QStringLiteral("menu_amkan_backup")) : nullptr;
        return item && item->isEnabled();
    };
    timers.open_backup_form = [] { open_form(QStringLiteral("BACKUP_system")); };
    timers.show_big_message = [&shell](const QString& text) { msg_box_big(text, shell.get()); };
    timers.start();

    login_service service(state);
    if (!service.load()) {
        msg_box(login_service::missing_server_file_message());
        return 1;
    }
    const auto load_lists = [](connection& conn, login_state& s) {
        if (!s.lookup)
            s.lookup = std::make_shared<lookup_lists>();
        s.lookup->load_lookup_lists(conn, s.current_company);
    };
    service.load_lookup_lists = load_lists;
    // Notices from other stations are listened for from the login on, again
    // for the new session after a company or year change.
    notice::station_receiver notices;
#ifdef KAVON_HAS_ADMIN_FORMS
    // A company or year change reloads the shared lists as the login does.
    admin::set_session_lists_reload([&notices, load_lists](connection& c, login_state& s) {
        load_lists(c, s);
        notices.start(s);
    });
#endif
    service.after_rights_applied = [&shell, &make_shell](connection&, login_state&) {
        make_shell();
        if (shell)
            shell->apply_rights(current_rights().result());
    };

    // A report is printed on the printer chosen as every print's is.
    report_preview::set_printer_run([](QWidget* owner, const std::function<void(QPagedPaintDevice&)>& print) {
        kit::print_on_chosen_printer(owner, print);
    });
    // A report's print runs beside the window, as every long work does.
    report_preview::set_long_work_runner(
        [](QWidget* parent, const QString& caption, const std::function<void(work_progress&)>& work) {
            return kit::run_long_task(parent, caption, work);
        });
    pass_word login(service);
    // A new local year's tables are made beside the login window.
    service.build_new_year = [&login](const connection_params& params,
                                      const std::function<void(connection&, work_progress&)>& work) {
        return kit::run_long_task_on(&login, login.windowTitle(), params, work);
    };
    login.show_message = [&login](const QString& text) { msg_box(text, &login); };
    login.show_notice = [](const QString& text) { show_notice(text); };
    login.open_first_run = [&make_shell](bool company_first) {
        make_shell();
        open_first_run(company_first);
    };
    after_first_paint(login, [&] {
        // The login's password check and the main window, while the user
        // types.
        prepare_password_checks();
        make_shell();
        if (!kinds_sound)
            login.reject();
    });
    // A start-up timing ends with the login window shown.
    if (start_probe_asked())
        return run_start_probe(login);
    const bool accepted = login.exec() == QDialog::Accepted;
    make_shell();
    if (!kinds_sound)
        return 1;
    if (!accepted)
        return 0;
    main_kavon& window = *shell;

    connection& conn = *state.shared_connection;
    window.set_active_year(state.current_fiscal_year);
    window.set_caption(state.current_company_name, state.current_user_name);
    window.layout_toolbar_for_zoom(state.zoom_percent);
    after_login_steps steps;
    steps.show_window = [&] {
        window.set_up_background();
        // The whole work area also where no window manager maximizes it.
        if (QScreen* screen = window.screen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        // The keyboard goes to the main window as the login closes, also
        // where no window manager hands it on: Esc closes the screen in
        // front (the dashboard opened next) and the first press of a
        // toolbar button is the button's.
        window.raise();
        window.activateWindow();
        const auto encryption = [&state]() -> QString {
            if (!current_rights().flags().right_certificate)
                return {};
            try {
                const auto status = maintenance::read_encryption_status(*state.shared_connection);
                if (!status.certificate || status.unprotected_years > 0)
                    return maintenance::encryption_report(status);
            } catch (const db_error&) {
            }
            return {};
        };
        for (const QString& reminder :
             occasional_reminders(state, [] { return QRandomGenerator::global()->bounded(10); }, encryption))
            msg_box(reminder, &window);
    };
    steps.set_up_inbox_alert = [&timers](connection& c) { timers.configure_inbox_alert(c); };
    steps.dashboard_exists = [] { return form_registry::instance().contains(QStringLiteral("hasab_dashbord")); };
    steps.open_dashboard = [] { return open_form(QStringLiteral("hasab_dashbord")); };
    run_after_login(conn, state, steps);
    notices.start(state);

    QObject::connect(&window, &main_kavon::exit_requested, &window, [&] {
        if (msg_yesno(exit_question(), &window) != 1)
            return;
        try {
            write_logout(*state.shared_connection, state);
        } catch (const db_error&) {
            // Leaving is not refused because the log could not be written.
        }
        notices.stop();
        state.shared_connection.reset();
        window.end_program();
        QApplication::quit();
    });
    return QApplication::exec();
}

} // namespace kavon
