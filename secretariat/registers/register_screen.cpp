/*
 * Fills the declarations from which the secretariat's register screens are built. register_screen
 * starts a fresh one, and compute_search can then turn its search tab into a calculating one.
 */
#include "secretariat/registers/register_screen.h"

namespace kavon::secretariat {

namespace {

// The tabs as the registers caption them, blanks included.
void caption_tabs(record::record_screen_declaration& d)
{
    d.entry_tab_caption = QStringLiteral("ورود اطلاعات ");
    d.list_tab_caption = QStringLiteral("ليست اطلاعات ");
    d.search_tab_caption = QStringLiteral(" جستجو ");
}

} // namespace

record::record_screen_declaration register_screen(const QString& form_name, const QString& caption)
{
    record::record_screen_declaration d;
    d.form_name = form_name;
    d.caption = caption;
    caption_tabs(d);
    d.search_before_list = true;
    d.exit_button = true;
    d.escape_closes = false;
    return d;
}

// Sets the search caption and tab order again although register_screen does so too, so a
// declaration built elsewhere also ends up complete.
void compute_search(record::record_screen_declaration& d)
{
    d.search_tab_caption = QStringLiteral(" جستجو ");
    d.search_before_list = true;
    d.search_stays_on_tab = true;
    d.search_button_caption = QStringLiteral("محاسبه");
    d.list_shows_result = true;
}

} // namespace kavon::secretariat
