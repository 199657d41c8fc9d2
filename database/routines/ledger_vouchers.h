#pragma once
#include <QString>
#include <optional>

namespace kavon {
class connection;
}

namespace kavon::routines {

// The latest voucher of a company's ledger: the largest serial and the
// latest date (`hasab_max_min_date`, mode 1); none while the company has no
// voucher. The serial is read through the unique (company, serial) index.
struct latest_voucher {
    qint64 max_serial = 0;
    QString max_date;
};
std::optional<latest_voucher> hasab_max_min_date(connection& conn, short company);

// The next tracking number of the company's vouchers (largest + 1, 1 when
// there is none), read through the (company, paygir) index, and the next
// sequence of a date's vouchers.
qint64 next_voucher_tracking(connection& conn, short company);
qint64 next_voucher_of_date(connection& conn, short company, const QString& date);

} // namespace kavon::routines
