#include <QApplication>
#include <QCommandLineParser>

#include "database/data_root.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavon"));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    QCommandLineParser parser;
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("data root"), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);
    kavon::data_root::init(parser.value(home));
    return 0;
}
