/*
 * Describes the code and name change to the kit's shared change screen, once for centres and once
 * for projects. The declaration carries the texts and box names of the screen and a set of
 * callbacks: they fetch the entries, shape the typed code, ask for confirmation and run the
 * change. The callbacks hold no data of their own beyond the kind; the company and the user come
 * from the login state at each call.
 */
#include "centres/code_change.h"

#include "centres/centre_kind.h"
#include "centres/code_tools.h"
#include "centres/shared_list.h"
#include "database/store/final_use.h"
#include "kit/session.h"
#include "kit/change/code_change_form.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::centres {

namespace {

kit::code_change_outcome outcome_of(const tool_result& r) { return {r.done, r.message, r.focus}; }

kit::code_change_declaration declared(const centre_kind& kind)
{
    // The column name decides between the two sets of texts and names; a kind with another column
    // than `center` is treated as projects.
    const bool c = kind.use_column == QLatin1String("center");
    kit::code_change_declaration d;
    d.form_name = c ? QStringLiteral("center_rename_code") : QStringLiteral("projeh_rename_code");
    d.caption = c ? QStringLiteral("تغيير كد و نام مراكز & امكانات") : QStringLiteral("تغيير كد و نام پروژه ها & امكانات");
    d.code_mode_name = c ? QStringLiteral("code_center") : QStringLiteral("code_projeh");
    d.code_mode_text = c ? QStringLiteral("كد مركز") : QStringLiteral("كد پروژه");
    d.name_mode_name = c ? QStringLiteral("name_center") : QStringLiteral("name_projeh");
    d.name_mode_text = c ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه");
    d.list_name = c ? QStringLiteral("center_list") : QStringLiteral("projeh_list");
    d.list_caption = c ? QStringLiteral("نام مركز قديمي") : QStringLiteral("نام پروژه قديمي");
    d.list_headings = c ? QStringList{QStringLiteral("كد مركز"), QStringLiteral("نام مركز")}
                        : QStringList{QStringLiteral("كد پروژه"), QStringLiteral("نام پروژه")};
    d.old_code_name = c ? QStringLiteral("center_old") : QStringLiteral("projeh_old");
    d.new_code_name = c ? QStringLiteral("mcenter") : QStringLiteral("mprojeh");
    d.with_final_text = QStringLiteral("با اسناد قطعي");
    d.list_width = 220;
    d.name_width = 30;
    // The callbacks are stored in the declaration and run long after this function has returned,
    // so they keep a pointer to the kind. The kind must therefore live as long as the declaration.
    const centre_kind* k = &kind;
    // The register is read a page at a time: the entries matching what is
    // typed.
    d.entries = [k](connection& conn, login_state& state, const QString& text, bool exact) {
        std::vector<kit::code_change_entry> out;
        for (const auto& [code, name] : shared_page(conn, state, *k, text, exact))
            out.push_back({code, name});
        return out;
    };
    d.normalise_code = [](const QString& typed, int) {
        // A typed "7" becomes "007". Blank input stays empty, because padding it would turn it
        // into the code "000".
        const QString t = trim_blanks(typed);
        return t.isEmpty() ? QString() : zero_pad(t, 3);
    };
    // The new code is at most as long as the old one.
    d.code_width = [](connection&, login_state&, const kit::code_change_entry* chosen) {
        // A chosen code "007" allows three characters; with no entry chosen the width is 0.
        return chosen ? int(chosen->code.trimmed().size()) : 0;
    };
    d.change = [k](connection& conn, login_state& state, const kit::code_change_request& r, bool code_mode,
                   const std::function<bool()>& go_on, work_progress& progress) {
        // Only the code change takes the progress object, since it rewrites many tables; the name
        // change updates one record. Both ask `go_on` after their input checks and before they
        // write.
        return outcome_of(code_mode ? change_code(conn, *k, state.current_company, r.old_code, r.new_code,
                                                  kit::actor_of(state), go_on, progress)
                                    : change_name(conn, *k, state.current_company, r.old_code, r.new_name,
                                                  kit::actor_of(state), go_on));
    };
    d.confirm = [k](QWidget* owner, connection& conn, login_state& state, const kit::code_change_request& r) {
        // The check for final documents comes before the question, so a refused change is
        // explained and the user isn't asked to confirm it. Ticking the final documents box skips
        // this check but not the question.
        if (!r.with_final)
            if (const std::optional<QString> use = store::final_use(conn, k->use_column, state.current_company, r.old_code)) {
                msg_box(*use, owner);
                return false;
            }
        return msg_yesno(change_question(), owner) == 1;
    };
    d.done_text = change_done();
    return d;
}

} // namespace

const kit::code_change_declaration& code_change_of(const centre_kind& kind)
{
    // Both declarations are built on the first call and kept until the program ends, so the
    // returned reference stays valid for the screens that hold it.
    static const kit::code_change_declaration centres = declared(centre());
    static const kit::code_change_declaration projects = declared(project());
    return kind.use_column == QLatin1String("center") ? centres : projects;
}

} // namespace kavon::centres
