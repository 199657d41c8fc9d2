// The party screens' search lists and attached files, on both engines: the
// search panel's pick lists offer their base lists' names (or their fixed
// entries) and refuse a name the list lacks; a file attached to a person
// whose code is no number is refused with a message; a file stored while
// another station changes the person, deletes it or stores into the same
// row lands once or not at all.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "database/store/store_texts.h"
#include "kit/attach/file_grid.h"
#include "kit/search/search_panel.h"
#include "parties/person_form.h"
#include "parties/person_register.h"
#include "services/login_state.h"
#include "tests/parties/person_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/company_database.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;
using test::count;

namespace {

// The file's prefix keeps it apart from the other sources of its unity group.
QString psf_u(const char* text) { return QString::fromUtf8(text); }

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

} // namespace

class tst_person_search_and_files : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    QTemporaryDir dir_;

    // A person typed on the card and saved; its code.
    QString add(person_form& f, const QString& family)
    {
        f.append();
        if (f.kind() == person_kind::natural)
            f.field_as<QLineEdit>(QStringLiteral("mname"))->setText(psf_u("علي"));
        f.field_as<QLineEdit>(QStringLiteral("mfamily"))->setText(family);
        if (!f.save())
            qWarning() << shown_;
        return f.field_as<QLineEdit>(QStringLiteral("mserial"))->text();
    }

    QString file_holding(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("نامه %1.txt").arg(qHash(bytes)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("the file was not written");
        return path;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::person_screen_tables);
    }
    void cleanupTestCase() { conn_.reset(); }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.today_persian = QStringLiteral("1403/05/01");
        state_.invalid_value_message = invalid;
        current_login() = state_;
        rights_result r;
        r.flags.right_file_updateable = true;
        r.flags.right_file_deleteable = true;
        current_rights().set(r);
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    // Each pick list of the search panel: a base list's names as the list
    // drops down (read afresh: a name added after the screen opened is
    // there), a name the list lacks refused with the invalid-value message
    // as the box is left (the real message form, closed as the user closes
    // it); the natural title offers its three titles and takes a title of
    // its own, the form of address its two entries. A listed name finds
    // the person that holds it.
    void search_pick_lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("list");   // 0: fixed entries
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("others_refused");
        const auto row = [](const char* tag, int kind, const char* box, int list, const char* column, const char* name,
                            bool refused = true) {
            QTest::newRow(tag) << kind << QString::fromLatin1(box) << list << QString::fromLatin1(column) << psf_u(name)
                               << refused;
        };
        row("natural title", 1, "m_laghab", 0, "laghab", "دكتر", false);
        row("natural form of address", 1, "m_sex", 0, "sex", "خانم");
        row("natural classification", 1, "m_tabag", 6, "tabag", "عمده");
        row("natural occupation", 1, "m_shoghol", 14, "shoghol", "مهندس برق");
        row("natural relation", 1, "m_artabat", 8, "artabat", "مشتري");
        row("natural province", 1, "m_ostan", 10, "ostan", "تهران");
        row("natural city", 1, "m_city", 9, "city", "كرج");
        row("natural region", 1, "mmantageh1", 104, "mantageh", "منطقه 3");
        row("natural district", 1, "mnahiyeh1", 105, "nahiyeh", "ناحيه 2");
        row("legal title", 2, "m_laghab", 5, "laghab", "شركت سهامي");
        row("legal classification", 2, "m_tabag", 6, "tabag", "عمده");
        row("legal activity", 2, "m_faliat", 7, "faliat", "توليدي");
        row("legal section", 2, "m_bakhsh", 11, "bakhsh", "خصوصي");
        row("legal relation", 2, "m_artabat", 8, "artabat", "تامين كننده");
        row("legal province", 2, "m_ostan", 10, "ostan", "فارس");
        row("legal city", 2, "m_city", 9, "city", "شيراز");
        row("legal region", 2, "mmantageh1", 104, "mantageh", "منطقه 1");
        row("legal district", 2, "mnahiyeh1", 105, "nahiyeh", "ناحيه 4");
    }
    void search_pick_lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(int, list);
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(bool, others_refused);
        person_form f(person_kind(kind), state_);
        f.show();
        const QString code = add(f, psf_u("احمدي"));
        add(f, psf_u("كريمي"));
        conn_->exec(QStringLiteral("UPDATE file_person SET %1 = ? WHERE serial = ?").arg(column), {name, code});
        if (list > 0)   // after the screen opened
            conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (?, ?, 1, 1)", {list, name});

        auto* combo = f.search_panel()->box_as<QComboBox>(box);
        QVERIFY2(combo, "a pick list");
        QVERIFY(combo->isEditable());
        combo->showPopup();
        combo->hidePopup();
        QVERIFY(combo->findText(name) > 0);

        // A text of no entry.
        combo->setEditText(psf_u("نامشخص"));
        QStringList said;
        if (others_refused) {
            dialogues_.stop();
            test::close_message(said);
        }
        const bool taken = f.search_panel()->check_listed(box);
        if (others_refused)
            dialogues_.start();
        QCOMPARE(taken, !others_refused);
        QCOMPARE(said, others_refused ? QStringList{invalid.trimmed()} : QStringList());

        // The listed name finds its person alone.
        combo->setEditText(name);
        QVERIFY(f.search_panel()->check_listed(box));
        QVERIFY(f.search());
        QCOMPARE(f.list_grid()->model()->rowCount(), 1);
    }

    // A person whose code is no number keeps no attached file: storing or
    // deleting says why (the real message form on one row) and nothing is
    // written; a numbered code stores under the code read as a number.
    void files_of_a_code_not_a_number_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("real");
        QTest::newRow("letters") << "AB12" << false << true;
        QTest::newRow("a number with a dash") << "120-5" << false << false;
        QTest::newRow("a zero-padded number") << "00012" << true << false;
    }
    void files_of_a_code_not_a_number()
    {
        QFETCH(QString, code);
        QFETCH(bool, stored);
        QFETCH(bool, real);
        conn_->exec("INSERT INTO file_person (serial, no_person, company, family, name, active) VALUES (?, 1, 1, ?, ?, 1)",
                    {code, psf_u("احمدي"), psf_u("علي")});
        person_form f(person_kind::natural, state_);
        f.show();
        QVERIFY(f.show_key(code));
        QCOMPARE(f.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), code);
        kit::file_grid* files = f.files();
        files->set_row_path(0, file_holding("hello"));
        shown_.clear();
        QStringList said;
        if (real) {
            dialogues_.stop();
            test::close_message(said);
        }
        QCOMPARE(files->store_row(0), stored);
        if (real)
            dialogues_.start();
        else
            said = shown_.filter(person_texts::files_need_number);
        QCOMPARE(said, stored ? QStringList() : QStringList{real ? person_texts::files_need_number.trimmed()
                                                                  : person_texts::files_need_number});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public"), stored ? 1 : 0);
        if (stored) {
            QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE no_sanad = 13 AND sanad = 12 AND radif = 0"), 1);
            return;
        }
        shown_.clear();
        QVERIFY(!files->delete_row(0));
        QCOMPARE(shown_, QStringList{person_texts::files_need_number});
    }

    // A file stored from the card while another station works on the same
    // person: a change or a delete of the person meanwhile refuses it
    // ("changed meanwhile") and nothing lands; a store into the same row
    // by the other station waits for this one and replaces it, so the row
    // is held once.
    void files_stored_while_another_station_works_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the person changed") << "change";
        QTest::newRow("the person deleted") << "delete";
        QTest::newRow("a file stored into the same row") << "store";
    }
    void files_stored_while_another_station_works()
    {
        QFETCH(QString, meanwhile);
        person_form f(person_kind::natural, state_);
        f.show();
        const QString code = add(f, psf_u("احمدي"));
        kit::file_grid* files = f.files();
        files->set_row_path(0, file_holding("from station A"));
        QString failure;
        if (meanwhile == QLatin1String("store")) {
            const QString theirs = file_holding("from station B");
            bool mine = false;
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { mine = files->store_row(0); },
                                            [theirs, code](connection& c) {
                                                QFile file(theirs);
                                                file.open(QIODevice::ReadOnly);
                                                store::file_store(c, {1, 13, code.toLongLong()})
                                                    .put(0, theirs, QStringLiteral("B"), file.readAll(), {});
                                            }));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(mine);
            QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE no_sanad = 13 AND radif = 0"), 1);
            QCOMPARE(conn_->scalar("SELECT attach FROM data_public WHERE no_sanad = 13").toString(), QStringLiteral("B"));
            return;
        }
        const QString sql = meanwhile == QLatin1String("change")
                                ? QStringLiteral("UPDATE file_person SET family = 'x' WHERE serial = ?")
                                : QStringLiteral("DELETE FROM file_person WHERE serial = ?");
        QThread* other = test::start_second_station(conn_->params(), failure, [sql, code](connection& c) { c.exec(sql, {code}); });
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        shown_.clear();
        QVERIFY(!files->store_row(0));
        QCOMPARE(shown_, QStringList{store::texts::changed_meanwhile});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public"), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_person_search_and_files)
#include "tst_person_search_and_files.moc"
