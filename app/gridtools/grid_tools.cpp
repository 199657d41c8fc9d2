/*
 * Connects the main toolbar's buttons to the grid the user works in, and keeps the toolbar's row
 * number and row count in step with it. A click looks up the screen in front and its focused grid
 * at that moment, then runs one tool on the chosen column. Search and filter repeat their dialog
 * over the shared search state; the contact lists read the persons shown, write a file and, for
 * SMS, open the sending screen. The toolbar's handlers keep references to the login state and the
 * area, so both must outlive them.
 */
#include "app/gridtools/grid_tools.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <optional>

#include "app/gridtools/contact_lists.h"
#include "app/gridtools/grid_chart.h"
#include "app/gridtools/grid_search.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/owners/owner_hooks.h"
#include "app/mainwindow/main_toolbar.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/grid_values.h"
#include "kit/grid/screen_view.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/reports/namodar.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::gridtools {

namespace {

// The column a tool acts on; the message when the user chose none.
int chosen_or_tell(const kit::data_grid& grid)
{
    const int column = grid.chosen_column();
    if (column < 0)
        msg_box(choose_column_message);
    return column;
}

int grid_number(const QWidget* grid)
{
    const QString name = grid->objectName();
    // "SSDBGrid" has 8 letters, so the number starts at position 8: "SSDBGrid3" gives 3. Another
    // name, or an ending that is not a number, gives 0.
    return name.startsWith(QLatin1String("SSDBGrid"), Qt::CaseInsensitive) ? name.mid(8).toInt() : 0;
}

// The contact list gathered last, standing in for the work table an earlier
// run leaves behind: a run without a person grid lists it again.
std::optional<std::vector<person_contact>>& last_contacts()
{
    // No value means that nothing was gathered yet; an empty list means that a gathering found
    // nobody. run_contact_list stops on the first and still writes a file for the second.
    static std::optional<std::vector<person_contact>> list;
    return list;
}

} // namespace

phrase_asker dialog_asker()
{
    // The dialog fills the same shared state that ask_until_left reads after each round.
    return [](search_dialog::kind what) { return search_dialog::ask(what, shared_search_state()); };
}

namespace {

// The dialog `what` over the grid's chosen column, asked again after each
// `step` until it is left: only OK goes on; Cancel and Esc both end it.
void ask_until_left(kit::data_grid& grid, const phrase_asker& ask, search_dialog::kind what,
                    const std::function<void(int column, search_state& state)>& step)
{
    const int column = chosen_or_tell(grid);
    if (column < 0)
        return;
    search_state& state = shared_search_state();
    // Set to 1 beforehand, so an asker that returns true without touching the answer counts as OK.
    state.answer = 1;
    while (ask(what)) {
        // Done before the answer is looked at, so the shared phrase is normalised after a Cancel
        // too and the next dialog starts from that form.
        state.phrase = normalise_phrase(state.phrase);
        if (state.answer != 1)
            break;
        step(column, state);
    }
}

} // namespace

void search_grid(kit::data_grid& grid, const phrase_asker& ask)
{
    ask_until_left(grid, ask, search_dialog::kind::find, [&grid](int column, search_state& state) {
        // An empty phrase is passed over without a message and the dialog comes back. In
        // filter_grid it does go through to the step, where it clears the filter.
        if (!trim_blanks(state.phrase).isEmpty())
            search_step(grid, column, state);
    });
}

void filter_grid(kit::data_grid& grid, const phrase_asker& ask)
{
    ask_until_left(grid, ask, search_dialog::kind::filter, [&grid](int column, search_state& state) {
        if (!filter_step(grid, column, state))
            msg_box(phrase_refused_message);
    });
}

void sort_grid_by_choice(kit::data_grid& grid, Qt::SortOrder order)
{
    const int column = chosen_or_tell(grid);
    if (column >= 0)
        sort_grid(grid, column, order);
}

QString sum_grid(kit::data_grid& grid)
{
    const int column = chosen_or_tell(grid);
    if (column < 0)
        return {};
    const QString total = column_total_text(grid, column);
    // Puts the current cell on the first row of the summed column without changing the selected
    // rows.
    if (grid.row_count() > 0)
        grid.selectionModel()->setCurrentIndex(grid.proxy()->index(0, column), QItemSelectionModel::NoUpdate);
    show_column_sum(total);
    return total;
}

