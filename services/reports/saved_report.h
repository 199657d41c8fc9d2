#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "services/reports/page_items.h"

namespace kavon {

// Saved report documents: the rendered pages of a report in a file of our
// own ("KAVONRDF"), read back page by page without running the report.

// `<folder>/<name>.RDF`, the name made one safe file-name component; an
// empty name falls back to `fallback` (the print form's name).
QString saved_report_path(const QString& folder, const QString& name, const QString& fallback = {});

// Writes every page, one at a time. False with `error` on failure.
bool save_report_document(const page_source& pages, const QString& path, QString* error = nullptr);

// The saved documents of a folder (file names ending in .rdf in any case),
// sorted.
QStringList list_saved_reports(const QString& folder);

class saved_report : public page_source {
public:
    // Null with `error` when the file is not a saved report.
    static std::unique_ptr<saved_report> open(const QString& path, QString* error = nullptr);

    int page_count() const override { return static_cast<int>(offsets_.size()); }
    rendered_page page(int index) const override;
    const page_resources& resources() const override { return resources_; }
    QSize page_size(int index) const override;
    const QString& path() const { return path_; }

private:
    saved_report() = default;
    QString path_;
    mutable QFile file_;
    page_resources resources_;
    std::vector<qint64> offsets_;
    std::vector<QSize> sizes_;
    quint32 version_ = 0;
};

} // namespace kavon
