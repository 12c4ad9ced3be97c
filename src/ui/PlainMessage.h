// Message boxes whose texts are always plain text: a text from a file or an argument (a case
// name, a unit, a path) is shown as written and never read as markup or followed as a link.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zarvik {

void ShowPlainWarning(QWidget* parent, const QString& title, const QString& text);
void ShowPlainInformation(QWidget* parent, const QString& title, const QString& text);

}  // namespace zarvik
