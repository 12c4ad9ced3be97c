// The settings dialog "Ustawienia": the controls come from uCfgForm.ui, the behaviour lives here.
#include "uCfgForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "Accessibility.h"
#include "Canvas.h"
#include "DecimalKeyFilter.h"
#include "ErrorReporter.h"
#include "FontSupport.h"
#include "InputGuards.h"
#include "NumberText.h"
#include "QtText.h"
#include "SaveNotice.h"
#include "SettingsStore.h"
#include "ShownDecimals.h"
#include "ui_uCfgForm.h"

namespace zarvik {

namespace {

constexpr int kPrecisionItemHeight = 13;
constexpr int kWheelStep = 120;  // one notch of a standard mouse wheel

const QColor kButtonColor(119, 119, 119);       // 7829367
const QColor kButtonHoverColor(170, 170, 170);  // 11184810

const char* const kBadValueMessage = "Zła wartość parametru. Proszę poprawić ...";

int TagOf(const QObject* control) { return control->property("tag").toInt(); }

// Rows of the decimal-places list boxes: 13 pixels high, so one item fills the box.
class PrecisionItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                               const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kPrecisionItemHeight);
    return size;
  }
};

// Error message box that stands in the middle of the screen rather than over its parent.
class ScreenCentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }
};

void ShowBadValueMessage(QWidget* parent) {
  ScreenCentredMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                              QString::fromUtf8(kBadValueMessage), QMessageBox::Ok, parent);
  box.exec();
}

// Selects the item of `decimals`; a value without an item leaves the list box with no selection.
void SelectPrecision(QListWidget* list, int decimals) {
  if (decimals >= 0 && decimals < list->count()) {
    list->setCurrentRow(decimals);
    list->scrollToItem(list->item(decimals), QAbstractItemView::PositionAtTop);
  } else {
    list->setCurrentItem(nullptr);
    list->clearSelection();
    list->scrollToTop();
  }
}

// The control of that name in uCfgForm.ui; a missing one is a fault of the build, not of a run.
template <typename Control>
Control* NamedControl(const QObject* form, const QString& name) {
  auto* control = form->findChild<Control*>(name);
  if (control == nullptr) qFatal("uCfgForm.ui lacks the control %s", qPrintable(name));
  return control;
}

// What the catalogue and the settings' declarations say, rather than copies in uCfgForm.ui: the
// inputs' hints on their captions and edits, and one list item per number of decimals a figure can
// be shown with.
void ShowDeclaredTexts(const QDialog& form) {
  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    const QString key = ToQString(Slot(slot).key);
    if (IsInputSlot(slot)) {
      const QString hint = ToQString(Slot(slot).hint);
      for (const QString& name :
           {"lbl" + key + "Chlodu", "lbl" + key + "Ciepla", "lbl" + key + "Prec"}) {
        NamedControl<QLabel>(&form, name)->setToolTip(hint);
      }
      for (const QString& name : {"ed" + key + "Chlodu", "ed" + key + "Ciepla"}) {
        NamedControl<QLineEdit>(&form, name)->setToolTip(hint);
      }
    }
    auto* list = NamedControl<QListWidget>(&form, "lb" + key);
    for (int decimals = kMinShownDecimals; decimals <= kMaxShownDecimals; ++decimals) {
      list->addItem(QString::number(decimals));
    }
  }
}

}  // namespace

TCfgForm::TCfgForm(Settings& settings, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCfgForm>()), Target(settings), Edited(settings) {
  ui->setupUi(this);
  ShowDeclaredTexts(*this);
  DeclareFormDetails();
  FormCreate();
}

TCfgForm::~TCfgForm() = default;

void TCfgForm::SetCaseOpen(bool open) { ui->lblCaseNote->setVisible(open); }

