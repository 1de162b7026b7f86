#include "archive/struttura_zip.h"

#include <algorithm>
#include <array>

#include "archive/formato_zip.h"
#include "base/codifica_le.h"
#include "base/testo_utf8.h"

namespace gs {
namespace {

// Every read below is preceded by a check that its bytes are there.
std::uint16_t u16(std::string_view z, std::uint64_t p) {
  return prendi_le<std::uint16_t>(z.data() + p);
}
std::uint32_t u32(std::string_view z, std::uint64_t p) {
  return prendi_le<std::uint32_t>(z.data() + p);
}
std::uint64_t u64(std::string_view z, std::uint64_t p) {
  return u32(z, p) | (static_cast<std::uint64_t>(u32(z, p + 4)) << 32);
}

// Whether `quanti` bytes from `inizio` lie within the first `limite`.
bool dentro(std::uint64_t inizio, std::uint64_t quanti, std::uint64_t limite) {
  return inizio <= limite && quanti <= limite - inizio;
}

[[noreturn]] void rotto(const std::string& perche) { throw ErroreArchivio(perche); }

// What the end record says, zip64's values taken in.
struct Fine {
  std::uint64_t voci = 0;
  std::uint64_t inizio_centrale = 0;
  std::uint64_t byte_centrale = 0;
  std::uint64_t fine_centrale = 0;  // where the records after the central directory begin
};

// The end record: the last one whose comment ends the archive exactly.
std::uint64_t trova_fine(std::string_view z) {
  if (z.size() < zip::fine::kByte) {
    rotto("not a zip archive (too short for an end of central directory record)");
  }
  const std::uint64_t ultimo = z.size() - zip::fine::kByte;
  const std::uint64_t primo = ultimo > 0xffff ? ultimo - 0xffff : 0;
  for (std::uint64_t p = ultimo + 1; p-- > primo;) {
    if (u32(z, p) == zip::fine::kFirma &&
        p + zip::fine::kByte + u16(z, p + zip::fine::kLunghezzaCommento) == z.size()) {
      return p;
    }
  }
  rotto("not a zip archive (no end of central directory record at its end: cut short?)");
}

// A 16- or 32-bit field of the end record, or its zip64 value where it defers
// to it; the two must agree where both are given.
std::uint64_t campo_fine(std::uint64_t valore, std::uint64_t rinvio,
                         const std::optional<std::uint64_t>& valore64, const char* cosa) {
  if (!valore64) {
    if (valore == rinvio) rotto(std::string("the end record defers its ") + cosa +
                                " to a zip64 end record that is not there");
    return valore;
  }
  if (valore != rinvio && valore != *valore64) {
    rotto(std::string("the end record and the zip64 end record disagree on the ") + cosa);
  }
  return *valore64;
}

// The zip64 end record that the locator before the end record at `p` points
// to, held against it; returns where it begins.
struct Fine64 {
  std::uint64_t inizio = 0;
  std::uint64_t voci = 0;
  std::uint64_t voci_disco = 0;
  std::uint64_t byte_centrale = 0;
  std::uint64_t inizio_centrale = 0;
};

std::optional<Fine64> leggi_fine64(std::string_view z, std::uint64_t p) {
  namespace l = zip::localizzatore64;
  namespace f = zip::fine64;
  if (p < l::kByte || u32(z, p - l::kByte) != l::kFirma) return std::nullopt;
  const std::uint64_t loc = p - l::kByte;
  if (u32(z, loc + l::kDisco) != 0 || u32(z, loc + l::kDischi) > 1) {
    rotto("the archive spans several disks");
  }
  Fine64 r;
  r.inizio = u64(z, loc + l::kInizio);
  if (!dentro(r.inizio, f::kByte, loc) || u32(z, r.inizio) != f::kFirma) {
    rotto("the zip64 locator points to no zip64 end record");
  }
  const std::uint64_t resto = u64(z, r.inizio + f::kByteRecord);
  if (resto < f::kByte - 12 || resto != loc - r.inizio - 12) {
    rotto("the zip64 end record does not end where its locator begins");
  }
  if (u32(z, r.inizio + f::kDisco) != 0 || u32(z, r.inizio + f::kDiscoCentrale) != 0) {
    rotto("the archive spans several disks");
  }
  r.voci_disco = u64(z, r.inizio + f::kVociDisco);
  r.voci = u64(z, r.inizio + f::kVoci);
  r.byte_centrale = u64(z, r.inizio + f::kByteCentrale);
  r.inizio_centrale = u64(z, r.inizio + f::kInizioCentrale);
  return r;
}

Fine leggi_fine(std::string_view z, const LimitiArchivio& limiti) {
  namespace f = zip::fine;
  const std::uint64_t p = trova_fine(z);
  const std::optional<Fine64> f64 = leggi_fine64(z, p);
  const auto o = [&f64](std::uint64_t Fine64::*campo) {
    return f64 ? std::optional<std::uint64_t>((*f64).*campo) : std::nullopt;
  };
  const std::optional<std::uint64_t> disco0 =
      f64 ? std::optional<std::uint64_t>(0) : std::nullopt;
  if (campo_fine(u16(z, p + f::kDisco), zip::kRinvio16, disco0, "disk number") != 0 ||
      campo_fine(u16(z, p + f::kDiscoCentrale), zip::kRinvio16, disco0, "disk number") != 0) {
    rotto("the archive spans several disks");
  }
  Fine r;
  const std::uint64_t voci_disco =
      campo_fine(u16(z, p + f::kVociDisco), zip::kRinvio16, o(&Fine64::voci_disco), "entries");
  r.voci = campo_fine(u16(z, p + f::kVoci), zip::kRinvio16, o(&Fine64::voci), "entries");
  r.byte_centrale = campo_fine(u32(z, p + f::kByteCentrale), zip::kRinvio32,
                               o(&Fine64::byte_centrale), "central directory's size");
  r.inizio_centrale = campo_fine(u32(z, p + f::kInizioCentrale), zip::kRinvio32,
                                 o(&Fine64::inizio_centrale), "central directory's offset");
  r.fine_centrale = f64 ? f64->inizio : p;
  if (voci_disco != r.voci) rotto("the end record counts its entries in two ways");
  if (r.voci > limiti.voci) rotto("more than " + std::to_string(limiti.voci) + " entries");
  if (!dentro(r.inizio_centrale, r.byte_centrale, r.fine_centrale) ||
      r.inizio_centrale + r.byte_centrale != r.fine_centrale) {
    rotto("the central directory (" + std::to_string(r.byte_centrale) + " bytes at offset " +
          std::to_string(r.inizio_centrale) + ") does not end where the end record begins (" +
          std::to_string(r.fine_centrale) + ")");
  }
  if (r.voci * zip::centrale::kByte > r.byte_centrale) {
    rotto("the central directory is too short for its " + std::to_string(r.voci) + " entries");
  }
  return r;
}

// The zip64 values of an entry's header: those of its fields that hold their
// greatest value, in their order; fields that do not keep their value.
struct Campi64 {
  std::uint64_t byte = 0;
  std::uint64_t compressi = 0;
  std::uint64_t inizio = 0;
  bool zip64 = false;  // the extra fields hold a zip64 one
};

// Reads the extra fields `extra` of the entry `nome`, taking zip64 values
// into `c` for the fields at kRinvio32 (`con_inizio`: the header has an
// offset field, as a central entry has).
void leggi_extra(std::string_view extra, Campi64& c, bool con_inizio, const std::string& nome) {
  std::uint64_t p = 0;
  while (p < extra.size()) {
    if (!dentro(p, zip::extra::kByteTesta, extra.size())) {
      rotto(nome + ": its extra fields end inside a field's head");
    }
    const std::uint16_t tipo = u16(extra, p);
    const std::uint16_t quanti = u16(extra, p + 2);
    p += zip::extra::kByteTesta;
    if (!dentro(p, quanti, extra.size())) rotto(nome + ": an extra field runs past its header");
    if (tipo == zip::extra::kZip64) {
      std::uint64_t q = p;
      for (std::uint64_t* campo : {&c.byte, &c.compressi, con_inizio ? &c.inizio : nullptr}) {
        if (campo == nullptr || *campo != zip::kRinvio32) continue;
        if (!dentro(q, 8, p + quanti)) rotto(nome + ": its zip64 extra field is too short");
        *campo = u64(extra, q);
        q += 8;
      }
      c.zip64 = true;
    }
    p += quanti;
  }
  for (const std::uint64_t campo : {c.byte, c.compressi, con_inizio ? c.inizio : 0}) {
    if (campo == zip::kRinvio32 && !c.zip64) {
      rotto(nome + ": a size or offset defers to a zip64 extra field that is not there");
    }
  }
}

// libarchive's words for the methods it knows, as pack's users have seen them.
std::string nome_metodo(std::uint16_t metodo) {
  switch (metodo) {
    case 1: return "shrinking";
    case 6: return "implosion";
    case 9: return "deflation64";
    case 12: return "bzip";
    case 14: return "lzma";
    case 93: return "zstd";
    case 95: return "xz";
    case 98: return "ppmd8";
    default: return "method " + std::to_string(metodo);
  }
}

// The central entry at `p`, within the central directory ending at `fine`;
// `p` moves past it.
VoceCentrale leggi_centrale(std::string_view z, std::uint64_t& p, std::uint64_t fine,
                            std::size_t numero) {
  namespace c = zip::centrale;
  const std::string quale = "central directory entry " + std::to_string(numero);
  if (!dentro(p, c::kByte, fine)) rotto("the central directory ends inside " + quale);
  if (u32(z, p) != c::kFirma) rotto(quale + " has no signature");
  const std::uint64_t n = u16(z, p + c::kLunghezzaNome);
  const std::uint64_t e = u16(z, p + c::kLunghezzaExtra);
  const std::uint64_t k = u16(z, p + c::kLunghezzaCommento);
  if (!dentro(p, c::kByte + n + e + k, fine)) rotto(quale + " runs past the central directory");
  VoceCentrale v;
  v.nome = std::string(z.substr(p + c::kByte, n));
  const std::string nome = testo_visibile(v.nome);
  v.host = static_cast<std::uint8_t>(u16(z, p + c::kVersioneAutore) >> 8);
  v.flag = u16(z, p + c::kFlag);
  v.metodo = u16(z, p + c::kMetodo);
  v.crc = u32(z, p + c::kCrc);
  v.attributi_esterni = u32(z, p + c::kAttributiEsterni);
  Campi64 campi{u32(z, p + c::kByteVoce), u32(z, p + c::kCompressi),
                u32(z, p + c::kInizioLocale), false};
  leggi_extra(z.substr(p + c::kByte + n, e), campi, true, nome);
  v.byte = campi.byte;
  v.compressi = campi.compressi;
  v.inizio = campi.inizio;
  if (u16(z, p + c::kDiscoInizio) != 0) rotto(nome + ": on another disk");
  p += c::kByte + n + e + k;
  return v;
}

// What the archive may hold: no encryption, stored or deflated, within the caps.
void controlla_voce(const VoceCentrale& v, const LimitiArchivio& limiti, std::uint64_t& totali) {
  const std::string nome = testo_visibile(v.nome);
  if (v.flag & (zip::kFlagCifrata | zip::kFlagCifraturaForte | zip::kFlagCentraleCifrata)) {
    rotto(nome + ": encrypted");
  }
  if (v.metodo != zip::kMetodoMemorizzato && v.metodo != zip::kMetodoDeflate) {
    rotto(nome + ": compressed by " + nome_metodo(v.metodo) +
          "; only stored and deflated entries are read");
  }
  if (v.metodo == zip::kMetodoMemorizzato && v.compressi != v.byte) {
    rotto(nome + ": stored, yet its two sizes differ");
  }
  if (v.byte > limiti.byte_voce) {
    rotto(nome + ": more than " + std::to_string(limiti.byte_voce) + " bytes");
  }
  totali += v.byte;
  if (totali > limiti.byte_totali) {
    rotto("the entries hold more than " + std::to_string(limiti.byte_totali) + " bytes");
  }
}

// Whether the data descriptor at `p` (with its signature or without, sizes of
// `larghezza` bytes) says what the central entry says; its length, or 0.
std::uint64_t descrittore(std::string_view z, std::uint64_t p, std::uint64_t limite,
                          std::uint64_t larghezza, const VoceCentrale& v) {
  for (const std::uint64_t firma : {4u, 0u}) {
    const std::uint64_t lunghezza = firma + 4 + 2 * larghezza;
    if (!dentro(p, lunghezza, limite)) continue;
    if (firma != 0 && u32(z, p) != zip::descrittore::kFirma) continue;
    const std::uint64_t q = p + firma;
    const auto taglia = [&](std::uint64_t at) {
      return larghezza == 8 ? u64(z, at) : static_cast<std::uint64_t>(u32(z, at));
    };
    if (u32(z, q) == v.crc && taglia(q + 4) == v.compressi &&
        taglia(q + 4 + larghezza) == v.byte) {
      return lunghezza;
    }
  }
  return 0;
}

// The local header of `v`, held against it; sets where its entry ends, which
// must be before `limite` (where the central directory begins).
void controlla_locale(std::string_view z, VoceCentrale& v, std::uint64_t limite) {
  namespace l = zip::locale;
  const std::string nome = testo_visibile(v.nome);
  if (!dentro(v.inizio, l::kByte, limite) || u32(z, v.inizio) != l::kFirma) {
    rotto(nome + ": no local header where its central entry says (offset " +
          std::to_string(v.inizio) + ")");
  }
  const std::uint64_t p = v.inizio;
  const std::uint64_t n = u16(z, p + l::kLunghezzaNome);
  const std::uint64_t e = u16(z, p + l::kLunghezzaExtra);
  if (!dentro(p, l::kByte + n + e, limite)) rotto(nome + ": its local header is cut short");
  if (z.substr(p + l::kByte, n) != v.nome) {
    rotto(nome + ": its local header names " + testo_visibile(z.substr(p + l::kByte, n)));
  }
  if (u16(z, p + l::kFlag) != v.flag) rotto(nome + ": its local header has other flags");
  if (u16(z, p + l::kMetodo) != v.metodo) rotto(nome + ": its local header has another method");
  Campi64 campi{u32(z, p + l::kByteVoce), u32(z, p + l::kCompressi), 0, false};
  leggi_extra(z.substr(p + l::kByte + n, e), campi, false, nome);
  const std::uint32_t crc = u32(z, p + l::kCrc);
  // With a data descriptor the local header may leave them 0.
  const bool dopo = (v.flag & zip::kFlagDescrittore) != 0;
  const auto concorda = [dopo](std::uint64_t locale, std::uint64_t centrale) {
    return locale == centrale || (dopo && locale == 0);
  };
  if (!concorda(crc, v.crc) || !concorda(campi.compressi, v.compressi) ||
      !concorda(campi.byte, v.byte)) {
    rotto(nome + ": its local header and its central entry disagree on its CRC or sizes");
  }
  const std::uint64_t dati = p + l::kByte + n + e;
  if (!dentro(dati, v.compressi, limite)) {
    rotto(nome + ": its data run past where the central directory begins");
  }
  v.fine = dati + v.compressi;
  if (dopo) {
    const std::uint64_t d = descrittore(z, v.fine, limite, campi.zip64 ? 8 : 4, v);
    if (d == 0) rotto(nome + ": its data descriptor disagrees with its central entry");
    v.fine += d;
  }
}

// Every byte before the central directory in exactly one entry, in order of place.
void controlla_posti(const std::vector<VoceCentrale>& voci, std::uint64_t inizio_centrale) {
  std::vector<const VoceCentrale*> per_posto;
  for (const VoceCentrale& v : voci) per_posto.push_back(&v);
  std::stable_sort(per_posto.begin(), per_posto.end(),
                   [](const VoceCentrale* a, const VoceCentrale* b) {
                     return a->inizio < b->inizio;
                   });
  std::uint64_t atteso = 0;
  for (const VoceCentrale* v : per_posto) {
    const std::string nome = testo_visibile(v->nome);
    if (v->inizio < atteso) rotto(nome + ": overlaps the entry before it");
    if (v->inizio > atteso) {
      rotto(std::to_string(v->inizio - atteso) + " bytes at offset " + std::to_string(atteso) +
            " belong to no entry (before " + nome + ")");
    }
    atteso = v->fine;
  }
  if (atteso != inizio_centrale) {
    rotto(std::to_string(inizio_centrale - atteso) + " bytes at offset " +
          std::to_string(atteso) + " belong to no entry (before the central directory)");
  }
}

std::string ottale(std::uint32_t valore) {
  std::string cifre;
  do {
    cifre.insert(cifre.begin(), static_cast<char>('0' + (valore & 7)));
    valore >>= 3;
  } while (valore != 0);
  return "0" + cifre;
}

constexpr std::array<std::uint32_t, 256> tavola_crc() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

}  // namespace

std::vector<VoceCentrale> struttura_zip(std::string_view z, const LimitiArchivio& limiti) {
  const Fine f = leggi_fine(z, limiti);
  std::vector<VoceCentrale> voci;
  voci.reserve(static_cast<std::size_t>(f.voci));
  std::uint64_t p = f.inizio_centrale;
  std::uint64_t totali = 0;
  for (std::uint64_t i = 0; i < f.voci; ++i) {
    voci.push_back(leggi_centrale(z, p, f.fine_centrale, voci.size() + 1));
    controlla_voce(voci.back(), limiti, totali);
  }
  if (p != f.fine_centrale) {
    rotto(std::to_string(f.fine_centrale - p) +
          " bytes of the central directory belong to no entry");
  }
  for (VoceCentrale& v : voci) controlla_locale(z, v, f.inizio_centrale);
  controlla_posti(voci, f.inizio_centrale);
  return voci;
}

std::optional<std::string> nome_pericoloso(std::string_view nome) {
  if (nome.empty()) return "an empty name";
  for (const char c : nome) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return "a control byte in its name";
  }
  if (nome.front() == '/') return "an absolute name";
  if (nome.find('\\') != std::string_view::npos) return "a backslash in its name";
  const auto lettera = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (nome.size() >= 2 && lettera(nome[0]) && nome[1] == ':') return "a drive letter in its name";
  std::size_t inizio = 0;
  for (;;) {
    const std::size_t barra = nome.find('/', inizio);
    if (nome.substr(inizio, barra - inizio) == "..") return "\"..\" as a part of its name";
    if (barra == std::string_view::npos) break;
    inizio = barra + 1;
  }
  return std::nullopt;
}

std::optional<std::string> non_file_semplice(const VoceCentrale& v) {
  if (v.host == zip::kHostUnix) {
    const std::uint32_t modo = v.attributi_esterni >> 16;
    switch (modo & 0170000) {
      case 0: case 0100000: break;  // no type given, or a regular file
      case 0040000: return "a directory, not a plain file";
      case 0120000: return "a symbolic link, not a plain file";
      case 0010000: return "a FIFO, not a plain file";
      case 0020000: case 0060000: return "a device, not a plain file";
      case 0140000: return "a socket, not a plain file";
      default: return "mode " + ottale(modo) + ", not a plain file";
    }
    if (modo & 07000) return "mode " + ottale(modo) + " has a setuid, setgid or sticky bit";
  }
  if ((v.attributi_esterni & zip::kAttributoDosCartella) != 0 || v.nome.ends_with('/')) {
    return "a directory, not a plain file";
  }
  return std::nullopt;
}

std::uint32_t crc32_zip(std::string_view byte) {
  static constexpr std::array<std::uint32_t, 256> kTavola = tavola_crc();
  std::uint32_t c = 0xffffffffu;
  for (const char b : byte) c = kTavola[(c ^ static_cast<unsigned char>(b)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

}  // namespace gs
