#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"

class QAbstractItemModel;
class QStandardItemModel;
class QWidget;

namespace kavon::parties {

// The print forms of the two person cards (natural persons `FILE_real`,
// legal persons `FILE_unreal`): sixteen column lists each, one per choice
// of the four column boxes, and the description list, the phone list and
// the address-label sheet. They print the card's result rows in the card's
// sort and filter; the lists carry the card's description in `Text1`.

// One column list: the widths of its base columns (row number first), its
// optional columns right to left and the measures of its page.
struct person_list {
    bool natural = true;
    int number = 0;         // 1 .. 16
    int print_width = 0;
    int cell_height = 350;
    int text1_left = 0;
    int text1_width = 0;
    int left_edge = 150;
    int header_centre = 0;  // where the company lines and title centre (0: the print width's middle)
    std::vector<int> base_widths;
    std::vector<register_column> optional;
};

// The sixteen column lists of one card, by number (index 0 is list 1).
const std::vector<person_list>& person_lists(bool natural);
// "file_real7_REP", "file_unreal12_REP".
QString person_list_form_name(bool natural, int number);
// The boxes a list prints the groups of, of "memail", "post", "city",
// "tabag", as its optional columns show them.
QStringList person_list_boxes(const person_list& list);

// The layouts and declarations, for the print button and the tests.
register_outline person_list_outline(const person_list& list);
report_layout person_list_layout(const person_list& list);
print_form_def person_list_print_form(const person_list& list);

enum class person_sheet { description, phones, labels };
// "file_real_desc_REP", "file_unreal_tel_REP", "file_real_label_REP".
QString person_sheet_form_name(bool natural, person_sheet sheet);
report_layout person_sheet_layout(bool natural, person_sheet sheet);
print_form_def person_sheet_print_form(bool natural, person_sheet sheet);

// The phone list's rows: per person its code, title, name, surname and
// mobile from the card's rows, its fax numbers joined as "fax1 - fax2 ,
// fax3" and its stored phone lines as "label=number" in their order
// (`radif`), parted by " ، ".
std::vector<QStringList> phone_list_rows(const QAbstractItemModel& rows, const report_context& context);
inline const QStringList phone_list_columns{QStringLiteral("serial"), QStringLiteral("laghab"),
                                            QStringLiteral("name"),   QStringLiteral("family"),
                                            QStringLiteral("mobile"), QStringLiteral("fax"),
                                            QStringLiteral("tel")};
// The same rows as the model the phone list prints, its columns named
// (column_name_role) as phone_list_columns.
std::unique_ptr<QStandardItemModel> phone_list_model(const QAbstractItemModel& rows, const report_context& context);

} // namespace kavon::parties
