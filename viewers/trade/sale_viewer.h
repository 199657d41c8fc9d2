#pragma once
// The sales-invoice and sales-return viewers over the frame: one display
// declaration for both (the header by its boxes, the lines grid with its
// on-screen arithmetic, the additions, the totals, the POS and threshold
// flags), each viewer a descriptor.
#include <QWidget>
#include <vector>

#include "database/store/declared_store.h"
#include "kit/fields/field_decl.h"
#include "viewers/frame/viewer_descriptor.h"
#include "viewers/trade/trade_lines.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavon::viewers {
class viewer_window;
}

namespace kavon::viewers::trade {

namespace sale_texts {
inline const QString invoice_caption = QStringLiteral("فاكتور فروش & فروش ");
inline const QString return_caption = QStringLiteral("مرجوعي فروش & فروش ");
inline const QString issue = QStringLiteral("حواله انبار");
inline const QString receipt = QStringLiteral("رسيد انبار");
inline const QString seventh_pattern = QStringLiteral("الگوي هفتم");
} // namespace sale_texts

// The lines grid's columns, as the sales viewers lay them out.
enum sale_column {
    sc_part = 0, sc_part_name, sc_quantity, sc_carton, sc_fee, sc_amount, sc_takhfif_s, sc_takhfif, sc_center,
    sc_projeh, sc_expire_date, sc_tolid_date, sc_lot_number, sc_dollar, sc_no_dollar, sc_dollar_convert,
    sc_gharar, sc_kavon, sc_no_kavon, sc_dish, sc_dish_serial, sc_description, sc_quantity_first,
    sc_dish_serial_first, sc_part_first, sc_serial_in, sc_serial_out, sc_date1, sc_date2, sc_attach,
    sc_quantity_serial, sc_amtiyaz, sc_sample1, sc_sample2, sale_column_count
};
// The field each column shows.
const QStringList& sale_fields();
// A line's cell as the grid shows it (its column's display format; the
// blank-at-0 cells empty).
QString sale_cell(const kit::field_row& line, int column);

// What the settings rows and the document decide of the display, headless.
struct sale_display {
    std::map<QString, QString> captions;   // by caption name (mtakmil1 ... , Label5)
    std::vector<int> hidden;               // the lines grid's hidden columns
    bool fee_locked = false;
    bool takhfif_s_locked = false;
    QString dish_caption;
    QString dish_serial_caption;
};
sale_display sale_display_of(const store::declared_row& sale_setup, const store::declared_row& stock_setup,
                             const kit::field_row& header, bool return_viewer);

class sale_panel : public QWidget {
    Q_OBJECT
public:
    sale_panel(viewer_window& window, sales_variant variant);

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    QCheckBox* tick(const QString& name) const;
    QTableWidget* lines_grid() const { return grid_; }
    QTableWidget* additions_grid() const { return additions_; }
    // The lines and additions as the screen holds them.
    std::vector<kit::field_row>& lines() { return lines_; }
    std::vector<kit::field_row>& additions() { return additions_rows_; }
    const trade_totals& totals() const { return totals_; }

    void show_document();
    // The display recalculation, as when a grid loses the focus.
    void recalculate();
    // A typed cell of the lines grid, as when the user leaves it.
    void type_cell(int row, int column, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* add_box(const QString& name, bool hidden = false);
    QLabel* add_label(const QString& name, const QString& text);
    QCheckBox* add_tick(const QString& name, const QString& text);
    void fill_lines();
    void fill_line(int row);
    void fill_additions();
    void show_totals();

    viewer_window& window_;
    sales_variant variant_;
    std::vector<QLineEdit*> boxes_;
    std::vector<QLabel*> labels_;
    std::vector<QCheckBox*> ticks_;
    QTableWidget* grid_ = nullptr;
    QTableWidget* additions_ = nullptr;
    QPlainTextEdit* attach_ = nullptr;
    QPushButton* final_ = nullptr;
    std::vector<kit::field_row> lines_;
    std::vector<kit::field_row> additions_rows_;
    trade_totals totals_;
    sale_display display_;
    bool filling_ = false;
};

sale_panel* sale_panel_of(viewer_window& window);

// The documents of the two viewers.
viewer_document sales_invoice(connection& conn, short company, qint64 serial);
viewer_document sales_return(connection& conn, short company, qint64 serial);

viewer_descriptor sale_invoice_viewer();
viewer_descriptor sale_return_viewer();

} // namespace kavon::viewers::trade
