// The archive screen's search tab on the engine under test: each of its
// filters, filled as a user fills it, finds the archive documents it should
// and never a letter's or another company's; a list value matches whole
// while a text is found anywhere; the unanswered filter lists a document
// once; a quote or a percent sign is plain text; the two final and the two
// void boxes exclude each other.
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

// One archive document as put_document() writes it. The dates are plain ASCII, written year first
// with zero-padded month and day, so their text order is also their calendar order. `final` and
// `voided` are 0 or 1 and go into the row as numbers.
struct stored {
    qint64 number;
    const char* date;
    QString subject;
    QString title;
    QString category;   // tabag
    QString group;      // olaviat
    const char* archived;
    QString place;
    QString remarks;
    int final;
    int voided;
};

// The expected lists in the data functions below are worked out from these rows, so a changed
// value here means going through those lists again. Near misses are deliberate: the subject of 3
// begins with the whole subject of 1, and the remarks of 1 hold "50%" where those of 3 hold "50"
// without the sign.
const stored stored_documents[] = {
    {1, "1403/01/05", QStringLiteral("الف"), QStringLiteral("قرارداد خريد"), QStringLiteral("محرمانه"),
     QStringLiteral("اداري"), "1404/01/01", QStringLiteral("قفسه يک"), QStringLiteral("متن 50% تخفيف"), 1, 0},
    {2, "1403/01/20", QStringLiteral("ب"), QStringLiteral("نامه 'رضا'"), QStringLiteral("عادي"), QStringLiteral("مالي"),
     "1404/02/01", QStringLiteral("قفسه دو"), QStringLiteral("الف ب"), 0, 1},
    {3, "1403/02/01", QStringLiteral("الف ب"), QStringLiteral("قرارداد فروش"), QStringLiteral("محرمانه"),
     QStringLiteral("اداري"), "1404/03/01", QStringLiteral("قفسه يک"), QStringLiteral("50 تخفيف"), 0, 0},
    {4, "1403/02/15", QStringLiteral("ج"), QStringLiteral("گزارش"), QStringLiteral("عادي"), QStringLiteral("مالي"),
     "1404/04/01", QStringLiteral("قفسه دو"), QStringLiteral("عادي"), 0, 0},
    {5, "1403/03/01", QStringLiteral("الف"), QStringLiteral("x_y"), QStringLiteral("محرمانه"), QStringLiteral("فني"),
     "1404/05/01", QStringLiteral("قفسه سه"), QStringLiteral("x_y"), 0, 0},
    {6, "1403/03/10", QStringLiteral("الف"), QStringLiteral("پرونده"), QStringLiteral("عادي"), QStringLiteral("فني"),
     "1404/06/01", QStringLiteral("قفسه سه"), QStringLiteral("الف"), 0, 0},
};

} // namespace

