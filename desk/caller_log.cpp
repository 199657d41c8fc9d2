/*
 * Declares the book of telephone calls with its filters, columns, row source, button and printout,
 * and adds a caller's number to a person's phones. The source reads calls page by page: read_page
 * looks up who holds the page's numbers and keeps the names in names_, and computed then fills the
 * name, minute and second fields of each row from that map and from the call's length.
 * add_caller_number is the one function here that changes the database, with its checks and its
 * insert inside a single logged write. register_caller_log joins the book and its printout under
 * one print name.
 */
#include "desk/caller_log.h"

#include <QHash>
#include <QSet>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/logged_write.h"
#include "database/store/stored_codes.h"
#include "desk/caller_add.h"
#include "kit/book/book_screen.h"
#include "kit/book/listed_source.h"
#include "kit/search/search_panel.h"
#include "services/data/pick_lists.h"
#include "services/data/text_helpers.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/login_state.h"

namespace kavon::desk {

namespace {

const QString calls_table = QStringLiteral("telephone");
const QString phones_table = QStringLiteral("file_person_tel");
const QString calls_print = QStringLiteral("monshi_caller_id_rep");
const QString calls_in = QStringLiteral("تماسهاي تلفني به شرکت");
const QString calls_out = QStringLiteral("تماسهاي تلفني از شرکت");

const QStringList& call_columns()
{
    // These are the fields read from the table. The book shows delay_minute1 and delay_second1
    // instead of the stored delay_minute and delay_second; computed works those out from delay.
    static const QStringList columns{QStringLiteral("khat"),   QStringLiteral("date"),     QStringLiteral("time"),
                                     QStringLiteral("tel"),    QStringLiteral("situation"), QStringLiteral("person"),
                                     QStringLiteral("delay"),  QStringLiteral("delay_minute"), QStringLiteral("delay_second"),
                                     QStringLiteral("attach"), QStringLiteral("company")};
    return columns;
}

// The names of the first persons holding each of `tels` among their phones
// (by person code, then `radif`), family, name and title joined.
QHash<QString, QString> caller_names(connection& conn, short company, const QVariantList& tels)
{
    QHash<QString, QString> out;
    // A page without numbers ends here, so no query is built with an empty list.
    if (tels.isEmpty())
        return out;
    store::declared_query phones(conn, phones_table);
    phones.select({QStringLiteral("tel"), QStringLiteral("serial")})
        .equal(QStringLiteral("company"), company)
        .in_list(QStringLiteral("tel"), tels)
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const routines::record_set held = phones.rows();
    QHash<QString, QString> first_holder;
    QVariantList holders;
    for (const QVariantList& r : held.rows()) {
        const QString tel = r.value(0).toString();
        // The rows come ordered by serial and then radif, so the first row met for a number
        // decides its holder: with 555 held under serials 12 and 30, in that order, 555 goes to 12
        // and the second row is skipped.
        if (first_holder.contains(tel))
            continue;
        const QString serial = r.value(1).toString().trimmed();
        first_holder.insert(tel, serial);
        // One person may hold several numbers of the page; the serial is listed once for the next
        // query.
        if (!holders.contains(serial))
            holders << serial;
    }
    if (holders.isEmpty())
        return out;
    store::declared_query persons(conn, QStringLiteral("file_person"));
    persons.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")})
        .equal(QStringLiteral("company"), company)
        .in_list(QStringLiteral("serial"), holders);
    const routines::record_set found = persons.rows();
    QHash<QString, QString> names;
    // The serial is trimmed here as it was for first_holder, since the two are matched as text
    // below.
    for (const QVariantList& p : found.rows())
        names.insert(p.value(0).toString().trimmed(),
                     joined_words({p.value(1).toString(), p.value(2).toString(), p.value(3).toString()}));
    // A number whose holder is not found in file_person gets no entry, and its name column stays
    // empty.
    for (auto h = first_holder.constBegin(); h != first_holder.constEnd(); ++h)
        if (const auto n = names.constFind(h.value()); n != names.constEnd())
            out.insert(h.key(), *n);
    return out;
}

// The company's calls by the search's conditions, newest first, read
// backwards along the index of company, date and time.
class caller_log_source : public kit::listed_source {
public:
    explicit caller_log_source(const store::login& who)
        : listed_source(who, calls_table, call_columns(), {{QStringLiteral("date"), true}, {QStringLiteral("time"), true}})
    {
    }

