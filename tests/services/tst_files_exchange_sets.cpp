// Every exchange set the program writes (assets, also through the transfer
// folder as the screen writes them, persons, letters) stays one whole set
// when its writer is ended at any step of writing it, the renames among
// them: the next export, or the next import of the folder, finishes or
// undoes what was left half in place and removes what the writer left
// beside it, and the import reads one set. Every import refuses a folder
// whose files come from two sets, and reads a set written without a
// generation (an older version's or a peer's).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "assets/asset_exchange.h"
#include "database/connection.h"
#include "database/whole_file.h"
#include "parties/person_exchange.h"
#include "secretariat/exchange/letter_exchange.h"
#include "services/files/file_set.h"
#include "services/files/recordset_xml.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// One exchange set: its files, its writer into a folder (true: written)
// and its import's reading of a folder (its refusal, empty when read).
struct exchange_set {
    QStringList names;
    std::function<bool(connection&, const QString& folder)> write;
    std::function<QString(connection&, const QString& folder)> read;
};

QString staging_of(const QString& folder)
{
    const QString path = folder + QStringLiteral("_transfer");
    QDir().mkpath(path);
    return path;
}

const std::map<QString, exchange_set>& sets()
{
    static const std::map<QString, exchange_set> all{
        {QStringLiteral("assets"),
         {assets::exchange_file_names,
          [](connection& c, const QString& f) { return assets::export_assets(test::store_login(c), {}, f).done; },
          [](connection& c, const QString& f) { return assets::read_asset_file(test::store_login(c, 2), f).refusal; }}},
        // The screen's way: written into the transfer folder, then moved
        // into the chosen one; read from a copy staged in a transfer folder.
        {QStringLiteral("assets through the transfer folder"),
         {assets::exchange_file_names,
          [](connection& c, const QString& f) {
              return assets::export_assets_through(test::store_login(c), {}, staging_of(f), f).done;
          },
          [](connection& c, const QString& f) {
              QString refused;
              const QString staged = assets::stage_asset_files(f, staging_of(f + QStringLiteral("_in")), &refused);
              if (staged.isEmpty())
                  return refused;
              refused = assets::read_asset_file(test::store_login(c, 2), staged).refusal;
              assets::remove_staged_files(staged);
              return refused;
          }}},
        {QStringLiteral("persons"),
         {parties::exchange::file_names,
          [](connection& c, const QString& f) { return parties::export_persons(test::store_login(c), {}, f).done; },
          [](connection&, const QString& f) { return parties::load_person_set(f).refusal; }}},
        {QStringLiteral("letters"),
         {secretariat::exchange::file_names,
          [](connection& c, const QString& f) {
              return secretariat::exchange::export_letters(test::store_login(c), {}, f).done;
          },
          [](connection&, const QString& f) { return secretariat::exchange::read_letter_file(f).refusal; }}},
    };
    return all;
}

QByteArray generation_of(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? recordset_generation(in) : QByteArray("<missing>");
}

// What stands in `folder` besides the set's files: empty when nothing does.
QStringList left_beside(const QString& folder, const QStringList& names)
{
    QStringList left;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!names.contains(name))
            left << name;
    return left;
}

// Why the set in `folder` is not one whole set, empty when it is: every file
// there with one generation.
QString not_whole(const QString& folder, const QStringList& names)
{
    const QByteArray first = generation_of(QDir(folder).filePath(names.front()));
    for (const QString& name : names) {
        const QByteArray g = generation_of(QDir(folder).filePath(name));
        if (g.isEmpty() || g != first)
            return name + QStringLiteral(" of another set (") + QString::fromLatin1(g) + u')';
    }
    if (const QStringList left = left_beside(folder, names); !left.isEmpty())
        return QStringLiteral("left beside: ") + left.join(u' ');
    return {};
}

void copy_file(const QString& from, const QString& to)
{
    QFile in(from);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QVERIFY(write_whole_file(to, in.readAll()));
}

// The file rewritten as an older version wrote it: without a generation.
void drop_generation(const QString& path)
{
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    const qsizetype from = bytes.indexOf("<!-- set "), to = bytes.indexOf(" -->\n", from);
    QVERIFY(from > 0 && to > from);
    bytes.remove(from, to + 5 - from);
    QVERIFY(write_whole_file(path, bytes));
    QVERIFY(generation_of(path).isEmpty());
}

} // namespace

