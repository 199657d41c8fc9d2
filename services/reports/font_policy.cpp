/*
 * Picks an installed font for a layout's font choice and measures text wrapped in it. The family
 * is resolved through a cache, with one substitute looked up once per run, and the size is set in
 * pixels that stand for twips, so wrapped_text_height answers in twips too.
 */
#include "services/reports/font_policy.h"

#include "services/reports/report_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QTextLayout>
#include <cmath>

namespace kavon {

namespace {

QString persian_family()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"Nazli", "DejaVu Sans"})
            if (installed.contains(QLatin1String(candidate), Qt::CaseInsensitive))
                return QString::fromLatin1(candidate);
        return QString();
    }();
    return family;
}

} // namespace

QString report_font_family(const QString& layout_family)
{
    // Keyed by the name as the layout spells it; a missing family is remembered with its
    // substitute, so the font database is not searched again for it.
    static QHash<QString, QString> resolved;
    const auto it = resolved.constFind(layout_family);
    if (it != resolved.constEnd())
        return *it;
    QString family = layout_family;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        family = persian_family();
    resolved.insert(layout_family, family);
    return family;
}

double wrapped_text_height(const QFont& font, const QString& text, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read: it decides how much text the line
        // takes, and the next createLine goes on from there.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QFont report_font(const font_choice& font)
{
    QFont f(report_font_family(font.family));
    // At 20 twips to the point, 8.5 points give 170 pixels. Qt refuses a pixel size of 0, hence
    // the floor of 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * twips_per_point))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // The same glyph positions on screen, on paper and in PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

void remove_system_fonts() {}

} // namespace kavon
