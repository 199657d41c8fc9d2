// Letters carried between companies and years as XML files on the engine
// under test: the export writes the five files of the finalised letters
// and their lines, the import numbers each kind on in the target company,
// re-keys the lines, marks the letters non-final and logs once; a file
// with an unknown column, a missing code or an over-long description
// changes nothing; an export that fails midway leaves the old set.
#include <QDir>
#include <cerrno>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/dialect_extra_maintenance.h"
#include "database/db_error.h"
#include "database/store/store_texts.h"
#include "database/whole_file.h"
#include "kit/opener.h"
#include "secretariat/exchange/exchange_forms.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/settings/automation_settings.h"
#include "services/data/persian_date.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "secretariat/exchange/letter_exchange.h"
#include "services/files/recordset_xml.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
namespace ex = kavon::secretariat::exchange;

namespace {

const QStringList tables = test::letter_tables + QStringList{QStringLiteral("center"), QStringLiteral("projeh")};

void put_line(connection& conn, const QString& table, qint64 number, const QString& mahal, short company = 1)
{
    conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, company, inbox, pasokh) VALUES (?, 1, ?, ?, 99, 'پاسخ')")
                  .arg(table),
              {number, mahal, company});
}

// Company 1: final incoming letters 3 and 7 with two referral lines each,
// final outgoing 5 with one copy line, final internal 4 with a referral
// and a copy line, and a non-final incoming 8 that never leaves.
// Company 2: incoming letters up to 40.
void fill(connection& conn)
{
    test::clear_letter_tables(conn);
    test::put_letter(conn, 1, 3, {}, QStringLiteral("1403/02/01"), 1, 1);
    test::put_letter(conn, 1, 7, {}, QStringLiteral("1403/02/03"), 1, 1);
    test::put_letter(conn, 2, 5, {}, QStringLiteral("1403/02/02"), 1, 1);
    test::put_letter(conn, 3, 4, {}, QStringLiteral("1403/02/02"), 1, 1);
    test::put_letter(conn, 1, 8, {}, QStringLiteral("1403/02/02"), 1, 0);
    conn.exec(QStringLiteral("UPDATE kavon_sanad SET attach = 'شرح نامه', final_final = 1 WHERE company = 1"));
    for (const char* m : {"a", "b"}) {
        put_line(conn, QStringLiteral("kavon_arja"), 3, QStringLiteral("3") + m);
        put_line(conn, QStringLiteral("kavon_arja"), 7, QStringLiteral("7") + m);
    }
    put_line(conn, QStringLiteral("kavon_arja"), 8, QStringLiteral("8a"));
    put_line(conn, QStringLiteral("kavon_copy"), 5, QStringLiteral("5a"));
    put_line(conn, QStringLiteral("kavon_arja_int"), 4, QStringLiteral("4a"));
    put_line(conn, QStringLiteral("kavon_copy_int"), 4, QStringLiteral("4b"));
    test::put_letter(conn, 1, 40, {}, QStringLiteral("1403/01/01"), 2, 1);
}

QStringList lines_of(connection& conn, short company)
{
    QStringList out;
    for (const QString& t : ex::file_tables.mid(1))
        for (const QVariantList& r : conn.rows(
                 QStringLiteral("SELECT daftar_num, mahal, inbox, pasokh FROM %1 WHERE company = ? ORDER BY mahal").arg(t),
                 {company}))
            out << QStringLiteral("%1 %2>%3 inbox %4 %5").arg(t, r[1].toString(), r[0].toString(), r[2].toString(),
                                                            r[3].toString());
    return out;
}

QStringList letters_of(connection& conn, short company)
{
    QStringList out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT no_sanad, daftar_num, final, final_final, attach, daftar_date"
                                                          " FROM kavon_sanad WHERE company = ? ORDER BY no_sanad, daftar_num"),
                                           {company}))
        out << QStringLiteral("%1/%2 f%3%4 [%5] %6").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                         r[3].toString(), r[4].toString(), r[5].toString());
    return out;
}

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString xml_head = QStringLiteral(
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
    "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
    "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
    "\txmlns:z='#RowsetSchema'>\n"
    "<s:Schema id='RowsetSchema'>\n"
    "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n");

