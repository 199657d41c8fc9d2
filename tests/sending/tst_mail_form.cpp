// The e-mail screen as a user works it: it opens on the company's or the
// user's own settings with the handed-over recipients, keeps one of each
// set of ticks, asks before sending to the loopback server and says how it
// went, saves the settings after the account checks, and lists and purges
// the company's log.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "database/data_root.h"
#include "kit/grid/data_grid.h"
#include "access/user_rights.h"
#include "kit/opener.h"
#include "sending/mail_form.h"
#include "sending/mail_log.h"
#include "sending/mail_send.h"
#include "sending/sending_forms.h"
#include "tests/sending/loopback_smtp.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::mail;

namespace {

// Finds a child by object name and type, QLineEdit unless stated otherwise. The result is null
// when there is no such child and callers use it unchecked, so renaming a widget in the form
// breaks these tests.
template <typename T = QLineEdit>
T* box(QWidget& form, const char* name)
{
    return form.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// Each test builds its own email_form on state_, fills the boxes by object name, presses the
// buttons through the form's methods, and then compares three witnesses: the dialogues shown, the
// sessions the loopback server saw and the log rows. Rights, answers and table rows are set again
// by init, so a test may change them freely.
class tst_mail_form : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::tables_fixture tables_;
    // The login handed to the forms, renewed before each test for serial 7 of company 1.
    login_state state_;
    // Records the texts shown and supplies the reply to questions: 1 is yes, 0 is no.
    test::dialogue_recorder dialogue_;

    // Fills in what the account checks ask for, plus subject and body. The recipients are left
    // empty, so a test that wants to send has to append one itself.
    void fill_account(email_form& form, quint16 port)
    {
        box(form, "mdisplay_name")->setText(QStringLiteral("دبيرخانه"));
        box(form, "mmail_address")->setText(QStringLiteral("office@example.test"));
        box(form, "muser_name")->setText(QStringLiteral("office"));
        box(form, "mpass_word")->setText(QStringLiteral("secret-1"));
        box(form, "mmail_server")->setText(QStringLiteral("127.0.0.1"));
        box(form, "mmail_port")->setText(QString::number(port));
        box(form, "msubject")->setText(QStringLiteral("اطلاعيه"));
        box<QPlainTextEdit>(form, "mbody")->setPlainText(QStringLiteral("متن"));
    }

private slots:
    void initTestCase()
    {
        data_root::set(test::temp_data_root());
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("mail_carbar_control"), QStringLiteral("mail_setup"),
                                QStringLiteral("carbar"), QStringLiteral("carbar_report"),
                                QStringLiteral("carbar_control")});
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        tables_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        // The registry's create is given no login state, unlike the forms built directly, so the
        // global login is kept equal to state_.
        current_login() = state_;
        grant_email(true);
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // Replaces the whole set of rights, leaving all but the e-mail right at their defaults. It
    // stands among the private slots, yet QtTest does not run it as a test because it takes a
    // parameter.
    void grant_email(bool held)
    {
        rights_result r;
        r.flags.right_email = held;
        current_rights().set(r);
    }

