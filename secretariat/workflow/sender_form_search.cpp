// The sender screen's pick lists (subject, class, archive place), its find
// box, its search and list tabs.
#include "secretariat/workflow/sender_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTabWidget>

#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_reader.h"
#include "documents/kinds/document_kinds.h"
#include "documents/posts/recipient_rule.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const char* const f9_phrase = "f9_phrase";

// The base lists behind the class, group and archive-place boxes of the
// documents kept in the letter table.
struct base_source {
    const char* box;
    masterdata::list_store store;
    int code;
};

const base_source base_sources[] = {
    {"mtabag", masterdata::list_store::list_group, 35},
    {"mbaygan_place", masterdata::list_store::list_desc, 8},
    {"molaviat", masterdata::list_store::list_group, 36},
};

} // namespace

// ------------------------------------------------------------ pick lists

void sender_form::build_lists()
{
    // The subject: this box's own view of the session's subject list; F9
    // narrows that view alone, and closing the list shows it whole again.
    if (kit::pick_box* box = pick(QStringLiteral("mmozoh"))) {
        box->keep_stored(true);
        box->before_popup = [this, box] { fill_subjects(box); };
        box->after_popup = [this, box] {
            box->setProperty(f9_phrase, QVariant());
            const QString typed = box->currentText();
            fill_subjects(box);
            box->setEditText(typed);
        };
        box->installEventFilter(this);
        fill_subjects(box);
    }
    for (const base_source& s : base_sources)
        if (kit::pick_box* box = pick(QLatin1String(s.box))) {
            box->keep_stored(true);
            box->before_popup = [this, box] { fill_base_list(box); };
            fill_base_list(box);
        }
}

void sender_form::fill_subjects(kit::pick_box* box)
{
    std::vector<kit::pick_box::choice> choices;
    try {
        connection& conn = kit::session_connection(state_);
        std::unique_ptr<pick_list_view>& view = subject_views_[box];
        if (!view)
            view = std::make_unique<pick_list_view>(kit::session_lookup(conn, state_), lookup_list::mozoh);
        view->refresh(conn);
        const QString phrase = box->property(f9_phrase).toString();
        if (phrase.isEmpty())
            view->clear_filter();
        else
            view->set_filter(QStringLiteral("explain"), phrase);
        for (size_t r = 0; r < view->size(); ++r)
            if (const QString text = view->value(r, QStringLiteral("explain")).toString().trimmed(); !text.isEmpty())
                choices.push_back({text, text});
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    box->set_choices(std::move(choices));
}

void sender_form::fill_base_list(kit::pick_box* box)
{
    // A search filter's hidden box names the list it holds.
    const QString name = box->property("list").toString().isEmpty() ? box->objectName() : box->property("list").toString();
    for (const base_source& s : base_sources) {
        if (name != QLatin1String(s.box) && name != QLatin1String(s.box) + QLatin1Char('1'))
            continue;
        std::vector<kit::pick_box::choice> choices;
        try {
            for (const masterdata::list_entry& e :
                 base_lists_->use(kit::session_connection(state_), s.store, s.code, state_.current_company)->entries)
                if (const QString text = e.name.trimmed(); !text.isEmpty())
                    choices.push_back({text, text});
        } catch (const db_error& e) {
            report_db_error(e);
            return;
        }
        box->set_choices(std::move(choices));
    }
}

bool sender_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == fields()->box(variant_.number_box))
        open_find();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        if (auto* box = qobject_cast<kit::pick_box*>(watched); box && subject_views_.count(box)) {
            const QString typed = box->currentText();
            box->setProperty(f9_phrase, typed.trimmed());
            fill_subjects(box);
            box->setEditText(typed);
            return true;
        }
    }
    // The search subject's list closing shows the whole list again.
    if (event->type() == QEvent::Hide && search_subject_.narrowed && search_subject_.box
        && watched == search_subject_.box->completer()->popup()) {
        search_subject_.narrowed = false;
        refill_search_lists();
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9
        && watched == search_subject_.box && search_subject_.box) {
        narrow_search_subjects();
        return true;
    }
    return record_screen::eventFilter(watched, event);
}

