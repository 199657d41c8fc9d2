#include "viewers/trade/sale_viewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "services/reports/number_format.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/trade_store.h"

namespace kavon::viewers::trade {

namespace {

const QString blank_date = QStringLiteral("    /  /  ");

struct column_show {
    const char* field;
    const char* caption;
    const char* format;
    bool blank_at_zero;
};

const column_show sale_columns[sale_column_count] = {
    {"part", "كد كالا", "", false},
    {"part_name", "نام كالا", "", false},
    {"quantity", "تعداد", "###,###.##", false},
    {"carton", "كارتن", "####.#", true},
    {"fee", "في", "###,###", true},
    {"amount", "مبلغ", "###,###", true},
    {"takhfif_s", "تخفيف شرکتي", "###,###", true},
    {"takhfif", "تخفيف", "###,###", true},
    {"center", "مركز", "", true},
    {"projeh", "پروژه", "", true},
    {"expire_date", "تاريخ اعتبار", "", false},
    {"tolid_date", "تاريخ توليد", "", false},
    {"lot_number", "سري ساخت", "", false},
    {"dollar", "ارز خارجي", "###,###.##", true},
    {"no_dollar", "نوع ارز", "", false},
    {"dollar_convert", "نرخ تبديل", "###,###,###", true},
    {"gharar", "شماره قرارداد", "", false},
    {"kavon", "رديف انديكاتور", "#####", true},
    {"no_kavon", "نوع نامه", "", false},
    {"dish", "نوع ظرف", "", false},
    {"dish_serial", "سريال ظرف", "", false},
    {"description", "توضيحات", "", false},
    {"quantity_first", "quantity_first", "", false},
    {"dish_serial_first", "dish_serial_first", "", false},
    {"part_first", "part_first", "", false},
    {"serial_in", "serial_in", "", false},
    {"serial_out", "serial_out", "", false},
    {"date1", "date1", "", false},
    {"date2", "date2", "", false},
    {"attach", "attach", "", false},
    {"quantity_serial", "quantity_serial", "", false},
    {"amtiyaz", "amtiyaz", "", false},
    {"sample1", "sample1", "", false},
    {"sample2", "sample2", "", false},
};

const char* const addition_fields[] = {"amount", "name", "serial", "percent_add", "num_add", "no_add",
                                       "arzesh", "mabna", "mabna_takhfif", "takhfif"};

line_cell cell_of(int column)
{
    switch (column) {
    case sc_quantity: return line_cell::quantity;
    case sc_carton: return line_cell::carton;
    case sc_fee: return line_cell::fee;
    case sc_amount: return line_cell::amount;
    case sc_takhfif_s: return line_cell::takhfif_s;
    case sc_takhfif: return line_cell::takhfif;
    default: return line_cell::other;
    }
}

QString number_or_empty(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return cell_number(t).is_zero() ? QString() : t;
}

// The sign of a stored number turned, as the return shows its lines.
QString negated(const QVariant& v)
{
    QString t = v.toString().trimmed();
    if (t.isEmpty() || cell_number(t).is_zero())
        return t.isEmpty() ? t : QStringLiteral("0");
    return t.startsWith(u'-') ? t.mid(1) : u'-' + t;
}

// The typing filter of the lines grid's number and discount columns.
class key_filter_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setProperty("trade_cell", int(cell_of(index.column())));
        editor->installEventFilter(const_cast<key_filter_delegate*>(this));
        return editor;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const auto cell = line_cell(watched->property("trade_cell").toInt());
            if (text.size() == 1 && text.at(0).isPrint() && !key_allowed(cell, text.at(0).unicode())) {
                QApplication::beep();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

} // namespace

const QStringList& sale_fields()
{
    static const QStringList fields = [] {
        QStringList f;
        for (const column_show& c : sale_columns)
            f << QString::fromLatin1(c.field);
        return f;
    }();
    return fields;
}

QString sale_cell(const kit::field_row& line, int column)
{
    const column_show& c = sale_columns[column];
    const QVariant v = line.value(QString::fromLatin1(c.field));
    if (c.blank_at_zero && cell_number(v).is_zero())
        return {};
    const QString format = QString::fromLatin1(c.format);
    if (format.isEmpty() || v.toString().trimmed().isEmpty())
        return v.toString().trimmed();
    return format_value(v.toString().trimmed().remove(u','), format);
}

sale_display sale_display_of(const store::declared_row& sale, const store::declared_row& stock,
                             const kit::field_row& header, bool return_viewer)
{
    sale_display out;
    const auto on = [&sale](const char* column) { return sale.value(QString::fromLatin1(column)).toInt() != 0; };
    const auto text = [&sale](const char* column) { return sale.text(QString::fromLatin1(column)).trimmed(); };
    for (int i = 1; i <= 8; ++i)
        out.captions[QStringLiteral("mtakmil%1").arg(i)] = text(QStringLiteral("takmil%1").arg(i).toLatin1().constData());
    if (!return_viewer) {
        out.captions[QStringLiteral("mtakmil99")] = text("takmil9");
        out.captions[QStringLiteral("mtakmil100")] = text("takmil10");
        out.captions[QStringLiteral("mtakmil101")] = text("takmil20");
        out.captions[QStringLiteral("mtakmil102")] = text("takmil22");
        out.captions[QStringLiteral("mcontrol_red")] = text("title_red");
        out.captions[QStringLiteral("mcontrol_green")] = text("title_green");
        // The tax system's pattern decides four captions whatever the settings say.
        const bool seventh = header.value(QStringLiteral("inp")).toString().trimmed() == sale_texts::seventh_pattern;
        out.captions[QStringLiteral("mtakmil4")] = seventh ? QStringLiteral("شماره پروانه") : QStringLiteral("شماره گمرکي");
        out.captions[QStringLiteral("mtakmil1")] = seventh ? QStringLiteral("گمرک محل اظهار") : QStringLiteral("شماره بارنامه");
        out.captions[QStringLiteral("mtakmil6")] = seventh ? QStringLiteral("شماره کوتاژ") : QStringLiteral("شماره خودرو");
        out.captions[QStringLiteral("mtakmil5")] = seventh ? QStringLiteral("تاريخ کوتاژ") : QStringLiteral("تاريخ پخش");
        out.captions[QStringLiteral("Label5")] =
            header.value(QStringLiteral("by_pass")).toInt() == 0 ? sale_texts::issue : sale_texts::receipt;
        out.fee_locked = on("fee_edit_sale");
        out.takhfif_s_locked = on("takhfif_edit_sale");
        if (!on("takhfif_s"))
            out.hidden.push_back(sc_takhfif_s);
    } else {
        out.captions[QStringLiteral("Label5")] = sale_texts::receipt;
        out.hidden.push_back(sc_takhfif_s);
    }
    out.dish_caption = stock.text(QStringLiteral("dish_name")).trimmed();
    out.dish_serial_caption = stock.text(QStringLiteral("dish_name2")).trimmed();
    const auto hide_unless = [&](const char* setting, std::initializer_list<int> columns) {
        if (!on(setting))
            for (int c : columns)
                out.hidden.push_back(c);
    };
    hide_unless("dish", {sc_dish, sc_dish_serial});
    hide_unless("expire_date", {sc_expire_date, sc_tolid_date, sc_lot_number});
    hide_unless("gharar", {sc_gharar});
    hide_unless("center", {sc_center});
    hide_unless("projeh", {sc_projeh});
    hide_unless("kavon", {sc_kavon, sc_no_kavon});
    hide_unless("dollar", {sc_dollar, sc_dollar_convert, sc_no_dollar});
    for (int c = sc_quantity_first; c < sale_column_count; ++c)
        out.hidden.push_back(c);
    return out;
}

sale_panel::sale_panel(viewer_window& window, sales_variant variant)
    : QWidget(nullptr), window_(window), variant_(variant)
{
    setObjectName(QStringLiteral("sale_panel"));
    const bool invoice = variant_ == sales_variant::invoice;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* head = new QGridLayout;
    int at = 0;
    const auto place = [&](const char* name, const QString& caption, QWidget* beside = nullptr) {
        QLineEdit* b = add_box(QString::fromLatin1(name));
        QLabel* l = new QLabel(caption, this);
        if (QString::fromLatin1(name) == QLatin1String("msanad_stock")) {
            l->setObjectName(QStringLiteral("Label5"));
            labels_.push_back(l);
        }
        head->addWidget(l, at / 3, (at % 3) * 3);
        head->addWidget(b, at / 3, (at % 3) * 3 + 1);
        if (beside)
            head->addWidget(beside, at / 3, (at % 3) * 3 + 2);
        ++at;
    };
    place("mserial", QStringLiteral("سريال فاكتور"));
    place("MDATE", invoice ? QStringLiteral("تاريخ فاكتور") : QStringLiteral("تاريخ برگشت"));
    place("MFACTOR", QStringLiteral("شماره فاكتور"));
    place("mperson", QStringLiteral("نام خريدار"));
    place("mperson_sale", QString());
    place("mstock", QStringLiteral("انبار كالا"));
    place("mmoein", QStringLiteral("بدهكاران تجاري"));
    place("mcenter", QStringLiteral("مركز فروش"));
    place("msanad_stock", QString(), window_.link_button(QStringLiteral("SSCommand1")));
    place("MHASAB", QStringLiteral("سند حسابداري"), window_.link_button(QStringLiteral("SSCommand4")));
    // The person's caption follows the settings on the invoice.
    QLabel* agent = qobject_cast<QLabel*>(head->itemAtPosition(1, 3)->widget());
    agent->setObjectName(QStringLiteral("mtakmil99"));
    agent->setText(invoice ? QStringLiteral("نماينده فروش 1") : QStringLiteral("نماينده فروش"));
    labels_.push_back(agent);
    for (const char* hidden : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale", "mstock_code",
                               "mcenter_code"})
        add_box(QString::fromLatin1(hidden), true);
    auto* marks = new QHBoxLayout;
    marks->addWidget(add_tick(QStringLiteral("mbatel"), QStringLiteral("باطل شده")));
    if (!invoice)
        marks->addWidget(add_tick(QStringLiteral("old_year"), QStringLiteral("مرجوع سالهاي قبل")));
    final_ = kit::named_button(this, QStringLiteral("final"), QStringLiteral("قطعي نمودن"));
    final_->setCheckable(true);
    final_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marks->addWidget(final_);
    marks->addStretch(1);
    column->addLayout(head);
    column->addLayout(marks);

