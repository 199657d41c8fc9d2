#pragma once
// The stock family's viewers over the frame: the stock receipt and issue
// viewers (twins by their family's data), the goods-request viewer that
// approves with quantities, and the production-card viewer the stock
// documents' card button opens.
#include <QWidget>

#include "viewers/frame/viewer_descriptor.h"
#include "viewers/frame/viewer_part.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/stock/stock_rules.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavon::viewers::stock {

// A stock viewer's own part, declared over the kit's read-only view: its
// boxes, labels and check boxes, its grid, remarks and final mark.
class stock_panel : public viewer_part {
    Q_OBJECT
public:
    stock_panel(viewer_window& window, const QString& name);

    using kit::shown_view::grid;
    QTableWidget* grid() const { return grid_; }
    QPushButton* final_button() const { return final_; }

protected:
    // Builds the declared part (its grid "SSDBGrid1") with its tabs on the
    // frame's inner tabs from `tabs_at` (-1: after theirs).
    void declare(const stock_view& view, int tabs_at = -1);
    // The final mark open where `shown`, its picture by whether it is pressed.
    void set_final(bool shown);

    viewer_window& window_;
    QTableWidget* grid_ = nullptr;
    QPushButton* final_ = nullptr;
};

// The receipt or issue viewer's part: header, lines with their total,
// and the remarks and delivery tabs.
class document_panel : public stock_panel {
    Q_OBJECT
public:
    document_panel(viewer_window& window, const stock_family& family);
    void show_document() override;
    QLabel* total() const { return total_; }

private:
    void scratch_edit(int row, int column);

    const stock_family& family_;
    QLabel* total_ = nullptr;
    QString editing_;   // the quantity cell's value before the edit
    bool filling_ = false;
};

// The goods request's part: header, the lines with the approved
// quantities typed in, and the two totals.
class request_panel : public stock_panel {
    Q_OBJECT
public:
    explicit request_panel(viewer_window& window);
    void show_document() override;
    // The lines as shown: the document's, with the typed approved quantities.
    std::vector<kit::field_row> shown_lines() const;
    QLabel* total() const { return total_; }
    QLabel* total_ok() const { return total_ok_; }

    static constexpr int approved_column = 3;

private:
    QLabel* total_ = nullptr;
    QLabel* total_ok_ = nullptr;
};

// The production card's part.
class card_panel : public stock_panel {
    Q_OBJECT
public:
    explicit card_panel(viewer_window& window);
    void show_document() override;
};

// A window's part (null when the window is another viewer's).
inline document_panel* document_panel_of(viewer_window& window) { return qobject_cast<document_panel*>(window.part()); }
inline request_panel* request_panel_of(viewer_window& window) { return qobject_cast<request_panel*>(window.part()); }
inline card_panel* card_panel_of(viewer_window& window) { return qobject_cast<card_panel*>(window.part()); }

viewer_descriptor receipt_viewer();
viewer_descriptor issue_viewer();
viewer_descriptor request_viewer();
viewer_descriptor card_viewer();

} // namespace kavon::viewers::stock
