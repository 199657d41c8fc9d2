// The document screen's declared parts over a small register in memory: a
// part follows the document shown, a mark is written at once for a stored
// document and with the save for a new one, the finalise button shows the
// shown document's state.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "documents/screen/document_screen.h"
#include "services/login_state.h"
#include "tests/kit/memory_register.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using kit::field_row;
using store::save_outcome;

namespace {

// What a part was told, in order.
class recorded_part : public documents::document_part {
public:
    std::vector<qint64> shown;
    std::vector<bool> stored;
    void show_document(qint64 number) override { shown.push_back(number); }
    void set_stored(bool on) override { stored.push_back(on); }
};

// The memory register as a numbered document: its serial is the number,
// its flag a mark written at once, final while the name says so.
class flag_document : public documents::document_screen {
public:
    test::memory_rules data;
    recorded_part* part = nullptr;
    std::vector<std::pair<qint64, bool>> marks_written;

    explicit flag_document(std::map<qint64, field_row> rows)
        : document_screen(test::name_screen::declare(), current_login())
    {
        data.rows = std::move(rows);
        auto owned = std::make_unique<recorded_part>();
        part = owned.get();
        add_part(std::move(owned));
        documents::document_mark mark;
        mark.box = QStringLiteral("mflag");
        mark.column = QStringLiteral("flag");
        mark.write = [this](bool on) {
            marks_written.emplace_back(document_number(), on);
            data.rows[document_number()][QStringLiteral("flag")] = on ? 1 : 0;
            return save_outcome::done(document_number());
        };
        declare_mark(std::move(mark));
        declare_finalise({QStringLiteral("final"), QString(),
                          [this] { return name()->text() == QStringLiteral("final"); }, [] { return QString(); }});
    }
    QLineEdit* name() const { return field_as<QLineEdit>(QStringLiteral("mname")); }
    QCheckBox* mark() const { return field_as<QCheckBox>(QStringLiteral("mflag")); }

protected:
    record::record_rules& rules() override { return data; }
    record::record_rights rights_now() override { return {true, true}; }
};

} // namespace

class tst_document_screen : public QObject {
    Q_OBJECT

    test::dialogue_recorder talk_;

private slots:
    void init() { talk_.start(); }
    void cleanup() { talk_.stop(); }

    // Showing, a new document and the empty register: the part hears the
    // number (0 for none and for a new one) and whether a stored one shows.
    void parts_follow_the_document_shown()
    {
        flag_document screen({{1, test::named(QStringLiteral("a"))}, {2, test::named(QStringLiteral("b"))}});
        screen.show();
        QCOMPARE(screen.document_number(), qint64(2));
        QCOMPARE(screen.part->shown.back(), qint64(2));
        QCOMPARE(screen.part->stored.back(), true);
        screen.go(record::step::previous);
        QCOMPARE(screen.part->shown.back(), qint64(1));
        screen.append();
        QCOMPARE(screen.document_number(), qint64(0));
        QCOMPARE(screen.part->shown.back(), qint64(0));
        QCOMPARE(screen.part->stored.back(), false);
        screen.cancel();
        QCOMPARE(screen.part->shown.back(), qint64(1));
        QCOMPARE(screen.part->stored.back(), true);

        flag_document empty({});
        empty.show();
        QCOMPARE(empty.part->shown.back(), qint64(0));
        QCOMPARE(empty.part->stored.back(), false);
        QVERIFY(!empty.mark()->isEnabled());
    }

    // A stored document's mark is written at once and leaves no unsaved
    // input; a new one's is not written apart but goes with its save.
    void a_mark_is_written_at_once_only_for_a_stored_document()
    {
        flag_document screen({{1, test::named(QStringLiteral("a"))}});
        screen.show();
        QVERIFY(screen.mark()->isEnabled());
        screen.mark()->click();
        QCOMPARE(screen.marks_written.size(), size_t(1));
        QCOMPARE(screen.marks_written.back(), std::make_pair(qint64(1), true));
        QCOMPARE(screen.data.rows[1].value(QStringLiteral("flag")).toInt(), 1);
        QVERIFY(!screen.has_unsaved_input());

        screen.append();
        screen.name()->setText(QStringLiteral("b"));
        screen.mark()->click();
        QCOMPARE(screen.marks_written.size(), size_t(1));
        QVERIFY(screen.save());
        QCOMPARE(screen.data.rows[2].value(QStringLiteral("flag")).toInt(), 1);
        QCOMPARE(screen.marks_written.size(), size_t(1));
    }

    // The finalise button shows the state of the document shown, and none
    // for a new one.
    void the_final_button_shows_the_document_shown()
    {
        flag_document screen({{1, test::named(QStringLiteral("final"))}, {2, test::named(QStringLiteral("open"))}});
        screen.show();
        QVERIFY(!screen.final_button()->isChecked());
        screen.go(record::step::first);
        QVERIFY(screen.final_button()->isChecked());
        // A click opens nothing here and leaves the state shown.
        screen.final_button()->click();
        QVERIFY(screen.final_button()->isChecked());
        screen.append();
        QVERIFY(!screen.final_button()->isChecked());
    }
};

KAVON_TEST_MAIN(tst_document_screen)
#include "tst_document_screen.moc"