    grid_ = new QTableWidget(0, sale_column_count, this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    QStringList captions;
    for (const column_show& c : sale_columns)
        captions << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(captions);
    grid_->setItemDelegate(new key_filter_delegate(grid_));
    grid_->installEventFilter(this);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (filling_ || !grid_->item(row, col))
            return;
        type_cell(row, col, grid_->item(row, col)->text());
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { window_.set_current_line(row); });
    window_.set_lines_grid(grid_);

    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"sum_quantity", "جمع تعداد"}, std::pair{"sum_amount", "جمع مبلغ"},
                                        std::pair{"sum_takhfif", "جمع تخفيف"}, std::pair{"sum_sayer", "جمع عوارض"},
                                        std::pair{"sum_final", "مبلغ نهايي"}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), this));
        totals->addWidget(add_label(QString::fromLatin1(name), QStringLiteral("0")));
    }
    totals->addStretch(1);
    column->addLayout(totals);

    QTabWidget* inner = window_.inner_tabs();
    auto* remarks = new QWidget;
    auto* r = new QVBoxLayout(remarks);
    attach_ = new QPlainTextEdit(remarks);
    attach_->setObjectName(QStringLiteral("mattach"));
    attach_->setReadOnly(true);
    r->addWidget(attach_);
    inner->addTab(remarks, QStringLiteral("ملاحظات"));

    additions_ = new QTableWidget(0, int(std::size(addition_fields)));
    additions_->setObjectName(QStringLiteral("SSDBGrid3"));
    QStringList add_captions{QStringLiteral("مبلغ"), QStringLiteral("نام "), QStringLiteral("سريال")};
    for (size_t i = 3; i < std::size(addition_fields); ++i)
        add_captions << QString::fromLatin1(addition_fields[i]);
    additions_->setHorizontalHeaderLabels(add_captions);
    additions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    additions_->installEventFilter(this);
    inner->addTab(additions_, QStringLiteral("عوارض"));

    const auto page = [&](const QString& title, const std::vector<std::pair<const char*, const char*>>& rows,
                          const std::vector<QWidget*>& more = {}) {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        int n = 0;
        for (const auto& [box_name, caption_name] : rows) {
            QLabel* l = new QLabel(w);
            if (QByteArray(caption_name).startsWith("m") || QByteArray(caption_name).startsWith("L")) {
                l->setObjectName(QString::fromLatin1(caption_name));
                labels_.push_back(l);
            } else {
                l->setText(QString::fromUtf8(caption_name));
            }
            QLineEdit* b = add_box(QString::fromLatin1(box_name));
            b->setParent(w);
            g->addWidget(l, n / 2, (n % 2) * 2);
            g->addWidget(b, n / 2, (n % 2) * 2 + 1);
            ++n;
        }
        int c = 0;
        for (QWidget* m : more)
            g->addWidget(m, (n + 1) / 2 + 1, c++);
        g->setRowStretch((n + 1) / 2 + 2, 1);
        inner->addTab(w, title);
    };
    if (invoice) {
        page(QStringLiteral("تكميلي 1"), {{"mnum_barnameh", "mtakmil1"}, {"mnum_distribute", "mtakmil2"},
                                           {"mname_driver", "mtakmil3"}, {"mnum_gomrok", "mtakmil4"},
                                           {"mdate_distribute", "mtakmil5"}, {"mcar_driver", "mtakmil6"}});
        page(QStringLiteral("تكميلي 2"), {{"mtax_gharar", "mtakmil7"}, {"mdate_pool", "mtakmil8"},
                                           {"min_out", "نوع فاکتور"}, {"mperson_sale2", "mtakmil100"},
                                           {"mperson_sale3", "mtakmil101"}, {"mperson_sale4", "mtakmil102"}});
        QCheckBox* pos = window_.flag_box(QStringLiteral("mpos"));
        QCheckBox* nasab = window_.flag_box(QStringLiteral("mnasab"));
        QCheckBox* tayid = add_tick(QStringLiteral("mtayid"), QStringLiteral("تاييد اعتبار شده"));
        QCheckBox* green = add_tick(QStringLiteral("mcontrol_green"), QStringLiteral("مدير مالي"));
        QCheckBox* red = add_tick(QStringLiteral("mcontrol_red"), QStringLiteral("تيروان"));
        page(QStringLiteral("سامانه"), {{"mtaxid", "شماره مالياتي"}, {"MPISH_PAR", "مبلغ نقد"},
                                         {"mshoab", "شعبه"}, {"mtasviyeh", "روش تسويه"},
                                         {"minp", "الگو"}, {"minty", "نوع"},
                                         {"mperson_atabar", "محل اعتبار خريدار"},
                                         {"mperson_sale_atabar", " محل اعتبار نماينده"}},
             {pos, nasab, tayid, green, red});
    } else {
        page(QStringLiteral("تكميلي 1"), {{"mnum_gomrok", "mtakmil1"}, {"mnum_barnameh", "mtakmil2"},
                                           {"mcar_driver", "mtakmil3"}, {"mname_driver", "mtakmil4"},
                                           {"mnum_distribute", "mtakmil5"}, {"mdate_distribute", "mtakmil6"}});
        page(QStringLiteral("تكميلي 2"), {{"MPISH_PAR", "mtakmil7"}, {"mdate_pool", "mtakmil8"}, {"min_out", "ماهيت"}},
             {window_.flag_box(QStringLiteral("mpos")), window_.flag_box(QStringLiteral("mnasab"))});
    }
    for (QCheckBox* c : ticks_)
        c->setAttribute(Qt::WA_TransparentForMouseEvents);   // shown, never changed here
}

