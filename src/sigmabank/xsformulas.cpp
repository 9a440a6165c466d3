#include "sigmabank/xsformulas.h"

#include <cmath>

#include "sigmabank_state.h"

namespace duvo {

namespace {

// Index k (1-based) of the first point above E, searching upward from the
// second point; the caller has handled E <= EARR(1) and E >= EARR(N).
int bracket(float E, std::span<const float> EARR, int N) {
  int k = 2;
  while (k < N && !(EARR[k - 1] > E)) ++k;
  return k;
}

float linear(float E, float e0, float e1, float x0, float x1) { return x0 + (x1 - x0) * (E - e0) / (e1 - e0); }

}  // namespace

float xintrp(float E, std::span<const float> EARR, std::span<const float> XARR, int N) {
  if (E <= EARR[0]) return XARR[0];
  if (E >= EARR[N - 1]) return XARR[N - 1];
  const int k = bracket(E, EARR, N);
  return linear(E, EARR[k - 2], EARR[k - 1], XARR[k - 2], XARR[k - 1]);
}

float xintrp_log(float E, std::span<const float> EARR, std::span<const float> XARR, int N) {
  if (E <= EARR[0]) return XARR[0];
  if (E >= EARR[N - 1]) return XARR[N - 1];
  const int k = bracket(E, EARR, N);
  const float e0 = EARR[k - 2], e1 = EARR[k - 1];
  const float x0 = XARR[k - 2], x1 = XARR[k - 1];
  if (x0 == 0.0f && x1 == 0.0f) return 0.0f;
  if (x0 == 0.0f || x1 == 0.0f || e0 == 0.0f || E == 0.0f) return linear(E, e0, e1, x0, x1);
  const float lx0 = std::log10(x0);
  const float expo = lx0 + (std::log10(E) - std::log10(e0)) * (std::log10(x1) - lx0) / (std::log10(e1) - std::log10(e0));
  return std::pow(10.0f, expo);
}

float xstrap(float E0, float E) {
  // ln(E0) = 0 at E0 = 1 eV leaves the ratio undefined: no fall-off then.
  const float l0 = std::log(E0);
  if (l0 == 0.0f || E <= 0.0f) return 1.0f;
  return (std::log(E) / E) / (l0 / E0);
}

float vriens(float E, float EJ, float F) {
  const float u = E / EJ;
  if (u <= 1.0f) return 0.0f;
  const float w = (u - 1.0f) / (u + 1.0f);
  const float w15 = std::sqrt(w) * w;
  return 650.0f * F / (EJ * EJ) * 1e-16f / u * w15 *
         (1.0f + 0.6666667f * (1.0f - std::log(2.7f + std::sqrt(u - 1.0f)) / (2.0f * u)));
}

float gryzinski(float E, float EI, int N) {
  if (E <= EI) return 0.0f;
  const float u = E / EI;
  const float w = (u - 1.0f) / (u + 1.0f);
  const float r = 13.598f / EI;
  return static_cast<float>(N) * 8.79e-17f * (r * r) * (std::sqrt(w) * w / u) *
         (1.0f + 0.6666667f * (1.0f - 1.0f / (2.0f * u)) * std::log(2.7f + std::sqrt(u - 1.0f)));
}

float drawin_xs(float E, float ET, float F, float ALPHA, float BETA) {
  if (E <= ET) return 0.0f;
  const float u = E / ET;
  const float r = 13.605f / ET;
  return (r * r) * 3.519e-16f * F * ALPHA * (u - 1.0f) * std::log(1.25f * BETA * u) / (u * u);
}

float general_forbidden_xs(float E, float ET, float F) {
  if (E <= ET) return 0.0f;
  const float u = E / ET;
  return 3.519e-16f * F * (1.0f - 1.0f / u) / u;
}

float born_bethe(float E, float ET, float F, float A, float B) {
  const float u = E / ET;
  if (u <= 1.0f) return 0.0f;
  return 9.04e-17f * A * F * (u - 1.0f) * std::log(1.25f * B * u) / (u * u * ET);
}

float fosc_function(float ACOEF, float XL, float GUPPER, float GLOWER) {
  return XL * XL * 1.499e-16f * (GUPPER / GLOWER) * ACOEF;
}

float tabata_f1(float X, float C1, float C2) { return C1 * 1e-16f * std::pow(X / 0.01361f, C2); }

// Above some MeV the power in the denominator overflows: the term is then 0
// (it falls as a power of X), never inf / inf.
float tabata_f2(float X, float C1, float C2, float C3, float C4) {
  const float den = 1.0f + std::pow(X / C3, C2 + C4);
  if (!std::isfinite(den)) return 0.0f;
  return tabata_f1(X, C1, C2) / den;
}

float tabata_f3(float X, float C1, float C2, float C3, float C4, float C5, float C6) {
  const float den = 1.0f + std::pow(X / C3, C2 + C4) + std::pow(X / C5, C2 + C6);
  if (!std::isfinite(den)) return 0.0f;
  return tabata_f1(X, C1, C2) / den;
}

namespace {
// Energy above threshold in keV, floored at 1e-6 eV.
float tabata_x(float E, float ETH) { return std::max(E - ETH, 1.0e-6f) / 1000.0f; }
}  // namespace

float tabata_sigma1(float E, float ETH, const float (&C)[4]) {
  return tabata_f2(tabata_x(E, ETH), C[0], C[1], C[2], C[3]);
}

float tabata_sigma3(float E, float ETH, const float (&C)[8]) {
  const float X = tabata_x(E, ETH);
  return tabata_f2(X, C[0], C[1], C[2], C[3]) + tabata_f2(X, C[4], C[5], C[6], C[7]);
}

float tabata_sigma4(float E, float ETH, const float (&C)[12]) {
  const float X = tabata_x(E, ETH);
  return tabata_f2(X, C[0], C[1], C[2], C[3]) + tabata_f2(X, C[4], C[5], C[6], C[7]) +
         tabata_f2(X, C[8], C[9], C[10], C[11]);
}

float tabata_sigma6(float E, float ETH, const float (&C)[10]) {
  const float X = tabata_x(E, ETH);
  return tabata_f3(X, C[0], C[1], C[2], C[3], C[4], C[5]) + tabata_f2(X, C[6], C[7], C[8], C[9]);
}

float tabata_sigma7(float E, float ETH, float A1, float A2, float A3, float A4) {
  const float Ek = E / 1000.0f;
  const float ETHk = ETH / 1000.0f;
  const float Dk = (E - ETH) / 1000.0f;
  return 1e-16f * A1 * std::log(E / ETH + A2) / (ETHk * Ek * std::pow(1.0f + A3 / Dk, A4));
}

float power_law_xs(float A, float E0, float p, float E) {
  const float r = E0 / std::max(E, 1e-10f);
  if (p == 1.0f) return A * r;
  return A * std::pow(r, p);
}

float te_recombination_xs(float E) {
  const float Te = workdeb.TEDEB;
  if (!(Te > 0.0f)) return 0.0f;
  return 9e-16f * std::pow(Te, 0.11f) / std::max(E, 1e-10f);
}

float coulomb_momentum_xs(float E) {
  // At E = 0 the 90-degree impact parameter is infinite; the 32-bit formula
  // already gives 0 at the smallest energies (DEBYE2 / b2 + 1 rounds to 1),
  // and 0 is returned at and below E = 0 as well.
  if (!(E > 0.0f)) return 0.0f;
  const float b2 = 5.17e-15f / (E * E);
  if (!std::isfinite(b2)) return 0.0f;
  return 12.56636f * b2 * std::log(std::sqrt(workdeb.DEBYE2 / b2 + 1.0f));
}

}  // namespace duvo
