// The printed asset books on the engine under test: each of the twelve
// layouts over three pages of cards, the running "جمع گزارش" of page 2
// being pages 1 and 2 together where the layout totals, the depreciation
// layout totalling no book value, the state texts, the stocktake list's
// own title and an unset title printing " گزارش " alone.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "assets/books/asset_book.h"
#include "assets/books/asset_book_layouts.h"
#include "database/connection.h"
#include "kit/book/book_screen.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The grouped numbers of a page.
QList<qint64> numbers_on(const QString& page)
{
    QList<qint64> out;
    QRegularExpression n(QStringLiteral("\\b\\d{1,3}(,\\d{3})+\\b"));
    for (auto m = n.globalMatch(page); m.hasNext();)
        out << m.next().captured().remove(QLatin1Char(',')).toLongLong();
    return out;
}

} // namespace

class tst_asset_book_layouts : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;
    report_context context_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_moein", "list_group", "tables_status", "center", "center_setup", "projeh_setup", "stock_setup", "projeh",
                                 "stock_stock", "printer_driver"});
        data_root::set(test::temp_data_root());
        // Three pages or more of cards, each worth 1,000 in every summed column and
        // 7,000 in its book value; every fourth one lost.
        for (int i = 1; i <= 60; ++i)
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{"label", QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'))}, {"company", 1}, {"final", "1"},
                           {"label_name", u("ميز")}, {"tamam", 1000}, {"kharid_price", 1000}, {"asghat_money", 1000},
                           {"sale_price", 1000}, {"sale_money", 1000}, {"daftar", 7000}, {"mafgod", i % 4 == 0 ? 1 : 0}});
        context_.title_lookup = [](const QString&) { return u("دفتر اموال"); };
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    void three_pages_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("totals");   // summed columns per row (0: none)
        QTest::addColumn<QString>("shown");   // a column's caption
        const QList<std::tuple<const char*, int, QString>> rows{
            {"amval_book1_rep", 2, u("قيمت تمام شده")}, {"amval_book2_rep", 2, u("ارزش دفتري")},
            {"amval_book3_rep", 0, u("ساختمان")},       {"amval_book4_rep", 0, u("وضعيت")},
            {"amval_book5_rep", 1, u("هزينه اسقاط")},    {"amval_book6_rep", 2, u("قيمت فروش")},
            {"amval_book7_rep", 0, u("شماره موتور")},    {"amval_book9_rep", 0, u("تاريخ افقاد")},
            {"amval_book10_rep", 0, u("شخص گيرنده")},    {"amval_book11_rep", 0, u("فاكتور خريد")},
            {"amval_book12_rep", 0, u("وضعيت دارايي")}, {"amval_book13_rep", 0, u("تاييد")}};
        for (const auto& [layout, totals, shown] : rows)
            QTest::newRow(layout) << QString::fromLatin1(layout) << totals << shown;
    }

    void three_pages()
    {
        QFETCH(QString, layout);
        QFETCH(int, totals);
        QFETCH(QString, shown);
        kit::book_screen screen(assets::asset_book(), current_login());
        QVERIFY(!assets::show_asset_book_layout(screen, layout, context_));   // nothing listed: nothing printed
        QVERIFY(screen.calculate());
        std::unique_ptr<QWidget> window(assets::show_asset_book_layout(screen, layout, context_));
        auto* preview = qobject_cast<report_preview*>(window.get());
        QVERIFY(preview);
        QCOMPARE(preview->form().title(),
                 layout == QLatin1String("amval_book13_rep") ? u("فرم اموال گرداني") : u("گزارش دفتر اموال"));
        const QString text = test::pdf_text(*preview->document(), dir_.filePath(layout + QStringLiteral(".pdf")));
        const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QStringList captions;
        for (const report_band& band : preview->form().layout().bands)
            for (const report_control& c : band.controls)
                captions << c.text;
        QVERIFY2(captions.contains(shown), qPrintable(captions.join(u'|')));
        QVERIFY(text.contains(QStringLiteral("L060")));
        QCOMPARE(captions.contains(u("جمع گزارش")), totals > 0);
        if (totals == 0)
            return;
        // Each row holds 1,000 per summed column: a page's total and the
        // running total of page 2 follow from the rows of pages 1 and 2.
        const QList<qint64> first = numbers_on(pages[0]), second = numbers_on(pages[1]);
        const qint64 rows_first = first.count(1000) / totals, rows_second = second.count(1000) / totals;
        QVERIFY(rows_first > 10 && rows_second > 10);
        QVERIFY2(second.contains(rows_second * 1000), qPrintable(pages[1]));
        QVERIFY2(second.contains((rows_first + rows_second) * 1000), qPrintable(pages[1]));
        QCOMPARE(*std::max_element(second.begin(), second.end()), (rows_first + rows_second) * 1000);
        // The book value is shown on every row of layout 2 and summed nowhere.
        if (layout == QLatin1String("amval_book2_rep"))
            QVERIFY2(!first.contains(rows_first * 7000), qPrintable(pages[0]));
    }

    // An unset title without a default prints " گزارش " alone.
    void no_title()
    {
        report_context context;
        context.title_lookup = [](const QString&) { return QString(); };
        print_form form(assets::asset_book_layout(QStringLiteral("amval_book1_rep"), context), context);
        QCOMPARE(form.title(), u("گزارش"));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_book_layouts)
#include "tst_asset_book_layouts.moc"
