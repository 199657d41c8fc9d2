#pragma once
// The texts of a laid-out report that would be cut: each text item wider
// (in its font, as the painter measures it) than the room its box leaves
// between the paddings, or, running onto more lines as a register cell
// does, taller than its box; described by page, text, width and room.
#include <QFontMetricsF>
#include <QStringList>

#include "services/reports/font_policy.h"
#include "services/reports/page_items.h"

namespace kavon::test {

inline QStringList cut_texts(const page_source& pages)
{
    QStringList out;
    const page_resources& resources = pages.resources();
    for (int p = 0; p < pages.page_count(); ++p) {
        const rendered_page page = pages.page(p);
        for (const page_item& it : page.items) {
            if (it.type != page_item::kind::text || it.text.isEmpty() || it.wrap == page_item::word_wrap)
                continue;
            if (it.wrap == page_item::word_or_anywhere) {
                const double height = wrapped_text_height(report_font(resources.fonts[it.font]), it.text,
                                                          it.rect.width() - 2 * text_padding);
                if (height > it.rect.height() + 1)
                    out << QStringLiteral("page %1: \"%2\" %3 twips high in %4")
                               .arg(p + 1).arg(it.text).arg(qRound(height)).arg(it.rect.height());
                continue;
            }
            const qreal width = QFontMetricsF(report_font(resources.fonts[it.font])).horizontalAdvance(it.text);
            const int room = it.rect.width() - 2 * text_padding;
            if (width > room + 1)
                out << QStringLiteral("page %1: \"%2\" %3 twips in %4").arg(p + 1).arg(it.text).arg(qRound(width)).arg(room);
        }
    }
    return out;
}

// The texts printed on page `index`, in drawing order.
inline QStringList page_texts(const page_source& pages, int index)
{
    QStringList out;
    for (const page_item& it : pages.page(index).items)
        if (it.type == page_item::kind::text)
            out << it.text;
    return out;
}

} // namespace kavon::test
