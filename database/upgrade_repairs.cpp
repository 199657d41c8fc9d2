/*
 * Mends old data through one ordered table of SQL repairs, each tagged with its upgrade step.
 * run_repairs() walks the table, runs the entries of the wanted step in a transaction each and
 * collects their row counts; repair_names() lists the same table. A repair that throws ends the
 * run, while those before it stay committed, so a repeated step meets data that is partly mended.
 * The WHERE conditions and the checks for filled tables are what keep such a repeat from spoiling
 * it.
 */
#include "database/upgrade_repairs.h"

#include <QSqlQuery>
#include <functional>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/empty_date.h"
#include "database/schema_builder.h"
#include "database/system_log.h"

namespace kavon {

namespace {

qint64 exec_count(connection& conn, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = conn.exec(sql, params);
    // Qt reports -1 when the count is unknown; taken as 0 it cannot lower a sum over several
    // statements.
    return qMax<qint64>(0, q.numRowsAffected());
}

// Dates of the old empty forms take the blank mask.
qint64 blank_old_dates(connection& conn, const QString& table, const QString& column, bool with_zeros)
{
    // Matches the mask when only its outer blanks differ. The second test leaves out rows that
    // already hold the exact mask, so the count covers real changes; NULL matches neither test and
    // stays NULL.
    QString condition = QStringLiteral("(trim(%1) = '%2' AND %1 <> ?)").arg(column, empty_date_text.trimmed());
    if (with_zeros)
        condition += QStringLiteral(" OR %1 = '0000/00/00'").arg(column);
    // The mask is bound twice, first for SET and then for the comparison inside the condition.
    return exec_count(conn, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, condition),
                      {empty_date_text, empty_date_text});
}

// The lines of a voucher numbered all 0, or all alike so that they sum to
// their count, are numbered 1, 2, 3 ... in the order the table holds them:
// one ordered update, so a voucher never stands without its lines.
qint64 renumber_voucher_lines(connection& conn, int company)
{
    // The key both orders the lines within a voucher and ties each new number back to its row, so
    // it must be unique in the table.
    const QString key = conn.sql().row_order_key();
    return exec_count(conn, QStringLiteral(
        "UPDATE hasab_sanad_radif SET radif = r.n FROM ("
        "SELECT %1 AS k, row_number() OVER (PARTITION BY serial ORDER BY %1) AS n FROM hasab_sanad_radif "
        "WHERE company = ? AND serial IN (SELECT serial FROM hasab_sanad_radif WHERE company = ? "
        "GROUP BY serial HAVING sum(radif) = 0 OR sum(radif) = count(*))) r "
        "WHERE hasab_sanad_radif.%1 = r.k").arg(key), {company, company});
}

qint64 delete_orphan_additions(connection& conn, const upgrade_options& options)
{
    // Person, company and month must all agree for an addition to count as having its pay sheet.
    // The delete is not limited to options.company.
    const qint64 removed = exec_count(conn, QStringLiteral(
        "DELETE FROM person_hogog_adding WHERE NOT EXISTS (SELECT 1 FROM person_hogog h "
        "WHERE h.person = person_hogog_adding.person AND h.company = person_hogog_adding.company "
        "AND h.mah_number = person_hogog_adding.mah_number)"));
    // The log row goes into the transaction that run_repairs() opened, so it is kept only together
    // with the deletion; when nothing was removed, nothing is logged.
    if (removed > 0) {
        companies::log_actor actor{options.user_serial, options.user_name, short(options.company)};
        companies::write_log_row(conn, actor, companies::log_words::remove,
                                 QStringLiteral("بروز آوري بانک: %1 رديف اضافات حقوق بدون فيش حقوق حذف شد").arg(removed));
    }
    return removed;
}

// Lines of a sales document that start at 0 are shifted to start at 1.
qint64 shift_sales_lines(connection& conn, int company)
{
    // The documents are chosen before any line moves: a line that has
    // become 1 must not hide that its document started at 0.
    return exec_count(conn, QStringLiteral(
        "UPDATE sale_book_radif SET radif = sale_book_radif.radif + 1 FROM ("
        "SELECT DISTINCT company, no_sanad, serial FROM sale_book_radif "
        "WHERE company = ? AND no_sanad BETWEEN 1 AND 8 AND radif = 0) z "
        "WHERE sale_book_radif.company = z.company AND sale_book_radif.no_sanad = z.no_sanad "
        "AND sale_book_radif.serial = z.serial"),
        {company});
}

struct repair {
    int step;
    // Read back as Latin-1 by both functions below, so it must hold no other characters.
    const char* name;
    // Runs inside the transaction of run_repairs(), which does the commit, and returns the number
    // of rows to report.
    std::function<qint64(connection&, const upgrade_options&)> run;
};

const std::vector<repair>& repairs()
{
    // Built on the first call and then shared. Within a step, the order here is the order of
    // running.
    static const std::vector<repair> list = {
        {5, "stock_book_radif.expire_date blank dates",
         [](connection& c, const upgrade_options&) { return blank_old_dates(c, QStringLiteral("stock_book_radif"), QStringLiteral("expire_date"), true); }},
        {5, "sale_book_radif.expire_date blank dates",
         [](connection& c, const upgrade_options&) { return blank_old_dates(c, QStringLiteral("sale_book_radif"), QStringLiteral("expire_date"), true); }},
        {5, "hasab_sanad_radif voucher lines numbered",
         [](connection& c, const upgrade_options& o) { return renumber_voucher_lines(c, o.company); }},
        {5, "Kavon_inbox.zaman_arja from date",
         [](connection& c, const upgrade_options&) {
             // COALESCE treats NULL like an empty text; rows that already have a value keep it.
             return exec_count(c, QStringLiteral("UPDATE Kavon_inbox SET zaman_arja = date WHERE COALESCE(zaman_arja, '') = ''"));
         }},
        {5, "person_hogog_adding rows without their pay sheet removed",
         [](connection& c, const upgrade_options& o) { return delete_orphan_additions(c, o); }},
        {5, "nagad_sanad_situation name of code 1",
         [](connection& c, const upgrade_options&) {
             // The name is bound twice, to set it and to skip rows that already carry it, so a
             // repeat reports 0.
             return exec_count(c, QStringLiteral("UPDATE nagad_sanad_situation SET situation_name = ? "
                                                 "WHERE situation_code = 1 AND COALESCE(situation_name, '') <> ?"),
                               {QStringLiteral("چک نزد صندوق"), QStringLiteral("چک نزد صندوق")});
         }},
        {5, "nagad_sanad cheque kinds",
         [](connection& c, const upgrade_options&) {
             return exec_count(c, QStringLiteral("UPDATE nagad_sanad SET no = ? WHERE no_sanad IN (3, 4) AND COALESCE(no, '') <> ?"),
                               {QStringLiteral("چک"), QStringLiteral("چک")});
         }},
        {5, "sale_book_radif lines numbered from 1",
         [](connection& c, const upgrade_options& o) { return shift_sales_lines(c, o.company); }},
        {6, "sale_book_radif value-added sums of the line",
         [](connection& c, const upgrade_options&) {
             // A zero in sum_arzesh_row marks a line as not yet filled. That one test decides for
             // all three columns, and after the copy the line no longer matches.
             return exec_count(c, QStringLiteral("UPDATE sale_book_radif SET sum_arzesh_row = sum_arzesh, "
                                                 "sum_arzesh_row1 = sum_arzesh1, sum_arzesh_row2 = sum_arzesh2 "
                                                 "WHERE sum_arzesh <> 0 AND sum_arzesh_row = 0"));
         }},
        {8, "check-mark titles of the settings rows",
         [](connection& c, const upgrade_options&) {
             qint64 n = 0;
             // Only a row with both titles empty is filled; one with a single title set is left as
             // it is. The result is the total over all these tables.
             for (const char* table : {"hasab_setup", "nagad_setup", "stock_setup", "sale_setup", "kharid_setup", "Tolid_setup"})
                 n += exec_count(c, QStringLiteral("UPDATE %1 SET title_red = ?, title_green = ? "
                                                   "WHERE COALESCE(title_red, '') = '' AND COALESCE(title_green, '') = ''")
                                        .arg(QLatin1String(table)),
                                 {QStringLiteral("تيروان"), QStringLiteral("مدير مالي")});
             return n;
         }},
        // A year booked before its depreciation was summed per month and
        // account beside the rows: the sums are made from the rows once.
        {8, "amval_asset_sums from the depreciation rows",
         [](connection& c, const upgrade_options&) -> qint64 {
             // The insert may run only into an empty table, since a second pass would add every
             // sum again. A single row of any company is enough to skip it, as is a source without
             // depreciation.
             if (!c.rows(QStringLiteral("SELECT 1 FROM amval_asset_sums LIMIT 1")).empty()
                 || c.rows(QStringLiteral("SELECT 1 FROM amval_asset WHERE asset <> 0 LIMIT 1")).empty())
                 return 0;
             // Rows of 100, 200 and 50 with the same company, date and moein become one row with
             // asset 350 and booked 3. Rows of 0 are left out so that they do not raise booked.
             return exec_count(c, QStringLiteral("INSERT INTO amval_asset_sums (company, date, moein, asset, booked) "
                                                 "SELECT company, date, moein, SUM(asset), COUNT(*) FROM amval_asset "
                                                 "WHERE asset <> 0 GROUP BY company, date, moein"));
         }},
        // Likewise its sums per month, place and the accounts of the
        // finalised cards, with the days they were sold and scrapped (as
        // the assets' line sums read them).
        {8, "amval_asset_line_sums from the depreciation rows",
         [](connection& c, const upgrade_options&) -> qint64 {
             // This tests its own target table, so it can still fill when amval_asset_sums already
             // has rows.
             if (!c.rows(QStringLiteral("SELECT 1 FROM amval_asset_line_sums LIMIT 1")).empty()
                 || c.rows(QStringLiteral("SELECT 1 FROM amval_asset WHERE asset <> 0 LIMIT 1")).empty())
                 return 0;
             // Gives the SQL for a day with three outcomes: the day itself when the flag is 1, the
             // blank mask when the flag is 1 but no day is known, and an empty text when the flag
             // is not 1. So "gone on an unknown day" stays apart from "not gone".
             const auto gone = [](const char* flag, const char* day) {
                 return QStringLiteral("CASE WHEN o.%1 = 1 THEN CASE WHEN COALESCE(o.%2, '') = '' THEN '    /  /  '"
                                       " ELSE o.%2 END ELSE '' END")
                     .arg(QLatin1String(flag), QLatin1String(day));
             };
             // GROUP BY goes by position: 1 to 9 are the columns before the two aggregates, so a
             // column added to the SELECT must be added there and in the insert list too. COALESCE
             // puts NULL and empty accounts into one group, and the join drops rows whose card is
             // not final.
             return exec_count(
                 c, QStringLiteral("INSERT INTO amval_asset_line_sums (company, date, center, projeh, moein, moein_asset,"
                                   " taf_asset, sold, scrapped, asset, booked) SELECT r.company, r.date,"
                                   " COALESCE(r.center, ''), COALESCE(r.projeh, ''), COALESCE(o.moein, ''),"
                                   " COALESCE(o.moein_asset, ''), COALESCE(o.taf_asset, ''), %1, %2, SUM(r.asset), COUNT(*)"
                                   " FROM amval_asset r JOIN amval_sanad o ON o.company = r.company AND o.label = r.label"
                                   " WHERE r.asset <> 0 AND o.final = '1' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9")
                        .arg(gone("sale", "sale_date"), gone("asghat", "asghat_date")));
         }},
        {8, "person_work_carcard blank dates",
         [](connection& c, const upgrade_options&) {
             // Each column has its own update, so a row with both dates mended counts twice. Dates
             // of '0000/00/00' are not touched here.
             return blank_old_dates(c, QStringLiteral("person_work_carcard"), QStringLiteral("date_begin"), false)
                  + blank_old_dates(c, QStringLiteral("person_work_carcard"), QStringLiteral("date_end"), false);
         }},
    };
    return list;
}

} // namespace

std::vector<repair_done> run_repairs(connection& conn, int step, const upgrade_options& options)
{
    // Stays empty for a step that has no entries.
    std::vector<repair_done> out;
    for (const repair& r : repairs()) {
        if (r.step != step)
            continue;
        transaction tx(conn);
        const qint64 rows = r.run(conn, options);
        tx.commit();
        // Added after the commit, so an entry in the list stands for a repair that was kept.
        out.push_back({QString::fromLatin1(r.name), rows});
    }
    return out;
}

// An entry reads like "5 stock_book_radif.expire_date blank dates".
QStringList repair_names()
{
    QStringList out;
    for (const repair& r : repairs())
        out << QStringLiteral("%1 %2").arg(r.step).arg(QLatin1String(r.name));
    return out;
}

} // namespace kavon
