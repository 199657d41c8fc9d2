// A film's entries at festivals, domestic and foreign: the festival and
// section, the film's particulars and credits, its director, and at a
// domestic festival the supplementary crew and the film's code there.
#include "contracts/registers/film_register_parts.h"

#include <QComboBox>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"

namespace kavon::contracts::film_parts {

namespace {

// Declares the register and the screen for a film's festival entries, with one flag choosing
// between the domestic and the foreign variant. A single table of columns feeds both: the register
// takes the column names from it, and the screen makes a box per entry and places it on an inner
// tab. Entries marked domestic are skipped by both when the flag is false, so the two stay in
// step. Festival names come from the matching festivals table and sections from a base list, both
// read for the company of the current login.
struct entry_column {
    const char* column;
    const char* caption;
    int longest;
    int tab;          // 1 film, 2 director, 3 supplementary
    bool domestic_only;
};

// Order matters: it is the order of the register's columns and the order in which boxes fill the
// rows of their inner tab. Every entry on tab 3 is domestic only, because the foreign screen has
// no third tab.
const entry_column entry_columns[] = {
    {"film", "نام فيلم", 50, 1, false},
    {"film_latin", "نام فيلم لاتين", 50, 1, false},
    {"cargardan", "كارگردان", 50, 1, false},
    {"tahiyeh", "تهيه كننده", 50, 1, false},
    {"tahiyeh2", "تهيه كننده 2", 50, 1, false},
    {"tahiyeh3", "تهيه كننده 3", 50, 1, false},
    {"no", "قطع فيلم", 30, 1, false},
    {"time", "مدت فيلم", 30, 1, false},
    {"year", "سال توليد", 10, 1, false},
    {"pajoheshgar", "پژوهشگر", 50, 1, false},
    {"film_writer", "فيلمنامه نويس", 50, 1, false},
    {"tadvin", "تدوينگر", 50, 1, false},
    {"ahang", "آهنگساز", 50, 1, false},
    {"say_film", "گوينده فيلم", 50, 1, false},
    {"write_film", "ن گفتار متن", 50, 1, false},
    {"d_sada", "دستيار صدا بردار", 50, 1, false},
    {"sada", "صدا بردار", 50, 1, false},
    {"sada_gozar", "صدا گذار", 50, 1, false},
    {"d_film_bardar", "دستيار فيلمبردار", 50, 1, false},
    {"film_bardar", "فيلمبردار", 50, 1, false},
    {"noor_pardaz", "نور پرداز", 50, 1, false},
    {"summery", "خلاصه فيلم", 1000, 1, false},
    {"name", "نام", 50, 2, false},
    {"family", "نام خانوادگي", 50, 2, false},
    {"educ", "م تحصيلات", 50, 2, false},
    {"name_latin", "نام لاتين", 50, 2, false},
    {"family_latin", "نام خ لاتين", 50, 2, false},
    {"date", "تاريخ تولد", 10, 2, false},
    {"savabeg", "سوابق ", 1000, 2, false},
    {"javayez", "جوايز", 1000, 2, false},
    {"address", "نشاني", 1000, 2, false},
    {"tel", "تلفن", 50, 2, false},
    {"fax", "نمابر", 50, 2, false},
    {"web", "آدرس سايت", 50, 2, false},
    {"mail", "Email", 50, 2, false},
    {"weblag", "آدرس وبلاگ", 50, 2, false},
    {"city", "محل اقامت", 50, 2, false},
    {"aghamat", "محل اقامت", 50, 2, true},
    {"vijeh", "جلوه هاي ويژه", 100, 3, true},
    {"tolid", "مدير توليد", 100, 3, true},
    {"labas", "طراح صحنه و لباس", 100, 3, true},
    {"tadarok", "مدير تداركات", 100, 3, true},
    {"face", "طراح چهره پردازي", 100, 3, true},
    {"photo", "عكاس", 100, 3, true},
    {"tarh", "مجري طرح", 100, 3, true},
    {"sahneh", "منشي صحنه", 100, 3, true},
    {"actor", "بازيگران", 1000, 3, true},
};

film_register entry_register(bool domestic) { return domestic ? film_register::entries_in : film_register::entries_out; }

QString festivals_table(bool domestic)
{
    return domestic ? QStringLiteral("gharar_film_ayad_in") : QStringLiteral("gharar_film_ayad_out");
}

// A festival box: any name may be typed; its list, read each time it
// drops down, offers the register's festivals holding what is typed.
class festival_box : public QComboBox {
public:
    festival_box(bool domestic, QWidget* parent) : QComboBox(parent), domestic_(domestic)
    {
        setEditable(true);
        // Typed names stay out of the drop-down list; its items come only from the festivals
        // table.
        setInsertPolicy(QComboBox::NoInsert);
    }
    void showPopup() override
    {
        // Kept before clearing, because clearing an editable combo box also empties its edit line.
        const QString typed = currentText();
        clear();
        addItems(festival_names(domestic_, typed));
        // Filling an empty combo box makes its first item current and writes it into the edit
        // line. Dropping the selection and then putting the typed text back, in this order, leaves
        // the user's text as it was; the other way round, dropping the selection would blank it.
        setCurrentIndex(-1);
        setEditText(typed);
        QComboBox::showPopup();
    }

private:
    bool domestic_;
};

// The sections of list 73, as the base list holds them.
std::vector<QStringList> sections()
{
    // The login is taken at each call, so the list belongs to whichever company is current when it
    // is read.
    const store::login who = kit::store_login(current_login());
    store::declared_query q(who.db(), QStringLiteral("list_group"));
    q.equal(QStringLiteral("company"), who.company)
        .equal(QStringLiteral("code"), 73)
        .select({QStringLiteral("explain")})
        .order_by(QStringLiteral("explain"));
    std::vector<QStringList> out;
    // Held in a local so that the rows outlive the loop that walks them.
    const routines::record_set read = q.rows();
    for (const QVariantList& r : read.rows())
        out.push_back({r.value(0).toString().trimmed()});
    return out;
}

} // namespace

// Gives up to 200 festival names of the current company that contain the typed text, in name
// order. The query is handed to first_texts as a function that carries its own copies of the flag
// and the text.
QStringList festival_names(bool domestic, const QString& typed)
{
    return first_texts([domestic, typed] {
        const store::login who = kit::store_login(current_login());
        // The two festivals tables name this column differently, so the table and the column must
        // be chosen by the same flag.
        const QString column = domestic ? QStringLiteral("name") : QStringLiteral("jashn");
        store::declared_query q(who.db(), festivals_table(domestic));
        q.equal(QStringLiteral("company"), who.company).contains(column, typed.trimmed()).select({column}).order_by(column).limit(200);
        return q.rows();
    });
}

// The foreign register lacks the domestic-only columns and the film's festival code, and there
// only the festival is required.
store::register_decl entries_register(bool domestic)
{
    QStringList columns{QStringLiteral("serial"), QStringLiteral("jashn"), QStringLiteral("bakhsh")};
    for (const entry_column& c : entry_columns)
        if (domestic || !c.domestic_only)
            columns << QLatin1String(c.column);
    if (domestic)
        columns << QStringLiteral("jashn_code");
    store::register_decl d = base_register(entry_register(domestic), columns);
    // `year` holds the production date as its date box shows it.
    d.untrimmed << QStringLiteral("year");
    d.required = {{QStringLiteral("jashn"), film_register_texts::festival_missing, QStringLiteral("mjashn")}};
    // At home the film is required too, since the festival code is numbered by festival and film.
    // If a festival's largest code is 7, a film new to it gets 8, and a second entry of that film
    // at that festival gets 8 again.
    if (domestic) {
        d.required.push_back({QStringLiteral("film"), film_register_texts::film_missing, QStringLiteral("mfilm")});
        // The film's code at its festival: the code of an entry of the same
        // festival and film, else the festival's largest plus one.
        d.scoped_numbers = {{QStringLiteral("jashn_code"), {QStringLiteral("jashn")}, {QStringLiteral("film")}}};
    }
    return d;
}

// The festival, the section and, at home, the film's code come first; the boxes from the column
// table follow on the inner tabs.
record::record_screen_declaration entries_screen(bool domestic)
{
    record::record_screen_declaration d = base_screen(entry_register(domestic));
    d.fields.push_back(serial_box());
    kit::field_decl festival = kit::field(QStringLiteral("mjashn"), QStringLiteral("نام جشنواره"),
                                          QStringLiteral("jashn"), 100, kit::field_kind::combo);
    // A festival of the register, or any name typed.
    festival.make = [domestic](QWidget* parent) -> QComboBox* { return new festival_box(domestic, parent); };
    d.fields.push_back(festival);
    kit::field_decl section = kit::field(QStringLiteral("mbakhsh"), QStringLiteral("بخش"), QStringLiteral("bakhsh"),
                                         100, kit::field_kind::list);
    // The function itself is given, not its result, so declaring the screen reads nothing from the
    // database.
    section.rows = sections;
    section.with_button(QStringLiteral("SSCommand4"), [] { open_form(QStringLiteral("list_bakhsh_film")); });
    d.fields.push_back(section);
    if (domestic)
        d.fields.push_back(kit::field(QStringLiteral("mjashn_code"), QStringLiteral("كد فيلم"),
                                      QStringLiteral("jashn_code"), 5, kit::field_kind::code));
    d.inner_tabs = QStringLiteral("SSTab2");
    // The column table's tab numbers count these captions from 1: the film, the director and, at
    // home only, the supplementary crew.
    d.own_tabs = {QStringLiteral("مشخصات فيلم"), QStringLiteral("مشخصات كارگردان")};
    if (domestic)
        d.own_tabs << QStringLiteral("تكميلي ");
    d.own_tabs_while_adding = true;
    // Each inner tab in rows of three (the supplementary crew in two).
    int placed[4] = {0, 0, 0, 0};
    for (const entry_column& c : entry_columns) {
        // Skipped before the tab's counter moves, so a column left out abroad leaves no gap in the
        // rows.
        if (!domestic && c.domestic_only)
            continue;
        const QString column = QLatin1String(c.column);
        // These two columns get date boxes, for which the table's length is not used; the
        // production year is among them although its column is called year.
        kit::field_decl f = column == QLatin1String("year") || column == QLatin1String("date")
                                ? date(column, QString::fromUtf8(c.caption))
                                : text(column, QString::fromUtf8(c.caption), c.longest);
        if (column == QLatin1String("summery") || column == QLatin1String("actor"))
            f.kind = kit::field_kind::notes;
        // Abroad the summary box takes 30 characters.
        if (!domestic && column == QLatin1String("summery"))
            f.longest = 30;
        const int across = c.tab == 3 ? 2 : 3;
        // The counter runs per tab and gives the box's place in its row. On tab 1 the first three
        // boxes get entry_1_1, entry_1_2 and entry_1_3, and the fourth gets 3 % 3 + 1 = 1, so
        // entry_1_1 again. On tab 3 the places alternate between 1 and 2.
        f.in_group(QStringLiteral("entry_%1_%2").arg(c.tab).arg(placed[c.tab]++ % across + 1));
        d.fields.push_back(f.on_tab(c.tab));
    }
    if (domestic) {
        d.list_headers = {QStringLiteral("بخش"), QStringLiteral("نام جشنواره"), QStringLiteral("كد فيلم"),
                          QStringLiteral("سريال")};
        d.list_columns = {QStringLiteral("bakhsh"), QStringLiteral("jashn"), QStringLiteral("jashn_code"),
                          QStringLiteral("serial")};
        d.hook_columns = {QStringLiteral("jashn_code")};
    } else {
        d.list_headers = {QStringLiteral("بخش"), QStringLiteral("نام جشنواره"), QStringLiteral("سريال")};
        d.list_columns = {QStringLiteral("bakhsh"), QStringLiteral("jashn"), QStringLiteral("serial")};
    }
    kit::filter_decl serials = kit::range_filter(QStringLiteral("m_serial1"), QStringLiteral("m_serial2"),
                                                 QStringLiteral("SSCommand15"), QStringLiteral("از كد سريال"),
                                                 QStringLiteral("serial"))
                                   .zero_is_open()
                                   .digits();
    kit::filter_decl festivals{kit::filter_decl::kind::choice, QStringLiteral("mjashn1"), QStringLiteral("نام جشنواره "),
                               QStringLiteral("jashn")};
    festivals.typed = true;
    // Offers the same names as the entry box, but with no typed text to narrow them, so a register
    // with more than 200 festivals shows just the first 200.
    festivals.read_choices = [domestic] { return festival_names(domestic, QString()); };
    // Matches part of the name, so a name in the list and a fragment typed by hand both work, and
    // a short name also finds the longer ones containing it.
    festivals.condition = [](store::declared_query& q, const QVariant& typed) {
        q.contains(QStringLiteral("jashn"), typed.toString().trimmed());
    };
    kit::filter_decl parts{kit::filter_decl::kind::choice, QStringLiteral("mbakhsh1"), QStringLiteral("بخش"),
                           QStringLiteral("bakhsh")};
    parts.typed = true;
    // The section box takes rows of texts while this filter takes plain texts, so each row's
    // single text is lifted out.
    parts.read_choices = [] {
        QStringList out;
        for (const QStringList& r : sections())
            out << r.value(0);
        return out;
    };
    parts.condition = [](store::declared_query& q, const QVariant& typed) {
        q.contains(QStringLiteral("bakhsh"), typed.toString().trimmed());
    };
    d.search_filters = {serials, festivals, parts};
    return d;
}

} // namespace kavon::contracts::film_parts
