// The secretariat's nine cardex reports as declarations over the cardex
// screen: each names its key list, its letter columns by state and where
// its letters come from. The letters are read through the letter query of
// the secretariat's registers; the place reports list a letter once for
// each of its lines that matches.
#include "secretariat/cardex/secretariat_cardex.h"

#include <memory>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/cardex/cardex_letters.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/settings/automation_settings.h"
#include "services/data/pick_lists.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"

namespace kavon::secretariat {

namespace {

using letters::letter_kind;
using letters::letter_store;
using masterdata::list_store;

// Where one cardex finds its keys and its letters.
struct cardex_variant {
    // The place reports: the line table whose `mahal` is the key (its
    // `aghdam` the action), and the one kind they list.
    QString line_table;
    letter_kind place_kind = letter_kind::incoming;
    // The kind reports: the letter's column holding the key, by state.
    QString column_in, column_out;
    // The key is a work file's serial, compared with `parvandeh` as a number.
    bool work_file = false;
    // The rows of the key list.
    std::function<routines::record_set(const store::login&, masterdata::base_lists&)> keys;
};

// The entries of a base list as rows of one column `explain`, trimmed.
routines::record_set base_list_keys(const store::login& who, masterdata::base_lists& lists, list_store which, int code)
{
    std::vector<QVariantList> rows;
    for (const masterdata::list_entry& e : lists.use(who.db(), which, code, who.company)->entries)
        rows.push_back({e.name.trimmed()});
    return routines::record_set({QStringLiteral("explain")}, std::move(rows));
}

// The main window's cached project or centre list as it stands.
routines::record_set cached_keys(const store::login& who, lookup_list list, const QString& name, const QString& code)
{
    const std::vector<QStringList> rows =
        kit::shared_columns(who.db(), current_login(), list,
                            {lookup_lists::name_column(list), lookup_lists::code_column(list)});
    std::vector<QVariantList> out;
    out.reserve(rows.size());
    for (const QStringList& r : rows)
        out.push_back({r.value(0), r.value(1)});
    return routines::record_set({name, code}, std::move(out));
}

// One row per contract that a letter of the company names and that is
// final: its number, its date and its party's name.
routines::record_set contract_keys(const store::login& who)
{
    QVariantList params{who.company};
    const QString kinds = letters::every_letter_kind_sql(params);
    const std::vector<QVariantList> read = who.db().rows(
        QStringLiteral("SELECT DISTINCT g.number, g.date, p.family, p.name, p.laghab FROM gharar_sanad g "
                       "LEFT JOIN file_person p ON p.company = g.company AND p.serial = g.person "
                       "WHERE g.company = ? AND g.final = '1' AND EXISTS (SELECT 1 FROM kavon_sanad s "
                       "WHERE s.company = g.company AND s.%1 AND s.gharar = g.number)")
            .arg(kinds),
        params);
    std::vector<QVariantList> rows;
    rows.reserve(read.size());
    for (const QVariantList& r : read)
        rows.push_back({person_title(r.value(2), r.value(3), r.value(4)), r.value(1), r.value(0)});
    return routines::record_set({QStringLiteral("person_name"), QStringLiteral("date"), QStringLiteral("gharar")},
                                std::move(rows));
}

routines::record_set work_file_keys(const store::login& who)
{
    store::declared_query q(who.db(), QStringLiteral("kavon_file"));
    q.select({QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("serial")})
        .equal(QStringLiteral("company"), who.company)
        .order_by(QStringLiteral("serial"));
    return q.rows();
}

routines::record_set correspondent_keys(const store::login& who)
{
    store::declared_query q(who.db(), QStringLiteral("kavon_person"));
    q.select({QStringLiteral("person_name")})
        .equal(QStringLiteral("company"), who.company)
        .equal(QStringLiteral("no_person"), 2)
        .order_by(QStringLiteral("person_name"));
    return q.rows();
}


class letter_cardex_source final : public kit::cardex_source {
public:
    letter_cardex_source(const store::login& who, const cardex_variant& v) : who_(who), v_(v) {}

