// The window menu as the user meets it: each access key chosen once in every menu the entries
// appear in, the window's entries set apart below an edit's own, and the case shortcuts working
// while a tool dialog has the focus.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "Translations.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;
using zarvik::testing::WhenMenuOpen;

namespace {

// The access key of an entry's text ("S&kopiuj" -> 'K'), or a null character.
QChar AccessKey(const QString& text) {
  // The bound leaves out a lone ampersand at the end of the text. In "R&&D &x" the doubled
  // ampersand is a literal one and both characters are skipped, so the result is 'X'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

struct MenuSeen {
  QStringList texts;    // separators as "-"
  QStringList clashes;  // "K: S&kopiuj / &Konfiguracia ..."
};

// Lists a menu's entries in order and notes access keys taken twice. The owner of a key is
// overwritten at each find, so three entries on one key give two clashes: first with second,
// second with third.
MenuSeen Look(QMenu* menu) {
  MenuSeen seen;
  QHash<QChar, QString> owners;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      seen.texts << QStringLiteral("-");
      continue;
    }
    // Text after a tab is the shortcut shown at the right of the entry, so it is cut off before
    // comparing.
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    seen.texts << text;
    const QChar key = AccessKey(text);
    if (key.isNull()) continue;
    if (owners.contains(key))
      seen.clashes << QStringLiteral("%1: %2 / %3").arg(key).arg(owners[key], text);
    owners[key] = text;
  }
  return seen;
}

}  // namespace

class WindowMenuKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::unique_ptr<TZarvikForm> form;

  // Opens the context menu by keyboard event and reads it. The callback is registered before the
  // event is sent, because a menu run with exec() holds sendEvent until the callback closes it.
  MenuSeen OpenMenu(QWidget* target) {
    MenuSeen seen;
    bool done = false;
    WhenMenuOpen([&](QMenu* menu) {
      seen = Look(menu);
      done = true;
      menu->close();
    });
    const QPoint at = target->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menuKey);
    if (!QTest::qWaitFor([&] { return done; })) qWarning("no menu opened");
    return seen;
  }

 private slots:
  void init() {
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
    // Installed before the window is built, so that texts fetched during construction are already
    // Polish.
    QVERIFY(zarvik::InstallPolishTranslations());
    form = std::make_unique<TZarvikForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  void cleanup() {
    // The window goes first, while the dialog watch and the program state it ran with still exist.
    form.reset();
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
    // Each init installs the translations again; those parented to the application are removed so
    // that they don't pile up between tests.
    for (auto* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  void noTwoEntriesOfAnEditsMenuShareAnAccessKey() {
    const MenuSeen seen = OpenMenu(form->findChild<QLineEdit*>(QStringLiteral("edTZew")));
    QVERIFY2(seen.clashes.isEmpty(), qPrintable(seen.clashes.join(QStringLiteral("; "))));
    // The window's entries stand apart from the edit's own.
    const qsizetype first = seen.texts.indexOf(QStringLiteral("Zapi&sz przypadek ..."));
    // Zero is refused as well as -1 (entry missing), since the next line reads the entry before
    // it.
    QVERIFY(first > 0);
    QCOMPARE(seen.texts.at(first - 1), QStringLiteral("-"));
    QVERIFY(seen.texts.contains(QStringLiteral("S&kopiuj")));
  }

  void noTwoEntriesOfTheWindowMenuShareAnAccessKeyAndSettingsKeepK() {
    const MenuSeen seen = OpenMenu(form.get());
    QVERIFY2(seen.clashes.isEmpty(), qPrintable(seen.clashes.join(QStringLiteral("; "))));
    QCOMPARE(seen.texts.last(), QStringLiteral("&Konfiguracia parametrów programu ..."));
  }

  void theCaseShortcutsWorkWhileAToolDialogHasTheFocus() {
    form->findChild<QAction*>(QStringLiteral("actYear"))->trigger();
    auto* year = form->findChild<QDialog*>();
    QVERIFY(year != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(year));
    year->activateWindow();
    // Activation is asynchronous on many platforms, and shortcuts are matched against the active
    // window, so the key must wait for it.
    QTRY_COMPARE(QApplication::activeWindow(), year);
    QString opened;
    // Rejecting the dialog ends its modal loop without saving; the recorded name shows which
    // dialog the shortcut opened.
    dialogs->Expect([&opened](QDialog* dialog) {
      opened = dialog->objectName();
      dialog->reject();
    });
    QTest::keyClick(year, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(opened, QStringLiteral("CaseSaveDialog"));
    dialogs->StopExpecting();
  }
};

QTEST_MAIN(WindowMenuKeysTest)
#include "WindowMenuKeysTest.moc"
