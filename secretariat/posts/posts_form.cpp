/*
 * Edits the rows of `Kavon_adari` on a record screen with three further pages, along with three
 * lists of each post: units, document kinds and places. declaration() describes the boxes, and
 * post_rules turns the screen's requests into post_store calls. The row's columns travel as a
 * field_row, but the lists take a path of their own: after_show reads them into the grids, and
 * before_save puts them into rules_->lists, where post_rules::save finds them. before_save must
 * therefore come ahead of each save. showing_ keeps filling by code apart from the user's changes,
 * which set lists_typed_.
 */
#include "secretariat/posts/posts_form.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QPushButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/record/table_record_source.h"
#include "kit/widgets/boxes.h"
#include "documents/posts/post_store.h"
#include "documents/posts/recipient_picker_rules.h"
#include "secretariat/settings/automation_settings.h"
#include "documents/widgets/choice_grid.h"
#include "services/login_state.h"

namespace kavon::secretariat {

using namespace kavon::documents;

using kit::field_kind;
using kit::field_row;
using store::declared_row;
using store::save_outcome;

namespace {

// The boxes shown on the second page that this screen never changes.
const QStringList shown_only{QStringLiteral("min_email"),  QStringLiteral("mout_email"), QStringLiteral("mint_email"),
                             QStringLiteral("msms_all"),   QStringLiteral("msms_fori"),  QStringLiteral("memail_all"),
                             QStringLiteral("memail_fori")};

declared_row to_declared(const field_row& row)
{
    // Each value keeps its column name, so what before_save adds without a box, such as `ID`,
    // reaches the store as well.
    declared_row out;
    for (auto it = row.begin(); it != row.end(); ++it)
        out.set(it.key(), it.value());
    return out;
}

field_row to_fields(const declared_row& row)
{
    field_row out;
    // Columns and values are parallel lists matched by index. Columns without a box go over too;
    // before_save looks for `ID` among them.
    for (int i = 0; i < row.size(); ++i)
        out.insert(row.columns().at(i), row.values().at(i));
    return out;
}

} // namespace

// The posts' rules as the record screen asks for them.
class post_rules : public record::record_rules {
public:
    // Only a reference to the login state is kept, so the state must outlive the rules.
    explicit post_rules(login_state& state) : state_(state) {}

    // save() takes the lists from here and does not clear them, so a save without a fresh
    // assignment would write those of the post saved before.
    post_lists lists;   // the two lists on screen, set for each save

    connection& conn() { return kit::session_connection(state_); }
    // A store is made for each call, so it works with the session and the company current at that
    // moment.
    post_store posts() { return post_store(conn(), state_.current_company); }

    record::record_source& keys() override
    {
        return record::company_keys(keys_, conn(), QStringLiteral("Kavon_adari"), QStringLiteral("serial"), state_.current_company);
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        const std::optional<declared_row> row = posts().load(key.toInt());
        return row ? std::optional<field_row>(to_fields(*row)) : std::nullopt;
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& loaded) override
    {
        // A missing loaded row is passed on as missing, not as an empty row, so the store can tell
        // the two apart.
        return posts().save(to_declared(row), lists,
                            loaded ? std::optional<declared_row>(to_declared(*loaded)) : std::nullopt);
    }

    save_outcome remove(const field_row& loaded) override { return posts().remove(to_declared(loaded)); }

    QString delete_refusal(const QVariant& key) override
    {
        // The refusal goes by the post's name, read from the table by its serial; a name changed
        // on screen but not saved plays no part. A serial without a row gives an empty text, that
        // is, no refusal.
        const std::optional<declared_row> row = posts().load(key.toInt());
        return row ? posts().delete_refusal(row->text(QStringLiteral("name"))) : QString();
    }

    std::vector<record::list_row> list(const QStringList&) override
    {
        std::vector<record::list_row> rows;
        // The cells follow the order of `list_headers` in declaration(): serial first, then name.
        for (const post_entry& p : posts().list())
            rows.push_back({QVariant(p.serial), {QString::number(p.serial), p.name}});
        return rows;
    }

private:
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

// The result goes to the base class's constructor, before the members of posts_form exist, so
// nothing here may use them.
record::record_screen_declaration posts_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("kavon_auto_adari");
    d.caption = QStringLiteral(" ليست کاربران & اتوماسيون اداري");
    d.table = QStringLiteral("Kavon_adari");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = automation_setup_right;
    d.list_headers = {QStringLiteral("سريال"), QStringLiteral("نام كاربر")};
    // A page's position is the number used elsewhere for it: fields with tab 1 or 2 stand on the
    // first two, and own_tab_page(3) is the last. No field is declared for the third page; the
    // constructor fills it with the places grid.
    d.own_tabs = {QStringLiteral("1 اطلاعات تکميلي"), QStringLiteral("2 اطلاعات تکميلي"),
                  QStringLiteral("محلهاي ارجاع و رونوشت")};
    d.own_tabs_while_adding = true;
    d.delete_question = post_texts::delete_question;

