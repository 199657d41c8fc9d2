/*
 * Fills in one declaration for the kit's code change screen, so that the screen can give a person
 * of the current company a new code or a new name. The entries lambda reads the persons and packs
 * kind, first name and family name into each entry's data; the family and width choices later read
 * the kind back from there. When a change runs, the mode decides between change_person_code and
 * change_person_name, and their result is handed back field by field. The declaration is built
 * once and shared, so its lambdas capture nothing from it and get the connection and login state
 * as arguments.
 */
#include "parties/person_code_change.h"

#include <QCollator>
#include <algorithm>

#include "database/connection.h"
#include "database/sqlite_extras.h"
#include "kit/session.h"
#include "kit/change/code_change_form.h"
#include "parties/party_settings.h"
#include "parties/person_renaming.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::parties {

namespace {

// An entry's data: the person's kind, first name and family name.
bool is_natural(const kit::code_change_entry& e) { return e.data.toList().value(0).toInt() == 1; }

kit::code_change_declaration declared()
{
    kit::code_change_declaration d;
    d.form_name = QStringLiteral("file_unreal_rename_code");
    d.caption = QStringLiteral("تغيير كد و نام اشخاص & اشخاص تجاري");
    d.code_mode_name = QStringLiteral("code_file");
    d.code_mode_text = QStringLiteral("كد شخص");
    d.name_mode_name = QStringLiteral("name_file");
    d.name_mode_text = QStringLiteral("نام شخص");
    d.list_name = QStringLiteral("file_list");
    d.list_caption = QStringLiteral("نام شخص قديمي");
    d.old_code_name = QStringLiteral("file_old");
    d.new_code_name = QStringLiteral("mfile");
    d.list_headings = {QStringLiteral("سريال"), QStringLiteral("نام")};
    d.list_width = 260;
    d.name_width = 40;
    d.family_caption = QStringLiteral("فاميلي جديد");
    // The persons of the company as the shared person list names and
    // orders them: by name, the code after it.
    d.entries = [](connection& conn, login_state& state, const QString&, bool) {
        std::vector<kit::code_change_entry> out;
        // The order by serial matters even though the list is sorted again below: the stable sort
        // leaves persons with equal names in this order.
        for (const QVariantList& r : conn.rows(QStringLiteral("SELECT serial, family, name, laghab, no_person FROM file_person "
                                                              "WHERE company = ? ORDER BY serial"),
                                               {state.current_company})) {
            // The data list is ordered kind, name, family, while the query returns family before
            // name. Position 0 must stay the kind, since is_natural reads it there; a missing
            // value would read as 0 and count as a legal person.
            out.push_back({r.at(0).toString().trimmed(),
                           joined_words({r.at(1).toString(), r.at(2).toString(), r.at(3).toString()}),
                           QVariantList{r.at(4).toInt(), r.at(2).toString().trimmed(), r.at(1).toString().trimmed()}});
        }
        const QCollator order = persian_collator();
        std::stable_sort(out.begin(), out.end(), [&order](const kit::code_change_entry& a, const kit::code_change_entry& b) {
            return order.compare(a.name, b.name) < 0;
        });
        return out;
    };
    d.normalise_code = [](const QString& typed, int width) { return typed_person_code(typed, width); };
    // The width is read from the party settings at each call and does not depend on the entry, so
    // every person of a company gets the same code width.
    d.code_width = [](connection& conn, login_state& state, const kit::code_change_entry*) {
        return read_party_settings(conn, state.current_company).serial_width;
    };
    d.has_family = is_natural;
    // A natural person's first name gets 20 characters because the family name has its own box;
    // any other kind has one name of up to 40.
    d.chosen_name_width = [](const kit::code_change_entry& e) { return is_natural(e) ? 20 : 40; };
    d.right_form = QStringLiteral("file_setup");
    // Only the code change reports progress; both changes receive go_on. The old code identifies
    // the person in either mode.
    d.change = [](connection& conn, login_state& state, const kit::code_change_request& r, bool code_mode,
                  const std::function<bool()>& go_on, work_progress& progress) {
        const renaming_result out =
            code_mode ? change_person_code(conn, state.current_company, r.old_code, r.new_code, kit::actor_of(state),
                                           go_on, progress)
                      : change_person_name(conn, state.current_company, r.old_code, r.chosen_name, r.new_name,
                                           r.new_family, kit::actor_of(state), go_on);
        return kit::code_change_outcome{out.done, out.message, out.focus};
    };
    d.confirm = [](QWidget* owner, connection&, login_state&, const kit::code_change_request&) {
        return msg_yesno(renaming_texts::question, owner) == 1;
    };
    d.done_text = renaming_texts::done;
    return d;
}

} // namespace

const kit::code_change_declaration& person_code_change()
{
    // The first call builds the declaration, and the returned reference stays valid until the
    // program ends.
    static const kit::code_change_declaration d = declared();
    return d;
}

} // namespace kavon::parties
