/*
 * Declares the depreciation book, a searchable list of asset cards with the depreciation summed
 * for each, and its printed form. make_book joins the filters, the columns and the row source. For
 * every page card_source::rows calls read_page, which sums the page's depreciation lines into
 * sums_, and then computed, which picks each card's sum from there, so that order must hold. The
 * print takes its fields from the book's columns and its heading line from the comment box.
 * register_depreciation_book hands both the book and the print form over.
 */
#include "assets/books/depreciation_book.h"

#include <QHash>
#include <QLineEdit>

#include "assets/asset_card_lists.h"
#include "assets/books/card_filters.h"
#include "assets/books/card_source.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "kit/book/listed_source.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_title.h"

namespace kavon::assets {

namespace {

QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

const QString print_name = QStringLiteral("amval_book_asset_rep");
const QString title_key = QStringLiteral("amval_book_asset");

// The cards with the year's depreciation of each, summed for a page's
// labels in one grouped read.
class depreciation_rows : public card_source {
public:
    using card_source::card_source;

    QVariant total(const std::vector<kit::search_condition>& conditions, const QString& field) const override
    {
        // The query is already held to one company, so grouping by company gives at most one row:
        // the company, then the sum. The label order is dropped because a sum does not need it.
        const routines::record_set sums =
            store::grouped_counts(found(conditions).unordered(), {n("company")}, QString(), {}, {{n("total"), field}}, n("rows"));
        // With no card found there is no group row, and the total is 0 rather than null.
        return sums.rows().empty() ? QVariant(0) : sums.rows().front().value(1);
    }

    // Summed beside the window: over a million cards the sum takes longer
    // than the first page.
    std::optional<store::value_statement> total_statement(const std::vector<kit::search_condition>& conditions,
                                                          const QString& field) const override
    {
        // Hands back the SQL and its parameters for the same sum as `total`, so that the caller
        // can run it apart from the page read.
        store::value_statement s;
        s.sql = found(conditions).unordered().figures_sql({{store::declared_query::figure::sum, field}}, s.params);
        return s;
    }

protected:
    bool is_computed(const QString& field) const override { return field == QLatin1String("sum_asset"); }

    void read_page(const std::vector<QVariantList>& rows, const QStringList& columns) const override
    {
        (void)columns;
        // Cleared before the check for an empty page, so that sums of an earlier page never
        // remain.
        sums_.clear();
        QVariantList labels;
        for (const QVariantList& r : rows)
            labels << r.value(0);
        if (labels.isEmpty())
            return;
        store::declared_query lines(who().db(), n("amval_asset"));
        lines.equal(n("company"), who().company).in_list(n("label"), labels);
        // Each result row is a label and its sum: lines of 100 and 250 for one label give 350.
        // Reading them grouped saves a query per card.
        const routines::record_set sums =
            store::grouped_counts(lines, {n("label")}, QString(), {}, {{n("sum_asset"), n("asset")}}, n("rows"));
        for (const QVariantList& s : sums.rows())
            sums_.insert(s.value(0).toString(), s.value(1));
    }

