#pragma once
#include <QWidget>
#include <memory>

#include "secretariat/cartable/cartable_pages.h"
#include "secretariat/cartable/requests/personal_requests.h"
#include "secretariat/cartable/requests/request_sender.h"

class QPushButton;
class QTabWidget;

namespace kavon::kit {
class declared_fields;
class file_grid;
class pick_box;
}

namespace kavon::documents {
class referral_lines_grid;
} // namespace kavon::documents

namespace kavon::secretariat {

// The request sheet (tab 4 of the personal cartable): the subject over the
// letter-subject list, the inner tabs of the eight kinds, the referral
// lines, the files to attach and the send button. The rules are
// personal_requests'; the reads and the send request_sender's.
class request_sheet : public QWidget {
public:
    request_sheet(const cartable_context& context, QWidget* parent = nullptr);
    ~request_sheet() override;

    // The sheet as typed for `kind`.
    request_form form(request_kind kind) const;
    // The referral lines as sent, each numbered by its row in the grid.
    std::vector<documents::referral_line> referral_lines() const;
    // The send button.
    void send();
    // F9 in the subject box: narrows its list to the subjects holding the
    // typed text, or shows them all again for an empty box.
    void narrow_subjects();
    // The subjects the box offers now.
    QStringList subjects() const;
    // The general request's page came to the front.
    void general_page_shown();
    // "کپي ": keeps the general request's text as the post's template.
    void keep_template();
    // "نمايش محتواي فايل": opens the current attachment's file.
    void show_file();

    QTabWidget* tabs() const { return tabs_; }
    documents::referral_lines_grid* lines() const { return lines_; }
    kit::file_grid* files() const { return files_; }
    kit::pick_box* subject_box() const { return subject_; }
    QWidget* box(const QString& name) const;
    request_sender& sender() { return sender_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* kind_page(int tab);
    void fill_requester();
    void clear_kind(request_kind kind);
    QString text_of(const QString& box) const;
    void focus(const QString& box);

    cartable_context context_;
    request_sender sender_;
    std::unique_ptr<kit::declared_fields> fields_;
    QTabWidget* tabs_ = nullptr;
    kit::pick_box* subject_ = nullptr;
    documents::referral_lines_grid* lines_ = nullptr;
    kit::file_grid* files_ = nullptr;
    QString phrase_;
    std::vector<QStringList> centres_;   // name, code
    std::vector<QStringList> projects_;
};

} // namespace kavon::secretariat
