/*
 * Exercises the person register on a test database: cards are saved, changed and removed through
 * register_store, then checked through person_store, search_persons and plain row counts. Small
 * builders turn texts into declared_record cards; a card goes in as new when no loaded record is
 * passed, and a loaded record serves as the base for a later save or removal. The tests share one
 * connection and one login state, and init() empties the tables and resets that state before each
 * test. Stores are made on demand from the current state, so a test that changes the company or
 * the rights affects the stores it makes afterwards.
 */
#include <QDir>
#include <QtTest>

#include "database/connection.h"
#include "database/store/store_texts.h"
#include "database/store/usage_registry.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/files/code_page.h"
#include "database/whole_file.h"
#include "parties/person_register.h"
#include "parties/person_store.h"
#include "services/login_state.h"
#include "tests/support/company_database.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::parties;
using test::count;

namespace {

// Every table the register reads or writes, and the places that quote a person.
const QStringList register_tables{
    "file_person", "file_person_tel", "file_person_member", "file_shakhes", "file_person_part", "file_sanad_save",
    "file_setup", "file_collection", "pictures", "data_public", "carbar_control", "tables_status", "stock_part",
    "sale_masir", "sale_book", "sale_porsant", "sale_takhfif", "sale_price", "hasab_hasab", "nagad_sanad",
    "stock_book", "stock_to_stock", "stock_movagat", "kavon_sanad", "monshi_rozaneh", "kharid_request_person",
    "sale_visitor", "sale_request", "sale_pas_barg", "sale_pas_doreh", "sale_pas_request", "sale_agent",
    "kavon_person", "gharar_sanad", "tolid_program", "stock_request_person"};

using store::declared_record;
using store::declared_row;
using store::register_store;

// Builds an active natural person from the texts a screen would hand over. The code may be given
// short: "1" is stored as "00001", because the save pads it, so look-ups after the save must use
// the padded form.
declared_record natural(const QString& code, const QString& name, const QString& family)
{
    declared_record c;
    c.row.set("serial", code);
    c.row.set("name", name);
    c.row.set("family", family);
    c.row.set("active", "1");
    return c;
}

// A legal person has a single name, and it is kept in the family column; the name column is left
// unset.
declared_record legal(const QString& code, const QString& name)
{
    declared_record c;
    c.row.set("serial", code);
    c.row.set("family", name);
    c.row.set("active", "1");
    return c;
}

// Side lines as the grids hand them: one text per cell, in `columns`.
std::vector<declared_row> lines(const QStringList& columns, const std::vector<QStringList>& cells)
{
    // Each inner list becomes one row. A list shorter than the columns is filled up with empty
    // texts, because QStringList::value returns an empty string past the end; an empty list {}
    // therefore stands for a wholly blank grid line.
    std::vector<declared_row> out;
    for (const QStringList& l : cells) {
        declared_row r;
        for (int c = 0; c < columns.size(); ++c)
            r.set(columns[c], l.value(c));
        out.push_back(r);
    }
    return out;
}

std::vector<declared_row> phones(const std::vector<QStringList>& cells) { return lines({"tel", "mahal"}, cells); }
std::vector<declared_row> indices(const std::vector<QStringList>& cells)
{
    return lines({"shakhes", "description"}, cells);
}
std::vector<declared_row> goods(const std::vector<QStringList>& cells) { return lines({"part", "fee", "attach"}, cells); }
std::vector<declared_row> samples(const QByteArray& first, const QByteArray& second)
{
    // The two signature samples are told apart by radif, 1 for the first and 2 for the second. An
    // empty byte array stands for a sample that is not there.
    return {{{"radif", 1}, {"picture", first}}, {{"radif", 2}, {"picture", second}}};
}

} // namespace

class tst_person_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;

    // Collects what the store needs to know about the session from state_ at the moment of the
    // call. The connection is lent as a bare pointer; conn_ keeps the ownership, so the login must
    // not be used after cleanupTestCase has reset it.
    store::login who()
    {
        store::login l;
        l.conn = conn_.get();
        l.company = state_.current_company;
        l.actor = {state_.current_user_serial, state_.current_user_name, state_.current_company};
        l.today = state_.today_persian;
        return l;
    }

    // Every call builds a new store with a new login, so changes a test makes to state_ are picked
    // up by the next call but not by a store it already holds.
    register_store reg(person_kind kind) { return register_store(*person_register(kind), who()); }

    // Saves the card as a new person, which the null loaded record tells the store, and returns
    // the resulting key in its padded form. A refused save is only printed as a warning; a test
    // that depends on the outcome has to compare the returned code or look at the rows.
    QString add(person_kind kind, declared_record card)
    {
        const store::save_outcome out = reg(kind).save(std::move(card), nullptr);
        if (!out.ok())
            qWarning() << out.message;
        return out.key.toString();
    }

    // Dereferences the result without a check, so the person must exist under this kind, and the
    // code must be the stored, padded one.
    declared_record loaded(person_kind kind, const QString& code) { return *reg(kind).load(code); }

    // Table and condition are pasted into the statement and only the params are bound, so callers
    // pass fixed texts for the first two. The count spans all companies unless the condition names
    // one.
    int rows_of(const QString& table, const QString& where, const QVariantList& params)
    {
        return count(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params);
    }

