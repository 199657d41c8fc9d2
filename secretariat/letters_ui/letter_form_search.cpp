// The letter screen's search tab and its result list.
#include "secretariat/letters_ui/letter_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "documents/posts/recipient_rule.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/login_state.h"
#include "services/ui/centred_delegate.h"
#include "services/ui/event_hook.h"
#include "services/ui/look.h"

namespace kavon::secretariat {

using namespace kavon::documents;

// --------------------------------------------------------------- search

void letter_form::build_search()
{
    if (!search_panel())
        return;
    // The panel's pick lists offer what their header field lists: a typed
    // word narrows the list to the entries holding it, and the entry picked
    // is the whole text the search compares with.
    for (const char* name : {"mmozoh1", "mmorsal1", "mnameh1", "mtabag1", "molaviat1", "mvahead_gir1", "mvahead_faras1"}) {
        // A search box is named after its header field plus a final 1, so chopping one character
        // off "mmozoh1" gives "mmozoh". A name missing on either side is skipped, which lets one
        // list serve every kind.
        auto* box = search_panel()->box_as<QComboBox>(QLatin1String(name));
        const QString header = QLatin1String(name).chopped(1);
        if (!box || !fields()->box_as<kit::pick_box>(header))
            continue;
        auto* entries = new QStringListModel(box);
        auto* completer = new QCompleter(entries, box);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
        // The list is read afresh each time the box is entered.
        on_event(box, QEvent::FocusIn, [this, header, entries] {
            // The header field is looked up at the time of the event, not captured. Refilling goes
            // through that field's own box, so entering the search box refreshes the header's
            // choices too. The string model is a child of the search box and lives as long as it
            // does.
            auto* source = fields()->box_as<kit::pick_box>(header);
            if (!source)
                return;
            pick_lists().fill(source);
            QStringList names;
            for (const kit::pick_box::choice& c : source->choices())
                names << c.name;
            entries->setStringList(names);
        });
    }
    // The store's screen filters below the panel's own.
    auto* page = search_panel()->parentWidget();
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const letters::screen_filter& f : letters::letter_store::screen_filters(kind(), variant_.edition)) {
        QWidget* box = nullptr;
        // The one filter that is a yes or no; the others become pick boxes. It gets its caption
        // from the check box itself, so the row has no label.
        if (f.box == QLatin1String("mun_pasokh1")) {
            box = new QCheckBox(f.caption, page);
            box->setObjectName(f.box);
            form->addRow(box);
            continue;
        }
        auto* pick = new kit::pick_box(page);
        pick->setObjectName(f.box);
        box = pick;
        // Each box lists what its header field lists.
        const QString header = f.box == QLatin1String("mgir_arja") || f.box == QLatin1String("mfaras_arja")
                                   ? QString()
                                   : f.box.left(f.box.size() - 1);
        if (header == variant_.outside_box)
            pick_lists().track_party(pick);
        if (!header.isEmpty()) {
            // Refills the header's box and then takes over its choices, so both offer the same
            // entries each time the list opens.
            pick->before_popup = [this, pick, header] {
                if (auto* source = fields()->box_as<kit::pick_box>(header)) {
                    pick_lists().fill(source);
                    pick->set_choices(source->choices());
                }
            };
        } else {
            // The line filters offer the posts that may receive this kind,
            // read afresh each time the list opens.
            pick->before_popup = [this, pick] {
                std::vector<kit::pick_box::choice> posts;
                try {
                    const document_kind* kind = document_kinds::registry().find(variant_.document_kind);
                    // The candidates depend on the current company, the user and the kind's post
                    // text. The post's name serves as both code and text, so the code search_keys
                    // later reads from these boxes is the name itself.
                    for (const recipient_post& p : selectable_recipients(kit::session_connection(state_),
                                                                         state_.current_company,
                                                                         state_.current_user_name, kind->post_text))
                        posts.push_back({p.name, p.name});
                } catch (const db_error& e) {
                    report_db_error(e);
                    // After a failed read the box keeps the choices it had.
                    return;
                }
                pick->set_choices(posts);
            };
        }
        // Runs once while the screen is being built, so the boxes have entries before they are
        // first opened; building the screen therefore already reads these lists.
        if (pick->before_popup)
            pick->before_popup();
        form->addRow(new QLabel(f.caption, page), pick);
    }
    if (auto* column = qobject_cast<QBoxLayout*>(page->layout()))
        column->insertLayout(1, form);
}

