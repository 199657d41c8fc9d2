/*
 * Describes the six letter registers, three kinds in two editions, and turns such a description
 * into the declaration of a record screen. The variants are built once in a fixed table, the
 * secretariat's as altered copies of the automation's, and are looked up by kind and edition or by
 * form name. letter_declaration walks a variant to declare its tabs, boxes and line grids. The
 * list of lower pages steers much of this: a part that stands on no page is looked up as page 0,
 * which is the entry tab.
 */
#include "secretariat/letters_ui/letter_variant.h"

#include <QComboBox>
#include <algorithm>
#include <array>

#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"

namespace kavon::secretariat {

using kit::field_decl;
using kit::field_kind;

namespace {

// The base of two registers: the automation's incoming one as it stands, and the secretariat's
// after secretariat_twin has replaced its names, pages and layouts. A change here to the kind
// text, the document kind, the party boxes or the columns reaches both.
letter_variant make_incoming()
{
    letter_variant v;
    v.kind = 1;
    v.form_name = QStringLiteral("kavon_auto_nameh_in");
    v.menu_key = QStringLiteral("menu_kavon_auto_nameh_in");
    v.caption = QStringLiteral("نامه هاي وارده &  اتوماسيون اداري");
    v.kind_text = QStringLiteral("نامه وارده");
    v.document_kind = QStringLiteral("letter_in");
    v.pages = {{QStringLiteral("ارجاع نامه"), {letter_part::lines}},
               {QStringLiteral("اطلاعات تكميلي "), {letter_part::supplementary, letter_part::registration, letter_part::archive}},
               {QStringLiteral(" توضيحات"), {letter_part::remarks}},
               {QStringLiteral("فايلهاي ضمائم"), {letter_part::files}}};
    v.refer_button_text = QStringLiteral("ارجاع نامه");
    v.recipients_button_text = QStringLiteral("انتقال ليست گيرندگان به رديف ارجاعات");
    // The outside party of an incoming letter is its sender, the own side its receiver. The box
    // names must agree with those letter_declaration passes to its `outside` and `own` helpers.
    v.outside_box = QStringLiteral("faras_list");
    v.own_box = QStringLiteral("gir_list");
    v.outside_column = QStringLiteral("faras");
    v.unlock_column = QStringLiteral("in_nameh_in");
    v.first_column = QStringLiteral("first_in");
    v.inner_start_page = 3;
    v.line_grid_layout = QStringLiteral("kavon_auto_nameh_in");
    v.list_grid_layout = QStringLiteral("kavon_auto_nameh_in1");
    v.report_name = QStringLiteral("kavon_auto_nameh_in_rep");
    return v;
}

letter_variant make_outgoing()
{
    letter_variant v;
    v.kind = 2;
    v.form_name = QStringLiteral("kavon_auto_nameh_out");
    v.menu_key = QStringLiteral("menu_kavon_auto_nameh_out");
    v.caption = QStringLiteral("نامه هاي صادره & اتوماسيون اداري");
    v.kind_text = QStringLiteral("نامه صادره");
    v.document_kind = QStringLiteral("letter_out");
    v.pages = {{QStringLiteral("رونوشت نامه"), {letter_part::lines}},
               {QStringLiteral("اطلاعات تكميلي"), {letter_part::supplementary, letter_part::registration, letter_part::archive}},
               {QStringLiteral("توضيحات"), {letter_part::remarks}},
               {QStringLiteral("فايلهاي ضمائم"), {letter_part::files}}};
    v.refer_button_text = QStringLiteral("رونوشت نامه");
    v.recipients_button_text = QStringLiteral("انتقال ليست گيرندگان به رديف رونوشتها");
    // The reverse of the incoming register: here the receiver is the outside party and the sender
    // the own side.
    v.outside_box = QStringLiteral("gir_list");
    v.own_box = QStringLiteral("faras_list");
    v.outside_column = QStringLiteral("gir");
    v.unlock_column = QStringLiteral("in_nameh_out");
    v.first_column = QStringLiteral("first_out");
    v.inner_start_page = 0;
    v.line_grid_layout = QStringLiteral("kavon_auto_nameh_out");
    v.list_grid_layout = QStringLiteral("kavon_auto_nameh_out1");
    v.report_name = QStringLiteral("kavon_auto_nameh_out_rep");
    return v;
}

letter_variant make_internal()
{
    letter_variant v;
    v.kind = 3;
    v.form_name = QStringLiteral("kavon_auto_nameh_internal");
    v.menu_key = QStringLiteral("menu_kavon_auto_nameh_internal");
    v.caption = QStringLiteral("نامه هاي داخلي & اتوماسيون");
    v.kind_text = QStringLiteral("نامه داخلي");
    v.document_kind = QStringLiteral("letter_int");
    // The archive stands beside the header.
    v.pages = {{QStringLiteral("ارجاع نامه"), {letter_part::lines}},
               {QStringLiteral("رونوشت نامه"), {letter_part::copies}},
               {QStringLiteral("اطلاعات تكميلي"), {letter_part::supplementary, letter_part::registration}},
               {QStringLiteral("توضيحات"), {letter_part::remarks}},
               {QStringLiteral("فايلهاي ضمائم"), {letter_part::files}}};
    v.refer_button_text = QStringLiteral("ارجاع نامه");
    v.recipients_button_text = QStringLiteral("انتقال ليست گيرندگان به رديف رونوشتها");
    // Without a centre, center_list and projeh_list are not declared and the archive gets Frame3
    // to itself; without an actioner, maghdam is left out. The outside and own boxes are not set
    // here either, since both parties of an internal letter are the register's own.
    v.has_centre = false;
    v.has_actioner = false;
    v.unlock_column = QStringLiteral("in_nameh_int");
    v.first_column = QStringLiteral("first_int");
    v.inner_start_page = 1;
    v.line_grid_layout = QStringLiteral("kavon_auto_nameh_internal");
    v.list_grid_layout = QStringLiteral("kavon_auto_nameh_internal1");
    v.copy_grid_layout = QStringLiteral("kavon_auto_nameh_internal2");
    v.report_name = QStringLiteral("kavon_auto_nameh_internal_rep");
    return v;
}

// The plain secretariat's lower tabs. Its archive fields stand on the entry
// tab on every screen; the incoming screen keeps its remarks there too, the
// outgoing screen its copy lines; the internal screen shows its copy lines
// beside the registration fields and its referral lines after them.
std::vector<letter_page> secretariat_pages(int kind)
{
    // The captions differ between kinds by a trailing space, so the strings are not
    // interchangeable if something compares them.
    const letter_page supplementary{kind == 1 ? QStringLiteral("اطلاعات تكميلي ") : QStringLiteral("اطلاعات تكميلي"),
                                    {letter_part::supplementary}};
    const letter_page registration{QStringLiteral("اطلاعات ثبت "), {letter_part::registration}};
    const letter_page remarks{QStringLiteral("توضيحات "), {letter_part::remarks}};
    const letter_page files{QStringLiteral("ضمائم"), {letter_part::files}};
    if (kind == 1)
        return {{QStringLiteral("ارجاع نامه"), {letter_part::lines}}, supplementary, registration, files};
    // No page carries the lines here, so letter_page_of gives 0 for them and letter_declaration
    // puts the copy grid on the entry tab. The incoming list above does the same with the remarks.
    if (kind == 2)
        return {remarks, supplementary, registration, files};
    // Pages count from 1 in letter_page_of, so the copies are on page 3 together with the
    // registration fields and the referral lines on page 4.
    return {remarks,
            supplementary,
            {QStringLiteral("اطلاعات ثبت  / رونوشت نامه"), {letter_part::registration, letter_part::copies}},
            {QStringLiteral("ارجاعات نامه"), {letter_part::lines}},
            files};
}

// The order Tab walks the secretariat's entry tab in: the header, the
// parties, the lists, the archive, the lower tabs, then the command buttons
// and the finalise button; the boxes named last come after all of them.
QStringList secretariat_tab_order(int kind)
{
    // These are widget names, as are the lists below; renaming a box in letter_declaration means
    // renaming it here too.
    const QStringList commands{QStringLiteral("m_update"), QStringLiteral("m_append"), QStringLiteral("m_cancel"),
                               QStringLiteral("m_delete"), QStringLiteral("m_last"),   QStringLiteral("m_next"),
                               QStringLiteral("m_pre"),    QStringLiteral("m_first"),  QStringLiteral("final")};
    const auto names = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list)
            out << QLatin1String(n);
        return out;
    };
    const QStringList head = names({"mdaftar_num", "mdaftar_date", "mnameh_num", "mnameh_date"});
    // In `lists` a button name follows each box name, so a box and its button are taken out
    // together, as the internal order does below.
    const QStringList lists = names({"mmozoh", "SSCommand4", "maghdam", "SSCommand16", "mmorsal", "SSCommand6", "mnameh",
                                     "SSCommand7", "mtabag", "SSCommand8", "molaviat", "SSCommand9"});
    const QStringList references = names({"mataf_num", "mataf_date", "mpayro_num", "mpayro_date"});
    // mvahead_faras is absent because the secretariat does not declare the sender's unit on
    // incoming letters; the outgoing order lacks mvahead_gir for the same reason.
    if (kind == 1)
        return head + names({"faras_list", "SSCommand1", "mpeavast", "gir_list", "mvahead_gir", "SSCommand3"}) + lists
            + names({"center_list", "projeh_list", "mbaygan", "mbaygan_date", "mbaygan_place", "mattach", "SSCommand5",
                     "SSTab2", "SSDBGrid1"})
            + references + names({"mparvandeh", "mperson_save", "mperson_ok"}) + commands + names({"mgharar"});
    // SSDBGrid1 comes before the archive boxes here, as the copy lines stand on the entry tab; in
    // the incoming order it follows SSTab2, the lower tabs that hold it.
    if (kind == 2)
        return head + names({"gir_list", "SSCommand2", "mpeavast", "faras_list", "mvahead_faras", "SSCommand3"}) + lists
            + names({"center_list", "projeh_list", "SSDBGrid1", "mbaygan", "mbaygan_date", "mbaygan_place", "SSTab2",
                     "mattach"})
            + references + names({"mperson_save", "mperson_ok"}) + commands + names({"mparvandeh", "mgharar"});
    // Works on a copy without the actioner box and its button, because the internal register has
    // no actioner.
    QStringList internal_lists = lists;
    internal_lists.removeOne(QStringLiteral("maghdam"));
    internal_lists.removeOne(QStringLiteral("SSCommand16"));
    return head + names({"mpeavast", "mvahead_faras", "SSCommand5", "faras_list", "mvahead_gir", "SSCommand3", "gir_list"})
        + internal_lists + names({"mbaygan", "mbaygan_date", "SSTab2", "mattach"}) + references + commands
        + names({"mparvandeh", "mgharar", "mbaygan_place", "mperson_save", "mperson_ok"});
}

