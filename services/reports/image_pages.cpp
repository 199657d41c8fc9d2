/*
 * Serves a list of images through the page_source interface, working out each page's single image
 * item when the page is asked for.
 */
#include "services/reports/image_pages.h"

namespace kavon {

image_pages::image_pages(std::vector<QImage> images)
{
    // Null images are dropped here, so page numbers count only the images kept, and page() can
    // divide by an image's width and height.
    for (QImage& image : images)
        if (!image.isNull())
            resources_.images.push_back(std::move(image));
}

int image_pages::page_count() const
{
    return int(resources_.images.size());
}

QSize image_pages::page_size(int) const
{
    return QSize(page_width, page_height);
}

rendered_page image_pages::page(int index) const
{
    rendered_page page;
    page.width = page_width;
    page.height = page_height;
    // An index outside the list gives an empty page of full A4 size.
    if (index < 0 || index >= page_count())
        return page;
    const QSize image = resources_.images[size_t(index)].size();
    const QSize box(page_width - 2 * margin, page_height - 2 * margin);
    // The largest size of the image's proportions that fits the box.
    const bool by_width = qint64(box.width()) * image.height() <= qint64(box.height()) * image.width();
    // The box is 10466 by 15398 twips. A square image of 1000 pixels is bound by the width,
    // becomes 10466 by 10466, and is centred with its top at 720 + 4932 / 2 = 3186.
    const QSize fitted = by_width ? QSize(box.width(), qRound(double(image.height()) * box.width() / image.width()))
                                  : QSize(qRound(double(image.width()) * box.height() / image.height()), box.height());
    page_item item;
    item.type = page_item::kind::image;
    item.image = index;
    item.rect = QRect(margin + (box.width() - fitted.width()) / 2, margin + (box.height() - fitted.height()) / 2,
                      fitted.width(), fitted.height());
    page.items.push_back(item);
    return page;
}

} // namespace kavon