// Sets up the result list in order: the query and its model, the grid's layout, the three group
// boxes, then the tab hook. search_keys and list_tab_shown rely on what is created here.
void letter_form::build_result_groups()
{
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    if (!grid)
        return;
    // The list holds the register numbers found and reads the letters'
    // result columns a page at a time, trimmed.
    const std::vector<letters::result_column> shown = letters::letter_store::result_columns(kind(), variant_.edition);
    QStringList column_names, column_captions;
    for (const letters::result_column& c : shown) {
        column_names << c.name;
        column_captions << c.caption;
    }
    // Selects just the register number, within the current company and this screen's document
    // code; what the user sees comes from the computed columns.
    store::declared_query letters(kit::session_connection(state_), QStringLiteral("kavon_sanad"));
    letters.select({QStringLiteral("daftar_num")})
        .equal(QStringLiteral("company"), state_.current_company)
        .equal(QStringLiteral("no_sanad"), store().codes().code);
    result_ = new store::query_model(letters, this);
    // Starts with no keys, so the list is empty until search_keys hands over the numbers found.
    result_->set_keys({});
    result_->set_page_size(200);
    result_->set_trimmed(true);
    // With the register number itself kept out of view, grid column c is entry c of
    // result_columns. The widths, the hiding and set_column_group all count on that.
    result_->show_query_columns(false);
    result_->set_headers(column_captions);
    // Called with a page of register numbers and must return one list of texts per row, in the
    // page's order. `shown` is captured by value because the callback outlives this function.
    result_->set_computed_columns(column_names, [this, shown](const routines::record_set& page) {
        std::vector<qint64> numbers;
        for (int r = 0; r < page.size(); ++r)
            numbers.push_back(page.value(r, QStringLiteral("daftar_num")).toLongLong());
        const routines::record_set read = store().result_rows(numbers);
        // Matches the rows by number, so the read may come back in another order. For a page of
        // 12, 7, 9 read back as 7, 9, 12 the map holds 7 at 0, 9 at 1 and 12 at 2, and the first
        // row takes its texts from read row 2.
        QHash<qint64, int> at;
        for (int r = 0; r < read.size(); ++r)
            at.insert(read.value(r, QStringLiteral("daftar_num")).toLongLong(), r);
        std::vector<QVariantList> out;
        for (qint64 n : numbers) {
            QVariantList texts;
            if (const auto row = at.constFind(n); row != at.constEnd())
                for (const letters::result_column& c : shown)
                    texts << read.value(*row, c.column).toString().trimmed();
            // A number the read did not return still adds an empty list; leaving it out would
            // shift the rows below onto the wrong letters.
            out.push_back(texts);
        }
        return out;
    });
    set_list_source(result_, [this](int row) { return result_->key(row); });
    // The design layout, which the layout file keeps once written: the
    // first eleven columns hidden.
    const std::vector<letters::result_column> columns = letters::letter_store::result_columns(kind(), variant_.edition);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid->setColumnWidth(c, twips(columns[size_t(c)].twips));
        grid->setColumnHidden(c, columns[size_t(c)].hidden);
    }
    static const char* const names[] = {"code1", "code2", "code3"};
    const QString captions[] = {QStringLiteral("اطلاعات پايه"), QStringLiteral("طبقه بندي ...."),
                                QStringLiteral("بايگاني ....")};
    auto* row = new QHBoxLayout;
    for (int n = 0; n < 3; ++n) {
        groups_[n] = new QCheckBox(captions[n], grid->parentWidget());
        groups_[n]->setObjectName(QLatin1String(names[n]));
        // The array counts from 0 and the groups from 1. The toggled signal also fires when code
        // changes the tick, which set_column_group uses to switch the other groups off.
        connect(groups_[n], &QCheckBox::toggled, this, [this, n](bool on) { set_column_group(n + 1, on); });
        row->addWidget(groups_[n]);
    }
    row->addStretch(1);
    if (auto* column = qobject_cast<QBoxLayout*>(grid->parentWidget()->layout()))
        column->addLayout(row);
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        connect(tabs, &QTabWidget::currentChanged, this, &letter_form::list_tab_shown);
}

QCheckBox* letter_form::column_group_box(int n) const
{
    // Groups are numbered from 1, so 1 gives groups_[0], while 0 or 4 gives null.
    return n >= 1 && n <= 3 ? groups_[n - 1] : nullptr;
}

