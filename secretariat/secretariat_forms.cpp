#include "secretariat/secretariat_forms.h"
#include "secretariat/secretariat_usage.h"

#include "kit/opener.h"
#include "services/ui/show_form.h"
#include "secretariat/cartable/messages/messager_form.h"
#include "secretariat/cartable/cartable_views.h"
#include "secretariat/cartable/payam_form.h"
#include "secretariat/chart/chart_form.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/settings/settings_page.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/item_views/item_view_decls.h"
#include "secretariat/item_views/message_view.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/letters_ui/letter_form_notice.h"
#include "secretariat/posts/posts_form.h"
#include "secretariat/admin/correspondents.h"
#include "secretariat/admin/work_file_form.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "secretariat/settings/automation_setup_form.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/report_handover.h"
#include "secretariat/workflow/report_send_screen.h"
#include "services/login_state.h"
#include "secretariat/admin/sanad_move_form.h"
#include "masterdata/lists/base_tree_form.h"
#include "masterdata/lists/report_launcher_form.h"
#include "secretariat/admin/action_texts.h"
#include "secretariat/admin/automation_trees.h"
#include "secretariat/admin/unfinal_form.h"
#include "secretariat/admin/action_log_form.h"
#include "secretariat/admin/receipt_list_form.h"
#include "secretariat/books/letter_books.h"
#include "secretariat/books/secretariat_books.h"
#include "secretariat/cardex/automation_cardex.h"
#include "secretariat/registers/register_books.h"
#include "secretariat/misc_docs/misc_docs_form.h"
#include "secretariat/exchange/exchange_forms.h"
#include "secretariat/reports/report_tree.h"
#include "secretariat/reports/statistics_screen.h"
#include "secretariat/exceptions/exception_list_form.h"
#include "secretariat/festival_entries/festival_entries.h"
#include "secretariat/cardex/secretariat_cardex.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "kit/log/log_screen.h"
#include "secretariat/admin/action_log_print.h"
#include "secretariat/admin/receipt_list_print.h"
#include "secretariat/admin/work_file_print.h"
#include "secretariat/book_print/book_print.h"
#include "secretariat/exceptions/exception_prints.h"
#include "secretariat/letters_ui/letter_print.h"
#include "secretariat/misc_docs/misc_docs_print.h"
#include "secretariat/reports/statistics_print.h"
#include "secretariat/workflow/sender_print.h"
#include "services/reports/print_registry.h"

