#include "data/save_codec.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include <cereal/archives/portable_binary.hpp>
#include <cereal/cereal.hpp>

// Format history; the version of PlayerData covers the records nested in it
// (to add a field, bump it and read the field only from that version on):
//   1: the first format.
//   2: a CRC-32 right after the version, over every other byte of the
//      archive, so that a damaged record is refused instead of read as
//      different numbers; each cell's servingCount after currentUpgrade.
//   3: lastSaveTime (the calendar time of the save) at the end.
//   4: latestSaveTime after it.
//   5: transferBought (the way to the second prison is paid for) after that.
// A save written by a newer build is refused rather than half read.
CEREAL_CLASS_VERSION(PlayerData, 5)

namespace {

constexpr std::uint32_t kPlayerDataVersion = 5;
constexpr std::uint32_t kFirstCheckedVersion = 2;
// The archive's header: the byte order flag and the class version; from
// version 2 the checksum follows.
constexpr std::size_t kVersionOffset = 1;
constexpr std::size_t kCrcOffset = 5;
constexpr std::size_t kBodyOffset = 9;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = MakeCrcTable();

std::uint32_t Crc32Update(std::uint32_t crc, std::string_view bytes) {
    for (unsigned char b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The checksum of a version-2 archive: everything but the checksum itself.
std::uint32_t RecordCrc(std::string_view archive) {
    std::uint32_t crc = 0xFFFFFFFFu;
    crc = Crc32Update(crc, archive.substr(0, kCrcOffset));
    crc = Crc32Update(crc, archive.substr(kBodyOffset));
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t ReadLittle32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

// Smallest archive size of one element, used to refuse length prefixes that
// the remaining bytes cannot possibly hold before anything is allocated.
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kPrisonUpgradeBytes = 8;  // two enumerations
constexpr std::size_t kPrisonEntryBytes =
    4 + 2 + 4 * 4 + 2 * 8;  // key, 2 bools, 4 ints, 2 list sizes (format 1)

struct CorruptSave : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads straight from the decoded bytes and tells how many are left.
class ByteSource : public std::streambuf {
public:
    explicit ByteSource(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
    std::size_t Remaining() const { return static_cast<std::size_t>(egptr() - gptr()); }
};

// Appends straight to a string; cheaper than a string stream for a save per frame.
class StringSink : public std::streambuf {
public:
    explicit StringSink(std::string& out) : out(out) {}

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) out.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        out.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string& out;
};

// The input archive that also knows how many bytes are left.
class CheckedInputArchive : public cereal::PortableBinaryInputArchive {
public:
    CheckedInputArchive(std::istream& stream, const ByteSource& source)
        : cereal::PortableBinaryInputArchive(stream), source(source) {}
    const ByteSource& source;
};

// --- primitives with checks --------------------------------------------------
// Booleans travel as one byte 0 or 1 and enumerations as their 32-bit value,
// so garbage cannot produce a bool or an enumerator that does not exist.

template <class Ar>
void WriteBool(Ar& ar, bool v) {
    ar(static_cast<std::uint8_t>(v ? 1 : 0));
}

template <class Ar>
bool ReadBool(Ar& ar) {
    std::uint8_t b = 0;
    ar(b);
    if (b > 1) throw CorruptSave("bad bool");
    return b == 1;
}

// A stored number that is not finite (NaN, infinity) is a corrupt record.
template <class T, class Ar>
T ReadFinite(Ar& ar) {
    T f{};
    ar(f);
    if (!std::isfinite(f)) throw CorruptSave("bad number");
    return f;
}

template <class Ar>
int ReadInt(Ar& ar) {
    std::int32_t v = 0;
    ar(v);
    return v;
}

template <class Ar, engine::NamedEnum E>
void WriteEnum(Ar& ar, E v) {
    ar(static_cast<std::int32_t>(v));
}

template <engine::NamedEnum E, class Ar>
E ReadEnum(Ar& ar) {
    std::int32_t raw = 0;
    ar(raw);
    for (const auto& [value, name] : engine::EnumNames<E>::values)
        if (static_cast<std::int32_t>(value) == raw) return value;
    throw CorruptSave("bad enumeration member");
}

template <class Ar>
void WriteSize(Ar& ar, std::size_t n) {
    ar(cereal::make_size_tag(static_cast<cereal::size_type>(n)));
}

template <class Ar>
std::size_t ReadSize(Ar& ar, std::size_t minElementBytes) {
    cereal::size_type n = 0;
    ar(cereal::make_size_tag(n));
    // Every load in this file runs inside Deserialize's CheckedInputArchive.
    const std::size_t remaining = dynamic_cast<CheckedInputArchive&>(ar).source.Remaining();
    if (n > remaining / minElementBytes) throw CorruptSave("length beyond the end");
    return static_cast<std::size_t>(n);
}

void CheckVersion(std::uint32_t version, std::uint32_t supported) {
    if (version == 0 || version > supported) throw CorruptSave("unknown format version");
}

template <class Ar>
void WriteInts(Ar& ar, const std::optional<std::vector<int>>& list) {
    WriteBool(ar, list.has_value());
    if (!list) return;
    WriteSize(ar, list->size());
    for (int v : *list) ar(static_cast<std::int32_t>(v));
}

template <class Ar>
void ReadInts(Ar& ar, std::optional<std::vector<int>>& list) {
    if (!ReadBool(ar)) {
        list.reset();
        return;
    }
    const std::size_t n = ReadSize(ar, kIntBytes);
    list.emplace();
    list->reserve(n);
    for (std::size_t i = 0; i < n; ++i) list->push_back(ReadInt(ar));
}

// Nested records are written by plain functions under the one version of
// PlayerData: a per-element class version would cost a lookup per piece of
// furniture on every save.

template <class Ar>
void WritePiece(Ar& ar, const PrisonUpgrade& p) {
    // upgradeModels are scene objects of the designer's furniture, not progress.
    WriteEnum(ar, p.itemType);
    WriteEnum(ar, p.modelType);
}

template <class Ar>
void ReadPiece(Ar& ar, PrisonUpgrade& p) {
    p.itemType = ReadEnum<EPrisonInventory>(ar);
    p.modelType = ReadEnum<EPrisonUpgradeType>(ar);
    p.upgradeModels.clear();
}

template <class Ar>
void WritePieces(Ar& ar, const std::vector<PrisonUpgrade>& pieces) {
    WriteSize(ar, pieces.size());
    for (const auto& p : pieces) WritePiece(ar, p);
}

template <class Ar>
void ReadPieces(Ar& ar, std::vector<PrisonUpgrade>& pieces) {
    const std::size_t n = ReadSize(ar, kPrisonUpgradeBytes);
    pieces.clear();
    pieces.resize(n);
    for (auto& p : pieces) ReadPiece(ar, p);
}

template <class Ar>
void WriteCell(Ar& ar, const PrisonData& d) {
    WriteBool(ar, d.maximumUpgrades);
    WriteBool(ar, d.prisonUnlocked);
    ar(static_cast<std::int32_t>(d.unlockedBedCount), static_cast<std::int32_t>(d.freeBedCount),
       static_cast<std::int32_t>(d.prisonerCount), static_cast<std::int32_t>(d.currentUpgrade),
       static_cast<std::int32_t>(d.servingCount));
    WritePieces(ar, d.brokenItems);
    WritePieces(ar, d.prisonUpgrades);
}

template <class Ar>
void ReadCell(Ar& ar, PrisonData& d, std::uint32_t version) {
    d.maximumUpgrades = ReadBool(ar);
    d.prisonUnlocked = ReadBool(ar);
    d.unlockedBedCount = ReadInt(ar);
    d.freeBedCount = ReadInt(ar);
    d.prisonerCount = ReadInt(ar);
    d.currentUpgrade = ReadInt(ar);
    d.servingCount = version >= 2 ? ReadInt(ar) : d.prisonerCount;
    ReadPieces(ar, d.brokenItems);
    ReadPieces(ar, d.prisonUpgrades);
}

}  // namespace

// cereal finds these by argument-dependent lookup on PlayerData.

template <class Ar>
void save(Ar& ar, const PlayerData& d, std::uint32_t /*version*/) {
    ar(std::uint32_t{0});  // the checksum, filled in by Serialize once the archive is complete
    WriteEnum(ar, d.tutorState);
    WriteBool(ar, d.haptic);
    WriteBool(ar, d.firstStart);
    ar(d.money);
    WriteBool(ar, d.firstStopRaid);
    WriteBool(ar, d.firstCreateMoney);
    ar(static_cast<std::int32_t>(d.prisonerCount), static_cast<std::int32_t>(d.stopRaidCount));
    ar(d.moneyInStack);
    ar(static_cast<std::int32_t>(d.securityLevel), static_cast<std::int32_t>(d.speedLevel),
       static_cast<std::int32_t>(d.stackLevel));
    WriteInts(ar, d.unlockedZones);
    WriteInts(ar, d.unlockedCleaners);
    WriteInts(ar, d.unlockedAdmins);
    WriteInts(ar, d.unlockedPantryWorkers);
    WriteInts(ar, d.unlockedFoodWorkers);
    WriteBool(ar, d.unlockedPrisonSaves.has_value());
    if (d.unlockedPrisonSaves) {
        WriteSize(ar, d.unlockedPrisonSaves->size());
        for (const auto& [id, cell] : *d.unlockedPrisonSaves) {
            ar(static_cast<std::int32_t>(id));
            WriteCell(ar, cell);
        }
    }
    ar(d.lastSaveTime, d.latestSaveTime);
    WriteBool(ar, d.transferBought);
}

template <class Ar>
void load(Ar& ar, PlayerData& d, std::uint32_t version) {
    CheckVersion(version, kPlayerDataVersion);
    if (version >= kFirstCheckedVersion) {
        std::uint32_t crc = 0;
        ar(crc);  // checked by Deserialize over the raw bytes
    }
    d.tutorState = ReadEnum<ETutorState>(ar);
    d.haptic = ReadBool(ar);
    d.firstStart = ReadBool(ar);
    d.money = ReadFinite<float>(ar);
    d.firstStopRaid = ReadBool(ar);
    d.firstCreateMoney = ReadBool(ar);
    d.prisonerCount = ReadInt(ar);
    d.stopRaidCount = ReadInt(ar);
    d.moneyInStack = ReadFinite<float>(ar);
    d.securityLevel = ReadInt(ar);
    d.speedLevel = ReadInt(ar);
    d.stackLevel = ReadInt(ar);
    ReadInts(ar, d.unlockedZones);
    ReadInts(ar, d.unlockedCleaners);
    ReadInts(ar, d.unlockedAdmins);
    ReadInts(ar, d.unlockedPantryWorkers);
    ReadInts(ar, d.unlockedFoodWorkers);
    if (ReadBool(ar)) {
        const std::size_t n = ReadSize(ar, kPrisonEntryBytes);
        auto& saves = d.unlockedPrisonSaves.emplace();
        for (std::size_t i = 0; i < n; ++i) {
            const int id = ReadInt(ar);
            PrisonData cell;
            ReadCell(ar, cell, version);
            // A repeated cell id cannot come from a map; the bytes are damaged.
            if (!saves.emplace(id, std::move(cell)).second) throw CorruptSave("repeated cell id");
        }
    } else {
        d.unlockedPrisonSaves.reset();
    }
    // Older records do not know when they were saved: 0, as in a fresh one.
    d.lastSaveTime = version >= 3 ? ReadFinite<double>(ar) : 0.0;
    d.latestSaveTime = version >= 4 ? ReadFinite<double>(ar) : d.lastSaveTime;
    d.transferBought = version >= 5 && ReadBool(ar);
}

namespace SaveCodec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(in[i]) << 16;
        if (rest == 2) v |= std::uint32_t(in[i + 1]) << 8;
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out(text.size() / 4 * 3 - pad, '\0');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - pad : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t d = 0;
            if (k < digits) {
                d = kDecode[in[i + k]];
                if (d < 0) return std::nullopt;  // outside the alphabet, or '=' before the end
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Canonical form only: the bits that the padding hides must be zero.
        if ((digits == 3 && (v & 0xFF) != 0) || (digits == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
        *o++ = static_cast<char>((v >> 16) & 0xFF);
        if (digits >= 3) *o++ = static_cast<char>((v >> 8) & 0xFF);
        if (digits == 4) *o++ = static_cast<char>(v & 0xFF);
    }
    return out;
}

void SealArchive(std::string& bytes) {
    if (bytes.size() < kBodyOffset || ReadLittle32(bytes, kVersionOffset) < kFirstCheckedVersion) return;
    const std::uint32_t crc = RecordCrc(bytes);
    for (std::size_t k = 0; k < 4; ++k) bytes[kCrcOffset + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
}

std::string SaveKeyOf(int prison) {
    return prison <= 0 ? std::string(kSaveKey) : std::string(kSaveKey) + std::to_string(prison);
}

std::string Serialize(const PlayerData& data) {
    std::string bytes;
    bytes.reserve(256);
    {
        StringSink sink(bytes);
        std::ostream stream(&sink);
        // Little-endian on every host, so a save moves between devices.
        cereal::PortableBinaryOutputArchive ar(stream,
                                               cereal::PortableBinaryOutputArchive::Options::LittleEndian());
        ar(data);
    }
    SealArchive(bytes);
    return Base64Encode(bytes);
}

StoredRecord ReadStoredRecord(const engine::Preferences& prefs, std::string_view key) {
    StoredRecord out;
    if (!prefs.HasKey(key)) {
        // The game never removes its record: gone from the newest generation
        // (its name damaged) while the previous one has it is damage too.
        if (std::optional<std::string> previous = prefs.GetPreviousString(key)) {
            out.record = Deserialize(*previous);
            out.fromPrevious = out.record.has_value();
        }
        return out;
    }
    // A value stored as a number reads as the fallback, which no save can be.
    constexpr std::string_view kNotText = "\x01";
    std::string text = prefs.GetString(key, kNotText);
    if (text != kNotText) {
        out.record = Deserialize(text);
        if (out.record) return out;
    } else {
        text = std::to_string(prefs.GetInt(key));
    }
    out.damaged = std::move(text);
    if (std::optional<std::string> previous = prefs.GetPreviousString(key)) {
        out.record = Deserialize(*previous);
        out.fromPrevious = out.record.has_value();
    }
    return out;
}

std::string CorruptKeyOf(std::string_view key) {
    return std::string(key) + ".corrupt";
}

std::optional<PlayerData> Deserialize(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes || bytes->empty()) return std::nullopt;
    // The archive opens with its byte order flag: 1 little-endian, 0 big.
    if (static_cast<unsigned char>((*bytes)[0]) > 1) return std::nullopt;
    // Every record this game writes is little-endian; from version 2 on the
    // checksum must match before a single field is believed.
    if (bytes->size() >= kBodyOffset && ReadLittle32(*bytes, kVersionOffset) >= kFirstCheckedVersion &&
        ((*bytes)[0] != 1 || ReadLittle32(*bytes, kCrcOffset) != RecordCrc(*bytes)))
        return std::nullopt;
    try {
        ByteSource source(*bytes);
        std::istream stream(&source);
        CheckedInputArchive ar(stream, source);
        PlayerData data;
        ar(data);
        if (source.Remaining() != 0) return std::nullopt;  // bytes after the record: not ours
        return data;
    } catch (const std::exception&) {
        // cereal reports a short read as cereal::Exception; our own checks
        // throw CorruptSave. Either way the save is unreadable.
        return std::nullopt;
    }
}

}  // namespace SaveCodec
