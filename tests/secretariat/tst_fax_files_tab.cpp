// The files tab of the fax and e-mail registers over a stand-in screen, on
// the engine under test: the refer button's file checks in their order
// with their texts, a line's files ticked, rows stored by position (all at
// once too), a removal moving the per-file rows, a referred document's
// files only emptied (never when final), and the folder's question with
// each register's count word.
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "kit/attach/file_grid.h"
#include "secretariat/workflow/fax_files_tab.h"
#include "tests/secretariat/faxmail_fixture.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// One character for each grid row, the empty last row included: four files with 0 and 2 ticked
// read "x.x..", five characters.
QString ticks(const kit::file_grid& g)
{
    QString out;
    for (int r = 0; r < g.rowCount(); ++r)
        out += g.ticked(r) ? u'x' : u'.';
    return out;
}

// Gives the stored number of each row, which can differ from the row's position; a row without a
// stored file reads "-1".
QStringList numbers(const kit::file_grid& g)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << QString::number(g.file_number(r));
    return out;
}

} // namespace

class tst_fax_files_tab : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;
    // Takes the place of the user: shown keeps the texts in order and answer is the reply given to
    // questions, 1 for yes and 0 for no in the rows below.
    test::dialogue_recorder talk_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Document 8 of the register on the stand-in screen, its tab shown.
    struct shown {
        // The order of the two members matters: host is built first because tab is constructed
        // from it, and is destroyed last.
        test::sender_stand_in host;
        fax_files_tab tab;
        shown(connection& conn, sender_kind kind, qint64 number = 8) : host(conn, kind), tab(host)
        {
            host.number = number;
            // Showing may change the tables, because it closes gaps in the file numbers; store the
            // documents before building this struct.
            tab.show_document(number);
        }
        kit::file_grid& grid() { return *tab.grid(); }
    };

    // "radif:description:bytes" of a register document's stored files.
    QStringList stored(sender_kind kind, qint64 number = 8)
    {
        QStringList out;
        // The last two values go in by one arg() call, so a description that itself holds a mark
        // such as %3 is not filled in again.
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, attach, data FROM data_public WHERE company = 1 AND "
                                                        "no_sanad = ? AND sanad = ? ORDER BY radif"),
                                         {test::register_code(kind, "data_public"), number}))
            out << QStringLiteral("%1:%2:%3").arg(r.at(0).toInt()).arg(r.at(1).toString(), QString::fromUtf8(r.at(2).toByteArray()));
        return out;
    }

    // "file:answer" of the per-file rows of item `inbox`.
    QStringList per_file(sender_kind kind, qint64 inbox, qint64 number = 8)
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, pasokh FROM kavon_auto_arja_radif WHERE company = 1 AND "
                                                        "no = ? AND daftar_num = ? AND inbox = ? ORDER BY radif"),
                                         {test::register_code(kind, "referral_files"), number, inbox}))
            out << QStringLiteral("%1:%2").arg(r.at(0).toInt()).arg(r.at(1).toString());
        return out;
    }

    QString file(const QString& name, const QByteArray& bytes) { return test::write_test_file(*dir_, name, bytes); }

    // Document 8 of `kind` with `files` stored files and of the other
    // register with as many, to be left alone.
    void documents(sender_kind kind, int files, int final = 0)
    {
        // Just the register under test gets the final flag; the other one's document stays open,
        // so a check that read the wrong register would find a different state.
        for (const sender_kind k : {kind, test::other_register(kind)}) {
            test::put_register_document(*conn_, k, 8, QStringLiteral("ملاحظه"), QStringLiteral("1403/01/01"), k == kind ? final : 0);
            for (int f = 0; f < files; ++f)
                test::put_register_file(*conn_, k, 8, f, QStringLiteral("شرح %1").arg(f));
        }
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        conn_ = test::fresh_database();
        tables_.create(*conn_, test::faxmail_tables() << QStringLiteral("list_desc") << QStringLiteral("tables_status"));
    }

    void init()
    {
        tables_.wipe();
        talk_.start();
        // Replacing the pointer deletes the previous row's folder with its files, so a name such
        // as a.pdf can be written again for the next row.
        dir_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { talk_.stop(); }

    // What the refer button hears, in its order.
    void refer_checks_in_order_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("files");        // stored
        QTest::addColumn<bool>("listed");      // a file listed, not stored
        QTest::addColumn<QString>("ticked");   // the rows ticked
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<std::vector<int>>("carried");
        const QString tail = QStringLiteral("\r\r امکان ارجاع وجود ندارد ");
        const QString none = QStringLiteral(" در ليست فايلهاي ضمائم يك فايل هم انتخاب نشده است .... ارجاع امكان پذير نيست ");
        for (const sender_kind k : {sender_kind::fax, sender_kind::email}) {
            const QString part = k == sender_kind::fax ? QStringLiteral("فکس ها") : QStringLiteral("ايميل ها");
            const QString nothing = QStringLiteral(" فايلي در بخش %1 ذخيره نشده است ").arg(part) + tail;
            const QString unstored = QStringLiteral(" فايلهايي در بخش %1 ذخيره نشده وجود دارد لطفا قبل از ارجاع ، فايلهاي ذخيره "
                                                    "نشده در بخش %1 را ذخيره نماييد ")
                                         .arg(part) +
                                     tail;
            const std::string l = test::register_label(k).toStdString();
            QTest::newRow((l + ": nothing stored").c_str()) << k << 0 << false << "" << nothing << std::vector<int>{};
            // With nothing stored, that refusal comes before the one about unstored files, even
            // though a file is listed; row 0 is ticked but has no stored number, so no file is
            // carried.
            QTest::newRow((l + ": nothing stored, a file listed and ticked").c_str())
                << k << 0 << true << "x" << nothing << std::vector<int>{};
            // The refusal and the carried files are independent answers: the unstored file blocks
            // the referral, yet ticked_files() still gives 0 and 1.
            QTest::newRow((l + ": a file listed, not stored").c_str())
                << k << 2 << true << "xx" << unstored << std::vector<int>{0, 1};
            QTest::newRow((l + ": none ticked").c_str()) << k << 3 << false << "" << none << std::vector<int>{};
            // Row 3 is the empty row after files 0, 1 and 2. Ticking it counts as ticking nothing.
            QTest::newRow((l + ": only the empty row ticked").c_str()) << k << 3 << false << "...x" << none << std::vector<int>{};
            QTest::newRow((l + ": files 0 and 2").c_str()) << k << 3 << false << "x.x" << "" << std::vector<int>{0, 2};
        }
    }
    void refer_checks_in_order()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, files);
        QFETCH(bool, listed);
        QFETCH(QString, ticked);
        QFETCH(QString, refusal);
        QFETCH(std::vector<int>, carried);
        documents(kind, files);
        shown s(*conn_, kind);
        if (listed)
            s.grid().add_listed_rows({file(QStringLiteral("new.pdf"), "new")}, true);
        // An empty string touches no row, so the "none ticked" case also relies on rows being
        // unticked when a document is first shown.
        for (int r = 0; r < ticked.size(); ++r)
            s.grid().set_ticked(r, ticked[r] == u'x');
        QCOMPARE(s.tab.referral_refusal(), refusal);
        QCOMPARE(s.tab.ticked_files(), carried);
    }

    // A line's files ticked, never the other register's of the same
    // number, and a file named twice by a line not ticked.
    void line_files_ticked_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<qint64>("inbox");
        QTest::addColumn<QString>("ticked");
        for (const sender_kind k : {sender_kind::fax, sender_kind::email}) {
            const std::string l = test::register_label(k).toStdString();
            QTest::newRow((l + ": files 0 and 2").c_str()) << k << qint64(51) << "x.x..";
            QTest::newRow((l + ": file 1").c_str()) << k << qint64(52) << ".x...";
            QTest::newRow((l + ": a line not referred").c_str()) << k << qint64(0) << ".....";
            // Two per-file rows of item 53 name file 3, and a count of two leaves the box
            // unticked.
            QTest::newRow((l + ": file 3 twice").c_str()) << k << qint64(53) << ".....";
        }
    }
    void line_files_ticked()
    {
        QFETCH(sender_kind, kind);
        QFETCH(qint64, inbox);
        QFETCH(QString, ticked);
        documents(kind, 4);
        const sender_kind other = test::other_register(kind);
        for (const auto& [item, f] : std::vector<std::pair<qint64, int>>{{51, 0}, {51, 2}, {52, 1}, {53, 3}, {53, 3}})
            test::put_file_answer(*conn_, kind, 8, item, f, QStringLiteral("پاسخ %1").arg(f));
        // The other register's line of the same item carries files 1 and 3.
        test::put_file_answer(*conn_, other, 8, 51, 1);
        test::put_file_answer(*conn_, other, 8, 51, 3);
        shown s(*conn_, kind);
        // Ticking every row first proves that show_line_files() also clears the files the line
        // does not carry, and does not merely add ticks.
        s.grid().tick_all(true);
        s.tab.show_line_files(inbox);
        QCOMPARE(ticks(s.grid()), ticked);
        QCOMPARE(s.tab.file_answer(51, 2), QStringLiteral("پاسخ 2"));
        // File 1 has an answer under item 52 and a row under item 51 of the other register, so the
        // lookup has to match item and register together to come back empty.
        QCOMPARE(s.tab.file_answer(51, 1), QString());
    }

    // The folder's files go after every row, the empty one too; stored all
    // at once they take their rows' numbers, and the next showing closes
    // the gap.
    void store_all_by_position_data() { test::add_register_rows(); }
    void store_all_by_position()
    {
        QFETCH(sender_kind, kind);
        documents(kind, 0);
        QDir(dir_->path()).mkdir(QStringLiteral("in"));
        // Each file's content is its own name, so the stored bytes tell which path was read for
        // which number.
        for (const char* n : {"a.pdf", "b.pdf", "c.pdf"})
            file(QStringLiteral("in/") + QLatin1String(n), QByteArray(n));
        shown s(*conn_, kind);
        s.tab.set_folder(dir_->filePath(QStringLiteral("in")));
        QCOMPARE(s.tab.folder_list()->count(), 3);
        QVERIFY(s.tab.import_folder());
        const QString word = kind == sender_kind::fax ? QStringLiteral("تعداد3") : QStringLiteral("تغداد 3");
        QCOMPARE(talk_.shown.last(),
                 word + QStringLiteral(" مورد به ليست اضافه ميگردد \r\r آيا شما مطمئن هستيد ..... ادامه "));
        // The empty row at position 0 stays, the three files take rows 1 to 3 and a further row
        // follows: 1 + 3 + 1 = 5.
        QCOMPARE(s.grid().rowCount(), 5);
        QVERIFY(s.grid().row_path(0).isEmpty());
        s.grid().setCurrentCell(1, kit::file_grid::desc);
        // A text is typed in row 1 alone; the stored rows below show that copy_description()
        // carried it to b.pdf and c.pdf.
        s.grid().set_row_desc(1, QStringLiteral("فکس رسيده"));
        QVERIFY(s.tab.copy_description());
        // Without clearing, first() below would find a text from the import instead of the
        // store-all question.
        talk_.clear();
        QVERIFY(s.tab.store_all());
        QCOMPARE(talk_.shown.first(), QStringLiteral(" آيا شما مطمئن هستيد ؟ "));
        // Row 0 has no path and stores nothing, so the numbers start at 1 and leave a gap at 0.
        QCOMPARE(stored(kind), (QStringList{"1:فکس رسيده:a.pdf", "2:فکس رسيده:b.pdf", "3:فکس رسيده:c.pdf"}));
        QCOMPARE(stored(test::other_register(kind)), QStringList());
        // From here position and number differ by one: the grid has dropped the empty first row,
        // so row 0 shows file 1.
        QCOMPARE(numbers(s.grid()), (QStringList{"1", "2", "3", "-1"}));
        QVERIFY(s.grid().row_path(0).endsWith(QStringLiteral("a.pdf")));
        // The empty row stores after the largest number, not onto file 3.
        s.grid().set_row_path(3, file(QStringLiteral("d.pdf"), "d.pdf"));
        s.grid().set_row_desc(3, QStringLiteral("چهارم"));
        // Position 3 is already the number of c.pdf. The new file must get 3 + 1 = 4, or it would
        // replace that content.
        QVERIFY(s.grid().store_row(3));
        QCOMPARE(stored(kind).last(), QStringLiteral("4:چهارم:d.pdf"));
        QCOMPARE(numbers(s.grid()), (QStringList{"1", "2", "3", "4", "-1"}));
        // Copied out, a row gives the file it shows.
        QTemporaryDir out;
        // Row 0 is file 1 at this point; looking the file up by its position would find no file 0.
        QVERIFY(s.grid().copy_row_to(0, out.path()).endsWith(QStringLiteral("a.pdf")));
        s.tab.show_document(8);
        QCOMPARE(numbers(s.grid()), (QStringList{"0", "1", "2", "3", "-1"}));
        QCOMPARE(stored(kind).first(), QStringLiteral("0:فکس رسيده:a.pdf"));
    }

    // A refused row of the store-all stores nothing.
    void store_all_refused_keeps_the_files()
    {
        documents(sender_kind::email, 2);
        shown s(*conn_, sender_kind::email);
        // This path is given but no such file was written, and row 2 is the empty row after files
        // 0 and 1.
        s.grid().set_row_path(2, dir_->filePath(QStringLiteral("missing.pdf")));
        s.grid().set_row_desc(2, QStringLiteral("گم"));
        QVERIFY(!s.tab.store_all());
        QCOMPARE(talk_.shown.last(), QStringLiteral(" مسير بطور صحيح مشخص نشده است .... "));
        QCOMPARE(stored(sender_kind::email), (QStringList{"0:شرح 0:x", "1:شرح 1:x"}));
    }

    // Storing and storing all are refused while the document has lines
    // or is final.
    void stores_refused_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("line");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("refusal");
        const QString referred = QStringLiteral(" به يکي از کاربران ارجاع داده شده است .... ثبت تغييرات امكان پذير نيست ");
        const QString final_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
        QTest::newRow("fax: a line") << sender_kind::fax << true << 0 << referred;
        // With a line and the final mark together, the text about the line is the one expected, so
        // the line takes precedence here.
        QTest::newRow("e-mail: a line, final") << sender_kind::email << true << 1 << referred;
        QTest::newRow("fax: final") << sender_kind::fax << false << 1 << final_save;
        QTest::newRow("e-mail: stored") << sender_kind::email << false << 0 << "";
    }
    void stores_refused()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, line);
        QFETCH(int, final);
        QFETCH(QString, refusal);
        documents(kind, 1, final);
        if (line)
            test::put_register_line(*conn_, kind, 8, 0, QStringLiteral("سارا"), 51);
        shown s(*conn_, kind);
        s.grid().set_row_path(1, file(QStringLiteral("n.pdf"), "n"));
        s.grid().set_row_desc(1, QStringLiteral("نو"));
        QCOMPARE(s.grid().store_row(1), refusal.isEmpty());
        if (refusal.isEmpty())
            QCOMPARE(stored(kind), (QStringList{"0:شرح 0:x", "1:نو:n"}));
        // Stored all, every file is read again from its path.
        s.grid().set_row_path(0, file(QStringLiteral("z.pdf"), "z"));
        // Row 0 now points to other bytes. The single store of row 1 left file 0 at x; storing all
        // changes it to z and keeps its description.
        QCOMPARE(s.tab.store_all(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(stored(kind), (QStringList{"0:شرح 0:z", "1:نو:n"}));
            return;
        }
        QCOMPARE(talk_.shown.count(refusal), 2);
        QCOMPARE(stored(kind), QStringList{"0:شرح 0:x"});
    }

    // Without lines a file goes and the later ones move down with their
    // per-file rows; with lines only its content is emptied, after its own
    // question, and not on a final document.
    void remove_or_empty_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("line");
        QTest::addColumn<int>("final");
        QTest::addColumn<short>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");   // item 51's per-file rows
        const QStringList all{"0:شرح 0:x", "1:شرح 1:x", "2:شرح 2:x"};
        const QStringList all_rows{"0:پاسخ 0", "1:پاسخ 1", "2:پاسخ 2"};
        const QString wipe = QStringLiteral(" به يکي از کاربران ارجاع داده شده است امکان حذف رديف وجود ندارد \r\r امکان حذف محتوا وجود دارد "
                                            "\r\r آيا شما مطمئن هستيد ..... ادامه ");
        const QString final_remove = QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست ");
        for (const sender_kind k : {sender_kind::fax, sender_kind::email}) {
            const std::string l = test::register_label(k).toStdString();
            QTest::newRow((l + ": removed").c_str()) << k << false << 0 << short(1) << " آيا شما مطمئن هستيد ..... ادامه"
                                                     << QStringList{"0:شرح 0:x", "1:شرح 2:x"}
                                                     << QStringList{"0:پاسخ 0", "1:پاسخ 2"};
            // Emptied, file 1 keeps its number and description and loses its bytes, so its entry
            // ends at the colon; no per-file row moves because no number changes.
            QTest::newRow((l + ": emptied").c_str()) << k << true << 0 << short(1) << wipe
                                                     << QStringList{"0:شرح 0:x", "1:شرح 1:", "2:شرح 2:x"} << all_rows;
        }
        QTest::newRow("fax: not removed") << sender_kind::fax << false << 0 << short(0)
                                          << " آيا شما مطمئن هستيد ..... ادامه" << all << all_rows;
        QTest::newRow("e-mail: not emptied") << sender_kind::email << true << 0 << short(0) << wipe << all << all_rows;
        // The final refusal is the first text heard even with a line and a yes prepared, so the
        // question about emptying must not come before it.
        QTest::newRow("fax: final, with lines") << sender_kind::fax << true << 1 << short(1) << final_remove << all << all_rows;
        QTest::newRow("e-mail: final") << sender_kind::email << false << 1 << short(1) << final_remove << all << all_rows;
    }
    void remove_or_empty()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, line);
        QFETCH(int, final);
        QFETCH(short, answer);
        QFETCH(QString, said);
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        documents(kind, 3, final);
        if (line)
            test::put_register_line(*conn_, kind, 8, 0, QStringLiteral("سارا"), 51);
        for (int f = 0; f < 3; ++f) {
            test::put_file_answer(*conn_, kind, 8, 51, f, QStringLiteral("پاسخ %1").arg(f));
            test::put_file_answer(*conn_, test::other_register(kind), 8, 51, f, QStringLiteral("پاسخ %1").arg(f));
        }
        shown s(*conn_, kind);
        // The reply has to be set before delete_row(), which asks its question while it runs.
        talk_.answer = answer;
        const bool done = s.grid().delete_row(1);
        // value(0) gives an empty string when nothing was said, so the comparison then fails
        // instead of reading out of range.
        QCOMPARE(talk_.shown.value(0), said);
        // Success is expected exactly when the row's expected files differ from the untouched
        // three.
        QCOMPARE(done, files != (QStringList{"0:شرح 0:x", "1:شرح 1:x", "2:شرح 2:x"}));
        QCOMPARE(stored(kind), files);
        QCOMPARE(per_file(kind, 51), rows);
        // Emptying confirms itself with a second text after the question; a plain removal is not
        // held to one.
        if (done && line)
            QCOMPARE(talk_.shown.value(1), QStringLiteral(" حذف محتوا انجام گرديد "));
        // The other register keeps its files and rows.
        QCOMPARE(stored(test::other_register(kind)).size(), 3);
        QCOMPARE(per_file(test::other_register(kind), 51), (QStringList{"0:پاسخ 0", "1:پاسخ 1", "2:پاسخ 2"}));
    }

    // A line referred from another station after the screen counted its
    // lines: each write reads the stored lines again (a removal under its
    // lock, after its question) and changes nothing.
    void line_referred_meanwhile_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("write");
        for (const sender_kind k : {sender_kind::fax, sender_kind::email})
            for (const char* w : {"store", "store all", "remove"})
                QTest::newRow(qPrintable(test::register_label(k) + QStringLiteral(": ") + QLatin1String(w))) << k << QString::fromLatin1(w);
    }
    void line_referred_meanwhile()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, write);
        documents(kind, 2);
        shown s(*conn_, kind);
        // The screen keeps reporting no lines while the table gets one just below, so the refusal
        // has to come from reading the stored lines.
        s.tab.set_line_count([] { return 0; });
        test::put_register_line(*conn_, kind, 8, 0, QStringLiteral("سارا"), 51);
        // New paths on both rows make an allowed store visible: the bytes would turn from x to a
        // or b.
        s.grid().set_row_path(0, file(QStringLiteral("a.pdf"), "a"));
        s.grid().set_row_path(1, file(QStringLiteral("b.pdf"), "b"));
        bool done = true;
        if (write == QLatin1String("store"))
            done = s.grid().store_row(1);
        else if (write == QLatin1String("store all"))
            done = s.tab.store_all();
        else
            done = s.grid().delete_row(1);
        QVERIFY(!done);
        // last() is used because the removal asks its question before it finds the line; it then
        // gives the same text as the stores.
        QCOMPARE(talk_.shown.last(), QStringLiteral(" به يکي از کاربران ارجاع داده شده است .... ثبت تغييرات امكان پذير نيست "));
        QCOMPARE(stored(kind), (QStringList{"0:شرح 0:x", "1:شرح 1:x"}));
    }

    // Shown, a document's gaps close in its files and their per-file rows.
    void shown_gaps_close_with_the_per_file_rows_data() { test::add_register_rows(); }
    void shown_gaps_close_with_the_per_file_rows()
    {
        QFETCH(sender_kind, kind);
        test::put_register_document(*conn_, kind, 8, QStringLiteral("ملاحظه"));
        for (const int f : {2, 5}) {
            test::put_register_file(*conn_, kind, 8, f, QStringLiteral("شرح %1").arg(f));
            test::put_file_answer(*conn_, kind, 8, 51, f, QStringLiteral("پاسخ %1").arg(f));
        }
        // The constructor shows the document, which alone renumbers file 2 to 0 and file 5 to 1.
        shown s(*conn_, kind);
        QCOMPARE(numbers(s.grid()), (QStringList{"0", "1", "-1"}));
        QCOMPARE(stored(kind), (QStringList{"0:شرح 2:x", "1:شرح 5:x"}));
        QCOMPARE(per_file(kind, 51), (QStringList{"0:پاسخ 2", "1:پاسخ 5"}));
        s.tab.show_line_files(51);
        // Item 51's rows now name files 0 and 1, so both are ticked; with the old numbers 2 and 5
        // neither row would be.
        QCOMPARE(ticks(s.grid()), QStringLiteral("xx."));
    }

    // The current file row is told by its number.
    void current_file_told()
    {
        documents(sender_kind::fax, 2);
        shown s(*conn_, sender_kind::fax);
        std::vector<int> told;
        // Connected after the document is shown, the list does not include signals sent while the
        // grid was being filled.
        connect(&s.tab, &fax_files_tab::current_file_changed, this, [&](int radif) { told.push_back(radif); });
        s.grid().setCurrentCell(1, kit::file_grid::desc);
        // Row 2 is the empty row after files 0 and 1, and leaving a file for it is told as -1.
        s.grid().setCurrentCell(2, kit::file_grid::desc);
        QCOMPARE(told, (std::vector<int>{1, -1}));
    }
};

KAVON_DB_TEST_MAIN(tst_fax_files_tab)
#include "tst_fax_files_tab.moc"