// The store says which columns change when box `box` is ticked or unticked for this kind and
// edition, and each change is applied to the grid. Called by the boxes' toggled signal and again
// by list_tab_shown.
void letter_form::set_column_group(int box, bool on)
{
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    const std::vector<letters::result_column> columns = letters::letter_store::result_columns(kind(), variant_.edition);
    for (const letters::column_change& change : letters::letter_store::column_group_change(kind(), box, on, variant_.edition)) {
        // Changes name their columns while the grid counts them, so the position in result_columns
        // is looked up.
        const auto at = std::find_if(columns.begin(), columns.end(),
                                     [&](const letters::result_column& c) { return c.name == change.name; });
        const int c = int(at - columns.begin());
        grid->setColumnHidden(c, !change.shown);
        // A width of 0 leaves the column as wide as it is.
        if (change.twips > 0)
            grid->setColumnWidth(c, twips(change.twips));
        if (change.centred) {
            // One delegate is made on first need and shared by the centred columns. A view does
            // not own its delegates, so the grid is given as parent to delete it.
            if (!centred_)
                centred_ = new centred_delegate(grid);
            grid->setItemDelegateForColumn(c, centred_);
        }
    }
    // At most one group is shown through the boxes.
    if (on)
        for (int n = 1; n <= 3; ++n)
            if (n != box && groups_[n - 1]->isChecked())
                groups_[n - 1]->setChecked(false);
}

void letter_form::list_tab_shown(int index)
{
    if (index != list_tab())
        return;
    // The list has just loaded its saved layout: after a search that is
    // what it shows; otherwise the ticked group stays shown.
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    // searches_ counts the searches and laid_out_ holds the count at the last fresh layout. With 3
    // against 2 this is the first visit since a search, so the saved layout stands; the next visit
    // finds 3 and 3 and goes on to the ticked group.
    if (laid_out_ != searches_) {
        laid_out_ = searches_;
        if (centred_)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->itemDelegateForColumn(c) == centred_)
                    grid->setItemDelegateForColumn(c, nullptr);
        return;
    }
    for (int n = 1; n <= 3; ++n)
        if (groups_[n - 1]->isChecked())
            set_column_group(n, true);
}

QWidget* letter_form::search_box(const QString& name) const
{
    // Searches from the panel's parent, since the filters added by build_search are children of
    // that page and not of the panel.
    return search_panel() ? search_panel()->parentWidget()->findChild<QWidget*>(name) : nullptr;
}

// Gathers the panel's conditions and the added filters, runs the search and loads the numbers
// found into the result list. The result always holds a vector, empty when nothing matched.
// build_result_groups must have run before, since result_ is created there.
std::optional<std::vector<QVariant>> letter_form::search_keys()
{
    // The secretariat's empty register bounds show 0 once searched.
    if (variant_.edition == letters::letter_edition::secretariat)
        for (const char* name : {"mdaftar_num1", "mdaftar_num2"})
            if (auto* bound = search_panel()->box_as<QLineEdit>(QLatin1String(name)); bound && bound->text().trimmed().isEmpty())
                bound->setText(QStringLiteral("0"));
    letters::letter_search filter;
    // Read after the empty bounds were set to 0, so the conditions are taken from the boxes as
    // they now stand.
    filter.conditions = search_panel()->conditions();
    // A box this kind does not have reads as an empty code, just like one with nothing picked.
    const auto picked = [this](const char* name) {
        auto* box = qobject_cast<kit::pick_box*>(search_box(QLatin1String(name)));
        return box ? box->code() : QString();
    };
    if (!variant_.outside_box.isEmpty()) {
        // The party searched for by its serial, never by its name.
        if (auto* box = qobject_cast<kit::pick_box*>(search_box(variant_.kind == 1 ? QStringLiteral("faras_list1")
                                                                                     : QStringLiteral("gir_list1")));
            box && !box->code().isEmpty()) {
            const QString serial = pick_lists().party_code(box);
            // A picked party whose serial comes back as "0" is searched for as "-". With nothing
            // picked, party_code is not touched at all, which keeps the two cases apart.
            filter.party_code = serial == QLatin1String("0") ? QStringLiteral("-") : serial;
        }
    }
    if (variant_.has_centre) {
        // The code picked in the box is not what the search takes; pick_lists turns it into the
        // centre's code first, and likewise for the project.
        if (const QString centre = picked("center_list1"); !centre.isEmpty())
            filter.center_code = pick_lists().centre_code(centre);
        if (const QString project = picked("projeh_list1"); !project.isEmpty())
            filter.projeh_code = pick_lists().project_code(project);
    }
    filter.line_recipient = picked("mgir_arja");
    filter.line_sender = picked("mfaras_arja");
    if (auto* box = qobject_cast<QCheckBox*>(search_box(QStringLiteral("mun_pasokh1"))))
        filter.unanswered = box->isChecked();
    std::vector<QVariant> keys;
    // If this throws, the lines below are not reached, so the old list and the search count remain
    // as they were.
    for (qint64 n : store().search_numbers(filter))
        keys.emplace_back(n);
    result_->set_keys(keys);
    // Tells list_tab_shown that its next visit follows a new search.
    ++searches_;
    return keys;
}

} // namespace kavon::secretariat
