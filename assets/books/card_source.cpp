#include "assets/books/card_source.h"

#include <QSet>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "database/store/key_streams.h"

namespace kavon::assets {

namespace {

const QString cards_table = QStringLiteral("amval_sanad");
const QString label_column = QStringLiteral("label");
const QString company_column = QStringLiteral("company");

// Whether a condition keeps a share of the cards that the planner cannot
// know: a part of a text that no contains-search index holds (the notes,
// compared with the kaf and yeh folded), or, where the planner does not
// weigh ranges, a range of a column other than the label.
bool share_unknown(connection& conn, const std::vector<kit::search_condition>& conditions)
{
    const table_def& cards = schema::year().table(cards_table);
    for (const kit::search_condition& c : conditions) {
        if (c.what == kit::search_condition::kind::range && !conn.sql().weighs_ranges()
            && c.column.compare(label_column, Qt::CaseInsensitive) != 0)
            return true;
        if (c.what != kit::search_condition::kind::contains || c.value.toString().isEmpty())
            continue;
        bool indexed = false;
        for (const index_def& i : cards.indexes)
            indexed = indexed || (i.contains && i.columns.contains(c.column, Qt::CaseInsensitive));
        if (!indexed)
            return true;
    }
    return false;
}

// The conditions with each range of a column other than the label tested
// on each card: the cards looked among are a stretch of the label order.
std::vector<kit::search_condition> tested_along_labels(std::vector<kit::search_condition> conditions)
{
    for (kit::search_condition& c : conditions)
        if (c.what == kit::search_condition::kind::range && c.column.compare(label_column, Qt::CaseInsensitive) != 0) {
            c.what = kit::search_condition::kind::custom;
            c.build = [column = c.column, from = c.value, to = c.to](store::declared_query& q, const QVariant&) {
                q.range_row_tested(column, from, to);
            };
        }
    return conditions;
}

// Where the planner cannot tell how many cards hold a value, the columns
// leading the index (the company's, else any) that a condition on one
// other column than the label is best looked up through once the label
// order has shown too few cards: a value that few cards hold is found
// there, where the planner would walk every card in label order. The last
// such condition is taken: a book's own conditions come first, and most
// cards meet them. None where the planner can tell.
QStringList looked_up_through(connection& conn, const std::vector<kit::search_condition>& conditions)
{
    using kind = kit::search_condition::kind;
    if (conn.sql().weighs_ranges())
        return {};
    const table_def& cards = schema::year().table(cards_table);
    for (auto c = conditions.rbegin(); c != conditions.rend(); ++c) {
        if ((c->what != kind::equal && c->what != kind::range && c->what != kind::custom)
            || c->column.compare(label_column, Qt::CaseInsensitive) == 0
            || c->column.compare(company_column, Qt::CaseInsensitive) == 0)
            continue;
        for (const QStringList& led : {QStringList{company_column, c->column}, QStringList{c->column}})
            if (store::index_led_by(cards, led))
                return led;
    }
    return {};
}

} // namespace

store::declared_query card_source::key_query() const
{
    store::declared_query q(who_.db(), cards_table);
    q.select({label_column}).equal(company_column, who_.company);
    return q;
}

store::declared_query card_source::found(const std::vector<kit::search_condition>& conditions) const
{
    store::declared_query q = key_query();
    kit::apply_conditions(q, conditions);
    q.order_by(label_column).sorted_when_led();
    return q;
}

std::vector<QVariant> card_source::find(const std::vector<kit::search_condition>& conditions) const
{
    // Every label of a long list (a label sheet of a million cards) is read
    // the quickest way the engine gives texts.
    std::vector<QVariant> keys;
    const store::declared_query q = found(conditions);
    who_.db().read_texts(q.sql(), q.params(), [&keys](const std::string_view* values, int) {
        keys.emplace_back(QString::fromUtf8(values[0].data(), qsizetype(values[0].size())));
    });
    return keys;
}

store::key_stream card_source::stream(const std::vector<kit::search_condition>& conditions) const
{
    const QStringList through = looked_up_through(who_.db(), conditions);
    if (!share_unknown(who_.db(), conditions) && through.isEmpty())
        return store::keys_of_query(found(conditions));
    // Such a condition is tested on each card along the label order first:
    // one that many cards meet shows its first page after a few thousand
    // cards, where a planner that cannot tell how many meet it would read
    // every card it keeps and sort them. The rest are read through the
    // index of a condition's column where it has one: the few cards that
    // hold a rare value, sorted.
    store::declared_query rest = found(conditions);
    if (!through.isEmpty())
        rest.through_index_led_by(through);
    return store::keys_near_first(rest, [cards = key_query(), along = tested_along_labels(conditions)](
                                            const QVariant& after, int size, int most) {
        store::declared_query next = cards;
        next.after(label_column, after);
        store::declared_query bound = next;
        bound.order_by(label_column).limit(1, size - 1);
        store::near_keys near;
        near.last = bound.scalar();
        next.range(label_column, QVariant(), near.last);
        next.contains_tested_per_row();
        kit::apply_conditions(next, along);
        next.order_by(label_column).limit(most);
        const routines::record_set rows = next.rows();
        for (const QVariantList& r : rows.rows())
            near.keys.push_back(r.value(0));
        return near;
    });
}

std::vector<QVariantList> card_source::rows(const std::vector<QVariant>& keys, const QStringList& fields) const
{
    QStringList read{label_column};
    for (const QString& c : needed())
        if (!read.contains(c))
            read << c;
    for (const QString& f : fields)
        if (!is_computed(f) && !read.contains(f))
            read << f;
    QVariantList labels;
    for (const QVariant& k : keys)
        labels << k;
    store::declared_query q(who_.db(), cards_table);
    q.select(read).equal(company_column, who_.company).in_list(label_column, labels);
    const routines::record_set found = q.rows();
    read_page(found.rows(), read);
    QHash<QString, const QVariantList*> by_label;
    for (const QVariantList& r : found.rows())
        by_label.insert(r.value(0).toString(), &r);
    std::vector<QVariantList> out;
    out.reserve(keys.size());
    for (const QVariant& k : keys) {
        const QVariantList* r = by_label.value(k.toString());
        if (!r) {
            out.push_back({});
            continue;
        }
        QVariantList values;
        values.reserve(fields.size());
        for (const QString& f : fields)
            values << (is_computed(f) ? computed(f, *r, read) : r->value(int(read.indexOf(f))));
        out.push_back(values);
    }
    return out;
}

QVariantList distinct_column(const std::vector<QVariantList>& rows, int column)
{
    QVariantList out;
    QSet<QString> seen;
    for (const QVariantList& r : rows) {
        const QString v = r.value(column).toString().trimmed();
        if (!v.isEmpty() && !seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    }
    return out;
}

QHash<QString, QString> names_of(connection& conn, short company, const QString& table, const QString& code,
                                 const QString& name, const QVariantList& codes)
{
    QHash<QString, QString> out;
    if (codes.isEmpty())
        return out;
    store::declared_query q(conn, table);
    q.select({code, name}).equal(company_column, company).in_list(code, codes);
    const routines::record_set rows = q.rows();
    for (const QVariantList& r : rows.rows()) {
        const QString key = r.value(0).toString().trimmed();
        if (!out.contains(key))
            out.insert(key, r.value(1).toString().trimmed());
    }
    return out;
}

} // namespace kavon::assets
