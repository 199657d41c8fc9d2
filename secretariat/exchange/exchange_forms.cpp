/*
 * Builds the export and import screens for letter exchange and leaves the SQL, the files and the
 * database writes to letter_exchange. On both screens compute() fills the grid and save() does the
 * work, refusing while the grid has no rows. The export remembers the kinds and dates of its last
 * successful listing and writes by those, while the import rereads the folder's files when it
 * checks and when it writes. Both constructors must have built the grid model before either method
 * runs.
 */
#include "secretariat/exchange/exchange_forms.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/exchange_form.h"
#include "kit/grid/exchange_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/work/long_login.h"
#include "secretariat/exchange/letter_exchange.h"
#include "services/data/persian_date_edit.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::secretariat::exchange {

namespace {

const QString folder_title = QStringLiteral("لطفا محل را مشخص نماييد");
const QString question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");

// The grid's columns: caption, field, shown, alignment.
const std::vector<kit::exchange_column>& grid_columns()
{
    static const std::vector<kit::exchange_column> c{
        {QStringLiteral("توضيحات"), QStringLiteral("attach"), true, Qt::AlignRight},
        {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras"), false, Qt::AlignRight},
        {QStringLiteral("پيوست"), QStringLiteral("peavast"), true, Qt::AlignRight},
        {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), true, Qt::AlignCenter},
        {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), true, Qt::AlignCenter},
        {QStringLiteral("تاريخ ثبت"), QStringLiteral("daftar_date"), true, Qt::AlignCenter},
        {QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), true, Qt::AlignCenter},
    };
    return c;
}

// The model comes back through the reference into the form's model_, which both save() methods use
// without a null test.
QTableView* make_grid(QWidget* owner, QStandardItemModel*& model)
{
    return kit::make_exchange_grid(owner, QStringLiteral("SSDBGrid1"), grid_columns(), model);
}

QStandardItemModel* filled_model(const std::vector<QString>& columns, const std::vector<QVariantList>& rows,
                                 work_progress& progress)
{
    return kit::filled_exchange_model(grid_columns(), columns, rows, progress);
}

// The cast is unchecked, so pass only a grid that came from make_grid(). The old model is taken by
// reference so that the form's model_ can follow the one on show.
void show_model(QTableView* grid, QStandardItemModel*& old, QStandardItemModel* model, QWidget* owner)
{
    kit::show_exchange_model(static_cast<kit::data_grid*>(grid), grid_columns(), old, model, owner);
}

QString chosen_folder(QWidget* owner, const folder_choice& choose)
{
    return kit::chosen_exchange_folder(owner, folder_title, choose);
}

} // namespace