    void bind_filters(std::vector<kit::filter_decl>& filters) const override
    {
        // The login is copied into the lambda, which therefore does not need this source to exist
        // when the choices are read.
        const store::login who = this->who();
        for (kit::filter_decl& f : filters)
            if (f.box == QLatin1String("mkhat"))
                // The lines of this company's calls (another company's lines are not offered).
                f.read_choices = [who] {
                    store::declared_query q(who.db(), calls_table);
                    q.select({QStringLiteral("khat")}).equal(QStringLiteral("company"), who.company).distinct().order_by(QStringLiteral("khat"));
                    QStringList lines;
                    const routines::record_set found = q.rows();
                    for (const QVariantList& r : found.rows())
                        if (const QString l = r.value(0).toString().trimmed(); !l.isEmpty())
                            lines << l;
                    return lines;
                };
    }

    void fill_boxes(kit::search_panel& panel) const override
    {
        // Both ends of the date range are set to the latest day that has a call: if that is
        // 1402/05/10, the search opens on that one day. Without calls MAX gives null and both
        // boxes are set to empty text.
        const QVariant last = who().db().scalar(QStringLiteral("SELECT MAX(date) FROM telephone WHERE company = ?"), {who().company});
        const QString shown = last.isNull() ? QString() : last.toString();
        panel.set_dates(shown, shown);
    }

protected:
    // Has to run for a page before computed is asked for person_name on its rows. The numbers are
    // gathered once each, so the names cost at most two queries for a page instead of some for
    // each row. The map is replaced, not extended, so names of an earlier page are gone
    // afterwards.
    void read_page(const routines::record_set& page) const override
    {
        QVariantList tels;
        const int tel = column(QStringLiteral("tel"));
        QSet<QString> seen;
        for (const QVariantList& r : page.rows())
            if (const QString t = r.value(tel).toString(); !t.isEmpty() && !seen.contains(t)) {
                seen.insert(t);
                tels << t;
            }
        names_ = caller_names(who().db(), who().company, tels);
    }

