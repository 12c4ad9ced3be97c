// The main window: fourteen inputs with their units, the two modes, the unit standards, results.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "Calculation.h"

class QAction;
class QComboBox;
class QMenu;
class QPainter;

namespace Ui {
class ZarvikForm;
}

namespace zarvik {

class Canvas;
class DecimalKeyFilter;
class TCfgForm;

class TZarvikForm : public QWidget {
  Q_OBJECT
 public:
  explicit TZarvikForm(QWidget* parent = nullptr);
  ~TZarvikForm() override;
  TZarvikForm(const TZarvikForm&) = delete;
  TZarvikForm& operator=(const TZarvikForm&) = delete;
  TZarvikForm(TZarvikForm&&) = delete;
  TZarvikForm& operator=(TZarvikForm&&) = delete;

  // What the dialogs and case files beyond the calculator read and drive (uZarvikFormAccess.cpp).
  // Every change goes through the same handlers as the user's own action.
  [[nodiscard]] const SlotArray& CurrentSlots() const { return Slots; }
  [[nodiscard]] bool IsColdRecovery() const { return ColdRecovery; }
  [[nodiscard]] bool IsIPStandard() const { return IPStandard(); }
  // As a click on the mode's or the standard's check box (nothing happens when already so).
  void SwitchRecoveryMode(bool cold);
  void SwitchUnitStandard(bool ip);
  // As the user's pick of `unitName` in the slot's drop-down; false when it does not offer it.
  bool PickUnit(int slot, const QString& unitName);
  // As typing `text` over the whole text of the slot's edit; false for a slot without an edit.
  bool TypeValue(int slot, const QString& text);
  // The text of the slot's edit or result label, as shown.
  [[nodiscard]] QString ValueText(int slot) const;
  // Text shown after the mode's caption, e.g. " – nazwa[*]" (with the modified-state mark).
  void SetCaptionSuffix(const QString& suffix);
  // Asked before the window closes; returning false keeps it open.
  void SetCloseGuard(std::function<bool()> mayClose);

 signals:
  // Emitted at the end of every run of the calculation, whatever it showed.
  void Recalculated();
  // Emitted when a mode switch begins, while the inputs of the mode being left are still shown.
  void ModeAboutToSwitch();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectControls();
  void FormCreate();
  void FormDestroy();
  void Paint(Canvas& canvas);
  void UpdateWindowShape();

  void edParamChange(QObject* sender);
  void edKeyPress(QObject* sender, QChar& key);
  void edWhenFocus(QObject* sender);
  void cbJednChange(QObject* sender);
  void cbOdzStdClick(QObject* sender);

  void SetRecoveryMode(bool cold);
  void ApplyModeLayout();
  void ApplyUnitStandard();
  void LoadStartValues();
  void Recalculate();

  void ShowSettingsDialog();
  void AppMessage(QEvent* event);
  void ShowWindowMenu(QMenu& menu, const QPoint& globalPos);

  [[nodiscard]] bool IPStandard() const;
  [[nodiscard]] bool ShowableInItem(int slot, int item);
  [[nodiscard]] int ShownItem(int slot) const;
  void ShowInput(int slot);
  void SetValueText(int slot, const QString& text);

  std::unique_ptr<::Ui::ZarvikForm> ui;
  DecimalKeyFilter* keyFilter = nullptr;
  QAction* actConfigure = nullptr;
  QList<QAction*> FeatureEntries;
  QString CaptionSuffix;
  std::function<bool()> CloseGuard;

  SlotArray Slots;
  std::array<QWidget*, kLastSlot + 1> ValueControls{};
  std::array<QComboBox*, kLastInputSlot + 1> UnitBoxes{};
  bool ColdRecovery = false;
  std::array<QColor, 2> PanelColors;
  std::array<QColor, 2> BarColors;
  TCfgForm* CfgForm = nullptr;
};

}  // namespace zarvik
