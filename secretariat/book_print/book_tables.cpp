// The column tables of the automation's letter books: three kinds (incoming,
// outgoing, internal), three column groups each (basic, classification,
// archive). A layout is its group's columns with the kind's party columns,
// the kind's title and the places its table gives.
#include "secretariat/book_print/book_tables.h"

namespace kavon::secretariat {

namespace {

using cols = std::vector<print_column>;

// The three columns every group begins with after the row number.
cols opening(int daftar_left, int number_left, int number_width, int date_left)
{
    // Only the places and the number column's width vary between groups; the register and date
    // columns keep 800 and 1000. The arguments run from right to left, as the columns do.
    return {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800, daftar_left},
            {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), number_width, number_left},
            {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000, date_left}};
}

// Takes the first list by value, so the opening columns can be extended and handed back without
// touching a caller's list.
cols joined(cols a, const cols& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The basic group: enclosures, the two parties and a unit, the subject.
cols basic(const print_column& party1, const print_column& party2, const print_column& unit)
{
    // Places are absolute, each left being the next column's left plus its width and a gap of 10:
    // 140 + 2700 + 10 = 2850 for the unit. Widening one column therefore means shifting every
    // column to its right, those in opening() included. Of the party and unit columns passed in,
    // just the caption and field are used; their own width and left are ignored.
    return joined(opening(13083, 11573, 1500, 10563),
                  {{QStringLiteral("پيوست"), QStringLiteral("peavast"), 1500, 9053},
                   {party1.caption, party1.field, 2328, 6715},
                   {party2.caption, party2.field, 2345, 4360},
                   {unit.caption, unit.field, 1500, 2850},
                   {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2700, 140}});
}

cols classification()
{
    // Four equal columns of 2000 step by 2010 from the margin of 140: 140, 2150, 4160, 6170, and
    // then the date at 8180. The row number follows at 11510, which makes the print 12086 wide.
    return joined(opening(10700, 9190, 1500, 8180), {{QStringLiteral("الويت"), QStringLiteral("olaviat"), 2000, 6170},
                                                     {QStringLiteral("طبقه"), QStringLiteral("tabag"), 2000, 4160},
                                                     {QStringLiteral("نوع"), QStringLiteral("nameh"), 2000, 2150},
                                                     {QStringLiteral("مرسله"), QStringLiteral("morsal"), 2000, 140}});
}

cols archive()
{
    // The letter number is wider here, 1923 instead of 1500, and its left allows for it: 10405 +
    // 1923 + 10 = 12338, the first column's place. The row number then stands at 13148 and the
    // print is 13724 wide.
    return joined(opening(12338, 10405, 1923, 9395),
                  {{QStringLiteral("تاريخ بايگاني"), QStringLiteral("baygan_date"), 1040, 8345},
                   {QStringLiteral("محل بايگاني"), QStringLiteral("baygan_place"), 3490, 4850},
                   {QStringLiteral("توضيحات"), QStringLiteral("attach"), 4700, 140}});
}

// The places of one group's header and footer.
struct group_places {
    // The remark's top and width belong to the group alone; the company and footer places can be
    // overridden by a layout's book_group_sizes.
    int company_left, title_left, text1_top, text1_width;
    std::array<int, 4> footer_lefts;
};
// The four footer lefts are in the order book_print_layout walks the footer controls, Page,
// PageNum1, from, pagenum2, and they descend because the line reads from right to left.
const group_places basic_places{4215, 5415, 1800, 11745, {7607, 7182, 6898, 6473}};
const group_places classification_places{3015, 4230, 1800, 9375, {6257, 5832, 5548, 5123}};
const group_places archive_places{3855, 5055, 1785, 11040, {7202, 6777, 6493, 6068}};

// Merges the group's places with the layout's own sizes into one declaration. Whatever is not set
// here, such as the detail height, the marker and the grid names, keeps the default of
// book_print_decl.
book_print_decl book_layout(const QString& form, const QString& title_key, const QString& title, cols columns,
                            const group_places& places, const book_group_sizes& sizes)
{
    book_print_decl d;
    d.form = form;
    d.title_key = title_key;
    d.title = title;
    d.columns = std::move(columns);
    d.header_height = sizes.header_height;
    d.footer_height = sizes.footer_height;
    // A size of 0 falls back to the group's place: the outgoing book's archive layout gives 3840
    // and overrides 3855, while the incoming one gives none and keeps 3855.
    d.places.company_left = sizes.company_left > 0 ? sizes.company_left : places.company_left;
    d.places.title_left = places.title_left;
    // Copied without a fallback: 0 here puts the footer controls at the top of the band and does
    // not mean the register's place.
    d.places.footer_top = sizes.footer_top;
    // Only the first entry is tested and the array is taken whole, so a layout that overrides one
    // footer place must give all four.
    d.places.footer_lefts = sizes.footer_lefts[0] > 0 ? sizes.footer_lefts : places.footer_lefts;
    // The book's remark box (kept empty by the book) prints under the title.
    screen_text remark;
    // The report field and the screen's box have different names. The source keeps its default,
    // the box, and with no label set nothing is printed beside the text.
    remark.field = QStringLiteral("TEXT1");
    remark.control = QStringLiteral("comment");
    remark.left = 2535;
    remark.top = places.text1_top;
    remark.width = places.text1_width;
    remark.height = 585;
    d.texts.push_back(remark);
    return d;
}

} // namespace

