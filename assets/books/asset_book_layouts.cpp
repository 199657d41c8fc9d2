#include "assets/books/asset_book_layouts.h"

#include <QLineEdit>
#include <map>

#include "kit/book/book_screen.h"
#include "kit/book/listed_source.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_title.h"

namespace kavon::assets {

namespace {

QString t(const char* text) { return QString::fromUtf8(text); }

const QString amount = QStringLiteral("###,###");

register_column text_column(const char* caption, const char* field, int width)
{
    return {t(caption), QString::fromLatin1(field), width};
}

register_column amount_column(const char* caption, const char* field, int width, bool total)
{
    register_column c = text_column(caption, field, width);
    c.format = amount;
    c.total = total;
    return c;
}

// The columns every book layout begins with after the row number.
std::vector<register_column> leading(int part_width, int name_width)
{
    return {text_column("پلاك دارايي", "label", 1094), text_column("كد كالا", "part", part_width),
            text_column("نام دارايي", "label_name", name_width)};
}

std::vector<register_column> with(std::vector<register_column> first, std::initializer_list<register_column> more)
{
    first.insert(first.end(), more);
    return first;
}

struct layout_text {
    std::vector<register_column> columns;
    bool comment = true;   // the comment line TEXT1 above the captions
};

const std::map<QString, layout_text>& layouts()
{
    static const std::map<QString, layout_text> all{
        {QStringLiteral("amval_book1_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1500), text_column("سريال", "serial", 1500),
                text_column("مدل", "model", 1500), text_column("پلاك قبلي", "PELAK", 1500),
                amount_column("قيمت تمام شده", "TAMAM", 1500, true),
                amount_column("قيمت خريد", "KHARID_price", 1500, true)})}},
        {QStringLiteral("amval_book2_rep"),
         {with(leading(1349, 2840),
               {text_column("واحد كالا", "unit", 1500), amount_column("قيمت تمام شده", "TAMAM", 1500, true),
                amount_column("قيمت خريد", "KHARID_price", 1500, true), text_column("روش", "ravash", 1500),
                text_column("ضريب", "zarib", 800), text_column("عمر مفيد", "mofid", 1000),
                amount_column("ارزش دفتري", "daftar", 1500, false)})}},
        {QStringLiteral("amval_book3_rep"),
         {with(leading(1359, 2702),
               {text_column("مرکز", "center_name", 1490), text_column("پروژه", "projeh_name", 1500),
                text_column("انبار", "stock_name", 1230), text_column("معاونت", "MOAVAN", 1270),
                text_column("اداره", "ADAREH", 1230), text_column("شعبه", "SHOAB", 1230),
                text_column("ساختمان", "BUILDING", 1220), text_column("اتاق", "ROOM", 1230)})}},
        {QStringLiteral("amval_book4_rep"),
         {with(leading(1349, 3380), {text_column("واحد كالا", "unit", 1500), text_column("وضعيت", "situation", 2705)})}},
        {QStringLiteral("amval_book5_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1460), text_column("تاريخ اسقاط", "asghat_date", 1000),
                amount_column("هزينه اسقاط", "asghat_money", 1500, true), text_column("سند اسقاط", "asghat_sanad", 1500)})}},
        {QStringLiteral("amval_book6_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1500), amount_column("قيمت فروش", "sale_price", 1500, true),
                amount_column("هزينه فروش", "sale_money", 1455, true), text_column("تاريخ فروش", "sale_date", 1000),
                text_column("سند فروش", "sale_sanad", 1500)})}},
        {QStringLiteral("amval_book7_rep"),
         {with(leading(1359, 2702),
               {text_column("شماره خودرو ", "car_number", 1800), text_column("شماره موتور", "car_motor", 1910),
                text_column("شماره شاسي", "car_shasi", 1400), text_column("كشور سازنده", "car_country", 1400),
                text_column("رنگ خودرو", "car_rang", 1400)})}},
        {QStringLiteral("amval_book9_rep"),
         {with(leading(1349, 3380), {text_column("واحد كالا", "unit", 1500), text_column("تاريخ افقاد", "mafgod_date", 1154)})}},
        {QStringLiteral("amval_book10_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1500), text_column("تاريخ اماني", "amani_date", 1154),
                text_column("شخص گيرنده", "amani_person", 2705)})}},
        {QStringLiteral("amval_book11_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1500), text_column("تاريخ خريد", "kharid_date", 1500),
                text_column("فاكتور خريد", "kharid_sanad", 1500), text_column("تاريخ سند حسابداري", "account_date", 1500),
                text_column("شماره سند حسابداري", "account_sanad", 1500), text_column("تاريخ رسيد انبار", "rasead_date", 1500),
                text_column("شماره رسيد انبار", "rasead_sanad", 1470)})}},
        {QStringLiteral("amval_book12_rep"),
         {with(leading(1349, 3380),
               {text_column("واحد كالا", "unit", 1500), text_column("پلاک قديمي", "pelak", 1500),
                text_column("گروه", "band", 1500), text_column("طبقه", "tabag", 1500), text_column("مرکز", "center", 1180),
                text_column("وضعيت دارايي", "situation", 2180), text_column("تاريخ خريد", "kharid_date", 1470),
                text_column("تاريخ بهره برداري", "date", 1500), amount_column("قيمت تمام شده", "tamam", 1500, false),
                amount_column("ارزش دارايي", "daftar", 1500, false), amount_column("استهلاک انباشته", "asset", 1500, false),
                text_column("شماره سند", "account_sanad", 1500), text_column("تاريخ سند", "account_date", 1470),
                text_column("معين اموال", "moein", 1490)}),
          false}},
        {QStringLiteral("amval_book13_rep"),
         {{text_column("پلاك دارايي", "label", 1094), text_column("نام دارايي", "label_name", 2712),
           text_column("سريال", "serial", 1220), text_column("مدل", "model", 1230),
           text_column("تحويل گيرنده", "person", 1230), text_column("معاونت", "moavan", 1280),
           text_column("اداره", "adareh", 1230), text_column("شعبه", "shoab", 1230),
           text_column("ساختمان", "building", 1220), text_column("اتاق", "room", 1230),
           text_column("تاييد", "", 1472)},
          false}},
    };
    return all;
}

