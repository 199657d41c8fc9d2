// The sender documents' rows on the engine under test: what a user may
// read and step through, the delete with every row hanging on a document
// and the numbers after it, and the void mark.
#include <QtTest>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "tests/secretariat/sender_store_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;


namespace {

// A document row written straight into its table, `attach` holding `mark`.
void put_document(connection& conn, sender_kind kind, qint64 number, const QString& mark, short company = 1,
                  const QString& sender = QStringLiteral("مهدي"), int final = 0, const QString& date = QStringLiteral("1403/01/01"))
{
    // A drafted letter is inserted without its sender, so the sender argument has no effect for
    // that kind. Its number goes into daftar_num under type 5, while requests and notices use
    // serial in a table of their own.
    if (kind == sender_kind::drafted)
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, attach, final) "
                                 "VALUES (?, 5, ?, ?, 'موضوع', ?, ?)"),
                  {company, number, date, mark, final});
    else
        conn.exec(QStringLiteral("INSERT INTO %1 (company, serial, date, mozoh, attach, faras, final) "
                                 "VALUES (?, ?, ?, 'موضوع', ?, ?, ?)")
                      .arg(sender_traits_of(kind).table),
                  {company, number, date, mark, sender, final});
}

// Names the original owner of a row. Number 8 of company 1 gets a mark ending in "/8", and that
// mark stays with the row when a delete moves it down to number 7, which makes the move visible.
QString mark_of(short company, const QString& kind, qint64 number)
{
    return QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(number);
}

