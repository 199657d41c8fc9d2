/*
 * Supplies the asset card tests with the tables to create, rows for the codes a card may name, and
 * one filled card to save. The tables must exist before put_card_codes writes to them; the four it
 * fills are also among those asset_card_tables returns, so a test that made the full set has them
 * already. The card's part, 12, is the item put_card_codes inserts under company 1, while the card
 * itself carries no company.
 */
#pragma once
#include <QStringList>
#include <QString>

#include "database/connection.h"
#include "database/store/register_store.h"

namespace kavon::test {

// The registers of the codes the tests' cards name, and those codes: item
// 12, centres 001 and 002, project 7, warehouses 1 and 2 (a save names
// only a code that stands).
inline const QStringList card_code_tables{QStringLiteral("stock_part"), QStringLiteral("center"),
                                          QStringLiteral("projeh"), QStringLiteral("stock_stock")};
// Plain inserts that never look for rows already there, so call it once after the tables are made
// or emptied. A second call would meet the same codes again.
inline void put_card_codes(connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, '12', 'ميز')"));
    // The codes are text and keep their leading zeros: a card that names centre 1 instead of 001
    // does not match these rows.
    for (const char* code : {"001", "002"})
        conn.exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, ?, ?)"),
                  {QString::fromLatin1(code), QStringLiteral("مركز ") + QString::fromLatin1(code)});
    conn.exec(QStringLiteral("INSERT INTO projeh (company, projeh_code, projeh_name) VALUES (1, '7', 'پروژه')"));
    for (const char* code : {"1", "2"})
        conn.exec(QStringLiteral("INSERT INTO stock_stock (company, serial, name) VALUES (1, ?, ?)"),
                  {QString::fromLatin1(code), QStringLiteral("انبار ") + QString::fromLatin1(code)});
}

// The tables the asset card's screen reads and writes.
inline QStringList asset_card_tables()
{
    return {QStringLiteral("amval_sanad"),  QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
            QStringLiteral("amval_asset"),  QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
            QStringLiteral("amval_sanad_save"), QStringLiteral("amval_carbar_control"), QStringLiteral("amval_setup"),
            QStringLiteral("amval_machine"), QStringLiteral("amval_tamir"), QStringLiteral("amval_moein"),
            QStringLiteral("stock_part"),   QStringLiteral("list_group"), QStringLiteral("tables_status"),
            QStringLiteral("carbar_control"), QStringLiteral("center"), QStringLiteral("projeh"),
            QStringLiteral("stock_stock"),  QStringLiteral("hasab_hasab"), QStringLiteral("file_person"),
            QStringLiteral("center_setup"), QStringLiteral("projeh_setup"), QStringLiteral("stock_setup")};
}

// An asset card as its screen hands it in, every rule met, without lines.
inline store::declared_record typed_card(const QString& label)
{
    // The amounts go in as typed text, and kharid_price has a thousands comma while tamam has
    // none, so a save of this card meets both forms. zarib and tolid are set to empty text and not
    // left out of the row.
    store::declared_record r;
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const auto set = [&r](const char* column, const QVariant& v) { r.row.set(QString::fromLatin1(column), v); };
    set("label", label);
    set("label_name", s("ميز كار"));
    set("pelak", QStringLiteral("P-1"));
    set("barcode", QStringLiteral("B-1"));
    set("serial", QStringLiteral("S-9"));
    set("model", QStringLiteral("M-2"));
    set("part", QStringLiteral("12"));
    set("unit", s("عدد"));
    set("tabag", s("اداري"));
    set("band", s("مبلمان"));
    set("moein", QStringLiteral("11"));
    set("moein_asset", QStringLiteral("8101"));
    set("taf_asset", QStringLiteral("20"));
    set("kharid_price", QStringLiteral("1,500"));
    set("tamam", QStringLiteral("1000"));
    set("date", QStringLiteral("1402/01/15"));
    set("ravash", s("مستقيم"));
    set("mofid", QStringLiteral("5"));
    set("zarib", QString());
    set("tolid", QString());
    set("asset_first", QStringLiteral("100"));
    set("asset_before", QStringLiteral("50"));
    set("attach", s("توضيح"));
    set("amani", 1);
    set("amani_person", s("احمد"));
    set("car", 1);
    set("car_number", QStringLiteral("12ب345"));
    // Handed out by value, so a test can spoil one column of its own copy to break a single rule
    // without touching another test's card.
    return r;
}

} // namespace kavon::test
