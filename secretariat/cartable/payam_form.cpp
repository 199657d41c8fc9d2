/*
 * Builds the personal cartable window and runs its four item lists. The received and substitute
 * lists get whole sets of rows, while the answered and sent lists start on a query that matches
 * nothing and are read through their filter panels. Opening a row of any of the four goes through
 * current_item(), the opener and carry_out(), which shows messages, opens the view and brings a
 * new answer back into the row. Tab positions are compared with the values of cartable_list, so
 * the order in which the constructor adds tabs must stay in step with that enum.
 */
#include "secretariat/cartable/payam_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_fit.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "documents/cartable/answered_items.h"
#include "documents/cartable/cartable_list_model.h"
#include "documents/cartable/cartable_opener.h"
#include "secretariat/cartable/cartable_pages.h"
#include "secretariat/cartable/notebook/notebook_focus.h"
#include "secretariat/settings/automation_settings.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const QString withdraw_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString withdrawn_notice = QStringLiteral(" حذف شد ");
constexpr int history_page_rows = 10000;
// Columns of a date and time ("yyyy/mm/dd  hh:mm:ss").
constexpr int date_time_width = 150;
// Zero-based position: the four lists take 0 to 3, the request sheet 4 and the phone book 5.
// tab_chosen() compares against it, so a tab inserted earlier shifts this number.
constexpr int notebook_tab = 6;
const QSize opening_size(1060, 640);

// The kind column of the answered and sent lists shows the kind's text.
class kind_text_proxy : public QIdentityProxyModel {
public:
    kind_text_proxy(int kind_column, QObject* parent) : QIdentityProxyModel(parent), column_(kind_column) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display role is translated. The stored code stays in the query model behind the
        // proxy, where current_item() reads it and does its own translation.
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (index.column() == column_ && role == Qt::DisplayRole)
            return kind_text(v.toString(), cartable_list::answered);
        return v;
    }

private:
    int column_;
};

// The `run` column of the received and substitute lists: a button in every
// row, which opens the row's item.
class run_button_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // This only draws the picture of a button, inset by one pixel on each side; there is no widget
    // in the cell. The press is handled by the grid's clicked signal, connected in
    // build_item_tab().
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.text = QStringLiteral("...");
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }
};

referral_actor actor_of(const login_state& s)
{
    return {s.current_company, s.current_user_serial, s.current_user_name, s.today_persian};
}

// Both history tabs use the same three filters, and `sent` switches the box names and the person
// column: girandeh for the sent list, faras for the answered one. build_history_tab() looks the
// date boxes up by these names, so a box renamed here must be renamed there too.
std::vector<kit::filter_decl> history_filters(bool sent, const QStringList& posts, const QString& not_listed)
{
    kit::filter_decl who;
    who.what = kit::filter_decl::kind::choice;
    who.box = sent ? QStringLiteral("list_carbar1") : QStringLiteral("list_carbar");
    who.caption = sent ? QStringLiteral("نام گيرنده") : QStringLiteral("نام فرستنده");
    who.column = sent ? QStringLiteral("girandeh") : QStringLiteral("faras");
    who.choices = posts;
    who.typed = true;
    who.not_listed = not_listed;
    kit::filter_decl kind;
    kind.what = kit::filter_decl::kind::choice;
    kind.box = sent ? QStringLiteral("no_payam1") : QStringLiteral("no_payam");
    kind.caption = QStringLiteral("نوع پيام");
    kind.column = QStringLiteral("no");
    kind.choices = filter_kind_texts();
    // The box offers texts while the column holds codes, so the chosen text is turned into its
    // code before it is compared.
    kind.condition = [](store::declared_query& q, const QVariant& text) {
        q.equal(QStringLiteral("no"), filter_kind_code(text.toString()));
    };
    kit::filter_decl dates;
    dates.what = kit::filter_decl::kind::date_range;
    dates.box = sent ? QStringLiteral("mdate3") : QStringLiteral("mdate1");
    dates.to_box = sent ? QStringLiteral("mdate4") : QStringLiteral("mdate2");
    dates.copy_button = sent ? QStringLiteral("SSCommand2") : QStringLiteral("SSCommand1");
    dates.caption = QStringLiteral("از تاريخ");
    dates.column = QStringLiteral("date");
    dates.empty_date_bounds = true;
    return {who, kind, dates};
}

