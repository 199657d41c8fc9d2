// Sales and broadcasts of a film, line by line: of the centre's own
// productions (a film of a film contract) and of others' (a film of the
// films register with its producer).
#include "contracts/registers/film_register_parts.h"

namespace kavon::contracts::film_parts {

namespace {

// One name ties three things together: the child declaration, the key into record.lines in the
// prepare hook, and the grid field on the screen. They have to stay equal for the grid's lines to
// reach the hook and the table.
const QString lines_name = QStringLiteral("SSDBGrid1");

// The column that tells the two registers apart. The register's columns, the values repeated on
// each line and the result list all take it from here, while the required checks and the search
// filters spell the same names out.
QString third_column(bool centre) { return centre ? QStringLiteral("gharar") : QStringLiteral("tahiyeh"); }

// Both the stored line columns and the screen's grid are built from this list, so a column added
// here must also exist in the table. The two money fields are named again in the prepare hook.
std::vector<kit::line_grid::column> sale_columns()
{
    using column = kit::line_grid::column;
    column place{QStringLiteral("sale_place"), QStringLiteral("محل فروش"), 100};
    // The choices are a callable, so building the declaration reads no list; base list 74 is asked
    // for when the callable runs.
    place.choices = [] { return base_list_texts(74); };
    column range{QStringLiteral("pakhsh"), QStringLiteral("محدوده پخش"), 100};
    range.choices = [] { return base_list_texts(75); };
    return {place,
            {QStringLiteral("sale_money"), QStringLiteral("مبلغ فروش"), 19},
            {QStringLiteral("money_col"), QStringLiteral("قيمت كل"), 19},
            range,
            {QStringLiteral("time"), QStringLiteral("زمان پخش"), 100},
            {QStringLiteral("nobat"), QStringLiteral("نوبت پخش"), 100},
            {QStringLiteral("sale_gharar"), QStringLiteral("قرارداد فروش"), 100},
            {QStringLiteral("sale_date"), QStringLiteral("تاريخ فروش"), 100},
            {QStringLiteral("pardakht"), QStringLiteral("شرايط پرداخت"), 100},
            {QStringLiteral("attach"), QStringLiteral("توضيحات"), 1000}};
}

} // namespace

store::register_decl sales_register(bool centre)
{
    const film_register which = centre ? film_register::sales_center : film_register::sales_uncenter;
    store::register_decl d =
        base_register(which, {QStringLiteral("serial"), QStringLiteral("film"), third_column(centre)});
    d.required = {centre ? store::required_column{QStringLiteral("gharar"), film_register_texts::contract_missing,
                                                  QStringLiteral("mgharar")}
                         : store::required_column{QStringLiteral("tahiyeh"), film_register_texts::producer_missing,
                                                  QStringLiteral("mtahiyeh")},
                  {QStringLiteral("film"), film_register_texts::film_missing, QStringLiteral("mfilm")}};
    // The record is its lines: each repeats the film and the third value,
    // numbered 0, 1, 2 ... in grid order, empty lines stored as well.
    store::child_decl lines;
    lines.name = lines_name;
    // Lines and record share one table: a sale with three lines is three rows of the same serial.
    lines.table = d.table;
    lines.link = {QStringLiteral("serial")};
    for (const kit::line_grid::column& c : sale_columns())
        lines.columns << c.field;
    // The row number is stored but is not in sale_columns(), so the grid has no column for it.
    lines.columns << QStringLiteral("radif");
    lines.order = QStringLiteral("radif");
    lines.order_by_position = true;
    lines.skip_blank = false;
    lines.repeated = {QStringLiteral("film"), third_column(centre)};
    d.children = {lines};
    d.hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
        // A record without a line keeps one empty line: it stays stored.
        std::vector<store::declared_row>& given = record.lines[lines_name];
        if (given.empty())
            given.push_back({});
        // Comes after the empty line is added, so that line passes through the conversion as well.
        lines_to_numbers(record, lines_name, {QStringLiteral("sale_money"), QStringLiteral("money_col")});
    };
    return d;
}

record::record_screen_declaration sales_screen(bool centre)
{
    record::record_screen_declaration d =
        base_screen(centre ? film_register::sales_center : film_register::sales_uncenter);
    kit::field_decl third;
    kit::field_decl film;
    if (centre) {
        // The pair comes back with the contract box first and the film box second; swapping them
        // would put each under the other's role.
        std::tie(third, film) = contract_film_boxes();
    } else {
        film = kit::field(QStringLiteral("mfilm"), QStringLiteral("نام فيلم "), QStringLiteral("film"), 100,
                          kit::field_kind::list);
        third = kit::field(QStringLiteral("mtahiyeh"), QStringLiteral("نام تهيه كننده"), QStringLiteral("tahiyeh"), 100,
                           kit::field_kind::list);
        // Both boxes pick from the same films, each list leading with its own column. The pairing
        // has to be done before the boxes are copied into d.fields.
        pick_pair(film, {QStringLiteral("نام فيلم"), QStringLiteral("تهيه كننده")}, third,
                  {QStringLiteral("تهيه كننده"), QStringLiteral("نام فيلم")}, [] { return register_films(); });
    }
    kit::field_decl grid = kit::lines_field(lines_name, QString(), lines_name, sale_columns());
    d.fields = {serial_box(), third, film, grid};
    // With three lines, serial 12 gives three rows alike in film, third value and serial, and the
    // list shows it once. Listing a column that varies by line, such as sale_money, would split
    // the record again.
    d.list_distinct = true;
    d.list_headers = {QStringLiteral("نام فيلم"),
                      centre ? QStringLiteral("شماره قرارداد") : QStringLiteral("تهيه كننده"), QStringLiteral("سريال")};
    // Matched by position with the headers above, so both lists change together.
    d.list_columns = {QStringLiteral("film"), third_column(centre), QStringLiteral("serial")};
    kit::filter_decl serials = kit::range_filter(QStringLiteral("m_serial1"), QStringLiteral("m_serial2"),
                                                 QStringLiteral("SSCommand15"), QStringLiteral("از كد سريال"),
                                                 QStringLiteral("serial"))
                                   .zero_is_open()
                                   .digits();
    d.search_filters = {serials, holds(QStringLiteral("mfilm1"), QStringLiteral("نام فيلم"), QStringLiteral("film")),
                        centre ? holds(QStringLiteral("mgharar1"), QStringLiteral("شماره قرارداد"), QStringLiteral("gharar"))
                               : holds(QStringLiteral("Mtahiyeh1"), QStringLiteral("تهيه كننده"), QStringLiteral("tahiyeh"))};
    return d;
}

} // namespace kavon::contracts::film_parts
