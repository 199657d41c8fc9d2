// The secretariat's three letter books: the automation's filters and
// columns without its void, answer and line parts, the archive boxes each
// adding its own condition, and the secretariat's registers as the open
// target.
#include "secretariat/books/secretariat_books.h"

#include "secretariat/books/letter_book_parts.h"
#include "secretariat/books/letter_books.h"

namespace kavon::secretariat::books {

using letters::letter_kind;
using namespace parts;

namespace {

// The panel in its order: the internal book names its sender's side
// before its recipient's and has no centre or project.
std::vector<kit::filter_decl> book_filters(letter_kind kind)
{
    // The boxes stand on the panel in the order they are pushed here, so moving a block moves its
    // boxes.
    std::vector<kit::filter_decl> f = opening_filters(kind);
    if (kind == letter_kind::internal) {
        f.push_back(kit::listed_filter("mvahead_faras1", QStringLiteral("واحد فرستنده"), "vahead_faras"));
        f.push_back(kit::listed_filter("faras_list1", QStringLiteral(" نام فرستنده"), "name_faras"));
        f.push_back(kit::listed_filter("mvahead_gir1", QStringLiteral("واحد گيرنده"), "vahead_gir"));
        f.push_back(kit::listed_filter("gir_list1", QStringLiteral("نام گيرنده"), "name_gir"));
    } else {
        // The returned list lives until the loop ends, so its entries can be moved out one by one
        // instead of copied.
        for (kit::filter_decl& p : party_filters(kind))
            f.push_back(std::move(p));
    }
    for (kit::filter_decl& l : list_filters())
        f.push_back(std::move(l));
    if (kind != letter_kind::internal)
        for (kit::filter_decl& p : place_filters())
            f.push_back(std::move(p));
    f.push_back(archive_dates());
    f.push_back(kit::equal_filter("mbaygan_place1", QStringLiteral("محل بايگاني"), "baygan_place"));
    f.push_back(kit::contains_filter("mattach1", QStringLiteral("ملاحظات"), "attach"));
    // Each archive box adds its own condition: both ticked, no letter is
    // both archived and not.
    f.push_back(kit::pair_filter("only_baygan", QStringLiteral("فقط بايگاني شده"), "not_only_baygan",
                                 QStringLiteral("فقط بايگاني نشده"), "baygan", kit::filter_decl::pair_kind::independent));
    return f;
}

// Builds one book's whole declaration. Only the form name, caption and open target are spelled out
// per kind; filters, columns and groups come from helpers that take the kind. The open target
// names the same two fields, sanad and daftar_num, in all three cases.
kit::book_decl make_book(letter_kind kind)
{
    kit::book_decl d;
    switch (kind) {
    case letter_kind::incoming:
        d.form_name = QStringLiteral("kavon_book_in");
        d.caption = QStringLiteral(" دفتر نامه هاي وارده & کاونخانه");
        d.open = {QStringLiteral("sanad"), QStringLiteral("نامه وارده"), QStringLiteral("kavon_nameh_in"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_in")};
        break;
    case letter_kind::outgoing:
        d.form_name = QStringLiteral("kavon_book_out");
        d.caption = QStringLiteral(" دفتر نامه هاي صادره & کاونخانه");
        d.open = {QStringLiteral("sanad"), QStringLiteral("نامه صادره"), QStringLiteral("kavon_nameh_out"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_out")};
        break;
    case letter_kind::internal:
        d.form_name = QStringLiteral("kavon_book_internal");
        d.caption = QStringLiteral(" دفتر نامه هاي داخلي & کاونخانه");
        d.open = {QStringLiteral("sanad"), QStringLiteral("سند"), QStringLiteral("kavon_nameh_internal"),
                  QStringLiteral("daftar_num"), QStringLiteral("menu_kavon_nameh_internal")};
        break;
    }
    d.filters = book_filters(kind);
    d.columns = book_columns(kind);
    d.groups = book_groups(kind, false);
    // Declared apart from the panel's filters, this condition is what makes it a book of finalised
    // letters: final must equal 1.
    d.fixed = {{kit::search_condition::kind::equal, QStringLiteral("final"), 1, {}}};
    // The kind is captured by value because the function is kept in the declaration and called
    // long after make_book has returned. Each call makes a new source for the given login, and the
    // caller owns it. The source is the automation's own letter_book_source, so both sets of books
    // read their rows the same way.
    d.source = [kind](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<letter_book_source>(who, kind);
    };
    return d;
}

} // namespace

const kit::book_decl& secretariat_book(letter_kind kind)
{
    // Built once, on the first call, and kept, so the returned reference stays valid. The entries
    // must stand in the order of letter_kind's values, counted from 1: incoming is found at 1 - 1
    // = 0 and internal at 3 - 1 = 2. A new kind needs its entry here, in its place.
    static const kit::book_decl books[] = {make_book(letter_kind::incoming), make_book(letter_kind::outgoing),
                                           make_book(letter_kind::internal)};
    return books[int(kind) - 1];
}

void register_secretariat_books()
{
    // Form names come from the declarations themselves, so a book is registered under the name
    // make_book gave it.
    for (letter_kind kind : {letter_kind::incoming, letter_kind::outgoing, letter_kind::internal})
        kit::register_book(secretariat_book(kind));
}

} // namespace kavon::secretariat::books
