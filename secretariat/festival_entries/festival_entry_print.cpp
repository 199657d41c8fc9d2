// The festival entry screen's list layouts: the entries its list shows, in
// the list's sort and filter, each layout with its own columns and a row
// number.
#include "secretariat/festival_entries/festival_entries.h"

#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "database/store/declared_query.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/listed_rows.h"
#include "kit/grid/screen_view.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat::festival {

namespace {

// A column with an empty field still takes its width and caption; list_def points it at the blank
// column that listed_entries appends.
struct list_column {
    const char* caption;
    const char* field;   // empty: a box printed empty
    int width;
};

// The members from detail_height on have defaults, so a layout that stops after its columns gets a
// height of 350 and no heading. The heading's places count from 0 and include both ends: 5 to 8 in
// layout 1 covers its four empty judging boxes from the sixth column to the ninth.
struct list_layout {
    int number;          // the `NO_PRINT` choice, 1 ..
    const char* file;    // its layout file, without ".rpx"
    const char* title;
    std::vector<list_column> columns;
    int detail_height = 350;
    // A heading over the captions of the columns `heading_from` to
    // `heading_to` (their places among `columns`); empty: none.
    const char* heading = "";
    int heading_from = 0;
    int heading_to = 0;
};

// Used twice for the same line: list_def makes the page header taller by it, and put_heading moves
// captions up by it. The two have to agree, or the heading would not fit the room made for it.
constexpr int caption_height = 285;

// The vector is built once and never changed, so references to its elements hold until the program
// ends; list_def and the registered lambdas depend on that. Number 7 is not here, because
// application_form_layout builds it separately.
const std::vector<list_layout>& list_layouts()
{
    static const std::vector<list_layout> layouts = {
        {1, "KAVON_AUTO_VELMORA1_REP", "برگه هيات انتخاب",
         {{"کد فيلم", "number", 900}, {"عنوان فيلم", "text1", 2600}, {"کارگردان", "text3", 1800},
          {"تهيه کننده", "text7", 1800}, {"زمان", "text2", 700}, {"قبول 17 - 20 ", "", 900},
          {"ذخيره 12- 17", "", 900}, {"- مردود 12", "", 900}, {"امتياز", "", 700}, {"توضيحات", "", 1800}},
         350, "نظر کارشناسي", 5, 8},
        {2, "KAVON_AUTO_VELMORA2_REP", "ليست فيلمها",
         {{"کد فيلم", "number", 1200}, {"عنوان فيلم", "text1", 4000}, {"کارگردان", "text3", 2800},
          {"تهيه کننده", "text7", 2800}, {"زمان", "text2", 1000}}},
        {3, "kavon_AUTO_VELMORA3_REP", "عوامل فيلمها",
         {{"عنوان فيلم", "text1", 2800}, {"کارگردان", "text3", 1900}, {"تهيه کننده", "text7", 1900},
          {"آهنگساز", "text6", 1700}, {"گوينده متن", "text19", 1700}, {"پژوهشگر", "text18", 1700}}},
        {4, "kavon_AUTO_VELMORA4_REP", "فيلمها و محل اقامت کارگردان",
         {{"عنوان فيلم", "text1", 3600}, {"کارگردان", "text3", 2600}, {"تهيه کننده", "text7", 2600},
          {"شهزستان محل اقامت", "text23", 2600}}},
        {5, "kavon_AUTO_VELMORA5_REP", "خلاصه فيلمها",
         {{"عنوان فيلم", "text1", 2600}, {"کارگردان", "text3", 2000}, {"خلاصه فيلم", "text20", 7000}},
         1400},
        {6, "kavon_AUTO_VELMORA6_rep", "ليست تماس",
         {{"کد ثبت نام", "number", 1400}, {"عنوان فيلم", "text1", 3800}, {"کارگردان", "text3", 2800},
          {"شماره تماس", "text24", 2600}}},
        {8, "kavon_AUTO_VELMORA8_REP", "مشخصات کارگردانها",
         {{"کد ثبت نام", "number", 1000}, {"عنوان فيلم", "text1", 2200}, {"کارگردان", "text3", 1600},
          {"محل تولد کارگردان", "text34", 1400}, {"شهر اقامت کارگردان", "text23", 1400},
          {"تلفن کارگردان", "text24", 1400}, {"آدرس کارگردان", "text27", 2800}}},
    };
    return layouts;
}

// Names the column without values that listed_entries appends. The empty boxes of a layout all
// share it.
const QString every_field_blank = QStringLiteral("blank");

// The captions of columns heading_from .. heading_to stand under a common
// heading; every other caption spans both lines of the caption row.
void put_heading(report_layout& laid, const list_layout& l)
{
    report_band* header = laid.band(band_kind::page_header);
    if (!header || !*l.heading)
        return;
    // Captions are recognised by their text, so a caption under the heading must not be repeated
    // by a column outside it. An end beyond the last column is cut off by the size check.
    QStringList under;
    for (int c = l.heading_from; c <= l.heading_to && c < int(l.columns.size()); ++c)
        under << QString::fromUtf8(l.columns[size_t(c)].caption);
    // The smallest left and the largest right edge are gathered in whichever order the captions
    // come, with -1 meaning none met yet. Captions at left 100, width 900 and at left 1000, width
    // 700 give 100 and 1700, a heading 1600 wide.
    int left = -1, right = -1, top = 0;
    report_control* first = nullptr;
    for (report_control& c : header->controls) {
        if (!c.name.startsWith(QLatin1String("caption")))
            continue;
        if (under.contains(c.text)) {
            left = left < 0 ? c.left : std::min(left, c.left);
            right = std::max(right, c.left + c.width);
            top = c.top;
            if (!first)
                first = &c;
        }
    }
    if (!first)
        return;
    // A copy of the first caption, so the heading takes over its font, borders and height; name,
    // text, place, width and bold are then set for itself.
    report_control heading = *first;
    heading.name = QStringLiteral("heading1");
    heading.text = QString::fromUtf8(l.heading);
    heading.left = left;
    heading.width = right - left;
    heading.top = top - caption_height;
    heading.font.bold = true;
    for (report_control& c : header->controls)
        if (c.name.startsWith(QLatin1String("caption")) && !under.contains(c.text)) {
            // Moved up and made taller by the same amount, the caption keeps its lower edge: top
            // 600 and height 285 become 315 and 570, ending at 885 either way.
            c.top -= caption_height;
            c.height += caption_height;
        }
    // Added last because push_back may move the controls, which would leave first and the loop's
    // references dangling.
    header->controls.push_back(heading);
}
const QString application_form_file = QStringLiteral("kavon_AUTO_VELMORA7_rep");

// The header lines of a list layout: the festival's name, which the
// company's first header line replaces when the layout starts; the
// selection sheet (layout 1) also names itself and its section, replaced
// by the second and third lines.
void festival_header(report_layout& l, bool three_lines)
{
    report_band* header = l.band(band_kind::page_header);
    if (!header)
        return;
    const std::pair<const char*, QString> lines[] = {
        {"company_name1", QStringLiteral("هشتمين جشنواره بين المللي سينما ولمورا")},
        {"company_name2", QStringLiteral("برگه هيات انتخاب")},
        {"company_name3", QStringLiteral("بخش مسابقه ملي")}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        const QString name = QLatin1String(lines[i].first);
        if (i == 0 || three_lines) {
            if (report_control* c = header->control(name))
                c->text = lines[i].second;
        } else {
            // The controls are removed rather than emptied, so a later lookup under company_name2
            // or company_name3 finds nothing to fill in.
            std::erase_if(header->controls, [&name](const report_control& c) { return c.name == name; });
        }
    }
}
// This name links three places: the column header listed_entries sets, and the name and data field
// of the control in layout 7. It has to be the same in all of them.
const QString declaration_field = QStringLiteral("MTEXT");
const QString first_showing_question =
    QStringLiteral(" آيا اين فيلم براي اولين نمايش عمومي - نمايش افتتاحيه - به جشنواره سينما ولمورا ارائه شده است ؟ ");

struct form_item {
    const char* caption;
    const char* field;   // empty: a heading
};

// Printed from top to bottom in this order. text30, text31 and text32 are left out because they
// are worked into the declaration line, and so are the five marks.
const form_item form_items[] = {
    {"کد ثبت نام", "number"}, {"نام فيلم", "text1"}, {"نام فيلم - انگليسي", "text11"},
    {"مدت زمان فيلم", "text2"}, {"قطع", "text12"}, {"سال توليد", "text8"}, {"کارگردان", "text3"},
    {"دستيار کارگردان", "text13"}, {"پژوهشگر", "text18"}, {"تصوير بردار", "text4"}, {"صدا بردار", "text14"},
    {"صداگذار", "text9"}, {"تدوينگر", "text5"}, {"نويسنده گفتار متن", "text15"}, {"گوينده متن", "text19"},
    {"آهنگساز", "text6"}, {"مدير توليد", "text16"}, {"عکاس", "text10"}, {"تهيه کننده", "text7"},
    {"تهيه شده در", "text17"}, {"خلاصه فيلم", "text20"}, {"مشخصات کارگردان", ""},
    {"نام و نام خانوادگي", "text21"}, {"نام و نام خانوادگي - انگليسي", "text33"}, {"تاريخ تولد", "text22"},
    {"سال و محل تولد", "text34"}, {"شهرستان محل اقامت", "text23"}, {"ميزان تحصيلات", "text35"},
    {"تلفن و نمابر", "text24"}, {"آدرس ايميل", "text36"}, {"فيلم شناسي", "text25"}, {"جوايز مهم", "text26"},
    {"نشاني کارگردان", "text27"}, {"نشاني تهيه کننده", "text28"}, {"تلفن همراه و ثابت تهيه کننده", "text29"},
};

// Layout 7: one application form per entry, caption on the right and value
// on the left, the declaration and the question below.
report_layout application_form_layout()
{
    register_outline outline;
    outline.title = QString();
    outline.row_number_width = 0;
    outline.page_totals = false;
    outline.report_totals = false;
    outline.print_width = 10800;
    // register_layout supplies the bands; the header and detail controls it put there are thrown
    // away and the form places its own. The header is also brought to height 0, since the captions
    // stand beside the values.
    report_layout l = register_layout(entry_layout_name(7), outline);
    if (report_band* header = l.band(band_kind::page_header)) {
        header->controls.clear();
        header->height = 0;
    }
    report_band* detail = l.band(band_kind::detail);
    detail->controls.clear();
    detail->can_grow = true;
    detail->keep_together = true;
    // The label starts at 10700 - 3000 = 7700. The value runs from 100 over 10700 - 3000 - 100 -
    // 50 = 7550, so it ends at 7650 and leaves a gap of 50 before the label.
    constexpr int line = 240, label_width = 3000, right = 10700, left = 100;
    int top = 60, n = 0;
    for (const form_item& item : form_items) {
        const bool heading = !*item.field;
        // The synopsis gets two lines, 480, the other items one, 240. With 35 items top goes from
        // 60 to 60 + 34 * 240 + 480 = 8700.
        const int height = QLatin1String(item.field) == QLatin1String("text20") ? 2 * line : line;
        detail->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label%1").arg(++n),
                                               QString::fromUtf8(item.caption), right - label_width, top, label_width,
                                               line - 30, heading ? text_align::center : text_align::right));
        if (!heading) {
            report_control value = placed_text(control_kind::field, QLatin1String(item.field), {}, left, top,
                                               right - label_width - left - 50, height - 30);
            value.data_field = QLatin1String(item.field);
            value.fit_width = true;   // a longer value prints smaller, whole
            detail->controls.push_back(value);
        }
        top += height;
    }
    // Not taken from form_items, because its value is put together by declaration_line. It starts
    // at 8760, and the question follows at 8700 + 540 = 9240.
    report_control declaration =
        placed_text(control_kind::field, declaration_field, {}, left, top + 60, right - left, 2 * line - 30);
    declaration.data_field = declaration_field;
    declaration.fit_width = true;
    detail->controls.push_back(declaration);
    top += 2 * line + 60;
    detail->controls.push_back(placed_text(control_kind::label, QStringLiteral("MTEXT1"), first_showing_question,
                                           2000, top, right - 2000, line - 30));
    // n goes on from the items' labels, so the names stay distinct: after 35 items the two answers
    // are Label36 and Label37, and the director's approval is Label38.
    detail->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label%1").arg(++n), QStringLiteral("بله"),
                                           1100, top, 800, line - 30));
    detail->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label%1").arg(++n), QStringLiteral("خير"),
                                           left, top, 800, line - 30));
    top += 2 * line;
    detail->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label%1").arg(++n),
                                           QStringLiteral("تاييد کارگردان"), right - label_width, top, label_width,
                                           line - 30));
    // A form fills most of a page, so each entry takes a page of its own.
    detail->height = top + line;
    return l;
}

