/*
 * Answers a record screen from an ordered map held in memory. One object is both the save rules
 * and the source of keys; the screen class owns it and hands it out through rules(). A row's key
 * lives as the map key: load() adds it as "serial" to the copy it returns, and save() strips it
 * again before comparing or storing. A test seeds the rows when it makes the screen, then can read
 * the map and the count of saves directly.
 */
#pragma once
// A small register kept in memory behind a record screen, for the kit's
// tests: names (and a flag) under whole-number keys.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <map>

#include "kit/record/record_screen.h"
#include "tests/support/gui_test.h"

namespace kavon::test {

using kit::field_row;
using record::list_row;
using record::record_rights;
using record::record_rules;
using record::record_screen;
using record::record_screen_declaration;
using record::record_source;
using store::save_outcome;

// The smallest register: names (and a flag) under whole-number keys, kept
// in memory, with the save rules every register has: a name is unique, a
// record changed or deleted since it was loaded is not overwritten.
class memory_rules : public record_rules, public record_source {
public:
    std::map<qint64, field_row> rows;
    int saves = 0;

    record_source& keys() override { return *this; }
    std::optional<QVariant> first_key() override
    {
        return rows.empty() ? std::nullopt : std::optional<QVariant>(QVariant(rows.begin()->first));
    }
    std::optional<QVariant> last_key() override
    {
        return rows.empty() ? std::nullopt : std::optional<QVariant>(QVariant(rows.rbegin()->first));
    }
    std::optional<QVariant> key_after(const QVariant& key) override
    {
        auto it = rows.upper_bound(key.toLongLong());
        return it == rows.end() ? std::nullopt : std::optional<QVariant>(QVariant(it->first));
    }
    std::optional<QVariant> key_before(const QVariant& key) override
    {
        // lower_bound gives the first key not below the asked one, so the entry before it is
        // strictly smaller whether or not the asked key exists: with keys 1 and 4, both 2 and 4
        // give 1. In an empty map begin() is also end(), so that case ends here too.
        auto it = rows.lower_bound(key.toLongLong());
        if (it == rows.begin())
            return std::nullopt;
        return QVariant(std::prev(it)->first);
    }
    bool exists(const QVariant& key) override { return rows.count(key.toLongLong()) > 0; }

    std::optional<field_row> load(const QVariant& key) override
    {
        auto it = rows.find(key.toLongLong());
        if (it == rows.end())
            return std::nullopt;
        field_row row = it->second;
        row.insert(QStringLiteral("serial"), it->first);
        return row;
    }

    // An empty `loaded` means a new record. The name is checked first, so a duplicate is refused
    // even when the loaded record has since gone; the vanished and changed checks follow, and
    // nothing is written until all have passed.
    save_outcome save(const field_row& row, const std::optional<field_row>& loaded) override
    {
        // The record's own key is left out of the name check, or saving it under an unchanged name
        // would be refused.
        const qint64 own = loaded ? loaded->value(QStringLiteral("serial")).toLongLong() : 0;
        for (const auto& [k, v] : rows)
            if (k != own && v.value(QStringLiteral("name")) == row.value(QStringLiteral("name")))
                return save_outcome::refused(QStringLiteral("نام تكراري است"));
        field_row stored = row;
        stored.remove(QStringLiteral("serial"));
        if (loaded) {
            auto it = rows.find(own);
            if (it == rows.end())
                return save_outcome::vanished();
            // The snapshot came from load() with its serial added; left in, it would make an
            // untouched record look changed.
            field_row before = *loaded;
            before.remove(QStringLiteral("serial"));
            if (it->second != before)
                return save_outcome::changed();
            it->second = stored;
            ++saves;
            return save_outcome::done(own);
        }
        // One above the highest key, so gaps are not refilled: 1, 2 and 5 give 6. Deleting the
        // last record frees its number.
        const qint64 key = rows.empty() ? 1 : rows.rbegin()->first + 1;
        rows[key] = stored;
        ++saves;
        return save_outcome::done(key);
    }

    // Only the serial counts here: a record changed since it was loaded is still deleted.
    save_outcome remove(const field_row& loaded) override
    {
        return rows.erase(loaded.value(QStringLiteral("serial")).toLongLong()) > 0 ? save_outcome::done()
                                                                                    : save_outcome::vanished();
    }

    std::vector<list_row> list(const QStringList& columns) override
    {
        std::vector<list_row> out;
        for (const auto& [k, v] : rows) {
            QStringList cells;
            for (const QString& c : columns)
                cells << (c == QStringLiteral("serial") ? QString::number(k) : v.value(c).toString());
            out.push_back({QVariant(k), cells});
        }
        return out;
    }
};

inline field_row named(const QString& name, int flag = 0)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("flag"), flag}};
}

class name_screen : public record_screen {
public:
    memory_rules data;
    record_rights rights;

    // `adjust` changes the declaration before the screen is built.
    explicit name_screen(std::map<qint64, field_row> rows,
                         const std::function<void(record_screen_declaration&)>& adjust = {})
        : record_screen(declare(adjust))
    {
        // The base is constructed before `data` exists, so the rows can only be put in here, after
        // the screen was built from the declaration alone.
        data.rows = std::move(rows);
    }

    static record_screen_declaration declare(const std::function<void(record_screen_declaration&)>& adjust = {})
    {
        record_screen_declaration d;
        d.form_name = QStringLiteral("name_screen");
        d.caption = QStringLiteral("نام");
        d.key_column = QStringLiteral("serial");
        kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("كد"), QStringLiteral("serial"),
                                            10, kit::field_kind::code);
        serial.owned = false;
        serial.listed = 2;
        kit::field_decl name = kit::field(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("name"), 30);
        name.required = true;
        name.required_message = QStringLiteral("نام وارد نشده است");
        name.listed = 1;
        kit::field_decl flag = kit::field(QStringLiteral("mflag"), QStringLiteral("فعال"), QStringLiteral("flag"), 0,
                                          kit::field_kind::check, 1);
        d.fields = {serial, name, flag};
        d.own_tabs = {QStringLiteral("بيشتر")};
        // Runs last, on the filled declaration, so it can replace anything set above.
        if (adjust)
            adjust(d);
        return d;
    }

    QLineEdit* name() const { return field_as<QLineEdit>(QStringLiteral("mname")); }
    QString shown() const { return name()->text(); }

protected:
    record_rules& rules() override { return data; }
    record_rights rights_now() override { return rights; }
};


} // namespace kavon::test
