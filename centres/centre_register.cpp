/*
 * Declares the centre and project registers for the shared register store and supplies the check
 * run on a row to be saved. The check may alter the row, padding the code and defaulting the
 * active flag, or refuse it with a message and the box to return to. Each declaration is built
 * once and shared by its callers. The code width is not a setting: it is worked out from the codes
 * the company already has.
 */
#include "centres/centre_register.h"

#include "centres/centre_kind.h"
#include "database/connection.h"
#include "services/data/text_helpers.h"

namespace kavon::centres {

namespace {

// True for an empty string as well; check tests for that separately.
bool all_zeros(const QString& code)
{
    for (const QChar ch : code)
        if (ch != QLatin1Char('0'))
            return false;
    return true;
}

// Must match the box name the form declares, as a refusal names the box by it.
QString code_box(const centre_kind& kind)
{
    return kind.has_accounts ? QStringLiteral("Mcenter_code") : QStringLiteral("Mprojeh_code");
}

QString name_box(const centre_kind& kind)
{
    return kind.has_accounts ? QStringLiteral("Mcenter_name") : QStringLiteral("Mprojeh_name");
}

// Returns an outcome only to refuse; an empty optional lets the save go on. A null stored row
// means a new record. The first failing rule ends the check, so one message is given at a time.
std::optional<store::save_outcome> check(const centre_kind& kind, store::register_store& s,
                                         const store::declared_row* stored, store::declared_row& row)
{
    // A subsidiary account paired with a detail account must take details.
    const char* const pairs[2][3] = {{"moein1", "taf1", "moein_list1"}, {"moein2", "taf2", "moein_list2"}};
    // The flag stands in the loop condition, so for projects the body never runs.
    for (int i = 0; kind.has_accounts && i < 2; ++i) {
        const QString moein = trim_blanks(row.text(QLatin1String(pairs[i][0])));
        if (moein.isEmpty() || trim_blanks(row.text(QLatin1String(pairs[i][1]))).isEmpty())
            continue;
        // A null answer turns into 0 and refuses the save just as a stored 0 does.
        const QVariant ok = s.conn().scalar(
            QStringLiteral("SELECT taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab = 4 AND number = ?"),
            {s.who().company, moein});
        if (ok.toInt() == 0)
            return store::save_outcome::refused(account_needs_detail(), QLatin1String(pairs[i][2]));
    }
    // Every code of a company has the company's width: a shorter one is
    // filled with zeros, a longer one is no code of the register.
    const int width = code_width(s.conn(), kind, s.who().company);
    QString code = trim_blanks(row.text(kind.code_column));
    // With width 5, 12 becomes 00012. A blank code is left blank, and 0 becomes all zeros; both
    // are refused below as missing.
    if (!code.isEmpty())
        code = zero_pad(code, width);
    // Written back so that the padded code, not the typed one, goes on with the row.
    row.set(kind.code_column, code);
    if (code.isEmpty() || all_zeros(code) || code.size() != width)
        return store::save_outcome::refused(kind.code_missing, code_box(kind));
    if (trim_blanks(row.text(kind.name_column)).isEmpty())
        return store::save_outcome::refused(kind.name_missing, name_box(kind));
    // A new record starts active unless told otherwise.
    if (!stored && (!row.contains(QStringLiteral("active")) || row.value(QStringLiteral("active")).isNull()))
        row.set(QStringLiteral("active"), 1);
    return std::nullopt;
}

store::register_decl declare(const centre_kind& kind)
{
    store::register_decl d;
    d.table = kind.table;
    d.key_columns = {kind.code_column};
    d.columns = {kind.code_column,  kind.name_column,   kind.class_column,
                 kind.group_column, kind.attach_column, QStringLiteral("active")};
    // Added for centres only, matching the account fields of the form.
    if (kind.has_accounts)
        d.columns << QStringLiteral("moein1") << QStringLiteral("taf1") << QStringLiteral("moein2")
                  << QStringLiteral("taf2");
    // A stored duplicate made before still blocks every edit, as it always did.
    store::unique_rule code;
    code.columns = {kind.code_column};
    code.message = kind.code_taken;
    code.focus = code_box(kind);
    code.fold = false;
    // The rule is applied even when an edit leaves the code as it was; the name rule below does
    // the same.
    code.only_when_changed = false;
    store::unique_rule name;
    name.columns = {kind.name_column};
    name.message = kind.name_taken;
    name.focus = name_box(kind);
    name.only_when_changed = false;
    d.unique = {code, name};
    store::usage_decl usage;
    usage.domain = kind.usage_domain;
    usage.column = kind.code_column;
    // These are the values the usage check holds on to for a record already in use; the other
    // columns stay open to editing.
    usage.keep = {kind.code_column, kind.name_column};
    usage.question = kind.used_question;
    usage.ask_always = true;
    d.usage = usage;
    d.log_save = kind.log_save;
    d.log_remove = kind.log_remove;
    d.stamps = {int(kind.status)};
    // The hook holds the kind by reference and lives as long as the static declaration, so the
    // kind must be static too, as centre() and project() are.
    d.hooks.check = [&kind](store::register_store& s, const store::declared_row* stored, store::declared_row& row,
                            const store::answers&) { return check(kind, s, stored, row); };
    return d;
}

} // namespace

std::shared_ptr<const store::register_decl> centre_register(const centre_kind& kind)
{
    static const auto centres = std::make_shared<const store::register_decl>(declare(centre()));
    static const auto projects = std::make_shared<const store::register_decl>(declare(project()));
    // Compares addresses, not contents: pass centre() or project() itself, since a copy of the
    // centre kind would get the project register.
    return &kind == &centre() ? centres : projects;
}

int code_width(connection& conn, const centre_kind& kind, int company)
{
    const QVariant largest = conn.scalar(
        QStringLiteral("SELECT max(%1) FROM %2 WHERE company = ?").arg(kind.code_column, kind.table), {company});
    // No codes gives 3, a largest code of 045 gives 3, and 00123 gives 5. Any length other than
    // three counts as 5, so once the codes are widened new ones are padded to five.
    return largest.isNull() || largest.toString().size() == 3 ? 3 : 5;
}

} // namespace kavon::centres
