// The main window's construction and the wiring of its controls: each edit, drop-down and check
// box hands what the user did to the case document, which recalculates and is rendered back.
#include "uZarvikForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "Accessibility.h"
#include "Canvas.h"
#include "CaseDocument.h"
#include "DecimalKeyFilter.h"
#include "ErrorReporter.h"
#include "FontSupport.h"
#include "InputGuards.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

namespace {

int Tag(const QObject* control) { return control->property("tag").toInt(); }

}  // namespace

TZarvikForm::TZarvikForm(QWidget* parent)
    : QWidget(parent), ownDocument_(std::make_unique<CaseDocument>()) {
  document_ = ownDocument_.get();
  Build();
}

TZarvikForm::TZarvikForm(CaseDocument& document, QWidget* parent)
    : QWidget(parent), document_(&document) {
  Build();
}

void TZarvikForm::Build() {
  ui = std::make_unique<::Ui::ZarvikForm>();
  ui->setupUi(this);
  // A normal top-level window rather than a tool window: on Linux a tool window may be left out
  // of the task bar, and this is the program's only main window. Close and minimise buttons, no
  // maximise; the fixed size makes the frame non-resizable. The size is the client area's; the
  // position is the frame's top-left corner, as for the settings dialog (without a window manager
  // there is no frame and the window itself stands there).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(600, 400);
  move(300, 200);
  ApplyPixelSizes(this);
  NarrowEditMargins(this);
  SkipLabelRepaintsBesideTheirText(*this);
  NameMainWindowControls(*this);
  FormCreate();
  ConnectControls();
  InstallInputGuards(*this);
  UpdateWindowShape();
}

TZarvikForm::~TZarvikForm() {
  FormDestroy();
  // The features' objects and dialogs hear the document until they go; they go before a document
  // the window owns. The form's own controls do not hear it and go with the window, which deletes
  // them without marking each one's area for a repaint.
  QList<QPointer<QObject>> features;
  for (QObject* child : QObject::children()) {
    const auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow()) features << child;
  }
  for (const QPointer<QObject>& child : features) delete child.data();
}

void TZarvikForm::FormCreate() {
  // 1. The window menu's own entries: settings, undo and redo.
  CreateMenuActions();
  // 2. Input edits, unit drop-downs and result labels by slot.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    ValueControls[n] = findChild<QLineEdit*>(ToQString(Slot(n).valueControlName));
    UnitBoxes[n] = findChild<QComboBox*>(ToQString(Slot(n).unitBoxName));
    Q_ASSERT(ValueControls[n] && UnitBoxes[n]);
  }
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    ValueControls[n] = findChild<QLabel*>(ToQString(Slot(n).valueControlName));
    Q_ASSERT(ValueControls[n]);
  }
  // 3. Mode colours, index 0 heat recovery, index 1 cold recovery.
  PanelColors = {QColor(255, 128, 0), QColor(0, 128, 255)};
  BarColors = {QColor(255, 192, 0), QColor(64, 192, 255)};
  // 4. The settings, and the start mode's start values into the document; then the window shows
  // it once, before it is first painted.
  document_->SetSettings(LoadSettings());
  if (!document_->HasFile()) {
    document_->LoadStartValues();
    document_->UndoStack().clear();  // the start of the program is nothing to undo
  }
  ShowMode();
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) ShowInput(n);
  ShowResults();
  ShowFileState();
  // The window hears the document before the features' dialogs, which connect when created.
  connect(document_, &CaseDocument::changed, this,
          [this](const CaseChanges& changes) { DocumentChanged(changes); });
  connect(document_, &CaseDocument::calculationFailed, this,
          [](const QString& message) { ReportApplicationError(message); });
  // 5. The entries of the features beyond the calculator.
  Features = InstallFeatureEntries(*this, *document_);
}

void TZarvikForm::FormDestroy() {
  // No handler may run while the controls are being destroyed.
  disconnect(document_, nullptr, this, nullptr);
  const auto children = findChildren<QObject*>();
  for (QObject* child : children) disconnect(child, nullptr, this, nullptr);
}

void TZarvikForm::ConnectControls() {
  keyFilter = new DecimalKeyFilter(
      kScreenNumbers, [this](QObject* sender, QChar& key) { edKeyPress(sender, key); }, this);
  keyFilter->Watch(ui->edTWew);
  const auto edits = findChildren<QLineEdit*>();
  for (QLineEdit* edit : edits) {
    const int n = Tag(edit);
    if (IsInputSlot(n) && Slot(n).changeHandled) {
      connect(edit, &QLineEdit::textChanged, this,
              [this, n](const QString& text) { edParamChange(n, text); });
    }
    // The edits keep their own menu; the window-menu entries are appended to it.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
      std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
      ShowWindowMenu(*menu, edit->mapToGlobal(pos), true);
    });
  }
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    connect(UnitBoxes[n], &QComboBox::activated, this,
            [this, n](int item) { cbJednChange(n, item); });
  }
  // Each box of a pair states the mode or the standard it stands for; the states the view sets
  // state what the document holds already.
  for (QCheckBox* box : {ui->cbOdzyskChlodu, ui->cbOdzyskCiepla, ui->cbISO, ui->cbIP}) {
    const int tag = Tag(box);
    connect(box, &QCheckBox::toggled, this,
            [this, tag](bool checked) { cbOdzStdClick(tag, checked); });
  }
}

void TZarvikForm::edKeyPress(QObject* /*sender*/, QChar& key) {
  key = DecimalKey(key, keyFilter->Style());
}

// The edit's whole text, as typed; the document reads it back and recalculates.
void TZarvikForm::edParamChange(int slot, const QString& text) {
  ShortUtf8Buffer buffer{};
  QByteArray spill;
  document_->TypeInput(slot, Utf8View(text, buffer, spill));
}

// A unit picked: the document rewrites the value in it, or refuses a unit in which the value
// would not fit a double (the overflow box, and the drop-down back at the unit shown).
void TZarvikForm::cbJednChange(int slot, int item) {
  if (!document_->PickUnit(slot, item)) {
    UnitBoxes[static_cast<std::size_t>(slot)]->setCurrentIndex(document_->ShownUnitItem(slot));
    ReportApplicationError(QString::fromUtf8(FloatingPointOverflow().what()));
  }
}

// A box of a pair checked or unchecked: cold recovery (tag 1) or heat recovery (2), ISO (3) or
// IP (4), or the other one of its pair.
void TZarvikForm::cbOdzStdClick(int tag, bool checked) {
  switch (tag) {
    case 1: document_->SwitchMode(checked); break;
    case 2: document_->SwitchMode(!checked); break;
    case 3: document_->SwitchStandard(checked ? UnitStandard::ISO : UnitStandard::IP); break;
    case 4: document_->SwitchStandard(checked ? UnitStandard::IP : UnitStandard::ISO); break;
    default: break;
  }
  ShowMode();  // the pair shows what the document holds
}

}  // namespace zarvik
