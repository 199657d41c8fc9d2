/*
 * Decodes fax-compressed strips into packed one-bit rows. unpack_fax wraps the strip in a
 * bit_reader and, row by row, picks the one- or two-dimensional decoder; both fill a list of
 * colour changes, which put_row turns into bits. That list then serves as the row above for the
 * next two-dimensional row, so rows must be decoded in order and a bad row ends the work. Run
 * lengths come from one table per colour, indexed by the next thirteen bits.
 */
#include "services/reports/tiff_fax_coding.h"

#include <algorithm>
#include <vector>

namespace kavon {

namespace {

// One code as a text of 0 and 1, first bit first, with its run. Runs below 64 finish a run; the
// others are multiples of 64 and need a further code after them.
struct run_code {
    const char* bits;
    int run;
};

// The run-length codes of white and of black runs: terminating runs 0-63,
// then the make-up runs, then the make-up runs both colours share.
const run_code white_codes[] = {
    {"00110101", 0},    {"000111", 1},      {"0111", 2},        {"1000", 3},        {"1011", 4},
    {"1100", 5},        {"1110", 6},        {"1111", 7},        {"10011", 8},       {"10100", 9},
    {"00111", 10},      {"01000", 11},      {"001000", 12},     {"000011", 13},     {"110100", 14},
    {"110101", 15},     {"101010", 16},     {"101011", 17},     {"0100111", 18},    {"0001100", 19},
    {"0001000", 20},    {"0010111", 21},    {"0000011", 22},    {"0000100", 23},    {"0101000", 24},
    {"0101011", 25},    {"0010011", 26},    {"0100100", 27},    {"0011000", 28},    {"00000010", 29},
    {"00000011", 30},   {"00011010", 31},   {"00011011", 32},   {"00010010", 33},   {"00010011", 34},
    {"00010100", 35},   {"00010101", 36},   {"00010110", 37},   {"00010111", 38},   {"00101000", 39},
    {"00101001", 40},   {"00101010", 41},   {"00101011", 42},   {"00101100", 43},   {"00101101", 44},
    {"00000100", 45},   {"00000101", 46},   {"00001010", 47},   {"00001011", 48},   {"01010010", 49},
    {"01010011", 50},   {"01010100", 51},   {"01010101", 52},   {"00100100", 53},   {"00100101", 54},
    {"01011000", 55},   {"01011001", 56},   {"01011010", 57},   {"01011011", 58},   {"01001010", 59},
    {"01001011", 60},   {"00110010", 61},   {"00110011", 62},   {"00110100", 63},
    {"11011", 64},      {"10010", 128},     {"010111", 192},    {"0110111", 256},   {"00110110", 320},
    {"00110111", 384},  {"01100100", 448},  {"01100101", 512},  {"01101000", 576},  {"01100111", 640},
    {"011001100", 704}, {"011001101", 768}, {"011010010", 832}, {"011010011", 896}, {"011010100", 960},
    {"011010101", 1024}, {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280},
    {"011011010", 1344}, {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600},
    {"011000", 1664},   {"010011011", 1728},
};

const run_code black_codes[] = {
    {"0000110111", 0},     {"010", 1},            {"11", 2},             {"10", 3},             {"011", 4},
    {"0011", 5},           {"0010", 6},           {"00011", 7},          {"000101", 8},         {"000100", 9},
    {"0000100", 10},       {"0000101", 11},       {"0000111", 12},       {"00000100", 13},      {"00000111", 14},
    {"000011000", 15},     {"0000010111", 16},    {"0000011000", 17},    {"0000001000", 18},    {"00001100111", 19},
    {"00001101000", 20},   {"00001101100", 21},   {"00000110111", 22},   {"00000101000", 23},   {"00000010111", 24},
    {"00000011000", 25},   {"000011001010", 26},  {"000011001011", 27},  {"000011001100", 28},  {"000011001101", 29},
    {"000001101000", 30},  {"000001101001", 31},  {"000001101010", 32},  {"000001101011", 33},  {"000011010010", 34},
    {"000011010011", 35},  {"000011010100", 36},  {"000011010101", 37},  {"000011010110", 38},  {"000011010111", 39},
    {"000001101100", 40},  {"000001101101", 41},  {"000011011010", 42},  {"000011011011", 43},  {"000001010100", 44},
    {"000001010101", 45},  {"000001010110", 46},  {"000001010111", 47},  {"000001100100", 48},  {"000001100101", 49},
    {"000001010010", 50},  {"000001010011", 51},  {"000000100100", 52},  {"000000110111", 53},  {"000000111000", 54},
    {"000000100111", 55},  {"000000101000", 56},  {"000001011000", 57},  {"000001011001", 58},  {"000000101011", 59},
    {"000000101100", 60},  {"000001011010", 61},  {"000001100110", 62},  {"000001100111", 63},
    {"0000001111", 64},    {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256}, {"000000110011", 320},
    {"000000110100", 384}, {"000000110101", 448}, {"0000001101100", 512}, {"0000001101101", 576},
    {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768}, {"0000001001101", 832},
    {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024}, {"0000001110101", 1088},
    {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280}, {"0000001010011", 1344},
    {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536}, {"0000001011011", 1600},
    {"0000001100100", 1664}, {"0000001100101", 1728},
};

const run_code shared_codes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560},
};

