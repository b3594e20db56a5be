#include "tools/runSetup.h"
#include "beam/incidentRay.h"
#include "records/dataCheck.h"
#include "records/materialName.h"
#include "sample/composition.h"
#include "sample/fileRegolare.h"
#include <sys/stat.h>

std::string UseDataDirectory(const SimOptions& o) {
  if (o.dataDir.empty()) return "";
  struct stat st {};
  if (stat(o.dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "--data: '" + o.dataDir + "' is not a directory";
  return "";
}

std::string StartUp(const SimOptions& o, StartUpData& d, std::vector<Configuration>& configurations) {
  d.dataDirectory.ImpostaCartellaDati(o.dataDir);
  d.dataDirectory.TrovaDati();
  d.elementsPath = d.dataDirectory.PercorsoDati(fileElementi);
  d.compoundsPath = d.dataDirectory.PercorsoDati(fileComposti);
  const std::string sampleFile = d.dataDirectory.PercorsoDati(fileCampione);
  d.atoms.LeggiDati(d.elementsPath.c_str());
  d.compounds.LeggiDati(d.compoundsPath.c_str(), d.atoms);
  definisciCampione(d.sample, d.atoms, sampleFile);
  const std::string& elements = d.elementsPath;
  const std::string& compounds = d.compoundsPath;
  if (std::string bad = CheckTableRead(d.atoms.recordLetti, elements, "element"); !bad.empty()) return bad;
  if (std::string bad = CheckOptionalDataFile(sampleFile, massimoByteSampleIni); !bad.empty()) return bad;
  std::vector<Configuration> materials;
  if (o.hasCompound) {
    if (std::string bad = CheckTableRead(d.compounds.recordLetti, compounds, "compound"); !bad.empty()) return bad;
    for (int32_t code : o.compounds) {
      const int slot = d.compounds.SlotDelCodice(code, d.atoms);
      if (slot < 0) return "--compound: no usable compound with code " + std::to_string(code) + " in " + compounds;
      if (std::string bad = CheckCompound(d.compounds, slot, d.atoms, compounds, elements); !bad.empty()) return bad;
      materials.push_back({Configuration::compound, code, slot});
    }
  } else if (o.hasElement) {
    for (int z : o.elements) {
      // A slot the element file did not fill would make an empty box without a word.
      if (d.atoms.numeroAtomico[z] != z) return "--element: element " + std::to_string(z) + " is not in " + elements;
      if (std::string bad = CheckElement(d.atoms, z, true, elements); !bad.empty()) return bad;
      materials.push_back({Configuration::element, z, z});
    }
  } else {
    // The start-up sample takes its atomic weight from the table.
    const int z = static_cast<int>(d.sample.numeroAtomico[0]);
    if (std::string bad = CheckElement(d.atoms, z, false, elements); !bad.empty()) return bad;
    materials.push_back({Configuration::startUp, z, z});
  }
  for (const Configuration& m : materials) {
    if (o.energiesKeV.empty()) {
      configurations.push_back(m);
      continue;
    }
    for (double e : o.energiesKeV) {
      Configuration c = m;
      c.hasEnergy = true;
      c.energyKeV = e;
      configurations.push_back(c);
    }
  }
  return "";
}

std::string BuildExperiment(const SimOptions& o, const StartUpData& d, const Configuration& c, Experiment& x) {
  x = Experiment{};
  _Campione& s = x.sample;
  s = d.sample;
  IncidentRay ray = IncidentRayOnto(s);  // the start-up beam, onto the start-up sample
  if (c.kind == Configuration::element) {
    if (!ComposeElement(s, d.atoms, c.slot))
      return "--element: element " + std::to_string(c.number) + " cannot be applied";
    s.CalcolaMedie(d.atoms);
  }
  if (c.kind == Configuration::compound) {
    if (!ComposeCompound(s, d.compounds, d.atoms, c.slot))
      return "--compound: compound " + std::to_string(c.number) + " cannot be applied";
    s.CalcolaMedie(d.atoms);
  }
  double* const sizes[3] = {&s.dimX, &s.dimY, &s.dimZ};
  for (int axis = 0; axis < 3; ++axis) {
    if (!o.hasSize[axis]) continue;
    *sizes[axis] = SizeUmFromNm(o.sizeNm[axis]);
    s.CalcolaMedie(d.atoms);
    ray = IncidentRayOnto(s);  // a new size moves the top face the ray enters by
  }
  x.source = ray.source;
  x.entry = ray.entry;
  x.energyKev = c.hasEnergy ? BeamEnergyKev(c.energyKeV) : startUpEnergyKev;
  x.maxSteps = o.maxSteps;
  return CheckSample(s);
}

std::string MaterialName(const StartUpData& d, const Configuration& c) {
  return c.kind == Configuration::compound ? CompoundName(d.compounds, c.slot)
                                           : ElementName(d.atoms, c.slot, c.number);
}
