// Asset cards written as the four exchange files and read into another
// company on the engine under test: only finalised cards and their own
// rows leave, by the filters; they arrive unfinalised and replace the
// cards of their labels with all their rows; a file naming a column the
// cards lack, a missing file, a code the company lacks refuse the set
// before anything is written; a row of no card of the set is left out; a
// stop leaves the company as it was; a sample written by hand in the
// format is read; the depreciation sums kept beside the rows equal the
// rows after an import.
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>
#include <cerrno>
#include <map>

#include "assets/asset_exchange.h"
#include "assets/asset_sums.h"
#include "database/connection.h"
#include "database/whole_file.h"
#include "tests/assets/booked_sums.h"
#include "tests/support/code_changes.h"
#include "tests/support/second_station.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

class tst_asset_exchange : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    QTemporaryDir dir_;
    store::login who(short company = 1) { return test::store_login(*conn_, company); }

    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    void card(const QString& label, const QString& final, short company, const QString& part = {},
              const QString& moein = {}, int sale = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, label_name, final, part, moein, sale, tamam, daftar, "
                                   "company) VALUES (?, ?, ?, ?, ?, ?, 900, 800, ?)"),
                    {label, QStringLiteral("کارت ") + label, final, part, moein, sale, company});
    }
    void children(const QString& label, short company, const QString& stock = QStringLiteral("0"))
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_asset (label, add_asset, date, attach, moein, company) "
                                   "VALUES (?, 10, '1402/01/05', ' ارزش ', 'M1', ?)"),
                    {label, company});
        conn_->exec(QStringLiteral("INSERT INTO amval_shakhas (label, shakhas, radif, company) VALUES (?, 'رنگ', 1, ?)"),
                    {label, company});
        conn_->exec(QStringLiteral("INSERT INTO amval_situation (label, person, center, projeh, stock, radif, company) "
                                   "VALUES (?, ' ع ', '0', '0', ?, 1, ?)"),
                    {label, stock, company});
    }
    // Company 1: finalised cards 1 and 2, an unfinalised 3, all with their
    // rows. Company 2: its own card 2 and 9, with rows.
    void fixture()
    {
        card(QStringLiteral("1"), QStringLiteral("1"), 1);
        card(QStringLiteral("2"), QStringLiteral("1"), 1, {}, {}, 1);
        card(QStringLiteral("3"), QStringLiteral("0"), 1);
        for (const char* l : {"1", "2", "3"})
            children(QLatin1String(l), 1);
        card(QStringLiteral("2"), QStringLiteral("1"), 2);
        card(QStringLiteral("9"), QStringLiteral("0"), 2);
        for (const char* l : {"2", "2", "9"})
            children(QLatin1String(l), 2);
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('0', 'انبار', 2)"));
    }
    QString folder(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    QString exported(const QString& name, const asset_export_filter& filter = {})
    {
        const QString path = folder(name);
        const asset_export_result r = export_assets(who(), filter, path);
        if (!r.done)
            qWarning() << r.message;
        return path;
    }
    static void write_file(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QByteArray read_file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        // With every table a centre's use check and code change read.
        test::create_tables(*conn_, test::usage_tables({"centre"}, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
                                     QStringLiteral("amval_shakhas"), QStringLiteral("amval_situation"),
                                     QStringLiteral("amval_carbar_control"), QStringLiteral("stock_part"),
                                     QStringLiteral("hasab_hasab"), QStringLiteral("center"), QStringLiteral("projeh"),
                                     QStringLiteral("stock_stock"), QStringLiteral("tables_status"),
                                     QStringLiteral("carbar_control"), QStringLiteral("file_setup")}));
    }
    void init()
    {
        for (const char* t : {"amval_sanad", "amval_asset", "amval_asset_sums", "amval_asset_line_sums", "amval_shakhas",
                              "amval_situation", "amval_carbar_control", "stock_part", "hasab_hasab", "center", "projeh",
                              "stock_stock"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The export as the screen runs it passes through the transfer folder:
    // files of the set's names there before are gone first, the set reaches
    // the chosen folder whole, and the transfer folder keeps none of it,
    // also when the chosen folder cannot take it (its old set then stays),
    // unless it is itself the chosen folder.
    void export_through_transfer_folder_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("into_transfer");   // the transfer folder chosen as the target
        QTest::newRow("written") << true << false;
        QTest::newRow("target refuses") << false << false;
        QTest::newRow("into the transfer folder") << true << true;
    }
    void export_through_transfer_folder()
    {
        QFETCH(bool, writable);
        QFETCH(bool, into_transfer);
        fixture();
        const QString staging = folder(QStringLiteral("staging_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        const QString target =
            into_transfer ? staging
                          : folder(QStringLiteral("target_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        write_file(QDir(staging).filePath(QStringLiteral("amval_asset.xml")), "stale");
        write_file(QDir(target).filePath(QStringLiteral("amval_sanad.xml")), "old set");
        // A folder standing under one of the set's names takes no file.
        if (!writable)
            QVERIFY(QDir(target).mkdir(QStringLiteral("amval_situation.xml")));
        const asset_export_result r = export_assets_through(who(), {}, staging, target);
        QCOMPARE(r.done, writable);
        if (!into_transfer)
            QVERIFY(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        if (writable) {
            QVERIFY2(r.message.startsWith(asset_exchange_texts::saved_head), qPrintable(r.message));
            QCOMPARE(QDir(target).entryList(QDir::Files).size(), 4);
            QCOMPARE(read_asset_file(who(2), target).rows.size(), size_t(2));
        } else {
            QVERIFY2(r.message.startsWith(asset_exchange_texts::copy_failed), qPrintable(r.message));
            QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("amval_sanad.xml")});
            QVERIFY(QFileInfo(QDir(target).filePath(QStringLiteral("amval_situation.xml"))).isDir());
            QCOMPARE(read_file(QDir(target).filePath(QStringLiteral("amval_sanad.xml"))), QByteArray("old set"));
        }
    }

    // Company 1's finalised cards go to company 2: not final there, the
    // company's own card 2 replaced with all its rows, its card 9 kept;
    // the unfinalised card 3 and its rows never leave; company 1 stays.
    void export_then_import()
    {
        fixture();
        const QString path = folder(QStringLiteral("across"));
        const asset_export_result out = export_assets(who(), {}, path);
        QVERIFY2(out.done, qPrintable(out.message));
        QCOMPARE(out.cards, 2);
        // The folder's path isolated, so that its leading "/" stays at its
        // start inside the sentence.
        QCOMPARE(out.message, QStringLiteral(" فايلهاي ") + QChar(0x2066)
                                  + (QDir(path).absolutePath() + QStringLiteral("/AMVAL*.XML ")).toUpper() + QChar(0x2069)
                                  + QStringLiteral(" ذخيره شدند "));
        for (const QString& name : exchange_file_names)
            QVERIFY(!read_file(QDir(path).filePath(name)).contains("label='3'"));

        const asset_card_file shown = read_asset_file(who(2), path);
        QVERIFY2(shown.refusal.isEmpty(), qPrintable(shown.refusal));
        QCOMPARE(shown.rows.size(), size_t(2));
        const int final_at = int(std::find(shown.columns.begin(), shown.columns.end(), QStringLiteral("final"))
                                 - shown.columns.begin());
        QCOMPARE(shown.rows[0].value(final_at).toString(), QStringLiteral("0"));

        QCOMPARE(check_asset_import(who(2), path).message, QString());
        const asset_import_result in = import_assets(who(2), path);
        QVERIFY2(in.done, qPrintable(in.message));
        QCOMPARE(in.message, QStringLiteral(" انتقال اسناد اموال  انجام گرفت "));
        QCOMPARE(rows(QStringLiteral("SELECT label, final, sale, label_name FROM amval_sanad WHERE company = 2 ORDER BY label")),
                 (QStringList{"1|0|0|کارت 1", "2|0|1|کارت 2", "9|0|0|کارت 9"}));
        for (const char* t : {"amval_asset", "amval_shakhas", "amval_situation"})
            QCOMPARE(rows(QStringLiteral("SELECT label, COUNT(*) FROM %1 WHERE company = 2 GROUP BY label ORDER BY label")
                              .arg(QLatin1String(t))),
                     (QStringList{"1|1", "2|1", "9|1"}));
        // The placements' texts trimmed, the value rows' description kept.
        QCOMPARE(rows(QStringLiteral("SELECT person FROM amval_situation WHERE company = 2 AND label = '1'")), QStringList{"ع"});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM amval_asset WHERE company = 2 AND label = '1'")).toString(),
                 QStringLiteral(" ارزش "));
        QCOMPARE(rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = 1 ORDER BY label")),
                 (QStringList{"1|1", "2|1", "3|0"}));
        QCOMPARE(rows(QStringLiteral("SELECT company, amal, attach FROM amval_carbar_control")),
                 QStringList{"2|انتقال|انتقال اسناد اموال"});
    }

    // The filters choose among the finalised cards only.
    void filters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("sold");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("none") << "" << "" << false << QStringList{"1", "2"};
        QTest::newRow("label range") << "2" << "3" << false << QStringList{"2"};
        QTest::newRow("sold") << "" << "" << true << QStringList{"2"};
        QTest::newRow("nothing") << "3" << "3" << false << QStringList{};
    }
    void filters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, sold);
        QFETCH(QStringList, labels);
        fixture();
        asset_export_filter f;
        f.label_from = from;
        f.label_to = to;
        f.sold = sold;
        const asset_selection s = asset_export_selection(who(), f);
        QStringList found;
        const int label_at = int(asset_card_columns().indexOf(QStringLiteral("label")));
        for (const QVariantList& r : conn_->rows(s.sql, s.params))
            found << r.value(label_at).toString();
        QCOMPARE(found, labels);
        const asset_export_result r = export_assets(who(), f, folder(QStringLiteral("filter")));
        QCOMPARE(r.done, !labels.isEmpty());
        if (labels.isEmpty())
            QCOMPARE(r.message, QStringLiteral(" سندي مشخص نشده است ... "));
    }

    // Refused before anything is written, each with its text.
    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << "folder" << " مسير مشخص نشده است ....  ";
        QTest::newRow("no card file") << "rm amval_sanad.xml" << " در مسير مشخص شده فايل amval_sanad.xml  وجود ندارد ";
        QTest::newRow("no attribute file") << "rm amval_shakhas.xml"
                                           << " در مسير مشخص شده فايل amval_shakhas.xml  وجود ندارد ";
        QTest::newRow("unknown item") << "part P7" << " كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد P7";
        QTest::newRow("unknown account") << "moein 8101"
                                         << " كد حساب معين تعريف نشده است .... انتقال امكان پذير نميباشد \r\r8101";
        QTest::newRow("account not of level 4") << "moein 81" << " كد حساب معين تعريف نشده است .... انتقال امكان پذير نميباشد \r\r81";
        QTest::newRow("unknown centre") << "center 12" << " كد مركز تعريف نشده است .... انتقال امكان پذير نميباشد 12";
        QTest::newRow("unknown project") << "projeh 13" << " كد پروژه تعريف نشده است .... انتقال امكان پذير نميباشد 13";
        QTest::newRow("unknown warehouse") << "stock 14" << " كد انبار تعريف نشده است .... انتقال امكان پذير نميباشد 14";
        QTest::newRow("warehouse 0 of none") << "no store" << " كد انبار تعريف نشده است .... انتقال امكان پذير نميباشد 0";
        QTest::newRow("too long a name") << "long name" << "";
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        fixture();
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, company) VALUES ('P1', 'کالا', 2)"));
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('8101', 'ح', 4, 2)"));
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('81', 'ک', 3, 2)"));
        const QStringList words = change.split(u' ');
        if (words[0] == QLatin1String("part") || words[0] == QLatin1String("moein"))
            conn_->exec(QStringLiteral("UPDATE amval_sanad SET %1 = ? WHERE label = '2' AND company = 1").arg(words[0]),
                        {words[1] == QLatin1String("8101") ? QStringLiteral("8101") : words[1]});
        if (words[0] == QLatin1String("center") || words[0] == QLatin1String("projeh") || words[0] == QLatin1String("stock"))
            conn_->exec(QStringLiteral("UPDATE amval_situation SET %1 = ? WHERE label = '2' AND company = 1").arg(words[0]),
                        {words[1]});
        if (change == QLatin1String("no store"))
            conn_->exec(QStringLiteral("DELETE FROM stock_stock"));
        // The account 8101 is known to company 2 only under another code.
        if (words[0] == QLatin1String("moein") && words[1] == QLatin1String("8101"))
            conn_->exec(QStringLiteral("UPDATE hasab_hasab SET number = '8102' WHERE number = '8101'"));
        const QString path = exported(QTest::currentDataTag());
        if (words[0] == QLatin1String("rm"))
            QFile::remove(QDir(path).filePath(words[1]));
        if (change == QLatin1String("long name")) {
            QByteArray text = read_file(QDir(path).filePath(QStringLiteral("amval_sanad.xml")));
            text.replace("label_name='کارت 1'", "label_name='" + QByteArray(120, 'x') + "'");
            write_file(QDir(path).filePath(QStringLiteral("amval_sanad.xml")), text);
            message = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد  label_name ")
                    + QString(40, u'x');
        }
        const QString from = change == QLatin1String("folder") ? QString() : path;
        const QStringList before = rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = 2 ORDER BY label"));
        QCOMPARE(check_asset_import(who(2), from).message, message);
        const asset_import_result r = import_assets(who(2), from);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = 2 ORDER BY label")), before);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE company = 2")), QStringList{"3"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
    }

    // A card file naming a column the cards lack is refused by that name,
    // before any statement; a card file's known names in another case are
    // taken.
    void unknown_column_refused()
    {
        fixture();
        const QString path = exported(QStringLiteral("extra"));
        const QString cards = QDir(path).filePath(QStringLiteral("amval_sanad.xml"));
        QByteArray text = read_file(cards);
        const QByteArray evil = "x&quot;); DROP TABLE amval_sanad;--";
        text.replace("\t\t<s:extends", "\t\t<s:AttributeType name='c99' rs:name='" + evil
                                             + "'><s:datatype dt:type='string' dt:maxLength='10'/></s:AttributeType>\n"
                                               "\t\t<s:extends");
        write_file(cards, text);
        const asset_import_result r = import_assets(who(2), path);
        QVERIFY(!r.done);
        QVERIFY2(r.message.contains(QStringLiteral("x\"); DROP TABLE amval_sanad;--")), qPrintable(r.message));
        QCOMPARE(read_asset_file(who(2), path).refusal, r.message);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_sanad")), QStringList{"5"});
    }

    // Rows of a label the card file lacks are left out; the child files'
    // columns the import does not take are passed over.
    void orphan_rows_skipped()
    {
        fixture();
        const QString path = exported(QStringLiteral("orphan"));
        const QString values = QDir(path).filePath(QStringLiteral("amval_asset.xml"));
        QByteArray text = read_file(values);
        text.replace("</rs:data>", "<z:row label='77' add_asset='5' company='1' zarib1='3'/>\n</rs:data>");
        write_file(values, text);
        QVERIFY(import_assets(who(2), path).done);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE label = '77'")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT zarib1 FROM amval_asset WHERE company = 2 AND label = '1'")), QStringList{"0"});
    }

    // A stop while the cards are written leaves company 2 as it was.
    void stop_changes_nothing()
    {
        fixture();
        const QString path = exported(QStringLiteral("stop"));
        const QStringList before = rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = 2 ORDER BY label"));
        test::stopping_progress stop(1, 0);
        QVERIFY_THROWS_EXCEPTION(work_stopped, import_assets(who(2), path, stop));
        QCOMPARE(rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = 2 ORDER BY label")), before);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
    }

    // An export that finds the disk full says it as every writer does, and
    // leaves the folder's earlier set as it was.
    void full_disk_export()
    {
        QFETCH(int, step);
        fixture();
        const QString path = exported(QStringLiteral("full-") + QTest::currentDataTag());
        std::map<QString, QByteArray> before;
        for (const QString& name : exchange_file_names)
            before[name] = read_file(QDir(path).filePath(name));
        set_file_fault([step](file_step s, const QString& file) {
            return int(s) == step && file.endsWith(QLatin1String("amval_shakhas.xml")) ? ENOSPC : 0;
        });
        const asset_export_result r = export_assets(who(), {}, path);
        set_file_fault({});
        QVERIFY(!r.done);
        QCOMPARE(r.message, disk_full_text);
        for (const auto& [name, bytes] : before)
            QCOMPARE(read_file(QDir(path).filePath(name)), bytes);
        QCOMPARE(QDir(path).entryList(QDir::Files | QDir::Hidden).size(), int(before.size()));
    }
    void full_disk_export_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("while writing") << int(file_step::write);
        QTest::newRow("at sync") << int(file_step::sync);
        QTest::newRow("when made") << int(file_step::create);
    }

    // Without the settings' right nothing is exported or imported.
    void no_right()
    {
        fixture();
        const QString path = exported(QStringLiteral("right"));
        store::login l = who(2);
        l.may = [](const QString&) { return false; };
        QCOMPARE(import_assets(l, path).message, QStringLiteral(" شما مجوز اين عمل را نداريد "));
        QVERIFY(!export_assets(l, {}, folder(QStringLiteral("right2"))).done);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE company = 2")), QStringList{"2"});
    }

    // Depreciation booked on the exported cards and on the cards the
    // import replaces: after it, both kept sums are what the rows add up
    // to, in every company. Into company 1 its own finalised cards come
    // back unfinalised and leave the line sums; into company 2 its
    // finalised card 2 is replaced; company 3 starts empty.
    void sums_follow_the_rows_data()
    {
        QTest::addColumn<short>("into");
        QTest::newRow("the same company") << short(1);
        QTest::newRow("a card replaced") << short(2);
        QTest::newRow("an empty company") << short(3);
    }
    void sums_follow_the_rows()
    {
        QFETCH(short, into);
        fixture();
        const auto booked = [&](const char* label, const char* date, qint64 asset, const char* moein, const QVariant& center,
                                short company) {
            conn_->exec(QStringLiteral("INSERT INTO amval_asset (label, date, asset, moein, center, projeh, company)"
                                       " VALUES (?, ?, ?, ?, ?, 'P1', ?)"),
                        {QLatin1String(label), QLatin1String(date), asset, QLatin1String(moein), center, company});
        };
        booked("1", "1402/01/31", 300, "M1", QStringLiteral("C1"), 1);
        booked("1", "1402/02/31", 300, "M1", QStringLiteral(""), 1);
        booked("2", "1402/01/31", 250, "M1", QStringLiteral("C1"), 1);
        booked("2", "1402/01/31", 70, "M2", QStringLiteral("C2"), 1);
        booked("3", "1402/01/31", 40, "M1", QStringLiteral("C1"), 1);
        booked("2", "1402/01/31", 900, "M1", QStringLiteral("C1"), 2);
        booked("9", "1402/01/31", 15, "M1", QStringLiteral("C1"), 2);
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET moein_asset = 'A1', sale_date = '1402/05/01' WHERE label = '2'"));
        for (const short c : {1, 3})
            conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('0', 'انبار', ?)"), {c});
        // The value rows' centres and project stand in every company.
        for (const short c : {1, 2, 3}) {
            for (const char* centre : {"C1", "C2"})
                conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES (?, ?, ?)"),
                            {QLatin1String(centre), QLatin1String(centre), c});
            conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P1', 'P1', ?)"), {c});
        }
        for (const short c : {1, 2})
            read_booked_sums_again(*conn_, c);
        QVERIFY(test::kept_line_sums(*conn_).size() >= 3);

        const QString path = exported(QStringLiteral("sums%1").arg(into));
        const asset_import_result in = import_assets(who(into), path);
        QVERIFY2(in.done, qPrintable(in.message));
        QCOMPARE(test::kept_booked_sums(*conn_), test::booked_sums_of_rows(*conn_));
        QCOMPARE(test::kept_line_sums(*conn_), test::line_sums_of_rows(*conn_));
        // The imported rows are summed where they arrived: 300 + 300 + 250
        // + 70 over the two cards.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT SUM(asset) FROM amval_asset_sums WHERE company = ?"), {into})
                     .toLongLong(),
                 into == 2 ? 920 + 15 : into == 1 ? 920 + 40 : 920);
    }

    // A set written by hand in the format: the schema with its types, rows
    // whose absent values take the columns' defaults.
    // A centre the import names, on a card or on a value row, changed at
    // another station meanwhile, whichever way its register changes it: the
    // two never interleave and no row imported names a centre the register
    // no longer holds. A change first leaves the import refused, nothing
    // written, when the centre is gone; an import first is found by the
    // change (kept in use, moved along, or not deleted).
    void a_centre_changed_meanwhile_data()
    {
        QTest::addColumn<QString>("named_by");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("change_first");
        for (const char* named_by : {"amval_sanad", "amval_asset"})
            for (int w = 0; w < 3; ++w)
                for (const bool first : {true, false})
                    QTest::addRow("%s, %s, %s", named_by, test::centre_changes(centres::centre())[size_t(w)].name,
                                  first ? "change first" : "import first")
                        << QString::fromLatin1(named_by) << w << first;
    }
    void a_centre_changed_meanwhile()
    {
        QFETCH(QString, named_by);
        QFETCH(int, way);
        QFETCH(bool, change_first);
        fixture();
        conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('011', 'مركز', 1)"));
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('0', 'انبار', 1)"));
        if (named_by == QLatin1String("amval_sanad"))
            conn_->exec(QStringLiteral("UPDATE amval_sanad SET center = '011' WHERE label = '2' AND company = 1"));
        else
            conn_->exec(QStringLiteral("UPDATE amval_asset SET center = '011' WHERE label = '2' AND company = 1"));
        const QString path = exported(QStringLiteral("race%1").arg(QTest::currentDataTag()).replace(u',', u'_').replace(u' ', u'_'));
        // The company's own cards gone since, so that nothing here uses the
        // centre but what the import brings.
        for (const char* t : {"amval_sanad", "amval_asset", "amval_situation", "amval_shakhas"})
            conn_->exec(QStringLiteral("DELETE FROM %1 WHERE company = 1").arg(QLatin1String(t)));
        const auto change = test::centre_changes(centres::centre())[size_t(way)].change;
        asset_import_result in;
        QString failure;
        const auto import = [&](connection& c) { in = import_assets(test::store_login(c, 1), path); };
        if (change_first)
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { change(*conn_); }, import));
        else
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { import(*conn_); }, [&](connection& c) { change(c); }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows(QStringLiteral("SELECT x.center FROM (SELECT center FROM amval_sanad WHERE company = 1 UNION ALL "
                                     "SELECT center FROM amval_asset WHERE company = 1) x WHERE x.center NOT IN ('', '0') "
                                     "AND x.center NOT IN (SELECT center_code FROM center WHERE company = 1)")),
                 QStringList{});
        const bool gone = !conn_->scalar(QStringLiteral("SELECT 1 FROM center WHERE center_code = '011'")).isValid();
        if (change_first && gone) {
            QVERIFY(!in.done);
            QCOMPARE(in.message, asset_exchange_texts::centre_missing + QStringLiteral("011"));
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM amval_sanad WHERE company = 1")), QStringList{"0"});
        } else {
            QVERIFY2(in.done, qPrintable(in.message));
        }
    }

    void hand_made_sample()
    {
        const QString path = folder(QStringLiteral("hand"));
        const QByteArray head = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                                " xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                                " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
                                "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>\n";
        const auto field = [](const char* name, const char* type) {
            return QByteArray("<s:AttributeType name='") + name + "' rs:number='1' rs:nullable='true'>"
                 + "<s:datatype dt:type='" + type + "' dt:maxLength='20'/></s:AttributeType>\n";
        };
        const QByteArray tail = "<s:extends type='rs:rowbase'/></s:ElementType></s:Schema>\n<rs:data>\n";
        write_file(QDir(path).filePath(QStringLiteral("amval_sanad.xml")),
                   head + field("LABEL", "string") + field("tamam", "i8") + field("final", "string") + tail
                       + "<z:row LABEL='A-1' tamam='1500' final='1'/>\n<z:row LABEL='A-2'/>\n</rs:data></xml>");
        write_file(QDir(path).filePath(QStringLiteral("amval_asset.xml")),
                   head + field("label", "string") + field("add_asset", "i8") + tail
                       + "<z:row label='A-1' add_asset='40'/>\n</rs:data></xml>");
        for (const char* name : {"amval_shakhas.xml", "amval_situation.xml"})
            write_file(QDir(path).filePath(QLatin1String(name)), head + field("label", "string") + tail + "</rs:data></xml>");
        const asset_import_result r = import_assets(who(3), path);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(rows(QStringLiteral("SELECT label, tamam, final, date, company FROM amval_sanad ORDER BY label")),
                 (QStringList{"A-1|1500|0|/  /|3", "A-2|0|0|/  /|3"}));
        QCOMPARE(rows(QStringLiteral("SELECT label, add_asset, date FROM amval_asset")), QStringList{"A-1|40|/  /"});
    }
};

KAVON_DB_TEST_MAIN(tst_asset_exchange)
#include "tst_asset_exchange.moc"
