// Case files in the window: saving writes the case document, opening sets it; the windows show
// the document, so an opened case reaches them as any other change of the case does.
#include "CaseEntries.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QStandardPaths>
#include <memory>

#include "CaseDocument.h"
#include "CaseFile.h"
#include "CaseReport.h"
#include "CaseSaveDialog.h"
#include "LazyModule.h"
#include "PlainMessage.h"
#include "QtText.h"
#include "ReportPreviewInterface.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

// Carries out the case entries of a window: the actions call a CaseSession, which moves data
// between files and the shared CaseDocument. Saving passes through SaveTo, which marks the
// document saved after a successful write. Opening from the dialog, the recent menu or
// OpenCaseFile passes through Open. Open and the window's close event both ask MayDiscardChanges
// before unsaved changes may go. The recent list has a file of its own, read afresh at each use,
// and the report works on a snapshot of the document.
const QString kSuffix = ToQString(kCaseFileSuffix);

// QFile::encodeName gives the bytes Qt itself uses for a file name, so the standard library opens
// the same file, also with Polish letters in its path.
std::filesystem::path FsPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The window is the action's parent and deletes it with itself. A shortcut works only while its
// action belongs to a widget, so an action that has one is added to the window too.
QAction* NewEntry(QWidget& window, const QString& text, const char* name,
                  const QKeySequence& shortcut) {
  auto* action = new QAction(text, &window);
  action->setObjectName(QLatin1String(name));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // Also while a tool dialog of the program has the focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
    window.addAction(action);
  }
  return action;
}

}  // namespace

// The case files of one window: its file dialogs, the unsaved-changes question, the recent
// cases and the report, all over the window's case document.
class CaseSession : public QObject {
 public:
  // The window owns the session as its QObject parent. The document is held by reference and must
  // outlive every use of the session.
  CaseSession(QWidget& window, CaseDocument& document)
      : QObject(&window), window_(window), document_(document) {
    setObjectName(QStringLiteral("CaseSession"));
    window_.installEventFilter(this);
  }

  void SaveEntry();
  void OpenEntry();
  void ReportEntry();
  void FillRecentMenu(QMenu& menu);
  // The recent-cases submenu: not a child widget of the window, owned here.
  QMenu* RecentMenu() {
    // Made on the first call; later calls return the same menu, so the pointer stays valid as long
    // as the session lives.
    if (!recentMenu_) {
      recentMenu_ = std::make_unique<QMenu>();
      recentMenu_->setObjectName(QStringLiteral("RecentCasesMenu"));
    }
    return recentMenu_.get();
  }
  bool Open(const QString& path);

 protected:
  // The window closes only when its unsaved changes were saved or discarded.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // MayDiscardChanges is asked last, so its question appears for the window's own close event
    // and for no other. Returning true on a refusal keeps the event from the window's closeEvent,
    // and the ignored event leaves the window open.
    if (watched == &window_ && event->type() == QEvent::Close && !MayDiscardChanges()) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  [[nodiscard]] QString Title() const {
    return ToQString(CaseTitle(document_.Value(), document_.Path()));
  }
  bool SaveTo(const QString& path, const QString& name, const QString& notes);
  // Asks what to do with unsaved changes; true when the window may go on (saved or discarded).
  bool MayDiscardChanges();
  static void AddRecent(const QString& path);
  [[nodiscard]] QString ProposedFolder() const;

  QWidget& window_;
  CaseDocument& document_;
  std::unique_ptr<QMenu> recentMenu_;
};

// The snapshot carries the new name and notes, while the document is told of them through
// MarkSaved after the write. A failed save therefore returns before the document or the recent
// list is touched.
bool CaseSession::SaveTo(const QString& path, const QString& name, const QString& notes) {
  std::string error;
  if (!SaveCase(FsPath(path), document_.SnapshotNamed(name.toStdString(), notes.toStdString()),
                &error)) {
    ShowPlainWarning(&window_, QStringLiteral("Zapisz przypadek"), ToQString(error));
    return false;
  }
  document_.MarkSaved(path.toStdString(), name.toStdString(), notes.toStdString());
  AddRecent(path);
  return true;
}

