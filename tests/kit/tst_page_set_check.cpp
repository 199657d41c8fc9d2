// The page set's write check on the engine under test: it runs inside each
// page change's transaction on the store's connection; a refusal is shown
// and nothing is written, a pass writes as without a check; a deletion
// runs its own check when one is given.
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include "database/connection.h"
#include "database/whole_file.h"
#include "kit/attach/page_set_panel.h"
#include "services/scan/scanner.h"
#include "services/ui/error_report.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kit::page_set_panel;

namespace {

const store::attachment_owner owner{1, 23, 5, {}};
const QString refusal = QStringLiteral("سند نهايي شده است");

} // namespace

class tst_page_set_check : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    fake_scanner scanner_;

    // Each page's bytes, page 1 first.
    QList<QByteArray> stored()
    {
        QList<QByteArray> out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT picture FROM pictures WHERE company = 1 AND no_sanad = 23 AND sanad = 5 "
                                        "ORDER BY radif")))
            out << r.value(0).toByteArray();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("pictures")});
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM pictures"));
        talk_.start();
    }
    void cleanup() { talk_.stop(); }

    // Two pages stored; the shown page 1 gets a new page after it, a new
    // image over it, or goes. `check`: none set, one that passes, one that
    // refuses; `delete_check`: the deletion's own check, set to refuse
    // (the write check then passes).
    void change_runs_the_check_inside_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("written");
        for (const char* change : {"add", "replace", "delete"}) {
            QTest::addRow("%s without a check", change) << change << "none" << true;
            QTest::addRow("%s passed", change) << change << "pass" << true;
            QTest::addRow("%s refused", change) << change << "refuse" << false;
        }
        QTest::addRow("delete refused by its own check") << "delete" << "delete_check" << false;
        QTest::addRow("add passes beside a refusing delete check") << "add" << "delete_check" << true;
    }
    void change_runs_the_check_inside()
    {
        QFETCH(QString, change);
        QFETCH(QString, check);
        QFETCH(bool, written);
        const QByteArray first = page_bytes(*scanner_.scan()), second = page_bytes(*scanner_.scan()),
                         shown = page_bytes(*scanner_.scan());
        store::page_store(*conn_, owner).put(1, first);
        store::page_store(*conn_, owner).put(2, second);

        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
        panel.set_owner(conn_.get(), owner);
        QCOMPARE(panel.current_page(), 1);
        int runs = 0;
        const auto check_with = [&](const QString& answer) {
            return [&, answer](connection& conn) {
                ++runs;
                // Inside the change's transaction, on the store's connection.
                if (&conn != conn_.get() || conn.transaction_depth() == 0)
                    return QStringLiteral("outside");
                return answer;
            };
        };
        if (check == QLatin1String("pass"))
            panel.set_write_check(check_with({}));
        else if (check == QLatin1String("refuse"))
            panel.set_write_check(check_with(refusal));
        else if (check == QLatin1String("delete_check")) {
            panel.set_write_check(check_with({}));
            panel.set_delete_check(check_with(refusal));
        }

        bool done = false;
        QList<QByteArray> expected;
        if (change == QLatin1String("delete")) {
            done = panel.delete_page();
            expected = {second};
        } else {
            QVERIFY(panel.panel()->viewer()->set_bytes(shown));
            // The stored bytes are the viewer's image as the panel writes it.
            const QByteArray bytes = page_bytes(panel.panel()->viewer()->image());
            if (change == QLatin1String("replace"))
                talk_.answers = {0, 1};
            done = panel.save_page();
            expected = change == QLatin1String("add") ? QList<QByteArray>{first, second, bytes}
                                                      : QList<QByteArray>{bytes, second};
        }
        QCOMPARE(done, written);
        QCOMPARE(runs, check == QLatin1String("none") ? 0 : 1);
        QVERIFY(!talk_.shown.contains(QStringLiteral("outside")));
        QCOMPARE(talk_.shown.contains(refusal), !written);
        const QList<QByteArray> untouched{first, second};
        QCOMPARE(stored(), written ? expected : untouched);
        QCOMPARE(conn_->transaction_depth(), 0);
    }

    // The disk of the database is full: the engine refuses the page's
    // write. The panel says so in plain words (no number, no statement, no
    // engine text), and the pages stay as they were.
    void a_full_disk_changes_nothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a page added") << "add";
        QTest::newRow("a page replaced") << "replace";
    }
    void a_full_disk_changes_nothing()
    {
        QFETCH(QString, change);
        install_error_reporter();
        const QByteArray first = page_bytes(*scanner_.scan()), second = page_bytes(*scanner_.scan());
        store::page_store(*conn_, owner).put(1, first);
        store::page_store(*conn_, owner).put(2, second);
        page_set_panel panel(nullptr, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
        panel.set_owner(conn_.get(), owner);
        // A page of noise: larger than any page stored, so that its bytes
        // need room the file no longer has.
        QImage noise(700, 900, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        panel.panel()->viewer()->set_image(noise);
        if (conn_->engine() == engine_kind::sqlite) {
            // The file may grow no more: no free page left, none added.
            conn_->exec(QStringLiteral("VACUUM"));
            conn_->exec(QStringLiteral("PRAGMA max_page_count = %1")
                            .arg(conn_->scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        } else {
            conn_->exec(QStringLiteral("CREATE OR REPLACE FUNCTION disk_is_full() RETURNS trigger AS $$ BEGIN "
                                       "RAISE EXCEPTION 'could not extend file: No space left on device' "
                                       "USING ERRCODE = 'disk_full'; END $$ LANGUAGE plpgsql"));
            conn_->exec(QStringLiteral("CREATE TRIGGER disk_is_full BEFORE INSERT OR UPDATE ON pictures "
                                       "FOR EACH ROW EXECUTE FUNCTION disk_is_full()"));
        }
        const auto room_again = qScopeGuard([this] {
            if (conn_->engine() == engine_kind::sqlite)
                conn_->exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            else
                conn_->exec(QStringLiteral("DROP TRIGGER disk_is_full ON pictures"));
        });
        if (change == QLatin1String("replace"))
            talk_.answers = {0, 1};
        QVERIFY(!panel.save_page());
        QVERIFY2(talk_.shown.contains(disk_full_text), qPrintable(talk_.shown.join(u'|')));
        for (const QString& said : std::as_const(talk_.shown))
            for (const char* word : {"full", "INSERT", "UPDATE", "pictures", "شماره خطا"})
                QVERIFY2(!said.contains(QString::fromUtf8(word), Qt::CaseInsensitive), qPrintable(said));
        QCOMPARE(stored(), (QList<QByteArray>{first, second}));
        QCOMPARE(conn_->transaction_depth(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_page_set_check)
#include "tst_page_set_check.moc"
