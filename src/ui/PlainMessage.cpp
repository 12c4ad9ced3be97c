/*
 * Both public functions pass their icon to ShowPlain, which shows a box with one OK button and
 * returns once it is closed.
 */
#include "PlainMessage.h"

namespace zarvik {
namespace {

void ShowPlain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("PlainMessageBox"));
  // The default, Qt::AutoText, would guess from the text whether it is markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowPlainWarning(QWidget* parent, const QString& title, const QString& text) {
  ShowPlain(parent, QMessageBox::Warning, title, text);
}

void ShowPlainInformation(QWidget* parent, const QString& title, const QString& text) {
  ShowPlain(parent, QMessageBox::Information, title, text);
}

}  // namespace zarvik