// Every post's name of the company, active or not, by name.
QStringList post_names(connection& conn, short company)
{
    QStringList out;
    const auto rows = store::declared_query(conn, QStringLiteral("Kavon_adari"))
                          .select({QStringLiteral("name")})
                          .equal(QStringLiteral("company"), company)
                          .order_by(QStringLiteral("name"))
                          .rows();
    for (const QVariantList& r : rows.rows())
        out << r.at(0).toString().trimmed();
    return out;
}

} // namespace

QString payam_form::caption_of(const QString& user)
{
    return QStringLiteral(" كارتابل شخصي ") + QStringLiteral(" - ") + user + QStringLiteral(" &  اتوماسيون اداري ");
}

QStringList payam_form::tab_names()
{
    // The order is that of the tabs in the constructor: entry n names tab n.
    return {QStringLiteral("پيامهاي رسيده"),    QStringLiteral("پيامهاي قديمي پاسخ داده شده"),
            QStringLiteral("پيامهاي ارسالي"),   QStringLiteral(" شخص جايگزين"),
            QStringLiteral("برگه درخواست"),     QStringLiteral("دفتر تلفن"),
            QStringLiteral("دفتر يادداشت"),     QStringLiteral("اسناد شخصي"),
            QStringLiteral("تنظيمات اعمال شده")};
}

payam_form::payam_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    QVBoxLayout* outer = kit::begin_child_screen(this, QStringLiteral("payam"), caption_of(state.current_user_name));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_, 1);
    tablo_ = new QPlainTextEdit(this);
    tablo_->setObjectName(QStringLiteral("mtablo"));
    tablo_->setReadOnly(true);
    tablo_->setMaximumHeight(60);
    outer->addWidget(tablo_);
    resize(opening_size);

    connection& conn = kit::session_connection(state_);
    QStringList posts;
    // A failure here is reported but does not stop the window: the history tabs are then built
    // with no names to choose from in their person filter.
    try {
        posts = post_names(conn, state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // These four calls give the lists their positions: received 0, answered 1, sent 2, substitute
    // 3.
    build_item_tab(cartable_list::received);
    tabs_->addTab(build_history_tab(false, posts), QString());
    tabs_->addTab(build_history_tab(true, posts), QString());
    build_item_tab(cartable_list::substitute);
    // An item answered in a viewer open beside the cartable shows its answer at once.
    connect(&answered_items::instance(), &answered_items::answered, this, [this](qint64 serial, const QString& answer) {
        // The same item may stand in both lists, so both models are searched, and the search does
        // not stop at the first row with the serial.
        for (cartable_list_model* model : {received_, substitute_}) {
            if (!model)
                continue;
            const auto& rows = model->rows();
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].serial == serial)
                    model->set_answer(int(r), answer);
        }
    });

    // The pages of the other tabs, each built in its own folder.
    // Their bodies scroll, so the window fits the main window's area and
    // every button of a page stays reachable.
    const cartable_context context{state_, [this](const QString& text) { say_in_status(text); }};
    // setWidget() makes the scroll area the page's parent in place of tabs_, and the resizable
    // setting lets the page grow with the tab instead of keeping its own size.
    const auto scrolled = [this](QWidget* page) {
        auto* area = new QScrollArea(tabs_);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(page);
        return area;
    };
    tabs_->addTab(scrolled(make_request_sheet(context, tabs_)), QString());
    write_todays_reminder(state_);
    tabs_->addTab(scrolled(make_phone_book_page(context, tabs_)), QString());
    // The member keeps the page itself and not the scroll area around it, because focus_today() is
    // given the page.
    notebook_ = make_notebook_page(context, tabs_);
    tabs_->addTab(scrolled(notebook_), QString());
    tabs_->addTab(scrolled(make_personal_files_page(context, tabs_)), QString());
    tabs_->addTab(scrolled(make_cartable_settings_page(context, tabs_)), QString());
    mark_fits_area(this);

    // The tabs carry pictures; their names are the strip's tool tips.
    const QList<QStyle::StandardPixmap> pictures = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton, QStyle::SP_ArrowLeft,
        QStyle::SP_DirHomeIcon,            QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,           QStyle::SP_FileDialogInfoView};
    const QStringList names = tab_names();
    // Pictures and names are both taken by tab index, nine of each for nine tabs. A tab added
    // without its own entries would get an empty tip and the picture whose enum value is 0.
    for (int i = 0; i < tabs_->count(); ++i) {
        tabs_->setTabIcon(i, style()->standardIcon(pictures.value(i)));
        tabs_->setTabToolTip(i, names.value(i));
    }
    // Tab 0 is already current before currentChanged is connected, so its tip has to be set by
    // hand.
    tabs_->tabBar()->setToolTip(names.value(0));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { tab_chosen(i); });
    // The index is ignored, and the tab in front is what gets refreshed. Qt also sends this
    // signal, with -1, for a double click on the empty part of the strip.
    connect(tabs_->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) { refresh_front_tab(); });

    try {
        const automation_settings settings = automation_settings_store(conn, state_.current_company).load();
        // An empty text leaves the board blank; otherwise the leading line break puts the text one
        // line down.
        if (!settings.tablo.isEmpty())
            tablo_->setPlainText(QStringLiteral("\r\n") + settings.tablo);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // The first reading comes last because it writes into the models built above. Each call
    // reports its own database errors, so a failure in the received list does not keep the
    // substitute list from being read.
    refresh_received();
    refresh_substitute();
}

