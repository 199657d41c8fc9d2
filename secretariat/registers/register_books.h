#pragma once
#include <memory>

#include "kit/book/book_screen.h"
#include "secretariat/registers/automation_registers.h"

namespace kavon::secretariat::registers {

// A member of the automation's registers as a book screen: its panel, its
// result grid `SSDBGrid2` (no column groups, no lower grid; nothing
// prints) and its "سند" button opening the entry screen at the row's
// number under that screen's menu right.
const kit::book_decl& register_book_decl(const register_member& member);

// The rows of a member's book and the lists its look-up boxes offer.
class register_source : public kit::book_source {
public:
    register_source(const store::login& who, const register_member& member);
    ~register_source() override;

    store::declared_query key_query() const override;
    std::vector<QVariant> find(const std::vector<kit::search_condition>& conditions) const override;
    store::key_stream stream(const std::vector<kit::search_condition>& conditions) const override;
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields) const override;
    void bind_filters(std::vector<kit::filter_decl>& filters) const override;

private:
    struct lists;
    store::login who_;
    const register_member& member_;
    std::unique_ptr<lists> lists_;
};

// Registers every member's book with the opener under its form name (the
// automation's report tree opens them).
void register_automation_books();

} // namespace kavon::secretariat::registers
