// Case files in the window: what is saved is read from the window, what is opened is put back
// through the window's own handlers (mode, standard, unit picks, typing), so the window ends as
// if the user had done it. The case's other season is kept here while the window shows one.
#include "CaseEntries.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "AirEntries.h"
#include "CaseFile.h"
#include "CaseReport.h"
#include "CaseSaveDialog.h"
#include "LazyModule.h"
#include "ReportPreviewInterface.h"
#include "SettingsStore.h"
#include "YearEntries.h"
#include "uZarvikForm.h"

namespace zarvik {
namespace {

const QString kSessionName = QStringLiteral("CaseSession");
const QString kSuffix =
    QString::fromLatin1(kCaseFileSuffix.data(), static_cast<qsizetype>(kCaseFileSuffix.size()));

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::filesystem::path FsPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The case behind the window: its file, name, notes, the season not shown and what was saved.
class CaseSession : public QObject {
 public:
  explicit CaseSession(TZarvikForm& form) : QObject(&form), form_(form) {
    setObjectName(kSessionName);
    // The season being left is kept, so that a case saved later holds both.
    connect(&form_, &TZarvikForm::ModeAboutToSwitch, this, [this] { ModeAboutToSwitch(); });
  }

  void SaveEntry();
  void OpenEntry();
  void ReportEntry();
  void FillRecentMenu(QMenu& menu);
  // The recent-cases submenu: not a child widget of the window, owned here.
  QMenu* RecentMenu() {
    if (!recentMenu_) {
      recentMenu_ = std::make_unique<QMenu>();
      recentMenu_->setObjectName(QStringLiteral("RecentCasesMenu"));
    }
    return recentMenu_.get();
  }
  bool Open(const QString& path);
  [[nodiscard]] std::optional<CaseSeason> Left(bool coldRecovery) const;

 private:
  [[nodiscard]] CaseSeason ShownSeason() const;
  [[nodiscard]] Case CaptureCase() const;
  void ApplySeason(const CaseSeason& season);
  void ModeAboutToSwitch();
  void RestoreShownSeason();
  bool SaveTo(const QString& path, const QString& name, const QString& notes);
  void BecomeCurrent(const QString& path);
  void UpdateModified();
  [[nodiscard]] bool Modified() const { return current_ && CaptureCase() != saved_; }
  // Asks what to do with unsaved changes; true when the window may go on (saved or discarded).
  bool MayDiscardChanges();
  void AddRecent(const QString& path);

  TZarvikForm& form_;
  QString path_;
  std::string name_;
  std::string notes_;
  std::optional<CaseSeason> cold_;  // the seasons last left, by mode
  std::optional<CaseSeason> heat_;
  UnitStandard coldStandard_ = UnitStandard::ISO;  // the standard each was left in
  UnitStandard heatStandard_ = UnitStandard::ISO;
  bool current_ = false;  // a case was opened or saved: its changes are tracked
  bool applying_ = false;
  Case saved_;
  QMetaObject::Connection tracking_;
  std::unique_ptr<QMenu> recentMenu_;
};

CaseSeason CaseSession::ShownSeason() const {
  CaseSeason season;
  const SlotArray& quantities = form_.CurrentSlots();
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    CaseInput& input = season.inputs[index];
    input.value = quantities[index]->BaseValue;
    input.unit = std::string(quantities[index]->UnitName());
    input.text = form_.ValueText(n).toStdString();
  }
  return season;
}

// A season left in another standard, as a change of standard leaves the window: every unit at
// the standard's default, the values kept.
std::optional<CaseSeason> InStandard(std::optional<CaseSeason> season, UnitStandard leftIn,
                                     UnitStandard standard) {
  if (!season || leftIn == standard) return season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    CaseInput& input = season->inputs[static_cast<std::size_t>(n)];
    input.unit = DefaultUnitName(n, standard);
    input.text.reset();
  }
  return season;
}

std::optional<CaseSeason> CaseSession::Left(bool coldRecovery) const {
  const UnitStandard standard = form_.IsIPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  return coldRecovery ? InStandard(cold_, coldStandard_, standard)
                      : InStandard(heat_, heatStandard_, standard);
}

