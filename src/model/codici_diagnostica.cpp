/*
 * Holds the fixed catalogue of diagnostic codes for scenario description files and their sidecar.
 * Each row ties a code to its severity, a description of what goes wrong and why, an example built
 * from edits to the example files named by `FileEsempio` (or a reason none can be shown), and the
 * remedy. The table is a `constexpr` array checked at compile time: the rows must stand in strict
 * order of code, and each row's severity must be coherent. Callers reach it only through two
 * functions, which hand out the whole table or look up one row by its code.
 */
#include "model/codici_diagnostica.h"

#include <algorithm>
#include <array>

namespace gs {
namespace {

using F = FileEsempio;

// The three single-severity values set exactly one flag and leave the condition text empty, which
// is the shape `con_gravita` demands of a one-severity code. A row that can be either an error or
// a warning cannot use them. It must spell out its own `GravitaCodice` with two flags and a
// non-empty condition, as `kDocumento` and the inline values in the table do.
constexpr GravitaCodice kErrore{true, false, false, {}};
// Used for codes where the files still compile as written but are probably wrong, such as
// `beyond-route`, `missing-end` or `speed-past-trains`. Only the `avviso` flag is set.
constexpr GravitaCodice kAvviso{false, true, false, {}};
// Used for codes that report something worth knowing rather than a fault, such as
// `time-past-midnight` and `timetable-little-slack`. `sidecar-missing-keys` writes the same flags
// out inline instead of naming this constant; the effect is identical.
constexpr GravitaCodice kInformazione{false, false, true, {}};
// What only a driver document cannot show: the scenario compiles as written.
constexpr GravitaCodice kDocumento{
    true, true, false,
    "an error of `documents`, `compile --documents` and `pack`, which write the documents; a "
    "warning of `check` and `compile`: the scenario compiles as written"};

// Sized by its rows, so that a new code is one row.
constexpr auto kVoci = std::to_array<VoceDiagnostica>({
    {"before-general", kErrore,
     "an entry above the file's [generale] line: the reader reads nothing before it, so the "
     "entry is lost",
     esempio("a gradient above [generale]", aggiungi(F::linea, "inizio_dati", "pendenza, 1000, 2")),
     "Move the entry below [generale], into its section."},
    {"beyond-route", kAvviso,
     "a position lies past the end of the route, on the 7000 m of track after it",
     esempio("a signal at 21000 m on a route of 20000 m",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, 20000"),
             aggiungi(F::treno, "[segnali]", "segnale, 21000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Check the position, or lengthen the route."},
    {"beyond-track", kErrore,
     "a position lies past the end of the track, 7000 m after the route's end: the compile "
     "fails (error 15); when many do, the route length is blamed, once",
     esempio("a gradient at 27000 m on a route of 20000 m",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, 20000"),
             aggiungi(F::linea, "[pendenze]", "pendenza, 27000, 0")),
     "Check the position for a digit too many, or lengthen the route (in metres, not "
     "kilometres)."},
    {"byte-order-mark", kAvviso,
     "the file opens with a UTF-8 byte order mark (EF BB BF): the reader passes over it with the "
     "title, but the file is meant to be Windows-1252",
     esempio("a line file saved as UTF-8 with a byte order mark",
             anteponi(F::linea, "\xEF\xBB\xBF")),
     "Save the file as Windows-1252 (\"Western European\" in most editors), without the mark."},
    {"clock-after-departure", kAvviso,
     "the clock starts the run more than 5 minutes after the first stop's time: the train is "
     "late before it moves; it compiles as written",
     esempio("a clock at 09:00 with the first stop at 08:00",
             sostituisci(F::treno, "orologio", "orologio, 9, 0, 0")),
     "Set the clock a few minutes before the first departure."},
    {"comment-holds-keyword", kErrore,
     "a comment line holds a keyword in a later field: the reader passes over a comment's first "
     "field only and reads the rest as an entry; or a \"-\" in an entry's keyword field makes "
     "the reader take the entry for a comment",
     esempio("a comment that names a station",
             aggiungi(F::treno, "[stazioni]", "- nota, stazione vicina")),
     "Start every field of a comment with \"-\", or drop its commas; keep \"-\" out of "
     "keywords."},
    {"curves-overlap",
     {true, false, true,
      "a note where the curves share up to 100 m, as lines are commonly written; an error where "
      "more of the curve is cut off"},
     "a curve starts before the previous one ends: only its part after that is traced",
     esempio("a curve 50 m into the previous one",
             aggiungi(F::linea, "[curve]", "curvas2, 3000, 100\ncurvad3, 3050, 100")),
     "Start the curve where the previous one ends, or shorten the previous one."},
    {"decimal-comma", kErrore,
     "a number written with a decimal comma (\"2,5\"): the reader parts fields at commas, so "
     "it stores the whole part and reads the fraction as a field of its own, or as the next "
     "field, shifting every one after it",
     esempio("a gradient of 2,5 per mille",
             aggiungi(F::linea, "[pendenze]", "pendenza, 7000, 2,5")),
     "Write a whole number: the fields hold whole numbers only."},
    {"document-name-too-long", kDocumento,
     "a station's name is longer than the timetable sheet's column holds: the sheet would cut "
     "it; no document is written",
     esempio("a station named in 38 characters",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "STAZIONE DAL NOME DAVVERO TROPPO LUNGO")),
     "Give the station a shorter name for the documents under [station_names] in the sidecar, "
     "or shorten it in the train file."},
    {"document-stale", kAvviso,
     "a driver document in the folder differs from what `scenario_tool documents` writes now: "
     "the driver would read an older scenario",
     senza_esempio("the driver documents in the folder give it, not the description files or the "
                   "sidecar; a test writes the embedded documents beside an author's scenario "
                   "and sees it"),
     "Run `scenario_tool documents DIR` (or `compile --documents`) after changing the files."},
    {"document-time-not-shown", kDocumento,
     "a stop's departure has seconds, and the timetable sheet shows a stop's departure in whole "
     "minutes: the sheet would tell the driver another time",
     esempio("a departure at 08:10:20 from a stop between the two stations",
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 10, 20, "
                         "MEZZANA\n"
                         "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")),
     "Depart on the whole minute; an arrival may fall on the half minute through the stop time."},
    {"document-too-long", kDocumento,
     "the timetable sheet would have more lines than a document holds (1000)",
     senza_esempio("it takes more than 980 stations, limit changes and landmarks, far more than "
                   "a small example holds"),
     "Name fewer landmarks under [landmarks] in the sidecar."},
    {"document-unknown-station",
     {true, true, false,
      "an error where a station was plainly meant (its name in other capitals, or with blanks "
      "around it), whose display name is then lost; a warning otherwise"},
     "[station_names] in the sidecar names a station the train file does not have, often a "
     "misspelt one: the name is passed over",
     esempio("a display name for a station that is not there",
             aggiungi(F::accessorio, "[timetable]",
                      "[station_names]\n\"NOWHERE\" = \"Nowhere at all\"")),
     "Write the station's name as the train file writes it, or remove the entry."},
    {"ends-before-start", kErrore,
     "a stretch (mountain, slowdown, signal repetition) ends before it starts",
     esempio("a mountain stretch written end first",
             aggiungi(F::linea, "[montagne]", "montagna, 12500, 12000, 2")),
     "Swap the two positions, or fix the length."},
    {"extra-value", kAvviso,
     "a line holds more numbers than its entry takes; the reader reads the rest as fields of "
     "their own",
     esempio("a gradient with a number too many",
             aggiungi(F::linea, "[pendenze]", "pendenza, 7000, 2, 5")),
     "Remove the number too many, or split the line."},
    {"feature-overwritten",
     {true, true, false,
      "an error where a feature's cell is written over and the simulator loses the feature; a "
      "warning where one entry's approach marks take over another's, as a later signal or stop "
      "does by design"},
     "the compile writes one entry's feature over another's: a station's stop marker on a board, "
     "a signal or a sign, or one entry's approach marks over another's; both entries are named",
     esempio("a station whose stop marker, on the cell before its stopping point, falls on a "
             "speed board",
             aggiungi(F::linea, "[cartelli]",
                      "indicatori_vmax, 17100, 100, 110, 120, 0, 0, 0, 0, 0"),
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 2, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, GAMMA")),
     "Move one of the two entries by 50 m or more."},
    {"field-too-many", kErrore,
     "a line holds one field too many in its midst: the reader reads every field after it one "
     "place late, so each takes its neighbour's value (a station's name takes its last number); "
     "said once, at the field",
     esempio("a station with one 0 too many after its platform length",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "GAMMA")),
     "Remove the field too many."},
    {"given-twice", kErrore,
     "an entry that fills one field of the scenario (the route length, the clock, the sand, a "
     "background, a progressive, ...) given a second time: the second replaces the first, which "
     "is lost",
     esempio("the clock given twice", aggiungi(F::treno, "[generale]", "orologio, 9, 0, 0")),
     "Keep one of the two."},
    {"header-cell", kErrore,
     "a feature lands on cell 1, whose first two values the compile overwrites with its stamps",
     esempio("a marker without value at 50 m, on cell 1",
             aggiungi(F::treno, "[segnali]", "abbattimento, 50, 0")),
     "Move the feature at least 50 m further."},
    {"invisible-blank", kErrore,
     "a number with an invisible blank beside it (a no-break space, 0xA0 or UTF-8 C2 A0, or "
     "another space pasted from a document): the reader does not take it for a blank, reads it "
     "as part of the number and fails (error 25)",
     esempio("a no-break space before a gradient's position",
             aggiungi(F::linea, "[pendenze]", "pendenza, \xA0" "7000, 2")),
     "Delete the invisible blank, or type a plain space."},
    {"lands-on-cell",
     {false, true, true,
      "a warning where a board, sign, signal or slowdown stands off the 50 m grid and so shares "
      "its cell with the nearest multiple of 50, or a signal so near the start that approach "
      "marks are left out; a note where a gradient, speed limit or adhesion takes effect from "
      "the cell its position falls in"},
     "where an entry off the 50 m grid lands: boards, signs, signals and slowdowns stand on the "
     "cell after their position's, gradients, speed limits and adhesions take effect from the "
     "cell of theirs",
     esempio("a signal at 16020 m: it stands on cell 321, as a signal at 16000 m",
             aggiungi(F::treno, "[segnali]", "segnale, 16020, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")),
     "Write the position as a multiple of 50."},
    {"long-line", kAvviso,
     "a line longer than 65,536 bytes: the checks look at its start only (up to the last comma "
     "within it); the compile reads all of it",
     senza_esempio("it takes a line of more than 65,536 bytes, too long to show here; any line "
                   "that long gives it"),
     "Part the line into lines of one entry each, as description files are written."},
    {"look-alike-dash",
     {true, true, false,
      "a warning where no field of the line names an entry, so nothing is read from it; an "
      "error where one does, and the reader reads that entry"},
     "a line opens with a dash that is not the comment's \"-\" (an en or em dash, a minus "
     "sign, in Windows-1252 or UTF-8): the reader does not take it for a comment and reads its "
     "fields as keyword fields",
     esempio("a comment opened with an en dash",
             aggiungi(F::treno, "[stazioni]", "\x96 nota sulle stazioni")),
     "Open the comment with \"-\" (the key left of the right shift key)."},
    {"missing-comma", kErrore,
     "no comma between the keyword and the first number: the reader reads both as the keyword "
     "field, takes each number after it for the one before, and lacks one",
     esempio("a gradient without the comma after its keyword",
             aggiungi(F::linea, "[pendenze]", "pendenza 7000, 2")),
     "Put a comma after the keyword."},
    {"missing-end", kAvviso,
     "the file ends without its closing [fine]: it compiles as it is, but it may have been cut "
     "short",
     esempio("a train file without its last line", togli(F::treno, "[fine]")),
     "Restore the end of the file, with [fine] last."},
    {"missing-entry",
     {true, true, false,
      "an error without a route length, where the compile fails; a warning for an entry whose "
      "default the compile then takes"},
     "an entry whose absence gives a default (clock, speed limit or adhesion from 0 m, any "
     "station), or leaves no track to lay (route length)",
     esempio("no clock: the run begins at 00:00:00", togli(F::treno, "orologio")),
     "Add the entry."},
    {"missing-file", kErrore,
     "a description file is missing: without the line file the compile fails with error 101, "
     "without the train file with a run-time failure (25)",
     esempio("no train file beside the line file", ometti(F::treno)),
     "Write the missing file (scenario_tool init gives a starting point)."},
    {"missing-section", kErrore,
     "no [generale] line: the reader skips the whole file (the line file fails with error 102)",
     esempio("a misspelt [generale] in the train file",
             sostituisci(F::treno, "[generale]", "[genrale]")),
     "Spell the section header \"[generale]\"."},
    {"missing-value", kErrore,
     "a line holds fewer numbers than its entry takes; the reader would take the rest from the "
     "next line and fail",
     esempio("a gradient without its value", aggiungi(F::linea, "[pendenze]", "pendenza, 7000")),
     "Add the missing numbers."},
    {"no-model", kErrore,
     "the live viewer could not read the scenario at all, for a failure inside the reading that "
     "the message names: it shows no model, only this",
     senza_esempio("it stands for a fault of scenario_tool itself, which no scenario gives"),
     "Report the message: the fault is scenario_tool's, not the scenario's."},
    {"no-track", kErrore,
     "the compile laid no track: the line file gives no usable route length and no entry "
     "needs a cell",
     esempio("a negative route length in a scenario without positions",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, -6975"),
             tronca(F::linea, "ripetizione segnali"), tronca(F::treno, "orologio")),
     "Write \"lunghezza percorso, METRES\" in the general section."},
    {"not-a-number", kErrore,
     "a value that must be a whole number is not one: the compile fails (error 25)",
     esempio("letters O for zeros in the route length",
             sostituisci(F::linea, "lunghezza percorso", "lunghezza percorso, 20OOO")),
     "Write the value as a whole number, digits only."},
    {"not-multiple",
     {true, true, false,
      "an error where the compile fails on the value; a warning where the multiple is only "
      "customary and the value compiles as written"},
     "a value that must be a multiple of 50 or 100 is not one",
     esempio("a kilometric progressive at 4520 m",
             sostituisci(F::linea, "progressiva chilometrica due",
                         "progressiva chilometrica due, 5000, 4520, 0")),
     "Round the value to the multiple the entry needs."},
    {"not-windows-1252",
     {true, true, false,
      "an error for UTF-8 text on a line the reader reads; a warning on a line it never reads "
      "(the title), or for a byte that is no Windows-1252 character"},
     "bytes that are not Windows-1252 text, usually UTF-8: the simulator shows them garbled",
     esempio("a station name saved as UTF-8",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "CITT\xC3\x80")),
     "Save the file as Windows-1252 (\"Western European\" in most editors)."},
    {"out-of-order",
     {true, true, false,
      "an error where a value is lost: gradients, speed limits, adhesions and stations, whose "
      "values fill the cells up to the next one or whose stops are spaced in order; a curve, "
      "traced only from where the one before it ends; a mountain stretch, which then takes kind "
      "3; a warning for features laid each on a cell of its own"},
     "a position comes before the previous one of the same kind",
     esempio("a speed limit before the previous one",
             aggiungi(F::treno, "[vel_limite]",
                      "velocita' limite, 15000, 90\nvelocita' limite, 14000, 80")),
     "Put the entries of each kind in order of position."},
    {"out-of-range",
     {true, true, false,
      "an error where the compile fails on the value or cannot hold it, or where the value is "
      "kept as written but cannot mean anything (negative coaches); a warning where it is "
      "possible but implausible (a clock hour of 25)"},
     "a value outside what its field can hold or mean",
     esempio("a gradient of 250 per mille (gradients run from -100 to 155)",
             aggiungi(F::linea, "[pendenze]", "pendenza, 7000, 250")),
     "Correct the value."},
    {"pasted-twice",
     {true, true, false,
      "a warning where the repeat lays nothing new (a gradient, speed limit, adhesion or curve "
      "given twice); an error where it changes what is laid (a mountain stretch, whose cells "
      "then take kind 3)"},
     "an entry given twice with the same values, as a line pasted twice",
     esempio("a gradient pasted twice",
             aggiungi(F::linea, "[pendenze]", "pendenza, 7000, 2\npendenza, 7000, 2")),
     "Remove one of the two."},
    {"quoted-text",
     {true, true, false,
      "a warning where the quotes enclose the whole name, which is stored without them; an "
      "error where text follows the closing quote, which the reader drops"},
     "a station name or sign text in double quotes: the reader takes them for the field's "
     "delimiters",
     esempio("a station name in quotes",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "\"GAMMA\"")),
     "Write the name without quotes."},
    {"same-position", kErrore,
     "a gradient, speed limit or adhesion takes effect on the same cell as the one before it, "
     "whose value is then lost",
     esempio("two gradients 20 m apart",
             aggiungi(F::linea, "[pendenze]", "pendenza, 7000, 2\npendenza, 7020, 0")),
     "Keep one of the two, or move the second to the next cell."},
    {"scenario-error", kErrore,
     "the exact compile's scenario error under its number alone, for a number the table of "
     "scenario errors lacks",
     senza_esempio("every scenario error the compile sets has a name of its own in the table "
                   "of scenario errors, and check reports it under that name"),
     "See explain for the scenario error's number."},
    {"sidecar-bad-value", kErrore,
     "a sidecar key whose value has the wrong type (a string where a number goes) or lies out "
     "of the key's range: the value is not used, the key takes its default",
     esempio("a braking deceleration of 0 m/s^2",
             aggiungi(F::accessorio, "[train]", "braking_ms2 = 0")),
     "Write a value of the key's type within its range (docs/sidecar.md lists them)."},
    {"sidecar-coach-count", kAvviso,
     "the sidecar's consist has another number of coaches (vehicles behind its first group) than "
     "the train file's `numero vetture`: the simulator gets the train file's, the running times "
     "take the consist",
     esempio("a consist of a locomotive and two coaches for a train file of six",
             aggiungi(F::accessorio, "[train]",
                      "vehicles = [{ mass_t = 84, length_m = 19, rotating_mass_factor = 1.1, "
                      "resistance = \"locomotive\" }, { count = 2, mass_t = 48, length_m = 26, "
                      "rotating_mass_factor = 1.04, resistance = \"passenger_coach\" }]")),
     "Give the consist as many coaches as the train file, or the train file as many as the "
     "consist."},
    {"sidecar-missing-keys", {false, false, true, {}},
     "keys the sidecar does not give, listed once: each takes its default",
     esempio("a sidecar that gives the train's rank alone",
             sostituisci(F::accessorio, "rank", "rank = \"C\"")),
     "Nothing, where the defaults suit the train; otherwise give the keys."},
    {"sidecar-not-utf-8", kErrore,
     "the sidecar holds bytes that are not UTF-8, usually Windows-1252 text: a TOML file is "
     "UTF-8, so it is not read and every key takes its default",
     esempio("a sidecar that starts with the letter a-grave saved as Windows-1252",
             anteponi(F::accessorio, "\xE0")),
     "Save the sidecar as UTF-8 (the description files stay Windows-1252)."},
    {"sidecar-syntax", kErrore,
     "the sidecar is not TOML (a value without quotes, a key given twice, a table left open): it "
     "is not read, every key takes its default",
     esempio("a unit written after a number",
             aggiungi(F::accessorio, "[train]", "power_kw = 4200 kW")),
     "Mend the text where the message points; units belong in the key's name, not the value."},
    {"sidecar-unknown-key",
     {true, true, false,
      "an error where a known key or table was plainly meant (the same name in other capitals, "
      "or a key of another table), whose value is then lost; a warning otherwise"},
     "a key or table the sidecar does not have, often a misspelt one: it is passed over",
     esempio("a misspelt locomotive mass",
             aggiungi(F::accessorio, "[train]", "locomotive_mas_t = 84.0")),
     "Spell the key as the hint says, or remove it."},
    {"sidecar-unused-key", kAvviso,
     "a sidecar key given with another that stands in its place (a power with an effort "
     "curve): it is not used",
     esempio("a power given with an effort curve",
             aggiungi(F::accessorio, "[train]",
                      "power_kw = 4200\neffort_curve_kn = [[0, 250], [160, 80]]")),
     "Remove the key the message names, or the curve if the key is what the train has."},
    {"slowdown-without-board",
     {true, true, false,
      "a warning as a rule; an error where the slowdown asks for approach cells (f_ta), which "
      "are then lost"},
     "a slowdown that starts within the first 1500 m gets no warning board: the driver meets it "
     "unwarned",
     esempio("a slowdown at 1000 m",
             aggiungi(F::treno, "[rallentamenti]", "rallentamento, 1000, 60, 200, 0, 0, 0")),
     "Start the slowdown after 1500 m, or accept that it comes unannounced."},
    {"slowdowns-overlap", kErrore,
     "a slowdown overlaps the previous one: the simulator cannot hold one slowdown inside "
     "another",
     esempio("a slowdown that starts inside the previous one",
             aggiungi(F::treno, "[rallentamenti]",
                      "rallentamento, 17000, 60, 500, 0, 0, 0\n"
                      "rallentamento, 17200, 60, 500, 0, 0, 0")),
     "Merge the two slowdowns, or end the first before the second starts."},
    {"speed-past-trains", kAvviso,
     "a speed limit or slowdown speed past any train's (400 km/h): it compiles as written, but "
     "is most likely a digit too many",
     esempio("a speed limit of 800 km/h",
             aggiungi(F::treno, "[vel_limite]", "velocita' limite, 13000, 800")),
     "Check the speed: km/h, as a train runs."},
    {"station-name-shared", kAvviso,
     "two stations share one name: often a station copied to a new place with its old name "
     "kept; it compiles as written",
     esempio("a station copied with the name BETA kept",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, BETA")),
     "Give the copied station its own name."},
    {"text-cut-by-comma", kErrore,
     "a comma inside a station name or sign text: the reader keeps only the part before it",
     esempio("a station name with a comma",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "S. MARIA, NOVELLA")),
     "Remove the comma from the name."},
    {"time-backwards", kErrore,
     "a time of the timetable comes before the one before it (a stop's arrival, that is its "
     "departure less its stop time, before the previous departure; a passing time; the "
     "sidecar's arrival before the last departure), and no run past midnight explains it: the "
     "blame goes to the time out of line with both its neighbours",
     esempio("a stop at 07:50:00 after the departure at 08:00:00",
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 30, 7, 50, 0, GAMMA\n"
                         "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")),
     "Correct the time: most often a digit mistyped."},
    {"time-long-leg", kAvviso,
     "a time of the timetable comes 12 hours or more after the one before it: the compile takes "
     "it as written, and the leg is given half a day or more, as no timetable means",
     esempio("a stop at 23:20:00 typed for 08:20:00",
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 30, 23, 20, 0, GAMMA\n"
                         "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 23, 40, 0, BETA")),
     "Correct the hour: most often a digit mistyped."},
    {"time-past-midnight", kInformazione,
     "a time of the timetable reads earlier than the one before it, but by more than 12 hours: "
     "the run goes on past midnight, and the timetable takes it as the next day",
     esempio("a departure at 23:55:00 and a stop at 00:06:00",
             sostituisci(F::treno, "stazione, 0,",
                         "stazione, 0, 8, 400, 0, 0, 0, 4, 0, 0, 2, 1, 0, 1, 23, 55, 0, ALFA"),
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 30, 0, 6, 0, GAMMA\n"
                         "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")),
     "Nothing, if the train does run past midnight; otherwise correct the time."},
    {"timetable-little-slack", kInformazione,
     "the fastest run the train can make keeps the timetable with under 3 % of its time to "
     "spare: a driver who loses a few seconds anywhere arrives late",
     esempio("a stop 5 min 40 s after the start, 7.9 km on, which the fastest run needs 5 min 32 s for",
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 30, 8, 6, 10, GAMMA\n" "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")),
     "Give the leg more time (some 3-7 % of the fastest run, plus 1.5 min every 100 km, is "
     "common practice), or check the train's data in its sidecar file."},
    {"timetable-too-tight", kAvviso,
     "the fastest run the train can make between two stops (its power, resistance, the "
     "gradients, curves and limits, braking at the service rate), or up to a station it "
     "passes at the time the timetable writes, takes longer than the timetable gives: the "
     "driver can never be on time",
     esempio("a stop 2 min 30 s after the start, 7.9 km on",
             sostituisci(F::treno, "stazione, 15000",
                         "stazione, 8000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 30, 8, 3, 0, GAMMA\n" "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")),
     "Give the leg the time `scenario_tool timetable` shows it needs, or check the train's data "
     "in its sidecar file."},
    {"train-too-weak", kAvviso,
     "the train's data in the sidecar leave it unable to start on the level, or to go there "
     "faster than a crawl: mostly a value in another unit (a power in MW), so that every leg "
     "crawls or stalls; said at the line of the value that binds it, and beside each leg it "
     "spoils",
     esempio("a power written in MW", aggiungi(F::accessorio, "[train]", "power_kw = 3.5")),
     "Write each value in its key's unit (docs/sidecar.md lists them)."},
    {"unclosed-quote", kErrore,
     "a field opens with a double quote that the line does not close: the reader swallows the "
     "following lines",
     esempio("a station name with an opening quote only",
             aggiungi(F::treno, "[stazioni]",
                      "stazione, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, "
                      "\"GAMMA")),
     "Close the quote, or remove it."},
    {"unknown-keyword", kErrore, "a line whose keyword the reader does not know: it skips the line",
     esempio("a misspelt station keyword",
             aggiungi(F::treno, "[stazioni]",
                      "stazone, 17000, 28, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 8, 30, 0, GAMMA")),
     "Spell the keyword as the hint says."},
    {"unknown-section",
     {true, true, false,
      "an error where the misspelt header holds a keyword, which the reader then reads as an "
      "entry; otherwise a warning"},
     "a section header the file does not have; the reader passes over headers, so only the name "
     "is suspect, unless it holds a keyword (\"[segnale]\"), which the reader reads as an entry",
     esempio("a misspelt section header", sostituisci(F::treno, "[stazioni]", "[stazoni]")),
     "Spell the header as the hint says."},
    {"unreadable-file", kErrore,
     "a description file the live viewer cannot read (missing, no file, not readable, or "
     "changed while it was read): it shows no model, only this",
     senza_esempio("the live viewer alone gives it, for a file it cannot read; check says "
                   "`missing-file` for a file that is not there"),
     "Put the file where the viewer looks for it, readable, or save it again."},
    {"value-changed", kErrore,
     "a value the compile stores otherwise than written: rounded to its step (speed limits and "
     "board speeds to 5 km/h), cut to its width, a board's left-hand speed carried into the "
     "right-hand one, a signal's time; the message gives the value stored and the value to "
     "write",
     esempio("a speed limit of 82 km/h, stored as 80",
             aggiungi(F::treno, "[vel_limite]", "velocita' limite, 15000, 82")),
     "Write the value the message gives."},
    {"wrong-separator", kErrore,
     "fields parted by tabs, \";\" or \"#\" instead of commas: the reader takes the line as one "
     "field, or fails on a number",
     esempio("a gradient with its fields parted by semicolons",
             aggiungi(F::linea, "[pendenze]", "pendenza; 7000; 2")),
     "Part the fields with commas."},
});

