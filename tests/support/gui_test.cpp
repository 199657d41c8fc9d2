#include "tests/support/gui_test.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "services/ui/show_form.h"

namespace kavon::test {

namespace {
console_watch* watching = nullptr;
} // namespace

console_watch::console_watch()
{
    Q_ASSERT(!watching);
    watching = this;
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

void when_modal(std::function<void(QWidget*)> act, modal_wait wait)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, wait] {
        // A notice waits for its close without holding the other windows
        // out of reach; the test acts on it as on a modal form.
        QWidget* modal = form_in_reach();
        if (!modal)
            modal = QApplication::activeModalWidget();
        if (modal) {
            poll->stop();
            poll->deleteLater();
            if (wait == modal_wait::after_pending_events)
                QCoreApplication::processEvents();
            act(modal);
        }
    });
    poll->start(5);
}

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return said;
}

void click(QWidget* form, const char* button)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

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

} // namespace kavon::test
