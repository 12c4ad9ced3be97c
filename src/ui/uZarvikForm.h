// The main window: a view of its case document. Fourteen inputs with their units, the two modes,
// the unit standards and the nine results, all rendered from the document; every edit, pick and
// switch is handed to it.
//
// The class is spread over files of one concern each:
//   uZarvikForm.cpp          construction, the controls' wiring to the document
//   ZarvikFormView.cpp       rendering the document: edits, units, check boxes, results, caption
//   ZarvikFormPaint.cpp      the painted bands and texts, the window's shape, the mode's layout
//   ZarvikFormMenu.cpp       the window menu: features, undo and redo, the settings dialog
//   uZarvikFormAccess.cpp    what tests and the features read and drive
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "Calculation.h"
#include "FeatureMenu.h"

class QAction;
class QComboBox;
class QMenu;

namespace Ui {
class ZarvikForm;
}

namespace zarvik {

class Canvas;
class CaseDocument;
struct CaseChanges;
class DecimalKeyFilter;
struct Settings;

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
  [[nodiscard]] const CaseDocument& Document() const { return *document_; }

  // What tests and the features' dialogs read and drive (uZarvikFormAccess.cpp). Every change
  // goes through the same controls as the user's own action.
  [[nodiscard]] const Settings& CurrentSettings() const;
  [[nodiscard]] bool IsColdRecovery() const;
  [[nodiscard]] bool IsIPStandard() const;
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

  // The window's shape: the whole window but the pixels of the brand letters. It shapes the
  // native window alone, not the widget, so that the painting of the window and of its controls
  // is not clipped to this region of many rectangles; QWidget's own mask stays empty, and these
  // two stand in for QWidget's.
  [[nodiscard]] QRegion mask() const { return shape_; }
  void clearMask();

 signals:
  // Emitted each time the results shown were rendered anew, whatever they show.
  void Recalculated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Build();
  void ConnectControls();
  void FormCreate();
  void FormDestroy();

  // The user's actions, handed to the document (uZarvikForm.cpp).
  void edParamChange(int slot, const QString& text);
  void edKeyPress(QObject* sender, QChar& key);
  void cbJednChange(int slot, int item);
  void cbOdzStdClick(int tag, bool checked);

  // Rendering (ZarvikFormView.cpp).
  void DocumentChanged(const CaseChanges& changes);
  void ShowMode();
  void ShowUnits();
  void ShowInput(int slot);
  void ShowResults();
  void ShowFileState();
  void SetValueText(int slot, const QString& text);

  // Painting and layout (ZarvikFormPaint.cpp).
  void Paint(Canvas& canvas);
  void UpdateWindowShape();
  void ApplyWindowShape();
  void ApplyModeLayout();

  // The window menu (ZarvikFormMenu.cpp).
  void CreateMenuActions();
  void ShowWindowMenu(QMenu& menu, const QPoint& globalPos, bool belowEditEntries);
  void ShowSettingsDialog();

  std::unique_ptr<::Ui::ZarvikForm> ui;
  DecimalKeyFilter* keyFilter = nullptr;
  QAction* actConfigure = nullptr;
  QAction* actConfigureInEdit = nullptr;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
  FeatureSet Features;
  std::unique_ptr<CaseDocument> ownDocument_;
  CaseDocument* document_ = nullptr;
  bool settingsDialogOpen_ = false;
  QRegion shape_;
  // The fonts of the painted texts (ZarvikFormPaint.cpp).
  struct PaintedFonts {
    PaintedFonts();
    QFont brand, title, bar;
  };
  PaintedFonts fonts_;

  std::array<QWidget*, kLastSlot + 1> ValueControls{};
  std::array<QComboBox*, kLastInputSlot + 1> UnitBoxes{};
  std::array<QColor, 2> PanelColors;
  std::array<QColor, 2> BarColors;
};

// As TZarvikForm::OpenCase.
bool OpenCaseFile(TZarvikForm& form, const QString& path);

}  // namespace zarvik
