/*
 * Runs the screen on which users, their settings and their rights are edited. The record screen
 * base gets its keys from user_keys_rules, while loading, saving and deleting go through the
 * form's own overrides to user_repository and user_rules. Rights are kept in ticks_, which the
 * grid models read and write directly, so a bulk change there needs a refresh of the models before
 * it shows. loaded_ holds the user as last read: it helps decide between a new and a changed user
 * on saving, and it is what a delete removes.
 */
#include "admin/carbar_form.h"

#include "kit/record/table_record_source.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/user_rules.h"
#include "admin/company_register.h"
#include "kit/fields/declared_fields.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "services/files/file_dialogs.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "kit/record/record_prompts.h"
#include "kit/widgets/boxes.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/look.h"

namespace kavon::admin {

using record::show_message;

// One right grid of the user screen over the screen's ticks: the tick, the
// caption and the hidden key.
class right_grid_model : public QAbstractTableModel {
public:
    // Keeps references, not copies: the ticks and the grid must outlive the use of the model, and
    // `index` must be the grid's place in the catalogue list of its own kind.
    right_grid_model(rights_ticks& ticks, const right_grid& grid, int index, QObject* parent)
        : QAbstractTableModel(parent), ticks_(ticks), grid_(grid), index_(index) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(grid_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case 0: return QStringLiteral("انتخاب");
        case 1:
            return grid_.kind == right_grid_kind::menu ? QStringLiteral("ليست امكانات") : QStringLiteral("ليست گزارشات");
        default: return QStringLiteral("list2");
        }
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const right_row& row = grid_.rows[size_t(index.row())];
        // The tick is read from ticks_ at each call; the model holds no copy of its own that could
        // go stale.
        if (index.column() == 0 && role == Qt::CheckStateRole)
            return tick(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole && index.column() == 1)
            return row.caption;
        if (role == Qt::DisplayRole && index.column() == 2)
            return row.key;
        if (role == Qt::ForegroundRole && rights_ticks::highlights(grid_, row))
            return QColor(0, 0, 255);
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        // Only a full Checked counts as on; a partial state would clear the right.
        const bool on = value.toInt() == Qt::Checked;
        if (grid_.kind == right_grid_kind::menu)
            ticks_.set_menu_tick(index_, index.row(), on);
        else
            ticks_.set_report_tick(index_, index.row(), on);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // A reset makes the view read the ticks again. It also drops the grid's selection and current
    // cell, so it suits bulk changes rather than single ticks, which setData announces cell by
    // cell.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }

private:
    bool tick(int row) const
    {
        return grid_.kind == right_grid_kind::menu ? ticks_.menu_tick(index_, row) : ticks_.report_tick(index_, row);
    }