print_form_def application_form_def()
{
    print_form_def def;
    def.name = entry_layout_name(7);
    def.layout_file = application_form_file;
    // The function itself is stored, not its result, so the layout is built when the print form
    // asks for it.
    def.layout = application_form_layout;
    return def;
}

print_form_def list_def(const list_layout& l)
{
    print_form_def def;
    def.name = entry_layout_name(l.number);
    // File and registered name differ in letter case: layout 1 has the file
    // KAVON_AUTO_VELMORA1_REP and the name kavon_AUTO_VELMORA1_rep. Lookups by name must go
    // through entry_layout_name, not through this member.
    def.layout_file = QLatin1String(l.file);
    // The lambda outlives this call and holds l by reference, so l must be an element of
    // list_layouts() and not a local copy.
    def.layout = [&l] {
        register_outline outline;
        outline.title = QString::fromUtf8(l.title);
        outline.table = table;
        outline.detail_height = l.detail_height;
        // The heading takes a caption line of its own.
        if (*l.heading)
            outline.header_height += caption_height;
        // The outline is complete before register_layout runs; festival_header and put_heading
        // then work on the controls it made and would find none earlier.
        for (const list_column& c : l.columns)
            outline.columns.push_back(
                {QString::fromUtf8(c.caption), *c.field ? QLatin1String(c.field) : every_field_blank, c.width});
        report_layout laid = register_layout(entry_layout_name(l.number), outline);
        festival_header(laid, l.number == 1);
        put_heading(laid, l);
        return laid;
    };
    return def;
}

} // namespace

