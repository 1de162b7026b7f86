// The writers' output file: opened on a disk for writing with truncation,
// written, closed. Every failure throws ErroreFile naming the operation, the
// path and the system's reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/disco.h"

namespace gs {

// A file open for writing. chiudi() closes the file: it must be called to
// learn whether all bytes reached the system; the destructor only releases
// the file. Making the bytes durable is the set's: CartellaDiLavoro makes
// every file it puts in place durable, all together, before the switch.
class FileUscita {
 public:
  explicit FileUscita(std::unique_ptr<ScritturaFile> file) : file_(std::move(file)) {}

  void scrivi(std::string_view byte) { file_->scrivi(byte); }
  void chiudi() { file_->chiudi(); }

 private:
  std::unique_ptr<ScritturaFile> file_;
};

// Replaces a file: opened for writing with truncation, a missing file is
// created and nothing of an older, longer file survives.
FileUscita sostituisci(Disco& disco, const std::string& percorso);

// A second way into a file being written: another part of it, from byte
// `posizione` on, written alongside the first. Throws ErroreFile.
FileUscita prosegui(Disco& disco, const std::string& percorso, std::uint64_t posizione);

}  // namespace gs
