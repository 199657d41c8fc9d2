// The sheet of a workflow request or a notice, printed from what its screen
// holds: the header as the boxes show it, the referral lines numbered from
// 1 on every print, the header alone while no document is stored, and the
// notice without an answer box.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "secretariat/workflow/sender_print.h"
#include "tests/secretariat/fake_sender.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_windows.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

using test::fake_sender;

stored_line line(const QString& recipient, const QString& answer = {})
{
    stored_line l;
    l.line.radif = 7;
    l.line.recipient = recipient;
    l.line.action = QStringLiteral("جهت اقدام");
    l.line.priority = QStringLiteral("فوري");
    l.line.date = QStringLiteral("1403/02/06");
    l.line.sender = QStringLiteral("مهدي");
    l.line.sent = true;
    l.answer = answer;
    l.answered_by = answer.isEmpty() ? QString() : recipient;
    l.return_date = answer.isEmpty() ? QString() : QStringLiteral("1403/02/07");
    l.status = answer.isEmpty() ? QStringLiteral("ارسال") : QStringLiteral("پاسخ");
    return l;
}

sender_print_values values(sender_kind kind, qint64 number)
{
    sender_print_values v;
    v.kind = kind;
    v.number = number;
    v.serial = QString::number(number);
    v.date = QStringLiteral("1403/02/05");
    v.subject = QStringLiteral("تعمير چاپگر");
    v.active_user = QStringLiteral("مهدي");
    v.text = QStringLiteral("چاپگر طبقه دوم كار نمي كند");
    v.answer = QStringLiteral("انجام شد");
    return v;
}

report_context context()
{
    report_context c;
    c.company = 1;
    c.header_1 = QStringLiteral("شركت نمونه");
    c.fiscal_year = QStringLiteral("1403");
    c.show_print_time = false;
    return c;
}

} // namespace

