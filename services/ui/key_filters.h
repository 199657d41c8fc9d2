#pragma once
#include <QValidator>
#include <functional>

class QLineEdit;

namespace kavon {

// Keys a numeric box accepts: the digits (Persian and Arabic-Indic digits
// too), backspace, '.' and ','; is_percent_key also '%'. A refused key beeps.
bool is_number_key(char16_t code);
bool is_percent_key(char16_t code);

// The same judgement for one character of a text, without the beep.
bool is_number_char(QChar c, bool allow_percent);
// Persian and Arabic-Indic digits as ASCII digits; other characters as given.
QChar to_ascii_digit(QChar c);
// A number as typed into a number box, as plain ASCII text: the digit
// grouping (',' and the Arabic thousands separator) and surrounding blanks
// dropped, Persian and Arabic-Indic digits as ASCII, the Arabic decimal
// separator as '.'; other characters as given.
QString plain_number_text(const QString& typed);

// Guards a numeric box against every way text comes in (typing, paste,
// drop): Persian digits become ASCII digits, and an input holding any other
// refused character is refused as a whole with a beep, leaving the box as it
// was.
class number_validator : public QValidator {
public:
    explicit number_validator(bool allow_percent, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    bool allow_percent_;
};

// Installs the number filter on a line edit (is_percent_key's set when
// `allow_percent`).
void attach_number_filter(QLineEdit* edit, bool allow_percent = false);

// Refuses with a beep each printable key typed into `edit` that `allowed`
// refuses (editing keys pass); pasted or dropped text is not looked at.
void attach_key_filter(QWidget* edit, std::function<bool(char16_t key)> allowed);

// Installs a filter of whole numbers on a line edit: digits only (Persian and
// Arabic-Indic digits become ASCII digits); an input holding a comma, a
// period or any other character is refused as a whole with a beep.
void attach_digits_filter(QLineEdit* edit);

} // namespace kavon
