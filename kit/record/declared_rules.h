#pragma once
#include <QStringList>
#include <functional>
#include <memory>

#include "database/store/attachment_store.h"
#include "database/store/register_store.h"
#include "kit/record/record_rules.h"

namespace kavon::record {

// A record as the fields hold it and as the register store takes it: the
// row's columns, and each child table's lines under its travel name as a
// list of column maps.
store::declared_record to_record(const kit::field_row& row, const store::register_decl& decl);
kit::field_row to_fields(const store::declared_record& record);

// The record rules of a declared register: keys of the company's rows,
// load, save and delete through the register store, the use check before
// the delete question, the list tab read from the register's table. Every
// call asks `who` for the login as it stands (a company change between
// calls is followed).
class declared_rules : public record_rules {
public:
    declared_rules(std::shared_ptr<const store::register_decl> decl, std::function<store::login()> who);

    record_source& keys() override;
    std::optional<kit::field_row> load(const QVariant& key) override;
    using record_rules::save;
    store::save_outcome save(const kit::field_row& row, const std::optional<kit::field_row>& loaded,
                             const store::answers& agreed) override;
    store::save_outcome remove(const kit::field_row& loaded) override;
    // With a typed serial: the register's largest plus one.
    std::optional<QVariant> proposed_key() override;
    QString delete_refusal(const QVariant& key) override;
    connection* list_connection() override;
    // The company's rows of the register's table (any other table as it is).
    store::declared_query list_query(connection& conn, const QString& table) override;

    store::register_store store() const;
    const store::register_decl& decl() const { return *decl_; }
    const std::shared_ptr<const store::register_decl>& decl_ptr() const { return decl_; }

private:
    std::shared_ptr<const store::register_decl> decl_;
    std::function<store::login()> who_;
    std::unique_ptr<record_source> keys_;
    short keys_company_ = -1;
    connection* keys_conn_ = nullptr;
};

// The record a screen loaded as the writes of its pages and files compare
// it (refused when another record stands at its key meanwhile): unset
// without a loaded record or when the rules are not a declared register's.
store::loaded_document loaded_document_of(const record_rules& rules, const std::optional<kit::field_row>& loaded);

} // namespace kavon::record
