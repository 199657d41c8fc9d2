#pragma once
// The screen the parts of a sender screen stand on, as a small stand-in
// over a real document store: the number shown, whether a new one is
// typed, and the tables a sender document reaches.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "database/connection.h"
#include "services/login_state.h"
#include "secretariat/workflow/sender_host.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/support/desktop_opens.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/store_login.h"

namespace kavon::test {

inline const QStringList sender_part_tables = {
    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_payam"), QStringLiteral("kavon_sanad"),
    QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"), QStringLiteral("data_public"),
    QStringLiteral("pictures"), QStringLiteral("Data_wav"), QStringLiteral("Data_sign"),
    QStringLiteral("list_desc"), QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control"),
    QStringLiteral("tables_status"), QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_email")};

class sender_stand_in : public secretariat::sender_host {
public:
    sender_stand_in(connection& conn, secretariat::sender_kind kind, short company = 1,
                    std::function<bool(const QString&)> may = {})
        : store_(login_of(conn, company, std::move(may)), kind)
    {
        session_.current_company = company;
        session_.current_user_name = QStringLiteral("tester");
    }

    login_state& session() const override { return session_; }
    secretariat::sender_store& documents() override { return store_; }
    secretariat::sender_kind kind() const override { return store_.kind(); }
    qint64 shown_number() const override { return number; }
    bool adding() const override { return new_one; }
    bool shown_final() const override { return false; }
    QString subject() const override { return {}; }
    QWidget* host_widget() override { return &widget_; }
    void reload_shown() override { ++reloads; }
    // The document at `number` as it stood when first asked for it (as a
    // screen keeps the document it loaded).
    store::loaded_document loaded_document() override
    {
        if (loaded_number_ != number) {
            loaded_number_ = number;
            const std::optional<secretariat::sender_document> shown = store_.find(number);
            loaded_ = shown ? store_.loaded_document(*shown) : store::loaded_document{};
        }
        return loaded_;
    }

    qint64 number = 0;
    bool new_one = false;
    int reloads = 0;

private:
    static store::login login_of(connection& conn, short company, std::function<bool(const QString&)> may)
    {
        store::login l = store_login(conn, company);
        l.may = std::move(may);
        return l;
    }
    mutable login_state session_;
    qint64 loaded_number_ = -1;
    store::loaded_document loaded_{};
    secretariat::sender_store store_;
    QWidget widget_;
};

// Request `number` of the tester, final or not, with an answered referral
// line or none.
inline void put_request(connection& conn, qint64 number, int final = 0, bool answered = false)
{
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, faras, final, date, mozoh) "
                             "VALUES (?, 1, 'tester', ?, '1403/01/10', 'درخواست')"),
              {number, final});
    if (answered)
        conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (company, no, daftar_num, radif, mahal, pasokh) "
                                 "VALUES (1, 5, ?, 0, 'سارا', 'انجام شد')"),
                  {number});
}

// Archive document `number` of the company, final or not, with an
// answered referral line or none.
inline void put_archive(connection& conn, qint64 number, bool final = false, bool answered = false)
{
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, final, "
                             "batel) VALUES (1, 4, ?, '1403/01/10', 'قرارداد', 'سند', ?, 0)"),
              {number, final ? 1 : 0});
    if (answered)
        conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (company, no, daftar_num, radif, mahal, pasokh) "
                                 "VALUES (1, 4, ?, 0, 'سارا', 'انجام شد')"),
                  {number});
}

// Document `number` of the tester of any kind (a drafted letter is the
// company's).
inline void put_document(connection& conn, secretariat::sender_kind kind, qint64 number)
{
    if (kind == secretariat::sender_kind::request)
        put_request(conn, number);
    else if (kind == secretariat::sender_kind::notice)
        conn.exec(QStringLiteral("INSERT INTO kavon_auto_payam (serial, company, faras, final, date, mozoh) "
                                 "VALUES (?, 1, 'tester', 0, '1403/01/10', 'پيام')"),
                  {number});
    else if (secretariat::is_register_kind(kind))
        conn.exec(QStringLiteral("INSERT INTO %1 (serial, company, final, date, mozoh) VALUES (?, 1, 0, '1403/01/10', 'فکس')")
                      .arg(secretariat::sender_traits_of(kind).table),
                  {number});
    else
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, final, mozoh) VALUES (?, 5, 1, 0, 'نامه')"),
                  {number});
}

// The states that lock a document's files, pages and media, with the
// refusal of a store (`removing` false) or of a removal; "gone": the
// document deleted meanwhile.
inline QString lock_refusal(const QString& state, bool removing)
{
    if (state == QLatin1String("gone"))
        return secretariat::sender_texts::changed_meanwhile;
    // Both final and answered: the answered line is told.
    if (state == QLatin1String("final"))
        return removing ? secretariat::sender_texts::final_remove : secretariat::sender_texts::final_save;
    if (state == QLatin1String("answered") || state == QLatin1String("final, answered"))
        return removing ? secretariat::sender_texts::answered_remove : secretariat::sender_texts::answered_save;
    if (state == QLatin1String("no right"))
        return secretariat::sender_texts::no_right;
    return {};
}

// The rows of a lock test, "state" and "removing": each state (as
// lock_refusal names them) with a store and a removal.
inline void lock_state_rows(std::initializer_list<const char*> states)
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("removing");
    for (const char* state : states)
        for (bool removing : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(state), removing ? "delete" : "store")))
                << QString::fromLatin1(state) << removing;
}

// Every right but the automation's update right.
inline bool without_update_right(const QString& key) { return key != QLatin1String("menu_kavon_auto_updateable"); }

// A file of `bytes` written into `dir`; its path.
inline QString write_test_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// The ground of the files-tab tests of a document: the sender parts' tables
// on the engine under test, a folder of its own for each test, the dialogue
// recorded, and the paths handed to the desktop to open kept in `handed_`
// instead of opened. The test class derives from it and takes its steps in
// initTestCase, init and cleanup.
class files_tab_ground {
protected:
    std::unique_ptr<connection> conn_;
    tables_fixture tables_;
    dialogue_recorder talk_;
    std::unique_ptr<QTemporaryDir> dir_;
    desktop_opens opens_;
    QStringList& handed_ = opens_.handed;

    void create_ground()
    {
        conn_ = fresh_database();
        tables_.create(*conn_, sender_part_tables);
    }

    void start_ground()
    {
        tables_.wipe();
        dir_ = std::make_unique<QTemporaryDir>();
        talk_.start();
        opens_.start();
    }

    void stop_ground()
    {
        talk_.stop();
        opens_.stop();
    }

    // A file of the test's folder holding `bytes`.
    QString file(const QString& name, const QByteArray& bytes) { return write_test_file(*dir_, name, bytes); }
};

} // namespace kavon::test
