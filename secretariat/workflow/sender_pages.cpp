// The scanned pages tab of a workflow request.
#include <QShowEvent>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/page_set_panel.h"
#include "secretariat/workflow/sender_parts.h"

namespace kavon::secretariat {

sender_pages_tab::sender_pages_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    panel_ = new kit::page_set_panel(this, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
    panel_->panel()->set_scan_failed_notice(kit::image_panel::scan_failed);
    panel_->set_change_right([this] { return sender_part_may_change(host_, false, sender_part_texts::answered_page); });
    panel_->set_delete_right([this] { return sender_part_may_change(host_, true); });
    // An answered line or the final flag says why before an empty viewer
    // is looked at.
    panel_->set_right_before_image(true);
    // Asked again inside the page change's transaction; a request gone
    // meanwhile is shown anew. The refusal a page write returns is the
    // check's last word, kept with its code, unless the store refused
    // before asking it (the request loaded no longer at its number).
    panel_->set_write_check([this](connection&) {
        asked_ = true;
        said_ = sender_part_check(host_, panel_->owner().number);
        if (said_.code == sender_refusal_code::answered)
            said_.text = sender_part_texts::answered_page;
        return said_.text;
    });
    panel_->set_delete_check([this](connection&) {
        asked_ = true;
        said_ = sender_part_check(host_, panel_->owner().number, true);
        return said_.text;
    });
    // Each page change carries the request as the screen holds it then,
    // and starts with the check not yet asked.
    panel_->set_document_source([this] {
        asked_ = false;
        said_ = {};
        return host_.loaded_document();
    });
    connect(panel_, &kit::page_set_panel::write_refused, this, [this](const QString&) {
        if (!asked_ || said_.code == sender_refusal_code::gone)
            host_.reload_shown();
    });
    column->addWidget(panel_, 1);
}

sender_pages_tab::~sender_pages_tab() = default;

void sender_pages_tab::show_document(qint64 number)
{
    number_ = number > 0 ? number : 0;
    // Every showing of a document reads its pages again at the next opening
    // of the tab (at once when it is open).
    loaded_ = -1;
    if (isVisible())
        load();
}

void sender_pages_tab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded_ != number_)
        load();
}

void sender_pages_tab::load()
{
    try {
        panel_->set_owner(&host_.documents().who().db(), host_.documents().pages(number_).owner());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    loaded_ = number_;
}

} // namespace kavon::secretariat
