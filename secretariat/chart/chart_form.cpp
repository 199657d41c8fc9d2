/*
 * Shows a company's organisation chart as a tree in which units are added under the selected node
 * or deleted, and stores the result on request. Each edit goes to chart_ and to the tree side by
 * side, so the two have to change together; only save writes the chart to the database. The unit
 * box supplies the names: its list is read from the database again when it opens or when a typed
 * name is not found in it. Database errors are reported where they occur and leave the form open.
 */
#include "secretariat/chart/chart_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "secretariat/settings/automation_settings.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/refilling_combo.h"

namespace kavon::secretariat {

using namespace kavon::documents;

chart_form::chart_form(login_state& state, kit::screen_access access, QWidget* parent)
    : QWidget(parent), state_(state), access_(access)
{
    QVBoxLayout* outer = kit::begin_child_screen(this, QStringLiteral("kavon_auto_chart"),
                                                 QStringLiteral("چارت سازماني & اتوماسيون اداري"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: 25px; }"));
    tree_->setMinimumSize(420, 380);
    outer->addWidget(tree_);

    auto* unit_row = new QHBoxLayout;
    auto* combo = new refilling_combo(this);
    unit_ = combo;
    unit_->setObjectName(QStringLiteral("Mvahead"));
    unit_->setEditable(true);
    unit_->setInsertPolicy(QComboBox::NoInsert);
    unit_->lineEdit()->setMaxLength(100);
    combo->before_popup = [this] { refill_units(); };
    // The unit last picked; a unit of the list typed whole counts as picked.
    connect(unit_, &QComboBox::activated, this, [this](int at) { picked_ = unit_->itemText(at).trimmed(); });
    unit_->installEventFilter(this);
    unit_row->addWidget(unit_, 1);
    outer->addLayout(unit_row);

    auto* buttons = new QHBoxLayout;
    // The lookups below find the buttons by these object names, so a name changed here has to be
    // changed there too.
    const std::pair<const char*, QString> names[] = {{"m_append", QStringLiteral("درج واحد سازماني")},
                                                     {"m_delete", QStringLiteral("حذف واحد سازماني")},
                                                     {"m_update", QStringLiteral("ذخيره")},
                                                     {"m_exit", QStringLiteral("خروج")}};
    for (const auto& [name, caption] : names)
        buttons->addWidget(kit::named_button(this, QLatin1String(name), caption));
    outer->addLayout(buttons);
    connect(findChild<QPushButton*>(QStringLiteral("m_append")), &QPushButton::clicked, this, [this] { insert_unit(); });
    connect(findChild<QPushButton*>(QStringLiteral("m_delete")), &QPushButton::clicked, this, [this] { delete_unit(); });
    connect(findChild<QPushButton*>(QStringLiteral("m_update")), &QPushButton::clicked, this, [this] { save(); });
    connect(findChild<QPushButton*>(QStringLiteral("m_exit")), &QPushButton::clicked, this, [this] { close_form(this); });
    // save tests the same right again, so calling it directly does not get round the disabled
    // button.
    findChild<QPushButton*>(QStringLiteral("m_update"))->setEnabled(kit::may(access_, automation_setup_right));

    // A leaf shows in bold once clicked (display only).
    connect(tree_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        if (item->childCount() == 0) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
    });

    try {
        const std::vector<chart_row> stored = org_chart_store(kit::session_connection(state_), state_.current_company).load();
        // A company with no stored rows starts from the sample chart, which stays in memory until
        // the user confirms a save.
        chart_.set_rows(stored.empty() ? org_chart::sample() : stored);
        refill_units();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Stands outside the try, so the tree is filled from whatever chart_ holds even when the load
    // failed.
    rebuild();
}

bool chart_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == unit_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Checked once the focus has gone on, so that the refusal gives it
        // back to the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { check_unit(); });
    }
    return QWidget::eventFilter(watched, event);
}

// Accepts an empty box or the unit already picked without searching the list. With picked_ "A" and
// "B" typed, "B" is looked up, the list is read again if it is missing, and then "B" either
// becomes picked_ or is refused.
bool chart_form::check_unit()
{
    const QString text = unit_->currentText().trimmed();
    if (text.isEmpty() || text == picked_)
        return true;
    if (unit_->findText(text) < 0)
        refill_units();
    if (unit_->findText(text) >= 0) {
        picked_ = text;
        return true;
    }
    refuse_in_box(unit_, current_login().invalid_value_message, this);
    return false;
}

void chart_form::refill_units()
{
    // clear() also empties the edit line, so the typed text is kept here, untrimmed, and put back
    // at the end, even after a failed read.
    const QString typed = unit_->currentText();
    const QSignalBlocker block(unit_);
    unit_->clear();
    try {
        unit_->addItems(organisation_units(kit::session_connection(state_), state_.current_company));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    unit_->setEditText(typed);
}

void chart_form::rebuild()
{
    fill_chart_tree(tree_, chart_);
}

void chart_form::select(const QString& text)
{
    if (QTreeWidgetItem* item = find_chart_node(tree_, text))
        tree_->setCurrentItem(item);
}

// The name must be in the list and then pass chart_'s own rules; an empty refusal means chart_ has
// taken it. The tree is touched only after that, so a refused unit leaves no node behind.
void chart_form::insert_unit()
{
    const QString text = unit_->currentText().trimmed();
    // Only a unit of the list may be inserted.
    if (!text.isEmpty() && unit_->findText(text) < 0) {
        refill_units();
        if (unit_->findText(text) < 0) {
            msg_box(current_login().invalid_value_message);
            unit_->setFocus();
            return;
        }
    }
    QTreeWidgetItem* selected = tree_->currentItem();
    const QString refusal = chart_.insert(text.isEmpty() || !selected ? QString() : selected->text(0), text);
    if (!refusal.isEmpty()) {
        show_notice(refusal);
        unit_->setFocus();
        return;
    }
    // Giving the parent to the constructor appends the item as its last child.
    auto* item = new QTreeWidgetItem(selected);
    item->setText(0, text);
    selected->setExpanded(true);
    tree_->setCurrentItem(item);
    tree_->scrollToItem(item);
}

void chart_form::delete_unit()
{
    if (msg_yesno(chart_texts::delete_question + QStringLiteral("\n\n") + chart_texts::go_on) != 1)
        return;
    if (QTreeWidgetItem* selected = tree_->currentItem()) {
        // The text is needed to find the unit in chart_, so this comes before the item is
        // destroyed. Deleting the item takes it out of the tree together with its child items.
        chart_.remove(selected->text(0));
        delete selected;
    }
    show_notice(chart_texts::deleted);
}

// True only when the rows were written; a missing right, a declined question and a database error
// all give false.
bool chart_form::save()
{
    if (!kit::may(access_, automation_setup_right))
        return false;
    if (msg_yesno(chart_texts::save_question + QStringLiteral("\n\n") + chart_texts::go_on) != 1)
        return false;
    try {
        org_chart_store(kit::session_connection(state_), state_.current_company).save(chart_.rows());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral(" ذخيره شد "));
    return true;
}

} // namespace kavon::secretariat
