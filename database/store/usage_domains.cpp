// The usage domains, and the places that use their codes in the tables no
// folder of this program owns (the sibling programs' documents and logs),
// in the order the use checks look at them. A folder whose own table quotes
// a code contributes that place from its registration
// (`register_<folder>_usage()`), with its position among these.
#include "database/store/declared_store.h"
#include "database/store/usage_registry.h"

#include <tuple>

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

// A company is used by a row in a sibling program's activity log (its
// users, the persons register, the secretariat's log and the company
// collections are contributed by their folders).
const std::initializer_list<usage_line> company_uses{
    {"person_carbar_control", " كد شركت در سيستم پرسنلي داراي گردش ميباشد "},
    {"tolid_carbar_control", " كد شركت در سيستم توليد داراي گردش ميباشد "},
    {"hasab_carbar_control", " كد شركت در حسابداري مالي داراي گردش ميباشد "},
    {"nagad_carbar_control", " كد شركت در نقدينگي داراي گردش ميباشد "},
    {"bojeh_carbar_control", " كد شركت در بودجه و اعتبارات داراي گردش ميباشد "},
    {"stock_carbar_control", " كد شركت در اسناد انبارداري داراي گردش ميباشد "},
    {"anbar_carbar_control", " كد شركت در اسناد حسابداري انبار داراي گردش ميباشد "},
    {"sale_carbar_control", " كد شركت در اسناد فروش  داراي گردش ميباشد "},
    {"kharid_carbar_control", " كد شركت در اسناد خريد  داراي گردش ميباشد "},
    {"amval_carbar_control", " كد شركت در اسناد اموال داراي گردش ميباشد "},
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
    {"tolid_carbar_control", " كاربر در ساخت و توليد داراي گردش ميباشد "},
    {"person_carbar_control", " كاربر در پرسنلي و حقوق دستمزد داراي گردش ميباشد "},
};

usage_place place(const char* table, const char* column, const QString& message)
{
    return usage_place{QString::fromLatin1(table), QString::fromLatin1(column), {}, message, {}, {}};
}

// The places that hold a centre or a project code, each confined to the
// company. Kinds of one table that read differently are places of their
// own; a row of a kind without a text of its own still counts as a use.
struct code_place_builder {
    const char* column;   // "center" or "projeh"
    std::vector<usage_place> places;

    usage_place& add(const char* table, const QString& message, const char* detail = nullptr,
                     number_scope conditions = {})
    {
        usage_place p{QString::fromLatin1(table), QString::fromLatin1(column), std::move(conditions), message,
                      QStringLiteral("company"), detail ? QString::fromLatin1(detail) : QString(), {}, {}};
        places.push_back(std::move(p));
        return places.back();
    }
    void kinds(const char* table, const std::vector<QString>& texts, const char* detail, const QString& other)
    {
        for (size_t k = 0; k < texts.size(); ++k)
            add(table, texts[k], detail, {{QStringLiteral("no_sanad"), qint64(k + 1)}});
        if (!other.isEmpty())
            add(table, other, detail);
    }
};

const QString serial_no = QStringLiteral("سند شماره ");

