// Numbering and renumbering of documents across every row that hangs on a
// number: next number, delete and close the gap, move, quoted numbers and the
// stale-row check, on the engine under test.
#include <QtTest>

#include "database/connection.h"
#include "database/renumber.h"
#include "database/store/store_texts.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "tests/documents/renumbered_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

// Every table a letter's number reaches, each with a text column that
// records the number the row was made for ("<company>/<kind>/<number>").
struct marked_table {
    QString table;
    QString number;
    QString kind_column;
    QString mark;
};

const std::vector<marked_table> marked = {
    {QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), QStringLiteral("no_sanad"), QStringLiteral("nameh_num")},
    {QStringLiteral("kavon_arja"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_copy"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("Kavon_inbox"), QStringLiteral("sanad"), QStringLiteral("no"), QStringLiteral("mozoh")},
    {QStringLiteral("pictures"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("number")},
    {QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
    {QStringLiteral("Data_wav"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
    {QStringLiteral("Data_sign"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
};

QString mark_of(int company, const QString& kind, qint64 number)
{
    return QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(number);
}

// Incoming (kind 1) and outgoing (kind 2) letters 1..count of companies 1 and
// 2 with one row in every hanging table; reply messages (kind '0') quote the
// same numbers and never move. Rows numbered 0 stand beside them (whatever
// sits there is no letter to renumber) and keep their number.
void fill(connection& conn, int count)
{
    for (const auto& t : marked)
        conn.exec(QStringLiteral("DELETE FROM %1").arg(t.table));
    conn.exec(QStringLiteral("DELETE FROM gharar_sanad"));
    transaction tx(conn);
    for (int company : {1, 2})
        for (int kind : {1, 2})
            for (int n = count > 0 ? 0 : 1; n <= count; ++n) {
                const QString m = mark_of(company, QString::number(kind), n);
                conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num) VALUES (?, ?, ?, ?)"),
                          {n, kind, company, m});
                conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, company) VALUES (?, 0, ?, ?)")
                              .arg(kind == 1 ? QStringLiteral("kavon_arja") : QStringLiteral("kavon_copy")),
                          {n, m, company});
                for (const QString& code : {QString::number(kind), QStringLiteral("0")})
                    conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) VALUES (?, ?, 0, ?, ?, ?)"),
                              {n * 10 + kind, n, company, code, mark_of(company, code, n)});
                conn.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, number) VALUES (?, ?, ?, 1, ?)"),
                          {company, n, kind == 1 ? 21 : 22, m});
                for (const QString& store : {QStringLiteral("data_public")})
                    conn.exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, 0, ?)").arg(store),
                              {company, n, kind, m});
                for (const QString& store : {QStringLiteral("Data_wav"), QStringLiteral("Data_sign")})
                    conn.exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, no, radif, attach) VALUES (?, ?, ?, 2, 0, ?)").arg(store),
                              {company, n, kind, m});
            }
    tx.commit();
}

QStringList numbers(connection& conn)
{
    std::vector<test::marked_rows> tables;
    for (const auto& t : marked)
        tables.push_back({t.table, t.number, t.mark});
    return test::marked_numbers(conn, tables);
}

// What numbers() must show when the incoming letters of company 1 were
// renumbered by `map` (old -> new; negative: the row is gone) and everything
// else kept its number.
QStringList expected(connection& conn, const std::function<qint64(qint64)>& map)
{
    std::vector<test::marked_rows> tables;
    for (const auto& t : marked)
        tables.push_back({t.table, t.number, t.mark});
    return test::marked_numbers(conn, tables, QStringLiteral("1/1/"), map);
}

} // namespace

