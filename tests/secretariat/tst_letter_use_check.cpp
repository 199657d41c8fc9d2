// The use check of the letter registers on the engine under test: which
// document of another module quotes a letter (its register number beside
// the register's word), the message naming it, in both editions; a quoted
// letter saved again keeps its numbers and dates.
#include <QtTest>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

// The rows of quoted_letter_keeps_its_numbers hold these two enums as columns, and QTest stores
// and fetches a column by its metatype. The macro specialises a template outside kavon, so it
// stands at global scope and takes the full names.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace {

// The part common to the expected messages. Messages are compared character for character, so the
// leading and trailing blanks, and double blanks in the texts below, count. It must be defined
// before the constants that append to it, as constants in one file are initialised in their order.
const QString head = QStringLiteral(" شماره رديف انديکاتور در ");
const QString voucher_text = head + QStringLiteral("حسابداري مالي داراي گردش ميباشد ... سند شماره ");
const QString cash_in_text = head + QStringLiteral("اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد ... سند شماره ");
const QString cheque_out_text = head + QStringLiteral("اسناد نقدينگي .. پرداخت چك داراي گردش ميباشد ... سند شماره ");
// Ends without a document number: the rows of treasury kinds 6 and 9 expect this text alone, while
// kinds 1 and 4 expect their own text followed by the serial.
const QString treasury_text = head + QStringLiteral("اسناد نقدينگي داراي گردش ميباشد ... ");
const QString receipt_text = head + QStringLiteral("اسناد وارده انبار داراي گردش ميباشد ... سند شماره ");
const QString issue_text = head + QStringLiteral("اسناد صادره انبار داراي گردش ميباشد ... سند شماره ");
const QString sale_text = head + QStringLiteral("اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ");
const QString purchase_text = head + QStringLiteral("اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ");
// The rows append the serial here, giving 31, whereas the sale and purchase texts above take the
// invoice's own number, F-31.
const QString proforma_text =
    head + QStringLiteral("اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ");
const QString trade_text = head + QStringLiteral("اسناد خريد و فروش داراي گردش ميباشد ... ");
const QString contract_text = head + QStringLiteral("قراردادها داراي گردش ميباشد ... شماره قرارداد ");

// The index is the integer value of letter_kind, so word_of[1] is the word of the incoming
// register. Slot 0 is a filler that lets the tests index by 1 to 3 without subtracting.
const QString word_of[] = {QString(), QStringLiteral("وارده"), QStringLiteral("صادره"), QStringLiteral("داخلي")};

} // namespace

// Each test writes quoting documents straight into the tables with quote() and then asks a
// letter_store about letter 25. The quoting documents have serial 31, so a message that showed the
// letter's number instead of the document's would fail.
class tst_letter_use_check : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    login_state session_ = test::letter_session();

    // A document of another module quoting letter `number` of the register
    // `word`: `place` is voucher, treasury, stock, invoice or contract; `kind`
    // its kind where the place has kinds; `key` its serial (an invoice's
    // header serial; the contract's number).
    void quote(const QString& place, int kind, qint64 number, const QString& word, qint64 key, short company = 1)
    {
        // The order follows the first four columns of the voucher, treasury and stock inserts:
        // serial, company, kavon, no_kavon. Treasury, stock and invoice lines append the kind as a
        // fifth value for no_sanad, so a change of order here has to be made in those statements
        // too.
        const QVariantList q{key, company, number, word};
        if (place == u"voucher")
            conn_->exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, company, kavon, no_kavon) VALUES (?, ?, ?, ?)"), q);
        else if (place == u"treasury")
            conn_->exec(QStringLiteral("INSERT INTO nagad_sanad (serial, company, kavon, no_kavon, no_sanad) VALUES (?, ?, ?, ?, ?)"),
                        q + QVariantList{kind});
        else if (place == u"stock")
            conn_->exec(QStringLiteral("INSERT INTO stock_book_radif (serial, company, kavon, no_kavon, no_sanad) VALUES (?, ?, ?, ?, ?)"),
                        q + QVariantList{kind});
        else if (place == u"contract")
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) VALUES (?, ?, ?, ?, ?)"),
                        {key, QStringLiteral("G-%1").arg(key), company, number, word});
        else {
            // An invoice takes two rows joined by the serial. The header holds the number the
            // message shows, F-31 for key 31, and the kind; the line below it holds the quoted
            // letter.
            conn_->exec(QStringLiteral("INSERT INTO sale_book (serial, factor, no_sanad, company, sum_amount, sum_amount_f)"
                                       " VALUES (?, ?, ?, ?, 0, 0)"),
                        {key, QStringLiteral("F-%1").arg(key), kind, company});
            conn_->exec(QStringLiteral("INSERT INTO sale_book_radif (serial, company, kavon, no_kavon, no_sanad, quantity, fee,"
                                       " amount) VALUES (?, ?, ?, ?, ?, 1, 1, 1)"),
                        q + QVariantList{kind});
        }
    }

    // Opens a new store for each question, so an answer cannot come from what an earlier store had
    // read. An empty optional means that the letter is not in use.
    std::optional<QString> use_of(letter_kind kind, letter_edition edition, qint64 number)
    {
        letter_store store(test::letter_login(*conn_, session_), kind, store_use::register_screen, edition);
        return store.quoted_by(number);
    }

