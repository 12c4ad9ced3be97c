// The main window: fourteen inputs with their units, the two modes, the unit standards, results.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "Calculation.h"
#include "FeatureMenu.h"
#include "QtText.h"

class QAction;
class QComboBox;
class QMenu;
class QPainter;

namespace Ui {
class ZarvikForm;
}

namespace zarvik {

class Canvas;
class CaseDocument;
struct CaseInput;
struct CaseSeason;
class DecimalKeyFilter;
struct Settings;
class TCfgForm;

class TZarvikForm : public QWidget {
  Q_OBJECT
 public:
  // A window over a case document of its own, or over `document`, which outlives the window.
  explicit TZarvikForm(QWidget* parent = nullptr);
  explicit TZarvikForm(CaseDocument& document, QWidget* parent = nullptr);
  ~TZarvikForm() override;
  TZarvikForm(const TZarvikForm&) = delete;
  TZarvikForm& operator=(const TZarvikForm&) = delete;
  TZarvikForm(TZarvikForm&&) = delete;
  TZarvikForm& operator=(TZarvikForm&&) = delete;

  // The case the window shows; every view of it reads and changes it there.
  [[nodiscard]] CaseDocument& Document() { return *document_; }

  // What tests and the features' dialogs read and drive (uZarvikFormAccess.cpp). Every change
  // goes through the same handlers as the user's own action.
  [[nodiscard]] const SlotArray& CurrentSlots() const { return Slots; }
  [[nodiscard]] const Settings& CurrentSettings() const;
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
  // Opens a case file as the window menu's entry does once a file is chosen; false when refused.
  bool OpenCase(const QString& path);

 signals:
  // Emitted at the end of every run of the calculation, whatever it showed.
  void Recalculated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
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
  void ShowWindowMenu(QMenu& menu, const QPoint& globalPos, bool belowEditEntries);

  [[nodiscard]] bool IPStandard() const;
  [[nodiscard]] bool ShowableInItem(int slot, int item);
  [[nodiscard]] int ShownItem(int slot) const;
  void ShowInput(int slot);
  void SetValueText(int slot, const QString& text);

  // The window as a view of its document (uZarvikFormDocument.cpp).
  void AttachDocument();
  void DocumentChanged(unsigned changes, const void* origin);
  void ShowCase();
  void ShowMode(bool cold, const CaseSeason& season);
  void ShowSeason(const CaseSeason& season);
  void ShowFileState();
  [[nodiscard]] std::string_view EditText(int slot, ShortUtf8Buffer& buffer,
                                          QByteArray& spill) const;
  [[nodiscard]] CaseInput ShownInput(int slot) const;
  [[nodiscard]] CaseSeason ShownSeason() const;
  [[nodiscard]] bool DocumentShowsWindowMode() const;
  void PublishInputs(std::initializer_list<int> changed);
  void PublishMode();

  std::unique_ptr<::Ui::ZarvikForm> ui;
  DecimalKeyFilter* keyFilter = nullptr;
  QAction* actConfigure = nullptr;
  QAction* actConfigureInEdit = nullptr;
  FeatureSet Features;
  QString CaptionSuffix;
  std::unique_ptr<CaseDocument> ownDocument_;
  CaseDocument* document_ = nullptr;
  int documentListener_ = 0;

  SlotArray Slots;
  std::array<QWidget*, kLastSlot + 1> ValueControls{};
  std::array<QComboBox*, kLastInputSlot + 1> UnitBoxes{};
  bool ColdRecovery = false;
  std::array<QColor, 2> PanelColors;
  std::array<QColor, 2> BarColors;
  TCfgForm* CfgForm = nullptr;
};

// As TZarvikForm::OpenCase.
bool OpenCaseFile(TZarvikForm& form, const QString& path);

}  // namespace zarvik
