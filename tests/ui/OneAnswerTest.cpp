// One case, one answer: the annual dialog, its climate tab, the cash-flow chart, the window's
// report and the command line give the same year for the same case; a case opened after another
// holds nothing of it; the settings dialog leaves an open case alone; a failed save keeps what
// was typed; the window menu undoes and redoes every change. Leaves a screenshot of the settings
// dialog over an open case (settings-case-open.png) in the working folder.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <array>

#include "../app/RunProgram.h"
#include "CaseDocument.h"
#include "CaseEntries.h"
#include "CaseFile.h"
#include "CaseReport.h"
#include "CashFlowChart.h"
#include "ClimatePanel.h"
#include "YearDialogFixture.h"
#include "uCfgForm.h"

using zarvik::CaseDocument;
using zarvik::TZarvikForm;
using zarvik::testing::ModalDialogWatch;
using zarvik::testing::YearDialogFixture;

namespace {

// The rows of the climate tab's table: S, NPV and the simple payback.
constexpr int kSavingRow = 3;
constexpr int kNpvRow = 4;
constexpr int kPaybackRow = 5;

// The value of a result row of the report's CSV ("Sekcja";"wynik";"S";...;"50151,6582";...).
double CsvResult(const QString& csv, const QString& section, const QString& symbol) {
  const QString start = QStringLiteral("\"%1\";\"wynik\";\"%2\";").arg(section, symbol);
  for (const QString& line : csv.split(QLatin1Char('\n'))) {
    if (!line.startsWith(start)) continue;
    const QStringList cells = line.split(QStringLiteral("\";\""));
    return cells.value(4).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  }
  return -1.0;
}

int PdfPages(const QString& path) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  info.waitForFinished();
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

}  // namespace

class OneAnswerTest : public QObject, protected YearDialogFixture {
  Q_OBJECT

 private:
  QTemporaryDir files;

  QString Cell(int row, int column) const {
    return Find<QTableWidget>("tblClimate")->item(row, column)->text();
  }

  void ChooseClimate() {
    auto* panel = year->findChild<zarvik::TClimatePanel*>();
    QVERIFY(panel != nullptr);
    Find<QTabWidget>("twYear")->setCurrentWidget(panel);
    QTest::mouseClick(Find<QRadioButton>("rbDesign"), Qt::LeftButton);
    QTest::mouseClick(Find<QRadioButton>("rbClimate"), Qt::LeftButton);
    QCOMPARE(form->Document().Climate().method, zarvik::YearMethod::Climate);
  }

  // Saves the document's case to `path` as the window's save does.
  void Save(const QString& path) {
    std::string error;
    const zarvik::Case value = form->Document().SnapshotNamed("Hala", "");
    QVERIFY2(zarvik::SaveCase(QFile::encodeName(path).toStdString(), value, &error), error.c_str());
    form->Document().MarkSaved(path.toStdString(), "Hala", "");
  }

  // The window's report of its case, as CSV and as a PDF's page count.
  std::pair<QString, int> WindowReport(const QString& pdf) const {
    const zarvik::WindowReport report = zarvik::ReportOfDocument(form->Document());
    const QString csv = QString::fromStdString(zarvik::ReportCsv(report.value, report.defaults));
    QString error;
    if (!zarvik::WriteReportPdf(report.value, report.defaults, QDateTime::currentDateTime(), pdf,
                                &error))
      qWarning("%s", qPrintable(error));
    return {csv, PdfPages(pdf)};
  }

  // `zarvik report` of a saved case, as CSV and as a PDF's page count.
  std::pair<QString, int> CommandReport(const QString& casePath) const {
    const QString csv = files.filePath(QStringLiteral("zarvik-report.csv"));
    const QString pdf = files.filePath(QStringLiteral("zarvik-report.pdf"));
    const zarvik::testing::ProgramRun run =
        zarvik::testing::RunZarvik({QStringLiteral("report"), casePath, QStringLiteral("--csv"),
                                    csv, QStringLiteral("--pdf"), pdf});
    if (run.exitCode != 0) qWarning("zarvik report: %s", qPrintable(run.err));
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return {QString::fromUtf8(file.readAll()), PdfPages(pdf)};
  }

 private slots:
  void init() { StartFresh(); }
  void cleanup() { CloseAll(); }

