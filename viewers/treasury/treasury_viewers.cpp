#include "viewers/treasury/treasury_viewers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "services/data/persian_date.h"
#include "services/reports/number_format.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"

namespace kavon::viewers::treasury {

const QStringList& state_captions()
{
    static const QStringList captions = {
        QStringLiteral("چک نزد صندوق"), QStringLiteral("در جريان وصول"), QStringLiteral("وصول شده"),
        QStringLiteral("برگشتي"),       QStringLiteral("دايره حقوقي"),   QStringLiteral("استرداد"),
        QStringLiteral("واگذارشده"),    QStringLiteral("برگشتي واگذارشده")};
    return captions;
}

QString state_caption(const QVariant& code)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    return ok && c >= 1 && c <= state_captions().size() ? state_captions().at(c - 1) : QString();
}

QString amount_text(const QVariant& value)
{
    return value.toDouble() == 0 ? QString() : format_value(value, QStringLiteral("###,###"));
}

QString currency_text(const QVariant& value)
{
    return format_value(value.isNull() ? QVariant(0) : value, QStringLiteral("###,##0.0#"));
}

QString currency_name_text(const QVariant& value)
{
    const QString t = value.toString().trimmed();
    bool number = false;
    t.toDouble(&number);
    return number ? amount_text(t) : t;
}

namespace {

QString number_or_empty(const QVariant& value) { return value.toLongLong() == 0 ? QString() : as_stored(value); }

QString trimmed_text(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

bool ticked(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toInt() == 1;
}

// A header box: its caption, name and column, and how it shows.
struct header_box {
    const char* caption;
    const char* name;
    const char* column;
    QString (*how)(const QVariant&);
};

std::vector<header_box> header_of(int no_sanad)
{
    switch (no_sanad) {
    case cheque_received_kind:
        return {{"شماره", "mserial", "serial", as_stored},        {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},             {"شخص", "person_list", "person_name", trimmed_value},
                {"بابت", "mbabat", "babat", trimmed_value},        {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value},
                {"محل تحويل", "pos_list", "pos_text", as_stored}};
    case cheque_paid_kind:
        return {{"شماره", "mserial", "serial", as_stored},          {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value}, {"بابت", "mbabat", "babat", trimmed_value},
                {"شماره چك", "mnumber_check", "number_check", trimmed_value},
                {"سررسيد", "mresead_date", "resead_date", as_stored}, {"مبلغ", "mmoney_pay", "money_pay", amount_text},
                {"بانك", "MBANK", "bank_text", as_stored},           {"ملاحظات", "mattach", "attach", trimmed_value}};
    case cash_receipt_kind:
        return {{"شماره", "mserial", "serial", as_stored},            {"برگه", "mbarg", "barg", number_or_empty},
                {"تاريخ", "MDATE", "date", as_stored},                 {"شخص", "person_list", "person_name", trimmed_value},
                {"بابت", "mbabat", "babat", trimmed_value},            {"مبلغ", "mmoney_res", "money_res", amount_text},
                {"بانك", "MBANK", "bank_text", as_stored},             {"ارز", "mdollar_res", "dollar_res", currency_text},
                {"نرخ تبديل", "mdollar_change", "dollar_change", amount_text},
                {"نوع ارز", "mNO_DOLLAR", "no_dollar", trimmed_value}, {"ملاحظات", "mattach", "attach", trimmed_value}};
    default:
        return {{"شماره", "mserial", "serial", as_stored},            {"تاريخ", "MDATE", "date", as_stored},
                {"شخص", "person_list", "person_name", trimmed_value},  {"بابت", "mbabat", "babat", trimmed_value},
                {"مبلغ", "mmoney_pay", "money_pay", amount_text},      {"دفتر", "mdaftar", "daftar", number_or_empty},
                {"بانك", "MBANK", "bank_text", as_stored},             {"فيش", "mfish", "fish", trimmed_value},
                {"ارز", "mdollar_pay", "dollar_pay", currency_text},
                {"نرخ تبديل", "mdollar_change", "dollar_change", amount_text},
                {"نوع ارز", "mNO_DOLLAR", "no_dollar", currency_name_text},   {"ملاحظات", "mattach", "attach", trimmed_value}};
    }
}

QTableWidget* read_only_grid(QWidget* parent, const QString& name, const QStringList& captions, int row_height)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(row_height);
    // The history grids' light blue.
    g->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(192, 192, 255); color: black; }"));
    return g;
}

} // namespace

