// Every register that writes through the register store, under the same
// cases: a record another station (its own connection) deleted, changed or
// put to use meanwhile (delete refused, identity kept after the question),
// a repeated name refused with its message and box, and a failure midway
// that leaves nothing behind. The letters and the users, which write
// through their own rules over the store, meet the other station's cases
// as well. Every registration-date list screen is a declaration over the
// one range list: each opens by its name with its declared boxes, pairs and
// columns, and lists over empty registers without a word.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <functional>
#include <memory>

#include "access/user_repository.h"
#include "admin/company_register.h"
#include "admin/rights_ticks.h"
#include "admin/user_rules.h"
#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "items/item_store.h"
#include "items/warehouse_store.h"
#include "kit/grid/data_grid.h"
#include "kit/list/range_list_screen.h"
#include "kit/opener.h"
#include "parties/person_register.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/exceptions/exception_lists.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/reports/letter_statistics.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using store::declared_record;
using store::register_decl;
using store::save_outcome;

namespace {

// Decodes a UTF-8 literal. QLatin1String, which serves the ASCII names in this class, would turn
// each byte of a Persian letter into a character of its own.
QString u(const char* s) { return QString::fromUtf8(s); }

// One register as the cases see it.
struct register_case {
    // A function, so the declaration is asked for when a case runs and not while the table of
    // registers is being filled.
    std::function<std::shared_ptr<const register_decl>()> decl;
    // The company of the login the store works under. The `use` statements of the other registers
    // write their rows with this same 1; the company register sets it to 0 and binds the code
    // instead.
    short company = 1;
    QString code_column;   // empty: the store numbers new records
    QString name_column;
    // record() stores it empty, a case's own edit puts 'x' in it and the other station puts 'y',
    // so its value tells whose write reached the table.
    QString other_column;  // a column the record owns that names nothing
    // The first record takes code_a and a second attempt takes code_b, so a refusal of the second
    // cannot come from a repeated code. Both stay empty where the store does the numbering.
    QString code_a, code_b;
    // Makes the record of `code` used elsewhere.
    std::function<void(connection&, const QVariant& code)> use;
    // The columns a new record needs besides code and name.
    std::vector<std::pair<QString, QVariant>> more;
};

// The table is filled on the first call and kept for the process, so the data functions and the
// cases look up the same entries, and a reference from at() stays good. The map keys are also the
// first half of the test row names.
std::map<QString, register_case>& registers()
{
    static std::map<QString, register_case> all;
    if (!all.empty())
        return all;
    // The kind is captured by reference and read again each time `decl` is called, so what
    // centre() and project() return has to outlive this table.
    const auto centre_case = [](const centres::centre_kind& k, const char* use_column) {
        register_case c;
        c.decl = [&k] { return centres::centre_register(k); };
        c.code_column = k.code_column;
        c.name_column = k.name_column;
        c.other_column = k.attach_column;
        c.code_a = QStringLiteral("011");
        c.code_b = QStringLiteral("012");
        const QString column = QLatin1String(use_column);
        c.use = [column](connection& conn, const QVariant& code) {
            // A placeholder can stand only for a value, so the column name is put into the text
            // and the code is bound. For "center" the statement reads INSERT INTO
            // hasab_sanad_radif (center, serial, company) VALUES (?, 42, 1).
            conn.exec(QStringLiteral("INSERT INTO hasab_sanad_radif (%1, serial, company) VALUES (?, 42, 1)").arg(column),
                      {code});
        };
        return c;
    };
    all[QStringLiteral("centre")] = centre_case(centres::centre(), "center");
    all[QStringLiteral("project")] = centre_case(centres::project(), "projeh");

    register_case w;
    w.decl = [] { return items::warehouse_register(); };
    w.code_column = QStringLiteral("serial");
    w.name_column = QStringLiteral("name");
    w.other_column = QStringLiteral("attach");
    w.code_a = QStringLiteral("00007");
    w.code_b = QStringLiteral("00008");
    w.more = {{QStringLiteral("calculate"), QStringLiteral("FIFO")}, {QStringLiteral("calculate_sec"), QString()},
              {QStringLiteral("moein"), QString()}, {QStringLiteral("taf"), QString()}};
    w.use = [](connection& conn, const QVariant& code) {
        conn.exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', ?, 1)"), {code});
    };
    all[QStringLiteral("warehouse")] = w;

    register_case it;
    it.decl = [] { return items::item_register(); };
    it.code_column = QStringLiteral("number");
    it.name_column = QStringLiteral("name");
    it.other_column = QStringLiteral("attach");
    it.code_a = QStringLiteral("U1");
    it.code_b = QStringLiteral("U2");
    it.more = {{QStringLiteral("unit"), u("عدد")}};
    // The code goes into part_similar and not into part: the item is in use because another item,
    // P9, names it as similar.
    it.use = [](connection& conn, const QVariant& code) {
        conn.exec(QStringLiteral("INSERT INTO stock_part_similar (part, part_similar, company) VALUES ('P9', ?, 1)"),
                  {code});
    };
    all[QStringLiteral("item")] = it;

    // Both kinds run on the same columns, codes and use; only the declaration and the map key
    // differ. The kind is captured by value because the loop variable is gone when `decl` is
    // called.
    for (const parties::person_kind kind : {parties::person_kind::natural, parties::person_kind::legal}) {
        register_case p;
        p.decl = [kind] { return parties::person_register(kind); };
        p.code_column = QStringLiteral("serial");
        p.name_column = QStringLiteral("family");
        p.other_column = QStringLiteral("address");
        p.code_a = QStringLiteral("1");
        p.code_b = QStringLiteral("2");
        p.more = {{QStringLiteral("active"), QStringLiteral("1")}};
        p.use = [](connection& conn, const QVariant& code) {
            conn.exec(QStringLiteral("INSERT INTO sale_visitor (person, company) VALUES (?, 1)"), {code});
        };
        all[kind == parties::person_kind::natural ? QStringLiteral("natural person") : QStringLiteral("legal person")] = p;
    }

    // No code_column and no codes are set: the store gives a company its number, and the cases
    // learn it from the key that save() returns.
    register_case co;
    co.decl = [] { return companies::company_register_decl(); };
    co.company = 0;
    co.name_column = QStringLiteral("name");
    co.other_column = QStringLiteral("attach");
    // A company is used by rows that carry its number in `company`, so the code is bound there and
    // the serial is the fixed 1. With 1 fixed for the company too, the row would name whichever
    // company happened to have that number.
    co.use = [](connection& conn, const QVariant& code) {
        conn.exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, name, company, attach, amal, serial) "
                                 "VALUES ('', '', ?, '', '', 1)"),
                  {code});
    };
    all[QStringLiteral("company")] = co;
    return all;
}

