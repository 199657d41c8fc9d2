// Domestic festivals with their five lists: selection committee, jury,
// winners, prizes, participants and sponsors.
#include "contracts/registers/film_register_parts.h"

namespace kavon::contracts::film_parts {

namespace {

// Declares the register of domestic festivals, with five child lists stored in tables of their
// own, and the screen that edits a festival and its lists together. One table describes the lists;
// its travel name joins a list's grid on the screen to its child table in the register. The grid
// columns come from one function used by both sides, so what a grid shows and what its table
// stores stay in step. Before a record is stored, a hook turns the amounts typed in two of the
// grids into numbers.
struct festival_list {
    const char* travel;    // the lines' travel name (the grid's)
    const char* table;
    const char* caption;   // its tab
};

// The position of a list is its identity: festival_list_columns picks the columns by it and the
// screen derives the tab from it, so reordering this table means changing that function too.
// SSDBGrid4 is absent because the screen's result list uses that name.
const festival_list festival_lists[] = {
    {"SSDBGrid1", "gharar_film_ayad_in_sel", "هيئت انتخاب"},
    {"SSDBGrid2", "gharar_film_ayad_in_davar", "هيئت داوري"},
    {"SSDBGrid3", "gharar_film_ayad_in_win", "برگزيدگان"},
    {"SSDBGrid5", "gharar_film_ayad_in_javayaz", "جوايز "},
    {"SSDBGrid6", "gharar_film_ayad_in_mosharakat", "مشاركت كننده ها"},
};

using grid_column = kit::line_grid::column;

// Shared by the selection committee and the jury, so a change here reaches both grids and both
// tables.
std::vector<grid_column> people_columns()
{
    // Built apart from the others because its date mark is set after construction.
    grid_column born{QStringLiteral("birth_date"), QStringLiteral("تاريخ تولد"), 10};
    born.date = true;
    return {{QStringLiteral("name"), QStringLiteral("نام"), 100},
            {QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 100},
            {QStringLiteral("educ"), QStringLiteral("ميزان تحصيلات"), 100},
            {QStringLiteral("name_latin"), QStringLiteral("نام به لاتين"), 100},
            {QStringLiteral("family_latin"), QStringLiteral("نام خانوادگي به لاتين"), 100},
            born,
            {QStringLiteral("summery"), QStringLiteral("سوابق"), 200},
            {QStringLiteral("address"), QStringLiteral("نشاني"), 200},
            {QStringLiteral("tel"), QStringLiteral("تلفن"), 100},
            {QStringLiteral("fax"), QStringLiteral("نمابر"), 100},
            {QStringLiteral("web"), QStringLiteral("آدرس سايت"), 100},
            {QStringLiteral("email"), QStringLiteral("ايميل"), 100},
            {QStringLiteral("weblag"), QStringLiteral("آدرس وبلاگ"), 100}};
}

// Takes a position in festival_lists: 0 and 1 are people, 2 the winners, and the rest, 3 and 4,
// share one shape of name, amount and notes in which only the name's caption differs.
std::vector<grid_column> festival_list_columns(int list)
{
    switch (list) {
    case 0:
    case 1:
        return people_columns();
    case 2:
        return {{QStringLiteral("film"), QStringLiteral("نام فيلم"), 100},
                {QStringLiteral("cargardan"), QStringLiteral("نام كارگردان"), 100},
                {QStringLiteral("tahiyeh"), QStringLiteral("تهيه كننده"), 100},
                {QStringLiteral("javayez"), QStringLiteral("جوايز"), 100}};
    default: {
        grid_column money{QStringLiteral("money"), QStringLiteral("مبلغ"), 19};
        return {{QStringLiteral("name"), list == 3 ? QStringLiteral("نام جايزه") : QStringLiteral("نام مشاركت كننده"), 100},
                money,
                {QStringLiteral("attach"), QStringLiteral("توضيحات"), 1000}};
    }
    }
}

} // namespace

store::register_decl festivals_in_register()
{
    store::register_decl d = base_register(
        film_register::festivals_in,
        {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("date_begin"), QStringLiteral("date_end"),
         QStringLiteral("mozoh"), QStringLiteral("ghanon"), QStringLiteral("attach")});
    d.required = {{QStringLiteral("name"), film_register_texts::festival_missing, QStringLiteral("mname")}};
    // Runs over all five entries of festival_lists; the screen has the same count in its own loop,
    // so a sixth list has to be added to both.
    for (int i = 0; i < 5; ++i) {
        store::child_decl child;
        child.name = QLatin1String(festival_lists[i].travel);
        child.table = QLatin1String(festival_lists[i].table);
        // A line belongs to its festival through serial, the same column the festival itself is
        // listed by.
        child.link = {QStringLiteral("serial")};
        for (const grid_column& c : festival_list_columns(i))
            child.columns << c.field;
        // The line number is stored but is no grid column, so it is added here and the user never
        // sees it among the list's columns.
        child.columns << QStringLiteral("radif");
        // Each list's lines are numbered 0, 1, 2 ... in grid order.
        child.order = QStringLiteral("radif");
        child.order_by_position = true;
        d.children.push_back(child);
    }
    // A prize's or participant's amount is the number its cell begins with.
    d.hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
        // These are the travel names of lists 3 and 4, the ones with a money column; a grid
        // renamed in the table must be renamed here as well, or its amounts stay as typed.
        lines_to_numbers(record, QStringLiteral("SSDBGrid5"), {QStringLiteral("money")});
        lines_to_numbers(record, QStringLiteral("SSDBGrid6"), {QStringLiteral("money")});
    };
    return d;
}

