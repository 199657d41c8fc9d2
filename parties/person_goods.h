#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "parties/person_kind.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

struct goods_item {
    QString number;
    QString name;
    QString unit;
};

// The company's active items a person's goods grid offers: its drop-down by
// code (natural persons in name order, legal persons in code order) and its
// drop-down by name, which a typed phrase (F9) may narrow.
class goods_choice {
public:
    void load(connection& conn, short company);
    void set_items(std::vector<goods_item> items) { items_ = std::move(items); }

    // The codes in the by-code drop-down's order for `kind`.
    QStringList codes(person_kind kind) const;
    // The names of the by-name drop-down, as narrowed now.
    QStringList names() const;
    // The items of the by-name drop-down, as narrowed now.
    std::vector<goods_item> offered_items() const;
    // The rows of the drop-downs (code, name, unit): by code in the order
    // of `kind`, by name as narrowed now.
    std::vector<QStringList> code_rows(person_kind kind) const;
    std::vector<QStringList> name_rows() const;

    // Narrows the by-name list to the names holding each of the first three
    // words of `phrase` in any order (natural persons) or the whole phrase
    // (legal persons); a blank phrase removes the narrowing.
    void narrow(const QString& phrase, person_kind kind);
    void clear_narrowing() { phrase_.clear(); }

    // The item of a code typed (trimmed, exact) among every active item, and
    // of a name typed among the names offered now; null when none.
    const goods_item* by_code(const QString& typed) const;
    const goods_item* by_name(const QString& typed) const;

private:
    bool offered(const goods_item& item) const;
    std::vector<goods_item> items_;   // by name
    QString phrase_;
    person_kind kind_ = person_kind::natural;
};

// The goods a person screen's goods grid offers, read at first use through
// `load` (which reports a failed read itself and leaves the list unread).
struct goods_source {
    goods_choice list;
    std::function<bool(goods_choice&)> load;
    bool loaded = false;
    goods_choice& use()
    {
        if (!loaded && load)
            loaded = load(list);
        return list;
    }
};

} // namespace kavon::parties
