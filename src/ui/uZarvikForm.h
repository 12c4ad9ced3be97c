// The main window: fourteen inputs with their units, the two modes, the unit standards, results.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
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

 signals:
  // Emitted at the end of every run of the calculation, whatever it showed.
  void Recalculated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectControls();
  void FormCreate();
  void FormDestroy();
  void Paint(QPainter& canvas);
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
  void ShowInput(int slot);
  void SetValueText(int slot, const QString& text);

  std::unique_ptr<::Ui::ZarvikForm> ui;
  DecimalKeyFilter* keyFilter = nullptr;
  QAction* actConfigure = nullptr;

  SlotArray Slots;
  std::array<QWidget*, kLastSlot + 1> ValueControls{};
  std::array<QComboBox*, kLastInputSlot + 1> UnitBoxes{};
  bool ColdRecovery = false;
  std::array<QColor, 2> PanelColors;
  std::array<QColor, 2> BarColors;
  TCfgForm* CfgForm = nullptr;
};

}  // namespace zarvik