usage_registry code_domain(bool centre)
{
    const QString w = centre ? QStringLiteral(" كد مركز") : QStringLiteral(" كد پروژه");
    const auto t = [&w](const QString& rest) { return w + rest; };
    code_place_builder b{centre ? "center" : "projeh", {}};
    b.add("sale_request_radif", t(QStringLiteral(" در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد ... ")) + serial_no, "serial");
    b.add("kharid_request_radif", t(QStringLiteral(" در فرم در خواست خريد در سيستم خريد داراي گردش ميباشد ... ")) + serial_no, "serial");
    b.add("stock_request_radif", t(QStringLiteral(" در فرم در خواست کالا در سيستم انبارداري داراي گردش ميباشد ... ")) + serial_no, "serial");
    if (!centre) {
        b.add("tolid_cloth_dokht", t(QStringLiteral(" در اطلاعات دوخت داراي گردش ميباشد ... ")) + serial_no, "serial");
        b.add("tolid_cloth_boresh", t(QStringLiteral(" در اطلاعات برشكاري داراي گردش ميباشد ... ")) + serial_no, "serial");
    }
    b.add("hasab_sanad_radif", t(QStringLiteral(" در حسابداري مالي داراي گردش ميباشد ... ")) + serial_no, "serial");
    b.kinds("nagad_sanad",
            {t(QStringLiteral(" در اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد ... ")) + serial_no,
             t(QStringLiteral(" در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد ... ")) + serial_no,
             t(QStringLiteral(" در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد ... ")) + serial_no,
             t(QStringLiteral(" در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد ... ")) + serial_no},
            "serial", t(QStringLiteral(" در اسناد نقدينگي داراي گردش ميباشد ... ")) + serial_no);
    b.add("bojeh_takhsis", t(QStringLiteral(" در تخصيصات بودجه داراي گردش ميباشد ")));
    b.kinds("stock_book_radif",
            {t(QStringLiteral(" در اسناد وارده انبار داراي گردش ميباشد ... ")) + serial_no,
             t(QStringLiteral(" در اسناد صادره انبار داراي گردش ميباشد ... ")) + serial_no},
            "serial", t(QStringLiteral(" در اسناد انبار داراي گردش ميباشد ... ")) + serial_no);
    // Trade lines: an invoice shows its header's invoice number, the other
    // kinds the document number.
    const std::vector<QString> trade{
        t(QStringLiteral(" در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ")),
        t(QStringLiteral(" در اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ")),
        t(QStringLiteral(" در اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ")),
        t(QStringLiteral(" در اسناد پيش فاكتور  خريد داراي گردش ميباشد ...  پيش فاكتور شماره ")),
        t(QStringLiteral(" در اسناد برگشت از فروش سال قبل داراي گردش ميباشد ... فاكتور شماره ")),
        t(QStringLiteral(" در اسناد برگشت از خريد سال قبل داراي گردش ميباشد ... فاكتور شماره ")),
    };
    for (size_t k = 0; k < (centre ? trade.size() : trade.size() - 1); ++k) {
        usage_place& p = b.add("sale_book_radif", trade[k], "serial", {{QStringLiteral("no_sanad"), qint64(k + 1)}});
        if (k < 2) {
            p.detail_column = QStringLiteral("factor");
            p.detail_table = QStringLiteral("sale_book");
            p.detail_keys = {QStringLiteral("serial"), QStringLiteral("no_sanad")};
        }
    }
    b.add("sale_book_radif", t(QStringLiteral(" در اسناد فروش و خريد داراي گردش ميباشد ... سند شماره ")), "serial");
    // Here the secretariat's letters, the centres' collections and the
    // contracts follow, contributed by their folders.
    b.add("amval_sanad", t(QStringLiteral(" در اسناد اموال داراي گردش ميباشد ... شماره اموال ")), "label");
    b.add("amval_situation", t(QStringLiteral(" در اسناد سوابق اموال داراي گردش ميباشد ... شماره اموال ")), "label");
    // Forecasts count for their three kinds only.
    b.kinds("bojeh_stock",
            {t(QStringLiteral(" در اسناد پيش بيني مصرف داراي گردش ميباشد ... ")),
             t(QStringLiteral(" در اسناد پيش بيني خريد داراي گردش ميباشد ... ")),
             t(QStringLiteral(" در اسناد پيش بيني فروش داراي گردش ميباشد ... "))},
            nullptr, {});
    b.add("bojeh_takhsis_edit", t(QStringLiteral(" در اسناد تصحيح اعتبار حسابها در بودجه داراي گردش ميباشد ... ")));
    b.add("stock_movagat_radif", t(QStringLiteral(" در اسناد رسيد موقت در انبارداري داراي گردش ميباشد ... ")));
    b.add("tolid_generate", t(QStringLiteral(" در اسناد اعلام توليد در سيستم توليد داراي گردش ميباشد ... ")));
    if (centre)
        b.add("sale_book", t(QStringLiteral(" در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ")), "factor");
    b.add("person_person", centre ? t(QStringLiteral(" در اطلاعات پرسنلي در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل "))
                                  : t(QStringLiteral(" در اطلاعات پرسنلي داراي گردش ميباشد ... شماره پرسنل ")),
          "person");
    b.add("person_hogog", t(QStringLiteral(" در اطلاعات حقوقي در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل ")), "person");
    b.add("person_work_add_work", t(QStringLiteral(" در اطلاعات اضافه كاري در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل ")), "person");
    b.add("person_work_carcard", t(QStringLiteral(" در اطلاعات كاركرد در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل ")), "person");
    // The secretary's day book names a project on its lines (its centre is
    // written blank): a use, or a change of the code would leave the line
    // naming none.
    if (!centre)
        b.add("monshi_rozaneh", t(QStringLiteral(" در اطلاعات روزانه منشي داراي گردش ميباشد ... تاريخ و ساعت ")), "date")
            .detail_tail = QStringLiteral("time");
    return usage_registry(centre ? QStringLiteral("centre") : QStringLiteral("project"), std::move(b.places));
}

// A person (natural or legal) is used where another module quotes its code,
// looked at in this order within the company. The message of a place is its
// text, two line breaks and the label with the using row's number. Four
// places tell their rows apart by kind; a row of a kind without a text
// still uses the person, without a message. On the legal-person screen the
// two returned-invoice kinds 7 and 8 of the trade documents are silent.
usage_place person_place(const char* table, const char* column, const QString& text, const QString& label = {},
                         const char* detail = nullptr)
{
    usage_place p = place(table, column, text);
    p.company_column = QStringLiteral("company");
    if (detail) {
        p.message = text + QStringLiteral("\r\r") + label;
        p.detail_column = QString::fromLatin1(detail);
    }
    return p;
}

usage_place person_kind_place(const char* table, const char* column, const char* detail, const QString& label,
                              const std::vector<std::pair<qint64, QString>>& texts, const char* kind = "no_sanad")
{
    usage_place p = person_place(table, column, QString(), label, detail);
    p.kind_column = QString::fromLatin1(kind);
    for (const auto& [k, text] : texts)
        p.kinds.push_back({k, text + QStringLiteral("\r\r") + label});
    return p;
}

