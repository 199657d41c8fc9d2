#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/reports/letter_statistics.h"
#include "secretariat/reports/statistics_print.h"
#include "secretariat/reports/statistics_screen.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_title.h"
#include "services/ui/error_report.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_text.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::reports;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

struct letter {
    int company, kind, number;
    const char* date;
    int final;
    const char *mozoh, *aghdam, *center, *projeh, *morsal, *nameh, *tabag, *olaviat;
};

// Letters of the five kinds, finalised and not, in two companies; a subject
// with a quote and a percent sign; a centre code no centre holds in this
// company, an empty one, and two centres of one name.
const letter letters[] = {
    {1, 1, 1, "1403/01/05", 1, "قرارداد", "مدير", "C1", "P1", "پست", "اداري", "محرمانه", "فوري"},
    {1, 1, 2, "1403/01/10", 1, "قرارداد", "مدير", "C1", "P1", "پست", "اداري", "", "عادي"},
    {1, 2, 1, "1403/01/10", 1, "قرارداد", "دبير", "C2", "P9", "پيك", "", "عادي", "عادي"},
    {1, 3, 1, "1403/02/01", 1, "نامه 'ويژه' 50%", "", "C1", "P1", "", "اداري", "محرمانه", ""},
    {1, 4, 1, "1403/02/01", 1, "قرارداد", "مدير", "C1", "", "پست", "", "", ""},
    {1, 5, 1, "1403/02/15", 1, "پرونده", "مدير", "C9", "P1", "  ", "", "", ""},
    {1, 1, 3, "1403/05/01", 0, "قرارداد", "مدير", "C1", "P1", "پست", "اداري", "محرمانه", "فوري"},
    {1, 1, 4, "1403/03/01", 1, "قرارداد", "مدير", "C3", "P2", "پست", "اداري", "عادي", "فوري"},
    {1, 2, 2, "1403/04/01", 1, "بودجه", "دبير", "", "P2", "پيك", "اداري", "عادي", "عادي"},
    {2, 1, 1, "1403/01/01", 1, "قرارداد", "مدير", "C9", "P1", "پست", "اداري", "عادي", "فوري"},
};

QString row_text(const statistic_row& r)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(r.key).arg(r.incoming).arg(r.outgoing).arg(r.internal).arg(r.all);
}

QStringList texts(const std::vector<statistic_row>& rows)
{
    QStringList out;
    for (const statistic_row& r : rows)
        out << row_text(r);
    return out;
}

QString pdf_text(const report_document& doc, const QString& pdf)
{
    // Letters come out in their presentation forms: back to the plain ones.
    return test::pdf_text(doc, pdf).normalized(QString::NormalizationForm_KC);
}

// The numbers of a printed line as they stand, thousands commas dropped.
QList<qint64> numbers_of(const QString& line)
{
    QList<qint64> out;
    static const QRegularExpression number(QStringLiteral("\\d[\\d,]*"));
    for (auto m = number.globalMatch(line); m.hasNext();)
        out << m.next().captured().remove(QLatin1Char(',')).toLongLong();
    return out;
}

