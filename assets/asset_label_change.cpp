/*
 * Moves one asset card to a new label, from the dialog down to the database. The page's run
 * handler hands both boxes to `change_label`, which runs `label_change_check` before asking the
 * user and again inside the rewrite, since the answer may take a while. A refusal travels back as
 * a message and the box to focus, and the handler turns it into the page's save outcome. Database
 * errors end in that handler, as a report.
 */
#include "assets/asset_label_change.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/code_rewrite.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "services/ui/messages.h"

namespace kavon::assets {

std::optional<label_change_refusal> label_change_check(connection& conn, short company, const QString& old_label,
                                                       const QString& new_label)
{
    const QString from = old_label.trimmed(), to = new_label.trimmed();
    if (from.isEmpty())
        return label_change_refusal{label_change_texts::no_old, QStringLiteral("part_old")};
    if (to.isEmpty())
        return label_change_refusal{label_change_texts::no_new, QStringLiteral("part_new")};
    // Answers two questions with one read: nullopt means the company has no such card, a value is
    // the card's state. A NULL `final` comes back as an empty text, so that card exists and counts
    // as not final.
    const auto final_of = [&](const QString& label) -> std::optional<QString> {
        const std::vector<QVariantList> rows =
            conn.rows(QStringLiteral("SELECT final FROM amval_sanad WHERE company = ? AND label = ?"), {company, label});
        if (rows.empty())
            return std::nullopt;
        return rows.front().at(0).toString().trimmed();
    };
    const std::optional<QString> old_final = final_of(from);
    if (!old_final)
        return label_change_refusal{label_change_texts::old_missing, QStringLiteral("part_old")};
    if (*old_final == QLatin1String("1"))
        return label_change_refusal{label_change_texts::old_final, QString()};
    // Giving the same label twice ends here too: "A1" to "A1" finds the old card itself under the
    // new label.
    if (final_of(to))
        return label_change_refusal{label_change_texts::new_taken, QStringLiteral("part_old")};
    return std::nullopt;
}

std::optional<label_change_refusal> change_label(const store::login& who, const QString& old_label,
                                                 const QString& new_label, const std::function<bool()>& go_on)
{
    if (auto refused = label_change_check(who.db(), who.company, old_label, new_label))
        return refused;
    // Asked before the rewrite starts, so no lock is held while the user thinks. The refusal
    // without a message tells a declined question from nullopt, which means done.
    if (go_on && !go_on())
        return label_change_refusal{};
    const QString from = old_label.trimmed(), to = new_label.trimmed();
    // The rewrite's callback can hand back only a text; the whole refusal, with its box, is kept
    // here for the return below.
    std::optional<label_change_refusal> inside_refusal;
    const std::optional<QString> refused = store::rewrite_code(
        who, QStringLiteral("asset_label"), from, to,
        store::write_log{QStringLiteral("تغيير"), label_change_texts::log_text + from + QStringLiteral(" به ") + to,
                         companies::module_log::amval},
        {}, [&](connection& conn) -> std::optional<QString> {
            // A station may have changed the cards since the checks.
            inside_refusal = label_change_check(conn, who.company, from, to);
            return inside_refusal ? std::optional<QString>(inside_refusal->message) : std::nullopt;
        });
    // With `inside_refusal` empty the text did not come from the second check, so it is passed on
    // without a box to focus.
    if (refused)
        return inside_refusal ? inside_refusal : label_change_refusal{*refused, QString()};
    return std::nullopt;
}

kit::settings_page_decl label_change_page()
{
    kit::settings_page_decl d;
    d.form_name = label_change_texts::form;
    d.caption = label_change_texts::caption;
    // Centred across the screen, a quarter of the height it leaves free
    // above it.
    d.dialog_top_share = 0.25;
    // The names `part_old` and `part_new` are also the keys `run` reads its values by and the
    // focus names the checks return; rename them together.
    d.fields = {kit::field(QStringLiteral("part_old"), QStringLiteral("كد قديمي"), QStringLiteral("part_old"), 20),
                kit::field(QStringLiteral("part_new"), QStringLiteral("كد جديد"), QStringLiteral("part_new"), 20)};
    d.run = [](kit::settings_page& page, const kit::field_row& values) {
        try {
            const std::optional<label_change_refusal> refused =
                change_label(kit::store_login(page.state()), values.value(QStringLiteral("part_old")).toString(),
                             values.value(QStringLiteral("part_new")).toString(),
                             [] { return ask_question(label_change_texts::question); });
            return refused ? store::save_outcome::refused(refused->message, refused->focus) : store::save_outcome::done();
        } catch (const db_error& e) {
            report_db_error(e);
            // The error has been reported already, so the outcome carries no second message; it
            // still counts as refused, which keeps the done notice away.
            return store::save_outcome::refused(QString());
        }
    };
    d.ok_caption = QStringLiteral("تاييد");
    d.cancel_caption = QStringLiteral("خروج");
    d.ok_button = QStringLiteral("Command1");
    d.cancel_button = QStringLiteral("Command2");
    d.done_notice = label_change_texts::done;
    d.in_dialog = true;
    d.note_name = QStringLiteral("Text5");
    d.note = label_change_texts::note;
    // The dialog has no key handling of its own: Esc leaves it open.
    d.escape_closes = false;
    d.actions = {kit::page_action{label_change_texts::help_name, label_change_texts::help_text, {},
                                  [](kit::settings_page&) {
                                      open_form(QStringLiteral("help_system"),
                                                {{QStringLiteral("help_form_caption"), label_change_texts::caption},
                                                 {QStringLiteral("help_form_name"), label_change_texts::form}});
                                  }}};
    // The settings' right, which opens this screen, is read again at the
    // change.
    d.right = QStringLiteral("menu_amval_setup");
    return d;
}

} // namespace kavon::assets