// The plain secretariat's twin of an automation register: its own names,
// captions, layouts, menu item, finalise dialog and lower tabs (the first
// shown at opening); no void mark, no letter print, files padded to twenty
// rows.
letter_variant secretariat_twin(letter_variant v, const char* form, const QString& caption, const char* list_layout,
                                const char* finalise)
{
    // Chosen by the kind the copied variant brings along, which this function leaves unchanged.
    v.pages = secretariat_pages(v.kind);
    v.inner_start_page = 0;
    v.edition = letters::letter_edition::secretariat;
    // Has to be set before the menu key and the grid layouts below, which are derived from it:
    // "kavon_nameh_in" gives the menu key "menu_kavon_nameh_in" and the line grid layout
    // "kavon_nameh_in".
    v.form_name = QLatin1String(form);
    v.caption = caption;
    v.menu_key = QStringLiteral("menu_") + v.form_name;
    v.finalise_form = QLatin1String(finalise);
    v.line_grid_layout = v.form_name;
    v.list_grid_layout = QLatin1String(list_layout);
    // Only the internal register has a second grid, so only it gets a layout name,
    // "kavon_nameh_internal2"; for the others the name is empty.
    v.copy_grid_layout = v.kind == 3 ? v.form_name + QStringLiteral("2") : QString();
    v.report_name.clear();
    // This also changes the archive check box: letter_declaration marks it as owned exactly when
    // there is no void box.
    v.void_box = false;
    v.file_blank_rows = 0;
    v.file_rows_after_delete = 10;
    v.tab_order = secretariat_tab_order(v.kind);
    return v;
}

