/*
 * Searches, filters, sorts and totals one column of a grid. For search and filter, the shared
 * state is first turned into a phrase_match, with one sample cell deciding between number and
 * text, and that match is then tested against the cells. Searching moves the current row and
 * selection, while filtering hands the grid's proxy a test to run on source rows. Totals are added
 * as whole numbers where possible and as doubles otherwise.
 */
#include "app/gridtools/grid_search.h"

#include "kit/grid/data_grid.h"
#include "database/amount_range.h"
#include "kit/grid/grid_values.h"
#include "services/data/decimal.h"
#include "services/data/text_helpers.h"

namespace kavon::gridtools {

search_state& shared_search_state()
{
    // One object made on the first call and kept until the program ends, so references to it stay
    // valid between dialog rounds.
    static search_state state;
    return state;
}

QStringList phrase_words(const QString& normalised)
{
    QStringList words;
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
        // A word is taken only up to a blank that follows it: "ali reza " gives "ali", "reza" and
        // an empty third. Once no blank is left, the remaining places are filled with empty words,
        // so the list has three entries whatever the phrase.
        const qsizetype blank = normalised.indexOf(u' ', from);
        if (from >= normalised.size() || blank < 0) {
            words << QString();
            from = normalised.size();
            continue;
        }
        words << trim_blanks(normalised.mid(from, blank - from));
        from = blank + 1;
    }
    return words;
}

// Both the number and the text forms are prepared here, once, so that testing a cell needs no
// further work on the phrase. The sample's type alone picks the form: over a numeric cell even a
// phrase of letters is compared as a number.
phrase_match match_for(const QVariant& sample, const search_state& state)
{
    phrase_match match;
    match.number = kit::is_number(sample);
    match.value = kit::leading_number(state.phrase);
    match.phrase = trim_blanks(state.phrase);
    match.words = phrase_words(state.phrase);
    match.combined = state.combined;
    match.all_words = state.all_words;
    // Folded here because like_contains folds only the cell's text: "Ali" is stored as "%ali%".
    match.phrase_pattern = u'%' + match.phrase.toCaseFolded() + u'%';
    for (const QString& word : match.words)
        match.word_patterns << u'%' + word.toCaseFolded() + u'%';
    return match;
}

namespace {

// `pattern` is already "%...%" and case folded.
bool like_contains(const QString& text, const QString& pattern)
{
    return like_match(text.toCaseFolded(), pattern);
}

} // namespace

bool search_matches(const phrase_match& match, const QVariant& cell)
{
    if (match.number)
        return !cell.isNull() && kit::cell_number(cell) == match.value;
    if (!match.combined)
        return !cell.isNull() && like_contains(cell.toString(), match.phrase_pattern);
    const QString text = cell.toString().trimmed();
    int found = 0;
    for (const QString& word : match.words) {
        // For "ali", "reza" and an empty third word, AND counts the empty one as found and needs 3
        // of 3, so both real words must occur. With OR the empty word counts as missing and the
        // first real hit returns. This containment test respects letter case.
        const bool here = word.isEmpty() ? match.all_words : text.contains(word);
        if (here && !match.all_words)
            return true;
        found += here ? 1 : 0;
    }
    return match.all_words && found == int(match.words.size());
}

bool filter_matches(const phrase_match& match, const QVariant& cell)
{
    if (cell.isNull())
        return false;
    if (match.number)
        return kit::cell_number(cell) == match.value;
    const QString text = cell.toString();
    if (!match.combined)
        return like_contains(text, match.phrase_pattern);
    const QString folded = text.toCaseFolded();
    bool result = like_match(folded, match.word_patterns.value(0));
    for (int i = 1; i < match.words.size(); ++i) {
        // An empty word has the pattern "%%", which fits any text; taking part in an OR it would
        // let every row through.
        if (match.words[i].isEmpty())
            continue;
        const bool here = like_match(folded, match.word_patterns[i]);
        result = match.all_words ? (result && here) : (result || here);
    }
    return result;
}

int search_step(kit::data_grid& grid, int column, const search_state& state)
{
    kit::grid_proxy* proxy = grid.proxy();
    proxy->fetch_all();
    const int rows = proxy->rowCount();
    if (rows == 0 || column < 0 || column >= proxy->columnCount())
        return -1;
    int start = 0;
    // Starts below the current row, but not past the end: with 10 rows and row 9 current, row 9 is
    // tested again. With no current row (-1) it starts at 0.
    if (state.start == 1)
        start = qMin(grid.current_row() + 1, rows - 1);
    const phrase_match match = match_for(proxy->value(start, column), state);
    for (int r = start; r < rows; ++r)
        if (search_matches(match, proxy->value(r, column))) {
            grid.add_selected_row(r);
            return r;
        }
    // NoUpdate moves the current cell and leaves the selected rows as they were.
    grid.selectionModel()->setCurrentIndex(proxy->index(rows - 1, column), QItemSelectionModel::NoUpdate);
    return -1;
}

bool filter_step(kit::data_grid& grid, int column, const search_state& state)
{
    kit::grid_proxy* proxy = grid.proxy();
    if (trim_blanks(state.phrase).isEmpty()) {
        proxy->clear_row_filter();
        return true;
    }
    if (proxy->rowCount() == 0 || column < 0 || column >= proxy->columnCount())
        return false;
    // The sample comes from the rows now shown, so a filter that hides every row must be cleared
    // with an empty phrase before a new one can be set.
    const int sample_row = grid.current_row() >= 0 ? grid.current_row() : 0;
    const phrase_match match = match_for(proxy->value(sample_row, column), state);
    // The match is captured by value because the proxy keeps the test after this function and its
    // locals are gone.
    proxy->set_row_filter([match, column](const QAbstractItemModel& source, int row) {
        return filter_matches(match, source.data(source.index(row, column), Qt::EditRole));
    });
    return true;
}

void sort_grid(kit::data_grid& grid, int column, Qt::SortOrder order)
{
    if (grid.row_count() == 0 || column < 0)
        return;
    grid.proxy()->sort_by(column, order);
}

QString column_total_text(const kit::data_grid& grid, int column)
{
    const kit::grid_proxy* proxy = grid.proxy();
    proxy->fetch_all();
    // Two amounts of 9,000,000,000,000,000,000 already pass the 64-bit limit of about 9.22
    // quintillion; the wide sum holds them, and the range is checked once at the end.
    __int128 total = 0;
    const int rows = proxy->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant v = proxy->value(r, column);
        if (v.isNull() || !v.isValid())
            continue;
        const std::optional<qint64> whole =
            kit::is_number(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float ? whole_amount(v)
                                                                                                     : std::nullopt;
        // One value that is not a whole amount drops the sum so far and has the column added again
        // as doubles. Cells typed as floating point always come here, even when they hold 5.0.
        if (!whole)
            return kit::format_total(column_total(grid, column));
        total += *whole;
    }
    const std::optional<qint64> shown = amount_in_range(total);
    return shown ? kit::format_total(*shown) : amount_range_text;
}

double column_total(const kit::data_grid& grid, int column)
{
    const kit::grid_proxy* proxy = grid.proxy();
    proxy->fetch_all();
    // A double holds each whole number exactly only up to 9,007,199,254,740,992, which is why
    // column_total_text tries the exact sum first.
    double total = 0;
    const int rows = proxy->rowCount();
    for (int r = 0; r < rows; ++r)
        total += kit::cell_number(proxy->value(r, column));
    return total;
}

} // namespace kavon::gridtools
