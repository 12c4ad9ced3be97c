// The dialog of "Zapisz przypadek ...": the case's name, its notes and the file to write.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CaseSaveDialog;
}

namespace zarvik {

class TCaseSaveDialog : public QDialog {
  Q_OBJECT
 public:
  TCaseSaveDialog(QWidget* parent, const QString& name, const QString& notes, const QString& file);
  ~TCaseSaveDialog() override;
  TCaseSaveDialog(const TCaseSaveDialog&) = delete;
  TCaseSaveDialog& operator=(const TCaseSaveDialog&) = delete;
  TCaseSaveDialog(TCaseSaveDialog&&) = delete;
  TCaseSaveDialog& operator=(TCaseSaveDialog&&) = delete;

  [[nodiscard]] QString Name() const;
  [[nodiscard]] QString Notes() const;
  // The file name with the case suffix added when it has none.
  [[nodiscard]] QString FilePath() const;
  // The case's own file: saving over it asks nothing.
  void AcceptOverwriting(const QString& file) { confirmed_ = file; }

 private:
  void btnBrowseClick();
  void SaveClick();
  // True when `path` is no existing file, or the user agreed to replace it.
  bool MayOverwrite(const QString& path);

  std::unique_ptr<::Ui::CaseSaveDialog> ui;
  QString confirmed_;  // a file the user already agreed to replace
};

}  // namespace zarvik
