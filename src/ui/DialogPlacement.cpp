// The tool dialogs open beside the main window.
#include "DialogPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

#include "HelpDialog.h"
#include "uAirForm.h"
#include "uYearForm.h"

namespace zarvik {
namespace {

long long Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  // Rectangles that do not meet intersect to an invalid one, counted as zero; the width is widened
  // first, so the product is formed in 64 bits.
  return both.isValid() ? static_cast<long long>(both.width()) * both.height() : 0;
}

bool IsToolDialog(QObject* object) {
  return qobject_cast<TYearForm*>(object) != nullptr ||
         qobject_cast<TAirForm*>(object) != nullptr ||
         qobject_cast<THelpDialog*>(object) != nullptr ||
         qobject_cast<TAboutDialog*>(object) != nullptr;
}

}  // namespace

QPoint PlaceBeside(const QRect& window, const QSize& size, const QRect& free) {
  // QRect::right() is the last column inside, hence the + 1: in a free area 1920 wide from 0, a
  // dialog 400 wide gets x up to 1520. The inner max keeps std::clamp's bounds in order when the
  // dialog is larger than the area; it then starts at the left or top edge.
  const auto within = [&free, &size](int x, int y) {
    return QPoint(
        std::clamp(x, free.left(), std::max(free.left(), free.right() + 1 - size.width())),
        std::clamp(y, free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
  };
  const std::array candidates{within(window.right() + 1, window.top()),
                              within(window.left() - size.width(), window.top()),
                              within(window.left(), window.bottom() + 1),
                              within(window.left(), window.top() - size.height())};
  QPoint best = candidates.front();
  long long least = Overlap(QRect(best, size), window);
  // Clamping can push a candidate back over the window, so the overlap is measured at the clamped
  // spot.
  for (const QPoint& candidate : candidates) {
    const long long covered = Overlap(QRect(candidate, size), window);
    if (covered < least) {
      least = covered;
      best = candidate;
    }
  }
  return best;
}

DialogPlacement::DialogPlacement(QWidget& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("DialogPlacement"));
  // Installed on the application, the filter meets dialogs created later without their being
  // registered here.
  qApp->installEventFilter(this);
}

DialogPlacement::~DialogPlacement() { qApp->removeEventFilter(this); }

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !IsToolDialog(watched)) return false;
  auto* dialog = static_cast<QWidget*>(watched);
  // The mark sits on the dialog itself, so a newly created instance is placed afresh.
  if (dialog->parentWidget() != &window_ || dialog->property("placedBeside").toBool()) return false;
  dialog->setProperty("placedBeside", true);
  const QScreen* screen = window_.screen();
  if (screen == nullptr) return false;
  // The dialog's frame is not known before it is mapped: it is taken to be the window's.
  const QRect frame = window_.frameGeometry();
  const QRect inner = window_.geometry();
  const QSize margins(frame.width() - inner.width(), frame.height() - inner.height());
  const QPoint corner = PlaceBeside(frame, dialog->size() + margins, screen->availableGeometry());
  // For a top-level widget move() sets the frame's corner, which is what PlaceBeside returns.
  dialog->move(corner);
  return false;
}

}  // namespace zarvik
