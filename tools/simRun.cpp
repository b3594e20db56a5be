#include "tools/simRun.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include "app/globali.h"
#include "app/percorsi.h"
#include "ui/applicaScelta.h"

SampleBox BoxOf(const _Campione& c) { return {c.xMin, c.xMax, c.yMin, c.yMax, c.zMin, c.zMax}; }

SlotView SlotOf(const Fascio& f, int slot) {
  return {f.traiettoriaX[slot], f.traiettoriaY[slot], f.traiettoriaZ[slot], f.regione[slot]};
}

int LastPoint(const SlotView& s) {
  int p = puntiTraiettoria - 1;
  while (p >= 0 && (s.x[p] == puntoVuoto || s.y[p] == puntoVuoto || s.z[p] == puntoVuoto)) --p;
  return p;
}

Face NearestFace(double x, double y, double z, const SampleBox& b) {
  const double d[] = {std::fabs(y - b.yMax), std::fabs(y - b.yMin), std::fabs(x - b.xMax),
                      std::fabs(x - b.xMin), std::fabs(z - b.zMax), std::fabs(z - b.zMin)};
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (d[i] < d[best]) best = i;  // strict: a tie keeps the earlier face
  return static_cast<Face>(best);
}

ElectronFate ClassifyTrajectory(const SlotView& s, int n, const SampleBox& box) {
  int last = n;
  while (last >= 1 && s.regione[last] != regioneDentro) --last;
  if (last < 1) return ElectronFate::missed;
  if (last == n) return ElectronFate::absorbed;
  switch (NearestFace(s.x[last], s.y[last], s.z[last], box)) {
    case Face::yMax: return ElectronFate::backscattered;
    case Face::yMin: return ElectronFate::transmitted;
    default: return ElectronFate::side;
  }
}

namespace {

constexpr const char* kProg = "varnisk-sim: ";

int BadArgument(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kProg, message.c_str());
  return 2;
}

// The start-up echoes the sample file's headers on stdout, which here carries
// only the summary. They are held back until the arguments have all been
// accepted, so that a refused argument still gives a single line.
class StdoutHold {
public:
  void Begin() {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    held_ = std::tmpfile();
    const int target = held_ ? fileno(held_) : STDERR_FILENO;
    if (saved_ >= 0) dup2(target, STDOUT_FILENO);
  }
  void End() {
    std::cout.flush();
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
  }
  void Release(FILE* to) {
    if (!held_) return;
    std::rewind(held_);
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, held_)) > 0) std::fwrite(buf, 1, got, to);
    std::fclose(held_);
    held_ = nullptr;
  }
  ~StdoutHold() {
    End();
    if (held_) std::fclose(held_);
  }

private:
  int saved_ = -1;
  FILE* held_ = nullptr;
};

// The compound list offers slots 0..99 with a positive density.
int FindCompound(int32_t code) {
  for (int c = 0; c < slotComposti - 1; ++c)
    if (Composto.codice[c] == code && Composto.densita[c] > 0.0 && Composto.Utilizzabile(c)) return c;
  return -1;
}

void PrintNumber(FILE* f, double v) {
  if (std::isfinite(v))
    std::fprintf(f, "%.17g", v);
  else
    std::fputs("null", f);
}

void WriteRows(FILE* csv, uint64_t electron, int slot, int n) {
  for (int p = 0; p <= n; ++p)
    std::fprintf(csv, "%llu,%d,%.17g,%.17g,%.17g,%.9g,%.9g,%.9g,%d\n", static_cast<unsigned long long>(electron),
                 p, beam.traiettoriaX[slot][p], beam.traiettoriaY[slot][p], beam.traiettoriaZ[slot][p],
                 static_cast<double>(beam.coloreR[slot][p]), static_cast<double>(beam.coloreG[slot][p]),
                 static_cast<double>(beam.coloreB[slot][p]), beam.regione[slot][p]);
}

struct Tally {
  uint64_t fate[5] = {};
  uint64_t steps = 0;
  uint64_t warnings = 0;
};

class Progress {
public:
  Progress() : start_(Clock::now()), last_(start_) {}
  void Tick(uint64_t done, uint64_t total) {
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(2) || now - last_ < std::chrono::seconds(2)) return;
    last_ = now;
    const double s = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "%s%llu/%llu electrons, %.1f electrons/s\n", kProg, static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total), done / s);
  }

private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_, last_;
};

