#pragma once
// MusicStream: an Ogg Vorbis file decoded as it plays, a little at a time on
// the audio thread, so that minutes of music cost neither a long decode at
// start nor their size in memory. It loops without a seam (the frame after
// the last is the first) and plays at any output rate, resampled linearly.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

namespace render {

// A sound file's bytes in one read (false: it cannot be read). Not a
// character at a time: in the browser that costs tens of milliseconds a
// megabyte.
bool ReadSoundFile(const std::string& path, std::vector<unsigned char>& out);

class MusicStream {
public:
    MusicStream() = default;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;
    ~MusicStream();

    // Reads the file and its headers; false with `error` saying why (a
    // missing file, one that is not Ogg Vorbis).
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const { return decoder != nullptr; }

    int rate() const { return fileRate; }
    int channels() const { return fileChannels; }
    // The length of one pass, in the file's frames.
    uint64_t frames() const { return length; }
    // The loudest sample the file decodes to (its PEAK comment), 0..1; 1
    // when the file does not say.
    float peak() const { return filePeak; }

    // Writes `count` frames of `outChannels` interleaved 16-bit samples at
    // `outRate`, times `gain` (set from any thread). Silence while the gain
    // is 0, and then the music waits where it was.
    void Fill(int16_t* out, int count, int outChannels, int outRate);
    void SetGain(float g) { gain.store(g, std::memory_order_relaxed); }
    float Gain() const { return gain.load(std::memory_order_relaxed); }

private:
    void NextFrame();  // moves `next` into `current` and decodes one more
    void Refill();

    std::vector<unsigned char> data;
    stb_vorbis* decoder = nullptr;
    int fileRate = 0, fileChannels = 0;
    uint64_t length = 0;
    float filePeak = 1.0f;
    std::atomic<float> gain{1.0f};
    // Decoded frames (stereo) waiting to be played, and where play is.
    static constexpr int kBlock = 1024;
    int16_t block[2 * kBlock] = {};
    int blockFrames = 0, blockAt = 0;
    float current[2] = {}, next[2] = {};
    double phase = 0.0;  // how far from `current` towards `next`, 0..1
};

}  // namespace render
