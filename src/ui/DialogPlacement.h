// The tool dialogs (the whole year, moist air, the help, "O programie") open beside the main
// window rather than over it, where the screen has room, so that the window's figures stay in
// sight; where it has not, where they cover least of it. Only the first opening is placed: a
// dialog the user moved stays where it was put.
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace zarvik {

// Where a dialog of `size` (its frame included) stands within `free` beside `window` (a frame):
// right of it, left of it, below, above, each kept within `free`, the one that covers the least
// of the window (the first of equals). The top left corner of the frame.
QPoint PlaceBeside(const QRect& window, const QSize& size, const QRect& free);

class DialogPlacement : public QObject {
 public:
  explicit DialogPlacement(QWidget& window);
  ~DialogPlacement() override;
  DialogPlacement(const DialogPlacement&) = delete;
  DialogPlacement& operator=(const DialogPlacement&) = delete;
  DialogPlacement(DialogPlacement&&) = delete;
  DialogPlacement& operator=(DialogPlacement&&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace zarvik
