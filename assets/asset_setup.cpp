#include "assets/asset_setup.h"

#include "assets/asset_carry.h"
#include "assets/asset_sums.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema.h"
#include "database/store/declared_store.h"
#include "database/store/logged_write.h"
#include "kit/finalise/period_finalise.h"
#include "kit/settings/settings_page.h"
#include "kit/work/long_task.h"
#include "database/year_store.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::assets {

namespace {

const QString cards_lock = store::table_lock(QStringLiteral("amval_sanad"));

// One unit of work under the cards' lock, without a log row.
void in_one_unit(const store::login& who, const std::function<void(connection&)>& work)
{
    store::logged_write_if<int>(
        who, cards_lock,
        [&](connection& conn) {
            work(conn);
            return 0;
        },
        [](const int&) { return std::optional<store::write_log>(); });
}

// The statements of one run, in order, in one unit of work under the cards'
// lock, without a log row; a stop is heard between two of them.
void run_statements(const store::login& who, const QStringList& statements, work_progress& progress)
{
    in_one_unit(who, [&](connection& conn) {
        progress.begin_step(asset_setup_texts::step_fill, statements.size());
        for (const QString& sql : statements) {
            progress.check_stop();
            QVariantList params;
            for (int i = 0; i < sql.count(u'?'); ++i)
                params << int(who.company);
            conn.exec(sql, params);
            progress.advance();
        }
        progress.check_stop();
    });
}

// The sum of `expression` over the company's value rows of the card, found
// through the index of the rows by card whatever the statistics say (an
// index led by the company alone would walk all its rows for each card).
QString rows_sum(const dialect& sql, const QString& expression)
{
    return QStringLiteral("COALESCE((SELECT SUM(%1) FROM %2 WHERE r.company = amval_sanad.company "
                          "AND r.label = amval_sanad.label), 0)")
        .arg(expression, sql.through_index_sql(QStringLiteral("amval_asset"), QStringLiteral("r"),
                                               QStringLiteral("company_label_booked")));
}

// A column of the work table the rebuild fills: named apart from every
// card column, so that the update's own terms never read it by mistake.
column_def work_column(const QString& name, const QString& like)
{
    column_def c = *schema::year().table(QStringLiteral("amval_sanad")).column(like);
    c.name = name;
    c.has_default = false;
    c.not_null = false;
    return c;
}

bool run_after(kit::settings_page& page, const QString& question, void (*run)(const store::login&, work_progress&))
{
    // The page's right, read again where the run starts.
    if (!kit::store_login(page.state()).allowed(asset_setup_texts::right)) {
        show_message(kit::finalise_texts::no_right);
        return false;
    }
    if (!ask_question(question))
        return false;
    try {
        // Beside the window, on a connection of its own: a stop leaves
        // every card as it was.
        const store::login who = kit::store_login(page.state());
        const std::optional<bool> ran = kit::run_long_on<bool>(
            &page, page.windowTitle(), who.db().params(), [&](connection& conn, work_progress& progress) {
                store::login on = who;
                on.conn = &conn;
                run(on, progress);
                return true;
            });
        if (!ran)
            return false;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(asset_setup_texts::done);
    return true;
}

// A carry into the next year after its question, beside the window.
void run_carry(kit::settings_page& page, carry_variant variant)
{
    if (!kit::store_login(page.state()).allowed(asset_setup_texts::right)) {
        show_message(kit::finalise_texts::no_right);
        return;
    }
    if (!ask_question(carry_question(variant)))
        return;
    try {
        const store::login who = kit::store_login(page.state());
        const QString next = year_store::next_year(page.state().current_fiscal_year.trimmed());
        const std::optional<asset_carry_result> r = kit::run_long_on<asset_carry_result>(
            &page, page.windowTitle(), who.db().params(), [&](connection& conn, work_progress& progress) {
                store::login on = who;
                on.conn = &conn;
                return carry_assets(on, variant, next, progress);
            });
        if (r)
            show_notice_text(r->notice);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

kit::page_action carry_action(const char* button, const QString& caption, carry_variant variant)
{
    kit::page_action a;
    a.button = QString::fromLatin1(button);
    a.caption = caption;
    a.group = QStringLiteral("runs");
    a.run = [variant](kit::settings_page& page) { run_carry(page, variant); };
    return a;
}

} // namespace

const store::settings_decl& asset_setup_row()
{
    static const store::settings_decl decl = [] {
        store::settings_decl d;
        d.table = QStringLiteral("amval_setup");
        d.owned = {QStringLiteral("mah"), QStringLiteral("amval_gardan"), QStringLiteral("tamam")};
        d.log.module = companies::module_log::amval;
        d.log.table = QStringLiteral("amval_carbar_control");
        d.log.text = asset_setup_texts::log_text;
        return d;
    }();
    return decl;
}

kit::settings_page_decl asset_setup_page()
{
    kit::settings_page_decl d;
    d.form_name = asset_setup_texts::form;
    d.caption = QStringLiteral("تنظيمات اموال");
    std::vector<std::pair<QVariant, QString>> months;
    for (int m = 1; m <= 12; ++m)
        months.emplace_back(persian_month_name(m), persian_month_name(m));
    d.fields = {
        kit::choice_field(QStringLiteral("mah"), QStringLiteral("اولين ماه سال مالي جديد"), QStringLiteral("mah"),
                          months),
        kit::check_field(QStringLiteral("amval_gardan"), QStringLiteral("اموال گرداني"), QStringLiteral("amval_gardan")),
        kit::check_field(QStringLiteral("mtamam"),
                         QStringLiteral("امکان ثبت اموالي که  استهلاک انباشته ابتداي دوره بيش از قيمت تمام شده باشد "
                                        "در شرايط خاص وجود داشته باشد"),
                         QStringLiteral("tamam")),
    };
    d.row = asset_setup_row();
    d.right = asset_setup_texts::right;
    d.ok_caption = QStringLiteral("ذخيره");
    d.ok_button = QStringLiteral("Command1");
    d.cancel_button = QStringLiteral("Command2");
    // At the top of the screen, centred across it.
    d.dialog_top_share = 0.0;
    kit::page_action rebuild;
    rebuild.button = QStringLiteral("SSCommand3");
    rebuild.caption = QStringLiteral("تنظيم مجدد استهلاک اموال");
    // The runs stand in a column under the settings, the doors in the
    // button row.
    rebuild.group = QStringLiteral("runs");
    rebuild.run = [](kit::settings_page& page) {
        run_after(page, asset_setup_texts::rebuild_question, &rebuild_book_values);
    };
    kit::page_action fill;
    fill.button = QStringLiteral("SSCommand2");
    fill.caption = QStringLiteral("تنظيم اموال");
    fill.group = QStringLiteral("runs");
    fill.run = [](kit::settings_page& page) { run_after(page, asset_setup_texts::fill_question, &fill_in_from_items); };
    // Doors to the exchange files and the label change.
    const auto door = [](const char* button, const QString& caption, const QString& form) {
        kit::page_action a;
        a.button = QString::fromLatin1(button);
        a.caption = caption;
        a.form = form;
        return a;
    };
    d.actions = {rebuild, fill,
                 carry_action("SSCommand7", QStringLiteral(" انتقال هزينه ارزش افزوده به سال بعد"),
                              carry_variant::added_value),
                 carry_action("SSCommand1", QStringLiteral("انتقال اطلاعات اموال اسقاط نشده و فروش نرفته  به سال بعد"),
                              carry_variant::held),
                 carry_action("SSCommand6", QStringLiteral("انتقال اطلاعات اموال فروش نرفته به سال بعد"),
                              carry_variant::unsold),
                 door("SSCommand4", QStringLiteral("انتقال اسناد"), QStringLiteral("amval_sanad_export")),
                 door("SSCommand5", QStringLiteral("دريافت اسناد"), QStringLiteral("amval_sanad_import")),
                 door("SSCommand8", QStringLiteral("تغيير کد اموال"), QStringLiteral("amval_rename_code"))};
    return d;
}

void rebuild_book_values(const store::login& who, work_progress& progress)
{
    const QString sums = QStringLiteral("rebuilt_sums"), work = QStringLiteral("rebuilt_cards");
    const QVariant company = int(who.company);
    in_one_unit(who, [&](connection& conn) {
        const bulk_cache pages(conn);
        // Each card's sums from its value rows, read once along the index
        // of the rows by card; then its book value (the sums 0 without any
        // row), worked out once for the cards they change. Both work tables
        // are keyed by the label, so that each card finds its sums and each
        // rewrite its card through an index whatever the statistics say.
        progress.begin_step(asset_setup_texts::step_sums);
        for (const QString& t : {sums, work})
            conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        conn.exec(conn.sql().create_temp_table_sql(
            sums, {work_column(QStringLiteral("l"), QStringLiteral("label")),
                   work_column(QStringLiteral("a"), QStringLiteral("asset")),
                   work_column(QStringLiteral("b"), QStringLiteral("asset_add"))},
            {QStringLiteral("l")}));
        conn.exec(conn.sql().create_temp_table_sql(
            work, {work_column(QStringLiteral("l"), QStringLiteral("label")),
                   work_column(QStringLiteral("a"), QStringLiteral("asset")),
                   work_column(QStringLiteral("b"), QStringLiteral("asset_add")),
                   work_column(QStringLiteral("d"), QStringLiteral("daftar"))},
            {QStringLiteral("l")}));
        conn.exec(QStringLiteral("INSERT INTO %1 (l, a, b) SELECT r.label, CAST(SUM(r.asset) AS BIGINT), "
                                 "CAST(SUM(r.add_asset) AS BIGINT) FROM %2 WHERE r.company = ? AND r.label IS NOT NULL "
                                 "GROUP BY r.label")
                      .arg(sums, conn.sql().through_index_sql(QStringLiteral("amval_asset"), QStringLiteral("r"),
                                                              QStringLiteral("company_label_booked"))),
                  {company});
        progress.check_stop();
        const qint64 changed =
            conn.exec(QStringLiteral("INSERT INTO %1 (l, a, b, d) SELECT n.l, n.a, n.b, n.d FROM (SELECT c.label AS l, "
                                     "COALESCE(g.a, 0) AS a, COALESCE(g.b, 0) AS b, c.tamam + COALESCE(g.b, 0) - "
                                     "COALESCE(g.a, 0) - COALESCE(c.asset_before, 0) - c.asset_first AS d, c.asset, "
                                     "c.asset_add, c.daftar FROM amval_sanad c LEFT JOIN %2 g ON g.l = c.label WHERE "
                                     "c.company = ?) n WHERE n.asset <> n.a OR n.asset_add <> n.b OR n.daftar <> n.d")
                          .arg(work, sums),
                      {company})
                .numRowsAffected();
        conn.exec(QStringLiteral("DROP TABLE ") + sums);
        progress.check_stop();
        // Then each of them rewritten once, in one statement (the bar only
        // moves); a card already right is left alone, its row and index
        // entries as they are.
        progress.begin_step(asset_setup_texts::step_cards);
        if (changed > 0) {
            const table_def& cards = schema::year().table(QStringLiteral("amval_sanad"));
            conn.exec(QStringLiteral("UPDATE amval_sanad SET asset = w.a, asset_add = w.b, daftar = w.d%1 FROM %2 w "
                                     "WHERE amval_sanad.company = ? AND amval_sanad.label = w.l")
                          .arg(conn.sql().mass_rewrite_terms(cards, QStringLiteral("asset")), work),
                      {company});
        }
        conn.exec(QStringLiteral("DROP TABLE ") + work);
        // And what the reports read of those rows: the depreciation kept
        // per month and account, and per voucher line, counted again from
        // the rows as they stand (a row removed or changed outside the
        // program had left them behind).
        read_booked_sums_again(conn, who.company);
        progress.check_stop();
    });
    // Bulk work: the planner measures the sums written anew now. The cards
    // keep their number and their keys (their figures are no key of an
    // index): their statistics stay as true as they were.
    refresh_bulk_statistics(who.db(), {booked_sums().table, line_sums().table});
}

void fill_in_from_items(const store::login& who, work_progress& progress)
{
    QStringList statements;
    for (const char* column : {"label_name", "unit", "tabag", "band"}) {
        const QString card = QString::fromLatin1(column);
        const QString item = card == QLatin1String("label_name") ? QStringLiteral("name") : card;
        statements << QStringLiteral("UPDATE amval_sanad SET %1 = COALESCE((SELECT MAX(p.%2) FROM stock_part p "
                                     "WHERE p.company = amval_sanad.company AND p.number = amval_sanad.part), '') "
                                     "WHERE company = ? AND COALESCE(%1, '') = ''")
                          .arg(card, item);
    }
    // The book value from the rows' sums, as `book_value` has it.
    statements << QStringLiteral("UPDATE amval_sanad SET daftar = tamam + %1 - %2 - COALESCE(asset_before, 0) - asset_first "
                                 "WHERE company = ?")
                      .arg(rows_sum(who.db().sql(), QStringLiteral("r.add_asset")), rows_sum(who.db().sql(), QStringLiteral("r.asset")));
    // The method last: it names the rows still to take the others.
    for (const char* column : {"mofid", "zarib", "ravash"})
        statements << QStringLiteral("UPDATE amval_asset SET %1 = (SELECT MAX(c.%1) FROM amval_sanad c "
                                     "WHERE c.company = amval_asset.company AND c.label = amval_asset.label) "
                                     "WHERE company = ? AND COALESCE(ravash, '') = '' AND EXISTS (SELECT 1 FROM "
                                     "amval_sanad c WHERE c.company = amval_asset.company AND c.label = amval_asset.label)")
                          .arg(QString::fromLatin1(column));
    run_statements(who, statements, progress);
    // The cards and rows keep their number; the texts filled in are keys of
    // their search indexes: measured where their statistics no longer tell
    // their size.
    refresh_stale_statistics(who.db(), {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset")});
}

} // namespace kavon::assets
