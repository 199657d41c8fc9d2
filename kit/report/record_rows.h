#pragma once
// A sheet's rows (report_screen::set_sheet_rows) from a list of records
// read without widgets: one row a record, either the values of the named
// members in order or what `row` makes of it; or fixed rows of labels.
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace kavon::kit {

template <typename Record, typename Row>
std::vector<QVariantList> rows_of(const std::vector<Record>& records, Row row)
{
    std::vector<QVariantList> out;
    out.reserve(records.size());
    for (const Record& r : records)
        out.push_back(row(r));
    return out;
}

template <typename Record, typename... Value>
std::vector<QVariantList> member_rows(const std::vector<Record>& records, Value Record::*... members)
{
    return rows_of(records, [members...](const Record& r) { return QVariantList{QVariant::fromValue(r.*members)...}; });
}

// Fixed rows: each label of `labels` followed by the same `values`.
inline std::vector<QVariantList> labelled_rows(const QStringList& labels, const QVariantList& values)
{
    std::vector<QVariantList> out;
    out.reserve(size_t(labels.size()));
    for (const QString& label : labels)
        out.push_back(QVariantList{label} + values);
    return out;
}

} // namespace kavon::kit
