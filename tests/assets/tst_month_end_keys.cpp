// The month-end keys the depreciation runs write, read back on the engine
// under test in a leap year (1403) and a common year (1405): after a
// yearly run with the scrap option the card that went to scrap in Esfand
// is saved again through its register and rules, and every asset report
// computes with the dates it proposes, and the exchange files carry the
// keys to another company; the same day typed into a report's date box is
// refused in the common year. A repair saved with its dates
// empty, typed or without a year keeps them as the boxes gave them.
#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

#include "assets/asset_card.h"
#include "assets/asset_exchange.h"
#include "assets/depreciation/depreciation_run.h"
#include "assets/depreciation/repair_records.h"
#include "assets/reports/asset_report_screens.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/work_progress.h"
#include "kit/grid/data_grid.h"
#include "kit/report/computed_report.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/message_forms.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;
using store::declared_record;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

const kit::computed_report_decl& report_of(const QString& form)
{
    if (form.startsWith(QLatin1String("amval_cardex_")))
        return holdings_report(form);
    if (form.startsWith(QLatin1String("amval_asset_")))
        return depreciation_report(form);
    if (form.startsWith(QLatin1String("amval_sood_")))
        return disposal_report(form);
    return rollforward_report();
}

} // namespace

class tst_month_end_keys : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    QString one(const QString& sql, const QVariantList& params = {}) { return test::joined_rows(*conn_, sql, params).value(0); }

    // A card in service from the year's first day, worn out over the twelve
    // months of the year (one year of life, nothing left for scrap), and
    // the year booked with the scrap option.
    void booked_year(const QString& year)
    {
        current_login().current_fiscal_year = year;
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "81"}, {"name", u8("اثاثيه")}});
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C1"}, {"center_name", u8("مركز")}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"company", 1}, {"label", "1"}, {"label_name", u8("ميز")}, {"unit", u8("عدد")},
                       {"tamam", 1200000}, {"daftar", 1200000}, {"date", year + QStringLiteral("/01/01")},
                       {"ravash", u8("مستقيم")}, {"mofid", 1}, {"moein", "81"}, {"part", "P1"}, {"center", "C1"}, {"final", "1"}});
        run_request r;
        r.fiscal_year = year.toInt();
        r.scrap = true;
        QCOMPARE(run_year(test::store_login(*conn_), r, unwatched_progress()), run_outcome::done);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
                                 QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"),
                                 QStringLiteral("amval_asset_line_sums"), QStringLiteral("amval_sanad_save"),
                                 QStringLiteral("amval_carbar_control"), QStringLiteral("amval_setup"),
                                 QStringLiteral("amval_machine"), QStringLiteral("amval_tamir"), QStringLiteral("amval_gardan"),
                                 QStringLiteral("amval_moein"), QStringLiteral("stock_part"), QStringLiteral("center"),
                                 QStringLiteral("projeh"), QStringLiteral("stock_stock"), QStringLiteral("list_group"),
                                 QStringLiteral("tables_status"), QStringLiteral("center_setup"),
                                 QStringLiteral("projeh_setup"), QStringLiteral("printer_driver"),
                                 QStringLiteral("hasab_hasab")});
        current_login() = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_CART")});
    }

    void init() { fixture_.wipe(); }

    void cleanup() { dialogues_.stop(); }

    void yearly_keys_read_back_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("1403, leap") << "1403";
        QTest::newRow("1405, common") << "1405";
    }
    void yearly_keys_read_back()
    {
        QFETCH(QString, year);
        booked_year(year);
        const QString esfand = year + QStringLiteral("/12/30");
        QCOMPARE(one(QStringLiteral("SELECT asghat || '|' || asghat_date FROM amval_sanad")), QStringLiteral("1|") + esfand);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE date = ? AND asset = 100000"), {esfand}),
                 QStringLiteral("1"));

        // The booked card, taken back from final, saved again through its
        // register and its rules, its run rows among its value rows.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '0'"));
        store::register_store cards(*asset_card_register(), test::store_login(*conn_));
        const std::optional<declared_record> loaded = cards.load(QStringLiteral("1"));
        QVERIFY(loaded);
        QVERIFY(!card_rule_refusal(loaded->row, loaded->lines, true));
        declared_record changed = *loaded;
        changed.row.set(QStringLiteral("attach"), u8("بازديد شد"));
        const store::save_outcome saved = cards.save(changed, &*loaded);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(one(QStringLiteral("SELECT attach || '|' || asghat_date FROM amval_sanad")), u8("بازديد شد|") + esfand);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE date = ?"), {esfand}), QStringLiteral("1"));

        conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '1'"));

        // Every asset report computes with the dates it proposes (the
        // holdings at opening, the others by their button); the scrap loss
        // proposes the day of the scrap and finds the card.
        dialogues_.start();
        for (const QString& form : asset_report_forms()) {
            kit::computed_report_screen s(report_of(form), current_login());
            if (form == QLatin1String("amval_cardex_center"))
                QVERIFY(!s.used_inputs(QStringLiteral("SSDBGrid1")).isEmpty());
            else if (!form.startsWith(QLatin1String("amval_cardex_")))
                QVERIFY2(s.calculate(), qPrintable(form));
            QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(form + u' ' + dialogues_.shown.join(u'|')));
            if (form == QLatin1String("amval_sood_asghat")) {
                QCOMPARE(s.inputs().value(QStringLiteral("mdate2")).toString(), esfand);
                QCOMPARE(int(s.shown_rows(QStringLiteral("SSDBGrid1")).size()), 1);
            }
        }
    }

    // The booked set carried in the exchange files to another company:
    // the files' keys pass the import's checks and land as they were.
    void exchanged_keys_data() { yearly_keys_read_back_data(); }
    void exchanged_keys()
    {
        QFETCH(QString, year);
        booked_year(year);
        test::put_row(*conn_, QStringLiteral("stock_part"), {{"company", 2}, {"number", "P1"}, {"name", u8("ميز")}});
        test::put_row(*conn_, QStringLiteral("hasab_hasab"), {{"company", 2}, {"number", "81"}, {"level_hasab", 4}});
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 2}, {"center_code", "C1"}, {"center_name", u8("مركز")}});
        const QString path = dir_.filePath(year);
        QVERIFY(QDir().mkpath(path));
        const asset_export_result out = export_assets(test::store_login(*conn_), {}, path);
        QVERIFY2(out.done, qPrintable(out.message));
        QCOMPARE(check_asset_import(test::store_login(*conn_, 2), path).message, QString());
        const asset_import_result in = import_assets(test::store_login(*conn_, 2), path);
        QVERIFY2(in.done, qPrintable(in.message));
        const QString esfand = year + QStringLiteral("/12/30");
        QCOMPARE(one(QStringLiteral("SELECT asghat_date FROM amval_sanad WHERE company = 2")), esfand);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset WHERE company = 2 AND date = ?"), {esfand}),
                 QStringLiteral("1"));
    }

    // Typed into the scrap loss's to-date box, Esfand 30 is a day of the
    // leap year only: the real message names the day and nothing computes.
    void typed_esfand_30_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("1403, leap") << "1403" << QString();
        QTest::newRow("1405, common") << "1405" << date_messages::day_range;
    }
    void typed_esfand_30()
    {
        QFETCH(QString, year);
        QFETCH(QString, refusal);
        booked_year(year);
        kit::computed_report_screen s(disposal_report(QStringLiteral("amval_sood_asghat")), current_login());
        auto* to = s.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"));
        QVERIFY(to);
        QCOMPARE(to->date_problem(), QString());   // the proposed key stands
        to->clear();
        to->setCursorPosition(0);
        QTest::keyClicks(to, year + QStringLiteral("1230"));
        QCOMPARE(to->date_text(), year + QStringLiteral("/12/30"));
        QCOMPARE(to->date_problem(), refusal);
        QString shown;
        if (!refusal.isEmpty())
            test::when_modal(
                [&shown](QWidget* modal) {
                    if (auto* form = qobject_cast<msg_form*>(modal))
                        shown = form->label_text();
                    static_cast<QDialog*>(modal)->accept();
                },
                test::modal_wait::after_pending_events);
        QCOMPARE(s.calculate(), refusal.isEmpty());
        QCOMPARE(shown.trimmed(), refusal.trimmed());
    }

    // A repair's two dates as the boxes give them, read back unchanged.
    void repair_dates_as_given_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("empty") << "    /  /  ";
        QTest::newRow("typed") << "1402/05/01";
        QTest::newRow("year left blank") << "    /05/01";
    }
    void repair_dates_as_given()
    {
        QFETCH(QString, date);
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{"company", 1}, {"label", "10"}, {"part", "P7"}});
        store::register_store repairs(*repair_register(), test::store_login(*conn_));
        declared_record r;
        r.row = {{QStringLiteral("serial"), 0},          {QStringLiteral("date"), date},
                 {QStringLiteral("label"), QStringLiteral("10")}, {QStringLiteral("part"), QString()},
                 {QStringLiteral("tamir_name"), u8("تعميرگاه")},  {QStringLiteral("tamir_date"), date},
                 {QStringLiteral("tamir_tel"), QStringLiteral("021")}, {QStringLiteral("tamir_money"), QStringLiteral("500")},
                 {QStringLiteral("attach"), QString()}};
        const store::save_outcome out = repairs.save(r, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        // Read as stored, untrimmed.
        const std::vector<QVariantList> stored = conn_->rows(QStringLiteral("SELECT date, tamir_date FROM amval_tamir"));
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored.front().value(0).toString(), date);
        QCOMPARE(stored.front().value(1).toString(), date);
        const std::optional<declared_record> loaded = repairs.load(qint64(1));
        QVERIFY(loaded);
        QCOMPARE(loaded->row.text(QStringLiteral("tamir_date")), date);
    }
};

KAVON_DB_TEST_MAIN(tst_month_end_keys)
#include "tst_month_end_keys.moc"