    // The captions are Persian and need decoding as UTF-8; box and column names are read as
    // Latin-1 and so must stay plain ASCII.
    const auto check = [](const char* box, const char* caption, const char* column, int tab) {
        return kit::field(QLatin1String(box), QString::fromUtf8(caption), QLatin1String(column), 0, field_kind::check, tab);
    };
    kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("سريال"), QStringLiteral("serial"), 3,
                                        field_kind::code);
    serial.owned = false;
    kit::field_decl name = kit::field(QStringLiteral("mname"), QStringLiteral("نام كاربر"), QStringLiteral("name"), 50,
                                      field_kind::pick);
    name.required = true;
    name.required_message = post_texts::name_missing;
    d.fields = {
        name,
        serial,
        kit::field(QStringLiteral("mlogin_name"), QStringLiteral("نام كامپيوتر"), QStringLiteral("login_name"), 50),
        kit::field(QStringLiteral("Mvahead"), QStringLiteral("واحد سازماني"), QStringLiteral("vahead"), 50, field_kind::pick),
        kit::field(QStringLiteral("memail"), QStringLiteral("آدرس ايميل"), QStringLiteral("email"), 100),
        kit::field(QStringLiteral("mmobile"), QStringLiteral("شماره موبايل"), QStringLiteral("mobile"), 100),
        kit::field(QStringLiteral("mperson"), QStringLiteral("شماره پرسنلي"), QStringLiteral("person"), 100),
        kit::field(QStringLiteral("mperson_add"), QStringLiteral("شخص جايگزين"), QStringLiteral("person_add"), 100,
                   field_kind::pick),
        check("mactive", "غير فعال", "active", 0),
        kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 1000, field_kind::notes),
        check("MARJA_NAMEH_IN", "نامه هاي وارده", "arja_nameh_in", 1),
        check("MARJA_NAMEH_OUT", "نامه هاي صادره", "arja_nameh_out", 1),
        check("MARJA_NAMEH_INT", "نامه هاي داخلي", "arja_nameh_int", 1),
        check("MARJA_BAYGAN", "بايگاني و آرشيو", "arja_baygan", 1),
        check("MARJA_CAR", "مديريت گردش کار", "arja_car", 1),
        check("MARJA_FAX", "مديريت Fax", "arja_fax", 1),
        check("MARJA_EMAIL", "مديريت Email", "arja_email", 1),
        check("MARJA_nameh", "مديريت تحرير نامه", "arja_nameh", 1),
        check("malarm_all", "ارسال آْلارم بعد از دريافت كليه پيامها", "alarm_all", 1),
        check("malarm_fori", "ارسال آْلارم بعد از دريافت فقط پيامهاي فوري", "alarm_fori", 1),
        kit::field(QStringLiteral("malarm_time"), QStringLiteral("فاصله زماني ارسال آلارم (دقيقه)"),
                   QStringLiteral("alarm_time"), 9, field_kind::number, 1),
        check("min_email", "تصوير نامه وارده بعد از ارجاع  Email هم گردد", "in_email", 2),
        check("mout_email", "تصوير نامه صادره بعد از رونوشت  Email هم گردد", "out_email", 2),
        check("mint_email", "تصوير نامه داخلي  Email هم گردد", "int_email", 2),
        check("msms_all", "كليه پيامها SMS هم گردد", "sms_all", 2),
        check("msms_fori", "فقط پيامهاي فوري SMS هم گردد", "sms_fori", 2),
        check("memail_all", "كليه پيامها Email هم گردد", "email_all", 2),
        check("memail_fori", "فقط پيامهاي فوري Email هم گردد", "email_fori", 2),
        check("mrequest_mor", "درخواست مرخصي", "request_mor", 2),
        check("mrequest_mos", "درخواست مساعده", "request_mos", 2),
        check("mrequest_vam", "درخواست وام", "request_vam", 2),
        check("mrequest", "درخواست", "request", 2),
        check("mrequest_mar", "درخواست ماموريت", "request_mar", 2),
        check("mrequest_money", "درخواست وجه", "request_money", 2),
        check("mrequest_part", "درخواست کالا", "request_part", 2),
        check("mrequest_kharid", "درخواست خريد", "request_kharid", 2),
    };
    // These go by position in `d.fields`: 1 is the serial and 0 the name. They give the serial
    // list column 1 and the name column 2, as in `list_headers`. A field put ahead of them would
    // move both marks to the wrong boxes.
    d.fields[1].listed = 1;
    d.fields[0].listed = 2;
    // set_fields_enabled reads the same shown_only list, so a box added there is both unowned here
    // and kept disabled on screen.
    for (kit::field_decl& f : d.fields)
        if (shown_only.contains(f.box))
            f.owned = false;
    return d;
}

