/*
 * Checks how the text-message and e-mail lists are made from the names in a grid, from the
 * database rows up to the toolbar buttons. The file_person table is filled once, and the tests
 * only read it. Names go through gather_persons, the resulting persons through sms_list_bytes or
 * mail_list_bytes, and the bytes through write_list_file to disk. The tests that break the writing
 * install a file fault and take it out again before they check the outcome. The toolbar test also
 * borrows the shared login state and clears its connection and folder at the end.
 */
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include "services/data/text_helpers.h"
#include "app/gridtools/contact_lists.h"
#include "app/gridtools/grid_tools.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "database/whole_file.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "parties/person_contacts.h"
#include "services/files/code_page.h"
#include "services/files/safe_name.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::gridtools;
using namespace kavon::parties;

namespace {

// Stores one person with fixed filler for the columns the lists do not vary. The two fax parts are
// the same for everybody, '021' and '55', which is why a gathered person shows the fax 02155.
void add_person(connection& conn, const QString& serial, int company, const QString& family, const QString& name,
                const QString& title, const QString& mobile, const QString& e_mail)
{
    // The values are bound by position, in the order of the column list: company comes after
    // e_mail here although it is the third parameter. A column added with a placeholder needs its
    // value at the same place in the list below.
    conn.exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, mobile, e_mail, FAX1, FAX2, "
                             "active, no_person, seller_person, buyer_person, sayer, sex, company, char_name, "
                             "photo1, photo2) VALUES (?, '1403/01/01', ?, ?, ?, ?, ?, '021', '55', 1, 0, 0, 0, 0, "
                             "'', ?, '', ?, ?)"),
              {serial, family, name, title, mobile, e_mail, company, QByteArray("x"), QByteArray("x")});
}

// A file that cannot be opened gives a marker text instead of no bytes, so a missing list does not
// compare equal to an empty one.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The grid rows name persons as the registers' lists do.
const QStringList grid_names = {
    QStringLiteral("رضايي علي آقاي"),          // A
    QStringLiteral("رضايي علي آقاي"),          // A again: one line
    QStringLiteral("کريمي سارا خانم \"دکتر\""), // B: no mobile, quotes in the title
    QStringLiteral("D'Ali Reza "),              // C: apostrophe, no title, no e-mail
    QStringLiteral("ناشناس"),                   // nobody
    QStringLiteral("رضايي محمد"),               // E: A's mobile under another name
};

} // namespace

class tst_contact_lists : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    // Declared before the two references below because they bind to its members, and members are
    // initialised in the order of declaration.
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    // Assigning to this reference changes the recorder's own answer; 0 stands for no, as the end
    // of the toolbar test uses it.
    short& answer_ = dialogues_.answer;