// marks[0] to marks[4] stand for check1 to check5, in the order of the sections below. With the
// first and third set, those two names are joined in that order, each with its own spaces around
// it. With none set, the sentence is printed without a section.
QString declaration_line(const QString& applicant, const QString& role, const QString& film,
                         const std::array<bool, 5>& marks)
{
    const QString sections[5] = {QStringLiteral(" بلند "), QStringLiteral(" نيمه بلند "), QStringLiteral(" کوتاه "),
                                 QStringLiteral(" بخش کارآفريني "), u' ' + texts::named_award + u' '};
    QString chosen;
    for (int i = 0; i < 5; ++i)
        if (marks[i])
            chosen += sections[i];
    return QStringLiteral(" اينجانب ") + applicant + QStringLiteral(" به عنوان ") + role +
           QStringLiteral(" فيلم مستند ") + film + QStringLiteral(" متقاضي شرکت در بخش مسابقه ملي مستندهاي ") +
           chosen + QStringLiteral(" هستم ");
}

// The print form, the registry and the view print share this name, so all three build it here: 7
// gives kavon_AUTO_VELMORA7_rep.
QString entry_layout_name(int number) { return QStringLiteral("kavon_AUTO_VELMORA%1_rep").arg(number); }

std::unique_ptr<QAbstractItemModel> listed_entries(QAbstractItemModel& listed, connection& conn, short company)
{
    // The order matters, because places in this list are used as column numbers below: serial 0,
    // text1 to text36 at 1 to 36, number 37, check1 to check5 at 38 to 42.
    QStringList fields{QStringLiteral("serial")};
    for (int i = 1; i <= 36; ++i)
        fields << QStringLiteral("text%1").arg(i);
    fields << QStringLiteral("number");
    for (int i = 1; i <= 5; ++i)
        fields << QStringLiteral("check%1").arg(i);
    std::unique_ptr<QStandardItemModel> entries = kit::listed_serial_rows(listed, conn, company, table, fields);
    if (!entries)
        return nullptr;
    // Each entry's declaration line.
    const int marks_at = int(fields.indexOf(QStringLiteral("check1")));
    // applicant_at is 30, and the role and the film are read from the next two columns, text31 and
    // text32. These three must stay neighbours in fields.
    const int applicant_at = int(fields.indexOf(QStringLiteral("text30")));
    entries->insertColumn(entries->columnCount());
    const int declaration_at = entries->columnCount() - 1;
    // The column is given its name under column_name_role, the role in which the blank column is
    // named too, so layouts can refer to both like stored fields.
    entries->setHeaderData(declaration_at, Qt::Horizontal, declaration_field, column_name_role);
    for (int r = 0; r < entries->rowCount(); ++r) {
        // Starts with the five marks false for each row. A mark counts only when its value is 1;
        // an empty or non-numeric cell converts to 0 and leaves it unset.
        std::array<bool, 5> marks{};
        for (int i = 0; i < 5; ++i)
            marks[i] = entries->index(r, marks_at + i).data().toInt() == 1;
        const auto text = [&](int at) { return entries->index(r, at).data().toString(); };
        entries->setData(entries->index(r, declaration_at),
                         declaration_line(text(applicant_at), text(applicant_at + 1), text(applicant_at + 2), marks));
    }
    // The boxes printed empty.
    entries->insertColumn(entries->columnCount());
    // No cell of this column is ever filled, so a box bound to it has nothing to print.
    entries->setHeaderData(entries->columnCount() - 1, Qt::Horizontal, every_field_blank, column_name_role);
    return entries;
}

