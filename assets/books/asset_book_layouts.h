#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
namespace kit {
class book_screen;
}
} // namespace kavon

namespace kavon::assets {

// The printed asset books: one layout per option box of the asset book
// ("amval_book1_rep" ... "amval_book13_rep", no 8), each over the rows as
// the book lists them.
const QStringList& asset_book_layout_names();
// The print form of one of them; its title read through the context.
print_form_def asset_book_layout(const QString& name, const report_context& context);
// Shows the layout over the book's rows; null while the list is empty.
QWidget* show_asset_book_layout(const kit::book_screen& screen, const QString& name, const report_context& context);
// Adds the layouts to the print forms.
void register_asset_book_layouts();

} // namespace kavon::assets
