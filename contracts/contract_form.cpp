/*
 * Runs the contract screen: a static description of its fields, line grids and search goes to the
 * base screen, and the constructor then adds the pages that description cannot express. Reading a
 * contract fills the read-only grids and totals, and clearing empties them again. Goods lines keep
 * quantity, fee and amount in step while the user types. Changes to pages and files ask
 * contract_change_refusal again at the moment of writing, so what the screen showed earlier does
 * not decide. Saving first checks that the contract still stands at the serial shown.
 */
#include "contracts/contract_form.h"
#include "contracts/field_names.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <map>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "contracts/contract_admin.h"
#include "contracts/contract_register.h"
#include "contracts/contract_line_math.h"
#include "contracts/contract_views.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "services/files/path_utils.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/shown_whole.h"
#include "kit/search/search_panel.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "kit/opener.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_form.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/look.h"
#include "services/reports/number_format.h"

namespace kavon::contracts {

using kit::field_kind;

namespace {

// The inner tabs below the header: its details first, then the lines.
enum tab {
    // The values number the declared tabs only: entry is 0 and the names in own_tabs follow from
    // 1. The constructor inserts further pages between them, so a real position must be asked from
    // own_tab_index() once that has begun.
    entry = 0,
    remarks_tab = 1,
    centre_tab = 2,
    letter_tab = 3,
    register_tab = 4,
    goods_tab = 5,
    schedule_tab = 6,
    deductions_tab = 7,
    supplement_tab = 8
};

// The company's items as the goods lines pick them: code and name.
std::vector<QStringList> item_rows()
{
    // Columns are found by name once, before the loop, and each row is reduced to code at 0 and
    // name at 1. The pick lists of the goods grid address the rows by these two positions.
    login_state& state = current_login();
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, lookup_list::part);
    const int code = rows.column(QStringLiteral("number"));
    const int name = rows.column(QStringLiteral("name"));
    std::vector<QStringList> out;
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(code).toString().trimmed(), r.value(name).toString().trimmed()});
    return out;
}

// Rows shown as given: the ticks as check states from column `ticks_from`
// on (-1: none).
void fill(QStandardItemModel* model, const std::vector<QStringList>& rows, int ticks_from = -1);
// The variant without ticks: leaving out ticks_from gives -1, which makes every column plain text.
void fill_rows(QStandardItemModel* model, const std::vector<QStringList>& rows) { fill(model, rows); }

} // namespace

// Runs as an argument of the base constructor, before the form's own members exist, so nothing
// here may use them. Handlers that need the form are connected later, in the constructor.
// open_party_card() calls it again to find a field's declaration.
record::record_screen_declaration contract_form::declaration()
{
    record::record_screen_declaration d =
        contract_screen_base(QStringLiteral("gharar_sanad"), QStringLiteral("اسناد قراردادها & قراردادها"), contract_register());
    // These names pair by position with the tab values 1 to 8; a name moved here without its enum
    // value puts fields under the wrong caption.
    d.own_tabs = {persian_text("ملاحظات"), persian_text("مرکز / پروژه"), persian_text("انديکاتور / ارز خارجي"), persian_text("اطلاعات ثبت"),
                  persian_text("کالا و خدمات"), persian_text("تعهدات مالي"), persian_text("کسور قانوني"), persian_text("متمم ها")};
    // Headings and list_columns pair by position, thirteen of each. The serial has to stay first,
    // because preview_result_row() reads column 0 of the result to know which contract to preview.
    d.list_headers = {persian_text("سريال"),        persian_text("شماره قرارداد"), persian_text("تاريخ قرارداد"), persian_text("طرف قرارداد"), persian_text("نوع قرارداد"),
                      persian_text("وضعيت"),        persian_text("مبلغ قرارداد"),  persian_text("مركز"),          persian_text("پروژه"),      persian_text("پيمان"),
                      persian_text("تاريخ شروع"),   persian_text("تاريخ خاتمه"),   persian_text("موضوع قرارداد")};
    d.list_columns = {latin_name("serial"), latin_name("number"), latin_name("date"),   latin_name("person"),     latin_name("no"),       latin_name("situation"), latin_name("money"),
                      latin_name("center"), latin_name("projeh"), latin_name("payman"), latin_name("date_begin"), latin_name("date_end"), latin_name("mozoh")};
    // The party by its name, the amount as "###,###".
    d.list_fill = [](const routines::record_set& page) {
        // The login is looked up when a page is filled, so the cells follow the company current at
        // that moment, not the one at declaration.
        login_state& state = current_login();
        return contract_list_cells(kit::session_connection(state), state.current_company, page);
    };

