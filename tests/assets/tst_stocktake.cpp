// The stocktake on the engine under test: a label file read by its comma
// and quote rules in UTF-8 (with or without its mark) or the Arabic code
// page, each label looked up among the company's cards, the count saved in
// one transaction keeping only the labels that still name one card, the
// screen refusing an unannounced stocktake; and the differences between
// the register and the stored count.
#include <QCheckBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "assets/books/stocktake.h"
#include "assets/books/stocktake_differences.h"
#include "assets/books/stocktake_form.h"
#include "database/connection.h"
#include "kit/book/book_screen.h"
#include "services/data_root.h"
#include "services/files/code_page.h"
#include "services/login_state.h"
#include "tests/assets/book_rows.h"
#include "tests/support/admin_session.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

class tst_stocktake : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    void card(const QString& label, const QString& name, test::row_values more = {}, short company = 1)
    {
        more.push_back({QStringLiteral("label_name"), name});
        test::asset_card_row(*conn_, label, more, company);
    }
    void announce(int value)
    {
        conn_->exec(QStringLiteral("DELETE FROM amval_setup"));
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{"company", 1}, {"amval_gardan", value}});
    }
    QStringList stored()
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT label, radif FROM amval_gardan WHERE company = 1 ORDER BY radif")))
            out << r[0].toString() + u':' + r[1].toString();
        return out;
    }
    QString file_of(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("labels.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    static QStringList column(const stocktake_form& form, int c)
    {
        QStringList out;
        for (int r = 0; r < form.rows()->rowCount(); ++r)
            out << form.rows()->item(r, c)->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_gardan", "amval_setup", "list_group", "tables_status", "center", "center_setup", "projeh_setup", "stock_setup"});
        data_root::set(test::temp_data_root());
    }

    void init()
    {
        fixture_.wipe();
        card(QStringLiteral("007"), u("ميز"));
        card(QStringLiteral("100"), u("صندلي"));
        card(QStringLiteral("a,b"), u("قفسه"));
        card(QStringLiteral("200"), u("كمد"));
        card(QStringLiteral("100"), u("ديگري"), {}, 2);
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    void file_items_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("a line each, blanks trimmed") << QByteArray("100 \r\n007\n") << QStringList{"100", "007"};
        QTest::newRow("two on a line") << QByteArray("100,200\n") << QStringList{"100", "200"};
        QTest::newRow("quoted comma") << QByteArray("\"a,b\"\n") << QStringList{"a,b"};
        QTest::newRow("a blank line") << QByteArray("100\n\n200") << QStringList{"100", "", "200"};
        QTest::newRow("with the mark") << QByteArray("\xEF\xBB\xBF" "007\n") << QStringList{"007"};
        QTest::newRow("UTF-8 Persian") << u("ميز۱\n").toUtf8() << QStringList{u("ميز۱")};
        QTest::newRow("the Arabic code page") << to_cp1256(u("ميز\n")) << QStringList{u("ميز")};
    }

    void file_items()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        QCOMPARE(label_file_items(bytes), items);
    }

    // A label of one card of the company gets its name; one of no card
    // (leading zeros count) none.
    void look_up()
    {
        const auto found = look_up_labels(test::store_login(*conn_, 1), {"007", "7", " 100 ", ""});
        QCOMPARE(found.size(), size_t(4));
        QCOMPARE(found[0].name, u("ميز"));
        QVERIFY(found[0].found && !found[1].found && found[2].found && !found[3].found);
        QCOMPARE(found[2].label, QStringLiteral("100"));
        QCOMPARE(found[2].name, u("صندلي"));
        QCOMPARE(found[1].name, QString());
    }

    // The screen: read a file, append a second after "no", save: radif 1
    // and 3 with the unknown label's gap; reopening lists the count.
    void read_append_and_save()
    {
        announce(1);
        stocktake_form form(current_login());
        QVERIFY(form.check_announced());
        form.path_box()->setText(file_of("007\nXX\n"));
        form.read_file();
        QCOMPARE(column(form, 0), (QStringList{"007", "XX"}));
        QCOMPARE(column(form, 1), (QStringList{u("ميز"), QString()}));
        QCOMPARE(column(form, 2), (QStringList{"1", "0"}));
        dialogues_.answers = {0};
        form.path_box()->setText(file_of("\"a,b\"\n"));
        form.read_file();
        QCOMPARE(column(form, 0), (QStringList{"007", "XX", "a,b"}));
        QCOMPARE(dialogues_.shown.first(), stocktake_texts::clear_question);
        dialogues_.shown.clear();
        QVERIFY(form.save());
        QCOMPARE(dialogues_.shown, (QStringList{stocktake_texts::save_question, stocktake_texts::saved}));
        QCOMPARE(stored(), (QStringList{"007:1", "a,b:3"}));
        stocktake_form again(current_login());
        QCOMPARE(column(again, 0), (QStringList{"007", "a,b"}));
        QCOMPARE(column(again, 2), (QStringList{"1", "1"}));
    }

    // A wrong path says so and reads nothing; a "no" to the save keeps
    // the stored count.
    void wrong_path_and_no()
    {
        announce(1);
        stocktake_form form(current_login());
        form.path_box()->setText(dir_.filePath(QStringLiteral("none.txt")));
        form.read_file();
        QCOMPARE(dialogues_.shown, QStringList{stocktake_texts::no_path});
        QCOMPARE(form.rows()->rowCount(), 0);
        form.path_box()->setText(file_of("100\n"));
        form.read_file();
        dialogues_.answer = 0;
        QVERIFY(!form.save());
        QCOMPARE(stored(), QStringList{});
    }

    // A card relabelled after the list was read: its old label is not
    // stored, though the list still shows the name.
    void stale_name_not_stored()
    {
        announce(1);
        stocktake_form form(current_login());
        form.path_box()->setText(file_of("007\n100\n"));
        form.read_file();
        QCOMPARE(column(form, 2), (QStringList{"1", "1"}));
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET label = '0077' WHERE label = '007' AND company = 1"));
        QVERIFY(form.save());
        QCOMPARE(stored(), QStringList{"100:2"});
    }

    // A setting of 0, or no settings row, refuses and closes; no row made.
    void not_announced_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("setting 0") << 0;
        QTest::newRow("no settings row") << -1;
    }

    void not_announced()
    {
        QFETCH(int, setting);
        conn_->exec(QStringLiteral("DELETE FROM amval_setup"));
        if (setting >= 0)
            announce(setting);
        stocktake_form form(current_login());
        form.show();
        QVERIFY(!form.check_announced());
        QCOMPARE(dialogues_.shown, QStringList{stocktake_texts::not_announced});
        QVERIFY(!form.isVisible());
        QCOMPARE(conn_->rows(QStringLiteral("SELECT company FROM amval_setup")).size(), size_t(setting >= 0 ? 1 : 0));
    }

    // The differences: the cards in use not counted, or counted; a label
    // counted twice listed once; unfinalised and disposed cards in neither.
    void differences_data()
    {
        QTest::addColumn<QStringList>("counted");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");
        const QStringList in_use{"007", "100", "200", "a,b"};
        QTest::newRow("no count: all not found") << QStringList{} << "mogayar" << in_use;
        QTest::newRow("no count: none found") << QStringList{} << "not_mogayar" << QStringList{};
        QTest::newRow("counted twice, found once") << QStringList{"100", "100", "SOLD", "DRAFT"} << "not_mogayar"
                                                   << QStringList{"100"};
        QTest::newRow("not found") << QStringList{"100", "SOLD", "DRAFT"} << "mogayar"
                                   << QStringList{"007", "200", "a,b"};
    }

    void differences()
    {
        QFETCH(QStringList, counted);
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        card(QStringLiteral("SOLD"), u("فروخته"), {{"sale", 1}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"label", "DRAFT"}, {"company", 1}, {"final", "0"}, {"label_name", u("پيش نويس")}});
        int radif = 0;
        for (const QString& l : counted)
            test::put_row(*conn_, QStringLiteral("amval_gardan"), {{"label", l}, {"radif", ++radif}, {"company", 1}});
        kit::book_screen screen(stocktake_differences(), current_login());
        QVERIFY(screen.panel()->box_as<QCheckBox>(QStringLiteral("mogayar"))->isChecked());
        QVERIFY(test::fill(screen, kind, QStringLiteral("1")));
        QVERIFY(screen.calculate());
        QCOMPARE(test::listed_labels(screen), listed);
        if (!listed.isEmpty())
            QCOMPARE(screen.rows()->index(0, screen.rows()->column_of(QStringLiteral("mogayar"))).data().toString(), u("مغايرت"));
        // Neither kind ticked keeps the list; the clearing keeps the kind.
        screen.panel()->box_as<QCheckBox>(kind)->setChecked(false);
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{"label", "NEW"}, {"company", 1}, {"final", "1"}});
        QVERIFY(screen.calculate());
        QCOMPARE(screen.rows()->rowCount(), int(listed.size()));
        screen.panel()->box_as<QCheckBox>(kind)->setChecked(true);
        screen.clear();
        QVERIFY(screen.panel()->box_as<QCheckBox>(kind)->isChecked());
    }
};

KAVON_DB_TEST_MAIN(tst_stocktake)
#include "tst_stocktake.moc"
