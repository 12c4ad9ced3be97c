// The annual dialog's window-menu entry and its reading of the case document.
#include "YearEntries.h"

#include <QPointer>
#include <memory>

#include "CaseDocument.h"
#include "SettingsStore.h"
#include "uYearForm.h"
#include "uZarvikForm.h"

namespace zarvik {

SeasonMemory::SeasonMemory(CaseDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  setObjectName(QStringLiteral("YearSeasonMemory"));
}

SeasonInputs SeasonMemory::Season(bool cold) const {
  return document_.SeasonValues(cold, StartValues);
}

AnnualToolState::AnnualToolState(CaseDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
  setObjectName(QStringLiteral("AnnualToolState"));
  listener_ = document_.Subscribe([this](unsigned changes, const void* origin) {
    if (origin != this && (changes & (kAnnualInputsChanged | kCaseReplaced)) != 0)
      emit InputsChanged();
  });
}

AnnualToolState::~AnnualToolState() { document_.Unsubscribe(listener_); }

AnnualInputs AnnualToolState::Inputs() const { return document_.Annual(); }

void AnnualToolState::Keep(const AnnualInputs& inputs) {
  document_.SetAnnualInputs(inputs, this);
  emit InputsKept();
}

void InstallYearEntries(TZarvikForm& window, CaseDocument& document, QList<QAction*>& entries) {
  auto* annual = new AnnualToolState(document, &window);
  auto* memory = new SeasonMemory(document, &window);
  auto* action = new QAction(QStringLiteral("Opłacalność &roczna ..."), &window);
  action->setObjectName(QStringLiteral("actYear"));
  auto dialog = std::make_shared<QPointer<TYearForm>>();
  QObject::connect(action, &QAction::triggered, &window, [&window, memory, annual, dialog] {
    if (dialog->isNull()) *dialog = new TYearForm(window, *memory, *annual);
    TYearForm* year = dialog->data();
    year->show();
    year->raise();
    year->activateWindow();
  });
  entries.append(action);
}

}  // namespace zarvik
