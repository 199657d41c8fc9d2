// The asset card on N cards (default 100,000; the full size is 1,000,000)
// with twelve value rows each: the card screen opened at the largest label,
// a step and a jump to a label on it, a search of a label range showing its
// first page; through the register the save of a card with 20 lines and a
// change of label; then the resident memory of a second run of this program
// that opens the screen, lists the range and scrolls the list to its end.
//
//   build/bench/bench_asset_card [cards]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_asset_card [cards]
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

#include "access/user_rights.h"
#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "assets/assets_usage.h"
#include "bench/asset_bench.h"
#include "bench/bench_figures.h"
#include "bench/screen_process.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/register_store.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Gives a shared bench runner the table names, the fill, the second-run function and the measuring
// lambda. The lambda first drives the card screen and closes it, then writes through the register
// without a screen, and last starts the program again on the same database. Results are judged
// against values worked out from the fill, so the fill's numbers and the expected ones must change
// together. A wrong answer clears one shared flag, which is passed to every goal figure and makes
// the lambda return 1.
const QStringList tables{QStringLiteral("amval_sanad"),      QStringLiteral("amval_situation"),
                         QStringLiteral("amval_shakhas"),    QStringLiteral("amval_asset"),
                         QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
                         QStringLiteral("amval_sanad_save"), QStringLiteral("amval_carbar_control"),
                         QStringLiteral("amval_setup"),      QStringLiteral("amval_machine"),
                         QStringLiteral("amval_tamir"),      QStringLiteral("amval_moein"),
                         QStringLiteral("stock_part"),       QStringLiteral("list_group"),
                         QStringLiteral("tables_status"),    QStringLiteral("carbar_control"),
                         QStringLiteral("center"),           QStringLiteral("projeh"),
                         QStringLiteral("stock_stock"),      QStringLiteral("hasab_hasab"),
                         QStringLiteral("file_person"),      QStringLiteral("center_setup"),
                         QStringLiteral("projeh_setup"),     QStringLiteral("stock_setup")};

// Labels "1" .. "N": the largest as text is "99999" (or "999999").
void fill(connection& conn, qint64 n)
{
    // Cards and value rows go in under one transaction, so no reader on another connection finds
    // cards without their rows.
    transaction tx(conn);
    {
        // The block ends this inserter before the next one opens on the same connection.
        bulk_inserter cards(conn, QStringLiteral("amval_sanad"),
                            {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("label_name"),
                             QStringLiteral("unit"), QStringLiteral("moein"), QStringLiteral("tamam"),
                             QStringLiteral("date"), QStringLiteral("ravash"), QStringLiteral("mofid"),
                             QStringLiteral("daftar"), QStringLiteral("final")});
        // The values follow the column list above by position. The book value fits the rows filled
        // below: 1,000,000 less twelve times 10,000 is 880,000, the figure the relabel check
        // expects to find unchanged.
        for (qint64 i = 1; i <= n; ++i)
            cards.add({1, QString::number(i), QStringLiteral("ميز %1").arg(i), QStringLiteral("عدد"), QStringLiteral("11"),
                       qlonglong(1000000), QStringLiteral("1402/01/15"), QStringLiteral("مستقيم"), 5, qlonglong(880000),
                       QStringLiteral("0")});
        cards.finish();
    }
    {
        bulk_inserter rows(conn, QStringLiteral("amval_asset"),
                           {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("date"),
                            QStringLiteral("asset"), QStringLiteral("add_asset"), QStringLiteral("radif"),
                            QStringLiteral("ravash")});
        // The places run from 101 to 112, not from 0, so the later check for places 0 to 11 holds
        // only if the change of label numbered the rows afresh. Months 1 to 6 end on day 31 and
        // the others on day 30, as in "1402/03/31" and "1402/09/30".
        for (qint64 i = 1; i <= n; ++i)
            for (int m = 1; m <= 12; ++m)
                rows.add({1, QString::number(i), QStringLiteral("1402/%1/%2").arg(m, 2, 10, QChar(u'0')).arg(m <= 6 ? 31 : 30),
                          qlonglong(10000), qlonglong(0), 100 + m, QStringLiteral("مستقيم")});
        rows.finish();
    }
    tx.commit();
    // Refreshed after the commit, so that the engine plans the timed queries for the filled tables
    // and not for empty ones.
    conn.sql().refresh_statistics(conn);
}

