#include "records/sampleFile.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include "sample/quoted.h"
#include "records/jsonFile.h"
#include "records/materialName.h"
#include "records/replaceFile.h"
#include "sample/materiali.h"
#include "sim/experiment.h"

namespace {
using Json = nlohmann::ordered_json;

// A description is a few hundred bytes; these limits refuse at once what no one writes.
constexpr JsonLimits sampleLimits = {1 << 20, 8, 1000};

// A number as the checks take it: anything else is NaN, which every range
// refuses, naming the field.
double Number(const Json& v) { return v.is_number() ? v.get<double>() : std::nan(""); }

std::string Layer(const Json& v, const std::string& at, LayerDescription& layer) {
  if (!v.is_object()) return at + ": an object with \"material\" and, but for the last, \"thickness_nm\"";
  for (const auto& [key, value] : v.items()) {
    if (key == "material") {
      if (value.is_string()) layer.material = value.get<std::string>();
      else if (value.is_number_unsigned()) layer.material = std::to_string(value.get<uint64_t>());
      else return at + ".material: a symbol (\"Au\"), an atomic number, \"c\" and a compound code or a formula";
    } else if (key == "thickness_nm") {
      if (!value.is_number()) return at + ".thickness_nm: a number of nm";
      layer.thicknessNm = value.get<double>();
      layer.hasThickness = true;
    } else {
      return at + "." + FieldName(key) + ": not a field of a layer";
    }
  }
  return layer.material.empty() ? at + ".material: missing" : "";
}

std::string Layers(const Json& v, ExperimentDescription& d) {
  if (!v.is_array()) return "layers: an array of layers, top first";
  d.hasLayers = true;
  for (size_t i = 0; i < v.size(); ++i) {
    LayerDescription layer;
    if (std::string bad = Layer(v[i], "layers[" + std::to_string(i) + "]", layer); !bad.empty()) return bad;
    d.layers.push_back(layer);
  }
  return "";
}

std::string Sizes(const Json& v, ExperimentDescription& d) {
  if (!v.is_array() || v.size() != 3) return "size_nm: three sizes in nm, x, y, z";
  for (int a = 0; a < 3; ++a) d.hasSize[a] = true, d.sizeNm[a] = Number(v[a]);
  return "";
}

std::string ElasticModelOf(const Json& v, ExperimentDescription& d) {
  if (!v.is_string() || !ParseElasticModelName(v.get<std::string>(), d.elastic))
    return "elastic_model: \"mott\", \"nist\" or \"rutherford\"";
  d.hasElastic = true;
  return "";
}

// A whole number within int, else one the step limit refuses.
int StepCount(const Json& v) {
  if (!v.is_number_integer()) return 0;
  if (!v.is_number_unsigned()) return -1;
  return static_cast<int>(std::min<uint64_t>(v.get<uint64_t>(), maxMaxSteps + uint64_t{1}));
}

// The keys read into `d`, their types checked; the ranges are CheckDescription's.
std::string Fields(const Json& j, ExperimentDescription& d) {
  if (!j.is_object()) return "not a sample description (a JSON object)";
  for (const auto& [key, v] : j.items()) {
    std::string bad;
    if (key == "layers") bad = Layers(v, d);
    else if (key == "size_nm") bad = Sizes(v, d);
    else if (key == "tilt_deg") d.hasTilt = true, d.tiltDeg = Number(v);
    else if (key == "energy_kev") d.hasEnergy = true, d.energyKev = Number(v);
    else if (key == "elastic_model") bad = ElasticModelOf(v, d);
    else if (key == "max_steps") d.hasMaxSteps = true, d.maxSteps = StepCount(v);
    else bad = FieldName(key) + ": not a field of a sample description";
    if (!bad.empty()) return bad;
  }
  return "";
}

// The fields read, then every range checked.
std::string CheckedFields(const Json& j, ExperimentDescription& d) {
  if (std::string bad = Fields(j, d); !bad.empty()) return bad;
  return CheckDescription(d).FileMessage();
}

std::string Digits(const std::string& s) {
  if (s.empty() || s.size() > 9) return "";
  for (char c : s)
    if (c < '0' || c > '9') return "";
  return s;
}
}  // namespace

std::string ParseSampleText(const std::string& text, const std::string& name, ExperimentDescription& out) {
  Json j;
  std::string error;
  if (!ParseJsonChecked(text, sampleLimits, j, error)) return name + ": " + error;
  ExperimentDescription d;
  if (std::string bad = CheckedFields(j, d); !bad.empty()) return name + ": " + bad;
  out = d;
  return "";
}

