// The automation's nine cardex: their key lists, letter columns, states
// and open targets, and their letters through the letter query.
#include "secretariat/cardex/automation_cardex.h"

#include <QHash>
#include <algorithm>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/settings/automation_settings.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::secretariat::cardex {

using letters::letter_kind;

namespace {

// Describes one grid column. The two fields say which letter field fills it in the incoming and in
// the outgoing state; one that is not given stays an empty string. Columns without fields, such as
// peavast or nameh_date, carry a name that is itself a letter field.
kit::cardex_column col(const char* name, const QString& caption, const char* in = nullptr, const char* out = nullptr,
                       int twips = 0)
{
    kit::cardex_column c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.field_in = in ? QString::fromLatin1(in) : QString();
    c.field_out = out ? QString::fromLatin1(out) : QString();
    c.twips = twips;
    return c;
}

// The four columns every letter grid ends with.
void add_numbers(std::vector<kit::cardex_column>& c)
{
    c.push_back(col("peavast", QStringLiteral("پيوست"), nullptr, nullptr, 1600));
    c.push_back(col("nameh_date", QStringLiteral("تاريخ نامه"), nullptr, nullptr, 1000));
    c.push_back(col("nameh_num", QStringLiteral("شماره نامه"), nullptr, nullptr, 1600));
    c.push_back(col("daftar_num", QStringLiteral("رديف دفتر"), nullptr, nullptr, 800));
}

// Gives the column itself and not a copy, so callers change the list in place. The name must match
// exactly, case included. A name that is not in the list yields the first column, so a misspelt
// name would change that one without any error, and the list must not be empty.
kit::cardex_column& named(std::vector<kit::cardex_column>& cols, const char* name)
{
    for (kit::cardex_column& c : cols)
        if (c.name == QLatin1String(name))
            return c;
    return cols.front();
}

// Shown in one state only.
void only_in(std::vector<kit::cardex_column>& cols, const char* name)
{
    // Hiding the column in the outgoing state is enough; shown_in keeps its default.
    named(cols, name).shown_out = false;
}
void only_out(std::vector<kit::cardex_column>& cols, const char* name)
{
    // The mirror of only_in: the incoming state is switched off and shown_out is left alone.
    named(cols, name).shown_in = false;
}

// The letter grid of the correspondent, project, centre, contract and
// dossier cardex: subject, units and parties, then the numbers.
std::vector<kit::cardex_column> keyed_columns()
{
    std::vector<kit::cardex_column> c{
        col("mozoh", QStringLiteral("موضوع نامه"), nullptr, nullptr, 2662),
        col("vahead_gir", QStringLiteral("واحد گيرنده"), nullptr, nullptr, 2280),
        col("gir", QStringLiteral("گيرنده"), "gir_name", nullptr, 2345),
        col("vahead_faras", QStringLiteral("واحد فرستنده"), nullptr, nullptr, 2345),
        col("faras", QStringLiteral("فرستنده"), "faras_name", nullptr, 2345),
    };
    // The numbers go last because make_variants turns each list round at its end, which brings
    // them to the front.
    add_numbers(c);
    return c;
}

// The field must be one that letter_cardex_source::keys() returns for the variant's key list, for
// example person_name for own_persons or explain for subjects and units. Changing a field name
// there means changing it here too.
kit::cardex_key_column key_col(const char* name, const char* field, const QString& caption, int twips = 2600)
{
    return {QString::fromLatin1(name), QString::fromLatin1(field), caption, twips};
}

// Every column the cardex layouts print, whichever the grid shows.
const QStringList print_fields = {QStringLiteral("daftar_num"), QStringLiteral("nameh_num"), QStringLiteral("nameh_date"),
                                  QStringLiteral("peavast"),    QStringLiteral("mozoh"),     QStringLiteral("vahead_gir"),
                                  QStringLiteral("vahead_faras"), QStringLiteral("gir_name"), QStringLiteral("faras_name"),
                                  QStringLiteral("name_gir"),   QStringLiteral("name_faras")};

// These targets and print_fields are set up when the program loads, while the variants that copy
// them are built on the first call of automation_cardex(). That call must therefore not come from
// another file's static initialiser, which could run before them.
const kit::cardex_open open_in{QStringLiteral("kavon_auto_nameh_in"), QStringLiteral("menu_kavon_nameh_in")};
const kit::cardex_open open_out{QStringLiteral("kavon_auto_nameh_out"), QStringLiteral("menu_kavon_nameh_out")};

// The common start of all nine cardex: two open targets, the print fields and the key list.
// Whatever a cardex does not set afterwards keeps the defaults of cardex_variant, and the
// single-kind ones replace or empty the open targets given here.
cardex_variant base(const char* form, const QString& caption, key_list keys)
{
    cardex_variant v;
    v.screen.form_name = QString::fromLatin1(form);
    v.screen.caption = caption;
    v.screen.print_fields = print_fields;
    v.screen.open_in = open_in;
    v.screen.open_out = open_out;
    v.keys = keys;
    return v;
}

// Project, centre, contract, dossier: the key compared with one letter
// column in both states; the units and the name fields follow the state.
cardex_variant keyed(const char* form, const QString& caption, key_list keys, const char* column, const char* index,
                     std::vector<kit::cardex_key_column> key_columns)
{
    // One column and one index serve both states, since a letter names its project, centre,
    // contract or dossier in the same column whether it came in or went out.
    cardex_variant v = base(form, caption, keys);
    v.column_in = v.column_out = QString::fromLatin1(column);
    v.index_in = v.index_out = QString::fromLatin1(index);
    v.screen.key_columns = std::move(key_columns);
    auto c = keyed_columns();
    // Only the unit on the company's own side is shown: the receiving unit for incoming letters,
    // the sending unit for outgoing ones.
    only_in(c, "vahead_gir");
    only_out(c, "vahead_faras");
    // The own person and the outside party swap fields with the state. An incoming letter has its
    // recipient in name_gir and its sender in faras_name; an outgoing one has its recipient in
    // gir_name and its sender in name_faras. This overwrites the incoming field keyed_columns set
    // for gir, which was gir_name.
    named(c, "gir").field_in = QStringLiteral("name_gir");
    named(c, "gir").field_out = QStringLiteral("gir_name");
    named(c, "faras").field_in = QStringLiteral("faras_name");
    named(c, "faras").field_out = QStringLiteral("name_faras");
    v.screen.columns = c;
    return v;
}

// Builds the nine in a fixed order. The grids are written left to right and reversed together at
// the end, so a grid must not be reversed where it is built, or it would be turned twice.
std::vector<cardex_variant> make_variants()
{
    std::vector<cardex_variant> out;

    // Correspondents: incoming letters to the person, outgoing from him.
    {
        cardex_variant v = base("kavon_auto_cardex_file", QStringLiteral("گزارش كاردكس اشخاص & اتوماسيون اداري"),
                                key_list::own_persons);
        // The person is one of the company's own, so he is the recipient of an incoming letter and
        // the sender of an outgoing one. Column and index change together with the state.
        v.column_in = QStringLiteral("name_gir");
        v.column_out = QStringLiteral("name_faras");
        v.index_in = QStringLiteral("company_kind_receiver");
        v.index_out = QStringLiteral("company_kind_sender");
        v.screen.key_columns = {key_col("name", "person_name", QStringLiteral("نام شخص"))};
        auto c = keyed_columns();
        // The key person's own column is left out in each state, as it would repeat the chosen
        // name on each row. Incoming letters show the sender and the receiving unit, outgoing ones
        // the recipient and the sending unit.
        only_in(c, "faras");
        only_in(c, "vahead_gir");
        only_out(c, "gir");
        only_out(c, "vahead_faras");
        v.screen.columns = c;
        v.screen.calc_button = false;
        v.screen.date_label = QStringLiteral("از تاريخ");
        // This screen leaves the main window's row boxes as they are.
        v.screen.reports_position = false;
        out.push_back(v);
    }
    // Subject: the subject in both states.
    {
        cardex_variant v = base("kavon_auto_cardex_mozoh", QStringLiteral("گزارش كاردكس موضوع  & اتوماسيون اداري"),
                                key_list::subjects);
        // The grid below has no subject column, because the subject is the key and would be the
        // same on each row.
        v.column_in = v.column_out = QStringLiteral("mozoh");
        v.index_in = v.index_out = QStringLiteral("company_kind_subject");
        v.screen.key_columns = {key_col("name", "explain", QStringLiteral("موضوع نامه"))};
        std::vector<kit::cardex_column> c{
            col("vahead_gir", QStringLiteral("واحد گيرنده"), nullptr, nullptr, 2160),
            col("gir", QStringLiteral("گيرنده"), "name_gir", "gir_name", 2160),
            col("vahead_faras", QStringLiteral("واحد فرستنده"), nullptr, nullptr, 2627),
            col("faras", QStringLiteral("فرستنده"), "faras_name", "name_faras", 2160),
        };
        // The numbers are added before the two calls that follow, which look columns up by name,
        // so their place in the list does not matter.
        add_numbers(c);
        only_in(c, "vahead_gir");
        only_out(c, "vahead_faras");
        v.screen.columns = c;
        v.screen.calc_button = false;
        out.push_back(v);
    }
    // Unit: the receiving unit of incoming letters, the sending unit of
    // outgoing ones.
    {
        cardex_variant v = base("kavon_auto_cardex_vahead", QStringLiteral("گزارش كاردكس واحد اداري  & اتوماسيون اداري"),
                                key_list::units);
        // Only the company's own unit is compared, which is why the column changes with the state.
        // The grid has no unit columns; gir and faras stay visible in both states and change their
        // field instead.
        v.column_in = QStringLiteral("vahead_gir");
        v.column_out = QStringLiteral("vahead_faras");
        v.index_in = QStringLiteral("company_kind_receiving_unit");
        v.index_out = QStringLiteral("company_kind_sending_unit");
        v.screen.key_columns = {key_col("name", "explain", QStringLiteral("واحد اداري"))};
        std::vector<kit::cardex_column> c{
            col("mozoh", QStringLiteral("موضوع نامه"), nullptr, nullptr, 3372),
            col("gir", QStringLiteral("گيرنده"), "name_gir", "gir_name", 2627),
            col("faras", QStringLiteral("فرستنده"), "faras_name", "name_faras", 2160),
        };
        add_numbers(c);
        v.screen.columns = c;
        v.screen.calc_button = false;
        out.push_back(v);
    }
    // Referral and copy places: one kind each, a line per listing, the
    // archive boxes (and the action for referrals).
    {
        cardex_variant v = base("kavon_auto_cardex_arja", QStringLiteral("گزارش كاردكس محلهاي ارجاع & اتوماسيون اداري "),
                                key_list::posts);
        // With a line table set, the key is looked for in the letter's lines and not in a column
        // of the letter, so column_in and column_out stay unset. lookup() hands the table and its
        // index on to the letter query.
        v.line_table = QStringLiteral("kavon_arja");
        v.line_index = QStringLiteral("company_place_line");
        // With two_states off below, this kind decides which store the source opens, which letters
        // key_query() covers and, through span_final_only, whose dates span() takes.
        v.single_kind = letter_kind::incoming;
        v.span_final_only = true;
        v.screen.two_states = false;
        v.screen.archive_boxes = true;
        v.screen.action_combo = true;
        v.screen.key_columns = {key_col("name", "name", QStringLiteral("گيرنده ارجاع"))};
        std::vector<kit::cardex_column> c{
            col("mozoh", QStringLiteral("موضوع نامه"), nullptr, nullptr, 2662),
            col("vahead_gir", QStringLiteral("واحد گيرنده"), nullptr, nullptr, 2280),
            col("name_gir", QStringLiteral("گيرنده"), nullptr, nullptr, 2345),
            col("vahead_faras", QStringLiteral("واحد فرستنده"), nullptr, nullptr, 2345),
            col("faras", QStringLiteral("فرستنده"), "faras_name", nullptr, 2345),
        };
        add_numbers(c);
        v.screen.columns = c;
        // There is one state and it counts as incoming, so open_in from base() serves and the
        // outgoing target is emptied.
        v.screen.open_out = {};
        out.push_back(v);
    }
    {
        cardex_variant v = base("kavon_auto_cardex_copy", QStringLiteral("گزارش كاردكس محلهاي رونوشت & اتوماسيون اداري "),
                                key_list::posts);
        v.line_table = QStringLiteral("kavon_copy");
        v.line_index = QStringLiteral("company_place_line");
        // Copy lines are looked up on outgoing letters, yet a cardex without two states treats its
        // requests as incoming. That is why the outgoing register is put into open_in further down
        // and open_out is emptied.
        v.single_kind = letter_kind::outgoing;
        v.span_final_only = true;
        v.screen.two_states = false;
        v.screen.archive_boxes = true;
        v.screen.key_columns = {key_col("name", "name", QStringLiteral("گيرندگان رونوشت"))};
        std::vector<kit::cardex_column> c{
            col("mozoh", QStringLiteral("موضوع نامه"), nullptr, nullptr, 2662),
            col("vahead_faras", QStringLiteral("واحد فرستنده"), nullptr, nullptr, 2280),
            col("name_faras", QStringLiteral("فرستنده"), nullptr, nullptr, 2345),
            col("gir", QStringLiteral("گيرنده"), "gir_name", nullptr, 2345),
        };
        add_numbers(c);
        v.screen.columns = c;
        // The secretariat's outgoing register opens the letter.
        v.screen.open_in = {QStringLiteral("kavon_nameh_out"), QStringLiteral("menu_kavon_nameh_out")};
        v.screen.open_out = {};
        out.push_back(v);
    }
    // The name is the first key column, but the letters' projeh is matched with the code, which
    // the key_of below supplies.
    out.push_back(keyed("kavon_auto_cardex_projeh", QStringLiteral("گزارش كاردكس پروژه & اتوماسيون اداري "),
                        key_list::projects, "projeh", "company_kind_project",
                        {key_col("name", "projeh_name", QStringLiteral("نام پروژه")),
                         key_col("serial", "projeh_code", QStringLiteral("كد پروژه"), 1200)}));
    // Acts on the entry just pushed, so it must directly follow its push_back. Blanks at the ends
    // are dropped, so " 12 " gives "12"; a row without a code gives an empty key.
    out.back().screen.key_of = [](const QVariantMap& row) { return row.value(QStringLiteral("projeh_code")).toString().trimmed(); };
    out.push_back(keyed("kavon_auto_cardex_center", QStringLiteral("گزارش كاردكس مراكز & اتوماسيون اداري "),
                        key_list::centres, "center", "company_kind_centre",
                        {key_col("name", "center_name", QStringLiteral("نام مركز")),
                         key_col("serial", "center_code", QStringLiteral("كد مركز"), 1200)}));
    // As with projects, the code and not the shown name is the key.
    out.back().screen.key_of = [](const QVariantMap& row) { return row.value(QStringLiteral("center_code")).toString().trimmed(); };
    out.back().screen.input_caption = QStringLiteral("فقط نامه هاي وارده");
    out.back().screen.output_caption = QStringLiteral("فقط نامه هاي صادره");
    out.push_back(keyed("kavon_auto_cardex_gharar", QStringLiteral("گزارش كاردكس قراردادها & اتوماسيون اداري "),
                        key_list::contracts, "gharar", "company_kind_contract",
                        {key_col("person_name", "person_name", QStringLiteral("نام طرف قرارداد")),
                         key_col("date", "date", QStringLiteral("تاريخ"), 1100),
                         key_col("gharar", "gharar", QStringLiteral("شماره قرارداد"), 1500)}));
    // The party's name and the date only help the user choose; the contract number alone is
    // compared with the letters.
    out.back().screen.key_of = [](const QVariantMap& row) { return row.value(QStringLiteral("gharar")).toString().trimmed(); };
    // The dossier's serial as the letters' text holds it: its decimal
    // digits, no blanks or leading zeros (a letter's "012" is not dossier
    // 12).
    out.push_back(keyed("kavon_auto_cardex_parvandeh", QStringLiteral("گزارش كاردكس پرونده هاي كاري & اتوماسيون اداري "),
                        key_list::dossiers, "parvandeh", "company_kind_dossier",
                        {key_col("name", "name", QStringLiteral("نام پرونده")),
                         key_col("date", "date", QStringLiteral("تاريخ"), 1100),
                         key_col("serial", "serial", QStringLiteral("سريال"), 1000)}));
    out.back().screen.key_of = [](const QVariantMap& row) {
        // Going through a number removes leading zeros as well as blanks: " 012 " is trimmed to
        // "012", read as 12 and written as "12". Text that is empty or not a whole number reads as
        // 0 and gives "0".
        return QString::number(row.value(QStringLiteral("serial")).toString().trimmed().toLongLong());
    };
    // The letter grids above are written from the left edge, the register
    // row last; a grid's columns stand from the right edge.
    for (cardex_variant& v : out)
        std::reverse(v.screen.columns.begin(), v.screen.columns.end());
    // After the turn the register row stands first. The unit cardex, written mozoh, gir, faras,
    // peavast, nameh_date, nameh_num, daftar_num, now begins with daftar_num and ends with mozoh.
    return out;
}

} // namespace