// A letter file written by hand: the named text columns, then rows of
// attribute text.
void write_letter_file(const QString& folder, const QStringList& columns, const QStringList& rows)
{
    QString x = xml_head;
    int n = 0;
    for (const QString& c : columns) {
        const bool number = c == QLatin1String("daftar_num") || c == QLatin1String("no_sanad");
        x += QStringLiteral("\t\t<s:AttributeType name='%1' rs:number='%2' rs:nullable='true'>\n\t\t\t<s:datatype dt:type='%3'/>\n\t\t</s:AttributeType>\n")
                 .arg(c)
                 .arg(++n)
                 .arg(number ? QStringLiteral("int") : QStringLiteral("string' dt:maxLength='1000"));
    }
    x += QStringLiteral("\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n");
    for (const QString& r : rows)
        x += QStringLiteral("\t<z:row %1/>\n").arg(r);
    x += QStringLiteral("</rs:data>\n</xml>\n");
    QVERIFY(write_whole_file(QDir(folder).filePath(QStringLiteral("kavon_sanad.xml")), x.toUtf8()));
}

const QStringList code_columns = {QStringLiteral("daftar_num"), QStringLiteral("no_sanad"), QStringLiteral("attach"),
                                  QStringLiteral("faras"),      QStringLiteral("gir"),      QStringLiteral("center"),
                                  QStringLiteral("projeh"),     QStringLiteral("gharar"),   QStringLiteral("mozoh")};

} // namespace

