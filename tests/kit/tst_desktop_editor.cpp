// A stored document edited on a private copy whose bytes are replaced in
// hand (an import, another document's body, a conversion): the copy
// handed out next holds them, under the new name when there is one, and
// changed() compares them with the bytes the editor was made with.
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "kit/attach/desktop_editor.h"
#include "services/files/safe_open.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_desktop_editor : public QObject {
    Q_OBJECT

    QStringList handed_;

private slots:
    void init()
    {
        handed_.clear();
        set_desktop_open_hook([this](const QString& path) {
            handed_ << path;
            return true;
        });
    }
    void cleanup() { set_desktop_open_hook({}); }

    void replaced_bytes_data()
    {
        QTest::addColumn<bool>("opened_before");
        QTest::addColumn<QString>("new_name");
        QTest::newRow("before the first opening") << false << QString();
        QTest::newRow("while a copy is out") << true << QString();
        QTest::newRow("under a new name") << true << QStringLiteral("3.doc");
    }

    void replaced_bytes()
    {
        QFETCH(bool, opened_before);
        QFETCH(QString, new_name);
        kit::desktop_editor editor(QByteArray("stored"), QStringLiteral("3.docx"));
        QString first_copy;
        if (opened_before) {
            QCOMPARE(editor.open(), open_result::opened);
            first_copy = editor.copy_path();
        }
        editor.replace_bytes("imported", new_name);
        QVERIFY(editor.changed());
        QCOMPARE(editor.bytes(), QByteArray("imported"));
        if (opened_before && new_name.isEmpty())
            QCOMPARE(read(first_copy), QByteArray("imported"));
        if (!new_name.isEmpty())
            QVERIFY(!QFileInfo::exists(first_copy));
        QCOMPARE(editor.open(), open_result::opened);
        QCOMPARE(QFileInfo(handed_.last()).fileName(), new_name.isEmpty() ? QStringLiteral("3.docx") : new_name);
        QCOMPARE(read(handed_.last()), QByteArray("imported"));
        // Back to the stored bytes: nothing changed any more.
        editor.replace_bytes("stored");
        QVERIFY(!editor.changed());
    }
};

KAVON_TEST_MAIN(tst_desktop_editor)
#include "tst_desktop_editor.moc"