letter_export_form::letter_export_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    kit::set_up_exchange_form(this, QStringLiteral("kavon_sanad_export"), texts::export_caption);

    const kit::exchange_dates range = kit::make_exchange_dates(this, "SSCommand1", QStringLiteral("<<"));
    from_ = range.from;
    to_ = range.to;
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("از تاريخ ثبت"), this));
    dates->addWidget(from_);
    dates->addWidget(range.copy);
    dates->addWidget(to_);

    // The position in these arrays is the letter kind's code less one, and compute() and
    // kind_box() rely on that order.
    const char* names[3] = {"nameh_in", "nameh_out", "nameh_int"};
    const QString captions[3] = {QStringLiteral("نامه هاي وارده"), QStringLiteral("نامه هاي صادره"),
                                 QStringLiteral("نامه هاي داخلي")};
    auto* kinds = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        kinds_[i] = new QCheckBox(captions[i], this);
        kinds_[i]->setObjectName(QLatin1String(names[i]));
        kinds_[i]->setChecked(true);
        kinds->addWidget(kinds_[i]);
    }
    const kit::export_buttons commands = kit::make_export_buttons(this, [this] { compute(); }, [this] { save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(commands.calc);
    buttons->addWidget(commands.update);
    buttons->addStretch();

    grid_ = make_grid(this, model_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(dates);
    column->addLayout(kinds);
    column->addLayout(buttons);
    column->addWidget(grid_);

    // The default range is the last registration day.
    try {
        // Where the company has no registered letter this is empty_date_text. Both boxes get the
        // same value, so the first range covers a single day.
        const QString latest = latest_registration(kit::store_login(state_));
        from_->set_date_text(latest);
        to_->set_date_text(latest);
    } catch (const db_error& e) {
        // A failed look-up is only reported; the form still opens, without the default range.
        report_db_error(e);
    }
    resize(760, 480);
}

QCheckBox* letter_export_form::kind_box(int code) const
{
    // Codes start at 1: kind_box(2) gives kinds_[1], the outgoing box, while 0 or 4 gives null.
    return code >= 1 && code <= 3 ? kinds_[code - 1] : nullptr;
}

bool letter_export_form::compute()
{
    // An impossible date is refused at its box before anything is read.
    for (persian_date_edit* box : {from_, to_})
        if (!box->validate()) {
            // Returning here leaves the grid and the remembered choice as they were, so the two
            // still agree.
            box->setFocus();
            return false;
        }
    // With no kind ticked the selection gets the condition 1 = 0 and lists nothing, rather than
    // letters of every kind.
    export_choice c;
    c.incoming = kinds_[0]->isChecked();
    c.outgoing = kinds_[1]->isChecked();
    c.internal = kinds_[2]->isChecked();
    c.from = from_->date_text();
    c.to = to_->date_text();
    try {
        const store::login who = kit::store_login(state_);
        const selection s = export_selection(who, c);
        // The query's column list is built from the same names, so each value in a row falls under
        // its own column.
        const QStringList names = letter_columns();
        // A year's letters are listed beside the window. A listing that
        // did not end leaves the grid empty and nothing chosen, so that a
        // save cannot write the list shown before.
        if (!kit::list_exchange_rows(this, static_cast<kit::data_grid*>(grid_), grid_columns(), model_,
                                     who.db().params(), texts::step_read, std::vector<QString>(names.begin(), names.end()),
                                     [&](connection& conn, work_progress&) { return conn.rows(s.sql, s.params); })) {
            forget_computed();
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Remembered only after the listing has succeeded. If only incoming is ticked now and outgoing
    // is ticked afterwards, computed_ stays true, false, false and save() exports code 1 alone
    // until the next compute.
    for (int i = 0; i < 3; ++i)
        computed_[i] = kinds_[i]->isChecked();
    computed_from_ = c.from;
    computed_to_ = c.to;
    return true;
}

void letter_export_form::forget_computed()
{
    // Three false kinds make the export's selection match no letter, so export_letters() would end
    // with its no-letters message even if it were reached.
    for (bool& kind : computed_)
        kind = false;
    computed_from_.clear();
    computed_to_.clear();
}

bool letter_export_form::save()
{
    // The grid is only tested for being empty. The export runs the selection again, so a letter
    // finalised since the compute is written too if it falls in the remembered kinds and dates.
    if (model_->rowCount() == 0) {
        show_notice_text(texts::no_letters);
        return false;
    }
    const QString folder = chosen_folder(this, choose_);
    // An empty folder means none was chosen, and the save ends without a message.
    if (folder.isEmpty())
        return false;
    if (!ask_question(question))
        return false;
    export_choice c;
    c.incoming = computed_[0];
    c.outgoing = computed_[1];
    c.internal = computed_[2];
    c.from = computed_from_;
    c.to = computed_to_;
    return kit::run_long_noticed(this, state_, [&](const store::login& on, work_progress& p) {
        // The right to exchange is tested inside export_letters(), which also replaces the old
        // files only once all five are written.
        const export_result r = export_letters(on, c, folder, p);
        return kit::noticed_outcome{r.done, r.message};
    });
}

letter_import_form::letter_import_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    // choose_ is still empty here and goes by address, so a function given later to
    // set_folder_choice() lands in the same object.
    const kit::exchange_folder_row top = kit::set_up_import_form(
        this, QStringLiteral("kavon_sanad_import"), texts::import_caption, folder_title, &choose_, [this] { compute(); }, [this] { save(); });
    path_ = top.path;
    grid_ = make_grid(this, model_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top.layout);
    column->addWidget(grid_);
    resize(760, 480);
}

bool letter_import_form::compute()
{
    // The file is read beside the window; the grid's model is made there.
    const QString folder = path_->text();
    // The task hands its results back through these two. The folder is read from its box
    // beforehand because widgets may be used only on the GUI thread.
    QString refusal;
    QStandardItemModel* read = nullptr;
    if (!kit::run_long_task(this, windowTitle(), [&](work_progress& p) {
            const letter_file file = read_letter_file(folder, p);
            refusal = file.refusal;
            if (refusal.isEmpty())
                read = filled_model(file.columns, file.rows, p);
        }))
        return false;
    // A refused file leaves read null, so this return must come before show_model(). The earlier
    // list stays in the grid.
    if (!refusal.isEmpty()) {
        show_message(refusal);
        path_->setFocus();
        return false;
    }
    // filled_model() is given no owner, since a QObject and its parent must live in the same
    // thread; the form is passed as owner only here.
    show_model(grid_, model_, read, this);
    return true;
}

bool letter_import_form::save()
{
    if (model_->rowCount() == 0) {
        show_message(texts::no_letters_import);
        return false;
    }
    const QString folder = path_->text();
    // check_letters() never sets done: an empty message is its sign that the letters passed. In
    // import_letters() a refusal tied to no single letter carries -1 as its failing letter.
    const auto step = [](const import_result& r) { return kit::import_step{r.done, r.message, r.failing_letter}; };
    // The codes are checked before the question; the import checks them
    // again inside.
    return kit::run_checked_import(
        this, state_,
        {[&](const store::login& on, work_progress& p) { return step(check_letters(on, folder, p)); },
         [] { return ask_question(texts::confirm); },
         [&](const store::login& on, work_progress& p) { return step(import_letters(on, folder, p)); },
         [this](int row) { kit::show_exchange_row(static_cast<kit::data_grid*>(grid_), model_, row); }});
}

void register_exchange_forms()
{
    form_registry& r = form_registry::instance();
    // current_login() is called when the form is opened, not at registration. The form keeps a
    // reference to that state, which must therefore outlive it.
    r.add(QStringLiteral("kavon_sanad_export"),
          [](const form_args&) -> QWidget* { return new letter_export_form(current_login()); });
    r.add(QStringLiteral("kavon_sanad_import"),
          [](const form_args&) -> QWidget* { return new letter_import_form(current_login()); });
}

} // namespace kavon::secretariat::exchange
