// The sender screens' search on the engine under test: every filter of
// each screen's search tab, filled as a user fills it, finds the documents
// it should among the user's own (a drafted letter: the company's); a text
// of blanks only counts as filled where the screens say so, and a quote or
// a percent sign is plain text.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "tests/secretariat/sender_store_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;


namespace {

// One test document in a form that fits every kind. put() writes the six rows into the table of
// the kind under test and works out the columns missing here (classification, addressee, archive
// date and place) from the number, so changing a number also changes what those filters find.
struct stored {
    qint64 number;
    const char* date;
    QString subject;
    QString text;
    int final;
    int voided;
};

// Documents 1..5 of the user; 6 (another user's, or another company's
// drafted letter) matches every filter and is never found.
const stored stored_documents[] = {
    {1, "1403/01/05", QStringLiteral("الف"), QStringLiteral("متن 50% تخفيف"), 1, 0},
    {2, "1403/01/20", QStringLiteral("ب"), QStringLiteral("نامه آقاي 'رضا'"), 0, 1},
    {3, "1403/02/01", QStringLiteral("الف"), QStringLiteral("50 تخفيف"), 0, 0},
    {4, "1403/02/15", QStringLiteral("ج"), QStringLiteral("عادي"), 0, 0},
    {5, "1403/03/01", QStringLiteral("الف"), QStringLiteral("x_y"), 0, 0},
    {6, "1403/01/05", QStringLiteral("الف"), QStringLiteral("متن 50% تخفيف x_y 'رضا'"), 1, 1},
};

} // namespace

