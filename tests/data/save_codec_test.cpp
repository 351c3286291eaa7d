#include "data/save_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A record far from the defaults in every field, with lists out of order,
// one empty collection next to absent ones and furniture in several cells.
PlayerData FullRecord() {
    PlayerData d;
    d.tutorState = ETutorState::waitingPrisonerHungry;
    d.haptic = false;
    d.firstStart = false;
    d.money = 12345.5f;
    d.firstStopRaid = false;
    d.firstCreateMoney = false;
    d.prisonerCount = 77;
    d.stopRaidCount = 3;
    d.moneyInStack = 420.25f;
    d.securityLevel = 2;
    d.speedLevel = 4;
    d.stackLevel = 1;
    d.unlockedZones = std::vector<int>{5, 0, 3, 1};
    d.unlockedCleaners = std::vector<int>{};
    d.unlockedAdmins = std::vector<int>{1, 0};
    d.unlockedPantryWorkers = std::nullopt;
    d.unlockedFoodWorkers = std::vector<int>{2};
    d.transferBought = true;

    std::map<int, PrisonData> cells;
    PrisonData first;
    first.prisonUnlocked = true;
    first.maximumUpgrades = true;
    first.unlockedBedCount = 3;
    first.freeBedCount = 0;
    first.prisonerCount = 3;
    first.currentUpgrade = 6;
    first.servingCount = 2;
    first.prisonUpgrades = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1},
                            {EPrisonInventory::tv, EPrisonUpgradeType::tv_3},
                            {EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2},
                            {EPrisonInventory::toilet, EPrisonUpgradeType::wc_1}};
    first.brokenItems = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_3},
                         {EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1}};
    cells[0] = first;
    PrisonData single;
    single.prisonUnlocked = true;
    single.prisonUpgrades = {{EPrisonInventory::single, EPrisonUpgradeType::single},
                             {EPrisonInventory::shelf, EPrisonUpgradeType::shelf_2}};
    single.brokenItems = {{EPrisonInventory::shelf, EPrisonUpgradeType::shelf_2}};
    single.currentUpgrade = 4;
    cells[1] = single;
    cells[7] = PrisonData{};  // locked, defaults
    d.unlockedPrisonSaves = cells;
    d.lastSaveTime = 1766540000.25;
    d.latestSaveTime = 1766541000.5;
    return d;
}

std::string Bytes(const PlayerData& d) {
    return *SaveCodec::Base64Decode(SaveCodec::Serialize(d));
}

}  // namespace

TEST(SaveCodec, RoundTripRestoresEveryField) {
    const PlayerData original = FullRecord();
    const std::string text = SaveCodec::Serialize(original);
    auto restored = SaveCodec::Deserialize(text);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, original);
    // Spot checks that equality alone could hide behind a wrong operator==.
    EXPECT_EQ(restored->unlockedZones, (std::vector<int>{5, 0, 3, 1}));
    ASSERT_TRUE(restored->unlockedCleaners.has_value());
    EXPECT_TRUE(restored->unlockedCleaners->empty());
    EXPECT_FALSE(restored->unlockedPantryWorkers.has_value());
    ASSERT_EQ(restored->unlockedPrisonSaves->size(), 3u);
    const PrisonData& cell0 = restored->unlockedPrisonSaves->at(0);
    ASSERT_EQ(cell0.prisonUpgrades.size(), 4u);
    EXPECT_EQ(cell0.prisonUpgrades[1].modelType, EPrisonUpgradeType::tv_3);
    EXPECT_EQ(cell0.brokenItems[1].itemType, EPrisonInventory::bed_1);
    EXPECT_EQ(restored->unlockedPrisonSaves->at(1).brokenItems[0].modelType, EPrisonUpgradeType::shelf_2);
    // Saving again gives the same text: nothing was lost or reordered.
    EXPECT_EQ(SaveCodec::Serialize(*restored), text);
}

TEST(SaveCodec, FreshRecordKeepsItsCollectionsAbsent) {
    const PlayerData fresh;
    EXPECT_EQ(fresh.money, 300.0f);
    EXPECT_TRUE(fresh.firstStart);
    EXPECT_TRUE(fresh.haptic);
    EXPECT_EQ(fresh.tutorState, ETutorState::moveToSelectPrisoner);
    auto restored = SaveCodec::Deserialize(SaveCodec::Serialize(fresh));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, fresh);
    EXPECT_FALSE(restored->unlockedZones.has_value());
    EXPECT_FALSE(restored->unlockedPrisonSaves.has_value());

    // An empty map is not an absent one.
    PlayerData emptied;
    emptied.unlockedPrisonSaves.emplace();
    auto back = SaveCodec::Deserialize(SaveCodec::Serialize(emptied));
    ASSERT_TRUE(back && back->unlockedPrisonSaves.has_value());
    EXPECT_TRUE(back->unlockedPrisonSaves->empty());
}