    QVariant computed(const QString& field, const QVariantList& row) const override
    {
        // The length is stored in seconds. A call of 125 gives 125 / 60 = 2 minutes and 125 - 2 *
        // 60 = 5 seconds, because the integer division drops the remainder.
        const qint64 seconds = row.value(column(QStringLiteral("delay"))).toLongLong();
        if (field == QLatin1String("delay_minute1"))
            return seconds / 60;
        if (field == QLatin1String("delay_second1"))
            return seconds - seconds / 60 * 60;
        if (field == QLatin1String("person_name"))
            return names_.value(row.value(column(QStringLiteral("tel"))).toString());
        // An empty value answers a field that is not worked out here.
        return {};
    }

private:
    // Names by telephone number for the page read last; mutable because read_page, which fills it,
    // is const.
    mutable QHash<QString, QString> names_;
};

// Declared ahead because caller_log calls it before its definition. The unnamed namespace blocks
// of one source file are the same namespace, so the later definition is this function.
kit::book_decl make_caller_log();

register_outline caller_print_outline()
{
    register_outline o;
    o.title = QStringLiteral("CALLER ID ");
    // The widths add up to 10384; with the left edge of 185 that makes 10569, within the print
    // width of 11113. Widening a column uses up the 544 that remain. The fields named here include
    // the ones that computed supplies.
    o.columns = {{QStringLiteral("شماره خط"), QStringLiteral("khat"), 1400},
                 {QStringLiteral("تاريخ"), QStringLiteral("date"), 1100, text_align::center},
                 {QStringLiteral("ساعت"), QStringLiteral("time"), 787, text_align::center},
                 {QStringLiteral("نوع عمل"), QStringLiteral("situation"), 655, text_align::center},
                 {QStringLiteral("نام شرکت"), QStringLiteral("person_name"), 1800},
                 {QStringLiteral("تلفن شرکت"), QStringLiteral("tel"), 1470},
                 {QStringLiteral("مدت دقيقه"), QStringLiteral("delay_minute1"), 659, text_align::center},
                 {QStringLiteral("مدت ثانيه"), QStringLiteral("delay_second1"), 658, text_align::center},
                 {QStringLiteral("توضيح"), QStringLiteral("attach"), 1855}};
    o.left_edge = 185;
    o.print_width = 11113;
    o.detail_height = 400;
    o.header_height = 2510;
    o.page_totals = o.report_totals = false;
    // These names are the keys under which show_caller_log_print hands over the two labels and the
    // two dates; a name changed on one side must be changed on the other.
    o.header_fields = {header_field{QStringLiteral("Label4"), 10295, 1575, 840}, header_field{QStringLiteral("mdate1"), 9115, 1545, 1141},
                       header_field{QStringLiteral("Label2"), 10295, 1845, 840}, header_field{QStringLiteral("mdate2"), 9115, 1830, 1141}};
    return o;
}

} // namespace

QString caller_texts::add_question(const QString& tel, const QString& person_name)
{
    return QStringLiteral(" شماره تلفن ") + tel + QStringLiteral("\r\r") + QStringLiteral(" بر روي اطلاعات ") + person_name
         + QStringLiteral(" ذخيره ميگردد ") + QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ");
}

QString caller_number_refusal(const QString& tel, const QString& person_name)
{
    if (tel.trimmed().isEmpty())
        return caller_texts::no_number;
    // The name is the one already worked out for the listed row, so no query is made here. Whether
    // the picked person has the number already is a separate test, made in add_caller_number.
    if (!person_name.trimmed().isEmpty())
        return caller_texts::belongs_to + person_name + caller_texts::belongs_tail;
    return {};
}

store::save_outcome add_caller_number(const store::login& who, const QString& person, const QString& tel)
{
    // The rights and the empty number are settled before logged_write is entered; the tests that
    // depend on stored rows wait until the lock is held.
    if (!who.allowed(QStringLiteral("menu_file_real")) || !who.allowed(QStringLiteral("menu_file_unreal")))
        return store::save_outcome::refused(caller_texts::no_card_right);
    const QString serial = person.trimmed();
    const QString number = tel.trimmed();
    if (number.isEmpty())
        return store::save_outcome::refused(caller_texts::no_number);
    // The key holds the company and the trimmed serial, so company 3 and person 120 give
    // file_person_tel:3:120. Trimming first makes " 120" and "120" use the same key, and adds for
    // different persons use different ones.
    const QString lock = QStringLiteral("file_person_tel:%1:%2").arg(who.company).arg(serial);
    return store::logged_write<store::save_outcome>(who, lock, [&](connection& conn) {
        // The person still stands, under the lock a change of its code holds.
        store::row_codes named(phones_table, {QStringLiteral("serial")});
        named.add(QVariantList{serial});
        // The empty serial is tested first, so the register is not asked about it.
        if (serial.isEmpty() || named.missing(conn, who.company))
            return store::save_outcome::refused(caller_texts::not_picked);
        store::declared_query held(conn, phones_table);
        held.select({QStringLiteral("radif")}).equal(QStringLiteral("company"), who.company).equal(QStringLiteral("serial"), serial);
        // The copy keeps the conditions on company and person and adds the number, so only this
        // person's own phones count as duplicates. A second person with the same number is no
        // reason for refusal at this point.
        store::declared_query same = held;
        same.equal(QStringLiteral("tel"), number);
        if (same.exists())
            return store::save_outcome::refused(caller_texts::duplicate);
        // The largest number must be read under the same lock as the insert, or two stations could
        // both take the same next one. Rows numbered 1, 2 and 5 give 6, so gaps are not filled; a
        // person without phones starts at 1.
        const QVariant largest = conn.scalar(
            QStringLiteral("SELECT MAX(radif) FROM file_person_tel WHERE company = ? AND serial = ?"), {who.company, serial});
        const qint64 radif = largest.isNull() ? 1 : largest.toLongLong() + 1;
        conn.exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES (?, '', ?, ?, ?)"),
                  {serial, number, who.company, radif});
        return store::save_outcome::done(radif);
    });
}

const kit::book_decl& caller_log()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and every caller sees the same declaration.
    static const kit::book_decl d = make_caller_log();
    return d;
}

