/*
 * Lists the company's cards that the stocktake count lacks or, with the other box ticked, those it
 * holds. `make_book` declares a pair of exclusive boxes for this choice, and `difference_rows`
 * turns the choice into a test against the count table `amval_gardan`. Some columns have no stored
 * value behind them and are answered by `computed`. The search depends on one of the two boxes
 * being ticked, which is why the source ticks the first when the panel is first filled.
 */
#include "assets/books/stocktake_differences.h"

#include <QCheckBox>

#include "assets/books/card_filters.h"
#include "assets/books/card_source.h"
#include "database/store/declared_query.h"

namespace kavon::assets {

namespace {

// For Persian captions in UTF-8; `n` is for ASCII names of tables, columns and boxes.
QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

// The condition hangs on this first box of the pair and covers both choices. The same text also
// names a grid column, so the two uses must be told apart when one is changed.
const QString not_found_box = QStringLiteral("mogayar");
const QString found_box = QStringLiteral("not_mogayar");

class difference_rows : public card_source {
public:
    using card_source::card_source;

    // The kinds test the company's counted labels.
    void bind_filters(std::vector<kit::filter_decl>& filters) const override
    {
        // Copied so that the condition holds no reference to this object when it runs.
        const short company = who().company;
        for (kit::filter_decl& f : filters)
            if (f.box == not_found_box)
                f.condition = [company](store::declared_query& q, const QVariant& not_found) {
                    store::declared_query counted(q.conn(), n("amval_gardan"));
                    // Without this a label counted by another company would pass as counted here.
                    counted.equal(n("company"), company);
                    const std::vector<std::pair<QString, QString>> link{{n("label"), n("label")}};
                    // The value 1 keeps the cards whose label has no counted line; any other value
                    // keeps those that have one.
                    if (not_found.toInt() == 1)
                        q.lacks_line(counted, link);
                    else
                        q.has_line(counted, link);
                };
    }
    // The first kind is ticked at opening; a clearing keeps the kind.
    void fill_boxes(kit::search_panel& panel) const override
    {
        // Later calls leave the boxes alone. Without this a clearing would tick the first box
        // again even if the user had chosen the second.
        if (opened_)
            return;
        opened_ = true;
        if (auto* box = panel.box_as<QCheckBox>(not_found_box))
            box->setChecked(true);
    }

protected:
    bool is_computed(const QString& field) const override
    {
        // The fields answered by `computed` instead of being read from the card. A name added here
        // needs a value there, or it shows as empty.
        return field == QLatin1String("mogayar") || field == QLatin1String("situation")
            || field == QLatin1String("center_name") || field == QLatin1String("projeh_name")
            || field == QLatin1String("stock_name");
    }
    QVariant computed(const QString& field, const QVariantList&, const QStringList&) const override
    {
        // Every row carries the same fixed word in `mogayar`, whichever box is ticked; the other
        // computed fields are empty texts.
        return field == QLatin1String("mogayar") ? QVariant(t("مغايرت")) : QVariant(QString());
    }

private:
    mutable bool opened_ = false;
};

kit::book_column column(const char* name, const char* caption, int twips, bool hidden = false, bool centred = false)
{
    kit::book_column c = kit::book_column_of(n(name), t(caption), twips, hidden);
    c.centred = centred;
    return c;
}

kit::book_decl make_book()
{
    kit::book_decl d;
    d.form_name = n("amval_gardan_mogayar");
    d.caption = t("گزارش مغايرت اموال & اموال");
    // Takes over the shared placement filters except `projeh_list`.
    for (kit::filter_decl& f : card_filters::placements())
        if (f.box != QLatin1String("projeh_list"))
            d.filters.push_back(std::move(f));
    // The two boxes exclude each other, so a search has a single kind to test.
    kit::filter_decl kind = kit::pair_filter(not_found_box, t("مغايرت گزارش انبارگرداني"), found_box, t("مغايرت کارت اموال"),
                                             n("label"), kit::filter_decl::pair_kind::exclusive);
    // Works together with `opened_`: the panel does not reset the pair when it is cleared, and
    // `fill_boxes` does not tick it again.
    kind.kept_on_clear = true;
    d.filters.push_back(kind);
    d.columns = {column("mogayar", "مغايرت", 900, false, true), column("room", "اتاق", 1200),
                 column("building", "ساختمان", 1200),           column("shoab", "شعبه", 1200),
                 column("adareh", "اداره", 1200),               column("moavan", "معاونت", 1200),
                 column("unit", "واحد", 1000, false, true),     column("label_name", "نام دارايي", 3200),
                 column("label", "پلاك دارايي", 1500)};
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"daftar", "ارزش دفتري"},      {"mofid", "عمر مفيد"},           {"zarib", "ضريب"},
             {"ravash", "روش محاسبه"},      {"situation", "وضعيت"},           {"asghat_price", "ارزش اسقاط"},
             {"mafgod_date", "تاريخ افقاد"}, {"amani_person", "شخص گيرنده"},  {"amani_date", "تاريخ اماني"},
             {"account_date", "تاريخ سند"}, {"account_sanad", "سند حسابداري"}, {"rasead_date", "تاريخ انبار"},
             {"rasead_sanad", "سند انبار"}, {"kharid_date", "تاريخ خريد"},     {"kharid_sanad", "سند خريد"},
             {"pelak", "پلاک قديم"},        {"band", "گروه"},                  {"tabag", "طبقه"},
             {"center", "مرکز"},            {"date", "بهره برداري"},           {"asset", "استهلاک انباشته"},
             {"moein", "معين اموال"},       {"asghat", "asghat"},             {"sale", "sale"},
             {"amani", "amani"},            {"mafgod", "mafgod"},             {"center_name", "مرکز"},
             {"projeh_name", "پروژه"},      {"stock_name", "انبار"}}) {
        // All the columns of this list start hidden at one width; the fourth argument is the
        // hidden flag. The three amounts among them also get a number format.
        kit::book_column c = column(name, caption, 1200, true);
        if (c.name == QLatin1String("daftar") || c.name == QLatin1String("asghat_price") || c.name == QLatin1String("asset"))
            c.format = QStringLiteral("###,###");
        d.columns.push_back(c);
    }
    d.opening_group = 0;
    d.calculate_reloads_layout = true;
    // True only while one of the boxes is ticked. A box that the panel does not have counts as not
    // ticked.
    d.searches = [](const kit::search_panel& panel) {
        const auto ticked = [&](const QString& box) {
            const auto* b = panel.box_as<QCheckBox>(box);
            return b && b->isChecked();
        };
        return ticked(not_found_box) || ticked(found_box);
    };
    d.open = {n("m_sanad"), t("كارت دارايي"), n("AMVAL_CART"), n("label"), n("MENU_AMVAL_CART")};
    d.source = [](const store::login& who) { return stocktake_differences_source(who); };
    // Holds for either kind: a card is listed only if it is finalised and all four flags below are
    // 0, so a flagged card does not appear as a difference even when it was not counted.
    d.fixed = {{kit::search_condition::kind::equal, n("final"), QStringLiteral("1"), {}}};
    for (const char* flag : {"sale", "mafgod", "asghat", "amani"})
        d.fixed.push_back({kit::search_condition::kind::equal, n(flag), 0, {}});
    return d;
}

} // namespace

std::unique_ptr<kit::book_source> stocktake_differences_source(const store::login& who)
{
    return std::make_unique<difference_rows>(who);
}

const kit::book_decl& stocktake_differences()
{
    // One declaration, made at the first call and kept until the program ends, so the reference
    // passed to `register_book` does not dangle.
    static const kit::book_decl d = make_book();
    return d;
}

void register_stocktake_differences()
{
    // Registered with the declaration alone; no print is passed with it.
    kit::register_book(stocktake_differences());
}

} // namespace kavon::assets
