// Guards of the windows' input controls: single-line edits, the mouse wheel, one-item selections.
#include "InputGuards.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QValidator>
#include <QVariant>
#include <QWidget>

namespace zarvik {

namespace {

bool IsLineBreakOrTab(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\t':
    case u'\v':
    case u'\f':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default: return false;
  }
}

// Runs on every change of an edit's text, before the edit reports the change: text that holds
// line breaks or tabs is replaced by the text without them, so the change notification sees the
// cleaned text only (and once). Any other text is accepted as it stands.
class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    qsizetype kept = 0;
    qsizetype keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      if (IsLineBreakOrTab(input[i])) continue;
      if (i < pos) ++keptBeforeCursor;
      input[kept++] = input[i];
    }
    if (kept != input.size()) {
      input.truncate(kept);
      pos = static_cast<int>(keptBeforeCursor);
    }
    return Acceptable;
  }
};

// Lets a drop-down or a list handle the mouse wheel only while it has the keyboard focus. An
// unfocused one ignores the event, which then goes on to the controls beneath it and the window.
class WheelGuard : public QObject {
 public:
  using QObject::QObject;

  // `control` is the drop-down or the list; `receiver` the widget the wheel events arrive at
  // (the control itself, or a list's viewport).
  void Guard(QWidget* control, QWidget* receiver) {
    receiver->setProperty(kControlProperty, QVariant::fromValue(static_cast<QObject*>(control)));
    receiver->installEventFilter(this);
    // A wheel must not give the focus first and so let itself through.
    if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* control = qobject_cast<QWidget*>(watched->property(kControlProperty).value<QObject*>());
    if (control == nullptr || control->hasFocus()) return false;
    event->ignore();
    return true;
  }

 private:
  static constexpr const char* kControlProperty = "zarvikWheelGuardedControl";
};

}  // namespace

QString SingleLineText(const QString& text) {
  QString result = text;
  int pos = 0;
  SingleLineValidator validator;
  validator.validate(result, pos);
  return result;
}

void KeepOneSelection(QAbstractItemView& list) {
  QItemSelectionModel* model = list.selectionModel();
  if (model == nullptr) return;
  QObject::connect(model, &QItemSelectionModel::selectionChanged, &list,
                   [model](const QItemSelection& /*selected*/, const QItemSelection& deselected) {
                     if (model->hasSelection() || deselected.isEmpty()) return;
                     model->select(deselected, QItemSelectionModel::Select);
                   });
}

void InstallInputGuards(QWidget& window) {
  auto* validator = new SingleLineValidator(&window);
  const auto edits = window.findChildren<QLineEdit*>();
  for (QLineEdit* edit : edits) {
    // An edit that already checks its text (a spin box's, say) is its owner's business.
    if (edit->validator() == nullptr) edit->setValidator(validator);
  }

  auto* wheelGuard = new WheelGuard(&window);
  const auto boxes = window.findChildren<QComboBox*>();
  for (QComboBox* box : boxes) wheelGuard->Guard(box, box);
  const auto lists = window.findChildren<QAbstractItemView*>();
  for (QAbstractItemView* list : lists) {
    // The lists inside the drop-downs' pop-ups belong to the drop-downs.
    if (list->window() != &window) continue;
    wheelGuard->Guard(list, list);
    wheelGuard->Guard(list, list->viewport());
    if (list->selectionMode() == QAbstractItemView::SingleSelection) KeepOneSelection(*list);
  }
}

}  // namespace zarvik
