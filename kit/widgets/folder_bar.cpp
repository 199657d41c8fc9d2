#include "kit/widgets/folder_bar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "services/files/file_dialogs.h"

namespace kavon::kit {

namespace {
QPushButton* command(QWidget* owner, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

QString exchange_folder(QWidget* owner, const std::function<QString(QWidget*)>& choose)
{
    return (choose ? choose(owner) : pick_folder(owner)).trimmed();
}

folder_bar make_folder_bar(QWidget* owner, const QString& save_caption, std::function<QString()> pick)
{
    folder_bar bar;
    bar.path = new QLineEdit(owner);
    bar.path->setObjectName(QStringLiteral("file_path"));
    bar.path->setLayoutDirection(Qt::LeftToRight);
    auto* find = command(owner, "mfind12", QStringLiteral("انتخاب"));
    QLineEdit* path = bar.path;
    QObject::connect(find, &QPushButton::clicked, owner, [path, pick = std::move(pick)] {
        const QString folder = pick();
        if (!folder.isEmpty())
            path->setText(folder);
    });
    bar.compute = command(owner, "m_calc", QStringLiteral("محاسبه"));
    bar.save = command(owner, "update", save_caption);
    bar.row = new QHBoxLayout;
    bar.row->addWidget(bar.path, 1);
    bar.row->addWidget(find);
    bar.row->addWidget(bar.compute);
    bar.row->addWidget(bar.save);
    return bar;
}

} // namespace kavon::kit