void sender_form::narrow_search_subjects()
{
    const QString phrase = search_subject_.box->text().trimmed();
    // Only this box's view is narrowed, and only for this reading.
    search_subject_.source->setProperty(f9_phrase, phrase.isEmpty() ? QVariant() : QVariant(phrase));
    fill_subjects(search_subject_.source);
    search_subject_.source->setProperty(f9_phrase, QVariant());
    QStringList names;
    for (const kit::pick_box::choice& c : search_subject_.source->choices())
        names << c.name;
    // No subject holds the text: no list opens, and the box keeps its whole
    // list to complete from.
    if (names.isEmpty()) {
        refill_search_lists();
        return;
    }
    search_subject_.entries->setStringList(names);
    search_subject_.narrowed = !phrase.isEmpty();
    QCompleter* completer = search_subject_.box->completer();
    completer->setCompletionPrefix(QString());
    completer->complete();
}

// -------------------------------------------------------------- find box

void sender_form::build_find_box()
{
    QWidget* number = fields()->box(variant_.number_box);
    if (!number)
        return;
    find_num_ = new QLineEdit(number->parentWidget());
    find_num_->setObjectName(QStringLiteral("find_num"));
    find_num_->setMaxLength(10);
    find_num_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), find_num_));
    find_num_->hide();
    connect(find_num_, &QLineEdit::editingFinished, this, [this] {
        if (find_num_->isHidden())
            return;
        const QString typed = find_num_->text();
        find_num_->hide();
        find_by_number(typed);
    });
    number->installEventFilter(this);
}

bool sender_form::open_find()
{
    if (!find_num_ || edit_machine().adding())
        return false;
    QWidget* over = fields()->box(variant_.number_box);
    find_num_->setGeometry(over->geometry());
    find_num_->clear();
    find_num_->raise();
    find_num_->show();
    find_num_->setFocus();
    return true;
}

bool sender_form::find_by_number(const QString& typed)
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty() || wanted.toLongLong() == box_text(variant_.number_box).trimmed().toLongLong())
        return false;
    std::optional<sender_document> found;
    try {
        found = documents().find(wanted.toLongLong());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Another user's request or notice is not there for this user.
    if (!found) {
        show_notice(sender_texts::no_such_number);
        return false;
    }
    return show_key(QVariant(found->number));
}

// ------------------------------------------------------- search and list