record::record_screen_declaration festivals_in_screen()
{
    record::record_screen_declaration d = base_screen(film_register::festivals_in);
    // The result list gets its own grid name, distinct from the five line grids on the same
    // screen.
    d.list_grid_name = QStringLiteral("SSDBGrid4");
    d.fields = {serial_box(),
                text(QStringLiteral("name"), QStringLiteral("نام جشنواره"), 30),
                date(QStringLiteral("date_begin"), QStringLiteral("تاريخ شروع")),
                date(QStringLiteral("date_end"), QStringLiteral("تاريخ پايان")),
                kit::field(QStringLiteral("mmozoh"), QStringLiteral("موضوع"), QStringLiteral("mozoh"), 1000,
                           kit::field_kind::notes),
                kit::field(QStringLiteral("mghanon"), QStringLiteral("مقررات"), QStringLiteral("ghanon"), 1000,
                           kit::field_kind::notes),
                kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 1000,
                           kit::field_kind::notes)};
    // The festival's own fields on the first inner tab, its five lists on
    // the tabs after it.
    d.inner_tabs = QStringLiteral("SSTab2");
    // The festival's own boxes get a named tab here, because the five lists take up the others.
    d.inner_fields_tab = QStringLiteral("اطلاعات پايه");
    d.own_tabs_while_adding = true;
    for (int i = 0; i < 5; ++i) {
        d.own_tabs << QString::fromUtf8(festival_lists[i].caption);
        const QString travel = QLatin1String(festival_lists[i].travel);
        // The travel name serves both as the grid's name and as the key of its lines, and must
        // equal the child's name in the register. Tabs count from 1, so list 0 stands on tab 1 and
        // list 4 on tab 5.
        d.fields.push_back(kit::lines_field(travel, QString(), travel, festival_list_columns(i)).on_tab(i + 1));
    }
    // Paired with the columns below by position.
    d.list_headers = {QStringLiteral("سريال"), QStringLiteral("نام جشنواره"), QStringLiteral("تاريخ شروع"),
                      QStringLiteral("تاريخ خاتمه")};
    d.list_columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("date_begin"),
                      QStringLiteral("date_end")};
    // Name and notes are searched with holds, the dates each by a pair of boxes. The subject and
    // the rules have no filter.
    d.search_filters = {
        serial_bounds(QStringLiteral("از سريال")),
        holds(QStringLiteral("mname1"), QStringLiteral("نام جشنواره"), QStringLiteral("name")),
        dates(QStringLiteral("mdate_begin1"), QStringLiteral("mdate_begin2"), QStringLiteral("SSCommand14"),
              QStringLiteral("تاريخ شروع از"), QStringLiteral("date_begin")),
        dates(QStringLiteral("mdate_end1"), QStringLiteral("mdate_end2"), QStringLiteral("SSCommand1"),
              QStringLiteral("تاريخ پايان از"), QStringLiteral("date_end")),
        holds(QStringLiteral("mattach1"), QStringLiteral("ملاحظات"), QStringLiteral("attach")),
    };
    return d;
}

} // namespace kavon::contracts::film_parts
