/*
 * Builds the window that books or takes back depreciation for a month or a whole year, and starts
 * that work. The constructor fills the lists from fixed texts and the current company's accounts,
 * and the chosen action then decides both the wording and the work. press_ok() asks, checks the
 * right, copies the boxes into a request and hands the work to a long task, which passes in the
 * connection to use. In a yearly run the work and a timer share one progress pointer, so the month
 * list can follow the booking. Refusal, database error and success each end in their own message.
 */
#include "assets/depreciation/depreciation_run_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <atomic>

#include "assets/asset_card_lists.h"
#include "assets/depreciation/depreciation_run.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/session.h"
#include "kit/work/long_task.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

namespace run_form_texts {
const QString monthly_caption = QString::fromUtf8("محاسبه/حذف استهلاك ماهيانه & اموال");
const QString yearly_caption = QString::fromUtf8("محاسبه/حذف استهلاك ساليانه & اموال");
const QString run_label = QString::fromUtf8("محاسبه استهلاك براي ماه");
const QString undo_label = QString::fromUtf8("حذف استهلاك براي ماه");
const QString tail_label = QString::fromUtf8("صورت گيرد");
const QString account_label = QString::fromUtf8("معين اموال");
const QString scrap_run = QString::fromUtf8(
    "درج كليد اسقاط بصورت خودكار براي اموالي كه بعد از محاسبه استهلاك ارزش دفتري آنها برابر ارزش اسقاط ميگردد");
const QString scrap_undo = QString::fromUtf8(
    "حذف كليد اسقاط بصورت خودكار براي اموالي كه بعد از حذف محاسبه استهلاك ارزش دفتري آنها بيش از ارزش اسقاط ميگردد");
const QString question = QString::fromUtf8(" آيا شما مطمئن هستيد ..... ادامه");
const QString no_right = QString::fromUtf8(" شما مجوز اين عمل را نداريد ");
const QString ok_caption = QString::fromUtf8("تاييد");
const QString cancel_caption = QString::fromUtf8("انصراف");
} // namespace run_form_texts

// The menu right the runs stand under, read again when `ok` is pressed.
const QString run_right = QStringLiteral("MENU_AMVAL_CALC");

} // namespace

QString depreciation_run_form::form_name(bool yearly)
{
    return yearly ? QStringLiteral("amval_asset_calc_year") : QStringLiteral("amval_asset_calc");
}

depreciation_run_form::depreciation_run_form(login_state& state, bool yearly, QWidget* parent)
    : QWidget(parent), state_(state), yearly_(yearly)
{
    using namespace run_form_texts;
    QVBoxLayout* column = kit::begin_child_screen(this, form_name(yearly), yearly ? yearly_caption : monthly_caption);
    apply_form_look(this);

    action_ = new QComboBox(this);
    action_->setObjectName(QStringLiteral("no_amal"));
    // The order matters: index 0 means run wherever the action is tested, and the other entry
    // means undo.
    action_->addItems({depreciation_texts::run, depreciation_texts::undo});
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("mah"));
    // The yearly form starts with an empty month list; show_booked_month() fills it during the
    // run.
    if (!yearly)
        month_->addItems(month_names());
    account_ = new QComboBox(this);
    account_->setObjectName(QStringLiteral("moein_list"));
    // The accounts drop down with their numbers beside their names; the box
    // shows the name and keeps the number.
    auto* accounts = new QStandardItemModel(0, 2, account_);
    accounts->setHorizontalHeaderLabels(card_lists::account_headings());
    for (const QVariantList& r : kit::session_connection(state).rows(
             QStringLiteral("SELECT number, name FROM amval_moein WHERE company = ? ORDER BY number"), {state.current_company})) {
        auto* name = new QStandardItem(r[1].toString().trimmed());
        // The number sits on the name item because the box works on model column 1, so
        // currentData() reads this role from there.
        name->setData(r[0].toString().trimmed(), Qt::UserRole);
        accounts->appendRow({new QStandardItem(r[0].toString().trimmed()), name});
    }
    auto* account_view = new QTableView(account_);
    account_view->verticalHeader()->hide();
    account_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    account_view->horizontalHeader()->setStretchLastSection(true);
    account_->setModel(accounts);
    account_->setView(account_view);
    account_->setModelColumn(1);
    // Setting a model selects its first row. Going back to -1 leaves no account chosen, which
    // press_ok() passes on as a request without an account.
    account_->setCurrentIndex(-1);
    for (QComboBox* list : {action_, month_, account_}) {
        list->setEditable(false);
        list->installEventFilter(this);
    }
    // Connected after the entries are added, since adding the first one already changes the index,
    // and action_chosen() uses scrap_, which is not yet made here.
    connect(action_, &QComboBox::currentIndexChanged, this, [this] { action_chosen(); });

    auto* action_row = new QHBoxLayout;
    action_row->addWidget(action_);
    action_row->addStretch(1);
    column->addLayout(action_row);

    auto* month_row = new QHBoxLayout;
    if (!yearly) {
        label_ = new QLabel(run_label, this);
        label_->setObjectName(QStringLiteral("Label1"));
        month_row->addWidget(label_);
    }
    month_row->addWidget(month_);
    if (!yearly)
        month_row->addWidget(new QLabel(tail_label, this));
    month_row->addStretch(1);
    column->addLayout(month_row);

    auto* account_row = new QHBoxLayout;
    account_row->addWidget(new QLabel(account_label, this));
    account_row->addWidget(account_, 1);
    column->addLayout(account_row);

    scrap_ = new QCheckBox(scrap_run, this);
    scrap_->setObjectName(QStringLiteral("Check1"));
    column->addWidget(scrap_);

    kit::ok_cancel_foot(this, column, QStringLiteral("ok"), ok_caption, QStringLiteral("anseraf"), cancel_caption,
                        [this] { press_ok(); });
    // Centred across the main window's area, a quarter of the height left
    // beside it down.
    open_centred(this, 0.25);
}

