#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "database/routines/routine.h"
#include "database/store/declared_query.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat {

// The secretariat's lists of finalised letters that still lack something
// (a return date from a referral, an archive mark, a look) and its receipt
// list of referred letters. Each lists rows of the company's letters over a
// range of registration dates, read a page at a time; none writes.
enum class exception_rows {
    last_referral,    // each incoming letter once, with the place of its last referral line (an empty place hides it)
    open_referrals,   // each referral line of an incoming letter without a return date
    unarchived,       // incoming or outgoing letters not archived
    seen,             // incoming or outgoing letters seen (or not seen)
};

struct exception_list_decl {
    QString form_name;      // the screen, also its grid layout file
    QString caption;
    exception_rows rows = exception_rows::last_referral;
    bool row_range = false;       // the register-row boxes `mdaftar_num1` .. `mdaftar_num2`
    // The kind pair `only_output` / `only_input` with its captions; without
    // it the list holds incoming letters.
    bool kind_pair = false;
    QString output_caption, input_caption;
    bool seen_pair = false;       // `view1` "رويت شده" / `view2` "رويت نشده"
    // The grid takes its saved layout again at each listing (else it keeps
    // what the user made of it).
    bool layout_each_listing = false;
    // The dates open over every letter of the company, of any kind and
    // finalised or not (else over the finalised letters of the list's kind,
    // with the register rows).
    bool dates_over_every_letter = false;
};

const exception_list_decl& referral_receipts();   // kavon_rasead_arja
const exception_list_decl& open_referrals();      // kavon_arja_date
const exception_list_decl& unarchived_letters();  // kavon_baygan
const exception_list_decl& seen_letters();        // kavon_nameh_view
const std::vector<const exception_list_decl*>& exception_lists();

// The receipt lists of the secretariat's incoming and outgoing letters
// (`kavon_rasead_in`, `kavon_rasead_out`), declared over the receipt list;
// they open the secretariat's registers and print nothing.
const receipt_list_decl& secretariat_incoming_receipts();
const receipt_list_decl& secretariat_outgoing_receipts();

// What a listing was asked for: dates as typed (the blank mask or '' sets
// no bound), register rows (0 sets none), the kind and whether seen.
struct exception_filter {
    QString from_date, to_date;
    qint64 from_row = 0, to_row = 0;
    letters::letter_kind kind = letters::letter_kind::incoming;
    bool seen = true;
};

// What the boxes open with: the receipt list's rule over the finalised
// incoming letters, or (dates_over_every_letter) the first and last
// registration dates of all the company's letters, the first date by
// `check_date_report` as there; register rows stay empty then.
receipt_bounds exception_defaults(const store::login& who, const exception_list_decl& decl);

// The query a listing's pages are read by, its rows in the list's order:
// register number first, then (the referral lists) the line's place.
store::declared_query exception_query(const store::login& who, const exception_list_decl& decl,
                                      const exception_filter& filter);

// The grid's columns of the list, in order, and their captions; the
// letters' lists add the party columns of both kinds, hidden, for their
// print layouts.
QStringList exception_fields(const exception_list_decl& decl);
QStringList exception_captions(const exception_list_decl& decl);
// The columns of the grid shown while `kind` is listed (a letters' list
// shows the receiving unit for incoming letters, the sending unit for
// outgoing ones; the parties' columns never).
bool exception_column_shown(const exception_list_decl& decl, const QString& field, letters::letter_kind kind);

// The grid's values of one page of the query's rows; `letters` reads the
// letters of the listed kind.
std::vector<QVariantList> exception_page(const letters::letter_store& letters, const exception_list_decl& decl,
                                         const routines::record_set& page);

} // namespace kavon::secretariat
