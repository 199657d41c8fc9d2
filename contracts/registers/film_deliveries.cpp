// Film deliveries: which film went to whom, in which format, and when it
// came back.
#include "contracts/registers/film_register_parts.h"

namespace kavon::contracts::film_parts {

// Declares the register of film deliveries and the screen that edits, lists and searches it. The
// register names the stored columns and the two that must be filled, the film and the receiver;
// the screen puts a box on the same columns and adds the result list and the search filters. Both
// start from the shared base for the same register value, and the column names are what join them,
// so a renamed column has to change in both.
store::register_decl deliveries_register()
{
    store::register_decl d = base_register(
        film_register::deliveries,
        {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("film_name"), QStringLiteral("gir"),
         QStringLiteral("gir_tel"), QStringLiteral("galab"), QStringLiteral("date_out"), QStringLiteral("attach")});
    d.required = {{QStringLiteral("film_name"), film_register_texts::film_missing, QStringLiteral("mfilm_name")},
                  {QStringLiteral("gir"), film_register_texts::receiver_missing, QStringLiteral("mgir")}};
    return d;
}

// Takes the shared base for this register, then sets the boxes, the result list and the filters.
// The notes box alone states its own length, 1000.
record::record_screen_declaration deliveries_screen()
{
    record::record_screen_declaration d = base_screen(film_register::deliveries);
    d.fields = {serial_box(),
                date(QStringLiteral("date"), QStringLiteral("تاريخ تحويل")),
                text(QStringLiteral("film_name"), QStringLiteral("نام فيلم")),
                text(QStringLiteral("gir"), QStringLiteral("نام گيرنده")),
                text(QStringLiteral("gir_tel"), QStringLiteral("تلفن گيرنده")),
                text(QStringLiteral("galab"), QStringLiteral("فرمت تحويل")),
                date(QStringLiteral("date_out"), QStringLiteral("تاريخ برگشت")),
                text(QStringLiteral("attach"), QStringLiteral("توضيحات"), 1000)};
    // Headers and columns pair up by position, the second header with gir for instance, so the two
    // lists are reordered together.
    d.list_headers = {QStringLiteral("تاريخ تحويل"), QStringLiteral("نام گيرنده"), QStringLiteral("نام فيلم"),
                      QStringLiteral("سريال")};
    d.list_columns = {QStringLiteral("date"), QStringLiteral("gir"), QStringLiteral("film_name"),
                      QStringLiteral("serial")};
    // The search boxes carry the entry boxes' names with a digit added, which keeps the two sets
    // apart. Each date filter has two boxes, for the two ends of its range.
    d.search_filters = {
        serial_bounds(QStringLiteral("كد سريال از")),
        dates(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand1"),
              QStringLiteral("تاريخ تحويل از"), QStringLiteral("date")),
        ends_with(QStringLiteral("mfilm_name1"), QStringLiteral("نام فيلم"), QStringLiteral("film_name")),
        ends_with(QStringLiteral("mgir1"), QStringLiteral("نام گيرنده"), QStringLiteral("gir")),
        ends_with(QStringLiteral("mgir_tel1"), QStringLiteral("تلفن گيرنده"), QStringLiteral("gir_tel")),
        ends_with(QStringLiteral("mgalab1"), QStringLiteral("فرمت تحويل"), QStringLiteral("galab")),
        dates(QStringLiteral("mdate_out1"), QStringLiteral("mdate_out2"), QStringLiteral("SSCommand2"),
              QStringLiteral("تاريخ برگشت از"), QStringLiteral("date_out")),
        ends_with(QStringLiteral("mattach1"), QStringLiteral("توضيحات"), QStringLiteral("attach")),
    };
    return d;
}

} // namespace kavon::contracts::film_parts
