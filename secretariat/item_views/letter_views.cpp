// The four views of a referred letter: incoming, outgoing, internal by
// referral and internal by copy. They differ in the lines that brought the
// item, the histories they show, re-referral and a few fields.
#include "secretariat/item_views/item_view_decls.h"
#include "secretariat/letters/letter_store.h"
#include "services/data/pick_lists.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

using letters::letter_kind;

const QString referrals_withheld = QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد");
const QString copies_withheld = QStringLiteral("دسترسي لازم براي ديدن ساير رونوشتها را نداريد");
const QString referral_sent = QStringLiteral("تاريخ ارجاع");
const QString copy_sent = QStringLiteral("تاريخ ارسال");
const QString referrals_tab = QStringLiteral("سوابق ارجاع");
const QString copies_tab = QStringLiteral("سوابق رونوشت");

// The letter's fields in their order; the party, unit and action boxes
// are told apart per kind. The parties' names are chosen by which of their
// columns is filled; the centre and project show the names the row was
// given beside their codes.
std::vector<kit::field_decl> letter_fields(letter_kind kind)
{
    using kit::shown_check;
    using kit::shown_field;
    const bool internal = kind == letter_kind::internal;
    const auto column = [](const kit::field_row& r, const char* c) {
        return r.value(QString::fromLatin1(c)).toString().trimmed();
    };
    const auto sender = [kind, column](const kit::field_row& r) {
        switch (kind) {
        case letter_kind::incoming: return column(r, "faras").isEmpty() ? QString() : column(r, "faras_name");
        case letter_kind::outgoing:
            return column(r, "faras").isEmpty() ? column(r, "name_faras") : column(r, "faras_name");
        case letter_kind::internal: break;
        }
        return column(r, "name_faras");
    };
    const auto recipient = [kind, column](const kit::field_row& r) {
        switch (kind) {
        case letter_kind::incoming: return column(r, "gir").isEmpty() ? column(r, "name_gir") : column(r, "gir_name");
        case letter_kind::outgoing: return column(r, "gir").isEmpty() ? QString() : column(r, "gir_name");
        case letter_kind::internal: break;
        }
        return column(r, "name_gir");
    };
    std::vector<kit::field_decl> f = {
        shown_field(QStringLiteral("mdaftar_num"), QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num")),
        shown_field(QStringLiteral("mdaftar_date"), QStringLiteral("تاريخ ثبت"), QStringLiteral("daftar_date")),
        shown_field(QStringLiteral("mnameh_num"), QStringLiteral("شماره نامه"), QStringLiteral("nameh_num")),
        shown_field(QStringLiteral("mnameh_date"), QStringLiteral("تاريخ نامه "), QStringLiteral("nameh_date")),
        shown_field(QStringLiteral("mpeavast"), QStringLiteral("پيوست"), QStringLiteral("peavast")),
        shown_field(QStringLiteral("faras_list"), internal ? QStringLiteral("نام فرستنده") : QStringLiteral("فرستنده"))
            .computed(sender),
        shown_field(QStringLiteral("gir_list"), QStringLiteral(" نام گيرنده")).computed(recipient)};
    if (kind != letter_kind::outgoing)
        f.push_back(shown_field(QStringLiteral("mvahead_gir"), QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir")));
    if (kind != letter_kind::incoming)
        f.push_back(
            shown_field(QStringLiteral("mvahead_faras"), QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras")));
    f.push_back(shown_field(QStringLiteral("mmozoh"), QStringLiteral("موضوع"), QStringLiteral("mozoh")));
    if (!internal)
        f.push_back(shown_field(QStringLiteral("maghdam"), QStringLiteral("اقدام کننده"), QStringLiteral("aghdam")));
    for (kit::field_decl d : {
             shown_field(QStringLiteral("mmorsal"), QStringLiteral("فرم مرسله"), QStringLiteral("morsal")),
             shown_field(QStringLiteral("mnameh"), QStringLiteral("نوع"), QStringLiteral("nameh")),
             shown_field(QStringLiteral("mtabag"), QStringLiteral("طبقه بندي "), QStringLiteral("tabag")),
             shown_field(QStringLiteral("molaviat"), QStringLiteral("الويت"), QStringLiteral("olaviat")),
             shown_field(QStringLiteral("mbaygan_date"), QString(), QStringLiteral("baygan_date")),
             shown_field(QStringLiteral("mbaygan_place"), QStringLiteral("محل بايگاني"), QStringLiteral("baygan_place")),
             shown_field(QStringLiteral("center_list"), QStringLiteral("مركز"))
                 .computed([column](const kit::field_row& r) { return column(r, "center_name"); }),
             shown_field(QStringLiteral("projeh_list"), QStringLiteral("پروژه"))
                 .computed([column](const kit::field_row& r) { return column(r, "projeh_name"); }),
             shown_field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach")),
             shown_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")),
             shown_check(QStringLiteral("mbaygan"), QStringLiteral("نامه بايگاني شده"), QStringLiteral("baygan"))})
        f.push_back(std::move(d));
    return f;
}

// The name of a centre or project by its code; nothing for "0", a blank
// code or a code without a row.
QString code_name(connection& conn, lookup_lists& lists, lookup_list list, const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || wanted.toLongLong() == 0)
        return {};
    const auto rows = lists.exact(conn, list, wanted);
    const QString code_column = lookup_lists::code_column(list);
    const QString name_column = lookup_lists::name_column(list);
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (rows->value(r, code_column).toString().trimmed() == wanted)
            return rows->value(r, name_column).toString().trimmed();
    return {};
}

// The letter under the item's number as the fields show it, with the names
// of its centre and project; a letter gone meanwhile leaves them empty.
std::optional<kit::field_row> letter_row(item_view& view, letter_kind kind)
{
    letters::letter_store store(login_of(view.conn(), view.actor()), kind);
    const std::optional<letters::letter> found = store.find(view.item().sanad);
    if (!found)
        return std::nullopt;
    kit::field_row row;
    const store::declared_row& fields = found->fields;
    for (int i = 0; i < fields.size(); ++i)
        row.insert(fields.columns().at(i), fields.values().at(i));
    lookup_lists lists;
    lists.load_lookup_lists(view.conn(), view.actor().company);
    row.insert(QStringLiteral("center_name"),
               code_name(view.conn(), lists, lookup_list::center, found->text(QStringLiteral("center"))));
    row.insert(QStringLiteral("projeh_name"),
               code_name(view.conn(), lists, lookup_list::projeh, found->text(QStringLiteral("projeh"))));
    return row;
}

item_view_decl letter_view(const char* form, letter_kind kind, const QString& caption, const char* kind_name,
                           const char* line_table, const char* right)
{
    item_view_decl d;
    d.form = QString::fromLatin1(form);
    d.caption = caption;
    d.kind = QString::fromLatin1(kind_name);
    d.line_table = QString::fromLatin1(line_table);
    d.right_column = QString::fromLatin1(right);
    d.own_media = false;   // a letter view plays no voice of the letter's own
    d.fields = letter_fields(kind);
    d.row = [kind](item_view& view) { return letter_row(view, kind); };
    return d;
}

item_history history(const char* line_table, const QString& sent_caption, bool dates_only, const QString& withheld,
                     const char* layout, const QString& caption)
{
    item_history h;
    h.line_table = QString::fromLatin1(line_table);
    h.sent_caption = sent_caption;
    h.dates_only = dates_only;
    h.withheld = withheld;
    h.layout_file = QString::fromLatin1(layout);
    h.caption = caption;
    return h;
}

} // namespace

std::vector<item_view_decl> letter_view_decls()
{
    std::vector<item_view_decl> out;

    item_view_decl in = letter_view("kavon_auto_sanad_nameh_in", letter_kind::incoming,
                                    QStringLiteral("جزئيات فايل نامه وارده & اتوماسيون اداري"), "letter_in", "arja",
                                    "arja_nameh_in");
    in.histories = {history("arja", referral_sent, false, referrals_withheld, "kavon_auto_sanad_nameh_in1.grd", referrals_tab)};
    in.rerefer = true;
    in.receivable = QStringLiteral("نامه وارده");
    in.rerefer_layout = QStringLiteral("kavon_auto_sanad_nameh_in.grd");
    out.push_back(in);

    item_view_decl outgoing = letter_view("kavon_auto_sanad_nameh_out", letter_kind::outgoing,
                                          QStringLiteral("جزئيات فايل نامه صادره & اتوماسيون اداري"), "letter_out",
                                          "copy", "arja_nameh_out");
    outgoing.histories = {history("copy", copy_sent, false, copies_withheld, "kavon_auto_sanad_nameh_out1.grd", copies_tab)};
    out.push_back(outgoing);

    const QString internal_caption = QStringLiteral("جزئيات فايل نامه داخلي & اتوماسيون اداري");
    item_view_decl int_arja = letter_view("kavon_auto_sanad_nameh_int_arja", letter_kind::internal, internal_caption,
                                          "letter_int", "arja", "arja_nameh_int");
    int_arja.histories = {
        history("arja", referral_sent, false, referrals_withheld, "kavon_auto_sanad_nameh_int_arja1.grd", referrals_tab),
        history("copy", copy_sent, true, copies_withheld, "kavon_auto_sanad_nameh_int_arja2.grd", copies_tab)};
    int_arja.rerefer = true;
    int_arja.receivable = QStringLiteral("نامه داخلي");
    int_arja.rerefer_layout = QStringLiteral("kavon_auto_sanad_nameh_int_arja.grd");
    out.push_back(int_arja);

    // Received as a copy: the referral lines show their dates alone.
    item_view_decl int_copy = letter_view("kavon_auto_sanad_nameh_int_copy", letter_kind::internal, internal_caption,
                                          "letter_int", "copy", "arja_nameh_int");
    int_copy.histories = {
        history("arja", referral_sent, true, referrals_withheld, "kavon_auto_sanad_nameh_int_copy1.grd", referrals_tab),
        history("copy", copy_sent, true, copies_withheld, "kavon_auto_sanad_nameh_int_copy2.grd", copies_tab)};
    out.push_back(int_copy);
    return out;
}

} // namespace kavon::secretariat
