// Key filter of number edits: a typed "," or "." becomes the decimal separator of the filter.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

#include "NumberText.h"

class QWidget;

namespace zarvik {

// The rule of the windows' edKeyPress handlers: "," and "." give the separator of `style`,
// every other character passes unchanged.
QChar DecimalKey(QChar key, NumberStyle style);

// Offers every character typed into the watched edits to a handler before the edit inserts it; the
// handler may replace the character in place. Text pasted into an edit does not pass through here.
// The filter carries the number style of the edits it watches, given when it is made.
class DecimalKeyFilter : public QObject {
  Q_OBJECT
 public:
  // handler(sender, key): sender is the edit the key was typed into.
  using Handler = std::function<void(QObject* sender, QChar& key)>;

  DecimalKeyFilter(NumberStyle style, Handler handler, QObject* parent = nullptr);

  // The style of the watched edits' numbers: the separator a typed mark becomes.
  [[nodiscard]] NumberStyle Style() const { return style_; }

  // Starts filtering the keys typed into `edit`.
  void Watch(QWidget* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NumberStyle style_;
  Handler handler_;
  bool resending_ = false;
};

}  // namespace zarvik
