#pragma once
#include "services/reports/page_items.h"

namespace kavon::test {

// A document of one page held in memory, with the default font as its only
// resource.
class one_page : public page_source {
public:
    explicit one_page(rendered_page page) : page_(std::move(page)) { resources_.fonts.push_back(font_choice{}); }

    // An A5 page with a caption, a box and a line.
    static rendered_page sample()
    {
        rendered_page page;
        page.width = 8391;
        page.height = 11906;
        page_item caption;
        caption.rect = QRect(500, 500, 4000, 400);
        caption.text = QStringLiteral("گزارش آزمايشي براي نوشتن كامل پرونده");
        page.items.push_back(caption);
        page_item box;
        box.type = page_item::kind::box;
        box.rect = QRect(400, 1000, 7000, 3000);
        page.items.push_back(box);
        page_item line;
        line.type = page_item::kind::line;
        line.rect = QRect(400, 4500, 7000, 1);
        page.items.push_back(line);
        return page;
    }

    int page_count() const override { return 1; }
    rendered_page page(int) const override { return page_; }
    const page_resources& resources() const override { return resources_; }
    QSize page_size(int) const override { return QSize(page_.width, page_.height); }

private:
    page_resources resources_;
    rendered_page page_;
};

} // namespace kavon::test
