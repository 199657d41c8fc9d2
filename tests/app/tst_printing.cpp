#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <cerrno>

#include "app/printing/export_command.h"
#include "parties/person_contacts.h"
#include "parties/person_lists.h"
#include "secretariat/workflow/report_handover.h"
#include "app/printing/print_command.h"
#include "app/printing/tittle_report_form.h"
#include "database/data_root.h"
#include "database/whole_file.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "kit/work/long_task.h"
#include "services/files/recordset_xml.h"
#include "services/login_state.h"
#include "services/ui/form_geometry.h"
#include "services/ui/message_forms.h"
#include "services/ui/zoom_rules.h"
#include "services/reports/font_policy.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/page_items.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/reports/saved_report.h"
#include "services/reports/tiff_file.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/support/every_print_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/small_files.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/print_desk.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::printing;
using kavon::kit::grid_register;
using kavon::kit::show_grid_register;

namespace {

// A screen as the print button sees it: a name, a caption and one grid.
struct fake_screen {
    QWidget* widget = nullptr;
    kit::data_grid* grid = nullptr;
    QStandardItemModel* model = nullptr;

    fake_screen(const QString& name, const QString& grid_name, int rows)
    {
        widget = new QWidget;
        widget->setObjectName(name);
        widget->setWindowTitle(QStringLiteral("ليست شركتها & امكانات"));
        set_child_form(widget);
        model = new QStandardItemModel(0, 3, widget);
        model->setHorizontalHeaderLabels({QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("PERSON_NAME")});
        for (int r = 0; r < rows; ++r)
            model->appendRow({new QStandardItem(QString::number(r + 1)), new QStandardItem(QStringLiteral("نام %1").arg(r + 1)),
                              new QStandardItem(QStringLiteral("رضايي علي آقاي"))});
        grid = new kit::data_grid(grid_name, widget);
        grid->set_source(model);
        auto* comment = new QLineEdit(QStringLiteral("قبلي"), widget);
        comment->setObjectName(QStringLiteral("comment"));
        widget->resize(500, 300);
    }
};

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cells of the first sheet of a workbook, row by row.
QByteArray sheet_xml(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

} // namespace

class tst_printing : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::print_desk desk_;
    QStringList& said_ = desk_.dialogues.shown;
    short& answer_ = desk_.dialogues.answer;
    QTemporaryDir dir_;

    login_state& state() { return current_login(); }

    void add_titles()
    {
        save_report_titles(*conn_, state().current_company, {{QStringLiteral("gharar_book"), QStringLiteral("دفتر قراردادها"), {}, QStringLiteral("قراردادها")}});
    }

    QWidget* front()
    {
        return kit::active_screen(desk_.area());
    }

