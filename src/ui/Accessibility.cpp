// Accessible names from the slot catalogue, so that the names follow the captions one sees.
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "Catalog.h"

namespace zarvik {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class T>
T* Find(QWidget& parent, std::string_view name) {
  return parent.findChild<T*>(Text(name));
}

// "Q = " and "oszczędność: " name their values as "Q" and "oszczędność".
QString CaptionName(std::string_view caption) {
  QString name = Text(caption).trimmed();
  while (name.endsWith(QLatin1Char('=')) || name.endsWith(QLatin1Char(':'))) {
    name.chop(1);
    name = name.trimmed();
  }
  return name;
}

void Describe(QWidget* widget, const QString& name, std::string_view hint) {
  if (widget == nullptr) return;
  widget->setAccessibleName(name);
  if (!hint.empty()) widget->setAccessibleDescription(Text(hint));
}

// The dialog's three label buttons ("Ok", "Zapisz", "Anuluj", negative tags) are spoken as buttons
// and can be pressed through the accessibility interface, which clicks them like the mouse does.
class LabelButtonAccessible : public QAccessibleWidget {
 public:
  explicit LabelButtonAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Button) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      if (const QString name = widget()->accessibleName(); !name.isEmpty()) return name;
      return static_cast<QLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
  }
  [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName != pressAction()) return;
    const QPointF centre = QRectF(widget()->rect()).center();
    const QPointF global = widget()->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget(), &press);
    QApplication::sendEvent(widget(), &release);
  }
};

QAccessibleInterface* LabelButtonFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QLabel") && object != nullptr && object->isWidgetType() &&
      object->property("tag").toInt() < 0) {
    return new LabelButtonAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void NameMainWindowControls(QWidget& form) {
  for (int n = 1; n <= kLastSlot; ++n) {
    const SlotInfo& slot = Slot(n);
    if (IsInputSlot(n)) {
      const QString caption = Text(slot.caption);
      auto* edit = Find<QLineEdit>(form, slot.valueControlName);
      Describe(edit, caption, slot.hint);
      if (auto* label = Find<QLabel>(form, slot.labelName)) label->setBuddy(edit);
      Describe(Find<QComboBox>(form, slot.unitBoxName), caption + QStringLiteral(" – jednostka"),
               {});
    } else {
      Describe(Find<QLabel>(form, slot.valueControlName), CaptionName(slot.caption), slot.hint);
    }
  }
}

void NameSettingsDialogControls(QWidget& dialog) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(LabelButtonFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  for (int n = 1; n <= kLastSlot; ++n) {
    const SlotInfo& slot = Slot(n);
    const QString caption = Text(slot.dialogCaption);
    const QString key = Text(slot.key);
    if (IsInputSlot(n)) {
      Describe(dialog.findChild<QLineEdit*>(QStringLiteral("ed") + key + QStringLiteral("Chlodu")),
               caption + QStringLiteral(" – wartość startowa, odzysk chłodu"), slot.hint);
      Describe(dialog.findChild<QLineEdit*>(QStringLiteral("ed") + key + QStringLiteral("Ciepla")),
               caption + QStringLiteral(" – wartość startowa, odzysk ciepła"), slot.hint);
    }
    Describe(dialog.findChild<QListWidget*>(QStringLiteral("lb") + key),
             caption + QStringLiteral(" – liczba miejsc po przecinku"), {});
  }
}

}  // namespace zarvik
