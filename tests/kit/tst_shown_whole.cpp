// A box's longest entry limits what a person types, never what the box
// shows: a stored value longer than it (a sibling program's, an import's)
// is shown whole and read back as it was given, for every kind of box that
// holds a typed text; typing into the box still stops at its longest entry,
// and a longer value typed into may be mended but never grows.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "kit/fields/declared_fields.h"
#include "kit/widgets/boxes.h"
#include "tests/support/test_main.h"

using namespace kavon;
using kit::field_decl;
using kit::field_kind;

namespace {

// The box's text as a person sees it.
QString text_of(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* note = qobject_cast<QPlainTextEdit*>(box))
        return note->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    return {};
}

// Where a person types into the box.
QWidget* typed_into(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        return combo->lineEdit();
    return box;
}

field_decl declared(int kind, int longest)
{
    switch (kind) {
    case 0: return kit::line_field(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("name"), longest);
    case 1: return kit::number_field(QStringLiteral("mnumber"), QStringLiteral("شماره"), QStringLiteral("number"), longest);
    case 2:
        return kit::field(QStringLiteral("mmoney"), QStringLiteral("مبلغ"), QStringLiteral("money"), longest,
                          field_kind::amount);
    case 3:
        return kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), longest,
                          field_kind::notes);
    case 4:
        return kit::line_field(QStringLiteral("mcode"), QStringLiteral("كد"), QStringLiteral("code"), longest)
            .padded_to([longest] { return longest; });
    case 5: {
        field_decl d = kit::field(QStringLiteral("mtitle"), QStringLiteral("عنوان"), QStringLiteral("title"), longest,
                                  field_kind::combo);
        d.make = [](QWidget* parent) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            return box;
        };
        return d;
    }
    default:
        return kit::list_field(QStringLiteral("mlist"), QStringLiteral("فهرست"), QStringLiteral("list"), longest,
                               [] { return std::vector<QStringList>{{QStringLiteral("12")}}; });
    }
}

} // namespace

class tst_shown_whole : public QObject {
    Q_OBJECT

private slots:
    void stored_value_shown_whole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("longest");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");   // into the emptied box
        QTest::addColumn<QString>("taken");   // what the box then holds
        const QString wide = QStringLiteral("12345678901234567890");
        QTest::newRow("line") << 0 << 12 << QVariant(wide) << wide << wide << wide.left(12);
        QTest::newRow("number") << 1 << 10 << QVariant(qint64(9223372036854775807)) << "9223372036854775807" << wide
                                << wide.left(10);
        QTest::newRow("amount") << 2 << 12 << QVariant(qint64(123456789012345)) << "123,456,789,012,345" << wide
                                << "123,456,789,012";
        QTest::newRow("amount without a longest entry") << 2 << 0 << QVariant(qint64(999999999999999))
                                                        << "999,999,999,999,999" << "1234" << "1,234";
        QTest::newRow("notes") << 3 << 12 << QVariant(wide) << wide << wide << wide.left(12);
        QTest::newRow("zero-padded code") << 4 << 5 << QVariant(QStringLiteral("0000012345")) << "0000012345" << "1234567"
                                          << "12345";
        QTest::newRow("editable drop-down") << 5 << 12 << QVariant(wide) << wide << wide << wide.left(12);
        QTest::newRow("list") << 6 << 2 << QVariant(wide) << wide << "1234" << "12";
    }

    // Shown and read back whole, typed at most the longest entry.
    void stored_value_shown_whole()
    {
        QFETCH(int, kind);
        QFETCH(int, longest);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        auto* holder = new QWidget;
        auto* page = new QWidget(holder);
        auto* elsewhere = new QLineEdit(holder);
        auto* both = new QVBoxLayout(holder);
        both->addWidget(page);
        both->addWidget(elsewhere);
        kit::declared_fields fields({declared(kind, longest)});
        fields.build(page, 0);
        holder->show();
        const std::unique_ptr<QWidget> shown_window(holder);
        QVERIFY(QTest::qWaitForWindowExposed(holder));
        const field_decl& d = fields.decls().front();
        QWidget* box = fields.box(d.box);

        fields.show_row({{d.column, stored}});
        QCOMPARE(text_of(box), shown);
        QCOMPARE(fields.read_row().value(d.column).toString(), stored.toString());
        // Passed through by the focus, as a person tabbing past it.
        typed_into(box)->setFocus();
        QTRY_VERIFY(typed_into(box)->hasFocus());
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(fields.read_row().value(d.column).toString(), stored.toString());
        QVERIFY(!fields.changed());

        // Typed into, the long value does not grow.
        typed_into(box)->setFocus();
        QTRY_VERIFY(typed_into(box)->hasFocus());
        const QString held = text_of(box);
        QTest::keyClick(typed_into(box), Qt::Key_End);
        QTest::keyClicks(typed_into(box), QStringLiteral("7"));
        if (longest > 0)
            QCOMPARE(text_of(box), held);
        // A digit mended where the cursor stands (a list box would refuse
        // the mended value as it is left).
        if (!qobject_cast<kit::pick_box*>(box)) {
            const QString mended = text_of(box);
            QTest::keyClick(typed_into(box), Qt::Key_Home);
            QTest::keyClick(typed_into(box), Qt::Key_Delete);
            QTest::keyClicks(typed_into(box), QStringLiteral("9"));
            QCOMPARE(text_of(box), QStringLiteral("9") + mended.mid(1));
        }

        // Emptied and typed afresh: at most the longest entry.
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        fields.clear();
        typed_into(box)->setFocus();
        QTRY_VERIFY(typed_into(box)->hasFocus());
        QTest::keyClicks(typed_into(box), typed);
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(text_of(box), taken);
    }
};

KAVON_TEST_MAIN(tst_shown_whole)
#include "tst_shown_whole.moc"
