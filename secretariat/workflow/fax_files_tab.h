#pragma once
#include <QWidget>
#include <vector>

#include "secretariat/workflow/sender_host.h"

namespace kavon::secretariat {

// The files tab of the fax and e-mail registers ("فکس ها" / "ايميل ها"):
// the document's files with a tick per row choosing the files the next
// referral lines carry, the folder box and its list, "انتخاب همه",
// "عدم انتخاب همه", "كپي توضيحات" and "ذخيره".
class fax_files_tab : public QWidget {
    Q_OBJECT
public:
    explicit fax_files_tab(sender_host& host, QWidget* parent = nullptr);
    ~fax_files_tab() override;
    // Shows the files of the stored document (0: none, the tab emptied);
    // the ticks are cleared.
    void show_document(qint64 number);
    void clear() { show_document(0); }

    // The numbers of the ticked rows holding a file, in grid order.
    std::vector<int> ticked_files() const;
    // Why the ticked files cannot go out on referral lines now, in the
    // order the refer button checks them (no file stored, files in the grid
    // not stored, none ticked); empty when they can.
    QString referral_refusal() const;
    // Ticks exactly the files the referral line with cartable item `inbox`
    // carries (0: a line not referred yet; every tick cleared).
    void show_line_files(qint64 inbox);

signals:
    // The current file row changed (its number; -1 for none): the screen
    // shows the current line's answer about that file.
    void current_file_changed(int radif);

private:
    sender_host& host_;
};

} // namespace kavon::secretariat
