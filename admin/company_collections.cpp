/*
 * Declares how company collections are stored and binds the general `member_collections` store to
 * that declaration.
 */
#include "admin/company_collections.h"

namespace kavon::companies {

store::collection_decl company_collection_decl()
{
    store::collection_decl d;
    d.table = QStringLiteral("company_collection");
    d.member_column = QStringLiteral("company");
    // `company` is the member column here, not the owner of the row, so the table must not be
    // treated as split by company.
    d.of_company = false;
    d.register_table = QStringLiteral("company");
    d.register_code = QStringLiteral("serial");
    d.register_name = QStringLiteral("name");
    d.registered_only = true;
    d.log_text = QStringLiteral(" تعريف مجموع شركت يا موسسه به شماره ");
    d.delete_log_text = QStringLiteral(" تعريف مجموع شركت به شماره ");
    d.no_lines = QStringLiteral(" شركت وارد نشده است .... ثبت امكان پذير نيست ");
    return d;
}

company_collections::company_collections(connection& conn) : member_collections(conn, company_collection_decl()) {}

} // namespace kavon::companies