usage_registry person_domain(bool legal_screen)
{
    const QString serial_label = QStringLiteral(" سريال ");
    const QString document_label = QStringLiteral(" سند شماره ");
    const QString code_label = QStringLiteral(" كد سريال ");

    usage_place route = person_place("sale_masir", "person_sale",
        QStringLiteral(" كد شخص در اسناد تعريف مسير بازاريابي فروش محصولات در سيستم فروش داراي گردش ميباشد "),
        serial_label, "serial");
    usage_place agents = person_place("sale_book", "person_sale2",
        QStringLiteral(" كد شخص در اسناد فروش داراي گردش ميباشد "), serial_label, "serial");
    agents.more_columns = {QStringLiteral("person_sale3"), QStringLiteral("person_sale4"), QStringLiteral("person_sale5")};
    usage_place discount = person_place("sale_takhfif", "person",
        QStringLiteral(" كد شخص در اسناد اعلاميه تخفيفات فروش محصولات در سيستم فروش داراي گردش ميباشد "),
        serial_label, "serial");
    discount.more_columns = {QStringLiteral("person_sale")};
    usage_place price = person_place("sale_price", "person",
        QStringLiteral(" كد شخص در اسناد اعلاميه فروش محصولات در سيستم فروش داراي گردش ميباشد "), serial_label,
        "serial");
    price.more_columns = {QStringLiteral("person_sale")};
    usage_place account = person_place("hasab_hasab", "person",
        QStringLiteral(" كد شخص در حسابهاي تفصيلي داراي گردش ميباشد "), QStringLiteral(" كد حساب تفصيلي "), "number");
    account.conditions = {{QStringLiteral("level_hasab"), 5}};

    usage_place treasury = person_kind_place("nagad_sanad", "person", "serial", document_label, {
        {1, QStringLiteral(" كد شخص در اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد ")},
        {2, QStringLiteral(" كد شخص در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد ")},
        {3, QStringLiteral(" كد شخص در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد ")},
        {4, QStringLiteral(" كد شخص در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد ")},
        {5, QStringLiteral(" كد شخص در اسناد نقدينگي .. دريافت تسهيلات اقساطي داراي گردش ميباشد ")},
        {6, QStringLiteral(" كد شخص در اسناد نقدينگي .. پرداخت تسهيلات اقساطي داراي گردش ميباشد ")},
        {7, QStringLiteral(" كد شخص در اسناد نقدينگي .. دريافت اسناد بهادار داراي گردش ميباشد ")},
        {8, QStringLiteral(" كد شخص در اسناد نقدينگي .. پرداخت اسناد بهادار داراي گردش ميباشد ")},
    });
    usage_place stock = person_kind_place("stock_book", "person", "serial", document_label, {
        {1, QStringLiteral(" كد شخص در اسناد وارده انبار داراي گردش ميباشد ")},
        {2, QStringLiteral(" كد شخص در اسناد صادره انبار داراي گردش ميباشد ")},
    });
    usage_place trade = person_kind_place("sale_book", "person", "serial", QString(), {});
    const std::vector<std::tuple<qint64, QString, QString>> trade_kinds{
        {1, QStringLiteral(" كد شخص در اسناد فروش داراي گردش ميباشد "), QStringLiteral(" سريال فروش شماره ")},
        {2, QStringLiteral(" كد شخص در اسناد خريد داراي گردش ميباشد "), QStringLiteral(" سريال خريد شماره ")},
        {3, QStringLiteral(" كد شخص در اسناد پيش فاكتور  فروش داراي گردش ميباشد "), QStringLiteral(" سريال شماره ")},
        {4, QStringLiteral(" كد شخص در اسناد پيش فاكتور  خريد داراي گردش ميباشد "), QStringLiteral(" سريال شماره ")},
        {5, QStringLiteral(" كد شخص در اسناد فاكتورهاي برگشتي سال قبل سيستم فروش داراي گردش ميباشد "),
         QStringLiteral(" سريال شماره ")},
        {6, QStringLiteral(" كد شخص در اسناد  فاكتورهاي برگشتي سال قبل سيستم خريد داراي گردش ميباشد "),
         QStringLiteral(" سريال شماره ")},
        {7, QStringLiteral(" كد شخص در اسناد  فاكتورهاي برگشتي فروش داراي گردش ميباشد "), QStringLiteral(" سريال شماره ")},
        {8, QStringLiteral(" كد شخص در اسناد  فاكتورهاي برگشتي خريد داراي گردش ميباشد "), QStringLiteral(" سريال شماره ")},
    };
    for (const auto& [k, text, label] : trade_kinds)
        if (!legal_screen || k <= 6)
            trade.kinds.push_back({k, text + QStringLiteral("\r\r") + label});
    usage_place day_book = person_place("monshi_rozaneh", "person",
        QStringLiteral(" كد شخص در اطلاعات روزانه منشي داراي گردش ميباشد "), QStringLiteral(" تاريخ و ساعت "), "date");
    day_book.detail_tail = QStringLiteral("time");

    std::vector<usage_place> places{
        route,
        agents,
        person_place("sale_porsant", "person",
                     QStringLiteral(" كد شخص در اسناد اعلاميه پورسانت فروش محصولات در سيستم فروش داراي گردش ميباشد "),
                     serial_label, "serial"),
        discount,
        price,
        account,
        treasury,
        stock,
        person_place("stock_to_stock", "person", QStringLiteral(" كد شخص در اسناد انبار به انبار داراي گردش ميباشد "),
                     document_label, "serial"),
        person_place("stock_movagat", "person", QStringLiteral(" كد شخص در اسناد رسيد موقت انبار داراي گردش ميباشد "),
                     document_label, "serial"),
        trade,
        // (the secretariat's letters, 115)
        day_book,
        // (the parties' person collections, 125)
        person_place("kharid_request_person", "person",
                     QStringLiteral(" كد شخص در ليست نمايندگان خريد کالا  داراي گردش ميباشد ")),
        person_place("sale_visitor", "person", QStringLiteral(" كد شخص در ليست ويزيتورهاي فروش کالا  داراي گردش ميباشد ")),
        person_place("sale_request", "person", QStringLiteral(" كد شخص در اسناد درخواست خريد مشتري داراي گردش ميباشد "),
                     code_label, "serial"),
        person_place("sale_pas_barg", "person", QStringLiteral(" كد شخص در اسناد برگه خدمات داراي گردش ميباشد "),
                     code_label, "serial"),
        person_place("sale_pas_doreh", "person", QStringLiteral(" كد شخص در اسناد خدمات دوره اي داراي گردش ميباشد "),
                     code_label, "serial"),
        person_place("sale_pas_request", "person", QStringLiteral(" كد شخص در اسناد درخواست خدمات داراي گردش ميباشد "),
                     code_label, "serial"),
        person_place("sale_agent", "person",
                     QStringLiteral(" كد شخص در ليست نماينده هاي فروش کالا  داراي گردش ميباشد ")),
        // (the secretariat's correspondents, 195 and 196, and the
        // contracts, 197)
        person_place("tolid_program", "person", QStringLiteral(" كد شخص در اسناد برنامه توليد داراي گردش ميباشد "),
                     QStringLiteral(" شماره برنامه "), "serial"),
        // The goods requests' requesters, written by the automation's
        // requests: a use, or a change of the code would leave them naming
        // none.
        person_place("stock_request_person", "person",
                     QStringLiteral(" كد شخص در ليست درخواست كنندگان كالا  داراي گردش ميباشد ")),
        // (the parties' sales agent of a person, 215)
    };
    return usage_registry(legal_screen ? QStringLiteral("person_legal") : QStringLiteral("person"), std::move(places));
}

