/*
 * Describes person collections to the kit's collection screen and adds a way to open a member's
 * card. The storage declaration and the member reader are joined in screen_decl(), which the
 * form's constructor passes to its base class. The form itself contributes a button in the tools
 * row and the rights to change and delete, while the base screen supplies the grid that
 * open_member_card() reads.
 */
#include "parties/person_collections.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::parties {

store::collection_decl person_collection_decl()
{
    store::collection_decl d;
    d.table = QStringLiteral("file_collection");
    d.member_column = QStringLiteral("person");
    d.kind_column = QStringLiteral("no_person");
    d.log_text = QStringLiteral(" مجموع اشخاص به شماره ");
    d.no_lines = QStringLiteral(" شخص وارد نشده است .... ثبت امكان پذير نيست ");
    return d;
}

std::vector<kit::collection_member> person_members(connection& conn, login_state& state)
{
    std::vector<kit::collection_member> out;
    // The positions follow the requested columns: code, name, kind. A kind that is not a number
    // converts to 0, and its card then opens as a legal person's.
    for (const QStringList& row : kit::shared_columns(conn, state, lookup_list::file_person,
                                                      {QStringLiteral("serial"), QStringLiteral("name"),
                                                       QStringLiteral("no_person")}))
        out.push_back({row[0], row[1], row[2].toInt()});
    return out;
}

namespace {

kit::collection_screen_decl screen_decl()
{
    kit::collection_screen_decl d;
    d.screen = kit::collection_screen_declaration(QStringLiteral("file_collection"),
                                                  QStringLiteral("مجموع اشخاص & اشخاص تجاري"), QString());
    // The screen takes the same declaration other callers get from person_collection_decl(), so
    // table and column names are kept in one place.
    d.store = person_collection_decl();
    d.code_heading = QStringLiteral("سريال");
    d.name_heading = QStringLiteral("نام شخص");
    d.ask_before_removing_lines = false;
    // Typing moves the list to the first person whose code begins with the
    // text; the code itself stays as typed.
    d.follow_typed = kit::collection_screen_decl::typed_match::prefix;
    d.members = person_members;
    return d;
}

} // namespace

person_collection_form::person_collection_form(login_state& state, kit::screen_access access, QWidget* parent)
    : collection_screen(screen_decl(), state, access, parent)
{
    auto* card = new QPushButton(QStringLiteral("شخص"), this);
    card->setObjectName(QStringLiteral("m_person"));
    card->setToolTip(QStringLiteral("نمايش اطلاعات شخص"));
    // Without this, Enter in a dialog could press the button and open a card by accident.
    card->setAutoDefault(false);
    connect(card, &QPushButton::clicked, this, &person_collection_form::open_member_card);
    tools_row()->insertWidget(0, card);
}

bool person_collection_form::open_member_card()
{
    // The grid's current row picks the member; a blank code, such as that of a line not filled in
    // yet, has no card to open and gives false.
    const kit::collection_member m = line(lines()->currentRow());
    if (m.code.trimmed().isEmpty())
        return false;
    return open_form(m.kind == 1 ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal"),
                     {{QStringLiteral("key"), m.code.trimmed()}});
}

record::record_rights person_collection_form::rights_now()
{
    // The login is built at each call, so the answer follows the rights held at that moment.
    const store::login who = kit::store_login(state(), access());
    return {who.allowed(QStringLiteral("right_file_updateable")), who.allowed(QStringLiteral("right_file_deleteable"))};
}

} // namespace kavon::parties
