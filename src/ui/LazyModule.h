// Loads a plugin of the program on first use, so that its libraries stay out of start-up.
#pragma once

#include <QObject>
#include <QString>

namespace zarvik {

// The root object of the plugin `lib zarvik_<name>.so`, looked for beside the installed program
// (../lib/zarvik) and then in the build tree; nullptr with a Polish `error` when it cannot be
// loaded. A loaded plugin stays loaded for the run of the program.
QObject* LoadPluginInstance(const QString& name, QString* error);

template <class Interface>
Interface* LoadPlugin(const QString& name, QString* error) {
  QObject* instance = LoadPluginInstance(name, error);
  if (instance == nullptr) return nullptr;
  auto* plugin = qobject_cast<Interface*>(instance);
  if (plugin == nullptr && error != nullptr)
    *error = QStringLiteral("Moduł %1 programu ma niezgodny interfejs.").arg(name);
  return plugin;
}

}  // namespace zarvik
