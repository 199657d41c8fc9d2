// The files of fax and e-mail documents and the per-file rows of their
// referral lines, on the engine under test: removing a file moves the
// later files and their per-file rows down together, closing the gaps when
// the files are shown moves both tables, emptying a file's content keeps
// its row, and a fax never touches the e-mail of the same number (nor the
// reverse).
#include <QtTest>

#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/workflow/fax_files_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const document_kind& kind(const QString& name) { return document_kinds::registry().kind(name); }
// Whatever is not "fax" maps to "fax", so the helper is meant for the two names "fax" and "email".
QString twin_of(const QString& name) { return name == QLatin1String("fax") ? QStringLiteral("email") : QStringLiteral("fax"); }

} // namespace

// Tests write and read the tables with plain SQL of their own and call fax_file_rows for the step
// being tested, so a wrong kind or company filter in that class cannot hide in the expected
// values. Each stored text holds the number the file was first stored under, which is how a
// renumbered row is recognised later.
class tst_fax_files : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;

    int file_code(const QString& k) { return kind(k).code_in(QStringLiteral("data_public")).toInt(); }
    // The code is looked up per table: data_public keeps it in no_sanad, kavon_auto_arja_radif in
    // no. Do not swap the two helpers.
    int per_file_code(const QString& k) { return kind(k).code_in(QStringLiteral("referral_files")).toInt(); }

    // The bytes are the kind and the first number, such as "fax 2". When file 1 is removed the row
    // reads 1:fax 2, which shows that file 2 moved down and was not overwritten.
    void put_file(const QString& k, qint64 number, int radif, short company = 1)
    {
        conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {company, file_code(k), number, radif, QStringLiteral("شرح %1").arg(radif),
                            QStringLiteral("C:\\in\\%1.pdf").arg(radif), QStringLiteral("%1 %2").arg(k).arg(radif).toUtf8()});
    }

    // The answer names the item and the first file number, so item 71's row for file 2 reads "پاسخ
    // 71 2" even after its radif has become 1.
    void put_per_file(const QString& k, qint64 number, qint64 inbox, int radif, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, arja_date, company, radif, no, pasokh, "
                                   "inbox, status) VALUES (?, '1404/02/01', ?, ?, ?, ?, ?, '')"),
                    {number, company, radif, per_file_code(k), QStringLiteral("پاسخ %1 %2").arg(inbox).arg(radif), inbox});
    }

    // Document `number` of kind `k` and of its twin with the same numbers:
    // files at `radifs`, each carried by items 71 and 72.
    void documents(const QString& k, qint64 number, const std::vector<int>& radifs)
    {
        // The twin gets the same numbers, files and items, so a statement that leaves out the
        // kind's code would change its rows and others_untouched() would notice.
        for (const QString& which : {k, twin_of(k)})
            for (const int r : radifs) {
                put_file(which, number, r);
                put_per_file(which, number, 71, r);
                put_per_file(which, number, 72, r);
            }
        // Another company's document of the same kind and number.
        put_file(k, number, radifs.front(), 2);
        // Company 2 gets one file and one row of item 71, both at the first number. radifs must
        // not be empty, since front() of an empty vector is undefined.
        put_per_file(k, number, 71, radifs.front(), 2);
    }

    // "radif:bytes" of the stored files.
    QStringList files(const QString& k, qint64 number, short company = 1)
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, data, attach FROM data_public WHERE company = ? AND "
                                                        "no_sanad = ? AND sanad = ? ORDER BY radif"),
                                         {company, file_code(k), number}))
            out << QStringLiteral("%1:%2").arg(r.at(0).toInt()).arg(QString::fromUtf8(r.at(1).toByteArray()));
        return out;
    }

    // "radif:answer" of the per-file rows of item `inbox`.
    QStringList per_file(const QString& k, qint64 number, qint64 inbox, short company = 1)
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, pasokh FROM kavon_auto_arja_radif WHERE company = ? "
                                                        "AND no = ? AND daftar_num = ? AND inbox = ? ORDER BY radif"),
                                         {company, per_file_code(k), number, inbox}))
            out << QStringLiteral("%1:%2").arg(r.at(0).toInt()).arg(r.at(1).toString());
        return out;
    }

    // The twin's rows and the other company's stay as they were.
    void others_untouched(const QString& k, qint64 number, const std::vector<int>& radifs)
    {
        QStringList twin_files, twin_rows;
        for (const int r : radifs) {
            // arg(r) fills both %1 places at once and the next arg() then takes %2: for r = 2 and
            // the e-mail twin this gives "2:email 2".
            twin_files << QStringLiteral("%1:%2 %1").arg(r).arg(twin_of(k));
            twin_rows << QStringLiteral("%1:پاسخ 71 %1").arg(r);
        }
        // A failing QCOMPARE returns from this helper alone and the calling test runs on, so the
        // tests call it as their last step.
        QCOMPARE(files(twin_of(k), number), twin_files);
        QCOMPARE(per_file(twin_of(k), number, 71), twin_rows);
        QCOMPARE(files(k, number, 2), QStringList{QStringLiteral("%1:%2 %1").arg(radifs.front()).arg(k)});
        QCOMPARE(per_file(k, number, 71, 2), QStringList{QStringLiteral("%1:پاسخ 71 %1").arg(radifs.front())});
    }

    // Each call builds a new object for company 1, so a check made after a change reads through an
    // object that did not make it.
    fax_file_rows rows(const QString& k, qint64 number) { return fax_file_rows(*conn_, 1, kind(k), number); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("data_public"), QStringLiteral("kavon_auto_arja_radif"),
                                QStringLiteral("kavon_auto_arja")});
    }

    // QtTest runs this before each test function and each data row, which is why document number
    // 30 can be used again throughout.
    void init() { tables_.wipe(); }

    void removal_moves_the_per_file_rows_data()
    {
        QTest::addColumn<QString>("k");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("left_files");
        QTest::addColumn<QStringList>("left_rows");   // item 71's
        // Removing 1 from 0, 1, 2 leaves file 0 in place and moves file 2 to 1, while its bytes
        // and answer still say 2.
        QTest::newRow("fax: the middle file") << "fax" << 1 << QStringList{"0:fax 0", "1:fax 2"}
                                              << QStringList{"0:پاسخ 71 0", "1:پاسخ 71 2"};
        QTest::newRow("e-mail: the middle file") << "email" << 1 << QStringList{"0:email 0", "1:email 2"}
                                                 << QStringList{"0:پاسخ 71 0", "1:پاسخ 71 2"};
        QTest::newRow("fax: the first file") << "fax" << 0 << QStringList{"0:fax 1", "1:fax 2"}
                                             << QStringList{"0:پاسخ 71 1", "1:پاسخ 71 2"};
        QTest::newRow("e-mail: the last file") << "email" << 2 << QStringList{"0:email 0", "1:email 1"}
                                               << QStringList{"0:پاسخ 71 0", "1:پاسخ 71 1"};
    }
    void removal_moves_the_per_file_rows()
    {
        QFETCH(QString, k);
        QFETCH(int, removed);
        QFETCH(QStringList, left_files);
        QFETCH(QStringList, left_rows);
        documents(k, 30, {0, 1, 2});
        // An empty result means the file was removed; the second argument is the check that may
        // refuse, and {} passes none.
        QVERIFY(rows(k, 30).files().remove(removed, {}).isEmpty());
        QCOMPARE(files(k, 30), left_files);
        QCOMPARE(per_file(k, 30, 71), left_rows);
        QStringList other_item = left_rows;
        // Both items carry the same files, so item 72's expected rows are item 71's with the item
        // number exchanged: "1:پاسخ 71 2" becomes "1:پاسخ 72 2".
        other_item.replaceInStrings(QStringLiteral("پاسخ 71"), QStringLiteral("پاسخ 72"));
        QCOMPARE(per_file(k, 30, 72), other_item);
        others_untouched(k, 30, {0, 1, 2});
    }

    void refused_removal_moves_nothing()
    {
        documents(QStringLiteral("fax"), 30, {0, 1, 2});
        QCOMPARE(rows(QStringLiteral("fax"), 30).files().remove(1, [] { return QStringLiteral("نه"); }), QStringLiteral("نه"));
        QCOMPARE(files(QStringLiteral("fax"), 30), (QStringList{"0:fax 0", "1:fax 1", "2:fax 2"}));
        QCOMPARE(per_file(QStringLiteral("fax"), 30, 71), (QStringList{"0:پاسخ 71 0", "1:پاسخ 71 1", "2:پاسخ 71 2"}));
    }

    void gaps_close_in_both_tables_data()
    {
        QTest::addColumn<QString>("k");
        QTest::addColumn<std::vector<int>>("stored");
        // The gap can lie before the first file too: 1, 3, 4 must become 0, 1, 2 in both tables.
        QTest::newRow("fax: 1, 3, 4") << "fax" << std::vector<int>{1, 3, 4};
        QTest::newRow("e-mail: 1, 3, 4") << "email" << std::vector<int>{1, 3, 4};
        QTest::newRow("fax: 2, 5") << "fax" << std::vector<int>{2, 5};
        QTest::newRow("e-mail: none missing") << "email" << std::vector<int>{0, 1, 2};
    }
    void gaps_close_in_both_tables()
    {
        QFETCH(QString, k);
        QFETCH(std::vector<int>, stored);
        documents(k, 30, stored);
        // The variable has the namespace's name, yet store::attached_file on the next line still
        // resolves, because lookup before :: ignores variables.
        store::file_store store = rows(k, 30).files();
        const std::vector<store::attached_file> shown = store.files(true);
        QCOMPARE(int(shown.size()), int(stored.size()));
        QStringList want_files, want_rows;
        for (size_t i = 0; i < stored.size(); ++i) {
            QCOMPARE(shown[i].radif, int(i));
            // The new number is the position and the old number stays in the bytes: stored {2, 5}
            // gives "0:fax 2" and "1:fax 5".
            want_files << QStringLiteral("%1:%2 %3").arg(i).arg(k).arg(stored[i]);
            want_rows << QStringLiteral("%1:پاسخ 72 %2").arg(i).arg(stored[i]);
        }
        QCOMPARE(files(k, 30), want_files);
        QCOMPARE(per_file(k, 30, 72), want_rows);
        others_untouched(k, 30, stored);
    }

    void gaps_stay_without_renumbering()
    {
        documents(QStringLiteral("email"), 30, {1, 3});
        // The returned list is not needed: the check is that false, unlike true above, leaves 1
        // and 3 stored in both tables.
        rows(QStringLiteral("email"), 30).files().files(false);
        QCOMPARE(files(QStringLiteral("email"), 30), (QStringList{"1:email 1", "3:email 3"}));
        QCOMPARE(per_file(QStringLiteral("email"), 30, 71), (QStringList{"1:پاسخ 71 1", "3:پاسخ 71 3"}));
    }

    void emptying_keeps_the_row_data()
    {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fax") << "fax" << "";
        QTest::newRow("e-mail") << "email" << "";
        QTest::newRow("fax, refused") << "fax" << " سند قطعي شده ميباشد .... حذف امكان پذير نيست ";
    }
    void emptying_keeps_the_row()
    {
        QFETCH(QString, k);
        QFETCH(QString, refusal);
        documents(k, 30, {0, 1});
        // The check returns the row's refusal, and an empty one lets the clearing go ahead, so
        // this one comparison covers both outcomes.
        QCOMPARE(rows(k, 30).files().clear_data(1, [&] { return refusal; }), refusal);
        const std::optional<store::attached_file> file = rows(k, 30).files().file(1);
        QVERIFY(file);
        QCOMPARE(file->attach, QStringLiteral("شرح 1"));
        // Content is left exactly when the clearing was refused.
        QCOMPARE(file->has_data, !refusal.isEmpty());
        QCOMPARE(files(k, 30).size(), 2);
        QCOMPARE(per_file(k, 30, 71), (QStringList{"0:پاسخ 71 0", "1:پاسخ 71 1"}));
        others_untouched(k, 30, {0, 1});
    }

    void counts_and_carried_files_per_kind_data()
    {
        QTest::addColumn<QString>("k");
        QTest::newRow("fax") << "fax";
        QTest::newRow("e-mail") << "email";
    }
    void counts_and_carried_files_per_kind()
    {
        QFETCH(QString, k);
        // The twin has a fourth file, carried by item 71 only.
        documents(k, 30, {0, 1, 2});
        put_file(twin_of(k), 30, 3);
        put_per_file(twin_of(k), 30, 71, 3);
        // Item 73 carries file 2 twice: not a line of its own.
        put_per_file(k, 30, 73, 2);
        put_per_file(k, 30, 73, 2);
        const fax_file_rows r = rows(k, 30);
        QCOMPARE(r.stored_files(), 3);
        // The map goes from file number to the count of per-file rows naming it, so file 2 stored
        // twice for item 73 gives {2, 2} and an item without rows gives an empty map.
        QCOMPARE(r.carried(71), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
        QCOMPARE(r.carried(73), (std::map<int, int>{{2, 2}}));
        QCOMPARE(r.carried(74), (std::map<int, int>{}));
        QCOMPARE(r.answer(72, 1), QStringLiteral("پاسخ 72 1"));
        // No row of item 72 names file 3, and the missing row reads as an empty answer. The one
        // row that names it belongs to the twin's item 71.
        QCOMPARE(r.answer(72, 3), QString());
        QCOMPARE(rows(twin_of(k), 30).stored_files(), 4);
        QCOMPARE(rows(twin_of(k), 30).answer(71, 3), QStringLiteral("پاسخ 71 3"));
    }

    void stored_lines_per_kind()
    {
        // Two fax lines and one e-mail line share document number 30, so a count without the
        // kind's code would give 3 for both.
        for (const auto& [k, line] : std::vector<std::pair<QString, int>>{{"fax", 0}, {"fax", 1}, {"email", 0}})
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, mahal) VALUES (30, ?, 1, ?, 'سارا')"),
                        {line, kind(k).code_in(QStringLiteral("referral")).toInt()});
        QCOMPARE(rows(QStringLiteral("fax"), 30).stored_lines(), 2);
        QCOMPARE(rows(QStringLiteral("email"), 30).stored_lines(), 1);
        QCOMPARE(rows(QStringLiteral("fax"), 31).stored_lines(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_fax_files)
#include "tst_fax_files.moc"
