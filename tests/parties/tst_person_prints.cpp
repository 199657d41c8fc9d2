// The person cards' prints over their rows as the card shows them (a model
// named by the database columns, behind a sort and a filter), with the
// phone lines read from the database.
#include <QDir>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "database/connection.h"
#include "parties/person_lists.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "tests/support/pdf_text.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

const QStringList card_columns{"serial", "laghab", "name",    "family", "address", "attach", "mobile",
                               "fax1",   "fax2",   "fax3",    "tabag",  "shoghol", "faliat", "bakhsh",
                               "artabat", "city",  "ostan",   "post_code", "e_mail", "internet"};

// The card's rows: persons 00001 .. 00004, each value naming its column
// and person ("family-3").
QStandardItemModel* card_rows(QObject* parent)
{
    auto* m = new QStandardItemModel(4, int(card_columns.size()), parent);
    for (int c = 0; c < card_columns.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, card_columns[c], column_name_role);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < card_columns.size(); ++c)
            m->setData(m->index(r, c), c == 0 ? QStringLiteral("0000%1").arg(r + 1)
                                              : QStringLiteral("%1-%2").arg(card_columns[c]).arg(r + 1));
    // Person 2 has no fax numbers.
    for (const char* fax : {"fax1", "fax2", "fax3"})
        m->setData(m->index(1, card_columns.indexOf(QLatin1String(fax))), QString());
    return m;
}

// The card sorted by code from the largest, person 3 filtered away.
class card_view : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return sourceModel()->index(row, 0, parent).data().toString() != QLatin1String("00003");
    }
};

} // namespace

