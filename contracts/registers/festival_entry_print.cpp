// The festival entry screen's list layouts: the entries its list shows, in
// the list's sort and filter, each layout with its own columns and a row
// number.
#include "contracts/registers/festival_entries.h"
#include "contracts/registers/film_registers.h"

#include <QStandardItemModel>
#include <QTableView>
#include <memory>

#include "database/store/declared_query.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"

namespace kavon::contracts::festival {

namespace {

// `field` is a column name of the model that listed_entries builds: `number`, or `text1` to
// `text36`. A column on any other field would have nothing behind it.
struct list_column {
    const char* caption;
    const char* field;   // empty: a box printed empty
    int width;
};

// `number` identifies the layout and is not its position: 7 is not used, so 8 stands seventh. Look
// a layout up by number, never by index.
struct list_layout {
    int number;          // the `NO_PRINT` choice, 1 ..
    const char* title;
    std::vector<list_column> columns;
    int detail_height = 350;
};

// The vector is static because list_def keeps references to its elements; they must neither move
// nor change while the program runs. Layout 5 alone sets its own detail height, four times the
// default, for the film's summary.
const std::vector<list_layout>& list_layouts()
{
    static const std::vector<list_layout> layouts = {
        {1, "برگه هيات انتخاب",
         {{"کد فيلم", "number", 900}, {"عنوان فيلم", "text1", 2600}, {"کارگردان", "text3", 1800},
          {"تهيه کننده", "text7", 1800}, {"زمان", "text2", 700}, {"قبول 17 - 20 ", "", 900},
          {"ذخيره 12- 17", "", 900}, {"- مردود 12", "", 900}, {"امتياز", "", 700}, {"توضيحات", "", 1800}}},
        {2, "ليست فيلمها",
         {{"کد فيلم", "number", 1200}, {"عنوان فيلم", "text1", 4000}, {"کارگردان", "text3", 2800},
          {"تهيه کننده", "text7", 2800}, {"زمان", "text2", 1000}}},
        {3, "عوامل فيلمها",
         {{"عنوان فيلم", "text1", 2800}, {"کارگردان", "text3", 1900}, {"تهيه کننده", "text7", 1900},
          {"آهنگساز", "text6", 1700}, {"گوينده متن", "text19", 1700}, {"پژوهشگر", "text18", 1700}}},
        {4, "فيلمها و محل اقامت کارگردان",
         {{"عنوان فيلم", "text1", 3600}, {"کارگردان", "text3", 2600}, {"تهيه کننده", "text7", 2600},
          {"شهزستان محل اقامت", "text23", 2600}}},
        {5, "خلاصه فيلمها",
         {{"عنوان فيلم", "text1", 2600}, {"کارگردان", "text3", 2000}, {"خلاصه فيلم", "text20", 7000}},
         1400},
        {6, "ليست تماس",
         {{"کد ثبت نام", "number", 1400}, {"عنوان فيلم", "text1", 3800}, {"کارگردان", "text3", 2800},
          {"شماره تماس", "text24", 2600}}},
        {8, "مشخصات کارگردانها",
         {{"کد ثبت نام", "number", 1000}, {"عنوان فيلم", "text1", 2200}, {"کارگردان", "text3", 1600},
          {"محل تولد کارگردان", "text34", 1400}, {"شهر اقامت کارگردان", "text23", 1400},
          {"تلفن کارگردان", "text24", 1400}, {"آدرس کارگردان", "text27", 2800}}},
    };
    return layouts;
}

// Joins two places: the name a layout gives its empty boxes and the header of the extra column in
// listed_entries.
const QString every_field_blank = QStringLiteral("blank");

print_form_def list_def(const list_layout& l)
{
    print_form_def def;
    def.name = entry_layout_name(l.number);
    // Captures the layout by reference and may run after this function has returned, so `l` must
    // be an element of list_layouts() and not a temporary.
    def.layout = [&l] {
        register_outline outline;
        outline.title = QString::fromUtf8(l.title);
        outline.detail_height = l.detail_height;
        // An empty field name, recognised by its first character being the terminator, is replaced
        // by the shared blank column. In layout 1 all five marking boxes point to that one column.
        for (const list_column& c : l.columns)
            outline.columns.push_back(
                {QString::fromUtf8(c.caption), *c.field ? QLatin1String(c.field) : every_field_blank, c.width});
        return register_layout(entry_layout_name(l.number), outline);
    };
    return def;
}

} // namespace

QString declaration_line(const QString& applicant, const QString& role, const QString& film,
                         const std::array<bool, 5>& marks)
{
    // The order must match `marks`: index 0 is the first section, index 4 the named award.
    const QString sections[5] = {QStringLiteral(" بلند "), QStringLiteral(" نيمه بلند "), QStringLiteral(" کوتاه "),
                                 QStringLiteral(" بخش کارآفريني "), u' ' + texts::named_award + u' '};
    QString chosen;
    // Several marks may be set, and their names follow each other in this order, each bringing its
    // own spaces. With none set the sentence is still built, without a section.
    for (int i = 0; i < 5; ++i)
        if (marks[i])
            chosen += sections[i];
    return QStringLiteral(" اينجانب ") + applicant + QStringLiteral(" به عنوان ") + role +
           QStringLiteral(" فيلم مستند ") + film + QStringLiteral(" متقاضي شرکت در بخش مسابقه ملي مستندهاي ") +
           chosen + QStringLiteral(" هستم ");
}

// The one source of the name for the registration, the definition and the layout, so the three
// cannot drift apart.
QString entry_layout_name(int number) { return QStringLiteral("kavon_AUTO_VELMORA%1_rep").arg(number); }

// Asks for 38 fields: the serial, 36 texts and the number. The caller owns the result, and null
// means the rows could not be had.
std::unique_ptr<QAbstractItemModel> listed_entries(QAbstractItemModel& listed, connection& conn, short company)
{
    QStringList fields{QStringLiteral("serial")};
    for (int i = 1; i <= 36; ++i)
        fields << QStringLiteral("text%1").arg(i);
    fields << QStringLiteral("number");
    std::unique_ptr<QStandardItemModel> entries = listed_serial_rows(listed, conn, company, table, fields);
    if (!entries)
        return nullptr;
    // The boxes printed empty.
    entries->insertColumn(entries->columnCount());
    // The count is taken after the insertion, so the last index is the new column. Its cells are
    // never filled; only the header is set, to give the column its name.
    entries->setHeaderData(entries->columnCount() - 1, Qt::Horizontal, every_field_blank, column_name_role);
    return entries;
}

// Returns null for a number without a layout, such as 7. `entries` is expected to have the columns
// of listed_entries, since the layouts refer to them by name.
std::unique_ptr<print_form> entry_list_print(int number, QAbstractItemModel& entries, const report_context& context)
{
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
    for (const list_layout& l : list_layouts()) {
        // The callback keeps just the number and finds the layout again when it is run.
        const int number = l.number;
        kit::add_view_print(entry_layout_name(number), [number](const kit::screen_view& screen,
                                                                const report_context& context) -> QWidget* {
            // Without the grid, its model or a connection there is nothing to print, and the
            // callback returns null before any query.
            QTableView* grid = screen.table(QStringLiteral("SSDBGrid2"));
            if (!grid || !grid->model() || !context.conn)
                return nullptr;
            // The entries outlive the preview: the form keeps its own copy.
            std::unique_ptr<QAbstractItemModel> entries = listed_entries(*grid->model(), *context.conn, context.company);
            if (!entries)
                return nullptr;
            std::unique_ptr<print_form> form = entry_list_print(number, *entries, context);
            // Ownership of the form passes to the preview here; it must not be used afterwards.
            return form ? show_preview(std::move(form)) : nullptr;
        });
    }
}

} // namespace kavon::contracts::festival