// The column of a store's rows that carries the test's mark.
QString mark_column(const QString& table)
{
    // Table names are compared without regard to case. A table not named here is taken to have an
    // attach column, so a new store without one needs its own branch.
    if (table.compare(QStringLiteral("kavon_auto_arja"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("mahal");
    if (table.compare(QStringLiteral("Kavon_inbox"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("mozoh");
    if (table.compare(QStringLiteral("pictures"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("number");
    return QStringLiteral("attach");
}

} // namespace

// Rows are seeded by direct SQL, so a test can choose numbers, gaps, owners and final flags that
// save would not hand out freely. Reading, stepping, deleting and voiding then go through
// sender_store. For deletes, put_document and put_dependents mark the rows by their original
// number, and marks_in reads the marks back by current number, so the two can be compared.
class tst_sender_store_rows : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }

    // One row in every store the kind's documents have rows in, for
    // document `number` of `company`, marked.
    void put_dependents(const document_kind& kind, qint64 number, short company, bool with_line)
    {
        // The registry supplies table and column names, so a store added to a kind's codes is
        // seeded and checked here without a change to the loop, as long as the columns below suit
        // it.
        const document_kinds& registry = document_kinds::registry();
        for (const store_code& c : kind.codes) {
            const kind_store* s = registry.store(c.store);
            // A stored referral line makes a delete refused, so the document that is to be deleted
            // has to go without one.
            if (c.store == QStringLiteral("referral") && !with_line)
                continue;
            // Some stores keep the code as text and others as a number; the bound value has to
            // match the column's type. marks_in makes the same choice when reading.
            const QVariant code = s->text_code ? QVariant(c.code) : QVariant(c.code.toInt());
            QStringList columns{QStringLiteral("company"), s->number_column, s->code_column, mark_column(s->table)};
            // Values are bound by position, so anything added to columns needs its value added in
            // the same order. The mark includes the code because a kind can have several codes.
            QVariantList values{company, number, code, mark_of(company, kind.name + c.code, number)};
            if (s->table.compare(QStringLiteral("Kavon_inbox"), Qt::CaseInsensitive) == 0) {
                columns << QStringLiteral("serial");
                // Inbox rows need a serial of their own. Company 1, code 5 and number 7 would give
                // 105007, and the serials stay distinct as long as numbers are below 1000 and
                // codes below 100.
                values << company * 100000 + c.code.toInt() * 1000 + number;
            } else if (s->table.compare(QStringLiteral("kavon_auto_arja"), Qt::CaseInsensitive) != 0) {
                // Reached by the stores that are neither the inbox nor kavon_auto_arja. Voice and
                // note rows also get no = 1, the same key the store uses for its own recordings.
                columns << QStringLiteral("radif");
                values << 0;
                if (s->table == QStringLiteral("Data_wav") || s->table == QStringLiteral("Data_sign")) {
                    columns << QStringLiteral("no");
                    values << 1;
                }
            }
            // The number of columns varies by store, from four for a referral to six for a voice
            // or note, so the placeholders are counted from the list.
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            conn_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(s->table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values);
        }
    }

    // The marks of a store's rows of one kind code and company, by number.
    QMap<qint64, QString> marks_in(const kind_store& s, const QString& code, short company)
    {
        // Keyed by the number a row has now, with the mark telling the number it was created
        // under. After a delete the two differ for the rows that moved.
        QMap<qint64, QString> out;
        const QVariant c = s.text_code ? QVariant(code) : QVariant(code.toInt());
        for (const auto& r : conn_->rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE company = ? AND %4 = ?")
                                             .arg(s.number_column, mark_column(s.table), s.table, s.code_column),
                                         {company, c}))
            out.insert(r.at(0).toLongLong(), r.at(1).toString());
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    void init() { test::clear_sender_tables(*conn_); }

    void no_read_of_another_users_document_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("shared");
        QTest::newRow("request") << sender_kind::request << false;
        QTest::newRow("notice") << sender_kind::notice << false;
        QTest::newRow("drafted letters are shared") << sender_kind::drafted << true;
    }
    void no_read_of_another_users_document()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, shared);
        // 1, 3, 5 are mine; 2, 4, 6 another user's (the drafted letter
        // records no author: all are the company's).
        for (qint64 n = 1; n <= 6; ++n)
            put_document(*conn_, kind, n, QStringLiteral("m%1").arg(n), 1,
                         n % 2 ? QStringLiteral("مهدي") : QStringLiteral("زهرا"));
        // Number 7 is higher than the others, so a lookup that forgot the company would show up as
        // a wrong last number.
        put_document(*conn_, kind, 7, QStringLiteral("other company"), 2);
        sender_store s(test::sender_login(*conn_), kind);
        // For requests and notices another user's document is reported as not found. Drafted
        // letters are open to the whole company.
        QCOMPARE(s.find(2).has_value(), shared);
        QCOMPARE(s.find(4).has_value(), shared);
        QVERIFY(s.find(3));
        QVERIFY(!s.find(7));
        QCOMPARE(*s.first_number(), qint64(1));
        QCOMPARE(*s.last_number(), shared ? qint64(6) : qint64(5));
        // A step passes over numbers the user may not read: from 1 it goes to 3 for a private kind
        // and to 2 for a shared one. The step back from 5 skips 4 in the same way.
        QCOMPARE(*s.step(1, true), shared ? qint64(2) : qint64(3));
        QCOMPARE(*s.step(5, false), shared ? qint64(4) : qint64(3));
        // The opener's wanted number: another user's gives my last one.
        QCOMPARE(*s.opening_number(4), shared ? qint64(4) : qint64(5));
        // A wanted number within the user's reach is opened as asked; the fallback to the last one
        // is only for numbers outside it.
        QCOMPARE(*s.opening_number(3), qint64(3));
        const std::vector<qint64> all = s.search_numbers({});
        // Empty criteria return the whole scope in rising order, and the order matters to this
        // comparison.
        QCOMPARE(all, shared ? (std::vector<qint64>{1, 2, 3, 4, 5, 6}) : (std::vector<qint64>{1, 3, 5}));
        // A user with no document of his own reads nothing.
        sender_store nobody(test::sender_login(*conn_, QStringLiteral("علي")), kind);
        // For a private kind this user has no scope at all, so the last number and the step come
        // back empty and the search returns an empty list. Callers have to test the optional
        // before reading it.
        QCOMPARE(nobody.last_number().has_value(), shared);
        QCOMPARE(nobody.step(3, true).has_value(), shared);
        QCOMPARE(nobody.search_numbers({}).empty(), !shared);
    }

    void steps_never_wrap_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("expected");
        // Stored and mine: 2, 4, 6.
        QTest::newRow("next") << qint64(2) << true << qint64(4);
        // At either end the step returns the number it started from, not an empty value and not
        // the opposite end.
        QTest::newRow("next on the last stays") << qint64(6) << true << qint64(6);
        QTest::newRow("previous on the first stays") << qint64(2) << false << qint64(2);
        // No stored number lies above 9, so the step falls back to the last one, 6, even though
        // that is a move backwards. From 1, stepping back gives 2 for the same reason.
        QTest::newRow("next past the last, deleted meanwhile") << qint64(9) << true << qint64(6);
        QTest::newRow("previous before the first, deleted meanwhile") << qint64(1) << false << qint64(2);
        // The starting number need not be stored: from 3 the next higher number is 4.
        QTest::newRow("next from a gap") << qint64(3) << true << qint64(4);
    }
    void steps_never_wrap()
    {
        QFETCH(qint64, from);
        QFETCH(bool, forward);
        QFETCH(qint64, expected);
        for (qint64 n : {2, 4, 6})
            put_document(*conn_, sender_kind::request, n, QString());
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        QCOMPARE(*s.step(from, forward), expected);
    }

    void list_steps_stay_in_the_list_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("next in the list") << qint64(3) << true << qint64(8);
        QTest::newRow("last row stays") << qint64(8) << true << qint64(8);
        QTest::newRow("previous") << qint64(8) << false << qint64(3);
        QTest::newRow("first row stays") << qint64(3) << false << qint64(3);
        // 5 is not in the list of 3 and 8, so the step goes to the nearest listed number in the
        // direction asked, which is 8.
        QTest::newRow("from outside the list") << qint64(5) << true << qint64(8);
    }
    void list_steps_stay_in_the_list()
    {
        QFETCH(qint64, from);
        QFETCH(bool, forward);
        QFETCH(qint64, expected);
        QCOMPARE(*sender_store::list_step({3, 8}, from, forward), expected);
        // An empty list has nowhere to go and gives no value, whatever the start and direction.
        QVERIFY(!sender_store::list_step({}, from, forward));
    }

    void a_listed_document_deleted_meanwhile_is_not_found()
    {
        for (qint64 n = 1; n <= 3; ++n)
            put_document(*conn_, sender_kind::request, n, QString());
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        const std::vector<qint64> list = s.search_numbers({});
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_car WHERE serial = 3"));
        // list_step is static and sees nothing but the list, which was taken before the delete. It
        // still answers 3, so the caller has to check the number with find or in_scope before
        // showing it.
        const qint64 next = *sender_store::list_step(list, 2, true);
        QCOMPARE(next, qint64(3));
        QVERIFY(!s.find(next));
        QVERIFY(!s.in_scope(next));
    }

    void delete_seven_of_ten_data() { test::add_kind_rows(); }
    void delete_seven_of_ten()
    {
        QFETCH(sender_kind, kind);
        const document_kind& doc = sender_document_kind(kind);
        if (kind == sender_kind::drafted) {
            // The body moves with the letter.
            bool body = false;
            // If code 11 of data_public were dropped from the kind, the loops below would simply
            // not look at the body. This check makes sure it is covered.
            for (const store_code& c : doc.codes)
                body = body || (c.store == QStringLiteral("data_public") && c.code == QStringLiteral("11"));
            QVERIFY(body);
        }
        const sender_kind other_kind = kind == sender_kind::request ? sender_kind::notice : sender_kind::request;
        const document_kind& other = sender_document_kind(other_kind);
        for (short company : {1, 2})
            for (qint64 n = 1; n <= 10; ++n) {
                put_document(*conn_, kind, n, mark_of(company, doc.name, n), company);
                // Number 7 gets its dependents except the referral line, which would block its
                // delete. Referral rows therefore start as nine per company, the other stores as
                // ten.
                put_dependents(doc, n, company, n != 7);
                // The other kind is seeded in company 1 only, under the same numbers 1 to 10, so a
                // renumbering that matched by number alone would shift its rows.
                if (company == 1) {
                    put_document(*conn_, other_kind, n, mark_of(company, other.name, n), company);
                    put_dependents(other, n, company, true);
                }
            }
        // Letters of another kind in the letter table keep their numbers.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, attach) VALUES (1, 1, 9, 'incoming')"));
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document seventh = *s.find(7);
        QCOMPARE(s.delete_refusal(seventh), QString());
        // Without an answer the removal only asks. The count below is taken before agreeing and
        // has to include number 7.
        const store::save_outcome ask = s.remove(seventh);
        QCOMPARE(int(ask.what), int(store::save_outcome::kind::confirm));
        QCOMPARE(ask.message, sender_texts::delete_question);
        // Two companies with ten documents each make 20. The letter table also holds the incoming
        // letter, which makes 21.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(doc.document_table)), kind == sender_kind::drafted ? 21 : 20);
        const store::save_outcome done = s.remove(seventh, {ask.answer});
        QVERIFY2(done.ok(), qPrintable(done.message));
        // After the delete, number 7 is the former 8, so the screen stays on the same number and
        // shows the next document.
        QCOMPARE(*s.shown_after_delete(7), qint64(7));
        // The document and every row hanging on it: 1..6 as they were, the
        // former 8..10 now 7..9.
        const document_kinds& registry = document_kinds::registry();
        QMap<qint64, QString> expected_docs;
        // Up to 6 the mark equals the number; from 7 on it is one higher. Number 7 must carry mark
        // 8 and number 9 mark 10.
        for (qint64 n = 1; n <= 9; ++n)
            expected_docs.insert(n, mark_of(1, doc.name, n < 7 ? n : n + 1));
        // Leaves the incoming letter out of the comparison, since it lies in the same table and
        // company.
        const QString own = kind == sender_kind::drafted ? QStringLiteral(" AND no_sanad = 5") : QString();
        QMap<qint64, QString> docs;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT %1, attach FROM %2 WHERE company = 1").arg(doc.number_column, doc.document_table) + own))
            docs.insert(r.at(0).toLongLong(), r.at(1).toString());
        QCOMPARE(docs, expected_docs);
        for (const store_code& c : doc.codes) {
            const kind_store* st = registry.store(c.store);
            QMap<qint64, QString> expected;
            // The same mapping holds for referrals: number 7 had none, so its delete removes no
            // row there, and the former 8 to 10 still move down to fill 7 to 9.
            for (qint64 n = 1; n <= 9; ++n)
                expected.insert(n, mark_of(1, doc.name + c.code, n < 7 ? n : n + 1));
            QCOMPARE(marks_in(*st, c.code, 1), expected);
            // The other company's rows as they were.
            QCOMPARE(marks_in(*st, c.code, 2).size(), c.store == QStringLiteral("referral") ? 9 : 10);
            // Number 10 of company 2 must still be under 10; had the shift reached that company,
            // it would now be found under 9.
            QCOMPARE(marks_in(*st, c.code, 2).value(10), mark_of(2, doc.name + c.code, 10));
        }
        // The other kind untouched.
        for (const store_code& c : other.codes) {
            const kind_store* st = registry.store(c.store);
            const auto marks = marks_in(*st, c.code, 1);
            QCOMPARE(marks.size(), 10);
            QCOMPARE(marks.value(8), mark_of(1, other.name + c.code, 8));
        }
        // The incoming letter's 9 is above the deleted 7 and in the same table, so it would have
        // become 8 if the shift had ignored the letter type.
        QCOMPARE(value(QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE no_sanad = 1")).toInt(), 9);
        // The log names the number the document had when it was deleted.
        QCOMPARE(value(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'حذف'")).toString(),
                 test::saved_text(kind) + QStringLiteral("7"));
    }

    void delete_refusals_in_each_order_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("final");
        QTest::addColumn<bool>("stored_line");
        QTest::addColumn<int>("shown_lines");
        QTest::addColumn<QString>("message");
        // Final and referred at once, so the message shows which check comes first. Requests and
        // notices report final; the drafted row below, in the same state, reports the referral.
        QTest::newRow("request: final before lines") << sender_kind::request << true << true << 0 << sender_texts::final_save;
        QTest::newRow("notice: final before lines") << sender_kind::notice << true << true << 0 << sender_texts::final_save;
        QTest::newRow("drafted: lines before final") << sender_kind::drafted << true << true << 0
                                                     << sender_texts::referred_remove;
        QTest::newRow("drafted: final") << sender_kind::drafted << true << false << 0 << sender_texts::final_save;
        QTest::newRow("request: a stored line") << sender_kind::request << false << true << 0 << sender_texts::referred_remove;
        // Nothing is stored against this request, but one line stands on the screen. The count of
        // shown lines passed in is enough to refuse.
        QTest::newRow("request: a line typed, not sent") << sender_kind::request << false << false << 1
                                                         << sender_texts::referred_remove;
    }
    void delete_refusals_in_each_order()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, final);
        QFETCH(bool, stored_line);
        QFETCH(int, shown_lines);
        QFETCH(QString, message);
        put_document(*conn_, kind, 1, QStringLiteral("x"), 1, QStringLiteral("مهدي"), final ? 1 : 0);
        if (stored_line)
            test::add_line(*conn_, kind, 1, 0, QStringLiteral("رضا"));
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(1);
        QCOMPARE(s.delete_refusal(loaded, shown_lines), message);
        // The agreement to delete is already given, so a refusal here shows that it does not
        // override the checks. delete_refusal and remove must give the same message for the same
        // state.
        const store::save_outcome out = s.remove(loaded, {sender_answers::remove}, shown_lines);
        QCOMPARE(out.message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sender_traits_of(kind).table)), 1);
    }

    void removing_needs_the_delete_right()
    {
        put_document(*conn_, sender_kind::request, 1, QString());
        // Grants any right whose key does not contain "deleteable", so this user may update but
        // not delete.
        const auto update_only = [](const QString& key) { return !key.contains(QStringLiteral("deleteable")); };
        sender_store s(test::sender_login(*conn_, QStringLiteral("مهدي"), 1, update_only), sender_kind::request);
        QCOMPARE(s.remove(*s.find(1), {sender_answers::remove}).message, sender_texts::no_right);
        // The row must survive although the question was answered in advance.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car")), 1);
    }

    void the_void_mark_is_written_and_logged_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("request") << sender_kind::request << QStringLiteral(" اتوماسيون اداري مديريت گردش کار به شماره سريال 3");
        QTest::newRow("notice") << sender_kind::notice << QStringLiteral(" اتوماسيون اداري مديريت اطلاع رساني به شماره سريال 3");
        QTest::newRow("drafted") << sender_kind::drafted << QStringLiteral(" اتوماسيون اداري تحرير نامه به شماره سريال 3");
    }
    void the_void_mark_is_written_and_logged()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, text);
        // A final document takes the mark too.
        put_document(*conn_, kind, 3, QStringLiteral("stored"), 1, QStringLiteral("مهدي"), 1);
        sender_store s(test::sender_login(*conn_), kind);
        sender_document shown = *s.find(3);
        // This edit is there to be ignored: set_void gets the document as the screen shows it,
        // with unsaved typing, and must write the mark alone. The attach column is compared with
        // "stored" further down.
        shown.fields.set(QStringLiteral("attach"), QStringLiteral("typed, not saved"));
        QVERIFY(s.set_void(shown, true).ok());
        QVERIFY(s.find(3)->voided);
        QVERIFY(s.set_void(*s.find(3), false).ok());
        QVERIFY(!s.find(3)->voided);
        // The mark is already off. The call still succeeds and is logged, so three calls give
        // three entries: one for setting the mark and two for clearing it.
        QVERIFY(s.set_void(*s.find(3), false).ok());
        // The query has no WHERE because the table holds just the one document.
        QCOMPARE(value(QStringLiteral("SELECT attach FROM %1").arg(sender_traits_of(kind).table)).toString(),
                 QStringLiteral("stored"));
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control ORDER BY amal DESC"));
        QCOMPARE(int(rows.size()), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'باطل نمودن' AND attach = ?"), {text}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'عدم باطل' AND attach = ?"), {text}), 2);
        const auto none = [](const QString&) { return false; };
        // The same user without any rights can still read the document, since find succeeds here,
        // but cannot change its mark.
        sender_store barred(test::sender_login(*conn_, QStringLiteral("مهدي"), 1, none), kind);
        QCOMPARE(barred.set_void(*barred.find(3), true).message, sender_texts::no_right);
        QVERIFY(!s.find(3)->voided);
    }
};

KAVON_DB_TEST_MAIN(tst_sender_store_rows)
#include "tst_sender_store_rows.moc"
