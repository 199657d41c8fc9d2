#include "parties/parties_forms.h"

#include <QStandardItemModel>
#include <QTableView>

#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "kit/change/code_change_form.h"
#include "parties/person_code_change.h"
#include "parties/person_exchange_forms.h"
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

// The card's found persons as its prints read them; nullptr when the grid
// holds no rows.
std::unique_ptr<QAbstractItemModel> card_rows(const kit::screen_view& screen, const QString& grid)
{
    QTableView* table = screen.table(grid);
    if (!table || !table->model() || table->model()->rowCount() == 0)
        return nullptr;
    if (auto* card = qobject_cast<person_form*>(screen.widget()))
        return card->printed_rows();
    // Another screen with such a grid: its rows as it shows them.
    auto copy = std::make_unique<QStandardItemModel>(0, table->model()->columnCount());
    const QAbstractItemModel& m = *table->model();
    for (int c = 0; c < m.columnCount(); ++c)
        for (const int role : {int(column_name_role), int(Qt::UserRole), int(Qt::DisplayRole)})
            if (const QString name = m.headerData(c, Qt::Horizontal, role).toString(); !name.isEmpty()) {
                copy->setHeaderData(c, Qt::Horizontal, name, column_name_role);
                break;
            }
    for (int r = 0; r < m.rowCount(); ++r) {
        QList<QStandardItem*> items;
        for (int c = 0; c < m.columnCount(); ++c)
            items << new QStandardItem(m.index(r, c).data().toString());
        copy->appendRow(items);
    }
    return copy;
}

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
    // The party tools need the right of the party settings they are
    // reached from, when they open and when they write.
    form_registry::instance().add(QStringLiteral("file_unreal_rename_code"), [](const form_args&) -> QWidget* {
        if (!may_open_form(QStringLiteral("file_setup")))
            return nullptr;
        return new kit::code_change_form(person_code_change(), current_login());
    });
    register_person_exchange_forms();
    register_party_prints();
    register_party_usage();
    register_contact_reader();
}

void register_party_prints()
{
    const QString grid = QStringLiteral("SSDBGrid3");
    for (const bool natural : {true, false}) {
        for (const person_list& list : person_lists(natural))
            print_form_registry::instance().add_declared(person_list_form_name(natural, list.number),
                                                         [list] { return person_list_print_form(list); });
        for (const person_list& list : person_lists(natural))
            kit::add_view_print(
                person_list_form_name(natural, list.number),
                [list, grid](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                    const auto rows = card_rows(screen, grid);
                    if (!rows)
                        return nullptr;
                    return show_with_comment(person_list_print_form(list), screen, context, *rows, true);
                });
        for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels})
            print_form_registry::instance().add_declared(person_sheet_form_name(natural, sheet), [natural, sheet] {
                return person_sheet_print_form(natural, sheet);
            });
        for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels})
            kit::add_view_print(
                person_sheet_form_name(natural, sheet),
                [natural, sheet, grid](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                    const auto rows = card_rows(screen, grid);
                    if (!rows)
                        return nullptr;
                    const print_form_def def = person_sheet_print_form(natural, sheet);
                    if (sheet != person_sheet::phones)
                        return show_with_comment(def, screen, context, *rows, sheet == person_sheet::description);
                    // The phone list's rows are composed for it.
                    const auto phones = phone_list_model(*rows, context);
                    return show_with_comment(def, screen, context, *phones, true);
                });
    }
}

} // namespace kavon::parties