// An item is used where another module quotes its code, looked at in this
// order within the company. The message is the place's text, two line
// breaks, a caption and a value of the using row, where the place has one.
// Its own places, attributes and pictures go with it and are not looked at.
usage_place item_place(const char* table, const QString& text, const char* caption = nullptr,
                       const char* detail = nullptr)
{
    usage_place p = place(table, "part", text);
    p.company_column = QStringLiteral("company");
    if (detail) {
        p.message = caption ? text + QStringLiteral("\r\r") + QString::fromUtf8(caption) : text;
        p.detail_column = QString::fromLatin1(detail);
    }
    return p;
}

usage_registry item_domain()
{
    const auto t = [](const char* words) {
        return QStringLiteral(" كد كالا در ") + QString::fromUtf8(words) + QStringLiteral(" داراي گردش ميباشد ");
    };
    const char* const request_no = " شماره درخواست ";
    const char* const item_code = " كد كالا ";
    std::vector<usage_place> out{
        item_place("sale_porsant_radif", t("اسناد روش محاسبه پورسانت")),
        item_place("sale_takhfif", t("اسناد اعلاميه تخفيف محصولات")),
        item_place("sale_price", t("اسناد اعلاميه فروش محصولات")),
        item_place("tolid_cloth_oto", t("اسناد اتوكاري")),
        item_place("tolid_cloth_nakh", t("اسناد نخ زني")),
        item_place("tolid_cloth_malzom", t("اسناد ملزومات")),
        item_place("tolid_cloth_dokht_riz", t("اسناد ريز دوخت")),
        item_place("tolid_cloth_dokht", t("اسناد دوخت")),
        item_place("tolid_cloth_boresh_cloth", t("اسناد برشكاري")),
        item_place("tolid_cloth_boresh", t("اسناد برشكاري")),
        item_place("stock_request_radif", t("اسناد درخواست كالا در انبارداري"), request_no, "serial"),
        item_place("sale_request_radif", t("اسناد درخواست خريد مشتري در فروش"), request_no, "serial"),
        item_place("kharid_request_radif",
                   QStringLiteral(" كد كالا در اسناد درخواست خريد كالا داراي گردش ميباشد ... شماره درخواست "), nullptr,
                   "serial"),
    };
    // Stock documents by kind; a line of another kind is used silently.
    usage_place stock = item_place("stock_book_radif", QString(), " سند شماره ", "serial");
    stock.kind_column = QStringLiteral("no_sanad");
    stock.kinds = {{1, t("اسناد وارده انبار") + QStringLiteral("\r\r سند شماره ")},
                   {2, t("اسناد صادره انبار") + QStringLiteral("\r\r سند شماره ")}};
    out.push_back(stock);
    // Trade lines read their header: the invoice number of a sale, the
    // serial of the other kinds.
    const std::vector<std::tuple<qint64, const char*, const char*>> trade{
        {1, "اسناد فروش", " فاكتور فروش شماره "},           {2, "اسناد خريد", " سريال فاكتور خريد شماره "},
        {3, "اسناد پيش فاكتور فروش", " پيش فاكتور شماره "}, {4, "اسناد پيش فاكتور خريد", " پيش فاكتور شماره "},
        {5, "اسناد مرجوعي فروش", " سريال شماره "},          {6, "اسناد مرجوعي خريد", " سريال شماره "},
        {7, "اسناد مرجوعي فروش", " سريال شماره "},          {8, "اسناد مرجوعي خريد", " سريال شماره "},
    };
    for (const auto& [kind, words, caption] : trade) {
        usage_place p = item_place("sale_book_radif", t(words), caption, kind == 1 ? "factor" : "serial");
        p.conditions = {{QStringLiteral("no_sanad"), kind}};
        p.detail_table = QStringLiteral("sale_book");
        p.detail_keys = {QStringLiteral("serial"), QStringLiteral("no_sanad")};
        out.push_back(p);
    }
    usage_place other_trade = item_place("sale_book_radif", QString());
    other_trade.kind_column = QStringLiteral("no_sanad");
    out.push_back(other_trade);
    out.push_back(item_place("stock_part_mix", t("تعريف مجموع كالا"), " كد مجموعه ", "serial"));
    out.push_back(item_place("amval_sanad", t("اسناد اموال و دارايي ثابت"), " پلاک شماره ", "label"));
    // Budget forecasts count for their three kinds only.
    const char* const forecasts[] = {"اسناد پيش بيني مصرف در سيستم بودجه و برنامه ريزي",
                                     "اسناد پيش بيني خريد در سيستم بودجه و برنامه ريزي",
                                     "اسناد پيش بيني فروش در سيستم بودجه و برنامه ريزي"};
    for (int k = 0; k < 3; ++k) {
        usage_place p = item_place("bojeh_stock", t(forecasts[k]));
        p.conditions = {{QStringLiteral("no_sanad"), qint64(k + 1)}};
        out.push_back(p);
    }
    // (the contracts' lines, 285)
    out.push_back(item_place("stock_to_stock_radif", t("برگه هاي انبار به انبار"), " شماره برگه ", "serial"));
    out.push_back(item_place("stock_movagat_radif", t("برگه هاي رسيد موقت"), " شماره سريال ", "serial"));
    out.push_back(item_place("stock_gardan", t("اسناد انبارگرداني")));
    usage_place materials = item_place("sale_mavad", t("اسناد سهمبري مواد از قيمت فروش"), item_code, "part");
    materials.more_columns = {QStringLiteral("part_mavad")};
    out.push_back(materials);
    out.push_back(item_place("tolid_generate", t("برگه هاي توليد"), " شماره برگه توليد ", "tolid"));
    out.push_back(item_place("tolid_generate_mavad", t("برگه هاي توليد")));
    out.push_back(item_place("tolid_product", t("برگه هاي تعريف محصول"), item_code, "part"));
    out.push_back(item_place("tolid_product_mavad", t("برگه هاي تعريف محصول")));
    out.push_back(item_place("tolid_program", t("اطلاعات برنامه توليد"), item_code, "part"));
    out.push_back(item_place("tolid_program_month", t("اطلاعات برنامه توليد ماهيانه"), item_code, "part"));
    out.push_back(item_place("tolid_product_kayf", t("برگه هاي تعريف محصول كيفي"), item_code, "part"));
    out.push_back(item_place("tolid_product_kayf_mavad", t("برگه هاي تعريف محصول كيفي")));
    out.push_back(item_place("tolid_daily_ferron", t("برگه هاي اطلاعات روزانه توليد")));
    out.push_back(item_place("tolid_product_period", t("برگه هاي زمان سنجي و مواد بري مراحل توليد")));
    out.push_back(item_place("tolid_product_doreh", t("برگه هاي تعريف محصول نيمه ساخته"), item_code, "part"));
    out.push_back(item_place("tolid_product_mavad_doreh", t("برگه هاي تعريف محصول نيمه ساخته")));
    out.push_back(item_place("tolid_machine_radif", t("تعريف ماشينهاي توليد")));
    return usage_registry(QStringLiteral("item"), std::move(out));
}

