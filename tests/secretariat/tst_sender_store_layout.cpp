// The indexes the sender screens read through reach a database made by an
// older program at its next login: the sender's index on requests and
// notices, the cartable's document index, and the one number per company
// of notices, which waits while two stored notices share a number.
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/layout_stamp.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_sender_store_layout : public QObject {
    Q_OBJECT

    QStringList missing_indexes(connection& conn)
    {
        QStringList out;
        for (const layout_difference& d : check_year_layout(conn).differences)
            if (d.what == layout_difference::kind::missing_index)
                out << d.table.toLower() + u'.' + d.item;
        out.sort();
        return out;
    }

private slots:
    void an_older_database_gets_the_indexes_at_login()
    {
        auto conn = test::fresh_database();
        create_year_tables(*conn);
        upgrade_schema(*conn);
        const QList<std::pair<QString, QString>> added{{QStringLiteral("kavon_auto_car"), QStringLiteral("company_faras")},
                                                       {QStringLiteral("kavon_auto_payam"), QStringLiteral("company_faras")},
                                                       {QStringLiteral("kavon_auto_payam"), QStringLiteral("company_serial")},
                                                       {QStringLiteral("Kavon_inbox"), QStringLiteral("company_no_sanad")}};
        // The older program had none of them, and two notices of one number.
        for (const auto& [table, index] : added)
            conn->exec(QStringLiteral("DROP INDEX ") + dialect::index_name(table, index));
        conn->exec(QStringLiteral("DELETE FROM layout_stamp"));
        conn->exec(QStringLiteral("INSERT INTO kavon_auto_payam (company, serial, final) VALUES (1, 4, 0), (1, 4, 0), (2, 4, 0)"));
        QCOMPARE(missing_indexes(*conn).size(), added.size());

        upgrade_at_login(*conn);
        // Every index but the unique one, which the stored rows would break.
        QCOMPARE(missing_indexes(*conn), QStringList{QStringLiteral("kavon_auto_payam.company_serial")});
        QVERIFY(!layout_stamped(*conn));

        // Once the rows are mended the next login adds it.
        conn->exec(QStringLiteral("DELETE FROM kavon_auto_payam WHERE company = 1"));
        conn->exec(QStringLiteral("INSERT INTO kavon_auto_payam (company, serial, final) VALUES (1, 4, 0)"));
        upgrade_at_login(*conn);
        QCOMPARE(missing_indexes(*conn), QStringList{});
        QVERIFY(layout_stamped(*conn));
        QVERIFY_THROWS_EXCEPTION(
            db_error, conn->exec(QStringLiteral("INSERT INTO kavon_auto_payam (company, serial, final) VALUES (1, 4, 0)")));
    }
};

KAVON_DB_TEST_MAIN(tst_sender_store_layout)
#include "tst_sender_store_layout.moc"
