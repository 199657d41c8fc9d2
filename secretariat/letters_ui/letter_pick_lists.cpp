/*
 * Fills the pick boxes of a letter screen and turns what stands in them back into codes. `attach`
 * looks at a box's object name and gives it one of three ways to get its rows: a finder run on the
 * typed text, a source read on demand, or a refill before the list drops down. Rows come from the
 * session's look-up lists kept in `login_state`, the base lists, or direct queries. The F9 phrase
 * and the picked party live as dynamic properties on the box itself, so filtering, filling and
 * `party_code` meet there. For the outside party the order is refresh, set the filter, then read
 * the visible rows.
 */
#include "secretariat/letters_ui/letter_pick_lists.h"

#include <QKeyEvent>
#include <algorithm>
#include <numeric>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/same_text.h"
#include "database/store/declared_query.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/data/persian_order.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"

namespace kavon::secretariat {

// The lists belong to `state`, so screens of one session share one copy. The company is compared
// on each call, and a change of company reloads the lists before they are handed out. The
// reference is good as long as `state.lookup` keeps the same object.
lookup_lists& session_lookup_lists(connection& conn, login_state& state)
{
    if (!state.lookup)
        state.lookup = std::make_shared<lookup_lists>();
    if (state.lookup->company() != state.current_company)
        state.lookup->load_lookup_lists(conn, state.current_company);
    return *state.lookup;
}

namespace {

// Called anew for each read instead of keeping the reference in a member, so a changed current
// company is noticed at the next read.
lookup_lists& session_lists(connection& conn, login_state& state)
{
    return session_lookup_lists(conn, state);
}

// A null or missing column value becomes an empty string, which callers test with `isEmpty` to
// drop blank entries.
QString trimmed(const QVariant& v)
{
    return v.toString().trimmed();
}

// `column` of the company's rows of `table` whose `kind` holds `value`, in
// its order, each trimmed, the blank ones left out.
std::vector<QString> ordered_values(connection& conn, const QString& table, const QString& column, short company,
                                    const QString& kind, const QVariant& value)
{
    // The filter column is passed in because the callers differ: own persons are the
    // `kavon_person` rows with `no_person` 2, contracts the `gharar_sanad` rows with `final` 1.
    // Duplicates are kept as the query returns them.
    const routines::record_set rows = store::declared_query(conn, table)
                                          .select({column})
                                          .equal(QStringLiteral("company"), company)
                                          .equal(kind, value)
                                          .order_by(column)
                                          .rows();
    std::vector<QString> out;
    for (const QVariantList& r : rows.rows())
        if (const QString v = trimmed(r.value(0)); !v.isEmpty())
            out.push_back(v);
    return out;
}

// The base list behind a box of the letter screens: store and code.
struct base_source {
    const char* box;
    masterdata::list_store store;
    int code;
};

} // namespace

// ------------------------------------------------------ outside party list

outside_party_list::outside_party_list(connection& conn, login_state& state)
    : conn_(conn), state_(state), company_(state.current_company)
{
    // The answer decides for the life of the object which of two sources is used. With one or more
    // rows of `no_person` 1 the list is held in `correspondents_`; with none, `shared_` is set and
    // the look-ups go to the session's lists instead.
    has_correspondents_ = store::declared_query(conn_, QStringLiteral("kavon_person"))
                              .equal(QStringLiteral("company"), company_)
                              .equal(QStringLiteral("no_person"), 1)
                              .exists();
    shared_ = !has_correspondents_;
    refresh();
}

void outside_party_list::refresh()
{
    if (shared_)
        return;   // each page is read as it is asked for
    // The correspondents with their party's name, read afresh.
    const std::vector<QVariantList> rows = conn_.rows(
        QStringLiteral("SELECT f.serial, f.family, f.name, f.laghab, f.no_person FROM kavon_person k "
                       "JOIN file_person f ON f.company = k.company AND f.serial = k.person "
                       "WHERE k.company = ? AND k.no_person = 1 ORDER BY f.serial"),
        {company_});
    // Cleared after the query has returned, so a query that throws leaves the earlier
    // correspondents in place.
    correspondents_.clear();
    for (const QVariantList& r : rows) {
        // Family, name and title joined by single blanks.
        QStringList parts;
        // Columns 1 to 3 are family, name and title, and blank ones are skipped before joining.
        // Family "A", no name and title "C" give "A C" with one blank, not two. This joined text
        // is what the filter and `by_name` compare with.
        for (int c = 1; c <= 3; ++c)
            if (const QString p = trimmed(r.value(c)); !p.isEmpty())
                parts << p;
        correspondents_.push_back({trimmed(r.value(0)), parts.join(QLatin1Char(' ')), trimmed(r.value(4))});
    }
}

// Stores the phrase without reading anything; it takes effect at the next `visible`. The look-ups
// by serial and by name ignore it, so a narrowed list does not hide a party from them.
void outside_party_list::set_filter(const QString& phrase)
{
    phrase_ = phrase.trimmed();
}

void outside_party_list::clear_filter()
{
    set_filter(QString());
}

// Both sources honour the same phrase: the shared register gets it as part of the page request,
// while the held correspondents are filtered in memory. Rows with a blank name are not dropped
// here; `paged_choices` does that.
std::vector<party_choice> outside_party_list::visible() const
{
    std::vector<party_choice> out;
    if (shared_) {
        const auto rows = session_lists(conn_, state_).page(conn_, lookup_list::file_person, phrase_);
        for (size_t r = 0; r < rows->rows.size(); ++r)
            out.push_back({trimmed(rows->value(r, QStringLiteral("serial"))), trimmed(rows->value(r, QStringLiteral("name"))),
                           trimmed(rows->value(r, QStringLiteral("no_person")))});
        return out;
    }
    const like_filter filter = build_like_filter(QStringLiteral("name"), phrase_);
    for (const party_choice& p : correspondents_)
        if (phrase_.isEmpty() || filter.matches(p.name))
            out.push_back(p);
    return out;
}

// A blank code and "0" both mean no party and are answered without a read. Otherwise the codes are
// compared as trimmed text, so "07" does not find a party with serial "7".
std::optional<party_choice> outside_party_list::by_serial(const QString& serial) const
{
    const QString wanted = serial.trimmed();
    if (wanted.isEmpty() || wanted == QLatin1String("0"))
        return std::nullopt;
    if (shared_) {
        const auto rows = session_lists(conn_, state_).exact(conn_, lookup_list::file_person, wanted);
        // `exact` is asked with a code here and with a name in `by_name`, so the column is checked
        // again. A row whose name happens to equal the code is passed over unless its serial
        // equals it too.
        for (size_t r = 0; r < rows->rows.size(); ++r)
            if (trimmed(rows->value(r, QStringLiteral("serial"))) == wanted)
                return party_choice{wanted, trimmed(rows->value(r, QStringLiteral("name"))),
                                    trimmed(rows->value(r, QStringLiteral("no_person")))};
        return std::nullopt;
    }
    for (const party_choice& p : correspondents_)
        if (p.serial == wanted)
            return p;
    return std::nullopt;
}

// The first row with the same name wins, so two parties of one name can't be told apart here.
// `party_code` therefore tries the serial remembered on the box before it comes to this look-up.
std::optional<party_choice> outside_party_list::by_name(const QString& name) const
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    if (shared_) {
        // The name as listed, the other kaf and yeh and blanks around it
        // taken as the same.
        const auto rows = session_lists(conn_, state_).exact(conn_, lookup_list::file_person, wanted);
        for (size_t r = 0; r < rows->rows.size(); ++r)
            if (const QString listed = trimmed(rows->value(r, QStringLiteral("name"))); same_text(listed, wanted))
                return party_choice{trimmed(rows->value(r, QStringLiteral("serial"))), listed,
                                    trimmed(rows->value(r, QStringLiteral("no_person")))};
        return std::nullopt;
    }
    for (const party_choice& p : correspondents_)
        if (same_text(p.name, wanted))
            return p;
    return std::nullopt;
}

