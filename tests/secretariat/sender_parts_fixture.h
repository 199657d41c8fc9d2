#pragma once
// The screen the parts of a sender screen stand on, as a small stand-in
// over a real document store: the number shown, whether a new one is
// typed, and the tables a sender document reaches.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "database/connection.h"
#include "services/login_state.h"
#include "secretariat/workflow/sender_host.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/support/store_login.h"

namespace kavon::test {

inline const QStringList sender_tables = {
    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_payam"), QStringLiteral("kavon_sanad"),
    QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"), QStringLiteral("data_public"),
    QStringLiteral("pictures"), QStringLiteral("Data_wav"), QStringLiteral("Data_sign"),
    QStringLiteral("list_desc"), QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control"),
    QStringLiteral("tables_status")};

class sender_stand_in : public secretariat::sender_host {
public:
    sender_stand_in(connection& conn, secretariat::sender_kind kind, short company = 1,
                    std::function<bool(const QString&)> may = {})
        : store_(login_of(conn, company, std::move(may)), kind)
    {
        session_.current_company = company;
        session_.current_user_name = QStringLiteral("tester");
    }

    login_state& session() const override { return session_; }
    secretariat::sender_store& documents() override { return store_; }
    secretariat::sender_kind kind() const override { return store_.kind(); }
    qint64 shown_number() const override { return number; }
    bool adding() const override { return new_one; }
    bool shown_final() const override { return false; }
    QString subject() const override { return {}; }
    QWidget* host_widget() override { return &widget_; }
    void reload_shown() override { ++reloads; }

    qint64 number = 0;
    bool new_one = false;
    int reloads = 0;

private:
    static store::login login_of(connection& conn, short company, std::function<bool(const QString&)> may)
    {
        store::login l = store_login(conn, company);
        l.may = std::move(may);
        return l;
    }
    mutable login_state session_;
    secretariat::sender_store store_;
    QWidget widget_;
};

// A file of `bytes` written into `dir`; its path.
inline QString write_test_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

} // namespace kavon::test