QLineEdit* sale_panel::add_box(const QString& name, bool hidden)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setReadOnly(true);
    if (hidden)
        b->hide();
    boxes_.push_back(b);
    return b;
}

QLabel* sale_panel::add_label(const QString& name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    labels_.push_back(l);
    return l;
}

QCheckBox* sale_panel::add_tick(const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(name);
    ticks_.push_back(c);
    return c;
}

QLineEdit* sale_panel::box(const QString& name) const
{
    for (QLineEdit* b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QLabel* sale_panel::label(const QString& name) const
{
    for (QLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

QCheckBox* sale_panel::tick(const QString& name) const
{
    for (QCheckBox* c : ticks_)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

void sale_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const bool invoice = variant_ == sales_variant::invoice;
    const kit::field_row& h = doc.header;
    display_ = sale_display_of(window_.rules().settings(QStringLiteral("sale_setup")),
                               window_.rules().settings(QStringLiteral("stock_setup")), h, !invoice);
    for (const auto& [name, text] : display_.captions) {
        if (QLabel* l = label(name))
            l->setText(text);
        else if (QCheckBox* c = tick(name))
            c->setText(text);
    }
    const auto set = [this](const char* name, const QString& text) {
        if (QLineEdit* b = box(QString::fromLatin1(name)))
            b->setText(text);
    };
    const auto col = [&h](const char* column) { return h.value(QString::fromLatin1(column)).toString().trimmed(); };
    for (QLineEdit* b : boxes_)
        b->clear();
    QPlainTextEdit* attach = attach_;
    if (doc.found) {
        set("mserial", col("serial"));
        set("MDATE", h.value(QStringLiteral("date")).toString());
        set("MFACTOR", col("factor"));
        attach->setPlainText(col("attach"));
        set("min_out", col("in_out"));
        set("minp", col("inp"));
        set("MPISH_PAR", format_value(h.value(QStringLiteral("pish_par")), invoice ? QStringLiteral("###,###")
                                                                                   : QStringLiteral("###,###,###,###")));
        set("mtasviyeh", col("tasviyeh"));
        set("mshoab", col("shoab"));
        set("minty", col("inty"));
        set("mtaxid", col("taxid"));
        set("mtax_gharar", col("tax_gharar"));
        set("mperson", col("person_name"));
        set("mperson_code", col("person"));
        set("mno_person", col("no_person"));
        set("mperson_sale", col("person_sale_name"));
        set("mperson_code_sale", col("person_sale"));
        set("mno_person_sale", col("no_person_sale"));
        set("mstock", col("stock_name"));
        set("mstock_code", col("stock"));
        set("mmoein", col("moein"));
        set("mcenter", col("center_name"));
        set("mcenter_code", col("center_sale"));
        set("mnum_barnameh", col("num_barnameh"));
        set("mnum_distribute", col("num_distribute"));
        set("mname_driver", col("name_driver"));
        set("mnum_gomrok", col("num_gomrok"));
        set("mdate_distribute", h.value(QStringLiteral("date_distribute")).toString());
        set("mcar_driver", col("car_driver"));
        set("mdate_pool", h.value(QStringLiteral("date_pool")).toString());
        set("msanad_stock", number_or_empty(h.value(QStringLiteral("sanad_stock"))));
        set("MHASAB", number_or_empty(h.value(QStringLiteral("hasab"))));
        for (const char* p : {"person_sale2", "person_sale3", "person_sale4", "person_atabar", "person_sale_atabar"}) {
            const QString name = col((QByteArray(p) + "_name").constData());
            set((QByteArray("m") + p).constData(), name);
        }
    } else {
        set("mserial", QStringLiteral("0"));
        set("MDATE", blank_date);
        attach->clear();
        for (const char* zero : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale"})
            set(zero, QStringLiteral("0"));
    }
    const auto tick_on = [&](const char* name, bool on) {
        if (QCheckBox* c = tick(QString::fromLatin1(name)))
            c->setChecked(doc.found && on);
    };
    tick_on("mtayid", h.value(QStringLiteral("tayid")).toInt() == 1);
    tick_on("mcontrol_green", h.value(QStringLiteral("control_green")).toInt() == 1);
    tick_on("mcontrol_red", h.value(QStringLiteral("control_red")).toInt() == 1);
    tick_on("mbatel", h.value(QStringLiteral("batel")).toInt() == 1);
    tick_on("old_year", h.value(QStringLiteral("no_sanad")).toInt() == 5);
    for (const char* name : {"mcontrol_green", "mcontrol_red"})
        if (QCheckBox* c = tick(QString::fromLatin1(name)))
            c->setEnabled(doc.found);
    final_->setChecked(doc.found && col("final") != QLatin1String("0"));

    // The lines as the screen holds them; the return's with the sign turned.
    lines_.clear();
    for (kit::field_row line : doc.lines) {
        if (!invoice)
            for (const char* c : {"quantity", "amount", "dollar"})
                line.insert(QString::fromLatin1(c), negated(line.value(QString::fromLatin1(c))));
        line.insert(QStringLiteral("quantity_first"), line.value(QStringLiteral("quantity")).toString().trimmed());
        line.insert(QStringLiteral("dish_serial_first"), line.value(QStringLiteral("dish_serial")).toString().trimmed());
        line.insert(QStringLiteral("part_first"), line.value(QStringLiteral("part")).toString().trimmed());
        line.insert(QStringLiteral("sample1"), QString());
        line.insert(QStringLiteral("sample2"), QString());
        lines_.push_back(line);
    }
    const auto it = doc.rows.find(QStringLiteral("additions"));
    additions_rows_ = it == doc.rows.end() ? std::vector<kit::field_row>{} : it->second;

    for (int c = 0; c < sale_column_count; ++c)
        grid_->setColumnHidden(c, false);
    for (int c : display_.hidden)
        grid_->setColumnHidden(c, true);
    if (!display_.dish_caption.isEmpty())
        grid_->horizontalHeaderItem(sc_dish)->setText(display_.dish_caption);
    if (!display_.dish_serial_caption.isEmpty())
        grid_->horizontalHeaderItem(sc_dish_serial)->setText(display_.dish_serial_caption);
    recalculate();
}

void sale_panel::fill_line(int row)
{
    const kit::field_row& line = lines_[size_t(row)];
    for (int c = 0; c < sale_column_count; ++c) {
        auto* item = new QTableWidgetItem(sale_cell(line, c));
        const line_cell cell = cell_of(c);
        const bool typed = cell != line_cell::other && !(cell == line_cell::fee && display_.fee_locked)
            && !(cell == line_cell::takhfif_s && display_.takhfif_s_locked);
        if (!typed)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, c, item);
    }
}

void sale_panel::fill_lines()
{
    filling_ = true;
    const int current = grid_->currentRow();
    grid_->setRowCount(int(lines_.size()));
    for (int r = 0; r < int(lines_.size()); ++r)
        fill_line(r);
    if (current >= 0 && current < grid_->rowCount())
        grid_->setCurrentCell(current, grid_->currentColumn());
    filling_ = false;
}

void sale_panel::fill_additions()
{
    additions_->setRowCount(int(additions_rows_.size()));
    for (int r = 0; r < int(additions_rows_.size()); ++r)
        for (int c = 0; c < int(std::size(addition_fields)); ++c) {
            const QVariant v = additions_rows_[size_t(r)].value(QString::fromLatin1(addition_fields[c]));
            additions_->setItem(r, c, new QTableWidgetItem(c == 0 ? format_value(v, QStringLiteral("###,###,###"))
                                                                  : v.toString().trimmed()));
        }
}

void sale_panel::show_totals()
{
    label(QStringLiteral("sum_quantity"))->setText(totals_.quantity);
    label(QStringLiteral("sum_amount"))->setText(totals_.amount);
    label(QStringLiteral("sum_takhfif"))->setText(totals_.takhfif);
    label(QStringLiteral("sum_sayer"))->setText(totals_.sayer);
    label(QStringLiteral("sum_final"))->setText(totals_.final_amount);
    const auto colour = [](QLabel* l, bool red) {
        l->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 0, 255)"));
    };
    colour(label(QStringLiteral("sum_sayer")), totals_.sayer_red);
    colour(label(QStringLiteral("sum_final")), totals_.final_red);
}

void sale_panel::recalculate()
{
    const sales_header header{box(QStringLiteral("mperson_code_sale"))->text(), box(QStringLiteral("mperson_code"))->text(),
                              box(QStringLiteral("MDATE"))->text()};
    try {
        totals_ = sales_recalc(window_.rules().conn(), window_.rules().actor().company, variant_, header, lines_,
                               additions_rows_);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    fill_lines();
    fill_additions();
    show_totals();
}

void sale_panel::type_cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(lines_.size()) || column < 0 || column >= sale_column_count)
        return;
    kit::field_row& line = lines_[size_t(row)];
    line.insert(sale_fields()[column], text);
    line_edit_context c;
    c.company = window_.rules().actor().company;
    c.header = {box(QStringLiteral("mperson_code_sale"))->text(), box(QStringLiteral("mperson_code"))->text(),
                box(QStringLiteral("MDATE"))->text()};
    c.locked_fee = display_.fee_locked;
    try {
        edit_line(window_.rules().conn(), c, line, cell_of(column));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    filling_ = true;
    fill_line(row);
    filling_ = false;
}

bool sale_panel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == grid_ || watched == additions_) && event->type() == QEvent::FocusOut) {
        // The focus left the grid itself, not for its own cell editor.
        QWidget* now = QApplication::focusWidget();
        auto* grid = static_cast<QWidget*>(watched);
        if (!now || (now != grid && !grid->isAncestorOf(now)))
            recalculate();
    }
    return QWidget::eventFilter(watched, event);
}

