// The window's experiment and the runner's: the same choices give the same
// Experiment, and the runner's single stream the window's electrons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "records/part.h"
#include "records/trajectoryCsv.h"
#include "sim/seguiElettrone.h"
#include "state/applicaScelta.h"
#include "state/globali.h"
#include "tests/core/supporto.h"
#include "records/runSetup.h"
#include "tools/singleStream.h"

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Member by member: the padding of two copies need not agree.
bool SameSample(const _Campione& a, const _Campione& b) {
  return SameBits(a.centroX, b.centroX) && SameBits(a.centroY, b.centroY) && SameBits(a.centroZ, b.centroZ) &&
         SameBits(a.dimX, b.dimX) && SameBits(a.dimY, b.dimY) && SameBits(a.dimZ, b.dimZ) &&
         SameBits(a.xMax, b.xMax) && SameBits(a.xMin, b.xMin) && SameBits(a.yMax, b.yMax) &&
         SameBits(a.yMin, b.yMin) && SameBits(a.zMax, b.zMax) && SameBits(a.zMin, b.zMin) &&
         SameBits(a.coloreR, b.coloreR) && SameBits(a.coloreG, b.coloreG) && SameBits(a.coloreB, b.coloreB) &&
         SameBits(a.densita, b.densita) && SameBits(a.numeroAtomico, b.numeroAtomico) &&
         SameBits(a.numeroAtomi, b.numeroAtomi) && SameBits(a.densitaMedia, b.densitaMedia) &&
         SameBits(a.pesoAtomicoMedio, b.pesoAtomicoMedio) && SameBits(a.numeroAtomicoMedio, b.numeroAtomicoMedio) &&
         SameBits(a.potenzialeIonizzazione, b.potenzialeIonizzazione) && SameBits(a.totaleAtomi, b.totaleAtomi);
}

void ExpectSameExperiment(const Experiment& a, const Experiment& b, const std::string& what) {
  EXPECT_TRUE(SameSample(a.sample, b.sample)) << what;
  EXPECT_EQ(a.source.x, b.source.x) << what;
  EXPECT_EQ(a.source.y, b.source.y) << what;
  EXPECT_EQ(a.source.z, b.source.z) << what;
  EXPECT_EQ(a.entry.x, b.entry.x) << what;
  EXPECT_EQ(a.entry.y, b.entry.y) << what;
  EXPECT_EQ(a.entry.z, b.entry.z) << what;
  EXPECT_EQ(a.energyKev, b.energyKev) << what;
}

std::string ReadAll(FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[1 << 14];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  return text;
}

class WindowExperiment : public prova::StatoCore {
protected:
  // The runner's start-up on the same data directory (the fixture tables).
  static StartUpData RunnerStartUp() {
    StartUpData data;
    std::vector<Configuration> configurations;
    SimOptions options;
    options.dataDir = prova::Fixture("");
    ::testing::internal::CaptureStdout();  // the sample file's header echo
    const std::string refusal = StartUp(options, data, configurations);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(refusal, "");
    return data;
  }
};

