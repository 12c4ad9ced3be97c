#include "uZarvikForm.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "Accessibility.h"
#include "Canvas.h"
#include "CaseDocument.h"
#include "DecimalKeyFilter.h"
#include "EditPanelStyle.h"
#include "ErrorReporter.h"
#include "FeatureMenu.h"
#include "FontSupport.h"
#include "InputGuards.h"
#include "NumberText.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "SystemCommand.h"
#include "UnitStandards.h"
#include "uCfgForm.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

namespace {

// Colour key of the brand text: the pixels of the letters are not part of the window.
const QColor kKeyColor(0x56, 0x34, 0x12);

const QString kSerif = QStringLiteral("Times New Roman");
const QString kBrandText = QStringLiteral("KALMERON");
constexpr QPoint kBrandPos(3, 3);
constexpr int kBrandPixels = 32;  // 24 pt at 96 dpi
constexpr int kTitlePixels = 19;  // 14 pt
constexpr int kBarPixels = 15;    // 11 pt

// Painted regions as (left, top, right, bottom), right and bottom exclusive.
struct Band {
  int left, top, right, bottom;
};
constexpr std::array<Band, 5> kPanelBands{{
    {0, 0, 600, 41},      // header band
    {0, 60, 200, 237},    // input panel 1
    {200, 60, 400, 237},  // input panel 2
    {400, 60, 600, 237},  // input panel 3
    {0, 257, 600, 380},   // results panel
}};
constexpr std::array<Band, 3> kBarBands{{
    {0, 41, 600, 60},    // upper bar
    {0, 237, 600, 257},  // middle bar
    {0, 380, 600, 400},  // bottom bar
}};

// The controls that only cold recovery shows, in the order they are shown and hidden.
constexpr std::array<const char*, 18> kColdOnlyControls{
    "lblINaw", "edINaw", "cbINaw", "lblIZew", "edIZew", "cbIZew", "lblTOdz", "lblTOdzI", "lblQr",
    "lblQrI",  "lblCR",  "lblCRI", "lblE1",   "edE1",   "cbE1",   "lblE3",   "edE3",     "cbE3"};

QFont BrandFont() {
  QFont font = PixelFont(kSerif, kBrandPixels, true);
  // Solid glyphs: every stroke pixel is exactly the key colour and exactly a hole of the shape.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void DrawBand(Canvas& canvas, const Band& band, const QColor& fill) {
  canvas.FillOutlinedRect(band.left, band.top, band.right, band.bottom, fill);
}

int Tag(const QObject* control) { return control->property("tag").toInt(); }

// Tells each edit that lies inside the outline of a panel the panel's colour: nothing else is
// painted there (the painted texts are all in the header and the bars).
void SetEditBackdrops(const QWidget& form, const QColor& panel) {
  const auto edits = form.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
  for (QLineEdit* edit : edits) {
    const QRect place = edit->geometry();
    const bool onPanel =
        std::any_of(kPanelBands.begin() + 1, kPanelBands.end(), [&](const Band& b) {
          return QRect(QPoint(b.left + 1, b.top + 1), QPoint(b.right - 2, b.bottom - 2))
              .contains(place);
        });
    SetEditBackdrop(*edit, onPanel ? panel : QColor());
  }
}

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
  ConnectControls();
  InstallInputGuards(*this);
  FormCreate();
  UpdateWindowShape();
}

TZarvikForm::~TZarvikForm() {
  FormDestroy();
  document_->Unsubscribe(documentListener_);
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

void TZarvikForm::ConnectControls() {
  keyFilter = new DecimalKeyFilter(
      kScreenNumbers, [this](QObject* sender, QChar& key) { edKeyPress(sender, key); }, this);
  keyFilter->Watch(ui->edTWew);
  const auto edits = findChildren<QLineEdit*>();
  for (QLineEdit* edit : edits) {
    const int n = Tag(edit);
    if (IsInputSlot(n) && Slot(n).changeHandled)
      connect(edit, &QLineEdit::textChanged, this, [this, edit] { edParamChange(edit); });
    // The edits keep their own menu; the window-menu entries are appended to it.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
      std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
      ShowWindowMenu(*menu, edit->mapToGlobal(pos), true);
    });
  }
  const auto boxes = findChildren<QComboBox*>();
  for (QComboBox* box : boxes)
    connect(box, &QComboBox::activated, this, [this, box] { cbJednChange(box); });
  for (QCheckBox* box : {ui->cbOdzyskChlodu, ui->cbOdzyskCiepla, ui->cbISO, ui->cbIP})
    connect(box, &QCheckBox::toggled, this, [this, box] { cbOdzStdClick(box); });
}

