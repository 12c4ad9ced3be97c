// Enter in an edit of a tool dialog (the whole year, moist air) moves on to the next control, as
// Tab does, rather than pressing the dialog's default button and closing it over the numbers.
#pragma once

#include <QObject>

class QWidget;

namespace zarvik {

// Watches the key presses of the application for edits in the tool dialogs of `window`.
class EnterKeyFilter : public QObject {
 public:
  explicit EnterKeyFilter(QWidget& window);
  ~EnterKeyFilter() override;
  EnterKeyFilter(const EnterKeyFilter&) = delete;
  EnterKeyFilter& operator=(const EnterKeyFilter&) = delete;
  EnterKeyFilter(EnterKeyFilter&&) = delete;
  EnterKeyFilter& operator=(EnterKeyFilter&&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace zarvik