// Serves the received and the substitute list only: a value other than received is treated as
// substitute. The grid and model are kept in the members of that list, where grid(), fill_list()
// and carry_out() find them.
void payam_form::build_item_tab(cartable_list list)
{
    const bool received = list == cartable_list::received;
    auto* model = new cartable_list_model(list, this);
    auto* grid = new kit::data_grid(received ? QStringLiteral("SSDBGrid10") : QStringLiteral("SSDBGrid11"), this);
    grid->set_source(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setItemDelegateForColumn(cartable_list_model::run, new run_button_delegate(grid));
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, cartable_list_model::hidden(c));
    grid->setColumnWidth(cartable_list_model::date, date_time_width);
    // The grid fills its window, the action text taking the room left; a
    // long action or subject shows whole, wrapped in a taller row.
    kit::fill_width_with(grid, cartable_list_model::aghdam);
    kit::fit_rows_to_text(grid, {cartable_list_model::aghdam, cartable_list_model::mozoh});
    // The row's button opens its item; a click elsewhere only selects the row.
    connect(grid, &QAbstractItemView::clicked, this, [this, grid, list](const QModelIndex& index) {
        grid->add_selected_row(index.row());
        // open_current() works from the grid's current row and not from this index; the mouse
        // press before the click has already made the clicked cell current.
        if (index.column() == cartable_list_model::run)
            open_current(list);
    });
    (received ? received_grid_ : substitute_grid_) = grid;
    (received ? received_ : substitute_) = model;
    tabs_->addTab(grid, QString());
}

