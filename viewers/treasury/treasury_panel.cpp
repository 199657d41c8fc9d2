#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "kit/grid/column_groups.h"
#include "kit/grid/value_list.h"
#include "services/data/persian_date.h"
#include "services/reports/number_format.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"
#include "viewers/treasury/treasury_viewers.h"

namespace kavon::viewers::treasury {

namespace {

// Twips as the treasury program gives heights, at 15 to a pixel.
constexpr int twips(int t) { return (t + 7) / 15; }

const QString light_blue = QStringLiteral("background-color: rgb(192, 192, 255); color: black;");

QString number_or_empty(const QVariant& value) { return value.toLongLong() == 0 ? QString() : as_stored(value); }

QString trimmed_text(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

bool ticked(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toInt() == 1;
}

using shown_box = treasury_panel::shown_box;

// The header of each kind, in reading order.
std::vector<shown_box> header_of(int no_sanad)
{
    switch (no_sanad) {
    case cheque_received_kind:
        return {{"شماره", "mserial", "serial", as_stored},
                {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value},
                {"بابت", "mbabat", "babat", trimmed_value},
                {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value},
                {"محل تحويل", "pos_list", "pos_text", as_stored},
                {"تشخيص حساب واگذاري ", "moein_list_vagozar", nullptr, as_stored}};
    case cheque_paid_kind:
        return {{"شماره", "mserial", "serial", as_stored},
                {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value},
                {"سررسيد", "mresead_date", "resead_date", as_stored},
                {"بابت", "mbabat", "babat", trimmed_value},
                {"ش چك ", "mnumber_check", "number_check", trimmed_value},
                {"مبلغ", "mmoney_pay", "money_pay", amount_text},
                {"محل پرداخت", "bank_list", "bank_text", as_stored},
                {"حسابداري", "list_hasab_sanad", "hasab", number_or_empty, "شماره سند پيگيري"}};
    case cash_receipt_kind:
        return {{"شماره", "mserial", "serial", as_stored},
                {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value},
                {"بابت", "mbabat", "babat", trimmed_value},
                {"مبلغ", "mmoney_res", "money_res", amount_text},
                {"محل دريافت", "bank_list", "bank_text", as_stored}};
    default:
        return {{"شماره", "mserial", "serial", as_stored},
                {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value},
                {"بابت", "mbabat", "babat", trimmed_value},
                {"مبلغ", "mmoney_pay", "money_pay", amount_text},
                {"محل پرداخت", "bank_list", "bank_text", as_stored}};
    }
}

// The currency box: the received cheques' and receipts' `dollar_res`, the
// payments' `dollar_pay`; the cash payment's kind as an amount when a number.
std::vector<shown_box> currency_of(int no_sanad)
{
    const bool paying = no_sanad == cheque_paid_kind || no_sanad == cash_payment_kind;
    const char* amount = no_sanad == cheque_paid_kind ? "مبلغ ارز" : "ارز";
    return {{amount, paying ? "mdollar_pay" : "mdollar_res", paying ? "dollar_pay" : "dollar_res", currency_text},
            {"نرخ تبديل", "mdollar_change", "dollar_change", amount_text},
            {"نوع ارز", "mNO_DOLLAR", "no_dollar", no_sanad == cash_payment_kind ? currency_name_text : trimmed_value}};
}

QTableWidget* read_only_grid(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QTableWidgetItem* tick_cell(bool on)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QWidget* titled(const QString& caption, QWidget* inner)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, w));
    v->addWidget(inner, 1);
    return w;
}

} // namespace

