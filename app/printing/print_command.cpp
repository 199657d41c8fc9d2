#include "app/printing/print_command.h"
#include "items/item_list_layouts.h"

#include "centres/centre_kind.h"
#include "centres/list_report.h"
#include "services/reports/print_form.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/mainwindow/main_toolbar.h"
#include "app/printing/person_lists.h"
#include "app/printing/tittle_report_form.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "secretariat/misc_docs/misc_docs_form.h"
#include "secretariat/misc_docs/misc_docs_print.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_print.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/workflow/sender_print.h"
#include "secretariat/admin/receipt_list_form.h"
#include "secretariat/admin/receipt_list_print.h"
#include "secretariat/exceptions/exception_prints.h"
#include "secretariat/admin/action_log_print.h"
#include "kit/log/log_screen.h"
#include "secretariat/admin/work_file_form.h"
#include "secretariat/admin/work_file_print.h"
#include "secretariat/book_print/book_print.h"
#include "secretariat/reports/statistics_print.h"
#include "secretariat/reports/statistics_screen.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::printing {

const QString print_form_not_built = QStringLiteral(" فرم چاپي اين صفحه هنوز در اين نسخه آماده نشده است ");

namespace {

std::vector<grid_print>& grid_prints()
{
    static std::vector<grid_print> prints;
    return prints;
}

const grid_print* grid_print_of(const QString& screen)
{
    for (const grid_print& p : grid_prints())
        if (p.screen.compare(screen, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// A report row is drawn about 15 twips per pixel of the grid's column; the
// columns are narrowed together when they would not fit on the page.
constexpr int twips_per_pixel = 15;
constexpr int widest_register = 10200;
constexpr int widest_column = 4500;   // a stretched last column stays readable

QString report_caption(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return (amp < 0 ? caption : caption.left(amp)).trimmed();
}

} // namespace

// --- registry -----------------------------------------------------------------

print_form_registry& print_form_registry::instance()
{
    static print_form_registry registry;
    return registry;
}

void print_form_registry::add(const QString& form, print_form_maker maker)
{
    makers_.insert(form.toUpper(), std::move(maker));
}

void print_form_registry::remove(const QString& form)
{
    makers_.remove(form.toUpper());
}

bool print_form_registry::contains(const QString& form) const
{
    return makers_.contains(form.toUpper());
}

QWidget* print_form_registry::show(const QString& form, const kit::screen_view& screen,
                                   const report_context& context) const
{
    const auto it = makers_.constFind(form.toUpper());
    return it == makers_.constEnd() ? nullptr : (*it)(screen, context);
}

void add_grid_print(const grid_print& print)
{
    auto& prints = grid_prints();
    std::erase_if(prints, [&](const grid_print& p) { return p.screen.compare(print.screen, Qt::CaseInsensitive) == 0; });
    prints.push_back(print);
    const QString grid = print.grid, form = print.form;
    print_form_registry::instance().add(form, [grid, form](const kit::screen_view& screen, const report_context& context) -> QWidget* {
        QTableView* table = screen.table(grid);
        if (!table || !table->model() || table->model()->rowCount() == 0)
            return nullptr;
        return show_grid_register(*table, form, screen.caption(), context);
    });
}

register_outline grid_register(QTableView& grid, const QString& caption)
{
    register_outline decl;
    QAbstractItemModel* model = grid.model();
    if (!model)
        return decl;
    decl.title = report_caption(caption);
    const QHeaderView* header = grid.horizontalHeader();
    std::vector<int> shown;   // model columns of decl.columns
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (grid.isColumnHidden(c))
            continue;
        register_column col;
        col.caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        col.field = model->headerData(c, Qt::Horizontal, column_name_role).toString();
        if (col.field.isEmpty())
            col.field = col.caption;
        col.width = grid.columnWidth(c) * twips_per_pixel;
        decl.columns.push_back(col);
        shown.push_back(c);
    }
    if (decl.columns.empty())
        return decl;
    // A column is at least as wide as its widest value in the report's font
    // (a date and time shown whole in the grid was cut on paper).
    if (auto* rows = qobject_cast<kit::grid_proxy*>(model))
        rows->fetch_all();
    const std::vector<int> needed = detail_text_widths(decl, *model, shown);
    int total_width = 0;
    for (size_t i = 0; i < decl.columns.size(); ++i) {
        register_column& col = decl.columns[i];
        col.width = std::clamp(std::max(col.width, needed[i]), 400, widest_column);
        total_width += col.width;
    }
    if (total_width > widest_register) {
        std::vector<int> widths;
        for (const register_column& col : decl.columns)
            widths.push_back(col.width);
        widths = fit_column_widths(std::move(widths), widest_register);
        for (size_t i = 0; i < widths.size(); ++i)
            decl.columns[i].width = widths[i];
    }
    return decl;
}

QWidget* show_grid_register(QTableView& grid, const QString& form, const QString& caption,
                            const report_context& context)
{
    QAbstractItemModel* model = grid.model();
    if (!model)
        return nullptr;
    const register_outline decl = grid_register(grid, caption);
    if (decl.columns.empty())
        return nullptr;
    print_form_def def;
    def.name = form;
    def.layout = [form, decl] { return register_layout(form, decl); };
    return show_print_form(def, context, *model);
}

// --- what the button reads ------------------------------------------------------

QString screen_view_state::name() const
{
    return view_.name();
}

int screen_view_state::grid_rows(const QString& grid) const
{
    QTableView* table = view_.table(grid);
    return table && table->model() ? table->model()->rowCount() : 0;
}

QString screen_view_state::focused_control() const
{
    QWidget* focus = view_.focused_control();
    return focus ? focus->objectName() : QString();
}

int screen_view_state::tab() const
{
    return view_.tab_index(QStringLiteral("SSTab1"));
}

int screen_view_state::box_value(const QString& box) const
{
    return view_.check_box(box).value_or(false) ? 1 : 0;
}

QString screen_view_state::combo_text(const QString& combo) const
{
    return view_.combo_text(combo).value_or(QString());
}

// --- the dialogs of a press --------------------------------------------------------

namespace {

QString comment_caption(const QString& dialog)
{
    if (dialog.compare(QLatin1String("stock_part_comment"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("فرم توضيحات گزارش كالاها");
    if (dialog.compare(QLatin1String("file_real_comment"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("فرم توضيحات گزارش اشخاص حقيقي");
    return QStringLiteral("فرم توضيحات گزارش اشخاص حقوقي");
}

} // namespace

QString text_of(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

static void set_text_of(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

QWidget* comment_box(QWidget* screen)
{
    if (!screen)
        return nullptr;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->objectName().compare(QLatin1String("comment"), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

namespace {

QDialog* small_dialog(const QString& name, const QString& caption)
{
    auto* dialog = new QDialog;
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setModal(true);
    return dialog;
}

QDialogButtonBox* ok_cancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("تاييد"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The screen's report comment: the dialog shows it, OK writes it back and
// cancel keeps it; the print goes on either way.
void ask_comment(QWidget* screen, const QString& dialog_name)
{
    QWidget* box = comment_box(screen);
    std::unique_ptr<QDialog> dialog(small_dialog(dialog_name, comment_caption(dialog_name)));
    auto* text = new QLineEdit(text_of(box), dialog.get());
    text->setObjectName(QStringLiteral("Text1"));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(text);
    layout->addWidget(ok_cancel(dialog.get()));
    QPointer<QDialog> guard(dialog.get());
    show_form(dialog.get());
    if (guard && dialog->result() == QDialog::Accepted && box)
        set_text_of(box, text->text());
}

// The asset label style: 1 to 4, 0 when cancelled.
int ask_label_style()
{
    static const QStringList options = {QStringLiteral("ليبل اموال"), QStringLiteral("ليبل اموال با بارکد"),
                                        QStringLiteral("ليبل اموال با نام"), QStringLiteral("ليبل اموال با نام و بارکد")};
    std::unique_ptr<QDialog> dialog(small_dialog(QStringLiteral("amval_no_barcode"), QStringLiteral("نوع ليبل")));
    auto* layout = new QVBoxLayout(dialog.get());
    std::vector<QRadioButton*> buttons;
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(options[i], dialog.get());
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        b->setChecked(i == 0);
        layout->addWidget(b);
        buttons.push_back(b);
    }
    layout->addWidget(ok_cancel(dialog.get()));
    QPointer<QDialog> guard(dialog.get());
    show_form(dialog.get());
    if (!guard || dialog->result() != QDialog::Accepted)
        return 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return int(i) + 1;
    return 0;
}

} // namespace

dispatch_dialogs screen_dialogs(QWidget* screen)
{
    QPointer<QWidget> target(screen);
    dispatch_dialogs d;
    d.comment = [target](const QString& dialog) { ask_comment(target, dialog); };
    d.label_style = [] { return ask_label_style(); };
    d.ask = [](const QString& question) { return msg_yesno(question) != 0; };
    return d;
}

// --- one press ----------------------------------------------------------------------

press_result print_active_form(QWidget* screen, const login_state& state, const dispatch_dialogs& dialogs)
{
    press_result result;
    connection* conn = state.shared_connection.get();
    if (!conn)
        return result;
    QString print_time;
    try {
        if (!has_report_titles(*conn, state.current_company)) {
            // Titles first: the screen comes to the front and this press
            // prints nothing.
            result.titles_opened = true;
            open_form(QStringLiteral("tittle_report"));
            return result;
        }
        const kit::screen_view view(screen);
        if (!view || view.is_report_window())
            return result;
        print_time = server_date_time(*conn);
    } catch (const db_error& e) {
        report_db_error(e);
        return result;
    }

    const kit::screen_view view(screen);
    const report_context context = report_context::from_login(state, print_time);
    QStringList forms;
    if (print_dispatch_table::instance().contains(view.name())) {
        const screen_view_state state_view(view);
        forms = choose_print_forms(state_view, dialogs);
    } else if (const grid_print* own = grid_print_of(view.name())) {
        forms << own->form;
    }
    for (const QString& form : forms) {
        if (!print_form_registry::instance().contains(form)) {
            result.not_built << form;
            continue;
        }
        if (!view)
            break;   // the screen was closed from a dialog of this press
        if (print_form_registry::instance().show(form, view, context))
            result.shown << form;
    }
    if (!result.not_built.isEmpty() && result.shown.isEmpty())
        show_notice(print_form_not_built);
    return result;
}

void register_print_forms()
{
    form_registry::instance().add(QStringLiteral("tittle_report"), [](const form_args&) -> QWidget* {
        return new tittle_report_form(current_login());
    });
    // The registers of the administration print their list grids.
    add_grid_print({QStringLiteral("company"), QStringLiteral("SSDBGrid2"), QStringLiteral("company_REP")});
    add_grid_print({QStringLiteral("company_collection"), QStringLiteral("SSDBGrid2"),
                    QStringLiteral("company_collection_REP")});
    add_grid_print({QStringLiteral("carbar"), QStringLiteral("SSDBGrid2"), QStringLiteral("carbar_REP")});
    add_grid_print({QStringLiteral("carbar_control"), QStringLiteral("SSDBGrid1"), QStringLiteral("carbar_control_REP")});
    // The centre and project registers print their lists.
    for (const centres::centre_kind* kind : {&centres::centre(), &centres::project()})
        print_form_registry::instance().add(
            centres::list_report(*kind).name, [kind](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                QTableView* table = screen.table(QStringLiteral("SSDBGrid1"));
                return table && table->model() ? centres::show_list_report(*kind, *table->model(), context) : nullptr;
            });
    // The letter registers print the letter shown.
    for (int kind = 1; kind <= 3; ++kind) {
        const QString form = secretariat::letter_variant_of(kind).form_name + QStringLiteral("_REP");
        print_form_registry::instance().add(form, [](const kit::screen_view& view, const report_context& context) -> QWidget* {
            auto* letters = qobject_cast<secretariat::letter_form*>(view.widget());
            return letters ? secretariat::show_letter_print(*letters, context) : nullptr;
        });
    }
    // The workflow request, notice and archive screens print the document shown.
    for (const secretariat::sender_kind kind : {secretariat::sender_kind::request, secretariat::sender_kind::notice,
                                                secretariat::sender_kind::archive})
        print_form_registry::instance().add(
            secretariat::sender_sheet_name(kind), [](const kit::screen_view& view, const report_context& context) -> QWidget* {
                auto* sender = dynamic_cast<const secretariat::sender_printable*>(view.widget());
                return sender ? secretariat::show_sender_print(*sender, context) : nullptr;
            });
    register_person_print_forms();
    // The 32 item lists: the result grid's rows in its sort and filter, the
    // screen's comment under the title. The dispatch table picks the list.
    for (const items::item_list_layout& layout : items::item_list_layouts())
        print_form_registry::instance().add(
            items::item_list_form_name(layout.number),
            [layout](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                QTableView* table = screen.table(QStringLiteral("SSDBGrid3"));
                if (!table || !table->model() || table->model()->rowCount() == 0)
                    return nullptr;
                QWidget* comment = screen.widget() ? comment_box(screen.widget()) : nullptr;
                return show_print_form(items::item_list_print_form(layout), context, *table->model(),
                                       {{QStringLiteral("Text1"), comment ? text_of(comment) : QString()}});
            });    // The receipt lists of finalised letters print their listed letters.
    for (const secretariat::receipt_list_decl* d : secretariat::receipt_lists())
        print_form_registry::instance().add(d->print_form, [](const kit::screen_view& view, const report_context& context) -> QWidget* {
            auto* screen = qobject_cast<secretariat::receipt_list_form*>(view.widget());
            return screen ? secretariat::show_receipt_print(*screen, context) : nullptr;
        });
    // The miscellaneous documents print their found list.
    print_form_registry::instance().add(QStringLiteral("kavon_sanad_rep"),
                                        [](const kit::screen_view& view, const report_context& context) -> QWidget* {
                                            auto* screen = qobject_cast<secretariat::misc_docs_form*>(view.widget());
                                            return screen ? secretariat::show_misc_docs_print(*screen, context) : nullptr;
                                        });
    // The secretariat's activity log prints its listed rows under its filter.
    print_form_registry::instance().add(secretariat::action_log_print_name,
                                        [](const kit::screen_view& view, const report_context& context) -> QWidget* {
                                            auto* screen = qobject_cast<kit::log_screen*>(view.widget());
                                            return screen ? secretariat::show_action_log_print(*screen, context) : nullptr;
                                        });
    // The secretariat's work dossiers print their search result.
    print_form_registry::instance().add(QStringLiteral("kavon_file_rep"),
                                        [](const kit::screen_view& view, const report_context& context) -> QWidget* {
                                            auto* screen = qobject_cast<secretariat::work_file_form*>(view.widget());
                                            return screen ? secretariat::show_work_file_print(*screen, context) : nullptr;
                                        });
    // The secretariat's referral receipt and exception lists print their
    // listed rows in the layout of the kind they listed.
    for (const secretariat::exception_print& p : secretariat::exception_prints())
        print_form_registry::instance().add(p.layout.form, [form = p.layout.form](const kit::screen_view& view,
                                                                                   const report_context& context) {
            return secretariat::show_exception_print(form, view, context);
        });
    // The automation's letter books and cardex reports print their letter
    // grid in one of their column tables.
    for (const secretariat::book_print_decl* d : secretariat::automation_book_and_cardex_prints())
        print_form_registry::instance().add(d->form, [d](const kit::screen_view& view, const report_context& context) {
            return secretariat::show_book_print(*d, view, context);
        });
    // The letter statistics print their counted rows with page and report sums.
    for (const secretariat::reports::statistic_decl& d : secretariat::reports::letter_statistics())
        print_form_registry::instance().add(d.print_form, [](const kit::screen_view& view, const report_context& context) -> QWidget* {
            auto* screen = qobject_cast<secretariat::reports::statistics_screen*>(view.widget());
            return screen ? secretariat::reports::show_statistic_print(*screen, context) : nullptr;
        });
    // The secretariat's letter books print their letter grid the same way.
    for (const secretariat::book_print_decl& d : secretariat::secretariat_book_prints())
        print_form_registry::instance().add(d.form, [&d](const kit::screen_view& view, const report_context& context) {
            return secretariat::show_book_print(d, view, context);
        });
    // The secretariat's cardex reports print their letter list.
    for (const secretariat::book_print_decl& d : secretariat::secretariat_cardex_prints())
        print_form_registry::instance().add(d.form, [&d](const kit::screen_view& view, const report_context& context) {
            return secretariat::show_book_print(d, view, context);
        });
}

void install_print_command(main_toolbar& toolbar, QMdiArea* area, login_state& state)
{
    register_print_forms();
    toolbar.set_handler(QStringLiteral("printer"), [area, &state] {
        QWidget* screen = kit::active_screen(area);
        print_active_form(screen, state, screen_dialogs(screen));
    });
}

} // namespace kavon::printing
