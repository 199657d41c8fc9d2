/*
 * Describes six document screens as data and turns one such description into a record-screen
 * declaration. Maker functions fill a sender_variant for each kind, two of them starting from
 * another kind's result, and sender_variant_of keeps the finished set in one table indexed by
 * kind. sender_declaration then joins a variant with the traits of its kind to give the key, list
 * headings, search filters and edit fields. Box names tie the two halves together: a name in
 * number_box, date_box or cleared_on_new matches a field the declaration adds for that kind.
 */
#include "secretariat/workflow/sender_variant.h"

#include <array>

#include "secretariat/registers/register_screen.h"
#include "secretariat/workflow/sender_store.h"

namespace kavon::secretariat {

using kit::field_decl;
using kit::field_kind;

namespace {

// Sets only what departs from the defaults in the struct, so the answer box, its marks and the
// active-user box stay on here. make_notice copies this result, so a change here reaches the
// notice too unless it is overridden there.
sender_variant make_request()
{
    sender_variant v;
    v.kind = sender_kind::request;
    v.number_box = QStringLiteral("mserial");
    v.date_box = QStringLiteral("mdate");
    v.refer_text = QStringLiteral("ارجاع کار");
    v.subject_editor = QStringLiteral("SSCommand3");
    v.list = {{QStringLiteral("درخواست"), QStringLiteral("attach"), 9922},
              {QStringLiteral("موضوع"), QStringLiteral("mozoh"), 4419},
              {QStringLiteral("تاريخ"), QStringLiteral("date"), 1693},
              {QStringLiteral("سريال"), QStringLiteral("serial"), 1085}};
    v.cleared_on_new = {QStringLiteral("mserial"), QStringLiteral("mattach"), QStringLiteral("mpasokh")};
    return v;
}

sender_variant make_notice()
{
    // Starting from the request keeps the box names, the subject editor and the last three list
    // columns the same; kind has to be overwritten because sender_declaration picks traits and
    // fields by it.
    sender_variant v = make_request();
    v.kind = sender_kind::notice;
    v.refer_text = QStringLiteral("ارجاع پيام");
    v.answer_box = false;
    v.answer_marks = false;
    // Same attach column as the request, under another heading and narrower: 7832 instead of 9922.
    v.list[0] = {QStringLiteral("دستور"), QStringLiteral("attach"), 7832};
    // The request's list without mpasokh, since the notice's declaration has no such box.
    v.cleared_on_new = {QStringLiteral("mserial"), QStringLiteral("mattach")};
    return v;
}

// Also the base for make_archive, which changes list entries by position: inserting or reordering
// a column here shifts what those positions mean there.
sender_variant make_drafted()
{
    sender_variant v;
    v.kind = sender_kind::drafted;
    v.number_box = QStringLiteral("mdaftar_num");
    v.date_box = QStringLiteral("mdaftar_date");
    v.refer_text = QStringLiteral("ارجاع سند");
    v.subject_editor = QStringLiteral("SSCommand4");
    v.active_user = false;
    // The letter shown keeps the answer box empty until a line is chosen.
    v.answer_on_show = false;
    v.body_needed = true;
    v.list = {{QStringLiteral("ملاحظات"), QStringLiteral("attach"), 5106},
              {QStringLiteral("طبقه بندي"), QStringLiteral("tabag"), 2223},
              {QStringLiteral("موضوع"), QStringLiteral("mozoh"), 4419},
              {QStringLiteral("نام گيرنده"), QStringLiteral("name_gir"), 3200},
              {QStringLiteral("تاريخ"), QStringLiteral("daftar_date"), 1773},
              {QStringLiteral("سريال"), QStringLiteral("daftar_num"), 1085}};
    // Each name is a box that sender_declaration adds in its drafted branch; a box added there
    // that should start blank needs its name here as well.
    v.cleared_on_new = {QStringLiteral("mdaftar_num"),  QStringLiteral("mtabag"),    QStringLiteral("mbaygan_date"),
                        QStringLiteral("mbaygan_place"), QStringLiteral("mnameh_num"), QStringLiteral("mattach"),
                        QStringLiteral("mname_gir"),     QStringLiteral("mpasokh")};
    return v;
}

// The fax and e-mail registers: the same screen over their own tables.
sender_variant make_register(sender_kind kind)
{
    sender_variant v;
    v.kind = kind;
    v.number_box = QStringLiteral("mserial");
    v.date_box = QStringLiteral("mdate");
    // Both registers refer and show a line's files with the fax words.
    v.refer_text = QStringLiteral("ارجاع فکس");
    v.line_files_text = QStringLiteral("نمايش فکس هاي انتخاب شده");
    v.subject_editor = QStringLiteral("SSCommand3");
    v.active_user = false;
    // The answer box follows the current file of the current line.
    v.answer_box = false;
    v.files_caption = kind == sender_kind::fax ? QStringLiteral("فکس ها") : QStringLiteral("ايميل ها");
    // True for fax alone; the e-mail register shares the other settings except its kind and the
    // files caption.
    v.refer_counts_files = kind == sender_kind::fax;
    v.list = {{QStringLiteral("ملاحظات"), QStringLiteral("attach"), 8969},
              {QStringLiteral("موضوع"), QStringLiteral("mozoh"), 4419},
              {QStringLiteral("تاريخ"), QStringLiteral("date"), 1773},
              {QStringLiteral("سريال"), QStringLiteral("serial"), 1085}};
    v.cleared_on_new = {QStringLiteral("mserial"), QStringLiteral("mattach")};
    return v;
}

// The archive documents: the letter table's rows of their kind, laid out
// as the drafted letter, with the request's files and pages.
sender_variant make_archive()
{
    // Copied for its box names, refer text and the switches already off; the settings that differ
    // are replaced one by one below.
    sender_variant v = make_drafted();
    v.kind = sender_kind::archive;
    v.subject_editor = QStringLiteral("SSCommand3");
    v.answer_box = false;
    v.body_needed = false;
    // Takes the place of body_needed, switched off just above: an archive document is referred on
    // its stored file and not on a letter body.
    v.files_before_refer = true;
    // Position 1 held the drafted letter's tabag column. It becomes olaviat, and tabag comes back
    // at position 2 through the insert, so the order is now attach, olaviat, tabag, mozoh,
    // name_gir, daftar_date, daftar_num.
    v.list[1] = {QStringLiteral("گروه بندي"), QStringLiteral("olaviat"), 2223};
    v.list.insert(v.list.begin() + 2, {QStringLiteral("طبقه بندي"), QStringLiteral("tabag"), 2223});
    // Counted after the insert: name_gir was at 3 and is now at 4. Done before the insert, this
    // line would rename daftar_date instead. The column stays name_gir; only its heading changes,
    // matching the mname_gir field of the archive declaration.
    v.list[4].caption = QStringLiteral("عنوان");
    // The registration date and the subject stay for the next document.
    v.cleared_on_new = {QStringLiteral("mdaftar_num"),  QStringLiteral("mname_gir"),    QStringLiteral("mtabag"),
                        QStringLiteral("molaviat"),     QStringLiteral("mbaygan_date"), QStringLiteral("mbaygan_place"),
                        QStringLiteral("mattach")};
    return v;
}


} // namespace

// The table is built once, on the first call, and lives until the program ends, so callers may
// keep the reference.
const sender_variant& sender_variant_of(sender_kind kind)
{
    // The position is the kind's numeric value, so this order has to follow the enumerators of
    // sender_kind: request at 0, archive at 5. A new kind needs its entry at the matching place
    // and a larger array size.
    static const std::array<sender_variant, 6> all{make_request(),
                                                   make_notice(),
                                                   make_drafted(),
                                                   make_register(sender_kind::fax),
                                                   make_register(sender_kind::email),
                                                   make_archive()};
    // There is no range check here; kind must be one of the six values the table covers.
    return all[size_t(kind)];
}

// Builds a fresh declaration on each call and leaves the variant untouched. The field order is the
// order of the push_back calls: number, date and subject first, then the boxes of the kind, then
// the void box.
record::record_screen_declaration sender_declaration(const sender_variant& v)
{
    const sender_traits& traits = sender_traits_of(v.kind);
    record::record_screen_declaration d = register_screen(traits.form_name, traits.caption);
    // The fax and e-mail registers and the archive keep their search tab in
    // front after "محاسبه" and the document shown; the list tab shows what
    // was found.
    d.search_stays_on_tab =
        v.kind == sender_kind::fax || v.kind == sender_kind::email || v.kind == sender_kind::archive;
    d.table = traits.table;
    d.key_column = traits.number_column;
    // The key box and key column are the same pair given to the number field below; they have to
    // stay in step.
    d.key_box = v.number_box;
    // Deleting moves the later numbers down: the question says so.
    d.delete_question = sender_texts::delete_question;
    // Headings follow v.list, so heading number i belongs to v.list[i].column.
    for (const sender_list_column& c : v.list)
        d.list_headers << c.caption;
    d.search_filters = sender_store::search_filters(v.kind);

