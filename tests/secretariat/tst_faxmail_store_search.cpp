// The fax and e-mail registers' search and finalising on the engine under
// test: each of the sixteen filters of the search tab, filled as a user
// fills it, finds the documents it should and never a row of the other
// register or company; the finalise dialogs propose and finalise by the
// register's own dates.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "database/connection.h"
#include "kit/finalise/period_finalise.h"
#include "kit/search/search_panel.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/letters/letter_store.h"
#include "services/data/persian_date_edit.h"
#include "tests/secretariat/faxmail_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// One row of the register under test. The text columns are held as they are stored, and final and
// voided go as 0 or 1 into the columns final and batel.
struct stored {
    qint64 number;
    const char* date;
    QString subject;
    QString remarks;
    int final;
    int voided;
};

// Documents 1..5 of company 1; each register holds them under the same
// numbers, the other register's rows and another company's matching every
// filter the other way round.
const stored stored_documents[] = {
    {1, "1403/01/05", QStringLiteral("الف"), QStringLiteral("فکس 50% بانک"), 1, 0},
    {2, "1403/01/20", QStringLiteral("ب"), QStringLiteral("نامه 'رضا'"), 0, 1},
    {3, "1403/02/01", QStringLiteral("الف"), QStringLiteral("بانک"), 0, 0},
    {4, "1403/02/15", QStringLiteral("ج"), QStringLiteral("عادي"), 0, 0},
    {5, "1403/03/01", QStringLiteral("الف"), QStringLiteral("x_y"), 0, 0},
};

} // namespace

