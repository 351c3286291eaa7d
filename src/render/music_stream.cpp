/*
 * Plays a looping Ogg Vorbis file from its compressed bytes in memory. Open starts the decoder and
 * primes two neighbouring frames; Fill blends between them at `phase` and calls NextFrame whenever
 * play passes a file frame, and NextFrame calls Refill when the decoded block runs out. Only the
 * gain is atomic, so Open and Close must not overlap a Fill on another thread.
 */
#include "render/music_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace render {

bool ReadSoundFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return in.read(reinterpret_cast<char*>(out.data()), size) || size == 0;
}

MusicStream::~MusicStream() {
    Close();
}

bool MusicStream::Open(const std::string& path, std::string& error) {
    Close();
    if (!ReadSoundFile(path, data)) {
        error = "cannot read " + path;
        return false;
    }
    int code = 0;
    // stb_vorbis reads from `data` in place, so the bytes must stay put until the decoder is
    // closed. An empty file gets no decoder and fails below with code 0.
    decoder = data.empty()
                  ? nullptr
                  : stb_vorbis_open_memory(data.data(), static_cast<int>(data.size()), &code, nullptr);
    if (!decoder) {
        error = path + " is not an Ogg Vorbis file (" + std::to_string(code) + ")";
        data.clear();
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    fileRate = static_cast<int>(info.sample_rate);
    fileChannels = info.channels;
    length = stb_vorbis_stream_length_in_samples(decoder);
    if (fileRate <= 0 || fileChannels < 1 || length == 0) {
        error = path + " holds no sound";
        Close();
        return false;
    }
    filePeak = 1.0f;
    const stb_vorbis_comment comments = stb_vorbis_get_comment(decoder);
    for (int i = 0; i < comments.comment_list_length; ++i) {
        const char* c = comments.comment_list[i];
        if (std::strncmp(c, "PEAK=", 5) == 0) {
            const float p = std::strtof(c + 5, nullptr);
            // PEAK=0.5 is taken; PEAK=0, PEAK=1.5 or text that is no number changes nothing.
            if (p > 0.0f && p <= 1.0f) filePeak = p;
        }
    }
    blockFrames = blockAt = 0;
    phase = 0.0;
    // The first call brings frame 0 into `next`; the second moves it to `current` and fetches
    // frame 1.
    NextFrame();
    NextFrame();
    return true;
}

void MusicStream::Close() {
    if (decoder) stb_vorbis_close(decoder);
    decoder = nullptr;
    data.clear();
    data.shrink_to_fit();
    fileRate = fileChannels = 0;
    length = 0;
}

void MusicStream::Refill() {
    blockAt = 0;
    // The size is given in shorts, the result comes back in frames: at most 1024 stereo pairs.
    blockFrames = stb_vorbis_get_samples_short_interleaved(decoder, 2, block, 2 * kBlock);
    if (blockFrames > 0) return;
    // The end: on from the start, as if the file went round.
    stb_vorbis_seek_start(decoder);
    blockFrames = stb_vorbis_get_samples_short_interleaved(decoder, 2, block, 2 * kBlock);
    if (blockFrames <= 0) {  // a file that stops decoding plays silence
        // One silent frame gives NextFrame something to read; the call after it tries to decode
        // again.
        blockFrames = 1;
        block[0] = block[1] = 0;
    }
}

void MusicStream::NextFrame() {
    current[0] = next[0];
    current[1] = next[1];
    if (blockAt >= blockFrames) Refill();
    next[0] = block[2 * blockAt];
    next[1] = block[2 * blockAt + 1];
    ++blockAt;
}

void MusicStream::Fill(int16_t* out, int count, int outChannels, int outRate) {
    const float g = Gain();
    if (!decoder || g <= 0.0f || outRate <= 0) {
        std::fill(out, out + static_cast<ptrdiff_t>(count) * outChannels, int16_t{0});
        return;
    }
    // File frames per output frame: 44100 Hz played at 48000 gives 0.91875, so phase goes 0,
    // 0.91875, then 1.8375, which takes one NextFrame and leaves 0.8375.
    const double step = static_cast<double>(fileRate) / outRate;
    for (int i = 0; i < count; ++i) {
        const float k = static_cast<float>(phase);
        const float l = (current[0] + (next[0] - current[0]) * k) * g;
        const float r = (current[1] + (next[1] - current[1]) * k) * g;
        int16_t* frame = out + static_cast<ptrdiff_t>(i) * outChannels;
        const auto sample = [](float v) {
            return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        };
        if (outChannels == 1) {
            frame[0] = sample((l + r) * 0.5f);
        } else {
            frame[0] = sample(l);
            frame[1] = sample(r);
            for (int c = 2; c < outChannels; ++c) frame[c] = 0;
        }
        phase += step;
        // A loop, since a step of 2 (48000 Hz played at 24000) passes two file frames at once.
        while (phase >= 1.0) {
            phase -= 1.0;
            NextFrame();
        }
    }
}

}  // namespace render
