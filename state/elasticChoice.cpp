#include "state/elasticChoice.h"
#include <wx/string.h>
#include "sample/composition.h"
#include "state/globali.h"
#include "state/lingua.h"

ElasticModel WindowElasticModel() { return g_varnisk.elastic; }

std::string ElasticModelLabel(ElasticModel m) {
  return (m == ElasticModel::mott ? Tr("Mott") : Tr("Rutherford schermato")).utf8_string();
}

std::string ElasticModelRefusal(ElasticModel m, const _Campione& box, const SampleLayers& layers, double energyKev,
                                std::shared_ptr<const MottMaterials>* out) {
  if (m != ElasticModel::mott) return "";
  ExperimentDescription asked;  // the beam's energy against the tables' range
  asked.hasElastic = true, asked.elastic = m, asked.hasEnergy = true, asked.energyKev = energyKev;
  if (const DescriptionFault f = CheckDescription(asked)) return TestoDifetto(f);
  std::shared_ptr<const MottMaterials> built;
  const std::string bad =
      BuildMottMaterials(box, layers, Atomo, Composto, g_varnisk.cartellaDati.PercorsoDati(""), built);
  if (!bad.empty()) return Tr("Il modello di Mott non copre il campione: ").utf8_string() + bad;
  if (out) *out = std::move(built);
  return "";
}

std::string ChosenModelRefusal(const _Campione& box, const SampleLayers& layers, double energyKev) {
  return ElasticModelRefusal(WindowElasticModel(), box, layers, energyKev);
}

std::string ChosenModelRefusal(MaterialChoice material) {
  if (WindowElasticModel() == ElasticModel::screenedRutherford) return "";
  _Campione box = sample1;
  if (!Compose(box, Atomo, Composto, material)) return "";  // refused later as it always was
  box.CalcolaMedie(Atomo);
  return ChosenModelRefusal(box, SingleLayer(box, material), beam.energiaFascio);
}

std::string ApplyElasticModel(ElasticModel m) {
  const Experiment& x = g_varnisk.experiment;
  if (std::string refusal = ElasticModelRefusal(m, x.sample, x.layers, x.energyKev); !refusal.empty())
    return refusal;
  g_varnisk.elastic = m;
  AzzeraContatori();
  return "";
}
