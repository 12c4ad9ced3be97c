// The sessions the README and the manual show in their ```console blocks (```sh blocks show
// commands that need files of the user's and are not run), run as they are written:
// each "$ zarvik ..." line is run by a shell in a folder holding a copy of examples/, with the
// program's own settings (a copy of the program in a fresh folder), and what follows it is what
// the program must print. "..." stands for any lines, "(exit code N)" for the exit code (0 when
// not given).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

namespace zarvik {
namespace {

struct Example {
  QString source;  // "docs/manual.md:146"
  QString command;
  QStringList expected;
  int exitCode = 0;
};

std::vector<Example> ExamplesOf(const QString& relativePath) {
  QFile file(QStringLiteral(ZARVIK_SOURCE_DIR "/") + relativePath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  std::vector<Example> examples;
  bool inConsole = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (line.startsWith(QLatin1String("```"))) {
      inConsole = !inConsole && line == QLatin1String("```console");
      continue;
    }
    if (!inConsole) continue;
    if (line.startsWith(QLatin1String("$ "))) {
      examples.push_back({QStringLiteral("%1:%2").arg(relativePath).arg(i + 1), line.mid(2), {}});
      continue;
    }
    if (examples.empty()) continue;
    static const QRegularExpression exitLine(QStringLiteral("^\\(exit code (\\d+)\\)$"));
    if (const auto match = exitLine.match(line.trimmed()); match.hasMatch()) {
      examples.back().exitCode = match.captured(1).toInt();
    } else {
      examples.back().expected << line;
    }
  }
  return examples;
}

// True when `actual` holds the `expected` lines in order, "..." standing for any lines between
// (or after) them.
bool Matches(const QStringList& expected, const QStringList& actual, qsizetype e = 0,
             qsizetype a = 0) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == QLatin1String("...")) {
    for (qsizetype skip = a; skip <= actual.size(); ++skip) {
      if (Matches(expected, actual, e + 1, skip)) return true;
    }
    return false;
  }
  return a < actual.size() && expected[e] == actual[a] && Matches(expected, actual, e + 1, a + 1);
}

class ManualExamples : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkpath(QStringLiteral("bin"));
    program = folder.filePath(QStringLiteral("bin/zarvik"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARVIK_PROGRAM), program));
    QDir(folder.path()).mkpath(QStringLiteral("examples"));
    QDirIterator files(QStringLiteral(ZARVIK_SOURCE_DIR "/examples"), QDir::Files);
    while (files.hasNext()) {
      const QString file = files.next();
      ASSERT_TRUE(QFile::copy(
          file, folder.filePath(QStringLiteral("examples/") + QFileInfo(file).fileName())));
    }
  }

  QTemporaryDir folder;
  QString program;
};

TEST_P(ManualExamples, ArePrintedByTheProgramAsShown) {
  const std::vector<Example> examples = ExamplesOf(GetParam());
  ASSERT_FALSE(examples.empty());
  for (const Example& example : examples) {
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("ZARVIK"), program);
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(folder.path());
    // Standard error joins standard output, as a terminal shows them.
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("zarvik() { \"$ZARVIK\" \"$@\"; }\n") + example.command});
    ASSERT_TRUE(shell.waitForFinished(120000)) << example.source.toStdString();
    QStringList actual = QString::fromUtf8(shell.readAll()).split(QLatin1Char('\n'));
    if (!actual.isEmpty() && actual.last().isEmpty()) actual.removeLast();
    EXPECT_EQ(shell.exitCode(), example.exitCode)
        << example.source.toStdString() << ": " << example.command.toStdString();
    EXPECT_TRUE(Matches(example.expected, actual))
        << example.source.toStdString() << ": " << example.command.toStdString() << "\nshown:\n"
        << example.expected.join(QLatin1Char('\n')).toStdString() << "\nprinted:\n"
        << actual.join(QLatin1Char('\n')).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryConsoleBlock, ManualExamples,
                         ::testing::Values(QStringLiteral("README.md"),
                                           QStringLiteral("docs/manual.md")),
                         [](const ::testing::TestParamInfo<QString>& param) {
                           return param.param == QLatin1String("README.md") ? std::string("Readme")
                                                                            : std::string("Manual");
                         });

}  // namespace
}  // namespace zarvik
