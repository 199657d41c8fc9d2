#include "services/notice/notice_service.h"

#include <QSysInfo>
#include <QTimer>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect_extra_notice.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::notice {

namespace {

const QString& channel = notice_channel;
const QChar separator = QLatin1Char('\t');

} // namespace

QString text_of(int kind)
{
    switch (kind) {
    case int(notice_kind::referral):
        return notice_texts::referral;
    case int(notice_kind::copy):
        return notice_texts::copy;
    default:
        return {};
    }
}

QString encode(const notice& n)
{
    return QString::number(n.company) + separator + QString::number(n.kind) + separator + n.computer;
}

std::optional<notice> decode(const QString& payload)
{
    // The computer's name comes last, whatever it holds.
    const int first = payload.indexOf(separator);
    const int second = first < 0 ? -1 : payload.indexOf(separator, first + 1);
    if (second < 0)
        return std::nullopt;
    bool company_ok = false;
    bool kind_ok = false;
    notice n;
    const int company = payload.left(first).toInt(&company_ok);
    n.kind = payload.mid(first + 1, second - first - 1).toInt(&kind_ok);
    if (!company_ok || !kind_ok || company < 0 || company > 255)
        return std::nullopt;
    n.company = short(company);
    n.computer = payload.mid(second + 1);
    return n;
}

bool names_station(const QString& computer, const QString& host)
{
    const QString name = computer.trimmed();
    return !name.isEmpty() && name.compare(host.trimmed(), Qt::CaseInsensitive) == 0;
}

void send_notice(connection& conn, short company, const QString& computer, notice_kind kind)
{
    post_notification(conn, channel, encode({company, computer.trimmed(), int(kind)}));
}

notice_receiver::notice_receiver(connection& conn, short company, int user_serial, QString host, QObject* parent)
    : QObject(parent), conn_(conn), company_(company), user_serial_(user_serial), host_(std::move(host))
{
    listening_ = listen_notifications(conn_, channel, this, [this](const QString& payload) { receive(payload); });
}

void notice_receiver::receive(const QString& payload)
{
    const std::optional<notice> n = decode(payload);
    if (!n || n->company != company_ || !names_station(n->computer, host_))
        return;
    const QString text = text_of(n->kind);
    if (text.isEmpty())
        return;
    try {
        if (!conn_.scalar(QStringLiteral("SELECT 1 FROM carbar WHERE company = ? AND serial = ? AND message = 1 LIMIT 1"),
                          {company_, user_serial_})
                 .isValid())
            return;
    } catch (const db_error&) {
        return;   // a notice is not worth an error message
    }
    if (show)
        show(text);
    else
        show_notice(text);
}

station_receiver::station_receiver() = default;
station_receiver::~station_receiver()
{
    stop();
}

void station_receiver::stop()
{
    timer_.reset();
    receiver_.reset();
    link_.reset();
    params_.reset();
}

void station_receiver::start(const login_state& state)
{
    if (!state.shared_connection) {
        stop();
        return;
    }
    start(state.shared_connection->params(), state.current_company, state.current_user_serial,
          QSysInfo::machineHostName());
}

void station_receiver::start(const connection_params& params, short company, int user_serial, const QString& host)
{
    stop();
    params_ = std::make_unique<connection_params>(params);
    company_ = company;
    user_serial_ = user_serial;
    host_ = host;
    open();
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { check(); });
    timer_->start(30000);
}

void station_receiver::open()
{
    try {
        link_ = connection::open(*params_);
        receiver_ = std::make_unique<notice_receiver>(*link_, company_, user_serial_, host_);
        if (!receiver_->listening()) {
            receiver_.reset();
            link_.reset();
        }
    } catch (const db_error&) {
        receiver_.reset();
        link_.reset();
    }
}

void station_receiver::check()
{
    if (!params_)
        return;
    if (link_) {
        try {
            link_->scalar(QStringLiteral("SELECT 1"));
            if (!link_->lost())
                return;
        } catch (const db_error&) {
        }
        // A link opened again has forgotten what it listened to.
        receiver_.reset();
        link_.reset();
    }
    open();
}

} // namespace kavon::notice
