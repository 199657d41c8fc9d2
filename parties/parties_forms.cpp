#include "parties/parties_forms.h"

#include <QStandardItemModel>
#include <QTableView>

#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "parties/parties_usage.h"
#include "parties/person_lists.h"
#include "parties/party_settings_form.h"
#include "parties/person_contacts.h"
#include "parties/person_collections.h"
#include "parties/person_form.h"
#include "services/login_state.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::parties {

namespace {

QWidget* show_with_comment(const print_form_def& def, const kit::screen_view& screen, const report_context& context,
                           QAbstractItemModel& rows, bool with_comment)
{
    std::vector<std::pair<QString, QString>> texts;
    if (with_comment) {
        QWidget* comment = screen.widget() ? comment_box(screen.widget()) : nullptr;
        texts.emplace_back(QStringLiteral("Text1"), comment ? text_of(comment) : QString());
    }
    return show_print_form(def, context, rows, texts);
}

} // namespace

void register_party_forms()
{
    for (const person_kind kind : {person_kind::natural, person_kind::legal})
        form_registry::instance().add(person_form::form_name(kind), [kind](const form_args& args) -> QWidget* {
            auto* form = new person_form(kind, current_login());
            // A code handed over with blanks is found as if they were not there.
            const QVariant key = kit::opening_key(args);
            if (key.isValid())
                form->set_opening_key(key.toString().trimmed());
            return form;
        });
    kit::add_record_screen<person_collection_form>(QStringLiteral("file_collection"), false);
    form_registry::instance().add(QStringLiteral("file_setup"), [](const form_args&) -> QWidget* {
        auto* form = new party_settings_form(current_login());
        set_child_form(form);
        return form;
    });
    register_party_prints();
    register_party_usage();
    register_contact_reader();
}

void register_party_prints()
{
    const QString grid = QStringLiteral("SSDBGrid3");
    for (const bool natural : {true, false}) {
        for (const person_list& list : person_lists(natural))
            kit::add_view_print(
                person_list_form_name(natural, list.number),
                [list, grid](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                    QTableView* table = screen.table(grid);
                    if (!table || !table->model() || table->model()->rowCount() == 0)
                        return nullptr;
                    return show_with_comment(person_list_print_form(list), screen, context, *table->model(), true);
                });
        for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels})
            kit::add_view_print(
                person_sheet_form_name(natural, sheet),
                [natural, sheet, grid](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                    QTableView* table = screen.table(grid);
                    if (!table || !table->model() || table->model()->rowCount() == 0)
                        return nullptr;
                    const print_form_def def = person_sheet_print_form(natural, sheet);
                    if (sheet != person_sheet::phones)
                        return show_with_comment(def, screen, context, *table->model(),
                                                 sheet == person_sheet::description);
                    // The phone list's rows are composed for it.
                    const auto phones = phone_list_model(*table->model(), context);
                    return show_with_comment(def, screen, context, *phones, true);
                });
    }
}

} // namespace kavon::parties