class tst_letter_exchange : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;

    store::login who(short company)
    {
        return test::letter_login(*conn_, test::letter_session(company));
    }
    // The session holds these rights only.
    static void grant(const QStringList& keys)
    {
        rights_result r;
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }
    // Company 1's incoming letters exported into `folder`: the five files'
    // bytes, none when the export failed.
    QList<QByteArray> incoming_set(const QString& folder)
    {
        ex::export_choice only_in;
        only_in.outgoing = only_in.internal = false;
        if (!ex::export_letters(who(1), only_in, folder).done)
            return {};
        QList<QByteArray> out;
        for (const QString& f : ex::file_names)
            out << bytes_of(QDir(folder).filePath(f));
        return out;
    }
    int log_rows()
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ?"),
                             {ex::texts::log_amal})
            .toInt();
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, tables);
    }

    void init()
    {
        fill(*conn_);
        conn_->exec(QStringLiteral("DELETE FROM center"));
        conn_->exec(QStringLiteral("DELETE FROM projeh"));
        grant({secretariat_setup_right});
        dialogues_.start();
    }

    void cleanup()
    {
        set_file_fault({});
        dialogues_.stop();
        current_rights().clear();
    }

    // Company 1's final letters into company 2 (incoming up to 40) and into
    // another year's database (no letters): each kind numbered on from its
    // largest, lines following their letter with no cartable link, the old
    // number at the head of the description, non-final, one log row.
    void export_then_import_data()
    {
        QTest::addColumn<bool>("other_year");
        QTest::newRow("another company") << false;
        QTest::newRow("another year") << true;
    }
    void export_then_import()
    {
        QFETCH(bool, other_year);
        QTemporaryDir dir;
        const ex::export_result sent = ex::export_letters(who(1), {}, dir.path());
        QVERIFY2(sent.done, qPrintable(sent.message));
        QCOMPARE(sent.letters, qint64(4));
        for (const QString& f : ex::file_names)
            QVERIFY(QFile::exists(dir.filePath(f)));
        // The folder's path isolated inside the sentence: its leading "/"
        // stays at its start.
        QCOMPARE(sent.message, ex::texts::saved_head + QChar(0x2066)
                                   + (QDir(dir.path()).absolutePath() + QStringLiteral("/KAVON*.XML ")).toUpper()
                                   + QChar(0x2069) + ex::texts::saved_tail);

        std::shared_ptr<connection> target = conn_;
        if (other_year) {
            target = std::shared_ptr<connection>(test::fresh_database().release());
            test::create_tables(*target, tables);
        }
        const QStringList before = letters_of(*conn_, 1);
        store::login into = test::letter_login(*target, test::letter_session(other_year ? 1 : 2));
        const ex::import_result got = ex::import_letters(into, dir.path());
        QVERIFY2(got.done, qPrintable(got.message));
        QCOMPARE(got.message, ex::texts::log_text + ex::texts::done_tail);
        // Bulk work leaves the planner's statistics measured.
        for (const QString& t : ex::file_tables)
            QVERIFY2(table_has_statistics(*target, t), qPrintable(t));

        const QString p = ex::texts::attach_prefix;
        const qint64 first_in = other_year ? 1 : 41;
        QStringList expected;
        if (!other_year)
            expected << QStringLiteral("1/40 f10 [] 1403/01/01");
        expected << QStringLiteral("1/%1 f00 [%2 3  شرح نامه] 1403/02/01").arg(first_in).arg(p)
                 << QStringLiteral("1/%1 f00 [%2 7  شرح نامه] 1403/02/03").arg(first_in + 1).arg(p)
                 << QStringLiteral("2/1 f00 [%1 5  شرح نامه] 1403/02/02").arg(p)
                 << QStringLiteral("3/1 f00 [%1 4  شرح نامه] 1403/02/02").arg(p);
        QCOMPARE(letters_of(*target, other_year ? 1 : 2), expected);
        const QString a = QString::number(first_in), b = QString::number(first_in + 1);
        QCOMPARE(lines_of(*target, other_year ? 1 : 2),
                 QStringList({QStringLiteral("kavon_arja 3a>%1 inbox 0 پاسخ").arg(a),
                              QStringLiteral("kavon_arja 3b>%1 inbox 0 پاسخ").arg(a),
                              QStringLiteral("kavon_arja 7a>%1 inbox 0 پاسخ").arg(b),
                              QStringLiteral("kavon_arja 7b>%1 inbox 0 پاسخ").arg(b),
                              QStringLiteral("kavon_copy 5a>1 inbox 0 پاسخ"),
                              QStringLiteral("kavon_arja_int 4a>1 inbox 0 پاسخ"),
                              QStringLiteral("kavon_copy_int 4b>1 inbox 0 پاسخ")}));
        QCOMPARE(letters_of(*conn_, 1), before);
        QCOMPARE(target->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ? AND attach = ?"),
                                {ex::texts::log_amal, ex::texts::log_text})
                     .toInt(),
                 1);
    }

    // Only outgoing letters ticked: the letter file holds them alone, the
    // copy file their lines, the other three no rows; the letter file's
    // columns stand in ascending name order.
    void export_one_kind()
    {
        QTemporaryDir dir;
        ex::export_choice only_out;
        only_out.incoming = only_out.internal = false;
        only_out.from = QStringLiteral("    /  /  ");
        QVERIFY(ex::export_letters(who(1), only_out, dir.path()).done);
        QFile in(dir.filePath(QStringLiteral("kavon_sanad.xml")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const recordset_read_result letters = read_recordset(in);
        QVERIFY(letters.ok());
        QCOMPARE(letters.rows.size(), size_t(1));
        QStringList names;
        for (const recordset_field& f : letters.fields)
            names << f.name;
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) {
            return x.compare(y, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        QVERIFY(names.contains(QStringLiteral("attach")));
        for (int i = 1; i < ex::file_names.size(); ++i) {
            QFile f(dir.filePath(ex::file_names[i]));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(int(read_recordset(f).rows.size()), i == 2 ? 1 : 0);
        }
        // Nothing ticked: nothing selected, nothing written.
        QTemporaryDir empty;
        ex::export_choice none;
        none.incoming = none.outgoing = none.internal = false;
        const ex::export_result r = ex::export_letters(who(1), none, empty.path());
        QVERIFY(!r.done);
        QCOMPARE(r.message, ex::texts::no_letters);
        QCOMPARE(QDir(empty.path()).entryList(QDir::Files), QStringList());
    }

    // An export that fails at the fourth file leaves the folder's earlier
    // set as it was, byte for byte, and no temporary file behind.
    void failed_export_keeps_old_set_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("write") << int(file_step::write) << EIO;
        QTest::newRow("sync") << int(file_step::sync) << EIO;
        QTest::newRow("disk full while writing") << int(file_step::write) << ENOSPC;
        QTest::newRow("disk full at sync") << int(file_step::sync) << ENOSPC;
        QTest::newRow("read-only at create") << int(file_step::create) << EROFS;
    }
    void failed_export_keeps_old_set()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QList<QByteArray> old = incoming_set(dir.path());
        QCOMPARE(old.size(), ex::file_names.size());
        set_file_fault([step, error](file_step s, const QString& path) {
            return int(s) == step && path.endsWith(QLatin1String("kavon_arja_int.xml")) ? error : 0;
        });
        const ex::export_result r = ex::export_letters(who(1), {}, dir.path());
        set_file_fault({});
        QVERIFY(!r.done);
        // It could not write, and why: not the copy-place text; a full disk
        // in the words every writer says it with.
        QCOMPARE(r.message, is_disk_full(error) ? disk_full_text : ex::texts::write_failed + file_reason_text(error));
        for (int i = 0; i < ex::file_names.size(); ++i)
            QCOMPARE(bytes_of(dir.filePath(ex::file_names[i])), old[i]);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), ex::file_names.size());
    }

    // A stop at the export's first file, midway or at its last leaves the
    // folder's earlier set byte for byte; a stop of the import at its
    // reading, its letters or its last lines adds no letter and no log row.
    void stopped_exchange_changes_nothing_data()
    {
        QTest::addColumn<bool>("importing");
        QTest::addColumn<int>("step");
        QTest::newRow("export, first file") << false << 1;
        QTest::newRow("export, midway") << false << 3;
        QTest::newRow("export, last file") << false << 5;
        QTest::newRow("import, letters") << true << 1;
        QTest::newRow("import, lines") << true << 2;
    }
    void stopped_exchange_changes_nothing()
    {
        QFETCH(bool, importing);
        QFETCH(int, step);
        QTemporaryDir dir;
        const QList<QByteArray> old = incoming_set(dir.path());
        QCOMPARE(old.size(), ex::file_names.size());
        const QStringList letters_before = letters_of(*conn_, 2);
        const int logs = log_rows();
        test::stopping_progress stop(step, 0);
        if (importing)
            QVERIFY_THROWS_EXCEPTION(work_stopped, ex::import_letters(who(2), dir.path(), stop));
        else
            QVERIFY_THROWS_EXCEPTION(work_stopped, ex::export_letters(who(1), {}, dir.path(), stop));
        for (int i = 0; i < ex::file_names.size(); ++i)
            QCOMPARE(bytes_of(dir.filePath(ex::file_names[i])), old[i]);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), ex::file_names.size());
        QCOMPARE(letters_of(*conn_, 2), letters_before);
        QCOMPARE(log_rows(), logs);
    }

    // A hand-written letter file: a value left out is stored as the empty
    // text, Persian text arrives as written, a letter of another kind keeps
    // its number; with no line files the letters arrive alone.
    void hand_written_file()
    {
        QTemporaryDir dir;
        write_letter_file(dir.path(), code_columns,
                          {QStringLiteral("daftar_num='9' no_sanad='1' attach='سلام &amp; درود' mozoh='موضوع'"),
                           QStringLiteral("daftar_num='12' no_sanad='6' gharar=''")});
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY2(got.done, qPrintable(got.message));
        QCOMPARE(letters_of(*conn_, 2),
                 QStringList({QStringLiteral("1/40 f10 [] 1403/01/01"),
                              QStringLiteral("1/41 f00 [%1 9  سلام & درود]     /  /  ").arg(ex::texts::attach_prefix),
                              QStringLiteral("6/12 f00 [%1 12  ]     /  /  ").arg(ex::texts::attach_prefix)}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM kavon_sanad WHERE company = 2 AND daftar_num = 41")).toString(),
                 QStringLiteral("موضوع"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT faras FROM kavon_sanad WHERE company = 2 AND daftar_num = 41")).toString(),
                 QString());
    }

    // Refusals before anything is written: each code check in its order
    // with the code shown and the letter named, a column the letter table
    // lacks, an over-long description, a missing folder or file.
    void refused_imports_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("letter");
        const QString ok = QStringLiteral("daftar_num='1' no_sanad='1' faras='0' gir='' center='0' projeh=' '");
        QTest::newRow("sender") << code_columns << QStringList{ok, QStringLiteral("daftar_num='2' no_sanad='1' faras=' 77 ' gir='88'")}
                                << ex::texts::sender_missing + QStringLiteral("77") << 1;
        QTest::newRow("recipient") << code_columns << QStringList{QStringLiteral("daftar_num='2' no_sanad='1' faras='11' gir='88' center='9'")}
                                   << ex::texts::recipient_missing + QStringLiteral("88") << 0;
        QTest::newRow("centre") << code_columns << QStringList{QStringLiteral("daftar_num='2' no_sanad='1' faras='11' center='9' projeh='5'")}
                                << ex::texts::centre_missing + QStringLiteral("9") << 0;
        QTest::newRow("project") << code_columns << QStringList{QStringLiteral("daftar_num='2' no_sanad='1' center='21' projeh='5'")}
                                 << ex::texts::project_missing + QStringLiteral("5") << 0;
        QTest::newRow("contract 0 looked up") << code_columns << QStringList{QStringLiteral("daftar_num='2' no_sanad='1' projeh='31' gharar='0'")}
                                              << ex::texts::contract_missing + QStringLiteral("0") << 0;
        QTest::newRow("code of another company") << code_columns << QStringList{QStringLiteral("daftar_num='2' no_sanad='1' faras='12'")}
                                                 << ex::texts::sender_missing + QStringLiteral("12") << 0;
        QTest::newRow("long attach") << code_columns << QStringList{ok, QStringLiteral("daftar_num='6' no_sanad='1' attach='%1'").arg(QString(980, u'ن'))}
                                     << ex::texts::attach_long_head + QStringLiteral("6") + ex::texts::attach_long_tail << 1;
        QTest::newRow("unknown column") << code_columns + QStringList{QStringLiteral("no_such")} << QStringList{ok}
                                        << QString() << -1;
    }
    void refused_imports()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(int, letter);
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, company) VALUES ('11', 2), ('12', 1)"));
        conn_->exec(QStringLiteral("INSERT INTO center (center_code, company) VALUES ('21', 2)"));
        conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, company) VALUES ('31', 2)"));
        QTemporaryDir dir;
        write_letter_file(dir.path(), columns, rows);
        const QStringList before = letters_of(*conn_, 2);
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY(!got.done);
        if (message.isEmpty())
            QVERIFY(got.message.startsWith(ex::texts::unreadable));
        else
            QCOMPARE(got.message, message);
        QCOMPARE(got.failing_letter, letter);
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(log_rows(), 0);
    }

    // A letter file from outside holding what no letter screen stores: an
    // impossible date (the date service's reason), a text longer than its
    // column (the invalid-value text). Nothing is written; a leap year's
    // Esfand 30 and an empty date come in.
    void impossible_values_refused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("register month 14") << "daftar_date='1405/14/05'" << date_messages::month_range;
        QTest::newRow("register month 0") << "daftar_date='1405/00/10'" << date_messages::month_range;
        QTest::newRow("letter date Mehr 31") << "nameh_date='1405/07/31'" << date_messages::day_range;
        QTest::newRow("archive date Esfand 30, common year") << "baygan_date='1404/12/30'" << date_messages::day_range;
        QTest::newRow("reference date one-digit month and day") << "ataf_date='1405/1/5'" << date_messages::day_range;
        QTest::newRow("subject longer than its column") << QStringLiteral("mozoh='%1'").arg(QString(41, u'م'))
                                                      << store::texts::invalid_value;
        QTest::newRow("register Esfand 30, leap year") << "daftar_date='1403/12/30'" << QString();
        QTest::newRow("follow-up date blank mask") << "payro_date='    /  /  '" << QString();
    }
    void impossible_values_refused()
    {
        QFETCH(QString, row);
        QFETCH(QString, message);
        QTemporaryDir dir;
        write_letter_file(dir.path(),
                          code_columns + QStringList{QStringLiteral("daftar_date"), QStringLiteral("nameh_date"),
                                                     QStringLiteral("ataf_date"), QStringLiteral("payro_date"),
                                                     QStringLiteral("baygan_date")},
                          {QStringLiteral("daftar_num='1' no_sanad='1'"), QStringLiteral("daftar_num='2' no_sanad='1' ") + row});
        const QStringList before = letters_of(*conn_, 2);
        const ex::import_result checked = ex::check_letters(who(2), dir.path());
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        if (message.isEmpty()) {
            QVERIFY2(got.done, qPrintable(got.message));
            QCOMPARE(letters_of(*conn_, 2).size(), before.size() + 2);
            return;
        }
        QCOMPARE(checked.message, message);
        QCOMPARE(got.message, message);
        QVERIFY(!got.done);
        QCOMPARE(got.failing_letter, 1);
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(log_rows(), 0);
    }

    // A line file from outside holding a value its column cannot hold is
    // refused with the invalid-value text naming the column, before the
    // engine could refuse it in its own words; nothing is written.
    void line_value_refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("referral place longer than its column")
            << QStringLiteral("kavon_arja.xml") << QByteArray("mahal='7b'") << QStringLiteral("mahal='%1'").arg(QString(41, u'ج'))
            << store::texts::invalid_value + QStringLiteral(" mahal ") + QString(40, u'ج');
        QTest::newRow("internal referral date the calendar lacks")
            << QStringLiteral("kavon_arja_int.xml") << QByteArray("arja_date='    /  /  '") << QStringLiteral("arja_date='1403/13/01'")
            << store::texts::invalid_value + QStringLiteral(" arja_date 1403/13/01");
    }
    void line_value_refused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(ex::export_letters(who(1), {}, dir.path()).done);
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to.toUtf8());
        QVERIFY(write_whole_file(dir.filePath(file), bytes));
        const QStringList letters_before = letters_of(*conn_, 2);
        const QStringList lines_before = lines_of(*conn_, 2);
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY(!got.done);
        QCOMPARE(got.message, message);
        QCOMPARE(letters_of(*conn_, 2), letters_before);
        QCOMPARE(lines_of(*conn_, 2), lines_before);
        QCOMPARE(log_rows(), 0);
    }

    // A file with two faults: the import, which asks the letters' codes of
    // the database once they are all read, refuses the letter a check
    // reading letter by letter refuses first, and says the same of it: a
    // letter's texts are checked before its codes, its codes in the order
    // of their fields, its description after them.
    void first_fault_refused_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("letter");
        const QString bad_date = QStringLiteral("daftar_date='1405/14/05'");
        const QString long_attach = QStringLiteral("attach='%1'").arg(QString(980, u'ن'));
        const QString sender = QStringLiteral("faras='77'");
        QTest::newRow("missing code, then a bad date")
            << QStringList{sender, bad_date} << ex::texts::sender_missing + QStringLiteral("77") << 1;
        QTest::newRow("bad date, then a missing code")
            << QStringList{bad_date, sender} << date_messages::month_range << 1;
        QTest::newRow("bad date and missing code in one letter")
            << QStringList{bad_date + u' ' + sender, QString()} << date_messages::month_range << 1;
        QTest::newRow("missing code and long description in one letter")
            << QStringList{long_attach + u' ' + sender, QString()} << ex::texts::sender_missing + QStringLiteral("77") << 1;
        QTest::newRow("long description, then a missing code")
            << QStringList{long_attach, sender} << ex::texts::attach_long_head + QStringLiteral("2") + ex::texts::attach_long_tail << 1;
        QTest::newRow("a later field's code first")
            << QStringList{QStringLiteral("center='9'"), sender} << ex::texts::centre_missing + QStringLiteral("9") << 1;
        QTest::newRow("two codes of one letter")
            << QStringList{QStringLiteral("gir='88' center='9'"), QString()} << ex::texts::recipient_missing + QStringLiteral("88") << 1;
        QTest::newRow("a code found, then one missing")
            << QStringList{QStringLiteral("faras='11'"), QStringLiteral("faras='11' gir='77'")}
            << ex::texts::recipient_missing + QStringLiteral("77") << 2;
    }
    void first_fault_refused()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(int, letter);
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, company) VALUES ('11', 2)"));
        // The first and the last letter pass; the faults lie between.
        QStringList file{QStringLiteral("daftar_num='1' no_sanad='1'")};
        for (int i = 0; i < rows.size(); ++i)
            file << QStringLiteral("daftar_num='%1' no_sanad='1' %2").arg(i + 2).arg(rows[i]);
        file << QStringLiteral("daftar_num='9' no_sanad='1'");
        QTemporaryDir dir;
        write_letter_file(dir.path(), code_columns + QStringList{QStringLiteral("daftar_date")}, file);
        const QStringList before = letters_of(*conn_, 2);
        const ex::import_result checked = ex::check_letters(who(2), dir.path());
        QCOMPARE(checked.message, message);
        QCOMPARE(checked.failing_letter, letter);
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY(!got.done);
        QCOMPARE(got.message, message);
        QCOMPARE(got.failing_letter, letter);
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(log_rows(), 0);
    }

    // Export and import run only for a holder of the right of a settings
    // screen that opens them (either edition's), checked where they run:
    // without it no file is written and no letter added.
    void rights_at_the_action_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("no right at all") << QStringList() << false;
        QTest::newRow("a letter register's right only") << QStringList{QStringLiteral("menu_kavon_nameh_in")} << false;
        QTest::newRow("secretariat settings") << QStringList{secretariat_setup_right} << true;
        QTest::newRow("automation settings") << QStringList{automation_setup_right} << true;
    }
    void rights_at_the_action()
    {
        QFETCH(QStringList, held);
        QFETCH(bool, allowed);
        QTemporaryDir source;
        QVERIFY(ex::export_letters(who(1), {}, source.path()).done);
        const QStringList before = letters_of(*conn_, 2);
        grant(held);
        QCOMPARE(ex::may_exchange(who(1)), allowed);
        QTemporaryDir target;
        const ex::export_result sent = ex::export_letters(who(1), {}, target.path());
        const ex::import_result checked = ex::check_letters(who(2), source.path());
        const ex::import_result got = ex::import_letters(who(2), source.path());
        QCOMPARE(sent.done, allowed);
        QCOMPARE(got.done, allowed);
        if (allowed) {
            QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), ex::file_names.size());
            QCOMPARE(letters_of(*conn_, 2).size(), before.size() + 4);
            return;
        }
        QCOMPARE(sent.message, letters::letter_texts::no_right);
        QCOMPARE(checked.message, letters::letter_texts::no_right);
        QCOMPARE(got.message, letters::letter_texts::no_right);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(log_rows(), 0);
    }

    void missing_folder_or_file()
    {
        QCOMPARE(ex::import_letters(who(2), QStringLiteral("  ")).message, ex::texts::no_folder);
        QTemporaryDir dir;
        QCOMPARE(ex::import_letters(who(2), dir.path()).message,
                 ex::texts::no_file_head + ex::texts::no_file_name + ex::texts::no_file_tail);
    }

    // A line file with a column its table lacks rolls the whole import back:
    // no letter, no line, no log row.
    void bad_line_file_rolls_back()
    {
        QTemporaryDir dir;
        QVERIFY(ex::export_letters(who(1), {}, dir.path()).done);
        QByteArray copy = bytes_of(dir.filePath(QStringLiteral("kavon_copy.xml")));
        copy.replace("name='mahal'", "name='nowhere'");
        QVERIFY(write_whole_file(dir.filePath(QStringLiteral("kavon_copy.xml")), copy));
        const QStringList before = letters_of(*conn_, 2);
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY(!got.done);
        QVERIFY(got.message.startsWith(ex::texts::unreadable));
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(lines_of(*conn_, 2), QStringList());
        QCOMPARE(log_rows(), 0);
    }

    // A letter the engine refuses while the letters are written in batches
    // (a second letter of a kind that keeps its numbers, under a number the
    // set already used), in the first batch, a later one or the last row:
    // the whole import is undone, nothing kept and no log row, and the
    // same connection imports a sound set afterwards.
    void refused_row_undoes_the_batches_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("in the first batch") << 2;
        QTest::newRow("in a later batch") << 300;
        QTest::newRow("the last row") << 450;
    }
    void refused_row_undoes_the_batches()
    {
        QFETCH(int, refused);
        QStringList rows{QStringLiteral("daftar_num='12' no_sanad='6'")};
        for (int i = 2; i <= 450; ++i)
            rows << (i == refused ? QStringLiteral("daftar_num='12' no_sanad='6'")
                                  : QStringLiteral("daftar_num='%1' no_sanad='1' mozoh='نامه %1'").arg(i));
        QTemporaryDir dir;
        write_letter_file(dir.path(), code_columns, rows);
        QVERIFY(ex::check_letters(who(2), dir.path()).message.isEmpty());
        const QStringList before = letters_of(*conn_, 2);
        QVERIFY_THROWS_EXCEPTION(db_error, ex::import_letters(who(2), dir.path()));
        QCOMPARE(letters_of(*conn_, 2), before);
        QCOMPARE(log_rows(), 0);

        rows[refused - 1] = QStringLiteral("daftar_num='%1' no_sanad='1'").arg(refused);
        write_letter_file(dir.path(), code_columns, rows);
        const ex::import_result got = ex::import_letters(who(2), dir.path());
        QVERIFY2(got.done, qPrintable(got.message));
        QCOMPARE(got.letters, 450);
        QCOMPARE(letters_of(*conn_, 2).size(), before.size() + 450);
        QCOMPARE(log_rows(), 1);
    }

    // A listing that does not end (here the engine fails it) leaves the
    // export's grid empty: the save that follows writes nothing, not the
    // list shown before.
    void unfinished_listing_leaves_nothing_to_save()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        register_secretariat_forms();
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_sanad_export")));
        auto* out = qobject_cast<ex::letter_export_form*>(opened.get());
        QVERIFY(out);
        out->show();
        out->from_box()->set_date_text(QStringLiteral("    /  /  "));
        QVERIFY(out->compute());
        QCOMPARE(out->grid()->model()->rowCount(), 4);
        conn_->exec(QStringLiteral("ALTER TABLE kavon_sanad RENAME TO kavon_sanad_away"));
        dialogues_.clear();
        const bool listed = out->compute();
        conn_->exec(QStringLiteral("ALTER TABLE kavon_sanad_away RENAME TO kavon_sanad"));
        QVERIFY(!listed);
        QCOMPARE(out->grid()->model()->rowCount(), 0);
        QTemporaryDir dir;
        out->set_folder_choice([&](QWidget*) { return dir.path(); });
        dialogues_.clear();
        QVERIFY(!out->save());
        QCOMPARE(dialogues_.shown, QStringList{ex::texts::no_letters});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Both screens as the settings screens open them: the export proposes
    // the last registration day, computes into its grid and writes the set
    // after its question; the import shows the letter file, refuses a
    // missing code with the letter selected, and imports after its question.
    void screens_through_their_names()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        register_secretariat_forms();
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_sanad_export")));
        auto* out = qobject_cast<ex::letter_export_form*>(opened.get());
        QVERIFY(out);
        QCOMPARE(out->windowTitle(), ex::texts::export_caption);
        QCOMPARE(out->from_box()->date_text(), QStringLiteral("1403/02/03"));
        QCOMPARE(out->to_box()->date_text(), QStringLiteral("1403/02/03"));
        QVERIFY(out->kind_box(1)->isChecked() && out->kind_box(2)->isChecked() && out->kind_box(3)->isChecked());
        out->show();
        QVERIFY(out->compute());
        QCOMPARE(out->grid()->model()->rowCount(), 1);
        out->from_box()->set_date_text(QStringLiteral("    /  /  "));
        QVERIFY(out->compute());
        QCOMPARE(out->grid()->model()->rowCount(), 4);
        QCOMPARE(out->grid()->model()->index(0, 6).data().toString(), QStringLiteral("3"));
        QTemporaryDir dir;
        out->set_folder_choice([&](QWidget*) { return dir.path(); });
        dialogues_.answer = 0;
        QVERIFY(!out->save());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        dialogues_.answer = 1;
        dialogues_.clear();
        QVERIFY(out->save());
        QCOMPARE(dialogues_.shown.size(), 2);
        QVERIFY(dialogues_.shown[1].startsWith(ex::texts::saved_head));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);

        current_login() = test::admin_session(conn_, 7, 2);
        opened.reset(form_registry::instance().create(QStringLiteral("kavon_sanad_import")));
        auto* in = qobject_cast<ex::letter_import_form*>(opened.get());
        QVERIFY(in);
        QCOMPARE(in->windowTitle(), ex::texts::import_caption);
        in->show();
        dialogues_.clear();
        QVERIFY(!in->compute());
        QCOMPARE(dialogues_.shown, QStringList{ex::texts::no_folder});
        in->path_box()->setText(dir.path());
        QVERIFY(in->compute());
        QCOMPARE(in->grid()->model()->rowCount(), 4);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '55' WHERE company = 1 AND daftar_num = 5"));
        QVERIFY(ex::export_letters(test::letter_login(*conn_, test::letter_session(1)), {}, dir.path()).done);
        dialogues_.clear();
        QVERIFY(!in->save());
        QCOMPARE(dialogues_.shown, QStringList{ex::texts::sender_missing + QStringLiteral("55")});
        QCOMPARE(in->grid()->currentIndex().row(), 2);
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, company) VALUES ('55', 2)"));
        dialogues_.clear();
        QVERIFY(in->save());
        QCOMPARE(dialogues_.shown, (QStringList{ex::texts::confirm, ex::texts::log_text + ex::texts::done_tail}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 2")).toInt(), 5);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_exchange)
#include "tst_letter_exchange.moc"
