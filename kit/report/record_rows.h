#pragma once
// A sheet's rows (report_screen::set_sheet_rows) from a list of records
// read without widgets: one row a record, the values of the named members
// in order; or fixed rows of labels. And the other way, the records a
// read's rows make: value i of a row kept in the i-th member named, as the
// member's type holds it (NULL: the type's empty value), a text marked
// trimmed() without its blanks at either end; and records ordered by their
// members.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "kit/fields/field_order.h"

namespace kavon::kit {

template <typename Record, typename... Value>
std::vector<QVariantList> member_rows(const std::vector<Record>& records, Value Record::*... members)
{
    return made_of(records, [members...](const Record& r) { return QVariantList{QVariant::fromValue(r.*members)...}; });
}

// Fixed rows: each label of `labels` followed by the same `values`.
inline std::vector<QVariantList> labelled_rows(const QStringList& labels, const QVariantList& values)
{
    return made_of(labels, [&values](const QString& label) { return QVariantList{label} + values; });
}

template <typename Record>
struct trimmed_member {
    QString Record::*member;
};
template <typename Record>
trimmed_member<Record> trimmed(QString Record::*member)
{
    return {member};
}

template <typename Record, typename Value>
void keep_in(Record& record, Value Record::*member, const QVariant& value)
{
    record.*member = value.value<Value>();
}
template <typename Record>
void keep_in(Record& record, trimmed_member<Record> kept, const QVariant& value)
{
    record.*kept.member = value.toString().trimmed();
}

// Records in the order of their members in turn (texts), each member
// compared once: a tuple's ordering compares an equal member twice.
template <typename Record, typename... Member>
auto member_order(Member... members)
{
    return [members...](const Record& a, const Record& b) {
        int c = 0;
        (void)(((c = (a.*members).compare(b.*members)) == 0) && ...);
        return c < 0;
    };
}

// The record of one row, its values from `first` on.
template <typename Record, typename... Member>
Record record_of(const QVariantList& row, qsizetype first, Member... members)
{
    Record record{};
    qsizetype at = first;
    (keep_in(record, members, row.at(at++)), ...);
    return record;
}

template <typename Record, typename... Member>
std::vector<Record> records_of(const std::vector<QVariantList>& rows, Member... members)
{
    return made_of(rows, [members...](const QVariantList& row) { return record_of<Record>(row, 0, members...); });
}

} // namespace kavon::kit
