// The fax and e-mail views of referred items: only the files a referral
// carried are shown and opened, each keeps its own answer, and re-referral
// lines pass on the ticked files.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "secretariat/item_views/fax_files_panel.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/files/safe_open.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// Bound by reference, so the posts, the referral lines and the expected texts use the fixture's
// own strings and cannot drift from them.
const QString& viewer = test::viewer;
const QString& referrer = test::sender;
const QString sara = QStringLiteral("سارا");

// The item views' tables and the fax and e-mail documents.
QStringList tables()
{
    // Both document tables are needed whichever kind a test is about, because several tests store
    // a fax and an e-mail side by side under serial 12.
    return test::item_view_tables() << QStringLiteral("kavon_auto_fax") << QStringLiteral("kavon_auto_email");
}

// Many tests fetch a column that is also called `kind`; that local variable hides this function,
// so they have to write `::kind(kind)`.
const document_kind& kind(const QString& name) { return document_kinds::registry().kind(name); }

// The content names both the kind and the file number, e.g. "fax file 2", so bytes taken from the
// twin document or from a neighbouring file cannot pass for the right ones.
QByteArray bytes_of(const QString& kind_name, int file) { return QStringLiteral("%1 file %2").arg(kind_name).arg(file).toUtf8(); }

// Keeps the order in which the files came, so a comparison with the expected numbers checks the
// order as well as the set.
std::vector<int> numbers(const std::vector<carried_file>& files)
{
    std::vector<int> out;
    for (const carried_file& f : files)
        out.push_back(f.radif);
    return out;
}

} // namespace

