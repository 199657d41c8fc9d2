#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/background_value.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat {

// One column of a receipt list's grid.
struct receipt_column {
    QString field;      // the grid's and the print's column
    QString source;     // the letter query's column; empty: `field`
    QString caption;
    int twips = 0;
    bool hidden = false;
};

// A receipt list: the finalised letters of one register in a range of
// registration dates and register rows, printed with an empty column in
// which those who receive the letters sign. The two members differ only in
// what this declaration says.
struct receipt_list_decl {
    QString form_name;                   // the screen, also its grid layout file
    QString caption;
    letters::letter_kind kind = letters::letter_kind::incoming;
    std::vector<receipt_column> columns; // the grid's columns, in order
    QString register_form;               // the register screen "سند" opens
    QString register_right;              // the right that button needs
    QString print_form;                  // the print form of the print button; empty: none
    QString title_key;                   // its managed title
    // The edition whose letters are read.
    letters::letter_edition edition = letters::letter_edition::automation;
    // The grid takes its saved layout again at each listing (else it keeps
    // what the user made of it meanwhile).
    bool layout_each_listing = true;

    QStringList fields() const;
};

// The incoming (`kavon_auto_rasead_in`) and outgoing (`kavon_auto_rasead_out`)
// receipt lists.
const receipt_list_decl& incoming_receipts();
const receipt_list_decl& outgoing_receipts();
const std::vector<const receipt_list_decl*>& receipt_lists();

// The boxes of a receipt list as texts: the registration dates (the blank
// mask when empty) and the register rows ("" when empty).
struct receipt_bounds {
    QString from_date, to_date;
    QString from_row, to_row;
    // The earliest registration date whatever the rule (the blank mask
    // when none is found).
    QString first_date = QStringLiteral("    /  /  ");
    // The greatest register row and registration date are still being
    // read (`to_row` and `to_date` blank meanwhile); see receipt_opening.
    bool far_pending = false;
};

// What a receipt list opens with, over the company's finalised letters of
// its kind: the least and greatest register rows; the last registration
// date, and as the first date the earliest one when `check_date_report` is
// 1, else the last one. With no such letter: blank dates and rows. The
// settings row is read, never made.
receipt_bounds receipt_defaults(const letters::letter_store& letters);

// The same bounds as a list screen opens with them: where the kind's last
// letters hold no final one, its greatest finalised row and date take a
// pass over the kind's letters, which the first page of a list with the
// earliest date first does not need (it starts at the least row and date,
// and the greatest ones bound nothing among the finalised letters). Then
// `bounds` holds the least ones, `far_pending` is set and `far` reads the
// greatest ones as one row (row, date), to be run beside the window and
// taken with take_far_bounds. Otherwise as receipt_defaults, `far` empty.
struct receipt_opening {
    receipt_bounds bounds;
    std::optional<store::value_statement> far;
};
receipt_opening receipt_opening_bounds(const letters::letter_store& letters);
// Takes the answer of `far` (its row) into `bounds`.
void take_far_bounds(receipt_bounds& bounds, const QVariantList& row);

// The search of the letter query that lists a receipt list: finalised
// letters of the kind, registration dates between the bounds (a blank date
// sets no bound on its side), register rows between the bounds (0: none).
// `along_register`: the dates keep most of the letters (they hold every
// finalised one's date), so the first page is found walking the register.
letters::letter_search receipt_search(const QString& from_date, const QString& to_date, qint64 from_row,
                                      qint64 to_row, bool along_register = false);

// Whether dates `from_date` .. `to_date` hold every date of `opened`, the
// finalised letters' dates the list opened with (blank dates bound nothing).
bool receipt_dates_hold(const receipt_bounds& opened, const QString& from_date, const QString& to_date);

// The listed columns of the letters numbered `numbers`, in this order, read
// through the letter query (names and address looked up; '' for a party
// that is not found).
std::vector<QVariantList> receipt_rows(const letters::letter_store& letters, const receipt_list_decl& decl,
                                       const std::vector<qint64>& numbers);

} // namespace kavon::secretariat
