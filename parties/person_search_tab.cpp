/*
 * Builds the search and list tabs of the person screen, runs the search, and carries out the
 * actions on the persons it found. The build methods give their controls object names, and the
 * later methods find the controls by those names, so the tabs must be built before a search runs.
 * A search turns the controls into a `person_filter`, stores the rows in `result_` and the index
 * names in `index_captions_`, and then refreshes the grid. Printing, saving as a collection,
 * setting an agent and sending all read `result_` rather than querying again. The scans tab is
 * separate and is tied to the loaded person when it is opened.
 */
#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QShortcut>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "database/whole_file.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/data/persian_date.h"
#include "services/data/text_helpers.h"
#include "services/reports/report_rows.h"
#include "services/data/pick_lists.h"
#include "services/data_root.h"
#include "services/ui/key_filters.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

namespace {

// Columns the list hides when the screen opens.
const QStringList hidden_at_open{QStringLiteral("city"),   QStringLiteral("ostan"),  QStringLiteral("address"),
                                 QStringLiteral("post_code"), QStringLiteral("e_mail"), QStringLiteral("internet")};

// Name given to the collection that save_list_as_collection creates from the current result.
const QString collection_name = QStringLiteral("مجموعه اشخاص نمونه");

} // namespace

// The names compared here are the object names build_search gives its combos. The same caption
// serves as the row label and as the field name in the refusal message, so the two agree.
QString person_screen::picked_list_caption(const QString& box)
{
    static const std::pair<const char*, QString> captions[] = {{"file_mix_list", QStringLiteral("مجموع اشخاص")},
                                                               {"person_sale_list1", QStringLiteral("نماينده فروش")},
                                                               {"part_list", QStringLiteral("محصول")}};
    for (const auto& [name, caption] : captions)
        if (box == QLatin1String(name))
            return caption;
    return {};
}

