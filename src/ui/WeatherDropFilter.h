// A weather file dropped on the climate-year tab loads as "Wczytaj plik pogodowy ..." loads a
// chosen file.
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace zarvik {

// The one local file a drag carries when it may be a weather file (not a case file), or an empty
// string. Whether it is one is for the reading of the file to say.
QString DroppedWeatherFile(const QMimeData& data);

// Makes the climate-year tabs of `window`'s dialogs drop targets when they are first shown (the
// tab is created with its dialog, on first use), their edits included: one dropped file is
// loaded, after the drop has finished, so that a refusal's message does not hold the drag's
// source.
class WeatherDropFilter : public QObject {
 public:
  explicit WeatherDropFilter(QWidget& window);
  ~WeatherDropFilter() override;
  WeatherDropFilter(const WeatherDropFilter&) = delete;
  WeatherDropFilter& operator=(const WeatherDropFilter&) = delete;
  WeatherDropFilter(WeatherDropFilter&&) = delete;
  WeatherDropFilter& operator=(WeatherDropFilter&&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QWidget& panel);

  QWidget& window_;
};

}  // namespace zarvik
