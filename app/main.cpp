/*
 * Starts the Qt application, laid out right to left, takes the data root from --home and hands
 * control to run_kavon, whose result is the exit code.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QRandomGenerator>
#include <QTime>

#include "app/kavon_app.h"
#include "database/data_root.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavon"));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("kavon"));
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Data root folder."), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.addHelpOption();
    parser.process(app);
    // The root is set before run_kavon starts; --help ends the program inside process, before this
    // line.
    kavon::data_root::init(parser.value(home));

    return kavon::run_kavon();
}
