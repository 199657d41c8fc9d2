#include "tests/support/gui_test.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kavon::test {

void when_modal(std::function<void(QWidget*)> act, modal_wait wait)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, wait] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            if (wait == modal_wait::after_pending_events)
                QCoreApplication::processEvents();
            act(modal);
        }
    });
    poll->start(5);
}

void click(QWidget* form, const char* button)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace kavon::test