    const auto on = [](kit::field_decl f, int t) { return f.on_tab(t); };
    kit::field_decl rasmi = kit::field(latin_name("mrasmi"), QString(), latin_name("rasmi"), 0, field_kind::checks);
    rasmi.choices = {persian_text("قرارداد رسمي"), persian_text("قرارداد غير رسمي")};
    // The shared head fields go first and are built on the key box that contract_screen_base() has
    // set in d, so d must come from there before this line.
    d.fields = contract_head_fields(d.key_box);
    d.fields.insert(d.fields.end(), {
        kit::text_choice_field(latin_name("mno"), persian_text("نوع قرارداد"), latin_name("no"), contract_kinds()),
        kit::text_choice_field(latin_name("msituation"), persian_text("وضعيت"), latin_name("situation"), contract_situations()),
        // Its button opens the party's card (connected once the screen stands).
        kit::account_field(latin_name("person_list"), persian_text("طرف قرارداد"), latin_name("person"), 10, lookup_list::file_person,
                           {latin_name("serial"), latin_name("name")})
            .with_headings({persian_text("كد"), persian_text("نام")})
            .shown_by_name()
            .narrowed_on_f9()
            .with_button(latin_name("SSCommand3"), {}),
        kit::field(latin_name("mmoney"), persian_text("مبلغ قرارداد"), latin_name("money"), 12, field_kind::amount),
        kit::line_field(latin_name("mtakhir"), persian_text("جريمه تاخير"), latin_name("takhir"), 50),
        // Its button opens the editor of the subjects (base list 6).
        masterdata::base_list_field(latin_name("mmozoh"), persian_text("موضوع"), latin_name("mozoh"), 40, masterdata::list_store::list_desc, 6)
            .with_button(latin_name("SSCommand4"),
                         [] { masterdata::open_list_from(latin_name("gharar_sanad"), latin_name("SSCommand4"), latin_name("list_mozoh_gharar")); }),
        kit::line_field(latin_name("mpayman"), persian_text("پيمان"), latin_name("payman"), 30),
        on(kit::field(latin_name("mattach"), persian_text("ملاحظات"), latin_name("attach"), 500, field_kind::notes), remarks_tab),
        on(kit::line_field(latin_name("mnumber_main"), persian_text("شماره قرارداد اصلي"), latin_name("number_main"), 50), centre_tab),
        on(kit::account_field(latin_name("center_list"), persian_text("مركز"), latin_name("center"), 5, lookup_list::center,
                              {latin_name("center_code"), latin_name("center_name")}),
           centre_tab),
        on(kit::account_field(latin_name("projeh_list"), persian_text("پروژه"), latin_name("projeh"), 5, lookup_list::projeh,
                              {latin_name("projeh_code"), latin_name("projeh_name")}),
           centre_tab),
        on(kit::number_field(latin_name("MKAVON"), persian_text("رديف انديكاتور"), latin_name("kavon"), 10), letter_tab),
        on(kit::text_choice_field(latin_name("MNO_KAVON"), persian_text("نوع نامه"), latin_name("no_kavon"), {persian_text("وارده"), persian_text("صادره"), persian_text("داخلي")}),
           letter_tab),
        on(kit::line_field(latin_name("mdollar"), persian_text("مبلغ ارز"), latin_name("dollar"), 15), letter_tab),
        on(masterdata::base_list_field(latin_name("mNO_DOLLAR"), persian_text("نوع ارز"), latin_name("no_dollar"), 20,
                                       masterdata::list_store::list_group, 20),
           letter_tab),
        on(kit::field(latin_name("mdollar_change"), persian_text("نرخ تبديل"), latin_name("dollar_change"), 9, field_kind::amount), letter_tab),
        on(rasmi, register_tab),
        // A box no step fills or reads.
        on(kit::field(latin_name("Text1"), QString(), QString(), 0, field_kind::notes), supplement_tab),
    });

    using column = kit::line_grid::column;
    // Each list shows code and name together; one opens on list column 0, the other on column 1.
    // The pair after the row source ties in the other cell: {1, 1} carries the name when a code is
    // picked, {0, 0} the code when a name is picked.
    const QStringList item_captions{persian_text("كد كالا"), persian_text("نام كالا")};
    column code{latin_name("part"), item_captions[0], 20};
    code.list = kit::line_grid::pick_list{item_captions, 0, item_rows, {{1, 1}}};
    column name{latin_name("part_name"), item_captions[1], 40};
    name.list = kit::line_grid::pick_list{item_captions, 1, item_rows, {{0, 0}}};
    name.looked_up = true;
    // Typing places either list on the first item beginning with the text.
    code.list->positions = name.list->positions = true;
    const column quantity = kit::line_grid::quantity_column(latin_name("quantity"), persian_text("تعداد"), 15);
    const column fee = kit::line_grid::amount_column(latin_name("fee"), persian_text("في"), 15);
    const column amount = kit::line_grid::amount_column(latin_name("amount"), persian_text("مبلغ"), 15);
    // The column order is fixed by follow_line(), which knows quantity, fee and amount as 2, 3 and
    // 4. A column inserted before them needs the same change there.
    d.fields.push_back(kit::lines_field(latin_name("SSDBGRID1"), QString(), contract_lines::goods,
                                        {code, name, quantity, fee, amount, column{latin_name("explain"), persian_text("توضيحات"), 50}})
                           .on_tab(goods_tab));
    column due{latin_name("date"), persian_text("تاريخ"), 10};
    due.date = true;
    const column money = kit::line_grid::amount_column(latin_name("money"), persian_text("مبلغ"), 15);
    d.fields.push_back(kit::lines_field(latin_name("SSDBGrid2"), QString(), contract_lines::schedule,
                                        {due, money, column{latin_name("attach"), persian_text("توضيحات"), 100}})
                           .on_tab(schedule_tab));
    column deduction{latin_name("name"), persian_text("نوع کسر"), 50};
    // A function, not a ready list: the kinds are read from the base list when the grid asks, so
    // the declaration itself does no reading for them.
    deduction.choices = [] {
        QStringList names;
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, 107)())
            names << r.value(0);
        return names;
    };
    const column deducted = kit::line_grid::amount_column(latin_name("money"), persian_text("مبلغ"), 15);
    // Beside the deductions, the editor of their kinds (base list 107).
    d.fields.push_back(kit::lines_field(latin_name("SSDBGrid7"), QString(), contract_lines::deductions,
                                        {deducted, deduction, column{latin_name("attach"), persian_text("توضيحات"), 100}})
                           .with_button(latin_name("copyto"),
                                        [] {
                                            masterdata::open_list_from(latin_name("gharar_sanad"), latin_name("copyto"),
                                                                       latin_name("list_gharar_kasr"));
                                        })
                           .on_tab(deductions_tab));
    // The search: the contract criteria, with the letter pair after the
    // notes and the official pair before the covenant.
    using fk = kit::filter_decl::kind;
    kit::filter_decl rasmi_pair = kit::pair_filter(latin_name("mrasmi11"), persian_text("قرارداد رسمي"), latin_name("mrasmi21"), persian_text("قرارداد غير رسمي"),
                                                   latin_name("rasmi"), kit::filter_decl::pair_kind::exclusive);
    // The official tick and the unofficial tick search the same column; the unofficial one looks
    // for the value 2.
    rasmi_pair.second_value = 2;
    kit::filter_decl letter_row = kit::equal_filter(latin_name("MKAVON1"), persian_text("رديف انديكاتور"), latin_name("kavon"));
    // Unlike the contract number, which compares as text, this one compares as a number.
    letter_row.number = true;
    kit::filter_decl letter_kind = kit::equal_filter(latin_name("MNO_KAVON1"), persian_text("نوع نامه"), latin_name("no_kavon"));
    letter_kind.what = fk::choice;
    letter_kind.choices = {persian_text("وارده"), persian_text("صادره"), persian_text("داخلي")};
    std::vector<kit::filter_decl> criteria = contract_criteria();
    // criteria: ..., attach (12), number_main (13), payman (14)
    criteria.insert(criteria.begin() + 14, rasmi_pair);
    // Inserting from the back keeps the smaller positions valid. Both letter conditions go in at
    // 13, the kind first, so the row number ends up ahead of it. The result is attach 12, letter
    // row 13, letter kind 14, number_main 15, official pair 16, payman 17.
    criteria.insert(criteria.begin() + 13, letter_kind);
    criteria.insert(criteria.begin() + 13, letter_row);
    d.search_filters = std::move(criteria);
    return d;
}

