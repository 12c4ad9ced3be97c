// Key filter of number edits: a typed "," or "." becomes the current decimal separator.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

class QWidget;

namespace zarvik {

// The rule of the windows' edKeyPress handlers: "," and "." give the current decimal separator,
// every other character passes unchanged.
QChar DecimalKey(QChar key);

// Offers every character typed into the watched edits to a handler before the edit inserts it; the
// handler may replace the character in place. Text pasted into an edit does not pass through here.
class DecimalKeyFilter : public QObject {
  Q_OBJECT
 public:
  // handler(sender, key): sender is the edit the key was typed into.
  using Handler = std::function<void(QObject* sender, QChar& key)>;

  explicit DecimalKeyFilter(Handler handler, QObject* parent = nullptr);

  // Starts filtering the keys typed into `edit`.
  void Watch(QWidget* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler handler_;
  bool resending_ = false;
};

}  // namespace zarvik