    rights_ticks& ticks_;
    const right_grid& grid_;
    // The place in menu_grids() or report_grids(), by the grid's kind; the same number can stand
    // for one grid in each list.
    int index_;
};

namespace {

// The screen reads and writes users itself (a user is many rows); the
// rules give it the keys to step through.
class user_keys_rules : public record::record_rules {
public:
    explicit user_keys_rules(login_state& state) : state_(state) {}
    // Built on the first call and then kept, so later calls get the same source.
    record::record_source& keys() override
    {
        // Users in the order of their code, over every company.
        if (!keys_)
            keys_ = std::make_unique<record::table_record_source>(kit::session_connection(state_),
                                                                  QStringLiteral("carbar"), QStringLiteral("serial"));
        return *keys_;
    }
    // Gives nothing, since carbar_form::show_record reads the user together with its rights.
    std::optional<kit::field_row> load(const QVariant&) override { return std::nullopt; }
    store::save_outcome save(const kit::field_row&, const std::optional<kit::field_row>&) override
    {
        return store::save_outcome::refused({});
    }
    store::save_outcome remove(const kit::field_row&) override { return store::save_outcome::refused({}); }

private:
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

QTableView* make_grid(QWidget* parent, const QString& name, right_grid_model* model)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    // After setModel, because a column can be hidden only once the header has it.
    view->setColumnHidden(2, true);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

// Bare numbers, because show_record looks a stored zoom up by its text: 25 is found as "25", 30 is
// not found.
const QStringList zoom_steps{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("50"),
                             QStringLiteral("75")};

// The row under a rights tab: one button ticks every right the tab's grid
// shows, the other clears them.
void add_tick_row(QWidget* page, QVBoxLayout* column, const QString& tick_caption, const QString& tick_name,
                  const QString& clear_caption, const QString& clear_name, const std::function<void(bool)>& tick)
{
    auto* row = new QHBoxLayout;
    auto* tick_all = new QPushButton(tick_caption, page);
    tick_all->setObjectName(tick_name);
    auto* clear_all = new QPushButton(clear_caption, page);
    clear_all->setObjectName(clear_name);
    row->addWidget(tick_all);
    row->addWidget(clear_all);
    row->addStretch(1);
    column->addLayout(row);
    // Both lambdas hold their own copy of `tick`, which is only a reference here and may be gone
    // when a button is pressed. With `page` as context the connections end with the page.
    QObject::connect(tick_all, &QPushButton::clicked, page, [tick] { tick(true); });
    QObject::connect(clear_all, &QPushButton::clicked, page, [tick] { tick(false); });
}

} // namespace

// Evaluated while the base class is being built, before the form's own members exist, so nothing
// here may use one. The constructor later fetches the boxes by the names given here; a renamed box
// must be renamed in both places.
record::record_screen_declaration carbar_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("carbar");
    d.caption = user_texts::caption;
    d.has_list_tab = false;
    d.table = QStringLiteral("carbar");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = admin_right_key;
    // The rights belong to the user being typed.
    d.own_tabs_while_adding = true;
    d.save_as_new_question = record::texts::two_part(user_texts::stale_1, user_texts::stale_2);

    using kit::field;
    using kit::field_kind;
    kit::field_decl serial = field(QStringLiteral("mserial"), QStringLiteral("کد كاربر"), QStringLiteral("serial"), 10,
                                   field_kind::code);
    serial.owned = false;
    kit::field_decl name = field(QStringLiteral("mname"), QStringLiteral("نام كاربر"), QStringLiteral("name"), 50,
                                 field_kind::combo);
    // The constructor casts the box made here to refilling_combo to set before_popup, so the type
    // must stay that one; the same goes for the company box below.
    name.make = [](QWidget* parent) -> QComboBox* {
        // The list shows each user's name, company and code; the box takes
        // the name.
        auto* names = new refilling_combo(parent);
        names->setEditable(true);
        names->setInsertPolicy(QComboBox::NoInsert);
        auto* model = new QStandardItemModel(0, 3, names);
        model->setHorizontalHeaderLabels({QStringLiteral("نام کاربر"), QStringLiteral("نام شرکت"),
                                          QStringLiteral("کد کاربر")});
        auto* view = new QTableView(names);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(360);
        names->setModel(model);
        names->setView(view);
        // Column 0 supplies the box's text and also its item data, which is where fill_user_list
        // puts the user's code.
        names->setModelColumn(0);
        return names;
    };
    // The password is typed only: the stored hash is never shown.
    kit::field_decl password = field(QStringLiteral("mpass_word"), QStringLiteral("رمز عبور"), QString(), 20);
    kit::field_decl company = field(QStringLiteral("list_company"), QStringLiteral("نام شركت"),
                                    QStringLiteral("company"), 0, field_kind::combo);
    company.make = [](QWidget* parent) -> QComboBox* { return new refilling_combo(parent); };
    kit::field_decl zoom = field(QStringLiteral("mzarib_resize"), QStringLiteral("بزرگنمايي"),
                                 QStringLiteral("zarib_resize"), 2, field_kind::combo);
    zoom.choices = zoom_steps;
    d.fields = {
        serial,
        name,
        password,
        company,
        field(QStringLiteral("mcomputer_name"), QStringLiteral("نام کامپيوتر"), QStringLiteral("computer_name"), 20),
        zoom,
        field(QStringLiteral("mactive"), QStringLiteral("غير فعال"), QStringLiteral("active"), 0, field_kind::check),
        field(QStringLiteral("mbackup_place"), QStringLiteral("محل قرار گرفتن فايلهاي پشتيباني"),
              QStringLiteral("backup_place"), 250, field_kind::notes),
        field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500, field_kind::notes),
    };
    return d;
}