Case CaseSession::CaptureCase() const {
  Case value;
  value.name = name_;
  value.notes = notes_;
  value.coldRecovery = form_.IsColdRecovery();
  value.standard = form_.IsIPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  value.decimals = Precisions;
  value.programVersion = std::string(ProgramVersion());
  value.cold = Left(true);
  value.heat = Left(false);
  value.Season(value.coldRecovery) = ShownSeason();
  // The tools' inputs as they stand, whether or not their dialogs were opened.
  if (const AirToolState* air = AirToolStateOf(form_))
    value.moistAir = AirInputsToShow(form_, *air);
  if (const AnnualToolState* annual = AnnualToolStateOf(form_)) value.annual = annual->Inputs();
  return value;
}

// Units first (a pick redisplays and reads back), then the texts as typed; e1 last, because
// every other input rewrites it.
void CaseSession::ApplySeason(const CaseSeason& season) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    form_.PickUnit(n, Q(season.inputs[static_cast<std::size_t>(n)].unit));
  const auto type = [this, &season](int n) {
    const auto index = static_cast<std::size_t>(n);
    const QString text = Q(InputDisplayText(n, season.inputs[index], Precisions[index]));
    // The same text raises no change: clear it first so that the edit reads the text back.
    if (form_.ValueText(n) == text) form_.TypeValue(n, QString());
    form_.TypeValue(n, text);
  };
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    if (n != 12) type(n);
  }
  type(12);
}

void CaseSession::ModeAboutToSwitch() {
  if (applying_) return;
  const UnitStandard standard = form_.IsIPStandard() ? UnitStandard::IP : UnitStandard::ISO;
  if (form_.IsColdRecovery()) {
    cold_ = ShownSeason();
    coldStandard_ = standard;
  } else {
    heat_ = ShownSeason();
    heatStandard_ = standard;
  }
  // The switch itself loads the start values; the case's own season follows once it is done.
  if (current_) QTimer::singleShot(0, this, [this] { RestoreShownSeason(); });
}

void CaseSession::RestoreShownSeason() {
  const std::optional<CaseSeason> season = Left(form_.IsColdRecovery());
  if (current_ && season) {
    applying_ = true;
    ApplySeason(*season);
    applying_ = false;
  }
  UpdateModified();
}

void CaseSession::UpdateModified() {
  if (!current_ || applying_) return;
  form_.setWindowModified(Modified());
}

void CaseSession::BecomeCurrent(const QString& path) {
  path_ = path;
  current_ = true;
  saved_ = CaptureCase();
  const QString title = Q(CaseTitle(saved_, FsPath(path)));
  form_.SetCaptionSuffix(QStringLiteral(" – %1[*]").arg(title));
  form_.setWindowModified(false);
  if (!tracking_) {
    tracking_ = connect(&form_, &TZarvikForm::Recalculated, this, [this] { UpdateModified(); });
    // The tools' inputs belong to the case too.
    if (const AirToolState* air = AirToolStateOf(form_))
      connect(air, &AirToolState::InputsChanged, this, [this] { UpdateModified(); });
    if (const AnnualToolState* annual = AnnualToolStateOf(form_)) {
      connect(annual, &AnnualToolState::InputsChanged, this, [this] { UpdateModified(); });
      connect(annual, &AnnualToolState::InputsKept, this, [this] { UpdateModified(); });
    }
    form_.SetCloseGuard([this] { return MayDiscardChanges(); });
  }
  AddRecent(path);
}

bool CaseSession::SaveTo(const QString& path, const QString& name, const QString& notes) {
  const std::string oldName = name_;
  const std::string oldNotes = notes_;
  name_ = name.toStdString();
  notes_ = notes.toStdString();
  std::string error;
  if (!SaveCase(FsPath(path), CaptureCase(), &error)) {
    name_ = oldName;
    notes_ = oldNotes;
    QMessageBox::warning(&form_, QStringLiteral("Zapisz przypadek"), Q(error));
    return false;
  }
  BecomeCurrent(path);
  return true;
}

void CaseSession::SaveEntry() {
  QString file = path_;
  if (file.isEmpty()) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    file = QDir(folder).filePath(QStringLiteral("przypadek") + kSuffix);
  }
  TCaseSaveDialog dialog(&form_, Q(name_), Q(notes_), file);
  if (!path_.isEmpty()) dialog.AcceptOverwriting(path_);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveTo(dialog.FilePath(), dialog.Name(), dialog.Notes());
}

