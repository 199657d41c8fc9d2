/*
 * Exports a report to a PDF file, then runs pdftotext on that file and collects its output.
 */
#include "tests/support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

namespace kavon::test {

QString pdf_text(const report_document& doc, const QString& pdf)
{
    if (!export_pdf(doc, pdf))
        return {};
    QProcess p;
    // The last "-" makes pdftotext write to standard output, which is read below.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kavon::test
