// The letter screens' result list on the engine under test: the design
// layout, the three column-group boxes and what a search and a return to
// the list do to the groups shown.
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

class tst_letter_result_groups : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;
    std::unique_ptr<QTemporaryDir> layouts_;

    std::unique_ptr<letter_form> open(int kind)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(kind), state_);
        form->machine();   // the opening load
        return form;
    }

    // The names of the result list's columns shown, in the list's order.
    static QString shown_columns(letter_form& form)
    {
        QStringList out;
        const auto columns = letters::letter_store::result_columns(letters::letter_kind(form.variant().kind));
        for (int c = 0; c < int(columns.size()); ++c)
            if (!form.list_grid()->isColumnHidden(c))
                out << columns[size_t(c)].name;
        return out.join(u' ');
    }

    static int column_of(letter_form& form, const QString& name)
    {
        const auto columns = letters::letter_store::result_columns(letters::letter_kind(form.variant().kind));
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[size_t(c)].name == name)
                return c;
        return -1;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables);
        test::create_tables(*conn_, test::letter_screen_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        test::grant_letter_rights();
        state_ = test::admin_session(conn_, 7, 1);
        layouts_ = std::make_unique<QTemporaryDir>();
        current_login() = state_;
        current_login().grid_layout_folder = layouts_->path();
        dialogues_.start();
        for (int kind = 1; kind <= 3; ++kind)
            for (int n = 1; n <= 3; ++n)
                test::put_letter(*conn_, kind, n);
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        current_login() = login_state{};
    }

    // Opening on a stored letter ticks the first box; ticking another shows
    // its group and clears the others, whose groups go. On the internal
    // screen the first box never hides the sender's unit.
    void ticking_groups_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("shown");
        const QString fixed = QStringLiteral("nameh_date daftar_date nameh_num daftar_num");
        QTest::newRow("in, as opened") << 1 << 1 << true
                                       << "mozoh vahead_gir gir vahead_faras faras peavast " + fixed;
        QTest::newRow("in, classification") << 1 << 2 << true
                                            << "morsal nameh tabag olaviat vahead_faras " + fixed;
        QTest::newRow("out, archive") << 2 << 3 << true << "attach baygan_place baygan_date vahead_faras " + fixed;
        QTest::newRow("out, first cleared") << 2 << 1 << false << "vahead_faras " + fixed;
        QTest::newRow("internal, first cleared") << 3 << 1 << false << "vahead_faras " + fixed;
        QTest::newRow("internal, classification") << 3 << 2 << true
                                                  << "morsal nameh tabag olaviat vahead_faras " + fixed;
    }

    void ticking_groups()
    {
        QFETCH(int, kind);
        QFETCH(int, box);
        QFETCH(bool, tick);
        QFETCH(QString, shown);
        auto form = open(kind);
        QVERIFY(form->column_group_box(1)->isChecked());
        form->column_group_box(box)->setChecked(tick);
        QCOMPARE(shown_columns(*form), shown);
        int ticked = 0;
        for (int n = 1; n <= 3; ++n)
            ticked += form->column_group_box(n)->isChecked() ? 1 : 0;
        QCOMPARE(ticked, tick ? 1 : 0);
        QCOMPARE(form->column_group_box(box)->isChecked(), tick);
    }

    // The archive group widens the remarks and narrows the archive date;
    // going back to the list keeps the group, a search brings back the
    // saved layout while the box stays ticked.
    void search_restores_the_saved_layout()
    {
        auto form = open(1);
        QTabWidget* tabs = form->tabs();
        const int attach = column_of(*form, QStringLiteral("attach"));
        const int date = column_of(*form, QStringLiteral("baygan_date"));
        QVERIFY(form->list_grid()->isColumnHidden(attach));
        QVERIFY(form->search());
        tabs->setCurrentIndex(form->list_tab());
        form->column_group_box(3)->setChecked(true);
        QCOMPARE(form->list_grid()->columnWidth(attach), twips(5800));
        QCOMPARE(form->list_grid()->columnWidth(date), twips(1200));
        QVERIFY(form->list_grid()->itemDelegateForColumn(date));

        tabs->setCurrentIndex(form->entry_tab());
        tabs->setCurrentIndex(form->list_tab());
        QVERIFY(!form->list_grid()->isColumnHidden(attach));
        QCOMPARE(form->list_grid()->columnWidth(attach), twips(5800));

        tabs->setCurrentIndex(form->entry_tab());
        QVERIFY(form->search());
        tabs->setCurrentIndex(form->list_tab());
        QVERIFY(form->list_grid()->isColumnHidden(attach));
        QVERIFY(!form->list_grid()->itemDelegateForColumn(date));
        QVERIFY(form->column_group_box(3)->isChecked());
        QCOMPARE(form->list_grid()->model()->rowCount(), 3);
    }

    // A long result is listed from its numbers, its columns read a page at
    // a time; a letter deleted after the search leaves its row blank.
    void long_result_read_by_pages()
    {
        for (int n = 4; n <= 450; ++n)
            test::put_letter(*conn_, 1, n);
        auto form = open(1);
        QVERIFY(form->search());
        QAbstractItemModel* list = form->list_grid()->model();
        QCOMPARE(list->rowCount(), 450);
        const int number = column_of(*form, QStringLiteral("daftar_num"));
        const int letter_number = column_of(*form, QStringLiteral("nameh_num"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE no_sanad = 1 AND daftar_num = 420"));
        QCOMPARE(list->index(449, number).data().toString(), QStringLiteral("450"));
        QCOMPARE(list->index(449, letter_number).data().toString(), QStringLiteral("N-450"));
        QCOMPARE(list->index(0, number).data().toString(), QStringLiteral("1"));
        QCOMPARE(list->index(419, number).data().toString(), QString());
        QCOMPARE(list->index(418, number).data().toString(), QStringLiteral("419"));
    }
};

KAVON_DB_TEST_MAIN(tst_letter_result_groups)
#include "tst_letter_result_groups.moc"
