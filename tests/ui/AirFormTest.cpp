// The "Powietrze wilgotne" dialog driven as a user drives it: typing, properties, Wstaw, Anuluj,
// the frost verdict, the chart and its exports (screenshots air-*.png here).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "AirEntries.h"
#include "CaseDocument.h"
#include "MollierChart.h"
#include "NumberText.h"
#include "Psychrometrics.h"
#include "UiTestSupport.h"
#include "uAirForm.h"
#include "uZarvikForm.h"

using zarvik::TAirForm;
using zarvik::TZarvikForm;
using zarvik::testing::FreshProgramState;
using zarvik::testing::ModalDialogWatch;
using zarvik::testing::WhenMenuOpen;

namespace {

// The moist-air inputs the window's case document keeps.
zarvik::AirInputs KeptAir(TZarvikForm& form) {
  // Returns a copy, with default inputs when the document keeps none. A later change of the
  // document does not show in it, so tests call this again after each step.
  return form.Document().Value().moistAir.value_or(zarvik::AirInputs{});
}

// Counts the changes of the moist-air inputs the case document announces.
struct AirChangeCount {
  // The lambda holds this object's address, so the connection must end with the object; the
  // destructor sees to that.
  explicit AirChangeCount(zarvik::CaseDocument& document) : document_(document) {
    connection_ = QObject::connect(&document_, &zarvik::CaseDocument::changed,
                                   [this](const zarvik::CaseChanges& changes) {
                                     // One announcement may carry several kinds of change. It
                                     // counts once if the air inputs are among them and not at all
                                     // otherwise.
                                     if (changes.Has(zarvik::kAirInputsChanged)) ++count;
                                   });
  }
  ~AirChangeCount() { QObject::disconnect(connection_); }
  // A copied or moved counter would hold the same connection while the lambda went on counting in
  // the first object, so both are ruled out.
  AirChangeCount(const AirChangeCount&) = delete;
  AirChangeCount& operator=(const AirChangeCount&) = delete;
  AirChangeCount(AirChangeCount&&) = delete;
  AirChangeCount& operator=(AirChangeCount&&) = delete;

  int count = 0;

 private:
  zarvik::CaseDocument& document_;
  QMetaObject::Connection connection_;
};

// The order of the items of the humidity drop-downs.
enum Kind { kRh = 0, kWetBulb = 1, kDewPoint = 2, kRatio = 3 };

// The main window's edits and result labels, as shown.
QStringList MainWindowTexts(const TZarvikForm& form) {
  QStringList texts;
  // Slots start at 1 and list positions at 0, so the text of slot 5 is found at index 4.
  for (int slot = 1; slot <= zarvik::kLastSlot; ++slot) texts << form.ValueText(slot);
  return texts;
}

// Whether `image` has a pixel close to `colour` within `radius` pixels of `point`.
bool ColourNear(const QImage& image, QPointF point, const QColor& colour, int radius,
                int tolerance = 40) {
  // Searches a square, 5 by 5 pixels for a radius of 2. The three channel differences are added:
  // (10, 100, 190) against (0, 90, 200) gives 30 and passes the usual 40.
  const QPoint centre = point.toPoint();
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = centre + QPoint(dx, dy);
      // Positions outside the picture are passed over, so a point far outside it gives false
      // instead of an invalid pixel read.
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          tolerance)
        return true;
    }
  }
  return false;
}

}  // namespace

