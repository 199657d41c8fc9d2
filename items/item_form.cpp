#include "items/item_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "items/item_search.h"
#include "items/item_store.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "items/warehouse_form.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_columns.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/table_combo.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/widgets/page_set_view.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/reports/report_rows.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::items {

using kit::field_kind;
using kit::field_row;
using store::save_outcome;

namespace {

const QString form_name = QStringLiteral("stock_part");

// Number boxes and the columns they stand for.
const std::pair<const char*, const char*> number_boxes[] = {
    {"mstandard", "standard"}, {"mprice", "price"},         {"mmin_inv", "min_inv"}, {"mmax_inv", "max_inv"},
    {"mlimit_inv", "limit_inv"}, {"morder_inv", "order_inv"}, {"mzarib1", "zarib1"}, {"mzarib2", "zarib2"},
    {"marzesh_number", "arzesh_number"}, {"mgardesh", "gardesh"}, {"mquantity", "quantity"},
    {"mf_quantity", "f_quantity"}, {"mmax_kharid", "max_kharid"}, {"mlast_kharid", "last_kharid"},
    {"mmax_sale", "max_sale"}, {"mlast_sale", "last_sale"}};

QString column_of_box(const QString& box)
{
    for (const auto& [b, c] : number_boxes)
        if (box == QLatin1String(b))
            return QString::fromLatin1(c);
    return {};
}

// The pick fields: combo, companion, list code, column, caption, editor
// button and its list screen.
struct pick_decl {
    const char* box;
    const char* companion;
    int list;
    const char* column;
    const char* caption;
    const char* button;
    const char* editor;
};
const pick_decl pick_decls[] = {
    {"mtabag", "m_tabag", 15, "tabag", "طبقه اصلي", "SSCommand2", "list_tabag_part"},
    {"mband", "m_band", 16, "band", "گروه اصلي", "SSCommand3", "list_group_part"},
    {"mband1", "m_band1", 37, "band1", "گروه فرعي 1", "SSCommand4", "list_group1_part"},
    {"mband2", "m_band2", 38, "band2", "گروه فرعي 2", "SSCommand11", "list_group2_part"},
    {"mcountry", "m_country", 18, "country", "كشور سازنده", "SSCommand12", "list_country"},
    {"munit", "m_unit", 19, "unit", "واحد اصلي", "SSCommand1", "list_unit_part"},
    {"munit1", "m_unit1", 19, "unit1", "واحد فرعي 1", nullptr, nullptr},
    {"munit2", "m_unit2", 19, "unit2", "واحد فرعي 2", nullptr, nullptr},
};


kit::line_grid* side_grid(QWidget* parent, const char* name, std::vector<kit::line_grid::column> columns)
{
    auto* g = new kit::line_grid(QLatin1String(name), std::move(columns), parent);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setMinimumHeight(110);
    return g;
}

// Result columns shown in their box's pattern.
bool numeric_result(const QString& column)
{
    static const QStringList numbers{QStringLiteral("order_inv"), QStringLiteral("limit_inv"), QStringLiteral("max_inv"),
                                     QStringLiteral("min_inv"), QStringLiteral("price"), QStringLiteral("standard")};
    return numbers.contains(column);
}

} // namespace

// The register's rules as the record screen asks for them: the item with
// the rows of its three grids.
class item_rules : public record::record_rules {
public:
    item_rules(item_form& form, login_state& state) : form_(form), state_(state) {}

    bool used_confirmed = false;
    std::optional<item_record> loaded;

    connection& conn() { return kit::session_connection(state_); }
    item_register reg() { return item_register(conn(), state_.current_company); }

    record::record_source& keys() override
    {
        return record::company_keys(keys_, conn(), QStringLiteral("stock_part"), QStringLiteral("number"), state_.current_company);
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        loaded = reg().load(key.toString());
        if (!loaded)
            return std::nullopt;
        field_row row;
        for (auto it = loaded->values.constBegin(); it != loaded->values.constEnd(); ++it)
            row.insert(it.key(), it.value());
        row.insert(QStringLiteral("date"), shown_date(loaded->values.value(QStringLiteral("date"))));
        return row;
    }

    item_record to_record(const field_row& row) const
    {
        item_record r;
        for (const QString& c : item_register::edited_columns())
            if (row.contains(c))
                r.values.insert(c, row.value(c));
        for (const QStringList& p : form_.places_->lines())
            r.places.push_back({p[5], p[1], p[2], p[3], p[4], p[0]});
        for (const QStringList& s : form_.substitutes_->lines())
            r.substitutes.push_back({s[0], s[1]});
        for (const QStringList& a : form_.attributes_->lines())
            r.attributes.push_back({a[0], a[1]});
        return r;
    }

