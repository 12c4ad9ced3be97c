// The dialog of "Zapisz przypadek ...": name, notes and file of the case, checked before saving.
#include "CaseSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "CaseFile.h"
#include "ui_CaseSaveDialog.h"

namespace zarvik {

namespace {
// Built from pointer and length, so the constant need not end in a null character.
const QString kSuffix =
    QString::fromLatin1(kCaseFileSuffix.data(), static_cast<qsizetype>(kCaseFileSuffix.size()));
}

TCaseSaveDialog::TCaseSaveDialog(QWidget* parent, const QString& name, const QString& notes,
                                 const QString& file)
    : QDialog(parent), ui(new ::Ui::CaseSaveDialog) {
  ui->setupUi(this);
  ui->buttonBox->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Zapisz"));
  ui->buttonBox->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("btnSave"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  // A case file holds no more than this (CaseFile.h), so a saved case always opens again.
  ui->edName->setMaxLength(static_cast<int>(kMaxCaseNameLength));
  ui->edName->setText(name);
  ui->edNotes->setPlainText(notes);
  ui->edFile->setText(file);
  connect(ui->btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
  // Save leads to SaveClick rather than straight to accept(), so the dialog closes as accepted
  // only after all checks pass.
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, [this] { SaveClick(); });
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TCaseSaveDialog::~TCaseSaveDialog() = default;

// Surrounding spaces are cut from the name, while the notes are returned exactly as typed.
QString TCaseSaveDialog::Name() const { return ui->edName->text().trimmed(); }
QString TCaseSaveDialog::Notes() const { return ui->edNotes->toPlainText(); }

// Any name ending in .json, in whatever case, is kept: "a.JSON" stays, while " a " becomes "a"
// plus the case suffix. An empty field gives an empty path, not a bare suffix, and SaveClick
// relies on that.
QString TCaseSaveDialog::FilePath() const {
  QString path = ui->edFile->text().trimmed();
  if (!path.isEmpty() && !path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
    path += kSuffix;
  return path;
}

// Cancelling the file dialog leaves both the field and the confirmed path as they were.
void TCaseSaveDialog::btnBrowseClick() {
  QFileDialog dialog(this, QStringLiteral("Plik przypadku"), ui->edFile->text(),
                     QStringLiteral("Przypadki Zarvik (*%1);;Wszystkie pliki (*)").arg(kSuffix));
  dialog.setObjectName(QStringLiteral("CaseFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    ui->edFile->setText(dialog.selectedFiles().first());
    confirmed_ = FilePath();  // the file dialog asked already
  }
}

// Asks only about an existing regular file that was not confirmed before. Paths are compared in
// absolute form, so a relative and a full spelling of one file match. The confirmation holds for
// that file alone: typing another existing name brings the question back.
bool TCaseSaveDialog::MayOverwrite(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists() || !file.isFile()) return true;
  if (!confirmed_.isEmpty() && file.absoluteFilePath() == QFileInfo(confirmed_).absoluteFilePath())
    return true;
  QMessageBox box(QMessageBox::Question, windowTitle(),
                  QStringLiteral("Plik „%1” już istnieje.\nCzy chcesz go zastąpić?").arg(path),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("OverwriteCaseBox"));
  box.setTextFormat(Qt::PlainText);  // the path as typed, never as markup
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
  // Enter and Escape both answer No, so replacing a file takes a deliberate choice.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// Checks run from the file name through the notes to overwriting, so the overwrite question comes
// only when the rest is in order. Each failure puts the focus on the field concerned and keeps the
// dialog open.
void TCaseSaveDialog::SaveClick() {
  if (FilePath().isEmpty()) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("Podaj nazwę pliku przypadku."));
    ui->edFile->setFocus();
    return;
  }
  // Counts code points, not the UTF-16 units of QString::size(): an emoji outside the basic plane
  // counts as 1 here but as 2 there.
  if (const auto length = static_cast<std::size_t>(Notes().toUcs4().size());
      length > kMaxCaseNotesLength) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Uwagi mogą mieć najwyżej %1 znaków, a mają %2. Skróć je.")
                             .arg(kMaxCaseNotesLength)
                             .arg(length));
    ui->edNotes->setFocus();
    return;
  }
  if (!MayOverwrite(FilePath())) {
    ui->edFile->setFocus();
    // With the whole path selected, typing replaces it at once.
    ui->edFile->selectAll();
    return;
  }
  accept();
}

}  // namespace zarvik
