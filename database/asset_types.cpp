/*
 * Gives asset labels their order, number and successor, and works out a card's book value and
 * state text. Nothing here touches the database or keeps shared state; numbers that outgrow 64
 * bits stop at the limit.
 */
#include "database/asset_types.h"

#include <limits>

namespace kavon {

asset_label::asset_label(const QString& typed) : text_(typed.trimmed()) {}

qint64 asset_label::number() const { return label_number(text_); }

std::strong_ordering asset_label::operator<=>(const asset_label& other) const
{
    // UTF-16 order would differ from byte order for characters beyond U+FFFF, hence the
    // conversion.
    const QByteArray a = text_.toUtf8();
    const QByteArray b = other.text_.toUtf8();
    const int c = a.compare(b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

qint64 label_number(const QString& label)
{
    const QString t = label.trimmed();
    qint64 n = 0;
    for (const QChar c : t) {
        // Only ASCII digits count: "12/7" gives 12, and a Persian digit ends the number.
        if (c < u'0' || c > u'9')
            break;
        const int d = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined: after 922337203685477580
        // a 7 still fits, an 8 returns the maximum.
        if (n > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::numeric_limits<qint64>::max();
        n = n * 10 + d;
    }
    return n;
}

QString proposed_label(qint64 largest_number)
{
    if (largest_number <= 0)
        return QStringLiteral("1");
    // Adding one here would overflow.
    if (largest_number == std::numeric_limits<qint64>::max())
        return QString::number(largest_number);
    return QString::number(largest_number + 1);
}

qint64 book_value(qint64 tamam, qint64 asset_add, qint64 asset, qint64 asset_first, qint64 asset_before)
{
    // Worked out wide: figures at the ends of their columns add up past
    // 64 bits, and such a value is shown at the nearest end of the range
    // rather than wrapped round to the other sign.
    const __int128 wide = __int128(tamam) + asset_add - (__int128(asset) + asset_first + asset_before);
    constexpr __int128 lowest = std::numeric_limits<qint64>::min(), highest = std::numeric_limits<qint64>::max();
    return qint64(wide < lowest ? lowest : wide > highest ? highest : wide);
}

QString asset_state_text(bool asghat, bool sale, bool amani, bool mafgod)
{
    // The first match wins, so the order of tests is the precedence: a card both sold and lost
    // reads as lost.
    if (mafgod)
        return QStringLiteral("مفقود شده");
    if (amani)
        return QStringLiteral("اماني داده شده");
    if (sale)
        return QStringLiteral("فروش رفته");
    if (asghat)
        return QStringLiteral("اسقاط شده");
    return QStringLiteral("در حال بهره برداري");
}

} // namespace kavon
