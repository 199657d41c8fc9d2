/*
 * Runs the user repository against a test database: saving, loading, logging in, changing
 * passwords, deleting and applying rights. A user is kept as one carbar row per menu right, each
 * repeating the name, settings and password hash, with the report rights in carbar_report. Saving
 * a new user writes the serial it was given back into the record, and the later calls go by that
 * serial. The database is new for each test, but the data root and the installation key file in it
 * last for the whole run.
 */
#include <QFile>
#include <QThread>

#include <sys/stat.h>
#include <QtTest>

#include "access/outside_secret.h"
#include "access/password_hash.h"
#include "access/user_repository.h"
#include "access/user_rights.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "services/login_state.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {
constexpr auto saved = store::save_outcome::kind::done;
}

namespace {

// Builds a record that is not saved yet; its serial is 0, which save takes as a new user. At least
// one key is needed, or save refuses the record.
user_record make_user(const QString& name, short company, QStringList keys,
                      std::vector<user_report_right> reports = {})
{
    user_record u;
    u.name = name;
    u.company = company;
    u.settings.backup_place = QStringLiteral("/srv/backup");
    u.settings.computer_name = QStringLiteral("desk-7");
    for (const QString& key : keys)
        u.menu_rights.push_back({QStringLiteral(" عنوان ") + key, key});
    u.report_rights = std::move(reports);
    return u;
}

} // namespace

class tst_user_repository : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Hands over a connection to a new database with the two user tables created. Because they
    // start empty, the first user saved in a test gets serial 1, which several tests count on.
    std::unique_ptr<connection> fresh()
    {
        auto c = test::fresh_database();
        test::create_tables(*c, {QStringLiteral("carbar"), QStringLiteral("carbar_report")});
        return c;
    }