    QVariant computed(const QString& field, const QVariantList& row, const QStringList& columns) const override
    {
        (void)field;
        (void)columns;
        // A card without depreciation lines has no group row, so it gets 0 here.
        return sums_.value(row.value(0).toString(), QVariant(qlonglong(0)));
    }

private:
    // Holds the sums of the last page read. It is mutable because read_page and computed are
    // const; two page reads must not overlap on one source object.
    mutable QHash<QString, QVariant> sums_;
};

std::vector<kit::filter_decl> book_filters()
{
    using card_lists::tick;
    std::vector<kit::filter_decl> f;
    f.push_back(card_filters::label_range("mlabel1", "mlabel2", "SSCommand16", "از پلاك"));
    f.push_back(kit::date_range_filter(n("mdate1"), n("mdate2"), n("SSCommand6"), t("بهره برداري"), n("date")));
    f.push_back(card_filters::item_code("mpart"));
    f.push_back(card_lists::listed("mtabag", "طبقه كالا", "tabag", 15));
    f.push_back(card_lists::listed("mband", "گروه كالا", "band", 16));
    f.push_back(card_filters::method("mravash", "محاسبه"));
    f.push_back(card_lists::account_coded("moein_list", "معين اموال", "moein"));
    f.push_back(card_filters::notes("mattach"));
    for (kit::filter_decl& p : card_filters::placements())
        f.push_back(std::move(p));
    // Not yet written off, or written off: at most one of the two.
    kit::filter_decl written = kit::pair_filter(n("with_daftar"), t("مستهلك نشده"), n("out_daftar"), t("مستهلك شده"),
                                                n("daftar"), kit::filter_decl::pair_kind::exclusive);
    // Compares two columns of the same card. With asghat_price 1000, a daftar of 1001 is not yet
    // written off, while exactly 1000 counts as written off, so the two boxes split the cards
    // without overlap.
    written.condition = [](store::declared_query& q, const QVariant& not_yet) {
        q.compare(n("daftar"),
                  not_yet.toInt() == 1 ? store::declared_query::comparison::greater
                                       : store::declared_query::comparison::less_equal,
                  n("asghat_price"));
    };
    f.push_back(written);
    for (kit::filter_decl& s : card_filters::sold_scrapped_vehicle())
        f.push_back(std::move(s));
    f.push_back(tick("mamani", "اماني داده شده", "amani"));
    f.push_back(tick("mkharid", "خريد شده", "kharid"));
    f.push_back(tick("mmafgod", "مفقود شده", "mafgod"));
    f.push_back(card_filters::at_hand());
    return f;
}

// Amount and blank_zero are separate choices: tamam is formatted as an amount but does not ask for
// its zeros to be blanked.
kit::book_column column(const char* name, const char* caption, int twips, bool amount, bool blank_zero = false)
{
    kit::book_column c = kit::book_column_of(n(name), t(caption), twips);
    if (amount)
        c.format = QStringLiteral("###,###");
    c.blank_zero = blank_zero;
    return c;
}

kit::book_decl make_book()
{
    kit::book_decl d;
    d.form_name = n("amval_book_asset");
    d.caption = t("دفتر استهلاك اموال & اموال");
    d.filters = book_filters();
    d.columns = {column("daftar", "ارزش دفتري", 2117, true, true),
                 column("asset_add", "ارزش افزوده", 2117, true, true),
                 column("sum_asset", "جمع محاسبه استهلاك", 2117, true, true),
                 column("asset_first", "استهلاك انباشته ابتداي دوره", 2302, true, true),
                 column("tamam", "قيمت تمام شده", 2117, true),
                 column("label_name", "نام دارايي", 5292, false),
                 column("label", "پلاك دارايي", 1931, false),
                 column("part", "كد كالا", 2223, false)};
    // What the print reads besides the shown columns.
    for (const char* hidden : {"date", "unit"}) {
        // print_outline has columns for date and unit, so they must be in the book's list although
        // the screen does not show them.
        kit::book_column c = kit::book_column_of(n(hidden), n(hidden), 1000, true);
        d.columns.push_back(c);
    }
    d.opening_group = 0;
    d.calculate_reloads_layout = true;
    d.comment_box = true;
    // The footer sums daftar, which is a column of the card. sum_asset could not stand here, since
    // it is made in memory after the page is read and the database cannot add it up.
    d.total = kit::book_decl::footer_total{n("sum_daftar"), n("daftar"), QStringLiteral("###,###")};
    d.open = {n("m_sanad"), t("كارت دارايي"), n("AMVAL_CART"), n("label"), n("MENU_AMVAL_CART")};
    d.source = [](const store::login& who) { return depreciation_book_source(who); };
    // Applies whatever the user searches for: only cards with final equal to 1 are listed.
    d.fixed = {{kit::search_condition::kind::equal, n("final"), QStringLiteral("1"), {}}};
    return d;
}

// Every money column is totalled. The default format shows 1234567 as 1,234,567; asset_add passes
// an empty format instead.
register_column money(const char* caption, const char* field, int width, QString format = QStringLiteral("###,###"))
{
    register_column c{t(caption), n(field), width};
    c.format = std::move(format);
    c.total = true;
    return c;
}

register_outline print_outline()
{
    register_outline o;
    o.title = t("فرم دفتر اموال");
    o.columns = {{t("پلاك دارايي"), n("label"), 1094},
                 {t("كد كالا"), n("part"), 1359},
                 {t("نام دارايي"), n("label_name"), 2702},
                 {t("تاريخ بهره برداري"), n("date"), 1097},
                 {t("واحد كالا"), n("unit"), 1097},
                 money("قيمت تمام شده", "tamam", 1359),
                 money("استهلاك انباشته ابتداي دوره", "asset_first", 1340),
                 money("جمع استهلاك محاسبه شده", "sum_asset", 1359),
                 money("ارزش افزوده", "asset_add", 1329, QString()),
                 money("ارزش دفتري", "daftar", 1359)};
    o.report_totals_every_page = true;
    // Must follow the column list: the heading field spans the row number and all columns, whose
    // widths here add up to 14095.
    int width = o.row_number_width;
    for (const register_column& c : o.columns)
        width += c.width;
    // The field is 285 high and ends 330 above the bottom of the header. Its name TEXT1 is the one
    // show_depreciation_book_print fills, so the two must stay the same.
    o.header_fields = {header_field{QStringLiteral("TEXT1"), o.left_edge, o.header_height - 285 - 330, width, 285}};
    return o;
}

} // namespace

std::unique_ptr<kit::book_source> depreciation_book_source(const store::login& who)
{
    return std::make_unique<depreciation_rows>(who);
}

const kit::book_decl& depreciation_book()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever holds it.
    static const kit::book_decl d = make_book();
    return d;
}

namespace {

print_form_def depreciation_print(const report_context& context)
{
    print_form_def def;
    def.name = print_name;
    def.layout = [] { return register_layout(print_name, print_outline()); };
    def.title_key = title_key;
    // A lookup set in the context wins; without one the title is read through the context's
    // connection for its company.
    const QString title = context.title_lookup ? context.title_lookup(title_key)
                                               : report_title(context.conn, context.company, title_key);
    def.tag = t(" گزارش چاپي ") + title + t(" & اموال ");
    return def;
}

} // namespace

QWidget* show_depreciation_book_print(const kit::book_screen& screen, const report_context& context)
{
    const print_form_def def = depreciation_print(context);
    const auto* comment = screen.findChild<QLineEdit*>(QStringLiteral("comment"));
    // If the screen has no line edit named "comment", the heading field is printed empty.
    return kit::show_listed_print(screen, def, context, {{QStringLiteral("TEXT1"), comment ? comment->text() : QString()}});
}

void register_depreciation_book()
{
    kit::register_book(depreciation_book(), print_name, show_depreciation_book_print);
    // This declaration runs with no connection in its context, so the fixed title lookup has to be
    // set before depreciation_print is called; otherwise the title would be sought through the
    // connection.
    print_form_registry::instance().add_declared(print_name, [] {
        report_context context;
        context.title_lookup = [](const QString&) { return t("استهلاك"); };
        return depreciation_print(context);
    });
}

} // namespace kavon::assets
