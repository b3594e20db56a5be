#include "sim/nistModel.h"
#include "sample/materiali.h"
#include "sim/layerElements.h"

const std::array<double, nistEnergyCount> nistEnergiesKev = [] {
  std::array<double, nistEnergyCount> e{};
  for (int j = 0; j < nistEnergyCount; ++j) {
    volatile double power = j / 60.0;  // computed by the library, not folded by the compiler
    e[j] = nistFirstEnergyKev * std::pow(400.0, power);
  }
  e[0] = nistFirstEnergyKev, e[30] = 1.0, e[60] = nistLastEnergyKev;  // exact where they can be
  return e;
}();

const std::array<double, nistEnergyCount - 1> nistLnEnergyStep = EnergyLnSteps<nistEnergyCount>(nistEnergiesKev.data());

NistElement NistElementOf(int z, const NistTable& t) {
  NistElement el;
  el.z = z;
  for (int i = 0; i < nistEnergyCount; ++i) {
    el.sigmaA2[i] = t.totalA2[i];
    if (i + 1 < nistEnergyCount) el.lnSigmaRatio[i] = std::log(t.totalA2[i + 1] / t.totalA2[i]);
    for (int k = 0; k < nistPointCount; ++k) el.q[i][k] = t.q[i][k];
    const double q199 = t.q[i][nistPointCount - 2];
    el.tail[i] = 1.0 / (q199 * q199) - 1.0;
  }
  return el;
}

namespace {
double GridEnergyKev(int g) { return g / nistGridPerKev; }

// Cell g's interval and weights (see the energy grid in the header).
NistCell CellAt(int g) {
  const double e0 = GridEnergyKev(g), e1 = GridEnergyKev(g + 1);
  const int i = NistInterval(e0);
  const double w0 = NistBracketIn(e0, i).w;
  const double inside = nistEnergiesKev[i + 1];
  if (inside < e1) {  // a table energy within the cell: w restarts from 0 there
    const double split = inside * nistGridPerKev - g;
    return {i, w0, (1.0 - w0) / split, split, NistBracketIn(e1, i + 1).w / (1.0 - split)};
  }
  return {i, w0, NistBracketIn(e1, i).w - w0, 2.0, 0.0};
}

// The grid's cells and every layer's n_k sigma_k at the nodes, by the rules
// between table energies.
void FillGrid(NistMaterials& m) {
  for (int g = nistGridFirst; g < nistGridLast; ++g) m.cell.push_back(CellAt(g));
  for (NistLayer& l : m.layer) {
    if (l.count == 0) continue;
    for (int g = nistGridFirst; g <= nistGridLast; ++g) {
      const NistBracket b = NistEnergyBracket(GridEnergyKev(g));
      for (int k = 0; k < l.count; ++k) l.nSigmaPerCm.push_back(l.nScaled[k] * NistSigmaA2(m.elements[l.element[k]], b));
    }
  }
}

// Element z's index in `m.elements`, read from its table when first needed.
std::string ElementIndex(int z, const std::string& dataDir, NistMaterials& m, int& index) {
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (m.elements[e].z == z) return index = static_cast<int>(e), "";
  auto table = std::make_unique<NistTable>();
  if (std::string bad = ReadNistTable(dataDir + NistTableFile(z), z, *table); !bad.empty()) return bad;
  index = static_cast<int>(m.elements.size());
  m.elements.push_back(NistElementOf(z, *table));
  return "";
}
}  // namespace

std::string BuildNistMaterials(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, const std::string& dataDir,
                               std::shared_ptr<const NistMaterials>& out) {
  std::vector<ElementInLayer> found;
  if (std::string bad = ElementsOfLayers(box, layers, atoms, compounds, found); !bad.empty()) return bad;
  auto m = std::make_shared<NistMaterials>();
  for (const ElementInLayer& e : found) {
    const double zValue = e.atomicNumber;
    if (!(zValue == std::floor(zValue) && zValue <= nistLastElement))
      return (layers.count > 1 ? "layer " + std::to_string(e.layer + 1) + ": " : std::string()) +
             "the NIST tables hold elements 1 to " + std::to_string(nistLastElement) + ", not atomic number " +
             std::to_string(static_cast<long long>(std::fmin(zValue, 1e9)));
    const int z = static_cast<int>(zValue);
    const double a = atoms.PesoAtomicoDi(z);
    if (!(a > 0)) return "element " + std::to_string(z) + " has no atomic weight";
    NistLayer& l = m->layer[e.layer];
    if (std::string bad = ElementIndex(z, dataDir, *m, l.element[l.count]); !bad.empty()) return bad;
    l.nScaled[l.count++] = avogadro * e.densityGcm3 / a * 1e-16;
  }
  for (int k = 0; k < layers.count; ++k)
    if (m->layer[k].count == 0) return "layer " + std::to_string(k + 1) + " holds no element to scatter from";
  FillGrid(*m);
  out = std::move(m);
  return "";
}