private slots:
    void initTestCase() { data_root::set(test::temp_data_root()); }
    // Qt Test calls this before each data row as well, so all nine rows of `login` start with no
    // users and can save ali and sara again.
    void init() { conn_ = fresh(); }
    void cleanup() { conn_.reset(); }

    void hash_is_argon2id_and_round_trips()
    {
        const QString hash = hash_password(QStringLiteral("رمز-12345"));
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        // The encoded text carries the salt and the cost parameters, so larger ones make it
        // longer; this holds it within the declared limit.
        QVERIFY(hash.size() <= password_hash_max_length());
        QVERIFY(verify_password(hash, QStringLiteral("رمز-12345")));
        QVERIFY(verify_password(hash, QStringLiteral("رمز-12345  ")));   // trailing blanks do not count
        QVERIFY(!verify_password(hash, QStringLiteral("رمز-1234")));
        // An empty stored hash matches nothing, not even an empty password; otherwise a row
        // without a hash would accept a blank login.
        QVERIFY(!verify_password(QString(), QString()));
        // Two hashes of one password differ (salted).
        QVERIFY(hash_password(QStringLiteral("abcde")) != hash_password(QStringLiteral("abcde")));
    }

    void stored_user_has_one_row_per_right_and_no_clear_password()
    {
        user_repository users(*conn_);
        auto u = make_user(QStringLiteral("مريم"), 1,
                           {QStringLiteral("menu_kavon"), QStringLiteral("menu_kavon_nameh_in"), QStringLiteral("menu_amkan")},
                           {{QStringLiteral("دفتر اموال"), QStringLiteral("amval")},
                            {QStringLiteral("كاردكس اشخاص"), QStringLiteral("kavon")}});
        QCOMPARE(u.serial, 0);   // a new user
        const auto r = users.save(u, QStringLiteral("SecretPass99"));
        QCOMPARE(r.what, saved);
        // The new serial comes back twice, as the result's key and in the record itself, which
        // held 0 before the call.
        QCOMPARE(r.key.toInt(), 1);
        QCOMPARE(u.serial, 1);

        const auto rows = conn_->rows(QStringLiteral("SELECT radif, name, company, pass_word, backup_place, computer_name, "
                                                     "menu_ability FROM carbar ORDER BY radif"));
        QCOMPARE(int(rows.size()), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i][0].toInt(), i);
            QCOMPARE(rows[i][1].toString(), QStringLiteral("مريم"));
            QCOMPARE(rows[i][2].toInt(), 1);
            // All rows of a user carry the same hash text. Hashing once per row would give
            // different texts, because each hash has its own salt.
            QCOMPARE(rows[i][3].toString(), rows[0][3].toString());
            QVERIFY(rows[i][3].toString().startsWith(QLatin1String("$argon2id$")));
            QCOMPARE(rows[i][4].toString(), QStringLiteral("/srv/backup"));
        }
        // The rows follow the order of menu_rights: radif counts from 0, so the second key stands
        // at radif 1.
        QCOMPARE(rows[1][6].toString(), QStringLiteral("menu_kavon_nameh_in"));

        const auto reports = conn_->rows(QStringLiteral("SELECT serial, company, pass_word FROM carbar_report"));
        QCOMPARE(int(reports.size()), 2);
        for (const auto& r2 : reports) {
            QCOMPARE(r2[0].toInt(), 1);
            // The report rows have a pass_word column too, but the hash is not copied there.
            // QString() equals null and empty text alike, so either passes.
            QCOMPARE(r2[2].toString(), QString());
        }

        // The clear password stands in no column of either table.
        for (const QString& table : {QStringLiteral("carbar"), QStringLiteral("carbar_report")})
            for (const auto& row : conn_->rows(QStringLiteral("SELECT * FROM ") + table))
                for (const QVariant& v : row)
                    QVERIFY2(!v.toString().contains(QLatin1String("SecretPass99")), qPrintable(table));
    }

    void mail_password_is_sealed_and_opens_for_sending()
    {
        // An earlier test may have left a key in the shared data root. Without it, the save below
        // has to make one, and the file checks look at a new file.
        QFile::remove(installation_key_path());
        // Turns a failed opening into a marker text, so a comparison reports it instead of reading
        // an empty optional.
        const auto opened = [](const QString& sealed) {
            const std::optional<QString> plain = open_outside_secret(sealed);
            return plain ? *plain : QStringLiteral("<not opened>");
        };
        user_repository users(*conn_);
        auto u = make_user(QStringLiteral("سارا"), 1, {QStringLiteral("menu_kavon")});
        u.settings.mail.server = QStringLiteral("smtp.example");
        // The blanks at both ends do not survive: the text opened further down has none.
        u.settings.mail.set_pass_word(QStringLiteral(" MailSecret-۱۲۳ "));
        QCOMPARE(users.save(u, QStringLiteral("login-pass-1")).what, saved);

        // The key was made on first use, the owner's alone.
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(installation_key_path()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // Exactly 32 bytes: a header or a line end added to the key file would fail here.
        QCOMPARE(int(st.st_size), 32);

        // Not as typed in any column, yet the sending code reads it back.
        const QString stored = conn_->scalar(QStringLiteral("SELECT mail_pass_word FROM carbar WHERE serial = 1")).toString();
        QVERIFY(!stored.contains(QLatin1String("MailSecret")));
        for (const auto& row : conn_->rows(QStringLiteral("SELECT * FROM carbar")))
            for (const QVariant& v : row)
                QVERIFY(!v.toString().contains(QLatin1String("MailSecret")));
        const auto loaded = users.load(1);
        QVERIFY(loaded);
        QCOMPARE(opened(loaded->settings.mail.sealed_pass_word), QStringLiteral("MailSecret-۱۲۳"));

        // Saving the loaded user again keeps the same password, not a
        // sealing of the sealed text.
        user_record again = *loaded;
        // No login password is given, which is accepted because the user already exists; a new
        // user saved without one is refused as too short.
        QCOMPARE(users.save(again, QString()).what, saved);
        QCOMPARE(opened(users.load(1)->settings.mail.sealed_pass_word), QStringLiteral("MailSecret-۱۲۳"));

        // The mail screen's own write seals as well; the same password sealed
        // twice never gives the same text.
        user_mail_settings mail = loaded->settings.mail;
        mail.set_pass_word(QStringLiteral("MailSecret-۱۲۳"));
        // Sealed texts therefore cannot be compared to learn whether a password changed; they have
        // to be opened first.
        QVERIFY(mail.sealed_pass_word != loaded->settings.mail.sealed_pass_word);
        users.set_mail_settings(1, mail);
        QCOMPARE(opened(users.load(1)->settings.mail.sealed_pass_word), QStringLiteral("MailSecret-۱۲۳"));

        // Another installation's key opens nothing; an empty password stays empty.
        const QString sealed = users.load(1)->settings.mail.sealed_pass_word;
        // Once the key file is gone, what was sealed with it cannot be read, so a copy of the
        // database alone does not bring the mail passwords back.
        QFile::remove(installation_key_path());
        QCOMPARE(opened(sealed), QStringLiteral("<not opened>"));
        mail.set_pass_word(QString());
        QCOMPARE(mail.sealed_pass_word, QString());
    }

    void login_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("expected");
        const int ok = int(login_outcome::accepted), no = int(login_outcome::refused),
                  off = int(login_outcome::disabled);
        QTest::newRow("right") << "ali" << "pass-ali" << 1 << ok;
        // The name is matched without regard to letter case or to blanks at either end, so ` ALI
        // ` finds ali.
        QTest::newRow("name blanks and case") << " ALI  " << "pass-ali" << 1 << ok;
        QTest::newRow("password trailing blank") << "ali" << "pass-ali " << 1 << ok;
        QTest::newRow("wrong password") << "ali" << "pass-al" << 1 << no;
        QTest::newRow("unknown user") << "nobody" << "pass-ali" << 1 << no;
        QTest::newRow("empty name") << "" << "pass-ali" << 1 << no;
        // A user belongs to one company: ali is saved in company 1 only, so the right name and
        // password are refused in company 2.
        QTest::newRow("other company") << "ali" << "pass-ali" << 2 << no;
        // Only someone who gives the right password is told that the user is disabled. With a
        // wrong one the answer is the ordinary refusal, which gives away nothing about the
        // account.
        QTest::newRow("disabled, right password") << "sara" << "pass-sara" << 1 << off;
        QTest::newRow("disabled, wrong password") << "sara" << "wrong" << 1 << no;
    }

    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, company);
        QFETCH(int, expected);
        user_repository users(*conn_);
        auto ali = make_user(QStringLiteral("ali"), 1, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(ali, QStringLiteral("pass-ali")).what, saved);
        auto sara = make_user(QStringLiteral("sara"), 1, {QStringLiteral("menu_kavon")});
        // In spite of the field's name, 1 marks the user as disabled: sara with the right password
        // is expected to get `disabled`.
        sara.settings.active = 1;
        QCOMPARE(users.save(sara, QStringLiteral("pass-sara")).what, saved);

        const login_check c = users.check_login(short(company), name, password);
        QCOMPARE(int(c.outcome), expected);
        // The record comes back with an accepted login only; a disabled user gets none, even with
        // the right password.
        QCOMPARE(c.user.has_value(), expected == int(login_outcome::accepted));
        if (c.user) {
            QCOMPARE(c.user->serial, ali.serial);
            QCOMPARE(c.user->settings.computer_name, QStringLiteral("desk-7"));
        }
    }

    void unknown_user_and_wrong_password_look_the_same()
    {
        user_repository users(*conn_);
        auto u = make_user(QStringLiteral("reza"), 3, {QStringLiteral("menu_monshi")});
        users.save(u, QStringLiteral("12345"));
        // One attempt has a wrong name and the stored password, the other the right name and a
        // wrong password. A caller must not be able to tell from the result which part was wrong.
        const login_check unknown = users.check_login(3, QStringLiteral("rezaa"), QStringLiteral("12345"));
        const login_check wrong = users.check_login(3, QStringLiteral("reza"), QStringLiteral("54321"));
        QCOMPARE(unknown.outcome, wrong.outcome);
        QCOMPARE(unknown.user.has_value(), wrong.user.has_value());
        QCOMPARE(unknown.outcome, login_outcome::refused);
    }

    void saving_again_replaces_the_rows_and_keeps_the_password()
    {
        user_repository users(*conn_);
        auto u = make_user(QStringLiteral("نيما"), 1,
                           {QStringLiteral("menu_a"), QStringLiteral("menu_b"), QStringLiteral("menu_c")});
        users.save(u, QStringLiteral("first-pass"));
        // Leaves two of the three rights, so the row count below has to be 2. Rows left over from
        // the first save would make it 3 or 5.
        u.menu_rights.erase(u.menu_rights.begin() + 1);
        const int serial = u.serial;
        const auto r = users.save(u);   // no new password: the stored hash stays
        QCOMPARE(r.what, saved);
        QCOMPARE(r.key.toInt(), serial);   // the same user, no new one
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar")).toInt(), 2);
        // The rows were replaced, yet the first password still opens, so a save without a new
        // password has to carry the hash over to the new rows.
        QCOMPARE(users.check_login(1, QStringLiteral("نيما"), QStringLiteral("first-pass")).outcome, login_outcome::accepted);

        users.set_password(u.serial, 1, QStringLiteral("second-pass"));
        QCOMPARE(users.check_login(1, QStringLiteral("نيما"), QStringLiteral("first-pass")).outcome, login_outcome::refused);
        QCOMPARE(users.check_login(1, QStringLiteral("نيما"), QStringLiteral("second-pass")).outcome, login_outcome::accepted);
        QVERIFY(users.password_matches(u.serial, 1, QStringLiteral("second-pass")));
        // The serial alone is not enough: with another company it matches nothing, though the
        // password is right.
        QVERIFY(!users.password_matches(u.serial, 2, QStringLiteral("second-pass")));
    }

    void refused_saves_write_nothing()
    {
        user_repository users(*conn_);
        auto a = make_user(QStringLiteral("Hamid"), 1, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(a, QStringLiteral("12345")).what, saved);

        // `hamid ` counts as the same name as Hamid, since case and the trailing blank are
        // ignored. The name is taken within its company only; company 2 may have its own Hamid.
        auto same_name = make_user(QStringLiteral("hamid "), 1, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(same_name, QStringLiteral("67890")).message, user_refusals::name_taken());
        auto other_company = make_user(QStringLiteral("Hamid"), 2, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(other_company, QStringLiteral("12345")).what, saved);
        // Serials run across all companies, so the first user of company 2 gets 2, and the refused
        // save before it used up no number.
        QCOMPARE(other_company.serial, 2);

        // With one row per menu right, a user without any would have no carbar row to be found by,
        // so save refuses it.
        auto no_rights = make_user(QStringLiteral("x"), 1, {});
        QCOMPARE(users.save(no_rights, QStringLiteral("12345")).message, user_refusals::no_right);
        auto no_password = make_user(QStringLiteral("y"), 1, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(no_password).message, user_refusals::short_password());
        auto vanished = make_user(QStringLiteral("z"), 1, {QStringLiteral("menu_kavon")});
        // A serial other than 0 means an existing user. No row has 40, so save answers `vanished`
        // and does not insert the record as new.
        vanished.serial = 40;
        QCOMPARE(users.save(vanished).what, store::save_outcome::kind::vanished);
        // The two rows are Hamid in company 1 and Hamid in company 2, with one right each; the
        // four unsuccessful saves added none.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar")).toInt(), 2);

        // A refusal inside a caller's transaction leaves it usable.
        {
            transaction tx(*conn_);
            QCOMPARE(users.save(same_name, QStringLiteral("67890")).message, user_refusals::name_taken());
            auto ok = make_user(QStringLiteral("new one"), 1, {QStringLiteral("menu_kavon")});
            QCOMPARE(users.save(ok, QStringLiteral("12345")).what, saved);
            tx.commit();
        }
        // Serial 3 is there after the commit, so the save that followed the refusal was kept along
        // with the caller's transaction.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT MAX(serial) FROM carbar")).toInt(), 3);
    }

    void delete_leaves_no_rows()
    {
        user_repository users(*conn_);
        auto u = make_user(QStringLiteral("del"), 1, {QStringLiteral("menu_kavon")},
                           {{QStringLiteral("دفتر اموال"), QStringLiteral("amval")}});
        users.save(u, QStringLiteral("12345"));
        QVERIFY(users.remove(u.serial));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_report")).toInt(), 0);
        // A second removal finds no rows and answers false, so the result tells whether the user
        // was still there.
        QVERIFY(!users.remove(u.serial));
        QVERIFY(!users.any_user());
        // The serial of a deleted last user is given again.
        auto next = make_user(QStringLiteral("next"), 1, {QStringLiteral("menu_kavon")});
        users.save(next, QStringLiteral("12345"));
        // A serial kept elsewhere after its user is deleted may therefore come to name a different
        // user.
        QCOMPARE(next.serial, 1);
    }

    void report_right_ignores_kaf_form()
    {
        user_repository users(*conn_);
        // Stored with the Persian keheh; the catalogue writes the Arabic kaf.
        auto u = make_user(QStringLiteral("kaf"), 1, {QStringLiteral("menu_kavon")},
                           {{QString::fromUtf8("\u06A9اردکس اشخاص"), QStringLiteral("kavon")}});
        users.save(u, QStringLiteral("12345"));
        QVERIFY(users.has_report_right(u.serial, 1, QStringLiteral("kavon"), QString::fromUtf8("\u0643اردكس اشخاص")));
        // Only the kaf form is forgiven. The same caption under another report word, or for
        // another company, gives no right.
        QVERIFY(!users.has_report_right(u.serial, 1, QStringLiteral("auto"), QString::fromUtf8("\u0643اردكس اشخاص")));
        QVERIFY(!users.has_report_right(u.serial, 2, QStringLiteral("kavon"), QString::fromUtf8("\u0643اردكس اشخاص")));
    }

    // Two administrators create users at once: the second waits for the
    // first's lock and takes the next number.
    void serials_from_two_connections_do_not_collide()
    {
        user_repository users(*conn_);
        // Saved before the transaction below opens, so serial 1 is already taken for both
        // connections.
        auto seed = make_user(QStringLiteral("seed"), 1, {QStringLiteral("menu_kavon")});
        users.save(seed, QStringLiteral("12345"));
        const connection_params params = conn_->params();

        // Stays open while the other station starts. Without a lock, that station would not see
        // the uncommitted serial 2, would find 1 as the highest and take 2 as well.
        transaction tx(*conn_);
        auto first = make_user(QStringLiteral("first"), 1, {QStringLiteral("menu_kavon")});
        QCOMPARE(users.save(first, QStringLiteral("12345")).what, saved);
        QCOMPARE(first.serial, 2);

        int second_serial = -1;
        QString failure;
        // The other thread opens a connection of its own from the copied parameters. It writes
        // second_serial through a reference, so the value may be read only after wait has
        // returned.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            user_repository users2(conn2);
            auto second = make_user(QStringLiteral("second"), 2, {QStringLiteral("menu_kavon")});
            users2.save(second, QStringLiteral("12345"));
            second_serial = second.serial;
        });
        // The commit has to come before the wait: the second station is held by this transaction's
        // lock, and waiting first would run into the 60 second limit.
        tx.commit();
        QVERIFY(other->wait(60000));
        // The thread object is the caller's to delete, and only once it has finished, as
        // destroying a running QThread brings the program down.
        delete other;
        // Checked before the serial, so an error on the other station is shown as its own text and
        // not as a puzzling -1.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(second_serial, 3);
    }

    // Rights are read by serial within the company; a company change that
    // lands on a user with fewer rights switches the others off.
    void applying_rights_follows_the_company()
    {
        user_repository users(*conn_);
        auto rich = make_user(QStringLiteral("ali"), 1,
                              {QStringLiteral("menu_kavon"), QStringLiteral("menu_kavon_nameh_in"),
                               QStringLiteral("MENU_AMKAN_SMS"), QStringLiteral("menu_hasab_sanad")});
        users.save(rich, QStringLiteral("12345"));
        // The same name in company 2 is a separate user with its own serial and only one of the
        // rights.
        auto poor = make_user(QStringLiteral("ali"), 2, {QStringLiteral("menu_kavon")});
        users.save(poor, QStringLiteral("12345"));

        login_state state;
        fill_right_keys(state);
        const QStringList& table = state.right_keys;

        // Besides returning the result, the call replaces the shared current rights that has_right
        // and current_rights read. Checks on those hold for the latest call only, so their order
        // here matters.
        auto r1 = apply_user_rights(*conn_, rich.serial, 1, table);
        QVERIFY(r1.flags.right_sms);
        QCOMPARE(r1.state(right_target_kind::menu_item, QStringLiteral("menu_kavon_nameh_in")), std::optional<bool>(true));
        QVERIFY(has_right(QStringLiteral("menu_hasab_sanad")));

        auto r2 = apply_user_rights(*conn_, poor.serial, 2, table);
        QVERIFY(!r2.flags.right_sms);
        // The shared rights are replaced, not added to; merging would leave right_sms on from the
        // first user.
        QVERIFY(!current_rights().flags().right_sms);
        QCOMPARE(r2.state(right_target_kind::menu_item, QStringLiteral("menu_kavon_nameh_in")), std::optional<bool>(false));
        QCOMPARE(r2.state(right_target_kind::module_menu, QStringLiteral("menu_kavon")), std::optional<bool>(true));
        QVERIFY(!has_right(QStringLiteral("menu_hasab_sanad")));

        // The rich user's serial looked up in the other company holds nothing.
        auto r3 = apply_user_rights(*conn_, rich.serial, 2, table);
        // The module menu is off, not missing: the key table still denies each target when no
        // stored right is found.
        QCOMPARE(r3.state(right_target_kind::module_menu, QStringLiteral("menu_kavon")), std::optional<bool>(false));
        QVERIFY(r3.held.isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_user_repository)
#include "tst_user_repository.moc"
