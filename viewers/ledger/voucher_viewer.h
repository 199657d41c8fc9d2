#pragma once
// The accounting-voucher viewer: the voucher under its tracking number,
// read only, over the viewer frame.
#include <QWidget>

#include "viewers/frame/viewer_descriptor.h"
#include "viewers/frame/viewer_part.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavon::viewers {
class viewer_window;
}

namespace kavon::viewers::ledger {

struct voucher_totals;

// The voucher viewer's own part, declared over the kit's read-only view:
// header, lines, totals and the line's details, on the frame's first tab.
class voucher_panel : public viewer_part {
    Q_OBJECT
public:
    explicit voucher_panel(viewer_window& window);

    // Fills the panel from the window's document and settings.
    void show_document() override;
    // The line's details, its sources and the columns that follow it.
    void show_line(int line);
    // Names or codes of the accounts.
    void toggle_codes();
    // The totals again from the grid's cells (the grid lost the focus).
    void recount();
    bool showing_codes() const { return codes_; }

    QCheckBox* green() const { return check(QStringLiteral("mcontrol_green")); }
    QCheckBox* red() const { return check(QStringLiteral("mcontrol_red")); }
    using kit::shown_view::grid;
    QTableWidget* grid() const { return grid_; }
    QPushButton* codes_button() const { return button(QStringLiteral("mcon_hasab")); }
    // Whether the voucher is final.
    QPushButton* final_button() const { return button(QStringLiteral("final")); }
    QPlainTextEdit* remarks() const { return notes(QStringLiteral("mattach")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_totals(const voucher_totals& totals);

    viewer_window& window_;
    QTableWidget* grid_ = nullptr;
    bool codes_ = false;
};

// The viewer's panel in its window (null when the window is another viewer's).
voucher_panel* panel_of(viewer_window& window);

// The voucher viewer "hasab_sanad_view", declared over the frame.
viewer_descriptor voucher_viewer();

} // namespace kavon::viewers::ledger
