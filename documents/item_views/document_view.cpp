#include "documents/item_views/document_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/page_set_panel.h"
#include "kit/child_screen.h"
#include "kit/view/shown_view.h"
#include "kit/widgets/boxes.h"
#include "documents/cartable/answered_items.h"
#include "documents/item_views/view_parts.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/messages.h"

namespace kavon::documents {

const QString document_view::entry_tab = QStringLiteral("ورود اطلاعات");
const QString document_view::pages_tab = QStringLiteral("تصوير ");

document_view::document_view(const document_view_decl& decl, connection& conn, referral_actor actor,
                             bool may_view_documents, const QString& layout_folder, QWidget* parent,
                             const rules_maker& make_rules)
    : QWidget(parent), decl_(decl), conn_(&conn), layout_folder_(layout_folder)
{
    rules_ = make_rules ? make_rules(decl_, conn, std::move(actor), may_view_documents)
                        : std::make_unique<document_view_rules>(decl_, conn, std::move(actor), may_view_documents);
}

void document_view::start(const std::optional<captured_item>& item, qint64 key)
{
    build();
    load(item, key);
}

document_view::~document_view() = default;

void document_view::build()
{
    QVBoxLayout* outer = kit::begin_child_screen(this, decl_.form, decl_.caption);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_, 1);

    auto* entry = new QWidget;
    own_ = new QVBoxLayout(entry);
    inner_ = new QTabWidget;
    inner_->setObjectName(QStringLiteral("SSTab2"));
    // The links and the flags in a row below the view's part, but those
    // the part places itself.
    std::vector<kit::shown_part> loose;
    for (const view_link& l : decl_.links)
        loose.push_back(kit::button_part(l.button, l.caption));
    for (const view_flag& f : decl_.flags) {
        loose.push_back(kit::check_part(f.box, f.caption).user_typed());
        loose.back().tip = f.tip;
    }
    loose.push_back(kit::stretch_part());
    loose_ = new kit::shown_view(QStringLiteral("links"));
    loose_->build(kit::row_part(std::move(loose)));
    for (const view_link& l : decl_.links)
        connect(link_button(l.button), &QPushButton::clicked, this, [this, name = l.button] { follow_link(name); });
    for (const view_flag& f : decl_.flags)
        // The user's click alone corrects: filling the box at load does not.
        connect(flag_box(f.box), &QCheckBox::clicked, this, [this, name = f.box] {
            for (const view_flag& g : decl_.flags)
                if (g.box == name)
                    correct_flag(g, flag_box(name));
        });
    if (QWidget* part = own_part())
        own_->addWidget(part, own_part_share());
    own_->addWidget(loose_);
    loose_->setVisible(!loose_->findChildren<QAbstractButton*>().isEmpty());
    own_->addWidget(inner_, 1);
    tabs_->addTab(entry, entry_tab);

