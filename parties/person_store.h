#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/declared_store.h"
#include "database/store/save_outcome.h"
#include "parties/person_kind.h"
#include "parties/person_register.h"

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::parties {

// The two signature samples (image bytes; empty: none).
struct signature_samples {
    QByteArray first;
    QByteArray second;
    bool operator==(const signature_samples&) const = default;
};

struct history_line {
    QString carbar;
    QString amal;
    QString zaman;
};

// Reading the persons of one kind in the session's company: moving through
// the codes, the code a new person is offered, the history and signature
// samples of a person; the writes go through the declared register
// (person_register).
class person_store {
public:
    person_store(connection& conn, const login_state& state, person_kind kind);

    person_kind kind() const { return kind_; }
    const person_kind_codes& codes() const { return codes_; }
    // The company's code width (party settings, 5 without a row).
    int code_width() const { return width_; }

    // The stored row of a person of this kind; nullopt when there is none.
    std::optional<store::declared_row> row(const QString& code) const;
    // Codes of this kind: lowest, highest, nearest after / before a code.
    std::optional<QString> first_code() const;
    std::optional<QString> last_code() const;
    std::optional<QString> code_after(const QString& code) const;
    std::optional<QString> code_before(const QString& code) const;
    // The person a screen opens on: the handed code (blanks trimmed) when a
    // person of this kind has it, else the highest code of the kind.
    std::optional<QString> opening_code(const QString& handed) const;

    signature_samples signatures(const QString& code) const;
    std::vector<history_line> history(const QString& code) const;
    // "family name laghab" of the person a code names, either kind; empty
    // when no person has it.
    QString person_title(const QString& code) const;

    // The code a new person is offered: the company's largest code (both
    // kinds) plus one, zero-padded to the code width.
    QString next_code() const;

    // The person shown after deleting `code` when no list is open: natural
    // persons the highest code; legal persons the next code, else the highest.
    std::optional<QString> code_after_delete(const QString& code) const;

    // Sets the sales agent of the listed persons of this kind, one statement.
    void set_sales_agent(const QStringList& codes, const QString& agent_code);

private:
    store::declared_query persons() const;

    connection& conn_;
    const login_state& state_;
    person_kind kind_;
    person_kind_codes codes_;
    int width_;
};

} // namespace kavon::parties
