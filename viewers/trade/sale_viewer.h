#pragma once
// The sales family's viewers over the frame, each a descriptor and a
// layout of the trade panel: the sales invoice and the sales return (one
// display declaration), the pro-forma invoice and the customer request.
#include "viewers/frame/viewer_descriptor.h"
#include "viewers/trade/trade_panel.h"

namespace kavon::viewers::trade {

namespace sale_texts {
inline const QString invoice_caption = QStringLiteral("فاكتور فروش & فروش ");
inline const QString return_caption = QStringLiteral("مرجوع فاكتور فروش & فروش ");
inline const QString proforma_caption = QStringLiteral("پيش فاكتور فروش & فروش ");
inline const QString request_caption = QStringLiteral("درخواست خريد مشتري & فروش ");
} // namespace sale_texts

// The tax system's patterns as an invoice's "inp" column holds them.
namespace sale_patterns {
inline const QString seventh = QStringLiteral("الگوي هفتم");
} // namespace sale_patterns

// The invoice's and the return's lines grid columns.
enum sale_column {
    sc_part = 0, sc_part_name, sc_quantity, sc_carton, sc_fee, sc_amount, sc_takhfif_s, sc_takhfif, sc_center,
    sc_projeh, sc_expire_date, sc_tolid_date, sc_lot_number, sc_dollar, sc_no_dollar, sc_dollar_convert,
    sc_gharar, sc_kavon, sc_no_kavon, sc_dish, sc_dish_serial, sc_description, sc_quantity_first,
    sc_dish_serial_first, sc_part_first, sc_serial_in, sc_serial_out, sc_date1, sc_date2, sc_attach,
    sc_quantity_serial, sc_amtiyaz, sc_sample1, sc_sample2, sale_column_count
};

inline trade_panel* sale_panel_of(viewer_window& window) { return trade_panel_of(window); }

viewer_descriptor sale_invoice_viewer();
viewer_descriptor sale_return_viewer();
viewer_descriptor proforma_viewer();
viewer_descriptor customer_request_viewer();

} // namespace kavon::viewers::trade
