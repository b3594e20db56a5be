#include "tools/simRun.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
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

struct Entry {
  const char* key;
  double value;  // not finite: null
};

void PrintEntries(FILE* f, const Entry* entries, size_t count, const char* indent, const char* sep) {
  for (size_t i = 0; i < count; ++i) {
    std::fprintf(f, "%s\"%s\": ", i == 0 ? "" : indent, entries[i].key);
    PrintNumber(f, entries[i].value);
    if (i + 1 < count) std::fputs(sep, f);
  }
}

void PrintSummary(const SimOptions& o, const Tally& t) {
  constexpr double null = std::numeric_limits<double>::quiet_NaN();
  auto count = [&](ElectronFate e) { return static_cast<double>(t.fate[static_cast<int>(e)]); };
  auto perElectron = [&](double v) { return o.electrons == 0 ? null : v / static_cast<double>(o.electrons); };

  FILE* f = stdout;
  const Entry head[] = {{"electrons", static_cast<double>(o.electrons)},
                        {"seed", static_cast<double>(o.seed)},
                        {"energy_kev", beam.energiaFascio}};
  const Entry material[] = {{"density", sample1.densitaMedia},
                            {"mean_z", sample1.numeroAtomicoMedio},
                            {"mean_a", sample1.pesoAtomicoMedio},
                            {"j_kev", sample1.potenzialeIonizzazione}};
  const Entry tail[] = {
      {"backscattered", count(ElectronFate::backscattered)},
      {"transmitted", count(ElectronFate::transmitted)},
      {"side", count(ElectronFate::side)},
      {"absorbed", count(ElectronFate::absorbed)},
      {"missed", count(ElectronFate::missed)},
      {"backscatter_coefficient", perElectron(count(ElectronFate::backscattered))},
      {"transmission_coefficient", perElectron(count(ElectronFate::transmitted))},
      {"counterElettroni", static_cast<double>(counterElettroni)},
      {"counterEnergia", counterEnergia},
      {"energiaMedia", counterElettroni == 0 ? null : counterEnergia / static_cast<double>(counterElettroni)},
      {"mean_steps", perElectron(static_cast<double>(t.steps))},
      {"warnings", static_cast<double>(t.warnings)},
  };

  std::fputs("{\n  ", f);
  PrintEntries(f, head, std::size(head), "  ", ",\n");
  std::fputs(",\n  \"sample\": {\"dim_um\": [", f);
  const double dims[] = {sample1.dimX, sample1.dimY, sample1.dimZ};
  for (int i = 0; i < 3; ++i) {
    PrintNumber(f, dims[i]);
    if (i < 2) std::fputs(", ", f);
  }
  std::fputs("], ", f);
  PrintEntries(f, material, std::size(material), "", ", ");
  std::fputs("},\n  ", f);
  PrintEntries(f, tail, std::size(tail), "  ", ",\n");
  std::fputs("\n}\n", f);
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
  if (o.hasCompound && (compoundSlot = Composto.SlotDelCodice(o.compound)) < 0)
    return BadArgument("--compound: no usable compound with code " + std::to_string(o.compound) + " in " +
                       PercorsoDati("ini/defComposti.VarniskDati"));

  if (o.hasSeed) g_varnisk.mtRandom.generatore.seed(o.seed);

  // A slot the element file did not fill would make an empty box without a word.
  if (o.hasElement && (Atomo.numeroAtomico[o.element] != o.element || !ApplicaElemento(o.element)))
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
    if (calc.EnergiaFinaleTroppoAlta()) ++tally.warnings;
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
