#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::items {

// Where an item lies in a warehouse (`stock_part_place`). `stock` is the
// warehouse code; `stock_name` is read for display only.
struct item_place {
    QString stock;
    QString vorood, room, ghafas, radif;
    QString stock_name;
    bool operator==(const item_place&) const = default;
};

// A substitute item (`stock_part_similar`); `name` is read for display.
struct item_substitute {
    QString code;
    QString name;
    bool operator==(const item_substitute&) const = default;
};

// An attribute of the item (`stock_part_shakhes`), from base list 69.
struct item_attribute {
    QString shakhes;
    QString description;
    bool operator==(const item_attribute&) const = default;
};

// One item with its side rows. `values` holds `stock_part` columns by name:
// as stored after load(), the values to store before save() (typed boxes
// go through stored_value() first).
struct item_record {
    QVariantMap values;
    std::vector<item_place> places;
    std::vector<item_substitute> substitutes;
    std::vector<item_attribute> attributes;

    QString code() const { return values.value(QStringLiteral("number")).toString(); }
    QString name() const { return values.value(QStringLiteral("name")).toString(); }
};

// What a save or delete came to. `used`: the stored item is quoted elsewhere
// and keeps its code and name only if the user agrees (`message` is the
// place found, `question` what to ask); `vanished` / `changed`: another
// station deleted or changed it since it was loaded.
struct item_result {
    enum kind { saved, refused, used, vanished, changed };
    kind outcome = refused;
    QString message;
    QString question;
    QString focus;   // the box a refusal puts the focus in
    QString code;    // saved: the code stored
};

// The item register of one company. A save writes the columns the item
// screen edits in place, so the balances and last prices that stock and
// trade documents keep in the row stay as they are; the side rows of the
// item are written anew under its code. Every write is one transaction with
// the change stamp of the shared item list and a row of the stock log.
class item_register {
public:
    item_register(connection& conn, short company);

    // The columns the item screen writes.
    static const QStringList& edited_columns();

    std::optional<item_record> load(const QString& code) const;
    bool exists(const QString& code) const;

    // Keys in code order (codes compare as text): the smallest, the
    // largest, the nearest after / before `code`.
    std::optional<QString> first_code() const;
    std::optional<QString> last_code() const;
    std::optional<QString> next_code(const QString& code) const;
    std::optional<QString> previous_code(const QString& code) const;
    // Quick find: the highest code whose `column` (number, number_latin,
    // iran_code or barcode) equals `text`.
    std::optional<QString> find_by(const QString& column, const QString& text) const;

    // Where the item is quoted, nullopt when nowhere.
    std::optional<QString> use_of(const QString& code) const;

    // The checks of a save in their order (code, name, main unit, the two
    // factors, repeated code, repeated name); nullopt when they pass.
    // `loaded` is the stored item being edited (none for a new item).
    std::optional<item_result> check(const item_record& r, const item_record* loaded) const;

    // Stores `r`: a new item when `loaded` is empty. A used item is stored
    // only with `used_confirmed`, and then keeps its code and name. A new
    // item takes `today` as its creation date. A code change of an unused
    // item takes its side rows and pictures to the new code.
    item_result save(item_record r, const std::optional<item_record>& loaded, bool used_confirmed,
                     const companies::log_actor& actor, const QString& today);
    // Deletes the loaded item with its side rows and pictures unless it is
    // used.
    item_result remove(const item_record& loaded, const companies::log_actor& actor);

private:
    std::optional<QString> key_where(const QString& sql, const QVariantList& params) const;
    std::optional<QVariantMap> stored_row(const QString& code) const;
    bool taken(const QString& column, const QString& value, const QString& except) const;
    void write_side_rows(const QString& code, const item_record& r);
    void remove_side_rows(const QString& code);

    connection& conn_;
    short company_;
};

// The item's creation date as its box shows it: the empty mask when blank.
QString shown_date(const QVariant& stored);

} // namespace kavon::items
