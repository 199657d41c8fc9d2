#pragma once
#include <memory>

#include "kit/book/book_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::books {

// The automation's books of finalised incoming, outgoing and internal
// letters (`kavon_auto_book_in`, `_out`, `_internal`), declared over the
// book screen and the letter query.
const kit::book_decl& letter_book(letters::letter_kind kind);

// The rows of a letter book: the company's letters of the kind through the
// letter query (every value bound), their lines, and the lists its boxes
// offer.
class letter_book_source : public kit::book_source {
public:
    letter_book_source(const store::login& who, letters::letter_kind kind);
    ~letter_book_source() override;

    store::declared_query key_query() const override;
    std::vector<QVariant> find(const std::vector<kit::search_condition>& conditions) const override;
    store::key_stream stream(const std::vector<kit::search_condition>& conditions) const override;
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields) const override;
    std::vector<QVariantList> lines(const QVariant& key, const QStringList& fields) const override;
    void bind_filters(std::vector<kit::filter_decl>& filters) const override;

private:
    struct lists;
    store::login who_;
    letters::letter_kind kind_;
    std::unique_ptr<letters::letter_store> letters_;
    std::unique_ptr<lists> lists_;
};

// Registers the three books with the opener under their form names (the
// automation's report tree opens them).
void register_letter_books();

} // namespace kavon::secretariat::books