// What the .ui format cannot express: character heights in pixels, the tool-window frame with
// only a close button, the window's screen position, the one-item list rows, the event bindings,
// the names a screen reader speaks and the focus at opening.
void TCfgForm::DeclareFormDetails() {
  ApplyPixelSizes(this);
  NarrowEditMargins(this);
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  move(300, 200);
  for (QLabel* button : {ui->lblOk, ui->lblSave, ui->lblCancel}) {
    button->installEventFilter(this);
  }
  for (auto* list : findChildren<QListWidget*>()) {
    list->setItemDelegate(new PrecisionItemDelegate(list));
    list->viewport()->installEventFilter(this);
  }
  keyFilter = new DecimalKeyFilter(
      kScreenNumbers, [this](QObject* sender, QChar& key) { edKeyPress(sender, key); }, this);
  for (auto* edit : findChildren<QLineEdit*>()) {
    keyFilter->Watch(edit);
  }
  NameSettingsDialogControls(*this);
  // After the list boxes' own wheel filter, so that an unfocused list box never sees the wheel.
  InstallInputGuards(*this);
  ui->edTWewChlodu->setFocus();
}

void TCfgForm::FormCreate() {
  PanelColor = QColor(160, 160, 160);  // 10526880
  BarColor = QColor(127, 127, 127);    // 8355711

  for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
    const QString key = ToQString(Slot(slot).key);
    ValueEdits[kColdBlock][slot] = NamedControl<QLineEdit>(this, "ed" + key + "Chlodu");
    ValueEdits[kHeatBlock][slot] = NamedControl<QLineEdit>(this, "ed" + key + "Ciepla");
  }
  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    const QString key = ToQString(Slot(slot).key);
    PrecisionLists[slot] = NamedControl<QListWidget>(this, "lb" + key);
  }

  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    if (IsInputSlot(slot)) {
      for (int block : {kColdBlock, kHeatBlock}) {
        ValueEdits[block][slot]->setText(
            ShownFixed(Edited.StartValues[block][slot], Edited.Precisions[slot], kInputPrecision));
      }
    }
    SelectPrecision(PrecisionLists[slot], Edited.Precisions[slot]);
  }
}

bool TCfgForm::ApplyChanges() {
  Settings applied = Edited;

  // A list box without a selection (a value from the file that it has no item for) keeps the
  // slot's current decimals.
  for (int slot = kFirstInputSlot; slot <= kLastSlot; ++slot) {
    const QModelIndexList selected = PrecisionLists[slot]->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
      applied.Precisions[slot] = selected.first().row();
    }
  }

  bool failed = false;
  for (int block : {kColdBlock, kHeatBlock}) {
    for (int slot = kFirstInputSlot; slot <= kLastInputSlot; ++slot) {
      QLineEdit* edit = ValueEdits[block][slot];
      const std::optional<double> value = ShownNumber(edit->text());
      if (!value) {
        edit->setFocus();
        edit->selectAll();
        ShowBadValueMessage(this);
        failed = true;
        break;
      }
      applied.StartValues[block][slot] = *value;
    }
  }

  if (failed) return false;
  Edited = applied;
  Target = applied;
  return true;
}

void TCfgForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Canvas canvas(painter, event->region());
  Paint(canvas);
}

void TCfgForm::Paint(Canvas& canvas) {
  const QColor textColor = palette().color(QPalette::WindowText);
  QFont brand = PixelFont(QStringLiteral("Times New Roman"), 32, true);  // 24 points

  canvas.FillOutlinedRect(0, 0, 600, 41, PanelColor);
  canvas.FillOutlinedRect(0, 60, 300, 237, PanelColor);
  canvas.FillOutlinedRect(300, 60, 600, 237, PanelColor);
  canvas.FillOutlinedRect(0, 257, 235, 380, PanelColor);
  canvas.FillOutlinedRect(235, 257, 465, 380, PanelColor);
  canvas.FillOutlinedRect(465, 257, 600, 380, PanelColor);

  canvas.DrawOpaqueText({3, 3}, QStringLiteral("KALMERON"), brand, textColor, PanelColor);
  brand.setPixelSize(19);  // 14 points
  canvas.DrawOpaqueText({220, 16}, QStringLiteral("Parametry konfiguracyjne programu"), brand,
                        textColor, PanelColor);

  canvas.FillOutlinedRect(0, 41, 300, 60, BarColor);
  canvas.FillOutlinedRect(300, 41, 600, 60, BarColor);
  canvas.FillOutlinedRect(0, 237, 600, 257, BarColor);
  canvas.FillOutlinedRect(0, 380, 600, 400, BarColor);

  brand.setPixelSize(15);  // 11 points
  canvas.DrawOpaqueText({5, 42}, QString::fromUtf8("Wartości startowe - odzysk chłodu"), brand,
                        textColor, BarColor);
  canvas.DrawOpaqueText({305, 42}, QString::fromUtf8("Wartości startowe - odzysk ciepła"), brand,
                        textColor, BarColor);
  canvas.DrawOpaqueText({5, 238}, QString::fromUtf8("D O K Ł A D N O Ś Ć   O B L I C Z E Ń"), brand,
                        textColor, BarColor);
}

