// A fax or e-mail referred file by file on its register screen, on the
// engine under test: two lines carrying the ticked files 0 and 2 write four
// per-file rows on their own cartable items, the question counts the files
// on the fax register only, and "نمايش فکس هاي انتخاب شده" ticks a line's
// files again.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "secretariat/letters/letter_store.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/fax_files_tab.h"
#include "secretariat/workflow/sender_form.h"
#include "tests/secretariat/faxmail_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const QString sara = QStringLiteral("سارا");
const QString ali = QStringLiteral("علي");

// One character per grid row, so a whole tick state compares as a single string: four rows with
// files 0 and 2 ticked give "x.x.". The length pins the number of rows as well.
QString ticks(const kit::file_grid& g)
{
    QString out;
    for (int r = 0; r < g.rowCount(); ++r)
        out += g.ticked(r) ? u'x' : u'.';
    return out;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so the fax run and the e-mail run both
// start from wiped tables, a new login and an empty set of rights. Only the connection and the
// created tables last through the whole class.
class tst_fax_refer_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder talk_;

    // Gives the per-file referral rows of document 8 as "inbox:radif", for example "41:2" for file
    // 2 under cartable item 41. The register is told apart by its code in the no column alone,
    // because both registers hold a document 8.
    QStringList per_file(sender_kind kind)
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT inbox, radif FROM kavon_auto_arja_radif WHERE company = 1 AND "
                                                        "no = ? AND daftar_num = 8 ORDER BY inbox, radif"),
                                         {test::register_code(kind, "referral_files")}))
            out << QStringLiteral("%1:%2").arg(r.at(0).toLongLong()).arg(r.at(1).toInt());
        return out;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        // release() gives up the first owner, so the shared pointer alone deletes the connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::faxmail_tables() << QStringLiteral("list_group") << QStringLiteral("list_desc")
                                                       << QStringLiteral("kavon_person") << QStringLiteral("tables_status"));
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = QStringLiteral("مهدي");
        state_.today_persian = QStringLiteral("1403/02/01");
        // The assignment copies the state as it stands, so the user name and the date have to be
        // filled in before it.
        current_login() = state_;
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        current_rights().set(r);
        talk_.start();
    }

    // QtTest calls this after a failed test too, so neither the recorder nor the rights, which are
    // reached through a global function, carry over into the next run.
    void cleanup()
    {
        talk_.stop();
        current_rights().clear();
    }

    void two_lines_carry_files_0_and_2_data() { test::add_register_rows(); }
    void two_lines_carry_files_0_and_2()
    {
        QFETCH(sender_kind, kind);
        const sender_kind other = test::other_register(kind);
        // The serial is the largest so far plus one, and COALESCE makes the first row of the
        // emptied table number 1.
        for (const QString& name : {sara, ali})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                       "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0)"),
                        {name});
        // An item numbered 40 is already there, so the referral must go on with 41 and 42. The
        // query further down skips this row by asking for serial > 40.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh) VALUES (40, 1, 0, 1, '1', 'x')"));
        // Both registers get the same document number and the same three files. A write that mixed
        // up the registers would then show in per_file(other).
        for (const sender_kind k : {kind, other}) {
            test::put_register_document(*conn_, k, 8, QString());
            for (int f = 0; f < 3; ++f)
                test::put_register_file(*conn_, k, 8, f, QStringLiteral("شرح %1").arg(f));
        }
        sender_form form(kind, state_);
        form.set_opening_key(8);
        form.machine();
        // The form is never shown here, so the activation a window system would send is sent by
        // hand.
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activated);
        QCOMPARE(form.shown().number, qint64(8));
        fax_files_tab* files = form.register_files();
        QVERIFY(files);
        choice_grid* lines = form.line_grid()->grid();
        QVERIFY(lines->enter_text(0, referral_lines_grid::recipient, sara));
        QVERIFY(lines->enter_text(1, referral_lines_grid::recipient, ali));
        // No file ticked: refused before the question.
        talk_.clear();
        QVERIFY(!form.refer());
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(talk_.shown.value(0),
                 QStringLiteral(" در ليست فايلهاي ضمائم يك فايل هم انتخاب نشده است .... ارجاع امكان پذير نيست "));
        // Files 0 and 2 leave a gap on purpose: rows numbered by a running count would come out as
        // 0 and 1 and fail the check on per_file().
        files->grid()->set_ticked(0, true);
        files->grid()->set_ticked(2, true);
        talk_.clear();
        QVERIFY(form.refer());
        const QString counted = QStringLiteral("2 مورد فايل ضميمه انتخاب شده و ارجاع ميگردد ");
        // One check for both registers: the count must be in the question for the fax and must be
        // absent for the e-mail.
        QCOMPARE(talk_.shown.value(0).contains(counted), kind == sender_kind::fax);
        // The question names the ticked files on the fax register only; the
        // notice follows.
        const QString counted_line = kind == sender_kind::fax ? counted + QStringLiteral("\r\r") : QString();
        QCOMPARE(talk_.shown,
                 (QStringList{QStringLiteral(" رديفهايي که ارجاع نشده اند به شخص مشخص شده ارجاع ميگردند \r\r") +
                                  counted_line + QStringLiteral(" آيا شما مطمئن هستيد "),
                              QStringLiteral(" ارجاع شد ")}));
        // One cartable row of the register's kind and one log row per line.
        QStringList inbox;
        // Each row becomes "serial:radif:recipient:code". The text columns are trimmed so that
        // padding from the database does not count as a difference.
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT serial, radif, girandeh, no FROM Kavon_inbox "
                                                                "WHERE serial > 40 ORDER BY serial")))
            inbox << QStringList{r[0].toString(), r[1].toString(), r[2].toString().trimmed(), r[3].toString().trimmed()}.join(u':');
        const QString code = QString::number(test::register_code(kind, "inbox"));
        QCOMPARE(inbox, (QStringList{"41:0:" + sara + u':' + code, "42:1:" + ali + u':' + code}));
        const QString words = kind == sender_kind::fax ? QStringLiteral(" مديريت فكس به شماره سند 8 ارجاع به ")
                                                       : QStringLiteral(" مديريت ايميل به شماره سند 8 ارجاع به ");
        QStringList logged;
        // The query has no condition and no order. Any extra log row therefore fails the test, and
        // both lists are sorted before they are compared.
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")))
            logged << r[0].toString() + u'|' + r[1].toString();
        logged.sort();
        QStringList expected{QStringLiteral("ارجاع|") + words + sara, QStringLiteral("ارجاع|") + words + ali};
        expected.sort();
        QCOMPARE(logged, expected);
        // Two lines times two ticked files make four rows, each line's pair under its own cartable
        // item.
        QCOMPARE(per_file(kind), (QStringList{"41:0", "41:2", "42:0", "42:2"}));
        QCOMPARE(per_file(other), QStringList());
        // Shown again, nothing is ticked; the button ticks a line's files.
        QCOMPARE(ticks(*files->grid()), QStringLiteral("...."));
        for (const int line : {0, 1}) {
            // File 1 belongs to neither line. Ticking it before each click shows that the button
            // replaces the ticks: adding to them would give "xxx.".
            files->grid()->set_ticked(1, true);
            lines->setCurrentCell(line, referral_lines_grid::recipient);
            form.line_files_button()->click();
            QCOMPARE(ticks(*files->grid()), QStringLiteral("x.x."));
        }
        // Referred, a file is only emptied, after its own question.
        talk_.clear();
        // With this answer delete_row() returns false, and the count below still finds all three
        // files.
        talk_.answer = 0;
        QVERIFY(!files->grid()->delete_row(1));
        QVERIFY(talk_.shown.value(0).contains(QStringLiteral(" امکان حذف محتوا وجود دارد ")));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = ? AND sanad = 8"),
                               {test::register_code(kind, "data_public")})
                     .toInt(),
                 3);
    }
};

// The macro stands in for a hand-written main(). The .moc file has to be included after it because
// the Q_OBJECT class is declared in a .cpp file, not in a header.
KAVON_DB_TEST_MAIN(tst_fax_refer_screen)
#include "tst_fax_refer_screen.moc"