const QString stocktake_layout = QStringLiteral("amval_book13_rep");
// The width a landscape A4 page holds within its margins, in twips.
constexpr int widest_print = 16838 - 2 * 150;
const QString title_key = QStringLiteral("amval_BOOK");

register_outline outline_of(const QString& name)
{
    const layout_text& l = layouts().at(name);
    register_outline o;
    o.title = name == stocktake_layout ? t("فرم اموال گرداني") : t("فرم دفتر اموال");
    o.columns = l.columns;
    // A layout wider than a landscape page gives up width from its widest
    // columns, so that every column stays on the paper.
    std::vector<int> widths;
    for (const register_column& c : o.columns)
        widths.push_back(c.width);
    widths = fit_column_widths(widths, widest_print - o.row_number_width - 2 * o.left_edge);
    for (size_t c = 0; c < widths.size(); ++c)
        o.columns[c].width = widths[c];
    o.report_totals_every_page = true;
    if (l.comment) {
        int width = 0;
        for (const register_column& c : l.columns)
            width += c.width;
        o.header_fields = {header_field{QStringLiteral("TEXT1"), o.left_edge, o.header_height - 285 - 330,
                                        width + o.row_number_width, 285}};
    }
    return o;
}

} // namespace

const QStringList& asset_book_layout_names()
{
    static const QStringList names = [] {
        QStringList out;
        for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13})
            out << QStringLiteral("amval_book%1_rep").arg(n);
        return out;
    }();
    return names;
}

namespace {

// A session without a database, its managed titles the built-in ones.
report_context titled_context()
{
    report_context context;
    context.title_lookup = [](const QString&) { return t("اموال"); };
    return context;
}

} // namespace

print_form_def asset_book_layout(const QString& name, const report_context& context)
{
    print_form_def def;
    def.name = name;
    def.layout = [name] { return register_layout(name, outline_of(name)); };
    if (name == stocktake_layout) {
        def.tag = t(" گزارش چاپي اموال گرداني ") + t(" & اموال ");
    } else {
        def.title_key = title_key;
        const QString title = context.title_lookup ? context.title_lookup(title_key)
                                                   : report_title(context.conn, context.company, title_key);
        def.tag = t(" گزارش چاپي ") + title + t(" & اموال ");
    }
    return def;
}

QWidget* show_asset_book_layout(const kit::book_screen& screen, const QString& name, const report_context& context)
{
    std::vector<std::pair<QString, QString>> texts;
    if (layouts().at(name).comment)
        if (const auto* comment = screen.findChild<QLineEdit*>(QStringLiteral("comment")))
            texts.emplace_back(QStringLiteral("TEXT1"), comment->text());
    return kit::show_listed_print(screen, asset_book_layout(name, context), context, texts);
}

void register_asset_book_layouts()
{
    for (const QString& name : asset_book_layout_names())
        print_form_registry::instance().add_for<const kit::book_screen>(
            name, [name](const kit::book_screen& screen, const report_context& context) {
                return show_asset_book_layout(screen, name, context);
            });
    for (const QString& name : asset_book_layout_names())
        print_form_registry::instance().add_declared(name, [name] { return asset_book_layout(name, titled_context()); });
}

} // namespace kavon::assets