    static save_outcome outcome(const item_result& r)
    {
        switch (r.outcome) {
        case item_result::saved: return save_outcome::done(r.code);
        case item_result::vanished: return save_outcome::vanished();
        case item_result::changed: return save_outcome::changed();
        case item_result::refused:
        case item_result::used: break;
        }
        return save_outcome::refused(r.message);
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& was) override
    {
        const bool confirmed = used_confirmed;
        used_confirmed = false;
        std::optional<item_record> before;
        if (was && loaded)
            before = loaded;
        return outcome(reg().save(to_record(row), before, confirmed, kit::actor_of(state_), state_.today_persian));
    }

    save_outcome remove(const field_row&) override
    {
        if (!loaded)
            return save_outcome::vanished();
        const item_result r = reg().remove(*loaded, kit::actor_of(state_));
        if (r.outcome == item_result::refused && !r.message.isEmpty()) {
            msg_box(r.message);
            return save_outcome::refused(texts::delete_refused);
        }
        return outcome(r);
    }

    QString delete_refusal(const QVariant& key) override
    {
        const std::optional<QString> use = reg().use_of(key.toString());
        if (!use)
            return {};
        if (!use->isEmpty())
            msg_box(*use);
        return texts::delete_refused;
    }

private:
    item_form& form_;
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

record::record_screen_declaration item_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = form_name;
    d.caption = QStringLiteral("فرم تعريف كالا & انبارداري ");
    d.entry_tab_caption = QStringLiteral("ورود اطلاعات  ");
    d.has_list_tab = false;
    d.delete_question = texts::delete_question;
    d.table = QStringLiteral("stock_part");
    d.key_column = QStringLiteral("number");
    d.key_box = QStringLiteral("mnumber");
    d.own_tabs = {QStringLiteral("مشخصات فني"), QStringLiteral("ملاحظات"), QStringLiteral("تداركات"),
                  QStringLiteral("موجودي"), QStringLiteral("تكميلي")};
    d.own_tabs_while_adding = true;
    auto f = [&d](const char* box, const char* caption, const char* column, int longest,
                  field_kind kind = field_kind::line, int tab = 0) {
        d.fields.push_back(kit::field(QLatin1String(box), QString::fromUtf8(caption), QLatin1String(column), longest, kind, tab));
        return &d.fields.back();
    };
    f("mnumber", "كد كالا", "number", 20);
    f("mname", "نام كالا", "name", 100);
    f("miran_code", "شناسه کالا", "iran_code", 20);
    f("mnagash", "کد نقش", "nagash", 20);
    f("mbarcode", "باركد ", "barcode", 20);
    f("mdate", "تاريخ ايجاد", "date", 10, field_kind::date);
    f("mstandard", "قيمت استاندارد ", "standard", 15);
    f("mprice", "قيمت فروش ", "price", 15);
    f("mzarib1", "ضريب واحد فرعي 1", "zarib1", 7);
    f("mzarib2", "ضريب واحد فرعي 2", "zarib2", 7);
    f("marzesh_number", "ارزش افزوده", "arzesh_number", 2);
    f("mgardesh", "دوره گردش", "gardesh", 2);
    f("mactive", "كالاي فعال", "active", 0, field_kind::check);
    f("mkhadamat", "خدمات", "khadamat", 0, field_kind::check);
    f("marzesh", "عدم تعلق ارزش افزوده", "arzesh", 0, field_kind::check);
    f("mactive_PRODUCT", "محصول", "active_product", 0, field_kind::check);
    f("mACTIVE_STOCK", "انبار", "active_stock", 0, field_kind::check);
    f("mACTIVE_AMVAL", "اموال", "active_amval", 0, field_kind::check);
    f("mACTIVE_KHARID", "خريد", "active_kharid", 0, field_kind::check);
    f("mACTIVE_SALE", "فروش", "active_sale", 0, field_kind::check);
    f("mACTIVE_MAVAD", "مواد اوليه", "active_mavad", 0, field_kind::check);
    f("mname_latin", "نام بين المللي", "name_latin", 40, field_kind::line, 1);
    f("mnumber_latin", "كد بين المللي", "number_latin", 40, field_kind::line, 1);
    f("mfanni", "مشخصات فني", "fanni", 100, field_kind::line, 1);
    f("mattach", "ملاحظات", "attach", 500, field_kind::notes, 2);
    f("mmin_inv", "حداقل موجودي ", "min_inv", 15, field_kind::line, 3);
    f("mmax_inv", "حداكثر موجودي ", "max_inv", 15, field_kind::line, 3);
    f("mlimit_inv", "نقطه سفارش", "limit_inv", 15, field_kind::line, 3);
    f("morder_inv", "ميزان سفارش", "order_inv", 15, field_kind::line, 3);
    for (const auto& [box, caption, column] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"mquantity", "م رزرو", "quantity"}, {"mf_quantity", "م قطعي ", "f_quantity"},
             {"mmax_kharid", "بالاترين خريد", "max_kharid"}, {"mlast_kharid", "آخرين خريد", "last_kharid"},
             {"mmax_sale", "بالاترين فروش", "max_sale"}, {"mlast_sale", "آخرين فروش", "last_sale"}})
        f(box, caption, column, 15, field_kind::line, 4)->owned = false;
    f("mstandard_ezo", "", "standard_ezo", 10, field_kind::line, 5);
    f("mstructure", "", "structure", 20, field_kind::line, 5);
    return d;
}

