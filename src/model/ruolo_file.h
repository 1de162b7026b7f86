// What a scenario's file is to the run and to an archive: one of the two
// description files, a driver document, a compiled file for the simulator, or
// the sidecar beside the description files.
#pragma once

namespace gs {

enum class RuoloFile {
  descrizione,  // read back by the compile; genera_scenario removes it after the run
  documento,    // a driver document, kept
  compilato,    // written by the compile, for the simulator
  accessorio,   // the sidecar (CODE_TRAIN.toml): an author's, never written by a run
};

}  // namespace gs
