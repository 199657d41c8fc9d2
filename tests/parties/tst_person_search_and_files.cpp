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
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "database/routines/tables_status.h"
#include "database/store/store_texts.h"
#include "kit/attach/file_grid.h"
#include "kit/search/search_panel.h"
#include "parties/person_form.h"
#include "parties/person_register.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/parties/person_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/company_database.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"
#include "tests/support/search_refusal.h"

using namespace kavon;
using namespace kavon::parties;
using test::count;

namespace {

// The file's prefix keeps it apart from the other sources of its unity group.
QString psf_u(const char* text) { return QString::fromUtf8(text); }

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The name every base list of the search lists' tests holds.
QString search_listed_name() { return QStringLiteral("ثبت شده"); }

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

    // Base list `list` holds the search lists' tests' name.
    void search_list_holds(int list)
    {
        conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (?, ?, 1, 1)", {list, search_listed_name()});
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
        if (list > 0) {   // after the screen opened, as the list's editor stores it
            conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (?, ?, 1, 1)", {list, name});
            routines::update_base_list_status(*conn_, QStringLiteral("list_group"), list, 1);
        }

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
        const QString refusal = test::search_refusal(*f.search_panel(), box, invalid).trimmed();
        QCOMPARE(said, others_refused ? QStringList{refusal} : QStringList());

        // The listed name finds its person alone.
        combo->setEditText(name);
        QVERIFY(f.search_panel()->check_listed(box));
        QVERIFY(f.search());
        QCOMPARE(f.list_grid()->model()->rowCount(), 1);
    }

