#include "records/experimentDescription.h"
#include <cmath>
#include <cstdio>
#include <wx/translation.h>

namespace {

// The Italian is marked (wxTRANSLATE) for the catalog; the window translates it.
constexpr FaultWords layerCount = {"a sample has 1 to {} layers", wxTRANSLATE("un campione ha da 1 a {} strati")};
constexpr FaultWords lastThickness = {"layer {}: the last layer fills the box and takes no thickness",
                                      wxTRANSLATE("strato {}: l'ultimo strato riempie il campione e non ha spessore")};
constexpr FaultWords missingThickness = {
    "layer {}: a thickness in nm is needed on every layer but the last",
    wxTRANSLATE("strato {}: serve uno spessore in nm su ogni strato tranne l'ultimo")};
constexpr FaultWords badThickness = {"layer {}: the thickness must be a positive number of nm",
                                     wxTRANSLATE("strato {}: lo spessore deve essere un numero positivo di nm")};
constexpr FaultWords size = {"a length of at least {} nm", wxTRANSLATE("una lunghezza di almeno {} nm")};
constexpr FaultWords sizeY = {
    "below {} nm along y (the beam source is 200 um above the sample's centre)",
    wxTRANSLATE("sotto {} nm lungo y (la sorgente del fascio è 200 um sopra il centro del campione)")};
constexpr FaultWords stackDepth = {
    "the layers but the last must end above the bottom face of the {} nm sample; the last layer fills the rest",
    wxTRANSLATE("gli strati tranne l'ultimo devono finire sopra la faccia inferiore del campione di {} nm; "
                "l'ultimo strato riempie il resto")};
constexpr FaultWords tilt = {"from 0 to below {} degrees", wxTRANSLATE("da 0 a meno di {} gradi")};
constexpr FaultWords energy = {"above {} keV and at most {} keV", wxTRANSLATE("oltre {} keV e al massimo {} keV")};
constexpr FaultWords mottEnergy = {"the tables end at {} keV, the beam has {} keV",
                                   wxTRANSLATE("le tabelle di Mott finiscono a {} keV, il fascio ne ha {} keV")};
constexpr FaultWords nistEnergy = {"the NIST tables end at {} keV, the beam has {} keV",
                                   wxTRANSLATE("le tabelle NIST finiscono a {} keV, il fascio ne ha {} keV")};
constexpr FaultWords nistElement = {
    "the NIST tables hold elements 1 to {}, not atomic number {}",
    wxTRANSLATE("le tabelle NIST contengono gli elementi da 1 a {}, non il numero atomico {}")};
constexpr FaultWords faultyMott = {
    "the Mott table of element {} is known to be faulty: use the nist or rutherford model",
    wxTRANSLATE("la tabella di Mott dell'elemento {} è nota come difettosa: usare il modello NIST o Rutherford schermato")};
constexpr FaultWords maxSteps = {"a step count from 1 to {}", wxTRANSLATE("un numero di passi da 1 a {}")};

// %g, as every refusal has shown its numbers.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

DescriptionFault Fault(const char* field, const FaultWords& words, std::vector<std::string> values = {},
                       std::string at = "") {
  return {field, &words, std::move(values), std::move(at)};
}

// "[i].key": where in its field a fault lies.
std::string Item(size_t i, const char* key) { return "[" + std::to_string(i) + "]." + key; }

DescriptionFault CheckLayers(const std::vector<LayerDescription>& layers) {
  const size_t n = layers.size();
  if (n < 1 || n > static_cast<size_t>(maxLayers)) return Fault("layers", layerCount, {std::to_string(maxLayers)});
  for (size_t i = 0; i < n; ++i) {
    const LayerDescription& l = layers[i];
    const std::vector<std::string> which = {std::to_string(i + 1)};  // counted from 1, the top
    const std::string at = Item(i, "thickness_nm");
    if (i + 1 == n && l.hasThickness) return Fault("layers", lastThickness, which, at);
    if (i + 1 < n && !l.hasThickness) return Fault("layers", missingThickness, which, at);
    if (l.hasThickness && !(std::isfinite(l.thicknessNm) && l.thicknessNm > 0))
      return Fault("layers", badThickness, which, at);
  }
  return {};
}

DescriptionFault CheckSizes(const ExperimentDescription& d) {
  for (int a = 0; a < 3; ++a) {
    if (!d.hasSize[a]) continue;
    const double s = d.sizeNm[a];
    const std::string at = "[" + std::to_string(a) + "]";
    if (!(std::isfinite(s) && s >= minSizeNm)) return Fault("size_nm", size, {Shown(minSizeNm)}, at);
    if (a == 1 && !(s < maxSizeYNm)) return Fault("size_nm", sizeY, {Shown(maxSizeYNm)}, at);
  }
  return {};
}

// The layers above the last end above the bottom face, their interfaces
// walked down from the top face as StackLayers walks them (um, the box
// centred on y = 0).
DescriptionFault CheckStackDepth(const ExperimentDescription& d) {
  if (!d.hasLayers || !d.hasSize[1] || d.layers.size() < 2) return {};
  const double half = d.sizeNm[1] / 1000.0 / 2;
  double y = half;
  for (size_t k = 0; k + 1 < d.layers.size(); ++k) {
    y -= d.layers[k].thicknessNm / 1000.0;
    if (!(y > -half)) return Fault("layers", stackDepth, {Shown(d.sizeNm[1])}, Item(k, "thickness_nm"));
  }
  return {};
}

DescriptionFault CheckBeam(const ExperimentDescription& d) {
  if (d.hasTilt && !(d.tiltDeg >= 0 && d.tiltDeg < maxTiltDeg)) return Fault("tilt_deg", tilt, {Shown(maxTiltDeg)});
  if (d.hasEnergy && !(d.energyKev > minEnergyKev && d.energyKev <= maxEnergyKev))
    return Fault("energy_kev", energy, {Shown(minEnergyKev), Shown(maxEnergyKev)});
  // Mott's tables end below the engine's range: a beam beyond them cannot use them.
  if (d.hasElastic && d.elastic == ElasticModel::mott && d.hasEnergy && !(d.energyKev <= maxMottEnergyKev))
    return Fault("elastic_model", mottEnergy, {Shown(maxMottEnergyKev), Shown(d.energyKev)});
  if (d.hasElastic && d.elastic == ElasticModel::nist && d.hasEnergy && !(d.energyKev <= maxNistEnergyKev))
    return Fault("elastic_model", nistEnergy, {Shown(maxNistEnergyKev), Shown(d.energyKev)});
  if (d.hasMaxSteps && (d.maxSteps < 1 || d.maxSteps > maxMaxSteps))
    return Fault("max_steps", maxSteps, {std::to_string(maxMaxSteps)});
  return {};
}

}  // namespace

