/*
 * Builds two screens that move persons out to exchange files and back in, each split into a
 * compute step that fills the grid and a save step that writes. On export, compute reads a code
 * range and keeps it in computed_, and save hands that range to export_persons. On import, compute
 * loads a set into loaded_, and save hands that set to import_persons. An empty grid model makes
 * save refuse, so a compute has to succeed first. The setup right is tested when a screen is
 * opened and again in save.
 */
#include "parties/person_exchange_forms.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_screen.h"
#include "kit/session.h"
#include "kit/grid/exchange_form.h"
#include "kit/grid/exchange_grid.h"
#include "kit/work/long_login.h"
#include "kit/work/long_task.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::parties {

namespace {

// The folder dialog's caption.
const QString folder_title = QStringLiteral("لطفا محل را مشخص نماييد");

const QString setup_form_name = QStringLiteral("file_setup");

// Pairs names and captions by position and loops over names alone, so captions must hold at least
// as many entries. Names {a, b} with captions {X, Y} give {a, X} and {b, Y}.
std::vector<kit::report_column> columns_of(const QStringList& names, const QStringList& captions)
{
    std::vector<kit::report_column> out;
    for (int i = 0; i < names.size(); ++i)
        out.push_back({names[i], captions[i]});
    return out;
}

const std::vector<kit::report_column>& export_columns()
{
    // Built on the first call and shared by later ones. The captions must follow the order of
    // export_grid_columns(), because only the position links them.
    static const std::vector<kit::report_column> c = columns_of(
        export_grid_columns(),
        {QStringLiteral("سريال"), QStringLiteral("عنوان"), QStringLiteral("نام "), QStringLiteral("فاميلي"),
         QStringLiteral("طبقه"), QStringLiteral("فعاليت"), QStringLiteral("بخش"), QStringLiteral("ارتباط"),
         QStringLiteral("شهر"), QStringLiteral("استان"), QStringLiteral("كد پستي"), QStringLiteral("آدرس"),
         QStringLiteral("e_mail"), QStringLiteral("اينترنت")});
    return c;
}

const std::vector<kit::report_column>& import_columns()
{
    static const std::vector<kit::report_column> c = columns_of(
        import_grid_columns(),
        {QStringLiteral("سريال"), QStringLiteral("عنوان"), QStringLiteral("نام"), QStringLiteral("فاميلي"),
         QStringLiteral("طبقه"), QStringLiteral("فعاليت"), QStringLiteral("بخش"), QStringLiteral("ارتباط")});
    return c;
}

QPushButton* command(QWidget* owner, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Returns the grid and hands the row model back through model, so that the form can replace the
// rows later. Rows are selected whole and cannot be edited, which keeps the listing as computed.
kit::data_grid* make_grid(QWidget* owner, kit::report_memory_rows*& model, const std::vector<kit::report_column>& columns)
{
    model = new kit::report_memory_rows(columns, owner);
    auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), owner);
    grid->set_source(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

// The party tools run under the party settings right, checked again when
// they write.
bool may_run() { return may_open_form(setup_form_name); }

} // namespace

person_export_form::person_export_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    kit::set_up_exchange_form(this, QStringLiteral("file_person_export"), exchange_texts::export_caption);

    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("mserial1"));
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("mserial2"));
    for (QLineEdit* box : {from_, to_}) {
        attach_number_filter(box);
        box->setMaximumWidth(140);
    }
    auto* same = command(this, "SSCommand1", QStringLiteral("تا"));
    connect(same, &QPushButton::clicked, this, [this] { to_->setText(from_->text()); });
    const kit::export_buttons commands = kit::make_export_buttons(this, [this] { compute(); }, [this] { save(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("از سريال"), this));
    top->addWidget(from_);
    top->addWidget(same);
    top->addWidget(to_);
    top->addWidget(commands.calc);
    top->addWidget(commands.update);
    top->addStretch();
    grid_ = make_grid(this, model_, export_columns());
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(grid_);
    // A failed read of the bounds is reported and leaves both boxes empty; the screen still opens
    // and a range can be typed.
    try {
        const code_range bounds = code_bounds(kit::store_login(state_));
        from_->setText(bounds.from);
        to_->setText(bounds.to);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    resize(860, 480);
}

bool person_export_form::compute()
{
    const code_range range{from_->text().trimmed(), to_->text().trimmed()};
    try {
        const store::login who = kit::store_login(state_);
        // An empty optional means the listing was stopped. That differs from an empty vector,
        // which counts as success and simply shows no rows.
        std::optional<std::vector<QVariantList>> rows = kit::run_long_as<std::vector<QVariantList>>(
            this, windowTitle(), who, [&](const store::login& on, work_progress& p) {
                p.begin_step(exchange_texts::step_read + exchange::file_names[0]);
                return export_grid_rows(on, range);
            });
        if (!rows) {
            // A stopped listing shows no list, so that a save cannot write
            // the one shown before.
            model_->set_rows({});
            return false;
        }
        model_->set_rows(std::move(*rows));
    } catch (const db_error& e) {
        // After an error neither the rows nor computed_ have changed, so the earlier listing and
        // its range still belong together.
        report_db_error(e);
        return false;
    }
    // Set only once the new rows are in the model, so that a save matches the grid. If 10 to 20
    // was computed and the boxes now say 30 to 40, save still writes 10 to 20.
    computed_ = range;
    return true;
}

bool person_export_form::save()
{
    if (model_->rowCount() == 0) {
        show_notice_text(exchange_texts::nothing_selected);
        return false;
    }
    if (!may_run())
        return false;
    const QString folder = kit::chosen_exchange_folder(this, folder_title, choose_);
    if (folder.isEmpty())
        return false;
    if (!ask_question(exchange_texts::overwrite_question))
        return false;
    return kit::run_long_noticed(this, state_, [&](const store::login& on, work_progress& p) {
        const export_result r = export_persons(on, computed_, folder, p);
        return kit::noticed_outcome{r.done, r.message};
    });
}

person_import_form::person_import_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    // choose_ is passed by address, so that a choice set after construction can still be found
    // there.
    const kit::exchange_folder_row bar = kit::set_up_import_form(
        this, QStringLiteral("file_person_import"), exchange_texts::import_caption, folder_title, &choose_, [this] { compute(); }, [this] { save(); });
    path_ = bar.path;
    // Neither option is checked at the start, so save has to get an explicit choice between adding
    // and replacing. With the form as their common parent, Qt lets only one of the two be checked.
    add_new_ = new QRadioButton(exchange_texts::add_new, this);
    add_new_->setObjectName(QStringLiteral("SSOption1"));
    replace_all_ = new QRadioButton(exchange_texts::replace_all, this);
    replace_all_->setObjectName(QStringLiteral("SSOption2"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(add_new_);
    modes->addWidget(replace_all_);
    modes->addStretch();
    grid_ = make_grid(this, model_, import_columns());
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar.layout);
    column->addLayout(modes);
    column->addWidget(grid_);
    resize(760, 480);
}

bool person_import_form::compute()
{
    const QString folder = path_->text().trimmed();
    if (folder.isEmpty()) {
        show_message(exchange_texts::no_folder);
        path_->setFocus();
        return false;
    }
    // The results are collected in locals first. An unfinished or refused load returns before
    // loaded_ and the grid are touched, so a set shown earlier can still be saved.
    std::shared_ptr<person_set> set;
    std::vector<QVariantList> rows;
    if (!kit::run_long_task(this, windowTitle(), [&](work_progress& p) {
            set = std::make_shared<person_set>(load_person_set(folder, p));
            if (set->refusal.isEmpty())
                rows = import_grid_rows(*set);
        }))
        return false;
    // The set is sure to be there only when the task came to its end, so the return above has to
    // come before this read.
    if (!set->refusal.isEmpty()) {
        show_message(set->refusal);
        path_->setFocus();
        return false;
    }
    // Both are replaced together, because save writes loaded_ while the user judges by the grid.
    loaded_ = std::move(set);
    model_->set_rows(std::move(rows));
    return true;
}

bool person_import_form::save()
{
    if (!add_new_->isChecked() && !replace_all_->isChecked()) {
        show_message(exchange_texts::no_mode);
        add_new_->setFocus();
        return false;
    }
    // The grid is tested as well as loaded_, because a set can load without a refusal and still
    // give no rows.
    if (!loaded_ || model_->rowCount() == 0) {
        show_message(exchange_texts::nothing_loaded);
        return false;
    }
    if (!may_run())
        return false;
    const import_mode mode = add_new_->isChecked() ? import_mode::add_new : import_mode::replace_all;
    if (!ask_question(mode == import_mode::add_new ? exchange_texts::add_question : exchange_texts::replace_question))
        return false;
    // This copy of the pointer keeps the set alive for the steps below, even if loaded_ is
    // replaced meanwhile.
    const std::shared_ptr<const person_set> set = loaded_;
    // The set is checked before the last question; the import checks it
    // again.
    return kit::run_checked_import(
        this, state_,
        {[&](const store::login& on, work_progress& p) {
             p.begin_step(exchange_texts::step_check);
             return kit::import_step{false, check_person_set(on, *set).value_or(QString())};
         },
         [] { return ask_question(exchange_texts::company_question); },
         [&](const store::login& on, work_progress& p) {
             const import_result r = import_persons(on, *set, mode, p);
             return kit::import_step{r.done, r.message};
         },
         {}});
}

void register_person_exchange_forms()
{
    form_registry& r = form_registry::instance();
    // Both need the right of the party settings they are reached from.
    r.add(QStringLiteral("file_person_export"), [](const form_args&) -> QWidget* {
        // Without the right the factory returns nullptr and no screen is built.
        return may_run() ? new person_export_form(current_login()) : nullptr;
    });
    r.add(QStringLiteral("file_person_import"), [](const form_args&) -> QWidget* {
        return may_run() ? new person_import_form(current_login()) : nullptr;
    });
}

} // namespace kavon::parties
