/*
 * Builds the two descriptions, centre and project, that the form and the register read instead of
 * branching on table names. A common step derives the column names and list numbers from the table
 * name, another fills in the texts that differ only by a noun, and each maker adds its own
 * wording. Both descriptions are built once, on first use, and are shared by reference from then
 * on. The remaining functions return message texts.
 */
#include "centres/centre_kind.h"

#include "database/store/usage_registry.h"

namespace kavon::centres {

namespace {

// The tables and columns a code change of the domain rewrites, as the
// domain declares them.
std::vector<std::pair<QString, QString>> rewrites_of(const QString& domain)
{
    // Keeps the order in which the domain lists its places and takes only the table and column of
    // each.
    std::vector<std::pair<QString, QString>> out;
    for (const store::rewrite_place& p : store::usage_registry::domain(domain).rewrites())
        out.emplace_back(p.table, p.column);
    return out;
}

// The register's table is named like the code column of the other tables,
// and its own columns are that name with a suffix.
centre_kind named(const QString& table, const QString& domain, routines::status_table status, int class_list)
{
    // For the table center this gives center_code, center_name, center_tabag and so on. The
    // rewrite list, the texts and has_accounts are left at their defaults for the makers to fill.
    centre_kind k;
    k.table = table;
    k.code_column = table + QStringLiteral("_code");
    k.name_column = table + QStringLiteral("_name");
    k.class_column = table + QStringLiteral("_tabag");
    k.group_column = table + QStringLiteral("_group");
    k.attach_column = table + QStringLiteral("_attach");
    // Equal to the table name; widen_question also tells the two kinds apart by it.
    k.use_column = table;
    k.usage_domain = domain;
    k.status = status;
    k.class_list = class_list;
    // The group list directly follows the class list: 1 gives 2 for centres, 3 gives 4 for
    // projects.
    k.group_list = class_list + 1;
    return k;
}

// The texts both kinds say alike, about their `noun` (centre, project).
void say_of(centre_kind& k, const QString& noun)
{
    // Each text holds %1 where the noun goes. The log texts end in an open phrase and a blank,
    // since a number or an old value is meant to follow.
    k.code_missing = QStringLiteral(" كد %1 وارد نشده است . ").arg(noun);
    k.name_missing = QStringLiteral(" نام %1 وارد نشده است . ").arg(noun);
    k.code_taken = QStringLiteral(" كد %1 قبلا ثبت شده است .... لطفا تصحيح بفرماييد ").arg(noun);
    k.name_taken = QStringLiteral(" نام %1 قبلا ثبت شده است .... لطفا تصحيح بفرماييد ").arg(noun);
    k.log_save = QStringLiteral(" تعريف %1 به شماره ").arg(noun);
    k.log_remove = QStringLiteral(" حذف %1 به شماره ").arg(noun);
    k.log_code_change = QStringLiteral(" تغيير كد %1 از ").arg(noun);
    k.log_name_change = QStringLiteral(" تغيير نام %1 از ").arg(noun);
    k.change_code_missing = QStringLiteral(" كد %1 جهت جايگزيني مشخص نشده است ... ").arg(noun);
}

centre_kind make_centre()
{
    // The table is spelled center but the usage domain centre; the two strings are looked up in
    // different places and are not interchangeable.
    centre_kind k = named(QStringLiteral("center"), QStringLiteral("centre"), routines::status_table::center, 1);
    k.has_accounts = true;
    // Needs usage_domain, so it must come after named().
    k.rewrite = rewrites_of(k.usage_domain);
    say_of(k, QStringLiteral("مركز"));
    k.used_question = QStringLiteral(" كد مركز داراي سابقه  ثبت ميباشد امكان تغيير نام مركز وجود ندارد ")
                      + QStringLiteral("\n\n")
                      + QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
    k.change_new_code_unknown = QStringLiteral(" كد جديد مركز تعريف نشده است ");
    k.change_name_missing = QStringLiteral(" نام مركز جهت جايگزيني مشخص نشده است ... ");
    k.change_name_taken = QStringLiteral(" نام جديد مركز قبلا تعريف شده ميباشد ... ");
    k.widen_done = QStringLiteral(" تبديل سه رقم کد مرکز به پنج رقم انجام شد ");
    return k;
}

centre_kind make_project()
{
    // Class list 3 makes the group list 4, clear of the centre's 1 and 2. has_accounts stays
    // false, which keeps the account fields, columns and check away from projects.
    centre_kind k = named(QStringLiteral("projeh"), QStringLiteral("project"), routines::status_table::projeh, 3);
    k.rewrite = rewrites_of(k.usage_domain);
    say_of(k, QStringLiteral("پروژه"));
    k.used_question = QStringLiteral(" كد پروژه داراي سابقه  ثبت ميباشد امكان تغيير نام و كد پروژه وجود ندارد. ")
                      + QStringLiteral("\n")
                      + QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
    k.change_new_code_unknown = QStringLiteral(" كد جديد پروژه  تعريف نشده است ");
    k.change_name_missing = QStringLiteral(" نام پروژه جهت جايگزيني مشخص نشده است ");
    k.change_name_taken = QStringLiteral(" نام جديد پروژه قبلا تعريف شده ميباشد ");
    k.widen_done = QStringLiteral(" تبديل سه رقم کد پروژه به پنج رقم انجام شد ");
    return k;
}

} // namespace

const centre_kind& centre()
{
    // A local static is built on the first call, so the usage registry is not consulted before
    // then. Its address never changes, and centre_register depends on that to recognise the kind.
    static const centre_kind k = make_centre();
    return k;
}

const centre_kind& project()
{
    static const centre_kind k = make_project();
    return k;
}

QString delete_question() { return QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه"); }

QString change_question()
{
    return QStringLiteral(" اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان از اطلاعات تهيه نماييد ")
           + QStringLiteral("\n\n") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه");
}

QString change_done() { return QStringLiteral(" تغيير انجام شد "); }

QString widen_question(const centre_kind& kind)
{
    // Anything other than center is worded as a project.
    const bool c = kind.use_column == QLatin1String("center");
    const QString what = c ? QStringLiteral("مرکز") : QStringLiteral("پروژه");
    // One arg call replaces all three %1 marks in this sentence. It applies to the literal just
    // before it, so the later sentence with a mark needs its own call. The text promises two zeros
    // on the left: 123 becomes 00123.
    return QStringLiteral(" در صورتي که نياز به 5 رقم کد %1 داريد و سه رقم کد %1 نيازهاي شما را برآورده نميکند ميتوانيد از اين کليد استفاده نموده و سه رقم کد %1 را به 5 رقم کد تبديل نماييد")
               .arg(what)
           + QStringLiteral("\n\n") + QStringLiteral(" دو رقم 00 به سمت چپ کد %1 اضافه ميگردد ").arg(what)
           + QStringLiteral("\n\n")
           + QStringLiteral("تغييرات فقط در سال مالي جاري و شرکت جاري در سطح کليه نرم افزارها صورت ميگيرد و يکپارچکي بطور کامل حفظ ميگردد ")
           + QStringLiteral("\n\n")
           + QStringLiteral("در صورتي که مايليد در کليه شرکتها و سالهاي مالي اين تغيير صورت گيرد بايد براي هر شرکت و سال مالي جداگانه اين تغيير را انجام دهيد  ")
           + QStringLiteral("\n") + QStringLiteral("تغييرات غير قابل برگشت است ، دقت کنيد");
}

// The second question of the widening, asked after the long explanation was accepted.
QString sure_question() { return QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه"); }

QString account_needs_detail()
{
    // A refusal, not a question: the register's check returns it when a ledger account with a
    // detail account beside it takes no details.
    return QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد .... ثبت امکان پذير نميباشد ");
}

} // namespace kavon::centres