void TZarvikForm::FormCreate() {
  // 1. The settings entry of the window menu.
  actConfigure = new QAction(QStringLiteral("&Konfiguracia parametrów programu ..."), this);
  actConfigure->setObjectName(QStringLiteral("actConfigure"));
  actConfigureInEdit = new QAction(QStringLiteral("Konf&iguracia parametrów programu ..."), this);
  actConfigureInEdit->setObjectName(QStringLiteral("actConfigureInEdit"));
  for (QAction* action : {actConfigure, actConfigureInEdit}) {
    connect(action, &QAction::triggered, this, [] {
      QCoreApplication::postEvent(QCoreApplication::instance(),
                                  new SystemCommandEvent(kSystemCommandMessage, cmConfigure));
    });
  }
  // 2. The application-wide message hook.
  qApp->installEventFilter(this);
  // 3. Input edits and unit drop-downs by slot.
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    ValueControls[n] = findChild<QLineEdit*>(ToQString(Slot(n).valueControlName));
    UnitBoxes[n] = findChild<QComboBox*>(ToQString(Slot(n).unitBoxName));
    Q_ASSERT(ValueControls[n] && UnitBoxes[n]);
  }
  // 4. The quantity objects.
  Slots = CreateSlots();
  // 5. Result labels by slot.
  for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
    ValueControls[n] = findChild<QLabel*>(ToQString(Slot(n).valueControlName));
    Q_ASSERT(ValueControls[n]);
  }
  // 6. Mode colours, index 0 heat recovery, index 1 cold recovery.
  PanelColors = {QColor(255, 128, 0), QColor(0, 128, 255)};
  BarColors = {QColor(255, 192, 0), QColor(64, 192, 255)};
  // 7.-9. Settings, then the start mode; its cascade leaves the first results in place.
  document_->SetSettings(LoadSettings(), this);
  SetRecoveryMode(true);
  ApplyModeLayout();
  // 10. The entries of the features beyond the calculator, once the first mode is in place.
  Features = InstallFeatureEntries(*this, *document_);
  // The window hears the document before the features' dialogs, which subscribe when created.
  AttachDocument();
}

void TZarvikForm::FormDestroy() {
  qApp->removeEventFilter(this);
  // No handler may run on freed slots while the controls are being destroyed.
  const auto children = findChildren<QObject*>();
  for (QObject* child : children) disconnect(child, nullptr, this, nullptr);
  for (int n = kLastSlot; n >= kFirstResultSlot; --n) Slots[n].reset();
  for (int n = kLastInputSlot; n >= kFirstInputSlot; --n) Slots[n].reset();
}

// The window's shape leaves out the glyphs of the brand text, drawn with the font and at the
// position Paint uses, so that the letters are holes through which the screen beneath shows.
// A shape works on any X server; a translucent window would need a compositor.
void TZarvikForm::UpdateWindowShape() {
  // Only the header band holds letters: draw them into a bitmap of the band alone and cut their
  // region out of the whole window, which is far cheaper than converting a window-sized bitmap.
  const Band& header = kPanelBands[0];
  const QRect band(header.left, header.top, header.right - header.left, header.bottom - header.top);
  QBitmap letters(band.size());
  letters.fill(Qt::color0);
  {
    QPainter canvas(&letters);
    canvas.setFont(BrandFont());
    canvas.setPen(Qt::color1);
    canvas.drawText(kBrandPos + QPoint(0, canvas.fontMetrics().ascent()), kBrandText);
  }
  setMask(QRegion(rect()).subtracted(QRegion(letters)));
}

void TZarvikForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Canvas canvas(painter, event->region());
  Paint(canvas);
}