bool TCfgForm::eventFilter(QObject* watched, QEvent* event) {
  if (auto* label = qobject_cast<QLabel*>(watched); label != nullptr) {
    switch (event->type()) {
      case QEvent::Enter: lblbtnMouseEnter(label); break;
      case QEvent::Leave: lblbtnMouseLeave(label); break;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          pressedButton = label;
        }
        break;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressedButton == label) {
          pressedButton = nullptr;
          if (label->rect().contains(mouse->position().toPoint())) {
            lblbtnClick(label);
          }
        }
        break;
      }
      default: break;
    }
    return false;
  }
  if (event->type() == QEvent::Wheel) {
    if (auto* list = qobject_cast<QListWidget*>(watched->parent()); list != nullptr) {
      return lbWheel(list, event);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TCfgForm::edKeyPress(QObject* /*sender*/, QChar& key) {
  key = DecimalKey(key, keyFilter->Style());
}

void TCfgForm::lblbtnMouseEnter(QLabel* sender) {
  if (TagOf(sender) >= 0) {
    return;
  }
  QPalette colours = sender->palette();
  colours.setColor(QPalette::Window, kButtonHoverColor);
  sender->setPalette(colours);
  QFont font = sender->font();
  font.setBold(true);
  sender->setFont(font);
}

void TCfgForm::lblbtnMouseLeave(QLabel* sender) {
  if (TagOf(sender) >= 0) {
    return;
  }
  QPalette colours = sender->palette();
  colours.setColor(QPalette::Window, kButtonColor);
  sender->setPalette(colours);
  QFont font = sender->font();
  font.setBold(false);
  sender->setFont(font);
}

void TCfgForm::lblbtnClick(QLabel* sender) {
  switch (TagOf(sender)) {
    case -1:
      if (ApplyChanges()) {
        accept();
      }
      break;
    case -2:
      if (ApplyChanges()) {
        // No exception may leave an event handler: a failed save goes to the application-wide
        // error handler right here, and the dialog stays open with the values applied.
        try {
          SaveSettings(Edited);
        } catch (const std::exception& error) {
          ReportApplicationError(QString::fromUtf8(error.what()));
          return;
        }
        {
          // The dialog closes on its save: the note stands where it stood.
          const QPoint middle = mapToGlobal(rect().center());
          accept();
          ShowSavedNotice(middle, QStringLiteral("ustawienia"));
        }
      }
      break;
    case -3: reject(); break;
    default: break;
  }
}

bool TCfgForm::lbWheel(QListWidget* sender, QEvent* event) {
  auto* wheel = static_cast<QWheelEvent*>(event);
  wheelRemainder += wheel->angleDelta().y();
  const int steps = wheelRemainder / kWheelStep;
  wheelRemainder %= kWheelStep;
  if (steps != 0) {
    const int row = sender->currentRow() < 0 ? 0 : sender->currentRow() - steps;
    sender->setCurrentRow(std::clamp(row, 0, sender->count() - 1));
  }
  wheel->accept();
  return true;
}

}  // namespace zarvik
