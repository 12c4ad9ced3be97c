// The bracketed, bounded root finder of the moist-air relations.
#pragma once

namespace zarvik {

// Root of f, increasing on [lo, hi] with f(lo) <= 0 <= f(hi), by bisection: ends once the bracket
// is narrower than `tolerance` or after 200 halvings, whichever comes first.
template <class Function>
double Bisect(Function f, double lo, double hi, double tolerance) {
  for (int step = 0; step < 200 && hi - lo > tolerance; ++step) {
    const double mid = 0.5 * (lo + hi);
    if (f(mid) < 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

}  // namespace zarvik