// Each test stores document 12 through `referred`, opens a view or a bare panel on one of its
// items, and reads the outcome back from the tables. Qt Test runs a slot once for each row of its
// `_data` twin, and QFETCH finds a column by its name, so the column and the fetched variable must
// be spelt alike. The connection and the tables live for the whole run; the rows in them last for
// one data row.
class tst_item_fax_email : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Creates the tables once in `initTestCase` and wipes their rows in `init`, so it needs the
    // connection to be open first.
    test::tables_fixture fixture_;

    // Document 12 of `kind_name` with three files, referred to the viewer
    // twice: item 101 (line 0) carries files 0 and 2 (file 2 answered
    // before), item 102 (line 1) file 1.
    void referred(const QString& kind_name, qint64 first_item = 101, int batel = 0)
    {
        // One kind has several codes, and they are not interchangeable: the stored files take the
        // one for data_public, the referral lines and per-file rows the one for the referral, and
        // the inbox items `inbox_code()`. These codes keep a fax and an e-mail under the same
        // serial apart.
        const document_kind& k = kind(kind_name);
        const int files_code = k.code_in(QStringLiteral("data_public")).toInt();
        const int code = k.code_in(QStringLiteral("referral")).toInt();
        // A placeholder can stand for a value but not for a table name, so the table goes in
        // through `arg`. The subject ends in the kind's name, which shows up a view that read the
        // twin's document.
        conn_->exec(QStringLiteral("INSERT INTO %1 (serial, date, mozoh, company, final, batel, attach) "
                                   "VALUES (12, '1403/05/01', ?, 1, 0, ?, 'ملاحظه')")
                        .arg(k.document_table),
                    {QStringLiteral("موضوع ") + kind_name, batel});
        // The document gets files 0, 1 and 2 whatever the referrals carry. File 1 is therefore
        // present, with its own bytes, when a test on item 101 expects it to stay out. The path
        // gives each file its name: file 2 is f2.txt.
        for (int file = 0; file < 3; ++file)
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach, path, data) "
                                       "VALUES (1, 12, ?, ?, ?, ?, ?)"),
                        {files_code, file, QStringLiteral("شرح %1").arg(file),
                         QStringLiteral("C:\\docs\\f%1.txt").arg(file), bytes_of(kind_name, file)});
        // Items are numbered on from `first_item`: 101 gives 101 and 102, 201 gives 201 and 202. A
        // test that stores both kinds must pass different starts, or the two would share item
        // numbers.
        for (int line = 0; line < 2; ++line) {
            const qint64 inbox = first_item + line;
            // A referral is stored twice: as a line of the document here and as an inbox item
            // below. The line's `inbox` equals the item's `serial`, and both hold the same line
            // number in `radif`.
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, company, no, "
                                       "faras, olaviat, aghdam, inbox, status) VALUES (12, ?, ?, '1403/05/01', 1, ?, ?, "
                                       "'عادي', 'ارسال جهت اطلاع', ?, 'ارجاع شده')"),
                        {line, viewer, code, referrer, inbox});
            conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, "
                                       "company, no, pasokh, mozoh, olaviat, aghdam) VALUES (?, 12, ?, '1403/05/01', "
                                       "'    /  /  ', ?, ?, 1, ?, '', 'موضوع', 'عادي', 'ارسال جهت اطلاع')"),
                        {inbox, line, viewer, referrer, k.inbox_code()});
        }
        // A per-file row repeats the referral's date and code and points at its item through
        // `inbox`; its `radif` is the file's number, not the line's.
        const auto per_file = [&](qint64 inbox, int file, const QString& answer) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, arja_date, company, radif, no, "
                                       "pasokh, inbox, status) VALUES (12, '1403/05/01', 1, ?, ?, ?, ?, '')"),
                        {file, code, answer, inbox});
        };
        // Leaving out file 1 makes panel rows and file numbers differ for the first item: row 0 is
        // file 0, but row 1 is file 2. A mix-up of the two shows in the tests that work on row 1.
        per_file(first_item, 0, QString(""));
        per_file(first_item, 2, QStringLiteral("پاسخ قبلي"));
        per_file(first_item + 1, 1, QString(""));
    }

    // Gives null when the view has no such panel among its children.
    static fax_files_panel* files_of(item_view& view) { return view.findChild<fax_files_panel*>(); }

    // Posts open to every kind, the viewer's with the history right.
    void posts()
    {
        // `history_right` does without these posts and writes its own row for the viewer, because
        // there the two flags have to differ or the post has to be absent.
        int serial = 0;
        for (const QString& name : {viewer, referrer, sara})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, arja_fax, "
                                       "arja_email) VALUES (1, ?, ?, '', 0, 1, 1)"),
                        {++serial, name});
    }

    // Reads a single value, so the statement should be one that yields a single number, such as a
    // COUNT.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // The per-file rows of item `inbox`: "radif=answer" in file order.
    QStringList per_file_rows(qint64 inbox)
    {
        // After the answer come the code, the date and the status, divided by bars. File 2 of item
        // 101 starts as "2=پاسخ قبلي", then the code, then "1403/05/01" and a closing bar, because
        // its status is empty. The five texts go into one `arg` call, so a percent sign inside an
        // answer is not taken for a placeholder.
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, pasokh, no, arja_date, status FROM "
                                                        "kavon_auto_arja_radif WHERE daftar_num = 12 AND inbox = ? "
                                                        "ORDER BY radif"),
                                         {inbox}))
            out << QStringLiteral("%1=%2|%3|%4|%5")
                       .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                            r.at(4).toString());
        return out;
    }

    std::unique_ptr<item_view> view_of(const char* form, const captured_item& item)
    {
        // An unknown form name gives a null view instead of a crash, which a caller can check
        // before using it.
        const item_view_decl* decl = item_view_decl_of(QString::fromLatin1(form));
        if (!decl)
            return nullptr;
        return std::make_unique<item_view>(*decl, *conn_, test::viewer_actor(), item);
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first test. The connection must be there before the tables can be
        // created on it.
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables());
    }
    // Runs before each data row, so `referred` can insert serial 12 and item 101 again without
    // meeting the rows of the run before.
    void init() { fixture_.wipe(); }
    // Runs after each data row, also when a check in it failed. The hook set in the test of
    // opening files refers to a local variable of that test, so it must not outlive it.
    void cleanup() { set_desktop_open_hook({}); }

    // The answer through the view: the referral's answer, each carried
    // file's answer on its own per-file row (the other referral's untouched),
    // and for every re-referral line exactly the ticked files' per-file rows.
    void answer_through_the_view_data()
    {
        // `tick_rows` holds rows of the panel, not file numbers: {0, 1} ticks files 0 and 2, and
        // {1} ticks file 2.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::vector<int>>("tick_rows");
        QTest::addColumn<QStringList>("recipients");
        QTest::newRow("fax: files 0 and 2 to two lines") << "fax" << std::vector<int>{0, 1} << QStringList{sara, referrer};
        QTest::newRow("e-mail: file 2 to one line") << "email" << std::vector<int>{1} << QStringList{sara};
        QTest::newRow("fax: no lines, nothing ticked") << "fax" << std::vector<int>{} << QStringList{};
    }
    void answer_through_the_view()
    {
        QFETCH(QString, kind);
        QFETCH(std::vector<int>, tick_rows);
        QFETCH(QStringList, recipients);
        // Its twin under the same serial, items 201 and 202, stays as it is.
        const QString twin = kind == QLatin1String("fax") ? QStringLiteral("email") : QStringLiteral("fax");
        referred(kind);
        // The twin has the same serial, dates and file numbers and differs in its codes and item
        // numbers. An update that matched on the serial alone would change it too.
        referred(twin, 201);
        posts();
        const QString code = ::kind(kind).code_in(QStringLiteral("referral"));
        // Taken before the answer is stored, to be compared with the same rows afterwards.
        const QStringList twin_rows = per_file_rows(201);
        // The last argument is the list the item is opened from; 0 is the received list, where
        // file answers and ticks can be changed.
        auto view = view_of(kind == QLatin1String("fax") ? "kavon_auto_sanad_fax" : "kavon_auto_sanad_email", test::captured(101, 12, 0, 0));
        fax_files_panel* files = files_of(*view);
        QVERIFY(files);
        view->answer_box()->setPlainText(QStringLiteral("ديدم"));
        // The blanks around the text are there on purpose: the stored answer is expected without
        // them. The next line types over row 1, file 2, which already had an answer.
        files->set_answer(0, QStringLiteral(" پاسخ صفر "));
        files->set_answer(1, QStringLiteral("پاسخ دو"));
        for (int row : tick_rows)
            files->set_ticked(row, true);
        // Each recipient goes on its own grid row, starting at 0, which is also the order in which
        // the new lines are compared below.
        for (int i = 0; i < recipients.size(); ++i)
            QVERIFY(view->rerefer_grid()->grid()->enter_text(i, referral_lines_grid::recipient, recipients[i]));
        // Storing asks a question first, so the recorder has to be running with its reply ready
        // before `store_answer` is called. If storing fails, the texts it caught become the
        // failure message.
        test::dialogue_recorder dialogue;
        dialogue.start();
        dialogue.answers = {1};
        QVERIFY2(view->store_answer(), qPrintable(dialogue.shown.join(QLatin1Char('|'))));

        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_auto_arja WHERE daftar_num = 12 AND inbox = 101")).toString(),
                 QStringLiteral("ديدم"));
        // The whole list is compared, so a row wrongly added for file 1, which this item does not
        // carry, would fail here as well as a wrong answer.
        QCOMPARE(per_file_rows(101), (QStringList{QStringLiteral("0=پاسخ صفر|%1|1403/05/01|").arg(code),
                                                  QStringLiteral("2=پاسخ دو|%1|1403/05/01|").arg(code)}));
        QCOMPARE(per_file_rows(102), QStringList{QStringLiteral("1=|%1|1403/05/01|").arg(code)});
        QCOMPARE(per_file_rows(201), twin_rows);
        // Two is what `referred` wrote for the twin, so a new line stored under the twin's code
        // would raise the count.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE no = ?"),
                       {::kind(twin).code_in(QStringLiteral("referral")).toInt()}),
                 2);

        const auto lines = conn_->rows(QStringLiteral("SELECT a.mahal, a.inbox, i.no, a.arja_date FROM kavon_auto_arja a JOIN Kavon_inbox i "
                                                      "ON i.serial = a.inbox WHERE a.daftar_num = 12 AND a.radif > 1 "
                                                      "ORDER BY a.radif"));
        QCOMPARE(int(lines.size()), recipients.size());
        for (int i = 0; i < int(lines.size()); ++i) {
            QCOMPARE(lines[size_t(i)].at(0).toString(), recipients[i]);
            // The item must carry the kind's inbox code, which is a different value from the
            // referral code on the line.
            QCOMPARE(lines[size_t(i)].at(2).toString(), ::kind(kind).inbox_code());
            // Dated as the line itself.
            QStringList passed;
            // The passed-on row starts with an empty answer, even though the file was just
            // answered here. With row 1 ticked, `file_at(1)` is 2 and the text begins "2=",
            // followed by the code and the new line's own date. The rows are read in file order,
            // so `tick_rows` has to be ascending.
            for (int row : tick_rows)
                passed << QStringLiteral("%1=|%2|%3|").arg(files->file_at(row)).arg(code, lines[size_t(i)].at(3).toString());
            QCOMPARE(per_file_rows(lines[size_t(i)].at(1).toLongLong()), passed);
        }
    }

    // Refusals in their order, each with its own text; nothing is written,
    // not even the answer or a file's answer.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("batel");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("message");
        const QString blank = QStringLiteral(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست ");
        QTest::newRow("fax: empty answer, ends in a blank") << "fax" << "" << 0 << QStringList{} << false << blank;
        QTest::newRow("e-mail: blanks only") << "email" << "   " << 0 << QStringList{} << false << blank;
        // A file is ticked here and in the next row, so the missing tick cannot be the reason for
        // the refusal.
        QTest::newRow("void fax with a line") << "fax" << QStringLiteral("ديدم") << 1 << QStringList{sara} << true
                                            << referral_texts::void_rerefer;
        QTest::newRow("line 2 without recipient") << "fax" << QStringLiteral("ديدم") << 0 << QStringList{sara, "-"} << true
                                                << referral_texts::line_error + "2\r" + referral_texts::recipient_missing;
        QTest::newRow("fax: a line, no file ticked") << "fax" << QStringLiteral("ديدم") << 0 << QStringList{sara} << false
                                                   << referral_texts::no_file_ticked;
        QTest::newRow("e-mail: a line, no file ticked") << "email" << QStringLiteral("ديدم") << 0 << QStringList{sara}
                                                      << false << referral_texts::no_file_ticked;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(int, batel);
        QFETCH(QStringList, recipients);
        QFETCH(bool, tick);
        QFETCH(QString, message);
        referred(kind, 101, batel);
        posts();
        auto view = view_of(kind == QLatin1String("fax") ? "kavon_auto_sanad_fax" : "kavon_auto_sanad_email",
                            test::captured(101, 12, 0, 0));
        view->answer_box()->setPlainText(answer);
        // A file answer is typed in each case, so that a write made before the refusal would show
        // in the per-file rows.
        files_of(*view)->set_answer(0, QStringLiteral("پاسخ صفر"));
        files_of(*view)->set_ticked(0, tick);
        for (int i = 0; i < recipients.size(); ++i)
            QVERIFY(recipients[i] == QLatin1String("-")
                        ? view->rerefer_grid()->grid()->enter_text(i, referral_lines_grid::action, QStringLiteral("اقدام"))
                        : view->rerefer_grid()->grid()->enter_text(i, referral_lines_grid::recipient, recipients[i]));
        test::dialogue_recorder dialogue;
        dialogue.start();
        dialogue.answers = {1};
        const int items = count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox"));
        QVERIFY(!view->store_answer());
        // Exactly two dialogues, in this order: the question, then one refusal. A second message
        // or a refusal ahead of the question fails the comparison.
        QCOMPARE(dialogue.shown, (QStringList{item_view::answer_question, message}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), items);
        // Two lines and, below, three per-file rows are what `referred` wrote: files 0 and 2 for
        // one item and file 1 for the other.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja_radif")), 3);
        // Cuts the row at its first bar, which leaves the number and the answer. "0=" means that
        // the answer typed for file 0 was not stored.
        QCOMPARE(per_file_rows(101).first().section(QLatin1Char('|'), 0, 0), QStringLiteral("0="));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 101")).toString(), QString());
        // The typed text must still be in the box after a refusal, blanks included.
        QCOMPARE(view->answer_box()->toPlainText(), answer);
    }

    // The history: lines 0, 1 and 3 (line 2 withdrawn) take their voice and
    // note marks from their own numbers under the kind's own voice code; a
    // twin's voice under the same serial marks nothing.
    void history_marks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fax") << "fax";
        QTest::newRow("e-mail") << "email";
    }
    void history_marks()
    {
        QFETCH(QString, kind);
        const QString twin = kind == QLatin1String("fax") ? QStringLiteral("email") : QStringLiteral("fax");
        referred(kind);
        posts();
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, company, no, faras, "
                                   "olaviat, aghdam, inbox, status) VALUES (12, 3, ?, '1403/05/02', 1, ?, ?, 'عادي', "
                                   "'ارسال جهت اطلاع', 150, 'ارجاع شده')"),
                    {sara, ::kind(kind).code_in(QStringLiteral("referral")).toInt(), referrer});
        // `store` serves both as the table's name and as the key to the kind's code for that
        // table, so voice and note rows differ in their code as well as in their table.
        const auto media = [&](const QString& store, const QString& of, int radif) {
            conn_->exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, path, attach) "
                                       "VALUES (1, ?, 12, 2, ?, ?, '', '')")
                            .arg(store),
                        {::kind(of).code_in(store).toInt(), radif, QByteArray("bytes")});
        };
        media(QStringLiteral("Data_wav"), kind, 3);
        media(QStringLiteral("Data_sign"), kind, 1);
        media(QStringLiteral("Data_wav"), twin, 1);
        auto view = view_of(kind == QLatin1String("fax") ? "kavon_auto_sanad_fax" : "kavon_auto_sanad_email", test::captured(101, 12, 0, 0));
        // Checked before `history(0)` is used; `posts` gave the viewer the right that makes the
        // history show.
        QVERIFY(view->history_shown(0));
        const auto marks = [&](int column) { return qobject_cast<referral_lines_grid*>(view->history(0))->grid()->texts(column); };
        const QString has = referral_lines_grid::stored_mark();
        QCOMPARE(marks(referral_lines_grid::recipient), (QStringList{viewer, viewer, sara}));
        QCOMPARE(marks(referral_lines_grid::voice), (QStringList{{}, {}, has}));
        QCOMPARE(marks(referral_lines_grid::note), (QStringList{{}, has, {}}));
    }

    // Each twin shows the history by its own flag of the viewer's post; a
    // viewer without a post never sees it.
    void history_right_data()
    {
        // One flag is on and the other off in the first four rows, so reading the twin's column
        // would turn the result round. -1 means that the viewer gets no post.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fax_right");
        QTest::addColumn<int>("email_right");
        QTest::addColumn<bool>("shown");
        QTest::newRow("fax, its flag on") << "fax" << 1 << 0 << true;
        QTest::newRow("fax, only the e-mail flag on") << "fax" << 0 << 1 << false;
        QTest::newRow("e-mail, its flag on") << "email" << 0 << 1 << true;
        QTest::newRow("e-mail, only the fax flag on") << "email" << 1 << 0 << false;
        QTest::newRow("fax, no post") << "fax" << -1 << -1 << false;
    }
    void history_right()
    {
        QFETCH(QString, kind);
        QFETCH(int, fax_right);
        QFETCH(int, email_right);
        QFETCH(bool, shown);
        referred(kind);
        if (fax_right >= 0)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, arja_fax, "
                                       "arja_email) VALUES (1, 1, ?, '', 0, ?, ?)"),
                        {viewer, fax_right, email_right});
        auto view = view_of(kind == QLatin1String("fax") ? "kavon_auto_sanad_fax" : "kavon_auto_sanad_email",
                            test::captured(101, 12, 0, 0));
        QCOMPARE(view->history_shown(0), shown);
        // The notice takes the history's place: it must exist exactly when the history is not
        // shown.
        QCOMPARE(view->withheld_notice(0) != nullptr, !shown);
        // The carried files show either way.
        QCOMPARE(files_of(*view)->rowCount(), 2);
    }

    // The header of the fax or e-mail as stored; a document that is gone
    // leaves the boxes empty and still shows its carried files.
    void shows_the_header_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("batel");
        QTest::newRow("void fax") << "fax" << true << 1;
        QTest::newRow("e-mail in force") << "email" << true << 0;
        QTest::newRow("void e-mail") << "email" << true << 1;
        // The deleted fax had been void, so an unticked box shows that the mark is not carried
        // over from anywhere once the document is gone.
        QTest::newRow("fax gone") << "fax" << false << 1;
    }
    void shows_the_header()
    {
        QFETCH(QString, kind);
        QFETCH(bool, present);
        QFETCH(int, batel);
        referred(kind, 101, batel);
        // Removes the document row and leaves the referral and file tables alone, which is why the
        // panel is still expected to list two files.
        if (!present)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(::kind(kind).document_table));
        auto view = view_of(kind == QLatin1String("fax") ? "kavon_auto_sanad_fax" : "kavon_auto_sanad_email", test::captured(101, 12, 0, 0));
        const QList<QPair<QString, QString>> boxes = {{"mserial", "12"},
                                                      {"MDATE", "1403/05/01"},
                                                      {"mmozoh", QStringLiteral("موضوع ") + kind},
                                                      {"mattach", QStringLiteral("ملاحظه")}};
        // The boxes are looked up by name and checked for null before use, so a box missing from
        // the form fails with its name in the message.
        for (const auto& [name, value] : boxes) {
            QLineEdit* box = view->field(name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box->text(), present ? value : QString());
        }
        QVERIFY(view->check(QStringLiteral("mbatel")));
        QCOMPARE(view->check(QStringLiteral("mbatel"))->isChecked(), present && batel == 1);
        QCOMPARE(files_of(*view)->rowCount(), 2);
    }

    void the_twins_are_declared_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("receivable");
        QTest::newRow("fax") << "kavon_auto_sanad_fax" << "fax" << "arja_fax" << QStringLiteral("مديريت فکس");
        QTest::newRow("e-mail") << "kavon_auto_sanad_email" << "email" << "arja_email" << QStringLiteral("مديريت ايميل");
    }
    void the_twins_are_declared()
    {
        QFETCH(QString, form);
        QFETCH(QString, kind);
        QFETCH(QString, right);
        QFETCH(QString, receivable);
        // Looked up by form name and checked for null before its members are read.
        const item_view_decl* d = item_view_decl_of(form);
        QVERIFY(d);
        QCOMPARE(d->kind, kind);
        QCOMPARE(d->right_column, right);
        QCOMPARE(d->receivable, receivable);
        QVERIFY(d->rerefer);
        // No pages, and no grid of every file of the document.
        QVERIFY(!d->pages);
        QVERIFY(!d->files);
        // Layout names are built from the form's name: "kavon_auto_sanad_fax.grd" for the
        // re-referral lines and "kavon_auto_sanad_fax1.grd" for the history.
        QCOMPARE(d->rerefer_layout, form + ".grd");
        // Also guards the next line: a failed QCOMPARE leaves the test, so index 0 is not read
        // from an empty list.
        QCOMPARE(int(d->histories.size()), 1);
        QCOMPARE(d->histories[0].layout_file, form + "1.grd");
    }

    // A referral shows the files it carried, each with its own stored
    // answer; a fax and an e-mail under one serial never show each other's.
    void only_the_carried_files_are_shown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("inbox");
        QTest::addColumn<std::vector<int>>("files");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("fax: files 0 and 2") << "fax" << qint64(101) << std::vector<int>{0, 2}
                                            << QStringList{"", QStringLiteral("پاسخ قبلي")};
        QTest::newRow("fax: the other referral, file 1") << "fax" << qint64(102) << std::vector<int>{1} << QStringList{""};
        QTest::newRow("e-mail: files 0 and 2") << "email" << qint64(201) << std::vector<int>{0, 2}
                                               << QStringList{"", QStringLiteral("پاسخ قبلي")};
        // Item 101 exists with two files, but under the fax codes, so asking for it as an e-mail
        // must find nothing.
        QTest::newRow("fax item read as e-mail: none") << "email" << qint64(101) << std::vector<int>{} << QStringList{};
        QTest::newRow("no such item") << "fax" << qint64(999) << std::vector<int>{} << QStringList{};
    }
    void only_the_carried_files_are_shown()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, inbox);
        QFETCH(std::vector<int>, files);
        QFETCH(QStringList, answers);
        // Both kinds are stored in each data row, so a lookup that forgot the kind would have the
        // other's files to pick up.
        referred(QStringLiteral("fax"), 101);
        referred(QStringLiteral("email"), 201);
        const std::vector<carried_file> carried = carried_files(*conn_, ::kind(kind), 1, 12, inbox);
        QCOMPARE(numbers(carried), files);

        fax_files_panel panel;
        panel.load(*conn_, ::kind(kind), 1, 12, inbox);
        // Ends the test on a wrong count, so the loop below does not read past the expected files
        // and answers.
        QCOMPARE(panel.rowCount(), int(files.size()));
        for (int row = 0; row < panel.rowCount(); ++row) {
            QCOMPARE(panel.file_at(row), files[size_t(row)]);
            QCOMPARE(panel.item(row, fax_files_panel::radif)->text(), QString::number(files[size_t(row)]));
            QCOMPARE(panel.item(row, fax_files_panel::desc)->text(), QStringLiteral("شرح %1").arg(files[size_t(row)]));
            QCOMPARE(panel.answer_at(row), answers.at(row));
            // Loading ticks nothing, not even a file that has already been answered.
            QVERIFY(!panel.ticked(row));
        }
    }

    // "اجرا" opens a carried file's own bytes; a file of the document the
    // referral did not carry is never written out.
    void a_file_not_carried_cannot_be_opened_data()
    {
        // These are file numbers, not panel rows. File 1 is stored with the document and belongs
        // to the other item, while 7 is not stored at all.
        QTest::addColumn<int>("file");
        QTest::addColumn<bool>("opened");
        QTest::newRow("carried file 2") << 2 << true;
        QTest::newRow("file 1, not carried") << 1 << false;
        QTest::newRow("no such file") << 7 << false;
    }
    void a_file_not_carried_cannot_be_opened()
    {
        QFETCH(int, file);
        QFETCH(bool, opened);
        referred(QStringLiteral("fax"));
        // Stays empty unless the hook is called, which is how a refused file is recognised at the
        // end.
        QByteArray handed;
        // Takes the place of the desktop's opener and reads the file at once from the path it is
        // handed, so the comparison covers the bytes actually written out.
        set_desktop_open_hook([&](const QString& path) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                handed = f.readAll();
            return true;
        });
        fax_files_panel panel;
        panel.load(*conn_, kind(QStringLiteral("fax")), 1, 12, 101);
        QCOMPARE(panel.open_file(file), opened);
        QCOMPARE(handed, opened ? bytes_of(QStringLiteral("fax"), file) : QByteArray());
    }

    // "كپي روي كامپيوتر" writes the carried file under its own name and asks
    // before replacing a file of that name.
    void a_copy_asks_before_replacing_data()
    {
        QTest::addColumn<bool>("present");
        // The column's type and the type of the values streamed into it must match in Qt Test,
        // hence the `short(1)` casts in the rows below.
        QTest::addColumn<short>("reply");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("new file") << false << short(1) << bytes_of(QStringLiteral("fax"), 2);
        QTest::newRow("replaced, yes") << true << short(1) << bytes_of(QStringLiteral("fax"), 2);
        QTest::newRow("kept, no") << true << short(0) << QByteArray("mine");
    }
    void a_copy_asks_before_replacing()
    {
        QFETCH(bool, present);
        QFETCH(short, reply);
        QFETCH(QByteArray, left);
        referred(QStringLiteral("fax"));
        QTemporaryDir folder;
        // File 2 was stored with the path "C:\docs\f2.txt", and the copy is expected under the
        // last part of it.
        const QString target = folder.filePath(QStringLiteral("f2.txt"));
        if (present) {
            // The inner scope closes this file, which flushes "mine" to disk before the copy looks
            // at it.
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        test::dialogue_recorder dialogue;
        dialogue.start();
        dialogue.answer = reply;
        fax_files_panel panel;
        panel.load(*conn_, kind(QStringLiteral("fax")), 1, 12, 101);
        // Takes a panel row, unlike `open_file`, which takes a file number: row 1 is file 2.
        panel.copy_row_to(1, folder.path());
        // The question must be asked when the file was there and must not be asked when it was
        // not.
        QCOMPARE(dialogue.shown.contains(kit::file_grid::replace_question), present);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), left);
    }

    // The answer carries every carried file's answer by its number, and each
    // re-referral line the ticked files; lines that pass no file on are
    // refused.
    void the_answer_takes_file_answers_and_ticks_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<std::vector<int>>("tick_rows");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fax: file 2 ticked, two lines") << "kavon_auto_sanad_fax" << std::vector<int>{1} << 2 << QString();
        QTest::newRow("e-mail: both ticked") << "kavon_auto_sanad_email" << std::vector<int>{0, 1} << 1 << QString();
        QTest::newRow("no lines, nothing ticked") << "kavon_auto_sanad_fax" << std::vector<int>{} << 0 << QString();
    }
    void the_answer_takes_file_answers_and_ticks()
    {
        QFETCH(QString, form);
        QFETCH(std::vector<int>, tick_rows);
        QFETCH(int, lines);
        QFETCH(QString, refusal);
        const bool email = form.endsWith(QLatin1String("email"));
        referred(email ? QStringLiteral("email") : QStringLiteral("fax"), 101);
        auto view = view_of(form.toLatin1().constData(), test::captured(101, 12, 0, 0));
        QVERIFY(view);
        fax_files_panel* files = files_of(*view);
        QVERIFY(files);
        QCOMPARE(files->rowCount(), 2);
        files->set_answer(0, QStringLiteral("  پاسخ فايل صفر "));
        for (int row : tick_rows)
            files->set_ticked(row, true);
        // An empty text means that nothing is refused.
        QCOMPARE(view->decl().refuse(*view), refusal);

        // The request is put together by hand, without the grid or a store, so what is compared
        // below is the work of `prepare` alone.
        answer_request request;
        for (int i = 0; i < lines; ++i) {
            referral_line line;
            line.recipient = sara;
            request.re_referrals.push_back(line);
        }
        view->decl().prepare(*view, request);
        // Every carried file, ticked or not, trimmed; the stored answer stays
        // as it is unless typed over.
        const std::map<int, QString> answers{{0, QStringLiteral("پاسخ فايل صفر")}, {2, QStringLiteral("پاسخ قبلي")}};
        QCOMPARE(request.file_answers, answers);
        // Each line gets the same files, because the ticks belong to the panel and not to a single
        // line: ticking row 1 with two lines gives {2} on both.
        std::vector<int> passed;
        for (int row : tick_rows)
            passed.push_back(files->file_at(row));
        for (const referral_line& line : request.re_referrals)
            QCOMPARE(line.files, passed);
    }

    // Opened from the answered or the sent list, the file answers are shown
    // and neither they nor the ticks can change.
    void read_only_from_the_answered_and_sent_lists_data()
    {
        // The number is the list the item was opened from, handed on as the last argument of
        // `captured`.
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("editable");
        QTest::newRow("received") << 0 << true;
        QTest::newRow("answered") << 1 << false;
        QTest::newRow("sent") << 2 << false;
        QTest::newRow("substitute") << 3 << true;
    }
    void read_only_from_the_answered_and_sent_lists()
    {
        QFETCH(int, tab);
        QFETCH(bool, editable);
        referred(QStringLiteral("fax"));
        auto view = view_of("kavon_auto_sanad_fax", test::captured(101, 12, 0, tab));
        fax_files_panel* files = files_of(*view);
        QVERIFY(files);
        // Row 1 is file 2, the one with an earlier answer, so there is text to show even where it
        // cannot be edited.
        QCOMPARE(files->answer_at(1), QStringLiteral("پاسخ قبلي"));
        // The flag test yields a Qt flags value, so it is cast to bool for QCOMPARE, which needs
        // both sides to have one type.
        QCOMPARE(bool(files->item(1, fax_files_panel::answer)->flags() & Qt::ItemIsEditable), editable);
        QCOMPARE(bool(files->item(1, fax_files_panel::select)->flags() & Qt::ItemIsUserCheckable), editable);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// here, after the class, for the slots to be found and linked.
KAVON_DB_TEST_MAIN(tst_item_fax_email)
#include "tst_item_fax_email.moc"
