#include "model/tipi_cella.h"

#include <algorithm>

namespace gs {
namespace {

// The slowdowns' values, as the train file's entry gives them.
constexpr std::string_view kVelocitaRallentamento = "slowdown speed (km/h)";

// "\xB7" is the middle dot of Windows-1252.
constexpr VoceTipoCella kVoci[] = {
    {kCellaLibera, "plain", "plain track", "", {}, false, "plain", "plain cell"},
    {kCellaSegnale,
     "signal",
     "signal",
     "",
     {"s1 \xB7 10 + d1", "s2 \xB7 10 + d2", "s3 \xB7 10 + d3", "rapp \xB7 10 + sx \xB7 3 + dx"},
     true},
    {kCellaFineRallentamento,
     "slowdown_end",
     "slowdown end",
     "",
     {kVelocitaRallentamento, "`d_v`", "`f_tt`", ""}},
    {kCellaInizioRallentamento,
     "slowdown_start",
     "slowdown start",
     "",
     {kVelocitaRallentamento, "`d_v`", "`f_tt`", ""}},
    {kCellaAvvisoRallentamento,
     "slowdown_warning",
     "slowdown warning board",
     "1200 m before the start",
     {kVelocitaRallentamento, "`d_v`", "", ""}},
    {kCellaAvvicinamentoRallentamento,
     "slowdown_approach",
     "slowdown approach",
     "the four cells before the warning board",
     {"step 1 to 4, counted back from the board", "the same step when `d_v` is set", "", ""}},
    {kCellaIndicatoreVelocita,
     "speed_board",
     "speed indicator board",
     "",
     {"rank A code", "rank B code", "rank C code", "left stripes \xB7 10 + right stripes"},
     false,
     "",
     "speed board"},
    {kCellaFermata,
     "stop_marker",
     "stop marker",
     "the cell before a station's stopping point",
     {"the station's record", "", "", ""}},
    {kCellaMontagna, "mountain_mark", "mountain mark", "counts as free", {}},
    {kCellaAbbattimento,
     "abbattimento",
     "abbattimento marker",
     "",
     {"its value: the train file's, or 180 where the compile adds one", "", "", ""}},
    {kCellaAbbattimentoSenzaValore,
     "abbattimento_without_value",
     "abbattimento marker without value",
     "",
     {}},
    {kCellaCartello, "sign", "sign", "", {"the record holding its text", "", "", ""}},
};

constexpr VoceTipoCella kIgnoto = {
    kCellaLibera, "unknown", "unknown type", "", {}, false, "", "cell of type"};

constexpr bool in_ordine() {
  for (std::size_t i = 1; i < std::size(kVoci); ++i) {
    if (kVoci[i - 1].codice >= kVoci[i].codice) return false;
  }
  return true;
}
static_assert(in_ordine(), "the kinds go in increasing order of code");

const VoceTipoCella* trova(std::uint8_t tipo) {
  const auto voce = std::find_if(std::begin(kVoci), std::end(kVoci),
                                 [tipo](const VoceTipoCella& v) { return v.codice == tipo; });
  return voce == std::end(kVoci) ? nullptr : voce;
}

}  // namespace

std::span<const VoceTipoCella> voci_tipo_cella() { return kVoci; }

const VoceTipoCella& voce_tipo_cella(std::uint8_t tipo) {
  const VoceTipoCella* voce = trova(tipo);
  return voce != nullptr ? *voce : kIgnoto;
}

bool tipo_cella_noto(std::uint8_t tipo) { return trova(tipo) != nullptr; }

std::string_view nome_tipo_cella(std::uint8_t tipo) { return voce_tipo_cella(tipo).parole; }

}  // namespace gs
