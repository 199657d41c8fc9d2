#include "services/scan/scanner.h"

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

namespace kavon {

namespace {

// SANE through `scanimage`: the program and its arguments are fixed, the
// page comes back on its output as PNM.
class sane_scanner : public scanner {
public:
    bool available() const override
    {
        return !QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty();
    }
    std::optional<QImage> scan() override
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("scanimage"));
        if (program.isEmpty())
            return std::nullopt;
        QProcess p;
        p.start(program, {QStringLiteral("--format=pnm")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return std::nullopt;
        QImage page;
        if (!page.loadFromData(p.readAllStandardOutput()))
            return std::nullopt;
        return page;
    }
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