void TZarvikForm::Paint(Canvas& canvas) {
  const auto mode = static_cast<std::size_t>(ColdRecovery);
  const QColor panel = PanelColors[mode];
  const QColor bar = BarColors[mode];
  for (const Band& band : kPanelBands) DrawBand(canvas, band, panel);

  canvas.DrawOpaqueText(kBrandPos, kBrandText, BrandFont(), kKeyColor, panel);
  canvas.DrawOpaqueText(QPoint(220, 16),
                        ColdRecovery ? QStringLiteral("Opłacalność zastosowania odzysku chłodu")
                                     : QStringLiteral("Opłacalność zastosowania odzysku ciepła"),
                        PixelFont(kSerif, kTitlePixels, true), Qt::black, panel);

  for (const Band& band : kBarBands) DrawBand(canvas, band, bar);
  const QFont barFont = PixelFont(kSerif, kBarPixels, true);
  canvas.DrawOpaqueText(QPoint(5, 42), QStringLiteral("Z M I E N N E"), barFont, Qt::black, bar);
  canvas.DrawOpaqueText(QPoint(5, 238), QStringLiteral("W Y N I K I"), barFont, Qt::black, bar);
}

// Linux task-bar entries have no window menu, so the window offers it on a right click and on
// the keyboard's menu key, wherever the controls themselves have no menu of their own.
void TZarvikForm::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  menu.addAction(QStringLiteral("Mi&nimalizuj"), this, &QWidget::showMinimized);
  menu.addAction(QStringLiteral("&Zamknij"), this, &QWidget::close);
  ShowWindowMenu(menu, event->globalPos(), false);
}

// Below an edit's own entries the window's entries stand apart, and the settings entry takes an
// access key that the edit's "S&kopiuj" does not use.
void TZarvikForm::ShowWindowMenu(QMenu& menu, const QPoint& globalPos, bool belowEditEntries) {
  menu.setObjectName(QStringLiteral("WindowMenu"));
  if (belowEditEntries) menu.addSeparator();
  menu.addActions(Features.entries);
  menu.addSeparator();
  menu.addAction(belowEditEntries ? actConfigureInEdit : actConfigure);
  menu.exec(globalPos);
}

bool TZarvikForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->parent() == this && Tag(watched) != 0 &&
      (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched) ||
       qobject_cast<QCheckBox*>(watched)))
    edWhenFocus(watched);
  AppMessage(event);
  return false;  // every event goes on to its normal processing
}

void TZarvikForm::AppMessage(QEvent* event) {
  if (event->type() != SystemCommandEvent::EventType()) return;
  const auto* command = static_cast<SystemCommandEvent*>(event);
  if (command->Message == kSystemCommandMessage && command->Param == cmConfigure)
    ShowSettingsDialog();
}

void TZarvikForm::ShowSettingsDialog() {
  if (CfgForm != nullptr) return;  // one dialog at a time
  // The dialog edits a copy and writes it back whenever it applies its values; values applied
  // before a failed save stay in force even when the dialog is then cancelled.
  Settings settings = document_->CurrentSettings();
  QPointer<TCfgForm> dialog = new TCfgForm(settings, nullptr);
  CfgForm = dialog;
  dialog->hide();
  const int result = dialog->exec();
  document_->SetSettings(settings, this);
  if (result != QDialog::Rejected) {
    LoadStartValues();
    Recalculate();
    PublishMode();
  }
  delete dialog.data();
  CfgForm = nullptr;
}

void TZarvikForm::edWhenFocus(QObject* /*sender*/) {
  // Entering a control changes no value.
}

void TZarvikForm::edKeyPress(QObject* /*sender*/, QChar& key) {
  key = DecimalKey(key, keyFilter->Style());
}

bool TZarvikForm::IPStandard() const { return ui->cbIP->isChecked(); }

void TZarvikForm::SetValueText(int slot, const QString& text) {
  QWidget* control = ValueControls[static_cast<std::size_t>(slot)];
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control)) {
    const QString oldText = label->text();
    label->setText(text);
    AnnounceTextChange(*label, oldText);
  }
}