class tst_files_exchange_sets : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    QTemporaryDir dir_;
    int folders_ = 0;

    QString new_folder()
    {
        const QString path = dir_.filePath(QStringLiteral("f%1").arg(++folders_));
        QDir().mkpath(path);
        return path;
    }

    // The set written in a process of its own that is ended at the
    // `at`-th step of any file it writes (1: the first); true when the
    // writer got to its end before that step.
    bool write_ended_at(const exchange_set& set, const QString& folder, int at)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int steps = 0;
            set_file_fault([&steps, at](file_step, const QString&) {
                if (++steps == at)
                    ::_exit(77);
                return 0;
            });
            std::unique_ptr<connection> own = connection::open(conn_->params());
            ::_exit(set.write(*own, folder) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 77 && WEXITSTATUS(status) != 0))
            qWarning() << "writer ended by" << status;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_shakhas"), QStringLiteral("amval_situation"),
                                     QStringLiteral("file_person_member"), QStringLiteral("file_person_part"),
                                     QStringLiteral("file_person_tel"), QStringLiteral("file_shakhes")});
        test::create_tables(*conn_, test::letter_tables);
        for (int label = 1; label <= 3; ++label) {
            conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, label_name, final, company) VALUES (?, ?, '1', 1)"),
                        {QString::number(label), QStringLiteral("کارت")});
            conn_->exec(QStringLiteral("INSERT INTO amval_asset (label, add_asset, date, company) VALUES (?, 10, '1402/01/05', 1)"),
                        {QString::number(label)});
            conn_->exec(QStringLiteral("INSERT INTO amval_situation (label, person, radif, company) VALUES (?, 'ع', 1, 1)"),
                        {QString::number(label)});
            conn_->exec(QStringLiteral("INSERT INTO file_person (serial, name, company) VALUES (?, 'علي', 1)"),
                        {QString::number(label)});
            conn_->exec(QStringLiteral("INSERT INTO file_person_tel (serial, tel, radif, company) VALUES (?, '021', 1, 1)"),
                        {QString::number(label)});
            test::put_letter(*conn_, label, label, {}, QStringLiteral("1403/02/01"), 1, 1);
        }
        conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, company) VALUES (1, 1, 'الف', 1)"));
    }
    void cleanup() { set_file_fault({}); }

    // The writer ended at each of its steps in turn, the old set in the
    // folder; then the next export, or the import, of the folder.
    void ended_writer_leaves_one_set_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("then_export");
        for (const auto& [name, set] : sets()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", then the next export"))) << name << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", then the import"))) << name << false;
        }
    }
    void ended_writer_leaves_one_set()
    {
        QFETCH(QString, set);
        QFETCH(bool, then_export);
        const exchange_set& s = sets().at(set);
        int ended = 0, finished = 0, mixed = 0;
        for (int at = 1;; ++at) {
            QVERIFY2(at < 400, "the writer never got to its end");
            const QString folder = new_folder();
            QVERIFY(s.write(*conn_, folder));
            const QByteArray old = generation_of(QDir(folder).filePath(s.names.front()));
            const bool whole_run = write_ended_at(s, folder, at);
            if (then_export) {
                QVERIFY(s.write(*conn_, folder));
                QVERIFY(generation_of(QDir(folder).filePath(s.names.front())) != old);
                // A transfer folder the set went through keeps nothing.
                if (const QString transfer = folder + QStringLiteral("_transfer"); QFileInfo::exists(transfer))
                    QCOMPARE(left_beside(transfer, {}), QStringList());
            } else {
                const QString refused = s.read(*conn_, folder);
                QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(at) + refused));
            }
            const QString why = not_whole(folder, s.names);
            if (!why.isEmpty()) {
                ++mixed;
                qWarning() << "ended at step" << at << why;
            }
            if (!then_export && generation_of(QDir(folder).filePath(s.names.front())) != old)
                ++finished;
            if (whole_run)
                break;
            ++ended;
        }
        qInfo() << set << ": ended at" << ended << "steps," << finished << "sets finished by the import," << mixed << "mixed";
        QVERIFY(ended > 2 * s.names.size());
        QCOMPARE(mixed, 0);
    }

    // A folder whose files are not one set: each import refuses it with
    // the one plain message; files without a generation are read.
    void mixed_folder_refused_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("mix");
        QTest::addColumn<bool>("refused");
        for (const auto& [name, set] : sets()) {
            QTest::newRow(qPrintable(name + QStringLiteral(": a file of another set"))) << name << "other" << true;
            QTest::newRow(qPrintable(name + QStringLiteral(": an older version's file beside")))
                << name << "older file" << true;
            QTest::newRow(qPrintable(name + QStringLiteral(": an older version's set"))) << name << "older set" << false;
        }
        QTest::newRow("letters: a line file left out") << QStringLiteral("letters") << "left out" << true;
    }
    void mixed_folder_refused()
    {
        QFETCH(QString, set);
        QFETCH(QString, mix);
        QFETCH(bool, refused);
        const exchange_set& s = sets().at(set);
        const QString folder = new_folder(), other = new_folder();
        QVERIFY(s.write(*conn_, folder));
        QVERIFY(s.write(*conn_, other));
        const QString second = s.names[1];
        if (mix == QLatin1String("other"))
            copy_file(QDir(other).filePath(second), QDir(folder).filePath(second));
        else if (mix == QLatin1String("older file"))
            drop_generation(QDir(folder).filePath(second));
        else if (mix == QLatin1String("older set"))
            for (const QString& name : s.names)
                drop_generation(QDir(folder).filePath(name));
        else
            QVERIFY(QFile::remove(QDir(folder).filePath(s.names.back())));
        QCOMPARE(s.read(*conn_, folder), refused ? mixed_set_text : QString());
    }
};

KAVON_DB_TEST_MAIN(tst_files_exchange_sets)
#include "tst_files_exchange_sets.moc"
