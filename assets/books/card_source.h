#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

namespace kavon::assets {

// The rows of a book over the company's asset cards: the keys are the
// labels, found in label order (by the label's bytes) and read a batch at
// a time; a page's shown columns are read at once, a field that is no
// column of the card asked of `computed` after `read_page` saw the page.
class card_source : public kit::book_source {
public:
    explicit card_source(const store::login& who) : who_(who) {}

    store::declared_query key_query() const override;
    std::vector<QVariant> find(const std::vector<kit::search_condition>& conditions) const override;
    store::key_stream stream(const std::vector<kit::search_condition>& conditions) const override;
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields) const override;

protected:
    // The rows meeting the conditions, in label order.
    store::declared_query found(const std::vector<kit::search_condition>& conditions) const;
    // Whether a field is made by `computed` rather than read.
    virtual bool is_computed(const QString& field) const { (void)field; return false; }
    // Columns a computed field is made of, read with every page.
    virtual QStringList needed() const { return {}; }
    // Sees a page's rows (the label first, then the columns read) before
    // its fields are made.
    virtual void read_page(const std::vector<QVariantList>& rows, const QStringList& columns) const
    {
        (void)rows;
        (void)columns;
    }
    virtual QVariant computed(const QString& field, const QVariantList& row, const QStringList& columns) const
    {
        (void)field;
        (void)row;
        (void)columns;
        return {};
    }
    const store::login& who() const { return who_; }

private:
    store::login who_;
};

// The distinct non-blank values of a column of the rows, trimmed.
QVariantList distinct_column(const std::vector<QVariantList>& rows, int column);
// The names of `codes` in `table` (the company's rows; the first row of a
// code names it).
QHash<QString, QString> names_of(connection& conn, short company, const QString& table, const QString& code,
                                 const QString& name, const QVariantList& codes);

} // namespace kavon::assets
