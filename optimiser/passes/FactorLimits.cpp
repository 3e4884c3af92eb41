#include "FactorLimits.h"

#include <algorithm>
#include <cmath>

namespace {

// A relative margin against the error of the double and float arithmetic on
// the way to a rounded value.
constexpr double Margin = 1.0 + 1.0 / (1 << 20);

}  // namespace

void FactorBounds::Scaled(double magnitude, double limit, double slack) {
    magnitude = std::fabs(magnitude);
    if (!(magnitude > 0)) return;
    high = std::min(high, std::max(0.0, limit - slack) / (magnitude * Margin));
}

void FactorBounds::Divided(double magnitude, double limit) {
    magnitude = std::fabs(magnitude);
    if (!(magnitude > 0)) return;
    low = std::max(low, magnitude * Margin / limit);
}

double FactorBounds::Fit(double factor) const { return std::clamp(factor, low, high); }

bool FactorLimits::Fit(double& kx, double& ky) const {
    if (x.Empty() || y.Empty() || !(kx > 0) || !(ky > 0)) {
        kx = ky = 1.0;
        return false;
    }
    kx = x.Fit(kx);
    ky = y.Fit(ky);
    if (!(kx > 0) || !(ky > 0) || (kx == 1.0 && ky == 1.0)) {
        kx = ky = 1.0;
        return false;
    }
    return true;
}
