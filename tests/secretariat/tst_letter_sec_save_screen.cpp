// The secretariat's letter screens as a user works them, on the engine
// under test: plain lines typed and saved with the letter, lines the
// automation sent shown read-only, the pick lists of the edition (subjects
// and units, the archive place), the archive box saved with the letter, Esc
// and the finalise button.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/record/record_prompts.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/ui/escape.h"
#include "secretariat/secretariat_forms.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_edition;

Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

class tst_letter_sec_save_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    std::unique_ptr<letter_form> open(int kind, letter_edition edition = letter_edition::secretariat)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(kind, edition), state_);
        form->machine();   // the opening load
        return form;
    }

    static void put(letter_form& form, const char* box, const QString& value)
    {
        kit::declared_fields* fields = form.fields();
        kit::declared_fields::set_value(*fields->decl(QLatin1String(box)), fields->box(QLatin1String(box)), value);
    }

    // A new letter with its required fields typed.
    static void type_new(letter_form& form)
    {
        form.append();
        put(form, "mdaftar_date", QStringLiteral("1403/02/01"));
        put(form, "mnameh_date", QStringLiteral("1403/01/30"));
        put(form, "mnameh_num", QStringLiteral("ن/5"));
    }

    static QStringList entries(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        rights_result r;
        r.flags.right_kavon_updateable = r.flags.right_kavon_auto_updateable = r.flags.right_kavon_auto_deleteable = true;
        for (const QString& right : {letters::letter_rights::secretariat_update, letters::letter_rights::update,
                                     letters::letter_rights::remove})
            r.held.insert(right.toUpper());
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The lines typed in the grid go with the save, numbered by their row
    // (a skipped row leaves a gap, a row without date and place is
    // dropped); shown again, the empty date reads empty. A line the
    // automation answered meanwhile is shown and cannot be typed over.
    void lines_typed_and_saved()
    {
        auto form = open(1);
        type_new(*form);
        auto* grid = form->field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        QVERIFY(grid->isColumnHidden(grid->column_of(QStringLiteral("radif"))));
        QCOMPARE(grid->horizontalHeaderItem(grid->column_of(QStringLiteral("mahal")))->text(), QStringLiteral("محل ارجاع"));
        const int date = grid->column_of(QStringLiteral("arja_date")), place = grid->column_of(QStringLiteral("mahal"));
        const int action = grid->column_of(QStringLiteral("aghdam"));
        grid->set_cell(0, date, QStringLiteral("1403/02/02"));
        grid->set_cell(0, place, QStringLiteral("مالي"));
        grid->set_cell(1, action, QStringLiteral("بررسي"));
        grid->set_cell(2, place, QStringLiteral("اداري"));
        QVERIFY(form->save());
        QCOMPARE(form->shown().number, qint64(1));
        const auto rows = conn_->rows(QStringLiteral("SELECT radif, mahal, arja_date FROM kavon_arja ORDER BY radif"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].at(0).toInt(), 2);
        QCOMPARE(rows[1].at(2).toString(), empty_date_text);
        QCOMPARE(grid->lines().size(), size_t(2));
        QCOMPARE(grid->cell(1, date), QString());
        // What the notice reads of the lines: place and action.
        const auto places = form->line_places();
        QCOMPARE(places.size(), size_t(2));
        QCOMPARE(places[1].place, QStringLiteral("اداري"));
        QVERIFY(form->line_places(true).empty());

        // The automation answers the first line; the screen shows it again
        // and keeps it as it is.
        conn_->exec(QStringLiteral("UPDATE kavon_arja SET pasokh = 'انجام شد', inbox = 4 WHERE radif = 0"));
        form->go(record::step::first);
        QVERIFY(!(grid->item(0, place)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(1, place)->flags() & Qt::ItemIsEditable);
        grid->set_cell(1, place, QStringLiteral("حقوقي"));
        QVERIFY(form->save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE radif = 0 AND mahal = 'مالي'"
                                      " AND pasokh = 'انجام شد'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE radif = 2 AND mahal = 'حقوقي'")), 1);
    }

    // The internal screen keeps referral and copy lines in two grids.
    void internal_copy_lines()
    {
        auto form = open(3);
        type_new(*form);
        put(*form, "mvahead_faras", QStringLiteral("اداري"));
        put(*form, "mvahead_gir", QStringLiteral("مالي"));
        auto* copies = form->field_as<kit::line_grid>(QStringLiteral("SSDBGrid3"));
        QVERIFY(copies);
        copies->set_cell(0, copies->column_of(QStringLiteral("mahal")), QStringLiteral("بايگاني"));
        QVERIFY(form->save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_copy_int WHERE mahal = 'بايگاني' AND no = 1 AND radif = 0")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja_int")), 0);
    }

    // The secretariat's subjects come from list 2 in text order; its units
    // from list 27 on the own side only; the incoming and outgoing archive
    // place is typed freely, the internal one offered from list 8 and taking
    // any text; the archive box is saved with the letter.
    void pick_lists_of_the_edition()
    {
        for (const char* subject : {"فروش", "اداري", "خريد"})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"),
                        {QString::fromUtf8(subject)});
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (8, 'قفسه 1', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO list_group (code, explain, company, radif, number) VALUES (27, 'مالي', 1, '1', '1')"));
        conn_->exec(QStringLiteral("INSERT INTO list_group (code, explain, company, radif, number) VALUES (108, 'بيروني', 1, '1', '1')"));
        for (const char* actioner : {"مدير", "حسابدار"})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (10, ?, 1, 0)"),
                        {QString::fromUtf8(actioner)});
        auto in = open(1);
        auto* subject = in->field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        in->pick_lists().fill(subject);
        QCOMPARE(entries(subject), (QStringList{QStringLiteral("اداري"), QStringLiteral("خريد"), QStringLiteral("فروش")}));
        auto* actioner = in->field_as<kit::pick_box>(QStringLiteral("maghdam"));
        in->pick_lists().fill(actioner);
        QCOMPARE(entries(actioner), (QStringList{QStringLiteral("حسابدار"), QStringLiteral("مدير")}));
        QVERIFY(!in->field(QStringLiteral("mvahead_faras")));
        auto* unit = in->field_as<kit::pick_box>(QStringLiteral("mvahead_gir"));
        in->pick_lists().fill(unit);
        QCOMPARE(entries(unit), QStringList{QStringLiteral("مالي")});
        QVERIFY(in->field_as<QLineEdit>(QStringLiteral("mbaygan_place")));
        QCOMPARE(in->field_as<QLineEdit>(QStringLiteral("mdaftar_num"))->maxLength(), 5);
        QCOMPARE(in->field_as<QLineEdit>(QStringLiteral("mparvandeh"))->maxLength(), 20);

        auto out = open(2);
        QVERIFY(!out->field(QStringLiteral("mvahead_gir")));
        auto* sender_unit = out->field_as<kit::pick_box>(QStringLiteral("mvahead_faras"));
        out->pick_lists().fill(sender_unit);
        QCOMPARE(entries(sender_unit), QStringList{QStringLiteral("مالي")});

        // Its buttons: the subject list's, the party card; no letter links;
        // the internal archive places' list.
        QVERIFY(in->link_button(QStringLiteral("SSCommand4")));
        QVERIFY(in->link_button(QStringLiteral("SSCommand1")));
        QVERIFY(!in->link_button(QStringLiteral("SSCommand12")) && !in->link_button(QStringLiteral("SSCommand13")));
        QVERIFY(out->link_button(QStringLiteral("SSCommand2")));

        auto internal = open(3);
        QVERIFY(internal->link_button(QStringLiteral("SSCommand2")));
        QCOMPARE(internal->link_button(QStringLiteral("SSCommand2"))->toolTip(), QStringLiteral("ليست محلهاي بايگاني"));
        auto* place = qobject_cast<QComboBox*>(internal->field(QStringLiteral("mbaygan_place")));
        QVERIFY(place && place->isEditable());
        type_new(*internal);
        put(*internal, "mvahead_faras", QStringLiteral("مالي"));
        put(*internal, "mvahead_gir", QStringLiteral("مالي"));
        place->showPopup();
        QCOMPARE(entries(place), QStringList{QStringLiteral("قفسه 1")});
        place->hidePopup();
        place->setEditText(QStringLiteral("کمد 4"));
        internal->field_as<QCheckBox>(QStringLiteral("mbaygan"))->setChecked(true);
        QVERIFY(internal->save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE baygan = 1 AND baygan_place = 'کمد 4'")), 1);
    }

    // Another station deletes an earlier letter while this screen shows
    // letter 2: the save is refused and the screen shows what number 2
    // holds now; nothing is written.
    void save_after_another_station_deleted()
    {
        for (qint64 n = 1; n <= 3; ++n)
            test::put_letter(*conn_, 1, n);
        auto form = open(1);
        form->go(record::step::previous);
        QCOMPARE(form->shown().number, qint64(2));
        const auto other = connection::open(conn_->params());
        letters::letter_store theirs(test::letter_login(*other, test::letter_session()), letters::letter_kind::incoming,
                                     letters::store_use::register_screen, letter_edition::secretariat);
        QVERIFY(theirs.remove(theirs.loaded(*theirs.find(1))).ok());
        form->field_as<QLineEdit>(QStringLiteral("mpeavast"))->setText(QStringLiteral("دو برگ"));
        QVERIFY(!form->save());
        QVERIFY(!dialogues_.shown.isEmpty());
        QCOMPARE(dialogues_.shown.last(), record::texts::changed_meanwhile);
        QCOMPARE(form->shown().number, qint64(2));
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("mnameh_num"))->text(), QStringLiteral("N-3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE peavast = 'دو برگ'")), 0);
    }

    // Esc leaves a secretariat letter screen open; the automation's closes.
    void escape_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<bool>("closes");
        QTest::newRow("secretariat") << letter_edition::secretariat << false;
        QTest::newRow("automation") << letter_edition::automation << true;
    }

    void escape()
    {
        QFETCH(letter_edition, edition);
        QFETCH(bool, closes);
        install_escape_closer();
        auto form = open(1, edition);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget* number = form->field(QStringLiteral("mnameh_num"));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(form->isVisible(), !closes);
    }

    // The finalise button opens the register's own finalise dialog (once
    // it said in the status bar that the dialog was not built yet).
    void finalise_opens_its_dialog()
    {
        register_secretariat_forms();
        current_login() = state_;
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        main.statusBar();
        QVERIFY(open_form(QStringLiteral("kavon_nameh_out")));
        QVERIFY(area->currentSubWindow());
        auto* form = qobject_cast<letter_form*>(area->currentSubWindow()->widget());
        QVERIFY(form);
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        form->open_finalise();
        QCOMPARE(opened, QStringLiteral("kavon_nameh_out_final"));
        QVERIFY(main.statusBar()->currentMessage() != kit::not_built_text());
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_save_screen)
#include "tst_letter_sec_save_screen.moc"