  void theClimateYearIsTheOneAnswerOfEveryViewTheReportAndTheCommandLine() {
    OpenWindow();
    // Both seasons typed in, so that no start values of a settings file fill the saved case.
    form->SwitchRecoveryMode(false);
    form->SwitchRecoveryMode(true);
    OpenYearDialog();
    Retype("edInvestment", "100000");
    QTest::mouseClick(Find<QRadioButton>("rbDesign"), Qt::LeftButton);
    QVERIFY(Text("lblWarning").contains(QStringLiteral("x 1")));  // the design method's hours
    ChooseClimate();
    const zarvik::AnnualFigures* figures = form->Document().Year().Figures();
    QVERIFY(figures != nullptr);
    QVERIFY(figures->npv != form->Document().Year().design.figures->npv);

    // The dialog, the tab and the chart show the one year.
    QCOMPARE(Cell(kSavingRow, 0) + QStringLiteral(" [PLN]"), Text("lblSaving"));
    QCOMPARE(Cell(kNpvRow, 0) + QStringLiteral(" [PLN]"), Text("lblNpv"));
    QCOMPARE(Cell(kPaybackRow, 0), Text("lblSimplePayback"));
    QVERIFY(Cell(kNpvRow, 1) != Cell(kNpvRow, 0));  // the design method, beside it
    QCOMPARE(year->Outcome().figures->npv, figures->npv);
    const auto* chart = year->findChild<zarvik::TCashFlowChart*>();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->Picture().cumulative == figures->cumulativeDiscounted);
    QCOMPARE(chart->Picture().cumulative.back(), figures->npv);
    // The climate year counts its own hours: the design method's x1 warning is not its own.
    QVERIFY(!Text("lblWarning").contains(QStringLiteral("x 1")));

    // The report of the saved case, from the window and from the command line.
    const QString path = files.filePath(QStringLiteral("hala.zarvik.json"));
    Save(path);
    const auto [windowCsv, windowPages] = WindowReport(files.filePath(QStringLiteral("okno.pdf")));
    const auto [commandCsv, commandPages] = CommandReport(path);
    QCOMPARE(windowCsv, commandCsv);
    QCOMPARE(windowPages, commandPages);
    const QString section = QStringLiteral("Opłacalność roczna");
    QCOMPARE(CsvResult(commandCsv, section, QStringLiteral("S")), figures->savingPerYear);
    QCOMPARE(CsvResult(commandCsv, section, QStringLiteral("NPV")), figures->npv);
    QCOMPARE(CsvResult(commandCsv, section, QStringLiteral("SPBT")), *figures->simplePayback.value);

    // zarvik year of the same file.
    const zarvik::testing::ProgramRun run = zarvik::testing::RunZarvik(
        {QStringLiteral("year"), QStringLiteral("--case"), path, QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json.value(QStringLiteral("saving_per_year")).toDouble(), figures->savingPerYear);
    QCOMPARE(json.value(QStringLiteral("npv")).toDouble(), figures->npv);
    QCOMPARE(json.value(QStringLiteral("simple_payback_years")).toDouble(),
             *figures->simplePayback.value);
  }

