// The main window's access for tests and the features beyond the calculator: each change goes
// through the control the user would use, so that the window ends exactly as if the user had
// done it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "CaseDocument.h"
#include "uZarvikForm.h"
#include "ui_uZarvikForm.h"

namespace zarvik {

const Settings& TZarvikForm::CurrentSettings() const { return document_->CurrentSettings(); }

bool TZarvikForm::IsColdRecovery() const { return document_->ColdRecovery(); }

bool TZarvikForm::IsIPStandard() const { return document_->Standard() == UnitStandard::IP; }

void TZarvikForm::SwitchRecoveryMode(bool cold) {
  if (cold == IsColdRecovery()) return;
  (cold ? ui->cbOdzyskChlodu : ui->cbOdzyskCiepla)->setChecked(true);
}

void TZarvikForm::SwitchUnitStandard(bool ip) {
  if (ip == IsIPStandard()) return;
  (ip ? ui->cbIP : ui->cbISO)->setChecked(true);
}

bool TZarvikForm::PickUnit(int slot, const QString& unitName) {
  if (!IsInputSlot(slot)) return false;
  QComboBox* box = UnitBoxes[static_cast<std::size_t>(slot)];
  const int item = box->findText(unitName, Qt::MatchExactly);
  if (item < 0) return false;
  box->setCurrentIndex(item);
  emit box->activated(item);  // as the user's pick
  return true;
}

bool TZarvikForm::TypeValue(int slot, const QString& text) {
  if (!IsInputSlot(slot)) return false;
  auto* edit = qobject_cast<QLineEdit*>(ValueControls[static_cast<std::size_t>(slot)]);
  if (edit == nullptr) return false;
  edit->selectAll();
  edit->insert(text);  // as typed: undoable, and its textChanged reaches the document
  return true;
}

QString TZarvikForm::ValueText(int slot) const {
  if (slot < kFirstInputSlot || slot > kLastSlot) return {};
  const QWidget* control = ValueControls[static_cast<std::size_t>(slot)];
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

bool TZarvikForm::OpenCase(const QString& path) { return OpenCaseFile(Features, path); }

bool OpenCaseFile(TZarvikForm& form, const QString& path) { return form.OpenCase(path); }

}  // namespace zarvik
