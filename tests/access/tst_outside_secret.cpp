// One organisation key across stations: a secret sealed at one station opens
// at another once that station has taken the key the first one exported
// (through the administrator's tool, as the set-up steps run it); a key file
// that is not one is refused and changes nothing; a station whose key
// differs is told how to mend it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "access/outside_secret.h"
#include "database/data_root.h"
#include "tests/support/admin_tool.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int mode_of(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class tst_outside_secret : public QObject {
    Q_OBJECT
    QTemporaryDir first_;    // the data root of the station where secrets are saved
    QTemporaryDir second_;   // another station of the same organisation
    QTemporaryDir carry_;    // where the key file travels
    QString program_;

    test::admin_run admin(const QString& home, const QStringList& args)
    {
        return test::run_admin_tool(home, args, {}, 60000);
    }

private slots:
    void initTestCase()
    {
        program_ = test::admin_tool_path();
        QVERIFY2(QFile::exists(program_), qPrintable(program_));
    }

    void init()
    {
        for (const QTemporaryDir* d : {&first_, &second_})
            QFile::remove(QDir(d->path()).filePath(QStringLiteral("kavon.key")));
    }

    void key_carried_to_a_second_station()
    {
        data_root::set(first_.path());
        const QString sealed = seal_outside_secret(QStringLiteral("MailSecret-۱۲۳"));

        // The second station has a key of its own: the secret does not
        // open there, and the user is told which commands mend it.
        data_root::set(second_.path());
        const QString own = seal_outside_secret(QStringLiteral("other"));
        QString why;
        QVERIFY(!open_outside_secret(sealed, &why));
        QCOMPARE(why, key_differs_message);
        QVERIFY(why.contains(QLatin1String("kavon-admin secret-key export FILE")));
        QVERIFY(why.contains(QLatin1String("kavon-admin secret-key import FILE")));

        const QString file = carry_.filePath(QStringLiteral("org.key"));
        const test::admin_run exported = admin(first_.path(), {QStringLiteral("secret-key"), QStringLiteral("export"), file});
        QVERIFY2(exported.code == 0, qPrintable(exported.err));
        QCOMPARE(mode_of(file), 0600);
        const test::admin_run imported = admin(second_.path(), {QStringLiteral("secret-key"), QStringLiteral("import"), file});
        QVERIFY2(imported.code == 0, qPrintable(imported.err));

        data_root::set(second_.path());
        QCOMPARE(bytes_of(installation_key_path()), bytes_of(QDir(first_.path()).filePath(QStringLiteral("kavon.key"))));
        QCOMPARE(mode_of(installation_key_path()), 0600);
        why.clear();
        QCOMPARE(open_outside_secret(sealed, &why), std::optional<QString>(QStringLiteral("MailSecret-۱۲۳")));
        QVERIFY(why.isEmpty());
        // What the second station sealed with its own earlier key is gone.
        QVERIFY(!open_outside_secret(own));
    }

    // Exporting from a station that has no key yet makes the key there.
    void export_makes_the_first_key()
    {
        data_root::set(first_.path());
        const QString file = carry_.filePath(QStringLiteral("fresh.key"));
        QString error;
        QVERIFY2(export_installation_key(file, &error), qPrintable(error));
        QCOMPARE(mode_of(installation_key_path()), 0600);
        const QString sealed = seal_outside_secret(QStringLiteral("x"));
        data_root::set(second_.path());
        QVERIFY2(import_installation_key(file, &error), qPrintable(error));
        QCOMPARE(open_outside_secret(sealed), std::optional<QString>(QStringLiteral("x")));
    }

    // Opening never makes a key: a station without one is told, and still
    // has none afterwards.
    void station_without_a_key_is_told()
    {
        data_root::set(first_.path());
        const QString sealed = seal_outside_secret(QStringLiteral("x"));
        data_root::set(second_.path());
        QString why;
        QVERIFY(!open_outside_secret(sealed, &why));
        QCOMPARE(why, key_differs_message);
        QVERIFY(!QFile::exists(installation_key_path()));
    }

    void malformed_key_refused_data()
    {
        QTest::addColumn<QByteArray>("content");   // "<none>": no file at all
        data_root::set(first_.path());
        const QString good = carry_.filePath(QStringLiteral("good.key"));
        QVERIFY(export_installation_key(good));
        const QByteArray line = bytes_of(good);
        const QList<QByteArray> w = line.trimmed().split(' ');
        QByteArray other_sum = w.at(3);
        other_sum[0] = other_sum.at(0) == '0' ? '1' : '0';
        QTest::newRow("no file") << QByteArray("<none>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("the raw key file") << bytes_of(installation_key_path());
        QTest::newRow("another form") << QByteArray("KAVON-KEY 2 " + w.at(2) + ' ' + w.at(3) + '\n');
        QTest::newRow("not base64") << QByteArray("KAVON-KEY 1 !!!" + w.at(2).mid(3) + ' ' + w.at(3) + '\n');
        QTest::newRow("short key") << QByteArray("KAVON-KEY 1 " + QByteArray(16, 'k').toBase64() + ' ' + w.at(3) + '\n');
        QTest::newRow("checksum differs") << QByteArray("KAVON-KEY 1 " + w.at(2) + ' ' + other_sum + '\n');
        QTest::newRow("cut short") << line.left(30);
        QTest::newRow("too large") << QByteArray(100000, 'K');
    }

    void malformed_key_refused()
    {
        QFETCH(QByteArray, content);
        data_root::set(second_.path());
        const QString sealed = seal_outside_secret(QStringLiteral("kept"));
        const QByteArray before = bytes_of(installation_key_path());
        const QString file = carry_.filePath(QStringLiteral("bad.key"));
        QFile::remove(file);
        if (content != "<none>") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const test::admin_run r = admin(second_.path(), {QStringLiteral("secret-key"), QStringLiteral("import"), file});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(QLatin1String("error: ")), qPrintable(r.err));
        QCOMPARE(bytes_of(installation_key_path()), before);
        QCOMPARE(open_outside_secret(sealed), std::optional<QString>(QStringLiteral("kept")));
        QCOMPARE(QDir(second_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kavon.key")});
    }
};

KAVON_GUILESS_TEST_MAIN(tst_outside_secret)
#include "tst_outside_secret.moc"