// The boxes are fetched and hooked up first, then the rights tabs are built from the catalogue of
// ticks_. The user and company lists are not filled here: the popup hooks fill them on opening,
// and showing a record fills the companies too.
carbar_form::carbar_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state), rules_(std::make_unique<user_keys_rules>(state))
{
    // The boxes as the kit built them (reading them must not open the
    // screen before its own members are set).
    mserial = fields()->box_as<QLineEdit>(QStringLiteral("mserial"));
    mname = fields()->box_as<QComboBox>(QStringLiteral("mname"));
    static_cast<refilling_combo*>(mname)->before_popup = [this] { fill_user_list(); };
    mpass_word = fields()->box_as<QLineEdit>(QStringLiteral("mpass_word"));
    mpass_word->setEchoMode(QLineEdit::Password);
    attach_number_filter(mpass_word);
    list_company = fields()->box_as<QComboBox>(QStringLiteral("list_company"));
    static_cast<refilling_combo*>(list_company)->before_popup = [this] { fill_company_list(); };
    mzarib_resize = fields()->box_as<QComboBox>(QStringLiteral("mzarib_resize"));
    // A starting value is needed: show_record falls back on the shown zoom and clear_fields
    // carries it over.
    mzarib_resize->setCurrentText(QStringLiteral("25"));
    mbackup_place = fields()->box_as<QPlainTextEdit>(QStringLiteral("mbackup_place"));
    mbackup_place->setToolTip(QStringLiteral("مسير پشتيباني بايد مسير موجود در کامپيوتر شبکه باشد"));
    mbackup_place->setMaximumHeight(60);
    show_as_path(mbackup_place);

    // The buttons beside the boxes: every right, and the backup folder.
    auto* buttons = new QHBoxLayout(entry_fields());
    SSCommand1 = new QPushButton(QStringLiteral("کليه دسترسي ها"), entry_fields());
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    mfind21 = new QPushButton(QStringLiteral("انتخاب"), entry_fields());
    mfind21->setObjectName(QStringLiteral("mfind21"));
    buttons->addWidget(SSCommand1);
    buttons->addWidget(mfind21);
    buttons->addStretch(1);

    connect(SSCommand1, &QPushButton::clicked, this, &carbar_form::tick_all_rights);
    connect(mfind21, &QPushButton::clicked, this, &carbar_form::pick_backup_folder);
    // activated comes only from the user's own choice, not from setCurrentIndex, so refilling the
    // list does not load a user.
    connect(mname, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // While a new user is typed the list only names it.
        if (machine().adding() || index < 0)
            return;
        pick_user(mname->itemData(index).toInt());
    });

    // Menu rights.
    auto* menu_page = new QWidget;
    auto* menu_layout = new QVBoxLayout(menu_page);
    SSTab2 = new QTabWidget(menu_page);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    const auto& catalogue = ticks_.catalogue();
    // One tab per grid in catalogue order, so the tab's index, the position in menu_models_ and
    // the index given to ticks_ are one number; tick_menu_tab relies on it.
    for (size_t g = 0; g < catalogue.menu_grids().size(); ++g) {
        const right_grid& grid = catalogue.menu_grids()[g];
        auto* model = new right_grid_model(ticks_, grid, int(g), this);
        menu_models_.push_back(model);
        QTableView* view = make_grid(SSTab2, grid.name, model);
        menu_views_.push_back(view);
        SSTab2->addTab(view, grid.tab_caption);
    }
    menu_layout->addWidget(SSTab2, 1);
    add_tick_row(menu_page, menu_layout, QStringLiteral("تاييد کليه گزينه هاي مورد انتخاب شده"),
                 QStringLiteral("SSoleDBCommand2"), QStringLiteral(" عدم تاييد کليه گزينه هاي مورد انتخاب شده"),
                 QStringLiteral("SSoleDBCommand1"), [this](bool on) { tick_menu_tab(on); });
    add_tab(menu_page, QStringLiteral("دسترسي ها"));

    // Report rights; the last tab of the strip has no grid.
    auto* report_page = new QWidget;
    auto* report_layout = new QVBoxLayout(report_page);
    SSTab3 = new QTabWidget(report_page);
    SSTab3->setObjectName(QStringLiteral("SSTab3"));
    const QStringList& report_tabs = catalogue.report_tab_captions();
    size_t next_grid = 0;
    // Captions and grids are walked together. With captions A, B, C and grids A, B, tabs 0 and 1
    // take grids 0 and 1; C finds next_grid at 2, the end, and becomes an empty page. A grid whose
    // caption did not match in turn would hold back every grid after it, so both lists must keep
    // the same order.
    for (const QString& caption : report_tabs) {
        if (next_grid < catalogue.report_grids().size() && catalogue.report_grids()[next_grid].tab_caption == caption) {
            const right_grid& grid = catalogue.report_grids()[next_grid];
            auto* model = new right_grid_model(ticks_, grid, int(next_grid), this);
            report_models_.push_back(model);
            QTableView* view = make_grid(SSTab3, grid.name, model);
            report_views_.push_back(view);
            SSTab3->addTab(view, caption);
            ++next_grid;
        } else {
            // tick_report_tab uses the tab's index as the grid's index, which holds only while
            // tabs without a grid come after those with one.
            SSTab3->addTab(new QWidget(SSTab3), caption);
        }
    }
    report_layout->addWidget(SSTab3, 1);
    add_tick_row(report_page, report_layout, QStringLiteral("تاييد کليه گزارشات"), QStringLiteral("SSDBCommand2"),
                 QStringLiteral(" عدم تاييد کليه گزارشات"), QStringLiteral("SSDBCommand1"),
                 [this](bool on) { tick_report_tab(on); });
    add_tab(report_page, QStringLiteral("دسترسي به گزارشات"));

    resize(900, 560);
}

