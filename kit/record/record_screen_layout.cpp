#include "kit/record/record_screen.h"
#include "services/ui/show_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/record_prompts.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/form_host.h"
#include "services/ui/look.h"

// How a record screen is laid out: its tabs, the entry tab's scrolling body
// above the button row, and the room it asks for.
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

// The entry tab's body: it asks for the room its fields need, yet may be
// made as small as a few rows, scrolling what does not fit.
class body_scroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QWidget* inside = widget();
        if (!inside)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return inside->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

// A page of the inner tabs: it scrolls when the body leaves it short of
// room, so the tallest page does not take the room of the page in front;
// a page holding a grid that keeps rows in view asks for those rows.
class page_scroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        QSize least = QScrollArea::minimumSizeHint();
        const QWidget* inside = widget();
        if (!inside || !inside->layout())
            return least;
        int kept = 0;
        for (const QTableView* grid : inside->findChildren<QTableView*>())
            if (rows_kept_in_view(grid) > 0) {
                // What holds the grid on the page, as the page lays it out.
                const QWidget* part = grid;
                while (part->parentWidget() && part->parentWidget() != inside)
                    part = part->parentWidget();
                kept = std::max(kept, part->minimumSizeHint().expandedTo(part->minimumSize()).height());
            }
        if (kept > 0) {
            const QMargins margins = inside->layout()->contentsMargins();
            least.setHeight(std::max(least.height(), kept + margins.top() + margins.bottom() + 2 * frameWidth()));
        }
        return least;
    }
};

} // namespace

QSize record_screen::sizeHint() const
{
    QSize room = screen() ? screen()->availableSize() : QSize(1366, 768);
    if (const QMdiArea* host = form_host())
        room = host->viewport()->size();
    // The frame of its window (the title bar) takes from that room.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QWidget::sizeHint().boundedTo(room - QSize(frame, frame)).expandedTo(minimumSizeHint());
}