    store::declared_query key_query(bool incoming) const override
    {
        store::declared_query q(who_.db(), QStringLiteral("kavon_sanad"));
        q.select({QStringLiteral("daftar_num")})
            .equal(QStringLiteral("company"), who_.company)
            .equal(QStringLiteral("no_sanad"), int(kind(incoming)));
        return q;
    }

    store::key_stream stream(const kit::cardex_request& r) const override
    {
        cardex::letter_lookup how;
        how.line_table = v_.line_table;
        // The place's lines come first, each letter then found by its number.
        how.line_index = v_.line_table.isEmpty() ? QString() : QStringLiteral("company_place_line");
        how.with_action = !v_.line_table.compare(QLatin1String("kavon_arja"), Qt::CaseInsensitive);
        how.column_in = v_.column_in;
        how.column_out = v_.column_out;
        how.work_file = v_.work_file;
        return cardex::cardex_letters(letters_of(kind(r.incoming)), how, r);
    }

    std::vector<QVariant> find(const kit::cardex_request& r) const override { return stream(r).read(0, -1); }

    std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields,
                                   bool incoming) const override
    {
        return cardex::cardex_rows(letters_of(kind(incoming)), keys, fields);
    }

    routines::record_set keys() const override { return v_.keys(who_, lists_); }

    kit::cardex_span span() const override
    {
        // The place reports cover their kind's finalised letters; the kind
        // reports every incoming, outgoing and internal letter.
        const bool places = !v_.line_table.isEmpty();
        const letters::registration_span dates =
            places ? letters::registration_span_of(who_, QStringLiteral("no_sanad = ? AND final = 1"), {int(v_.place_kind)})
                   : letters::registration_span_of(who_, QStringLiteral("no_sanad IN (1, 2, 3)"));
        kit::cardex_span out;
        out.earliest = dates.earliest;
        out.latest = dates.latest;
        // A company without a settings row reads the table's defaults.
        out.rule = automation_settings_store(who_.db(), who_.company, settings_edition::secretariat)
                       .peek()
                       .check_date_report;
        return out;
    }

    QStringList actions() const override
    {
        QStringList out;
        for (const masterdata::list_entry& e : lists_.use(who_.db(), list_store::list_desc, 5, who_.company)->entries)
            out << e.name.trimmed();
        return out;
    }

private:
    letter_kind kind(bool incoming) const
    {
        if (!v_.line_table.isEmpty())
            return v_.place_kind;
        return incoming ? letter_kind::incoming : letter_kind::outgoing;
    }

    letter_store& letters_of(letter_kind k) const
    {
        std::unique_ptr<letter_store>& s = k == letter_kind::incoming ? incoming_ : outgoing_;
        if (!s)
            s = std::make_unique<letter_store>(who_, k, letters::store_use::reading,
                                               letters::letter_edition::secretariat);
        return *s;
    }

