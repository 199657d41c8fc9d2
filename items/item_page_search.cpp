/*
 * Builds the search and result pages of the item screen and runs the search between them. The
 * search boxes are found again by object name, gathered into an item_filter and passed to
 * search_items; the records then fill the result table, and their codes become the form's result
 * set. Table columns follow result_columns() by position, so captions, records and code lookups
 * depend on that one order. make_set works from the rows on show, so it needs a search that found
 * something.
 */
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "items/item_form.h"
#include "items/item_search.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/reports/report_rows.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

// The item screen's search page (what to look for, the search, the item
// set) and its result page (the items found, with the print boxes).
namespace kavon::items {

namespace {

// Result columns shown in their box's pattern.
bool numeric_result(const QString& column)
{
    // These six go through shown_text in run_search; the other columns are shown as trimmed text.
    static const QStringList numbers{QStringLiteral("order_inv"), QStringLiteral("limit_inv"), QStringLiteral("max_inv"),
                                     QStringLiteral("min_inv"), QStringLiteral("price"), QStringLiteral("standard")};
    return numbers.contains(column);
}

} // namespace

void item_form::build_search()
{
    search_page_ = new QWidget(this);
    auto* outer = new QVBoxLayout(search_page_);
    auto* grid = new QGridLayout;
    int n = 0;
    // Places one box and moves on by one cell, filling nine rows before starting the next pair of
    // columns. The eleventh box, mnumber_latin1, has n = 10 and lands in row 1, with its label in
    // column 2 and its box in column 3. Without a box passed in it makes a line edit. A check box
    // carries its own caption, so its label cell stays empty.
    auto add = [&](const char* name, const char* caption, QWidget* box = nullptr) {
        if (!box) {
            auto* line = new QLineEdit(search_page_);
            box = line;
        }
        box->setObjectName(QLatin1String(name));
        const int row = n % 9, col = (n / 9) * 2;
        if (qobject_cast<QCheckBox*>(box))
            grid->addWidget(box, row, col + 1);
        else {
            grid->addWidget(new QLabel(QString::fromUtf8(caption), search_page_), row, col);
            grid->addWidget(box, row, col + 1);
        }
        ++n;
        return box;
    };
    add("mnumber1", "كد كالا");
    add("mname1", "نام كالا");
    add("mtabag1", "طبقه كالا");
    add("mband_1", "گروه كالا");
    add("mband_2", "گروه فرعي 1");
    add("mband_3", "گروه فرعي 2");
    add("munit_1", "واحد كالا");
    add("mfanni1", "مشخصات فني");
    add("mcountry1", "كشور سازنده");
    add("mbarcode1", "باركد ");
    add("mnumber_latin1", "كد بين المللي");
    add("mname_latin1", "نام بين المللي");
    add("miran_code1", "شناسه کالا");
    add("mdate1", "از تاريخ ايجاد");
    add("mdate2", "تا تاريخ ايجاد");
    add("mshakhes1", "شاخص كالا");
    add("mtarif", "تعريف شاخص");
    for (const auto& [from, to, caption] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mstandard1", "mstandard2", "از قيمت استاندارد"}, {"mprice1", "mprice2", "از قيمت فروش"},
             {"mmin_inv1", "mmin_inv2", "از حداقل موجودي"}, {"mmax_inv1", "mmax_inv2", "از حداكثر موجودي"},
             {"mlimit_inv1", "mlimit_inv2", "از نقطه سفارش"}, {"morder_inv1", "morder_inv2", "از ميزان سفارش"}}) {
        // A range takes one grid cell: both line edits and the copy button sit in a wrapper
        // widget, and add places the wrapper.
        auto* pair = new QWidget(search_page_);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        auto* a = new QLineEdit(pair);
        a->setObjectName(QLatin1String(from));
        auto* b = new QLineEdit(pair);
        b->setObjectName(QLatin1String(to));
        attach_number_filter(a);
        attach_number_filter(b);
        auto* copy = new QPushButton(QStringLiteral("تا"), pair);
        // In a dialog an auto-default button can be pressed by Enter, which would overwrite the
        // upper bound while the user is typing.
        copy->setAutoDefault(false);
        // Copies the lower bound to the upper one, for a search on a single value.
        connect(copy, &QPushButton::clicked, pair, [a, b] { b->setText(a->text()); });
        row->addWidget(a);
        row->addWidget(copy);
        row->addWidget(b);
        add(caption == nullptr ? "" : (std::string(from) + "_range").c_str(), caption, pair);
        // The wrapper gives up the name that add set; the two line edits inside keep theirs, and
        // those are the names filter() asks for.
        pair->setObjectName(QString());
    }
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"mactive_mavad1", "مواد اوليه"}, {"mactive_sale1", "فروش"}, {"mactive_kharid1", "خريد"},
             {"mactive_amval1", "اموال"}, {"mactive_stock1", "انبار"}, {"mactive_product1", "محصول"},
             {"mactive1", "كالاي فعال"}, {"mun_active1", "كالاي غير فعال"}, {"mkhadamat1", "فقط خدمات"},
             {"marzesh1", "عدم تعلق ارزش افزوده"}, {"with_shenaseh", "با شناسه کالا"},
             {"without_shenaseh", "بدون شناسه کالا"}})
        add(name, caption, new QCheckBox(QString::fromUtf8(caption), search_page_));
    auto* with = search_page_->findChild<QCheckBox*>(QStringLiteral("with_shenaseh"));
    auto* without = search_page_->findChild<QCheckBox*>(QStringLiteral("without_shenaseh"));
    // Ticking one box unticks the other. Unticking does nothing further, so the two handlers do
    // not call each other in a circle, and both boxes may be off.
    connect(with, &QCheckBox::toggled, without, [without](bool on) { if (on) without->setChecked(false); });
    connect(without, &QCheckBox::toggled, with, [with](bool on) { if (on) with->setChecked(false); });
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* calc = new QPushButton(QStringLiteral("جستجو"), search_page_);
    calc->setObjectName(QStringLiteral("m_calc"));
    calc->setToolTip(QStringLiteral("محاسبه"));
    connect(calc, &QPushButton::clicked, this, &item_form::run_search);
    auto* undo = new QPushButton(QStringLiteral("پاك كن"), search_page_);
    undo->setObjectName(QStringLiteral("m_undo"));
    connect(undo, &QPushButton::clicked, this, &item_form::clear_search);
    auto* sendto = new QPushButton(QStringLiteral("تعريف مجموعه كالا"), search_page_);
    sendto->setObjectName(QStringLiteral("sendto"));
    connect(sendto, &QPushButton::clicked, this, &item_form::make_set);
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    buttons->addWidget(sendto);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addStretch(1);
    search_box(QStringLiteral("mnumber1"))->setText(QStringLiteral("%"));
    // With this mask an empty box still returns its separators as the text "//". filter() and
    // run_search compare with that to recognise a date left blank.
    search_box(QStringLiteral("mdate1"))->setInputMask(QStringLiteral("####/##/##"));
    search_box(QStringLiteral("mdate2"))->setInputMask(QStringLiteral("####/##/##"));
    search_index_ = add_tab(search_page_, QStringLiteral(" جستجو "));
}

