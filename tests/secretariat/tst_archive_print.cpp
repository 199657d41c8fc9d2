// The archive document's sheet printed from its screen, on the engine under
// test: its title, the eight header boxes as they stand (an edit not yet
// saved included), the stored referral lines numbered from 1 and the
// signature line; a new document being typed and an empty register print
// the header alone.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_print.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

const QString me = QStringLiteral("مهدي");
const QString action = QStringLiteral("جهت بررسي");

} // namespace

class tst_archive_print : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    void put_document(qint64 number, const QString& title)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                   "tabag, olaviat, baygan_date, baygan_place, attach, final, batel) "
                                   "VALUES (1, 4, ?, '1403/01/05', 'قرارداد', ?, 'محرمانه', 'مالي', '1403/01/20', "
                                   "'قفسه 3', 'نسخه اصل', 0, 0)"),
                    {number, title});
    }

    void put_line(qint64 number, int radif, const QString& to, const QString& answer = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, "
                                   "aghdam, olaviat, arja_date, pasokh, status, person_pasokh, return_date) "
                                   "VALUES (?, ?, 1, 4, ?, ?, ?, ?, 'عادي', '1403/01/21', ?, 'ارجاع شده', ?, ?)"),
                    {number, radif, 100 + radif, to, me, action, answer, answer.isEmpty() ? QString() : to,
                     answer.isEmpty() ? QString() : QStringLiteral("1403/01/22")});
    }

    // The sheet of the screen printed to PDF and read back as text: one
    // line per band instance, its texts separated by ';'.
    QStringList printed(const sender_form& form)
    {
        report_context c;
        c.company = 1;
        c.header_1 = QStringLiteral("شركت نمونه");
        c.show_print_time = false;
        std::unique_ptr<print_form> sheet = sender_print_form(form, c);
        if (!sheet)
            return {QStringLiteral("no sheet")};
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString pdf = dir_.filePath(QStringLiteral("archive.pdf"));
        const QString txt = dir_.filePath(QStringLiteral("archive.txt"));
        if (!export_pdf(*pages, pdf) || QFileInfo(pdf).size() < 1000 || !export_text(*pages, txt))
            return {QStringLiteral("not printed")};
        QFile file(txt);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("not printed")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The table's lines: those that start with a row number.
    static QStringList table_lines(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (!l.isEmpty() && l.at(0).isDigit() && l.contains(action))
                out << l;
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::sender_screen_tables());
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::sender_screen_session(conn_);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The shown document prints its header as the boxes hold it and its
    // three stored lines numbered 1 to 3 (stored numbers 0, 4 and 7 not
    // printed); a new document typed, an empty register and a document
    // without lines print the header alone.
    void sheet_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("numbered");
        QTest::newRow("shown with three lines") << "shown" << 3;
        QTest::newRow("new document typed") << "new" << 0;
        QTest::newRow("empty register") << "empty" << 0;
        QTest::newRow("shown without lines") << "bare" << 0;
    }

    void sheet()
    {
        QFETCH(QString, state);
        QFETCH(int, numbered);
        if (state != QLatin1String("empty")) {
            put_document(1, QStringLiteral("اولي"));
            put_document(2, QStringLiteral("دومي"));
        }
        if (state != QLatin1String("bare")) {
            put_line(2, 0, QStringLiteral("علي"), QStringLiteral("بررسي شد"));
            put_line(2, 4, QStringLiteral("سارا"));
            put_line(2, 7, QStringLiteral("رضا"));
            // Another kind's lines under the same number stay off the sheet.
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, "
                                       "aghdam, status) VALUES (2, 1, 1, 5, 9, 'حميد', ?, ?, 'ارجاع شده')"),
                        {me, action});
        }
        auto form = std::make_unique<sender_form>(sender_kind::archive, state_);
        form->set_opening_key(2);
        form->machine();
        test::activate_window(*form);
        if (state == QLatin1String("new")) {
            form->append();
            QVERIFY(form->machine().adding());
            test::set_box_text(*form, QStringLiteral("mtabag"), QStringLiteral("عادي"));
        } else if (state != QLatin1String("empty")) {
            QCOMPARE(form->shown().number, qint64(2));
            // Typed over and not saved: printed as typed.
            test::set_box_text(*form, QStringLiteral("mattach"), QStringLiteral("نسخه اصل و دو رونوشت"));
        }

        const QStringList lines = printed(*form);
        const QString all = lines.join(u'\n');
        for (const QString& part : {QStringLiteral("شركت نمونه"), QStringLiteral("بايگاني و آرشيو"),
                                    QStringLiteral("امضا مسئول"), QStringLiteral(": سريال"), QStringLiteral(": توضيحات"),
                                    QStringLiteral("رديف;فرستنده;گيرنده;اقدام;الويت;پاسخ گيرنده;تاريخ ارجاع;"
                                                   "تاريخ پاسخ;وضعيت;نام پاسخ دهنده")})
            QVERIFY2(all.contains(part), qPrintable(part + u'\n' + all));
        // The active user and the answer box of the request sheet are not there.
        QVERIFY(!all.contains(QStringLiteral("کاربر فعال")));
        QVERIFY(!all.contains(QStringLiteral(": پاسخ;")));
        if (state == QLatin1String("shown") || state == QLatin1String("bare")) {
            for (const QString& part :
                 {QStringLiteral(": سريال;2"), QStringLiteral(": تاريخ ثبت;1403/01/05"), QStringLiteral(": موضوع;قرارداد"),
                  QStringLiteral(": گروه بندي;مالي"), QStringLiteral(": طبقه بندي;محرمانه"),
                  QStringLiteral(": محل بايگاني;قفسه 3"), QStringLiteral(": تاريخ بايگاني;1403/01/20"),
                  QStringLiteral(": توضيحات;نسخه اصل و دو رونوشت")})
                QVERIFY2(all.contains(part), qPrintable(part + u'\n' + all));
            // The title is not printed.
            QVERIFY(!all.contains(QStringLiteral("دومي")));
        }
        if (state == QLatin1String("new")) {
            // New keeps the date and subject; the class typed prints.
            QVERIFY2(all.contains(QStringLiteral(": طبقه بندي;عادي")), qPrintable(all));
            QVERIFY2(all.contains(QStringLiteral(": موضوع;قرارداد")), qPrintable(all));
        }
        const QStringList table = table_lines(lines);
        QCOMPARE(table.size(), numbered);
        if (numbered) {
            QCOMPARE(table,
                     (QStringList{QStringLiteral("1;") + me + QStringLiteral(";علي;") + action
                                      + QStringLiteral(";عادي;بررسي شد;1403/01/21;1403/01/22;ارجاع شده;علي"),
                                  QStringLiteral("2;") + me + QStringLiteral(";سارا;") + action
                                      + QStringLiteral(";عادي;;1403/01/21;;ارجاع شده;"),
                                  QStringLiteral("3;") + me + QStringLiteral(";رضا;") + action
                                      + QStringLiteral(";عادي;;1403/01/21;;ارجاع شده;")}));
            // A second print numbers from 1 again.
            QCOMPARE(table_lines(printed(*form)), table);
        }
        QVERIFY(!all.contains(QStringLiteral("حميد")));
    }
};

KAVON_DB_TEST_MAIN(tst_archive_print)
#include "tst_archive_print.moc"
