#pragma once
#include <QString>
#include <vector>

namespace kavon {

// Code 39 barcodes (asset and item labels). The text is upper-cased and
// framed by the start/stop character '*' (a text given framed, "*123*" or
// "**" for the start and stop bars alone, as it stands). The result lists the element
// widths in narrow modules, bars and spaces alternating from a bar, with
// one narrow space between characters; wide elements are `wide` modules.
// Empty when the text holds a character Code 39 cannot encode.
std::vector<int> code39_elements(const QString& text, int wide = 3);

// Reads element widths (in modules, as above) back into the text between
// the start and stop characters; empty when they are not valid Code 39.
QString code39_decode(const std::vector<int>& elements, int wide = 3);

} // namespace kavon
