#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "database/next_number.h"

namespace kavon {
class connection;
}

namespace kavon::store {

// One place that uses a code of a domain: the rows of `table` whose `column`
// holds the code (and that meet the extra equalities) use it, and
// `message` says so. With `company_column`, a check made for one company
// looks at that company's rows only (a table that declares no such column
// is looked at whole). With `detail_column`, the message is followed by
// that column's value in the first such row (smallest first); with
// `detail_tail`, by " - " and that second column's value as well. With
// `detail_table`, the detail column is read from the row of that table
// whose `detail_keys` equal those of the using row (a line's header).
//
// `more_columns` are further columns of the same rows that may hold the
// code (any one of them). With `kind_column`, the message depends on the
// using row's kind: `kinds` gives the message before the detail for each
// kind that has one; a row of a kind without a message still uses the
// code, silently (the check answers "used" with an empty message).
struct usage_kind_text {
    qint64 kind = 0;
    QString message;
};

struct usage_place {
    QString table;
    QString column;
    number_scope conditions;
    QString message;
    QString company_column;
    QString detail_column;
    QString detail_table{};
    QStringList detail_keys{};
    QStringList more_columns{};
    QString detail_tail{};
    QString kind_column{};
    std::vector<usage_kind_text> kinds{};
    // The column is text holding the code as a whole number: a row uses the
    // code when its text, blanks aside, reads as that same number ("012"
    // quotes 12); a text that is no whole number quotes nothing.
    bool number_text = false;
    // With `kind_column`: the message of a using row whose kind has no text
    // of its own (nothing follows it); empty: such a row uses the code
    // silently.
    QString other_kinds{};
    // A place that quotes a whole range of numbers (a register's numbers
    // before a renumbering) is named by `label` and the using row's
    // `label_column`; a place without a label is not looked at for a range.
    QString label{};
    QString label_column{};
    // Where the place is looked at among its domain's places (smallest
    // first). The places database/ declares itself (usage_domains.cpp) are
    // numbered 10, 20, 30 ... in the order listed there when they give no
    // number; a place contributed by another folder gives its number,
    // between those of the places it falls between (55 between the fifth
    // and the sixth), so the order never depends on which folder registers
    // first.
    int position = 0;
};

// A caller's own wording of one place of a domain (a second screen over
// the same register that says the uses in its own words and order): the
// place at `position` there, with `message`, the kinds' texts and
// `other_kinds` in place of its own where they are given.
struct usage_wording {
    int position = 0;
    QString message{};
    std::vector<usage_kind_text> kinds{};
    QString other_kinds{};
};

// A place at `position` whose rows' `column` quotes the code; the other
// fields are set on the result where a place needs them.
usage_place usage_at(int position, const QString& table, const QString& column, const QString& message,
                     const QString& company_column = {}, const QString& detail_column = {});

// One place a code rewrite moves: the rows of `table` whose `column` holds
// the old code (within the company, and meeting `conditions`) take the new
// one. With `value_of`, the column holds what it makes of a code (a label's
// number in a history) rather than the code itself. Places are rewritten
// in `position` order; database/ numbers its own 10, 20 ... as listed, a
// folder contributing a place gives its number, as for usage places.
struct rewrite_place {
    QString table;
    QString column;
    number_scope conditions{};
    std::function<QVariant(const QString& code)> value_of{};
    int position = 0;
};

// The first row of a place that quotes a number of a range, as a
// renumbering's refusal names it.
struct usage_quote {
    qint64 number = 0;   // the number quoted
    QString label;       // the place's label
    QString key;         // the using row's label column, trimmed
};

// Every place that uses the codes of one domain (company, user, person,
// centre, item ...), in the order they are checked; the first place found
// decides the message. Domains are declared once (usage_domains.cpp) with
// the places of the tables no folder owns; the folder whose table quotes a
// code contributes that place at start-up, from its registration
// (`register_<folder>_usage()`). The use checks and code rewrites read them.
class usage_registry {
public:
    // The domain of that name; throws db_error for an undeclared domain.
    static const usage_registry& domain(const QString& name);
    // Names of every declared domain.
    static QStringList domains();
    // The domains as database/ declares them, with only the places of the
    // tables no folder of this program owns: a fresh copy, without what the
    // folders contribute.
    static std::vector<usage_registry> declared();

