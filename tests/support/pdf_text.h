#pragma once
// The text of a printed document as a reader of its PDF sees it.
#include <QString>

namespace kavon {
class report_document;
}

namespace kavon::test {

// Writes the document to `pdf` and returns its text laid out as on the
// page (pdftotext -layout); empty when the PDF cannot be written.
QString pdf_text(const report_document& doc, const QString& pdf);

} // namespace kavon::test
