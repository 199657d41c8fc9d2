#pragma once
// The merged list of a person's statement: every line the other tabs
// computed last, each as one text of labels and values with its kind and
// date, in the order the tabs were computed. A tab computed again replaces
// its lines; a computation for another person or other dates starts the
// list afresh.
#include <QString>
#include <QVariantList>
#include <vector>

#include "statements/statement_sources.h"

namespace kavon::store {
class query_model;
}

namespace kavon::statements {

enum class tab_kind;

struct merged_line {
    QString attach;    // "شرح"
    QString no_sanad;  // "نوع سند"
    QString date;      // "تاريخ"
};

// The lines of a tab's rows (every row read), composed as the tab's kind
// composes them.
std::vector<merged_line> tab_merged_lines(tab_kind kind, store::query_model& rows);
std::vector<merged_line> item_merged_lines(tab_kind kind, const std::vector<item_line>& lines);

class merged_lines {
public:
    void replace(int tab, tab_kind kind, const statement_inputs& in, std::vector<merged_line> lines);
    // Every line, each as attach, no_sanad, date.
    std::vector<QVariantList> rows() const;
    size_t size() const;

private:
    struct part {
        int tab;
        std::vector<merged_line> lines;
    };
    std::vector<part> parts_;   // in the order computed
    bool started_ = false;
    statement_inputs for_{};
};

} // namespace kavon::statements