// Checks at compile time that the codes ascend strictly from row to row. A new row must therefore
// be inserted at its sorted place, not appended at the end of the table. Otherwise the
// `static_assert` below stops the build.
constexpr bool in_ordine() {
  // The loop starts at 1 so that each row is compared with the one before it. A table of zero or
  // one rows never enters the loop and counts as ordered.
  for (std::size_t i = 1; i < kVoci.size(); ++i) {
    // The test is a strict `<`, so two neighbouring rows with the same code fail just as a
    // misordered pair does. This rules out duplicate codes. `voce_diagnostica` relies on that to
    // find a single matching row.
    if (!(kVoci[i - 1].sigla < kVoci[i].sigla)) return false;
  }
  // This point is reached only when every adjacent pair ascends. Since the ordering is transitive,
  // that makes the whole table sorted with no duplicates.
  return true;
}
// The order is that of the code comparison, not a dictionary's. A hyphen sorts below every
// lowercase letter, so `time-past-midnight` comes before `timetable-little-slack`: the strings
// first differ at position 4, where '-' meets 't'. Likewise `missing-end` precedes `missing-entry`
// because 'd' is below 't'. When placing a new code, compare it character by character against its
// neighbours.
static_assert(in_ordine(), "the table is kept in alphabetical order of code");

