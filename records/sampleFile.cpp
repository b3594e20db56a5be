#include "records/sampleFile.h"
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include "records/jsonFile.h"
#include "records/materialName.h"
#include "records/replaceFile.h"
#include "sample/materiali.h"
#include "sim/experiment.h"

namespace {
using Json = nlohmann::ordered_json;

// A description is a few hundred bytes; these limits refuse at once what no one writes.
constexpr JsonLimits sampleLimits = {1 << 20, 8, 1000};

std::string Shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool Number(const Json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out);
}

std::string Layers(const Json& v, const std::string& where, std::vector<SampleLayerText>& out) {
  if (!v.is_array()) return where + ": an array of layers, top first";
  if (v.size() > static_cast<size_t>(maxLayers)) return where + ": at most " + std::to_string(maxLayers) + " layers";
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!v[i].is_object()) return at + ": an object with \"material\" and, but for the last, \"thickness_nm\"";
    SampleLayerText layer;
    for (const auto& [key, value] : v[i].items()) {
      if (key == "material") {
        if (value.is_string()) layer.material = value.get<std::string>();
        else if (value.is_number_unsigned()) layer.material = std::to_string(value.get<uint64_t>());
        else return at + ".material: a symbol (\"Au\"), an atomic number or \"c\" and a compound code";
      } else if (key == "thickness_nm") {
        if (!Number(value, layer.thicknessNm)) return at + ".thickness_nm: a number of nm";
        layer.hasThickness = true;
      } else {
        return at + "." + key + ": not a field of a layer";
      }
    }
    if (layer.material.empty()) return at + ".material: missing";
    out.push_back(layer);
  }
  if (const std::string bad = CheckLayerTexts(out); !bad.empty()) return where + ": " + bad;
  return "";
}

std::string Fields(const Json& j, SampleDescription& d) {
  if (!j.is_object()) return "not a sample description (a JSON object)";
  for (const auto& [key, v] : j.items()) {
    if (key == "layers") {
      if (std::string bad = Layers(v, key, d.layers); !bad.empty()) return bad;
    } else if (key == "size_nm") {
      if (!v.is_array() || v.size() != 3) return "size_nm: three sizes in nm, x, y, z";
      for (int a = 0; a < 3; ++a) {
        if (!Number(v[a], d.sizeNm[a]) || !(d.sizeNm[a] > 0)) return "size_nm: positive sizes in nm";
        d.hasSize[a] = true;
      }
      if (!(d.sizeNm[1] < maxSizeYNm)) return "size_nm: the y size must be below " + Shown(maxSizeYNm) + " nm";
    } else if (key == "tilt_deg") {
      if (!Number(v, d.tiltDeg) || !(d.tiltDeg >= 0 && d.tiltDeg < maxTiltDeg)) return "tilt_deg: degrees, 0 to below 90";
      d.hasTilt = true;
    } else if (key == "energy_kev") {
      if (!Number(v, d.energyKev) || !(d.energyKev > minEnergyKeV && d.energyKev <= maxEnergyKeV))
        return "energy_kev: above " + Shown(minEnergyKeV) + " keV and at most " + Shown(maxEnergyKeV) + " keV";
      d.hasEnergy = true;
    } else {
      return key + ": not a field of a sample description";
    }
  }
  return "";
}

std::string Digits(const std::string& s) {
  if (s.empty() || s.size() > 9) return "";
  for (char c : s)
    if (c < '0' || c > '9') return "";
  return s;
}
}  // namespace

std::string CheckLayerTexts(const std::vector<SampleLayerText>& layers) {
  const size_t n = layers.size();
  if (n < 1 || n > static_cast<size_t>(maxLayers)) return "a sample has 1 to " + std::to_string(maxLayers) + " layers";
  for (size_t i = 0; i < n; ++i) {
    const std::string name = "layer " + std::to_string(i + 1);
    const SampleLayerText& l = layers[i];
    if (i + 1 == n && l.hasThickness) return name + ": the last layer fills the box and takes no thickness";
    if (i + 1 < n && !l.hasThickness) return name + ": a thickness in nm is needed on every layer but the last";
    if (l.hasThickness && !(std::isfinite(l.thicknessNm) && l.thicknessNm > 0))
      return name + ": the thickness must be a positive number of nm";
  }
  return "";
}

std::string ParseSampleText(const std::string& text, const std::string& name, SampleDescription& out) {
  Json j;
  std::string error;
  if (!ParseJsonChecked(text, sampleLimits, j, error)) return name + ": " + error;
  SampleDescription d;
  if (std::string bad = Fields(j, d); !bad.empty()) return name + ": " + bad;
  out = d;
  return "";
}

std::string ReadSampleFile(const std::string& path, SampleDescription& out) {
  Json j;
  std::string error;
  if (!ReadJsonFile(path, sampleLimits, j, error)) return path + ": " + error;
  SampleDescription d;
  if (std::string bad = Fields(j, d); !bad.empty()) return path + ": " + bad;
  out = d;
  return "";
}

std::string WriteSampleFile(const std::string& path, const SampleDescription& d) {
  Json j;
  if (!d.layers.empty()) {
    Json layers = Json::array();
    for (const SampleLayerText& l : d.layers) {
      Json layer = {{"material", l.material}};
      if (l.hasThickness) layer["thickness_nm"] = l.thicknessNm;
      layers.push_back(layer);
    }
    j["layers"] = layers;
  }
  if (d.hasSize[0] && d.hasSize[1] && d.hasSize[2]) j["size_nm"] = {d.sizeNm[0], d.sizeNm[1], d.sizeNm[2]};
  if (d.hasTilt) j["tilt_deg"] = d.tiltDeg;
  if (d.hasEnergy) j["energy_kev"] = d.energyKev;
  std::string error;
  if (!ReplaceFileWithText(path, j.dump(2) + "\n", error)) return path + ": " + error;
  return "";
}

std::string ParseMaterial(const std::string& text, const _Atomi& atoms, const _Composti& compounds,
                          MaterialChoice& out) {
  if (text.size() > 1 && text[0] == 'c' && !Digits(text.substr(1)).empty()) {
    const long code = std::stol(text.substr(1));
    const int slot = compounds.SlotDelCodice(code, atoms);
    if (slot < 0) return "'" + text + "': no usable compound with code " + text.substr(1);
    out = {MaterialChoice::compound, slot};
    return "";
  }
  if (!Digits(text).empty()) {
    const long z = std::stol(text);
    if (!NumeroAtomicoValido(static_cast<int>(z)) || atoms.numeroAtomico[z] != z)
      return "'" + text + "': no element with that atomic number in the table";
    out = {MaterialChoice::element, static_cast<int>(z)};
    return "";
  }
  for (int z = 1; z <= ultimoElemento; ++z)
    if (atoms.numeroAtomico[z] == z && ElementName(atoms, z, z) == text) {
      out = {MaterialChoice::element, z};
      return "";
    }
  return "'" + text + "': not an element symbol of the table, an atomic number or c and a compound code";
}

std::string MaterialText(const MaterialChoice& m, const _Atomi& atoms, const _Composti& compounds) {
  switch (m.kind) {
    case MaterialChoice::element: return ElementName(atoms, m.slot, m.slot);
    case MaterialChoice::compound: return "c" + std::to_string(compounds.codice[m.slot]);
    case MaterialChoice::asLoaded: break;
  }
  return "";
}
