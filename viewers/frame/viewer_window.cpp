/*
 * Joins a viewer's declaration to the document view it is shown in. The session constructor
 * gathers connection, actor and right and delegates to the other one, which starts the view. The
 * overrides then pass the view's calls on to the declared hooks and the viewer's own part, both of
 * which may be absent. add_viewer() keeps declarations by form name and builds a window from one
 * when its form is opened.
 */
#include "viewers/frame/viewer_window.h"

#include "access/user_rights.h"
#include "kit/child_screen.h"
#include "kit/declared_forms.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "viewers/frame/viewer_part.h"

namespace kavon::viewers {

namespace {

documents::referral_actor actor_of_session(const login_state& state)
{
    return {state.current_company, state.current_user_serial, state.current_user_name, state.today_persian};
}

std::unique_ptr<documents::document_view_rules> make_rules(const documents::document_view_decl& decl, connection& conn,
                                                           documents::referral_actor actor, bool may_view_documents)
{
    // rules() casts the view's rules to viewer_rules without a check, so this has to create that
    // type or one derived from it.
    return std::make_unique<viewer_rules>(decl, conn, std::move(actor), may_view_documents);
}

} // namespace

viewer_window::viewer_window(const viewer_descriptor& decl, login_state& state,
                             const std::optional<documents::captured_item>& item, qint64 key, QWidget* parent)
    : viewer_window(decl, kit::session_connection(state), actor_of_session(state),
                    current_rights().flags().can_view_documents, item, key, state.grid_layout_folder, parent)
{
}

viewer_window::viewer_window(const viewer_descriptor& decl, connection& conn, documents::referral_actor actor,
                             bool may_view_documents, const std::optional<documents::captured_item>& item, qint64 key,
                             const QString& layout_folder, QWidget* parent)
    : document_view(decl, conn, std::move(actor), may_view_documents, layout_folder, parent, make_rules),
      hooks_(decl)
{
    // Has to stay in this body: only after the base is constructed do virtual calls reach the
    // overrides here, and only then is hooks_ filled for them to read.
    start(item, key);
}

QWidget* viewer_window::own_part()
{
    if (hooks_.parts)
        part_ = hooks_.parts(*this);
    return part_;
}

void viewer_window::document_shown()
{
    // The part is filled before the hook runs, so the hook can rely on or alter what the part
    // shows.
    if (part_)
        part_->show_document();
    if (hooks_.show)
        hooks_.show(*this);
}

void viewer_window::activated_again()
{
    if (part_)
        part_->restyle();
}

bool viewer_window::lines_shown(std::vector<kit::field_row>& lines)
{
    // False leaves `lines` untouched.
    if (!hooks_.shown_lines)
        return false;
    lines = hooks_.shown_lines(*this);
    return true;
}

namespace {

kit::declared_forms<viewer_descriptor>& declared()
{
    // Created at first use, so a viewer may be registered while other files' static objects are
    // still being initialised.
    static kit::declared_forms<viewer_descriptor> all;
    return all;
}

} // namespace

const viewer_descriptor* viewer_of(const QString& form)
{
    return declared().of(form);
}

void add_viewer(viewer_descriptor decl)
{
    // The login is read when the form is opened, not when it is registered, so a viewer registered
    // before login still opens for the current user.
    declared().add(std::move(decl), [](const viewer_descriptor& held, const form_args& args) -> QWidget* {
        return new viewer_window(held, current_login(), documents::captured_item_of(args),
                                 kit::opening_key(args).toLongLong());
    });
}

request_approval goods_request_approval(const QString& table, const QString& lines_table)
{
    // Only the two table names vary between goods requests. The amounts are also among the line
    // columns; a column renamed in one list has to be renamed in both.
    request_approval a;
    a.table = table;
    a.lines_table = lines_table;
    a.code_column = QStringLiteral("part");
    a.line_columns = {QStringLiteral("quantity"), QStringLiteral("quantity_ok"), QStringLiteral("center"),
                      QStringLiteral("projeh"),   QStringLiteral("gharar"),      QStringLiteral("description")};
    a.amounts = {QStringLiteral("quantity"), QStringLiteral("quantity_ok")};
    return a;
}

} // namespace kavon::viewers