// Each choice made in the window, in the runner's order (material, sizes X,
// Y, Z, energy), gives the experiment the runner builds from the same options;
// the window's experiment is never left behind its sample and beam.
TEST_F(WindowExperiment, SameChoicesMakeTheSameExperimentAsTheRunner) {
  struct Case {
    const char* name;
    Configuration::Kind kind;
    int slot;  // element or compound slot of the fixture tables
    bool hasSize[3];
    double sizeNm[3];
    bool hasEnergy;
    double energyKev;
  };
  const Case cases[] = {
      {"start-up sample", Configuration::startUp, 26, {false, false, false}, {0, 0, 0}, false, 0},
      {"copper, every size, 20 keV", Configuration::element, 29, {true, true, true}, {1500, 300, 2500}, true, 20},
      {"copper, thinner film only", Configuration::element, 29, {false, true, false}, {0, 50, 0}, true, 5},
      {"carbon, 0 keV is 1 keV", Configuration::element, 6, {false, false, false}, {0, 0, 0}, true, 0},
      {"compound, size below the floor", Configuration::compound, 1, {false, true, true}, {0, 0.2, 700}, false, 0},
      {"bar below the 1 nm floor", Configuration::element, 13, {true, false, false}, {0.5, 0, 0}, true, 30},
  };
  const StartUpData data = RunnerStartUp();
  for (const Case& c : cases) {
    SetUp();
    if (c.kind == Configuration::element) {
      ASSERT_TRUE(ApplicaElemento(c.slot)) << c.name;
    } else if (c.kind == Configuration::compound) {
      ASSERT_TRUE(ApplicaComposto(c.slot)) << c.name;
    }
    const int modes[3] = {modoDimensioneX, modoDimensioneY, modoDimensioneZ};
    for (int axis = 0; axis < 3; ++axis) {
      if (!c.hasSize[axis]) continue;
      ApplicaDimensione(modes[axis], c.sizeNm[axis]);
      ExpectSameExperiment(g_varnisk.experiment, ExperimentOf(sample1, beam), std::string(c.name) + ", after a size");
    }
    if (c.hasEnergy) ApplicaEnergia(c.energyKev);
    ExpectSameExperiment(g_varnisk.experiment, ExperimentOf(sample1, beam), c.name);

    SimOptions o;
    for (int axis = 0; axis < 3; ++axis) o.hasSize[axis] = c.hasSize[axis], o.sizeNm[axis] = c.sizeNm[axis];
    Configuration configuration;
    configuration.kind = c.kind;
    configuration.slot = c.slot;
    configuration.number = c.kind == Configuration::compound ? Composto.codice[c.slot] : c.slot;
    configuration.hasEnergy = c.hasEnergy;
    configuration.energyKev = c.energyKev;
    Experiment runner;
    EXPECT_EQ(BuildExperiment(o, data, configuration, runner), "") << c.name;
    ExpectSameExperiment(g_varnisk.experiment, runner, c.name);
    EXPECT_EQ(runner.maxSteps, defaultMaxSteps) << c.name;
  }
}

// A composition the runner cannot apply is refused in one line, as the
// window's list refuses the row.
TEST_F(WindowExperiment, RunnerRefusesWhatTheWindowCannotApply) {
  const StartUpData data = RunnerStartUp();
  struct Case {
    Configuration::Kind kind;
    int slot;
    const char* refusal;
  } const cases[] = {
      {Configuration::element, 0, "--element: element 0 cannot be applied"},
      {Configuration::element, 100, "--element: element 100 cannot be applied"},
      {Configuration::compound, slotComposti - 1, "--compound: compound 0 cannot be applied"},
  };
  for (const Case& c : cases) {
    Configuration configuration;
    configuration.kind = c.kind;
    configuration.slot = configuration.number = c.slot;
    if (c.kind == Configuration::compound) {
      configuration.number = 0;
      EXPECT_FALSE(ApplicaComposto(c.slot));
    } else {
      EXPECT_FALSE(ApplicaElemento(c.slot));
    }
    Experiment x;
    EXPECT_EQ(BuildExperiment(SimOptions{}, data, configuration, x), c.refusal);
  }
}

