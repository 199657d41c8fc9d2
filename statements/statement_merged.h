#pragma once
// The merged list of a person's statement: every row the other tabs
// computed last, each as one text of labels and values with its kind and
// date, in the order the tabs were computed. The list keeps no lines of
// its own: it reads the tabs' rows (the models their grids show) and
// composes a line when it is shown, printed or exported, a page of each
// tab's rows at a time as the grid is walked down. A tab computed again
// replaces its rows; a computation for another person or other dates
// starts the list afresh.
#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <vector>

#include "statements/statement_sources.h"

namespace kavon::statements {

enum class tab_kind;

struct merged_line {
    QString attach;    // "شرح"
    QString no_sanad;  // "نوع سند"
    QString date;      // "تاريخ"
};

class merged_lines : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit merged_lines(QObject* parent = nullptr);
    ~merged_lines() override;

    // Tab `tab`'s rows (`rows`, its grid's model, which outlives its place
    // here or tells when it goes) after the other tabs' rows, in place of
    // the tab's rows before.
    void replace(int tab, tab_kind kind, const statement_inputs& in, QAbstractItemModel* rows);
    // The line of a row shown.
    merged_line line(int row) const;
    // Every line, each as attach, no_sanad, date (every tab's rows read).
    std::vector<QVariantList> rows();
    // How many lines there are (every tab's rows read).
    size_t size();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    struct part {
        int tab = -1;
        tab_kind kind{};
        const QAbstractItemModel* key = nullptr;   // the rows' identity, also once gone
        QPointer<QAbstractItemModel> rows;
        std::vector<int> columns;                   // the template's columns in the rows
        int date = -1;
        int shown = 0;                              // rows of the part listed
    };
    void listen(const part& p);
    void start_over();
    // Lists up to `wanted` more rows, the parts in order: a part's rows
    // follow only once every earlier part is listed whole; `read` lets a
    // part read its next page.
    void list_more(int wanted, bool read);
    bool finished(const part& p) const;

    std::vector<part> parts_;   // in the order computed
    int shown_ = 0;
    bool started_ = false;
    statement_inputs for_{};
};

} // namespace kavon::statements
