#include "services/scan/scanner.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>

namespace kavon {

namespace {

// SANE through `scanimage`: the program and its arguments are fixed, the
// page comes back on its output as PNM. Its options are asked first, so a
// device that offers colour scans in colour. Both runs go on while the
// window keeps painting and answering, under a progress notice whose
// cancel stops the program.
class sane_scanner : public scanner {
public:
    bool available() const override
    {
        return !QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty();
    }
    std::optional<QImage> scan() override
    {
        cancelled_ = false;
        const QString program = QStandardPaths::findExecutable(QStringLiteral("scanimage"));
        if (program.isEmpty())
            return std::nullopt;
        QProgressDialog notice(scan_texts::in_progress, scan_texts::cancel, 0, 0, QApplication::activeWindow());
        notice.setObjectName(QStringLiteral("scan_progress"));
        notice.setWindowModality(Qt::ApplicationModal);
        notice.setLayoutDirection(Qt::RightToLeft);
        notice.setMinimumDuration(0);
        notice.setAutoClose(false);
        notice.setAutoReset(false);
        notice.show();
        QStringList arguments{QStringLiteral("--format=pnm")};
        const std::optional<QByteArray> options = run(program, {QStringLiteral("--all-options")}, notice);
        if (cancelled_)
            return std::nullopt;
        if (options && offers_colour(*options))
            arguments << QStringLiteral("--mode") << QStringLiteral("Color");
        const std::optional<QByteArray> output = run(program, arguments, notice);
        if (!output)
            return std::nullopt;
        QImage page;
        if (!page.loadFromData(*output))
            return std::nullopt;
        return page;
    }
    bool cancelled() const override { return cancelled_; }

private:
    // The output of one run, or nullopt when it failed or was cancelled.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments, QProgressDialog& notice)
    {
        QProcess p;
        QByteArray output;
        QEventLoop wait;
        QObject::connect(&p, &QProcess::readyReadStandardOutput, &wait, [&] { output += p.readAllStandardOutput(); });
        QObject::connect(&p, &QProcess::finished, &wait, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart || e == QProcess::Crashed)
                wait.quit();
        });
        QObject::connect(&notice, &QProgressDialog::canceled, &wait, [&] {
            cancelled_ = true;
            wait.quit();
        });
        p.start(program, arguments);
        // A program that could not start has already said so.
        if (p.state() != QProcess::NotRunning)
            wait.exec();
        if (cancelled_) {
            p.kill();
            p.waitForFinished(5000);
            return std::nullopt;
        }
        output += p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return output;
    }
    // The device's "--mode" option lists "Color" among its values.
    static bool offers_colour(const QByteArray& options)
    {
        for (const QByteArray& line : options.split('\n')) {
            const QByteArray l = line.trimmed();
            if (!l.startsWith("--mode"))
                continue;
            const QByteArray values = l.mid(6).split('[').first();
            for (const QByteArray& v : values.split('|'))
                if (v.trimmed() == "Color")
                    return true;
        }
        return false;
    }

    bool cancelled_ = false;
};

std::shared_ptr<scanner>& chosen()
{
    static std::shared_ptr<scanner> s;
    return s;
}

} // namespace

scanner& current_scanner()
{
    static sane_scanner system;
    return chosen() ? *chosen() : static_cast<scanner&>(system);
}

void set_scanner(std::shared_ptr<scanner> s)
{
    chosen() = std::move(s);
}

std::optional<QImage> fake_scanner::scan()
{
    if (!available_)
        return std::nullopt;
    ++count_;
    QImage page(620, 877, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(40);
    p.setFont(f);
    p.drawRect(20, 20, 580, 837);
    p.drawText(page.rect(), Qt::AlignCenter, QStringLiteral("صفحه %1").arg(count_));
    return page;
}

QByteArray page_bytes(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
    return out;
}

} // namespace kavon