carbar_form::~carbar_form() = default;

QTableView* carbar_form::menu_grid(int tab) const
{
    return tab >= 0 && tab < int(menu_views_.size()) ? menu_views_[size_t(tab)] : nullptr;
}

QTableView* carbar_form::report_grid(int tab) const
{
    // The tab without a grid lies past the end of report_views_ and gives null, as does -1.
    return tab >= 0 && tab < int(report_views_.size()) ? report_views_[size_t(tab)] : nullptr;
}

void carbar_form::refresh_grids()
{
    for (right_grid_model* m : menu_models_)
        m->refresh();
    for (right_grid_model* m : report_models_)
        m->refresh();
}

void carbar_form::tick_all_rights()
{
    ticks_.set_all(true);
    refresh_grids();
}

void carbar_form::tick_menu_tab(bool on)
{
    const int tab = SSTab2->currentIndex();
    ticks_.set_menu_grid(tab, on);
    if (tab >= 0 && tab < int(menu_models_.size()))
        menu_models_[size_t(tab)]->refresh();
}

void carbar_form::tick_report_tab(bool on)
{
    // The tab without a grid changes nothing.
    const int tab = SSTab3->currentIndex();
    if (tab < 0 || tab >= int(report_models_.size()))
        return;
    ticks_.set_report_grid(tab, on);
    report_models_[size_t(tab)]->refresh();
}

record::record_rules& carbar_form::rules()
{
    return *rules_;
}

std::optional<QVariant> carbar_form::opening_key()
{
    // The logged-in user is shown first, whichever company it belongs to.
    if (!user_repository(kit::session_connection(state_)).any_user())
        return std::nullopt;
    return QVariant(state_.current_user_serial);
}

void carbar_form::fill_user_list()
{
    // Refilling empties the edit box, so what was typed is kept and put back at the end.
    const QString typed = mname->currentText();
    connection& conn = kit::session_connection(state_);
    QHash<int, QString> company_names;
    for (const companies::company_record& c : companies::company_register(conn).list())
        company_names.insert(c.serial, c.name.trimmed());
    // Silences the box while its rows go and come; otherwise the refill could pass for a change
    // made by the user.
    const QSignalBlocker block(mname);
    auto* model = static_cast<QStandardItemModel*>(mname->model());
    model->removeRows(0, model->rowCount());
    // A user whose company code has no company row is not listed.
    for (const user_entry& u : user_repository(conn).list_users()) {
        if (!company_names.contains(u.company))
            continue;
        auto* name = new QStandardItem(u.name.trimmed());
        name->setData(u.serial, Qt::UserRole);
        model->appendRow({name, new QStandardItem(company_names.value(u.company)),
                          new QStandardItem(QString::number(u.serial))});
    }
    // First no selection, then the text: in an editable box setCurrentIndex(-1) would clear a text
    // that was set before it.
    mname->setCurrentIndex(-1);
    mname->setEditText(typed);
}

