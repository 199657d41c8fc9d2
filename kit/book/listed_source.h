#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
class report_rows;
} // namespace kavon

namespace kavon::kit {

// The rows of a book over a table whose rows have no key (a day book, a
// call log): the login's company's rows of `table` in `columns`, narrowed
// by the search and listed in `order` (each column ascending or not), read
// a page at a time. A field of the grid that is no column of the table is
// asked of `computed`, after `read_page` saw the page (names looked up for
// the page's codes at once).
class listed_source : public book_source {
public:
    listed_source(const store::login& who, QString table, QStringList columns, std::vector<std::pair<QString, bool>> order);

    store::declared_query key_query() const override;
    std::optional<store::declared_query> listing(const std::vector<search_condition>& conditions) const override;
    std::vector<QVariant> find(const std::vector<search_condition>&) const override { return {}; }
    std::vector<QVariantList> rows(const std::vector<QVariant>&, const QStringList&) const override { return {}; }
    std::vector<QVariantList> page_rows(const routines::record_set& page, const QStringList& fields) const override;

protected:
    // Conditions every listing holds besides the company's (a kind left out).
    virtual void narrow(store::declared_query& query) const { (void)query; }
    virtual void read_page(const routines::record_set& page) const { (void)page; }
    virtual QVariant computed(const QString& field, const QVariantList& row) const
    {
        (void)field;
        (void)row;
        return {};
    }
    // The place of a column in each row; -1 for none.
    int column(const QString& name) const { return int(columns_.indexOf(name)); }
    const store::login& who() const { return who_; }
    // The distinct non-blank values of a column in the page, trimmed.
    QVariantList distinct_values(const routines::record_set& page, const QString& name) const;

private:
    store::login who_;
    QString table_;
    QStringList columns_;
    std::vector<std::pair<QString, bool>> order_;
};

// The rows a book's print copies: those listed, in their sort and filter.
// While the grid shows the list in its own order, unfiltered, they are read
// again a page at a time along the list's order and the list keeps none of
// them (a year's rows print in the memory of a page); else the grid's rows.
std::shared_ptr<const report_rows> printed_rows(const book_screen& screen);

// A book's print over the rows listed, in their sort and filter, through
// the print form `def`, with `texts` (control, text) filled into its header;
// null (nothing shown) while the list is empty.
QWidget* show_listed_print(const book_screen& screen, const print_form_def& def, const report_context& context,
                           const std::vector<std::pair<QString, QString>>& texts);

// The text of a panel's box as the search reads it, trimmed: a date box's
// date, a list's or a line's text.
QString panel_text(const search_panel& panel, const QString& box);

} // namespace kavon::kit
