// The places that use each domain's codes, in the order the use checks
// look at them. A module that starts quoting a code adds its place here.
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

usage_place place(const char* table, const char* column, const QString& message)
{
    return usage_place{QString::fromLatin1(table), QString::fromLatin1(column), {}, message, {}, {}};
}

// A company is used by its users, by a row in a module's activity log, by
// the persons register and by a company collection (named by its code).
usage_registry company_domain()
{
    const char* c = "company";
    std::vector<usage_place> places{
        place("carbar", c, QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد ")),
        place("person_carbar_control", c, QStringLiteral(" كد شركت در سيستم پرسنلي داراي گردش ميباشد ")),
        place("tolid_carbar_control", c, QStringLiteral(" كد شركت در سيستم توليد داراي گردش ميباشد ")),
        place("hasab_carbar_control", c, QStringLiteral(" كد شركت در حسابداري مالي داراي گردش ميباشد ")),
        place("nagad_carbar_control", c, QStringLiteral(" كد شركت در نقدينگي داراي گردش ميباشد ")),
        place("bojeh_carbar_control", c, QStringLiteral(" كد شركت در بودجه و اعتبارات داراي گردش ميباشد ")),
        place("file_person", c, QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ")),
        place("stock_carbar_control", c, QStringLiteral(" كد شركت در اسناد انبارداري داراي گردش ميباشد ")),
        place("anbar_carbar_control", c, QStringLiteral(" كد شركت در اسناد حسابداري انبار داراي گردش ميباشد ")),
        place("sale_carbar_control", c, QStringLiteral(" كد شركت در اسناد فروش  داراي گردش ميباشد ")),
        place("kharid_carbar_control", c, QStringLiteral(" كد شركت در اسناد خريد  داراي گردش ميباشد ")),
        place("amval_carbar_control", c, QStringLiteral(" كد شركت در اسناد اموال داراي گردش ميباشد ")),
        place("kavon_carbar_control", c,
              QStringLiteral(" كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ")),
    };
    usage_place collection = place("company_collection", c,
                                   QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه "));
    collection.detail_column = QStringLiteral("serial");
    places.push_back(collection);
    return usage_registry(QStringLiteral("company"), std::move(places));
}

// A user has history when a module's activity log holds a row of its code;
// the system log and the mail, fax and SMS logs do not count.
usage_registry user_domain()
{
    const char* s = "serial";
    return usage_registry(
        QStringLiteral("user"),
        {
            place("hasab_carbar_control", s, QStringLiteral(" كاربر در حسابداري مالي داراي گردش ميباشد ")),
            place("nagad_carbar_control", s, QStringLiteral(" كاربر در نقدينگي داراي گردش ميباشد ")),
            place("bojeh_carbar_control", s,
                  QStringLiteral(" كاربر در کنترلهاي مالي و اعتبارات داراي گردش ميباشد ")),
            place("stock_carbar_control", s, QStringLiteral(" كاربر در اسناد انبارداري داراي گردش ميباشد ")),
            place("anbar_carbar_control", s,
                  QStringLiteral(" كاربر در اسناد حسابداري انبار داراي گردش ميباشد ")),
            place("sale_carbar_control", s, QStringLiteral(" كاربر در اسناد فروش  داراي گردش ميباشد ")),
            place("kharid_carbar_control", s, QStringLiteral(" كاربر در اسناد خريد  داراي گردش ميباشد ")),
            place("amval_carbar_control", s, QStringLiteral(" كاربر در اسناد اموال داراي گردش ميباشد ")),
            place("kavon_carbar_control", s,
                  QStringLiteral(" كاربر در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ")),
            place("tolid_carbar_control", s, QStringLiteral(" كاربر در ساخت و توليد داراي گردش ميباشد ")),
            place("person_carbar_control", s,
                  QStringLiteral(" كاربر در پرسنلي و حقوق دستمزد داراي گردش ميباشد ")),
            place("gharar_carbar_control", s, QStringLiteral(" كاربر در قراردادها داراي گردش ميباشد ")),
        });
}

} // namespace

const std::vector<usage_registry>& usage_domains()
{
    static const std::vector<usage_registry> domains{company_domain(), user_domain()};
    return domains;
}

} // namespace kavon::store
