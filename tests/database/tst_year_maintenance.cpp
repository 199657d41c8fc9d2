// The service commands that change a whole year database: letter and tab
// conversion, row identifiers, the sales-data conversion, report views and
// replication, on both engines.
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/maintenance/encryption_status.h"
#include "database/maintenance/replication.h"
#include "database/maintenance/report_views.h"
#include "database/maintenance/year_maintenance.h"
#include "database/year_store.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The two pairs of letters the conversion exchanges. The forms of yeh and kaf look much alike on
// screen but are different code points, so text typed with one does not match a search made with
// the other.
const QChar arabic_yeh(0x064A), persian_yeh(0x06CC), arabic_kaf(0x0643), keheh(0x06A9);

bool on_pg()
{
    return test::engine_under_test() == engine_kind::postgres;
}

// A NULL or non-numeric result becomes 0 here, so the helper suits queries that return one number,
// such as `count(*)`.
int count(connection& conn, const QString& sql, const QVariantList& params = {})
{
    return conn.scalar(sql, params).toInt();
}

// A sales invoice with a by-pass amount, one line sold and one returned,
// and one added-menu row.
void add_invoice(connection& conn, qint64 serial, qint64 hasab_return, const QString& menu = QStringLiteral("m1"),
                 short company = 1)
{
    // The tests pass a different `hasab_return` for each invoice, so a return document can be
    // traced to its source: invoice 1 carries 91, and the document made from it must show 91 as
    // its `hasab`. The by-pass fields start with real values (70, 3 and a date) so that a later
    // check can see whether they were cleared or left alone.
    conn.exec(QStringLiteral("INSERT INTO sale_book (serial, factor, date, no_sanad, company, hasab, hasab_return, "
                             "sum_amount, sum_amount_f, by_pass, by_pass_amount, by_pass_takhfif, by_pass_date, batel) "
                             "VALUES (?, ?, '1404/01/05', 1, ?, 11, ?, 500, 500, 1, 70, 3, '1404/01/06', 0)"),
              {serial, QString::number(serial), company, hasab_return});
    // The sign of the quantity tells the lines apart: 4 is sold, -2 is returned. The conversion is
    // expected to move just the negative one.
    for (const auto& [radif, quantity] : {std::pair{1, 4}, std::pair{2, -2}})
        conn.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, date, part, quantity, fee, amount, radif, "
                                 "no_sanad, company) VALUES (?, '1404/01/05', 'p1', ?, 10, 40, ?, 1, ?)"),
                  {serial, quantity, radif, company});
    // In this table `Factor` holds the serial of the invoice and `Serial` holds the menu code. The
    // checks on copied menus therefore look them up by `Factor`.
    conn.exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (Factor, Serial, No_sanad, Amount, Company, Tik) "
                             "VALUES (?, ?, 1, 25, ?, 1)"),
              {serial, menu, company});
}

} // namespace

// Each test builds just the tables it needs in a new database, and reads `on_pg()` where the two
// engines are meant to behave differently. The checks go through plain SQL on the same connection,
// so they see what the command really stored and not just what it reported.
class tst_year_maintenance : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;

