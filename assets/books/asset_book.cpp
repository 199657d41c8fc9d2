#include "assets/books/asset_book.h"
#include "assets/books/asset_book_layouts.h"
#include "assets/books/card_filters.h"
#include "assets/books/card_source.h"
#include "assets/books/label_sheet.h"

#include <QHash>

#include "assets/asset_card.h"
#include "assets/asset_card_lists.h"
#include "database/asset_types.h"
#include "database/store/declared_query.h"
#include "kit/opener.h"

namespace kavon::assets {

namespace {

QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

// The grid's columns, from the right edge: name, caption.
const std::vector<std::pair<const char*, const char*>>& grid_columns()
{
    static const std::vector<std::pair<const char*, const char*>> columns{
        {"car_rang", "رنگ خودرو"},      {"car_country", "كشور سازنده"},  {"car_shasi", "شماره شاسي"},
        {"car_motor", "شماره موتور"},   {"car_number", "شماره خودرو"},   {"sale_sanad", "سند فروش"},
        {"sale_date", "تاريخ فروش"},    {"sale_money", "هزينه فروش"},    {"sale_price", "قيمت فروش"},
        {"asghat_sanad", "سند اسقاط"},  {"asghat_money", "هزينه اسقاط"}, {"asghat_date", "تاريخ اسقاط"},
        {"room", "اتاق"},               {"building", "ساختمان"},         {"shoab", "شعبه"},
        {"adareh", "اداره"},            {"moavan", "معاونت"},            {"daftar", "ارزش دفتري"},
        {"mofid", "عمر مفيد"},          {"zarib", "ضريب"},               {"ravash", "روش محاسبه"},
        {"situation", "وضعيت"},         {"asghat_price", "ارزش اسقاط"},  {"mafgod_date", "تاريخ افقاد"},
        {"amani_person", "شخص گيرنده"}, {"amani_date", "تاريخ اماني"},   {"account_date", "تاريخ سند"},
        {"account_sanad", "سند حسابداري"}, {"rasead_date", "تاريخ انبار"}, {"rasead_sanad", "سند انبار"},
        {"kharid_date", "تاريخ خريد"},  {"kharid_sanad", "سند خريد"},    {"kharid_price", "قيمت خريد"},
        {"tamam", "قيمت تمام شده"},     {"model", "مدل"},                {"serial", "سريال"},
        {"unit", "واحد"},               {"label_name", "نام دارايي"},    {"part", "كد كالا"},
        {"label", "پلاك دارايي"},       {"pelak", "پلاک قديم"},          {"band", "گروه"},
        {"tabag", "طبقه"},              {"center", "مرکز"},              {"date", "بهره برداري"},
        {"asset", "استهلاک انباشته"},   {"moein", "معين اموال"},         {"asghat", "asghat"},
        {"sale", "sale"},               {"amani", "amani"},              {"mafgod", "mafgod"},
        {"center_name", "مرکز"},        {"projeh_name", "پروژه"},        {"stock_name", "انبار"},
        {"moein_asset", "معين هزينه"},  {"taf_asset", "تفصيلي هزينه"}};
    return columns;
}

// The company's finalised cards with the names of their places and their
// state text, the names looked up for a page's codes at once.
class asset_book_rows : public card_source {
public:
    using card_source::card_source;

protected:
    bool is_computed(const QString& field) const override
    {
        return field == QLatin1String("center_name") || field == QLatin1String("projeh_name")
            || field == QLatin1String("stock_name") || field == QLatin1String("situation");
    }
    QStringList needed() const override
    {
        return {n("center"), n("projeh"), n("stock"), n("asghat"), n("sale"), n("amani"), n("mafgod")};
    }
    void read_page(const std::vector<QVariantList>& rows, const QStringList& columns) const override
    {
        const auto codes = [&](const char* column) { return distinct_column(rows, int(columns.indexOf(n(column)))); };
        centres_ = names_of(who().db(), who().company, n("center"), n("center_code"), n("center_name"), codes("center"));
        projects_ = names_of(who().db(), who().company, n("projeh"), n("projeh_code"), n("projeh_name"), codes("projeh"));
        stocks_ = names_of(who().db(), who().company, n("stock_stock"), n("serial"), n("name"), codes("stock"));
    }
    QVariant computed(const QString& field, const QVariantList& row, const QStringList& columns) const override
    {
        const auto value = [&](const char* column) { return row.value(int(columns.indexOf(n(column)))); };
        if (field == QLatin1String("center_name"))
            return centres_.value(value("center").toString().trimmed());
        if (field == QLatin1String("projeh_name"))
            return projects_.value(value("projeh").toString().trimmed());
        if (field == QLatin1String("stock_name"))
            return stocks_.value(value("stock").toString().trimmed());
        return asset_state_text(value("asghat").toInt() == 1, value("sale").toInt() == 1, value("amani").toInt() == 1,
                                value("mafgod").toInt() == 1);
    }

private:
    mutable QHash<QString, QString> centres_, projects_, stocks_;
};

std::vector<kit::filter_decl> book_filters()
{
    using kit::filter_decl;
    using card_lists::listed;
    using card_lists::tick;
    std::vector<filter_decl> f;
    f.push_back(card_filters::label_range("mlabel1", "mlabel2", "SSCommand1", "پلاك دارايي"));
    f.push_back(kit::equal_filter(n("mpelak"), t("پلاك قبلي"), n("pelak")));
    f.push_back(kit::equal_filter(n("mbarcode"), t("باركد"), n("barcode")));
    f.push_back(listed("mband", "گروه كالا", "band", 16));
    f.push_back(listed("mtabag", "طبقه كالا", "tabag", 15));
    f.push_back(listed("munit", "واحد كالا", "unit", 19));
    f.push_back(kit::range_filter(n("mkharid1"), n("mkharid2"), n("SSCommand2"), t("قيمت خريد"), n("kharid_price"))
                    .zero_is_open());
    f.push_back(kit::date_range_filter(n("mdate1"), n("mdate2"), n("SSCommand3"), t("بهره برداري"), n("date")));
    f.push_back(kit::equal_filter(n("mserial"), t(" سريال"), n("serial")));
    f.push_back(kit::equal_filter(n("mmodel"), t("مدل"), n("model")));
    f.push_back(kit::date_range_filter(n("msale_date1"), n("msale_date2"), n("SSCommand4"), t("از تاريخ فروش"), n("sale_date")));
    f.push_back(kit::date_range_filter(n("masghat_date1"), n("masghat_date2"), n("SSCommand5"), t("از تاريخ اسقاط"),
                                       n("asghat_date")));
    for (filter_decl& p : card_filters::placements())
        f.push_back(std::move(p));
    f.push_back(card_lists::number_filter("mmofid", "عمر مفيد", "mofid").digits());
    f.push_back(card_lists::number_filter("mzarib", "ضريب", "zarib").digits());
    f.push_back(card_filters::method("mravash", ""));
    for (filter_decl& s : card_filters::sold_scrapped_vehicle())
        f.push_back(std::move(s));
    f.push_back(card_filters::notes("mattach"));
    f.push_back(card_filters::item_code("mpart"));
    f.push_back(kit::contains_filter(n("mpart_name"), t("نام دارايي"), n("label_name")));
    f.push_back(card_lists::account_coded("moein_list", "معين اموال", "moein"));
    filter_decl used_up = tick("masset_end", "مستهلك شده", "daftar");
    used_up.what = filter_decl::kind::columns;
    used_up.other_column = n("asghat_price");
    used_up.comparison = store::declared_query::comparison::less_equal;
    f.push_back(used_up);
    f.push_back(tick("mamani", "اماني داده شده", "amani"));
    f.push_back(tick("mkharid", "خريد شده", "kharid"));
    f.push_back(tick("mmafgod", "مفقود شده", "mafgod"));
    f.push_back(card_lists::shared_coded("stock_list1", "انبار", "stock", lookup_list::stock));
    f.push_back(listed("mperson", "نام شخص", "person", 76).kept());
    f.push_back(kit::date_range_filter(n("mkharid_date1"), n("mkharid_date2"), n("SSCommand6"), t("از تاريخ خريد"),
                                       n("kharid_date"))
                    .kept());
    f.push_back(card_filters::placed("mstock", "مستقر در انبار", "stock"));
    f.push_back(card_filters::placed("mcenter", "مستقر در مراکز", "center"));
    f.push_back(card_filters::placed("mprojeh", "مستقر در پروژه", "projeh"));
    f.push_back(card_filters::none_of("without_sale", "بدون خريد شده و فروش رفته و اسقاط شده", {"sale", "kharid", "asghat"}));
    f.push_back(card_filters::at_hand());
    return f;
}

QStringList names(const std::vector<const char*>& list)
{
    QStringList out;
    for (const char* c : list)
        out << n(c);
    return out;
}

// The option boxes: caption, columns shown with their widths, columns an
// untick hides (empty: the shown ones). Held by value: a list member's
// array would end with the braces that built it, before the table is read.
struct option_text {
    const char* box;
    const char* caption;
    std::vector<std::pair<const char*, int>> shown;
    std::vector<const char*> hidden;
};

const std::vector<option_text>& option_texts()
{
    static const std::vector<option_text> options{
        {"code1", "اطلاعات پايه", {{"unit", 1200}, {"serial", 1200}, {"model", 1200}, {"kharid_price", 1200}, {"tamam", 1200}},
         {"serial", "model", "kharid_price", "tamam"}},
        {"code2", "اطلاعات استهلاك",
         {{"unit", 1200}, {"kharid_price", 1200}, {"tamam", 1200}, {"daftar", 1200}, {"ravash", 800}, {"mofid", 800}, {"zarib", 800}},
         {}},
        {"code3", "اطلاعات استقرار",
         {{"moavan", 1200}, {"adareh", 1200}, {"shoab", 1200}, {"building", 1200}, {"room", 1200}, {"center_name", 1200},
          {"projeh_name", 1200}, {"stock_name", 1200}},
         {}},
        {"code4", "اطلاعات وضعيت", {{"situation", 4000}, {"unit", 0}}, {}},
        {"code5", "اطلاعات اسقاط",
         {{"unit", 1200}, {"asghat_date", 1000}, {"asghat_money", 1200}, {"asghat_sanad", 1200}, {"asghat_price", 1200}},
         {"asghat_date", "asghat_money", "asghat_sanad", "asghat_price"}},
        {"code6", "اطلاعات فروش",
         {{"unit", 1200}, {"sale_price", 1200}, {"sale_money", 1200}, {"sale_date", 1200}, {"sale_sanad", 1200}},
         {"sale_price", "sale_money", "sale_date", "sale_sanad"}},
        {"code7", "اطلاعات خودرو",
         {{"car_number", 1200}, {"car_motor", 1200}, {"car_shasi", 1200}, {"car_country", 1200}, {"car_rang", 1200}},
         {}},
        {"code8", "فقط پلاك", {}, {}},
        {"code9", "مفقود شده", {{"mafgod_date", 1200}}, {}},
        {"code10", "اماني داده شده", {{"amani_date", 1200}, {"amani_person", 1200}}, {}},
        {"code11", "خريد شده",
         {{"kharid_sanad", 1200}, {"kharid_date", 1200}, {"account_sanad", 1200}, {"account_date", 1200},
          {"rasead_sanad", 1200}, {"rasead_date", 1200}},
         {}},
        {"vijeh", "گزارش ويژه",
         {{"pelak", 1200}, {"band", 1200}, {"tabag", 1200}, {"center", 1200}, {"kharid_date", 1200}, {"date", 1200},
          {"tamam", 1200}, {"daftar", 1200}, {"asset", 1200}, {"account_sanad", 1200}, {"account_date", 1200},
          {"moein", 1200}, {"moein_asset", 1200}, {"taf_asset", 1200}, {"situation", 2000}},
         {}},
        {"amval_gardani", "تگ اموال گرداني",
         {{"moavan", 0}, {"adareh", 0}, {"shoab", 0}, {"building", 0}, {"room", 0}},
         {}}};
    return options;
}

std::vector<kit::book_group> book_groups()
{
    const QStringList every = asset_book_options();
    QStringList codes = every;
    codes.removeAll(n("amval_gardani"));
    std::vector<kit::book_group> groups;
    for (const option_text& o : option_texts()) {
        kit::book_group g;
        g.box = n(o.box);
        g.caption = t(o.caption);
        for (const auto& [column, width] : o.shown) {
            g.columns << n(column);
            if (width > 0)
                g.when_shown.push_back({n(column), width});
        }
        if (o.hidden.size() > 0)
            g.hides = names(o.hidden);
        // Only "گزارش ويژه" unticks the stocktake tag; the tag unticks every
        // other box.
        const bool clears_all = g.box == QLatin1String("vijeh") || g.box == QLatin1String("amval_gardani");
        g.clears = clears_all ? every : codes;
        g.focus_grid = g.box == QLatin1String("code7") || g.box == QLatin1String("vijeh");
        if (g.box == QLatin1String("code8"))
            g.toggled = build_label_sheet;
        groups.push_back(std::move(g));
    }
    return groups;
}

kit::book_decl make_book()
{
    kit::book_decl d;
    d.form_name = n("amval_book");
    d.caption = t("فرم دفتر اموال & اموال");
    d.filters = book_filters();
    const QHash<QString, int> built_in{{n("kharid_price"), 2117}, {n("tamam"), 2117}, {n("model"), 2117},
                                       {n("serial"), 2117},       {n("unit"), 2117},  {n("part"), 2117},
                                       {n("label_name"), 3200},   {n("label"), 1931}};
    const QStringList amounts = names({"sale_money", "sale_price", "asghat_money", "daftar", "asghat_price",
                                       "kharid_price", "tamam", "asset"});
    for (const auto& [name, caption] : grid_columns()) {
        const QString column = n(name);
        kit::book_column c = kit::book_column_of(column, t(caption), built_in.value(column, 1200),
                                                 !built_in.contains(column));
        if (amounts.contains(column))
            c.format = QStringLiteral("###,###");
        d.columns.push_back(std::move(c));
    }
    d.groups = book_groups();
    // The label sheet, four labels a row, made from the list.
    kit::book_lines sheet;
    for (int slot = 1; slot <= 4; ++slot)
        sheet.columns.push_back(kit::book_column_of(QStringLiteral("label%1").arg(slot), QStringLiteral("label%1").arg(slot), 1500));
    sheet.follows_rows = false;
    d.more_lines = {sheet};
    d.opening_group = 1;
    d.cleared_groups = names({"code1", "code2", "code3", "code4", "code5", "code6", "code7"});
    d.calculate_reloads_layout = true;
    d.comment_box = true;
    d.open = {n("m_sanad"), t("كارت دارايي"), n("AMVAL_CART"), n("label"), n("MENU_AMVAL_CART")};
    d.source = [](const store::login& who) { return asset_book_source(who); };
    d.fixed = {{kit::search_condition::kind::equal, n("final"), QStringLiteral("1"), {}}};
    return d;
}

} // namespace

std::unique_ptr<kit::book_source> asset_book_source(const store::login& who)
{
    return std::make_unique<asset_book_rows>(who);
}

const QStringList& asset_book_options()
{
    static const QStringList options = names({"code1", "code2", "code3", "code4", "code5", "code6", "code7", "code8",
                                              "code9", "code10", "code11", "vijeh", "amval_gardani"});
    return options;
}

const kit::book_decl& asset_book()
{
    static const kit::book_decl d = make_book();
    return d;
}

void register_asset_book()
{
    kit::register_book(asset_book());
    register_asset_book_layouts();
    register_label_sheets();
}

} // namespace kavon::assets
