#pragma once
// Posting a depreciation voucher into the ledger: every line checked
// against the chart of accounts and the centre and project lists, the
// balance, then one transaction under the company's voucher lock that
// numbers the voucher and writes its header, lines, history row and the
// asset log row.
#include <QString>
#include <vector>

#include "assets/depreciation/voucher_lines.h"
#include "database/store/register_store.h"

namespace kavon::assets {

namespace posting_texts {
inline const QString right = QStringLiteral("right_amval_sodor_sanad");
inline const QString nothing = QString::fromUtf8(" اطلاعاتي جهت انتقال وجود ندارد ....  ");
inline const QString unbalanced = QString::fromUtf8(" سند تراز نميباشد .... انتقال اسناد امكان پذير نيست ");
inline const QString question = QString::fromUtf8(" اشکال تايپي وجود ندارد ..... آيا مايليد سند صادر گردد ");
inline const QString header_text = QString::fromUtf8("سند استهلاک اموال");
inline const QString log_word = QString::fromUtf8("ايجاد");
inline const QString log_text = QString::fromUtf8(" اموال توليد سند حسابداري به شماره ");
// The notice: " سند شماره " S " با شماره پيگيري " P " ايجاد گرديد ".
QString posted_notice(qint64 serial, qint64 paygir);
// The seventeen line checks' texts, in their order.
const std::vector<QString>& line_check_texts();
} // namespace posting_texts

// The first line that fails a check (its index and text), or none with the
// totals of the debits and credits.
struct voucher_check {
    int line = -1;
    QString text;
    qint64 debit = 0;
    qint64 credit = 0;
    bool passed() const { return text.isEmpty(); }
};
// The lines checked in order; no line: `nothing`; a voucher that does not
// balance: `unbalanced` (line -1).
voucher_check check_voucher(connection& conn, short company, const std::vector<voucher_line>& lines, int col_width);

struct posted_voucher {
    qint64 serial = 0;
    QString date;
    qint64 paygir = 0;
    qint64 radif_date = 0;
};
struct posting_result {
    bool posted = false;
    QString message;       // why not: the right gone, a check failing meanwhile
    int line = -1;         // the failing line
    posted_voucher voucher;
};
// Posts the lines as one voucher: the right and the checks again, the
// serial after the company's latest voucher (`first_sanad` for its first,
// then undated), its date that voucher's, the next tracking number and
// sequence of the date, all taken inside the transaction under the lock.
posting_result post_voucher(const store::login& who, const std::vector<voucher_line>& lines, const ledger_setup& setup);

} // namespace kavon::assets