private slots:
    // Qt Test runs this once, before the first test. The rows differ in just the points the lists
    // must tell apart, so a changed value here shifts the expected bytes further down.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("file_person")});
        register_contact_reader();
        // A namesake in another company, with a lower code, is never taken.
        add_person(*conn_, QStringLiteral("0001"), 2, QStringLiteral("رضايي"), QStringLiteral("علي"),
                   QStringLiteral("آقاي"), QStringLiteral("09990000000"), QStringLiteral("other@x.ir"));
        // The row that both A names in the grid must find: neither the lower code 0001 nor the
        // later 0006 may take its place.
        add_person(*conn_, QStringLiteral("0002"), 1, QStringLiteral("رضايي"), QStringLiteral("علي"),
                   QStringLiteral("آقاي"), QStringLiteral("09121111111"), QStringLiteral("ali@x.ir"));
        // The null mobile keeps this person out of the message list, and the quotes in the title
        // must come out doubled in the mail file.
        add_person(*conn_, QStringLiteral("0003"), 1, QStringLiteral("کريمي"), QStringLiteral("سارا"),
                   QStringLiteral("خانم \"دکتر\""), QString(), QStringLiteral("sara@x.ir"));
        // The apostrophe must survive the lookup by name, and the null e-mail keeps this person
        // out of the mail list.
        add_person(*conn_, QStringLiteral("0004"), 1, QStringLiteral("D'Ali"), QStringLiteral("Reza"), QString(),
                   QStringLiteral("09350000000"), QString());
        // An e-mail of one blank counts as none, so this person gets no mail line. The mobile
        // equals that of 0002 on purpose.
        add_person(*conn_, QStringLiteral("0005"), 1, QStringLiteral("رضايي"), QStringLiteral("محمد"), QString(),
                   QStringLiteral("09121111111"), QStringLiteral(" "));
        // A later namesake in the same company: the first by code wins.
        add_person(*conn_, QStringLiteral("0006"), 1, QStringLiteral("رضايي"), QStringLiteral("علي"),
                   QStringLiteral("آقاي"), QStringLiteral("09127777777"), QStringLiteral("late@x.ir"));
    }
    // Runs before every test and every data row. no_transfer_folder_is_told compares the whole of
    // shown_, so texts recorded by an earlier test must not be left in it.
    void init() { dialogues_.start(); }
    void cleanup() { dialogues_.stop(); }

    void gathers_persons_of_the_company()
    {
        const auto persons = gather_persons(*conn_, 1, grid_names);
        // Six names give five entries in grid order: 0002 twice, then 0003, 0004 and 0005. The
        // unknown name is dropped, but the repeated one is still there; it is the list bytes that
        // hold it once.
        QCOMPARE(int(persons.size()), 5);
        QCOMPARE(persons[0].serial, QStringLiteral("0002"));
        // The grid has family, name, title; the gathered name turns this round to title, name,
        // family. With a null title, as in persons[3], no blank is left in front.
        QCOMPARE(persons[0].name, QStringLiteral("آقاي علي رضايي"));
        QCOMPARE(persons[0].fax, QStringLiteral("02155"));
        QCOMPARE(persons[3].name, QStringLiteral("Reza D'Ali"));
        QCOMPARE(persons[4].serial, QStringLiteral("0005"));
    }

    void list_files_byte_for_byte()
    {
        const auto persons = gather_persons(*conn_, 1, grid_names);
        // The second entry of 0002 adds no line and 0003 has no number, while 0005 prints the same
        // number as 0002 again. Every line, the last included, ends in CR LF.
        QCOMPARE(sms_list_bytes(persons), QByteArray("09121111111\r\n09350000000\r\n09121111111\r\n"));
        const QByteArray mail = to_cp1256(QStringLiteral("\"Name\",\"E-mail\"\r\n"
                                                          "\"آقاي علي رضايي\",\"ali@x.ir\"\r\n"
                                                          "\"خانم \"\"دکتر\"\" سارا کريمي\",\"sara@x.ir\"\r\n"));
        // The expected text passes through to_cp1256 as well, so equality alone would not prove
        // the encoding. The check for the byte 0xC2 does that for one letter.
        QCOMPARE(mail_list_bytes(persons), mail);
        // cp1256: the Persian letters are single bytes.
        QVERIFY(mail.contains(char(0xC2)));                        // alef with madda
        // With no persons the file still has its heading line.
        QCOMPARE(mail_list_bytes({}), QByteArray("\"Name\",\"E-mail\"\r\n"));
    }

    // A list that cannot be written whole (a full disk, a failing sync or
    // rename) leaves the old file byte for byte, no stray temporary file,
    // and says why.
    void failed_write_keeps_the_old_list_data()
    {
        // Each row names the step that fails and the errno it fails with. The rename row carries
        // EACCES so that the wording for reasons other than a full disk is tested too.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error_number");
        QTest::newRow("disk full while writing") << int(file_step::write) << ENOSPC;
        QTest::newRow("disk full at sync") << int(file_step::sync) << ENOSPC;
        QTest::newRow("no room for the file") << int(file_step::create) << ENOSPC;
        QTest::newRow("rename refused") << int(file_step::rename) << EACCES;
    }
    void failed_write_keeps_the_old_list()
    {
        QFETCH(int, step);
        QFETCH(int, error_number);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("42_mail.CSV"));
        // This write runs without a fault and gives the failing one something to lose.
        QVERIFY(write_list_file(path, QByteArray("old list\r\n")));
        // The fault is asked at the steps of the writing, and 0 lets a step go ahead. In the sync
        // row, for example, writing gets 0 and sync gets ENOSPC.
        set_file_fault([&](file_step at, const QString&) { return int(at) == step ? error_number : 0; });
        QString error;
        const bool written = write_list_file(path, mail_list_bytes(gather_persons(*conn_, 1, grid_names)), &error);
        // Taken out before the first check, since a failing QVERIFY returns at once, and the
        // lambda refers to locals of this function.
        set_file_fault({});
        QVERIFY(!written);
        // A full disk in plain words, any other reason as the system gives it.
        const QString reason = is_disk_full(error_number) ? disk_full_text : QString::fromLocal8Bit(std::strerror(error_number));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(file_bytes(path), QByteArray("old list\r\n"));
        // Hidden files are listed too, so a temporary file left under a dotted name would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("42_mail.CSV")});
    }

    void toolbar_writes_the_lists_of_the_filtered_grid()
    {
        QTemporaryDir dir;
        // A reference to the shared login, not a copy: what is set here outlasts the test unless
        // it is reset at the end.
        login_state& state = current_login();
        state.shared_connection = conn_;
        state.current_company = 1;
        state.current_user_serial = 42;
        // A computer name with a path in it. It becomes part of the message list's file name, and
        // must not lead out of the transfer folder.
        state.current_user_computer = QStringLiteral("../WS 7");
        state.file_transfer_folder = dir.path();
        main_kavon w(state);
        w.show();
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("person_list"));
        set_child_form(screen);
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("کد"), QStringLiteral("نام")});
        // Only the name column carries a field name under UserRole. Column 0 has none, and
        // choosing it must write nothing.
        model.horizontalHeaderItem(1)->setData(QStringLiteral("PERSON_NAME"), Qt::UserRole);
        for (const QString& n : grid_names)
            model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(n)});
        auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), screen);
        grid->set_source(&model);
        w.mdi_area()->addSubWindow(screen)->show();
        // The toolbar is given a button's name and no grid, so the screen is made the active
        // window and the grid focused before the first trigger.
        w.mdi_area()->setActiveSubWindow(w.mdi_area()->subWindowList().first());
        grid->setFocus();
        // The filter leaves persons A and C.
        grid->proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
            // The first text matches both rows of 0002, where the title follows the name; the
            // second matches 0004. Three of the six rows stay.
            return m.index(row, 1).data().toString().contains(QStringLiteral("ي آ")) ||
                   m.index(row, 1).data().toString().startsWith(QLatin1String("D'"));
        });

        // Another column: nothing is written.
        grid->choose_column(0);
        w.toolbar()->trigger(QStringLiteral("sms"));
        QVERIFY(QDir(dir.path()).isEmpty());

        grid->choose_column(1);
        w.toolbar()->trigger(QStringLiteral("sms"));
        const QString sms = dir.filePath(safe_file_name_component(QStringLiteral("../WS 7")) + QStringLiteral("_sms.txt"));
        QVERIFY(!QFileInfo(sms).fileName().contains(u'/'));
        // Without the filter a third line would follow, the number of 0005.
        QCOMPARE(file_bytes(sms), QByteArray("09121111111\r\n09350000000\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        w.toolbar()->trigger(QStringLiteral("email"));
        // Of the two persons left by the filter, 0004 has no e-mail, so one line follows the
        // heading.
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("42_mail.CSV"))),
                 to_cp1256(QStringLiteral("\"Name\",\"E-mail\"\r\n\"آقاي علي رضايي\",\"ali@x.ir\"\r\n")));
        QCOMPARE(shown_.last(), QStringLiteral(" فايل ") + path_in_text(dir.path() + QStringLiteral("\\42_mail.CSV")) + QStringLiteral(" ايجاد گرديد "));

        // A full disk: the old list stays and the failure is told.
        const QByteArray before = file_bytes(sms);
        set_file_fault([](file_step at, const QString&) { return at == file_step::write ? ENOSPC : 0; });
        w.toolbar()->trigger(QStringLiteral("sms"));
        set_file_fault({});
        QCOMPARE(file_bytes(sms), before);
        QVERIFY2(shown_.last().contains(QStringLiteral(" ايجاد نشد ")), qPrintable(shown_.last()));
        QVERIFY2(shown_.last().contains(disk_full_text), qPrintable(shown_.last()));
        // The plain words replace the system's text rather than stand beside it.
        QVERIFY2(!shown_.last().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(shown_.last()));

        // Answering no changes nothing.
        QFile::remove(sms);
        answer_ = 0;
        w.toolbar()->trigger(QStringLiteral("sms"));
        // The file was removed beforehand, so any write despite the no would bring it back.
        QVERIFY(!QFile::exists(sms));
        state.shared_connection.reset();
        state.file_transfer_folder.clear();
    }

    void no_transfer_folder_is_told()
    {
        login_state state;
        QMdiArea area;
        // There is neither a grid nor a connection here, and the one text shown is still the one
        // about the folder.
        run_contact_list(&area, state, contact_list::sms);
        QCOMPARE(shown_, QStringList{QStringLiteral(
                             " محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ")});
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output must be included after
// it.
KAVON_DB_TEST_MAIN(tst_contact_lists)
#include "tst_contact_lists.moc"