treasury_panel::treasury_panel(viewer_window& window, const treasury_variant& variant)
    : viewer_panel(window, QStringLiteral("treasury_panel")), variant_(variant)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QGridLayout;
    int at = 0;
    for (const header_box& b : header_of(variant.no_sanad)) {
        head->addWidget(add_label(QString::fromUtf8(b.caption)), at / 3, (at % 3) * 2);
        head->addWidget(add_box(QString::fromLatin1(b.name)), at / 3, (at % 3) * 2 + 1);
        ++at;
    }
    auto* marks = new QHBoxLayout;
    marks->addWidget(add_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده")));
    if (variant.no_sanad == cheque_paid_kind) {
        marks->addWidget(window.flag_box(QStringLiteral("mtahvil")));
        marks->addWidget(add_check(QStringLiteral("mhamel"), QStringLiteral("در وجه حامل")));
        marks->addWidget(add_check(QStringLiteral("mvosol"), QStringLiteral("وصول شده")));
        marks->addWidget(add_check(QStringLiteral("mreturn"), treasury_texts::returned));
    }
    // The check flags: corrected in place by their rights' holders; the
    // cash payment's only shown.
    for (const QString& name : {QStringLiteral("mcontrol_green"), QStringLiteral("mcontrol_red")})
        marks->addWidget(variant.flags_by_right ? window.flag_box(name) : add_check(name, QString()));
    marks->addStretch(1);
    head->addLayout(marks, at / 3 + 1, 0, 1, 6);
    column->addLayout(head);

    if (variant.cheques) {
        cheques_ = read_only_grid(this, QStringLiteral("SSDBGrid1"),
                                  {QStringLiteral("شماره"), QStringLiteral("سررسيد"), QStringLiteral("مبلغ"),
                                   QStringLiteral("وضعيت چك"), QStringLiteral("تاريخ"), QStringLiteral("نام حساب"),
                                   QStringLiteral("بانك"), QStringLiteral("شعبه"), QStringLiteral("شماره حساب"),
                                   QStringLiteral("شهرستان"), QStringLiteral("صورتحساب"), QStringLiteral("توضيحات"),
                                   QStringLiteral("سند مالي"), QStringLiteral("شخص"), QStringLiteral("بابت"),
                                   QStringLiteral("دفتر")},
                                  22);
        cheques_->setStyleSheet({});
        cheques_->setSelectionBehavior(QAbstractItemView::SelectRows);
        column->addWidget(cheques_, 1);
        window_.set_lines_grid(cheques_);
        connect(cheques_, &QTableWidget::currentCellChanged, this, [this](int row) { show_history(row); });
        auto* sum = new QHBoxLayout;
        sum->addStretch(1);
        sum->addWidget(add_label(QStringLiteral("جمع")));
        sum->addWidget(add_label(QStringLiteral("0"), QStringLiteral("sum_money")));
        column->addLayout(sum);

        auto* page = new QWidget;
        auto* p = new QVBoxLayout(page);
        history_ = read_only_grid(page, QStringLiteral("SSDBGrid2"),
                                  {QStringLiteral("وضعيت "), QStringLiteral("تاريخ واگذاري"), QStringLiteral("حساب"),
                                   QStringLiteral("صورتحساب بانك"), QStringLiteral("سند"), QString()},
                                  20);
        history_->horizontalHeader()->setStretchLastSection(true);
        p->addWidget(history_);
        window_.inner_tabs()->insertTab(0, page, QStringLiteral("سابقه ثبتي چك"));
    } else {
        column->addStretch(1);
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
    for (QLineEdit* b : boxes_)
        b->clear();
    for (QCheckBox* c : checks_)
        c->setChecked(false);
    const kit::field_row& h = doc.header;
    if (doc.found) {
        for (const header_box& b : header_of(variant_.no_sanad))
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
    for (QLineEdit* b : boxes_)
        b->setEnabled(doc.found);
    for (QCheckBox* c : checks_)
        c->setEnabled(doc.found);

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
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == col_city) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setCheckState(ticked(l, "out_of_city") ? Qt::Checked : Qt::Unchecked);
            }
            cheques_->setItem(r, c, item);
        }
    }
    label(QStringLiteral("sum_money"))->setText(total == 0 ? QStringLiteral("0") : amount_text(total));
    if (!lines.empty()) {
        cheques_->setCurrentCell(0, 0);
        show_history(0);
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

const viewer_link& voucher_link()
{
    // The number must exist, then the right to view documents; 0 opens nothing.
    static const viewer_link voucher{QStringLiteral("sanad_click"), QString(), QStringLiteral("hasab"),
                                     {{QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_sanad"),
                                       QStringLiteral("paygir"), {}, {}}},
                                     {}, link_order::exists_then_right};
    return voucher;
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

namespace {

const QStringList treasury_setup = {QStringLiteral("nagad_setup")};
const QStringList cash_setup = {QStringLiteral("nagad_setup"), QStringLiteral("hasab_setup")};

} // namespace

const treasury_variant& received_cheques()
{
    static const treasury_variant v{QStringLiteral("nagad_sanad_res_check_view"), treasury_texts::received_caption,
                                    QStringLiteral("cheque_received"), cheque_received_kind, treasury_setup,
                                    {QStringLiteral("nagad_sanad_res_check_view.grd"),
                                     QStringLiteral("nagad_sanad_res_check_view1.grd")},
                                    true, true};
    return v;
}

const treasury_variant& paid_cheques()
{
    static const treasury_variant v{QStringLiteral("nagad_sanad_pay_check_view"), treasury_texts::paid_caption,
                                    QStringLiteral("cheque_paid"), cheque_paid_kind, treasury_setup, {}, false, true};
    return v;
}

const treasury_variant& cash_receipts()
{
    static const treasury_variant v{QStringLiteral("nagad_sanad_res_nagad_view"), treasury_texts::cash_receipt_caption,
                                    QStringLiteral("cash_receipt"), cash_receipt_kind, cash_setup, {}, false, true};
    return v;
}

const treasury_variant& cash_payments()
{
    static const treasury_variant v{QStringLiteral("nagad_sanad_pay_nagad_view"), treasury_texts::cash_payment_caption,
                                    QStringLiteral("cash_payment"), cash_payment_kind, cash_setup, {}, false, false};
    return v;
}

viewer_descriptor treasury_viewer(const treasury_variant& v)
{
    viewer_descriptor d;
    d.form = v.form;
    d.caption = v.caption;
    d.kind = v.kind;
    d.key_name = QStringLiteral("serial");
    d.load = [no_sanad = v.no_sanad](connection& conn, short company, qint64 key) {
        viewer_document doc = treasury_document(conn, company, no_sanad, key);
        if (!doc.found)
            return doc;
        doc.header.insert(QStringLiteral("pos_text"),
                          account_text(conn, company, doc.header.value(QStringLiteral("pos")).toLongLong(), true));
        doc.header.insert(QStringLiteral("bank_text"),
                          account_text(conn, company, doc.header.value(QStringLiteral("bank")).toLongLong()));
        for (kit::field_row& line : doc.lines)
            line.insert(QStringLiteral("account"),
                        account_text(conn, company, line.value(QStringLiteral("bank")).toLongLong()));
        return doc;
    };
    // The check flags and the paid cheque's hand-over, written on every
    // line of the document.
    const QVariantList kinds{v.no_sanad};
    if (v.flags_by_right) {
        d.flags.push_back({QStringLiteral("mcontrol_green"), QString(), QString(), QStringLiteral("nagad_sanad"),
                           QStringLiteral("control_green"), kinds, QStringLiteral("right_nagad_control_green")});
        d.flags.push_back({QStringLiteral("mcontrol_red"), QString(), QString(), QStringLiteral("nagad_sanad"),
                           QStringLiteral("control_red"), kinds, QStringLiteral("right_nagad_control_red")});
    }
    if (v.no_sanad == cheque_paid_kind)
        d.flags.push_back({QStringLiteral("mtahvil"), treasury_texts::handed_over, QString(), QStringLiteral("nagad_sanad"),
                           QStringLiteral("tahvil"), kinds});
    d.settings = v.settings;
    d.paged = false;
    d.layout_files = v.layout_files;
    d.parts = [&v](viewer_window& window, QVBoxLayout* area) { area->addWidget(new treasury_panel(window, v), 3); };
    d.show = [](viewer_window& window) {
        if (treasury_panel* p = treasury_panel_of(window))
            p->show_document();
    };
    return d;
}

} // namespace kavon::viewers::treasury