// A colour's codes looked up by their next thirteen bits: the run and the
// code's length (0: no code starts so).
struct run_entry {
    qint16 run = -1;
    quint8 length = 0;
};
// The longest codes above have thirteen bits. table_of shifts by this value less a code's length,
// so no code may be longer.
constexpr int longest_code = 13;
using run_table = std::vector<run_entry>;

// Each code fills every slot whose leading bits match it, so a lookup needs no search. White
// "0111" (run 2) has the value 7 and length 4: it starts at 7 << 9 = 3584 and fills 512 slots, up
// to 4095. No code begins another of the same colour, so slots are not overwritten.
run_table table_of(const run_code* codes, size_t n)
{
    run_table table(size_t(1) << longest_code);
    const auto add = [&table](const run_code& c) {
        quint32 bits = 0;
        int length = 0;
        for (const char* p = c.bits; *p; ++p, ++length)
            bits = bits << 1 | quint32(*p == '1');
        const quint32 first = bits << (longest_code - length), count = 1u << (longest_code - length);
        for (quint32 i = 0; i < count; ++i)
            table[first + i] = {qint16(c.run), quint8(length)};
    };
    for (size_t i = 0; i < n; ++i)
        add(codes[i]);
    for (const run_code& c : shared_codes)
        add(c);
    return table;
}

const run_table& runs_of(int colour)
{
    // Built at the first call and kept for the life of the program; the language lets only one
    // thread do the building.
    static const run_table white = table_of(white_codes, std::size(white_codes));
    static const run_table black = table_of(black_codes, std::size(black_codes));
    return colour == 0 ? white : black;
}

quint8 reversed(quint8 b)
{
    // Swaps the halves of the byte, then pairs, then neighbouring bits: 0x01 becomes 0x10, then
    // 0x40, then 0x80.
    b = quint8((b & 0xf0) >> 4 | (b & 0x0f) << 4);
    b = quint8((b & 0xcc) >> 2 | (b & 0x33) << 2);
    return quint8((b & 0xaa) >> 1 | (b & 0x55) << 1);
}

// Hands out bits from the most significant end, with bytes filled the other way reversed once on
// construction. The position may run beyond the data without an error, so callers read first and
// then ask past_end.
class bit_reader {
public:
    bit_reader(const QByteArray& data, bool lsb_first) : size_(data.size())
    {
        bytes_.reserve(size_t(size_) + 4);
        for (const char c : data)
            bytes_.push_back(lsb_first ? reversed(quint8(c)) : quint8(c));
        // peek loads four bytes from an index of at most size_, so exactly four spare bytes are
        // needed.
        bytes_.insert(bytes_.end(), 4, 0);   // reads past the end see zeros
    }
    bool at_end() const { return at_ >= size_ * 8; }
    // Standing exactly at the end is still valid, as the last code may finish there; a position
    // beyond it means that padding was read as data.
    bool past_end() const { return at_ > size_ * 8; }
    // The next `count` bits (at most 24) without taking them.
    int peek(int count) const
    {
        const qint64 byte = std::min(at_ >> 3, size_);
        const quint32 v = quint32(bytes_[size_t(byte)]) << 24 | quint32(bytes_[size_t(byte) + 1]) << 16
                          | quint32(bytes_[size_t(byte) + 2]) << 8 | quint32(bytes_[size_t(byte) + 3]);
        // Up to seven of the 32 loaded bits are already taken, which leaves at least 25. The count
        // must be at least 1, because a shift by 32 is undefined.
        const int skip = at_ >> 3 >= size_ ? 0 : int(at_ & 7);
        return int((v << skip) >> (32 - count));
    }
    int bit()
    {
        const int b = peek(1);
        ++at_;
        return b;
    }
    void skip(int count) { at_ += count; }
    // Moves to the next byte boundary: position 13 becomes 16, and 16 stays.
    void align() { at_ = (at_ + 7) / 8 * 8; }
    // An end of line: at least eleven zeros and a one; consumed when there.
    bool end_of_line()
    {
        // The bit() that ends the loop also takes the one, so the row's data comes next. More than
        // eleven zeros are accepted as fill; with fewer the position goes back, since they may
        // belong to a run code.
        const qint64 kept = at_;
        int zeros = 0;
        while (!at_end() && bit() == 0)
            ++zeros;
        if (zeros >= 11 && !past_end())
            return true;
        at_ = kept;
        return false;
    }

private:
    std::vector<quint8> bytes_;
    qint64 size_ = 0;
    qint64 at_ = 0;
};

