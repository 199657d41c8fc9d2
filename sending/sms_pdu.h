#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace kavon::sms {

// One SMS-SUBMIT as a modem takes it in PDU mode: the hex text written
// after "AT+CMGS=<length>" and that length (the octets after the service
// centre field).
struct pdu_part {
    QByteArray hex;
    int length = 0;
};

// True when every character of `text` has a place in the GSM default
// alphabet or its extension table, so the text travels 7 bits a character.
bool fits_gsm_alphabet(const QString& text);

// The SMS-SUBMIT messages that carry `text` to `number` (digits, a leading
// "+" for an international number): one when the text fits one message
// (160 characters of the GSM alphabet, else 70 UCS-2 units), else parts
// joined by a concatenation header naming `reference`, the count and the
// part's place (153 or 67 per part; an escaped character and a surrogate
// pair are never split). The service centre is the one stored in the
// modem.
std::vector<pdu_part> submit_pdus(const QString& number, const QString& text, quint8 reference);

} // namespace kavon::sms