    // The grid row of a report key, or -1.
    static int grid_row_of(const tittle_report_form& form, const QString& key)
    {
        const auto rows = form.grid_rows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].key == key)
                return int(r);
        return -1;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("tittle_report"), QStringLiteral("printer_driver"),
                                     QStringLiteral("file_person"), QStringLiteral("kavon_adari"),
                                     QStringLiteral("file_person_tel")});
        state().shared_connection = conn_;
        state().current_company = 1;
        state().current_user_name = QStringLiteral("مريم");
        state().current_user_computer = QStringLiteral("pc/1");
        // The owners' parts of the export: the persons of a contact list,
        // the automation's send.
        parties::register_contact_reader();
        secretariat::register_report_handover();
        desk_.open();
    }

    void cleanupTestCase() { desk_.close(); }

    void init()
    {
        said_.clear();
        answer_ = 1;
        conn_->exec(QStringLiteral("DELETE FROM tittle_report"));
        desk_.area()->closeAllSubWindows();
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.filePath(QStringLiteral("transfer")));
        QDir().mkpath(dir_.filePath(QStringLiteral("target")));
        state().file_transfer_folder = dir_.filePath(QStringLiteral("transfer"));
    }

    // A company without titles gets the titles screen on its first press and
    // nothing printed; after the titles are saved the same press prints.
    void first_press_opens_the_titles()
    {
        fake_screen screen(QStringLiteral("company"), QStringLiteral("SSDBGrid2"), 3);
        show_form(screen.widget);
        press_result first = print_active_form(screen.widget, state(), {});
        QVERIFY(first.titles_opened);
        QVERIFY(first.shown.isEmpty());
        QCOMPARE(front()->objectName(), QStringLiteral("tittle_report"));

        add_titles();
        press_result second = print_active_form(screen.widget, state(), {});
        QCOMPARE(second.shown, QStringList{QStringLiteral("company_REP")});
        auto* preview = qobject_cast<report_preview*>(front());
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), QStringLiteral("company_REP"));
        QVERIFY(!preview->form().context().print_time_text.isEmpty());
        // The report holds the grid's three rows in the grid's sort.
        QCOMPARE(preview->document()->page_count(), 1);
        delete screen.widget;
    }

    void nothing_printed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("rows");
        QTest::newRow("own screen with an empty grid") << "company" << 0;
        QTest::newRow("screen the button does not know") << "some_screen" << 5;
        QTest::newRow("report window in front") << "company_REP" << 5;
    }

    void nothing_printed()
    {
        QFETCH(QString, screen);
        QFETCH(int, rows);
        add_titles();
        fake_screen s(screen, QStringLiteral("SSDBGrid2"), rows);
        show_form(s.widget);
        const press_result r = print_active_form(s.widget, state(), {});
        QVERIFY(r.shown.isEmpty());
        QVERIFY(r.not_built.isEmpty());
        QVERIFY(said_.isEmpty());
        delete s.widget;
    }

    // A screen of the table whose print form no module has registered yet
    // gets a notice instead of a crash; once registered it prints.
    void form_not_built_yet()
    {
        add_titles();
        fake_screen s(QStringLiteral("GHARAR_BOOK"), QStringLiteral("SSDBGrid1"), 2);
        show_form(s.widget);
        press_result r = print_active_form(s.widget, state(), {});
        QCOMPARE(r.not_built, QStringList{QStringLiteral("gharar_book_REP")});
        QCOMPARE(said_, QStringList{print_form_not_built});

        print_form_registry::instance().add(QStringLiteral("GHARAR_BOOK_rep"), [](QWidget* screen, const report_context& context) {
            const kit::screen_view view(screen);
            return show_grid_register(*view.table(QStringLiteral("SSDBGrid1")), QStringLiteral("gharar_book_REP"), view.caption(), context);
        });
        r = print_active_form(s.widget, state(), {});
        print_form_registry::instance().remove(QStringLiteral("gharar_book_REP"));
        QCOMPARE(r.shown, QStringList{QStringLiteral("gharar_book_REP")});
        delete s.widget;
    }

    // A grid's register on paper: a narrow date and time column keeps its
    // value whole, the over-wide column gives up what the page lacks.
    void grid_register_columns_hold_their_values()
    {
        QStandardItemModel rows(0, 3);
        rows.setHorizontalHeaderLabels({QStringLiteral("نام"), QStringLiteral("تاريخ / ساعت"), QStringLiteral("آدرس")});
        for (int r = 0; r < 40; ++r)
            rows.appendRow({new QStandardItem(QStringLiteral("مدير")),
                            new QStandardItem(QStringLiteral("1405/01/%1  10:20:00").arg(10 + r % 20)),
                            new QStandardItem(QStringLiteral("vm"))});
        QTableView grid;
        grid.setModel(&rows);
        grid.setColumnWidth(0, 80);
        grid.setColumnWidth(1, 60);
        grid.setColumnWidth(2, 1200);
        const register_outline decl = grid_register(grid, QStringLiteral("كنترل كاربران & امكانات"));
        QCOMPARE(decl.columns.size(), size_t(3));
        QCOMPARE(decl.title, QStringLiteral("كنترل كاربران"));

        font_choice detail;
        detail.family = decl.detail_font;
        detail.size = 8.5;
        const QFontMetricsF metrics(report_font(detail));
        const qreal date_text = metrics.horizontalAdvance(QStringLiteral("1405/01/29  10:20:00"));
        QVERIFY2(decl.columns[1].width >= date_text + 60,
                 qPrintable(QStringLiteral("%1 < %2").arg(decl.columns[1].width).arg(date_text + 60)));
        int total = 0;
        for (const register_column& c : decl.columns)
            total += c.width;
        QVERIFY(total <= 10200);
        QVERIFY(decl.columns[2].width < decl.columns[1].width * 4);
    }

    // The comment dialog writes the screen's comment on OK and keeps it on
    // cancel; either way the press goes on.
    void comment_dialog_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok") << QByteArray("ok") << "توضيح تازه";
        QTest::newRow("cancel") << QByteArray("cancel") << "قبلي";
    }

    void comment_dialog()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, expected);
        fake_screen s(QStringLiteral("stock_part"), QStringLiteral("SSDBGrid3"), 1);
        QString caption;
        test::when_modal([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("توضيح تازه"));
            test::click(dialog, button.constData());
        });
        screen_dialogs(s.widget).comment(QStringLiteral("stock_part_comment"));
        QCOMPARE(caption, QStringLiteral("فرم توضيحات گزارش كالاها"));
        QCOMPARE(s.widget->findChild<QLineEdit*>(QStringLiteral("comment"))->text(), expected);
        delete s.widget;
    }

    // The asset label style: its dialog under its own title, centred across
    // the screen a quarter of the free height down, the chosen style given
    // back, none when cancelled.
    void label_style_dialog_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << QByteArray("Option1") << QByteArray("ok") << 1;
        QTest::newRow("with name and barcode") << QByteArray("Option4") << QByteArray("ok") << 4;
        QTest::newRow("cancelled") << QByteArray("Option3") << QByteArray("cancel") << 0;
    }

    void label_style_dialog()
    {
        QFETCH(QByteArray, option);
        QFETCH(QByteArray, button);
        QFETCH(int, expected);
        fake_screen s(QStringLiteral("amval_book"), QStringLiteral("SSDBGrid1"), 1);
        QString caption;
        QPoint at, wanted;
        test::when_modal([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            at = dialog->pos();
            wanted = zoom::dialog_position(dialog->screen()->availableGeometry(), form_geometry::designed_form_size(dialog),
                                           current_login().zoom_percent, 0.25);
            dialog->findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
            test::click(dialog, button.constData());
        });
        QCOMPARE(screen_dialogs(s.widget).label_style(), expected);
        QCOMPARE(caption, QStringLiteral(" فرم چاپي ليبل اموال & اموال "));
        QCOMPARE(at, wanted);
        delete s.widget;
    }

    // The titles screen: the catalogue on its button (the 66 rows that
    // carry a title listed, all 516 saved), a typed title saved with the
    // list in its order, a failed save leaving the rows.
    void titles_screen()
    {
        tittle_report_form form(state());
        QCOMPARE(form.grid()->row_count(), 0);
        form.fill_default_titles();
        QCOMPARE(form.grid()->row_count(), 66);
        QCOMPARE(count_rows(), 0);   // nothing stored before the save

        QAbstractItemModel* shown = form.grid()->model();
        const int book = grid_row_of(form, QStringLiteral("gharar_book"));
        QVERIFY(book >= 0);
        QVERIFY(!(shown->flags(shown->index(book, 1)) & Qt::ItemIsEditable));
        QVERIFY(shown->setData(shown->index(book, 0), QStringLiteral("  قراردادهاي ما ")));
        QVERIFY(form.save_report_titles());
        QCOMPARE(count_rows(), 516);
        QCOMPARE(report_title(conn_.get(), 1, QStringLiteral("GHARAR_BOOK")), QStringLiteral("قراردادهاي ما"));
        // In the catalogue's place, the rows left unlisted around it.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT radif FROM tittle_report WHERE name1 = 'gharar_book'")).toInt(), 403);

        // Read back and saved again: the same rows in the same order.
        const auto stored = load_report_titles(*conn_, 1);
        tittle_report_form again(state());
        QCOMPARE(again.grid()->row_count(), 66);
        QCOMPARE(again.saved_rows(), stored);
        QVERIFY(again.save_report_titles());
        QCOMPARE(load_report_titles(*conn_, 1), stored);

        // Over the column's 50 characters: refused, the stored rows stay.
        shown->setData(shown->index(0, 0), QString(51, u'ب'));
        QVERIFY(!form.save_report_titles());
        QCOMPARE(report_title(conn_.get(), 1, QStringLiteral("gharar_book")), QStringLiteral("قراردادهاي ما"));
        QCOMPARE(count_rows(), 516);
    }

    // The catalogue rows this program prints show their default title and
    // no title of the user's, on the button and again once stored and read
    // back; a report only the sibling programs print keeps none here and is
    // stored without being listed.
    void titles_screen_rows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("listed");
        QTest::newRow("asset book") << "amval_book" << "دفتر اموال" << true;
        QTest::newRow("longest title") << "kavon_arja_date" << "ليست نامه هايي كه تاريخ برگشت ارجاع ندارند" << true;
        QTest::newRow("automation receipt") << "kavon_auto_rasead_out" << "رسيد نامه هاي صادره" << true;
        QTest::newRow("last contract row") << "gharar_kharid_warrenty" << "وضعيت قراردادهاي خريد خدمات" << true;
        QTest::newRow("a sibling program's report") << "hasab_list_hasab" << "" << false;
    }

    void titles_screen_rows()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(bool, listed);
        // The row of the key, and a cell of it by its column's caption.
        const auto cell = [&](tittle_report_form& form, const char* caption) {
            const auto rows = form.grid_rows();
            const auto at = std::find_if(rows.begin(), rows.end(), [&](const report_title_row& r) { return r.key == key; });
            if (at == rows.end())
                return QStringLiteral("(no row)");
            const QAbstractItemModel* shown = form.grid()->model();
            for (int c = 0; c < shown->columnCount(); ++c)
                if (shown->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(caption))
                    return shown->index(int(at - rows.begin()), c).data().toString();
            return QStringLiteral("(no column)");
        };
        const QString no_row = QStringLiteral("(no row)");
        tittle_report_form form(state());
        form.fill_default_titles();
        QCOMPARE(cell(form, "عنوان گزارش"), listed ? title : no_row);
        QCOMPARE(cell(form, "عنوان مورد نظر"), listed ? QString() : no_row);
        QVERIFY(form.save_report_titles());

        tittle_report_form again(state());
        QCOMPARE(cell(again, "عنوان گزارش"), listed ? title : no_row);
        QCOMPARE(cell(again, "عنوان مورد نظر"), listed ? QString() : no_row);
        QCOMPARE(report_title(conn_.get(), 1, key), title);
        const auto stored = load_report_titles(*conn_, 1);
        QVERIFY(std::any_of(stored.begin(), stored.end(), [&](const report_title_row& r) { return r.key == key; }));
    }

    // A row of no title that the user gave one (in an earlier save) is
    // listed with it; the rows of no title at all stay unlisted.
    void titles_screen_lists_a_row_the_user_titled()
    {
        save_report_titles(*conn_, 1,
                           {{QStringLiteral("hasab_list_hasab"), QString(), QStringLiteral("فهرست حسابها"),
                             QStringLiteral("حسابداري مالي")},
                            {QStringLiteral("hasab_moror"), QString(), QString(), QStringLiteral("حسابداري مالي")}});
        tittle_report_form form(state());
        QCOMPARE(form.grid()->row_count(), 1);
        QCOMPARE(form.grid_rows().front().user_title, QStringLiteral("فهرست حسابها"));
        QVERIFY(form.save_report_titles());
        QCOMPARE(count_rows(), 2);
    }

    // Confirming takes the title still being typed in its cell, stores the
    // list, says so and leaves the screen open for the next change.
    void titles_confirm_takes_the_open_cell()
    {
        auto* form = new tittle_report_form(state());
        show_form(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->fill_default_titles();
        kit::data_grid* grid = form->grid();
        const QModelIndex cell = grid->model()->index(grid_row_of(*form, QStringLiteral("gharar_book")), 0);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("قراردادهاي ما"));
        form->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        QCOMPARE(said_, QStringList{QStringLiteral(" ذخيره شد ")});
        QCOMPARE(report_title(conn_.get(), 1, QStringLiteral("gharar_book")), QStringLiteral("قراردادهاي ما"));
        QCOMPARE(count_rows(), 516);
        QVERIFY(form->isVisible());
        QCOMPARE(front(), static_cast<QWidget*>(form));
        close_form(form);
    }

    // The natural-person card with its three sheet boxes ticked: the label
    // sheet, the phone list and the description list open in that order.
    // The phone list joins the fax numbers with both separators and the
    // stored phone lines in their order, parted by " ، "; the labels carry no header; the
    // description list carries the card's description.
    void person_card_sheets()
    {
        add_titles();
        conn_->exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES "
                                   "('7', 'خانه', '1234', 1, 1), ('7', 'محل كار', '5678', 1, 2), "
                                   "('7', 'ديگر', '999', 2, 3)"));
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("FILE_real"));
        card->setWindowTitle(QStringLiteral("اشخاص حقيقي"));
        set_child_form(card);
        const QStringList columns{QStringLiteral("serial"), QStringLiteral("laghab"), QStringLiteral("name"),
                                  QStringLiteral("family"), QStringLiteral("mobile"), QStringLiteral("FAX1"),
                                  QStringLiteral("FAX2"), QStringLiteral("FAX3"), QStringLiteral("address"),
                                  QStringLiteral("attach")};
        auto* model = new QStandardItemModel(0, int(columns.size()), card);
        for (int c = 0; c < columns.size(); ++c)
            model->setHeaderData(c, Qt::Horizontal, columns[c], column_name_role);
        auto add = [model](const QStringList& values) {
            QList<QStandardItem*> items;
            for (const QString& v : values)
                items << new QStandardItem(v);
            model->appendRow(items);
        };
        add({"7", "آقاي", "علي", "رضايي", "0912", "11", "22", "33", "تهران", "مشتري قديمي"});
        add({"8", "خانم", "مريم", "احمدي", "", "", "", "", "شيراز", ""});
        auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid3"), card);
        grid->set_source(model);
        for (const char* name : {"memail", "post", "city", "tabag", "label", "tel", "desc"}) {
            auto* box = new QCheckBox(card);
            box->setObjectName(QLatin1String(name));
            box->setChecked(QByteArray(name) == "label" || QByteArray(name) == "tel" || QByteArray(name) == "desc" ||
                            QByteArray(name) == "tabag");
        }
        auto* comment = new QLineEdit(QStringLiteral("فهرست مشتريان"), card);
        comment->setObjectName(QStringLiteral("comment"));
        show_form(card);

        const press_result r = print_active_form(card, state(), {});
        QCOMPARE(r.shown, (QStringList{QStringLiteral("file_real_label_REP"), QStringLiteral("file_real_tel_REP"),
                                       QStringLiteral("file_real_desc_REP")}));
        auto texts_of = [this](const QString& form) {
            QStringList texts;
            for (QMdiSubWindow* sub : desk_.area()->subWindowList())
                if (auto* p = qobject_cast<report_preview*>(sub->widget()); p && p->objectName() == form)
                    for (int i = 0; i < p->document()->page_count(); ++i)
                        for (const page_item& it : p->document()->page(i).items)
                            texts << it.text;
            return texts;
        };
        const QStringList phones = texts_of(QStringLiteral("file_real_tel_REP"));
        QVERIFY2(phones.contains(QStringLiteral("11 - 22 , 33")), qPrintable(phones.join(u'|')));
        QVERIFY(phones.contains(QStringLiteral(" -  , ")));
        QVERIFY(phones.contains(QStringLiteral("خانه=1234 ، محل كار=5678")));
        QVERIFY(phones.contains(QStringLiteral("فهرست مشتريان")));
        const QStringList labels = texts_of(QStringLiteral("file_real_label_REP"));
        QCOMPARE(labels.count(QStringLiteral("گيرنده")), 2);
        QVERIFY(labels.contains(QStringLiteral("تهران")));
        QVERIFY(!labels.contains(QStringLiteral("ليست اشخاص حقيقي")));
        QVERIFY(!labels.contains(QStringLiteral("فهرست مشتريان")));
        const QStringList notes = texts_of(QStringLiteral("file_real_desc_REP"));
        QVERIFY(notes.contains(QStringLiteral("مشتري قديمي")));
        QVERIFY(notes.contains(QStringLiteral("فهرست مشتريان")));
        QVERIFY(!notes.contains(QStringLiteral("علي")));   // the surname alone

        // Unticked, the card prints the list its column boxes choose.
        for (const char* name : {"label", "tel", "desc"})
            card->findChild<QCheckBox*>(QLatin1String(name))->setChecked(false);
        QCOMPARE(print_active_form(card, state(), {}).shown, QStringList{QStringLiteral("file_real6_REP")});
        const QStringList list = texts_of(QStringLiteral("file_real6_REP"));
        QVERIFY(list.contains(QStringLiteral("شغل")));
        QVERIFY(list.contains(QStringLiteral("ليست اشخاص حقيقي")));
        for (QMdiSubWindow* sub : desk_.area()->subWindowList())
            if (qobject_cast<report_preview*>(sub->widget()))
                delete sub->widget();
        delete card;
        conn_->exec(QStringLiteral("DELETE FROM file_person_tel"));
    }

    // --- export ---

    void export_stops_data()
    {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("said");
        QTest::newRow("no transfer folder") << "" << 1 << no_transfer_folder;
        QTest::newRow("question declined") << "x" << 0 << export_question;
        QTest::newRow("folder dialog cancelled") << "x" << 1 << export_question;
    }

    void export_stops()
    {
        QFETCH(QString, transfer);
        QFETCH(int, answer);
        QFETCH(QString, said);
        if (transfer.isEmpty())
            state().file_transfer_folder = QStringLiteral("  ");
        answer_ = short(answer);
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 2);
        s.grid->setFocus();
        export_prompts prompts;
        prompts.choose_folder = [] { return QString(); };
        QVERIFY(export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts).file.isEmpty());
        QCOMPARE(said_, QStringList{said});
        QVERIFY(QDir(dir_.filePath(QStringLiteral("target"))).isEmpty());
        delete s.widget;
    }

    // The workbook runs right to left with the grid's columns in the order
    // the user sees them (the first on the right, in column A), hidden
    // columns skipped without a gap, the rows in the grid's filter.
    void workbook_right_to_left()
    {
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 3);
        s.grid->setColumnHidden(1, true);
        s.model->setHeaderData(0, Qt::Horizontal, QStringLiteral("###,###"), column_format_role);
        s.model->item(2, 0)->setText(QStringLiteral("1250"));
        const QString path = dir_.filePath(QStringLiteral("grid.xlsx"));
        QString error;
        QVERIFY2(write_grid_workbook(*s.grid, path, &error), qPrintable(error));
        const QByteArray xml = sheet_xml(path);
        QVERIFY2(!xml.isEmpty(), "unzip could not read the sheet");
        QVERIFY(xml.contains("rightToLeft=\"1\""));
        // Row 1: the code in A1, PERSON_NAME in B1; no cell for the hidden name.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><is><t>كد</t>").toUtf8()));
        QVERIFY(xml.contains("<c r=\"B1\" t=\"inlineStr\"><is><t>PERSON_NAME</t>"));
        QVERIFY(!xml.contains("r=\"C1\""));
        QVERIFY(xml.contains("<c r=\"A4\" s=\"0\"><v>1250</v>") || xml.contains("<c r=\"A4\"><v>1250</v>"));
        QVERIFY(xml.contains(QStringLiteral("<t>رضايي علي آقاي</t>").toUtf8()));
        QVERIFY(!xml.contains("r=\"A5\""));
        delete s.widget;
    }

    // A stop is heard between two slices of rows, or once the workbook is
    // packed: the file stays as it was and no draft is left behind.
    void workbook_stopped_keeps_the_old_file_data()
    {
        QTest::addColumn<int>("at");   // rows done when the stop is asked; -1: at once
        QTest::newRow("at once") << -1;
        QTest::newRow("after the first slice") << 2048;
        QTest::newRow("midway") << 4096;
        QTest::newRow("before the last slice") << 6144;
        QTest::newRow("while packing") << 7000;
    }
    void workbook_stopped_keeps_the_old_file()
    {
        QFETCH(int, at);
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 7000);
        const QString path = dir_.filePath(QStringLiteral("stopped.xlsx"));
        const QByteArray old = "an older workbook";
        QVERIFY(write_whole_file(path, old));
        // The drafts go into a temporary folder of this test's own.
        QTemporaryDir scratch;
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        test::stopping_progress stop(1, 0.0, at);
        QString error;
        QVERIFY_THROWS_EXCEPTION(work_stopped, write_grid_workbook(*s.grid, path, &error, true, stop));
        if (tmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QCOMPARE(file_bytes(path), old);
        QVERIFY(QDir(scratch.path()).isEmpty());
        delete s.widget;
    }

    // Written beside the window, the grid read on its own thread in slices,
    // the workbook is the one written on the window's thread.
    void workbook_beside_the_window()
    {
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 5000);
        s.model->item(4999, 0)->setData(42, Qt::EditRole);
        const QString here = dir_.filePath(QStringLiteral("here.xlsx"));
        const QString beside = dir_.filePath(QStringLiteral("beside.xlsx"));
        QString error;
        QVERIFY2(write_grid_workbook(*s.grid, here, &error), qPrintable(error));
        const std::optional<bool> ran = kit::run_long<bool>(s.widget, QStringLiteral("آزمايش"), [&](work_progress& p) {
            return write_grid_workbook(*s.grid, beside, &error, true, p);
        });
        QVERIFY(ran && *ran);
        const QByteArray xml = sheet_xml(beside);
        QVERIFY(xml.contains("<c r=\"A5001\"><v>42</v>"));
        QCOMPARE(xml, sheet_xml(here));
        delete s.widget;
    }

    // What lands in the sheet's cells, case by case.
    void workbook_cells_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArrayList>("present");
        QTest::addColumn<QByteArrayList>("absent");
        // The user dragged PERSON_NAME to the front: it is column A.
        QTest::newRow("moved column") << "move"
                                      << QByteArrayList{"<c r=\"A1\" t=\"inlineStr\"><is><t>PERSON_NAME</t>",
                                                        QStringLiteral("<c r=\"B1\" t=\"inlineStr\"><is><t>كد</t>").toUtf8(),
                                                        QStringLiteral("<c r=\"C1\" t=\"inlineStr\"><is><t>نام</t>").toUtf8()}
                                      << QByteArrayList{};
        // A value held as a number is a number cell, without a format column.
        QTest::newRow("numbers") << "numbers" << QByteArrayList{"<c r=\"A2\"><v>42</v>", "<c r=\"B3\"><v>12.5</v>"}
                                 << QByteArrayList{"<t>42</t>", "<t>12.5</t>"};
        // A code typed as text stays text, leading zeros kept.
        QTest::newRow("code as text") << "code" << QByteArrayList{"<t>0012</t>"} << QByteArrayList{"<v>12</v>"};
        // Line ends of a note become line feeds; no escaped carriage return.
        QTest::newRow("line ends") << "lines" << QByteArrayList{QStringLiteral("<t>سطر اول\nسطر دوم</t>").toUtf8()}
                                   << QByteArrayList{"_x000D_", "\r"};
    }

    void workbook_cells()
    {
        QFETCH(QString, change);
        QFETCH(QByteArrayList, present);
        QFETCH(QByteArrayList, absent);
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 3);
        if (change == QLatin1String("move")) {
            s.grid->horizontalHeader()->moveSection(2, 0);
        } else if (change == QLatin1String("numbers")) {
            s.model->item(0, 0)->setData(42, Qt::EditRole);
            s.model->item(1, 1)->setData(12.5, Qt::EditRole);
        } else if (change == QLatin1String("code")) {
            s.model->item(0, 0)->setText(QStringLiteral("0012"));
        } else if (change == QLatin1String("lines")) {
            s.model->item(1, 1)->setText(QStringLiteral("سطر اول\r\nسطر دوم"));
        }
        const QString path = dir_.filePath(QStringLiteral("cells.xlsx"));
        QString error;
        QVERIFY2(write_grid_workbook(*s.grid, path, &error), qPrintable(error));
        const QByteArray xml = sheet_xml(path);
        QVERIFY2(xml.contains("rightToLeft=\"1\""), xml.constData());
        for (const QByteArray& p : present)
            QVERIFY2(xml.contains(p), (p + "\n" + xml).constData());
        for (const QByteArray& a : absent)
            QVERIFY2(!xml.contains(a), a.constData());
        delete s.widget;
    }

    // "Open it now" that cannot be done says why: the opener missing, no
    // program for the type, or the program's own complaint.
    void opening_the_workbook_says_why_it_failed_data()
    {
        QTest::addColumn<QString>("opener");   // empty: no opener on the path
        QTest::addColumn<QString>("reason");
        QTest::newRow("no opener") << "" << open_failed_no_opener;
        QTest::newRow("no program for the type") << "echo 'no method available' >&2; exit 3" << open_failed_no_program;
        QTest::newRow("opened") << "exit 0" << "";
    }

    void opening_the_workbook_says_why_it_failed()
    {
        QFETCH(QString, opener);
        QFETCH(QString, reason);
        QTemporaryDir bin;
        if (!opener.isEmpty()) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n" + opener.toUtf8() + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8());
        said_.clear();
        open_in_desktop(dir_.filePath(QStringLiteral("grid.xlsx")));
        if (reason.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(said_.isEmpty());
        } else {
            QTRY_COMPARE(said_.size(), 1);
            QVERIFY(said_[0].startsWith(export_failed));
            QVERIFY2(said_[0].contains(reason), qPrintable(said_[0]));
            if (opener.contains(QLatin1String("no method")))
                QVERIFY(said_[0].contains(QLatin1String("no method available")));
        }
        qputenv("PATH", path);
    }

    // Through the export list: the workbook lands in the chosen folder
    // under the screen's name; a full disk leaves nothing and says why.
    void excel_entry_and_full_disk()
    {
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 2);
        show_form(s.widget);
        s.grid->setFocus();
        export_prompts prompts;
        const QString target = dir_.filePath(QStringLiteral("target"));
        prompts.choose_folder = [&] { return target; };
        answer_ = 1;
        QString opened;
        prompts.open_file = [&](const QString& p) { opened = p; };
        const export_result written = export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts);
        QVERIFY(written.file.startsWith(target + QStringLiteral("/company")));
        QVERIFY(written.file.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(file_bytes(written.file).startsWith("PK"));
        QCOMPARE(opened, written.file);
        QVERIFY(sheet_xml(written.file).contains("<dimension ref=\"A1:C3\"/>"));

        // A fifth grid gives an empty workbook all the same.
        s.grid->setObjectName(QStringLiteral("SSDBGrid5"));
        const export_result empty = export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts);
        QVERIFY(!sheet_xml(empty.file).contains("<row"));
        s.grid->setObjectName(QStringLiteral("SSDBGrid1"));

        said_.clear();
        set_file_fault([](file_step step, const QString&) { return step == file_step::write || step == file_step::sync ? ENOSPC : 0; });
        const export_result full = export_active_form(QStringLiteral("XML"), s.widget, state(), prompts);
        set_file_fault({});
        QVERIFY(full.file.isEmpty());
        QVERIFY(!QFile::exists(target + QStringLiteral("/company.xml")));
        QCOMPARE(said_.size(), 2);
        QCOMPARE(said_[1], export_failed + u'\n' + disk_full_text);

        // The workbook on a full disk: its draft cannot be packed (the
        // system refuses every byte past a small size, as a full disk
        // would), or the packed workbook cannot be written in its place.
        for (const bool draft : {true, false}) {
            const QStringList before = QDir(target).entryList(QDir::Files | QDir::Hidden);
            said_.clear();
            export_result none;
            if (draft) {
                const test::small_files small;
                QVERIFY(small.set());
                none = export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts);
            } else {
                set_file_fault([](file_step step, const QString&) { return step == file_step::write || step == file_step::sync ? ENOSPC : 0; });
                none = export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts);
                set_file_fault({});
            }
            QVERIFY(none.file.isEmpty());
            QVERIFY(!said_.isEmpty());
            QCOMPARE(said_.last(), export_failed + u'\n' + disk_full_text);
            QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), before);
        }
        delete s.widget;
    }

    // With no grid focused the grid entries act on the screen's only grid;
    // where it shows several and none is focused, or none at all, the user
    // learns why before anything is asked, and nothing is written.
    void grid_entries_without_a_focused_grid()
    {
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 2);
        show_form(s.widget);
        s.widget->findChild<QLineEdit*>(QStringLiteral("comment"))->setFocus();
        export_prompts prompts;
        const QString target = dir_.filePath(QStringLiteral("unfocused"));
        QVERIFY(QDir().mkpath(target));
        prompts.choose_folder = [&] { return target; };
        prompts.open_file = [](const QString&) {};
        answer_ = 1;
        said_.clear();
        const export_result written = export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts);
        QVERIFY(written.file.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(sheet_xml(written.file).contains("<dimension ref=\"A1:C3\"/>"));
        QCOMPARE(said_.first(), export_question);

        // A second grid: which one is meant is not known.
        auto* second = new kit::data_grid(QStringLiteral("SSDBGrid2"), s.widget);
        second->set_source(s.model);
        second->show();
        const QStringList before = QDir(target).entryList(QDir::Files | QDir::Hidden);
        for (const char* entry : {"Excel", "XML"}) {
            said_.clear();
            QVERIFY(export_active_form(QLatin1String(entry), s.widget, state(), prompts).file.isEmpty());
            QCOMPARE(said_, QStringList{choose_grid_to_export});
        }
        // The message itself, closed as a person would close it.
        desk_.dialogues.stop();
        QString shown;
        test::when_modal([&](QWidget* box) {
            if (auto* m = qobject_cast<msg_form*>(box))
                shown = m->label_text();
            box->close();
        }, test::modal_wait::after_pending_events);
        QVERIFY(export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts).file.isEmpty());
        desk_.dialogues.start();
        QVERIFY2(shown.contains(choose_grid_to_export.trimmed()), qPrintable(shown));
        // The focused one of the two is the one meant.
        second->setFocus();
        said_.clear();
        QVERIFY(!export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts).file.isEmpty());

        // A screen that shows no grid.
        delete second;
        s.grid->hide();
        said_.clear();
        QVERIFY(export_active_form(QStringLiteral("Excel"), s.widget, state(), prompts).file.isEmpty());
        QCOMPARE(said_, QStringList{no_grid_to_export});
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), before.size() + 1);
        delete s.widget;
    }

    // The XML holds every column of the rows the grid's filter lets
    // through, and reads back.
    void recordset_round_trip()
    {
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 3);
        s.model->item(1, 0)->setData(42, Qt::EditRole);
        s.grid->setColumnHidden(2, true);
        s.grid->proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
            return m.index(row, 1).data().toString() == QStringLiteral("نام 2");
        });
        const QString path = dir_.filePath(QStringLiteral("company.xml"));
        QVERIFY(write_model_recordset(*s.grid->model(), path, nullptr));
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const recordset_read_result read = read_recordset(in);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(int(read.fields.size()), 3);
        QCOMPARE(read.fields[2].name, QStringLiteral("PERSON_NAME"));
        QCOMPARE(int(read.rows.size()), 1);
        QCOMPARE(read.rows[0][0].toInt(), 42);
        QCOMPARE(read.rows[0][1].toString(), QStringLiteral("نام 2"));
        delete s.widget;
    }

    // Every report entry writes its file from the report window in front.
    void report_entries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("starts");
        // A failed export says so in the words of its entry: the text, PDF
        // and TIFF exports with keheh, the HTML export with kaf.
        QTest::addColumn<QString>("failed");
        const QString keheh = QStringLiteral(" مشکلي وجود دارد ");
        const QString kaf = QStringLiteral(" مشكلي وجود دارد ");
        QTest::newRow("text") << "Text" << ".txt" << QByteArray() << keheh;
        QTest::newRow("html") << "HTML" << ".htm" << QByteArray("<") << kaf;
        QTest::newRow("pdf typed") << " pdf " << ".pdf" << QByteArray("%PDF") << keheh;
        QTest::newRow("tiff") << "TIFF" << ".Tiff" << QByteArray() << keheh;
    }

    void report_entries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, starts);
        add_titles();
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid2"), 4);
        show_form(s.widget);
        QCOMPARE(print_active_form(s.widget, state(), {}).shown.size(), 1);
        QWidget* report = front();
        export_prompts prompts;
        const QString target = dir_.filePath(QStringLiteral("target"));
        prompts.choose_folder = [&] { return target; };
        const export_result r = export_active_form(entry, report, state(), prompts);
        QCOMPARE(r.file, target + QStringLiteral("/company_REP") + suffix);
        const QByteArray bytes = file_bytes(r.file);
        QVERIFY(bytes.startsWith(starts));
        if (suffix == QLatin1String(".txt"))
            QVERIFY(bytes.contains(QStringLiteral("نام 4").toUtf8()));
        // A data screen in front writes no report.
        said_.clear();
        QVERIFY(export_active_form(entry, s.widget, state(), prompts).file.isEmpty());

        // A full disk: nothing is written and the failure says why.
        QFETCH(QString, failed);
        const QString full = dir_.filePath(QStringLiteral("full"));
        prompts.choose_folder = [&] { return full; };
        answer_ = 1;
        said_.clear();
        set_file_fault([](file_step step, const QString&) { return step == file_step::write || step == file_step::sync ? ENOSPC : 0; });
        const export_result none = export_active_form(entry, report, state(), prompts);
        set_file_fault({});
        QVERIFY(none.file.isEmpty());
        QCOMPARE(said_.size(), 2);
        QCOMPARE(said_[1], failed + u'\n' + disk_full_text);

        // A file written before stays byte for byte.
        const export_result first = export_active_form(entry, report, state(), prompts);
        QVERIFY(!first.file.isEmpty());
        const QByteArray old_bytes = file_bytes(first.file);
        said_.clear();
        set_file_fault([](file_step step, const QString&) { return step == file_step::write || step == file_step::sync ? ENOSPC : 0; });
        const export_result again = export_active_form(entry, report, state(), prompts);
        set_file_fault({});
        QVERIFY(again.file.isEmpty());
        QCOMPARE(said_.last(), failed + u'\n' + disk_full_text);
        QCOMPARE(file_bytes(first.file), old_bytes);
        delete s.widget;
    }

    void save_report_keeps_the_typed_name()
    {
        add_titles();
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid2"), 2);
        show_form(s.widget);
        print_active_form(s.widget, state(), {});
        export_prompts prompts;
        prompts.report_name = [](const QString&) { return QStringLiteral(" ../گزارش من "); };
        const export_result r = export_active_form(QStringLiteral("Save Report"), front(), state(), prompts);
        QCOMPARE(QFileInfo(r.file).absolutePath(), QFileInfo(state().file_transfer_folder).absoluteFilePath());
        QVERIFY(list_saved_reports(state().file_transfer_folder).size() == 1);
        QVERIFY(saved_report::open(r.file));
        delete s.widget;
    }

    void send_to_auto_needs_a_post()
    {
        fake_screen s(QStringLiteral("company_REP"), QStringLiteral("SSDBGrid2"), 2);
        QVERIFY(export_active_form(QStringLiteral("Send To Auto"), s.widget, state(), {}).file.isEmpty());
        QCOMPARE(said_.last(), QStringLiteral(" امکان انتقال وجود ندارد ... کاربر مريم عضو اتوماسيون اداري نميباشد "));
        delete s.widget;
    }

    // The export item writes the previewed report's pages, one file a page,
    // into a folder of that send alone and opens the sending screen with it
    // and the report's caption; when no screen opens the folder goes again.
    void send_to_auto_opens_the_sending_screen()
    {
        // A data root of this run alone: the same test on the other engine
        // may be sending at the same time, into its own root.
        QTemporaryDir root;
        struct root_back {
            QString path = data_root::path();
            ~root_back() { data_root::set(path); }
        } restore;
        data_root::set(root.path());
        conn_->exec(QStringLiteral("INSERT INTO kavon_adari (company, serial, name, active) VALUES (1, 1, ?, 0)"),
                    {state().current_user_name});
        add_titles();
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid2"), 150);
        show_form(s.widget);
        print_active_form(s.widget, state(), {});
        auto* report = qobject_cast<report_preview*>(front());
        QVERIFY(report && report->document());
        const int pages = report->document()->page_count();
        QVERIFY(pages > 1);
        std::vector<form_args> opened;
        // A modal screen that is left as soon as it shows.
        form_registry::instance().add(QStringLiteral("kavon_auto_car_report"), [&](const form_args& a) -> QWidget* {
            opened.push_back(a);
            auto* d = new QDialog;
            QTimer::singleShot(0, d, &QDialog::reject);
            return d;
        });
        const QString first = export_active_form(QStringLiteral("Send To Auto"), report, state(), {}).file;
        const QString second = export_active_form(QStringLiteral("Send To Auto"), report, state(), {}).file;
        form_registry::instance().remove(QStringLiteral("kavon_auto_car_report"));
        QCOMPARE(int(opened.size()), 2);
        QVERIFY(!first.isEmpty() && first != second);
        for (size_t i = 0; i < opened.size(); ++i) {
            const QString folder = opened[i].value(QStringLiteral("report_folder")).toString();
            QCOMPARE(folder, i == 0 ? first : second);
            QCOMPARE(opened[i].value(QStringLiteral("sent_report_caption")).toString(), report->windowTitle());
            QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(data_root::file(QStringLiteral("automation"))).absoluteFilePath());
            const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
            QCOMPARE(files.size(), pages);
            for (int p = 0; p < pages; ++p) {
                QVERIFY2(files[p].startsWith(report->objectName()), qPrintable(files[p]));
                QCOMPARE(int(read_tiff_pages(QDir(folder).filePath(files[p])).size()), 1);
            }
        }
        // The second send did not touch the first one's pages.
        QCOMPARE(QDir(first).entryList(QDir::Files).size(), pages);

        // No sending screen: the notice, and no folder left behind.
        const QStringList before = QDir(data_root::file(QStringLiteral("automation"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        said_.clear();
        QVERIFY(export_active_form(QStringLiteral("Send To Auto"), report, state(), {}).file.isEmpty());
        QCOMPARE(said_.last(), QStringLiteral(" ارسال به اتوماسيون در اين نسخه آماده نشده است "));
        QCOMPARE(QDir(data_root::file(QStringLiteral("automation"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        for (const QString& f : {first, second})
            QDir(f).removeRecursively();
        conn_->exec(QStringLiteral("DELETE FROM kavon_adari"));
        delete s.widget;
    }

    // The fax list of the persons named in the chosen column.
    void contact_lists_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("written");
        QTest::newRow("person column") << 2 << true;
        QTest::newRow("another column") << 1 << false;
    }

    void contact_lists()
    {
        QFETCH(int, column);
        QFETCH(bool, written);
        conn_->exec(QStringLiteral("DELETE FROM file_person"));
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, mobile, e_mail, FAX1, FAX2, "
                                   "active, no_person, seller_person, buyer_person, sayer, sex, company, char_name, "
                                   "photo1, photo2) VALUES ('1', '1403/01/01', 'رضايي', 'علي', 'آقاي', '0912', 'a@b.ir', "
                                   "'021', '55', 1, 0, 0, 0, 0, '', 1, '', ?, ?)"),
                     {QByteArray("x"), QByteArray("x")});
        fake_screen s(QStringLiteral("company"), QStringLiteral("SSDBGrid1"), 2);
        show_form(s.widget);
        s.grid->setFocus();
        s.grid->choose_column(column);
        export_prompts prompts;
        prompts.choose_folder = [this] { return dir_.filePath(QStringLiteral("target")); };
        const export_result r = export_active_form(QStringLiteral("Winfax"), s.widget, state(), prompts);
        QCOMPARE(!r.file.isEmpty(), written);
        if (written) {
            QCOMPARE(QFileInfo(r.file).fileName(), QStringLiteral("pc_1_fax.txt"));
            QCOMPARE(file_bytes(r.file), QByteArray("\xc2\xde\xc7\xed \xda\xe1\xed \xd1\xd6\xc7\xed\xed,02155\r\n"));
        }
        delete s.widget;
    }

private:
    int count_rows()
    {
        return conn_->scalar(QStringLiteral("SELECT count(*) FROM tittle_report")).toInt();
    }
};

KAVON_DB_TEST_MAIN(tst_printing)
#include "tst_printing.moc"
