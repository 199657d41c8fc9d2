// The answer files of a workflow request's view: the rows the recipient
// picks are checked and go into the answer, numbered after the request's
// largest under the answer's lock; stored ones are listed from the answered
// and sent lists and open by their place; a chosen file opens only as a
// private copy.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "database/whole_file.h"
#include "kit/attach/file_grid.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "secretariat/item_views/workflow_view_files.h"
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

QStringList tables()
{
    QStringList out = test::item_view_tables();
    out << QStringLiteral("kavon_auto_car");
    return out;
}

const item_view_decl& workflow_view() { return *item_view_decl_of(QStringLiteral("kavon_auto_sanad_car")); }

} // namespace

class tst_item_workflow : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogue_;
    QTemporaryDir files_;
    QStringList opened_;   // the copies the desktop was handed, with their bytes
    QList<QByteArray> opened_bytes_;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        write_whole_file(path, bytes);
        return path;
    }
    void stored_answer_file(qint64 request, int radif, const QString& path, const QString& desc, const QByteArray& bytes)
    {
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, attach) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                    {request, answer_files_code().toInt(), radif, bytes, path, desc});
    }

    // Workflow request `number` with its text, referred to the viewer on
    // lines 0, 1 and 2 (cartable items 40, 41 and 42).
    void request(qint64 number, int batel = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, date, mozoh, company, final, batel, attach, faras) "
                                   "VALUES (?, '1404/01/05', 'درخواست', 1, 0, ?, 'متن درخواست', ?)"),
                    {number, batel, test::sender});
        for (int radif = 0; radif < 3; ++radif) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, return_date, aghdam, "
                                       "pasokh, company, faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, no) VALUES "
                                       "(?, ?, ?, '1404/01/05', '    /  /  ', 'اقدام', '', 1, ?, 'عادي', ?, 'ارجاع شده', '', '', 5)"),
                        {number, radif, test::viewer, test::sender, 40 + radif});
            test::item_for(*conn_, 40 + radif, QStringLiteral("5"), number, radif);
        }
    }
    static kit::file_grid* answer_grid(item_view& view)
    {
        return view.findChild<kit::file_grid*>(QStringLiteral("answer_files"));
    }
    // Answers item `serial` of request 30 from list `tab` with the files typed (name -> description),
    // and with `actions` typed on new lines that name no recipient.
    bool answer(qint64 serial, int tab, const QList<QPair<QString, QString>>& typed, const QStringList& actions = {})
    {
        item_view view(workflow_view(), *conn_, test::viewer_actor(), test::captured(serial, 30, int(serial - 40), tab));
        for (int i = 0; i < actions.size(); ++i)
            view.rerefer_grid()->grid()->enter_text(i, referral_lines_grid::action, actions[i]);
        kit::file_grid* grid = answer_grid(view);
        for (int i = 0; i < typed.size(); ++i) {
            grid->set_row_path(i, typed[i].first.isEmpty() ? QString() : file(typed[i].first, typed[i].first.toUtf8()));
            grid->set_row_desc(i, typed[i].second);
        }
        view.answer_box()->setPlainText(QStringLiteral("انجام شد"));
        dialogue_.answers = {1};
        return view.store_answer();
    }
    std::vector<QVariantList> answer_files()
    {
        return conn_->rows(QStringLiteral("SELECT radif, attach, data FROM data_public WHERE company = 1 AND sanad = 30 "
                                          "AND no_sanad = 6 ORDER BY radif"));
    }

