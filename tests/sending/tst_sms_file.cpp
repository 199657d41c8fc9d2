// SMS by a file for an outside modem program: the file's exact bytes, and a
// failed write that leaves the earlier file as it was.
#include <QTemporaryDir>
#include <cerrno>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "database/whole_file.h"
#include "sending/sms_send.h"
#include "tests/support/test_main.h"

using namespace kavon;

// Sends by the outside_file method into a temporary folder and compares what lands on disk byte
// for byte, with the notice or refusal that comes back. The tests have one thing in common, the
// file fault, which lives outside the test object and is cleared after each of them.
class tst_sms_file : public QObject {
    Q_OBJECT

    static QByteArray utf16(const QString& s)
    {
        // The expected bytes are built by hand, FF FE and then each UTF-16 unit low byte first, so
        // the host's byte order plays no part: 'N' (U+004E) becomes 4E 00.
        QByteArray out("\xFF\xFE", 2);
        for (QChar c : s) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
        return out;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void cleanup() { set_file_fault({}); }

    void file_bytes_data()
    {
        QTest::addColumn<QStringList>("rows");   // name, mobile, text per row
        QTest::addColumn<QString>("content");
        QTest::newRow("header only for no text")
            << QStringList{" علي رضايي ", " 09120000001 ", ""}
            << "\"Name\",\"Mobile\"\r\n\"علي رضايي\",\"'09120000001\",\"\"\r\n";
        // Two rows, so the CR LF between them is checked too. The third column is "" though both
        // rows carry a text.
        QTest::newRow("quotes doubled, texts not written")
            << QStringList{"شرکت \"نو\"", "+989120000002", "متن \"نقل\"", "B, C", "09120000003", "x"}
            << "\"Name\",\"Mobile\"\r\n\"شرکت \"\"نو\"\"\",\"'+989120000002\",\"\"\r\n\"B, C\",\"'09120000003\",\"\"\r\n";
    }
    void file_bytes()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, content);
        QTemporaryDir dir;
        std::vector<sms::row> list;
        // The flat list goes name, mobile, text, but sms::row is filled as text, mobile, name;
        // hence the indexes run backwards.
        for (qsizetype i = 0; i < rows.size(); i += 3)
            list.push_back({rows[i + 2], rows[i + 1], rows[i]});
        sms::send_setup setup;
        setup.file_transfer_folder = dir.path();
        setup.user_serial = 12;
        const auto out = sms::send_messages(sms::method::outside_file, list, setup);
        QVERIFY2(!out.failed, qPrintable(out.reason));
        const QString path = dir.filePath(QStringLiteral("12_sms.CSV"));
        QCOMPARE(out.notice, QStringLiteral(" فايل ") + path_in_text(path) + QStringLiteral(" براي ارسال از طريق برنامه خارجي مودم ايجاد گرديد "));
        QCOMPARE(read(path), utf16(content));
        // Writing the file sends nothing by itself, so the count stays 0.
        QCOMPARE(out.sent, 0);
    }

    void failed_write_keeps_the_earlier_file_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("write") << int(file_step::write);
        QTest::newRow("sync") << int(file_step::sync);
        QTest::newRow("rename") << int(file_step::rename);
    }
    void failed_write_keeps_the_earlier_file()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("3_sms.CSV"));
        sms::send_setup setup;
        setup.file_transfer_folder = dir.path();
        setup.user_serial = 3;
        QVERIFY(!sms::send_messages(sms::method::outside_file, {{"", "0912", "old"}}, setup).failed);
        const QByteArray before = read(path);
        // The fault gives an error number for the chosen step and 0, meaning go on, for the
        // others. It is set after the first send, which has to succeed to leave a file behind.
        set_file_fault([step](file_step s, const QString&) { return int(s) == step ? ENOSPC : 0; });
        const auto out = sms::send_messages(sms::method::outside_file, {{"", "0913", "new"}, {"", "0914", "x"}}, setup);
        QVERIFY(out.failed);
        QCOMPARE(out.notice, QStringLiteral(" اشکالي در ارسال اس ام اس وجود دارد "));
        QCOMPARE(read(path), before);
        // The folder must hold the old file alone, so a half-written temporary file left there
        // fails the test as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"3_sms.CSV"});
    }

    void no_folder_refused()
    {
        sms::send_setup setup;
        setup.user_serial = 3;
        const auto out = sms::send_messages(sms::method::outside_file, {{"", "0912", "x"}}, setup);
        QCOMPARE(out.refusal,
                 QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "));
    }
};

KAVON_GUILESS_TEST_MAIN(tst_sms_file)
#include "tst_sms_file.moc"