class tst_sender_store_search : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Fills the tables for one kind: the documents first, then their lines, then the attached
    // files. It expects empty tables, because the file rows are the same for every kind and would
    // otherwise be there twice.
    void put(sender_kind kind)
    {
        for (const stored& d : stored_documents) {
            const bool other = d.number == 6;
            // What keeps document 6 out differs by kind. A request or notice stays in company 1
            // but gets another name in faras. A drafted letter has no faras in its insert, so it
            // goes to company 2 instead.
            const short company = other && kind == sender_kind::drafted ? 2 : 1;
            // Odd numbers are classified محرمانه, even ones عادي. The archive date takes the
            // number as its month, which works for one digit only: document 3 gets 1404/03/01.
            // Documents 1, 2 and 6 get an archive place.
            if (kind == sender_kind::drafted)
                conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, attach, "
                                           "final, batel, tabag, name_gir, baygan_date, baygan_place) "
                                           "VALUES (?, 5, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {company, d.number, QString::fromLatin1(d.date), d.subject, d.text, d.final, d.voided,
                             d.number % 2 ? QStringLiteral("محرمانه") : QStringLiteral("عادي"),
                             QStringLiteral("شرکت %1").arg(d.number), QStringLiteral("1404/0%1/01").arg(d.number),
                             d.number <= 2 || other ? QStringLiteral("قفسه يک") : QString()});
            else
                conn_->exec(QStringLiteral("INSERT INTO %1 (company, serial, date, mozoh, attach, final, batel, faras) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(sender_traits_of(kind).table),
                            {company, d.number, QString::fromLatin1(d.date), d.subject, d.text, d.final, d.voided,
                             other ? QStringLiteral("زهرا") : QStringLiteral("مهدي")});
        }
        // Both companies get the same lines on numbers 1 to 3, although company 2 holds no
        // documents with these numbers. The expected lists are compared exactly, so a line of
        // company 2 that made a number appear twice would fail the test.
        for (short company : {1, 2}) {
            // 1: answered, to رضا; 2: waiting, sent by علي; 3: to nobody, answered.
            test::add_line(*conn_, kind, 1, 0, QStringLiteral("رضا"), QStringLiteral("انجام شد"), company);
            test::add_line(*conn_, kind, 2, 0, QStringLiteral("زهرا"), QString(), company, QStringLiteral("علي"));
            test::add_line(*conn_, kind, 3, 0, QString(), QStringLiteral("نه"), company);
        }
        const qint64 other_lines = 6;
        // This line has no recipient, no answer and علي as its sender, so document 6 would also
        // turn up under the blank recipient, the line sender and the unanswered filters if the
        // search reached beyond the user's own documents.
        test::add_line(*conn_, kind, other_lines, 0, QString(), QString(), kind == sender_kind::drafted ? 2 : 1,
                       QStringLiteral("علي"));
        // Here sanad holds the document number and no_sanad tells the sort of file: the sent file
        // filter has to find the rows with 5, the answer file filter those with 6. Document 4 has
        // a file under 11 with the same text as document 1, and neither filter may find it.
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES "
                                   "(1, 1, 5, 0, 'قرارداد'), (1, 2, 6, 0, 'پاسخ نامه'), (1, 6, 5, 0, 'قرارداد'), "
                                   "(1, 6, 6, 0, 'پاسخ نامه'), (1, 4, 11, 0, 'قرارداد')"));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    // QtTest runs this before each test function and each data row. every_filter() also calls it
    // by hand, since one data row there goes through several kinds.
    void init() { test::clear_sender_tables(*conn_); }

    // Each row fills one box and lists the numbers to be found, in ascending order. A kind whose
    // letter is left out of the first column is still tested: its tab must not have the box.
    void every_filter_data()
    {
        QTest::addColumn<QString>("kinds");   // r request, n notice, d drafted
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");   // "tick" for a check box
        QTest::addColumn<QString>("to");      // a range's second box
        QTest::addColumn<QList<qint64>>("found");
        const QList<qint64> all{1, 2, 3, 4, 5};
        QTest::newRow("nothing filled") << "rnd" << QString() << QString() << QString() << all;
        QTest::newRow("number range") << "rn" << "mserial1" << "2" << "4" << QList<qint64>{2, 3, 4};
        // A lower bound of 0 leaves the range open below, so 0 to 2 finds documents 1 and 2.
        QTest::newRow("number range from 0") << "rn" << "mserial1" << "0" << "2" << QList<qint64>{1, 2};
        // The second box is left untouched here, and the range is then open above: from 3 on finds
        // 3, 4 and 5.
        QTest::newRow("drafted number range") << "d" << "mdaftar_num1" << "3" << "" << QList<qint64>{3, 4, 5};
        QTest::newRow("a month") << "rn" << "mdate1" << "1403/01/01" << "1403/01/31" << QList<qint64>{1, 2};
        // Both bounds belong to the range: document 3 is dated 1403/02/01, exactly the lower
        // bound.
        QTest::newRow("drafted: a month") << "d" << "mdaftar_date1" << "1403/02/01" << "1403/02/31" << QList<qint64>{3, 4};
        QTest::newRow("subject") << "rnd" << "mmozoh1" << " الف " << "" << QList<qint64>{1, 3, 5};
        // Read as a wildcard, the percent sign would let "50%" match document 3 too, whose text is
        // "50 تخفيف". As plain text it matches document 1 alone.
        QTest::newRow("text with a percent sign") << "rnd" << "mattach1" << "50%" << "" << QList<qint64>{1};
        QTest::newRow("text with quotes") << "rnd" << "mattach1" << "'رضا'" << "" << QList<qint64>{2};
        // As a wildcard the underscore would stand for one character of whatever sort and find all
        // five documents. Only document 5, with "x_y", has a real one.
        QTest::newRow("an underscore is plain") << "rnd" << "mattach1" << "_" << "" << QList<qint64>{5};
        QTest::newRow("text of blanks adds nothing") << "rnd" << "mattach1" << "   " << "" << all;
        QTest::newRow("answer text") << "rd" << "mpasokh1" << "انجام" << "" << QList<qint64>{1};
        // Blanks in the answer box ask for documents that have a line, answered or not. Document 2
        // is found although its line has no answer, while 4 and 5 have no lines and drop out.
        QTest::newRow("answer of blanks: any line") << "rd" << "mpasokh1" << "  " << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("recipient") << "rnd" << "mgir_arja" << "رضا" << "" << QList<qint64>{1};
        QTest::newRow("recipient of blanks: a line to nobody") << "rnd" << "mgir_arja" << " " << "" << QList<qint64>{3};
        QTest::newRow("line sender") << "rnd" << "mfaras_arja" << "علي" << "" << QList<qint64>{2};
        QTest::newRow("sent file") << "r" << "mattach_public1" << "قرار" << "" << QList<qint64>{1};
        QTest::newRow("sent file of blanks: any") << "r" << "mattach_public1" << "  " << "" << QList<qint64>{1};
        QTest::newRow("answer file") << "r" << "mattach_public2" << "پاسخ" << "" << QList<qint64>{2};
        QTest::newRow("final") << "rnd" << "mfinal1" << "tick" << "" << QList<qint64>{1};
        QTest::newRow("not final") << "rnd" << "mun_final1" << "tick" << "" << QList<qint64>{2, 3, 4, 5};
        // Only a line still waiting counts. Documents 4 and 5 have no line at all, so they are not
        // found as unanswered.
        QTest::newRow("not answered") << "rnd" << "mun_pasokh1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("void") << "rnd" << "mbatel1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("not void") << "rnd" << "mun_batel1" << "tick" << "" << QList<qint64>{1, 3, 4, 5};
        QTest::newRow("classification") << "d" << "mtabag1" << "محرمانه" << "" << QList<qint64>{1, 3, 5};
        // The typed text starts in the middle of the stored "شرکت 4", so the filter has to match a
        // part of the name and not just its beginning.
        QTest::newRow("addressee") << "d" << "mname_gir1" << "کت 4" << "" << QList<qint64>{4};
        QTest::newRow("archive dates") << "d" << "mbaygan_date1" << "1404/02/01" << "1404/03/01" << QList<qint64>{2, 3};
        QTest::newRow("archive place") << "d" << "mbaygan_place1" << "قفسه يک" << "" << QList<qint64>{1, 2};
    }
    // Runs one data row for each kind: builds the search tab from the kind's filters, fills the
    // box, turns the panel into conditions and gives these to a new store. A failed check leaves
    // the function, so the kinds after it are not tried for that row.
    void every_filter()
    {
        QFETCH(QString, kinds);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, found);
        for (const sender_kind kind : test::all_sender_kinds) {
            const QChar letter = kind == sender_kind::request ? u'r' : kind == sender_kind::notice ? u'n' : u'd';
            kit::search_panel panel(sender_store::search_filters(kind));
            if (!kinds.contains(letter)) {
                // The box is not on this screen's tab.
                QVERIFY2(box.isEmpty() || !panel.box(box), qPrintable(test::kind_label(kind) + u' ' + box));
                continue;
            }
            // The kind before this one has left its rows behind, and QtTest clears the tables only
            // between data rows.
            init();
            put(kind);
            if (!box.isEmpty()) {
                // The type of the widget decides how it is filled. A check box is simply ticked,
                // whatever the typed column says; date and text boxes receive the text, and their
                // second box is found through the to_box of the filter that names the first.
                QWidget* w = panel.box(box);
                QVERIFY2(w, qPrintable(box));
                if (auto* check = qobject_cast<QCheckBox*>(w)) {
                    check->setChecked(true);
                } else if (auto* date = qobject_cast<persian_date_edit*>(w)) {
                    date->set_date_text(typed);
                    const kit::filter_decl* f = nullptr;
                    for (const kit::filter_decl& d : panel.filters())
                        if (d.box == box)
                            f = &d;
                    // Each date row of the table is a range with both ends given, so the second
                    // date is set without asking whether it is empty.
                    panel.box_as<persian_date_edit>(f->to_box)->set_date_text(to);
                } else {
                    qobject_cast<QLineEdit*>(w)->setText(typed);
                    if (!to.isEmpty())
                        for (const kit::filter_decl& d : panel.filters())
                            if (d.box == box)
                                panel.box_as<QLineEdit>(d.to_box)->setText(to);
                }
            }
            sender_store s(test::sender_login(*conn_), kind);
            sender_search search;
            search.conditions = panel.conditions();
            const std::vector<qint64> numbers = s.search_numbers(search);
            // The comparison covers order and repeats as well, so the store has to return
            // ascending numbers, each once.
            QCOMPARE(QList<qint64>(numbers.begin(), numbers.end()), found);
        }
    }

    // Sets the recipient and sender fields of the search directly, without a panel, and checks
    // that the two narrow each other.
    void a_recipient_or_sender_picked_from_the_list()
    {
        put(sender_kind::request);
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        sender_search search;
        search.line_recipient = QStringLiteral("زهرا");
        QCOMPARE(s.search_numbers(search), (std::vector<qint64>{2}));
        // The recipient is still زهرا here. The only line to her was sent by علي, so asking for
        // مهدي as well finds nothing.
        search.line_sender = QStringLiteral("مهدي");
        QCOMPARE(s.search_numbers(search), (std::vector<qint64>{}));
        // Without this reset the recipient would stay in force and the next search would find
        // nothing again.
        search = {};
        search.line_sender = QStringLiteral("مهدي");
        // The lines of documents 1 and 3 were added without naming a sender and are found under
        // مهدي; the line of document 2 names علي.
        QCOMPARE(s.search_numbers(search), (std::vector<qint64>{1, 3}));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included here, after
// the class.
KAVON_DB_TEST_MAIN(tst_sender_store_search)
#include "tst_sender_store_search.moc"
