// A zip archive held whole: a small archive as the writer makes it, then
// cut short, its records made to lie or disagree, bytes slipped in or taken
// out; each refused, saying why. And what is sound but not what the writer
// makes (a comment, a zip64 end record) still read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/archivio_zip.h"
#include "archive/formato_zip.h"
#include "archive/struttura_zip.h"
#include "archive/verifica_archivio.h"
#include "base/codifica_le.h"

namespace gs {
namespace {

// The three entries the cases below change; most of them work on the second, due.txt, so that one
// entry lies before it and one after, and the error messages name it.
const std::vector<VoceArchivio> kVoci = {
    {"uno.txt", "the first entry, the first entry, the first entry\n"},
    {"due.txt", "the second"},
    {"tre.txt", "and the third"},
};

// Reads a little-endian T at byte offset p of z; p plus the width of T must lie inside z, as the
// offsets from mappa do for the sound archive.
template <NumeroLe T>
T leggi(const std::string& z, std::size_t p) {
  return prendi_le<T>(z.data() + p);
}

template <NumeroLe T>
void metti(std::string& z, std::size_t p, T valore) {
  metti_le(z.data() + p, valore);
}

// Writes a 64-bit value as two little-endian 32-bit halves, low first: 1ull << 40 puts 0 at p and
// 0x100 at p + 4.
void metti64(std::string& z, std::size_t p, std::uint64_t valore) {
  metti(z, p, static_cast<std::uint32_t>(valore));
  metti(z, p + 4, static_cast<std::uint32_t>(valore >> 32));
}

// Where the records of an archive with no comment lie.
struct Mappa {
  // Every offset here counts from the first byte of the archive.
  std::size_t fine = 0;      // the end record
  std::size_t centrale = 0;  // the central directory
  std::vector<std::size_t> voci;    // each central entry
  std::vector<std::size_t> locali;  // each local header, in the central order
  // Each one is taken to be the 16 bytes just before the next local header, or before the central
  // directory for the last entry.
  std::vector<std::size_t> descrittori;  // each data descriptor (with its signature)
};

// Builds the map by reading the end record from the last fine::kByte bytes and stepping through
// the central directory one entry at a time. It only fits an archive without a trailing comment,
// as scrivi_zip writes it.
Mappa mappa(const std::string& z) {
  Mappa m;
  // With a comment after the end record, this offset would land inside the comment; mappa is only
  // called on archives without one.
  m.fine = z.size() - zip::fine::kByte;
  m.centrale = leggi<std::uint32_t>(z, m.fine + zip::fine::kInizioCentrale);
  std::size_t p = m.centrale;
  // The count is read again from z on each pass, so the loop follows whatever count the end record
  // holds.
  for (std::uint16_t i = 0; i < leggi<std::uint16_t>(z, m.fine + zip::fine::kVoci); ++i) {
    m.voci.push_back(p);
    m.locali.push_back(leggi<std::uint32_t>(z, p + zip::centrale::kInizioLocale));
    // A central entry is its fixed part plus its name, extra field and comment, each as long as
    // its own length field says.
    p += zip::centrale::kByte + leggi<std::uint16_t>(z, p + zip::centrale::kLunghezzaNome) +
         leggi<std::uint16_t>(z, p + zip::centrale::kLunghezzaExtra) +
         leggi<std::uint16_t>(z, p + zip::centrale::kLunghezzaCommento);
  }
  for (std::size_t i = 0; i < m.locali.size(); ++i) {
    // Entry i's data and descriptor end where entry i + 1's local header begins; the last entry's
    // end where the central directory begins.
    const std::size_t dopo = i + 1 < m.locali.size() ? m.locali[i + 1] : m.centrale;
    // 4 bytes of signature, then the CRC at +4, the compressed size at +8 and the size at +12: the
    // offsets the cases below change.
    m.descrittori.push_back(dopo - 16);  // the writer's: signature, CRC, two 32-bit sizes
  }
  return m;
}

// `quanti` bytes slipped in at `dove`, every offset past it moved on.
void inserisci(std::string& z, std::size_t dove, std::size_t quanti) {
  // The map is taken before the insertion, so every offset in it is still an offset of the
  // unchanged bytes.
  const Mappa m = mappa(z);
  for (const std::size_t voce : m.voci) {
    const auto inizio = leggi<std::uint32_t>(z, voce + zip::centrale::kInizioLocale);
    // An entry that starts exactly at `dove` moves too, so the new bytes come before it: inserting
    // 5 at locali[1] moves entries 1 and 2 on by 5 and leaves entry 0 where it is.
    if (inizio >= dove) {
      metti(z, voce + zip::centrale::kInizioLocale, static_cast<std::uint32_t>(inizio + quanti));
    }
  }
  // The central directory always moves, so `dove` must be at or before it.
  metti(z, m.fine + zip::fine::kInizioCentrale, static_cast<std::uint32_t>(m.centrale + quanti));
  // The fields are rewritten before the bytes go in because the positions from the map are only
  // right until the insertion.
  z.insert(dove, quanti, 'x');
}

// A zip64 end record and its locator before the end record, which defers
// all its values to them; `cambia` may make the zip64 record lie.
std::string con_zip64(std::string z, const std::function<void(std::string&, std::size_t)>& cambia) {
  const Mappa m = mappa(z);
  // r holds the zip64 end record, then its locator right after it.
  std::string r(zip::fine64::kByte + zip::localizzatore64::kByte, '\0');
  metti(r, 0, zip::fine64::kFirma);
  // The record's size counts the bytes after this field, so the 4-byte signature and the 8-byte
  // size field itself are left out.
  metti64(r, zip::fine64::kByteRecord, zip::fine64::kByte - 12);
  metti(r, zip::fine64::kVersioneAutore, std::uint16_t{0x031e});
  metti(r, zip::fine64::kVersioneNecessaria, std::uint16_t{45});
  metti64(r, zip::fine64::kVociDisco, m.voci.size());
  metti64(r, zip::fine64::kVoci, m.voci.size());
  // The central directory ends where the end record begins; inserting r after it leaves this size
  // as it is.
  metti64(r, zip::fine64::kByteCentrale, m.fine - m.centrale);
  metti64(r, zip::fine64::kInizioCentrale, m.centrale);
  const std::size_t l = zip::fine64::kByte;
  metti(r, l, zip::localizzatore64::kFirma);
  // The locator points to m.fine, where the zip64 record begins once r has been inserted there.
  metti64(r, l + zip::localizzatore64::kInizio, m.fine);
  metti(r, l + zip::localizzatore64::kDischi, std::uint32_t{1});
  // Called after every sound value is written, so a case's change overwrites one field and leaves
  // the rest correct.
  cambia(r, 0);
  z.insert(m.fine, r);
  // The end record now starts r.size() bytes later.
  const std::size_t fine = m.fine + r.size();
  // All four fields hold the values that defer to the zip64 record, so a reader can only get the
  // counts, size and offset from there.
  metti(z, fine + zip::fine::kVociDisco, zip::kRinvio16);
  metti(z, fine + zip::fine::kVoci, zip::kRinvio16);
  metti(z, fine + zip::fine::kByteCentrale, zip::kRinvio32);
  metti(z, fine + zip::fine::kInizioCentrale, zip::kRinvio32);
  return z;
}

TEST(StrutturaZip, WhatTheWriterMakesIsWholeAndSoundVariantsRead) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  // scrivi_zip writes no comment, so mappa(z) fits this archive.
  const std::string z = scrivi_zip(kVoci);
  const std::vector<VoceCentrale> centrale = struttura_zip(z, {});
  ASSERT_EQ(centrale.size(), 3u);
  EXPECT_EQ(centrale[1].nome, "due.txt");
  EXPECT_EQ(centrale[1].crc, crc32_zip("the second"));
  // The last entry ends exactly where the central directory begins, leaving no bytes between them.
  EXPECT_EQ(centrale[2].fine, mappa(z).centrale);
  EXPECT_EQ(leggi_zip(z), kVoci);
  // An archive with no entries reads back as an empty list.
  EXPECT_EQ(leggi_zip(scrivi_zip({})), std::vector<VoceArchivio>{});
  // A comment after the end record is part of it.
  std::string commento = z + "a comment";
  // The comment is 9 bytes, the length of "a comment"; the map is taken on z, whose end record
  // still starts at the same offset in the copy.
  metti(commento, mappa(z).fine + zip::fine::kLunghezzaCommento, std::uint16_t{9});
  EXPECT_EQ(leggi_zip(commento), kVoci);
  // The end record's values deferred to a zip64 end record.
  EXPECT_EQ(leggi_zip(con_zip64(z, [](std::string&, std::size_t) {})), kVoci);
  // The CRC-32 zip computes ("123456789" is its check value).
  EXPECT_EQ(crc32_zip("123456789"), 0xcbf43926u);
}

TEST(StrutturaZip, RefusesEachHostileArchiveSayingWhy) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  // Each case changes its own copy of this archive; the offsets below all come from its map.
  const std::string buono = scrivi_zip(kVoci);
  const Mappa m = mappa(buono);
  const std::size_t fine = m.fine;
  using Cambio = std::function<void(std::string&)>;
  // Returns a change that adds a zip64 record with field `campo` set to `valore`; campo and valore
  // are captured by value because the change runs later, in the loop.
  const auto zip64 = [](std::size_t campo, std::uint64_t valore) -> Cambio {
    return [campo, valore](std::string& z) {
      // The inner lambda can capture by reference because con_zip64 calls it before returning.
      z = con_zip64(z, [&](std::string& r, std::size_t) { metti64(r, campo, valore); });
    };
  };
  const auto campo16 = [](std::size_t p, std::uint16_t valore) -> Cambio {
    return [p, valore](std::string& z) { metti(z, p, valore); };
  };
  const auto campo32 = [](std::size_t p, std::uint32_t valore) -> Cambio {
    return [p, valore](std::string& z) { metti(z, p, valore); };
  };
  // Adds one to the 32-bit field at p, whatever that field already holds.
  const auto piu1 = [](std::size_t p) -> Cambio {
    return [p](std::string& z) { metti(z, p, leggi<std::uint32_t>(z, p) + 1); };
  };
  namespace c = zip::centrale;
  namespace l = zip::locale;
  // The true CRC of due.txt, read from the sound archive, so "the CRC lies everywhere" can write
  // the same wrong value into two records.
  const std::uint32_t crc1 = leggi<std::uint32_t>(buono, m.voci[1] + c::kCrc);
  const struct {
    const char* nome;
    Cambio cambio;
    std::string parole;
  } casi[] = {
      // Cut short at each of its records: no end record at the end.
      {"one byte cut", [](std::string& z) { z.pop_back(); }, "no end of central directory"},
      {"the end record cut", [](std::string& z) { z.resize(z.size() - zip::fine::kByte); },
       "no end of central directory"},
      {"cut inside the central directory",
       [&](std::string& z) { z.resize(m.voci[1] + 10); }, "no end of central directory"},
      {"cut inside a local header", [&](std::string& z) { z.resize(m.locali[2] + 10); },
       "no end of central directory"},
      {"bytes after the end record", [](std::string& z) { z += "tail"; },
       "no end of central directory"},
      // The end record lying.
      {"65535 entries for 3", campo16(fine + zip::fine::kVoci, 0xffff),
       "defers its entries to a zip64 end record that is not there"},
      {"one entry more", campo16(fine + zip::fine::kVoci, 4), "counts its entries in two ways"},
      {"one entry more, in both counts",
       [&](std::string& z) {
         // Both counts say 4, so they agree with each other and the reader looks for a fourth
         // entry past the end of the directory.
         metti(z, fine + zip::fine::kVoci, std::uint16_t{4});
         metti(z, fine + zip::fine::kVociDisco, std::uint16_t{4});
       },
       "the central directory ends inside central directory entry 4"},
      {"one entry fewer, in both counts",
       [&](std::string& z) {
         // With both counts at 2, the third entry's bytes are left over in the central directory.
         metti(z, fine + zip::fine::kVoci, std::uint16_t{2});
         metti(z, fine + zip::fine::kVociDisco, std::uint16_t{2});
       },
       "bytes of the central directory belong to no entry"},
      {"the central directory at 2^31", campo32(fine + zip::fine::kInizioCentrale, 1u << 31),
       "does not end where the end record begins"},
      {"the central directory one byte longer", piu1(fine + zip::fine::kByteCentrale),
       "does not end where the end record begins"},
      {"another disk", campo16(fine + zip::fine::kDisco, 1), "spans several disks"},
      // The zip64 end record lying.
      {"zip64: 2^40 entries", zip64(zip::fine64::kVoci, 1ull << 40), "counts its entries"},
      {"zip64: 2^40 entries, in both counts",
       [](std::string& z) {
         // Both zip64 counts agree at 2^40, so the refusal comes from the limit on entries, not
         // from the counts disagreeing.
         z = con_zip64(z, [](std::string& r, std::size_t) {
           metti64(r, zip::fine64::kVoci, 1ull << 40);
           metti64(r, zip::fine64::kVociDisco, 1ull << 40);
         });
       },
       "more than 256 entries"},
      {"zip64: a central directory of 2^60 bytes", zip64(zip::fine64::kByteCentrale, 1ull << 60),
       "does not end where the end record begins"},
      {"zip64: the central directory at 2^40", zip64(zip::fine64::kInizioCentrale, 1ull << 40),
       "does not end where the end record begins"},
      {"zip64: a record size that lies", zip64(zip::fine64::kByteRecord, 1000),
       "does not end where its locator begins"},
      {"zip64: the locator pointing elsewhere",
       zip64(zip::fine64::kByte + zip::localizzatore64::kInizio, 4),
       "points to no zip64 end record"},
      // A central entry lying, or its local header disagreeing with it.
      {"a local header's offset moved", piu1(m.voci[1] + c::kInizioLocale),
       "due.txt: no local header where its central entry says"},
      {"an offset deferred to no zip64 field", campo32(m.voci[1] + c::kInizioLocale, 0xffffffff),
       "due.txt: a size or offset defers to a zip64 extra field that is not there"},
      {"the local name differs", [&](std::string& z) { z[m.locali[1] + l::kByte] = 'D'; },
       "due.txt: its local header names Due.txt"},
      {"the local compressed size differs", piu1(m.locali[1] + l::kCompressi),
       "due.txt: its local header and its central entry disagree on its CRC or sizes"},
      {"the local size differs", piu1(m.locali[1] + l::kByteVoce),
       "due.txt: its local header and its central entry disagree"},
      {"the local CRC differs", piu1(m.locali[1] + l::kCrc),
       "due.txt: its local header and its central entry disagree"},
      {"the local method differs", campo16(m.locali[1] + l::kMetodo, 0),
       "due.txt: its local header has another method"},
      {"the local flags differ", campo16(m.locali[1] + l::kFlag, 0),
       "due.txt: its local header has other flags"},
      {"the central size lies", piu1(m.voci[1] + c::kByteVoce),
       "due.txt: its local header and its central entry disagree"},
      {"the compressed size lies everywhere",
       [&](std::string& z) {
         // Offset 8 in the descriptor is its compressed size; both it and the central entry lose
         // one byte.
         for (const std::size_t p : {m.voci[1] + c::kCompressi, m.descrittori[1] + 8}) {
           metti(z, p, leggi<std::uint32_t>(z, p) - 1);
         }
       },
       "due.txt: its data descriptor disagrees with its central entry"},
      {"encrypted",
       [&](std::string& z) {
         // Bit 0 of the flags marks encryption; it is set in the central entry and the local
         // header alike, so the flags still agree and only the encryption is refused.
         for (const std::size_t p : {m.voci[1] + c::kFlag, m.locali[1] + l::kFlag}) {
           metti(z, p, static_cast<std::uint16_t>(leggi<std::uint16_t>(z, p) | 1));
         }
       },
       "due.txt: encrypted"},
      // The data descriptor lying, alone or with the central entry.
      {"the descriptor's CRC lies", piu1(m.descrittori[1] + 4),
       "due.txt: its data descriptor disagrees with its central entry"},
      {"the descriptor's size lies", piu1(m.descrittori[1] + 12),
       "due.txt: its data descriptor disagrees with its central entry"},
      {"the CRC lies everywhere",
       [&](std::string& z) {
         // The central entry and the descriptor both hold the same wrong CRC, so no two records
         // disagree and the fault only shows when the data are decompressed.
         metti(z, m.voci[1] + c::kCrc, crc1 ^ 1);
         metti(z, m.descrittori[1] + 4, crc1 ^ 1);
       },
       "due.txt: cannot be read (ZIP bad CRC"},
      {"the size lies everywhere",
       [&](std::string& z) {
         // All three records agree on a size one byte too large, so the fault only shows when the
         // data are inflated.
         for (const std::size_t p :
              {m.voci[1] + c::kByteVoce, m.locali[1] + l::kByteVoce, m.descrittori[1] + 12}) {
           metti(z, p, leggi<std::uint32_t>(z, p) + 1);
         }
       },
       "due.txt: cannot be read (ZIP uncompressed data is wrong size"},
      // Bytes in no entry, or in two.
      {"bytes between two entries", [&](std::string& z) { inserisci(z, m.locali[1], 5); },
       "5 bytes at offset " + std::to_string(m.locali[1]) + " belong to no entry (before due.txt)"},
      {"bytes before the first entry", [](std::string& z) { inserisci(z, 0, 3); },
       "3 bytes at offset 0 belong to no entry (before uno.txt)"},
      {"bytes before the central directory", [&](std::string& z) { inserisci(z, m.centrale, 7); },
       "7 bytes at offset " + std::to_string(m.centrale) + " belong to no entry (before the"},
      {"bytes after an entry's deflated data, its sizes grown to them",
       [&](std::string& z) {
         // Three bytes go in right after due.txt's deflated data, before its descriptor; only
         // later offsets move.
         inserisci(z, m.descrittori[1], 3);
         // The map is taken again because the descriptors and the central directory have moved.
         const Mappa dopo = mappa(z);
         // Both compressed sizes grow by the 3 bytes, so the records account for every byte and
         // only inflating the data finds the extra ones.
         for (const std::size_t p : {dopo.voci[1] + c::kCompressi, dopo.descrittori[1] + 8}) {
           metti(z, p, leggi<std::uint32_t>(z, p) + 3);
         }
       },
       "due.txt: cannot be read (ZIP compressed data is wrong size"},
      {"an entry read twice",
       [&](std::string& z) {
         // The third entry is the second's name and data again, its offset the second's.
         z = scrivi_zip({kVoci[0], kVoci[1], kVoci[1]});
         // The third entry's name and data already match the second's, so pointing its offset at
         // the second's local header passes the header checks and leaves only the overlap to find.
         const Mappa doppio = mappa(z);
         metti(z, doppio.voci[2] + c::kInizioLocale, static_cast<std::uint32_t>(doppio.locali[1]));
       },
       "due.txt: overlaps the entry before it"},
  };
  // Each case starts from a fresh copy of the sound archive.
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    std::string z = buono;
    caso.cambio(z);
    try {
      // Any exception other than ErroreArchivio escapes the test and fails it.
      leggi_zip(z);
      ADD_FAILURE() << "read";
    } catch (const ErroreArchivio& errore) {
      // The expected words need only appear somewhere in the message, so they can be the start of
      // a longer text.
      EXPECT_NE(std::string(errore.what()).find(caso.parole), std::string::npos) << errore.what();
    }
    // verify says the same, in one line.
    const VerificaArchivio v = verifica_archivio(z);
    ASSERT_EQ(v.problemi.size(), 1u) << testing::PrintToString(v.problemi);
    EXPECT_NE(v.problemi.front().find(caso.parole), std::string::npos) << v.problemi.front();
  }
}