std::unique_ptr<print_form> entry_list_print(int number, QAbstractItemModel& entries, const report_context& context)
{
    // The application form is taken apart from the list layouts, since list_layouts() has no
    // number 7. A number found in neither gives null, and the caller then shows no preview.
    if (number == 7) {
        auto form = std::make_unique<print_form>(application_form_def(), context);
        form->bind_rows(entries);
        return form;
    }
    for (const list_layout& l : list_layouts())
        if (l.number == number) {
            auto form = std::make_unique<print_form>(list_def(l), context);
            form->bind_rows(entries);
            return form;
        }
    return nullptr;
}

void register_festival_entry_prints()
{
    std::vector<int> numbers;
    for (const list_layout& l : list_layouts()) {
        numbers.push_back(l.number);
        // Captures l by reference, which holds because the vector it comes from is static; the
        // definition is made when the registry calls for it.
        print_form_registry::instance().add_declared(entry_layout_name(l.number), [&l] { return list_def(l); });
    }
    print_form_registry::instance().add_declared(entry_layout_name(7), application_form_def);
    numbers.push_back(7);
    for (const int number : numbers) {
        // The number is captured by value, as the loop variable is gone when the user prints. The
        // grid is looked up at that time too, so the print follows what the list shows then.
        kit::add_view_print(entry_layout_name(number), [number](const kit::screen_view& screen,
                                                                const report_context& context) -> QWidget* {
            QTableView* grid = screen.table(QStringLiteral("SSDBGrid2"));
            // Without a grid, a filled-in model or a connection there is nothing to read the
            // entries from, and null means no preview is opened.
            if (!grid || !grid->model() || !context.conn)
                return nullptr;
            // The entries outlive the preview: the form keeps its own copy.
            std::unique_ptr<QAbstractItemModel> entries = listed_entries(*grid->model(), *context.conn, context.company);
            if (!entries)
                return nullptr;
            std::unique_ptr<print_form> form = entry_list_print(number, *entries, context);
            // Ownership of the form passes to show_preview, so form must not be used after the
            // move.
            return form ? show_preview(std::move(form)) : nullptr;
        });
    }
}

} // namespace kavon::secretariat::festival