// Each search test builds its own panel from the archive's filter list, fills its boxes and hands
// the panel to found(), which runs the store's search on the shared connection. The numbers that
// come back are compared with a list worked out by hand from the stored rows. The tests themselves
// write nothing; the rows come from init().
class tst_archive_search : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The field names differ from the columns they fill: subject goes to mozoh, title to name_gir,
    // archived to baygan_date and remarks to attach.
    void put_document(short company, int kind, const stored& d)
    {
        // The values are bound by position, so their order must follow the column list: category
        // (tabag) comes before group (olaviat). Swapping the two would still insert without an
        // error but would turn the class and group rows around.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                   "tabag, olaviat, baygan_date, baygan_place, attach, final, batel) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {company, kind, d.number, QString::fromLatin1(d.date), d.subject, d.title, d.category, d.group,
                     QString::fromLatin1(d.archived), d.place, d.remarks, d.final, d.voided});
    }

    // Writes one referral line. An empty `answer` makes the line count as waiting, and the default
    // sender keeps a line out of the sender filter's expected result unless a caller names
    // another.
    void put_line(short company, int kind, qint64 number, int radif, const QString& recipient, const QString& answer,
                  const QString& sender = QStringLiteral("مهدي"))
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, "
                                   "status) VALUES (?, ?, ?, ?, ?, ?, ?, 'ارجاع شده')"),
                    {number, company, radif, kind, recipient, answer, sender});
    }

    // Only the description matters to the search, so the path stays empty and no file content is
    // stored.
    void put_file(short company, int kind, qint64 number, int radif, const QString& description)
    {
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                   "VALUES (?, ?, ?, ?, ?, '')"),
                    {company, kind, number, radif, description});
    }

    // Builds the six documents with their lines and files, then the decoys. Documents 5 and 6 get
    // no line at all, which shows that the unanswered filter wants a waiting line and not merely
    // the lack of an answer.
    void put_all()
    {
        for (const stored& d : stored_documents)
            put_document(1, 4, d);
        // Document 1 answered to رضا; 2 waiting on three lines sent by علي;
        // 3 to nobody, answered; 4 answered by زهرا, waiting on علي.
        put_line(1, 4, 1, 0, QStringLiteral("رضا"), QStringLiteral("انجام شد"));
        for (int radif = 0; radif < 3; ++radif)
            put_line(1, 4, 2, radif, radif ? QStringLiteral("رضا") : QStringLiteral("زهرا"), QString(),
                     QStringLiteral("علي"));
        // A blank recipient with an answer: the unanswered filter must leave document 3 out
        // although nobody is named on the line.
        put_line(1, 4, 3, 0, QString(), QStringLiteral("نه"));
        put_line(1, 4, 4, 0, QStringLiteral("زهرا"), QStringLiteral("پاسخ کامل"));
        // This line is sent to the very name that the sender filter looks for, but carries the
        // default sender. Document 4 would turn up in the "line sender" row if the filter read the
        // recipient instead.
        put_line(1, 4, 4, 1, QStringLiteral("علي"), QString());
        put_file(1, 4, 1, 0, QStringLiteral("قرارداد اصلي"));
        put_file(1, 4, 3, 0, QStringLiteral("پيوست"));
        // The second file of document 3 holds both the percent sign and the apostrophe while its
        // first holds neither, so the search has to look past the first file.
        put_file(1, 4, 3, 1, QStringLiteral("سهم 50% او'ل"));
        // Number 6 of a letter and of the drafted letters, and of another
        // company's archive, meeting every filter but the numbers, with
        // their own lines and files: never found.
        const stored everything{6, "1403/02/01", QStringLiteral("الف"), QStringLiteral("قرارداد 'رضا' x_y"),
                                QStringLiteral("محرمانه"), QStringLiteral("مالي"), "1404/03/01",
                                QStringLiteral("قفسه يک"), QStringLiteral("الف 50% تخفيف x_y"), 1, 1};
        // Kind 4 is the archive. The first two pairs share the company but not the kind, the last
        // shares the kind but not the company, so a search that drops either condition lets a
        // decoy through.
        for (const auto& [company, kind] : {std::pair<short, int>{1, 1}, {1, 5}, {2, 4}}) {
            stored other = everything;
            // The search returns bare numbers, so a decoy needs one that no archive document of
            // company 1 uses. As 7 it stands out in a result: "from 5, to blank" must give 5 and
            // 6, and a leak would add 7.
            other.number = 7;
            put_document(company, kind, other);
            put_line(company, kind, 7, 0, QStringLiteral("زهرا"), QString(), QStringLiteral("علي"));
            put_line(company, kind, 7, 1, QStringLiteral("رضا"), QStringLiteral("پاسخ"), QStringLiteral("علي"));
            put_file(company, kind, 7, 0, QStringLiteral("قرارداد سهم 50% او'ل"));
        }
    }

    // The numbers the store finds for what the panel holds.
    QList<qint64> found(const kit::search_panel& panel)
    {
        sender_store s(test::sender_login(*conn_), sender_kind::archive);
        sender_search search;
        search.conditions = panel.conditions();
        const std::vector<qint64> numbers = s.search_numbers(search);
        return QList<qint64>(numbers.begin(), numbers.end());
    }

    // Finds the filter that owns a box, whichever of its three box names is given. Null means that
    // no filter declares the box, so the caller checks before reading to_box.
    static const kit::filter_decl* filter(const kit::search_panel& panel, const QString& box)
    {
        for (const kit::filter_decl& d : panel.filters())
            if (d.box == box || d.second_box == box || d.to_box == box)
                return &d;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    // Qt Test runs this before every data row as well as every plain test, so the tables are
    // emptied first; otherwise the second row would insert the same documents again.
    void init()
    {
        test::clear_sender_tables(*conn_);
        put_all();
    }

    // One row a box of the tab (the two ends of a range in one row, the
    // second end alone in its own).
    void every_filter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");   // "tick" for a check box
        QTest::addColumn<QString>("to");      // a range's second box
        QTest::addColumn<QList<qint64>>("found");
        const QList<qint64> all{1, 2, 3, 4, 5, 6};
        QTest::newRow("nothing filled") << QString() << QString() << QString() << all;
        QTest::newRow("from number, to number") << "mdaftar_num1" << "2" << "4" << QList<qint64>{2, 3, 4};
        // A blank lower end sets no limit, and the upper end is inclusive: 3 itself is found.
        QTest::newRow("to number alone") << "mdaftar_num1" << "" << "3" << QList<qint64>{1, 2, 3};
        QTest::newRow("from 5, to blank") << "mdaftar_num1" << "5" << "" << QList<qint64>{5, 6};
        // Zero counts as not filled in. Taken literally, an upper end of 0 would find nothing.
        QTest::newRow("both numbers 0") << "mdaftar_num1" << "0" << "0" << all;
        QTest::newRow("from date") << "mdaftar_date1" << "1403/02/01" << "" << QList<qint64>{3, 4, 5, 6};
        QTest::newRow("to date alone") << "mdaftar_date1" << "" << "1403/01/20" << QList<qint64>{1, 2};
        // The spaces around the typed word are dropped before the comparison, and document 3,
        // whose subject only begins with the word, stays out.
        QTest::newRow("subject whole, not a part") << "mmozoh1" << " الف " << "" << QList<qint64>{1, 5, 6};
        QTest::newRow("class") << "mtabag1" << "محرمانه" << "" << QList<qint64>{1, 3, 5};
        QTest::newRow("group") << "molaviat1" << "مالي" << "" << QList<qint64>{2, 4};
        QTest::newRow("from archive date") << "mbaygan_date1" << "1404/03/01" << "" << QList<qint64>{3, 4, 5, 6};
        QTest::newRow("to archive date alone") << "mbaygan_date1" << "" << "1404/02/01" << QList<qint64>{1, 2};
        QTest::newRow("archive place") << "mbaygan_place1" << "قفسه يک" << "" << QList<qint64>{1, 3};
        QTest::newRow("remarks hold a part") << "mattach1" << "الف" << "" << QList<qint64>{2, 6};
        // Read as a wildcard, the percent sign would also let in document 3, whose remarks hold
        // "50" alone.
        QTest::newRow("remarks with a percent sign") << "mattach1" << "50%" << "" << QList<qint64>{1};
        QTest::newRow("title holds a word") << "mname_gir1" << "قرارداد" << "" << QList<qint64>{1, 3};
        QTest::newRow("title with quotes") << "mname_gir1" << "'رضا'" << "" << QList<qint64>{2};
        // As a wildcard the underscore would match any single character and so every title; as
        // plain text it is found only in "x_y".
        QTest::newRow("title with an underscore") << "mname_gir1" << "_" << "" << QList<qint64>{5};
        QTest::newRow("final") << "mfinal1" << "tick" << "" << QList<qint64>{1};
        QTest::newRow("not final") << "mun_final1" << "tick" << "" << QList<qint64>{2, 3, 4, 5, 6};
        QTest::newRow("void") << "mbatel1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("not void") << "mun_batel1" << "tick" << "" << QList<qint64>{1, 3, 4, 5, 6};
        QTest::newRow("unanswered, each once") << "mun_pasokh1" << "tick" << "" << QList<qint64>{2, 4};
        QTest::newRow("line recipient") << "mgir_arja" << "زهرا" << "" << QList<qint64>{2, 4};
        QTest::newRow("line sender") << "mfaras_arja" << "علي" << "" << QList<qint64>{2};
        QTest::newRow("answer text") << "mpasokh1" << "پاسخ" << "" << QList<qint64>{4};
        QTest::newRow("file description") << "mattach_public" << "قرارداد" << "" << QList<qint64>{1};
        QTest::newRow("file description, apostrophe and percent") << "mattach_public" << "50% او'ل" << ""
                                                                 << QList<qint64>{3};
    }
    // Fills the named box according to its widget type, with the range's other end where there is
    // one, and compares the numbers found.
    void every_filter()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, found);
        kit::search_panel panel(sender_store::search_filters(sender_kind::archive));
        if (!box.isEmpty()) {
            QWidget* w = panel.box(box);
            QVERIFY2(w, qPrintable(box));
            const kit::filter_decl* f = filter(panel, box);
            QVERIFY(f);
            if (auto* check = qobject_cast<QCheckBox*>(w)) {
                // The "tick" in the data only marks the row for the reader; the text is not looked
                // at here.
                check->setChecked(true);
            } else if (auto* date = qobject_cast<persian_date_edit*>(w)) {
                // A blank end is skipped rather than set, so the date box keeps the state the
                // panel gave it, as when a user never touches it.
                if (!typed.isEmpty())
                    date->set_date_text(typed);
                if (!to.isEmpty())
                    panel.box_as<persian_date_edit>(f->to_box)->set_date_text(to);
            } else {
                // Whatever is neither a check box nor a date box must be a line edit, because this
                // cast is not checked. A filter with another kind of widget needs its own branch
                // above.
                qobject_cast<QLineEdit*>(w)->setText(typed);
                if (!f->to_box.isEmpty())
                    panel.box_as<QLineEdit>(f->to_box)->setText(to);
            }
        }
        // The fetched column `found` hides the method of the same name, hence the `this->`.
        QCOMPARE(this->found(panel), found);
    }

    // The tab holds one box for each of its filters.
    void the_tab_holds_its_boxes()
    {
        kit::search_panel panel(sender_store::search_filters(sender_kind::archive));
        QStringList boxes;
        for (const kit::filter_decl& f : panel.filters())
            for (const QString& b : {f.box, f.to_box, f.second_box})
                if (!b.isEmpty())
                    boxes << b;
        // Both lists are sorted, so the order in which the filters are declared is free, while a
        // box missing, added or declared twice still fails the comparison.
        boxes.sort();
        QStringList expected{"mdaftar_num1", "mdaftar_num2", "mdaftar_date1", "mdaftar_date2", "mmozoh1", "mtabag1",
                             "molaviat1", "mbaygan_date1", "mbaygan_date2", "mbaygan_place1", "mattach1", "mname_gir1",
                             "mfinal1", "mun_final1", "mbatel1", "mun_batel1", "mun_pasokh1", "mgir_arja",
                             "mfaras_arja", "mpasokh1", "mattach_public"};
        expected.sort();
        QCOMPARE(boxes, expected);
        // A declared name is not enough: the panel must also have built a widget for it.
        for (const QString& b : expected)
            QVERIFY2(panel.box(b), qPrintable(b));
    }

    // Ticking one box of a pair clears its partner; the search then
    // follows the box left ticked.
    void paired_boxes_exclude_each_other_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("final, then not final") << "mfinal1" << "mun_final1" << QList<qint64>{2, 3, 4, 5, 6};
        QTest::newRow("not final, then final") << "mun_final1" << "mfinal1" << QList<qint64>{1};
        QTest::newRow("void, then not void") << "mbatel1" << "mun_batel1" << QList<qint64>{1, 3, 4, 5, 6};
        QTest::newRow("not void, then void") << "mun_batel1" << "mbatel1" << QList<qint64>{2};
    }
    void paired_boxes_exclude_each_other()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<qint64>, found);
        kit::search_panel panel(sender_store::search_filters(sender_kind::archive));
        auto* a = panel.box_as<QCheckBox>(first);
        auto* b = panel.box_as<QCheckBox>(second);
        QVERIFY(a && b);
        // setChecked() emits toggled but not clicked, so the exclusion has to work from the state
        // change and not from a mouse click.
        a->setChecked(true);
        b->setChecked(true);
        QVERIFY(!a->isChecked());
        QVERIFY(b->isChecked());
        // The search must follow the second box alone. For "final, then not final" that gives 2 to
        // 6, without document 1, the only final one.
        QCOMPARE(this->found(panel), found);
    }
};

KAVON_DB_TEST_MAIN(tst_archive_search)
#include "tst_archive_search.moc"
