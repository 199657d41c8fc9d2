// The contract screen as a person uses it: a new contract typed into its
// boxes and grids is stored with serial 1; a refusal names the first
// failing check and keeps what was typed; a quoted contract says where it
// is used before its delete is refused; another is deleted after the
// question.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "access/user_rights.h"
#include "contracts/contract_form.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "documents/kinds/document_kinds.h"
#include "kit/fields/declared_fields.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/image_print.h"
#include "kit/attach/page_set_panel.h"
#include "kit/grid/line_grid.h"
#include "kit/grid/data_grid.h"
#include "services/ui/look.h"
#include "kit/opener.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/table_combo.h"
#include "database/routines/tables_status.h"
#include "services/data/persian_date_edit.h"
#include "kit/search/search_panel.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "tests/contracts/contract_screen_fixture.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/store_login.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::contracts;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

class tst_contract_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void put(contract_form& form, const QString& box, const QVariant& value) { test::put_box(form, box, value); }

    // Makes the tabs holding `widget` the current ones, as a click on them would.
    static void bring_forward(contract_form& form, QWidget* widget)
    {
        for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(widget))
                    tabs->setCurrentIndex(i);
    }

    // The pages of one series of contract 1, their bytes' first two
    // letters each ("BM" for a page the screen stored).
    QStringList stored_pages(int series)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = ? AND sanad = 1 ORDER BY radif"),
                         {28 + series}))
            out << QString::fromLatin1(r.value(0).toByteArray().left(2));
        return out;
    }

    // The pages a PDF holds; -1 when there is no such file.
    static int pdf_pages(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

    void type_contract(contract_form& form, const QString& number)
    {
        test::type_contract_head(form, number);
        put(form, QStringLiteral("mmoney"), qlonglong(2500000));
        put(form, QStringLiteral("mno"), u("خريد"));
        put(form, QStringLiteral("msituation"), u("در حال اجرا"));
        form.goods()->set_lines({{QStringLiteral("101"), u("پيچ"), QStringLiteral("2.5"), QStringLiteral("1000"),
                                  QStringLiteral("2500"), u("شرح")}});
        form.schedule()->set_lines({{QStringLiteral("1403/03/01"), QStringLiteral("1000"), u("قسط اول")}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables = test::contract_screen_tables(
            {QStringLiteral("file_person"),    QStringLiteral("center"),       QStringLiteral("projeh"),
             QStringLiteral("list_group"),     QStringLiteral("list_desc"),    QStringLiteral("tables_status"),
             QStringLiteral("pictures"),       QStringLiteral("data_public"),  QStringLiteral("kavon_auto_arja"),
             QStringLiteral("Kavon_inbox"),    QStringLiteral("carbar_control"), QStringLiteral("File_setup"),
             QStringLiteral("stock_setup"),    QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
             QStringLiteral("kharid_setup"),   QStringLiteral("sale_setup")});
        tables << QStringLiteral("sale_book") << QStringLiteral("nagad_ruved") << QStringLiteral("nagad_ruved_radif")
               << QStringLiteral("nagad_bank");
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("101")},
                       {QStringLiteral("name"), u("پيچ")}});
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("11")},
                       {QStringLiteral("family"), u("احمدي")}});
        state_ = test::contract_screen_session(conn_);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    void new_contract_is_stored()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-100"));
        QVERIFY(form.save());
        QCOMPARE(conn_->rows(QStringLiteral("SELECT serial, number, person, money FROM gharar_sanad")).size(), size_t(1));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT serial FROM gharar_sanad WHERE number = ?"), {u("ق-100")}).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT amount FROM gharar_sanad_part WHERE serial = 1")).toLongLong(),
                 qlonglong(2500));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM gharar_sanad_money WHERE serial = 1")).toString(),
                 u("قسط اول"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
    }

    // On the goods grid the amount follows quantity and price, and the
    // price follows the amount; quantity 0 leaves the price alone.
    void goods_line_follows()
    {
        contract_form form(state_);
        form.show();
        form.append();
        kit::line_grid* goods = form.goods();
        goods->set_cell(0, 2, QStringLiteral("2.5"));
        goods->set_cell(0, 3, QStringLiteral("1000"));
        QCOMPARE(goods->cell(0, 4), QStringLiteral("2500"));
        goods->set_cell(0, 4, QStringLiteral("3000"));
        QCOMPARE(goods->cell(0, 3), QStringLiteral("1200"));
        goods->set_cell(0, 2, QStringLiteral("0"));
        QCOMPARE(goods->cell(0, 4), QStringLiteral("0"));
        goods->set_cell(0, 4, QStringLiteral("700"));
        QCOMPARE(goods->cell(0, 3), QStringLiteral("1200"));
    }

    // The schedule's date is typed into the masked date box as every date
    // box: digits alone fill the slashes and the save stores the date.
    void schedule_date_is_masked()
    {
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        type_contract(form, QStringLiteral("ق-1"));
        form.schedule()->clear_lines();
        kit::line_grid* schedule = form.schedule();
        bring_forward(form, schedule);
        schedule->setFocus();
        schedule->setCurrentCell(0, 0);
        schedule->editItem(schedule->item(0, 0));
        persian_date_edit* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<persian_date_edit*>(QApplication::focusWidget())));
        box->setCursorPosition(0);
        QTest::keyClicks(box, QStringLiteral("14050301"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!schedule->indexWidget(schedule->model()->index(0, 0)));
        QCOMPARE(schedule->cell(0, 0), QStringLiteral("1405/03/01"));
        schedule->set_cell(0, 1, QStringLiteral("1000"));
        QVERIFY(form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date FROM gharar_sanad_money WHERE serial = 1")).toString(),
                 QStringLiteral("1405/03/01"));
    }

    // The goods, schedule and deduction grids show their amounts grouped
    // (a quantity with its decimals, 0 empty); an amount typed grouped is
    // kept and stored as the plain number.
    void grids_show_grouped_amounts()
    {
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        type_contract(form, QStringLiteral("ق-1"));
        kit::line_grid* goods = form.goods();
        goods->set_lines({{QStringLiteral("101"), u("پيچ"), QStringLiteral("1250.5"), QStringLiteral("20000"),
                           QStringLiteral("25010000"), u("شرح")}});
        QCOMPARE(goods->shown(0, 2), QStringLiteral("1,250.5"));
        QCOMPARE(goods->shown(0, 3), QStringLiteral("20,000"));
        QCOMPARE(goods->shown(0, 4), QStringLiteral("25,010,000"));
        kit::line_grid* schedule = form.schedule();
        schedule->set_lines({{QStringLiteral("1403/03/01"), QStringLiteral("25000000"), u("قسط اول")}});
        QCOMPARE(schedule->shown(0, 1), QStringLiteral("25,000,000"));
        kit::line_grid* deductions = form.deductions();
        deductions->set_lines({{QStringLiteral("50000"), u("بيمه"), QString()}, {QStringLiteral("0"), u("ماليات"), QString()}});
        QCOMPARE(deductions->shown(0, 0), QStringLiteral("50,000"));
        QCOMPARE(deductions->shown(1, 0), QString());
        // Typed grouped into the schedule's amount: kept plain, stored plain.
        bring_forward(form, schedule);
        schedule->setFocus();
        schedule->setCurrentCell(0, 1);
        schedule->editItem(schedule->item(0, 1));
        QLineEdit* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        QCOMPARE(box->text(), QStringLiteral("25000000"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("30,000,000"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!schedule->indexWidget(schedule->model()->index(0, 1)));
        QCOMPARE(schedule->cell(0, 1), QStringLiteral("30000000"));
        QCOMPARE(schedule->shown(0, 1), QStringLiteral("30,000,000"));
        QVERIFY(form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT money FROM gharar_sanad_money WHERE serial = 1")).toLongLong(),
                 qlonglong(30000000));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT money FROM gharar_sanad_kasr WHERE serial = 1")).toLongLong(),
                 qlonglong(50000));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT fee FROM gharar_sanad_part WHERE serial = 1")).toLongLong(),
                 qlonglong(20000));
    }

    // Zoomed as the window opens it, the screen keeps the schedule's date
    // box masked (the zoom centres date columns of plain grids only).
    void zoomed_schedule_keeps_its_date_box()
    {
        contract_form form(state_);
        resize_form_by_zoom(&form, 12);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.append();
        kit::line_grid* schedule = form.schedule();
        bring_forward(form, schedule);
        schedule->setFocus();
        schedule->setCurrentCell(0, 0);
        schedule->editItem(schedule->item(0, 0));
        persian_date_edit* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<persian_date_edit*>(QApplication::focusWidget())));
        box->setCursorPosition(0);
        QTest::keyClicks(box, QStringLiteral("14050301"));
        QCOMPARE(box->date_text(), QStringLiteral("1405/03/01"));
    }

    // A final contract takes a new scanned page but keeps the pages it
    // has: replacing or deleting one is refused with the final text.
    void final_contract_takes_new_pages_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("pages");   // the pages stored after
        QTest::newRow("new page") << "new" << true << QStringList{"page one", "BM"};
        QTest::newRow("replace") << "replace" << false << QStringList{"page one"};
        QTest::newRow("delete") << "delete" << false << QStringList{"page one"};
    }
    void final_contract_takes_new_pages()
    {
        QFETCH(QString, change);
        QFETCH(bool, done);
        QFETCH(QStringList, pages);
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, 28, 1, 1, ?)"),
                    {QByteArray("page one")});
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1'"));
        kit::page_set_panel* panel = form.pages(0);
        bring_forward(form, panel);
        panel->reload();
        QCOMPARE(panel->page_count(), 1);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        panel->panel()->viewer()->set_image(image);
        dialogues_.shown.clear();
        // The first question asks for a new page, the second for replacing.
        if (change == QLatin1String("replace"))
            dialogues_.answers = {0, 1};
        const bool did = change == QLatin1String("delete") ? panel->delete_page() : panel->save_page();
        QCOMPARE(did, done);
        if (!done)
            QCOMPARE(dialogues_.shown.last(), contract_texts::refusal(contract_texts::final_document));
        QStringList stored;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 28 ORDER BY radif"))) {
            const QByteArray bytes = r.value(0).toByteArray();
            stored << QString::fromLatin1(bytes == "page one" ? bytes : bytes.left(2));
        }
        QCOMPARE(stored, pages);
    }

    // The header's detail tabs in a row of their own below the header's
    // boxes, the referral lines after the register's tab; below them the
    // tabs of the lines: the guarantees after the deductions, the
    // statements after the supplement box, the files last; the first of
    // each is in front when the screen opens.
    void inner_tabs_in_order()
    {
        contract_form form(state_);
        form.resize(1366, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTabWidget* details = form.header_tabs();
        auto* lines = form.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
        QVERIFY(details && lines);
        const auto captions = [](QTabWidget* tabs) {
            QStringList out;
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i);
            return out;
        };
        QCOMPARE(captions(details), (QStringList{u("ملاحظات"), u("مرکز / پروژه"), u("انديکاتور / ارز خارجي"),
                                                 u("اطلاعات ثبت"), u("اطلاعات اتوماسيون")}));
        QCOMPARE(captions(lines), (QStringList{u("کالا و خدمات"), u("تعهدات مالي"), u("کسور قانوني"), u("ضمانتنامه ها"),
                                               u("متمم ها"), u("صورت وضعيت ها"), u("ضمائم")}));
        QCOMPARE(details->currentIndex(), 0);
        QCOMPARE(lines->currentIndex(), 0);
        // One under the other: the header's boxes, its tabs, the lines' tabs.
        const auto top = [&form](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).y(); };
        const auto bottom = [&](QWidget* w) { return top(w) + w->height(); };
        for (const char* box : {"mserial", "mdate_end", "person_list", "mmoney", "mpayman"})
            QVERIFY2(bottom(form.field(QString::fromLatin1(box))) <= top(details), box);
        QVERIFY(bottom(details) <= top(lines));
        // The header's boxes in three columns: the serial beside the kind.
        QCOMPARE(top(form.field(QStringLiteral("mserial"))), top(form.field(QStringLiteral("mno"))));
    }

    // The party's drop-down lists each party's name beside its code; F9
    // narrows it to the names holding the typed text, F9 on a blank box
    // lists every party again, and the list closing takes the narrowing
    // away; a party picked by name stores its code and shows its name.
    void party_picked_by_name()
    {
        const std::pair<const char*, const char*> parties[] = {{"12", "رضايي"}, {"13", "رضوي"}, {"14", "كريمي"}};
        for (const auto& [code, family] : parties)
            test::put_row(*conn_, QStringLiteral("file_person"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QString::fromLatin1(code)},
                           {QStringLiteral("family"), u(family)}});
        contract_form form(state_);
        form.show();
        form.append();
        auto* party = form.field_as<kit::pick_box>(QStringLiteral("person_list"));
        QVERIFY(party);
        const auto listed = [party] {
            QStringList out;
            for (int r = 0; r < party->model()->rowCount(); ++r)
                out << party->model()->index(r, 0).data().toString() + u':' + party->model()->index(r, 1).data().toString();
            out.sort();
            return out;
        };
        party->showPopup();
        party->hidePopup();
        QCOMPARE(listed(), (QStringList{"11:" + u("احمدي"), "12:" + u("رضايي"), "13:" + u("رضوي"), "14:" + u("كريمي")}));
        party->setFocus();
        party->lineEdit()->setText(u("رض"));
        QTest::keyClick(party, Qt::Key_F9);
        QVERIFY(party->narrowed());
        QCOMPARE(listed(), (QStringList{"12:" + u("رضايي"), "13:" + u("رضوي")}));
        // The narrowed list drops down as it stands; a pick takes its code.
        party->showPopup();
        QCOMPARE(listed(), (QStringList{"12:" + u("رضايي"), "13:" + u("رضوي")}));
        const QModelIndex picked = party->model()->index(0, 0);
        party->setCurrentIndex(picked.row());
        emit party->activated(picked.row());
        party->hidePopup();
        QVERIFY(!party->narrowed());
        QCOMPARE(party->code(), picked.data().toString());
        QCOMPARE(party->currentText(), party->model()->index(0, 1).data().toString());
        QCOMPARE(party->name_label()->text(), picked.data().toString());
        party->lineEdit()->clear();
        QTest::keyClick(party, Qt::Key_F9);
        QVERIFY(!party->narrowed());
        QCOMPARE(listed().size(), 4);
    }

    // Each series' scan button scans through the scanner service into its
    // own viewer; the page saved as new is page 1 of that series alone.
    // Without a scanner the notice says so and nothing is shown.
    void scan_into_each_series_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("scanner_there");
        QTest::newRow("contract pages") << 0 << true;
        QTest::newRow("annexes") << 1 << true;
        QTest::newRow("minutes") << 2 << true;
        QTest::newRow("annexes, no scanner") << 1 << false;
    }
    void scan_into_each_series()
    {
        QFETCH(int, series);
        QFETCH(bool, scanner_there);
        auto device = std::make_shared<fake_scanner>(scanner_there);
        set_scanner(device);
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        kit::page_set_panel* panel = form.pages(series);
        bring_forward(form, panel);
        panel->reload();
        const QString suffix = series == 0 ? QString() : QString::number(series);
        QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("picture_situation") + suffix), panel->position_box());
        QPushButton* scan = panel->findChild<QPushButton*>(QStringLiteral("mscanner") + suffix);
        QVERIFY(scan);
        dialogues_.shown.clear();
        scan->click();
        set_scanner({});
        QCOMPARE(device->scans(), scanner_there ? 1 : 0);
        QCOMPARE(panel->panel()->viewer()->has_image(), scanner_there);
        if (!scanner_there) {
            QCOMPARE(dialogues_.shown, QStringList{kit::image_panel::no_scanner});
            return;
        }
        QCOMPARE(dialogues_.shown, QStringList{});
        // Nothing is stored until the page is saved, as a new page.
        QCOMPARE(stored_pages(series), QStringList{});
        dialogues_.answers = {1};
        QVERIFY(panel->save_page());
        for (int other = 0; other < 3; ++other)
            QCOMPARE(stored_pages(other), other == series ? QStringList{"BM"} : QStringList{});
        QCOMPARE(panel->position_box()->text(), u("1 از 1"));
    }

    // A series' print button prints its own viewer's page after the
    // question, a page scanned but not saved too; an empty page or none
    // prints nothing and asks nothing. Printing stores nothing and leaves
    // the position as it was.
    void print_shown_page_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("page");   // "stored", "scanned", "empty", "none"
        QTest::addColumn<short>("answer");
        QTest::addColumn<int>("printed");    // pages in the file; -1: none written
        QTest::newRow("a stored page") << 0 << "stored" << short(1) << 1;
        QTest::newRow("a scanned page not saved") << 2 << "scanned" << short(1) << 1;
        QTest::newRow("answered no") << 1 << "stored" << short(0) << -1;
        QTest::newRow("an empty page") << 1 << "empty" << short(1) << -1;
        QTest::newRow("no page") << 2 << "none" << short(1) << -1;
    }
    void print_shown_page()
    {
        QFETCH(int, series);
        QFETCH(QString, page);
        QFETCH(short, answer);
        QFETCH(int, printed);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        kit::set_printer_chooser([&pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        auto device = std::make_shared<fake_scanner>();
        set_scanner(device);
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        if (page == QLatin1String("stored") || page == QLatin1String("empty")) {
            QImage image(60, 80, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            conn_->exec(
                QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, ?, 1, 1, ?)"),
                {28 + series, page == QLatin1String("stored") ? page_bytes(image) : QByteArray()});
        }
        kit::page_set_panel* panel = form.pages(series);
        bring_forward(form, panel);
        panel->reload();
        const QString suffix = series == 0 ? QString() : QString::number(series);
        if (page == QLatin1String("scanned"))
            panel->findChild<QPushButton*>(QStringLiteral("mscanner") + suffix)->click();
        const QStringList before = stored_pages(series);
        const QString position = panel->position_box()->text();
        const int current = panel->current_page();
        dialogues_.shown.clear();
        dialogues_.answer = answer;
        panel->findChild<QPushButton*>(QStringLiteral("mprint") + suffix)->click();
        set_scanner({});
        kit::set_printer_chooser({});
        const bool shown = page == QLatin1String("stored") || page == QLatin1String("scanned");
        QCOMPARE(dialogues_.shown, shown ? QStringList{kit::image_print_question} : QStringList{});
        QCOMPARE(pdf_pages(pdf), printed);
        QCOMPARE(stored_pages(series), before);
        QCOMPARE(panel->position_box()->text(), position);
        QCOMPARE(panel->current_page(), current);
    }

    // The party button opens the card of the chosen party's kind at the
    // party, through the opener: a card the user may not open stays shut.
    // The deductions' button opens the editor of their kinds.
    void buttons_open_their_screens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("may_open");
        QTest::addColumn<QString>("opened");
        QTest::newRow("natural") << "1" << true << "FILE_real 11";
        QTest::newRow("legal") << "2" << true << "FILE_unreal 11";
        QTest::newRow("no card's right") << "1" << false << "";
    }
    void buttons_open_their_screens()
    {
        QFETCH(QString, kind);
        QFETCH(bool, may_open);
        QFETCH(QString, opened);
        conn_->exec(QStringLiteral("UPDATE file_person SET no_person = ?"), {kind.toInt()});
        QString seen;
        for (const char* name : {"FILE_real", "FILE_unreal", "list_gharar_kasr"})
            form_registry::instance().add(QLatin1String(name), [name, &seen](const form_args& a) -> QWidget* {
                seen = (QLatin1String(name) + QLatin1Char(' ') + a.value(QStringLiteral("key")).toString()).trimmed();
                return nullptr;
            });
        set_form_gate([may_open](const QString& name) { return may_open || !name.startsWith(QLatin1String("FILE_")); });
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        form.findChild<QPushButton*>(QStringLiteral("SSCommand3"))->click();
        QCOMPARE(seen, opened);
        seen.clear();
        form.findChild<QPushButton*>(QStringLiteral("copyto"))->click();
        QCOMPARE(seen, QStringLiteral("list_gharar_kasr"));
        set_form_gate({});
        for (const char* name : {"FILE_real", "FILE_unreal", "list_gharar_kasr"})
            form_registry::instance().remove(QLatin1String(name));
    }

    // The subject's button opens the subjects' editor; a subject added
    // there is offered by the box once it is back, and the save stores it.
    void subject_button_opens_the_subjects()
    {
        QString opened;
        form_registry::instance().add(QStringLiteral("list_mozoh_gharar"), [this, &opened](const form_args&) -> QWidget* {
            opened = QStringLiteral("list_mozoh_gharar");
            test::put_row(*conn_, QStringLiteral("list_desc"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("code"), 6},
                           {QStringLiteral("explain"), u("تامين تجهيزات")}, {QStringLiteral("radif"), 1}});
            routines::update_base_list_status(*conn_, QStringLiteral("list_desc"), 6, 1);
            return nullptr;
        });
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        auto* box = form.field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        QVERIFY(box);
        QCOMPARE(box->choice_of(u("تامين تجهيزات")), -1);
        form.findChild<QPushButton*>(QStringLiteral("SSCommand4"))->click();
        form_registry::instance().remove(QStringLiteral("list_mozoh_gharar"));
        QCOMPARE(opened, QStringLiteral("list_mozoh_gharar"));
        QVERIFY(box->choice_of(u("تامين تجهيزات")) >= 0);
        put(form, QStringLiteral("mmozoh"), u("تامين تجهيزات"));
        QVERIFY(form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM gharar_sanad")).toString().trimmed(), u("تامين تجهيزات"));
    }

    // Typing into the goods' code or name places its list on the first
    // item beginning with the text (the first item when none does), the
    // text kept as typed; leaving takes only an item typed whole.
    void goods_lists_position_on_the_typed_start_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("placed");   // the shown text of the row the list is on
        QTest::newRow("code 10") << 0 << "10" << "101";
        QTest::newRow("code 20") << 0 << "20" << "201";
        QTest::newRow("code of none") << 0 << "9" << "101";
        QTest::newRow("name") << 1 << u("وا") << u("واشر");
        QTest::newRow("name inside is no start") << 1 << u("شر") << u("پيچ");
    }
    void goods_lists_position_on_the_typed_start()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, placed);
        for (const auto& [code, name] : {std::pair{"102", "مهره"}, std::pair{"201", "واشر"}})
            test::put_row(*conn_, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(code)},
                           {QStringLiteral("name"), u(name)}});
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.append();
        kit::line_grid* goods = form.goods();
        bring_forward(form, goods);
        goods->setCurrentCell(0, column);
        goods->editItem(goods->item(0, column));
        kit::table_combo* box = nullptr;
        QTRY_VERIFY((box = goods->findChild<kit::table_combo*>()));
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box->lineEdit(), &press);
        }
        QCOMPARE(box->currentText(), typed);
        QVERIFY(box->positioned_row() >= 0);
        QCOMPARE(box->row(box->positioned_row()).value(column), placed);
        QCOMPARE(box->list()->currentIndex().row(), box->positioned_row());
        // Left with a start only: refused, the cell stays empty.
        dialogues_.shown.clear();
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QCOMPARE(dialogues_.shown, QStringList{naming_box(state_.invalid_value_message, goods->columns()[size_t(column)].caption)});
        QCOMPARE(goods->cell(0, column), QString());
    }

    // The guarantees tab shows the totals with separators, 0 when none.
    void guarantee_totals_shown()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        QCOMPARE(form.received_total(), QStringLiteral("0"));
        test::put_row(*conn_, QStringLiteral("nagad_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 3}, {QStringLiteral("no_sanad"), 7},
                       {QStringLiteral("money_res"), 1250000}, {QStringLiteral("final"), QStringLiteral("1")},
                       {QStringLiteral("gharar"), u("ق-1")}});
        form.go(record::step::first);
        QVERIFY(form.show_key(1));
        QCOMPARE(form.received_total(), QStringLiteral("1,250,000"));
        QCOMPARE(form.paid_total(), QStringLiteral("0"));
        QCOMPARE(form.guarantee_rows()->rowCount(), 1);
    }

    // The first failing check is said with its tail and nothing is stored.
    void refusal_keeps_the_input()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        put(form, QStringLiteral("msituation"), QString());
        QVERIFY(!form.save());
        QCOMPARE(dialogues_.shown, QStringList{contract_texts::refusal(contract_texts::no_situation)});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM gharar_sanad")).toInt(), 0);
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text(), QStringLiteral("ق-1"));
    }

    // Each filter alone lists the contracts it matches: numbers compare as
    // text, an empty lower amount is no bound, the user's % and _ stay
    // wildcards while a quote is only a quote, the official pair picks 1
    // or 2.
    void search_filters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("to_box");
        QTest::addColumn<QString>("to_value");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("number 10 to 20") << "mnumber1" << "10" << "mnumber2" << "20" << QStringList{"1", "3"};
        QTest::newRow("amount up to 5,000,000") << "mmoney1" << "" << "mmoney2" << "5000000" << QStringList{"1", "2"};
        QTest::newRow("amounts typed grouped") << "mmoney1" << "5,000,000" << "mmoney2" << "7,000,000"
                                               << QStringList{"2", "3"};
        QTest::newRow("remarks with %") << "mattach1" << "a%c" << "" << "" << QStringList{"1", "4"};
        QTest::newRow("remarks with _") << "mattach1" << "x_y" << "" << "" << QStringList{"2"};
        QTest::newRow("remarks with a quote") << "mattach1" << "o'b" << "" << "" << QStringList{"3"};
        QTest::newRow("official") << "mrasmi11" << "1" << "" << "" << QStringList{"1", "4"};
        QTest::newRow("unofficial") << "mrasmi21" << "1" << "" << "" << QStringList{"2"};
        QTest::newRow("nothing typed") << "" << "" << "" << "" << QStringList{"1", "2", "3", "4"};
    }
    void search_filters()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, to_box);
        QFETCH(QString, to_value);
        QFETCH(QStringList, found);
        const struct {
            const char* number;
            qint64 money;
            const char* attach;
            int rasmi;
        } stored[] = {{"100", 1000, "abc", 1}, {"9", 5000000, "x_y", 2}, {"15", 7000000, "o'b", 0}, {"7", 9000000, "a%c", 1}};
        store::register_store contracts(*contract_register(), test::store_login(*conn_));
        for (const auto& c : stored) {
            store::declared_record r;
            r.row = {{QStringLiteral("number"), QString::fromLatin1(c.number)}, {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("date_begin"), QStringLiteral("1403/01/01")}, {QStringLiteral("date_end"), QStringLiteral("1403/01/01")},
                     {QStringLiteral("person"), QStringLiteral("11")}, {QStringLiteral("money"), c.money},
                     {QStringLiteral("no"), u("خريد")}, {QStringLiteral("situation"), u("در حال اجرا")},
                     {QStringLiteral("attach"), QString::fromLatin1(c.attach)}, {QStringLiteral("rasmi"), c.rasmi}};
            QVERIFY(contracts.save(r, nullptr).ok());
        }
        contract_form form(state_);
        form.show();
        kit::search_panel* panel = form.search_panel();
        QVERIFY(panel);
        if (box.startsWith(QLatin1String("mrasmi"))) {
            panel->findChild<QCheckBox*>(box)->setChecked(true);
        } else if (!box.isEmpty()) {
            panel->findChild<QLineEdit*>(box)->setText(value);
            if (!to_box.isEmpty())
                panel->findChild<QLineEdit*>(to_box)->setText(to_value);
        }
        form.search();
        QStringList listed;
        const QAbstractItemModel* list = form.list_grid()->model();
        for (int r = 0; r < list->rowCount(); ++r)
            listed << list->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, found);
        // An amount box left empty reads "0" after the search, one typed
        // grouped its plain number.
        if (box == QLatin1String("mmoney1"))
            QCOMPARE(panel->findChild<QLineEdit*>(box)->text(), value.isEmpty() ? QStringLiteral("0") : QStringLiteral("5000000"));
    }

    // "پاك كن" empties the search but keeps the letter row and kind, the
    // main contract's number and the official pair; the steps walk every
    // contract again.
    void clear_keeps_some_boxes()
    {
        contract_form form(state_);
        form.show();
        kit::search_panel* panel = form.search_panel();
        const QStringList emptied{QStringLiteral("mnumber1"), QStringLiteral("mpayman1"), QStringLiteral("mattach1"),
                                  QStringLiteral("mtakhir1")};
        for (const QString& box : emptied)
            panel->findChild<QLineEdit*>(box)->setText(QStringLiteral("x"));
        panel->findChild<QLineEdit*>(QStringLiteral("MKAVON1"))->setText(QStringLiteral("12"));
        panel->findChild<QLineEdit*>(QStringLiteral("mnumber_main1"))->setText(QStringLiteral("اصلي"));
        panel->findChild<QCheckBox*>(QStringLiteral("mrasmi21"))->setChecked(true);
        form.clear_search();
        for (const QString& box : emptied)
            QCOMPARE(panel->findChild<QLineEdit*>(box)->text(), QString());
        QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("MKAVON1"))->text(), QStringLiteral("12"));
        QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("mnumber_main1"))->text(), QStringLiteral("اصلي"));
        QVERIFY(panel->findChild<QCheckBox*>(QStringLiteral("mrasmi21"))->isChecked());
    }

    // The quick finds show the contract of a typed serial or number, or
    // say there is none; a text that is no serial finds none.
    void quick_finds_data()
    {
        QTest::addColumn<bool>("by_serial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // the number shown after
        QTest::addColumn<QString>("notice");
        QTest::newRow("serial 1") << true << "1" << "ق-1" << QString();
        QTest::newRow("serial beyond") << true << "99" << "ق-2" << contract_texts::no_such_serial;
        QTest::newRow("serial abc") << true << "abc" << "ق-2" << contract_texts::no_such_serial;
        QTest::newRow("serial shown") << true << "2" << "ق-2" << QString();
        QTest::newRow("number") << false << "ق-1" << "ق-1" << QString();
        QTest::newRow("unknown number") << false << "ق-7" << "ق-2" << contract_texts::no_such_number;
    }
    void quick_finds()
    {
        QFETCH(bool, by_serial);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        type_contract(form, QStringLiteral("ق-2"));
        QVERIFY(form.save());
        dialogues_.shown.clear();
        by_serial ? form.find_serial(typed) : form.find_number(typed);
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text(), shown);
        QCOMPARE(dialogues_.shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
    }

    // A quoted contract: the use, then the refusal; nothing goes. The
    // other is deleted once the question is answered.
    // A contract moved down by another station's delete while it was
    // shown: its save is refused in the changed-meanwhile words and the
    // contract is shown at its new serial, nothing written.
    void save_of_a_contract_another_moved_data()
    {
        QTest::addColumn<int>("shown");
        QTest::newRow("the last") << 3;
        QTest::newRow("one in the middle") << 2;
    }
    void save_of_a_contract_another_moved()
    {
        QFETCH(int, shown);
        contract_form form(state_);
        form.show();
        for (const char* n : {"ق-1", "ق-2", "ق-3"}) {
            type_contract(form, u(n));
            QVERIFY(form.save());
        }
        QVERIFY(form.show_key(shown));
        store::register_store other(*contract_register(), test::store_login(*conn_));
        QVERIFY(other.remove(*other.load(1)).ok());
        // Typed, as a person changes it.
        auto* penalty = form.field_as<QLineEdit>(QStringLiteral("mtakhir"));
        bring_forward(form, penalty);
        penalty->setFocus();
        QTest::keyClicks(penalty, QStringLiteral("10"));
        dialogues_.shown.clear();
        QVERIFY(!form.save());
        QCOMPARE(dialogues_.shown, QStringList{store::texts::changed_meanwhile});
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QString::number(shown - 1));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text().trimmed(), u("ق-%1").arg(shown));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM gharar_sanad WHERE takhir <> ''")).toInt(), 0);
    }

    // A page stored on a contract that another station's delete moved
    // while it was shown: refused in the changed-meanwhile words, no page
    // stored on the contract now at that serial, and the screen shows
    // that contract.
    void page_of_a_contract_another_moved()
    {
        contract_form form(state_);
        form.show();
        for (const char* n : {"ق-1", "ق-2", "ق-3"}) {
            type_contract(form, u(n));
            QVERIFY(form.save());
        }
        QVERIFY(form.show_key(2));
        kit::page_set_panel* panel = form.pages(0);
        bring_forward(form, panel);
        panel->reload();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        panel->panel()->viewer()->set_image(image);
        store::register_store other(*contract_register(), test::store_login(*conn_));
        QVERIFY(other.remove(*other.load(1)).ok());
        dialogues_.shown.clear();
        dialogues_.answers = {1};
        QVERIFY(!panel->save_page());
        QCOMPARE(dialogues_.shown.last(), store::texts::changed_meanwhile);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM pictures")).toInt(), 0);
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("2"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text().trimmed(), u("ق-3"));
    }

    // The party box shows the chosen party's name, its code beside it, and
    // the contract stores the code: a party put by its code, another typed
    // by its name, a name no party has refused at the save with nothing
    // stored; a stored contract shows its party's name, and a code the
    // register no longer holds as it is.
    void party_box_shows_the_name_data()
    {
        QTest::addColumn<QString>("typed");   // over the party put (empty: untouched)
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");   // the stored party; empty: refused
        QTest::newRow("put by its code") << QString() << u("احمدي") << "11";
        QTest::newRow("another typed by name") << u("رضايي") << u("رضايي") << "12";
        QTest::newRow("a name no party has") << u("ناشناس") << u("ناشناس") << "";
    }
    void party_box_shows_the_name()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("12")},
                       {QStringLiteral("family"), u("رضايي")}, {QStringLiteral("no_person"), 2}});
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        type_contract(form, QStringLiteral("ق-1"));
        auto* party = form.field_as<kit::pick_box>(QStringLiteral("person_list"));
        QVERIFY(party);
        QCOMPARE(party->currentText(), u("احمدي"));
        QCOMPARE(party->name_label()->text(), QStringLiteral("11"));
        if (!typed.isEmpty()) {
            party->setFocus();
            party->lineEdit()->selectAll();
            test::type_text(party->lineEdit(), typed);
        }
        QCOMPARE(party->currentText(), shown);
        dialogues_.clear();
        const bool done = form.save();
        QVERIFY2(done == !saved.isEmpty(), qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT person FROM gharar_sanad")).size(), saved.isEmpty() ? size_t(0) : size_t(1));
        if (saved.isEmpty()) {
            QCOMPARE(dialogues_.shown.value(0), naming_box(state_.invalid_value_message, u("طرف قرارداد")));
            return;
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT person FROM gharar_sanad")).toString().trimmed(), saved);
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET person = '77'"));
        contract_form again(state_);
        again.show();
        auto* stored = again.field_as<kit::pick_box>(QStringLiteral("person_list"));
        QCOMPARE(stored->currentText(), QStringLiteral("77"));
        QCOMPARE(stored->code(), QStringLiteral("77"));
    }

    // Stores a contract through the register: number, party, amount.
    void store_contract(const QString& number, const QString& person, qint64 money)
    {
        store::register_store contracts(*contract_register(), test::store_login(*conn_));
        store::declared_record r;
        r.row = {{QStringLiteral("number"), number},           {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                 {QStringLiteral("date_begin"), QStringLiteral("1403/01/02")}, {QStringLiteral("date_end"), QStringLiteral("1403/12/01")},
                 {QStringLiteral("person"), person},           {QStringLiteral("money"), money},
                 {QStringLiteral("no"), u("خريد")},            {QStringLiteral("situation"), u("در حال اجرا")},
                 {QStringLiteral("mozoh"), u("ساختمان")}};
        QVERIFY(contracts.save(r, nullptr).ok());
    }

    // "محاسبه" fills the list and the search tab stays in front with the
    // shown contract, a match or none, and nothing is said; the list tab
    // then lists what was found, and the entry tab shows the row chosen.
    void search_stays_on_its_tab_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a match") << "ق-1" << QStringList{"1"};
        QTest::newRow("no match") << "ق-9" << QStringList{};
    }
    void search_stays_on_its_tab()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, listed);
        store_contract(QStringLiteral("ق-1"), QStringLiteral("11"), 100);
        store_contract(QStringLiteral("ق-2"), QStringLiteral("11"), 200);
        contract_form form(state_);
        form.show();
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text(), QStringLiteral("ق-2"));
        form.tabs()->setCurrentIndex(form.search_tab());
        kit::search_panel* panel = form.search_panel();
        panel->findChild<QLineEdit*>(QStringLiteral("mnumber1"))->setText(number);
        panel->findChild<QLineEdit*>(QStringLiteral("mnumber2"))->setText(number);
        dialogues_.clear();
        QVERIFY(form.search());
        QCOMPARE(form.tabs()->currentIndex(), form.search_tab());
        QCOMPARE(dialogues_.shown, QStringList{});
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text(), QStringLiteral("ق-2"));
        form.tabs()->setCurrentIndex(form.list_tab());
        QStringList found;
        const QAbstractItemModel* list = form.list_grid()->model();
        for (int r = 0; r < list->rowCount(); ++r)
            found << list->index(r, 0).data().toString().trimmed();
        QCOMPARE(found, listed);
        if (listed.isEmpty())
            return;
        form.list_grid()->selectionModel()->setCurrentIndex(list->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                                  | QItemSelectionModel::Rows);
        form.tabs()->setCurrentIndex(form.entry_tab());
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text(), number);
    }

    // The list of the search result names the party of each contract by
    // its family, name and title, and shows the amount thousands
    // separated, nothing for 0.
    void list_shows_party_and_amount_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<qint64>("money");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("amount");
        QTest::newRow("family only") << "11" << qint64(2500000) << u("احمدي") << "2,500,000";
        QTest::newRow("whole name") << "12" << qint64(999) << u("رضايي علي مهندس") << "999";
        QTest::newRow("no such person") << "77" << qint64(1234567890123) << QString() << "1,234,567,890,123";
        QTest::newRow("amount 0") << "11" << qint64(0) << u("احمدي") << "";
    }
    void list_shows_party_and_amount()
    {
        QFETCH(QString, person);
        QFETCH(qint64, money);
        QFETCH(QString, party);
        QFETCH(QString, amount);
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("12")},
                       {QStringLiteral("family"), u("رضايي ")}, {QStringLiteral("name"), u("علي")},
                       {QStringLiteral("laghab"), u("مهندس")}});
        // The other company's person of the same code is not the party.
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("company"), 2}, {QStringLiteral("serial"), QStringLiteral("77")},
                       {QStringLiteral("family"), u("ديگري")}});
        // A party no person holds any more is put in place of the one saved
        // with (a save names only a person who stands).
        store_contract(QStringLiteral("ق-1"), QStringLiteral("11"), 5);
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET person = ?"), {person});
        // An amount of 0 is stored by the register only over a typed one.
        if (money == 0)
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET money = 0"));
        else
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET money = ?"), {qlonglong(money)});
        contract_form form(state_);
        form.show();
        QVERIFY(form.search());
        auto* list = qobject_cast<kit::data_grid*>(form.list_grid());
        QVERIFY(list);
        QCOMPARE(list->row_count(), 1);
        const int party_column = list->column_of_field(QStringLiteral("person"));
        const int amount_column = list->column_of_field(QStringLiteral("money"));
        QCOMPARE(list->column_caption(party_column), u("طرف قرارداد"));
        QCOMPARE(list->model()->index(0, party_column).data().toString(), party);
        QCOMPARE(list->model()->index(0, amount_column).data().toString(), QString::fromLatin1(amount.toLatin1()));
    }

    // "تاريخ شروع و خاتمه" shows the start and end dates and the subject of
    // the listed contracts, and they stay as asked through a new search;
    // clearing the search clears the box and hides them.
    void list_dates_on_asking()
    {
        store_contract(QStringLiteral("ق-1"), QStringLiteral("11"), 100);
        contract_form form(state_);
        form.show();
        QVERIFY(form.search());
        auto* list = qobject_cast<kit::data_grid*>(form.list_grid());
        auto* code2 = form.findChild<QCheckBox*>(QStringLiteral("code2"));
        QVERIFY(list && code2);
        QCOMPARE(code2->text(), u("تاريخ شروع و خاتمه"));
        const QStringList asked{QStringLiteral("date_begin"), QStringLiteral("date_end"), QStringLiteral("mozoh")};
        const auto hidden = [&] {
            QList<bool> out;
            for (const QString& f : asked)
                out << list->isColumnHidden(list->column_of_field(f));
            return out;
        };
        QCOMPARE(hidden(), (QList<bool>{true, true, true}));
        QVERIFY(!list->isColumnHidden(list->column_of_field(QStringLiteral("payman"))));
        code2->setChecked(true);
        QCOMPARE(hidden(), (QList<bool>{false, false, false}));
        QCOMPARE(list->columnWidth(list->column_of_field(QStringLiteral("mozoh"))), twips(2500));
        QCOMPARE(list->model()->index(0, list->column_of_field(QStringLiteral("date_begin"))).data().toString(),
                 QStringLiteral("1403/01/02"));
        QVERIFY(form.search());
        QCOMPARE(hidden(), (QList<bool>{false, false, false}));
        form.clear_search();
        QVERIFY(!code2->isChecked());
        QCOMPARE(hidden(), (QList<bool>{true, true, true}));
    }

    // The previews beside the result show the goods lines and the schedule
    // of the contract on the current row, formatted; a line whose item the
    // company has not is left out; clearing the search empties them.
    void result_previews_follow_the_row()
    {
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("102")},
                       {QStringLiteral("name"), u("مهره")}});
        store_contract(QStringLiteral("ق-1"), QStringLiteral("11"), 100);
        store_contract(QStringLiteral("ق-2"), QStringLiteral("11"), 200);
        const auto line = [&](int serial, const char* part, double quantity, qint64 fee, qint64 amount) {
            test::put_row(*conn_, QStringLiteral("gharar_sanad_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), serial},
                           {QStringLiteral("part"), QString::fromLatin1(part)}, {QStringLiteral("quantity"), quantity},
                           {QStringLiteral("fee"), fee}, {QStringLiteral("amount"), amount},
                           {QStringLiteral("explain"), u("شرح ")}});
        };
        line(1, "101", 2.5, 1000, 2500);
        line(1, "999", 1, 1, 1);
        line(2, "102", 1200, 0, 0);
        test::put_row(*conn_, QStringLiteral("gharar_sanad_money"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 2},
                       {QStringLiteral("date"), QStringLiteral("1403/05/01")}, {QStringLiteral("money"), 1500000}});
        contract_form form(state_);
        form.show();
        QVERIFY(form.search());
        QTabWidget* tabs = form.tabs();
        tabs->setCurrentIndex(form.list_tab());
        const auto rows = [](const QAbstractItemModel* m) {
            QList<QStringList> out;
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                out << cells;
            }
            return out;
        };
        QTableView* list = form.list_grid();
        const auto choose = [&](int row) {
            list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        choose(0);
        QCOMPARE(rows(form.result_goods()),
                 (QList<QStringList>{{QStringLiteral("101"), u("پيچ"), QStringLiteral("2.5"), QStringLiteral("1,000"),
                                      QStringLiteral("2,500"), u("شرح")}}));
        QCOMPARE(rows(form.result_schedule()), QList<QStringList>{});
        choose(1);
        QCOMPARE(rows(form.result_goods()),
                 (QList<QStringList>{{QStringLiteral("102"), u("مهره"), QStringLiteral("1,200"), QString(), QString(),
                                      u("شرح")}}));
        QCOMPARE(rows(form.result_schedule()),
                 (QList<QStringList>{{QStringLiteral("1403/05/01"), QStringLiteral("1,500,000")}}));
        form.clear_search();
        QCOMPARE(form.result_goods()->rowCount(), 0);
        QCOMPARE(form.result_schedule()->rowCount(), 0);
    }

    // A new contract shows serial 0 until its first save numbers it;
    // cancel shows the stored one again.
    void new_contract_shows_serial_zero()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        QVERIFY(form.save());
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
        form.append();
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        form.cancel();
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("1"));
        type_contract(form, QStringLiteral("ق-2"));
        QVERIFY(form.save());
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text().trimmed(), QStringLiteral("2"));
    }

    // The amounts of a shown contract as they are read: thousands
    // separated and nothing for 0, the currency amount with up to two
    // decimals; a new contract starts with them empty.
    void amounts_shown_data()
    {
        QTest::addColumn<qint64>("money");
        QTest::addColumn<double>("dollar");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QStringList>("shown");   // amount, currency amount, rate
        QTest::newRow("no currency") << qint64(2500000) << 0.0 << qint64(0) << QStringList{"2,500,000", "0.0", ""};
        QTest::newRow("currency") << qint64(7) << 1234.5 << qint64(425000) << QStringList{"7", "1,234.5", "425,000"};
        QTest::newRow("two decimals") << qint64(7) << 100.25 << qint64(1) << QStringList{"7", "100.25", "1"};
        QTest::newRow("amount 0") << qint64(0) << 0.0 << qint64(0) << QStringList{"", "0.0", ""};
    }
    void amounts_shown()
    {
        QFETCH(qint64, money);
        QFETCH(double, dollar);
        QFETCH(qint64, rate);
        QFETCH(QStringList, shown);
        store_contract(QStringLiteral("ق-1"), QStringLiteral("11"), 5);
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET money = ?, dollar = ?, dollar_change = ?"),
                    {qlonglong(money), dollar, qlonglong(rate)});
        contract_form form(state_);
        form.show();
        const auto texts = [&] {
            QStringList out;
            for (const char* box : {"mmoney", "mdollar", "mdollar_change"})
                out << form.field_as<QLineEdit>(QString::fromLatin1(box))->text();
            return out;
        };
        QCOMPARE(texts(), shown);
        // Shown as read, nothing counts as typed.
        QVERIFY(!form.has_unsaved_input());
        form.append();
        QCOMPARE(texts(), (QStringList{"", "", ""}));
    }

    // The number and amount boxes, of the header and the search, are left
    // aligned while typed in and right aligned otherwise.
    void number_boxes_aligned_by_focus_data()
    {
        QTest::addColumn<QString>("box");
        for (const char* name : {"mnumber", "mmoney", "mdollar", "mdollar_change", "mnumber1", "mnumber2", "mmoney1",
                                 "mmoney2", "find_num"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void number_boxes_aligned_by_focus()
    {
        QFETCH(QString, box);
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* line = form.findChild<QLineEdit*>(box);
        QVERIFY(line);
        const auto side = [line] { return line->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute); };
        QCOMPARE(side(), Qt::AlignRight | Qt::AlignAbsolute);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(line, &in);
        QCOMPARE(side(), Qt::AlignLeft | Qt::AlignAbsolute);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(line, &out);
        QCOMPARE(side(), Qt::AlignRight | Qt::AlignAbsolute);
    }

    // The history and referral grids' rows follow the zoom at activation.
    void grid_rows_follow_the_zoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("height");
        QTest::newRow("a quarter") << 25 << 17;
        QTest::newRow("a half") << 50 << 20;
        QTest::newRow("three quarters") << 75 << 20;
    }
    void grid_rows_follow_the_zoom()
    {
        QFETCH(int, zoom);
        QFETCH(int, height);
        state_.zoom_percent = short(zoom);
        contract_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"history", "SSDBGrid_auto"}) {
            auto* grid = form.findChild<QTableView*>(QString::fromLatin1(name));
            QVERIFY2(grid, name);
            QCOMPARE(grid->verticalHeader()->defaultSectionSize(), height);
        }
        // The detail tabs hold the history grid.
        QTabWidget* tabs = nullptr;
        for (QWidget* w = form.findChild<QTableView*>(QStringLiteral("history")); w && !tabs; w = w->parentWidget())
            tabs = qobject_cast<QTabWidget*>(w);
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->widget(i)->palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    }

    // The screen's buttons and captions, each with its text; the referral
    // button stands disabled whatever the state.
    void screen_texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("exit") << "m_exit" << u("خروج");
        QTest::newRow("first") << "m_first" << u("اولين");
        QTest::newRow("cancel") << "m_cancel" << u("برگشت");
        QTest::newRow("deductions list") << "copyto" << u("ليست کسور");
        QTest::newRow("referral") << "arja" << u(" ارسال به اتوماسيون");
        QTest::newRow("search") << "m_search" << u("محاسبه");
        QTest::newRow("clear search") << "m_undo" << u("پاك كن");
        QTest::newRow("goods caption") << "SSDBGRID1_caption" << u("تعهدات کالا و خدمات");
        QTest::newRow("schedule caption") << "SSDBGrid2_caption" << u("نحوه دريافت / پرداخت مبلغ قرارداد");
        QTest::newRow("deductions caption") << "SSDBGrid7_caption" << u("کسر قانوني بمانند بيمه و ماليات و 000");
        QTest::newRow("files caption") << "SSDBGrid10_caption" << u("فايلهاي ضمائم");
    }
    void screen_texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        QWidget* w = form.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), text);
        else
            QCOMPARE(qobject_cast<QLabel*>(w)->text(), text);
        if (name == QLatin1String("arja")) {
            QVERIFY(!w->isEnabled());
            form.append();
            QVERIFY(!w->isEnabled());
        }
    }

    // A quoted contract saved with another number typed: the use, then the
    // keeping of the number, and the save goes on with the number stored.
    void quoted_contract_keeps_its_number()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        test::put_row(*conn_, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 4}, {QStringLiteral("gharar"), u("ق-1")}});
        put(form, QStringLiteral("mnumber"), QStringLiteral("ق-9"));
        dialogues_.shown.clear();
        QVERIFY(form.save());
        QCOMPARE(dialogues_.shown.mid(0, 2),
                 (QStringList{u(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد \r\r سند شماره 4"),
                              contract_texts::number_kept}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT number FROM gharar_sanad")).toString().trimmed(), u("ق-1"));
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mnumber"))->text().trimmed(), u("ق-1"));
    }

    void quoted_contract_is_not_deleted()
    {
        contract_form form(state_);
        form.show();
        type_contract(form, QStringLiteral("ق-1"));
        QVERIFY(form.save());
        type_contract(form, QStringLiteral("ق-2"));
        QVERIFY(form.save());
        test::put_row(*conn_, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 4}, {QStringLiteral("gharar"), u("ق-2")}});
        dialogues_.shown.clear();
        form.remove();
        QCOMPARE(dialogues_.shown,
                 (QStringList{u(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد \r\r سند شماره 4"),
                              contract_texts::quoted_remove}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM gharar_sanad")).toInt(), 2);
        form.go(record::step::first);
        dialogues_.shown.clear();
        form.remove();
        QCOMPARE(dialogues_.shown.value(0), contract_texts::remove_question);
        QCOMPARE(conn_->rows(QStringLiteral("SELECT serial, number FROM gharar_sanad")).size(), size_t(1));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT serial FROM gharar_sanad")).toInt(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_contract_form)
#include "tst_contract_form.moc"