// Both runs take their session from here, so the memory run opens the screen with the same rights
// as the timed one.
login_state asset_session(const std::shared_ptr<connection>& conn)
{
    return test::granted_session(conn, {assets::asset_rights::update, assets::asset_rights::remove});
}

// The label of the card now loaded, trimmed so that a key padded with blanks still equals the
// plain label it is compared with.
QString shown(const assets::asset_card_form& form) { return form.machine().loaded_key().toString().trimmed(); }

// Types the bounds into the panel's two label boxes and searches as the screen does. It gives back
// only the search's own result; a caller that wants to see the rows turns to the list tab and lets
// the events run.
bool search_range(assets::asset_card_form& form, const QString& from, const QString& to)
{
    form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel1"))->setText(from);
    form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel2"))->setText(to);
    return form.search();
}

// The second run: opens the card screen on the database named by the
// arguments, lists the label range and scrolls the list to its end, and
// prints the resident memory before and then.
int screen_run(QApplication& app, const QStringList& args)
{
    std::shared_ptr<connection> conn = bench::screen_process_connection(args);
    // Taken after the connection and before the session and the form, so the first figure already
    // holds the application and the database library.
    const double before = bench::resident_mb();
    login_state state = asset_session(conn);
    assets::asset_card_form form(state);
    form.show();
    app.processEvents();
    // Argument 7 is the largest label, handed over by the first run. If the form opened on another
    // card the search is not run at all, and the exit code becomes 1.
    bool sound = shown(form) == args.value(7) && search_range(form, QStringLiteral("1"), QStringLiteral("2"));
    form.tabs()->setCurrentIndex(form.list_tab());
    app.processEvents();
    // The events must run after the scroll, so that what the scroll sets off is done before the
    // memory is read.
    form.list_grid()->scrollToBottom();
    app.processEvents();
    // The first run reads these three words by position: memory before, memory after, rows listed.
    // They are printed even when the result is not sound.
    std::printf("%.1f %.1f %d\n", before, bench::resident_mb(), form.list_grid()->model()->rowCount());
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::asset_bench b{tables, fill, screen_run, {}};
    b.measure = [](QApplication& app, const std::shared_ptr<connection>& conn, qint64 n, bench::answers& a) {
        // The places a change of label moves, as the program registers them
        // with the asset screens.
        assets::register_assets_usage();
        // The largest label as text ("9999" of 1 .. 20,000).
        QString largest;
        for (qint64 i = 1; i <= n; ++i)
            if (const QString l = QString::number(i); l.toUtf8() > largest.toUtf8())
                largest = l;
        login_state state = asset_session(conn);
        // Each repeat builds a new form and destroys it, so no repeat profits from a form already
        // open. The card shown must be the largest label in byte order, which is not card n: with
        // 100,000 cards it is "99999".
        const double open = bench::median_ms(5, [&](int) {
            assets::asset_card_form form(state);
            form.show();
            app.processEvents();
            a.holds(shown(form) == largest, "opened elsewhere");
        });
        auto form = std::make_unique<assets::asset_card_form>(state);
        form->show();
        app.processEvents();
        // The form stays open across the repeats, so each step starts from the card the one before
        // it reached, going down from the largest label.
        const double step = bench::median_ms(7, [&](int) {
            const QString from = shown(*form);
            form->go(record::step::previous);
            a.holds(shown(*form) != from, "no step");
        });
        // The target moves with the repeat, from 50000 on when n is 100,000, so that a jump does
        // not ask for the card already shown.
        const double jump = bench::median_ms(7, [&](int r) {
            const QString to = QString::number(n / 2 + r);
            form->find_label(to);
            a.holds(shown(*form) == to, "no jump");
        });
        // The labels of the fill from "1" to "2" in byte order.
        int in_range = 0;
        // Counted as bytes, the way the search compares labels. With n = 100,000 the labels that
        // begin with 1 are 1 + 10 + 100 + 1,000 + 10,000 + 1 = 11,112, and "2" itself makes
        // 11,113; "20" already sorts after "2".
        for (qint64 i = 1; i <= n; ++i) {
            const QByteArray label = QByteArray::number(i);
            in_range += label >= QByteArray("1") && label <= QByteArray("2");
        }
        // The row count must be that of the whole range as soon as the list shows. Going back to
        // the entry tab makes the next repeat show the list anew.
        const double search = bench::median_ms(5, [&](int) {
            a.holds(search_range(*form, QStringLiteral("1"), QStringLiteral("2")), "no search");
            form->tabs()->setCurrentIndex(form->list_tab());
            app.processEvents();
            a.holds(form->list_grid()->model()->rowCount() == in_range, "the list is not the range's cards");
            form->tabs()->setCurrentIndex(form->entry_tab());
            app.processEvents();
        });
        // The screen is closed before the register starts to write, so no open form stands on
        // cards that change beneath it.
        form.reset();
        store::register_store cards(*assets::asset_card_register(), test::store_login(*conn));
        // Every repeat saves a new card, "0B0", "0B1" and so on. These labels sort below "1", so
        // they stay out of the range the second run lists and cannot become the largest label.
        const double save = bench::median_ms(5, [&](int r) {
            store::declared_record rec;
            rec.row = {{QStringLiteral("label"), QStringLiteral("0B%1").arg(r)}, {QStringLiteral("label_name"), QStringLiteral("x")},
                       {QStringLiteral("unit"), QStringLiteral("عدد")}, {QStringLiteral("tamam"), QStringLiteral("1000")},
                       {QStringLiteral("date"), QStringLiteral("1402/01/15")}, {QStringLiteral("moein"), QStringLiteral("11")}};
            for (int k = 0; k < 10; ++k)
                rec.lines[assets::asset_lines::placements].push_back(
                    {{QStringLiteral("date"), QStringLiteral("1402/02/01")}, {QStringLiteral("person"), QStringLiteral("p%1").arg(k)}});
            for (int k = 0; k < 10; ++k)
                rec.lines[assets::asset_lines::values].push_back(
                    {{QStringLiteral("date"), QStringLiteral("1402/03/01")}, {QStringLiteral("add_asset"), QStringLiteral("10")}});
            // The null pointer stands where the relabel below passes the loaded record: here there
            // is no earlier state of the card.
            const store::save_outcome out = cards.save(rec, nullptr);
            if (!out.ok())
                std::printf("save refused: %s\n", qPrintable(out.message));
            a.sound = a.sound && out.ok();
        }, [&](int r) {
            // What the card as saved says: ten placements, ten value rows
            // of 10 at their places, the sums and the book value of 1,000.
            const QVariantList at{QStringLiteral("0B%1").arg(r)};
            const auto one = [&](const char* sql) { return conn->rows(QString::fromLatin1(sql), at); };
            const std::vector<QVariantList> card =
                one("SELECT asset_add, asset, daftar FROM amval_sanad WHERE company = 1 AND label = ?");
            // The size is tested first, because card[0] does not exist when the label was not
            // saved. The sums are ten rows of 10 added, nothing in asset, and 1,000 + 100 - 0 =
            // 1,100 as the book value.
            a.holds(card.size() == 1 && card[0][0].toLongLong() == 100 && card[0][1].toLongLong() == 0
                        && card[0][2].toLongLong() == 1100,
                    "the saved card's sums");
            // A COUNT without grouping gives one row even when nothing matches, so the [0] holds
            // for a missing card too.
            a.holds(one("SELECT COUNT(*) FROM amval_situation WHERE company = 1 AND label = ?")[0][0].toLongLong() == 10,
                    "the saved card's placements");
            const QVariantList values =
                one("SELECT COUNT(*), SUM(add_asset), MIN(radif), MAX(radif) FROM amval_asset WHERE company = 1 AND label = ?")[0];
            a.holds(values[0].toLongLong() == 10 && values[1].toLongLong() == 100 && values[2].toLongLong() == 0
                        && values[3].toLongLong() == 9,
                    "the saved card's value rows");
        });
        // Loading is part of the timed work. The record is copied before its label changes,
        // because save takes both: the new state and the loaded one, which still carries the old
        // label.
        const double relabel = bench::median_ms(3, [&](int r) {
            const QString from = QString::number(n / 3 + r);
            const std::optional<store::declared_record> loaded = cards.load(from);
            // The flag is cleared and the repeat left here, since the optional must not be read
            // when no card was found.
            if (!loaded) {
                a.sound = false;
                return;
            }
            store::declared_record rec = *loaded;
            rec.row.set(QStringLiteral("label"), QStringLiteral("0R%1").arg(r));
            a.holds(cards.save(rec, &*loaded).ok(), "relabel refused");
        }, [&](int r) {
            // The card under its new label with its twelve run rows of the
            // fill, at their places in date order, none left behind.
            const QVariantList card = conn->rows(QStringLiteral("SELECT COUNT(*), MAX(daftar) FROM amval_sanad WHERE company = 1 "
                                                                "AND label IN (?, ?)"),
                                                 {QString::number(n / 3 + r), QStringLiteral("0R%1").arg(r)})[0];
            const QVariantList rows =
                conn->rows(QStringLiteral("SELECT COUNT(*), SUM(asset), MIN(radif), MAX(radif), COUNT(DISTINCT radif) FROM amval_asset "
                                          "WHERE company = 1 AND label = ?"),
                           {QStringLiteral("0R%1").arg(r)})[0];
            // The card query asks for the old and the new label together, so a count of 1 shows
            // that no second card was made. Twelve rows of 10,000 give 120,000, and twelve
            // different places from 0 to 11 leave neither gap nor double.
            a.holds(card[0].toLongLong() == 1 && card[1].toLongLong() == 880000 && rows[0].toLongLong() == 12
                        && rows[1].toLongLong() == 120000 && rows[2].toLongLong() == 0 && rows[3].toLongLong() == 11
                        && rows[4].toLongLong() == 12,
                    "the relabelled card and its rows");
        });
        // The label a new card proposes, read over every label.
        QString proposed;
        // The number expected is one above the highest number, not above the highest text: 100001
        // for 100,000 cards, though "99999" sorts last. The "0B" and "0R" cards saved before must
        // not disturb it.
        const double propose = bench::median_ms(3, [&](int) { proposed = assets::next_label(*conn, 1); });
        a.holds(proposed == QString::number(n + 1), "another label proposed");
        double screen_mb = 0, before_screen = 0;
        int listed = 0;
        {
            // The label goes along as the argument the second run compares with its opened card.
            // Missing words read as 0 below, so a failed run leaves zeros.
            const bench::screen_process_output said = bench::run_screen_process(*conn, largest);
            a.holds(said.ok && said.words.size() == 3, "second run");
            before_screen = said.words.value(0).toDouble();
            screen_mb = said.words.value(1).toDouble();
            listed = said.words.value(2).toInt();
        }
        std::printf("engine %s: %lld cards, %lld value rows\n", qPrintable(test::engine_label()), qlonglong(n), qlonglong(n * 12));
        std::printf("resident of the station before the screen opened: %.1f MB; the range 1 to 2 lists %d cards\n",
                    before_screen, listed);
        std::printf("proposal of a new label over every label: %.2f ms\n", propose);
        if (!a.sound)
            std::printf("the card screen or register gave a wrong answer\n");
        bench::engine_under_goal("open the asset card at the largest label", open, "ms", 300, a.sound);
        bench::engine_under_goal("step on the asset card", step, "ms", 50, a.sound);
        bench::engine_under_goal("jump to a label on the asset card", jump, "ms", 50, a.sound);
        bench::engine_under_goal("save of a card with 20 lines", save, "ms", 100, a.sound);
        bench::engine_under_goal("label-range search showing its first page", search, "ms", 300, a.sound);
        bench::engine_under_goal("change of label", relabel, "ms", 1000, a.sound);
        // This is the memory of the whole second process, not the growth since before the screen.
        // The test above 0 keeps a run that printed nothing from passing as a small one.
        bench::engine_figure("memory with the card screen open, scrolled to the end", screen_mb, "MB", "<", 200,
                             a.sound && screen_mb > 0 && screen_mb < 200);
        return a.sound ? 0 : 1;
    };
    return bench::run_asset_bench(argc, argv, b);
}
