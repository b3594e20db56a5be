#include "sim/crossSectionTable.h"
#include <algorithm>
#include <cmath>
#include "sim/crossSection.h"
#include "sim/freePath.h"
#include "sim/layers.h"

namespace {
constexpr double nm2PerCm2 = 1e14;
constexpr double nmPerCm = 1e7;

// A material's numbers from its macroscopic cross sections (1/cm).
CrossSections FromMacroscopic(const _Campione& s, double elasticPerCm, double transportPerCm) {
  const double n = FormulaUnitsPerCm3(s);
  return {elasticPerCm / n * nm2PerCm2, nmPerCm / elasticPerCm, transportPerCm / n * nm2PerCm2,
          nmPerCm / transportPerCm};
}
}  // namespace

double FormulaUnitsPerCm3(const _Campione& s) {
  return s.densitaMedia * avogadro / (s.pesoAtomicoMedio * s.totaleAtomi);
}

// With x = 1 - cos theta the step draws x = 2 a R / (1 + a - R), R uniform
// on [0, 1]: P(x) = (1 + a) x / (x + 2a) on [0, 2], the density
// 2a (1 + a) / (x + 2a)^2, and
//   <x> = 2a (1 + a) int_0^2 x / (x + 2a)^2 dx
//       = 2a (1 + a) [ln(1 + 1/a) - 1 / (1 + a)] = 2a [(1 + a) ln(1 + 1/a) - 1].
double RutherfordMeanOneMinusCos(double alpha) {
  return 2.0 * alpha * ((1.0 + alpha) * std::log1p(1.0 / alpha) - 1.0);
}

// cos theta is linear in the cumulative C between grid angles, so over the
// cell j (probability (C_{j+1} - C_j) / C_95) its mean is (mu_j + mu_{j+1}) / 2.
double MottTableMeanOneMinusCos(const MottElement& el, int i) {
  const double* c = el.cumulative[i];
  double meanMu = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j) meanMu += (c[j + 1] - c[j]) * 0.5 * (el.mu[j] + el.mu[j + 1]);
  return 1.0 - meanMu / c[mottAngleCount - 1];
}

// The step takes table i + 1 when its draw R_E < w: with probability w
// (kept within [0, 1], as a draw in [0, 1) sees it), so the mean is the
// tables' means weighted (1 - w) and w, not a mean at an interpolated table.
double MottMeanOneMinusCos(const MottElement& el, double eKev) {
  const MottBracket b = MottEnergyBracket(eKev);
  const double w = std::clamp(b.w, 0.0, 1.0);
  return (1.0 - w) * MottTableMeanOneMinusCos(el, b.i) + w * MottTableMeanOneMinusCos(el, b.i + 1);
}

CrossSections RutherfordCrossSections(const _Campione& s, double eKev) {
  const LayerMaterial m = MaterialOf(s);  // the mean atom the step scatters from
  const double alpha = ScreeningAlpha(m.zPow067, eKev);
  const double sigmaCm2 = CrossSectionCm2(m.atomicNumber, eKev, alpha);
  const double elasticPerCm = 1.0 / MeanFreePathCm(m.atomicWeight, m.density, sigmaCm2);
  return FromMacroscopic(s, elasticPerCm, elasticPerCm * RutherfordMeanOneMinusCos(alpha));
}

CrossSections MottCrossSections(const _Campione& s, const MottMaterials& m, int layer, double eKev) {
  const MottLayer& l = m.layer[layer];
  const MottBracket b = MottEnergyBracket(eKev);
  double elasticPerCm = 0, transportPerCm = 0;
  for (int k = 0; k < l.count; ++k) {
    const MottElement& el = m.elements[l.element[k]];
    // n_k sigma_k, 1/cm (nScaled holds n_k * 1e-16 per A^2), as the step sums them
    const double sigmaPerCm = l.nScaled[k] * MottSigmaA2(el, b);
    elasticPerCm += sigmaPerCm;
    transportPerCm += sigmaPerCm * MottMeanOneMinusCos(el, eKev);
  }
  return FromMacroscopic(s, elasticPerCm, transportPerCm);
}

// q is linear in the probability within each interval but the last, so over
// interval k (probability 1/200) <q^2> = (q_k^2 + q_k q_{k+1} + q_{k+1}^2) / 3;
// in the last the density is proportional to 1 / q^3 on [a, 1], a = q_199:
// <q^2> = ln(1 / a) / ((1 / a^2 - 1) / 2) = 2 ln(1 / a) / tail (1 when a = 1).
double NistTableMeanOneMinusCos(const NistElement& el, int i) {
  const double* q = el.q[i];
  double sum = 0;
  for (int k = 0; k + 1 < nistIntervalCount; ++k) sum += (q[k] * q[k] + q[k] * q[k + 1] + q[k + 1] * q[k + 1]) / 3.0;
  const double a = q[nistIntervalCount - 1];
  sum += el.tail[i] > 0 ? -2.0 * std::log(a) / el.tail[i] : 1.0;
  return 2.0 * sum / nistIntervalCount;
}

double NistMeanOneMinusCos(const NistElement& el, double eKev) {
  const NistBracket b = NistEnergyBracket(eKev);
  const double w = std::clamp(b.w, 0.0, 1.0);
  return (1.0 - w) * NistTableMeanOneMinusCos(el, b.i) + w * NistTableMeanOneMinusCos(el, b.i + 1);
}

CrossSections NistCrossSections(const _Campione& s, const NistMaterials& m, int layer, double eKev) {
  const NistLayer& l = m.layer[layer];
  const NistBracket b = NistEnergyBracket(eKev);
  double elasticPerCm = 0, transportPerCm = 0;
  for (int k = 0; k < l.count; ++k) {
    const NistElement& el = m.elements[l.element[k]];
    const double sigmaPerCm = l.nScaled[k] * NistSigmaA2(el, b);
    elasticPerCm += sigmaPerCm;
    transportPerCm += sigmaPerCm * NistMeanOneMinusCos(el, eKev);
  }
  return FromMacroscopic(s, elasticPerCm, transportPerCm);
}
