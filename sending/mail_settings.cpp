#include "sending/mail_settings.h"

#include <optional>

#include "access/outside_secret.h"
#include "access/user_repository.h"
#include "sending/sending_setup.h"

namespace kavon::mail {

namespace {

// The company's row, through the sending screens' settings accessor (the
// password opened on reading, sealed on writing).
const QStringList company_columns{QStringLiteral("display_name"), QStringLiteral("user_name"),
                                  QStringLiteral("pass_word"),    QStringLiteral("mail_server"),
                                  QStringLiteral("mail_address"), QStringLiteral("mail_port"),
                                  QStringLiteral("ssl"),          QStringLiteral("file_attach1"),
                                  QStringLiteral("file_attach2"), QStringLiteral("file_attach3"),
                                  QStringLiteral("subject"),      QStringLiteral("body")};

const sending::sending_kind_decl& mail_kind() { return sending::kind_decl(sending::sending_kind::email); }

// A stored password: sealed, or typed in clear by an older version (read
// as it is and sealed at the next save).
QString open_password(const QString& stored, QString* failure)
{
    if (stored.isEmpty())
        return {};
    if (!stored.startsWith(QLatin1String("kvs1:")))
        return stored;
    QString why;
    const std::optional<QString> plain = open_outside_secret(stored, &why);
    if (!plain) {
        if (failure)
            *failure = why;
        return {};
    }
    return *plain;
}

user_mail_settings user_columns(const mail_settings& s)
{
    user_mail_settings m;
    m.display_name = s.account.display_name.trimmed();
    m.user_name = s.account.user_name.trimmed();
    m.set_pass_word(s.account.password);
    m.server = s.account.server.trimmed();
    m.address = s.account.address.trimmed();
    m.port = s.account.port.trimmed();
    m.ssl = s.account.ssl ? 1 : 0;
    m.file_attach1 = s.attach[0].trimmed();
    m.file_attach2 = s.attach[1].trimmed();
    m.file_attach3 = s.attach[2].trimmed();
    m.subject = s.subject.trimmed();
    m.body = s.body.trimmed();
    return m;
}

} // namespace

loaded_mail_settings load_mail_settings(const store::login& who)
{
    loaded_mail_settings out;
    const auto user = user_repository(who.db()).load(who.actor.serial);
    if (user && !user->settings.mail.display_name.trimmed().isEmpty() && user->company == who.company) {
        const user_mail_settings& m = user->settings.mail;
        mail_settings& v = out.values;
        v.account = {m.display_name, m.address, m.user_name, open_password(m.sealed_pass_word, &out.password_failure),
                     m.server, m.port, m.ssl != 0};
        v.attach = {m.file_attach1, m.file_attach2, m.file_attach3};
        v.subject = m.subject;
        v.body = m.body;
        out.personal = true;
        return out;
    }
    sending::sending_setup company(mail_kind(), who, company_columns);
    const store::declared_row r = company.load(&out.password_failure);
    mail_settings& v = out.values;
    v.account = {r.text(QStringLiteral("display_name")), r.text(QStringLiteral("mail_address")),
                 r.text(QStringLiteral("user_name")),  r.text(QStringLiteral("pass_word")),
                 r.text(QStringLiteral("mail_server")), r.text(QStringLiteral("mail_port")),
                 r.value(QStringLiteral("ssl")).toLongLong() != 0};
    v.attach = {r.text(QStringLiteral("file_attach1")), r.text(QStringLiteral("file_attach2")),
                r.text(QStringLiteral("file_attach3"))};
    v.subject = r.text(QStringLiteral("subject"));
    v.body = r.text(QStringLiteral("body"));
    return out;
}

store::save_outcome save_company_mail_settings(const store::login& who, const mail_settings& s)
{
    const user_mail_settings m = user_columns(s);
    store::declared_row row{{QStringLiteral("display_name"), m.display_name},
                            {QStringLiteral("user_name"), m.user_name},
                            {QStringLiteral("pass_word"), s.account.password.trimmed()},
                            {QStringLiteral("mail_server"), m.server},
                            {QStringLiteral("mail_address"), m.address},
                            {QStringLiteral("mail_port"), m.port},
                            {QStringLiteral("ssl"), m.ssl},
                            {QStringLiteral("file_attach1"), m.file_attach1},
                            {QStringLiteral("file_attach2"), m.file_attach2},
                            {QStringLiteral("file_attach3"), m.file_attach3},
                            {QStringLiteral("subject"), m.subject},
                            {QStringLiteral("body"), m.body}};
    sending::sending_setup settings(mail_kind(), who, company_columns);
    settings.load();
    return settings.save(row);
}

void save_user_mail_settings(const store::login& who, const mail_settings& s)
{
    user_repository(who.db()).set_mail_settings(who.actor.serial, user_columns(s));
}

void clear_user_mail_settings(const store::login& who)
{
    user_repository(who.db()).set_mail_settings(who.actor.serial, user_mail_settings{});
}

} // namespace kavon::mail
