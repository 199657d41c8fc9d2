// The body tab of a drafted letter on the engine under test: a .docx made
// here converted in hand and stored only when asked, the desktop's editor
// (a stand-in) on a private copy and back, an unchanged body not written
// again, a final letter refused, copies only from the company's own
// drafted letters, and a Word file imported from the folder box.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "database/store/attachment_store.h"
#include "kit/attach/docx_convert.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/zip_parts.h"
#include "secretariat/item_views/drafted_body.h"
#include "documents/referral/referral_service.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/files/safe_open.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const QString persian_yeh = QString(QChar(0x06CC));
const QString arabic_yeh = QString(QChar(0x064A));
const QString heh_hamza = QString(QChar(0x0647)) + QChar(0x0654);
const QString heh = QString(QChar(0x0647));

QByteArray part(const QString& text)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>") +
           text.toUtf8() + QByteArrayLiteral("</w:t></w:r></w:p></w:body></w:document>");
}

// A .docx of a body and a header text, and an entry that is no text part
// (which holds a Persian yeh too).
QByteArray docx(const QString& body, const QString& header = QStringLiteral("سربرگ"))
{
    return *kit::zip::build({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                             {"word/document.xml", part(body)},
                             {"word/header1.xml", part(header)},
                             {"docProps/custom.xml", QStringLiteral("<p>یک</p>").toUtf8(), false}});
}

QByteArray entry_of(const QByteArray& zip_bytes, const QByteArray& name)
{
    return kit::zip::contents(zip_bytes, name).value_or(QByteArray());
}

} // namespace

