#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kavon {
class connection;
struct connection_params;
struct login_state;
}

namespace kavon::notice {

// What a notice says. Only the code travels; each station shows its own
// fixed text for it.
enum class notice_kind { referral = 1, copy = 2 };

namespace notice_texts {
inline const QString referral = QStringLiteral("نامه اي به شما ارجاع شده است");
inline const QString copy = QStringLiteral("نامه اي به شما رونوشت شده است");
} // namespace notice_texts

// The channel the notices travel on.
inline const QString notice_channel = QStringLiteral("kavon_notice");

// The fixed text of a kind code; empty for a code this station does not know.
QString text_of(int kind);

// One notice as it travels: the company, the computer it is meant for and
// the kind code.
struct notice {
    short company = 0;
    QString computer;
    int kind = 0;
};
QString encode(const notice& n);
// A notice read back; nothing for a text that is not one.
std::optional<notice> decode(const QString& payload);

// Whether `computer` names the station `host` (blanks trimmed, letter case
// ignored); an empty name names none.
bool names_station(const QString& computer, const QString& host);

// Sends one notice to the stations of the database (PostgreSQL: every
// station listening; SQLite: this process). Throws db_error.
void send_notice(connection& conn, short company, const QString& computer, notice_kind kind);

// Listens for notices on `conn` and shows the text of each one meant for
// this station: its company, its host name, and a user who takes messages
// (`carbar.message` 1, read when the notice comes).
class notice_receiver : public QObject {
    Q_OBJECT
public:
    notice_receiver(connection& conn, short company, int user_serial, QString host, QObject* parent = nullptr);

    bool listening() const { return listening_; }
    // Shows a received text; show_notice unless set.
    std::function<void(const QString&)> show;

    // Handles one payload as if it had come over the wire.
    void receive(const QString& payload);

private:
    connection& conn_;
    short company_;
    int user_serial_;
    QString host_;
    bool listening_ = false;
};

// The receiver of the running program: its own connection to the session's
// database (so listening never waits behind the session's work), made again
// for each login and each company or year change. Every half minute the
// link is tried; a link found lost is dropped and listening starts again on
// a new one as soon as the server answers.
class station_receiver {
public:
    station_receiver();
    ~station_receiver();
    // (Re)starts listening for the session of `state`; a station that cannot
    // listen now keeps trying.
    void start(const login_state& state);
    void start(const connection_params& params, short company, int user_serial, const QString& host);
    void stop();
    // Tries the link: listens again when it was lost (what the timer does).
    void check();
    notice_receiver* receiver() const { return receiver_.get(); }
    connection* link() const { return link_.get(); }

private:
    void open();

    std::unique_ptr<connection_params> params_;
    short company_ = 0;
    int user_serial_ = 0;
    QString host_;
    std::unique_ptr<connection> link_;
    std::unique_ptr<notice_receiver> receiver_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace kavon::notice