// ------------------------------------------------------- letter pick lists

letter_pick_lists::letter_pick_lists(connection& conn, login_state& state, const letter_variant& v, QObject* parent)
    : QObject(parent), conn_(conn), state_(state), variant_(v), lists_(std::make_unique<masterdata::base_lists>()),
      outside_(conn, state)
{
    // The own persons are read once, when the screen opens.
    own_persons_ = ordered_values(conn_, QStringLiteral("kavon_person"), QStringLiteral("person_name"),
                                  state_.current_company, QStringLiteral("no_person"), 2);
}

// Defined here and not in the header because `lists_` is a `unique_ptr` to a type the header only
// declares; destroying it needs the full type from `base_list_reader.h`.
letter_pick_lists::~letter_pick_lists() = default;

// The object name has to be set before this call, since everything below is chosen by it. A null
// box is accepted and ignored, so a screen without some box can pass its pointer unchecked. The
// callbacks hold `this` and the box as plain pointers, so both must be alive whenever the box
// calls them.
void letter_pick_lists::attach(kit::pick_box* box)
{
    if (!box)
        return;
    const QString name = box->objectName();
    if (name == variant_.outside_box) {
        // The list shows each party's serial beside its name, so that two
        // parties of one name are told apart.
        box->set_headings({QStringLiteral("نام شخص"), QStringLiteral("سريال")});
        track_party(box);
    } else if (name == QLatin1String("center_list")) {
        box->set_headings({QStringLiteral("نام"), QStringLiteral("مركز")});
    } else if (name == QLatin1String("projeh_list")) {
        box->set_headings({QStringLiteral("نام"), QStringLiteral("پروژه")});
    }
    if (name == variant_.outside_box || name == QLatin1String("center_list") || name == QLatin1String("projeh_list")) {
        // Long registers: the box reads the rows matching what is typed
        // each time it drops down or is left.
        box->finder = [this, box](const QString& typed) {
            // The widget calls this from its own event handling, so a database error is reported
            // here and answered with an empty list instead of being thrown through Qt.
            try {
                return paged_choices(box, typed);
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return std::vector<kit::pick_box::choice>{};
        };
    } else if (name == QLatin1String("mgharar")) {
        // A year holds as many contracts as letters and their final flag is
        // no index key, so the list is read when it drops down or a typed
        // number is checked, never while the screen opens.
        box->source = [this] {
            try {
                return contract_choices();
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return std::vector<kit::pick_box::choice>{};
        };
    } else {
        // The remaining boxes are refilled just before each opening, so a changed base list shows
        // up without reopening the screen.
        box->before_popup = [this, box] { fill(box); };
    }
    // The secretariat's base-list boxes take an entry picked from the list
    // (or the letter's own value), not one typed by hand.
    static const QStringList base_lists{QStringLiteral("mmozoh"),  QStringLiteral("molaviat"),    QStringLiteral("mtabag"),
                                        QStringLiteral("mmorsal"), QStringLiteral("mnameh"),      QStringLiteral("maghdam"),
                                        QStringLiteral("mvahead_gir"), QStringLiteral("mvahead_faras")};
    // Applies to the secretariat's edition alone; in the others these same boxes are not
    // restricted here.
    if (variant_.edition == letters::letter_edition::secretariat && base_lists.contains(name))
        box->picked_only(true);
    const bool secretariat = variant_.edition == letters::letter_edition::secretariat;
    if ((name == QLatin1String("mmozoh") && !secretariat) || name == variant_.outside_box) {
        // F9 filters the box's own view; closing the list shows it whole again.
        box->installEventFilter(this);
        // The phrase is kept in two places, the box's property and, for the outside party, the
        // filter of `outside_`. Both are dropped when the list closes, otherwise the next opening
        // would still be narrowed by the old phrase.
        box->after_popup = [this, box] {
            if (box->objectName() == variant_.outside_box)
                outside_.clear_filter();
            box->setProperty("f9_phrase", QVariant());
        };
    }
    // First fill while the screen opens. The contract box is the one given a `source`, so it is
    // skipped here and its query waits until the box asks.
    if (!box->source)
        fill(box);
}

void letter_pick_lists::fill(kit::pick_box* box)
{
    // A list that cannot be read is reported; the box keeps what it had.
    try {
        // `fill_now` hands over its choices in its last step, so an error thrown while reading
        // leaves the box untouched.
        fill_now(box);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void letter_pick_lists::fill_now(kit::pick_box* box)
{
    const QString name = box->objectName();
    std::vector<kit::pick_box::choice> choices;
    // For these lists the text is both the name and the code of a choice. Blank entries are left
    // out here, so the branches below need not test for them.
    const auto add = [&](const QString& text) {
        if (!text.isEmpty())
            choices.push_back({text, text});
    };
    // Kind 1 has its outside party on the sender's side and kind 2 on the receiver's. Kind 3, the
    // internal letter, sets neither flag and so has no outside side.
    const bool in = variant_.kind == 1, out = variant_.kind == 2;
    using masterdata::list_store;
    static const base_source sources[] = {
        {"maghdam", list_store::list_desc, 10},      {"mmorsal", list_store::list_group, 23},
        {"mnameh", list_store::list_group, 24},      {"mtabag", list_store::list_group, 25},
        {"molaviat", list_store::list_group, 26},    {"mbaygan_place", list_store::list_desc, 8},
    };
    // A box with a finder gets its rows through `paged_choices`. Returning here also keeps
    // `set_choices` at the end from replacing them with an empty list.
    if (box->finder) {
        box->refill();
        return;
    }
    const bool secretariat = variant_.edition == letters::letter_edition::secretariat;
    if (name == QLatin1String("mvahead_faras") || name == QLatin1String("mvahead_gir")) {
        // Units of outside companies on the side of the outside party; the
        // secretariat keeps its own units only, the internal sender's in
        // text order.
        const bool outside_side = (in && name == QLatin1String("mvahead_faras")) || (out && name == QLatin1String("mvahead_gir"));
        QStringList units;
        for (const masterdata::list_entry& e :
             lists_->use(conn_, list_store::list_group, outside_side && !secretariat ? 108 : 27, state_.current_company)->entries)
            units << e.name.trimmed();
        if (secretariat && variant_.kind == 3 && name == QLatin1String("mvahead_faras"))
            units = in_text_order(units);
        for (const QString& u : units)
            add(u);
    } else if ((name == QLatin1String("mmozoh") || name == QLatin1String("maghdam")) && secretariat) {
        // The secretariat's subjects and actioners: lists 2 and 10 in text
        // order, no F9 filter.
        for (const QString& entry : line_list(name == QLatin1String("mmozoh") ? 2 : 10))
            add(entry);
    } else if (name == QLatin1String("mmozoh")) {
        // The view is built over the session's shared list but is local to this call, so its
        // filter narrows this box and leaves other screens alone.
        pick_list_view view(session_lists(conn_, state_), lookup_list::mozoh);
        view.refresh(conn_);
        const QString phrase = box->property("f9_phrase").toString();
        if (!phrase.isEmpty())
            view.set_filter(QStringLiteral("explain"), phrase);
        for (size_t r = 0; r < view.size(); ++r)
            add(trimmed(view.value(r, QStringLiteral("explain"))));
    } else if (name == QLatin1String("faras_list") || name == QLatin1String("gir_list")) {
        for (const QString& p : own_persons_)
            add(p);
    } else if (name == QLatin1String("mgharar")) {
        choices = contract_choices();
    } else {
        // The plain base lists, found by box name in the table above. `maghdam` arrives here in
        // the editions other than the secretariat, whose own branch has already taken it.
        const base_source* source = nullptr;
        for (const base_source& s : sources)
            if (name == QLatin1String(s.box))
                source = &s;
        // A box that belongs to no list leaves before `set_choices`, so choices given to it
        // elsewhere stay as they are. This is what lets `attach` be called on such a box.
        if (!source)
            return;
        std::vector<QString> names;
        for (const masterdata::list_entry& e : lists_->use(conn_, source->store, source->code, state_.current_company)->entries)
            names.push_back(e.name.trimmed());
        for (const QString& n : names)
            add(n);
    }
    box->set_choices(std::move(choices));
}

// Shared by the box's `source` and by a direct `fill`. Errors are not caught here; both callers do
// that.
std::vector<kit::pick_box::choice> letter_pick_lists::contract_choices()
{
    std::vector<kit::pick_box::choice> choices;
    for (const QString& number : ordered_values(conn_, QStringLiteral("gharar_sanad"), QStringLiteral("number"),
                                                state_.current_company, QStringLiteral("final"), 1))
        choices.push_back({number, number});
    return choices;
}

std::vector<kit::pick_box::choice> letter_pick_lists::paged_choices(kit::pick_box* box, const QString& typed)
{
    // The phrase of F9 narrows the list while it is open.
    const QString phrase = box->property("f9_phrase").toString();
    // A phrase set by F9 wins over the typed text until the list closes. With "ab" stored as the
    // phrase, a call with "abc" typed still lists the rows for "ab".
    const QString text = phrase.isEmpty() ? typed : phrase;
    std::vector<kit::pick_box::choice> choices;
    if (box->objectName() == variant_.outside_box) {
        // Read again before filtering, so a correspondent added since the last opening is offered.
        // For the shared register this does nothing, as `visible` reads the page itself.
        outside_.refresh();
        outside_.set_filter(text);
        for (const party_choice& p : outside_.visible())
            if (!p.name.isEmpty())
                choices.push_back({p.name, p.serial});
        return choices;
    }
    // Any box other than the outside party's and `center_list` is taken as the project box. That
    // holds because `attach` gives a finder to just these three; a new finder box needs its own
    // case here.
    const lookup_list list = box->objectName() == QLatin1String("center_list") ? lookup_list::center : lookup_list::projeh;
    const auto rows = session_lists(conn_, state_).page(conn_, list, text);
    const QString name_column = lookup_lists::name_column(list);
    const QString code_column = lookup_lists::code_column(list);
    // The name is the box's value; its code stands beside it in the list.
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (const QString n = trimmed(rows->value(r, name_column)); !n.isEmpty())
            choices.push_back({n, trimmed(rows->value(r, code_column))});
    return choices;
}

namespace {
// Dynamic property names shared by `set_party`, which writes them, and `party_code`, which reads
// them. A difference in spelling would go unnoticed and lose the picked party.
const char* const party_serial = "party_serial";
const char* const party_name = "party_name";
} // namespace

// Serial and name are stored as a pair, because the serial counts only while the box still shows
// that name. A serial of "0" is stored as empty, so `party_code` treats it as no remembered party
// and searches by name.
void letter_pick_lists::set_party(kit::pick_box* box, const QString& serial, const QString& name)
{
    const QString code = serial.trimmed();
    box->setProperty(party_serial, code == QLatin1String("0") ? QString() : code);
    box->setProperty(party_name, name.trimmed());
}

// `activated` is sent when the user picks a row, not when code changes the box, so filling a box
// does not overwrite the remembered party. The row is checked against the choices because it
// indexes them directly.
void letter_pick_lists::track_party(kit::pick_box* box)
{
    // The choices of an outside-party list carry the serial beside the name.
    connect(box, qOverload<int>(&QComboBox::activated), this, [box](int row) {
        if (row >= 0 && row < int(box->choices().size()))
            set_party(box, box->choices()[size_t(row)].name, box->choices()[size_t(row)].code);
    });
}

// Suppose two parties are named "A", with serials 12 and 30, and the second row is picked. While
// "A" stays in the box the result is "30". If the text is changed to "B", the stored name no
// longer matches and `by_name` looks up "B". That look-up may read the database, and an error from
// it is not caught here.
QString letter_pick_lists::party_code(const kit::pick_box* box) const
{
    const QString typed = box->code();
    if (typed.isEmpty())
        return QStringLiteral("0");
    const QString serial = box->property(party_serial).toString();
    if (!serial.isEmpty() && box->property(party_name).toString() == typed)
        return serial;
    const std::optional<party_choice> party = outside_.by_name(typed);
    return party ? party->serial : QStringLiteral("0");
}

// Installed in `attach` on the outside-party box and, outside the secretariat, on `mmozoh`. A
// blank text gives an empty phrase, which lists everything.
bool letter_pick_lists::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        auto* box = qobject_cast<kit::pick_box*>(watched);
        if (!box)
            return false;
        box->setProperty("f9_phrase", box->currentText().trimmed());
        // Filling can replace the edit text, so it is taken before and put back after, with its
        // blanks; the phrase alone is trimmed. Returning true keeps the box from handling F9
        // itself.
        const QString typed = box->currentText();
        fill(box);
        box->setEditText(typed);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Sorts positions instead of the strings, since the comparison keys are prepared once per
// position. An order of 2, 0, 1 puts `texts[2]` first, then `texts[0]` and `texts[1]`. The sort is
// stable, so texts that compare equal keep their given order.
QStringList letter_pick_lists::in_text_order(const QStringList& texts)
{
    const persian_keys keys(size_t(texts.size()), [&texts](size_t i) -> const QString& { return texts[qsizetype(i)]; });
    std::vector<size_t> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys.compare(a, b) < 0; });
    QStringList sorted;
    for (size_t i : order)
        sorted << texts[qsizetype(i)];
    return sorted;
}

QStringList letter_pick_lists::line_list(int code)
{
    // The archive places are offered as the list holds them.
    return code == 8 ? base_list(code) : in_text_order(base_list(code));
}

QStringList letter_pick_lists::base_list(int code)
{
    QStringList out;
    // Errors end here: the failure is reported and the caller gets the entries gathered so far,
    // possibly none. `line_list` and `file_descriptions` therefore need no handling of their own
    // for it.
    try {
        for (const masterdata::list_entry& e :
             lists_->use(conn_, masterdata::list_store::list_desc, code, state_.current_company)->entries)
            if (const QString name = e.name.trimmed(); !name.isEmpty())
                out << name;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return out;
}

QStringList letter_pick_lists::file_descriptions()
{
    return line_list(9);
}

// Blank and "0" stand for no entry and give an empty name without a read. The code column is
// compared again because `exact` is also used for names. A code not found gives an empty name as
// well, so the caller can't tell the two apart.
QString letter_pick_lists::lookup_name(lookup_list list, const QString& code, const QString& name_column,
                                       const QString& code_column)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || wanted == QLatin1String("0"))
        return {};
    const auto rows = session_lists(conn_, state_).exact(conn_, list, wanted);
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (trimmed(rows->value(r, code_column)) == wanted)
            return trimmed(rows->value(r, name_column));
    return {};
}

// The way back from `lookup_name`, with "0" for blank and unknown names where that one gives an
// empty string. Names are compared with `same_text`, so differing forms of kaf and yeh still
// match, while codes there must be equal character by character. The first matching row wins.
QString letter_pick_lists::lookup_code(lookup_list list, const QString& name, const QString& name_column,
                                       const QString& code_column)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QStringLiteral("0");
    const auto rows = session_lists(conn_, state_).exact(conn_, list, wanted);
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (same_text(trimmed(rows->value(r, name_column)), wanted))
            return trimmed(rows->value(r, code_column));
    return QStringLiteral("0");
}

QString letter_pick_lists::centre_name(const QString& code)
{
    return lookup_name(lookup_list::center, code, QStringLiteral("center_name"), QStringLiteral("center_code"));
}

QString letter_pick_lists::project_name(const QString& code)
{
    return lookup_name(lookup_list::projeh, code, QStringLiteral("projeh_name"), QStringLiteral("projeh_code"));
}

QString letter_pick_lists::centre_code(const QString& name)
{
    return lookup_code(lookup_list::center, name, QStringLiteral("center_name"), QStringLiteral("center_code"));
}

QString letter_pick_lists::project_code(const QString& name)
{
    return lookup_code(lookup_list::projeh, name, QStringLiteral("projeh_name"), QStringLiteral("projeh_code"));
}

} // namespace kavon::secretariat