// Returns true once a chart window is shown, and false when the choice is cancelled or names one
// column twice. The column numbers in the choices index the captions passed to the asker, which
// follow the proxy's column order.
bool chart_grid(kit::data_grid& grid, const QString& screen_caption, const chart_asker& ask)
{
    QStringList captions;
    // At most 101 captions are offered, columns 0 to 100.
    for (int c = 0; c < grid.proxy()->columnCount() && c <= 100; ++c)
        captions << grid.column_caption(c);
    chart_choices choices;
    if (!ask(captions, screen_caption, choices))
        return false;
    if (choices.category_column == choices.value_column) {
        msg_box(QStringLiteral(" لطفا سطر و ستون را صحيح انتخاب نماييد ... "));
        return false;
    }
    chart_data data;
    const int n = grid_number(&grid);
    // Only grids numbered 1 to 6 give their rows to the chart. For SSDBGrid7, or a grid with
    // another name, the window opens with the title and captions but no values.
    if (n >= 1 && n <= 6)
        data = chart_rows(grid, choices);
    else {
        data.title = choices.title;
        data.category_caption = choices.category_caption;
        data.value_caption = choices.value_caption;
    }
    if (grid.row_count() > 0)
        grid.selectionModel()->setCurrentIndex(grid.proxy()->index(0, 0), QItemSelectionModel::NoUpdate);
    // The window deletes itself when closed (it sets WA_DeleteOnClose), so no pointer to it is
    // kept here.
    show_form(new chart_window(std::move(data)));
    return true;
}