    const QString& name() const { return name_; }
    const std::vector<usage_place>& places() const { return places_; }
    // Where a change of code moves the uses (store::rewrite_code), in
    // order, and the lock a rewrite holds (the register's, so that no save
    // of a record of the domain interleaves with it; empty: none).
    const std::vector<rewrite_place>& rewrites() const { return rewrites_; }
    const QString& rewrite_lock() const { return rewrite_lock_; }
    // The domain with its rewrite list and lock, as database/ declares it.
    usage_registry& rewriting(QString lock, std::vector<rewrite_place> places);
    // The register whose records the codes name: its table and the column
    // holding the code (empty for a domain no register of codes owns, a
    // company's or a letter's). A save that writes a code of such a domain
    // checks, under code_lock(), that the code still stands there
    // (stored_codes.h).
    usage_registry& owned_by(QString table, QString column);
    // The owner's register never holds a code of only zeros (it refuses
    // one): such a value names no code of the domain, with nothing to look
    // up. Elsewhere a value of only zeros is a code where the register
    // holds one (stored_codes.h).
    usage_registry& without_zero_codes();
    bool holds_zero_codes() const { return zero_codes_; }
    const QString& owner_table() const { return owner_table_; }
    const QString& owner_column() const { return owner_column_; }
    // The lock a change of the domain's codes holds: the rewrite's, else
    // the owner register's own write lock; empty without an owner.
    QString code_lock() const;
    // Adds a rewrite place contributed by the folder that owns its table, at
    // its `position`; the same place again does nothing. Throws db_error
    // for an undeclared domain, std::logic_error for a place without a
    // position or for a position another rewrite place holds.
    static void contribute_rewrite(const QString& domain, rewrite_place place);

    // The message of the first place that uses `value`; nullopt when the
    // code is unused; an empty message when a place uses it silently (a
    // using row of a kind without a message). `company` narrows places
    // with a company column.
    std::optional<QString> first_use(connection& conn, const QVariant& value,
                                     std::optional<qint64> company = std::nullopt) const;
    // The first use, in order, of any code held in `codes_column` of the
    // caller's work table `codes_table` (codes about to go: a replaced set of
    // records): one statement per place and column, then the code found and
    // its use's message as first_use gives it. Places that hold codes as
    // number texts are not looked at this way (std::logic_error).
    struct usage_hit {
        QVariant code;
        QString message;
    };
    std::optional<usage_hit> first_use_among(connection& conn, const QString& codes_table, const QString& codes_column,
                                             std::optional<qint64> company = std::nullopt) const;
    // The first labelled place, in order, with a row that quotes a number
    // in [low, high] (no upper bound without `high`), and its smallest such
    // number; nullopt when none does.
    std::optional<usage_quote> first_quote(connection& conn, qint64 low, std::optional<qint64> high,
                                           std::optional<qint64> company = std::nullopt) const;
    // The domain of that name, or null when none is declared.
    static const usage_registry* find(const QString& name);
    // Adds a place contributed by the folder that quotes the domain's code,
    // at its declared `position`. Contributing the same place again does
    // nothing; throws db_error for an undeclared domain, and
    // std::logic_error for a place without a position or for a position
    // another place of the domain holds.
    static void contribute(const QString& domain, usage_place place);

    // The places of this domain in a caller's own order and words: looked
    // at in the order of `order`; a place it does not name is not looked
    // at. Throws std::logic_error for a position the domain does not hold.
    usage_registry arranged(const std::vector<usage_wording>& order) const;

    usage_registry(QString name, std::vector<usage_place> places);

private:
    QString name_;
    std::vector<usage_place> places_;
    std::vector<rewrite_place> rewrites_;
    QString rewrite_lock_;
    QString owner_table_;
    QString owner_column_;
    bool zero_codes_ = true;
};

// usage_registry::domain(domain).first_use(conn, value, company).
std::optional<QString> first_use(connection& conn, const QString& domain, const QVariant& value,
                                 std::optional<qint64> company = std::nullopt);

} // namespace kavon::store
