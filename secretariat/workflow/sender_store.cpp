#include "secretariat/workflow/sender_store.h"

#include "secretariat/kinds/document_kinds.h"

namespace kavon::secretariat {

sender_store::sender_store(const store::login& who, sender_kind kind) : who_(who), kind_(kind) {}
sender_store::~sender_store() = default;

const sender_spec& sender_store::spec() const { return sender_spec_of(kind_); }
const document_kind& sender_store::document() const { return sender_document_kind(kind_); }
const store::register_decl& sender_store::declaration() const { return *decl_; }
std::shared_ptr<const store::register_decl> sender_store::declaration_ptr() const { return decl_; }

std::optional<sender_document> sender_store::find(qint64) const { return std::nullopt; }
std::optional<qint64> sender_store::first_number() const { return std::nullopt; }
std::optional<qint64> sender_store::last_number() const { return std::nullopt; }
std::optional<qint64> sender_store::next_number_after(qint64) const { return std::nullopt; }
std::optional<qint64> sender_store::number_before(qint64) const { return std::nullopt; }
std::optional<qint64> sender_store::opening_number(qint64) const { return std::nullopt; }

store::save_outcome sender_store::save(const sender_document&, const sender_document*, const waiting_media&,
                                       const store::answers&)
{
    return store::save_outcome::refused(QString());
}
QString sender_store::delete_refusal(const sender_document&) const { return {}; }
store::save_outcome sender_store::remove(const sender_document&, const store::answers&)
{
    return store::save_outcome::refused(QString());
}
store::save_outcome sender_store::set_void(const sender_document&, bool) { return store::save_outcome::refused(QString()); }
QString sender_store::change_refusal(qint64) const { return {}; }
bool sender_store::has_answered_line(qint64) const { return false; }

std::vector<kit::filter_decl> sender_store::search_filters(sender_kind) { return {}; }
std::vector<qint64> sender_store::search_numbers(const sender_search&) const { return {}; }

store::file_store sender_store::files(qint64 number) const
{
    return store::file_store(who_.db(), {who_.company, 5, number});
}
store::file_store sender_store::answer_files(qint64 number) const
{
    return store::file_store(who_.db(), {who_.company, 6, number});
}
store::page_store sender_store::pages(qint64 number) const
{
    return store::page_store(who_.db(), {who_.company, 56, number});
}

} // namespace kavon::secretariat
