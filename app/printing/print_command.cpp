/*
 * Turns one press of the toolbar's print button into the print forms shown for the active screen.
 * install_print_command ties the button to print_active_form, which needs a connection and the
 * company's report titles before it looks at the screen. The forms come from the dispatch table,
 * or from the form registry for a screen the table does not list. While the table is consulted,
 * screen_view_state answers its conditions from the live screen and the callbacks of
 * screen_dialogs ask the user. A stop on the way leaves the lists of the result empty.
 */
#include "app/printing/print_command.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QDialogButtonBox>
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
#include "app/printing/tittle_report_form.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_title.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::printing {

const QString print_form_not_built = QStringLiteral(" فرم چاپي اين صفحه هنوز در اين نسخه آماده نشده است ");

// --- what the button reads ------------------------------------------------------

QString screen_view_state::name() const
{
    return view_.name();
}

// A missing grid, or one without a model, counts as 0 rows, so a `rows:` condition on it simply
// does not hold.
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

// A `tab:` condition carries only a number and no control name, so the tab control it refers to is
// fixed here.
int screen_view_state::tab() const
{
    return view_.tab_index(QStringLiteral("SSTab1"));
}

// A box the screen does not have reads as unticked: `box:X=0` holds on such a screen and `box:X=1`
// does not.
int screen_view_state::box_value(const QString& box) const
{
    return view_.check_box(box).value_or(false) ? 1 : 0;
}

// A missing combo and one with no text give the same empty answer.
QString screen_view_state::combo_text(const QString& combo) const
{
    return view_.combo_text(combo).value_or(QString());
}

// --- the dialogs of a press --------------------------------------------------------

namespace {

// The name is compared without regard to case, and any name other than the first two gets the last
// caption.
QString comment_caption(const QString& dialog)
{
    if (dialog.compare(QLatin1String("stock_part_comment"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("فرم توضيحات گزارش كالاها");
    if (dialog.compare(QLatin1String("file_real_comment"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("فرم توضيحات گزارش اشخاص حقيقي");
    return QStringLiteral("فرم توضيحات گزارش اشخاص حقوقي");
}

} // namespace

// The three editors share no common text setter, so each type is tried in turn. Plain text is set
// even on the rich editor, so markup characters in a comment stay as typed. A null box or another
// widget type is left alone, because qobject_cast then gives null.
static void set_text_of(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

namespace {

// The dialog has no parent, so the caller owns it; both callers hold it in a unique_ptr.
QDialog* small_dialog(const QString& name, const QString& caption)
{
    auto* dialog = new QDialog;
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setModal(true);
    return dialog;
}

// The buttons belong to the dialog. They only set its result and hide it; the caller reads the
// result, and the controls, after show_form.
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
    std::unique_ptr<QDialog> dialog(small_dialog(QStringLiteral("amval_no_barcode"), QStringLiteral(" فرم چاپي ليبل اموال & اموال ")));
    auto* layout = new QVBoxLayout(dialog.get());
    std::vector<QRadioButton*> buttons;
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(options[i], dialog.get());
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Radio buttons of one parent exclude each other, so with the first one ticked at the
        // start there is a choice whenever OK is pressed: OK straight away gives style 1.
        b->setChecked(i == 0);
        layout->addWidget(b);
        buttons.push_back(b);
    }
    layout->addWidget(ok_cancel(dialog.get()));
    // Centred across the screen, a quarter of the height it leaves free
    // above it.
    place_dialog(dialog.get(), 0.25);
    QPointer<QDialog> guard(dialog.get());
    show_form(dialog.get());
    if (!guard || dialog->result() != QDialog::Accepted)
        return 0;
    // The style is the button's index plus one, which keeps 0 free for cancel: Option3 sits at
    // index 2 and returns 3. These numbers are what the table's `label:` conditions compare with.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return int(i) + 1;
    return 0;
}

} // namespace

// The callbacks may run after other dialogs of the same press, so the screen is held by a
// QPointer: if it is destroyed meanwhile, ask_comment gets null and not a dangling pointer. The
// other two callbacks do not depend on the screen.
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
    // Without a shared connection the press ends silently with an empty result.
    if (!conn)
        return result;
    QString print_time;
    try {
        // This comes before any look at the screen, so the titles form opens even when no screen
        // is in front. The user has to press print again once the titles are stored.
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
        // Read once per press, so the forms of one press all carry the same print time. A database
        // error here is reported and nothing is printed.
        print_time = server_date_time(*conn);
    } catch (const db_error& e) {
        report_db_error(e);
        return result;
    }

    // The view above ended with the try block; this one must live until the last form is shown,
    // since state_view refers to it.
    const kit::screen_view view(screen);
    const report_context context = report_context::from_login(state, print_time);
    QStringList forms;
    // The table has precedence. A screen listed there whose conditions all fail yields no form and
    // does not fall back to the registry's own form for the screen.
    if (print_dispatch_table::instance().contains(view.name())) {
        const screen_view_state state_view(view);
        forms = choose_print_forms(state_view, dialogs);
    } else if (const QString own = print_form_registry::instance().screen_form(view.name()); !own.isEmpty()) {
        forms << own;
    }
    // A form missing from the registry is noted and skipped, so the ones after it still get their
    // turn. A form whose show() returns false appears in neither list.
    for (const QString& form : forms) {
        if (!print_form_registry::instance().contains(form)) {
            result.not_built << form;
            continue;
        }
        if (!view)
            break;   // the screen was closed from a dialog of this press
        if (print_form_registry::instance().show(form, view.widget(), context))
            result.shown << form;
    }
    // The notice is kept for a press that showed nothing. With two chosen forms, one unregistered
    // and one shown, the user sees the second and no notice, while not_built still names the
    // first.
    if (!result.not_built.isEmpty() && result.shown.isEmpty())
        show_notice(print_form_not_built);
    return result;
}

// The name must match the one print_active_form passes to open_form. The form is created when it
// is opened and takes the login current at that moment.
void register_print_forms()
{
    form_registry::instance().add(QStringLiteral("tittle_report"), [](const form_args&) -> QWidget* {
        return new tittle_report_form(current_login());
    });
}

// Registration comes first, so that the titles form is known before the button can ask for it. The
// handler keeps a reference to `state` and the bare `area` pointer, so both must outlive its last
// call. The active screen is looked up anew at each press.
void install_print_command(main_toolbar& toolbar, QMdiArea* area, login_state& state)
{
    register_print_forms();
    toolbar.set_handler(QStringLiteral("printer"), [area, &state] {
        QWidget* screen = kit::active_screen(area);
        print_active_form(screen, state, screen_dialogs(screen));
    });
}

} // namespace kavon::printing
