// The interface of the lazily loaded cash-flow chart of the annual dialog (Qt Charts plugin).
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <QtPlugin>

namespace zarvik {

// What the chart shows: the cumulative discounted cash flow at the end of years 0..N.
struct CashFlowSeries {
  QList<double> cumulative;
  double paybackYear = -1.0;  // the payback point, or negative when there is none in the lifetime
  QString moneyUnit;          // "PLN", "EUR" or "$"
};

class CashFlowChartFactory {
 public:
  virtual ~CashFlowChartFactory() = default;
  CashFlowChartFactory() = default;
  CashFlowChartFactory(const CashFlowChartFactory&) = delete;
  CashFlowChartFactory& operator=(const CashFlowChartFactory&) = delete;
  CashFlowChartFactory(CashFlowChartFactory&&) = delete;
  CashFlowChartFactory& operator=(CashFlowChartFactory&&) = delete;

  // A new, empty chart widget owned by `parent`, named `objectName`.
  virtual QWidget* CreateChart(QWidget* parent, const QString& objectName) = 0;
  // Redraws `chart` (made by CreateChart) with `series`; an empty series clears it.
  virtual void ShowSeries(QWidget* chart, const CashFlowSeries& series) = 0;
};

}  // namespace zarvik

#define ZarvikCashFlowChartFactory_iid "org.zarvik.CashFlowChartFactory/1"
Q_DECLARE_INTERFACE(zarvik::CashFlowChartFactory, ZarvikCashFlowChartFactory_iid)
