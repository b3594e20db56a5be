// Field extraction from ';'-separated table lines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "sample/akString.h"

namespace {

TEST(AkString, CommentoENonCommento) {
  struct Caso {
    const char* riga;
    bool valida;
  };
  const Caso casi[] = {{"#commento;1;2", false}, {"#", false}, {"", true}, {" #non commento", true}, {"1;#;2", true}};
  for (const Caso& c : casi) {
    _AkString s;
    s.SetValue(wxString::FromUTF8(c.riga));
    EXPECT_EQ(s.valida, c.valida) << '"' << c.riga << '"';
    EXPECT_EQ(s.stringa, c.valida ? wxString::FromUTF8(c.riga) : wxString(" "));
  }
}

struct CampoTesto {
  const char* riga;
  int n;
  const char* atteso;
};

TEST(AkString, Estrai2S) {
  const CampoTesto casi[] = {
      {"1;Ab;2.5;3.25", 1, "1"},   {"1;Ab;2.5;3.25", 2, "Ab"},   {"1;Ab;2.5;3.25", 4, "3.25"},
      {"1;Ab;2.5;3.25", 5, ""},    {"1;Ab;2.5;3.25", 9, ""},     {" 8 ;x", 1, " 8 "},
      {";;x", 1, ""},              {";;x", 2, ""},               {";;x", 3, "x"},
      {"a;b;", 3, ""},             {"", 1, ""},                  {"", 4, ""},
      {"nome con spazi ; y", 1, "nome con spazi "},
  };
  for (const CampoTesto& c : casi) {
    _AkString s;
    s.SetValue(wxString::FromUTF8(c.riga));
    EXPECT_EQ(s.Estrai2S(c.n), wxString::FromUTF8(c.atteso)) << '"' << c.riga << "\" campo " << c.n;
  }
}

struct CampoNumero {
  const char* riga;
  int n;
  double atteso;
};

// The longest leading decimal number after white space; the rest is
// ignored; a field without a number reads as 0.
TEST(AkString, Estrai2F) {
  const CampoNumero casi[] = {
      {"1;Ab;2.5;3.25", 1, 1.0},  {"1;Ab;2.5;3.25", 4, 3.25},  {" 8 ;x", 1, 8.0},
      {"a; 1.5e2 ;b", 2, 150.0},  {"-2.5E-1xyz;", 1, -0.25},   {"x;+3.7 kg", 2, 3.7},
      {"55.845\r", 1, 55.845},    {"\t7", 1, 7.0},             {"abc;", 1, 0.0},
      {"   ;", 1, 0.0},           {"1;2", 5, 0.0},             {"", 1, 0.0},
      {"1;Ab", 2, 0.0},           {"1;-;2", 2, 0.0},           {"1;e5", 2, 0.0},
  };
  for (const CampoNumero& c : casi) {
    _AkString s;
    s.SetValue(wxString::FromUTF8(c.riga));
    EXPECT_DOUBLE_EQ(s.Estrai2F(c.n), c.atteso) << '"' << c.riga << "\" campo " << c.n;
  }
}

// A field without a number gives 0 every time, whatever the previous
// conversion left behind.
TEST(AkString, CampoSenzaNumeroDopoUnNumero) {
  _AkString s;
  s.SetValue("12.5;xyz;7");
  EXPECT_EQ(s.Estrai2F(1), 12.5);
  EXPECT_EQ(s.Estrai2F(2), 0.0);
  EXPECT_EQ(s.Estrai2F(3), 7.0);
  EXPECT_EQ(s.Estrai2F(2), 0.0);
}

TEST(AkString, TroncaIntero) {
  struct Caso {
    double v;
    int atteso;
  };
  const Caso casi[] = {
      {2.9, 2},           {-2.9, -2},         {0.0, 0},
      {26.0, 26},         {1e300, INT_MAX},   {-1e300, INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), INT_MAX},
      {2147483647.5, INT_MAX},
  };
  for (const Caso& c : casi) EXPECT_EQ(TroncaIntero(c.v), c.atteso) << c.v;
}

}  // namespace