TEST(SaveCodec, SceneModelsAreNotSaved) {
    PlayerData d;
    PrisonUpgrade piece(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
    piece.upgradeModels.push_back({EPrisonUpgradeType::bed_1, nullptr, nullptr});
    PrisonData cell;
    cell.prisonUpgrades.push_back(piece);
    d.unlockedPrisonSaves = std::map<int, PrisonData>{{0, cell}};
    auto back = SaveCodec::Deserialize(SaveCodec::Serialize(d));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->unlockedPrisonSaves->at(0).prisonUpgrades[0].upgradeModels.empty());
}

TEST(SaveCodec, RejectsTextThatIsNotASave) {
    const std::string valid = SaveCodec::Serialize(FullRecord());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"plain words", "hello world"},
        {"url-safe alphabet", "-_-_"},
        {"missing padding", "QUI"},
        {"padding in the middle", "QQ==QUJD"},
        {"three padding characters", "Q==="},
        {"line break", valid.substr(0, 8) + "\n" + valid.substr(8)},
        {"non-zero bits under the padding", "QR=="},
        {"valid base64, not an archive", "SGVsbG8sIHdvcmxkIQ=="},
        {"only the byte order flag", SaveCodec::Base64Encode(std::string(1, '\x01'))},
        {"zero bytes", SaveCodec::Base64Encode(std::string(64, '\0'))},
        {"trailing byte", SaveCodec::Base64Encode(Bytes(FullRecord()) + '\0')},
        {"valid save with a stray character", valid + "A"},
    };
    for (const auto& c : cases) EXPECT_FALSE(SaveCodec::Deserialize(c.text).has_value()) << c.name;
}

TEST(SaveCodec, RejectsEveryTruncation) {
    const std::string bytes = Bytes(FullRecord());
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(SaveCodec::Deserialize(SaveCodec::Base64Encode(bytes.substr(0, n))).has_value())
            << "cut at " << n << " of " << bytes.size();
    }
}

// Byte offsets in the archive of a fresh record: the byte order flag, the
// class version, the checksum, then the fields in order.
constexpr size_t kVersionAt = 1;
constexpr size_t kCrcAt = 5;
constexpr size_t kTutorStateAt = 9;
constexpr size_t kHapticAt = 13;
constexpr size_t kZonesPresentAt = 45;
constexpr size_t kZonesSizeAt = 46;

TEST(SaveCodec, RejectsDamagedFields) {
    PlayerData d;
    d.unlockedZones = std::vector<int>{1, 2};
    const std::string good = Bytes(d);
    ASSERT_TRUE(SaveCodec::Deserialize(SaveCodec::Base64Encode(good)));
    ASSERT_EQ(good[kZonesPresentAt], '\x01');

    // Resealed, so that each field check is reached past the checksum.
    auto patched = [&](size_t at, std::initializer_list<unsigned char> with) {
        std::string b = good;
        size_t i = at;
        for (unsigned char c : with) b[i++] = static_cast<char>(c);
        SaveCodec::SealArchive(b);
        return SaveCodec::Base64Encode(b);
    };
    std::string wrongSum = good;
    wrongSum[kCrcAt] ^= 1;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"byte order flag", patched(0, {7})},
        {"checksum that does not match", SaveCodec::Base64Encode(wrongSum)},
        {"version from a newer build", patched(kVersionAt, {6, 0, 0, 0})},
        {"version zero", patched(kVersionAt, {0, 0, 0, 0})},
        {"tutorial state out of range", patched(kTutorStateAt, {19, 0, 0, 0})},
        {"negative tutorial state", patched(kTutorStateAt, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"bool neither 0 nor 1", patched(kHapticAt, {2})},
        {"presence flag neither 0 nor 1", patched(kZonesPresentAt, {5})},
        {"list longer than the bytes left", patched(kZonesSizeAt, {3, 0, 0, 0, 0, 0, 0, 0})},
        {"huge length", patched(kZonesSizeAt, {0, 0, 0, 0x10, 0, 0, 0, 0})},
        {"largest length", patched(kZonesSizeAt, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : cases) EXPECT_FALSE(SaveCodec::Deserialize(c.text).has_value()) << c.name;
}

TEST(SaveCodec, RejectsRepeatedCellIds) {
    PlayerData d;
    d.unlockedPrisonSaves = std::map<int, PrisonData>{{4, PrisonData{}}, {5, PrisonData{}}};
    std::string b = Bytes(d);
    // The last 5 in the archive is the second cell's key; make it 4.
    const char five[4] = {5, 0, 0, 0};
    auto at = b.rfind(std::string(five, 4));
    ASSERT_NE(at, std::string::npos);
    b[at] = 4;
    SaveCodec::SealArchive(b);
    EXPECT_FALSE(SaveCodec::Deserialize(SaveCodec::Base64Encode(b)).has_value());
}

TEST(SaveCodec, SurvivesRandomDamage) {
    // Whatever the bytes, Deserialize answers without crashing; the sanitizer
    // build turns any out-of-bounds read or giant allocation into a failure.
    const std::string good = Bytes(FullRecord());
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string b = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] ^= static_cast<char>(1u << (rng() % 8));
        // Every other round resealed, so that the damage reaches the fields.
        if (round % 2 == 0) SaveCodec::SealArchive(b);
        (void)SaveCodec::Deserialize(SaveCodec::Base64Encode(b));
    }
    for (int round = 0; round < 1000; ++round) {
        std::string b(rng() % 200, '\0');
        for (auto& c : b) c = static_cast<char>(rng());
        if (!b.empty()) b[0] = 1;
        (void)SaveCodec::Deserialize(SaveCodec::Base64Encode(b));
    }
}

