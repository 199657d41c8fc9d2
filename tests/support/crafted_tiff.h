#pragma once
#include <QByteArray>

namespace kavon::test {

// A 64 KB TIFF (little-endian) of one page whose every directory entry, a
// different tag each, claims a million long values from the start of the
// file: far more than the file holds.
inline QByteArray tiff_with_values_past_its_end()
{
    QByteArray file("II*\0\x08\0\0\0", 8);
    const auto put = [&file](quint32 v, int size) {
        for (int i = 0; i < size; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    };
    const quint16 entries = (64 * 1024 - 14) / 12;
    put(entries, 2);
    for (quint16 i = 0; i < entries; ++i) {
        put(256 + i, 2);
        put(4, 2);           // longs
        put(1u << 20, 4);    // a million of them
        put(8, 4);           // from the start of the file
    }
    put(0, 4);
    return file;
}

} // namespace kavon::test