void item_form::build_result()
{
    auto* page = new QWidget(this);
    // Set before the check boxes are made, because print_box looks them up through it further down
    // in this method.
    result_page_ = page;
    auto* layout = new QVBoxLayout(page);
    result_ = new kit::data_grid(QStringLiteral("SSDBGrid3"), page);
    result_->setSelectionBehavior(QAbstractItemView::SelectRows);
    result_->setSelectionMode(QAbstractItemView::SingleSelection);
    result_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One caption for each entry of result_columns(), in the same order. A column added or moved
    // there has to be added or moved here too, or values appear under the wrong heading.
    const QStringList captions{QStringLiteral("ميزان سفارش"), QStringLiteral("نقطه سفارش"), QStringLiteral("حداكثر موجودي"),
                               QStringLiteral("حداقل موجودي"), QStringLiteral("قيمت فروش"), QStringLiteral("قيمت استاندارد"),
                               QStringLiteral("مشخصات فني"), QStringLiteral("نام لاتين"), QStringLiteral("باركد"),
                               QStringLiteral("كشور سازنده"), QStringLiteral("گروه كالا"), QStringLiteral("طبقه كالا"),
                               QStringLiteral("واحد كالا"), QStringLiteral("نام كالا"), QStringLiteral("كد كالا"),
                               QStringLiteral("شناسه کالا")};
    result_model_ = new QStandardItemModel(0, int(captions.size()), result_);
    result_model_->setHorizontalHeaderLabels(captions);
    // The column name is stored beside the visible caption under two roles, so a column can be
    // identified without relying on its caption.
    for (int c = 0; c < captions.size(); ++c) {
        result_model_->setHeaderData(c, Qt::Horizontal, result_columns().at(c), Qt::UserRole);
        result_model_->setHeaderData(c, Qt::Horizontal, result_columns().at(c), column_name_role);
    }
    result_->set_source(result_model_);
    // Rows count from 0 in the grid and from 1 in the signal: row 0 of 25 is reported as 1 and 25.
    connect(result_, &kit::data_grid::position_changed, this,
            [this](int row, int count) { emit list_position_changed(row + 1, count); });
    layout->addWidget(result_, 1);
    auto* boxes = new QHBoxLayout;
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"tabag", "طبقه / گروه / كشور سازنده"}, {"price", "قيمت استاندارد / قيمت فروش"}, {"barcode", "باركد"},
             {"latin", "نام لاتين / مشخصات فني"}, {"tadorok", "تداركات"}, {"tag_report", "تگ انبارگرداني"}}) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), page);
        box->setObjectName(QLatin1String(name));
        boxes->addWidget(box);
    }
    print_box(QStringLiteral("tabag"))->setChecked(true);
    print_box(QStringLiteral("barcode"))->setChecked(true);
    boxes->addStretch(1);
    layout->addLayout(boxes);
    // Stays hidden and is in no layout; it holds the comment text without taking room on the page.
    comment_ = new QLineEdit(page);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->hide();
    result_index_ = add_tab(page, QStringLiteral("ليست اطلاعات  "));
}