// The base constructor has already built the declared fields and tabs when this body starts, so
// they can be found by name. The body then adds pages, hooks and signal connections; steps that
// look up a box tolerate its absence.
contract_form::contract_form(login_state& state, kit::screen_access access, QWidget* parent)
    : document_screen(declaration(), state, access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    declare_number(latin_name("mserial"), documents::number_mode::as_declared, {}, QStringLiteral("0"));
    declare_rights(contract_rights::update, contract_rights::remove);
    // Makes a grid and its model together. The model comes back through the reference into the
    // member that later reads fill, and belongs to the form; the view gets its parent from the
    // layout it is put into.
    const auto grid = [this](const char* name, const QStringList& captions, QStandardItemModel*& model) {
        model = new QStandardItemModel(0, int(captions.size()), this);
        model->setHorizontalHeaderLabels(captions);
        auto* view = new kit::data_grid(QString::fromLatin1(name));
        view->set_source(model);
        return view;
    };
    // The history under the official pair; the referral lines on a tab of
    // their own beside it.
    if (QWidget* page = own_tab_page(register_tab))
        if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout()))
            layout->addWidget(grid("history", history_captions(), history_));
    // The history is still missing here when the official pair has no page of its own, or one
    // without a vertical layout. It then gets a separate page, so that document_read() finds its
    // model either way.
    if (!history_) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid("history", history_captions(), history_));
        if (inner_tabs())
            inner_tabs()->insertTab(register_tab, page, persian_text("سوابق ثبت"));
    }
    auto* referral_page = new QWidget;
    auto* referral_layout = new QVBoxLayout(referral_page);
    referral_layout->addWidget(grid("SSDBGrid_auto", referral_captions(), referrals_));
    // With the declared tabs at their enum positions, the referral page lands at 5 and pushes
    // goods from 5 to 6, and every later tab by one.
    if (inner_tabs())
        inner_tabs()->insertTab(own_tab_index(register_tab) + 1, referral_page,
                                persian_text("اطلاعات اتوماسيون"));
    // The guarantees after the deductions, the statements after the
    // supplement box; both read only.
    auto* guarantee_page = new QWidget;
    auto* guarantee_layout = new QVBoxLayout(guarantee_page);
    guarantee_layout->addWidget(grid("SSDBGrid8", guarantee_captions(), guarantees_));
    auto* totals = new QHBoxLayout;
    // The totals start at "0", are set from the guarantees in document_read() and go back to "0"
    // in clear_document().
    received_ = new QLabel(QStringLiteral("0"));
    received_->setObjectName(latin_name("sum_sum_res"));
    paid_ = new QLabel(QStringLiteral("0"));
    paid_->setObjectName(latin_name("sum_sum_pay"));
    totals->addWidget(new QLabel(persian_text("جمع دريافت")));
    totals->addWidget(received_);
    totals->addWidget(new QLabel(persian_text("جمع پرداخت")));
    totals->addWidget(paid_);
    totals->addStretch(1);
    guarantee_layout->addLayout(totals);
    // A tab set inside a tab: the first page lists the statements, the second shows the lines of
    // the chosen one. A click in the first loads the second, and reading a contract chooses the
    // first statement without a click.
    auto* statement_page = new QTabWidget;
    statement_page->addTab(grid("SSDBGrid9", statement_captions(), statements_), persian_text("اطلاعات پايه"));
    kit::data_grid* lines_view = grid("SSDBGrid11", statement_line_captions(), statement_lines_);
    statement_page->addTab(lines_view, persian_text("متغيرها"));
    if (auto* statements_view = statement_page->findChild<kit::data_grid*>(latin_name("SSDBGrid9")))
        connect(statements_view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& at) { choose_statement(at.row()); });
    // Each position is asked just before its insertion, because the one before has moved the tabs
    // behind it. After the referral page, deductions stand at 8 and the guarantees go to 9; that
    // moves the supplement to 10, and the statements go to 11.
    if (inner_tabs()) {
        inner_tabs()->insertTab(own_tab_index(deductions_tab) + 1, guarantee_page,
                                persian_text("ضمانتنامه ها"));
        inner_tabs()->insertTab(own_tab_index(supplement_tab) + 1, statement_page,
                                persian_text("صورت وضعيت ها"));
    }
    // The three series of scanned pages, each on its tab; a page is stored
    // and deleted only while, inside its transaction, the contract is
    // still there, under the update right; a final contract takes new
    // pages but keeps those it has.
    const QStringList series{persian_text("تصوير صفحات قرارداد"), persian_text("تصوير ضمائم قرارداد"), persian_text("صورتجلسات قراردادها")};
    // Copied for the loaders below, which keep the company of the moment the form was built.
    const short company = state_.current_company;
    for (int n = 0; n < 3; ++n) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Each series names its viewer's buttons and its position box with
        // its own suffix: none, "1", "2".
        const QString suffix = n == 0 ? QString() : QString::number(n);
        // The viewer name counts from 1 while the suffix counts from 0 and is left out for the
        // first: n = 1 gives ImgEdit2 with suffix "1".
        auto* panel = new kit::page_set_panel(page, {QStringLiteral("ImgEdit%1").arg(n + 1), suffix},
                                              kit::page_set_use::editing);
        panel->position_box()->setObjectName(QStringLiteral("picture_situation") + suffix);
        pages_[size_t(n)] = panel;
        // This right is only the screen's answer to whether changing is offered; the checks set
        // below decide the write itself.
        panel->set_change_right([this] { return rights_now().may_change; });
        // Makes one check per kind of change. The contract number is taken from the panel when the
        // check runs, so a panel that has moved on to another contract is checked for that one.
        const auto check = [this, panel](contract_change what) {
            return [this, panel, what](connection& conn) {
                store::login who = kit::store_login(state_, this->access());
                // The question must go through the connection that does the writing. On another
                // connection it would stand outside the transaction and could miss or block on
                // what that transaction holds.
                who.conn = &conn;
                return contract_change_refusal(who, panel->owner().number, true, what);
            };
        };
        // The general check refuses changes to existing pages of a final contract, the add check
        // uses the milder new_page. Giving both the same kind would either close a final contract
        // to new pages or open its stored ones.
        panel->set_write_check(check(contract_change::change));
        // A final contract still takes new pages.
        panel->set_add_check(check(contract_change::new_page));
        column->addWidget(panel, 1);
        add_tab(page, series.at(n));
        add_pages(panel, [company, n](qint64 number) { return contract_pages(company, number, n); }, page);
    }
    // The attached files, last of the inner tabs.
    auto* files_page = new QWidget;
    auto* files_column = new QVBoxLayout(files_page);
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"), files_page);
    files_->set_enter_as_tab(true);
    files_->set_path_button(true, true);   // "..." on the path; "جستجو" stays, empty
    files_->set_blank_rows(1);             // the files and one empty row
    files_->report_position(true);
    // The grid asks may_change_files() before changes, and that function tells the user the reason
    // for a refusal itself.
    files_->set_change_right([this] { return may_change_files(); });
    files_->set_store_hook([this](int row, const QString& path, const QString& desc) { return store_file(row, path, desc); });
    // Two hooks: the first decides whether deleting may begin, the second deletes. remove_file()
    // relies on the first for the early refusal and repeats only the check made at the write.
    files_->set_delete_hooks([this] { return may_change_files(); }, [this](int row) { return remove_file(row); });
    files_column->addWidget(files_, 1);
    if (inner_tabs())
        inner_tabs()->addTab(files_page, persian_text("ضمائم"));
    add_files(files_, [company](qint64 number) { return contract_files(company, number); }, files_page);
    add_result_previews();
    if (QPushButton* undo = add_search_button(latin_name("m_undo"), persian_text("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    // The quick-find boxes, hidden until a double-click asks for them.
    for (auto [box, by_serial, name] : {std::tuple{&serial_find_, true, "MSERIAL_FIND"},
                                        std::tuple{&number_find_, false, "find_num"}}) {
        *box = new QLineEdit(entry_fields());
        (*box)->setObjectName(latin_name(name));
        (*box)->hide();
        // Plain copies for the lambda: structured bindings cannot be captured before C++20, and
        // box points at the member, whereas the handler needs the line edit itself.
        QLineEdit* made = *box;
        const bool serial_box = by_serial;
        connect(made, &QLineEdit::editingFinished, this, [this, made, serial_box] { quick_find(made, serial_box); });
    }
    // Asking for a box opens the screen at its first record: last, once
    // the grids stand.
    if (auto* notes = field_as<QPlainTextEdit>(latin_name("mattach")))
        notes->setMaximumHeight(70);
    // A filter on the form receives the events of these two boxes before the boxes do.
    for (const char* box : {"mserial", "mnumber"})
        if (QWidget* w = field(latin_name(box)))
            w->installEventFilter(this);
    // cellChanged also fires for cells set by code, so follow_line() hears its own writes and has
    // to ignore them.
    if (kit::line_grid* lines = goods())
        connect(lines, &QTableWidget::cellChanged, this, &contract_form::follow_line);
    // The declaration gives this button an empty action because it has no form to call; the real
    // one is tied here, found by the button's object name.
    if (auto* card = findChild<QPushButton*>(latin_name("SSCommand3")))
        connect(card, &QPushButton::clicked, this, [this] { open_party_card(); });
    // Back from the subjects' editor, the subject box offers the list as
    // it now stands, the typed text kept.
    if (auto* subjects = findChild<QPushButton*>(latin_name("SSCommand4"))) {
        subjects->setToolTip(persian_text("ليست موضوع قرارداد"));
        // Qt calls slots in the order they were connected. The button's declared action belongs to
        // the screen the base built, so this second slot does its work after that action has
        // returned.
        connect(subjects, &QPushButton::clicked, this, [this] {
            if (auto* box = field_as<kit::pick_box>(latin_name("mmozoh"))) {
                // Taken before the refill, since renewing the entries may change the current text.
                // Putting it back also keeps a subject that is not in the list.
                const QString typed = box->currentText();
                box->refill();
                box->setCurrentText(typed);
            }
        });
    }
    if (auto* kinds = findChild<QPushButton*>(latin_name("copyto")))
        kinds->setText(persian_text("ليست کسور"));
    // Each grid's caption above it.
    const std::pair<const char*, const char*> captions[] = {
        {"SSDBGRID1", "تعهدات کالا و خدمات"},
        {"SSDBGrid2", "نحوه دريافت / پرداخت مبلغ قرارداد"},
        {"SSDBGrid7", "کسر قانوني بمانند بيمه و ماليات و 000"}};
    // The climb starts at the grid and stops at the first ancestor whose parent is laid out as a
    // form. A grid with a button beside it sits one or more holders deeper, which is why the
    // direct parent is not enough. The break leaves only the climb, and the next caption follows.
    for (const auto& [name, caption] : captions)
        // Above the row holding it (the grid alone, or with its button).
        for (QWidget* holder = field(latin_name(name)); holder && holder->parentWidget(); holder = holder->parentWidget())
            if (auto* form = qobject_cast<QFormLayout*>(holder->parentWidget()->layout())) {
                auto* label = new QLabel(persian_text(caption), holder->parentWidget());
                label->setObjectName(latin_name(name) + latin_name("_caption"));
                form->insertRow(0, label);
                break;
            }
    // The file grid stands in a vertical layout, not a form, so the loop above cannot serve it and
    // its caption goes in at position 0 here.
    if (auto* column = qobject_cast<QVBoxLayout*>(files_->parentWidget()->layout())) {
        auto* label = new QLabel(persian_text("فايلهاي ضمائم"), files_->parentWidget());
        label->setObjectName(latin_name("SSDBGrid10_caption"));
        column->insertWidget(0, label);
    }
    // The position is asked after the insertions above, when the goods tab has reached its final
    // place.
    arrange_entry_tab(own_tab_index(goods_tab));
    add_finalise_button();
    apply_screen_look();
}

// Adds to the search result what depends on its selected row. If there is no result grid, or its
// parent has no vertical layout, nothing is built and both preview models stay unset;
// preview_result_row() checks for that.
void contract_form::add_result_previews()
{
    QTableView* result = list_grid();
    auto* column = result ? qobject_cast<QVBoxLayout*>(result->parentWidget()->layout()) : nullptr;
    if (!column)
        return;
    // The start and end dates and the subject are listed on asking.
    dates_shown_ = add_list_dates_box(result);
    // The goods and the schedule of the contract the result's row names.
    auto* previews = new QHBoxLayout;
    // Builds one captioned, read-only grid and hands its model back through the reference. Both
    // boxes are added with stretch 1, so the two previews share the width equally.
    const auto preview = [&](const char* name, const QString& caption, const QStringList& captions,
                             QStandardItemModel*& model) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption));
        model = new QStandardItemModel(0, int(captions.size()), this);
        model->setHorizontalHeaderLabels(captions);
        auto* view = new kit::data_grid(latin_name(name));
        view->set_source(model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        box->addWidget(view);
        previews->addLayout(box, 1);
    };
    preview("SSDBGrid5", persian_text("محصولات قرارداد"), goods_preview_captions(), goods_preview_);
    preview("SSDBGrid6", persian_text("نحوه دريافت / پرداخت مبلغ قرارداد"), schedule_preview_captions(), schedule_preview_);
    column->addLayout(previews);
    // The row signal belongs to kit::data_grid and not to QTableView, so a plain view gets the
    // preview grids but no updates.
    if (auto* grid = qobject_cast<kit::data_grid*>(result))
        connect(grid, &kit::data_grid::position_changed, this, [this](int row, int) { preview_result_row(row); });
}