const std::vector<cardex_variant>& automation_cardex()
{
    // The list is built once and never changed afterwards, so references and pointers into it stay
    // valid while the program runs.
    static const std::vector<cardex_variant> variants = [] {
        std::vector<cardex_variant> v = make_variants();
        for (size_t i = 0; i < v.size(); ++i)
            v[i].screen.source = [i](const store::login& who) -> std::unique_ptr<kit::cardex_source> {
                // Captures the position, not the variant, because v is still a local being filled.
                // The list is asked for only when a source is made; calling automation_cardex()
                // while this initialiser runs would enter it again before it has finished.
                return std::make_unique<letter_cardex_source>(who, automation_cardex()[i]);
            };
        return v;
    }();
    return variants;
}

// Form names are compared without regard to case. The result points into the lasting list and must
// not be deleted; it is null when no cardex has the name, so callers have to test it.
const cardex_variant* automation_cardex_named(const QString& form_name)
{
    for (const cardex_variant& v : automation_cardex())
        if (v.screen.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

void register_automation_cardex()
{
    // The screens already hold their source functions here, because automation_cardex() sets them
    // before it returns the list.
    for (const cardex_variant& v : automation_cardex())
        kit::register_cardex(v.screen);
}

// ------------------------------------------------------------------ source

letter_cardex_source::letter_cardex_source(const store::login& who, const cardex_variant& variant)
    : who_(who), variant_(variant)
{
    // Each store is bound to one letter kind, so a cardex with two states needs two of them. They
    // are opened for reading, in the variant's edition.
    const auto store = [&](letter_kind kind) {
        return std::make_unique<letters::letter_store>(who_, kind, letters::store_use::reading, variant_.edition);
    };
    if (!variant_.screen.two_states) {
        // The single store goes into in_ whatever its kind, so for the copy places in_ holds
        // outgoing letters. out_ stays null, and letters() relies on that.
        in_ = store(variant_.single_kind);
    } else {
        in_ = store(letter_kind::incoming);
        out_ = store(letter_kind::outgoing);
    }
}

letter_cardex_source::~letter_cardex_source() = default;

// Must agree with the store letters() picks: without two states the flag is ignored and the
// variant's kind is used.
letter_kind letter_cardex_source::kind_of(bool incoming) const
{
    if (!variant_.screen.two_states)
        return variant_.single_kind;
    return incoming ? letter_kind::incoming : letter_kind::outgoing;
}

const letters::letter_store& letter_cardex_source::letters(bool incoming) const
{
    // Falls back to in_ when there is no second store, so a request marked outgoing on a
    // single-kind cardex still reaches its letters.
    return incoming || !out_ ? *in_ : *out_;
}

// Returned without being run, so the caller reads it. Register rows are numbered apart for each
// company and letter kind, so both conditions are needed for daftar_num to point at one kind's
// letters. The number of letter_kind is what no_sanad holds.
store::declared_query letter_cardex_source::key_query(bool incoming) const
{
    store::declared_query q(who_.db(), QStringLiteral("kavon_sanad"));
    q.select({QStringLiteral("daftar_num")})
        .equal(QStringLiteral("company"), who_.company)
        .equal(QStringLiteral("no_sanad"), int(kind_of(incoming)));
    return q;
}

// Turns the variant into what the letter query needs: either a line table with its index, or a
// letter column with its index for each state.
letter_lookup letter_cardex_source::lookup() const
{
    letter_lookup how;
    how.line_table = variant_.line_table;
    how.line_index = variant_.line_index;
    how.with_action = variant_.screen.action_combo;
    how.column_in = variant_.column_in;
    how.index_in = variant_.index_in;
    // Without states every request reads as incoming.
    how.column_out = variant_.screen.two_states ? variant_.column_out : variant_.column_in;
    how.index_out = variant_.screen.two_states ? variant_.index_out : variant_.index_in;
    return how;
}

store::key_stream letter_cardex_source::stream(const kit::cardex_request& request) const
{
    // The request's state chooses the store, and the lookup carries both states' columns.
    return cardex_letters(letters(request.incoming), lookup(), request);
}

std::vector<QVariant> letter_cardex_source::find(const kit::cardex_request& request) const
{
    // Goes through stream(), so a search read at once and one read in pieces give the same letters
    // in the same order.
    return stream(request).read(0, -1);
}

std::vector<QVariantList> letter_cardex_source::rows(const std::vector<QVariant>& keys, const QStringList& fields,
                                                     bool incoming) const
{
    // The flag must be the one the keys were found with, since it picks the store and so the kind
    // of letter the keys are read against.
    return cardex_rows(letters(incoming), keys, fields);
}

// Returns the list the user picks a key from, limited to the login's company. The field names of
// each result are a contract with the variant's key columns and its key_of, which read the rows by
// these names.
routines::record_set letter_cardex_source::keys() const
{
    connection& conn = who_.db();
    const int company = who_.company;
    switch (variant_.keys) {
    case key_list::own_persons:
        return store::declared_query(conn, QStringLiteral("kavon_person"))
            .select({QStringLiteral("person_name")})
            .equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("no_person"), 2)
            .order_by(QStringLiteral("person_name"))
            .rows();
    case key_list::subjects:
    case key_list::units: {
        masterdata::base_lists lists;
        const bool subjects = variant_.keys == key_list::subjects;
        // Subjects and units differ only in which base list is read. Both come back as the single
        // field explain, which the two cardex name in their key columns.
        const auto read = lists.use(conn, subjects ? masterdata::list_store::list_desc : masterdata::list_store::list_group,
                                    subjects ? 2 : 27, company);
        std::vector<QVariantList> rows;
        for (const masterdata::list_entry& e : read->entries)
            rows.push_back({e.name});
        return routines::record_set({QStringLiteral("explain")}, std::move(rows));
    }
    case key_list::posts:
        // Shared by the referral and the copy cardex, which both key on the post's name.
        return store::declared_query(conn, QStringLiteral("Kavon_adari"))
            .select({QStringLiteral("name"), QStringLiteral("person_add")})
            .equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("active"), 0)
            .order_by(QStringLiteral("name"))
            .rows();
    case key_list::projects:
    case key_list::centres: {
        const bool projects = variant_.keys == key_list::projects;
        // The same column list is used to ask for the values and to name the result, so name and
        // code cannot change places. A row with fewer values gives empty text for the rest.
        const QStringList columns = projects ? QStringList{QStringLiteral("projeh_name"), QStringLiteral("projeh_code")}
                                             : QStringList{QStringLiteral("center_name"), QStringLiteral("center_code")};
        std::vector<QVariantList> rows;
        for (const QStringList& r :
             kit::shared_columns(conn, current_login(), projects ? lookup_list::projeh : lookup_list::center, columns))
            rows.push_back({r.value(0), r.value(1)});
        return routines::record_set(columns, std::move(rows));
    }
    case key_list::contracts: {
        // Final contracts (of either kind) that letters name, with the
        // party's full name; a party missing from the register drops it.
        // Each contract asks for one letter that names it, rather than every
        // letter being read for the contract it names: a seek per letter
        // kind along the index of the kind's contracts.
        const QString name = QStringLiteral("p.family || ' ' || p.name || ' ' || p.laghab");
        // The values follow the order of the question marks: the party's company, the contract's
        // company, final, the letter's company. The letter kinds' condition comes after these in
        // the statement, so its values must come after them too, and params has to be complete
        // before the query runs.
        QVariantList params{company, company, QStringLiteral("1"), company};
        const QString kinds = letters::every_letter_kind_sql(params);
        // Only SQL text is put in by arg; the values are bound. Both pieces are filled in one
        // call, so text brought in by the first is not searched for a second marker.
        std::vector<QVariantList> rows =
            conn.rows(QStringLiteral("SELECT DISTINCT g.number, g.date, %1 FROM gharar_sanad g"
                                     " JOIN file_person p ON p.serial = g.person AND p.company = ?"
                                     " WHERE g.company = ? AND g.final = ? AND EXISTS (SELECT 1 FROM kavon_sanad s"
                                     " WHERE s.company = ? AND s.%2 AND s.gharar = g.number)")
                          .arg(name, kinds),
                      params);
        // The names follow the SELECT's columns by position: number becomes gharar, and the joined
        // name becomes person_name.
        return routines::record_set({QStringLiteral("gharar"), QStringLiteral("date"), QStringLiteral("person_name")},
                                    std::move(rows));
    }
    case key_list::dossiers:
        // The serial is returned as stored; the variant's key_of brings it to the form the letters
        // use.
        return store::declared_query(conn, QStringLiteral("kavon_file"))
            .select({QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("serial")})
            .equal(QStringLiteral("company"), company)
            .rows();
    }
    // Reached only by a value outside the cases above, and gives an empty list.
    return {};
}