treasury_panel::treasury_panel(viewer_window& window, const treasury_variant& variant)
    : viewer_panel(window, QStringLiteral("treasury_panel")), variant_(variant)
{
    const int kind = variant.no_sanad;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    final_ = add_button(QStringLiteral("final"), QStringLiteral("قطعي نمودن"));   // shown, no action here

    // The header; the paid cheque's collection box beside it.
    auto* top = new QHBoxLayout;
    std::vector<QWidget*> marks{add_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده"))};
    if (kind == cheque_paid_kind)
        marks.push_back(add_check(QStringLiteral("mhamel"), QStringLiteral("حامل")));
    top->addWidget(group(header_of(kind), 3, marks), 3);
    if (kind == cheque_paid_kind)
        top->addWidget(group({{"تاريخ", "mvosol_date", "vosol_date", as_stored},
                              {"صورتحساب بانك", "msorat_bank", "ruved_bank", as_stored},
                              // The collection voucher shows a stored 0.
                              {"سند حسابداري", "list_hasab_sanad1", "vosol_hasab", as_stored, "شماره سند پيگيري"}},
                             1,
                             {add_check(QStringLiteral("mvosol"), QStringLiteral("وصول شده")),
                              add_check(QStringLiteral("mreturn"), treasury_texts::returned)}),
                       1);
    column->addLayout(top);
    column->addStretch(1);

    QTabWidget* tabs = window.inner_tabs();
    int at = 0;
    const auto tab = [&](QWidget* page, const QString& caption) { tabs->insertTab(at++, page, caption); };
    const std::vector<shown_box> contract = {{"مركز", "center_list", "center_name", trimmed_value},
                                             {"پروژه", "projeh_list", "projeh_name", trimmed_value},
                                             {"ش قرارداد", "mgharar", "gharar", trimmed_value},
                                             {"صورت گردش", "ruved_list", "ruved", trimmed_value}};
    if (kind == cheque_received_kind) {
        tab(cheque_page(), QStringLiteral("اطلاعات چك"));
        auto* page = new QWidget;
        auto* p = new QVBoxLayout(page);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(group(contract, 2), 2);
        boxes->addWidget(group(currency_of(kind), 1), 1);
        p->addLayout(boxes);
        auto* links = new QTabWidget(page);
        links->setObjectName(QStringLiteral("SSTab3"));
        links->addTab(invoice_pair(QStringLiteral("SSDBGrid4"), QStringLiteral("SSDBGrid5")),
                      QStringLiteral("*فاکتورهاي خريد و فروش"));
        links->addTab(invoice_pair(QStringLiteral("SSDBGrid7"), QStringLiteral("SSDBGrid8")),
                      QStringLiteral(" شخص واگذار شده"));
        p->addWidget(links, 1);
        tab(page, QStringLiteral("*فاکتورهاي خريد و فروش"));
        tab(history_page(), QStringLiteral("سابقه ثبتي چك"));
    } else if (kind == cheque_paid_kind) {
        auto* page = new QWidget;
        auto* p = new QVBoxLayout(page);
        p->addWidget(flags_row({window.flag_box(QStringLiteral("mtahvil")),
                                add_check(QStringLiteral("mother"), QStringLiteral("حذف حامل")), final_}));
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(group({{"شماره دفتر", "mdaftar", "daftar", number_or_empty},
                                {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value},
                                {"ملاحظات", "mattach", "attach", trimmed_value}},
                               1,
                               {add_button(QStringLiteral("attach"), QStringLiteral("ملاحظات")),
                                add_button(QStringLiteral("image_nameh"), QStringLiteral("ذخيره صوت"))}),
                         2);
        boxes->addWidget(group(currency_of(kind), 1), 1);
        p->addLayout(boxes);
        p->addStretch(1);
        tab(page, QStringLiteral("اطلاعات پايه"));
        auto* statement = new QWidget;
        auto* s = new QVBoxLayout(statement);
        s->addWidget(group({contract[3], contract[0], contract[2], contract[1]}, 2));
        s->addStretch(1);
        tab(statement, QStringLiteral("&صورت وضعيت و تنخواه"));
        tab(invoice_pair(QStringLiteral("SSDBGrid4"), QStringLiteral("SSDBGrid5"), true), QStringLiteral("*فاکتورهاي خريد و فروش"));
    } else {
        auto* page = new QWidget;
        auto* p = new QVBoxLayout(page);
        p->addWidget(group({{"مركز هزينه", "center_list", "center_name", trimmed_value},
                            {"پروژه", "projeh_list", "projeh_name", trimmed_value},
                            {"سند حسابداري", "list_hasab_sanad", "hasab", number_or_empty, "شماره سند پيگيري"},
                            {"ش فيش واريز", "mfish", "fish", trimmed_value},
                            {"دفتر", "mdaftar", "daftar", number_or_empty},
                            {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value}},
                           3));
        p->addWidget(flags_row({final_}));
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(group(currency_of(kind), 1), 1);
        boxes->addWidget(group({{"", "mattach", "attach", trimmed_value, "ملاحظات"}}, 1,
                               {add_button(QStringLiteral("attach"), QString(), QStringLiteral("ملاحظات")),
                                add_button(QStringLiteral("image_nameh"), QStringLiteral("ذخيره صوت"))}),
                         2);
        p->addLayout(boxes);
        p->addStretch(1);
        tab(page, QStringLiteral("اطلاعات پايه "));
        auto* links = new QWidget;
        auto* l = new QVBoxLayout(links);
        l->addWidget(group({{"شماره قرارداد", "mgharar", "gharar", trimmed_value},
                            {"صورت گردش", "ruved_list", "ruved", trimmed_value}},
                           2));
        l->addWidget(invoice_pair(QStringLiteral("SSDBGrid4"), QStringLiteral("SSDBGrid5")), 1);
        tab(links, QStringLiteral("فاکتورهاي خريد و فروش"));
    }
    tabs->setCurrentIndex(0);

    // How the boxes stand: the numbers centred, the paying-in form's number
    // at the left; the document's number and sheet on light cyan.
    for (QLineEdit* b : boxes_) {
        const QString n = b->objectName();
        if (n == QLatin1String("mserial") || n == QLatin1String("mbarg") || n == QLatin1String("mdaftar")
            || n == QLatin1String("list_hasab_sanad"))
            b->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (n == QLatin1String("mfish"))
            b->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        if (n == QLatin1String("mserial") || n == QLatin1String("mbarg"))
            b->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(192, 255, 255); }"));
    }
    flag(QStringLiteral("mcontrol_green"))->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(192, 255, 192); }"));
    flag(QStringLiteral("mcontrol_red"))->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(255, 192, 192); }"));
}

