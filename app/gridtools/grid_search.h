#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include "kit/grid/grid_proxy.h"
#include "services/data/text_helpers.h"

namespace kavon::kit {
class data_grid;
}

namespace kavon::gridtools {

// What the search and filter dialogs share for as long as the program runs.
struct search_state {
    QString phrase;              // the last confirmed phrase, normalised
    int start = 2;               // 1: from the current row; 2: from the first row
    int answer = 0;              // 1 after the dialog's OK, 0 after its Cancel
    int left = 0, top = 0;       // where the dialog stood when last closed by a button
    bool combined = false;       // word by word
    bool all_words = false;      // word by word: every word (AND) or one (OR)
};
search_state& shared_search_state();

// The phrase as the tools compare it, as every search does
// (services/data/text_helpers).
using kavon::normalise_phrase;
// Its first three words, trimmed; missing words are empty.
QStringList phrase_words(const QString& normalised);

// The messages of the grid tools.
inline const QString choose_column_message = QStringLiteral(" لطفا يك ستون را انتخاب نماييد ... ");
inline const QString phrase_refused_message =
    QStringLiteral(" لطفا عبارت را صحيح وارد نماييد ..... جستجو امكان پذير نيست ");
inline const QString trouble_message = QStringLiteral("مشكلي وجود دارد  ");

// How a phrase is compared with a column: as a number when the value in the
// row the tool starts from is a number, else as text.
struct phrase_match {
    bool number = false;
    double value = 0;            // number: the phrase's leading number
    QString phrase;              // text: the trimmed phrase ("%" and "_" are wildcards)
    QStringList words;           // text, word by word: three words
    bool combined = false;
    bool all_words = false;
    // The LIKE patterns, case folded: "%phrase%" and "%word%".
    QString phrase_pattern;
    QStringList word_patterns;
};
phrase_match match_for(const QVariant& sample, const search_state& state);

// The search's own test of one cell: a number equal to the phrase's number;
// the whole phrase as a LIKE pattern inside the text (case ignored); word by
// word, the words contained in the trimmed text (an empty word counts as
// found with AND, as not found with OR).
bool search_matches(const phrase_match& match, const QVariant& cell);
// The filter's test: the same, except that word by word every word is a
// LIKE pattern (case ignored) and empty words after the first take no part.
bool filter_matches(const phrase_match& match, const QVariant& cell);

// One search step in `column` from the state's start: the first matching row
// is added to the selected rows and made current; its row, or -1 when none
// matched (the last row is then current and nothing is marked).
int search_step(kit::data_grid& grid, int column, const search_state& state);

// One filter pass: an empty phrase clears the filter; otherwise the filter is
// replaced. False when there is no row whose value could give the kind of
// comparison (the present filter leaves no rows).
bool filter_step(kit::data_grid& grid, int column, const search_state& state);

// Orders the grid by the column; an empty grid is left alone.
void sort_grid(kit::data_grid& grid, int column, Qt::SortOrder order);

// The column's underlying numbers added up over the rows the grid shows.
double column_total(const kit::data_grid& grid, int column);
// The same as the grid tool shows it: a column whose every number is whole
// (amounts) added exactly and wide, a total past an amount's range said so;
// any other through column_total.
QString column_total_text(const kit::data_grid& grid, int column);

} // namespace kavon::gridtools
