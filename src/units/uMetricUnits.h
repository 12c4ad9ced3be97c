// Quantity objects: a value held in a fixed base unit and shown in a selectable unit.
#pragma once

#include <cstdint>
#include <string_view>

namespace zarvik {

class TMetricClass {
 public:
  TMetricClass() = default;
  virtual ~TMetricClass() = default;
  TMetricClass(const TMetricClass&) = default;
  TMetricClass& operator=(const TMetricClass&) = default;
  TMetricClass(TMetricClass&&) = default;
  TMetricClass& operator=(TMetricClass&&) = default;

  // Name of the selected unit; an index outside the class's table selects the base unit.
  [[nodiscard]] virtual std::string_view UnitName() const = 0;
  // BaseValue converted into the selected unit.
  [[nodiscard]] virtual double GetValue() const = 0;
  // Stores a value given in the selected unit as BaseValue.
  virtual void SetValue(double value) = 0;
  // Number of units in the class's table (index 0 is the base unit).
  [[nodiscard]] virtual int UnitCount() const = 0;

  std::int32_t UnitIndex = 0;
  double BaseValue = 0.0;
};

#define ZARVIK_METRIC_CLASS(Name)                             \
  class Name final : public TMetricClass {                    \
   public:                                                    \
    [[nodiscard]] std::string_view UnitName() const override; \
    [[nodiscard]] double GetValue() const override;           \
    void SetValue(double value) override;                     \
    [[nodiscard]] int UnitCount() const override;             \
  }

ZARVIK_METRIC_CLASS(TTemperatureClass);
ZARVIK_METRIC_CLASS(TAirFlowClass);
ZARVIK_METRIC_CLASS(TDensityClass);
ZARVIK_METRIC_CLASS(TEnthalpyClass);
ZARVIK_METRIC_CLASS(TPercentageClass);
ZARVIK_METRIC_CLASS(TTimeClass);
ZARVIK_METRIC_CLASS(TPowerClass);
ZARVIK_METRIC_CLASS(TMoneyClass);
ZARVIK_METRIC_CLASS(TEnergyClass);

#undef ZARVIK_METRIC_CLASS

}  // namespace zarvik
