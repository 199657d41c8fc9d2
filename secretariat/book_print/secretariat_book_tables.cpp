// The column tables of the secretariat's letter books: the same three
// groups as the automation's books, under the secretariat's titles and
// layout files, with its own header heights and company places.
#include "secretariat/book_print/book_tables.h"

namespace kavon::secretariat {

namespace {

std::vector<book_family> secretariat_books()
{
    const QString sender = QStringLiteral("فرستنده"), receiver = QStringLiteral("گيرنده");
    const book_group_sizes plain{2715, 315, 0};
    // The archive layouts place their company lines a little to the left.
    const book_group_sizes archive{2715, 315, 0, 3840};
    return {
        {QStringLiteral("kavon_book_in"), QStringLiteral("فرم دفتر نامه هاي وارده "),
         {QStringLiteral("kavon_book_in_rep"), QStringLiteral("kavon_book_in1_rep"), QStringLiteral("kavon_book_in2_rep")},
         {sender, QStringLiteral("faras_name")}, {receiver, QStringLiteral("name_gir")},
         {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir")},
         {plain, plain, book_group_sizes{2700, 315, 0}}},
        // Outgoing: the outside party is the receiver, the sender is inside.
        {QStringLiteral("kavon_book_out"), QStringLiteral("فرم دفتر نامه هاي صادره "),
         {QStringLiteral("kavon_book_OUT_rep"), QStringLiteral("kavon_book_out1_rep"), QStringLiteral("kavon_book_OUT2_rep")},
         {receiver, QStringLiteral("gir_name")}, {sender, QStringLiteral("name_faras")},
         {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras")},
         {plain, plain, archive}},
        // Internal: both parties by name and the receiving unit.
        {QStringLiteral("kavon_book_internal"), QStringLiteral("فرم دفتر نامه هاي داخلي "),
         {QStringLiteral("kavon_book_internal_rep"), QStringLiteral("kavon_book_internal1_rep"),
          QStringLiteral("kavon_book_INTERNAL2_rep")},
         {sender, QStringLiteral("name_faras")}, {receiver, QStringLiteral("name_gir")},
         {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR")},
         {plain, plain, archive}},
    };
}

} // namespace

const std::vector<book_print_decl>& secretariat_book_prints()
{
    static const std::vector<book_print_decl> prints = make_book_prints(secretariat_books());
    return prints;
}

} // namespace kavon::secretariat