private slots:
    void initTestCase()
    {
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables());
        QVERIFY(files_.isValid());
        QDir(files_.path()).mkdir(QStringLiteral("folder"));
        set_desktop_open_hook([this](const QString& path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            opened_ << path;
            opened_bytes_ << f.readAll();
            return true;
        });
    }
    void cleanupTestCase() { set_desktop_open_hook({}); }
    void init()
    {
        fixture_.wipe();
        opened_.clear();
        opened_bytes_.clear();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // The registry keeps the request's two file lists apart.
    void file_codes()
    {
        QCOMPARE(sender_files_code(), QStringLiteral("5"));
        QCOMPARE(answer_files_code(), QStringLiteral("6"));
    }

    // The typed rows: blank ones left out, the first faulty one refuses
    // them all with its number and reason. A row is "path|desc"; "@" is
    // the test's folder of files.
    void rows_checked_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");   // the descriptions taken, in order
        const QString no = QStringLiteral("خطا در خط ");
        QTest::newRow("none") << QStringList{"|", "|"} << QString() << QStringList{};
        QTest::newRow("two files") << QStringList{"@/a.txt| نامه ", "@/b.pdf|فاکتور"} << QString()
                                   << QStringList{"نامه", "فاکتور"};
        QTest::newRow("blank rows between") << QStringList{"|", "@/a.txt|نامه", "|", " @/b.pdf |فاکتور"} << QString()
                                            << QStringList{"نامه", "فاکتور"};
        QTest::newRow("description without a file") << QStringList{"@/a.txt|نامه", "  |فاکتور"}
                                                     << no + "2\r" + answer_file_texts::no_path << QStringList{};
        QTest::newRow("no such file") << QStringList{"@/gone.txt|نامه"} << no + "1\r" + answer_file_texts::wrong_path
                                      << QStringList{};
        QTest::newRow("a folder") << QStringList{"@/folder|نامه"} << no + "1\r" + answer_file_texts::not_a_file
                                  << QStringList{};
        QTest::newRow("a folder with its slash") << QStringList{"@/folder/|نامه"}
                                                 << no + "1\r" + answer_file_texts::not_a_file << QStringList{};
        QTest::newRow("no description") << QStringList{"@/a.txt|نامه", "@/b.pdf|  "}
                                        << no + "2\r" + answer_file_texts::no_desc << QStringList{};
    }
    void rows_checked()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        file(QStringLiteral("a.txt"), "AAA");
        file(QStringLiteral("b.pdf"), "%PDF");
        std::vector<answer_file_row> typed;
        for (QString r : rows) {
            r.replace(u'@', files_.path());
            typed.push_back({r.section(u'|', 0, 0), r.section(u'|', 1)});
        }
        std::vector<answer_file> files;
        int failed = -1;
        QCOMPARE(answer_files_of(typed, files, &failed), refusal);
        QStringList descs;
        for (const answer_file& f : files) {
            descs << f.desc;
            QCOMPARE(f.store, QStringLiteral("data_public"));
            QCOMPARE(f.code, answer_files_code());
            QCOMPARE(f.radif, -1);   // numbered by the answer, under its lock
            QCOMPARE(f.bytes, QByteArray(f.path.endsWith(QLatin1String("a.txt")) ? "AAA" : "%PDF"));
        }
        QCOMPARE(descs, stored);
        if (!refusal.isEmpty())
            QCOMPARE(failed + 1, refusal.section(u'\r', 0, 0).section(u' ', -1).toInt());
    }

    // From the answered and sent lists: the stored answer files in their
    // order, "اجرا" opening the one at the row's place (numbers from 1).
    void stored_files_listed()
    {
        stored_answer_file(30, 1, QStringLiteral("C:\\docs\\first.txt"), QStringLiteral("اول"), "ONE");
        stored_answer_file(30, 2, QStringLiteral("/home/u/second.pdf"), QStringLiteral("دوم"), "TWO");
        stored_answer_file(30, 3, QStringLiteral("third.txt"), QStringLiteral("سوم"), "THREE");
        stored_answer_file(31, 1, QStringLiteral("other.txt"), QStringLiteral("ديگر"), "OTHER");
        kit::file_grid grid;
        workflow_answer_files files(&grid, *conn_, 1, 30, true, {});
        QCOMPARE(grid.row_path(0), QStringLiteral("C:\\docs\\first.txt"));
        QCOMPARE(grid.row_desc(1), QStringLiteral("دوم"));
        QCOMPARE(grid.row_path(2), QStringLiteral("third.txt"));
        QVERIFY(grid.row_path(3).isEmpty());
        QVERIFY(files.open_row(1));
        QCOMPARE(opened_bytes_.value(0), QByteArray("TWO"));
        QVERIFY(opened_.value(0).endsWith(QLatin1String("/second.pdf")));
        QVERIFY(files.open_row(0));
        QVERIFY(opened_.value(1).endsWith(QLatin1String("/first.txt")));
        // Listed files are not answered again.
        QCOMPARE(files.check(), QString());
        answer_request request;
        files.prepare(request);
        QVERIFY(request.files.empty());
    }

    // From the received list the grid starts empty; the chosen files go
    // into the answer and open only as private copies, never as programs.
    void new_files()
    {
        stored_answer_file(30, 1, QStringLiteral("first.txt"), QStringLiteral("اول"), "ONE");
        kit::file_grid grid;
        workflow_answer_files files(&grid, *conn_, 1, 30, false, {QStringLiteral("نامه")});
        QVERIFY(grid.row_path(0).isEmpty());
        grid.set_row_path(0, file(QStringLiteral("a.txt"), "AAA"));
        grid.set_row_desc(0, QStringLiteral("نامه"));
        grid.set_row_path(1, file(QStringLiteral("run.sh"), "#!/bin/sh\n"));
        grid.set_row_desc(1, QStringLiteral("برنامه"));
        QVERIFY(files.open_row(0));
        QCOMPARE(opened_bytes_.value(0), QByteArray("AAA"));
        QVERIFY(opened_.value(0) != grid.row_path(0));
        QVERIFY(!files.open_row(1));
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(dialogue_.shown.value(0), kit::file_grid::program_refused);
        answer_request request;
        files.prepare(request);
        QCOMPARE(int(request.files.size()), 2);
        QCOMPARE(request.files[0].desc, QStringLiteral("نامه"));
        QCOMPARE(request.files[1].bytes, QByteArray("#!/bin/sh\n"));
    }

    // The view from each list: the request's text and void mark, the
    // sender's files, and the answer files empty for new ones (received and
    // substitute lists) or listed as stored (answered and sent lists).
    void opened_from_each_list_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("listed");
        QTest::newRow("received") << 0 << false;
        QTest::newRow("answered") << 1 << true;
        QTest::newRow("sent") << 2 << true;
        QTest::newRow("substitute") << 3 << false;
    }
    void opened_from_each_list()
    {
        QFETCH(int, tab);
        QFETCH(bool, listed);
        request(30, 1);
        test::file_row(*conn_, 5, 30, 0, QStringLiteral("ضميمه اول"), "S0");
        test::file_row(*conn_, 5, 30, 1, QStringLiteral("ضميمه دوم"), "S1");
        stored_answer_file(30, 1, QStringLiteral("c:/answers/one.txt"), QStringLiteral("پاسخ اول"), "ONE");
        stored_answer_file(30, 2, QStringLiteral("c:/answers/two.txt"), QStringLiteral("پاسخ دوم"), "TWO");
        for (const QString& d : {QStringLiteral("نامه"), QStringLiteral("رسيد")})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (9, ?, 1, 0)"), {d});
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (5, 'اقدام', 1, 0)"));
        item_view view(workflow_view(), *conn_, test::viewer_actor(), test::captured(40, 30, 0, tab));
        QCOMPARE(view.windowTitle(), QStringLiteral("جزئيات فايل گردش كار & اتوماسيون اداري"));
        QCOMPARE(view.field(QStringLiteral("mattach"))->text(), QStringLiteral("متن درخواست"));
        QVERIFY(view.check(QStringLiteral("mbatel"))->isChecked());
        QCOMPARE(view.files()->rowCount(), 2);
        QCOMPARE(view.files()->row_desc(1), QStringLiteral("ضميمه دوم"));
        QVERIFY(!view.files()->isColumnHidden(kit::file_grid::path));
        QCOMPARE(view.files()->row_path(1), QStringLiteral("c:/files/1.txt"));
        kit::file_grid* grid = answer_grid(view);
        QVERIFY(grid);
        QCOMPARE(grid->row_path(0), listed ? QStringLiteral("c:/answers/one.txt") : QString());
        QCOMPARE(grid->row_desc(1), listed ? QStringLiteral("پاسخ دوم") : QString());
        QVERIFY(grid->row_path(2).isEmpty());
        if (!listed) {
            // New files take their description from the company's list of
            // enclosure descriptions, in Persian order; typed text stays.
            grid->editItem(grid->item(0, kit::file_grid::desc));
            auto* box = grid->findChild<QComboBox*>();
            QVERIFY(box);
            QStringList offered;
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
            QCOMPARE(offered, (QStringList{QStringLiteral("رسيد"), QStringLiteral("نامه")}));
            QVERIFY(box->isEditable());
            QCOMPARE(box->toolTip(), QStringLiteral("ليست توضيحات"));
        }
    }

    // Answer files go with the answer in its transaction, after the
    // request's largest: 1 and 2, then 3; from the substitute list the grid
    // starts empty, so nothing is stored twice.
    void answer_files_numbered()
    {
        request(30);
        QVERIFY(answer(40, 0, {{QStringLiteral("a.txt"), QStringLiteral("نامه")}, {QStringLiteral("b.txt"), QStringLiteral("فاکتور")}}));
        QVERIFY(answer(41, 0, {{QString(), QString()}, {QStringLiteral("c.txt"), QStringLiteral("رسيد")}}));
        QVERIFY(answer(42, 3, {}));
        const auto rows = answer_files();
        QCOMPARE(int(rows.size()), 3);
        const QStringList descs{QStringLiteral("نامه"), QStringLiteral("فاکتور"), QStringLiteral("رسيد")};
        const QList<QByteArray> bytes{"a.txt", "b.txt", "c.txt"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[size_t(i)].at(0).toInt(), i + 1);
            QCOMPARE(rows[size_t(i)].at(1).toString(), descs[i]);
            QCOMPARE(rows[size_t(i)].at(2).toByteArray(), bytes[i]);
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1 AND serial IN (40, 41, 42) "
                                              "AND pasokh = 'انجام شد'")).toInt(), 3);
    }

    // A void request without new lines is answered, its files with it.
    void void_request_answered_with_files()
    {
        request(30, 1);
        QVERIFY(answer(40, 0, {{QStringLiteral("a.txt"), QStringLiteral("نامه")}, {QStringLiteral("b.txt"), QStringLiteral("فاکتور")}}));
        QCOMPARE(int(answer_files().size()), 2);
    }

    // A faulty row refuses the answer with its number, before a new line
    // without recipient is looked at: nothing is written.
    void faulty_row_refuses_the_answer()
    {
        request(30);
        QVERIFY(!answer(40, 0, {{QStringLiteral("a.txt"), QStringLiteral("نامه")}, {QStringLiteral("b.txt"), QStringLiteral("  ")}},
                        {QStringLiteral("اقدام")}));
        QCOMPARE(dialogue_.shown.last(), QStringLiteral("خطا در خط 2\r") + answer_file_texts::no_desc);
        QVERIFY(answer_files().empty());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE company = 1 AND serial = 40")).toString(), QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1")).toInt(), 3);
    }
};

KAVON_DB_TEST_MAIN(tst_item_workflow)
#include "tst_item_workflow.moc"
