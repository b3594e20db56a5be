// Index/value scale of the energy and size lists.
#include <gtest/gtest.h>

#include "state/Lak.h"

namespace {

struct Punto {
  int indice, valore;
};

// Every range boundary and both ends of each range.
constexpr Punto punti[] = {
    {-7, -7}, {0, 0},       {1, 1},       {10, 10},     {11, 15},     {18, 50},     {19, 60},
    {23, 100}, {24, 120},   {43, 500},    {44, 550},    {53, 1000},   {54, 1100},   {93, 5000},
    {94, 5500}, {103, 10000}, {104, 11000}, {113, 20000},
};

TEST(Lak, ValoriAgliEstremiDegliIntervalli) {
  const _Lak lak;
  for (const Punto& p : punti) EXPECT_EQ(lak.Indice2Lak(p.indice), p.valore) << "indice " << p.indice;
}

TEST(Lak, OltreLaScalaDaZero) {
  const _Lak lak;
  for (int i : {114, 115, 200, 100000}) EXPECT_EQ(lak.Indice2Lak(i), 0) << "indice " << i;
}

// Strictly increasing, and each step is the step of the range it lands in.
TEST(Lak, CrescenteConIlPassoDelProprioIntervallo) {
  const _Lak lak;
  for (int i = 2; i <= 113; ++i) {
    const int v = lak.Indice2Lak(i), prima = lak.Indice2Lak(i - 1);
    const int passo = i <= 10 ? 1 : i <= 18 ? 5 : i <= 23 ? 10 : i <= 43 ? 20 : i <= 53 ? 50 : i <= 93 ? 100 : i <= 103 ? 500 : 1000;
    EXPECT_EQ(v - prima, passo) << "indice " << i;
  }
}

TEST(Lak, ListeDelleEnergieEDelleDimensioni) {
  const _Lak lak;
  const int energie[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  ASSERT_EQ(ultimoIndiceEnergia - primoIndiceEnergia + 1, 18);
  for (int r = 0; r < 18; ++r) EXPECT_EQ(lak.Indice2Lak(primoIndiceEnergia + r), energie[r]);
  ASSERT_EQ(ultimoIndiceDimensione - primoIndiceDimensione + 1, 104);
  EXPECT_EQ(lak.Indice2Lak(primoIndiceDimensione), 10);
  EXPECT_EQ(lak.Indice2Lak(ultimoIndiceDimensione), 20000);
}

}  // namespace