    store::login who_;
    const cardex_variant& v_;
    mutable masterdata::base_lists lists_;
    mutable std::unique_ptr<letter_store> incoming_, outgoing_;
};

// The letter grid's columns, as the list shows them (the register row at
// the right): which field each shows and when, by state.
struct column_set {
    bool subject = true;
    bool units = true;
    // The sender and recipient columns: fields by state.
    QString sender_in = QStringLiteral("faras_name"), sender_out = QStringLiteral("name_faras");
    QString recipient_in = QStringLiteral("name_gir"), recipient_out = QStringLiteral("gir_name");
    bool sender_shown_out = true, recipient_shown_in = true;
    bool unit_in_shown_out = false, unit_out_shown_in = false;
};

std::vector<kit::cardex_column> letter_columns(const column_set& s)
{
    std::vector<kit::cardex_column> out;
    out.push_back({QStringLiteral("daftar_num"), QStringLiteral("رديف دفتر"), {}, {}, 800});
    out.push_back({QStringLiteral("nameh_num"), QStringLiteral("شماره نامه"), {}, {}, 1600});
    out.push_back({QStringLiteral("nameh_date"), QStringLiteral("تاريخ نامه"), {}, {}, 1000});
    out.push_back({QStringLiteral("peavast"), QStringLiteral("پيوست"), {}, {}, 1600});
    out.push_back({QStringLiteral("sender"), QStringLiteral("فرستنده"), s.sender_in, s.sender_out, 2300, true,
                   s.sender_shown_out});
    if (s.units)
        out.push_back({QStringLiteral("vahead_faras"), QStringLiteral("واحد فرستنده"), {}, {}, 2200,
                       s.unit_out_shown_in, true});
    out.push_back({QStringLiteral("recipient"), QStringLiteral("گيرنده"), s.recipient_in, s.recipient_out, 2300,
                   s.recipient_shown_in, true});
    if (s.units)
        out.push_back({QStringLiteral("vahead_gir"), QStringLiteral("واحد گيرنده"), {}, {}, 2200, true,
                       s.unit_in_shown_out});
    if (s.subject)
        out.push_back({QStringLiteral("mozoh"), QStringLiteral("موضوع نامه"), {}, {}, 2700});
    return out;
}

kit::cardex_decl base_decl(const QString& form, const QString& caption)
{
    kit::cardex_decl d;
    d.form_name = form;
    d.caption = caption;
    d.calc_button = false;
    d.input_caption = QStringLiteral("فقط نامه هاي وارده");
    d.output_caption = QStringLiteral("فقط نامه هاي صادره");
    d.date_label = QStringLiteral("از تاريخ ثبت");
    d.open_in = {QStringLiteral("kavon_nameh_in"), QStringLiteral("menu_kavon_nameh_in")};
    d.open_out = {QStringLiteral("kavon_nameh_out"), QStringLiteral("menu_kavon_nameh_out")};
    return d;
}

// The key of a key row: one of its columns, trimmed.
std::function<QString(const QVariantMap&)> key_column(const QString& field)
{
    return [field](const QVariantMap& row) { return row.value(field).toString().trimmed(); };
}

void set_source(kit::cardex_decl& d, const cardex_variant& v)
{
    d.source = [&v](const store::login& who) -> std::unique_ptr<kit::cardex_source> {
        return std::make_unique<letter_cardex_source>(who, v);
    };
}

std::vector<kit::cardex_decl> make_decls()
{
    // The variants live as long as the declarations that read them.
    static std::vector<std::unique_ptr<cardex_variant>> variants;
    const auto variant = [](cardex_variant v) -> const cardex_variant& {
        variants.push_back(std::make_unique<cardex_variant>(std::move(v)));
        return *variants.back();
    };
    const auto base_list = [](list_store which, int code) {
        return [which, code](const store::login& who, masterdata::base_lists& lists) {
            return base_list_keys(who, lists, which, code);
        };
    };
    std::vector<kit::cardex_decl> out;

    // Referral places: the incoming letters referred there (with the action
    // asked, when one is typed), archived or not as the boxes say.
    {
        kit::cardex_decl d = base_decl(QStringLiteral("kavon_cardex_arja"),
                                       QStringLiteral("گزارش كاردكس محلهاي ارجاع & کاونخانه "));
        d.key_columns = {{QStringLiteral("explain"), QStringLiteral("explain"), QStringLiteral("محل ارجاع"), 2500}};
        column_set s;
        s.unit_out_shown_in = true;   // both units: the list shows one state
        d.columns = letter_columns(s);
        d.two_states = false;
        d.archive_boxes = true;
        d.independent_archive_boxes = true;
        d.action_combo = true;
        set_source(d, variant({QStringLiteral("kavon_arja"), letter_kind::incoming, {}, {}, false,
                               base_list(list_store::list_desc, 3)}));
        out.push_back(std::move(d));
    }
    // Copy places: the outgoing letters copied there.
    {
        kit::cardex_decl d = base_decl(QStringLiteral("kavon_cardex_copy"),
                                       QStringLiteral("گزارش كاردكس محلهاي رونوشت & کاونخانه "));
        d.key_columns = {{QStringLiteral("explain"), QStringLiteral("explain"), QStringLiteral("محلهاي رونوشت"), 2500}};
        // Outgoing letters only: the sender and its unit, the outside
        // recipient; no receiving unit.
        d.columns = {{QStringLiteral("daftar_num"), QStringLiteral("رديف دفتر"), {}, {}, 800},
                     {QStringLiteral("nameh_num"), QStringLiteral("شماره نامه"), {}, {}, 1600},
                     {QStringLiteral("nameh_date"), QStringLiteral("تاريخ نامه"), {}, {}, 1000},
                     {QStringLiteral("peavast"), QStringLiteral("پيوست"), {}, {}, 1600},
                     {QStringLiteral("recipient"), QStringLiteral("گيرنده"), QStringLiteral("gir_name"), {}, 2300},
                     {QStringLiteral("sender"), QStringLiteral("فرستنده"), QStringLiteral("name_faras"), {}, 2300},
                     {QStringLiteral("vahead_faras"), QStringLiteral("واحد فرستنده"), {}, {}, 2200},
                     {QStringLiteral("mozoh"), QStringLiteral("موضوع نامه"), {}, {}, 2700}};
        d.two_states = false;
        d.archive_boxes = true;
        d.independent_archive_boxes = true;
        d.open_in = d.open_out;
        set_source(d, variant({QStringLiteral("kavon_copy"), letter_kind::outgoing, {}, {}, false,
                               base_list(list_store::list_desc, 4)}));
        out.push_back(std::move(d));
    }
    // Project, centre, contract, work file and subject: the unit and the
    // parties of the state shown.
    struct keyed {
        const char* form;
        QString caption;
        std::vector<kit::cardex_key_column> key_columns;
        QString key_field;
        QString column;
        bool work_file;
        std::function<routines::record_set(const store::login&, masterdata::base_lists&)> keys;
        bool subject = true;
    };
    const std::vector<keyed> keyeds = {
        {"kavon_cardex_projeh", QStringLiteral("گزارش كاردكس پروژه & کاونخانه "),
         {{QStringLiteral("projeh_name"), QStringLiteral("projeh_name"), QStringLiteral("نام پروژه"), 2500},
          {QStringLiteral("projeh_code"), QStringLiteral("projeh_code"), QStringLiteral("كد پروژه"), 900}},
         QStringLiteral("projeh_code"), QStringLiteral("projeh"), false,
         [](const store::login& who, masterdata::base_lists&) {
             return cached_keys(who, lookup_list::projeh, QStringLiteral("projeh_name"), QStringLiteral("projeh_code"));
         }},
        {"kavon_cardex_center", QStringLiteral("گزارش كاردكس مراكز & کاونخانه "),
         {{QStringLiteral("center_name"), QStringLiteral("center_name"), QStringLiteral("نام مركز"), 2500},
          {QStringLiteral("center_code"), QStringLiteral("center_code"), QStringLiteral("كد مركز"), 900}},
         QStringLiteral("center_code"), QStringLiteral("center"), false,
         [](const store::login& who, masterdata::base_lists&) {
             return cached_keys(who, lookup_list::center, QStringLiteral("center_name"), QStringLiteral("center_code"));
         }},
        {"kavon_cardex_gharar", QStringLiteral("گزارش كاردكس قراردادها & کاونخانه "),
         {{QStringLiteral("person_name"), QStringLiteral("person_name"), QStringLiteral("نام طرف قرارداد"), 2500},
          {QStringLiteral("date"), QStringLiteral("date"), QStringLiteral("تاريخ"), 1000},
          {QStringLiteral("gharar"), QStringLiteral("gharar"), QStringLiteral("شماره قرارداد"), 1200}},
         QStringLiteral("gharar"), QStringLiteral("gharar"), false,
         [](const store::login& who, masterdata::base_lists&) { return contract_keys(who); }},
        {"kavon_cardex_parvandeh", QStringLiteral("گزارش كاردكس پرونده هاي كاري & کاونخانه "),
         {{QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("نام پرونده"), 2500},
          {QStringLiteral("date"), QStringLiteral("date"), QStringLiteral("تاريخ"), 1000},
          {QStringLiteral("serial"), QStringLiteral("serial"), QStringLiteral("سريال"), 900}},
         QStringLiteral("serial"), QString(), true,
         [](const store::login& who, masterdata::base_lists&) { return work_file_keys(who); }},
        {"kavon_cardex_mozoh", QStringLiteral("گزارش كاردكس موضوع  & کاونخانه"),
         {{QStringLiteral("explain"), QStringLiteral("explain"), QStringLiteral("موضوع نامه"), 3000}},
         QStringLiteral("explain"), QStringLiteral("mozoh"), false, base_list(list_store::list_desc, 2), false},
    };
    for (const keyed& k : keyeds) {
        kit::cardex_decl d = base_decl(QLatin1String(k.form), k.caption);
        d.key_columns = k.key_columns;
        d.key_of = key_column(k.key_field);
        column_set s;
        s.subject = k.subject;
        d.columns = letter_columns(s);
        set_source(d, variant({{}, letter_kind::incoming, k.column, k.column, k.work_file, k.keys}));
        out.push_back(std::move(d));
    }
    // Unit: the receiving unit of incoming letters, the sending unit of
    // outgoing ones; no unit column.
    {
        kit::cardex_decl d = base_decl(QStringLiteral("kavon_cardex_vahead"),
                                       QStringLiteral("گزارش كاردكس واحد اداري  & کاونخانه"));
        d.key_columns = {{QStringLiteral("explain"), QStringLiteral("explain"), QStringLiteral("واحد اداري"), 3000}};
        column_set s;
        s.units = false;
        d.columns = letter_columns(s);
        set_source(d, variant({{}, letter_kind::incoming, QStringLiteral("vahead_gir"), QStringLiteral("vahead_faras"),
                               false, base_list(list_store::list_group, 27)}));
        out.push_back(std::move(d));
    }
    // Internal correspondents: the receiver of incoming letters, the sender
    // of outgoing ones; the correspondent's own column is hidden. This one
    // leaves the main window's row boxes alone.
    {
        kit::cardex_decl d = base_decl(QStringLiteral("kavon_cardex_file"),
                                       QStringLiteral("گزارش كاردكس اشخاص & کاونخانه"));
        d.key_columns = {{QStringLiteral("person_name"), QStringLiteral("person_name"), QStringLiteral("نام شخص"), 3000}};
        column_set s;
        s.sender_out = s.sender_in;          // always the outside sender
        s.recipient_in = s.recipient_out;    // always the outside recipient
        s.sender_shown_out = false;
        s.recipient_shown_in = false;
        d.columns = letter_columns(s);
        d.date_label = QStringLiteral("از تاريخ");
        d.reports_position = false;
        set_source(d, variant({{}, letter_kind::incoming, QStringLiteral("name_gir"), QStringLiteral("name_faras"), false,
                               [](const store::login& who, masterdata::base_lists&) { return correspondent_keys(who); }}));
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace

const std::vector<kit::cardex_decl>& secretariat_cardex_decls()
{
    static const std::vector<kit::cardex_decl> decls = make_decls();
    return decls;
}

const kit::cardex_decl* find_secretariat_cardex(const QString& form_name)
{
    for (const kit::cardex_decl& d : secretariat_cardex_decls())
        if (d.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void register_secretariat_cardex()
{
    for (const kit::cardex_decl& d : secretariat_cardex_decls())
        kit::register_cardex(d);
}

} // namespace kavon::secretariat
