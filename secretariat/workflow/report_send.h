#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/referral/document_send.h"

namespace kavon {
class connection;
}

namespace kavon::secretariat {

// The texts of sending a previewed report to the automation.
namespace report_send_texts {
inline const QString caption = QStringLiteral(" ارسال گزارش به اتوماسيون & اتوماسيون اداري");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست");
inline const QString no_subject = QStringLiteral(" موضوع وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_text = QStringLiteral(" متن درخواست وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_lines = QStringLiteral(" رديفهاي ارجاع وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_recipient = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString sent = QStringLiteral(" ارسال شد ");
// A page file that cannot be read whole: this text, then its path.
inline const QString page_unreadable = QStringLiteral(" مسير بطور صحيح مشخص نشده است .... ");
// A page's description: the report's caption, this word, a blank and the
// page number from 1.
inline const QString page_word = QStringLiteral(" صفحه ");
} // namespace report_send_texts

// The screen's arguments: the caption of the report sent and the folder of
// its pages.
inline const QString sent_report_caption_arg = QStringLiteral("sent_report_caption");
inline const QString report_folder_arg = QStringLiteral("report_folder");

// The pages of one send live in a folder of their own under the data
// root's `automation`, so that two sends never see each other's pages; the
// screen removes it when it closes. A folder is named after the station's
// process, so the folders of a station that ended abruptly are swept at
// the next send.
namespace report_pages {
// A new empty folder for one send; empty when it cannot be made.
QString make_folder();
// The page files of a folder, by name (the export names them in page order).
QStringList files(const QString& folder);
// Removes a send's folder with its pages; any other folder is left alone.
// False when it is not a send's folder or stays.
bool remove_folder(const QString& folder);
// Removes the send folders of processes no longer running.
void sweep();
} // namespace report_pages

// One send as the screen holds it.
struct report_send_form {
    QString date;       // the date box (today); the empty mask when blank
    QString subject;
    QString text;       // the request text
    QString caption;    // the caption of the report sent
    // The referral grid's rows top to bottom (blank rows left out), each
    // numbered by its row from 0.
    std::vector<documents::referral_line> lines;
    QStringList pages;  // the page files, in page order
};

// Why a send is refused: the text, the box to go to and, for a line
// without recipient, its row.
struct report_send_refusal {
    QString message;
    QString focus;
    int row = -1;
};

// Turns a previewed report's pages into a new workflow request referred at
// once: the checks of the screen, then one transaction through
// send_document (the request numbered under the lock, one referral row,
// cartable item and log row per line, one file row per page, the closing
// log row); nothing is written on a refusal or a failure.
class report_sender {
public:
    report_sender(connection& conn, documents::referral_actor actor);

    // The screen's checks in order: date, subject, text, some line, a
    // recipient on every line.
    static std::optional<report_send_refusal> check(const report_send_form& form);
    // The description of page `n` (from 1) of a report of `caption`.
    static QString page_description(const QString& caption, int n);

    // The checks, every page read whole (one that cannot be read refuses),
    // then the send. The recipients are checked by the unit rule alone:
    // any post in use that the user's units allow, whatever kinds it takes.
    documents::send_outcome send(const report_send_form& form);
    // The send_request of a checked form whose pages are read.
    documents::send_request build(const report_send_form& form, std::vector<documents::sent_file> pages) const;

    // Test hook: runs inside the send's transaction once every row is
    // written; a throw there must leave nothing.
    std::function<void()> fault;

private:
    connection& conn_;
    documents::referral_actor actor_;
};

} // namespace kavon::secretariat