// One run of `colour`, make-up codes summed; -1 on a code that is not one.
int read_run(bit_reader& in, int colour)
{
    const run_table& table = runs_of(colour);
    // A white run of 200 arrives as 192 ("010111") and 8 ("10011"). A run of exactly 64 still
    // needs the code for 0 after it, as only a code below 64 ends the loop.
    int total = 0;
    for (;;) {
        const run_entry& e = table[size_t(in.peek(longest_code))];
        if (e.length == 0 || in.past_end())
            return -1;
        in.skip(e.length);
        // A match may have leaned on the zeros behind the data, so the end is checked again once
        // the code is taken.
        if (in.past_end())
            return -1;
        total += e.run;
        if (e.run < 64)
            return total;
    }
}

// A row is kept as the places where its colour changes, white first: the
// first entry starts black, the second white again, and so on.
using changes = std::vector<int>;

bool decode_one_dimensional(bit_reader& in, int width, changes& row)
{
    row.clear();
    // With a width of 10, the runs white 3, black 4, white 3 give the changes 3 and 7; the right
    // edge itself is not stored. A row that begins black has a white run of 0 first and stores 0,
    // which keeps the even entries as starts of black.
    int at = 0, colour = 0;
    while (at < width) {
        const int run = read_run(in, colour);
        if (run < 0)
            return false;
        at += run;
        if (at < width)
            row.push_back(at);
        colour ^= 1;
    }
    return true;
}

bool decode_two_dimensional(bit_reader& in, int width, const changes& above, changes& row)
{
    changes ref = above;
    // The row above is extended by three changes at the right edge. The search for b1 may have to
    // step over the first of them to match the colour, and b2 is the entry after b1, so neither
    // leaves the list.
    ref.insert(ref.end(), {width, width, width});
    row.clear();
    // Starts left of the first pixel, so that a change at 0 in the row above still counts as right
    // of a0.
    int a0 = -1, colour = 0;
    size_t i = 0;
    while (a0 < width) {
        // b1: the first change above, right of a0, to the other colour.
        while (i > 0 && ref[i - 1] > a0)
            --i;
        // Even entries turn black and odd ones white, so the entry wanted has the parity of the
        // current colour. The step back above is needed because a change may land left of the b1
        // it was measured from.
        while (ref[i] <= a0 || int(i % 2) != colour)
            ++i;
        const int b1 = ref[i], b2 = ref[i + 1];
        if (in.past_end())
            return false;
        int vertical = 0;
        bool is_vertical = true;
        // The codes are tried from the shortest to the longest. Padding behind the data is all
        // zeros, which matches none of them and ends in the last branch.
        if (in.peek(1) == 1) {
            in.skip(1);
        } else if (in.peek(3) == 0b011 || in.peek(3) == 0b010) {
            vertical = in.peek(3) == 0b011 ? 1 : -1;
            in.skip(3);
        } else if (in.peek(3) == 0b001) {
            in.skip(3);
            is_vertical = false;
            const int first = read_run(in, colour), second = first < 0 ? -1 : read_run(in, colour ^ 1);
            if (second < 0)
                return false;
            // At the row's start a0 is -1, but the runs count from pixel 0: white 3 and black 2
            // there store 3 and 5. Both colours are then used up, so the colour stays as it was.
            const int a1 = std::max(a0, 0) + first, a2 = a1 + second;
            if (a1 < width)
                row.push_back(a1);
            if (a2 < width)
                row.push_back(a2);
            a0 = a2;
        } else if (in.peek(4) == 0b0001) {
            in.skip(4);
            is_vertical = false;
            a0 = b2;   // pass: the colour goes on under b2
        } else if (in.peek(6) == 0b000011 || in.peek(6) == 0b000010) {
            vertical = in.peek(6) == 0b000011 ? 2 : -2;
            in.skip(6);
        } else if (in.peek(7) == 0b0000011 || in.peek(7) == 0b0000010) {
            vertical = in.peek(7) == 0b0000011 ? 3 : -3;
            in.skip(7);
        } else {
            return false;   // an extension or an end of line inside the row
        }
        if (is_vertical) {
            const int a1 = b1 + vertical;
            // A change may fall on a0 itself, giving a run of no pixels, but not before it or
            // beyond the edge. With b1 at 10 and a shift of -2 the change lies at 8, which is
            // refused when a0 is already 9.
            if (a1 < 0 || a1 < a0 || a1 > width)
                return false;
            if (a1 < width)
                row.push_back(a1);
            a0 = a1;
            colour ^= 1;
        }
    }
    // put_row and the next row's search for b1 both rely on changes that do not go back; equal
    // neighbours are allowed.
    for (size_t k = 1; k < row.size(); ++k)
        if (row[k] < row[k - 1])
            return false;
    return true;
}