std::string FillWords(const std::string& words, const std::vector<std::string>& values) {
  std::string text;
  size_t next = 0, from = 0;
  for (size_t at = words.find("{}"); at != std::string::npos; at = words.find("{}", from)) {
    text += words.substr(from, at - from);
    if (next < values.size()) text += values[next++];
    from = at + 2;
  }
  return text + words.substr(from);
}

std::string DescriptionFault::Text() const { return words ? FillWords(words->english, values) : ""; }

std::string DescriptionFault::Message() const { return words ? field + ": " + Text() : ""; }

std::string DescriptionFault::FileMessage() const { return words ? field + at + ": " + Text() : ""; }

DescriptionFault CheckDescription(const ExperimentDescription& d) {
  if (d.hasLayers)
    if (DescriptionFault f = CheckLayers(d.layers)) return f;
  if (DescriptionFault f = CheckSizes(d)) return f;
  if (DescriptionFault f = CheckStackDepth(d)) return f;
  return CheckBeam(d);
}

DescriptionFault CheckModelElements(ElasticModel m, const std::vector<ElementInLayer>& elements) {
  for (const ElementInLayer& e : elements) {
    const double z = e.atomicNumber;
    if (m == ElasticModel::mott && (z == 37 || z == 42))
      return Fault("elastic_model", faultyMott, {Shown(z)});
    if (m == ElasticModel::nist && !(z == std::floor(z) && z <= nistLastElement))
      return Fault("elastic_model", nistElement, {std::to_string(nistLastElement), Shown(std::fmin(z, 1e9))});
  }
  return {};
}

bool FaultyMottTable(const DescriptionFault& f) { return f.words == &faultyMott; }

const std::vector<const FaultWords*>& AllFaultWords() {
  static const std::vector<const FaultWords*> all = {&layerCount, &lastThickness, &missingThickness, &badThickness,
                                                     &size,       &sizeY,         &tilt,             &energy,
                                                     &mottEnergy, &nistEnergy,      &nistElement,      &faultyMott,
                                                     &maxSteps,   &stackDepth};
  return all;
}
