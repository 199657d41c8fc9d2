#include "secretariat/workflow/sender_parts.h"

namespace kavon::secretariat {

sender_files_tab::sender_files_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host) {}
sender_files_tab::~sender_files_tab() = default;
void sender_files_tab::show_document(qint64) {}

drafted_body_tab::drafted_body_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host) {}
drafted_body_tab::~drafted_body_tab() = default;
void drafted_body_tab::show_document(qint64) {}

sender_pages_tab::sender_pages_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host) {}
sender_pages_tab::~sender_pages_tab() = default;
void sender_pages_tab::show_document(qint64) {}

sender_media::sender_media(sender_host& host, QPushButton*, QPushButton*, QPushButton*, QObject* parent)
    : QObject(parent), host_(host)
{
}
sender_media::~sender_media() = default;
void sender_media::show_document(qint64) {}

} // namespace kavon::secretariat
