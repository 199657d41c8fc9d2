// Scanned pages on the plain secretariat's letter screens, on the engine
// under test with the fake scanner: the one save button's question (a new
// page, the shown page replaced, or with the viewer cleared the shown page
// deleted and the gap closed), "no" with no page shown and "yes" with an
// empty viewer storing nothing, and every change refused in the store
// without the edition's right or on a final letter.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/store/attachment_store.h"
#include "kit/record/record_prompts.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/scan/scanner.h"
#include "tests/secretariat/letter_edition_fixture.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::secretariat::letters;

namespace {

const letter_edition automation = test::automation_edition;
const letter_edition sec = test::secretariat_edition;

} // namespace

class tst_letter_sec_pages : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    std::shared_ptr<fake_scanner> scanner_;

    int pages_of(qint64 number) const
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = 1 AND no_sanad = 21 AND sanad = ?"),
                             {number})
            .toInt();
    }

    std::unique_ptr<letter_form> open_screen(qint64 number)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(1, sec), state_);
        form->set_opening_key(QVariant(number));
        form->machine();
        return form;
    }

    // Stores `count` scanned pages on letter `number`; their bytes.
    QList<QByteArray> store_pages(qint64 number, int count)
    {
        QList<QByteArray> out;
        store::page_store pages(*conn_, {1, 21, number});
        for (int i = 0; i < count; ++i) {
            out << page_bytes(*scanner_->scan());
            pages.add(out.last());
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        test::grant_edition_rights(sec);
        scanner_ = std::make_shared<fake_scanner>();
        set_scanner(scanner_);
        test::put_letter(*conn_, 1, 3);
        test::put_letter(*conn_, 1, 5);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        set_scanner(nullptr);
        current_rights().clear();
    }

    // The page's buttons as each edition has them.
    void buttons_per_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("save_caption");
        QTest::newRow("automation") << automation << "mscanner mfind picture_save picture_delete picture_pre picture_next mzoom mprint"
                                    << "ذخيره";
        QTest::newRow("secretariat") << sec << "mscanner mfind mview picture_save picture_pre picture_next mclear mzoom mprint"
                                     << "ذخيره تصوير";
    }

    void buttons_per_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, buttons);
        QFETCH(QString, save_caption);
        test::grant_edition_rights(edition);
        letter_form form(letter_variant_of(1, edition), state_);
        QStringList names;
        for (QPushButton* b : form.pages()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            names << b->objectName();
        QCOMPARE(names.join(u' '), buttons);
        QCOMPARE(form.pages()->button(QStringLiteral("picture_save"))->text(), save_caption);
        QCOMPARE(form.pages()->file_path() != nullptr, edition == sec);
    }

    // The one save button: the first question decides a new page; "no"
    // puts the image over the shown page or, with the viewer cleared,
    // deletes the shown page and shows the page that took its number.
    void one_save_button_data()
    {
        QTest::addColumn<int>("stored");       // pages the letter has
        QTest::addColumn<int>("at");           // the page shown
        QTest::addColumn<QString>("viewer");   // "cleared" or "scanned"
        QTest::addColumn<short>("answer");
        QTest::addColumn<QString>("left");     // which old page (or "new") each page now holds
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("said_saved");
        QTest::newRow("page 2 of 3 cleared, no: 3 moves up and shows") << 3 << 2 << "cleared" << short(0) << "1 3" << 2 << false;
        QTest::newRow("page 3 of 3 cleared, no: 2 shows") << 3 << 3 << "cleared" << short(0) << "1 2" << 2 << false;
        QTest::newRow("the only page cleared, no: none left") << 1 << 1 << "cleared" << short(0) << "" << 0 << false;
        QTest::newRow("page 2 of 3 scanned over, no: replaced") << 3 << 2 << "scanned" << short(0) << "1 new 3" << 2 << true;
        QTest::newRow("page 2 of 3 scanned, yes: a new last page") << 3 << 2 << "scanned" << short(1) << "1 2 3 new" << 4 << true;
        QTest::newRow("no pages, scanned, yes: page 1") << 0 << 0 << "scanned" << short(1) << "new" << 1 << true;
    }

    void one_save_button()
    {
        QFETCH(int, stored);
        QFETCH(int, at);
        QFETCH(QString, viewer);
        QFETCH(short, answer);
        QFETCH(QString, left);
        QFETCH(int, shown);
        QFETCH(bool, said_saved);
        const QList<QByteArray> old = store_pages(3, stored);
        auto form = open_screen(3);
        letter_pages* pages = form->pages();
        pages->open();
        for (int p = 1; p < at; ++p)
            pages->next();
        QCOMPARE(pages->shown_page(), at);
        QByteArray scanned;
        if (viewer == QStringLiteral("cleared")) {
            pages->button(QStringLiteral("mclear"))->click();
            QVERIFY(pages->image().isNull());
        } else {
            pages->scan();
            scanned = page_bytes(pages->image());
        }
        dialogues_.clear();
        dialogues_.answers = {answer};
        QVERIFY(pages->save());
        QCOMPARE(dialogues_.shown.first(), letters::letter_texts::page_as_new_question);
        QCOMPARE(dialogues_.shown.contains(record::texts::saved), said_saved);
        QCOMPARE(dialogues_.shown.size(), said_saved ? 2 : 1);
        QStringList holds;
        store::page_store now(*conn_, {1, 21, 3});
        for (int radif : now.pages()) {
            const QByteArray bytes = *now.page(radif);
            holds << (bytes == scanned ? QStringLiteral("new") : QString::number(old.indexOf(bytes) + 1));
        }
        QCOMPARE(holds.join(u' '), left);
        QCOMPARE(now.pages(), [&] {
            QVector<int> v;
            for (int i = 1; i <= int(holds.size()); ++i)
                v << i;
            return v;
        }());
        QCOMPARE(pages->shown_page(), shown);
        QCOMPARE(pages->image().isNull(), shown == 0);
        QCOMPARE(pages_of(5), 0);
    }

    // "No" while no page is shown changes nothing (there is no page to
    // replace or delete); "yes" with an empty viewer stores nothing and
    // says nothing.
    void nothing_to_act_on_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<short>("answer");
        QTest::newRow("no page, scanned, no") << 0 << true << short(0);
        QTest::newRow("no page, empty viewer, no") << 0 << false << short(0);
        QTest::newRow("no page, empty viewer, yes") << 0 << false << short(1);
        QTest::newRow("a page shown, cleared, yes") << 2 << false << short(1);
    }

    void nothing_to_act_on()
    {
        QFETCH(int, stored);
        QFETCH(bool, scanned);
        QFETCH(short, answer);
        const QList<QByteArray> old = store_pages(3, stored);
        auto form = open_screen(3);
        letter_pages* pages = form->pages();
        pages->open();
        const int at = pages->shown_page();
        if (scanned)
            pages->scan();
        else
            pages->clear_viewer();
        dialogues_.clear();
        dialogues_.answers = {answer};
        QVERIFY(!pages->save());
        QCOMPARE(dialogues_.shown, QStringList({letters::letter_texts::page_as_new_question}));
        QCOMPARE(pages_of(3), stored);
        QCOMPARE(pages->shown_page(), at);
        for (int p = 1; p <= stored; ++p)
            QCOMPARE(*store::page_store(*conn_, {1, 21, 3}).page(p), old[p - 1]);
    }

    // The store itself: "no" with no page shown is refused on the
    // secretariat's register; the automation's makes the image page 1.
    void over_no_page_per_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<bool>("stored");
        QTest::newRow("automation") << automation << true;
        QTest::newRow("secretariat") << sec << false;
    }

    void over_no_page_per_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(bool, stored);
        test::grant_edition_rights(edition);
        letter_store store(test::letter_login(*conn_, state_), letter_kind::incoming, store_use::register_screen, edition);
        const loaded_letter shown = store.loaded(*store.find(3));
        QCOMPARE(store.save_page(shown, page_bytes(*scanner_->scan()), false, 0).ok(), stored);
        QCOMPARE(pages_of(3), stored ? 1 : 0);
        QVERIFY(!store.delete_page(shown, 0).ok());
    }

    // Every page change is refused in the store without the edition's
    // right or on a final letter, whatever the screen let through; the
    // screen says why and changes nothing.
    void refused_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("secretariat, final") << sec << "final" << letters::letter_texts::final_attachment_save;
        QTest::newRow("secretariat, the automation's right only") << sec << "other right" << letters::letter_texts::no_right;
        QTest::newRow("secretariat, no right") << sec << "no right" << letters::letter_texts::no_right;
        QTest::newRow("automation, the secretariat's right only") << automation << "other right" << letters::letter_texts::no_right;
        QTest::newRow("secretariat, an answered line") << sec << "answered" << letters::letter_texts::referral_answered_save;
        QTest::newRow("secretariat, allowed") << sec << "" << QString();
    }

    void refused()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, state);
        QFETCH(QString, message);
        store_pages(3, 1);
        test::grant_edition_rights(edition);
        letter_store store(test::letter_login(*conn_, state_), letter_kind::incoming, store_use::register_screen, edition);
        const loaded_letter shown = store.loaded(*store.find(3));
        if (state == QStringLiteral("final"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = 3"));
        else if (state == QStringLiteral("other right"))
            test::grant_edition_rights(edition == sec ? automation : sec);
        else if (state == QStringLiteral("no right"))
            test::grant_edition_rights(std::nullopt);
        else if (state == QStringLiteral("answered"))
            conn_->exec(QStringLiteral("INSERT INTO kavon_arja (company, daftar_num, radif, mahal, pasokh) VALUES (1, 3, 0, 'سارا', 'ديدم')"));
        const QByteArray image = page_bytes(*scanner_->scan());
        const store::save_outcome added = store.save_page(shown, image, true, 0);
        const store::save_outcome over = store.save_page(shown, image, false, 1);
        QCOMPARE(added.message, message);
        QCOMPARE(over.message, message);
        QCOMPARE(added.ok(), message.isEmpty());
        const store::save_outcome removed = store.delete_page(shown, 1);
        QCOMPARE(removed.ok(), message.isEmpty());
        QCOMPARE(pages_of(3), 1);   // allowed: one page added, then one deleted
        if (edition != sec || state.isEmpty())
            return;
        // The screen: its save button follows the right; a press says the
        // store's refusal and stores nothing.
        auto form = open_screen(3);
        letter_pages* pages = form->pages();
        pages->open();
        QCOMPARE(pages->button(QStringLiteral("picture_save"))->isEnabled(), !message.endsWith(letters::letter_texts::no_right));
        pages->scan();
        dialogues_.clear();
        QVERIFY(!pages->save());
        QCOMPARE(dialogues_.shown, QStringList({message}));
        QCOMPARE(pages_of(3), 1);
    }

    // `mview` shows the image file named in `file_path`; none there is said.
    void view_a_chosen_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("صفحه.png"));
        QVERIFY(scanner_->scan()->save(path));
        auto form = open_screen(3);
        letter_pages* pages = form->pages();
        pages->open();
        pages->file_path()->setText(dir.filePath(QStringLiteral("none.png")));
        QVERIFY(!pages->view_file());
        QCOMPARE(dialogues_.shown.last(), QStringLiteral(" مسير و يا فايل قابل دسترس نميباشد "));
        QVERIFY(pages->image().isNull());
        pages->file_path()->setText(path);
        QVERIFY(pages->view_file());
        QVERIFY(!pages->image().isNull());
        // Stored only by the save button: as page 1.
        dialogues_.answers = {1};
        QVERIFY(pages->save());
        QCOMPARE(pages_of(3), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_pages)
#include "tst_letter_sec_pages.moc"