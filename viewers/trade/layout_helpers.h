#pragma once
// What the trade viewers' layouts share: reading the shown texts and the
// settings rows, and the descriptor every trade viewer starts from.
#include <QString>
#include <QStringList>

#include "database/empty_date.h"
#include "database/store/declared_store.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/trade_panel.h"

namespace kavon::viewers::trade {

// Twips as the sibling programs give widths, at 15 to a pixel.
constexpr int twips(int t) { return t / 15; }

inline bool on(const store::declared_row& row, const QString& column) { return row.value(column).toInt() != 0; }

inline QString setting(const store::declared_row& row, const QString& column) { return row.text(column).trimmed(); }

// Labels `mtakmil<n>` captioned by the settings' `takmil<n>`, n from 1 to `last`.
inline void numbered_captions(trade_display& d, const store::declared_row& row, int last)
{
    for (int i = 1; i <= last; ++i)
        d.captions[QStringLiteral("mtakmil%1").arg(i)] = setting(row, QStringLiteral("takmil%1").arg(i));
}

// The unit price and the company discount locked where the settings'
// `fee_edit_<of>` and `takhfif_edit_<of>` say so.
inline void lock_by_settings(trade_display& d, const store::declared_row& row, const QString& of)
{
    if (on(row, QStringLiteral("fee_edit_") + of))
        d.locked << QStringLiteral("fee");
    if (on(row, QStringLiteral("takhfif_edit_") + of))
        d.locked << QStringLiteral("takhfif_s");
}

// The party, agent and warehouse codes an invoice holds unseen, and its centre's.
inline QStringList held_codes(bool centre)
{
    QStringList codes{QStringLiteral("mperson_code"), QStringLiteral("mno_person"), QStringLiteral("mperson_code_sale"),
                      QStringLiteral("mno_person_sale"), QStringLiteral("mstock_code")};
    if (centre)
        codes << QStringLiteral("mcenter_code");
    return codes;
}

// An invoice's first pages: its remarks under `remarks` and its additions.
inline std::vector<kit::shown_part> invoice_pages(const QString& remarks)
{
    return {remarks_page(remarks), additions_page(QStringLiteral("عوارض"))};
}

// The buttons of an invoice or return to its stock document (`stock_form`
// of kind `stock_kind`) and to its voucher.
inline std::vector<viewer_link> stock_and_voucher_links(const QString& stock_form, int stock_kind)
{
    return {{QStringLiteral("SSCommand1"), QStringLiteral("..."), QStringLiteral("sanad_stock"),
             {{stock_form, QStringLiteral("stock_book"), QStringLiteral("serial"), {stock_kind}, {}}}},
            {QStringLiteral("SSCommand4"), QStringLiteral("..."), QStringLiteral("hasab"),
             {{QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_sanad"), QStringLiteral("paygir"), {}, {}}}}};
}

// The descriptor a trade viewer starts from: keyed by serial, its panel
// of `layout` (which lives as long as the program), its layout file named
// after its form, its marks captioned by the first of its `settings` rows
// and its changes kept in `history` (none: no history).
inline viewer_descriptor trade_descriptor(const trade_layout& layout, QString form, QString caption, QString kind,
                                          QStringList settings = {}, QString history = {})
{
    viewer_descriptor d;
    d.form = std::move(form);
    d.caption = std::move(caption);
    d.kind = std::move(kind);
    d.key_name = QStringLiteral("serial");
    d.paged = false;
    d.parts = [&layout](viewer_window& window) -> viewer_part* { return new trade_panel(window, layout); };
    d.layout_files = {d.form + QStringLiteral(".grd")};
    d.settings = std::move(settings);
    if (!d.settings.isEmpty())
        d.marks_setup = d.settings.front();
    d.history_store = std::move(history);
    return d;
}

} // namespace kavon::viewers::trade
