// The automation's three letter books on the engine under test: each
// filter alone over one seeded register, the exclusive pairs, the answer
// filter, the party told apart by its code, the refusals, the lines of the
// current letter, the column groups and the open button with its rights.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/books/letter_books.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/created_form.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/search_refusal.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_kind;
using test::fill;
using test::go_to;
using test::listed;

namespace {

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

const char* const form_of[] = {"", "kavon_auto_book_in", "kavon_auto_book_out", "kavon_auto_book_internal"};

} // namespace

class tst_letter_books : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    std::unique_ptr<kit::book_screen> open(int kind)
    {
        return test::created_form<kit::book_screen>(QLatin1String(form_of[kind]));
    }

    // Letters 1, 2 and 4 of each kind are final, 3 is not; company 2 holds
    // a final letter 1 of each kind like company 1's letter 1. Every kind
    // carries the same values on both sides, so one table of expectations
    // serves the three books.
    void seed_letters()
    {
        const auto letter = [this](int kind, qint64 n, short company, int final, const QString& date) {
            test::put_letter(*conn_, kind, n, {}, date, company, final);
        };
        for (int kind = 1; kind <= 3; ++kind) {
            letter(kind, 1, 1, 1, QStringLiteral("1403/01/10"));
            letter(kind, 2, 1, 1, QStringLiteral("1403/02/10"));
            letter(kind, 3, 1, 0, QStringLiteral("1403/02/15"));
            letter(kind, 4, 1, 1, QStringLiteral("1403/03/01"));
            letter(kind, 1, 2, 1, QStringLiteral("1403/01/10"));
        }
        // Letter 1 (and its twins: the unfinalised 3 and company 2's 1).
        const QString first = QStringLiteral(
            "UPDATE kavon_sanad SET nameh_num = 'A-1', nameh_date = '1403/01/05', peavast = 'دو برگ', faras = 'P1', gir = 'P1',"
            " name_gir = 'سارا', name_faras = 'سارا', vahead_gir = 'مالي', vahead_faras = 'مالي', mozoh = 'خريد',"
            " ataf_num = 'ع1', ataf_date = '1403/01/01', payro_num = 'پ1', payro_date = '1403/01/02', morsal = 'پست',"
            " nameh = 'عادي', tabag = 'محرمانه', olaviat = 'فوري', center = 'C1', projeh = 'J1', baygan = 1,"
            " baygan_date = '1403/02/01', baygan_place = 'قفسه 1', attach = ?, batel = 0"
            " WHERE (daftar_num IN (1, 3))");
        conn_->exec(first, {QStringLiteral("it's 50% done")});
        conn_->exec(QStringLiteral(
                        "UPDATE kavon_sanad SET nameh_num = 'B_2', nameh_date = '1403/02/05', faras = 'P2', gir = 'P2',"
                        " name_gir = 'علي', name_faras = 'علي', vahead_gir = 'اداري', vahead_faras = 'اداري', mozoh = 'فروش',"
                        " batel = 1, attach = ? WHERE daftar_num = 2"),
                    {QStringLiteral("O'Brien 5 percent")});
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = 'P1', gir = 'P1', nameh_date = '1403/03/01' WHERE daftar_num = 4"));
        // Two parties of one name, both business correspondents.
        for (const char* serial : {"P1", "P2"}) {
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                                       " VALUES (?, '1403/01/01', 'رضايي', 'علي', 'مهندس', 1, 1)"),
                        {QString::fromLatin1(serial)});
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES (?, 1, 1, '')"),
                        {QString::fromLatin1(serial)});
        }
        for (const char* name : {"سارا", "علي"})
            conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('', 1, 2, ?)"),
                        {QString::fromUtf8(name)});
        const auto group = [this](int code, const QString& text) {
            conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('1', ?, ?, 1, '1')"),
                        {text, code});
        };
        group(27, QStringLiteral("مالي"));
        group(27, QStringLiteral("اداري"));
        group(23, QStringLiteral("پست"));
        group(24, QStringLiteral("عادي"));
        group(25, QStringLiteral("محرمانه"));
        group(26, QStringLiteral("فوري"));
        for (const auto& [code, text] : {std::pair{2, QStringLiteral("خريد")}, std::pair{2, QStringLiteral("فروش")},
                                         std::pair{8, QStringLiteral("قفسه 1")}})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, 1, 1)"),
                        {code, text});
        conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مركز يك', 1)"));
        conn_->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('J1', 'پروژه يك', 1)"));
        // Lines: letter 1 has an answered and an open line, letter 2 only
        // an answered one, letter 4 none; company 2's open line on its
        // letter 2 number does not count for company 1.
        for (const char* table : {"kavon_arja", "kavon_copy"}) {
            const QString insert = QStringLiteral("INSERT INTO %1 (daftar_num, company, radif, pasokh, mahal, aghdam, faras,"
                                                  " olaviat, arja_date, return_date) VALUES (?, ?, ?, ?, ?, 'بررسي', 'مدير',"
                                                  " 'فوري', '1403/01/11', ?)")
                                       .arg(QLatin1String(table));
            conn_->exec(insert, {1, 1, 1, QStringLiteral("انجام شد"), QStringLiteral("مالي"), QStringLiteral("1403/01/12")});
            conn_->exec(insert, {1, 1, 2, QString(), QStringLiteral("اداري"), empty_date_text});
            conn_->exec(insert, {2, 1, 1, QStringLiteral("بله"), QStringLiteral("مالي"), QStringLiteral("1403/02/12")});
            conn_->exec(insert, {2, 2, 1, QString(), QStringLiteral("مالي"), empty_date_text});
        }
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
        register_secretariat_forms();
    }

    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = invalid;
        current_rights().clear();
        seed_letters();
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Each filter alone lists the finalised letters of the company that
    // meet it; a box the book does not have is skipped for that book.
    void each_filter_alone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("boxes");    // box, value; box, value ...
        QTest::addColumn<QList<qint64>>("expected");
        struct filter_case {
            const char* name;
            QStringList boxes;
            QList<qint64> expected;
        };
        const QString blank = empty_date_text;
        const std::vector<filter_case> cases{
            {"none", {}, {1, 2, 4}},
            {"rows from", {"mdaftar_num1", "2"}, {2, 4}},
            {"rows to", {"mdaftar_num2", "2"}, {1, 2}},
            {"register dates", {"mdaftar_date1", "1403/02/01", "mdaftar_date2", "1403/03/01"}, {2, 4}},
            {"letter number contains", {"mnameh_num1", "-1"}, {1}},
            {"letter number, _ any one", {"mnameh_num1", "A_1"}, {1}},
            {"letter dates", {"mnameh_date1", "1403/02/01", "mnameh_date2", "1403/02/30"}, {2}},
            {"enclosures", {"mpeavast1", "دو برگ"}, {1}},
            {"outside party P1", {"faras_list1", "code:P1", "gir_list1", "code:P1"}, {1, 4}},
            {"outside party P2, same name", {"faras_list1", "code:P2", "gir_list1", "code:P2"}, {2}},
            {"own person name", {"gir_list1", "سارا", "faras_list1", "سارا"}, {1}},
            {"receiving unit", {"mvahead_gir1", "اداري"}, {2}},
            {"sending unit", {"mvahead_faras1", "اداري"}, {2}},
            {"subject", {"mmozoh1", "خريد"}, {1}},
            {"reference number", {"mataf_num1", "ع1"}, {1}},
            {"reference date", {"mataf_date1", "1403/01/01"}, {1}},
            {"follow-up number", {"mpayro_num1", "پ1"}, {1}},
            {"follow-up date", {"mpayro_date1", "1403/01/02"}, {1}},
            {"dispatch kind", {"mmorsal1", "پست"}, {1}},
            {"kind", {"mnameh1", "عادي"}, {1}},
            {"class", {"mtabag1", "محرمانه"}, {1}},
            {"priority", {"molaviat1", "فوري"}, {1}},
            {"centre", {"center_list1", "code:C1"}, {1}},
            {"project", {"projeh_list1", "code:J1"}, {1}},
            {"archive dates", {"mbaygan_date1", "1403/02/01", "mbaygan_date2", blank}, {1}},
            {"archive place", {"mbaygan_place1", "قفسه 1"}, {1}},
            {"remarks, % any run", {"mattach1", "50%done"}, {1}},
            {"remarks with a quote", {"mattach1", "O'Brien"}, {2}},
            {"archived", {"only_baygan", "1"}, {1}},
            {"not archived", {"not_only_baygan", "1"}, {2, 4}},
            {"void", {"mbatel1", "1"}, {2}},
            {"not void", {"mun_batel1", "1"}, {1, 4}},
            {"not answered", {"mun_pasokh1", "1"}, {1}},
        };
        for (int kind = 1; kind <= 3; ++kind)
            for (const filter_case& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QLatin1String(c.name))))
                    << kind << c.boxes << c.expected;
    }

    void each_filter_alone()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QList<qint64>, expected);
        auto screen = open(kind);
        QVERIFY(screen);
        const std::optional<bool> any = test::fill_fitting(*screen, boxes);
        QVERIFY(any);
        if (!*any)
            QSKIP("the book has no such filter");
        QVERIFY(screen->calculate());
        QCOMPARE(listed(*screen), expected);
        QVERIFY(shown_.isEmpty());
    }

    // The three books count their filters as their panels show them.
    void filter_counts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("boxes");
        QTest::newRow("incoming") << 1 << 27;
        QTest::newRow("outgoing") << 2 << 27;
        QTest::newRow("internal") << 3 << 25;
    }

    void filter_counts()
    {
        QFETCH(int, kind);
        QFETCH(int, boxes);
        int count = 0;
        for (const kit::filter_decl& f : books::letter_book(letter_kind(kind)).filters)
            count += f.what == kit::filter_decl::kind::check_pair ? 2 : 1;
        QCOMPARE(count, boxes);
    }

    // Ticking one box of a pair unticks the other; both pairs in turn, in
    // each book.
    void pairs_exclude_each_other_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("incoming") << 1;
        QTest::newRow("outgoing") << 2;
        QTest::newRow("internal") << 3;
    }

    void pairs_exclude_each_other()
    {
        QFETCH(int, kind);
        auto screen = open(kind);
        struct pair_case {
            const char* first;
            const char* second;
            QList<qint64> second_lists;
        };
        for (const auto& [a, b, listed_by_second] :
             {pair_case{"only_baygan", "not_only_baygan", {2, 4}}, pair_case{"mbatel1", "mun_batel1", {1, 4}}}) {
            auto* first = screen->panel()->box_as<QCheckBox>(QLatin1String(a));
            auto* second = screen->panel()->box_as<QCheckBox>(QLatin1String(b));
            first->setChecked(true);
            second->setChecked(true);
            QVERIFY(!first->isChecked());
            // The box ticked last is the one searched by.
            QVERIFY(screen->calculate());
            QCOMPARE(listed(*screen), listed_by_second);
            first->setChecked(true);
            QVERIFY(!second->isChecked());
            first->setChecked(false);
            QVERIFY(!first->isChecked() && !second->isChecked());
        }
    }

    // A register-row bound other than digits is refused, nothing listed,
    // the focus in the box; blank bounds read "0" after a search.
    void refusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::newRow("comma") << "mdaftar_num1" << "12,5";
        QTest::newRow("point") << "mdaftar_num2" << "1.5";
        QTest::newRow("name typed, not chosen") << "faras_list1" << "رضايي علي مهندس";
        QTest::newRow("unit not in the list") << "mvahead_gir1" << "انبار";
        QTest::newRow("subject not in the list") << "mmozoh1" << "خريدها";
    }

    void refusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        auto screen = open(1);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QVERIFY(fill(*screen, box, value));
        QVERIFY(!screen->calculate());
        QCOMPARE(shown_, QStringList{test::search_refusal(*screen->panel(), box, invalid)});
        QCOMPARE(screen->rows()->rowCount(), 0);
    }

    void blank_bounds_read_zero()
    {
        auto screen = open(2);
        QVERIFY(screen->calculate());
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->text(), QStringLiteral("0"));
        QCOMPARE(screen->panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num2"))->text(), QStringLiteral("0"));
        QCOMPARE(listed(*screen), (QList<qint64>{1, 2, 4}));
    }

    // F9 narrows the party list to the names holding the typed text, every
    // character as typed; on a blank box it shows every row again.
    void f9_narrows_literally()
    {
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                                   " VALUES ('P3', '1403/01/01', 'a_b', '', '', 1, 1)"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name) VALUES ('P3', 1, 1, '')"));
        auto screen = open(1);
        auto* combo = screen->panel()->box_as<QComboBox>(QStringLiteral("faras_list1"));
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(combo->count(), 3);
        combo->setEditText(QStringLiteral("_"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_F9);
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->itemData(0).toString(), QStringLiteral("P3"));
        combo->setEditText(QString());
        QTest::keyClick(combo->lineEdit(), Qt::Key_F9);
        QCOMPARE(combo->count(), 3);
    }

    // The lines of the current letter, in their order, under the list; the
    // internal book has none.
    void lines_follow_the_row()
    {
        for (int kind : {1, 2}) {
            auto screen = open(kind);
            QVERIFY(screen->calculate());
            QVERIFY(screen->lines_grid());
            auto* lines = qobject_cast<QStandardItemModel*>(screen->lines_grid()->source());
            QCOMPARE(lines->rowCount(), 2);   // letter 1, current after the search
            const int place = 3;              // "گيرنده" from `mahal`
            QCOMPARE(lines->data(lines->index(0, place)).toString(), QStringLiteral("مالي"));
            QCOMPARE(lines->data(lines->index(1, place)).toString(), QStringLiteral("اداري"));
            go_to(*screen, 2);     // letter 4
            QCOMPARE(lines->rowCount(), 0);
            go_to(*screen, 1);     // letter 2
            QCOMPARE(lines->rowCount(), 1);
        }
        auto internal = open(3);
        QVERIFY(!internal->lines_grid());
    }

    // A book longer than its first page lists that page at once and the
    // rest as the grid is walked, in register order without gaps or
    // repeats; its row count is the whole result's; a line filter holds
    // letter by letter past the first page.
    void a_long_book_is_read_as_walked()
    {
        const int more = 600;   // letters 5 .. 604, every third one with an open line
        {
            transaction tx(*conn_);
            for (int n = 5; n < 5 + more; ++n) {
                test::put_letter(*conn_, 1, n, {}, QStringLiteral("1403/04/01"), 1, 1);
                conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, company, radif, pasokh, mahal, aghdam,"
                                           " faras, olaviat, arja_date, return_date) VALUES (?, 1, 1, ?, 'مالي', 'بررسي',"
                                           " 'مدير', 'فوري', '1403/04/02', '1403/04/03')"),
                            {n, n % 3 == 0 ? QString() : QStringLiteral("انجام شد")});
            }
            tx.commit();
        }
        const auto walk = [](kit::book_screen& screen, qint64 count, qint64 last) {
            store::query_model* rows = screen.rows();
            QCOMPARE(rows->rowCount(), 200);
            QVERIFY(rows->canFetchMore());
            QCOMPARE(screen.grid()->held_row_count(), int(count));
            rows->fetch_all();
            QCOMPARE(rows->rowCount(), int(count));
            qint64 before = 0;
            for (int r = 0; r < rows->rowCount(); ++r) {
                const qint64 key = rows->key(r).toLongLong();
                QVERIFY2(key > before, qPrintable(QStringLiteral("row %1").arg(r)));
                before = key;
            }
            QCOMPARE(before, last);
            const int number = rows->column_of(QStringLiteral("daftar_num"));
            QCOMPARE(rows->value(rows->rowCount() - 1, number).toLongLong(), last);
        };
        auto screen = open(1);
        QVERIFY(screen->calculate());
        walk(*screen, 3 + more, 4 + more);   // letters 1, 2, 4 and the new ones
        screen->clear();
        QVERIFY(fill(*screen, QStringLiteral("mun_pasokh1"), QStringLiteral("1")));
        QVERIFY(screen->calculate());
        walk(*screen, 1 + more / 3, 603);    // letter 1 and 6, 9 .. 603
    }

    // The group boxes: one at a time, the opening one ticked; unticking the
    // ticked one leaves no group column shown.
    void column_groups()
    {
        auto screen = open(1);
        const auto hidden = [&](const QString& field) {
            return screen->grid()->isColumnHidden(screen->rows()->column_of(field));
        };
        QVERIFY(screen->group_box(1)->isChecked());
        QVERIFY(!hidden(QStringLiteral("faras_name")) && hidden(QStringLiteral("tabag")));
        screen->group_box(2)->setChecked(true);
        QVERIFY(!screen->group_box(1)->isChecked());
        QVERIFY(hidden(QStringLiteral("faras_name")) && !hidden(QStringLiteral("tabag")));
        screen->group_box(3)->setChecked(true);
        QVERIFY(!screen->group_box(2)->isChecked());
        QVERIFY(!hidden(QStringLiteral("attach")) && hidden(QStringLiteral("tabag")));
        screen->group_box(3)->setChecked(false);
        for (const char* f : {"faras_name", "tabag", "attach", "baygan_date"})
            QVERIFY(hidden(QLatin1String(f)));
        screen->clear();
        QVERIFY(screen->group_box(1)->isChecked());
    }

    // "نامه وارده" opens the register at the current letter only while the
    // secretariat's menu item of the kind is enabled; the opener's gate
    // then checks the automation's register.
    void open_needs_both_rights_data()
    {
        QTest::addColumn<bool>("secretariat_item");
        QTest::addColumn<bool>("automation_register");
        QTest::addColumn<int>("opened");
        QTest::newRow("both") << true << true << 1;
        QTest::newRow("only the secretariat's item") << true << false << 0;
        QTest::newRow("only the automation's register") << false << true << 0;
    }

    void open_needs_both_rights()
    {
        QFETCH(bool, secretariat_item);
        QFETCH(bool, automation_register);
        QFETCH(int, opened);
        QVariant asked;
        int made = 0;
        form_registry::instance().add(QStringLiteral("kavon_auto_nameh_in"), [&](const form_args& a) -> QWidget* {
            ++made;
            asked = a.value(QStringLiteral("key"));
            return nullptr;
        });
        set_form_gate([automation_register](const QString& name) {
            return name != QLatin1String("kavon_auto_nameh_in") || automation_register;
        });
        rights_result r;
        if (secretariat_item)
            r.held.insert(QStringLiteral("MENU_KAVON_NAMEH_IN"));
        current_rights().set(r);
        auto screen = open(1);
        QVERIFY(!screen->open_current());   // nothing listed
        QVERIFY(screen->calculate());
        go_to(*screen, 1);
        screen->findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(made, opened);
        if (opened)
            QCOMPARE(asked.toLongLong(), 2);
        QVERIFY(shown_.isEmpty());
        set_form_gate({});
        form_registry::instance().remove(QStringLiteral("kavon_auto_nameh_in"));
    }

    // "Open" onto a register already open: it shows the letter asked for,
    // unless it holds what the user typed (a new letter, a change to a
    // draft); then it keeps that input and only comes to the front, with
    // no question and no message.
    void open_onto_an_open_register_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("input");   // "", "new" or "draft"
        QTest::addColumn<qint64>("shown");    // the letter shown afterwards (0: the new one)
        for (int kind : {1, 2}) {
            const QByteArray k = kind == 1 ? "incoming" : "outgoing";
            QTest::newRow(k + ", nothing typed") << kind << QString() << qint64(4);
            QTest::newRow(k + ", a new letter typed") << kind << QStringLiteral("new") << qint64(0);
            QTest::newRow(k + ", a draft changed") << kind << QStringLiteral("draft") << qint64(3);
        }
    }

    void open_onto_an_open_register()
    {
        QFETCH(int, kind);
        QFETCH(QString, input);
        QFETCH(qint64, shown);
        const QString name = kind == 1 ? QStringLiteral("kavon_auto_nameh_in") : QStringLiteral("kavon_auto_nameh_out");
        // The register screens as the application registers them (an
        // earlier case may have put a stand-in under the name).
        register_secretariat_forms();
        forget_form_keys();
        // The secretariat's item of the kind opens the book's letters; the
        // automation's update right lets the user type a letter there.
        rights_result r;
        r.held.insert(kind == 1 ? QStringLiteral("MENU_KAVON_NAMEH_IN") : QStringLiteral("MENU_KAVON_NAMEH_OUT"));
        r.flags.right_kavon_auto_updateable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        current_rights().set(r);
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        const auto cleanup = qScopeGuard([&] {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (auto* form = qobject_cast<letter_form*>(sub->widget()); form && form->machine().adding())
                    form->cancel();
            area->closeAllSubWindows();
            QApplication::processEvents();
            set_form_host(nullptr);
            forget_form_keys();
        });
        const auto register_form = [&]() -> letter_form* {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == name)
                    return qobject_cast<letter_form*>(sub->widget());
            return nullptr;
        };

        // The book opens the register at letter 1, then at letter 2: one
        // window showing each in turn.
        QVERIFY(open_form(QLatin1String(form_of[kind])));
        auto* book = qobject_cast<kit::book_screen*>(area->subWindowList().first()->widget());
        QVERIFY(book);
        QVERIFY(book->calculate());
        go_to(*book, 0);
        QVERIFY(book->open_current());
        letter_form* form = register_form();
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(1));
        go_to(*book, 1);
        QVERIFY(book->open_current());
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(register_form(), form);
        QCOMPARE(form->shown().number, qint64(2));

        // The user types into the register, then opens letter 4 from the
        // book.
        const QString typed = QStringLiteral("نامه تازه");
        if (input == QLatin1String("new")) {
            form->append();
            QVERIFY(form->machine().adding());
        } else if (input == QLatin1String("draft")) {
            QVERIFY(open_form(name, {{QStringLiteral("key"), 3}}));
            QCOMPARE(form->shown().number, qint64(3));
        }
        auto* number = form->field_as<QLineEdit>(QStringLiteral("mnameh_num"));
        QVERIFY(number);
        if (!input.isEmpty()) {
            number->setFocus();
            number->selectAll();
            test::type_text(number, typed);
            QVERIFY(form->has_unsaved_input());
        }
        area->setActiveSubWindow(area->subWindowList().first());
        go_to(*book, 2);
        shown_.clear();
        QVERIFY(book->open_current());
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(register_form(), form);
        QCOMPARE(area->activeSubWindow()->widget(), form);
        QVERIFY(shown_.isEmpty());
        if (input.isEmpty()) {
            QCOMPARE(form->shown().number, shown);
            QVERIFY(!form->has_unsaved_input());
        } else {
            QCOMPARE(number->text(), typed);
            QVERIFY(form->has_unsaved_input());
            if (input == QLatin1String("new"))
                QVERIFY(form->machine().adding());
            else
                QCOMPARE(form->shown().number, shown);
        }
        // The letter asked for is the register's last key all the same: a
        // later opening from the menu shows it.
        QCOMPARE(last_form_key(name).toLongLong(), qint64(4));
    }
};

KAVON_DB_TEST_MAIN(tst_letter_books)
#include "tst_letter_books.moc"