    std::vector<field_decl>& f = d.fields;
    // False for the archive although its variant was copied from the drafted one, because
    // make_archive replaces the kind; the archive therefore takes its own branch.
    const bool drafted = v.kind == sender_kind::drafted;
    f.push_back(kit::number_field(v.number_box, QStringLiteral("سريال"), traits.number_column, 10));
    f.push_back(kit::date_field(v.date_box, QStringLiteral("تاريخ"), traits.date_column));
    f.push_back(kit::pick_field("mmozoh", QStringLiteral("موضوع"), "mozoh", 40));
    if (drafted) {
        f.push_back(kit::pick_field("mtabag", QStringLiteral("طبقه بندي"), "tabag", 20));
        f.push_back(kit::date_field("mbaygan_date", QStringLiteral("تاريخ بايگاني"), "baygan_date"));
        f.push_back(kit::pick_field("mbaygan_place", QStringLiteral("محل بايگاني"), "baygan_place", 30));
        f.push_back(kit::line_field("mnameh_num", QStringLiteral("شماره نامه"), "nameh_num", 20));
        f.push_back(kit::line_field("mname_gir", QStringLiteral("گيرنده"), "name_gir", 100));
        f.push_back(kit::field("mattach", QStringLiteral("ملاحظات"), "attach", 1000, field_kind::notes));
        // The answer of the current referral line: shown, never stored.
        field_decl answer = kit::field("mpasokh", QStringLiteral("پاسخ"), QString(), 1000, field_kind::notes);
        answer.owned = false;
        f.push_back(answer);
    } else if (v.kind == sender_kind::archive) {
        // The name_gir column serves as the title here, where the drafted letter uses it for the
        // recipient.
        f.push_back(kit::line_field("mname_gir", QStringLiteral("عنوان"), "name_gir", 100));
        f.push_back(kit::pick_field("mtabag", QStringLiteral("طبقه بندي"), "tabag", 20));
        f.push_back(kit::pick_field("molaviat", QStringLiteral("گروه بندي"), "olaviat", 20));
        f.push_back(kit::date_field("mbaygan_date", QStringLiteral("تاريخ بايگاني"), "baygan_date"));
        f.push_back(kit::pick_field("mbaygan_place", QStringLiteral("محل بايگاني"), "baygan_place", 30));
        f.push_back(kit::field("mattach", QStringLiteral("ملاحظات"), "attach", 1000, field_kind::notes));
    } else if (is_register_kind(v.kind)) {
        f.push_back(kit::field("mattach", QStringLiteral("ملاحظات"), "attach", 1000, field_kind::notes));
    } else if (v.kind == sender_kind::request) {
        f.push_back(kit::field("mattach", QStringLiteral("درخواست"), "attach", 1000, field_kind::notes));
        // Unlike the drafted letter's answer box, this one is bound to a column, pasokh, and owned
        // is not cleared for it.
        f.push_back(kit::field("mpasokh", QStringLiteral("پاسخ"), "pasokh", 500, field_kind::notes));
    } else {
        f.push_back(kit::field("mattach", QStringLiteral("متن پيام"), "attach", 500, field_kind::notes));
    }
    // The void box of a stored document is written at once by its own
    // mark; a new document's goes with its save.
    field_decl void_box = kit::check_field("mbatel", QStringLiteral("باطل شده"), "batel");
    void_box.owned = false;
    // Added outside the branches, so each kind has the void box, and has it last.
    f.push_back(void_box);
    return d;
}

} // namespace kavon::secretariat
