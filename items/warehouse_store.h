#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::items {

// One warehouse as its screen edits it. `debit` and `credit` are not the
// screen's and never travel through it.
struct warehouse_record {
    QString serial;          // three digits, zero-padded
    QString name;
    QString calculate;       // issue-costing method, actual (required)
    QString calculate_sec;   // estimated, may be empty
    QString attach;
    QString moein;
    QString taf;
    bool operator==(const warehouse_record&) const = default;
};

// The costing methods the two lists offer, in their order; the estimated
// list offers all but the last.
const QStringList& costing_methods();
QStringList estimated_costing_methods();

struct warehouse_result {
    enum kind { saved, refused, used, vanished, changed };
    kind outcome = refused;
    QString message;
    QString question;
    QString focus;
    QString serial;
};

// The warehouse register of one company: codes zero-padded to three
// digits and unique, names unique; a save updates its own columns in place
// (the code included), so `debit` and `credit` stay as stored; every write
// is one transaction with the change stamp and a row of the stock log.
class warehouse_register {
public:
    warehouse_register(connection& conn, short company);

    // Digits of a typed code, left-padded with zeros to three.
    static QString padded(const QString& typed);

    std::vector<warehouse_record> list() const;
    std::optional<warehouse_record> load(const QString& serial) const;
    std::optional<QString> first_serial() const;
    std::optional<QString> last_serial() const;
    std::optional<QString> next_serial(const QString& serial) const;
    std::optional<QString> previous_serial(const QString& serial) const;
    std::optional<QString> use_of(const QString& serial) const;
    // The name of the ledger (level 4) or detail (level 5) account.
    QString account_name(int level, const QString& number) const;

    warehouse_result save(warehouse_record r, const std::optional<warehouse_record>& loaded, bool used_confirmed,
                          const companies::log_actor& actor);
    warehouse_result remove(const warehouse_record& loaded, const companies::log_actor& actor);

private:
    connection& conn_;
    short company_;
};

} // namespace kavon::items
