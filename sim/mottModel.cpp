#include "sim/mottModel.h"
#include <numbers>
#include "sample/composition.h"
#include "sample/materiali.h"
#include "sim/mottShared.h"

const std::array<double, mottEnergyCount - 1> mottLnEnergyStep = EnergyLnSteps<mottEnergyCount>(mottEnergiesKev);

MottElement MottElementOf(int z, const MottTable& t) {
  MottElement el;
  el.z = z;
  for (int j = 0; j < mottAngleCount; ++j) el.mu[j] = std::cos(MottAngleDeg(j) * std::numbers::pi / 180.0);
  for (int i = 0; i < mottEnergyCount; ++i) {
    el.sigmaA2[i] = t.totalA2[i];
    if (i + 1 < mottEnergyCount) el.lnSigmaRatio[i] = std::log(t.totalA2[i + 1] / t.totalA2[i]);
    double* c = el.cumulative[i];
    const double* f = t.dcsA2PerSr[i];
    c[0] = 0;
    for (int j = 0; j + 1 < mottAngleCount; ++j) {
      const double a = MottAngleDeg(j) * std::numbers::pi / 180.0, b = MottAngleDeg(j + 1) * std::numbers::pi / 180.0;
      c[j + 1] = c[j] + (b - a) * std::numbers::pi * (std::sin(a) * f[j] + std::sin(b) * f[j + 1]);
    }
    for (int g = 0; g < mottGuideCount; ++g) {
      const double t = c[mottAngleCount - 1] * g / mottGuideCount;
      el.guide[i][g] = static_cast<uint8_t>(std::upper_bound(c, c + mottAngleCount, t) - c - 1);
    }
  }
  return el;
}

namespace {
// Layer k's material as a sample record: the box for the top layer, else
// composed like StackLayers composes it.
bool LayerSample(const _Campione& box, const SampleLayers& layers, int k, const _Atomi& atoms,
                 const _Composti& compounds, _Campione& out) {
  out = box;
  return k == 0 || Compose(out, atoms, compounds, layers.choice[k]);
}

// Element z's index in `m.elements`, its shared table added when first needed.
std::string ElementIndex(int z, const std::string& dataDir, MottMaterials& m, int& index) {
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (m.elements[e].z == z) return index = static_cast<int>(e), "";
  std::shared_ptr<const MottElement> element;
  if (std::string bad = SharedMottElement(dataDir, z, element); !bad.empty()) return bad;
  index = static_cast<int>(m.elements.size());
  m.elements.push_back(std::move(element));
  return "";
}

// The grid's cells and every layer's n_k sigma_k at the nodes, by the rules
// between table energies: shared with every experiment of the same materials.
void FillGrid(MottMaterials& m) {
  m.cellOwner = SharedMottCells();
  m.cell = m.cellOwner->data();
  for (MottLayer& l : m.layer) {
    if (l.count == 0) continue;
    std::vector<std::shared_ptr<const MottElement>> elements;
    for (int k = 0; k < l.count; ++k) elements.push_back(m.elements.Shared()[static_cast<size_t>(l.element[k])]);
    l.nSigmaOwner = SharedMottLayerSigma(elements, std::vector<double>(l.nScaled, l.nScaled + l.count));
    l.nSigmaPerCm = l.nSigmaOwner->data();
  }
}
}  // namespace

std::string BuildMottMaterials(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, const std::string& dataDir,
                               std::shared_ptr<const MottMaterials>& out) {
  auto m = std::make_shared<MottMaterials>();
  for (int k = 0; k < layers.count; ++k) {
    _Campione s;
    if (!LayerSample(box, layers, k, atoms, compounds, s))
      return "layer " + std::to_string(k + 1) + ": its material cannot be applied";
    MottLayer& l = m->layer[k];
    for (int e = 0; e < maxCostituenti; ++e) {
      if (!(s.densita[e] > 0 && s.numeroAtomico[e] > 0)) continue;  // as CalcolaMedie skips it
      const double zValue = s.numeroAtomico[e];
      if (!(zValue == std::floor(zValue) && zValue <= mottLastElement))
        return (layers.count > 1 ? "layer " + std::to_string(k + 1) + ": " : std::string()) +
               "the tables hold elements 1 to " + std::to_string(mottLastElement) + ", not atomic number " +
               std::to_string(static_cast<long long>(std::fmin(zValue, 1e9)));
      const int z = static_cast<int>(zValue);
      const double a = atoms.PesoAtomicoDi(z);
      if (!(a > 0)) return "element " + std::to_string(z) + " has no atomic weight";
      int index = 0;
      if (std::string bad = ElementIndex(z, dataDir, *m, index); !bad.empty()) return bad;
      l.element[l.count] = index;
      l.nScaled[l.count] = avogadro * s.densita[e] / a * 1e-16;
      ++l.count;
    }
    if (l.count == 0) return "layer " + std::to_string(k + 1) + " holds no element to scatter from";
  }
  FillGrid(*m);
  out = std::move(m);
  return "";
}
