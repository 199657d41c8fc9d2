#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "services/reports/report_layout.h"

class QWidget;

namespace kavon {
class print_form;
struct report_context;
}

namespace kavon::secretariat {

class letter_form;
struct letter_variant;

// One text of a document sheet's header: the layout's control and what it
// prints.
struct sheet_field {
    QString control;
    QString text;
};

// A document's sheet: a company header, the document's header fields, a
// table of its referral lines with their answers, numbered from 1. The
// lines are asked for the values of the columns the layout's detail row
// binds, one list per line in that order; unset: no lines.
struct document_sheet {
    QString name;   // names the layout file, the page settings and the window
    std::function<report_layout()> layout;
    std::vector<sheet_field> fields;
    std::function<std::vector<QVariantList>(const QStringList& columns)> lines;
    QString tag;    // the preview window's caption; empty: the title's text
};

std::unique_ptr<print_form> document_sheet_form(const document_sheet& sheet, const report_context& context);
// A sheet in its preview window (null for no sheet).
QWidget* show_document_sheet(std::unique_ptr<print_form> sheet);

// The letter sheet of a register: the company header, the register's
// title, the framed block of the letter's header fields and the table of
// its referral (outgoing: copy) lines with their answers.
report_layout letter_layout(const letter_variant& v);

// The sheet of the letter a screen shows: the texts as they stand on the
// screen, the lines as stored. Null when no letter is shown.
std::unique_ptr<print_form> letter_print_form(letter_form& form, const report_context& context);
// The same in its preview window.
QWidget* show_letter_print(letter_form& form, const report_context& context);

} // namespace kavon::secretariat
