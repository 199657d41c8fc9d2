#pragma once
#include <vector>

#include "kit/grid/line_grid.h"
#include "sending/recipient_list.h"

namespace kavon::sending {

// The list of a sending screen (`SSDBGrid1`): rows the screen adds itself
// (handed over, loaded from list files, typed), columns by kind:
//   SMS     "متن ارسالي" subject, "شماره موبايل" tel, "نام" person_name, "رديف" radif
//   e-mail  "آدرس ايميل" email, "نام" person_name, "رديف" radif
//   fax     "شماره فکس" fax, "نام" person_name, "رديف" radif
// Delete removes the selected rows without a question; Enter moves on as
// Tab does; the current row and the count go to the main window's boxes.
class recipient_grid : public kit::line_grid {
    Q_OBJECT
public:
    explicit recipient_grid(const sending_kind_decl& kind, QWidget* parent = nullptr);

    // Adds rows after the ones already there (a running number of 0 is
    // left blank).
    void append(const std::vector<recipient>& rows);
    // The rows with an address or a name, cells trimmed, in grid order.
    std::vector<recipient> recipients() const;
    int recipient_count() const { return int(recipients().size()); }

    int address_column() const { return column_of(kind_.file_address); }
    int name_column() const { return column_of(QStringLiteral("person_name")); }
    // -1 for a kind whose rows carry no text.
    int text_column() const { return column_of(QStringLiteral("subject")); }

    const sending_kind_decl& kind() const { return kind_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const sending_kind_decl& kind_;
};

} // namespace kavon::sending