// A warehouse is used where a document or an item place names its code.
// The message runs into the value without line breaks.
usage_place warehouse_place(const char* table, const char* column, const QString& text, const char* detail = nullptr)
{
    usage_place p = place(table, column, text);
    p.company_column = QStringLiteral("company");
    if (detail)
        p.detail_column = QString::fromLatin1(detail);
    return p;
}

usage_registry warehouse_domain()
{
    const auto t = [](const char* words) { return QStringLiteral(" كد انبار در ") + QString::fromUtf8(words); };
    std::vector<usage_place> out;
    usage_place book = warehouse_place("stock_book", "stock", QString(), "serial");
    book.kind_column = QStringLiteral("no_sanad");
    book.kinds = {{1, t("اسناد وارده انبار داراي گردش ميباشد ... سند شماره ")},
                  {2, t("اسناد صادره انبار داراي گردش ميباشد ... سند شماره ")}};
    out.push_back(book);
    const std::vector<std::tuple<qint64, const char*, const char*>> trade{
        {1, "اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ", "factor"},
        {2, "اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ", "factor"},
        {3, "اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ", "serial"},
    };
    for (const auto& [kind, words, detail] : trade) {
        usage_place p = warehouse_place("sale_book", "stock", t(words), detail);
        p.conditions = {{QStringLiteral("no_sanad"), kind}};
        out.push_back(p);
    }
    usage_place other_trade = warehouse_place("sale_book", "stock", QString());
    other_trade.kind_column = QStringLiteral("no_sanad");
    out.push_back(other_trade);
    out.push_back(warehouse_place("amval_sanad", "stock", t("اسناد  اموال داراي گردش ميباشد ... كد اموال "), "label"));
    out.push_back(warehouse_place("amval_situation", "stock", t("اسناد سوابق محل اموال داراي گردش ميباشد ... كد اموال "), "label"));
    usage_place transfer = warehouse_place("stock_to_stock", "stock_s", t("برگه هاي انبار به انبار داراي گردش ميباشد ... كد برگه "), "serial");
    transfer.more_columns = {QStringLiteral("stock_d")};
    out.push_back(transfer);
    out.push_back(warehouse_place("stock_movagat", "stock", t("اسناد رسيد موقت انبار داراي گردش ميباشد ... كد رسيد "), "serial"));
    out.push_back(warehouse_place("stock_gardan", "stock", t("اسناد انبارگرداني داراي گردش ميباشد  ")));
    usage_place production = warehouse_place("tolid_generate", "stock", t("برگه هاي توليد داراي گردش ميباشد ... كد برگه "), "tolid");
    production.more_columns = {QStringLiteral("stock_pert")};
    out.push_back(production);
    out.push_back(warehouse_place("tolid_generate_mavad", "stock", t("برگه هاي توليد داراي گردش ميباشد ... ")));
    out.push_back(warehouse_place("tolid_product", "stock", t("برگه هاي تعريف محصول داراي گردش ميباشد ... كد سريال "), "serial"));
    out.push_back(warehouse_place("tolid_product_mavad", "stock", t("برگه هاي تعريف محصول داراي گردش ميباشد ... كد سريال "), "serial"));
    return usage_registry(QStringLiteral("warehouse"), std::move(out));
}