namespace kavon {

void register_secretariat_forms()
{
    form_registry& r = form_registry::instance();
    r.add(QStringLiteral("kavon_auto_setup"), [](const form_args&) -> QWidget* {
        return new secretariat::automation_setup_form(current_login());
    });
    r.add(QStringLiteral("kavon_auto_chart"), [](const form_args&) -> QWidget* {
        return new secretariat::chart_form(current_login());
    });
    r.add(QStringLiteral("payam"), [](const form_args&) -> QWidget* { return new secretariat::payam_form(current_login()); });
    kit::add_record_screen<secretariat::posts_form>(QStringLiteral("kavon_auto_adari"), true);
    r.add(secretariat::cartable_views::message_view, [](const form_args& a) -> QWidget* { return new secretariat::message_view(a.value(QStringLiteral("text")).toString()); });
    // The views of referred items, modal over the cartable, and the views
    // the cartable opens each of the automation's kinds in.
    secretariat::register_item_views();
    secretariat::register_cartable_views();
    r.add(QStringLiteral("messager"), [](const form_args&) { return secretariat::messager_form::open(current_login()); });
    // The three letter registers of both editions, each opened at the
    // letter of its key.
    for (const auto edition : {secretariat::letters::letter_edition::automation,
                               secretariat::letters::letter_edition::secretariat})
        for (int kind = 1; kind <= 3; ++kind) {
            const secretariat::letter_variant& v = secretariat::letter_variant_of(kind, edition);
            kit::add_record_screen<secretariat::letter_form>(v.form_name, true, std::cref(v));
        }
    // The sender screens: requests and notices open at the opener's key
    // when the user sent that one; drafted letters, faxes, e-mails and
    // archive documents at the opener's key (the books set it; a menu
    // passes the last one on), else at their last document.
    using secretariat::sender_kind;
    for (const sender_kind kind :
         {sender_kind::request, sender_kind::notice, sender_kind::drafted, sender_kind::fax, sender_kind::email,
          sender_kind::archive})
        kit::add_record_screen<secretariat::sender_form>(secretariat::sender_traits_of(kind).form_name, true, kind);
    // Their finalise dialogs, modal, opened by each screen's `final` button.
    for (const secretariat::finalise_member& m : secretariat::finalise_members())
        r.add(m.form_name, [&m](const form_args&) -> QWidget* {
            return new kit::finalise_dialog(m, current_login());
        });
    r.add(QStringLiteral("kavon_auto_car_report"), [](const form_args& a) -> QWidget* {
        return new secretariat::report_send_screen(current_login(), a.value(secretariat::sent_report_caption_arg).toString(),
                                                   a.value(secretariat::report_folder_arg).toString());
    });
    // The automation's work files, opened from its base-data tree.
    kit::add_record_screen<secretariat::work_file_form>(QStringLiteral("kavon_auto_file"), true);
    // The business and internal correspondents, lists over `kavon_person`.
    secretariat::register_correspondent_sources(current_login());
    for (const masterdata::list_definition* list :
         {&secretariat::business_correspondents_list(), &secretariat::internal_correspondents_list()})
        r.add(QString::fromLatin1(list->form),
              [list](const form_args&) -> QWidget* { return new masterdata::list_form(*list, current_login()); });
    // The letter move, modal, from the automation menu.
    r.add(QStringLiteral("kavon_auto_sanad_move"), [](const form_args&) -> QWidget* {
        return new secretariat::sanad_move_form(current_login());
    });
    // The automation's base-data tree, its report tree and the action texts.
    secretariat::declare_automation_trees();
    r.add(QStringLiteral("kavon_auto_base"), [](const form_args&) -> QWidget* {
        return new masterdata::base_tree_form(QStringLiteral("kavon_auto_base"));
    });
    r.add(QStringLiteral("kavon_auto_report"), [](const form_args&) -> QWidget* {
        return new masterdata::report_launcher_form(*masterdata::find_launcher(QStringLiteral("kavon_auto_report")),
                                                    current_login());
    });
    r.add(QStringLiteral("kavon_auto_aghdam"), [](const form_args&) -> QWidget* {
        return new masterdata::list_form(secretariat::action_texts_list(), current_login());
    });
    // Un-finalising any of the automation's kinds over a range of dates.
    r.add(QStringLiteral("kavon_auto_unfinal"),
          [](const form_args&) -> QWidget* { return secretariat::open_unfinal_screen(current_login()); });
    // The automation's action log, by its menu item.
    secretariat::register_action_log_form();
    // The receipt lists of finalised letters, from the report tree.
    secretariat::register_receipt_list_forms();
    // The secretariat's receipt lists and its exception lists, from its report launcher.
    secretariat::register_exception_list_forms();
    // The miscellaneous documents, by their menu item.
    kit::add_record_screen<secretariat::misc_docs_form>(QStringLiteral("kavon_sanad"), true);
    // The secretariat's letter screens send notices to their lines' places.
    secretariat::add_letter_notice_buttons();
    // The secretariat's settings, by its menu item.
    r.add(QStringLiteral("kavon_setup"), [](const form_args&) -> QWidget* {
        return new secretariat::setup_form(current_login(), secretariat::settings_edition::secretariat);
    });
    // Letters carried to another company or year as XML files, opened from
    // the settings screens.
    secretariat::exchange::register_exchange_forms();
    // The secretariat's letter move, modal, from the secretariat menu.
    r.add(secretariat::secretariat_move().form, [](const form_args&) -> QWidget* {
        return new secretariat::sanad_move_form(secretariat::secretariat_move(), current_login());
    });
    // The secretariat's work dossiers and correspondent lists, by their menu
    // items: the automation's screens under the secretariat's names.
    kit::add_record_screen<secretariat::work_file_form>(QStringLiteral("kavon_file"), true,
                                                        secretariat::letters::letter_edition::secretariat);
    for (const masterdata::list_definition* list :
         {&secretariat::business_correspondents_list(secretariat::letters::letter_edition::secretariat),
          &secretariat::internal_correspondents_list(secretariat::letters::letter_edition::secretariat)})
        r.add(QString::fromLatin1(list->form),
              [list](const form_args&) -> QWidget* { return new masterdata::list_form(*list, current_login()); });
    // The plain secretariat's period dialogs: finalising from each letter
    // screen's `final` button (modal), un-finalising from its menu, and
    // final-finalising from either edition's settings screen.
    for (const secretariat::finalise_member& m : secretariat::secretariat_finalise_members())
        r.add(m.form_name, [&m](const form_args&) -> QWidget* { return new kit::finalise_dialog(m, current_login()); });
    r.add(QStringLiteral("kavon_unfinal"),
          [](const form_args&) -> QWidget* { return secretariat::open_secretariat_unfinal_screen(current_login()); });
    r.add(QStringLiteral("kavon_final_final"), [](const form_args& a) -> QWidget* {
        return secretariat::open_final_final_screen(current_login(), a.value(kit::opener_right_arg).toString());
    });
    // The automation's books of finalised letters, from its report tree.
    secretariat::books::register_letter_books();
    secretariat::cardex::register_automation_cardex();
    // The automation's registers of workflow requests, notices, faxes,
    // e-mails, archive documents and e-mail referrals, from its report tree.
    secretariat::registers::register_automation_books();
    // The secretariat's report tree, by its menu item, and the letter
    // statistics it and the automation's report tree open.
    secretariat::reports::register_report_tree();
    secretariat::reports::register_statistics_screens();
    // The secretariat's books of finalised letters, from its report launcher.
    secretariat::books::register_secretariat_books();
    // The secretariat's nine cardex reports, from its report launcher.
    secretariat::register_secretariat_cardex();
    // The festival entry register, by its menu item, with its prints.
    secretariat::festival::register_festival_entry_forms();
    register_secretariat_prints();
    register_secretariat_usage();
    // The export's "Send To Auto" hands a previewed report to the automation.
    secretariat::register_report_handover();
}

void register_secretariat_prints()
{
    using namespace secretariat;
    print_form_registry& prints = print_form_registry::instance();
    // The letter registers print the letter shown.
    for (int kind = 1; kind <= 3; ++kind)
        prints.add_for<letter_form>(letter_variant_of(kind).form_name + QStringLiteral("_REP"),
                                    [](letter_form& letters, const report_context& context) {
                                        return show_letter_print(letters, context);
                                    });
    // The workflow request, notice and archive screens print the document shown.
    for (const sender_kind kind : {sender_kind::request, sender_kind::notice, sender_kind::archive})
        prints.add_for<const sender_printable>(sender_sheet_name(kind),
                                               [](const sender_printable& sender, const report_context& context) {
                                                   return show_sender_print(sender, context);
                                               });
    // The receipt lists of finalised letters print their listed letters.
    for (const receipt_list_decl* d : receipt_lists())
        prints.add_for<const receipt_list_form>(d->print_form,
                                                [](const receipt_list_form& screen, const report_context& context) {
                                                    return show_receipt_print(screen, context);
                                                });
    // The miscellaneous documents print their found list.
    prints.add_for<const misc_docs_form>(QStringLiteral("kavon_sanad_rep"),
                                         [](const misc_docs_form& screen, const report_context& context) {
                                             return show_misc_docs_print(screen, context);
                                         });
    // The secretariat's activity log prints its listed rows under its filter.
    prints.add_for<const kit::log_screen>(action_log_print_name,
                                          [](const kit::log_screen& screen, const report_context& context) {
                                              return show_action_log_print(screen, context);
                                          });
    // Every register print above is also declared as data, laid out
    // without its screen.
    for (const receipt_list_decl* d : receipt_lists())
        prints.add_declared(d->print_form, [d] { return receipt_print_def(*d); });
    prints.add_declared(QStringLiteral("kavon_sanad_rep"), misc_docs_print_def);
    prints.add_declared(QStringLiteral("kavon_file_rep"), work_file_print_def);
    prints.add_declared(action_log_print_name, action_log_print_def);
    for (const exception_print& p : exception_prints())
        prints.add_declared(p.layout.form, [&p] { return exception_print_def(p); });
    for (const book_print_decl* d : automation_book_and_cardex_prints())
        prints.add_declared(d->form, [d] { return book_print_def(*d); });
    for (const reports::statistic_decl& d : reports::letter_statistics())
        prints.add_declared(d.print_form, [&d] { return reports::statistic_print_def(d); });
    for (const std::vector<book_print_decl>* decls : {&secretariat_book_prints(), &secretariat_cardex_prints()})
        for (const book_print_decl& d : *decls)
            prints.add_declared(d.form, [&d] { return book_print_def(d); });
    // The secretariat's work dossiers print their search result.
    prints.add_for<const work_file_form>(QStringLiteral("kavon_file_rep"),
                                         [](const work_file_form& screen, const report_context& context) {
                                             return show_work_file_print(screen, context);
                                         });
    // The referral receipt and exception lists print their listed rows in
    // the layout of the kind they listed.
    for (const exception_print& p : exception_prints())
        kit::add_view_print(p.layout.form, [form = p.layout.form](const kit::screen_view& view,
                                                                  const report_context& context) {
            return show_exception_print(form, view, context);
        });
    // The automation's letter books and cardex reports print their letter
    // grid in one of their column tables.
    for (const book_print_decl* d : automation_book_and_cardex_prints())
        kit::add_view_print(d->form, [d](const kit::screen_view& view, const report_context& context) {
            return show_book_print(*d, view, context);
        });
    // The letter statistics print their counted rows with page and report sums.
    for (const reports::statistic_decl& d : reports::letter_statistics())
        prints.add_for<const reports::statistics_screen>(
            d.print_form, [](const reports::statistics_screen& screen, const report_context& context) {
                return reports::show_statistic_print(screen, context);
            });
    // The secretariat's letter books and cardex reports print their letter
    // grid the same way.
    for (const std::vector<book_print_decl>* decls : {&secretariat_book_prints(), &secretariat_cardex_prints()})
        for (const book_print_decl& d : *decls)
            kit::add_view_print(d.form, [&d](const kit::screen_view& view, const report_context& context) {
                return show_book_print(d, view, context);
            });
}

} // namespace kavon
