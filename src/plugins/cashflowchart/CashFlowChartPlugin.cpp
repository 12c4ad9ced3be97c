// The cash-flow chart: cumulative discounted cash flow over the lifetime, with the payback point.
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QObject>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "CashFlowChart.h"

namespace zarvik {
namespace {

// The chart view with its series and axes, created once and refilled by each ShowSeries.
class CashFlowChartView : public QChartView {
 public:
  // The view owns the chart given to its constructor (a chart set later would leave the view's
  // own first chart behind).
  explicit CashFlowChartView(QWidget* parent) : QChartView(new QChart, parent) {
    QChart* chart = this->chart();
    chart->setTitle(QStringLiteral("Skumulowany zdyskontowany przepływ pieniężny"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The series and axes are children of the chart, which the view owns, so the raw pointers kept
    // here stay valid as long as the view does.
    flow_ = new QLineSeries(chart);
    flow_->setName(QStringLiteral("przepływ skumulowany"));
    flow_->setPointsVisible(true);
    flow_->setPen(QPen(QColor(0, 90, 200), 2));
    flow_->setColor(QColor(0, 90, 200));
    zero_ = new QLineSeries(chart);
    zero_->setName(QStringLiteral("zero"));
    zero_->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    payback_ = new QScatterSeries(chart);
    payback_->setName(QStringLiteral("zwrot"));
    payback_->setMarkerSize(12);
    payback_->setColor(QColor(200, 0, 0));
    chart->addSeries(zero_);
    chart->addSeries(flow_);
    chart->addSeries(payback_);
    // The legend has a marker for a series only once the series is on the chart, so hiding the
    // zero line's entry has to wait until after addSeries.
    for (QLegendMarker* marker : chart->legend()->markers(zero_)) marker->setVisible(false);
    years_ = new QValueAxis(chart);
    years_->setTitleText(QStringLiteral("rok"));
    years_->setLabelFormat(QStringLiteral("%d"));
    money_ = new QValueAxis(chart);
    money_->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(years_, Qt::AlignBottom);
    chart->addAxis(money_, Qt::AlignLeft);
    // Attaching works only when both the series and the axis already belong to the chart, so this
    // comes after all the add calls.
    for (QAbstractSeries* series : chart->series()) {
      series->attachAxis(years_);
      series->attachAxis(money_);
    }
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(chart->title());
  }

  void Show(const CashFlowSeries& series) {
    QList<QPointF> points;
    // Both limits start at 0 and not at the first value, so the money axis includes the zero line
    // even when all flows have the same sign.
    double low = 0;
    double high = 0;
    for (qsizetype t = 0; t < series.cumulative.size(); ++t) {
      const double value = series.cumulative[t];
      // A NaN or infinite value would spoil the limits. Its point is left out, while later ones
      // keep their index as the year, so the line runs straight across the gap.
      if (!std::isfinite(value)) continue;
      points.append(QPointF(static_cast<double>(t), value));
      low = std::min(low, value);
      high = std::max(high, value);
    }
    flow_->replace(points);
    // Index 0 is year 0, so 21 values end at year 20. An empty or one-value series would give -1
    // or 0; the minimum of 1 keeps the axis from having no width.
    const double lastYear = std::max(1.0, static_cast<double>(series.cumulative.size() - 1));
    zero_->replace({QPointF(0, 0), QPointF(lastYear, 0)});
    // A negative payback year means there is none; NaN fails this comparison too and takes the
    // same branch.
    if (series.paybackYear >= 0 && !points.isEmpty()) {
      payback_->replace({QPointF(series.paybackYear, 0)});
      // QString::number writes a point whatever the locale, so it is swapped for the Polish comma:
      // 7.5 becomes "7,50".
      payback_->setName(QStringLiteral("zwrot po %1 lat")
                            .arg(QString::number(series.paybackYear, 'f', 2)
                                     .replace(QLatin1Char('.'), QLatin1Char(','))));
    } else {
      payback_->clear();
      payback_->setName(QStringLiteral("brak zwrotu"));
    }
    years_->setRange(0, lastYear);
    // Whole years between the ticks, at most about ten of them.
    years_->setTickType(QValueAxis::TicksDynamic);
    years_->setTickAnchor(0);
    // For 25 years, 2.5 is rounded up to 3, giving ticks at 0, 3, 6 and so on up to 24.
    years_->setTickInterval(std::ceil(lastYear / 10.0));
    // Flows from -1000 to 3000 span 4000, so the margin is 200 and the range -1200 to 3200. With
    // only zeros the minimum of 1 still gives a range of -1 to 1.
    const double margin = std::max(1.0, (high - low) * 0.05);
    money_->setRange(low - margin, high + margin);
    money_->setTitleText(series.moneyUnit);
    // Adjusts the range already set to round numbers, so it has to come after setRange.
    money_->applyNiceNumbers();
  }

 private:
  QLineSeries* flow_ = nullptr;
  QLineSeries* zero_ = nullptr;
  QScatterSeries* payback_ = nullptr;
  QValueAxis* years_ = nullptr;
  QValueAxis* money_ = nullptr;
};

}  // namespace

class CashFlowChartPlugin : public QObject, public CashFlowChartFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZarvikCashFlowChartFactory_iid)
  Q_INTERFACES(zarvik::CashFlowChartFactory)

 public:
  QWidget* CreateChart(QWidget* parent, const QString& objectName) override {
    auto* view = new CashFlowChartView(parent);
    view->setObjectName(objectName);
    return view;
  }

  void ShowSeries(QWidget* chart, const CashFlowSeries& series) override {
    // A null pointer or a widget of another class is ignored. The view class has no Q_OBJECT of
    // its own, so qobject_cast could not tell it from a plain QChartView.
    if (auto* view = dynamic_cast<CashFlowChartView*>(chart)) view->Show(series);
  }
};

}  // namespace zarvik

#include "CashFlowChartPlugin.moc"
