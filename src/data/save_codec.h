#pragma once
// The saved form of the player record: cereal's portable binary archive of
// PlayerData, as standard base64 text (RFC 4648, '+', '/', '=' padding, no
// line breaks), stored under kSaveKey in the preferences store.
#include <optional>
#include <string>
#include <string_view>

#include "data/player_data.h"
#include "engine/services/preferences.h"

namespace SaveCodec {

inline constexpr const char* kSaveKey = "saveKey";
// Where an unreadable save is kept aside instead of being overwritten.
inline constexpr const char* kCorruptKey = "saveKey.corrupt";
// Each prison keeps its own record: the first under kSaveKey (so a record
// from before there was a second prison is the first prison's), prison n
// under "saveKey" + n; an unreadable one is kept aside under its key +
// ".corrupt" (CorruptKeyOf). kPrisonKey is the small record naming the prison being played
// (an integer, 0 for the first).
inline constexpr const char* kPrisonKey = "prison";
inline constexpr int kPrisonCount = 2;
std::string SaveKeyOf(int prison);

// The base64 text of the record's archive.
std::string Serialize(const PlayerData& data);

// The record, or nullopt when the text is not strict base64 or its bytes are
// not a complete archive of a PlayerData that this build can read (truncated,
// trailing bytes, out-of-range members, a newer format, a checksum that does
// not match). Records of format 1, written before the checksum, still load.
// Never throws.
std::optional<PlayerData> Deserialize(std::string_view text);

// Writes the checksum of an archive of format version 2 or later into its
// header (Serialize does this; tools and tests that patch bytes call it
// again). Archives too short to have a header are left alone.
void SealArchive(std::string& bytes);

// A record as the store holds it under `key`: the newest generation when it
// reads, else the previous one (`fromPrevious`), also when the newest has no
// value under `key` at all. `damaged` holds the text of a newest value that
// does not read (a number stored there reads as its decimal text); empty
// when there was none or it read.
struct StoredRecord {
    std::optional<PlayerData> record;
    bool fromPrevious = false;
    std::optional<std::string> damaged;
};
StoredRecord ReadStoredRecord(const engine::Preferences& prefs, std::string_view key);

// Where the unreadable value of `key` is kept aside: "KEY.corrupt".
std::string CorruptKeyOf(std::string_view key);

// Base64 of RFC 4648 with the standard alphabet and padding.
std::string Base64Encode(std::string_view bytes);
// nullopt unless `text` is canonical base64: length a multiple of 4, only the
// alphabet, '=' only as one or two final characters, unused bits zero.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace SaveCodec