QList<qint64> sorted(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

// The five letter statistics over one set of letters: what each counts,
// how it groups and orders, the dates it opens with, the grid that shows a
// zero empty, and the print with its page and report sums.
class tst_letter_statistics : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    void seed()
    {
        for (const letter& l : letters)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, final, mozoh, "
                                       "aghdam, center, projeh, morsal, nameh, tabag, olaviat) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {l.company, l.kind, l.number, QString::fromLatin1(l.date), l.final, u(l.mozoh), u(l.aghdam),
                         QString::fromLatin1(l.center), QString::fromLatin1(l.projeh), u(l.morsal), u(l.nameh),
                         u(l.tabag), u(l.olaviat)});
        const struct {
            const char *table, *code, *name;
            int company;
        } places[] = {{"center", "C1", "مركز تهران", 1}, {"center", "C2", "مركز شيراز", 1},
                      {"center", "C3", "مركز تهران", 1}, {"center", "C9", "مركز اصفهان", 2},
                      {"projeh", "P1", "پروژه سد", 1},    {"projeh", "P2", "پروژه پل", 1},
                      {"projeh", "P9", "پروژه راه", 2}};
        for (const auto& p : places) {
            const QString t = QString::fromLatin1(p.table);
            conn_->exec(QStringLiteral("INSERT INTO %1 (%1_code, %1_name, company) VALUES (?, ?, ?)").arg(t),
                        {QString::fromLatin1(p.code), u(p.name), p.company});
        }
    }

    void set_rule(int rule)
    {
        conn_->exec(QStringLiteral("DELETE FROM Kavon_setup"));
        if (rule > 0)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
    }

    statistics_screen* open_statistic(const QString& form)
    {
        if (!open_form(form))
            return nullptr;
        return qobject_cast<statistics_screen*>(test::open_child(area_, form));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"kavon_sanad", "center", "projeh", "Kavon_setup", "printer_driver", "tables_status"});
        test::create_tables(*conn_, {QStringLiteral("tittle_report")});
        save_report_titles(*conn_, 1, title_catalogue());
        area_ = test::make_form_host(main_, QSize(1200, 800));
        masterdata::register_list_forms();
        register_secretariat_forms();
        data_root::set(test::temp_data_root());
        install_error_reporter();
    }

    void init()
    {
        fixture_.wipe();
        seed();
        current_login() = test::admin_session(conn_, 5, 1);
        dialogues_.start();
    }

    void cleanup()
    {
        area_->closeAllSubWindows();
        QCoreApplication::processEvents();
        dialogues_.stop();
    }

    // Each statistic over a range of registration dates: the finalised
    // letters of the company, incoming, outgoing and internal counted apart
    // and every kind (archive documents 4 and drafted letters 5 too) in the
    // sum; keys in Persian order; centres and projects by name, a code no
    // centre of the company holds dropped; the kinds statistic in four
    // labelled blocks, empty values left out.
    void counts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");
        const QString blank = QStringLiteral("    /  /  ");
        QTest::newRow("subject, every date")
            << "kavon_amar_mozoh" << blank << blank
            << QStringList{u("بودجه|0|1|0|1"), u("پرونده|0|0|0|1"), u("قرارداد|3|1|0|5"), u("نامه 'ويژه' 50%|0|0|1|1")};
        QTest::newRow("subject, both ends included")
            << "kavon_amar_mozoh" << "1403/01/10" << "1403/02/01"
            << QStringList{u("قرارداد|1|1|0|3"), u("نامه 'ويژه' 50%|0|0|1|1")};
        QTest::newRow("subject, no lower bound")
            << "kavon_amar_mozoh" << blank << "1403/01/05" << QStringList{u("قرارداد|1|0|0|1")};
        QTest::newRow("subject, nothing in range") << "kavon_amar_mozoh" << "1403/06/01" << "" << QStringList{};
        QTest::newRow("actioner, the empty one a row")
            << "kavon_amar_aghdam" << blank << blank << QStringList{u("|0|0|1|1"), u("دبير|0|2|0|2"), u("مدير|3|0|0|5")};
        QTest::newRow("centres by name")
            << "kavon_amar_center" << blank << blank << QStringList{u("مركز تهران|3|0|1|5"), u("مركز شيراز|0|1|0|1")};
        QTest::newRow("projects by name")
            << "kavon_amar_projeh" << blank << blank << QStringList{u("پروژه پل|1|1|0|2"), u("پروژه سد|2|0|1|4")};
        QTest::newRow("kinds in four blocks")
            << "kavon_amar_morsal" << blank << blank
            << QStringList{u("مرسله - پست|3|0|0|4"), u("مرسله - پيك|0|2|0|2"), u("موضوع - اداري|3|1|1|5"),
                           u("طبقه - عادي|1|2|0|3"),  u("طبقه - محرمانه|1|0|1|2"), u("الويت - عادي|1|2|0|3"),
                           u("الويت - فوري|2|0|0|2")};
    }
    void counts()
    {
        QFETCH(QString, form);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        const statistic_decl* decl = find_statistic(form);
        QVERIFY(decl);
        QCOMPARE(texts(count_letters(kit::store_login(current_login()), *decl, from, to)), rows);
        // The screen shows the same rows, counted when "محاسبه" is pressed.
        statistics_screen* screen = open_statistic(form);
        QVERIFY(screen);
        screen->from_date()->set_date_text(from.isEmpty() ? QStringLiteral("    /  /  ") : from);
        screen->to_date()->set_date_text(to.isEmpty() ? QStringLiteral("    /  /  ") : to);
        test::click(screen, "m_calc");
        QCOMPARE(texts(screen->rows()->statistic_rows()), rows);
        QCOMPARE(screen->grid()->row_count(), int(rows.size()));
    }

    // The grid's columns in their order; a zero count shows as an empty
    // cell while the print reads it as 0.
    void zero_shows_empty()
    {
        statistics_screen* screen = open_statistic(QStringLiteral("kavon_amar_mozoh"));
        QVERIFY(screen);
        screen->from_date()->set_date_text(QStringLiteral("    /  /  "));
        screen->to_date()->set_date_text(QStringLiteral("    /  /  "));
        QVERIFY(screen->calculate());
        QAbstractItemModel* grid = screen->grid()->model();
        QStringList captions;
        for (int c = 0; c < grid->columnCount(); ++c)
            captions << grid->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{u("موضوع نامه"), u("نامه هاي وارده"), u("نامه هاي صادره"),
                                        u("نامه هاي داخلي"), u("جمع")}));
        // بودجه: one outgoing letter.
        const QStringList shown = {grid->index(0, 0).data().toString(), grid->index(0, 1).data().toString(),
                                   grid->index(0, 2).data().toString(), grid->index(0, 3).data().toString(),
                                   grid->index(0, 4).data().toString()};
        QCOMPARE(shown, (QStringList{u("بودجه"), QString(), QStringLiteral("1"), QString(), QStringLiteral("1")}));
        QCOMPARE(grid->index(0, 3).data(Qt::EditRole).toLongLong(), 0);
    }

    // The dates a statistic opens with: the latest registration date of
    // any letter of the company, final or not, and the earliest one or the
    // latest one by check_date_report; a missing settings row reads as its
    // default (1); a company without letters opens blank.
    void opening_dates_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("earliest") << 1 << 1 << "1403/01/05" << "1403/05/01";
        QTest::newRow("latest") << 2 << 1 << "1403/05/01" << "1403/05/01";
        QTest::newRow("no settings row") << 0 << 1 << "1403/01/05" << "1403/05/01";
        QTest::newRow("no letters") << 1 << 3 << "    /  /  " << "    /  /  ";
    }
    void opening_dates()
    {
        QFETCH(int, rule);
        QFETCH(int, company);
        QFETCH(QString, from);
        QFETCH(QString, to);
        set_rule(rule);
        current_login() = test::admin_session(conn_, 5, short(company));
        statistics_screen* screen = open_statistic(QStringLiteral("kavon_amar_center"));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u("گزارش آماري از مراكز & اتوماسيون اداري"));
        QCOMPARE(screen->from_date()->date_text(), from);
        QCOMPARE(screen->to_date()->date_text(), to);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")).toInt(), rule > 0 ? 1 : 0);
        // "تا" copies the first date into the second.
        screen->from_date()->set_date_text(QStringLiteral("1403/02/01"));
        test::click(screen, "SSCommand1");
        QCOMPARE(screen->to_date()->date_text(), QStringLiteral("1403/02/01"));
    }

    // An impossible date keeps its box's focus with the message and
    // counts nothing.
    void a_wrong_date_counts_nothing()
    {
        statistics_screen* screen = open_statistic(QStringLiteral("kavon_amar_mozoh"));
        QVERIFY(screen);
        screen->from_date()->set_date_text(QStringLiteral("1403/13/40"));
        QVERIFY(!screen->calculate());
        QCOMPARE(screen->rows()->rowCount(), 0);
        QVERIFY(!dialogues_.shown.isEmpty());
    }

    // A print of three pages and more: every page's "جمع صفحه" sums its
    // own rows, every page's "جمع گزارش" the rows so far, and the last one
    // equals the totals of the screen's rows, with thousands separated.
    void three_page_print_sums()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
        fixture_.wipe({QStringLiteral("kavon_sanad")});
        conn_->exec(QStringLiteral(
            "INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, final, mozoh) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "SELECT 1, i % 5 + 1, i, '1403/01/01', 1, 'موضوع ' || (1000 + i % 131) FROM n"));
        statistics_screen* screen = open_statistic(QStringLiteral("kavon_amar_mozoh"));
        QVERIFY(screen);
        QVERIFY(screen->calculate());
        QCOMPARE(screen->rows()->rowCount(), 131);
        qint64 in = 0, out = 0, internal = 0, all = 0;
        for (const statistic_row& r : screen->rows()->statistic_rows()) {
            in += r.incoming;
            out += r.outgoing;
            internal += r.internal;
            all += r.all;
        }
        QCOMPARE(all, 3000);
        report_context context;
        context.conn = conn_.get();
        context.company = 1;
        context.fiscal_year = QStringLiteral("1403");
        std::unique_ptr<print_form> form = statistic_print_form(*screen, context);
        QVERIFY(form);
        QCOMPARE(form->title(), u("گزارش آمار موضوع نامه"));
        const std::shared_ptr<report_document> doc = form->run();
        QVERIFY(doc->page_count() >= 3);
        const QString text = pdf_text(*doc, QDir(dir_.path()).filePath(QStringLiteral("statistic.pdf")));
        QVERIFY(text.contains(QStringLiteral("1403/01/01")));
        QVERIFY(text.contains(QStringLiteral("3,000")));
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QList<qint64> running = {0, 0, 0, 0};
        int checked = 0;
        for (const QString& page : pages) {
            QList<qint64> page_sums, report_sums;
            for (const QString& line : page.split(QLatin1Char('\n'))) {
                if (line.contains(u("جمع صفحه")))
                    page_sums = numbers_of(line);
                else if (line.contains(u("جمع گزارش")))
                    report_sums = numbers_of(line);
            }
            if (page_sums.isEmpty())
                continue;
            // The four columns' sums in the order they stand on the line,
            // the same on every page.
            QCOMPARE(page_sums.size(), 4);
            QCOMPARE(report_sums.size(), 4);
            for (int i = 0; i < 4; ++i)
                running[i] += page_sums[i];
            QCOMPARE(report_sums, running);
            ++checked;
        }
        QCOMPARE(checked, doc->page_count());
        QCOMPARE(sorted(running), sorted({in, out, internal, all}));
    }
};

KAVON_DB_TEST_MAIN(tst_letter_statistics)
#include "tst_letter_statistics.moc"
