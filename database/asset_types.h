#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>

namespace kavon {

// An asset's label (`label` of `amval_sanad`): the key of its card within
// the company, held trimmed. Labels order by their bytes, as the database
// orders them (every year database sorts text by its bytes), so "10" comes
// before "9"; ranges, the smallest, the largest and the steps between cards
// all follow this order.
class asset_label {
public:
    asset_label() = default;
    explicit asset_label(const QString& typed);

    const QString& text() const { return text_; }
    bool empty() const { return text_.isEmpty(); }
    // The label's number: see label_number().
    qint64 number() const;

    std::strong_ordering operator<=>(const asset_label& other) const;
    bool operator==(const asset_label& other) const { return text_ == other.text_; }

private:
    QString text_;
};

// The number of a label: its leading digits (blanks aside) read as a whole
// number, 0 when it begins with none; a number beyond 64 bits stays at the
// largest. It keys the card's history, so 123 and 0123 share theirs.
qint64 label_number(const QString& label);

// The label a new card proposes: the largest number of the company's labels
// plus one, as plain digits; "1" when the company has no card (or none
// whose label begins with a digit).
QString proposed_label(qint64 largest_number);

// The book value of a card: full cost plus added values, less depreciation,
// the accumulated depreciation at the start of the year and that before
// placement.
qint64 book_value(qint64 tamam, qint64 asset_add, qint64 asset, qint64 asset_first, qint64 asset_before);

// The state of an asset as its reports name it: scrapped, sold, lent, lost
// (a later one of these replacing an earlier), or in service when none.
QString asset_state_text(bool asghat, bool sale, bool amani, bool mafgod);

} // namespace kavon
