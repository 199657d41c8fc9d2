#pragma once
// The tables a contract's tests and benchmark make: the register's own,
// its film child tables, and the places that quote a contract.
#include <QStringList>

namespace kavon::test {

// The party the tests' contracts name, person 11 of company 1: a save
// names only a person who stands.
inline const QString contract_party_row =
    QStringLiteral("INSERT INTO file_person (company, serial, no_person, name, family) VALUES (1, '11', 1, 'علي', 'احمدي')");

inline const QStringList contract_own_tables{
    QStringLiteral("gharar_sanad"),      QStringLiteral("gharar_sanad_part"),     QStringLiteral("gharar_sanad_money"),
    QStringLiteral("gharar_sanad_kasr"), QStringLiteral("gharar_sanad_save"),     QStringLiteral("gharar_setup"),
    QStringLiteral("gharar_carbar_control"), QStringLiteral("stock_part")};

inline const QStringList contract_film_tables{
    QStringLiteral("gharar_sanad_mot"),     QStringLiteral("gharar_sanad_film"),     QStringLiteral("gharar_sanad_lavazam"),
    QStringLiteral("gharar_sanad_write"),   QStringLiteral("gharar_sanad_zamanat"),  QStringLiteral("gharar_sanad_sharakat"),
    QStringLiteral("gharar_sanad_aghsat"),  QStringLiteral("gharar_sanad_pardakhat")};

inline const QStringList contract_quoting_tables{
    QStringLiteral("sale_request_radif"),   QStringLiteral("kharid_request_radif"), QStringLiteral("stock_request_radif"),
    QStringLiteral("hasab_sanad_radif"),    QStringLiteral("nagad_sanad"),          QStringLiteral("stock_book_radif"),
    QStringLiteral("stock_to_stock_radif"), QStringLiteral("stock_movagat_radif"),  QStringLiteral("sale_pas_barg"),
    QStringLiteral("sale_pas_doreh"),       QStringLiteral("sale_pas_request"),     QStringLiteral("tolid_program"),
    QStringLiteral("tolid_generate"),       QStringLiteral("sale_book_radif"),      QStringLiteral("sale_book"),
    QStringLiteral("kavon_sanad")};

} // namespace kavon::test
