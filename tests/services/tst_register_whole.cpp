// A register print never cuts a figure or a label: its number columns hold
// their widest figure, captions and the totals rows' labels stand whole,
// sums beyond the columns' figures are printed smaller, and a footer that
// keeps its page count reads "صفحه N از M". A register wider than its page
// is fitted to it, not scaled: its texts run onto more lines first, and
// only then do its figures shrink, all to one size.
#include <QtTest>

#include "services/reports/number_format.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "tests/support/test_main.h"
#include "tests/support/whole_texts.h"

using namespace kavon;

Q_DECLARE_METATYPE(kavon::register_outline)

namespace {

// The widest figure of an amount, held in 64 bits.
const qint64 widest = widest_value(QStringLiteral("bigint")).toLongLong();

register_column column(const char* caption, const char* field, int width, bool money = false)
{
    register_column c{QString::fromUtf8(caption), QLatin1String(field), width};
    if (money) {
        c.format = QStringLiteral("###,###");
        c.total = true;
    }
    return c;
}

// `count` rows, every number column at the widest figure (the sign
// alternating, so that the sums stay within 64 bits), a column of a
// declared type at its widest value, the others a date.
std::shared_ptr<const report_rows> widest_rows(const register_outline& decl, int count)
{
    QStringList names;
    for (const register_column& c : decl.columns)
        names << c.field;
    std::vector<QVariant> values;
    for (int r = 0; r < count; ++r)
        for (const register_column& c : decl.columns) {
            if (!c.format.isEmpty())
                values.push_back(r % 2 == 0 ? widest : -widest);
            else if (const QVariant w = widest_value(held_type(decl, c)); w.isValid())
                values.push_back(w);
            else
                values.push_back(QStringLiteral("1403/12/29"));
        }
    return std::make_shared<const report_rows>(names, std::move(values));
}

} // namespace

class tst_register_whole : public QObject {
    Q_OBJECT
private slots:
    void nothing_is_cut_data();
    void nothing_is_cut();
    void texts_give_way_before_figures_data();
    void texts_give_way_before_figures();
};

void tst_register_whole::nothing_is_cut_data()
{
    QTest::addColumn<register_outline>("decl");
    QTest::addColumn<bool>("restyled");

    // The sums first: the totals' label has the row number alone over it.
    register_outline sums_first;
    sums_first.columns = {column("مانده", "mandeh", 750, true), column("مبلغ", "money", 750, true),
                          column("شماره", "number", 900)};
    QTest::newRow("sums first, restyled") << sums_first << true;
    QTest::newRow("sums first, own footer") << sums_first << false;

    // Eighteen narrow columns under long captions, as a project list.
    register_outline narrow;
    narrow.report_totals_every_page = true;
    narrow.columns = {column("شماره قرارداد", "number", 700), column("تاريخ قرارداد", "date", 780)};
    for (int i = 0; i < 8; ++i)
        narrow.columns.push_back(column("مبلغ سهم مرکز", qPrintable(QStringLiteral("m%1").arg(i)), 750, true));
    for (int i = 0; i < 8; ++i)
        narrow.columns.push_back(column("درصد طرف قرارداد", qPrintable(QStringLiteral("p%1").arg(i)), 500, true));
    QTest::newRow("narrow columns") << narrow << true;

    register_outline carried = sums_first;
    carried.carried_totals = true;
    carried.report_totals_every_page = true;
    QTest::newRow("carried totals") << carried << true;

    register_outline grouped = sums_first;
    grouped.group_field = QStringLiteral("number");
    QTest::newRow("group totals") << grouped << true;

    // Codes and texts of a declared table: a code of twenty in a column of
    // 900, a long text in a narrow one, a figure of an int shown as it
    // stands.
    register_outline declared;
    declared.table = QStringLiteral("kavon_velmora");
    declared.columns = {column("کد فيلم", "number", 900), column("عنوان فيلم", "text1", 1200),
                        column("خلاصه فيلم", "text20", 2000), column("کارگردان", "text3", 400),
                        column("سريال", "serial", 300), column("مبلغ", "money", 750, true)};
    declared.columns.back().holds = QStringLiteral("bigint");
    QTest::newRow("declared codes and texts") << declared << true;

    register_outline no_number = sums_first;
    no_number.row_number_width = 0;
    no_number.columns.insert(no_number.columns.begin(), column("ش", "code", 200));
    QTest::newRow("a narrow code before the sums") << no_number << true;
}

