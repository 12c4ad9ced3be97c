// The help's window-menu entries.
#include "HelpEntries.h"

#include <QPointer>
#include <memory>

#include "HelpDialog.h"

namespace zarvik {
namespace {

// Shows the entry's dialog, created on first use, and brings it to the front.
template <typename Dialog>
void ConnectDialog(QAction* action, QWidget& window) {
  // The QPointer becomes null when its dialog is deleted, so the next use creates a new one. It is
  // held through a shared_ptr because the lambda's call is const and could not assign to a
  // captured copy.
  auto dialog = std::make_shared<QPointer<Dialog>>();
  // With the window as context, the connection ends with it, and the captured reference is not
  // used afterwards.
  QObject::connect(action, &QAction::triggered, &window, [&window, dialog] {
    if (dialog->isNull()) *dialog = new Dialog(&window);
    Dialog* shown = dialog->data();
    shown->show();
    shown->raise();
    shown->activateWindow();
  });
}

}  // namespace

void InstallHelpEntries(QWidget& window, QList<QAction*>& entries) {
  auto* help = new QAction(QStringLiteral("Po&moc ..."), &window);
  help->setObjectName(QStringLiteral("actHelp"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::ApplicationShortcut);
  // A shortcut works only while its action belongs to a widget.
  window.addAction(help);
  ConnectDialog<THelpDialog>(help, window);
  auto* about = new QAction(QStringLiteral("O programi&e ..."), &window);
  about->setObjectName(QStringLiteral("actAbout"));
  ConnectDialog<TAboutDialog>(about, window);
  entries << help << about;
}

}  // namespace zarvik