void person_form::build_search()
{
    kit::search_panel* panel = search_panel();
    // The panel's parent is the body of the search tab's scroll area, which
    // the record screen builds; the rows added here scroll with the panel.
    QWidget* page = panel->parentWidget();
    // The cast is unchecked: the page must have a vertical box layout, with the panel's part ahead
    // of the rows inserted at position 1 below.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // The picked filters the panel's boxes cannot hold: collection, agent,
    // goods, two index criteria; and the print comment.
    auto* more = new QFormLayout;
    // The object name matters, since search() looks the combo up by it. NoInsert keeps typed text
    // out of the list, so that search() can tell a listed name from one merely typed.
    auto combo = [this, page](const char* name) {
        auto* box = new refilling_combo(page);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
        return box;
    };
    auto* collections = combo("file_mix_list");
    // The list is read afresh at each opening. Clearing the combo also clears its edit text, so
    // the typed text is saved first and put back at the end.
    collections->before_popup = [this, collections] {
        const QString typed = collections->currentText();
        collections->clear();
        // The blank entry takes row 0, which is why search() accepts a pick only from row 1 on.
        collections->addItem(QString());
        // The table holds a person with each collection row, so DISTINCT reduces a collection's
        // members to one entry. The name is shown, and the serial travels as item data.
        for (const QVariantList& r : conn().rows(QStringLiteral("SELECT DISTINCT serial, name FROM file_collection WHERE "
                                                                "company = ? ORDER BY serial"),
                                                 {state_.current_company}))
            collections->addItem(r[1].toString().trimmed(), r[0]);
        collections->setEditText(typed);
    };
    more->addRow(picked_list_caption(collections->objectName()), collections);
    auto* agents = combo("person_sale_list1");
    agents->before_popup = [this, agents] { fill_agents(agents); };
    more->addRow(picked_list_caption(agents->objectName()), agents);
    // Left with a text that is no name of its list, each is refused.
    collections->installEventFilter(this);
    agents->installEventFilter(this);
    // The goods combo shares the goods grid's list by name, with its
    // narrowing: F9 narrows it to the names holding each typed word (or
    // ends the narrowing on a blank text), closing the list ends it.
    auto* goods = combo("part_list");
    part_list_ = goods;
    goods->before_popup = [this, goods] { fill_part_list(goods); };
    goods->popup_hidden = [this] { goods_list().clear_narrowing(); };
    auto* narrow = new QShortcut(QKeySequence(Qt::Key_F9), goods);
    // Limits F9 to the time when the goods combo or a widget inside it has the focus, leaving the
    // key free in the rest of the screen.
    narrow->setContext(Qt::WidgetWithChildrenShortcut);
    connect(narrow, &QShortcut::activated, goods, [this, goods] {
        const QString text = goods->currentText().trimmed();
        if (text.isEmpty())
            goods_list().clear_narrowing();
        else
            goods_list().narrow(text, person_kind::natural);
        // The list is refilled after the narrowing has changed, so the popup opened next shows the
        // new selection.
        fill_part_list(goods);
        goods->showPopup();
    });
    goods->installEventFilter(this);
    more->addRow(QStringLiteral("محصول"), goods);
    // Criterion 1 owns the boxes m_shakhes1 and m_shakhes2, criterion 2 owns m_shakhes3 and
    // m_shakhes4; the odd number is the lower bound. search() computes the same names, so both
    // places must change together.
    for (int c = 1; c <= 2; ++c) {
        auto* name = combo(c == 1 ? "mshakhes1" : "mshakhes2");
        name->before_popup = [this, name] {
            // As with the collections, the typed text has to be saved before clear() and restored
            // after the refill.
            const QString typed = name->currentText();
            name->clear();
            name->addItem(QString());
            name->addItems(index_names());
            name->setEditText(typed);
        };
        auto* low = new QLineEdit(page);
        low->setObjectName(QStringLiteral("m_shakhes%1").arg(2 * c - 1));
        auto* high = new QLineEdit(page);
        high->setObjectName(QStringLiteral("m_shakhes%1").arg(2 * c));
        auto* copy = new QPushButton(QStringLiteral("تا"), page);
        // The button names depend on the person kind: SSCommand7 and SSCommand8 for a natural
        // person, SSCommand11 and SSCommand10 otherwise.
        copy->setObjectName(natural(kind_) ? QStringLiteral("SSCommand%1").arg(6 + c)
                                           : QStringLiteral("SSCommand%1").arg(c == 1 ? 11 : 10));
        copy->setAutoDefault(false);
        // Copying the lower bound to the upper makes them equal, which the search treats as a
        // request for exactly that value instead of a range.
        connect(copy, &QPushButton::clicked, this, [low, high] { high->setText(low->text()); });
        auto* line = new QHBoxLayout;
        line->addWidget(name, 1);
        line->addWidget(low);
        line->addWidget(copy);
        line->addWidget(high);
        more->addRow(QStringLiteral("شاخص %1").arg(c), line);
    }
    auto* comment = new QLineEdit(page);
    comment->setObjectName(QStringLiteral("comment"));
    more->addRow(QStringLiteral("توضيحات"), comment);
    layout->insertLayout(1, more);

    // The panel's search button is "محاسبه"; beside it the clear button and
    // the collection button.
    if (auto* find = page->findChild<QPushButton*>(QStringLiteral("m_search"))) {
        // From here on the button is found as m_calc; a lookup of m_search on this page no longer
        // finds it.
        find->setObjectName(QStringLiteral("m_calc"));
        find->setText(QStringLiteral("محاسبه"));
        // The button row is taken by position, as the third item of the layout around the search
        // button. If that item is not a layout, `row` is null and the two new buttons are not
        // inserted into it.
        auto* row = static_cast<QHBoxLayout*>(find->parentWidget()->layout()->itemAt(2)->layout());
        auto* undo = new QPushButton(QStringLiteral("پاك كن"), page);
        undo->setObjectName(QStringLiteral("m_undo"));
        undo->setAutoDefault(false);
        connect(undo, &QPushButton::clicked, this, &person_form::clear_search);
        auto* sendto = new QPushButton(QStringLiteral("انتقال به مجموع اشخاص"), page);
        sendto->setObjectName(QStringLiteral("sendto"));
        sendto->setAutoDefault(false);
        connect(sendto, &QPushButton::clicked, this, &person_form::save_list_as_collection);
        if (row) {
            row->insertWidget(1, undo);
            row->insertWidget(2, sendto);
        }
    }
    // Ticking one box of a pair unticks the other.
    for (const kit::filter_decl& f : record_screen::declaration().search_filters) {
        if (f.what != kit::filter_decl::kind::check_pair)
            continue;
        auto* a = panel->box_as<QCheckBox>(f.box);
        auto* b = panel->box_as<QCheckBox>(f.second_box);
        connect(a, &QCheckBox::toggled, b, [b](bool on) { if (on) b->setChecked(false); });
        connect(b, &QCheckBox::toggled, a, [a](bool on) { if (on) a->setChecked(false); });
    }
}