// The folder a file dialog starts in: the open case's, else the one last used (the newest recent
// case's), else the documents folder where it exists, else the home folder.
QString CaseSession::ProposedFolder() const {
  if (document_.HasFile()) return QFileInfo(ToQString(document_.Path())).absolutePath();
  const auto recent = ReadRecentCases(FsPath(RecentCasesFile()));
  if (!recent.empty()) {
    // The folder may have been removed since the case was used, hence the check. Older entries are
    // not tried; the documents folder comes next.
    QString folder = QFileInfo(ToQString(recent.front())).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void CaseSession::SaveEntry() {
  const Case& value = document_.Value();
  QString file = ToQString(document_.Path());
  if (file.isEmpty()) {
    // A case without a file gets a proposed path: the starting folder, a file name made from the
    // case's name, and the case suffix.
    file = QDir(ProposedFolder())
               .filePath(ToQString(FileNameFromTitle(value.name, "przypadek")) + kSuffix);
  }
  TCaseSaveDialog dialog(&window_, ToQString(value.name), ToQString(value.notes), file);
  if (document_.HasFile()) dialog.AcceptOverwriting(ToQString(document_.Path()));
  // A save that fails shows why and brings the dialog back with what was typed in it.
  while (dialog.exec() == QDialog::Accepted) {
    if (SaveTo(dialog.FilePath(), dialog.Name(), dialog.Notes())) return;
  }
}

// An unmodified document passes without a question. Otherwise the clicked button decides:
// discarding gives true, saving gives the result of SaveTo, so a failed write counts as a refusal.
// Cancel, Escape and closing the box fall through to false.
bool CaseSession::MayDiscardChanges() {
  if (!document_.Modified()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Niezapisane zmiany"),
                  QStringLiteral("Przypadek „%1” ma niezapisane zmiany. Zapisać je?").arg(Title()),
                  QMessageBox::NoButton, &window_);
  box.setObjectName(QStringLiteral("UnsavedCaseBox"));
  // The case's title is part of the text; as plain text, a name with markup characters is shown as
  // it was typed.
  box.setTextFormat(Qt::PlainText);
  QPushButton* save = box.addButton(QStringLiteral("&Zapisz"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QStringLiteral("&Nie zapisuj"), QMessageBox::DestructiveRole);
  box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.exec();
  if (box.clickedButton() == discard) {
    // Asked once: the window closes (or the other case opens) without asking again.
    document_.DiscardChanges();
    return true;
  }
  if (box.clickedButton() == save) {
    const Case& value = document_.Value();
    return SaveTo(ToQString(document_.Path()), ToQString(value.name), ToQString(value.notes));
  }
  return false;
}

// The file is read before the question about unsaved changes, so an unreadable file never makes
// the user give up the current case. The document changes after both steps have passed. Notices
// about a file that could be read come last, when the case is already open.
bool CaseSession::Open(const QString& path) {
  const CaseReadResult read = LoadCase(FsPath(path));
  if (!read.value) {
    ShowPlainWarning(&window_, QStringLiteral("Otwórz przypadek"), ToQString(read.error));
    return false;
  }
  if (!MayDiscardChanges()) return false;
  document_.Open(*read.value, path.toStdString());
  AddRecent(path);
  if (!read.notices.empty()) {
    QStringList notices;
    for (const std::string& notice : read.notices) notices << ToQString(notice);
    ShowPlainInformation(&window_, QStringLiteral("Otwórz przypadek"),
                         notices.join(QLatin1Char('\n')));
  }
  return true;
}

void CaseSession::OpenEntry() {
  const QString folder = ProposedFolder();
  QFileDialog dialog(
      &window_, QStringLiteral("Otwórz przypadek"), folder,
      QStringLiteral("Przypadki Zarvik (*%1);;Pliki JSON (*.json);;Wszystkie pliki (*)")
          .arg(kSuffix));
  dialog.setObjectName(QStringLiteral("CaseOpenDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // ExistingFile mode lets the user pick a single file, so the first one is the whole choice. The
  // result is not needed, because Open shows its own message when it refuses.
  Open(dialog.selectedFiles().first());
}

void CaseSession::AddRecent(const QString& path) {
  // A relative path would point elsewhere once the program runs in another folder, so the list
  // gets the absolute one.
  const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
  // The list is read again just before it is changed, so entries written since the last use, for
  // example by another window, are kept.
  const auto list = WithRecentCase(ReadRecentCases(FsPath(RecentCasesFile())), absolute);
  // A settings folder that cannot be written keeps no list; saving the case itself succeeded.
  (void)CreateSettingsFolder();
  (void)WriteRecentCases(FsPath(RecentCasesFile()), list);
}

// Called each time the submenu is about to show. clear() also deletes the actions of the previous
// filling, since the menu owns them, and their connections go with them.
void CaseSession::FillRecentMenu(QMenu& menu) {
  menu.clear();
  const auto list = ReadRecentCases(FsPath(RecentCasesFile()));
  if (list.empty()) {
    menu.addAction(QStringLiteral("(brak)"))->setEnabled(false);
    return;
  }
  int number = 1;
  for (const std::string& entry : list) {
    const QString path = ToQString(entry);
    // The number serves as the mnemonic, and an "&" in the path is doubled so that it does not
    // become one: as second entry, "/a&b.json" gives "&2 /a&&b.json" and is shown as "2
    // /a&b.json". The path is filled in last, so a "%1" inside it is not taken for a place marker.
    QAction* action = menu.addAction(
        QStringLiteral("&%1 %2").arg(number).arg(QString(path).replace(QLatin1Char('&'), "&&")));
    action->setObjectName(QStringLiteral("actRecentCase%1").arg(number));
    // The path is captured by value, because the list it comes from is gone when the entry is
    // chosen.
    connect(action, &QAction::triggered, this, [this, path] { Open(path); });
    ++number;
  }
}

WindowReport ReportOfDocument(const CaseDocument& document) {
  return {document.Snapshot(CaseDocument::Tools::Used),
          ReportDefaults{document.CurrentSettings().StartValues, document.Annual()}};
}

// Builds a request of functions through which the preview sets up pages, paints and exports. The
// snapshot and the time are taken once, so the preview and an exported PDF show the same data and
// the same moment even if the document changes in between.
void CaseSession::ReportEntry() {
  const WindowReport report = ReportOfDocument(document_);
  const Case& value = report.value;
  const ReportDefaults& defaults = report.defaults;
  QString error;
  auto* preview = LoadPlugin<ReportPreviewInterface>(QStringLiteral("printpreview"), &error);
  if (preview == nullptr) {
    ShowPlainWarning(&window_, QStringLiteral("Raport"), error);
    return;
  }
  const QDateTime when = QDateTime::currentDateTime();
  const std::shared_ptr<QTextDocument> document = BuildReportDocument(value, defaults, when);
  ReportPreviewRequest request;
  request.title = ToQString(CaseTitle(value, document_.Path()));
  if (request.title.isEmpty()) request.title = QStringLiteral("przypadek bez nazwy");
  request.setUpPage = [](QPagedPaintDevice& device) { UseReportPageLayout(device); };
  // The function shares ownership of the text document, which thus lives as long as a copy of the
  // request needs it.
  request.paint = [document](QPagedPaintDevice& device) { PaintReport(*document, device); };
  // A name a file can hold, made from the title ("/" and the like replaced).
  const QString fileName =
      ToQString(FileNameFromTitle(CaseTitle(value, document_.Path()), "raport"));
  // A case with a file proposes its report in the same folder: for a case in /dom/biuro the
  // proposal starts with "/dom/biuro/". Without a file the proposal is a bare name, and the folder
  // is left to the file dialog.
  const QString base = document_.HasFile() ? QFileInfo(ToQString(document_.Path())).absolutePath() +
                                                 QLatin1Char('/') + fileName
                                           : fileName;
  // Shared by both exports, which keep their own copies of it and of `base`. Cancelling gives an
  // empty string, on which the callers neither write nor warn.
  const auto ask = [base](QWidget* parent, const QString& title, const QString& suffix,
                          const QString& filter) {
    QFileDialog dialog(parent, title, base + suffix, filter);
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // mid(1) drops the dot, so ".pdf" gives "pdf", which the dialog adds to a name typed without a
    // suffix.
    dialog.setDefaultSuffix(suffix.mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  // `value` and `defaults` are references into the local `report`, but capturing them by copy
  // copies the objects, so the export does not depend on this method still running.
  request.exportPdf = [value, defaults, when, ask](QWidget* parent) {
    const QString path = ask(parent, QStringLiteral("Zapisz raport jako PDF/A"),
                             QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    QString failure;
    if (!path.isEmpty() && !WriteReportPdf(value, defaults, when, path, &failure))
      ShowPlainWarning(parent, QStringLiteral("Raport"), failure);
  };
  request.exportCsv = [value, defaults, ask](QWidget* parent) {
    const QString path = ask(parent, QStringLiteral("Zapisz dane i wyniki jako CSV"),
                             QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)"));
    QString failure;
    if (!path.isEmpty() && !WriteReportCsv(value, defaults, path, &failure))
      ShowPlainWarning(parent, QStringLiteral("Raport"), failure);
  };
  preview->ShowPreview(&window_, request);
}

QString RecentCasesFile() {
  // decodeName is the counterpart of the encodeName in FsPath, so the path survives the way to
  // QString and back.
  return QFile::decodeName(
      (SettingsFilePath().parent_path() / "Zarvik-przypadki.json").string().c_str());
}

bool OpenCaseFile(CaseSession& session, const QString& path) { return session.Open(path); }

CaseSession& InstallCaseEntries(QWidget& window, CaseDocument& document, QList<QAction*>& entries) {
  // The window deletes the session, so the returned reference is valid no longer than the window.
  // The session is also the context of the connections below, which end with it.
  auto* session = new CaseSession(window, document);
  QAction* save = NewEntry(window, QStringLiteral("Zapi&sz przypadek ..."), "actSaveCase",
                           QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(save, &QAction::triggered, session, [session] { session->SaveEntry(); });
  QAction* open = NewEntry(window, QStringLiteral("&Otwórz przypadek ..."), "actOpenCase",
                           QKeySequence(Qt::CTRL | Qt::Key_O));
  QObject::connect(open, &QAction::triggered, session, [session] { session->OpenEntry(); });
  QAction* recent = NewEntry(window, QStringLiteral("Ostatnie przypa&dki"), "actRecentCases", {});
  QMenu* recentMenu = session->RecentMenu();
  recent->setMenu(recentMenu);
  // Filling the menu here, when it opens, keeps the list file unread until it is needed and shows
  // cases added since the last time.
  QObject::connect(recentMenu, &QMenu::aboutToShow, session,
                   [session, recentMenu] { session->FillRecentMenu(*recentMenu); });
  QAction* report = NewEntry(window, QStringLiteral("R&aport ..."), "actReport",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
  QObject::connect(report, &QAction::triggered, session, [session] { session->ReportEntry(); });
  entries << save << open << recent << report;
  return *session;
}

}  // namespace zarvik
