// Arbitrary bytes as the element file, the compound file and the sample
// file; then every compound and element the tables hold is applied to the
// sample, so that a read or write outside a table anywhere on that path is
// caught by the sanitizers. The same bytes as a JSON sample description
// (layers, sizes, tilt, energy, elastic model) and as a Mott table: each is
// refused in one line or read whole, and a Mott table read is one the model
// can draw angles from.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/log.h>
#include <wx/string.h>

#include "state/globali.h"
#include "sample/percorsi.h"
#include "sample/MyString.h"
#include "sample/akString.h"
#include "state/applicaScelta.h"
#include "records/sampleFile.h"
#include "sample/mottTable.h"
#include "sim/mottModel.h"
#include "zitto.h"

namespace {

std::string cartella;

bool Prepara() {
  cartella = (std::filesystem::temp_directory_path() / ("varnisk_fuzz_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(cartella + "/ini/mott");
  g_varnisk.cartellaDati.ImpostaCartellaDati(cartella);
  wxLog::EnableLogging(false);  // an unreadable file is the toolkit's to log
  return true;
}

void Scrivi(const char* nome, const uint8_t* dati, size_t quanti) {
  std::ofstream f(cartella + "/ini/" + nome, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(quanti));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t quanti) {
  static const bool pronto = Prepara();
  (void)pronto;
  Scrivi("defAtomieDens.VarniskDati", dati, quanti);
  Scrivi("defComposti.VarniskDati", dati, quanti);
  Scrivi("sample.ini", dati, quanti);
  Scrivi("mott/79.dat", dati, quanti);

  Zitto([&] {
    Atomo = _Atomi();
    Composto.Azzera();
    Atomo.LeggiDati();
    Composto.LeggiDati();

    // The sample file, line by line, then as start-up reads it.
    MyString riga;
    const std::string percorso = g_varnisk.cartellaDati.PercorsoDati("ini/sample.ini");
    long somma = 0;
    for (int n = 0; n < 100000 && riga.LeggiRigaDaFile(percorso.c_str()); ++n) somma += static_cast<long>(riga.valore) + riga.lunghezza;
    definisciCampione();

    // Every line as a table record, every field as text and number.
    const std::string testo(reinterpret_cast<const char*>(dati), quanti);
    size_t inizio = 0;
    while (inizio <= testo.size()) {
      size_t fine = testo.find('\n', inizio);
      if (fine == std::string::npos) fine = testo.size();
      _AkString campi;
      campi.SetValue(wxString::From8BitData(testo.data() + inizio, fine - inizio));
      for (int n = 0; n <= 8; ++n) {
        somma += static_cast<long>(campi.Estrai2S(n).length());
        somma += TroncaIntero(campi.Estrai2F(n));
      }
      inizio = fine + 1;
    }

    for (int c = -1; c <= slotComposti; ++c) ApplicaComposto(c);
    for (int z = -1; z <= slotAtomi; ++z) ApplicaElemento(z);
    for (int c = 0; c < slotComposti; ++c)
      if (Composto.Utilizzabile(c)) ApplicaComposto(c);
    sample1.SistemaCampione();
    std::printf("%ld\n", somma);  // keeps the loops from being optimised away
  });

  ExperimentDescription d;
  const std::string refusal = ParseSampleText(std::string(reinterpret_cast<const char*>(dati), quanti), "f", d);
  if (refusal.find('\n') != std::string::npos || (refusal.empty() && CheckDescription(d))) __builtin_trap();
  auto table = std::make_unique<MottTable>();
  if (ReadMottTable(cartella + "/ini/mott/79.dat", *table).empty()) {
    const MottElement el = MottElementOf(79, *table);
    for (int i = 0; i < mottEnergyCount; ++i)
      if (!(el.cumulative[i][mottAngleCount - 1] > 0 && std::isfinite(el.cumulative[i][mottAngleCount - 1])))
        __builtin_trap();
  }
  return 0;
}
