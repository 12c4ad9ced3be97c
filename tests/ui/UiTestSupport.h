// Shared fixture pieces of the window tests: a clean process state and a guard against dialogs.
#pragma once

#include <QByteArray>

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

class QLineEdit;
class QMenu;

namespace zarvik::testing {

// The colours of the two modes as the user sees them: panels and header band, bars.
inline const QColor kColdPanel(0, 128, 255);
inline const QColor kColdBar(64, 192, 255);
inline const QColor kHeatPanel(255, 128, 0);
inline const QColor kHeatBar(255, 192, 0);

// Puts the process into the state the program starts in: the settings file in a fresh empty
// folder, the comma as decimal separator, the font stand-ins and the application title.
// The settings themselves are loaded into the window's document by the window's creation.
class FreshProgramState {
 public:
  FreshProgramState();
  ~FreshProgramState();
  FreshProgramState(const FreshProgramState&) = delete;
  FreshProgramState& operator=(const FreshProgramState&) = delete;
  FreshProgramState(FreshProgramState&&) = delete;
  FreshProgramState& operator=(FreshProgramState&&) = delete;

  // Writes Zarvik.ini into the test's settings folder with the given key=value lines.
  void WriteSettings(const QList<std::pair<QString, QString>>& keys) const;
  [[nodiscard]] QString SettingsFolder() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
};

// What a modal dialog showed while it was open.
struct SeenDialog {
  QString className;
  QString objectName;
  QString title;
  QString text;  // message boxes only
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Watches every modal dialog the program opens. A dialog nobody expects fails the running test
// at once and is closed, so the test cannot hang in the dialog's event loop. An expected dialog
// is recorded and handed to the expectation's handler once its event loop runs; the default
// handler clicks a message box's first button or rejects any other dialog.
class ModalDialogWatch : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(QDialog*)>;

  ModalDialogWatch();
  ~ModalDialogWatch() override;
  ModalDialogWatch(const ModalDialogWatch&) = delete;
  ModalDialogWatch& operator=(const ModalDialogWatch&) = delete;
  ModalDialogWatch(ModalDialogWatch&&) = delete;
  ModalDialogWatch& operator=(ModalDialogWatch&&) = delete;

  // From now on modal dialogs are expected and handled by `handler`.
  void Expect(Handler handler = {});
  // Dialogs are unexpected again.
  void StopExpecting();

  [[nodiscard]] const QList<SeenDialog>& Seen() const { return seen_; }
  [[nodiscard]] int UnexpectedCount() const { return unexpected_; }

  static void ClickFirstButtonOrReject(QDialog* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool expecting_ = false;
  Handler handler_;
  QList<SeenDialog> seen_;
  int unexpected_ = 0;
};

// Clicks the check box `name` of `window` with the mouse, in its middle, as a user does.
void ClickCheckBox(const QWidget& window, const QString& name);

// Selects the edit's whole text with Ctrl+A and types `keys` over it; no keys empties the edit.
void Retype(QLineEdit* edit, const QString& keys);

// Runs `action` on the popup menu once it is open (call before what opens it).
void WhenMenuOpen(const std::function<void(QMenu*)>& action);

// An hourly weather CSV of the year 2023 (1 January a Sunday) at one outdoor state.
QByteArray ConstantCsvYear(const char* temperature, const char* humidity);

}  // namespace zarvik::testing