posts_form::posts_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state), rules_(std::make_unique<post_rules>(state))
{
    setObjectName(QStringLiteral("kavon_auto_adari"));
    units_ = new choice_grid(QStringLiteral("list_vahead"),
                             {{QStringLiteral("واحد سازماني"), post_list_text_width, true, false, {}}});
    kinds_ = new choice_grid(QStringLiteral("list_sanad"),
                             {{QStringLiteral("نوع سند"), post_list_text_width, false, false, receivable_kinds()}});
    all_units_ = new QPushButton(QStringLiteral("کليه واحد هاي سازماني"));
    all_units_->setObjectName(QStringLiteral("col_vahead"));
    all_kinds_ = new QPushButton(QStringLiteral("کليه اسناد"));
    all_kinds_->setObjectName(QStringLiteral("SSCommand1"));
    // Units go to the first page and kinds to the second; both lists get the same layout and the
    // same change handler.
    for (auto [tab, grid, button] : {std::tuple{1, units_, all_units_}, std::tuple{2, kinds_, all_kinds_}}) {
        // The list stands beside the page's boxes, its button below it.
        QWidget* page = own_tab_page(tab);
        auto* column = static_cast<QBoxLayout*>(page->layout());
        // takeAt takes the item out of the layout and leaves it to the caller. Adding it to the
        // new row gives it an owner again and keeps the boxes laid out; the row then goes back to
        // position 0, where the boxes were.
        QLayoutItem* boxes = column->takeAt(0);
        auto* row = new QHBoxLayout;
        row->addItem(boxes);
        auto* list = new QVBoxLayout;
        grid->setMinimumSize(260, 220);
        list->addWidget(grid, 1);
        list->addWidget(button);
        row->addLayout(list, 1);
        column->insertLayout(0, row, 1);
        // The grids also change when after_show fills them; the showing_ test keeps that from
        // counting as typing by the user.
        connect(grid, &choice_grid::rows_changed, this, [this] {
            if (!showing_)
                lists_typed_ = true;
        });
    }
    // The places the user answers for fill the third page: the letters'
    // notices find him through them.
    places_ = new choice_grid(QStringLiteral("SSDBGrid_radif"),
                              {{QStringLiteral("محل ارجاع"), post_list_text_width, false, false, {}},
                               {QStringLiteral("محل رونوشت"), post_list_text_width, false, false, {}}});
    // No boxes are declared for this page, so its layout is not taken for granted: a box layout
    // gets the grid at the top, another kind gets it added, and a page without a layout receives a
    // new one.
    if (QWidget* page = own_tab_page(3)) {
        places_->setMinimumSize(420, 220);
        places_->setColumnWidth(0, 260);
        if (auto* column = qobject_cast<QBoxLayout*>(page->layout()))
            column->insertWidget(0, places_, 1);
        else
            (page->layout() ? page->layout() : new QVBoxLayout(page))->addWidget(places_);
    }
    connect(places_, &choice_grid::rows_changed, this, [this] {
        if (!showing_)
            lists_typed_ = true;
    });
    connect(all_units_, &QPushButton::clicked, this, [this] {
        const QStringList units = organisation_units(rules_->conn(), state_.current_company);
        // When the company has no units the list keeps its rows instead of being emptied by the
        // click.
        if (!units.isEmpty())
            units_->set_texts(units);
    });
    connect(all_kinds_, &QPushButton::clicked, this, [this] { kinds_->set_texts(receivable_kinds()); });

    // Each alarm box clears the other; so do the SMS and the e-mail pairs.
    for (auto [a, b] : {std::pair{"malarm_all", "malarm_fori"}, std::pair{"msms_all", "msms_fori"},
                        std::pair{"memail_all", "memail_fori"}}) {
        auto* one = field_as<QCheckBox>(QLatin1String(a));
        auto* other = field_as<QCheckBox>(QLatin1String(b));
        // Only ticking acts. With `malarm_all` on, ticking `malarm_fori` clears `malarm_all`; that
        // raises toggled(false), which does nothing, so the two handlers cannot chase each other.
        // Both boxes of a pair may be off.
        connect(one, &QCheckBox::toggled, other, [other](bool on) { if (on) other->setChecked(false); });
        connect(other, &QCheckBox::toggled, one, [one](bool on) { if (on) one->setChecked(false); });
    }
    // This comes last because it fills pick boxes of the base screen and the units_ grid, which
    // must exist by then.
    fill_choices();
}