  // A case with a weather file, a schedule and a set point, then a case without climate inputs:
  // the second one's report is its own, as "zarvik report" of its file gives it.
  void aCaseOpenedAfterAnotherHoldsNothingOfIt() {
    OpenWindow();
    OpenYearDialog();
    const QString weather = files.filePath(QStringLiteral("rok.csv"));
    {
      QFile file(weather);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(zarvik::testing::ConstantCsvYear("-5", "50"));
    }
    auto* panel = year->findChild<zarvik::TClimatePanel*>();
    panel->LoadWeatherFile(weather);
    Retype("edHours", "8-18");
    Retype("edSetpoint", "21");
    Save(files.filePath(QStringLiteral("a.zarvik.json")));

    const QString example = files.filePath(QStringLiteral("przyklad.zarvik.json"));
    QVERIFY(
        QFile::copy(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json"), example));
    QVERIFY(form->OpenCase(example));
    QCOMPARE(form->Document().Climate().method, zarvik::YearMethod::Design);
    const auto [windowCsv, windowPages] = WindowReport(files.filePath(QStringLiteral("b.pdf")));
    QVERIFY(!windowCsv.contains(QStringLiteral("Rok klimatyczny")));
    QVERIFY(!windowCsv.contains(QStringLiteral("rok.csv")));
    const auto [commandCsv, commandPages] = CommandReport(example);
    QCOMPARE(windowCsv, commandCsv);
    QCOMPARE(windowPages, commandPages);
    QCOMPARE(Find<QRadioButton>("rbDesign")->isChecked(), true);
  }

  // "Ok" in the settings dialog with a case open: the case keeps its inputs, is not modified,
  // and the dialog said so.
  void theSettingsDialogLeavesAnOpenCaseAsItIs() {
    OpenWindow();
    QVERIFY(form->OpenCase(QStringLiteral(ZARVIK_SOURCE_DIR "/examples/przyklad.zarvik.json")));
    const zarvik::Case before = form->Document().Snapshot();
    const QString x1 = form->ValueText(zarvik::kX1Slot);
    bool noted = false;
    dialogs->Expect([&noted](QDialog* dialog) {
      auto* note = dialog->findChild<QLabel*>(QStringLiteral("lblCaseNote"));
      noted = note != nullptr && note->isVisibleTo(dialog);
      dialog->grab().save(QStringLiteral("settings-case-open.png"));
      auto* ok = dialog->findChild<QLabel*>(QStringLiteral("lblOk"));
      QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    form->findChild<QAction*>(QStringLiteral("actConfigure"))->trigger();
    QTRY_COMPARE(dialogs->Seen().size(), 1);
    QTRY_VERIFY(form->findChild<zarvik::TCfgForm*>() == nullptr);
    dialogs->StopExpecting();
    QVERIFY(noted);
    QVERIFY(form->Document().Snapshot() == before);
    QCOMPARE(form->ValueText(zarvik::kX1Slot), x1);
    QVERIFY(!form->Document().Modified());
    QVERIFY(!form->isWindowModified());
  }

  // A save that fails shows why and brings the dialog back with what was typed; a new case is
  // proposed in a folder that exists, named after the case.
  void aFailedSaveKeepsWhatWasTypedInTheDialog() {
    OpenWindow();
    QString proposed;
    QString nameAgain;
    QString notesAgain;
    int saveDialogs = 0;
    dialogs->Expect([&](QDialog* dialog) {
      if (dialog->objectName() != QStringLiteral("CaseSaveDialog")) {
        ModalDialogWatch::ClickFirstButtonOrReject(dialog);  // the failure's message
        return;
      }
      ++saveDialogs;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edName"));
      auto* notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edNotes"));
      auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("edFile"));
      if (saveDialogs == 1) {
        proposed = file->text();
        name->setText(QStringLiteral("Hala C"));
        notes->setPlainText(QStringLiteral("Projekt 9"));
        file->setText(QStringLiteral("/nonexistent-zarvik/hala.zarvik.json"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")),
                          Qt::LeftButton);
        return;
      }
      nameAgain = name->text();
      notesAgain = notes->toPlainText();
      dialog->reject();
    });
    form->findChild<QAction*>(QStringLiteral("actSaveCase"))->trigger();
    dialogs->StopExpecting();
    QCOMPARE(saveDialogs, 2);
    QCOMPARE(nameAgain, QStringLiteral("Hala C"));
    QCOMPARE(notesAgain, QStringLiteral("Projekt 9"));
    QVERIFY(QFileInfo(QFileInfo(proposed).absolutePath()).isDir());
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("przypadek.zarvik.json"));
    QVERIFY(!form->Document().HasFile());
  }

  // "Cofnij" and "Ponów" of the window menu take back and bring again each kind of change.
  void theWindowMenuUndoesAndRedoesEveryChange() {
    OpenWindow();
    auto* undo = form->findChild<QAction*>(QStringLiteral("actUndo"));
    auto* redo = form->findChild<QAction*>(QStringLiteral("actRedo"));
    QVERIFY(undo != nullptr && redo != nullptr);
    QVERIFY(!undo->isEnabled());
    const QString start = form->ValueText(zarvik::kTZewSlot);
    const QString result = form->ValueText(zarvik::kC3Slot);
    form->TypeValue(zarvik::kTZewSlot, QStringLiteral("40"));
    QVERIFY(form->PickUnit(zarvik::kTZewSlot, QStringLiteral("°F")));
    form->SwitchRecoveryMode(false);
    QVERIFY(!form->IsColdRecovery());
    undo->trigger();
    QVERIFY(form->IsColdRecovery());
    QCOMPARE(form->ValueText(zarvik::kTZewSlot), QStringLiteral("104,0"));
    undo->trigger();
    QCOMPARE(form->ValueText(zarvik::kTZewSlot), QStringLiteral("40"));
    undo->trigger();
    QCOMPARE(form->ValueText(zarvik::kTZewSlot), start);
    QCOMPARE(form->ValueText(zarvik::kC3Slot), result);
    QVERIFY(!undo->isEnabled());
    redo->trigger();
    redo->trigger();
    redo->trigger();
    QVERIFY(!form->IsColdRecovery());
    QVERIFY(undo->text().startsWith(QStringLiteral("&Cofnij")));
  }
};

QTEST_MAIN(OneAnswerTest)
#include "OneAnswerTest.moc"