// The login a case's store works under. It holds a bare pointer to the connection, so the
// connection has to outlive the store. `today` is a constant, so the cases do not depend on the
// day they run.
store::login who(connection& conn, const register_case& c)
{
    store::login l;
    l.conn = &conn;
    l.company = c.company;
    l.actor = {7, QStringLiteral("tester"), 1};
    l.today = QStringLiteral("1405/01/01");
    return l;
}

// A record as a user would enter it, before any save. `code` is ignored where the register has no
// code_column, so the company cases can pass anything. The other column is set empty on purpose:
// later checks compare it with an empty string to show that an edit was not written.
declared_record record(const register_case& c, const QString& code, const QString& name)
{
    declared_record r;
    if (!c.code_column.isEmpty())
        r.row.set(c.code_column, code);
    r.row.set(c.name_column, name);
    r.row.set(c.other_column, QString());
    for (const auto& [column, value] : c.more)
        r.row.set(column, value);
    return r;
}

} // namespace

// Each case saves or inserts a record at this station and keeps it as loaded. It then lets a
// second connection alter the tables and tries to save or delete from the now stale copy. The
// outcome is checked, and in most cases the row and log counts too, so a refusal that still wrote
// something is caught.
class tst_registers_one_door : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Taken from conn_, so the second station connects to the same fresh database and its writes
    // meet this station's records.
    connection_params params_;

    // Runs `work` at another station, on a connection of its own.
    bool at_other_station(const std::function<void(connection&)>& work)
    {
        // The other thread fills `failure`, so it is read only after wait(). The result is true
        // only if the thread ended within 60 seconds and reported nothing. A case wraps the call
        // in QVERIFY, because its later checks mean nothing unless the other station's write is
        // there.
        QString failure;
        QThread* other = test::start_second_station(params_, failure, work);
        const bool ended = other->wait(60000);
        delete other;
        if (!failure.isEmpty())
            qWarning() << failure;
        return ended && failure.isEmpty();
    }

    int rows_of(const register_decl& d)
    {
        // Counts the whole table, whatever the company. That is enough because init() empties it
        // before each row.
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.table)).toInt();
    }
    int log_rows()
    {
        // The registers do not all log to the same table, so the three logs are added up and one
        // number serves every case. sale_carbar_control is left out: the company's `use` writes a
        // row there, which would otherwise look like a log line of the refused delete.
        int n = 0;
        for (const char* t : {"carbar_control", "stock_carbar_control", "person_carbar_control"})
            n += conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt();
        return n;
    }
    // A first record saved; its stored form.
    declared_record first(store::register_store& s, const register_case& c)
    {
        // The name is typed with the Arabic kaf and yeh (U+0643, U+064A). The repeated-name case
        // depends on that spelling, and the identity check compares with it letter for letter.
        const save_outcome out = s.save(record(c, c.code_a, u("واحد مركزي")), nullptr);
        if (!out.ok())
            qWarning() << out.message;
        // The record is read back, not returned as entered, because the store compares the loaded
        // copy with the table on the next save or delete. For a company the key is also the only
        // place its new number is found.
        return *s.load(out.key);
    }

