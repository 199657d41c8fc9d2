// The cardex screen frame over a small declaration whose letters a test
// source hands out: the opening dates and state, the state boxes swapping
// the columns and the letters, the key row fetching, a letter listed once
// per line, the archive and action boxes, and the open button by state.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/store/query_model.h"
#include "database/store/register_store.h"
#include "kit/cardex/cardex_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include <memory>
#include <QPointer>
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// What the test source hands out and what it was asked.
struct fake_letters {
    kit::cardex_span span;
    std::map<std::pair<QString, bool>, std::vector<QVariant>> letters;   // (key, incoming) -> letter numbers
    std::vector<kit::cardex_request> asked;
    QStringList actions;
};

class fake_source : public kit::cardex_source {
public:
    fake_source(const store::login& who, fake_letters& data) : who_(who), data_(data) {}

    store::declared_query key_query(bool incoming) const override
    {
        store::declared_query q(who_.db(), QStringLiteral("kavon_sanad"));
        q.select({QStringLiteral("daftar_num")}).equal(QStringLiteral("no_sanad"), incoming ? 1 : 2);
        return q;
    }
    std::vector<QVariant> find(const kit::cardex_request& r) const override
    {
        data_.asked.push_back(r);
        const auto found = data_.letters.find({r.key, r.incoming});
        return found == data_.letters.end() ? std::vector<QVariant>{} : found->second;
    }
    // Each cell tells the field, the kind and the letter it was read for.
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields, bool incoming) const override
    {
        std::vector<QVariantList> out;
        for (const QVariant& k : keys) {
            QVariantList row;
            for (const QString& f : fields)
                row << (f == QLatin1String("daftar_num") ? QVariant(k.toLongLong())
                                                         : QVariant(QStringLiteral("%1 %2 %3").arg(f, incoming ? "in" : "out", k.toString())));
            out.push_back(row);
        }
        return out;
    }
    routines::record_set keys() const override
    {
        return routines::record_set({QStringLiteral("title"), QStringLiteral("code")},
                                    {{QStringLiteral(" اول "), QStringLiteral("1")}, {QStringLiteral("دوم"), QStringLiteral("2")}});
    }
    kit::cardex_span span() const override { return data_.span; }
    QStringList actions() const override { return data_.actions; }

private:
    store::login who_;
    fake_letters& data_;
};

fake_letters* current_data = nullptr;

kit::cardex_decl declaration(bool two_states)
{
    kit::cardex_decl d;
    d.form_name = two_states ? QStringLiteral("test_cardex_states") : QStringLiteral("test_cardex_places");
    d.caption = QStringLiteral("كاردكس");
    d.key_columns = {{QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("عنوان"), 2000},
                     {QStringLiteral("serial"), QStringLiteral("code"), QStringLiteral("كد"), 800}};
    d.key_of = [](const QVariantMap& row) { return row.value(QStringLiteral("code")).toString().trimmed(); };
    kit::cardex_column unit_in{QStringLiteral("vahead_gir"), QStringLiteral("واحد گيرنده")};
    unit_in.shown_out = false;
    kit::cardex_column unit_out{QStringLiteral("vahead_faras"), QStringLiteral("واحد فرستنده")};
    unit_out.shown_in = false;
    kit::cardex_column party{QStringLiteral("gir"), QStringLiteral("گيرنده"), QStringLiteral("name_gir"),
                             QStringLiteral("gir_name")};
    d.columns = {unit_in, unit_out, party, {QStringLiteral("daftar_num"), QStringLiteral("رديف دفتر")}};
    d.print_fields = {QStringLiteral("mozoh")};
    d.two_states = two_states;
    d.archive_boxes = d.action_combo = !two_states;
    d.open_in = {QStringLiteral("test_register_in"), QStringLiteral("menu_test_in")};
    d.open_out = {QStringLiteral("test_register_out"), QStringLiteral("menu_test_out")};
    d.source = [](const store::login& who) -> std::unique_ptr<kit::cardex_source> {
        return std::make_unique<fake_source>(who, *current_data);
    };
    return d;
}

QStringList column_texts(kit::cardex_screen& s, const QString& name)
{
    QStringList out;
    const int c = s.rows()->column_of(name);
    for (int r = 0; r < s.rows()->rowCount(); ++r)
        out << s.rows()->value(r, c).toString();
    return out;
}

} // namespace