// Called with each new position in the result. A negative row, as when nothing is selected, is a
// normal input and leaves both previews empty.
void contract_form::preview_result_row(int row)
{
    if (!goods_preview_ || !schedule_preview_)
        return;
    // Emptied before anything can return or fail, so the previews never go on showing the lines of
    // the row selected before.
    goods_preview_->setRowCount(0);
    schedule_preview_->setRowCount(0);
    QTableView* result = list_grid();
    if (!result || row < 0 || row >= result->model()->rowCount())
        return;
    // The serial is read by its edit role, the value itself and not a text formatted for display.
    // A value that is no number becomes 0 and is turned away with the negatives.
    const QVariant serial = result->model()->index(row, 0).data(Qt::EditRole);
    if (!serial.isValid() || serial.toLongLong() <= 0)
        return;
    try {
        connection& conn = kit::session_connection(state_);
        fill_rows(goods_preview_, goods_preview(conn, state_.current_company, serial.toLongLong()));
        fill_rows(schedule_preview_, schedule_preview(conn, state_.current_company, serial.toLongLong()));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}


// Puts the finalise and referral buttons in a row on the entry area. Runs at the end of the
// constructor, after the fields they stand with.
void contract_form::add_finalise_button()
{
    // The finalise button shows the shown contract's state and opens the
    // finalising dialog of the contracts.
    auto* bar = qobject_cast<QHBoxLayout*>(entry_fields()->layout());
    // Without a horizontal layout to join, a new one is made; its stretch comes first and pushes
    // the buttons to the far end.
    if (!bar) {
        bar = new QHBoxLayout(entry_fields());
        bar->setContentsMargins(0, 0, 0, 0);
        bar->addStretch(1);
    }
    // The caption is the same in both states. The state is passed as a function over shown_final_,
    // which document_read() renews, so the button can ask again for each contract shown.
    bar->addWidget(declare_finalise({persian_text("قطعي نمودن"), persian_text("قطعي نمودن"),
                                     [this] { return shown_final_; },
                                     [] { return contract_admin_forms::finalise; }}));
    // Contracts are not referred from this screen: the button stands, and
    // does nothing.
    auto* refer = new QPushButton(persian_text(" ارسال به اتوماسيون"), entry_fields());
    refer->setObjectName(latin_name("arja"));
    refer->setAutoDefault(false);
    refer->setEnabled(false);
    bar->addWidget(refer);
}

// The party box shows the name, not the code, so its text cannot serve as the key. The code is
// taken through the field's declaration with value_of(). A blank box gives an empty code, which is
// passed on as it is.
bool contract_form::open_party_card()
{
    QString code;
    for (const kit::field_decl& d : declaration().fields)
        if (d.box == latin_name("person_list"))
            code = kit::declared_fields::value_of(d, field(d.box)).toString().trimmed();
    return open_contract_party(state_, code);
}

// Gives false if the party's kind cannot be read, after reporting the error; otherwise the answer
// is that of open_form(). It takes the login and the code only, so it can be called without a
// contract_form.
bool open_contract_party(login_state& state, const QString& code)
{
    // Stays empty if the lookup finds no kind, and an empty kind leads to the legal person's card.
    QString kind;
    try {
        kind = party_kind(kit::session_connection(state), state.current_company, code);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // A natural person's card for kind 1, a legal person's for any other;
    // the opener refuses a card whose menu item the user may not open.
    form_args args;
    // The key is left out for an empty code, so the card is opened without naming a party.
    if (!code.isEmpty())
        args.insert(latin_name("key"), code);
    return open_form(kind == QLatin1String("1") ? latin_name("FILE_real") : latin_name("FILE_unreal"), args);
}

// Keeps a goods line consistent after an edit: a changed quantity or fee gives a new amount, a
// changed amount gives a new fee. The quantity is never written here.
void contract_form::follow_line(int row, int column)
{
    // Positions in the goods grid as declaration() lists its columns: code 0, name 1, then these
    // three.
    enum { quantity = 2, fee = 3, amount = 4 };
    kit::line_grid* lines = goods();
    if (following_ || !lines || (column != quantity && column != fee && column != amount))
        return;
    // Writing a cell fires cellChanged again. Without this flag a new quantity would set the
    // amount, the amount would then recompute the fee, and the fee the user typed could be
    // replaced by a derived one.
    following_ = true;
    if (column == amount) {
        bool unchanged = false;
        // The fee comes back in hundredths, so 1250 stands for 12.5. line_fee() raises unchanged
        // when the fee in the cell may stay, and the cell is then left alone; no result empties
        // it.
        const std::optional<qint64> price = line_fee(lines->cell(row, amount), lines->cell(row, quantity), unchanged);
        if (!unchanged)
            lines->set_cell(row, fee, price ? hundredths_text(*price) : QString());
    } else {
        // The amount is a whole number, written without separators. No result leaves the cell
        // empty instead of showing 0.
        const std::optional<qint64> total = line_amount(lines->cell(row, quantity), lines->cell(row, fee));
        lines->set_cell(row, amount, total ? QString::number(*total) : QString());
    }
    following_ = false;
}

namespace {
// The largest file a contract takes.
constexpr qint64 largest_attachment = qint64(512) * 1024 * 1024;
} // namespace

// Tells whether the files of the shown contract may be changed, and shows the reason if not.
// Because it can raise a message, it belongs to a user's action and not to code that runs on its
// own. A contract not yet saved has no positive number and is refused without a message.
bool contract_form::may_change_files()
{
    if (document_number() <= 0)
        return false;
    // Read now to say why; the write reads it again under the lock.
    try {
        if (const QString why = contract_change_refusal(kit::store_login(state_, access()), document_number());
            !why.isEmpty()) {
            show_message(why);
            return false;
        }
        return true;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
}

// Stores one attached file in three steps: an early check that can explain itself, the reading of
// the file, then the write with its own check. The returned outcome carries the text for the grid
// to show.
store::save_outcome contract_form::store_file(int row, const QString& path, const QString& desc)
{
    // The refusal is empty because may_change_files() has already shown the reason; a text here
    // would tell the user twice.
    if (!may_change_files())
        return store::save_outcome::refused({});
    QByteArray bytes;
    QString error;
    // The file is read in full before the store is touched, so a slow disk or network path holds
    // up no write. The limit passed is 512 MiB, 536870912 bytes.
    const attachment_read read = read_attachment_file(path.trimmed(), largest_attachment, bytes, &error);
    // The grid's refusals, in its words.
    const std::map<attachment_read, QString> refusals{
        {attachment_read::no_path, kit::file_grid::path_missing},
        {attachment_read::not_found, kit::file_grid::path_wrong},
        {attachment_read::folder, kit::file_grid::not_a_file},
        {attachment_read::unreadable, kit::file_grid::path_wrong + QStringLiteral("\r") + error}};
    // The results listed in the map end here, before any store is opened.
    if (const auto it = refusals.find(read); it != refusals.end())
        return store::save_outcome::refused(it->second);
    const qint64 number = document_number();
    store::attachment_owner owner = contract_files(state_.current_company, number);
    // The owner carries the contract as the screen loaded it, besides the company and number that
    // name it.
    owner.document = loaded_document();
    store::file_store stored(kit::session_connection(state_), owner);
    const store::login who = kit::store_login(state_, access());
    // The check is handed to put() so that it runs as part of the write: the contract may have
    // been made final while the file was being read. who and number are captured by value and do
    // not depend on the form.
    const QString refusal =
        stored.put(row, path.trimmed(), desc.trimmed(), bytes, [who, number] { return contract_change_refusal(who, number, true); });
    // An empty text means success, here as in the other refusal functions of this screen.
    return refusal.isEmpty() ? store::save_outcome::done(row) : store::save_outcome::refused(refusal);
}

// Has no early check of its own, since the grid's first delete hook has asked may_change_files()
// already. The check passed to remove() still guards the delete itself.
store::save_outcome contract_form::remove_file(int row)
{
    const qint64 number = document_number();
    store::attachment_owner owner = contract_files(state_.current_company, number);
    owner.document = loaded_document();
    store::file_store stored(kit::session_connection(state_), owner);
    const store::login who = kit::store_login(state_, access());
    const QString refusal = stored.remove(row, [who, number] { return contract_change_refusal(who, number, true); });
    return refusal.isEmpty() ? store::save_outcome::done(row) : store::save_outcome::refused(refusal);
}

QAbstractItemModel* contract_form::history() const { return history_; }
QAbstractItemModel* contract_form::referrals() const { return referrals_; }

namespace {
// Replaces the rows and keeps the headings, which setRowCount(0) does not touch. With ticks_from
// 6, columns 0 to 5 are text and those from 6 on are ticks, checked for "1" and unchecked for any
// other text. The model takes ownership of the items.
void fill(QStandardItemModel* model, const std::vector<QStringList>& rows, int ticks_from)
{
    model->setRowCount(0);
    for (const QStringList& r : rows) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < r.size(); ++c) {
            auto* item = new QStandardItem;
            item->setEditable(false);
            if (ticks_from >= 0 && c >= ticks_from)
                item->setCheckState(r.at(c) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
            else
                item->setText(r.at(c));
            cells << item;
        }
        model->appendRow(cells);
    }
}
} // namespace

// Has to run after the base has filled the boxes, as it overwrites the text given to the currency
// amount.
void contract_form::show_amounts(const kit::field_row& row)
{
    // The currency amount as read, up to two decimals (amount boxes show nothing for 0).
    if (auto* dollar = field_as<QLineEdit>(latin_name("mdollar"))) {
        // Signals are held back so that filling the box is not taken for typing.
        const QSignalBlocker quiet(dollar);
        const QVariant value = row.value(QStringLiteral("dollar"));
        // With this pattern 1234.5 reads 1,234.5 and 7 reads 7.0: one decimal stays, the second
        // appears only when needed. A row without the column empties the box.
        kit::show_whole(dollar, value.isValid() ? format_value(value, QStringLiteral("###,##0.0#")) : QString());
    }
}

// Called for each contract shown. The base fills the declared fields first, then the currency
// text, the final state and the read-only grids follow. The result is the base's own, whatever
// happens to the extras.
qint64 contract_form::document_read(const kit::field_row& row)
{
    const qint64 shown = document_screen::document_read(row);
    show_amounts(row);
    try {
        shown_final_ = contract_final(kit::session_connection(state_), state_.current_company,
                                      row.value(QStringLiteral("serial")).toLongLong());
    } catch (const db_error&) {
        // If the state cannot be read, the contract is shown as not final. This affects the
        // finalise button; page and file writes ask for themselves.
        shown_final_ = false;
    }
    // All four models are needed from here on, so a form without one of them shows its fields and
    // nothing more.
    if (!history_ || !referrals_ || !guarantees_ || !statements_)
        return shown;
    const qint64 serial = row.value(QStringLiteral("serial")).toLongLong();
    // These reads stand outside the try above, so a database error in them goes on to the caller.
    connection& conn = kit::session_connection(state_);
    fill(history_, history_rows(conn, state_.current_company, serial));
    // The referral rows carry yes and no values from column 6 on, shown as ticks.
    fill(referrals_, referral_rows(conn, state_.current_company, serial), 6);
    // History and referrals are found by the serial, guarantees and statements by the contract
    // number. The two keys are not interchangeable, because a contract can move to another serial
    // and keep its number.
    const QString number = row.value(QStringLiteral("number")).toString();
    const contract_guarantees g = guarantees(conn, state_.current_company, number);
    fill(guarantees_, g.rows);
    // "###,##0": thousands separated, 0 shown.
    QLocale c = QLocale::c();
    // The C locale leaves out group separators by default; resetting the options brings them back,
    // so 1234567 reads 1,234,567.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    received_->setText(c.toString(g.received));
    paid_->setText(c.toString(g.paid));
    fill(statements_, statement_rows(conn, state_.current_company, number));
    // Shows the lines of the first statement at once, or empties the lines when the contract has
    // none.
    choose_statement(0);
    return shown;
}

// Fills the second statement page for the given row of the first. It serves both the user's click
// and the automatic choice after a read.
void contract_form::choose_statement(int row)
{
    if (!statements_ || !statement_lines_)
        return;
    // Also covers a contract without statements, where row 0 already lies past the end. The old
    // lines must go, or they would appear to belong to the new contract.
    if (row < 0 || row >= statements_->rowCount()) {
        statement_lines_->setRowCount(0);
        return;
    }
    // Column 0 of a statement row holds the key its lines are read by. The namespace is spelled
    // out because the member statement_lines() would otherwise hide the function of the same name.
    fill(statement_lines_, contracts::statement_lines(kit::session_connection(state_), state_.current_company,
                                                      statements_->item(row, 0)->text().toLongLong()));
}

QAbstractItemModel* contract_form::guarantee_rows() const { return guarantees_; }
// The totals are given as displayed, separators included, so a caller that wants to calculate must
// parse them.
QString contract_form::received_total() const { return received_ ? received_->text() : QString(); }
QString contract_form::paid_total() const { return paid_ ? paid_->text() : QString(); }
QAbstractItemModel* contract_form::statements() const { return statements_; }
QAbstractItemModel* contract_form::statement_lines() const { return statement_lines_; }

// Empties the screen, either before a new contract (adding) or with nothing to show. Only the
// first case keeps the deductions and prepares the amounts and the serial.
void contract_form::clear_document(bool adding)
{
    // A new contract keeps the deductions of the one shown before.
    const std::vector<QStringList> kept = adding && deductions() ? deductions()->lines() : std::vector<QStringList>{};
    // The lines must be copied before this call, which clears the grids, and set again after it.
    document_screen::clear_document(adding);
    if (adding && deductions())
        deductions()->set_lines(kept);
    // A new contract starts with its amounts empty.
    if (adding)
        for (const char* box : {"mmoney", "mdollar", "mdollar_change"})
            if (auto* amount = field_as<QLineEdit>(latin_name(box))) {
                // Blocked for the same reason as in show_amounts(): the change comes from the
                // program and not from the user.
                const QSignalBlocker quiet(amount);
                amount->setText(QString());
            }
    // A new contract has serial 0 until its first save numbers it.
    if (auto* serial = adding ? field_as<QLineEdit>(latin_name("mserial")) : nullptr) {
        const QSignalBlocker quiet(serial);
        serial->setText(QStringLiteral("0"));
    }
    if (history_)
        history_->setRowCount(0);
    // Models not built yet are skipped, so the function can also run on a partly built form.
    for (QStandardItemModel* m : {referrals_, guarantees_, statements_, statement_lines_})
        if (m)
            m->setRowCount(0);
    if (received_)
        received_->setText(QStringLiteral("0"));
    if (paid_)
        paid_->setText(QStringLiteral("0"));
}

contract_form::~contract_form() = default;

// The grids are looked up by box name at each call and may come back null, so callers test the
// result.
kit::line_grid* contract_form::goods() const { return field_as<kit::line_grid>(latin_name("SSDBGRID1")); }
kit::line_grid* contract_form::schedule() const { return field_as<kit::line_grid>(latin_name("SSDBGrid2")); }
kit::line_grid* contract_form::deductions() const { return field_as<kit::line_grid>(latin_name("SSDBGrid7")); }

// Only a contract that was loaded can have moved, so adding goes straight to the base. Returning
// false ends the save.
bool contract_form::before_save(kit::field_row& row, bool adding)
{
    auto& rules = static_cast<record::declared_rules&>(this->rules());
    store::register_store contracts = rules.store();
    if (!adding && loaded_row()) {
        // Moved down by another station's delete: its number now stands at
        // another serial. The save is refused and the contract shown where
        // it now is, before any check reads the serial it has left.
        const qint64 shown = loaded_row()->value(QStringLiteral("serial")).toLongLong();
        const QString number = loaded_row()->value(QStringLiteral("number")).toString().trimmed();
        // The number is the lasting key here and the serial the movable one. An empty number
        // cannot be searched for and skips the check.
        const std::optional<qint64> now =
            number.isEmpty() ? std::nullopt : find_by_number(contracts.conn(), contracts.who().company, number);
        // Example: the contract was shown at serial 8 and its number is now found at 7. Saving
        // under 8 could overwrite the contract that has taken that place, so the input is dropped
        // and serial 7 is shown. A number no longer found anywhere passes on to the base's checks.
        if (now && *now != shown) {
            show_message(store::texts::changed_meanwhile);
            reshow_dropping_input(*now);
            return false;
        }
    }
    // The checks, the quoted number kept and what is said of it are the
    // register's, in their order inside the save.
    return document_screen::before_save(row, adding);
}

// An empty answer lets the delete go on; any other text is the refusal for the caller to show. It
// takes the store and the serial, not the form.
QString contract_screen_delete_refusal(store::register_store& contracts, qint64 serial)
{
    const std::optional<contract_delete_block> block = contract_delete_refusal(contracts, serial);
    if (!block)
        return {};
    // For a final contract the block's message is the whole refusal. Any other cause takes two
    // messages.
    if (block->why == contract_delete_block::cause::final)
        return block->message;
    // The use first, then the refusal.
    show_message(block->message);
    // The first message is shown here and the second returned, so the caller's display of the
    // result comes after it and keeps the order.
    return contract_texts::quoted_remove;
}

// The key of this screen is the serial. The store is taken from the screen's own rules, so the
// check reads through the same store as the screen's other work.
QString contract_form::delete_refusal(const QVariant& key)
{
    store::register_store contracts = static_cast<record::declared_rules&>(rules()).store();
    return contract_screen_delete_refusal(contracts, key.toLongLong());
}

} // namespace kavon::contracts
