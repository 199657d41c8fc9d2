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

inline QString number_or_empty(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return cell_number(t).is_zero() ? QString() : t;
}

inline QString text_of(const kit::field_row& h, const char* column)
{
    return h.value(QString::fromLatin1(column)).toString().trimmed();
}

inline bool on(const store::declared_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toInt() != 0;
}

inline QString setting(const store::declared_row& row, const char* column)
{
    return row.text(QString::fromLatin1(column)).trimmed();
}

// A header's value as read, untrimmed.
inline QString as_read(const QVariant& v) { return v.toString(); }

// `box` showing its header column in `how`.
inline kit::shown_part shown_as(QString (*how)(const QVariant&), kit::shown_part box)
{
    box.fields.front().format = how;
    return box;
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
