// The automation's registers on the engine under test: every filter of
// every member, filled as a user fills its panel, finds the documents it
// should; the workflow and notice books list only the user's own; the
// referral, file and per-file filters look only at rows of the member's
// own kind and company, each met on its own; blank texts add nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "database/connection.h"
#include "database/schema.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/launcher_tree.h"
#include "secretariat/admin/automation_trees.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/registers/automation_registers.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using namespace kavon::secretariat::registers;

namespace {

const QStringList tables{QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_payam"),
                         QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_email"),
                         QStringLiteral("kavon_sanad"),    QStringLiteral("kavon_auto_arja"),
                         QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("data_public"),
                         QStringLiteral("Kavon_adari")};

const QString me = QStringLiteral("مهدي");

struct stored {
    qint64 number;
    const char* date;
    QString subject;
    QString text;
    int final;
    int voided;
    QString sender;   // `faras`: who sent it (the own books)
};

// Documents 1..5 of company 1 in the register under test; 5 was sent by
// another user.
const stored stored_documents[] = {
    {1, "1403/01/05", QStringLiteral("الف"), QStringLiteral("فکس 50 درصد"), 1, 0, me},
    {2, "1403/01/20", QStringLiteral("ب"), QStringLiteral("نامه 'رضا'"), 0, 1, me},
    {3, "1403/02/01", QStringLiteral("الف"), QStringLiteral("بانک"), 0, 0, me},
    {4, "1403/02/15", QStringLiteral("ج"), QStringLiteral("x_y"), 0, 0, me},
    {5, "1403/03/01", QStringLiteral("الف"), QStringLiteral("xay"), 0, 0, QStringLiteral("زهرا")},
};

// Every code the members' kinds own in a store.
QList<int> codes_in(const QString& store)
{
    QList<int> out;
    for (const register_member& m : automation_registers())
        for (int nth = 0; m.code(store, nth) >= 0; ++nth)
            if (!out.contains(m.code(store, nth)))
                out << m.code(store, nth);
    return out;
}

} // namespace

