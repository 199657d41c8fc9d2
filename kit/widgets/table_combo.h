#pragma once
#include <QStringList>
#include <vector>

#include "services/ui/refilling_combo.h"

class QStandardItemModel;
class QTableView;

namespace kavon::kit {

// The first row whose `shown` cell is the trimmed text, else the first
// whose cell is the same text (kaf and yeh folded); -1 when none is or the
// text is blank.
int row_showing(const std::vector<QStringList>& rows, int shown, const QString& text);

// A drop-down whose list shows rows of several columns (a name beside its
// number, a code beside its name) under their captions; the box shows and
// takes one of them. The rows are asked for each time the list opens, so
// it offers what is stored now, also what another station added meanwhile.
class table_combo : public refilling_combo {
    Q_OBJECT
public:
    explicit table_combo(const QStringList& captions, int shown_column = 0, QWidget* parent = nullptr);

    // Replaces the rows; the typed text stays. Cells are shown trimmed.
    void set_rows(const std::vector<QStringList>& rows);
    int row_count() const;
    QStringList row(int at) const;
    int shown_column() const { return shown_; }
    // The row a text stands for: the row chosen last when the box shows
    // its text, else row_showing; -1 when none is.
    int row_of(const QString& text) const;
    // Typing shows the rows whose shown cell contains the typed text.
    void find_while_typing();
    // Instead: typing places the list on the first row whose shown cell
    // begins with the typed text (the first row when none does; an empty
    // text leaves it where it is), the text staying as typed; the list
    // opens on that row.
    void position_while_typing();
    // The row the typed text placed the list on; -1 before any.
    int positioned_row() const { return positioned_; }
    QTableView* list() const { return view_; }

private:
    std::vector<QStringList> rows_;
    QStandardItemModel* model_;
    QTableView* view_;
    int shown_;
    int positioned_ = -1;
    void position_on(const QString& typed);
};

} // namespace kavon::kit