private slots:
    // One database for the class; each test starts from empty tables.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, register_tables);
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
        // A fresh state is needed because tests alter it: one switches to company 2, another
        // grants a right. Without the reset those settings would carry over into the next test.
        state_ = login_state();
        state_.current_company = 1;
        state_.current_user_serial = 7;
        state_.current_user_name = QStringLiteral("مدير");
        state_.today_persian = QStringLiteral("1403/05/01");
    }

    // One numbering for both kinds, padded to the company's width.
    void next_code_runs_across_both_kinds()
    {
        person_store naturals(*conn_, state_, person_kind::natural);
        // An empty register starts at 1. After 00001 is taken by a natural person the legal screen
        // offers 00002, and after 41 is saved the natural screen offers 00042: the next code
        // follows the highest one of either kind and leaves the gap between 2 and 41 unfilled.
        QCOMPARE(naturals.next_code(), QStringLiteral("00001"));
        QCOMPARE(add(person_kind::natural, natural(naturals.next_code(), "علي", "رضايي")), QStringLiteral("00001"));
        person_store legals(*conn_, state_, person_kind::legal);
        QCOMPARE(legals.next_code(), QStringLiteral("00002"));
        QCOMPARE(add(person_kind::legal, legal("41", "شركت الف")), QStringLiteral("00041"));
        QCOMPARE(naturals.next_code(), QStringLiteral("00042"));

        // Company 2 has its own width and no persons, so its numbering starts again at 1 and is
        // padded to seven digits, untouched by the 00041 of company 1.
        conn_->exec("INSERT INTO file_setup (company, serial_width) VALUES (2, 7)");
        state_.current_company = 2;
        QCOMPARE(person_store(*conn_, state_, person_kind::legal).next_code(), QStringLiteral("0000001"));
    }

    void opening_rule_data()
    {
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("shown");
        // The register holds natural 00001 and 00003 and legal 00002. A handed code is used, after
        // trimming, only when it names a person of the screen's own kind; otherwise the screen
        // opens on the highest code of that kind, 00003.
        QTest::newRow("nothing handed: highest code") << QString() << "00003";
        QTest::newRow("handed code") << "00001" << "00001";
        QTest::newRow("blanks around it") << "  00001 " << "00001";
        QTest::newRow("a legal person's code") << "00002" << "00003";
        QTest::newRow("no such code") << "00099" << "00003";
    }
    void opening_rule()
    {
        QFETCH(QString, handed);
        QFETCH(QString, shown);
        add(person_kind::natural, natural("1", "علي", "احمدي"));
        add(person_kind::legal, legal("2", "شركت"));
        add(person_kind::natural, natural("3", "مريم", "كريمي"));
        QCOMPARE(*person_store(*conn_, state_, person_kind::natural).opening_code(handed), shown);
    }

    void empty_register_opens_on_nothing()
    {
        // The one person present is of the other kind, so the natural screen must behave as if the
        // register were empty: no opening code, no first code, and nothing after 00000.
        add(person_kind::legal, legal("1", "شركت"));
        person_store s(*conn_, state_, person_kind::natural);
        QVERIFY(!s.opening_code(QString()));
        QVERIFY(!s.first_code());
        QVERIFY(!s.code_after("00000"));
    }

    // A saved card reads back with its side grids, kind columns and history.
    void card_reads_back_what_was_saved()
    {
        test::insert_row(*conn_, "stock_part", {{"number", "P1"}, {"name", "پيچ"}, {"company", 1}, {"active", 1}});
        // The input is deliberately untidy: blanks around the name and the sabat text, a thousands
        // separator in the amount, and blank lines in the grids. The comparisons below show what
        // the save makes of each.
        declared_record c = legal("5", "  شركت نمونه ");
        c.row.set("atabar", "250,000");
        c.row.set("sabat", " 123 ");
        c.row.set("dollat", "1");
        // The middle line has only blanks and is dropped, so two phone lines come back and 0912
        // stands at radif 2.
        c.lines[person_lines::phones] = phones({{"021", "دفتر"}, {" ", ""}, {"0912", ""}});
        c.lines[person_lines::members] = lines({"sex", "laghab", "name", "family", "samat", "inner_tel", "tel_new"},
                                               {{"آقاي", "", "رضا", "كريمي", "مدير", "12", "0912"}, {}});
        // An index line without a name is dropped even though its description is filled; in the
        // same way the goods line without a part goes although it has a fee of 9.
        c.lines[person_lines::indices] = indices({{"رنگ", "آبي"}, {"", "بي نام"}});
        c.lines[person_lines::goods] = goods({{"P1", "1500.6", "خوب"}, {"", "9", ""}});
        QCOMPARE(add(person_kind::legal, c), QStringLiteral("00005"));

        person_store s(*conn_, state_, person_kind::legal);
        const declared_record back = loaded(person_kind::legal, "00005");
        QCOMPARE(back.row.text("family"), QStringLiteral("شركت نمونه"));
        // The card was given no date, so the save put in the login's current day.
        QCOMPARE(back.row.text("date"), QStringLiteral("1403/05/01"));
        // char_name is derived by the save from the first letter of the name, after the leading
        // blanks are gone.
        QCOMPARE(back.row.text("char_name"), QStringLiteral("ش"));
        QCOMPARE(back.row.value("atabar").toLongLong(), 250000);
        // A column the card never set reads back as twenty blanks here, not as an empty text.
        QCOMPARE(back.row.text("shoghol"), QString(20, u' '));
        QCOMPARE(back.row.text("sabat"), QStringLiteral("123"));
        QCOMPARE(back.row.value("dollat").toInt(), 1);
        QCOMPARE(int(back.lines[person_lines::phones].size()), 2);
        QCOMPARE(rows_of("file_person_tel", "radif = 2 AND tel = '0912'", {}), 1);
        QCOMPARE(int(back.lines[person_lines::members].size()), 2);    // the blank member row is kept
        QCOMPARE(int(back.lines[person_lines::indices].size()), 1);
        QCOMPARE(int(back.lines[person_lines::goods].size()), 1);
        QCOMPARE(back.lines[person_lines::goods][0].text("part"), QStringLiteral("P1"));
        // The fee is stored as a whole amount: 1500.6 is rounded to 1501.
        QCOMPARE(back.lines[person_lines::goods][0].text("fee"), QStringLiteral("1501"));
        const auto history = s.history("00005");
        // Saving a new person leaves three traces besides the card: one entry in the person's
        // history, one row in carbar_control whose text names the kind and the padded code, and
        // one row in tables_status for file_person.
        QCOMPARE(int(history.size()), 1);
        QCOMPARE(history[0].amal, QStringLiteral("درج"));
        QCOMPARE(rows_of("carbar_control", "amal = ? AND attach = ?", {"درج", " اشخاص حقوقي به شماره 00005"}), 1);
        QCOMPARE(rows_of("tables_status", "table_name = 'file_person'", {}), 1);
    }

    // A member's line number beyond its column (a tinyint) is refused by
    // the store as a value the column cannot hold, the members' grid named;
    // nothing is written.
    void members_beyond_256_roll_the_save_back()
    {
        declared_record c = legal("5", "شركت");
        // The 257 rows are left empty on purpose. Blank member rows are kept and numbered, unlike
        // blank phone lines, so they are enough to push the line number past the limit.
        c.lines[person_lines::members].resize(257);
        const store::save_outcome out = reg(person_kind::legal).save(c, nullptr);
        QCOMPARE(out.what, store::save_outcome::kind::refused);
        QCOMPARE(out.message, store::texts::invalid_value);
        QCOMPARE(out.focus, person_lines::members);
        // All three counts must be zero: the failure comes from a side grid, and the person's own
        // row and the log row have to vanish with it, or a card without its members would remain.
        QCOMPARE(rows_of("file_person", "1 = 1", {}), 0);
        QCOMPARE(rows_of("file_person_member", "1 = 1", {}), 0);
        QCOMPARE(rows_of("carbar_control", "1 = 1", {}), 0);
    }

    void save_validation_data()
    {
        // Each row tries one card against three stored persons: natural 00001 with mobile 0912 and
        // shenaseh 111, legal 00002 with shenaseh 222, and legal 00003 with economy 333. column
        // and value add one extra field to the card; an empty message means the save must succeed.
        // For kind 2 the name is passed in family.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code_after");

        const QString taken_tail = person_texts::taken_tail;
        QTest::newRow("no code") << 1 << " " << "الف" << "" << "" << "" << person_texts::code_missing << " ";
        QTest::newRow("natural without names") << 1 << "9" << " " << "" << "" << "" << person_texts::natural_name_missing
                                               << "9";
        QTest::newRow("legal without name") << 2 << "9" << "" << " " << "" << "" << person_texts::legal_name_missing
                                            << "9";
        // Code 1 pads to the existing 00001. The refusal carries a replacement code in its key,
        // the one after the highest stored code 00003.
        QTest::newRow("code taken, next offered") << 1 << "1" << "تازه" << "نو" << "" << "" << person_texts::code_taken
                                                  << "00004";
        // Given name and family are compared joined together, so splitting the same letters
        // elsewhere does not make a new person: both cards read the same once the two parts are
        // put end to end.
        QTest::newRow("joined name taken") << 1 << "9" << "عل" << "يرضايي" << "" << "" << person_texts::name_taken
                                           << "00009";
        // The typed family uses the Persian yeh while the stored one uses the Arabic yeh, and they
        // still count as equal. The match is with the family of natural person 00001, so the legal
        // screen's name test reaches over both kinds and does not need the given name.
        QTest::newRow("name taken, kaf and yeh folded") << 2 << "9" << "" << "رضایی" << "" << ""
                                                         << person_texts::name_taken << "00009";
        // The mobile is held by a natural person and the card is a legal one, so this number has
        // to be unique over both kinds.
        QTest::newRow("mobile taken") << 2 << "9" << "" << "ديگر" << "mobile" << "0912"
                                      << person_texts::mobile_taken + "\r\r شماره سريال 00001" + taken_tail << "00009";
        QTest::newRow("national code of a natural person") << 1 << "9" << "تازه" << "نو" << "shenaseh" << "111"
                                                           << person_texts::national_taken
                                                                  + "\r\r شماره سريال 00001" + taken_tail
                                                           << "00009";
        // 222 is held by legal person 00002. The natural screen compares shenaseh with natural
        // persons only, which is why 111 is refused and 222 goes through.
        QTest::newRow("national code of a legal person is free") << 1 << "9" << "تازه" << "نو" << "shenaseh" << "222"
                                                                 << "" << "00009";
        QTest::newRow("economic code over both kinds") << 1 << "9" << "تازه" << "نو" << "economy" << "333"
                                                       << person_texts::economy_taken
                                                              + "\r\r شماره سريال 00003" + taken_tail
                                                       << "00009";
        QTest::newRow("legal screen does not test economic codes") << 2 << "9" << "" << "تازه" << "economy" << "333"
                                                                   << "" << "00009";
        // Six digits do not fit the default width of five. The code is refused and handed back as
        // typed, neither cut nor padded.
        QTest::newRow("code longer than the width") << 1 << "123456" << "تازه" << "نو" << "" << ""
                                                    << person_texts::width_wrong << "123456";
        // The inner blank is removed first, giving 07, and padding then makes 00007.
        QTest::newRow("blanks inside the code go") << 1 << "0 7" << "تازه" << "نو" << "" << "" << "" << "00007";
    }
    void save_validation()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, code_after);
        declared_record first = natural("1", "علي", "رضايي");
        first.row.set("mobile", "0912");
        first.row.set("shenaseh", "111");
        add(person_kind::natural, first);
        declared_record company = legal("2", "شركت");
        company.row.set("shenaseh", "222");
        add(person_kind::legal, company);
        declared_record other = legal("3", "شركت دوم");
        other.row.set("economy", "333");
        add(person_kind::legal, other);

        // A legal card has no given name, so the name of the data row is not used for kind 2.
        declared_record card = kind == 1 ? natural(code, name, family) : legal(code, family);
        if (!column.isEmpty())
            card.row.set(column, value);
        const int before = rows_of("file_person", "1 = 1", {});
        const store::save_outcome out = reg(person_kind(kind)).save(card, nullptr);
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok(), message.isEmpty());
        // The stored code, or the code a taken one is replaced by.
        if (out.key.isValid())
            QCOMPARE(out.key.toString(), code_after);
        // A refusal must leave the number of persons as it was; for an accepted card the count is
        // not compared.
        if (!message.isEmpty())
            QCOMPARE(rows_of("file_person", "1 = 1", {}), before);
    }

    // The legal screen adds a second message when the next code fills the width.
    void legal_code_taken_at_full_width()
    {
        add(person_kind::legal, legal("9999", "الف"));
        add(person_kind::legal, legal("10000", "ب"));
        // 9999 is stored as 09999 and is taken. The highest code is 10000, so the code offered is
        // 10001, which needs all five digits without padding; that is what brings the second
        // message.
        const store::save_outcome out = reg(person_kind::legal).save(legal("9999", "ج"), nullptr);
        QCOMPARE(out.message, person_texts::code_taken + "\r\r" + person_texts::code_full);
        QCOMPARE(out.key.toString(), QStringLiteral("10001"));
    }

    // An unchanged existing person runs no uniqueness look-up, only the width.
    void unchanged_person_saves_again()
    {
        add(person_kind::natural, natural("1", "علي", "رضايي"));
        register_store s = reg(person_kind::natural);
        const declared_record l = loaded(person_kind::natural, "00001");
        // l stays as loaded and serves as the base, while c carries the edit. The store needs
        // both: the difference between them is the change, and l is also what it compares with the
        // stored row.
        declared_record c = l;
        c.row.set("address", "تهران");
        QVERIFY(s.save(c, &l).ok());
        QCOMPARE(s.load("00001")->row.text("address"), QStringLiteral("تهران"));
        QCOMPARE(s.load("00001")->row.text("date"), QStringLiteral("1403/05/01"));
        // The update adds its own entry to the history and its own row to the log, with action
        // words that differ from those written for a new person, so each is counted once.
        QCOMPARE(rows_of("file_sanad_save", "amal = ?", {"ثبت"}), 1);
        QCOMPARE(rows_of("carbar_control", "amal = ?", {"بروزآوري"}), 1);
        // A card loaded before another station's change is refused.
        conn_->exec("UPDATE file_person SET address = 'قم'");
        QCOMPARE(s.save(c, &l).what, store::save_outcome::kind::changed);
    }

    // Columns the card does not own keep what other modules wrote.
    void save_updates_in_place()
    {
        add(person_kind::natural, natural("1", "علي", "رضايي"));
        conn_->exec("UPDATE file_person SET seller = 5");
        const declared_record l = loaded(person_kind::natural, "00001");
        // The card is saved exactly as loaded. If the save deleted the row and wrote a new one
        // from the card's own columns, the 5 in seller would be lost.
        QVERIFY(reg(person_kind::natural).save(l, &l).ok());
        QCOMPARE(rows_of("file_person", "seller = 5", {}), 1);
    }

    void code_change_moves_history_pictures_and_files()
    {
        add(person_kind::natural, natural("12", "علي", "رضايي"));
        // These tables refer to the person by number, 12 for 00012, and no_sanad tells the groups
        // apart: 6 holds the signature samples and 70 other pictures. Both groups have to follow
        // the person to the new code.
        conn_->exec("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 12, 6, 1, ?), "
                    "(1, 12, 70, 1, ?), (1, 12, 70, 2, ?)",
                    {QByteArray("s1"), QByteArray("p1"), QByteArray("p2")});
        conn_->exec("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, attach) "
                    "VALUES (1, 12, 13, 0, ?, 'a.txt', 'نامه')",
                    {QByteArray("file")});
        // Rows an earlier holder of the new code left behind are not inherited.
        conn_->exec("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 30, 13, 0, ?)",
                    {QByteArray("stale")});
        person_store s(*conn_, state_, person_kind::natural);
        const declared_record l = loaded(person_kind::natural, "00012");
        declared_record c = l;
        // Only the new card gets the new code; l keeps 00012, which is how the save knows which
        // person is being renumbered.
        c.row.set("serial", "30");
        QVERIFY(reg(person_kind::natural).save(c, &l).ok());
        QVERIFY(!s.row("00012"));
        QVERIFY(s.row("00030"));
        QCOMPARE(rows_of("pictures", "sanad = 30 AND company = 1", {}), 3);
        QCOMPARE(rows_of("pictures", "sanad = 12", {}), 0);
        // Two rows could claim number 30 now, the moved file and the stale one. A count of one
        // together with the path a.txt shows that the stale row was removed and the person's own
        // file kept.
        QCOMPARE(rows_of("data_public", "sanad = 30", {}), 1);
        QCOMPARE(rows_of("data_public", "sanad = 30 AND path = 'a.txt'", {}), 1);
        // The history moves as well: the entry from adding the person and the one from this save
        // now both stand under 30, and none is left under 12.
        QCOMPARE(rows_of("file_sanad_save", "sanad = 30 AND no_sanad = 13", {}), 2);
        QCOMPARE(rows_of("file_sanad_save", "sanad = 12", {}), 0);
        QCOMPARE(s.signatures("00030").first, QByteArray("s1"));
    }

    void signatures_are_written_only_when_loaded()
    {
        declared_record c = natural("1", "علي", "رضايي");
        c.lines[person_lines::signatures] = samples(QByteArray("one"), QByteArray());
        add(person_kind::natural, c);
        person_store s(*conn_, state_, person_kind::natural);
        // A sample without a row reads as an empty byte array. The outer parentheses are needed
        // because the macro would otherwise split its arguments at the comma between the braces.
        QCOMPARE(s.signatures("00001"), (signature_samples{QByteArray("one"), QByteArray()}));

        // Saved as loaded: both samples stay as stored.
        conn_->exec("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 1, 6, 2, ?)",
                    {QByteArray("two")});
        // The second sample was inserted behind the store's back, so the card is loaded afresh
        // before saving; the base then includes both samples and the save finds nothing to change.
        const declared_record l = loaded(person_kind::natural, "00001");
        QVERIFY(reg(person_kind::natural).save(l, &l).ok());
        QCOMPARE(s.signatures("00001"), (signature_samples{QByteArray("one"), QByteArray("two")}));

        // Loaded and cleared: the cleared sample goes.
        const declared_record again = loaded(person_kind::natural, "00001");
        declared_record with = again;
        // The first sample is now empty while the loaded record still has it, which the save takes
        // as cleared. The second is handed back unchanged and must survive.
        with.lines[person_lines::signatures] = samples(QByteArray(), QByteArray("two"));
        QVERIFY(reg(person_kind::natural).save(with, &again).ok());
        QCOMPARE(s.signatures("00001"), (signature_samples{QByteArray(), QByteArray("two")}));
    }

    void use_check_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("message");
        // used and message are separate because some places block a person without saying so: such
        // a row has an empty message and used set to true.
        QTest::addColumn<bool>("used");
        const QString cr = QStringLiteral("\r\r");
        // Packs a row for one table into a list with a single map. The table name travels under
        // "_table" and is taken out again before the insert; company 1 is filled in unless the row
        // names another. Returning a list lets two rows be joined with +.
        auto row = [](const char* table, QVariantMap values) {
            values.insert("_table", QString::fromLatin1(table));
            if (!values.contains("company"))
                values.insert("company", 1);
            return QVariantList{values};
        };
        QTest::newRow("nowhere") << 1 << QVariantList() << QString() << false;
        QTest::newRow("marketing route") << 1 << row("sale_masir", {{"person_sale", "00001"}, {"serial", 4}})
            << " كد شخص در اسناد تعريف مسير بازاريابي فروش محصولات در سيستم فروش داراي گردش ميباشد " + cr + " سريال 4"
            << true;
        QTest::newRow("agent column 4 of a trade document") << 1
            << row("sale_book", {{"person_sale4", "00001"}, {"serial", 8}, {"no_sanad", 1}})
            << " كد شخص در اسناد فروش داراي گردش ميباشد " + cr + " سريال 8" << true;
        QTest::newRow("detail account of level 5") << 1
            << row("hasab_hasab", {{"person", "00001"}, {"number", "5001"}, {"level_hasab", 5}})
            << " كد شخص در حسابهاي تفصيلي داراي گردش ميباشد " + cr + " كد حساب تفصيلي 5001" << true;
        // Differs from the row above only in the level: an account of level 4 does not count as
        // use, one of level 5 does.
        QTest::newRow("detail account of level 4") << 1
            << row("hasab_hasab", {{"person", "00001"}, {"number", "4"}, {"level_hasab", 4}}) << QString() << false;
        QTest::newRow("treasury kind 3") << 1
            << row("nagad_sanad", {{"person", "00001"}, {"serial", 77}, {"no_sanad", 3}})
            << " كد شخص در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد " + cr + " سند شماره 77" << true;
        QTest::newRow("warehouse kind 5 is silent") << 1
            << row("stock_book", {{"person", "00001"}, {"serial", 3}, {"no_sanad", 5}}) << QString() << true;
        QTest::newRow("returned purchase on the natural screen") << 1
            << row("sale_book", {{"person", "00001"}, {"serial", 9}, {"no_sanad", 8}})
            << " كد شخص در اسناد  فاكتورهاي برگشتي خريد داراي گردش ميباشد " + cr + " سريال شماره 9" << true;
        // The same row as for the natural screen. The person is in use on both screens, but only
        // the natural one has a text for it.
        QTest::newRow("returned purchase is silent on the legal screen") << 2
            << row("sale_book", {{"person", "00001"}, {"serial", 9}, {"no_sanad", 8}}) << QString() << true;
        QTest::newRow("letter sender") << 1
            << row("kavon_sanad", {{"faras", "00001"}, {"daftar_num", 15}, {"no_sanad", 2}})
            << " كد شخص در اسناد کاونخانه .. نامه هاي صادره  داراي گردش ميباشد " + cr + " رديف دفتر شماره 15" << true;
        QTest::newRow("archive document is silent") << 1
            << row("kavon_sanad", {{"gir", "00001"}, {"daftar_num", 15}, {"no_sanad", 4}}) << QString() << true;
        QTest::newRow("day book") << 1
            << row("monshi_rozaneh", {{"person", "00001"}, {"date", "1403/01/02"}, {"time", "10:30"}})
            << " كد شخص در اطلاعات روزانه منشي داراي گردش ميباشد " + cr + " تاريخ و ساعت 1403/01/02 - 10:30" << true;
        QTest::newRow("collection") << 1
            << row("file_collection", {{"person", "00001"}, {"serial", 3}, {"name", "ج"}})
            << " كد شخص در مجموع اشخاص داراي گردش ميباشد " + cr + " كد مجموعه 3" << true;
        QTest::newRow("internal correspondent") << 1 << row("kavon_person", {{"person", "00001"}, {"no_person", 2}})
            << " كد شخص در ليست طرف مکاتبات داخلي در کاونخانه  داراي گردش ميباشد " << true;
        QTest::newRow("contract") << 1 << row("gharar_sanad", {{"person", "00001"}, {"number", "G-7"}})
            << " كد شخص در اسناد قراردادها  داراي گردش ميباشد " + cr + " شماره قرارداد G-7" << true;
        // The sale_book row is inserted first, yet the message is that of sale_masir. The order in
        // which the register goes through its places decides, not the order in which the rows were
        // written.
        QTest::newRow("first place decides") << 1
            << row("sale_book", {{"person", "00001"}, {"serial", 9}, {"no_sanad", 1}})
                   + row("sale_masir", {{"person_sale", "00001"}, {"serial", 4}})
            << " كد شخص در اسناد تعريف مسير بازاريابي فروش محصولات در سيستم فروش داراي گردش ميباشد " + cr + " سريال 4"
            << true;
        // Codes repeat between companies, so a row of company 2 quoting 00001 must not hold back
        // the person 00001 of company 1.
        QTest::newRow("another company's row") << 1
            << row("sale_masir", {{"person_sale", "00001"}, {"serial", 4}, {"company", 2}}) << QString() << false;
    }
    void use_check()
    {
        QFETCH(int, kind);
        QFETCH(QVariantList, rows);
        QFETCH(QString, message);
        QFETCH(bool, used);
        add(person_kind(kind), kind == 1 ? natural("1", "علي", "رضايي") : legal("1", "شركت"));
        for (const QVariant& r : rows) {
            QVariantMap values = r.toMap();
            const QString table = values.take("_table").toString();
            test::insert_row(*conn_, table, values);
        }
        register_store s = reg(person_kind(kind));
        const declared_record l = loaded(person_kind(kind), "00001");
        // Nothing returned means the person is free; an empty text means in use without a message.
        // value_or would make the two look alike, so has_value is compared first.
        const std::optional<QString> use = s.use_of("00001");
        QCOMPARE(use.has_value(), used);
        QCOMPARE(use.value_or(QString()), message);
        if (used) {
            // A person in use cannot be removed, and this holds for the silent places too. The
            // load afterwards confirms that the card is still there.
            QCOMPARE(s.remove(l).what, store::save_outcome::kind::refused);
            QVERIFY(s.load("00001"));
        }
    }

    void all_places_of_the_person_domain()
    {
        // Both kinds check the same number of places. Adding or dropping a place in either domain
        // changes its count and has to be reflected here.
        QCOMPARE(int(store::usage_registry::domain("person").places().size()), 27);
        QCOMPARE(int(store::usage_registry::domain("person_legal").places().size()), 27);
    }

    // A quoted person keeps code and name, after the question; other
    // fields still save.
    void quoted_person_keeps_code_and_name()
    {
        add(person_kind::natural, natural("1", "علي", "رضايي"));
        test::insert_row(*conn_, "sale_visitor", {{"person", "00001"}, {"company", 1}});
        register_store s = reg(person_kind::natural);
        const declared_record l = loaded(person_kind::natural, "00001");
        declared_record c = l;
        c.row.set("family", "ديگر");
        c.row.set("serial", "7");
        // The first save writes nothing: it returns confirm together with an answer, and the
        // stored family is still the old one. The caller agrees by saving the same card again with
        // that answer in the list.
        const store::save_outcome asked = s.save(c, &l);
        QCOMPARE(asked.what, store::save_outcome::kind::confirm);
        // The place that quotes the person, then the question.
        QVERIFY(asked.message.startsWith(*s.use_of("00001") + "\n"));
        QVERIFY(asked.message.endsWith(person_texts::natural_in_use + person_texts::in_use_tail));
        QCOMPARE(s.load("00001")->row.text("family"), QStringLiteral("رضايي"));
        c.row.set("address", "شيراز");
        QVERIFY(s.save(c, &l, {asked.answer}).ok());
        // The confirmed save takes the address but puts back the quoted fields. char_name follows
        // the kept family, not the typed one, and no person appears under the typed code 7.
        const declared_record now = *s.load("00001");
        QCOMPARE(now.row.text("family"), QStringLiteral("رضايي"));
        QCOMPARE(now.row.text("char_name"), QStringLiteral("ر"));
        QCOMPARE(now.row.text("address"), QStringLiteral("شيراز"));
        QVERIFY(!s.load("00007"));
    }

    void delete_removes_every_hanging_row()
    {
        // The good names an item the item register holds.
        test::insert_row(*conn_, "stock_part", {{"number", "P1"}, {"name", "پيچ"}, {"company", 1}, {"active", 1}});
        // The person gets a row in each side table so that the removal has something to clear in
        // all of them; the second person has no side lines, which lets several checks below demand
        // a table that is entirely empty.
        declared_record c = natural("1", "علي", "رضايي");
        c.lines[person_lines::phones] = phones({{"021", ""}});
        c.lines[person_lines::indices] = indices({{"رنگ", "آبي"}});
        c.lines[person_lines::goods] = goods({{"P1", "5", ""}});
        c.lines[person_lines::signatures] = samples(QByteArray("sig"), QByteArray());
        add(person_kind::natural, c);
        add(person_kind::natural, natural("2", "مريم", "كريمي"));
        conn_->exec("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 1, 70, 1, ?)",
                    {QByteArray("page")});
        // The second row has the same person number in company 2 and must outlive the removal.
        conn_->exec("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 1, 13, 0, ?), "
                    "(2, 1, 13, 0, ?)",
                    {QByteArray("f"), QByteArray("other company")});
        person_store s(*conn_, state_, person_kind::natural);
        QVERIFY(reg(person_kind::natural).remove(loaded(person_kind::natural, "00001")).ok());
        for (const auto& [table, where] : std::vector<std::pair<QString, QString>>{
                 {"file_person", "serial = '00001'"}, {"file_person_tel", "1 = 1"}, {"file_shakhes", "1 = 1"},
                 {"file_person_part", "1 = 1"}, {"pictures", "1 = 1"}, {"data_public", "company = 1"},
                 {"file_sanad_save", "sanad = 1"}})
            QCOMPARE(rows_of(table, where, {}), 0);
        QCOMPARE(rows_of("data_public", "company = 2", {}), 1);
        // The person's history goes with the card, but the log in carbar_control gains a row for
        // the deletion, so a trace of it remains.
        QCOMPARE(rows_of("carbar_control", "amal = ? AND attach = ?", {"حذف", " اشخاص حقيقي به شماره 00001"}), 1);
        QCOMPARE(*s.code_after_delete("00001"), QStringLiteral("00002"));
    }

    void next_person_after_delete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("shown");
        // The register holds 1, 3 and 5. After a deletion the natural screen jumps to the highest
        // code, 00005, while the legal screen takes the next one above, 00003 after 00002, and
        // falls back to the highest when there is none.
        QTest::newRow("natural: the highest") << 1 << "00002" << "00005";
        QTest::newRow("legal: the next code") << 2 << "00002" << "00003";
        QTest::newRow("legal: the highest when none follows") << 2 << "00009" << "00005";
    }
    void next_person_after_delete()
    {
        QFETCH(int, kind);
        QFETCH(QString, deleted);
        QFETCH(QString, shown);
        for (const char* code : {"1", "3", "5"})
            add(person_kind(kind), kind == 1 ? natural(code, code, "ن") : legal(code, QString("ش") + code));
        // The deleted codes were never stored: the answer is worked out from the code and the
        // persons that remain, so no real deletion is needed here.
        QCOMPARE(*person_store(*conn_, state_, person_kind(kind)).code_after_delete(deleted), shown);
    }

    void moving_through_the_register()
    {
        for (const char* code : {"1", "3", "5"})
            add(person_kind::natural, natural(code, code, "ن"));
        add(person_kind::legal, legal("4", "ش"));
        person_store s(*conn_, state_, person_kind::natural);
        QCOMPARE(*s.first_code(), QStringLiteral("00001"));
        QCOMPARE(*s.last_code(), QStringLiteral("00005"));
        QCOMPARE(*s.code_after("00003"), QStringLiteral("00005"));   // the legal person is skipped
        // Past the last person nothing is returned; the walk does not wrap round to the first.
        QVERIFY(!s.code_after("00005"));
        QCOMPARE(*s.code_before("00003"), QStringLiteral("00001"));
    }

    void moving_through_a_result_list_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        QTest::newRow("next from the shown row") << 1 << "00003" << true << 2;
        QTest::newRow("next at the end stays") << 2 << "00007" << true << 2;
        QTest::newRow("previous") << 1 << "00003" << false << 0;
        QTest::newRow("previous at the start stays") << 0 << "00001" << false << 0;
        // 00004 is not in the list 00001, 00003, 00007. Going forward from row 0 lands on row 2,
        // not on row 1, so the given row alone does not decide the step.
        QTest::newRow("person not in the list") << 0 << "00004" << true << 2;
    }
    void moving_through_a_result_list()
    {
        QFETCH(int, from);
        QFETCH(QString, loaded);
        QFETCH(bool, forward);
        QFETCH(int, to);
        QCOMPARE(step_in_list({"00001", "00003", "00007"}, from, loaded, forward), to);
        // An empty list has no row to stand on, so the answer is -1 for both directions.
        QCOMPARE(step_in_list({}, 0, loaded, forward), -1);
    }

    void search_fields_data()
    {
        // field is a small notation that the test turns into a filter: "contains:" and "equal:"
        // are followed by a column, the other words select one particular condition.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty panel lists every person of the kind") << "" << "" << QStringList{"00001", "00002", "00003"};
        QTest::newRow("family contains") << "contains:family" << "حمد" << QStringList{"00001", "00002"};
        QTest::newRow("city equals") << "equal:city" << "تهران" << QStringList{"00002"};
        QTest::newRow("city part does not") << "equal:city" << "تهر" << QStringList{};
        QTest::newRow("phone line") << "tel" << "021" << QStringList{"00003"};
        QTest::newRow("goods") << "part" << "P1" << QStringList{"00001"};
        QTest::newRow("collection") << "collection" << "4" << QStringList{"00002", "00003"};
        // Person 00002 is dated exactly 1403/02/01 and is found from both sides, so both date
        // bounds are inclusive.
        QTest::newRow("date from") << "date_from" << "1403/02/01" << QStringList{"00002", "00003"};
        QTest::newRow("date to") << "date_to" << "1403/02/01" << QStringList{"00001", "00002"};
        // Person 00003 has a number in FAX1 only and is not found.
        QTest::newRow("has fax tests fax2 only") << "fax" << "present" << QStringList{"00002"};
        QTest::newRow("no mobile") << "mobile" << "absent" << QStringList{"00001", "00003"};
        QTest::newRow("inactive") << "active" << "absent" << QStringList{"00003"};
        QTest::newRow("index equal bounds") << "index" << "رتبه:5:5" << QStringList{"00002"};
        // Index values are compared as texts. Person 00001 has 10 and person 00002 has 5: as text
        // "10" comes before "3", so the lower bound 3 drops 10 and keeps 5, and the upper bound 3
        // in the next row does the reverse.
        QTest::newRow("index lower bound, as text") << "index" << "رتبه:3:" << QStringList{"00002"};
        QTest::newRow("index upper bound") << "index" << "رتبه::3" << QStringList{"00001"};
        QTest::newRow("index name without bounds") << "index" << "رتبه::" << QStringList{"00001", "00002", "00003"};
        // The underscore matches any single letter, so it fits both families that have a letter
        // before the rest of the pattern.
        QTest::newRow("wildcard stays a wildcard") << "contains:family" << "_مدي" << QStringList{"00001", "00002"};
        QTest::newRow("quote is bound") << "contains:family" << "'" << QStringList{};
    }
    void search_fields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        // The good names an item the item register holds.
        test::insert_row(*conn_, "stock_part", {{"number", "P1"}, {"name", "پيچ"}, {"company", 1}, {"active", 1}});
        declared_record a = natural("1", "علي", "احمدي");
        a.row.set("date", "1403/01/01");
        a.lines[person_lines::goods] = goods({{"P1", "", ""}});
        a.lines[person_lines::indices] = indices({{"رتبه", "10"}});
        declared_record b = natural("2", "رضا", "محمدي");
        b.row.set("city", "تهران");
        b.row.set("FAX2", "555");
        b.row.set("mobile", "0912");
        b.lines[person_lines::indices] = indices({{"رتبه", "5"}});
        declared_record c = natural("3", "مريم", "كريمي");
        c.row.set("FAX1", "021");
        c.row.set("active", "0");
        c.lines[person_lines::phones] = phones({{"021", ""}});
        for (declared_record* p : {&a, &b, &c})
            add(person_kind::natural, *p);
        // The dates are written straight into the table, because saving stamps cards with the
        // current day and the date rows need three different ones.
        conn_->exec("UPDATE file_person SET date = '1403/01/01' WHERE serial = '00001'");
        conn_->exec("UPDATE file_person SET date = '1403/02/01' WHERE serial = '00002'");
        conn_->exec("UPDATE file_person SET date = '1403/03/01' WHERE serial = '00003'");
        // Collection 4 exists in two companies. Person 00001 belongs only to the one of company 2
        // and must not show up in the search for company 1.
        conn_->exec("INSERT INTO file_collection (serial, name, person, company) VALUES (4, 'ج', '00002', 1), "
                    "(4, 'ج', '00003', 1), (4, 'ج', '00001', 2)");
        // This legal person's family contains the searched letters, so it would appear in the
        // results if the kind were not part of the search.
        add(person_kind::legal, legal("4", "احمدي و شركا"));

        person_filter f;
        if (field.startsWith("contains:"))
            f.contains = {{field.mid(9), value}};
        else if (field.startsWith("equal:"))
            f.equal = {{field.mid(6), value}};
        else if (field == "tel")
            f.more = {{kit::search_condition::kind::custom, {}, value, {}, has_phone}};
        else if (field == "part")
            f.part = value;
        else if (field == "collection")
            f.collection = value.toInt();
        else if (field == "date_from")
            f.date_from = value;
        else if (field == "date_to")
            f.date_to = value;
        else if (field == "fax")
            f.more = {{kit::search_condition::kind::custom, {}, 1, {}, filled("FAX2")}};
        else if (field == "mobile")
            f.more = {{kit::search_condition::kind::custom, {}, 0, {}, filled("mobile")}};
        else if (field == "active")
            f.more = {{kit::search_condition::kind::equal, "active", 0, {}, {}}};
        else if (field == "index") {
            // split keeps empty parts, so a value with two colons gives three pieces, name, lower
            // and upper bound, and an open bound arrives as an empty text.
            const QStringList parts = value.split(u':');
            f.index1 = {parts[0], parts[1], parts[2]};
        }
        const auto rows = search_persons(*conn_, 1, person_kind::natural, f, {"رتبه"});
        QStringList codes;
        for (const QVariantList& r : rows.rows())
            codes << r[0].toString();
        // The lists are compared element by element, so the results also have to come in ascending
        // order of code.
        QCOMPARE(codes, found);
    }

    void search_computed_columns()
    {
        declared_record a = natural("1", "علي", "احمدي");
        a.row.set("FAX1", "021");
        a.row.set("FAX2", "555");
        a.lines[person_lines::phones] = phones({{"111", "خانه"}, {}, {"333", "كار"}});
        a.lines[person_lines::indices] = indices({{"رتبه", "10"}, {"سن", "40"}});
        add(person_kind::natural, a);
        const auto rows = search_persons(*conn_, 1, person_kind::natural, {}, {"سن", "رتبه"});
        QCOMPARE(rows.size(), 1);
        // Both fax numbers are joined into one text, each followed by a dash, which leaves one at
        // the end. The phone lines are strung together in the same manner, each closed by two
        // carriage returns, and the blank middle line leaves no gap.
        QCOMPARE(rows.value(0, "fax").toString(), QStringLiteral("021-555-"));
        QCOMPARE(rows.value(0, "tel").toString(), QStringLiteral(" 111 خانه \r\r 333 كار \r\r"));
        // The shakhes columns follow the order of the names passed to the search, not that of the
        // card: the first requested index has 40 although the card lists it second. Only two names
        // were asked for, so the third column is null.
        QCOMPARE(rows.value(0, "shakhes1").toString(), QStringLiteral("40"));
        QCOMPARE(rows.value(0, "shakhes2").toString(), QStringLiteral("10"));
        QVERIFY(rows.value(0, "shakhes3").isNull());
    }

    void agent_is_written_on_every_listed_person()
    {
        add(person_kind::natural, natural("1", "علي", "احمدي"));
        add(person_kind::natural, natural("2", "رضا", "محمدي"));
        add(person_kind::legal, legal("3", "شركت"));
        person_store s(*conn_, state_, person_kind::natural);
        // The agent's code is trimmed before it is stored. Three codes are listed but two rows
        // carry the agent afterwards; 00003 is both the agent itself and a legal person, while
        // this store works for natural ones.
        s.set_sales_agent({"00001", "00002", "00003"}, " 00003 ");
        QCOMPARE(rows_of("file_person", "person_sale = '00003'", {}), 2);
        // The title of a legal person ends in two blanks, and a code nobody has gives an empty
        // text. The look-up goes by code over both kinds, as the store here was opened for natural
        // persons.
        QCOMPARE(s.person_title("00003"), QStringLiteral("شركت  "));
        QCOMPARE(s.person_title("00009"), QString());
    }

    void phone_list_file()
    {
        const QString path = QDir(test::temp_data_root()).filePath("tel.txt");
        // The file is text in code page 1256, one phone per line, with a tab before the place. The
        // second line has no tab and reads with an empty place, and the line break at the end adds
        // no third entry.
        QVERIFY(write_whole_file(path, to_cp1256(QStringLiteral("02188776655\tدفتر مركزي\r\n09121234567\r\n"))));
        const auto phones = read_phone_list(path);
        QVERIFY(phones);
        QCOMPARE(int(phones->size()), 2);
        QCOMPARE((*phones)[0].tel, QStringLiteral("02188776655"));
        QCOMPARE((*phones)[0].mahal, QStringLiteral("دفتر مركزي"));
        QCOMPARE((*phones)[1].mahal, QString());
        // A file that cannot be read gives no list at all, which a caller can tell from an empty
        // one.
        QVERIFY(!read_phone_list(path + ".missing"));
    }

    void phone_number_leaves_every_person_of_the_company()
    {
        declared_record a = natural("1", "علي", "احمدي");
        a.lines[person_lines::phones] = phones({{"021", ""}, {"022", ""}});
        add(person_kind::natural, a);
        declared_record b = legal("2", "شركت");
        b.lines[person_lines::phones] = phones({{"021", "دفتر"}});
        add(person_kind::legal, b);
        conn_->exec("INSERT INTO file_person_tel (serial, tel, mahal, company, radif) VALUES ('00001', '021', '', 2, 0)");
        QVERIFY(!delete_phone_everywhere(*conn_, state_, "021"));   // not an administrator
        // With this key the same call is allowed. A blank number is still refused, and all four
        // lines are still there after both refusals: two of the first person, one of the second
        // and one of company 2.
        state_.right_keys = {"MENU_AMKAN_CARBAR"};
        QVERIFY(!delete_phone_everywhere(*conn_, state_, "  "));
        QCOMPARE(rows_of("file_person_tel", "1 = 1", {}), 4);
        QCOMPARE(*delete_phone_everywhere(*conn_, state_, " 021 "), 2);
        QCOMPARE(rows_of("file_person_tel", "tel = '021'", {}), 1);   // the other company keeps its line
        QCOMPARE(rows_of("carbar_control", "amal = ? AND attach LIKE ?", {"حذف", "%021"}), 1);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("separators") << "1,250,000" << qint64(1250000);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("persian digits") << "۱۲۳" << qint64(123);
        // A tie goes to the even neighbour, so 2.5 becomes 2 and not 3.
        QTest::newRow("half to even") << "2.5" << qint64(2);
        QTest::newRow("fraction up") << "1500.6" << qint64(1501);
        // The two ends of the 64-bit range must come through exactly. A conversion by way of
        // double would fail here, since it cannot hold the largest value and would round it up out
        // of the range.
        QTest::newRow("smallest") << "-9,223,372,036,854,775,808" << std::numeric_limits<qint64>::min();
        QTest::newRow("largest") << "9,223,372,036,854,775,807" << std::numeric_limits<qint64>::max();
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QCOMPARE(whole_amount(typed), stored);
    }
};

KAVON_DB_TEST_MAIN(tst_person_store)
#include "tst_person_store.moc"
