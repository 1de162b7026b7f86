// The notes file: who made the scenario, how to reach them, where its
// timetable comes from and a word about the train. Windows-1252 text.
#pragma once

#include <string_view>

#include "base/documento_testo.h"
#include "model/nomi_file.h"
#include "base/cartella.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// The project signs the embedded scenario's notes under its own name.
inline constexpr std::string_view kAutoreNote = "genera_scenario";
inline constexpr std::string_view kEmailAutoreNote = "genera_scenario@example.org";

// What the embedded scenario's documents show beyond its description files:
// its line's and stations' names, its train's box, its notes.
TestiDocumenti testi_documenti_incorporati();

// The notes of these texts: the author, the e-mail, the source, the remarks
// line by line, the signature.
ListaRighe righe_note(const TestiDocumenti& testi);

// The 8 lines of the embedded scenario's notes, signed by this author.
ListaRighe righe_note(std::string_view autore, std::string_view email);

// Writes the notes file, CODE_TRAIN_note.txt, into the directory.
void dati_note(const IdentitaScenario& id, const Cartella& cartella);

}  // namespace gs
