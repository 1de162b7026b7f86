// The fourth fuzz target: arbitrary bytes as a scenario archive, read by the
// zip reader and held against its manifest by verify's checks, and by
// scenario_tool verify itself: the paths an author takes on an archive they
// did not make.
//
// The reader must either give entries back or throw ErroreArchivio, within
// its caps; the checks must give a list of problems and let nothing escape;
// the tool must end with status 0 or 1.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "archive/archivio_zip.h"
#include "archive/verifica_archivio.h"
#include "apps/scenario_tool/strumento.h"
#include "banco.h"

namespace gs {
namespace {

using fuzz::controlla;
using fuzz::scoperta;

// Output that goes nowhere, as fast as it can.
class Scarico : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void prova(const Cartella& cartella, std::string_view byte) {
  try {
    const LimitiArchivio limiti{16, 1u << 20, 4u << 20};
    const auto voci = leggi_zip(byte, limiti);
    controlla(voci.size() <= limiti.voci, "more entries than the cap");
    std::uint64_t totali = 0;
    for (const VoceArchivio& voce : voci) {
      controlla(voce.byte.size() <= limiti.byte_voce, voce.nome + ": more bytes than the cap");
      totali += voce.byte.size();
    }
    controlla(totali <= limiti.byte_totali, "more bytes in all than the cap");
  } catch (const ErroreArchivio&) {
  } catch (const std::exception& guasto) {
    scoperta(std::string("the zip reader let out: ") + guasto.what());
  }
  try {
    const VerificaArchivio v = verifica_archivio(byte);
    controlla(v.buona() == v.problemi.empty(), "a verdict that disagrees with its problems");
  } catch (const std::exception& guasto) {
    scoperta(std::string("verify's checks let out: ") + guasto.what());
  }
  const std::string percorso = cartella.file("archivio.zip");
  fuzz::scrivi(percorso, byte);
  Scarico scarico;
  std::ostream nulla(&scarico);
  int stato = 0;
  try {
    stato = esegui_scenario_tool({"verify", percorso}, cartella.disco(), nulla, nulla);
  } catch (const std::exception& guasto) {
    scoperta(std::string("verify let out: ") + guasto.what());
  }
  controlla(stato == 0 || stato == 1, "verify ended with status " + std::to_string(stato));
}

}  // namespace
}  // namespace gs

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  static const gs::fuzz::Banco banco;
  gs::prova(banco.cartella(), std::string_view(reinterpret_cast<const char*>(dati), dimensione));
  return 0;
}
