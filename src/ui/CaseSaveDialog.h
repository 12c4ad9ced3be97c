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

 private:
  void btnBrowseClick();
  void SaveClick();

  std::unique_ptr<::Ui::CaseSaveDialog> ui;
};

}  // namespace zarvik
