#pragma once
#include <QByteArray>
#include <QString>

namespace kavon {

struct report_layout;

// Layout files `<name>.rpx`: readable XML of our own (root element
// `kavon-report`). Reading tolerates unknown attributes and elements, refuses
// a document type declaration and anything that is not a layout.
QByteArray layout_to_xml(const report_layout& layout);
bool layout_from_xml(const QByteArray& xml, report_layout& out, QString* error = nullptr);

bool read_layout_file(const QString& path, report_layout& out, QString* error = nullptr);
// A layout the program carries as a resource (":/..."), read once and kept;
// a resource that cannot be read is a fault of the build and stops the
// program.
const report_layout& built_in_layout(const QString& resource);
// `base` with the changes of `overlay`, band by band (bands matched by
// name): an overlay band with a height gives the band that height; an
// overlay control replaces the base control of its name where it stands,
// or joins the band's end when the base has none; an invisible overlay
// control takes the base control of its name out.
report_layout overlaid_layout(report_layout base, const report_layout& overlay);
// Writes atomically (a temporary file renamed over the old one).
bool write_layout_file(const QString& path, const report_layout& layout, QString* error = nullptr);

// The layout file of a print form: `<folder>/<name>.rpx`. File names compare
// without regard to case, so an existing file spelled otherwise is found;
// otherwise the path in the name's own spelling. Empty when `name` is not a
// plain file-name component.
QString layout_file_path(const QString& folder, const QString& name);

} // namespace kavon