namespace {
// `shown` names the file in the refusals.
std::string Read(const std::string& path, const std::string& shown, ExperimentDescription& out,
                 std::string (*fields)(const Json&, ExperimentDescription&)) {
  Json j;
  std::string error;
  if (!ReadJsonFile(path, sampleLimits, j, error)) return shown + ": " + error;
  ExperimentDescription d;
  if (std::string bad = fields(j, d); !bad.empty()) return shown + ": " + bad;
  out = d;
  return "";
}
}  // namespace

std::string ReadSampleFile(const std::string& path, ExperimentDescription& out) {
  return Read(path, Quoted(path), out, CheckedFields);
}

// The window names the file in its own words.
std::string ReadSampleFields(const std::string& path, ExperimentDescription& out) {
  return Read(path, path, out, Fields);
}

std::string WriteSampleFile(const std::string& path, const ExperimentDescription& d) {
  Json j;
  if (d.hasLayers) {
    Json layers = Json::array();
    for (const LayerDescription& l : d.layers) {
      Json layer = {{"material", l.material}};
      if (l.hasThickness) layer["thickness_nm"] = l.thicknessNm;
      layers.push_back(layer);
    }
    j["layers"] = layers;
  }
  if (d.hasSize[0] && d.hasSize[1] && d.hasSize[2]) j["size_nm"] = {d.sizeNm[0], d.sizeNm[1], d.sizeNm[2]};
  if (d.hasTilt) j["tilt_deg"] = d.tiltDeg;
  if (d.hasEnergy) j["energy_kev"] = d.energyKev;
  if (d.hasElastic) j["elastic_model"] = ElasticModelName(d.elastic);
  if (d.hasMaxSteps) j["max_steps"] = d.maxSteps;
  std::string error;
  if (!ReplaceFileWithText(path, j.dump(2) + "\n", error)) return Quoted(path) + ": " + error;
  return "";
}

namespace {
int SymbolInTable(const std::string& symbol, const void* context) {
  const _Atomi& atoms = *static_cast<const _Atomi*>(context);
  for (int z = 1; z <= ultimoElemento; ++z)
    if (atoms.numeroAtomico[z] == z && ElementName(atoms, z, z) == symbol) return z;
  return 0;
}

void AppendNumber(std::string& s, double v) {
  char b[32];
  const auto r = std::to_chars(b, b + sizeof b, v);  // the shortest text that reads back to v
  s.append(b, r.ptr);
}

std::string FormulaText(const FormulaMaterial& f, const _Atomi& atoms) {
  std::string s;
  for (int i = 0; i < f.count; ++i) {
    if (f.byMass && i > 0) s += '+';
    s += ElementName(atoms, f.z[i], f.z[i]);
    if (f.byMass) s += '=';
    if (f.byMass || f.amount[i] != 1) AppendNumber(s, f.amount[i]);
  }
  if (f.densityGcm3 > 0) s += '@', AppendNumber(s, f.densityGcm3);
  return s;
}
}  // namespace

std::string ParseMaterial(const std::string& text, const _Atomi& atoms, const _Composti& compounds,
                          MaterialChoice& out) {
  if (text.size() > 1 && text[0] == 'c' && !Digits(text.substr(1)).empty()) {
    const long code = std::stol(text.substr(1));
    const int slot = compounds.SlotDelCodice(code, atoms);
    if (slot < 0) return Quoted(text) + ": no usable compound with code " + text.substr(1);
    out = {MaterialChoice::compound, slot, {}};
    return "";
  }
  if (!Digits(text).empty()) {
    const long z = std::stol(text);
    if (!NumeroAtomicoValido(static_cast<int>(z)) || atoms.numeroAtomico[z] != z)
      return Quoted(text) + ": no element with that atomic number in the table";
    out = {MaterialChoice::element, static_cast<int>(z), {}};
    return "";
  }
  if (const int z = SymbolInTable(text, &atoms); z > 0) {
    out = {MaterialChoice::element, z, {}};
    return "";
  }
  FormulaMaterial made;
  if (std::string bad = ParseFormulaMaterial(text, SymbolInTable, &atoms, made); !bad.empty())
    return Quoted(text) + ": " + bad +
           " (a material is an element symbol, an atomic number, c and a compound code, a formula such as Al2O3 "
           "or mass fractions such as Al=0.241+Fe=0.759, either with @ and a density in g/cm3)";
  out = {MaterialChoice::formula, 0, made};
  return "";
}

std::string MaterialText(const MaterialChoice& m, const _Atomi& atoms, const _Composti& compounds) {
  switch (m.kind) {
    case MaterialChoice::element: return ElementName(atoms, m.slot, m.slot);
    case MaterialChoice::compound: return "c" + std::to_string(compounds.codice[m.slot]);
    case MaterialChoice::formula: return FormulaText(m.made, atoms);
    case MaterialChoice::asLoaded: break;
  }
  return "";
}
