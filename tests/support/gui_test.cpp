/*
 * Lets GUI tests answer forms that would otherwise block them, and checks what the forms draw and
 * what gets logged. An act is queued before the step that brings up its form; a polling timer or
 * the in-reach watch then runs it from inside the event loop, whichever meets a form first. The
 * refusal helpers build on this: they queue a closing act, send the key or click, and return the
 * texts read. The console watch and the queue of acts are process-wide state, so tests share them.
 * The remaining helpers measure captions and painted pixels, or rerun one test in a child process
 * under another scale.
 */
#include "tests/support/gui_test.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "services/ui/show_form.h"

namespace kavon::test {

namespace {
// The message handler is a plain function with no object argument, so it finds its watch through
// this pointer. That is why only one watch may live at a time.
console_watch* watching = nullptr;
} // namespace

console_watch::console_watch()
{
    Q_ASSERT(!watching);
    watching = this;
    // The previous handler is kept both to be restored at the end and to go on receiving each
    // message meanwhile.
    before_ = qInstallMessageHandler(&console_watch::keep);
}

console_watch::~console_watch()
{
    qInstallMessageHandler(before_);
    watching = nullptr;
}

QStringList console_watch::said(const QString& part) const
{
    QStringList out;
    for (const QString& s : said_)
        if (s.contains(part))
            out << s;
    return out;
}

void console_watch::keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!watching)
        return;
    watching->said_ << text;
    if (watching->before_)
        watching->before_(type, context, text);
}

namespace {

// Shared by the queue and the timer's lambda, so it outlives its removal from the queue. Both
// routes to a form check `done`, which keeps the act to a single run.
struct waiting_act {
    std::function<void(QWidget*)> act;
    modal_wait wait;
    bool done = false;
    bool claimed = false;   // a notice is being handed to it
};

// The acts of when_modal still waiting for their form, the oldest first.
QList<std::shared_ptr<waiting_act>>& waiting_acts()
{
    static QList<std::shared_ptr<waiting_act>> acts;
    return acts;
}

void run_act(const std::shared_ptr<waiting_act>& waiting, QWidget* form)
{
    // Marked and unqueued before any events are processed: the event loop below, or one the act
    // starts, can fire this act's own timer or show another form, and either would otherwise run
    // it again.
    waiting->done = true;
    waiting_acts().removeAll(waiting);
    if (waiting->wait == modal_wait::after_pending_events)
        QCoreApplication::processEvents();
    waiting->act(form);
}

// A form shown in reach (a notice) returns to its caller at once: the
// oldest waiting act runs on it as it comes up, as it ran while a modal
// form held the caller. The events the program takes meanwhile (a poll's
// turn of the event loop) come first.
void act_on_form_in_reach(QWidget* form)
{
    if (waiting_acts().isEmpty())
        return;
    const std::shared_ptr<waiting_act> oldest = waiting_acts().first();
    QPointer<QWidget> guard(form);
    // Processing events can fire the act's timer, which would find this same form and run the act
    // too early; the claim makes that tick return without doing anything.
    oldest->claimed = true;
    QCoreApplication::processEvents();
    oldest->claimed = false;
    // The events just processed may have deleted or hidden the form, or let a nested notice use up
    // the act. If the form is gone and the act not done, it stays queued for the next one.
    if (guard && guard->isVisible() && !oldest->done)
        run_act(oldest, guard);
}

} // namespace

// Returns at once, so call it before the step that opens the form. A modal form's own event loop
// still fires the timer, which is how the act runs while the caller is blocked.
void when_modal(std::function<void(QWidget*)> act, modal_wait wait)
{
    auto waiting = std::make_shared<waiting_act>(waiting_act{std::move(act), wait});
    waiting_acts() << waiting;
    set_in_reach_watch(&act_on_form_in_reach);
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, waiting] {
        if (waiting->done) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (waiting->claimed)
            return;
        // A notice already up counts as a modal form here, after a modal
        // form itself: one shown while the act waits has had it already.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            modal = form_in_reach();
        if (modal) {
            poll->stop();
            poll->deleteLater();
            run_act(waiting, modal);
        }
    });
    poll->start(5);
}

