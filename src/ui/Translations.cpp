// The toolkit's own texts (edit menus, standard buttons, dialogs) in Polish.
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zarvik {

bool InstallPolishTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  const QString name = QStringLiteral("qtbase_pl");
  if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr)
    return true;
  // Named by file, not looked up by the locale: the interface is Polish for every user.
  auto* translator = new QTranslator(application);
  translator->setObjectName(name);
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace zarvik