QPushButton* treasury_panel::add_button(const QString& name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons_.push_back(b);
    return b;
}

QWidget* treasury_panel::group(const std::vector<shown_box>& boxes, int per_row, const std::vector<QWidget*>& more)
{
    auto* g = new QGroupBox(this);
    auto* grid = new QGridLayout(g);
    int at = 0;
    for (const shown_box& b : boxes) {
        QLineEdit* box = add_box(QString::fromLatin1(b.name));
        if (b.tip)
            box->setToolTip(QString::fromUtf8(b.tip));
        if (*b.caption)
            grid->addWidget(add_label(QString::fromUtf8(b.caption)), at / per_row, (at % per_row) * 2);
        grid->addWidget(box, at / per_row, (at % per_row) * 2 + 1);
        shown_.push_back(b);
        ++at;
    }
    if (!more.empty()) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : more)
            row->addWidget(w);
        row->addStretch(1);
        grid->addLayout(row, (at + per_row - 1) / per_row, 0, 1, per_row * 2);
    }
    return g;
}

QWidget* treasury_panel::flags_row(const std::vector<QWidget*>& more)
{
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // The check flags: corrected in place by their rights' holders; the
    // cash payment's only shown.
    for (const QString& name : {QStringLiteral("mcontrol_green"), QStringLiteral("mcontrol_red")})
        row->addWidget(variant_.flags_by_right ? window_.flag_box(name) : add_check(name, QString()));
    for (QWidget* m : more)
        row->addWidget(m);
    row->addStretch(1);
    return w;
}

QWidget* treasury_panel::invoice_pair(const QString& sales, const QString& purchases, bool purchases_first)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    const bool cheque = variant_.cheques;
    for (const QString& name : purchases_first ? QStringList{purchases, sales} : QStringList{sales, purchases}) {
        QStringList captions;
        if (cheque)
            captions << QStringLiteral("شماره چک");
        captions << (name == sales ? QStringLiteral("شماره فاکتور") : QStringLiteral("سريال خريد"))
                 << QStringLiteral("مبلغ") << QStringLiteral("سال قبل") << QStringLiteral("مرجوعي");
        QTableWidget* g = read_only_grid(w, name, captions);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        g->setEnabled(false);
        invoices_.push_back(g);
        row->addWidget(titled(name == sales ? treasury_texts::sales_list : treasury_texts::purchases_list, g));
    }
    return w;
}