void person_form::build_list()
{
    // The grid must already exist, because its parent page and layout receive the boxes and the
    // agent strip.
    auto* grid = findChild<kit::data_grid*>(QStringLiteral("SSDBGrid3"));
    QWidget* page = grid->parentWidget();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* boxes = new QHBoxLayout;
    const std::pair<const char*, const char*> checks[] = {
        {"tabag", "طبقه بندي"},   {"city", "استان ..."}, {"post", "آدرس / كد پستي"},       {"memail", "ايميل / سايت"},
        {"label", "ليبل "},       {"tel", "تلفن"},       {"desc", "توضيحات"},               {"address", "آدرس / کد اقتصادي"},
        {"shakhes", "اطلاعات شاخص"},
    };
    for (const auto& [name, caption] : checks) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), page);
        box->setObjectName(QLatin1String(name));
        // Just the `tabag` box starts ticked; clear_search returns to the same state.
        box->setChecked(QLatin1String(name) == QLatin1String("tabag"));
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    auto* indices = page->findChild<QCheckBox*>(QStringLiteral("shakhes"));
    // The index columns are the last 30 of the list. With 42 columns in all, they would start at
    // column 12.
    const int first_index = int(list_columns(kind_).size()) - 30;
    // An index column is visible only while the box is ticked and a name exists for it. `value(i)`
    // gives an empty text past the end of the captions, so with 4 index names columns 5 to 30 stay
    // hidden.
    auto show_indices = [this, grid, first_index](bool on) {
        for (int i = 0; i < 30; ++i)
            grid->setColumnHidden(first_index + i, !on || index_captions_.value(i).isEmpty());
    };
    connect(indices, &QCheckBox::toggled, this, show_indices);
    // The box starts unticked and so sends no signal of its own; this call brings the columns into
    // line with it.
    show_indices(false);
    const auto columns = list_columns(kind_);
    for (int c = 0; c < int(columns.size()); ++c)
        if (hidden_at_open.contains(columns[size_t(c)].second))
            grid->setColumnHidden(c, true);

    // The agent strip and the send buttons.
    auto* strip = new QHBoxLayout;
    // A second agent combo, separate from the one in the search tab: that one filters the search,
    // this one names the agent to be written to the listed persons.
    auto* agent = new refilling_combo(page);
    agent->setObjectName(QStringLiteral("person_sale_list2"));
    agent->setEditable(true);
    agent->setInsertPolicy(QComboBox::NoInsert);
    agent->setMinimumWidth(220);
    agent->before_popup = [this, agent] { fill_agents(agent); };
    strip->addWidget(new QLabel(QStringLiteral("نماينده فروش"), page));
    strip->addWidget(agent);
    auto* set_agent = new QPushButton(QStringLiteral("ثبت نماينده فروش بر روي اطلاعات اشخاص"), page);
    set_agent->setObjectName(QStringLiteral("m_update1"));
    set_agent->setAutoDefault(false);
    connect(set_agent, &QPushButton::clicked, this, &person_form::set_agent_on_list);
    strip->addWidget(set_agent);
    strip->addStretch(1);
    // These names are both the buttons' object names and the values send_to_list compares. It
    // tests for outlook and sms and treats any other name as fax, so a new button needs a branch
    // there.
    const std::pair<const char*, const char*> sends[] = {
        {"winfax", "ارسال فکس"}, {"sms", "ارسال پيام کوتاه"}, {"outlook", "ارسال ايميل"}};
    for (const auto& [name, caption] : sends) {
        auto* b = new QPushButton(QString::fromUtf8(caption), page);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        const QString what = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, what] { send_to_list(what); });
        strip->addWidget(b);
    }
    layout->addLayout(strip);
}

// The panel gets no owner here; on_tab supplies it once the tab is opened. The right to change
// pages is passed as a function, so it can be asked for when needed instead of being fixed at
// build time.
void person_form::build_scans()
{
    pages_ = new kit::page_set_panel;
    pages_->set_change_right([this] { return may_change_attachments(); });
    scans_tab_ = add_tab(pages_, QStringLiteral("تصوير"));
}

// --------------------------------------------------------------- search, list

