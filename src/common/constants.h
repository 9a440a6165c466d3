// Physical constants in the program's centimetre-gram-second-volt units, with
// the digits the program has always used (results depend on them: do not
// replace them by more precise values). Modules take the precision each
// formula needs (a 32-bit formula uses static_cast<float>).
#pragma once

namespace duvo::constants {

inline constexpr double ECHARGE = 1.6e-19;           // C
inline constexpr float ECHARGE_F = 1.6e-19f;         // C, for the 32-bit formulas
inline constexpr double EPS0 = 8.85e-14;             // F/cm
inline constexpr double E_OVER_EPS0 = 1.807909604519774e-6;  // 1.6e-19/8.85e-14, V cm
inline constexpr double DENS_PER_TORR_K = 9.654e18;  // n = 9.654e18 p/T (torr, K, cm^-3)
inline constexpr double LOSCHMIDT = 2.688e19;        // cm^-3
inline constexpr double SCCM_RATE = 4.07e17;         // particles/s per sccm
inline constexpr double AMU = 1.67e-24;              // g
inline constexpr double CLIGHT = 3.0e10;             // cm/s
inline constexpr double HEAT_Q = 8.0e-20;            // heating densities use q x 8.0E-20
inline constexpr float PI_F = 3.1415927f;            // the shared word PI
inline constexpr float TWOPI_F = 6.2831855f;         // and TWOPI
inline constexpr float PIHALF_F = 1.5707964f;
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWOPI = 2.0 * PI;

// Electrons.
inline constexpr double E_OVER_M = 1.7563e15;        // cm/s^2 per V/cm
inline constexpr double E_OVER_MC = 1.7563e7;        // per gauss per second
inline constexpr double EV_TO_VSQ = 3.512635e15;     // eV -> cm^2/s^2
inline constexpr double VSQ_TO_EV = 2.85e-16;        // cm^2/s^2 -> eV
// e^2/m of the electron (1.6e-19^2 / 9.11e-31, times 1e4 for centimetres):
// eps0 w_p^2 = n e^2/m = E2_OVER_ME n in S/(cm s) for n in cm^-3.
inline constexpr double E2_OVER_ME = 2.810099e-4;

// Heavy particles.
inline constexpr double EKIN_PER_AMU_VSQ = 5.22e-13;  // E[eV] = 5.22e-13 M v^2
inline constexpr double VTHERMAL = 14506.0;           // cm/s, times sqrt(T/M)
inline constexpr double ACCEL_PER_FIELD = 9.5808e11;  // cm/s^2 per V/cm, times Z/M
inline constexpr double GYRO_PER_GAUSS = 9580.8;      // rad/s per gauss, times Z/M

// Full-wave option (32-bit in centimetre units).
inline constexpr float EPS0_F = 8.85e-14f;
inline constexpr float MU0_F = 1.26e-8f;
inline constexpr float CLIGHT_F = 3.0e10f;  // cm/s

}  // namespace duvo::constants
