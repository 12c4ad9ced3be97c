// Shared fixture pieces of the window tests: a clean process state and a guard against dialogs.
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <array>

#include "ApplicationTitle.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "SettingsFileLocation.h"

namespace zarvik::testing {

FreshProgramState::FreshProgramState() {
  // The destructor undoes only this redirection; the fonts, style and title set below stay in
  // place for the rest of the process.
  SetSettingsFolderForTesting(std::filesystem::path(folder_.path().toStdString()));
  InstallWindowFonts();
  InstallWindowStyle();
  SetApplicationTitle();
}

FreshProgramState::~FreshProgramState() { SetSettingsFolderForTesting(std::nullopt); }

// Each call replaces the whole file, so keys from an earlier call are gone. Keys and values are
// written unescaped: the pair ("a", "1,5") becomes the line a=1,5.
void FreshProgramState::WriteSettings(const QList<std::pair<QString, QString>>& keys) const {
  QFile file(folder_.filePath(QStringLiteral("Zarvik.ini")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write Zarvik.ini");
  QByteArray text = "[Zarvik]\n";
  for (const auto& [key, value] : keys) text += (key + QLatin1Char('=') + value).toUtf8() + '\n';
  file.write(text);
}

// A filter on the application sees the events of all widgets in its thread, so dialogs created
// deep inside the tested code are noticed too.
ModalDialogWatch::ModalDialogWatch() { qApp->installEventFilter(this); }

ModalDialogWatch::~ModalDialogWatch() { qApp->removeEventFilter(this); }

// Stays in force for every later modal dialog until StopExpecting; an empty handler means the
// default click.
void ModalDialogWatch::Expect(Handler handler) {
  expecting_ = true;
  handler_ = handler ? std::move(handler) : Handler(&ClickFirstButtonOrReject);
}

void ModalDialogWatch::StopExpecting() {
  expecting_ = false;
  handler_ = {};
}

void ModalDialogWatch::ClickFirstButtonOrReject(QDialog* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog); box && !box->buttons().isEmpty()) {
    QAbstractButton* button = box->buttons().constFirst();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  } else {
    dialog->reject();
  }
}

bool ModalDialogWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isModal()) return false;

  SeenDialog seen{QString::fromLatin1(dialog->metaObject()->className()),
                  dialog->objectName(),
                  dialog->windowTitle(),
                  {},
                  QMessageBox::NoIcon,
                  {}};
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
  }
  seen_ << seen;

  // Copied now, so a later Expect or StopExpecting does not change how this dialog is answered.
  Handler handler = handler_;
  if (!expecting_) {
    ++unexpected_;
    QTest::qFail(qPrintable(QStringLiteral("unexpected modal dialog %1 \"%2\": %3")
                                .arg(seen.className, seen.title, seen.text)),
                 __FILE__, __LINE__);
    // The test has already failed here, but the dialog must still be closed or its modal loop
    // would block the run.
    handler = &ClickFirstButtonOrReject;
  }
  // Handled once the dialog's own event loop is running.
  QPointer<QDialog> guarded(dialog);
  // With the dialog as context, the call is dropped if the dialog is destroyed first; one that is
  // already hidden is left alone.
  QTimer::singleShot(0, dialog, [guarded, handler] {
    if (guarded && guarded->isVisible()) handler(guarded);
  });
  return false;
}

void ClickCheckBox(const QWidget& window, const QString& name) {
  auto* box = window.findChild<QCheckBox*>(name);
  // On failure this returns from the helper only; the calling test continues.
  QVERIFY2(box != nullptr, qPrintable(name));
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

void Retype(QLineEdit* edit, const QString& keys) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  // Typing replaces the selection, but an empty string sends no key at all, so clearing needs
  // Delete.
  if (keys.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, keys);
  }
}

// Call this before opening the menu: a menu run modally blocks its caller, while the timer still
// fires inside the menu's event loop.
void WhenMenuOpen(const std::function<void(QMenu*)>& action) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      poll->deleteLater();
      // Stopped before the action, which may run events itself and would otherwise be started
      // again 10 ms later.
      poll->stop();
      action(menu);
    }
  });
  poll->start(10);
}

QByteArray ConstantCsvYear(const char* temperature, const char* humidity) {
  QByteArray text("czas;t;RH\n");
  // 2023 is not a leap year, so the result has 365 * 24 = 8760 rows after the header, the first
  // starting with 2023-01-01 00:00.
  constexpr std::array kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kDays.at(static_cast<std::size_t>(m - 1)); ++d) {
      for (int h = 0; h < 24; ++h) {
        text += QStringLiteral("2023-%1-%2 %3:00;")
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(d, 2, 10, QLatin1Char('0'))
                    .arg(h, 2, 10, QLatin1Char('0'))
                    .toLatin1();
        text += QByteArray(temperature) + ";" + humidity + "\n";
      }
    }
  }
  return text;
}

}  // namespace zarvik::testing
