// User text echoed in a refusal: quoted, control bytes escaped, cut to 80
// characters, never inside an escape or a UTF-8 character.
#include <gtest/gtest.h>

#include <string>
#include "sample/quoted.h"

namespace {

using namespace std::string_literals;

TEST(Quoted, EscapesAndCuts) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"", "''"},
      {"part.json", "'part.json'"},
      {"a\0b\n"s, "'a\\x00b\\x0a'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      {std::string(80, 'x'), "'" + std::string(80, 'x') + "'"},
      {std::string(100000, 'x'), "'" + std::string(77, 'x') + "...'"},
      // A cut that would fall inside an escape or inside "é" (two bytes) falls before it.
      {std::string(76, 'z') + "\x01" + std::string(10, 'z'), "'" + std::string(76, 'z') + "...'"},
      {std::string(76, 'z') + "é" + std::string(10, 'z'), "'" + std::string(76, 'z') + "...'"},
      {std::string(78, 'z') + "é", "'" + std::string(78, 'z') + "é'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.shown);
    EXPECT_LE(Quoted(c.text).size(), quotedMaxChars + 2);
  }
}

}  // namespace