QWidget* payam_form::build_history_tab(bool sent, const QStringList& posts)
{
    auto* page = new QWidget(tabs_);
    auto* column = new QVBoxLayout(page);
    auto* panel = new kit::search_panel(history_filters(sent, posts, state_.invalid_value_message), page);
    // Both date bounds start at today, so the first search covers a single day until the user
    // widens it. A box not found under its name is passed over.
    for (const QString& box : sent ? QStringList{QStringLiteral("mdate3"), QStringLiteral("mdate4")}
                                   : QStringList{QStringLiteral("mdate1"), QStringLiteral("mdate2")})
        if (auto* date = panel->box_as<persian_date_edit>(box))
            date->set_date_text(state_.today_persian);
    auto* buttons = new QHBoxLayout;
    auto* calc = kit::named_button(page, sent ? QStringLiteral("m_calc1") : QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
    auto* open = kit::named_button(page, sent ? QStringLiteral("msanad1") : QStringLiteral("msanad"), QStringLiteral("سند"));
    buttons->addWidget(calc);
    buttons->addWidget(open);
    if (sent) {
        auto* withdraw = kit::named_button(page, QStringLiteral("m_delete"), QStringLiteral("حذف پيامهاي بدون پاسخ "));
        buttons->addWidget(withdraw);
        connect(withdraw, &QPushButton::clicked, this, [this] { withdraw_current(); });
    }
    buttons->addStretch(1);
    column->addWidget(panel);
    column->addLayout(buttons);

    connection& conn = kit::session_connection(state_);
    // The list's real query is used even though nothing is to be read yet, because the model needs
    // its columns for the captions, widths and column lookups below.
    store::declared_query nothing = sent ? sent_query(conn, state_.current_company, state_.current_user_name)
                                         : answered_query(conn, state_.current_company, state_.current_user_name);
    nothing.in_list(QStringLiteral("serial"), {});   // empty until the user asks
    auto* model = new store::query_model(nothing, this);
    // The voice column holds nothing: a computed column left blank.
    model->set_computed_columns({sound_column}, [](const routines::record_set& page) {
        // There is one computed column, so each record of the page gets a row holding one blank
        // value.
        return std::vector<QVariantList>(page.rows().size(), QVariantList{QString()});
    });
    QStringList captions = history_captions(sent);
    // Captions are matched to columns by position, so the uncaptioned ones are padded with blanks
    // and the last place is left for the voice column. With 12 columns and 9 captions, places 9
    // and 10 become blank and the voice caption lands on 11.
    while (captions.size() < model->columnCount() - 1)
        captions << QString();
    model->set_headers(captions << sound_caption);
    model->set_trimmed(true);
    // A month of items comes in one page.
    model->set_page_size(history_page_rows);
    auto* grid = new kit::data_grid(sent ? QStringLiteral("SSDBGrid3") : QStringLiteral("SSDBGrid5"), page);
    auto* kinds = new kind_text_proxy(int(history_columns(sent).indexOf(QStringLiteral("no"))), model);
    kinds->setSourceModel(model);
    // The grid shows the proxy, while history_model() hands out the query model behind it. An
    // identity proxy keeps rows and columns in place, so positions agree between the two.
    grid->set_source(kinds);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = int(history_captions(sent).size()); c < model->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    const int sound = model->column_of(sound_column);
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(sound), sound_position);
    // Positions in history_columns() still hold after the move above, since moveSection() changes
    // the visual order and leaves the logical indexes alone.
    for (const QString& stamp : {QStringLiteral("zaman_arja"), QStringLiteral("zaman_pasokh")})
        grid->setColumnWidth(int(history_columns(sent).indexOf(stamp)), date_time_width);
    kit::fill_width_with(grid, int(history_columns(sent).indexOf(QStringLiteral("aghdam"))));
    column->addWidget(grid, 1);

    (sent ? sent_ : answered_) = model;
    (sent ? sent_grid_ : answered_grid_) = grid;
    (sent ? sent_panel_ : answered_panel_) = panel;
    connect(calc, &QPushButton::clicked, this, [this, sent] { fill_history(sent); });
    const cartable_list list = sent ? cartable_list::sent : cartable_list::answered;
    connect(open, &QPushButton::clicked, this, [this, list] { open_current(list); });
    return page;
}

// Null for a list whose tab is not built yet, or for a value outside the four; current_item()
// tests for it.
kit::data_grid* payam_form::grid(cartable_list list) const
{
    switch (list) {
    case cartable_list::received: return received_grid_;
    case cartable_list::answered: return answered_grid_;
    case cartable_list::sent: return sent_grid_;
    case cartable_list::substitute: return substitute_grid_;
    }
    return nullptr;
}