class tst_document_numbering : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    const document_kind& letter_in() { return document_kinds::registry().kind(QStringLiteral("letter_in")); }
    std::vector<std::pair<QString, QVariant>> loaded(qint64 n)
    {
        return {{QStringLiteral("nameh_num"), mark_of(1, QStringLiteral("1"), n)}};
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{QStringLiteral("gharar_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("nagad_sanad"),
                           QStringLiteral("stock_book_radif"), QStringLiteral("sale_book_radif")};
        for (const auto& t : marked)
            tables << t.table;
        test::create_tables(*conn_, tables);
    }

    void next_number_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty scope starts at 1") << 0 << qint64(1) << qint64(1);
        QTest::newRow("empty scope takes the first number unchanged") << 0 << qint64(100) << qint64(100);
        QTest::newRow("largest plus one") << 3 << qint64(100) << qint64(4);
    }
    void next_number()
    {
        QFETCH(int, letters);
        QFETCH(qint64, first);
        QFETCH(qint64, expected);
        fill(*conn_, letters);
        // Another company and another kind hold larger numbers.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company) VALUES (50, 1, 2), (60, 2, 1)"));
        document_numbering numbering(*conn_);
        transaction tx(*conn_);
        QCOMPARE(numbering.next_number(letter_in(), 1, first), expected);
    }

    void delete_closes_the_gap()
    {
        fill(*conn_, 9);
        const QStringList want = expected(*conn_, [](qint64 n) { return n == 5 ? -1 : n > 5 ? n - 1 : n; });
        const numbering_outcome out = document_numbering(*conn_).delete_document(letter_in(), 1, 5, loaded(5));
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(numbers(*conn_), want);
    }

    void failure_midway_changes_nothing()
    {
        fill(*conn_, 9);
        // A parked (negative) note row of the kind makes the last store refuse
        // after the document, lines, items, pages, files and voices moved.
        conn_->exec(QStringLiteral("INSERT INTO Data_sign (company, sanad, no_sanad, no, radif, attach) VALUES (1, -3, 1, 2, 0, 'x')"));
        const QStringList before = numbers(*conn_);
        QVERIFY_THROWS_EXCEPTION(db_error, document_numbering(*conn_).delete_document(letter_in(), 1, 5, loaded(5)));
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(conn_->transaction_depth(), 0);
    }

    void move_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("10 to 4") << qint64(10) << qint64(4);
        QTest::newRow("4 to 10") << qint64(4) << qint64(10);
    }
    void move()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        fill(*conn_, 10);
        const QStringList want = expected(*conn_, test::moved_number(from, to));
        const numbering_outcome out = document_numbering(*conn_).move_document(letter_in(), 1, from, to);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(numbers(*conn_), want);
    }

    void quoted_number_data()
    {
        QTest::addColumn<qint64>("quoted");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a later letter is quoted") << qint64(7) << QStringLiteral("وارده") << 1 << true;
        QTest::newRow("the deleted letter is quoted") << qint64(5) << QStringLiteral("وارده") << 1 << true;
        QTest::newRow("an earlier letter is quoted") << qint64(3) << QStringLiteral("وارده") << 1 << false;
        QTest::newRow("an outgoing letter is quoted") << qint64(7) << QStringLiteral("صادره") << 1 << false;
        QTest::newRow("another company quotes") << qint64(7) << QStringLiteral("وارده") << 2 << false;
    }
    void quoted_number()
    {
        QFETCH(qint64, quoted);
        QFETCH(QString, word);
        QFETCH(int, company);
        QFETCH(bool, refused);
        fill(*conn_, 9);
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) VALUES (1, 'G-12', ?, ?, ?)"),
                    {company, quoted, word});
        const QStringList before = numbers(*conn_);
        const numbering_outcome out = document_numbering(*conn_).delete_document(letter_in(), 1, 5, loaded(5));
        QCOMPARE(out.done, !refused);
        if (refused) {
            QVERIFY2(out.refusal.contains(QStringLiteral("G-12")), qPrintable(out.refusal));
            QVERIFY(out.refusal.contains(QStringLiteral("قرارداد")));
            QCOMPARE(numbers(*conn_), before);
        }
    }

    void stale_row_refused()
    {
        fill(*conn_, 9);
        const QStringList before = numbers(*conn_);
        // Another station renumbered meanwhile: number 5 holds another letter.
        const numbering_outcome out = document_numbering(*conn_).delete_document(letter_in(), 1, 5, loaded(6));
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, numbering_texts::changed);
        QCOMPARE(numbers(*conn_), before);
    }

    // Callers tell the refusals apart by their code: a delete of a letter
    // changed meanwhile is the register's "vanished", every other refusal
    // is shown as it is worded.
    void refusal_codes_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("why");
        QTest::newRow("delete above the quoted letter") << false << qint64(8) << qint64(8) << int(numbering_refusal::none);
        QTest::newRow("delete of a letter changed meanwhile") << false << qint64(5) << qint64(6)
                                                              << int(numbering_refusal::changed);
        QTest::newRow("delete below a quoted letter") << false << qint64(6) << qint64(6) << int(numbering_refusal::quoted);
        QTest::newRow("move done") << true << qint64(2) << qint64(4) << int(numbering_refusal::none);
        QTest::newRow("move across a quoted letter") << true << qint64(8) << qint64(6) << int(numbering_refusal::quoted);
        QTest::newRow("move from no letter") << true << qint64(20) << qint64(4) << int(numbering_refusal::missing);
        QTest::newRow("move onto a final letter") << true << qint64(2) << qint64(3)
                                                  << int(numbering_refusal::final_document);
    }
    void refusal_codes()
    {
        QFETCH(bool, moving);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, why);
        fill(*conn_, 9);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE company = 1 AND no_sanad = 1 AND daftar_num = 3"));
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) VALUES (1, 'G-12', 1, 7, ?)"),
                    {QStringLiteral("وارده")});
        document_numbering numbering(*conn_);
        // `to` names the letter the delete's screen loaded.
        const numbering_outcome out =
            moving ? numbering.move_document(letter_in(), 1, from, to) : numbering.delete_document(letter_in(), 1, from, loaded(to));
        QCOMPARE(int(out.why), why);
        QCOMPARE(out.done, why == int(numbering_refusal::none));
        QCOMPARE(out.refusal.isEmpty(), out.done);
        if (out.why == numbering_refusal::changed)
            QCOMPARE(out.refusal, store::texts::changed_meanwhile);
    }
};

KAVON_DB_TEST_MAIN(tst_document_numbering)
#include "tst_document_numbering.moc"
