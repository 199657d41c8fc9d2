/*
 * Declares how work files are stored, as data for the shared register store rather than as save
 * code: table, key, columns, the unique rule, the usage rule and one check hook. The store is
 * handed a declaration per edition, and the hook validates and normalises the row passed to it. A
 * separate query proposes the next free code for the login's company.
 */
#include "secretariat/admin/work_file_register.h"

#include "database/connection.h"
#include "database/store/declared_query.h"

namespace kavon::secretariat {

namespace {

const QString code_box = QStringLiteral("Mserial");

// Accepts only the characters 0 to 9, so a sign, an inner blank, a decimal point or Persian digits
// make the text fail, as does an empty text.
bool digits_only(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The code must be digits, and a number above 0; the name must be given.
std::optional<store::save_outcome> check(store::declared_row& row)
{
    const QString code = row.text(QStringLiteral("serial")).trimmed();
    // toLongLong gives 0 for a number too large for 64 bits, so an overflowing code is refused
    // here just like "0" or "000".
    if (!digits_only(code) || code.toLongLong() <= 0)
        return store::save_outcome::refused(work_file_texts::code_missing, code_box);
    // Puts the number back in place of the typed text: " 007 " is checked as "007" and goes on as
    // 7. This happens before the name test, so the row is changed even when the name is then
    // refused.
    row.set(QStringLiteral("serial"), code.toLongLong());
    if (row.text(QStringLiteral("name")).trimmed().isEmpty())
        return store::save_outcome::refused(work_file_texts::name_missing, QStringLiteral("Mname"));
    return std::nullopt;
}

store::register_decl declare(letters::letter_edition edition)
{
    store::register_decl d;
    d.table = QStringLiteral("kavon_file");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("date"),   QStringLiteral("zonkan"),
                 QStringLiteral("name"),   QStringLiteral("mozoh"), QStringLiteral("attach")};
    d.untrimmed = {QStringLiteral("date")};   // a blank date keeps its mask
    store::unique_rule code;
    code.columns = {QStringLiteral("serial")};
    code.message = work_file_texts::code_taken;
    code.focus = code_box;
    code.fold = false;
    d.unique = {code};
    store::usage_decl usage;
    usage.domain = QStringLiteral("work_file");
    usage.column = QStringLiteral("serial");
    usage.keep = {QStringLiteral("serial")};
    usage.refuse_change = true;
    usage.change_focus = code_box;
    d.usage = usage;
    d.log_save = edition == letters::letter_edition::secretariat ? work_file_texts::secretariat_log_text
                                                                : work_file_texts::log_text;
    d.log_module = companies::module_log::automation;
    // The hook uses only the row being saved; the store, the other row and the answers play no
    // part in the check.
    d.hooks.check = [](store::register_store&, const store::declared_row*, store::declared_row& row,
                       const store::answers&) { return check(row); };
    return d;
}

} // namespace

std::shared_ptr<const store::register_decl> work_file_register(letters::letter_edition edition)
{
    // Both declarations are built once, on the first call, and shared as const by later callers.
    static const auto automation = std::make_shared<const store::register_decl>(declare(letters::letter_edition::automation));
    static const auto secretariat =
        std::make_shared<const store::register_decl>(declare(letters::letter_edition::secretariat));
    return edition == letters::letter_edition::secretariat ? secretariat : automation;
}

qint64 proposed_work_file_code(const store::login& who)
{
    store::declared_query q(who.db(), QStringLiteral("kavon_file"));
    q.equal(QStringLiteral("company"), who.company);
    // With no row for the company the scalar converts to 0, so the offer is 1; with a largest code
    // of 41 it is 42. The number is only read, not reserved, so the unique rule still decides at
    // save time.
    return q.last(QStringLiteral("serial")).select({QStringLiteral("serial")}).scalar().toLongLong() + 1;
}

} // namespace kavon::secretariat