void PrintSummary(const SimOptions& o, const Tally& t) {
  FILE* f = stdout;
  const double k = static_cast<double>(o.electrons);
  auto ratio = [&](uint64_t count) {
    if (o.electrons == 0)
      std::fputs("null", f);
    else
      PrintNumber(f, static_cast<double>(count) / k);
  };
  std::fprintf(f, "{\n  \"electrons\": %llu,\n  \"seed\": %u,\n  \"energy_kev\": ",
               static_cast<unsigned long long>(o.electrons), o.seed);
  PrintNumber(f, beam.energiaFascio);
  std::fputs(",\n  \"sample\": {\"dim_um\": [", f);
  PrintNumber(f, sample1.dimX);
  std::fputs(", ", f);
  PrintNumber(f, sample1.dimY);
  std::fputs(", ", f);
  PrintNumber(f, sample1.dimZ);
  std::fputs("], \"density\": ", f);
  PrintNumber(f, sample1.densitaMedia);
  std::fputs(", \"mean_z\": ", f);
  PrintNumber(f, sample1.numeroAtomicoMedio);
  std::fputs(", \"mean_a\": ", f);
  PrintNumber(f, sample1.pesoAtomicoMedio);
  std::fputs(", \"j_kev\": ", f);
  PrintNumber(f, sample1.potenzialeIonizzazione);
  std::fputs("},\n", f);

  const char* names[] = {"missed", "absorbed", "backscattered", "transmitted", "side"};
  const ElectronFate order[] = {ElectronFate::backscattered, ElectronFate::transmitted, ElectronFate::side,
                                ElectronFate::absorbed, ElectronFate::missed};
  for (ElectronFate e : order)
    std::fprintf(f, "  \"%s\": %llu,\n", names[static_cast<int>(e)],
                 static_cast<unsigned long long>(t.fate[static_cast<int>(e)]));
  std::fputs("  \"backscatter_coefficient\": ", f);
  ratio(t.fate[static_cast<int>(ElectronFate::backscattered)]);
  std::fputs(",\n  \"transmission_coefficient\": ", f);
  ratio(t.fate[static_cast<int>(ElectronFate::transmitted)]);
  std::fprintf(f, ",\n  \"counterElettroni\": %u,\n  \"counterEnergia\": ", counterElettroni);
  PrintNumber(f, counterEnergia);
  std::fputs(",\n  \"energiaMedia\": ", f);
  if (counterElettroni == 0)
    std::fputs("null", f);
  else
    PrintNumber(f, counterEnergia / static_cast<double>(counterElettroni));
  std::fputs(",\n  \"mean_steps\": ", f);
  ratio(t.steps);
  std::fprintf(f, ",\n  \"warnings\": %llu\n}\n", static_cast<unsigned long long>(t.warnings));
}

}  // namespace

int RunSimulation(const SimOptions& o) {
  if (!o.dataDir.empty()) {
    struct stat st {};
    if (stat(o.dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return BadArgument("--data: '" + o.dataDir + "' is not a directory");
    ImpostaCartellaDati(o.dataDir);
  }

  StdoutHold hold;
  hold.Begin();
  mySysInit();
  hold.End();

  int compoundSlot = -1;
  if (o.hasCompound && (compoundSlot = FindCompound(o.compound)) < 0)
    return BadArgument("--compound: no usable compound with code " + std::to_string(o.compound) + " in " +
                       PercorsoDati("ini/defComposti.VarniskDati"));

  if (o.hasSeed) g_varnisk.mtRandom.generatore.seed(o.seed);

  if (o.hasElement && !ApplicaElemento(o.element))
    return BadArgument("--element: element " + std::to_string(o.element) + " is not in " +
                       PercorsoDati("ini/defAtomieDens.VarniskDati"));
  if (o.hasCompound) ApplicaComposto(compoundSlot);

  FILE* csv = nullptr;
  if (!o.trajectories.empty()) {
    csv = std::fopen(o.trajectories.c_str(), "w");
    if (!csv)
      return BadArgument("--trajectories: cannot write '" + o.trajectories + "': " + std::strerror(errno));
    std::fputs("electron,point,x,y,z,r,g,b,region\n", csv);
  }
  hold.Release(stderr);

  const int modi[3] = {modoDimensioneX, modoDimensioneY, modoDimensioneZ};
  for (int axis = 0; axis < 3; ++axis)
    if (o.hasSize[axis]) ApplicaDimensione(modi[axis], o.sizeNm[axis]);
  if (o.hasEnergy) ApplicaEnergia(o.energyKeV);

  pausa = false;
  const SampleBox box = BoxOf(sample1);
  Tally tally;
  Progress progress;
  for (uint64_t e = 0; e < o.electrons; ++e) {
    const int slot = beam.elettroneCorrente;
    calcola();
    const SlotView view = SlotOf(beam, slot);
    const int n = LastPoint(view);
    ++tally.fate[static_cast<int>(ClassifyTrajectory(view, n, box))];
    if (n > 0) tally.steps += static_cast<uint64_t>(n);
    if (calc.energiaDopo > energiaMinima && calc.prima != regioneUscito && calc.prima != regioneFuori)
      ++tally.warnings;
    if (csv) WriteRows(csv, e, slot, n);
    progress.Tick(e + 1, o.electrons);
  }

  int status = 0;
  if (csv && (std::ferror(csv) | std::fclose(csv))) {
    std::fprintf(stderr, "%swriting '%s' failed\n", kProg, o.trajectories.c_str());
    status = 1;
  }
  PrintSummary(o, tally);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%swriting the summary failed\n", kProg);
    status = 1;
  }
  return status;
}