bool CaseSession::MayDiscardChanges() {
  if (!Modified()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Niezapisane zmiany"),
                  QStringLiteral("Przypadek „%1” ma niezapisane zmiany. Zapisać je?")
                      .arg(Q(CaseTitle(saved_, FsPath(path_)))),
                  QMessageBox::NoButton, &form_);
  box.setObjectName(QStringLiteral("UnsavedCaseBox"));
  QPushButton* save = box.addButton(QStringLiteral("&Zapisz"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QStringLiteral("&Nie zapisuj"), QMessageBox::DestructiveRole);
  box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.exec();
  if (box.clickedButton() == discard) {
    // Asked once: the window closes (or the other case opens) without asking again.
    saved_ = CaptureCase();
    form_.setWindowModified(false);
    return true;
  }
  if (box.clickedButton() == save) return SaveTo(path_, Q(name_), Q(notes_));
  return false;
}

bool CaseSession::Open(const QString& path) {
  const CaseReadResult read = LoadCase(FsPath(path));
  if (!read.value) {
    QMessageBox::warning(&form_, QStringLiteral("Otwórz przypadek"), Q(read.error));
    return false;
  }
  if (!MayDiscardChanges()) return false;
  const Case& value = *read.value;
  applying_ = true;
  // The season not shown runs first, in its own mode, so that the labels the shown mode hides
  // hold what that season computed, as when the user left it.
  const bool other = !value.coldRecovery;
  form_.SwitchRecoveryMode(value.Season(other) ? other : value.coldRecovery);
  form_.SwitchUnitStandard(value.standard == UnitStandard::IP);
  // Decimal places apply for this run of the program, as the settings dialog's "Ok" does.
  Precisions = value.decimals;
  if (value.Season(other)) {
    ApplySeason(*value.Season(other));
    form_.SwitchRecoveryMode(value.coldRecovery);
  }
  ApplySeason(*value.Season(value.coldRecovery));
  applying_ = false;
  name_ = value.name;
  notes_ = value.notes;
  cold_ = value.cold;
  heat_ = value.heat;
  coldStandard_ = value.standard;
  heatStandard_ = value.standard;
  // A case from before the tools leaves their inputs as they are.
  if (AirToolState* air = AirToolStateOf(form_); air != nullptr && value.moistAir)
    air->SetInputs(*value.moistAir);
  if (AnnualToolState* annual = AnnualToolStateOf(form_); annual != nullptr && value.annual)
    annual->SetInputs(*value.annual);
  BecomeCurrent(path);
  if (!read.notices.empty()) {
    QStringList notices;
    for (const std::string& notice : read.notices) notices << Q(notice);
    QMessageBox::information(&form_, QStringLiteral("Otwórz przypadek"),
                             notices.join(QLatin1Char('\n')));
  }
  return true;
}

void CaseSession::OpenEntry() {
  const QString folder = path_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : QFileInfo(path_).absolutePath();
  QFileDialog dialog(
      &form_, QStringLiteral("Otwórz przypadek"), folder,
      QStringLiteral("Przypadki Zarvik (*%1);;Pliki JSON (*.json);;Wszystkie pliki (*)")
          .arg(kSuffix));
  dialog.setObjectName(QStringLiteral("CaseOpenDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  Open(dialog.selectedFiles().first());
}

void CaseSession::AddRecent(const QString& path) {
  const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
  const auto list = WithRecentCase(ReadRecentCases(FsPath(RecentCasesFile())), absolute);
  // A program folder that cannot be written keeps no list; saving the case itself succeeded.
  (void)WriteRecentCases(FsPath(RecentCasesFile()), list);
}

void CaseSession::FillRecentMenu(QMenu& menu) {
  menu.clear();
  const auto list = ReadRecentCases(FsPath(RecentCasesFile()));
  if (list.empty()) {
    menu.addAction(QStringLiteral("(brak)"))->setEnabled(false);
    return;
  }
  int number = 1;
  for (const std::string& entry : list) {
    const QString path = Q(entry);
    QAction* action = menu.addAction(
        QStringLiteral("&%1 %2").arg(number).arg(QString(path).replace(QLatin1Char('&'), "&&")));
    action->setObjectName(QStringLiteral("actRecentCase%1").arg(number));
    connect(action, &QAction::triggered, this, [this, path] { Open(path); });
    ++number;
  }
}

void CaseSession::ReportEntry() {
  Case value = CaptureCase();
  // A tool has its part in the report once the user used it or a case set its inputs.
  if (const AirToolState* air = AirToolStateOf(form_); air == nullptr || !air->HasInputs())
    value.moistAir.reset();
  if (const AnnualToolState* annual = AnnualToolStateOf(form_);
      annual == nullptr || !annual->HasInputs())
    value.annual.reset();
  QString error;
  auto* preview = LoadPlugin<ReportPreviewInterface>(QStringLiteral("printpreview"), &error);
  if (preview == nullptr) {
    QMessageBox::warning(&form_, QStringLiteral("Raport"), error);
    return;
  }
  const QDateTime when = QDateTime::currentDateTime();
  const std::shared_ptr<QTextDocument> document = BuildReportDocument(value, when);
  ReportPreviewRequest request;
  request.title = Q(CaseTitle(value, FsPath(path_)));
  if (request.title.isEmpty()) request.title = QStringLiteral("przypadek bez nazwy");
  request.setUpPage = [](QPagedPaintDevice& device) { UseReportPageLayout(device); };
  request.paint = [document](QPagedPaintDevice& device) { PaintReport(*document, device); };
  const QString fileName = Q(FileNameFromTitle(CaseTitle(value, FsPath(path_)), "raport"));
  const QString base =
      path_.isEmpty() ? fileName : QFileInfo(path_).absolutePath() + QLatin1Char('/') + fileName;
  const auto ask = [base](QWidget* parent, const QString& title, const QString& suffix,
                          const QString& filter) {
    QFileDialog dialog(parent, title, base + suffix, filter);
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(suffix.mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  request.exportPdf = [value, when, ask](QWidget* parent) {
    const QString path = ask(parent, QStringLiteral("Zapisz raport jako PDF/A"),
                             QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    QString failure;
    if (!path.isEmpty() && !WriteReportPdf(value, when, path, &failure))
      QMessageBox::warning(parent, QStringLiteral("Raport"), failure);
  };
  request.exportCsv = [value, ask](QWidget* parent) {
    const QString path = ask(parent, QStringLiteral("Zapisz dane i wyniki jako CSV"),
                             QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)"));
    QString failure;
    if (!path.isEmpty() && !WriteReportCsv(value, path, &failure))
      QMessageBox::warning(parent, QStringLiteral("Raport"), failure);
  };
  preview->ShowPreview(&form_, request);
}

CaseSession& SessionOf(TZarvikForm& form) {
  if (auto* session = dynamic_cast<CaseSession*>(
          form.findChild<QObject*>(kSessionName, Qt::FindDirectChildrenOnly)))
    return *session;
  return *new CaseSession(form);
}

QAction* NewEntry(TZarvikForm& form, const QString& text, const char* name,
                  const QKeySequence& shortcut) {
  auto* action = new QAction(text, &form);
  action->setObjectName(QLatin1String(name));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    form.addAction(action);
  }
  return action;
}

}  // namespace

QString RecentCasesFile() {
  return QFile::decodeName(
      (SettingsFilePath().parent_path() / "Zarvik-przypadki.json").string().c_str());
}

bool OpenCaseFile(TZarvikForm& form, const QString& path) { return SessionOf(form).Open(path); }

std::optional<CaseSeason> LeftSeason(TZarvikForm& form, bool coldRecovery) {
  return SessionOf(form).Left(coldRecovery);
}

void InstallCaseEntries(TZarvikForm& form, QList<QAction*>& entries) {
  // The session connects to the window's mode switches; it does nothing else until used.
  SessionOf(form);
  TZarvikForm* window = &form;
  QAction* save = NewEntry(form, QStringLiteral("Zapisz &przypadek ..."), "actSaveCase",
                           QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(save, &QAction::triggered, &form, [window] { SessionOf(*window).SaveEntry(); });
  QAction* open = NewEntry(form, QStringLiteral("&Otwórz przypadek ..."), "actOpenCase",
                           QKeySequence(Qt::CTRL | Qt::Key_O));
  QObject::connect(open, &QAction::triggered, &form, [window] { SessionOf(*window).OpenEntry(); });
  QAction* recent = NewEntry(form, QStringLiteral("Ostatnie przypa&dki"), "actRecentCases", {});
  QMenu* recentMenu = SessionOf(form).RecentMenu();
  recent->setMenu(recentMenu);
  QObject::connect(recentMenu, &QMenu::aboutToShow, &form,
                   [window, recentMenu] { SessionOf(*window).FillRecentMenu(*recentMenu); });
  QAction* report = NewEntry(form, QStringLiteral("Rapor&t ..."), "actReport",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
  QObject::connect(report, &QAction::triggered, &form,
                   [window] { SessionOf(*window).ReportEntry(); });
  entries << save << open << recent << report;
}

}  // namespace zarvik