private slots:
    void initTestCase()
    {
        // The database and tables are made once for the whole class; init() empties them between
        // rows. sale_book is added to the fixture's list here because quote() writes invoice
        // headers into it.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::letter_tables + QStringList{QStringLiteral("sale_book")});
    }

    void init()
    {
        // QTest runs this before every data row, which is what lets the rows reuse letter 25 and
        // serial 31.
        test::clear_letter_tables(*conn_);
        conn_->exec(QStringLiteral("DELETE FROM sale_book"));
        test::grant_edition_rights(true, true);
    }

    // Each of the five places quotes letter 25 of one register: that
    // register's letter 25 is in use, with the place's text and number;
    // letter 25 of the other two registers, and letter 24, are not. The
    // same in both editions.
    void each_place_each_register_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("kind");          // the quoting document's kind
        QTest::addColumn<int>("register_kind"); // the register named by the word
        QTest::addColumn<QString>("message");
        const struct {
            const char* name;
            const char* place;
            int kind;
            QString message;
        } places[] = {
            {"voucher", "voucher", 0, voucher_text + QStringLiteral("31")},
            {"cash receipt", "treasury", 1, cash_in_text + QStringLiteral("31")},
            {"stock receipt", "stock", 1, receipt_text + QStringLiteral("31")},
            {"sales invoice", "invoice", 1, sale_text + QStringLiteral("F-31")},
            {"contract", "contract", 0, contract_text + QStringLiteral("G-31")},
        };
        // Five places by three registers give 15 rows, each tagged with the place and the
        // register's word so that a failure shows which pair broke.
        for (const auto& p : places)
            for (int r : {1, 2, 3})
                QTest::addRow("%s, %s", p.name, qPrintable(word_of[r]))
                    << QString::fromLatin1(p.place) << p.kind << r << p.message;
        // The kinds of a place that read differently.
        QTest::newRow("cheque paid") << "treasury" << 4 << 2 << cheque_out_text + QStringLiteral("31");
        // Kinds 6 and 9 must give the same text with nothing after it, although the document has
        // serial 31 like the others.
        QTest::newRow("treasury kind 6: no number") << "treasury" << 6 << 1 << treasury_text;
        QTest::newRow("treasury kind 9: no number") << "treasury" << 9 << 3 << treasury_text;
        QTest::newRow("stock issue") << "stock" << 2 << 3 << issue_text + QStringLiteral("31");
        // Stock kinds 1 and 2 have texts of their own; kind 3 stands for the rest and gets the
        // general stock text without a number.
        QTest::newRow("another stock kind") << "stock" << 3 << 1 << head + QStringLiteral("اسناد انبار داراي گردش ميباشد ... ");
        QTest::newRow("purchase invoice") << "invoice" << 2 << 2 << purchase_text + QStringLiteral("F-31");
        // quote() stores F-31 in this header too, so the row fails if the invoice number is shown
        // in place of the serial.
        QTest::newRow("pro-forma: its serial") << "invoice" << 3 << 1 << proforma_text + QStringLiteral("31");
        QTest::newRow("a return line") << "invoice" << 5 << 3 << trade_text;
    }
    void each_place_each_register()
    {
        QFETCH(QString, place);
        QFETCH(int, kind);
        QFETCH(int, register_kind);
        QFETCH(QString, message);
        quote(place, kind, 25, word_of[register_kind], 31);
        // With register_kind 2, registers 1 and 3 must answer nothing for letter 25 and register 2
        // must give the message. With letter 24 asked as well, that makes 12 questions for a row
        // over the two editions.
        for (const letter_edition edition : {letter_edition::automation, letter_edition::secretariat})
            for (int k : {1, 2, 3}) {
                const std::optional<QString> use = use_of(letter_kind(k), edition, 25);
                QCOMPARE(use.has_value(), k == register_kind);
                if (use)
                    QCOMPARE(*use, message);
                QVERIFY(!use_of(letter_kind(k), edition, 24));
            }
    }

    // Quotes that name no letter of the company's register, and the order
    // of the places when several name it.
    void what_counts_data()
    {
        // Documents are separated by a blank and their parts by colons, so a word may contain
        // neither. "invoice:3:1:وارده" is an invoice of kind 3 in company 1 that quotes the
        // incoming register.
        QTest::addColumn<QString>("quotes");   // place:kind:company:word ...; word '-' empty
        QTest::addColumn<QString>("message");  // empty: not in use
        QTest::newRow("another company") << "voucher:0:2:وارده contract:0:3:وارده" << QString();
        QTest::newRow("empty word") << "voucher:0:1:- stock:1:1:-" << QString();
        QTest::newRow("another register's word") << "invoice:1:1:صادره" << QString();
        // In the rows on order the place that must win is written last, so taking the document
        // stored first would fail them.
        QTest::newRow("voucher before contract") << "contract:0:1:وارده voucher:0:1:وارده" << voucher_text + QStringLiteral("31");
        QTest::newRow("treasury before stock") << "stock:1:1:وارده treasury:6:1:وارده" << treasury_text;
        QTest::newRow("invoice before contract") << "contract:0:1:وارده invoice:3:1:وارده" << proforma_text + QStringLiteral("31");
        QTest::newRow("another company's header") << "invoice:1:1:وارده" << sale_text + QStringLiteral("F-31");
    }
    void what_counts()
    {
        QFETCH(QString, quotes);
        QFETCH(QString, message);
        for (const QString& q : quotes.split(u' ')) {
            const QStringList f = q.split(u':');
            quote(f[0], f[1].toInt(), 25, f[3] == u"-" ? QString() : f[3], 31, short(f[2].toInt()));
        }
        // Adds a header with the same serial 31 but company 2 and number X-2. The message must
        // still read F-31, so the header has to be found by company as well as serial. The tag is
        // compared as text: rename the row without changing it here and the insert is skipped, and
        // the row no longer tests this.
        if (QTest::currentDataTag() == QLatin1String("another company's header"))
            conn_->exec(QStringLiteral("INSERT INTO sale_book (serial, factor, no_sanad, company, sum_amount, sum_amount_f)"
                                       " VALUES (31, 'X-2', 1, 2, 0, 0)"));
        for (const letter_edition edition : {letter_edition::automation, letter_edition::secretariat}) {
            const std::optional<QString> use = use_of(letter_kind::incoming, edition, 25);
            QCOMPARE(use.value_or(QString()), message);
            // value_or turns "not in use" into an empty text, so the comparison above cannot tell
            // it from a use with an empty message; this one can.
            QCOMPARE(use.has_value(), !message.isEmpty());
        }
    }

    // A stored letter that another module quotes keeps its register number
    // and date and its letter number and date when saved again (in mode 5
    // the typed number would renumber it): the user is shown the quote and
    // asked; the rest is saved. An unquoted letter takes the typed number.
    void quoted_letter_keeps_its_numbers_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("secretariat incoming, quoted") << letter_edition::secretariat << letter_kind::incoming << true;
        QTest::newRow("secretariat outgoing, quoted") << letter_edition::secretariat << letter_kind::outgoing << true;
        QTest::newRow("automation internal, quoted") << letter_edition::automation << letter_kind::internal << true;
        // The control row: the same edits without a quote must go through at the first save, with
        // number 30.
        QTest::newRow("secretariat incoming, not quoted") << letter_edition::secretariat << letter_kind::incoming << false;
    }
    void quoted_letter_keeps_its_numbers()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(bool, quoted);
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
        test::put_letter(*conn_, int(kind), 25);
        if (quoted)
            quote(QStringLiteral("voucher"), 0, 25, word_of[int(kind)], 31);
        letter_store store(test::letter_login(*conn_, session_), kind, store_use::register_screen, edition);
        letter shown = *store.find(25);
        save_request request;
        request.kind = kind;
        // Taken before the fields are changed, so it describes the letter as found and not the
        // typed values.
        request.loaded = store.loaded(shown);
        // Register number, register date, letter number and subject are changed. The letter date
        // is left alone, so 1403/01/09 is expected below whether the letter is quoted or not.
        shown.set(QStringLiteral("daftar_num"), QStringLiteral("30"));
        shown.set(QStringLiteral("daftar_date"), QStringLiteral("1403/05/05"));
        shown.set(QStringLiteral("nameh_num"), QStringLiteral("تغيير"));
        shown.set(QStringLiteral("mozoh"), QStringLiteral("موضوع تازه"));
        if (kind == letter_kind::internal) {
            shown.set(QStringLiteral("name_faras"), QStringLiteral("علي"));
            shown.set(QStringLiteral("name_gir"), QStringLiteral("سارا"));
        }
        // The second save starts from this copy, so whatever the first call may do to shown does
        // not carry over.
        letter again = shown;
        store::save_outcome out = store.save(shown, request);
        if (quoted) {
            QCOMPARE(out.what, store::save_outcome::kind::confirm);
            QCOMPARE(out.notice, voucher_text + QStringLiteral("31"));
            QCOMPARE(out.message, letter_texts::quoted_keeps_numbers + QStringLiteral("\n")
                                      + letter_texts::quoted_keeps_numbers_tail);
            // The subject still has its old text: asking the question has written nothing yet.
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM kavon_sanad")).toString(), QStringLiteral("موضوع 25"));
            // The answer offered by the first outcome is handed back as given. The request is the
            // same one, with the state loaded at the start.
            out = store.save(again, request, {out.answer});
        }
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), quoted ? 25 : 30);
        const auto rows = conn_->rows(QStringLiteral("SELECT daftar_num, daftar_date, nameh_num, nameh_date, mozoh FROM kavon_sanad"));
        // One row in both cases: the change from 25 to 30 moves the stored letter and leaves no
        // second one behind.
        QCOMPARE(int(rows.size()), 1);
        const QVariantList& row = rows.front();
        // Quoted, the typed 30, 1403/05/05 and new letter number are dropped for 25, 1403/01/10
        // and N-25, while the new subject is stored. Unquoted, the typed values are stored.
        QCOMPARE(row.at(0).toLongLong(), quoted ? 25 : 30);
        QCOMPARE(row.at(1).toString(), quoted ? QStringLiteral("1403/01/10") : QStringLiteral("1403/05/05"));
        QCOMPARE(row.at(2).toString(), quoted ? QStringLiteral("N-25") : QStringLiteral("تغيير"));
        QCOMPARE(row.at(3).toString(), QStringLiteral("1403/01/09"));
        QCOMPARE(row.at(4).toString(), QStringLiteral("موضوع تازه"));
    }
};

KAVON_DB_TEST_MAIN(tst_letter_use_check)
#include "tst_letter_use_check.moc"
