// The window program's single instances bound to the engine and the records:
// the argument-free entries work on sample1, beam, calc, the tables, the
// counters and the flags declared in state/globali.h.
#include "state/globali.h"
#include "sim/avviso.h"
#include "sim/percorso.h"
#include "sim/seguiElettrone.h"
#include "sim/trajectoryStore.h"

namespace {
Raccolta* raccoltaFinestra = nullptr;  // where the window's electrons are counted, if anywhere
}  // namespace

void ImpostaRaccolta(Raccolta* raccolta) { raccoltaFinestra = raccolta; }

namespace {
void (*alNuovoEsperimento)() = nullptr;
}  // namespace

void ImpostaAlNuovoEsperimento(void (*alNuovo)()) { alNuovoEsperimento = alNuovo; }

void NuovoEsperimento() {
  if (raccoltaFinestra) {
    raccoltaFinestra->tally = Tally{};
    if (raccoltaFinestra->histograms)
      *raccoltaFinestra->histograms = Histograms::For(sample1, beam.xSorgente, beam.zSorgente, beam.energiaFascio);
  }
  if (alNuovoEsperimento) alNuovoEsperimento();
}

int WoBinIch(double x, double y, double z) { return WoBinIch(sample1, x, y, z); }

void calcola() {
  if (g_varnisk.inChiusura) return;
  calc.xPrecedente = beam.xSorgente;
  calc.yPrecedente = beam.ySorgente;
  calc.zPrecedente = beam.zSorgente;
  calc.xAttuale = beam.xIngresso;
  calc.yAttuale = beam.yIngresso;
  calc.zAttuale = beam.zIngresso;
  calc.energia = beam.energiaFascio;
  calc.TraiettoriaNelCampione();
}

void Calcola::TraiettoriaNelCampione() {
  if (pausa) return;
  const int c = beam.elettroneCorrente;
  beam.azzeraFascio(c);
  RegistroAnello anello(beam, c);
  ImpostazioniPercorso impostazioni;
  impostazioni.fermo = &g_varnisk.inChiusura;
  if (raccoltaFinestra)
    FollowElectron(*this, sample1, beam.xSorgente, beam.zSorgente, beam.energiaFascio, impostazioni, anello,
                   *raccoltaFinestra);
  else
    Segui(anello, beam.energiaFascio, impostazioni);

  if (EnergiaFinaleTroppoAlta() && !oneTime) {
    oneTime = true;
    MostraAvviso(wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "),
                 " _ _ ");
  }
  beam.elettroneCorrente = c + 1 > ultimoSlotAnello ? 0 : c + 1;
}

namespace {
// A new experiment: the electron counters start again.
void AzzeraContatori() {
  beam.totaleElettroni = 0;
  counterEnergia = 0.0;
  counterElettroni = 0;
  NuovoEsperimento();
}
}  // namespace

void _Campione::SistemaCampione() {
  CalcolaMedie(Atomo);
  AzzeraContatori();
}

void definisciCampione() {
  definisciCampione(sample1, Atomo);
  AzzeraContatori();
}

void Fascio::definisciFascio() { definisciFascio(sample1); }

double _Composti::MassaFormula(int c) const { return MassaFormula(c, Atomo); }
bool _Composti::FormulaValida(int c) const { return FormulaValida(c, Atomo); }
bool _Composti::Utilizzabile(int c) const { return Utilizzabile(c, Atomo); }
int _Composti::SlotDelCodice(long codice) const { return SlotDelCodice(codice, Atomo); }
void _Composti::LeggiDati() { LeggiDati(Atomo); }
void _Composti::LeggiDati(const char* percorso) { LeggiDati(percorso, Atomo); }