class tst_person_prints : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QStandardItemModel* rows_ = nullptr;
    card_view* view_ = nullptr;

    report_context context() const
    {
        report_context c;
        c.conn = conn_.get();
        c.company = 1;
        return c;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"file_person_tel", "printer_driver"});
        rows_ = card_rows(this);
        view_ = new card_view(this);
        view_->setSourceModel(rows_);
        view_->sort(0, Qt::DescendingOrder);
    }
    void cleanupTestCase() { conn_.reset(); }
    void init() { fixture_.wipe(); }

    // The fax cell joins the three numbers with both separators, whatever
    // is empty; the phone cell the person's lines of this company in their
    // order, label=number parted by " ، ".
    void phone_cells_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("tel");
        QTest::newRow("two lines") << "00001" << "fax1-1 - fax2-1 , fax3-1" << QStringLiteral("دفتر=111 ، انبار=222");
        QTest::newRow("no faxes, no lines") << "00002" << " -  , " << QString();
        QTest::newRow("one line") << "00004" << "fax1-4 - fax2-4 , fax3-4" << QStringLiteral("منزل=444");
    }

    void phone_cells()
    {
        QFETCH(QString, serial);
        QFETCH(QString, fax);
        QFETCH(QString, tel);
        const QString insert = QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES (?, ?, ?, ?, ?)");
        // Entered out of order; another company's line of the same code.
        conn_->exec(insert, {"00001", QStringLiteral("انبار"), "222", 1, 2});
        conn_->exec(insert, {"00001", QStringLiteral("دفتر"), "111", 1, 1});
        conn_->exec(insert, {"00001", QStringLiteral("شعبه"), "999", 2, 0});
        conn_->exec(insert, {"00004", QStringLiteral("منزل"), "444", 1, 7});
        const std::vector<QStringList> out = phone_list_rows(*view_, context());
        QCOMPARE(int(out.size()), 3);
        for (const QStringList& row : out)
            if (row[phone_list_columns.indexOf(QLatin1String("serial"))] == serial) {
                QCOMPARE(row[phone_list_columns.indexOf(QLatin1String("fax"))], fax);
                QCOMPARE(row[phone_list_columns.indexOf(QLatin1String("tel"))], tel);
                return;
            }
        QFAIL("the person is not listed");
    }

    // Each of the 38 forms prints the card's rows in its order and filter,
    // numbered from 1; the lists carry the description, the label sheets
    // neither description nor row number nor page number.
    void every_form_prints_the_card_rows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("natural");
        QTest::addColumn<int>("number");   // 0: a sheet
        QTest::addColumn<int>("sheet");
        for (const bool natural : {true, false}) {
            for (int n = 1; n <= 16; ++n)
                QTest::newRow(qPrintable(person_list_form_name(natural, n))) << person_list_form_name(natural, n)
                                                                              << natural << n << 0;
            for (const person_sheet s : {person_sheet::description, person_sheet::phones, person_sheet::labels})
                QTest::newRow(qPrintable(person_sheet_form_name(natural, s)))
                    << person_sheet_form_name(natural, s) << natural << 0 << int(s);
        }
    }

    void every_form_prints_the_card_rows()
    {
        QFETCH(QString, form);
        QFETCH(bool, natural);
        QFETCH(int, number);
        QFETCH(int, sheet);
        const bool labels = number == 0 && person_sheet(sheet) == person_sheet::labels;
        const bool phones = number == 0 && person_sheet(sheet) == person_sheet::phones;
        const print_form_def def = number ? person_list_print_form(person_lists(natural).at(number - 1))
                                          : person_sheet_print_form(natural, person_sheet(sheet));
        QCOMPARE(def.name, form);
        // The wide lists print on A3 in landscape, as their page settings say.
        conn_->exec(QStringLiteral("DELETE FROM printer_driver"));
        if (def.layout().print_width > 16000)
            conn_->exec(QStringLiteral("INSERT INTO printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                                       "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                                       "printer_width, report_name, carbar_name, print_date_time, company) "
                                       "VALUES (2, 8, 300, 300, 300, 300, 1000, 1000, ?, '', 0, 1)"),
                        {form});
        print_form pf(def, context());
        QCOMPARE(pf.settings().paper_size, def.layout().print_width > 16000 ? 8 : 9);
        if (!labels)
            pf.set_text(QStringLiteral("Text1"), QStringLiteral("DESC-TEXT"));
        std::unique_ptr<QStandardItemModel> phone_rows;
        if (phones) {
            phone_rows = phone_list_model(*view_, context());
            pf.bind_rows(*phone_rows);
        } else {
            pf.bind_rows(*view_);
        }
        QTemporaryDir dir;
        // The Persian letters as a reader finds them, not their printed shapes.
        const QString text = test::pdf_text(*pf.run(), QDir(dir.path()).filePath(QStringLiteral("p.pdf")))
                                 .normalized(QString::NormalizationForm_KC);
        QVERIFY2(!text.isEmpty(), qPrintable(form));
        // Person 4 first, then 2 and 1; person 3 filtered away.
        const qsizetype p4 = text.indexOf(QStringLiteral("00004")), p2 = text.indexOf(QStringLiteral("00002"));
        const qsizetype p1 = text.indexOf(QStringLiteral("00001"));
        if (!labels) {
            QVERIFY2(p4 >= 0 && p4 < p2 && p2 < p1, qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("00003")));
            QVERIFY(text.contains(QStringLiteral("DESC-TEXT")));
            // Numbered from 1 in the card's order.
            for (const char* line : {"00004\\s+1\\b", "00002\\s+2\\b", "00001\\s+3\\b"})
                QVERIFY2(text.contains(QRegularExpression(QLatin1String(line))), line);
            QVERIFY(text.contains(QStringLiteral("صفحه")));
        }
        const qsizetype f4 = text.indexOf(QStringLiteral("family-4")), f2 = text.indexOf(QStringLiteral("family-2"));
        QVERIFY2(f4 >= 0 && f4 < f2 && f2 < text.indexOf(QStringLiteral("family-1")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("family-3")));
        if (labels) {
            QVERIFY(text.contains(QStringLiteral("address-4")));
            QVERIFY(!text.contains(QStringLiteral("00004")));
            QVERIFY(!text.contains(QStringLiteral("صفحه")));
            QVERIFY(!text.contains(QStringLiteral("اشخاص")));
            QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(^|\\s)[123](\\s|$)"))));
        }
        // The natural description list prints no first name.
        const bool names_printed = natural && (number > 0 || phones || labels);
        QCOMPARE(text.contains(QStringLiteral("name-4")), names_printed);
    }
};

KAVON_DB_TEST_MAIN(tst_person_prints)
#include "tst_person_prints.moc"