class tst_sender_print : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The sheet's lines as the page reads them, each band instance one line
    // of its texts separated by ';'; the sheet is printed to PDF on the way.
    QStringList printed(const sender_printable& screen)
    {
        std::unique_ptr<print_form> sheet = sender_print_form(screen, context());
        if (!sheet)
            return {};
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString pdf = dir_.filePath(QStringLiteral("sheet.pdf"));
        if (!export_pdf(*pages, pdf) || QFileInfo(pdf).size() < 1000)
            return {QStringLiteral("no pdf")};
        const QString txt = dir_.filePath(QStringLiteral("sheet.txt"));
        if (!export_text(*pages, txt))
            return {QStringLiteral("no text")};
        QFile file(txt);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("no text")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The table's lines: those that start with a row number.
    static QStringList table_lines(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (!l.isEmpty() && l.at(0).isDigit() && l.contains(u';') && l.contains(QStringLiteral("جهت اقدام")))
                out << l;
        return out;
    }

private slots:
    // The header prints what the boxes hold, an edit not yet saved
    // included; the lines are numbered 1, 2, 3 in the screen's order, the
    // stored line numbers not printed, and a second print numbers from 1
    // again.
    void header_and_numbered_lines()
    {
        fake_sender screen;
        screen.values = values(sender_kind::request, 12);
        screen.values.subject = QStringLiteral("تعمير چاپگر (ويرايش نشده)");
        screen.values.lines = {line(QStringLiteral("علي"), QStringLiteral("انجام شد")), line(QStringLiteral("سارا")),
                               line(QStringLiteral("رضا"))};
        for (int print = 0; print < 2; ++print) {
            const QStringList lines = printed(screen);
            const QString all = lines.join(u'\n');
            for (const QString& part :
                 {QStringLiteral("شركت نمونه"), QStringLiteral("مديريت گردش کار"), QStringLiteral(": سريال;12"),
                  QStringLiteral(": تاريخ ثبت;1403/02/05"), QStringLiteral(": موضوع;تعمير چاپگر (ويرايش نشده)"),
                  QStringLiteral(": کاربر فعال;مهدي"), QStringLiteral(": دستور;چاپگر طبقه دوم كار نمي كند"),
                  QStringLiteral(": پاسخ;انجام شد"), QStringLiteral("امضا مسئول")})
                QVERIFY2(all.contains(part), qPrintable(part));
            QVERIFY2(all.contains(QStringLiteral("رديف;فرستنده;تاريخ ارجاع;الويت;گيرنده;اقدام;پاسخ گيرنده;"
                                                   "تاريخ پاسخ;وضعيت;نام پاسخ دهنده")),
                     qPrintable(all));
            QCOMPARE(table_lines(lines),
                     (QStringList{QStringLiteral("1;مهدي;1403/02/06;فوري;علي;جهت اقدام;انجام شد;1403/02/07;پاسخ;علي"),
                                  QStringLiteral("2;مهدي;1403/02/06;فوري;سارا;جهت اقدام;;;ارسال;"),
                                  QStringLiteral("3;مهدي;1403/02/06;فوري;رضا;جهت اقدام;;;ارسال;")}));
        }
    }

    // The archive sheet's table reads from the right in its own order, the
    // priority after the action and the referral date after the answer;
    // its preview is captioned with the archive's tag.
    void archive_sheet_columns_and_tag()
    {
        fake_sender screen;
        screen.values = values(sender_kind::archive, 12);
        screen.values.lines = {line(QStringLiteral("علي"), QStringLiteral("انجام شد"))};
        const QStringList lines = printed(screen);
        const QString all = lines.join(u'\n');
        QVERIFY2(all.contains(QStringLiteral("رديف;فرستنده;گيرنده;اقدام;الويت;پاسخ گيرنده;تاريخ ارجاع;"
                                               "تاريخ پاسخ;وضعيت;نام پاسخ دهنده")),
                 qPrintable(all));
        QCOMPARE(table_lines(lines),
                 QStringList{QStringLiteral("1;مهدي;علي;جهت اقدام;فوري;انجام شد;1403/02/06;1403/02/07;پاسخ;علي")});
        // Caption and field of each column share their place; none overlaps
        // its neighbour.
        report_layout layout = sender_layout(sender_kind::archive);
        const report_band* header = layout.band(QStringLiteral("PageHeader"));
        const report_band* detail = layout.band(QStringLiteral("Detail"));
        QVERIFY(header && detail);
        std::vector<std::pair<int, int>> spans;
        for (const report_control& field : detail->controls) {
            const auto caption = std::find_if(header->controls.begin(), header->controls.end(), [&](const report_control& c) {
                return c.kind == control_kind::label && c.top == 5265 && c.left == field.left && c.width == field.width;
            });
            QVERIFY2(caption != header->controls.end(), qPrintable(field.name));
            spans.emplace_back(field.left, field.left + field.width);
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i)
            QVERIFY(spans[i - 1].second <= spans[i].first);

        const std::unique_ptr<print_form> sheet = sender_print_form(screen, context());
        const QString tag = QStringLiteral(" گزارش چاپي بايگاني و آرشيو ") + QStringLiteral(" & اتوماسيون اداري ");
        QCOMPARE(sheet->definition().tag, tag);
        report_preview preview(sender_print_form(screen, context()));
        QCOMPARE(preview.windowTitle(), tag);
        // The request's preview keeps its title as its caption.
        screen.values.kind = sender_kind::request;
        std::unique_ptr<print_form> request_sheet = sender_print_form(screen, context());
        QVERIFY(request_sheet->definition().tag.isEmpty());
        const QString request_title = request_sheet->title();
        QVERIFY(!request_title.isEmpty());
        report_preview request(std::move(request_sheet));
        QCOMPARE(request.windowTitle(), request_title);
    }

    // While no document is stored the sheet is the header alone: the
    // boxes' texts and the captions, no line even when the screen holds
    // some.
    void no_document_prints_the_header_alone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("lines");
        QTest::newRow("request without lines") << int(sender_kind::request) << qint64(4) << 0;
        QTest::newRow("notice without lines") << int(sender_kind::notice) << qint64(4) << 0;
        QTest::newRow("request not stored") << int(sender_kind::request) << qint64(0) << 2;
        QTest::newRow("notice not stored") << int(sender_kind::notice) << qint64(0) << 2;
    }

    void no_document_prints_the_header_alone()
    {
        QFETCH(int, kind);
        QFETCH(qint64, number);
        QFETCH(int, lines);
        fake_sender screen;
        screen.values = values(sender_kind(kind), number);
        screen.values.serial = QStringLiteral("4");
        for (int i = 0; i < lines; ++i)
            screen.values.lines.push_back(line(QStringLiteral("علي")));
        const QStringList printed = this->printed(screen);
        const QString all = printed.join(u'\n');
        QVERIFY2(all.contains(QStringLiteral(": سريال;4")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("تعمير چاپگر")));
        QVERIFY(all.contains(QStringLiteral("نام پاسخ دهنده")));
        QVERIFY(all.contains(QStringLiteral("امضا مسئول")));
        QCOMPARE(table_lines(printed), QStringList());
        QVERIFY(!all.contains(QStringLiteral("علي")));
    }

    // The notice's sheet: its own title, its message under ": پيام" and no
    // answer box whatever the screen's answer holds; the request's sheet
    // prints an empty answer box empty.
    void notice_has_no_answer_box_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text_label");
        QTest::addColumn<bool>("answer_box");
        QTest::newRow("notice") << int(sender_kind::notice) << "پاسخ پنهان" << "مديريت اطلاع رساني" << ": پيام" << false;
        QTest::newRow("request, empty answer") << int(sender_kind::request) << "" << "مديريت گردش کار" << ": دستور"
                                               << true;
    }

    void notice_has_no_answer_box()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, text_label);
        QFETCH(bool, answer_box);
        fake_sender screen;
        screen.values = values(sender_kind(kind), 3);
        screen.values.answer = answer;
        screen.values.lines = {line(QStringLiteral("علي"))};
        const QStringList printed = this->printed(screen);
        const QString all = printed.join(u'\n');
        QVERIFY2(all.contains(title), qPrintable(all));
        QVERIFY(all.contains(text_label + QStringLiteral(";چاپگر طبقه دوم كار نمي كند")));
        QCOMPARE(all.contains(QStringLiteral(": پاسخ")), answer_box);
        if (!answer.isEmpty())
            QVERIFY(!all.contains(answer));
        QCOMPARE(table_lines(printed).size(), 1);
    }

    // The layout file the first print writes governs the sheet from then
    // on, but the title reads as the kind's whatever the file says; a
    // deleted file brings the built-in layout back.
    void title_over_a_layout_file_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("request") << int(sender_kind::request) << " مديريت گردش کار ";
        QTest::newRow("notice") << int(sender_kind::notice) << " مديريت اطلاع رساني ";
        QTest::newRow("archive") << int(sender_kind::archive) << " بايگاني و آرشيو ";
    }

    void title_over_a_layout_file()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        fake_sender screen;
        screen.values = values(sender_kind(kind), 3);
        report_context c = context();
        c.layout_folder = dir_.filePath(QStringLiteral("layouts"));
        const std::unique_ptr<print_form> first = sender_print_form(screen, c);
        QCOMPARE(first->origin(), layout_origin::written);
        QFile file(first->layout_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray xml = file.readAll();
        file.close();
        const QByteArray builtin = title.trimmed().toUtf8();
        QVERIFY(xml.contains(builtin));
        xml.replace(builtin, QStringLiteral("عنوان ديگر").toUtf8());
        xml.replace(QStringLiteral("امضا مسئول").toUtf8(), QStringLiteral("امضا مدير").toUtf8());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();

        const std::unique_ptr<print_form> second = sender_print_form(screen, c);
        QCOMPARE(second->origin(), layout_origin::file);
        QCOMPARE(second->layout().control(QStringLiteral("Label11"))->text, title);
        QCOMPARE(second->layout().control(QStringLiteral("Label73"))->text, QStringLiteral("امضا مدير "));

        // Without the file the built-in layout is back, and written again.
        QVERIFY(QFile::remove(second->layout_path()));
        const std::unique_ptr<print_form> third = sender_print_form(screen, c);
        QCOMPARE(third->origin(), layout_origin::written);
        QCOMPARE(third->layout().control(QStringLiteral("Label73"))->text, QStringLiteral("امضا مسئول "));
    }

    // A drafted letter and the fax register have no sheet; the sheets carry
    // their own names.
    void sheets_by_kind()
    {
        fake_sender screen;
        screen.values = values(sender_kind::drafted, 3);
        QVERIFY(!sender_print_form(screen, context()));
        QCOMPARE(sender_sheet_name(sender_kind::request), QStringLiteral("kavon_auto_car_REP"));
        QCOMPARE(sender_sheet_name(sender_kind::notice), QStringLiteral("kavon_auto_payam_REP"));
        QCOMPARE(sender_sheet_name(sender_kind::archive), QStringLiteral("kavon_auto_baygan_REP"));
        // The registers have none.
        screen.values.kind = sender_kind::fax;
        QVERIFY(!sender_print_form(screen, context()));
        screen.values.kind = sender_kind::notice;
        QCOMPARE(sender_print_form(screen, context())->name(), QStringLiteral("kavon_auto_payam_REP"));
    }
};

KAVON_TEST_MAIN(tst_sender_print)
#include "tst_sender_print.moc"
