// The places that use each domain's codes, in the order the use checks
// look at them. A module that starts quoting a code adds its place here.
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

// A table quoting the domain's code, and the message of a use found there.
struct usage_line {
    const char* table;
    const char* message;
};

std::vector<usage_place> places(const char* column, std::initializer_list<usage_line> lines)
{
    std::vector<usage_place> out;
    for (const usage_line& l : lines)
        out.push_back(usage_place{QString::fromLatin1(l.table), QString::fromLatin1(column), {},
                                  QString::fromUtf8(l.message), {}, {}});
    return out;
}

// A company is used by its users, by a row in a module's activity log, by
// the persons register and by a company collection (named by its code).
const std::initializer_list<usage_line> company_uses{
    {"carbar", " كاربري با اين كد شركت تعريف شده ميباشد "},
    {"person_carbar_control", " كد شركت در سيستم پرسنلي داراي گردش ميباشد "},
    {"tolid_carbar_control", " كد شركت در سيستم توليد داراي گردش ميباشد "},
    {"hasab_carbar_control", " كد شركت در حسابداري مالي داراي گردش ميباشد "},
    {"nagad_carbar_control", " كد شركت در نقدينگي داراي گردش ميباشد "},
    {"bojeh_carbar_control", " كد شركت در بودجه و اعتبارات داراي گردش ميباشد "},
    {"file_person", " كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد "},
    {"stock_carbar_control", " كد شركت در اسناد انبارداري داراي گردش ميباشد "},
    {"anbar_carbar_control", " كد شركت در اسناد حسابداري انبار داراي گردش ميباشد "},
    {"sale_carbar_control", " كد شركت در اسناد فروش  داراي گردش ميباشد "},
    {"kharid_carbar_control", " كد شركت در اسناد خريد  داراي گردش ميباشد "},
    {"amval_carbar_control", " كد شركت در اسناد اموال داراي گردش ميباشد "},
    {"kavon_carbar_control", " كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد "},
};

// A user has history when a module's activity log holds a row of its code;
// the system log and the mail, fax and SMS logs do not count.
const std::initializer_list<usage_line> user_uses{
    {"hasab_carbar_control", " كاربر در حسابداري مالي داراي گردش ميباشد "},
    {"nagad_carbar_control", " كاربر در نقدينگي داراي گردش ميباشد "},
    {"bojeh_carbar_control", " كاربر در کنترلهاي مالي و اعتبارات داراي گردش ميباشد "},
    {"stock_carbar_control", " كاربر در اسناد انبارداري داراي گردش ميباشد "},
    {"anbar_carbar_control", " كاربر در اسناد حسابداري انبار داراي گردش ميباشد "},
    {"sale_carbar_control", " كاربر در اسناد فروش  داراي گردش ميباشد "},
    {"kharid_carbar_control", " كاربر در اسناد خريد  داراي گردش ميباشد "},
    {"amval_carbar_control", " كاربر در اسناد اموال داراي گردش ميباشد "},
    {"kavon_carbar_control", " كاربر در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد "},
    {"tolid_carbar_control", " كاربر در ساخت و توليد داراي گردش ميباشد "},
    {"person_carbar_control", " كاربر در پرسنلي و حقوق دستمزد داراي گردش ميباشد "},
    {"gharar_carbar_control", " كاربر در قراردادها داراي گردش ميباشد "},
};

usage_registry company_domain()
{
    std::vector<usage_place> company = places("company", company_uses);
    std::vector<usage_place> collection =
        places("company", {{"company_collection", " كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه "}});
    collection.front().detail_column = QStringLiteral("serial");
    company.push_back(collection.front());
    return usage_registry(QStringLiteral("company"), std::move(company));
}

} // namespace

const std::vector<usage_registry>& usage_domains()
{
    static const std::vector<usage_registry> domains{company_domain(),
                                                     usage_registry(QStringLiteral("user"), places("serial", user_uses))};
    return domains;
}

} // namespace kavon::store