// Null until build_result has made the page, and null for an unknown name, so callers that may
// come early must test it.
QCheckBox* item_form::print_box(const QString& name) const
{
    return result_page_ ? result_page_->findChild<QCheckBox*>(name) : nullptr;
}

// The search goes through nested children, so it also finds the line edits inside the range
// wrappers. It needs the page from build_search.
QLineEdit* item_form::search_box(const QString& name) const { return search_page_->findChild<QLineEdit*>(name); }

// Copies the page into a filter as it stands: texts are neither trimmed nor checked, and number
// bounds stay text. Both helpers use the found widget without a null test, so each name here must
// match one given in build_search.
item_filter item_form::filter() const
{
    item_filter f;
    const auto t = [this](const char* name) { return search_box(QLatin1String(name))->text(); };
    const auto ticked = [this](const char* name) {
        return search_page_->findChild<QCheckBox*>(QLatin1String(name))->isChecked();
    };
    f.number = t("mnumber1");
    f.name = t("mname1");
    f.tabag = t("mtabag1");
    // The numbering shifts by one: mband_1 is the main group, while mband_2 and mband_3 are the
    // subgroups band1 and band2.
    f.band = t("mband_1");
    f.band1 = t("mband_2");
    f.band2 = t("mband_3");
    f.unit = t("munit_1");
    f.fanni = t("mfanni1");
    f.country = t("mcountry1");
    f.barcode = t("mbarcode1");
    f.standard_from = t("mstandard1");
    f.standard_to = t("mstandard2");
    f.price_from = t("mprice1");
    f.price_to = t("mprice2");
    f.min_from = t("mmin_inv1");
    f.min_to = t("mmin_inv2");
    f.max_from = t("mmax_inv1");
    f.max_to = t("mmax_inv2");
    f.limit_from = t("mlimit_inv1");
    f.limit_to = t("mlimit_inv2");
    f.order_from = t("morder_inv1");
    f.order_to = t("morder_inv2");
    f.number_latin = t("mnumber_latin1");
    f.name_latin = t("mname_latin1");
    f.iran_code = t("miran_code1");
    const QString from = t("mdate1"), to = t("mdate2");
    // A blank masked box reads "//", which would otherwise be passed on as a date. It becomes an
    // empty string instead.
    f.date_from = from.trimmed() == QLatin1String("//") ? QString() : from;
    f.date_to = to.trimmed() == QLatin1String("//") ? QString() : to;
    f.attribute = t("mshakhes1");
    f.attribute_value = t("mtarif");
    f.mavad = ticked("mactive_mavad1");
    f.sale = ticked("mactive_sale1");
    f.kharid = ticked("mactive_kharid1");
    f.amval = ticked("mactive_amval1");
    f.stock = ticked("mactive_stock1");
    f.product = ticked("mactive_product1");
    f.active = ticked("mactive1");
    f.inactive = ticked("mun_active1");
    f.services = ticked("mkhadamat1");
    f.no_tax = ticked("marzesh1");
    f.with_identifier = ticked("with_shenaseh");
    f.without_identifier = ticked("without_shenaseh");
    return f;
}