std::vector<book_print_decl> make_book_prints(const std::vector<book_family>& books)
{
    std::vector<book_print_decl> out;
    // Adds three layouts per book, so those of book i sit at 3i, 3i + 1 and 3i + 2. The indexes
    // into files and sizes must keep the same order, basic, classification, archive, or a form
    // name would get another group's columns.
    for (const book_family& b : books) {
        out.push_back(book_layout(b.files[0], b.title_key, b.title, basic(b.party1, b.party2, b.unit), basic_places,
                                  b.sizes[0]));
        out.push_back(book_layout(b.files[1], b.title_key, b.title, classification(), classification_places,
                                  b.sizes[1]));
        out.push_back(book_layout(b.files[2], b.title_key, b.title, archive(), archive_places, b.sizes[2]));
    }
    return out;
}

namespace {

// The entries are positional aggregates, so their order must follow the fields of book_family:
// title key, title, files, first party, second party, unit, sizes. Swapping the two parties would
// still compile and would exchange their columns in the print.
std::vector<book_family> automation_books()
{
    const QString sender = QStringLiteral("فرستنده"), receiver = QStringLiteral("گيرنده");
    // Header height, footer height and footer top; the company and footer lefts stay zero and so
    // come from the group.
    const book_group_sizes plain{2715, 315, 0};
    return {
        {QStringLiteral("kavon_AUTO_book_in"), QStringLiteral("فرم دفتر نامه هاي وارده "),
         {QStringLiteral("kavon_AUTO_book_IN_REP"), QStringLiteral("kavon_AUTO_book_IN1_REP"),
          QStringLiteral("kavon_AUTO_book_IN2_REP")},
         {sender, QStringLiteral("faras_name")}, {receiver, QStringLiteral("name_gir")},
         {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir")},
         {book_group_sizes{2715, 480, 135}, plain, book_group_sizes{2700, 510, 135}}},
        // Outgoing: the outside party is the receiver, the sender is inside.
        {QStringLiteral("kavon_AUTO_book_out"), QStringLiteral("فرم دفتر نامه هاي صادره "),
         {QStringLiteral("kavon_AUTO_book_OUT_REP"), QStringLiteral("kavon_AUTO_book_OUT1_REP"),
          QStringLiteral("kavon_AUTO_book_OUT2_REP")},
         {receiver, QStringLiteral("gir_name")}, {sender, QStringLiteral("name_faras")},
         {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras")},
         {plain, plain, book_group_sizes{2715, 315, 0, 3840}}},
        // Internal: both parties by name; the basic layout prints the
        // receiving unit, not the sending one.
        {QStringLiteral("kavon_AUTO_book_internal"), QStringLiteral("فرم دفتر نامه هاي داخلي "),
         {QStringLiteral("kavon_AUTO_book_internal_REP"), QStringLiteral("kavon_AUTO_book_internal1_REP"),
          QStringLiteral("kavon_AUTO_book_INTERNAL2_REP")},
         {sender, QStringLiteral("name_faras")}, {receiver, QStringLiteral("name_gir")},
         {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR")},
         {plain, plain, book_group_sizes{2715, 420, 135, 3840, {7067, 6642, 6358, 5933}}}},
    };
}

} // namespace

const std::vector<book_print_decl>& automation_book_prints()
{
    // Built on the first call and kept for the whole run, so references and pointers to its
    // entries, such as those automation_book_and_cardex_prints collects, stay valid.
    static const std::vector<book_print_decl> prints = make_book_prints(automation_books());
    return prints;
}

} // namespace kavon::secretariat