// A secretariat letter is quoted by its register number (`kavon`) beside
// the word of its register (`no_kavon`) in five places, looked at in this
// order within the company (the last, the contracts, contributed by their
// folder); the message is the place's text (by the using
// row's kind where the kinds read differently) followed by the number of
// the quoting document. A kind without a text of its own gets its
// module's general text, with no number after it. The same places name a
// quoted number when a renumbering of the register would move it.
usage_registry letter_domain(const char* name, const char* word)
{
    const number_scope quoted{{QStringLiteral("no_kavon"), QString::fromUtf8(word)}};
    const QString head = QStringLiteral(" شماره رديف انديکاتور در ");
    const auto quoting = [&](const char* table, const char* label, const char* label_column) {
        usage_place p{QString::fromLatin1(table), QStringLiteral("kavon"), quoted, {}, QStringLiteral("company"), {},
                      {}, {}, {}, {}, {}, {}};
        p.label = QString::fromUtf8(label);
        p.label_column = QString::fromLatin1(label_column);
        return p;
    };
    std::vector<usage_place> out;
    usage_place vouchers = quoting("hasab_sanad_radif", "سند حسابداري", "serial");
    vouchers.message = head + QStringLiteral("حسابداري مالي داراي گردش ميباشد ... سند شماره ");
    vouchers.detail_column = QStringLiteral("serial");
    out.push_back(vouchers);

    usage_place treasury = quoting("nagad_sanad", "سند خزانه", "serial");
    treasury.detail_column = QStringLiteral("serial");
    treasury.kind_column = QStringLiteral("no_sanad");
    const QString cash = head + QStringLiteral("اسناد نقدينگي .. ");
    treasury.kinds = {{1, cash + QStringLiteral("دريافت نقدي  داراي گردش ميباشد ... سند شماره ")},
                      {2, cash + QStringLiteral("پرداخت نقدي  داراي گردش ميباشد ... سند شماره ")},
                      {3, cash + QStringLiteral("دريافت چك  داراي گردش ميباشد ... سند شماره ")},
                      {4, cash + QStringLiteral("پرداخت چك داراي گردش ميباشد ... سند شماره ")}};
    treasury.other_kinds = head + QStringLiteral("اسناد نقدينگي داراي گردش ميباشد ... ");
    out.push_back(treasury);

    usage_place stock = quoting("stock_book_radif", "سند انبار", "serial");
    stock.detail_column = QStringLiteral("serial");
    stock.kind_column = QStringLiteral("no_sanad");
    stock.kinds = {{1, head + QStringLiteral("اسناد وارده انبار داراي گردش ميباشد ... سند شماره ")},
                   {2, head + QStringLiteral("اسناد صادره انبار داراي گردش ميباشد ... سند شماره ")}};
    stock.other_kinds = head + QStringLiteral("اسناد انبار داراي گردش ميباشد ... ");
    out.push_back(stock);

    // Invoice lines read their header: the invoice number of a sale or a
    // purchase, the serial of a pro-forma; the other kinds (returns) read
    // the trade module's general text.
    const std::vector<std::tuple<qint64, const char*, const char*>> invoices{
        {1, "اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ", "factor"},
        {2, "اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ", "factor"},
        {3, "اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ", "serial"},
    };
    for (const auto& [kind, words, detail] : invoices) {
        usage_place p = quoting("sale_book_radif", "", "serial");
        p.label.clear();   // the place of every kind below names a range
        p.conditions.push_back({QStringLiteral("no_sanad"), kind});
        p.message = head + QString::fromUtf8(words);
        p.detail_column = QString::fromLatin1(detail);
        p.detail_table = QStringLiteral("sale_book");
        p.detail_keys = {QStringLiteral("serial"), QStringLiteral("no_sanad")};
        out.push_back(p);
    }
    usage_place other_invoices = quoting("sale_book_radif", "فاکتور", "serial");
    other_invoices.kind_column = QStringLiteral("no_sanad");
    other_invoices.other_kinds = head + QStringLiteral("اسناد خريد و فروش داراي گردش ميباشد ... ");
    out.push_back(other_invoices);
    // (the contracts, 75)
    return usage_registry(QString::fromLatin1(name), std::move(out));
}


