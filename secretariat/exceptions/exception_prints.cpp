// The column tables of the referral receipt and the exception lists' print
// layouts: per layout its columns after "رديف", its header texts and its
// fixed line.
#include "secretariat/exceptions/exception_prints.h"

#include <QAbstractItemModel>

#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "secretariat/exceptions/exception_list_form.h"
#include "services/reports/listed_print.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat {

using letters::letter_kind;

namespace {

// The registration dates at the right, the register rows (when asked) in
// the middle.
std::vector<screen_text> range_texts(int width, bool rows)
{
    const int date_width = 1141, label_width = 1100;
    // Measured back from the right edge: margin, label, then date box. The block therefore moves
    // with the table's width, and both date lines share this left edge.
    const int date_left = width - book_margin - label_width - date_width;
    std::vector<screen_text> out{
        box_header(QStringLiteral("mdate1"), QStringLiteral(": از تاريخ ثبت"), date_left, book_first_line, date_width),
        box_header(QStringLiteral("mdate2"), QStringLiteral(": تا تاريخ ثبت"), date_left, book_second_line, date_width)};
    if (rows) {
        const int row_width = 1320;
        // Centres box and label as one block of 2420: at a width of 10000 it starts at 5000 - 1210
        // = 3790 and ends at 6210.
        const int row_left = width / 2 - (row_width + label_width) / 2;
        // The field names must equal the keys exception_list_form::list() stores, because
        // exception_print_form() fetches the values by them.
        out.push_back(box_header(QStringLiteral("mdaftar_num1"), QStringLiteral(": از رديف دفتر"), row_left,
                                    book_first_line, row_width));
        out.push_back(box_header(QStringLiteral("mdaftar_num2"), QStringLiteral(": تا رديف دفتر"), row_left,
                                    book_second_line, row_width));
    }
    return out;
}

exception_print referral_print(bool receipt)
{
    exception_print p;
    // A reference into p, so everything set on d is returned with p.
    book_print_decl& d = p.layout;
    d.columns = {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                 {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), 2128},
                 {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                 {QStringLiteral("پيوست"), QStringLiteral("peavast"), 1860},
                 {QStringLiteral("ارجاع"), QStringLiteral("arja"), 3420}};
    if (receipt) {
        // The receiver signs in the last cell, bound to nothing.
        d.columns.push_back({QStringLiteral("محل امضاء"), QString(), 2670});
        d.form = QStringLiteral("kavon_RASEAD_ARJA_REP");
        d.title_key = QStringLiteral("kavon_rasead_arja");
        d.title = QStringLiteral("رسيد ارجاع نامه هاي وارده");
        // Twice the row height of the list without a signature cell.
        d.detail_height = 690;
        p.screen = QStringLiteral("kavon_rasead_arja");
    } else {
        d.form = QStringLiteral("kavon_ARJA_date_REP");
        d.title_key = QStringLiteral("kavon_arja_date");
        d.title = QStringLiteral("ليست نامه هايي كه تاريخ برگشت ارجاع ندارند");
        d.detail_height = 345;
        p.screen = QStringLiteral("kavon_arja_date");
        p.title_width = 4410;
    }
    // Must follow the last change of the columns, since the texts are placed by the table's width.
    // The signature cell raises the column sum from 9208 to 11878.
    d.texts = range_texts(book_print_width(d.columns), true);
    d.footer_height = 315;
    return p;
}

exception_print letters_print(const QString& screen, const QString& form, const QString& title, letter_kind kind,
                              bool seen_line)
{
    // The two kinds of one screen share screen and title and differ in form and kind;
    // exception_print_form() relies on this to swap one for the other.
    exception_print p;
    p.screen = screen;
    p.kind = kind;
    book_print_decl& d = p.layout;
    d.form = form;
    d.title_key = screen;
    d.title = title;
    // The party names are bound to the raw columns the grid keeps hidden, so those must stay in
    // exception_fields() although the user does not see them. Each kind prints the unit of one
    // side only: the receiver's for incoming letters, the sender's for outgoing ones.
    if (kind == letter_kind::incoming) {
        d.marker = QStringLiteral("فقط نامه هاي وارده");
        d.columns = {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                     {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), 1600},
                     {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                     {QStringLiteral("پيوست"), QStringLiteral("peavast"), 1600},
                     {QStringLiteral("فرستنده"), QStringLiteral("faras_name"), 2204},
                     {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2345},
                     {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir"), 2160}};
        d.footer_height = 315;
    } else {
        d.marker = QStringLiteral("فقط نامه هاي صادره");
        d.columns = {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                     {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), 1600},
                     {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                     {QStringLiteral("پيوست"), QStringLiteral("peavast"), 1860},
                     {QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2345},
                     {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras"), 2345},
                     {QStringLiteral("گيرنده"), QStringLiteral("gir_name"), 2280}};
        d.footer_height = 345;
    }
    d.detail_height = 345;
    const int width = book_print_width(d.columns);
    // The letter lists have no register-row boxes, so only the two dates are printed.
    d.texts = range_texts(width, false);
    if (seen_line) {
        const int view_width = 3000;
        // Has no caption of its own: the whole sentence comes from the "view" text stored at the
        // listing. It is centred and starts below the kind line, which exception_print_layout()
        // puts at 1605.
        d.texts.push_back(box_header(QStringLiteral("view"), QString(), (width - view_width) / 2, 2025, view_width));
    }
    return p;
}

} // namespace

const std::vector<exception_print>& exception_prints()
{
    // Built once and not changed afterwards, which keeps the pointers into it from
    // find_exception_print() valid. Each screen with a kind pair needs an entry for both kinds.
    static const std::vector<exception_print> all = [] {
        const QString unarchived = QStringLiteral("ليست نامه هاي بايگاني نشده");
        const QString seen = QStringLiteral(" نامه هاي رويت شده / نشده");
        const QString baygan = QStringLiteral("kavon_baygan"), view = QStringLiteral("kavon_nameh_view");
        return std::vector<exception_print>{
            referral_print(true),
            referral_print(false),
            letters_print(baygan, QStringLiteral("kavon_baygan_rep"), unarchived, letter_kind::incoming, false),
            letters_print(baygan, QStringLiteral("kavon_baygan1_rep"), unarchived, letter_kind::outgoing, false),
            letters_print(view, QStringLiteral("kavon_nameh_view_rep"), seen, letter_kind::incoming, true),
            letters_print(view, QStringLiteral("kavon_nameh_view1_rep"), seen, letter_kind::outgoing, true)};
    }();
    return all;
}

const exception_print* find_exception_print(const QString& form)
{
    // Form names are compared without regard to case, and an unknown name gives null.
    for (const exception_print& p : exception_prints())
        if (p.layout.form.compare(form, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

report_layout exception_print_layout(const exception_print& print)
{
    // Starts from the common book layout and then moves single controls. A band or control that is
    // not found is passed over, leaving the rest of the layout as it is.
    report_layout layout = book_print_layout(print.layout);
    const int width = book_print_width(print.layout.columns);
    if (report_band* header = layout.band(band_kind::page_header)) {
        if (report_control* title = header->control(QStringLiteral("Label11"))) {
            // The width is set first and the left edge derived from it, so the title stays
            // centred: a title of 4410 on a width of 10000 starts at 2795.
            title->width = print.title_width;
            title->left = (width - print.title_width) / 2;
        }
        // The fixed kind line stands centred under the title.
        if (report_control* marker = header->control(QStringLiteral("Label109"))) {
            // Keeps the marker's own width and only shifts it.
            marker->left = (width - marker->width) / 2;
            marker->top = 1605;
        }
    }
    // The place of signature: a cell bound to nothing.
    if (report_band* detail = layout.band(band_kind::detail))
        for (report_control& c : detail->controls)
            if (c.name.isEmpty())
                c.name = QStringLiteral("emza");
    return layout;
}

print_form_def exception_print_def(const exception_print& print)
{
    print_form_def def;
    def.name = print.layout.form;
    // The lambda holds its own copy of the print, so the definition stays usable after the
    // caller's object is gone. The layout is built each time the lambda is called.
    def.layout = [print] { return exception_print_layout(print); };
    def.title_key = print.layout.title_key;
    return def;
}

std::unique_ptr<print_form> exception_print_form(const QString& asked, const exception_list_form& screen,
                                                 const report_context& context)
{
    // A form that is unknown or belongs to another screen gives null. The name asked for settles
    // the screen but not the kind: asking for kavon_baygan_rep while outgoing letters are listed
    // gives the layout of kavon_baygan1_rep.
    const exception_print* print = find_exception_print(asked);
    if (!print || print->screen.compare(screen.declaration().form_name, Qt::CaseInsensitive) != 0)
        return nullptr;
    // The rows keep the kind they were listed as; so does their layout.
    if (print->kind != screen.listed_kind())
        for (const exception_print& p : exception_prints())
            if (p.screen == print->screen && p.kind == screen.listed_kind())
                print = &p;
    // The values come from the last listing, not from the boxes. A text without a stored value, as
    // before the first listing, becomes an empty string.
    const QVariantMap& listed = screen.listed_texts();
    print_texts texts;
    for (const screen_text& t : print->layout.texts)
        texts.emplace_back(t.field, listed.value(t.field).toString());
    // Prints from the grid's own model, so no second query is declared for the print.
    return listed_print_form(exception_print_def(*print), context, screen.grid()->model(), texts);
}

QWidget* show_exception_print(const QString& asked, const kit::screen_view& screen, const report_context& context)
{
    // The cast gives null for a widget of another class, and then no preview is opened.
    auto* list = qobject_cast<exception_list_form*>(screen.widget());
    if (!list)
        return nullptr;
    return show_preview(exception_print_form(asked, *list, context));
}

} // namespace kavon::secretariat
