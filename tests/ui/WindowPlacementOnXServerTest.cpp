// On a real X server, with a window manager and without: where both windows stand, which frame
// buttons they ask for. Run with ZARVIK_EXPECT_WINDOW_MANAGER=1 when the script started one.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMargins>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::TZarvikForm;

namespace {

constexpr QPoint kFrameTopLeft(300, 200);  // of both windows

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

xcb_atom_t Atom(const char* name) {
  const auto cookie = xcb_intern_atom(Connection(), 0, static_cast<uint16_t>(qstrlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(Connection(), cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString AtomName(xcb_atom_t atom) {
  const auto cookie = xcb_get_atom_name(Connection(), atom);
  std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
      xcb_get_atom_name_reply(Connection(), cookie, nullptr), &std::free);
  if (!reply) return {};
  return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                             xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit items of a window property (cardinals, atoms, windows); empty when it is not set.
QList<quint32> Property(xcb_window_t window, const char* name) {
  const auto cookie =
      xcb_get_property(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
  QList<quint32> items;
  if (!reply || reply->format != 32) return items;
  const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) items << data[i];
  return items;
}

bool WindowManagerRunning() { return !Property(Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); }

// Where the X server shows the window's client area, in screen coordinates.
QPoint ClientOrigin(const QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto cookie = xcb_translate_coordinates(Connection(), id, Root(), 0, 0);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
      xcb_translate_coordinates_reply(Connection(), cookie, nullptr), &std::free);
  return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
}

// The frame the window manager put around the window (none without one).
QMargins FrameExtents(const QWidget& window) {
  const QList<quint32> extents =
      Property(static_cast<xcb_window_t>(window.winId()), "_NET_FRAME_EXTENTS");
  if (extents.size() != 4) return {};
  return {static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
          static_cast<int>(extents[3])};
}

QPoint FrameOrigin(const QWidget& window) {
  const QMargins frame = FrameExtents(window);
  return ClientOrigin(window) - QPoint(frame.left(), frame.top());
}

// What the window manager lets the user do with the window: the frame's buttons follow these.
QStringList AllowedActions(const QWidget& window) {
  QStringList actions;
  const auto atoms = Property(static_cast<xcb_window_t>(window.winId()), "_NET_WM_ALLOWED_ACTIONS");
  for (const quint32 atom : atoms) actions << AtomName(atom);
  return actions;
}

// What the X server shows of a window once it stands where it was asked to.
struct Placement {
  QPoint frameOrigin;
  QPoint clientOrigin;
  QMargins frame;
  QStringList allowedActions;
};

Placement PlacementOf(const QWidget& window) {
  // Waits bounded; the comparisons of the test report a placement that never came.
  (void)QTest::qWaitFor([&window] { return FrameOrigin(window) == kFrameTopLeft; }, 5000);
  if (WindowManagerRunning()) {
    // The actions follow the frame: wait until the manager has set them.
    (void)QTest::qWaitFor([&window] { return !AllowedActions(window).isEmpty(); }, 5000);
  }
  return {FrameOrigin(window), ClientOrigin(window), FrameExtents(window), AllowedActions(window)};
}

}  // namespace

class WindowPlacementOnXServerTest : public QObject {
  Q_OBJECT

  bool expectWindowManager = qEnvironmentVariableIntValue("ZARVIK_EXPECT_WINDOW_MANAGER") != 0;

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(Connection() != nullptr);
    // The script starts the window manager next to the test: give it time to take the screen.
    if (expectWindowManager) (void)QTest::qWaitFor(&WindowManagerRunning, 10000);
    QCOMPARE(WindowManagerRunning(), expectWindowManager);
    // It announces itself a moment before it manages new windows.
    if (expectWindowManager) QTest::qWait(500);
  }

  void bothWindowsHaveTheirFrameTopLeftAtTheSamePlace() {
    zarvik::testing::FreshProgramState state;
    zarvik::testing::ModalDialogWatch dialogs;
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Placement main = PlacementOf(form);

    Placement settings;
    dialogs.Expect([&settings](QDialog* dialog) {
      if (QTest::qWaitForWindowExposed(dialog)) settings = PlacementOf(*dialog);
      dialog->reject();
    });
    form.findChild<QAction*>("actConfigure")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.Seen().size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);

    QCOMPARE(main.frameOrigin, kFrameTopLeft);
    QCOMPARE(settings.frameOrigin, kFrameTopLeft);
    if (expectWindowManager) {
      // A real frame: the client area stands below and right of the corner.
      QVERIFY(main.frame.top() > 0);
      QCOMPARE(main.clientOrigin, kFrameTopLeft + QPoint(main.frame.left(), main.frame.top()));
    } else {
      QCOMPARE(main.clientOrigin, kFrameTopLeft);
    }
    // The dialog covers the main window.
    QCOMPARE(settings.clientOrigin, main.clientOrigin);
  }

  // The dialog asks for a frame with the close button alone (Motif hints: no minimise or
  // maximise function or button); a manager that honours the hints shows just that. The fixed
  // size leaves no maximise and no resizing in any case. (Openbox keeps its minimise button on
  // every utility window whatever the hints ask, so that action is not checked here.)
  void theSettingsDialogAsksForTheCloseButtonOnly() {
    zarvik::testing::FreshProgramState state;
    zarvik::testing::ModalDialogWatch dialogs;
    TZarvikForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList mainActions = PlacementOf(form).allowedActions;

    QList<quint32> motifHints;
    QStringList dialogActions;
    dialogs.Expect([&](QDialog* dialog) {
      if (QTest::qWaitForWindowExposed(dialog)) {
        dialogActions = PlacementOf(*dialog).allowedActions;
        motifHints = Property(static_cast<xcb_window_t>(dialog->winId()), "_MOTIF_WM_HINTS");
      }
      dialog->reject();
    });
    form.findChild<QAction*>("actConfigure")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.Seen().size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);

    // flags, functions, decorations: functions and decorations both given, close asked for,
    // neither minimise (functions 8, decorations 32) nor maximise (16, 64).
    QVERIFY(motifHints.size() >= 3);
    QCOMPARE(motifHints[0] & 3u, 3u);
    QVERIFY(motifHints[1] & 32u);
    QCOMPARE(motifHints[1] & (8u | 16u), 0u);
    QCOMPARE(motifHints[2] & (32u | 64u), 0u);
    if (!expectWindowManager) return;

    const QString shown = dialogActions.join(' ');
    QVERIFY2(dialogActions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(shown));
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
      QVERIFY2(!dialogActions.contains(action), qPrintable(shown));
    // The main window keeps its minimise button; its fixed size leaves no maximise.
    const QString mainShown = mainActions.join(' ');
    QVERIFY2(mainActions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(mainShown));
    QVERIFY2(mainActions.contains("_NET_WM_ACTION_MINIMIZE"), qPrintable(mainShown));
    QVERIFY2(!mainActions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"), qPrintable(mainShown));
  }
};

QTEST_MAIN(WindowPlacementOnXServerTest)
#include "WindowPlacementOnXServerTest.moc"
