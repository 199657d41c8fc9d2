#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include "database/connection.h"
#include "services/data/document_history.h"
#include "services/login_state.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_data_document_history : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    test::tables_fixture fixture_;
    login_state state;

    const QStringList history_tables = {
        QStringLiteral("hasab_sanad_save"), QStringLiteral("nagad_sanad_save"), QStringLiteral("stock_sanad_save"),
        QStringLiteral("anbar_sanad_save"), QStringLiteral("file_sanad_save"),  QStringLiteral("kharid_sanad_save"),
        QStringLiteral("forosh_sanad_save"), QStringLiteral("pas_sanad_save"),  QStringLiteral("amval_sanad_save"),
        QStringLiteral("gharar_sanad_save")};

    int history_rows()
    {
        int n = 0;
        for (const QString& t : history_tables)
            n += conn->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt();
        return n;
    }

    void clear_histories()
    {
        fixture_.wipe(history_tables);
    }

    void add_stock_document(qint64 serial, int kind, int final_acc, int final_final, int company)
    {
        conn->exec(QStringLiteral("INSERT INTO stock_book (serial, date, no_sanad, final_acc, final_final, company, "
                                  "final_forosh, final_kharid) VALUES (?, '1403/01/01', ?, ?, ?, ?, 0, 0)"),
                   {serial, kind, final_acc, final_final, company});
    }

    QStringList documents_in(const QString& table)
    {
        QStringList out;
        for (const QVariantList& row : conn->rows(QStringLiteral("SELECT sanad FROM %1 ORDER BY sanad").arg(table)))
            out << row.at(0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        QStringList tables = history_tables;
        tables << QStringLiteral("hasab_sanad") << QStringLiteral("stock_book");
        fixture_.create(*conn, tables);
        state.current_company = 3;
        state.current_user_name = QStringLiteral("مدير سيستم");
    }

    void init() { clear_histories(); }

    void kinds_map_to_their_family_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        const struct {
            const char* table;
            int kinds[5];   // 0 ends a shorter list
        } families[] = {
            {"hasab_sanad_save", {1}},
            {"nagad_sanad_save", {2, 3, 4, 5, 29}},
            {"stock_sanad_save", {6, 7, 8, 9, 10}},
            {"anbar_sanad_save", {11, 12}},
            {"file_sanad_save", {13, 14}},
            {"kharid_sanad_save", {15, 16, 17, 18, 19}},
            {"forosh_sanad_save", {20, 21, 22, 23}},
            {"pas_sanad_save", {24, 25, 26}},
            {"amval_sanad_save", {27}},
            {"gharar_sanad_save", {28}},
        };
        for (const auto& family : families)
            for (int kind : family.kinds)
                if (kind != 0)
                    QTest::addRow("kind %d", kind) << kind << QString::fromLatin1(family.table);
        for (int kind : {-1, 0, 30, 31, 100})
            QTest::addRow("kind %d", kind) << kind << QString();
    }
    void kinds_map_to_their_family()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QCOMPARE(document_history_table(kind), table);

        log_document_action(*conn, state, 77, kind, history_action::save);
        QCOMPARE(history_rows(), table.isEmpty() ? 0 : 1);
        if (!table.isEmpty())
            QCOMPARE(conn->scalar(QStringLiteral("SELECT no_sanad FROM %1 WHERE sanad = 77").arg(table)).toInt(), kind);
    }

    void row_records_who_what_and_when()
    {
        log_document_action(*conn, state, 1234567890123LL, 28, QStringLiteral("غير قطعي   "));
        const auto rows = conn->rows(QStringLiteral("SELECT sanad, no_sanad, carbar, amal, datetime, company FROM gharar_sanad_save"));
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList& r = rows.front();
        QCOMPARE(r.at(0).toLongLong(), 1234567890123LL);
        QCOMPARE(r.at(1).toInt(), 28);
        QCOMPARE(r.at(2).toString(), state.current_user_name);
        QCOMPARE(r.at(3).toString(), history_action::unfinalise);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}$")).match(r.at(4).toString()).hasMatch(),
                 qPrintable(r.at(4).toString()));
        QCOMPARE(r.at(5).toInt(), 3);
    }

    void each_save_adds_a_row()
    {
        log_document_action(*conn, state, 5, 13, history_action::insert);
        log_document_action(*conn, state, 5, 13, history_action::save);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM file_sanad_save WHERE sanad = 5")).toInt(), 2);
    }

    void history_commits_and_rolls_back_with_the_save()
    {
        {
            transaction tx(*conn);
            log_document_action(*conn, state, 9, 27, history_action::insert);
            QCOMPARE(conn->transaction_depth(), 1);
            // the save fails after the history row: no commit
        }
        QCOMPARE(history_rows(), 0);

        transaction tx(*conn);
        log_document_action(*conn, state, 9, 27, history_action::insert);
        tx.commit();
        QCOMPARE(history_rows(), 1);
    }

    void over_long_word_fails_the_whole_save()
    {
        bool failed = false;
        try {
            transaction tx(*conn);
            log_document_action(*conn, state, 10, 27, history_action::insert);
            log_document_action(*conn, state, 11, 27, QString(21, u'ث'));
            tx.commit();
        } catch (const db_error&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(conn->transaction_depth(), 0);
        QCOMPARE(history_rows(), 0);
        // Twenty characters fit.
        log_document_action(*conn, state, 12, 27, QString(20, u'ث'));
        QCOMPARE(history_rows(), 1);
    }

    void bulk_entry_covers_the_companys_open_documents()
    {
        conn->exec(QStringLiteral("DELETE FROM stock_book"));
        add_stock_document(1, 2, 0, 0, 3);   // open issue: covered
        add_stock_document(2, 2, 1, 0, 3);   // posted
        add_stock_document(3, 2, 0, 1, 3);   // final
        add_stock_document(4, 1, 0, 0, 3);   // a receipt
        add_stock_document(5, 2, 0, 0, 4);   // another company
        add_stock_document(6, 2, 0, 0, 3);   // open issue: covered

        log_document_action(*conn, state, 0, 7, history_action::save);
        QCOMPARE(documents_in(QStringLiteral("stock_sanad_save")), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM stock_sanad_save WHERE no_sanad = 7 AND company = 3 "
                                             "AND carbar = ? AND amal = ?"),
                              {state.current_user_name, history_action::save}).toInt(), 2);

        clear_histories();
        log_document_action(*conn, state, 0, 6, history_action::save);
        QCOMPARE(documents_in(QStringLiteral("stock_sanad_save")), QStringList{QStringLiteral("4")});
    }

    void bulk_ledger_entry_covers_every_voucher()
    {
        conn->exec(QStringLiteral("DELETE FROM hasab_sanad"));
        for (const auto& [serial, company] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 1}})
            conn->exec(QStringLiteral("INSERT INTO hasab_sanad (serial, date, company) VALUES (?, '1403/02/01', ?)"),
                       {serial, company});
        log_document_action(*conn, state, 0, 1, history_action::post);
        QCOMPARE(documents_in(QStringLiteral("hasab_sanad_save")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

        // Other kinds have no bulk entry.
        clear_histories();
        log_document_action(*conn, state, 0, 8, history_action::save);
        log_document_action(*conn, state, 0, 28, history_action::save);
        QCOMPARE(history_rows(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_data_document_history)
#include "tst_data_document_history.moc"
