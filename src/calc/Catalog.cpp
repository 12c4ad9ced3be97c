// The 23 quantity slots: key, class, role, captions, hints and control names.
#include "Catalog.h"

namespace zarvik {
namespace {

// Defines the table that ties a slot number to its quantity class, role, Polish texts and control
// names. An entry's position is its slot number: the empty first entry puts T wew at 1 and C3 at
// 23, so inserting or moving an entry would renumber those after it. Slot() reads the table with a
// bounds-checked index, and calling the entry's create pointer gives a new object. Make supplies
// these pointers: each instantiation is a plain function with the signature MetricFactory asks
// for, so the table holds no quantity objects and shares no state between callers.
template <class T>
std::unique_ptr<TMetricClass> Make() {
  // The pointer to T converts to a pointer to the base class on return, so T must derive from
  // TMetricClass. The caller owns the object and later deletes it through the base type.
  return std::make_unique<T>();
}

// Short names that keep the table rows readable. In marks entries 1 to 14; IsInputSlot decides the
// same question from the slot number alone, so the role column and the kFirstInputSlot to
// kLastInputSlot range have to be changed together.
constexpr SlotRole In = SlotRole::Input;
// Out marks entries 15 to 23. Their unitBoxName is empty and changeHandled is false, and their two
// control names are both labels, since a result is shown and not typed in.
constexpr SlotRole Out = SlotRole::Result;

}  // namespace

// clang-format off
const std::array<SlotInfo, kLastSlot + 1> SlotCatalog{{
    {},
    {"TWew", Make<TTemperatureClass>, In, "T wew", "Temperatura powietrza wywiewanego z pomieszczenia",
     "lblTWew", "edTWew", "cbTWew", "", true, "T wew"},
    {"TZew", Make<TTemperatureClass>, In, "T zew", "Temperatura powietrza na zewnątrz (na wlocie nawiewu)",
     "lblTZew", "edTZew", "cbTZew", "", true, "T zew"},
    {"V", Make<TAirFlowClass>, In, "V", "Przepływ",
     "lblV", "edV", "cbV", "", true, "V"},
    {"G", Make<TDensityClass>, In, "g", "Gęstość powietrza",
     "lblG", "edG", "cbG", "", true, "g"},
    {"IZew", Make<TEnthalpyClass>, In, "i zew",
     "Wartość entalpii na wlocie nawiewu (wg. temperatury termometru suchego i mokrego)",
     "lblIZew", "edIZew", "cbIZew", "", true, "i zew"},
    {"INaw", Make<TEnthalpyClass>, In, "i naw",
     "Wartość entalpii na wlocie wywiewu (wg. temperatury termometru suchego i mokrego)",
     "lblINaw", "edINaw", "cbINaw", "", true, "i naw"},
    {"Nt", Make<TPercentageClass>, In, "n t",
     "Procentowa sprawność wymiennika powietrza (obrotowego lub krzyżowego)",
     "lblNt", "edNt", "cbNt", "", true, "n t"},
    {"X1", Make<TTimeClass>, In, "x 1",
     "Ilość czasu, jaki wymiennik powietrza przepracowuje w czasie sezonu",
     "lblX1", "edX1", "cbX1", "", true, "x 1"},
    {"X2", Make<TTimeClass>, In, "x 2",
     "Ogólny czas pracy wymiennika powietrza w ciągu całego roku",
     "lblX2", "edX2", "cbX2", "", true, "x 2"},
    {"N1", Make<TPowerClass>, In, "N1",
     "sumaryczna moc silników napędowych dla układu bez odzysku energii",
     "lblN1", "edN1", "cbN1", "", true, "N1"},
    {"N2", Make<TPowerClass>, In, "N2",
     "Sumaryczna moc silników napędowych dla układu z odzyskiem energii",
     "lblN2", "edN2", "cbN2", "", true, "N2"},
    {"E1", Make<TMoneyClass>, In, "e 1", "jednostkowy koszt wytworzenia 1[kW] energii chłodniczej",
     "lblE1", "edE1", "cbE1", "", false, "e 1"},
    {"E2", Make<TMoneyClass>, In, "e 2", "jednostkowy koszt 1[kW] energii elektrycznej",
     "lblE2", "edE2", "cbE2", "", true, "e 2"},
    {"E3", Make<TMoneyClass>, In, "e 3", "",
     "lblE3", "edE3", "cbE3", "", true, "e 3"},
    {"Q", Make<TPowerClass>, Out, "Q = ", "Średnia moc chłodnicy / nagrzewnicy podczas sezonu",
     "lblQI", "lblQ", "", "Q = ", false, "Q"},
    {"TOdz", Make<TTemperatureClass>, Out, "T odz = ",
     "Temperatura powietrza nawiewanego po odzysku energii w wymienniku",
     "lblTOdzI", "lblTOdz", "", "T odz = ", false, "T odz"},
    {"Qw", Make<TPowerClass>, Out, "Q w = ", "Średnia moc wymiennika do odzysku energii podczas sezonu",
     "lblQwI", "lblQw", "", "Q w = ", false, "Q w"},
    {"Qr", Make<TPowerClass>, Out, "Q r = ",
     "Rzeczywiste zapotrzebowanie na moc do grzania/chłodzenia powietrza po odzysku energii",
     "lblQrI", "lblQr", "", "Q r = ", false, "Q r"},
    {"E", Make<TEnergyClass>, Out, "E = ",
     "Ilość energii oszczędzona podczas sezonu dzięki wykorzystaniu wymiennika do odzysku energii",
     "lblEI", "lblE", "", "E = ", false, "E"},
    {"C1", Make<TMoneyClass>, Out, "C 1 = ",
     "Wartość oszczędności z tytułu wykorzystania odzysku energii w jednostce czasu",
     "lblC1I", "lblC1", "", "C 1 = ", false, "C 1"},
    {"C2", Make<TMoneyClass>, Out, "C 2 = ",
     "Koszt zastosowania większych silników w układach wentylatorowych",
     "lblC2I", "lblC2", "", "C 2 = ", false, "C 2"},
    {"Cr", Make<TMoneyClass>, Out, "C R = ",
     "Rzeczywista wartość oszczędności eksploatacyjnych z tytułu zastosowania w centrali funkcji "
     "odzysku energi w jednostce czasu",
     "lblCRI", "lblCR", "", "C R = ", false, "C r"},
    {"C3", Make<TMoneyClass>, Out, "oszczędność: ", "",
     "lblC3I", "lblC3", "", "C 3 = ", false, "oszcz."},
}};
// clang-format on

}  // namespace zarvik