void sender_form::build_search()
{
    const sender_traits& traits = sender_traits_of(variant_.kind);
    // The list reads the columns of the numbers found, a page at a time.
    if (auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name)) {
        QStringList columns{traits.number_column};
        QStringList captions{QString()};
        for (const sender_list_column& c : variant_.list) {
            columns << c.column;
            captions << c.caption;
        }
        // Within the scope the search reads: a number another station's
        // delete gave to someone else's private request lists blank, never
        // that request.
        store::declared_query rows = documents().scope_rows();
        rows.select(columns);
        result_ = new store::query_model(rows, this);
        result_->set_keys({});
        result_->set_page_size(200);
        result_->set_trimmed(true);
        result_->set_headers(captions);
        set_list_source(result_, [this](int row) { return result_->key(row); });
        grid->setColumnHidden(0, true);
        for (int c = 0; c < int(variant_.list.size()); ++c)
            grid->setColumnWidth(c + 1, twips(variant_.list[size_t(c)].twips));
    }
    if (!search_panel())
        return;
    if (auto* find = findChild<QPushButton*>(QStringLiteral("m_search")))
        find->setText(sender_screen_texts::search_button);
    if (QPushButton* reset = add_search_button(QStringLiteral("m_undo"), sender_screen_texts::reset_button))
        connect(reset, &QPushButton::clicked, this, [this] { reset_search(); });
    // The text filters of a listed value offer their list, read afresh
    // each time the search tab is shown: the subject (this screen's own
    // view of the subject list), the class and the archive place, and the
    // posts this kind may go to as referral recipient and sender.
    const auto from_box = [this](kit::pick_box* source, bool subjects) {
        return [this, source, subjects] {
            if (subjects)
                fill_subjects(source);
            else
                fill_base_list(source);
            QStringList names;
            for (const kit::pick_box::choice& c : source->choices())
                names << c.name;
            return names;
        };
    };
    const auto posts = [this] {
        QStringList names;
        try {
            for (const recipient_post& p :
                 selectable_recipients(kit::session_connection(state_), state_.current_company,
                                       state_.current_user_name, sender_document_kind(variant_.kind).post_text))
                names << p.name;
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return names;
    };
    for (const char* name : {"mmozoh1", "mtabag1", "mbaygan_place1", "mgir_arja", "mfaras_arja"}) {
        auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name));
        if (!box)
            continue;
        auto* entries = new QStringListModel(box);
        auto* completer = new QCompleter(entries, box);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
        std::function<QStringList()> read;
        const QString n = QLatin1String(name);
        if (n == QLatin1String("mgir_arja") || n == QLatin1String("mfaras_arja")) {
            read = posts;
        } else {
            // A hidden box of its own holds this filter's view of the list.
            auto* source = new kit::pick_box(box);
            source->setObjectName(QStringLiteral("list_") + n);
            source->setProperty("list", n);
            source->hide();
            read = from_box(source, n == QLatin1String("mmozoh1"));
            if (n == QLatin1String("mmozoh1")) {
                search_subject_ = {box, source, entries, false};
                box->installEventFilter(this);
                completer->popup()->installEventFilter(this);
            }
        }
        search_lists_.push_back({entries, read});
        // Left holding a text, the box must hold one of its entries.
        connect(box, &QLineEdit::editingFinished, this, [box, entries, read] {
            const QString typed = box->text().trimmed();
            if (typed.isEmpty())
                return;
            entries->setStringList(read());
            if (entries->stringList().contains(typed))
                return;
            msg_box(current_login().invalid_value_message);
            box->setFocus();
        });
    }
    refill_search_lists();
}

QWidget* sender_form::search_box(const QString& name) const
{
    return search_panel() ? search_panel()->parentWidget()->findChild<QWidget*>(name) : nullptr;
}

std::optional<std::vector<QVariant>> sender_form::search_keys()
{
    // The drafted letter's number range left empty reads 0 (no bound).
    if (uses_letter_table(variant_.kind))
        for (const char* name : {"mdaftar_num1", "mdaftar_num2"})
            if (auto* box = qobject_cast<QLineEdit*>(search_box(QLatin1String(name))); box && box->text().trimmed().isEmpty())
                box->setText(QStringLiteral("0"));
    sender_search filter;
    filter.conditions = search_panel()->conditions();
    std::vector<QVariant> keys;
    for (qint64 n : documents().search_numbers(filter))
        keys.emplace_back(n);
    if (result_)
        result_->set_keys(keys);
    return keys;
}

void sender_form::reset_search()
{
    if (search_panel())
        search_panel()->clear();
    // The list empty: the steps walk every document again.
    clear_search_result();
    if (result_)
        result_->set_keys({});
}

bool sender_form::list_choice_stored(const QVariant& key)
{
    std::optional<sender_document> found;
    try {
        found = documents().find(key.toLongLong());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Deleted since the search: said, and the shown document stays.
    if (!found)
        show_notice(sender_texts::no_such_number);
    return found.has_value();
}

void sender_form::refill_search_lists()
{
    for (const auto& [entries, read] : search_lists_)
        entries->setStringList(read());
}

void sender_form::tab_shown(int index)
{
    if (index == search_tab())
        refill_search_lists();
    // The other tabs open only while a stored document is shown.
    if (index != entry_tab() && machine().state() != record::record_state::showing)
        tabs()->setCurrentIndex(entry_tab());
}

} // namespace kavon::secretariat
