// The one application-wide handler for errors that escape an event handler.
#pragma once

#include <QString>

namespace zarvik {

// Shows `description` (a full stop appended when it does not end in one) in an error message box
// captioned with the application title; the program then goes on running.
void ReportApplicationError(const QString& description);

}  // namespace zarvik
