#pragma once
// A letter book's three layouts from one row: its title, its layout files,
// the party columns of its basic group and each layout's heights and
// places. The automation's and the secretariat's books are rows of it.
#include <QString>
#include <array>
#include <vector>

#include "secretariat/book_print/book_print.h"

namespace kavon::secretariat {

// A layout's own heights and the few places where it departs from its
// group's.
struct book_group_sizes {
    int header_height, footer_height, footer_top;
    int company_left = 0;                  // 0: the group's
    std::array<int, 4> footer_lefts{};     // zeros: the group's
};

// One book: its title key and built-in title, its three layout files
// (basic, classification, archive), the party columns of its basic group
// and the heights and places of each layout.
struct book_family {
    QString title_key, title;
    std::array<QString, 3> files;
    print_column party1, party2, unit;
    std::array<book_group_sizes, 3> sizes;
};

// Three layouts a book, in the order of the books and of their files.
std::vector<book_print_decl> make_book_prints(const std::vector<book_family>& books);

} // namespace kavon::secretariat