    // The common inner tabs after the view's own: the change history, the
    // referral history and the answer, these two on one tab or on two.
    frame_ = new kit::shown_view(QStringLiteral("frame_tabs"), inner_);
    frame_->hide();
    std::vector<kit::shown_part> tabs;
    if (!decl_.history_store.isEmpty())
        tabs.push_back(kit::grid_part({QStringLiteral("history"),
                                       {kit::shown_text(QStringLiteral("carbar"), QStringLiteral("نام کاربر")),
                                        kit::shown_text(QStringLiteral("amal"), QStringLiteral("نوع عمل")),
                                        kit::shown_text(QStringLiteral("datetime"), QStringLiteral("تاريخ / زمان"))}})
                           .titled(decl_.history_caption));
    const bool one_tab = !decl_.referrals_with_answer.isEmpty();
    if (decl_.role != view_role::display_only) {
        std::vector<kit::shown_part> answer{
            kit::notes_part(QStringLiteral("mpasokh")).user_typed(answer_longest),
            kit::row_part({kit::check_part(QStringLiteral("ok"), view_texts::approve).user_typed(),
                           kit::check_part(QStringLiteral("not_ok"), view_texts::reject).user_typed(), kit::stretch_part(),
                           kit::button_part(QStringLiteral("m_auto"), view_texts::answerer),
                           kit::button_part(QStringLiteral("m_save"), view_texts::save_and_close)})};
        if (!one_tab) {
            tabs.push_back(kit::column_part({}).with_margins().titled(QStringLiteral("اتوماسيون")));
            answer.push_back(kit::stretch_part());
        }
        tabs.push_back(kit::column_part(std::move(answer))
                           .with_margins()
                           .titled(one_tab ? decl_.referrals_with_answer : QStringLiteral("تاييد سند")));
    }
    const int first = inner_->count();
    frame_->build_tabs(tabs, inner_, first);
    if ((history_ = frame_->grid(QStringLiteral("history"))))
        history_->horizontalHeader()->setStretchLastSection(true);
    if ((answer_ = frame_->notes(QStringLiteral("mpasokh")))) {
        // The referral history above the answer where both share a tab.
        referrals_page_ = inner_->widget(first + (history_ ? 1 : 0));
        answer_->setMaximumHeight(90);
        ok_ = frame_->check(QStringLiteral("ok"));
        not_ok_ = frame_->check(QStringLiteral("not_ok"));
        connect(ok_, &QCheckBox::clicked, this, [this](bool on) { choose(ok_, on); });
        connect(not_ok_, &QCheckBox::clicked, this, [this](bool on) { choose(not_ok_, on); });
        frame_->button(QStringLiteral("m_auto"))->setFlat(true);
        save_ = frame_->button(QStringLiteral("m_save"));
        connect(save_, &QPushButton::clicked, this, [this] { store_answer(); });
    }
    if (history_ && decl_.history_tab >= 0)
        inner_->tabBar()->moveTab(inner_->indexOf(history_), decl_.history_tab);
    // The pictures tab first, then the further tabs of pages, each read when
    // it first shows for the document.
    std::vector<view_page_tab> pages;
    if (decl_.pictures)
        pages.push_back({decl_.pages_caption.isEmpty() ? pages_tab : decl_.pages_caption, QString(), decl_.paged});
    pages.insert(pages.end(), decl_.page_tabs.begin(), decl_.page_tabs.end());
    for (size_t i = 0; i < pages.size(); ++i) {
        more_pages m{reading_pages(QStringLiteral("ImgEdit%1").arg(i + (decl_.pictures ? 1 : 2))), -1, -1,
                     pages[i].code};
        m.panel->set_paging_shown(pages[i].paged);
        m.tab = tabs_->addTab(m.panel, pages[i].caption);
        page_tabs_.push_back(m);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        for (more_pages& m : page_tabs_)
            if (index == m.tab && m.loaded != document().serial) {
                m.loaded = document().serial;
                show_pages_of(*m.panel, *conn_, rules_->actor(), rules_->kind(), document().serial, m.code);
            }
    });
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    resize(960, 640);
}

