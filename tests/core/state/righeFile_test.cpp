// Lines of the help file kept between repaints: read again only when the
// file's path, size or modification time changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <wx/log.h>

#include "tests/core/supporto.h"
#include "state/righeFile.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Testi(const RigheFile& r) {
  std::vector<std::string> testi;
  for (size_t n = 0; n < r.NumeroRighe(); ++n) testi.push_back(r.Riga(n).utf8_string());
  return testi;
}

// Each step writes the file (or removes it) and sets its modification time
// to a fixed moment plus `secondi`, then brings the lines up to date.
TEST(RigheFile, ReadAgainOnlyWhenSizeOrTimeChanged) {
  const std::string cartella = prova::CartellaTemporanea();
  const fs::path file = fs::path(cartella) / "help.VarniskDati";
  const fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const struct {
    const char* caso;
    std::optional<std::string> byte;  // none: no file
    int secondi;
    bool letto;
    std::vector<std::string> righe;
  } passi[] = {
      {"first read", "MMMM\nMMMM\n", 0, true, {"MMMM", "MMMM"}},
      {"same size and time: the lines kept", "MMMMMMMMM\n", 0, true, {"MMMM", "MMMM"}},
      {"newer time", "MMMMMMMMM\n", 1, true, {"MMMMMMMMM"}},
      {"older time", "AAAA\nBBBB\n", 0, true, {"AAAA", "BBBB"}},
      {"other size, same time", "AAAA\nBBBB\nCC", 0, true, {"AAAA", "BBBB", "CC"}},
      {"file removed", std::nullopt, 0, false, {}},
      {"file back with the stamp of before", "AAAA\nBBBB\nCC", 0, true, {"AAAA", "BBBB", "CC"}},
      {"CR line ends, an empty line", "A\rB\r\rC\r", 5, true, {"A", "B", "", "C"}},
      {"CR LF line ends, the last line without one", "A\r\nB\r\n\r\nC", 6, true, {"A", "B", "", "C"}},
      {"Latin-1", "citt\xe0\ngi\xf9\n", 7, true, {"citt\xc3\xa0", "gi\xc3\xb9"}},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" "citt\xc3\xa0\n", 8, true, {"citt\xc3\xa0"}},
      {"UTF-16 with a byte-order mark", std::string("\xff\xfe" "c\0i\0\xe0\0\n\0x\0", 12), 9, true, {"ci\xc3\xa0", "x"}},
      {"empty", "", 10, true, {}},
  };
  wxLogNull senzaLog;
  RigheFile righe;
  for (const auto& p : passi) {
    SCOPED_TRACE(p.caso);
    if (p.byte) {
      prova::ScriviFile(cartella, "help.VarniskDati", *p.byte);
      fs::last_write_time(file, base + std::chrono::seconds(p.secondi));
    } else {
      fs::remove(file);
    }
    EXPECT_EQ(righe.Aggiorna(wxString::FromUTF8(file.string())), p.letto);
    EXPECT_EQ(Testi(righe), p.righe);
  }
  fs::remove_all(cartella);
}

// Two files of the same size and time are still two files.
TEST(RigheFile, AnotherPathIsReadAgain) {
  const std::string cartella = prova::CartellaTemporanea();
  const fs::file_time_type momento = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string a = prova::ScriviFile(cartella, "a", "uno\n");
  const std::string b = prova::ScriviFile(cartella, "b", "due\n");
  fs::last_write_time(a, momento);
  fs::last_write_time(b, momento);
  RigheFile righe;
  ASSERT_TRUE(righe.Aggiorna(wxString::FromUTF8(a)));
  ASSERT_TRUE(righe.Aggiorna(wxString::FromUTF8(b)));
  EXPECT_EQ(Testi(righe), std::vector<std::string>{"due"});
  fs::remove_all(cartella);
}

// A line asked for with a limit gives that many characters, whatever bytes
// they take; the limit does not cut inside a character.
TEST(RigheFile, ALineCutToTheColumnsInView) {
  const std::string cartella = prova::CartellaTemporanea();
  const std::string utf8 = prova::ScriviFile(cartella, "u", std::string(4, 'a') + "\xc3\xa0\xe2\x82\xac" + std::string(100, 'b') + "\n");
  const std::string latin1 = prova::ScriviFile(cartella, "l", std::string(4, 'a') + "\xe0\xa4" + std::string(100, 'b') + "\n");
  RigheFile righe;
  for (const std::string& file : {utf8, latin1}) {
    ASSERT_TRUE(righe.Aggiorna(wxString::FromUTF8(file)));
    const wxString intera = righe.Riga(0);
    ASSERT_EQ(intera.length(), 106u);
    for (size_t massimo : {0u, 4u, 5u, 6u, 7u, 30u, 106u, 500u})
      EXPECT_EQ(righe.Riga(0, massimo), intera.Left(massimo)) << file << " " << massimo;
  }
  EXPECT_EQ(righe.Riga(1), "");  // beyond the last line
  fs::remove_all(cartella);
}

// What the toolkit logs.
class Avvisi : public wxLog {
public:
  wxString testo;

protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& messaggio) override { testo += messaggio; }
};

// A file past the limit is read only up to it, with a warning.
TEST(RigheFile, AFileBeyondTheLimitIsReadInPart) {
  const std::string cartella = prova::CartellaTemporanea();
  const fs::path file = fs::path(cartella) / "grande";
  prova::ScriviFile(cartella, "grande", "prima\n");
  fs::resize_file(file, RigheFile::massimoByte);  // zeros, without taking the space
  std::ofstream(file, std::ios::binary | std::ios::app) << "\noltre il limite\n";
  RigheFile righe;
  Avvisi avvisi;
  wxLog* prima = wxLog::SetActiveTarget(&avvisi);
  EXPECT_TRUE(righe.Aggiorna(wxString::FromUTF8(file.string())));
  wxLog::SetActiveTarget(prima);
  EXPECT_TRUE(avvisi.testo.Contains("grande supera 16 MB")) << avvisi.testo.utf8_string();
  ASSERT_EQ(righe.NumeroRighe(), 2u);
  EXPECT_EQ(righe.Riga(0), "prima");
  EXPECT_EQ(righe.Riga(1, 3), wxString(3, '\0'));
  fs::remove_all(cartella);
}

}  // namespace