void carbar_form::fill_company_list()
{
    // Read before clear(), which would lose it.
    const short chosen = chosen_company();
    const QSignalBlocker block(list_company);
    list_company->clear();
    list_company->addItem(QString(), 0);
    for (const companies::company_record& c : companies::company_register(kit::session_connection(state_)).list())
        list_company->addItem(c.name.trimmed(), int(c.serial));
    // A stored code without a company row is offered as its code, so the
    // user keeps it until another company is chosen.
    if (chosen > 0 && list_company->findData(int(chosen)) < 0)
        list_company->addItem(QString::number(chosen), int(chosen));
    const int at = list_company->findData(int(chosen));
    list_company->setCurrentIndex(at < 0 ? 0 : at);
}

short carbar_form::chosen_company() const
{
    // No entry selected gives an invalid value, which reads as 0, the same as the blank entry's
    // code.
    return short(list_company->currentData().toInt());
}

// Selects a company by code and answers false, with the box as fill_company_list left it, when the
// code is unknown. Code 0 finds the blank entry. If the loaded user has company 7 and the register
// lacks 7, the refill does not offer it unless it was already the chosen one; the branch below
// then adds "7" and selects it.
bool carbar_form::choose_company(short company)
{
    fill_company_list();
    int at = list_company->findData(int(company));
    if (at < 0 && loaded_ && company == loaded_->company && company > 0) {
        // The loaded user's company row is gone: its stored code is shown
        // and saved unchanged.
        list_company->addItem(QString::number(company), int(company));
        at = list_company->findData(int(company));
    }
    if (at < 0)
        return false;
    list_company->setCurrentIndex(at);
    return true;
}