QWidget* treasury_panel::cheque_page()
{
    auto* page = new QWidget;
    auto* p = new QVBoxLayout(page);
    cheques_ = read_only_grid(page, QStringLiteral("SSDBGrid1"),
                              {QStringLiteral("شماره"), QStringLiteral("سررسيد"), QStringLiteral("مبلغ"),
                               QStringLiteral("وضعيت چك"), QStringLiteral("تاريخ"), QStringLiteral("نام حساب"),
                               QStringLiteral("بانك"), QStringLiteral("شعبه"), QStringLiteral("شماره حساب"),
                               QStringLiteral("شهرستان"), QStringLiteral("صورتحساب"), QStringLiteral("توضيحات"),
                               QStringLiteral("سند مالي"), QStringLiteral("شخص"), QStringLiteral("بابت"),
                               QStringLiteral("دفتر")});
    cheques_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The state and the bank drop down their value lists; what is chosen
    // changes the screen only.
    cheques_->setItemDelegateForColumn(col_state, new kit::value_list_delegate(state_captions(), cheques_));
    cheques_->setItemDelegateForColumn(col_bank, new kit::value_list_delegate(bank_names(), cheques_));
    cheques_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed);
    p->addWidget(cheques_, 1);
    kit::column_group_strip::over(cheques_, {{QStringLiteral("اطلاعات چك"), col_number, col_money},
                                             {QStringLiteral("اطلاعات واگذاري"), col_state, col_account},
                                             {QStringLiteral("اطلاعات تكميلي چك"), col_bank, col_voucher},
                                             {QStringLiteral("اطلاعات واگذاري به شخص"), col_person, col_babat},
                                             {QStringLiteral("شماره"), col_daftar, col_daftar}});
    window_.set_lines_grid(cheques_);
    connect(cheques_, &QTableWidget::currentCellChanged, this, [this](int row) { show_history(row); });
    // A single cheque's history is read again on a click.
    connect(cheques_, &QTableWidget::cellClicked, this, [this](int row) {
        if (cheques_->rowCount() == 1)
            show_history(row);
    });
    auto* sum = new QHBoxLayout;
    sum->addStretch(1);
    sum->addWidget(add_label(QStringLiteral("جمع")));
    sum->addWidget(add_label(QStringLiteral("0"), QStringLiteral("sum_money")));
    p->addLayout(sum);
    auto* below = new QHBoxLayout;
    below->addWidget(flags_row({final_}), 1);
    // The duplicate cheque-number check stands as in the entry screen; this
    // viewer leaves it empty.
    QTableWidget* duplicates = read_only_grid(page, QStringLiteral("SSDBGrid6"), {QStringLiteral("CHECK_NUMBER")});
    duplicates->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    duplicates->setMaximumHeight(90);
    below->addWidget(titled(QStringLiteral("كنترل شماره چك تكراري"), duplicates));
    p->addLayout(below);
    return page;
}

QWidget* treasury_panel::history_page()
{
    auto* page = new QWidget;
    auto* p = new QVBoxLayout(page);
    history_ = read_only_grid(page, QStringLiteral("SSDBGrid2"),
                              {QStringLiteral("وضعيت "), QStringLiteral("تاريخ واگذاري"), QStringLiteral("حساب"),
                               QStringLiteral("صورتحساب بانك"), QStringLiteral("سند"), QString()});
    // The columns share the width; the voucher button stays narrow.
    history_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    history_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Fixed);
    history_->setColumnWidth(5, 40);
    p->addWidget(history_);
    window_.set_layout_grid(1, history_);
    return page;
}

