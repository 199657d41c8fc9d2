/*
 * Turns a base list into the declaration of a pick box, optionally with a blank first row and a
 * button that opens the list's editor. The row function built here carries its own base_lists
 * reader, so repeated fills reuse the rows until the list's change time moves.
 */
#include "masterdata/lists/base_list_field.h"

#include <memory>

#include "kit/session.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_form.h"
#include "services/login_state.h"

namespace kavon::masterdata {

kit::list_rows base_list_rows(list_store store, int code)
{
    // Copies of the returned function share this one reader through the pointer, and with it the
    // rows already read.
    auto lists = std::make_shared<base_lists>();
    return [lists, store, code] {
        // Session, connection and company are looked up at each call, so a box declared before a
        // change of company still fills for the current one.
        login_state& state = current_login();
        connection& conn = kit::session_connection(state);
        const list_definition* def = find_list(store, code);
        const auto list = def ? lists->use(conn, *def, state.current_company)
                              : lists->use(conn, store, code, state.current_company);
        std::vector<QStringList> rows;
        rows.reserve(list->entries.size());
        for (const list_entry& e : list->entries)
            rows.push_back({e.name.trimmed(), e.code});
        return rows;
    };
}

kit::field_decl base_list_field(QString box, QString caption, QString column, int longest, list_store store, int code)
{
    return kit::list_field(std::move(box), std::move(caption), std::move(column), longest, base_list_rows(store, code));
}

kit::field_decl base_list_field_with_editor(QString box, QString caption, QString column, int longest,
                                            list_store store, int code, QString opener, QString button)
{
    kit::field_decl f = base_list_field(std::move(box), std::move(caption), std::move(column), longest, store, code);
    // The old function is moved into the capture before f.rows is assigned; calling f.rows from
    // inside would make it call itself.
    f.rows = [rows = std::move(f.rows)] {
        std::vector<QStringList> out = rows();
        out.insert(out.begin(), QStringList{QString(), QString()});
        return out;
    };
    const list_definition* editor = find_list(store, code);
    // A list without a screen gives an empty form name.
    const QString form = editor ? QString::fromLatin1(editor->form) : QString();
    return f.with_button(button, [opener = std::move(opener), button, form] { open_list_from(opener, button, form); });
}

} // namespace kavon::masterdata
