// The main window as a view of its case document: the edits, the unit drop-downs, the check boxes,
// the nine result labels and the caption show what the document holds, and are rewritten only
// where the document announces a change. A text written here raises the edit's notification like
// a typed one; the document finds it is what it holds and nothing happens.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>

#include "Accessibility.h"
#include "CaseDocument.h"
#include "QtText.h"
#include "UnitStandards.h"
#include "uZarvikForm.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

void TZarvikForm::DocumentChanged(const CaseChanges& changes) {
  if (changes.Has(kModeChanged | kCaseReplaced)) ShowMode();
  if (changes.Has(kShownInputsChanged | kModeChanged | kCaseReplaced)) {
    // The inputs in the order the change touched them, then the others it names; e1 always
    // shows e2's share, whatever was typed into it.
    std::uint32_t left = changes.inputs | (1U << kE1Slot);
    for (std::uint8_t k = 0; k < changes.ordered; ++k) {
      ShowInput(changes.order.at(k));
      left &= ~(1U << changes.order.at(k));
    }
    for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
      if (((left >> n) & 1U) != 0U) ShowInput(n);
    }
  }
  if (changes.Has(kResultsChanged | kSettingsChanged | kCaseReplaced)) ShowResults();
  ShowFileState();
  // A new mode repaints the whole window at once, its colours and texts together.
  if (changes.Has(kRecoveryModeChanged)) repaint();
}

// The mode's and the standard's check boxes, colours, controls and drop-down items.
void TZarvikForm::ShowMode() {
  const bool cold = document_->ColdRecovery();
  const bool ip = document_->Standard() == UnitStandard::IP;
  ui->cbOdzyskChlodu->setChecked(cold);
  ui->cbOdzyskCiepla->setChecked(!cold);
  ui->cbISO->setChecked(!ip);
  ui->cbIP->setChecked(ip);
  ApplyModeLayout();
  ShowUnits();
}

// Each drop-down offers the units of the standard and shows the input's.
void TZarvikForm::ShowUnits() {
  const UnitStandard standard = document_->Standard();
  std::unique_ptr<TMetricClass> names;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    QComboBox* box = UnitBoxes[index];
    const std::string_view mask = UnitMasks[index][static_cast<std::size_t>(standard)];
    names = Slot(n).create();
    QStringList items;
    for (std::size_t k = 0; k < mask.size(); ++k) {
      if (mask[k] != '1') continue;
      names->UnitIndex = static_cast<std::int32_t>(k);
      items << ToQString(names->UnitName());
    }
    bool same = box->count() == items.size();
    for (int item = 0; same && item < items.size(); ++item)
      same = box->itemText(item) == items[item];
    if (!same) {
      box->clear();
      box->addItems(items);
    }
    box->setCurrentIndex(document_->ShownUnitItem(n));
  }
}

// The text of an input and its drop-down. Only a text that differs is written: writing an edit's
// text moves its cursor and clears its own undo.
void TZarvikForm::ShowInput(int n) {
  {
    const auto index = static_cast<std::size_t>(n);
    const CaseInput& input = document_->ShownInput(n);
    QComboBox* box = UnitBoxes[index];
    const int item = document_->ShownUnitItem(n);
    if (box->currentIndex() != item) box->setCurrentIndex(item);
    auto* edit = qobject_cast<QLineEdit*>(ValueControls[index]);
    const QString text = input.text ? QString::fromStdString(*input.text) : QString();
    if (edit->text() != text) edit->setText(text);
  }
}

// The nine result labels: the results in their display units, or the red correction message of a
// failed check; after an overflow they stay as they were and the headline is black.
void TZarvikForm::ShowResults() {
  const SeasonResult& results = document_->Results();
  QPalette palette = ui->lblC3->palette();
  const bool failed = !results.overflowed && results.verdict != Verdict::Results;
  palette.setColor(QPalette::WindowText, failed ? Qt::red : Qt::black);
  ui->lblC3->setPalette(palette);
  if (results.overflowed) {
    emit Recalculated();
    return;
  }
  if (failed) {
    SetValueText(kLastSlot, ToQString(CorrectionMessage(results.verdict)));
    for (int n = kFirstResultSlot; n < kLastSlot; ++n) SetValueText(n, QString());
  } else {
    for (int n = kFirstResultSlot; n <= kLastSlot; ++n)
      SetValueText(n, QString::fromStdString(document_->ResultText(n)));
  }
  emit Recalculated();
}

void TZarvikForm::SetValueText(int slot, const QString& text) {
  auto* label = qobject_cast<QLabel*>(ValueControls[static_cast<std::size_t>(slot)]);
  if (label == nullptr || label->text() == text) return;
  const QString oldText = label->text();
  label->setText(text);
  AnnounceTextChange(*label, oldText);
}

// The caption names the mode and an open case, and marks its unsaved changes.
void TZarvikForm::ShowFileState() {
  const QString mode = document_->ColdRecovery() ? QStringLiteral("Zarvik energii chłodu")
                                                 : QStringLiteral("Zarvik energii ciepła");
  const QString title =
      document_->HasFile()
          ? mode + QStringLiteral(" – %1[*]")
                       .arg(ToQString(CaseTitle(document_->Value(), document_->Path())))
          : mode;
  if (windowTitle() != title) setWindowTitle(title);
  // Setting the mark costs a caption update even when it does not change, on every keystroke.
  if (isWindowModified() != document_->Modified()) setWindowModified(document_->Modified());
}

}  // namespace zarvik
