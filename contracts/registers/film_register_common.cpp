/*
 * Holds what the film registers share: their names, the base of each table and screen declaration,
 * the look-ups behind their pick boxes, and the screen class that runs them. A film_register value
 * selects everything. film_screen_declaration() picks the register's own screen builder, which
 * starts from base_screen(), and that attaches the register declaration film_register_decl() keeps
 * for the life of the program. The look-ups read through the current login and its company at the
 * moment they are called. The screen class then adds what a declaration does not carry, such as
 * linked pick boxes and the archive's item grid, whose contents it moves into and out of the
 * record itself.
 */
#include "contracts/registers/film_register_parts.h"

#include <QLineEdit>
#include <algorithm>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

#include "database/db_error.h"
#include "database/schema.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/grid_values.h"
#include "kit/widgets/boxes.h"
#include "services/ui/messages.h"
#include "database/store/declared_query.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/show_form.h"

namespace kavon::contracts {

namespace film_parts {

namespace {
// Used both for the register's typed serial and for the serial box, so that the box accepts as
// many digits as the register does: up to 9,999,999.
constexpr int serial_places = 7;
}

const register_names& names_of(film_register which)
{
    // Rows are found by position, so their order must follow the values of film_register, as must
    // the order of the table in film_register_decl(). The first text serves as table name and as
    // form name.
    static const register_names names[] = {
        {QStringLiteral("gharar_film_film"), QStringLiteral("ثبت اطلاعات فيملها & قراردادها"),
         QStringLiteral(" ثبت اطلاعات فيلم به شماره ")},
        {QStringLiteral("gharar_film_ayad_in"), QStringLiteral("تعريف جشنواره هاي داخلي & قراردادها"),
         QStringLiteral(" تعريف جشنواره هاي داخلي به شماره ")},
        {QStringLiteral("gharar_film_ayad_out"), QStringLiteral("تعريف جشنواره خارجي & قراردادها"),
         QStringLiteral(" تعريف جشنواره هاي خارجي به شماره ")},
        {QStringLiteral("gharar_film_ayad_in_hozor"), QStringLiteral("حضور در جشنواره هاي داخلي & قراردادها"),
         QStringLiteral(" حضور در جشنواره هاي داخلي به شماره ")},
        {QStringLiteral("gharar_film_ayad_out_hozor"), QStringLiteral("حضور در جشنواره هاي خارجي & قراردادها"),
         QStringLiteral(" حضور در جشنواره هاي خارجي به شماره ")},
        {QStringLiteral("gharar_film_arshive"), QStringLiteral("آرشيو & قراردادها"),
         QStringLiteral(" تعريف آرشيو به شماره ")},
        {QStringLiteral("gharar_film_tolid_center"), QStringLiteral("بازرگاني توليدات مركز & قراردادها"),
         QStringLiteral(" بازرگاني توليدات مركز به شماره ")},
        {QStringLiteral("gharar_film_tolid_uncenter"), QStringLiteral("بازرگاني توليدات غير مركز & قراردادها"),
         QStringLiteral(" بازرگاني توليدات غير مركز به شماره ")},
        {QStringLiteral("gharar_film_tahvil"), QStringLiteral("ثبت اطلاعات تحويل فيلم & قراردادها"),
         QStringLiteral(" تحويل فيلم به شماره ")},
    };
    return names[int(which)];
}

// Registers fill in their own checks and hooks on the declaration returned here. It must not call
// film_register_decl(), since it runs while that function's static table is still being built.
store::register_decl base_register(film_register which, QStringList columns)
{
    const register_names& n = names_of(which);
    store::register_decl d;
    d.table = n.table;
    d.key_columns = {QStringLiteral("serial")};
    // Either form of list is accepted. The films register passes its columns without the serial
    // and gets it put in front; the foreign festivals already start with it and keep their list
    // unchanged, so the serial is never listed twice.
    if (!columns.contains(QStringLiteral("serial")))
        columns.prepend(QStringLiteral("serial"));
    d.columns = columns;
    // A date left empty keeps the mask of its box.
    const table_def& table = schema::year().table(n.table);
    // Which columns are dates comes from the schema and not from the caller. A name the table does
    // not have yields null and is passed over here without a message.
    for (const QString& c : columns)
        if (const column_def* def = table.column(c); def && def->date)
            d.untrimmed << def->name;
    // Seven places, not five: a register past 99,999 records shows its
    // serials whole, and a serial cut short in its box would move the
    // record shown onto another number at its save.
    d.serial = store::typed_serial{film_register_texts::serial_missing, film_register_texts::serial_taken,
                                   QStringLiteral("mserial"), serial_places};
    d.right = film_register_right;
    d.renumber_on_delete = true;
    d.log_save = n.log_phrase;
    d.log_module = companies::module_log::gharar;
    return d;
}

// Gives a screen without fields, list or filters; the caller adds those. The form name is the
// table name, the same one register_film_register_forms() registers the screen under.
record::record_screen_declaration base_screen(film_register which)
{
    const register_names& n = names_of(which);
    record::record_screen_declaration d;
    d.form_name = n.table;
    d.caption = n.caption;
    d.exit_button = true;
    d.deleted_notice = false;
    d.delete_question = film_register_texts::delete_question;
    d.search_tab_caption = QStringLiteral(" جستجو ");
    d.search_before_list = true;
    d.search_stays_on_tab = true;
    d.search_button_caption = QStringLiteral("محاسبه");
    d.list_shows_result = true;
    d.list_key_in_place = true;
    // The first screen declared causes the declarations of all nine registers to be built. Later
    // screens share them.
    d.reg = film_register_decl(which);
    d.table = n.table;
    d.key_column = QStringLiteral("serial");
    // Has to be the box name serial_box() declares; the register's typed serial names the same
    // box.
    d.key_box = QStringLiteral("mserial");
    d.right_key = film_register_right;
    return d;
}

kit::field_decl text(const QString& column, const QString& caption, int longest)
{
    // The "m" prefix is a contract with other code that finds boxes by name: the column jashn
    // gives mjashn, which the required-field check of its register names in full.
    return kit::field(QStringLiteral("m") + column, caption, column, longest);
}

kit::field_decl date(const QString& column, const QString& caption)
{
    return kit::field(QStringLiteral("m") + column, caption, column, 10, kit::field_kind::date);
}

kit::field_decl serial_box()
{
    return kit::field(QStringLiteral("mserial"), QStringLiteral("كد سريال"), QStringLiteral("serial"), serial_places,
                      kit::field_kind::number);
}

kit::filter_decl serial_bounds(const QString& caption)
{
    return kit::range_filter(QStringLiteral("mserial1"), QStringLiteral("mserial2"), QStringLiteral("SSCommand15"), caption,
                             QStringLiteral("serial"))
        .zero_is_open()
        .digits();
}

// The condition runs long after this call has returned, so the lambda holds its own copy of the
// column name.
kit::filter_decl ends_with(const QString& box, const QString& caption, const QString& column)
{
    kit::filter_decl f{kit::filter_decl::kind::custom, box, caption, column};
    f.condition = [column](store::declared_query& q, const QVariant& typed) {
        // Blanks around the typed text are dropped, and a box left blank adds no condition at all.
        // Typing " abc " gives the pattern "%abc", which finds values ending in abc.
        const QString text = typed.toString().trimmed();
        if (!text.isEmpty())
            q.matches(column, QStringLiteral("%") + text);
    };
    return f;
}

kit::filter_decl holds(const QString& box, const QString& caption, const QString& column)
{
    return kit::contains_filter(box, caption, column);
}

kit::filter_decl dates(const QString& box, const QString& to_box, const QString& copy_button, const QString& caption,
                       const QString& column)
{
    return kit::date_range_filter(box, to_box, copy_button, caption, column);
}

void lines_to_numbers(store::declared_record& record, const QString& lines, const QStringList& columns)
{
    // A record that carries no lines under this name is left as it is. In the same way, a column
    // missing from a line is skipped below and not created.
    const auto it = record.lines.find(lines);
    if (it == record.lines.end())
        return;
    // A whole number as it stands, at either end of 64 bits; else the whole
    // number a typed text begins with.
    for (store::declared_row& line : *it)
        for (const QString& c : columns)
            if (line.contains(c)) {
                // The strict conversion fails on an empty text, on a number outside 64 bits and on
                // a number with words after it. " 45 " is trimmed and stored as 45 directly, while
                // "45 min" goes to the leading-number helper.
                bool whole = false;
                const qint64 stored = line.text(c).trimmed().toLongLong(&whole);
                line.set(c, whole ? stored : kit::leading_whole_number(line.text(c)));
            }
}

namespace {

// A page of the rows a look-up offers for what is typed (the rows holding
// it, through the column's contains-search index).
constexpr int offered_page = 200;

} // namespace

namespace {

// The rows of `q`, each as `shown` makes it: in order of `first` (the first
// column shown) when nothing is typed; else the page whose `column` holds
// the text typed, found through the column's contains-search index and put
// in order of that column here (`first`, else the second text shown).
std::vector<QStringList> offered(store::declared_query& q, const QString& first, const QString& column,
                                 const QString& typed, const std::function<QStringList(const QVariantList&)>& shown)
{
    // An empty column name, not an empty typed text, selects the full ordered read. With a column
    // given, at most offered_page rows come back even if nothing was typed.
    if (column.isEmpty())
        q.order_by(first);
    else
        q.contains(column, typed.trimmed()).limit(offered_page);
    std::vector<QStringList> out;
    // The record set is kept in a variable so that it outlives the loop over its rows.
    const routines::record_set read = q.rows();
    for (const QVariantList& r : read.rows())
        out.push_back(shown(r));
    if (!column.isEmpty()) {
        // Finds the shown text that belongs to the searched column. For contract_films() "number"
        // gives 0 and "film_name" gives 1, so `shown` must return at least two texts, in that
        // order. The sort compares texts, not numbers, so "10" comes before "9"; it arranges the
        // rows of the page already read.
        const int by = column == first ? 0 : 1;
        std::stable_sort(out.begin(), out.end(), [by](const QStringList& a, const QStringList& b) { return a[by] < b[by]; });
    }
    return out;
}

// The same rows with their first two texts swapped, for the second box of
// a pair.
kit::list_rows swapped(kit::list_rows rows)
{
    // Wraps the source and reads nothing yet: the rows are read afresh each time the returned
    // function is called.
    return [rows = std::move(rows)] {
        std::vector<QStringList> out;
        // Texts after the second are dropped, so a contract's date and subject do not reach the
        // swapped list. value() gives an empty text where a row is too short.
        for (const QStringList& r : rows())
            out.push_back({r.value(1), r.value(0)});
        return out;
    };
}

} // namespace

std::vector<QStringList> contract_films(const QString& column, const QString& typed)
{
    const store::login who = kit::store_login(current_login());
    store::declared_query q(who.db(), QStringLiteral("gharar_sanad"));
    // Contracts that name no film are left out, since both boxes of the pair need a text to fill
    // in.
    q.equal(QStringLiteral("company"), who.company)
        .filled(QStringLiteral("film_name"))
        .select({QStringLiteral("number"), QStringLiteral("film_name"), QStringLiteral("date"), QStringLiteral("mozoh")});
    return offered(q, QStringLiteral("number"), column, typed, [](const QVariantList& r) {
        // The order is relied on elsewhere: the first two texts are the pair the boxes exchange,
        // and the screen joins whatever follows into a note. The date is passed on as stored,
        // while the other three are trimmed.
        return QStringList{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString(),
                           r.value(3).toString().trimmed()};
    });
}

std::vector<QStringList> register_films(const QString& column, const QString& typed)
{
    const store::login who = kit::store_login(current_login());
    store::declared_query q(who.db(), QStringLiteral("gharar_film_film"));
    // Rows here have two texts only, so the note the screen builds from the third text onwards
    // stays empty for this register.
    q.equal(QStringLiteral("company"), who.company).select({QStringLiteral("film_name"), QStringLiteral("tahiyeh")});
    return offered(q, QStringLiteral("film_name"), column, typed, [](const QVariantList& r) {
        return QStringList{r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
    });
}

void pick_pair(kit::field_decl& first, const QStringList& first_headings, kit::field_decl& second,
               const QStringList& second_headings, kit::list_rows rows)
{
    // The first box takes a copy before the source is moved into the swapped list. In the other
    // order it would be left with a moved-from function.
    first.rows = rows;
    first.with_headings(first_headings);
    second.rows = swapped(std::move(rows));
    second.with_headings(second_headings);
}

std::pair<kit::field_decl, kit::field_decl> contract_film_boxes()
{
    std::pair<kit::field_decl, kit::field_decl> boxes{
        kit::field(QStringLiteral("mgharar"), QStringLiteral("شماره قرارداد"), QStringLiteral("gharar"), 100,
                   kit::field_kind::list),
        kit::field(QStringLiteral("mfilm"), QStringLiteral("نام فيلم"), QStringLiteral("film"), 100, kit::field_kind::list)};
    // The second box has two headings because its swapped rows keep two texts. The lambda is
    // needed because default arguments are not part of a function's type, so contract_films cannot
    // itself stand in for a source without parameters.
    pick_pair(boxes.first, {QStringLiteral("شماره قرارداد"), QStringLiteral("نام فيلم"), QStringLiteral("تاريخ")},
              boxes.second, {QStringLiteral("نام فيلم"), QStringLiteral("شماره قرارداد")}, [] { return contract_films(); });
    return boxes;
}

QStringList first_texts(const std::function<routines::record_set()>& read)
{
    QStringList out;
    try {
        // The whole read happens before the first text is added, so a db_error raised in it leaves
        // the list empty. Other exceptions pass through to the caller.
        const routines::record_set rows = read();
        for (const QVariantList& r : rows.rows())
            out << r.value(0).toString().trimmed();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return out;
}

QStringList base_list_texts(int list)
{
    return first_texts([list] {
        // The login and its database are obtained inside the function handed to first_texts(), so
        // a db_error raised there is reported too and the list comes back empty.
        const store::login who = kit::store_login(current_login());
        store::declared_query q(who.db(), QStringLiteral("list_group"));
        q.equal(QStringLiteral("company"), who.company)
            .equal(QStringLiteral("code"), list)
            .select({QStringLiteral("explain")})
            .order_by(QStringLiteral("explain"));
        return q.rows();
    });
}

std::optional<pair_pick> pair_of(film_register which)
{
    // The archive and the centre's sales name a film by its contract, whereas the other sales
    // register names it by film and producer. The remaining registers have no linked boxes. The
    // names must match boxes the screen declares, or the constructor does not link them.
    switch (which) {
    case film_register::archive:
    case film_register::sales_center:
        return pair_pick{QStringLiteral("mgharar"), QStringLiteral("mfilm"), 1};
    case film_register::sales_uncenter:
        return pair_pick{QStringLiteral("mfilm"), QStringLiteral("mtahiyeh"), 1};
    default:
        return std::nullopt;
    }
}

} // namespace film_parts

QString film_register_name(film_register which) { return film_parts::names_of(which).table; }

std::shared_ptr<const store::register_decl> film_register_decl(film_register which)
{
    using namespace film_parts;
    // Built together on the first call, in the order of film_register, and kept until the program
    // ends. The functions called here must not lead back to this one, as entering a static's
    // initialisation again from within itself is undefined.
    static const std::shared_ptr<const store::register_decl> decls[] = {
        std::make_shared<const store::register_decl>(films_register()),
        std::make_shared<const store::register_decl>(festivals_in_register()),
        std::make_shared<const store::register_decl>(festivals_out_register()),
        std::make_shared<const store::register_decl>(entries_register(true)),
        std::make_shared<const store::register_decl>(entries_register(false)),
        std::make_shared<const store::register_decl>(archive_register()),
        std::make_shared<const store::register_decl>(sales_register(true)),
        std::make_shared<const store::register_decl>(sales_register(false)),
        std::make_shared<const store::register_decl>(deliveries_register()),
    };
    return decls[int(which)];
}

record::record_screen_declaration film_screen_declaration(film_register which)
{
    using namespace film_parts;
    // Unlike the register declarations, the screen's is made anew on each call, so a caller may
    // change its copy freely.
    switch (which) {
    case film_register::films: return films_screen();
    case film_register::festivals_in: return festivals_in_screen();
    case film_register::festivals_out: return festivals_out_screen();
    case film_register::entries_in: return entries_screen(true);
    case film_register::entries_out: return entries_screen(false);
    case film_register::archive: return archive_screen();
    case film_register::sales_center: return sales_screen(true);
    case film_register::sales_uncenter: return sales_screen(false);
    case film_register::deliveries: return deliveries_screen();
    }
    // Reached only by a value outside the cases above; it gives the function a result on that path
    // too.
    return films_screen();
}

// The base class builds the boxes and tabs from the declaration first; the body then looks them up
// by name and attaches behaviour that depends on the register.
film_register_screen::film_register_screen(film_register which, login_state& state, QWidget* parent)
    : record_screen(film_screen_declaration(which), {}, parent), which_(which), state_(state)
{
    set_child_form(this);
    set_login(state);
    // "پاك كن": the result is let go and every search box emptied.
    if (QPushButton* clear = add_search_button(QStringLiteral("m_undo"), QStringLiteral("پاك كن")))
        connect(clear, &QPushButton::clicked, this, [this] {
            search_panel()->clear();
            clear_search_result();
        });
    // A pick in one box of a pair fills the other; what is typed must be
    // the pick.
    if (const std::optional<film_parts::pair_pick> pair = film_parts::pair_of(which)) {
        // The cast gives null when the box is absent or is not a pick box, and the linking below
        // is then skipped as a whole, since one linked box without the other would have nothing to
        // fill.
        auto* first = qobject_cast<kit::pick_box*>(fields()->box(pair->first));
        auto* second = qobject_cast<kit::pick_box*>(fields()->box(pair->second));
        if (first && second) {
            // Read as typed: a register of a million films is never read whole.
            const bool centre = which != film_register::sales_uncenter;
            const auto reads = [centre](const QString& column, bool swapped) {
                // The finder outlives the constructor, so column, side and direction are held by
                // value.
                return [centre, column, swapped](const QString& typed) {
                    std::vector<kit::pick_box::choice> out;
                    try {
                        const std::vector<QStringList> rows = centre ? film_parts::contract_films(column, typed)
                                                                     : film_parts::register_films(column, typed);
                        // A choice is made of code, name and note. From the row {"12", "Sky",
                        // date, subject} the first box gets code "12" and name "Sky", and the
                        // second, swapped, gets code "Sky" and name "12". In both, date and
                        // subject form the note.
                        for (const QStringList& r : rows)
                            out.push_back(swapped ? kit::pick_box::choice{r.value(1), r.value(0), r.mid(2).join(QStringLiteral("  "))}
                                                  : kit::pick_box::choice{r.value(0), r.value(1), r.mid(2).join(QStringLiteral("  "))});
                    } catch (const db_error& e) {
                        // A failed read is reported here and the box gets an empty list, so the
                        // db_error does not travel out through the box that called the finder.
                        report_db_error(e);
                    }
                    return out;
                };
            };
            if (centre) {
                first->finder = reads(QStringLiteral("number"), false);
                second->finder = reads(QStringLiteral("film_name"), true);
            } else {
                first->finder = reads(QStringLiteral("film_name"), false);
                second->finder = reads(QStringLiteral("tahiyeh"), true);
            }
            // The sources are dropped now that both boxes have finders; a full read through them
            // would defeat the paging.
            first->source = nullptr;
            second->source = nullptr;
            first->picked_only(true);
            second->picked_only(true);
            // Each box's rows name the other box's text second.
            const auto fill = [](kit::pick_box* from, kit::pick_box* to) {
                // A negative position means the current text is none of the choices, for instance
                // when the list closed without a pick. The other box then keeps what it holds.
                const int at = from->choice_of(from->currentText());
                if (at < 0)
                    return;
                // Copied, not referenced, so that setting either box cannot change the pair
                // halfway through.
                const kit::pick_box::choice c = from->choices()[size_t(at)];
                // The other box receives the name because that is its own code: picking "12" in
                // the first box puts "Sky" in the second. This holds in both directions thanks to
                // the swapped choices.
                to->set_code(c.name);
                from->set_code(c.code);
            };
            first->after_popup = [first, second, fill] { fill(first, second); };
            second->after_popup = [first, second, fill] { fill(second, first); };
        }
    }
    // The films register reads its result again when the search tab comes
    // to the front while a record is shown, the shown film its current row.
    if (which == film_register::films)
        connect(tabs(), &QTabWidget::currentChanged, this, [this](int index) {
            // The state check keeps the search from running while a record is not simply being
            // shown, and the result check keeps a first visit to the tab from starting a search
            // nobody asked for.
            if (index == search_tab() && machine().state() == record::record_state::showing && navigator().has_result())
                search();
        });
    // The archive's items, one row each.
    if (which == film_register::archive) {
        auto* column = new QVBoxLayout(entry_fields());
        column->setContentsMargins(0, 0, 0, 0);
        items_ = film_parts::archive_items_grid(entry_fields());
        column->addWidget(items_);
        film_parts::show_archive_items(*items_, {});
    }
    // The sales registers open the editors of their two base lists.
    if (which == film_register::sales_center || which == film_register::sales_uncenter) {
        auto* row = new QHBoxLayout;
        for (const auto& [name, caption, form] :
             {std::tuple{"SSCommand4", "محل فروش", "list_mahal_film"}, std::tuple{"SSCommand1", "محدوده پخش", "list_mahdod_film"}}) {
            auto* button = new QPushButton(QString::fromUtf8(caption), entry_fields());
            button->setObjectName(QLatin1String(name));
            // A structured binding cannot be captured by a lambda before C++20, so the form name
            // is put in a variable of its own and copied into the handler.
            const QString opens = QLatin1String(form);
            connect(button, &QPushButton::clicked, this, [opens] { open_form(opens); });
            row->addWidget(button);
        }
        row->addStretch();
        entry_layout()->addLayout(row);
    }
}

void film_register_screen::prepare_new()
{
    // The base prepares the record first, and the film code is set on top of that. Screens without
    // such a box, the foreign festivals among them, get null from the look-up and need nothing
    // more.
    record_screen::prepare_new();
    // A new entry's film code is given at its save; until then it reads 0.
    if (auto* code = field_as<QLineEdit>(QStringLiteral("mjashn_code")))
        code->setText(QStringLiteral("0"));
}

void film_register_screen::after_show(const kit::field_row& row)
{
    // The grid exists for the archive alone; a null items_ is how the overrides below recognise
    // the other registers.
    if (!items_)
        return;
    // The grid's layout file is read as the screen opens, or written from
    // the grid when it is missing.
    if (!items_laid_out_) {
        // Set before the load, so the layout is handled once per screen, at the first record shown
        // or cleared, and later records leave the user's column widths alone.
        items_laid_out_ = true;
        load_or_write_grid_layout(items_);
    }
    film_parts::show_archive_items(*items_, row);
    // The snapshot is read back from the grid instead of being copied from the record, so
    // own_input_changed() compares two results of the same reading. It is emptied first so that
    // nothing of the previous record remains in it.
    items_shown_.clear();
    film_parts::read_archive_items(*items_, items_shown_);
}

void film_register_screen::clear_fields()
{
    // Showing an empty record clears the grid and also renews the snapshot, so a freshly cleared
    // grid does not count as changed input.
    record_screen::clear_fields();
    if (items_)
        after_show({});
}

void film_register_screen::set_fields_enabled(bool on)
{
    // The grid is not one of the declared fields, so it has to follow their state here; otherwise
    // its enabled state would not change with the boxes.
    record_screen::set_fields_enabled(on);
    if (items_)
        items_->setEnabled(on);
}

bool film_register_screen::before_save(kit::field_row& row, bool adding)
{
    // The grid's values go into the row before the base class looks at it, so its checks and the
    // save work with the items as they now stand.
    if (items_)
        film_parts::read_archive_items(*items_, row);
    return record_screen::before_save(row, adding);
}

bool film_register_screen::own_input_changed() const
{
    if (!items_)
        return false;
    // Compares contents and not keystrokes: a note that was altered and then typed back to its old
    // text leaves the two rows equal, and no change is reported.
    kit::field_row now;
    film_parts::read_archive_items(*items_, now);
    return now != items_shown_;
}

void register_film_register_forms()
{
    // Each form gets its table's name, and its film_register value is passed on to the screen's
    // constructor, so one class serves all the registers listed.
    for (const film_register which : every_film_register)
        kit::add_record_screen<film_register_screen>(film_register_name(which), true, which);
    register_film_register_prints();
}

} // namespace kavon::contracts