// Writes the slot's value in its current unit into its edit; a changed text is read back at
// once by the edit's change handling.
void TZarvikForm::ShowInput(int slot) {
  const int decimals = document_->CurrentSettings().Precisions[static_cast<std::size_t>(slot)];
  SetValueText(slot,
               QString::fromStdString(FormatFixed(Slots[static_cast<std::size_t>(slot)]->GetValue(),
                                                  kInputPrecision, decimals, kScreenNumbers)));
}

void TZarvikForm::edParamChange(QObject* sender) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  const int n = sender != nullptr ? Tag(sender) : 0;
  if (edit != nullptr && IsInputSlot(n)) {
    const auto value = ShownNumber(edit->text());
    Slots[static_cast<std::size_t>(n)]->SetValue(value.value_or(0.0));
    DeriveE1(Slots);
    ShowInput(kE1Slot);
  }
  Recalculate();
  if (IsInputSlot(n)) PublishInputs({n, kE1Slot});
}

void TZarvikForm::Recalculate() {
  QPalette palette = ui->lblC3->palette();
  Verdict verdict = Verdict::Results;
  try {
    verdict = Calculate(Slots, ColdRecovery);
  } catch (const std::exception& error) {
    // The checks had passed: the headline is black again, no label is rewritten.
    palette.setColor(QPalette::WindowText, Qt::black);
    ui->lblC3->setPalette(palette);
    ReportApplicationError(QString::fromUtf8(error.what()));
    emit Recalculated();
    return;
  }
  if (verdict == Verdict::Results) {
    palette.setColor(QPalette::WindowText, Qt::black);
    ui->lblC3->setPalette(palette);
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n) {
      const auto index = static_cast<std::size_t>(n);
      SetValueText(
          n, QString::fromStdString(ResultText(
                 *Slots[index], document_->CurrentSettings().Precisions[index], kScreenNumbers)));
    }
  } else {
    palette.setColor(QPalette::WindowText, Qt::red);
    ui->lblC3->setPalette(palette);
    SetValueText(kLastSlot, ToQString(CorrectionMessage(verdict)));
    for (int n = kFirstResultSlot; n < kLastSlot; ++n) SetValueText(n, QString());
  }
  emit Recalculated();
}

void TZarvikForm::ApplyUnitStandard() {
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    QComboBox* box = UnitBoxes[index];
    TMetricClass& slot = *Slots[index];
    box->clear();
    const std::string_view mask = UnitMasks[index][static_cast<std::size_t>(standard)];
    for (std::size_t k = 0; k < mask.size(); ++k) {
      if (mask[k] != '1') continue;
      slot.UnitIndex = static_cast<std::int32_t>(k);
      box->addItem(ToQString(slot.UnitName()));
    }
    const int item = DefaultItem(n, standard);
    box->setCurrentIndex(item);
    slot.UnitIndex = UnitIndexForItem(n, item, standard);
    ShowInput(n);
  }
}

void TZarvikForm::cbJednChange(QObject* sender) {
  auto* box = qobject_cast<QComboBox*>(sender);
  const int n = sender != nullptr ? Tag(sender) : 0;
  if (box == nullptr || !IsInputSlot(n)) {
    Recalculate();
    return;
  }
  const int partner = CoupledPartner(n);
  // A unit in which a value of the pick would not fit a double is refused before anything
  // changes: the overflow box, and the drop-down back at the unit the value is shown in.
  if (!ShowableInItem(n, box->currentIndex()) ||
      (partner != 0 && !ShowableInItem(partner, box->currentIndex()))) {
    box->setCurrentIndex(ShownItem(n));
    ReportApplicationError(QString::fromUtf8(FloatingPointOverflow().what()));
    return;
  }
  if (partner != 0) {
    QComboBox* partnerBox = UnitBoxes[static_cast<std::size_t>(partner)];
    if (partnerBox->currentIndex() != box->currentIndex()) {
      partnerBox->setCurrentIndex(box->currentIndex());
      cbJednChange(partnerBox);
    }
  }
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  Slots[static_cast<std::size_t>(n)]->UnitIndex =
      UnitIndexForItem(n, box->currentIndex(), standard);
  ShowInput(n);
  Recalculate();
  PublishInputs({n, partner, kE1Slot});
}

