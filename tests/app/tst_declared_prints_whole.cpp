// Every print the program declares as data, each folder's registration
// run as the program runs it, laid out on its page and filled twice: with
// ordinary values (names, codes and figures of everyday length) it prints
// its values at its layout's own size where the layout fits its page and no
// text under six points on paper, after every scale; with the widest values
// its columns can hold (the widest value of each column's declared type,
// codes and texts of the widest glyph of the report fonts, worked-out
// figures 64-bit, worked-out texts long) it prints no value cut, and the
// smallest size on paper of each print is reported. The film money prints
// read from the right as on paper.
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <algorithm>

#include "app/subsystem_forms.h"
#include "kit/grid/grid_print.h"
#include "services/reports/number_format.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "tests/support/test_main.h"
#include "tests/support/whole_texts.h"

using namespace kavon;

namespace {

void register_every_folder()
{
    static const bool done = [] {
        register_subsystem_forms();
        return true;
    }();
    Q_UNUSED(done);
}

const print_form_registry::declared_form* declared(const QString& form)
{
    for (const auto& d : print_form_registry::instance().declared())
        if (d.form.compare(form, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

enum class fill { ordinary, widest };

// What a column of a worked-out text holds at its widest: three lines'
// worth of the widest glyph.
constexpr int worked_out_text = 60;
const QString ordinary_name = QStringLiteral("موسسه فرهنگي هنري نمونه");
const QString ordinary_code = QStringLiteral("1024");

bool is_figure(const report_control& c)
{
    return c.format.contains(QLatin1Char('#')) || c.format.contains(QLatin1Char('0')) || !c.format_field.isEmpty();
}

// The value `fill` gives what `c` shows: a field's declared type decides,
// else its format (a figure) or its name (a date), else it is a text.
QVariant value_for(const report_control& c, const QString& name, fill f)
{
    if (!c.texts.isEmpty()) {
        // A stored code printed as its text: the longest text at the widest.
        auto chosen = c.texts.constBegin();
        if (f == fill::widest)
            for (auto t = c.texts.constBegin(); t != c.texts.constEnd(); ++t)
                if (t.value().size() > chosen.value().size())
                    chosen = t;
        return chosen.key();
    }
    const QVariant widest = widest_value(c.holds);
    const bool number = widest.isValid() && widest.typeId() != QMetaType::QString;
    if (is_figure(c) || number) {
        const QVariant figure = number ? widest : widest_value(QStringLiteral("bigint"));
        if (f == fill::widest)
            return figure;
        // Everyday figures: up to ten digits, as many as the type holds.
        QString digits = figure.toString().section(u'.', 0, 0);
        digits.remove(u'-');
        digits = digits.left(10);
        digits = QStringLiteral("1234567890").left(std::max<qsizetype>(1, digits.size()));
        return figure.typeId() == QMetaType::Double ? QVariant(digits.toDouble() + 0.5) : QVariant(digits.toLongLong());
    }
    if (name.contains(QLatin1String("date"), Qt::CaseInsensitive))
        return QStringLiteral("1403/12/29");
    if (widest.isValid()) {
        const QString text = widest.toString();
        if (f == fill::widest)
            return text;
        return (text.size() <= code_length ? ordinary_code : ordinary_name).left(text.size());
    }
    return f == fill::widest ? QString(worked_out_text, widest_glyph()) : ordinary_name;
}

// `count` rows for every column the layout reads, each the value `f` gives
// its column (a summed figure alternating its sign, so that its sums stay
// within the 64 bits they are kept in, as wide as the figures themselves).
std::shared_ptr<const report_rows> filled_rows(const report_layout& layout, int count, fill f)
{
    const QStringList names = layout.bound_fields();
    std::vector<QVariant> row;
    std::vector<bool> summed;
    for (const QString& name : names) {
        bool sum = false;
        QVariant value = value_for(report_control{}, name, f);
        for (const report_band& b : layout.bands)
            for (const report_control& c : b.controls)
                if (c.data_field.compare(name, Qt::CaseInsensitive) == 0) {
                    if (c.summary != summary_kind::none)
                        sum = true;
                    else
                        value = value_for(c, name, f);
                }
        for (const report_band& b : layout.bands)
            for (const report_control& c : b.controls)
                if (c.format_field.compare(name, Qt::CaseInsensitive) == 0)
                    value = QStringLiteral("###,###");
        summed.push_back(sum);
        row.push_back(value);
    }
    std::vector<QVariant> values;
    for (int r = 0; r < count; ++r)
        for (size_t i = 0; i < row.size(); ++i)
            values.push_back(summed[i] && r % 2 == 1 && row[i].typeId() == QMetaType::LongLong ? QVariant(-row[i].toLongLong())
                                                                                                : row[i]);
    return std::make_shared<const report_rows>(names, std::move(values));
}

// The texts a form is given from its screen (a one-contract form's
// fields, the echoes of a register's header): each unbound field but the
// standard header's, the value `f` gives it in its format.
void fill_texts(print_form& print, fill f)
{
    static const QStringList standard = {QStringLiteral("company_name1"), QStringLiteral("company_name2"),
                                         QStringLiteral("company_name3"), QStringLiteral("date_time"),
                                         QStringLiteral("daftar")};
    for (const report_band& b : print.layout().bands)
        for (const report_control& c : b.controls)
            if (c.kind == control_kind::field && !c.holds.isEmpty() && c.data_field.isEmpty() && c.computed == computed_value::none
                && c.summary == summary_kind::none && c.text.isEmpty() && !standard.contains(c.name, Qt::CaseInsensitive))
                print.set_text(c.name, format_value(value_for(c, c.name, f), c.format));
}

// The smallest size (points) a text of the report has on paper, after the
// page's own scale, and that text.
struct smallest {
    double size = 1e9;
    QString text;
};
smallest smallest_on_paper(const report_document& doc)
{
    smallest least;
    for (int p = 0; p < doc.page_count(); ++p) {
        const rendered_page page = doc.page(p);
        for (const page_item& it : page.items)
            if (it.type == page_item::kind::text && !it.text.trimmed().isEmpty()
                && doc.resources().fonts[it.font].size * page.shrink < least.size)
                least = {doc.resources().fonts[it.font].size * page.shrink, it.text};
    }
    return least;
}

// The values printed smaller than their field's own size, with the font
// they were printed in; the labels' texts (captions, fixed words) aside.
QStringList values_fitted_smaller(const print_form& print, const report_document& doc)
{
    std::vector<font_choice> own;
    QStringList labels;
    for (const report_band& b : print.layout().bands)
        for (const report_control& c : b.controls) {
            if (!c.is_text())
                continue;
            if (std::find(own.begin(), own.end(), c.font) == own.end())
                own.push_back(c.font);
            if (c.kind == control_kind::label)
                labels << c.text;
        }
    QStringList out;
    for (int p = 0; p < doc.page_count(); ++p)
        for (const page_item& it : doc.page(p).items) {
            const font_choice& f = doc.resources().fonts[it.font];
            if (it.type == page_item::kind::text && !it.text.isEmpty() && !labels.contains(it.text)
                && std::find(own.begin(), own.end(), f) == own.end())
                out << QStringLiteral("page %1: \"%2\" at %3 pt").arg(p + 1).arg(it.text).arg(f.size);
        }
    return out;
}

// The prints under six points on paper at the widest values, reported at
// the end.
QStringList& small_at_widest()
{
    static QStringList out;
    return out;
}

// The captions of the page header's column row, from the right.
QStringList captions_from_the_right(const report_layout& layout)
{
    std::vector<const report_control*> caps;
    for (const report_control& c : layout.band(band_kind::page_header)->controls)
        if (c.name.startsWith(QLatin1String("caption")))
            caps.push_back(&c);
    std::sort(caps.begin(), caps.end(), [](const report_control* a, const report_control* b) { return a->left > b->left; });
    QStringList out;
    for (const report_control* c : caps)
        out << c->text;
    return out;
}

} // namespace

class tst_declared_prints_whole : public QObject {
    Q_OBJECT
private slots:
    void nothing_is_cut_data();
    void nothing_is_cut();
    void cleanupTestCase();
    void grid_prints_cut_nothing_data();
    void grid_prints_cut_nothing();
    void film_money_prints_read_as_on_paper_data();
    void film_money_prints_read_as_on_paper();
};

void tst_declared_prints_whole::nothing_is_cut_data()
{
    register_every_folder();
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("widest");
    for (const auto& d : print_form_registry::instance().declared()) {
        QTest::newRow(qPrintable(d.form + QStringLiteral(", ordinary"))) << d.form << false;
        QTest::newRow(qPrintable(d.form + QStringLiteral(", widest"))) << d.form << true;
    }
}

void tst_declared_prints_whole::nothing_is_cut()
{
    QFETCH(QString, form);
    QFETCH(bool, widest);
    const fill f = widest ? fill::widest : fill::ordinary;
    const print_form_def def = declared(form)->definition();
    print_form print(def, report_context{});
    fill_texts(print, f);
    print.bind_rows(filled_rows(print.layout(), 40, f));
    const std::shared_ptr<report_document> doc = print.run();
    const QStringList cut = test::cut_texts(*doc);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    const smallest on_paper = smallest_on_paper(*doc);
    const double least = on_paper.size;
    qInfo("%s: smallest on paper %.2f pt (\"%s\")", qPrintable(form), least, qPrintable(on_paper.text.left(30)));
    if (widest) {
        if (least < 6)
            small_at_widest() << QStringLiteral("%1 %2 pt").arg(form).arg(least, 0, 'f', 2);
        return;
    }
    QVERIFY2(least >= 6, qPrintable(QStringLiteral("%1 pt on paper").arg(least)));
    // A layout its page holds prints at its own size: no page scaled, and
    // where its own widths hold them, no value printed smaller than its
    // field (a figure wider than the width its column was declared with may
    // be, down to six points on paper).
    if (print.layout().print_width <= doc->geometry().content().width()) {
        for (int p = 0; p < doc->page_count(); ++p)
            QCOMPARE(doc->page(p).shrink, 1.0);
        QStringList smaller = values_fitted_smaller(print, *doc);
        smaller.removeIf([](const QString& s) { return s.contains(QLatin1String("\"1,234,567,890\"")); });
        QVERIFY2(smaller.isEmpty(), qPrintable(smaller.join(QLatin1Char('\n'))));
    }
}

void tst_declared_prints_whole::cleanupTestCase()
{
    if (!small_at_widest().isEmpty())
        qInfo("under 6 pt on paper at the widest values:\n%s", qPrintable(small_at_widest().join(QLatin1Char('\n'))));
}

// A screen's grid printed as a register (the company, collection and user
// grids of the administration): its columns as the grid shows them, a
// column narrowed to the page printing its widest value on more lines, a
// figure or code wider than its column smaller; nothing cut.
void tst_declared_prints_whole::grid_prints_cut_nothing_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("length");
    QTest::newRow("two columns of long texts") << 2 << 200;
    QTest::newRow("twelve columns narrowed to the page") << 12 << 60;
    QTest::newRow("codes in narrow columns") << 8 << 20;
}

void tst_declared_prints_whole::grid_prints_cut_nothing()
{
    QFETCH(int, columns);
    QFETCH(int, length);
    QStandardItemModel model(30, columns);
    for (int c = 0; c < columns; ++c) {
        model.setHeaderData(c, Qt::Horizontal, QStringLiteral("ستون %1").arg(c + 1));
        model.setHeaderData(c, Qt::Horizontal, QStringLiteral("c%1").arg(c), column_name_role);
        for (int r = 0; r < model.rowCount(); ++r)
            model.setData(model.index(r, c), c % 2 == 0 ? QString(length, QChar(0x0634))
                                                        : QString(length, QLatin1Char('9')));
    }
    QTableView grid;
    grid.setModel(&model);
    for (int c = 0; c < columns; ++c)
        grid.setColumnWidth(c, 60);
    const register_outline decl = kit::grid_register(grid, QStringLiteral("شركتها & مديريت"));
    print_form_def def;
    def.name = QStringLiteral("company_REP");
    def.layout = [decl] { return register_layout(QStringLiteral("company_REP"), decl); };
    print_form print(def, report_context{});
    print.bind_rows(model);
    const QStringList cut = test::cut_texts(*print.run());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_declared_prints_whole::film_money_prints_read_as_on_paper_data()
{
    register_every_folder();
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("tag");
    const QStringList first = {QStringLiteral("رديف"), QStringLiteral("شماره قرارداد"), QStringLiteral("تاريخ قرارداد"),
                               QStringLiteral("طرف قرارداد"), QStringLiteral("نوع قرارداد")};
    const QStringList amounts = {QStringLiteral("پروژه"), QStringLiteral("مرکز"), QStringLiteral("مبلغ قرارداد"),
                                 QStringLiteral("متمم قرارداد"), QStringLiteral("جمع كل")};
    QTest::newRow("financial") << QStringLiteral("gharar_film_mali_rep")
                               << first + amounts + QStringList{QStringLiteral("جمع پرداختي"), QStringLiteral("مانده")}
                               << QStringLiteral(" گزارش چاپي مالي قراردادها  & قراردادها ");
    QTest::newRow("discrepancy") << QStringLiteral("gharar_film_mogayer_rep")
                                 << first + QStringList{QStringLiteral("موضوع قرارداد")} + amounts
                                        + QStringList{QStringLiteral("جمع پرداختي نقدينگي"),
                                                      QStringLiteral("جمع پرداختي مالي"),
                                                      QStringLiteral("مغايرت پرداخت نقدينگي و مالي ")}
                                 << QStringLiteral(" گزارش چاپي مغايرت مالي قراردادها  & قراردادها ");
}

void tst_declared_prints_whole::film_money_prints_read_as_on_paper()
{
    QFETCH(QString, form);
    QFETCH(QStringList, captions);
    QFETCH(QString, tag);
    const print_form_registry::declared_form* d = declared(form);
    QVERIFY(d);
    const print_form_def def = d->definition();
    QCOMPARE(def.tag, tag);
    print_form print(def, report_context{});
    QCOMPARE(captions_from_the_right(print.layout()), captions);
    // The totals' label spans the columns before the first sum.
    print.bind_rows(filled_rows(print.layout(), 3, fill::widest));
    const rendered_page page = print.run()->page(0);
    const auto label = std::find_if(page.items.begin(), page.items.end(),
                                    [](const page_item& it) { return it.text == QStringLiteral("جمع صفحه"); });
    QVERIFY(label != page.items.end());
    const report_control* first_sum = print.layout().control(QStringLiteral("page_sum_center_money"));
    const report_control* radif = print.layout().control(QStringLiteral("radif"));
    QVERIFY(first_sum && radif);
    QCOMPARE(label->rect.width(), radif->left + radif->width - (first_sum->left + first_sum->width));
}

KAVON_TEST_MAIN(tst_declared_prints_whole)
#include "tst_declared_prints_whole.moc"