    // Each pick list of the search panel as the user leaves it: a text
    // typed into its editor that the list does not hold is refused, left
    // with Tab or with a click on another box, by the real message form
    // saying the invalid-value text with the box's caption, and the focus
    // stays in the box with the text as typed. On the natural screen a list
    // never dropped down holds nothing, so even a name of its base list is
    // refused until the list has dropped down; the legal screen's region
    // and district hold their names from the opening. A name the list holds
    // leaves the box without a word.
    void search_list_left_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("dropped");   // the list dropped down before typing
        QTest::addColumn<bool>("by_click");  // left by a click, else with Tab
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("caption");   // beside the panel: its caption
        const char* natural_boxes[] = {"m_sex", "m_tabag", "m_shoghol", "m_artabat", "m_ostan", "m_city", "mmantageh1",
                                       "mnahiyeh1"};
        const char* legal_boxes[] = {"m_laghab", "m_tabag",  "m_faliat",   "m_bakhsh", "m_artabat",
                                     "m_ostan",  "m_city",   "mmantageh1", "mnahiyeh1"};
        for (const bool by_click : {false, true}) {
            const char* how = by_click ? "click" : "Tab";
            for (const char* box : natural_boxes)
                QTest::addRow("natural %s, unlisted, %s", box, how)
                    << 1 << QString::fromLatin1(box) << u("كرج") << true << by_click << true << QString();
            for (const char* box : legal_boxes)
                QTest::addRow("legal %s, unlisted, %s", box, how)
                    << 2 << QString::fromLatin1(box) << u("كرج") << true << by_click << true << QString();
        }
        const QString none;
        const QString listed = search_listed_name();
        QTest::newRow("natural province listed, never dropped") << 1 << "m_ostan" << listed << false << false << true << none;
        QTest::newRow("natural province listed, dropped") << 1 << "m_ostan" << listed << true << false << false << none;
        QTest::newRow("natural region listed, never dropped") << 1 << "mmantageh1" << listed << false << true << true << none;
        QTest::newRow("legal region listed, never dropped") << 2 << "mmantageh1" << listed << false << true << false << none;
        QTest::newRow("legal district listed, never dropped") << 2 << "mnahiyeh1" << listed << false << false << false << none;
        QTest::newRow("legal city listed, never dropped") << 2 << "m_city" << listed << false << false << true << none;
        QTest::newRow("natural form of address") << 1 << "m_sex" << u("خانم") << false << false << false << none;
        // The search tab's own lists beside the panel.
        for (const int kind : {1, 2})
            for (const bool by_click : {false, true}) {
                const char* how = by_click ? "click" : "Tab";
                const char* screen = kind == 1 ? "natural" : "legal";
                QTest::addRow("%s collection, %s", screen, how)
                    << kind << "file_mix_list" << u("كرج") << true << by_click << true << u("مجموع اشخاص");
                QTest::addRow("%s sales agent, %s", screen, how)
                    << kind << "person_sale_list1" << u("كرج") << true << by_click << true << u("نماينده فروش");
                QTest::addRow("%s goods, %s", screen, how)
                    << kind << "part_list" << u("كرج") << true << by_click << true << u("محصول");
            }
    }
    void search_list_left()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, dropped);
        QFETCH(bool, by_click);
        QFETCH(bool, refused);
        QFETCH(QString, caption);
        for (int list : {5, 6, 7, 8, 9, 10, 11, 14, 104, 105})
            search_list_holds(list);
        person_form f(person_kind(kind), state_);
        f.show();
        f.tabs()->setCurrentIndex(f.search_tab());
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* combo = f.search_panel()->parentWidget()->findChild<QComboBox*>(box);
        QVERIFY2(combo && combo->lineEdit(), "a typed pick list");
        auto* other = f.search_panel()->box_as<QLineEdit>(QStringLiteral("m_family"));
        if (dropped) {
            combo->showPopup();
            combo->hidePopup();
        }
        combo->setFocus(Qt::MouseFocusReason);
        QVERIFY(combo->hasFocus());
        test::type_text(combo->lineEdit(), typed);
        QCOMPARE(combo->currentText(), typed);
        if (caption.isEmpty())
            caption = test::search_caption(*f.search_panel(), box);
        QVERIFY(!caption.isEmpty());

        dialogues_.stop();
        const QStringList said = !refused  ? QStringList()
                                 : by_click ? test::click_away_refused(other)
                                            : test::leave_refused(combo);
        if (!refused) {
            dialogues_.start();
            if (by_click)
                QTest::mouseClick(other, Qt::LeftButton);
            else
                QTest::keyClick(combo, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QCOMPARE(said, refused ? QStringList{naming_box(invalid, caption).trimmed()} : QStringList());
        QCOMPARE(shown_, QStringList());
        QCOMPARE(combo->hasFocus(), refused);
        QCOMPARE(combo->currentText(), typed);
    }

    // A base list that reads empty as its list drops down: on the natural
    // screen, and the legal title, the list is emptied and the text stays;
    // the legal screen's other lists keep what they held; the region and
    // district lists of both are emptied and lose their text.
    void search_list_read_empty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("entries_kept");
        QTest::addColumn<bool>("text_kept");
        const auto row = [](int kind, const char* box, int list, bool entries, bool text) {
            QTest::addRow("%s %s", kind == 1 ? "natural" : "legal", box) << kind << QString::fromLatin1(box) << list
                                                                           << entries << text;
        };
        for (const auto& [box, list] : {std::pair{"m_tabag", 6}, {"m_shoghol", 14}, {"m_artabat", 8}, {"m_ostan", 10},
                                        {"m_city", 9}})
            row(1, box, list, false, true);
        row(1, "mmantageh1", 104, false, false);
        row(1, "mnahiyeh1", 105, false, false);
        row(2, "m_laghab", 5, false, true);
        for (const auto& [box, list] : {std::pair{"m_tabag", 6}, {"m_faliat", 7}, {"m_bakhsh", 11}, {"m_artabat", 8},
                                        {"m_ostan", 10}, {"m_city", 9}})
            row(2, box, list, true, true);
        row(2, "mmantageh1", 104, false, false);
        row(2, "mnahiyeh1", 105, false, false);
    }
    void search_list_read_empty()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(int, list);
        QFETCH(bool, entries_kept);
        QFETCH(bool, text_kept);
        search_list_holds(list);
        person_form f(person_kind(kind), state_);
        f.show();
        auto* combo = f.search_panel()->box_as<QComboBox>(box);
        QVERIFY(combo);
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(combo->count(), 2);
        combo->setEditText(u("كرج"));
        // The list emptied by another user meanwhile.
        conn_->exec("DELETE FROM list_group WHERE code = ?", {list});
        routines::update_base_list_status(*conn_, QStringLiteral("list_group"), list, 1);
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(combo->findText(search_listed_name()) >= 0, entries_kept);
        QCOMPARE(combo->count(), entries_kept ? 2 : 1);
        QCOMPARE(combo->currentText(), text_kept ? u("كرج") : QString());
        QCOMPARE(shown_, QStringList());
    }

    // The region and district lists of the search tab: the legal screen's
    // hold their base lists' names as it opens, the natural screen's and
    // every other list nothing until they drop down.
    void search_lists_at_opening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("filled");
        for (const int kind : {1, 2})
            for (const auto& [box, list] : {std::pair{"mmantageh1", 104}, {"mnahiyeh1", 105}, {"m_ostan", 10},
                                            {"m_city", 9}, {"m_tabag", 6}})
                QTest::addRow("%s %s", kind == 1 ? "natural" : "legal", box)
                    << kind << QString::fromLatin1(box) << list << (kind == 2 && list >= 104);
    }
    void search_lists_at_opening()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(int, list);
        QFETCH(bool, filled);
        search_list_holds(list);
        person_form f(person_kind(kind), state_);
        auto* combo = f.search_panel()->box_as<QComboBox>(box);
        QVERIFY(combo);
        QCOMPARE(combo->findText(search_listed_name()) > 0, filled);
        QCOMPARE(combo->currentText(), QString());
    }

    // The credit limit stands at the box's left while it is typed and at
    // its right, grouped, once it is left.
    void credit_aligned_as_left_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("natural") << 1;
        QTest::newRow("legal") << 2;
    }
    void credit_aligned_as_left()
    {
        QFETCH(int, kind);
        person_form f(person_kind(kind), state_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.append();
        auto* credit = f.field_as<QLineEdit>(QStringLiteral("matabar"));
        QVERIFY(credit);
        const auto side = [credit] { return credit->alignment() & (Qt::AlignLeft | Qt::AlignRight); };
        f.tabs()->setCurrentIndex(f.entry_tab());
        for (QWidget* p = credit; p->parentWidget(); p = p->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(p->parentWidget()))
                pages->setCurrentWidget(p);
        credit->setFocus(Qt::TabFocusReason);
        QVERIFY(credit->hasFocus());
        QTest::keyClicks(credit, QStringLiteral("1234567"));
        QCOMPARE(side(), Qt::AlignLeft);
        QTest::keyClick(credit, Qt::Key_Tab);
        QVERIFY(!credit->hasFocus());
        QCOMPARE(side(), Qt::AlignRight);
        QCOMPARE(credit->text(), QStringLiteral("1,234,567"));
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