// Reads the received list, or for another value the substitute list by post_, which
// refresh_substitute() sets beforehand. When the query throws, set_rows() is not reached and the
// rows already shown stay.
void payam_form::fill_list(cartable_list list)
{
    try {
        connection& conn = kit::session_connection(state_);
        if (list == cartable_list::received)
            received_->set_rows(received_items(conn, state_.current_company, state_.current_user_name));
        else
            substitute_->set_rows(substitute_items(conn, state_.current_company, post_));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void payam_form::refresh_received() { fill_list(cartable_list::received); }

void payam_form::refresh_substitute()
{
    try {
        const QString post = stood_in_for(kit::session_connection(state_), state_.current_company, state_.current_user_name);
        if (post.isEmpty())
            return;   // the list keeps what it holds
        post_ = post;
    } catch (const db_error& e) {
        report_db_error(e);
        // Without a fresh lookup the list is not read again, since post_ may no longer be the post
        // the user stands in for.
        return;
    }
    fill_list(cartable_list::substitute);
}

void payam_form::refresh_front_tab()
{
    // On the other tabs a double click does nothing; the answered and sent lists are read by their
    // own calculate buttons.
    if (tabs_->currentIndex() == int(cartable_list::received))
        refresh_received();
    else if (tabs_->currentIndex() == int(cartable_list::substitute))
        refresh_substitute();
}

void payam_form::fill_history(bool sent)
{
    kit::search_panel* panel = history_panel(sent);
    try {
        connection& conn = kit::session_connection(state_);
        // Each search starts from a new base query, so conditions of earlier searches do not pile
        // up and the match-nothing condition set in build_history_tab() is gone.
        store::declared_query q = sent ? sent_query(conn, state_.current_company, state_.current_user_name)
                                       : answered_query(conn, state_.current_company, state_.current_user_name);
        kit::apply_conditions(q, panel->conditions());
        history_model(sent)->set_query(q);
        // As read, the list stands on its first item: "سند" and the
        // withdrawal act on it before any row is clicked.
        kit::data_grid* g = grid(sent ? cartable_list::sent : cartable_list::answered);
        if (g->row_count() > 0)
            g->setCurrentIndex(g->model()->index(0, 0));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

captured_item payam_form::current_item(cartable_list list) const
{
    kit::data_grid* g = grid(list);
    // The row on screen is translated into the model's row, because the values below are read from
    // the models and not from the grid. A missing grid counts as no row.
    const int row = g ? g->source_row(g->current_row()) : -1;
    captured_item none;
    none.tab = -1;
    if (row < 0)
        return none;
    // These two models hand out a ready item for a row, while the history lists keep plain query
    // columns from which the item is put together below.
    if (list == cartable_list::received || list == cartable_list::substitute)
        return (list == cartable_list::received ? received_ : substitute_)->item(row);
    const bool sent = list == cartable_list::sent;
    const store::query_model* m = history_model(sent);
    // Columns are found by name, so hidden ones can be read as well. The value comes from the
    // query model and not from the proxy, which is why the kind still has to be turned into text.
    const auto value = [&](const char* column) { return m->value(row, m->column_of(QString::fromLatin1(column))); };
    captured_item i;
    i.tab = int(list);
    i.serial = value("serial").toLongLong();
    i.sanad = value("sanad").toLongLong();
    i.radif = value("radif").toInt();
    i.no = kind_text(value("no").toString(), list);
    i.mozoh = value("mozoh").toString().trimmed();
    // The sent list's sender is the user himself.
    i.faras = sent ? state_.current_user_name.trimmed() : value("faras").toString().trimmed();
    i.status = value("status").toString().trimmed();
    i.pasokh = value("pasokh").toString().trimmed();
    i.pasokh2 = value("pasokh2").toString().trimmed();
    i.aghdam = value("aghdam").toString().trimmed();
    return i;
}

void payam_form::open_current(cartable_list list)
{
    const captured_item item = current_item(list);
    if (item.tab < 0)
        return;
    try {
        // The opener decides what is to happen and carry_out() does it. The catch covers both,
        // including the reading back of an answer after the view has closed.
        carry_out(list, cartable_opener(kit::session_connection(state_), actor_of(state_)).open(item));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void payam_form::carry_out(cartable_list list, const cartable_opening& opening)
{
    // The answered and sent lists have no such model. For them the marking and the reading back of
    // an answer are skipped, and only messages and the view remain.
    cartable_list_model* model = list == cartable_list::received     ? received_
                                 : list == cartable_list::substitute ? substitute_
                                                                     : nullptr;
    const int row = model ? grid(list)->source_row(grid(list)->current_row()) : -1;
    // Checked before rows() is indexed below; a row outside the list ends the whole step with no
    // message and no view.
    if (model && (row < 0 || row >= int(model->rows().size())))
        return;
    // The serial is taken before a view opens, because afterwards the row number may no longer
    // point to the same item. Zero means there is nothing to read back.
    const qint64 serial = model ? model->rows()[size_t(row)].serial : 0;
    // The row is marked before a message box or a view can hold the code up, so the mark is
    // already set while those are open.
    if (opening.marked && model)
        model->set_answer(row, referral_texts::seen);
    if (!opening.message.isEmpty())
        msg_box(opening.message, this);
    if (!opening.notice.isEmpty())
        show_notice(opening.notice);
    if (opening.view.isEmpty())
        return;
    // A view that is not registered gives a line in the status bar and ends here, so open_form()
    // is called only with a name the registry knows.
    if (!form_registry::instance().contains(opening.view)) {
        say_in_status(opener_texts::view_not_ready);
        return;
    }
    open_form(opening.view, opening.args);
    // A view of the cartable's own kinds is modal: once it is closed, an
    // answer given there shows in the row.
    if (opening.item_view && model && serial != 0) {
        referral_service items(kit::session_connection(state_), actor_of(state_));
        const auto stored = items.item(serial);
        // A blank stored answer changes nothing, so a row marked as seen keeps that mark when the
        // view is closed without an answer.
        if (stored && !stored->pasokh.trimmed().isEmpty()) {
            const auto& rows = model->rows();
            // The item is searched for by serial, so the right row is updated even if the list was
            // filled again while the view was open.
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].serial == serial)
                    model->set_answer(int(r), stored->pasokh);
        }
    }
}

void payam_form::withdraw_current()
{
    // Only a result of 1 from the question goes on.
    if (msg_yesno(withdraw_question, this) != 1 || sent_->rowCount() == 0)
        return;
    const captured_item item = current_item(cartable_list::sent);
    if (item.tab < 0)
        return;
    // An item the list already shows as answered is turned down here, without a call to the
    // database.
    if (!item.pasokh.isEmpty()) {
        msg_box(referral_texts::answered_no_delete, this);
        return;
    }
    try {
        // The service has the last word: a deletion gives the notice, a refusal with a text shows
        // that text, and a refusal without one shows nothing.
        const referral_outcome out =
            referral_service(kit::session_connection(state_), actor_of(state_)).delete_sent_item(item.serial, item.sanad);
        if (out.done)
            show_notice(withdrawn_notice);
        else if (!out.refusal.isEmpty())
            msg_box(out.refusal, this);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Reached after a refusal or a database error as well as after a deletion, so the list is read
    // again in each case. With rows left, the first one becomes current.
    fill_history(true);
}

void payam_form::say_in_status(const QString& text)
{
    // The tip travels up to the main window's status bar.
    QStatusTipEvent tip(text);
    // sendEvent() delivers the event before it returns, so it can live on the stack; postEvent()
    // would need one made with new.
    QApplication::sendEvent(this, &tip);
}

void payam_form::tab_chosen(int index)
{
    // The tip belongs to the whole strip and so has to follow the current tab. An index of -1,
    // when no tab is current, gives an empty tip.
    tabs_->tabBar()->setToolTip(tab_names().value(index));
    // Today's day of the month becomes current in the notebook's calendar,
    // which takes the focus.
    if (index == notebook_tab)
        focus_today(notebook_);
}

} // namespace kavon::secretariat