void record_screen::build()
{
    auto* outer = new QVBoxLayout(this);
    // The tabs' frame is the screen's edge: no margin of room around it.
    outer->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    // The entry tab: a body that scrolls when the work area is short of
    // room, and the button row below it, always in view.
    auto* entry = new QWidget(tabs_);
    auto* entry_page = new QVBoxLayout(entry);
    entry_page->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new body_scroll(entry);
    scroll->setObjectName(QStringLiteral("entry_scroll"));
    mark_fits_area(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("entry_body"));
    entry_layout_ = new QVBoxLayout(body);
    entry_layout_->setContentsMargins(0, 0, 0, 0);
    entry_layout_->setSpacing(2);
    scroll->setWidget(body);
    // The body shows the tab's own background, as the page did unscrolled.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    entry_page->addWidget(scroll, 1);
    // A box given the focus (a refusal's, a step of Tab) is scrolled to.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, body](QWidget*, QWidget* now) {
        if (now && body->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    auto* declared = new QWidget(body);
    declared->setObjectName(QStringLiteral("declared_fields"));
    fields_->build(declared, 0);
    const bool fields_inside = !declaration_.inner_tabs.isEmpty() && !declaration_.inner_fields_tab.isEmpty();
    if (!fields_inside)
        entry_layout_->addWidget(declared);
    entry_fields_ = new QWidget(body);
    entry_layout_->addWidget(entry_fields_, declaration_.inner_tabs.isEmpty() ? 1 : 0);
    if (!declaration_.inner_tabs.isEmpty()) {
        inner_tabs_ = new QTabWidget(body);
        inner_tabs_->setObjectName(declaration_.inner_tabs);
        entry_layout_->addWidget(inner_tabs_, 1);
    }
    if (fields_inside) {
        // The declared fields on the first inner tab, as an own tab's are.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        declared->setParent(page);
        if (QLayout* inside = declared->layout())
            inside->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(declared);
        layout->addStretch(1);
        auto* scroll = new page_scroll(inner_tabs_);
        scroll->setObjectName(QStringLiteral("inner_scroll0"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        scroll->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        inner_tabs_->addTab(scroll, declaration_.inner_fields_tab);
    }
    // The button row, on the entry tab and on every page of the record's
    // own: a value typed on any of them is saved from where it is typed.
    button_bar_ = new QWidget(entry);
    button_bar_->setObjectName(QStringLiteral("record_buttons"));
    auto* row = new QHBoxLayout(button_bar_);
    row->setContentsMargins(0, 0, 0, 0);
    for (const button_def& def : button_defs) {
        auto* b = new QPushButton(*def.caption, button_bar_);
        b->setObjectName(QLatin1String(def.name));
        b->setAutoDefault(false);
        buttons_[size_t(def.which)] = b;
        row->addWidget(b);
        const record_button which = def.which;
        connect(b, &QPushButton::clicked, this, [this, which] {
            switch (which) {
            case record_button::first: go(step::first); break;
            case record_button::previous: go(step::previous); break;
            case record_button::next: go(step::next); break;
            case record_button::last: go(step::last); break;
            case record_button::append: append(); break;
            case record_button::update: save(); break;
            case record_button::cancel: cancel(); break;
            case record_button::remove: remove(); break;
            }
        });
    }
    if (declaration_.exit_button) {
        auto* exit = new QPushButton(texts::exit, button_bar_);
        exit->setObjectName(QStringLiteral("m_exit"));
        exit->setAutoDefault(false);
        row->addWidget(exit);
        // The window the screen stands in closes with it (an empty frame
        // would be left otherwise).
        connect(exit, &QPushButton::clicked, this, [this] { close_form(this); });
    }
    row->addStretch(1);
    entry_page->addWidget(button_bar_);
    tabs_->addTab(entry, declaration_.entry_tab_caption.isEmpty() ? texts::entry_tab
                                                                   : declaration_.entry_tab_caption);

    if (declaration_.has_list_tab) {
        auto* page = new QWidget(tabs_);
        auto* layout = new QVBoxLayout(page);
        list_grid_ = new kit::data_grid(declaration_.list_grid_name, page);
        list_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QStringList headers =
            declaration_.list_headers.isEmpty() ? fields_->listed_captions() : declaration_.list_headers;
        list_model_ = new QStandardItemModel(0, int(headers.size()), list_grid_);
        list_model_->setHorizontalHeaderLabels(headers);
        list_grid_->set_source(list_model_);
        list_grid_->horizontalHeader()->setStretchLastSection(true);
        apply_list_widths();
        layout->addWidget(list_grid_);
        connect(list_grid_, &kit::data_grid::position_changed, this,
                [this](int row, int count) { emit list_position_changed(row + 1, count); });
        list_tab_ = tabs_->addTab(page, declaration_.list_tab_caption.isEmpty() ? texts::list_tab
                                                                                : declaration_.list_tab_caption);
    }
    for (int n = 1; n <= declaration_.own_tabs.size(); ++n) {
        auto* page = new QWidget(tabs_);
        auto* layout = new QVBoxLayout(page);
        auto* declared_page = new QWidget(page);
        fields_->build(declared_page, n);
        layout->addWidget(declared_page);
        layout->addStretch(1);
        own_pages_.push_back(page);
        if (inner_tabs_) {
            // The inner tab's frame is the page's edge.
            layout->setContentsMargins(4, 4, 4, 4);
            if (QLayout* inside = declared_page->layout())
                inside->setContentsMargins(0, 0, 0, 0);
            auto* scroll = new page_scroll(inner_tabs_);
            scroll->setObjectName(QStringLiteral("inner_scroll%1").arg(n));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(page);
            scroll->viewport()->setAutoFillBackground(false);
            page->setAutoFillBackground(false);
            inner_tabs_->addTab(scroll, declaration_.own_tabs[n - 1]);
        } else {
            tabs_->addTab(page, declaration_.own_tabs[n - 1]);
        }
    }
    if (!declaration_.search_filters.empty()) {
        // The filters scroll when the work area is short of room.
        auto* page = new QWidget(tabs_);
        auto* page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(page);
        scroll->setObjectName(QStringLiteral("search_scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* inside = new QWidget(scroll);
        inside->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(inside);
        page_layout->addWidget(scroll);
        auto* layout = new QVBoxLayout(inside);
        search_panel_ = new kit::search_panel(declaration_.search_filters, inside);
        search_panel_->set_table(declaration_.table);
        layout->addWidget(search_panel_);
        const bool in_sight = declaration_.search_buttons_in_sight;
        auto* row = new QHBoxLayout;
        auto* find = new QPushButton(
            declaration_.search_button_caption.isEmpty() ? texts::search_button : declaration_.search_button_caption,
            in_sight ? page : inside);
        find->setObjectName(QStringLiteral("m_search"));
        find->setAutoDefault(false);
        connect(find, &QPushButton::clicked, this, [this] { search(); });
        row->addWidget(find);
        row->addStretch(1);
        if (in_sight) {
            layout->addStretch(1);
            row->setContentsMargins(6, 4, 6, 6);
            page_layout->addLayout(row);
        } else {
            layout->addLayout(row);
            layout->addStretch(1);
        }
        search_row_ = row;
        const QString caption =
            declaration_.search_tab_caption.isEmpty() ? texts::search_tab : declaration_.search_tab_caption;
        if (declaration_.search_before_list && list_tab_ >= 0) {
            search_tab_ = tabs_->insertTab(list_tab_, page, caption);
            ++list_tab_;
        } else {
            search_tab_ = tabs_->addTab(page, caption);
        }
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &record_screen::on_tab_changed);
    // After the tab change settled (a new record sends the user back to
    // the entry tab).
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { place_buttons(); });
    kit::install_enter_as_tab(this);
}

void record_screen::focus_box(QWidget* box)
{
    if (!box)
        return;
    if (inner_tabs_)
        for (QWidget* w = box; w; w = w->parentWidget())
            if (const int at = inner_tabs_->indexOf(w); at >= 0) {
                inner_tabs_->setCurrentIndex(at);
                break;
            }
    box->setFocus();
}

void record_screen::show_refusal(const store::save_outcome& outcome)
{
    QWidget* box = outcome.focus.isEmpty() ? nullptr : fields_->box_or_column(outcome.focus);
    std::vector<std::pair<QPointer<QLabel>, QString>> labels;
    for (QLabel* label : findChildren<QLabel*>())
        labels.emplace_back(label, label->text());
    // A line's value: the refused line's cell current, its column named.
    auto* grid = qobject_cast<kit::line_grid*>(box);
    const QString line_caption = grid ? grid->take_refusal(outcome) : QString();
    if (!outcome.message.isEmpty()) {
        QString text = outcome.message;
        if (box && outcome.names_box) {
            const auto d = std::find_if(declaration_.fields.begin(), declaration_.fields.end(),
                                        [box](const kit::field_decl& f) { return f.box == box->objectName(); });
            const QString& session = current_login().invalid_value_message;
            const QString caption =
                !line_caption.isEmpty() ? line_caption : d == declaration_.fields.end() ? QString() : d->caption;
            text = naming_box(session.isEmpty() ? text : session, caption);
        }
        show_message(text);
    }
    focus_box(box);
    // Whatever the message and the focus moved read again (a code's name
    // looked up anew as its box was left) goes back as the refusal found it.
    for (const auto& [label, text] : labels)
        if (label && label->text() != text)
            label->setText(text);
}

void record_screen::place_buttons()
{
    QWidget* page = tabs_->currentWidget();
    if (!page || inner_tabs_ || button_bar_->parentWidget() == page)
        return;
    const bool own = std::find(own_pages_.begin(), own_pages_.end(), page) != own_pages_.end();
    auto* column = qobject_cast<QBoxLayout*>(page->layout());
    if ((!own && tabs_->indexOf(page) != entry_tab()) || !column)
        return;
    column->addWidget(button_bar_);
    button_bar_->show();
}

void record_screen::apply_list_widths()
{
    for (int c = 0; c < int(declaration_.list_twips.size()); ++c)
        if (declaration_.list_twips[size_t(c)] > 0)
            list_grid_->setColumnWidth(c, twips(declaration_.list_twips[size_t(c)]));
}

QPushButton* record_screen::add_search_button(const QString& name, const QString& text)
{
    if (!search_row_)
        return nullptr;
    auto* button = new QPushButton(text, search_row_->parentWidget());
    button->setObjectName(name);
    button->setAutoDefault(false);
    search_row_->insertWidget(search_row_->count() - 1, button);
    return button;
}

} // namespace kavon::record