const std::array<letter_variant, 6>& variants()
{
    // Built at the first call and kept until the program ends, so the references and pointers
    // handed out below stay valid. The order matters: letter_variant_of computes its index from
    // it, automation first, then secretariat, each with kinds 1, 2, 3.
    static const std::array<letter_variant, 6> all{
        make_incoming(),
        make_outgoing(),
        make_internal(),
        secretariat_twin(make_incoming(), "kavon_nameh_in", QStringLiteral("فرم نامه هاي وارده & کاونخانه"),
                         "kavon_nameh_in1", "kavon_nameh_in_final"),
        secretariat_twin(make_outgoing(), "kavon_nameh_out", QStringLiteral("فرم نامه هاي صادره & کاونخانه"),
                         "kavon_nameh_out1", "kavon_nameh_out_final"),
        secretariat_twin(make_internal(), "kavon_nameh_internal", QStringLiteral("فرم نامه هاي داخلي & کاونخانه"),
                         "kavon_nameh_int1", "kavon_nameh_int_final"),
    };
    return all;
}

} // namespace

const letter_variant& letter_variant_of(int kind, letters::letter_edition edition)
{
    // Kind 2 of the secretariat gives 3 + 1 = 4, the register "kavon_nameh_out". A kind outside 1
    // to 3 falls back to the incoming register of the same edition instead of reading past the
    // table.
    const size_t first = edition == letters::letter_edition::secretariat ? 3 : 0;
    return variants()[first + size_t(kind >= 1 && kind <= 3 ? kind - 1 : 0)];
}