private slots:
    // Qt Test calls this before every test function and before every data row. Both rows of
    // `letters` can therefore create `long_notes` without meeting the table of the row before.
    void init() { conn_ = test::fresh_database(); }
    // Runs after the test function has returned, so scope guards inside a test can still use the
    // connection.
    void cleanup() { conn_.reset(); }

    void letters_data()
    {
        QTest::addColumn<bool>("to_persian");
        QTest::newRow("arabic to persian") << true;
        QTest::newRow("persian to arabic") << false;
    }

    // Every text column of every table, long values whole; the company's
    // recorded keyboard setting cleared, another company's kept.
    void letters()
    {
        QFETCH(bool, to_persian);
        test::create_tables(*conn_, {QStringLiteral("center"), QStringLiteral("carbar_control")});
        // With `to_persian` true, yeh goes from U+064A to U+06CC and kaf from U+0643 to U+06A9;
        // with false the same pairs run backwards. The text is built from the source letters and
        // the expectation from the target letters, so one body serves both directions.
        const QChar from_yeh = to_persian ? arabic_yeh : persian_yeh, to_yeh = to_persian ? persian_yeh : arabic_yeh;
        const QChar from_kaf = to_persian ? arabic_kaf : keheh, to_kaf = to_persian ? keheh : arabic_kaf;
        const QString name = QStringLiteral("مر") + from_kaf + QStringLiteral("ز ") + from_yeh;
        // This table is made by hand and not by `create_tables`, so the conversion has to reach
        // tables beyond the program's own.
        conn_->exec(QStringLiteral("CREATE TABLE long_notes (body text)"));
        // The one kaf stands last, after 5000 yehs. A conversion that cut the value short or
        // handled just its beginning would lose or miss that letter.
        conn_->exec(QStringLiteral("INSERT INTO long_notes (body) VALUES (?)"), {QString(5000, from_yeh) + from_kaf});
        conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, center_attach, company) "
                                   "VALUES ('c1', ?, 'x', 1)"),
                    {name});
        // Both companies get the same name letter and the same `farsi_saz`. The letter must change
        // in both rows, while the setting is cleared just for company 1, the one passed to
        // `convert_letters`.
        for (const int company : {1, 2})
            conn_->exec(QStringLiteral("INSERT INTO carbar_control (datetime, name, company, attach, amal, serial, "
                                       "farsi_saz) VALUES ('x', ?, ?, 'a', 'b', 1, 'fa')"),
                        {QString(from_kaf), company});

        // Only a lower bound is asked of the returned number; the exact result is checked by
        // reading the values back.
        QVERIFY(maintenance::convert_letters(*conn_, to_persian, 1) >= 2);
        const QString want = QStringLiteral("مر") + to_kaf + QStringLiteral("ز ") + to_yeh;
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT center_name FROM center")).toString(), want);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT body FROM long_notes")).toString(), QString(5000, to_yeh) + to_kaf);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM carbar_control WHERE name = ?"), {QString(to_kaf)}), 2);
        // A NULL column and an empty string both pass here, because Qt compares a null `QString`
        // as equal to an empty one.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 1")).toString(), QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 2")).toString(),
                 QStringLiteral("fa"));
    }

    void tabs_removed()
    {
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad")});
        // The tab sits at index 600 of a 901-character value, so the expected result has 900
        // characters. The short `mozoh` value has one tab in the middle and one at the end, and
        // becomes `ab`: tabs are taken out, not replaced by spaces.
        const QString attach = QString(600, QLatin1Char('a')) + QLatin1Char('\t') + QString(300, QLatin1Char('b'));
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, mozoh, attach, company, no_sanad) "
                                   "VALUES (1, '1404/01/01', ?, ?, 1, 1)"),
                    {QStringLiteral("a\tb\t"), attach});
        // Three tabs in two columns of a single row give 2, so the result counts neither tabs nor
        // rows.
        QCOMPARE(maintenance::remove_tabs(*conn_), 2);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM kavon_sanad")).toString(), QStringLiteral("ab"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_sanad")).toString(),
                 QString(600, QLatin1Char('a')) + QString(300, QLatin1Char('b')));
    }

    // Only a table with neither a key nor the column gets one; removing
    // drops a key only when it is exactly (rowguid).
    void row_identifiers()
    {
        conn_->exec(QStringLiteral("CREATE TABLE plain_rows (a int)"));
        conn_->exec(QStringLiteral("CREATE TABLE keyed_rows (a int PRIMARY KEY, b int)"));
        // The rows exist before the column does, so building the identifiers has to fill it for
        // old rows as well.
        conn_->exec(QStringLiteral("INSERT INTO plain_rows (a) VALUES (1), (2)"));
        const maintenance::rowguid_outcome built = maintenance::build_rowguids(*conn_);
        if (!on_pg()) {
            // The embedded store keeps its own row ids: nothing to do.
            QVERIFY(!built.supported);
            QVERIFY(!conn_->sql().column_exists(*conn_, QStringLiteral("plain_rows"), QStringLiteral("rowguid")));
            QVERIFY(!maintenance::delete_rowguids(*conn_).supported);
            return;
        }
        // `keyed_rows` must not be listed: its key on `a` already identifies its rows, and the
        // check two lines down shows that key unchanged.
        QCOMPARE(built.changed, QStringList{QStringLiteral("plain_rows")});
        QCOMPARE(primary_key_columns(*conn_, QStringLiteral("plain_rows")), QStringList{QStringLiteral("rowguid")});
        QCOMPARE(primary_key_columns(*conn_, QStringLiteral("keyed_rows")), QStringList{QStringLiteral("a")});
        // `count(DISTINCT ...)` skips NULLs, so 2 means that both old rows received a value and
        // that the values differ.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(DISTINCT rowguid) FROM plain_rows")), 2);
        // After the first run `plain_rows` has a key of its own, so repeating the command changes
        // nothing.
        QVERIFY(maintenance::build_rowguids(*conn_).changed.isEmpty());

        // A key that joins rowguid with another column stays whole.
        conn_->exec(QStringLiteral("CREATE TABLE joined_rows (a int, rowguid uuid, PRIMARY KEY (a, rowguid))"));
        // `joined_rows` was created after the build and brings its own `rowguid`. Dropping that
        // column would break its two-column key, so the table is reported under `kept`.
        const maintenance::rowguid_outcome removed = maintenance::delete_rowguids(*conn_);
        QCOMPARE(removed.changed, QStringList{QStringLiteral("plain_rows")});
        QCOMPARE(removed.kept, QStringList{QStringLiteral("joined_rows")});
        QVERIFY(!conn_->sql().column_exists(*conn_, QStringLiteral("plain_rows"), QStringLiteral("rowguid")));
        QCOMPARE(primary_key_columns(*conn_, QStringLiteral("joined_rows")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("rowguid")}));
        // Removing the identifier takes away a column and its key, never the rows.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM plain_rows")), 2);
    }

    // One transaction per invoice: an invoice that cannot be converted (its
    // added menu would repeat one the return documents already have) stays
    // whole; the others are split into the invoice and a return document.
    void sales_conversion()
    {
        test::create_tables(*conn_, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
                                     QStringLiteral("sale_sanad_add_menus")});
        // A return document that already exists, under `no_sanad` 7 with serial 40. New return
        // documents of company 1 continue from it: 41, then 42.
        conn_->exec(QStringLiteral("INSERT INTO sale_book (serial, factor, date, no_sanad, company, hasab, "
                                   "sum_amount, sum_amount_f) VALUES (40, '40', '1404/01/01', 7, 1, 0, 0, 0)"));
        // `Factor` is not part of this index, so the menu code `dup` can appear once among the
        // return documents of company 1, whichever document it belongs to. The same code under
        // `no_sanad` 1 does not collide, which lets invoice 2 be inserted and fail only when its
        // menu is copied.
        conn_->exec(QStringLiteral("CREATE UNIQUE INDEX one_menu ON sale_sanad_add_menus (Company, No_sanad, Serial)"));
        conn_->exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (Factor, Serial, No_sanad, Amount, Company, Tik) "
                                   "VALUES (40, 'dup', 7, 1, 1, 1)"));
        add_invoice(*conn_, 1, 91);
        add_invoice(*conn_, 2, 92, QStringLiteral("dup"));   // its copy is refused
        add_invoice(*conn_, 3, 93, QStringLiteral("m3"));
        add_invoice(*conn_, 4, 94, QStringLiteral("m4"), 2);   // another company's
        QList<qint64> announced;
        const maintenance::sale_move_outcome out =
            maintenance::move_sales(*conn_, 1, [&](qint64 s) { announced << s; });
        // The callback hears of invoice 2 as well, although its conversion fails, so it reports
        // progress and not success. Invoice 4 belongs to company 2 and is not announced.
        QCOMPARE(announced, (QList<qint64>{1, 2, 3}));
        QCOMPARE(out.moved, (std::vector<qint64>{1, 3}));
        // A failed invoice does not stop the run: 3 is still converted after 2 is refused. Each
        // failure text begins with the serial, so the user can tell which invoice to look at.
        QCOMPARE(out.failed.size(), 1);
        QVERIFY(out.failed.first().startsWith(QStringLiteral("2: ")));

        // `serial > 40` leaves out the document that was there before the run.
        const auto returns = conn_->rows(QStringLiteral(
            "SELECT serial, hasab, sum_amount, final, by_pass_amount, in_out FROM sale_book "
            "WHERE company = 1 AND no_sanad = 7 AND serial > 40 ORDER BY serial"));
        QCOMPARE(returns.size(), size_t(2));
        QCOMPARE(returns[0].value(0).toLongLong(), 41);
        // The account of the return document comes from the invoice's `hasab_return` (91), not
        // from its `hasab` (11).
        QCOMPARE(returns[0].value(1).toLongLong(), 91);
        QCOMPARE(returns[0].value(2).toLongLong(), 0);
        QCOMPARE(returns[0].value(4).toDouble(), 0.0);
        // The comparison is made on trimmed text, so a column that pads its values with spaces
        // passes too.
        QCOMPARE(returns[0].value(5).toString().trimmed(), QStringLiteral("برگشت از فروش"));
        // Invoice 3 gets 42, directly after 41: the refused invoice 2 leaves no gap in the
        // numbering.
        QCOMPARE(returns[1].value(0).toLongLong(), 42);
        QCOMPARE(returns[1].value(1).toLongLong(), 93);

        // The returned line moved, the sold one stayed; the menus copied.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_book_radif WHERE no_sanad = 7 AND serial = 41 "
                                              "AND quantity < 0")), 1);
        // One of the two lines is left on the invoice. Together with the check above, this shows
        // that the returned line was moved and not copied.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_book_radif WHERE no_sanad = 1 AND serial = 1")), 1);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_sanad_add_menus WHERE No_sanad = 7 AND Factor = 41")), 1);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_sanad_add_menus WHERE No_sanad = 7 AND Factor = 42")), 1);
        // Unlike the returned line, the menu row is copied: the original stays with invoice 1
        // while a second one belongs to document 41.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_sanad_add_menus WHERE No_sanad = 1 AND Factor = 1")), 1);
        // The cleared date is neither NULL nor an empty string but a blank mask of ten characters,
        // as long as `1404/01/06`, with the slashes in their places.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT by_pass_date FROM sale_book WHERE no_sanad = 1 AND serial = 1 "
                                              "AND company = 1")).toString(),
                 QStringLiteral("    /  /  "));

        // The refused invoice and the other company's are as they were.
        for (const auto& [serial, company] : {std::pair{2, 1}, std::pair{4, 2}}) {
            // For invoice 2 this shows the rollback: the amount is still 70 and both lines are
            // still on it, so nothing done before the refused menu copy was kept. Invoice 4 was
            // never touched, because the run was for company 1.
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT by_pass_amount FROM sale_book WHERE no_sanad = 1 AND serial = ? "
                                                  "AND company = ?"), {serial, company}).toDouble(), 70.0);
            QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_book_radif WHERE serial = ? AND company = ? "
                                                  "AND no_sanad = 1"), {serial, company}), 2);
        }
        // No return document was created for company 2 either.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_book WHERE company = 2")), 1);
        // A second run finds nothing left but the refused invoice.
        QCOMPARE(maintenance::move_sales(*conn_, 1).moved.size(), size_t(0));
    }

    // The views read their tables; a year without a table has no view of
    // it. On PostgreSQL the reading role reads the views and nothing else,
    // and a second run keeps the role and grants the same again.
    void report_views()
    {
        test::create_tables(*conn_, {QStringLiteral("projeh"), QStringLiteral("sale_book")});
        conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('p1', 'پروژه', 1)"));
        // A PostgreSQL role belongs to the whole cluster and not to one database, so a fixed name
        // could meet the role of another test run. The random suffix makes that unlikely.
        const QString role = QStringLiteral("report_%1").arg(QRandomGenerator::global()->generate() % 1000000);
        // PostgreSQL must refuse a role name with a space and a semicolon in it; on SQLite the
        // same call succeeds.
        QCOMPARE(maintenance::create_report_views(*conn_, QStringLiteral("bad name;"), QStringLiteral("x")).ok, !on_pg());
        // The apostrophe checks the quoting of the password. The login further down uses the same
        // text, so it works only if the password was stored whole.
        const QString secret = QStringLiteral("it's secret");
        // The second pass meets the role and the views left by the first, and must give the same
        // result.
        for (int run = 0; run < 2; ++run) {
            const maintenance::report_views_outcome out = maintenance::create_report_views(*conn_, role, secret);
            QVERIFY2(out.ok, qPrintable(out.message));
            QCOMPARE(out.views.size(), 2);
        }
        // PostgreSQL folds unquoted names to lower case, while `quoted_name` makes the match
        // exact. The name is therefore first brought to the spelling the catalogue holds.
        const QString projects = catalogue_spelling(conn_->engine(), QStringLiteral("projeh_View"));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM %1").arg(quoted_name(projects))), 1);
        QVERIFY(!conn_->sql().table_exists(*conn_, QStringLiteral("stock_View")));
        if (!on_pg())
            return;
        // Everything but the user and password is kept, so the role logs in to the very database
        // whose views were just made.
        connection_params as_reader = conn_->params();
        as_reader.user = role;
        as_reader.password = secret;
        auto reader = connection::open(as_reader);
        QCOMPARE(count(*reader, QStringLiteral("SELECT count(*) FROM projeh_view")), 1);
        // The view can be read while its table cannot, because PostgreSQL by default checks access
        // to the table behind a view with the rights of the view's owner.
        QVERIFY_THROWS_EXCEPTION(db_error, reader->scalar(QStringLiteral("SELECT count(*) FROM projeh")));
        // While `reader` is still connected, another run reports that the role is in use. This
        // check has to come before `reader.reset()`.
        QCOMPARE(maintenance::create_report_views(*conn_, role, secret).message,
                 maintenance::report_view_texts::role_connected(role));
        reader.reset();
        // PostgreSQL refuses to drop a role that still holds privileges, so its grants go first
        // and the role after them.
        conn_->exec(QStringLiteral("DROP OWNED BY %1").arg(quoted_name(role)));
        conn_->exec(QStringLiteral("DROP ROLE %1").arg(quoted_name(role)));
    }

    // With the option on, the document and base-data views also read the
    // year before: documents repeat, equal base rows show once, a column the
    // earlier year lacks is empty there, and an earlier year without its own
    // views refuses the run. Where a view cannot read another database the
    // views keep to the current year and say so.
    void report_views_over_earlier_years()
    {
        const QString role = QStringLiteral("report_%1").arg(QRandomGenerator::global()->generate() % 1000000);
        const QString secret = QStringLiteral("secret");
        // Both years get identical rows, so the counts further down show how the views combine
        // them: one `projeh` row, two `sale_book` rows.
        auto fill = [](connection& conn) {
            test::create_tables(conn, {QStringLiteral("projeh"), QStringLiteral("sale_book")});
            conn.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('p1', 'پروژه', 1)"));
            conn.exec(QStringLiteral("INSERT INTO sale_book (serial, factor, date, no_sanad, company, hasab, sum_amount, sum_amount_f, attach) "
                                     "VALUES (1, '1', '1404/01/05', 1, 1, 11, 0, 0, 'شرح')"));
        };
        fill(*conn_);
        if (!on_pg()) {
            // On SQLite the option does not make the run fail. The notes say that it is on and
            // that earlier years cannot be read, and the view shows just the one current row.
            const auto out = maintenance::create_report_views(*conn_, role, secret, QStringLiteral("1404"), true);
            QVERIFY(out.ok);
            QCOMPARE(out.notes, (QStringList{maintenance::report_view_texts::earlier_years_on,
                                             maintenance::report_view_texts::earlier_years_unreadable}));
            QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM sale_View")), 1);
            return;
        }
        const server_entry server = server_entry::parse(test::test_server_text());
        // The views look two years back: the year before `earlier` must
        // not be another test program's private year.
        QString earlier = test::private_year(server, true);
        // Takes another year when the one before it exists. If `earlier` were 1500 and 1499 were
        // present, 1500 would be dropped and a new one requested, up to 20 times.
        for (int attempt = 0; attempt < 20 && year_store::exists(server, QString::number(earlier.toInt() - 1)); ++attempt) {
            year_store::drop(server, earlier);
            earlier = test::private_year(server, true);
        }
        // The database behind `conn_` plays the part of the following year: with `earlier` 1500 it
        // is passed to the command as 1501.
        const QString year = QString::number(earlier.toInt() + 1);
        {
            auto old = year_store::open(server, earlier);
            fill(*old);
            // The column is dropped before the views are made, since PostgreSQL will not drop a
            // column that a view uses.
            old->exec(QStringLiteral("ALTER TABLE sale_book DROP COLUMN attach"));
            // The earlier year needs its own views first, because the current year's views are
            // built on them and the run is refused without them.
            QVERIFY(maintenance::create_report_views(*old, role, secret).ok);
        }
        // Runs on every way out, including a failed check, which returns from the test early. The
        // role is dropped last, because grants left in either database would hold it; `WITH
        // (FORCE)` ends connections still open to the earlier year.
        auto cleanup = qScopeGuard([&] {
            conn_->exec(QStringLiteral("DROP OWNED BY %1").arg(quoted_name(role)));
            conn_->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoted_name(QStringLiteral("year_account") + earlier)));
            conn_->exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted_name(year_store::database_name(earlier))));
            conn_->exec(QStringLiteral("DROP ROLE %1").arg(quoted_name(role)));
        });
        const auto out = maintenance::create_report_views(*conn_, role, secret, year, true);
        QVERIFY2(out.ok, qPrintable(out.message + out.notes.join(u' ')));
        QCOMPARE(out.earlier_years, QStringList{earlier});
        QCOMPARE(out.notes, QStringList{maintenance::report_view_texts::earlier_years_on});
        connection_params as_reader = conn_->params();
        as_reader.user = role;
        as_reader.password = secret;
        {
            auto reader = connection::open(as_reader);
            // The equal base rows of the two years merge into one, while both sales documents
            // stay. The single NULL `attach` belongs to the earlier year, whose table lost that
            // column.
            QCOMPARE(count(*reader, QStringLiteral("SELECT count(*) FROM projeh_view")), 1);
            QCOMPARE(count(*reader, QStringLiteral("SELECT count(*) FROM sale_view")), 2);
            QCOMPARE(count(*reader, QStringLiteral("SELECT count(*) FROM sale_view WHERE attach IS NULL")), 1);
        }

        // The earlier year loses its views: nothing here changes.
        {
            auto old = year_store::open(server, earlier);
            // Just one of the two views goes, so the refusal has to come from a partly missing set
            // and not from an earlier year without views.
            old->exec(QStringLiteral("DROP VIEW sale_view"));
        }
        const auto refused = maintenance::create_report_views(*conn_, role, secret, year, true);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, maintenance::report_view_texts::earlier_views_missing(earlier));
        // The views of the last run stand: those whose earlier part is
        // still there read both years.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM pg_views WHERE viewname = 'sale_view'")), 1);
        // `sale_view` was only looked up in the catalogue, as its earlier part is gone.
        // `projeh_view` can still be read in full.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM projeh_view")), 1);
        {
            // `DROP OWNED` reaches only the grants of the database it runs in, so the earlier year
            // needs its own connection for it.
            auto old = year_store::open(server, earlier);
            old->exec(QStringLiteral("DROP OWNED BY %1").arg(quoted_name(role)));
        }
    }

    // A database with a publication: every table joins it, a table without
    // a key gets `rowguid` first; the next run has nothing to do.
    void replication()
    {
        if (!on_pg()) {
            QCOMPARE(maintenance::replication_marker(*conn_), short(0));
            QVERIFY(maintenance::prepare_replication(*conn_).published.isEmpty());
            return;
        }
        conn_->exec(QStringLiteral("CREATE TABLE plain_rows (a int)"));
        conn_->exec(QStringLiteral("CREATE TABLE keyed_rows (a int PRIMARY KEY)"));
        QCOMPARE(maintenance::replication_marker(*conn_), short(0));
        conn_->exec(QStringLiteral("CREATE PUBLICATION year_pub"));
        // The marker depends on a publication being present, even an empty one: no table has
        // joined it yet and the value is already -1.
        QCOMPARE(maintenance::replication_marker(*conn_), short(-1));
        const maintenance::replication_outcome out = maintenance::prepare_replication(*conn_);
        QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
        QCOMPARE(out.keyed, QStringList{QStringLiteral("plain_rows")});
        // The order is part of the check: `keyed_rows` comes first although `plain_rows` was
        // created first.
        QCOMPARE(out.published, (QStringList{QStringLiteral("keyed_rows"), QStringLiteral("plain_rows")}));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT count(*) FROM pg_publication_tables WHERE pubname = 'year_pub'")), 2);
        QVERIFY(!conn_->sql().column_exists(*conn_, QStringLiteral("keyed_rows"), QStringLiteral("rowguid")));
        // A table added after the publication was prepared does not join by itself; the next run
        // picks up that one and leaves the others out of its report.
        conn_->exec(QStringLiteral("CREATE TABLE later_rows (a int)"));
        const maintenance::replication_outcome next = maintenance::prepare_replication(*conn_);
        QCOMPARE(next.published, QStringList{QStringLiteral("later_rows")});
        QVERIFY(maintenance::prepare_replication(*conn_).published.isEmpty());
        conn_->exec(QStringLiteral("DROP PUBLICATION year_pub"));
    }

    // Rows written in a published year database arrive at a subscriber on
    // a second cluster, those of a table that had no key by its rowguid.
    void replication_to_subscriber()
    {
        if (!on_pg())
            QSKIP("SQLite has no replication");
        // PostgreSQL sends row changes to subscribers only with `wal_level` set to `logical`, a
        // setting of the whole cluster that the test cannot change for one database.
        if (conn_->scalar(QStringLiteral("SHOW wal_level")).toString() != QLatin1String("logical"))
            QSKIP("the test cluster keeps no logical write-ahead log (wal_level)");
        auto subscriber = test::fresh_subscriber_database();
        if (!subscriber)
            QSKIP("no second cluster: set KAVON_TEST_PG_SUBSCRIBER");
        conn_->exec(QStringLiteral("CREATE TABLE plain_rows (a int)"));
        // Row 1 exists before the subscription and arrives with its first copy; rows 2 and 3 are
        // written later. Both ways of delivery are covered.
        conn_->exec(QStringLiteral("INSERT INTO plain_rows VALUES (1)"));
        conn_->exec(QStringLiteral("CREATE PUBLICATION year_pub"));
        QVERIFY(maintenance::prepare_replication(*conn_).error.isEmpty());
        // Logical replication carries rows but no table definitions, so the subscriber's table is
        // made by hand, with the `rowguid` column that the preparation added on the publisher.
        subscriber->exec(QStringLiteral("CREATE TABLE plain_rows (a int, rowguid uuid PRIMARY KEY)"));
        const connection_params& p = conn_->params();
        // By default the replication slot on the publisher takes the name of the subscription, and
        // slot names are unique in a cluster. Using the database name keeps parallel runs apart.
        const QString subscription = QStringLiteral("sub_") + p.database;
        subscriber->exec(QStringLiteral("CREATE SUBSCRIPTION %1 CONNECTION 'host=%2 port=%3 user=%4 dbname=%5' "
                                        "PUBLICATION year_pub")
                             .arg(subscription, p.host, QString::number(p.port), p.user, p.database));
        // The subscription goes first, which also removes its slot on the publisher; a database
        // with a slot in it cannot be dropped.
        auto cleanup = qScopeGuard([&] {
            subscriber->exec(QStringLiteral("DROP SUBSCRIPTION %1").arg(subscription));
            conn_->exec(QStringLiteral("DROP PUBLICATION year_pub"));
        });
        // Only `a` is given, so the identifiers of these rows are filled in by the publisher's
        // table.
        conn_->exec(QStringLiteral("INSERT INTO plain_rows VALUES (2), (3)"));
        // The subscription's first copy waits for the publisher's running
        // transactions: on a loaded machine that may take long.
        QTRY_COMPARE_WITH_TIMEOUT(count(*subscriber, QStringLiteral("SELECT count(*) FROM plain_rows")), 3, 180000);
        // Equal counts do not show that the identifiers came along. Joining them in the order of
        // `a` compares every row's value on both sides.
        QCOMPARE(subscriber->scalar(QStringLiteral("SELECT string_agg(rowguid::text, ',' ORDER BY a) FROM plain_rows")),
                 conn_->scalar(QStringLiteral("SELECT string_agg(rowguid::text, ',' ORDER BY a) FROM plain_rows")));
    }

    // A fresh database has no certificate. The report is compared character by character,
    // including the outer spaces and the two carriage returns.
    void encryption_report()
    {
        const maintenance::encryption_status status = maintenance::read_encryption_status(*conn_);
        QVERIFY(!status.certificate);
        QCOMPARE(maintenance::encryption_report(status),
                 QStringLiteral(" اين سرور داراي گواهينامه امنيتي نميباشد \r\r حتما با شرکت تيروان تماس بگيريد "));
    }
};

KAVON_DB_TEST_MAIN(tst_year_maintenance)
#include "tst_year_maintenance.moc"
