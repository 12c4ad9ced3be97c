// A weather file dropped on the climate-year tab.
#include "WeatherDropFilter.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "CaseFile.h"
#include "ClimatePanel.h"
#include "QtText.h"

namespace zarvik {
namespace {

// The climate panel `object` is, or lies in; nullptr for any other object.
TClimatePanel* PanelOf(QObject* object) {
  // An event may arrive at a child of the panel, so the parents are climbed; the climb ends at the
  // first window, after testing that window itself.
  for (QObject* at = object; at != nullptr; at = at->parent()) {
    if (auto* panel = qobject_cast<TClimatePanel*>(at)) return panel;
    if (at->isWidgetType() && static_cast<QWidget*>(at)->isWindow()) break;
  }
  return nullptr;
}

}  // namespace

QString DroppedWeatherFile(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  // Two files dropped together give an empty string, just as a web link does.
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  const QString path = urls.first().toLocalFile();
  return path.endsWith(ToQString(kCaseFileSuffix), Qt::CaseInsensitive) ? QString() : path;
}

WeatherDropFilter::WeatherDropFilter(QWidget& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("WeatherDropFilter"));
  // Filtering the whole application lets the Show of a panel created later be seen.
  qApp->installEventFilter(this);
}

WeatherDropFilter::~WeatherDropFilter() { qApp->removeEventFilter(this); }

void WeatherDropFilter::Watch(QWidget& panel) {
  // The property marks a panel already set up, so showing it again changes nothing.
  if (panel.property("weatherDrops").toBool()) return;
  panel.setProperty("weatherDrops", true);
  panel.setAcceptDrops(true);
  panel.installEventFilter(this);
  const auto edits = panel.findChildren<QLineEdit*>();
  for (QLineEdit* edit : edits) edit->installEventFilter(this);
}

bool WeatherDropFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show) {
    auto* panel = qobject_cast<TClimatePanel*>(watched);
    if (panel != nullptr && panel->window()->parentWidget() == &window_) Watch(*panel);
    return false;
  }
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  TClimatePanel* panel = PanelOf(watched);
  if (panel == nullptr || panel->window()->parentWidget() != &window_) return false;
  // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three types.
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path =
      drop->mimeData() != nullptr ? DroppedWeatherFile(*drop->mimeData()) : QString();
  // Anything else, such as text dragged into an edit, keeps its usual handling.
  if (path.isEmpty()) return false;
  // Copy, whatever the source proposed, so that it does not treat the file as moved.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    // The panel may be destroyed before the timer fires; the guarded pointer is then null and the
    // load is skipped.
    QPointer<TClimatePanel> target(panel);
    QTimer::singleShot(0, this, [target, path] {
      if (!target.isNull()) target->LoadWeatherFile(path);
    });
  }
  // Stops the event here, so an edit does not also insert the file's address as text.
  return true;
}

}  // namespace zarvik