// The runner's single stream, with its own generator, engine and ring, writes
// the electrons the window's calcola() puts into its ring, point for point,
// over more than one lap of the ring (a reused slot), with the same counts.
TEST_F(WindowExperiment, SingleStreamFollowsTheWindowsElectrons) {
  struct Case {
    const char* name;
    int z;
    double keV, dx, dy, dz;
    uint64_t electrons;
    bool leavesEveryWay;  // through, by the sides and by the +x face too
  };
  const Case cases[] = {
      {"carbon block: a lap of the ring and more", 6, 10, 20.0, 20.0, 20.0, ultimoSlotAnello + 12, false},
      {"narrow copper bar", 29, 30, 0.4, 0.3, 2.0, 25, true},
  };
  for (const Case& c : cases) {
    SetUp();
    const Experiment x = Box(c.z, c.keV, c.dx, c.dy, c.dz);
    ExpectSameExperiment(g_varnisk.experiment, x, c.name);
    std::optional<RunRecorders> window(g_varnisk.experiment);
    ImpostaRaccolta(&window);
    oneTime = true;  // no warning box
    g_varnisk.mtRandom.generatore.seed(77u);
    FILE* windowCsv = std::tmpfile();
    FILE* runnerCsv = std::tmpfile();
    ASSERT_TRUE(windowCsv && runnerCsv);
    for (uint64_t e = 0; e < c.electrons; ++e) {
      const int slot = beam.elettroneCorrente;
      calcola();
      WriteTrajectoryRows(windowCsv, e, PointsOf(beam, slot, calc.ultimoEsito), true);
    }
    ImpostaRaccolta(nullptr);

    Progress progress(c.electrons, stderr, false);
    const RunOutcome out = RunSingleStream(x, 77u, c.electrons, runnerCsv, true, progress);
    EXPECT_TRUE(out.complete) << c.name;
    EXPECT_EQ(prova::Impronta(out.recorders), prova::Impronta(*window)) << c.name;
    EXPECT_EQ(out.recorders.Get<PlusXFaceRecorder>().Electrons(), counterElettroni) << c.name;
    EXPECT_EQ(out.recorders.Get<PlusXFaceRecorder>().EnergyKev(), counterEnergia) << c.name;
    const FateCounts& fates = out.Fates();
    EXPECT_GT(fates.Of(ElectronFate::backscattered), 0u) << c.name;
    if (c.leavesEveryWay) {
      EXPECT_GT(fates.Of(ElectronFate::transmitted), 0u) << c.name;
      EXPECT_GT(fates.Of(ElectronFate::side), 0u) << c.name;
      EXPECT_GT(out.recorders.Get<PlusXFaceRecorder>().Electrons(), 0u) << c.name;
    }
    const std::string a = ReadAll(windowCsv), b = ReadAll(runnerCsv);
    EXPECT_GT(a.size(), 0u);
    EXPECT_TRUE(a == b) << c.name << ": the trajectories differ";
    std::fclose(windowCsv);
    std::fclose(runnerCsv);
  }
}

// The runner and the window each keep their own data directory: the runner's
// start-up reads its --data, and its parts' checksums name those files,
// whatever directory the window reads from; the window's is left as it was.
TEST_F(WindowExperiment, TheRunnerKeepsItsOwnDataDirectory) {
  const std::string vuota = prova::CartellaTemporanea();
  g_varnisk.cartellaDati.ImpostaCartellaDati(vuota);
  const StartUpData data = RunnerStartUp();
  EXPECT_EQ(data.atoms.numeroAtomico[26], 26);
  EXPECT_EQ(data.elementsPath, prova::Fixture("ini/defAtomieDens.VarniskDati"));
  EXPECT_EQ(g_varnisk.cartellaDati.PercorsoDati("ini/x"), vuota + "/ini/x");

  const struct {
    const char* key;
    const char* file;
  } files[] = {{"elements", fileElementi}, {"compounds", fileComposti}, {"sample_file", fileCampione}};
  const nlohmann::ordered_json runner = RunConfiguration(data.dataDirectory, "element", 26, data.sample, 10, 1, 1, 1);
  const nlohmann::ordered_json window =
      RunConfiguration(g_varnisk.cartellaDati, "element", 26, data.sample, 10, 1, 1, 1);
  for (const auto& f : files) {
    SCOPED_TRACE(f.key);
    EXPECT_NE(runner["data"][f.key], "missing");
    EXPECT_EQ(runner["data"][f.key], FileChecksum(prova::Fixture(f.file)));
    EXPECT_EQ(window["data"][f.key], "missing");
  }
  std::filesystem::remove_all(vuota);
}

}  // namespace