// Each check runs for the fax and the e-mail register over one shared connection. The rows are
// written by plain SQL, so the store and the panel under test only read them, or finalise them in
// the last test.
class tst_faxmail_store_search : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Fills one company with the five documents and the lines, files and answers hanging on them.
    // Document 5 gets none of the three, so a filter on lines, files or answers that finds 5 has
    // read a neighbour's row.
    void put(sender_kind kind, short company)
    {
        // The table name is put in by arg() because SQL takes no bound parameter in its place; the
        // values themselves are bound, so the quotes and the percent sign in the remarks arrive
        // unchanged.
        for (const stored& d : stored_documents)
            conn_->exec(QStringLiteral("INSERT INTO %1 (company, serial, date, mozoh, attach, final, batel) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(sender_traits_of(kind).table),
                        {company, d.number, QString::fromLatin1(d.date), d.subject, d.remarks, d.final, d.voided});
        const auto line = [&](qint64 number, int radif, const QString& to, const QString& answer, const QString& from) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, "
                                       "status, inbox) VALUES (?, ?, ?, ?, ?, ?, ?, 'ارجاع شده', ?)"),
                        {number, company, radif, test::register_code(kind, "referral"), to, answer, from,
                         number * 10 + radif});
        };
        // 1: answered by رضا; 2: waiting, sent by علي; 3: to nobody, answered.
        line(1, 0, QStringLiteral("رضا"), QStringLiteral("انجام شد"), QStringLiteral("مهدي"));
        // The empty answer makes this the one waiting line: "not answered" expects document 2
        // alone, and a search for any line must still find it.
        line(2, 0, QStringLiteral("زهرا"), QString(), QStringLiteral("علي"));
        // The empty recipient is what the blank search for "to nobody" looks for; the line has an
        // answer, so it must stay out of "not answered".
        line(3, 0, QString(), QStringLiteral("نه"), QStringLiteral("مهدي"));
        const auto file = [&](qint64 number, int radif, const QString& description) {
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, ?, ?)"),
                        {company, number, test::register_code(kind, "data_public"), radif, description});
        };
        file(1, 0, QStringLiteral("قرارداد"));
        // Document 4 gets two files that both contain the letter searched for in "once per
        // document". A search that returned a row for each file would list 4 twice and fail the
        // comparison.
        file(4, 0, QStringLiteral("فاکتور"));
        file(4, 1, QStringLiteral("قرارداد دوم"));
        // Writes an answer about a file. It hangs on the line whose inbox number is given, with
        // its own code for the kind of row, so it is kept apart from the answer stored in the line
        // itself.
        const auto answer = [&](qint64 number, qint64 inbox, int radif, const QString& text) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, company, radif, no, pasokh, inbox, "
                                       "status, arja_date) VALUES (?, ?, ?, ?, ?, ?, '', '1403/01/01')"),
                        {number, company, radif, test::register_code(kind, "referral_files"), text, inbox});
        };
        answer(1, 10, 0, QStringLiteral("تاييد شد"));
        // An answer row without text: a search for blanks must count the row as present and find
        // document 2, while a search for a word must pass it over.
        answer(2, 20, 0, QString());
        answer(3, 30, 0, QStringLiteral("رد شد"));
    }

    // The other register and company 2 hold rows that every filter below
    // would find for document 5 (or 2 for the waiting line), so a filter
    // that leaks shows 5 among the found.
    void put_neighbours(sender_kind kind)
    {
        const sender_kind other = test::other_register(kind);
        // Each pair differs from the documents under test in one key only: the other register in
        // the same company, then the same register in company 2. A search that forgets either the
        // register code or the company is therefore caught by itself.
        for (const auto& [k, company] : {std::pair{other, short(1)}, std::pair{kind, short(2)}}) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, "
                                       "status) VALUES (5, ?, 0, ?, 'رضا', 'انجام شد', 'علي', 'ارجاع شده')"),
                        {company, test::register_code(k, "referral")});
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, 5, ?, 0, "
                                       "'قرارداد')"),
                        {company, test::register_code(k, "data_public")});
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, company, radif, no, pasokh, inbox, "
                                       "status, arja_date) VALUES (5, ?, 0, ?, 'تاييد شد', 99, '', '1403/01/01')"),
                        {company, test::register_code(k, "referral_files")});
        }
    }

    // Looks the finalise dialog's declaration up by the register's form name with "_final" added.
    // A name that is not found aborts the whole run through qFatal, so callers may use the
    // reference without a check.
    const finalise_member& member(sender_kind kind)
    {
        const finalise_member* m = finalise_member_named(sender_traits_of(kind).form_name + QStringLiteral("_final"));
        if (!m)
            qFatal("no finalise member");
        return *m;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::faxmail_tables());
    }

    // Qt Test calls this before each data row. every_filter also calls it by hand, since it goes
    // through both registers within one row and the second must not meet the first one's
    // documents.
    void init() { test::clear_faxmail_tables(*conn_); }

    void every_filter_data()
    {
        // box names the first widget of a filter, and an empty name leaves the whole panel
        // untouched. An empty second value leaves the range's other box as the panel made it.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");   // "tick" for a check box
        QTest::addColumn<QString>("to");      // a range's second box
        QTest::addColumn<QList<qint64>>("found");
        const QList<qint64> all{1, 2, 3, 4, 5};
        QTest::newRow("nothing filled") << QString() << QString() << QString() << all;
        QTest::newRow("number range") << "mdaftar_num1" << "2" << "4" << QList<qint64>{2, 3, 4};
        // A 0 in a number box means no limit on that side: 3 to 0 finds 3, 4 and 5, and 0 to 2 in
        // the next row finds 1 and 2.
        QTest::newRow("number from, 0 to") << "mdaftar_num1" << "3" << "0" << QList<qint64>{3, 4, 5};
        QTest::newRow("number to alone") << "mdaftar_num1" << "0" << "2" << QList<qint64>{1, 2};
        // Documents 1 (01/05) and 2 (01/20) lie in the month; document 3, dated 02/01, is the
        // first one past its end.
        QTest::newRow("a month") << "mdaftar_date1" << "1403/01/01" << "1403/01/31" << QList<qint64>{1, 2};
        QTest::newRow("from a date on") << "mdaftar_date1" << "1403/02/15" << "" << QList<qint64>{4, 5};
        // The blanks around the typed subject must not count, as the stored subjects have none.
        QTest::newRow("subject") << "mmozoh1" << " الف " << "" << QList<qint64>{1, 3, 5};
        QTest::newRow("remarks with a percent sign") << "mattach1" << "50%" << "" << QList<qint64>{1};
        QTest::newRow("remarks with quotes") << "mattach1" << "'رضا'" << "" << QList<qint64>{2};
        // As a LIKE wildcard the underscore would match any single character and so find all five
        // documents, whose remarks are all filled. Finding only "x_y" shows that it is taken
        // literally.
        QTest::newRow("remarks: an underscore is plain") << "mattach1" << "_" << "" << QList<qint64>{5};
        // Blanks mean something different from box to box: here they set no condition, for the
        // line recipient they ask for an empty recipient, and for the two answer boxes they ask
        // that a line or an answer exists at all.
        QTest::newRow("remarks of blanks add nothing") << "mattach1" << "   " << "" << all;
        QTest::newRow("line recipient") << "mgir_arja" << "رضا" << "" << QList<qint64>{1};
        QTest::newRow("line recipient of blanks: to nobody") << "mgir_arja" << " " << "" << QList<qint64>{3};
        QTest::newRow("line sender") << "mfaras_arja" << "علي" << "" << QList<qint64>{2};
        QTest::newRow("line answer") << "mpasokh1" << "انجام" << "" << QList<qint64>{1};
        QTest::newRow("line answer of blanks: any line") << "mpasokh1" << "  " << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("answer about a file") << "mpasokh_public" << "تاييد" << "" << QList<qint64>{1};
        QTest::newRow("answer about a file, word inside") << "mpasokh_public" << "شد" << "" << QList<qint64>{1, 3};
        QTest::newRow("answer about a file of blanks: any") << "mpasokh_public" << " " << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("file description") << "mattach_public" << "قرارداد" << "" << QList<qint64>{1, 4};
        QTest::newRow("file description, once per document") << "mattach_public" << "ا" << "" << QList<qint64>{1, 4};
        // Documents 4 and 5 have no line, and they do not count as unanswered: the filter needs a
        // line whose answer is empty.
        QTest::newRow("not answered") << "mun_pasokh1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("final") << "mfinal1" << "tick" << "" << QList<qint64>{1};
        QTest::newRow("not final") << "mun_final1" << "tick" << "" << QList<qint64>{2, 3, 4, 5};
        QTest::newRow("void") << "mbatel1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("not void") << "mun_batel1" << "tick" << "" << QList<qint64>{1, 3, 4, 5};
    }
    // Takes the way of the screen: the register's filter declarations build the panel, the boxes
    // are filled, and the panel's conditions go to the store's search. The neighbours' rows are
    // present in each case.
    void every_filter()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, found);
        for (const sender_kind kind : {sender_kind::fax, sender_kind::email}) {
            init();
            put(kind, 1);
            put_neighbours(kind);
            kit::search_panel panel(sender_store::search_filters(kind));
            if (!box.isEmpty()) {
                QWidget* w = panel.box(box);
                QVERIFY2(w, qPrintable(box));
                // The declaration is needed only for the name of the range's second box, so f is
                // used only where the data row gives a second value.
                const kit::filter_decl* f = nullptr;
                for (const kit::filter_decl& d : panel.filters())
                    if (d.box == box)
                        f = &d;
                if (auto* check = qobject_cast<QCheckBox*>(w)) {
                    // The word "tick" in the data is not read; the kind of widget alone decides
                    // that the box is ticked.
                    check->setChecked(true);
                } else if (auto* date = qobject_cast<persian_date_edit*>(w)) {
                    date->set_date_text(typed);
                    if (!to.isEmpty())
                        panel.box_as<persian_date_edit>(f->to_box)->set_date_text(to);
                } else {
                    qobject_cast<QLineEdit*>(w)->setText(typed);
                    if (!to.isEmpty())
                        panel.box_as<QLineEdit>(f->to_box)->setText(to);
                }
            }
            sender_store s(test::sender_login(*conn_), kind);
            sender_search search;
            search.conditions = panel.conditions();
            const std::vector<qint64> numbers = s.search_numbers(search);
            // Comparing lists checks the order and repeats too, so the numbers must come back
            // ascending and once each.
            QCOMPARE(QList<qint64>(numbers.begin(), numbers.end()), found);
        }
    }

    // The tab holds the sixteen filters, the pairs excluding each other.
    void the_tab_holds_sixteen_filters()
    {
        for (const sender_kind kind : {sender_kind::fax, sender_kind::email}) {
            kit::search_panel panel(sender_store::search_filters(kind));
            // A declaration can stand for up to three boxes: its own, the upper end of a range and
            // a second box. The sixteen are counted in boxes, not in declarations.
            int boxes = 0;
            for (const kit::filter_decl& f : panel.filters())
                boxes += 1 + (f.to_box.isEmpty() ? 0 : 1) + (f.second_box.isEmpty() ? 0 : 1);
            QCOMPARE(boxes, 16);
            auto* final = panel.box_as<QCheckBox>(QStringLiteral("mfinal1"));
            auto* open = panel.box_as<QCheckBox>(QStringLiteral("mun_final1"));
            QVERIFY(final && open);
            // click() is used because it emits clicked as a user's press does, which setChecked()
            // does not. Ticking "final" second must take the tick off "not final".
            open->click();
            final->click();
            QVERIFY(final->isChecked());
            QVERIFY(!open->isChecked());
        }
    }

    // The dialogs propose the span of the open documents (the last
    // finalised date where none is open) and finalise the register's own
    // documents of the company inside the range, under the update right.
    void finalise_by_the_register_dates_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("right");
        QTest::newRow("fax") << sender_kind::fax << true;
        QTest::newRow("email") << sender_kind::email << true;
        QTest::newRow("fax, without the update right") << sender_kind::fax << false;
    }
    void finalise_by_the_register_dates()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, right);
        const QString table = sender_traits_of(kind).table;
        const QString other = sender_traits_of(test::other_register(kind)).table;
        // 1 final on 01/20; 2, 3 open on 01/10 and 02/10; the other register
        // and company 2 hold wider spans.
        test::put_register_document(*conn_, kind, 1, QString(), QStringLiteral("1403/01/20"), 1);
        test::put_register_document(*conn_, kind, 2, QString(), QStringLiteral("1403/01/10"));
        test::put_register_document(*conn_, kind, 3, QString(), QStringLiteral("1403/02/10"));
        test::put_register_document(*conn_, test::other_register(kind), 1, QString(), QStringLiteral("1402/01/01"));
        // This date lies inside the range finalised below, so a finalise that also reached the
        // other register would show in its count of final documents.
        test::put_register_document(*conn_, test::other_register(kind), 2, QString(), QStringLiteral("1403/01/15"));
        // The oldest date of all belongs to company 2; a proposal that ignored the company would
        // start at 1401/01/01 instead of 1403/01/10.
        test::put_register_document(*conn_, kind, 1, QString(), QStringLiteral("1401/01/01"), 0, 2);
        store::login who = test::sender_login(*conn_);
        // Without the right only this one key is refused and every other is granted, so a refusal
        // can come from nothing else.
        who.may = [right](const QString& r) { return right || r != QLatin1String("right_kavon_auto_updateable"); };
        kit::period_finalise dialog(member(kind), who);
        const finalise_range proposed = dialog.proposal();
        QCOMPARE(proposed.last_final, QStringLiteral("1403/01/20"));
        QCOMPARE(proposed.from, QStringLiteral("1403/01/10"));
        QCOMPARE(proposed.to, QStringLiteral("1403/02/10"));
        // January's range takes in document 1, final already, and document 2 (01/10), but not
        // document 3 (02/10). With the right two documents are final afterwards, without it still
        // one.
        const store::save_outcome out = dialog.finalise(QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
        QCOMPARE(out.ok(), right);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = 1 AND final = 1").arg(table)).toInt(),
                 right ? 2 : 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE final = 1").arg(other)).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = 2 AND final = 1").arg(table)).toInt(), 0);
        if (right) {
            // Document 2 is the one finalised here, so it must carry the name of the user who did
            // it; trimmed() drops any blanks around the stored name.
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT person_ok FROM %1 WHERE serial = 2 AND company = 1").arg(table))
                         .toString()
                         .trimmed(),
                     QStringLiteral("مهدي"));
            const QString prefix = kind == sender_kind::fax ? QStringLiteral(" اسناد مديريت فكس از تاريخ ")
                                                            : QStringLiteral(" اسناد مديريت ايميل از تاريخ ");
            // The log is read without a condition, so it has to be empty when the row starts. Only
            // the beginning is compared, as the dates follow it.
            QVERIFY(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control")).toString().startsWith(prefix));
        } else {
            // A refusal must give the reason and leave no log row, besides leaving the documents
            // as they were.
            QCOMPARE(out.message, kit::finalise_texts::no_right);
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(), 0);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_faxmail_store_search)
#include "tst_faxmail_store_search.moc"
