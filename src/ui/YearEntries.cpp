// The annual dialog's window-menu entry.
#include "YearEntries.h"

#include <QPointer>
#include <memory>

#include "ClimateState.h"
#include "uYearForm.h"

namespace zarvik {

// Triggering the entry shows, raises and activates one shared dialog. The handler's QPointer turns
// null by itself when that dialog is destroyed; the next trigger then builds another, which is
// handed the same `climate` object and not a fresh one.
void InstallYearEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries) {
  auto* climate = new ClimateToolState(document, &window);
  auto* action = new QAction(QStringLiteral("Opłacalność &roczna ..."), &window);
  action->setObjectName(QStringLiteral("actYear"));
  auto dialog = std::make_shared<QPointer<TYearForm>>();
  QObject::connect(action, &QAction::triggered, &window, [&window, &document, climate, dialog] {
    if (dialog->isNull()) *dialog = new TYearForm(window, document, *climate);
    TYearForm* year = dialog->data();
    year->show();
    year->raise();
    year->activateWindow();
  });
  entries.append(action);
}

}  // namespace zarvik
