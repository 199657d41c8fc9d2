// The four views of a referred letter: incoming, outgoing, internal by
// referral and internal by copy. They differ in the lines that brought the
// item, the histories they show, re-referral and a few fields.
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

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

struct field_decl {
    const char* name;
    const char* column;
    QString caption;
};

// The letter's fields in their order; the party, unit and action boxes
// are told apart per kind below.
void build_letter(item_view& view, QVBoxLayout* area, letter_kind kind)
{
    const bool internal = kind == letter_kind::internal;
    view.add_field(area, QStringLiteral("mdaftar_num"), QStringLiteral("رديف دفتر"));
    view.add_field(area, QStringLiteral("mdaftar_date"), QStringLiteral("تاريخ ثبت"));
    view.add_field(area, QStringLiteral("mnameh_num"), QStringLiteral("شماره نامه"));
    view.add_field(area, QStringLiteral("mnameh_date"), QStringLiteral("تاريخ نامه "));
    view.add_field(area, QStringLiteral("mpeavast"), QStringLiteral("پيوست"));
    view.add_field(area, QStringLiteral("faras_list"), internal ? QStringLiteral("نام فرستنده") : QStringLiteral("فرستنده"));
    view.add_field(area, QStringLiteral("gir_list"), QStringLiteral(" نام گيرنده"));
    if (kind != letter_kind::outgoing)
        view.add_field(area, QStringLiteral("mvahead_gir"), QStringLiteral("واحد گيرنده"));
    if (kind != letter_kind::incoming)
        view.add_field(area, QStringLiteral("mvahead_faras"), QStringLiteral("واحد فرستنده"));
    view.add_field(area, QStringLiteral("mmozoh"), QStringLiteral("موضوع"));
    if (!internal)
        view.add_field(area, QStringLiteral("maghdam"), QStringLiteral("اقدام کننده"));
    view.add_field(area, QStringLiteral("mmorsal"), QStringLiteral("فرم مرسله"));
    view.add_field(area, QStringLiteral("mnameh"), QStringLiteral("نوع"));
    view.add_field(area, QStringLiteral("mtabag"), QStringLiteral("طبقه بندي "));
    view.add_field(area, QStringLiteral("molaviat"), QStringLiteral("الويت"));
    view.add_field(area, QStringLiteral("mbaygan_date"), QString());
    view.add_field(area, QStringLiteral("mbaygan_place"), QStringLiteral("محل بايگاني"));
    view.add_field(area, QStringLiteral("center_list"), QStringLiteral("مركز"));
    view.add_field(area, QStringLiteral("projeh_list"), QStringLiteral("پروژه"));
    view.add_field(area, QStringLiteral("mattach"), QStringLiteral("ملاحظات"));
    view.add_check(area, QStringLiteral("mbatel"), QStringLiteral("باطل شده"));
    view.add_check(area, QStringLiteral("mbaygan"), QStringLiteral("نامه بايگاني شده"));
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

// Fills the fields from the letter under the item's number; a letter gone
// meanwhile leaves them empty.
void load_letter(item_view& view, letter_kind kind)
{
    letters::letter_store store(login_of(view.conn(), view.actor()), kind);
    const std::optional<letters::letter> found = store.find(view.item().sanad);
    if (!found)
        return;
    const letters::letter& l = *found;
    static const field_decl plain[] = {
        {"mdaftar_num", "daftar_num", {}},   {"mdaftar_date", "daftar_date", {}}, {"mnameh_num", "nameh_num", {}},
        {"mnameh_date", "nameh_date", {}},   {"mpeavast", "peavast", {}},         {"mvahead_gir", "vahead_gir", {}},
        {"mvahead_faras", "vahead_faras", {}}, {"mmozoh", "mozoh", {}},           {"maghdam", "aghdam", {}},
        {"mmorsal", "morsal", {}},           {"mnameh", "nameh", {}},             {"mtabag", "tabag", {}},
        {"molaviat", "olaviat", {}},         {"mbaygan_date", "baygan_date", {}}, {"mbaygan_place", "baygan_place", {}},
        {"mattach", "attach", {}}};
    for (const field_decl& f : plain)
        view.set_field(QString::fromLatin1(f.name), l.text(QString::fromLatin1(f.column)));

    const auto column = [&l](const char* c) { return l.text(QString::fromLatin1(c)).trimmed(); };
    QString sender;
    QString recipient;
    switch (kind) {
    case letter_kind::incoming:
        sender = column("faras").isEmpty() ? QString() : column("faras_name");
        recipient = column("gir").isEmpty() ? column("name_gir") : column("gir_name");
        break;
    case letter_kind::outgoing:
        sender = column("faras").isEmpty() ? column("name_faras") : column("faras_name");
        recipient = column("gir").isEmpty() ? QString() : column("gir_name");
        break;
    case letter_kind::internal:
        sender = column("name_faras");
        recipient = column("name_gir");
        break;
    }
    view.set_field(QStringLiteral("faras_list"), sender);
    view.set_field(QStringLiteral("gir_list"), recipient);
    lookup_lists lists;
    lists.load_lookup_lists(view.conn(), view.actor().company);
    view.set_field(QStringLiteral("center_list"), code_name(view.conn(), lists, lookup_list::center, column("center")));
    view.set_field(QStringLiteral("projeh_list"), code_name(view.conn(), lists, lookup_list::projeh, column("projeh")));
    if (QCheckBox* box = view.check(QStringLiteral("mbatel")))
        box->setChecked(column("batel") == QLatin1String("1"));
    if (QCheckBox* box = view.check(QStringLiteral("mbaygan")))
        box->setChecked(column("baygan") == QLatin1String("1"));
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
    d.build = [kind](item_view& view, QVBoxLayout* area) { build_letter(view, area, kind); };
    d.load = [kind](item_view& view) { load_letter(view, kind); };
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
