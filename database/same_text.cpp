/*
 * Builds comparison keys for names and trims plain spaces; same_text compares two such keys, so
 * equality and any look-up by key follow the same folding.
 */
#include "database/same_text.h"

namespace kavon {

QString same_text_key(const QString& text)
{
    return fold_kaf_yeh(text.trimmed().toCaseFolded());
}

QString fold_kaf_yeh(QString key)
{
    // Letters are replaced one for one in the by-value copy, so the length and every position stay
    // as they were.
    for (QChar& c : key) {
        switch (c.unicode()) {
        case 0x0643:   // Arabic kaf
            c = QChar(0x06A9);
            break;
        case 0x064A:   // Arabic yeh
        case 0x0649:   // alef maksura, the final form of yeh without dots
            c = QChar(0x06CC);
            break;
        default:
            break;
        }
    }
    return key;
}

bool same_text(const QString& a, const QString& b)
{
    return same_text_key(a) == same_text_key(b);
}

QString trim_blanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    // For text of spaces only, begin reaches end and the result is empty.
    return text.mid(begin, end - begin);
}

QString trim_trailing_blanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace kavon
