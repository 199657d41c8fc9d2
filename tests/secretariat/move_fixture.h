#pragma once
// Letters of every kind in two companies with a row in every table their
// register number reaches, and what those rows must show after a move:
// the fixture of the letter move tests of both editions.
#include <QStringList>
#include <functional>
#include <vector>

#include "database/connection.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/documents/renumbered_rows.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

namespace kavon::test::move {

// A table a letter's number reaches: the number column, the kind column and
// the kind's value there per letter kind 1..3 ("" where the kind has no
// rows; a table without a kind column holds the one kind marked "x"), and a
// text column marking the letter a row was made for.
struct place {
    QString table;
    QString number;
    QString kind_column;
    QStringList codes;
    QString mark;
};

inline const std::vector<place> places = {
    {QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), QStringLiteral("no_sanad"), {"1", "2", "3"}, QStringLiteral("nameh_num")},
    {QStringLiteral("kavon_arja"), QStringLiteral("daftar_num"), {}, {"x", "", ""}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_copy"), QStringLiteral("daftar_num"), {}, {"", "x", ""}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_copy_int"), QStringLiteral("daftar_num"), {}, {"", "", "x"}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_arja_int"), QStringLiteral("daftar_num"), {}, {"", "", "x"}, QStringLiteral("mahal")},
    {QStringLiteral("pictures"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {"21", "22", "24"}, QStringLiteral("number")},
    {QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {"1", "2", "3"}, QStringLiteral("attach")},
    {QStringLiteral("Kavon_inbox"), QStringLiteral("sanad"), QStringLiteral("no"), {"1", "2", "3"}, QStringLiteral("mozoh")},
    {QStringLiteral("Data_wav"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {"1", "2", "3"}, QStringLiteral("attach")},
    {QStringLiteral("Data_sign"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {"1", "2", "3"}, QStringLiteral("attach")},
};

// "<company>/<kind>/<number>" and what tells two rows of one letter apart.
inline QString mark_of(int company, int kind, qint64 number, const QString& tail = {})
{
    return QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(number) + tail;
}

inline qint64 inbox_serial = 0;

inline void insert(connection& conn, const place& p, int company, const QString& code, qint64 number, const QString& mark,
            int no = 2, int radif = 0)
{
    const QString t = p.table;
    if (t == QLatin1String("kavon_sanad"))
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num) VALUES (?, ?, ?, ?)"),
                  {number, code.toInt(), company, mark});
    else if (p.kind_column.isEmpty())
        conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, company) VALUES (?, 0, ?, ?)").arg(t),
                  {number, mark, company});
    else if (t == QLatin1String("Kavon_inbox"))
        conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) VALUES (?, ?, 0, ?, ?, ?)"),
                  {++inbox_serial, number, company, code, mark});
    else if (t == QLatin1String("pictures"))
        conn.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, number) VALUES (?, ?, ?, 1, ?)"),
                  {company, number, code.toInt(), mark});
    else if (t == QLatin1String("data_public"))
        conn.exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, 0, ?)"),
                  {company, number, code.toInt(), mark});
    else
        conn.exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, no, radif, attach) VALUES (?, ?, ?, ?, ?, ?)").arg(t),
                  {company, number, code.toInt(), no, radif, mark});
}

// Letters 0..10 of every kind in companies 1 and 2, each with its rows in
// every table of its kind (a recording and a note both for the letter and
// for a referral line); reply messages (cartable kind '0') and archive
// pages (55) under the same numbers. Rows numbered 0 stand for whatever
// sits there: they must stay.
inline void fill(connection& conn)
{
    for (const QString& t : test::letter_tables)
        conn.exec(QStringLiteral("DELETE FROM %1").arg(t));
    transaction tx(conn);
    for (int company : {1, 2})
        for (qint64 n = 0; n <= 10; ++n) {
            for (int kind = 1; kind <= 3; ++kind)
                for (const place& p : places) {
                    const QString code = p.codes[kind - 1];
                    if (code.isEmpty())
                        continue;
                    if (p.table.startsWith(QLatin1String("Data_"))) {
                        insert(conn, p, company, code, n, mark_of(company, kind, n, QStringLiteral("/own")), 1, 0);
                        insert(conn, p, company, code, n, mark_of(company, kind, n, QStringLiteral("/line")), 2, 3);
                    } else {
                        insert(conn, p, company, code, n, mark_of(company, kind, n));
                    }
                }
            insert(conn, places[7], company, QStringLiteral("0"), n, mark_of(company, 0, n));
            insert(conn, places[5], company, QStringLiteral("55"), n, mark_of(company, 4, n));
        }
    tx.commit();
}

inline std::vector<test::marked_rows> marked()
{
    std::vector<test::marked_rows> out;
    for (const place& p : places)
        out.push_back({p.table, p.number, p.mark});
    return out;
}

// Every row as "<table>: <mark> -> <number>", sorted.
inline QStringList numbers(connection& conn)
{
    return test::marked_numbers(conn, marked());
}

// What numbers() shows once the letters of `kind` in company 1 were
// renumbered by `map` and every other row kept its number.
inline QStringList expected(connection& conn, int kind, const std::function<qint64(qint64)>& map)
{
    return test::marked_numbers(conn, marked(), QStringLiteral("1/%1/").arg(kind), map);
}

// Where a move from `from` to `to` puts each number.
inline std::function<qint64(qint64)> moving(qint64 from, qint64 to)
{
    return test::moved_number(from, to);
}

// The action log as "<amal>|<attach>|<serial>|<name>|<company>" lines.
inline QStringList log_lines(connection& conn)
{
    QStringList out;
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control")))
        out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}.join(u'|');
    return out;
}

// The log line of a move of the letter kind `kind_text` by user 7
// "مهدي" of company 1, with both numbers as typed.
inline QString move_log_line(const QString& kind_text, qint64 from, qint64 to)
{
    return QStringLiteral("جابجايي| جابجايي ") + kind_text
        + QStringLiteral(" از شماره %1 به شماره %2|7|مهدي|1").arg(from).arg(to);
}

// The database, the session of user 7 of company 1 and the recorded
// dialogues a move test runs with: open() once, start() before each case.
struct move_session {
    std::shared_ptr<connection> conn;
    login_state state;
    test::dialogue_recorder dialogues;

    void open()
    {
        conn = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn, test::letter_tables);
    }
    void start()
    {
        fill(*conn);
        state = test::admin_session(conn, 7, 1);
        state.current_user_name = QStringLiteral("مهدي");
        dialogues.start();
    }
    void stop() { dialogues.stop(); }
};

} // namespace kavon::test::move
