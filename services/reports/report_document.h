#pragma once
#include <functional>
#include <memory>

#include "services/reports/page_items.h"
#include "services/reports/page_settings.h"

namespace kavon {

struct report_layout;
class report_rows;

// A report laid out on pages: the layout filled with the rows. Pages are
// counted once when the document is built (a pass that only measures) and
// each page is drawn when asked for, so nothing grows with the number of
// pages but one small bookmark per page.
class report_document : public page_source {
public:
    report_document(const report_layout& layout, std::shared_ptr<const report_rows> rows,
                    const page_geometry& geometry);
    ~report_document() override;

    int page_count() const override;
    rendered_page page(int index) const override;
    const page_resources& resources() const override;
    QSize page_size(int index) const override;

    const report_layout& layout() const;
    const page_geometry& geometry() const;
    // The rows it lays out.
    const std::shared_ptr<const report_rows>& rows() const;
    // A document drawn on another thread (an export or a print beside the
    // window) is one of that thread's own: a document and its rows keep
    // caches of their own. Called on this document's thread, this copies
    // the rows and the layout; the maker lays the copy out where it is
    // called.
    std::function<std::unique_ptr<report_document>()> maker_elsewhere() const;

private:
    struct impl;
    std::unique_ptr<impl> d;
};

} // namespace kavon
