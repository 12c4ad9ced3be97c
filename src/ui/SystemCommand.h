// The system-command message of the window menu, as an event the application's hook can see.
#pragma once

#include <QEvent>

namespace zarvik {

// Message identifier of a window-menu command, and the command of the settings entry.
inline constexpr int kSystemCommandMessage = 274;
inline constexpr int cmConfigure = 100;

// Posted to the application when a window-menu entry is chosen; `Param` is the entry's command.
class SystemCommandEvent : public QEvent {
 public:
  SystemCommandEvent(int message, int param)
      : QEvent(EventType()), Message(message), Param(param) {}

  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  int Message;
  int Param;
};

}  // namespace zarvik