// A contract is quoted by its number (`gharar`) in fifteen places, looked
// at in this order within the company (the last, the secretariat's
// letters, contributed by its folder); the message is the place's text,
// two line breaks, a caption and the quoting document's serial (the
// invoice number of a sale or a purchase, the register row of a letter).
// A kind of a table without a text of its own reads the table's first
// text with no number after it; the row still quotes the contract.
usage_registry contract_domain()
{
    const QString cr2 = QStringLiteral("\r\r");
    std::vector<usage_place> out;
    const auto add = [&](const char* table, const QString& message, const char* detail) -> usage_place& {
        usage_place p = place(table, "gharar", message);
        p.company_column = QStringLiteral("company");
        if (detail)
            p.detail_column = QString::fromLatin1(detail);
        out.push_back(std::move(p));
        return out.back();
    };
    const auto serial_of = [&](const char* words, const char* caption = " سند شماره ") {
        return QString::fromUtf8(words) + cr2 + QString::fromUtf8(caption);
    };
    add("sale_request_radif", serial_of(" كد قرارداد در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد "), "serial");
    add("kharid_request_radif", serial_of(" كد قرارداد در فرم در خواست خريد در سيستم خريد داراي گردش ميباشد "), "serial");
    add("stock_request_radif", serial_of(" كد قرارداد در فرم در خواست کالا در سيستم انبارداري داراي گردش ميباشد "), "serial");
    add("hasab_sanad_radif", serial_of(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد "), "serial");
    usage_place& treasury = add("nagad_sanad", QString(), "serial");
    treasury.kind_column = QStringLiteral("no_sanad");
    const QString cash = QStringLiteral(" شماره قرارداد در اسناد نقدينگي .. ");
    treasury.kinds = {{1, cash + QStringLiteral("دريافت نقدي  داراي گردش ميباشد ... سند شماره ")},
                      {2, cash + QStringLiteral("پرداخت نقدي  داراي گردش ميباشد ... سند شماره ")},
                      {3, cash + QStringLiteral("دريافت چك  داراي گردش ميباشد ... سند شماره ")},
                      {4, cash + QStringLiteral("پرداخت چك داراي گردش ميباشد ... سند شماره ")}};
    treasury.other_kinds = QStringLiteral(" شماره قرارداد در اسناد نقدينگي داراي گردش ميباشد ... ");
    usage_place& stock = add("stock_book_radif", QString(), "serial");
    stock.kind_column = QStringLiteral("no_sanad");
    stock.kinds = {{1, serial_of(" شماره قرارداد در اسناد وارده انبار داراي گردش ميباشد ")},
                   {2, serial_of(" شماره قرارداد در اسناد صادره انبار داراي گردش ميباشد ")}};
    stock.other_kinds = stock.kinds.front().message;
    add("stock_to_stock_radif", serial_of(" شماره قرارداد در اسناد انتقال کالا بين انبارها داراي گردش ميباشد "), "serial");
    add("stock_movagat_radif", serial_of(" شماره قرارداد در اسناد رسيد موقت داراي گردش ميباشد "), "serial");
    add("sale_pas_barg", serial_of(" شماره قرارداد در اسناد برگه خدمات داراي گردش ميباشد "), "serial");
    add("sale_pas_doreh", serial_of(" شماره قرارداد در اسناد خدمات دوره اي داراي گردش ميباشد "), "serial");
    add("sale_pas_request", serial_of(" شماره قرارداد در اسناد درخواست خدمات داراي گردش ميباشد "), "serial");
    add("tolid_program", serial_of(" كد قرارداد در اسناد برنامه توليد داراي گردش ميباشد ", " شماره برنامه "), "serial");
    add("tolid_generate", serial_of(" كد قرارداد در اسناد برگه هاي توليد داراي گردش ميباشد ", " شماره برنامه "), "serial");
    // Trade lines read their header: the invoice number of a sale or a
    // purchase, the serial of the other kinds.
    const std::vector<std::tuple<qint64, const char*, const char*, const char*>> trade{
        {1, " شماره قرارداد در اسناد فروش داراي گردش ميباشد ", " فاكتور فروش شماره ", "factor"},
        {2, " شماره قرارداد در اسناد خريد داراي گردش ميباشد ", " فاكتور خريد شماره ", "factor"},
        {3, " شماره قرارداد در اسناد پيش فاكتور  فروش داراي گردش ميباشد ", " پيش فاكتور شماره ", "serial"},
        {4, " شماره قرارداد در اسناد پيش فاكتور  خريد داراي گردش ميباشد ", " پيش فاكتور شماره ", "serial"},
        {5, " شماره قرارداد در اسناد مرجوع سال قبل فروش داراي گردش ميباشد ", " شماره سريال شماره ", "serial"},
        {6, " شماره قرارداد در اسناد مرجوع سال قبل خريد داراي گردش ميباشد ", " شماره سريال شماره ", "serial"},
    };
    for (const auto& [kind, words, caption, detail] : trade) {
        usage_place& p = add("sale_book_radif", serial_of(words, caption), detail);
        p.conditions = {{QStringLiteral("no_sanad"), kind}};
        p.detail_table = QStringLiteral("sale_book");
        p.detail_keys = {QStringLiteral("serial"), QStringLiteral("no_sanad")};
    }
    usage_place& other_trade = add("sale_book_radif", QString(), nullptr);
    other_trade.kind_column = QStringLiteral("no_sanad");
    other_trade.other_kinds = serial_of(std::get<1>(trade.front()), std::get<2>(trade.front()));
    // (the secretariat's letters, 205)
    return usage_registry(QStringLiteral("contract"), std::move(out));
}

// Where a change of a centre's or a project's code moves its uses, in this
// order: every table that keeps the code and no folder of this program
// owns, the request header's centre under a name of its own among them.
// The owners' tables come in between (their folders' usage files): the
// collections after the secretary's day book, the letters, contracts and
// assets after the purchase requests.
std::vector<rewrite_place> code_rewrites(bool centre)
{
    const auto of = [](std::initializer_list<const char*> tables, const char* column) {
        std::vector<rewrite_place> out;
        for (const char* t : tables)
            out.push_back({QString::fromLatin1(t), QString::fromLatin1(column)});
        return out;
    };
    if (centre) {
        std::vector<rewrite_place> out =
            of({"monshi_rozaneh", "hasab_sanad_radif", "nagad_sanad", "hasab_sanad_daily_radif",
                "hasab_sanad_month_radif", "nagad_tankhah", "nagad_ruved", "bojeh_takhsis", "bojeh_stock",
                "bojeh_takhsis_edit", "stock_book_radif", "stock_to_stock_radif", "stock_movagat_radif",
                "stock_request_radif", "stock_product_generate", "sale_book_radif", "sale_book", "sale_control_center"},
               "center");
        out.push_back({QStringLiteral("sale_request"), QStringLiteral("center_sale")});
        for (rewrite_place& p : of({"sale_request_radif", "kharid_request_radif", "tolid_generate", "tolid_over",
                                    "center_list_tolid", "person_person", "person_hogog", "person_work_add_work",
                                    "person_work_carcard", "person_adding_public", "person_aman_work",
                                    "person_menus_public", "person_bimeh_old"},
                                   "center"))
            out.push_back(std::move(p));
        return out;
    }
    return of({"tolid_cloth_boresh", "tolid_cloth_dokht", "tolid_cloth_tamir", "monshi_rozaneh",
               "hasab_sanad_radif", "hasab_sanad_daily_radif", "hasab_sanad_month_radif", "hasab_saham_projeh",
               "nagad_sanad", "nagad_tankhah", "nagad_ruved", "bojeh_takhsis", "bojeh_stock", "bojeh_takhsis_edit",
               "stock_book_radif", "stock_movagat_radif", "stock_to_stock_radif", "stock_request_radif",
               "stock_product_generate", "sale_book_radif", "sale_pas_barg", "sale_request_radif",
               "kharid_request_radif", "tolid_generate", "tolid_over", "person_person", "person_hogog", "person_work_add_work",
               "person_work_carcard", "person_adding_public", "person_menus_public", "person_aman_work",
               "person_bimeh_old"},
              "projeh");
}

} // namespace

std::vector<usage_registry> declared_usage_domains()
{
    // The user's name and the work file are quoted only by the secretariat's
    // tables, which contribute their places.
    return {usage_registry(QStringLiteral("company"), places("company", company_uses)),
            usage_registry(QStringLiteral("user"), places("serial", user_uses)),
            // A change of a centre's or a project's code holds its register's
            // lock, as a save naming one does; neither register holds a code
            // of only zeros.
            code_domain(true)
                .rewriting(table_lock(QStringLiteral("center")), code_rewrites(true))
                .owned_by(QStringLiteral("center"), QStringLiteral("center_code"))
                .without_zero_codes(),
            code_domain(false)
                .rewriting(table_lock(QStringLiteral("projeh")), code_rewrites(false))
                .owned_by(QStringLiteral("projeh"), QStringLiteral("projeh_code"))
                .without_zero_codes(),
            // Natural and legal persons share one code sequence: a change of
            // a person's code moves it through the places the party register
            // declares (parties/), under its lock.
            person_domain(false)
                .rewriting(table_lock(QStringLiteral("file_person")), {})
                .owned_by(QStringLiteral("file_person"), QStringLiteral("serial")),
            person_domain(true).owned_by(QStringLiteral("file_person"), QStringLiteral("serial")),
            // An item's or a warehouse's code changes in its own register,
            // under that register's lock.
            item_domain().owned_by(QStringLiteral("stock_part"), QStringLiteral("number")),
            warehouse_domain().owned_by(QStringLiteral("stock_stock"), QStringLiteral("serial")),
            usage_registry(QStringLiteral("cartable_name"), {}),
            usage_registry(QStringLiteral("user_name"), {}),
            usage_registry(QStringLiteral("work_file"), {}),
            letter_domain("letter_in", "وارده"),
            letter_domain("letter_out", "صادره"),
            letter_domain("letter_int", "داخلي"),
            contract_domain(),
            // An asset's label: its card's tables say where it is used and
            // where a change of label moves it (assets/); a change holds the
            // card register's lock.
            usage_registry(QStringLiteral("asset_label"), {})
                .rewriting(table_lock(QStringLiteral("amval_sanad")), {})
                .owned_by(QStringLiteral("amval_sanad"), QStringLiteral("label"))};
}

std::vector<usage_registry>& usage_domains()
{
    static std::vector<usage_registry> domains = declared_usage_domains();
    return domains;
}

} // namespace kavon::store
