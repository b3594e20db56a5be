#include "sim/mottShared.h"
#include <sys/stat.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace {

// What says a file is still the one read: device, inode, size, modification time.
using FileIdentity = std::tuple<uint64_t, uint64_t, int64_t, int64_t, int64_t>;
bool IdentityOf(const std::string& path, FileIdentity& id) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
        static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
  return true;
}

// An element's table and its total cross section at every grid node.
struct SharedElement {
  FileIdentity file;
  std::shared_ptr<const MottElement> element;
  std::vector<double> sigmaA2;  // [g - first], g = first..last
};

// A material: its elements (as prepared, by address) and the bits of their n_k * 1e-16.
using MaterialKey = std::vector<std::pair<const MottElement*, uint64_t>>;

struct Shared {
  std::mutex mutex;
  std::map<std::string, SharedElement> elements;  // by the table's path
  std::map<MaterialKey, std::shared_ptr<const std::vector<double>>> materials;
  // Each prepared element's node sigmas, for the materials made of it.
  std::map<const MottElement*, const std::vector<double>*> sigmas;
};

Shared& Tables() {
  static Shared shared;  // the process's only cache: read-only tables, under its mutex
  return shared;
}

uint64_t Bits(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

std::string SharedMottElement(const std::string& dataDir, int z, std::shared_ptr<const MottElement>& out) {
  const std::string path = dataDir + MottTableFile(z);
  FileIdentity id;
  const bool known = IdentityOf(path, id);
  Shared& s = Tables();
  std::lock_guard lock(s.mutex);
  if (known)
    if (auto at = s.elements.find(path); at != s.elements.end() && at->second.file == id && at->second.element->z == z)
      return out = at->second.element, "";
  auto table = std::make_unique<MottTable>();
  if (std::string bad = ReadMottTable(path, *table); !bad.empty()) return bad;
  auto element = std::make_shared<const MottElement>(MottElementOf(z, *table));
  if (!known) return out = std::move(element), "";  // read, but nothing says when it changes: not kept
  SharedElement& kept = s.elements[path];
  if (kept.element) {  // the file changed: what was made of the old table stays with its users only
    const MottElement* old = kept.element.get();
    s.sigmas.erase(old);
    std::erase_if(s.materials, [old](const auto& m) {
      for (const auto& [element, bits] : m.first)
        if (element == old) return true;
      return false;
    });
  }
  kept.file = id;
  kept.element = element;
  kept.sigmaA2.clear();
  for (int g = mottGridFirst; g <= mottGridLast; ++g)
    kept.sigmaA2.push_back(MottSigmaA2(*element, MottEnergyBracket(MottGridEnergyKev(g))));
  s.sigmas[element.get()] = &kept.sigmaA2;
  out = std::move(element);
  return "";
}

std::shared_ptr<const std::vector<MottCell>> SharedMottCells() {
  static const std::shared_ptr<const std::vector<MottCell>> cells = [] {
    auto c = std::make_shared<std::vector<MottCell>>();
    for (int g = mottGridFirst; g < mottGridLast; ++g) {
      const int i = MottInterval(MottGridEnergyKev(g));
      c->push_back({i, MottBracketIn(MottGridEnergyKev(g), i).w, MottBracketIn(MottGridEnergyKev(g + 1), i).w});
    }
    return c;
  }();
  return cells;
}

std::shared_ptr<const std::vector<double>> SharedMottLayerSigma(
    const std::vector<std::shared_ptr<const MottElement>>& elements, const std::vector<double>& nScaled) {
  const size_t count = elements.size();
  MaterialKey key;
  for (size_t k = 0; k < count; ++k) key.emplace_back(elements[k].get(), Bits(nScaled[k]));
  Shared& s = Tables();
  std::lock_guard lock(s.mutex);
  if (auto at = s.materials.find(key); at != s.materials.end()) return at->second;
  // Each element's node sigma: the kept one, or computed here for an element not kept.
  std::vector<std::vector<double>> own(count);
  std::vector<const std::vector<double>*> sigma(count);
  bool keep = true;
  for (size_t k = 0; k < count; ++k) {
    if (auto at = s.sigmas.find(elements[k].get()); at != s.sigmas.end()) {
      sigma[k] = at->second;
      continue;
    }
    keep = false;
    for (int g = mottGridFirst; g <= mottGridLast; ++g)
      own[k].push_back(MottSigmaA2(*elements[k], MottEnergyBracket(MottGridEnergyKev(g))));
    sigma[k] = &own[k];
  }
  auto table = std::make_shared<std::vector<double>>();
  table->reserve(static_cast<size_t>(mottGridLast - mottGridFirst + 1) * count);
  for (int g = mottGridFirst; g <= mottGridLast; ++g)
    for (size_t k = 0; k < count; ++k) table->push_back(nScaled[k] * (*sigma[k])[static_cast<size_t>(g - mottGridFirst)]);
  if (keep) s.materials.emplace(std::move(key), table);
  return table;
}