    // The handed-over rows come in once per address and name, by name.
    void opens_with_the_handed_recipients()
    {
        // An entry left under this name is removed first, so the form created below comes from
        // register_sending_forms.
        form_registry::instance().remove(QStringLiteral("email_form"));
        register_sending_forms();
        const auto person = [](const char* mail, const char* name) {
            return QVariantMap{{QStringLiteral("e_mail"), QString::fromUtf8(mail)},
                               {QStringLiteral("name"), QString::fromUtf8(name)}};
        };
        // Five rows become three: the repeated pair of address and name is dropped, as is the row
        // without an address, while the same address under another name stays.
        const QVariantList handed{person("z@example.test", "زهرا"), person("a@example.test", "احمد"),
                                  person("z@example.test", "زهرا"), person("", "بي ايميل"),
                                  person("z@example.test", "زهره")};
        std::unique_ptr<QWidget> w(form_registry::instance().create(QStringLiteral("email_form"),
                                                                     {{QStringLiteral("recipients"), handed}}));
        // The cast gives null if the registry built some other widget, which the next check
        // catches before the pointer is used.
        auto* form = qobject_cast<email_form*>(w.get());
        QVERIFY(form);
        const auto rows = form->grid()->recipients();
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].name, QStringLiteral("احمد"));
        QCOMPARE(rows[1].name, QStringLiteral("زهرا"));
        QCOMPARE(rows[2].name, QStringLiteral("زهره"));
        // Defaults: TO, Text and the out box ticked; the TO box closed.
        QCOMPARE(form->address_ticks()->ticked(), 0);
        // The list itself goes into the ticked field, so the box for typing addresses into that
        // field is closed.
        QVERIFY(!box(*form, "mto_text")->isEnabled());
        QCOMPARE(form->format_ticks()->ticked(), 0);
        QCOMPARE(form->mail_log()->view_ticks()->ticked(), 0);
    }

    // The numbers are positions in the set of ticks: 0 is TO, 1 is CC, 2 is BCC.
    void ticks_keep_one_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("closed");
        QTest::newRow("CC") << "mCC" << 1 << "mcc_text";
        QTest::newRow("BCC") << "mBCC" << 2 << "mbcc_text";
        QTest::newRow("TO again, it stays") << "mTO" << 0 << "mto_text";
    }
    void ticks_keep_one()
    {
        QFETCH(QString, click);
        QFETCH(int, ticked);
        QFETCH(QString, closed);
        email_form form(state_, {});
        // click() sends the clicked signal as a user's press does, which setChecked() would not.
        form.findChild<QCheckBox*>(click)->click();
        QCOMPARE(form.address_ticks()->ticked(), ticked);
        // The box of the ticked field is closed and the other two must be open, so a box left
        // closed by the previous tick would fail.
        for (const char* name : {"mto_text", "mcc_text", "mbcc_text"})
            QCOMPARE(box(form, name)->isEnabled(), closed != QLatin1String(name));
        int count = 0;
        for (const char* name : {"mTO", "mCC", "mBCC"})
            count += box<QCheckBox>(form, name)->isChecked() ? 1 : 0;
        QCOMPARE(count, 1);
        // Text is ticked at opening, so a plain check box would be cleared by this click; the set
        // has to keep it ticked. Clicking HTML is what releases it.
        box<QCheckBox>(form, "mtext")->click();
        QVERIFY(box<QCheckBox>(form, "mtext")->isChecked());
        box<QCheckBox>(form, "mhtml")->click();
        QVERIFY(!box<QCheckBox>(form, "mtext")->isChecked());
    }

    // Replies 235 and 535 are SMTP's codes for an accepted and a refused login. Where the answer
    // is no or the right is missing, the server would have accepted, so nothing but that answer or
    // right can stop the send.
    void send_asks_and_reports_data()
    {
        QTest::addColumn<short>("answer");
        QTest::addColumn<int>("auth_reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("failed");
        QTest::addColumn<bool>("right");
        QTest::newRow("sent") << short(1) << 235 << sent_notice << 1 << 0 << true;
        QTest::newRow("refused by the server") << short(1) << 535 << failed_notice << 0 << 1 << true;
        QTest::newRow("answered no") << short(0) << 235 << QString() << 0 << 0 << true;
        QTest::newRow("right taken away") << short(1) << 235 << QString() << 0 << 0 << false;
    }
    void send_asks_and_reports()
    {
        QFETCH(short, answer);
        QFETCH(int, auth_reply);
        QFETCH(QString, notice);
        QFETCH(int, sent);
        QFETCH(int, failed);
        QFETCH(bool, right);
        // The script is handed over when the server is constructed, so the reply has to be set
        // before that.
        test::smtp_script script;
        script.auth_reply = auth_reply;
        test::loopback_smtp server(script);
        email_form form(state_, {});
        fill_account(form, server.port());
        form.grid()->append({sending::recipient{QStringLiteral("ali@example.test"), QStringLiteral("علي")}});
        dialogue_.answer = answer;
        // The right changes after the form was opened, so the refusal has to come from a check
        // made in send().
        grant_email(right);
        form.send();
        // The question comes first, then a notice if something was attempted. Without the right
        // the list is replaced as a whole, because not even the question may be shown.
        QStringList expected{confirm_question};
        if (!notice.isEmpty())
            expected << notice;
        if (!right)
            expected = QStringList{QStringLiteral(" امکان دسترسي نداريد ")};
        QCOMPARE(dialogue_.shown, expected);
        // A login the server refuses still counts as a session, so the 535 row expects 1 here
        // although nothing was delivered.
        QCOMPARE(int(server.sessions().size()), answer && right ? 1 : 0);

        // View 1 lists the sent rows, 2 the failed ones and 0 the out box, which must be empty in
        // all four cases: no message may stay there as waiting. Ticking a view is followed by
        // refresh() before the rows are counted.
        auto* log = form.mail_log();
        log->view_ticks()->tick(1);
        log->refresh();
        QCOMPARE(log->grid()->row_count(), sent);
        log->view_ticks()->tick(2);
        log->refresh();
        QCOMPARE(log->grid()->row_count(), failed);
        log->view_ticks()->tick(0);
        log->refresh();
        QCOMPARE(log->grid()->row_count(), 0);
    }

    // A slot showing a file kept from an earlier session (never picked with
    // "انتخاب" now) goes with the message like a picked one; a kept file
    // that is gone stops the send with its message and sends nothing.
    void kept_attachment_slots_are_sent_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("kept file there") << true;
        QTest::newRow("kept file gone") << false;
    }
    void kept_attachment_slots_are_sent()
    {
        QFETCH(bool, present);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        if (present) {
            // The file object lives in this block, so it is closed and its bytes are flushed
            // before the form reads the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept bytes");
        }
        test::loopback_smtp server;
        email_form form(state_, {});
        fill_account(form, server.port());
        // The path is put straight into the second slot's box, as saved settings would show it,
        // without a pick being made.
        box(form, "mfile_attach2")->setText(path);
        form.grid()->append({sending::recipient{QStringLiteral("ali@example.test"), QStringLiteral("علي")}});
        dialogue_.answer = 1;
        grant_email(true);
        form.send();
        if (!present) {
            // The list holds this one text, so the question was not asked either.
            QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" اشکالي در كپي به سرور وجود دارد ")});
            QCOMPARE(int(server.sessions().size()), 0);
            return;
        }
        QCOMPARE(dialogue_.shown, (QStringList{confirm_question, sent_notice}));
        QCOMPARE(int(server.sessions().size()), 1);
        const QByteArray message = server.sessions().front().data;
        QVERIFY(message.contains("report.pdf"));
        // Ten bytes give sixteen base64 characters, which fit on one line. Content longer than a
        // line would be wrapped and this search would miss it.
        QVERIFY(message.contains(QByteArray("kept bytes").toBase64()));
    }

    // The first check that fails speaks and takes the focus; nothing is
    // asked and nothing sent.
    void send_refusals()
    {
        test::loopback_smtp server;
        email_form form(state_, {});
        // Shown because one refusal below is judged by the current tab and the widget with the
        // focus.
        form.show();
        fill_account(form, server.port());
        form.send();
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست ")});
        form.grid()->append({sending::recipient{QStringLiteral("ali@example.test"), QStringLiteral("علي")}});
        // The list now has a recipient, so the checks get as far as the account and stop at the
        // server.
        box(form, "mmail_server")->clear();
        dialogue_.clear();
        form.send();
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" سرورSMTP وارد نشده است .... ذخيره امكان پذير نيست ")});
        QCOMPARE(form.tabs()->currentIndex(), 0);
        QCOMPARE(form.focusWidget(), box(form, "mmail_server"));
        box(form, "mmail_server")->setText(QStringLiteral("127.0.0.1"));
        // A subject with a line break is not blank and so gets past the field checks; it is
        // refused later with the general failure notice, still before the question.
        box(form, "msubject")->setText(QStringLiteral("خط\nدوم"));
        dialogue_.clear();
        form.send();
        QCOMPARE(dialogue_.shown, QStringList{failed_notice});
        // Covers all three attempts.
        QVERIFY(server.sessions().empty());
    }

    // The company's settings are saved after the checks and the question;
    // the user's own win at the next opening, until they are cleared.
    void settings_buttons()
    {
        // Serial and company are those of the session, so this is the row of the user who is
        // logged in.
        test::put_row(*conn_, QStringLiteral("carbar"),
                      {{QStringLiteral("serial"), 7}, {QStringLiteral("company"), 1}, {QStringLiteral("name"), QStringLiteral("مدير")},
                       {QStringLiteral("radif"), 1}, {QStringLiteral("pass_word"), QStringLiteral("x")}});
        {
            // The form ends with this block, so the next one has to take its values from the
            // database.
            email_form form(state_, {});
            fill_account(form, 2525);
            // A missing user name is reported and the question does not follow; with the name
            // back, the same call asks and saves.
            box(form, "muser_name")->clear();
            form.save_company_settings();
            QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" نام کاربري وارد نشده است .... ذخيره امكان پذير نيست ")});
            box(form, "muser_name")->setText(QStringLiteral("office"));
            dialogue_.clear();
            form.save_company_settings();
            QCOMPARE(dialogue_.shown, (QStringList{confirm_question, saved_notice}));
            // Name and password are made different from the company's, so the next openings show
            // which of the two settings was read.
            box(form, "mdisplay_name")->setText(QStringLiteral("شخصي"));
            box(form, "mpass_word")->setText(QStringLiteral("mine-2"));
            form.save_user_settings();
        }
        {
            email_form form(state_, {});
            QCOMPARE(box(form, "mdisplay_name")->text(), QStringLiteral("شخصي"));
            QCOMPARE(box(form, "mpass_word")->text(), QStringLiteral("mine-2"));
            QCOMPARE(box(form, "mpass_word")->echoMode(), QLineEdit::Password);
            dialogue_.clear();
            form.clear_user_settings();
            QCOMPARE(dialogue_.shown, (QStringList{confirm_question, cleared_notice}));
            // The boxes keep what they show until the next opening.
            QCOMPARE(box(form, "mdisplay_name")->text(), QStringLiteral("شخصي"));
        }
        // After clearing, the company's values are back, password included, so saving the user's
        // settings had not overwritten them.
        email_form form(state_, {});
        QCOMPARE(box(form, "mdisplay_name")->text(), QStringLiteral("دبيرخانه"));
        QCOMPARE(box(form, "mpass_word")->text(), QStringLiteral("secret-1"));
    }

    void purge_from_the_log_tab()
    {
        // Two messages for the form's own company and one for another, which the purge has to
        // leave alone.
        for (const short company : {short(1), short(1), short(2)}) {
            mail_log_row row;
            row.sent_status = QStringLiteral("sent");
            row.send_request_date = row.sent_date = QStringLiteral("2024-05-01 10:00:00");
            write_mail_log_row(*conn_, company, row);
        }
        email_form form(state_, {});
        auto* log = form.mail_log();
        log->view_ticks()->tick(1);
        log->refresh();
        QCOMPARE(log->grid()->row_count(), 2);
        dialogue_.answer = 0;
        log->purge();
        // Counted in the table rather than in the grid, so a purge that only failed to redraw
        // would be noticed.
        QCOMPARE(list_mail_log(*conn_, 1, mail_log_view::sent).size(), size_t(2));
        dialogue_.answer = 1;
        dialogue_.clear();
        log->purge();
        QCOMPARE(dialogue_.shown, (QStringList{purge_question, purged_notice}));
        // No refresh is called after the purge, so it has to empty the grid itself.
        QCOMPARE(log->grid()->row_count(), 0);
        QCOMPARE(list_mail_log(*conn_, 2, mail_log_view::sent).size(), size_t(1));
    }

    // Every caption of the log shows whole, and so do the two times of a
    // message, before and after the first refresh.
    void log_shows_captions_and_times_whole()
    {
        mail_log_row row;
        row.sent_status = QStringLiteral("sent");
        row.recipients = QStringLiteral("ali@example.test");
        row.send_request_date = row.sent_date = QStringLiteral("2024-05-01 10:00:00");
        write_mail_log_row(*conn_, 1, row);
        email_form form(state_, {});
        form.show();
        auto* log = form.mail_log();
        kit::data_grid* grid = log->grid();
        QHeaderView* header = grid->horizontalHeader();
        // View 0 is filled first and has no rows, as the message was sent; view 1 then shows it.
        // The captions must fit with and without rows, and the loop ends on the view the checks
        // below need.
        for (const int view : {0, 1}) {
            log->view_ticks()->tick(view);
            log->refresh();
            for (int c = 0; c < header->count(); ++c)
                QVERIFY2(grid->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(grid->column_caption(c)));
        }
        QCOMPARE(grid->row_count(), 1);
        // The width must exceed the bare text, since a cell also needs room for its margins. The
        // text is read through the model, so what is measured is the time as displayed, not as
        // stored.
        for (const char* field : {"send_request_date", "sent_date"}) {
            const int c = grid->column_of_field(QLatin1String(field));
            const QString shown = grid->model()->index(0, c).data().toString();
            QVERIFY2(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(shown), field);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_mail_form)
#include "tst_mail_form.moc"
