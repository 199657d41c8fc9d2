#pragma once
// A list the user picks one row's key from, declared: the rows held in
// memory, each column's texts in one buffer; a filter box over each
// column; a heading orders the shown rows by its column; the current row's
// key in a box below, handed back as a property of the dialog by its
// button. The owner reads the rows and builds the columns' texts.
#include <QDialog>
#include <QSize>
#include <QString>
#include <vector>

#include "kit/report/report_memory_rows.h"

class QLineEdit;
class QPushButton;

namespace kavon::kit {

class data_grid;

// One column of the list: its field name (also its filter box's name),
// its caption and its filter box's tip; a width in pixels (0: the grid's own).
struct picking_column {
    QString name;
    QString caption;
    QString tip;
    int width = 0;
};

struct picking_list_decl {
    QString form;                  // the dialog's object name
    QString caption;
    std::vector<picking_column> columns;
    int key_column = 0;            // the column whose text is handed back
    QString key_box;               // the read-only box showing the current key
    QString button;                // the button that hands the key back
    QString button_caption;
    QString button_style;          // its style sheet; empty: none
    QString property;              // the dialog's property the key is handed back in
    QSize size{640, 460};
};

// The texts of `records` for the list, a column a member of theirs, each
// column's room taken at once: an opening allocates a few blocks a column,
// not a list and texts a record.
template <typename Record>
std::vector<text_column> picking_texts(const std::vector<Record>& records, const std::vector<QString Record::*>& members)
{
    std::vector<text_column> columns(members.size());
    for (size_t c = 0; c < members.size(); ++c) {
        const auto member = members[c];
        qsizetype chars = 0;
        for (const Record& r : records)
            chars += (r.*member).size();
        columns[c].reserve(qsizetype(records.size()), chars);
        for (const Record& r : records)
            columns[c].append(r.*member);
    }
    return columns;
}

class picking_list : public QDialog {
    Q_OBJECT
public:
    // `texts`: one per declared column, row after row alike.
    picking_list(const picking_list_decl& decl, std::vector<text_column> texts, QWidget* parent = nullptr);

    // The filter box of a column; typing into it filters by that column
    // alone (its text as a literal piece, whatever its case); emptied,
    // every row shows again.
    QLineEdit* filter(int column) const { return filters_[size_t(column)]; }
    QLineEdit* key_box() const { return key_; }
    QPushButton* hand_back() const { return hand_back_; }
    data_grid* grid() const { return grid_; }
    // The keys the grid shows, in its order.
    QStringList shown_keys() const;

private:
    void filter_by(int column, const QString& typed);
    void follow_current();

    int key_column_ = 0;
    report_memory_rows* model_ = nullptr;
    data_grid* grid_ = nullptr;
    std::vector<QLineEdit*> filters_;
    QLineEdit* key_ = nullptr;
    QPushButton* hand_back_ = nullptr;
};

} // namespace kavon::kit
