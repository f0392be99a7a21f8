// Wave files written by tests: a RIFF/WAVE file of PCM samples, built in memory, with the chunk
// layout a test needs (extra chunks before the format, a format of another tag, a cut file).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testbed {

struct WaveSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t frames = 2205;  // 0.1 s at 22050 Hz
  // A "LIST" chunk of this many bytes (odd sizes are padded) before the format chunk.
  uint32_t listBytes = 0;
  uint16_t extraBytes = 0;  // extra format bytes, written for a format other than PCM
};

inline void PutLe16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// The samples: a 440 Hz tone at half scale (8-bit samples around 128).
inline std::string WaveSamples(const WaveSpec& spec) {
  std::string data;
  const uint32_t bytesPerSample = spec.bits / 8u;
  for (uint32_t f = 0; f < spec.frames; ++f) {
    const double v = 0.5 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / spec.rate);
    for (uint16_t c = 0; c < spec.channels; ++c) {
      if (bytesPerSample == 1) {
        data += static_cast<char>(static_cast<uint8_t>(128 + std::lround(v * 127)));
      } else {
        const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
        for (uint32_t b = 0; b + 2 < bytesPerSample; ++b) data += '\0';
        PutLe16(data, s);
      }
    }
  }
  return data;
}

inline std::string WaveFile(const WaveSpec& spec) {
  const uint16_t blockAlign = static_cast<uint16_t>(spec.channels * (spec.bits / 8));
  std::string body = "WAVE";
  if (spec.listBytes > 0) {
    body += "LIST";
    PutLe32(body, spec.listBytes);
    body += std::string(spec.listBytes + (spec.listBytes & 1), 'x');
  }
  std::string fmt;
  PutLe16(fmt, spec.formatTag);
  PutLe16(fmt, spec.channels);
  PutLe32(fmt, spec.rate);
  PutLe32(fmt, spec.rate * blockAlign);
  PutLe16(fmt, blockAlign);
  PutLe16(fmt, spec.bits);
  if (spec.formatTag != 1) {
    PutLe16(fmt, spec.extraBytes);
    fmt += std::string(spec.extraBytes, '\x5A');
  }
  body += "fmt ";
  PutLe32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  if (fmt.size() & 1) body += '\0';
  const std::string data = WaveSamples(spec);
  body += "data";
  PutLe32(body, static_cast<uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  PutLe32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

}  // namespace testbed
