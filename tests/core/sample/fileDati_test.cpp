// The data readers of the program and the runner open regular files only and
// refuse a file far larger than any table: a pipe under a data file's name
// would block the opening, a huge file would take the machine's memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/log.h>

#include "sample/MyString.h"
#include "sample/fileRegolare.h"
#include "sample/materiali.h"
#include "tests/core/supporto.h"
#include "state/righeFile.h"

namespace {

// Runs `leggi` in a child process, ended by an alarm if it blocks; the
// child's exit status is 0 when `leggi` returned true, 1 when false, and
// -1 when the alarm or anything else ended it.
int InUnFiglio(const std::function<bool()>& leggi) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    wxLogNull silenzio;
    _exit(leggi() ? 0 : 1);
  }
  int stato = 0;
  waitpid(pid, &stato, 0);
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// A sparse file of `byte` bytes that starts with `inizio`: a reader that read
// it would find a record, and the rest takes no room on disk.
std::string FileSparso(const std::string& cartella, const char* nome, const std::string& inizio, off_t byte) {
  const std::string percorso = cartella + "/" + nome;
  const int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, inizio.data(), inizio.size()), static_cast<ssize_t>(inizio.size()));
  EXPECT_EQ(ftruncate(fd, byte), 0);
  close(fd);
  return percorso;
}

// 64 MB: far above every limit, and a reader that failed to refuse it would
// still not take the whole machine's memory.
constexpr off_t troppi = off_t{64} << 20;

TEST(FileDati, PipesAndHugeFilesAreNotRead) {
  const std::string cartella = prova::CartellaTemporanea();
  const std::string pipe = cartella + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Caso {
    const char* lettore;
    std::string record;  // what a reader finds at the start of a file
    std::int64_t massimo;
    std::function<bool(const std::string&)> legge;  // true when it found a record
  } casi[] = {
      {"element table", "1;H;1.008;0.0000899\n", massimoByteTabella,
       [](const std::string& p) {
         _Atomi a;
         a.LeggiDati(p.c_str());
         return a.recordLetti > 0;
       }},
      {"compound table", "1;Niente;0;2.0\n", massimoByteTabella,
       [](const std::string& p) {
         _Atomi a;
         _Composti c;
         c.LeggiDati(p.c_str(), a);
         return c.recordLetti > 0;
       }},
      {"sample.ini", "[NUMERO CAMPIONI]// n\n1;\n", massimoByteSampleIni,
       [](const std::string& p) {
         if (!std::freopen("/dev/null", "w", stdout)) return false;  // its message for a file it cannot read
         MyString riga;
         return riga.LeggiRigaDaFile(p.c_str());
       }},
  };
  for (const Caso& c : casi) {
    const std::string alLimite = FileSparso(cartella, "alLimite", c.record, c.massimo);
    const std::string oltre = FileSparso(cartella, "oltre", c.record, c.massimo + 1);
    const std::string enorme = FileSparso(cartella, "enorme", c.record, troppi);
    EXPECT_EQ(InUnFiglio([&] { return c.legge(alLimite); }), 0) << c.lettore << ": a file at the limit is read";
    EXPECT_EQ(InUnFiglio([&] { return c.legge(oltre); }), 1) << c.lettore << ": one byte over the limit";
    EXPECT_EQ(InUnFiglio([&] { return c.legge(enorme); }), 1) << c.lettore << ": 64 MB";
    EXPECT_EQ(InUnFiglio([&] { return c.legge(pipe); }), 1) << c.lettore << ": a pipe";
  }
  // The help window's reader does not open a pipe either.
  EXPECT_EQ(InUnFiglio([&] { return RigheFile().Aggiorna(wxString::FromUTF8(pipe)); }), 1);
  std::filesystem::remove_all(cartella);
}

}  // namespace
