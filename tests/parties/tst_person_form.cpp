#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QStandardItemModel>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "database/whole_file.h"
#include "kit/grid/line_grid.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/parties_forms.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "parties/person_form.h"
#include "services/reports/report_rows.h"
#include "parties/phone_tools.h"
#include "services/files/code_page.h"
#include "services/files/safe_open.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "tests/parties/person_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "kit/record/record_prompts.h"
#include "parties/person_register.h"
#include "database/routines/tables_status.h"
#include "services/ui/escape.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/support/company_database.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "database/data_root.h"
#include "kit/fields/declared_fields.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::parties;
using test::count;

namespace {

const QStringList& tables = test::person_screen_tables;

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The two party screens as a person uses them, headless, on both engines:
// opening, the card's new / save / delete over the person store, the search
// and its list, the scans tab with a fake scanner and the attached files.
class tst_person_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    QLineEdit* box(person_form& f, const char* name) { return f.field_as<QLineEdit>(QLatin1String(name)); }

    // A person typed on the card and saved; its code.
    QString add(person_form& f, const QString& name, const QString& family)
    {
        f.append();
        if (f.kind() == person_kind::natural)
            box(f, "mname")->setText(name);
        box(f, "mfamily")->setText(family);
        if (!f.save())
            qWarning() << shown_;
        return box(f, "mserial")->text();
    }

    void grant(bool update, bool remove)
    {
        rights_result r;
        r.flags.right_file_updateable = update;
        r.flags.right_file_deleteable = remove;
        current_rights().set(r);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void cleanupTestCase() { conn_.reset(); }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.today_persian = QStringLiteral("1403/05/01");
        current_login() = state_;
        grant(true, true);
        dialogues_.start();
        set_scanner(std::make_shared<fake_scanner>());
    }
    void cleanup()
    {
        dialogues_.stop();
        set_desktop_open_hook({});
        set_file_fault({});
    }

    // An empty register shows an empty, locked card with only "new"; a
    // handed code is shown, blanks around it ignored; a code of the other
    // kind or of nobody shows the highest code of the screen's kind.
    void opening_data()
    {
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("from the menu") << QString() << "00003";
        QTest::newRow("handed") << "00001" << "00001";
        QTest::newRow("blanks") << " 00001 " << "00001";
        QTest::newRow("legal person's code") << "00002" << "00003";
    }
    void opening()
    {
        QFETCH(QString, handed);
        QFETCH(QString, shown);
        {
            person_form empty(person_kind::natural, state_);
            empty.show();
            QCOMPARE(box(empty, "mserial")->text(), QString());
            QVERIFY(!box(empty, "mfamily")->isEnabled());
            QVERIFY(empty.button(record::record_button::append)->isEnabled());
            QVERIFY(!empty.button(record::record_button::next)->isEnabled());
            QVERIFY(!empty.button(record::record_button::remove)->isEnabled());
            add(empty, u("علي"), u("احمدي"));
            person_form legal(person_kind::legal, state_);
            legal.show();
            add(legal, QString(), u("شركت الف"));
            add(empty, u("مريم"), u("كريمي"));
        }
        form_registry::instance().remove(QStringLiteral("FILE_real"));
        register_party_forms();
        current_login() = state_;
        std::unique_ptr<QWidget> w(form_registry::instance().create(
            QStringLiteral("file_real"), handed.isNull() ? form_args{} : form_args{{QStringLiteral("key"), handed}}));
        auto* form = qobject_cast<person_form*>(w.get());
        QVERIFY(form);
        form->show();
        QCOMPARE(box(*form, "mserial")->text(), shown);
    }