item_form::item_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state),
      rules_(std::make_unique<item_rules>(*this, state)), lists_(std::make_unique<masterdata::base_lists>())
{
    set_child_form(this);
    // The record screen's own tab set; asking the screen for it would run
    // the opening load before these widgets exist.
    outer_ = findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    build_entry();
    build_search();
    build_result();
    pictures_ = new kit::page_set_view(this);
    picture_index_ = add_tab(pictures_, QStringLiteral("تصوير"));
    connect(outer_, &QTabWidget::currentChanged, this, &item_form::on_tab);
    try {
        settings_ = read_code_settings(rules_->conn(), state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    resize(1180, 760);
}

item_form::~item_form() = default;

void item_form::build_entry()
{
    // The declared boxes of the entry tab in three columns; the other
    // declared tabs become the entry tab's own inner tabs.
    QWidget* declared = fields()->box(QStringLiteral("mnumber"))->parentWidget();
    kit::spread_in_columns(declared, 3);
    inner_ = new QTabWidget(entry_fields());
    inner_->setObjectName(QStringLiteral("SSTab2"));
    for (int n = 1; n <= 5; ++n) {
        QWidget* page = own_tab_page(n);
        const int at = outer_->indexOf(page);
        const QString caption = outer_->tabText(at);
        outer_->removeTab(at);
        inner_->addTab(page, caption);
    }
    fields()->box(QStringLiteral("mstandard_ezo"))->hide();
    fields()->box(QStringLiteral("mstructure"))->hide();
    for (const char* hidden : {"mstandard_ezo", "mstructure"})
        if (QWidget* w = own_tab_page(5)->findChild<QLabel*>(QStringLiteral("caption_") + QLatin1String(hidden)))
            w->hide();
    for (int n = 1; n <= 4; ++n)
        if (QWidget* w = own_tab_page(n)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            kit::spread_in_columns(w, 2);

    // The classification: eight pick fields with their editor buttons, the
    // name and code builders.
    auto* classes = new QGroupBox(QStringLiteral("طبقه بندي كالا"), entry_fields());
    auto* grid = new QGridLayout(classes);
    int i = 0;
    for (const pick_decl& p : pick_decls) {
        // The class and group lists show each entry's number beside its
        // text, the number the code builder writes into a built code.
        const masterdata::list_definition* def = masterdata::find_list(masterdata::list_store::list_group, p.list);
        const bool numbered = def && def->radif == masterdata::radif_policy::code_column;
        QStringList captions{def ? QString::fromUtf8(def->name_caption) : QString::fromUtf8(p.caption)};
        if (numbered)
            captions << QString::fromUtf8(def->code_caption);
        auto* combo = new kit::table_combo(captions, 0, classes);
        combo->setObjectName(QLatin1String(p.box));
        combo->setMinimumWidth(150);
        const int list = p.list;
        combo->before_popup = [this, combo, list] { refill(combo, list); };
        combo->installEventFilter(this);
        auto* companion = new QLineEdit(classes);
        companion->setObjectName(QLatin1String(p.companion));
        companion->hide();
        companions_.insert(combo, companion);
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [combo, companion](int) { companion->setText(combo->currentText().trimmed()); });
        picks_.push_back({combo, p.list});
        const int row = i % 4, col = (i / 4) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(p.caption), classes), row, col);
        grid->addWidget(combo, row, col + 1);
        if (p.button) {
            auto* open = new QPushButton(classes);
            open->setObjectName(QLatin1String(p.button));
            open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
            open->setToolTip(QString::fromUtf8(p.caption));
            const QString button = QLatin1String(p.button), target = QLatin1String(p.editor);
            connect(open, &QPushButton::clicked, this,
                    [button, target] { masterdata::open_list_from(form_name, button, target); });
            grid->addWidget(open, row, col + 2);
        }
        ++i;
    }
    auto* units2 = new QPushButton(classes);
    units2->setObjectName(QStringLiteral("SSCommand15"));
    units2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    units2->setToolTip(QStringLiteral("تعريف واحد کالا - سامانه تجارت"));
    connect(units2, &QPushButton::clicked, this,
            [] { masterdata::open_list_from(form_name, QStringLiteral("SSCommand15"), QStringLiteral("list_unit_part2")); });
    grid->addWidget(units2, 3, 8);
    name_builder_ = new QPushButton(QStringLiteral("Make"), classes);
    name_builder_->setObjectName(QStringLiteral("SSCommand13"));
    name_builder_->setToolTip(QStringLiteral("ساختن نام کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    connect(name_builder_, &QPushButton::clicked, this, &item_form::build_name);
    build_ = new QPushButton(QStringLiteral("Make"), classes);
    build_->setObjectName(QStringLiteral("build"));
    build_->setToolTip(QStringLiteral("ساختن کد کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    connect(build_, &QPushButton::clicked, this, &item_form::build_code);
    grid->addWidget(new QLabel(QStringLiteral("ساختن كد كالا"), classes), 0, 6);
    grid->addWidget(build_, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("ساختن نام كالا"), classes), 1, 6);
    grid->addWidget(name_builder_, 1, 7);
    // The barcode box's text seen as bars.
    barcode_ = new kit::barcode_view(classes);
    barcode_->setObjectName(QStringLiteral("mbarcode_view"));
    grid->addWidget(barcode_, 2, 6, 2, 2);
    connect(box(QStringLiteral("mbarcode")), &QLineEdit::textChanged, barcode_,
            [this](const QString& text) { barcode_->set_text(text.trimmed()); });

    // Places and substitutes side by side; attributes on their inner tab.
    // The warehouse is picked by its name from the company's warehouses,
    // which fills the hidden code; a substitute by its code or its name
    // from the company's items. Both lists are read as they open.
    using column = kit::line_grid::column;
    const auto warehouses = [this] { return shared_rows(lookup_list::stock, QStringLiteral("serial")); };
    const auto items = [this] { return shared_rows(lookup_list::part, QStringLiteral("number")); };
    const QStringList warehouse_captions{QStringLiteral("كد انبار"), QStringLiteral("نام انبار")};
    const QStringList item_captions{QStringLiteral("كد كالا"), QStringLiteral("نام كالا")};
    places_ = side_grid(entry_fields(), "SSDBGrid1",
                        {column{QStringLiteral("stock"), QStringLiteral("انبار"), 50, {}, false,
                                kit::line_grid::pick_list{warehouse_captions, 1, warehouses, {{0, 5}}}},
                         column{QStringLiteral("vorood"), QStringLiteral("ورودي"), 10},
                         column{QStringLiteral("room"), QStringLiteral("اتاق"), 10},
                         column{QStringLiteral("ghafas"), QStringLiteral("قفسه"), 10},
                         column{QStringLiteral("radif"), QStringLiteral("رديف"), 10},
                         column{QStringLiteral("stock_code"), QStringLiteral("stock_code"), 0, {}, true}});
    places_->setColumnHidden(5, true);
    substitutes_ = side_grid(entry_fields(), "SSDBGrid2",
                             {column{QStringLiteral("NUMBER"), item_captions[0], 20, {}, false,
                                     kit::line_grid::pick_list{item_captions, 0, items, {{1, 1}}}},
                              column{QStringLiteral("NAME"), item_captions[1], 40, {}, false,
                                     kit::line_grid::pick_list{item_captions, 1, items, {{0, 0}}}}});
    // The attributes come from their base list, read when the screen opens.
    QStringList attribute_names;
    try {
        attribute_names = lists_->use(rules_->conn(), masterdata::list_store::list_group, 69, state_.current_company)->names();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    attributes_ = side_grid(own_tab_page(5), "SSDBGrid_shakhes",
                            {column{QStringLiteral("shakhes"), QStringLiteral("شاخص كالا"), 20,
                                    [attribute_names] { return attribute_names; }},
                             column{QStringLiteral("desc"), QStringLiteral("تعريف"), 50}});
    own_tab_page(5)->layout()->addWidget(attributes_);
    auto* sides = new QHBoxLayout;
    auto* place_box = new QGroupBox(QStringLiteral("محلهاي استقرار كالا"), entry_fields());
    (new QVBoxLayout(place_box))->addWidget(places_);
    auto* similar_box = new QGroupBox(QStringLiteral("كالاهاي مشابه"), entry_fields());
    (new QVBoxLayout(similar_box))->addWidget(substitutes_);
    sides->addWidget(place_box, 3);
    sides->addWidget(similar_box, 2);

    // The entry tab: declared boxes, classification, inner tabs, grids.
    QLayout* old = entry_fields()->layout();
    auto* layout = old ? static_cast<QVBoxLayout*>(old) : new QVBoxLayout(entry_fields());
    layout->addWidget(classes);
    layout->addWidget(inner_);
    layout->addLayout(sides);

    for (const auto& [box, column] : number_boxes) {
        if (auto* line = fields()->box_as<QLineEdit>(QLatin1String(box))) {
            line->installEventFilter(this);
            attach_number_filter(line);
        }
    }
    for (const char* box : {"mnumber", "mnumber_latin", "miran_code", "mbarcode"})
        fields()->box(QLatin1String(box))->installEventFilter(this);
    for (const char* box : {"mquantity", "mf_quantity", "mmax_kharid", "mlast_kharid", "mmax_sale", "mlast_sale"})
        fields()->box_as<QLineEdit>(QLatin1String(box))->setReadOnly(true);
    quick_ = new QLineEdit(this);
    quick_->hide();
    quick_->installEventFilter(this);
}

void item_form::build_search()
{
    search_page_ = new QWidget(this);
    auto* outer = new QVBoxLayout(search_page_);
    auto* grid = new QGridLayout;
    int n = 0;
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
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, pair, [a, b] { b->setText(a->text()); });
        row->addWidget(a);
        row->addWidget(copy);
        row->addWidget(b);
        add(caption == nullptr ? "" : (std::string(from) + "_range").c_str(), caption, pair);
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
    search_box(QStringLiteral("mdate1"))->setInputMask(QStringLiteral("####/##/##"));
    search_box(QStringLiteral("mdate2"))->setInputMask(QStringLiteral("####/##/##"));
    search_index_ = add_tab(search_page_, QStringLiteral(" جستجو "));
}

void item_form::build_result()
{
    auto* page = new QWidget(this);
    result_page_ = page;
    auto* layout = new QVBoxLayout(page);
    result_ = new kit::data_grid(QStringLiteral("SSDBGrid3"), page);
    result_->setSelectionBehavior(QAbstractItemView::SelectRows);
    result_->setSelectionMode(QAbstractItemView::SingleSelection);
    result_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList captions{QStringLiteral("ميزان سفارش"), QStringLiteral("نقطه سفارش"), QStringLiteral("حداكثر موجودي"),
                               QStringLiteral("حداقل موجودي"), QStringLiteral("قيمت فروش"), QStringLiteral("قيمت استاندارد"),
                               QStringLiteral("مشخصات فني"), QStringLiteral("نام لاتين"), QStringLiteral("باركد"),
                               QStringLiteral("كشور سازنده"), QStringLiteral("گروه كالا"), QStringLiteral("طبقه كالا"),
                               QStringLiteral("واحد كالا"), QStringLiteral("نام كالا"), QStringLiteral("كد كالا"),
                               QStringLiteral("شناسه کالا")};
    result_model_ = new QStandardItemModel(0, int(captions.size()), result_);
    result_model_->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < captions.size(); ++c) {
        result_model_->setHeaderData(c, Qt::Horizontal, result_columns().at(c), Qt::UserRole);
        result_model_->setHeaderData(c, Qt::Horizontal, result_columns().at(c), column_name_role);
    }
    result_->set_source(result_model_);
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
    comment_ = new QLineEdit(page);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->hide();
    result_index_ = add_tab(page, QStringLiteral("ليست اطلاعات  "));
}

QLineEdit* item_form::box(const QString& name) const { return fields()->box_as<QLineEdit>(name); }

QComboBox* item_form::pick(const QString& name) const
{
    for (const auto& [combo, list] : picks_)
        if (combo->objectName() == name)
            return combo;
    return nullptr;
}

QCheckBox* item_form::print_box(const QString& name) const
{
    return result_page_ ? result_page_->findChild<QCheckBox*>(name) : nullptr;
}

QLineEdit* item_form::search_box(const QString& name) const { return search_page_->findChild<QLineEdit*>(name); }

record::record_rules& item_form::rules() { return *rules_; }

record::record_rights item_form::rights_now()
{
    if (access().first_run)
        return {};
    const right_flags& flags = current_rights().flags();
    return {flags.right_stock_updateable, flags.right_stock_deleteable};
}

void item_form::refill(kit::table_combo* combo, int list_code)
{
    try {
        const masterdata::list_definition* def = masterdata::find_list(masterdata::list_store::list_group, list_code);
        const auto list = def ? lists_->use(rules_->conn(), *def, state_.current_company)
                              : lists_->use(rules_->conn(), masterdata::list_store::list_group, list_code, state_.current_company);
        if (list->entries.empty())
            return;   // an empty list keeps what it showed
        std::vector<QStringList> rows;
        rows.reserve(list->entries.size());
        for (const masterdata::list_entry& e : list->entries)
            rows.push_back({e.name, e.code});
        combo->set_rows(rows);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool item_form::picked(kit::table_combo* combo)
{
    const QString text = trim_blanks(combo->currentText());
    QLineEdit* companion = companions_.value(combo);
    if (text.isEmpty()) {
        if (companion)
            companion->clear();
        return true;
    }
    if (companion && text == companion->text().trimmed())
        return true;
    msg_box(state_.invalid_value_message);
    return false;
}

void item_form::after_show(const field_row& row)
{
    for (const auto& [box, column] : number_boxes)
        if (QLineEdit* line = box ? fields()->box_as<QLineEdit>(QLatin1String(box)) : nullptr)
            line->setText(shown_text(QLatin1String(column), row.value(QLatin1String(column))));
    for (const pick_decl& p : pick_decls)
        if (QComboBox* combo = pick(QLatin1String(p.box))) {
            const QString text = row.value(QLatin1String(p.column)).toString().trimmed();
            combo->setEditText(text);
            companions_.value(static_cast<kit::table_combo*>(combo))->setText(text);
        }
    std::vector<QStringList> places, substitutes, attributes;
    if (const std::optional<item_record>& r = rules_->loaded) {
        const auto shown = [](const QString& t) { return t.trimmed() == QLatin1String("0") ? QString() : t; };
        for (const item_place& p : r->places)
            places.push_back({p.stock_name.trimmed(), shown(p.vorood), shown(p.room), shown(p.ghafas), shown(p.radif), p.stock});
        for (const item_substitute& s : r->substitutes)
            substitutes.push_back({s.code, s.name.trimmed()});
        for (const item_attribute& a : r->attributes)
            attributes.push_back({a.shakhes, a.description});
    }
    places_->set_lines(places);
    substitutes_->set_lines(substitutes);
    attributes_->set_lines(attributes);
    if (pictures_ && outer_->currentIndex() == picture_index_)
        pictures_->set_owner(&rules_->conn(), store::attachment_owner{state_.current_company, 40, 0, row.value(QStringLiteral("number")).toString()});
}

void item_form::clear_fields()
{
    record_screen::clear_fields();
    for (const auto& [combo, list] : picks_) {
        // The sub-groups and sub-units keep what they hold.
        const QString name = combo->objectName();
        if (name == QLatin1String("mband1") || name == QLatin1String("mband2") || name == QLatin1String("munit1")
            || name == QLatin1String("munit2"))
            continue;
        combo->setEditText(QString());
        companions_.value(combo)->clear();
    }
    if (auto* date = fields()->box(QStringLiteral("mdate")))
        kit::declared_fields::set_value(*fields()->decl(QStringLiteral("mdate")), date, empty_date_text);
}

void item_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    for (const auto& [combo, list] : picks_)
        combo->setEnabled(on);
    if (build_) {
        build_->setEnabled(on);
        name_builder_->setEnabled(on);
    }
    for (const char* box : {"mquantity", "mf_quantity", "mmax_kharid", "mlast_kharid", "mmax_sale", "mlast_sale"})
        if (QWidget* w = fields()->box(QLatin1String(box)))
            w->setEnabled(true);
}

void item_form::prepare_new()
{
    // A new item starts from the shown one's code, name, classification,
    // units and factors; the rest is cleared, the six usages and "active"
    // ticked.
    QStringList kept_boxes{QStringLiteral("mnumber"), QStringLiteral("mname"), QStringLiteral("mzarib1"), QStringLiteral("mzarib2")};
    QHash<QString, QString> kept;
    for (const QString& b : kept_boxes)
        kept.insert(b, box(b)->text());
    QHash<QString, std::pair<QString, QString>> picks_kept;
    for (const auto& [combo, list] : picks_)
        if (combo->objectName() != QLatin1String("mcountry"))
            picks_kept.insert(combo->objectName(), {combo->currentText(), companions_.value(combo)->text()});
    record_screen::prepare_new();
    for (const QString& b : kept_boxes)
        box(b)->setText(kept.value(b));
    for (const auto& [combo, list] : picks_)
        if (picks_kept.contains(combo->objectName())) {
            combo->setEditText(picks_kept.value(combo->objectName()).first);
            companions_.value(combo)->setText(picks_kept.value(combo->objectName()).second);
        }
    for (const char* b : {"mactive", "mactive_PRODUCT", "mACTIVE_STOCK", "mACTIVE_AMVAL", "mACTIVE_KHARID", "mACTIVE_SALE",
                          "mACTIVE_MAVAD"})
        fields()->box_as<QCheckBox>(QLatin1String(b))->setChecked(true);
    box(QStringLiteral("marzesh_number"))->setText(QStringLiteral("0"));
    rules_->loaded.reset();
    for (kit::line_grid* g : {places_, substitutes_, attributes_})
        g->clear_lines();
    box(QStringLiteral("mnumber"))->setFocus();
}

bool item_form::before_save(field_row& row, bool adding)
{
    for (const auto& [combo, list] : picks_)
        if (!picked(combo)) {
            combo->setFocus();
            return false;
        }
    for (const pick_decl& p : pick_decls)
        row.insert(QLatin1String(p.column), pick(QLatin1String(p.box))->currentText().trimmed());
    for (const auto& [b, column] : number_boxes) {
        const QString c = QLatin1String(column);
        if (!fields()->decl(QLatin1String(b))->owned)
            continue;
        row.insert(c, stored_value(c, row.value(c).toString()));
    }
    rules_->used_confirmed = false;
    item_register reg(rules_->conn(), state_.current_company);
    const std::optional<item_record> loaded = adding ? std::nullopt : rules_->loaded;
    item_record typed = rules_->to_record(row);
    if (std::optional<item_result> refused = reg.check(typed, loaded ? &*loaded : nullptr)) {
        msg_box(refused->message, this);
        if (QWidget* w = fields()->box(refused->focus))
            w->setFocus();
        else if (QComboBox* c = pick(refused->focus))
            c->setFocus();
        return false;
    }
    if (adding || !loaded)
        return true;
    const std::optional<QString> use = reg.use_of(loaded->code());
    if (!use)
        return true;
    if (!use->isEmpty())
        msg_box(*use, this);
    if (!record::ask_question(texts::used_question))
        return false;
    // A used item keeps its code and its name.
    rules_->used_confirmed = true;
    row.insert(QStringLiteral("number"), loaded->code());
    row.insert(QStringLiteral("name"), loaded->name());
    box(QStringLiteral("mnumber"))->setText(loaded->code());
    box(QStringLiteral("mname"))->setText(loaded->name());
    return true;
}

void item_form::state_changed()
{
    const bool adding = edit_machine().adding();
    if (pictures_)
        pictures_->setEnabled(!adding);
}

void item_form::build_code()
{
    classification c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = companions_.value(picks_[size_t(i)].first)->text();
    try {
        const std::optional<QString> code = items::build_code(rules_->conn(), state_.current_company, settings_, c);
        if (!code) {
            show_notice(texts::code_not_built);
            return;
        }
        box(QStringLiteral("mnumber"))->setText(*code);
        box(QStringLiteral("mnumber"))->setFocus();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void item_form::build_name()
{
    classification c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = picks_[size_t(i)].first->currentText();
    box(QStringLiteral("mname"))->setText(items::build_name(c, pick(QStringLiteral("mcountry"))->currentText()));
    box(QStringLiteral("mname"))->setFocus();
}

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
    for (const char* date : {"mdate1", "mdate2"}) {
        const QString text = search_box(QLatin1String(date))->text();
        if (text.trimmed() != QLatin1String("//") && !date_text_problem(text).isEmpty()) {
            msg_box(date_text_problem(text), this);
            search_box(QLatin1String(date))->setFocus();
            return;
        }
    }
    try {
        const routines::record_set rows = search_items(rules_->conn(), state_.current_company, filter());
        result_model_->removeRows(0, result_model_->rowCount());
        std::vector<QVariant> keys;
        const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
        for (const QVariantList& r : rows.rows()) {
            QList<QStandardItem*> cells;
            for (int c = 0; c < int(r.size()); ++c) {
                const QString column = result_columns().at(c);
                auto* it = new QStandardItem(numeric_result(column) ? shown_text(column, r[c]) : r[c].toString().trimmed());
                cells << it;
            }
            result_model_->appendRow(cells);
            keys.push_back(r[code_column].toString());
        }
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
    if (msg_yesno(texts::set_question, this) != 1)
        return;
    QStringList codes;
    const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
    for (int r = 0; r < result_->row_count(); ++r)
        codes << result_->model()->index(r, code_column).data().toString();
    try {
        make_item_set(rules_->conn(), state_.current_company, codes);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(texts::saved);
}

void item_form::quick_find(const QString& column, const QString& text)
{
    const QString typed = text.trimmed();
    static const QHash<QString, QString> boxes{{QStringLiteral("number"), QStringLiteral("mnumber")},
                                               {QStringLiteral("number_latin"), QStringLiteral("mnumber_latin")},
                                               {QStringLiteral("iran_code"), QStringLiteral("miran_code")},
                                               {QStringLiteral("barcode"), QStringLiteral("mbarcode")}};
    if (typed.isEmpty() || !boxes.contains(column) || typed == box(boxes.value(column))->text())
        return;
    try {
        const std::optional<QString> code = item_register(rules_->conn(), state_.current_company).find_by(column, typed);
        if (!code) {
            show_notice(column == QLatin1String("number")    ? texts::no_item_code
                        : column == QLatin1String("barcode") ? texts::no_barcode
                                                             : texts::no_number);
            return;
        }
        show_key(*code);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

std::vector<QStringList> item_form::shared_rows(lookup_list list, const QString& code_column)
{
    try {
        return kit::shared_columns(rules_->conn(), state_, list, {code_column, QStringLiteral("name")});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return {};
}

void item_form::on_tab(int index)
{
    if (edit_machine().adding())
        return;
    const int code_column = int(result_columns().indexOf(QStringLiteral("number")));
    if (index == entry_tab() && result_->row_count() > 0) {
        const QModelIndex current = result_->currentIndex();
        const QString code = result_->model()->index(current.isValid() ? current.row() : 0, code_column).data().toString();
        if (!code.isEmpty() && code != box(QStringLiteral("mnumber"))->text())
            show_key(code);
    } else if (index == result_index_ && result_->row_count() > 0) {
        const QString loaded = edit_machine().loaded_key().toString();
        for (int r = 0; r < result_->row_count(); ++r)
            if (result_->model()->index(r, code_column).data().toString() == loaded) {
                result_->selectionModel()->setCurrentIndex(result_->model()->index(r, 0),
                                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
    } else if (index == picture_index_) {
        const QString code = box(QStringLiteral("mnumber"))->text().trimmed();
        const auto& owner = pictures_->owner();
        if (!owner || owner->code != code)
            pictures_->set_owner(code.isEmpty() ? nullptr : &rules_->conn(),
                                 code.isEmpty() ? std::nullopt
                                                : std::optional<store::attachment_owner>(
                                                      store::attachment_owner{state_.current_company, 40, 0, code}));
    }
}

bool item_form::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(watched);
    const QString name = watched->objectName();
    if (event->type() == QEvent::FocusIn && line && line->isEnabled() && !line->isReadOnly()) {
        const QString column = column_of_box(name);
        if (!column.isEmpty())
            line->setText(entry_text(column, line->text()));
    } else if (event->type() == QEvent::FocusOut && line && watched != quick_) {
        const QString column = column_of_box(name);
        if (!column.isEmpty() && !line->isReadOnly())
            line->setText(line->text().trimmed().isEmpty() ? QString() : shown_text(column, stored_value(column, line->text())));
    } else if (event->type() == QEvent::FocusOut) {
        if (auto* combo = qobject_cast<kit::table_combo*>(watched); combo && companions_.contains(combo)) {
            if (!picked(combo))
                combo->setFocus();
        } else if (watched == quick_) {
            quick_->hide();
            quick_find(quick_column_, quick_->text());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && line && !edit_machine().adding()) {
        static const QHash<QString, std::pair<QString, QString>> finds{
            {QStringLiteral("mnumber"), {QStringLiteral("number"), QStringLiteral("mfind_sanad")}},
            {QStringLiteral("mnumber_latin"), {QStringLiteral("number_latin"), QStringLiteral("mfind_number")}},
            {QStringLiteral("miran_code"), {QStringLiteral("iran_code"), QStringLiteral("mfind_iran_code")}},
            {QStringLiteral("mbarcode"), {QStringLiteral("barcode"), QStringLiteral("mfind_barcode")}}};
        if (finds.contains(name)) {
            quick_column_ = finds.value(name).first;
            quick_->setObjectName(finds.value(name).second);
            quick_->setParent(line->parentWidget());
            quick_->setGeometry(line->geometry());
            quick_->setText(line->text());
            quick_->show();
            quick_->raise();
            quick_->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == quick_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            result_->setFocus();
            return true;
        }
    }
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::items
