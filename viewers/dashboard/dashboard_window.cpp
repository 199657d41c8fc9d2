#include "viewers/dashboard/dashboard_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimer>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "kit/view/shown_view.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"

namespace kavon::viewers::dashboard {

namespace {

const QString no_access = QStringLiteral(" امکان دسترسي نداريد ");

using kit::report_column;
using kit::report_shows;

QString shown(qint64 value) { return kit::report_text(report_shows::amount, QVariant(value)); }

// The least height of the strip above the grids, the same on every tab, so
// that the frame grid's place is the enlarged place on the first two tabs.
constexpr int min_strip_height = 170;
constexpr int gap = 6;

// Texts as the figures give them, blanks and all.
report_column text(const QString& name, const QString& caption, bool hidden = false)
{
    return {name, caption, report_shows::stored, 0, hidden};
}

report_column amount(const QString& name, const QString& caption)
{
    return {name, caption, report_shows::amount};
}

// A panel of the window's page declared over the kit's view.
kit::shown_view* dashboard_panel(const QString& name, QWidget* page, const kit::shown_part& top)
{
    auto* view = new kit::shown_view(name, page);
    view->build(top);
    return view;
}

// A label of the page on a ground of `colour`.
QLabel* filled_label(const QString& name, QWidget* page, const QColor& colour)
{
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette ground = label->palette();
    ground.setColor(QPalette::Window, colour);
    label->setPalette(ground);
    return label;
}

// The company's caption over its list, the room below them left empty.
kit::shown_part company_cells()
{
    kit::shown_part cells = kit::cells_part({kit::label_part(QStringLiteral("Label1"), QStringLiteral("نام شركت")).at(0, 0),
                                             kit::choice_part(QStringLiteral("list_company")).at(1, 0)})
                                .with_margins();
    cells.growing_row = 2;
    return cells;
}

// Where each sheet stands on its page, below the strip of the page's own
// panels (columns counted from the right): over the whole room (the frame
// grid), in a quarter of it, in its upper half or a half of the lower one,
// in the page's first third or the rest.
kit::pane_cell quarter(int column, int row) { return kit::pane_cell::at(column, 2, row, 2); }
const kit::pane_cell wide_top{0, 1, 1, 0, 2, 1, true};
const kit::pane_cell third{0, 3, 1, 0, 1, 1, false, true, true};
const kit::pane_cell rest{1, 3, 1, 0, 1, 1, true, true, true};

kit::report_decl declare_dashboard()
{
    kit::report_decl d;
    d.form_name = dashboard_form;
    d.caption = dashboard_caption;
    d.filter_row = false;
    // financial information, purchase and sale, manufacturing and
    // production, personnel and payroll, help
    const QStyle::StandardPixmap pictures[5] = {QStyle::SP_DriveHDIcon, QStyle::SP_FileDialogDetailedView,
                                                QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
                                                QStyle::SP_MessageBoxQuestion};
    for (int t = 0; t < 5; ++t)
        d.pages.push_back({QString(), tab_tips()[t], int(pictures[t]), true});
    const std::vector<report_column> invoices = {text(QStringLiteral("factor"), QStringLiteral("شماره فاکتور")),
                                                 text(QStringLiteral("mtax"), QStringLiteral("سامانه موديان")),
                                                 amount(QStringLiteral("sum_amount_f"), QStringLiteral("مبلغ"))};
    const auto parties = [](const QString& caption) {
        return std::vector<report_column>{text(QStringLiteral("person_name"), caption),
                                          amount(QStringLiteral("sum_amount_f"), QStringLiteral("مبلغ فاکتور")),
                                          amount(QStringLiteral("sum_mandeh"), QStringLiteral("مانده"))};
    };
    std::vector<report_column> payroll_months{text(QStringLiteral("month"), QStringLiteral("نام ماه"))};
    const QStringList payroll_names = {QStringLiteral("count_person"), QStringLiteral("khales"), QStringLiteral("maliat"),
                                       QStringLiteral("bimeh30"), QStringLiteral("bimeh23"), QStringLiteral("sum_add_work"),
                                       QStringLiteral("sum_adding")};
    const QStringList payroll_month_captions = {
        QStringLiteral("تعداد پرسنل"),  QStringLiteral("حقوق پرداختي"),     QStringLiteral("ماليات پرداختي"),
        QStringLiteral("بيمه 30 درصد"), QStringLiteral("بيمه 23 درصد"),     QStringLiteral("اضافه کار پرداختي"),
        QStringLiteral("مزاياي پرداختي")};
    for (int c = 0; c < 7; ++c)
        payroll_months.push_back(amount(payroll_names[c], payroll_month_captions[c]));
    d.sheets = {
        {QStringLiteral("SSDBGrid8"), 0, QString(), {}},
        {QStringLiteral("SSDBGrid1"), 0, QStringLiteral("موجودي نقدي بانک و صندوق"),
         {text(QStringLiteral("name"), QStringLiteral("نام بانک و صندوق")),
          amount(QStringLiteral("balance"), QStringLiteral("مبلغ"))}},
        {QStringLiteral("SSDBGrid10"), 0, QString(),
         {text(QStringLiteral("number"), QStringLiteral("کد تفصيلي")),
          text(QStringLiteral("name"), QStringLiteral("نام تفصيلي - فقط اشخاص")),
          amount(QStringLiteral("debit"), QStringLiteral("جمع بدهكار")),
          amount(QStringLiteral("credit"), QStringLiteral("جمع بستانكار")),
          amount(QStringLiteral("mandeh_debit"), QStringLiteral("مانده بدهكار")),
          amount(QStringLiteral("mandeh_credit"), QStringLiteral("مانده بستانكار")),
          text(QStringLiteral("level_hasab"), QStringLiteral("level_hasab"), true)}},
        {QStringLiteral("SSDBGrid2"), 0, QStringLiteral("اسناد دريافتني , اسناد نزد بانک و صندوق"),
         {text(QStringLiteral("person_name"), QStringLiteral("نام شخص")),
          text(QStringLiteral("resead_date"), QStringLiteral("سررسيد")),
          amount(QStringLiteral("money_res"), QStringLiteral("مبلغ"))}},
        {QStringLiteral("SSDBGrid3"), 0, QStringLiteral("اسناد پرداختني"),
         {text(QStringLiteral("person_name"), QStringLiteral("شخص")),
          text(QStringLiteral("resead_date"), QStringLiteral("سررسيد")),
          amount(QStringLiteral("money_pay"), QStringLiteral("مبلغ "))}},
        {QStringLiteral("SSDBGrid7"), 1, QStringLiteral("بيست فاکتور آخر فروش"), invoices},
        {QStringLiteral("SSDBGrid9"), 1, QStringLiteral("بيست فاکتور آخر خريد"), invoices},
        {QStringLiteral("SSDBGrid5"), 1, QStringLiteral("ليست بدهکارن - فاکتورهاي فروش "), parties(QStringLiteral("نام خريدار"))},
        {QStringLiteral("SSDBGrid6"), 1, QStringLiteral("ليست بستانکارن - فاکتورهاي خريد"),
         parties(QStringLiteral("نام فروشنده"))},
        // Titles only: the production figures stay at zero.
        {QStringLiteral("SSDBGrid11"), 2, production_caption({}, false),
         {text(QStringLiteral("number"), QStringLiteral("کد محصول")), text(QStringLiteral("name"), QStringLiteral("نام محصول")),
          amount(QStringLiteral("made"), QStringLiteral("ميزان توليد")),
          amount(QStringLiteral("planned"), QStringLiteral("برنامه توليد")),
          amount(QStringLiteral("difference"), QStringLiteral("تعداد اختلاف")),
          text(QStringLiteral("percent"), QStringLiteral("درصد اختلاف"))}},
        {QStringLiteral("SSDBGrid12"), 2, QString(),
         {text(QStringLiteral("name"), QStringLiteral("نام")), text(QStringLiteral("made"), QStringLiteral("ميزان توليد"))}},
        {QStringLiteral("SSDBGrid13"), 2, QString(),
         {text(QStringLiteral("month"), QStringLiteral("ماه")), amount(QStringLiteral("made"), QStringLiteral("ميزان توليد")),
          amount(QStringLiteral("planned"), QStringLiteral("برنامه توليد")),
          amount(QStringLiteral("difference"), QStringLiteral("تعداد اختلاف")),
          text(QStringLiteral("percent"), QStringLiteral("درصد اختلاف"))}},
        {QStringLiteral("SSDBGrid4"), 3, QStringLiteral("کل حقوق و مزاياي پرداختي تا امروز"),
         {text(QStringLiteral("name"), QStringLiteral("نام")), amount(QStringLiteral("amount"), QStringLiteral("مبلغ"))}},
        {QStringLiteral("SSDBGrid14"), 3, QStringLiteral("مقايسه حقوق و مزاياي پرداختي در ماههاي مختلف "), payroll_months},
    };
    const kit::pane_cell places[] = {kit::pane_cell::room(), quarter(0, 0), quarter(1, 0), quarter(0, 1), quarter(1, 1),
                                     quarter(0, 0), quarter(1, 0), quarter(0, 1), quarter(1, 1), wide_top,
                                     quarter(0, 1), quarter(1, 1), third, rest};
    for (size_t s = 0; s < d.sheets.size(); ++s)
        d.sheets[s].place = places[s];
    return d;
}

} // namespace

const kit::report_decl& dashboard_declaration()
{
    static const kit::report_decl d = declare_dashboard();
    return d;
}

dashboard_window::dashboard_window(login_state& state, QWidget* parent)
    : kit::report_screen(dashboard_declaration(), state, opened_later{}, parent), state_(state)
{
    for (int t = 0; t < 5; ++t)
        pages_[t] = page(t);
    pages_[0]->installEventFilter(this);
    tabs()->setIconSize(QSize(28, 28));
    for (const kit::report_sheet& s : dashboard_declaration().sheets)
        sheet_grid(s.grid)->viewport()->installEventFilter(this);

    // --- financial information
    company_panel_ = dashboard_panel(QStringLiteral("SSPanel3"), pages_[0], company_cells());
    list_company_ = company_panel_->choice(QStringLiteral("list_company"));
    connect(list_company_, qOverload<int>(&QComboBox::activated), this, [this](int entry) { choose_company(entry); });

    // The greeting on white over its shadow.
    label13_ = filled_label(QStringLiteral("Label13"), pages_[0], pages_[0]->palette().color(QPalette::Shadow));
    label7_ = filled_label(QStringLiteral("Label7"), pages_[0], Qt::white);
    label7_->setAlignment(Qt::AlignCenter);

    sheet_panel(QStringLiteral("SSDBGrid8"))->lower();

    // --- purchase and sale: each total with and without the added value
    std::vector<kit::shown_part> totals;
    const QString rows[4][3] = {{QStringLiteral("Label2"), QStringLiteral("جمع کل فروش"), QStringLiteral("sale")},
                                {QStringLiteral("Label3"), QStringLiteral("برگشت از فروش"), QStringLiteral("sale_return")},
                                {QStringLiteral("Label5"), QStringLiteral("جمع کل خريد"), QStringLiteral("kharid")},
                                {QStringLiteral("Label6"), QStringLiteral("برگشت از خريد"), QStringLiteral("kharid_return")}};
    for (int r = 0; r < 4; ++r) {
        totals.push_back(kit::label_part(rows[r][0], rows[r][1]).at(r, 0));
        const QString names[2] = {rows[r][2] + QStringLiteral("_final"), rows[r][2]};
        const QString tips[2] = {QStringLiteral("با ارزش افزوده"), QStringLiteral("بدون ارزش افزوده")};
        for (int c = 0; c < 2; ++c) {
            kit::shown_part box = kit::box_part(kit::shown_field(names[c], {}));
            box.tip = tips[c];
            totals.push_back(box.at(r, c + 1));
        }
    }
    totals_panel_ = dashboard_panel(QStringLiteral("SSPanel1"), pages_[1], kit::cells_part(totals).with_margins());

    // --- manufacturing and production: titles only, the figures stay at zero
    production_panel_ =
        dashboard_panel({}, pages_[2],
                        kit::cells_part({kit::label_part(QStringLiteral("Label8"), QStringLiteral("نام محصول")).at(0, 0),
                                         kit::choice_part(QStringLiteral("tolid_list")).at(0, 1),
                                         kit::label_part(QStringLiteral("Label4"), QStringLiteral("ماه")).at(1, 0),
                                         kit::choice_part(QStringLiteral("mmonth"), month_names()).at(1, 1),
                                         kit::check_part(QStringLiteral("amroz2"), QStringLiteral("توليد امروز")).user_typed().at(2, 1)})
                            .with_margins());
    tolid_list_ = production_panel_->choice(QStringLiteral("tolid_list"));
    mmonth_ = production_panel_->choice(QStringLiteral("mmonth"));
    for (QComboBox* box : {list_company_, tolid_list_, mmonth_})
        box->installEventFilter(this);
    {
        const int fiscal_year = state_.current_fiscal_year.trimmed().toInt();
        std::vector<QVariantList> summary;
        for (const QString& label : production_summary_labels(fiscal_year))
            summary.push_back({label, QStringLiteral("0")});
        set_sheet_rows(QStringLiteral("SSDBGrid12"), summary);
        std::vector<QVariantList> months;
        for (const QString& month : month_names())
            months.push_back({month, 0, 0, 0, QStringLiteral("0")});
        set_sheet_rows(QStringLiteral("SSDBGrid13"), months);
    }
    connect(tolid_list_, qOverload<int>(&QComboBox::activated), this, [this](int entry) {
        const QString product = tolid_list_->itemText(entry);
        tolid_list_->setEditText(product);
        sheet_caption(QStringLiteral("SSDBGrid13"))->setText(product_month_caption(product));
        sheet_caption(QStringLiteral("SSDBGrid12"))->setText(product_summary_caption(product));
    });
    const auto month_caption = [this] {
        sheet_caption(QStringLiteral("SSDBGrid11"))->setText(production_caption(mmonth_->currentText(), false));
    };
    connect(mmonth_, qOverload<int>(&QComboBox::activated), this, month_caption);
    connect(production_panel_->check(QStringLiteral("amroz2")), &QCheckBox::clicked, this, [this](bool ticked) {
        sheet_caption(QStringLiteral("SSDBGrid11"))->setText(production_caption({}, ticked));
    });

    // --- help
    mhelp_ = new QTextEdit(pages_[4]);
    mhelp_->setObjectName(QStringLiteral("mhelp"));
    mhelp_->setPlainText(help_text);

    company_ = state_.current_company;
    cut_off_ = state_.today_persian;
    fill_company_list();
    set_greeting(state_.current_company_name);
    // The size before the zoom enlarges it: at the usual zoom of 25 it fills a
    // 1366 x 768 screen's work area.
    resize(1060, 520);
    lay_out_pages();
    open();
}

kit::data_grid* dashboard_window::grid(const QString& name) const { return sheet_grid(name); }

QLineEdit* dashboard_window::total_box(const QString& name) const { return totals_panel_->box(name); }

grid_place dashboard_window::place_of(const QString& name) const
{
    const QWidget* p = sheet_panel(name);
    return p ? grid_place{p->y(), p->height()} : grid_place{};
}

grid_place dashboard_window::recorded_place(const QString& name) const { return recorded_.value(name); }

void dashboard_window::fill_company_list()
{
    list_company_->clear();
    try {
        for (const dashboard_company& c : dashboard_companies(kit::session_connection(state_), state_.current_user_name))
            list_company_->addItem(c.name, int(c.serial));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    list_company_->setCurrentIndex(list_company_->findData(int(company_)));
    if (list_company_->currentIndex() < 0)
        list_company_->setEditText(state_.current_company_name);
}

void dashboard_window::set_greeting(const QString& company_name)
{
    const QString text = greeting(company_name, state_.today_persian, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    QString lines = text;
    lines.replace(u'\r', u'\n');
    label7_->setText(lines);
    label7_->setProperty("greeting", text);
}

void dashboard_window::choose_company(int entry)
{
    if (entry < 0 || entry >= list_company_->count())
        return;
    list_company_->setCurrentIndex(entry);
    company_ = short(list_company_->itemData(entry).toInt());
    set_greeting(list_company_->currentText().trimmed());
    refresh();
}

bool dashboard_window::run_sheets()
{
    connection& conn = kit::session_connection(state_);
    std::unique_ptr<connection> next;
    try {
        // The right is asked again each time: it may have been taken away
        // since the list was made.
        if (!may_show_company(conn, state_.current_user_name, company_)) {
            msg_box(no_access, this);
            return false;
        }
        next = open_next_year(conn, state_.current_fiscal_year);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    {
        busy_guard busy;
        figures_ = refresh_dashboard(conn, {company_, cut_off_, next.get()});
        fill_grids();
    }
    if (!figures_.ok()) {
        QStringList lines{QStringLiteral("محاسبه اين بخشهاي داشبورد انجام نشد :")};
        for (dashboard_step s : figures_.failed)
            lines << step_caption(s).trimmed();
        msg_box(lines.join(u'\n'), this);
        return false;
    }
    return true;
}

namespace {

// A sheet's rows, one of each figure.
template <typename Figure, typename Row>
std::vector<QVariantList> rows_of(const std::vector<Figure>& figures, Row row)
{
    std::vector<QVariantList> out;
    out.reserve(figures.size());
    for (const Figure& f : figures)
        out.push_back(row(f));
    return out;
}

} // namespace

void dashboard_window::fill_grids()
{
    const dashboard_figures& f = figures_;
    tolid_list_->clear();
    for (const produced_item& p : f.products)
        tolid_list_->addItem(p.name, p.number);
    tolid_list_->setCurrentIndex(-1);

    set_sheet_rows(QStringLiteral("SSDBGrid10"), rows_of(f.person_balances, [](const person_balance& b) {
                       return QVariantList{b.number, b.name, QVariant(b.debit), QVariant(b.credit), QVariant(b.mandeh_debit),
                                           QVariant(b.mandeh_credit), 5};
                   }));
    set_sheet_rows(QStringLiteral("SSDBGrid2"), rows_of(f.received, [](const treasury_document& d) {
                       return QVariantList{d.person_name, d.resead_date, QVariant(d.money_res)};
                   }));
    set_sheet_rows(QStringLiteral("SSDBGrid3"), rows_of(f.paid_cheques, [](const treasury_document& d) {
                       return QVariantList{d.person_name, d.resead_date, QVariant(d.money_pay)};
                   }));

    std::vector<QVariantList> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({payroll_captions()[i], QVariant(f.payroll.*payroll_fields[i])});
    set_sheet_rows(QStringLiteral("SSDBGrid4"), rows);
    rows.clear();
    for (int m = 0; m < 12; ++m) {
        QVariantList row{month_names()[m]};
        for (const auto field : payroll_fields)
            row << QVariant(f.payroll_months[size_t(m)].*field);
        rows.push_back(row);
    }
    set_sheet_rows(QStringLiteral("SSDBGrid14"), rows);

    const auto invoice = [](const last_invoice& i) { return QVariantList{i.factor, i.mtax, QVariant(i.sum_amount_f)}; };
    set_sheet_rows(QStringLiteral("SSDBGrid7"), rows_of(f.last_sales, invoice));
    set_sheet_rows(QStringLiteral("SSDBGrid9"), rows_of(f.last_purchases, invoice));

    for (const auto& [name, field] : trade_fields)
        total_box(QLatin1String(name))->setText(shown(f.trade.*field));

    rows = rows_of(f.banks, [](const bank_balance& b) { return QVariantList{b.name, QVariant(b.balance)}; });
    if (!f.banks.empty()) {
        rows.push_back({QString(), QString()});
        rows.push_back({QStringLiteral("جمع کل"), QVariant(f.bank_total)});
    }
    set_sheet_rows(QStringLiteral("SSDBGrid1"), rows);

    const auto party = [](const party_balance& p) {
        return QVariantList{p.person_name, QVariant(p.sum_amount_f), QVariant(p.sum_mandeh)};
    };
    set_sheet_rows(QStringLiteral("SSDBGrid5"), rows_of(f.debtors, party));
    set_sheet_rows(QStringLiteral("SSDBGrid6"), rows_of(f.creditors, party));
}

void dashboard_window::lay_out_pages()
{
    const QSize size = pages_[0]->size().expandedTo({600, 400});
    const int w = size.width(), h = size.height();
    // The strip above the grids holds the greeting whole at the font the
    // zoom gave it, the company box beside it; the grids take the rest.
    const QSize greeting = label7_->sizeHint();
    const int company_width = std::min(300, w / 4);
    const int greeting_width = std::clamp(greeting.width() + 2 * gap, 340, std::max(340, w - company_width - 3 * gap));
    const int strip = std::clamp(greeting.height() + 3 * gap, min_strip_height, std::max(min_strip_height, h / 2));
    kit::place_from_right(company_panel_, w, {0, 0, company_width, strip - gap});
    kit::place_from_right(label13_, w, {company_width + gap - 7, 5, greeting_width, strip - 2 * gap});
    kit::place_from_right(label7_, w, {company_width + gap, 0, greeting_width, strip - 2 * gap});
    kit::place_from_right(totals_panel_, w, {0, 0, 520, strip - gap});
    kit::place_from_right(production_panel_, w, {0, 0, 420, strip - gap});
    mhelp_->setGeometry(0, 0, w, h);
    place_sheets({w, h}, strip, gap);

    recorded_.clear();
    for (const kit::report_sheet& s : dashboard_declaration().sheets) {
        const QWidget* panel = sheet_panel(s.grid);
        recorded_.insert(s.grid, grid_place{panel->y(), panel->height()});
    }
    sheet_panel(QStringLiteral("SSDBGrid8"))->lower();
}

void dashboard_window::toggle_enlarged(const QString& name)
{
    QWidget* panel = sheet_panel(name);
    if (!panel || !enlarging_grids().contains(name))
        return;
    panel->raise();
    const grid_place next =
        toggled_place(name, place_of(name), recorded_.value(name), recorded_.value(QStringLiteral("SSDBGrid8")));
    panel->setGeometry(panel->x(), next.top, panel->width(), next.height);
}

bool dashboard_window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const kit::report_sheet& s : dashboard_declaration().sheets)
            if (sheet_grid(s.grid)->viewport() == watched) {
                toggle_enlarged(s.grid);
                return true;
            }
    }
    if (event->type() == QEvent::Resize && watched == pages_[0])
        lay_out_pages();
    if (event->type() == QEvent::FocusOut) {
        // A typed name that is no entry of its list is refused; the focus
        // stays in the box.
        for (QComboBox* box : {list_company_, tolid_list_}) {
            if (watched != box)
                continue;
            if (!typed_name_passes(box->currentText(), box->itemText(box->currentIndex()))) {
                msg_box(state_.invalid_value_message, this);
                box->setFocus();
                return true;
            }
        }
        if (watched == mmonth_)
            sheet_caption(QStringLiteral("SSDBGrid11"))->setText(production_caption(mmonth_->currentText(), false));
    }
    return kit::report_screen::eventFilter(watched, event);
}

void dashboard_window::showEvent(QShowEvent* event)
{
    kit::report_screen::showEvent(event);
    lay_out_pages();
    // The zoom enlarges the window, its fonts and its controls' places just
    // after it shows: once that is done, the window is brought inside the
    // main area and the pages are laid out again at their final size.
    QTimer::singleShot(0, this, [this] {
        fit_in_area();
        lay_out_pages();
    });
}

void dashboard_window::changeEvent(QEvent* event)
{
    kit::report_screen::changeEvent(event);
    if (event->type() == QEvent::FontChange && isVisible())
        lay_out_pages();
}

void dashboard_window::fit_in_area()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized())
        return;
    const QRect room = area->viewport()->rect();
    QRect frame = sub->geometry();
    frame.setSize(frame.size().boundedTo(room.size()));
    frame.moveTo(std::clamp(frame.x(), room.left(), room.right() + 1 - frame.width()),
                 std::clamp(frame.y(), room.top(), room.bottom() + 1 - frame.height()));
    if (frame != sub->geometry())
        sub->setGeometry(frame);
}

} // namespace kavon::viewers::dashboard