void put_row(QByteArray& out, const changes& row, int width, bool black_is_one)
{
    const int stride = (width + 7) / 8;
    const qsizetype base = out.size();
    out.append(QByteArray(stride, '\0'));
    // Taken only after the append, which may move the array's memory.
    uchar* bits = reinterpret_cast<uchar*>(out.data() + base);
    // Black spans set whole bytes where they can.
    for (size_t k = 0; k < row.size(); k += 2) {
        int x = row[k];
        // A last black span without a closing change runs to the right edge. A span from 5 to 18
        // sets bits 5 to 7 singly, then the whole byte 8 to 15, then 16 and 17.
        const int end = std::min(k + 1 < row.size() ? row[k + 1] : width, width);
        while (x < end && (x & 7))
            bits[x >> 3] |= uchar(0x80 >> (x & 7)), ++x;
        while (x + 8 <= end)
            bits[x >> 3] = 0xff, x += 8;
        while (x < end)
            bits[x >> 3] |= uchar(0x80 >> (x & 7)), ++x;
    }
    // Whole bytes are inverted, so the unused bits at the end of a row become ones too.
    if (!black_is_one)
        for (int i = 0; i < stride; ++i)
            bits[i] = uchar(~bits[i]);
}

} // namespace

QByteArray unpack_fax(const QByteArray& strip, const fax_coding& coding, int width, int rows)
{
    QByteArray out;
    if (width <= 0 || rows <= 0)
        return out;
    out.reserve((width + 7) / 8 * rows);
    bit_reader in(strip, coding.lsb_first);
    // The first row has an empty list above it, which stands for an all-white row.
    changes above, row;
    for (int y = 0; y < rows; ++y) {
        bool ok = false;
        if (coding.scheme == 2) {
            ok = decode_one_dimensional(in, width, row);
            // In this scheme each row starts on a byte boundary, so the bits left in the last byte
            // are skipped.
            in.align();
        } else if (coding.scheme == 3) {
            // Passes any number of ends of line in a row; a row without one in front is decoded
            // all the same.
            while (in.end_of_line()) {
            }
            // The tag bit is taken from the data only when rows may be two-dimensional: 1 marks a
            // row coded on its own, 0 one that refers to the row above.
            const bool flat = !coding.two_dimensional || in.bit() == 1;
            ok = flat ? decode_one_dimensional(in, width, row) : decode_two_dimensional(in, width, above, row);
        } else {
            // Every scheme other than 2 and 3 is decoded this way, with no end of line looked for
            // between rows.
            ok = decode_two_dimensional(in, width, above, row);
        }
        if (!ok)
            break;
        put_row(out, row, width, coding.black_is_one);
        // The row just written becomes the reference for the next one; the old list is reused, as
        // both decoders clear it first.
        above.swap(row);
    }
    return out;
}

} // namespace kavon
