// Accessible names from the slot catalogue, so that the names follow the captions one sees.
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>

#include "Catalog.h"
#include "QtText.h"

namespace zarvik {
namespace {

template <class T>
T* Find(QWidget& parent, std::string_view name) {
  return parent.findChild<T*>(ToQString(name));
}

// "Q = " and "oszczędność: " name their values as "Q" and "oszczędność".
QString CaptionName(std::string_view caption) {
  QString name = ToQString(caption).trimmed();
  while (name.endsWith(QLatin1Char('=')) || name.endsWith(QLatin1Char(':'))) {
    name.chop(1);
    name = name.trimmed();
  }
  return name;
}

void Describe(QWidget* widget, const QString& name, std::string_view hint) {
  if (widget == nullptr) return;
  widget->setAccessibleName(name);
  if (!hint.empty()) widget->setAccessibleDescription(ToQString(hint));
}

// The dialog's three label buttons ("Ok", "Zapisz", "Anuluj", negative tags) are spoken as buttons
// and can be pressed through the accessibility interface, which clicks them like the mouse does.
class LabelButtonAccessible : public QAccessibleWidget {
 public:
  explicit LabelButtonAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Button) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      if (QString name = widget()->accessibleName(); !name.isEmpty()) return name;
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
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget(), &press);
    QApplication::sendEvent(widget(), &release);
  }
};

// The toolkit names a drop-down on this platform after its current item and leaves the name to a
// label relation; a unit drop-down has no label of its own, so a screen reader would only hear
// "°C". This interface speaks the drop-down's accessible name ("T wew – jednostka"), keeps the
// current item as its value and its popup list as its one child, as the toolkit's own does.
class UnitBoxAccessible : public QAccessibleWidget {
 public:
  explicit UnitBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        if (QString name = box()->accessibleName(); !name.isEmpty()) return name;
        return box()->currentText();
      case QAccessible::Value: return box()->currentText();
      default: return QAccessibleWidget::text(t);
    }
  }

  [[nodiscard]] int childCount() const override { return 1; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == box()->view() ? 0 : -1;
  }

  [[nodiscard]] QStringList actionNames() const override {
    return {showMenuAction(), pressAction()};
  }
  void doAction(const QString& actionName) override {
    if (actionName != showMenuAction() && actionName != pressAction()) return;
    if (box()->view()->isVisible())
      box()->hidePopup();
    else
      box()->showPopup();
  }
  [[nodiscard]] QStringList keyBindingsForAction(const QString& /*actionName*/) const override {
    return {};
  }

 private:
  [[nodiscard]] QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// A result label is named by its caption ("Q"), and a named label no longer speaks its text; this
// interface keeps the caption as the name and offers the shown value ("302,500 [kW]") as the
// label's value and read-only text.
class ResultLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ResultLabelAccessible(QLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !label()->accessibleName().isEmpty())
      return label()->accessibleName();
    if (t == QAccessible::Name || t == QAccessible::Value) return label()->text();
    return QAccessibleWidget::text(t);
  }

  // Read-only text without selection or caret.
  void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  [[nodiscard]] int selectionCount() const override { return 0; }
  void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
  void removeSelection(int /*selectionIndex*/) override {}
  void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
  [[nodiscard]] int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  [[nodiscard]] QString text(int startOffset, int endOffset) const override {
    return label()->text().mid(startOffset, endOffset - startOffset);
  }
  [[nodiscard]] int characterCount() const override {
    return static_cast<int>(label()->text().size());
  }
  [[nodiscard]] QRect characterRect(int /*offset*/) const override { return {}; }
  [[nodiscard]] int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
  [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

 private:
  [[nodiscard]] QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

bool IsResultLabel(const QObject* object) {
  const int n = object->property("tag").toInt();
  return n >= kFirstResultSlot && n <= kLastSlot &&
         object->objectName() == ToQString(Slot(n).valueControlName);
}

QAccessibleInterface* MainWindowFactory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QComboBox"))
    return new UnitBoxAccessible(static_cast<QComboBox*>(object));
  if (className == QLatin1String("QLabel") && IsResultLabel(object))
    return new ResultLabelAccessible(static_cast<QLabel*>(object));
  return nullptr;
}

QAccessibleInterface* LabelButtonFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QLabel") && object != nullptr && object->isWidgetType() &&
      object->property("tag").toInt() < 0) {
    return new LabelButtonAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

// The newest factory is asked first, and the toolkit installs its own for the widgets as the
// application object is created; these come later, when the first form names its controls.
void InstallAccessibleFactories() {
  static const bool installed = [] {
    QAccessible::installFactory(MainWindowFactory);
    QAccessible::installFactory(LabelButtonFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

// The toolkit already made stock interfaces for some controls while the form was being built (its
// change notifications make them, whether or not a screen reader listens), and it keeps the first
// one made for a control; such a one is dropped, and the next query makes ours.
template <class Accessible>
void UseOwnInterface(QWidget* control) {
  if (control == nullptr) return;
  QAccessibleInterface* current = QAccessible::queryAccessibleInterface(control);
  if (current != nullptr && dynamic_cast<Accessible*>(current) == nullptr)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

}  // namespace

void NameMainWindowControls(QWidget& form) {
  InstallAccessibleFactories();
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    const SlotInfo& slot = Slot(n);
    if (IsInputSlot(n)) {
      const QString caption = ToQString(slot.caption);
      auto* edit = Find<QLineEdit>(form, slot.valueControlName);
      Describe(edit, caption, slot.hint);
      if (auto* label = Find<QLabel>(form, slot.labelName)) label->setBuddy(edit);
      auto* unitBox = Find<QComboBox>(form, slot.unitBoxName);
      UseOwnInterface<UnitBoxAccessible>(unitBox);
      Describe(unitBox, caption + QStringLiteral(" – jednostka"), {});
    } else {
      auto* result = Find<QLabel>(form, slot.valueControlName);
      UseOwnInterface<ResultLabelAccessible>(result);
      Describe(result, CaptionName(slot.caption), slot.hint);
    }
  }
}

void NameSettingsDialogControls(QWidget& dialog) {
  InstallAccessibleFactories();
  const auto labels = dialog.findChildren<QLabel*>();
  for (QLabel* label : labels) {
    if (label->property("tag").toInt() < 0) UseOwnInterface<LabelButtonAccessible>(label);
  }
  for (int n = kFirstInputSlot; n <= kLastSlot; ++n) {
    const SlotInfo& slot = Slot(n);
    const QString caption = ToQString(slot.dialogCaption);
    const QString key = ToQString(slot.key);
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

void AnnounceTextChange(QLabel& label, const QString& oldText) {
  if (!QAccessible::isActive() || label.text() == oldText) return;
  QAccessibleTextUpdateEvent event(&label, 0, oldText, label.text());
  QAccessible::updateAccessibility(&event);
}

}  // namespace zarvik