    // New persons of both kinds share one numbering; the card with its
    // phones, indices and staff is stored as typed, with its history row.
    void new_person_with_side_tables()
    {
        conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (72, ?, 1, 1)", {u("رتبه")});
        person_form legal(person_kind::legal, state_);
        legal.show();
        legal.append();
        QCOMPARE(box(legal, "mserial")->text(), QStringLiteral("00001"));
        box(legal, "mserial")->setText(QStringLiteral("41"));
        box(legal, "mfamily")->setText(u("شركت الف"));
        legal.phones()->set_cell(0, 0, QStringLiteral("021-555"));
        legal.phones()->set_cell(0, 1, u("دفتر"));
        legal.members()->set_cell(0, 2, u("رضا"));
        legal.indices()->set_cell(0, 0, u("رتبه"));
        legal.indices()->set_cell(0, 1, QStringLiteral("2"));
        QVERIFY(legal.save());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person WHERE serial = '00041' AND no_person = 2"), 1);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person_tel WHERE serial = '00041' AND tel = '021-555'"), 1);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person_member WHERE serial = '00041'"), 1);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_shakhes WHERE person = '00041' AND description = '2'"), 1);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_sanad_save WHERE sanad = 41 AND no_sanad = 14"), 1);
        QCOMPARE(legal.history()->rowCount(), 1);
        // Shown again as stored.
        QCOMPARE(legal.phones()->cell(0, 0), QStringLiteral("021-555"));
        QCOMPARE(legal.members()->cell(0, 2), u("رضا"));
        QCOMPARE(legal.indices()->cell(0, 1), QStringLiteral("2"));

        person_form natural(person_kind::natural, state_);
        natural.show();
        natural.append();
        QCOMPARE(box(natural, "mserial")->text(), QStringLiteral("00042"));
        QCOMPARE(natural.pick(QStringLiteral("sex"))->currentText(), u("آقاي"));
        QVERIFY(natural.field_as<QCheckBox>(QStringLiteral("mactive"))->isChecked());
        // A code another person has is refused; the box then offers the next one.
        box(natural, "mserial")->setText(QStringLiteral("00041"));
        box(natural, "mfamily")->setText(u("رضايي"));
        QVERIFY(!natural.save());
        QVERIFY(shown_.contains(person_texts::code_taken));
        QCOMPARE(box(natural, "mserial")->text(), QStringLiteral("00042"));
        QVERIFY(natural.save());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person WHERE serial = '00042' AND no_person = 1"), 1);
    }

    // A pick box holds an entry of its list or nothing: anything else is
    // refused at save with the invalid-value message.
    void pick_box_refuses_a_text_not_listed()
    {
        conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (6, ?, 1, 1)", {u("عمده")});
        person_form f(person_kind::natural, state_);
        f.show();
        f.append();
        box(f, "mfamily")->setText(u("احمدي"));
        f.pick(QStringLiteral("tabag"))->setEditText(u("خرده"));
        QVERIFY(!f.save());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person"), 0);
        f.pick(QStringLiteral("tabag"))->setEditText(u("عمده"));
        QVERIFY(f.save());
        QCOMPARE(conn_->scalar("SELECT tabag FROM file_person").toString(), u("عمده"));
    }

    // A natural person's title is any text of at most 10 characters,
    // refused longer on leaving the box and at the save; a legal person's
    // title is a name of its base list, of any length the column holds.
    void title_length_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("natural, an offered title") << 1 << u("دكتر مهندس") << true;
        QTest::newRow("natural, ten characters of its own") << 1 << u("استاد تمام") << true;
        QTest::newRow("natural, ten within blanks") << 1 << u("  استاد تمام  ") << true;
        QTest::newRow("natural, eleven characters") << 1 << u("استاد ممتاز") << false;
        QTest::newRow("natural, blank") << 1 << QString() << true;
        QTest::newRow("legal, a listed name of twelve") << 2 << u("شركت سهامي خ") << true;
    }
    void title_length()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        const person_kind k = person_kind(kind);
        if (k == person_kind::legal)
            conn_->exec("INSERT INTO list_group (code, explain, company, radif) VALUES (5, ?, 1, 1)", {typed});
        person_form f(k, state_);
        f.show();
        f.append();
        box(f, "mfamily")->setText(u("احمدي"));
        QComboBox* title = f.pick(QStringLiteral("laghab"));
        QVERIFY(title);
        title->setEditText(typed);
        if (k == person_kind::natural) {
            QCOMPARE(f.title_fits(title), saved);
            QCOMPARE(shown_.contains(person_texts::title_too_long), !saved);
            shown_.clear();
        }
        QCOMPARE(f.save(), saved);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person"), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(conn_->scalar("SELECT laghab FROM file_person").toString().trimmed(), typed.trimmed());
        } else {
            QCOMPARE(shown_, QStringList{person_texts::title_too_long});
            QCOMPARE(f.focusWidget(), title);
        }
    }

    // A stored value that has since left its list (a base list's name, a
    // sales agent no longer an agent) is kept while the box is left
    // untouched, so the person saves; typed anew it is refused.
    void stored_value_left_the_list_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pick_box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("listed");     // puts the value on its list
        QTest::addColumn<QString>("unlisted");   // takes it off again
        QTest::addColumn<int>("list");           // the base list marked changed then (0: none)
        QTest::newRow("province") << 1 << "mostan" << "ostan" << u("تهران")
                                  << "INSERT INTO list_group (code, explain, company, radif) VALUES (10, ?, 1, 1)"
                                  << "DELETE FROM list_group WHERE code = 10" << 10;
        QTest::newRow("legal title") << 2 << "mlaghab" << "laghab" << u("سهامي")
                                     << "INSERT INTO list_group (code, explain, company, radif) VALUES (5, ?, 1, 1)"
                                     << "DELETE FROM list_group WHERE code = 5" << 5;
        QTest::newRow("sales agent") << 1 << "person_sale_list" << "person_sale" << "00009"
                                     << "INSERT INTO sale_visitor (person, company, no_sanad) VALUES (?, 1, 1)"
                                     << "DELETE FROM sale_visitor" << 0;
    }
    void stored_value_left_the_list()
    {
        QFETCH(int, kind);
        QFETCH(QString, pick_box);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, listed);
        QFETCH(QString, unlisted);
        QFETCH(int, list);
        conn_->exec("INSERT INTO file_person (serial, family, no_person, company) VALUES ('00009', ?, 1, 1)", {u("نماينده")});
        conn_->exec(listed, {value});
        person_form f(person_kind(kind), state_);
        f.show();
        const QString code = add(f, u("علي"), u("احمدي"));
        auto* pick = f.field_as<QComboBox>(pick_box);
        QVERIFY(pick);
        pick->setEditText(value);
        QVERIFY(f.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM file_person WHERE serial = ?").arg(column), {code})
                     .toString().trimmed(), value);

        // Taken off as the list's editor does, marking the list changed.
        conn_->exec(unlisted);
        if (list != 0)
            routines::update_base_list_status(*conn_, QStringLiteral("list_group"), list, 1);
        f.show_key(QStringLiteral("00009"));
        f.show_key(code);
        QCOMPARE(pick->currentText(), value);
        box(f, "meconomy")->setText(QStringLiteral("77"));
        QVERIFY(f.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM file_person WHERE serial = ?").arg(column), {code})
                     .toString().trimmed(), value);

        shown_.clear();
        pick->setFocus();
        pick->lineEdit()->selectAll();
        pick->lineEdit()->del();
        test::type_text(pick->lineEdit(), value);
        box(f, "meconomy")->setText(QStringLiteral("78"));
        QVERIFY(!f.save());
        QCOMPARE(shown_, QStringList{naming_box(state_.invalid_value_message, f.fields()->decl(pick_box)->caption)});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person WHERE economy = '78'"), 0);
    }

    // Esc leaves either party screen open; a legal person's delete ends
    // without the notice a natural person's gives.
    void escape_and_delete_notice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("notice");
        QTest::newRow("natural persons") << 1 << true;
        QTest::newRow("legal persons") << 2 << false;
    }
    void escape_and_delete_notice()
    {
        QFETCH(int, kind);
        QFETCH(bool, notice);
        install_escape_closer();
        QMainWindow main;
        test::make_form_host(main, QSize(1366, 700));
        QPointer<person_form> f = new person_form(person_kind(kind), state_);
        show_form(f);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        add(*f, u("علي"), u("احمدي"));
        add(*f, u("رضا"), u("كريمي"));
        box(*f, "mfamily")->setFocus();
        QTest::keyClick(box(*f, "mfamily"), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(f && f->isVisible());

        shown_.clear();
        f->remove();
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person"), 1);
        QCOMPARE(shown_.contains(record::texts::deleted), notice);
        delete f;
        set_form_host(nullptr);
    }

    // A person another module quotes: the save asks, and on yes stores the
    // other fields under the stored code and name; on no stores nothing.
    void quoted_person_keeps_code_and_name()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        const QString code = add(f, u("علي"), u("احمدي"));
        conn_->exec("INSERT INTO sale_visitor (person, company, no_sanad) VALUES (?, 1, 1)", {code});
        box(f, "mfamily")->setText(u("محمدي"));
        f.field_as<QLineEdit>(QStringLiteral("meconomy"))->setText(QStringLiteral("123"));
        answer_ = 0;
        QVERIFY(!f.save());
        QCOMPARE(conn_->scalar("SELECT economy FROM file_person").toString(), QString());
        answer_ = 1;
        QVERIFY(f.save());
        QCOMPARE(conn_->scalar("SELECT family FROM file_person").toString(), u("احمدي"));
        QCOMPARE(conn_->scalar("SELECT economy FROM file_person").toString(), QStringLiteral("123"));
        QCOMPARE(box(f, "mfamily")->text(), u("احمدي"));
    }

    // Saving a person whose signatures page was never opened leaves the
    // stored samples as they are; once opened, the samples shown are stored.
    void signatures_untouched_unless_loaded()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        const QString code = add(f, u("علي"), u("احمدي"));
        fake_scanner scanner;
        const QByteArray sample = page_bytes(*scanner.scan());
        store::page_store(*conn_, {1, 6, code.toLongLong()}).put(1, sample);
        store::page_store(*conn_, {1, 6, code.toLongLong()}).put(2, sample);
        f.show_key(code);
        f.field_as<QLineEdit>(QStringLiteral("meconomy"))->setText(QStringLiteral("9"));
        QVERIFY(f.save());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures WHERE no_sanad = 6"), 2);

        f.card_pages()->setCurrentIndex(2);
        QVERIFY(f.signature(1)->viewer()->has_image());
        f.signature(1)->button(QStringLiteral("mclear"))->click();
        QVERIFY(f.save());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures WHERE no_sanad = 6"), 1);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures WHERE no_sanad = 6 AND radif = 2"), 1);
    }

    // The search fills the list with the persons found in code order; the
    // steps then walk the list, and the collection button stores it.
    void search_list_and_collection()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        add(f, u("علي"), u("احمدي"));
        add(f, u("رضا"), u("كريمي"));
        add(f, u("مريم"), u("احمدزاده"));
        f.search_panel()->box_as<QLineEdit>(QStringLiteral("m_family"))->setText(u("احمد"));
        QVERIFY(f.search());
        QCOMPARE(f.result_codes(), (QStringList{"00001", "00003"}));
        QCOMPARE(f.list_grid()->model()->rowCount(), 2);
        f.go(record::step::first);
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00001"));
        f.go(record::step::next);
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00003"));
        f.go(record::step::next);
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00003"));

        QVERIFY(f.save_list_as_collection());
        const auto rows = conn_->rows("SELECT serial, person, radif, no_person, name FROM file_collection ORDER BY radif");
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][0].toInt(), 1);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("00003"));
        QCOMPARE(rows[1][2].toInt(), 2);
        QCOMPARE(rows[0][4].toString(), u("مجموعه اشخاص نمونه"));

        // The active pair: one ticked unticks the other.
        auto* active = f.search_panel()->box_as<QCheckBox>(QStringLiteral("m_unactive"));
        auto* inactive = f.search_panel()->box_as<QCheckBox>(QStringLiteral("m_active"));
        active->setChecked(true);
        inactive->setChecked(true);
        QVERIFY(!active->isChecked());
        QVERIFY(!f.search());
        QCOMPARE(f.list_grid()->model()->rowCount(), 0);

        f.clear_search();
        QVERIFY(f.result().empty());
        QVERIFY(f.search_panel()->box_as<QLineEdit>(QStringLiteral("m_family"))->text().isEmpty());
    }

    // The card's prints read the found persons by their stored names
    // (fax numbers and description too, which the grid does not show), in
    // the list's order and filter as the grid shows them.
    void printed_rows_follow_the_list()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        add(f, u("علي"), u("احمدي"));
        add(f, u("رضا"), u("كريمي"));
        add(f, u("مريم"), u("احمدزاده"));
        conn_->exec("UPDATE file_person SET FAX1 = '11', attach = 'desc-3' WHERE serial = '00003'");
        QVERIFY(f.search());
        auto* grid = static_cast<kit::data_grid*>(f.list_grid());
        grid->proxy()->sort_by(0, Qt::DescendingOrder);
        auto rows = f.printed_rows();
        QCOMPARE(rows->rowCount(), 3);
        int serial = -1, fax1 = -1, attach = -1, family = -1;
        for (int c = 0; c < rows->columnCount(); ++c) {
            const QString name = rows->headerData(c, Qt::Horizontal, column_name_role).toString().toLower();
            if (name == QLatin1String("serial")) serial = c;
            if (name == QLatin1String("fax1")) fax1 = c;
            if (name == QLatin1String("attach")) attach = c;
            if (name == QLatin1String("family")) family = c;
        }
        QVERIFY(serial >= 0 && fax1 >= 0 && attach >= 0 && family >= 0);
        QCOMPARE(rows->item(0, serial)->text(), QStringLiteral("00003"));
        QCOMPARE(rows->item(0, fax1)->text(), QStringLiteral("11"));
        QCOMPARE(rows->item(0, attach)->text(), QStringLiteral("desc-3"));
        QCOMPARE(rows->item(2, family)->text(), u("احمدي"));
        // A filter on the grid leaves its hidden rows out.
        grid->proxy()->set_row_filter([](const QAbstractItemModel& m, int r) {
            return m.index(r, 0).data().toString() == QLatin1String("00002");
        });
        rows = f.printed_rows();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->item(0, serial)->text(), QStringLiteral("00002"));
    }

    // The search tab's filters on the side lines and on filled boxes: a
    // phone line of the number (of the person's own company), a staff
    // member's name or family, a fax present or not.
    void search_by_side_lines_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("phone line") << "m_tel" << "021" << QStringList{"00001"};
        QTest::newRow("phone of nobody") << "m_tel" << "099" << QStringList{};
        QTest::newRow("staff name") << "m_nafar" << u("رضا") << QStringList{"00002"};
        QTest::newRow("staff family, a part") << "m_nafar" << u("كريم") << QStringList{"00002"};
        QTest::newRow("has a fax") << "only_fax" << "" << QStringList{"00002"};
        QTest::newRow("has no fax") << "notonly_fax" << "" << QStringList{"00001"};
    }
    void search_by_side_lines()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        person_form f(person_kind::legal, state_);
        f.show();
        f.append();
        box(f, "mfamily")->setText(u("شركت الف"));
        f.phones()->set_cell(0, 0, QStringLiteral("021"));
        QVERIFY(f.save());
        f.append();
        box(f, "mfamily")->setText(u("شركت ب"));
        box(f, "MFAX2")->setText(QStringLiteral("555"));
        f.members()->set_cell(0, 2, u("رضا"));
        f.members()->set_cell(0, 3, u("كريمي"));
        QVERIFY(f.save());
        conn_->exec("INSERT INTO file_person_tel (serial, radif, tel, mahal, company) VALUES ('00002', 0, '021', '', 2)");
        if (auto* line = f.search_panel()->box_as<QLineEdit>(filter))
            line->setText(typed);
        else
            f.search_panel()->box_as<QCheckBox>(filter)->setChecked(true);
        QCOMPARE(f.search(), !found.isEmpty());
        QCOMPARE(f.result_codes(), found);
    }

    // On a 1366 x 768 screen the main window's area leaves a screen about
    // 1350 x 640: both screens fit it on every tab, their card scrolling,
    // and the record buttons stay in view.
    void fits_a_small_work_area_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("natural persons") << 1;
        QTest::newRow("legal persons") << 2;
    }
    void fits_a_small_work_area()
    {
        QFETCH(int, kind);
        person_form f(person_kind(kind), state_);
        f.show();
        const QSize least = f.minimumSizeHint();
        QVERIFY(least.width() <= 1350);
        QVERIFY(least.height() <= 640);
        f.resize(1350, 640);
        f.tabs()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QPushButton* save = f.button(record::record_button::update);
        const QRect at(save->mapTo(&f, QPoint(0, 0)), save->size());
        QVERIFY(f.rect().contains(at));
    }

    // Opened from the menu with a person shown, the search tab holds one
    // scrolling page: its filter boxes, picked filters and buttons are shown
    // inside the visible part of the page, on a small and a large work area,
    // and no other tab comes with it.
    void search_tab_shows_its_filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("natural, small area") << 1 << QSize(1350, 640);
        QTest::newRow("natural, large area") << 1 << QSize(1390, 860);
        QTest::newRow("legal, small area") << 2 << QSize(1350, 640);
    }
    void search_tab_shows_its_filters()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        {
            person_form f(person_kind(kind), state_);
            f.show();
            add(f, u("علي"), u("احمدي"));
        }
        const QString name = person_form::form_name(person_kind(kind));
        form_registry::instance().remove(name);
        register_party_forms();
        current_login() = state_;
        std::unique_ptr<QWidget> w(form_registry::instance().create(name.toLower(), {}));
        auto* form = qobject_cast<person_form*>(w.get());
        QVERIFY(form);
        form->show();
        form->resize(size);
        QCOMPARE(box(*form, "mserial")->text(), QStringLiteral("00001"));

        QTabWidget* tabs = form->tabs();
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, (QStringList{u("ورود اطلاعات"), u("ليست اطلاعات"), u("جستجو"), u("تصوير")}));
        tabs->setCurrentIndex(int(captions.indexOf(u("جستجو"))));
        QCOMPARE(tabs->currentIndex(), form->search_tab());
        QCoreApplication::processEvents();

        QWidget* page = tabs->currentWidget();
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("search_scroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->widget() && scroll->widget()->isAncestorOf(form->search_panel()));
        const QRect seen(scroll->viewport()->mapTo(page, QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY(page->rect().contains(seen));
        for (const char* name : {"m_family", "file_mix_list", "comment", "m_calc", "m_undo", "sendto"}) {
            QWidget* x = page->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(x, name);
            scroll->ensureWidgetVisible(x);
            QCoreApplication::processEvents();
            QVERIFY2(x->isVisible() && !x->size().isEmpty(), name);
            const QRect at(x->mapTo(page, QPoint(0, 0)), x->size());
            QVERIFY2(seen.contains(at), name);
        }
    }

    // Scanned pages: a new page, a second, paging "1 از 2", deleting the
    // first closes the gap; only the shown page is held.
    void scans_tab_pages_through_a_fake_scanner()
    {
        person_form f(person_kind::legal, state_);
        f.show();
        const QString code = add(f, QString(), u("شركت"));
        f.tabs()->setCurrentIndex(f.scans_tab());
        kit::page_set_panel* pages = f.pages();
        QCOMPARE(pages->page_count(), 0);
        QVERIFY(pages->position_box()->text().isEmpty());
        pages->panel()->scan();
        QVERIFY(pages->save_page());
        QCOMPARE(pages->position_box()->text(), u("1 از 1"));
        pages->panel()->scan();
        const QImage second = pages->panel()->viewer()->image();
        QVERIFY(pages->save_page());
        QCOMPARE(pages->position_box()->text(), u("2 از 2"));
        pages->previous();
        QCOMPARE(pages->position_box()->text(), u("1 از 2"));
        QVERIFY(pages->held_pages() <= 1);
        QVERIFY(pages->delete_page());
        QCOMPARE(pages->position_box()->text(), u("1 از 1"));
        QCOMPARE(pages->panel()->viewer()->image().pixel(5, 5), second.convertToFormat(QImage::Format_Indexed8).pixel(5, 5));
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures WHERE no_sanad = 71 AND sanad = ? AND radif = 1",
                       {code.toLongLong()}),
                 1);
        QVERIFY(pages->delete_page());
        QCOMPARE(pages->position_box()->text(), QStringLiteral(" 0 , 0 "));

        // Without the update right the pages stay as they are.
        pages->panel()->scan();
        grant(false, false);
        QVERIFY(!pages->save_page());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures WHERE no_sanad = 71"), 0);
    }

    // An attached file goes in with its description, comes out under its
    // own name, and a program is never opened.
    void attached_files_round_trip()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("نامه.txt"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        file.close();
        person_form f(person_kind::natural, state_);
        f.show();
        add(f, u("علي"), u("احمدي"));
        kit::file_grid* files = f.files();
        QCOMPARE(files->rowCount(), 20);
        QVERIFY(!files->store_row(0));
        QVERIFY(shown_.contains(kit::file_grid::path_missing));
        files->set_row_path(0, dir.path());
        QVERIFY(!files->store_row(0));
        QVERIFY(shown_.contains(kit::file_grid::not_a_file));
        files->set_row_path(0, source);
        files->set_row_desc(0, u("قرارداد"));
        QVERIFY(files->store_row(0));
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE no_sanad = 13 AND sanad = 1 AND radif = 0"), 1);

        QTemporaryDir out;
        const QString copy = files->copy_row_to(0, out.path());
        QCOMPARE(QFileInfo(copy).fileName(), QFileInfo(source).fileName());
        QFile back(copy);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("hello"));

        int opened = 0;
        set_desktop_open_hook([&opened](const QString&) { return ++opened > 0; });
        QVERIFY(files->open_row(0));
        const QString script = dir.filePath(QStringLiteral("run.sh"));
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\necho x\n");
        s.close();
        files->set_row_path(1, script);
        QVERIFY(files->store_row(1));
        QVERIFY(!files->open_row(1));
        QCOMPARE(opened, 1);

        // Deleting the first row moves the second up.
        QVERIFY(files->delete_row(0));
        QCOMPARE(files->row_path(0), script);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE radif = 0"), 1);
    }

    // The delete removes the person with every row that hangs on it and
    // shows the next person.
    void delete_removes_everything_and_shows_the_next()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        add(f, u("علي"), u("احمدي"));
        const QString second = add(f, u("رضا"), u("كريمي"));
        add(f, u("مريم"), u("كريمي"));
        f.show_key(second);
        store::page_store(*conn_, {1, 70, 2}).add(QByteArray("BM.."));
        f.phones()->set_cell(0, 0, QStringLiteral("88"));
        QVERIFY(f.save());
        f.remove();
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person WHERE serial = '00002'"), 0);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_person_tel"), 0);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures"), 0);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_sanad_save WHERE sanad = 2"), 0);
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00003"));
    }

    // The legal-person exports behind the marker file: the fax list holds
    // each number of the phones grid once, in the peers' record-set form;
    // "input_fax.txt" keeps the pairs fewer than two phone lines carry, in
    // the system code page; a write that fails leaves the old file whole.
    void maintenance_exports()
    {
        QTemporaryDir root;
        const QString old_root = data_root::path();
        const auto restore = qScopeGuard([&old_root] { data_root::set(old_root); });
        data_root::set(root.path());
        QFile marker(root.filePath(QStringLiteral("tirvan.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        state_.right_keys = {QStringLiteral("MENU_AMKAN_CARBAR")};
        state_.file_transfer_folder = root.filePath(QStringLiteral("export_place"));
        QVERIFY(QDir().mkpath(state_.file_transfer_folder));
        conn_->exec("INSERT INTO file_person_tel (serial, radif, tel, mahal, company) VALUES "
                    "('00001', 0, '022', '', 1), ('00002', 0, '022', '', 1), ('00003', 0, '021', '', 1), "
                    "('00001', 1, '023', '', 2), ('00002', 1, '023', '', 2)");
        person_form f(person_kind::legal, state_);
        f.show();
        QVERIFY(f.findChild<QPushButton*>(QStringLiteral("xml")));
        const std::vector<QStringList> grid{{"021 ", u("دفتر")}, {"021", "b"}, {"022", "x"}, {"022", "x"}, {"023", ""}};
        f.phones()->set_lines(grid);

        const QString xml = f.export_fax_list();
        QVERIFY(QRegularExpression(QStringLiteral("/fax_file[0-9]{8}_[0-9]{1,2}_[0-9]{1,2}\\.xml$")).match(xml).hasMatch());
        QFile written(xml);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), fax_list_bytes({{"021", ""}, {"022", ""}, {"023", ""}}));
        QVERIFY(shown_.last().contains(xml));

        const QString text = f.export_winfax();
        QCOMPARE(text, root.filePath(QStringLiteral("input_fax.txt")));
        QFile winfax(text);
        QVERIFY(winfax.open(QIODevice::ReadOnly));
        QCOMPARE(winfax.readAll(), QByteArray("\xcf\xdd\xca\xd1,021\r\nb,021\r\n,023\r\n"));
        winfax.close();
        QCOMPARE(f.phones()->lines().size(), size_t(3));

        // A failed write says so and leaves the file of the last run.
        set_file_fault([](file_step step, const QString&) { return step == file_step::rename ? 28 : 0; });
        f.phones()->set_lines({{"099", "y"}});
        QVERIFY(f.export_winfax().isEmpty());
        QVERIFY(winfax.open(QIODevice::ReadOnly));
        QCOMPARE(winfax.readAll(), QByteArray("\xcf\xdd\xca\xd1,021\r\nb,021\r\n,023\r\n"));
        set_file_fault({});
        state_.file_transfer_folder.clear();
        QVERIFY(f.export_fax_list().isEmpty());
        QCOMPARE(QDir(root.filePath(QStringLiteral("export_place"))).entryList(QDir::Files).size(), 1);

        // Without the marker the tools are not there.
        QVERIFY(marker.remove());
        person_form plain(person_kind::legal, state_);
        QVERIFY(!plain.findChild<QPushButton*>(QStringLiteral("win_fax")));
        QVERIFY(plain.export_winfax().isEmpty());
    }

    // The fax-list file in the peers' record-set form, byte for byte.
    void fax_list_file_format()
    {
        QCOMPARE(fax_list_name(QStringLiteral("1403/05/01"), QTime(9, 5)), QStringLiteral("fax_file14030501_9_5.xml"));
        QCOMPARE(fax_list_bytes({{" 021", "a"}, {"021", "b"}}),
                 QByteArray("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                            "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                            "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
                            "\txmlns:z='#RowsetSchema'>\n"
                            "<s:Schema id='RowsetSchema'>\n"
                            "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n"
                            "\t\t<s:AttributeType name='subject' rs:number='1' rs:nullable='true' rs:writeunknown='true'>\n"
                            "\t\t\t<s:datatype dt:type='string' dt:maxLength='200'/>\n"
                            "\t\t</s:AttributeType>\n"
                            "\t\t<s:AttributeType name='person_name' rs:number='2' rs:nullable='true' rs:writeunknown='true'>\n"
                            "\t\t\t<s:datatype dt:type='string' dt:maxLength='200'/>\n"
                            "\t\t</s:AttributeType>\n"
                            "\t\t<s:AttributeType name='fax' rs:number='3' rs:nullable='true' rs:writeunknown='true'>\n"
                            "\t\t\t<s:datatype dt:type='string' dt:maxLength='200'/>\n"
                            "\t\t</s:AttributeType>\n"
                            "\t\t<s:extends type='rs:rowbase'/>\n"
                            "\t</s:ElementType>\n"
                            "</s:Schema>\n"
                            "<rs:data>\n"
                            "\t<z:row subject='' person_name='' fax='021'/>\n"
                            "</rs:data>\n"
                            "</xml>\n"));
    }

    // A key typed into a complete code begins a new code.
    void code_box_keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("before");
        QTest::newRow("complete") << "12345" << "";
        QTest::newRow("zero padded") << "00123" << "00123";
        QTest::newRow("short") << "123" << "123";
        QTest::newRow("letters") << "ab" << "ab";
        QTest::newRow("empty") << "" << "";
    }
    void code_box_keys()
    {
        QFETCH(QString, text);
        QFETCH(QString, before);
        QCOMPARE(code_before_key(text, 5), before);
    }

    // The code search shows exactly the typed code of the screen's kind,
    // else says there is none and keeps the card; the code box's account
    // list gives code, detail account and name.
    void code_search_and_account_list()
    {
        person_form f(person_kind::natural, state_);
        f.show();
        add(f, u("علي"), u("احمدي"));
        add(f, u("رضا"), u("كريمي"));
        conn_->exec("INSERT INTO file_person (serial, family, no_person, company) VALUES ('00003', 'x', 2, 1)");
        QVERIFY(f.find_code(QStringLiteral(" 00001 ")));
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00001"));
        for (const char* missing : {"1", "00003"}) {
            shown_.clear();
            QVERIFY(!f.find_code(QLatin1String(missing)));
            QCOMPARE(shown_, QStringList{person_texts::code_not_found});
            QCOMPARE(box(f, "mserial")->text(), QStringLiteral("00001"));
        }
        QVERIFY(!f.find_code(QStringLiteral("00001")));
        QVERIFY(!f.find_serial_box()->isVisible());

        conn_->exec("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('10001', ?, 5, 1)", {u("حسن")});
        f.append();
        f.account_list()->showPopup();
        QCOMPARE(f.account_list()->count(), 2);
        f.account_list()->hidePopup();
        f.choose_account(QStringLiteral("10001"), u("حسن"));
        QCOMPARE(box(f, "mserial")->text(), QStringLiteral("10001"));
        QCOMPARE(box(f, "mname")->text(), u("حسن"));
        QCOMPARE(f.pick(QStringLiteral("hasab"))->currentText(), QStringLiteral("10001"));
    }

    // The goods grid names an item from its code or its name; a text that
    // is no active item is refused; blanking one cell blanks the other.
    // F9 narrows the list by name: natural persons each word anywhere,
    // legal persons the phrase as typed.
    void goods_by_code_and_name()
    {
        conn_->exec("INSERT INTO stock_part (number, name, unit, active, company) VALUES "
                    "('101', ?, 'u', 1, 1), ('102', ?, 'u', 1, 1), ('103', 'off', 'u', 0, 1)",
                    {u("پيچ سر تخت"), u("سر پيچ")});
        person_form f(person_kind::natural, state_);
        f.show();
        f.append();
        kit::line_grid* goods = f.goods();
        QString text = u(" سر پيچ ");
        QVERIFY(goods->enter_text(0, 1, text));
        QCOMPARE(goods->cell(0, 1), u("سر پيچ"));
        QCOMPARE(goods->cell(0, 0), QStringLiteral("102"));
        text = QStringLiteral("103");
        QVERIFY(!goods->enter_text(0, 0, text));
        QCOMPARE(shown_.size(), 1);
        text = QStringLiteral(" ");
        QVERIFY(goods->enter_text(0, 0, text));
        QCOMPARE(goods->cell(0, 1), QString());

        goods_choice& list = f.goods_list();
        list.narrow(u("تخت پيچ"), person_kind::natural);
        QCOMPARE(list.names(), QStringList{u("پيچ سر تخت")});
        text = u("سر پيچ");
        QVERIFY(!goods->enter_text(0, 1, text));    // not offered while narrowed
        QCOMPARE(list.names().size(), 2);           // using the list ends the narrowing
        list.narrow(u("تخت پيچ"), person_kind::legal);
        QVERIFY(list.names().isEmpty());
        list.narrow(u("سر پيچ"), person_kind::legal);
        QCOMPARE(list.names(), QStringList{u("سر پيچ")});
        list.narrow(QString(), person_kind::legal);
        QCOMPARE(list.codes(person_kind::legal), (QStringList{"101", "102"}));

        // The search tab's goods combo offers the same list with its
        // narrowing; closing its list ends the narrowing; leaving it takes
        // a blank text or an item's name, also typed in full, and no other.
        QComboBox* combo = f.part_list();
        QVERIFY(combo);
        list.narrow(u("تخت پيچ"), person_kind::natural);
        combo->showPopup();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemData(1).toString(), QStringLiteral("101"));
        combo->hidePopup();
        QCOMPARE(list.names().size(), 2);
        combo->setEditText(u(" سر پيچ"));
        QVERIFY(f.take_part_list_text());
        QCOMPARE(combo->currentData().toString(), QStringLiteral("102"));
        combo->setEditText(QStringLiteral("off"));
        QVERIFY(!f.take_part_list_text());
        combo->setEditText(QString());
        QVERIFY(f.take_part_list_text());
    }

    // The settings screen makes the company's row on first opening; the
    // width is kept once the company has a person; a width that cannot be
    // a code width is refused.
    void settings_width_rule_data()
    {
        QTest::addColumn<bool>("with_person");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("stored");
        QTest::newRow("no person yet") << false << "7" << true << 7;
        QTest::newRow("a person exists") << true << "6" << true << 5;
        QTest::newRow("empty box") << false << "" << false << 5;
        QTest::newRow("wider than a code") << false << "11" << false << 5;
    }
    void settings_width_rule()
    {
        QFETCH(bool, with_person);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(int, stored);
        if (with_person)
            conn_->exec("INSERT INTO file_person (serial, family, no_person, company) VALUES ('00001', 'x', 2, 1)");
        party_settings_form f(state_);
        QCOMPARE(f.width_box()->text(), QStringLiteral("5"));
        QVERIFY(!f.active_box()->isChecked());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM file_setup WHERE company = 1"), 1);
        f.width_box()->setText(typed);
        f.active_box()->setChecked(true);
        QCOMPARE(f.save(), saved);
        QCOMPARE(count(*conn_, "SELECT serial_width FROM file_setup WHERE company = 1"), stored);
        QCOMPARE(count(*conn_, "SELECT active FROM file_setup WHERE company = 1"), saved ? 1 : 0);
    }
};

KAVON_DB_TEST_MAIN(tst_person_form)
#include "tst_person_form.moc"
