// Cost of one frame of the running program (the next electron plus the whole
// picture) with a full ring, drawn segment by segment and from arrays; and
// the frame rate of the program itself.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include "state/globali.h"
#include "app/mainVarnisk.h"
#include "pompaEventi.h"
#include "riferimentoSegmenti.h"
#include "ui/VarniskFrame.h"
#include "state/raccoltaFinestra.h"
#include "state/windowSample.h"
#include "ui/grafico.h"
#include "ui/risultati.h"
#include "view/VarniskDraw.h"
#include "view/VarniskIo.h"

wxIMPLEMENT_APP_NO_MAIN(MainVarniskApp);

namespace {

VarniskIo* canvas = nullptr;

VarniskFrame* Principale() { return static_cast<VarniskFrame*>(wxGetTopLevelParent(canvas)); }

// 149 iron trajectories at 10 keV in a 2 um cube.
void AnelloPieno() {
  sample1.dimX = sample1.dimY = sample1.dimZ = 2.0;
  sample1.SistemaCampione();
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
  pausa = false;
  for (int i = 0; i <= ultimoSlotAnello; ++i) calcola();
}

void SegmentiNelloStato(benchmark::State& state) {
  int segmenti = 0;
  for (int s = 0; s < slotFascio; ++s) segmenti += SegmentiDisegnabili(beam, s);
  state.counters["segmenti"] = segmenti;
}

// What a frame does, with the trajectories drawn one segment at a time.
void FramePerSegmento(const wxSize& dim) {
  if (!pausa) calcola();
  myDraw d;
  d.SetModeView(0, 0, 0, 0, 0, -5, 1, dim);
  d.Samples();
  beam.disegnaFascioInAria();
  ++beam.totaleElettroni;
  DisegnaSegmentoPerSegmento(beam);
  glFlush();
}

void FrameArray(const wxSize& dim) {
  canvas->RendiCorrente()->DrawSimulazione(0, 0, 0, 0, 0, -5, 1, dim);
}

template <void (*frame)(const wxSize&)>
void BM_Frame(benchmark::State& state) {
  canvas->timer.Stop();
  AnelloPieno();
  pausa = state.range(0) == 0;  // 0: drawing only
  const wxSize dim = canvas->GetClientSize();
  canvas->RendiCorrente();
  for (auto _ : state) {
    frame(dim);
    glFinish();  // the software renderer works on threads of its own
  }
  SegmentiNelloStato(state);
  pausa = false;
}

void BM_FramePerSegmento(benchmark::State& state) { BM_Frame<FramePerSegmento>(state); }
void BM_FrameArray(benchmark::State& state) { BM_Frame<FrameArray>(state); }

// The same frame from arrays with a sample of three layers (Fe 100 nm, Cu
// 300 nm, Fe below) tilted by 30 degrees: each layer is drawn in its own
// shade with its interfaces, the scene turned.
void BM_FrameStrati(benchmark::State& state) {
  const LayerSpec strati[3] = {{{MaterialChoice::element, 26}, 100}, {{MaterialChoice::element, 29}, 300},
                               {{MaterialChoice::element, 26}, 0}};
  sample1.dimX = sample1.dimY = sample1.dimZ = 2.0;
  sample1.SistemaCampione();
  if (!ApplyLayers(strati, 3).empty() || !ApplyTilt(30).empty()) {
    state.SkipWithError("the layers or the tilt were refused");
    return;
  }
  BM_Frame<FrameArray>(state);
  ApplyTilt(0);
  ApplyLayers(strati + 2, 1);
}

// The frame without trajectories: clear, box, ray.
void BM_FrameAnelloVuoto(benchmark::State& state) {
  canvas->timer.Stop();
  beam.definisciFascio();
  pausa = true;
  const wxSize dim = canvas->GetClientSize();
  canvas->RendiCorrente();
  for (auto _ : state) {
    FrameArray(dim);
    glFinish();
  }
  pausa = false;
}

// The electron alone; with argument 0 the window's counts and distributions
// are not kept (as before the window counted its electrons).
void BM_SoloSimulazione(benchmark::State& state) {
  canvas->timer.Stop();
  AnelloPieno();
  if (state.range(0) == 0) ImpostaRaccolta(nullptr);
  for (auto _ : state) calcola();
  ImpostaRaccolta(&DatiFinestra().registri);
}

// The plots of the results window repainted on screen, as its timer does.
void Pannelli(wxWindow* w, std::vector<wxWindow*>& trovati) {
  for (wxWindow* figlio : w->GetChildren()) {
    if (dynamic_cast<PannelloGrafico*>(figlio)) trovati.push_back(figlio);
    Pannelli(figlio, trovati);
  }
}

void BM_GraficiRisultati(benchmark::State& state) {
  canvas->timer.Stop();
  AnelloPieno();
  for (int i = 0; i < 500; ++i) calcola();
  RisultatiFrame* risultati = Principale()->ApriRisultati();
  guitest::PompaPer(300);
  std::vector<wxWindow*> pannelli;
  Pannelli(risultati, pannelli);
  for (auto _ : state) {
    for (wxWindow* p : pannelli) {
      p->Refresh(false);
      p->Update();
    }
  }
  state.counters["grafici"] = static_cast<double>(pannelli.size());
  risultati->Destroy();
  guitest::PompaPer(50);
}
// The program as it runs: timer, paint, swap, for five seconds; with the
// second argument 1 the results window is open and redrawing its plots.
void BM_ProgrammaInEsecuzione(benchmark::State& state) {
  RisultatiFrame* risultati = state.range(1) == 1 ? Principale()->ApriRisultati() : nullptr;
  if (state.range(0) == 1) {
    AnelloPieno();
  } else {
    sample1.dimX = sample1.dimY = sample1.dimZ = 0.8;
    sample1.SistemaCampione();
    beam.definisciFascio();
  }
  canvas->timer.Start(1);
  double fps = 0;
  for (auto _ : state) {
    const int prima = beam.totaleElettroni;
    guitest::PompaPer(5000);
    fps = (beam.totaleElettroni - prima) / 5.0;
  }
  canvas->timer.Stop();
  state.counters["fps"] = fps;
  if (risultati) {
    state.counters["ridisegni"] = risultati->Ridisegni();
    risultati->Destroy();
    guitest::PompaPer(50);
  }
}

}  // namespace

BENCHMARK(BM_FramePerSegmento)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameArray)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameStrati)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameAnelloVuoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoloSimulazione)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GraficiRisultati)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProgrammaInEsecuzione)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (chdir(VARNISK_SOURCE_DIR) != 0) return 2;
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot start the GUI (no display?)\n");
    return 2;
  }
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<VarniskFrame*>(w)) canvas = f->GetCanvas();
  const int totale = beam.totaleElettroni;
  guitest::PompaFinche([&] { return beam.totaleElettroni > totale; });

  benchmark::RunSpecifiedBenchmarks();

  g_varnisk.inChiusura = true;
  for (wxWindow* w : wxTopLevelWindows) w->Destroy();
  guitest::PompaPer(50);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