class tst_cardex_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    fake_letters data_;
    test::dialogue_recorder dialogues_;
    const kit::cardex_decl states_ = declaration(true);
    const kit::cardex_decl places_ = declaration(false);

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad")});
        // Letter 5 of either kind, 7 incoming: what the pages are read by.
        for (const auto& [number, kind] : {std::pair{5, 1}, std::pair{5, 2}, std::pair{7, 1}})
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company) VALUES (?, ?, 1)"),
                        {number, kind});
        current_data = &data_;
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = invalid;
        data_ = {};
        data_.letters[{QStringLiteral("1"), true}] = {5, 7};
        data_.letters[{QStringLiteral("1"), false}] = {5};
        data_.letters[{QStringLiteral("2"), true}] = {7, 7};
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The from-date opens at the earliest date under rule 1, else at the
    // latest; the to-date at the latest; no letter leaves both empty and
    // the first key's letters unbounded.
    void opening_dates_data()
    {
        QTest::addColumn<QString>("earliest");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("rule 1") << "1403/01/02" << "1403/09/30" << 1 << "1403/01/02" << "1403/09/30";
        QTest::newRow("rule 2") << "1403/01/02" << "1403/09/30" << 2 << "1403/09/30" << "1403/09/30";
        QTest::newRow("no letter") << "" << "" << 1 << "    /  /  " << "    /  /  ";
    }

    void opening_dates()
    {
        QFETCH(QString, earliest);
        QFETCH(QString, latest);
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, to);
        data_.span = {earliest, latest, rule};
        kit::cardex_screen s(states_, current_login());
        QCOMPARE(s.from_box()->date_text(), from);
        QCOMPARE(s.to_box()->date_text(), to);
        QCOMPARE(int(data_.asked.size()), 1);
        QCOMPARE(data_.asked.back().from_date, from);
        QCOMPARE(data_.asked.back().to_date, to);
        QCOMPARE(data_.asked.back().key, QStringLiteral("1"));
        // "تا" copies the from-date; the list waits for the next fetch.
        s.from_box()->set_date_text(QStringLiteral("1403/05/05"));
        s.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
        QCOMPARE(s.to_box()->date_text(), QStringLiteral("1403/05/05"));
        QCOMPARE(int(data_.asked.size()), 1);
    }

    // The screen opens incoming; every click on either box moves it into
    // the other state, exactly one box ticked, the columns and their
    // fields swapped and the state's letters fetched.
    void state_boxes_swap_columns_and_letters()
    {
        kit::cardex_screen s(states_, current_login());
        QVERIFY(s.input_box()->isChecked());
        QVERIFY(!s.output_box()->isChecked());
        QCOMPARE(column_texts(s, QStringLiteral("gir")), (QStringList{"name_gir in 5", "name_gir in 7"}));
        QVERIFY(!s.grid()->isColumnHidden(0));
        QVERIFY(s.grid()->isColumnHidden(1));
        // The print's columns are there, hidden.
        QVERIFY(s.grid()->isColumnHidden(s.rows()->column_of(QStringLiteral("gir_name"))));
        QCOMPARE(column_texts(s, QStringLiteral("mozoh")).value(0), QStringLiteral("mozoh in 5"));

        s.output_box()->click();
        QVERIFY(!s.input_box()->isChecked());
        QVERIFY(s.output_box()->isChecked());
        QVERIFY(!s.incoming());
        QCOMPARE(column_texts(s, QStringLiteral("gir")), QStringList{"gir_name out 5"});
        QVERIFY(s.grid()->isColumnHidden(0));
        QVERIFY(!s.grid()->isColumnHidden(1));
        QVERIFY(!data_.asked.back().incoming);

        s.output_box()->click();   // unticking the ticked box ticks the other
        QVERIFY(s.input_box()->isChecked());
        QVERIFY(!s.output_box()->isChecked());
        QCOMPARE(column_texts(s, QStringLiteral("gir")), (QStringList{"name_gir in 5", "name_gir in 7"}));

        s.input_box()->click();
        QVERIFY(s.output_box()->isChecked());
        QVERIFY(!s.incoming());
    }

    // Another key row lists its letters; a letter met twice is listed
    // twice, both rows read.
    void key_row_fetches()
    {
        kit::cardex_screen s(states_, current_login());
        s.set_key_row(1);
        QCOMPARE(data_.asked.back().key, QStringLiteral("2"));
        QCOMPARE(column_texts(s, QStringLiteral("daftar_num")), (QStringList{"7", "7"}));
        QCOMPARE(column_texts(s, QStringLiteral("gir")), (QStringList{"name_gir in 7", "name_gir in 7"}));
        // The print reads the key list's columns by their fields.
        QCOMPARE(s.key_grid()->model()->headerData(0, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("title"));
        QCOMPARE(s.key_grid()->model()->index(0, 0).data().toString(), QStringLiteral("اول"));
    }

    // Without the boxes the screen lists the incoming state's letters; the
    // archive boxes exclude each other and reach the next fetch only; an
    // action not in the list is refused, naming the action box, and nothing
    // is fetched.
    void archive_and_action_boxes()
    {
        data_.actions = {QStringLiteral("بررسي"), QStringLiteral("اقدام لازم")};
        kit::cardex_screen s(places_, current_login());
        QVERIFY(!s.input_box());
        QCOMPARE(int(data_.asked.size()), 1);
        QVERIFY(data_.asked.back().incoming);
        QCOMPARE(data_.asked.back().archived, -1);

        s.archived_box()->click();
        s.not_archived_box()->click();
        QVERIFY(!s.archived_box()->isChecked());
        QCOMPARE(int(data_.asked.size()), 1);
        s.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QCOMPARE(data_.asked.back().archived, 0);
        s.not_archived_box()->click();
        QVERIFY(s.fetch());
        QCOMPARE(data_.asked.back().archived, -1);

        s.action_box()->setEditText(QStringLiteral(" بررسي "));
        QVERIFY(s.fetch());
        QCOMPARE(data_.asked.back().action, QStringLiteral("بررسي"));
        const size_t asked = data_.asked.size();
        s.action_box()->setEditText(QStringLiteral("ناشناخته"));
        QVERIFY(!s.fetch());
        QCOMPARE(data_.asked.size(), asked);
        QCOMPARE(dialogues_.shown, QStringList{naming_box(invalid, QStringLiteral("اقدام"))});
    }

    // An unknown action refused with the real message form, closed as the
    // user closes it: the screen and its action box stand, and the box has
    // the focus back.
    void unknown_action_with_the_real_message()
    {
        dialogues_.stop();
        data_.actions = {QStringLiteral("بررسي")};
        auto s = std::make_unique<kit::cardex_screen>(places_, current_login());
        s->show();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        QPointer<QComboBox> box = s->action_box();
        box->setEditText(QStringLiteral("ناشناخته"));
        QStringList said;
        test::close_message(said);
        QVERIFY(!s->fetch());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.front().trimmed(), naming_box(invalid, QStringLiteral("اقدام")).trimmed());
        QVERIFY(box);
        s->activateWindow();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->currentText(), QStringLiteral("ناشناخته"));
        dialogues_.start();
    }

    // The open button opens the state's register at the current letter,
    // only with the state's right; an empty list opens nothing.
    void open_follows_state_data()
    {
        QTest::addColumn<bool>("outgoing");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("opened");
        QTest::newRow("incoming") << false << "MENU_TEST_IN" << "test_register_in";
        QTest::newRow("outgoing") << true << "MENU_TEST_OUT" << "test_register_out";
        QTest::newRow("incoming without right") << false << "MENU_TEST_OUT" << "";
        QTest::newRow("outgoing without right") << true << "MENU_TEST_IN" << "";
    }

    void open_follows_state()
    {
        QFETCH(bool, outgoing);
        QFETCH(QString, right);
        QFETCH(QString, opened);
        QString made;
        QVariant key;
        for (const char* form : {"test_register_in", "test_register_out"})
            form_registry::instance().add(QLatin1String(form), [&made, &key, form](const form_args& a) -> QWidget* {
                made = QLatin1String(form);
                key = a.value(QStringLiteral("key"));
                return nullptr;
            });
        rights_result r;
        r.held.insert(right);
        current_rights().set(r);
        kit::cardex_screen s(states_, current_login());
        if (outgoing)
            s.set_incoming(false);
        s.findChild<QPushButton*>(QStringLiteral("sanad"))->click();
        QCOMPARE(made, opened);
        if (!opened.isEmpty())
            QCOMPARE(key.toLongLong(), 5);
        // A key row without letters: nothing opens.
        made.clear();
        s.set_key_row(1);
        if (outgoing) {
            QCOMPARE(s.grid()->row_count(), 0);
            QVERIFY(!s.open_current());
            QVERIFY(made.isEmpty());
        }
        for (const char* form : {"test_register_in", "test_register_out"})
            form_registry::instance().remove(QLatin1String(form));
    }

    // Shown in the main window's area at the default zoom, opened twice
    // (the second time over the layout file the first wrote) and switched
    // both ways: each state shows its own unit column only.
    void shown_screen_keeps_the_state_columns_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 0") << 0;
        QTest::newRow("zoom 25") << 25;
    }

    void shown_screen_keeps_the_state_columns()
    {
        QFETCH(int, zoom);
        QTemporaryDir layouts;
        current_login().grid_layout_folder = layouts.path();
        current_login().zoom_percent = short(zoom);
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1366, 768));
        const auto shown_columns = [](kit::cardex_screen* s) {
            QStringList out;
            for (int c = 0; c < int(s->declaration().columns.size()); ++c)
                if (!s->grid()->isColumnHidden(c))
                    out << s->declaration().columns[size_t(c)].name;
            return out;
        };
        for (int opening = 0; opening < 2; ++opening) {
            auto* s = new kit::cardex_screen(states_, current_login());
            show_form(s);
            QVERIFY(QTest::qWaitForWindowExposed(s));
            QCoreApplication::processEvents();
            QCOMPARE(shown_columns(s), (QStringList{"vahead_gir", "gir", "daftar_num"}));
            s->output_box()->click();
            QCoreApplication::processEvents();
            QCOMPARE(shown_columns(s), (QStringList{"vahead_faras", "gir", "daftar_num"}));
            s->input_box()->click();
            QCoreApplication::processEvents();
            QCOMPARE(shown_columns(s), (QStringList{"vahead_gir", "gir", "daftar_num"}));
            close_form(s);
            QTRY_VERIFY(area->subWindowList().isEmpty());
        }
        set_form_host(nullptr);
        current_login().zoom_percent = 0;
    }
};

KAVON_DB_TEST_MAIN(tst_cardex_screen)
#include "tst_cardex_screen.moc"
