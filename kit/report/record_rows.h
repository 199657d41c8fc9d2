#pragma once
// A sheet's rows (report_screen::set_sheet_rows) from a list of records
// read without widgets: one row a record, the values of the named members
// in order; or fixed rows of labels. And the other way, the records a
// read's rows make: value i of a row kept in the i-th member named, as the
// member's type holds it (NULL: the type's empty value); and records
// ordered by their members.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <type_traits>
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

// A text member a read's value fills without its blanks at either end.
template <typename Record>
struct trimmed {
    QString Record::*member;
};

template <typename Record, typename Member>
void keep_in(Record& record, Member member, const QVariant& value)
{
    if constexpr (std::is_member_object_pointer_v<Member>)
        record.*member = value.value<std::remove_cvref_t<decltype(record.*member)>>();
    else
        record.*member.member = value.toString().trimmed();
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

template <typename Record, typename... Member>
std::vector<Record> records_of(const std::vector<QVariantList>& rows, Member... members)
{
    return made_of(rows, [members...](const QVariantList& row) {
        Record record{};
        qsizetype at = 0;
        (keep_in(record, members, row.at(at++)), ...);
        return record;
    });
}

} // namespace kavon::kit
