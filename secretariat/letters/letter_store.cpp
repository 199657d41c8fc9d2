#include "secretariat/letters/letter_store.h"

#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"

namespace kavon::secretariat::letters {

namespace {

const register_codes kinds[3] = {
    {letter_kind::incoming, 1, 21, QStringLiteral("letter_in"),
     QStringLiteral(" اتوماسيون اداري نامه وارده به شماره دفتر "), QStringLiteral("kavon_auto_nameh_in"),
     {QStringLiteral("kavon_arja")}},
    {letter_kind::outgoing, 2, 22, QStringLiteral("letter_out"),
     QStringLiteral(" اتوماسيون اداري نامه صادره به شماره دفتر "), QStringLiteral("kavon_auto_nameh_out"),
     {QStringLiteral("kavon_copy")}},
    {letter_kind::internal, 3, 24, QStringLiteral("letter_int"),
     QStringLiteral(" اتوماسيون اداري نامه داخلي به شماره دفتر "), QStringLiteral("kavon_auto_nameh_internal"),
     {QStringLiteral("kavon_copy_int"), QStringLiteral("kavon_arja_int")}},
};

} // namespace

const register_codes& codes_of(letter_kind kind)
{
    return kinds[int(kind) - 1];
}

register_settings load_register_settings(connection& conn, short company)
{
    return automation_settings_store(conn, company).load();
}

std::vector<int> numbering_scope(int mode, letter_kind kind)
{
    const int k = int(kind);
    switch (mode) {
    case 1:
    case 5: return {k};
    case 2: return k == 3 ? std::vector<int>{3} : std::vector<int>{1, 2};
    case 3:
    case 4: return {1, 2, 3};
    default: return {};
    }
}

bool number_typed(const register_settings& settings, letter_kind kind)
{
    if (settings.check_no_daftar == 5 || (settings.check_no_daftar == 4 && kind == letter_kind::outgoing))
        return true;
    switch (kind) {
    case letter_kind::incoming: return settings.in_nameh_in;
    case letter_kind::outgoing: return settings.in_nameh_out;
    case letter_kind::internal: return settings.in_nameh_int;
    }
    return false;
}

qint64 letter::number() const
{
    return fields.text(QStringLiteral("daftar_num")).trimmed().toLongLong();
}

letter_store::letter_store(connection& conn, const login_state& state, letter_kind kind)
    : conn_(conn), state_(state), kind_(kind), settings_(load_register_settings(conn, state.current_company))
{
}

const register_codes& letter_store::codes() const { return codes_of(kind_); }

std::optional<letter> letter_store::find(qint64) const { return std::nullopt; }
std::optional<letter> letter_store::first() const { return std::nullopt; }
std::optional<letter> letter_store::last() const { return std::nullopt; }
std::optional<letter> letter_store::next(qint64) const { return std::nullopt; }
std::optional<letter> letter_store::previous(qint64) const { return std::nullopt; }
std::optional<letter> letter_store::find_by_letter_number(const QString&) const { return std::nullopt; }
std::optional<letter> letter_store::opening(qint64) const { return std::nullopt; }
loaded_letter letter_store::loaded(const letter&) const { return {}; }
qint64 letter_store::proposed_number() const { return 0; }
letter_save letter_store::check(letter&, const save_request&) const { return {}; }
letter_save letter_store::save(letter&, const save_request&) { return {}; }
QString letter_store::delete_refusal(const loaded_letter&, int, int) const { return {}; }
store::save_outcome letter_store::remove(const loaded_letter&, int, int) { return store::save_outcome::refused({}); }
store::save_outcome letter_store::set_void(const loaded_letter&, bool) { return store::save_outcome::refused({}); }
store::save_outcome letter_store::set_archive(const loaded_letter&, bool, const QString&, const QString&)
{
    return store::save_outcome::refused({});
}
QString letter_store::final_flag(qint64) const { return QStringLiteral("0"); }
std::vector<kit::filter_decl> letter_store::search_filters(letter_kind) { return {}; }
std::vector<result_column> letter_store::result_columns(letter_kind) { return {}; }
routines::record_set letter_store::search(const letter_search&) const { return {}; }
store::page_store letter_store::pages(qint64 number) const
{
    return store::page_store(conn_, {state_.current_company, codes().picture_code, number});
}
store::file_store letter_store::files(qint64 number) const
{
    return store::file_store(conn_, {state_.current_company, codes().code, number});
}
QString letter_store::attachment_refusal(const loaded_letter&) const { return {}; }

} // namespace kavon::secretariat::letters