int letter_page_of(const letter_variant& v, letter_part part)
{
    // Returns the page counted from 1, so that 0 is free to mean that no page holds the part. If a
    // part were listed on two pages, the first would win.
    for (size_t n = 0; n < v.pages.size(); ++n)
        if (std::find(v.pages[n].parts.begin(), v.pages[n].parts.end(), part) != v.pages[n].parts.end())
            return int(n) + 1;
    return 0;
}

const letter_variant* letter_variant_named(const QString& form_name)
{
    // Matches without regard to case and yields null for a name that is none of the six. Form
    // names must therefore differ by more than case, or the later variant could not be reached.
    for (const letter_variant& v : variants())
        if (v.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

namespace {

// An editable drop-down that offers its suggestions, read each time it
// opens, and takes any text.
class suggestion_box : public QComboBox {
public:
    explicit suggestion_box(QWidget* parent) : QComboBox(parent)
    {
        setEditable(true);
        // Text typed and confirmed with Enter stays in the edit line but is not added as an item.
        setInsertPolicy(QComboBox::NoInsert);
        setLayoutDirection(Qt::RightToLeft);
    }
    // May stay unset; the popup then opens with the items the box already has.
    std::function<QStringList()> suggestions;

    void showPopup() override
    {
        if (suggestions) {
            // Refilling the list overwrites the edit line: clear() empties it, and adding items to
            // an empty combo box selects the first one. So the typed text is saved first, the
            // selection is dropped with -1, and the text is put back last; in another order the
            // user would lose what was typed on opening the list.
            const QString typed = currentText();
            clear();
            addItems(suggestions());
            setCurrentIndex(-1);
            setEditText(typed);
        }
        QComboBox::showPopup();
    }
};

// The plain lines of the secretariat's registers: the referral grid (date,
// place, return date, action) and the copy grid (place); each line's number
// travels hidden with it.
field_decl plain_lines(const char* box, const QString& table, bool referral, int tab, const line_list_source& lists)
{
    // Without a list source this gives an empty function, so the column carries no suggestions
    // instead of a function that would fail when called.
    const auto list = [lists](int code) -> std::function<QStringList()> {
        if (!lists)
            return {};
        // The source is captured by value because the column keeps this function after plain_lines
        // has returned.
        return [lists, code] { return lists(code); };
    };
    kit::line_grid::column number{QStringLiteral("radif"), QStringLiteral("رديف")};
    number.hidden = true;
    // The hidden number is the first column, so the first visible one has index 1. A referral grid
    // has five columns in all, a copy grid two.
    std::vector<kit::line_grid::column> columns{number};
    if (referral) {
        kit::line_grid::column referred{QStringLiteral("arja_date"), QStringLiteral("تاريخ ارجاع"), 10};
        referred.date = true;
        kit::line_grid::column back{QStringLiteral("return_date"), QStringLiteral("تاريخ برگشت"), 10};
        back.date = true;
        columns.push_back(referred);
        // The place column reads list 3 for referrals but list 4 for copies, so the two grids
        // offer separate suggestions.
        columns.push_back({QStringLiteral("mahal"), QStringLiteral("محل ارجاع"), 40, list(3)});
        columns.push_back(back);
        columns.push_back({QStringLiteral("aghdam"), QStringLiteral("اقدام"), 40, list(5)});
    } else {
        columns.push_back({QStringLiteral("mahal"), QStringLiteral("محل رونوشت"), 40, list(4)});
    }
    field_decl d = kit::lines_field(QLatin1String(box), QString(), table, std::move(columns));
    d.tab = tab;
    return d;
}

} // namespace

// The declaration is assembled in one pass: screen texts and table first, then the lower tabs,
// then the fields group by group, and for the secretariat the line grids. The suggestion source
// may be empty; it is copied into the functions that need it, as they are called later, when a
// list opens.
record::record_screen_declaration letter_declaration(const letter_variant& v, line_list_source lists)
{
    record::record_screen_declaration d;
    d.form_name = v.form_name;
    d.caption = v.caption;
    d.entry_tab_caption = v.kind == 3 ? QStringLiteral("ورود اطلاعات") : QStringLiteral("ورود اطلاعات ");
    d.list_tab_caption = v.kind == 3 ? QStringLiteral(" ليست اطلاعات") : QStringLiteral("ليست اطلاعات ");
    d.search_tab_caption = QStringLiteral(" جستجو ");
    // The list takes the name SSDBGrid2, which is why the line grids further down are SSDBGrid1
    // and SSDBGrid3.
    d.list_grid_name = QStringLiteral("SSDBGrid2");
    d.exit_button = true;
    // The table and key are the same for all six registers; nothing in this declaration narrows
    // the table to one kind.
    d.table = QStringLiteral("kavon_sanad");
    d.key_column = QStringLiteral("daftar_num");
    d.key_box = QStringLiteral("mdaftar_num");
    // A letter deleted meanwhile: the store's question of saving it as new.
    d.save_as_new_question = v.kind == 2 ? letters::letter_texts::vanished_question_out
                                         : letters::letter_texts::vanished_question;
    d.inner_tabs = QStringLiteral("SSTab2");
    // Deleting moves the later letters down: the question says so.
    d.delete_question = letters::letter_texts::delete_warning + QStringLiteral("\r\r") + letters::letter_texts::delete_tail;
    // The list holds the search result, its columns as the store gives them.
    const auto kind = static_cast<letters::letter_kind>(v.kind);
    for (const letters::result_column& c : letters::letter_store::result_columns(kind, v.edition))
        d.list_headers << c.caption;
    // Columns and filters are both asked for by kind and edition, so the list headers and the
    // search follow the same register.
    d.search_filters = letters::letter_store::search_filters(kind, v.edition);
    if (v.edition == letters::letter_edition::secretariat)
        d.search_button_caption = QStringLiteral("محاسبه");

    // Exactly one of the three is true for the variants of the table. Many choices below test
    // `out` or `in` alone, so the internal register then shares the branch of the remaining kind.
    const bool in = v.kind == 1, out = v.kind == 2, internal = v.kind == 3;
    // The lower tabs as the variant orders them; each part goes to its page.
    for (const letter_page& page : v.pages)
        d.own_tabs << page.caption;
    // For the automation's incoming register these come to 2, 2, 3 and 2; for the secretariat's
    // outgoing one to 2, 3, 1 and 0, the 0 placing its archive on the entry tab.
    const int supplementary = letter_page_of(v, letter_part::supplementary);
    const int registration = letter_page_of(v, letter_part::registration);
    const int notes = letter_page_of(v, letter_part::remarks);
    const int archive_page = letter_page_of(v, letter_part::archive);

    std::vector<field_decl>& f = d.fields;
    // The header group: register number and date, letter number and date,
    // the two sides with their units, subject and actioner.
    // The secretariat's register number takes five digits, its dossier
    // number twenty characters.
    const bool secretariat_widths = v.edition == letters::letter_edition::secretariat;
    field_decl number = kit::field(QStringLiteral("mdaftar_num"), QStringLiteral("رديف دفتر"),
                                   QStringLiteral("daftar_num"), secretariat_widths ? 5 : 10, field_kind::number);
    f.push_back(field_decl(number).in_group("Frame1"));
    f.push_back(kit::date_field("mdaftar_date", QStringLiteral("تاريخ ثبت"), "daftar_date").in_group("Frame1"));
    f.push_back(kit::field(QStringLiteral("mnameh_num"), QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"),
                           20).in_group("Frame1"));
    f.push_back(kit::date_field("mnameh_date", QStringLiteral("تاريخ نامه"), "nameh_date").in_group("Frame1"));
    // The outside party and the centre and project are shown by name and
    // stored by code: the screen reads and writes them itself.
    const auto outside = [&](const char* box, const QString& caption) {
        // The empty column name leaves the box unbound to the table, while `own` below names the
        // column that holds its text.
        f.push_back(kit::pick_field(box, caption, QString(), 100).in_group("Frame1"));
    };
    const auto own = [&](const char* box, const QString& caption, const char* column) {
        f.push_back(kit::pick_field(box, caption, column, 100).in_group("Frame1"));
    };
    // The attachment and unit fields are prepared ahead because each kind adds them at a different
    // point among the parties.
    const field_decl peavast = kit::field(QStringLiteral("mpeavast"), QStringLiteral("پيوست"),
                                          QStringLiteral("peavast"), 20).in_group("Frame1");
    const field_decl unit_faras = kit::pick_field("mvahead_faras",
                                                  out ? QStringLiteral("واحدفرستنده") : QStringLiteral("واحد فرستنده"), "vahead_faras", 50).in_group("Frame1");
    const field_decl unit_gir = kit::pick_field("mvahead_gir", QStringLiteral("واحد گيرنده"), "vahead_gir",
                                                50).in_group("Frame1");
    // The secretariat keeps the unit of the own side only.
    const bool outside_unit = v.edition == letters::letter_edition::automation;
    if (in) {
        outside("faras_list", QStringLiteral("فرستنده"));
        f.push_back(peavast);
        // The sender is the outside party here, so its unit is declared in the automation only;
        // the receiver's unit is declared in both editions.
        if (outside_unit)
            f.push_back(unit_faras);
        own("gir_list", QStringLiteral(" نام گيرنده"), "name_gir");
        f.push_back(unit_gir);
    } else if (out) {
        outside("gir_list", QStringLiteral("گيرنده"));
        f.push_back(peavast);
        // Mirrors the incoming case: now the receiver's unit is the one the secretariat goes
        // without.
        if (outside_unit)
            f.push_back(unit_gir);
        own("faras_list", QStringLiteral(" نام فرستنده"), "name_faras");
        f.push_back(unit_faras);
    } else {
        // Both sides are the register's own, so both units are declared whatever the edition, and
        // both parties have a column of their own.
        f.push_back(unit_faras);
        f.push_back(peavast);
        own("faras_list", QStringLiteral(" نام فرستنده"), "name_faras");
        f.push_back(unit_gir);
        own("gir_list", QStringLiteral(" نام گيرنده"), "name_gir");
    }
    field_decl subject = kit::pick_field("mmozoh", QStringLiteral("موضوع"), "mozoh", 40).in_group("Frame1");
    f.push_back(subject);
    // Must agree with the secretariat's tab order, which names maghdam for incoming and outgoing
    // letters and removes it for internal ones.
    if (v.has_actioner)
        f.push_back(kit::pick_field("maghdam", in ? QStringLiteral("اقدام کننده") : QStringLiteral("اقدام كننده"),
                                    "aghdam", 50).in_group("Frame1"));

    // Classification.
    f.push_back(kit::pick_field("mmorsal", QStringLiteral("فرم مرسله"), "morsal", 20).in_group("Frame2"));
    f.push_back(kit::pick_field("mnameh", QStringLiteral("نوع"), "nameh", 20).in_group("Frame2"));
    f.push_back(kit::pick_field("mtabag", QStringLiteral("طبقه بندي"), "tabag", 20).in_group("Frame2"));
    f.push_back(kit::pick_field("molaviat", QStringLiteral("الويت"), "olaviat", 20).in_group("Frame2"));

    // Archive: on the entry tab in the group given, or on its page.
    const auto archive = [&](int tab, const char* group) {
        // Three captions are possible: one for the automation's registers, one for the
        // secretariat's outgoing letters, and one for its incoming and internal letters.
        const bool secretariat = v.edition == letters::letter_edition::secretariat;
        const QString archived = !secretariat ? QStringLiteral("بايگاني شده")
                                  : out       ? QStringLiteral("رونوشت نامه بايگاني شده")
                                              : QStringLiteral("نامه بايگاني شده");
        field_decl box = kit::field(QStringLiteral("mbaygan"), archived, QStringLiteral("baygan"), 0, field_kind::check, tab);
        // The automation sets it by its own mark; the secretariat saves it
        // with the letter.
        box.owned = !v.void_box;
        box.group = QLatin1String(group);
        f.push_back(box);
        f.push_back(kit::date_field("mbaygan_date", out ? QStringLiteral("تاريخ بايگاني") : QStringLiteral("تاريخ"),
                                    "baygan_date").on_tab(tab).in_group(group));
        // The secretariat's incoming and outgoing places are typed freely;
        // its internal place is offered from list 8 and takes any text.
        field_decl place = kit::pick_field("mbaygan_place", QStringLiteral("محل بايگاني"), "baygan_place",
                                           30).in_group(group);
        // Replaces the kind and caption given by pick_field; the automation keeps both as they
        // were.
        if (secretariat) {
            place.kind = internal ? field_kind::combo : field_kind::line;
            place.caption = out ? QStringLiteral("محل بايگاني") : QStringLiteral("محل");
        }
        // Tests the final kind, so it has to follow the secretariat's change above. The function
        // captures the source by value because it makes the widget only later, when the screen is
        // built.
        if (place.kind == field_kind::combo)
            place.make = [lists](QWidget* parent) {
                auto* combo = new suggestion_box(parent);
                // With no source the box remains a plain editable drop-down without suggestions.
                if (lists)
                    combo->suggestions = [lists] { return lists(8); };
                return static_cast<QComboBox*>(combo);
            };
        place.tab = tab;
        f.push_back(place);
    };
    // Frame4, where these two stand, is also used by the secretariat for its incoming archive and
    // its outgoing copy lines.
    if (v.has_centre) {
        f.push_back(kit::pick_field("center_list", QStringLiteral("مركز"), QString(), 100).in_group("Frame4"));
        f.push_back(kit::pick_field("projeh_list", QStringLiteral("پروژه"), QString(), 100).in_group("Frame4"));
    }
    // On the entry tab the archive has a frame of its own where there is no
    // centre; otherwise it stands under the centre and project (incoming)
    // or under the header (outgoing).
    if (archive_page == 0)
        archive(0, !v.has_centre ? "Frame3" : out ? "Frame1" : "Frame4");
    if (v.void_box) {
        field_decl void_box = kit::field(QStringLiteral("mbatel"), letter_texts::void_box, QStringLiteral("batel"), 0,
                                         field_kind::check);
        // Not owned, like the archive mark in the registers that have a void box: the screen does
        // not save it along with the letter.
        void_box.owned = false;
        void_box.group = QStringLiteral("Frame2");
        f.push_back(void_box);
    }

    // The supplementary fields: reference and follow-up, file and contract;
    // the registration fields: saved-by and approved-by; then the archive
    // where it has a page.
    f.push_back(kit::line_field("mataf_num", QStringLiteral("شماره عطف"), "ataf_num",
                                20).on_tab(supplementary).in_group("ataf"));
    f.push_back(kit::date_field("mataf_date", QStringLiteral("تاريخ عطف"),
                                "ataf_date").on_tab(supplementary).in_group("ataf"));
    f.push_back(kit::line_field("mpayro_num", QStringLiteral("شماره پيرو"), "payro_num",
                                20).on_tab(supplementary).in_group("ataf"));
    f.push_back(kit::date_field("mpayro_date", QStringLiteral("تاريخ پيرو"),
                                "payro_date").on_tab(supplementary).in_group("ataf"));
    // On internal letters the dossier and contract form a group of their own; on the other kinds
    // they join the reference and follow-up fields.
    const char* file_group = internal ? "parvandeh" : "ataf";
    f.push_back(kit::line_field("mparvandeh", out ? QStringLiteral("ش پرونده") : QStringLiteral("شماره پرونده"),
                                "parvandeh", secretariat_widths ? 20 : 10).on_tab(supplementary).in_group(file_group));
    field_decl contract = kit::pick_field("mgharar",
                                          out ? QStringLiteral("ش قرارداد") : QStringLiteral("شماره قرارداد"), "gharar", 20).in_group(file_group);
    contract.tab = supplementary;
    f.push_back(contract);
    field_decl saved_by = kit::line_field("mperson_save", QStringLiteral("ثبت كننده"), "person_save",
                                          40).on_tab(registration).in_group("person");
    field_decl approved_by = kit::line_field("mperson_ok", QStringLiteral("تاييد كننده "), "person_ok",
                                             40).on_tab(registration).in_group("person");
    // Shown on the registration page but not saved with the letter by the screen, in the same way
    // as the void mark.
    saved_by.owned = approved_by.owned = false;
    f.push_back(saved_by);
    f.push_back(approved_by);
    // The counterpart of the call for page 0 above. Just one of the two runs, so the archive boxes
    // are declared once; here it is page 2 of the automation's incoming and outgoing registers.
    if (archive_page != 0)
        archive(archive_page, "archive");

    // The remarks fill their page; on the entry tab they stand under the
    // header, captioned.
    field_decl remarks = kit::field(QStringLiteral("mattach"), notes == 0 ? QStringLiteral("ملاحظات") : QString(),
                                    QStringLiteral("attach"), 1000, field_kind::notes, notes);
    // Of the six registers this applies to the secretariat's incoming one, whose pages have no
    // remarks. Elsewhere the caption stays empty, as the tab already names the field.
    if (notes == 0)
        remarks.group = QStringLiteral("Frame1");
    f.push_back(remarks);

    if (v.edition == letters::letter_edition::secretariat) {
        // Plain lines on the line pages, written with the letter; Esc does
        // not close the screen.
        // Lines on the entry tab stand under the centre and project.
        const QStringList& tables = letters::codes_of(kind).line_tables;
        const auto grid = [&](const char* box, const QString& table, bool referral, letter_part part) {
            // The page decides the place: 0 for the secretariat's outgoing copies, which then need
            // a frame on the entry tab, and 1 for its incoming referrals, which need none.
            field_decl d = plain_lines(box, table, referral, letter_page_of(v, part), lists);
            if (d.tab == 0)
                d.group = QStringLiteral("Frame4");
            f.push_back(d);
        };
        // The internal register has two line tables, the copies at index 0 and the referrals at
        // index 1; swapping them would show each grid the other's lines.
        if (internal) {
            grid("SSDBGrid1", tables.value(1), true, letter_part::lines);
            grid("SSDBGrid3", tables.value(0), false, letter_part::copies);
        } else {
            // The single grid holds referrals with dates and action for incoming letters, and
            // copies with a place only for outgoing ones, since `in` is false there.
            grid("SSDBGrid1", tables.value(0), in, letter_part::lines);
        }
        d.escape_closes = false;
    }
    return d;
}

} // namespace kavon::secretariat
