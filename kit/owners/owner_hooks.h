#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::kit {

// What the shell's toolbar and export items hand over to the folder that
// owns the work, without knowing it: each owner installs its part from its
// registration (`<folder>_forms.cpp`); an item whose part is not installed
// does nothing.

// A person of the persons register as the contact lists give it.
struct person_contact {
    QString name;      // title, first name and family name, trimmed
    QString e_mail;
    QString fax;       // fax1 followed by fax2
    QString mobile;
    QString serial;
};

// The persons named by `names` among the persons of `company` (installed by
// the persons register's owner); none while no reader is installed.
using contact_reader =
    std::function<std::vector<person_contact>(connection& conn, short company, const QStringList& names)>;
void set_contact_reader(contact_reader reader);
std::vector<person_contact> read_contacts(connection& conn, short company, const QStringList& names);

// Opens the SMS screen from the toolbar, its right not checked (the send
// checks it): with `persons` handed over as its list, or empty when
// `persons` is null. False when no SMS screen is installed.
using sms_opener = std::function<bool(const std::vector<person_contact>* persons)>;
void set_sms_opener(sms_opener opener);
bool open_sms(const std::vector<person_contact>* persons);

// A previewed report handed over to the automation: its caption and, when
// it has pages, how they are written into a folder, one file a page: false
// when they could not be, or the folder is empty (none could be made); the
// writer has then said why.
struct report_handover {
    QString caption;
    bool has_pages = false;
    std::function<bool(const QString& folder)> write_pages;
};
// Sends the report on (installed by the automation's owner): the folder
// its pages were handed over in; empty when nothing was sent (said to the
// user where there is something to say).
using report_sender = std::function<QString(login_state& state, const report_handover& report)>;
void set_report_sender(report_sender sender);
// Empty, with report_send_unprepared said, while no sender is installed.
QString send_report(login_state& state, const report_handover& report);
inline const QString report_send_unprepared = QStringLiteral(" ارسال به اتوماسيون در اين نسخه آماده نشده است ");

} // namespace kavon::kit
