// The main window's menu: the features' entries, undo and redo of the case, and the settings
// dialog, whose confirmed values the document applies.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

#include "CaseDocument.h"
#include "SettingsStore.h"
#include "uCfgForm.h"
#include "uZarvikForm.h"

namespace zarvik {

void TZarvikForm::CreateMenuActions() {
  actConfigure = new QAction(QStringLiteral("&Konfiguracia parametrów programu ..."), this);
  actConfigure->setObjectName(QStringLiteral("actConfigure"));
  actConfigureInEdit = new QAction(QStringLiteral("Konf&iguracia parametrów programu ..."), this);
  actConfigureInEdit->setObjectName(QStringLiteral("actConfigureInEdit"));
  // Queued: the menu closes before the modal dialog opens.
  for (QAction* action : {actConfigure, actConfigureInEdit}) {
    connect(action, &QAction::triggered, this, &TZarvikForm::ShowSettingsDialog,
            Qt::QueuedConnection);
  }
  // Undo and redo of the case. In an edit Ctrl+Z stays the edit's own undo of its text. The
  // entries follow the stack's state at once and name its commands when the menu opens.
  QUndoStack& stack = document_->UndoStack();
  actUndo = new QAction(QStringLiteral("&Cofnij"), this);
  actUndo->setObjectName(QStringLiteral("actUndo"));
  actUndo->setShortcut(QKeySequence::Undo);
  actRedo = new QAction(QStringLiteral("&Ponów"), this);
  actRedo->setObjectName(QStringLiteral("actRedo"));
  actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  actUndo->setEnabled(stack.canUndo());
  actRedo->setEnabled(stack.canRedo());
  connect(&stack, &QUndoStack::canUndoChanged, actUndo, &QAction::setEnabled);
  connect(&stack, &QUndoStack::canRedoChanged, actRedo, &QAction::setEnabled);
  connect(actUndo, &QAction::triggered, &stack, &QUndoStack::undo);
  connect(actRedo, &QAction::triggered, &stack, &QUndoStack::redo);
  for (QAction* action : {actUndo, actRedo}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
}

// Linux task-bar entries have no window menu, so the window offers it on a right click and on
// the keyboard's menu key, wherever the controls themselves have no menu of their own.
void TZarvikForm::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  menu.addAction(QStringLiteral("Mi&nimalizuj"), this, &QWidget::showMinimized);
  menu.addAction(QStringLiteral("&Zamknij"), this, &QWidget::close);
  menu.addSeparator();
  const QUndoStack& stack = document_->UndoStack();
  const auto named = [](const QString& entry, const QString& command) {
    return command.isEmpty() ? entry : entry + QLatin1Char(' ') + command;
  };
  actUndo->setText(named(QStringLiteral("&Cofnij"), stack.undoText()));
  actRedo->setText(named(QStringLiteral("&Ponów"), stack.redoText()));
  menu.addAction(actUndo);
  menu.addAction(actRedo);
  menu.addSeparator();
  ShowWindowMenu(menu, event->globalPos(), false);
}

// Below an edit's own entries (its own undo among them) the window's entries stand apart, and
// the settings entry takes an access key that the edit's "S&kopiuj" does not use.
void TZarvikForm::ShowWindowMenu(QMenu& menu, const QPoint& globalPos, bool belowEditEntries) {
  menu.setObjectName(QStringLiteral("WindowMenu"));
  if (belowEditEntries) menu.addSeparator();
  menu.addActions(Features.entries);
  menu.addSeparator();
  menu.addAction(belowEditEntries ? actConfigureInEdit : actConfigure);
  menu.exec(globalPos);
}

// The dialog edits a copy and writes it back whenever it applies its values; values applied
// before a failed save stay in force even when the dialog is then cancelled.
void TZarvikForm::ShowSettingsDialog() {
  if (settingsDialogOpen_) return;  // one dialog at a time
  settingsDialogOpen_ = true;
  Settings settings = document_->CurrentSettings();
  QPointer<TCfgForm> dialog = new TCfgForm(settings, nullptr);
  dialog->SetCaseOpen(document_->HasFile());
  dialog->hide();
  const int result = dialog->exec();
  if (result != QDialog::Rejected) {
    document_->ApplyConfirmedSettings(settings);
  } else {
    document_->SetSettings(settings);
  }
  delete dialog.data();
  settingsDialogOpen_ = false;
}

}  // namespace zarvik