// Checks at compile time that every row's severity is coherent. A row must have at least one
// severity flag. It must have a non-empty `quando` text exactly when it has more than one flag,
// because that text is what tells a reader which severity applies in which case.
constexpr bool con_gravita() {
  // Runs over every row, including those that use the shared constants `kErrore`, `kAvviso`,
  // `kInformazione` and `kDocumento`. A change to one of those constants is checked for every row
  // that uses it.
  for (const VoceDiagnostica& v : kVoci) {
    // Counts the flags the row sets, from 0 to 3. Each `bool` is turned into 0 or 1 so that the
    // three can be added.
    const int quante = (v.gravita.errore ? 1 : 0) + (v.gravita.avviso ? 1 : 0) +
                       (v.gravita.informazione ? 1 : 0);
    // The row fails in two cases: when it has no flag at all, or when "more than one flag" and
    // "has a condition text" disagree. For `lands-on-cell`, `{false, true, true, "..."}` gives 2
    // flags with text, so both sides are true and it passes. `kErrore` gives 1 flag with empty
    // text, so both sides are false and it passes. One flag with text, or two flags without text,
    // would stop the build. Three flags with text would also pass.
    if (quante == 0 || (quante > 1) != !v.gravita.quando.empty()) return false;
  }
  // Every row has been checked by this point. The table is consistent.
  return true;
}
// If a row is reduced to a single severity, its condition text must go too, for example by
// replacing the inline value with `kErrore` or `kAvviso`. If a row gains a second severity, it
// needs text saying when each applies. Otherwise compilation stops here.
static_assert(con_gravita(),
              "every code has a severity, and a code with two says when each applies");

}  // namespace

// Hands out the whole table as a read-only span over the static array. The span stays valid for
// the whole run and needs no freeing. Its size is the number of rows, and it lists codes in the
// sorted order the first assertion guarantees, so callers that print it need not sort it again.
std::span<const VoceDiagnostica> voci_diagnostica() { return kVoci; }

// Finds the row for one code, or returns null when no row has it. The match is exact and
// case-sensitive: the code must be written as the table writes it, lowercase and hyphenated. The
// returned pointer points into the static table, so it stays valid and must not be freed.
const VoceDiagnostica* voce_diagnostica(std::string_view sigla) {
  // This is a linear search from the first row, so a code costs at most one comparison per row.
  // Because the codes are unique, the first match is the only one. The lambda captures `sigla` by
  // copy, which copies the view and not the characters it refers to.
  const auto trovata = std::find_if(kVoci.begin(), kVoci.end(),
                                    [sigla](const VoceDiagnostica& v) { return v.sigla == sigla; });
  // The `end` test comes first, since dereferencing the end iterator is undefined. Only a found
  // row is turned into a pointer, through `&*`, to the element in `kVoci`.
  return trovata == kVoci.end() ? nullptr : &*trovata;
}

}  // namespace gs