void item_form::run_search()
{
    // Both dates are checked before the database is asked. The first bad one shows its message,
    // takes the focus and ends the search, leaving the earlier results in place.
    for (const char* date : {"mdate1", "mdate2"}) {
        const QString text = search_box(QLatin1String(date))->text();
        if (text.trimmed() != QLatin1String("//") && !date_text_problem(text).isEmpty()) {
            msg_box(date_text_problem(text), this);
            search_box(QLatin1String(date))->setFocus();
            return;
        }
    }
    try {
        // The query runs before the table is emptied, so if it throws, the previous rows and
        // result set remain.
        const routines::record_set rows = search_items(conn(), state_.current_company, filter());
        result_model_->removeRows(0, result_model_->rowCount());
        std::vector<QVariant> keys;
        const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
        for (const QVariantList& r : rows.rows()) {
            QList<QStandardItem*> cells;
            // The record's values are matched to columns by position, so the query must return
            // them in the order of result_columns() and may not return more of them.
            for (int c = 0; c < int(r.size()); ++c) {
                const QString column = result_columns().at(c);
                auto* it = new QStandardItem(numeric_result(column) ? shown_text(column, r[c]) : r[c].toString().trimmed());
                cells << it;
            }
            result_model_->appendRow(cells);
            // The key is the code as the record holds it, without the trimming done for the cell.
            // Keys are gathered in row order.
            keys.push_back(r[code_column].toString());
        }
        // An empty search clears the form's result set instead of setting one with no keys.
        if (keys.empty())
            clear_search_result();
        else
            set_search_result(keys);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void item_form::clear_search()
{
    result_model_->removeRows(0, result_model_->rowCount());
    clear_search_result();
    // findChildren goes into the range wrappers as well, so both bounds of each range are emptied.
    // The masked date boxes return to "//", which counts as no date.
    for (QLineEdit* line : search_page_->findChildren<QLineEdit*>())
        line->clear();
    for (const char* box : {"mactive1", "marzesh1", "mactive_mavad1", "mactive_sale1", "mactive_kharid1",
                            "mactive_amval1", "mactive_stock1", "mactive_product1"})
        search_page_->findChild<QCheckBox*>(QLatin1String(box))->setChecked(false);
}

void item_form::make_set()
{
    if (result_model_->rowCount() == 0)
        return;
    // An answer of 1 is the consent; with any other answer nothing is written.
    if (msg_yesno(texts::set_question, this) != 1)
        return;
    QStringList codes;
    const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
    // Codes are read through the grid's own model, in the order of its rows, rather than from
    // result_model_. They are the cell texts, which run_search has trimmed.
    for (int r = 0; r < result_->row_count(); ++r)
        codes << result_->model()->index(r, code_column).data().toString();
    try {
        make_item_set(conn(), state_.current_company, codes);
    } catch (const db_error& e) {
        // Returns after reporting, so the saved notice appears only when make_item_set has
        // finished without an error.
        report_db_error(e);
        return;
    }
    show_notice(texts::saved);
}


} // namespace kavon::items