TEST(SaveCodec, EverySingleCharacterChangeIsRefused) {
    // A changed character of the stored text alters at most two bytes of the
    // archive, which the checksum always notices: nothing loads as a
    // different record (unlockedBedCount 1 turning into -1072758783).
    const std::string text = SaveCodec::Serialize(FullRecord());
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < text.size(); ++i) {
        for (char c : std::string_view(kAlphabet)) {
            if (c == text[i]) continue;
            std::string damaged = text;
            damaged[i] = c;
            ASSERT_FALSE(SaveCodec::Deserialize(damaged).has_value()) << "character " << i << " -> " << c;
        }
    }
}

TEST(SaveCodec, RecordOfTheFirstFormatStillLoads) {
    // Format 1 had no checksum after the version and no servingCount in a
    // cell; every prisoner it counted was taken to be serving.
    PlayerData original = FullRecord();
    PrisonData cell;
    cell.prisonUnlocked = true;
    cell.unlockedBedCount = 2;
    cell.prisonerCount = 2;
    cell.freeBedCount = 0;
    cell.servingCount = 2;
    original.unlockedPrisonSaves = std::map<int, PrisonData>{{3, cell}};
    std::string v1 = Bytes(original);
    // Format 1 did not know when it was saved either, nor of a way to the
    // second prison: the two save times and that flag end the archive.
    v1.resize(v1.size() - 2 * sizeof(double) - 1);
    original.lastSaveTime = 0.0;
    original.latestSaveTime = 0.0;
    original.transferBought = false;
    // The one cell ends the rest: ..., currentUpgrade, servingCount, two empty lists.
    v1.erase(v1.size() - 20, 4);
    v1.erase(kCrcAt, 4);
    v1[kVersionAt] = 1;
    auto restored = SaveCodec::Deserialize(SaveCodec::Base64Encode(v1));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, original);
    // The next save writes the current format, with its checksum.
    const std::string resaved = Bytes(*restored);
    EXPECT_EQ(static_cast<unsigned char>(resaved[kVersionAt]), 5u);
    EXPECT_EQ(resaved.size(), v1.size() + 8 + 2 * sizeof(double) + 1);
}

TEST(SaveCodec, RecordOfTheFourthFormatLoadsWithTheWayOnNotPaid) {
    // Format 4 ended with the latest save time; a record of it is the first
    // prison's from before there was a second.
    PlayerData original = FullRecord();
    std::string v4 = Bytes(original);
    v4.pop_back();
    v4[kVersionAt] = 4;
    SaveCodec::SealArchive(v4);
    auto restored = SaveCodec::Deserialize(SaveCodec::Base64Encode(v4));
    ASSERT_TRUE(restored.has_value());
    original.transferBought = false;
    EXPECT_EQ(*restored, original);
    // A format 5 record cut by its last byte is refused, not read as format 4.
    std::string cut = Bytes(FullRecord());
    cut.pop_back();
    SaveCodec::SealArchive(cut);
    EXPECT_FALSE(SaveCodec::Deserialize(SaveCodec::Base64Encode(cut)).has_value());
}

TEST(Base64, MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(SaveCodec::Base64Encode(plain), encoded);
        EXPECT_EQ(SaveCodec::Base64Decode(encoded), std::optional<std::string>(plain));
    }
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const std::string text = SaveCodec::Base64Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(SaveCodec::Base64Decode(text), all);
}
