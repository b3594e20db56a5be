#include "state/raccoltaFinestra.h"

#include <cmath>

#include "state/globali.h"
#include "sample/akString.h"
#include "records/materialName.h"
#include "records/summaryCsv.h"
#include "records/summaryJson.h"

namespace {
void AlNuovoEsperimento() { DatiFinestra().inizio = std::chrono::steady_clock::now(); }

bool StessaDensita(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b)); }

// The compound slot whose formula and density the sample has, or -1.
int SlotComposto() {
  for (int c = 0; c < slotComposti; ++c) {
    if (!Composto.Utilizzabile(c) || Composto.totaleAtomi[c] != sample1.totaleAtomi) continue;
    if (!StessaDensita(Composto.densita[c], sample1.densitaMedia)) continue;
    bool uguale = true;
    for (int e = 0; e < Composto.numeroElementi[c] && uguale; ++e)
      uguale = sample1.numeroAtomico[e] == Composto.zElemento[e][c] &&
               sample1.numeroAtomi[e] == TroncaIntero(Composto.atomiElemento[e][c]);
    if (uguale && Composto.numeroElementi[c] < maxCostituenti)
      uguale = !(sample1.densita[Composto.numeroElementi[c]] > 0);
    if (uguale) return c;
  }
  return -1;
}

RunDescription Descrizione() {
  const RaccoltaFinestra& dati = DatiFinestra();
  RunDescription run;
  run.seed = dati.seme;
  run.energyKev = beam.energiaFascio;
  run.sample = &sample1;
  run.threads = 1;
  run.maxSteps = maxFreePath;
  run.singleStream = true;
  run.complete = true;
  run.elastic = g_varnisk.experiment.elastic;
  return run;
}
}  // namespace

RaccoltaFinestra& DatiFinestra() { return g_varnisk.datiFinestra; }

const RunRecorders& RegistriFinestra() {
  RaccoltaFinestra& dati = DatiFinestra();
  if (!dati.registri) dati.registri.emplace(g_varnisk.experiment);  // nothing counted yet
  return *dati.registri;
}

const FateCounts& ConteggiFinestra() { return RegistriFinestra().Fates(); }

void CollegaRaccoltaFinestra() {
  RaccoltaFinestra& dati = DatiFinestra();
  ImpostaRaccolta(&dati.registri);
  ImpostaAlNuovoEsperimento(AlNuovoEsperimento);
  NuovoEsperimento();
}

MaterialeCampione MaterialeDelCampione() {
  MaterialeCampione m;
  if (sample1.totaleAtomi == 1 && !(sample1.densita[1] > 0)) {
    const int z = static_cast<int>(sample1.numeroAtomico[0]);
    if (z >= 1 && z < slotAtomi && Atomo.numeroAtomico[z] == z) {
      m.numero = z;
      m.nome = ElementName(Atomo, z, z);
      return m;
    }
  }
  if (const int c = SlotComposto(); c >= 0) {
    m.composto = true;
    m.numero = Composto.codice[c];
    m.nome = CompoundName(Composto, c);
  }
  return m;
}

nlohmann::ordered_json RiassuntoJson() {
  nlohmann::ordered_json j = SummaryJson(Descrizione(), RegistriFinestra());
  if (!DatiFinestra().semeFisso) j["seed"] = nullptr;
  const MaterialeCampione m = MaterialeDelCampione();
  if (!m.nome.empty()) j["material"] = {{m.composto ? "compound" : "element", m.numero}, {"name", m.nome}};
  return j;
}

nlohmann::ordered_json IstogrammiJson() {
  return HistogramsJson(RegistriFinestra(), Descrizione().complete);
}

std::string RiassuntoCsv() {
  const RaccoltaFinestra& dati = DatiFinestra();
  const MaterialeCampione m = MaterialeDelCampione();
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - dati.inizio).count();
  // The model's column as the runner writes it when a model is chosen: only
  // for the tabulated models, so that the default model's file keeps its columns.
  const bool modello = g_varnisk.experiment.elastic != ElasticModel::screenedRutherford;
  return SummaryCsvHeader(false, modello) + SummaryCsvRow(m.nome, m.numero, RiassuntoJson(), secondi, nullptr, modello);
}
