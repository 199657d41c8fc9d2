#pragma once
#include <QWidget>
#include <memory>

#include "desk/day_book.h"
#include "desk/day_calendar.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavon {
struct login_state;
namespace kit {
class line_grid;
}
} // namespace kavon

namespace kavon::desk {

// A day-book entry screen of one kind: the month calendar of the fiscal
// year, the grid of the chosen day's entries, the save, the person card and
// (incoming calls) the subject list.
class day_book_screen : public QWidget {
    Q_OBJECT
public:
    day_book_screen(const day_book_kind& kind, login_state& state, QWidget* parent = nullptr);
    ~day_book_screen() override;

    const day_book_kind& kind() const { return kind_; }
    QTableWidget* calendar() const { return calendar_; }
    kit::line_grid* grid() const { return grid_; }
    QLabel* caption() const { return caption_; }
    const day_calendar& month() const { return month_; }
    const day_entries& loaded() const { return loaded_; }

    // Today's cell chosen and its day loaded (the first activation).
    void choose_today();
    // The month one back or on; asks first when the grid holds unsaved rows.
    void step_month(int months);
    // The save button; true when the day was saved.
    bool save();
    // The persons button.
    void open_person();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void draw_month();
    void cell_chosen(int row, int column);
    void load(const QString& date);
    // True when nothing typed is lost or the user agreed to drop it.
    bool may_drop_input();

    const day_book_kind& kind_;
    login_state& state_;
    day_calendar month_;
    day_entries loaded_;
    QTableWidget* calendar_ = nullptr;
    QLabel* caption_ = nullptr;
    kit::line_grid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    bool activated_ = false;
    bool drawing_ = false;
    int shown_row_ = -1;
    int shown_column_ = -1;
};

// Registers the four entry screens with the opener.
void register_day_book_screens();

} // namespace kavon::desk
