// Cost of painting the commands help window with a long help file: the paint
// after the file changed (read and draw) and a repaint of an unchanged file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/dcmemory.h>

#include "state/globali.h"
#include "pompaEventi.h"
#include "testoLungo.h"
#include "ui/woutText.h"

namespace fs = std::filesystem;

namespace {

// A data directory holding only ini/help.VarniskDati of the given size.
class HelpDiProva {
public:
  explicit HelpDiProva(size_t byte)
      : radice(fs::temp_directory_path() / ("varnisk-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(radice / "ini");
    std::ofstream(file(), std::ios::binary) << guitest::TestoLungo(byte);
    g_varnisk.cartellaDati.ImpostaCartellaDati(radice.string());
  }
  ~HelpDiProva() {
    g_varnisk.cartellaDati.ImpostaCartellaDati("");
    fs::remove_all(radice);
  }
  fs::path file() const { return radice / "ini" / "help.VarniskDati"; }
  // A new modification time, as an editor's save would give.
  void Tocca() const { fs::last_write_time(file(), fs::last_write_time(file()) + std::chrono::seconds(1)); }

private:
  fs::path radice;
};

MyAutoScrollingWindow* ApriHelp(MyAutoFrame*& frame) {
  frame = new MyAutoFrame(nullptr);
  guitest::PompaPer(100);
  return dynamic_cast<MyAutoScrollingWindow*>(frame->GetChildren().front());
}

// What a paint of the window does, into a bitmap of its client size.
void Disegna(MyAutoScrollingWindow* area) {
  const wxSize dim = area->GetClientSize();
  wxBitmap bitmap(dim.x, dim.y, 24);
  wxMemoryDC dc(bitmap);
  area->PrepareDC(dc);
  area->OnDraw(dc);
}

// range(0): size of the help file in KB; range(1): 1 when the file changes
// before every paint.
void BM_HelpDisegno(benchmark::State& state) {
  const HelpDiProva help(static_cast<size_t>(state.range(0)) * 1024);
  MyAutoFrame* frame = nullptr;
  MyAutoScrollingWindow* area = ApriHelp(frame);
  for (auto _ : state) {
    if (state.range(1) == 1) {
      state.PauseTiming();
      help.Tocca();
      state.ResumeTiming();
    }
    Disegna(area);
  }
  frame->Destroy();
  guitest::PompaPer(20);
}

}  // namespace

BENCHMARK(BM_HelpDisegno)
    ->ArgsProduct({{50, 500, 5 * 1024}, {1, 0}})
    ->ArgNames({"KB", "cambiato"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
