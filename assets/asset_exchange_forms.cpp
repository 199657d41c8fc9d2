/*
 * Two screens over the asset exchange functions: one lists cards by a filter and writes them out
 * as a file set, the other reads such a set and brings it into the current company. Both work in
 * two steps: compute fills the grid and remembers what it showed, and save acts on that memory,
 * not on the boxes as they stand by then. The export remembers a filter, the import a staged copy
 * of the files. Both steps of the import and the export's save need a transfer folder that
 * staging_folder accepts.
 */
#include "assets/asset_exchange_forms.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include "assets/asset_exchange.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/exchange_form.h"
#include "kit/grid/exchange_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/work/long_login.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::assets {

namespace {

using namespace asset_exchange_texts;

// The grid's columns from the label on; the import's shows `final` beside
// the label.
std::vector<kit::exchange_column> grid_columns(bool import)
{
    const auto c = [](const char* field, const char* caption, Qt::Alignment align = Qt::AlignRight) {
        return kit::exchange_column{QString::fromUtf8(caption), QLatin1String(field), true, align};
    };
    std::vector<kit::exchange_column> out{c("label", "پلاك دارايي", Qt::AlignCenter)};
    // With import true the list runs label, final, part and so on; with false part follows label
    // directly. A form must pass the same value for its grid and for its listings, or the two
    // would disagree on columns.
    if (import)
        out.push_back(c("final", "final", Qt::AlignCenter));
    const std::vector<kit::exchange_column> rest{
        c("part", "كد كالا"), c("label_name", "نام دارايي"), c("unit", "واحد"), c("serial", "سريال"), c("model", "مدل"),
        c("tamam", "قيمت تمام شده", Qt::AlignLeft), c("kharid_price", "قيمت خريد", Qt::AlignLeft),
        c("situation", "وضعيت"), c("ravash", "روش محاسبه"), c("zarib", "ضريب", Qt::AlignCenter),
        c("mofid", "عمر مفيد", Qt::AlignCenter), c("daftar", "ارزش دفتري", Qt::AlignLeft), c("moavan", "معاونت"),
        c("adareh", "اداره"), c("shoab", "شعبه"), c("building", "ساختمان"), c("room", "اتاق"),
        c("asghat_date", "تاريخ اسقاط", Qt::AlignCenter), c("asghat_money", "هزينه اسقاط", Qt::AlignLeft),
        c("asghat_sanad", "سند اسقاط"), c("sale_price", "قيمت فروش", Qt::AlignLeft),
        c("sale_money", "هزينه فروش", Qt::AlignLeft), c("sale_date", "تاريخ فروش", Qt::AlignCenter),
        c("sale_sanad", "سند فروش"), c("car_number", "شماره خودرو"), c("car_motor", "شماره موتور"),
        c("car_shasi", "شماره شاسي"), c("car_country", "كشور سازنده"), c("car_rang", "رنگ خودرو")};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

QPushButton* command(QWidget* owner, const char* name, const QString& text)
{
    return kit::named_button(owner, name, text);
}

} // namespace

// Defined here so that the header can hold it through a shared_ptr to an incomplete type and needs
// no include of asset_exchange.h.
struct asset_export_form::filter_state {
    asset_export_filter filter;
};

asset_export_form::asset_export_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    kit::set_up_exchange_form(this, QStringLiteral("amval_sanad_export"), export_caption);

    from_label_ = new QLineEdit(this);
    from_label_->setObjectName(QStringLiteral("mlabel1"));
    to_label_ = new QLineEdit(this);
    to_label_->setObjectName(QStringLiteral("mlabel2"));
    for (QLineEdit* box : {from_label_, to_label_})
        box->setMaxLength(20);
    auto* same_label = command(this, "SSCommand16", QStringLiteral("تا"));
    // Copies once, at the click: 100 in the first box gives the range 100 to 100, and a later edit
    // of the first box does not follow into the second.
    connect(same_label, &QPushButton::clicked, this, [this] { to_label_->setText(from_label_->text()); });
    const kit::exchange_dates dates = kit::make_exchange_dates(this, "SSCommand3", QStringLiteral("تا"));
    from_date_ = dates.from;
    to_date_ = dates.to;

    auto* ranges = new QGridLayout;
    ranges->addWidget(new QLabel(QStringLiteral("از پلاک"), this), 0, 0);
    ranges->addWidget(from_label_, 0, 1);
    ranges->addWidget(same_label, 0, 2);
    ranges->addWidget(to_label_, 0, 3);
    ranges->addWidget(new QLabel(QStringLiteral("از بهره برداري"), this), 1, 0);
    ranges->addWidget(from_date_, 1, 1);
    ranges->addWidget(dates.copy, 1, 2);
    ranges->addWidget(to_date_, 1, 3);