// Each private slot is a test run on a main window of its own, built by init and taken down by
// cleanup; a slot ending in _data supplies the rows for the test of the same name. The helpers act
// through keys and clicks on controls found by object name, so renaming a control in the dialog
// breaks them.
class AirFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FreshProgramState> state;
  std::unique_ptr<ModalDialogWatch> dialogs;
  std::unique_ptr<TZarvikForm> form;

  // Opens the dialog through the window-menu entry.
  TAirForm* OpenDialog() {
    auto* action = form->findChild<QAction*>(QStringLiteral("actAir"));
    // QVERIFY returns from the calling function without a value and cannot be used in a helper
    // that returns a pointer. qFatal ends the run here, so callers need no null check.
    if (action == nullptr) qFatal("no entry actAir");
    action->trigger();
    // The dialog is found as a child of the main window, which therefore owns it; callers must not
    // delete the pointer or use it after cleanup.
    auto* dialog = form->findChild<TAirForm*>();
    if (dialog == nullptr || !dialog->isVisible()) qFatal("the dialog did not open");
    return dialog;
  }

  template <typename T>
  static T* Find(const QWidget* dialog, const QString& name) {
    // Returns null in no case: an unknown name ends the run with that name in the message.
    T* control = dialog->findChild<T*>(name);
    if (control == nullptr) qFatal("no control %s", qPrintable(name));
    return control;
  }

  static QString Text(const QWidget* dialog, const QString& name) {
    // An edit of that name is tried first, then a label. A name that is neither ends the run in
    // Find.
    if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
    return Find<QLabel>(dialog, name)->text();
  }

  // Selects all of the edit's text with the keyboard and types `keys` over it.
  static void Retype(const QWidget* dialog, const QString& name, const QString& keys) {
    zarvik::testing::Retype(Find<QLineEdit>(dialog, name), keys);
  }

  // Moves the humidity drop-down to `kind` with the arrow keys, as a user does.
  static void PickKind(const QWidget* dialog, const QString& name, int kind) {
    auto* box = Find<QComboBox>(dialog, name);
    // Each key press moves one item, so going from relative humidity to humidity ratio passes wet
    // bulb and dew point, and the dialog reacts to each. The kind has to be an existing item, or
    // the loops below would not end.
    box->setFocus();
    while (box->currentIndex() < kind) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > kind) QTest::keyClick(box, Qt::Key_Up);
  }

  // One air state typed in: temperature, humidity drop-down, humidity value.
  static void TypeState(const QWidget* dialog, const QString& side, const QString& t, int kind,
                        const QString& humidity) {
    // The drop-down is moved before the humidity is typed, because changing the kind rewrites the
    // humidity edit with the converted value and would replace a number typed earlier.
    Retype(dialog, QStringLiteral("ed%1T").arg(side), t);
    PickKind(dialog, QStringLiteral("cb%1Kind").arg(side), kind);
    Retype(dialog, QStringLiteral("ed%1Humidity").arg(side), humidity);
  }

  static void Click(const QWidget* dialog, const QString& button) {
    QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
  }

 private slots:
  void init() {
    // The program state is renewed and the dialog watch is running before the window is built, so
    // the window's construction already happens under both.
    state = std::make_unique<FreshProgramState>();
    dialogs = std::make_unique<ModalDialogWatch>();
    form = std::make_unique<TZarvikForm>();
    form->show();
    // Focus, key presses and pictures need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  void cleanup() {
    // Asked while the watch still exists: a modal dialog the test did not expect fails it even if
    // its own checks passed.
    QCOMPARE(dialogs->UnexpectedCount(), 0);
    // Taken down in the reverse of the order in init, so the window goes while the watch and the
    // program state are still there.
    form.reset();
    dialogs.reset();
    state.reset();
  }

  void theFirstOpeningTakesTheTemperaturesOfTheMainWindow() {
    // Slot 2 is T zew. The exhaust temperature is left alone and shows the window's start value of
    // 24, so both ways of filling the dialog are seen.
    form->TypeValue(2, QStringLiteral("31,5"));
    const TAirForm* dialog = OpenDialog();
    QCOMPARE(Text(dialog, "edOutdoorT"), QStringLiteral("31,50"));
    QCOMPARE(Text(dialog, "edExhaustT"), QStringLiteral("24,00"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Powietrze wilgotne"));
  }

  void theEnthalpyEditsOfferTheDialogInTheirContextMenus_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("i zew") << "edIZew";
    QTest::newRow("i naw") << "edINaw";
  }

  void theEnthalpyEditsOfferTheDialogInTheirContextMenus() {
    QFETCH(QString, edit);
    QStringList entries;
    // Registered before the event is sent, since the entries are checked as soon as sendEvent
    // returns.
    WhenMenuOpen([&entries](QMenu* menu) {
      for (QAction* action : menu->actions()) entries << action->text();
      // The ampersand in "wil&gotne" makes G the access key, so this press chooses the entry and
      // closes the menu.
      QTest::keyClick(menu, Qt::Key_G);  // the entry's access key
    });
    auto* target = form->findChild<QLineEdit*>(edit);
    QVERIFY(target != nullptr && target->isVisible());
    const QPoint at = target->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
    QVERIFY(entries.contains(QStringLiteral("Powietrze wil&gotne ...")));
    auto* dialog = form->findChild<TAirForm*>();
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->isVisible());
  }

  // The four rows describe one and the same air, 22 °C at 40 %, through different quantities. One
  // set of expected results therefore serves them all, and a row that fails points at the
  // conversion from its kind.
  void typingAnyHumidityShowsEveryPropertyOfTheState_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("unit");
    // The inputs other than 40 % carry more decimals than the dialog shows, for example 6,562 for
    // a displayed 6,56, so that rounding does not move the results.
    QTest::newRow("relative humidity") << int(kRh) << "40"
                                       << "%";
    QTest::newRow("wet bulb") << int(kWetBulb) << "13,8984"
                              << "°C";
    QTest::newRow("dew point") << int(kDewPoint) << "7.7942"
                               << "°C";  // a typed "." is a ","
    QTest::newRow("humidity ratio") << int(kRatio) << "6,562"
                                    << "g/kg";
  }

  void typingAnyHumidityShowsEveryPropertyOfTheState() {
    QFETCH(int, kind);
    QFETCH(QString, humidity);
    QFETCH(QString, unit);
    const TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Exhaust", "22", kind, humidity);
    QCOMPARE(Text(dialog, "lblExhaustHumidityUnit"), unit);
    QCOMPARE(Text(dialog, "lblExhaustRh"), QStringLiteral("40,0 %"));
    QCOMPARE(Text(dialog, "lblExhaustX"), QStringLiteral("6,56 g/kg"));
    QCOMPARE(Text(dialog, "lblExhaustH"), QStringLiteral("38,81 kJ/kg"));
    QCOMPARE(Text(dialog, "lblExhaustDew"), QStringLiteral("7,79 °C"));
    QCOMPARE(Text(dialog, "lblExhaustWet"), QStringLiteral("13,90 °C"));
    QCOMPARE(Text(dialog, "lblExhaustRho"), QStringLiteral("1,191 kg/m^3"));
    QCOMPARE(Text(dialog, "lblExhaustError"), QString());
  }

  void anotherHumidityDropDownItemDescribesTheSameAir() {
    const TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Exhaust", "22", kRh, "40");
    // The state stays and its description changes: 22 °C at 40 % has its dew point at 7,79 °C, and
    // the enthalpy remains 38,81 kJ/kg.
    PickKind(dialog, "cbExhaustKind", kDewPoint);
    QCOMPARE(Text(dialog, "edExhaustHumidity"), QStringLiteral("7,79"));
    QCOMPARE(Text(dialog, "lblExhaustH"), QStringLiteral("38,81 kJ/kg"));
    // A humidity that was no number is replaced, and its message goes with it.
    Retype(dialog, "edExhaustHumidity", "");
    QCOMPARE(Text(dialog, "lblExhaustError"),
             QStringLiteral("Wartość wilgotności nie jest liczbą."));
    PickKind(dialog, "cbExhaustKind", kRh);
    QCOMPARE(Text(dialog, "lblExhaustError"), QString());
    // With the edit empty there was nothing to convert, so the value comes from the last valid
    // state, again 40 %.
    QCOMPARE(Text(dialog, "edExhaustHumidity"), QStringLiteral("40,0"));
  }

  void thePressureEditShowsTheComputedPressureInTheAltitudeMode() {
    const TAirForm* dialog = OpenDialog();
    auto* pressure = Find<QLineEdit>(dialog, "edPressure");
    // 500 m of altitude gives 95461 Pa in the standard atmosphere.
    Retype(dialog, "edAltitude", "500");
    QCOMPARE(pressure->text(), QStringLiteral("95461"));
    QVERIFY(pressure->isReadOnly());
    // The computed pressure is no input: typing over it changes nothing.
    pressure->setFocus();
    QTest::keyClicks(pressure, QStringLiteral("1"));
    QCOMPARE(pressure->text(), QStringLiteral("95461"));
    // The typed pressure starts from the one shown.
    QTest::mouseClick(Find<QWidget>(dialog, "rbPressure"), Qt::LeftButton);
    QVERIFY(!pressure->isReadOnly());
    QCOMPARE(pressure->text(), QStringLiteral("95461"));
    QCOMPARE(Text(dialog, "lblSitePressure"), QStringLiteral("p = 95461 Pa"));
    // Changing the mode also stores the shown pressure as the typed one, so the calculation does
    // not jump when the user takes over.
    QCOMPARE(KeptAir(*form).site.pressure, 95461.0);
    Retype(dialog, "edPressure", "90000");
    auto* altitude = Find<QWidget>(dialog, "rbAltitude");  // clicked on its indicator
    // A radio button reacts to clicks on its indicator and text, and the widget can be wider than
    // both, so its centre might miss them.
    QTest::mouseClick(altitude, Qt::LeftButton, {}, QPoint(8, altitude->height() / 2));
    QCOMPARE(pressure->text(), QStringLiteral("95461"));
    QCOMPARE(KeptAir(*form).site.pressure, 90000.0);  // kept aside
    // An altitude that gives no pressure leaves the last one shown and says why.
    Retype(dialog, "edAltitude", "20000");
    QVERIFY(Text(dialog, "lblSitePressure").contains("Wysokość"));
  }

  void statesTypedInOneSeasonAreMarkedInTheOther() {
    QVERIFY(form->IsColdRecovery());
    TAirForm* dialog = OpenDialog();
    // The label is fetched once and used after the dialog was closed and opened again. This relies
    // on the main window keeping one dialog and showing it anew.
    const auto* note = Find<QLabel>(dialog, "lblSeasonNote");
    QVERIFY(note->isHidden());
    // Typing ties the states to the season the window is in, here cold recovery; Wstaw keeps them
    // with it.
    TypeState(dialog, "Outdoor", "32", kRh, "40");
    Click(dialog, "btnInsert");
    form->SwitchRecoveryMode(false);
    dialog = OpenDialog();
    QVERIFY(!note->isHidden());
    QVERIFY2(note->text().contains("przy odzysku chłodu (lato)"), qPrintable(note->text()));
    dialog->grab().save(QStringLiteral("air-season.png"));
    // The main window switching back while the dialog is open takes the note away.
    form->SwitchRecoveryMode(true);
    QVERIFY(note->isHidden());
    form->SwitchRecoveryMode(false);
    QVERIFY(!note->isHidden());
    // Anuluj puts back the season with the states; typing in this season takes the note away.
    Retype(dialog, "edOutdoorT", "-5");
    QVERIFY(note->isHidden());
    Click(dialog, "btnCancel");
    dialog = OpenDialog();
    // The note is back, so the cancelled -5 took neither the state nor its season with it. Typing
    // the same value and confirming it makes them winter states, which the switch back to summer
    // then marks.
    QVERIFY(!note->isHidden());
    Retype(dialog, "edOutdoorT", "-5");
    Click(dialog, "btnInsert");
    form->SwitchRecoveryMode(true);
    dialog = OpenDialog();
    QVERIFY(note->text().contains("przy odzysku ciepła (zima)"));
    // States from a case file come with no season: nothing is claimed about them.
    form->Document().SetAirInputs(zarvik::AirInputs{});
    QVERIFY(note->isHidden());
  }

  void theSupplyAirComesFromTheDialogsStates_data() {
    QTest::addColumn<bool>("cold");
    QTest::addColumn<QString>("outdoorT");
    QTest::addColumn<QString>("outdoorRh");
    QTest::addColumn<QString>("exhaustT");
    QTest::addColumn<double>("supplyT");
    QTest::addColumn<bool>("saturated");
    // n t of the main window is 76 %; its T zew and T wew (46 and 24 °C, -10 and 26 °C) differ.
    QTest::newRow("winter") << false << "-10"
                            << "80"
                            << "22" << 14.32 << false;
    QTest::newRow("dry summer") << true << "32"
                                << "40"
                                << "24" << 25.92 << false;
    // At 32 °C and 95 % the outdoor air holds more water than air of 25.92 °C can, so the supply
    // ends saturated; at 40 % it does not.
    QTest::newRow("humid summer") << true << "32"
                                  << "95"
                                  << "24" << 25.92 << true;
  }

  void theSupplyAirComesFromTheDialogsStates() {
    QFETCH(bool, cold);
    QFETCH(QString, outdoorT);
    QFETCH(QString, outdoorRh);
    QFETCH(QString, exhaustT);
    QFETCH(double, supplyT);
    QFETCH(bool, saturated);
    // The mode is set before the dialog opens, so the states are typed in the season they belong
    // to.
    form->SwitchRecoveryMode(cold);
    TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Exhaust", exhaustT, kRh, "50");
    TypeState(dialog, "Outdoor", outdoorT, kRh, outdoorRh);
    const auto outdoor = zarvik::ComputeAir(
        {outdoorT.toDouble(), zarvik::HumidityKind::RelativeHumidity, outdoorRh.toDouble()},
        101325.0);
    const QList<zarvik::MollierChart::Marker>& markers = dialog->Chart().Markers();
    QCOMPARE(markers.size(), 3);
    // The supply is the second marker. The name is checked as well, so a changed order is reported
    // as such and not as a wrong temperature.
    const zarvik::MollierChart::Marker& supply = markers[1];
    QCOMPARE(supply.name, QStringLiteral("nawiew po odzysku"));
    QVERIFY(std::abs(supply.t - supplyT) < 1e-9);
    // Recovery changes the temperature and leaves the water content alone, so the supply keeps the
    // outdoor humidity ratio. Where condensation sets in, the ratio falls to the saturation value
    // at the supply temperature.
    const double x = saturated ? zarvik::SaturationHumidityRatio(supplyT, 101325.0)
                               : outdoor.properties->humidityRatio;
    QVERIFY(std::abs(supply.x - x) < 1e-12);
    auto* verdict = Find<QLabel>(dialog, "lblSupplyVerdict");
    QVERIFY2(verdict->text().startsWith(saturated ? "Kondensacja w nawiewie" : "Nawiew bez"),
             qPrintable(verdict->text()));
    // The colour is read from the label's palette, so colouring it in another way, such as a style
    // sheet, would need another check here.
    QCOMPARE(verdict->palette().color(QPalette::WindowText),
             saturated ? QColor(200, 0, 0) : QColor(0, 120, 0));
    QVERIFY2(Text(dialog, "lblSupplyDetail")
                 .contains(QStringLiteral("t = %1 °C")
                               .arg(QString::number(supplyT, 'f', 2).replace('.', ','))),
             qPrintable(Text(dialog, "lblSupplyDetail")));
    if (saturated) {
      QVERIFY(Text(dialog, "lblSupplyDetail").contains("Punkt rosy powietrza zewnętrznego"));
      QCoreApplication::processEvents();  // the layout makes room for the longer texts
      dialog->grab().save(QStringLiteral("air-summer-condensation.png"));
    }
    // n t typed in the main window moves the supply at once.
    form->TypeValue(7, QStringLiteral("50"));
    // With n t at 50 % the supply lies midway between the two temperatures, for example at 6 °C
    // between -10 and 22. The markers are fetched again because the chart has been given new ones.
    QVERIFY(std::abs(dialog->Chart().Markers()[1].t -
                     (outdoorT.toDouble() + 0.5 * (exhaustT.toDouble() - outdoorT.toDouble()))) <
            1e-9);
  }

  void typingRepaintsOnlyTheStatesOverAKeptBackground() {
    TAirForm* dialog = OpenDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    zarvik::MollierChart& chart = dialog->Chart();
    // Compares what the widget paints, kept background included, with a picture drawn as a whole.
    // Both are brought to one pixel format, since images of different formats do not compare
    // equal. The grab also makes the widget paint, which brings the background count up to date.
    const auto painted = [&chart] {
      const QImage widget = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage whole = chart.Render(chart.size(), chart.devicePixelRatioF())
                               .convertToFormat(QImage::Format_RGB32);
      return widget == whole;
    };
    Retype(dialog, "edOutdoorT", "30");  // from 46 °C: the window shrinks to 40 °C
    QVERIFY(painted());
    // Read after the chart has settled on the smaller window; taken earlier, the count would
    // include the background painted for that change.
    const int backgrounds = chart.BackgroundPaints();
    QVERIFY(backgrounds >= 1);
    for (const char* t : {"31", "29"}) {
      Retype(dialog, "edOutdoorT", QString::fromLatin1(t));
      // Lets the pending repaint happen after each value, so an unneeded background would be
      // counted each time and not merged into one.
      QCoreApplication::processEvents();
    }
    QVERIFY(painted());
    QCOMPARE(chart.BackgroundPaints(), backgrounds);
    // A state beyond the window widens it: the background follows.
    Retype(dialog, "edOutdoorT", "55");
    QVERIFY(painted());
    // Exactly one more: fewer would mean a stale background, more would mean needless drawing.
    QCOMPARE(chart.BackgroundPaints(), backgrounds + 1);
    // So does the standard, and the size.
    form->SwitchUnitStandard(true);
    QVERIFY(painted());
    dialog->resize(dialog->size() + QSize(40, 30));
    QVERIFY(painted());
    // Three since the first count: the widened window, the other unit standard and the new size.
    QCOMPARE(chart.BackgroundPaints(), backgrounds + 3);
  }

  void theSiteAltitudeOrATypedPressureSetsThePressure() {
    const TAirForm* dialog = OpenDialog();
    Retype(dialog, "edAltitude", "500");
    QCOMPARE(Text(dialog, "lblSitePressure"), QStringLiteral("p = 95461 Pa"));
    QTest::mouseClick(Find<QWidget>(dialog, "rbPressure"), Qt::LeftButton);
    // One source of the pressure counts at a time, so the altitude edit is disabled while the
    // pressure is typed.
    QVERIFY(!Find<QLineEdit>(dialog, "edAltitude")->isEnabled());
    Retype(dialog, "edPressure", "90000");
    QCOMPARE(Text(dialog, "lblSitePressure"), QStringLiteral("p = 90000 Pa"));
    // 5000 Pa is a number but outside the accepted range. The message takes the place of the
    // pressure, and Wstaw is blocked because no state can be computed without one.
    Retype(dialog, "edPressure", "5000");
    QVERIFY(Text(dialog, "lblSitePressure").contains("Ciśnienie barometryczne musi leżeć"));
    QVERIFY(!Find<QPushButton>(dialog, "btnInsert")->isEnabled());
  }

  void impossibleInputGetsAPolishMessageAndWstawWaits_data() {
    QTest::addColumn<QString>("t");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("message");
    // The rows fail at different stages: a wet bulb or dew point above the dry bulb contradicts
    // the temperature, 120 % and 95 °C leave their ranges, and "2x" is no number at all.
    QTest::newRow("wet bulb above dry bulb")
        << "20" << int(kWetBulb) << "25"
        << "Temperatura termometru mokrego nie może być wyższa od temperatury termometru suchego.";
    QTest::newRow("dew point above dry bulb")
        << "20" << int(kDewPoint) << "21"
        << "Temperatura punktu rosy nie może być wyższa od temperatury termometru suchego.";
    QTest::newRow("humidity over 100 %") << "20" << int(kRh) << "120"
                                         << "Wilgotność względna musi leżeć między 0 % a 100 %.";
    QTest::newRow("too hot") << "95" << int(kRh) << "10"
                             << "Temperatura termometru suchego musi leżeć między -60 °C a 90 °C "
                                "(-76 °F a 194 °F).";
    QTest::newRow("not a number") << "2x" << int(kRh) << "50"
                                  << "Temperatura t nie jest liczbą.";
    // An empty edit counts as no number and is not read as a humidity of zero.
    QTest::newRow("empty humidity") << "20" << int(kRatio) << ""
                                    << "Wartość wilgotności nie jest liczbą.";
  }

  void impossibleInputGetsAPolishMessageAndWstawWaits() {
    QFETCH(QString, t);
    QFETCH(int, kind);
    QFETCH(QString, humidity);
    QFETCH(QString, message);
    const QStringList before = MainWindowTexts(*form);
    const TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Outdoor", t, kind, humidity);
    QCOMPARE(Text(dialog, "lblOutdoorError"), message);
    // The results are emptied along with the message, so values of the previous state are not left
    // standing beside it.
    QCOMPARE(Text(dialog, "lblOutdoorH"), QString());
    QVERIFY(!Find<QPushButton>(dialog, "btnInsert")->isEnabled());
    QVERIFY(!Text(dialog, "lblExhaustH").isEmpty());  // the other state is still computed
    // Typing in the dialog leaves the main window alone, whether the input is valid or not; its
    // texts change when Wstaw is pressed.
    QCOMPARE(MainWindowTexts(*form), before);
    // The same edits are corrected without reopening the dialog: the message has to go and the
    // button has to work again.
    TypeState(dialog, "Outdoor", "30", kRh, "40");
    QCOMPARE(Text(dialog, "lblOutdoorError"), QString());
    QVERIFY(Find<QPushButton>(dialog, "btnInsert")->isEnabled());
  }

  void wstawTypesBothEnthalpiesAndTheResultsRecomputeAtOnce() {
    // Cold recovery is required here because Wstaw leaves the enthalpies out in heat recovery.
    QVERIFY(form->IsColdRecovery());
    const QString coilBefore = form->ValueText(15);
    TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Outdoor", "32", kRh, "40");
    TypeState(dialog, "Exhaust", "24", kRh, "50");
    Click(dialog, "btnInsert");
    QVERIFY(!dialog->isVisible());
    // i zew and i naw as typed with the window's decimals; Q follows from them at once.
    const zarvik::AirOutcome outdoor =
        zarvik::ComputeAir({32.0, zarvik::HumidityKind::RelativeHumidity, 40.0}, 101325.0);
    const zarvik::AirOutcome exhaust =
        zarvik::ComputeAir({24.0, zarvik::HumidityKind::RelativeHumidity, 50.0}, 101325.0);
    // An unreadable text becomes 0, which is far from both enthalpies and fails the comparison
    // below.
    const double iZew =
        zarvik::ParseNumber(form->ValueText(5).toStdString(), zarvik::kScreenNumbers).value_or(0);
    const double iNaw =
        zarvik::ParseNumber(form->ValueText(6).toStdString(), zarvik::kScreenNumbers).value_or(0);
    // A value rounded to two decimals is off by at most 0.005; the limit adds a little for the
    // binary representation.
    QVERIFY(std::abs(iZew - outdoor.properties->enthalpy) < 0.006);
    QVERIFY(std::abs(iNaw - exhaust.properties->enthalpy) < 0.006);
    // The flow is per hour and the power per second, hence 3600. A difference of 10 kJ/kg would
    // give 10 * 1.2 * 16500 / 3600 = 55 kW. The shown, rounded enthalpies are used, since the
    // window computes from those.
    const double coil = (iZew - iNaw) * 1.2 * 16500 / 3600;  // the window's g and V
    const double shownCoil =
        zarvik::ParseNumber(form->ValueText(15).chopped(5).toStdString(), zarvik::kScreenNumbers)
            .value_or(0);
    QVERIFY2(std::abs(shownCoil - coil) < 0.002, qPrintable(form->ValueText(15)));
    QVERIFY(form->ValueText(15) != coilBefore);
  }

  void wstawTypesWhatTheModeReads_data() {
    QTest::addColumn<bool>("cold");
    QTest::addColumn<bool>("density");
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<double>("outdoorT");
    QTest::addColumn<double>("outdoorRh");
    QTest::addColumn<double>("exhaustT");
    QTest::addColumn<double>("exhaustRh");
    // The caption lists the values the button writes, so the rows fix both the promise on the
    // button and, through the checks after the click, what is really written.
    QTest::addColumn<QString>("caption");
    // Summer air in cold recovery: with the window's T zew of 46 °C left alone, these enthalpies
    // gave a negative Q r and no correction message.
    QTest::newRow("cold recovery") << true << false << "0" << 32.0 << 40.0 << 24.0 << 50.0
                                   << "&Wstaw T zew, T wew, i zew, i naw";
    QTest::newRow("cold recovery with the density")
        << true << true << "500" << 32.0 << 40.0 << 24.0 << 50.0
        << "&Wstaw T zew, T wew, i zew, i naw, g";
    QTest::newRow("heat recovery")
        << false << false << "0" << -5.0 << 80.0 << 21.0 << 40.0 << "&Wstaw T zew, T wew";
    QTest::newRow("heat recovery with the density")
        << false << true << "1500" << -5.0 << 80.0 << 21.0 << 40.0 << "&Wstaw T zew, T wew, g";
  }

  void wstawTypesWhatTheModeReads() {
    QFETCH(bool, cold);
    QFETCH(bool, density);
    QFETCH(QString, altitude);
    QFETCH(double, outdoorT);
    QFETCH(double, outdoorRh);
    QFETCH(double, exhaustT);
    QFETCH(double, exhaustRh);
    QFETCH(QString, caption);
    // Switching the mode comes before the snapshot, so the texts it changes are not taken for
    // something Wstaw wrote.
    form->SwitchRecoveryMode(cold);
    const QStringList before = MainWindowTexts(*form);
    TAirForm* dialog = OpenDialog();
    Retype(dialog, "edAltitude", altitude);
    const auto number = [](double value) { return QString::number(value).replace('.', ','); };
    TypeState(dialog, "Outdoor", number(outdoorT), kRh, number(outdoorRh));
    TypeState(dialog, "Exhaust", number(exhaustT), kRh, number(exhaustRh));
    if (density) QTest::mouseClick(Find<QWidget>(dialog, "chkInsertDensity"), Qt::LeftButton);
    QCOMPARE(Find<QPushButton>(dialog, "btnInsert")->text(), caption);
    Click(dialog, "btnInsert");
    QVERIFY(!dialog->isVisible());

    // Enthalpy and density depend on the pressure, so the expected values are computed at the
    // site's pressure, not at sea level. At an altitude of 0 this is 101325 Pa.
    const double pressure = zarvik::StandardAtmospherePressure(altitude.toDouble());
    const auto outdoor =
        zarvik::ComputeAir({outdoorT, zarvik::HumidityKind::RelativeHumidity, outdoorRh}, pressure);
    const auto exhaust =
        zarvik::ComputeAir({exhaustT, zarvik::HumidityKind::RelativeHumidity, exhaustRh}, pressure);
    const auto shown = [this](int slot) {
      // An unreadable text becomes NaN, for which each comparison below is false, so the test
      // fails instead of passing by chance.
      return zarvik::ParseNumber(form->ValueText(slot).toStdString(), zarvik::kScreenNumbers)
          .value_or(NAN);
    };
    // Both temperatures are written in either mode; the rest depends on the mode and the density
    // box.
    QCOMPARE(shown(2), outdoorT);  // T zew
    QCOMPARE(shown(1), exhaustT);  // T wew
    if (cold) {
      QVERIFY(std::abs(shown(5) - outdoor.properties->enthalpy) < 0.0006);
      QVERIFY(std::abs(shown(6) - exhaust.properties->enthalpy) < 0.0006);
    } else {  // heat recovery reads no enthalpy
      // Index 4 is slot 5 and index 5 is slot 6: the enthalpies keep the texts they had before the
      // dialog opened.
      QCOMPARE(form->ValueText(5), before[4]);
      QCOMPARE(form->ValueText(6), before[5]);
    }
    if (density) {
      // The density written into slot 4 is that of the outdoor air, not of the exhaust air.
      QVERIFY2(std::abs(shown(4) - outdoor.properties->density) < 0.0006,
               qPrintable(form->ValueText(4)));
    } else {
      QCOMPARE(form->ValueText(4), before[3]);
    }
    // The window computes: results shown, no correction message, nothing negative.
    for (const int slot : cold ? QList<int>{15, 16, 17, 18, 19} : QList<int>{15, 17, 19}) {
      const QString text = form->ValueText(slot);
      QVERIFY2(!text.isEmpty(), qPrintable(QString::number(slot)));
      QVERIFY2(!text.startsWith('-'), qPrintable(text));
    }
  }

  void wstawWritesInTheUnitTheEnthalpyEditShows() {
    // PickUnit reports whether the unit could be chosen; without this check a missing unit would
    // show up later as a wrong number.
    QVERIFY(form->PickUnit(5, QStringLiteral("kcal/kg")));
    TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Outdoor", "32", kRh, "40");
    TypeState(dialog, "Exhaust", "24", kRh, "50");
    Click(dialog, "btnInsert");
    const zarvik::AirOutcome outdoor =
        zarvik::ComputeAir({32.0, zarvik::HumidityKind::RelativeHumidity, 40.0}, 101325.0);
    const double shown =
        zarvik::ParseNumber(form->ValueText(5).toStdString(), zarvik::kScreenNumbers).value_or(0);
    // One kcal is 4.1868 kJ. Wstaw has to convert before it writes, or the kJ value would stand
    // beside the unit kcal/kg, over four times too large.
    QVERIFY2(std::abs(shown - outdoor.properties->enthalpy / 4.1868) < 0.006,
             qPrintable(form->ValueText(5)));
  }

  void anulujChangesNothingAndTheNextOpeningShowsTheOldInputs() {
    TAirForm* dialog = OpenDialog();
    // A first state is accepted so that Anuluj has something other than the start values to return
    // to.
    TypeState(dialog, "Exhaust", "21", kRh, "45");
    Click(dialog, "btnInsert");
    const QStringList before = MainWindowTexts(*form);
    dialog = OpenDialog();
    // The kind differs from the accepted one too, so restoring the numbers alone would leave 45 to
    // be read as a dew point.
    TypeState(dialog, "Exhaust", "30", kDewPoint, "10");
    Click(dialog, "btnCancel");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(MainWindowTexts(*form), before);
    dialog = OpenDialog();
    QCOMPARE(Text(dialog, "edExhaustT"), QStringLiteral("21,00"));
    QCOMPARE(Find<QComboBox>(dialog, "cbExhaustKind")->currentIndex(), int(kRh));
    QCOMPARE(Text(dialog, "edExhaustHumidity"), QStringLiteral("45,0"));
    // Escape is Anuluj too.
    TypeState(dialog, "Exhaust", "25", kRh, "45");
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    // The document is asked directly: typing had already changed it to 25, so Escape must put the
    // kept inputs back and not just hide the dialog.
    QCOMPARE(KeptAir(*form).exhaust.dryBulb, 21.0);
  }

  void theInputsAreKeptForTheRunOfTheProgram() {
    TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Outdoor", "35", kWetBulb, "24");
    Click(dialog, "btnInsert");
    form->TypeValue(2, QStringLiteral("40"));  // no longer taken once the dialog has inputs
    dialog = OpenDialog();
    QCOMPARE(Text(dialog, "edOutdoorT"), QStringLiteral("35,00"));
    QCOMPARE(Find<QComboBox>(dialog, "cbOutdoorKind")->currentIndex(), int(kWetBulb));
    // KeptAir returns a temporary; binding it to a const reference keeps it alive to the end of
    // the test.
    const zarvik::AirInputs& kept = KeptAir(*form);
    QCOMPARE(kept.outdoor.kind, zarvik::HumidityKind::WetBulb);
    QCOMPARE(kept.outdoor.humidity, 24.0);
  }

  void onlyARealChangeOfTheInputsIsAnnounced() {
    TAirForm* dialog = OpenDialog();
    // Counting starts after the first opening, which may itself set the inputs from the main
    // window.
    AirChangeCount changes(form->Document());
    Click(dialog, "btnCancel");  // nothing typed: nothing changes
    dialog = OpenDialog();
    // Cancelling without typing and opening again both leave the count at zero, so the inputs
    // taken earlier are not announced a second time.
    QCOMPARE(changes.count, 0);
    Retype(dialog, "edExhaustT", "25");
    // Each key press that gives a new number is a change. The first one replaces the selected text
    // directly, so there is no step with an empty edit.
    QCOMPARE(changes.count, 2);  // "2", then "25"
    Click(dialog, "btnCancel");
    // Anuluj restores all inputs in one step and is announced once, not once per edit.
    QCOMPARE(changes.count, 3);  // back to 24
  }

  void inputsSetFromOutsideShowInAnOpenDialog() {
    const TAirForm* dialog = OpenDialog();
    zarvik::AirInputs inputs;
    inputs.exhaust = {20.0, zarvik::HumidityKind::HumidityRatio, 7.0};
    // The first member false selects the typed pressure, so 95000 Pa applies and the altitude of 0
    // is ignored.
    inputs.site = {false, 0.0, 95000.0};
    form->Document().SetAirInputs(inputs);
    QCOMPARE(Text(dialog, "edExhaustHumidity"), QStringLiteral("7,00"));
    QCOMPARE(Text(dialog, "lblExhaustHumidityUnit"), QStringLiteral("g/kg"));
    QCOMPARE(Text(dialog, "lblSitePressure"), QStringLiteral("p = 95000 Pa"));
  }

  void theIPStandardShowsFahrenheitGrainsAndTheProgramsBtu() {
    TAirForm* dialog = OpenDialog();
    // In SI units 6,562 g/kg at 22 °C; the texts below are that state converted: 22 * 1.8 + 32 =
    // 71.6 °F, 6.562 * 7 = 45.9 gr/lb and 38.81 / 2.326 = 16.69 BTU/lb.
    TypeState(dialog, "Exhaust", "22", kRatio, "6,562");
    form->SwitchUnitStandard(true);
    QCOMPARE(Text(dialog, "edExhaustT"), QStringLiteral("71,60"));
    QCOMPARE(Text(dialog, "lblExhaustTUnit"), QStringLiteral("°F"));
    QCOMPARE(Text(dialog, "edExhaustHumidity"), QStringLiteral("45,9"));
    QCOMPARE(Text(dialog, "lblExhaustHumidityUnit"), QStringLiteral("gr/lb"));
    QCOMPARE(Text(dialog, "lblExhaustH"), QStringLiteral("16,69 BTU/lb"));  // zero at 0 °C
    QCOMPARE(Text(dialog, "lblExhaustRho"), QStringLiteral("0,0744 lb/ft^3"));
    QCOMPARE(Text(dialog, "lblSitePressure"), QStringLiteral("p = 29,921 inHg"));
    QVERIFY(Find<QLabel>(dialog, "lblIpNote")->isVisible());
    QVERIFY(Text(dialog, "lblIpNote").contains("0 °F"));
    dialog->grab().save(QStringLiteral("air-ip.png"));
    Retype(dialog, "edExhaustT", "32");
    // The document keeps SI values whatever is shown: 32 typed as °F is stored as 0 °C.
    QCOMPARE(KeptAir(*form).exhaust.dryBulb, 0.0);
  }

  void theFrostVerdictSpeaksInWordsAndColour_data() {
    QTest::addColumn<QString>("outdoor");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("details");
    // The exhaust air leaves at 22 - 0.76 (22 - T zew). For -10 °C that is -2.32, below both the
    // dew point of 7.79 °C and freezing. Freezing is reached at an outdoor temperature of 22 - 22
    // / 0.76 = -6.95 °C, the limit named in the details.
    QTest::newRow("frost") << "-10"
                           << "Ryzyko szronienia" << QColor(200, 0, 0)
                           << QStringList{"t_l = -2,32 °C", "7,79 °C", "poniżej -6,95 °C"};
    // 22 - 0.76 * 20 = 6.8 °C lies below the dew point of 7.79 °C but above freezing: water
    // without frost.
    QTest::newRow("condensation") << "2"
                                  << "Kondensacja bez szronienia" << QColor(190, 100, 0)
                                  << QStringList{"t_l = 6,80 °C"};
    // 22 - 0.76 * 12 = 12.88 °C stays above the dew point, so nothing condenses.
    QTest::newRow("dry") << "10"
                         << "Bez kondensacji i szronienia" << QColor(0, 120, 0)
                         << QStringList{"t_l = 12,88 °C", "n t = 76,0 %"};
  }

  void theFrostVerdictSpeaksInWordsAndColour() {
    QFETCH(QString, outdoor);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    QFETCH(QStringList, details);
    // The frost check is made in heat recovery; in the window's initial mode the verdict would
    // just refer to that mode.
    form->SwitchRecoveryMode(false);
    TAirForm* dialog = OpenDialog();
    TypeState(dialog, "Exhaust", "22", kRh, "40");
    TypeState(dialog, "Outdoor", outdoor, kRh, "80");
    auto* label = Find<QLabel>(dialog, "lblFrostVerdict");
    QVERIFY2(label->text().startsWith(verdict), qPrintable(label->text()));
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    for (const QString& detail : details) {
      QVERIFY2(Text(dialog, "lblFrostDetail").contains(detail),
               qPrintable(Text(dialog, "lblFrostDetail")));
    }
    QVERIFY(Text(dialog, "lblFrostNote").contains("płytowego lub krzyżowego"));
    if (QTest::currentDataTag() == QLatin1String("frost")) {
      dialog->grab().save(QStringLiteral("air-frost.png"));
    }
  }

  void theFrostCheckStaysSilentInColdRecovery() {
    // Nothing is switched here: the test depends on a fresh window starting in cold recovery.
    QVERIFY(form->IsColdRecovery());
    const TAirForm* dialog = OpenDialog();
    // The label names the mode in which the check applies, and the details stay empty, so no
    // leaving temperature is shown that could be taken for a result.
    QVERIFY(Text(dialog, "lblFrostVerdict").contains("odzysku ciepła"));
    QCOMPARE(Text(dialog, "lblFrostDetail"), QString());
  }

  void theChartPlotsTheStatesWhereTheyBelong() {
    // Cold recovery with the start values: T zew 46 °C, T wew 24 °C, n t 76 % give T odz 29,28.
    TAirForm* dialog = OpenDialog();
    // A set size gives the plot enough pixels for the narrow search radius of 2 used below.
    dialog->resize(1100, 700);
    TypeState(dialog, "Outdoor", "46", kRh, "20");
    TypeState(dialog, "Exhaust", "24", kRh, "50");
    zarvik::MollierChart& chart = dialog->Chart();
    const QImage image = chart.grab().toImage();
    image.save(QStringLiteral("air-chart.png"));
    dialog->grab().save(QStringLiteral("air-dialog.png"));

    // The plot's frame, found in the picture: the columns and rows that are mostly black.
    const auto dark = [&image](int x, int y) { return image.pixelColor(x, y).value() < 60; };
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
      int count = 0;
      for (int y = 0; y < image.height(); ++y) count += dark(x, y) ? 1 : 0;
      // More than half the height has to be dark, which letters and tick marks do not reach. The
      // first such column is the left edge and the last one the right edge.
      if (count > image.height() / 2) {
        if (left < 0) left = x;
        right = x;
      }
    }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      int count = 0;
      for (int x = 0; x < image.width(); ++x) count += dark(x, y) ? 1 : 0;
      if (count > image.width() / 2) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    // If no frame was found, or just one line of it, the scale below would be meaningless or
    // divide the wrong span.
    QVERIFY(left > 0 && right > left && bottom > top && top > 0);
    const zarvik::ChartWindow& window = chart.Window();
    // Turns a state into a picture position: the humidity ratio runs from 0 at the left edge to
    // xMax at the right, the temperature from tMin at the bottom to tMax at the top. Picture rows
    // count downwards, so the temperature part is subtracted from the bottom.
    const auto expected = [&](double x, double t) {
      return QPointF(left + (right - left) * x / window.xMax,
                     bottom - (bottom - top) * (t - window.tMin) / (window.tMax - window.tMin));
    };

    const auto outdoor =
        zarvik::ComputeAir({46.0, zarvik::HumidityKind::RelativeHumidity, 20.0}, 101325.0);
    const auto exhaust =
        zarvik::ComputeAir({24.0, zarvik::HumidityKind::RelativeHumidity, 50.0}, 101325.0);
    QVERIFY(ColourNear(image, expected(outdoor.properties->humidityRatio, 46.0), QColor(0, 90, 200),
                       2));
    QVERIFY(ColourNear(image, expected(exhaust.properties->humidityRatio, 24.0),
                       QColor(200, 30, 30), 2));
    // The supply lies straight below the outdoor state, at the same humidity ratio: 46 - 0.76 * 22
    // = 29.28 °C, and this air cools that far without condensing.
    QVERIFY(ColourNear(image, expected(outdoor.properties->humidityRatio, 29.28),
                       QColor(0, 140, 60), 2));
    // The saturation line passes where saturated air lies; nothing is drawn in the fog region.
    const double xAt10 = zarvik::SaturationHumidityRatio(10.0, 101325.0);
    // The line is thin and smoothed against its surroundings, so no pixel need have its full
    // colour; hence the wider tolerance.
    QVERIFY(ColourNear(image, expected(xAt10, 10.0), QColor(20, 60, 160), 2, 120));
    // 30 pixels to the right and down is air both more humid and colder than the saturated point,
    // which puts it beyond the line.
    QVERIFY(
        !ColourNear(image, expected(xAt10, 10.0) + QPointF(30, 30), QColor(20, 60, 160), 3, 120));
    QCOMPARE(chart.Markers().size(), 3);
  }

  void theChartIsSavedAsPngAndSvgAndCopied() {
    TAirForm* dialog = OpenDialog();
    QTemporaryDir folder;
    QString error;
    // The same call writes both formats; the ending of the file name decides which.
    QVERIFY2(dialog->SaveChartTo(folder.filePath("wykres.png"), &error), qPrintable(error));
    const QImage png(folder.filePath("wykres.png"));
    // The saved picture has a fixed size that does not follow the size of the dialog.
    QCOMPARE(png.size(), QSize(1600, 1600));
    QVERIFY2(dialog->SaveChartTo(folder.filePath("wykres.svg"), &error), qPrintable(error));
    QFile svg(folder.filePath("wykres.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray document = svg.readAll();
    QVERIFY(document.contains("<svg"));
    QVERIFY(document.contains("Wykres i-x"));
    // The folder "brak" does not exist, so nothing can be written: the call returns false and
    // leaves a message for the user.
    QVERIFY(!dialog->SaveChartTo(folder.filePath("brak/wykres.png"), &error));
    QVERIFY(error.startsWith(QStringLiteral("Nie można zapisać pliku")));

    // Emptied first, so a picture already on the clipboard cannot pass for the copied chart.
    QApplication::clipboard()->clear();
    Click(dialog, "btnCopyChart");
    QCOMPARE(QApplication::clipboard()->image().size(), dialog->Chart().size());
  }

  void aPastedLineBreakDoesNotReachTheNumbers() {
    const TAirForm* dialog = OpenDialog();
    auto* edit = Find<QLineEdit>(dialog, "edExhaustT");
    QApplication::clipboard()->setText(QStringLiteral("23\n"));
    edit->setFocus();
    // The old text is selected so that the paste replaces it; without this the pasted digits would
    // be added to the temperature already there.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    QCOMPARE(Text(dialog, "lblExhaustError"), QString());
  }

  void everyControlIsNamedForScreenReadersAndReachedByKeyboard() {
    const TAirForm* dialog = OpenDialog();
    for (const char* name :
         {"edAltitude", "edPressure", "edOutdoorT", "cbOutdoorKind", "edOutdoorHumidity",
          "edExhaustT", "cbExhaustKind", "edExhaustHumidity", "lblOutdoorH", "lblExhaustDew",
          "lblFrostVerdict", "chart"}) {
      QVERIFY2(!Find<QWidget>(dialog, name)->accessibleName().isEmpty(), qPrintable(name));
    }
    auto* outdoorT = Find<QLineEdit>(dialog, "edOutdoorT");
    // Focus arrives with the window's activation, which may come after the dialog is visible, so
    // it is waited for.
    QTRY_VERIFY(outdoorT->hasFocus());
    // The key goes to whichever control has the focus, so the order followed is the one a keyboard
    // user meets.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbOutdoorKind"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edOutdoorHumidity"));
  }
};

// Supplies main with a QApplication and runs the test slots. The class is declared in a source
// file, so the moc output has to be included below it.
QTEST_MAIN(AirFormTest)
#include "AirFormTest.moc"
