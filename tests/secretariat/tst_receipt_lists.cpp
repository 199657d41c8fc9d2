// The receipt lists of finalised letters on the engine under test: what
// they list and open with, the row bounds they refuse, the letter they hand
// to the register and the signature sheet they print.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/admin/receipt_list_form.h"
#include "secretariat/admin/receipt_list_print.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_kind;

Q_DECLARE_METATYPE(letter_kind)

namespace {

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The register rows the screen lists, in order.
QList<qint64> listed(receipt_list_form& screen)
{
    QList<qint64> out;
    for (int r = 0; r < screen.rows()->rowCount(); ++r)
        out << screen.rows()->key(r).toLongLong();
    return out;
}

QString cell(receipt_list_form& screen, int row, const QString& field)
{
    return screen.rows()->value(row, screen.rows()->column_of(field)).toString();
}

} // namespace

class tst_receipt_lists : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    QTemporaryDir dir_;

    std::unique_ptr<receipt_list_form> open(letter_kind kind)
    {
        return test::created_form<receipt_list_form>(
            kind == letter_kind::incoming ? QStringLiteral("kavon_auto_rasead_in") : QStringLiteral("kavon_auto_rasead_out"));
    }

    void final_letter(int kind, qint64 number, const QString& date, const QString& gir = {}, short company = 1)
    {
        test::put_letter(*conn_, kind, number, {}, date, company, 1);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET gir = ?, faras = ?, peavast = ?, name_gir = ? "
                                   "WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
                    {gir, gir, QStringLiteral("دو برگ"), QStringLiteral("مدير"), company, kind, number});
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables);
        register_secretariat_forms();
    }

    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = invalid;
        current_rights().clear();
        dialogues_.start();
        // Incoming: 1, 3, 4 final, 2 not; outgoing: 1 and 2 final, 3 not;
        // the other company's final letter 5 of each kind.
        final_letter(1, 1, QStringLiteral("1403/01/10"));
        test::put_letter(*conn_, 1, 2, {}, QStringLiteral("1403/01/20"));
        final_letter(1, 3, QStringLiteral("1403/02/05"));
        final_letter(1, 4, QStringLiteral("1403/03/01"));
        final_letter(1, 5, QStringLiteral("1403/02/01"), {}, 2);
        final_letter(2, 1, QStringLiteral("1403/01/11"), QStringLiteral("P1"));
        final_letter(2, 2, QStringLiteral("1403/01/12"), QStringLiteral("X9"));
        test::put_letter(*conn_, 2, 3, {}, QStringLiteral("1403/01/13"));
        final_letter(2, 5, QStringLiteral("1403/01/12"), QStringLiteral("P1"), 2);
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, address, no_person, company)"
                                   " VALUES ('P1', '1403/01/01', 'رضايي', 'علي', 'مهندس', 'تهران، خيابان آزادي', 1, 1)"));
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Only finalised letters of the company, within the bounds; a blank
    // date or a row bound of 0 sets no bound on its side.
    void listing_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("from_date");
        QTest::addColumn<QString>("to_date");
        QTest::addColumn<QString>("from_row");
        QTest::addColumn<QString>("to_row");
        QTest::addColumn<QList<qint64>>("expected");
        const QString blank = empty_date_text;
        QTest::newRow("every final incoming") << letter_kind::incoming << blank << blank << "" << "" << QList<qint64>{1, 3, 4};
        QTest::newRow("dates") << letter_kind::incoming << "1403/01/11" << "1403/02/05" << "0" << "0" << QList<qint64>{3};
        QTest::newRow("blank last date") << letter_kind::incoming << "1403/02/01" << blank << "" << "" << QList<qint64>{3, 4};
        QTest::newRow("rows") << letter_kind::incoming << blank << blank << "2" << "3" << QList<qint64>{3};
        QTest::newRow("first row only") << letter_kind::incoming << blank << blank << "3" << "0" << QList<qint64>{3, 4};
        QTest::newRow("first date after last") << letter_kind::incoming << "1403/03/01" << "1403/01/01" << "" << ""
                                               << QList<qint64>{};
        QTest::newRow("every final outgoing") << letter_kind::outgoing << blank << blank << "" << "" << QList<qint64>{1, 2};
    }

    void listing()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, from_date);
        QFETCH(QString, to_date);
        QFETCH(QString, from_row);
        QFETCH(QString, to_row);
        QFETCH(QList<qint64>, expected);
        auto screen = open(kind);
        QVERIFY(screen);
        screen->from_date()->set_date_text(from_date);
        screen->to_date()->set_date_text(to_date);
        screen->from_row()->setText(from_row);
        screen->to_row()->setText(to_row);
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), expected);
        // Blank row boxes read "0" afterwards.
        if (from_row.isEmpty())
            QCOMPARE(screen->from_row()->text(), QStringLiteral("0"));
        QVERIFY(shown_.isEmpty());
    }

    // A list longer than a page shows its first page at once and the rest
    // as the grid is walked down: every finalised letter within the bounds
    // once, in register order, the open ones between them passed over, and
    // the count the row boxes show is the whole list's.
    void long_listing_data()
    {
        QTest::addColumn<QString>("from_date");
        QTest::addColumn<QString>("to_date");
        QTest::addColumn<QString>("from_row");
        QTest::addColumn<QString>("to_row");
        QTest::newRow("every final") << QString(empty_date_text) << QString(empty_date_text) << "" << "";
        QTest::newRow("dates") << "1403/02/01" << "1403/05/31" << "" << "";
        QTest::newRow("rows") << QString(empty_date_text) << QString(empty_date_text) << "150" << "1700";
        QTest::newRow("dates and rows") << "1403/03/01" << "1403/12/29" << "700" << "0";
    }

    void long_listing()
    {
        QFETCH(QString, from_date);
        QFETCH(QString, to_date);
        QFETCH(QString, from_row);
        QFETCH(QString, to_row);
        // 2,000 incoming letters after the four above, 200 a month; every
        // third one left open.
        {
            transaction tx(*conn_);
            for (int n = 10; n < 2010; ++n)
                test::put_letter(*conn_, 1, n, {}, QStringLiteral("1403/%1/15").arg((n - 10) / 200 + 1, 2, 10, QChar(u'0')),
                                 1, n % 3 == 0 ? 0 : 1);
            tx.commit();
        }
        const auto within = [&](qint64 n, const QString& date) {
            return (from_date == empty_date_text || date >= from_date) && (to_date == empty_date_text || date <= to_date)
                   && (from_row.toLongLong() == 0 || n >= from_row.toLongLong())
                   && (to_row.toLongLong() == 0 || n <= to_row.toLongLong());
        };
        QList<qint64> expected;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT daftar_num, daftar_date FROM kavon_sanad WHERE "
                                                                "company = 1 AND no_sanad = 1 AND final = 1 ORDER BY daftar_num")))
            if (within(r.at(0).toLongLong(), r.at(1).toString()))
                expected << r.at(0).toLongLong();
        QVERIFY(expected.size() > 400);
        auto screen = open(letter_kind::incoming);
        screen->from_date()->set_date_text(from_date);
        screen->to_date()->set_date_text(to_date);
        screen->from_row()->setText(from_row);
        screen->to_row()->setText(to_row);
        QVERIFY(screen->calculate());
        QVERIFY(screen->rows()->rowCount() < expected.size());
        QCOMPARE(screen->rows()->total_rows(), qint64(expected.size()));
        QCOMPARE(screen->grid()->held_row_count(), int(expected.size()));
        screen->rows()->fetch_all();
        QCOMPARE(listed(*screen), expected);
        const int last = screen->rows()->rowCount() - 1;
        QCOMPARE(cell(*screen, last, QStringLiteral("daftar_num")).toLongLong(), expected.back());
        QCOMPARE(cell(*screen, last, QStringLiteral("nameh_num")), QStringLiteral("N-%1").arg(expected.back()));
        QVERIFY(shown_.isEmpty());
    }

    // A listing walks the register only when its dates keep every
    // finalised letter the list opened with.
    void dates_hold_data()
    {
        QTest::addColumn<QString>("first");    // the opened dates
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from_date");
        QTest::addColumn<QString>("to_date");
        QTest::addColumn<bool>("hold");
        const QString blank = empty_date_text;
        QTest::newRow("the opened dates") << "1403/01/10" << "1403/03/01" << "1403/01/10" << "1403/03/01" << true;
        QTest::newRow("blank dates") << "1403/01/10" << "1403/03/01" << blank << "" << true;
        QTest::newRow("wider") << "1403/01/10" << "1403/03/01" << "1403/01/01" << "1403/12/29" << true;
        QTest::newRow("the last day only") << "1403/01/10" << "1403/03/01" << "1403/03/01" << "1403/03/01" << false;
        QTest::newRow("an earlier end") << "1403/01/10" << "1403/03/01" << blank << "1403/02/30" << false;
        QTest::newRow("none final, dates typed") << blank << blank << "1403/01/01" << "1403/12/29" << false;
        QTest::newRow("none final, blank dates") << blank << blank << blank << blank << true;
    }

    void dates_hold()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, from_date);
        QFETCH(QString, to_date);
        QFETCH(bool, hold);
        receipt_bounds opened{first, last, {}, {}, first};
        QCOMPARE(receipt_dates_hold(opened, from_date, to_date), hold);
    }

    // The boxes open on the company's finalised letters of the kind: the
    // first date by the settings' rule (a missing settings row is read as
    // the table's defaults and not made).
    void opening_bounds_data()
    {
        QTest::addColumn<int>("rule");   // 0: no settings row
        QTest::addColumn<bool>("none_final");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("earliest first") << 1 << false << QStringList{"1403/01/10", "1403/03/01", "1", "4"};
        QTest::newRow("the last day only") << 2 << false << QStringList{"1403/03/01", "1403/03/01", "1", "4"};
        QTest::newRow("no settings row") << 0 << false << QStringList{"1403/01/10", "1403/03/01", "1", "4"};
        QTest::newRow("no final letter") << 1 << true << QStringList{empty_date_text, empty_date_text, "", ""};
    }

    void opening_bounds()
    {
        QFETCH(int, rule);
        QFETCH(bool, none_final);
        QFETCH(QStringList, boxes);
        if (rule)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
        if (none_final)
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 0 WHERE company = 1 AND no_sanad = 1"));
        auto screen = open(letter_kind::incoming);
        QVERIFY(screen);
        QCOMPARE((QStringList{screen->from_date()->date_text(), screen->to_date()->date_text(), screen->from_row()->text(),
                              screen->to_row()->text()}),
                 boxes);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")).toInt(), rule ? 1 : 0);
        QVERIFY(!screen->rows() || screen->rows()->rowCount() == 0);   // nothing listed before "محاسبه"
        // Each "تا" copies its first box into the second.
        for (const char* name : {"SSCommand1", "SSCommand15"}) {
            auto* copy = screen->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(copy);
            QCOMPARE(copy->text(), QStringLiteral("تا"));
            copy->click();
        }
        QCOMPARE(screen->to_date()->date_text(), boxes[0]);
        QCOMPARE(screen->to_row()->text(), boxes[2]);
    }

    // Where the kind's last letters are all open, the greatest finalised
    // row and date take a pass over the kind: with the earliest date first
    // the list opens without them and fills their boxes once read beside
    // the window (a box typed in meanwhile is kept), listing the same
    // letters before and after; with the last day only the boxes need the
    // last date and are filled at once.
    void far_bounds_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("typed");   // into the last row box at once
        QTest::addColumn<QStringList>("opened");   // the boxes at once ("?": either blank or filled)
        QTest::addColumn<QStringList>("boxes");    // and once the pass is read
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("earliest first") << 1 << "" << QStringList{"1403/01/10", "?", "1", "?"}
                                        << QStringList{"1403/01/10", "1403/03/01", "1", "4"} << QList<qint64>{1, 3, 4};
        QTest::newRow("typed meanwhile") << 1 << "3" << QStringList{"1403/01/10", "?", "1", "3"}
                                         << QStringList{"1403/01/10", "1403/03/01", "1", "3"} << QList<qint64>{1, 3};
        QTest::newRow("the last day only") << 2 << "" << QStringList{"1403/03/01", "1403/03/01", "1", "4"}
                                           << QStringList{"1403/03/01", "1403/03/01", "1", "4"} << QList<qint64>{4};
    }

    void far_bounds()
    {
        QFETCH(int, rule);
        QFETCH(QString, typed);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, boxes);
        QFETCH(QList<qint64>, expected);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, ?)"), {rule});
        {
            transaction tx(*conn_);
            for (int n = 10; n < 410; ++n)
                test::put_letter(*conn_, 1, n, {}, QStringLiteral("1403/04/15"));
            tx.commit();
        }
        auto screen = open(letter_kind::incoming);
        QVERIFY(screen);
        if (!typed.isEmpty()) {
            screen->to_row()->clear();
            QTest::keyClicks(screen->to_row(), typed);
        }
        const auto texts = [&] {
            return QStringList{screen->from_date()->date_text(), screen->to_date()->date_text(), screen->from_row()->text(),
                               screen->to_row()->text()};
        };
        const QStringList now = texts();
        for (int i = 0; i < 4; ++i)
            if (opened[i] != QStringLiteral("?"))
                QCOMPARE(now[i], opened[i]);
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), expected);
        QTRY_COMPARE_WITH_TIMEOUT(texts(), boxes, 60000);
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), expected);
        QVERIFY(shown_.isEmpty());
    }

    // The outgoing list looks the recipient up: an unknown party gives an
    // empty name and address and the letter is still listed.
    void outgoing_parties()
    {
        auto screen = open(letter_kind::outgoing);
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), (QList<qint64>{1, 2}));
        QCOMPARE(cell(*screen, 0, QStringLiteral("gir_name")), QStringLiteral("رضايي علي مهندس"));
        QCOMPARE(cell(*screen, 0, QStringLiteral("address")), QStringLiteral("تهران، خيابان آزادي"));
        QCOMPARE(cell(*screen, 1, QStringLiteral("gir_name")), QString());
        QCOMPARE(cell(*screen, 1, QStringLiteral("address")), QString());
        QCOMPARE(cell(*screen, 1, QStringLiteral("peavast")), QStringLiteral("دو برگ"));
    }

    // A row bound that is not a whole number never reaches the query: it
    // is refused, the focus stays in its box and the list is unchanged.
    void row_bounds_refused_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a comma") << true << "12,5";
        QTest::newRow("a point") << false << "1.5";
        QTest::newRow("a letter") << true << "1a";
        QTest::newRow("a sign") << false << "-3";
        QTest::newRow("a quote") << true << "1'--";
    }

    void row_bounds_refused()
    {
        QFETCH(bool, first);
        QFETCH(QString, typed);
        auto screen = open(letter_kind::incoming);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QVERIFY(screen->calculate());
        QCOMPARE(screen->rows()->rowCount(), 3);
        QLineEdit* box = first ? screen->from_row() : screen->to_row();
        box->setText(typed);
        QVERIFY(!screen->calculate());
        QCOMPARE(shown_, QStringList{invalid});
        QCOMPARE(screen->rows()->rowCount(), 3);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    }

    // "سند" hands the current row's register number to the register
    // screen through the opener, only with the register's right.
    void letter_button_opens_the_register()
    {
        QVariant asked;
        int opened = 0;
        form_registry::instance().add(QStringLiteral("kavon_auto_nameh_out"), [&](const form_args& a) -> QWidget* {
            ++opened;
            asked = a.value(QStringLiteral("key"));
            return nullptr;
        });
        auto screen = open(letter_kind::outgoing);
        QVERIFY(!screen->open_letter());   // nothing listed yet
        QVERIFY(screen->calculate());
        screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 1));
        QVERIFY(!screen->open_letter());   // no right
        QCOMPARE(opened, 0);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_OUT"));
        current_rights().set(r);
        screen->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(opened, 1);
        QCOMPARE(asked.toLongLong(), 2);
        QVERIFY(shown_.isEmpty());
        form_registry::instance().remove(QStringLiteral("kavon_auto_nameh_out"));
    }

    // The print form prints the listed letters numbered from 1 with the
    // filter boxes in its header and the empty signature column; with no
    // row listed it prints nothing.
    void print_to_pdf_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("from_row");
        QTest::addColumn<QStringList>("expected");   // header parts, then the numbered lines
        QTest::newRow("incoming") << letter_kind::incoming << "kavon_auto_rasead_in_rep" << "2"
                                  << QStringList{"رديف دفتر;شماره نامه;تاريخ نامه;پيوست;فرستنده;گيرنده;واحد گيرنده;محل امضاء",
                                                 ": از رديف دفتر;2;", "\n1;3;N-3;1403/01/09;دو برگ;;مدير;دبيرخانه;\n",
                                                 "\n2;4;N-4;1403/01/09;دو برگ;;مدير;دبيرخانه;\n"};
        QTest::newRow("outgoing") << letter_kind::outgoing << "kavon_auto_RASEAD_OUT_REP" << "1"
                                  << QStringList{"رديف دفتر;شماره نامه;تاريخ نامه;پيوست;گيرنده;آدرس;محل امضاء",
                                                 ": از رديف دفتر;1;",
                                                 "\n1;1;N-1;1403/01/09;دو برگ;رضايي علي مهندس;تهران، خيابان آزادي;\n",
                                                 "\n2;2;N-2;1403/01/09;دو برگ;;;\n"};
    }

    void print_to_pdf()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, form);
        QFETCH(QString, from_row);
        QFETCH(QStringList, expected);
        report_context context;
        context.company = 1;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.show_print_time = false;
        context.title_lookup = [](const QString& key) { return key == QLatin1String("kavon_auto_rasead_in")
                                                                    ? QStringLiteral("رسيد نامه هاي وارده")
                                                                    : QStringLiteral("رسيد نامه هاي صادره"); };
        auto screen = open(kind);
        QVERIFY(!receipt_print_form(*screen, context));   // nothing listed: nothing printed
        screen->from_row()->setText(from_row);
        QVERIFY(screen->calculate());
        std::unique_ptr<print_form> sheet = receipt_print_form(*screen, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), form);
        QVERIFY(sheet->title().contains(kind == letter_kind::incoming ? QStringLiteral("رسيد نامه هاي وارده")
                                                                       : QStringLiteral("رسيد نامه هاي صادره")));
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString pdf = dir_.filePath(QStringLiteral("receipts.pdf"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString txt = dir_.filePath(QStringLiteral("receipts.txt"));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& part : expected + QStringList{QStringLiteral("شركت نمونه")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in:\n") + text));
    }
};

KAVON_DB_TEST_MAIN(tst_receipt_lists)
#include "tst_receipt_lists.moc"
