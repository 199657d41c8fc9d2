#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// One centre or project as its register shows it. The account pairs are
// the centre's only.
struct centre_record {
    QString code;
    QString name;
    QString class_text;
    QString group_text;
    QString attach;
    QString moein1, taf1, moein2, taf2;
    int active = 1;
    bool operator==(const centre_record&) const = default;
};

// What a save or delete came to. `used`: the record is used elsewhere and
// keeps its code and name only if the user agrees (the question is in
// `message`); `vanished` / `changed`: another station deleted or changed it
// since it was loaded.
struct centre_result {
    enum kind { saved, refused, used, vanished, changed };
    kind outcome = refused;
    QString message;
    QString focus;   // the box the focus goes to after a refusal
    QString code;    // saved: the code stored
};

// The rules of the centre and the project register over one company. A
// save updates the register's own columns in place and leaves the balances
// and flags other modules keep in the row untouched; every write is one
// transaction with the change stamp of the shared lists and its log row.
class centre_register {
public:
    centre_register(connection& conn, const centre_kind& kind, int company);

    // 3 when the company has no codes or its largest code has three
    // characters, else 5.
    int code_width() const;
    // Every record of the company, by code.
    std::vector<centre_record> list() const;
    std::optional<centre_record> load(const QString& code) const;
    // Where the code is used, nullopt when nowhere.
    std::optional<QString> use_of(const QString& code) const;

    // Stores `r`: a new record when `loaded` is empty. The checks run in
    // the register's order (accounts, code, name, use, repeated code,
    // repeated name) and the first that fails refuses the save. A used
    // record is saved only with `used_confirmed`, and then keeps its code
    // and name.
    centre_result save(centre_record r, const std::optional<centre_record>& loaded, bool used_confirmed,
                       const companies::log_actor& actor);
    // Deletes the loaded record unless it is used.
    centre_result remove(const centre_record& loaded, const companies::log_actor& actor);

private:
    std::optional<centre_record> stored(const QString& code) const;
    QString columns() const;

    connection& conn_;
    const centre_kind& kind_;
    int company_;
};

} // namespace kavon::centres
