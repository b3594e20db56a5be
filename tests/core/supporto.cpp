#include "tests/core/supporto.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "sample/percorsi.h"
#include "state/avviso.h"
#include "state/applicaScelta.h"

namespace prova {

int StatoCore::avvisiMostrati = 0;
wxString StatoCore::ultimoTesto;
wxString StatoCore::ultimoTitolo;

std::string Fixture(const std::string& relativo) {
  return std::string(VARNISK_FIXTURES_DIR) + "/core/" + relativo;
}

std::string CartellaTemporanea() {
  static std::mt19937 nomi{std::random_device{}()};
  namespace fs = std::filesystem;
  for (;;) {
    fs::path p = fs::temp_directory_path() / ("varnisk_core_" + std::to_string(nomi()));
    if (fs::create_directory(p)) return p.string();
  }
}

std::string ScriviFile(const std::string& cartella, const std::string& nome, const std::string& byte) {
  std::filesystem::path p = std::filesystem::path(cartella) / nome;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
  return p.string();
}

void CaricaTabelleDiProva() {
  Atomo = _Atomi();
  Composto.Azzera();
  Atomo.LeggiDati(Fixture("ini/defAtomieDens.VarniskDati").c_str());
  Composto.LeggiDati(Fixture("ini/defComposti.VarniskDati").c_str());
}

void Posiziona(Calcola& c, double xp, double yp, double zp, double xa, double ya, double za) {
  c.xPrecedente = xp;
  c.yPrecedente = yp;
  c.zPrecedente = zp;
  c.xAttuale = xa;
  c.yAttuale = ya;
  c.zAttuale = za;
}

namespace {
constexpr int n = 624, m = 397;

uint32_t AnnullaDestra(uint32_t y, int spostamento) {
  uint32_t x = y;
  for (int i = 0; i < 32 / spostamento + 1; ++i) x = y ^ (x >> spostamento);
  return x;
}

uint32_t AnnullaSinistra(uint32_t y, int spostamento, uint32_t maschera) {
  uint32_t x = y;
  for (int i = 0; i < 32 / spostamento + 1; ++i) x = y ^ ((x << spostamento) & maschera);
  return x;
}

// State word whose tempered value is y.
uint32_t Stempera(uint32_t y) {
  y = AnnullaDestra(y, 18);
  y = AnnullaSinistra(y, 15, 0xefc60000u);
  y = AnnullaSinistra(y, 7, 0x9d2c5680u);
  return AnnullaDestra(y, 11);
}

uint32_t Torsione(uint32_t u, uint32_t v) {
  return (((u & 0x80000000u) | (v & 0x7fffffffu)) >> 1) ^ ((v & 1u) ? 0x9908b0dfu : 0u);
}
}  // namespace

// The key-array seeding with 624 keys can reach any state whose word 0 is
// 0x80000000: each of its two mixing passes is inverted word by word.
void ImponiUsciteGrezze(const std::vector<uint32_t>& uscite) {
  // Wanted state just before the first regeneration.
  std::vector<uint32_t> t(n);
  std::mt19937 riempi(20240611u);
  for (uint32_t& w : t) w = riempi();
  t[0] = 0x80000000u;
  for (size_t i = 0; i < uscite.size(); ++i) t[i + m] = Stempera(uscite[i]) ^ Torsione(t[i], t[i + 1]);

  auto g = [](uint32_t x) { return (x ^ (x >> 30)) * 1566083941u; };
  auto f = [](uint32_t x) { return (x ^ (x >> 30)) * 1664525u; };

  // State after the first pass, from the wanted final one.
  std::vector<uint32_t> l(n);
  l[1] = (t[1] + 1u) ^ g(t[n - 1]);
  l[2] = (t[2] + 2u) ^ g(l[1]);
  for (int i = 3; i < n; ++i) l[i] = (t[i] + static_cast<uint32_t>(i)) ^ g(t[i - 1]);

  // Single-value seeding with 19650218, then the keys that give l.
  std::vector<uint32_t> s(n);
  s[0] = 19650218u;
  for (int i = 1; i < n; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + static_cast<uint32_t>(i);
  std::vector<uint32_t> chiavi(n);
  chiavi[0] = 0;
  s[1] = s[1] ^ f(s[0]);
  for (int i = 2; i < n; ++i) {
    chiavi[i - 1] = l[i] - (s[i] ^ f(s[i - 1])) - static_cast<uint32_t>(i - 1);
    s[i] = l[i];
  }
  s[0] = s[n - 1];
  chiavi[n - 1] = l[1] - (s[1] ^ f(s[0])) - static_cast<uint32_t>(n - 1);

  MTRand_int32 generatore;
  generatore.seed(chiavi.data(), n);
}

int UltimoPunto(int slot) {
  int n = puntiTraiettoria - 1;
  while (n > 0 && beam.traiettoriaX[slot][n] == puntoVuoto) --n;
  return n;
}

void StatoCore::Cattura(const wxString& testo, const wxString& titolo) {
  ++avvisiMostrati;
  ultimoTesto = testo;
  ultimoTitolo = titolo;
}

void StatoCore::SetUp() {
  BindWindowEngine();
  avvisiMostrati = 0;
  ultimoTesto.clear();
  ultimoTitolo.clear();
  ImpostaMostraAvviso(&StatoCore::Cattura);
  CaricaTabelleDiProva();
  g_varnisk.cartellaDati.ImpostaCartellaDati(Fixture(""));
  g_varnisk.sample = WindowSample{};
  ::testing::internal::CaptureStdout();  // the sample file's header echo
  definisciCampione();
  ::testing::internal::GetCapturedStdout();
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
  pausa = false;
  oneTime = false;
  g_varnisk.inChiusura = false;
  counterEnergia = 0.0;
  counterElettroni = 0;
  g_varnisk.mtRandom.generatore.seed(5489u);
}

void StatoCore::TearDown() {
  ImpostaMostraAvviso(nullptr);
  g_varnisk.cartellaDati.ImpostaCartellaDati("");
  pausa = false;
  oneTime = false;
  g_varnisk.inChiusura = false;
}

void StatoCore::Cubo(double lato) {
  sample1.centroX = sample1.centroY = sample1.centroZ = 0.0;
  sample1.dimX = sample1.dimY = sample1.dimZ = lato;
  sample1.SistemaCampione();
  beam.definisciFascio();
}

void StatoCore::Elemento(int z) { ASSERT_TRUE(ApplicaElemento(z)); }

Experiment StatoCore::Box(int z, double keV, double dx, double dy, double dz) {
  EXPECT_TRUE(ApplicaElemento(z)) << "element " << z << " is not in the test table";
  sample1.dimX = dx, sample1.dimY = dy, sample1.dimZ = dz;
  sample1.SistemaCampione();
  beam.energiaFascio = keV;
  beam.definisciFascio();
  return ExperimentOf(sample1, beam);
}

std::string Impronta(const RunRecorders& r) {
  nlohmann::ordered_json j;
  const OutputContext c{1.0, true};
  r.Summarise(j["summary"], c);
  r.WritePart(j["part"], c);
  r.WriteDistributions(j["distributions"]);
  return j.dump();
}

}  // namespace prova
