#include "sending/sms_pdu.h"

#include <optional>

namespace kavon::sms {

namespace {

// The GSM default alphabet, position = septet value (0x1B is the escape to
// the extension table and stands for nothing itself).
const char16_t gsm_basic[128] = {
    u'@',    u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',    u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',     u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', 0xFFFF,   u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',     u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',    u')',     u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',    u'1',     u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',    u'9',     u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'\u00A1', u'A',    u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',    u'I',     u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',    u'Q',     u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',    u'Y',     u'Z',      u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',    u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',    u'i',     u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',    u'q',     u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',    u'y',     u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct extension {
    char16_t ch;
    quint8 septet;
};
const extension gsm_extension[] = {
    {u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
    {u'[', 0x3C},  {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'\u20AC', 0x65},
};

// The septets of one character: one, or the escape and one.
std::optional<std::vector<quint8>> septets_of(QChar c)
{
    for (int i = 0; i < 128; ++i)
        if (gsm_basic[i] == c.unicode() && i != 0x1B)
            return std::vector<quint8>{quint8(i)};
    for (const extension& e : gsm_extension)
        if (e.ch == c.unicode())
            return std::vector<quint8>{0x1B, e.septet};
    return std::nullopt;
}

// Units of the text grouped so that no group is split between two parts:
// a character's septets, or a surrogate pair's two UTF-16 units.
using unit_groups = std::vector<std::vector<quint16>>;

unit_groups gsm_groups(const QString& text)
{
    unit_groups groups;
    for (QChar c : text) {
        const auto s = septets_of(c);
        groups.emplace_back(s->begin(), s->end());
    }
    return groups;
}

unit_groups ucs2_groups(const QString& text)
{
    unit_groups groups;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            groups.push_back({text.at(i).unicode(), text.at(i + 1).unicode()});
            ++i;
        } else {
            groups.push_back({text.at(i).unicode()});
        }
    }
    return groups;
}

std::vector<std::vector<quint16>> split(const unit_groups& groups, size_t single, size_t per_part)
{
    size_t total = 0;
    for (const auto& g : groups)
        total += g.size();
    std::vector<std::vector<quint16>> parts(1);
    if (total <= single) {
        for (const auto& g : groups)
            parts.back().insert(parts.back().end(), g.begin(), g.end());
        return parts;
    }
    for (const auto& g : groups) {
        if (parts.back().size() + g.size() > per_part)
            parts.emplace_back();
        parts.back().insert(parts.back().end(), g.begin(), g.end());
    }
    return parts;
}

// Septets packed low bit first, starting `fill` bits into the first octet.
QByteArray pack_septets(const std::vector<quint16>& septets, int fill)
{
    QByteArray out;
    int bit = fill;
    for (quint16 s : septets) {
        for (int b = 0; b < 7; ++b, ++bit) {
            if (bit / 8 >= out.size())
                out.append('\0');
            if (s & (1 << b))
                out[bit / 8] = char(quint8(out[bit / 8]) | (1 << (bit % 8)));
        }
    }
    if (fill > 0 && out.isEmpty())
        out.append('\0');
    return out;
}

QByteArray address_field(const QString& number)
{
    QString digits = number;
    const bool international = digits.startsWith(QLatin1Char('+'));
    if (international)
        digits.remove(0, 1);
    QByteArray out;
    out.append(char(digits.size()));
    out.append(char(international ? 0x91 : 0x81));
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int low = digits.at(i).unicode() - '0';
        const int high = i + 1 < digits.size() ? digits.at(i + 1).unicode() - '0' : 0x0F;
        out.append(char((high << 4) | low));
    }
    return out;
}

} // namespace

bool fits_gsm_alphabet(const QString& text)
{
    for (QChar c : text)
        if (!septets_of(c))
            return false;
    return true;
}

std::vector<pdu_part> submit_pdus(const QString& number, const QString& text, quint8 reference)
{
    const bool gsm = fits_gsm_alphabet(text);
    const auto parts = gsm ? split(gsm_groups(text), 160, 153) : split(ucs2_groups(text), 70, 67);
    const bool joined = parts.size() > 1;
    std::vector<pdu_part> out;
    for (size_t n = 0; n < parts.size(); ++n) {
        QByteArray header;
        if (joined)
            header = QByteArray::fromRawData("\x05\x00\x03", 3) + char(reference) + char(parts.size()) + char(n + 1);
        QByteArray data;
        int length = 0;
        if (gsm) {
            const int fill = header.isEmpty() ? 0 : (7 - (header.size() * 8) % 7) % 7;
            data = header + pack_septets(parts[n], fill);
            length = int((header.size() * 8 + fill) / 7 + parts[n].size());
        } else {
            data = header;
            for (quint16 u : parts[n]) {
                data.append(char(u >> 8));
                data.append(char(u & 0xFF));
            }
            length = int(data.size());
        }
        QByteArray tpdu;
        tpdu.append(char(joined ? 0x41 : 0x01));   // SMS-SUBMIT, header flag when joined
        tpdu.append('\0');                          // message reference: the modem's
        tpdu.append(address_field(number));
        tpdu.append('\0');                          // protocol identifier
        tpdu.append(char(gsm ? 0x00 : 0x08));       // 7-bit default alphabet or UCS-2
        tpdu.append(char(length));
        tpdu.append(data);
        out.push_back({(QByteArray(1, '\0') + tpdu).toHex().toUpper(), int(tpdu.size())});
    }
    return out;
}

} // namespace kavon::sms
