#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/login/server_file.h"

namespace kavon {

class connection;
class work_progress;
struct connection_params;
struct login_state;

struct company_item {
    short serial = 0;
    QString name;
};

// The two stages of logging in, free of widgets so they can be driven by the
// login form and by tests alike.
class login_service {
public:
    explicit login_service(login_state& state);
    ~login_service();

    // Reads "SERVER.txt" and "password.txt" of the data root. False when
    // "SERVER.txt" is missing: the program must stop with missing_server_file_message().
    bool load();
    const server_file& servers() const { return servers_; }
    bool single_company_mode() const { return single_company_mode_; }

    // The confirm counter: four presses are handled, the fifth ends the
    // program whatever their outcome. Returns false on the fifth.
    bool count_press();

    struct stage1_result {
        bool ok = false;
        QString message;   // shown when !ok
        int tables_created = 0;
    };
    // Server and fiscal year: connects, builds an empty database, brings the
    // layout current, lists the companies, checks the collation.
    stage1_result stage1(const QString& server_text, const QString& year_text);
    const std::vector<company_item>& companies() const { return companies_; }
    // Reads the company list again (after the first-run screens made one).
    void read_companies();

    enum class outcome { logged_in, refused, disabled };
    struct stage2_result {
        outcome result = outcome::refused;
        QString message;               // refusal text or the disabled notice
        bool first_run_company = false;   // no company at all: company form, then user form
        bool first_run_user = false;      // no user at all: user form
    };
    // User name, password and company (`company_code` as chosen; ignored in
    // single-company mode). On success the login state is filled, folders
    // made, rights applied and the login row written.
    stage2_result stage2(const QString& user_name, const QString& password, short company_code);

    std::shared_ptr<connection> shared_connection() const { return conn_; }

    // Hooks run by stage 2 in their place of the sequence (shared pick lists
    // and the main window's rights); unset hooks are skipped.
    std::function<void(connection&, login_state&)> load_lookup_lists;
    std::function<void(connection&, login_state&)> after_rights_applied;
    // Runs the making of a new local year's tables, on a connection of the
    // work's own to `params` (beside the window where the login form sets
    // it, with its progress and stop): true when it ended, false when it was
    // stopped; what the work throws is thrown. Unset: run in place.
    using year_builder = std::function<bool(const connection_params& params,
                                            const std::function<void(connection&, work_progress&)>& work)>;
    year_builder build_new_year;

    static QString missing_server_file_message();
    static QString connection_failure_message();
    static QString wrong_password_message();
    static QString disabled_user_message();
    // The refusal of a database (or a server) without UTF-8 and Persian order.
    static QString collation_refusal(bool database);

private:
    login_state& state_;
    server_file servers_;
    bool single_company_mode_ = false;
    short single_company_code_ = 0;
    int press_count_ = 1;
    QString server_text_;
    std::shared_ptr<connection> conn_;
    std::vector<company_item> companies_;
};

// The login and logout rows of the system log, stamped with `stamp` (a
// `server_date_time` text) or, when it is empty, with a fresh server read.
void write_system_log(connection& conn, const login_state& state, const QString& amal,
                      const QString& attach, const QString& farsi_saz, const QString& stamp = {});

} // namespace kavon