    auto* ticks = new QHBoxLayout;
    // The first of each pair becomes the object name, by which compute finds the box again through
    // tick. A name changed here must change there as well.
    const std::pair<const char*, const char*> boxes[] = {{"masset_end", "مستهلك شده"}, {"mamani", "اماني داده شده"},
                                                         {"mkharid", "خريد شده"},      {"msale", "فروش رفته"},
                                                         {"masghat", "اسقاط شده"},     {"mcar", "وسائط نقليه"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        ticks->addWidget(box);
    }
    ticks->addStretch();

    const kit::export_buttons commands = kit::make_export_buttons(this, [this] { compute(); }, [this] { save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(commands.calc);
    buttons->addWidget(commands.update);
    buttons->addStretch();

    grid_ = kit::make_exchange_grid(this, QStringLiteral("SSDBGrid1"), grid_columns(false), model_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(ranges);
    column->addLayout(ticks);
    column->addLayout(buttons);
    column->addWidget(grid_);

    // The range offered is every label of the company.
    try {
        // A company without cards gives two empty strings, so both boxes stay blank. A database
        // error is reported and the screen still opens, leaving the range to be typed.
        const auto [low, high] = label_bounds(kit::store_login(state_));
        from_label_->setText(low);
        to_label_->setText(high);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    resize(900, 520);
}

// Searches the form's children by object name and gives null for a name that no check box carries.
QCheckBox* asset_export_form::tick(const QString& name) const { return findChild<QCheckBox*>(name); }

// An invalid date ends the call before anything is listed, so the grid and computed_ both keep the
// earlier selection and still belong together.
bool asset_export_form::compute()
{
    for (persian_date_edit* box : {from_date_, to_date_})
        if (!box->validate()) {
            box->setFocus();
            return false;
        }
    // Filled apart from computed_, which takes it over only once the listing has ended.
    auto chosen = std::make_shared<filter_state>();
    asset_export_filter& f = chosen->filter;
    f.label_from = from_label_->text();
    f.label_to = to_label_->text();
    f.date_from = from_date_->date_text();
    f.date_to = to_date_->date_text();
    f.depreciated = tick(QStringLiteral("masset_end"))->isChecked();
    f.lent = tick(QStringLiteral("mamani"))->isChecked();
    f.bought = tick(QStringLiteral("mkharid"))->isChecked();
    f.sold = tick(QStringLiteral("msale"))->isChecked();
    f.scrapped = tick(QStringLiteral("masghat"))->isChecked();
    f.vehicle = tick(QStringLiteral("mcar"))->isChecked();
    try {
        const store::login who = kit::store_login(state_);
        const asset_selection s = asset_export_selection(who, f);
        // These names tell the listing which column is which, so they must stay in the order in
        // which the selection returns its values.
        const QStringList names = asset_card_columns();
        const std::vector<kit::exchange_column> columns = grid_columns(false);
        // A listing that did not end leaves the grid empty and nothing
        // chosen, so that a save cannot write the list shown before.
        if (!kit::list_exchange_rows(this, grid_, columns, model_, who.db().params(), step_read,
                                     std::vector<QString>(names.begin(), names.end()),
                                     [&](connection& conn, work_progress&) { return conn.rows(s.sql, s.params); })) {
            computed_.reset();
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Keeps the filter, not the rows. After listing labels 100 to 200, typing 300 in the second
    // box and saving still exports 100 to 200, but the export selects the cards anew.
    computed_ = chosen;
    return true;
}

bool asset_export_form::save()
{
    // Both tests are needed: a listing that matched nothing sets computed_ but has no rows.
    if (model_->rowCount() == 0 || !computed_) {
        show_notice_text(no_cards);
        return false;
    }
    // Looked up at each save, and ahead of the folder dialog, so that nobody picks a target in
    // vain when there is nowhere to stage the files.
    const QString staging = staging_folder(state_.file_transfer_folder);
    if (staging.isEmpty()) {
        show_notice_text(no_transfer_folder);
        return false;
    }
    const QString folder = kit::chosen_exchange_folder(this, folder_title, choose_);
    if (folder.isEmpty())
        return false;
    if (!ask_question(sure))
        return false;
    // A copy, so the run does not depend on computed_ staying the same. The lambda holds it and
    // both folders by reference, so the call must not return before the work has ended.
    const asset_export_filter f = computed_->filter;
    return kit::run_long_noticed(this, state_, [&](const store::login& on, work_progress& p) {
        const asset_export_result r = export_assets_through(on, f, staging, folder, p);
        return kit::noticed_outcome{r.done, r.message};
    });
}

asset_import_form::asset_import_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    // choose_ goes in by address because set_folder_choice may replace it after construction; a
    // copy taken here would stay empty.
    const kit::exchange_folder_row top = kit::set_up_import_form(
        this, QStringLiteral("amval_sanad_import"), import_caption, folder_title, &choose_, [this] { compute(); }, [this] { save(); });
    path_ = top.path;
    auto* note = new QLabel(import_note, this);
    note->setObjectName(QStringLiteral("Label1"));
    grid_ = kit::make_exchange_grid(this, QStringLiteral("SSDBGrid1"), grid_columns(true), model_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top.layout);
    column->addWidget(note);
    column->addWidget(grid_);
    resize(900, 520);
}

// The staged copy belongs to the form. compute removes the one it replaces, and the last one goes
// here; the path is empty when no reading succeeded.
asset_import_form::~asset_import_form()
{
    if (!read_folder_.isEmpty())
        remove_staged_files(read_folder_);
}

// Stages the typed folder, reads the copy, then shows it. Until the new reading is shown, the grid
// and read_folder_ keep the earlier one, and a new copy that was stopped or refused is removed at
// once so that it does not pile up in the transfer folder.
bool asset_import_form::compute()
{
    const QString typed = path_->text().trimmed();
    if (typed.isEmpty()) {
        show_message(no_folder);
        path_->setFocus();
        return false;
    }
    const QString staging = staging_folder(state_.file_transfer_folder);
    if (staging.isEmpty()) {
        show_notice_text(no_transfer_folder);
        return false;
    }
    QString not_staged;
    const QString folder = stage_asset_files(typed, staging, &not_staged);
    if (folder.isEmpty()) {
        show_message(not_staged);
        return false;
    }
    const store::login who = kit::store_login(state_);
    const std::vector<kit::exchange_column> columns = grid_columns(true);
    QString refusal;
    // Stays null when the file is refused, so it may be used only after both tests below. A
    // refusal does not fail the task, which is why it is tested apart from a task that did not
    // end.
    QStandardItemModel* read = nullptr;
    if (!kit::run_long_task(this, windowTitle(), [&](work_progress& p) {
            const asset_card_file file = read_asset_file(who, folder, p);
            refusal = file.refusal;
            if (refusal.isEmpty())
                read = kit::filled_exchange_model(columns, file.columns, file.rows, p);
        })) {
        remove_staged_files(folder);
        return false;
    }
    if (!refusal.isEmpty()) {
        // The earlier reading stays as it was.
        remove_staged_files(folder);
        show_message(refusal);
        path_->setFocus();
        return false;
    }
    kit::show_exchange_model(grid_, columns, model_, read, this);
    // The old copy must go before its path is overwritten. With A read first and B second, A is
    // removed here and B by the next successful reading or the destructor.
    if (!read_folder_.isEmpty())
        remove_staged_files(read_folder_);
    read_folder_ = folder;
    return true;
}

// Imports the staged copy, so a path typed after the reading has no effect until compute runs
// again. read_folder_ is kept afterwards, and a second save works from the same copy.
bool asset_import_form::save()
{
    if (model_->rowCount() == 0 || read_folder_.isEmpty()) {
        show_message(no_cards_import);
        return false;
    }
    const QString folder = read_folder_;
    // Carries failing_card through to the last callback below, which shows that row in the grid.
    // It is a row of the card file, so the model must keep the file's order. Between check and
    // import, a no to the first question skips the second and the import.
    const auto step = [](const asset_import_result& r) { return kit::import_step{r.done, r.message, r.failing_card}; };
    // The codes are checked before the questions; the import checks them
    // again inside its transaction.
    return kit::run_checked_import(
        this, state_,
        {[&](const store::login& on, work_progress& p) { return step(check_asset_import(on, folder, p)); },
         [] { return ask_question(confirm) && ask_question(confirm_again); },
         [&](const store::login& on, work_progress& p) { return step(import_assets(on, folder, p)); },
         [this](int row) { kit::show_exchange_row(grid_, model_, row); }});
}

void register_asset_exchange_forms()
{
    // The factories call current_login when a screen is opened, not at registration, and the form
    // keeps a reference to what it returns.
    form_registry& r = form_registry::instance();
    r.add(QStringLiteral("amval_sanad_export"),
          [](const form_args&) -> QWidget* { return new asset_export_form(current_login()); });
    r.add(QStringLiteral("amval_sanad_import"),
          [](const form_args&) -> QWidget* { return new asset_import_form(current_login()); });
}

} // namespace kavon::assets