class tst_automation_registers : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    store::login login(const QString& user = me)
    {
        store::login who = test::store_login(*conn_);
        who.actor = {7, user, 1};
        return who;
    }

    void document(const register_member& m, const stored& d, short company, const QVariant& kind_value)
    {
        const document_kind& doc = m.document();
        const bool has_sender = schema::year().table(doc.document_table).column(QStringLiteral("faras")) != nullptr
                                && m.own_only;
        QString columns = QStringLiteral("company, %1, %2, mozoh, attach, final, batel").arg(doc.number_column, m.date_column);
        QVariantList values{company, d.number, QString::fromLatin1(d.date), d.subject, d.text, d.final, d.voided};
        if (has_sender) {
            columns += QStringLiteral(", faras");
            values << d.sender;
        }
        if (!doc.kind_column.isEmpty()) {
            columns += QStringLiteral(", ") + doc.kind_column;
            values << kind_value;
        }
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        conn_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(doc.document_table, columns, marks.join(u',')),
                    values);
    }

    void line(qint64 number, short company, int code, const QString& to, const QString& answer, const QString& from)
    {
        static int radif = 0;
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'ارجاع شده')"),
                    {number, company, ++radif, code, to, answer, from});
    }

    void file(qint64 number, short company, int code, const QString& description)
    {
        static int radif = 0;
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, ?, ?)"),
                    {company, number, code, ++radif, description});
    }

    void file_answer(qint64 number, short company, int code, const QString& answer)
    {
        static int radif = 0;
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, company, radif, no, pasokh, inbox, status, "
                                   "arja_date) VALUES (?, ?, ?, ?, ?, 0, '', '1403/01/01')"),
                    {number, company, ++radif, code, answer});
    }

    // The register's documents with their lines and files, and beside them
    // rows that every filter would find for document 4 (which has none of
    // its own): the other kinds' lines and files under number 4, company
    // 2's, and for the archive the letters of other kinds numbered 4.
    void seed(const register_member& m)
    {
        for (const QString& t : tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        const document_kind& doc = m.document();
        for (const stored& d : stored_documents)
            document(m, d, 1, doc.kind_value);
        stored other = stored_documents[0];
        other.number = 6;
        document(m, other, 2, doc.kind_value);
        if (!doc.kind_column.isEmpty())
            for (int kind : {1, 2, 3, 5}) {
                other.number = 4;
                other.final = 1;
                document(m, other, 1, kind);
            }
        const int own = m.code(QStringLiteral("referral"));
        // 1: answered by رضا and waiting at زهرا; 2: waiting at رضا; 3:
        // answered by زهرا; 5 (another user's): waiting at رضا.
        line(1, 1, own, QStringLiteral("رضا"), QStringLiteral("انجام شد"), me);
        line(1, 1, own, QStringLiteral("زهرا"), QString(), QStringLiteral("علي"));
        line(2, 1, own, QStringLiteral("رضا"), QString(), me);
        line(3, 1, own, QStringLiteral("زهرا"), QStringLiteral("رد شد 50%"), me);
        line(5, 1, own, QStringLiteral("رضا"), QString(), me);
        const QList<int> own_files{m.code(QStringLiteral("data_public"), 0), m.code(QStringLiteral("data_public"), 1)};
        file(1, 1, own_files[0], QStringLiteral("قرارداد"));
        file(3, 1, own_files[1] >= 0 ? own_files[1] : own_files[0], QStringLiteral("فاکتور پاسخ"));
        const int own_answers = m.code(QStringLiteral("referral_files"));
        if (own_answers >= 0)
            file_answer(3, 1, own_answers, QStringLiteral("تاييد شد"));
        // The neighbours of document 4.
        for (const int code : codes_in(QStringLiteral("referral")))
            for (const short company : {short(1), short(2)})
                if (code != own || company == 2) {
                    line(4, company, code, QStringLiteral("رضا"), QStringLiteral("انجام شد 50%"), QStringLiteral("علي"));
                    line(4, company, code, QStringLiteral("زهرا"), QString(), me);
                }
        for (const int code : codes_in(QStringLiteral("data_public")))
            for (const short company : {short(1), short(2)})
                if (!own_files.contains(code) || company == 2)
                    file(4, company, code, QStringLiteral("قرارداد فاکتور پاسخ"));
        for (const int code : codes_in(QStringLiteral("referral_files")))
            for (const short company : {short(1), short(2)})
                if (code != own_answers || company == 2)
                    file_answer(4, company, code, QStringLiteral("تاييد شد"));
    }

    // Fills a box of the panel as a user does: ticks a check box, types a
    // date or a text, or types into a look-up box.
    static bool fill(kit::search_panel& panel, const QString& box, const QString& typed, const QString& to)
    {
        const kit::filter_decl* f = nullptr;
        for (const kit::filter_decl& d : panel.filters())
            if (d.box == box || d.second_box == box)
                f = &d;
        QWidget* w = panel.box(box);
        if (!f || !w)
            return false;
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(true);
        } else if (auto* date = qobject_cast<persian_date_edit*>(w)) {
            date->set_date_text(typed);
            if (!to.isEmpty())
                panel.box_as<persian_date_edit>(f->to_box)->set_date_text(to);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setEditText(typed);
        } else {
            qobject_cast<QLineEdit*>(w)->setText(typed);
            if (!to.isEmpty())
                panel.box_as<QLineEdit>(f->to_box)->setText(to);
        }
        return true;
    }

    QList<qint64> found(const register_member& m, kit::search_panel& panel, const QString& user = me)
    {
        const std::vector<qint64> numbers = register_numbers(login(user), m, panel.conditions());
        return QList<qint64>(numbers.begin(), numbers.end());
    }

    // Over each member's own seeded rows, the boxes `filled` fills (false:
    // the member lacks one) find the expected numbers; the own books leave
    // out 5, sent by another user. False when no member offered the boxes.
    bool every_member_finds(const QList<qint64>& expected,
                            const std::function<bool(const register_member&, kit::search_panel&)>& filled)
    {
        int ran = 0;
        for (const register_member& m : automation_registers()) {
            seed(m);
            kit::search_panel panel(register_filters(m));
            if (!filled(m, panel))
                continue;
            QList<qint64> want = expected;
            if (m.own_only)
                want.removeAll(5);
            const QList<qint64> got = found(m, panel);
            if (got != want) {
                qWarning("%s found another list", qPrintable(m.form));
                return false;
            }
            ++ran;
        }
        return ran > 0;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, tables);
    }

    // Each box alone, for every member that offers it. The expected
    // numbers are the company's; the own books leave out 5, sent by another
    // user.
    void each_filter_alone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");   // "tick" for a check box
        QTest::addColumn<QString>("to");      // a range's second box
        QTest::addColumn<QList<qint64>>("expected");
        const QList<qint64> all{1, 2, 3, 4, 5};
        QTest::newRow("nothing filled") << QString() << QString() << QString() << all;
        QTest::newRow("serials 2 to 4") << "serial" << "2" << "4" << QList<qint64>{2, 3, 4};
        QTest::newRow("serial from 3, to 0") << "serial" << "3" << "0" << QList<qint64>{3, 4, 5};
        QTest::newRow("serial 0 to 2") << "serial" << "0" << "2" << QList<qint64>{1, 2};
        QTest::newRow("one serial") << "serial" << "5" << "5" << QList<qint64>{5};
        QTest::newRow("a month") << "date" << "1403/01/01" << "1403/01/31" << QList<qint64>{1, 2};
        QTest::newRow("from a date on") << "date" << "1403/02/15" << "" << QList<qint64>{4, 5};
        QTest::newRow("subject, blanks around") << "mmozoh1" << " الف " << "" << QList<qint64>{1, 3, 5};
        QTest::newRow("subject is whole") << "mmozoh1" << "ال" << "" << QList<qint64>{};
        QTest::newRow("text with a percent") << "mattach1" << "50%" << "" << QList<qint64>{1};
        QTest::newRow("text with quotes") << "mattach1" << "'رضا'" << "" << QList<qint64>{2};
        QTest::newRow("text: underscore is a wildcard") << "mattach1" << "x_y" << "" << QList<qint64>{4, 5};
        QTest::newRow("text of blanks adds nothing") << "mattach1" << "   " << "" << all;
        QTest::newRow("reply text") << "mpasokh1" << " انجام " << "" << QList<qint64>{1};
        QTest::newRow("reply text, percent as wildcard") << "mpasokh1" << "شد%50" << "" << QList<qint64>{3};
        QTest::newRow("reply text of blanks adds nothing") << "mpasokh1" << "  " << "" << all;
        QTest::newRow("recipient") << "mgir_arja" << "رضا" << "" << QList<qint64>{1, 2, 5};
        QTest::newRow("recipient of blanks adds nothing") << "mgir_arja" << "  " << "" << all;
        QTest::newRow("sender") << "mfaras_arja" << "علي" << "" << QList<qint64>{1};
        QTest::newRow("unanswered") << "mun_pasokh1" << "tick" << "" << QList<qint64>{1, 2, 5};
        QTest::newRow("file sent") << "mattach_public1" << "قرار" << "" << QList<qint64>{1};
        QTest::newRow("file of an answer") << "mattach_public2" << "پاسخ" << "" << QList<qint64>{3};
        QTest::newRow("file of blanks adds nothing") << "mattach_public2" << " " << "" << all;
        QTest::newRow("file description") << "mattach_public" << "فاکتور" << "" << QList<qint64>{3};
        QTest::newRow("answer about a file") << "mpasokh_public" << "تاييد" << "" << QList<qint64>{3};
        QTest::newRow("answer about a file of blanks") << "mpasokh_public" << " " << "" << all;
        QTest::newRow("final") << "mfinal1" << "tick" << "" << QList<qint64>{1};
        QTest::newRow("not final") << "mun_final1" << "tick" << "" << QList<qint64>{2, 3, 4, 5};
        QTest::newRow("void") << "mbatel1" << "tick" << "" << QList<qint64>{2};
        QTest::newRow("not void") << "mun_batel1" << "tick" << "" << QList<qint64>{1, 3, 4, 5};
    }
    void each_filter_alone()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, expected);
        QVERIFY(every_member_finds(expected, [&](const register_member& m, kit::search_panel& panel) {
            QString name = box;
            if (box == QLatin1String("serial"))
                name = m.serial_boxes ? QStringLiteral("mserial1") : QStringLiteral("mdaftar_num1");
            if (box == QLatin1String("date"))
                name = m.serial_boxes ? QStringLiteral("mdate1") : QStringLiteral("mdaftar_date1");
            return name.isEmpty() || fill(panel, name, typed, to);
        }));
    }

    // The archive register's own boxes over the letter table: class, group,
    // archive place and dates, title; letters of other kinds numbered 4
    // match them all and never appear.
    void archive_boxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("class") << "mtabag1" << "ط1" << "" << QList<qint64>{1, 3};
        QTest::newRow("group") << "molaviat1" << "گ1" << "" << QList<qint64>{2};
        QTest::newRow("archive place") << "mbaygan_place1" << "قفسه" << "" << QList<qint64>{3};
        QTest::newRow("archive dates") << "mbaygan_date1" << "1403/05/01" << "1403/05/30" << QList<qint64>{4};
        QTest::newRow("title with a quote") << "mname_gir1" << "'x'" << "" << QList<qint64>{5};
    }
    void archive_boxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, expected);
        const register_member& m = *register_named(QStringLiteral("kavon_auto_book_baygan"));
        seed(m);
        const auto set = [&](qint64 number, const char* column, const QString& value) {
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET %1 = ? WHERE daftar_num = ? AND company = 1 AND no_sanad = 4")
                            .arg(QLatin1String(column)),
                        {value, number});
        };
        set(1, "tabag", QStringLiteral("ط1"));
        set(3, "tabag", QStringLiteral("ط1"));
        set(2, "olaviat", QStringLiteral("گ1"));
        set(3, "baygan_place", QStringLiteral("قفسه"));
        set(4, "baygan_date", QStringLiteral("1403/05/10"));
        set(5, "name_gir", QStringLiteral("آقاي 'x' و همکاران"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET tabag = 'ط1', olaviat = 'گ1', baygan_place = 'قفسه', "
                                   "baygan_date = '1403/05/10', name_gir = '''x''' WHERE no_sanad <> 4"));
        kit::search_panel panel(register_filters(m));
        QVERIFY(fill(panel, box, typed, to));
        QCOMPARE(found(m, panel), expected);
    }

    // Conditions on referral lines hold each on its own: a line to one post
    // answered and a line to another waiting make a document both "to رضا"
    // and "not answered"; each member's own lines only.
    void line_filters_met_by_different_lines_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("to رضا, not answered") << QStringList{"mgir_arja", "mun_pasokh1"}
                                              << QStringList{"رضا", "tick"} << QList<qint64>{1, 2, 5};
        QTest::newRow("to زهرا, answered انجام") << QStringList{"mgir_arja", "mpasokh1"}
                                                << QStringList{"زهرا", "انجام"} << QList<qint64>{1};
        QTest::newRow("from علي, to رضا") << QStringList{"mfaras_arja", "mgir_arja"} << QStringList{"علي", "رضا"}
                                          << QList<qint64>{1};
        QTest::newRow("to زهرا, file قرار") << QStringList{"mgir_arja", "mattach_public1"}
                                           << QStringList{"زهرا", "قرار"} << QList<qint64>{1};
    }
    void line_filters_met_by_different_lines()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, typed);
        QFETCH(QList<qint64>, expected);
        QVERIFY(every_member_finds(expected, [&](const register_member&, kit::search_panel& panel) {
            bool offered = true;
            for (int i = 0; i < boxes.size(); ++i)
                offered = offered && fill(panel, boxes.at(i), typed.at(i), {});
            return offered;
        }));
    }

    // The workflow and notice books list the user's own documents: another
    // user sees only his, whatever he fills; the company registers list
    // every user's.
    void own_documents_only()
    {
        for (const register_member& m : automation_registers()) {
            seed(m);
            kit::search_panel panel(register_filters(m));
            const QList<qint64> other = found(m, panel, QStringLiteral("زهرا"));
            QVERIFY2(other == (m.own_only ? QList<qint64>{5} : QList<qint64>{1, 2, 3, 4, 5}), qPrintable(m.form));
            QVERIFY(fill(panel, QStringLiteral("mgir_arja"), QStringLiteral("رضا"), {}));
            QVERIFY2(found(m, panel, QStringLiteral("نادر")) == (m.own_only ? QList<qint64>{} : QList<qint64>{1, 2, 5}),
                     qPrintable(m.form));
        }
    }

    // The family as the tree and the screens meet it: the kinds and their
    // codes come from the kind registry, each member opens its own entry
    // screen at the row's number under that screen's right; the e-mail
    // referral book has the e-mail register's boxes but the file boxes and
    // opens the e-mail screen.
    void the_family()
    {
        const QStringList forms{"kavon_auto_book_car", "kavon_auto_book_payam", "kavon_auto_book_fax",
                                "kavon_auto_book_email", "kavon_auto_book_baygan", "kavon_auto_book_arja"};
        const QList<int> referral{5, 7, 6, 10, 4, 10};
        const QStringList entries{"kavon_auto_car", "kavon_auto_payam", "kavon_auto_fax",
                                  "kavon_auto_email", "kavon_auto_baygan", "kavon_auto_email"};
        const QList<int> boxes{16, 13, 16, 16, 21, 14};
        QCOMPARE(int(automation_registers().size()), forms.size());
        for (int i = 0; i < forms.size(); ++i) {
            const register_member* m = register_named(forms.at(i).toUpper());
            QVERIFY(m);
            QCOMPARE(m->code(QStringLiteral("referral")), referral.at(i));
            QCOMPARE(m->entry_screen, entries.at(i));
            QCOMPARE(m->entry_right, QStringLiteral("menu_") + entries.at(i));
            QCOMPARE(m->layout_file(), forms.at(i) + QStringLiteral("1.grd"));
            int count = 0;
            for (const kit::filter_decl& f : register_filters(*m))
                count += 1 + (f.to_box.isEmpty() ? 0 : 1) + (f.second_box.isEmpty() ? 0 : 1);
            QCOMPARE(count, boxes.at(i));
        }
        const register_member& arja = *register_named(QStringLiteral("kavon_auto_book_arja"));
        QVERIFY(!arja.offers(register_box::file_text) && !arja.offers(register_box::file_answer));
        QVERIFY(arja.offers(register_box::reply_text) && arja.offers(register_box::void_pair));
        QCOMPARE(arja.caption, QStringLiteral(" دفتر ارجاع & اتوماسيون اداري"));

        // The report tree holds no leaf for it: its books end with the
        // notice book.
        declare_automation_trees();
        const masterdata::launcher_declaration* tree = masterdata::find_launcher(QStringLiteral("kavon_auto_report"));
        QVERIFY(tree);
        const masterdata::launcher_root& books = tree->roots.front();
        QCOMPARE(books.text, QStringLiteral("دفاتر"));
        QCOMPARE(books.leaves.back().form, QStringLiteral("kavon_auto_book_payam"));
        for (const masterdata::launcher_root& root : tree->roots)
            for (const masterdata::launcher_leaf& leaf : root.leaves) {
                QVERIFY(leaf.text != QStringLiteral("دفتر ارجاعات"));
                QVERIFY(leaf.form != QStringLiteral("kavon_auto_book_arja"));
            }
    }

    // The referral partners offered: the company's posts in use, by name.
    void referral_posts_in_use()
    {
        conn_->exec(QStringLiteral("DELETE FROM Kavon_adari"));
        const auto post = [&](int serial, const QString& name, int active, short company) {
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (?, ?, ?, ?)"),
                        {company, serial, name, active});
        };
        post(1, QStringLiteral("ياسر"), 0, 1);
        post(2, QStringLiteral("بهرام"), 0, 1);
        post(3, QStringLiteral("پرويز"), 1, 1);
        post(4, QStringLiteral("احمد"), 0, 2);
        const QStringList posts = referral_posts(login());
        QCOMPARE(posts.size(), 2);
        QVERIFY(posts.contains(QStringLiteral("ياسر")) && posts.contains(QStringLiteral("بهرام")));
    }
};

KAVON_DB_TEST_MAIN(tst_automation_registers)
#include "tst_automation_registers.moc"
