#include "viewers/trade/sale_viewer.h"

#include "database/empty_date.h"
#include "services/reports/number_format.h"
#include "viewers/frame/viewer_rules.h"
#include "viewers/trade/trade_store.h"

namespace kavon::viewers::trade {

namespace {

// Where the sales documents' changes are kept.
constexpr auto forosh_history = "forosh_sanad_save";

// The pro-forma's and the customer request's marks.
const std::vector<kit::named_text> approval_marks = {
    {"mtayid", "تاييد اعتبار شده"}, {"mbatel", "باطل شده"}, {"mcontrol_green", "كنترل شد"}, {"mcontrol_red", "كنترل شد"}};

// The invoice and the return: one display declaration.
trade_layout sales_layout(bool invoice)
{
    trade_layout l;
    l.variant = invoice ? sales_variant::invoice : sales_variant::sales_return;
    l.columns = invoice_line_columns({QStringLiteral("request_number")});
    l.editable = typed_line_fields();
    if (!invoice)
        l.editable.removeAll(QStringLiteral("takhfif_s"));
    l.header = {{{"سريال فاكتور", "mserial"}},
                {{invoice ? "تاريخ فاكتور" : "تاريخ برگشت", "MDATE"}},
                {{"شماره فاكتور", "MFACTOR"}},
                {{"نام خريدار", "mperson"}},
                {{invoice ? "نماينده فروش 1" : "نماينده فروش", "mperson_sale"}, "mtakmil99"},
                {{"انبار كالا", "mstock"}},
                {{"بدهكاران تجاري", "mmoein"}},
                {{"مركز فروش", "mcenter"}}};
    l.hidden_boxes = {QStringLiteral("mcenter_code")};
    l.totals = {{"sum_quantity", "جمع تعداد"}, {"sum_amount", "جمع مبلغ"}, {"sum_takhfif", "جمع تخفيف"},
                {"sum_sayer", "جمع عوارض"}, {"sum_final", "مبلغ نهايي"}};
    l.pages = invoice_pages(QStringLiteral("ملاحظات"));
    if (invoice) {
        l.pages.push_back(boxes_page(QStringLiteral("تكميلي 1"),
                           {{{"", "mnum_barnameh"}, "mtakmil1"}, {{"", "mnum_distribute"}, "mtakmil2"},
                            {{"", "mname_driver"}, "mtakmil3"}, {{"", "mnum_gomrok"}, "mtakmil4"},
                            {{"", "mdate_distribute", nullptr, kit::stored_text}, "mtakmil5"}, {{"", "mcar_driver"}, "mtakmil6"}}));
        l.pages.push_back(boxes_page(QStringLiteral("تكميلي 2"),
                           {{{"", "mtax_gharar"}, "mtakmil7"}, {{"", "mdate_pool", nullptr, kit::stored_text}, "mtakmil8"},
                            {{"نوع فاکتور", "min_out"}, "Label45"}, {{"", "mperson_sale2"}, "mtakmil100"},
                            {{"", "mperson_sale3"}, "mtakmil101"}, {{"", "mperson_sale4"}, "mtakmil102"}}));
        l.pages.push_back(boxes_page(QStringLiteral("سامانه"),
                           {{{"شماره مالياتي", "mtaxid"}}, {{"مبلغ نقد", "MPISH_PAR"}}, {{"شعبه", "mshoab"}},
                            {{"روش تسويه", "mtasviyeh"}, "", "", "روش تسويه"},
                            {{"الگو", "minp"}, "", "", "الگوي صورتحساب"}, {{"نوع", "minty"}, "", "", "نوع صورتحساب"},
                            {{"محل اعتبار خريدار", "mperson_atabar"}}, {{" محل اعتبار نماينده", "mperson_sale_atabar"}}},
                           {{"mtayid", "تاييد اعتبار شده"}, {"mcontrol_green", "كنترل شد"}, {"mcontrol_red", "كنترل شد"}},
                           {QStringLiteral("mpos"), QStringLiteral("mnasab")}));
    } else {
        l.pages.push_back(boxes_page(QStringLiteral("تكميلي 1"),
                           {{{"", "mnum_gomrok"}, "mtakmil1"}, {{"", "mnum_barnameh"}, "mtakmil2"},
                            {{"", "mcar_driver"}, "mtakmil3"}, {{"", "mname_driver"}, "mtakmil4"},
                            {{"", "mnum_distribute"}, "mtakmil5"}, {{"", "mdate_distribute", nullptr, kit::stored_text}, "mtakmil6"}}));
        l.pages.push_back(boxes_page(QStringLiteral("تكميلي 2"),
                           {{{"", "MPISH_PAR"}, "mtakmil7"}, {{"", "mdate_pool", nullptr, kit::stored_text}, "mtakmil8"},
                            {{"ماهيت", "min_out"}, "Label45"}},
                           {},
                           {QStringLiteral("mpos"), QStringLiteral("mnasab")}));
    }
    l.setting_captions = numbered_captions(8);
    if (invoice) {
        l.setting_captions.insert(l.setting_captions.end(), {{99, 9}, {100, 10}, {101, 20}, {102, 22}});
        l.locks_of = QStringLiteral("sale");
    }
    l.display = [invoice](const viewer_rules&, const viewer_document& doc) {
        trade_display d;
        if (invoice) {
            // The tax system's pattern decides four captions whatever the settings say.
            const bool seventh = kit::trimmed_text(doc.header.value(QStringLiteral("inp"))) == sale_patterns::seventh;
            d.captions[QStringLiteral("mtakmil4")] = seventh ? QStringLiteral("شماره پروانه") : QStringLiteral("شماره گمرکي");
            d.captions[QStringLiteral("mtakmil1")] = seventh ? QStringLiteral("گمرک محل اظهار") : QStringLiteral("شماره بارنامه");
            d.captions[QStringLiteral("mtakmil6")] = seventh ? QStringLiteral("شماره کوتاژ") : QStringLiteral("شماره خودرو");
            d.captions[QStringLiteral("mtakmil5")] = seventh ? QStringLiteral("تاريخ کوتاژ") : QStringLiteral("تاريخ پخش");
        } else {
            d.hidden << QStringLiteral("takhfif_s");
        }
        d.boxes[QStringLiteral("MPISH_PAR")] = format_value(doc.header.value(QStringLiteral("pish_par")),
                                                            invoice ? QStringLiteral("###,###") : QStringLiteral("###,###,###,###"));
        return d;
    };
    return l;
}

trade_layout proforma_layout()
{
    trade_layout l;
    l.variant = sales_variant::proforma;
    // The invoices' columns without the lines' stock, indicator and
    // container details, the foreign amount in whole units.
    l.columns = invoice_line_columns({QStringLiteral("request_number"), QStringLiteral("tolid_date"), QStringLiteral("lot_number"),
                                      QStringLiteral("kavon"), QStringLiteral("no_kavon"), QStringLiteral("dish"),
                                      QStringLiteral("dish_serial"), QStringLiteral("quantity_first"),
                                      QStringLiteral("dish_serial_first"), QStringLiteral("part_first"), QStringLiteral("serial_in"),
                                      QStringLiteral("serial_out"), QStringLiteral("date1"), QStringLiteral("date2"),
                                      QStringLiteral("attach"), QStringLiteral("quantity_serial"), QStringLiteral("amtiyaz"),
                                      QStringLiteral("sample2")});
    for (kit::shown_column& c : l.columns) {
        if (c.field == QLatin1String("dollar"))
            c.format = QStringLiteral("###,###");
        else if (c.field == QLatin1String("gharar"))
            c.caption = QStringLiteral("قرارداد");
    }
    l.switches = QStringLiteral("sale_setup");
    l.editable = typed_line_fields();
    l.header = {{{"سريال", "mserial"}, "Label4"},
                {{"تاريخ", "MDATE"}, "Label1"},
                {{"نام خريدار", "mperson"}, "Label2"},
                {{"نماينده فروش", "mperson_sale"}, "mtakmil7"},
                {{"انبار كالا", "mstock"}, "Label5"},
                {{"مركز فروش", "mcenter"}, "Label6"},
                {{"فاكتور فروش", "MFACTOR"}, "Label3", "SSCommand21"},
                {{"درخواست خريد", "mrequest", nullptr, kit::blank_at_zero_text}, "Label10", "SSCommand20"},
                {{"درخواست کالا", "mrequest_stock", nullptr, kit::blank_at_zero_text}, "Label7", "SSCommand19"}};
    l.hidden_boxes = held_codes() + QStringList{QStringLiteral("mcenter_code")};
    l.marks = approval_marks;
    l.totals = {{"sum_quantity", ""}, {"sum_amount", "جمع مبلغ"}, {"sum_takhfif", "تخفيف"},
                {"sum_sayer", "جمع عوارض"}, {"sum_final", "جمع نهايي"}};
    l.pages = invoice_pages(QStringLiteral("ملاحظات"));
    l.pages.push_back(boxes_page(QStringLiteral("تكميلي 1"),
                       {{{"", "mno_pish"}, "mtakmil1"}, {{"", "mdate_pish"}, "mtakmil2"}, {{"", "mplace_pish"}, "mtakmil3"}}));
    l.pages.push_back(boxes_page(QStringLiteral("تكميلي 2"),
                       {{{"", "matabar_pish"}, "mtakmil4"}, {{"", "mhaml_pish", nullptr, kit::stored_text}, "mtakmil5"},
                        {{"", "mmoney_pish"}, "mtakmil6"},
                        {{"", "mperson_sale2"}, "mtakmil8"}, {{"", "mperson_sale3"}, "mtakmil9"},
                        {{"", "mperson_sale4"}, "mtakmil10"}}));
    l.pages.push_back(boxes_page(QStringLiteral(" اعتبار"),
                       {{{"محل اعتبار خريدار", "mperson_atabar"}, "Label33"},
                        {{" محل اعتبار نماينده", "mperson_sale_atabar"}, "Label34"}}));
    l.setting_captions = {{1, 11}, {2, 21}, {3, 31}, {4, 41}, {5, 51}, {6, 61}, {7, 71}, {8, 81}, {9, 91}, {10, 101}};
    l.locks_of = QStringLiteral("pish");
    l.display = [](const viewer_rules&, const viewer_document& doc) {
        // Widths in pixels of the twips the sibling program gives, 15 to a pixel.
        trade_display d;
        for (const auto& [c, twips] : {std::pair{"expire_date", 1200}, {"dollar", 1200}, {"dollar_convert", 1200},
                                       {"no_dollar", 1200}, {"gharar", 2000}, {"center", 1000}, {"projeh", 1000}})
            d.widths[QString::fromLatin1(c)] = twips / 15;
        if (!doc.found)
            d.boxes[QStringLiteral("mhaml_pish")] = empty_date_text;
        return d;
    };
    return l;
}

trade_layout request_layout()
{
    trade_layout l;
    l.variant = sales_variant::customer_request;
    l.columns = kit::columns_of_rows({{"part", "كد كالا"},
                 {"part_name", "نام كالا"},
                 {"quantity", "تعداد", "###,###.##"},
                 {"carton", "کارتن"},
                 {"fee", "في", "###,###.##"},
                 {"amount", "مبلغ", "###,###"},
                 {"takhfif_s", "تخفيف شرکتي", "###,###", false, "takhfif_s"},
                 {"takhfif", "تخفيف", "###,###"},
                 {"center", "مرکز", "", false, "center"},
                 {"projeh", "پروژه", "", false, "projeh"},
                 {"gharar", "قرارداد", "", false, "gharar"},
                 {"description", "توضيحات"}});
    l.switches = QStringLiteral("sale_setup");
    l.editable = typed_line_fields();
    l.header = {{{"سريال", "mserial"}},
                {{"تاريخ", "MDATE"}},
                {{"نام خريدار", "mperson"}},
                {{"نماينده فروش", "mperson_sale"}},
                {{"پيش فاکتور", "MFACTOR", nullptr, kit::blank_at_zero_text}, "", "SSCommand20"}};
    // The agent's code under both names: the recalculation reads it as the others do.
    l.hidden_boxes = {QStringLiteral("mperson_code"), QStringLiteral("mno_person"), QStringLiteral("mperson_sale_code"),
                      QStringLiteral("mperson_code_sale"), QStringLiteral("mno_person_sale")};
    l.marks = approval_marks;
    l.totals = {{"sum_quantity", ""}, {"sum_amount", "جمع مبلغ"}, {"sum_takhfif", "تخفيف"},
                {"sum_takhfif_s", "تخفيف شرکتي"}, {"sum_final", "جمع نهايي"}};
    l.pages.push_back(remarks_page(QStringLiteral("توضيحات")));
    l.pages.push_back(boxes_page(QStringLiteral("اطلاعات تکميلي"),
                       {{{"نحوه پرداخت", "mtasvihe1"}, "mtakmil1"}, {{"زمان تحويل", "mtasvihe2"}, "mtakmil2"},
                        {{"محل تحويل", "mtasvihe3"}, "mtakmil3"}}));
    l.locks_of = QStringLiteral("request");
    return l;
}

// The persons the invoices and the returns name besides their parties.
const QStringList named_persons = {QStringLiteral("person_sale2"), QStringLiteral("person_sale3"), QStringLiteral("person_sale4"),
                                   QStringLiteral("person_atabar"), QStringLiteral("person_sale_atabar")};

const book_kind sales_kinds[] = {
    {"sale_sanad_view", sale_texts::invoice_caption, "sales_invoice", {1}, 1, "sale_setup", forosh_history,
     "stock_haval_view", 2, 0, "Label5", named_persons},
    {"sale_return_view", sale_texts::return_caption, "sales_return", {5, 7}, -1, "sale_setup", forosh_history,
     "stock_resid_view", 1, 0, "Label5", named_persons},
};

viewer_descriptor sales_descriptor(const book_kind& kind)
{
    viewer_descriptor d = book_descriptor(sales_layout(kind.sign > 0), kind);
    d.flags = {{QStringLiteral("mpos"), QStringLiteral("POS"), QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"),
                QStringLiteral("sale_book"), QStringLiteral("pos"), kind.kinds},
               {QStringLiteral("mnasab"), QStringLiteral("حد نصاب"), {}, QStringLiteral("sale_book"),
                QStringLiteral("nasab"), kind.kinds}};
    return d;
}

} // namespace

viewer_descriptor sale_invoice_viewer()
{
    return sales_descriptor(sales_kinds[0]);
}

viewer_descriptor sale_return_viewer()
{
    return sales_descriptor(sales_kinds[1]);
}

viewer_descriptor proforma_viewer()
{
    viewer_descriptor d = trade_descriptor(proforma_layout(), QStringLiteral("sale_sanad_pish_view"),
                                           sale_texts::proforma_caption, QStringLiteral("proforma_invoice"),
                                           {QStringLiteral("sale_setup")}, forosh_history);
    d.pages_caption = QStringLiteral("تصوير پيش فاکتور");
    d.page_tabs = {{QStringLiteral("تصوير درخواست "), QStringLiteral("27"), true}};
    d.load = [](connection& conn, short company, qint64 serial) {
        viewer_document doc = book_document(conn, company, {{3}, 0, serial});
        if (doc.found) {
            add_person_names(conn, company, doc, named_persons);
            add_proforma_terms(conn, company, doc);
        }
        return doc;
    };
    d.missing_message = true;
    viewer_link invoice{QStringLiteral("SSCommand21"), QStringLiteral("..."), QStringLiteral("factor"),
                        {{QStringLiteral("sale_sanad_view"), QStringLiteral("sale_book"), QStringLiteral("serial"), {1}, {},
                          invoice_by_factor}}};
    invoice.silent = true;
    d.links = {
        {QStringLiteral("SSCommand20"), QStringLiteral("..."), QStringLiteral("request"),
         {{QStringLiteral("sale_request_view"), QStringLiteral("sale_request"), QStringLiteral("serial"), {}, {}}}},
        {QStringLiteral("SSCommand19"), QStringLiteral("..."), QStringLiteral("request_stock"),
         {{QStringLiteral("stock_request_view"), QStringLiteral("stock_request"), QStringLiteral("serial"), {}, {}}}},
        invoice,
    };
    return d;
}

viewer_descriptor customer_request_viewer()
{
    viewer_descriptor d = trade_descriptor(request_layout(), QStringLiteral("sale_request_view"),
                                           sale_texts::request_caption, QStringLiteral("customer_request"),
                                           {QStringLiteral("sale_setup")}, forosh_history);
    d.load = customer_request_book;
    d.links = {{QStringLiteral("SSCommand20"), QStringLiteral("..."), QStringLiteral("factor"),
                {{QStringLiteral("sale_sanad_pish_view"), QStringLiteral("sale_book"), QStringLiteral("serial"), {3}, {}}}}};
    return d;
}

} // namespace kavon::viewers::trade
