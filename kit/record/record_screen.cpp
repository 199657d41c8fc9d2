#include "kit/record/record_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "services/ui/grid_layout.h"
#include "kit/record/record_prompts.h"

namespace kavon::record {

namespace {

struct button_def {
    record_button which;
    const char* name;
    const QString* caption;
};

// In the order they stand, from the right.
const button_def button_defs[] = {
    {record_button::first, "m_first", &texts::first},
    {record_button::previous, "m_pre", &texts::previous},
    {record_button::next, "m_next", &texts::next},
    {record_button::last, "m_last", &texts::last},
    {record_button::append, "m_append", &texts::append},
    {record_button::update, "m_update", &texts::update},
    {record_button::cancel, "m_cancel", &texts::cancel},
    {record_button::remove, "m_delete", &texts::remove},
};

} // namespace

namespace {

// Each step reads the database afresh; a failure is reported and the screen
// keeps what it showed.
template <typename Work>
void guarded(Work&& work)
{
    try {
        work();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace

record_screen::record_screen(record_screen_declaration declaration, QWidget* parent)
    : QWidget(parent), declaration_(std::move(declaration))
{
    setObjectName(declaration_.form_name);
    setWindowTitle(declaration_.caption);
    build();
}

record_screen::~record_screen() = default;

record_navigator& record_screen::navigator()
{
    if (!navigator_)
        navigator_ = std::make_unique<record_navigator>(source(), declaration_.rule);
    return *navigator_;
}

void record_screen::build()
{
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    auto* entry = new QWidget(tabs_);
    entry_layout_ = new QVBoxLayout(entry);
    entry_fields_ = new QWidget(entry);
    entry_layout_->addWidget(entry_fields_, 1);
    auto* row = new QHBoxLayout;
    for (const button_def& def : button_defs) {
        auto* b = new QPushButton(*def.caption, entry);
        b->setObjectName(QLatin1String(def.name));
        b->setAutoDefault(false);
        buttons_[size_t(def.which)] = b;
        row->addWidget(b);
        const record_button which = def.which;
        connect(b, &QPushButton::clicked, this, [this, which] {
            switch (which) {
            case record_button::first: first(); break;
            case record_button::previous: previous(); break;
            case record_button::next: next(); break;
            case record_button::last: last(); break;
            case record_button::append: append(); break;
            case record_button::update: update(); break;
            case record_button::cancel: cancel(); break;
            case record_button::remove: remove(); break;
            }
        });
    }
    if (declaration_.exit_button) {
        auto* exit = new QPushButton(texts::exit, entry);
        exit->setObjectName(QStringLiteral("m_exit"));
        exit->setAutoDefault(false);
        row->addWidget(exit);
        connect(exit, &QPushButton::clicked, this, &QWidget::close);
    }
    row->addStretch(1);
    entry_layout_->addLayout(row);
    tabs_->addTab(entry, declaration_.entry_tab_caption.isEmpty() ? texts::entry_tab
                                                                   : declaration_.entry_tab_caption);

    if (declaration_.has_list_tab) {
        auto* page = new QWidget(tabs_);
        auto* layout = new QVBoxLayout(page);
        list_grid_ = new QTableView(page);
        list_grid_->setObjectName(declaration_.list_grid_name);
        list_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_model_ = new QStandardItemModel(0, int(declaration_.list_headers.size()), list_grid_);
        list_model_->setHorizontalHeaderLabels(declaration_.list_headers);
        list_grid_->setModel(list_model_);
        list_grid_->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(list_grid_);
        connect(list_grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    emit list_position_changed(current.isValid() ? current.row() + 1 : 0,
                                               list_model_->rowCount());
                });
        list_tab_ = tabs_->addTab(page, declaration_.list_tab_caption.isEmpty() ? texts::list_tab
                                                                                : declaration_.list_tab_caption);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &record_screen::on_tab_changed);
}

int record_screen::add_tab(QWidget* page, const QString& caption)
{
    page->setParent(tabs_);
    return tabs_->addTab(page, caption);
}

std::optional<QVariant> record_screen::opening_key()
{
    return source().last_key();
}

void record_screen::open()
{
    try {
        if (list_grid_ && !load_saved_grid_layout(list_grid_)) {
            const QString path = grid_layout_path(list_grid_);
            if (!path.isEmpty())
                save_grid_layout(list_grid_, path);
        }
        display(opening_key());
    } catch (const db_error& e) {
        report_db_error(e);
        go_empty();
    }
    switching_tab_ = true;
    tabs_->setCurrentIndex(entry_tab());
    previous_tab_ = entry_tab();
    switching_tab_ = false;
}

bool record_screen::show_key(const QVariant& key)
{
    if (machine_.adding())
        return false;
    guarded([&] { display(navigator().reshow(key)); });
    return true;
}

void record_screen::set_search_result(std::vector<QVariant> keys)
{
    navigator().set_result(std::move(keys));
    if (machine_.loaded_key().isValid())
        navigator().select_in_result(machine_.loaded_key());
}

void record_screen::clear_search_result()
{
    navigator().clear_result();
}

void record_screen::display(const std::optional<QVariant>& key)
{
    if (key && show_record(*key)) {
        machine_.show(*key);
        set_fields_enabled(true);
        refresh_buttons();
        return;
    }
    go_empty();
}

void record_screen::go_empty()
{
    clear_fields();
    machine_.clear();
    set_fields_enabled(false);
    refresh_buttons();
}

void record_screen::refresh_buttons()
{
    machine_.set_rights(rights_now());
    const auto on = machine_.enabled_buttons();
    for (int i = 0; i < record_button_count; ++i)
        buttons_[size_t(i)]->setEnabled(on[size_t(i)]);
    state_changed();
}

bool record_screen::event(QEvent* event)
{
    // Rights are read anew each time the screen becomes active.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        refresh_buttons();
    return QWidget::event(event);
}


bool record_screen::allowed(record_button which)
{
    // The rights are read again: an action runs only while its right holds.
    refresh_buttons();
    return machine_.enabled(which);
}

void record_screen::first()
{
    if (!allowed(record_button::first))
        return;
    guarded([&] { display(navigator().go(step::first, machine_.loaded_key())); });
}

void record_screen::previous()
{
    if (!allowed(record_button::previous))
        return;
    guarded([&] { display(navigator().go(step::previous, machine_.loaded_key())); });
}

void record_screen::next()
{
    if (!allowed(record_button::next))
        return;
    guarded([&] { display(navigator().go(step::next, machine_.loaded_key())); });
}

void record_screen::last()
{
    if (!allowed(record_button::last))
        return;
    guarded([&] { display(navigator().go(step::last, machine_.loaded_key())); });
}

void record_screen::append()
{
    if (!allowed(record_button::append))
        return;
    machine_.begin_new();
    clear_fields();
    set_fields_enabled(true);
    refresh_buttons();
    switching_tab_ = true;
    tabs_->setCurrentIndex(entry_tab());
    previous_tab_ = entry_tab();
    switching_tab_ = false;
    prepare_new();
}

void record_screen::update()
{
    if (!allowed(record_button::update))
        return;
    std::optional<QVariant> saved;
    try {
        saved = save_record();
    } catch (const db_error& e) {
        // The register's transaction has rolled back; what was typed stays.
        report_db_error(e);
        return;
    }
    if (!saved)
        return;
    try {
        if (show_record(*saved)) {
            machine_.show(*saved);
            set_fields_enabled(true);
            refresh_buttons();
        } else {
            display(navigator().reshow(*saved));
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (list_tab_ >= 0)
        reload_list();
    button(record_button::append)->setFocus();
    show_notice_text(texts::saved);
}

void record_screen::cancel()
{
    if (!allowed(record_button::cancel))
        return;
    const QVariant back = machine_.cancel();
    if (!back.isValid()) {
        go_empty();
        return;
    }
    guarded([&] { display(navigator().reshow(back)); });
    button(record_button::append)->setFocus();
}

void record_screen::remove()
{
    if (!allowed(record_button::remove))
        return;
    const QVariant key = machine_.loaded_key();
    if (!key.isValid())
        return;
    try {
        if (!may_delete(key))
            return;
        if (!ask_question(declaration_.delete_question.isEmpty() ? texts::delete_question
                                                                 : declaration_.delete_question))
            return;
        if (!delete_record(key))
            return;
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    guarded([&] {
        const std::optional<QVariant> after = navigator().after_delete(key);
        display(after);
        if (list_tab_ >= 0)
            reload_list();
        if (machine_.state() == record_state::showing)
            show_notice_text(texts::deleted);
    });
}

void record_screen::reload_list()
{
    if (!list_model_)
        return;
    list_model_->removeRows(0, list_model_->rowCount());
    for (const list_row& r : list_rows()) {
        QList<QStandardItem*> items;
        for (const QString& cell : r.cells) {
            auto* item = new QStandardItem(cell);
            item->setData(r.key, Qt::UserRole);
            items << item;
        }
        if (items.isEmpty()) {
            auto* item = new QStandardItem;
            item->setData(r.key, Qt::UserRole);
            items << item;
        }
        list_model_->appendRow(items);
    }
    load_saved_grid_layout(list_grid_);
}

QVariant record_screen::list_key(int row) const
{
    if (!list_model_ || row < 0 || row >= list_model_->rowCount())
        return {};
    return list_model_->item(row, 0)->data(Qt::UserRole);
}

void record_screen::select_in_list(const QVariant& key)
{
    if (!list_model_)
        return;
    for (int row = 0; row < list_model_->rowCount(); ++row)
        if (key.isValid() && compare_keys(list_key(row), key) == 0) {
            list_grid_->setCurrentIndex(list_model_->index(row, 0));
            list_grid_->selectRow(row);
            return;
        }
}

void record_screen::on_tab_changed(int index)
{
    if (switching_tab_)
        return;
    const int from = previous_tab_;
    if (!machine_.tab_allowed(index, entry_tab())) {
        // A new record is typed on the entry tab only.
        switching_tab_ = true;
        tabs_->setCurrentIndex(entry_tab());
        switching_tab_ = false;
        previous_tab_ = entry_tab();
        return;
    }
    previous_tab_ = index;
    if (list_tab_ < 0)
        return;
    guarded([&] {
        if (index == list_tab_) {
            reload_list();
            select_in_list(machine_.loaded_key());
        } else if (index == entry_tab() && from == list_tab_ && list_model_->rowCount() > 0) {
            const QModelIndex current = list_grid_->currentIndex();
            const QVariant key = list_key(current.isValid() ? current.row() : -1);
            if (key.isValid() && (!machine_.loaded_key().isValid() || compare_keys(key, machine_.loaded_key()) != 0))
                display(key);
        }
    });
}

} // namespace kavon::record
