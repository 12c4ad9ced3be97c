// A case opened into the window leaves it exactly as typing the case's values by hand does: the
// same edit texts, units, result texts and the same doubles in every slot.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <memory>

#include "CaseDocument.h"
#include "CaseFile.h"
#include "Catalog.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "UiTestSupport.h"
#include "uZarvikForm.h"

using zarvik::kE1Slot;
using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;

namespace {

// Types a season the way a user does: the units first, then every text, e1 (which follows e2
// after each other edit) last.
void TypeSeason(TZarvikForm& form, const zarvik::CaseSeason& season) {
  for (int n = zarvik::kFirstInputSlot; n <= zarvik::kLastInputSlot; ++n)
    QVERIFY(form.PickUnit(n, zarvik::ToQString(season.inputs.at(n).unit)));
  const auto type = [&](int n) {
    const QString text = zarvik::ToQString(zarvik::InputDisplayText(
        n, season.inputs.at(n), form.CurrentSettings().Precisions.at(static_cast<std::size_t>(n))));
    form.TypeValue(n, QString());
    form.TypeValue(n, text);
  };
  for (int n = zarvik::kFirstInputSlot; n <= zarvik::kLastInputSlot; ++n)
    if (n != kE1Slot) type(n);
  type(kE1Slot);
}

// The season not shown first, in its own mode, so that the results the shown mode hides hold
// what it computed; the mode before the standard.
void TypeCase(TZarvikForm& form, const zarvik::Case& value) {
  const auto& other = value.Season(!value.coldRecovery);
  form.SwitchRecoveryMode(other ? !value.coldRecovery : value.coldRecovery);
  form.SwitchUnitStandard(value.standard == zarvik::UnitStandard::IP);
  zarvik::Settings settings = form.CurrentSettings();
  settings.Precisions = value.decimals;
  form.Document().SetSettings(settings);
  if (other) TypeSeason(form, *other);
  form.SwitchRecoveryMode(value.coldRecovery);
  TypeSeason(form, *value.Season(value.coldRecovery));
}

QStringList Differences(const TZarvikForm& opened, const TZarvikForm& typed) {
  QStringList out;
  if (opened.IsColdRecovery() != typed.IsColdRecovery()) out << QStringLiteral("mode");
  if (opened.IsIPStandard() != typed.IsIPStandard()) out << QStringLiteral("standard");
  for (int n = zarvik::kFirstInputSlot; n <= zarvik::kLastSlot; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const auto* label =
        opened.findChild<QWidget*>(zarvik::ToQString(zarvik::Slot(n).valueControlName));
    const bool shown = zarvik::IsInputSlot(n) || !label->isHidden();
    if (shown && opened.ValueText(n) != typed.ValueText(n))
      out << QStringLiteral("text %1: %2 / %3").arg(n).arg(opened.ValueText(n), typed.ValueText(n));
    struct Held {
      double BaseValue;
      std::int32_t UnitIndex;
    };
    const auto held = [n, index](const zarvik::TZarvikForm& form) {
      const int unitSlot = zarvik::IsInputSlot(n) ? n : zarvik::DisplayUnitSource(n);
      return Held{form.Document().ShownValues()[index],
                  unitSlot == 0 ? 0 : form.Document().ShownUnitIndex(unitSlot)};
    };
    const Held a = held(opened);
    const Held b = held(typed);
    if (std::bit_cast<std::uint64_t>(a.BaseValue) != std::bit_cast<std::uint64_t>(b.BaseValue) ||
        a.UnitIndex != b.UnitIndex)
      out << QStringLiteral("slot %1: %2 (%3) / %4 (%5)")
                 .arg(n)
                 .arg(a.BaseValue, 0, 'g', 17)
                 .arg(a.UnitIndex)
                 .arg(b.BaseValue, 0, 'g', 17)
                 .arg(b.UnitIndex);
  }
  const auto colour = [](const TZarvikForm& form) {
    return form.findChild<QLabel*>(QStringLiteral("lblC3"))->palette().color(QPalette::WindowText);
  };
  if (colour(opened) != colour(typed)) out << QStringLiteral("headline colour");
  return out;
}

// A case in IP units with a text that does not convert, an empty text, a text that does not
// stand for its value and an e1 of its own.
zarvik::Case OddCase() {
  zarvik::Case value;
  value.coldRecovery = false;
  value.standard = zarvik::UnitStandard::IP;
  const zarvik::Settings settings = zarvik::LoadSettings();  // as a window loads them
  value.decimals = settings.Precisions;
  for (const bool cold : {true, false}) {
    zarvik::CaseSeason season;
    for (int n = zarvik::kFirstInputSlot; n <= zarvik::kLastInputSlot; ++n) {
      zarvik::CaseInput& input = season.inputs.at(n);
      input.unit = zarvik::DefaultUnitName(n, zarvik::UnitStandard::IP);
      input.value = settings.StartValues[cold ? zarvik::kColdBlock : zarvik::kHeatBlock].at(n);
    }
    season.inputs.at(3).text = "12345,678";
    season.inputs.at(3).value = 0;  // the text does not stand for it: the value counts
    season.inputs.at(8).text = "";
    season.inputs.at(9).text = "abc";
    season.inputs.at(kE1Slot).text = "0,5";
    season.inputs.at(1).unit = "°Ran";  // the two temperatures share their unit
    season.inputs.at(2).unit = "°Ran";
    season.inputs.at(2).value = cold ? 31.0 : -12.5;
    value.Season(cold) = season;
  }
  return value;
}

}  // namespace

class CaseOpenMatchesTypingTest : public QObject {
  Q_OBJECT

 private slots:
  void openingACaseLeavesTheWindowAsTypingItDoes_data() {
    QTest::addColumn<QString>("path");
    const QDir examples(QStringLiteral(ZARVIK_SOURCE_DIR "/examples"));
    for (const QString& name : examples.entryList({QStringLiteral("*.zarvik.json")})) {
      if (zarvik::LoadCase(examples.filePath(name).toStdString()).value)
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
    }
    QTest::newRow("IP units, unreadable and empty texts") << QString();
  }

  void openingACaseLeavesTheWindowAsTypingItDoes() {
    QFETCH(QString, path);
    const FreshProgramState state;
    const ModalDialogWatch dialogs;
    QTemporaryDir folder;
    auto typed = std::make_unique<TZarvikForm>();
    auto opened = std::make_unique<TZarvikForm>();
    if (path.isEmpty()) {
      path = folder.filePath(QStringLiteral("odd.zarvik.json"));
      std::string error;
      QVERIFY2(zarvik::SaveCase(path.toStdString(), OddCase(), &error), error.c_str());
    }
    const zarvik::CaseReadResult read = zarvik::LoadCase(path.toStdString());
    QVERIFY2(read.value.has_value(), read.error.c_str());

    QVERIFY(zarvik::OpenCaseFile(*opened, path));
    TypeCase(*typed, *read.value);

    const QStringList differences = Differences(*opened, *typed);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    QCOMPARE(dialogs.UnexpectedCount(), 0);
  }
};

QTEST_MAIN(CaseOpenMatchesTypingTest)
#include "CaseOpenMatchesTypingTest.moc"
