/*
 * Shows one document's referral lines in a grid, stored lines first and new ones below, and hands
 * the new ones to the referral service. load() fills stored_ and the grid from the same list, so a
 * grid row below stored_.size() is also an index into stored_; locking, collecting new lines, the
 * buttons and the media all rest on that match. load() has to come before send(), because it sets
 * the document number that the service calls use. A send that is done runs load() again, and the
 * lines just typed come back as stored ones. A db_error from a service call is caught and reported
 * here.
 */
#include "secretariat/referral/referral_lines_grid.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "secretariat/posts/recipient_picker.h"
#include "secretariat/posts/recipient_rule.h"
#include "secretariat/widgets/choice_grid.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

const QString sent_mark = QStringLiteral("ارسال شده");
const QString answered_mark = QStringLiteral("پاسخ داده شده");

} // namespace

QStringList referral_lines_grid::actions()
{
    return {referral_texts::default_action, QStringLiteral("جهت اقدام"), QStringLiteral("جهت بررسي"),
            QStringLiteral("جهت پيگيري"), QStringLiteral("جهت دستور")};
}

QStringList referral_lines_grid::priorities()
{
    return {referral_texts::normal, referral_texts::urgent};
}

referral_lines_grid::referral_lines_grid(connection& conn, referral_actor actor, const document_kind& kind,
                                         QString line_table, QWidget* parent)
    : QWidget(parent), conn_(conn), actor_(std::move(actor)), kind_(kind), line_table_(std::move(line_table))
{
    setObjectName(QStringLiteral("referral_lines"));
    setLayoutDirection(Qt::RightToLeft);
    try {
        // If this read fails, selectable_ stays empty: the widget is still built, but the
        // recipient column has nothing to offer and add_recipients() passes by every name.
        for (const recipient_post& p : selectable_recipients(conn_, actor_.company, actor_.user_name, kind_.post_text))
            selectable_ << p.name;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Cells keep to the widths of their columns.
    grid_ = new choice_grid(QStringLiteral("SSDBGrid_arja"),
                            {{QStringLiteral("گيرنده"), 40, true, false, selectable_},
                             {QStringLiteral("اقدام"), 50, false, false, actions()},
                             {QStringLiteral("اولويت"), 10, true, false, priorities()},
                             {QStringLiteral("تاريخ ارجاع"), 10, false, true, {}},
                             {QStringLiteral("ارسال"), 0, false, true, {}},
                             {QStringLiteral("پاسخ"), 0, false, true, {}}},
                            this);
    // A sent line stays: it is answered or deleted from the cartable.
    grid_->set_removable([this](int row) { return stored_at(row) == nullptr; });

    pick_ = new QPushButton(QStringLiteral("ليست گيرنده ها"), this);
    pick_->setObjectName(QStringLiteral("L_carbar"));
    voice_ = new QPushButton(QStringLiteral("پخش صداي پاسخ"), this);
    voice_->setObjectName(QStringLiteral("play_voice"));
    note_ = new QPushButton(QStringLiteral("نمايش يادداشت پاسخ"), this);
    note_->setObjectName(QStringLiteral("show_note"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pick_);
    buttons->addWidget(voice_);
    buttons->addWidget(note_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    layout->addLayout(buttons);

    picker_ = [this] { return recipient_picker::pick(conn_, actor_.company, actor_.user_name, this); };
    // picker_ is looked up at the click, not here, so a picker put in place later through
    // set_picker() is the one that runs.
    connect(pick_, &QPushButton::clicked, this, [this] { add_recipients(picker_()); });
    connect(voice_, &QPushButton::clicked, this, [this] { play_voice(); });
    connect(note_, &QPushButton::clicked, this, [this] { show_note(); });
    connect(grid_, &choice_grid::currentCellChanged, this, [this] { refresh_buttons(); });
    connect(grid_, &choice_grid::rows_changed, this, [this] {
        refresh_buttons();
        emit lines_changed();
    });
    refresh_buttons();
}

void referral_lines_grid::load(qint64 number)
{
    number_ = number;
    // Emptied before the read, so a failed read shows no lines instead of the previous document's
    // lines under the new number.
    stored_.clear();
    try {
        stored_ = referral_service(conn_, actor_).stored_lines(kind_, line_table_, number);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    std::vector<QStringList> rows;
    for (const stored_line& l : stored_)
        rows.push_back({l.line.recipient, l.line.action, l.line.priority, l.line.date, sent_mark,
                        l.answer.isEmpty() ? QString() : answered_mark});
    grid_->set_rows(rows);
    for (int r = 0; r < int(stored_.size()); ++r)
        grid_->lock_row(r);
    // The current row index may stay the same while the line under it is now another one, so the
    // buttons are set again here.
    refresh_buttons();
}

const stored_line* referral_lines_grid::stored_at(int row) const
{
    // With 3 stored lines, rows 0 to 2 give a line, while row 3 and row -1 give null. The pointer
    // goes into stored_, so it holds only until the next load().
    return row >= 0 && row < int(stored_.size()) ? &stored_[size_t(row)] : nullptr;
}

std::vector<referral_line> referral_lines_grid::new_lines() const
{
    std::vector<referral_line> out;
    const std::vector<QStringList> rows = grid_->rows();
    // With 2 stored lines and 5 grid rows, only rows 2, 3 and 4 are read. A row with an action but
    // no recipient is not blank and goes along as a new line.
    for (size_t r = stored_.size(); r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        referral_line l;
        l.recipient = cells.at(recipient).trimmed();
        l.action = cells.at(action).trimmed();
        l.priority = cells.at(priority).trimmed();
        out.push_back(l);
    }
    return out;
}

QString referral_lines_grid::send(const QString& subject)
{
    std::vector<referral_line> lines = new_lines();
    // Having nothing new is no refusal: the caller gets the same empty text as after a send that
    // is done, and the service is not called.
    if (lines.empty())
        return {};
    // Stored lines go along with their numbers so the service never sends
    // them again and numbers the new ones after the largest.
    std::vector<referral_line> all;
    for (const stored_line& s : stored_)
        all.push_back(s.line);
    all.insert(all.end(), lines.begin(), lines.end());
    referral_outcome out;
    try {
        out = referral_service(conn_, actor_).refer({&kind_, line_table_, number_, subject, all});
    } catch (const db_error& e) {
        report_db_error(e);
        return e.what();
    }
    if (!out.done)
        return out.refusal;
    // Reached only when the send is done; after a refusal or an error the typed lines stay in the
    // grid.
    load(number_);
    return {};
}

void referral_lines_grid::add_recipients(const QStringList& names)
{
    // Names are compared trimmed and whole. A name given twice gets two rows.
    for (const QString& n : names) {
        const QString name = n.trimmed();
        if (name.isEmpty() || !selectable_.contains(name))
            continue;
        grid_->append_row({name, referral_texts::default_action, referral_texts::normal});
    }
}

void referral_lines_grid::refresh_buttons()
{
    // The two flags come with the stored lines, so the bytes themselves are read only when a
    // button is pressed.
    const stored_line* s = stored_at(grid_->currentRow());
    voice_->setEnabled(s && s->has_voice);
    note_->setEnabled(s && s->has_note);
}

void referral_lines_grid::play_voice()
{
    const stored_line* s = stored_at(grid_->currentRow());
    if (!s)
        return;
    QByteArray bytes;
    try {
        bytes = referral_service(conn_, actor_).line_media(kind_, line_table_, QStringLiteral("Data_wav"), number_, s->line.radif);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (bytes.isEmpty())
        return;
    // Played from the bytes themselves: no file is written.
    auto* buffer = new QBuffer(this);
    // QBuffer ignores setData() once it is open, so the bytes go in first. The player reads from
    // the buffer while it plays, which is why both are on the heap and outlive this call.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    auto* player = new QMediaPlayer(this);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    player->setSourceDevice(buffer);
    connect(player, &QMediaPlayer::mediaStatusChanged, player, [player, buffer](QMediaPlayer::MediaStatus status) {
        // Both ways playback can end here release the pair; the audio output goes with the player,
        // its parent. deleteLater() is needed because the player is still emitting this signal.
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
            player->deleteLater();
            buffer->deleteLater();
        }
    });
    player->play();
}

void referral_lines_grid::show_note()
{
    const stored_line* s = stored_at(grid_->currentRow());
    if (!s)
        return;
    QByteArray bytes;
    try {
        bytes = referral_service(conn_, actor_).line_media(kind_, line_table_, QStringLiteral("Data_sign"), number_, s->line.radif);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    const QImage image = QImage::fromData(bytes);
    // Empty bytes and bytes Qt can't decode as an image both give a null image, and no window
    // opens.
    if (image.isNull())
        return;
    QDialog view(this);
    view.setObjectName(QStringLiteral("note_view"));
    view.setWindowTitle(QStringLiteral("يادداشت"));
    auto* area = new QScrollArea(&view);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    area->setWidget(label);
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(area);
    // The window is 40 pixels larger than the image, up to 900 by 700: an image of 300 by 200
    // opens at 340 by 240, one of 2000 by 1000 at 900 by 700 with scrolling.
    view.resize(std::min(image.width() + 40, 900), std::min(image.height() + 40, 700));
    view.exec();
}

} // namespace kavon::secretariat
