#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "kit/cardex/cardex_screen.h"
#include "secretariat/cardex/cardex_letters.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::cardex {

// Where a cardex's key list comes from.
enum class key_list {
    own_persons,   // the internal correspondents (`kavon_person`, `no_person` 2), by name
    subjects,      // the base list of letter subjects (`list_desc` 2)
    units,         // the base list of units (`list_group` 27)
    posts,         // the active posts and users (`kavon_adari`), by name
    projects,      // the session's shared project list
    centres,       // the session's shared centre list
    contracts,     // final contracts that letters name, with their party
    dossiers,      // the company's work dossiers
};

// How a cardex finds its letters: a letter column equal to the key (by
// state), or a line of the letter whose place is the key.
struct cardex_variant {
    kit::cardex_decl screen;
    key_list keys = key_list::own_persons;
    QString column_in, column_out;   // the letter column compared with the key
    QString index_in, index_out;     // the letter table's index that looks it up
    QString line_table;              // else: the line table whose `mahal` is the key
    QString line_index;              // the line table's index that finds the place's lines
    letters::letter_kind single_kind = letters::letter_kind::incoming;   // without states: the kind listed
    // The opening date range: the company's letters of every kind, final
    // or not; else the final letters of `single_kind`.
    bool span_final_only = false;
    letters::letter_edition edition = letters::letter_edition::automation;
};

// The letters of a cardex variant: finalised letters of the company through
// the letter query (every value bound), the key list, the opening range
// and the action entries.
class letter_cardex_source : public kit::cardex_source {
public:
    letter_cardex_source(const store::login& who, const cardex_variant& variant);
    ~letter_cardex_source() override;

    store::declared_query key_query(bool incoming) const override;
    std::vector<QVariant> find(const kit::cardex_request& request) const override;
    store::key_stream stream(const kit::cardex_request& request) const override;
    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields,
                                   bool incoming) const override;
    routines::record_set keys() const override;
    kit::cardex_span span() const override;
    QStringList actions() const override;

    // The kind the state lists.
    letters::letter_kind kind_of(bool incoming) const;

private:
    const letters::letter_store& letters(bool incoming) const;
    letter_lookup lookup() const;

    store::login who_;
    const cardex_variant& variant_;
    std::unique_ptr<letters::letter_store> in_, out_;
};

// The nine cardex of the automation (`kavon_auto_cardex_file`, `_mozoh`,
// `_vahead`, `_arja`, `_copy`, `_projeh`, `_center`, `_gharar`,
// `_parvandeh`).
const std::vector<cardex_variant>& automation_cardex();
const cardex_variant* automation_cardex_named(const QString& form_name);

// Registers them with the opener (the automation's report tree opens them).
void register_automation_cardex();

} // namespace kavon::secretariat::cardex
