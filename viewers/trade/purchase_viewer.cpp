#include "viewers/trade/purchase_viewer.h"

#include "viewers/frame/viewer_rules.h"
#include "viewers/trade/trade_panel.h"
#include "viewers/trade/trade_store.h"

namespace kavon::viewers::trade {

namespace {

const book_kind purchase_kinds[] = {
    {"kharid_sanad_view", purchase_texts::invoice_caption, "purchase_invoice", {2}, 1, "kharid_setup", "kharid_sanad_save",
     "stock_resid_view", 1, 1, "Label36"},
    {"kharid_return_view", purchase_texts::return_caption, "purchase_return", {6, 8}, -1, "kharid_setup", "kharid_sanad_save",
     "stock_haval_view", 2, 1, "Label36"},
};

trade_layout purchase_layout(bool invoice)
{
    trade_layout l;
    l.recalc = recalc_kind::purchase;
    l.look_up_price = false;
    l.columns = invoice_line_columns({QStringLiteral("takhfif_s"), QStringLiteral("takhfif"), QStringLiteral("quantity_first"),
                                      QStringLiteral("part_first"), QStringLiteral("amtiyaz"), QStringLiteral("sample1")},
                                     QStringLiteral("###,###.##"));
    l.editable = typed_line_fields().mid(0, 4);   // the discounts take no typing
    l.header = {{{"سريال فاكتور", "mserial"}, "Label42"},
                {{"شماره فاكتور", "MFACTOR", nullptr, kit::stored_text}, "Label16"},
                {{"تاريخ فاكتور", "MDATE"}, "Label1"},
                {{"نام فروشنده", "mperson"}, "Label2"},
                {{"نماينده خريد", "mperson_sale"}, "Label7"},
                {{"انبار كالا", "mstock"}, "Label3"},
                {{"ماهيت", "min_out"}, "Label4"},
                {{"بستانكاران تجاري", "mmoein", nullptr, kit::stored_text}, "Label15"}};
    if (invoice)
        l.marks = {{"mcontrol_green", "كنترل شد"}, {"mcontrol_red", "كنترل شد"}};
    l.totals = {{"sum_quantity", ""}, {"sum_amount", "جمع مبلغ"}, {"sum_sayer", "جمع عوامل"},
                {"sum_arzesh", "ارزش افزوده"}, {"sum_amount_f", "جمع نهايي"}};
    l.pages = invoice_pages(QStringLiteral("ملاحظات "));
    l.pages.push_back(boxes_page(invoice ? QStringLiteral("اطلاعات تکميلي") : QStringLiteral("اطلاعات تکميلي "),
                       {{{"", "mnum_barnameh"}, "mtakmil1"}, {{"", "mnum_distribute"}, "mtakmil2"},
                        {{"", "mname_driver"}, "mtakmil3"}, {{"", "mnum_gomrok"}, "mtakmil4"},
                        {{"", "mdate_distribute", nullptr, kit::stored_text}, "mtakmil5"}, {{"", "mcar_driver"}, "mtakmil6"},
                        {{"تاريخ تسويه", "mdate_pool", nullptr, kit::stored_text}}},
                       {{"mnasab", "حد نصاب"}}));
    if (invoice)
        l.pages.push_back(boxes_page(QStringLiteral("سامانه"), {{{"Taxid", "mtaxid", nullptr, kit::stored_text}, "Label10"}}));
    l.setting_captions = numbered_captions(6);
    if (!invoice)
        l.display = [](const viewer_rules&, const viewer_document&) {
            trade_display d;
            d.hidden << QStringLiteral("request_number");
            return d;
        };
    return l;
}

viewer_descriptor purchase_descriptor(const book_kind& kind)
{
    const bool invoice = kind.sign > 0;
    viewer_descriptor d = book_descriptor(purchase_layout(invoice), kind);
    d.pages_caption = invoice ? QStringLiteral("تصوير فاكتور خريد") : QStringLiteral("تصوير فاكتور");
    if (invoice)
        d.page_tabs = {{QStringLiteral("تصوير درخواستها "), QStringLiteral("25"), true},
                       {QStringLiteral("تصوير پيش فاكتورها "), QStringLiteral("26"), true}};
    return d;
}

trade_layout request_layout()
{
    trade_layout l;
    l.recalc = recalc_kind::quantities;
    l.final_mark = false;
    l.columns = kit::columns_of_rows({{"part", "كد كالا"},        {"part_name", "نام كالا"},
                 {"quantity", "تعداد درخواست", "###,###.##"},
                 {"quantity_ok", "تعداد تاييد شده", "###,###.##", true},
                 {"center", "مرکز"},         {"projeh", "پروژه"},
                 {"gharar", "قرارداد"},      {"description", "توضيحات"}});
    l.editable = {QStringLiteral("quantity_ok")};
    l.header = {{{"شماره", "mserial"}, "Label1"},
                {{"تاريخ", "MDATE"}, "Label6"},
                {{"شخص درخواست كننده", "mname_person"}, "Label3"},
                {{"واحد درخواست كننده", "Mvahead", nullptr, kit::stored_text}, "Label4"},
                {{"تاييد کننده", "mname_person_ok"}, "Label10"},
                {{"تاريخ تاييد", "mtayid_date", nullptr, kit::stored_text}, "Label2"}};
    l.hidden_boxes = {QStringLiteral("mperson")};
    l.marks = {{"mbatel", "باطل شده"}, {"mtayid", "تاييد شد"}};
    l.totals = {{"sum_quantity", "تعداد درخواست"}, {"sum_quantity_ok", "تعداد تاييد شده"}};
    l.pages.push_back(remarks_page(QStringLiteral("درخواست كننده")));
    l.display = [](const viewer_rules&, const viewer_document& doc) {
        trade_display d;
        d.boxes[QStringLiteral("mperson")] = doc.header.value(QStringLiteral("person")).toString().trimmed();
        return d;
    };
    return l;
}

} // namespace

viewer_descriptor purchase_request_viewer()
{
    viewer_descriptor d =
        trade_descriptor(request_layout(), QStringLiteral("kharid_request_view"), purchase_texts::request_caption, QStringLiteral("purchase_request"));
    d.pages_caption = QStringLiteral(" تصوير ");
    d.load = kharid_request_book;
    d.role = viewer_role::request_approver;
    request_approval a = goods_request_approval(QStringLiteral("kharid_request"), QStringLiteral("kharid_request_radif"));
    a.round = rounding::half_to_even;
    a.server_date = true;
    a.family_log = QStringLiteral("kharid_carbar_control");
    d.approval = a;
    return d;
}

viewer_descriptor purchase_invoice_viewer()
{
    return purchase_descriptor(purchase_kinds[0]);
}

viewer_descriptor purchase_return_viewer()
{
    return purchase_descriptor(purchase_kinds[1]);
}

} // namespace kavon::viewers::trade
