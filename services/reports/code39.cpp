#include "services/reports/code39.h"

#include <array>

namespace kavon {

namespace {

struct code39_char { char c; const char* pattern; };   // 1 = wide; bar, space, bar ...

constexpr std::array<code39_char, 44> table{{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"}}};

const char* pattern_of(QChar c)
{
    if (c.unicode() > 127)
        return nullptr;
    for (const auto& e : table)
        if (e.c == static_cast<char>(c.unicode()))
            return e.pattern;
    return nullptr;
}

} // namespace

std::vector<int> code39_elements(const QString& text, int wide)
{
    // A text already framed ("*123*", "**" for the start and stop alone)
    // is taken as it stands.
    const bool given_framed = text.size() >= 2 && text.startsWith(QLatin1Char('*')) && text.endsWith(QLatin1Char('*'));
    const QString framed = given_framed ? text.toUpper() : QLatin1Char('*') + text.toUpper() + QLatin1Char('*');
    std::vector<int> out;
    out.reserve(framed.size() * 10);
    for (int i = 0; i < framed.size(); ++i) {
        if (i > 0 && i < framed.size() - 1 && framed[i] == QLatin1Char('*'))
            return {};
        const char* p = pattern_of(framed[i]);
        if (!p)
            return {};
        if (i > 0)
            out.push_back(1);   // gap between characters
        for (int k = 0; k < 9; ++k)
            out.push_back(p[k] == '1' ? wide : 1);
    }
    return out;
}

QString code39_decode(const std::vector<int>& elements, int wide)
{
    // Every character is 9 elements plus a gap, save the last.
    if (elements.size() < 19 || (elements.size() + 1) % 10 != 0)
        return {};
    QString out;
    const std::size_t count = (elements.size() + 1) / 10;
    for (std::size_t i = 0; i < count; ++i) {
        char pattern[10] = {};
        for (int k = 0; k < 9; ++k) {
            const int w = elements[i * 10 + k];
            if (w != 1 && w != wide)
                return {};
            pattern[k] = w == wide ? '1' : '0';
        }
        char found = 0;
        for (const auto& e : table)
            if (qstrcmp(e.pattern, pattern) == 0)
                found = e.c;
        if (!found)
            return {};
        const bool edge = i == 0 || i == count - 1;
        if (edge != (found == '*'))
            return {};
        if (!edge)
            out += QLatin1Char(found);
    }
    return out;
}

} // namespace kavon
