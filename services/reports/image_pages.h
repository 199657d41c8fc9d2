#pragma once
#include <QImage>
#include <vector>

#include "services/reports/page_items.h"

namespace kavon {

// Images printed as pages: one A4 page each, the image fitted inside the
// margins with its proportions kept and centred, so the print, the preview
// and the exports of a scanned page go the way of every report.
class image_pages : public page_source {
public:
    explicit image_pages(std::vector<QImage> images);

    int page_count() const override;
    rendered_page page(int index) const override;
    const page_resources& resources() const override { return resources_; }
    QSize page_size(int index) const override;

    static constexpr int page_width = 11906;   // A4, twips
    static constexpr int page_height = 16838;
    static constexpr int margin = 720;

private:
    page_resources resources_;
};

} // namespace kavon
