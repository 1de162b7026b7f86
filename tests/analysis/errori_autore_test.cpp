// The mistakes an author makes on a line of their own, and the unusual but
// legal ways of writing one. Each case edits a few lines of a small valid
// scenario (a 20 km line, one train) and runs check on it: the mistake must be
// found at its own file and line, with its severity and cause, once; where
// another entry is involved (the occupant of a cell, the entry given first)
// that entry comes with it as a related location. The expected places and
// values are worked out from the rules of the description files, never read
// back from what check prints.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "descrizioni_modificate.h"
#include "programmi.h"
#include "nome_caso.h"

namespace gs {
namespace {

constexpr const char* kLinea = "Prova_linea.txt";
constexpr const char* kTreno = "Prova_7-.txt";

// The line: route 20000 m, so the track runs to 27000 m in 540 cells. What
// lands where (cell = position / 50 + 1 for boards, signs and signals):
// board 1650 on cell 34, board 11050 on cell 222, sign 5650 on cell 114.
const std::vector<std::string> kRigheLinea = {
    /*  1 */ "Linea di prova Valdorme Castelmonte",
    /*  2 */ "",
    /*  3 */ "inizio_dati",
    /*  4 */ "[generale]",
    /*  5 */ "lunghezza percorso,    20000",
    /*  6 */ "progressiva chilometrica uno,    0,    0,    0",
    /*  7 */ "progressiva chilometrica due,    0,    0,    0",
    /*  8 */ "progressiva chilometrica tre,    0,    0,    0",
    /*  9 */ "sfondo uno,    2",
    /* 10 */ "sfondo due,    0",
    /* 11 */ "sfondo tre,    0",
    /* 12 */ "ripetizione segnali 4 codici,    1500,    18000",
    /* 13 */ "[pendenze]",
    /* 14 */ "pendenza  , 1200   , 3",
    /* 15 */ "pendenza  , 3000   , 0",
    /* 16 */ "pendenza  , 7500   , -5",
    /* 17 */ "pendenza  , 9000   , 0",
    /* 18 */ "pendenza  , 14000  , 2",
    /* 19 */ "pendenza  , 15500  , 0",
    /* 20 */ "[curve]",
    /* 21 */ "",
    /* 22 */ "curvas3,  2200,  300",
    /* 23 */ "- borgo",
    /* 24 */ "curvad4,  8100,  400",
    /* 25 */ "curvas2,  16000, 600",
    /* 26 */ "[cartelli]",
    /* 27 */ "",
    /* 28 */ "indicatori_vmax, 1650, 100, 110, 115, 0, 0, 0, 0, 0",
    /* 29 */ "indicatori_vmax, 11050, 90, 95, 100, 0, 90, 95, 100, 0",
    /* 30 */ "[montagne]",
    /* 31 */ "montagna, 7600,7900,2",
    /* 32 */ "[indicazioni]",
    /* 33 */ "cartello indicatore,  5650,    (  Km. ) (5.700)",
    /* 34 */ "[fine]",
};

// The train. Stop zones: VALDORME -300..300 (stop marker on cell 5), PIEVE
// ALTA 6300..6750 (stop marker on cell 134), SAN ROCCO 12350..12650 (no
// marker, kind 28), CASTELMONTE 19250..19750 (stop marker on cell 394).
// Signals on cells 21, 119, 171, 241, 375. The slowdown at 10000 has its
// warning board on cell 177, approach cells 176..173, start 201, end 209.
const std::vector<std::string> kRigheTreno = {
    /*  1 */ "          Treno 7 linea di prova",
    /*  2 */ "",
    /*  3 */ "inizio_dati",
    /*  4 */ "[generale]",
    /*  5 */ "numero vetture,    4",
    /*  6 */ "percentuale massa frenata,    110",
    /*  7 */ "sabbia,    250",
    /*  8 */ "orologio,    7,  45,  0",
    /*  9 */ "[aderenze]",
    /* 10 */ "aderenza,       0,    80",
    /* 11 */ "aderenza,    9000,    70",
    /* 12 */ "[vel_limite]",
    /* 13 */ "velocita' limite ,     0    ,  40",
    /* 14 */ "velocita' limite ,   600    ,  100",
    /* 15 */ "velocita' limite ,  6000    ,  90",
    /* 16 */ "velocita' limite , 12000    ,  110",
    /* 17 */ "velocita' limite , 17500    ,  60",
    /* 18 */ "",
    /* 19 */ "[stazioni]",
    /* 20 */ "-           pos. tipo lung. t  t  m    d d r   d d d   a   o  o  o   nome",
    /* 21 */ "-                           p  a  a    2 3 a   1 2 3   c   r  r  r",
    /* 22 */ "-                           s  b  r        p               o  m  s",
    /* 23 */ "stazione,      0,  8, 300,  1, 0, 0,   4,0,0,  2,1,0,  1, 7,45, 0, VALDORME",
    /* 24 */ "stazione,    6500,  2,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,  7,52, 0, PIEVE ALTA",
    /* 25 */ "stazione,   12500, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,59, 0, SAN ROCCO",
    /* 26 */ "stazione,   19500,  2,  500,  1, 0, 0,   1,1,0,  4,1,1,  0, 8, 6, 0, CASTELMONTE",
    /* 27 */ "",
    /* 28 */ "[codici]",
    /* 29 */ "[rallentamenti]",
    /* 30 */ "rallentamento, 10000, 30, 400, 1, 1, 0",
    /* 31 */ "[segnali]",
    /* 32 */ "",
    /* 33 */ "-                1                     destra",
    /* 34 */ "-                a  d1 d2 d3 ra       d1 d2 d3 ac",
    /* 35 */ "-                v",
    /* 36 */ "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0",
    /* 37 */ "segnale,   5900, 2, 4, 1, 0, 0,     2, 3, 1, 0, 0",
    /* 38 */ "segnale,   8500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0",
    /* 39 */ "segnale,  12000, 2, 3, 1, 1, 0,     2, 2, 1, 1, 0",
    /* 40 */ "segnale,  18700, 2, 5, 1, 0, 0,     2, 3, 1, 0, 0",
    /* 41 */ "",
    /* 42 */ "[fine]",
};

using test::inserisci;
using test::Modifica;
using test::sostituisci;
using test::rimuovi;
using test::testo_descrizione;

struct Luogo {
  const char* file;
  int riga;
};

enum class Esame {
  pulito,         // no diagnostic at all
  nessun_errore,  // warnings allowed, no error
  avviso,         // this warning, and no error
  errore,         // this error, and no other error: one mistake, one diagnostic
};

struct Attesa {
  Esame esame;
  const char* file = nullptr;
  int riga = 0;
  // The cause; where the catalogue has two names for one cause (the checker's
  // and the compile's), either is the right one.
  std::vector<std::string> codici;
  // The other entry, named as a related location; where several entries are
  // involved, any one of them will do.
  std::vector<Luogo> correlate;
};

Attesa pulito() { return {Esame::pulito, nullptr, 0, {}, {}}; }
Attesa nessun_errore() { return {Esame::nessun_errore, nullptr, 0, {}, {}}; }
Attesa avviso(const char* file, int riga, const char* codice) {
  return {Esame::avviso, file, riga, {codice}, {}};
}
Attesa errore(const char* file, int riga, std::vector<std::string> codici,
              std::vector<Luogo> correlate = {}) {
  return {Esame::errore, file, riga, std::move(codici), std::move(correlate)};
}

struct Caso {
  const char* nome;
  std::vector<Modifica> modifiche;
  Attesa attesa;
};

const Caso kCasi[] = {
    // The fixture itself: a valid scenario leaves nothing to say.
    {"clean scenario", {}, pulito()},

    // ---- Legal, if unusual: no error.
    {"blank separated clock, blank lines and comments",
     {sostituisci(kTreno, 8, "orologio,    7              45             0"),
      inserisci(kTreno, 12, ""), inserisci(kTreno, 13, "- dopo il ponte la rotaia e' umida"),
      inserisci(kLinea, 18, ""), inserisci(kLinea, 19, "- tratto in galleria"),
      inserisci(kLinea, 20, "-   (lavori 2019)")},
     pulito()},
    {"keyword case the reader accepts",
     {sostituisci(kLinea, 5, "Lunghezza Percorso,    20000"),
      sostituisci(kLinea, 15, "PENDENZA  , 3000   , 0"),
      sostituisci(kTreno, 13, "VELOCITA' LIMITE ,     0    ,  40"),
      sostituisci(kTreno, 38, "Segnale,   8500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     nessun_errore()},
    {"values at the ends of their range",
     {sostituisci(kLinea, 16, "pendenza  , 7500   , -100"),
      sostituisci(kLinea, 18, "pendenza  , 14000  , 155"),
      sostituisci(kTreno, 7, "sabbia,    32767")},
     nessun_errore()},
    {"two entries on one line, as the reader reads them",
     {sostituisci(kLinea, 17, "pendenza  , 9000   , 0, pendenza, 14000, 2"),
      sostituisci(kLinea, 18, "- the gradient at 14000 m is on the line before")},
     pulito()},
    {"an entry on a section header's line is read, and checked",
     {sostituisci(kTreno, 31, "[segnali], segnale,   600, 1, 4, 1, 0, 0,     0, 0, 0, 0, 50")},
     errore(kTreno, 31, {"value-changed"})},
    {"trailing commas and a negative gradient written with its sign",
     {sostituisci(kLinea, 16, "pendenza  , 7500   , -5,"),
      sostituisci(kTreno, 11, "aderenza,    9000,    70,")},
     pulito()},

    // ---- What the compile does to a signal, a slowdown or a keyword field.
    {"signal time below 101", {sostituisci(kTreno, 38, "segnale,   8500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 50")},
     errore(kTreno, 38, {"value-changed"})},
    {"signal time without sx 2", {sostituisci(kTreno, 38, "segnale,   8500, 1, 4, 0, 0, 0,     2, 1, 0, 0, 190")},
     errore(kTreno, 38, {"value-changed"})},
    {"slowdown ending on its own start cell",
     {sostituisci(kTreno, 30, "rallentamento, 10000, 30, 20, 1, 1, 0")},
     errore(kTreno, 30, {"out-of-range"})},
    {"signal so near the start that its approach marks fall off the line",
     {sostituisci(kTreno, 23, "stazione,      0, 28, 300,  1, 0, 0,   4,0,0,  2,1,0,  1, 7,45, 0, VALDORME"),
      sostituisci(kTreno, 36, "segnale,   150, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0")},
     avviso(kTreno, 36, "lands-on-cell")},
    {"the third comment line in a row holds a keyword",
     {sostituisci(kTreno, 35, "-                segnale di partenza")},
     errore(kTreno, 35, {"comment-holds-keyword"})},
    {"a hyphen in the keyword field turns the entry into a comment",
     {sostituisci(kTreno, 38, "segnale-3,   8500, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     errore(kTreno, 38, {"comment-holds-keyword"})},

    // 540 cells: a position p is refused once (p + 100) / 50 passes 540, a
    // station once (p + 800) / 50 does; beyond the route but on the track.
    {"positions on the last cells the track takes",
     {sostituisci(kLinea, 25, "curvas2,  26900, 50"),
      sostituisci(kTreno, 26, "stazione,   26200,  2,  500,  1, 0, 0,   1,1,0,  4,1,1,  0, 8, 6, 0, CASTELMONTE"),
      inserisci(kTreno, 41, "segnale,  26900, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     nessun_errore()},
    // SAN ROCCO's stop zone starting exactly 350 m after PIEVE ALTA's ends; a
    // first stop zone ending at 200 m; a slowdown just far enough out for its
    // warning board and approach cells.
    {"station and slowdown edges that still fit",
     {sostituisci(kTreno, 25, "stazione,    7250, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,58, 0, SAN ROCCO"),
      sostituisci(kTreno, 23, "stazione,      0,  8, 200,  1, 0, 0,   4,0,0,  2,1,0,  1, 7,45, 0, VALDORME"),
      sostituisci(kTreno, 30, "rallentamento,  1550, 30, 400, 1, 0, 0")},
     nessun_errore()},
    // The title and the end line are never read: nothing compiled changes.
    {"UTF-8 in the title line", {sostituisci(kLinea, 1, "Linea di prova Citt\xC3\xA0 Alta")},
     avviso(kLinea, 1, "not-windows-1252")},
    {"byte order mark", {sostituisci(kLinea, 1, "\xEF\xBB\xBFLinea di prova Valdorme Castelmonte")},
     avviso(kLinea, 1, "byte-order-mark")},
    {"no end line", {rimuovi(kTreno, 42), rimuovi(kTreno, 41)}, avviso(kTreno, 40, "missing-end")},
    {"timetable backwards",
     {sostituisci(kTreno, 25, "stazione,   12500, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,50, 0, SAN ROCCO")},
     errore(kTreno, 25, {"time-backwards"}, {{kTreno, 24}})},
    // The time out of line with both its neighbours is blamed, not the next
    // one: an hour typed one too many at PIEVE ALTA, one too few at SAN ROCCO,
    // with a station passed at 8:03 after them.
    {"an hour typed too late",
     {sostituisci(kTreno, 24, "stazione,    6500,  2,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,  8,52, 0, PIEVE ALTA"),
      inserisci(kTreno, 26, "stazione,   16000, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,    0,  8, 3, 0, BORGO")},
     errore(kTreno, 24, {"time-backwards"}, {{kTreno, 25}})},
    {"an hour typed too early",
     {sostituisci(kTreno, 25, "stazione,   12500, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  6,59, 0, SAN ROCCO"),
      inserisci(kTreno, 26, "stazione,   16000, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,    0,  8, 3, 0, BORGO")},
     errore(kTreno, 25, {"time-backwards"}, {{kTreno, 24}})},
    // 8520 / 50 + 1 = 171.4: the signal's cell is 171, as for 8500.
    {"signal off the 50 m grid",
     {sostituisci(kTreno, 38, "segnale,   8520, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     avviso(kTreno, 38, "lands-on-cell")},
    {"slowdown without warning board",
     {sostituisci(kTreno, 30, "rallentamento,  1500, 30, 400, 1, 0, 0")},
     avviso(kTreno, 30, "slowdown-without-board")},

    // ---- Keywords, comments, separators, sections.
    {"misspelt station keyword",
     {sostituisci(kTreno, 24, "stazone,    6500,  2,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,  7,52, 0, PIEVE ALTA")},
     errore(kTreno, 24, {"unknown-keyword"})},
    // The background keywords are matched with their case: this one is lost.
    {"capital in a case-sensitive keyword", {sostituisci(kLinea, 9, "Sfondo uno,    2")},
     errore(kLinea, 9, {"unknown-keyword"})},
    {"comment holding a keyword", {inserisci(kTreno, 25, "- nota, stazione vicina")},
     errore(kTreno, 25, {"comment-holds-keyword"})},
    // After a header, the fields of its line are keyword fields, and one
    // holding "-" is passed over as a comment there too.
    {"hyphen in an entry on the general header's line",
     {sostituisci(kLinea, 4, "[generale], note-a sfondo uno,    3")},
     errore(kLinea, 4, {"comment-holds-keyword"})},
    {"comment field before an entry on the general header's line",
     {rimuovi(kLinea, 9), sostituisci(kLinea, 4, "[generale], - nota, sfondo uno,    2")},
     pulito()},
    {"entry before the general section",
     {rimuovi(kTreno, 7), sostituisci(kTreno, 3, "sabbia,    250")},
     errore(kTreno, 3, {"before-general"})},
    {"tabs for commas", {sostituisci(kLinea, 15, "pendenza\t3000\t0")},
     errore(kLinea, 15, {"wrong-separator"})},
    {"unclosed quote",
     {sostituisci(kTreno, 25, "stazione,   12500, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,58, 0, \"SAN ROCCO")},
     errore(kTreno, 25, {"unclosed-quote"})},
    {"comma in a station name",
     {sostituisci(kTreno, 25, "stazione,   12500, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,58, 0, SAN, ROCCO")},
     errore(kTreno, 25, {"text-cut-by-comma"})},

    // ---- Ranges, multiples, widths and rounding.
    {"gradient one below its range", {sostituisci(kLinea, 16, "pendenza  , 7500   , -101")},
     errore(kLinea, 16, {"out-of-range"})},
    {"gradient one above its range", {sostituisci(kLinea, 18, "pendenza  , 14000  , 156")},
     errore(kLinea, 18, {"out-of-range"})},
    // Kept in steps of 5 km/h: 62 is stored as 60.
    {"speed limit not a multiple of 5", {sostituisci(kTreno, 15, "velocita' limite ,  6000    ,  62")},
     errore(kTreno, 15, {"value-changed"})},
    // Each speed code is left * 20 + right / 5: 82 and 80 give 1656, the code
    // of a board showing 80 on the left and 280 on the right.
    {"board speed not a multiple of 5",
     {sostituisci(kLinea, 29, "indicatori_vmax, 11050, 82, 95, 100, 0, 80, 95, 100, 0")},
     errore(kLinea, 29, {"value-changed"})},
    {"clock hour wider than 16 bits", {sostituisci(kTreno, 8, "orologio,    70000,  45,  0")},
     errore(kTreno, 8, {"value-changed", "out-of-range"})},
    {"sand one above 16 bits", {sostituisci(kTreno, 7, "sabbia,    32768")},
     errore(kTreno, 7, {"value-changed", "out-of-range"})},
    // 20 m of route: 140 cells, and everything after 6900 m falls off them.
    {"route length in kilometres", {sostituisci(kLinea, 5, "lunghezza percorso,    20")},
     errore(kLinea, 5, {"out-of-range", "beyond-track"})},
    {"curve starting beyond the track", {sostituisci(kLinea, 25, "curvas2,  26950, 50")},
     errore(kLinea, 25, {"beyond-track"})},
    {"signal one cell beyond the track",
     {inserisci(kTreno, 41, "segnale,  26950, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     errore(kTreno, 41, {"beyond-track"})},
    {"station one cell beyond its margin",
     {sostituisci(kTreno, 26, "stazione,   26250,  2,  500,  1, 0, 0,   1,1,0,  4,1,1,  0, 8, 6, 0, CASTELMONTE")},
     errore(kTreno, 26, {"beyond-track"})},
    {"station off the 50 m grid",
     {sostituisci(kTreno, 24, "stazione,    6520,  2,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,  7,52, 0, PIEVE ALTA")},
     errore(kTreno, 24, {"not-multiple", "station-not-multiple-of-50"})},
    {"platform not a multiple of 100",
     {sostituisci(kTreno, 24, "stazione,    6500,  2,  450,  0, 0, 1,  1,1,0,  4,1,1,   60,  7,52, 0, PIEVE ALTA")},
     errore(kTreno, 24, {"not-multiple", "platform-not-multiple-of-100"})},
    {"progressive off the 50 m grid",
     {sostituisci(kLinea, 6, "progressiva chilometrica uno,    1020,    0,    0")},
     errore(kLinea, 6, {"not-multiple", "progressive-not-multiple-of-50"})},
    {"signal repetition without its code count",
     {sostituisci(kLinea, 12, "ripetizione segnali codici,    1500,    18000")},
     errore(kLinea, 12, {"repetition-kind-unknown", "out-of-range"})},
    // SAN ROCCO from 7050: 350 m after 6750 would be 7100.
    {"stations 300 m apart",
     {sostituisci(kTreno, 25, "stazione,    7200, 28,  300,  0, 0, 0,  0,0,0,  0,0,0,   30,  7,58, 0, SAN ROCCO")},
     errore(kTreno, 25, {"stations-too-close"})},
    // A 100 m platform at the origin: the stop zone ends at 100 m.
    {"stopping point within the first 100 m",
     {sostituisci(kTreno, 23, "stazione,      0,  8, 100,  1, 0, 0,   4,0,0,  2,1,0,  1, 7,45, 0, VALDORME")},
     errore(kTreno, 23, {"stop-in-first-100-m"})},
    // 1500 m and less: no warning board, so its approach cells are lost too.
    {"slowdown without warning board but with approach cells",
     {sostituisci(kTreno, 30, "rallentamento,  1500, 30, 400, 1, 1, 0")},
     errore(kTreno, 30, {"slowdown-without-board"})},
    // A sign at 0 lands on cell 1, where the compile writes its stamps.
    {"sign at the origin",
     {sostituisci(kLinea, 33, "cartello indicatore,  0,    (  Km. ) (0.000)")},
     errore(kLinea, 33, {"stamp-field-taken"})},

    // ---- Order and repetition.
    {"gradient out of order", {sostituisci(kLinea, 16, "pendenza  , 2500   , -5")},
     errore(kLinea, 16, {"out-of-order"})},
    {"gradient given twice at one position", {inserisci(kLinea, 18, "pendenza  , 9000   , 1")},
     errore(kLinea, 18, {"same-position"}, {{kLinea, 17}})},
    {"curve starting inside the previous one", {sostituisci(kLinea, 25, "curvas2,  8300, 600")},
     errore(kLinea, 25, {"curves-overlap"}, {{kLinea, 24}})},
    // Both fit on free cells, and the compile takes them without a word.
    {"overlapping slowdowns", {inserisci(kTreno, 31, "rallentamento, 10200, 60, 300, 1, 0, 0")},
     errore(kTreno, 31, {"slowdowns-overlap"}, {{kTreno, 30}})},

    // ---- Two entries on one cell: the one refused, and its occupant.
    {"sign on a board's cell",
     {sostituisci(kLinea, 33, "cartello indicatore,  1650,    (  Km. ) (1.650)")},
     errore(kLinea, 33, {"sign-cell-taken"}, {{kLinea, 28}})},
    {"two boards on one cell",
     {inserisci(kLinea, 29, "indicatori_vmax, 1650, 80, 90, 95, 0, 0, 0, 0, 0")},
     errore(kLinea, 29, {"speed-board-cell-taken"}, {{kLinea, 28}})},
    // The board moved is read first; the signal it sits on is the one refused.
    {"board moved onto a signal",
     {sostituisci(kLinea, 29, "indicatori_vmax, 8500, 90, 95, 100, 0, 90, 95, 100, 0")},
     errore(kTreno, 38, {"signal-cell-taken"}, {{kLinea, 29}})},
    {"signal on a sign's cell",
     {sostituisci(kTreno, 37, "segnale,   5650, 2, 4, 1, 0, 0,     2, 3, 1, 0, 0")},
     errore(kTreno, 37, {"signal-cell-taken"}, {{kLinea, 33}})},
    {"two signals on one cell",
     {sostituisci(kTreno, 37, "segnale,   1000, 2, 4, 1, 0, 0,     2, 3, 1, 0, 0")},
     errore(kTreno, 37, {"signal-cell-taken"}, {{kTreno, 36}})},
    // PIEVE ALTA's stopping point is 6750: its stop marker is on cell 134,
    // which is where a signal at 6650 lies.
    {"signal on a stop marker",
     {sostituisci(kTreno, 38, "segnale,   6650, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     errore(kTreno, 38, {"signal-cell-taken"}, {{kTreno, 24}})},
    {"signal on a slowdown start",
     {sostituisci(kTreno, 39, "segnale,  10000, 2, 3, 1, 1, 0,     2, 2, 1, 1, 0")},
     errore(kTreno, 39, {"signal-cell-taken"}, {{kTreno, 30}})},
    // A marker lies on the cell of its position itself: 1050 is cell 21.
    {"abbattimento on a signal",
     {inserisci(kTreno, 41, "abbattimento,  1050, 180")},
     errore(kTreno, 41, {"abbattimento-cell-taken"}, {{kTreno, 36}})},
    {"slowdown starting on a board",
     {sostituisci(kTreno, 30, "rallentamento, 11050, 30, 400, 1, 1, 0")},
     errore(kTreno, 30, {"slowdown-start-cell-taken"}, {{kLinea, 29}})},
    // Warning board 1200 m ahead: 2850 - 1200 = 1650.
    {"slowdown warning board on a board",
     {sostituisci(kTreno, 30, "rallentamento,  2850, 30, 400, 1, 1, 0")},
     errore(kTreno, 30, {"slowdown-warning-cell-taken"}, {{kLinea, 28}})},
    {"slowdown ending on a sign",
     {sostituisci(kTreno, 30, "rallentamento,  5250, 30, 400, 1, 1, 0")},
     errore(kTreno, 30, {"slowdown-end-cell-taken"}, {{kLinea, 33}})},
    // Warning board on cell 136, approach cells 135..132: 134 is a stop marker.
    {"slowdown approach cells on a stop marker",
     {sostituisci(kTreno, 30, "rallentamento,  7950, 30, 400, 1, 1, 0")},
     errore(kTreno, 30, {"slowdown-approach-cell-taken"}, {{kTreno, 24}})},

    // ---- Placements the compile makes over another entry.
    // PIEVE ALTA at 5500 stops at 5750: its stop marker goes on cell 114.
    // PIEVE ALTA stops at 6750 m: its stop marker is on cell 134, where a sign
    // at 6650 m stands.
    {"stop marker over a sign",
     {sostituisci(kLinea, 33, "cartello indicatore,  6650,    (  Km. ) (6.700)")},
     errore(kTreno, 24, {"feature-overwritten"}, {{kLinea, 33}})},
    // Station and signal approach marks on the same cells: the signal's take
    // over the station's, as the reader means a later signal to.
    {"signal approach marks over a station's",
     {sostituisci(kTreno, 24, "stazione,    5600,  2,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,  7,52, 0, PIEVE ALTA")},
     avviso(kTreno, 37, "feature-overwritten")},
    // SAN ROCCO as an ordinary station at 11000 stops at 11150: cell 222.
    {"stop marker over a board",
     {sostituisci(kTreno, 25, "stazione,   11000,  2,  300,  0, 0, 0,  1,1,0,  4,1,1,   30,  7,58, 0, SAN ROCCO")},
     errore(kTreno, 25, {"feature-overwritten"}, {{kLinea, 29}})},
    {"stop marker over a signal read before the stations",
     {inserisci(kTreno, 19, "segnale,   6650, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0")},
     errore(kTreno, 25, {"feature-overwritten"}, {{kTreno, 19}})},
    // The slowdown's warning board on cell 177 wants a marker before the
    // signal at 8500 (cell 171), on cell 170 or 169: both hold signals. The
    // marker is the slowdown's, and it is the one that finds no room.
    // The signal at 8500 m (cell 171) lies 6 cells before the warning board;
    // a sign and a board take the two cells before it.
    {"signal with no room for its marker before a warning board",
     {inserisci(kLinea, 34, "cartello indicatore,  8400, PASSAGGIO A LIVELLO"),
      inserisci(kLinea, 35, "indicatori_vmax, 8450, 90, 95, 100, 0, 0, 0, 0, 0")},
     errore(kTreno, 30, {"no-cell-for-signal-marker"}, {{kLinea, 34}, {kLinea, 35}, {kTreno, 38}})},
    {"a clock given twice", {inserisci(kTreno, 9, "orologio,    8,  0,  0")},
     errore(kTreno, 9, {"given-twice"}, {{kTreno, 8}})},
    {"a header that holds a keyword", {sostituisci(kTreno, 31, "[segnale]")},
     errore(kTreno, 31, {"missing-value", "unknown-section"})},
    {"an entry after a value too many", {sostituisci(kLinea, 9, "sfondo uno,    2, 0, sfondo due, 3"),
                                          sostituisci(kLinea, 10, "- the second background is on the line before")},
     avviso(kLinea, 9, "extra-value")},
    {"a quote in the train file's title that never closes",
     {sostituisci(kTreno, 1, "          \"Treno 7, linea di prova")},
     errore(kTreno, 1, {"unclosed-quote"})},
};

std::string descrivi(const nlohmann::json& d) {
  std::ostringstream s;
  s << d.value("file", std::string("?")) << ":" << d.value("line", 0) << " "
    << d.value("severity", std::string("?")) << " " << d.value("code", std::string("?"));
  if (d.contains("related")) {
    for (const auto& r : d.at("related")) {
      s << " [related " << r.value("file", std::string("?")) << ":" << r.value("line", 0) << "]";
    }
  }
  s << " " << d.value("message", std::string());
  return s.str();
}

bool e_errore(const nlohmann::json& d) { return d.at("severity").get<std::string>() == "error"; }

bool nel_luogo(const nlohmann::json& d, const char* file, int riga) {
  return d.at("file").get<std::string>() == file && d.at("line").get<double>() == riga;
}

bool corrisponde(const nlohmann::json& d, const Attesa& a) {
  const char* gravita = a.esame == Esame::errore ? "error" : "warning";
  if (!nel_luogo(d, a.file, a.riga) || d.at("severity").get<std::string>() != gravita) return false;
  const std::string codice = d.at("code").get<std::string>();
  if (std::find(a.codici.begin(), a.codici.end(), codice) == a.codici.end()) return false;
  if (a.correlate.empty()) return true;
  if (!d.contains("related")) return false;
  for (const auto& r : d.at("related")) {
    for (const Luogo& l : a.correlate) {
      if (nel_luogo(r, l.file, l.riga)) return true;
    }
  }
  return false;
}

std::string correlate(const Attesa& a) {
  std::string testo;
  for (const Luogo& l : a.correlate) {
    testo += (testo.empty() ? " related " : " or ") + std::string(l.file) + ":" +
             std::to_string(l.riga);
  }
  return testo;
}

// The case by its name in the report of a failure.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class DescrizioneDiProva : public ::testing::TestWithParam<Caso> {};

TEST_P(DescrizioneDiProva, CheckSaysWhatTheCompileDoes) {
  const Caso& caso = GetParam();
  test::CartellaTemporanea dir;
  test::scrivi_byte(dir.file(kLinea), testo_descrizione(kLinea, kRigheLinea, caso.modifiche));
  test::scrivi_byte(dir.file(kTreno), testo_descrizione(kTreno, kRigheTreno, caso.modifiche));

  const test::EsitoProgramma esito =
      test::esegui_strumento({"check", dir.percorso().string(), "--code", "Prova", "--train", "7",
                              "--json"});
  const auto json = nlohmann::json::parse(esito.uscita, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << esito.uscita << esito.errori;
  const auto& diagnostiche = json.at("diagnostics");

  std::string elenco;
  int errori = 0;
  for (const auto& d : diagnostiche) {
    elenco += "\n  " + descrivi(d);
    errori += e_errore(d) ? 1 : 0;
  }
  const Attesa& a = caso.attesa;
  switch (a.esame) {
    case Esame::pulito:
      EXPECT_TRUE(diagnostiche.empty()) << elenco;
      break;
    case Esame::nessun_errore:
      EXPECT_EQ(errori, 0) << elenco;
      break;
    case Esame::avviso:
    case Esame::errore: {
      const auto trovate = std::count_if(diagnostiche.begin(), diagnostiche.end(),
                                         [&](const auto& d) { return corrisponde(d, a); });
      EXPECT_EQ(trovate, 1) << "expected " << (a.esame == Esame::errore ? "error " : "warning ")
                            << a.codici.front() << " at " << a.file << ":" << a.riga
                            << correlate(a) << "; got:" << elenco;
      // One mistake, one diagnostic: no other error beside it.
      EXPECT_EQ(errori, a.esame == Esame::errore ? 1 : 0) << elenco;
      break;
    }
  }
  // An error fails the check; warnings alone do not.
  EXPECT_EQ(esito.stato, errori > 0 ? 1 : 0) << elenco;
}

INSTANTIATE_TEST_SUITE_P(ErroriAutore, DescrizioneDiProva, ::testing::ValuesIn(kCasi), test::NomeDelCaso{});

}  // namespace
}  // namespace gs
