#include "secretariat/secretariat_usage.h"

#include "database/store/usage_registry.h"

namespace kavon {

namespace {

using store::usage_place;

usage_place at(int position, const QString& table, const QString& column, const QString& message = {})
{
    return store::usage_at(position, table, column, message, QStringLiteral("company"));
}

// The activity log of the secretariat: the company and the user of each row.
void log_places()
{
    store::usage_registry::contribute(
        QStringLiteral("company"),
        store::usage_at(105, QStringLiteral("kavon_carbar_control"), QStringLiteral("company"),
                        QStringLiteral(" كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ")));
    store::usage_registry::contribute(
        QStringLiteral("user"), store::usage_at(85, QStringLiteral("kavon_carbar_control"), QStringLiteral("serial"),
                                                QStringLiteral(" كاربر در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ")));
}

// A letter quotes a centre or a project: incoming and outgoing letters by
// kind, any other kind in general, each followed by its register row.
void code_places(const QString& domain, const QString& column, const QString& word, int first)
{
    const QString row = QStringLiteral(" داراي گردش ميباشد ... رديف دفتر شماره ");
    const QString texts[] = {word + QStringLiteral(" در اسناد کاونخانه .. نامه هاي وارده") + row,
                             word + QStringLiteral(" در اسناد کاونخانه .. نامه هاي صادره ") + row,
                             word + QStringLiteral(" در اسناد کاونخانه") + row};
    for (int k = 0; k < 3; ++k) {
        usage_place p = at(first + k, QStringLiteral("kavon_sanad"), column, texts[k]);
        p.detail_column = QStringLiteral("daftar_num");
        if (k < 2)
            p.conditions = {{QStringLiteral("no_sanad"), qint64(k + 1)}};
        store::usage_registry::contribute(domain, p);
    }
}

// A letter quotes a person as its party or sender, and the two lists of
// correspondents hold persons, on both person screens.
void person_places(const QString& domain)
{
    const QString row = QStringLiteral("\r\r") + QStringLiteral(" رديف دفتر شماره ");
    usage_place letters = at(115, QStringLiteral("kavon_sanad"), QStringLiteral("Gir"), row);
    letters.detail_column = QStringLiteral("daftar_num");
    letters.kind_column = QStringLiteral("no_sanad");
    letters.more_columns = {QStringLiteral("faras")};
    letters.kinds = {{1, QStringLiteral(" كد شخص در اسناد کاونخانه .. نامه هاي وارده داراي گردش ميباشد ") + row},
                     {2, QStringLiteral(" كد شخص در اسناد کاونخانه .. نامه هاي صادره  داراي گردش ميباشد ") + row},
                     {3, QStringLiteral(" كد شخص در اسناد کاونخانه .. نامه هاي داخلي داراي گردش ميباشد ") + row}};
    store::usage_registry::contribute(domain, letters);
    const QString lists[] = {QStringLiteral(" كد شخص در ليست طرف مکاتبات تجاري در کاونخانه  داراي گردش ميباشد "),
                             QStringLiteral(" كد شخص در ليست طرف مکاتبات داخلي در کاونخانه  داراي گردش ميباشد ")};
    for (int k = 0; k < 2; ++k) {
        usage_place p = at(195 + k, QStringLiteral("kavon_person"), QStringLiteral("person"), lists[k]);
        p.conditions = {{QStringLiteral("no_person"), k + 1}};
        store::usage_registry::contribute(domain, p);
    }
}

// A user's name keys the rows of the user's cartable and personal data
// (items received and sent, the post naming the user as substitute, the
// phone book, the notebook, the personal files): while one of them holds
// the name, the name is not changed, or they would belong to nobody. The
// user screen's rename asks these and, first, the automation's post that
// bears the user's name.
void user_name_places()
{
    std::vector<usage_place> cartable;
    usage_place inbox = at(10, QStringLiteral("Kavon_inbox"), QStringLiteral("girandeh"),
                           QStringLiteral(" نام کاربر داراي سابقه ارجاع ميباشد امکان تغيير نام کاربر وجود ندارد "));
    inbox.more_columns = {QStringLiteral("faras")};
    cartable.push_back(inbox);
    cartable.push_back(at(20, QStringLiteral("Kavon_adari"), QStringLiteral("person_add"),
                          QStringLiteral(" نام کاربر به عنوان شخص جايگزين در اتوماسيون ثبت شده است امکان تغيير نام کاربر وجود ندارد ")));
    cartable.push_back(at(30, QStringLiteral("Kavon_auto_tel"), QStringLiteral("carbar"),
                          QStringLiteral(" نام کاربر داراي دفتر تلفن شخصي ميباشد امکان تغيير نام کاربر وجود ندارد ")));
    cartable.push_back(at(40, QStringLiteral("Kavon_auto_daily"), QStringLiteral("carbar"),
                          QStringLiteral(" نام کاربر داراي دفتر يادداشت ميباشد امکان تغيير نام کاربر وجود ندارد ")));
    usage_place files = at(50, QStringLiteral("data_public"), QStringLiteral("carbar"),
                           QStringLiteral(" نام کاربر داراي اسناد شخصي ميباشد امکان تغيير نام کاربر وجود ندارد "));
    files.conditions = {{QStringLiteral("no_sanad"), 99}};
    cartable.push_back(files);
    store::usage_registry::contribute(
        QStringLiteral("user_name"),
        at(5, QStringLiteral("Kavon_adari"), QStringLiteral("name"),
           QStringLiteral(" نام کاربر در ليست کاربران اتوماسيون ثبت شده است امکان تغيير نام کاربر وجود ندارد ")));
    for (const usage_place& p : cartable) {
        store::usage_registry::contribute(QStringLiteral("cartable_name"), p);
        store::usage_registry::contribute(QStringLiteral("user_name"), p);
    }
}

// A work file is quoted by the letters and documents that name its code in
// `parvandeh`, a text read as a number; the message names the kind and the
// register number of the first of them.
void work_file_places()
{
    usage_place letters = at(10, QStringLiteral("kavon_sanad"), QStringLiteral("parvandeh"));
    letters.detail_column = QStringLiteral("daftar_num");
    letters.kind_column = QStringLiteral("no_sanad");
    const QString tail = QStringLiteral(" داراي گردش ميباشد ... رديف دفتر شماره ");
    letters.kinds = {{1, QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي وارده") + tail},
                     {2, QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي صادره ") + tail},
                     {3, QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي داخلي") + tail},
                     {4, QStringLiteral(" كد پرونده در اسناد بايگاني و آرشيو") + tail},
                     {5, QStringLiteral(" كد پرونده در اسناد کاونخانه .. تحرير نامه") + tail}};
    letters.number_text = true;
    store::usage_registry::contribute(QStringLiteral("work_file"), letters);
}

// A letter quotes a contract by its number: the letter's kind and register
// row follow; the last of the contract's places.
void contract_places()
{
    const QString letters = QStringLiteral(" شماره قرارداد در اسناد کاونخانه");
    usage_place letter = at(205, QStringLiteral("kavon_sanad"), QStringLiteral("gharar"));
    letter.detail_column = QStringLiteral("daftar_num");
    letter.kind_column = QStringLiteral("no_sanad");
    letter.kinds = {
        {1, letters + QStringLiteral(" و يا اتوماسيون اداري .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره ")},
        {2, letters + QStringLiteral("  و يا اتوماسيون اداري .. نامه هاي صادره داراي گردش ميباشد ... رديف دفتر شماره ")},
        {3, letters + QStringLiteral("  و يا اتوماسيون اداري .. نامه هاي داخلي داراي گردش ميباشد ... رديف دفتر شماره ")}};
    letter.other_kinds = letter.kinds.front().message;
    store::usage_registry::contribute(QStringLiteral("contract"), letter);
}

} // namespace

void register_secretariat_usage()
{
    log_places();
    // After the trade documents' general place: the 20th of the centre's
    // own places, the 21st of the project's.
    code_places(QStringLiteral("centre"), QStringLiteral("center"), QStringLiteral(" كد مركز"), 201);
    code_places(QStringLiteral("project"), QStringLiteral("projeh"), QStringLiteral(" كد پروژه"), 211);
    // A change of code moves the letters' centre and project, after the
    // purchase requests.
    store::usage_registry::contribute_rewrite(QStringLiteral("centre"),
                                              {QStringLiteral("kavon_sanad"), QStringLiteral("center"), {}, {}, 211});
    store::usage_registry::contribute_rewrite(QStringLiteral("project"),
                                              {QStringLiteral("kavon_sanad"), QStringLiteral("projeh"), {}, {}, 231});
    person_places(QStringLiteral("person"));
    person_places(QStringLiteral("person_legal"));
    user_name_places();
    work_file_places();
    contract_places();
}

} // namespace kavon