namespace {

kit::book_decl make_caller_log()
{
    using fk = kit::filter_decl::kind;
    kit::book_decl d;
    d.form_name = QStringLiteral("monshi_caller_id");
    d.caption = QStringLiteral("دفتر دستگاه Caller ID & منشي");
    kit::filter_decl person = kit::shared_list_filter(QStringLiteral("person_list"), QStringLiteral("شخص"),
                                                      QStringLiteral("tel"), lookup_list::file_person);
    person.party_headings = {QStringLiteral("سريال"), QStringLiteral("نام")};
    // The calls of the person's numbers.
    person.condition = [](store::declared_query& q, const QVariant& code) {
        store::declared_query phones(q.conn(), phones_table);
        // The serial alone does not name a person, as another company may use the same one; the
        // company pair in has_line ties the phone row to the call's own company. A number held by
        // two persons lists its calls under either of them, although the name column shows just
        // the first holder.
        phones.select({QStringLiteral("tel")}).equal(QStringLiteral("serial"), code);
        q.has_line(phones, {{QStringLiteral("tel"), QStringLiteral("tel")}, {QStringLiteral("company"), QStringLiteral("company")}});
    };
    kit::filter_decl direction = kit::equal_filter(QStringLiteral("msituation"), QStringLiteral("نوع عمل"), QStringLiteral("situation"));
    direction.what = fk::choice;
    direction.choices = {calls_in, calls_out};
    // The list shows the two Persian texts while the table holds IN and OUT, so the choice is
    // translated here. Any other value adds no condition, and calls of both directions stay
    // listed.
    direction.condition = [](store::declared_query& q, const QVariant& v) {
        if (v.toString() == calls_in)
            q.equal(QStringLiteral("situation"), QStringLiteral("IN"));
        else if (v.toString() == calls_out)
            q.equal(QStringLiteral("situation"), QStringLiteral("OUT"));
    };
    // No choices are given here: bind_filters finds this filter by its box name mkhat and sets the
    // reader of its lines. Renaming the box in one place alone would leave it without that reader.
    kit::filter_decl line = kit::equal_filter(QStringLiteral("mkhat"), QStringLiteral("شماره خط"), QStringLiteral("khat"));
    line.what = fk::choice;
    // The bounds apply to delay, which is in seconds: two minutes is entered as 120.
    kit::filter_decl length = kit::range_filter(QStringLiteral("mdelay1"), QStringLiteral("mdelay2"), QStringLiteral("SSCommand3"),
                                                QStringLiteral("از مدت"), QStringLiteral("delay"))
                                  .zero_is_open()
                                  .digits();
    d.filters = {kit::date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand1"),
                                        QStringLiteral("از تاريخ"), QStringLiteral("date")),
                 person,
                 direction,
                 line,
                 kit::contains_filter(QStringLiteral("mattach"), QStringLiteral("توضيحات"), QStringLiteral("attach")),
                 length};
    // add_current_number finds tel and person_name in the rows by these field names, so the button
    // depends on them as well as the grid.
    d.columns = {kit::book_column_of(QStringLiteral("attach"), QStringLiteral("توضيح"), 2000),
                 kit::book_column_of(QStringLiteral("delay_minute1"), QStringLiteral("مدت دقيقه"), 1100),
                 kit::book_column_of(QStringLiteral("delay_second1"), QStringLiteral("مدت ثانيه"), 1100),
                 kit::book_column_of(QStringLiteral("delay"), QStringLiteral("مدت"), 700),
                 kit::book_column_of(QStringLiteral("tel"), QStringLiteral("تلفن شرکت"), 1500),
                 kit::book_column_of(QStringLiteral("person_name"), QStringLiteral("نام شرکت"), 2200),
                 kit::book_column_of(QStringLiteral("situation"), QStringLiteral("نوع عمل"), 1000),
                 kit::book_column_of(QStringLiteral("time"), QStringLiteral("ساعت"), 900),
                 kit::book_column_of(QStringLiteral("date"), QStringLiteral("تاريخ"), 1400),
                 kit::book_column_of(QStringLiteral("khat"), QStringLiteral("شماره خط"), 1400)};
    d.opening_group = 0;
    // The login is asked for when the button is pressed, since this declaration is built once and
    // may outlast the login present at that time.
    d.buttons = {{QStringLiteral("m_update"), caller_texts::add_button,
                  [](kit::book_screen& screen) { add_current_number(screen, current_login()); }}};
    // Each call makes a new source with its own names_, so two sources do not overwrite each
    // other's page of names.
    d.source = [](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<caller_log_source>(who);
    };
    return d;
}

} // namespace

namespace {

print_form_def caller_log_print()
{
    print_form_def def;
    def.name = calls_print;
    // The layout is built when it is asked for, not when the definition is made or registered.
    def.layout = [] { return register_layout(calls_print, caller_print_outline()); };
    return def;
}

} // namespace

QWidget* show_caller_log_print(const kit::book_screen& screen, const report_context& context)
{
    const print_form_def def = caller_log_print();
    const kit::search_panel& panel = *screen.panel();
    // The dates printed are the texts in the search boxes when the print is called for, not dates
    // taken from the listed rows.
    return kit::show_listed_print(screen, def, context,
                                  {{QStringLiteral("Label4"), QStringLiteral(": از تاريخ")},
                                   {QStringLiteral("Label2"), QStringLiteral(": تا تاريخ")},
                                   {QStringLiteral("mdate1"), kit::panel_text(panel, QStringLiteral("mdate1"))},
                                   {QStringLiteral("mdate2"), kit::panel_text(panel, QStringLiteral("mdate2"))}});
}

void register_caller_log()
{
    // The book and the print registry must be given the same print name, which is why both take
    // calls_print.
    kit::register_book(caller_log(), calls_print, show_caller_log_print);
    print_form_registry::instance().add_declared(calls_print, caller_log_print);
}

} // namespace kavon::desk
