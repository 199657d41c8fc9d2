// Referral lines of faxes and e-mails carrying files, on the engine under
// test: each new line writes one per-file row for every file it carries,
// under the line's own cartable item and date, in the refer's transaction;
// lines sent before are passed over, and the fax and the e-mail of one
// number never share a row.
#include <QtTest>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

const document_kind& kind(const QString& name) { return document_kinds::registry().kind(name); }
QString twin_of(const QString& name) { return name == QLatin1String("fax") ? QStringLiteral("email") : QStringLiteral("fax"); }

const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");

referral_line line(const QString& to, std::vector<int> files, const QString& date = {})
{
    referral_line l;
    l.recipient = to;
    l.files = std::move(files);
    l.date = date;
    return l;
}

} // namespace

class tst_fax_refer : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;

    referral_actor actor() const { return {1, 7, QStringLiteral("مهدي"), QStringLiteral("1404/02/01")}; }

    void document(const QString& k, qint64 number)
    {
        conn_->exec(QStringLiteral("INSERT INTO %1 (serial, date, mozoh, company, final, batel) VALUES (?, '1404/01/20', "
                                   "'موضوع', 1, 0, 0)")
                        .arg(kind(k).document_table),
                    {number});
    }

    // Per-file rows of the kind as "item:file:date:answer:status".
    QStringList per_file(const QString& k, qint64 number)
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT inbox, radif, arja_date, pasokh, status FROM kavon_auto_arja_radif "
                                                        "WHERE company = 1 AND no = ? AND daftar_num = ? ORDER BY inbox, radif"),
                                         {kind(k).code_in(QStringLiteral("referral_files")).toInt(), number}))
            out << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(r.at(0).toLongLong())
                       .arg(r.at(1).toInt())
                       .arg(r.at(2).toString(), r.at(3).toString(), r.at(4).toString());
        return out;
    }

    QString line_date(qint64 inbox)
    {
        return conn_->scalar(QStringLiteral("SELECT arja_date FROM kavon_auto_arja WHERE inbox = ?"), {inbox}).toString();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("kavon_carbar_control"),
                                QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_email"),
                                QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                QStringLiteral("Kavon_adari_sanad"), QStringLiteral("data_public")});
    }

    void init()
    {
        tables_.wipe();
        int serial = 0;
        for (const QString& name : {ali, sara})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, ?, ?, 0)"),
                        {++serial, name});
        // The company's cartable already holds items up to 40.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh) "
                                   "VALUES (40, 1, 0, 1, '1', 'x')"));
    }

    void two_lines_carry_their_files_data()
    {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("date");   // the lines' date; blank: today
        QTest::newRow("fax") << "fax" << "";
        QTest::newRow("e-mail") << "email" << "";
        QTest::newRow("fax, lines dated") << "fax" << "1404/01/25";
    }
    void two_lines_carry_their_files()
    {
        QFETCH(QString, k);
        QFETCH(QString, date);
        document(k, 5);
        document(twin_of(k), 5);
        const referral_outcome out = referral_service(*conn_, actor())
                                         .refer({&kind(k), {}, 5, QStringLiteral("موضوع"),
                                                 {line(ali, {0, 2}, date), line(sara, {0, 2}, date)}});
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.serials, (std::vector<qint64>{41, 42}));
        // Each per-file row bears its line's date (the server's day for a
        // line without one).
        const QString d = line_date(41);
        QCOMPARE(line_date(42), d);
        if (!date.isEmpty())
            QCOMPARE(d, date);
        QCOMPARE(per_file(k, 5), (QStringList{"41:0:" + d + "::", "41:2:" + d + "::", "42:0:" + d + "::", "42:2:" + d + "::"}));
        QCOMPARE(per_file(twin_of(k), 5), QStringList());
        // The lines and their items are of the kind, one each.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE no = ? AND daftar_num = 5"),
                               {kind(k).code_in(QStringLiteral("referral")).toInt()})
                     .toInt(),
                 2);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = ? AND sanad = 5"), {kind(k).inbox_code()})
                     .toInt(),
                 2);
    }

    void sent_lines_keep_their_files()
    {
        document(QStringLiteral("fax"), 5);
        referral_service s(*conn_, actor());
        QVERIFY(s.refer({&kind(QStringLiteral("fax")), {}, 5, QStringLiteral("موضوع"), {line(ali, {1})}}).done);
        // The line sent before comes back with other ticks: only the new one writes.
        referral_line sent = line(ali, {0, 1, 2});
        sent.radif = 0;
        sent.sent = true;
        const referral_outcome out =
            referral_service(*conn_, actor()).refer({&kind(QStringLiteral("fax")), {}, 5, QStringLiteral("موضوع"), {sent, line(sara, {2})}});
        QVERIFY(out.done);
        QCOMPARE(out.radifs, std::vector<int>{1});
        QCOMPARE(per_file(QStringLiteral("fax"), 5),
                 (QStringList{"41:1:" + line_date(41) + "::", "42:2:" + line_date(42) + "::"}));
    }

    void refused_refer_writes_no_file_row()
    {
        document(QStringLiteral("email"), 5);
        conn_->exec(QStringLiteral("UPDATE kavon_auto_email SET batel = 1 WHERE serial = 5"));
        const referral_outcome out = referral_service(*conn_, actor())
                                         .refer({&kind(QStringLiteral("email")), {}, 5, QStringLiteral("موضوع"), {line(ali, {0})}});
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, referral_texts::void_refer);
        QCOMPARE(per_file(QStringLiteral("email"), 5), QStringList());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")).toInt(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_fax_refer)
#include "tst_fax_refer.moc"
