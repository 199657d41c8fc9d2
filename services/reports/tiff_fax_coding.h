#pragma once
#include <QByteArray>

namespace kavon {

// How a bilevel TIFF strip was coded for fax.
struct fax_coding {
    int scheme = 4;             // 2 run lengths per row, 3 rows one- or two-dimensional, 4 two-dimensional
    bool two_dimensional = false;   // scheme 3: rows may refer to the row above
    bool lsb_first = false;     // bits filled from the least significant end of each byte
    bool black_is_one = true;   // the bit of a black pixel in the rows given back
};

// Decodes one strip of `rows` rows of `width` pixels into packed rows (one
// bit a pixel, the most significant first, each row whole bytes). Decoding
// stops at the first code that is not valid: the rows decoded so far come
// back, fewer than asked.
QByteArray unpack_fax(const QByteArray& strip, const fax_coding& coding, int width, int rows);

} // namespace kavon