// Defined here, where post_rules is a complete type, as deleting it through rules_ requires.
posts_form::~posts_form() = default;

record::record_rules& posts_form::rules()
{
    return *rules_;
}

void posts_form::fill_choices()
{
    try {
        post_store posts = rules_->posts();
        std::vector<kit::pick_box::choice> users;
        // The choice's code is the user's name and its name is the serial as text, the reverse of
        // what the words suggest. before_save relies on this when it looks up the serial.
        for (const post_user& u : posts.users_in_use())
            users.push_back({u.name, QString::number(u.serial)});
        field_as<kit::pick_box>(QStringLiteral("mname"))->set_choices(users);
        field_as<kit::pick_box>(QStringLiteral("mperson_add"))->set_choices(users);
        std::vector<kit::pick_box::choice> units;
        const QStringList unit_names = organisation_units(rules_->conn(), state_.current_company);
        for (const QString& u : unit_names)
            units.push_back({u, {}});
        field_as<kit::pick_box>(QStringLiteral("Mvahead"))->set_choices(units);
        // The same unit names serve the post's own unit box and the first column of the units
        // list.
        units_->set_choices(0, unit_names);
    } catch (const db_error&) {
        // Without a session the lists stay empty; the opening reports it.
    }
}

void posts_form::after_show(const field_row& row)
{
    // From here until the grids are filled, rows_changed leaves lists_typed_ alone.
    showing_ = true;
    const post_lists lists = rules_->posts().lists(row.value(QStringLiteral("serial")).toInt());
    units_->set_texts(lists.units);
    kinds_->set_texts(lists.kinds);
    std::vector<QStringList> places;
    // A post may come without a places list; it is then shown as one with no places.
    for (const post_place& p : lists.places.value_or(std::vector<post_place>{}))
        places.push_back({p.referral, p.copy});
    places_->set_rows(places);
    showing_ = false;
    // What is on screen now equals what was read, so a change counts as typed only from this
    // point.
    lists_typed_ = false;
}

void posts_form::clear_fields()
{
    // The lists keep their rows: a new post starts with those of the post
    // shown before. The places are the user's own and start empty.
    record_screen::clear_fields();
    places_->clear_rows();
    // Reset after the places are cleared, since showing_ is false here and a rows_changed from the
    // clearing would count as typing.
    lists_typed_ = false;
}

void posts_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // The base call sets all the boxes alike, so the ones this screen only shows must be disabled
    // after it; in the other order they would open for editing.
    for (const QString& box : shown_only)
        field(box)->setEnabled(false);
    units_->setEnabled(on);
    kinds_->setEnabled(on);
    places_->setEnabled(on);
    all_units_->setEnabled(on);
    all_kinds_->setEnabled(on);
}

bool posts_form::before_save(field_row& row, bool adding)
{
    // The user's serial in the user register goes with the name.
    qint64 id = loaded_row() && !adding ? loaded_row()->value(QStringLiteral("ID")).toLongLong() : 0;
    const QString name = row.value(QStringLiteral("name")).toString().trimmed();
    // The starting serial is the loaded row's `ID`, or 0 for a new post, and a choice with the
    // same name replaces it. With `ID` 12 loaded and a name whose choice holds "7", the row gets
    // 7; a name not among the choices leaves 12. If two choices share the name, the last one
    // counts.
    for (const kit::pick_box::choice& c : field_as<kit::pick_box>(QStringLiteral("mname"))->choices())
        if (c.code == name)
            id = c.name.toLongLong();
    row.insert(QStringLiteral("ID"), id);
    // Makes the column a number whatever the box gave: "15" becomes 15, and an empty or unreadable
    // text becomes 0.
    row.insert(QStringLiteral("alarm_time"), row.value(QStringLiteral("alarm_time")).toLongLong());
    std::vector<post_place> places;
    // value() gives an empty text for a cell the row lacks, so a short row is no index error.
    for (const QStringList& r : places_->rows())
        places.push_back({r.value(0), r.value(1)});
    // The places are set even when the grid is empty, so the store receives an empty list and not
    // a missing one. The whole struct is replaced, which leaves nothing from an earlier save.
    rules_->lists = {units_->texts(), kinds_->texts(), places};
    // This step refuses nothing; a missing name is covered by the required mark in declaration().
    return true;
}

} // namespace kavon::secretariat
