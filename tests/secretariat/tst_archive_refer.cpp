// Referring an archive document from its screen, on the engine under test:
// the refusals in their order (void with lines, no file in the files tab,
// a file typed but none stored, a blank recipient on any line, a recipient
// outside the rule or taken out of it meanwhile, the stored file removed
// meanwhile), each writing nothing; the new lines numbered after the
// largest stored line with consecutive cartable serials in grid order and
// the log rows in the archive's words; a failure midway writing nothing;
// the recipient picker; the recipient's answer voice and note of a line.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_parts.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const QString me = QStringLiteral("مهدي");
const QString sara = QStringLiteral("سارا");
const QString ali = QStringLiteral("علي");
const QString hamid = QStringLiteral("حميد");
const QString archive_post = QStringLiteral("بايگاني و آرشيو");

QString refused_for(const QString& text)
{
    return text + QStringLiteral("\r\r") + sender_screen_texts::no_body_tail;
}

} // namespace

class tst_archive_refer : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    void put_document(qint64 number, int batel = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                   "final, batel) VALUES (1, 4, ?, '1403/01/05', ' قرارداد اجاره ', 'سند', 0, ?)"),
                    {number, batel});
    }

    void put_file(qint64 number, int no_sanad = 4)
    {
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, path, attach, data) "
                                   "VALUES (1, ?, ?, 0, '/tmp/a.pdf', 'اصل سند', ?)"),
                    {no_sanad, number, QByteArray("pdf")});
    }

    void put_line(qint64 number, int radif, const QString& to, const QString& answer = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, "
                                   "aghdam, olaviat, pasokh, status, person_pasokh) "
                                   "VALUES (?, ?, 1, 4, ?, ?, ?, 'جهت اقدام', 'عادي', ?, 'ارجاع شده', '')"),
                    {number, radif, 10 + radif, to, me, answer});
    }

    // A post in use; `kind_text` restricts the kinds it receives.
    void add_post(const QString& name, const QString& kind_text = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0)"),
                    {name});
        if (!kind_text.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, name, sanad) VALUES (1, ?, ?)"),
                        {name, kind_text});
    }

    std::unique_ptr<sender_form> open(qint64 number)
    {
        auto form = std::make_unique<sender_form>(sender_kind::archive, state_);
        form->set_opening_key(number);
        form->machine();
        test::activate_window(*form);
        return form;
    }

    static void type_line(sender_form& f, const QString& to, const QString& action = {})
    {
        choice_grid* grid = f.line_grid()->grid();
        const int row = grid->row_total();
        if (!to.isEmpty())
            QVERIFY(grid->enter_text(row, referral_lines_grid::recipient, to));
        if (!action.isEmpty())
            QVERIFY(grid->enter_text(row, referral_lines_grid::action, action));
    }

    void nothing_written()
    {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE status = 'ارجاع شده' AND inbox > 100")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع'")), 0);
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::sender_screen_tables());
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::sender_screen_session(conn_);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The refusals in their order; none writes anything, and none asks the
    // question before it.
    void refused_data()
    {
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("file");          // "stored", "typed", "none", "other kind"
        QTest::addColumn<QString>("sent_to");       // a sent line's recipient ("-": no sent line)
        QTest::addColumn<QString>("new_to");        // the new line's recipient ("-": no new line)
        QTest::addColumn<QString>("message");       // empty: refused without a word
        const QString none = refused_for(sender_screen_texts::no_file_entered);
        const QString unstored = refused_for(sender_screen_texts::no_file_stored);
        QTest::newRow("void with lines") << true << "none" << "-" << sara << sender_screen_texts::void_refer;
        QTest::newRow("void with a sent line only") << true << "stored" << sara << "-" << sender_screen_texts::void_refer;
        QTest::newRow("void without lines: nothing") << true << "none" << "-" << "-" << QString();
        QTest::newRow("no line: nothing, files unasked") << false << "none" << "-" << "-" << QString();
        QTest::newRow("no file row") << false << "none" << "-" << sara << none;
        QTest::newRow("file typed, not stored") << false << "typed" << "-" << sara << unstored;
        QTest::newRow("another kind's file under the number") << false << "other kind" << "-" << sara << none;
        QTest::newRow("file before recipient") << false << "none" << "-" << "" << none;
        QTest::newRow("blank recipient on a new line") << false << "stored" << "-" << "" << sender_screen_texts::recipient_blank;
        QTest::newRow("blank recipient on a sent line") << false << "stored" << "" << sara
                                                        << sender_screen_texts::recipient_blank;
    }

    void refused()
    {
        QFETCH(bool, voided);
        QFETCH(QString, file);
        QFETCH(QString, sent_to);
        QFETCH(QString, new_to);
        QFETCH(QString, message);
        add_post(sara);
        put_document(6, voided ? 1 : 0);
        if (file == QLatin1String("stored"))
            put_file(6);
        else if (file == QLatin1String("other kind"))
            put_file(6, 5);
        if (sent_to != QLatin1String("-"))
            put_line(6, 0, sent_to);
        auto form = open(6);
        if (file == QLatin1String("typed")) {
            kit::file_grid* grid = form->findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
            QVERIFY(grid);
            grid->set_row_path(0, QStringLiteral("/tmp/not-stored.pdf"));
        }
        if (new_to != QLatin1String("-"))
            type_line(*form, new_to, new_to.isEmpty() ? QStringLiteral("جهت اقدام") : QString());
        shown_.clear();
        QVERIFY(!form->refer());
        QCOMPARE(shown_, message.isEmpty() ? QStringList() : QStringList{message});
        nothing_written();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), sent_to == QLatin1String("-") ? 0 : 1);
    }

    // Two new lines after lines 0 and 3 (line 1 and 2 withdrawn) become
    // lines 4 and 5 with cartable serials S+1 and S+2 in grid order, S the
    // company's largest; each gets its referral row, its cartable row and
    // its log row in the archive's words. The sent lines stay in the grid.
    void sends_new_lines_after_the_largest()
    {
        add_post(sara);
        add_post(ali, archive_post);
        put_document(6);
        put_file(6);
        put_line(6, 0, sara);
        put_line(6, 3, ali);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh) "
                                   "VALUES (40, 1, 0, 1, '5', 'x'), (90, 1, 0, 2, '4', 'x')"));
        auto form = open(6);
        QCOMPARE(form->line_grid()->grid()->row_total(), 2);
        type_line(*form, ali);
        type_line(*form, sara, QStringLiteral("جهت بايگاني"));
        QVERIFY(form->refer());
        QCOMPARE(shown_.value(0), sender_screen_texts::refer_first_line + QStringLiteral("\r\r")
                                      + sender_screen_texts::refer_question_tail);
        QVERIFY(shown_.contains(sender_screen_texts::referred));

        const auto rows = conn_->rows(QStringLiteral("SELECT radif, mahal, aghdam, olaviat, faras, status, inbox, arja_date "
                                                     "FROM kavon_auto_arja WHERE company = 1 AND no = 4 AND daftar_num = 6 "
                                                     "AND radif > 3 ORDER BY radif"));
        QCOMPARE(rows.size(), 2);
        const QString referred = QStringLiteral("ارجاع شده");
        QCOMPARE(rows[0].at(0).toInt(), 4);
        QCOMPARE(rows[0].at(1).toString(), ali);
        QCOMPARE(rows[0].at(2).toString(), QStringLiteral("ارسال جهت اطلاع"));
        QCOMPARE(rows[0].at(3).toString(), QStringLiteral("عادي"));
        QCOMPARE(rows[0].at(4).toString(), me);
        QCOMPARE(rows[0].at(5).toString(), referred);
        QCOMPARE(rows[0].at(6).toLongLong(), qint64(41));
        QCOMPARE(rows[1].at(0).toInt(), 5);
        QCOMPARE(rows[1].at(1).toString(), sara);
        QCOMPARE(rows[1].at(2).toString(), QStringLiteral("جهت بايگاني"));
        QCOMPARE(rows[1].at(6).toLongLong(), qint64(42));
        QCOMPARE(rows[0].at(7).toString().size(), 10);

        const auto items = conn_->rows(QStringLiteral("SELECT serial, sanad, radif, girandeh, no, mozoh, faras, return_date, "
                                                      "pasokh, date FROM Kavon_inbox WHERE company = 1 AND serial > 40 "
                                                      "ORDER BY serial"));
        QCOMPARE(items.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(items[i].at(0).toLongLong(), qint64(41 + i));
            QCOMPARE(items[i].at(1).toLongLong(), qint64(6));
            QCOMPARE(items[i].at(2).toInt(), 4 + i);
            QCOMPARE(items[i].at(3).toString(), i == 0 ? ali : sara);
            QCOMPARE(items[i].at(4).toString(), QStringLiteral("4"));
            QCOMPARE(items[i].at(5).toString(), QStringLiteral("قرارداد اجاره"));
            QCOMPARE(items[i].at(6).toString(), me);
            QCOMPARE(items[i].at(7).toString(), QStringLiteral("    /  /  "));
            QCOMPARE(items[i].at(8).toString(), QString());
            QCOMPARE(items[i].at(9).toString(), rows[0].at(7).toString());
        }
        QStringList logged;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT attach, serial, name FROM kavon_carbar_control "
                                                               "WHERE company = 1 AND amal = 'ارجاع'")))
            logged << r.at(0).toString() + u'|' + r.at(1).toString() + u'|' + r.at(2).toString();
        logged.sort();
        QStringList expected{QStringLiteral(" بايگاني و آرشيو به شماره سند 6 ارجاع به ") + ali + QStringLiteral("|7|") + me,
                             QStringLiteral(" بايگاني و آرشيو به شماره سند 6 ارجاع به ") + sara + QStringLiteral("|7|") + me};
        expected.sort();
        QCOMPARE(logged, expected);

        // Shown again, every line sent; a sent line cannot be removed.
        choice_grid* grid = form->line_grid()->grid();
        QCOMPARE(grid->row_total(), 4);
        QVERIFY(form->line_grid()->stored_at(3));
        grid->setCurrentCell(3, referral_lines_grid::recipient);
        grid->remove_current_row();
        QCOMPARE(grid->row_total(), 4);
        // Nothing new: after the question nothing is written and the notice
        // is said.
        shown_.clear();
        QVERIFY(form->refer());
        QVERIFY(shown_.contains(sender_screen_texts::referred));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1")), 3);
    }

    // The referral service checks again at the send what the screen
    // checked: a recipient the rule no longer allows (his post taken off
    // archive documents meanwhile) and the stored file removed meanwhile
    // each refuse the whole referral; a declined question writes nothing,
    // and so does a failure midway (the log cannot be written).
    void refused_at_the_send_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("recipient out of the rule")
            << "post" << referral_texts::line_error + QStringLiteral("2\r") + referral_texts::recipient_invalid;
        QTest::newRow("stored file removed") << "file" << refused_for(sender_screen_texts::no_file_stored);
        QTest::newRow("question declined") << "declined" << QString();
        QTest::newRow("failure midway") << "log gone" << QStringLiteral("*");
    }

    void refused_at_the_send()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        add_post(sara);
        add_post(ali);
        put_document(6);
        put_file(6);
        auto form = open(6);
        type_line(*form, sara);
        type_line(*form, ali);
        // The user answers the question; meanwhile another station acts.
        dialogues_.stop();
        QStringList said;
        set_dialogue_hook([&](message_kind kind, const QString& text) -> short {
            said << text;
            if (kind != message_kind::yesno && kind != message_kind::yesno_big)
                return 1;
            if (meanwhile == QLatin1String("post"))
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, name, sanad) VALUES (1, ?, 'گردش كار')"),
                            {ali});
            else if (meanwhile == QLatin1String("file"))
                conn_->exec(QStringLiteral("DELETE FROM data_public"));
            else if (meanwhile == QLatin1String("log gone"))
                conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
            return meanwhile == QLatin1String("declined") ? 0 : 1;
        });
        const bool done = form->refer();
        set_dialogue_hook({});
        dialogues_.start();
        if (meanwhile == QLatin1String("log gone"))
            test::tables_fixture().create(*conn_, {QStringLiteral("kavon_carbar_control")});
        QVERIFY(!done);
        // The question, then the refusal (a failure: its report too).
        if (message == QLatin1String("*")) {
            QVERIFY(said.size() >= 2);
        } else {
            QCOMPARE(said.size(), message.isEmpty() ? 1 : 2);
            if (!message.isEmpty())
                QCOMPARE(said.at(1), message);
        }
        nothing_written();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
    }

    // The grid offers only the posts that may receive archive documents:
    // one taking other kinds alone is refused in the cell.
    void grid_offers_the_rule()
    {
        add_post(sara, archive_post);
        add_post(hamid, QStringLiteral("گردش كار"));
        put_document(6);
        auto form = open(6);
        choice_grid* grid = form->line_grid()->grid();
        QVERIFY(!grid->enter_text(0, referral_lines_grid::recipient, hamid));
        QVERIFY(grid->enter_text(0, referral_lines_grid::recipient, sara));
        QCOMPARE(grid->texts(referral_lines_grid::recipient), QStringList{sara});
    }

    // "انتقال ليست کل گيرندگان به رديف ارجاعات": a line per picked name the
    // archive may go to, twice picked twice added, with "ارسال جهت اطلاع";
    // others passed by without a word. While a new document is typed the
    // button and the refer do nothing.
    void recipient_picker_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("two") << QStringList{sara, ali} << QStringList{sara, ali};
        QTest::newRow("another kind's post passed by") << QStringList{hamid, sara} << QStringList{sara};
        QTest::newRow("twice picked") << QStringList{ali, ali} << QStringList{ali, ali};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }

    void recipient_picker()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, added);
        add_post(sara);
        add_post(ali, archive_post);
        add_post(hamid, QStringLiteral("گردش كار"));
        put_document(6);
        auto form = open(6);
        form->line_grid()->set_picker([picked] { return picked; });
        QCOMPARE(form->line_grid()->picker_button()->objectName(), QStringLiteral("L_carbar"));
        QCOMPARE(form->line_grid()->picker_button()->text(), sender_screen_texts::recipients_button);
        form->line_grid()->picker_button()->click();
        choice_grid* grid = form->line_grid()->grid();
        QCOMPARE(grid->texts(referral_lines_grid::recipient), added);
        for (const QStringList& row : grid->rows())
            QCOMPARE(row.value(referral_lines_grid::action), QStringLiteral("ارسال جهت اطلاع"));
        QVERIFY(shown_.isEmpty());

        // Lines picked and not referred are typed input: "new" asks first.
        form->append();
        QCOMPARE(shown_.size(), added.isEmpty() ? 0 : 1);
        shown_.clear();
        QVERIFY(!form->line_grid()->picker_button()->isEnabled());
        QVERIFY(!form->refer());
        QVERIFY(shown_.isEmpty());
    }

    // A line's answer voice and note (`no` 2, the line's number, the
    // archive's codes) are marked on their line and read from their bytes;
    // another kind's rows under the same number mark nothing, and a line
    // without a note says so.
    void answer_voice_and_note()
    {
        add_post(sara);
        put_document(6);
        put_line(6, 0, sara, QStringLiteral("انجام شد"));
        put_line(6, 1, sara, QStringLiteral("ديده شد"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QByteArray wav("RIFF....WAVEfmt ");
        conn_->exec(QStringLiteral("INSERT INTO Data_wav (company, no_sanad, sanad, no, radif, data) VALUES "
                                   "(1, 4, 6, 2, 1, ?), (1, 5, 6, 2, 0, ?), (1, 4, 6, 1, 0, ?)"),
                    {wav, wav, wav});
        conn_->exec(QStringLiteral("INSERT INTO Data_sign (company, no_sanad, sanad, no, radif, data) VALUES "
                                   "(1, 4, 6, 2, 1, ?), (1, 5, 6, 2, 0, ?)"),
                    {png, png});
        auto form = open(6);
        referral_lines_grid* lines = form->line_grid();
        QVERIFY(!lines->grid()->isColumnHidden(referral_lines_grid::voice));
        QVERIFY(!lines->grid()->isColumnHidden(referral_lines_grid::note));
        const QString mark = referral_lines_grid::stored_mark();
        QCOMPARE(lines->grid()->rows()[0].value(referral_lines_grid::voice), QString());
        QCOMPARE(lines->grid()->rows()[0].value(referral_lines_grid::note), QString());
        QCOMPARE(lines->grid()->rows()[1].value(referral_lines_grid::voice), mark);
        QCOMPARE(lines->grid()->rows()[1].value(referral_lines_grid::note), mark);
        const referral_actor actor{1, 7, me, state_.today_persian};
        referral_service service(*conn_, actor);
        const document_kind& kind = sender_document_kind(sender_kind::archive);
        QCOMPARE(service.line_media(kind, {}, QStringLiteral("Data_wav"), 6, 1), wav);
        QCOMPARE(service.line_media(kind, {}, QStringLiteral("Data_sign"), 6, 1), png);
        QCOMPARE(service.line_media(kind, {}, QStringLiteral("Data_wav"), 6, 0), QByteArray());
        shown_.clear();
        lines->note_button(0)->click();
        QCOMPARE(shown_, QStringList{sender_screen_texts::no_answer_note});
    }
};

KAVON_DB_TEST_MAIN(tst_archive_refer)
#include "tst_archive_refer.moc"
