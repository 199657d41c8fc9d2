#include "secretariat/item_views/fax_header.h"
#include "secretariat/item_views/item_view_decls.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The archive document's header, each box filled as stored (dates too).
const std::vector<header_field>& header()
{
    static const std::vector<header_field> fields = {
        {QStringLiteral("mdaftar_num"), QStringLiteral("سريال"), QStringLiteral("daftar_num")},
        {QStringLiteral("mdaftar_date"), QStringLiteral("تاريخ"), QStringLiteral("daftar_date")},
        {QStringLiteral("mmozoh"), QStringLiteral("موضوع"), QStringLiteral("mozoh")},
        {QStringLiteral("mname_gir"), QStringLiteral("عنوان"), QStringLiteral("name_gir")},
        {QStringLiteral("mtabag"), QStringLiteral("طبقه بندي"), QStringLiteral("tabag")},
        {QStringLiteral("molaviat"), QStringLiteral("گروه بندي"), QStringLiteral("olaviat")},
        {QStringLiteral("mbaygan_date"), QStringLiteral("تاريخ بايگاني"), QStringLiteral("baygan_date")},
        {QStringLiteral("mbaygan_place"), QStringLiteral("محل بايگاني"), QStringLiteral("baygan_place")},
        {QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach")},
    };
    return fields;
}

} // namespace

// The archive document view: the document's header, its scanned pages and
// files, the history of its referral lines, the answer with re-referral
// lines, voice and note. The reply names the document by its number, title
// and subject (the registry's sentence).
std::vector<item_view_decl> archive_view_decls()
{
    const QString form = QStringLiteral("kavon_auto_sanad_baygan");
    const document_kind& kind = document_kinds::registry().kind(QStringLiteral("archive"));
    item_view_decl d;
    d.form = form;
    d.caption = QStringLiteral("جزئيات فايل بايگاني و آرشيو & اتوماسيون اداري");
    d.kind = kind.name;
    d.line_table = QStringLiteral("arja");
    d.right_column = QStringLiteral("arja_baygan");
    d.histories = {{QStringLiteral("arja"), QStringLiteral("تاريخ ارجاع"), false,
                    QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد"), form + QStringLiteral("1.grd")}};
    d.histories[0].note_caption = QStringLiteral("ياداشت پاسخ");
    d.rerefer = true;
    d.receivable = kind.post_text;
    d.rerefer_layout = form + QStringLiteral(".grd");
    d.pages = true;
    d.files = true;
    d.fields = header_fields(header());
    return {d};
}

} // namespace kavon::secretariat