QTableWidget* treasury_panel::invoices(const QString& name) const
{
    for (QTableWidget* g : invoices_)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

void treasury_panel::restyle()
{
    if (documents::referral_lines_grid* r = window_.referrals()) {
        r->grid()->setStyleSheet(QStringLiteral("QTableWidget { ") + light_blue + u'}');
        r->grid()->verticalHeader()->setMinimumSectionSize(twips(250));
        r->grid()->verticalHeader()->setDefaultSectionSize(twips(250));
    }
    for (QTableWidget* g : invoices_) {
        g->verticalHeader()->setDefaultSectionSize(twips(300));
        // The hand-over side's grids in the history grids' light blue.
        if (g->objectName() == QLatin1String("SSDBGrid7") || g->objectName() == QLatin1String("SSDBGrid8"))
            g->setStyleSheet(QStringLiteral("QTableWidget { ") + light_blue + u'}');
    }
}

void treasury_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("nagad_setup"));
    QCheckBox* green = flag(QStringLiteral("mcontrol_green"));
    QCheckBox* red = flag(QStringLiteral("mcontrol_red"));
    green->setText(setup.text(QStringLiteral("title_green")).trimmed());
    red->setText(setup.text(QStringLiteral("title_red")).trimmed());
    // The buttons' pictures.
    const auto picture = [this](const char* name, QStyle::StandardPixmap which) {
        if (auto* b = window_.findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setIcon(style()->standardIcon(which));
    };
    picture("m_save", QStyle::SP_DialogSaveButton);
    picture("m_auto", QStyle::SP_DriveFDIcon);
    picture("image_nameh", QStyle::SP_MediaVolume);
    picture("attach", QStyle::SP_FileDialogContentsView);

    for (QLineEdit* b : boxes_)
        b->clear();
    for (QCheckBox* c : checks_)
        c->setChecked(false);
    const kit::field_row& h = doc.header;
    if (doc.found) {
        for (const shown_box& b : shown_)
            if (b.column)
                set(b.name, b.how(h.value(QString::fromLatin1(b.column))));
        check(QStringLiteral("mbatel"))->setChecked(ticked(h, "batel"));
        if (!variant_.flags_by_right) {
            green->setChecked(ticked(h, "control_green"));
            red->setChecked(ticked(h, "control_red"));
        }
        if (variant_.no_sanad == cheque_paid_kind) {
            check(QStringLiteral("mhamel"))->setChecked(ticked(h, "hamel"));
            // A returned cheque is not collected, whatever `vosol` holds.
            const bool returned = h.value(QStringLiteral("situation")).toInt() == 4;
            check(QStringLiteral("mreturn"))->setChecked(returned);
            check(QStringLiteral("mvosol"))->setChecked(!returned && ticked(h, "vosol"));
        }
    } else {
        set("mserial", QStringLiteral("0"));
        set("MDATE", empty_date_text);
    }
    // The empty state: every box but the document's number closed.
    for (QLineEdit* b : boxes_)
        b->setEnabled(doc.found || b->objectName() == QLatin1String("mserial"));
    for (QCheckBox* c : checks_)
        c->setEnabled(doc.found);
    final_->setEnabled(doc.found);
    show_links(doc.found);

    if (!cheques_)
        return;
    cheques_->setEnabled(doc.found);
    cheques_->setRowCount(0);
    history_->setRowCount(0);
    const std::vector<kit::field_row>& lines = doc.found ? doc.lines : std::vector<kit::field_row>{};
    cheques_->setRowCount(int(lines.size()));
    double total = 0;
    for (int r = 0; r < int(lines.size()); ++r) {
        const kit::field_row& l = lines[size_t(r)];
        total += l.value(QStringLiteral("money_res")).toDouble();
        const QStringList cells = {trimmed_text(l, "check_hasab"),
                                   l.value(QStringLiteral("resead_date")).toString(),
                                   amount_text(QString::number(qRound64(l.value(QStringLiteral("money_res")).toDouble()))),
                                   state_caption(l.value(QStringLiteral("situation"))),
                                   trimmed_text(l, "situation_date"),
                                   l.value(QStringLiteral("account")).toString(),
                                   trimmed_text(l, "bank_hasab"),
                                   trimmed_text(l, "shoab_hasab"),
                                   trimmed_text(l, "number_hasab"),
                                   QString(),
                                   as_stored(l.value(QStringLiteral("ruved_bank"))),
                                   trimmed_text(l, "attach"),
                                   as_stored(l.value(QStringLiteral("hasab"))),
                                   l.value(QStringLiteral("person_trans_name")).toString(),
                                   trimmed_text(l, "babat_trans"),
                                   as_stored(l.value(QStringLiteral("daftar")))};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = c == col_city ? tick_cell(ticked(l, "out_of_city")) : new QTableWidgetItem(cells[c]);
            if (c != col_state && c != col_bank)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            cheques_->setItem(r, c, item);
        }
    }
    label(QStringLiteral("sum_money"))->setText(total == 0 ? QStringLiteral("0") : amount_text(total));
    if (!lines.empty()) {
        cheques_->setCurrentCell(0, 0);
        show_history(0);
    }
}