// Tests only the name and kind checks on central entries built by hand, so no archive library is
// needed and nothing is skipped.
TEST(StrutturaZip, NamesAndKindsUnfitForAScenario) {
  // Builds an entry with the given host and puts the Unix mode in the upper 16 bits of its
  // external attributes.
  const auto voce = [](std::string nome, std::uint8_t host, std::uint32_t modo) {
    VoceCentrale v;
    v.nome = std::move(nome);
    v.host = host;
    v.attributi_esterni = modo << 16;
    return v;
  };
  const struct {
    VoceCentrale voce;
    const char* perche;  // or none for a fit entry
  } casi[] = {
      {voce("Brisca_Nolte_52806.sim", zip::kHostUnix, 0100644), nullptr},
      {voce("sub/a..b/c.txt", zip::kHostUnix, 0100755), nullptr},
      {voce("made_on_dos.txt", 0, 0), nullptr},
      {voce("../../x", zip::kHostUnix, 0100644), "\"..\" as a part of its name"},
      {voce("a/..", zip::kHostUnix, 0100644), "\"..\" as a part of its name"},
      {voce("/etc/x", zip::kHostUnix, 0100644), "an absolute name"},
      {voce("a\\b", zip::kHostUnix, 0100644), "a backslash in its name"},
      {voce("C:x", zip::kHostUnix, 0100644), "a drive letter in its name"},
      {voce(std::string("a\0b", 3), zip::kHostUnix, 0100644), "a control byte in its name"},
      {voce("a\x1b[2Jb", zip::kHostUnix, 0100644), "a control byte in its name"},
      {voce("", zip::kHostUnix, 0100644), "an empty name"},
      {voce("link", zip::kHostUnix, 0120777), "a symbolic link, not a plain file"},
      {voce("fifo", zip::kHostUnix, 0010644), "a FIFO, not a plain file"},
      {voce("tty", zip::kHostUnix, 0020666), "a device, not a plain file"},
      {voce("disk", zip::kHostUnix, 0060660), "a device, not a plain file"},
      {voce("dir", zip::kHostUnix, 0040755), "a directory, not a plain file"},
      {voce("dir/", 0, 0), "a directory, not a plain file"},
      {voce("suid", zip::kHostUnix, 0104755), "mode 0104755 has a setuid, setgid or sticky bit"},
      {voce("sticky", zip::kHostUnix, 0101644), "mode 0101644 has a setuid"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.voce.nome);
    const std::optional<std::string> nome = nome_pericoloso(caso.voce.nome);
    const std::optional<std::string> tipo = non_file_semplice(caso.voce);
    // The name is checked first, so a bad name's reason wins over the entry's kind.
    const std::optional<std::string> trovato = nome ? nome : tipo;
    if (caso.perche == nullptr) {
      EXPECT_EQ(trovato, std::nullopt);
    } else {
      ASSERT_TRUE(trovato.has_value());
      // Only the start of the reason is compared, so "mode 0101644 has a setuid" matches the
      // longer sentence.
      EXPECT_EQ(trovato->substr(0, std::string(caso.perche).size()), caso.perche);
    }
  }
}

}  // namespace
}  // namespace gs
