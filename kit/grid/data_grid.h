#pragma once
#include <QString>
#include <QTableView>

namespace kavon::store {
class query_model;
}

namespace kavon::kit {

class grid_proxy;

// The data grid every screen uses: a table over a source model (rows bound
// to a query, or rows the screen fills) seen through a grid_proxy. Named
// SSDBGrid<n> on its screen; right to left: the source's first column
// stands at the right edge and the others follow it leftwards, so a
// screen's columns are declared in reading order from the right edge; its
// layout file
// "<form>[n].grd" is loaded back the first time it has rows and is saved
// by the toolbar. It reports its current row and row count as they change.
class data_grid : public QTableView {
    Q_OBJECT
public:
    explicit data_grid(const QString& name = QStringLiteral("SSDBGrid1"), QWidget* parent = nullptr);

    // The rows to show; the grid does not take ownership. nullptr empties it.
    void set_source(QAbstractItemModel* model);
    // The width that shows every column whole: the columns, the frame and
    // the row numbers (a scroll bar beside them not counted).
    int columns_width() const;
    grid_proxy* proxy() const { return proxy_; }
    QAbstractItemModel* source() const;
    // The source row behind a row of the grid; -1 for none.
    int source_row(int view_row) const;

    // The current row of the grid (-1 for none) and the number of rows shown.
    int current_row() const;
    int row_count() const;
    // The number of rows the grid holds, as its position reports it: a
    // source that reads its rows a page at a time counts the rows not read
    // yet too, as long as no filter leaves some of them out; -1 once the
    // source's count failed (until it is read again).
    int held_row_count() const;
    // The row count the grid's position shows now (as position_changed
    // gives it): a visible grid never counts a paged source here, it has it
    // counted in the background after its first page is painted.
    int position_count();

    // The column the user chose by its header: the lowest column that is
    // selected as a whole; in a grid without rows the column whose header
    // was clicked last; -1 when none is.
    int chosen_column() const;
    // Chooses a column as a click on its header does.
    void choose_column(int column);
    // The field a column shows: the header's Qt::UserRole text, else its
    // caption.
    QString column_field(int column) const;
    QString column_caption(int column) const;
    // The column whose field is `field` (case ignored); -1 when none.
    int column_of_field(const QString& field) const;

    // Whether the grid reports its position to the main window's row boxes
    // (on by default). A screen whose grid does not show its row there
    // turns it off; position_changed is emitted either way.
    void set_reports_position(bool on) { reports_position_ = on; }
    bool reports_position() const { return reports_position_; }

    // Adds a row to the selected rows, keeping the rows selected before, and
    // makes it current.
    void add_selected_row(int view_row);

    // The layout file of this grid on its form ("" when the folder or the
    // form's name is unknown), written and read through the grid layout
    // service.
    QString layout_path() const;
    bool save_layout();
    bool restore_layout();
    // Until the user saves a layout of the grid: each column as wide as its
    // caption and its values, a long value no wider than `widest` pixels
    // (the caption still whole). A saved layout holding columns decides
    // instead.
    void fit_columns_unless_saved(int widest = 400);

signals:
    // `row` counts from 0 (-1 without a current row); `count` is
    // held_row_count(); while a visible grid's paged source is still
    // being counted, the rows read so far (see report_position); -1 when
    // its count could not be taken (the row count box stays empty).
    void position_changed(int row, int count);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Reports the current row and the row count when either changed. A
    // grid over a paged source whose rows are not counted yet reports the
    // rows read so far and has the rest counted in the background, a
    // visible grid once its first page is painted, so a long list shows at
    // once and the count follows.
    void report_position();
    // The count report_position gives without waiting for the database.
    int count_at_hand();
    // The paged source under the grid: its source, or the source of the
    // proxies between that show its rows one for one (the columns of a
    // report); null when the rows are in memory.
    store::query_model* paged_source() const;
    // Takes the count on the grid's own connection and shows it.
    void count_here();
    void count_after_paint();
    // Widens the row numbers' column to the largest number its rows can
    // show in the header's current font.
    void fit_row_numbers();
    void restore_once();

    grid_proxy* proxy_ = nullptr;
    bool layout_tried_ = false;
    int header_choice_ = -1;
    int last_row_ = -2;
    int last_count_ = -1;
    bool reports_position_ = true;
    bool count_waits_ = false;    // a count is due after the next paint
    bool count_posted_ = false;   // and is queued
};

} // namespace kavon::kit