// The invoice links: a sales number to the sales grid, a purchase serial
// to the purchase grid (a link of both to both, of neither to none); the
// received cheques' by side, the giver's (`vagozar` 0) and the hand-over
// party's (1), each row with its cheque number first.
void treasury_panel::show_links(bool found)
{
    for (QTableWidget* g : invoices_) {
        g->setRowCount(0);
        g->setEnabled(found);
    }
    if (!found)
        return;
    const auto it = window_.document().rows.find(QStringLiteral("links"));
    if (it == window_.document().rows.end())
        return;
    const bool cheque = variant_.cheques;
    const int first = cheque ? 1 : 0;
    struct target {
        const char* grid;
        const char* number;
        int side;   // the received cheques' `vagozar`; -1: any
    };
    const std::vector<target> targets = cheque
        ? std::vector<target>{{"SSDBGrid4", "forosh", 0}, {"SSDBGrid5", "kharid", 0}, {"SSDBGrid7", "forosh", 1},
                              {"SSDBGrid8", "kharid", 1}}
        : std::vector<target>{{"SSDBGrid4", "forosh", -1}, {"SSDBGrid5", "kharid", -1}};
    for (const target& t : targets) {
        QTableWidget* g = invoices(QString::fromLatin1(t.grid));
        for (const kit::field_row& link : it->second) {
            const QString number = link.value(QString::fromLatin1(t.number)).toString();
            if (number.isEmpty() || (t.side >= 0 && link.value(QStringLiteral("vagozar")).toInt() != t.side))
                continue;
            const int r = g->rowCount();
            g->insertRow(r);
            if (cheque)
                g->setItem(r, 0, new QTableWidgetItem(link.value(QStringLiteral("number_check")).toString()));
            g->setItem(r, first + inv_number, new QTableWidgetItem(number));
            // The amount kept as a number, shown grouped.
            const QVariant amount = link.value(QStringLiteral("amount"));
            auto* money = new QTableWidgetItem(amount_text(amount));
            money->setData(Qt::UserRole, amount);
            money->setTextAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
            g->setItem(r, first + inv_amount, money);
            g->setItem(r, first + inv_previous_year, tick_cell(link.value(QStringLiteral("year")).toInt() != 0));
            g->setItem(r, first + inv_return, tick_cell(link.value(QStringLiteral("no_kharid_forosh")).toInt() != 0));
        }
    }
}

void treasury_panel::show_history(int row)
{
    if (!history_)
        return;
    history_->setRowCount(0);
    history_rows_.clear();
    const viewer_document& doc = window_.document();
    if (!doc.found || row < 0 || row >= int(doc.lines.size()))
        return;
    const QString cheque = doc.lines[size_t(row)].value(QStringLiteral("check_hasab")).toString();
    const auto rows = cheque_history(window_.rules().conn(), window_.rules().actor().company, doc.serial, cheque);
    history_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const kit::field_row& h = rows[size_t(r)];
        const QStringList cells = {h.value(QStringLiteral("situation_name")).toString(),
                                   h.value(QStringLiteral("date")).toString(),
                                   h.value(QStringLiteral("account")).toString(),
                                   h.value(QStringLiteral("ruved_bank")).toString(),
                                   number_or_empty(h.value(QStringLiteral("hasab")))};
        for (int c = 0; c < cells.size(); ++c)
            history_->setItem(r, c, new QTableWidgetItem(cells[c]));
        auto* open = new QPushButton(QStringLiteral("..."), history_);
        open->setObjectName(QStringLiteral("sanad_click"));
        connect(open, &QPushButton::clicked, this, [this, r] { open_voucher(r); });
        history_->setCellWidget(r, 5, open);
    }
    history_rows_ = rows;
}

bool treasury_panel::open_voucher(int row)
{
    if (row < 0 || row >= int(history_rows_.size()))
        return false;
    return window_.follow(voucher_link(), history_rows_[size_t(row)]);
}

const std::vector<kit::field_row>& treasury_panel::history_rows() const { return history_rows_; }

QCheckBox* treasury_panel::flag(const QString& name) const
{
    QCheckBox* corrected = window_.flag_box(name);
    return corrected ? corrected : check(name);
}

treasury_panel* treasury_panel_of(viewer_window& window)
{
    return window.findChild<treasury_panel*>(QStringLiteral("treasury_panel"));
}

} // namespace kavon::viewers::treasury