// Gathers the persons from the focused grid if there is one, else reuses the list gathered last,
// then writes the file chosen by `which`. The folder check and the question come first, so a
// refusal leaves both the remembered list and the files unchanged.
void run_contact_list(QMdiArea* area, login_state& state, contact_list which)
{
    const QString folder = state.file_transfer_folder.trimmed();
    if (folder.isEmpty()) {
        show_notice(QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "));
        return;
    }
    if (msg_yesno(QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")) == 0)
        return;
    busy_guard busy;
    QWidget* screen = kit::active_screen(area);
    if (!screen || kit::is_report_window(screen) || !screen->focusWidget())
        return;
    if (kit::data_grid* grid = kit::focused_data_grid(screen, 7)) {
        const int column = grid->chosen_column();
        if (column < 0) {
            end_busy();
            msg_box(choose_column_message);
            return;
        }
        // The list can be made only from the person name column, in any letter case. Another
        // column ends the run without a message, and the remembered list stays.
        if (grid->column_field(column).toUpper() != QLatin1String("PERSON_NAME"))
            return;
        // Emptied before the read, so that a missing connection or a failed read cannot leave the
        // persons of an earlier run to be written as if they were these.
        last_contacts() = std::vector<person_contact>();
        QStringList names;
        // visible_rows gives row numbers of the source, not of the proxy, so the names are read
        // from the source model. Rows hidden by a filter are left out.
        for (const int row : grid->proxy()->visible_rows())
            names << grid->source()->data(grid->source()->index(row, column), Qt::EditRole).toString();
        try {
            if (state.shared_connection)
                last_contacts() = kit::read_contacts(*state.shared_connection, state.current_company, names);
        } catch (const std::exception&) {
            msg_box(trouble_message);
        }
    }
    // Reached without a person grid as well; if no run has gathered a list yet, there is nothing
    // to write.
    if (!last_contacts())
        return;
    const std::vector<person_contact>& persons = *last_contacts();
    const QString name = which == contact_list::sms ? sms_list_file_name(state.current_user_computer)
                                                    : mail_list_file_name(state.current_user_serial);
    const QString path = QDir(folder).filePath(name);
    QString why;
    const bool written =
        write_list_file(path, which == contact_list::sms ? sms_list_bytes(persons) : mail_list_bytes(persons), &why);
    // The busy state ends before the outcome is shown, so that it does not last while a message is
    // open.
    end_busy();
    if (!written) {
        msg_box(QStringLiteral(" فايل ") + path_in_text(QDir::toNativeSeparators(path)) + QStringLiteral(" ايجاد نشد ") + u'\n' + why);
        return;
    }
    if (which == contact_list::mail) {
        show_notice(QStringLiteral(" فايل ") + path_in_text(folder + u'\\' + name) + QStringLiteral(" ايجاد گرديد "));
        return;
    }
    // The SMS screen receives the persons in memory when it is there; the
    // toolbar does not check the SMS right (the send does).
    kit::open_sms(&persons);
}

void install_grid_tools(main_toolbar& toolbar, QMdiArea* area, login_state& state)
{
    // Wraps a tool as a click handler. The grid is looked up at each click, since the screen in
    // front changes, and a click with no suitable grid does nothing. `highest` is the limit handed
    // to the grid lookup and differs between tools.
    auto with_grid = [area](int highest, auto act) {
        return [area, highest, act] {
            QWidget* screen = kit::active_screen(area);
            if (kit::data_grid* grid = kit::focused_data_grid(screen, highest))
                act(*grid, screen);
        };
    };
    toolbar.set_handler(QStringLiteral("search"),
                        with_grid(6, [](kit::data_grid& g, QWidget*) { search_grid(g, dialog_asker()); }));
    toolbar.set_handler(QStringLiteral("filter"),
                        with_grid(6, [](kit::data_grid& g, QWidget*) { filter_grid(g, dialog_asker()); }));
    toolbar.set_handler(QStringLiteral("sortup"),
                        with_grid(7, [](kit::data_grid& g, QWidget*) { sort_grid_by_choice(g, Qt::AscendingOrder); }));
    toolbar.set_handler(QStringLiteral("sortdown"),
                        with_grid(7, [](kit::data_grid& g, QWidget*) { sort_grid_by_choice(g, Qt::DescendingOrder); }));
    // A guarded pointer, as the handler may run after the button is gone; it then reads as null
    // and the tooltip is skipped.
    QPointer<QWidget> sum_button = toolbar.control(QStringLiteral("sum"));
    toolbar.set_handler(QStringLiteral("sum"), with_grid(7, [sum_button](kit::data_grid& g, QWidget*) {
                            const QString total = sum_grid(g);
                            // The total is empty when no column was chosen, and the tooltip then
                            // keeps the sum shown before.
                            if (!total.isEmpty() && sum_button)
                                sum_button->setToolTip(QStringLiteral(" جمع ستون ") + total);
                        }));
    toolbar.set_handler(QStringLiteral("timer"), with_grid(9, [](kit::data_grid& g, QWidget* screen) {
                            chart_grid(g, screen->windowTitle(),
                                       [](const QStringList& captions, const QString& title, chart_choices& out) {
                                           return namodar::ask(captions, title, out);
                                       });
                        }));
    // The state is captured by reference, so each run sees the folder, user and company of that
    // moment, not those at installation.
    toolbar.set_handler(QStringLiteral("sms"), [area, &state] { run_contact_list(area, state, contact_list::sms); });
    toolbar.set_handler(QStringLiteral("email"), [area, &state] { run_contact_list(area, state, contact_list::mail); });

    // The row number and row count of the grid the user works in.
    QPointer<main_toolbar> bar(&toolbar);
    const auto report = [bar, area = QPointer<QMdiArea>(area)](QWidget* grid, int row, int count) {
        if (!bar)
            return;
        QWidget* screen = kit::active_screen(area);
        // A grid of a screen in the background, or of one closing while no
        // other is in front (its rows going with it), is not shown.
        if (area && area->isAncestorOf(grid) && (!screen || !screen->isAncestorOf(grid)))
            return;
        // Rows count from 0 inside and from 1 on the toolbar: row 0 shows "1", and -1 leaves the
        // box blank. A count of 0 is shown as "0"; only a negative one is blank.
        bar->set_rec_no(row >= 0 ? QString::number(row + 1) : QString());
        bar->set_rec_count(count >= 0 ? QString::number(count) : QString());
    };
    // The toolbar is the context object of these connections, so they end with it and cannot call
    // into a destroyed toolbar.
    QObject::connect(&kit::grid_positions::instance(), &kit::grid_positions::changed, &toolbar,
                     [report](kit::data_grid* grid, int row, int count) { report(grid, row, count); });
    QObject::connect(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed, &toolbar, report);
    // Another screen in front (or none, the last one closed): the boxes show
    // its grid's position, the one it works in first, else nothing.
    QObject::connect(area, &QMdiArea::subWindowActivated, &toolbar, [bar, area = QPointer<QMdiArea>(area)] {
        if (!bar || !area)
            return;
        QWidget* screen = kit::active_screen(area);
        kit::data_grid* shown = nullptr;
        if (screen) {
            // The focused grid wins if it reports its position; otherwise the loop below takes the
            // first visible one that does. The test for `shown` in that loop keeps later grids
            // from replacing it.
            if (auto* focused = qobject_cast<kit::data_grid*>(screen->focusWidget());
                focused && screen->isAncestorOf(focused) && focused->reports_position())
                shown = focused;
            for (kit::data_grid* g : screen->findChildren<kit::data_grid*>())
                if (!shown && g->reports_position() && g->isVisibleTo(screen))
                    shown = g;
        }
        // Both boxes are cleared, or they would go on showing the position from the screen that
        // was in front before.
        if (!shown) {
            bar->set_rec_no(QString());
            bar->set_rec_count(QString());
            return;
        }
        // Set before the try, so that this count remains when position_count throws and the
        // assignment does not happen.
        int count = shown->row_count();
        try {
            // As the grid reports it: a long list still being counted in
            // the background shows its rows read so far.
            count = shown->position_count();
        } catch (const db_error&) {
            // The rows at hand stand as the count; the grid reports the error itself.
        }
        const int row = shown->current_row();
        bar->set_rec_no(row >= 0 ? QString::number(row + 1) : QString());
        bar->set_rec_count(count >= 0 ? QString::number(count) : QString());
    });
}

} // namespace kavon::gridtools