class tst_drafted_body_tab : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;
    test::dialogue_recorder talk_;
    QByteArray editor_saves_;   // what the stand-in editor saves into its copy
    QStringList opened_;
    QByteArray handed_;         // what the stand-in editor was handed last

    void letter(qint64 number, short company = 1, int final = 0, int final_final = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, final, final_final, mozoh) "
                                   "VALUES (?, 5, ?, ?, ?, 'پيش نويس')"),
                    {number, company, final, final_final});
    }

    void body(qint64 number, const QByteArray& bytes, const QString& path = QStringLiteral("body.docx"), short company = 1)
    {
        conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                          "VALUES (?, 11, ?, 0, '', ?, ?)"),
                           {company, number, path, bytes});
    }

    QByteArray stored(qint64 number, short company = 1)
    {
        return drafted_body::stored_body(*conn_, company, number).value_or(QByteArray("none"));
    }

    QString stored_path(qint64 number)
    {
        return conn_->scalar(QStringLiteral("SELECT path FROM data_public WHERE company = 1 AND no_sanad = 11 AND sanad = ?"), {number})
            .toString();
    }

    struct shown {
        test::sender_stand_in host;
        drafted_body_tab tab;
        shown(connection& conn, qint64 number, bool without_right = false)
            : host(conn, sender_kind::drafted, 1,
                   without_right ? test::without_update_right : std::function<bool(const QString&)>()),
              tab(host)
        {
            host.number = number;
            tab.show_document(number);
            tab.show();
        }
    };

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, test::sender_part_tables);
    }

    void init()
    {
        tables_.wipe();
        talk_.start();
        editor_saves_.clear();
        opened_.clear();
        handed_.clear();
        set_desktop_open_hook([this](const QString& path) {
            opened_ << path;
            if (QFile handed(path); handed.open(QIODevice::ReadOnly))
                handed_ = handed.readAll();
            if (!editor_saves_.isEmpty()) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return false;
                f.write(editor_saves_);
            }
            return true;
        });
    }

    void cleanup()
    {
        talk_.stop();
        set_desktop_open_hook({});
    }

    // "Convert Nameh" rewrites the letters of the body in hand, headers
    // included; the body is stored only by "ذخيره", other letters' bodies
    // and other entries stay as they were.
    void converted_body_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        QTest::newRow("persian yeh, also within words") << "یک بیت" << "يک بيت";
        QTest::newRow("heh with hamza above") << QString("خان" + heh_hamza + " ما") << QString("خان" + heh + " ما");
        QTest::newRow("nothing to convert") << "نامه اداري" << "نامه اداري";
    }

    void converted_body()
    {
        QFETCH(QString, text);
        QFETCH(QString, converted);
        letter(3);
        letter(4);
        const QByteArray original = docx(text, QStringLiteral("سربرگ ") + persian_yeh);
        body(3, original);
        body(4, original);
        shown s(*conn_, 3);
        QCOMPARE(s.tab.body_bytes(), original);
        QCOMPARE(s.tab.text_view()->toPlainText().trimmed(), text);
        QVERIFY(s.tab.convert());
        QCOMPARE(talk_.shown.first(), sender_part_texts::convert_question);
        const QByteArray in_hand = s.tab.body_bytes();
        QCOMPARE(*kit::docx_text(in_hand), converted + QStringLiteral("\n"));
        QCOMPARE(entry_of(in_hand, "word/header1.xml"), part(QStringLiteral("سربرگ ") + arabic_yeh));
        QCOMPARE(entry_of(in_hand, "docProps/custom.xml"), QStringLiteral("<p>یک</p>").toUtf8());
        QCOMPARE(stored(3), original);   // not stored yet
        QVERIFY(s.tab.store_body());
        QCOMPARE(stored(3), in_hand);
        QCOMPARE(stored(4), original);
    }

    // What is not a .docx is not converted; the body stays in hand as it was.
    void only_a_docx_converted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<short>("answer");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a .doc body") << QByteArray("\xD0\xCF\x11\xE0 old word") << short(1)
                                     << QStringList{sender_part_texts::convert_question, kit::docx_convert_failed};
        QTest::newRow("declined") << docx(QStringLiteral("یک")) << short(0) << QStringList{sender_part_texts::convert_question};
    }

    void only_a_docx_converted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(short, answer);
        QFETCH(QStringList, said);
        letter(3);
        body(3, bytes, QStringLiteral("old.doc"));
        shown s(*conn_, 3);
        talk_.answer = answer;
        QVERIFY(!s.tab.convert());
        QCOMPARE(talk_.shown, said);
        QCOMPARE(s.tab.body_bytes(), bytes);
        QVERIFY(!s.tab.body_changed());
    }

    // The desktop's editor gets a private copy (of a blank document for a
    // first body); what it saves comes back as the body in hand and is
    // stored by "ذخيره"; opening the tab again reads the stored body.
    void editor_round_trip_data()
    {
        QTest::addColumn<bool>("stored_before");
        QTest::addColumn<QString>("handed_text");
        QTest::newRow("a stored body edited") << true << QStringLiteral("پيش نويس\n");
        QTest::newRow("a first body") << false << QStringLiteral("\n");
    }

    void editor_round_trip()
    {
        QFETCH(bool, stored_before);
        QFETCH(QString, handed_text);
        letter(3);
        if (stored_before)
            body(3, docx(QStringLiteral("پيش نويس")));
        shown s(*conn_, 3);
        editor_saves_ = docx(QStringLiteral("متن تازه"));
        QVERIFY(s.tab.open_in_editor());
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_[0].endsWith(QStringLiteral("3.docx")));
        QCOMPARE(kit::docx_text(handed_), std::optional(handed_text));
        QVERIFY(s.tab.body_changed());
        QCOMPARE(s.tab.body_bytes(), editor_saves_);
        QVERIFY(s.tab.store_body());
        QCOMPARE(talk_.shown.last(), sender_texts::saved);
        QCOMPARE(stored(3), editor_saves_);
        s.tab.hide();
        s.tab.show();
        QCOMPARE(s.tab.body_bytes(), editor_saves_);
        QVERIFY(!s.tab.body_changed());
    }

    // A stored body that is a program or a script is never handed to the
    // desktop, whatever its name.
    void a_program_body_never_opened()
    {
        letter(3);
        body(3, QByteArray("#!/bin/sh\nrm -rf ~\n"), QStringLiteral("letter.docx"));
        shown s(*conn_, 3);
        QVERIFY(!s.tab.open_in_editor());
        QVERIFY(opened_.isEmpty());
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::program_refused});
    }

    // A body as it was stored is not written again.
    void unchanged_body_not_rewritten()
    {
        letter(3);
        const QByteArray bytes = docx(QStringLiteral("ثابت"));
        body(3, bytes, QStringLiteral("kept/as/it/was.docx"));
        shown s(*conn_, 3);
        QVERIFY(s.tab.store_body());
        QCOMPARE(stored_path(3), QStringLiteral("kept/as/it/was.docx"));
        // Copying the letter's own body takes the stored body back: still
        // nothing to write.
        QVERIFY(s.tab.copy_from(QStringLiteral("3")));
        QVERIFY(!s.tab.body_changed());
        QVERIFY(s.tab.store_body());
        QCOMPARE(stored_path(3), QStringLiteral("kept/as/it/was.docx"));
    }

    // A final letter's body is never stored; a letter never saved has none.
    void store_refused_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("final");
        QTest::addColumn<int>("final_final");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("no_right");   // the user holds no right to change the letter
        QTest::addColumn<bool>("deleted");    // another station deletes it while it is open in the editor
        QTest::newRow("final") << qint64(3) << 1 << 0 << referral_texts::document_final << false << false;
        QTest::newRow("finally final") << qint64(3) << 0 << 1 << referral_texts::document_final << false << false;
        QTest::newRow("never saved") << qint64(0) << 0 << 0 << sender_part_texts::not_saved << false << false;
        QTest::newRow("no update right") << qint64(3) << 0 << 0 << sender_texts::no_right << true << false;
        QTest::newRow("deleted meanwhile") << qint64(3) << 0 << 0 << sender_texts::changed_meanwhile << false << true;
    }

    void store_refused()
    {
        QFETCH(qint64, number);
        QFETCH(int, final);
        QFETCH(int, final_final);
        QFETCH(QString, message);
        QFETCH(bool, no_right);
        QFETCH(bool, deleted);
        letter(3, 1, final, final_final);
        const QByteArray bytes = docx(QStringLiteral("قطعي"));
        body(3, bytes);
        shown s(*conn_, number, no_right);
        editor_saves_ = docx(QStringLiteral("تغيير"));
        s.tab.open_in_editor();
        if (deleted)
            conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        QVERIFY(!s.tab.store_body());
        QCOMPARE(s.host.reloads, deleted ? 1 : 0);
        QCOMPARE(talk_.shown, QStringList{message});
        QCOMPARE(stored(3), bytes);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public")).toInt(), 1);
    }

    // "کپي نامه": the stored body of another drafted letter of the company
    // comes into hand; nothing is read from another company.
    void copied_from_another_letter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("letter 4") << "4" << true << QStringList{};
        QTest::newRow("number 0") << "0" << false << QStringList{};
        QTest::newRow("an empty box") << "" << false << QStringList{};
        QTest::newRow("no such letter") << "9" << false << QStringList{sender_texts::no_such_number};
        QTest::newRow("a row without a body") << "6" << false << QStringList{sender_part_texts::no_body_there};
        QTest::newRow("another company's letter") << "7" << false << QStringList{sender_texts::no_such_number};
    }

    void copied_from_another_letter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QStringList, said);
        for (qint64 n : {3, 4, 6})
            letter(n);
        letter(7, 2);
        const QByteArray own = docx(QStringLiteral("سه")), four = docx(QStringLiteral("چهار"));
        body(3, own);
        body(4, four, QStringLiteral("four.docx"));
        body(6, QByteArray());
        body(7, docx(QStringLiteral("ديگري")), QStringLiteral("x.docx"), 2);
        shown s(*conn_, 3);
        s.tab.ask_copy();
        QVERIFY(s.tab.copy_box()->isVisible());
        QVERIFY(s.tab.copy_box()->text().isEmpty());
        QCOMPARE(s.tab.copy_from(typed), taken);
        QVERIFY(!s.tab.copy_box()->isVisible());
        QCOMPARE(talk_.shown, said);
        QCOMPARE(s.tab.body_bytes(), taken ? four : own);
        QCOMPARE(stored(3), own);
    }

    // A Word file of the folder box becomes the body in hand; anything else
    // leaves it, without a word.
    void word_file_imported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a .docx") << "letter.docx" << true;
        QTest::newRow("a .doc") << "letter.doc" << true;
        QTest::newRow("a text file") << "letter.txt" << false;
        QTest::newRow("no such file") << "" << false;
    }

    void word_file_imported()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        letter(3);
        const QByteArray own = docx(QStringLiteral("سه"));
        body(3, own);
        QTemporaryDir dir;
        const QByteArray bytes = docx(QStringLiteral("وارد شده"));
        const QString path = name.isEmpty() ? dir.filePath(QStringLiteral("gone.docx")) : test::write_test_file(dir, name, bytes);
        shown s(*conn_, 3);
        s.tab.folder_box()->setText(path);
        QCOMPARE(s.tab.import_file(), taken);
        QVERIFY(talk_.shown.isEmpty());
        QCOMPARE(s.tab.body_bytes(), taken ? bytes : own);
        if (taken) {
            QVERIFY(s.tab.store_body());
            QCOMPARE(stored(3), bytes);
            QVERIFY(stored_path(3).endsWith(name.section(u'.', -1)));
        }
    }
};

KAVON_DB_TEST_MAIN(tst_drafted_body_tab)
#include "tst_drafted_body_tab.moc"
