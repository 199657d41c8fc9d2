#pragma once
#include <QByteArray>
#include <iterator>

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

// A TIFF (little-endian) of `pages` blank grey pages of `width` by `height`
// pixels, Deflate coded one row a strip, every strip of every page pointing
// at the same few coded bytes: a file of some hundred kilobytes per ten
// thousand rows that decodes to width x height bytes a page.
inline QByteArray tiff_of_blank_pages(int pages, quint32 width, quint32 height)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    const auto put = [&file](quint32 v, int size) {
        for (int i = 0; i < size; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    };
    const auto put_at = [&file](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xff);
    };
    // One blank row as a zlib stream (what qCompress gives after its
    // four bytes of length).
    const QByteArray row = qCompress(QByteArray(qsizetype(width), '\0'), 9).mid(4);
    const quint32 row_at = quint32(file.size());
    file.append(row);
    qsizetype link = 4;   // where the offset of the next page goes
    for (int p = 0; p < pages; ++p) {
        if (file.size() % 2)
            file.append('\0');
        const quint32 offsets = quint32(file.size());
        for (quint32 y = 0; y < height; ++y)
            put(row_at, 4);
        const quint32 counts = quint32(file.size());
        for (quint32 y = 0; y < height; ++y)
            put(quint32(row.size()), 4);
        put_at(link, quint32(file.size()));
        const struct { quint16 tag, type; quint32 count, value; } entries[] = {
            {256, 4, 1, width},   {257, 4, 1, height},  {258, 3, 1, 8},     {259, 3, 1, 8},
            {262, 3, 1, 1},       {273, 4, height, offsets}, {277, 3, 1, 1}, {278, 4, 1, 1},
            {279, 4, height, counts}, {284, 3, 1, 1},
        };
        put(quint32(std::size(entries)), 2);
        for (const auto& e : entries) {
            put(e.tag, 2);
            put(e.type, 2);
            put(e.count, 4);
            put(e.value, 4);   // a short's value stands in the low bytes
        }
        link = file.size();
        put(0, 4);
    }
    return file;
}

} // namespace kavon::test
