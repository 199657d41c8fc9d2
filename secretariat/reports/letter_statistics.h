#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/register_store.h"

namespace kavon::secretariat::reports {

// How a statistic groups the finalised letters it counts.
enum class statistic_grouping {
    column,    // by a column of the letter (an empty value is a row of its own)
    centre,    // by the name of the letter's centre (a code matching no centre is not counted)
    project,   // by the name of the letter's project (likewise)
    kinds,     // by dispatch kind, letter type, class and priority, one block each
};

// One of the letter statistics: the screen, what it groups by, the key
// column its rows and print carry, and its print layout.
struct statistic_decl {
    QString form_name;      // the screen, also its grid layout file
    QString caption;
    statistic_grouping grouping = statistic_grouping::column;
    QString group_column;   // the letter's column grouped (column grouping)
    QString key_field;      // the key column of the rows ("mozoh", "center_name" ...)
    QString key_caption;    // the grid's caption of the key
    QString print_form;     // the print layout
    QString print_caption;  // the layout's caption of the key
};

// The five statistics: subject, actioner, centre, project, kinds.
const std::vector<statistic_decl>& letter_statistics();
const statistic_decl* find_statistic(const QString& form_name);

// One row of a statistic: the key and the letters counted of each kind.
struct statistic_row {
    QString key;
    qint64 incoming = 0;   // in_nameh, kind 1
    qint64 outgoing = 0;   // out_nameh, kind 2
    qint64 internal = 0;   // int_nameh, kind 3
    qint64 all = 0;        // sum_nameh, every kind (4 and 5 count here only)
    bool operator==(const statistic_row&) const = default;
};

// The labels of the four blocks of the kinds statistic, in their order.
const QStringList& kind_block_labels();

// The finalised letters of the company whose registration date lies in
// from .. to (both ends included; an empty text or the blank mask sets no
// bound), counted per key: keys in Persian order; the kinds statistic
// block by block in the labels' order, each block's values in Persian order
// and its empty value left out.
std::vector<statistic_row> count_letters(const store::login& who, const statistic_decl& decl, const QString& from,
                                         const QString& to);

// The dates a statistic opens with: the company's latest registration date
// of any letter (any kind, final or not) as `to`, and as `from` the earliest
// one when the secretariat's `check_date_report` is 1, else the latest one.
// Without letters both are the blank mask. A missing settings row reads as
// its defaults.
struct statistic_dates {
    QString from, to;
};
statistic_dates statistic_defaults(const store::login& who);

} // namespace kavon::secretariat::reports
