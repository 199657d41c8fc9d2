#pragma once
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

#include "kit/list/date_range_list.h"
#include "kit/search/search_panel.h"

class QCheckBox;

namespace kavon::kit {

// What a registration-date list screen shows above its grid, declared:
// the dates `mdate1` .. `mdate2`, the register rows `mdaftar_num1` ..
// `mdaftar_num2` when asked for, its tick pairs, "محاسبه" and, when the
// rows open, "سند".
struct range_list_decl {
    QString form_name;
    QString caption;
    // The register row boxes: their longest entry and width (0: none).
    int row_length = 0;
    int row_width = 0;
    // The tick pairs after the row boxes, left to right (check pairs).
    std::vector<filter_decl> pairs;
    bool open_button = false;   // "سند" opens the current row
    bool form_look = false;     // the house's form look applied first
    QSize size{1100, 480};
};

// The bounds "محاسبه" lists with, once every box is accepted.
struct range_list_bounds {
    QString from_date;   // empty: open
    QString to_date;
    qint64 from_row = 0; // 0: open (no row boxes: 0)
    qint64 to_row = 0;
};

// A list screen over registration dates: the declared boxes in one row
// over the grid `SSDBGrid1`. "محاسبه" checks the dates (the first refused
// keeps the focus with its message), then the row bounds (blank boxes read
// "0"; a refused one shows the invalid-value message), and hands the
// bounds to `list`; "سند" calls `open_row`. A screen sets the grid's
// source and columns, then calls `finish`.
class range_list_screen : public QWidget {
    Q_OBJECT
public:
    range_list_screen(range_list_decl decl, login_state& state, QWidget* parent = nullptr);
    ~range_list_screen() override;

    const range_list_decl& list_declaration() const { return list_decl_; }
    persian_date_edit* from_date() const { return dates_.from; }
    persian_date_edit* to_date() const { return dates_.to; }
    QLineEdit* from_row() const { return rows_.from; }   // null without the row range
    QLineEdit* to_row() const { return rows_.to; }
    // A tick box of a declared pair by its name (null: none).
    QCheckBox* tick(const QString& name) const;
    kit::data_grid* grid() const { return grid_; }

    // "محاسبه": false when a box refused or nothing was listed.
    bool calculate();
    // "سند": false when nothing opened.
    virtual bool open_row() { return false; }

protected:
    // Whether the screen can list at all (its stores opened).
    virtual bool ready() const { return true; }
    virtual bool list(const range_list_bounds& bounds) = 0;
    // The grid's saved layout read (or the grid as built written as it) and
    // the screen sized: the last step of a screen's constructor.
    void finish();

    login_state& state_;

private:
    range_list_decl list_decl_;
    date_range_boxes dates_;
    row_range_boxes rows_;
    std::vector<check_pair_boxes> ticks_;
    kit::data_grid* grid_ = nullptr;
};

} // namespace kavon::kit