void tst_register_whole::nothing_is_cut()
{
    QFETCH(register_outline, decl);
    QFETCH(bool, restyled);
    print_form_def def;
    def.name = QStringLiteral("whole_REP");
    def.layout = [decl] { return register_layout(QStringLiteral("whole_REP"), decl); };
    if (!restyled)
        skip_standard_setup(def);
    print_form form(def, report_context{});
    form.bind_rows(widest_rows(decl, 60));
    const std::shared_ptr<report_document> doc = form.run();
    QVERIFY(doc->page_count() > 1);
    const QStringList cut = test::cut_texts(*doc);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // Every totals label is printed, whole (above), on the first page.
    const QStringList first = test::page_texts(*doc, 0);
    QVERIFY(first.contains(QStringLiteral("جمع صفحه")));
    // The page count stands after "از" where the footer keeps it.
    const QString count = QString::number(doc->page_count());
    const qsizetype of = first.indexOf(QStringLiteral("از"));
    QCOMPARE(of >= 0, !restyled);
    if (of >= 0) {
        QCOMPARE(first.value(of - 1), QStringLiteral("1"));
        QCOMPARE(first.value(of + 1), count);
        QCOMPARE(first.value(of - 2), QStringLiteral("صفحه"));
    }
}

void tst_register_whole::texts_give_way_before_figures_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("amounts");
    QTest::addColumn<bool>("figures_at_own_size");
    QTest::newRow("the texts' room is enough") << 6 << 4 << true;
    QTest::newRow("the figures shrink after the texts") << 2 << 14 << false;
}

void tst_register_whole::texts_give_way_before_figures()
{
    QFETCH(int, texts);
    QFETCH(int, amounts);
    QFETCH(bool, figures_at_own_size);
    // Worked-out texts declared wide and amounts: wider than the page.
    register_outline decl;
    for (int i = 0; i < texts; ++i)
        decl.columns.push_back(column("شرح", qPrintable(QStringLiteral("t%1").arg(i)), 3000));
    for (int i = 0; i < amounts; ++i) {
        decl.columns.push_back(column("مبلغ", qPrintable(QStringLiteral("m%1").arg(i)), 750, true));
        decl.columns.back().total = false;   // only the rows' own figures
    }
    QStringList names;
    for (const register_column& c : decl.columns)
        names << c.field;
    const QString long_text(80, widest_glyph());
    std::vector<QVariant> values;
    for (int r = 0; r < 20; ++r)
        for (const register_column& c : decl.columns)
            values.push_back(!c.format.isEmpty() ? QVariant(r % 2 == 0 ? widest : -widest) : QVariant(long_text));
    print_form_def def;
    def.name = QStringLiteral("whole_REP");
    def.layout = [decl] { return register_layout(QStringLiteral("whole_REP"), decl); };
    print_form form(def, report_context{});
    form.bind_rows(std::make_shared<const report_rows>(names, std::move(values)));
    const std::shared_ptr<report_document> doc = form.run();
    QVERIFY(form.layout().print_width <= doc->geometry().content().width());
    const QStringList cut = test::cut_texts(*doc);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    const report_control* amount = form.layout().control(QStringLiteral("m0"));
    QVERIFY(amount);
    QList<double> figure_sizes;
    int wrapped = 0;
    for (int p = 0; p < doc->page_count(); ++p) {
        const rendered_page page = doc->page(p);
        QCOMPARE(page.shrink, 1.0);
        for (const page_item& it : page.items) {
            if (it.type != page_item::kind::text)
                continue;
            if (it.text == long_text && it.wrap == page_item::word_or_anywhere)
                ++wrapped;
            // The negative figure, the wider one.
            if (it.text == format_value(-widest, amount->format))
                figure_sizes << doc->resources().fonts[it.font].size;
        }
    }
    // Every text of every row runs onto more lines.
    QCOMPARE(wrapped, texts * 20);
    QCOMPARE(figure_sizes.size(), amounts * 10);
    std::sort(figure_sizes.begin(), figure_sizes.end());
    QCOMPARE(figure_sizes.front(), figure_sizes.back());
    QCOMPARE(figure_sizes.front() == amount->font.size, figures_at_own_size);
}

KAVON_TEST_MAIN(tst_register_whole)
#include "tst_register_whole.moc"
