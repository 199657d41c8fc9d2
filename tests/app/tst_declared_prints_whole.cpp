// Every print the program declares as data, each folder's registration
// run as the program runs it, laid out and filled with the widest values
// its columns can hold (each column the widest value of the type it is
// declared with; number columns otherwise the widest 64-bit figure, date
// columns a date, the others a code of five), prints no text wider or
// taller than its box; and the film money prints read from the right as on
// paper.
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <algorithm>

#include "app/subsystem_forms.h"
#include "kit/grid/grid_print.h"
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

// `count` rows for every column the layout reads: the widest value of the
// type its field declares it holds (a figure of all the type's digits, a
// code or text of its whole length); else the widest 64-bit figure under a
// number format, a date, or a code of five.
std::shared_ptr<const report_rows> widest_rows(const report_layout& layout, int count)
{
    const QStringList names = layout.bound_fields();
    std::vector<QVariant> row;
    std::vector<bool> summed;
    for (const QString& name : names) {
        bool sum = false;
        for (const report_band& b : layout.bands)
            for (const report_control& c : b.controls)
                sum = sum || (c.data_field.compare(name, Qt::CaseInsensitive) == 0 && c.summary != summary_kind::none);
        summed.push_back(sum);
        QVariant value = name.contains(QLatin1String("date"), Qt::CaseInsensitive) ? QStringLiteral("1403/12/29")
                                                                                  : QStringLiteral("99999");
        for (const report_band& b : layout.bands)
            for (const report_control& c : b.controls)
                if (c.data_field.compare(name, Qt::CaseInsensitive) == 0 && c.summary == summary_kind::none) {
                    if (const QVariant widest = widest_value(c.holds); widest.isValid())
                        value = widest;
                    else if (c.format.contains(QLatin1Char('#')) || !c.format_field.isEmpty())
                        value = widest_value(QStringLiteral("bigint"));
                }
        for (const report_band& b : layout.bands)
            for (const report_control& c : b.controls)
                if (c.format_field.compare(name, Qt::CaseInsensitive) == 0)
                    value = QStringLiteral("###,###");
        row.push_back(value);
    }
    // A summed figure alternates its sign, so its sums stay within the 64
    // bits they are kept in, as wide as the figures themselves.
    std::vector<QVariant> values;
    for (int r = 0; r < count; ++r)
        for (size_t i = 0; i < row.size(); ++i)
            values.push_back(summed[i] && r % 2 == 1 && row[i].typeId() == QMetaType::LongLong ? QVariant(-row[i].toLongLong())
                                                                                                : row[i]);
    return std::make_shared<const report_rows>(names, std::move(values));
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
    void grid_prints_cut_nothing_data();
    void grid_prints_cut_nothing();
    void film_money_prints_read_as_on_paper_data();
    void film_money_prints_read_as_on_paper();
};

void tst_declared_prints_whole::nothing_is_cut_data()
{
    register_every_folder();
    QTest::addColumn<QString>("form");
    for (const auto& d : print_form_registry::instance().declared())
        QTest::newRow(qPrintable(d.form)) << d.form;
}

void tst_declared_prints_whole::nothing_is_cut()
{
    QFETCH(QString, form);
    const print_form_def def = declared(form)->definition();
    print_form print(def, report_context{});
    print.bind_rows(widest_rows(print.layout(), 40));
    const std::shared_ptr<report_document> doc = print.run();
    const QStringList cut = test::cut_texts(*doc);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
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
    print.bind_rows(widest_rows(print.layout(), 3));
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
