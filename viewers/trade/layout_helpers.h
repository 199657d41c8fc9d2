#pragma once
// What the trade viewers' layouts share: reading the shown texts and the
// settings rows, and the descriptor every trade viewer starts from.
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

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

// The sign of a stored number turned, as a return shows its lines.
inline QString negated(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || cell_number(t).is_zero())
        return t;
    return t.startsWith(u'-') ? t.mid(1) : u'-' + t;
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

inline void hide_unless(trade_display& d, const store::declared_row& row, const char* column, const QStringList& fields)
{
    if (!on(row, column))
        d.hidden << fields;
}

// The optional line columns a program's settings show (dish, dates and
// lot, contract, centre, project, letter, currency).
inline void hide_optional_columns(trade_display& d, const store::declared_row& row)
{
    hide_unless(d, row, "dish", {QStringLiteral("dish"), QStringLiteral("dish_serial")});
    hide_unless(d, row, "expire_date", {QStringLiteral("expire_date"), QStringLiteral("tolid_date"), QStringLiteral("lot_number")});
    hide_unless(d, row, "gharar", {QStringLiteral("gharar")});
    hide_unless(d, row, "center", {QStringLiteral("center")});
    hide_unless(d, row, "projeh", {QStringLiteral("projeh")});
    hide_unless(d, row, "kavon", {QStringLiteral("kavon"), QStringLiteral("no_kavon")});
    hide_unless(d, row, "dollar", {QStringLiteral("dollar"), QStringLiteral("dollar_convert"), QStringLiteral("no_dollar")});
}

// The parties, warehouse and centre of a trade document's header.
inline void fill_parties(const kit::field_row& h, std::map<QString, QString>& b)
{
    b[QStringLiteral("mserial")] = text_of(h, "serial");
    b[QStringLiteral("MDATE")] = h.value(QStringLiteral("date")).toString();
    b[QStringLiteral("mperson")] = text_of(h, "person_name");
    b[QStringLiteral("mperson_code")] = text_of(h, "person");
    b[QStringLiteral("mno_person")] = text_of(h, "no_person");
    b[QStringLiteral("mperson_sale")] = text_of(h, "person_sale_name");
    b[QStringLiteral("mperson_code_sale")] = text_of(h, "person_sale");
    b[QStringLiteral("mno_person_sale")] = text_of(h, "no_person_sale");
    b[QStringLiteral("mstock")] = text_of(h, "stock_name");
    b[QStringLiteral("mstock_code")] = text_of(h, "stock");
    b[QStringLiteral("mcenter")] = text_of(h, "center_name");
    b[QStringLiteral("mcenter_code")] = text_of(h, "center_sale");
    for (const char* p : {"person_sale2", "person_sale3", "person_sale4", "person_atabar", "person_sale_atabar"})
        b[QStringLiteral("m") + QString::fromLatin1(p)] = text_of(h, (QByteArray(p) + "_name").constData());
}

// The header of a document not found: serial 0, the empty date, codes 0.
inline void empty_header(std::map<QString, QString>& b)
{
    b[QStringLiteral("mserial")] = QStringLiteral("0");
    b[QStringLiteral("MDATE")] = empty_date_text;
    for (const char* zero : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale"})
        b[QString::fromLatin1(zero)] = QStringLiteral("0");
}

inline void common_ticks(const kit::field_row& h, std::map<QString, bool>& t)
{
    for (const char* c : {"tayid", "control_green", "control_red", "batel", "nasab"})
        t[QStringLiteral("m") + QString::fromLatin1(c)] = h.value(QString::fromLatin1(c)).toInt() == 1;
}

// The descriptor a trade viewer starts from: keyed by serial, its panel
// of `layout` (which lives as long as the program).
inline viewer_descriptor trade_descriptor(const trade_layout& layout)
{
    viewer_descriptor d;
    d.key_name = QStringLiteral("serial");
    d.paged = false;
    d.parts = [&layout](viewer_window& window, QVBoxLayout* area) { area->addWidget(new trade_panel(window, layout), 3); };
    d.show = [](viewer_window& window) {
        if (trade_panel* p = trade_panel_of(window))
            p->show_document();
    };
    return d;
}

} // namespace kavon::viewers::trade