private slots:
    void initTestCase()
    {
        // Every table of the year schema is created once for the whole run. init() only empties a
        // list of them, so a case that starts writing to another table must add that table to the
        // list.
        conn_ = test::fresh_database();
        params_ = conn_->params();
        QStringList tables;
        for (const table_def& t : schema::year().tables())
            tables << t.name;
        test::create_tables(*conn_, tables);
    }

    void init()
    {
        // Runs before every data row. Without it the second case of a register would meet the
        // record the first one left: the item cases, for example, all begin by saving U1 under the
        // same name.
        for (const char* t : {"center", "projeh", "stock_stock", "company", "hasab_sanad_radif", "stock_part_place",
                              "sale_carbar_control", "carbar_control", "stock_carbar_control", "tables_status",
                              "stock_part", "stock_part_similar", "file_person", "sale_visitor",
                              "person_carbar_control", "kavon_sanad", "kavon_arja", "kavon_carbar_control",
                              "Kavon_setup", "carbar", "carbar_report"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // These names come from the company register's own list, so a settings table added there
        // is emptied here without a change to this test.
        for (const QString& t : companies::company_register::settings_tables())
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    void cases_data()
    {
        QTest::addColumn<QString>("reg");
        QTest::addColumn<QString>("what");
        // Seven registers with six cases each give 42 rows, named like "item: vanished". cases()
        // compares `what` with the first five texts and sends anything else to its last branch, so
        // a new text here needs a branch there.
        for (const auto& [name, c] : registers())
            for (const char* what : {"vanished", "changed", "in use refused", "in use kept", "unique refused",
                                     "failure leaves nothing"})
                QTest::newRow(qPrintable(name + QStringLiteral(": ") + QLatin1String(what))) << name << QString::fromLatin1(what);
    }

    void cases()
    {
        QFETCH(QString, reg);
        QFETCH(QString, what);
        const register_case& c = registers().at(reg);
        std::shared_ptr<const register_decl> decl = c.decl();
        store::register_store s(*decl, who(*conn_, c));
        // Every case starts from this one stored record. `loaded` stays as it was read and is
        // handed to save() and remove() as the state this station believes in; only the copy
        // `edited` is altered.
        const declared_record loaded = first(s, c);
        const QVariant key = s.key_of(loaded.row);
        // Counted after the first save, which may have logged a line itself. Equality with this
        // number later means that the refused or failed attempt added nothing to the logs.
        const int logged = log_rows();
        declared_record edited = loaded;
        edited.row.set(c.other_column, QStringLiteral("x"));

        if (what == QLatin1String("vanished") || what == QLatin1String("changed")) {
            const bool gone = what == QLatin1String("vanished");
            // A key may have several columns. Matching the last one against the store's key is
            // enough here, since the table holds a single record.
            const QString key_column = decl->key_columns.last();
            QVERIFY(at_other_station([&](connection& other) {
                // Both statements take exactly one bound value, the key, so one argument list
                // serves the delete and the update. The update writes to the column this station
                // has edited too, and its 'y' differs from the loaded empty text.
                other.exec(gone ? QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(decl->table, key_column)
                                : QStringLiteral("UPDATE %1 SET %2 = 'y' WHERE %3 = ?").arg(decl->table, c.other_column,
                                                                                            key_column),
                           {key});
            }));
            const save_outcome::kind expected = gone ? save_outcome::kind::vanished : save_outcome::kind::changed;
            // Neither call may write, so the order does not matter: the failed save leaves the
            // table as the other station made it, and the delete then gets the same answer.
            QCOMPARE(s.save(edited, &loaded).what, expected);
            QCOMPARE(s.remove(loaded).what, expected);
            QCOMPARE(log_rows(), logged);
        } else if (what == QLatin1String("in use refused")) {
            // The record itself is untouched and `loaded` still matches it, so the refusal can
            // only come from the row that now names its code.
            QVERIFY(at_other_station([&](connection& other) { c.use(other, key); }));
            const save_outcome out = s.remove(loaded);
            QCOMPARE(out.what, save_outcome::kind::refused);
            QVERIFY(s.load(key));
            QCOMPARE(log_rows(), logged);
        } else if (what == QLatin1String("in use kept")) {
            QVERIFY(at_other_station([&](connection& other) { c.use(other, key); }));
            // The edit touches two columns: the name, which identifies the record, and the other
            // column, which does not. Only the first needs a question once the record is in use.
            edited.row.set(c.name_column, u("نام تازه"));
            save_outcome out = s.save(edited, &loaded);
            // The first save only asks. The other column still reads empty afterwards, which shows
            // that nothing is written, not even the harmless half of the edit, before the answer
            // comes back.
            QCOMPARE(out.what, save_outcome::kind::confirm);
            QCOMPARE(s.load(key)->row.text(c.other_column), QString());
            // The answer the store offered is passed back with the same edit. The save then goes
            // through in part: the new name is dropped and the old one stays, while the other
            // column goes from empty to 'x'.
            out = s.save(edited, &loaded, {out.answer});
            QVERIFY2(out.ok(), qPrintable(out.message));
            const declared_record now = *s.load(key);
            QCOMPARE(now.row.text(c.name_column), u("واحد مركزي"));
            QCOMPARE(now.row.text(c.other_column), QStringLiteral("x"));
        } else if (what == QLatin1String("unique refused")) {
            const int before = rows_of(*decl);
            // The first record's name again, but with the Persian kaf and yeh (U+06A9, U+06CC) in
            // place of the Arabic ones. The refusal therefore shows that names are compared with
            // these letters taken as equal; a plain comparison of the characters would let the
            // second record in.
            const save_outcome out = s.save(record(c, c.code_b, u("واحد مرکزی")), nullptr);
            QCOMPARE(out.what, save_outcome::kind::refused);
            QVERIFY(!out.message.trimmed().isEmpty());
            QVERIFY(!out.focus.isEmpty());
            QCOMPARE(rows_of(*decl), before);
            QCOMPARE(log_rows(), logged);
        } else {
            // A copy, so the register's own declaration keeps its hooks. The hook throws on every
            // call, and whatever the store wrote before reaching it has to be rolled back for the
            // checks below to hold.
            register_decl failing = *decl;
            failing.hooks.after = [](store::register_store&, const store::declared_row&, bool) {
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
            };
            store::register_store f(failing, who(*conn_, c));
            const int before = rows_of(*decl);
            // The name and code are both new, so no rule refuses the record before the hook is
            // reached.
            QVERIFY_THROWS_EXCEPTION(db_error, f.save(record(c, c.code_b, u("انبار فرعي")), nullptr));
            QVERIFY_THROWS_EXCEPTION(db_error, f.save(edited, &loaded));
            // This also relies on the failed edit just before it. Had the edit stayed in the
            // table, `loaded` would be stale and remove() would answer `changed` instead of
            // reaching the hook and throwing.
            QVERIFY_THROWS_EXCEPTION(db_error, f.remove(loaded));
            QCOMPARE(rows_of(*decl), before);
            // The count alone could miss a leak: an insert and a delete both left behind cancel
            // out (+1 and -1). Loading the record shows that it is still there, and its empty
            // column shows that the edit's 'x' was undone.
            QCOMPARE(s.load(key)->row.text(c.other_column), QString());
            QCOMPARE(log_rows(), logged);
        }
    }

    // A letter and a user another station deleted, changed or put to use
    // while they were shown.
    void letters_and_users_data()
    {
        QTest::addColumn<QString>("reg");
        QTest::addColumn<QString>("what");
        // Two by three gives six rows, such as "letter: in use". Both case functions treat any
        // text other than "vanished" and "changed" as the in-use case.
        for (const char* reg : {"letter", "user"})
            for (const char* what : {"vanished", "changed", "in use"})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(reg), QLatin1String(what))))
                    << QString::fromLatin1(reg) << QString::fromLatin1(what);
    }

    void letters_and_users()
    {
        QFETCH(QString, reg);
        QFETCH(QString, what);
        if (reg == QLatin1String("letter"))
            letter_case(what);
        else
            user_case(what);
    }

    // The company code runs to 255: the store numbers new companies and
    // refuses the one past the last.
    // Every list screen declared over the range list, by the name it opens
    // under.
    void list_screens_data()
    {
        QTest::addColumn<QString>("form");
        QStringList forms;
        for (const secretariat::receipt_list_decl* d : secretariat::receipt_lists())
            forms << d->form_name;
        for (const secretariat::receipt_list_decl* d :
             {&secretariat::secretariat_incoming_receipts(), &secretariat::secretariat_outgoing_receipts()})
            forms << d->form_name;
        for (const secretariat::exception_list_decl* d : secretariat::exception_lists())
            forms << d->form_name;
        for (const secretariat::reports::statistic_decl& d : secretariat::reports::letter_statistics())
            forms << d.form_name;
        // The forms are opened by name, so two declarations sharing one could not both be reached.
        // removeDuplicates() returns how many it dropped; if that is not 0, QCOMPARE leaves the
        // function before any row is added.
        QCOMPARE(forms.removeDuplicates(), 0);
        for (const QString& f : forms)
            QTest::newRow(qPrintable(f)) << f;
    }

    void list_screens()
    {
        QFETCH(QString, form);
        register_secretariat_forms();
        current_login() = test::admin_session(conn_, 7, 1);
        // Started before the screen is made, so a message shown while it opens also counts in the
        // last check.
        test::dialogue_recorder dialogues;
        dialogues.start();
        // Nothing else owns the screen, so the pointer deletes it when the row ends, even if a
        // check fails on the way. The cast gives null both for a name that yields no screen and
        // for a screen of another type.
        std::unique_ptr<QWidget> opened(form_registry::instance().create(form, {}));
        auto* screen = qobject_cast<kit::range_list_screen*>(opened.get());
        QVERIFY2(screen, "not a range list screen");
        const kit::range_list_decl& d = screen->list_declaration();
        QCOMPARE(screen->objectName(), form);
        QCOMPARE(d.form_name, form);
        QVERIFY(!d.caption.isEmpty());
        QCOMPARE(screen->windowTitle(), d.caption);

        // The declared boxes, and only those.
        QVERIFY(screen->from_date() && screen->to_date());
        QCOMPARE(screen->from_date()->objectName(), QStringLiteral("mdate1"));
        // A row_length of 0 means no row boxes at all. The accessor and a search by object name
        // must agree on that, so a box that is built but not handed out is caught as well. With a
        // length of 6 the box must exist and take at most 6 characters.
        QCOMPARE(bool(screen->from_row()), d.row_length > 0);
        QCOMPARE(bool(screen->findChild<QLineEdit*>(QStringLiteral("mdaftar_num1"))), d.row_length > 0);
        if (screen->from_row())
            QCOMPARE(screen->from_row()->maxLength(), d.row_length);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("m_calc")));
        QCOMPARE(bool(screen->findChild<QPushButton*>(QStringLiteral("sanad"))), d.open_button);
        // Two ticks for each pair, so 2 pairs need exactly 4. The search covers the whole screen,
        // so a tick box that belongs to no declared pair fails here too.
        QCOMPARE(int(screen->findChildren<QCheckBox*>().size()), int(d.pairs.size()) * 2);
        for (const kit::filter_decl& pair : d.pairs) {
            QCOMPARE(pair.what, kit::filter_decl::kind::check_pair);
            QCheckBox* first = screen->tick(pair.box);
            QCheckBox* second = screen->tick(pair.second_box);
            QVERIFY(first && second);
            QCOMPARE(first->text(), pair.caption);
            QCOMPARE(second->text(), pair.second_caption);
            if (pair.pairing == kit::filter_decl::pair_kind::opposite) {
                QVERIFY(first->isChecked() && !second->isChecked());
                // click() goes the way of a user's click. The pair starts with the first tick on,
                // moves to the second and comes back, so the listing further down runs with the
                // ticks the screen opened with.
                second->click();
                QVERIFY(!first->isChecked() && second->isChecked());
                first->click();
                QVERIFY(first->isChecked() && !second->isChecked());
            }
        }

        // The grid's columns are declared, each with its caption.
        QAbstractItemModel* rows = screen->grid()->model();
        QVERIFY(rows);
        QVERIFY(rows->columnCount() > 0);
        for (int c = 0; c < rows->columnCount(); ++c)
            QVERIFY2(!rows->headerData(c, Qt::Horizontal).toString().isEmpty(), qPrintable(QString::number(c)));

        // Listing over empty registers lists nothing and says nothing.
        QVERIFY(screen->calculate());
        QCOMPARE(rows->rowCount(), 0);
        if (d.open_button)
            QVERIFY(!screen->open_row());
        QCOMPARE(dialogues.shown, QStringList());
    }

    void company_numbering_stops_at_its_limit()
    {
        const register_case& c = registers().at(QStringLiteral("company"));
        store::register_store s(*c.decl(), who(*conn_, c));
        // The store numbers companies itself, so this one is put in by SQL. Codes 1 to 254 are
        // free, yet the next company is refused: numbering does not go back to fill gaps.
        conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (255, 'last')"));
        const int logged = log_rows();
        const save_outcome out = s.save(record(c, {}, QStringLiteral("one more")), nullptr);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, companies::company_texts::codes_used_up);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM company")).toInt(), 1);
        QCOMPARE(log_rows(), logged);
    }

