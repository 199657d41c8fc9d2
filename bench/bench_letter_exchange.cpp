// Carrying letters between companies as XML files: 100,000 final letters
// of the three kinds with 300,000 referral and copy lines,
//   export them with their lines, goal < 10 s;
//   import them into another company, goal < 20 s;
//   the import against the plain engine's floor for the same work, measured
//   in the same run: the five files parsed by the same reader, then the
//   same rows written into the same tables (every index and trigger in
//   place) for a third company, in one transaction, by the engine's own
//   bulk statement, written here on the engine's interface: one prepared
//   multi-row INSERT bound a batch at a time on SQLite (with the page
//   cache the product's bulk work takes), COPY FROM STDIN on PostgreSQL;
//   the ratio, goal <= 1.3;
//   memory flat through each: the most the process held during the export,
//   and during the import, above what it held when that began, goal
//   < 200 MB each (the filling before is left out).
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set); a first
// argument sets another count of letters (for a count of instructions at a
// size valgrind finishes in minutes), the goals staying those of 100,000.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "bench/bench_figures.h"
#include "bench/exchange_fill.h"
#include "database/connection.h"
#include "secretariat/exchange/letter_exchange.h"
#include "services/files/recordset_xml.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;

namespace {

int letters = 100000;

const QStringList tables{"kavon_sanad", "kavon_arja", "kavon_copy", "kavon_arja_int", "kavon_copy_int",
                         "kavon_carbar_control", "file_person", "center", "projeh", "gharar_sanad"};

void fill(connection& conn)
{
    bench::fill_exchanged_letters(conn, letters);
}

// One parsed file: its table, the columns written, the rows.
struct parsed_file {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// The five files read by the product's reader, each row given `company`
// (and a line no cartable link), as a hand-written import would.
std::vector<parsed_file> parse_files(const QString& folder, int company)
{
    namespace ex = secretariat::exchange;
    std::vector<parsed_file> out;
    for (int f = 0; f < ex::file_names.size(); ++f) {
        QFile in(QDir(folder).filePath(ex::file_names[f]));
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("plain import: a file is missing");
        recordset_read_result read = read_recordset(in);
        if (!read.ok())
            throw std::runtime_error(read.error.toStdString());
        parsed_file p{ex::file_tables[f], {}, std::move(read.rows)};
        int company_at = -1, inbox_at = -1;
        for (const recordset_field& field : read.fields) {
            if (field.name == QLatin1String("company"))
                company_at = int(p.columns.size());
            if (field.name == QLatin1String("inbox"))
                inbox_at = int(p.columns.size());
            p.columns << field.name;
        }
        // The letters' descriptions as the import stores them.
        const int attach_at = int(p.columns.indexOf(QLatin1String("attach")));
        const int number_at = int(p.columns.indexOf(QLatin1String("daftar_num")));
        for (QVariantList& row : p.rows) {
            if (f == 0 && attach_at >= 0)
                row[attach_at] = ex::texts::attach_prefix + u' ' + row[number_at].toString() + QStringLiteral("  ")
                    + row[attach_at].toString();
            if (company_at >= 0)
                row[company_at] = company;
            if (inbox_at >= 0)
                row[inbox_at] = 0;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// SQLite: one INSERT of `batch` rows prepared once, its values bound as
// the engine takes them; the rest in a statement of their own.
void sqlite_load(sqlite3* db, const parsed_file& p)
{
    constexpr int batch = 100;
    const auto prepared = [&](int rows) {
        const QString one = QStringLiteral("(") + QStringList(p.columns.size(), QStringLiteral("?")).join(u',') + u')';
        const QByteArray sql = (QStringLiteral("INSERT INTO ") + p.table + u'(' + p.columns.join(u',')
                                + QStringLiteral(") VALUES ") + QStringList(rows, one).join(u','))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return st;
    };
    sqlite3_stmt* full = prepared(batch);
    const int width = int(p.columns.size());
    for (size_t at = 0; at < p.rows.size(); at += batch) {
        const int rows = int(std::min<size_t>(batch, p.rows.size() - at));
        sqlite3_stmt* st = rows == batch ? full : prepared(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c) {
                const QVariant& v = p.rows[at + size_t(r)].at(c);
                const int place = r * width + c + 1;
                if (!v.isValid() || v.isNull())
                    sqlite3_bind_null(st, place);
                else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(st, place, v.toLongLong());
                else {
                    const QByteArray text = v.toString().toUtf8();
                    sqlite3_bind_text(st, place, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        if (st == full)
            sqlite3_reset(st);
        else
            sqlite3_finalize(st);
    }
    sqlite3_finalize(full);
}

// PostgreSQL: COPY FROM STDIN in the text format.
void postgres_load(PGconn* pg, const parsed_file& p)
{
    const QByteArray sql = (QStringLiteral("COPY ") + p.table + u'(' + p.columns.join(u',') + QStringLiteral(") FROM STDIN")).toUtf8();
    PGresult* started = PQexec(pg, sql.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
        throw std::runtime_error(PQerrorMessage(pg));
    QByteArray text;
    for (const QVariantList& row : p.rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c)
                text += '\t';
            const QVariant& v = row.at(c);
            if (!v.isValid() || v.isNull()) {
                text += "\\N";
                continue;
            }
            for (char ch : v.toString().toUtf8())
                text += ch == '\\' ? QByteArray("\\\\") : ch == '\t' ? QByteArray("\\t")
                      : ch == '\n' ? QByteArray("\\n") : ch == '\r' ? QByteArray("\\r") : QByteArray(1, ch);
        }
        text += '\n';
        if (text.size() > (1 << 20)) {
            PQputCopyData(pg, text.constData(), int(text.size()));
            text.clear();
        }
    }
    PQputCopyData(pg, text.constData(), int(text.size()));
    PQputCopyEnd(pg, nullptr);
    QByteArray error;
    while (PGresult* r = PQgetResult(pg)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = PQresultErrorMessage(r);
        PQclear(r);
    }
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

// The plain import of the folder into `company`: parse, then load, in one
// transaction. Returns its time in ms.
double plain_import_ms(connection& conn, const QString& folder, int company)
{
    QElapsedTimer t;
    t.start();
    const std::vector<parsed_file> files = parse_files(folder, company);
    const double parsed = double(t.nsecsElapsed()) / 1e6;
    const QVariant handle = conn.db().driver()->handle();
    if (conn.engine() == engine_kind::sqlite)
        conn.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    {
        transaction tx(conn);
        for (const parsed_file& p : files) {
            QElapsedTimer one;
            one.start();
            if (conn.engine() == engine_kind::sqlite)
                sqlite_load(*static_cast<sqlite3* const*>(handle.constData()), p);
            else
                postgres_load(*static_cast<PGconn* const*>(handle.constData()), p);
            std::printf("plain import: %s %lld ms\n", qPrintable(p.table), one.elapsed());
        }
        tx.commit();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (conn.engine() == engine_kind::sqlite)
        conn.exec(QStringLiteral("PRAGMA cache_size = -2000"));
    std::printf("plain import: parse %.0f ms, load %.0f ms\n", parsed, ms - parsed);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        letters = std::max(1000, QByteArray(argv[1]).toInt());
    // The figures name the letters they carried.
    const QString counted = QLocale(QLocale::English).toString(letters);
    const auto named = [&](const char* text) { return QString::fromLatin1(text).arg(counted).toStdString(); };
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(tables, fill, "kavon_sanad", letters, "letters");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {1, QStringLiteral("مدير"), 1};
        QTemporaryDir dir;
        secretariat::exchange::export_choice all;
        all.from = all.to = QStringLiteral("    /  /  ");

        // The peak of one phase above the memory held when it began.
        double start_mb = 0;
        const auto begin_phase = [&] {
            bench::reset_peak();
            start_mb = bench::resident_mb();
        };
        const auto phase_growth = [&] { return bench::peak_mb() - start_mb; };

        begin_phase();
        QElapsedTimer t;
        t.start();
        const secretariat::exchange::export_result sent = secretariat::exchange::export_letters(who, all, dir.path());
        const double export_ms = double(t.nsecsElapsed()) / 1e6;
        const double export_mb = phase_growth();
        std::printf("export: %.1f MB at its start, peak %.1f MB\n", start_mb, bench::peak_mb());

        store::login into = who;
        into.company = 2;
        into.actor.company = 2;
        begin_phase();
        t.restart();
        const secretariat::exchange::import_result got = secretariat::exchange::import_letters(into, dir.path());
        const double import_ms = double(t.nsecsElapsed()) / 1e6;
        const double import_mb = phase_growth();
        std::printf("import: %.1f MB at its start, peak %.1f MB\n", start_mb, bench::peak_mb());

        // The plain floor after the product's import, so that its memory
        // stays out of the import's figure.
        const double plain_ms = plain_import_ms(*conn, dir.path(), 3);

        const bool plain_whole =
            conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 3")).toInt() == letters;
        const double ratio = import_ms / plain_ms;

        const bool sound = plain_whole && sent.done && sent.letters == letters && got.done
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 2")).toInt() == letters
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE company = 2")).toInt()
                == conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE company = 1")).toInt();
        if (!sound)
            std::printf("unexpected: %s %s\n", qPrintable(sent.message), qPrintable(got.message));
        engine_figure(named("export %1 letters with their lines").c_str(), export_ms, "ms", "<", 10000, sound && export_ms < 10000);
        engine_figure(named("import %1 letters with their lines").c_str(), import_ms, "ms", "<", 20000, sound && import_ms < 20000);
        std::printf("import (product) %.0f ms, plain engine's bulk path %.0f ms\n", import_ms, plain_ms);
        engine_figure(named("import %1 letters with their lines against the plain engine's bulk path").c_str(), ratio, "x", "<=",
                      1.3, sound && ratio <= 1.3);
        engine_figure("memory growth through the export", export_mb, "MB", "<", 200, export_mb < 200);
        engine_figure("memory growth through the import", import_mb, "MB", "<", 200, import_mb < 200);
    });
}