bool person_form::search()
{
    // A box the panel refuses ends the search before any query, leaving the previous result and
    // list in place.
    if (!search_panel()->check_boxes())
        return false;
    person_filter filter;
    for (const kit::search_condition& c : search_panel()->conditions()) {
        // Any range condition is taken as the creation date, so the panel can have one range
        // filter; a second would overwrite these bounds. The other conditions pass through
        // unchanged.
        if (c.what == kit::search_condition::kind::range) {
            filter.date_from = c.value.toString();
            filter.date_to = c.to.toString();
        } else {
            filter.more.push_back(c);
        }
    }
    QWidget* page = search_panel()->parentWidget();
    const auto combo = [page](const char* name) { return page->findChild<QComboBox*>(QLatin1String(name)); };
    // Has three outcomes: an invalid value for a blank box, the item's data for a listed name, and
    // no value at all once the text has been refused and reported.
    const auto picked = [this](QComboBox* box) -> std::optional<QVariant> {
        const QString text = box->currentText().trimmed();
        if (text.isEmpty())
            return QVariant();
        // findText looks for an exact, case-sensitive match. It gives -1 for an unlisted text, and
        // row 0 is not a pick either.
        const int at = box->findText(text);
        if (at <= 0) {
            refuse_in_box(box, naming_box(state_.invalid_value_message, picked_list_caption(box->objectName())));
            return std::nullopt;
        }
        return box->itemData(at);
    };
    const std::optional<QVariant> collection = picked(combo("file_mix_list"));
    // Each box is checked only if the one before it passed, so the user gets one refusal at a
    // time. An empty `part` therefore means that any of the three was refused.
    const std::optional<QVariant> agent = collection ? picked(combo("person_sale_list1")) : std::nullopt;
    const std::optional<QVariant> part = agent ? picked(combo("part_list")) : std::nullopt;
    if (!part)
        return false;
    // The collection has to be tested because a blank box must leave the filter unset, not set to
    // 0. For agent and goods an invalid value turns into an empty text, which adds no condition.
    if (collection->isValid())
        filter.collection = collection->toInt();
    filter.agent = agent->toString();
    filter.part = part->toString();
    for (int c = 1; c <= 2; ++c) {
        index_criterion& i = c == 1 ? filter.index1 : filter.index2;
        i.name = combo(c == 1 ? "mshakhes1" : "mshakhes2")->currentText();
        i.low = page->findChild<QLineEdit*>(QStringLiteral("m_shakhes%1").arg(2 * c - 1))->text();
        i.high = page->findChild<QLineEdit*>(QStringLiteral("m_shakhes%1").arg(2 * c))->text();
    }
    try {
        // At most 30 names are kept, to match the 30 index columns. The same list drives the
        // query, the headers and the column visibility, so a value appears under its own name.
        index_captions_ = index_names().mid(0, 30);
        result_ = search_persons(conn(), state_.current_company, kind_, filter, index_captions_);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // The index columns carry the index names.
    if (auto* model = qobject_cast<QStandardItemModel*>(static_cast<kit::data_grid*>(list_grid())->source())) {
        // All 30 headers are written, so names from an earlier search are blanked when there are
        // now fewer.
        const int first_index = int(list_columns(kind_).size()) - 30;
        for (int i = 0; i < 30; ++i)
            model->setHeaderData(first_index + i, Qt::Horizontal, index_captions_.value(i));
    }
    std::vector<QVariant> keys;
    for (const QString& code : result_codes())
        keys.push_back(code);
    // An empty result is cleared explicitly instead of being passed on as an empty key list.
    if (keys.empty())
        clear_search_result();
    else
        set_search_result(std::move(keys));
    // The list is rebuilt from `result_`, so this has to follow the assignment above.
    reload_list();
    // The box has not changed, so it would send nothing by itself. Sending its current state makes
    // build_list's handler show or hide the index columns by the new captions.
    if (auto* indices = list_grid()->parentWidget()->findChild<QCheckBox*>(QStringLiteral("shakhes")))
        emit indices->toggled(indices->isChecked());
    // False also means that the search ran and found nobody, not just that it was refused or
    // failed.
    return !result_.empty();
}

void person_form::clear_search()
{
    search_panel()->clear();
    QWidget* page = search_panel()->parentWidget();
    // The line edits inside the combos are emptied this way; the loop below adds the index bounds.
    // The print comment matches neither and keeps its text.
    for (QComboBox* box : page->findChildren<QComboBox*>())
        box->setEditText(QString());
    for (QLineEdit* line : page->findChildren<QLineEdit*>())
        if (line->objectName().startsWith(QLatin1String("m_shakhes")))
            line->clear();
    // The result must be emptied before reload_list, which would otherwise bring the old rows
    // back.
    result_ = {};
    clear_search_result();
    reload_list();
    QWidget* list = list_grid()->parentWidget();
    for (const char* name : {"tabag", "city", "post", "memail"})
        list->findChild<QCheckBox*>(QLatin1String(name))->setChecked(QLatin1String(name) == QLatin1String("tabag"));
}

// Gives the caller a new model holding all result columns, including those the grid hides, with
// rows in the grid's present order. Rows filtered out of the grid are absent.
std::unique_ptr<QStandardItemModel> person_form::printed_rows() const
{
    auto out = std::make_unique<QStandardItemModel>(0, int(result_.columns().size()));
    // The result's column names go into the header under their own role, so a reader can find a
    // column by name rather than by position.
    for (int c = 0; c < int(result_.columns().size()); ++c)
        out->setHeaderData(c, Qt::Horizontal, result_.columns()[c], column_name_role);
    auto* grid = static_cast<kit::data_grid*>(list_grid());
    const auto* listed = qobject_cast<const QStandardItemModel*>(grid->source());
    const int key = result_.column(QStringLiteral("serial"));
    // Sorting can change the order of the grid's rows, so a row number alone does not identify a
    // person. The code stored with the row leads back to the result row.
    QHash<QString, int> row_of;
    for (int r = 0; r < result_.size(); ++r)
        row_of.insert(result_.rows()[r].value(key).toString().trimmed(), r);
    // The list's rows as the grid shows them, sorted and filtered.
    for (int v = 0; v < grid->model()->rowCount(); ++v) {
        const int source = grid->source_row(v);
        // The source row number is the fallback when the row has no item to take a code from. A
        // code missing from the result gives -1 and is skipped below.
        int r = source;
        if (listed && listed->item(source, 0))
            r = row_of.value(listed->item(source, 0)->data(Qt::UserRole).toString().trimmed(), -1);
        if (r < 0 || r >= result_.size())
            continue;
        QList<QStandardItem*> items;
        for (const QVariant& value : result_.rows()[r])
            items << new QStandardItem(cell_text(value));
        out->appendRow(items);
    }
    return out;
}

// Codes come trimmed and in the order of the result, not in the grid's sort order. They cover the
// whole result, including rows a grid filter hides.
QStringList person_form::result_codes() const
{
    QStringList out;
    const int at = result_.column(QStringLiteral("serial"));
    for (const QVariantList& r : result_.rows())
        out << r.value(at).toString().trimmed();
    return out;
}

std::vector<record::list_row> person_form::list_rows()
{
    std::vector<record::list_row> out;
    const auto columns = list_columns(kind_);
    // Column positions are looked up once before the rows are walked. A list column that the
    // result lacks gets a negative position and shows as an empty cell, so the cells still line up
    // with the headers.
    std::vector<int> at;
    for (const auto& c : columns)
        at.push_back(result_.column(c.second));
    const int key = result_.column(QStringLiteral("serial"));
    for (const QVariantList& r : result_.rows()) {
        record::list_row row;
        row.key = r.value(key).toString().trimmed();
        for (size_t i = 0; i < columns.size(); ++i) {
            QString text = at[i] >= 0 ? cell_text(r.value(at[i])) : QString();
            if (columns[i].second == QLatin1String("atabar") && !text.isEmpty())
                text = QLocale::c().toString(text.toLongLong());
            row.cells << text;
        }
        out.push_back(row);
    }
    return out;
}

bool person_form::save_list_as_collection()
{
    // An empty result or a missing right ends the action before the user is asked anything.
    const QStringList codes = result_codes();
    if (codes.isEmpty() || !may_change_attachments())
        return false;
    if (!record::ask_question(QStringLiteral(" ليست اشخاص انتخاب شده به عنوان يک مجموعه اشخاص تعريف ميگردد \r\r ادامه ...... ")))
        return false;
    // The persons travel in memory, in the list's order, counted from 1.
    kit::member_collection listed;
    listed.name = collection_name;
    for (const QString& code : codes)
        listed.lines.push_back({code, QString(), int(kind_)});
    try {
        const save_outcome out = kit::member_collections(conn(), person_collection_decl(), state_.current_company)
                                     .create_listed(listed, 1, kit::actor_of(state_));
        // A refusal comes back as an outcome with a message, while a database failure arrives as
        // an exception. Both return false, but they are reported in different ways.
        if (!out.ok()) {
            record::show_message(out.message);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    record::show_notice_text(record::texts::saved);
    return true;
}

bool person_form::set_agent_on_list()
{
    auto* agent = list_grid()->parentWidget()->findChild<QComboBox*>(QStringLiteral("person_sale_list2"));
    // The agent is set on the whole result, even on persons a grid filter currently hides.
    const QStringList codes = result_codes();
    if (codes.isEmpty()) {
        record::show_message(QStringLiteral(" اشخاص انتخاب نشده است "));
        return false;
    }
    const QString text = agent->currentText().trimmed();
    if (text.isEmpty()) {
        record::show_message(QStringLiteral(" نماينده فروش انتخاب نشده است "));
        agent->setFocus();
        return false;
    }
    // As in the search, the text must match a listed name beyond row 0; the code written later is
    // that item's data, not the typed text.
    const int at = agent->findText(text);
    if (at <= 0) {
        record::show_message(state_.invalid_value_message);
        agent->setFocus();
        return false;
    }
    // The conditions run left to right, so a user without the right sees no question. Both
    // questions must be accepted, since the change touches all persons in the result.
    if (!may_change_attachments()
        || !record::ask_question(QStringLiteral(" نماينده فروش انتخاب شده بر روي کليه اطلاعات اشخاص انتخاب و ليست شده "
                                                "ثبت ميگردد \r\r آيا شما مطمئن هستيد ؟ "))
        || !record::ask_question(QStringLiteral(" مجددا \r\r آيا شما مطمئن هستيد ؟ ")))
        return false;
    try {
        store().set_sales_agent(codes, agent->itemData(at).toString());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Searching again shows the new agent in the list. If the search itself filters by agent,
    // persons just changed may drop out of it. Its return value is ignored because the agent is
    // already stored.
    search();
    return true;
}

void person_form::send_to_list(const QString& what)
{
    const bool mail = what == QLatin1String("outlook"), sms = what == QLatin1String("sms");
    // Each way of sending has its own right, tested before any recipient is gathered.
    const QString right = mail ? QStringLiteral("right_email") : sms ? QStringLiteral("right_sms") : QStringLiteral("right_fax");
    if (!kit::store_login(state_, access()).allowed(right)) {
        record::show_notice_text(QStringLiteral(" امکان دسترسي نداريد "));
        return;
    }
    // The recipients travel to the sending screen in memory, in the shape
    // the sending screens take (sending/recipient_list.h): the person's
    // code, title, name and family joined by single blanks, and the
    // screen's address (a fax: the first and second fields, a comma and the
    // third).
    QVariantList recipients;
    for (int r = 0; r < result_.size(); ++r) {
        const auto v = [&](const char* c) { return cell_text(result_.value(r, QLatin1String(c))).trimmed(); };
        // For a fax, the second field alone decides whether the person has a number. Persons
        // without an address are left out silently, so the recipient list can be shorter than the
        // result.
        const QString address = mail ? v("e_mail") : sms ? v("mobile") : v("FAX2");
        if (address.isEmpty())
            continue;
        QVariantMap row{{QStringLiteral("serial"), v("serial")}, {QStringLiteral("name"), joined_words({v("laghab"), v("name"), v("family")})}};
        // The entry's key differs by channel, matching the form opened below. Fax fields 021, 5550
        // and 12 become "0215550,12".
        row.insert(mail ? QStringLiteral("e_mail") : sms ? QStringLiteral("mobile") : QStringLiteral("fax"),
                   mail || sms ? address : v("FAX1") + v("FAX2") + u',' + v("FAX3"));
        recipients << row;
    }
    open_form(mail ? QStringLiteral("email_form") : sms ? QStringLiteral("sms_form") : QStringLiteral("fax_form"),
              {{QStringLiteral("recipients"), recipients}});
}

// -------------------------------------------------------------- tab changes

void person_form::on_tab(int index)
{
    // Only the scans tab needs work on opening; its index was kept by build_scans.
    if (index != scans_tab_)
        return;
    const qint64 number = code_number(loaded_code());
    // Unless a stored record is being shown, the panel is detached. Resetting `scans_of_` to -1
    // makes the next visit with a shown record attach the panel again.
    if (machine().state() != record::record_state::showing) {
        pages_->set_owner(nullptr, {});
        scans_of_ = -1;
        return;
    }
    // Returning to the tab with the same person keeps the panel as it is; a different code gives
    // it a new owner.
    if (number != scans_of_) {
        pages_->set_owner(&conn(), {state_.current_company, codes_.scans, number});
        scans_of_ = number;
    }
}

} // namespace kavon::parties
