#pragma once
// The treasury's documents, banks and bank movements as the dashboard reads
// them: typed reads over `nagad_sanad` and `nagad_bank`, every value bound.
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::viewers::dashboard {

// Which treasury documents a list takes: always the company's final,
// not void ones; the kinds (`no_sanad`) and cheque states asked for
// (empty: any), cashed or not (`vosol`), whatever their date.
struct treasury_filter {
    QVector<int> kinds{};
    QVector<int> situations{};
    std::optional<int> vosol{};
};

// One treasury document with its party's name.
struct treasury_document {
    qint64 serial = 0;
    qint64 money_res = 0;
    qint64 money_pay = 0;
    QString resead_date;
    QString person_name;   // family, name and title, single blanks between
};

// A party's name as the lists show it, by the party's serial.
using party_name_of = std::function<QString(const QString& person)>;

// The company's documents the filter takes, newest (highest serial) first,
// each named by `name_of` its party (a party unknown there: empty).
std::vector<treasury_document> treasury_documents(connection& conn, short company, const treasury_filter& filter,
                                                  const party_name_of& name_of);

// A bank account or cash box of the company and its balance.
struct bank_balance {
    qint64 serial = 0;
    QString name;   // bank, branch and account number joined by ","
    qint64 balance = 0;
};

// The company's banks and cash boxes, by serial, each at its opening balance.
std::vector<bank_balance> treasury_banks(connection& conn, short company);

// Money in and out of one bank up to a date.
struct bank_movement {
    qint64 in = 0;    // cash received (kind 1) and cashed cheques received (kind 3)
    qint64 out = 0;   // cash paid (kind 2) and cashed cheques paid (kind 4)
};

// Each bank's movements over the company's final, not void documents dated
// on or before `up_to`, by bank serial (a bank without any is absent).
std::map<qint64, bank_movement> bank_movements(connection& conn, short company, const QString& up_to);

} // namespace kavon::viewers::dashboard
