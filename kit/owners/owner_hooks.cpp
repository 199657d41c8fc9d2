#include "kit/owners/owner_hooks.h"

#include "services/ui/messages.h"

namespace kavon::kit {

namespace {

struct installed {
    contact_reader contacts;
    sms_opener sms;
    report_sender reports;
};

installed& hooks()
{
    static installed h;
    return h;
}

} // namespace

void set_contact_reader(contact_reader reader)
{
    hooks().contacts = std::move(reader);
}

std::vector<person_contact> read_contacts(connection& conn, short company, const QStringList& names)
{
    return hooks().contacts ? hooks().contacts(conn, company, names) : std::vector<person_contact>();
}

void set_sms_opener(sms_opener opener)
{
    hooks().sms = std::move(opener);
}

bool open_sms(const std::vector<person_contact>* persons)
{
    return hooks().sms && hooks().sms(persons);
}

void set_report_sender(report_sender sender)
{
    hooks().reports = std::move(sender);
}

QString send_report(login_state& state, const report_handover& report)
{
    if (!hooks().reports) {
        show_notice(report_send_unprepared);
        return {};
    }
    return hooks().reports(state, report);
}

} // namespace kavon::kit
