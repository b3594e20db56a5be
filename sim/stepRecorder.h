#pragma once
// What the trajectory driver (Calcola::Segui) hands every step to: a registro
// stores or tallies what it needs of the step.
//   void Passo(int s, const Calcola& c, double energiaFascio, bool partitoDentro);
//       after step s, before the record moves on: the segment, the energies
//       before (energia) and after (energiaDopo), the end's region (prima);
//       partitoDentro tells whether the step started inside the sample.
//   void Chiudi(const EsitoPercorso& esito);  // once, at the end
// A compile-time contract rather than a virtual interface: the driver is
// instantiated for each registro, so the per-step call is direct and inlined.
class Calcola;
struct EsitoPercorso;

template <class R>
concept StepRecorder = requires(R& registro, int s, const Calcola& c, double energiaFascio, bool partitoDentro,
                                const EsitoPercorso& esito) {
  registro.Passo(s, c, energiaFascio, partitoDentro);
  registro.Chiudi(esito);
};
