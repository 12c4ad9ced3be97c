// The sample portfolio screened by `zarvik batch` gives, row by row, the texts the main window
// shows when the same inputs are typed into it.
#include <QTest>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "CaseDocument.h"
#include "Catalog.h"
#include "CsvInput.h"
#include "SettingsStore.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

#include <fcntl.h>
#include <unistd.h>

using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

namespace {

// ZARVIK_SOURCE_DIR has to be a string literal macro, because the path is joined to it by literal
// concatenation.
const char* const kPortfolio = ZARVIK_SOURCE_DIR "/examples/portfolio.csv";

// One data line of the portfolio. Each row carries its own copy of the header, and cells[c]
// belongs to header[c].
struct PortfolioRow {
  std::vector<std::string> header;
  std::vector<std::string> cells;
  nlohmann::json batch;  // the row of the batch output
};

// Reads the portfolio twice: its raw cells through CsvReader, then its results through RunBatch,
// and pairs the two by their order. A file that cannot be opened gives an empty list, which the
// size check in initTestCase reports.
std::vector<PortfolioRow> LoadPortfolio() {
  std::vector<PortfolioRow> rows;
  const int fd = ::open(kPortfolio, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return rows;
  {
    // The inner scope ends the reader's life before the descriptor it reads from is closed.
    zarvik::batch::CsvReader reader(fd);
    std::vector<std::string> header;
    std::string error;
    if (reader.ReadHeader(header, error)) {
      zarvik::batch::RowBlock block;
      while (reader.ReadRows(block, 1, error) && block.RowCount() > 0) {
        for (std::size_t r = 0; r < block.RowCount(); ++r) {
          PortfolioRow row;
          row.header = header;
          const auto cells = block.At(r);
          // emplace_back builds a string of its own from each cell, so the row does not depend on
          // the block, which the next ReadRows fills again.
          for (std::size_t c = 0; c < cells.Count(); ++c) row.cells.emplace_back(cells.Cell(c));
          rows.push_back(std::move(row));
        }
      }
    }
  }
  ::close(fd);

  zarvik::batch::BatchOptions options;
  options.inputs = {kPortfolio};
  options.output.format = zarvik::batch::OutputFormat::JsonLines;
  std::string output;
  zarvik::batch::RunBatch(options, {}, zarvik::batch::StringSink(output));
  std::istringstream lines(output);
  std::size_t index = 0;
  // Output line n belongs to row n. The index check stops surplus lines from writing past the
  // rows; a row without a line keeps a null batch.
  for (std::string line; std::getline(lines, line) && index < rows.size(); ++index) {
    rows[index].batch = nlohmann::json::parse(line);
  }
  return rows;
}

// The input slot a header cell names ("TWew [°C]" -> 1), or 0.
int SlotOfHeader(const std::string& cell) {
  // Without a space find returns npos, and substr then takes the whole cell as the key.
  const std::string key = cell.substr(0, cell.find(' '));
  for (int n = zarvik::kFirstInputSlot; n <= zarvik::kLastInputSlot; ++n) {
    if (zarvik::Slot(n).key == key) return n;
  }
  return 0;
}

}  // namespace

class BatchMatchesWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::vector<PortfolioRow> portfolio;

 private slots:
  void initTestCase() {
    // Loaded here because the data function below already needs the rows to create its test cases.
    portfolio = LoadPortfolio();
    QCOMPARE(portfolio.size(), std::size_t{20});
  }

  void init() {
    state = std::make_unique<FreshProgramState>();
    // Nine decimals of every result, so that the texts compare nearly all of each figure.
    QList<std::pair<QString, QString>> precisions;
    for (int n = zarvik::kFirstResultSlot; n <= zarvik::kLastSlot; ++n) {
      precisions.append(
          {QString::fromLatin1(zarvik::Slot(n).key) + QStringLiteral("Prec"), QStringLiteral("9")});
    }
    // The settings must be written before a test builds its window, which reads them at
    // construction.
    state->WriteSettings(precisions);
    dialogs = std::make_unique<ModalDialogWatch>();
  }

  void cleanup() {
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    dialogs.reset();
    state.reset();
  }

  void eachRowShowsTheBatchResultsInTheWindow_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < portfolio.size(); ++i) {
      QTest::newRow(portfolio[i].batch["name"].get<std::string>().c_str()) << static_cast<int>(i);
    }
  }

  void eachRowShowsTheBatchResultsInTheWindow() {
    QFETCH(int, index);
    const PortfolioRow& row = portfolio[static_cast<std::size_t>(index)];
    const bool cold = row.batch["mode"] == "chlod";

    TZarvikForm form;
    // Guards the premise of the comparison: the window really took over the nine decimals written
    // in init.
    QCOMPARE(form.CurrentSettings().Precisions[zarvik::kLastSlot], 9);
    form.SwitchRecoveryMode(cold);
    // Units first, as their picks rewrite the edits; then the values as typed.
    for (const std::string& cell : row.header) {
      const int slot = SlotOfHeader(cell);
      const std::size_t open = cell.find('[');
      if (slot == 0 || open == std::string::npos) continue;
      // For "TWew [°C]" the bracket opens at byte 5 and closes at byte 9, as the degree sign takes
      // two bytes in UTF-8; 9 - 5 - 1 = 3 bytes give "°C".
      const std::string unit = cell.substr(open + 1, cell.rfind(']') - open - 1);
      QVERIFY(form.PickUnit(slot, QString::fromStdString(unit)));
    }
    for (std::size_t c = 0; c < row.header.size(); ++c) {
      const int slot = SlotOfHeader(row.header[c]);
      if (slot == 0) continue;
      QString typed = QString::fromStdString(row.cells[c]);
      // The CSV has decimal points and the window takes decimal commas, so 0.85 is typed as 0,85.
      typed.replace(QLatin1Char('.'), QLatin1Char(','));
      QVERIFY(form.TypeValue(slot, typed));
    }

    const std::string message = row.batch["message"];
    // A row with a message has no figures to compare: the window shows the message in the last
    // slot and leaves the other result slots empty.
    if (!message.empty()) {
      QCOMPARE(form.ValueText(zarvik::kLastSlot), QString::fromStdString(message));
      for (int n = zarvik::kFirstResultSlot; n < zarvik::kLastSlot; ++n) {
        QVERIFY(form.ValueText(n).isEmpty());
      }
      return;
    }
    for (int n = zarvik::kFirstResultSlot; n <= zarvik::kLastSlot; ++n) {
      const auto& value = row.batch[zarvik::batch::OutputColumnName(n)];
      if (value.is_null()) continue;  // not computed in heat recovery, hidden in the window
      // The expected text is rebuilt from the batch number: a fresh quantity takes the base value,
      // then the unit the window shows for its source slot. Source 0 leaves the quantity in its
      // initial unit.
      auto quantity = zarvik::Slot(n).create();
      quantity->BaseValue = value.get<double>();
      const int source = zarvik::DisplayUnitSource(n);
      if (source != 0) {
        quantity->UnitIndex = form.Document().ShownUnitIndex(source);
      }
      const std::string text = zarvik::ResultText(
          *quantity, form.CurrentSettings().Precisions[static_cast<std::size_t>(n)],
          zarvik::kScreenNumbers);
      QCOMPARE(form.ValueText(n), QString::fromStdString(text));
      // Behind the texts, the very same doubles.
      QCOMPARE(form.Document().ShownValues()[static_cast<std::size_t>(n)], value.get<double>());
    }
  }
};

QTEST_MAIN(BatchMatchesWindowTest)
#include "BatchMatchesWindowTest.moc"
