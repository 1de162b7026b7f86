// The cells the compile writes beside those its entries name, written once:
// a station's stop zone, stop marker and approach marks, a signal's approach
// marks, a slowdown's approach cells, the abbattimento markers of the walk
// after reading, and the cell that holds the compile's stamps. The readers,
// the recorders, the walk and the authors' reference all take them from here.
#pragma once

#include <cstdint>

namespace gs {

// ---- Stations: P the position, L the platform length, E the stop zone's end ----

inline constexpr std::int32_t kTipiZonaOltre[] = {5, 6};       // P - L to P + kOltreZonaCorta
inline constexpr std::int32_t kOltreZonaCorta = 150;            // m
inline constexpr std::int32_t kTipiZonaSimmetrica[] = {7, 8};  // P - L to P + L
// Every other kind: P - L/2 to P + L/2, the end this much further when mar is not 0.
inline constexpr std::int32_t kOltreConMar = 50;                // m
inline constexpr std::int32_t kBanchinaConTab = 600;  // tab is kept from this platform length (m)
// The stop marker lies on cell E / 50 + kScostamentoFermata, which must be
// beyond the stamps' cell; the approach marks kBaseMarcaFermata + z, z = 1 ..
// kMarcheFermata, on the z-th cell before it.
inline constexpr int kScostamentoFermata = -1;
inline constexpr int kMarcheFermata = 4;
inline constexpr std::int32_t kBaseMarcaFermata = 80;

// ---- Signals: approach marks on the cells kPassoMarcheSegnale * b before
// the signal's, b = 1 .. kMarcheSegnale ----

inline constexpr int kMarcheSegnale = 4;
inline constexpr int kPassoMarcheSegnale = 2;

// ---- Slowdowns: approach cells just before the warning board ----

inline constexpr int kCelleAvvicinamentoRallentamento = 4;

// ---- The walk after reading ----

// Rule A: the signals this many cells before a warning board, none before kPrimaCellaSegnaleAvviso.
inline constexpr int kCelleSegnaliPrimaAvviso = 20;
inline constexpr int kPrimaCellaSegnaleAvviso = 3;
// Rule B1: groups of kCandidatiGruppo cells, the nearest this many cells before the start.
inline constexpr int kGruppiAvvicinamento[] = {5, 11, 18};
inline constexpr int kCandidatiGruppo = 3;
// Rule B2: a marker every kPassoRipetizione cells through a slowdown slower than this (km/h).
inline constexpr int kPassoRipetizione = 8;
inline constexpr std::int16_t kVelocitaSenzaRipetizione = 110;
// Rule B3: how far after the end a signal is looked for.
inline constexpr int kCelleCercaSegnale = 12;
// A placed marker's first value.
inline constexpr std::int16_t kValoreAbbattimento = 180;

// The cell whose first and second values take the compile's stamp and race code.
inline constexpr int kCellaTimbri = 1;

}  // namespace gs