bool depreciation_run_form::eventFilter(QObject* watched, QEvent* event)
{
    // The lists take no typing: their texts stay one of their entries.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        // Arrow keys and letters are swallowed too, as they would change the choice in a closed
        // box. Tab and Backtab still move the focus and Escape still reaches the normal handling.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void depreciation_run_form::action_chosen()
{
    using namespace run_form_texts;
    const bool run = action_->currentIndex() == 0;
    // The yearly form makes no such label, so the pointer stays null there.
    if (label_)
        label_->setText(run ? run_label : undo_label);
    scrap_->setText(run ? scrap_run : scrap_undo);
}

void depreciation_run_form::show_booked_month(const QString& step)
{
    // The month is taken as the last space-separated word: a step "x y z" gives "z". Whatever is
    // not in month_names() is ignored below, so steps that end in another word leave the list
    // alone.
    const QString name = step.trimmed().section(u' ', -1);
    if (!yearly_ || !month_names().contains(name) || month_->currentText() == name)
        return;
    // The list holds one entry at a time. Adding to an emptied box makes the new entry current, so
    // it shows at once.
    month_->clear();
    month_->addItem(name);
}

void depreciation_run_form::press_ok()
{
    using namespace run_form_texts;
    if (!ask_question(question))
        return;
    // The login is built anew for each press, after the question is confirmed, and the right is
    // tested on it before anything is read from the boxes.
    const store::login who = kit::store_login(state_);
    if (!who.allowed(run_right)) {
        show_message(no_right);
        return;
    }
    run_request request;
    request.fiscal_year = state_.current_fiscal_year.trimmed().toInt();
    // Month 0 goes with the yearly work, which covers no single month; the monthly form turns the
    // chosen name into its number.
    request.month = yearly_ ? 0 : month_number(month_->currentText());
    if (account_->currentIndex() >= 0)
        request.account = asset_account{account_->currentData().toString(), account_->currentText()};
    request.scrap = scrap_->isChecked();
    const bool run = action_->currentIndex() == 0;
    // The yearly run shows the month it books in its month list, read from
    // the work's progress while it runs and once more as it ends.
    std::atomic<work_progress*> booking{nullptr};
    QString last_step;
    QTimer watch;
    // The callback refers to local variables. The timer is declared after them and so is destroyed
    // first, also when an exception leaves the function. A null pointer means no yearly booking is
    // under way, and the tick does nothing.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (work_progress* p = booking.load())
            show_booked_month(p->now().step);
    });
    // For the monthly work and for any undo the timer is never started.
    if (yearly_ && run)
        watch.start(100);
    try {
        const std::optional<run_outcome> outcome = kit::run_long_on<run_outcome>(
            this, windowTitle(), who.db().params(), [&](connection& conn, work_progress& progress) {
                // The login is copied so that its connection can be replaced by the one the task
                // passes in, while `who` keeps the session's.
                store::login on = who;
                on.conn = &conn;
                if (yearly_) {
                    if (run) {
                        booking = &progress;
                        const run_outcome out = run_year(on, request, progress);
                        // The last step is copied out before the pointer is cleared, because
                        // `progress` belongs to the caller of this function and the text is needed
                        // after the task ends.
                        last_step = progress.now().step;
                        booking = nullptr;
                        return out;
                    }
                    undo_year(on, request, progress);
                    // An undo gives no outcome of its own, so it reports done; only the runs can
                    // come back as refused.
                    return run_outcome::done;
                }
                if (run)
                    return run_month(on, request, progress);
                undo_month(on, request, progress);
                return run_outcome::done;
            });
        watch.stop();
        booking = nullptr;
        // The timer looks every 100 ms and can miss a step that comes just before the end, so the
        // last month is shown once more. Outside a yearly run the text is still empty.
        show_booked_month(last_step);
        // Without an outcome the work did not finish, so neither the refusal nor the success
        // message appears.
        if (!outcome)
            return;
        if (*outcome == run_outcome::refused) {
            show_message(yearly_ ? depreciation_texts::year_already_run : depreciation_texts::month_already_run);
            return;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(run ? depreciation_texts::run_done : depreciation_texts::undo_done);
}

} // namespace kavon::assets
