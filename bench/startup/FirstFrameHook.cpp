// Linked into a copy of the program: watches the application from its creation on and reports
// the first painted frame, so that the program's own start path is measured unchanged.
#include <QCoreApplication>

#include "FirstFrame.h"

namespace {

void WatchForTheFirstFrame() {
  new zarvik::bench::FirstFrameProbe(*QCoreApplication::instance());  // owned by the application
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheFirstFrame)
