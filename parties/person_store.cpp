#include "parties/person_store.h"

#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "parties/party_settings.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"

namespace kavon::parties {

namespace {

using store::declared_query;
using store::declared_row;

const QString serial = QStringLiteral("serial");
} // namespace

person_store::person_store(connection& conn, const login_state& state, person_kind kind)
    : conn_(conn), state_(state), kind_(kind), codes_(codes_of(kind)),
      width_(read_party_settings(conn, state.current_company).serial_width)
{
}

declared_query person_store::persons() const
{
    declared_query q(conn_, QStringLiteral("file_person"));
    q.equal(QStringLiteral("company"), state_.current_company).equal(QStringLiteral("no_person"), codes_.no_person);
    return q;
}

std::optional<declared_row> person_store::row(const QString& code) const
{
    const auto rows = persons().select(person_register(kind_)->columns).equal(serial, code.trimmed()).limit(1).rows();
    if (rows.empty())
        return std::nullopt;
    declared_row out;
    for (int i = 0; i < rows.columns().size(); ++i)
        out.set(rows.columns()[i], rows.rows().front()[i]);
    return out;
}

namespace {
std::optional<QString> key_text(const std::optional<QVariant>& key)
{
    if (!key)
        return std::nullopt;
    return key->toString();
}
} // namespace

std::optional<QString> person_store::first_code() const { return key_text(persons().first(serial).navigated_key()); }
std::optional<QString> person_store::last_code() const { return key_text(persons().last(serial).navigated_key()); }

std::optional<QString> person_store::code_after(const QString& code) const
{
    return key_text(persons().next_after(serial, code.trimmed()).navigated_key());
}

std::optional<QString> person_store::code_before(const QString& code) const
{
    return key_text(persons().previous_before(serial, code.trimmed()).navigated_key());
}

std::optional<QString> person_store::opening_code(const QString& handed) const
{
    if (!handed.trimmed().isEmpty() && persons().equal(serial, handed.trimmed()).exists())
        return handed.trimmed();
    return last_code();
}

signature_samples person_store::signatures(const QString& code) const
{
    store::page_store pages(conn_, {state_.current_company, codes_.signatures, code_number(code)});
    return {pages.page(1).value_or(QByteArray()), pages.page(2).value_or(QByteArray())};
}

std::vector<history_line> person_store::history(const QString& code) const
{
    std::vector<history_line> out;
    for (const QVariantList& h :
         conn_.rows(QStringLiteral("SELECT carbar, amal, datetime FROM file_sanad_save WHERE company = ? AND "
                                   "no_sanad = ? AND sanad = ? ORDER BY datetime"),
                    {state_.current_company, codes_.history, code_number(code)}))
        out.push_back({h[0].toString(), h[1].toString(), h[2].toString()});
    return out;
}

QString person_store::person_title(const QString& code) const
{
    const auto rows = conn_.rows(QStringLiteral("SELECT family, name, laghab FROM file_person WHERE company = ? AND "
                                                "serial = ?"),
                                 {state_.current_company, code.trimmed()});
    if (code.trimmed().isEmpty() || rows.empty())
        return QString();
    return rows[0][0].toString() + u' ' + rows[0][1].toString() + u' ' + rows[0][2].toString();
}

QString person_store::next_code() const { return next_person_code(conn_, state_.current_company); }

std::optional<QString> person_store::code_after_delete(const QString& code) const
{
    if (kind_ == person_kind::legal)
        if (std::optional<QString> next = code_after(code))
            return next;
    return last_code();
}

void person_store::set_sales_agent(const QStringList& codes, const QString& agent_code)
{
    // A statement per few thousand persons (the engines' bound-value limits).
    constexpr qsizetype chunk = 5000;
    for (qsizetype from = 0; from < codes.size(); from += chunk) {
        const QStringList part = codes.mid(from, chunk);
        QVariantList params{agent_code.trimmed(), codes_.no_person, state_.current_company};
        for (const QString& c : part)
            params << c.trimmed();
        conn_.exec(QStringLiteral("UPDATE file_person SET person_sale = ? WHERE no_person = ? AND company = ? AND "
                                  "serial IN (%1)")
                       .arg(QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   params);
    }
}

} // namespace kavon::parties
