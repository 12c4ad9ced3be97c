// The help window (the user's manual, read from the file the package installs) and "O programie".
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class HelpDialog;
class AboutDialog;
}  // namespace Ui

namespace zarvik {

// Where the manual may be, in the order they are tried: installed beside the program
// (<prefix>/share/zarvik/manual.md for <prefix>/bin/zarvik), then the source tree of a build-tree
// run.
QStringList ManualCandidates();
// The first of them that exists, or an empty string.
QString ManualFile();

// The manual as a Markdown page with its pictures; a missing manual is said in its place.
class THelpDialog : public QDialog {
  Q_OBJECT
 public:
  explicit THelpDialog(QWidget* parent);
  ~THelpDialog() override;
  THelpDialog(const THelpDialog&) = delete;
  THelpDialog& operator=(const THelpDialog&) = delete;
  THelpDialog(THelpDialog&&) = delete;
  THelpDialog& operator=(THelpDialog&&) = delete;

  // The file shown, empty when none was found.
  [[nodiscard]] QString Shown() const { return shown_; }

 private:
  std::unique_ptr<::Ui::HelpDialog> ui;
  QString shown_;
};

// The program's version, the settings file in use, the manual, and the libraries the program is
// shipped with and their licences.
QString AboutText();

class TAboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutDialog(QWidget* parent);
  ~TAboutDialog() override;
  TAboutDialog(const TAboutDialog&) = delete;
  TAboutDialog& operator=(const TAboutDialog&) = delete;
  TAboutDialog(TAboutDialog&&) = delete;
  TAboutDialog& operator=(TAboutDialog&&) = delete;

 private:
  std::unique_ptr<::Ui::AboutDialog> ui;
};

}  // namespace zarvik
