// The sheet printed from the real request and notice screens, on the
// engine under test: the header as the boxes hold it, an edit not yet saved
// included, the document's stored lines numbered from 1, and the header
// alone while a new document is typed.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_print.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

// Builds one document with three lines directly in the database, opens it in a sender_form, prints
// the form and checks the text exported from the sheet. The connection and the tables are made
// once for the class, while rows, login and rights are set afresh before each data row and the
// rights are cleared after it. Both kinds take the same path, so only the document's table, the
// line's "no" value and the expected title differ between them.
Q_DECLARE_METATYPE(kavon::secretariat::sender_kind)

namespace {

// The fixture creates these on the fresh database, so a table that add() or add_line() writes to
// has to be listed here.
const QStringList tables = {
    QStringLiteral("Kavon_setup"),        QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),    QStringLiteral("Kavon_inbox"),
    QStringLiteral("list_group"),         QStringLiteral("list_desc"),            QStringLiteral("kavon_sanad"),
    QStringLiteral("kavon_auto_car"),     QStringLiteral("kavon_auto_payam"),     QStringLiteral("kavon_auto_arja"),
    QStringLiteral("kavon_person"),       QStringLiteral("tables_status"),        QStringLiteral("pictures"),
    QStringLiteral("data_public"),        QStringLiteral("Data_wav"),             QStringLiteral("Data_sign")};

// Serves as the login's user name and as faras on the document and its lines, so the active user
// box and the second column of the printed table are compared with the same value.
const QString me = QStringLiteral("مهدي");

} // namespace

class tst_sender_print_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Declared after conn_, so it is destroyed before this class lets go of the connection.
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    // The table name is put into the statement as text because a placeholder can stand only for a
    // value; the serial and the sender are bound.
    void add(sender_kind kind, qint64 number)
    {
        conn_->exec(QStringLiteral("INSERT INTO %1 (serial, company, date, mozoh, attach, pasokh, faras, final, batel) "
                                   "VALUES (?, 1, '1403/01/10', 'خريد كاغذ', 'دو بسته', '', ?, 0, 0)")
                        .arg(sender_traits_of(kind).table),
                    {number, me});
    }

    void add_line(sender_kind kind, qint64 number, int radif, const QString& to, const QString& answer = {})
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, "
                                   "aghdam, olaviat, arja_date, pasokh, status, person_pasokh) "
                                   "VALUES (?, ?, 1, ?, ?, ?, ?, 'جهت اقدام', 'عادي', '1403/01/11', ?, 'ارجاع شده', ?)"),
                    {number, radif, kind == sender_kind::request ? 5 : 7, 100 + radif, to, me, answer,
                     answer.isEmpty() ? QString() : to});
    }

    void grant()
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.flags.right_kavon_auto_deleteable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        r.held.insert(letters::letter_rights::remove.toUpper());
        current_rights().set(r);
    }

    // A failure comes back as a one-line list holding a short marker, so the caller's text checks
    // fail and show it. The PDF is exported only to prove that it can be; the checks read the text
    // file.
    QStringList printed(const sender_form& form)
    {
        report_context c;
        c.company = 1;
        c.show_print_time = false;
        std::unique_ptr<print_form> sheet = sender_print_form(form, c);
        if (!sheet)
            return {QStringLiteral("no sheet")};
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString txt = dir_.filePath(QStringLiteral("sheet.txt"));
        if (!export_pdf(*pages, dir_.filePath(QStringLiteral("sheet.pdf"))) || !export_text(*pages, txt))
            return {QStringLiteral("not printed")};
        QFile file(txt);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("not printed")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // A row counts when it starts with a digit and holds the action text that add_line() gives to
    // each line. The empty check comes first because at(0) needs a character.
    static QStringList table_lines(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (!l.isEmpty() && l.at(0).isDigit() && l.contains(QStringLiteral("جهت اقدام")))
                out << l;
        return out;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        // release() hands the connection over to the shared pointer, which the login state built
        // in init() also receives.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        // Name and date are set before state_ is assigned to current_login(), so the form's own
        // state and the current login agree.
        state_.current_user_name = me;
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login() = state_;
        grant();
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The subject typed over and not saved prints as typed; the three
    // stored lines print numbered 1 to 3 (their stored numbers 2, 5, 9 are
    // not printed); a new document being typed prints its header alone.
    void screen_prints_what_it_holds_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("request") << sender_kind::request << "مديريت گردش کار";
        QTest::newRow("notice") << sender_kind::notice << "مديريت اطلاع رساني";
    }

    void screen_prints_what_it_holds()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, title);
        add(kind, 12);
        add_line(kind, 12, 2, QStringLiteral("علي"), QStringLiteral("خريده شد"));
        add_line(kind, 12, 5, QStringLiteral("سارا"));
        add_line(kind, 12, 9, QStringLiteral("رضا"));
        auto form = std::make_unique<sender_form>(kind, state_);
        // The key is the serial stored by add(), set before the first machine() call and before
        // any field is read.
        form->set_opening_key(12);
        form->machine();
        const kit::field_decl* subject = form->fields()->decl(QStringLiteral("mmozoh"));
        QVERIFY(subject);
        // Only the field on the form changes here, as nothing saves it; the sheet must therefore
        // take the subject from the form.
        kit::declared_fields::set_value(*subject, form->field(QStringLiteral("mmozoh")), QStringLiteral("خريد كاغذ A4"));

        QStringList lines = printed(*form);
        QString all = lines.join(u'\n');
        QVERIFY2(all.contains(title), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral(": سريال;12")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral(": موضوع;خريد كاغذ A4")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral(": کاربر فعال;") + me), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral(";دو بسته")), qPrintable(all));
        const QStringList table = table_lines(lines);
        // A wrong count ends the test here, which keeps table[i] in range below.
        QCOMPARE(table.size(), 3);
        const QStringList to = {QStringLiteral("علي"), QStringLiteral("سارا"), QStringLiteral("رضا")};
        for (int i = 0; i < 3; ++i) {
            // With i = 1 the row must start with 2 although its stored radif is 5. The separator
            // after the number keeps 1 from matching 10.
            QVERIFY2(table[i].startsWith(QString::number(i + 1) + u';' + me + u';'), qPrintable(table[i]));
            QVERIFY2(table[i].contains(u';' + to[i] + QStringLiteral(";جهت اقدام;")), qPrintable(table[i]));
        }
        QVERIFY(table[0].contains(QStringLiteral("خريده شد")));
        // No WHERE is needed, since init() wiped the tables and add() stored a single document.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM %1").arg(sender_traits_of(kind).table)).toString(),
                 QStringLiteral("خريد كاغذ"));

        form->append();
        QVERIFY(form->machine().adding());
        lines = printed(*form);
        all = lines.join(u'\n');
        // The title shows that a sheet was really printed; a failure marker alone would also give
        // an empty table and pass the next check.
        QVERIFY2(all.contains(title), qPrintable(all));
        QCOMPARE(table_lines(lines), QStringList());
    }
};

KAVON_DB_TEST_MAIN(tst_sender_print_screen)
#include "tst_sender_print_screen.moc"