sale_panel* sale_panel_of(viewer_window& window)
{
    return window.findChild<sale_panel*>(QStringLiteral("sale_panel"));
}

namespace {

// The names of the further persons by the person rule.
void add_person_names(connection& conn, short company, viewer_document& doc, const QStringList& columns)
{
    QStringList codes;
    for (const QString& c : columns)
        codes << doc.header.value(c).toString().trimmed();
    const std::map<QString, QString> names = person_names(conn, company, codes);
    for (const QString& c : columns) {
        const auto it = names.find(doc.header.value(c).toString().trimmed());
        doc.header.insert(c + QStringLiteral("_name"), it == names.end() ? QString() : it->second);
    }
}

viewer_document sales_document(connection& conn, short company, qint64 serial, const QVariantList& kinds, int sign)
{
    viewer_document doc = sale_list_book(conn, company, {kinds, sign, serial});
    if (!doc.found)
        return doc;
    const int kind = doc.header.value(QStringLiteral("no_sanad")).toInt();
    add_serial_entries(conn, company, kind, doc);
    doc.rows[QStringLiteral("additions")] = additions_of(conn, company, kind, doc.serial);
    add_person_names(conn, company, doc,
                     {QStringLiteral("person_sale2"), QStringLiteral("person_sale3"), QStringLiteral("person_sale4"),
                      QStringLiteral("person_atabar"), QStringLiteral("person_sale_atabar")});
    return doc;
}

viewer_descriptor sales_descriptor(sales_variant variant)
{
    const bool invoice = variant == sales_variant::invoice;
    viewer_descriptor d;
    d.form = invoice ? QStringLiteral("sale_sanad_view") : QStringLiteral("sale_return_view");
    d.caption = invoice ? sale_texts::invoice_caption : sale_texts::return_caption;
    d.kind = invoice ? QStringLiteral("sales_invoice") : QStringLiteral("sales_return");
    d.key_name = QStringLiteral("serial");
    d.load = invoice ? sales_invoice : sales_return;
    d.settings = {QStringLiteral("sale_setup"), QStringLiteral("stock_setup")};
    d.missing_message = true;
    d.paged = false;
    d.history_store = QStringLiteral("forosh_sanad_save");
    d.layout_files = {d.form + QStringLiteral(".grd")};
    const QVariantList kinds = invoice ? QVariantList{1} : QVariantList{5, 7};
    d.links = {
        {QStringLiteral("SSCommand1"), QStringLiteral("..."), QStringLiteral("sanad_stock"),
         {{invoice ? QStringLiteral("stock_haval_view") : QStringLiteral("stock_resid_view"), QStringLiteral("stock_book"),
           QStringLiteral("serial"), {invoice ? 2 : 1}, {}}}},
        {QStringLiteral("SSCommand4"), QStringLiteral("..."), QStringLiteral("hasab"),
         {{QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_sanad"), QStringLiteral("paygir"), {}, {}}}},
    };
    d.flags = {{QStringLiteral("mpos"), QStringLiteral("POS"), QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"),
                QStringLiteral("sale_book"), QStringLiteral("pos"), kinds},
               {QStringLiteral("mnasab"), QStringLiteral("حد نصاب"), {}, QStringLiteral("sale_book"),
                QStringLiteral("nasab"), kinds}};
    d.parts = [variant](viewer_window& window, QVBoxLayout* area) { area->addWidget(new sale_panel(window, variant), 3); };
    d.show = [](viewer_window& window) {
        if (sale_panel* p = sale_panel_of(window))
            p->show_document();
    };
    return d;
}

} // namespace

viewer_document sales_invoice(connection& conn, short company, qint64 serial)
{
    return sales_document(conn, company, serial, {1}, 1);
}

viewer_document sales_return(connection& conn, short company, qint64 serial)
{
    return sales_document(conn, company, serial, {5, 7}, -1);
}

viewer_descriptor sale_invoice_viewer()
{
    return sales_descriptor(sales_variant::invoice);
}

viewer_descriptor sale_return_viewer()
{
    return sales_descriptor(sales_variant::sales_return);
}

} // namespace kavon::viewers::trade