// Shows the user with this code in place of the present one; ignored while a new user is being
// typed, so the typed values stay.
void carbar_form::pick_user(int serial)
{
    if (machine().adding())
        return;
    // Reached from the name list's signal: a failed read must not leave the slot.
    try {
        display(QVariant(serial));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void carbar_form::pick_backup_folder()
{
    // A reference into the shared file memory: the assignment at the end stores the folder that
    // the next call hands to the dialog. An empty answer leaves both the box and the memory alone.
    QString& last = file_memory().last_browse_folder;
    const QString folder = browse_for_folder(this, last, QStringLiteral("لطفا محل را مشخص نماييد"));
    if (folder.isEmpty())
        return;
    mbackup_place->setPlainText(folder);
    last = folder;
}

bool carbar_form::show_record(const QVariant& key)
{
    // A user no longer stored makes the method return before anything on the screen changes.
    const std::optional<user_record> user = user_repository(kit::session_connection(state_)).load(key.toInt());
    if (!user)
        return false;
    // Set before choose_company, which checks it to keep a code whose company row is gone.
    loaded_ = user;
    // The company is left out: its list must be filled before a code can be selected, which
    // choose_company does.
    kit::field_row row;
    row.insert(QStringLiteral("serial"), user->serial);
    row.insert(QStringLiteral("name"), user->name);
    row.insert(QStringLiteral("computer_name"), user->settings.computer_name);
    row.insert(QStringLiteral("zarib_resize"), user->settings.zarib_resize);
    row.insert(QStringLiteral("active"), user->settings.active);
    row.insert(QStringLiteral("backup_place"), user->settings.backup_place);
    row.insert(QStringLiteral("attach"), user->settings.attach);
    const QString shown_zoom = mzarib_resize->currentText();
    fields()->show_row(row);
    // A zoom that is none of the five leaves the box as it was.
    if (mzarib_resize->findText(QString::number(user->settings.zarib_resize)) < 0)
        mzarib_resize->setCurrentText(shown_zoom);
    // The stored password is never shown: an empty box keeps it.
    mpass_word->clear();
    {
        const QSignalBlocker block(list_company);
        choose_company(user->company);
    }
    // The models draw from ticks_, so it must hold this user's rights before the refresh.
    ticks_.load(*user);
    refresh_grids();
    SSTab3->setCurrentIndex(0);
    // Last, so that filling the boxes does not count as an edit.
    fields()->set_changed(false);
    return true;
}

// Empties the screen in two cases, told apart by the machine's state, which must be set before the
// call. For a new user it also clears the rights and the company; otherwise it forgets loaded_,
// after which save_record makes a new user and delete_record reports vanished.
void carbar_form::clear_fields()
{
    // The zoom stays as shown.
    const QString shown_zoom = mzarib_resize->currentText();
    // Read before clear() wipes it; it stays when no user is being added and gives way to the
    // default folder below when one is.
    const QString backup_place = mbackup_place->toPlainText();
    fields()->clear();
    mzarib_resize->setCurrentText(shown_zoom);
    mbackup_place->setPlainText(backup_place);
    mserial->setText(QStringLiteral("0"));
    if (machine().adding()) {
        // A new user starts with no right, no company and the program's
        // backup folder.
        ticks_.set_all(false);
        refresh_grids();
        SSTab2->setCurrentIndex(0);
        SSTab3->setCurrentIndex(0);
        {
            const QSignalBlocker block(list_company);
            // fill_company_list selects the company chosen before, if there is one, so the blank
            // entry is picked after it.
            fill_company_list();
            list_company->setCurrentIndex(0);
        }
        mbackup_place->setPlainText(QDir(data_root::path()).filePath(QStringLiteral("backup_place")));
    } else {
        loaded_.reset();
    }
    fields()->set_changed(false);
}

void carbar_form::set_fields_enabled(bool on)
{
    // The zoom and the backup folder stay open.
    fields()->set_enabled(on);
    // After set_enabled(), which may have closed these two boxes with the others.
    mzarib_resize->setEnabled(true);
    mbackup_place->setEnabled(true);
}

void carbar_form::prepare_new()
{
    mname->setFocus();
}

store::save_outcome carbar_form::save_record(bool adding)
{
    const kit::field_row row = fields()->read_row();
    user_form f;
    f.name = row.value(QStringLiteral("name")).toString();
    // The password field is declared without a column, so it is taken from the box and not from
    // `row`.
    f.password = mpass_word->text();
    f.company = chosen_company();
    f.computer_name = row.value(QStringLiteral("computer_name")).toString();
    f.zarib_resize = row.value(QStringLiteral("zarib_resize")).toInt();
    f.active = row.value(QStringLiteral("active")).toInt() == 1;
    f.backup_place = row.value(QStringLiteral("backup_place")).toString();
    f.attach = row.value(QStringLiteral("attach")).toString();

    // Without a loaded user there is nothing to change, so the save counts as a new user even if
    // the screen is not adding.
    adding = adding || !loaded_;
    user_rules rules(kit::session_connection(state_), kit::actor_of(state_));
    // The rules get the user as it was read, or nothing for a new one, together with the ticks as
    // they stand on the screen and the answers already agreed to.
    return rules.save(f, ticks_, adding ? std::nullopt : loaded_, agreed_answers());
}

void carbar_form::after_save(const QVariant&)
{
    // The box must be empty again, or the next save would send the same password once more.
    mpass_word->clear();
    fields()->set_changed(false);
    fill_user_list();
}

QString carbar_form::delete_refusal(const QVariant& key)
{
    return user_rules(kit::session_connection(state_), kit::actor_of(state_)).delete_refusal(key.toInt());
}

store::save_outcome carbar_form::delete_record(const QVariant&)
{
    // The key is not used: the user removed is the one read into loaded_, and with none loaded the
    // answer is vanished.
    if (!loaded_)
        return store::save_outcome::vanished();
    return user_rules(kit::session_connection(state_), kit::actor_of(state_)).remove(*loaded_);
}

void carbar_form::after_delete()
{
    fields()->set_changed(false);
    fill_user_list();
}

} // namespace kavon::admin
