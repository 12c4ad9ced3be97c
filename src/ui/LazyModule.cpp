// Finding and loading the program's plugins.
#include "LazyModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "Platform.h"

namespace zarvik {

QObject* LoadPluginInstance(const QString& name, QString* error) {
  const QString fileName =
      QString::fromStdString(platform::LibraryFileName("zarvik_" + name.toStdString()));
  // Installed (../lib/zarvik), beside the program (the Windows folder), then the build tree.
  QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/zarvik"),
                      QCoreApplication::applicationDirPath()};
#ifdef ZARVIK_PLUGIN_BUILD_DIR
  folders << QStringLiteral(ZARVIK_PLUGIN_BUILD_DIR);
#endif
  QString lastError;
  // The first folder whose file loads wins. A file that exists but fails to load does not end the
  // search: the next folder is still tried, and only the last failure's text is kept.
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(path)) continue;
    // Destroying the loader does not unload the library, so the returned instance outlives this
    // local object.
    QPluginLoader loader(path);
    if (QObject* instance = loader.instance()) return instance;
    lastError = loader.errorString();
  }
  // Written on failure only; an empty lastError means that no folder held the file.
  if (error != nullptr) {
    *error =
        lastError.isEmpty()
            ? QStringLiteral("Nie znaleziono modułu programu %1.").arg(fileName)
            : QStringLiteral("Nie można wczytać modułu programu %1: %2").arg(fileName, lastError);
  }
  return nullptr;
}

}  // namespace zarvik