void document_view::load(const std::optional<captured_item>& item, qint64 key)
{
    open_message_.clear();
    try {
        open_message_ = rules_->open(item, key);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    tabs_->setCurrentIndex(0);
    for (more_pages& m : page_tabs_)
        m.loaded = -1;
    // The layout file first: the columns the settings and the document
    // decide are shown or hidden over it.
    if (!layouts_applied_ && !decl_.layout_files.isEmpty()) {
        layouts_applied_ = true;
        for (int f = 0; f < int(decl_.layout_files.size()) && f < int(layout_grids_.size()); ++f)
            apply_layout_file(layout_grids_[size_t(f)], layout_folder_, decl_.layout_files.at(f));
    }
    for (const view_flag& f : decl_.flags)
        if (QCheckBox* box = flag_box(f.box)) {
            box->setChecked(document().header.value(f.column).toInt() == 1);
            box->setEnabled(rules_->flag_open(f));
        }
    if (!decl_.marks_setup.isEmpty()) {
        const store::declared_row setup = rules_->settings(decl_.marks_setup);
        for (const auto& [mark, title] : {std::pair{"mcontrol_green", "title_green"}, {"mcontrol_red", "title_red"}})
            for (QCheckBox* c : findChildren<QCheckBox*>(QString::fromLatin1(mark)))
                c->setText(setup.text(QString::fromLatin1(title)).trimmed());
    }
    document_shown();
    fill_histories();
    if (answer_) {
        answer_->setPlainText(rules_->earlier_answer());
        ok_->setChecked(false);
        not_ok_->setChecked(false);
        // An item that cannot be answered here (already answered, or not
        // this document's) keeps its earlier answer in view: the ticks that
        // would write over it go with the save button.
        const bool answering = rules_->answer_enabled();
        ok_->setEnabled(answering);
        not_ok_->setEnabled(answering);
        save_->setEnabled(answering);
    }
    if (!open_message_.isEmpty())
        msg_box(open_message_, this);
}

void document_view::fill_histories()
{
    if (history_) {
        std::vector<kit::field_row> rows;
        try {
            for (const view_change_row& c : rules_->change_history())
                rows.push_back({{QStringLiteral("carbar"), c.carbar}, {QStringLiteral("amal"), c.amal},
                                {QStringLiteral("datetime"), c.datetime}});
        } catch (const db_error& e) {
            report_db_error(e);
        }
        frame_->show_rows(history_->objectName(), rows);
    }
    if (referrals_page_) {
        delete referrals_;
        referrals_ = history_grid(*conn_, rules_->actor(), rules_->kind(), {},
                                             {QStringLiteral("تاريخ ارسال"), {}, false, true, rules_->decl().referrals_by_time},
                                             document().key,
                                             referrals_page_);
        referrals_->setObjectName(QStringLiteral("SSDBGrid_auto"));
        // Above the answer where both share a tab.
        static_cast<QVBoxLayout*>(referrals_page_->layout())->insertWidget(0, referrals_, 1);
    }
}

void document_view::choose(QCheckBox* box, bool ticked)
{
    QCheckBox* other = box == ok_ ? not_ok_ : ok_;
    if (ticked) {
        other->setChecked(false);
        answer_->setPlainText(box == ok_ ? view_texts::approved_text : view_texts::reject);
    } else {
        answer_->clear();
    }
}

bool document_view::store_answer()
{
    if (!save_ || !save_->isEnabled())
        return false;
    if (msg_yesno(view_texts::answer_question, this) != 1)
        return false;
    // The lines as the window shows them: the declaration's reading, else
    // the rows a panel keeps up to date.
    std::vector<kit::field_row> shown;
    const std::vector<kit::field_row>* lines = shown_lines_;
    if (lines_shown(shown))
        lines = &shown;
    const view_answer out = rules_->answer(ok_->isChecked(), not_ok_->isChecked(), answer_->toPlainText(), lines);
    if (!out.message.isEmpty())
        msg_box(out.message, this);
    if (out.failure)
        report_db_error(*out.failure);
    if (out.written && rules_->item())
        answered_items::instance().tell(rules_->item()->serial, out.answer);
    if (out.closes)
        close();
    return out.written;
}

void document_view::set_layout_grid(int file, QTableView* grid)
{
    if (file < 0)
        return;
    if (int(layout_grids_.size()) <= file)
        layout_grids_.resize(size_t(file) + 1, nullptr);
    layout_grids_[size_t(file)] = grid;
}

QPushButton* document_view::link_button(const QString& name) const { return loose_->button(name); }

kit::page_set_panel* document_view::page_tab(int index) const
{
    const int at = index + (decl_.pictures ? 1 : 0);
    return index >= 0 && at < int(page_tabs_.size()) ? page_tabs_[size_t(at)].panel : nullptr;
}

QCheckBox* document_view::flag_box(const QString& name) const { return loose_->check(name); }

void document_view::correct_flag(const view_flag& flag, QCheckBox* box)
{
    const bool ticked = box->isChecked();
    if (!activated_) {
        box->setChecked(!ticked);
        return;
    }
    const view_flag_result out = rules_->correct_flag(flag, ticked);
    if (out.written)
        return;
    box->setChecked(!ticked);
    if (!out.message.isEmpty())
        msg_box(out.message, this);
    if (out.failure)
        report_db_error(*out.failure);
}

bool document_view::follow_link(const QString& button)
{
    for (const view_link& l : decl_.links) {
        if (l.button != button)
            continue;
        kit::field_row row = document().header;
        if (current_line_ >= 0 && current_line_ < int(document().lines.size()))
            for (auto it = document().lines[size_t(current_line_)].cbegin();
                 it != document().lines[size_t(current_line_)].cend(); ++it)
                row.insert(it.key(), it.value());
        return follow(l, row);
    }
    return false;
}

bool document_view::follow(const view_link& link, const kit::field_row& row)
{
    view_link_result out;
    try {
        out = rules_->follow(link, row);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!out.message.isEmpty())
        msg_box(out.message, this);
    if (out.form.isEmpty())
        return false;
    if (!form_registry::instance().contains(out.form)) {
        kit::say_not_built(this);
        return false;
    }
    return open_form(out.form, {{QStringLiteral("key"), out.key}});
}

bool document_view::show_opened_key(const QVariant& key)
{
    return show_opened({{QStringLiteral("key"), key}});
}

bool document_view::show_opened(const QVariantMap& args)
{
    if (answer_ && !answer_->toPlainText().isEmpty())
        return false;
    load(captured_item_of(args), args.value(QStringLiteral("key")).toLongLong());
    return true;
}

bool document_view::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        keep_on_screen(*this);
    // Activated once on the screen: a child window in the main window's
    // area is shown active without an activation of its own.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        activated_ = true;
        activated_again();
    }
    return QWidget::event(event);
}

} // namespace kavon::documents
