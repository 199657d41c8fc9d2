#include "kit/plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace kavon::kit {

QStringList plugin_folders()
{
    QStringList folders;
    const QString asked = qEnvironmentVariable("KAVON_PLUGIN_PATH");
    if (!asked.isEmpty())
        folders << asked;
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
#ifdef KAVON_BUILD_PLUGIN_DIR
    folders << QStringLiteral(KAVON_BUILD_PLUGIN_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

QObject* plugin_instance(const QString& name, QString* why)
{
    struct loaded {
        QObject* instance = nullptr;
        QString why;
    };
    static QHash<QString, loaded> plugins;
    auto found = plugins.find(name);
    if (found == plugins.end()) {
        loaded l;
        const QString file = QStringLiteral("libkavon_%1_plugin.so").arg(name);
        for (const QString& folder : plugin_folders()) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path))
                continue;
            // Every symbol is bound at once: a plugin that does not fit the
            // program is refused here, not at its first call.
            auto* loader = new QPluginLoader(path, QCoreApplication::instance());
            loader->setLoadHints(QLibrary::ResolveAllSymbolsHint);
            l.instance = loader->instance();
            if (l.instance)
                break;
            l.why = loader->errorString();
            delete loader;
        }
        if (!l.instance && l.why.isEmpty())
            l.why = QStringLiteral("%1 not found in %2").arg(file, plugin_folders().join(QStringLiteral(", ")));
        found = plugins.insert(name, l);
    }
    if (why)
        *why = found->why;
    return found->instance;
}

} // namespace kavon::kit
