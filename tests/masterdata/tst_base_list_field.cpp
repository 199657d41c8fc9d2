// A list box over a base list: it offers the company's stored names as they
// stand each time it opens, refuses a typed name the list does not hold,
// and keeps a record's stored name that has since left the list.
#include <QApplication>
#include <QTest>

#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_editor.h"
#include "services/login_state.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

class tst_base_list_field : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    QStringList& shown_ = talk_.shown;
    short& answer_ = talk_.answer;

    // Replaces the company's list, as its list screen does.
    void store_list(const list_definition& list, const QStringList& names, int company = 1)
    {
        list_editor editor(list, *conn_, company);
        editor.load();
        std::vector<list_entry> rows;
        for (const QString& n : names)
            rows.push_back({n, {}});
        editor.replace_rows(std::move(rows));
        QCOMPARE(int(editor.save().outcome), int(list_save_result::saved));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {"list_group", "list_desc", "tables_status", "carbar_control"});
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().invalid_value_message = u("مقدار نامعتبر است");
    }

    void init() { talk_.start(); }
    void cleanup() { talk_.stop(); }

    void offers_the_list_as_stored_when_it_opens_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("a list of list_group") << QStringLiteral("list_tabag_center");
        QTest::newRow("a list of list_desc") << QStringLiteral("list_mozoh_nameh");
    }

    void offers_the_list_as_stored_when_it_opens()
    {
        QFETCH(QString, form);
        const list_definition& list = *find_list(form);
        for (const char* t : {"list_group", "list_desc", "tables_status"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        store_list(list, {u("اداري"), u("مالي")});
        store_list(list, {u("فني")}, 2);   // another company's list is not offered
        QWidget page;
        kit::declared_fields fields({base_list_field(QStringLiteral("mgroup"), u("گروه"),
                                                     QStringLiteral("group_name"), 50, list.store, list.code)});
        fields.build(&page, 0);
        auto* box = fields.box_as<kit::pick_box>(QStringLiteral("mgroup"));
        fields.show_row({{QStringLiteral("group_name"), u("مالي")}});
        box->showPopup();
        box->hidePopup();
        QCOMPARE(box->count(), 2);

        // The list changes: the name shown is no longer in it, a new one is.
        store_list(list, {u("اداري"), u("بازرگاني")});
        QVERIFY(!fields.refused());   // the stored name, untouched, is kept
        box->showPopup();
        box->hidePopup();
        QCOMPARE(box->findText(u("بازرگاني")) >= 0, true);
        QCOMPARE(box->findText(u("فني")), -1);

        // Typed anew, the lost name is refused; a name of the list is taken.
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(u("مالي"));
        QVERIFY(!box->check_value());
        QCOMPARE(shown_, QStringList{u("مقدار نامعتبر است گروه ")});
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(u("بازرگاني"));
        QVERIFY(!fields.refused());
        QCOMPARE(fields.read_row().value(QStringLiteral("group_name")).toString(), u("بازرگاني"));
    }
};

KAVON_DB_TEST_MAIN(tst_base_list_field)
#include "tst_base_list_field.moc"