kit::cardex_span letter_cardex_source::span() const
{
    kit::cardex_span out;
    connection& conn = who_.db();
    // A single-kind cardex takes its dates from final letters of its own kind, the others from all
    // three kinds, final or not. The kind is bound to the question mark in the condition.
    const letters::registration_span dates =
        variant_.span_final_only
            ? letters::registration_span_of(who_, QStringLiteral("no_sanad = ? AND final = 1"), {int(variant_.single_kind)})
            : letters::registration_span_of(who_, QStringLiteral("no_sanad IN (1, 2, 3)"));
    // Without a registered letter there are no dates to offer, so the span goes back with its
    // defaults and the settings are not read.
    if (!dates.found)
        return out;
    out.earliest = dates.earliest;
    out.latest = dates.latest;
    // The settings row is read, never made.
    out.rule = automation_settings_store(conn, who_.company).peek().check_date_report;
    return out;
}

// The choices for the action box, in the order of the base list. Names are trimmed, so blanks at
// the ends of a stored name do not reach the box, and a blank entry stays as empty text.
QStringList letter_cardex_source::actions() const
{
    masterdata::base_lists lists;
    QStringList out;
    for (const masterdata::list_entry& e :
         lists.use(who_.db(), masterdata::list_store::list_desc, 5, who_.company)->entries)
        out << e.name.trimmed();
    return out;
}

} // namespace kavon::secretariat::cardex
