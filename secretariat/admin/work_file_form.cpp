/*
 * Adapts the general record screen to work files. `declaration` describes the fields, the list and
 * the search filters for an edition, and the base class runs the screen from it. The overrides
 * deal mostly with the code: blank search bounds become "0", an empty screen shows "0", and a new
 * record gets a proposed code. The box names given in the declaration are the keys by which the
 * other methods find their widgets, so both must change together.
 */
#include "secretariat/admin/work_file_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "kit/search/search_panel.h"

#include "database/db_error.h"
#include "kit/session.h"
#include "secretariat/registers/register_screen.h"
#include "secretariat/admin/work_file_register.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

using kit::field_kind;

// The editions differ in form name, caption, register, delete notice and the place of the code in
// the list. Fields, filters, table and right are the same, so both work on the one table
// `kavon_file`.
record::record_screen_declaration work_file_form::declaration(letters::letter_edition edition)
{
    const bool secretariat = edition == letters::letter_edition::secretariat;
    record::record_screen_declaration d;
    d.form_name = secretariat ? QStringLiteral("kavon_file") : QStringLiteral("kavon_auto_file");
    d.caption = secretariat ? QStringLiteral("تعريف پرونده هاي كاري & کاونخانه")
                            : QStringLiteral("تعريف پرونده هاي كاري & اتوماسيون اداري");
    d.deleted_notice = !secretariat;
    compute_search(d);
    d.delete_question = work_file_texts::delete_question;
    d.reg = work_file_register(edition);
    d.table = QStringLiteral("kavon_file");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("Mserial");
    d.right_key = QStringLiteral("MENU_KAVON_UPDATEABLE");
    d.list_headers = {QStringLiteral("زونكن"), QStringLiteral("نام پرونده"), QStringLiteral("موضوع"),
                      QStringLiteral("تاريخ"), QStringLiteral("كد")};
    // Pairs with `list_headers` by position: the first header stands over `zonkan` and the last
    // over `serial`. Add or move entries in both lists together.
    d.list_columns = {QStringLiteral("zonkan"), QStringLiteral("name"), QStringLiteral("mozoh"), QStringLiteral("date"),
                      QStringLiteral("serial")};
    // Both list what their search found (nothing before a search): the
    // secretariat with the code leading, the automation with it last. The
    // widths count the code first.
    d.list_key_in_place = !secretariat;
    // These do not follow the order of `list_columns`: 1270 belongs to `serial`, which is last
    // there, then 1746 to `zonkan`, 4815 to `name`, 3149 to `mozoh` and 1773 to `date`.
    d.list_twips = {1270, 1746, 4815, 3149, 1773};

    d.fields = {
        kit::field(QStringLiteral("Mserial"), QStringLiteral("كد پرونده"), QStringLiteral("serial"), 5,
                   field_kind::number)
            .must(work_file_texts::code_missing),
        kit::field(QStringLiteral("Mname"), QStringLiteral("نام پرونده"), QStringLiteral("name"), 30)
            .must(work_file_texts::name_missing),
        kit::field(QStringLiteral("mmozoh"), QStringLiteral("موضوع پرونده"), QStringLiteral("mozoh"), 30),
        kit::field(QStringLiteral("MZONKAN"), QStringLiteral("شماره زونكن"), QStringLiteral("zonkan"), 15),
        kit::field(QStringLiteral("mdate"), QStringLiteral("تاريخ ثبت"), QStringLiteral("date"), 10, field_kind::date),
        kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 1000,
                   field_kind::notes),
    };

    using filter = kit::filter_decl;
    filter codes{filter::kind::range, QStringLiteral("m_serial1"), QStringLiteral("از كد پرونده"),
                 QStringLiteral("serial")};
    codes.number = true;
    // A bound of 0 counts as no bound. `search()` relies on this when it writes "0" into a blank
    // box; without it a blank upper bound would become a real limit of 0.
    codes.zero_open = true;
    codes.to_box = QStringLiteral("m_serial2");
    codes.copy_button = QStringLiteral("SSCommand15");
    filter dates{filter::kind::date_range, QStringLiteral("m_date1"), QStringLiteral("از تاريخ ثبت"),
                 QStringLiteral("date")};
    dates.to_box = QStringLiteral("m_date2");
    dates.copy_button = QStringLiteral("SSCommand14");
    // Builds a filter that looks for the typed words anywhere in one column. The caption is
    // Persian and is read as UTF-8; box and column names are plain Latin-1.
    const auto words = [](const char* box, const char* caption, const char* column) {
        return filter{filter::kind::contains, QLatin1String(box), QString::fromUtf8(caption), QLatin1String(column)};
    };
    d.search_filters = {codes,
                        dates,
                        words("m_name", "نام پرونده", "name"),
                        words("m_mozoh", "موضوع پرونده", "mozoh"),
                        words("m_zonkan", "شماره زونكن", "zonkan"),
                        words("m_attach", "ملاحظات", "attach")};
    return d;
}

// `declaration` is static, so it can be called here before the base class and the members exist.
// The login is kept by reference for `prepare_new`, so it must outlive the form.
work_file_form::work_file_form(login_state& state, kit::screen_access access, QWidget* parent,
                               letters::letter_edition edition)
    : record_screen(declaration(edition), access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    // "پاك كن" empties every filter box (the date boxes back to the mask).
    if (QPushButton* clear = add_search_button(QStringLiteral("m_undo"), QStringLiteral("پاك كن")))
        connect(clear, &QPushButton::clicked, this, [this] { search_panel()->clear(); });
    // The filter boxes hold no more than the columns they look in.
    for (const auto& [name, length] : {std::pair{"m_serial1", 5}, {"m_serial2", 5}, {"m_name", 40}, {"m_mozoh", 40},
                                       {"m_zonkan", 20}, {"m_attach", 40}})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)))
            box->setMaxLength(length);
}

// Only blank bounds are filled, and before the base search runs; a typed bound stays. A blank
// start with 50 as the end becomes 0 to 50, which lists every code up to 50.
bool work_file_form::search()
{
    // A blank code bound reads "0" (no bound) once the search has run.
    for (const char* name : {"m_serial1", "m_serial2"})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)); box && box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    return record_screen::search();
}

void work_file_form::state_changed()
{
    // With no file the code box reads "0".
    if (machine().state() != record::record_state::empty)
        return;
    if (auto* code = field_as<QLineEdit>(QStringLiteral("Mserial"))) {
        // The "0" is only for show, so the signals are held back; otherwise `setText` would
        // announce a change to whatever listens to the box. The blocker lets go at the end of this
        // block.
        const QSignalBlocker quiet(code);
        code->setText(QStringLiteral("0"));
    }
}

// The base prepares the blank record first and the proposed code is written over it; the other way
// round, the base could wipe the proposal.
void work_file_form::prepare_new()
{
    record_screen::prepare_new();
    auto* code = field_as<QLineEdit>(QStringLiteral("Mserial"));
    if (!code)
        return;
    // A database error here costs only the proposal: it is reported, the new record stays open and
    // a code can still be typed.
    try {
        code->setText(QString::number(proposed_work_file_code(kit::store_login(state_, access()))));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Runs after a failed proposal too. With the whole text selected, the first key typed replaces
    // the proposed code instead of adding to it.
    code->setFocus();
    code->selectAll();
}

} // namespace kavon::secretariat