// True when the slot's value, shown in the unit of drop-down item `item`, gives an edit text that
// reads back as a number; false when the value in that unit does not fit a double.
bool TZarvikForm::ShowableInItem(int slot, int item) {
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  const int unit = UnitIndexForItem(slot, item, standard);
  if (unit < 0) return false;
  TMetricClass& quantity = *Slots[static_cast<std::size_t>(slot)];
  const std::int32_t shownUnit = quantity.UnitIndex;
  quantity.UnitIndex = unit;
  const double value = quantity.GetValue();
  quantity.UnitIndex = shownUnit;
  const int decimals = document_->CurrentSettings().Precisions[static_cast<std::size_t>(slot)];
  return ParseNumber(FormatFixed(value, kInputPrecision, decimals, kScreenNumbers), kScreenNumbers)
      .has_value();
}

// The drop-down item of the unit the slot's value is shown in.
int TZarvikForm::ShownItem(int slot) const {
  const UnitStandard standard = IPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  const std::int32_t unit = Slots[static_cast<std::size_t>(slot)]->UnitIndex;
  const QComboBox* box = UnitBoxes[static_cast<std::size_t>(slot)];
  for (int item = 0; item < box->count(); ++item) {
    if (UnitIndexForItem(slot, item, standard) == unit) return item;
  }
  return box->currentIndex();
}

void TZarvikForm::cbOdzStdClick(QObject* sender) {
  if (qobject_cast<QCheckBox*>(sender) == nullptr) return;
  switch (Tag(sender)) {
    case 1:
      ui->cbOdzyskCiepla->setChecked(!ui->cbOdzyskChlodu->isChecked());
      SetRecoveryMode(ui->cbOdzyskChlodu->isChecked());
      break;
    case 2:
      ui->cbOdzyskChlodu->setChecked(!ui->cbOdzyskCiepla->isChecked());
      SetRecoveryMode(ui->cbOdzyskChlodu->isChecked());
      break;
    case 3:
      ui->cbIP->setChecked(!ui->cbISO->isChecked());
      ApplyUnitStandard();
      PublishMode();
      break;
    case 4:
      ui->cbISO->setChecked(!ui->cbIP->isChecked());
      ApplyUnitStandard();
      PublishMode();
      break;
    default: break;
  }
}

void TZarvikForm::SetRecoveryMode(bool cold) {
  if (cold == ColdRecovery) return;
  ColdRecovery = cold;
  ApplyModeLayout();
  ApplyUnitStandard();
  // While a case file is open a switch shows the case's season of that mode.
  if (const std::optional<CaseSeason> season = document_->SeasonToShowOnSwitch(cold))
    ShowSeason(*season);
  else
    LoadStartValues();
  // The rewrites above calculate only when an edit's text changes; when both modes show the same
  // texts nothing would run and the results of the other mode would stay in view.
  Recalculate();
  PublishMode();
  repaint();
}

void TZarvikForm::ApplyModeLayout() {
  const QColor bar = BarColors[static_cast<std::size_t>(ColdRecovery)];
  SetEditBackdrops(*this, PanelColors[static_cast<std::size_t>(ColdRecovery)]);
  for (QCheckBox* box : {ui->cbOdzyskChlodu, ui->cbOdzyskCiepla, ui->cbISO, ui->cbIP}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, bar);
    palette.setColor(QPalette::Button, bar);  // a button's own background role
    box->setPalette(palette);
  }
  setWindowTitle((ColdRecovery ? QStringLiteral("Zarvik energii chłodu")
                               : QStringLiteral("Zarvik energii ciepła")) +
                 CaptionSuffix);
  for (const char* name : kColdOnlyControls) {
    if (QWidget* control = findChild<QWidget*>(QLatin1String(name)))
      control->setVisible(ColdRecovery);
  }
}

void TZarvikForm::LoadStartValues() {
  const auto& block =
      document_->CurrentSettings().StartValues[ColdRecovery ? kColdBlock : kHeatBlock];
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    TMetricClass& slot = *Slots[index];
    const std::int32_t unit = slot.UnitIndex;
    slot.UnitIndex = 0;
    slot.SetValue(block[index]);
    slot.UnitIndex = unit;
    ShowInput(n);
  }
}

}  // namespace zarvik