// `said` is held by reference and filled when the form appears, so it must still exist then.
void close_message(QStringList& said)
{
    when_modal(
        [&said](QWidget* form) {
            if (const auto* text = form->findChild<QLabel*>(QStringLiteral("label")))
                said << text->text().trimmed();
            if (auto* exit = form->findChild<QPushButton*>(QStringLiteral("ansaraf")))
                exit->click();
            else   // another form than the message form: the test fails on its text
                form->close();
        },
        modal_wait::after_pending_events);
}

QStringList leave_refused(QWidget* editor, Qt::Key key)
{
    QStringList said;
    close_message(said);
    QTest::keyClick(editor, key);
    // A plain processEvents leaves deferred deletions pending, so the closed form is deleted
    // explicitly before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return said;
}

QStringList click_away_refused(QWidget* elsewhere)
{
    QStringList said;
    close_message(said);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return said;
}

void click(QWidget* form, const char* button)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// False as well for a form that is not directly inside an MDI subwindow. A title of 180 pixels
// fits a label of 180; one of 181 does not.
bool caption_whole(const QWidget* form)
{
    const auto* window = qobject_cast<const QMdiSubWindow*>(form->parentWidget());
    if (!window)
        return false;
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.icon = window->windowIcon();
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = window->windowFlags();
    bar.titleBarState = int(window->windowState());
    QStyle* style = window->style();
    bar.rect = QRect(0, 0, window->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    const QRect label = style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, window);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);   // the active window's title
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) <= label.width();
}

void choose_in_dialog(QWidget* file_dialog, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(file_dialog);
    if (!dialog)
        return;
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog->selectFile(path);
    // QFileDialog's accept is protected; calling through the base class reaches the same virtual
    // override.
    static_cast<QDialog*>(dialog)->accept();
}

// Takes the most frequent colour as the ground, then groups consecutive rows holding ink into
// bands. Rects and size are in the image's pixels.
drawn_ink ink_of(QWidget* widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawn_ink out;
    out.size = image.size();
    if (image.isNull())
        return out;
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[row[x]];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    const auto inked = [&](QRgb p) {
        // The three channel differences are summed. On a white ground, grey 225 gives 90 and is
        // not ink, while 224 gives 93 and is.
        return std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) + std::abs(qBlue(p) - qBlue(ground)) > 90;
    };
    bool left = false, right = false, top = false, bottom = false;
    const int gap = 0;
    int band_top = -1, band_bottom = -1, band_left = image.width(), band_right = -1;
    const auto close_band = [&] {
        if (band_top >= 0)
            out.lines.push_back(QRect(QPoint(band_left, band_top), QPoint(band_right, band_bottom)));
        band_top = -1;
        band_left = image.width();
        band_right = -1;
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (inked(row[x])) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0) {
            // With a gap of 0 one blank row ends a band: ink on rows 3 to 5 and 7 to 8 gives two
            // bands, the first closed at row 6 with height 3.
            if (band_top >= 0 && y - band_bottom > gap)
                close_band();
            continue;
        }
        left = left || first == 0;
        right = right || last == image.width() - 1;
        top = top || y == 0;
        bottom = bottom || y == image.height() - 1;
        if (band_top < 0)
            band_top = y;
        band_bottom = y;
        band_left = std::min(band_left, first);
        band_right = std::max(band_right, last);
    }
    // A band reaching the last row has no blank row after it to close it.
    close_band();
    if (left)
        out.edges << QStringLiteral("left");
    if (right)
        out.edges << QStringLiteral("right");
    if (top)
        out.edges << QStringLiteral("top");
    if (bottom)
        out.edges << QStringLiteral("bottom");
    return out;
}

bool passes_scaled(const QString& test_class, const QString& function, const QString& scale, QString& said)
{
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt reads the scale factor when the application starts, hence a new process.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QCoreApplication::applicationFilePath(), {test_class, function});
    const bool ended = again.waitForFinished(300000);
    said = QString::fromLocal8Bit(again.readAll());
    // Exit code 0 alone is not enough, since a skipped test also exits with 0; the PASS line shows
    // that the function ran.
    return ended && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0
           && said.contains(QStringLiteral("PASS   : ") + test_class + QStringLiteral("::") + function);
}

} // namespace kavon::test
