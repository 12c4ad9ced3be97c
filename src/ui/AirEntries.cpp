// The moist-air tool's window-menu entry.
#include "AirEntries.h"

#include <QPointer>
#include <memory>

#include "uAirForm.h"

namespace zarvik {

void InstallAirEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries) {
  auto* action = new QAction(QStringLiteral("Powietrze wil&gotne ..."), &window);
  action->setObjectName(QStringLiteral("actAir"));
  // The triggered slot is a const lambda, so the guarded pointer sits behind a shared_ptr it can
  // still assign through. QPointer turns null if the dialog is destroyed, and the next use creates
  // another.
  auto dialog = std::make_shared<QPointer<TAirForm>>();
  QObject::connect(action, &QAction::triggered, &window, [&window, &document, dialog] {
    if (dialog->isNull()) *dialog = new TAirForm(window, document);
    dialog->data()->OpenWithKeptInputs();
  });
  entries.append(action);
}

}  // namespace zarvik
