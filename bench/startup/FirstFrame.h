// Shared by the start-up probes: report the moment the first frame of a window has been painted.
#pragma once

#include <sys/resource.h>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zarvik::bench {

// Prints "<realtime ns> <peak RSS KiB> <CPU time us>" once the first paint of a window (a
// top-level widget) has been handled, then quits. Watches one window, or every object when
// installed on the application; belongs to what it watches.
class FirstFrameProbe : public QObject {
 public:
  explicit FirstFrameProbe(QObject& watched) : QObject(&watched) {
    watched.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      seen_ = true;
      // Let the paint (and the children painted with it) finish before reading the clock.
      QMetaObject::invokeMethod(
          this,
          [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long cpuMicroseconds =
                (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
            std::printf("%lld %ld %ld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        usage.ru_maxrss, cpuMicroseconds);
            std::fflush(stdout);
            // ZARVIK_PROBE_SMAPS=FILE keeps the memory map of this moment, to see what the
            // resident memory is made of.
            if (const char* path = std::getenv("ZARVIK_PROBE_SMAPS")) {
              std::ifstream in("/proc/self/smaps");
              std::ofstream(path) << in.rdbuf();
            }
            QApplication::exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace zarvik::bench