private:
    // Letters log to a table of their own, which log_rows() does not count.
    int letter_log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }

    void letter_case(const QString& what)
    {
        using namespace secretariat::letters;
        // Inserted by SQL and not through the letter store, so the case needs none of the store's
        // rules for a new letter.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num, daftar_date, "
                                   "nameh_date, mozoh, final, faras, gir) VALUES (1, 1, 1, 'N-1', '1405/01/01', "
                                   "'1405/01/01', ?, 0, '0', '0')"),
                    {u("خريد")});
        store::login who;
        who.conn = conn_.get();
        who.company = 1;
        who.actor = {7, QStringLiteral("tester"), 1};
        letter_store letters(who, letter_kind::incoming);
        letter shown = *letters.find(1);
        save_request request;
        request.kind = letter_kind::incoming;
        // Taken before `attach` is edited below. This is the state compared with the table, so it
        // has to hold the letter as it was found, without this station's own 'x'.
        request.loaded = letters.loaded(shown);
        const int logged = letter_log_rows();
        shown.set(QStringLiteral("attach"), QStringLiteral("x"));

        if (what == QLatin1String("vanished") || what == QLatin1String("changed")) {
            const bool gone = what == QLatin1String("vanished");
            QVERIFY(at_other_station([&](connection& other) {
                // The other station changes mozoh while this one has edited attach. The save is
                // still turned away, so edits to different columns are not merged.
                other.exec(gone ? QStringLiteral("DELETE FROM kavon_sanad WHERE daftar_num = 1")
                                : QStringLiteral("UPDATE kavon_sanad SET mozoh = 'y' WHERE daftar_num = 1"));
            }));
            const save_outcome::kind expected = gone ? save_outcome::kind::vanished : save_outcome::kind::changed;
            QCOMPARE(letters.save(shown, request).what, expected);
            QCOMPARE(letters.remove(request.loaded).what, expected);
            // Counted after the refused delete: 1 shows that the changed letter is still there,
            // and 0 that the failed save did not bring the vanished one back.
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(), gone ? 0 : 1);
        } else {
            // Referred at the other station: the letter stays.
            QVERIFY(at_other_station([](connection& other) {
                other.exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, company) VALUES (1, 0, 'x', 1)"));
            }));
            const save_outcome out = letters.remove(request.loaded);
            QCOMPARE(out.what, save_outcome::kind::refused);
            QCOMPARE(out.message, letter_texts::referred_no_delete);
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(), 1);
        }
        QCOMPARE(letter_log_rows(), logged);
    }

    void user_case(const QString& what)
    {
        conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'one')"));
        admin::rights_ticks ticks;
        ticks.set_menu_tick(16, 0, true);
        admin::user_form form;
        form.name = u("كاربر اول");
        form.password = QStringLiteral("55555");
        form.company = 1;
        admin::user_rules rules(*conn_, {99, QStringLiteral("tester"), 1});
        // An empty optional in the last place makes this a new user; later saves pass the loaded
        // record there to be compared with the table.
        const save_outcome added = rules.save(form, ticks, std::nullopt);
        QVERIFY2(added.ok(), qPrintable(added.message));
        const int serial = added.key.toInt();
        const user_record loaded = *user_repository(*conn_).load(serial);
        const int logged = log_rows();
        admin::user_form edited = form;
        // The edit carries no password, and the in-use case below shows that it is saved all the
        // same.
        edited.password.clear();
        edited.attach = QStringLiteral("x");

        if (what == QLatin1String("vanished") || what == QLatin1String("changed")) {
            const bool gone = what == QLatin1String("vanished");
            QVERIFY(at_other_station([&](connection& other) {
                other.exec(gone ? QStringLiteral("DELETE FROM carbar WHERE serial = ?")
                                : QStringLiteral("UPDATE carbar SET attach = 'y' WHERE serial = ?"),
                           {serial});
            }));
            QCOMPARE(rules.save(edited, ticks, loaded).what, gone ? save_outcome::kind::vanished : save_outcome::kind::changed);
            // A delete reads either as changed meanwhile.
            QCOMPARE(rules.remove(loaded).what, save_outcome::kind::changed);
            QCOMPARE(log_rows(), logged);
            return;
        }
        // The user's history written at the other station: the name is
        // kept after the question, and the user is not deleted.
        QVERIFY(at_other_station([&](connection& other) {
            // The history row points at the user through `serial`, where the company's `use` binds
            // `company` in the same table.
            other.exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, name, company, attach, amal, serial) "
                                      "VALUES ('', '', 1, '', '', ?)"),
                       {serial});
        }));
        edited.name = u("نام تازه");
        save_outcome out = rules.save(edited, ticks, loaded);
        QCOMPARE(out.what, save_outcome::kind::confirm);
        out = rules.save(edited, ticks, loaded, {out.answer});
        QVERIFY2(out.ok(), qPrintable(out.message));
        const user_record now = *user_repository(*conn_).load(serial);
        QCOMPARE(now.name.trimmed(), u("كاربر اول"));
        QCOMPARE(now.settings.attach.trimmed(), QStringLiteral("x"));
        // `now` is the record read after the save. With the older `loaded` the delete would be
        // answered as changed, and the refusal for a user with history would go untested.
        QCOMPARE(rules.remove(now).what, save_outcome::kind::refused);
        QVERIFY(user_repository(*conn_).load(serial));
    }
};

// The class with Q_OBJECT stands in a .cpp, so its moc output has to be included after it; without
// that the class's meta-object code would be missing when the test is linked.
KAVON_DB_TEST_MAIN(tst_registers_one_door)
#include "tst_registers_one_door.moc"
